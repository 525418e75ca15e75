// The lights of the current light list as the renderer uses them: read once per image, then
// applied to each hit, with occlusion rays for the shadowed lights (one for a hard shadow, the
// light's quality of them over its softness disc for a soft one).
#pragma once

#include "internal/rkit_look.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rkit __attribute__((visibility("hidden"))) {

enum LightKind { LIGHT_AMBIENT, LIGHT_EYE, LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT };

struct LightSource {
    LightKind kind = LIGHT_AMBIENT;
    double radiance[3] = {1, 1, 1}; // intensity times colour
    double direction[3] = {0, 0, 1}; // unit: towards the light (distant), along the beam (spot)
    double position[3] = {0, 0, 0};  // point and spot
    int32_t fall_off = 0;            // 0 none, 1 linear, 2 inverse square
    double cos_cone = 1, cone = 0, delta = 0, beam = 0; // spot: radians, exponent
    bool shadow = false;
    double softness = 0; // radius of the disc the shadow rays aim at
    int32_t samples = 1; // rays a soft shadow casts
};

struct Lights {
    bool set = false; // false: the kit's one eye light
    std::vector<LightSource> sources;
    void* scene = nullptr; // the ray scene, for shadow rays
    double offset = 0;     // how far a shadow ray starts off the surface
    bool soft = false;     // some light casts a soft shadow: only then are the hits' seeds read
};

// The lights for an image rendered with code; shadows only in the shadow and traced codes.
// The ray scene must be built.
Lights current_lights(int32_t code);

// The occlusion rays of a run of hits, taken before the hits are lit and cast in coherent
// streams on the calling thread, with what the lighting of each hit needs once they are
// answered: the lighting of the same hits in the same order then only sums each light's share.
class Occlusions {
public:
    static constexpr int stream = 256; // rays a coherent call
    // What a hit keeps of each light but the ambient ones, in the lights' order: a mark (the
    // occlusion rays cast for it, or one of these), and for a light neither distant nor
    // skipped, its direction and share before any shadow.
    static constexpr int16_t skipped = -2;    // the light does not reach the hit
    static constexpr int16_t unshadowed = -1; // it does, and casts no occlusion ray for it
    // Gathering again for the ray scene, no answer, mark or direction kept.
    void gather(void* scene);
    bool gathering() const { return gathering_; }
    // A ray from org along dir up to far; cast once a stream is full.
    void add(const float* org, const float* dir, float far);
    // Rays added since gathering began.
    size_t added() const { return added_; }
    void add_mark(int16_t m)
    {
        if (marks_count_ == marks_.size())
            marks_.resize(std::max<size_t>(1024, 2 * marks_.size()));
        marks_[marks_count_++] = m;
    }
    void add_direction(const double* l, double share)
    {
        if (values_count_ == values_.size())
            values_.resize(std::max<size_t>(4096, 2 * values_.size()));
        double* q = &values_[values_count_];
        q[0] = l[0], q[1] = l[1], q[2] = l[2], q[3] = share;
        values_count_ += 4;
    }
    // Gathering over: the rest cast, the answers, marks and directions read from the first.
    void answer();
    bool next() { return answers_[next_++] != 0; }
    int16_t next_mark() { return marks_[next_mark_++]; }
    const double* next_direction()
    {
        const double* q = &values_[next_value_];
        next_value_ += 4;
        return q;
    }

private:
    void cast();
    void* scene_ = nullptr;
    bool gathering_ = false;
    RTCRay pending_[stream];
    int count_ = 0;
    size_t added_ = 0;
    std::vector<uint8_t> answers_;
    size_t next_ = 0;
    // Kept between runs, the first marks_count_ and values_count_ in use.
    std::vector<int16_t> marks_;
    std::vector<double> values_;
    size_t marks_count_ = 0, values_count_ = 0, next_mark_ = 0, next_value_ = 0;
};

// The light a hit sends back: n the shading normal facing the viewer, g the geometric normal on
// the same side, v towards the viewer, p the point; seed picks the soft shadows' samples (the
// same seed, the same samples). With occlusions gathering, the hit's occlusion rays and what
// its lighting needs of each light are only added to them and out is left unset; answering,
// the lights are summed from what was kept and the rays' answers in turn.
void light_hit(const Lights& lights, const Look& look, int32_t code, const Camera& camera, const double* n,
               const double* g, const double* v, const double* p, uint32_t seed, double* out,
               Occlusions* occlusions = nullptr);

// True when the lights cast an occlusion ray for some hit.
bool casts_occlusions(const Lights& lights);

// Gives a new light shader of that name its arguments at their defaults; false for a name that
// is not a light.
bool light_defaults(Shader& s);

// The shadow ray's offset for the current scene: a small fraction of its box's diagonal.
double shadow_offset();

// A well-mixed 32-bit hash, and a number in [0, 1) from it.
inline uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline double unit_of(uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

// Rays cast on the calling thread since its count was last taken (primary, reflected,
// refracted and shadow rays alike), and the recording of every ray for the tests and the
// benchmark.
int64_t& thread_rays();
struct RayRecord {
    float org[3], dir[3], tnear, tfar;
    uint8_t occlusion; // 1 an occlusion ray, 0 an intersection
    uint8_t hit;       // occluded, or a hit found
};
bool recording();
void record_ray(const RayRecord& r);

} // namespace rkit
