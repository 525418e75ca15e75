// The scene on the ray caster: the device of a start, the triangles of the current list kept
// while the list is unchanged, the grounds, and the raster loop of LiExecute.
#include "internal/rkit_light.h"
#include "internal/rkit_look.h"
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"
#include "internal/rkit_texture.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using rkit::state;
using rkit::status;
using rkit::transform_point;

namespace {

// The looks of the materials in use, a material's by its place among them: its colour, and the
// rest of its look (its finish) among the distinct finishes, which most materials share.
struct Looks {
    std::vector<double> colours;     // 3 a material
    std::vector<uint8_t> levels;     // the colours' levels, 3 a material
    std::vector<rkit::Look> finishes; // their colours unused
    std::vector<uint32_t> finish_of; // a material's finish; empty when there is one
    void clear()
    {
        colours.clear(), levels.clear(), finishes.clear(), finish_of.clear();
        colours.shrink_to_fit(), levels.shrink_to_fit(), finish_of.shrink_to_fit();
    }
    // The look of material m.
    rkit::Look operator[](size_t m) const
    {
        rkit::Look k = finishes[finish_of.empty() ? 0 : finish_of[m]];
        std::memcpy(k.colour, &colours[3 * m], sizeof k.colour);
        return k;
    }
};

// The ray scene. One triangle geometry (id 0) holds every triangle of the list; owner gives a
// triangle's primitive, as an index into prims, whose order is the list's.
struct Rays {
    // Made when a scene is first built: its worker threads and their memory are not needed
    // before. The configuration is the one of the system start.
    RTCDevice device = nullptr;
    bool started = false;
    std::string config;
    RTCScene scene = nullptr;
    bool built = false;
    uint64_t epoch = 0;
    LiReference list = 0;
    int64_t builds = 0;
    std::vector<LiPrimitive> prims;
    std::vector<uint8_t> one_sided, smooth;
    bool any_one_sided = false, any_smooth = false; // some primitive is
    std::vector<uint32_t> owner;
    std::vector<float> face_normal; // unit, 3 a triangle
    // Trimmed surfaces: the test of each primitive (null when it keeps all; none when no
    // primitive is trimmed), the (u, v) of every vertex of the scene, and the triangles' vertex
    // indices (the geometry's own buffer).
    std::vector<rkit::TrimTest> trims;
    std::vector<const rkit::TrimTest*> trim_of;
    std::vector<double> vertex_uv;
    const uint32_t* index = nullptr;
    bool has_box = false;
    double lo[3] = {}, hi[3] = {};
    // The shading of the scene, kept between images: the looks of the materials in use (in
    // materials' order), each triangle's look among them, and the textures, made only for an
    // image that shows them. Valid while the scene and the state's counters stay.
    bool shaded = false, textured = false;
    uint64_t shading = 0, assignment = 0;
    std::vector<LiMaterial> materials;
    Looks looks;
    std::vector<uint32_t> look_index;
    rkit::Textures textures;
    // The last image's pixels and background: their room serves the next image (taken while an
    // image is made, so that an image a callback asks for makes its own).
    std::vector<uint8_t> pixels, background;
};

inline __attribute__((always_inline)) Rays& rays()
{
    static Rays r;
    return r;
}

RTCDevice device_of()
{
    Rays& r = rays();
    if (!r.device && r.started)
        r.device = rtcNewDevice(r.config.empty() ? nullptr : r.config.c_str());
    return r.device;
}

void drop_scene()
{
    Rays& r = rays();
    if (r.scene)
        rtcReleaseScene(r.scene);
    r.scene = nullptr;
    r.built = false;
    r.prims.clear();
    r.one_sided.clear();
    r.smooth.clear();
    r.any_one_sided = r.any_smooth = false;
    r.owner.clear();
    r.face_normal.clear();
    r.trims.clear();
    r.trim_of.clear();
    r.vertex_uv.clear();
    r.index = nullptr;
    r.has_box = false;
    r.shaded = r.textured = false;
    r.materials.clear();
    r.looks.clear();
    r.look_index.clear();
    r.textures = {};
}

// Hits on a trimmed surface whose (u, v) lies outside its loops are refused, for every ray.
void trim_filter(const RTCFilterFunctionNArguments* args)
{
    const Rays* r = static_cast<const Rays*>(args->geometryUserPtr);
    for (unsigned i = 0; i < args->N; i++) {
        if (args->valid[i] != -1)
            continue;
        const uint32_t tri = RTCHitN_primID(args->hit, args->N, i);
        const rkit::TrimTest* t = r->trim_of[r->owner[tri]];
        if (!t)
            continue;
        const double b1 = RTCHitN_u(args->hit, args->N, i), b2 = RTCHitN_v(args->hit, args->N, i), b0 = 1 - b1 - b2;
        const uint32_t* ix = &r->index[3 * size_t(tri)];
        const double* uv = r->vertex_uv.data();
        const double u = b0 * uv[2 * ix[0]] + b1 * uv[2 * ix[1]] + b2 * uv[2 * ix[2]];
        const double v = b0 * uv[2 * ix[0] + 1] + b1 * uv[2 * ix[1] + 1] + b2 * uv[2 * ix[2] + 1];
        if (!t->inside(u, v))
            args->valid[i] = 0;
    }
}

int32_t control_int(int32_t control)
{
    const auto& c = state().controls;
    const auto i = c.find(control);
    if (i == c.end())
        return 0;
    const _data d = i->second.get();
    return d.type == LI_DATA_INT || d.type == LI_DATA_INT2 ? d.value.i : 0;
}

int32_t thread_count()
{
    const int32_t n = control_int(LI_CONTROL_THREADS);
    if (n > 0)
        return std::min(n, 256);
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

// The primitives of a chain, in order; polylines are not rendered as rasters.
std::vector<LiPrimitive> chain_primitives(LiReference list)
{
    std::vector<LiPrimitive> out;
    rkit::State& k = state();
    if (!k.references.find(list))
        return out;
    LiReference q = list;
    do {
        const rkit::Reference* r = k.references.find(q);
        if (const rkit::Primitive* p = k.primitives.find(r->primitive); p && p->type != 2 && !p->triangles.empty())
            out.push_back(r->primitive);
        q = r->next;
    } while (q != list);
    return out;
}

// Normals go through the cofactors of the matrix's upper 3 x 3.
void transform_normal(const double* m, const double* n, double* out)
{
    auto a = [m](int i, int j) { return m[4 * i + j]; };
    double c[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = a(i1, j1) * a(i2, j2) - a(i1, j2) * a(i2, j1);
        }
    for (int i = 0; i < 3; i++)
        out[i] = c[i][0] * n[0] + c[i][1] * n[1] + c[i][2] * n[2];
}

LiStatus build_scene()
{
    Rays& r = rays();
    rkit::State& k = state();
    if (!device_of())
        return LI_STATUS_NOT_STARTED;
    rkit::refine_surfaces();
    const LiReference list = rkit_scene();
    if (r.built && r.epoch == k.epoch && r.list == list)
        return LI_STATUS_OK;
    drop_scene();
    r.prims = chain_primitives(list);
    size_t nv = 0, nt = 0;
    for (LiPrimitive h : r.prims) {
        const rkit::Primitive* p = k.primitives.find(h);
        nv += p->positions.size() / 3;
        nt += p->triangles.size() / 3;
    }
    r.scene = rtcNewScene(r.device);
    if (!r.scene)
        return LI_STATUS_NO_MEMORY;
    rtcSetSceneBuildQuality(r.scene, RTC_BUILD_QUALITY_MEDIUM);
    // Watertight: a ray through an edge that two triangles share hits one of them.
    rtcSetSceneFlags(r.scene, RTC_SCENE_FLAG_ROBUST);
    r.one_sided.resize(r.prims.size());
    r.smooth.resize(r.prims.size());
    r.owner.resize(nt);
    r.face_normal.resize(3 * nt);
    // Tests only for the trimmed primitives, made first so that they stay where trim_of finds them.
    size_t with_loops = 0;
    for (LiPrimitive h : r.prims)
        with_loops += !k.primitives.find(h)->rare->surface->loops.empty();
    r.trims.resize(with_loops);
    const bool trimmed = with_loops > 0;
    if (trimmed)
        r.trim_of.assign(r.prims.size(), nullptr);
    for (size_t i = 0, j = 0; i < r.prims.size() && trimmed; i++)
        if (const rkit::Primitive* p = k.primitives.find(r.prims[i]); !p->rare->surface->loops.empty()) {
            r.trims[j].build(p->rare->surface->loops);
            r.trim_of[i] = &r.trims[j++];
        }
    if (trimmed)
        r.vertex_uv.assign(2 * nv, 0);
    if (nt > 0) {
        RTCGeometry g = rtcNewGeometry(r.device, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), nv));
        uint32_t* t = static_cast<uint32_t*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), nt));
        // Attributes: 0 normals, 1 the points in their primitive's frame. With no smooth
        // primitive the normals are never read, and with no transformed one the points are the
        // vertices: those slots then share the vertex buffer.
        bool any_smooth = false, any_moved = false;
        for (LiPrimitive h : r.prims) {
            const rkit::Primitive* p = k.primitives.find(h);
            any_smooth = any_smooth || p->rare->normals.size() == p->positions.size();
            any_moved = any_moved || p->transformed;
        }
        rtcSetGeometryVertexAttributeCount(g, 2);
        // An attribute slot of its own, or the vertices' buffer shared when it would copy them.
        auto attribute = [&](unsigned slot, bool own) -> float* {
            if (own)
                return static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, slot,
                                                                   RTC_FORMAT_FLOAT3, 3 * sizeof(float), nv));
            if (v)
                rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, slot, RTC_FORMAT_FLOAT3, v, 0,
                                           3 * sizeof(float), nv);
            return v;
        };
        float* vn = attribute(0, any_smooth);
        float* vo = attribute(1, any_moved);
        if (!v || !t || !vn || !vo) {
            rtcReleaseGeometry(g);
            return LI_STATUS_NO_MEMORY;
        }
        size_t base = 0, tri = 0;
        std::vector<double> moved;
        for (int c = 0; c < 3; c++)
            r.lo[c] = INFINITY, r.hi[c] = -INFINITY;
        for (size_t i = 0; i < r.prims.size(); i++) {
            const rkit::Primitive* p = k.primitives.find(r.prims[i]);
            const size_t n = p->positions.size() / 3;
            r.one_sided[i] = p->sides == 1;
            r.smooth[i] = p->rare->normals.size() == p->positions.size();
            r.any_one_sided = r.any_one_sided || r.one_sided[i];
            r.any_smooth = r.any_smooth || r.smooth[i];
            // The points where the primitive's transform puts them.
            const double* at = p->positions.data();
            if (p->transformed) {
                moved.resize(p->positions.size());
                for (size_t q = 0; q < n; q++)
                    transform_point(p->matrix(), &p->positions[3 * q], &moved[3 * q]);
                at = moved.data();
            }
            for (size_t q = 0; q < n; q++) {
                for (int c = 0; c < 3; c++) {
                    v[3 * (base + q) + size_t(c)] = float(at[3 * q + size_t(c)]);
                    if (any_moved)
                        vo[3 * (base + q) + size_t(c)] = float(p->positions[3 * q + size_t(c)]);
                    r.lo[c] = std::min(r.lo[c], at[3 * q + size_t(c)]);
                    r.hi[c] = std::max(r.hi[c], at[3 * q + size_t(c)]);
                }
                double nn[3] = {0, 0, 0};
                if (r.smooth[i]) {
                    if (p->transformed)
                        transform_normal(p->matrix(), &p->rare->normals[3 * q], nn);
                    else
                        std::memcpy(nn, &p->rare->normals[3 * q], sizeof nn);
                    const double l = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
                    for (double& c : nn)
                        c = l > 0 ? c / l : 0;
                }
                if (any_smooth)
                    for (int c = 0; c < 3; c++)
                        vn[3 * (base + q) + size_t(c)] = float(nn[c]);
                if (trimmed && r.trim_of[i])
                    r.vertex_uv[2 * (base + q)] = p->rare->uv[2 * q], r.vertex_uv[2 * (base + q) + 1] = p->rare->uv[2 * q + 1];
            }
            for (size_t q = 0; q + 2 < p->triangles.size(); q += 3, tri++) {
                const uint32_t a = p->triangles[q], b = p->triangles[q + 1], c = p->triangles[q + 2];
                t[3 * tri] = uint32_t(base + a), t[3 * tri + 1] = uint32_t(base + b), t[3 * tri + 2] = uint32_t(base + c);
                r.owner[tri] = uint32_t(i);
                const double *pa = &at[3 * size_t(a)], *pb = &at[3 * size_t(b)], *pc = &at[3 * size_t(c)];
                const double e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
                const double e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
                double f[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
                const double l = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
                for (int d = 0; d < 3; d++)
                    r.face_normal[3 * tri + size_t(d)] = float(l > 0 ? f[d] / l : 0);
            }
            base += n;
        }
        r.has_box = true;
        if (trimmed) {
            r.index = t;
            rtcSetGeometryUserData(g, &r);
            rtcSetGeometryIntersectFilterFunction(g, trim_filter);
            rtcSetGeometryOccludedFilterFunction(g, trim_filter);
        }
        rtcCommitGeometry(g);
        rtcAttachGeometryByID(r.scene, g, 0);
        rtcReleaseGeometry(g);
    }
    rtcCommitScene(r.scene);
    if (rtcGetDeviceError(r.device) != RTC_ERROR_NONE) {
        drop_scene();
        return LI_STATUS_NO_MEMORY;
    }
    r.built = true;
    r.epoch = k.epoch;
    r.list = list;
    r.builds++;
    return LI_STATUS_OK;
}

