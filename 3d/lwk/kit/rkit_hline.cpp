// Hidden lines: the lines of the scene's primitives, split where their visibility changes along
// them and clipped to the view, sent as a vector image.
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

using rkit::Camera;
using rkit::state;

namespace {

// Two triangles of a mesh meeting at more than this angle make a line.
constexpr double crease_degrees = 30;
// Transitions are refined to this fraction of a pixel.
constexpr double refine_pixels = 0.1;

struct Item {
    LiPrimitive handle;
    int32_t type;
    std::vector<double> at; // positions in the scene
    const rkit::Triangles* triangles;
    // A trimmed surface: its (u, v) a vertex and its trimming test.
    std::vector<double> uv;
    bool trimmed = false;
    rkit::TrimTest trim;
};

constexpr uint32_t no_vertex = UINT32_MAX;

struct Segment {
    double p[3], q[3];
    uint32_t item;
    uint32_t a = no_vertex, b = no_vertex; // the welded ends of a mesh edge
};

// Every primitive of the scene list, in order, its positions moved by its transform.
std::vector<Item> scene_items()
{
    std::vector<Item> out;
    rkit::State& k = state();
    const LiReference list = k.scene;
    if (!k.references.find(list))
        return out;
    LiReference q = list;
    do {
        const rkit::Reference* r = k.references.find(q);
        if (const rkit::Primitive* p = k.primitives.find(r->primitive)) {
            Item it{r->primitive, p->type, p->positions, &p->triangles, {}, false, {}};
            if (p->transformed)
                for (size_t v = 0; v + 2 < p->positions.size(); v += 3)
                    rkit::transform_point(p->matrix(), &p->positions[v], &it.at[v]);
            if (!p->rare->surface->loops.empty()) {
                it.trimmed = true;
                it.uv = p->rare->uv;
                it.trim.build(p->rare->surface->loops);
            }
            out.push_back(std::move(it));
        }
        q = r->next;
    } while (q != list);
    return out;
}

struct Key {
    int64_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct KeyHash {
    size_t operator()(const Key& k) const
    {
        uint64_t h = uint64_t(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

void sub(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 3; i++)
        out[i] = a[i] - b[i];
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The candidate lines met at a welded vertex, stamped with the call that set them.
struct Meeting {
    uint64_t call = 0;
    uint32_t count = 0, first = 0, second = 0;
};

// The lines of the list that do not hang on the view: vertices of all primitives at one place
// are one vertex, so that a line shared by two primitives is found once and a seam between two
// smooth pieces makes none. Kept while the list and its primitives are unchanged.
struct Topology {
    bool built = false;
    uint64_t epoch = 0;
    LiReference list = 0;
    std::vector<Item> items;
    std::vector<const double*> points;
    // Triangles: welded corners, unit normal, item.
    struct Tri {
        uint32_t v[3];
        double n[3];
        uint32_t item;
        uint32_t o[3]; // the corners in their primitive
    };
    std::vector<Tri> tris;
    // Each triangle's plane in floats, n and n . first corner: a small copy to tell its facing
    // where that is plain.
    std::vector<std::array<float, 4>> planes;
    // Edges between welded vertices a and b, their first triangle; turn: a line only where the
    // two triangles t1, t2 face different ways. In the order of their items.
    struct Edge {
        uint32_t a, b, t1, t2, item;
        bool turn;
        uint32_t fixed; // a line that does not turn: its place in lines
    };
    std::vector<Edge> edges;
    std::vector<Segment> lines;
    // Runs of edges and what the normals of their turning edges' triangles can be: within
    // spread of axis, at first corners within radius of centre. A run all of whose triangles
    // face one way through the camera has no turning edge that is a line.
    struct Run {
        uint32_t begin, end;
        uint32_t fixed_begin, fixed_end; // its edges that do not turn, in lines
        bool turns, fixed;  // has turning edges, has other edges
        bool cone;          // axis, spread, centre and radius hold
        double axis[3], cos_spread, sin_spread, centre[3], radius;
    };
    static constexpr uint32_t short_run = 8, runs_in_long = 8;
    std::vector<Run> runs, long_runs;
    std::vector<Segment> polylines; // in the order of their items
    double extent = 0; // the largest coordinate
    // Kept from call to call for the chains of candidate lines.
    std::vector<Meeting> meets;
    uint64_t meet_calls = 0;
};

Topology& topology()
{
    static Topology t;
    return t;
}

// The loops of trimmed surfaces as lines on their tessellation, a segment for each of its grid
// cells that a loop's edge crosses, about.
void add_trim_outlines(Topology& tp)
{
    rkit::State& k = state();
    for (uint32_t i = 0; i < tp.items.size(); i++) {
        if (!tp.items[i].trimmed)
            continue;
        const rkit::Primitive* p = k.primitives.find(tp.items[i].handle);
        const rkit::Surface& s = *p->rare->surface;
        const double su = s.bounds[1] - s.bounds[0], sv = s.bounds[3] - s.bounds[2];
        for (const std::vector<double>& l : s.loops) {
            const size_t n = l.size() / 2;
            for (size_t e = 0; e < n; e++) {
                const double *a = &l[2 * e], *b = &l[2 * ((e + 1) % n)];
                const double cells = std::max(std::fabs(b[0] - a[0]) / su * s.grid_u, std::fabs(b[1] - a[1]) / sv * s.grid_v);
                const int m = int(std::clamp(std::ceil(cells), 1.0, 4096.0));
                double prev[3];
                for (int q = 0; q <= m; q++) {
                    const double f = double(q) / m;
                    double at[3], moved[3];
                    rkit::mesh_point(*p, a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), at);
                    if (p->transformed) {
                        rkit::transform_point(p->matrix(), at, moved);
                        std::memcpy(at, moved, sizeof at);
                    }
                    if (q > 0) {
                        Segment sg{};
                        std::memcpy(sg.p, prev, sizeof sg.p);
                        std::memcpy(sg.q, at, sizeof sg.q);
                        sg.item = i;
                        tp.polylines.push_back(sg);
                    }
                    std::memcpy(prev, at, sizeof prev);
                }
            }
        }
    }
}

// A run of edges with the cone of its turning edges' triangle normals and the ball of their
// first corners.
Topology::Run make_run(const Topology& tp, uint32_t begin, uint32_t end)
{
    Topology::Run r{};
    r.begin = begin, r.end = end;
    r.fixed_begin = r.fixed_end = 0;
    for (uint32_t e = begin; e < end; e++)
        if (!tp.edges[e].turn) {
            if (r.fixed_begin == r.fixed_end)
                r.fixed_begin = tp.edges[e].fixed;
            r.fixed_end = tp.edges[e].fixed + 1;
        }
    double sum[3] = {0, 0, 0}, lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (uint32_t e = begin; e < end; e++) {
        const Topology::Edge& g = tp.edges[e];
        (g.turn ? r.turns : r.fixed) = true;
        if (!g.turn)
            continue;
        for (const uint32_t t : {g.t1, g.t2}) {
            const Topology::Tri& tr = tp.tris[t];
            const double* p = tp.points[tr.v[0]];
            for (int c = 0; c < 3; c++)
                sum[c] += tr.n[c], lo[c] = std::min(lo[c], p[c]), hi[c] = std::max(hi[c], p[c]);
        }
    }
    const double l = std::sqrt(dot(sum, sum));
    if (!r.turns || !(l > 1e-6))
        return r;
    double least = 1, radius = 0;
    for (int c = 0; c < 3; c++)
        r.axis[c] = sum[c] / l, r.centre[c] = 0.5 * (lo[c] + hi[c]);
    for (uint32_t e = begin; e < end; e++) {
        const Topology::Edge& g = tp.edges[e];
        if (!g.turn)
            continue;
        for (const uint32_t t : {g.t1, g.t2}) {
            const Topology::Tri& tr = tp.tris[t];
            double d[3];
            sub(tp.points[tr.v[0]], r.centre, d);
            least = std::min(least, dot(tr.n, r.axis));
            radius = std::max(radius, std::sqrt(dot(d, d)));
        }
    }
    // Widened a little against rounding.
    const double spread = std::acos(std::clamp(least, -1.0, 1.0)) + 1e-6;
    r.cos_spread = std::cos(spread), r.sin_spread = std::sin(spread);
    r.radius = radius * (1 + 1e-9) + 1e-12 * tp.extent;
    r.cone = spread < 0.5 * std::acos(-1.0);
    return r;
}

// The edges in short runs, and in long runs of a number of short ones each.
void build_runs(Topology& tp)
{
    const uint32_t n = uint32_t(tp.edges.size());
    for (uint32_t begin = 0; begin < n; begin += Topology::short_run)
        tp.runs.push_back(make_run(tp, begin, std::min(n, begin + Topology::short_run)));
    const uint32_t long_run = Topology::short_run * Topology::runs_in_long;
    for (uint32_t begin = 0; begin < n; begin += long_run)
        tp.long_runs.push_back(make_run(tp, begin, std::min(n, begin + long_run)));
}

// Polygon outlines, mesh edges used by one triangle or by more than two, creases; and the mesh
// edges that are lines where their two triangles face different ways.
void build_topology(Topology& tp)
{
    tp = Topology{};
    tp.items = scene_items();
    const std::vector<Item>& items = tp.items;
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const Item& it : items)
        for (size_t v = 0; v + 2 < it.at.size(); v += 3)
            for (int i = 0; i < 3; i++)
                lo[i] = std::min(lo[i], it.at[v + size_t(i)]), hi[i] = std::max(hi[i], it.at[v + size_t(i)]);
    const double d[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    const double diag = std::sqrt(dot(d, d));
    const double grid = std::max(diag, 1e-300) * 1e-9;
    for (int i = 0; i < 3; i++)
        if (lo[i] <= hi[i])
            tp.extent = std::max({tp.extent, std::fabs(lo[i]), std::fabs(hi[i])});
    std::unordered_map<Key, uint32_t, KeyHash> welded;
    for (uint32_t i = 0; i < items.size(); i++) {
        const Item& it = items[i];
        const size_t nv = it.at.size() / 3;
        if (it.type == 2) {
            for (size_t v = 1; v < nv; v++) {
                Segment s{};
                std::memcpy(s.p, &it.at[3 * (v - 1)], sizeof s.p);
                std::memcpy(s.q, &it.at[3 * v], sizeof s.q);
                s.item = i;
                tp.polylines.push_back(s);
            }
            continue;
        }
        std::vector<uint32_t> id(nv);
        for (size_t v = 0; v < nv; v++) {
            const double* p = &it.at[3 * v];
            const Key key{std::llround((p[0] - lo[0]) / grid), std::llround((p[1] - lo[1]) / grid),
                          std::llround((p[2] - lo[2]) / grid)};
            const auto [at, fresh] = welded.try_emplace(key, uint32_t(tp.points.size()));
            if (fresh)
                tp.points.push_back(p);
            id[v] = at->second;
        }
        const rkit::Triangles& t = *it.triangles;
        for (size_t q = 0; q + 2 < t.size(); q += 3) {
            Topology::Tri tr{{id[t[q]], id[t[q + 1]], id[t[q + 2]]}, {}, i, {t[q], t[q + 1], t[q + 2]}};
            if (tr.v[0] == tr.v[1] || tr.v[1] == tr.v[2] || tr.v[0] == tr.v[2])
                continue;
            const double *a = &it.at[3 * t[q]], *b = &it.at[3 * t[q + 1]], *cc = &it.at[3 * t[q + 2]];
            double e1[3], e2[3];
            sub(b, a, e1);
            sub(cc, a, e2);
            const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const double l = std::sqrt(dot(n, n));
            if (!(l > 0))
                continue;
            for (int k = 0; k < 3; k++)
                tr.n[k] = n[k] / l;
            tp.tris.push_back(tr);
        }
    }
    // Edges as (smaller vertex, larger vertex, triangle), sorted: the triangles of one edge meet.
    struct Half {
        uint64_t key;
        uint32_t tri;
        bool operator<(const Half& o) const { return key != o.key ? key < o.key : tri < o.tri; }
    };
    std::vector<Half> halves;
    halves.reserve(3 * tp.tris.size());
    for (uint32_t i = 0; i < tp.tris.size(); i++)
        for (int e = 0; e < 3; e++) {
            const uint32_t a = tp.tris[i].v[e], b = tp.tris[i].v[(e + 1) % 3];
            halves.push_back({(uint64_t(std::min(a, b)) << 32) | std::max(a, b), i});
        }
    std::sort(halves.begin(), halves.end());
    const double crease = std::cos(crease_degrees * std::acos(-1.0) / 180);
    for (size_t i = 0; i < halves.size();) {
        size_t j = i + 1;
        while (j < halves.size() && halves[j].key == halves[i].key)
            j++;
        const uint32_t a = uint32_t(halves[i].key >> 32), b = uint32_t(halves[i].key & 0xFFFFFFFFu);
        // A trimmed surface's outline is its loops: its edges make lines only inside them.
        if (const Topology::Tri& t = tp.tris[halves[i].tri]; items[t.item].trimmed) {
            const Item& it = items[t.item];
            const bool within = j - i == 2 && tp.tris[halves[i + 1].tri].item == t.item;
            double m[2] = {0, 0};
            for (int e = 0; e < 3; e++)
                if (t.v[e] == a || t.v[e] == b)
                    m[0] += 0.5 * it.uv[2 * t.o[e]], m[1] += 0.5 * it.uv[2 * t.o[e] + 1];
            if (!within || !it.trim.inside(m[0], m[1])) {
                i = j;
                continue;
            }
        }
        const uint32_t first = halves[i].tri, item = tp.tris[first].item;
        if (j - i != 2)
            tp.edges.push_back({a, b, first, first, item, false, 0});
        else {
            const Topology::Tri &t1 = tp.tris[halves[i].tri], &t2 = tp.tris[halves[i + 1].tri];
            if (items[t1.item].type == 1 || items[t2.item].type == 1) {
                if (t1.item != t2.item)
                    tp.edges.push_back({a, b, first, first, item, false, 0});
            } else if (dot(t1.n, t2.n) < crease)
                tp.edges.push_back({a, b, first, first, item, false, 0});
            else
                tp.edges.push_back({a, b, first, halves[i + 1].tri, item, true, 0});
        }
        i = j;
    }
    add_trim_outlines(tp);
    auto by_item = [](const auto& x, const auto& y) { return x.item < y.item; };
    std::stable_sort(tp.edges.begin(), tp.edges.end(), by_item);
    std::stable_sort(tp.polylines.begin(), tp.polylines.end(), by_item);
    for (Topology::Edge& e : tp.edges)
        if (!e.turn) {
            e.fixed = uint32_t(tp.lines.size());
            Segment s{};
            std::memcpy(s.p, tp.points[e.a], sizeof s.p);
            std::memcpy(s.q, tp.points[e.b], sizeof s.q);
            s.item = e.item, s.a = e.a, s.b = e.b;
            tp.lines.push_back(s);
        }
    tp.planes.resize(tp.tris.size());
    for (size_t t = 0; t < tp.tris.size(); t++) {
        const Topology::Tri& tr = tp.tris[t];
        tp.planes[t] = {float(tr.n[0]), float(tr.n[1]), float(tr.n[2]), float(dot(tr.n, tp.points[tr.v[0]]))};
    }
    build_runs(tp);
    rkit::State& k = state();
    tp.built = true;
    tp.epoch = k.epoch;
    tp.list = k.scene;
}

// Whether all triangles of the run face the same way through the camera: +1 all to it, -1
// all away, 0 when they may differ.
int run_facing(const Camera& c, const Topology::Run& r)
{
    if (!r.cone)
        return 0;
    // n . (eye - p) with n within spread of axis and p within radius of centre.
    double w[3], off = 0;
    if (c.parallel)
        w[0] = -c.f[0], w[1] = -c.f[1], w[2] = -c.f[2];
    else
        sub(c.eye, r.centre, w), off = r.radius;
    const double along = std::sqrt(dot(w, w));
    if (!(along > off))
        return 0;
    // The angle a between w and the axis against the spread s: cos (a + s) and cos (a - s).
    const double ca = std::clamp(dot(w, r.axis) / along, -1.0, 1.0), sa = std::sqrt(1 - ca * ca);
    const double margin = 1e-9 * (along + off);
    if (along * (ca * r.cos_spread - sa * r.sin_spread) - off > margin)
        return 1;
    if (along * (ca * r.cos_spread + sa * r.sin_spread) + off < -margin)
        return -1;
    return 0;
}

// The candidate lines through the camera: the kept lines, and the edges between a front- and a
// back-facing triangle, in the list's order of primitives.
std::vector<Segment> candidate_lines(const Camera& c)
{
    Topology& tp = topology();
    rkit::refine_surfaces();
    if (!tp.built || tp.epoch != state().epoch || tp.list != state().scene)
        build_topology(tp);
    auto front = [&](const Topology::Tri& t) {
        double view[3];
        if (c.parallel)
            view[0] = -c.f[0], view[1] = -c.f[1], view[2] = -c.f[2];
        else
            sub(c.eye, tp.points[t.v[0]], view);
        return dot(t.n, view) > 0;
    };
    // The facing of triangle t from its plane in floats, off by far less than the margin; the
    // exact test where it is not plain.
    const double eye_size = std::fabs(c.eye[0]) + std::fabs(c.eye[1]) + std::fabs(c.eye[2]);
    const double margin = 1e-5 * (c.parallel ? 1 : eye_size + 2 * tp.extent);
    auto facing = [&](uint32_t t) {
        const std::array<float, 4>& e = tp.planes[t];
        const double d = c.parallel ? -(e[0] * c.f[0] + e[1] * c.f[1] + e[2] * c.f[2])
                                    : e[0] * c.eye[0] + e[1] * c.eye[1] + e[2] * c.eye[2] - e[3];
        return d > margin ? true : d < -margin ? false : front(tp.tris[t]);
    };
    // The long runs in as many shares as there are workers, each share's lines in order.
    const size_t longs = tp.long_runs.size();
    const size_t shares = std::max<size_t>(1, std::min<size_t>(size_t(rkit::threads()), longs / 1024 + 1));
    std::vector<std::vector<Segment>> share(shares);
    auto pick = [&](size_t part) {
        std::vector<Segment>& picked = share[part];
        // Turning edges taken: their place in picked and their edge, filled in after.
        std::vector<std::array<uint32_t, 2>> turned;
        auto fixed_lines = [&](const Topology::Run& r) {
            picked.insert(picked.end(), tp.lines.begin() + r.fixed_begin, tp.lines.begin() + r.fixed_end);
        };
        // The edges of a run that are lines when its triangles may face both ways.
        auto scan = [&](const Topology::Run& r) {
            for (uint32_t i = r.begin; i < r.end; i++) {
                const Topology::Edge& e = tp.edges[i];
                if (!e.turn)
                    picked.push_back(tp.lines[e.fixed]);
                else if (facing(e.t1) != facing(e.t2)) {
                    turned.push_back({uint32_t(picked.size()), i});
                    picked.emplace_back();
                }
            }
        };
        for (size_t l = longs * part / shares; l < longs * (part + 1) / shares; l++) {
            const Topology::Run& big = tp.long_runs[l];
            if (!big.turns || run_facing(c, big) != 0) {
                fixed_lines(big);
                continue;
            }
            const size_t first = l * Topology::runs_in_long;
            for (size_t k = first; k < std::min(tp.runs.size(), first + Topology::runs_in_long); k++) {
                const Topology::Run& r = tp.runs[k];
                if (!r.turns || run_facing(c, r) != 0)
                    fixed_lines(r);
                else
                    scan(r);
            }
        }
        for (size_t k = 0; k < turned.size(); k++) {
            if (k + 8 < turned.size()) {
                const Topology::Edge& ahead = tp.edges[turned[k + 8][1]];
                __builtin_prefetch(tp.points[ahead.a]);
                __builtin_prefetch(tp.points[ahead.b]);
            }
            const Topology::Edge& e = tp.edges[turned[k][1]];
            Segment& s = picked[turned[k][0]];
            std::memcpy(s.p, tp.points[e.a], sizeof s.p);
            std::memcpy(s.q, tp.points[e.b], sizeof s.q);
            s.item = e.item, s.a = e.a, s.b = e.b;
        }
    };
    if (shares == 1)
        pick(0);
    else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < shares; t++)
            pool.emplace_back(pick, t);
        for (std::thread& t : pool)
            t.join();
    }
    std::vector<Segment> picked;
    if (shares == 1)
        picked = std::move(share[0]);
    else
        for (const std::vector<Segment>& p : share)
            picked.insert(picked.end(), p.begin(), p.end());
    // The kept lines of an item before its edges.
    std::vector<Segment> out(tp.polylines.size() + picked.size());
    std::merge(tp.polylines.begin(), tp.polylines.end(), picked.begin(), picked.end(), out.begin(),
               [](const Segment& a, const Segment& b) { return a.item < b.item; });
    return out;
}

// Image place of a point: pixel numerators x, y over den, and the depth.
struct Place {
    double x, y, den, depth;
};

Place place(const Camera& c, const double* p)
{
    const double x = p[0] - c.eye[0], y = p[1] - c.eye[1], z = p[2] - c.eye[2];
    const double depth = x * c.f[0] + y * c.f[1] + z * c.f[2], sx = x * c.r[0] + y * c.r[1] + z * c.r[2],
                 sy = x * c.u[0] + y * c.u[1] + z * c.u[2];
    const double den = c.parallel ? 1 : depth;
    return {c.width / 2.0 * den + sx / (c.scale * c.aspect), c.height / 2.0 * den - sy / c.scale, den, depth};
}

void at(const Segment& s, double t, double* p)
{
    for (int i = 0; i < 3; i++)
        p[i] = s.p[i] + t * (s.q[i] - s.p[i]);
}

struct Tracer {
    const Camera& c;
    RTCScene scene;
    double bias;

