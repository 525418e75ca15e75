// Hidden lines of meshed solids totalling about 1,000,000 triangles (spheres and capped
// cylinders, smooth, crowded so that they hide one another) in a 1000 x 1000 parallel view:
// the kit's LiExecute into a driver that keeps the lines, against the plain way on the same
// candidate lines, one rtcOccluded1 at every pixel of each line on an Embree scene of the same
// triangles. Each run checks that every line's visible length agrees within a pixel
// (`mismatch`, which must be 0).
#include <benchmark/benchmark.h>

#include "../tests/rkit_lines.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using lines::V3;

constexpr int32_t W = 1000, H = 1000;
const double pi = std::acos(-1.0);

struct Scene {
    std::vector<LiPrimitive> prims;
    std::vector<V3> corners; // three a triangle
};

// A sphere of nu x nv quads with its normals; no triangle at the poles is degenerate.
LiPrimitive sphere(const V3& c, double r, int nu, int nv, std::vector<V3>& corners)
{
    std::vector<V3> p, n;
    for (int j = 0; j <= nv; j++)
        for (int i = 0; i < nu; i++) {
            const double th = pi * j / nv, ph = 2 * pi * i / nu;
            const V3 d{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
            n.push_back(d);
            p.push_back({c[0] + r * d[0], c[1] + r * d[1], c[2] + r * d[2]});
        }
    std::vector<std::vector<uint32_t>> faces;
    auto at = [nu](int i, int j) { return uint32_t(j * nu + (i % nu)); };
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const uint32_t a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j + 1), d = at(i + 1, j);
            if (j > 0)
                faces.push_back({a, b, d});
            if (j < nv - 1)
                faces.push_back({b, cc, d});
        }
    for (const auto& f : faces)
        corners.insert(corners.end(), {p[f[0]], p[f[1]], p[f[2]]});
    return lines::mesh(p, faces, &n);
}

// A capped cylinder about z of n sides and rows bands, its caps fans about their centres.
LiPrimitive cylinder(const V3& c, double r, double h, int n, int rows, std::vector<V3>& corners)
{
    std::vector<V3> p, nor;
    for (int k = 0; k <= rows; k++)
        for (int i = 0; i < n; i++) {
            const double a = 2 * pi * i / n;
            p.push_back({c[0] + r * std::cos(a), c[1] + r * std::sin(a), c[2] + h * k / rows});
            nor.push_back({std::cos(a), std::sin(a), 0});
        }
    const uint32_t bottom = uint32_t(p.size()), top = bottom + 1;
    p.push_back({c[0], c[1], c[2]}), nor.push_back({0, 0, -1});
    p.push_back({c[0], c[1], c[2] + h}), nor.push_back({0, 0, 1});
    std::vector<std::vector<uint32_t>> faces;
    for (int k = 0; k < rows; k++)
        for (int i = 0; i < n; i++) {
            const uint32_t a = uint32_t(k * n + i), b = uint32_t(k * n + (i + 1) % n);
            faces.push_back({a, b, b + uint32_t(n)});
            faces.push_back({a, b + uint32_t(n), a + uint32_t(n)});
        }
    for (int i = 0; i < n; i++) {
        const uint32_t a = uint32_t(i), b = uint32_t((i + 1) % n);
        faces.push_back({bottom, b, a});
        faces.push_back({top, uint32_t(rows * n) + a, uint32_t(rows * n) + b});
    }
    for (const auto& f : faces)
        corners.insert(corners.end(), {p[f[0]], p[f[1]], p[f[2]]});
    return lines::mesh(p, faces, &nor);
}

// Eight spheres of 62,000 triangles and eight cylinders of 63,000, in two crowded rows.
Scene make_scene()
{
    Scene s;
    for (int k = 0; k < 8; k++) {
        s.prims.push_back(sphere({-7 + 2.0 * k, 0.8 * (k % 3), 1.5}, 1.6, 250, 125, s.corners));
        s.prims.push_back(cylinder({-6 + 1.8 * k, -2.5 + 0.6 * (k % 2), -2}, 1.2, 3.5, 1500, 20, s.corners));
    }
    return s;
}