// What of a look is not its colour, bit for bit.
std::array<uint64_t, 11> finish_key(const rkit::Look& k)
{
    const double v[11] = {double(k.reflect), k.ambient, k.diffuse, k.specular, k.exponent, k.reflection,
                          k.specular_colour[0], k.specular_colour[1], k.specular_colour[2], k.transmission, k.index};
    std::array<uint64_t, 11> key;
    std::memcpy(key.data(), v, sizeof v);
    return key;
}

// A channel of 0 to 1 as a level, rounded half away from zero and clamped; the fraction is
// exact, so the level is the one std::round gives, without its call.
uint8_t byte(double v)
{
    double q = v * 255;
    q = q >= 0.5 ? (q < 255 ? q : 255) : 0;
    const int i = int(q);
    return uint8_t(i + (q - i >= 0.5 ? 1 : 0));
}

// The looks and, when the image shows them, the textures of the scene brought up to date: the
// primitives' materials are read again only after an assignment changed, the looks of the
// materials only after a shader or a material changed, and the textures after either.
void shade_scene(int32_t code)
{
    Rays& r = rays();
    rkit::State& k = state();
    const bool assigned = r.shaded && r.assignment == k.assignment;
    if (!assigned) {
        r.materials.clear();
        r.materials.shrink_to_fit();
        r.materials.reserve(std::min(r.prims.size(), size_t(k.materials.count) + 1));
        std::vector<uint32_t> of_prim(r.prims.size(), 0);
        // A material's place among those in use, by its slot in the table (0: not yet; the
        // last entry for no material).
        const size_t none = k.materials.items.size();
        std::vector<uint32_t> seen(none + 1, 0);
        for (size_t i = 0; i < r.prims.size(); i++) {
            const rkit::Primitive* p = k.primitives.find(r.prims[i]);
            const LiMaterial m = p ? p->material : 0;
            const int64_t s = m ? k.materials.slot(m) : -1;
            uint32_t& at = seen[s < 0 ? none : size_t(s)];
            if (at == 0) {
                r.materials.push_back(s < 0 ? 0 : m);
                at = uint32_t(r.materials.size());
            }
            of_prim[i] = at - 1;
        }
        // Read at every hit: one load from the triangle, not two through its primitive.
        r.look_index.resize(r.owner.size());
        for (size_t t = 0; t < r.owner.size(); t++)
            r.look_index[t] = of_prim[r.owner[t]];
    }
    if (!assigned || r.shading != k.shading) {
        // White and opaque without a material.
        r.looks.clear();
        r.looks.colours.resize(3 * r.materials.size());
        r.looks.levels.resize(3 * r.materials.size());
        std::vector<uint32_t> finish_of(r.materials.size());
        std::map<std::array<uint64_t, 11>, uint32_t> finishes;
        for (size_t i = 0; i < r.materials.size(); i++) {
            const rkit::Look look = rkit::look_of(r.materials[i]);
            std::memcpy(&r.looks.colours[3 * i], look.colour, sizeof look.colour);
            for (int c = 0; c < 3; c++)
                r.looks.levels[3 * i + size_t(c)] = byte(look.colour[c]);
            const auto [at, added] = finishes.emplace(finish_key(look), uint32_t(finishes.size()));
            if (added)
                r.looks.finishes.push_back(look);
            finish_of[i] = at->second;
        }
        if (r.looks.finishes.size() > 1)
            r.looks.finish_of = std::move(finish_of);
        r.textured = false;
    }
    if (rkit::textures_act(code) && !r.textured) {
        r.textures = rkit::textures_of(r.prims, code);
        r.textured = true;
    }
    r.shaded = true;
    r.shading = k.shading;
    r.assignment = k.assignment;
}

