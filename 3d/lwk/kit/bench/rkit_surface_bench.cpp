// 100 bicubic patches, each with a round hole, rendered smooth at 1000 x 1000 through the kit:
// trimmed (the ray filter at every hit), the same patches untrimmed, and Embree's rtcIntersect1
// on the kit's own tessellation of them, one ray a pixel, as the anchor. The kit's images are
// checked against the caster's: untrimmed, the same pixels hit; trimmed, exactly those whose hit
// lies outside its hole by the (u, v) interpolated here. And the tessellation of the patches at
// the scene's tolerance: triangles a second, and the largest distance to the patches' points
// found here by de Casteljau at random (u, v), within the tolerance.
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include "rkit.h"
#include "../tests/rkit_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t W = 1000, H = 1000;
constexpr int GRID = 10; // 10 x 10 patches of 1 x 1
const double pi = std::acos(-1.0);
const double eye[3] = {5, -4, 9}, target[3] = {5, 5, 0}, up[3] = {0, 0, 1};
constexpr double angle = 60;
constexpr double hole_radius = 0.3;

// The 16 poles of patch (i, j), u fastest.
std::vector<double> poles_of(int i, int j)
{
    std::vector<double> p;
    for (int b = 0; b < 4; b++)
        for (int a = 0; a < 4; a++) {
            const double x = i + a / 3.0, y = j + b / 3.0;
            p.insert(p.end(), {x, y, 0.25 * std::sin(1.7 * x) * std::cos(1.3 * y) + 0.1 * ((a + b) % 2)});
        }
    return p;
}

// de Casteljau on the 4 x 4 net.
void casteljau(const std::vector<double>& p, double u, double v, double* out)
{
    double col[4][3];
    for (int b = 0; b < 4; b++) {
        double q[4][3];
        for (int a = 0; a < 4; a++)
            for (int k = 0; k < 3; k++)
                q[a][k] = p[3 * size_t(4 * b + a) + size_t(k)];
        for (int r = 1; r < 4; r++)
            for (int a = 0; a < 4 - r; a++)
                for (int k = 0; k < 3; k++)
                    q[a][k] = (1 - u) * q[a][k] + u * q[a + 1][k];
        std::memcpy(col[b], q[0], sizeof col[b]);
    }
    for (int r = 1; r < 4; r++)
        for (int b = 0; b < 4 - r; b++)
            for (int k = 0; k < 3; k++)
                col[b][k] = (1 - v) * col[b][k] + v * col[b + 1][k];
    std::memcpy(out, col[0], 3 * sizeof(double));
}

// A started kit holding the 100 patches, trimmed or not, one thread casting.
struct Kit {
    std::vector<uint8_t> rows = std::vector<uint8_t>(size_t(W) * H * 3);
    std::vector<LiPrimitive> patches;
    explicit Kit(bool trimmed)
    {
        LiInitialise();
        _data d{};
        d.type = LI_DATA_INT;
        d.value.i = 1;
        LiControlSet(LI_CONTROL_THREADS, &d);
        LiSystemStart();
        rkrows::into = &rows;
        rkrows::width = W;
        LiDriverSet(LiDriverCreate(rkrows::memory_entry));
        LiViewSet(LiViewCreate());
        LiViewSetPinhole(0, eye, target, up, LI_VIEW_PERSPECTIVE, angle);
        LiViewSetResolution(0, W, H, 1.0);
        LiViewSetClipping(0, 0.01, 30);
        const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        std::vector<double> loops = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int q = 0; q < 64; q++)
            loops.insert(loops.end(), {0.5 + hole_radius * std::cos(2 * pi * q / 64), 0.5 + hole_radius * std::sin(2 * pi * q / 64)});
        const int32_t counts[2] = {4, 64};
        for (int j = 0; j < GRID; j++)
            for (int i = 0; i < GRID; i++) {
                const std::vector<double> p = poles_of(i, j);
                const LiPrimitive s = LiPrimitiveCreateBSplinePatch(0, 4, 4, k, 0, 1, 4, 4, k, 0, 1, p.data());
                if (trimmed)
                    LiPrimitiveLinearTrimming(s, 2, counts, loops.data());
                patches.push_back(s);
            }
        LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(patches.size()), patches.data()));
        int64_t n = 0;
        rkit_build_scene(&n); // the patches take the scene's tolerance
    }
    ~Kit()
    {
        LiTerminate();
        rkrows::into = nullptr;
    }
    bool lit(size_t pixel) const { return rows[3 * pixel] | rows[3 * pixel + 1] | rows[3 * pixel + 2]; }
};

