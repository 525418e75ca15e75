// Polygons with holes cut into triangles in their own plane: the holes are bridged to the
// outline, then ears are clipped.
#include "internal/rkit_state.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace {

struct P2 {
    double x, y;
};

double cross(const P2& a, const P2& b, const P2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

double area(const std::vector<uint32_t>& loop, const std::vector<P2>& p)
{
    double a = 0;
    for (size_t i = 0; i < loop.size(); i++) {
        const P2 &u = p[loop[i]], &v = p[loop[(i + 1) % loop.size()]];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Strictly inside the counter-clockwise triangle abc.
bool inside(const P2& a, const P2& b, const P2& c, const P2& q)
{
    return cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) > 0;
}

bool same(const P2& a, const P2& b) { return a.x == b.x && a.y == b.y; }

// Inside the counter-clockwise triangle abc or on its side from c to a, within rounding: the
// side an ear would cut, which a vertex lying on it (holes level with one another) forbids.
bool blocks(const P2& a, const P2& b, const P2& c, const P2& q)
{
    const double l = (a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y);
    return cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) >= -1e-9 * l;
}

// Joins the hole (clockwise) to the outline (counter-clockwise) by a bridge from the hole's
// rightmost point to a point of the outline it sees.
void bridge(std::vector<uint32_t>& poly, const std::vector<uint32_t>& hole, const std::vector<P2>& p)
{
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); i++)
        if (p[hole[i]].x > p[hole[m]].x)
            m = i;
    const P2 M = p[hole[m]];
    // The nearest crossing of the ray from M towards +x with an edge of the outline.
    double best = INFINITY;
    size_t pick = SIZE_MAX;
    for (size_t i = 0; i < poly.size(); i++) {
        const P2 &a = p[poly[i]], &b = p[poly[(i + 1) % poly.size()]];
        if ((a.y > M.y) == (b.y > M.y) && a.y != M.y && b.y != M.y)
            continue;
        if (a.y == b.y) {
            if (a.y != M.y)
                continue;
            const double x = std::min(a.x, b.x);
            if (x >= M.x && x < best)
                best = x, pick = a.x < b.x ? i : (i + 1) % poly.size();
            continue;
        }
        // Seen from inside, the outline runs upwards on the right of M: an edge running
        // downwards there is the far side of a bridge already made, whose twin is the one
        // facing M.
        if (b.y < a.y)
            continue;
        const double x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= M.x && x < best) {
            best = x;
            pick = a.x > b.x ? i : (i + 1) % poly.size();
        }
    }
    if (pick == SIZE_MAX) {
        // No crossing: a hole outside its outline; the nearest point serves.
        double d = INFINITY;
        for (size_t i = 0; i < poly.size(); i++) {
            const double e = std::hypot(p[poly[i]].x - M.x, p[poly[i]].y - M.y);
            if (e < d)
                d = e, pick = i;
        }
    } else {
        // A reflex point of the outline inside (M, crossing, pick) hides pick: take the one
        // closest in angle to the ray.
        const P2 I{best, M.y}, Pk = p[poly[pick]];
        double best_cos = -2;
        size_t hidden = SIZE_MAX;
        for (size_t i = 0; i < poly.size(); i++) {
            if (i == pick)
                continue;
            const P2& q = p[poly[i]];
            const P2& prev = p[poly[(i + poly.size() - 1) % poly.size()]];
            const P2& next = p[poly[(i + 1) % poly.size()]];
            if (cross(prev, q, next) >= 0)
                continue;
            const bool in = Pk.y > M.y ? inside(M, I, Pk, q) : inside(M, Pk, I, q);
            if (!in)
                continue;
            const double dx = q.x - M.x, dy = q.y - M.y, c = dx / std::hypot(dx, dy);
            if (c > best_cos)
                best_cos = c, hidden = i;
        }
        if (hidden != SIZE_MAX)
            pick = hidden;
    }
    std::vector<uint32_t> out(poly.begin(), poly.begin() + long(pick) + 1);
    for (size_t k = 0; k <= hole.size(); k++)
        out.push_back(hole[(m + k) % hole.size()]);
    out.push_back(poly[pick]);
    out.insert(out.end(), poly.begin() + long(pick) + 1, poly.end());
    poly.swap(out);
}

