// Clipping of segments, lines, arcs and circles by an axis-parallel frame, and the third
// corner of rectangles and oblongs.
#include "ba_cal.h"
#include "ba_calint.h"

#include <cmath>
#include <utility>

namespace {

// Cuts plane elements to a frame stored as xmin, ymin, xmax, ymax, the order these indices name.
// Lines go through a loop on side codes that moves one outside end at a time. Circles and arcs are
// first accepted or refused whole, then split into quarter arcs, because x and y each run one way
// along a quarter and it can be trimmed end by end. Arcs run counterclockwise from their first
// point to their second, with the centre third. rect_oblo stands apart and completes a rectangle
// from two opposite corners.
enum { XMIN = 0, YMIN = 1, XMAX = 2, YMAX = 3 };

void echange_xy(double* a, double* b)
{
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
}

// Quadrant 1 to 4 of a point of the circle by its offset from the centre; 0 at the centre.
int quadrant(double dx, double dy)
{
    // Each axis point belongs to the quadrant that begins there going counterclockwise: (r, 0) is
    // in 1, (0, r) in 2, (-r, 0) in 3 and (0, -r) in 4.
    double t = tolmC;
    if (dx > t && dy > -t)
        return 1;
    if (dx <= t && dy > t)
        return 2;
    if (dx <= -t && dy <= t)
        return 3;
    if (dx > -t && dy <= -t)
        return 4;
    return 0;
}

// The circle lies inside the frame with a margin.
bool cercle_dedans(const double* cadre, double xc, double yc, double r)
{
    double t = tolmC;
    return cadre[XMAX] - (xc + r) > t && cadre[YMAX] - (yc + r) > t &&
           xc - (r + cadre[XMIN]) > t && yc - (r + cadre[YMIN]) > t;
}

// The circle lies wholly beyond one side, or the frame lies inside the circle.
bool cercle_invisible(const double* cadre, double xc, double yc, double r)
{
    double t = tolmC;
    // A circle that merely touches a side from outside is within the tolerance and counts as
    // invisible.
    if ((yc - cadre[YMIN]) + r < t || r - (xc - cadre[XMAX]) < t ||
        r - (yc - cadre[YMAX]) < t || (xc - cadre[XMIN]) + r < t)
        return true;
    const double coins[4][2] = {{cadre[XMIN], cadre[YMIN]}, {cadre[XMIN], cadre[YMAX]},
                                {cadre[XMAX], cadre[YMIN]}, {cadre[XMAX], cadre[YMAX]}};
    // A disc is convex, so holding all four corners means holding the whole frame, and the curve
    // itself passes outside it.
    for (const auto& c : coins) {
        double dx = c[0] - xc, dy = c[1] - yc;
        if (!(r * r - (dx * dx + dy * dy) > -t * t))
            return false;
    }
    return true;
}

void copie_xy(const double* src, double* dst)
{
    for (int k = 0; k < 3; k++) {
        dst[3 * k] = src[3 * k];
        dst[3 * k + 1] = src[3 * k + 1];
    }
}

// Clips the quarter arc cer1 of quadrant q and appends what is left to tcer.
void ajoute_si_visible(int q, double r2, const double* cadre, double* cer1, TR9* tcer, int* n)
{
    // test_seg trims cer1 in place, so the length check sees the trimmed piece and drops one
    // shrunk to a point. Only x and y reach tcer.
    if (test_seg(q, r2, cadre, cer1) == 1 && dist_2pts_2d(cer1, cer1 + 3) > tolmC) {
        copie_xy(cer1, tcer[*n]);
        (*n)++;
    }
}

// Rounding can push the argument just below zero when a side is tangent to the circle.
double racine(double v)
{
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

}  // namespace

// Bits are 1 left, 2 right, 4 below and 8 above; a point on the edge gets 0. Left and above gives
// 9. Two ends that share a bit lie beyond the same side.
int code_point2(const double* cadre, double x, double y)
{
    int c = 0;
    if (x < cadre[XMIN])
        c += 1;
    else if (x > cadre[XMAX])
        c += 2;
    if (y < cadre[YMIN])
        c += 4;
    else if (y > cadre[YMAX])
        c += 8;
    return c;
}

// Returns 1 when something is visible. dro is rewritten in place, in x and y only, and may have
// been altered even when 0 is returned.
int dintcadre(const double* cadre, int itype, double* dro)
{
    double* S = dro;
    double* E = dro + 3;
    if (itype == 5) {
        double dx = E[0] - S[0], dy = E[1] - S[1];
        if (dx * dx + dy * dy <= tolC * tolC)
            return 0;
        double ref[6] = {0.0, cadre[YMIN], 0.0, 100.0, cadre[YMIN], 0.0};
        double I[2];
        if (dintd(dro, ref, I) == 0) {
            // The segment spanning the frame's height.
            S[0] = I[0];
            S[1] = I[1];
            E[1] = cadre[YMAX];
            // Follows the slope over the frame's full height: direction (1, 2) and a height of 10
            // shift x by 5.
            E[0] = I[0] + dx * (cadre[YMAX] - cadre[YMIN]) / dy;
        } else {
            S[0] = cadre[XMIN];
            E[0] = cadre[XMAX];
        }
    }
    int c1 = code_point2(cadre, S[0], S[1]);
    int c2 = code_point2(cadre, E[0], E[1]);
    int echanges = 0;
    // Stops when both ends are inside or when they share an outside bit. The end being moved must
    // be S, hence the swap when S is already inside.
    while ((c1 & c2) == 0 && (c1 | c2) != 0) {
        if (c1 == 0) {
            echange_xy(S, E);
            std::swap(c1, c2);
            echanges++;
        }
        if (c1 & 3) {
            double X = (c1 & 1) ? cadre[XMIN] : cadre[XMAX];
            if (std::fabs(E[0] - S[0]) < tolmC) {
                // The segment has no extent across this side and can't reach it. S has not moved,
                // so its recomputed code is not 0 and still meets the 15 in c2, which ends the
                // loop as invisible.
                c1 = c2 = 15;
            } else {
                // y must be moved before x, as it uses the old S[0]. From (-4,0) to (4,8) with the
                // side at x = 0, y grows by 8 * 4 / 8 and S becomes (0,4).
                S[1] += (E[1] - S[1]) * (X - S[0]) / (E[0] - S[0]);
                S[0] = X;
            }
        } else {
            double Y = (c1 & 4) ? cadre[YMIN] : cadre[YMAX];
            if (std::fabs(E[1] - S[1]) < tolmC) {
                c1 = c2 = 15;
            } else {
                S[0] += (E[0] - S[0]) * (Y - S[1]) / (E[1] - S[1]);
                S[1] = Y;
            }
        }
        c1 = code_point2(cadre, S[0], S[1]);
    }
    if (echanges % 2 != 0)
        echange_xy(S, E);  // the piece keeps the direction of the input
    return (c1 & c2) == 0 ? 1 : 0;
}

int cintcadre(const double* cadre, const double* cer)
{
    // The test is on the full circle, even if the record is an arc.
    double r = dist_2pts_2d(cer, cer + 6);
    if (cercle_dedans(cadre, cer[6], cer[7], r))
        return 1;
    return cercle_invisible(cadre, cer[6], cer[7], r) ? 0 : 1;
}

namespace {

int const_cadran(int qi, double r, const double* cer, double* cer_s)
{
    double xc = cer[6], yc = cer[7];
    // Quadrant q runs from row q - 1 to row q; the fifth row repeats the first so that quadrant 4
    // can close.
    static const double dep[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    if (qi < 1 || qi > 4)
        return 0;
    cer_s[0] = xc + r * dep[qi - 1][0];
    cer_s[1] = yc + r * dep[qi - 1][1];
    cer_s[3] = xc + r * dep[qi][0];
    cer_s[4] = yc + r * dep[qi][1];
    return 1;
}

// dx is a flag, 0 for the left side and 1 for the right, not a length. The crossing counts only if
// it falls strictly between the bottom and top of the frame.
int testx(int qi, int dx, double xt, double r2, const double* cadre, double* cer, int* iret)
{
    double *S = cer, *E = cer + 3;
    double xc = cer[6], yc = cer[7];
    bool haut = qi == 1 || qi == 2;  // x decreases along the upper half
    bool croise = haut ? (E[0] < xt && xt < S[0]) : (S[0] < xt && xt < E[0]);
    if (!croise)
        return 0;
    double h = racine(r2 - (xt - xc) * (xt - xc));
    double y = haut ? yc + h : yc - h;
    if (!(cadre[YMIN] < y && y < cadre[YMAX]))
        return 0;
    // The end that lies beyond the side takes the crossing.
    double* P = (haut == (dx == 0)) ? E : S;
    P[0] = xt;
    P[1] = y;
    (*iret)++;
    return 1;
}

// The counterpart of testx for the horizontal sides, with dy 0 for the bottom and 1 for the top.
int testy(int qi, int dy, double yt, double r2, const double* cadre, double* cer, int* iret)
{
    double *S = cer, *E = cer + 3;
    double xc = cer[6], yc = cer[7];
    bool droite = qi == 1 || qi == 4;  // y increases along the right half
    bool croise = droite ? (S[1] < yt && yt < E[1]) : (E[1] < yt && yt < S[1]);
    if (!croise)
        return 0;
    double h = racine(r2 - (yt - yc) * (yt - yc));
    double x = droite ? xc + h : xc - h;
    if (!(cadre[XMIN] < x && x < cadre[XMAX]))
        return 0;
    double* P = (droite == (dy == 0)) ? S : E;
    P[0] = x;
    P[1] = yt;
    (*iret)++;
    return 1;
}

}  // namespace

int test_seg(int qi, double r2, const double* cadre, double* cer1)
{
    auto dedans = [&](const double* p) {
        return p[0] > cadre[XMIN] - tolmC && p[0] < cadre[XMAX] + tolmC &&
               p[1] > cadre[YMIN] - tolmC && p[1] < cadre[YMAX] + tolmC;
    };
    // A piece within one quadrant stays in the box of its two ends, so both ends inside means all
    // of it is inside.
    if (dedans(cer1) && dedans(cer1 + 3))
        return 1;
    int j = 0;
    // Each cut works on the ends left by the one before. With no cut at all, the piece is outside.
    testx(qi, 0, cadre[XMIN], r2, cadre, cer1, &j);
    testy(qi, 0, cadre[YMIN], r2, cadre, cer1, &j);
    testx(qi, 1, cadre[XMAX], r2, cadre, cer1, &j);
    testy(qi, 1, cadre[YMAX], r2, cadre, cer1, &j);
    return j > 0 ? 1 : 0;
}

// Returns -1 when the whole circle is inside, 0 when nothing shows, otherwise the number of
// pieces. tcer needs room for five: four quadrants, plus a second piece in the starting quadrant
// of an arc that wraps round.
int cintcadrev(const double* cadre, int itype, const double* cer, TR9* tcer)
{
    copie_xy(cer, tcer[0]);
    const double *S = cer, *E = cer + 3, *C = cer + 6;
    double r = dist_2pts_2d(S, C);
    double r2 = r * r;
    if (cercle_dedans(cadre, C[0], C[1], r))
        return -1;
    if (cercle_invisible(cadre, C[0], C[1], r))
        return 0;

    bool arc = itype == 3;
    // Types other than 3 are taken as full circles, from quadrant 1 to 4 with no cut ends.
    int qd = arc ? quadrant(S[0] - C[0], S[1] - C[1]) : 1;
    int qa = arc ? quadrant(E[0] - C[0], E[1] - C[1]) : 4;
    int ic;  // 2: ends in different quadrants; 1: the arc wraps round; 0: within one quadrant
    if (qd != qa)
        ic = 2;
    else if (qd == 1 || qd == 4)
        ic = S[1] > E[1] ? 1 : 0;
    else
        ic = E[1] > S[1] ? 1 : 0;

    double cer1[9] = {};
    copie_xy(cer, cer1);
    int n = 0;
    if (ic == 0) {
        ajoute_si_visible(qd, r2, cadre, cer1, tcer, &n);
        return n;
    }
    // Pieces in the order of the quadrants 1 to 4, not in the order of travel.
    for (int q = 1; q <= 4; q++) {
        // Both ends are set afresh for each quadrant, since the previous piece may have been
        // trimmed in cer1.
        const_cadran(q, r, cer, cer1);
        bool teste;
        if (q == qd) {
            if (arc) {
                cer1[0] = S[0];
                cer1[1] = S[1];
            }
            teste = true;
        } else if (q == qa) {
            if (arc) {
                cer1[3] = E[0];
                cer1[4] = E[1];
            }
            teste = true;
        } else if (ic == 1) {
            teste = true;
        } else if (qa < qd) {
            // The arc passes angle 0: from quadrant 3 to 1 it also covers 4, but not 2.
            teste = q > qd || q < qa;
        } else {
            teste = qd < q && q < qa;
        }
        if (teste)
            ajoute_si_visible(q, r2, cadre, cer1, tcer, &n);
    }
    if (ic == 1 && arc) {
        // The wrapped arc's last piece, in the quadrant where it began.
        const_cadran(qa, r, cer, cer1);
        cer1[3] = E[0];
        cer1[4] = E[1];
        ajoute_si_visible(qa, r2, cadre, cer1, tcer, &n);
    }
    return n;
}

// For type 19 rval is a half width and the axis gives the angle; otherwise rval is the angle in
// radians.
int rect_oblo(int itype, double rval, double* elt)
{
    double* S = elt;
    double* E = elt + 3;
    double ang = rval;
    if (itype == 19) {
        double dx = E[0] - S[0], dy = E[1] - S[1];
        if (dx * dx + dy * dy < tolC * tolC)
            return BA_PAS_DE_SOLUTION;
        ang = angle(dx, dy);
        // S and E become opposite corners of the straight part, rval its half width.
        S[0] += rval * std::sin(ang);
        S[1] -= rval * std::cos(ang);
        E[0] -= rval * std::sin(ang);
        E[1] += rval * std::cos(ang);
    }
    double dx = E[0] - S[0], dy = E[1] - S[1];
    double c = std::cos(ang), s = std::sin(ang);
    double u = c * dx + s * dy, v = c * dy - s * dx;
    if (std::fabs(u) < tolC || std::fabs(v) < tolC)
        return BA_PAS_DE_SOLUTION;
    // u and v are the sides along and across the angle. The corner is chosen so that S, corner, E
    // turns left: S (0,-2), E (10,2) at angle 0 give u = 10, v = 4 and the corner (10,-2).
    if (u * v > 0.0) {
        elt[6] = S[0] + u * c;
        elt[7] = S[1] + u * s;
    } else {
        elt[6] = S[0] - v * s;
        elt[7] = S[1] + v * c;
    }
    return 0;
}