// The kit's tessellation cast by Embree directly, the camera written from its definition. For
// each pixel: the patch hit (-1 none) and the (u, v) of the hit on it.
struct Caster {
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = nullptr;
    std::vector<uint32_t> owner;       // patch of each triangle
    std::vector<double> uv;            // (u, v) of each vertex
    std::vector<uint32_t> index;
    explicit Caster(const Kit& kit)
    {
        std::vector<float> v;
        for (size_t p = 0; p < kit.patches.size(); p++) {
            const LiPrimitive s = kit.patches[p];
            const int32_t nv = rkit_primitive_vertices(s, nullptr, 0), nt = rkit_primitive_triangles(s, nullptr, 0);
            std::vector<double> x(3 * size_t(nv)), t2(2 * size_t(nv));
            std::vector<uint32_t> t(3 * size_t(nt));
            rkit_primitive_vertices(s, x.data(), nv);
            rkit_primitive_uv(s, t2.data(), nv);
            rkit_primitive_triangles(s, t.data(), nt);
            const uint32_t base = uint32_t(v.size() / 3);
            for (double c : x)
                v.push_back(float(c));
            uv.insert(uv.end(), t2.begin(), t2.end());
            for (uint32_t q : t)
                index.push_back(base + q);
            owner.insert(owner.end(), size_t(nt), uint32_t(p));
        }
        scene = rtcNewScene(device);
        rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_MEDIUM);
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* vb = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, v.size() / 3));
        std::memcpy(vb, v.data(), v.size() * sizeof(float));
        uint32_t* ib = static_cast<uint32_t*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, index.size() / 3));
        std::memcpy(ib, index.data(), index.size() * sizeof(uint32_t));
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
    }
    ~Caster()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    // Hits: patch + 1 (0 none) and the hit's (u, v).
    void cast(std::vector<int32_t>& hit, std::vector<double>& at) const
    {
        double f[3], r[3], u[3], l = 0;
        for (int i = 0; i < 3; i++)
            f[i] = target[i] - eye[i], l += f[i] * f[i];
        for (double& c : f)
            c /= std::sqrt(l);
        r[0] = f[1] * up[2] - f[2] * up[1], r[1] = f[2] * up[0] - f[0] * up[2], r[2] = f[0] * up[1] - f[1] * up[0];
        const double lr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        for (double& c : r)
            c /= lr;
        u[0] = r[1] * f[2] - r[2] * f[1], u[1] = r[2] * f[0] - r[0] * f[2], u[2] = r[0] * f[1] - r[1] * f[0];
        const double k = 2 * std::tan(angle * pi / 360) / std::min(W, H);
        hit.assign(size_t(W) * H, 0);
        at.assign(2 * size_t(W) * H, 0);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const double sx = (x + 0.5 - W / 2.0) * k, sy = (H / 2.0 - y - 0.5) * k;
                RTCIntersectContext ctx;
                rtcInitIntersectContext(&ctx);
                RTCRayHit rh{};
                rh.ray.org_x = float(eye[0]), rh.ray.org_y = float(eye[1]), rh.ray.org_z = float(eye[2]);
                rh.ray.dir_x = float(f[0] + r[0] * sx + u[0] * sy);
                rh.ray.dir_y = float(f[1] + r[1] * sx + u[1] * sy);
                rh.ray.dir_z = float(f[2] + r[2] * sx + u[2] * sy);
                rh.ray.tnear = 0.01f, rh.ray.tfar = 30.0f, rh.ray.mask = 0xFFFFFFFF;
                rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &ctx, &rh);
                if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                    continue;
                const size_t px = size_t(y) * W + size_t(x), t = rh.hit.primID;
                hit[px] = int32_t(owner[t]) + 1;
                const double b1 = rh.hit.u, b2 = rh.hit.v, b0 = 1 - b1 - b2;
                for (int c = 0; c < 2; c++)
                    at[2 * px + size_t(c)] = b0 * uv[2 * index[3 * t] + size_t(c)] + b1 * uv[2 * index[3 * t + 1] + size_t(c)] +
                                             b2 * uv[2 * index[3 * t + 2] + size_t(c)];
            }
    }
};

// Pixels whose kit image disagrees with the caster: lit where the caster has no hit (or a hit in
// a hole, when trimmed), dark where it has one. Pixels whose hit lies within 1e-3 of the hole's
// edge are left out.
double mismatch(const Kit& kit, const std::vector<int32_t>& hit, const std::vector<double>& at, bool trimmed)
{
    size_t differ = 0, counted = 0;
    for (size_t px = 0; px < hit.size(); px++) {
        bool shown = hit[px] != 0;
        if (shown && trimmed) {
            const double d = std::hypot(at[2 * px] - 0.5, at[2 * px + 1] - 0.5) - hole_radius;
            if (std::fabs(d) < 1e-3)
                continue;
            shown = d > 0;
        }
        counted++;
        differ += shown != kit.lit(px);
    }
    return double(differ) / double(counted);
}

