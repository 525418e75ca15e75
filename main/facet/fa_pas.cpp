// Steps between the iso-curves of a patch: the sag of the surface between two neighbouring
// curves, measured at a few places along them, and the distance between them.
#include "fa_pas.h"

#include "ba_cal.h"
#include "fa_den.h"
#include "fa_facin.h"
#include "tk.h"

#include <algorithm>
#include <cmath>

namespace {

// Smallest gap in parameter that rafine_param_iso keeps between two curves.
constexpr double ECART = 0.001;

struct Eval {
    int mode, side;
    double r1, r2, r3;
    BS3* bs;
    // Held by reference, so an Eval must not outlive the patch it was built on. It has to be
    // declared before rapide, whose initialiser reads it.
    const CARREAU& car;
    mutable EvaluateurPoles rapide{car};  // the points of a pole patch, measured only
    // S at (step value, other value).
    P3 point(int dir, double a, double w) const
    {
        a = std::clamp(a, 0.0, 1.0);
        w = std::clamp(w, 0.0, 1.0);
        double p[3] = {0, 0, 0};
        // The fast evaluator serves mode 1 only. If it is not ready, fails or gives a non-finite
        // coordinate, p is cleared and point_uv_3d does the work.
        if (mode == 1 && rapide.pret() && rapide.point(dir == 0 ? a : w, dir == 0 ? w : a, p, false) == 0 &&
            std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            return {p[0], p[1], p[2]};
        p[0] = p[1] = p[2] = 0;
        if (dir == 0)
            point_uv_3d(mode, side, r1, r2, r3, bs, car, a, w, p);
        else
            point_uv_3d(mode, side, r1, r2, r3, bs, car, w, a, p);
        return {p[0], p[1], p[2]};
    }
    // Largest squared sag and spread between the curves a and b, the edge w = 0 included.
    void mesure(int dir, double a, double b, double* spread, double* sag) const
    {
        *spread = *sag = 0;
        for (int k = 0; k <= 4; k++) {
            const double w = 0.25 * k;
            // The sag is how far the curve halfway between a and b lies from the chord joining
            // them. If p1 and p2 are 2 apart and pm is 0.1 off the chord, spread becomes 4 and sag
            // 0.01, so a tolerance must be squared before it is compared with sag.
            const P3 p1 = point(dir, a, w), p2 = point(dir, b, w), pm = point(dir, (a + b) / 2, w);
            *sag = std::max(*sag, sqrdist_pt_seg(pm, p1, p2));
            *spread = std::max(*spread, sqrdist_pt_pt(p1, p2));
        }
    }
};

}  // namespace

int estimer_longueur_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double t,
                         double* length)
{
    const Eval e{mode, side, r1, r2, r3, bs, car};
    // The curve u = t runs along v, so the poles in v set the number of samples, and conversely.
    // The length is a sum of chords and thus an estimate.
    const int n = std::max(dir == 0 ? car.nbpv : car.nbpu, 3);
    *length = 0;
    t = std::clamp(t, 0.0, 1.0);
    P3 avant{};
    for (int k = 0; k < n; k++) {
        const double s = std::clamp((double)k / (n - 1), 0.0, 1.0);
        // The curve u = t for dir 0: t is the step value of the u family.
        const P3 p = e.point(dir, t, s);
        if (k)
            *length += std::sqrt(sqrdist_pt_pt(p, avant));
        avant = p;
    }
    return 0;
}

int calcule_fleche(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double a,
                   double b, double* sag)
{
    double spread;
    Eval{mode, side, r1, r2, r3, bs, car}.mesure(dir, a, b, &spread, sag);
    return 0;
}

int bezisodis(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double a, double b,
              double* spread, double* sag)
{
    Eval{mode, side, r1, r2, r3, bs, car}.mesure(dir, a, b, spread, sag);
    return 0;
}