    // The ray from p towards the eye, up to the near depth.
    void ray(const double* p, float* org, float* dir, float* tnear, float* tfar) const
    {
        double d[3], length;
        const double depth = (p[0] - c.eye[0]) * c.f[0] + (p[1] - c.eye[1]) * c.f[1] + (p[2] - c.eye[2]) * c.f[2];
        if (c.parallel) {
            d[0] = -c.f[0], d[1] = -c.f[1], d[2] = -c.f[2];
            length = depth - c.near_depth;
        } else {
            sub(c.eye, p, d);
            const double l = std::sqrt(dot(d, d));
            for (double& v : d)
                v /= l;
            length = l * (depth - c.near_depth) / depth;
        }
        for (int i = 0; i < 3; i++)
            org[i] = float(p[i]), dir[i] = float(d[i]);
        *tnear = float(bias);
        *tfar = float(std::max(length, bias));
    }
    bool visible(const double* p) const
    {
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRay r{};
        float o[3], d[3];
        ray(p, o, d, &r.tnear, &r.tfar);
        r.org_x = o[0], r.org_y = o[1], r.org_z = o[2];
        r.dir_x = d[0], r.dir_y = d[1], r.dir_z = d[2];
        r.mask = 0xFFFFFFFF;
        if (r.tfar <= r.tnear)
            return true;
        rtcOccluded1(scene, &ctx, &r);
        return r.tfar >= 0;
    }
    // Visibility of many points, in one stream of rays.
    void visible(const std::vector<double>& points, std::vector<RTCRay>& rays, std::vector<uint8_t>& out) const
    {
        const size_t n = points.size() / 3;
        rays.resize(n);
        for (size_t i = 0; i < n; i++) {
            RTCRay& r = rays[i];
            float o[3], d[3];
            ray(&points[3 * i], o, d, &r.tnear, &r.tfar);
            r.org_x = o[0], r.org_y = o[1], r.org_z = o[2];
            r.dir_x = d[0], r.dir_y = d[1], r.dir_z = d[2];
            r.time = 0, r.mask = 0xFFFFFFFF, r.id = 0, r.flags = 0;
            // Nothing to pass: left out of the stream, and seen.
            if (!(r.tfar > r.tnear))
                r.tnear = INFINITY;
        }
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        if (n > 0)
            rtcOccluded1M(scene, &ctx, rays.data(), unsigned(n), sizeof(RTCRay));
        out.resize(n);
        for (size_t i = 0; i < n; i++)
            out[i] = rays[i].tfar >= 0;
    }
};

// The part of the segment inside the view: [t0, t1] of its parameter; false when none.
bool clip(const Camera& c, const Segment& s, double& t0, double& t1)
{
    const Place a = place(c, s.p), b = place(c, s.q);
    // Each bound g(t) >= 0, g linear in t.
    const double g0[6] = {a.x, c.width * a.den - a.x, a.y, c.height * a.den - a.y, a.depth - c.near_depth,
                          c.far_depth - a.depth};
    const double g1[6] = {b.x, c.width * b.den - b.x, b.y, c.height * b.den - b.y, b.depth - c.near_depth,
                          c.far_depth - b.depth};
    t0 = 0, t1 = 1;
    for (int i = 0; i < 6; i++) {
        const double d = g1[i] - g0[i];
        if (d == 0) {
            if (g0[i] < 0)
                return false;
        } else if (d > 0) {
            // A bound the start keeps cuts nothing off the start.
            if (g0[i] < 0)
                t0 = std::max(t0, -g0[i] / d);
        } else if (!(g1[i] >= 0))
            t1 = std::min(t1, -g0[i] / d);
    }
    return t0 < t1;
}

double pixels_apart(const Camera& c, const double* p, const double* q)
{
    const Place a = place(c, p), b = place(c, q);
    if (c.parallel)
        return std::hypot(a.x - b.x, a.y - b.y);
    return std::hypot(a.x / a.den - b.x / b.den, a.y / a.den - b.y / b.den);
}

rkit::VectorLine vector_line(const Camera& c, LiPrimitive h, const double* p, const double* q)
{
    rkit::VectorLine l{h, {}, {}};
    const Place a = place(c, p), b = place(c, q);
    l.a[0] = a.x / a.den / c.width, l.a[1] = a.y / a.den / c.height, l.a[2] = a.depth, l.a[3] = 1;
    l.b[0] = b.x / b.den / c.width, l.b[1] = b.y / b.den / c.height, l.b[2] = b.depth, l.b[3] = 1;
    return l;
}

// f(from, to) over 0 to n in as many shares as the kit has threads, each on a thread of its own.
template <class F>
void in_shares(size_t n, F f)
{
    const size_t shares = std::max<size_t>(1, std::min<size_t>(size_t(rkit::threads()), n / 4096 + 1));
    if (shares == 1)
        return f(size_t(0), n);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < shares; t++)
        pool.emplace_back(f, n * t / shares, n * (t + 1) / shares);
    for (std::thread& t : pool)
        t.join();
}

// Lines of many mesh edges end to end (a circle of a few hundred edges, each a fraction of a
// pixel) are sampled a pixel apart along the whole chain, not along each edge.
struct Link {
    uint32_t segment;
    bool reversed; // followed from q to p
};

// The candidate lines as chains: mesh edges inside the view and shorter than a pixel meet end
// to end where a welded vertex has two of them; every other line is a chain of its own. Each segment is in one chain.
struct Chains {
    std::vector<Link> links;
    std::vector<size_t> start; // chain k is links start[k] to start[k + 1]
    std::vector<double> t0, t1; // the part of each segment inside the view; t0 > t1: none
    std::vector<double> length;  // in pixels
};

void make_chains(const Camera& c, const std::vector<Segment>& segs, Chains& ch)
{
    Topology& tp = topology();
    const size_t vertices = tp.points.size();
    std::vector<Meeting>& meets = tp.meets;
    const uint64_t calls = ++tp.meet_calls;
    if (meets.size() < vertices)
        meets.resize(vertices);
    const size_t n = segs.size();
    ch.links.clear();
    ch.start.clear();
    ch.t0.assign(n, 1);
    ch.t1.assign(n, 0);
    ch.length.assign(n, 0);
    std::vector<uint8_t> whole(n, 0), taken(n, 0);
    auto measure = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i++) {
            double t0, t1;
            if (!clip(c, segs[i], t0, t1))
                continue;
            ch.t0[i] = t0, ch.t1[i] = t1;
            double a[3], b[3];
            at(segs[i], t0, a);
            at(segs[i], t1, b);
            ch.length[i] = pixels_apart(c, a, b);
            whole[i] = t0 == 0 && t1 == 1 && segs[i].a != no_vertex && segs[i].a < vertices && segs[i].b < vertices &&
                       ch.length[i] < 1;
        }
    };
    in_shares(n, measure);
    for (size_t i = 0; i < n; i++)
        if (whole[i])
            for (const uint32_t v : {segs[i].a, segs[i].b}) {
                Meeting& m = meets[v];
                if (m.call != calls)
                    m = {calls, 0, 0, 0};
                (m.count == 0 ? m.first : m.second) = uint32_t(i);
                m.count++;
            }
    // The segment after one at vertex v, or n.
    auto beyond = [&](uint32_t v, size_t from) -> size_t {
        const Meeting& m = meets[v];
        if (m.call != calls || m.count != 2)
            return n;
        const size_t next = m.first == from ? m.second : m.first;
        return next != from && !taken[next] ? next : n;
    };
    std::vector<Link> back;
    for (size_t i = 0; i < n; i++) {
        if (taken[i] || ch.t0[i] > ch.t1[i])
            continue;
        taken[i] = 1;
        ch.start.push_back(ch.links.size());
        if (!whole[i]) {
            ch.links.push_back({uint32_t(i), false});
            continue;
        }
        back.clear();
        // Backwards from the start of i, then forwards from its end.
        uint32_t v = segs[i].a;
        for (size_t cur = i, j; (j = beyond(v, cur)) != n; cur = j) {
            taken[j] = 1;
            const bool reversed = segs[j].a == v; // forward, j ends at v
            back.push_back({uint32_t(j), reversed});
            v = reversed ? segs[j].b : segs[j].a;
        }
        for (size_t k = back.size(); k-- > 0;)
            ch.links.push_back(back[k]);
        ch.links.push_back({uint32_t(i), false});
        v = segs[i].b;
        for (size_t cur = i, j; (j = beyond(v, cur)) != n; cur = j) {
            taken[j] = 1;
            const bool reversed = segs[j].b == v;
            ch.links.push_back({uint32_t(j), reversed});
            v = reversed ? segs[j].a : segs[j].b;
        }
    }
    ch.start.push_back(ch.links.size());
}

