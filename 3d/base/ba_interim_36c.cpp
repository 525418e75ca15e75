// Interim point input of the monitors until the input monitors are written: a pick gives the
// cursor point in the window's plane and no element (or what a test scripts); typed values, the
// plane filter and the window plane as the monitors describe them.
#include "ba_interim_36c.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "io_fer.h"

#include <cmath>

SCRIPT_DIGIT script_digit = {nullptr, nullptr};

int point_digit(int mode, int mask, int window, int limit, double x, double y, double pt[3],
                int* plane, int* p0, int* m0, int* p1, int* m1, int* type, int* kind)
{
    if (script_digit.point_digit)
        return script_digit.point_digit(mode, mask, window, limit, x, y, pt, plane, p0, m0, p1, m1,
                                        type, kind);
    pt[0] = x;
    pt[1] = y;
    pt[2] = 0;
    if (*plane <= 0) *plane = window > 0 && np && np[window] > 0 ? np[window] : istate[35];
    *p0 = *p1 = -1;
    *m0 = *m1 = 0;
    *type = 0;
    *kind = 0;
    return 1;
}

int autre_digit(int mode, int mask, int window, int limit, double x, double y, double* pt,
                int* plane, int* p0, int* m0, int* p1, int* m1, int* type, int* kind)
{
    if (script_digit.autre_digit)
        return script_digit.autre_digit(mode, mask, window, limit, x, y, pt, plane, p0, m0, p1, m1,
                                        type, kind);
    *kind = 0;
    return 0;
}

int commun_point(int mode, int window, int e, double x, double y, int count, double* values,
                 double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1, int* pmode,
                 int* kind)
{
    if (count > 0) {
        if (count != 2 && count != 3) {
            dispe(253, 0, 0);
            return 0;
        }
        if (count == 2) values[2] = rstate[2];
        if (bstate[14]) {
            const double a = values[1] * piC / 180;
            pt[0] = values[0] * std::cos(a);
            pt[1] = values[0] * std::sin(a);
        } else {
            pt[0] = values[0];
            pt[1] = values[1];
        }
        pt[2] = values[2];
        *pmode = bstate[14] ? 1 : 0;
        if (*plane <= 0) *plane = istate[35];
        *kind = 2;
        return 1;
    }
    if (window <= 0) return 0;
    int type = 0, n = 0;
    const int r = point_digit(mode, 1, window, e, x, y, pt, plane, p0, m0, p1, m1, &type, &n);
    *kind = 1;
    if (r) {
        *pmode = n == 2 ? 5 : n == 1 ? (type == 1 ? 2 : 6) : 0;
        return 1;
    }
    // An element picked away from its points.
    if (n != 1 || (type >= 100 && type <= 103) || (type >= 110 && type <= 125)) return 0;
    const bool cercle = type == 3 || type == 6 || type == 63 || type == 66 || type == 1013;
    const bool ligne = type == 2 || type == 5 || type == 200 || type == 1011 || type == 1012;
    *pmode = cercle ? 4 : ligne ? 3 : type;
    return 1;
}

int filtre_plan(int pmode, int* pplane, int wplane, int* chosen)
{
    const bool known = *pplane >= 0;
    bool ok;
    if (*chosen < 0) {
        if (bstate[39]) {
            ok = pmode != 4 || wplane < 0 || wplane == *pplane;
            if (ok && pmode == 4) *chosen = *pplane;
        } else {
            ok = !known || wplane < 0 || wplane == *pplane;
            if (ok) *chosen = wplane >= 0 ? wplane : *pplane;
        }
    } else {
        ok = wplane < 0 || wplane == *chosen;
        if (ok && known && !(bstate[39] && pmode != 4)) ok = *pplane == *chosen;
    }
    if (!ok) {
        dispe(117, 0, 0);
        return 0;
    }
    if ((pmode == 0 || pmode == 1) && *pplane < 0) *pplane = wplane >= 0 ? wplane : *chosen;
    return 1;
}

int trouve_plan_fenetre(int*, int* plane)
{
    *plane = istate[35];
    return 0;
}

int encode_modificateur_bloc(int face, int edge, int kind) { return face * 100 + kind * 15 + edge; }
