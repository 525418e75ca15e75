// Points and tangents at a fraction of an element, signed areas under elements and centroids.
#include "ba_cal.h"
#include "bd_geo.h"

#include <cmath>

namespace {

bool type_point(int t)
{
    return t == 2 || t == 3 || t == 5 || type_courbe(t);
}

// End point named by idebut; rational curves (101, 103) have points of four doubles.
void point_extremite(int idebut, int itype, const double* elt, double* pt)
{
    int rat = (itype == 101 || itype == 103) ? 1 : 0;
    const double* p = elt + idebut * (3 + rat);
    double w = rat ? elt[4 * idebut + 3] : 1.0;
    if (!rat || std::fabs(w) <= tolmC)
        w = 1.0;
    for (int c = 0; c < 3; c++)
        pt[c] = p[c] / w;
}

// Point at the parameter t from the start of a segment (2, 5) or an arc (3).
int point_parametre(double t, int itype, const double* elt, double* pt)
{
    if (itype != 3) {
        for (int c = 0; c < 3; c++)
            pt[c] = elt[c] + t * (elt[3 + c] - elt[c]);
        return 0;
    }
    const double* C = elt + 6;
    double ray = dist_2pts_2d(elt, C);
    if (ray <= tolC)
        return 4;
    double a1 = angle(elt[0] - C[0], elt[1] - C[1]);
    double a2 = angle(elt[3] - C[0], elt[4] - C[1]);
    if (a2 < a1 - tolC / ray)
        a2 += 2.0 * piC;  // ends that coincide make a null sweep here
    double ac = a1 + t * (a2 - a1);
    pt[0] = C[0] + ray * std::cos(ac);
    pt[1] = C[1] + ray * std::sin(ac);
    pt[2] = elt[2] + t * (elt[5] - elt[2]);  // a helix arc rises with the angle
    return 0;
}

// f is the fraction from the end named by idebut; fin marks the end-point case.
int point_fraction(int idebut, double f, bool fin, int itype, const double* elt, double* pt)
{
    if (!type_point(itype))
        return 3;
    // idebut names one of the two ends: any other value would read past the record.
    if (idebut != 0 && idebut != 1)
        return 1;
    if (fin) {
        point_extremite(idebut, itype, elt, pt);
        return 0;
    }
    if (itype != 2 && itype != 3 && itype != 5)
        return 3;
    return point_parametre(std::fabs(idebut - f), itype, elt, pt);
}

}  // namespace

double tangente(double x)
{
    return std::tan(x);
}

double acosin(double x)
{
    return std::acos(x);
}

int rayon_angles_cercle(const double* elt, double* rayon, double* angdeb, double* angfin,
                        double* dangle)
{
    const double* C = elt + 6;
    *rayon = dist_2pts_2d(elt, C);
    *angdeb = angle(elt[0] - C[0], elt[1] - C[1]);
    *angfin = angle(elt[3] - C[0], elt[4] - C[1]);
    *dangle = 0.0;
    if (*rayon < tolC)
        return 0;
    *dangle = *angfin - *angdeb;
    if (*dangle * *rayon < tolC)
        *dangle += 2.0 * piC;  // an end on the start makes a full turn
    return 1;
}

int pt_sur_elt_pourc(int idebut, double pourc, int itype, const double* elt, double* pt)
{
    if (pourc < 0.0)
        return 2;
    return point_fraction(idebut, pourc, pourc < tolmC, itype, elt, pt);
}

int pt_sur_elt(int idebut, int ifrac, int itype, const double* elt, double* pt)
{
    if (ifrac < 0)
        return 2;
    return point_fraction(idebut, ifrac == 0 ? 0.0 : 1.0 / ifrac, ifrac == 0, itype, elt, pt);
}

int vt_sur_elt_pourc(int idebut, double pourc, int itype, const double* elt, double* vt)
{
    if (pourc < 0.0)
        return 2;
    double v[3];
    if (itype == 2 || itype == 5) {
        if (longueur_3d(2, elt) < tolC)
            return 5;
        for (int c = 0; c < 3; c++)
            v[c] = elt[3 + c] - elt[c];
    } else if (itype == 3) {
        double p[3];
        int k = pt_sur_elt_pourc(idebut, pourc, itype, elt, p);
        if (k != 0)
            return k;
        double r, a0, a1, da;
        if (!rayon_angles_cercle(elt, &r, &a0, &a1, &da))
            return 4;  // the end point was found, but a null radius has no tangent
        v[0] = -(p[1] - elt[7]);
        v[1] = p[0] - elt[6];
        v[2] = (elt[5] - elt[2]) / da;  // per radian, like x and y
    } else {
        return 3;
    }
    if (idebut == 1)
        for (double& c : v)
            c = -c;
    double n = norme_3d(v);
    for (int c = 0; c < 3; c++)
        vt[c] = n > tolC ? v[c] / n : v[c];
    return 0;
}

int max_min(double x, double y, double* xmin, double* ymin, double* xmax, double* ymax)
{
    if (x < *xmin)
        *xmin = x;
    if (y < *ymin)
        *ymin = y;
    if (x > *xmax)
        *xmax = x;
    if (y > *ymax)
        *ymax = y;
    return 1;
}

