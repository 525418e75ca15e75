// Iso-curves of patches: their parameter values, their (u, v) polylines refined to a chord
// tolerance, and (u, v) polylines turned into 3D runs inside a window.
#include "fa_isc.h"

#include "ba_cal.h"
#include "bd_pla.h"
#include "fa_pas.h"
#include "fa_den.h"
#include "fa_pde.h"
#include "tk.h"

#include <algorithm>
#include <cmath>

namespace {

// Smallest parameter gap that the refinement still halves.
constexpr double GAP_MIN = 1e-9;

// The same d takes all five derivatives, which are discarded.
P3 point(const CARREAU& car, double u, double v)
{
    double P[3] = {0, 0, 0}, d[3];
    point_derivees_carreau(0, car, u, v, P, d, d, d, d, d);
    return {P[0], P[1], P[2]};
}

// Largest squared distance from the curve between a and b (parameters), whose points are pa and
// pb, to the chord pa-pb: at the quarters, the middle (pm) and the knots of a spline patch along
// the running direction inside the span. The middle alone misses S-shaped spans and creases.
double ecart_corde(const CARREAU& car, int dir, P3 a, P3 b, P3 pa, P3 pb, P3 pm)
{
    // e stays squared throughout, to match the tol2 of bezisopar2.
    double e = sqrdist_pt_seg(pm, pa, pb);
    auto mesure = [&](double f) {
        const P3 q{std::clamp(a.x + f * (b.x - a.x), 0.0, 1.0), std::clamp(a.y + f * (b.y - a.y), 0.0, 1.0), 0};
        e = std::max(e, sqrdist_pt_seg(point(car, q.x, q.y), pa, pb));
    };
    mesure(0.25);
    mesure(0.75);
    // With dir 0 the curve runs along v, so the v knots are the ones that can crease it; otherwise
    // the u knots are.
    if (car.cas == 3 || car.cas == 4) {
        const double* k = dir == 0 ? car.adrnov : car.adrnou;
        const int n = dir == 0 ? car.nbnv : car.nbnu;
        const double s0 = dir == 0 ? a.y : a.x, s1 = dir == 0 ? b.y : b.x;
        // A null knot array skips the loop. Knots on the ends of the span are left out, as the
        // curve meets the chord there. In a span from 0.2 to 0.6, knot 0.3 is measured at f =
        // 0.25.
        for (int i = 0; k && i < n; i++)
            if (k[i] > std::min(s0, s1) && k[i] < std::max(s0, s1))
                mesure((k[i] - s0) / (s1 - s0));
    }
    return e;
}

bool dans_fenetre(P3 a, P3 b, double xmin, double ymin, double xmax, double ymax)
{
    // Compares boxes, so a slanting segment that passes close to a corner of the window counts as
    // inside without crossing it.
    return std::max(a.x, b.x) >= xmin && std::min(a.x, b.x) <= xmax && std::max(a.y, b.y) >= ymin &&
           std::min(a.y, b.y) <= ymax;
}

// The common walk of pglim_pg3d and pguv_pg3d; clamp brings a point into the patch's domain.
template <class Clamp>
int runs(const CARREAU& car, PG3 uv, int proj, int idx, double tol, double xmin, double ymin, double xmax,
         double ymax, LLPG3* out, Clamp clamp)
{
    if (uv.n == 0)
        return 0;
    PG3 run = PG3pg0;
    int code = 0;
    P3 prec{};
    for (int i = 0; i < uv.n && !code; i++) {
        // Writes through uv.p, so the caller's own points are clamped as well.
        clamp(uv.p[i]);
        P3 p = point(car, uv.p[i].x, uv.p[i].y);
        // proj_3d receives the address of x and works on the three coordinates in place. The
        // window test and the stored runs therefore use the projected point.
        if (proj)
            proj_3d(1, &p.x);
        if (i >= 1) {
            const bool dedans = dans_fenetre(prec, p, xmin, ymin, xmax, ymax);
            if (dedans) {
                // A run opens with the point before, even if that one is outside, so the curve
                // reaches the window's border instead of stopping short of it.
                if (run.n == 0)
                    code = PG3pgappend(prec, &run);
                if (!code)
                    code = PG3pgappend(p, &run);
            }
            // Leaving the window or reaching the last point closes the run; a later return into
            // the window starts another.
            if (!code && (!dedans || i == uv.n - 1)) {
                if (run.n > 1) {
                    PG3 copie = PG3pg0;
                    code = PG3pgduplicC(run, &copie);
                    // The copy comes from the C variant, is thinned at a tenth of the tolerance
                    // and joins out->l[idx], a list that must already exist.
                    if (!code)
                        code = PG3pgcleanC(&copie, 0.1 * tol);
                    if (!code)
                        code = PG3lpgappendC(&copie, &out->l[idx]);
                    PG3pgfreeC(&copie);
                }
                PG3pgfree(&run);
                run = PG3pg0;
            }
        }
        prec = p;
    }
    PG3pgfree(&run);
    return code;
}

}  // namespace

