// 3x3 matrices, rotations of Euler angles and the search of the angles for a plane's normal.
#include "ba_cal.h"
#include "ba_calint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

void pose_mat(double* m, double a, double b, double c, double d, double e, double f, double g,
              double h, double i)
{
    m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f, m[6] = g, m[7] = h, m[8] = i;
}

void transpose_sur_place(double* m)
{
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

double det3(const double* r0, const double* r1, const double* r2)
{
    return r0[0] * (r1[1] * r2[2] - r1[2] * r2[1]) - r0[1] * (r1[0] * r2[2] - r1[2] * r2[0]) +
           r0[2] * (r1[0] * r2[1] - r1[1] * r2[0]);
}

// Brings an angle into [-tolmC, 2 pi - tolmC].
double ramene(double a)
{
    while (a < -tolmC)
        a += 2.0 * piC;
    while (a > 2.0 * piC - tolmC)
        a -= 2.0 * piC;
    return a;
}

}  // namespace

int mat_pro(const double* mat1, const double* mat2, double* mat)
{
    double r[9];
    for (int i = 0; i < 3; i++)
        for (int c = 0; c < 3; c++) {
            double s = 0.0;
            for (int j = 0; j < 3; j++)
                s += mat2[3 * i + j] * mat1[3 * j + c];
            r[3 * i + c] = s;
        }
    std::copy(r, r + 9, mat);
    return 1;
}

int mat_coo(const double* mat, const double* pt, double* ps)
{
    double r[3];
    for (int i = 0; i < 3; i++)
        r[i] = pt[0] * mat[i] + pt[1] * mat[3 + i] + pt[2] * mat[6 + i];
    std::copy(r, r + 3, ps);
    return 1;
}

double mat_det(const double* mat)
{
    return det3(mat, mat + 3, mat + 6);
}

