// Light sources: the light list of the scene, the shadows of its lights, and the lighting of a
// hit by "ambient", "eye", "distant", "point" and "spot" lights, a shadowed light casting one
// occlusion ray, or its quality of them over its softness disc.
#include "internal/rkit_light.h"

#include <embree3/rtcore.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

using rkit::state;
using rkit::status;

namespace {

// What the scene's lighting is set to: the handle of the light list and the lights that were given
// a shadow. Handles are kept, not pointers, so each use looks the shader up again and notices when
// it is gone.
struct LightState {
    LiShaderList list = 0;
    std::set<LiShader> shadows;
};

LightState& lights_state()
{
    static LightState s;
    return s;
}

// Null for an unknown handle as well as for a shader of another class, so callers need one test
// for both.
const rkit::Shader* light_shader(LiShader h)
{
    const rkit::Shader* s = state().shaders.find(h);
    return s && s->shader_class == LI_SHADER_LIGHT ? s : nullptr;
}

// The first argument of that name wins. The pointer leads into the shader's own arguments and
// holds only while they are unchanged.
const _data* argument(const rkit::Shader& s, const char* name)
{
    for (const rkit::Argument& a : s.arguments)
        if (a.name == name)
            return &a.value.data;
    return nullptr;
}

// An argument of an unexpected type counts as absent and gives the fallback. Conversion codes are
// among those; they are read with int_arg.
double real_arg(const rkit::Shader& s, const char* name, double fallback)
{
    const _data* d = argument(s, name);
    if (!d)
        return fallback;
    if (d->type == LI_DATA_DOUBLE)
        return d->value.d;
    if (d->type == LI_DATA_INT || d->type == LI_DATA_INT2)
        return d->value.i;
    return fallback;
}

int32_t int_arg(const rkit::Shader& s, const char* name, int32_t fallback)
{
    const _data* d = argument(s, name);
    if (!d)
        return fallback;
    if (d->type == LI_DATA_INT || d->type == LI_DATA_INT2 || d->type == LI_DATA_CONVERSION)
        return d->value.i;
    if (d->type == LI_DATA_DOUBLE)
        return int32_t(std::lround(d->value.d));
    return fallback;
}

// Leaves out untouched when it answers false, so callers put the default there beforehand.
bool triple_arg(const rkit::Shader& s, const char* name, double* out)
{
    const _data* d = argument(s, name);
    if (!d || (d->type != LI_DATA_COLOUR && d->type != LI_DATA_POINT && d->type != LI_DATA_VECTOR))
        return false;
    std::memcpy(out, d->value.v, 3 * sizeof(double));
    return true;
}

// A missing argument means no shadows; whole numbers are taken as well as booleans.
bool shadows_on(const rkit::Shader& s)
{
    const _data* d = argument(s, "shadows");
    return d && (d->type == LI_DATA_BOOLEAN || d->type == LI_DATA_INT) && d->value.i != 0;
}

bool casts_shadows(int32_t code)
{
    return code == LI_EXECUTE_SHADOWS || code == LI_EXECUTE_TRACED || code == LI_EXECUTE_SUPERSAMPLED;
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// True when something lies between p (moved off the surface along g) and the light along l,
// up to far along it. Gathering occlusions take the ray and answer false; answering ones give
// its answer.
bool occluded(RTCScene scene, const double* p, const double* g, const double* l, double offset, double far,
              rkit::Occlusions* occ)
{
    if (occ && !occ->gathering())
        return occ->next();
    if (occ) {
        const float org[3] = {float(p[0] + offset * g[0]), float(p[1] + offset * g[1]), float(p[2] + offset * g[2])};
        const float dir[3] = {float(l[0]), float(l[1]), float(l[2])};
        occ->add(org, dir, float(far));
        // No answer exists yet, so the light counts as visible for now. light_hit drops the share
        // computed while gathering and keeps the number of rays added instead.
        return false;
    }
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRay r{};
    r.org_x = float(p[0] + offset * g[0]);
    r.org_y = float(p[1] + offset * g[1]);
    r.org_z = float(p[2] + offset * g[2]);
    r.dir_x = float(l[0]), r.dir_y = float(l[1]), r.dir_z = float(l[2]);
    r.tnear = 0;
    r.tfar = float(far);
    r.mask = 0xFFFFFFFF;
    rkit::RayRecord rec{};
    const bool keep = rkit::recording();
    // Copied before the cast, because Embree overwrites tfar with minus infinity when the ray is
    // blocked. That same change is how the answer is read below.
    if (keep)
        rec = {{r.org_x, r.org_y, r.org_z}, {r.dir_x, r.dir_y, r.dir_z}, r.tnear, r.tfar, 1, 0};
    rtcOccluded1(scene, &ctx, &r);
    rkit::thread_rays()++;
    if (keep) {
        rec.hit = r.tfar < 0;
        rkit::record_ray(rec);
    }
    return r.tfar < 0;
}

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Two unit vectors square to the unit vector l and to each other.
void frame_of(const double* l, double* a, double* b)
{
    // The helper axis is x unless l lies nearly along x, and y otherwise. Crossing l with an axis
    // almost parallel to it would give a vector near zero, and dividing by its length would spoil
    // the frame.
    const double up[3] = {std::fabs(l[0]) < 0.9 ? 1.0 : 0.0, std::fabs(l[0]) < 0.9 ? 0.0 : 1.0, 0};
    cross(l, up, a);
    const double q = std::sqrt(dot(a, a));
    for (int i = 0; i < 3; i++)
        a[i] /= q;
    cross(l, a, b);
}

// The share of a light's samples that reach the hit: 1 or 0 for a hard shadow; for a soft one,
// samples jittered over the disc of radius softness about the light (square to the direction
// to it; for a distant light, at unit distance), each in its own ring of equal area, their
// angles and radii drawn from the seed.
double visible_share(const rkit::Lights& lights, const rkit::LightSource& s, const double* p, const double* g,
                     const double* l, double distance, uint32_t seed, rkit::Occlusions* occ)
{
    RTCScene scene = static_cast<RTCScene>(lights.scene);
    const double reach = s.kind == rkit::LIGHT_DISTANT ? INFINITY : distance;
    // A hard shadow needs a single ray straight at the light. sum_kept repeats this test to know
    // how to read the answers, so both must change together.
    if (s.softness <= 0 || s.samples <= 1)
        return occluded(scene, p, g, l, lights.offset, reach, occ) ? 0 : 1;
    double a[3], b[3];
    frame_of(l, a, b);
    // For a distant light the disc stands one unit from the hit, which makes softness an angular
    // size that does not depend on the scene's scale.
    const double far = s.kind == rkit::LIGHT_DISTANT ? 1 : distance;
    int seen = 0;
    for (int32_t k = 0; k < s.samples; k++) {
        const uint32_t h1 = rkit::mix(seed ^ rkit::mix(uint32_t(2 * k + 1))), h2 = rkit::mix(h1 + 0x9e3779b9U);
        // The square root gives the rings equal areas. With softness 2 and 4 samples, k = 0 draws
        // a radius from 0 to 1 and k = 3 one from about 1.73 to 2, and both rings have area pi.
        const double r = s.softness * std::sqrt((k + rkit::unit_of(h1)) / s.samples);
        const double t = 2 * std::acos(-1.0) * rkit::unit_of(h2);
        double d[3];
        for (int i = 0; i < 3; i++)
            d[i] = far * l[i] + r * (std::cos(t) * a[i] + std::sin(t) * b[i]);
        // The vector to the sample point is longer than the distance to the light's centre, so its
        // own length q becomes the end of the ray.
        const double q = std::sqrt(dot(d, d));
        for (double& x : d)
            x /= q;
        // A sample below the surface does not reach it.
        if (dot(d, g) <= 0)
            continue;
        seen += occluded(scene, p, g, d, lights.offset, s.kind == rkit::LIGHT_DISTANT ? INFINITY : q, occ) ? 0 : 1;
    }
    // Divided by all samples, those below the surface included: of 16 samples with 4 below the
    // surface and 3 blocked, 9 remain and the share is 0.5625. A light near the horizon so fades
    // out gradually.
    return double(seen) / s.samples;
}

// A point or spot light's share at distance d along the unit direction l from it to the hit:
// its fall-off, and a spot's beam and edge.
double reach_of(const rkit::LightSource& s, const double* from_light, double d)
{
    double f = 1;
    if (s.fall_off == 1)
        f = d > 0 ? 1 / d : 0;
    else if (s.fall_off == 2)
        f = d > 0 ? 1 / (d * d) : 0;
    if (s.kind != rkit::LIGHT_SPOT)
        return f;
    // Rounding can carry the product of two unit vectors just past 1, where acos gives no number.
    const double c = std::clamp(dot(from_light, s.direction), -1.0, 1.0);
    const double angle = std::acos(c);
    // Light behind the spot is cut off whatever the cone, so pow never gets a negative base.
    if (angle >= s.cone + s.delta || c <= 0)
        return 0;
    double beam = std::pow(c, s.beam);
    // Fades linearly over the edge. With a cone of 30 degrees, a delta of 5 and a beam of 2, an
    // angle of 32 gives 0.719 * 0.6, about 0.43. A delta of 0 never reaches this division: such an
    // angle has already been turned away above.
    if (angle > s.cone)
        beam *= (s.cone + s.delta - angle) / s.delta;
    return f * beam;
}

// The light of one source of direction l and radiance c on a hit: diffuse, and the highlight
// of the reflectance model.
inline __attribute__((always_inline)) void add_direct(const rkit::Look& k, int32_t code, const double* n, const double* v, const double* l, const double* c,
                double* out)
{
    const double nl = std::max(0.0, dot(n, l));
    double h[3] = {l[0] + v[0], l[1] + v[1], l[2] + v[2]};
    const double hl = std::sqrt(dot(h, h));
    const double nh = hl > 0 ? std::max(0.0, dot(n, h) / hl) : 0;
    // The highlight's power, once for the three channels.
    const bool none = k.reflect == rkit::REFLECT_NONE;
    // Without a reflectance shader the execution code decides on the highlight, which is white
    // with fixed strength. With one, only plastic and metal have it, and only on the lit side.
    const bool highlight = none ? code != LI_EXECUTE_FLAT && code != LI_EXECUTE_SMOOTH
                                : (k.reflect == rkit::REFLECT_PLASTIC || k.reflect == rkit::REFLECT_METAL) && nl > 0 &&
                                      k.specular > 0;
    const double power = highlight ? std::pow(nh, none ? 40 : k.exponent) : 0;
    for (int i = 0; i < 3; i++) {
        double x;
        if (none)
            x = k.colour[i] * nl + (highlight ? 0.3 * power : 0);
        else {
            // A metal's highlight takes the colour of the surface, a plastic's its own specular
            // colour.
            const double tint = k.reflect == rkit::REFLECT_METAL ? k.colour[i] : k.specular_colour[i];
            const double s = highlight ? k.specular * power * tint : 0;
            x = k.colour[i] * k.diffuse * nl + s;
        }
        out[i] += c[i] * x;
    }
}

// The light on a hit from what its gathering kept, in the order of the lights, each shadowed
// light's share taken from its rays' answers as visible_share takes it.
void sum_kept(const rkit::Lights& lights, const rkit::Look& look, int32_t code, const double* n, const double* v,
              double ka, rkit::Occlusions& occ, double* out)
{
    for (const rkit::LightSource& s : lights.sources) {
        if (s.kind == rkit::LIGHT_AMBIENT) {
            for (int i = 0; i < 3; i++)
                out[i] += look.colour[i] * ka * s.radiance[i];
            continue;
        }
        const int16_t mark = occ.next_mark();
        if (mark == rkit::Occlusions::skipped)
            continue;
        const double* l = s.direction;
        double share = 1;
        if (s.kind != rkit::LIGHT_DISTANT) {
            l = occ.next_direction();
            // The fourth value is the light's share before shadows: the fall-off and beam of a
            // point or spot light, or 1 for an eye light.
            share = l[3];
        }
        // A mark from 0 up is a number of rays. It can be 0 when all samples of a soft light lay
        // below the surface; the share then becomes 0 and the light is left out.
        if (mark >= 0) {
            int seen = 0;
            for (int16_t k = 0; k < mark; k++)
                seen += occ.next() ? 0 : 1;
            share *= s.softness <= 0 || s.samples <= 1 ? (seen ? 1 : 0) : double(seen) / s.samples;
            if (share <= 0)
                continue;
        }
        const double c[3] = {s.radiance[0] * share, s.radiance[1] * share, s.radiance[2] * share};
        add_direct(look, code, n, v, l, c, out);
    }
}

} // namespace

namespace {

// Rays kept for inspection. The mutex guards rays; the flag is atomic so that casting threads can
// test it without taking the lock.
struct Recorder {
    std::atomic<bool> on{false};
    std::mutex m;
    std::vector<rkit::RayRecord> rays;
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

} // namespace

namespace rkit {

// Each thread counts in its own variable, so casting needs no lock; a caller sees only the rays of
// the thread it runs on.
int64_t& thread_rays()
{
    thread_local int64_t n = 0;
    return n;
}

// Relaxed is enough because the flag orders no other data: the rays themselves are reached under
// the mutex.
bool recording() { return recorder().on.load(std::memory_order_relaxed); }

void record_ray(const RayRecord& r)
{
    Recorder& k = recorder();
    std::lock_guard<std::mutex> l(k.m);
    k.rays.push_back(r);
}

// Appends the default arguments of a light and answers false, changing nothing, when the name is
// no light's. current_lights falls back to the same values when an argument is missing, so a
// default changed here has to be changed there too.
bool light_defaults(Shader& s)
{
    if (s.name != "ambient" && s.name != "eye" && s.name != "distant" && s.name != "point" && s.name != "spot")
        return false;
    auto add = [&s](const char* name, int32_t type, double a, double b = 0, double c = 0) {
        Argument g;
        g.name = name;
        g.value.data.type = type;
        if (type == LI_DATA_DOUBLE)
            g.value.data.value.d = a;
        else if (type == LI_DATA_BOOLEAN || type == LI_DATA_INT || type == LI_DATA_CONVERSION)
            g.value.data.value.i = int32_t(a);
        else
            g.value.data.value.v[0] = a, g.value.data.value.v[1] = b, g.value.data.value.v[2] = c;
        s.arguments.push_back(std::move(g));
    };
    add("intensity", LI_DATA_DOUBLE, 1);
    add("colour", LI_DATA_COLOUR, 1, 1, 1);
    if (s.name == "ambient" || s.name == "eye")
        return true;
    // Distant and spot lights start one unit up the z axis and look at the origin, since location
    // and to must differ for them to have a direction.
    add("location", LI_DATA_POINT, 0, 0, s.name == "point" ? 0 : 1);
    if (s.name != "point")
        add("to", LI_DATA_POINT, 0, 0, 0);
    if (s.name != "distant")
        add("fall off", LI_DATA_CONVERSION, 0);
    if (s.name == "spot") {
        add("cone angle", LI_DATA_DOUBLE, 30);
        add("cone delta angle", LI_DATA_DOUBLE, 5);
        add("beam distribution", LI_DATA_DOUBLE, 2);
    }
    add("shadows", LI_DATA_BOOLEAN, 0);
    add("shadow resolution", LI_DATA_INT, 0);
    add("shadow quality", LI_DATA_INT, 1);
    add("shadow softness", LI_DATA_DOUBLE, 0);
    return true;
}

// How far ray origins are moved off a surface, in scene units. It gives 0 when the scene has no
// box.
double shadow_offset()
{
    double lo[3], hi[3];
    if (!scene_box(lo, hi))
        return 0;
    const double d[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    const double far = std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(lo[2]), std::fabs(hi[0]),
                                 std::fabs(hi[1]), std::fabs(hi[2])});
    // Enough to leave the surface at single precision wherever the scene lies.
    return std::max(1e-5 * std::sqrt(dot(d, d)), 4e-7 * far);
}

// Resolves the light list once into plain values, so that light_hit needs no argument lookups for
// each hit. Handles that no longer name a light are passed over, as are distant and spot lights
// whose location equals to.
Lights current_lights(int32_t code)
{
    Lights out;
    const LightState& ls = lights_state();
    const ShaderList* list = state().shader_lists.find(ls.list);
    if (!list)
        return out;
    // Tells a list that is set but empty, which leaves a scene without light sources, from having
    // no list at all.
    out.set = true;
    const bool shadows = casts_shadows(code);
    for (LiShader h : list->shaders) {
        const Shader* s = light_shader(h);
        if (!s)
            continue;
        LightSource src;
        if (s->name == "ambient")
            src.kind = LIGHT_AMBIENT;
        else if (s->name == "eye")
            src.kind = LIGHT_EYE;
        else if (s->name == "distant")
            src.kind = LIGHT_DISTANT;
        else if (s->name == "point")
            src.kind = LIGHT_POINT;
        else if (s->name == "spot")
            src.kind = LIGHT_SPOT;
        else
            continue;
        const double intensity = real_arg(*s, "intensity", 1);
        double c[3] = {1, 1, 1};
        triple_arg(*s, "colour", c);
        for (int i = 0; i < 3; i++)
            src.radiance[i] = intensity * c[i];
        if (src.kind == LIGHT_DISTANT || src.kind == LIGHT_SPOT) {
            double from[3] = {0, 0, 1}, to[3] = {0, 0, 0};
            triple_arg(*s, "location", from);
            triple_arg(*s, "to", to);
            // A distant light shines from location towards to; a spot's beam goes the same way.
            const double sign = src.kind == LIGHT_DISTANT ? 1 : -1;
            // The sign gives direction two meanings: for a distant light it points from the hit
            // back to the light and serves directly as l; for a spot it points out along the beam,
            // as reach_of expects.
            double d[3] = {sign * (from[0] - to[0]), sign * (from[1] - to[1]), sign * (from[2] - to[2])};
            const double l = std::sqrt(dot(d, d));
            if (l <= 0)
                continue;
            for (int i = 0; i < 3; i++)
                src.direction[i] = d[i] / l;
        }
        if (src.kind == LIGHT_POINT || src.kind == LIGHT_SPOT) {
            triple_arg(*s, "location", src.position);
            src.fall_off = int_arg(*s, "fall off", 0);
        }
        if (src.kind == LIGHT_SPOT) {
            const double deg = std::acos(-1.0) / 180;
            src.cone = std::clamp(real_arg(*s, "cone angle", 30), 0.0, 180.0) * deg;
            src.delta = std::max(0.0, real_arg(*s, "cone delta angle", 5)) * deg;
            src.beam = std::max(0.0, real_arg(*s, "beam distribution", 2));
        }
        if (src.kind != LIGHT_AMBIENT && src.kind != LIGHT_EYE) {
            // Three things must agree: the execution code draws shadows, the shader asks for them,
            // and LiLightCreateShadow was called for the light.
            src.shadow = shadows && shadows_on(*s) && ls.shadows.count(h);
            src.softness = std::max(0.0, real_arg(*s, "shadow softness", 0));
            // The upper limit also keeps the number of rays for one light within the int16_t mark
            // that light_hit stores.
            src.samples = std::clamp(int_arg(*s, "shadow quality", 1), 1, 256);
        }
        out.soft = out.soft || (src.shadow && src.softness > 0 && src.samples > 1);
        out.sources.push_back(src);
    }
    void* scene = nullptr;
    // On failure scene stays null, and light_hit then lights the hits without shadows.
    if (ray_scene(&scene) == LI_STATUS_OK)
        out.scene = scene;
    out.offset = shadow_offset();
    return out;
}

// Starts a round: gather, then light_hit for each hit, then answer, then light_hit again for the
// same hits in the same order. All cursors are reset, so nothing of an earlier round is read
// again.
void Occlusions::gather(void* scene)
{
    scene_ = scene;
    gathering_ = true;
    count_ = 0;
    added_ = 0;
    answers_.clear();
    next_ = 0;
    marks_count_ = values_count_ = next_mark_ = next_value_ = 0;
}

void Occlusions::add(const float* org, const float* dir, float far)
{
    RTCRay& r = pending_[count_++];
    r = RTCRay{};
    r.org_x = org[0], r.org_y = org[1], r.org_z = org[2];
    r.dir_x = dir[0], r.dir_y = dir[1], r.dir_z = dir[2];
    r.tnear = 0;
    r.tfar = far;
    r.mask = 0xFFFFFFFF;
    // Counts over the whole round, unlike count_, which cast sets back to 0. light_hit takes the
    // difference of two readings as a light's number of rays, which stays right when a full stream
    // is cast in between.
    added_++;
    if (count_ == stream)
        cast();
}

// The last stream is seldom full, so the rest is cast here before the cursors go back to the start
// for reading.
void Occlusions::answer()
{
    cast();
    gathering_ = false;
    next_ = 0;
    next_mark_ = next_value_ = 0;
}

// Casts the pending rays in one call and appends their answers in the order in which they were
// added; sum_kept depends on that order.
void Occlusions::cast()
{
    const size_t m = size_t(count_);
    if (m == 0)
        return;
    // An occluded ray's far becomes minus infinity: the recording keeps the one it had.
    const bool keep = recording();
    float far[stream];
    for (size_t k = 0; k < m && keep; k++)
        far[k] = pending_[k].tfar;
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    rtcOccluded1M(static_cast<RTCScene>(scene_), &ctx, pending_, unsigned(m), sizeof(RTCRay));
    thread_rays() += int64_t(m);
    const size_t at = answers_.size();
    answers_.resize(at + m);
    uint8_t* answer = answers_.data() + at;
    for (size_t k = 0; k < m; k++) {
        const RTCRay& r = pending_[k];
        answer[k] = r.tfar < 0 ? 1 : 0;
        if (keep)
            record_ray({{r.org_x, r.org_y, r.org_z}, {r.dir_x, r.dir_y, r.dir_z}, 0, far[k], 1, answer[k]});
    }
    count_ = 0;
}

// Tells whether any light could need an occlusion ray. A true answer does not promise one: a given
// hit may still face away from every shadowed light.
bool casts_occlusions(const Lights& lights)
{
    if (!lights.set || !lights.scene)
        return false;
    for (const LightSource& s : lights.sources)
        if (s.shadow)
            return true;
    return false;
}

// Lights one hit in one of three ways. Without occ it casts its shadow rays at once and sums into
// out. With a gathering occ it leaves out alone and stores marks, directions and rays. With an
// answering occ it hands over to sum_kept. The look, code and geometry must be the same in both
// passes.
void light_hit(const Lights& lights, const Look& look, int32_t code, const Camera& camera, const double* n,
               const double* g, const double* v, const double* p, uint32_t seed, double* out, Occlusions* occ)
{
    const bool gathering = occ && occ->gathering();
    if (!gathering)
        out[0] = out[1] = out[2] = 0;
    // Leaves before any mark is stored, in both passes alike, so the sequences stay in step.
    if (look.reflect == REFLECT_CONSTANT || code == LI_EXECUTE_UNLIT) {
        if (!gathering)
            out[0] = look.colour[0], out[1] = look.colour[1], out[2] = look.colour[2];
        return;
    }
    // Without a reflectance shader a hit takes the whole of the ambient light.
    const double ka = look.reflect == REFLECT_NONE ? 1 : look.ambient;
    if (occ && !gathering) {
        sum_kept(lights, look, code, n, v, ka, *occ, out);
        return;
    }
    for (size_t index = 0; index < lights.sources.size(); index++) {
        const LightSource& s = lights.sources[index];
        if (s.kind == LIGHT_AMBIENT) {
            // Ambient light depends on no ray, so it stores no mark and sum_kept reads none for
            // it.
            if (gathering)
                continue;
            for (int i = 0; i < 3; i++)
                out[i] += look.colour[i] * ka * s.radiance[i];
            continue;
        }
        double l[3], distance = INFINITY, share = 1;
        bool reaches = true;
        if (s.kind == LIGHT_DISTANT)
            l[0] = s.direction[0], l[1] = s.direction[1], l[2] = s.direction[2];
        else if (s.kind == LIGHT_POINT || s.kind == LIGHT_SPOT) {
            for (int i = 0; i < 3; i++)
                l[i] = s.position[i] - p[i];
            distance = std::sqrt(dot(l, l));
            // A hit exactly at the light has no direction to it; it is treated as not reached,
            // which also avoids a division by 0.
            reaches = distance > 0;
            if (reaches) {
                for (double& x : l)
                    x /= distance;
                const double from_light[3] = {-l[0], -l[1], -l[2]};
                share = reach_of(s, from_light, distance);
                // A point outside a spot's cone is dropped here, which saves its shadow rays.
                reaches = share > 0;
            }
        } else if (camera.parallel)
            l[0] = v[0], l[1] = v[1], l[2] = v[2];
        else {
            for (int i = 0; i < 3; i++)
                l[i] = camera.eye[i] - p[i];
            const double q = std::sqrt(dot(l, l));
            // A hit at the eye itself gets a zero direction, which the facing test below then
            // rejects.
            for (double& x : l)
                x = q > 0 ? x / q : 0;
        }
        if (!reaches || dot(n, l) <= 0) {
            // A skipped light still needs its mark, or sum_kept would take the next light's mark
            // for this one.
            if (gathering)
                occ->add_mark(Occlusions::skipped);
            continue;
        }
        const double unshadowed_share = share;
        int16_t rays = Occlusions::unshadowed;
        // A facet turned from the light under a normal that still faces it would shadow itself:
        // it is lit as its normal says.
        if (s.shadow && lights.scene && dot(g, l) > 0) {
            const size_t before = gathering ? occ->added() : 0;
            // The samples' seed only for a soft shadow, the one light that reads it.
            const bool soft = s.softness > 0 && s.samples > 1;
            // The light's index is mixed in so that two soft lights at one hit draw different
            // sample patterns.
            const uint32_t light_seed = soft ? mix(seed ^ mix(uint32_t(index) + 0x51ed27U)) : 0;
            share *= visible_share(lights, s, p, g, l, distance, light_seed, occ);
            if (gathering)
                rays = int16_t(occ->added() - before);
            else if (share <= 0)
                continue;
        }
        if (gathering) {
            occ->add_mark(rays);
            // A distant light's direction is the same for every hit and is read from the source
            // again, so only the others store theirs.
            if (s.kind != LIGHT_DISTANT)
                occ->add_direction(l, unshadowed_share);
            continue;
        }
        const double c[3] = {s.radiance[0] * share, s.radiance[1] * share, s.radiance[2] * share};
        add_direct(look, code, n, v, l, c, out);
    }
}

} // namespace rkit

// A zero handle takes the list away. All shaders are checked before the list is stored, so a
// refused call leaves the former one in force.
LiStatus LiLightListSet(LiShaderList list)
{
    if (!rkit::ready("LiLightListSet"))
        return state().last;
    const rkit::ShaderList* l = state().shader_lists.find(list);
    if (list && !l)
        return status(LI_STATUS_BAD_HANDLE);
    if (l)
        for (LiShader s : l->shaders)
            if (!light_shader(s))
                return status(LI_STATUS_BAD_ARGUMENT);
    lights_state().list = list;
    return LI_STATUS_OK;
}

// Only enters the light in a set: nothing is rendered beforehand, as shadows are found by rays.
// Calling it twice has the same effect as once. Ambient and eye lights are refused because they
// never cast a shadow.
LiStatus LiLightCreateShadow(LiShader light)
{
    if (!rkit::ready("LiLightCreateShadow"))
        return state().last;
    const rkit::Shader* s = light_shader(light);
    if (!s)
        return status(LI_STATUS_BAD_HANDLE);
    if (s->name == "ambient" || s->name == "eye")
        return status(LI_STATUS_BAD_ARGUMENT);
    lights_state().shadows.insert(light);
    return LI_STATUS_OK;
}

LiStatus LiLightDestroyShadow(LiShader light)
{
    if (!rkit::ready("LiLightDestroyShadow"))
        return state().last;
    if (!light_shader(light))
        return status(LI_STATUS_BAD_HANDLE);
    // erase gives the number removed, so a light that had no shadow is reported as not found.
    return lights_state().shadows.erase(light) ? LI_STATUS_OK : status(LI_STATUS_NOT_FOUND);
}

LiShaderList rkit_light_list(void) { return lights_state().list; }

int32_t rkit_light_has_shadow(LiShader light) { return lights_state().shadows.count(light) ? 1 : 0; }

double rkit_shadow_offset(void)
{
    if (!rkit::ready("rkit_shadow_offset"))
        return 0;
    return rkit::shadow_offset();
}

// Casts one ray from each point along direction, which points towards the light, and writes 1 for
// blocked and 0 for free. The direction may have any length but 0. The normals are used as they
// come, so they should be unit vectors for the offset to have its intended size.
LiStatus rkit_shadow_rays(const double direction[3], int64_t count, const double* points, const double* normals,
                          uint8_t* shadowed)
{
    if (!rkit::ready("rkit_shadow_rays"))
        return state().last;
    if (count < 0 || (count > 0 && (!points || !normals || !shadowed)) || !direction)
        return status(LI_STATUS_BAD_ARGUMENT);
    void* scene = nullptr;
    if (const LiStatus s = rkit::ray_scene(&scene); s != LI_STATUS_OK)
        return status(s);
    const double offset = rkit::shadow_offset();
    const double q = std::sqrt(dot(direction, direction));
    if (q <= 0)
        return status(LI_STATUS_BAD_ARGUMENT);
    const double l[3] = {direction[0] / q, direction[1] / q, direction[2] / q};
    RTCScene sc = static_cast<RTCScene>(scene);
    // The rays of a run go to Embree in streams of parallel rays: one coherent call a stream.
    auto cast = [&](int64_t from, int64_t to) {
        constexpr int64_t stream = 256;
        RTCRay r[stream];
        const bool keep = rkit::recording();
        for (int64_t i0 = from; i0 < to; i0 += stream) {
            // Only the last stream of a run can be short, when the count is no multiple of 256.
            const int64_t m = std::min(stream, to - i0);
            for (int64_t k = 0; k < m; k++) {
                const double* p = &points[3 * (i0 + k)];
                const double* g = &normals[3 * (i0 + k)];
                r[k] = RTCRay{};
                r[k].org_x = float(p[0] + offset * g[0]);
                r[k].org_y = float(p[1] + offset * g[1]);
                r[k].org_z = float(p[2] + offset * g[2]);
                r[k].dir_x = float(l[0]), r[k].dir_y = float(l[1]), r[k].dir_z = float(l[2]);
                r[k].tfar = INFINITY;
                r[k].mask = 0xFFFFFFFF;
            }
            RTCIntersectContext ctx;
            rtcInitIntersectContext(&ctx);
            ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
            rtcOccluded1M(sc, &ctx, r, unsigned(m), sizeof(RTCRay));
            rkit::thread_rays() += m;
            for (int64_t k = 0; k < m; k++) {
                shadowed[i0 + k] = r[k].tfar < 0 ? 1 : 0;
                if (keep) {
                    const RTCRay& q = r[k];
                    const double* p = &points[3 * (i0 + k)];
                    const double* g = &normals[3 * (i0 + k)];
                    // The far end is written as infinity because Embree has replaced that of a
                    // blocked ray.
                    rkit::record_ray({{float(p[0] + offset * g[0]), float(p[1] + offset * g[1]),
                                       float(p[2] + offset * g[2])},
                                      {q.dir_x, q.dir_y, q.dir_z}, 0, INFINITY, 1, shadowed[i0 + k]});
                }
            }
        }
    };
    // Shared out to the kit's threads in runs of rays, as an image's rows are.
    constexpr int64_t run = 4096;
    // Rounded up: 10000 rays make 3 runs, the last from 8192 to 10000. A count of 0 gives no runs
    // and takes the direct path below, where the loop does nothing.
    const int64_t runs = (count + run - 1) / run;
    const int64_t threads = std::min<int64_t>(rkit::threads(), runs);
    if (threads <= 1) {
        cast(0, count);
        return LI_STATUS_OK;
    }
    std::atomic<int64_t> next{0};
    auto work = [&] {
        // The atomic counter hands each run to exactly one thread, so the threads write separate
        // parts of shadowed and need no lock. A thread that finishes early simply takes the next
        // run.
        for (int64_t k = next++; k < runs; k = next++)
            cast(k * run, std::min(count, (k + 1) * run));
    };
    std::vector<std::thread> pool;
    for (int64_t t = 0; t < threads; t++)
        pool.emplace_back(work);
    // The threads work through references to locals of this function, so all must have ended
    // before it returns.
    for (std::thread& t : pool)
        t.join();
    return LI_STATUS_OK;
}

// Starting and stopping both discard what was recorded, so the rays have to be fetched before
// recording is switched off.
void rkit_record_rays(int32_t on)
{
    Recorder& k = recorder();
    std::lock_guard<std::mutex> l(k.m);
    k.rays.clear();
    k.rays.shrink_to_fit();
    k.on = on != 0;
}

// Returns the number recorded even when room is smaller, so a first call with room 0 tells how
// much to allocate. Any of the three arrays may be null.
int64_t rkit_recorded_rays(float* rays, uint8_t* kinds, uint8_t* hits, int64_t room)
{
    Recorder& k = recorder();
    std::lock_guard<std::mutex> l(k.m);
    const int64_t n = int64_t(k.rays.size());
    for (int64_t i = 0; i < std::min(n, room); i++) {
        const rkit::RayRecord& r = k.rays[size_t(i)];
        if (rays) {
            // Eight floats a ray: origin, direction, near and far. Ray 2 therefore starts at float
            // 16.
            float* o = rays + 8 * i;
            std::memcpy(o, r.org, 3 * sizeof(float));
            std::memcpy(o + 3, r.dir, 3 * sizeof(float));
            o[6] = r.tnear, o[7] = r.tfar;
        }
        if (kinds)
            kinds[i] = r.occlusion;
        if (hits)
            hits[i] = r.hit;
    }
    return n;
}
