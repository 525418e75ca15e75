// Plane geometry of one work element: angles, ends, tangents, distances, projection, offset,
// reversal, area term and point equality. Lines: start, direction angle, end; arcs: centre,
// radius, start angle, end angle (counter-clockwise when start < end).
#include "po_con.h"

#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double deux_pi = 6.283185307179586;
// Lengths below this count as zero when dividing; whether points coincide is judged with toler_po
// instead.
constexpr double seuil = 1e-10;

}  // namespace

// Divides by the larger component, so a near-vertical direction causes no overflow. The direction
// (1,0) gives 2 pi, not 0, while a null vector gives 0.
double angle_p(double dx, double dy)
{
    if (std::fabs(dx) < seuil && std::fabs(dy) < seuil)
        return 0.0;
    double a;
    if (std::fabs(dx) < std::fabs(dy)) {
        a = std::atan(-dx / dy);
        if (dy > 0)
            a += pi;
        a -= pi / 2;
        if (a < 0)
            a += deux_pi;
        if (a >= deux_pi)
            a -= deux_pi;
        return a;
    }
    a = std::atan(dy / dx);
    if (dx < 0)
        a += pi;
    if (a <= 0)
        a += deux_pi;
    return a;
}

// Moves *a by at most one turn so that it follows *ref in the direction sens. With ref = 6 and a =
// 0.5, sens 1 gives about 6.78. Angles more than a turn apart are not brought together.
void cor_p(double* ref, double* a, int sens)
{
    if (sens == 1) {
        if (*a < *ref)
            *a += deux_pi;
    } else if (*ref < *a) {
        *a -= deux_pi;
    }
}