void clip_ears(std::vector<uint32_t>& poly, const std::vector<P2>& p, std::vector<uint32_t>& triangles)
{
    std::list<uint32_t> ring(poly.begin(), poly.end());
    auto next = [&](std::list<uint32_t>::iterator i) { return ++i == ring.end() ? ring.begin() : i; };
    auto prev = [&](std::list<uint32_t>::iterator i) { return i == ring.begin() ? --ring.end() : --i; };
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (cross(p[a], p[b], p[c]) > 0)
            triangles.insert(triangles.end(), {a, b, c});
    };
    auto is_ear = [&](std::list<uint32_t>::iterator i) {
        const P2 &a = p[*prev(i)], &b = p[*i], &c = p[*next(i)];
        if (cross(a, b, c) <= 0)
            return false;
        for (uint32_t q : ring) {
            const P2& r = p[q];
            if (!same(r, a) && !same(r, b) && !same(r, c) && blocks(a, b, c, r))
                return false;
        }
        return true;
    };
    auto i = ring.begin();
    size_t tries = 0;
    while (ring.size() > 3) {
        if (is_ear(i)) {
            emit(*prev(i), *i, *next(i));
            auto after = ring.erase(i);
            i = prev(after == ring.end() ? ring.begin() : after);
            tries = 0;
            continue;
        }
        i = next(i);
        if (++tries > ring.size()) {
            // No ear: a self-touching or degenerate rest. Clip the most convex corner.
            auto best = ring.begin();
            double most = -INFINITY;
            for (auto j = ring.begin(); j != ring.end(); ++j) {
                const double c = cross(p[*prev(j)], p[*j], p[*next(j)]);
                if (c > most)
                    most = c, best = j;
            }
            emit(*prev(best), *best, *next(best));
            i = ring.erase(best);
            if (i == ring.end())
                i = ring.begin();
            tries = 0;
        }
    }
    if (ring.size() == 3) {
        auto a = ring.begin();
        emit(*a, *std::next(a), *std::next(a, 2));
    }
}

// Two unit axes of the plane of an outline of count points (point(i) the i-th), from Newell's
// normal; false for an outline with no area.
template <class Point> bool plane_axes(size_t count, Point point, double* e1, double* e2)
{
    double n[3] = {0, 0, 0};
    for (size_t i = 0; i < count; i++) {
        const double *a = point(i), *b = point((i + 1) % count);
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(l > 0) || !std::isfinite(l))
        return false;
    for (double& c : n)
        c /= l;
    // e1, e2, n right-handed: counter-clockwise round n stays counter-clockwise in the plane.
    const int k = std::fabs(n[0]) <= std::fabs(n[1]) && std::fabs(n[0]) <= std::fabs(n[2]) ? 0
                  : std::fabs(n[1]) <= std::fabs(n[2])                                   ? 1
                                                                                          : 2;
    double axis[3] = {0, 0, 0};
    axis[k] = 1;
    e1[0] = axis[1] * n[2] - axis[2] * n[1], e1[1] = axis[2] * n[0] - axis[0] * n[2], e1[2] = axis[0] * n[1] - axis[1] * n[0];
    const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (int i = 0; i < 3; i++)
        e1[i] /= l1;
    e2[0] = n[1] * e1[2] - n[2] * e1[1], e2[1] = n[2] * e1[0] - n[0] * e1[2], e2[2] = n[0] * e1[1] - n[1] * e1[0];
    return true;
}

} // namespace

namespace rkit {

bool triangulate(const std::vector<std::vector<const double*>>& loops, std::vector<uint32_t>& triangles,
                 std::vector<double>& plane)
{
    if (loops.empty() || loops[0].size() < 3)
        return false;
    const auto& out = loops[0];
    double e1[3], e2[3];
    if (!plane_axes(out.size(), [&](size_t i) { return out[i]; }, e1, e2))
        return false;
    std::vector<P2> p;
    std::vector<std::vector<uint32_t>> index(loops.size());
    plane.clear();
    for (size_t j = 0; j < loops.size(); j++)
        for (const double* q : loops[j]) {
            const P2 u{q[0] * e1[0] + q[1] * e1[1] + q[2] * e1[2], q[0] * e2[0] + q[1] * e2[1] + q[2] * e2[2]};
            index[j].push_back(uint32_t(p.size()));
            p.push_back(u);
            plane.push_back(u.x);
            plane.push_back(u.y);
        }
    if (loops.size() == 1 && out.size() == 3) {
        triangles.insert(triangles.end(), {0, 1, 2});
        return true;
    }
    std::vector<uint32_t> poly = index[0];
    if (area(poly, p) < 0)
        std::reverse(poly.begin(), poly.end());
    std::vector<std::vector<uint32_t>> holes;
    for (size_t j = 1; j < index.size(); j++) {
        if (index[j].size() < 3)
            continue;
        if (area(index[j], p) > 0)
            std::reverse(index[j].begin(), index[j].end());
        holes.push_back(index[j]);
    }
    auto right = [&](const std::vector<uint32_t>& h) {
        double x = -INFINITY;
        for (uint32_t q : h)
            x = std::max(x, p[q].x);
        return x;
    };
    std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) { return right(a) > right(b); });
    for (const auto& h : holes)
        bridge(poly, h, p);
    clip_ears(poly, p, triangles);
    return true;
}

const double* uv_of(const Primitive& p, std::vector<double>& scratch)
{
    if (p.type != 1 || !p.rare->uv.empty())
        return p.rare->uv.data();
    const size_t n = p.positions.size() / 3;
    scratch.assign(2 * n, 0);
    double e1[3], e2[3];
    const double* at = p.positions.data();
    if (n >= 3 && plane_axes(n, [at](size_t i) { return at + 3 * i; }, e1, e2))
        for (size_t i = 0; i < n; i++) {
            const double* q = at + 3 * i;
            scratch[2 * i] = q[0] * e1[0] + q[1] * e1[1] + q[2] * e1[2];
            scratch[2 * i + 1] = q[0] * e2[0] + q[1] * e2[1] + q[2] * e2[2];
        }
    return scratch.data();
}

} // namespace rkit
