// The lights of the current light list as the renderer uses them: read once per image, then
// applied to each hit, with one occlusion ray per shadowed light.
#pragma once

#include "internal/rkit_look.h"

#include <vector>

namespace rkit __attribute__((visibility("hidden"))) {

enum LightKind { LIGHT_AMBIENT, LIGHT_EYE, LIGHT_DISTANT };

struct LightSource {
    LightKind kind = LIGHT_AMBIENT;
    double radiance[3] = {1, 1, 1}; // intensity times colour
    double direction[3] = {0, 0, 1}; // unit, towards the light (distant)
    bool shadow = false;
};

struct Lights {
    bool set = false; // false: the kit's one eye light
    std::vector<LightSource> sources;
    void* scene = nullptr; // the ray scene, for shadow rays
    double offset = 0;     // how far a shadow ray starts off the surface
};

// The lights for an image rendered with code; shadows only in the shadow and traced codes.
// The ray scene must be built.
Lights current_lights(int32_t code);

// The light a hit sends back: n the shading normal facing the viewer, g the geometric normal on
// the same side, v towards the viewer, p the point.
void light_hit(const Lights& lights, const Look& look, int32_t code, const Camera& camera, const double* n,
               const double* g, const double* v, const double* p, double* out);

// Gives a new light shader of that name its arguments at their defaults; false for a name that
// is not a light.
bool light_defaults(Shader& s);

// The shadow ray's offset for the current scene: a small fraction of its box's diagonal.
double shadow_offset();

} // namespace rkit