// The visible runs of one segment's part t0 to t1 from its n samples a pixel apart, each change
// of visibility between two samples refined by bisection. The ends take the visibility of
// their nearest sample.
void visible_runs(const Camera& c, const Tracer& tr, const Segment& s, uint32_t index, double t0, double t1, size_t n,
                  const uint8_t* vis, std::vector<std::array<double, 3>>& runs)
{
    double start = t0;
    bool open = vis[0] != 0;
    for (size_t i = 0; i + 1 < n; i++) {
        if (vis[i] == vis[i + 1])
            continue;
        double lo = t0 + (t1 - t0) * (double(i) + 0.5) / double(n), hi = t0 + (t1 - t0) * (double(i) + 1.5) / double(n);
        const bool first = vis[i] != 0;
        for (int guard = 0; guard < 60; guard++) {
            double pl[3], ph[3];
            at(s, lo, pl);
            at(s, hi, ph);
            if (pixels_apart(c, pl, ph) <= refine_pixels)
                break;
            const double mid = 0.5 * (lo + hi);
            double pm[3];
            at(s, mid, pm);
            (tr.visible(pm) == first ? lo : hi) = mid;
        }
        const double cut = 0.5 * (lo + hi);
        if (open)
            runs.push_back({double(index), start, cut});
        open = !first;
        start = cut;
    }
    if (open)
        runs.push_back({double(index), start, t1});
}

