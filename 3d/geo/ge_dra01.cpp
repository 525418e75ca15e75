// Display-cache records of the geometric kinds: one element, or one member of a group, turned into
// polylines of untransformed points, with arcs sampled within the chord tolerance.
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_hel.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Polylines being built: the point count of each and their points one after the other.
struct Polylignes {
    // The counts in nbp add up to pts.size() / 3, since a polyline's start is found only by
    // summing the counts before it. Additions therefore go through ajoute or segment.
    std::vector<int> nbp;
    std::vector<double> pts;
    void ajoute(const double* p, int n)
    {
        nbp.push_back(n);
        pts.insert(pts.end(), p, p + 3 * size_t(n));
    }
    // The two ends may lie apart in memory, so a goes in as a one-point polyline, b is appended
    // behind it and the count is then corrected to 2.
    void segment(const double* a, const double* b)
    {
        ajoute(a, 1);
        pts.insert(pts.end(), b, b + 3);
        nbp.back() = 2;
    }
};

// Hands the polylines over as a record (nbp, pts and the unset pixel vertices from mallocC);
// nothing, the count left as it was, when there is none or memory is short.
int rend(const Polylignes& p, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    const size_t c = p.nbp.size(), n = p.pts.size() / 3;
    // At 24 bytes a point, 100000000 points make 2.4e9 bytes, which still fits a 32-bit unsigned
    // size.
    if (c == 0 || n == 0 || n > 100000000u)
        return 0;
    auto* a = static_cast<int*>(mallocC(unsigned(4 * c)));
    auto* b = static_cast<double*>(mallocC(unsigned(24 * n)));
    auto* q = static_cast<GRX_POINT_POLY*>(mallocC(unsigned(4 * n)));
    // All three blocks or none: those obtained are released with the size they were requested
    // with, and the outputs have not been touched yet.
    if (!a || !b || !q) {
        if (a)
            freeC(a, unsigned(4 * c));
        if (b)
            freeC(b, unsigned(24 * n));
        if (q)
            freeC(q, unsigned(4 * n));
        return 0;
    }
    memcpy(a, p.nbp.data(), 4 * c);
    memcpy(b, p.pts.data(), 24 * n);
    memset(q, 0, 4 * n);
    *nbc = int(c);
    *nbp = a;
    *pts = b;
    *pol = q;
    // Success returns 0 just as a refusal does, so a caller sets the count beforehand and looks at
    // it afterwards to learn whether there is a record.
    return 0;
}

// A negative nch selects the element ind itself, any other value the member ind of group nch. The
// decompose functions that take nch follow the same convention.
int type_de(int nch, int ind) { return nch < 0 ? l_type(ind) : l_type_grp(nch, ind); }
int plan_de(int nch, int ind) { return nch < 0 ? l_plan(ind) : l_plan_grp(nch, ind); }

// The element reals p0, p1, p2; false without coordinates.
bool reels(int nch, int ind, double* p)
{
    int32_t nb = 0;
    double* f = nullptr;
    const int ok = nch < 0 ? l_adrfca(3, &nb, &f, ind) : l_adrfca_grp(3, &nb, &f, nch, ind);
    if (!ok || !f || nb < 1)
        return false;
    // Coordinates the element does not have become 0: with two points stored, p[6] to p[8] are 0,
    // so callers can read nine reals without checking the count.
    for (int i = 0; i < 9; i++)
        p[i] = i < 3 * nb ? f[i] : 0.0;
    return true;
}

// A developed (helix) plane, with the coefficients of its radius r(X) = k1 + (k2 - k1) X.
bool helice(int plan, double* k1, double* k2)
{
    // On any other plane k1 and k2 keep the values the caller gave them.
    if (l_type(lire_pos_pla(plan)) != 12)
        return false;
    lire_coe_pla(plan, k1, k2);
    return true;
}

