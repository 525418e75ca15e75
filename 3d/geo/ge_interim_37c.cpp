// Temporary bodies of the window projection and the profile decomposition for the rectangle and
// polygon commands, until their families are merged: a point is placed on the reference plane of
// its window's view; a profile of segments, arcs and polygons, a rectangle or an oblong is turned
// into its point list.
#include "ge_interim_37c.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_mem.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_tgt.h"

// Converts a point into the frame of a reference plane, and builds the point list of an outline.
// point_planref copies src first, so dst may be the same array; dst stays that copy when no
// reference view is found (return 1, plan_ref untouched) or the change of frame fails (return 0),
// and otherwise takes the new x and y with the source z. decompositionprofil follows the chain
// from pre_pro through l_prosu, ajoute_elt appending to one vector, which ends up in a block the
// caller owns. Rectangles and oblongs skip that walk.
int point_planref(int option, int plan, double src[3], double dst[3], int* plan_ref)
{
    double p[3] = {src[0], src[1], src[2]};
    std::memcpy(dst, p, sizeof p);
    int ref = -1;
    if (!reference_vue(option, plan, &ref)) return 1;
    *plan_ref = ref;
    calcule_repere_3d(ref, plan);
    double m1[9], o1[3], m2[9], o2[3];
    lecture_repere_3d(m1, o1, m2, o2);
    double x = 0, y = 0, z = 0;
    if (!calcul_x1_y1_z2_3d(p[0], p[1], p[2], &x, &y, &z, m1, o1, m2, o2)) return 0;
    dst[0] = x;
    dst[1] = y;
    dst[2] = p[2];
    return 1;
}

namespace {

// Appends the points of elt's travel, converted into plan; false on failure.
bool ajoute_elt(int elt, int plan, double tol, int entree, bool premier, std::vector<double>& out)
{
    const int type = l_type(elt), sinv = l_sinv(elt);
    double p[9] = {0};
    int32_t nb = 3;
    std::vector<double> pts;
    if (type == 2 || type == 1011 || type == 1012) {
        l_tabfca(3, &nb, p, elt);
        // A reversed element swaps its ends, so that the travel runs on from the element before
        // it.
        const double* a = sinv ? p + 3 : p;
        const double* b = sinv ? p : p + 3;
        pts.assign(a, a + 3);
        pts.insert(pts.end(), b, b + 3);
    } else if (type == 3) {
        l_tabfca(3, &nb, p, elt);
        int n = entree;
        double* q = nullptr;
        if (!segmente_arc_cercle(1, 0, p, sinv, tol, &n, &q) || !q) return false;
        pts.assign(q, q + 3 * n);
        // n points of three 8-byte doubles make 24 * n bytes, the size freeC is given.
        freeC(q, (unsigned)(24 * n));
    } else if (type == 4) {
        int32_t m = 0;
        double* v = nullptr;
        if (!l_adrelt(3, &m, &v, elt) || !v) return true;
        for (int i = 0; i < m; i++) {
            const int k = sinv ? m - 1 - i : i;
            pts.insert(pts.end(), v + 3 * k, v + 3 * k + 3);
        }
    } else {
        return true;
    }
    if (pts.empty()) return true;
    int err = 0;
    if (validite_projection(plan, l_plan(elt), &err)) proj_3d((int)pts.size() / 3, pts.data());
    // The first point of a following element repeats the end of the previous one, so it is
    // dropped.
    out.insert(out.end(), pts.begin() + (premier ? 0 : 3), pts.end());
    return true;
}

}  // namespace

int decompositionprofil(int by_deviation, int elt, int plan, double tol, int* n, double** pts)
{
    // The incoming n must be read before it is cleared; the clearing makes the failure returns
    // leave a count of 0.
    const int entree = by_deviation == 1 ? *n : 0;
    *n = 0;
    std::vector<double> out;
    const int type = l_type(elt);
    if (type == 9 || type == 19) {
        double p[9] = {0};
        int32_t nb = 3;
        l_tabfca(3, &nb, p, elt);
        const double *A = p, *B = p + 3, *C = p + 6;
        double D[3];
        // A and B are opposite corners and D completes the parallelogram: A (0, 0), B (4, 2) and C
        // (4, 0) give D (0, 2).
        for (int k = 0; k < 3; k++) D[k] = A[k] + B[k] - C[k];
        if (type == 9) {
            for (const double* q : {A, C, B, (const double*)D, A}) out.insert(out.end(), q, q + 3);
        } else {
            out.insert(out.end(), A, A + 3);
            // The arcs run from C to B and from D to A, centred on the middle of their ends; the
            // straight sides A-C and B-D come from joining consecutive points.
            for (int half = 0; half < 2; half++) {
                const double* u = half ? D : C;
                const double* v = half ? A : B;
                double arc[9];
                for (int k = 0; k < 3; k++) arc[k] = u[k], arc[3 + k] = v[k], arc[6 + k] = (u[k] + v[k]) / 2;
                int m = entree;
                double* q = nullptr;
                if (!segmente_arc_cercle(1, 0, arc, 0, tol, &m, &q) || !q) return 0;
                out.insert(out.end(), q, q + 3 * m);
                freeC(q, (unsigned)(24 * m));
            }
        }
        int err = 0;
        if (validite_projection(plan, l_plan(elt), &err)) proj_3d((int)out.size() / 3, out.data());
    } else {
        int e = pre_pro(elt);
        if (e < 0) e = -e;
        const int debut = e;
        bool premier = true;
        while (e >= 0 && e < MAXELT_gen) {
            if (!ajoute_elt(e, plan, tol, entree, premier, out)) return 0;
            // An element that gives no points leaves premier set, so the next one keeps its first
            // point.
            if (!out.empty()) premier = false;
            e = l_prosu(e);
            // A closed profile comes back to its start; without this test the walk would not end.
            if (e == debut) break;
        }
    }
    if (out.empty()) return 0;
    double* liste = static_cast<double*>(mallocC((unsigned)(out.size() * sizeof(double))));
    if (!liste) return 0;
    std::memcpy(liste, out.data(), out.size() * sizeof(double));
    *n = (int)out.size() / 3;
    *pts = liste;
    return 1;
}
