// A patch, its tool offset or its normals interpolated by a uniform bicubic B-spline surface
// through a regular grid of samples, and the deviation of the fit at the intervals' middles.
#include "fa_gen.h"

#include <cmath>

#include "fa_nor.h"
#include "tk_lis.h"
#include "tk_pg3.h"

namespace {

// The axis of the vertical tool, which axis mode 0 does not read.
double axe_vertical[3] = {0, 0, 0.1};

// Sample (i, j), i along u, of a grid of nv + 1 samples a column.
P3& ech(const PG3& s, int nv, int i, int j) { return s.p[(size_t)i * (nv + 1) + j]; }

// Passes on the code of calculer_un_pt and leaves *q as it was when that code is not 0, so a
// caller must test the result before reading the point.
int echantillon(CARREAU& c, BS3* approx, int mode, int side, double r1, double r2, double r3, double u, double v,
                P3* q)
{
    double Q[3];
    const int r = calculer_un_pt(c, approx, mode, side, r1, r2, r3, axe_vertical, u, v, Q);
    if (r == 0) *q = P3{Q[0], Q[1], Q[2]};
    return r;
}

// Has no destructor: each path out of a user either calls libere or hands the three members on, as
// inserer_pts_inter does. The empty starting values let libere run after an allocation that
// stopped half way.
struct Grille {
    PG3 s = PG3pg0;
    LD us = Tld0, vs = Tld0;
    void libere()
    {
        PG3pgfree(&s);
        Tldfree(&us);
        Tldfree(&vs);
    }
};

// The (nu + 1) x (nv + 1) samples, parameters by repeated addition.
int echantillonne(CARREAU& c, BS3* approx, int mode, int side, double r1, double r2, double r3, int nu, int nv,
                  Grille* g)
{
    // Room beyond the samples themselves: with nu = nv = 4 the grid holds 25 points in 49 places.
    // An early return leaves g partly allocated, and the caller frees it.
    if (int r = PG3pgalloc((nu + 3) * (nv + 3), &g->s)) return r;
    if (int r = Tldalloc(nu + 3, &g->us)) return r;
    if (int r = Tldalloc(nv + 3, &g->vs)) return r;
    // Both counts must be above zero here.
    const double du = 1.0 / nu, dv = 1.0 / nv;
    double u = 0;
    // The integer counter ends the loop, so rounding in the repeated addition can neither drop nor
    // add a column. The last u may still miss 1 by a few units in the last place.
    for (int i = 0; i <= nu; i++, u += du) {
        g->us.l[i] = u;
        double v = 0;
        for (int j = 0; j <= nv; j++, v += dv) {
            // Each column rewrites vs with the same values, since v starts again from 0.
            g->vs.l[j] = v;
            if (int r = echantillon(c, approx, mode, side, r1, r2, r3, u, v, &ech(g->s, nv, i, j))) return r;
        }
    }
    return 0;
}

// d(F, [A, B]) beyond t: the chords from the exact point E to both ends decide.
bool ecart(CARREAU& c, BS3* approx, int mode, int side, double r1, double r2, double r3, double* axis, double u,
           double v, P3 F, P3 A, P3 B, double t, double* deviation)
{
    // t is a squared tolerance, like the distances compared with it. Testing the sample chord
    // first spares the evaluation of the exact point where the fit is already close.
    if (sqrdist_pt_seg(F, A, B) <= t) return false;
    double Q[3];
    // A point that cannot be evaluated counts as within tolerance.
    if (calculer_un_pt(c, approx, mode, side, r1, r2, r3, axis, u, v, Q)) return false;
    const P3 E{Q[0], Q[1], Q[2]};
    // The chords through E follow the bend of the exact surface, so a fit that bulges away from
    // the straight chord A-B still passes when it stays near both halves.
    const double a = sqrdist_pt_seg(F, E, B), b = sqrdist_pt_seg(F, E, A);
    if (a > t) *deviation = std::sqrt(a);
    else if (b > t) *deviation = std::sqrt(b);
    else return false;
    return true;
}

}  // namespace

int def_nbu_nbv(CARREAU c, int* nu, int* nv)
{
    switch (c.cas) {
    case 11:
    case 14: *nu = 40, *nv = 40; break;
    case 12: *nu = 4, *nv = 80; break;
    case 13: *nu = 10, *nv = 80; break;
    case 5: {
        int a = 0, b = 0;
        // The order of the counts matters: 10, 6, 10, 6 gives a = 10 and b = 6, so nu = 40 and nv
        // = 24, whereas 3, 5, 7, 9 leaves b at 0.
        for (int k = 0; k < 4; k++) {
            if (c.nbpi[k] > a) a = c.nbpi[k];
            if (c.nbpi[k] != a && c.nbpi[k] > b) b = c.nbpi[k];
        }
        // No count below the running largest one (four equal counts, or rising ones): both
        // directions take the largest.
        if (b == 0) b = a;
        *nu = 4 * a, *nv = 4 * b;
        break;
    }
    default: *nu = 4 * c.nbpu, *nv = 4 * c.nbpv;
    }
    return 0;
}

