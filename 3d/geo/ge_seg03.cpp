// Construction modifiers of segments and lines: the solution side chosen by a pick, and an
// element's plane. Canonical forms are 9 doubles (start, end, centre); x and y only.
#include "ge_ecr.h"

#include <cmath>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_pts.h"

namespace {

// Types 200 to 202 are blocks. The index is tested first, so l_type is not asked about a number
// outside the element table.
bool bloc(int elt) { return elt >= 0 && elt < MAXELT_gen && l_type(elt) >= 200 && l_type(elt) <= 202; }

// The sign of the side of point (x, y) from the line through (cx, cy) along unit w.
int cote(double wx, double wy, double x, double y, double cx, double cy)
{
    // Cross product of w with the vector from the line to the point, positive on the left: w = (1,
    // 0), c = (0, 0) and point (0, 5) give signe(5).
    return signe(wx * (y - cy) - wy * (x - cx));
}

}  // namespace

int trouve_plan_elt(int elt, int* plan)
{
    lit_elt(elt);
    *plan = l_plan(elt);
    return 0;
}

// For a block *side is an input as well: the result multiplies the sign passed in, so the caller
// must have set it. Other elements start from 1. With the line (0,0)-(10,0) and pt (3,-2), d = -2,
// giving side -1 and dist 2.
int calcul_modf(const double* dro, const double* pt, int elt, int* side, double* dist)
{
    if (!bloc(elt)) *side = 1;
    const double dx = dro[3] - dro[0], dy = dro[4] - dro[1];
    const double n = std::hypot(dx, dy);
    *dist = n;
    if (n < tolC) return 100;
    const double d = (dx / n) * (pt[1] - dro[1]) - (dy / n) * (pt[0] - dro[0]);
    // A point within tolmC of the line counts as being on the positive side, so the sign does not
    // flicker on rounding.
    if (d < -tolmC) *side = -*side;
    *dist = std::fabs(d);
    return 0;
}

int calcul_mod_ca(const double* cer, const double* pt, double ang, int* side)
{
    const double v = std::cos(ang) * (pt[1] - cer[7]) - std::sin(ang) * (pt[0] - cer[6]);
    *side = v > -tolmC ? 1 : -1;
    return 0;
}

// The side is judged from the centre of elt2, not from the line elt1: the click tells which of the
// two parallel tangents is wanted.
int calcul_mod_dc(int elt1, int elt2, double x, double y, int* side)
{
    if (!bloc(elt1)) *side = 1;
    double A[9] = {0}, B[9] = {0};
    carac_1elt(0, l_plan(elt1), elt1, *side, A);
    carac_1elt(0, l_plan(elt2), elt2, *side, B);
    const double ux = A[3] - A[0], uy = A[4] - A[1], n = std::hypot(ux, uy);
    if (n < tolC) return 100;
    const double v = ux / n * (y - B[7]) - uy / n * (x - B[6]);
    if (v < -tolmC) *side = -*side;
    return 0;
}

int calcul_mod_dr(int cas, const double* A, const double* B, const double* P, const double* Q,
                  int* mod1, int* mod2)
{
    switch (cas) {
    case 4:
    case 14:
    case 24:
    case 54:
    case 64:
    case 74: {
        const double wx = P[0] - B[6], wy = P[1] - B[7], n = std::hypot(wx, wy);
        if (n < tolC) return 100;
        *mod2 = cote(wx / n, wy / n, Q[0], Q[1], B[6], B[7]);
        return 0;
    }
    // Same cross product as cote, with the unnormalised vector P to A as direction: the sign alone
    // matters, so no division and no length test are needed.
    case 40:
    case 41:
    case 42:
    case 45:
    case 46:
        *mod1 = signe((Q[1] - A[7]) * (A[6] - P[0]) - (Q[0] - A[6]) * (A[7] - P[1]));
        return 0;
    // The axis is the normal of line A, (dy, -dx), laid through the centre of B; Q falls on one
    // side of it or the other.
    case 34: {
        const double wx = A[4] - A[1], wy = -(A[3] - A[0]), n = std::hypot(wx, wy);
        if (n < tolC) return 100;
        *mod1 = cote(wx / n, wy / n, Q[0], Q[1], B[6], B[7]);
        return 0;
    }
    case 43: {
        const double wx = B[4] - B[1], wy = -(B[3] - B[0]), n = std::hypot(wx, wy);
        if (n < tolC) return 100;
        *mod1 = cote(wx / n, wy / n, P[0], P[1], A[6], A[7]);
        return 0;
    }
    case 44: {
        const double wx = B[6] - A[6], wy = B[7] - A[7], n = std::hypot(wx, wy);
        if (n < tolC) return 100;
        *mod1 = cote(wx / n, wy / n, P[0], P[1], A[6], A[7]);
        *mod2 = cote(wx / n, wy / n, Q[0], Q[1], B[6], B[7]);
        return 0;
    }
    default:
        return 100;
    }
}
