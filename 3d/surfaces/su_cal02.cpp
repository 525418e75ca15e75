// Coons patches: point and partial derivatives blended from the four boundary curves.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "zvco.h"

// Evaluates a patch given by its four boundary curves. The constructor cuts the packed pole and
// knot buffers of a CARREAU into one slice per curve, without copying, and coons blends the curves
// with cubic weights. Each evaluation function hands coons a FORMULE that says, curve by curve,
// whether a point or a derivative is wanted. The curves run head to tail around the patch, so the
// third and fourth are read backwards, at 1 - u and 1 - v.
SU_BORDS::SU_BORDS(const CARREAU& c)
{
    double* p = c.adrpts;
    double* k = c.adrnou;
    for (int i = 0; i < 4; i++) {
        poles[i] = p;
        noeuds[i] = k;
        nbp[i] = c.nbpi[i];
        deg[i] = c.degi[i];
        nbn[i] = c.nbni[i];
        cas[i] = c.casi[i];
        // The next curve starts nbpi * (rat + 3) doubles further on: with rat = 1, 4 poles move p
        // by 16. A null buffer stays null for all four curves.
        if (p)
            p += (size_t)c.nbpi[i] * (c.rat + 3);
        if (k)
            k += c.nbni[i];
    }
}

// Falls from 1 at x = 0 to 0 at x = 1 with zero slope at both ends, and adds up to 1 with fonct1:
// at 0.25 the pair gives 0.84375 and 0.15625. The _d1 and _d2 functions are exact derivatives of
// these two, so they must change together.
double fonct0(double x) { return 2 * x * x * x - 3 * x * x + 1; }
double fonct1(double x) { return 3 * x * x - 2 * x * x * x; }
double fonct0_d1(double x) { return 6 * x * x - 6 * x; }
double fonct1_d1(double x) { return 6 * x - 6 * x * x; }
double fonct0_d2(double x) { return 12 * x - 6; }
double fonct1_d2(double x) { return 6 - 12 * x; }

namespace {

using courbe_fn = int (*)(double*, int, int, double*, int, int, double, double*);

struct BORD {
    double* p;
    int nbp, deg;
    double* nd;
    int nbn, cas;
};

// The corner that starts a curve: its first pole, divided by its weight for rational kinds.
void coin(const BORD& b, double* pt)
{
    const bool rat = b.cas == 2 || b.cas == 4;
    const double w = rat && b.p[3] != 0.0 ? b.p[3] : 1.0;
    for (int i = 0; i < 3; i++)
        pt[i] = b.p[i] / w;
}

// One blend of the Coons formula: which curve routine each boundary takes, the sign of its term,
// and the blending functions of u and of v.
struct FORMULE {
    courbe_fn f[4];
    double signe[4];
    double (*bu0)(double), (*bu1)(double), (*bv0)(double), (*bv1)(double);
};

int derivee_d1(double* p, int n, int d, double* k, int nk, int c, double t, double* r)
{
    return su_derivee_courbe(1, p, n, d, k, nk, c, t, r);
}

int derivee_d2(double* p, int n, int d, double* k, int nk, int c, double t, double* r)
{
    return su_derivee_courbe(2, p, n, d, k, nk, c, t, r);
}

int point_c(double* p, int n, int d, double* k, int nk, int c, double t, double* r)
{
    return pt_courbe(p, n, d, k, nk, c, t, r);
}

// out = F0v C0 + F1u C1 + F1v C2 + F0u C3 - corners; the first failing curve ends it with its
// code, out zero.
int coons(const BORD b[4], const FORMULE& f, double u, double v, double* out)
{
    const double prm[4] = {u, v, 1 - u, 1 - v};
    double cv[4][3];
    for (int i = 0; i < 3; i++)
        out[i] = 0.0;
    for (int k = 0; k < 4; k++) {
        const int r = f.f[k](b[k].p, b[k].nbp, b[k].deg, b[k].nd, b[k].nbn, b[k].cas, prm[k], cv[k]);
        if (r != 0)
            return r;
    }
    double P[4][3];
    for (int k = 0; k < 4; k++)
        coin(b[k], P[k]);
    const double F0u = f.bu0(u), F1u = f.bu1(u), F0v = f.bv0(v), F1v = f.bv1(v);
    const double w[4] = {F0v, F1u, F1v, F0u};
    for (int i = 0; i < 3; i++) {
        double s = 0.0;
        for (int k = 0; k < 4; k++)
            s += w[k] * f.signe[k] * cv[k][i];
        // Each corner lies on two curves and is counted twice in the sum. At u = v = 0.5 the four
        // curves weigh 0.5 each, 2 in all, and the corners 0.25 each, 1 in all, which leaves a
        // total weight of 1.
        s -= F0u * F0v * P[0][i] + F1u * F0v * P[1][i] + F1u * F1v * P[2][i] + F0u * F1v * P[3][i];
        out[i] = s;
    }
    return 0;
}

#define ARGS                                                                                       \
    double *p0, int nbp0, int deg0, double *nd0, int nbn0, int cas0, double *p1, int nbp1, int deg1, \
        double *nd1, int nbn1, int cas1, double *p2, int nbp2, int deg2, double *nd2, int nbn2,      \
        int cas2, double *p3, int nbp3, int deg3, double *nd3, int nbn3, int cas3, double u,         \
        double v, double *out
// Relies on the parameter names of ARGS and on the field order of BORD, so the three change
// together.
#define BORDS                                                                                      \
    const BORD b[4] = {{p0, nbp0, deg0, nd0, nbn0, cas0},                                          \
                       {p1, nbp1, deg1, nd1, nbn1, cas1},                                          \
                       {p2, nbp2, deg2, nd2, nbn2, cas2},                                          \
                       {p3, nbp3, deg3, nd3, nbn3, cas3}}

}  // namespace

