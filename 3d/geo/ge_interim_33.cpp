// Interim bodies of the geometric calculation and element drawing services that the element
// display calls: the helix box, the region test and the decompositions of segments and circles
// (the other families give nothing).
#include "ge_interim_33.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "zvgfx.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

int cal_max_min_elt_helice(int type, double* pts, double, double, double* xmin, double* ymin, double* zmin,
                           double* xmax, double* ymax, double* zmax)
{
    return cal_max_min_3d(type, pts, xmin, ymin, zmin, xmax, ymax, zmax);
}

int recherche_cote(int, int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc(int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc_grp(int, int, int, double*, double, int*, int, int) { return 0; }

namespace {

double pente(double X, double Y, bool xs, bool ys)
{
    if (std::fabs(X) > tolC)
        return Y / X;
    return xs == ys ? DBL_MAX : -DBL_MAX;
}

}  // namespace

// Parities of the crossings of the four half-axes from pt; inside when all four are odd.
int PtInOnRgn(double* pt, double* las, int n, double* r)
{
    if (n < 2 || pt[0] < r[0] || pt[0] > r[3] || pt[1] < r[1] || pt[1] > r[4])
        return 0;
    double X0 = las[0] - pt[0], Y0 = las[1] - pt[1];
    if (std::fabs(X0) < tolC && std::fabs(Y0) < tolC)
        return 1;
    const double Xa = las[3 * (n - 2)] - pt[0], Ya = las[3 * (n - 2) + 1] - pt[1];
    bool xs = std::fabs(X0) < tolC ? Xa >= 0 : X0 > 0;
    bool ys = std::fabs(Y0) < tolC ? Ya > 0 : Y0 > 0;
    int vm = 0, vp = 0, hm = 0, hp = 0;
    for (int k = 1; k < n; k++) {
        const double X1 = las[3 * k] - pt[0], Y1 = las[3 * k + 1] - pt[1];
        if (std::fabs(X1) < tolC && std::fabs(Y1) < tolC)
            return 1;
        if (X1 * X0 < 0 && std::fabs(Y1) < tolC && std::fabs(Y0) < tolC)
            return 1;
        if (Y1 * Y0 < 0 && std::fabs(X1) < tolC && std::fabs(X0) < tolC)
            return 1;
        bool xn = X1 > 0, yn = Y1 > 0;
        if (std::fabs(X1) < tolC)
            xn = xs;
        if (std::fabs(Y1) < tolC)
            yn = ys;
        const bool cx = xn != xs, cy = yn != ys;
        if (cx && !cy) {
            (ys ? vp : vm) ^= 1;
        } else if (cy && !cx) {
            (xs ? hp : hm) ^= 1;
        } else if (cx && cy) {
            const double s0 = pente(X0, Y0, xs, ys), s1 = pente(X1, Y1, xn, yn);
            if (s0 == s1)
                return 1;
            bool c;
            int* a1;
            int* a2;
            int* b1;
            int* b2;
            if (xs && ys) {
                c = s1 <= s0; a1 = &vp; a2 = &hm; b1 = &vm; b2 = &hp;
            } else if (!xs && ys) {
                c = s0 <= s1; a1 = &vp; a2 = &hp; b1 = &vm; b2 = &hm;
            } else if (!xs && !ys) {
                c = s0 <= s1; a1 = &vp; a2 = &hm; b1 = &vm; b2 = &hp;
            } else {
                c = s1 <= s0; a1 = &vp; a2 = &hp; b1 = &vm; b2 = &hm;
            }
            if (c) {
                *a1 ^= 1;
                *a2 ^= 1;
            } else {
                *b1 ^= 1;
                *b2 ^= 1;
            }
        }
        X0 = X1;
        Y0 = Y1;
        xs = xn;
        ys = yn;
    }
    return vm + vp + hm + hp == 4 ? 1 : 0;
}

int trace_texte_glb(double*, char*) { return 0; }

namespace {

// One polyline of n points handed over as a record.
int record(int n, const double* pts, int* nbc, int** nbp, double** tpts, GRX_POINT_POLY** pol)
{
    int* c = static_cast<int*>(mallocC(4));
    double* p = static_cast<double*>(mallocC(24u * unsigned(n)));
    GRX_POINT_POLY* q = static_cast<GRX_POINT_POLY*>(mallocC(4u * unsigned(n)));
    if (!c || !p || !q) {
        freeC(c, 4);
        freeC(p, 24u * unsigned(n));
        freeC(q, 4u * unsigned(n));
        return 0;
    }
    c[0] = n;
    memcpy(p, pts, 24u * unsigned(n));
    memset(q, 0, 4u * unsigned(n));
    *nbc = 1;
    *nbp = c;
    *tpts = p;
    *pol = q;
    return 0;
}

bool geometrie(int nch, int ind, double* p)
{
    double* fca = nullptr;
    int32_t nb = 0;
    const int ok = nch < 0 ? l_adrfca(3, &nb, &fca, ind) : l_adrfca_grp(3, &nb, &fca, nch, ind);
    if (!ok || !fca || nb < 1)
        return false;
    for (int k = 0; k < 9; k++)
        p[k] = k < 3 * nb ? fca[k] : 0;
    return true;
}

}  // namespace

int decompose_droite_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9];
    if (!geometrie(nch, ind, p))
        return 0;
    return record(2, p, nbc, nbp, pts, pol);
}

// 64 chords over the sweep, counter-clockwise from the start point about the centre.
int decompose_cercle_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    double p[9];
    if (!geometrie(nch, ind, p))
        return 0;
    const int t = nch < 0 ? l_type(ind) : l_type_grp(nch, ind);
    const double r = std::hypot(p[0] - p[6], p[1] - p[7]);
    if (r <= tolC)
        return 0;
    const double a0 = angle(p[0] - p[6], p[1] - p[7]);
    double sweep = 2 * piC;
    if (t == 3) {
        const double a1 = angle(p[3] - p[6], p[4] - p[7]);
        sweep = a1 > a0 ? a1 - a0 : 2 * piC - (a0 - a1);
    }
    constexpr int N = 64;
    double q[3 * (N + 1)];
    for (int i = 0; i <= N; i++) {
        const double a = a0 + sweep * i / N;
        q[3 * i] = p[6] + r * std::cos(a);
        q[3 * i + 1] = p[7] + r * std::sin(a);
        q[3 * i + 2] = p[2];
    }
    return record(N + 1, q, nbc, nbp, pts, pol);
}

int decompose_polygone_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_rectangle_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_oblong_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_hachure_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_polyedre_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_bloc_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_brut_bdd_dra(int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
