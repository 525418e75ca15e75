// Cutting a segment or arc at a point or by another element, the crossing of consecutive
// elements, the half circle between parallels, and the altitudes of intersection points.
#include "ba_cal.h"
#include "ba_calint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double d2_plan(const double* a, const double* b)
{
    double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

void pose(double* p, const double* q)
{
    p[0] = q[0];
    p[1] = q[1];
}

// Altitude at point p of an arc measured counter-clockwise from its start. With ferme_tour
// an arc whose ends coincide is a full turn (a closed helix keeps its rise); otherwise an arc
// of a sweep within tolC keeps the altitude of its start.
double z_sur_arc(const double* arc, const double* p, bool ferme_tour)
{
    const double* C = arc + 6;
    double a1 = angle(arc[0] - C[0], arc[1] - C[1]);
    double a2 = angle(arc[3] - C[0], arc[4] - C[1]);
    double a3 = angle(p[0] - C[0], p[1] - C[1]);
    if (a2 < a1 + (ferme_tour ? tolmC : 0.0))
        a2 += 2.0 * piC;
    if (a3 < a1)
        a3 += 2.0 * piC;
    if (!ferme_tour && std::fabs(a2 - a1) <= tolC)
        return arc[2];
    return arc[2] + (arc[5] - arc[2]) * (a3 - a1) / (a2 - a1);
}

// Altitude at p along a segment, by the plane projection of p; 100 for a null segment.
int z_sur_segment(const double* seg, double* p)
{
    double d[2] = {seg[3] - seg[0], seg[4] - seg[1]};
    double L = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (L < tolC)
        return BA_PAS_DE_SOLUTION;
    double t = ((p[0] - seg[0]) * d[0] + (p[1] - seg[1]) * d[1]) / L;
    p[2] = seg[2] + t / L * (seg[5] - seg[2]);
    return 0;
}

// Cut point of an arc at (x, y): the radial point on that side, or the opposite one.
int coupe_arc_point(double x, double y, const double* elt, double* elt1, double* pt)
{
    const double t = tolmC;
    elt1[0] = elt[6];
    elt1[1] = elt[7];
    elt1[3] = x;
    elt1[4] = y;
    double p[2], q[2];
    if (dintc(elt1, elt, p, q) != 0)
        return BA_PAS_DE_SOLUTION;
    for (const double* c : {p, q}) {
        if (pappac(c, elt, 1) && d2_plan(c, elt) > t * t && d2_plan(c, elt + 3) > t * t) {
            pose(pt, c);
            return 0;
        }
    }
    return BA_PAS_DE_SOLUTION;
}

// Chooses among the k crossings pt, pts of the element by the cutter; s and L give the
// position of a segment's cut point for its altitude.
int choisit_segment(const double* elt, int k, double* pt, double* pts, double* s, double* L)
{
    const double t = tolmC;
    *L = std::sqrt(d2_plan(elt, elt + 3));
    if (*L < t)
        return BA_PAS_DE_SOLUTION;
    *s = std::sqrt(d2_plan(elt, pt));
    if (*s < t || *s > *L - t) {
        if (k != 2)
            return BA_PAS_DE_SOLUTION;
        pose(pt, pts);
        *s = std::sqrt(d2_plan(elt, pt));
        if (*s < t || *s > *L - t)
            return BA_PAS_DE_SOLUTION;
    }
    return 0;
}

int choisit_arc(const double* elt, int modf, int k, double* pt, double* pts)
{
    const double t2 = tolmC * tolmC;
    auto au_bout = [&](const double* p) {
        return d2_plan(p, elt) <= t2 || d2_plan(p, elt + 3) <= t2;
    };
    if (k == 2 && au_bout(pts))
        k = 1;
    if (k > 0 && au_bout(pt)) {
        if (k == 2)
            pose(pt, pts);
        k--;
    }
    if (k == 2) {
        const double* R = modf == 0 ? elt : elt + 3;
        if (d2_plan(pts, R) < d2_plan(pt, R))
            pose(pt, pts);
    }
    return k < 1 ? BA_PAS_DE_SOLUTION : 0;
}

}  // namespace

