// How a material looks: its colour, reflectance and transparency shaders with their arguments
// taken once, and the reflectance of one hit under one white light of intensity 1.
#pragma once

#include "internal/rkit_state.h"

#include <algorithm>
#include <cmath>

namespace rkit __attribute__((visibility("hidden"))) {

// Reflectance models: none is the eye light's own (diffuse, with a highlight in the
// highlighting codes).
enum Reflect { REFLECT_NONE, REFLECT_CONSTANT, REFLECT_MATTE, REFLECT_PLASTIC, REFLECT_METAL, REFLECT_MIRROR };

struct Look {
    double colour[3] = {1, 1, 1};
    Reflect reflect = REFLECT_NONE;
    double ambient = 0, diffuse = 1, specular = 0, exponent = 1, reflection = 0;
    double specular_colour[3] = {1, 1, 1};
    // Share of what lies behind that passes through, 0 for an opaque material.
    double transmission = 0;
    // Index of refraction of what lies behind a transparent surface (traced codes).
    double index = 1;
};

// The look of a material (white and opaque for none), its shaders' arguments read once.
Look look_of(LiMaterial material);

// The light that a hit sends back to the eye: unit normal n facing the viewer, unit direction
// v to the viewer, unit direction l to the light. A mirror's reflected light is added by the
// caller (reflection times what the reflected ray sees).
inline void reflectance(const Look& k, int32_t code, const double* n, const double* v, const double* l, double* out)
{
    if (k.reflect == REFLECT_CONSTANT || code == LI_EXECUTE_UNLIT) {
        out[0] = k.colour[0], out[1] = k.colour[1], out[2] = k.colour[2];
        return;
    }
    const double nl = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
    double h[3] = {l[0] + v[0], l[1] + v[1], l[2] + v[2]};
    const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double nh = hl > 0 ? std::max(0.0, (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / hl) : 0;
    if (k.reflect == REFLECT_NONE) {
        const bool highlight = code != LI_EXECUTE_FLAT && code != LI_EXECUTE_SMOOTH;
        const double s = highlight ? 0.3 * std::pow(nh, 40) : 0;
        for (int i = 0; i < 3; i++)
            out[i] = k.colour[i] * nl + s;
        return;
    }
    const double d = k.ambient + k.diffuse * nl;
    const double s = nl > 0 && k.specular > 0 ? k.specular * std::pow(nh, k.exponent) : 0;
    for (int i = 0; i < 3; i++) {
        const double tint = k.reflect == REFLECT_METAL ? k.colour[i] : k.specular_colour[i];
        out[i] = k.colour[i] * d + (k.reflect == REFLECT_PLASTIC || k.reflect == REFLECT_METAL ? s * tint : 0);
    }
}

} // namespace rkit
