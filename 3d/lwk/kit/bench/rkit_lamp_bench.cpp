// One scene of 100 objects (a floor and 99 spheres and boxes, matte, plastic, mirror and glass
// of index 1.5) under an ambient light, a spot with a soft shadow and a distant light with a
// hard one, rendered 320 x 240 on one thread at the shadow code, the traced code and the
// supersampled code: the kit's rays a second (rkit_rays_cast over the time of LiExecute,
// shading included) against rtcIntersect1 and rtcOccluded1 of the same rays, recorded from the
// kit, on the same triangles, one thread. Each case checks that Embree's answers are the
// kit's; the supersampled image is checked against a reference of 16 samples a pixel (the
// traced image of 4 x 4 views shifted by a quarter pixel, averaged): `mean_levels` is the
// mean absolute difference over the image's channels, at most 2. Before the timing, the kit's
// unlit picture is compared pixel for pixel with one Embree casts from the view's definition on
// the scene's triangles (`unlit_off`), so that a moved, swapped or flipped picture fails.
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include "rkit.h"
#include "../tests/rkit_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int W = 320, H = 240;
constexpr double WIDTH = 14;
const double eye0[3] = {6, -12, 10}, target0[3] = {0, 0, 0}, up0[3] = {0, 0, 1};

std::vector<uint8_t> image;

void arg(LiShader s, const char* name, double v)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = v;
    LiShaderSetArg(s, name, &d);
}
void arg3(LiShader s, const char* name, int32_t type, double a, double b, double c)
{
    _data d{};
    d.type = type;
    d.value.v[0] = a, d.value.v[1] = b, d.value.v[2] = c;
    LiShaderSetArg(s, name, &d);
}
void argi(LiShader s, const char* name, int32_t type, int32_t v)
{
    _data d{};
    d.type = type;
    d.value.i = v;
    LiShaderSetArg(s, name, &d);
}

LiMaterial material(int kind, double r, double g, double b)
{
    static const char* names[] = {"matte", "plastic", "mirror", "plastic"};
    const LiMaterial m = LiMaterialCreate();
    const LiShader c = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    arg3(c, "colour", LI_DATA_COLOUR, r, g, b);
    LiMaterialSetShader(m, c);
    const LiShader f = LiShaderCreate(LI_SHADER_REFLECTANCE, names[kind]);
    arg(f, "ambient factor", 1);
    if (kind == 2)
        arg(f, "reflection factor", 0.6), arg(f, "diffuse factor", 0.3);
    LiMaterialSetShader(m, f);
    if (kind == 3) {
        const LiShader t = LiShaderCreate(LI_SHADER_TRANSPARENCY, "plain");
        arg(t, "transmission factor", 0.7);
        arg(t, "refraction index", 1.5);
        LiMaterialSetShader(m, t);
    }
    return m;
}

LiPrimitive mesh(const std::vector<double>& pos, const std::vector<double>& nor, const std::vector<uint32_t>& idx)
{
    const std::vector<uint32_t> counts(idx.size() / 3, 3);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data rec[2]{};
    rec[0].type = rec[1].type = LI_DATA_TRIPLES;
    rec[0].value.p = const_cast<double*>(pos.data());
    rec[1].value.p = const_cast<double*>(nor.data());
    return LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), nor.empty() ? 1 : 2,
                                 tokens, rec);
}

LiPrimitive sphere(double cx, double cy, double cz, double r)
{
    const int rings = 12, segs = 24;
    const double pi = std::acos(-1.0);
    std::vector<double> pos, nor;
    for (int i = 0; i <= rings; i++)
        for (int j = 0; j <= segs; j++) {
            const double t = pi * i / rings, f = 2 * pi * j / segs;
            const double n[3] = {std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)};
            pos.insert(pos.end(), {cx + r * n[0], cy + r * n[1], cz + r * n[2]});
            nor.insert(nor.end(), {n[0], n[1], n[2]});
        }
    std::vector<uint32_t> idx;
    auto at = [](int i, int j) { return uint32_t(i * (segs + 1) + j); };
    for (int i = 0; i < rings; i++)
        for (int j = 0; j < segs; j++) {
            if (i > 0)
                idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + 1 < rings)
                idx.insert(idx.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    return mesh(pos, nor, idx);
}

