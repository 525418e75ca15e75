// Moves of element records in the plane and in space: turn, mirror, translate, scale, image.
#include "ba_cal.h"

#include <cmath>
#include <utility>

namespace {

bool texte(int t)
{
    return t >= 26 && t <= 28;
}

bool trois_points(int t)
{
    return t == 9 || t == 19 || t == 29;
}

// Points moved by rotat2d, translation and homothetie.
int nb_points(int t)
{
    if (t == 5)
        return 2;
    if (t == 6 || trois_points(t) || texte(t))
        return 3;
    return t;
}

int nb_points_sym2d(int t)
{
    if (t == 5)
        return 2;
    if (t == 6 || t == 8 || t == 18 || trois_points(t) || texte(t))
        return 3;
    if (t > 29)
        return 2;
    return t;
}

// A text record holds its three points whatever its type's number: homothetie_dir_xyz,
// image, rotat3d and sym3d move those three, never the type's number of points.
int nb_points_dir(int t)
{
    if (t == 5)
        return 2;
    if (t == 6 || t == 9 || t == 19 || texte(t))
        return 3;
    return t;
}

int nb_points_espace(int t)
{
    if (t == 5)
        return 2;
    if (t == 6 || texte(t))
        return 3;
    return t;
}

void echange_point(double* a, double* b)
{
    for (int c = 0; c < 3; c++)
        std::swap(a[c], b[c]);
}

// Points p moved by -o, taken through m, moved by +t (a null pointer is no move).
void image_points(const double* m, const double* o, const double* t, int n, double* pts)
{
    for (int k = 0; k < n; k++) {
        double* p = pts + 3 * k;
        double q[3];
        for (int c = 0; c < 3; c++)
            q[c] = p[c] - (o ? o[c] : 0.0);
        mat_coo(m, q, q);
        for (int c = 0; c < 3; c++)
            p[c] = q[c] + (t ? t[c] : 0.0);
    }
}

void transpose(const double* m, double* mt)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            mt[3 * i + j] = m[3 * j + i];
}

}  // namespace

int rotat2d(const double* pce, double alpha, int itype, double* rrot)
{
    double c = std::cos(alpha), s = std::sin(alpha);
    int n = nb_points(itype);
    for (int k = 0; k < n; k++) {
        double* p = rrot + 3 * k;
        double dx = p[0] - pce[0], dy = p[1] - pce[1];
        p[0] = pce[0] + c * dx - s * dy;
        p[1] = pce[1] + s * dx + c * dy;
    }
    return 1;
}

int sym2d(const double* dro, int itype, double* rsym)
{
    double d[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l <= tolC)
        return BA_INT_NUL;
    int n = nb_points_sym2d(itype);
    for (int k = 0; k < n; k++) {
        double* p = rsym + 3 * k;
        // Signed distance, positive on the left of the line.
        double dist = (d[0] / l) * (p[1] - dro[1]) - (d[1] / l) * (p[0] - dro[0]);
        p[0] += 2.0 * dist * d[1] / l;
        p[1] -= 2.0 * dist * d[0] / l;
    }
    double *S = rsym, *E = rsym + 3, *C = rsym + 6;
    if (itype == 3) {
        echange_point(S, E);  // the mirrored arc still runs counter-clockwise
    } else if (trois_points(itype)) {
        echange_point(S, C);
        E[0] += C[0] - S[0];
        E[1] += C[1] - S[1];
    } else if (texte(itype)) {
        if ((C[0] - S[0]) * (E[1] - C[1]) - (C[1] - S[1]) * (E[0] - C[0]) < 0.0) {
            std::swap(S[0], C[0]);
            std::swap(S[1], C[1]);
            E[0] += C[0] - S[0];
            E[1] += C[1] - S[1];
        }
    }
    return 0;
}

int translation(const double* vtr, int itype, double* rtr)
{
    int n = nb_points(itype);
    int nc = texte(itype) ? 2 : 3;
    for (int k = 0; k < n; k++)
        for (int c = 0; c < nc; c++)
            rtr[3 * k + c] += vtr[c];
    return 1;
}

int homothetie(const double* pce, double facteur, int itype, double* rho)
{
    int n = nb_points(itype);
    for (int k = 0; k < n; k++) {
        double* p = rho + 3 * k;
        p[0] = pce[0] + facteur * (p[0] - pce[0]);
        p[1] = pce[1] + facteur * (p[1] - pce[1]);
        if (!texte(itype))
            p[2] = pce[2] + facteur * (p[2] - pce[2]);
    }
    if (texte(itype)) {
        rho[2] *= facteur;
        rho[5] *= facteur;
    }
    return 1;
}

int homothetie_dir_xyz(int dir, const double* pce, double facteur, int itype, double* rho)
{
    if (dir < 0 || dir > 2)
        return 1;
    int n = nb_points_dir(itype);
    for (int k = 0; k < n; k++) {
        double* p = rho + 3 * k;
        p[dir] = pce[dir] + facteur * (p[dir] - pce[dir]);
    }
    return 1;
}

int image(const double* mat, const double* vtrans, int itype, double* rim)
{
    image_points(mat, nullptr, vtrans, nb_points_espace(itype), rim);
    return 1;
}

int rotat3d(const double* dro, double ang, int itype, double* rrot, int* ierr)
{
    double u[3];
    if (!vect_norme_3d(dro, dro + 3, u) || dist_2pts_3d(dro, dro + 3) <= tolC) {
        *ierr = -1;
        return 1;
    }
    *ierr = 0;
    int n = nb_points_espace(itype);
    // The frame's second axis is taken from the first point off the axis.
    for (int k = 0; k < n; k++) {
        const double* p = rrot + 3 * k;
        double w[3] = {p[0] - dro[0], p[1] - dro[1], p[2] - dro[2]};
        double t = scal_3d(w, u);
        double H[3] = {dro[0] + t * u[0], dro[1] + t * u[1], dro[2] + t * u[2]};
        if (dist_2pts_3d(p, H) <= tolC)
            continue;
        double v[3], w2[3];
        vect_norme_3d(p, H, v);
        vect_3d(u, v, w2);
        // Columns v, w2, u take world vectors into the frame; the transpose brings them back.
        double m[9] = {v[0], w2[0], u[0], v[1], w2[1], u[1], v[2], w2[2], u[2]};
        double mt[9];
        transpose(m, mt);
        image_points(m, H, nullptr, n, rrot);
        for (int j = 0; j < n; j++) {
            double* q = rrot + 3 * j;
            double x = q[0], y = q[1];
            q[0] = std::cos(ang) * x - std::sin(ang) * y;
            q[1] = std::sin(ang) * x + std::cos(ang) * y;
        }
        image_points(mt, nullptr, H, n, rrot);
        return 1;
    }
    return 1;  // every point lies on the axis
}

int sym3d(const double* matd, const double* vtrans, int itype, double* rsym)
{
    int n = nb_points_espace(itype);
    double mt[9];
    transpose(matd, mt);
    image_points(matd, vtrans, nullptr, n, rsym);
    for (int k = 0; k < n; k++)
        rsym[3 * k + 2] = -rsym[3 * k + 2];
    image_points(mt, nullptr, vtrans, n, rsym);
    return 1;
}