int surf_seg(const double* elt, int isens, double* s_d)
{
    *s_d = isens * (elt[3] - elt[0]) * (elt[1] + elt[4]) / 2.0;
    return 0;
}

int surf_arc(const double* elt, int trigo, double* s_a)
{
    const double *S = elt, *E = elt + 3, *C = elt + 6;
    // The two radii closing the sector, in the direction of travel.
    const double* a = trigo == 1 ? E : S;
    const double* b = trigo == 1 ? S : E;
    double elt1[6] = {C[0], C[1], 0.0, a[0], a[1], 0.0};
    double elt2[6] = {b[0], b[1], 0.0, C[0], C[1], 0.0};
    double sd1, sd2;
    surf_seg(elt1, 1, &sd1);
    surf_seg(elt2, 1, &sd2);
    double ray = dist_2pts_2d(S, C);
    if (ray <= tolC) {
        *s_a = 0.0;
        return 0;
    }
    double ad = angle(S[0] - C[0], S[1] - C[1]);
    double af = angle(E[0] - C[0], E[1] - C[1]);
    if (af < ad + tolC / ray)
        af += 2.0 * piC;  // coincident ends make a full turn
    *s_a = ray * ray / 2.0 * (ad - af) * trigo + sd1 + sd2;
    return 0;
}

int grav_seg(const double* elt, int isens, double* xg, double* yg, double* sd)
{
    double x0 = elt[0], y0 = elt[1], x1 = elt[3], y1 = elt[4];
    if (std::fabs(x0 - x1) <= tolC) {
        *sd = *xg = *yg = 0.0;
        return 0;
    }
    // A the higher end; B and C on the horizontal through the lower end, B at the x where
    // the travel starts and C where it ends.
    double A[2], B[2], C[2];
    bool monte = isens * (y1 - y0) > tolC;
    if (monte && isens == 1) {
        A[0] = x1, A[1] = y1, B[0] = x0, B[1] = y0, C[0] = x1, C[1] = y0;
    } else if (monte) {
        A[0] = x0, A[1] = y0, B[0] = x1, B[1] = y1, C[0] = x0, C[1] = y1;
    } else if (isens == 1) {
        A[0] = x0, A[1] = y0, B[0] = x0, B[1] = y1, C[0] = x1, C[1] = y1;
    } else {
        A[0] = x1, A[1] = y1, B[0] = x1, B[1] = y0, C[0] = x0, C[1] = y0;
    }
    double bc[6] = {B[0], B[1], 0.0, C[0], C[1], 0.0};
    double sd_h, s;
    surf_seg(bc, 1, &sd_h);
    surf_seg(elt, isens, &s);
    double st = s - sd_h;
    *sd = s;
    // A region of no area (the segment on the x axis, or crossing it so that the parts
    // cancel) has no centroid.
    if (std::fabs(s) <= tolmC * (std::fabs(sd_h) + std::fabs(st))) {
        *xg = *yg = 0.0;
        return 0;
    }
    double xr = (x0 + x1) / 2.0, yr = B[1] / 2.0;
    double m = (B[0] + C[0]) / 2.0;
    double xt = m + (A[0] - m) / 3.0, yt = B[1] + (A[1] - B[1]) / 3.0;
    *xg = (std::fabs(sd_h) * xr + std::fabs(st) * xt) / std::fabs(s);
    *yg = (std::fabs(sd_h) * yr + std::fabs(st) * yt) / std::fabs(s);
    return 0;
}

int grav_arc(const double* elt, int isens, double* xg_s, double* yg_s, double* s_se)
{
    const double *S = elt, *E = elt + 3, *C = elt + 6;
    double c = dist_2pts_2d(S, E);
    if (c <= tolC) {
        *s_se = *xg_s = *yg_s = 0.0;
        return 0;
    }
    double ray = dist_2pts_2d(S, C);
    const double* d = isens == 1 ? S : E;
    const double* f = isens == 1 ? E : S;
    double ad = angle(d[0] - C[0], d[1] - C[1]);
    double af = angle(f[0] - C[0], f[1] - C[1]);
    if (isens * af < isens * ad)
        af += isens * 2.0 * piC;
    double s = ray * ray / 2.0 * (ad - af);
    *s_se = s;
    if (std::fabs(s) < tolmC * tolmC) {
        *xg_s = *yg_s = 0.0;
        return 0;
    }
    double posit_cdi = std::cos(std::fabs(piC / 2.0 - isens * (af - ad) / 2.0)) * 2.0 / 3.0 *
                       ray * ray * ray;
    // The chord turned a quarter turn clockwise points from the centre to the arc's middle.
    double v[2] = {(E[1] - S[1]) / c, (S[0] - E[0]) / c};
    *xg_s = C[0] + v[0] * posit_cdi / std::fabs(s);
    *yg_s = C[1] + v[1] * posit_cdi / std::fabs(s);
    return 0;
}

double calcul_vdep(double depouille, double prof)
{
    double t = depouille * piC / 180.0;
    return std::sin(t) * prof / std::cos(t);
}
