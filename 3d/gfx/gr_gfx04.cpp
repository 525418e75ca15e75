// The grid and the grid origin mark in exclusive-or, fixed pixel pictograms, filled discs and
// filled ellipses.
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"

#include "zvx11.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

// Draws the grid and origin mark, pictograms of fixed pixel size, and filled discs and ellipses.
// The grid and the origin mark set their attributes through attributs_mire and leave them in force
// on return; the other figures use the attributes current at the call. Pictograms convert only
// their anchor point to pixels and go straight to the device calls, without the clipping that
// xline provides. The filled ellipse is built from horizontal chords and puts the drawing colour
// back after each pair of edge pixels.
const double PI = 3.14159265358979323846;

void attributs_mire(void)
{
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
}

// Node count of a grid side; held below INT_MAX so that the cast stays defined.
int nombre_pas(double longueur, double step)
{
    double n = longueur / step;
    // A NaN also takes this branch. INT_MAX itself would make the callers' test i <= nx true for
    // every int, so the counter would overflow.
    if (!(n < (double)INT_MAX))
        return INT_MAX - 1;
    return (int)n;
}

void croix_de_traits(int px, int py)
{
    // The strokes run from 5 to 8 pixels out, leaving the middle free for the circle xsymbole
    // draws.
    sysline(px - 5, py, px - 8, py);
    sysline(px + 5, py, px + 8, py);
    sysline(px, py - 5, px, py - 8);
    sysline(px, py + 5, px, py + 8);
}

void symbole_203(int px, int py)
{
    // 306 and 233 (+ 360) are the whole-degree directions of (3, -4) and (-3, -4): the gap of the
    // open circle is at the bottom, where the box hangs.
    sysell(px, py, 5, 5, 306, 593);
    // The lower box corners at (3, -4) and (-3, -4) are 5 pixels from the centre, so they meet the
    // ends of the arc.
    sysline(px - 3, py - 10, px + 3, py - 10);
    sysline(px + 3, py - 10, px + 3, py - 4);
    sysline(px + 3, py - 4, px - 3, py - 4);
    sysline(px - 3, py - 4, px - 3, py - 10);
    sysline(px - 1, py - 4, px - 3, py);
    sysline(px + 1, py - 4, px + 3, py);
    sysline(px - 3, py, px + 3, py);
    sysline(px - 7, py, px - 10, py);
    sysline(px + 7, py, px + 10, py);
    sysline(px, py + 7, px, py + 10);
    sysline(px - 5, py + 5, px - 6, py + 6);
    sysline(px + 5, py + 5, px + 6, py + 6);
}

void symbole_204(int px, int py, double angle)
{
    // 10 pi: the element's direction projects to nothing in the view.
    if (std::fabs(angle - 31.41592653589793) < 0.001) {
        // Without this case cos(10 pi) = 1 would draw the symbol as if its angle were 0.
        sysell(px, py, 5, 5, 0, 360);
        sysell(px, py, 8, 8, 0, 360);
        return;
    }
    double c = std::cos(angle), s = std::sin(angle);
    // Turns offsets along and across the direction by angle, in radians, then truncates: at pi /
    // 2, (8, 5) lands at (px - 5, py + 8).
    auto seg = [&](int a1, int b1, int a2, int b2) {
        sysline((int)(px + a1 * c - b1 * s), (int)(py + a1 * s + b1 * c), (int)(px + a2 * c - b2 * s),
                (int)(py + a2 * s + b2 * c));
    };
    seg(0, 5, -8, 5);
    seg(-8, 5, -8, -5);
    seg(-8, -5, 0, -5);
    seg(0, -8, 0, 8);
    seg(0, 8, 8, 8);
    seg(8, 8, 8, -8);
    seg(8, -8, 0, -8);
    seg(8, 8, 35, 15);
    seg(8, -8, 35, -15);
}

}  // namespace

void xorigin(double x, double y)
{
    // Exact comparison: one zero coordinate is enough to draw nothing.
    if (x == 0.0 || y == 0.0)
        return;
    attributs_mire();
    double L = recup_long_point(1.0);
    xline(x, y - L, x + L, y - L);
    xline(x + L, y - L, x + L, y);
    xline(x, y + L, x - L, y + L);
    xline(x - L, y + L, x - L, y);
    xfill(x - L, y - L, x, y);
    xfill(x, y, x + L, y + L);
}

