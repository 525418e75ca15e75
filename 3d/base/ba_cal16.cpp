// The circle through three points in the plane and in space, and points of an arc: its ends
// and middle, and the point at a fraction of its sweep.
#include "ba_cal.h"

#include <cmath>

int cerc_3pts(const double* p1, const double* p2, const double* p3, double* elt)
{
    double u[2] = {p2[0] - p1[0], p2[1] - p1[1]};
    double v[2] = {p3[0] - p2[0], p3[1] - p2[1]};
    double lu2 = u[0] * u[0] + u[1] * u[1], lv2 = v[0] * v[0] + v[1] * v[1];
    if (lu2 < tolC * tolC || lv2 < tolC * tolC)
        return BA_PAS_DE_SOLUTION;
    if (std::fabs(u[0] * v[1] - u[1] * v[0]) / (std::sqrt(lu2) * std::sqrt(lv2)) < tolmC)
        return BA_PAS_DE_SOLUTION;  // aligned points
    double m1[2] = {(p1[0] + p2[0]) / 2.0, (p1[1] + p2[1]) / 2.0};
    double m2[2] = {(p2[0] + p3[0]) / 2.0, (p2[1] + p3[1]) / 2.0};
    double b1[6] = {m1[0], m1[1], 0.0, m1[0] - u[1], m1[1] + u[0], 0.0};
    double b2[6] = {m2[0], m2[1], 0.0, m2[0] - v[1], m2[1] + v[0], 0.0};
    double O[2];
    if (dintd(b1, b2, O) != 0)
        return -1;
    double a[2] = {p1[0], p1[1]}, c[2] = {p3[0], p3[1]};
    elt[0] = a[0];
    elt[1] = a[1];
    elt[3] = c[0];
    elt[4] = c[1];
    elt[6] = O[0];
    elt[7] = O[1];
    return 0;
}

int inv_cerc_3pts(const double* elt, double* p1, double* p2, double* p3)
{
    double e[9];
    for (int i = 0; i < 9; i++)
        e[i] = elt[i];  // p1 may be elt itself
    for (int c = 0; c < 3; c++) {
        p1[c] = e[c];
        p2[c] = e[3 + c];
    }
    const double* C = e + 6;
    double r = dist_2pts_2d(e, C);
    if (r < tolC)
        return 0;
    double a0 = angle(e[0] - C[0], e[1] - C[1]);
    double a1 = angle(e[3] - C[0], e[4] - C[1]);
    if (a1 < a0)
        a1 += 2.0 * piC;
    if (std::fabs(a1 - a0) * r < tolC) {
        // A closed circle: its three points 120 degrees apart from the start.
        a1 += 4.0 * piC / 3.0;
        p2[0] = C[0] + r * std::cos(a1);
        p2[1] = C[1] + r * std::sin(a1);
    }
    double a = (a0 + a1) / 2.0;
    p3[0] = C[0] + r * std::cos(a);
    p3[1] = C[1] + r * std::sin(a);
    p3[2] = (e[2] + e[5]) / 2.0;
    return 0;
}

int point_coef_cercle(const double* cer, double* mil, int limite, double coef)
{
    (void)limite;
    if (coef < tolmC || coef > 1.0 - tolmC)
        return BA_INT_NUL;
    double r, a0, a1, w;
    rayon_angles_cercle(cer, &r, &a0, &a1, &w);
    if (r < tolC)
        return BA_INT_NUL;
    mil[0] = cer[6] + r * std::cos(a0 + w * coef);
    mil[1] = cer[7] + r * std::sin(a0 + w * coef);
    mil[2] = cer[2] * (1.0 - coef) + cer[5] * coef;
    return 0;
}

int cerc_milieu(const double* cer, double* mil, int limite)
{
    return point_coef_cercle(cer, mil, limite, 0.5);
}

int affecte_centre_cercle_3d(double* elt, double* mat)
{
    const double *S = elt, *E = elt + 3, *T = elt + 6;
    double m[9], mi[9];
    if (!matrice_plan_3pts_3d(S, E, T, m))
        return 0;
    int ierr = 0;
    mat_moins1(m, mi, &ierr);
    if (ierr != 0)
        return 0;
    // In the frame the three points share one height; the start, the third point and the
    // end turn counter-clockwise there, so the arc from start to end passes the third.
    double ls[3], le[3], lt[3];
    mat_coo(mi, S, ls);
    mat_coo(mi, E, le);
    mat_coo(mi, T, lt);
    double arc[9];
    if (cerc_3pts(ls, lt, le, arc) != 0)
        return 0;  // the record is left as it was given
    double lc[3] = {arc[6], arc[7], ls[2]}, c[3];
    mat_coo(m, lc, c);
    for (int i = 0; i < 9; i++)
        mat[i] = m[i];
    for (int k = 0; k < 3; k++)
        elt[6 + k] = c[k];
    return 1;
}