int pglim_pg3d(CARREAU car, int proj, int idx, double tol, PG3 uv, double xmin, double ymin, double xmax, double ymax,
               LLPG3* out)
{
    return runs(car, uv, proj, idx, tol, xmin, ymin, xmax, ymax, out, [](P3& q) {
        q.x = std::min(q.x, 1.0);
        q.y = std::max(q.y, 0.0);
    });
}

int pguv_pg3d(CARREAU car, PG3 uv, int proj, int idx, double tol, double xmin, double ymin, double xmax, double ymax,
              LLPG3* out)
{
    return runs(car, uv, proj, idx, tol, xmin, ymin, xmax, ymax, out, [](P3& q) {
        q.x = std::clamp(q.x, 0.0, 1.0);
        q.y = std::clamp(q.y, 0.0, 1.0);
    });
}

// The window comes as xmin, xmax, ymin, ymax here, unlike the order xmin, ymin, xmax, ymax used
// elsewhere.
int bezisopar2(CARREAU car, int dir, int proj, double tol2, double xmin, double xmax, double ymin, double ymax, double t,
               double start, double end, PG3* out)
{
    int nu = 2, nv = 2;
    def_nu_nv(car, &nu, &nv);
    // Four samples per count: a count of 2 gives 8 samples and 7 steps.
    const int n = 4 * (dir == 0 ? nv : nu);
    const double step = (end - start) / (n - 1);
    auto uv = [&](double s) { return dir == 0 ? P3{t, s, 0} : P3{s, t, 0}; };
    PG3 pts = PG3pg0;
    if (int c = PG3pgalloc(n, &pts))
        return c;
    P3 bmin{infiniC, infiniC, 0}, bmax{-infiniC, -infiniC, 0};
    double s = start;
    for (int k = 0; k < n; k++, s += step) {
        // Accumulated rounding may carry s slightly past the end, and the patch must not be
        // evaluated outside [0, 1].
        const double sc = std::clamp(s, 0.0, 1.0);
        const P3 q = uv(sc);
        pts.p[k] = point(car, q.x, q.y);
        // The box is measured on the projected point, while pts keeps the unprojected one, so that
        // the chord tolerance applies to the real curve.
        P3 b = pts.p[k];
        if (proj)
            proj_3d(1, &b.x);
        bmin.x = std::min(bmin.x, b.x), bmin.y = std::min(bmin.y, b.y);
        bmax.x = std::max(bmax.x, b.x), bmax.y = std::max(bmax.y, b.y);
    }
    // A curve whose sampled box misses the window gives an empty result with code 0, before any
    // refinement.
    if (!dans_fenetre(bmin, bmax, xmin, ymin, xmax, ymax)) {
        *out = PG3pg0;
        PG3pgfree(&pts);
        return 0;
    }
    int code = PG3pgalloc(n, out);
    for (int k = 0; k < n && !code; k++)
        out->p[k] = uv(start + k * step);
    // c moves on only when its span is accepted. After an insertion the left half is tested next:
    // 0 to 0.5 becomes 0 to 0.25, then 0.25 to 0.5.
    for (int c = 1; c < out->n && !code;) {
        const P3 a = out->p[c - 1], b = out->p[c];
        const P3 m{std::clamp((a.x + b.x) / 2, 0.0, 1.0), std::clamp((a.y + b.y) / 2, 0.0, 1.0), 0};
        const P3 pm = point(car, m.x, m.y);
        // Without this floor a span that never meets the tolerance would be halved forever.
        const bool ecart = std::fabs(b.x - a.x) > GAP_MIN || std::fabs(b.y - a.y) > GAP_MIN;
        if (ecart && ecart_corde(car, dir, a, b, pts.p[c - 1], pts.p[c], pm) > tol2) {
            // out and pts run in parallel, so the parameter and its 3D point go in at the same
            // index.
            code = PG3pginsert(c, m, out);
            if (!code)
                code = PG3pginsert(c, pm, &pts);
        } else
            c++;
    }
    PG3pgfree(&pts);
    return code;
}