int calcul_altitude_point_segment(const double* e, double* pt)
{
    double le = std::sqrt(d2_plan(e, e + 3));
    double lpt = std::sqrt(d2_plan(e, pt));
    pt[2] = le > tolmC ? e[2] + (e[5] - e[2]) * lpt / le : e[2];
    return 0;
}

int calcul_altitude_point_cercle(int bsens, const double* cer, double* pt)
{
    const double t = tolmC;
    const double* C = cer + 6;
    double aS = angle(cer[0] - C[0], cer[1] - C[1]);
    double aE = angle(cer[3] - C[0], cer[4] - C[1]);
    double aP = angle(pt[0] - C[0], pt[1] - C[1]);
    if (bsens == 0) {
        double a1 = aS, a2 = aE, a3 = aP;
        if (a2 - a1 < t)
            a2 += 2.0 * piC;  // ends that coincide make a full turn
        if (a3 - a1 < -t)
            a3 += 2.0 * piC;
        pt[2] = std::fabs(a2 - a1) > t ? cer[2] + (cer[5] - cer[2]) * (a3 - a1) / (a2 - a1)
                                       : cer[2];
    } else {
        // Measured clockwise from the end.
        double b1 = aE, b2 = aS, b3 = aP;
        if (b2 - b1 > t)
            b2 -= 2.0 * piC;
        if (b3 - b1 > t)
            b3 -= 2.0 * piC;
        pt[2] = std::fabs(b1 - b2) > t ? cer[5] + (cer[2] - cer[5]) * (b1 - b3) / (b1 - b2)
                                       : cer[5];
    }
    return 0;
}

int coupe_elt(int itype1, int itype2, int trig, int modf, double x, double y, const double* elt,
              double* elt1, double* elt2)
{
    (void)trig;  // the command's direction setting does not change the cut
    if (itype1 != 2 && itype1 != 3)
        return BA_PAS_DE_SOLUTION;
    const double t = tolmC;
    double pt[3] = {0.0, 0.0, 0.0}, pts[3] = {0.0, 0.0, 0.0};
    double s = 0.0, L = 0.0;
    int k;
    if (itype2 == 1) {
        if (itype1 == 2) {
            double d[2] = {elt[3] - elt[0], elt[4] - elt[1]};
            L = std::sqrt(d[0] * d[0] + d[1] * d[1]);
            if (L <= t)
                return BA_PAS_DE_SOLUTION;
            s = (d[0] * (x - elt[0]) + d[1] * (y - elt[1])) / L;
            if (s <= t || s >= L - t)
                return BA_PAS_DE_SOLUTION;
            pt[0] = elt[0] + d[0] * s / L;
            pt[1] = elt[1] + d[1] * s / L;
            k = 0;
        } else {
            k = coupe_arc_point(x, y, elt, elt1, pt);
        }
    } else {
        int coupant = itype2 == 2 ? 5 : itype2 == 3 ? 6 : itype2;
        int n = 0;
        intersec(itype1, coupant, elt, elt1, pt, pts, &n);
        if (n < 1)
            return BA_PAS_DE_SOLUTION;
        k = itype1 == 2 ? choisit_segment(elt, n, pt, pts, &s, &L)
                        : choisit_arc(elt, modf, n, pt, pts);
    }
    if (k != 0)
        return k;
    double z = itype1 == 2 ? elt[2] + (s / L) * (elt[5] - elt[2]) : z_sur_arc(elt, pt, true);
    std::copy(elt, elt + 9, elt1);
    std::copy(elt, elt + 9, elt2);
    elt1[0] = elt2[3] = pt[0];
    elt1[1] = elt2[4] = pt[1];
    elt1[2] = elt2[5] = z;
    return 0;
}