// which is 1 for the start and 2 for the end; for arcs it selects e[3] or e[4]. An unknown kind
// leaves pt as it was.
int rech_ext_p(int which, int kind, double* e, double* pt)
{
    switch (kind) {
    case 1:
    case 4:
    case 5:
    case 8:
        pt[0] = e[0];
        pt[1] = e[1];
        break;
    case 2:
        pt[0] = which == 1 ? e[0] : e[3];
        pt[1] = which == 1 ? e[1] : e[4];
        break;
    case 3: {
        // This changes the caller's array: a negative radius becomes positive there too.
        e[2] = std::fabs(e[2]);
        const double t = e[2 + which];
        pt[0] = e[0] + e[2] * std::cos(t);
        pt[1] = e[1] + e[2] * std::sin(t);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Works on a copy because rech_ext_p may rewrite the radius. Elements other than lines and arcs
// have one point, returned as both ends.
void extremites_p(const elt_trav& e, double* debut, double* fin)
{
    double g[5] = {e.g[0], e.g[1], e.g[2], e.g[3], e.g[4]};
    rech_ext_p(1, e.type, g, debut);
    if (e.type == 2 || e.type == 3) {
        rech_ext_p(2, e.type, g, fin);
    } else {
        fin[0] = debut[0];
        fin[1] = debut[1];
    }
}

// Any non-zero which means the start, and 0 the end, unlike rech_ext_p. The vector points along
// travel, and t is untouched for other kinds.
int vect_tgt_p(int which, int kind, double* e, double* t)
{
    if (kind == 2) {
        t[0] = e[3] - e[0];
        t[1] = e[4] - e[1];
    } else if (kind == 3) {
        const double s = e[3] < e[4] ? 1.0 : -1.0;
        double p[2];
        rech_ext_p(which != 0 ? 1 : 2, 3, e, p);
        t[0] = -(p[1] - e[1]) * s;
        t[1] = (p[0] - e[0]) * s;
    } else {
        return 0;
    }
    const double l = std::hypot(t[0], t[1]);
    if (l > seuil) {
        t[0] /= l;
        t[1] /= l;
    }
    return 0;
}

double pdistd_p(double* pt, double* e, int bounded)
{
    const double c = std::cos(e[2]), s = std::sin(e[2]);
    const double dx = pt[0] - e[0], dy = pt[1] - e[1];
    double d = dx * s - dy * c;
    if (bounded == 1) {
        double q, a, b;
        // q is the foot of the perpendicular, measured on the axis where the segment is longer, so
        // a vertical or horizontal segment still gives a usable interval.
        if (std::fabs(e[4] - e[1]) < std::fabs(e[3] - e[0])) {
            q = pt[0] - d * s, a = e[0], b = e[3];
        } else {
            q = pt[1] + d * c, a = e[1], b = e[4];
        }
        const double lo = std::fmin(a, b), hi = std::fmax(a, b);
        if (q < lo || q > hi) {
            // Beyond the end on that side of the interval.
            const bool debut = (q < lo) == (a <= b);
            const double ex = debut ? e[0] : e[3], ey = debut ? e[1] : e[4];
            d = std::hypot(pt[0] - ex, pt[1] - ey);
        }
    }
    return std::fabs(d);
}

double pdistc_p(double* pt, double* e, int bounded)
{
    const double r = std::fabs(e[2]);
    double d = std::hypot(pt[0] - e[0], pt[1] - e[1]) - r;
    if (bounded == 1) {
        // The sweep test wants the start within one turn; an arc given from another turn is
        // the same arc.
        const double tour = std::floor(e[3] / deux_pi) * deux_pi;
        double a1 = e[3] - tour;
        const double a2 = e[4] - tour;
        const int s = a1 < a2 ? 1 : -1;
        double phi = angle_p(pt[0] - e[0], pt[1] - e[1]);
        cor_p(&a1, &phi, s);
        // Outside the sweep the nearest end counts. For a unit arc from 0 to pi/2 and the point
        // (0,-3), the ends are about 3.16 and 4 away, so the result is 3.16.
        if ((s == 1 && phi > a2) || (s == -1 && phi < a2)) {
            double g[5] = {e[0], e[1], r, e[3], e[4]};
            double p1[2], p2[2];
            rech_ext_p(1, 3, g, p1);
            rech_ext_p(2, 3, g, p2);
            d = std::fmin(std::hypot(pt[0] - p1[0], pt[1] - p1[1]), std::hypot(pt[0] - p2[0], pt[1] - p2[1]));
        }
    }
    return std::fabs(d);
}

// Types other than point, line and arc give 0, which a caller cannot tell from contact.
double pdiste_p(double* pt, elt_trav e)
{
    switch (e.type) {
    case 1:
        return std::hypot(pt[0] - e.g[0], pt[1] - e.g[1]);
    case 2:
        return pdistd_p(pt, e.g, 1);
    case 3:
        return pdistc_p(pt, e.g, 1);
    default:
        return 0.0;
    }
}

int app_elt_p(int kind, double* e, double* pt)
{
    if (kind == 2)
        return pdistd_p(pt, e, 1) < toler_po ? 1 : 0;
    if (kind == 3)
        return pdistc_p(pt, e, 1) < toler_po ? 1 : 0;
    return 0;
}

// Projects on the endless line or the full circle, so the result may lie outside the element.
void projection_p(elt_trav e, double* pt)
{
    if (e.type == 1) {
        pt[0] = e.g[0];
        pt[1] = e.g[1];
    } else if (e.type == 2) {
        const double c = std::cos(e.g[2]), s = std::sin(e.g[2]);
        const double h = c * (pt[1] - e.g[1]) - s * (pt[0] - e.g[0]);
        pt[0] += h * s;
        pt[1] -= h * c;
    } else if (e.type == 3) {
        const double dx = pt[0] - e.g[0], dy = pt[1] - e.g[1], d = std::hypot(dx, dy);
        if (d <= seuil)
            return;  // the centre has no projection: left where it is
        const double k = std::fabs(e.g[2]) / d;
        pt[0] = e.g[0] + k * dx;
        pt[1] = e.g[1] + k * dy;
    }
}

void decale_p(int kind, double* e, int side, double dist, int* kind_out, double* out)
{
    *kind_out = kind;
    for (int i = 0; i < 5; i++)
        out[i] = e[i];
    // side 1 is the left of travel. For an arc, left is towards the centre when it runs
    // counter-clockwise: radius 5, dist 2 gives 3, and 7 when it runs clockwise.
    if (kind == 2) {
        const double ox = -side * dist * std::sin(e[2]), oy = side * dist * std::cos(e[2]);
        out[0] += ox, out[1] += oy, out[3] += ox, out[4] += oy;
    } else if (kind == 3) {
        const double r = std::fabs(e[2]);
        const double r2 = e[3] > e[4] ? r + side * dist : r - side * dist;
        if (r2 > toler_po) {
            out[2] = r2;
            return;
        }
        // Collapsed into the point at dist from both ends, on the side of the offset.
        double g[5] = {e[0], e[1], r, e[3], e[4]}, p1[2], p2[2];
        rech_ext_p(1, 3, g, p1);
        rech_ext_p(2, 3, g, p2);
        const double mx = (p1[0] + p2[0]) / 2, my = (p1[1] + p2[1]) / 2;
        const double l = std::hypot(p2[0] - p1[0], p2[1] - p1[1]), h = l / 2;
        const double ux = l > seuil ? (p2[0] - p1[0]) / l : 0.0, uy = l > seuil ? (p2[1] - p1[1]) / l : 0.0;
        // Example: a unit half circle from 0 to pi, side 1, dist 2. The half chord is 1, so k is
        // -1.73 and the point is (0,-1.73), at 2 from both ends. If dist is shorter than the half
        // chord, the root is held at 0 and the chord's middle is used.
        const double k = -side * std::sqrt(std::fmax(0.0, dist * dist - h * h));
        *kind_out = 1;
        out[0] = mx + k * uy;
        out[1] = my - k * ux;
        out[2] = out[3] = out[4] = 0.0;
    }
}

void reorg_p(int kind, double* e)
{
    if (kind == 2) {
        for (int i = 0; i < 2; i++) {
            const double t = e[i];
            e[i] = e[3 + i];
            e[3 + i] = t;
        }
        e[2] += pi;
        if (e[2] > deux_pi)
            e[2] -= deux_pi;
    } else if (kind == 3) {
        // The sweep is kept apart so that bringing the new start into one turn cannot alter it:
        // 3pi/2 to 5pi/2 becomes pi/2 to -pi/2.
        const double w = e[4] - e[3];
        double a = e[4];
        if (a > deux_pi)
            a -= deux_pi;
        if (a < 0)
            a += deux_pi;
        e[3] = a;
        e[4] = a - w;
    }
}

// Signed area between the element and the x axis; summed over a closed contour it is negative for
// counter-clockwise travel. *len is added to, so the caller must set it to zero first.
double surf_elt_p(elt_trav e, double* len)
{
    if (e.type == 2) {
        *len += std::hypot(e.g[3] - e.g[0], e.g[4] - e.g[1]);
        return (e.g[3] - e.g[0]) * (e.g[1] + e.g[4]) / 2;
    }
    if (e.type == 3) {
        const double r = std::fabs(e.g[2]);
        double g[5] = {e.g[0], e.g[1], r, e.g[3], e.g[4]}, p1[2], p2[2];
        rech_ext_p(1, 3, g, p1);
        rech_ext_p(2, 3, g, p2);
        *len += std::fabs(e.g[3] - e.g[4]) * r;
        // The arc is replaced by its two radii, end to centre and back, plus the sector. On a full
        // counter-clockwise unit circle the radii cancel and -pi remains.
        return (p2[0] - e.g[0]) * (e.g[1] + p2[1]) / 2 + (e.g[0] - p1[0]) * (p1[1] + e.g[1]) / 2 +
               r * r / 2 * (e.g[3] - e.g[4]);
    }
    return 0.0;
}

// Compared axis by axis with a strict limit, so a difference of exactly toler_po counts as
// distinct.
int egalite_p(double* p, double* q)
{
    return std::fabs(p[0] - q[0]) < toler_po && std::fabs(p[1] - q[1]) < toler_po ? 1 : 0;
}
