// Extents of elements in space and in their plane, and whether an element meets a box or a frame.
#include "bd_geo.h"
#include "ge_boi.h"

#include "ba_cal.h"
#include "bd_pla.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool ponctuel(int t) { return t == 1 || t == 30 || (t >= 203 && t <= 207); }
bool droit(int t) { return t == 2 || t == 5 || t == 38 || t == 1011 || t == 1012; }
bool circulaire(int t) { return t == 3 || t == 6 || t == 8 || t == 18 || t == 1013; }
bool trois_points(int t) { return t == 63 || t == 66; }
bool parallelogramme(int t) { return t == 9 || t == 19 || t == 29; }
bool annotation(int t) { return t >= 26 && t <= 28; }
bool cote(int t) { return t >= 20 && t <= 24; }
bool bloc(int t) { return (t >= 200 && t <= 202) || t == 210; }
bool boite(int t)
{
    return t == 4 || t == 40 || t == 41 || t == 50 || t == 70 || t == 80 || t == 3001 || type_courbe(t) ||
           type_carreau(t) || type_solide(t) || (t >= 600 && t <= 999);
}

struct Boite {
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    void prend(const double* p)
    {
        max_min_3d(p[0], p[1], p[2], &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    }
};

void prend_plan(const double* p, double* xmin, double* ymin, double* xmax, double* ymax)
{
    *xmin = std::min(*xmin, p[0]);
    *ymin = std::min(*ymin, p[1]);
    *xmax = std::max(*xmax, p[0]);
    *ymax = std::max(*ymax, p[1]);
}

void quatrieme(const double* e, double* p4)
{
    for (int i = 0; i < 3; i++)
        p4[i] = e[i] + e[3 + i] - e[6 + i];
}

// The four points centre +- r in x and y (the first two at the start's z, the others at the
// end's); on an arc a point off the arc gives way to the end point extreme in its direction.
void points_cercle(bool arc, const double* e, double q[4][3])
{
    const double* S = e;
    const double* E = e + 3;
    const double* C = e + 6;
    const double r = std::hypot(S[0] - C[0], S[1] - C[1]);
    const double p[4][3] = {{C[0] - r, C[1], S[2]}, {C[0], C[1] - r, E[2]}, {C[0] + r, C[1], S[2]},
                            {C[0], C[1] + r, E[2]}};
    for (int k = 0; k < 4; k++) {
        memcpy(q[k], p[k], sizeof q[k]);
        if (!arc || pappac(p[k], e, 1))
            continue;
        const double* x;
        switch (k) {
        case 0: x = E[0] < S[0] ? E : S; break;
        case 1: x = E[1] < S[1] ? E : S; break;
        case 2: x = S[0] > E[0] ? S : E; break;
        default: x = S[1] > E[1] ? S : E; break;
        }
        memcpy(q[k], x, sizeof q[k]);
    }
}

// A box (minimum then maximum corner) widened through the frame by its eight corners.
void prend_boite_projetee(const double* b6, Boite& b)
{
    double coins[24], ext[6];
    determine_boite_8points_englobante(b6, coins);
    proj_3d(8, coins);
    determine_extrema_boite8points(coins, ext);
    b.prend(ext);
    b.prend(ext + 3);
}

void prend_projete(const double* p, Boite& b)
{
    double q[3] = {p[0], p[1], p[2]};
    proj_3d(1, q);
    b.prend(q);
}

void rend(const Boite& b, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    *xmin = std::min(*xmin, b.b[0]);
    *ymin = std::min(*ymin, b.b[1]);
    *zmin = std::min(*zmin, b.b[2]);
    *xmax = std::max(*xmax, b.b[3]);
    *ymax = std::max(*ymax, b.b[4]);
    *zmax = std::max(*zmax, b.b[5]);
}

bool chevauche_cadre(const double* cadre, double xmin, double ymin, double xmax, double ymax)
{
    return xmax >= cadre[0] - tolmC && xmin <= cadre[2] + tolmC && ymax >= cadre[1] - tolmC &&
           ymin <= cadre[3] + tolmC;
}

int segment_boite(double* pmin, double* pmax, int balt, const double* a, const double* b)
{
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return dintboite(pmin, pmax, balt, s);
}

int segment_cadre(const double* cadre, const double* a, const double* b)
{
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return dintcadre(cadre, 2, s);
}

// The sides P1-P3, P3-P2, P2-P4 and P4-P1 of a parallelogram.
void cotes_parallelogramme(const double* e, const double* c[4][2], double* p4)
{
    quatrieme(e, p4);
    const double* P1 = e;
    const double* P2 = e + 3;
    const double* P3 = e + 6;
    c[0][0] = P1, c[0][1] = P3;
    c[1][0] = P3, c[1][1] = P2;
    c[2][0] = P2, c[2][1] = p4;
    c[3][0] = p4, c[3][1] = P1;
}

// Edges of a block's material: sides and diagonals of both faces, then those across.
constexpr int aretes_bloc[24][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 5},
                                    {6, 7}, {4, 7}, {4, 6}, {5, 7}, {0, 5}, {0, 7}, {0, 4}, {1, 4},
                                    {1, 5}, {2, 5}, {2, 7}, {3, 7}, {3, 6}, {2, 6}, {1, 6}, {3, 4}};

}  // namespace