// An arc sampled by the chord rule from a preset count, appended; false when refused.
bool ajoute_arc(Polylignes& p, int par_fleche, int full, const double* arc, double t, int n)
{
    // n goes in as the preset count and comes back as the number of points in l. The list belongs
    // to this function, which copies it and frees it at 24 bytes a point.
    double* l = nullptr;
    if (!segmente_arc_cercle(par_fleche, full, arc, 0, t, &n, &l))
        return false;
    p.ajoute(l, n);
    freeC(l, 24u * unsigned(n));
    return true;
}

void somme(const double* a, const double* b, const double* c, double* r)
{
    for (int i = 0; i < 3; i++)
        r[i] = a[i] + b[i] - c[i];
}

}  // namespace

// On a developed plane a straight element is really wound round the axis, so it is cut into enough
// points for its later winding to stay within the tolerance. Only type 2 is accepted there. On
// other planes two points are enough.
int decompose_droite_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9];
    if (!reels(nch, ind, p))
        return 0;
    const int type = type_de(nch, ind);
    Polylignes r;
    double k1 = 1, k2 = 1;
    if (helice(plan_de(nch, ind), &k1, &k2)) {
        if (type != 2)
            return 0;
        const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
        // The larger of the two end radii is used, because the same angular step strays furthest
        // from the curve where the radius is largest.
        const double h = std::fmax(std::fabs(resolution_fonction_affine(k2 - k1, k1, p[0])),
                                   std::fabs(resolution_fonction_affine(k2 - k1, k1, p[3])));
        int m = 2;
        // Outside this range the segment keeps its two ends: a tolerance near 0 would make the
        // angle below vanish, and one of h or more needs no subdivision.
        if (t >= tolmC && t < h) {
            // Y is an angle in degrees here. The turn in radians is divided by the angle whose
            // chord lies t from the arc: with h = 100, t = 1 and a quarter turn, 1.571 / 0.283
            // gives 5.5, so m = 7 points.
            const double k = std::fabs(p[4] - p[1]) * piC / 180 / (2 * std::acos((h - t) / h));
            // Written as a negation so that a NaN is refused too; the limit also keeps the
            // conversion to int in range.
            if (!(k < 1e7))
                return 0;
            m = int(k) + 2;
        }
        std::vector<double> q(3 * size_t(m));
        // i = 0 gives the first end and i = m - 1 the second; m is at least 2, so the divisor is
        // not 0.
        for (int i = 0; i < m; i++)
            for (int c = 0; c < 3; c++)
                q[3 * size_t(i) + c] = ((m - 1 - i) * p[c] + i * p[3 + c]) / (m - 1);
        r.ajoute(q.data(), m);
        return rend(r, nbc, nbp, pts, pol);
    }
    if (type == 5) {
        double u[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
        const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (!(l > tolmC))
            return 0;
        const double a[3] = {p[0] - 1000 * u[0] / l, p[1] - 1000 * u[1] / l, p[2] - 1000 * u[2] / l};
        const double b[3] = {p[0] + 1000 * u[0] / l, p[1] + 1000 * u[1] / l, p[2] + 1000 * u[2] / l};
        r.segment(a, b);
    } else {
        r.segment(p, p + 3);
    }
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_cercle_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9];
    if (!reels(nch, ind, p))
        return 0;
    const int full = type_de(nch, ind) == 6 ? 1 : 0;
    const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    Polylignes r;
    double k1 = 1, k2 = 1;
    // By default the chord rule starts from 100 points. On a developed plane the count is computed
    // from the radius coefficients instead, and par_fleche = 0 goes with it.
    int n = 100, par_fleche = 1;
    if (helice(plan_de(nch, ind), &k1, &k2)) {
        calcul_nbpoints_helice_arc_2d(full, p, t, k1, k2, &n);
        par_fleche = 0;
        if (t < tolmC)
            return 0;
    }
    if (!ajoute_arc(r, par_fleche, full, p, t, n))
        return 0;
    return rend(r, nbc, nbp, pts, pol);
}

