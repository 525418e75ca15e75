// Intersection of two work elements, trimming at a point, the corner test of the offsets and
// the point/element tests they share. Points are three doubles, the third carried along.
#include "po_in.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double deux_pi = 6.283185307179586;
// Two lines count as parallel when the sine of the angle between them is no larger than this.
constexpr double seuil = 1e-10;

struct Boite {
    double xmin, xmax, ymin, ymax;
};

// The box of an element's ends, widened to the full circle for an arc.
Boite boite(int kind, double* g, const double* a, const double* b)
{
    Boite r{std::fmin(a[0], b[0]), std::fmax(a[0], b[0]), std::fmin(a[1], b[1]), std::fmax(a[1], b[1])};
    if (kind == 3) {
        // Only the size of the radius widens the box; a negative value would push the limits
        // inwards.
        const double ra = std::fabs(g[2]);
        r.xmin = std::fmin(r.xmin, g[0] - ra), r.xmax = std::fmax(r.xmax, g[0] + ra);
        r.ymin = std::fmin(r.ymin, g[1] - ra), r.ymax = std::fmax(r.ymax, g[1] + ra);
    }
    return r;
}

void copie_pt(double* d, const double* s)
{
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
}

// The two points of a line and a circle; 53 tangent (one point twice), 54 none, 0 two points.
int inter_droite_cercle_p(const double* l, const double* c, double* p1, double* p2)
{
    const double co = std::cos(l[2]), si = std::sin(l[2]);
    const double r = std::fabs(c[2]);
    // Distance from the centre to the line, by the cross product with its unit direction. For the
    // x axis and a circle of radius 5 at (3, 4), a = 4, t = 3 and f = 3, which gives P1 (6, 0) and
    // P2 (0, 0).
    const double a = std::fabs(co * (c[1] - l[1]) - si * (c[0] - l[0]));
    if (a - r > toler_po)
        return 54;
    const double t = co * (c[0] - l[0]) + si * (c[1] - l[1]);
    if (std::fabs(a - r) <= toler_po) {
        p1[0] = p2[0] = l[0] + t * co;
        p1[1] = p2[1] = l[1] + t * si;
        return 53;
    }
    const double f = std::sqrt(std::fmax(0.0, r * r - a * a));
    p1[0] = l[0] + (t + f) * co, p1[1] = l[1] + (t + f) * si;
    p2[0] = l[0] + (t - f) * co, p2[1] = l[1] + (t - f) * si;
    return 0;
}

// Two circles: 55/56 tangent outside/inside (one point twice), 57 too far, 58 inside,
// 59 the same circle, 60 concentric, 0 two points.
int inter_cercles_p(const double* a, const double* b, double* p1, double* p2)
{
    const double ra = std::fabs(a[2]), rb = std::fabs(b[2]);
    const double d = std::hypot(b[0] - a[0], b[1] - a[1]);
    // This must come before the divisions by d, which need distinct centres.
    if (d < toler_po)
        return std::fabs(rb - ra) > toler_po ? 60 : 59;
    if (ra + rb + toler_po < d)
        return 57;
    const double ux = (b[0] - a[0]) / d, uy = (b[1] - a[1]) / d;
    if (ra + rb - toler_po < d) {
        p1[0] = p2[0] = a[0] + ra * ux;
        p1[1] = p2[1] = a[1] + ra * uy;
        return 55;
    }
    if (std::fabs(ra - rb) + toler_po < d) {
        // f runs from the first centre to the common chord and l is half that chord. Radii 5 and 5
        // with d = 6 give f = 3 and l = 4: from (0, 0) towards (6, 0), P1 is (3, -4) and P2 (3,
        // 4).
        const double f = ((ra * ra - rb * rb) / d + d) / 2;
        const double l = std::sqrt(std::fmax(0.0, ra * ra - f * f));
        p1[0] = a[0] + f * ux + l * uy, p1[1] = a[1] + f * uy - l * ux;
        p2[0] = a[0] + f * ux - l * uy, p2[1] = a[1] + f * uy + l * ux;
        return 0;
    }
    if (std::fabs(ra - rb) - toler_po < d) {
        // The contact lies towards b when a is the larger circle and on the far side of a
        // otherwise. Radii 2 and 5 with d = 3 put it 2 behind a's centre, which is 5 from b's.
        const double h = rb < ra ? 1.0 : -1.0;
        p1[0] = p2[0] = a[0] + h * ra * ux;
        p1[1] = p2[1] = a[1] + h * ra * uy;
        return 56;
    }
    return 58;
}

