// Interim bodies of the element drawing services that the element display calls: the helix box
// and the region test.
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

// Gives the box of a helix element by handing its points to the general 3D min/max routine, and
// tests whether a point lies in or on a closed outline. The two work independently. The region
// test walks the outline's edges in coordinates relative to the tested point, carries the sides of
// the last vertex from step to step, and needs the slopes from pente just for an edge that changes
// side of both axes at once.
int cal_max_min_elt_helice(int type, double* pts, double, double, double* xmin, double* ymin, double* zmin,
                           double* xmax, double* ymax, double* zmax)
{
    return cal_max_min_3d(type, pts, xmin, ymin, zmin, xmax, ymax, zmax);
}


namespace {

// Near the vertical axis the slope becomes plus or minus DBL_MAX, signed by the kept sides, so
// that steep edges still compare in order without a division by almost zero.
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
    // A vertex within tolC of an axis takes the side of the vertex before it, so that touching the
    // axis toggles nothing. For the first vertex that is point n - 2, since the list ends by
    // repeating its first point.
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
            // From (1, 2) to (-1, -1) the slopes are 2 and 1, so c is true and the upper and left
            // half-axes, vp and hm, toggle. Equal slopes put the point on the edge.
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
