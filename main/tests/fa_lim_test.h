// Helpers of the limitation tests: contour sets in the patch format, polygon areas and builders.
#pragma once

#include <cmath>
#include <vector>

#include "fa_lim.h"
#include "tk_test.h"

using Pts = std::vector<P2>;

// A set of contours in the patch's limitation format, owning its arrays.
struct Contours {
    // One array per contour holding x0, y0, x1, y1, ...; lim points into these buffers, so they
    // must not be resized once the constructor has run.
    std::vector<std::vector<double>> uv;
    std::vector<int> nbp;
    std::vector<double*> lim;
    explicit Contours(const std::vector<Pts>& cs)
    {
        for (const auto& c : cs) {
            std::vector<double> v;
            for (P2 p : c) v.push_back(p.x), v.push_back(p.y);
            uv.push_back(v);
            nbp.push_back((int)c.size());
        }
        for (auto& v : uv) lim.push_back(v.data());
    }
    int nb() const { return (int)nbp.size(); }
    // An empty set gives a null pointer here and in tab(), to go with nb() = 0.
    int* pts() { return nbp.empty() ? nullptr : nbp.data(); }
    double** tab() { return lim.empty() ? nullptr : lim.data(); }
};

// Repeats the first point at the end, so n points become n + 1. p must not be empty, since front()
// is read.
inline Pts ferme(Pts p)
{
    p.push_back(p.front());
    return p;
}

// With x0 < x1 and y0 < y1 the corners are listed counter-clockwise, and the default reverses
// them. The square (0, 0)-(2, 1) thus has aire -2 by default and +2 with horaire false.
inline Pts carre(double x0, double y0, double x1, double y1, bool horaire = true)
{
    Pts p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    if (horaire) return Pts(p.rbegin(), p.rend());
    return p;
}

inline const Pts& unite()
{
    static const Pts u = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    return u;
}

// Closed polygon of n points on a circle, counter-clockwise unless told.
inline Pts cercle(double cx, double cy, double r, int n, bool horaire = false)
{
    Pts p;
    for (int i = 0; i < n; i++) {
        double t = 2 * M_PI * i / n * (horaire ? -1 : 1);
        p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return ferme(p);
}

// A star-shaped closed polygon: radius r (1 + a sin(k t + phase)).
inline Pts etoile(double cx, double cy, double r, double a, int k, double phase, int n, bool horaire)
{
    Pts p;
    for (int i = 0; i < n; i++) {
        double t = 2 * M_PI * i / n * (horaire ? -1 : 1);
        // The radius stays positive while |a| < 1. As k is an integer, both directions give the
        // same vertices up to rounding, in opposite order.
        double rr = r * (1 + a * std::sin(k * t + phase));
        p.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
    }
    return ferme(p);
}

// Signed area, positive for counter-clockwise, of a polygon whose last point repeats the first.
// For unite() the terms are 0, 1, 1, 0, so s = 2 and the area is 1.
inline double aire(const Pts& p)
{
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return s / 2;
}

// Reads x and y only and ignores the close flag: the closing edge counts only if the last point
// repeats the first.
inline double aire(const PG3& pg)
{
    double s = 0;
    for (int i = 0; i + 1 < pg.n; i++) s += pg.p[i].x * pg.p[i + 1].y - pg.p[i + 1].x * pg.p[i].y;
    return s / 2;
}

inline Pts pts_de(const PG3& pg)
{
    Pts p;
    for (int i = 0; i < pg.n; i++) p.push_back({pg.p[i].x, pg.p[i].y});
    return p;
}

// Lifts the points to z = 0. The caller releases the result with PG3pgfree, as lpg3_de does.
inline PG3 pg3_pts(const Pts& p, int close = 1)
{
    PG3 pg = PG3pg0;
    for (P2 q : p) PG3pgappend(P3{q.x, q.y, 0}, &pg);
    pg.close = close;
    return pg;
}

inline LPG3 lpg3_de(const std::vector<Pts>& l)
{
    LPG3 r = PG3lpg0;
    for (const auto& p : l) {
        PG3 pg = pg3_pts(p);
        PG3lpgappend(&pg, &r);
        PG3pgfree(&pg);
    }
    return r;
}
