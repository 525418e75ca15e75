// Drawing in user coordinates: outcodes and segment clipping, lines, polylines, polygons, arcs.
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gx_int.h"

#include "zvx11.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Takes figures in user coordinates, turns them into pixels with usertosys and hands them to the
// device drawing calls. Single lines are cut to the current window in doubles by clipseg before
// the cast to int. Polylines and polygons first go whole into a 16-bit point buffer through
// convertit, and are clipped here only when a vertex does not fit. Circles, arcs, ellipses, pixels
// and filled rectangles are passed on with no clipping at this level. The _calcul functions fill a
// caller's buffer instead of drawing.
const double PI = 3.14159265358979323846;

// Direction of (dx, dy) in radians in [0, 2pi).
double angleg(double dx, double dy)
{
    // A near-vertical direction would divide by almost zero. The null vector lands here too and
    // gives 3pi/2.
    if (std::fabs(dx) < 1e-5)
        return dy > 0 ? PI / 2 : 3 * PI / 2;
    // atan covers only the right half plane, hence the corrections below: (3, -4) gives -53.13
    // degrees, then 306.87; (-3, -4) gives 53.13, then 233.13.
    double a = std::atan(dy / dx);
    if (dx < 0)
        a += PI;
    if (a < -1e-5)
        a += 2 * PI;
    // A direction a hair below the x axis counts as 0; adding 2pi would make it 359 once the
    // callers truncate to whole degrees.
    if (a < 0)
        a = 0;
    return a;
}

// A pixel value as an int, truncated toward zero; values far beyond any screen are held at
// +-2^30 so that the cast is defined and later sums stay within 32 bits.
int32_t tronque(double v)
{
    const double borne = 1073741824.0;
    // Written as a negation so that a NaN, for which the comparison is false, also leaves here and
    // never reaches the cast.
    if (!(v > -borne))
        return -(int32_t)borne;
    if (v > borne)
        return (int32_t)borne;
    return (int32_t)v;
}

bool tient_16(int32_t v)
{
    return v >= INT16_MIN && v <= INT16_MAX;
}

