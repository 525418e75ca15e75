// Straight lines built from points, lines and circles: perpendiculars, tangents, common
// tangents of two circles and the projection of a point on a line.
#include "ba_cal.h"
#include "ba_calint.h"

#include <cmath>

namespace {

void ecrit_dro(double* dro, const double* a, const double* b)
{
    dro[0] = a[0];
    dro[1] = a[1];
    dro[3] = b[0];
    dro[4] = b[1];
}

// Tangency point from p on the circle of centre c and squared radius r2, on side modif of
// the ray from c through p (steps shared by the tangent from a point and the common
// tangents). 0, or 100 when p lies inside or on the circle.
int point_tangence(const double* p, const double* c, double r2, int modif, double* T)
{
    double v[2] = {p[0] - c[0], p[1] - c[1]};
    double v2 = v[0] * v[0] + v[1] * v[1];
    if (v2 <= r2)
        return BA_PAS_DE_SOLUTION;
    double t = std::sqrt(v2 - r2);
    // The tangency points are where the circle meets the circle of centre p and radius t.
    double cp[9] = {p[0] + t, p[1], 0, 0, 0, 0, p[0], p[1], 0};
    double cc[9] = {c[0] + std::sqrt(r2), c[1], 0, 0, 0, 0, c[0], c[1], 0};
    double i1[2], i2[2];
    if (cintc(cp, cc, i1, i2) >= BA_INT_ELOIGNES)
        return BA_PAS_DE_SOLUTION;
    const double* choisi = i1;
    if (signe(v[0] * (i1[1] - c[1]) - v[1] * (i1[0] - c[0])) != modif)
        choisi = i2;
    T[0] = choisi[0];
    T[1] = choisi[1];
    return 0;
}

}  // namespace

int dro_pt_pt(const double* p1, const double* p2, double* dro)
{
    if (dist_2pts_2d(p1, p2) < tolC)
        return BA_PAS_DE_SOLUTION;
    ecrit_dro(dro, p1, p2);
    return 0;
}

int dro_pt_ang(const double* p1, double ang, double* dro)
{
    double e[2] = {p1[0] + std::cos(ang), p1[1] + std::sin(ang)};
    ecrit_dro(dro, p1, e);
    return 0;
}

int dro_pt_dr(const double* p1, const double* dro1, int bp_d, double* dro)
{
    double u[2] = {dro1[3] - dro1[0], dro1[4] - dro1[1]};
    double l2 = u[0] * u[0] + u[1] * u[1];
    if (l2 <= tolC * tolC)
        return BA_DROITE_NULLE;
    double l = std::sqrt(l2);
    u[0] /= l;
    u[1] /= l;
    // Signed distance of p1, positive on the left of the line.
    double d = u[0] * (p1[1] - dro1[1]) - u[1] * (p1[0] - dro1[0]);
    if (std::fabs(d) < tolC)
        return BA_PAS_DE_SOLUTION;
    double H[2] = {p1[0] + d * u[1], p1[1] - d * u[0]};
    double p[2] = {p1[0], p1[1]};
    if (bp_d)
        ecrit_dro(dro, p, H);
    else
        ecrit_dro(dro, H, p);
    return 0;
}

int dro_pt_cr(const double* p1, const double* cer, int bp_c, int modif, double* dro)
{
    const double* c = cer + 6;
    double r = rayon(cer);
    if (r * r <= tolC * tolC)
        return BA_RAYON_NUL;
    double T[2];
    int k = point_tangence(p1, c, r * r, modif, T);
    if (k != 0)
        return k;
    double p[2] = {p1[0], p1[1]};
    if (bp_c)
        ecrit_dro(dro, p, T);
    else
        ecrit_dro(dro, T, p);
    return 0;
}