// The levels of n channels, as byte gives each: four at a time in SSE2 registers (the same
// operations on the same doubles), the rest one by one.
void bytes(const double* v, size_t n, uint8_t* out)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128d k255 = _mm_set1_pd(255), half = _mm_set1_pd(0.5);
    const __m128i one = _mm_set1_epi32(1);
    for (; i + 4 <= n; i += 4) {
        __m128i level[2];
        for (int j = 0; j < 2; j++) {
            const __m128d q = _mm_mul_pd(_mm_loadu_pd(v + i + 2 * size_t(j)), k255);
            // Below a half (or not a number) 0; above 255, 255.
            const __m128d c = _mm_and_pd(_mm_cmpge_pd(q, half), _mm_min_pd(q, k255));
            const __m128i t = _mm_cvttpd_epi32(c);
            // The fraction's half up: the masks' low words to the levels' lanes.
            const __m128d up = _mm_cmpge_pd(_mm_sub_pd(c, _mm_cvtepi32_pd(t)), half);
            const __m128i add = _mm_shuffle_epi32(_mm_castpd_si128(up), _MM_SHUFFLE(3, 3, 2, 0));
            level[j] = _mm_add_epi32(t, _mm_and_si128(add, one));
        }
        const __m128i four = _mm_unpacklo_epi64(level[0], level[1]);
        const __m128i b = _mm_packus_epi16(_mm_packs_epi32(four, four), _mm_setzero_si128());
        const uint32_t w = uint32_t(_mm_cvtsi128_si32(b));
        std::memcpy(out + i, &w, 4);
    }
#endif
    for (; i < n; i++)
        out[i] = byte(v[i]);
}

} // namespace

namespace rkit {

void transform_point(const double* m, const double* p, double* out)
{
    for (int i = 0; i < 3; i++)
        out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
}

static inline __attribute__((always_inline)) void unit(double* v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; i++)
        v[i] /= l;
}

Camera camera_of(const rkit::View& v)
{
    Camera c{};
    for (int i = 0; i < 3; i++)
        c.eye[i] = v.eye[i], c.f[i] = v.target[i] - v.eye[i];
    unit(c.f);
    // Right = forward x up, then up made square to both.
    c.r[0] = c.f[1] * v.up[2] - c.f[2] * v.up[1];
    c.r[1] = c.f[2] * v.up[0] - c.f[0] * v.up[2];
    c.r[2] = c.f[0] * v.up[1] - c.f[1] * v.up[0];
    unit(c.r);
    c.u[0] = c.r[1] * c.f[2] - c.r[2] * c.f[1];
    c.u[1] = c.r[2] * c.f[0] - c.r[0] * c.f[2];
    c.u[2] = c.r[0] * c.f[1] - c.r[1] * c.f[0];
    c.parallel = v.kind == LI_VIEW_PARALLEL;
    const double side = std::min(v.width, v.height);
    c.scale = c.parallel ? v.extent / side : 2 * std::tan(v.extent * std::acos(-1.0) / 360) / side;
    c.aspect = v.aspect;
    c.near_depth = v.near_depth;
    c.far_depth = v.far_depth;
    c.width = v.width;
    c.height = v.height;
    return c;
}

LiStatus ray_scene(void** scene)
{
    const LiStatus s = build_scene();
    *scene = s == LI_STATUS_OK ? rays().scene : nullptr;
    return s;
}

int32_t threads() { return thread_count(); }

} // namespace rkit

using rkit::Camera;
using rkit::camera_of;
using rkit::unit;

namespace {

// The ray through image point (px, py), pixels from the top left corner. A perspective ray's
// direction has unit depth, so that its distances are depths.
inline __attribute__((always_inline)) void ray_of(const Camera& c, double px, double py, float* org, float* dir,
                                                  float* tnear, float* tfar)
{
    const double sx = (px - c.width / 2.0) * c.scale * c.aspect, sy = (c.height / 2.0 - py) * c.scale;
    for (int i = 0; i < 3; i++) {
        if (c.parallel) {
            org[i] = float(c.eye[i] + c.r[i] * sx + c.u[i] * sy + c.f[i] * c.near_depth);
            dir[i] = float(c.f[i]);
        } else {
            org[i] = float(c.eye[i]);
            dir[i] = float(c.f[i] + c.r[i] * sx + c.u[i] * sy);
        }
    }
    *tnear = c.parallel ? 0.0f : float(c.near_depth);
    *tfar = c.parallel ? float(c.far_depth - c.near_depth) : float(c.far_depth);
}

// Rays of the image in progress (and of the last one), summed over the threads band by band.
// On a cache line of its own: the bands' sums do not evict what the casts read.
std::atomic<int64_t>& rays_of_image()
{
    struct alignas(64) Line {
        std::atomic<int64_t> n{0};
    };
    static Line l;
    return l.n;
}

struct Job {
    const Camera* camera;
    int32_t code;
    const Looks* looks;
    const std::vector<uint32_t>* look_index; // a triangle's look
    // A pixel's background, 3 bytes, rows top first: each band makes its own rows' before it
    // draws them.
    std::vector<uint8_t>* background;
    const rkit::Background* background_of;
    const rkit::Lights* lights;
    const rkit::Textures* textures; // empty when the image shows no textures
    const rkit::Grounds* grounds;
    bool occlusions; // the lights cast occlusion rays: gathered ahead of a run's lighting
};

// A hit: the triangle, its barycentric u, v and the distance; prim -1 for none.
struct Hit {
    int64_t triangle = -1;
    float u = 0, v = 0, t = 0;
};

// One intersection ray, counted, and recorded while the recording is on.
void intersect(RTCScene scene, RTCIntersectContext& ctx, RTCRayHit& rh)
{
    rkit::RayRecord rec{};
    const bool keep = rkit::recording();
    if (keep)
        rec = {{rh.ray.org_x, rh.ray.org_y, rh.ray.org_z}, {rh.ray.dir_x, rh.ray.dir_y, rh.ray.dir_z},
               rh.ray.tnear, rh.ray.tfar, 0, 0};
    rtcIntersect1(scene, &ctx, &rh);
    rkit::thread_rays()++;
    if (keep) {
        rec.hit = rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        rkit::record_ray(rec);
    }
}

// One-sided primitives seen from behind let the ray through: cast again beyond them.
void pass_back_faces(const float* org, const float* dir, float tfar, Hit& h)
{
    const Rays& r = rays();
    for (int guard = 0; guard < 64 && h.triangle >= 0; guard++) {
        const size_t tri = size_t(h.triangle);
        const float* n = &r.face_normal[3 * tri];
        if (!r.one_sided[r.owner[tri]] || n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2] <= 0)
            return;
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRayHit rh{};
        rh.ray.org_x = org[0], rh.ray.org_y = org[1], rh.ray.org_z = org[2];
        rh.ray.dir_x = dir[0], rh.ray.dir_y = dir[1], rh.ray.dir_z = dir[2];
        rh.ray.tnear = std::nextafter(h.t, INFINITY) + 1e-6f * std::fabs(h.t);
        rh.ray.tfar = tfar;
        rh.ray.mask = 0xFFFFFFFF;
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        if (rh.ray.tnear >= tfar) {
            h.triangle = -1;
            return;
        }
        intersect(r.scene, ctx, rh);
        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
            h.triangle = -1;
        else
            h = Hit{int64_t(rh.hit.primID), rh.hit.u, rh.hit.v, rh.ray.tfar};
    }
}

