// Contour sets of the limitation tests and benchmark: the patch format's arrays, star polygons
// and their areas.
#pragma once

#include <cmath>
#include <vector>

#include "tk_typ.h"

using Pts = std::vector<P2>;

// A set of contours in the patch's limitation format, owning its arrays.
struct Contours {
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
    int* pts() { return nbp.empty() ? nullptr : nbp.data(); }
    double** tab() { return lim.empty() ? nullptr : lim.data(); }
};

inline Pts ferme(Pts p)
{
    p.push_back(p.front());
    return p;
}

// A star-shaped closed polygon: radius r (1 + a sin(k t + phase)).
inline Pts etoile(double cx, double cy, double r, double a, int k, double phase, int n, bool horaire)
{
    Pts p;
    for (int i = 0; i < n; i++) {
        double t = 2 * M_PI * i / n * (horaire ? -1 : 1);
        double rr = r * (1 + a * std::sin(k * t + phase));
        p.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
    }
    return ferme(p);
}

// Distance from q to segment ab.
inline double distance_segment(const P2& q, const P2& a, const P2& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / l2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// The length of the edges of each list that a vertex of the other comes within twice contact
// of (the clipper joins such a vertex to the edge), an edge counted once per such vertex.
inline double longueur_en_contact(const std::vector<Pts>& u, const std::vector<Pts>& v, double contact)
{
    double l = 0;
    auto proches = [&](const std::vector<Pts>& a, const std::vector<Pts>& b) {
        for (const Pts& p : a)
            for (const P2& q : p)
                for (const Pts& w : b)
                    for (size_t i = 1; i < w.size(); i++) {
                        const double d = distance_segment(q, w[i - 1], w[i]);
                        if (d > 0 && d < 2 * contact)
                            l += std::hypot(w[i].x - w[i - 1].x, w[i].y - w[i - 1].y);
                    }
    };
    proches(u, v);
    proches(v, u);
    return l;
}

inline double aire(const Pts& p)
{
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return s / 2;
}