// The stored points form one polyline as they stand. No closing point is added, so the record is
// closed only when the last stored point repeats the first.
int decompose_polygone_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    int32_t nb = 0;
    double* v = nullptr;
    const int ok = nch < 0 ? l_adrelt(3, &nb, &v, ind) : l_adrelt_grp(3, &nb, &v, nch, ind);
    if (!ok || !v || nb < 1)
        return 0;
    Polylignes r;
    r.ajoute(v, nb);
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_rectangle_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9], p4[3];
    if (!reels(nch, ind, p))
        return 0;
    // p and p + 3 are opposite corners and p + 6 lies between them; the fourth follows from the
    // parallelogram. Corners (0,0), (4,2) and (4,0) give p4 = (0,2).
    somme(p, p + 3, p + 6, p4);
    Polylignes r;
    r.segment(p, p + 6);
    r.segment(p + 6, p + 3);
    r.segment(p + 3, p4);
    r.segment(p4, p);
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_oblong_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9], p4[3];
    if (!reels(nch, ind, p))
        return 0;
    somme(p, p + 3, p + 6, p4);
    const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    // Each end a half circle about the middle of its two corners.
    auto demi = [](const double* a, const double* b, double* arc) {
        // An arc is laid out as start, end, centre, three reals each.
        for (int i = 0; i < 3; i++) {
            arc[i] = a[i];
            arc[3 + i] = b[i];
            arc[6 + i] = (a[i] + b[i]) / 2;
        }
    };
    double arc1[9], arc2[9];
    demi(p + 6, p + 3, arc1);
    demi(p4, p, arc2);
    Polylignes r;
    // The outline is followed in order: side, half circle, side, half circle. If either arc is
    // refused, the whole element is given up rather than shown half drawn.
    r.segment(p, p + 6);
    if (!ajoute_arc(r, 1, 0, arc1, t, 100))
        return 0;
    r.segment(p + 3, p4);
    if (!ajoute_arc(r, 1, 0, arc2, t, 100))
        return 0;
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_hachure_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    int n = 0;
    double* l = nullptr;
    const int ok = nch < 0 ? l_adrhac(&n, &l, ind) : l_adrhac_grp(&n, &l, nch, ind);
    if (!ok || !l || n < 1)
        return 0;
    Polylignes r;
    // n counts hatch lines, each of six reals: its two ends.
    for (int i = 0; i < n; i++)
        r.ajoute(l + 6 * size_t(i), 2);
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_polyedre_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    int nc = 0, na = 0;
    void *c = nullptr, *a = nullptr;
    const int okc = nch < 0 ? l_adrpol(0, &nc, &c, ind) : l_adrpol_grp(0, &nc, &c, nch, ind);
    const int oka = nch < 0 ? l_adrpol(1, &na, &a, ind) : l_adrpol_grp(1, &na, &a, nch, ind);
    if (!okc || !c || nc < 1 || !oka || !a)
        return 0;
    const auto* coo = static_cast<const double*>(c);
    const auto* ar = static_cast<const int32_t*>(a);
    Polylignes r;
    // Each edge end is the index, in doubles, of its point's x; one out of the array is skipped.
    const int64_t haut = 3 * int64_t(nc) - 3;
    // With 8 points haut is 21, the x of the last one, so reading three reals from there ends at
    // the array's last entry. An index of 6 means the third point.
    for (int i = 0; i < na; i++) {
        const int32_t u = ar[2 * i], v = ar[2 * i + 1];
        if (u < 0 || v < 0 || u > haut || v > haut)
            continue;
        r.segment(coo + u, coo + v);
    }
    return rend(r, nbc, nbp, pts, pol);
}

