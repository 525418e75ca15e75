// Point markers, pictograms and arrowheads in user coordinates, sized from the window's extent.
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "io_dev.h"

#include <utility>

namespace {

// Draws point markers, pictograms and arrowheads whose size comes from recup_long_point, a
// fraction of the current window's width in user units, so they keep their share of the window
// when its extent changes. Most outlines are lists of offsets that relie turns into xline calls,
// which clip each segment. The filled arrowhead works in pixels instead: xfillfleche converts its
// corners, then fills them row by row through rangee. Nothing is stored between calls.
struct Pt {
    double x, y;
};

// Joins the points in order with clipped segments, each relative to (x, y).
void relie(double x, double y, const Pt* p, int n)
{
    // n points give n - 1 segments, so a closed figure must repeat its first point at the end.
    for (int i = 0; i + 1 < n; i++)
        xline(x + p[i].x, y + p[i].y, x + p[i + 1].x, y + p[i + 1].y);
}

void croix(double x, double y, double d)
{
    xline(x - d, y + d, x + d, y - d);
    xline(x - d, y - d, x + d, y + d);
}

void carre(double x, double y, double L)
{
    // L is half the side: the square is 2L wide and centred on (x, y).
    const Pt p[] = {{-L, -L}, {L, -L}, {L, L}, {-L, L}, {-L, -L}};
    relie(x, y, p, 5);
}

// Signs of the quadrant of (x, y) around the window's centre; sur_axe for a point on a centre line.
std::pair<int, int> quadrant(double x, double y, std::pair<int, int> sur_axe)
{
    int n = get_fenetre();
    double xm = (get_xut_max(n) + get_xut_min(n)) / 2, ym = (get_yut_max(n) + get_yut_min(n)) / 2;
    // The signs point away from the window's centre, so callers that add them to a position move
    // outward. Strict comparisons leave a point on either centre line to sur_axe.
    if (x < xm && y < ym)
        return {-1, -1};
    if (x < xm && y > ym)
        return {-1, 1};
    if (x > xm && y > ym)
        return {1, 1};
    if (x > xm && y < ym)
        return {1, -1};
    return sur_axe;
}

// A head from apex A with base centre B (base drawn when ferme), then the tick from P.
void fleche(Pt A, Pt B, Pt P, double ux, double uy, double L, bool ferme, int side)
{
    // (nx, ny) is (ux, uy) turned a quarter turn to the left, so side 1 puts the tick on the left
    // and -1 on the right; other values draw none. (ux, uy) is not normalised here and must have
    // length 1 to keep the proportions. With the 4L length used by the callers, the half-angle is
    // about 14.5 degrees.
    double w = 1.0352 * L, w2 = 2.0704 * L, nx = -uy, ny = ux;
    xline(A.x, A.y, B.x + w * nx, B.y + w * ny);
    if (ferme)
        xline(B.x + w * nx, B.y + w * ny, B.x - w * nx, B.y - w * ny);
    xline(A.x, A.y, B.x - w * nx, B.y - w * ny);
    if (side == -1 || side == 1)
        xline(P.x, P.y, P.x + side * w2 * nx, P.y + side * w2 * ny);
}

// One row of the filled arrowhead; on a pen device the rows form one zigzag path.
void rangee(int n, int row, int xa, int xb)
{
    if (type_periph != PERIPH_TRACEUR && type_periph != PERIPH_IMPRIMANTE) {
        if (n % 2 == 0)
            sysline(xb, row, xa, row);
        else
            sysline(xa, row, xb, row);
        return;
    }
    // Only row 0 positions the pen, so a run must start at n = 0 and count up by one. Row 0 goes
    // to xb and back to xa, row 1 runs xa to xb, row 2 xb to xa: each row begins on the side where
    // the previous one ended.
    if (n == 0)
        sysmove(xa, row);
    if (n % 2) {
        sysdraw(xa, row);
        sysdraw(xb, row);
    } else {
        sysdraw(xb, row);
        sysdraw(xa, row);
    }
}

}  // namespace

double recup_long_point(double k)
{
    int n = get_fenetre();
    return (get_xut_max(n) - get_xut_min(n)) * recup_cte_croix() * k;
}