// The first hit along a ray from tnear, one-sided primitives seen from behind passed.
Hit cast(const float* org, const float* dir, float tnear, float tfar)
{
    const Rays& r = rays();
    Hit h;
    if (r.owner.empty() || tnear >= tfar)
        return h;
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRayHit rh{};
    rh.ray.org_x = org[0], rh.ray.org_y = org[1], rh.ray.org_z = org[2];
    rh.ray.dir_x = dir[0], rh.ray.dir_y = dir[1], rh.ray.dir_z = dir[2];
    rh.ray.tnear = tnear;
    rh.ray.tfar = tfar;
    rh.ray.mask = 0xFFFFFFFF;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    intersect(r.scene, ctx, rh);
    if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
        return h;
    h = Hit{int64_t(rh.hit.primID), rh.hit.u, rh.hit.v, rh.ray.tfar};
    if (r.any_one_sided && r.one_sided[r.owner[size_t(h.triangle)]])
        pass_back_faces(org, dir, tfar, h);
    return h;
}

const int max_depth = 4;

bool shade(const Job& job, const float* org, const float* dir, float tfar, const Hit& h, const uint8_t* bg, int depth,
           uint32_t seed, double* out);

// What a ray sees: the hit's colour, or the row's background.
void seen(const Job& job, const float* org, const float* dir, float tnear, float tfar, const uint8_t* bg, int depth,
          uint32_t seed, double* out)
{
    const Hit h = depth < max_depth ? cast(org, dir, tnear, tfar) : Hit{};
    if (!shade(job, org, dir, tfar, h, bg, depth, seed, out))
        out[0] = bg[0] / 255.0, out[1] = bg[1] / 255.0, out[2] = bg[2] / 255.0;
}

bool traced(int32_t code) { return code == LI_EXECUTE_TRACED || code == LI_EXECUTE_SUPERSAMPLED; }