int decompose_bloc_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    Polylignes r;
    for (int k = 0; k < 12; k++) {
        double a[3], b[3];
        // One unreadable edge drops the whole block, whereas a polyhedron merely loses the bad
        // edge.
        const int ok = nch < 0 ? lit_points_arete(ind, k, a, b) : lit_points_arete_grp(nch, ind, k, a, b);
        if (!ok)
            return 0;
        r.segment(a, b);
    }
    return rend(r, nbc, nbp, pts, pol);
}

namespace {

// The chains of the raw-stock contour; elements with both ends on the axis separate them.
std::vector<std::vector<double>> chaines_brut(int k, const int32_t* types, const double* forms)
{
    // Arcs of the contour are sampled ten times coarser than single ones; each of their points is
    // repeated in twelve profiles and may get a circle as well.
    const double t = 10 * rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    std::vector<std::vector<double>> chaines;
    std::vector<double> c;
    size_t fin = 0;  // the next point overwrites the one at this position
    auto ferme = [&]() {
        if (!c.empty()) {
            c.resize(3 * (fin + 1));
            chaines.push_back(c);
        }
        c.clear();
        fin = 0;
    };
    for (int i = 0; i < k; i++) {
        // The absolute value is the kind. The sign matters only for arcs, where it is handed to
        // the sampling.
        const int ty = std::abs(types[i]);
        const double* f = forms + 9 * size_t(i);
        if (ty != 2 && ty != 3)
            continue;
        if (std::fabs(f[1]) <= tolC && std::fabs(f[4]) <= tolC) {
            ferme();
            continue;
        }
        std::vector<double> q;
        if (ty == 2) {
            q.assign(f, f + 6);
        } else {
            int n = 20;
            double* l = nullptr;
            if (segmente_arc_cercle(1, 0, f, types[i] < 0, t, &n, &l)) {
                q.assign(l, l + 3 * size_t(n));
                freeC(l, 24u * unsigned(n));
            }
        }
        if (q.empty())
            continue;
        // Neighbouring elements share a point, so the last one is dropped before the next list
        // goes in. A segment leaves fin = 1; an arc of 5 points then makes 6 in all, with fin = 5.
        c.resize(3 * fin);
        c.insert(c.end(), q.begin(), q.end());
        fin += q.size() / 3 - 1;
    }
    ferme();
    return chaines;
}

}  // namespace

int decompose_brut_bdd_dra(int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    int k = 0;
    int32_t* types = nullptr;
    double* forms = nullptr;
    if (!lit_dernier_brut_2d(&k, &types, &forms, ind) || k < 1 || !types || !forms)
        return 0;
    const auto chaines = chaines_brut(k, types, forms);
    if (chaines.empty())
        return 0;
    // Turns a point about the x axis by m steps of 30 degrees; x is unchanged.
    auto tourne = [](const double* p, int m, double* q) {
        const double a = m * piC / 6, c = std::cos(a), s = std::sin(a);
        q[0] = p[0];
        q[1] = p[1] * c - p[2] * s;
        q[2] = p[1] * s + p[2] * c;
    };
    Polylignes r;
    for (int m = 0; m < 12; m++)
        for (const auto& ch : chaines) {
            std::vector<double> q(ch.size());
            for (size_t i = 0; i < ch.size(); i += 3)
                tourne(&ch[i], m, &q[i]);
            r.ajoute(q.data(), int(ch.size() / 3));
        }
    // A parallel circle through every point off the axis, closed on its first copy.
    for (const auto& ch : chaines)
        for (size_t i = 0; i < ch.size(); i += 3) {
            // Only points whose y exceeds tolC get a circle; on the axis it would shrink to a
            // point.
            if (!(ch[i + 1] > tolC))
                continue;
            double q[39];
            for (int m = 0; m < 12; m++)
                tourne(&ch[i], m, q + 3 * m);
            // The thirteenth point is a copy, not a turn by 360 degrees, whose rounding could
            // leave the circle slightly open.
            memcpy(q + 36, q, 3 * sizeof(double));
            r.ajoute(q, 13);
        }
    return rend(r, nbc, nbp, pts, pol);
}