// A closed box facing out, its faces flat.
LiPrimitive box(double cx, double cy, double h, double s)
{
    std::vector<double> pos;
    std::vector<uint32_t> idx;
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const double c[8][3] = {{cx - s, cy - s, 0}, {cx + s, cy - s, 0}, {cx + s, cy + s, 0}, {cx - s, cy + s, 0},
                            {cx - s, cy - s, h}, {cx + s, cy - s, h}, {cx + s, cy + s, h}, {cx - s, cy + s, h}};
    for (const auto& f : faces) {
        const uint32_t b = uint32_t(pos.size() / 3);
        for (int k : f)
            pos.insert(pos.end(), {c[k][0], c[k][1], c[k][2]});
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return mesh(pos, {}, idx);
}

struct Scene {
    std::vector<LiPrimitive> prims;
    std::vector<std::array<double, 3>> colours; // each primitive's plain colour
};

// The kit started on one thread with the scene, its lights and the view (shifted by dx, dy
// pixels).
Scene& start()
{
    static Scene sc;
    LiInitialise();
    _data one{};
    one.type = LI_DATA_INT;
    one.value.i = 1;
    LiControlSet(LI_CONTROL_THREADS, &one);
    LiSystemStart();
    rkrows::into = &image;
    LiDriverSet(LiDriverCreate(rkrows::entry));
    LiViewSet(LiViewCreate());
    LiViewSetPinhole(0, eye0, target0, up0, LI_VIEW_PARALLEL, WIDTH);
    LiViewSetResolution(0, W, H, 1.0);
    sc.prims.clear();
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(0, 1);
    const std::vector<double> floor_pos = {-12, -12, 0, 12, -12, 0, 12, 12, 0, -12, 12, 0};
    const LiPrimitive fl = mesh(floor_pos, {}, {0, 1, 2, 0, 2, 3});
    LiPrimitiveSetMaterial(fl, material(0, 0.8, 0.8, 0.75));
    sc.prims.push_back(fl);
    sc.colours = {{0.8, 0.8, 0.75}};
    for (int i = 0; i < 99; i++) {
        const double x = -8 + 16 * u(g), y = -8 + 16 * u(g), r = 0.3 + 0.5 * u(g);
        const LiPrimitive p = i % 3 == 2 ? box(x, y, 2 * r, r) : sphere(x, y, r + 1.5 * u(g), r);
        const double r0 = 0.3 + 0.7 * u(g), g0 = 0.3 + 0.7 * u(g), b0 = 0.3 + 0.7 * u(g);
        LiPrimitiveSetMaterial(p, material(i % 4, r0, g0, b0));
        sc.prims.push_back(p);
        sc.colours.push_back({r0, g0, b0});
    }
    LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(sc.prims.size()), sc.prims.data()));
    const LiShader amb = LiShaderCreate(LI_SHADER_LIGHT, "ambient");
    arg(amb, "intensity", 0.15);
    const LiShader spot = LiShaderCreate(LI_SHADER_LIGHT, "spot");
    arg3(spot, "location", LI_DATA_POINT, -3, -4, 12);
    arg3(spot, "to", LI_DATA_POINT, 0, 0, 0);
    arg(spot, "cone angle", 35);
    arg(spot, "cone delta angle", 10);
    arg(spot, "intensity", 0.8);
    argi(spot, "shadows", LI_DATA_BOOLEAN, 1);
    arg(spot, "shadow softness", 0.6);
    argi(spot, "shadow quality", LI_DATA_INT, 8);
    const LiShader sun = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    arg3(sun, "location", LI_DATA_POINT, 1, 0.5, 1);
    arg(sun, "intensity", 0.4);
    argi(sun, "shadows", LI_DATA_BOOLEAN, 1);
    const LiShader all[3] = {amb, spot, sun};
    LiLightListSet(LiShaderListCreate(3, all));
    LiLightCreateShadow(spot);
    LiLightCreateShadow(sun);
    return sc;
}