int max_min_3d(double x, double y, double z, double* xmin, double* ymin, double* zmin, double* xmax,
               double* ymax, double* zmax)
{
    *xmin = std::min(*xmin, x);
    *ymin = std::min(*ymin, y);
    *zmin = std::min(*zmin, z);
    *xmax = std::max(*xmax, x);
    *ymax = std::max(*ymax, y);
    *zmax = std::max(*zmax, z);
    return 1;
}

int cal_max_min_3d(int t, double* e, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                   double* zmax)
{
    Boite b;
    if (ponctuel(t)) {
        prend_projete(e, b);
    } else if (droit(t) || parallelogramme(t)) {
        prend_projete(e, b);
        prend_projete(e + 3, b);
    } else if (cote(t)) {
        const double c1[3] = {e[3], e[1], e[2]}, c2[3] = {e[0], e[4], e[5]};
        prend_projete(e, b);
        prend_projete(e + 3, b);
        prend_projete(c1, b);
        prend_projete(c2, b);
    } else if (annotation(t)) {
        double p4[3];
        quatrieme(e, p4);
        for (int k = 0; k < 3; k++)
            prend_projete(e + 3 * k, b);
        prend_projete(p4, b);
    } else if (trois_points(t)) {
        for (int k = 0; k < 3; k++)
            prend_projete(e + 3 * k, b);
    } else if (circulaire(t)) {
        double q[4][3];
        points_cercle(t == 3, e, q);
        Boite propre;
        for (auto& p : q)
            propre.prend(p);
        prend_boite_projetee(propre.b, b);
    } else if (boite(t) || bloc(t)) {
        prend_boite_projetee(e, b);
    } else {
        return 1;
    }
    rend(b, xmin, ymin, zmin, xmax, ymax, zmax);
    return 1;
}

int cal_max_min(int t, double* e, double* xmin, double* ymin, double* xmax, double* ymax)
{
    if (t == 1011 || t == 1012)
        t = 2;
    else if (t == 1013)
        t = 3;
    if (ponctuel(t)) {
        prend_plan(e, xmin, ymin, xmax, ymax);
    } else if (droit(t) || cote(t)) {
        prend_plan(e, xmin, ymin, xmax, ymax);
        prend_plan(e + 3, xmin, ymin, xmax, ymax);
    } else if (t == 3 || t == 6 || t == 8 || t == 18) {
        double q[4][3];
        points_cercle(t == 3, e, q);
        for (auto& p : q)
            prend_plan(p, xmin, ymin, xmax, ymax);
    } else if (parallelogramme(t) || annotation(t)) {
        double p4[3];
        quatrieme(e, p4);
        for (int k = 0; k < 3; k++)
            prend_plan(e + 3 * k, xmin, ymin, xmax, ymax);
        prend_plan(p4, xmin, ymin, xmax, ymax);
    } else if (trois_points(t)) {
        for (int k = 0; k < 3; k++)
            prend_plan(e + 3 * k, xmin, ymin, xmax, ymax);
    } else if (boite(t) || (t >= 200 && t <= 202)) {
        prend_plan(e, xmin, ymin, xmax, ymax);
        prend_plan(e + 3, xmin, ymin, xmax, ymax);
    }
    return 1;
}