// A failed boundary curve gives 0, not the curve's code 1 that reads as success.
int pt_carreau_coons(ARGS)
{
    BORDS;
    const FORMULE f = {{point_c, point_c, point_c, point_c}, {1, 1, 1, 1}, fonct0, fonct1, fonct0, fonct1};
    return coons(b, f, u, v, out) == 0 ? 1 : 0;
}

int d1_u_carreau_coons(ARGS)
{
    BORDS;
    // The curve at v = 1 is read at 1 - u, so the chain rule makes its first derivative negative.
    // Only the u blends are differentiated.
    const FORMULE f = {{derivee_d1, point_c, derivee_d1, point_c}, {1, 1, -1, 1},
                       fonct0_d1, fonct1_d1, fonct0, fonct1};
    return coons(b, f, u, v, out);
}

int d1_v_carreau_coons(ARGS)
{
    BORDS;
    const FORMULE f = {{point_c, derivee_d1, point_c, derivee_d1}, {1, 1, 1, -1},
                       fonct0, fonct1, fonct0_d1, fonct1_d1};
    return coons(b, f, u, v, out);
}

int d2_u_u_carreau_coons(ARGS)
{
    BORDS;
    // Differentiating 1 - u twice multiplies by -1 twice, so the sign is plus again.
    const FORMULE f = {{derivee_d2, point_c, derivee_d2, point_c}, {1, 1, 1, 1},
                       fonct0_d2, fonct1_d2, fonct0, fonct1};
    return coons(b, f, u, v, out);
}

int d2_v_v_carreau_coons(ARGS)
{
    BORDS;
    const FORMULE f = {{point_c, derivee_d2, point_c, derivee_d2}, {1, 1, 1, 1},
                       fonct0, fonct1, fonct0_d2, fonct1_d2};
    return coons(b, f, u, v, out);
}

int d2_u_v_carreau_coons(ARGS)
{
    BORDS;
    // Each curve is differentiated along itself and its weight across it, so curves 2 and 3 both
    // carry the minus of their reversed parameter.
    const FORMULE f = {{derivee_d1, derivee_d1, derivee_d1, derivee_d1}, {1, 1, -1, -1},
                       fonct0_d1, fonct1_d1, fonct0_d1, fonct1_d1};
    return coons(b, f, u, v, out);
}