int inv_sens(double* e)
{
    for (int c = 0; c < 3; c++)
        std::swap(e[c], e[3 + c]);
    return 0;
}

int inter_elt(int itype1, int itype2, const double* e1, const double* e2, double* p1)
{
    // Each type is checked by itself, not through the sum of the two.
    if ((itype1 != 2 && itype1 != 3) || (itype2 != 2 && itype2 != 3))
        return 0;
    double c1[9], c2[9], p2[3];
    std::copy(e1, e1 + 9, c1);
    std::copy(e2, e2 + 9, c2);
    if (itype1 == 2 && itype2 == 2) {
        int k = dintd(c1, c2, p1);
        if (k != 0)
            return k;
        return z_sur_segment(c1, p1);
    }
    if (itype1 != itype2) {
        if (itype1 == 3) {
            // The segment first, reversed with the arc so that its end is the junction.
            std::swap_ranges(c1, c1 + 9, c2);
            inv_sens(c1);
            inv_sens(c2);
        }
        int k = dintc(c1, c2, p1, p2);
        if (k != 0 && k != BA_INT_TANGENTE)
            return k;
        if (k == 0 && d2_plan(p2, c1 + 3) < d2_plan(p1, c1 + 3))
            pose(p1, p2);
        int z = z_sur_segment(c1, p1);
        return z != 0 ? z : k;
    }
    int k = cintc(c1, c2, p1, p2);
    if (k != 0 && k != BA_INT_TANG_EXT && k != BA_INT_TANG_INT)
        return k;
    if (k == 0 && d2_plan(p2, c1 + 3) < d2_plan(p1, c1 + 3))
        pose(p1, p2);
    p1[2] = z_sur_arc(c1, p1, false);
    return k;
}

int cercle_2dp(int typeray, int isens, const double* e1, const double* e2, double rayc,
               double ray, double dc, double dp, double ds, double* e)
{
    double d[2] = {e1[3] - e1[0], e1[4] - e1[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l < tolmC)
        return BA_MAL_PLACES;  // no direction to place the half circle by
    double u[2] = {d[0] / l, d[1] / l};
    double v[2] = {e2[0] - e1[0], e2[1] - e1[1]};
    double dist = std::fabs(u[0] * v[1] - u[1] * v[0]);
    if (std::fabs(2.0 * ray - dist) > tolC)
        return BA_MAL_PLACES;
    if (typeray == 2 && std::fabs(dp + ds) > tolC)
        return BA_MAL_PLACES;
    double k = dc + rayc - ray;
    double c[2] = {(e1[3] + e2[0]) / 2.0 + u[0] * k, (e1[4] + e2[1]) / 2.0 + u[1] * k};
    double n[2] = {-u[1], u[0]};
    double sg = isens == -1 ? 1.0 : -1.0;  // -1: the counter-clockwise half bulges against u
    e[0] = c[0] + sg * ray * n[0];
    e[1] = c[1] + sg * ray * n[1];
    e[3] = c[0] - sg * ray * n[0];
    e[4] = c[1] - sg * ray * n[1];
    e[6] = c[0];
    e[7] = c[1];
    return 0;
}

int traite_alt_intersec(int nbpt, int ity1, int ity2, int bs1, const double* e1,
                        const double* e2, double* pt1, double* pt2)
{
    if (nbpt == 0)
        return 0;
    auto segment = [](int t) { return t == 2 || t == 5; };
    if (segment(ity1) || segment(ity2)) {
        const double* s = segment(ity1) ? e1 : e2;
        calcul_altitude_point_segment(s, pt1);
        if (nbpt == 2)
            calcul_altitude_point_segment(s, pt2);
        return 0;
    }
    calcul_altitude_point_cercle(bs1, e1, pt1);
    if (nbpt == 2)
        calcul_altitude_point_cercle(bs1, e1, pt2);
    return 0;
}