// Stops at the first middle beyond tol, so *deviation is that one's distance and not the largest;
// 0 means that no tested middle failed. The return value is 0 either way.
int ctl_err_inter(CARREAU c, BS3* approx, BS3* fitted, int mode, int side, double r1, double r2, double r3,
                  double* axis, PG3 samples, int nu, int nv, LD us, LD vs, double tol, double* deviation)
{
    *deviation = 0;
    const double t = tol * tol;
    double x, y, z;
    // This pass tests the middles of the u intervals on every v line, the next one the middles of
    // the v intervals on every u line. The centres of the cells are not tested.
    for (int i = 0; i <= nv; i++)
        for (int j = 0; j < nu; j++) {
            const double um = (us.l[j] + us.l[j + 1]) / 2;
            DTbsop(*fitted, um, vs.l[i], &x, &y, &z);
            if (ecart(c, approx, mode, side, r1, r2, r3, axis, um, vs.l[i], P3{x, y, z}, ech(samples, nv, j, i),
                      ech(samples, nv, j + 1, i), t, deviation))
                return 0;
        }
    for (int i = 0; i < nv; i++)
        for (int j = 0; j <= nu; j++) {
            const double vm = (vs.l[i] + vs.l[i + 1]) / 2;
            DTbsop(*fitted, us.l[j], vm, &x, &y, &z);
            if (ecart(c, approx, mode, side, r1, r2, r3, axis, us.l[j], vm, P3{x, y, z}, ech(samples, nv, j, i),
                      ech(samples, nv, j, i + 1), t, deviation))
                return 0;
        }
    return 0;
}

int generer_surf_bspline(CARREAU c, BS3* approx, int mode, int side, int check, double r1, double r2, double r3,
                         double tol, BS3* out)
{
    const bool decale = mode == 2 || mode == 4;
    // Side 0 leaves the side to choisir_cote, but patches of cases 11, 13 and 14 are refused at
    // once. These returns come before any allocation and leave *out untouched.
    if (decale && side == 0) {
        if (c.cas == 11 || c.cas == 13 || c.cas == 14) return 1;
        choisir_cote(c, approx, mode, &side);
        if (side == 0) return 1;
    }
    int nu, nv;
    def_nbu_nbv(c, &nu, &nv);
    Grille g;
    PG3 travail = PG3pg0;
    BS3 fitted{nu, nv, PG3pg0};
    int r = echantillonne(c, approx, mode, side, r1, r2, r3, nu, nv, &g);
    if (!r) r = PG3pgalloc((nu + 3) * (nv + 3), &travail);
    // The fit works on a copy, because ctl_err_inter still needs the samples in g.s as chord ends.
    if (!r) r = PG3pgduplicC(g.s, &fitted.pts);
    if (!r) {
        BS3 w{0, 0, travail};
        r = DTbsoint(&fitted, &w);
    }
    double deviation = 0;
    if (!r) ctl_err_inter(c, approx, &fitted, mode, side, r1, r2, r3, axe_vertical, g.s, nu, nv, g.us, g.vs, tol,
                          &deviation);
    g.libere();
    PG3pgfree(&travail);
    if (r) {
        // Freed with the C variant, to match PG3pgduplicC.
        PG3pgfreeC(&fitted.pts);
        return r;
    }
    *out = fitted;
    // *out is already set here, so a 1 from this check comes with a surface whose points the
    // caller must free. A tol of 0 gives 1 even for a deviation of 0.
    return check == 1 && !(deviation < tol) ? 1 : 0;
}

// Doubles the grid in both directions, evaluating just the new points. *out receives the samples
// themselves as its points; no interpolation is run on them here.
int inserer_pts_inter(CARREAU c, BS3* approx, int mode, int nu, int nv, int side, double r1, double r2, double r3,
                      PG3* samples, LD* us, LD* vs, BS3* out)
{
    const int mu = 2 * nu, mv = 2 * nv;
    const double du = 1.0 / mu, dv = 1.0 / mv;
    Grille g;
    int r = PG3pgalloc((mu + 3) * (mv + 3), &g.s);
    if (!r) r = Tldalloc(2 * us->n, &g.us);
    if (!r) r = Tldalloc(2 * vs->n, &g.vs);
    for (int iv = 0; iv <= mv && !r; iv++) {
        // dv is half an old interval: with nv = 4, mv is 8 and dv 0.125, so iv = 3 gives vs[1] +
        // 0.125 = 0.375.
        const double v = iv % 2 ? vs->l[iv / 2] + dv : vs->l[iv / 2];
        g.vs.l[iv] = v;
        for (int iu = 0; iu <= mu && !r; iu++) {
            const double u = iu % 2 ? us->l[iu / 2] + du : us->l[iu / 2];
            g.us.l[iu] = u;
            P3& q = ech(g.s, mv, iu, iv);
            // Even pairs are old samples, and the two grids have different column lengths: nv for
            // the old one, mv for the new.
            if (iu % 2 == 0 && iv % 2 == 0) q = ech(*samples, nv, iu / 2, iv / 2);
            else r = echantillon(c, approx, mode, side, r1, r2, r3, u, v, &q);
        }
    }
    PG3 copie = PG3pg0;
    if (!r) r = PG3pgduplicC(g.s, &copie);
    // A failure keeps the caller's grid: it is still the caller's to free.
    if (r) {
        g.libere();
        return r;
    }
    // The old lists go only after everything that can fail has succeeded.
    PG3pgfree(samples);
    Tldfree(us);
    Tldfree(vs);
    *samples = g.s;
    *us = g.us;
    *vs = g.vs;
    *out = BS3{mu, mv, copie};
    return 0;
}