// The way on of a ray of unit direction d through a surface of normal n facing it (against d),
// from a medium of index n1 into one of n2: the refracted direction, or the reflected one past
// the critical angle (false then).
bool refract(const double* d, const double* n, double n1, double n2, double* out)
{
    const double eta = n1 / n2, ci = -(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
    const double k = 1 - eta * eta * (1 - ci * ci);
    if (k < 0) {
        for (int i = 0; i < 3; i++)
            out[i] = d[i] + 2 * ci * n[i];
        return false;
    }
    const double c = eta * ci - std::sqrt(k);
    for (int i = 0; i < 3; i++)
        out[i] = eta * d[i] + c * n[i];
    return true;
}

// The seed of the soft shadows' samples of a hit at that depth of a pixel's sample.
uint32_t light_seed(uint32_t seed, int depth) { return rkit::mix(seed + uint32_t(depth)); }

// What the lighting of a hit reads: its look (textured), shading normal n and geometric
// normal g facing the viewer, v towards the viewer, the point p.
struct Surface {
    const rkit::Look* look;
    double n[3], g[3], v[3], p[3];
    const float* fn; // the triangle's normal
    bool back;       // seen from behind
};

// The direction towards the viewer of the last ray of a run: rays of one direction (a
// parallel view's) share it.
struct Viewer {
    float d[3];
    double v[3];
    bool set = false;
};

// The looks of the hits of a run, made in room, one for each hit at most: consecutive hits of
// one material without a texture share the last one made.
struct RunLooks {
    rkit::Look* room;
    size_t used = 0;
    size_t last = SIZE_MAX; // the material of the last look made, SIZE_MAX when it is textured
};

void surface_of(const Job& job, const float* org, const float* dir, const Hit& h, Surface& out, RunLooks& looks,
                Viewer* viewer = nullptr)
{
    const Rays& r = rays();
    const size_t tri = size_t(h.triangle);
    // The triangle's primitive, read only for what some primitive of the scene needs.
    const bool flat = job.code == LI_EXECUTE_FLAT || !r.any_smooth;
    const uint32_t prim = flat && job.textures->empty() ? 0 : r.owner[tri];
    const size_t m = (*job.look_index)[tri];
    const rkit::Texture* tx = job.textures->empty() ? nullptr : job.textures->find(prim);
    rkit::Look* look;
    if (!tx && looks.used > 0 && looks.last == m)
        look = &looks.room[looks.used - 1];
    else {
        look = &looks.room[looks.used++];
        const Looks& ls = *job.looks;
        *look = ls.finishes[ls.finish_of.empty() ? 0 : ls.finish_of[m]];
        std::memcpy(look->colour, &ls.colours[3 * m], sizeof look->colour);
        looks.last = tx ? SIZE_MAX : m;
    }
    out.look = look;
    double* v = out.v;
    if (viewer && viewer->set && std::memcmp(viewer->d, dir, sizeof viewer->d) == 0)
        v[0] = viewer->v[0], v[1] = viewer->v[1], v[2] = viewer->v[2];
    else {
        v[0] = -dir[0], v[1] = -dir[1], v[2] = -dir[2];
        unit(v);
        if (viewer) {
            std::memcpy(viewer->d, dir, sizeof viewer->d);
            viewer->v[0] = v[0], viewer->v[1] = v[1], viewer->v[2] = v[2];
            viewer->set = true;
        }
    }
    const float* fn = &r.face_normal[3 * tri];
    out.fn = fn;
    double* n = out.n;
    n[0] = fn[0], n[1] = fn[1], n[2] = fn[2];
    if (!flat && r.smooth[prim]) {
        float in[3];
        rtcInterpolate0(rtcGetGeometry(r.scene, 0), uint32_t(tri), h.u, h.v, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 0, in, 3);
        const double l = std::sqrt(double(in[0]) * in[0] + double(in[1]) * in[1] + double(in[2]) * in[2]);
        if (l > 0)
            n[0] = in[0] / l, n[1] = in[1] / l, n[2] = in[2] / l;
    }
    // A face seen from behind is lit on its back.
    const bool back = fn[0] * v[0] + fn[1] * v[1] + fn[2] * v[2] < 0;
    out.back = back;
    if (back)
        for (int i = 0; i < 3; i++)
            n[i] = -n[i];
    if (tx) {
        float at[3];
        rtcInterpolate0(rtcGetGeometry(r.scene, 0), uint32_t(tri), h.u, h.v, RTC_BUFFER_TYPE_VERTEX_ATTRIBUTE, 1, at, 3);
        const double facing[3] = {back ? -fn[0] : fn[0], back ? -fn[1] : fn[1], back ? -fn[2] : fn[2]};
        rkit::texture_hit(*tx, at, facing, look->colour, n);
    }
    for (int i = 0; i < 3; i++) {
        out.p[i] = org[i] + double(h.t) * dir[i];
        out.g[i] = back ? -fn[i] : fn[i];
    }
}

// The colour of a hit of that surface, 0 to 1 a channel; its occlusion rays cast now, or
// answered by occlusions gathered ahead.
void shade_surface(const Job& job, const float* org, const float* dir, float tfar, const Hit& h, const Surface& sf,
                   const uint8_t* bg, int depth, uint32_t seed, double* out, rkit::Occlusions* occlusions)
{
    const rkit::Look& look = *sf.look;
    const double *n = sf.n, *v = sf.v, *p = sf.p, *g = sf.g;
    const float* fn = sf.fn;
    const bool back = sf.back;
    if (job.lights->set) {
        rkit::light_hit(*job.lights, look, job.code, *job.camera, n, g, v, p,
                        job.lights->soft ? light_seed(seed, depth) : 0, out, occlusions);
    } else {
        // The eye light: from the eye's direction in a parallel view, from the eye in a perspective.
        double l[3];
        if (job.camera->parallel)
            l[0] = v[0], l[1] = v[1], l[2] = v[2];
        else {
            for (int i = 0; i < 3; i++)
                l[i] = job.camera->eye[i] - p[i];
            unit(l);
        }
        rkit::reflectance(look, job.code, n, v, l, out);
    }
    if (job.code == LI_EXECUTE_UNLIT)
        return;
    // A mirror adds what its reflected ray sees: traced in the traced codes, the background
    // otherwise.
    if (look.reflection > 0) {
        double seen_colour[3] = {bg[0] / 255.0, bg[1] / 255.0, bg[2] / 255.0};
        if (traced(job.code)) {
            const double dn = -(v[0] * n[0] + v[1] * n[1] + v[2] * n[2]);
            const float rd[3] = {float(-v[0] - 2 * dn * n[0]), float(-v[1] - 2 * dn * n[1]), float(-v[2] - 2 * dn * n[2])};
            const double side = back ? -1 : 1, eps = 1e-4 * (1 + std::fabs(h.t));
            const float ro[3] = {float(p[0] + side * eps * fn[0]), float(p[1] + side * eps * fn[1]),
                                 float(p[2] + side * eps * fn[2])};
            seen(job, ro, rd, 0, INFINITY, bg, depth + 1, seed, seen_colour);
        }
        for (int i = 0; i < 3; i++)
            out[i] += look.reflection * seen_colour[i];
    }
    // A transparent surface lets a share of what lies behind it through.
    if (look.transmission > 0) {
        double behind[3];
        if (traced(job.code) && look.index != 1) {
            // Traced, the ray bends into the surface by its index, or out of it when it meets
            // the surface from behind (closed surfaces face out).
            double d[3] = {dir[0], dir[1], dir[2]}, t[3];
            unit(d);
            const double n1 = back ? look.index : 1, n2 = back ? 1 : look.index;
            const bool through = refract(d, n, n1, n2, t);
            const double side = (through ? -1 : 1) * (back ? -1 : 1), eps = 1e-4 * (1 + std::fabs(h.t));
            const float ro[3] = {float(p[0] + side * eps * fn[0]), float(p[1] + side * eps * fn[1]),
                                 float(p[2] + side * eps * fn[2])};
            const float rd[3] = {float(t[0]), float(t[1]), float(t[2])};
            seen(job, ro, rd, 0, INFINITY, bg, depth + 1, seed, behind);
        } else {
            seen(job, org, dir, std::nextafter(h.t, INFINITY) + 1e-6f * std::fabs(h.t), tfar, bg, depth + 1, seed, behind);
        }
        for (int i = 0; i < 3; i++)
            out[i] = (1 - look.transmission) * out[i] + look.transmission * behind[i];
    }
}

// The colour of a hit, 0 to 1 a channel; false for none.
bool shade(const Job& job, const float* org, const float* dir, float tfar, const Hit& h, const uint8_t* bg, int depth,
           uint32_t seed, double* out)
{
    if (h.triangle < 0)
        return false;
    Surface sf;
    rkit::Look room;
    RunLooks looks{&room};
    surface_of(job, org, dir, h, sf, looks);
    shade_surface(job, org, dir, tfar, h, sf, bg, depth, seed, out, nullptr);
    return true;
}

// The offset within pixel (x, y) of its sample k of n: the centre for one sample; for four,
// a point drawn from the pixel's seed within quarter k of the pixel.
inline __attribute__((always_inline)) void sample_at(int32_t x, int32_t y, int k, int n, double* dx, double* dy)
{
    if (n == 1) {
        *dx = *dy = 0.5;
        return;
    }
    const uint32_t h = rkit::mix(uint32_t(x) * 0x8da6b343U ^ uint32_t(y) * 0xd8163841U ^ uint32_t(k) * 0xcb1ab31fU);
    *dx = 0.5 * (k % 2) + 0.5 * rkit::unit_of(h);
    *dy = 0.5 * (k / 2) + 0.5 * rkit::unit_of(rkit::mix(h));
}

// The seed of pixel (x, y)'s sample k: the same image gives the same samples.
uint32_t pixel_seed(int32_t x, int32_t y, int k)
{
    return rkit::mix(uint32_t(x) + 0x10000U * uint32_t(y) + 0x3c6ef372U * uint32_t(k + 1));
}

// A primary ray of a row and its first hit.
struct Primary {
    Hit h;
    float o[3], d[3], far;
};

// Primary rays go in tiles of 4 x 4 pixels, one packet of 16 each, lane i at column i % 4 and
// row i / 4 of its tile: neighbours in both directions meet the same nodes of the scene.
constexpr int tile_side = 4, tile_lanes = tile_side * tile_side;

// A tile's packet: its lanes in the image (valid), their rays and first hits. What is the same
// for every ray of a camera is set once for a row of tiles: a cast reads it and writes only
// the rays' far ends and their hits.
struct Tile {
    alignas(64) int valid[tile_lanes];
    alignas(64) RTCRayHit16 rh;
    float far[tile_lanes];
    explicit Tile(const Camera& c)
    {
        const float tn = c.parallel ? 0.0f : float(c.near_depth);
        const float tf = c.parallel ? float(c.far_depth - c.near_depth) : float(c.far_depth);
        for (int i = 0; i < tile_lanes; i++) {
            rh.ray.tnear[i] = tn;
            far[i] = tf;
            rh.ray.time[i] = 0;
            rh.ray.mask[i] = 0xFFFFFFFF;
            rh.ray.id[i] = 0;
            rh.ray.flags[i] = 0;
            rh.hit.instID[0][i] = RTC_INVALID_GEOMETRY_ID;
        }
        float* fixed[3] = {c.parallel ? rh.ray.dir_x : rh.ray.org_x, c.parallel ? rh.ray.dir_y : rh.ray.org_y,
                           c.parallel ? rh.ray.dir_z : rh.ray.org_z};
        for (int j = 0; j < 3; j++)
            std::fill(fixed[j], fixed[j] + tile_lanes, float(c.parallel ? c.f[j] : c.eye[j]));
    }
    bool hit(int i) const { return rh.hit.geomID[i] != RTC_INVALID_GEOMETRY_ID; }
    // Lane i as a primary ray and its hit.
    void primary(int i, Primary& q) const
    {
        q.h = hit(i) ? Hit{int64_t(rh.hit.primID[i]), rh.hit.u[i], rh.hit.v[i], rh.ray.tfar[i]} : Hit{};
        q.o[0] = rh.ray.org_x[i], q.o[1] = rh.ray.org_y[i], q.o[2] = rh.ray.org_z[i];
        q.d[0] = rh.ray.dir_x[i], q.d[1] = rh.ray.dir_y[i], q.d[2] = rh.ray.dir_z[i];
        q.far = far[i];
    }
};

// The primary rays of the pixels of a tile (columns x0 .. x0 + cols - 1 of rows y0 .. y0 + rows
// - 1, at most 4 of each) of sample k of n, one coherent packet in t (made for the job's
// camera), their rays as ray_of gives them; one-sided primitives seen from behind passed. A plain image reads no more of a hit
// than its look.
void cast_tile(const Job& job, int32_t x0, int32_t y0, int cols, int rows, int k, int n, bool plain, Tile& t)
{
    const Camera& c = *job.camera;
    const Rays& r = rays();
    RTCRayHit16& rh = t.rh;
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    // The image offsets of the lanes; a lane outside the image takes its tile's first pixel,
    // its ray unused. One sample a pixel is at its centre: a column's offset, and a row's, are
    // then the same down the tile and across it.
    double sx[tile_lanes], sy[tile_lanes];
    for (int i = 0; i < tile_lanes; i++) {
        const bool in = i % tile_side < cols && i / tile_side < rows;
        t.valid[i] = in ? -1 : 0;
        if (n == 1 && i >= tile_side)
            continue;
        const int32_t x = x0 + (in ? i % tile_side : 0), y = y0 + (in ? i / tile_side : 0);
        double dx, dy;
        sample_at(x, y, k, n, &dx, &dy);
        sx[i] = (x + dx - c.width / 2.0) * c.scale * c.aspect;
        sy[i] = (c.height / 2.0 - (y + (n == 1 ? i + dy : dy))) * c.scale;
    }
    // The rays' coordinates that move across the image: a perspective ray's direction, a
    // parallel one's origin.
    float* moving[3] = {c.parallel ? rh.ray.org_x : rh.ray.dir_x, c.parallel ? rh.ray.org_y : rh.ray.dir_y,
                        c.parallel ? rh.ray.org_z : rh.ray.dir_z};
    for (int j = 0; j < 3; j++) {
        const double e = c.eye[j], f = c.f[j], right = c.r[j], up = c.u[j], near = f * c.near_depth;
        const double from = c.parallel ? e : f;
        float* m = moving[j];
        if (n == 1) {
            // The sums of a row of lanes first, then each row's: the same operations in the same order.
            double across[tile_side], down[tile_side];
            for (int i = 0; i < tile_side; i++)
                across[i] = from + right * sx[i], down[i] = up * sy[i];
            if (c.parallel)
                for (int y = 0; y < tile_side; y++)
                    for (int x = 0; x < tile_side; x++)
                        m[tile_side * y + x] = float(across[x] + down[y] + near);
            else
                for (int y = 0; y < tile_side; y++)
                    for (int x = 0; x < tile_side; x++)
                        m[tile_side * y + x] = float(across[x] + down[y]);
        } else if (c.parallel)
            for (int i = 0; i < tile_lanes; i++)
                m[i] = float(from + right * sx[i] + up * sy[i] + near);
        else
            for (int i = 0; i < tile_lanes; i++)
                m[i] = float(from + right * sx[i] + up * sy[i]);
    }
    for (int i = 0; i < tile_lanes; i++) {
        rh.ray.tfar[i] = t.far[i];
        rh.hit.geomID[i] = RTC_INVALID_GEOMETRY_ID;
    }
    if (r.owner.empty())
        return;
    rtcIntersect16(t.valid, r.scene, &ctx, &rh);
    rkit::thread_rays() += cols * rows;
    if (rkit::recording())
        for (int i = 0; i < tile_lanes; i++)
            if (t.valid[i])
                rkit::record_ray({{rh.ray.org_x[i], rh.ray.org_y[i], rh.ray.org_z[i]},
                                  {rh.ray.dir_x[i], rh.ray.dir_y[i], rh.ray.dir_z[i]},
                                  rh.ray.tnear[i],
                                  t.far[i],
                                  0,
                                  uint8_t(t.hit(i))});
    // What the shading of the packet's hits reads, asked for ahead so that the lanes' loads
    // overlap: the triangles' records, then the primitives' and looks they name.
    for (int i = 0; i < tile_lanes; i++)
        if (t.hit(i)) {
            const size_t h = rh.hit.primID[i];
            __builtin_prefetch(&(*job.look_index)[h]);
            if (!plain || r.any_one_sided)
                __builtin_prefetch(&r.owner[h]);
            if (!plain)
                __builtin_prefetch(&r.face_normal[3 * h]);
        }
    if (!plain)
        for (int i = 0; i < tile_lanes; i++)
            if (t.hit(i)) {
                const size_t h = rh.hit.primID[i], p = r.owner[h];
                const size_t m = (*job.look_index)[h];
                __builtin_prefetch(&job.looks->colours[3 * m]);
                __builtin_prefetch(&job.looks->colours[3 * m + 2]);
                if (!job.looks->finish_of.empty())
                    __builtin_prefetch(&job.looks->finish_of[m]);
                __builtin_prefetch(&r.one_sided[p]);
                __builtin_prefetch(&r.smooth[p]);
            }
    if (!r.any_one_sided)
        return;
    for (int i = 0; i < tile_lanes; i++)
        if (t.valid[i] && t.hit(i) && r.one_sided[r.owner[rh.hit.primID[i]]]) {
            Primary q;
            t.primary(i, q);
            pass_back_faces(q.o, q.d, q.far, q.h);
            rh.hit.geomID[i] = q.h.triangle < 0 ? RTC_INVALID_GEOMETRY_ID : 0;
            rh.hit.primID[i] = q.h.triangle < 0 ? 0 : uint32_t(q.h.triangle);
            rh.hit.u[i] = q.h.u, rh.hit.v[i] = q.h.v, rh.ray.tfar[i] = q.h.t;
        }
}

// The primary rays of pixels x0 .. x0 + count - 1 of a row's sample k of n, one coherent
// stream; one-sided primitives seen from behind passed.
void cast_stream(const Job& job, int32_t y, int k, int n, int32_t x0, int32_t count, Primary* out)
{
    const Camera& c = *job.camera;
    const Rays& r = rays();
    thread_local std::vector<RTCRayHit> stream_of_thread;
    stream_of_thread.resize(size_t(count));
    RTCRayHit* const stream = stream_of_thread.data();
    for (int32_t i = 0; i < count; i++) {
        float tn, tf;
        double dx, dy;
        Primary& q = out[i];
        sample_at(x0 + i, y, k, n, &dx, &dy);
        ray_of(c, x0 + i + dx, y + dy, q.o, q.d, &tn, &tf);
        q.far = tf;
        RTCRayHit& rh = stream[i];
        rh = RTCRayHit{};
        rh.ray.org_x = q.o[0], rh.ray.org_y = q.o[1], rh.ray.org_z = q.o[2];
        rh.ray.dir_x = q.d[0], rh.ray.dir_y = q.d[1], rh.ray.dir_z = q.d[2];
        rh.ray.tnear = tn, rh.ray.tfar = tf;
        rh.ray.mask = 0xFFFFFFFF;
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        q.h = Hit{};
    }
    if (r.owner.empty())
        return;
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    rtcIntersect1M(r.scene, &ctx, stream, unsigned(count), sizeof(RTCRayHit));
    rkit::thread_rays() += count;
    const bool keep = rkit::recording();
    for (int32_t i = 0; i < count; i++) {
        const RTCRayHit& rh = stream[i];
        Primary& q = out[i];
        if (keep)
            rkit::record_ray({{q.o[0], q.o[1], q.o[2]},
                              {q.d[0], q.d[1], q.d[2]},
                              rh.ray.tnear,
                              q.far,
                              0,
                              uint8_t(rh.hit.geomID != RTC_INVALID_GEOMETRY_ID)});
        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
            continue;
        q.h = Hit{int64_t(rh.hit.primID), rh.hit.u, rh.hit.v, rh.ray.tfar};
        if (r.any_one_sided && r.one_sided[r.owner[size_t(q.h.triangle)]])
            pass_back_faces(q.o, q.d, q.far, q.h);
    }
}

// Unlit and untextured, a hit is its material's colour: neither its surface nor its light
// (which casts no occlusion ray for it) is needed.
bool plain_image(const Job& job) { return job.code == LI_EXECUTE_UNLIT && job.textures->empty(); }

// The colour of pixel (x, y)'s sample k seen along primary ray q, 0 to 1 a channel, the
// foreground laid on. With occlusions gathered ahead, sf already holds the hit's surface.
void pixel_colour(const Job& job, const Primary& q, int32_t x, int32_t y, int k, bool plain, Surface& sf,
                  RunLooks& looks, rkit::Occlusions* ahead, const uint8_t* bg, double* col)
{
    const Camera& c = *job.camera;
    const bool hit = q.h.triangle >= 0;
    if (hit && plain) {
        const double* m = &job.looks->colours[3 * (*job.look_index)[size_t(q.h.triangle)]];
        col[0] = m[0], col[1] = m[1], col[2] = m[2];
    } else if (hit) {
        if (!ahead)
            surface_of(job, q.o, q.d, q.h, sf, looks);
        // The pixel's seed reaches only the soft shadows' samples, here or further on.
        shade_surface(job, q.o, q.d, q.far, q.h, sf, bg, 0, job.lights->soft ? pixel_seed(x, y, k) : 0, col, ahead);
    } else
        col[0] = bg[0] / 255.0, col[1] = bg[1] / 255.0, col[2] = bg[2] / 255.0;
    // Depth along the viewing direction: a parallel ray starts on the near plane, a
    // perspective one has unit depth.
    if (job.grounds->fore != 0) {
        const double depth = !hit ? -1 : c.parallel ? c.near_depth + double(q.h.t) : double(q.h.t);
        rkit::foreground(*job.grounds, x, y, depth, col);
    }
}

// Sample k of n of every pixel of a row whose lights cast occlusion rays, added into sum. The
// row goes in runs of pixels: the primary hits of a run first, in one stream, then the
// occlusion rays of all its hits cast in streams, then its lighting with their answers.
void trace_row(const Job& job, int32_t y, int k, int n, double* sum)
{
    const Camera& c = *job.camera;
    const uint8_t* row_bg = &(*job.background)[3 * size_t(y) * size_t(c.width)];
    constexpr int32_t run = 256;
    thread_local std::vector<Primary> primaries;
    thread_local std::vector<Surface> surfaces;
    thread_local std::vector<rkit::Look> room;
    thread_local rkit::Occlusions occlusions_of_thread;
    primaries.resize(size_t(run));
    surfaces.resize(size_t(run));
    room.resize(size_t(run));
    // The thread's buffers looked up once.
    Primary* const primary = primaries.data();
    Surface* const surface = surfaces.data();
    rkit::Look* const look_room = room.data();
    rkit::Occlusions& occlusions = occlusions_of_thread;
    for (int32_t s0 = 0; s0 < c.width; s0 += run) {
        const int32_t s1 = std::min(c.width, s0 + run);
        RunLooks looks{look_room};
        cast_stream(job, y, k, n, s0, s1 - s0, primary);
        occlusions.gather(job.lights->scene);
        Viewer viewer;
        for (int32_t x = s0; x < s1; x++) {
            const Primary& q = primary[size_t(x - s0)];
            if (q.h.triangle < 0)
                continue;
            Surface& sf = surface[size_t(x - s0)];
            surface_of(job, q.o, q.d, q.h, sf, looks, &viewer);
            rkit::light_hit(*job.lights, *sf.look, job.code, c, sf.n, sf.g, sf.v, sf.p,
                            job.lights->soft ? light_seed(pixel_seed(x, y, k), 0) : 0, nullptr, &occlusions);
        }
        occlusions.answer();
        for (int32_t x = s0; x < s1; x++) {
            double col[3];
            pixel_colour(job, primary[size_t(x - s0)], x, y, k, false, surface[size_t(x - s0)], looks, &occlusions,
                         row_bg + 3 * size_t(x), col);
            double* s = sum + 3 * size_t(x);
            s[0] += col[0], s[1] += col[1], s[2] += col[2];
        }
    }
}

// Sample k of n of every pixel of rows y0 .. y0 + rows - 1 (at most 4), added into sum (the
// rows one after the other), a tile at a time; the lights cast no occlusion ray ahead.
void trace_band(const Job& job, int32_t y0, int32_t rows, int k, int n, bool plain, double* sum)
{
    const int32_t w = job.camera->width;
    Tile tile(*job.camera);
    Surface surface;
    rkit::Look room[tile_lanes];
    for (int32_t x0 = 0; x0 < w; x0 += tile_side) {
        const int cols = int(std::min(w - x0, int32_t(tile_side)));
        cast_tile(job, x0, y0, cols, int(rows), k, n, plain, tile);
        RunLooks looks{room};
        for (int i = 0; i < tile_lanes; i++) {
            if (!tile.valid[i])
                continue;
            const int32_t x = x0 + i % tile_side, y = y0 + i / tile_side;
            Primary q;
            tile.primary(i, q);
            double col[3];
            pixel_colour(job, q, x, y, k, plain, surface, looks, nullptr,
                         &(*job.background)[3 * (size_t(y) * size_t(w) + size_t(x))], col);
            double* s = sum + 3 * (size_t(y - y0) * size_t(w) + size_t(x));
            s[0] += col[0], s[1] += col[1], s[2] += col[2];
        }
    }
}

// A plain image of one sample and no foreground, rows y0 .. y0 + rows - 1 (at most 4) as
// levels into out: a hit's pixel is its look's levels, the one sum that would have held them.
void plain_band(const Job& job, int32_t y0, int32_t rows, uint8_t* out)
{
    const int32_t w = job.camera->width;
    const uint8_t* levels = job.looks->levels.data();
    const uint32_t* look_of = job.look_index->data();
    // The level of a background byte's channel, as its sum would give it.
    static const std::array<uint8_t, 256> level_of = [] {
        std::array<uint8_t, 256> l;
        for (int b = 0; b < 256; b++)
            l[size_t(b)] = byte(b / 255.0);
        return l;
    }();
    const uint8_t* bg = job.background->data() + 3 * size_t(y0) * size_t(w);
    // The band is drawn in the thread's own room, then copied whole: the image's lines, last
    // held by other threads, are then taken in one stream instead of under every tile's stores.
    thread_local std::vector<uint8_t> room;
    const size_t bytes = 3 * size_t(w) * size_t(rows);
    room.resize(bytes);
    uint8_t* const drawn = room.data();
    Tile tile(*job.camera);
    for (int32_t x0 = 0; x0 < w; x0 += tile_side) {
        const int cols = int(std::min(w - x0, int32_t(tile_side)));
        cast_tile(job, x0, y0, cols, int(rows), 0, 1, true, tile);
        for (int32_t y = 0; y < rows; y++)
            for (int x = 0; x < cols; x++) {
                const int i = tile_side * int(y) + x;
                const size_t at = 3 * (size_t(y) * size_t(w) + size_t(x0 + x));
                uint8_t* o = drawn + at;
                const uint8_t* l = tile.hit(i) ? &levels[3 * size_t(look_of[tile.rh.hit.primID[i]])] : nullptr;
                if (l)
                    o[0] = l[0], o[1] = l[1], o[2] = l[2];
                else
                    o[0] = level_of[bg[at]], o[1] = level_of[bg[at + 1]], o[2] = level_of[bg[at + 2]];
            }
    }
    std::memcpy(out, drawn, bytes);
}

// Worker threads kept between images, more started when an image asks for more: an image
// on many threads does not pay for starting them, nor for their buffers' first use.
class Workers {
public:
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            quit_ = true;
        }
        go_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // Starts f once on each of n threads; false, nothing started, while another image's runs
    // are going (an image started from a driver's callback).
    bool start(int32_t n, const std::function<void()>& f)
    {
        {
            std::lock_guard<std::mutex> l(m_);
            if (busy_)
                return false;
            busy_ = true;
            while (int32_t(threads_.size()) < n)
                threads_.emplace_back([this, i = threads_.size()] { loop(i); });
            task_ = &f;
            wanted_ = size_t(n);
            running_ = n;
            round_++;
        }
        go_.notify_all();
        return true;
    }

    // Until every run of the started task has ended.
    void wait()
    {
        std::unique_lock<std::mutex> l(m_);
        done_.wait(l, [this] { return running_ == 0; });
        task_ = nullptr;
        busy_ = false;
    }

private:
    void loop(size_t index)
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            go_.wait(l, [&] { return quit_ || (round_ != seen && index < wanted_); });
            if (quit_)
                return;
            seen = round_;
            const std::function<void()>* f = task_;
            l.unlock();
            (*f)();
            l.lock();
            if (--running_ == 0)
                done_.notify_one();
        }
    }

    std::mutex m_;
    std::condition_variable go_, done_;
    std::vector<std::thread> threads_;
    const std::function<void()>* task_ = nullptr;
    uint64_t round_ = 0;
    size_t wanted_ = 0;
    int32_t running_ = 0;
    bool busy_ = false, quit_ = false;
};