int sur_elt(const double* pt, int kind, double* g)
{
    return kind == 2 ? sur_segment_p(const_cast<double*>(pt), g, 1) : sur_arc_p(const_cast<double*>(pt), g, 1);
}

// Keeps the points of p1, p2 that lie on both limited elements.
void filtre(int k1, double* g1, int k2, double* g2, double* p1, double* p2, int* count)
{
    // A tangent point arrives twice, so it passes or fails twice and the count is 2 or 0.
    const bool a = sur_elt(p1, k1, g1) && sur_elt(p1, k2, g2);
    const bool b = sur_elt(p2, k1, g1) && sur_elt(p2, k2, g2);
    *count = int(a) + int(b);
    if (!a && b)
        copie_pt(p1, p2);
}

// An end point touching the other element, added to the points found.
void ajout_contact_p(const double* ext, int k2, const double* g2, double* p1, double* p2, int* count)
{
    if (*count < 1) {
        *count = 1;
        copie_pt(p1, ext);
        return;
    }
    if (egalite_p(const_cast<double*>(ext), p1))
        return;
    if (*count == 1) {
        *count = 2;
        copie_pt(p2, ext);
    }
    int k = k2;
    double c[5] = {g2[0], g2[1], g2[2], g2[3], g2[4]};
    // The copy of element 2 is cut to run from its start to P1. Kind 1 means P1 is that start, so
    // nothing can precede it.
    limelt_p(&k, c, p1, 1);
    if (k == 1)
        return;
    // Before P1 along element 2: it comes first.
    if (dist_elt_p(const_cast<double*>(ext), k, c) < toler_po) {
        // P1 has to move to P2 before ext overwrites it.
        copie_pt(p2, p1);
        copie_pt(p1, ext);
    }
}

}  // namespace

int sur_segment_p(double* pt, double* g, int limited) { return pdistd_p(pt, g, limited) <= toler_po ? 1 : 0; }

int sur_arc_p(double* pt, double* g, int limited) { return pdistc_p(pt, g, limited) <= toler_po ? 1 : 0; }

double dist_elt_p(double* pt, int kind, double* g)
{
    return kind == 2 ? pdistd_p(pt, g, 1) : pdistc_p(pt, g, 1);
}

int extremite_p(double* pt, int kind, double* g)
{
    double c[5] = {g[0], g[1], g[2], g[3], g[4]}, a[2], b[2];
    rech_ext_p(1, kind, c, a);
    rech_ext_p(2, kind, c, b);
    return egalite_p(pt, a) || egalite_p(pt, b) ? 1 : 0;
}

// The end angle is shifted by a turn when needed, so that it follows the start for sens 1 and
// precedes it otherwise. With sens 1, angles 6.0 and 1.0 become 6.0 and 7.28, a sweep of 1.28.
void angles_arc_p(double* a, double* b, int sens, double* arc)
{
    double ta = angle_p(a[0] - arc[0], a[1] - arc[1]);
    double tb = angle_p(b[0] - arc[0], b[1] - arc[1]);
    if (sens == 1 && ta > tb)
        tb += deux_pi;
    else if (sens != 1 && ta < tb)
        tb -= deux_pi;
    arc[3] = ta;
    arc[4] = tb;
}