void xgrille_cart(double x0, double y0, double x1, double y1, double step, int mode)
{
    double ax, ay, ox, oy;
    usertosys(step, step, &ax, &ay);
    usertosys(0, 0, &ox, &oy);
    // Pixel spacing of the nodes, with the window's offset taken out. Below 2 pixels the grid
    // would merge into a solid area, so it is not drawn.
    double dxp = ax - ox, dyp = ay - oy;
    attributs_mire();
    // Written so that a step that is not a number draws nothing either.
    if (!(dxp >= 2.0 && dyp >= 2.0))
        return;
    // Counts steps, not nodes, hence the <= in the loops: 0 to 10 by 3 gives 3 steps and nodes at
    // 0, 3, 6, 9.
    int nx = nombre_pas(x1 - x0, step), ny = nombre_pas(y1 - y0, step);
    double px, py;
    if (mode == 0) {
        double xi = x0;
        for (int i = 0; i <= nx; i++, xi += step) {
            double yj = y0;
            for (int j = 0; j <= ny; j++, yj += step) {
                // Converting each node afresh keeps truncation errors from adding up: at 2.5
                // pixels a step, offsets from a whole pixel are 0, 2, 5, 7.
                usertosys(xi, yj, &px, &py);
                syspixel((int)px, (int)py);
            }
        }
    } else if (mode == 1) {
        double ex, ey;
        // Lines stop at the last node, 9 in that example, not at x1 or y1.
        usertosys(x0 + nx * step, y0 + ny * step, &ex, &ey);
        double xi = x0;
        for (int i = 0; i <= nx; i++, xi += step) {
            usertosys(xi, y0, &px, &py);
            sysline((int)px, (int)py, (int)px, (int)ey);
        }
        double yj = y0;
        for (int j = 0; j <= ny; j++, yj += step) {
            usertosys(x0, yj, &px, &py);
            sysline((int)px, (int)py, (int)ex, (int)py);
        }
    }
}

void xsymbole(int code, double x, double y, double angle)
{
    double ux, uy;
    usertosys(x, y, &ux, &uy);
    int px = (int)ux, py = (int)uy;
    // Only 204 uses the angle, and an unknown code draws nothing. The circle of 205 leaves a
    // one-pixel gap before the strokes; that of 206 reaches them.
    switch (code) {
    case 203: symbole_203(px, py); break;
    case 204: symbole_204(px, py, angle); break;
    case 205:
        sysell(px, py, 4, 4, 0, 360);
        croix_de_traits(px, py);
        break;
    case 206:
        sysell(px, py, 5, 5, 0, 360);
        croix_de_traits(px, py);
        break;
    default: break;
    }
}

void xpac_man(double xc, double yc, double r)
{
    double cx, cy, ax, ay, ox, oy;
    usertosys(xc, yc, &cx, &cy);
    usertosys(0, r, &ax, &ay);
    usertosys(0, 0, &ox, &oy);
    syspacman((int)cx, (int)cy, (int)(ay - oy));
}

void xpac_man_ellipse(double xc, double yc, double a, double b, double theta)
{
    double ux0, uy0, ux1, uy1;
    systouser(0, 0, &ux0, &uy0);
    systouser(1, 1, &ux1, &uy1);
    // The difference of the two conversions is one pixel in user units; dt is the angle that
    // covers one pixel height at radius a. For a = 100 pixels dt is 0.01, which gives 313 chords.
    double dt = (uy1 - uy0) / a, px1 = ux1 - ux0;
    // A zero or negative semi-axis would step by nothing or backwards and never end.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    double c = std::cos(theta), s = std::sin(theta), phi;
    if (std::fabs(s) > 0.0001) {
        // Setting the derivative of y(t) to zero gives tan t = (b / a)(c / s), so phi is where the
        // ellipse is highest or lowest.
        phi = std::atan((b / a) * (c / s));
    } else {
        // Here c / s would be huge or undefined. Swapping both pairs shifts the parameter by a
        // quarter turn, so that y follows cos t and its extreme falls at phi, close to a multiple
        // of pi.
        phi = theta;
        std::swap(c, s);
        std::swap(a, b);
    }
    if (phi < 0)
        phi += 2 * PI;
    double t0 = phi > PI ? phi : phi + PI, t1 = t0 + PI;
    auto E = [&](double t, double* ex, double* ey) {
        *ex = xc + a * std::cos(t) * c - b * std::sin(t) * s;
        *ey = yc + b * std::sin(t) * c + a * std::cos(t) * s;
    };
    double t = t0 + dt;
    // t is t0 + k dt, so t - 2k dt is t0 - k dt. Parameters equally far from an extreme of y share
    // the same y, which is why both ends of the chord can use Py.
    for (int k = 1; t < t1 - dt; t += dt, k++) {
        double Px, Py, Qx, Qy;
        E(t, &Px, &Py);
        E(t - 2 * k * dt, &Qx, &Qy);
        xline(Px - px1, Py, Qx + px1, Py);
        // The next chord needs the fill colour again, so it is saved before the two edge pixels
        // and restored after them.
        int garde = lecattribut_tracer_couleur();
        sysattribut_tracer_couleur(recup_couleur_contrastee());
        xpixel(Px, Py);
        xpixel(Qx, Py);
        sysattribut_tracer_couleur(garde);
    }
}