Workers& workers()
{
    static Workers w;
    return w;
}

// Rows y0 .. y0 + rows - 1 (at most 4) of the image as levels into out, the rows one after the
// other.
void render_band(const Job& job, int32_t y0, int32_t rows, uint8_t* out)
{
    const int32_t w = job.camera->width;
    const int n = job.code == LI_EXECUTE_SUPERSAMPLED ? 4 : 1;
    const bool plain = plain_image(job);
    job.background_of->rows(y0, rows, job.background->data() + 3 * size_t(w) * size_t(y0));
    if (plain && n == 1 && job.grounds->fore == 0)
        plain_band(job, y0, rows, out);
    else {
        thread_local std::vector<double> sum;
        sum.assign(3 * size_t(w) * size_t(rows), 0.0);
        for (int k = 0; k < n; k++)
            if (job.occlusions && !plain)
                for (int32_t r = 0; r < rows; r++)
                    trace_row(job, y0 + r, k, n, &sum[3 * size_t(w) * size_t(r)]);
            else
                trace_band(job, y0, rows, k, n, plain, sum.data());
        if (n > 1)
            for (double& s : sum)
                s /= n;
        bytes(sum.data(), sum.size(), out);
    }
    rays_of_image() += rkit::thread_rays();
    rkit::thread_rays() = 0;
}

