// Shadow rays of one distant light over the hits of a 1000 x 1000 image of a 100,000-triangle
// height field: the kit's rays (rkit_shadow_rays, as LiExecute casts them at the shadow code)
// against rtcOccluded1 of the same rays (same origins, directions and offsets) on the same
// triangles, both on one thread. `mismatch` is the fraction of differing shadow flags.
#include <benchmark/benchmark.h>

#include <embree3/rtcore.h>

#include "rkit.h"

#include <cmath>
#include <vector>

namespace {

constexpr int GX = 250, GY = 200; // 2 x 250 x 200 = 100,000 triangles
constexpr int W = 1000, H = 1000;
const double light[3] = {0.6, 0.25, 0.35};

double height(double x, double y) { return 0.06 * std::sin(11 * x) * std::cos(9 * y) + 0.03 * std::sin(31 * x * y); }

struct Case {
    std::vector<double> positions; // 3 a vertex
    std::vector<uint32_t> indices;
    std::vector<double> points, normals; // the hits lit by the light's side
    double l[3];
    Case()
    {
        for (int j = 0; j <= GY; j++)
            for (int i = 0; i <= GX; i++) {
                const double x = double(i) / GX, y = double(j) / GY;
                positions.insert(positions.end(), {x, y, height(x, y)});
            }
        auto at = [](int i, int j) { return uint32_t(j * (GX + 1) + i); };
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

void baseline(const Case& c, RTCScene s, double off, std::vector<uint8_t>& flags)
{
    const int64_t n = c.count();
    for (int64_t i = 0; i < n; i++) {
        const double* p = &c.points[size_t(3 * i)];
        const double* g = &c.normals[size_t(3 * i)];
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRay r{};
        r.org_x = float(p[0] + off * g[0]), r.org_y = float(p[1] + off * g[1]), r.org_z = float(p[2] + off * g[2]);
        r.dir_x = float(c.l[0]), r.dir_y = float(c.l[1]), r.dir_z = float(c.l[2]);
        r.tfar = INFINITY;
        r.mask = 0xFFFFFFFF;
        rtcOccluded1(s, &ctx, &r);
        flags[size_t(i)] = r.tfar < 0;
    }
}

void start_kit(const Case& c)
{
    LiInitialise();
    _data one{};
    one.type = LI_DATA_INT;
    one.value.i = 1;
    LiControlSet(LI_CONTROL_THREADS, &one);
    LiSystemStart();
    const std::vector<uint32_t> counts(c.indices.size() / 3, 3);
    const int32_t token = LI_TOKEN_POSITION;
    _data rec{};
    rec.type = LI_DATA_TRIPLES;
    rec.value.p = const_cast<double*>(c.positions.data());
    const LiPrimitive m =
        LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), c.indices.data(), 1, &token, &rec);
    LiPrimitiveListSet(LiPrimitiveListCreate(1, &m));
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

} // namespace

BENCHMARK(Layer)->Name("kit/shadow-100k/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Embree)->Name("kit/shadow-100k/embree")->Unit(benchmark::kMillisecond)->Repetitions(5);