int16_t sature_16(int32_t v)
{
    return (int16_t)(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

struct Pixel {
    double x, y;
};

std::vector<Pixel> pixels(const double* points, int n)
{
    std::vector<Pixel> p(n > 0 ? n : 0);
    for (int i = 0; i < n; i++)
        usertosys(points[3 * i], points[3 * i + 1], &p[i].x, &p[i].y);
    return p;
}

// Converts into the window layer's frame; false when a vertex does not fit 16 bits.
bool convertit(const std::vector<Pixel>& p, GRX_POINT_POLY* tampon, bool saturer)
{
    int32_t H = hauteur_active();
    bool tient = true;
    for (size_t i = 0; i < p.size(); i++) {
        // The buffer holds H minus the pixel y, whereas sysline is given the pixel y unchanged;
        // the two conventions must not be mixed.
        int32_t x = tronque(p[i].x), y = H - tronque(p[i].y);
        tient = tient && tient_16(x) && tient_16(y);
        // Without saturer the first misfit stops the work and leaves the buffer partly filled, so
        // the caller must not draw from it. With saturer every vertex is written, 40000 becoming
        // 32767.
        if (!tient && !saturer)
            return false;
        tampon[i].x = sature_16(x);
        tampon[i].y = sature_16(y);
    }
    return tient;
}

// A polyline with a vertex beyond 16 bits: each segment clipped to the window in doubles first.
void polyline_par_segments(const std::vector<Pixel>& p)
{
    for (size_t i = 0; i + 1 < p.size(); i++) {
        double x1 = p[i].x, y1 = p[i].y, x2 = p[i + 1].x, y2 = p[i + 1].y;
        int visible = 0;
        clipseg(&x1, &y1, &x2, &y2, &visible);
        if (visible)
            sysline((int)x1, (int)y1, (int)x2, (int)y2);
    }
}

// One edge of the window for the polygon clipper: keeps the points with dedans() true.
template <class Dedans, class Coupe>
std::vector<Pixel> coupe_bord(const std::vector<Pixel>& in, Dedans dedans, Coupe coupe)
{
    std::vector<Pixel> out;
    for (size_t i = 0; i < in.size(); i++) {
        const Pixel& a = in[i];
        // The modulo pairs the last point with the first, so the outline closes without a repeated
        // vertex.
        const Pixel& b = in[(i + 1) % in.size()];
        bool da = dedans(a), db = dedans(b);
        if (da)
            out.push_back(a);
        // The two ends lie on opposite sides of the border, so they differ in the tested
        // coordinate and coupe does not divide by zero. With E = 0, the edge (-10, 0) to (10, 20)
        // is cut at (0, 10).
        if (da != db)
            out.push_back(coupe(a, b));
    }
    return out;
}

// A polygon with a vertex beyond 16 bits, cut to the window's pixel rectangle.
std::vector<Pixel> polygone_dans_fenetre(std::vector<Pixel> p)
{
    int n = get_fenetre();
    double g = get_xfen_g(n), d = get_xfen_d(n), b = get_yfen_b(n), h = get_yfen_h(n);
    auto en_x = [](double E) {
        return [E](const Pixel& a, const Pixel& c) {
            return Pixel{E, a.y + (c.y - a.y) * (E - a.x) / (c.x - a.x)};
        };
    };
    auto en_y = [](double E) {
        return [E](const Pixel& a, const Pixel& c) {
            return Pixel{a.x + (c.x - a.x) * (E - a.y) / (c.y - a.y), E};
        };
    };
    // Each border cuts the result of the previous one; the outcome may have more vertices than the
    // input, or none.
    p = coupe_bord(p, [g](const Pixel& q) { return q.x >= g; }, en_x(g));
    if (!p.empty())
        p = coupe_bord(p, [d](const Pixel& q) { return q.x <= d; }, en_x(d));
    if (!p.empty())
        p = coupe_bord(p, [b](const Pixel& q) { return q.y >= b; }, en_y(b));
    if (!p.empty())
        p = coupe_bord(p, [h](const Pixel& q) { return q.y <= h; }, en_y(h));
    return p;
}

void trace_polyline(double* points, GRX_POINT_POLY* tampon, int n)
{
    std::vector<Pixel> p = pixels(points, n);
    if (convertit(p, tampon, false))
        syspolyline(tampon, n);
    else
        polyline_par_segments(p);
}

}  // namespace

// One bit per side: 1 left, 2 right, 4 below, 8 above, so a point left of and above the window
// gives 9 and 0 means inside. The border counts as inside, which lets clipseg finish once an end
// sits exactly on it.
int code_point(double x, double y)
{
    int n = get_fenetre();
    int c = 0;
    if (x < (double)get_xfen_g(n))
        c = 1;
    else if (x > (double)get_xfen_d(n))
        c = 2;
    if (y < (double)get_yfen_b(n))
        c += 4;
    else if (y > (double)get_yfen_h(n))
        c += 8;
    return c;
}

// Moves an outside end onto a border until both codes are 0 or share a bit, which means both ends
// lie beyond one side. In a window 0..100, (-50, 50) to (150, 50) first becomes (0, 50) to (150,
// 50); the ends are then swapped and 150 is cut to 100. The coordinates are written back even when
// visible is 0.
void clipseg(double* x1, double* y1, double* x2, double* y2, int* visible)
{
    int n = get_fenetre();
    int c1 = code_point(*x1, *y1), c2 = code_point(*x2, *y2);
    int echanges = 0;
    double ax = *x1, ay = *y1, bx = *x2, by = *y2;
    while ((c1 & c2) == 0 && (c1 | c2) != 0) {
        if (c1 == 0) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(c1, c2);
            echanges++;
        }
        if (c1 & 3) {
            double E = (c1 & 1) ? get_xfen_g(n) : get_xfen_d(n);
            if (std::fabs(bx - ax) < 0.001) {
                // Too narrow to divide by; 15 in both codes gives them a common bit, so the final
                // test reports the segment as not visible.
                c1 = c2 = 15;
                break;
            }
            ay = ay + (by - ay) * (E - ax) / (bx - ax);
            ax = E;
        } else {
            double E = (c1 & 4) ? get_yfen_b(n) : get_yfen_h(n);
            if (std::fabs(by - ay) < 0.001) {
                c1 = c2 = 15;
                break;
            }
            ax = ax + (bx - ax) * (E - ay) / (by - ay);
            ay = E;
        }
        c1 = code_point(ax, ay);
    }
    // An odd number of swaps left the ends reversed; the caller gets its first point back first.
    if (echanges % 2) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    *x1 = ax;
    *y1 = ay;
    *x2 = bx;
    *y2 = by;
    *visible = (c1 & c2) == 0 ? 1 : 0;
}

void xline(double x1, double y1, double x2, double y2)
{
    double a, b, c, d;
    usertosys(x1, y1, &a, &b);
    usertosys(x2, y2, &c, &d);
    int visible = 0;
    clipseg(&a, &b, &c, &d, &visible);
    if (visible)
        sysline((int)a, (int)b, (int)c, (int)d);
}