struct Bench {
    Scene scene;
    lines::View view{};
    lines::Sent sent;
    std::vector<std::array<V3, 2>> edges;
    RTCDevice device = nullptr;
    RTCScene rays = nullptr;
    double bias = 0, near_depth = 0;
    explicit Bench(int32_t threads)
    {
        LiInitialise();
        _data d{};
        d.type = LI_DATA_INT;
        d.value.i = threads;
        LiControlSet(LI_CONTROL_THREADS, &d);
        LiSystemStart();
        LiDriverSet(LiDriverCreate(lines::lines_entry));
        LiViewSet(LiViewCreate());
        lines::sent() = &sent;
        scene = make_scene();
        LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(scene.prims.size()), scene.prims.data()));
        view = lines::parallel_view({6, -14, 9}, {0, 0, 0}, {0, 0, 1}, 20, W, H);
        const int64_t n = rkit_line_candidates(nullptr, 0);
        std::vector<double> seg(6 * size_t(n));
        rkit_line_candidates(seg.data(), n);
        for (int64_t i = 0; i < n; i++)
            edges.push_back({V3{seg[6 * i], seg[6 * i + 1], seg[6 * i + 2]}, V3{seg[6 * i + 3], seg[6 * i + 4], seg[6 * i + 5]}});
        double far_depth = 0, extent = 0, lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        LiViewGetClipping(0, &near_depth, &far_depth);
        for (const V3& p : scene.corners)
            for (int c = 0; c < 3; c++)
                extent = std::max(extent, std::fabs(p[size_t(c)])), lo[c] = std::min(lo[c], p[size_t(c)]),
                hi[c] = std::max(hi[c], p[size_t(c)]);
        bias = 1e-5 * (std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]) + extent);
        device = rtcNewDevice("threads=1");
        rays = lines::embree_scene(device, scene.corners);
    }
    ~Bench()
    {
        rtcReleaseScene(rays);
        rtcReleaseDevice(device);
        lines::sent() = nullptr;
        LiTerminate();
    }
    std::vector<double> baseline() const
    {
        std::vector<double> out(edges.size());
        for (size_t e = 0; e < edges.size(); e++)
            out[e] = lines::sampled_visible_pixels(rays, view, edges[e][0], edges[e][1], bias, near_depth);
        return out;
    }
    // The kit's lines come edge after edge, in the candidates' order.
    std::vector<double> kit_lengths(int* stray) const
    {
        std::vector<double> out(edges.size(), 0);
        size_t j = 0;
        for (size_t e = 0; e < edges.size() && j < sent.lines.size(); e++) {
            for (;;) {
                if (j >= sent.lines.size())
                    break;
                const auto one = lines::sent_per_edge(view, {sent.lines[j]}, {edges[e]}, 1e-6, stray);
                if (*stray)
                    break;
                out[e] += one[0];
                j++;
            }
            *stray = 0;
        }
        *stray = int(sent.lines.size() - j);
        return out;
    }
};

// One kit at a time; the last one stays to the end of the program, whose kit it is.
Bench& bench(int32_t threads)
{
    static Bench* b = nullptr;
    static int32_t made = 0;
    if (!b || made != threads) {
        delete b;
        b = new Bench(threads);
        made = threads;
    }
    return *b;
}

std::vector<double>& reference()
{
    static std::vector<double> r;
    return r;
}

void report(benchmark::State& state, const std::vector<double>& got, const std::vector<double>& want, int stray)
{
    int64_t mismatch = stray;
    double visible = 0;
    for (size_t e = 0; e < want.size(); e++) {
        mismatch += std::fabs(got[e] - want[e]) > 1.0;
        visible += want[e];
    }
    state.counters["edges"] = double(want.size());
    state.counters["visible_px"] = visible;
    state.counters["mismatch"] = double(mismatch);
    if (mismatch)
        state.SkipWithError("visible lengths differ by more than a pixel");
}

// The plain way: every pixel of every candidate line, one rtcOccluded1 each, one thread.
void BM_PerPixelOccluded1(benchmark::State& state)
{
    Bench& b = bench(4);
    std::vector<double> got;
    for (auto _ : state)
        benchmark::DoNotOptimize(got = b.baseline());
    reference() = got;
    report(state, got, got, 0);
    state.counters["triangles"] = double(b.scene.corners.size() / 3);
}

// The kit: candidate lines found, sampled a pixel apart (edges shorter than a pixel along their
// chains) in streams of rays and refined by bisection, on the given number of threads.
void BM_KitHiddenLines(benchmark::State& state)
{
    Bench& b = bench(int32_t(state.range(0)));
    for (auto _ : state) {
        b.sent = {};
        LiExecute(LI_EXECUTE_HIDDEN_LINES);
    }
    if (reference().empty())
        reference() = b.baseline();
    int stray = 0;
    const std::vector<double> got = b.kit_lengths(&stray);
    report(state, got, reference(), stray);
    state.counters["lines"] = double(b.sent.lines.size());
}

} // namespace

BENCHMARK(BM_PerPixelOccluded1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitHiddenLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