int dro_dr_cr(const double* dr, const double* cer, int bd_c, int modif, double* dro)
{
    double u[2] = {dr[3] - dr[0], dr[4] - dr[1]};
    double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (l <= tolC)
        return BA_DROITE_NULLE;
    double r = rayon(cer);
    if (r <= tolC)
        return BA_RAYON_NUL;
    double T[2] = {cer[6] + modif * r * u[0] / l, cer[7] + modif * r * u[1] / l};
    int k = dro_pt_dr(T, dr, 1, dro);
    if (k != 0)
        return k;
    if (bd_c == 0) {
        double s[2] = {dro[0], dro[1]}, e[2] = {dro[3], dro[4]};
        ecrit_dro(dro, e, s);
    }
    return 0;
}

int dro_cr_cr(const double* cer1, const double* cer2, int modif1, int modif2, double* dro)
{
    double r1 = rayon(cer1), r2 = rayon(cer2);
    if (r1 <= tolC || r2 <= tolC)
        return BA_RAYON_NUL;
    double i1[2], i2[2];
    int k = cintc(cer1, cer2, i1, i2);
    if (k != 0 && k != BA_INT_TANG_EXT && k != BA_INT_ELOIGNES)
        return k;  // touching from inside, nested or concentric: no tangent here
    const double *c1 = cer1 + 6, *c2 = cer2 + 6;
    double D[2] = {c2[0] - c1[0], c2[1] - c1[1]};
    double d = std::sqrt(D[0] * D[0] + D[1] * D[1]);
    bool croisee = modif1 * modif2 < 0;
    if (croisee && d <= r1 + r2 + tolC)
        return BA_PAS_DE_SOLUTION;

    double T1[2], T2[2];
    int k1 = 0, k2 = 0;
    if (croisee) {
        // The tangent crosses the centre line where it divides it in the ratio of the radii.
        double H[2] = {c1[0] + r1 / (r1 + r2) * D[0], c1[1] + r1 / (r1 + r2) * D[1]};
        k1 = point_tangence(H, c1, r1 * r1, modif1, T1);
        k2 = point_tangence(H, c2, r2 * r2, -modif2, T2);
    } else if (std::fabs(r1 - r2) > tolC) {
        // Through the outer centre of similitude; the sides follow the direction c1 -> c2.
        double E[2];
        int s1 = modif1, s2 = modif2;
        if (r2 < r1) {
            double f = r2 * d / (r1 - r2) / d;
            E[0] = c2[0] + f * D[0];
            E[1] = c2[1] + f * D[1];
        } else {
            double f = r1 * d / (r2 - r1) / d;
            E[0] = c1[0] - f * D[0];
            E[1] = c1[1] - f * D[1];
            s1 = -modif1;
            s2 = -modif2;
        }
        k1 = point_tangence(E, c1, r1 * r1, s1, T1);
        k2 = point_tangence(E, c2, r2 * r2, s2, T2);
    } else {
        double n[2] = {-D[1] / d, D[0] / d};
        T1[0] = c1[0] + modif1 * r1 * n[0];
        T1[1] = c1[1] + modif1 * r1 * n[1];
        T2[0] = c2[0] + modif1 * r1 * n[0];
        T2[1] = c2[1] + modif1 * r1 * n[1];
    }
    if (k1 != 0)
        return k1;
    if (k2 != 0)
        return k2;
    ecrit_dro(dro, T1, T2);
    return 0;
}

int proj_pt_drt(const double* pt, const double* drt, double* ptproj)
{
    double p[2] = {pt[0], pt[1]};
    ptproj[0] = p[0];
    ptproj[1] = p[1];
    ptproj[2] = 0.0;
    double u[2] = {drt[3] - drt[0], drt[4] - drt[1]};
    double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (l <= tolmC)
        return 1;
    u[0] /= l;
    u[1] /= l;
    double t = u[0] * (p[0] - drt[0]) + u[1] * (p[1] - drt[1]);
    ptproj[0] = drt[0] + t * u[0];
    ptproj[1] = drt[1] + t * u[1];
    return 0;
}