void xpoint(double x, double y)
{
    croix(x, y, recup_long_point(1.0));
}

void xcarre(double x, double y)
{
    carre(x, y, recup_long_point(1.0));
}

void xpole(double x, double y)
{
    carre(x, y, recup_long_point(0.2));
}

void xlosan(double x, double y)
{
    double L = recup_long_point(1.0);
    const Pt p[] = {{-L, 0}, {0, L}, {L, 0}, {0, -L}, {-L, 0}};
    relie(x, y, p, 5);
}

// 0.866 as written, not the square root of 3 over 2: the figures keep their old proportions.
void xhexa(double x, double y)
{
    double L = recup_long_point(1.0), h = 0.866 * L;
    const Pt p[] = {{-L, 0}, {-L / 2, h}, {L / 2, h}, {L, 0}, {L / 2, -h}, {-L / 2, -h}, {-L, 0}};
    relie(x, y, p, 7);
}

void xtriangle(double x, double y)
{
    // With h = 0.866 L and the base L / 2 below (x, y), the corners are all about L away and the
    // sides about 1.732 L: an equilateral triangle centred on the point.
    double L = recup_long_point(1.0), h = 0.866 * L;
    const Pt p[] = {{-h, -L / 2}, {h, -L / 2}, {0, L}, {-h, -L / 2}};
    relie(x, y, p, 4);
}

void xtrianinv(double x, double y)
{
    double L = recup_long_point(1.0), h = 0.866 * L;
    const Pt p[] = {{-h, L / 2}, {h, L / 2}, {0, -L}, {-h, L / 2}};
    relie(x, y, p, 4);
}

void xciseau(double x, double y)
{
    croix(x, y, recup_long_point(0.5));
    auto [sx, sy] = quadrant(x, y, {1, 1});
    double D = recup_long_point(2.0);
    // The scissors are centred D away on each axis. The sign of sx is carried by u, which turns
    // the rings outward; v needs no sign because the loop draws both mirrored halves. The blade
    // tips at -4u fall back on the abscissa x.
    double X = x + sx * D, Y = y + sy * D, u = sx * D / 4, v = D / 4;
    for (int m : {1, -1}) {
        const Pt lame[] = {{-4 * u, m * -2 * v}, {u, m * v}};
        const Pt anneau[] = {{u, m * v}, {2 * u, m * 2 * v}, {u, m * 3 * v}, {0, m * 2 * v}, {u, m * v}};
        relie(X, Y, lame, 2);
        relie(X, Y, anneau, 5);
    }
}

void xaiguille(double x, double y)
{
    croix(x, y, recup_long_point(0.5));
    // On a centre line both signs are 0, so the points computed below all coincide with (x, y) and
    // the needle folds onto the cross.
    auto [sx, sy] = quadrant(x, y, {0, 0});
    double D = recup_long_point(2.0);
    double X = x + sx * D, Y = y + sy * D, X2 = X + sx * D, Y2 = Y + sy * D;
    double Xc = X2 + sx * D / 8, Yc = Y2 + sy * D / 8;
    xline(X, Y, X2, Y2);
    xcircle(Xc, Yc, X2, Y2);
    xline(Xc, Yc, Xc, Y2 + sy * D / 2);
    xline(Xc, Yc, X2 + sx * D / 2, Yc);
    xline(X2 + sx * D / 2, Yc, X2 + sx * D, Y2 + sy * D);
}

// The four styles differ in where (x, y) lies on a head 4L long: at the apex here and in xfleche4,
// whose base stays open, at the base centre in xfleche2, halfway in xfleche3. The side tick starts
// from the apex in each.
void xfleche1(double x, double y, double ux, double uy, double k, int side)
{
    double L = recup_long_point(k);
    fleche({x, y}, {x - 4 * L * ux, y - 4 * L * uy}, {x, y}, ux, uy, L, true, side);
}

void xfleche2(double x, double y, double ux, double uy, double k, int side)
{
    double L = recup_long_point(k);
    Pt A{x + 4 * L * ux, y + 4 * L * uy};
    fleche(A, {x, y}, A, ux, uy, L, true, side);
}

