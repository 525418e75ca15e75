// Shadow rays of one distant light over the hits of a 1000 x 1000 image of a height field: the
// kit's rays (rkit_shadow_rays, as LiExecute casts them at the shadow code) against coherent
// streams of rtcOccluded1M of the same rays (same origins, directions and offsets) on the same
// triangles. At 100,000 triangles as one mesh on one thread in separate benchmarks; at 1k, 100k
// and 1M triangles, as one mesh and as a polygon a triangle, on one thread and on all, the kit
// and Embree in alternating rounds in one process, each on the same number of threads sharing
// the rays out in the same runs (`ratio`). `mismatch` is the fraction of differing shadow flags.
// The same fields as images with shadows (`kit/shadow-image/alternating`): LiExecute at the
// shadow code against Embree casting the same view's primary rays and the hits' shadow rays in
// coherent streams a row, on the same threads, and lighting the pixels itself.
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include "rkit.h"
#include "../tests/rkit_rows.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int W = 1000, H = 1000;
const double light[3] = {0.6, 0.25, 0.35};

double height(double x, double y) { return 0.06 * std::sin(11 * x) * std::cos(9 * y) + 0.03 * std::sin(31 * x * y); }

// A height field of 2 x gx x gy triangles.
struct Case {
    int GX, GY;
    std::vector<double> positions; // 3 a vertex
    std::vector<uint32_t> indices;
    std::vector<double> points, normals; // the hits lit by the light's side
    double l[3];
    Case(int gx = 250, int gy = 200) : GX(gx), GY(gy)
    {
        for (int j = 0; j <= GY; j++)
            for (int i = 0; i <= GX; i++) {
                const double x = double(i) / GX, y = double(j) / GY;
                positions.insert(positions.end(), {x, y, height(x, y)});
            }
        auto at = [this](int i, int j) { return uint32_t(j * (GX + 1) + i); };
        for (int j = 0; j < GY; j++)
            for (int i = 0; i < GX; i++)
                indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                                               at(i, j + 1)});
        const double q = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
        for (int k = 0; k < 3; k++)
            l[k] = light[k] / q;
        // The hits of a view from straight above, by Embree.
        RTCDevice d = rtcNewDevice(nullptr);
        RTCScene s = scene(d);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                RTCIntersectContext ctx;
                rtcInitIntersectContext(&ctx);
                RTCRayHit rh{};
                rh.ray.org_x = float((x + 0.5) / W), rh.ray.org_y = float((y + 0.5) / H), rh.ray.org_z = 1;
                rh.ray.dir_z = -1;
                rh.ray.tfar = INFINITY;
                rh.ray.mask = 0xFFFFFFFF;
                rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(s, &ctx, &rh);
                if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                    continue;
                double n[3] = {rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z};
                const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (double& c : n)
                    c /= nl;
                if (n[2] < 0)
                    for (double& c : n)
                        c = -c;
                if (n[0] * l[0] + n[1] * l[1] + n[2] * l[2] <= 0)
                    continue;
                points.insert(points.end(), {rh.ray.org_x, rh.ray.org_y, 1.0 - rh.ray.tfar});
                normals.insert(normals.end(), {n[0], n[1], n[2]});
            }
        rtcReleaseScene(s);
        rtcReleaseDevice(d);
    }
    RTCScene scene(RTCDevice d) const
    {
        RTCScene s = rtcNewScene(d);
        RTCGeometry g = rtcNewGeometry(d, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                               3 * sizeof(float), positions.size() / 3));
        uint32_t* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                     3 * sizeof(uint32_t), indices.size() / 3));
        for (size_t i = 0; i < positions.size(); i++)
            v[i] = float(positions[i]);
        for (size_t i = 0; i < indices.size(); i++)
            t[i] = indices[i];
        rtcCommitGeometry(g);
        rtcAttachGeometry(s, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(s);
        return s;
    }
    int64_t count() const { return int64_t(points.size() / 3); }
};

const Case& the_case()
{
    static const Case c;
    return c;
}

// The flags of the baseline, and the offset the kit took, once.
std::vector<uint8_t> baseline_flags;
double kit_offset = 0;

