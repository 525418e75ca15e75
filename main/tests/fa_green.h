// Area of the common part of two simple closed polygons by Green's theorem over the boundary
// pieces of each that lie inside the other: an independent check of the plane Booleans, for
// polygons in general position (no vertex of one on an edge of the other).
#pragma once
#include <algorithm>
#include <vector>
#include "tk_typ.h"
namespace green {
using Pts = std::vector<P2>;
inline bool dedans(P2 q, const Pts& p)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 2; i + 1 < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y)) in = !in;
    return in;
}
inline double cr(P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Signed contribution of a's boundary pieces inside b, a taken counter-clockwise.
inline double morceaux(const Pts& a, const Pts& b)
{
    double s = 0;
    for (size_t i = 0; i + 1 < a.size(); i++) {
        P2 p = a[i], q = a[i + 1];
        std::vector<double> ts = {0, 1};
        for (size_t j = 0; j + 1 < b.size(); j++) {
            double d1 = cr(p, q, b[j]), d2 = cr(p, q, b[j + 1]), d3 = cr(b[j], b[j + 1], p), d4 = cr(b[j], b[j + 1], q);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) ts.push_back(d3 / (d3 - d4));
        }
        std::sort(ts.begin(), ts.end());
        for (size_t k = 0; k + 1 < ts.size(); k++) {
            P2 u{p.x + ts[k] * (q.x - p.x), p.y + ts[k] * (q.y - p.y)}, v{p.x + ts[k + 1] * (q.x - p.x), p.y + ts[k + 1] * (q.y - p.y)};
            P2 m{(u.x + v.x) / 2, (u.y + v.y) / 2};
            if (dedans(m, b)) s += (u.x * v.y - v.x * u.y) / 2;
        }
    }
    return s;
}
inline Pts ccw(Pts p)
{
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    if (s < 0) std::reverse(p.begin(), p.end());
    return p;
}
inline double commun(const Pts& a, const Pts& b) { return morceaux(ccw(a), ccw(b)) + morceaux(ccw(b), ccw(a)); }
}