// With which = 1 the start is kept and the element ends at pt; any other value keeps the end and
// starts it at pt. The point must already lie on the element, since a segment's direction and an
// arc's circle are not recomputed.
void limelt_p(int* kind, double* g, double* pt, int which)
{
    double garde[2];
    rech_ext_p(which == 1 ? 1 : 2, *kind, g, garde);
    if (*kind == 2 || *kind == 3) {
        // A cut at the kept end leaves no length: the element becomes a point, which callers
        // detect by kind 1.
        if (egalite_p(garde, pt)) {
            *kind = 1;
            g[0] = pt[0], g[1] = pt[1], g[2] = g[3] = g[4] = 0.0;
            return;
        }
    }
    if (*kind == 2) {
        const int o = which == 1 ? 3 : 0;
        g[o] = pt[0], g[o + 1] = pt[1];
    } else if (*kind == 3) {
        // The sense has to be read before angles_arc_p overwrites the angles.
        const int s = g[3] < g[4] ? 1 : -1;
        double p[3] = {pt[0], pt[1], 0.0}, k[3] = {garde[0], garde[1], 0.0};
        if (which == 1)
            angles_arc_p(k, p, s, g);
        else
            angles_arc_p(p, k, s, g);
    }
}

void limelt99_p(int* kind, double* g, double* pt, int which)
{
    if (*kind != 3) {
        limelt_p(kind, g, pt, which);
        return;
    }
    int k = *kind;
    double c[5] = {g[0], g[1], g[2], g[3], g[4]};
    limelt_p(&k, c, pt, which);
    // A point just before an arc's start wraps to almost a full turn. Ending an arc from 0 to 1 at
    // angle 6.2 would give a sweep of 6.2, more than 1 + pi, so the cut is refused and the element
    // stays as it was.
    if (k == 3 && std::fabs(c[4] - c[3]) > std::fabs(g[4] - g[3]) + pi) {
        std::fputs(" err limcr1\n", stdout);
        return;
    }
    *kind = k;
    for (int i = 0; i < 5; i++)
        g[i] = c[i];
}

namespace {

// Both instances: the second orders two points with its guarded cut.
void intersecte(int k1, double* e1, int k2, double* e2, double* p1, double* p2, int* count,
                void (*coupe)(int*, double*, double*, int))
{
    double g1[5], g2[5];
    for (int i = 0; i < 5; i++)
        g1[i] = e1[i], g2[i] = e2[i];
    *count = 1;
    double d1[2], f1[2], d2[2], f2[2];
    rech_ext_p(1, k1, g1, d1), rech_ext_p(2, k1, g1, f1);
    rech_ext_p(1, k2, g2, d2), rech_ext_p(2, k2, g2, f2);
    if (k1 == 1 || k1 == 4 || k1 == 5 || k1 == 8)
        f1[0] = d1[0], f1[1] = d1[1];
    if (k2 == 1 || k2 == 4 || k2 == 5 || k2 == 8)
        f2[0] = d2[0], f2[1] = d2[1];
    // The margin keeps elements that touch within the tolerance from being rejected by their
    // boxes.
    const double m = 10 * toler_po;
    const Boite b1 = boite(k1, g1, d1, f1), b2 = boite(k2, g2, d2, f2);
    if (b2.xmax < b1.xmin - m || b1.xmax < b2.xmin - m || b2.ymax < b1.ymin - m || b1.ymax < b2.ymin - m) {
        *count = 0;
        return;
    }
    const bool l1 = k1 == 2, l2 = k2 == 2, c1 = k1 == 3, c2 = k2 == 3;
    if (!(l1 || c1) || !(l2 || c2)) {
        *count = 0;
        return;
    }
    p1[2] = p2[2] = 0.0;
    if (l1 && l2) {
        const double d = std::sin(g1[2]) * std::cos(g2[2]) - std::cos(g1[2]) * std::sin(g2[2]);
        *count = 0;
        if (std::fabs(d) > seuil) {
            // t is the distance along element 1 to the crossing. From (0, 0) at angle 0, against a
            // line through (3, -1) at angle pi / 2, d = -1 and t = 3.
            const double t = ((g2[1] - g1[1]) * std::cos(g2[2]) - (g2[0] - g1[0]) * std::sin(g2[2])) / d;
            p1[0] = g1[0] + t * std::cos(g1[2]);
            p1[1] = g1[1] + t * std::sin(g1[2]);
            *count = sur_segment_p(p1, g1, 1) && sur_segment_p(p1, g2, 1) ? 1 : 0;
        }
    } else {
        int code;
        if (l1 && c2)
            code = inter_droite_cercle_p(g1, g2, p1, p2);
        else if (c1 && l2)
            code = inter_droite_cercle_p(g2, g1, p1, p2);
        else
            code = inter_cercles_p(g1, g2, p1, p2);
        // The other codes give no points to filter. Arcs of the same circle also get 0 here; their
        // overlap is found from their ends below.
        if (code == 0 || code == 53 || code == 55 || code == 56)
            filtre(k1, g1, k2, g2, p1, p2, count);
        else
            *count = 0;
        if (*count == 2) {
            // P1 first along element 2.
            int k = k2;
            double c[5] = {g2[0], g2[1], g2[2], g2[3], g2[4]};
            coupe(&k, c, p1, 1);
            if (k != 1) {
                if (dist_elt_p(p2, k, c) < toler_po) {
                    double t[3];
                    copie_pt(t, p1);
                    copie_pt(p1, p2);
                    copie_pt(p2, t);
                }
            }
        }
    }
    // Ends touching the other element: overlaps and shared ends.
    double ext[4][3] = {{d1[0], d1[1], 0}, {f1[0], f1[1], 0}, {d2[0], d2[1], 0}, {f2[0], f2[1], 0}};
    // Ends 0 and 1 belong to element 1, 2 and 3 to element 2. Segments (0, 0)-(4, 0) and (2,
    // 0)-(6, 0) are parallel and start with no point; (4, 0) is added first, then (2, 0), which
    // goes in front as it comes first along element 2.
    for (int i = 0; i < 4; i++) {
        const bool du1 = i < 2;
        if (dist_elt_p(ext[i], du1 ? k2 : k1, du1 ? g2 : g1) < toler_po)
            ajout_contact_p(ext[i], k2, g2, p1, p2, count);
    }
}

}  // namespace