void shift_view(double dx, double dy)
{
    // A parallel view moved by whole scene units of a pixel's size along its right and up.
    const double f[3] = {target0[0] - eye0[0], target0[1] - eye0[1], target0[2] - eye0[2]};
    double r[3] = {f[1] * up0[2] - f[2] * up0[1], f[2] * up0[0] - f[0] * up0[2], f[0] * up0[1] - f[1] * up0[0]};
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (double& c : r)
        c /= rl;
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    const double fu[3] = {f[0] / fl, f[1] / fl, f[2] / fl};
    const double u[3] = {r[1] * fu[2] - r[2] * fu[1], r[2] * fu[0] - r[0] * fu[2], r[0] * fu[1] - r[1] * fu[0]};
    const double px = WIDTH / std::min(W, H);
    double e[3], t[3];
    for (int k = 0; k < 3; k++) {
        const double d = px * (dx * r[k] - dy * u[k]);
        e[k] = eye0[k] + d, t[k] = target0[k] + d;
    }
    LiViewSetPinhole(0, e, t, up0, LI_VIEW_PARALLEL, WIDTH);
}

// The rays of one image of code, as the kit cast them.
struct Rays {
    std::vector<float> r;
    std::vector<uint8_t> kind, hit;
};
std::map<int32_t, Rays> recorded;

const Rays& rays_of(int32_t code)
{
    auto f = recorded.find(code);
    if (f != recorded.end())
        return f->second;
    Scene& sc = start();
    (void)sc;
    rkit_record_rays(1);
    LiExecute(code);
    Rays out;
    const int64_t n = rkit_recorded_rays(nullptr, nullptr, nullptr, 0);
    out.r.resize(size_t(8 * n));
    out.kind.resize(size_t(n));
    out.hit.resize(size_t(n));
    rkit_recorded_rays(out.r.data(), out.kind.data(), out.hit.data(), n);
    rkit_record_rays(0);
    LiTerminate();
    return recorded[code] = std::move(out);
}

// The scene's triangles on Embree, taken from the kit's primitives.
RTCScene embree_scene(RTCDevice d)
{
    Scene& sc = start();
    RTCScene s = rtcNewScene(d);
    for (LiPrimitive p : sc.prims) {
        const int32_t nv = rkit_primitive_vertices(p, nullptr, 0), nt = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<double> pos(size_t(3 * nv));
        std::vector<uint32_t> tri(size_t(3 * nt));
        rkit_primitive_vertices(p, pos.data(), nv);
        rkit_primitive_triangles(p, tri.data(), nt);
        RTCGeometry g = rtcNewGeometry(d, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, size_t(nv)));
        uint32_t* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, size_t(nt)));
        for (size_t i = 0; i < pos.size(); i++)
            v[i] = float(pos[i]);
        for (size_t i = 0; i < tri.size(); i++)
            t[i] = tri[i];
        rtcCommitGeometry(g);
        rtcAttachGeometry(s, g);
        rtcReleaseGeometry(g);
    }
    rtcCommitScene(s);
    LiTerminate();
    return s;
}