void xfleche3(double x, double y, double ux, double uy, double k, int side)
{
    double L = recup_long_point(k);
    Pt A{x + 2 * L * ux, y + 2 * L * uy};
    fleche(A, {x - 2 * L * ux, y - 2 * L * uy}, A, ux, uy, L, true, side);
}

void xfleche4(double x, double y, double ux, double uy, double k, int side)
{
    double L = recup_long_point(k);
    fleche({x, y}, {x - 4 * L * ux, y - 4 * L * uy}, {x, y}, ux, uy, L, false, side);
}

void xfleche(double x, double y, double ux, double uy, double k, int style, int side)
{
    switch (style) {
    case 1: xfleche1(x, y, ux, uy, k, side); break;
    case 2: xfleche2(x, y, ux, uy, k, side); break;
    case 3: xfleche3(x, y, ux, uy, k, side); break;
    case 4: xfleche4(x, y, ux, uy, k, side); break;
    default: break;
    }
}

void xfillfleche(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Pt P[3];
    usertosys(x1, y1, &P[0].x, &P[0].y);
    usertosys(x2, y2, &P[1].x, &P[1].y);
    usertosys(x3, y3, &P[2].x, &P[2].y);
    // The rows are not clipped, so with clipping on a single corner outside the window drops the
    // whole head.
    if (get_gere_clipping())
        for (const Pt& p : P)
            if (code_point(p.x, p.y) != 0)
                return;
    int s = type_periph == PERIPH_TRACEUR ? 4 : 1;
    // Orders the corners by rising y, which the row loops and the slopes below rely on.
    for (int i = 0; i < 2; i++)
        for (int j = i + 1; j < 3; j++)
            if (P[j].y < P[i].y)
                std::swap(P[i], P[j]);
    if (P[2].y - P[0].y <= 0.001)
        return;
    // Slopes are x per row. The edge from P[0] to P[2] spans the full height and bounds both
    // halves; the return above keeps its divisor away from zero.
    double m02 = (P[2].x - P[0].x) / (P[2].y - P[0].y);
    int row = (int)P[0].y + 1;
    if (P[1].y - P[0].y > 0.001) {
        double m01 = (P[1].x - P[0].x) / (P[1].y - P[0].y);
        // For (0, 0), (10, 4), (0, 10) m01 is 2.5, so rows 1, 2, 3 end at x = 2, 5, 7. Row 4 is
        // left to the second loop, which goes on from the same row and neither repeats nor skips
        // one.
        for (int n = 0; row < P[1].y; n++, row += s)
            rangee(n, row, (int)(P[0].x + m02 * (row - P[0].y)), (int)(P[0].x + m01 * (row - P[0].y)));
    } else {
        // A level lower edge has no rows of its own and is drawn as one line.
        sysline((int)P[0].x, (int)P[0].y, (int)P[1].x, (int)P[1].y);
    }
    if (P[2].y - P[1].y > 0.001) {
        double m12 = (P[2].x - P[1].x) / (P[2].y - P[1].y);
        for (int n = 0; row <= P[2].y; n++, row += s)
            rangee(n, row, (int)(P[0].x + m02 * (row - P[0].y)), (int)(P[1].x + m12 * (row - P[1].y)));
    } else {
        sysline((int)P[1].x, (int)P[1].y, (int)P[2].x, (int)P[2].y);
    }
}

void xretour(double x, double y, int sens)
{
    // sens scales only the x offsets, so 1 and -1 give mirror images.
    double L = recup_long_point(1.0), u = L * sens;
    const Pt haut[] = {{0, 0},          {2 * u, 4.33 * L}, {3 * u, 4.33 * L}, {1.5 * u, 0.866 * L},
                       {8 * u, 0.866 * L}, {8 * u, 3 * L},    {9 * u, 3 * L},    {9 * u, -0.866 * L}};
    // Both paths start at (x, y) and end at (9u, -0.866 L), so together they close the outline.
    const Pt bas[] = {{0, 0}, {2 * u, -4.33 * L}, {3 * u, -4.33 * L}, {1.5 * u, -0.866 * L}, {9 * u, -0.866 * L}};
    relie(x, y, haut, 8);
    relie(x, y, bas, 5);
}