int pintboite(double* pmin, double* pmax, int balt, double* elt)
{
    double p[3] = {elt[0], elt[1], elt[2]};
    proj_3d(1, p);
    for (int i = 0; i < (balt ? 3 : 2); i++)
        if (p[i] < pmin[i] - tolmC || p[i] > pmax[i] + tolmC)
            return 0;
    return 1;
}

int dintboite(double* pmin, double* pmax, int balt, double* elt)
{
    double s[6];
    memcpy(s, elt, sizeof s);
    proj_3d(2, s);
    const double dx = s[3] - s[0], dy = s[4] - s[1], dz = s[5] - s[2];
    if (std::hypot(dx, dy) < tolC) {
        for (int i = 0; i < (balt ? 3 : 2); i++)
            if (s[i] < pmin[i] + tolmC || s[i] > pmax[i] - tolmC)
                return 0;
        return 1;
    }
    const double cadre[4] = {pmin[0], pmin[1], pmax[0], pmax[1]};
    double c[6];
    memcpy(c, s, sizeof c);
    if (!dintcadre(cadre, 2, c))
        return 0;
    if (!balt)
        return 1;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < tolmC)
        return 0;
    if (elt[2] > pmax[2] + tolmC && elt[5] > pmax[2] + tolmC)
        return 0;
    if (elt[2] < pmin[2] - tolmC && elt[5] < pmin[2] - tolmC)
        return 0;
    return 1;
}

int boiteintboite(double* pmin, double* pmax, int balt, double* elt)
{
    double coin[8][3];
    for (int k = 0; k < 8; k++) {
        coin[k][0] = elt[(k & 4) ? 3 : 0];
        coin[k][1] = elt[(k & 2) ? 4 : 1];
        coin[k][2] = elt[(k & 1) ? 5 : 2];
    }
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {0, 4, 5, 1}, {3, 7, 5, 1},
                                        {4, 5, 7, 6}, {2, 6, 7, 3}, {0, 4, 6, 2}};
    int marque = 0;
    for (int f = 0; f < 6; f++) {
        const double* a = coin[faces[f][0]];
        const double* b = coin[faces[f][1]];
        const double* c = coin[faces[f][2]];
        const double u[2] = {b[0] - a[0], b[1] - a[1]}, v[2] = {c[0] - b[0], c[1] - b[1]};
        if (std::fabs(u[0] * v[1] - u[1] * v[0]) < tolC) {
            if (segment_boite(pmin, pmax, balt, a, c))
                return 1;
            continue;
        }
        for (int k = 0; k < 4; k++)
            if (segment_boite(pmin, pmax, balt, coin[faces[f][k]], coin[faces[f][(k + 1) % 4]]))
                return 1;
        double q[12];
        for (int k = 0; k < 4; k++)
            memcpy(q + 3 * k, coin[faces[f][k]], 3 * sizeof(double));
        proj_3d(4, q);
        Boite fb;
        for (int k = 0; k < 4; k++)
            fb.prend(q + 3 * k);
        const double* m = fb.b;
        const bool face_dedans = m[0] >= pmin[0] - tolmC && m[3] <= pmax[0] + tolmC && m[1] >= pmin[1] - tolmC &&
                                 m[4] <= pmax[1] + tolmC;
        const bool cadre_dedans = pmin[0] >= m[0] - tolmC && pmax[0] <= m[3] + tolmC &&
                                  pmin[1] >= m[1] - tolmC && pmax[1] <= m[4] + tolmC;
        if (face_dedans) {
            if (!balt || (m[2] >= pmin[2] - tolmC && m[5] <= pmax[2] + tolmC))
                return 1;
        }
        if (cadre_dedans) {
            if (!balt || (m[5] >= pmin[2] + tolmC && pmax[2] >= m[2] - tolmC))
                return 1;
        }
        if (balt && (face_dedans || cadre_dedans)) {
            if (f == 2)
                marque = m[2] + tolmC < pmax[2] ? 1 : 2;
            else if (f == 5 && marque == 2 && m[2] - tolmC < pmin[2])
                return 1;
        }
    }
    return 0;
}