int64_t cast_all(RTCScene s, const Rays& k, std::vector<uint8_t>& hit)
{
    const size_t n = k.kind.size();
    for (size_t i = 0; i < n; i++) {
        const float* q = &k.r[8 * i];
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        if (k.kind[i]) {
            RTCRay r{};
            r.org_x = q[0], r.org_y = q[1], r.org_z = q[2], r.dir_x = q[3], r.dir_y = q[4], r.dir_z = q[5];
            r.tnear = q[6], r.tfar = q[7], r.mask = 0xFFFFFFFF;
            rtcOccluded1(s, &ctx, &r);
            hit[i] = r.tfar < 0;
        } else {
            RTCRayHit r{};
            r.ray.org_x = q[0], r.ray.org_y = q[1], r.ray.org_z = q[2];
            r.ray.dir_x = q[3], r.ray.dir_y = q[4], r.ray.dir_z = q[5];
            r.ray.tnear = q[6], r.ray.tfar = q[7], r.ray.mask = 0xFFFFFFFF;
            r.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(s, &ctx, &r);
            hit[i] = r.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
    }
    return int64_t(n);
}

// The picture the kit's camera sees, made without the kit's rays: the parallel view from its
// definition (pixel centres, right = forward x up), each pixel cast by Embree on the scene's
// triangles and given the plain colour of the primitive hit, as the unlit code shows it.
std::vector<uint8_t> unlit_reference()
{
    const Scene& sc = start();
    const std::vector<std::array<double, 3>> colours = sc.colours;
    RTCDevice d = rtcNewDevice("threads=1");
    RTCScene scene = embree_scene(d);
    double f[3], r[3], u[3], l = 0;
    for (int k = 0; k < 3; k++)
        f[k] = target0[k] - eye0[k], l += f[k] * f[k];
    for (double& c : f)
        c /= std::sqrt(l);
    r[0] = f[1] * up0[2] - f[2] * up0[1], r[1] = f[2] * up0[0] - f[0] * up0[2], r[2] = f[0] * up0[1] - f[1] * up0[0];
    const double lr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (double& c : r)
        c /= lr;
    u[0] = r[1] * f[2] - r[2] * f[1], u[1] = r[2] * f[0] - r[0] * f[2], u[2] = r[0] * f[1] - r[1] * f[0];
    const double px = WIDTH / std::min(W, H);
    std::vector<uint8_t> out(size_t(3 * W * H), 0);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const double sx = (x + 0.5 - W / 2.0) * px, sy = (H / 2.0 - y - 0.5) * px;
            RTCIntersectContext ctx;
            rtcInitIntersectContext(&ctx);
            RTCRayHit h{};
            h.ray.org_x = float(eye0[0] + r[0] * sx + u[0] * sy);
            h.ray.org_y = float(eye0[1] + r[1] * sx + u[1] * sy);
            h.ray.org_z = float(eye0[2] + r[2] * sx + u[2] * sy);
            h.ray.dir_x = float(f[0]), h.ray.dir_y = float(f[1]), h.ray.dir_z = float(f[2]);
            h.ray.tnear = 0, h.ray.tfar = INFINITY, h.ray.mask = 0xFFFFFFFF;
            h.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &ctx, &h);
            if (h.hit.geomID == RTC_INVALID_GEOMETRY_ID || h.hit.geomID >= colours.size())
                continue;
            for (int c = 0; c < 3; c++)
                out[3 * (size_t(y) * W + size_t(x)) + size_t(c)] = uint8_t(std::lround(colours[h.hit.geomID][size_t(c)] * 255));
        }
    rtcReleaseScene(scene);
    rtcReleaseDevice(d);
    return out;
}

// The share of pixels of the kit's unlit image more than one level from the reference in a
// channel: at most 0.5 % (silhouette pixels whose centre falls on an edge). A flipped, moved or
// swapped picture is far off.
double unlit_mismatch()
{
    const std::vector<uint8_t> ref = unlit_reference();
    start();
    LiExecute(LI_EXECUTE_UNLIT);
    const std::vector<uint8_t> mine = image;
    LiTerminate();
    if (mine.size() != ref.size())
        return 1;
    size_t off = 0;
    for (size_t i = 0; i < mine.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; c++)
            worst = std::max(worst, std::abs(int(mine[i + size_t(c)]) - int(ref[i + size_t(c)])));
        off += worst > 1;
    }
    return double(off) / double(mine.size() / 3);
}

