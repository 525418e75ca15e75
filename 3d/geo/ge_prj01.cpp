// Window projection of points: conversions of points and poles between the frames of two work
// planes.
#include "ge_err.h"
#include "ge_prj.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "bd_pla.h"

namespace {

// Solves the placement in the current frame pair, read in the order the database gives it: the
// point on the second frame's normal through (x, y) whose first-frame height is z; x and y get
// its first-frame coordinates, *z2 its second-frame height.
bool place_dans_repere(double x, double y, double z, double* x1, double* y1, double* z2)
{
    double m1[9], o1[3], m2[9], o2[3];
    lecture_repere_3d(m1, o1, m2, o2);
    return calcul_x1_y1_z2_3d(x, y, z, x1, y1, z2, m1, o1, m2, o2) != 0;
}

}  // namespace

int validite_point(int plan_to, int plan_from, int n, const double* src, double* dst)
{
    int err = 0;
    const int besoin = validite_projection(plan_to, plan_from, &err);
    if (err) return 0;
    if (n <= 0) return 1;
    std::memmove(dst, src, sizeof(double) * 3 * (size_t)n);
    if (besoin) proj_3d(n, dst);
    return 1;
}

int point_projete(int plan_to, int plan_from, double src[3], double dst[3])
{
    if (dst != src) std::memcpy(dst, src, sizeof(double) * 3);
    if (plan_to == plan_from) return 1;
    int err = 0;
    const int besoin = validite_projection(plan_to, plan_from, &err);
    if (err) return 0;
    if (!besoin) return 1;
    const double x = src[0], y = src[1], hauteur = src[2];
    double x1 = 0, y1 = 0, z2 = 0;
    if (!place_dans_repere(x, y, hauteur, &x1, &y1, &z2)) return 0;
    src[2] = z2;
    dst[0] = x1;
    dst[1] = y1;
    dst[2] = hauteur;
    return 1;
}

int point_planref(int option, int plan, double src[3], double dst[3], int* plan_ref)
{
    if (dst != src) std::memcpy(dst, src, sizeof(double) * 3);
    if (!reference_vue(option, plan, plan_ref)) return 1;
    calcule_repere_3d(plan, *plan_ref);
    const double hauteur = dst[2];
    double x1 = 0, y1 = 0, z2 = 0;
    if (!place_dans_repere(dst[0], dst[1], hauteur, &x1, &y1, &z2)) return 0;
    dst[0] = x1;
    dst[1] = y1;
    dst[2] = hauteur;
    return 1;
}

int projete_liste_points(int plan_to, int plan_from, int weighted, int n, double* pts)
{
    int err = 0;
    const int besoin = validite_projection(plan_to, plan_from, &err);
    if (err) return ERR_CONVERSION;
    if (!besoin || !pts || n <= 0) return 0;
    if (!weighted) {
        proj_3d(n, pts);
        return 0;
    }
    for (int k = 0; k < n; k++) {
        double* q = pts + 4 * (size_t)k;
        const bool pese = std::fabs(q[3]) > tolmC;
        if (pese)
            for (int c = 0; c < 3; c++) q[c] /= q[3];
        proj_3d(1, q);
        if (pese)
            for (int c = 0; c < 3; c++) q[c] *= q[3];
    }
    return 0;
}