// Embree's shadow flags of the rays from..to (to -1: all), in coherent streams of rtcOccluded1M.
void baseline(const Case& c, RTCScene s, double off, std::vector<uint8_t>& flags, int64_t from = 0, int64_t to = -1)
{
    constexpr int64_t stream = 256;
    RTCRay rays[stream];
    const int64_t n = to < 0 ? c.count() : to;
    for (int64_t i0 = from; i0 < n; i0 += stream) {
        const int64_t m = std::min(stream, n - i0);
        for (int64_t k = 0; k < m; k++) {
            const double* p = &c.points[size_t(3 * (i0 + k))];
            const double* g = &c.normals[size_t(3 * (i0 + k))];
            RTCRay& r = rays[k];
            r = RTCRay{};
            r.org_x = float(p[0] + off * g[0]), r.org_y = float(p[1] + off * g[1]), r.org_z = float(p[2] + off * g[2]);
            r.dir_x = float(c.l[0]), r.dir_y = float(c.l[1]), r.dir_z = float(c.l[2]);
            r.tfar = INFINITY;
            r.mask = 0xFFFFFFFF;
        }
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
        rtcOccluded1M(s, &ctx, rays, unsigned(m), sizeof(RTCRay));
        for (int64_t k = 0; k < m; k++)
            flags[size_t(i0 + k)] = rays[k].tfar < 0;
    }
}

// The kit started on that many threads (0 all) with the field as one mesh, or as a polygon a
// triangle as the modeller gives each face its own primitive; the scene built.
void start_kit(const Case& c, int32_t threads = 1, bool mesh = true)
{
    LiInitialise();
    _data count{};
    count.type = LI_DATA_INT;
    count.value.i = threads;
    LiControlSet(LI_CONTROL_THREADS, &count);
    LiSystemStart();
    const int32_t token = LI_TOKEN_POSITION;
    _data rec{};
    rec.type = LI_DATA_TRIPLES;
    if (mesh) {
        const std::vector<uint32_t> counts(c.indices.size() / 3, 3);
        rec.value.p = const_cast<double*>(c.positions.data());
        const LiPrimitive m =
            LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), c.indices.data(), 1, &token, &rec);
        LiPrimitiveListSet(LiPrimitiveListCreate(1, &m));
    } else {
        std::vector<LiPrimitive> prims(c.indices.size() / 3);
        double p[9];
        rec.value.p = p;
        for (size_t i = 0; i < prims.size(); i++) {
            for (int k = 0; k < 9; k++)
                p[k] = c.positions[3 * size_t(c.indices[3 * i + size_t(k / 3)]) + size_t(k % 3)];
            prims[i] = LiPrimitiveCreatePolygon(3, 1, &token, &rec);
        }
        LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(prims.size()), prims.data()));
    }
    int64_t built = 0;
    rkit_build_scene(&built);
    kit_offset = rkit_shadow_offset();
}

void Layer(benchmark::State& s)
{
    const Case& c = the_case();
    start_kit(c);
    std::vector<uint8_t> flags(size_t(c.count()));
    for (auto _ : s) {
        if (rkit_shadow_rays(c.l, c.count(), c.points.data(), c.normals.data(), flags.data()) != LI_STATUS_OK) {
            s.SkipWithError("the shadow rays failed");
            break;
        }
        benchmark::DoNotOptimize(flags.data());
    }
    if (baseline_flags.size() != flags.size()) {
        RTCDevice d = rtcNewDevice("threads=1");
        RTCScene sc = c.scene(d);
        baseline_flags.assign(flags.size(), 0);
        baseline(c, sc, kit_offset, baseline_flags);
        rtcReleaseScene(sc);
        rtcReleaseDevice(d);
    }
    int64_t differ = 0, shadowed = 0;
    for (size_t i = 0; i < flags.size(); i++)
        differ += flags[i] != baseline_flags[i], shadowed += flags[i];
    LiTerminate();
    const double mismatch = flags.empty() ? 1 : double(differ) / double(flags.size());
    s.counters["mismatch"] = mismatch;
    s.counters["shadowed"] = flags.empty() ? 0 : double(shadowed) / double(flags.size());
    if (mismatch > 0.001)
        s.SkipWithError("the kit's shadows differ from Embree's");
    s.SetItemsProcessed(s.iterations() * c.count());
}

void Embree(benchmark::State& s)
{
    const Case& c = the_case();
    if (kit_offset <= 0) {
        start_kit(c);
        LiTerminate();
    }
    RTCDevice d = rtcNewDevice("threads=1");
    RTCScene sc = c.scene(d);
    std::vector<uint8_t> flags(size_t(c.count()));
    for (auto _ : s) {
        baseline(c, sc, kit_offset, flags);
        benchmark::DoNotOptimize(flags.data());
    }
    rtcReleaseScene(sc);
    rtcReleaseDevice(d);
    int64_t shadowed = 0;
    for (uint8_t f : flags)
        shadowed += f;
    s.counters["shadowed"] = flags.empty() ? 0 : double(shadowed) / double(flags.size());
    if (shadowed == 0 || shadowed == int64_t(flags.size()))
        s.SkipWithError("the case casts no shadow, or only shadow");
    s.SetItemsProcessed(s.iterations() * c.count());
}