int discret_iso(CARREAU car, double t, double start, double end, int proj, int idx, int, int, int, int, char*, int dir,
                double tol, double, double, double, double xmin, double ymin, double xmax, double ymax, LLPG3* out)
{
    t = std::clamp(t, 0.0, 1.0);
    PG3 uv = PG3pg0;
    // The tolerance is passed squared. An empty uv goes through pguv_pg3d without adding a run.
    int code = bezisopar2(car, dir, proj, tol * tol, xmin, xmax, ymin, ymax, t, start, end, &uv);
    if (!code)
        code = pguv_pg3d(car, uv, proj, idx, tol, xmin, ymin, xmax, ymax, out);
    PG3pgfree(&uv);
    return code;
}

int bezisolpg(int mode, int side, double r1, double r2, double r3, BS3* bs, LI flags, int* grid, CARREAU* patches,
              int dir, double tol, double dtol, LPG3* out)
{
    const int n = grid[0] * grid[1];
    for (int j = 0; j < n; j++) {
        // The slot is overwritten without being freed, so out must have one slot per patch and
        // none may own points yet.
        out->l[j] = PG3pg0;
        // A patch beyond the end of flags counts as not wanted and keeps an empty list.
        if (j >= flags.n || flags.l[j] != 1)
            continue;
        // The longest of five iso-curves in the other direction, at 0, 0.25, 0.5, 0.75 and 1. A
        // length that cannot be estimated is passed over.
        double L = 0;
        for (int k = 0; k <= 4; k++) {
            double l = 0;
            if (estimer_longueur_iso(mode, side, r1, r2, r3, bs, patches[j], 1 - dir, 0.25 * k, &l) == 0)
                L = std::max(L, l);
        }
        double value = 0, last = 0;
        for (;;) {
            if (int c = PG3pgappend({value, 0, 0}, &out->l[j]))
                return c;
            last = value;
            // Starts at 0, so the loop also ends if bezdef_pas_iso sets no step. Nothing here
            // compares value with 1: the end depends on a step of 0 or less.
            double step = 0;
            bezdef_pas_iso(mode, side, r1, r2, r3, bs, patches[j], dir, value, tol, dtol, L, &step);
            // The cap keeps neighbouring values at most 0.2 apart, however flat the patch is.
            step = std::min(step, 0.2);
            value += step;
            if (step <= 0)
                break;
        }
        // Makes the list reach the far border: values stopping at 0.8 get a final 1.
        if (last < 1.0)
            if (int c = PG3pgappend({1.0, 0, 0}, &out->l[j]))
                return c;
    }
    return 0;
}
