// The independent reference of the contour tests: work elements flattened into polygons finer
// than the tests' tolerance, offset and combined by Clipper on integer coordinates.
#pragma once

#include <clipper.hpp>

#include "po_con.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace potest {

// Integer units per model unit.
constexpr double echelle = 1e6;

using Points = std::vector<std::array<double, 2>>;

// The point at parameter t in [0, 1] along a line or an arc.
inline std::array<double, 2> point_sur(const elt_trav& e, double t)
{
    if (e.type == 2)
        return {e.g[0] + t * (e.g[3] - e.g[0]), e.g[1] + t * (e.g[4] - e.g[1])};
    if (e.type == 3) {
        const double a = e.g[3] + t * (e.g[4] - e.g[3]), r = std::fabs(e.g[2]);
        return {e.g[0] + r * std::cos(a), e.g[1] + r * std::sin(a)};
    }
    return {e.g[0], e.g[1]};
}

// Distance from p to the segment (type 2: start, -, end) or the arc (type 3: centre, radius,
// start and end angles) of g, in closed form.
inline double distance_elt(int type, const double* g, const double* p)
{
    constexpr double pi = 3.141592653589793;
    if (type == 2) {
        const double dx = g[3] - g[0], dy = g[4] - g[1];
        const double t = std::clamp(((p[0] - g[0]) * dx + (p[1] - g[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(p[0] - g[0] - t * dx, p[1] - g[1] - t * dy);
    }
    const double r = std::fabs(g[2]), a1 = std::min(g[3], g[4]), a2 = std::max(g[3], g[4]);
    double a = std::atan2(p[1] - g[1], p[0] - g[0]);
    while (a < a1)
        a += 2 * pi;
    if (a <= a2)
        return std::fabs(std::hypot(p[0] - g[0], p[1] - g[1]) - r);
    double best = 1e300;
    for (double b : {a1, a2})
        best = std::min(best, std::hypot(p[0] - g[0] - r * std::cos(b), p[1] - g[1] - r * std::sin(b)));
    return best;
}

inline double longueur(const elt_trav& e)
{
    if (e.type == 2)
        return std::hypot(e.g[3] - e.g[0], e.g[4] - e.g[1]);
    if (e.type == 3)
        return std::fabs(e.g[4] - e.g[3]) * std::fabs(e.g[2]);
    return 0.0;
}

// Appends the element's points from its start, its end left out; arcs in chords of sagitta at
// most `fleche`.
inline void aplatit(const elt_trav& e, double fleche, Points& out)
{
    int n = 1;
    if (e.type == 3) {
        const double r = std::fabs(e.g[2]), w = std::fabs(e.g[4] - e.g[3]);
        const double pas = r > fleche ? 2 * std::acos(1 - fleche / r) : w;
        n = std::max(1, int(std::ceil(w / pas)));
    }
    for (int k = 0; k < n; k++)
        out.push_back(point_sur(e, double(k) / n));
}

inline ClipperLib::Path vers_clipper(const Points& p)
{
    ClipperLib::Path c;
    for (const auto& q : p)
        c.push_back({ClipperLib::cInt(std::llround(q[0] * echelle)), ClipperLib::cInt(std::llround(q[1] * echelle))});
    return c;
}

inline ClipperLib::Path contour_clipper(const std::vector<elt_trav>& c, double fleche)
{
    Points p;
    for (const elt_trav& e : c)
        if (e.type == 2 || e.type == 3)
            aplatit(e, fleche, p);
    return vers_clipper(p);
}

// Signed area in model units (counter-clockwise positive).
inline double aire(const ClipperLib::Paths& ps)
{
    double s = 0;
    for (const auto& p : ps)
        s += ClipperLib::Area(p);
    return s / (echelle * echelle);
}

// The region of the paths (non-zero fill) grown by d (shrunk when d < 0).
inline ClipperLib::Paths decale(const ClipperLib::Paths& ps, double d, ClipperLib::JoinType j, double fleche,
                                ClipperLib::EndType fin = ClipperLib::etClosedPolygon, double mitre = 8.0)
{
    ClipperLib::ClipperOffset o(mitre, fleche * echelle);
    o.AddPaths(ps, j, fin);
    ClipperLib::Paths r;
    o.Execute(r, d * echelle);
    return r;
}

inline ClipperLib::Paths combine(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::ClipType t)
{
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths r;
    c.Execute(t, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return r;
}

// Area of the symmetric difference of two regions.
inline double aire_ecart(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    return std::fabs(aire(combine(a, b, ClipperLib::ctXor)));
}

// Whether a closed polygon crosses itself (two edges that are not neighbours meet).
inline bool se_croise(const Points& p)
{
    const std::size_t n = p.size();
    auto orient = [](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    };
    for (std::size_t i = 0; i < n; i++)
        for (std::size_t j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1)
                continue;
            const auto &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
            const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
            if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
                return true;
        }
    return false;
}

}  // namespace potest