bool known_code(int32_t code)
{
    switch (code) {
    case LI_EXECUTE_UNLIT:
    case LI_EXECUTE_FLAT:
    case LI_EXECUTE_SMOOTH:
    case LI_EXECUTE_HIGHLIGHT:
    case LI_EXECUTE_TEXTURES:
    case LI_EXECUTE_SHADOWS:
    case LI_EXECUTE_TRACED:
    case LI_EXECUTE_SUPERSAMPLED:
    case LI_EXECUTE_HIDDEN_LINES: return true;
    default: return false;
    }
}

} // namespace

namespace rkit {

void scene_start()
{
    Rays& r = rays();
    if (r.started)
        return;
    const int32_t n = control_int(LI_CONTROL_THREADS);
    r.config = n > 0 ? "threads=" + std::to_string(n) : std::string();
    r.started = true;
    r.builds = 0;
}

void scene_stop()
{
    Rays& r = rays();
    drop_scene();
    r.pixels = {};
    r.background = {};
    if (r.device)
        rtcReleaseDevice(r.device);
    r.device = nullptr;
    r.started = false;
    r.list = 0;
    r.epoch = 0;
}

bool scene_box(double lo[3], double hi[3])
{
    if (build_scene() != LI_STATUS_OK || !rays().has_box)
        return false;
    for (int i = 0; i < 3; i++)
        lo[i] = rays().lo[i], hi[i] = rays().hi[i];
    return true;
}

} // namespace rkit

