// Primary rays of a 1000 x 1000 image of a 100,000-triangle height field: the kit's LiExecute
// into a driver that keeps the rows, against Embree's own caster on the same triangles and rays
// at its best (one device, one triangle geometry with the kit's robust flag, coherent packets of
// rtcIntersect16 on 4 x 4 tiles of pixels, threads kept between images); and the scene build
// against rtcCommitScene. Each triangle is its own polygon of a colour that names it (or names
// it among a palette's colours), so the kit's image gives the triangle hit at each pixel,
// compared with the caster's (`mismatch`). The kit and the caster also run in alternating rounds
// in one process, each on the same number of threads (`ratio`).
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include "rkit.h"
#include "../tests/rkit_rows.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The height field's quads: 2 x GX x GY triangles (set by each benchmark).
int GX = 250, GY = 200;
constexpr int32_t W = 1000, H = 1000;

// The field of about n triangles.
void field(int64_t n)
{
    GY = int(std::lround(std::sqrt(double(n) / 2 / 1.25)));
    GX = int(std::lround(double(n) / 2 / GY));
}

// The process's peak resident memory in MB (each benchmark runs in a process of its own).
double peak_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}
// The CPU time of a clock (the process's, a thread's) in ms.
double cpu_ms(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
const double pi = std::acos(-1.0);
const double eye[3] = {0.5, -0.6, 0.9}, target[3] = {0.5, 0.45, 0}, up[3] = {0, 0, 1};
constexpr double angle = 60;

double height(double x, double y) { return 0.05 * std::sin(9 * x) * std::cos(7 * y); }

// The triangles, 9 floats each.
std::vector<float> triangles()
{
    std::vector<float> t;
    t.reserve(size_t(GX) * GY * 18);
    auto at = [](int i, int j, float* p) {
        const double x = double(i) / GX, y = double(j) / GY;
        p[0] = float(x), p[1] = float(y), p[2] = float(height(x, y));
    };
    for (int j = 0; j < GY; j++)
        for (int i = 0; i < GX; i++) {
            float a[3], b[3], c[3], d[3];
            at(i, j, a), at(i + 1, j, b), at(i + 1, j + 1, c), at(i, j + 1, d);
            t.insert(t.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
            t.insert(t.end(), {a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
        }
    return t;
}

// The rows the kit sends.
// The caster's camera, from its definition.
struct Camera {
    double f[3], r[3], u[3], k;
    Camera()
    {
        double l = 0;
        for (int i = 0; i < 3; i++)
            f[i] = target[i] - eye[i], l += f[i] * f[i];
        for (double& c : f)
            c /= std::sqrt(l);
        r[0] = f[1] * up[2] - f[2] * up[1], r[1] = f[2] * up[0] - f[0] * up[2], r[2] = f[0] * up[1] - f[1] * up[0];
        const double lr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        for (double& c : r)
            c /= lr;
        u[0] = r[1] * f[2] - r[2] * f[1], u[1] = r[2] * f[0] - r[0] * f[2], u[2] = r[0] * f[1] - r[1] * f[0];
        k = 2 * std::tan(angle * pi / 360) / std::min(W, H);
    }
    void ray(int x, int y, RTCRayHit& rh) const
    {
        const double sx = (x + 0.5 - W / 2.0) * k, sy = (H / 2.0 - y - 0.5) * k;
        rh.ray.org_x = float(eye[0]), rh.ray.org_y = float(eye[1]), rh.ray.org_z = float(eye[2]);
        rh.ray.dir_x = float(f[0] + r[0] * sx + u[0] * sy);
        rh.ray.dir_y = float(f[1] + r[1] * sx + u[1] * sy);
        rh.ray.dir_z = float(f[2] + r[2] * sx + u[2] * sy);
        rh.ray.tnear = 0.01f, rh.ray.tfar = 10.0f, rh.ray.mask = 0xFFFFFFFF, rh.ray.time = 0, rh.ray.flags = 0;
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    }
};

// Threads kept from one image to the next, as the kit keeps its own: each image lets them all
// through one barrier to run its task and waits for them at a second.
class Pool {
public:
    explicit Pool(int n) : start_(n + 1), end_(n + 1)
    {
        for (int i = 0; i < n; i++)
            threads_.emplace_back([this] {
                for (;;) {
                    start_.arrive_and_wait();
                    if (!task_)
                        return;
                    (*task_)();
                    end_.arrive_and_wait();
                }
            });
        for (std::thread& t : threads_) {
            clockid_t c;
            if (pthread_getcpuclockid(t.native_handle(), &c) == 0)
                clocks_.push_back(c);
        }
    }
    ~Pool()
    {
        task_ = nullptr;
        start_.arrive_and_wait();
        for (std::thread& t : threads_)
            t.join();
    }
    size_t size() const { return threads_.size(); }
    // The CPU time of the pool's threads, in ms.
    double cpu() const
    {
        double ms = 0;
        for (clockid_t c : clocks_)
            ms += cpu_ms(c);
        return ms;
    }
    void run(const std::function<void()>& f)
    {
        task_ = &f;
        start_.arrive_and_wait();
        end_.arrive_and_wait();
    }

private:
    std::barrier<> start_, end_;
    const std::function<void()>* task_ = nullptr;  // null: the threads end
    std::vector<std::thread> threads_;
    std::vector<clockid_t> clocks_;
};

struct Caster {
    RTCDevice device;
    RTCScene scene = nullptr;
    std::unique_ptr<Pool> pool;
    explicit Caster(const char* config) : device(rtcNewDevice(config)) {}
    ~Caster()
    {
        if (scene)
            rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    void build(const std::vector<float>& t)
    {
        if (scene)
            rtcReleaseScene(scene);
        scene = rtcNewScene(device);
        rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_MEDIUM);
        // Watertight, as the kit's scene is: the same pixels hit the same triangles.
        rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
        const size_t n = t.size() / 9;
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
        std::memcpy(v, t.data(), t.size() * sizeof(float));
        uint32_t* ix = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
        for (uint32_t i = 0; i < 3 * n; i++)
            ix[i] = i;
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
    }
    // The triangle hit at each pixel plus 1, 0 for none; tiles of 4 x 4 pixels, one packet each,
    // their rows of tiles shared out to that many threads.
    void cast(std::vector<uint32_t>& hits, int threads = 1)
    {
        static_assert(W % 4 == 0 && H % 4 == 0, "whole tiles");
        const Camera c;
        hits.resize(size_t(W) * H);
        constexpr int TX = W / 4, TY = H / 4;
        std::atomic<int> next{0};
        auto rows = [&] {
            RTCIntersectContext ctx;
            rtcInitIntersectContext(&ctx);
            ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
            alignas(64) int valid[16];
            std::fill(valid, valid + 16, -1);
            alignas(64) RTCRayHit16 p;
            for (int k = next++ * TX; k < TX * TY; k = k % TX == TX - 1 ? next++ * TX : k + 1) {
                const int x0 = 4 * (k % TX), y0 = 4 * (k / TX);
                for (int j = 0; j < 16; j++) {
                    RTCRayHit rh;
                    c.ray(x0 + j % 4, y0 + j / 4, rh);
                    p.ray.org_x[j] = rh.ray.org_x, p.ray.org_y[j] = rh.ray.org_y, p.ray.org_z[j] = rh.ray.org_z;
                    p.ray.dir_x[j] = rh.ray.dir_x, p.ray.dir_y[j] = rh.ray.dir_y, p.ray.dir_z[j] = rh.ray.dir_z;
                    p.ray.tnear[j] = rh.ray.tnear, p.ray.tfar[j] = rh.ray.tfar, p.ray.time[j] = 0;
                    p.ray.mask[j] = rh.ray.mask, p.ray.id[j] = unsigned(j), p.ray.flags[j] = 0;
                    p.hit.geomID[j] = RTC_INVALID_GEOMETRY_ID, p.hit.instID[0][j] = RTC_INVALID_GEOMETRY_ID;
                }
                rtcIntersect16(valid, scene, &ctx, &p);
                for (int j = 0; j < 16; j++)
                    hits[size_t(y0 + j / 4) * W + size_t(x0 + j % 4)] =
                        p.hit.geomID[j] == RTC_INVALID_GEOMETRY_ID ? 0 : p.hit.primID[j] + 1;
            }
        };
        if (threads == 1)
            return rows();
        if (!pool || pool->size() != size_t(threads))
            pool = std::make_unique<Pool>(threads);
        pool->run(rows);
    }
};

// Checks the caster: every hit triangle lies under its pixel's ray (the hit point is on it).
bool hits_are_sound(const std::vector<uint32_t>& hits, const std::vector<float>& t)
{
    const Camera c;
    size_t hit = 0;
    for (int y = 0; y < H; y += 37)
        for (int x = 0; x < W; x += 41) {
            const uint32_t h = hits[size_t(y) * W + size_t(x)];
            if (!h)
                continue;
            hit++;
            RTCRayHit rh;
            c.ray(x, y, rh);
            const float* p = &t[9 * size_t(h - 1)];
            // Distance along the ray to the triangle's plane, then the point inside the triangle.
            const double e1[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, e2[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
            const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const double d[3] = {rh.ray.dir_x, rh.ray.dir_y, rh.ray.dir_z};
            const double o[3] = {eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]};
            const double s = -(o[0] * n[0] + o[1] * n[1] + o[2] * n[2]) / (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
            const double q[3] = {o[0] + s * d[0], o[1] + s * d[1], o[2] + s * d[2]};
            const double a = e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2], b = e1[0] * e2[0] + e1[1] * e2[1] + e1[2] * e2[2];
            const double cc = e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2];
            const double u1 = q[0] * e1[0] + q[1] * e1[1] + q[2] * e1[2], u2 = q[0] * e2[0] + q[1] * e2[1] + q[2] * e2[2];
            const double det = a * cc - b * b, bu = (cc * u1 - b * u2) / det, bv = (a * u2 - b * u1) / det;
            if (bu < -1e-3 || bv < -1e-3 || bu + bv > 1 + 1e-3)
                return false;
        }
    return hit > 100;
}

// The colours of a palette shared by the polygons, as the modeller's faces share the drawing's
// colour materials; a palette of 0 gives every polygon a material of its own.
constexpr uint32_t palette_size = 255;

// A coloured material whose colour's bytes are the code's.
LiMaterial coloured(uint32_t code)
{
    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    _data c{};
    c.type = LI_DATA_COLOUR;
    c.value.v[0] = (code & 0xFF) / 255.0, c.value.v[1] = ((code >> 8) & 0xFF) / 255.0,
    c.value.v[2] = ((code >> 16) & 0xFF) / 255.0;
    LiShaderSetArg(s, "colour", &c);
    const LiMaterial m = LiMaterialCreate();
    LiMaterialSetShader(m, s);
    return m;
}

// A started kit with the height field as coloured polygons in the scene list, or as one mesh.
struct Kit {
    std::vector<uint8_t> rows = std::vector<uint8_t>(size_t(W) * H * 3);
    LiReference list = 0;
    bool mesh;
    uint32_t palette;
    explicit Kit(int32_t threads, const std::vector<float>& t, bool one_mesh = false, uint32_t colours = 0)
        : mesh(one_mesh), palette(colours)
    {
        LiInitialise();
        _data d{};
        d.type = LI_DATA_INT;
        d.value.i = threads;
        LiControlSet(LI_CONTROL_THREADS, &d);
        LiSystemStart();
        rkrows::into = &rows;
        rkrows::width = W;
        LiDriverSet(LiDriverCreate(rkrows::memory_entry));
        LiViewSet(LiViewCreate());
        LiViewSetPinhole(0, eye, target, up, LI_VIEW_PERSPECTIVE, angle);
        LiViewSetResolution(0, W, H, 1.0);
        LiViewSetClipping(0, 0.01, 10);
        const int32_t token = LI_TOKEN_POSITION;
        const size_t n = t.size() / 9;
        if (one_mesh) {
            // One white mesh of all the triangles, their corners shared as the field's.
            std::vector<double> p(t.begin(), t.end());
            std::vector<uint32_t> counts(n, 3), index(3 * n);
            for (uint32_t i = 0; i < 3 * n; i++)
                index[i] = i;
            _data r{};
            r.type = LI_DATA_TRIPLES;
            r.value.p = p.data();
            LiPrimitive m = LiPrimitiveCreateMesh(int32_t(n), nullptr, counts.data(), index.data(), 1, &token, &r);
            list = LiPrimitiveListCreate(1, &m);
            LiPrimitiveListSet(list);
            return;
        }
        std::vector<LiMaterial> shared(palette);
        for (uint32_t c = 0; c < palette; c++)
            shared[c] = coloured(c + 1);
        std::vector<LiPrimitive> prims(n);
        for (size_t i = 0; i < n; i++) {
            double p[9];
            for (int k = 0; k < 9; k++)
                p[k] = t[9 * i + size_t(k)];
            _data r{};
            r.type = LI_DATA_TRIPLES;
            r.value.p = p;
            prims[i] = LiPrimitiveCreatePolygon(3, 1, &token, &r);
            LiPrimitiveSetMaterial(prims[i], palette ? shared[i % palette] : coloured(uint32_t(i + 1)));
        }
        list = LiPrimitiveListCreate(int32_t(n), prims.data());
        LiPrimitiveListSet(list);
    }
    ~Kit()
    {
        LiTerminate();
        rkrows::into = nullptr;
        // What the kit freed goes back to the system: the next repetition's peak is then its
        // own scene's, not that scene's on top of the heap this one left.
        malloc_trim(0);
    }
    // The share of pixels whose triangle (the mesh: whether a triangle; a palette: the
    // triangle's colour) is not the caster's.
    double mismatch(const std::vector<uint32_t>& hits) const
    {
        size_t differ = 0;
        for (size_t i = 0; i < hits.size(); i++) {
            const uint8_t* p = &rows[3 * i];
            const uint32_t code = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            const uint32_t want = hits[i] && palette ? (hits[i] - 1) % palette + 1 : hits[i];
            differ += mesh ? (code != 0) != (hits[i] != 0) : code != want;
        }
        return double(differ) / double(hits.size());
    }
};

// Arguments: triangles, threads (0 all), 1 for one mesh, and for polygons the materials: 0 one
// each, 1 from a shared palette.
void Layer(benchmark::State& s)
{
    field(s.range(0));
    const int32_t threads = int32_t(s.range(1));
    const std::vector<float> t = triangles();
    std::vector<uint32_t> hits;
    {
        Caster c("threads=1");
        c.build(t);
        c.cast(hits);
    }
    Kit kit(threads, t, s.range(2) == 1, s.range(3) == 1 ? palette_size : 0);
    if (LiExecute(LI_EXECUTE_UNLIT) != LI_STATUS_OK) { // builds the scene
        s.SkipWithError("the kit did not render");
        return;
    }
    for (auto _ : s)
        if (LiExecute(LI_EXECUTE_UNLIT) != LI_STATUS_OK) {
            s.SkipWithError("the kit did not render");
            break;
        }
    const double m = kit.mismatch(hits);
    s.counters["mismatch"] = m;
    if (m > 0.001)
        s.SkipWithError("the kit's hits differ from the caster's");
    s.counters["peak_mb"] = peak_mb();
    s.SetItemsProcessed(int64_t(s.iterations()) * W * H);
}

// Arguments: triangles, threads (0 all).
void Caster1(benchmark::State& s)
{
    field(s.range(0));
    const int threads = s.range(1) > 0 ? int(s.range(1)) : int(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<float> t = triangles();
    Caster c(threads == 1 ? "threads=1" : nullptr);
    c.build(t);
    std::vector<uint32_t> hits;
    for (auto _ : s) {
        c.cast(hits, threads);
        benchmark::DoNotOptimize(hits.data());
    }
    s.counters["peak_mb"] = peak_mb();
    if (!hits_are_sound(hits, t))
        s.SkipWithError("a hit is not under its ray");
    s.SetItemsProcessed(int64_t(s.iterations()) * W * H);
}

// The median of some values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The kit's image and the caster's rays in alternating rounds on the same triangles and the same
// number of threads, so that both meet the same load of the machine: each iteration one image of
// each. Counters: the medians of the rounds' wall times (kit_ms, embree_ms) and of their ratios
// (ratio), and of each side's CPU time (kit_cpu_ms, embree_cpu_ms, cpu_ratio): the caster's is
// that of its pool's threads and of the calling thread while it casts, the kit's that of every
// other thread and of the calling thread while it renders. A side's threads are counted over
// the whole round, so that one side's threads going to sleep are not put down to the other,
// whose time they fall in. Arguments as Layer's.
void Alternate(benchmark::State& s)
{
    field(s.range(0));
    const int32_t threads = int32_t(s.range(1));
    const int cast_threads = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<float> t = triangles();
    Caster c(cast_threads == 1 ? "threads=1" : nullptr);
    c.build(t);
    std::vector<uint32_t> hits, cast;
    c.cast(hits, cast_threads);
    Kit kit(threads, t, s.range(2) == 1, s.range(3) == 1 ? palette_size : 0);
    if (LiExecute(LI_EXECUTE_UNLIT) != LI_STATUS_OK) { // builds the scene
        s.SkipWithError("the kit did not render");
        return;
    }
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> kit_ms, embree_ms, ratio, kit_cpu, embree_cpu, cpu_ratio;
    struct Clocks {
        double pool, process, caller;
    };
    auto clocks = [&c] {
        Clocks k;
        k.pool = c.pool ? c.pool->cpu() : 0;
        k.process = cpu_ms();
        k.caller = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        return k;
    };
    Clocks start = clocks();
    for (auto _ : s) {
        const clock::time_point a = clock::now();
        if (LiExecute(LI_EXECUTE_UNLIT) != LI_STATUS_OK) {
            s.SkipWithError("the kit did not render");
            return;
        }
        const clock::time_point b = clock::now();
        const double caller_b = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        c.cast(cast, cast_threads);
        const clock::time_point e = clock::now();
        const double caller_e = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        const Clocks end = clocks();
        const double pool = end.pool - start.pool;
        const double others = end.process - start.process - pool - (end.caller - start.caller);
        kit_ms.push_back(ms(a, b)), embree_ms.push_back(ms(b, e));
        ratio.push_back(kit_ms.back() / embree_ms.back());
        kit_cpu.push_back(caller_b - start.caller + others), embree_cpu.push_back(caller_e - caller_b + pool);
        cpu_ratio.push_back(kit_cpu.back() / embree_cpu.back());
        start = end;
    }
    const double m = kit.mismatch(hits);
    s.counters["mismatch"] = m;
    if (m > 0.001)
        s.SkipWithError("the kit's hits differ from the caster's");
    if (cast != hits || !hits_are_sound(cast, t))
        s.SkipWithError("the caster's hits are not sound");
    s.counters["kit_ms"] = median(kit_ms);
    s.counters["embree_ms"] = median(embree_ms);
    s.counters["ratio"] = median(ratio);
    s.counters["kit_cpu_ms"] = median(kit_cpu);
    s.counters["embree_cpu_ms"] = median(embree_cpu);
    s.counters["cpu_ratio"] = median(cpu_ratio);
    s.SetItemsProcessed(int64_t(s.iterations()) * W * H);
}

void LayerBuild(benchmark::State& s)
{
    field(100000);
    const std::vector<float> t = triangles();
    Kit kit(1, t);
    int64_t n = 0;
    for (auto _ : s) {
        LiPrimitiveListSet(kit.list); // a changed list: built again
        if (rkit_build_scene(&n) != LI_STATUS_OK || n != int64_t(t.size() / 9)) {
            s.SkipWithError("the scene was not built whole");
            break;
        }
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(t.size() / 9));
}

void CasterBuild(benchmark::State& s)
{
    field(100000);
    const std::vector<float> t = triangles();
    Caster c("threads=1");
    for (auto _ : s)
        c.build(t);
    RTCBounds b;
    rtcGetSceneBounds(c.scene, &b);
    if (!(b.upper_x >= 1.0f && b.lower_x <= 0.0f))
        s.SkipWithError("the scene's bounds are wrong");
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(t.size() / 9));
}

} // namespace

// Every size on one thread and on all, the kit's scene as one polygon a triangle (each with a
// material of its own, or sharing a palette's as a body's faces share the drawing's colours)
// and as one white mesh, each against the caster.
BENCHMARK(Layer)->Name("kit/primary/layer")->ArgNames({"triangles", "threads", "mesh", "palette"})
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 0}, {0}, {0, 1}})->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(Layer)->Name("kit/primary/layer")->ArgNames({"triangles", "threads", "mesh", "palette"})
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 0}, {1}, {0}})->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(Caster1)->Name("kit/primary/embree")->ArgNames({"triangles", "threads"})
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 0}})->Unit(benchmark::kMillisecond)->Repetitions(3);
// At every size a polygon a triangle, and at 1M one white mesh or a palette, on one thread and
// on all: the kit and the caster in alternating rounds.
BENCHMARK(Alternate)->Name("kit/primary/alternating")->ArgNames({"triangles", "threads", "mesh", "palette"})
    ->Args({1000, 1, 0, 0})->Args({1000, 0, 0, 0})->Args({100000, 1, 0, 0})->Args({100000, 0, 0, 0})
    ->Args({1000000, 1, 0, 0})->Args({1000000, 1, 0, 1})->Args({1000000, 1, 1, 0})
    ->Args({1000000, 0, 0, 0})->Args({1000000, 0, 0, 1})->Args({1000000, 0, 1, 0})
    ->Iterations(61)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerBuild)->Name("kit/scene-build-100k/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(CasterBuild)->Name("kit/scene-build-100k/embree")->Unit(benchmark::kMillisecond);
