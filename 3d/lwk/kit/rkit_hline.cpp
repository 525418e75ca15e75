// Hidden lines: the lines of the scene's primitives, split where their visibility changes along
// them and clipped to the view, sent as a vector image.
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"

#include <embree3/rtcore.h>

#include <algorithm>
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
    const std::vector<uint32_t>* triangles;
    // A trimmed surface: its (u, v) a vertex and its trimming test.
    std::vector<double> uv;
    bool trimmed = false;
    rkit::TrimTest trim;
};

struct Segment {
    double p[3], q[3];
    uint32_t item;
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
                    rkit::transform_point(p->matrix, &p->positions[v], &it.at[v]);
            if (!p->surface.loops.empty()) {
                it.trimmed = true;
                it.uv = p->uv;
                it.trim.build(p->surface.loops);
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
    // Edges between welded vertices a and b, their first triangle; turn: a line only where the
    // two triangles t1, t2 face different ways.
    struct Edge {
        uint32_t a, b, t1, t2;
        bool turn;
    };
    std::vector<Edge> edges;
    std::vector<Segment> polylines;
    double extent = 0; // the largest coordinate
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
        const rkit::Surface& s = p->surface;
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
                        rkit::transform_point(p->matrix, at, moved);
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
        const std::vector<uint32_t>& t = *it.triangles;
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
        if (j - i != 2)
            tp.edges.push_back({a, b, halves[i].tri, halves[i].tri, false});
        else {
            const Topology::Tri &t1 = tp.tris[halves[i].tri], &t2 = tp.tris[halves[i + 1].tri];
            if (items[t1.item].type == 1 || items[t2.item].type == 1) {
                if (t1.item != t2.item)
                    tp.edges.push_back({a, b, halves[i].tri, halves[i].tri, false});
            } else if (dot(t1.n, t2.n) < crease)
                tp.edges.push_back({a, b, halves[i].tri, halves[i].tri, false});
            else
                tp.edges.push_back({a, b, halves[i].tri, halves[i + 1].tri, true});
        }
        i = j;
    }
    add_trim_outlines(tp);
    rkit::State& k = state();
    tp.built = true;
    tp.epoch = k.epoch;
    tp.list = k.scene;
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
    std::vector<Segment> out = tp.polylines;
    for (const Topology::Edge& e : tp.edges) {
        if (e.turn && front(tp.tris[e.t1]) == front(tp.tris[e.t2]))
            continue;
        Segment s{};
        std::memcpy(s.p, tp.points[e.a], sizeof s.p);
        std::memcpy(s.q, tp.points[e.b], sizeof s.q);
        s.item = tp.tris[e.t1].item;
        out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.item < b.item; });
    return out;
}

// Image place of a point: pixel numerators x, y over den, and the depth.
struct Place {
    double x, y, den, depth;
};

Place place(const Camera& c, const double* p)
{
    double rel[3];
    sub(p, c.eye, rel);
    const double depth = dot(rel, c.f), sx = dot(rel, c.r), sy = dot(rel, c.u);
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
        const double depth = place(c, p).depth;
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
    // Visibility of many points, eight rays at a time.
    void visible(const std::vector<double>& points, std::vector<uint8_t>& out) const
    {
        const size_t n = points.size() / 3;
        out.assign(n, 1);
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        alignas(32) int valid[8];
        alignas(32) RTCRay8 r;
        for (size_t b = 0; b < n; b += 8) {
            const size_t lanes = std::min<size_t>(8, n - b);
            for (size_t i = 0; i < 8; i++) {
                float o[3] = {0, 0, 0}, d[3] = {0, 0, 1}, tn = 0, tf = 0;
                if (i < lanes)
                    ray(&points[3 * (b + i)], o, d, &tn, &tf);
                valid[i] = i < lanes && tf > tn ? -1 : 0;
                r.org_x[i] = o[0], r.org_y[i] = o[1], r.org_z[i] = o[2];
                r.dir_x[i] = d[0], r.dir_y[i] = d[1], r.dir_z[i] = d[2];
                r.tnear[i] = tn, r.tfar[i] = tf;
                r.time[i] = 0, r.mask[i] = 0xFFFFFFFF, r.id[i] = 0, r.flags[i] = 0;
            }
            rtcOccluded8(valid, scene, &ctx, &r);
            for (size_t i = 0; i < lanes; i++)
                out[b + i] = valid[i] == 0 || r.tfar[i] >= 0;
        }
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
        } else if (d > 0)
            t0 = std::max(t0, -g0[i] / d);
        else
            t1 = std::min(t1, -g0[i] / d);
    }
    return t0 < t1;
}

double pixels_apart(const Camera& c, const double* p, const double* q)
{
    const Place a = place(c, p), b = place(c, q);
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

// The visible runs of one segment: samples a pixel apart, each change of visibility between two
// samples refined by bisection. The ends take the visibility of their nearest sample.
void visible_runs(const Camera& c, const Tracer& tr, const Segment& s, LiPrimitive h, std::vector<double>& pts,
                  std::vector<uint8_t>& vis, std::vector<rkit::VectorLine>& out)
{
    double t0, t1;
    if (!clip(c, s, t0, t1))
        return;
    double a[3], b[3];
    at(s, t0, a);
    at(s, t1, b);
    const double length = pixels_apart(c, a, b);
    const size_t n = size_t(std::max(1.0, std::ceil(length)));
    pts.resize(3 * n);
    for (size_t i = 0; i < n; i++)
        at(s, t0 + (t1 - t0) * (double(i) + 0.5) / double(n), &pts[3 * i]);
    tr.visible(pts, vis);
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
        if (open) {
            double p[3], q[3];
            at(s, start, p);
            at(s, cut, q);
            out.push_back(vector_line(c, h, p, q));
        }
        open = !first;
        start = cut;
    }
    if (open) {
        double p[3], q[3];
        at(s, start, p);
        at(s, t1, q);
        out.push_back(vector_line(c, h, p, q));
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
    const size_t workers = std::max<size_t>(1, std::min<size_t>(size_t(threads()), segs.size() / 64 + 1));
    // Each worker takes blocks of segments; the blocks' lines are joined in segment order.
    constexpr size_t block = 256;
    const size_t blocks = (segs.size() + block - 1) / block;
    std::vector<std::vector<VectorLine>> parts(blocks);
    std::atomic<size_t> next{0};
    auto work = [&] {
        std::vector<double> pts;
        std::vector<uint8_t> vis;
        for (size_t b = next++; b < blocks; b = next++)
            for (size_t i = b * block; i < std::min(segs.size(), (b + 1) * block); i++)
                visible_runs(c, tr, segs[i], items[segs[i].item].handle, pts, vis, parts[b]);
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
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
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