int elt_int_boite(double* pmin, double* pmax, int balt, int t, double* e)
{
    if (ponctuel(t))
        return pintboite(pmin, pmax, balt, e);
    if (droit(t))
        return dintboite(pmin, pmax, balt, e);
    if (circulaire(t) || cote(t) || annotation(t) || trois_points(t)) {
        double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
        cal_max_min_3d(t, e, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
        invproj_3d(2, b);
        return boiteintboite(pmin, pmax, balt, b);
    }
    if (boite(t))
        return boiteintboite(pmin, pmax, balt, e);
    if (parallelogramme(t)) {
        const double* c[4][2];
        double p4[3];
        cotes_parallelogramme(e, c, p4);
        for (auto& s : c)
            if (segment_boite(pmin, pmax, balt, s[0], s[1]))
                return 1;
        return 0;
    }
    if (bloc(t)) {
        if (!boiteintboite(pmin, pmax, balt, e + 24))
            return 0;
        for (const auto& a : aretes_bloc)
            if (segment_boite(pmin, pmax, balt, e + 3 * a[0], e + 3 * a[1]))
                return 1;
        return 0;
    }
    return 0;
}

int elt_int_cadre(double* cadre, int t, double* e)
{
    if (ponctuel(t))
        return e[0] > cadre[0] - tolmC && e[0] < cadre[2] + tolmC && e[1] > cadre[1] - tolmC &&
                       e[1] < cadre[3] + tolmC
                   ? 1
                   : 0;
    if (droit(t)) {
        double s[6];
        memcpy(s, e, sizeof s);
        return dintcadre(cadre, t, s) ? 1 : 0;
    }
    if (circulaire(t) || cote(t) || annotation(t) || trois_points(t)) {
        double xmin = infiniC, ymin = infiniC, xmax = -infiniC, ymax = -infiniC;
        cal_max_min(t, e, &xmin, &ymin, &xmax, &ymax);
        return chevauche_cadre(cadre, xmin, ymin, xmax, ymax) ? 1 : 0;
    }
    if (boite(t))
        return chevauche_cadre(cadre, e[0], e[1], e[3], e[4]) ? 1 : 0;
    if (parallelogramme(t)) {
        const double* c[4][2];
        double p4[3];
        cotes_parallelogramme(e, c, p4);
        for (auto& s : c)
            if (segment_cadre(cadre, s[0], s[1]))
                return 1;
        return 0;
    }
    if (bloc(t)) {
        const double* b = e + 24;
        if (!chevauche_cadre(cadre, b[0], b[1], b[3], b[4]))
            return 0;
        for (int k = 0; k < 12; k++)
            if (segment_cadre(cadre, e + 3 * aretes_bloc[k][0], e + 3 * aretes_bloc[k][1]))
                return 1;
        return 0;
    }
    return 0;
}

int elt_int_cadrev(double* cadre, int t, double* e, double* telt)
{
    if (t == 1 || t == 30) {
        telt[0] = e[0];
        telt[1] = e[1];
        return elt_int_cadre(cadre, 1, e);
    }
    if (droit(t)) {
        double s[6];
        memcpy(s, e, sizeof s);
        if (!dintcadre(cadre, t, s))
            return 0;
        telt[0] = s[0];
        telt[1] = s[1];
        telt[3] = s[3];
        telt[4] = s[4];
        return 1;
    }
    if (t == 3 || t == 6 || t == 8 || t == 1013) {
        TR9 morceaux[5];
        double c[9];
        memcpy(c, e, sizeof c);
        // A full circle is clipped from its start round to the same point.
        if (t == 6 || t == 8)
            memcpy(c + 3, c, 3 * sizeof(double));
        const int n = cintcadrev(cadre, t == 1013 ? 3 : (t == 8 ? 6 : t), c, morceaux);
        if (n != 0) {
            const double* m = n < 0 ? c : morceaux[0];
            for (int k = 0; k < 3; k++) {
                telt[3 * k] = m[3 * k];
                telt[3 * k + 1] = m[3 * k + 1];
            }
        }
        return n;
    }
    return 0;
}
