// Distances between lines and segments in space, segments in space, and point-on-element
// tests in space, each solved in the frame of a plane with the plane functions.
#include "ba_cal.h"
#include "ba_calint.h"

#include <algorithm>
#include <cmath>

namespace {

void diff(const double* a, const double* b, double* d)  // d = a - b
{
    for (int c = 0; c < 3; c++)
        d[c] = a[c] - b[c];
}

// World point p relative to origin o, into the frame whose inverse is mati.
void local(const double* mati, const double* o, const double* p, double* l)
{
    double d[3];
    diff(p, o, d);
    mat_coo(mati, d, l);
}

void copie3(const double* src, double* dst)
{
    for (int c = 0; c < 3; c++)
        dst[c] = src[c];
}

}  // namespace

double dist_dt_pt(const double* dro, const double* pt)
{
    double a = dist_2pts_3d(dro, dro + 3);
    double b = dist_2pts_3d(dro, pt);
    if (a < tolmC)
        return b;  // no line: the distance to its start
    double c = dist_2pts_3d(dro + 3, pt);
    double proj = (a * a + b * b - c * c) / (2.0 * a);
    double q = b * b - proj * proj;
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

int rec_int_rec(const double* elt1, const double* elt2)
{
    for (int c = 0; c < 3; c++) {
        double min1 = std::min(elt1[c], elt1[3 + c]), max1 = std::max(elt1[c], elt1[3 + c]);
        double min2 = std::min(elt2[c], elt2[3 + c]), max2 = std::max(elt2[c], elt2[3 + c]);
        if (!(min1 <= max2 && min2 <= max1))
            return 0;
    }
    return 1;
}

double dist_ext_seg(const double* sg1, const double* sg2)
{
    double d = dist_2pts_3d(sg1, sg2);
    d = std::min(d, dist_2pts_3d(sg1, sg2 + 3));
    d = std::min(d, dist_2pts_3d(sg1 + 3, sg2));
    return std::min(d, dist_2pts_3d(sg1 + 3, sg2 + 3));
}

int dintd_3d(const double* elt1, const double* elt2, double* pt, int* ierr)
{
    pt[0] = pt[1] = pt[2] = 0.0;
    if (*ierr != 0)
        return 0;
    if (!rec_int_rec(elt1, elt2))
        return 0;
    // The plane of the first segment and the start of the second, or its end when the start
    // lies on the first segment's line.
    double mat[9];
    const double* hors = elt2 + 3;
    if (!matrice_plan_3pts_3d(elt1, elt1 + 3, elt2, mat)) {
        if (!matrice_plan_3pts_3d(elt1, elt1 + 3, elt2 + 3, mat))
            return 0;
        hors = elt2;
    }
    double mati[9];
    int k = 0;
    mat_moins1(mat, mati, &k);
    if (k != 0) {
        *ierr = k;
        return 0;
    }
    double l1[6] = {0.0, 0.0, 0.0}, l2[6];
    local(mati, elt1, elt1 + 3, l1 + 3);
    local(mati, elt1, elt2, l2);
    local(mati, elt1, elt2 + 3, l2 + 3);
    double h[3];
    local(mati, elt1, hors, h);
    if (std::fabs(h[2]) > tolC)
        return 0;  // skew segments
    double p[3] = {0.0, 0.0, 0.0};
    k = dintd(l1, l2, p);
    if (k != 0) {
        *ierr = k;
        return 0;
    }
    if (!pappad(p, l1, 1) || !pappad(p, l2, 1))
        return 0;
    double w[3];
    mat_coo(mat, p, w);
    for (int c = 0; c < 3; c++)
        pt[c] = w[c] + elt1[c];
    return 1;
}

double dist_mini_dts_3d(const double* elt1, const double* elt2)
{
    double s[3], e[3], u[3];
    copie3(elt2, s);
    copie3(elt2 + 3, e);
    double l = dist_2pts_3d(s, e);
    if (l <= tolC)
        return dist_dt_pt(elt1, s);  // a point for a segment: no halving to do
    for (int c = 0; c < 3; c++)
        u[c] = (e[c] - s[c]) / l;
    double d1 = -infiniC, d2 = infiniC;
    // The distance along the segment is symmetric about its minimum, so the nearer end
    // names the half that holds it.
    while (l > tolC) {
        if (d1 < d2)
            for (int c = 0; c < 3; c++)
                e[c] -= u[c] * l / 2.0;
        else
            for (int c = 0; c < 3; c++)
                s[c] += u[c] * l / 2.0;
        d1 = dist_dt_pt(elt1, s);
        d2 = dist_dt_pt(elt1, e);
        l = dist_2pts_3d(s, e);
    }
    return d1;
}

double dist_2dts(const double* elt1, const double* elt2, double* pt)
{
    int k = 0;
    if (dintd_3d(elt1, elt2, pt, &k))
        return 0.0;
    if (k == BA_INT_NUL || k == BA_INT_CONFONDUES)
        return 0.0;
    if (k == BA_INT_PARALLELES)
        return dist_2pts_3d(elt1, elt2);
    return dist_mini_dts_3d(elt1, elt2);
}

int dro_pt_pt_3d(const double* p1, const double* p2, double* dro)
{
    if (dist_2pts_3d(p1, p2) < tolC)
        return BA_PAS_DE_SOLUTION;
    double a[3], b[3];
    copie3(p1, a);
    copie3(p2, b);
    copie3(a, dro);
    copie3(b, dro + 3);
    return 0;
}

int dro_pt_ang_3d(const double* p1, double ang, double* dro)
{
    double a[3];
    copie3(p1, a);
    copie3(a, dro);
    dro[3] = a[0] + std::cos(ang);
    dro[4] = a[1] + std::sin(ang);
    dro[5] = a[2];
    return 0;
}

int dro_pt_dr_3d(const double* p1, const double* dro1, int bp_d, double* dro)
{
    double u[3];
    if (dist_2pts_3d(dro1, dro1 + 3) < tolC || !vect_norme_3d(dro1, dro1 + 3, u))
        return BA_PAS_DE_SOLUTION;
    double dist = u[0] * (p1[1] - dro1[1]) - u[1] * (p1[0] - dro1[0]);
    double p[3], F[3] = {p1[0] + dist * u[1], p1[1] - dist * u[0], p1[2]};
    copie3(p1, p);
    copie3(bp_d ? p : F, dro);
    copie3(bp_d ? F : p, dro + 3);
    return 0;
}

double pdistd_3d(const double* point, const double* dro, int limite)
{
    double mat[9], mati[9];
    int k = 0;
    if (matrice_plan_3pts_3d(dro, point, dro + 3, mat)) {
        mat_moins1(mat, mati, &k);
        if (k == 0) {
            double lp[3], ld[9] = {0.0, 0.0, 0.0};
            local(mati, dro, point, lp);
            local(mati, dro, dro + 3, ld + 3);
            return pdistd(lp, ld, limite);
        }
    }
    // No plane: the point lies on the line (or the line has no length). Measured in space,
    // so that a point beyond a bounded segment gets its distance to the nearer end.
    double d[3], w[3];
    diff(dro + 3, dro, d);
    diff(point, dro, w);
    double l = norme_3d(d);
    if (l <= tolC)
        return norme_3d(w);
    double t = scal_3d(w, d) / l;
    if (limite == 1) {
        if (t < -tolmC)
            return norme_3d(w);
        if (t > l + tolmC)
            return dist_2pts_3d(point, dro + 3);
    }
    double q = scal_3d(w, w) - t * t;
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

double pdistc_3d(const double* point, const double* cer, int limite)
{
    const double *S = cer, *C = cer + 6;
    // Start turned a quarter turn counter-clockwise about the centre in x and y.
    double H[3] = {C[0] - (S[1] - C[1]), C[1] + (S[0] - C[0]), cer[5]};
    double mat[9], mati[9];
    if (!matrice_plan_3pts_3d(S, H, C, mat))
        return 0.0;
    int k = 0;
    mat_moins1(mat, mati, &k);
    if (k != 0)
        return 0.0;
    // The arc tested with limite 1 is the record's own. The start, the turned start and the
    // centre run clockwise in plan, so the frame's normal points down and the arc runs from
    // its end to its start there.
    double lp[3], lc[9];
    local(mati, C, point, lp);
    local(mati, C, cer + 3, lc);
    local(mati, C, S, lc + 3);
    lc[6] = lc[7] = lc[8] = 0.0;
    return pdistc(lp, lc, limite);
}

int pappad_3d(const double* point, const double* dro, int limite)
{
    return pdistd_3d(point, dro, limite) <= tolC ? 1 : 0;
}

int pappac_3d(const double* point, const double* cer, int limite)
{
    return pdistc_3d(point, cer, limite) <= tolC ? 1 : 0;
}

int pappae(const double* ptfca, const double* elt, int itype, int limite)
{
    if (itype == 2 || itype == 5)
        return pappad_3d(ptfca, elt, limite);
    if (itype == 3 || itype == 6)
        return pappac_3d(ptfca, elt, limite);
    return 0;
}