void Render(benchmark::State& s, bool trimmed)
{
    Kit kit(trimmed);
    std::vector<int32_t> hit;
    std::vector<double> at;
    {
        const Caster c(kit);
        c.cast(hit, at);
    }
    for (auto _ : s)
        if (LiExecute(LI_EXECUTE_SMOOTH) != LI_STATUS_OK) {
            s.SkipWithError("the kit did not render");
            return;
        }
    const double m = mismatch(kit, hit, at, trimmed);
    s.counters["mismatch"] = m;
    int64_t triangles = 0;
    rkit_build_scene(&triangles);
    s.counters["triangles"] = double(triangles);
    s.counters["rays/s"] = benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate);
    if (m > 0.0005)
        s.SkipWithError("the kit's image differs from the caster's");
}

void Embree1(benchmark::State& s)
{
    const Kit kit(false);
    const Caster c(kit);
    std::vector<int32_t> hit;
    std::vector<double> at;
    for (auto _ : s) {
        c.cast(hit, at);
        benchmark::DoNotOptimize(hit.data());
    }
    // The anchor against the patches themselves: most pixels hit, every hit's (u, v) in range.
    size_t hits = 0, bad = 0;
    for (size_t px = 0; px < hit.size(); px++)
        if (hit[px]) {
            hits++;
            bad += at[2 * px] < -1e-6 || at[2 * px] > 1 + 1e-6 || at[2 * px + 1] < -1e-6 || at[2 * px + 1] > 1 + 1e-6;
        }
    s.counters["hit share"] = double(hits) / double(hit.size());
    s.counters["rays/s"] = benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate);
    if (hits < hit.size() / 4 || bad) {
        std::fprintf(stderr, "hits %zu of %zu, %zu out of range\n", hits, hit.size(), bad);
        s.SkipWithError("the caster's hits are not on the patches");
    }
}

void Tessellate(benchmark::State& s)
{
    Kit kit(false);
    const double tol = rkit_primitive_tolerance(kit.patches[0]);
    int64_t triangles = 0;
    for (auto _ : s)
        for (LiPrimitive p : kit.patches) {
            if (rkit_tessellate(p, tol) != LI_STATUS_OK) {
                s.SkipWithError("a patch was not tessellated");
                return;
            }
            triangles += rkit_primitive_triangles(p, nullptr, 0);
        }
    // The largest distance of the tessellation to the patches at random (u, v): on the grid cell
    // of the point (the grid's rows and columns read back), on its triangle.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> r01(0, 1);
    double worst = 0;
    for (size_t q = 0; q < kit.patches.size(); q++) {
        const LiPrimitive p = kit.patches[q];
        const int32_t nv = rkit_primitive_vertices(p, nullptr, 0), nt = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<double> x(3 * size_t(nv)), uv(2 * size_t(nv));
        std::vector<uint32_t> t(3 * size_t(nt));
        rkit_primitive_vertices(p, x.data(), nv);
        rkit_primitive_uv(p, uv.data(), nv);
        rkit_primitive_triangles(p, t.data(), nt);
        const std::vector<double> poles = poles_of(int(q) % GRID, int(q) / GRID);
        for (int k = 0; k < 20; k++) {
            const double u = r01(g), v = r01(g);
            for (size_t c = 0; c < t.size(); c += 3) {
                const double *a = &uv[2 * t[c]], *b = &uv[2 * t[c + 1]], *d = &uv[2 * t[c + 2]];
                const double den = (b[0] - a[0]) * (d[1] - a[1]) - (d[0] - a[0]) * (b[1] - a[1]);
                if (den == 0)
                    continue;
                const double l1 = ((u - a[0]) * (d[1] - a[1]) - (d[0] - a[0]) * (v - a[1])) / den;
                const double l2 = ((b[0] - a[0]) * (v - a[1]) - (u - a[0]) * (b[1] - a[1])) / den;
                if (l1 < 0 || l2 < 0 || l1 + l2 > 1)
                    continue;
                double e[3], m[3];
                casteljau(poles, u, v, e);
                for (int i = 0; i < 3; i++)
                    m[i] = (1 - l1 - l2) * x[3 * t[c] + size_t(i)] + l1 * x[3 * t[c + 1] + size_t(i)] +
                           l2 * x[3 * t[c + 2] + size_t(i)];
                worst = std::max(worst, std::hypot(e[0] - m[0], e[1] - m[1], e[2] - m[2]));
                break;
            }
        }
    }
    s.counters["triangles/s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
    s.counters["tolerance"] = tol;
    s.counters["largest deviation"] = worst;
    if (!(worst <= tol))
        s.SkipWithError("the tessellation strays beyond its tolerance");
}

} // namespace

BENCHMARK_CAPTURE(Render, trimmed, true)->Name("kit/surfaces/trimmed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, untrimmed, false)->Name("kit/surfaces/untrimmed")->Unit(benchmark::kMillisecond);
BENCHMARK(Embree1)->Name("kit/surfaces/embree_rtcIntersect1")->Unit(benchmark::kMillisecond);
BENCHMARK(Tessellate)->Name("kit/surfaces/tessellation")->Unit(benchmark::kMillisecond);