// A worker's samples of a block of chains, kept from block to block.
struct Samples {
    std::vector<double> length, along; // each link's pixels and the pixels before it
    std::vector<size_t> first, count;  // each chain's samples
    std::vector<double> points;
    std::vector<RTCRay> rays;
    std::vector<uint8_t> seen;
    std::vector<double> shown; // visible stretches of a chain, from to pairs
};

// The point at pixel s along chain links [l0, l1), and its link.
size_t chain_point(const std::vector<Segment>& segs, const Chains& ch, const Samples& w, size_t l0, size_t l1,
                   double s, double* p)
{
    const size_t k = size_t(std::upper_bound(w.along.begin() + long(l0) + 1, w.along.begin() + long(l1), s) - w.along.begin()) - 1;
    const Link& l = ch.links[k];
    const double t0 = ch.t0[l.segment], t1 = ch.t1[l.segment];
    const double u = w.length[k] > 0 ? std::clamp((s - w.along[k]) / w.length[k], 0.0, 1.0) : 0.5;
    at(segs[l.segment], l.reversed ? t1 - u * (t1 - t0) : t0 + u * (t1 - t0), p);
    return k;
}

// The visible lines of chains c0 to c1: samples a pixel apart along each chain, traced
// together, each change of visibility between two samples refined by bisection to a tenth of a
// pixel, a cut that near a joint of two segments at the joint. The ends of a chain take the
// visibility of their nearest sample. Each segment's visible parts are put in runs.
void block_runs(const Camera& c, const Tracer& tr, const std::vector<Segment>& segs, const Chains& ch, size_t c0,
                size_t c1, Samples& w, std::vector<std::array<double, 3>>& runs)
{
    w.length.resize(ch.links.size());
    w.along.resize(ch.links.size());
    w.first.resize(c1 - c0);
    w.count.resize(c1 - c0);
    w.points.clear();
    for (size_t k = c0; k < c1; k++) {
        double total = 0;
        for (size_t l = ch.start[k]; l < ch.start[k + 1]; l++) {
            w.along[l] = total;
            w.length[l] = ch.length[ch.links[l].segment];
            total += w.length[l];
        }
        const size_t n = size_t(std::max(1.0, std::ceil(total)));
        w.first[k - c0] = w.points.size() / 3;
        w.count[k - c0] = n;
        w.points.resize(w.points.size() + 3 * n);
        for (size_t i = 0; i < n; i++)
            chain_point(segs, ch, w, ch.start[k], ch.start[k + 1], total * (double(i) + 0.5) / double(n),
                        &w.points[3 * (w.first[k - c0] + i)]);
    }
    tr.visible(w.points, w.rays, w.seen);
    for (size_t k = c0; k < c1; k++) {
        const size_t l0 = ch.start[k], l1 = ch.start[k + 1], n = w.count[k - c0];
        const uint8_t* vis = &w.seen[w.first[k - c0]];
        if (l1 - l0 == 1) {
            const uint32_t i = ch.links[l0].segment;
            visible_runs(c, tr, segs[i], i, ch.t0[i], ch.t1[i], n, vis, runs);
            continue;
        }
        const double total = w.along[l1 - 1] + w.length[l1 - 1];
        w.shown.clear();
        double start = 0;
        bool open = vis[0] != 0;
        for (size_t i = 0; i + 1 < n; i++) {
            if (vis[i] == vis[i + 1])
                continue;
            double lo = total * (double(i) + 0.5) / double(n), hi = total * (double(i) + 1.5) / double(n);
            const bool first = vis[i] != 0;
            for (int guard = 0; guard < 60; guard++) {
                double pl[3], ph[3];
                chain_point(segs, ch, w, l0, l1, lo, pl);
                chain_point(segs, ch, w, l0, l1, hi, ph);
                if (pixels_apart(c, pl, ph) <= refine_pixels)
                    break;
                const double mid = 0.5 * (lo + hi);
                double pm[3];
                chain_point(segs, ch, w, l0, l1, mid, pm);
                (tr.visible(pm) == first ? lo : hi) = mid;
            }
            // The nearest joint of two segments, when near enough.
            double cut = 0.5 * (lo + hi);
            const auto joint = std::lower_bound(w.along.begin() + long(l0) + 1, w.along.begin() + long(l1), cut);
            double nearest = INFINITY;
            if (joint != w.along.begin() + long(l1))
                nearest = *joint;
            if (joint != w.along.begin() + long(l0) + 1 && cut - *(joint - 1) < nearest - cut)
                nearest = *(joint - 1);
            if (std::fabs(nearest - cut) <= refine_pixels)
                cut = nearest;
            if (open)
                w.shown.insert(w.shown.end(), {start, cut});
            open = !first;
            start = cut;
        }
        if (open)
            w.shown.insert(w.shown.end(), {start, total});
        // Each segment's share of the visible stretches.
        for (size_t l = l0; l < l1; l++) {
            const Link& lk = ch.links[l];
            const double a = w.along[l], len = w.length[l], t0 = ch.t0[lk.segment], t1 = ch.t1[lk.segment];
            for (size_t v = 0; v < w.shown.size(); v += 2) {
                const double from = std::max(a, w.shown[v]), to = std::min(a + len, w.shown[v + 1]);
                if (len > 0 ? !(to > from) : !(w.shown[v] <= a && a <= w.shown[v + 1]))
                    continue;
                double u0 = len > 0 ? (from - a) / len : 0, u1 = len > 0 ? (to - a) / len : 1;
                if (lk.reversed)
                    std::swap(u0, u1), u0 = 1 - u0, u1 = 1 - u1;
                runs.push_back({double(lk.segment), u0 <= 0 ? t0 : t0 + u0 * (t1 - t0), u1 >= 1 ? t1 : t0 + u1 * (t1 - t0)});
            }
        }
    }
}

} // namespace