void Kit(benchmark::State& s, int32_t code)
{
    if (const double m = unlit_mismatch(); s.counters["unlit_off"] = m, m > 0.005) {
        s.SkipWithError("the kit's unlit picture is not the camera's view of the scene");
        return;
    }
    start();
    // The ray scene is built once, before the timing.
    LiExecute(code);
    int64_t rays = 0;
    for (auto _ : s) {
        if (LiExecute(code) != LI_STATUS_OK) {
            s.SkipWithError("the rendering failed");
            break;
        }
        rays += rkit_rays_cast();
    }
    const std::vector<uint8_t> mine = image;
    LiTerminate();
    s.counters["rays/s"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate);
    s.counters["rays/image"] = double(rays) / double(s.iterations());
    if (mine.size() != size_t(3 * W * H))
        s.SkipWithError("no whole image");
    if (code != LI_EXECUTE_SUPERSAMPLED)
        return;
    // The reference of 16 samples a pixel.
    start();
    std::vector<double> sum(mine.size(), 0.0);
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            shift_view((i + 0.5) / 4 - 0.5, (j + 0.5) / 4 - 0.5);
            LiExecute(LI_EXECUTE_TRACED);
            for (size_t k = 0; k < sum.size() && k < image.size(); k++)
                sum[k] += image[k];
        }
    LiTerminate();
    double diff = 0;
    for (size_t k = 0; k < sum.size(); k++)
        diff += std::fabs(sum[k] / 16 - mine[k]);
    const double mean = diff / double(sum.size());
    s.counters["mean_levels"] = mean;
    if (mean > 2)
        s.SkipWithError("the supersampled image is more than 2 levels from the 16-sample reference");
}

void Embree(benchmark::State& s, int32_t code)
{
    const Rays& k = rays_of(code);
    RTCDevice d = rtcNewDevice("threads=1");
    RTCScene sc = embree_scene(d);
    std::vector<uint8_t> hit(k.kind.size());
    int64_t rays = 0;
    for (auto _ : s) {
        rays += cast_all(sc, k, hit);
        benchmark::DoNotOptimize(hit.data());
    }
    rtcReleaseScene(sc);
    rtcReleaseDevice(d);
    int64_t differ = 0, occlusion = 0;
    for (size_t i = 0; i < hit.size(); i++)
        differ += hit[i] != k.hit[i], occlusion += k.kind[i];
    s.counters["rays/s"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate);
    s.counters["rays/image"] = double(hit.size());
    s.counters["occlusion_share"] = hit.empty() ? 0 : double(occlusion) / double(hit.size());
    s.counters["mismatch"] = hit.empty() ? 1 : double(differ) / double(hit.size());
    if (hit.empty() || double(differ) > 1e-4 * double(hit.size()))
        s.SkipWithError("Embree's answers differ from the kit's");
}

} // namespace

BENCHMARK_CAPTURE(Kit, shadows, LI_EXECUTE_SHADOWS)->Name("kit/lamps-100/0x200002/layer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Embree, shadows, LI_EXECUTE_SHADOWS)->Name("kit/lamps-100/0x200002/embree")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Kit, traced, LI_EXECUTE_TRACED)->Name("kit/lamps-100/0x70001/layer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Embree, traced, LI_EXECUTE_TRACED)->Name("kit/lamps-100/0x70001/embree")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Kit, supersampled, LI_EXECUTE_SUPERSAMPLED)
    ->Name("kit/lamps-100/0x70002/layer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Embree, supersampled, LI_EXECUTE_SUPERSAMPLED)
    ->Name("kit/lamps-100/0x70002/embree")
    ->Unit(benchmark::kMillisecond);