// Same path as xline, but stores the clipped ends as x, H - y pairs in s, which needs room for
// four values. Returns 0 and leaves s untouched when nothing is visible.
int xline_calcul(double x1, double y1, double x2, double y2, int16_t* s)
{
    double a, b, c, d;
    usertosys(x1, y1, &a, &b);
    usertosys(x2, y2, &c, &d);
    int visible = 0;
    clipseg(&a, &b, &c, &d, &visible);
    if (!visible)
        return 0;
    const int H = hauteur_active();
    s[0] = int16_t((int)a);
    s[1] = int16_t(H - (int)b);
    s[2] = int16_t((int)c);
    s[3] = int16_t(H - (int)d);
    return 1;
}

void xpolyline(double* points, int n)
{
    if (n <= 0)
        return;
    // Counted at 4 bytes per point, so GRX_POINT_POLY must not grow beyond that; grx_free below is
    // given the same size.
    auto* tampon = (GRX_POINT_POLY*)grx_malloc(4u * (unsigned)n);
    if (!tampon)
        return;
    trace_polyline(points, tampon, n);
    grx_free((char*)tampon, 4u * (unsigned)n);
}

void xpolyline_alloue(double* points, GRX_POINT_POLY* tampon, int n)
{
    if (n > 0)
        trace_polyline(points, tampon, n);
}

// Only fills the buffer, which must hold n points; vertices out of range are clamped rather than
// clipped, so their segments may change slope.
void xpolyline_calcul(double* points, GRX_POINT_POLY* tampon, int n)
{
    if (n > 0)
        convertit(pixels(points, n), tampon, true);
}

void xfillpolygone(double* points, int n)
{
    if (n <= 0)
        return;
    std::vector<Pixel> p = pixels(points, n);
    auto* tampon = (GRX_POINT_POLY*)grx_malloc(4u * (unsigned)n);
    if (!tampon)
        return;
    if (convertit(p, tampon, false)) {
        fillpolygone(tampon, n);
    } else {
        std::vector<Pixel> q = polygone_dans_fenetre(p);
        std::vector<GRX_POINT_POLY> t(q.size());
        // Cutting can leave fewer than three points, which enclose nothing, or add some: a square
        // with one corner cut off has five. Hence the separate vector instead of tampon.
        if (q.size() >= 3) {
            convertit(q, t.data(), true);
            fillpolygone(t.data(), (int)t.size());
        }
    }
    grx_free((char*)tampon, 4u * (unsigned)n);
}

void xcircle(double xc, double yc, double xp, double yp)
{
    double cx, cy, r = std::hypot(xp - xc, yp - yc), a, b, c, d;
    usertosys(xc, yc, &cx, &cy);
    // The pixel radius is the length of r along the y axis; subtracting the image of (0, 0)
    // removes the window's offset.
    usertosys(0, r, &a, &b);
    usertosys(0, 0, &c, &d);
    syscircle((int)cx, (int)cy, (int)(b - d));
}

void xarc(double xc, double yc, double x1, double y1, double x2, double y2)
{
    double cx, cy, r = std::hypot(x1 - xc, y1 - yc), a, b, c, d;
    usertosys(xc, yc, &cx, &cy);
    usertosys(r, 0, &a, &b);
    usertosys(0, 0, &c, &d);
    double a1 = angleg(x1 - xc, y1 - yc) * 180 / PI, a2 = angleg(x2 - xc, y2 - yc) * 180 / PI;
    // The end must not precede the start: 306 to 233 becomes 306 to 593. Equal whole degrees stay
    // equal here, unlike in xellipse.
    if ((int)a2 < (int)a1)
        a2 += 360;
    sysarc((int)cx, (int)cy, (int)(a - c), (int)a1, (int)a2);
}

void xellipse(double xc, double yc, double xa, double ya, double xb, double yb, double xe, double ye)
{
    double cx, cy, ra = std::hypot(xa - xc, ya - yc), rb = std::hypot(xb - xc, yb - yc);
    double ax, ay, bx, by, ox, oy;
    usertosys(xc, yc, &cx, &cy);
    usertosys(ra, 0, &ax, &ay);
    usertosys(0, rb, &bx, &by);
    usertosys(0, 0, &ox, &oy);
    double a1 = angleg(xa - xc, ya - yc) * 180 / PI, a2 = angleg(xe - xc, ye - yc) * 180 / PI;
    // Equal whole degrees also gain a turn, so an end point in the start direction gives 360
    // degrees of sweep.
    if ((int)a1 >= (int)a2)
        a2 += 360;
    sysell((int)cx, (int)cy, (int)(ax - ox), (int)(by - oy), (int)a1, (int)a2);
}

void xpixel(double x, double y)
{
    double px, py;
    usertosys(x, y, &px, &py);
    syspixel((int)px, (int)py);
}

void xfill(double x1, double y1, double x2, double y2)
{
    double a, b, c, d;
    usertosys(x1, y1, &a, &b);
    usertosys(x2, y2, &c, &d);
    sysfill((int)a, (int)b, (int)c, (int)d);
}