namespace rkit {

LiStatus visible_lines(const Camera& c, std::vector<VectorLine>& out)
{
    out.clear();
    void* scene = nullptr;
    if (const LiStatus s = ray_scene(&scene); s != LI_STATUS_OK)
        return s;
    const std::vector<Segment> segs = candidate_lines(c);
    const std::vector<Item>& items = topology().items;
    const double extent = topology().extent;
    double box_lo[3], box_hi[3], diag = 0;
    if (scene_box(box_lo, box_hi)) {
        double d[3];
        sub(box_hi, box_lo, d);
        diag = std::sqrt(dot(d, d));
    }
    const Tracer tr{c, static_cast<RTCScene>(scene), 1e-5 * (diag + extent)};
    Chains ch;
    make_chains(c, segs, ch);
    const size_t chains = ch.start.size() - 1;
    const size_t workers = std::max<size_t>(1, std::min<size_t>(size_t(threads()), chains / 64 + 1));
    // Each worker takes blocks of chains; the visible parts are put back in segment order.
    constexpr size_t block = 128;
    const size_t blocks = (chains + block - 1) / block;
    std::vector<std::vector<std::array<double, 3>>> parts(blocks);
    std::atomic<size_t> next{0};
    auto work = [&] {
        Samples w;
        for (size_t b = next++; b < blocks; b = next++)
            block_runs(c, tr, segs, ch, b * block, std::min(chains, (b + 1) * block), w, parts[b]);
    };
    if (workers == 1)
        work();
    else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < workers; t++)
            pool.emplace_back(work);
        for (std::thread& t : pool)
            t.join();
    }
    std::vector<uint32_t> at_segment(segs.size() + 1, 0);
    for (const auto& p : parts)
        for (const auto& r : p)
            at_segment[size_t(r[0]) + 1]++;
    for (size_t i = 0; i < segs.size(); i++)
        at_segment[i + 1] += at_segment[i];
    std::vector<std::array<double, 2>> pieces(at_segment.back());
    {
        std::vector<uint32_t> fill(at_segment.begin(), at_segment.end() - 1);
        for (const auto& p : parts)
            for (const auto& r : p)
                pieces[fill[size_t(r[0])]++] = {r[1], r[2]};
    }
    out.reserve(pieces.size());
    for (size_t i = 0; i < segs.size(); i++) {
        std::sort(pieces.begin() + at_segment[i], pieces.begin() + at_segment[i + 1]);
        const LiPrimitive h = items[segs[i].item].handle;
        for (size_t k = at_segment[i]; k < at_segment[i + 1]; k++) {
            double p[3], q[3];
            at(segs[i], pieces[k][0], p);
            at(segs[i], pieces[k][1], q);
            out.push_back(vector_line(c, h, p, q));
        }
    }
    return LI_STATUS_OK;
}

LiStatus hidden_lines(LiDriver h, const Driver& d, const Camera& c)
{
    std::vector<VectorLine> lines;
    if (const LiStatus s = visible_lines(c, lines); s != LI_STATUS_OK)
        return s;
    return send_vector(h, d, c.width, c.height, lines);
}

} // namespace rkit

int64_t rkit_line_candidates(double* segments, int64_t room)
{
    if (!rkit::ready("rkit_line_candidates"))
        return 0;
    rkit::View* view = state().views.find(state().current_view);
    if (!view)
        return rkit::status(LI_STATUS_BAD_HANDLE), 0;
    if (view->auto_clipping)
        rkit::auto_clip(*view);
    const std::vector<Segment> segs = candidate_lines(rkit::camera_of(*view));
    for (int64_t i = 0; i < room && i < int64_t(segs.size()); i++) {
        std::memcpy(segments + 6 * i, segs[size_t(i)].p, 3 * sizeof(double));
        std::memcpy(segments + 6 * i + 3, segs[size_t(i)].q, 3 * sizeof(double));
    }
    rkit::status(LI_STATUS_OK);
    return int64_t(segs.size());
}