// Walks forward from *pos until the sag passes tol, end is reached or the patch ends, then steps
// back if the last position was too far. pos may finish beyond end, and step must be positive for
// the loop to stop.
int calcule_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                    double tol, double step, double end, double* acc, double* pos)
{
    const double tol2 = tol * tol, acc0 = *acc;
    double best = 0, last = step;
    for (;;) {
        *pos += step;
        if (*pos > 1) {
            // The shortened last step, so that stepping back returns to the previous position:
            // from 0.9 with step 0.25, last is 0.1.
            last = step + 1 - *pos;
            *pos = 1;
        }
        // Each call overwrites acc with the sag from start to pos, which is why the incoming
        // amount was saved in acc0.
        calcule_fleche(mode, side, r1, r2, r3, bs, car, dir, start, *pos, acc);
        if (acc0 + *acc < tol2)
            best = *acc;
        if (end <= *pos || acc0 + *acc > tol2 || *pos >= 1)
            break;
    }
    if (acc0 + *acc > tol2)
        *pos = std::max(*pos - last, 0.0);
    *acc = acc0 + best;
    return 0;
}

int rafine_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                   double tol, double h, double end, double* dstep)
{
    // Three passes with the step divided by 10 each time, every one resuming where the previous
    // stopped. For h = 0.5 the steps are 0.1, 0.01 and 0.001.
    double step = std::min(0.2 * h, 0.5), pos = start, acc = 0;
    for (int passe = 0; passe < 3; passe++) {
        calcule_pas_iso(mode, side, r1, r2, r3, bs, car, dir, start, tol, step, end, &acc, &pos);
        *dstep = pos - start;
        if (end <= pos && acc < tol * tol) {
            // The walk can overshoot end by part of a step; the result is cut back to end exactly.
            if (pos > end)
                *dstep = end - start;
            return 0;
        }
        step /= 10;
    }
    return 0;
}

int rafine_param_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU* car, int dir, LD params,
                     double tol, LD* out)
{
    *out = Tld0;
    // Below any valid parameter, so that a first value of 0 is kept.
    double last = -1;
    for (int i = 0; i < params.n; i++) {
        const double p = params.l[i];
        // The inner loop often appends the next given parameter itself. If 0.5 was reached that
        // way, the given 0.5 is not beyond 0.501 and is skipped instead of being doubled.
        if (p > last + ECART) {
            if (int c = Tldappend(p, out))
                return c;
            last = p;
        }
        if (i == params.n - 1)
            break;
        const double h = std::max(params.l[i + 1] - p, ECART);
        for (double cur = p;;) {
            double d = 0;
            rafine_pas_iso(mode, side, r1, r2, r3, bs, *car, dir, cur, tol, h, params.l[i + 1], &d);
            // No useful advance is left, so the rest of this interval stays without further
            // curves; going on could loop without end.
            if (d <= ECART)
                break;
            cur += d;
            if (int c = Tldappend(cur, out))
                return c;
            last = cur;
            if (cur > p + h - ECART)
                break;
        }
    }
    return 0;
}

// Same walk as calcule_pas_iso, but bounded by the spread too. On return spread and sag belong to
// the last position tried, even if pos was then stepped back from it.
int chercher_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                     double tol, double step, double dtol, double* spread, double* sag, double* pos)
{
    const double tol2 = tol * tol;
    double last = step;
    for (;;) {
        *pos += step;
        if (*pos > 1) {
            last = step + 1 - *pos;
            *pos = 1;
        }
        bezisodis(mode, side, r1, r2, r3, bs, car, dir, start, *pos, spread, sag);
        if (*pos == 1.0 || dtol <= *spread || *sag > tol2)
            break;
    }
    if (*spread > dtol || *sag > tol2)
        *pos = std::max(*pos - last, 0.0);
    return 0;
}

int bezdef_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                   double tol, double dtol, double length, double* dstep)
{
    // A curve of almost no length would make the division below meaningless, so the whole
    // remainder is taken in one step.
    if (length < tolmC) {
        *dstep = 1 - start;
        return 0;
    }
    double step = std::min(0.2 * dtol / length, 0.2), pos = start, spread = 0, sag = 0;
    // Each pass closes in on the limit from below. If the limits are first exceeded at 0.537 and
    // the first step is 0.2, the passes from 0 stop at 0.4, 0.52 and 0.536.
    for (int passe = 0; passe < 3; passe++) {
        chercher_pas_iso(mode, side, r1, r2, r3, bs, car, dir, start, tol, step, dtol, &spread, &sag, &pos);
        *dstep = pos - start;
        // pos is exactly 1 only when the end of the patch was accepted, so finer passes have
        // nothing to add.
        if (pos == 1.0 && spread <= dtol && sag < tol * tol)
            return 0;
        step /= 10;
    }
    return 0;
}