LiStatus LiBackgroundSet(LiShader shader)
{
    if (!rkit::ready("LiBackgroundSet"))
        return state().last;
    const rkit::Shader* s = state().shaders.find(shader);
    if (shader && (!s || s->shader_class != LI_SHADER_BACKGROUND))
        return status(LI_STATUS_BAD_HANDLE);
    state().background = shader;
    return LI_STATUS_OK;
}

LiStatus LiForegroundSet(LiShader shader)
{
    if (!rkit::ready("LiForegroundSet"))
        return state().last;
    const rkit::Shader* s = state().shaders.find(shader);
    if (shader && (!s || s->shader_class != LI_SHADER_FOREGROUND))
        return status(LI_STATUS_BAD_HANDLE);
    state().foreground = shader;
    return LI_STATUS_OK;
}

LiStatus rkit_build_scene(int64_t* triangles)
{
    if (!rkit::ready("rkit_build_scene"))
        return state().last;
    const LiStatus s = build_scene();
    if (triangles)
        *triangles = s == LI_STATUS_OK ? int64_t(rays().owner.size()) : 0;
    return status(s);
}

int64_t rkit_scene_builds(void) { return rays().builds; }

int64_t rkit_rays_cast(void) { return rays_of_image().load(); }

LiStatus LiExecute(int32_t code)
{
    if (!rkit::ready("LiExecute"))
        return state().last;
    rkit::State& k = state();
    if (!k.started || !device_of())
        return status(LI_STATUS_NOT_STARTED);
    if (!known_code(code))
        return status(LI_STATUS_BAD_ARGUMENT);
    rkit::View* view = k.views.find(k.current_view);
    const rkit::Driver* found = k.drivers.find(k.current_driver);
    if (!view || !found || found->file_driver)
        return status(LI_STATUS_BAD_HANDLE);
    // Callbacks may make and destroy kit objects: the driver is copied.
    const rkit::Driver driver = *found;
    const LiDriver handle = k.current_driver;
    if (const LiStatus s = build_scene(); s != LI_STATUS_OK)
        return status(s);
    if (view->auto_clipping)
        rkit::auto_clip(*view);
    if (code == LI_EXECUTE_HIDDEN_LINES)
        return status(rkit::hidden_lines(handle, driver, camera_of(*view)));
    const Camera camera = camera_of(*view);
    rays_of_image() = 0;
    rkit::thread_rays() = 0;
    shade_scene(code);
    // The room of the last image's background; its bytes are made again band by band.
    std::vector<uint8_t> background = std::move(rays().background);
    background.resize(3 * size_t(camera.width) * size_t(camera.height));
    const rkit::Background background_of(camera.width, camera.height);
    const rkit::Lights lights = rkit::current_lights(code);
    static const rkit::Textures none;
    const rkit::Textures& textures = rkit::textures_act(code) ? rays().textures : none;
    const rkit::Grounds grounds = rkit::grounds_of();
    const Job job{&camera, code,      &rays().looks, &rays().look_index, &background, &background_of,
                  &lights, &textures, &grounds,      rkit::casts_occlusions(lights)};
    const int32_t w = camera.width, h = camera.height;
    std::vector<uint8_t> image = std::move(rays().pixels);
    image.resize(3 * size_t(w) * size_t(h));
    const int32_t threads = thread_count();
    const auto files = rkit::enabled_files();
    LiStatus s = LI_STATUS_OK;
    // The rows are made in bands of a tile's height.
    auto band = [&](int32_t b) {
        const int32_t y0 = tile_side * b;
        render_band(job, y0, std::min(int32_t(tile_side), h - y0), &image[3 * size_t(w) * size_t(y0)]);
    };
    if (threads == 1) {
        s = rkit::send_rows(handle, driver, w, h, [&](int32_t y) {
            if (y % tile_side == 0)
                band(y / tile_side);
            return &image[3 * size_t(w) * size_t(y)];
        });
    } else {
        // Workers cast the bands in order, ahead of the driver; the command thread sends the
        // rows of each band done, and while the band it needs is not, casts the next band itself
        // (but none of the last ones, so that it is free to send their rows as they come). A
        // stopped image stops the workers at their next band.
        const int32_t bands = (h + tile_side - 1) / tile_side;
        std::unique_ptr<std::atomic<uint8_t>[]> done(new std::atomic<uint8_t>[size_t(bands)]());
        std::atomic<int32_t> next{0};
        std::atomic<bool> stop{false};
        auto cast = [&](int32_t b) {
            band(b);
            done[size_t(b)].store(1, std::memory_order_release);
            done[size_t(b)].notify_one(); // only the command thread waits
        };
        auto work = [&] {
            for (int32_t b = next++; b < bands && !stop; b = next++)
                cast(b);
        };
        const std::function<void()> task = work;
        const int32_t n = std::min(threads - 1, bands);
        const bool kept = workers().start(n, task);
        std::vector<std::thread> own;
        for (int32_t t = 0; !kept && t < n; t++)
            own.emplace_back(work);
        s = rkit::send_rows(handle, driver, w, h, [&](int32_t y) {
            const int32_t b = y / tile_side;
            while (!done[size_t(b)].load(std::memory_order_acquire))
                if (const int32_t mine = next.load() < bands - n ? next++ : bands; mine < bands)
                    cast(mine);
                else
                    done[size_t(b)].wait(0, std::memory_order_acquire);
            return static_cast<const uint8_t*>(&image[3 * size_t(w) * size_t(y)]);
        });
        stop = true;
        if (kept)
            workers().wait();
        for (std::thread& t : own)
            t.join();
    }
    if (s == LI_STATUS_OK && !files.empty()) {
        rkit::Image im;
        im.width = w, im.height = h, im.rgb = std::move(image);
        for (const auto& [name, file] : files)
            if (s == LI_STATUS_OK)
                s = rkit::write_image_file(name, file, im);
        image = std::move(im.rgb);
    }
    rays().pixels = std::move(image);
    rays().background = std::move(background);
    return status(s);
}