// The baseline on that many threads, sharing the rays out in runs as the kit does.
void baseline_on(int threads, const Case& c, RTCScene s, double off, std::vector<uint8_t>& flags)
{
    if (threads <= 1)
        return baseline(c, s, off, flags);
    constexpr int64_t run = 4096;
    const int64_t n = c.count(), runs = (n + run - 1) / run;
    std::atomic<int64_t> next{0};
    auto work = [&] {
        for (int64_t k = next++; k < runs; k = next++)
            baseline(c, s, off, flags, k * run, std::min(n, (k + 1) * run));
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
}

// The field of about n triangles, made once a size.
const Case& case_of(int64_t n)
{
    static std::map<int64_t, std::unique_ptr<Case>> made;
    std::unique_ptr<Case>& c = made[n];
    if (!c) {
        const int gy = int(std::lround(std::sqrt(double(n) / 2 / 1.25)));
        c = std::make_unique<Case>(int(std::lround(double(n) / 2 / gy)), gy);
    }
    return *c;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The kit's shadow rays and Embree's in alternating rounds on the same triangles, rays and number
// of threads, so that both meet the same load of the machine: each iteration one pass of each.
// Counters: the medians of the rounds' times (kit_ms, embree_ms) and of their ratios. Arguments:
// triangles, threads (0 all), 1 for one mesh (0 a polygon a triangle).
void Alternate(benchmark::State& s)
{
    const Case& c = case_of(s.range(0));
    const int32_t threads = int32_t(s.range(1));
    const int cast_threads = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    start_kit(c, threads, s.range(2) == 1);
    RTCDevice d = rtcNewDevice(cast_threads == 1 ? "threads=1" : nullptr);
    RTCScene sc = c.scene(d);
    std::vector<uint8_t> flags(size_t(c.count())), want(flags.size()), cast(flags.size());
    baseline(c, sc, kit_offset, want);
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> kit_ms, embree_ms, ratio;
    bool failed = false;
    for (auto _ : s) {
        const clock::time_point a = clock::now();
        if (rkit_shadow_rays(c.l, c.count(), c.points.data(), c.normals.data(), flags.data()) != LI_STATUS_OK) {
            failed = true;
            break;
        }
        const clock::time_point b = clock::now();
        baseline_on(cast_threads, c, sc, kit_offset, cast);
        const clock::time_point e = clock::now();
        kit_ms.push_back(ms(a, b)), embree_ms.push_back(ms(b, e));
        ratio.push_back(kit_ms.back() / embree_ms.back());
    }
    rtcReleaseScene(sc);
    rtcReleaseDevice(d);
    LiTerminate();
    if (failed) {
        s.SkipWithError("the shadow rays failed");
        return;
    }
    int64_t differ = 0, shadowed = 0;
    for (size_t i = 0; i < flags.size(); i++)
        differ += flags[i] != want[i], shadowed += want[i];
    const double mismatch = flags.empty() ? 1 : double(differ) / double(flags.size());
    s.counters["mismatch"] = mismatch;
    s.counters["shadowed"] = flags.empty() ? 0 : double(shadowed) / double(flags.size());
    s.counters["kit_ms"] = median(kit_ms);
    s.counters["embree_ms"] = median(embree_ms);
    s.counters["ratio"] = median(ratio);
    if (mismatch > 0.001)
        s.SkipWithError("the kit's shadows differ from Embree's");
    else if (cast != want)
        s.SkipWithError("Embree's shadows on the threads differ from its own on one");
    else if (shadowed == 0 || shadowed == int64_t(want.size()))
        s.SkipWithError("the case casts no shadow, or only shadow");
    s.SetItemsProcessed(s.iterations() * c.count());
}

// The image with shadows: the field seen from straight above, 1000 x 1000 pixels covering it, lit
// by an ambient light and the distant light with a hard shadow, no material (the kit's own
// diffuse with a highlight).
constexpr double AMBIENT = 0.2, SUN = 0.8;
const double eye[3] = {0.5, 0.5, 2}, target[3] = {0.5, 0.5, 0}, up[3] = {0, 1, 0};
std::vector<uint8_t> picture;

void light_kit()
{
    auto real = [](LiShader s, const char* name, double v) {
        _data d{};
        d.type = LI_DATA_DOUBLE;
        d.value.d = v;
        LiShaderSetArg(s, name, &d);
    };
    rkrows::into = &picture;
    LiDriverSet(LiDriverCreate(rkrows::entry));
    LiViewSet(LiViewCreate());
    LiViewSetPinhole(0, eye, target, up, LI_VIEW_PARALLEL, 1);
    LiViewSetResolution(0, W, H, 1.0);
    const LiShader amb = LiShaderCreate(LI_SHADER_LIGHT, "ambient");
    real(amb, "intensity", AMBIENT);
    const LiShader sun = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    _data d{};
    d.type = LI_DATA_POINT;
    for (int k = 0; k < 3; k++)
        d.value.v[k] = light[k];
    LiShaderSetArg(sun, "location", &d);
    real(sun, "intensity", SUN);
    _data on{};
    on.type = LI_DATA_BOOLEAN;
    on.value.i = 1;
    LiShaderSetArg(sun, "shadows", &on);
    const LiShader all[2] = {amb, sun};
    LiLightListSet(LiShaderListCreate(2, all));
    LiLightCreateShadow(sun);
}

uint8_t level(double v)
{
    const double q = std::round(v * 255);
    return uint8_t(q < 0 ? 0 : q > 255 ? 255 : q);
}

// Embree's picture of rows from..to: a row's primary rays from the view's definition (pixel
// centres on the eye's plane, right = forward x up) in one coherent stream, then the shadow
// rays of its hits facing the light in another, each pixel lit as the kit's own diffuse and
// highlight under the two lights. Returns the shadowed hits.
int64_t embree_rows(const Case& c, RTCScene s, double off, int32_t from, int32_t to, uint8_t* out)
{
    thread_local std::vector<RTCRayHit> prim;
    thread_local std::vector<RTCRay> shadow;
    thread_local std::vector<int32_t> at;
    thread_local std::vector<double> lit, gain;
    prim.resize(W), shadow.resize(W), at.resize(W), lit.resize(3 * W), gain.resize(W);
    int64_t shadowed = 0;
    const double px = 1.0 / std::min(W, H);
    for (int32_t y = from; y < to; y++) {
        for (int x = 0; x < W; x++) {
            RTCRayHit& h = prim[size_t(x)];
            h = RTCRayHit{};
            h.ray.org_x = float(eye[0] + (x + 0.5 - W / 2.0) * px);
            h.ray.org_y = float(eye[1] + (H / 2.0 - y - 0.5) * px);
            h.ray.org_z = float(eye[2]);
            h.ray.dir_z = -1;
            h.ray.tfar = INFINITY;
            h.ray.mask = 0xFFFFFFFF;
            h.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        }
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
        rtcIntersect1M(s, &ctx, prim.data(), W, sizeof(RTCRayHit));
        int m = 0;
        for (int x = 0; x < W; x++) {
            const RTCRayHit& h = prim[size_t(x)];
            double* o = &lit[3 * size_t(x)];
            o[0] = o[1] = o[2] = -1;
            if (h.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                continue;
            double n[3] = {h.hit.Ng_x, h.hit.Ng_y, h.hit.Ng_z};
            const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (double& q : n)
                q /= n[2] < 0 ? -nl : nl;
            const double d = n[0] * c.l[0] + n[1] * c.l[1] + n[2] * c.l[2];
            o[0] = o[1] = o[2] = AMBIENT;
            if (d <= 0)
                continue;
            const double p[3] = {h.ray.org_x, h.ray.org_y, double(h.ray.org_z) - double(h.ray.tfar)};
            RTCRay& r = shadow[size_t(m)];
            r = RTCRay{};
            r.org_x = float(p[0] + off * n[0]), r.org_y = float(p[1] + off * n[1]), r.org_z = float(p[2] + off * n[2]);
            r.dir_x = float(c.l[0]), r.dir_y = float(c.l[1]), r.dir_z = float(c.l[2]);
            r.tfar = INFINITY;
            r.mask = 0xFFFFFFFF;
            // What the light adds when it reaches the hit: diffuse and the highlight.
            const double hv[3] = {c.l[0], c.l[1], c.l[2] + 1};
            const double hl = std::sqrt(hv[0] * hv[0] + hv[1] * hv[1] + hv[2] * hv[2]);
            const double nh = std::max(0.0, (n[0] * hv[0] + n[1] * hv[1] + n[2] * hv[2]) / hl);
            gain[size_t(m)] = SUN * (d + 0.3 * std::pow(nh, 40));
            at[size_t(m++)] = x;
        }
        rtcOccluded1M(s, &ctx, shadow.data(), unsigned(m), sizeof(RTCRay));
        for (int k = 0; k < m; k++) {
            double* o = &lit[3 * size_t(at[size_t(k)])];
            if (shadow[size_t(k)].tfar < 0)
                shadowed++;
            else
                o[0] += gain[size_t(k)], o[1] += gain[size_t(k)], o[2] += gain[size_t(k)];
        }
        uint8_t* row = out + 3 * size_t(W) * size_t(y);
        for (int x = 0; x < W; x++)
            for (int k = 0; k < 3; k++) {
                const double v = lit[3 * size_t(x) + size_t(k)];
                row[3 * x + k] = v < 0 ? 0 : level(v);
            }
    }
    return shadowed;
}

// Embree's picture on that many threads, the rows shared out one at a time as the kit does.
int64_t embree_image(int threads, const Case& c, RTCScene s, double off, uint8_t* out)
{
    if (threads <= 1)
        return embree_rows(c, s, off, 0, H, out);
    std::atomic<int32_t> next{0};
    std::atomic<int64_t> shadowed{0};
    auto work = [&] {
        int64_t n = 0;
        for (int32_t y = next++; y < H; y = next++)
            n += embree_rows(c, s, off, y, y + 1, out);
        shadowed += n;
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    return shadowed;
}

// The kit's image with shadows and Embree's in alternating rounds, as Alternate. `off_pixels`
// is the share of pixels more than one level from Embree's picture in a channel (shadow edges
// where the float origins fall on the other side), at most 0.2 %; `shadowed` the share of
// hits in shadow.
void ImageAlternate(benchmark::State& s)
{
    const Case& c = case_of(s.range(0));
    const int32_t threads = int32_t(s.range(1));
    const int cast_threads = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    start_kit(c, threads, s.range(2) == 1);
    light_kit();
    RTCDevice d = rtcNewDevice(cast_threads == 1 ? "threads=1" : nullptr);
    RTCScene sc = c.scene(d);
    std::vector<uint8_t> want(3 * size_t(W) * H), cast(want.size());
    const int64_t shadowed = embree_image(1, c, sc, kit_offset, want.data());
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> kit_ms, embree_ms, ratio;
    bool failed = LiExecute(LI_EXECUTE_SHADOWS) != LI_STATUS_OK;
    for (auto _ : s) {
        if (failed)
            break;
        const clock::time_point a = clock::now();
        if (LiExecute(LI_EXECUTE_SHADOWS) != LI_STATUS_OK) {
            failed = true;
            break;
        }
        const clock::time_point b = clock::now();
        embree_image(cast_threads, c, sc, kit_offset, cast.data());
        const clock::time_point e = clock::now();
        kit_ms.push_back(ms(a, b)), embree_ms.push_back(ms(b, e));
        ratio.push_back(kit_ms.back() / embree_ms.back());
    }
    rtcReleaseScene(sc);
    rtcReleaseDevice(d);
    const std::vector<uint8_t> mine = picture;
    LiTerminate();
    if (failed) {
        s.SkipWithError("the rendering failed");
        return;
    }
    int64_t off = 0;
    for (size_t i = 0; i + 2 < mine.size() && mine.size() == want.size(); i += 3) {
        int worst = 0;
        for (size_t k = 0; k < 3; k++)
            worst = std::max(worst, std::abs(int(mine[i + k]) - int(want[i + k])));
        off += worst > 1;
    }
    const double off_share = double(off) / double(W * H);
    s.counters["off_pixels"] = off_share;
    s.counters["shadowed"] = double(shadowed) / double(W * H);
    s.counters["kit_ms"] = median(kit_ms);
    s.counters["embree_ms"] = median(embree_ms);
    s.counters["ratio"] = median(ratio);
    if (mine.size() != want.size())
        s.SkipWithError("no whole image");
    else if (off_share > 0.002)
        s.SkipWithError("the kit's picture differs from Embree's");
    else if (cast != want)
        s.SkipWithError("Embree's picture on the threads differs from its own on one");
    else if (shadowed == 0 || shadowed >= int64_t(W) * H)
        s.SkipWithError("the case casts no shadow, or only shadow");
    s.SetItemsProcessed(s.iterations() * int64_t(W) * H);
}

} // namespace

BENCHMARK(Layer)->Name("kit/shadow-100k/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Embree)->Name("kit/shadow-100k/embree")->Unit(benchmark::kMillisecond)->Repetitions(5);
// Every size, as one mesh and as a polygon a triangle, on one thread and on all.
BENCHMARK(Alternate)->Name("kit/shadow/alternating")->ArgNames({"triangles", "threads", "mesh"})
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 0}, {1, 0}})->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK(ImageAlternate)->Name("kit/shadow-image/alternating")->ArgNames({"triangles", "threads", "mesh"})
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 0}, {1, 0}})->Iterations(21)->Unit(benchmark::kMillisecond);