int mat_moins1(const double* mat, double* mati, int* ierr)
{
    double d = mat_det(mat);
    if (std::fabs(d) < tolmC) {
        *ierr = BA_MAT_SINGULIERE;
        return 1;
    }
    double r[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[3 * i + j] = mat[3 * j + i] / d;
    std::copy(r, r + 9, mati);
    return 1;
}

int resolution_mat_3pts(const double* a, double* x, const double* b)
{
    double d = mat_det(a);
    if (std::fabs(d) < tolmC)
        return 0;
    double r[3] = {det3(b, a + 3, a + 6) / d, det3(a, b, a + 6) / d, det3(a, a + 3, b) / d};
    std::copy(r, r + 3, x);
    return 1;
}

int mat_dir1(double a1, double a2, double a3, double* mat)
{
    double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    double c3 = std::cos(a3), s3 = std::sin(a3);
    pose_mat(mat, c1 * c3 - s1 * c2 * s3, s1 * c3 + c1 * c2 * s3, s2 * s3,
             -c1 * s3 - s1 * c2 * c3, -s1 * s3 + c1 * c2 * c3, s2 * c3,
             s1 * s2, -c1 * s2, c2);
    return 1;
}

int mat_dir2(double a1, double a2, double a3, double* mat)
{
    double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    double c3 = std::cos(a3), s3 = std::sin(a3);
    pose_mat(mat, c1 * c2, s1 * c2, -s2,
             -s1 * c3 + c1 * s2 * s3, c1 * c3 + s1 * s2 * s3, c2 * s3,
             s1 * s3 + c1 * s2 * c3, -c1 * s3 + s1 * s2 * c3, c2 * c3);
    return 1;
}

int mat_dir3(double a1, double a2, double a3, double* mat)
{
    double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    double c3 = std::cos(a3), s3 = std::sin(a3);
    pose_mat(mat, c1 * c2 * c3 - s1 * s3, s1 * c2 * c3 + c1 * s3, -s2 * c3,
             -c1 * c2 * s3 - s1 * c3, c1 * c3 - s1 * c2 * s3, s2 * s3,
             c1 * s2, s1 * s2, c2);
    return 1;
}

int mat_inv1(double a1, double a2, double a3, double* mat)
{
    mat_dir1(a1, a2, a3, mat);
    transpose_sur_place(mat);
    return 1;
}

int mat_inv2(double a1, double a2, double a3, double* mat)
{
    mat_dir2(a1, a2, a3, mat);
    transpose_sur_place(mat);
    return 1;
}

int mat_inv3(double a1, double a2, double a3, double* mat)
{
    mat_dir3(a1, a2, a3, mat);
    transpose_sur_place(mat);
    return 1;
}

namespace {

// The scalar product of (a, b, c) with the rotated z axis, over sin(ang2).
double psiteta_euler(double ang1, double ang2, double a, double b, double c, int typaxe)
{
    double t = std::tan(ang2);
    if (t == 0.0)
        return infiniC;  // sin(ang2) = 0: the quotient has no value, the check fails
    if (typaxe == 1)
        return std::sin(ang1) * a - b * std::cos(ang1) + c / t;
    return std::cos(ang1) * a + b * std::sin(ang1) + c / t;
}

// Candidates for psi: acos(-k), acos(-k) + pi, acos(k), acos(k) + pi in [-tolmC, 2 pi -
// tolmC], sorted, without repeats closer than tolmC. Returns their count.
int candidats_psi(double k, double* psi)
{
    double c[4] = {std::acos(-k), std::acos(-k) + piC, std::acos(k), std::acos(k) + piC};
    for (double& a : c)
        a = ramene(a);
    std::sort(c, c + 4);
    int n = 0;
    for (double a : c) {
        bool repete = false;
        for (int j = 0; j < n; j++)
            if (std::fabs(a - psi[j]) < tolmC)
                repete = true;
        if (!repete)
            psi[n++] = a;
    }
    return n;
}

// teta of the rotated z axis normal to the in-plane vectors whose components along the
// turned x axis are a and b and whose heights are c1 and c2: tan teta = -c / a.
double teta_depuis(double a, double c1, double b, double c2)
{
    if (std::fabs(c1) > tolC && std::fabs(a) > tolC)
        return std::atan(-c1 / a);
    if (std::fabs(c1) <= tolC && std::fabs(b) > tolC)
        return std::atan(-c2 / b);
    // The vector that would have been read fixes teta poorly: take the one of the two whose
    // equation is best conditioned, rather than a quarter turn whatever the plane. A first
    // edge that climbs just over tolC along the plane's level line lands here; the quarter
    // turn holds that edge but not the other one, at either right psi, and the plane would
    // have no solution.
    bool premier = std::hypot(a, c1) >= std::hypot(b, c2);
    double u = premier ? a : b, c = premier ? c1 : c2;
    if (std::hypot(u, c) <= tolmC)
        return piC / 2.0;
    double t = std::atan2(-c, u);
    if (t > piC / 2.0)
        t -= piC;
    else if (t <= -piC / 2.0)
        t += piC;
    return t;
}

}  // namespace

int determinepsiteta_euler(const double* elt, double* psi1, double* teta1, double* psi2,
                           double* teta2, int typaxe, int modif)
{
    const double *P0 = elt, *P1 = elt + 3, *P2 = elt + 6;
    *psi1 = *teta1 = *psi2 = *teta2 = 4.0 * piC;
    double e1[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    double e2[3] = {P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    double n[3];
    vect_3d(e1, e2, n);
    if (std::fabs(P0[2] - P1[2]) < tolC && std::fabs(P0[2] - P2[2]) < tolC) {
        *psi1 = *psi2 = 0.0;
        *teta1 = *teta2 = n[2] * modif > tolC ? 0.0 : piC;
        return 0;
    }
    double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (nn < tolC * tolC)
        return BA_EULER_ALIGNES;
    for (double& c : n)
        c /= std::sqrt(nn);

    double a1 = P0[0] - P1[0], b1 = P0[1] - P1[1], c1 = P0[2] - P1[2];
    double a2 = P0[0] - P2[0], b2 = P0[1] - P2[1], c2 = P0[2] - P2[2];
    double A = (a1 * c2 - a2 * c1) * (a1 * c2 - a2 * c1);
    double B = (b1 * c2 - b2 * c1) * (b1 * c2 - b2 * c1);
    if (A < tolC * tolC && B < tolC * tolC)
        return BA_EULER_NORMALE;
    double k = std::sqrt((typaxe == 1 ? A : B) / (A + B));

    double psi[4];
    int np = candidats_psi(k, psi);
    int trouve = 0;
    for (int i = 0; i < np && trouve < 2; i++) {
        double sp = std::sin(psi[i]), cp = std::cos(psi[i]);
        double a = typaxe == 1 ? sp * a1 - b1 * cp : cp * a1 + b1 * sp;
        double b = typaxe == 1 ? sp * a2 - b2 * cp : cp * a2 + b2 * sp;
        double teta0 = teta_depuis(a, c1, b, c2);
        for (int j = 0; j < 2 && trouve < 2; j++) {
            double teta = teta0 + j * piC;
            if (std::fabs(psiteta_euler(psi[i], teta, a1, b1, c1, typaxe)) >= tolC ||
                std::fabs(psiteta_euler(psi[i], teta, a2, b2, c2, typaxe)) >= tolC)
                continue;
            double m[9], nl[3];
            if (typaxe == 1)
                mat_inv1(psi[i], teta, 0.0, m);
            else
                mat_inv3(psi[i], teta, 0.0, m);
            mat_coo(m, n, nl);
            if (nl[2] * modif - 1.0 + tolC <= 0.0)
                continue;
            if (trouve == 0) {
                *psi1 = psi[i];
                *teta1 = teta;
            } else {
                *psi2 = psi[i];
                *teta2 = teta;
            }
            trouve++;
        }
    }
    return trouve > 0 ? 0 : BA_EULER_PAS_DE_PAIRE;
}

namespace {

double dans_tour(double a)
{
    if (a < -tolC)
        return a + 2.0 * piC;
    if (a > 2.0 * piC + tolC)
        return a - 2.0 * piC;
    return a;
}

bool manque(double psi, double teta)
{
    return std::fabs(psi) > 2.0 * piC + tolC || std::fabs(teta) > 2.0 * piC + tolC;
}

// Machine axes 0 then 1 (cas 1) or 1 then 0 (cas 2): a rotation about the second axis
// composed with one about the first.
void matrice_cas12(int cas, double psi, double teta, double* m)
{
    double ma[9], mb[9];
    if (cas == 1) {
        mat_dir3(0.0, teta, 0.0, ma);
        mat_dir1(0.0, psi, 0.0, mb);
    } else {
        mat_dir1(0.0, teta, 0.0, ma);
        mat_dir3(0.0, psi, 0.0, mb);
    }
    mat_pro(mb, ma, m);  // ma times mb
}

}  // namespace

int generalisepsiteta_euler(int cas, const double* matrot, int* nb, double* psi1, double* teta1,
                            double* mat1, double* psi2, double* teta2, double* mat2)
{
    double m[9];
    std::copy(matrot, matrot + 9, m);
    int typaxe = (cas == 3 || cas == 5 || cas == 1) ? 1 : 3;
    if (cas != 3 && cas != 4 && cas != 5 && cas != 6) {
        for (int r = 0; r < 3; r++) {
            double x = m[3 * r], y = m[3 * r + 1], z = m[3 * r + 2];
            if (cas == 1) {  // (x, y, z) -> (y, z, x)
                m[3 * r] = y, m[3 * r + 1] = z, m[3 * r + 2] = x;
            } else {  // (x, y, z) -> (z, x, y)
                m[3 * r] = z, m[3 * r + 1] = x, m[3 * r + 2] = y;
            }
        }
    }
    double elt[9] = {0.0, 0.0, 0.0, m[0], m[1], m[2], m[3], m[4], m[5]};
    int k = determinepsiteta_euler(elt, psi1, teta1, psi2, teta2, typaxe, 1);
    if (k != 0)
        return k;

    *nb = 2;
    if (manque(*psi2, *teta2)) {
        *nb = 1;
        if (manque(*psi1, *teta1))
            *nb = 0;
    }
    for (double* a : {psi1, teta1, psi2, teta2})
        *a = dans_tour(*a);
    if (*nb > 0 && std::fabs(*psi1 - *psi2) < tolC && std::fabs(*teta1 - *teta2) < tolC)
        (*nb)--;

    if (cas == 1 || cas == 2) {
        for (double* t : {teta1, teta2}) {
            if (cas == 1) {
                *t += piC / 2.0;
                if (*t > 2.0 * piC - tolC)
                    *t -= 2.0 * piC;
            } else {
                *t -= piC / 2.0;
                if (*t < -tolC)
                    *t += 2.0 * piC;
            }
        }
        matrice_cas12(cas, *psi1, *teta1, mat1);
        matrice_cas12(cas, *psi2, *teta2, mat2);
    } else if (cas == 3 || cas == 5) {
        mat_dir1(*psi1, *teta1, 0.0, mat1);
        mat_dir1(*psi2, *teta2, 0.0, mat2);
    } else if (cas == 4 || cas == 6) {
        mat_dir3(*psi1, *teta1, 0.0, mat1);
        mat_dir3(*psi2, *teta2, 0.0, mat2);
    }
    return 0;
}