void intersecp(int k1, double* e1, int k2, double* e2, double* p1, double* p2, int* count)
{
    intersecte(k1, e1, k2, e2, p1, p2, count, limelt_p);
}

// Differs from intersecp only in how two points of a circle are ordered; end contacts are still
// placed with limelt_p.
void intersecp99(int k1, double* e1, int k2, double* e2, double* p1, double* p2, int* count)
{
    intersecte(k1, e1, k2, e2, p1, p2, count, limelt99_p);
}

int raccordement_p(int side, double* t1, double* t2)
{
    // Negative for a left turn from t1 to t2, positive for a right turn. (1, 0) then (0, 1) gives
    // -1, so the result is 0, or 1 when side is positive.
    const double x = t1[1] * t2[0] - t1[0] * t2[1];
    int r;
    if (x < -10 * toler_po) {
        r = 0;
    } else if (x > 10 * toler_po) {
        r = 1;
    } else {
        // Nearly parallel tangents do not depend on the side: straight on gives 0 and a reversal
        // 1.
        side = 0;
        r = t1[0] * t2[0] + t1[1] * t2[1] <= 0 ? 1 : 0;
    }
    return side <= 0 ? r : 1 - r;
}

void milieu_elt(int kind, double* g, double* out)
{
    if (kind == 1) {
        out[0] = g[0], out[1] = g[1];
    } else if (kind == 2) {
        out[0] = (g[0] + g[3]) / 2, out[1] = (g[1] + g[4]) / 2;
    } else if (kind == 3) {
        // The mean angle falls on the arc because the angles are unwrapped: 6.0 and 7.28 give
        // 6.64, whereas 6.0 and 1.0 would give 3.5, the opposite side.
        const double a = (g[3] + g[4]) / 2, r = std::fabs(g[2]);
        out[0] = g[0] + r * std::cos(a), out[1] = g[1] + r * std::sin(a);
    }
}

void milieu_elt99(int kind, double* g, double* out) { milieu_elt(kind, g, out); }
