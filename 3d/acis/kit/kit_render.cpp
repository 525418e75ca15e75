// The rendering interface's view settings.
#include "kit_render.h"

#include "internal/kit_occt.h"

#include <cmath>

namespace {

// The record is built on the first call with the defaults of kit_rh_settings. The three setters
// and kit_rh_get share it, so a later view call leaves resolution and clipping untouched.
kit_rh_settings& settings() {
    static kit_rh_settings s;
    return s;
}

bool finite(const vector& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

outcome api_rh_set_view(const position& eye, const position& target, const vector& up, int projection,
                        double view_size) {
    return kit::guarded("api_rh_set_view", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_rh_set_view");
        // Only eye and sight are tested for finiteness below: when both are finite, target is
        // finite too.
        const vector sight = target - eye;
        const vector e(eye.x(), eye.y(), eye.z());
        // Dividing by both lengths makes the result the cosine of the angle between up and the
        // sight line. With eye (0,0,1), target at the origin and up (0,0,5) it is 5/(1*5) = 1 and
        // is refused; up (0,1,0) gives 0 and passes. A zero length takes the value 1 instead of
        // dividing by zero.
        const double s = sight.len(), u = up.len();
        // The up vector's part square to the line of sight.
        const double along = s > 0 && u > 0 ? std::fabs(sight.x() * up.x() + sight.y() * up.y() + sight.z() * up.z()) / (s * u) : 1;
        // The comparisons are negated so that a NaN, which compares false with everything, is
        // refused too.
        if (!finite(e) || !finite(sight) || !finite(up) || !(s > 0) || !(u > 0) || !(along < 1 - 1e-12) ||
            (projection != 0 && projection != 1) || !std::isfinite(view_size) || !(view_size > 0))
            return kit::fail(KIT_BAD_ARGUMENT, "api_rh_set_view");
        kit_rh_settings& k = settings();
        k.eye = eye, k.target = target, k.up = up, k.projection = projection, k.view_size = view_size;
        return outcome(0);
    });
}

outcome api_rh_set_resolution(int width, int height, double aspect, double scale) {
    return kit::guarded("api_rh_set_resolution", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_rh_set_resolution");
        if (width < 1 || height < 1 || !std::isfinite(aspect) || !(aspect > 0) || !std::isfinite(scale) || !(scale > 0))
            return kit::fail(KIT_BAD_ARGUMENT, "api_rh_set_resolution");
        kit_rh_settings& k = settings();
        k.width = width, k.height = height, k.aspect = aspect, k.scale = scale;
        return outcome(0);
    });
}

outcome api_rh_set_clipping(double near_depth, double far_depth) {
    return kit::guarded("api_rh_set_clipping", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_rh_set_clipping");
        // Near 5 with far 0 passes as open-ended, while near 5 with far 5 is refused.
        if (!std::isfinite(near_depth) || !std::isfinite(far_depth) || near_depth < 0 || far_depth < 0 ||
            (far_depth != 0 && !(far_depth > near_depth)))
            return kit::fail(KIT_BAD_ARGUMENT, "api_rh_set_clipping");
        settings().near_depth = near_depth, settings().far_depth = far_depth;
        return outcome(0);
    });
}

kit_rh_settings kit_rh_get() { return settings(); }
