// The rendering interface's view: eye, target, up, projection and view size, the image
// resolution and the clipping depths, kept for the renderer and read back as they were set.
//
// Decisions kept here:
// - The settings are one global record of the kit; a refused call leaves it whole as it was.
// - Projection 0 is parallel and 1 perspective; the view size is passed as it is, above 0.
// - Clipping depths are at least 0; a far depth of 0 leaves the far side open, any other far
//   depth lies beyond the near one.
#pragma once

#include "kit_frame.h"
#include "kit_values.h"

struct kit_rh_settings {
    position eye{0, 0, 1}, target{0, 0, 0};
    vector up{0, 1, 0};
    int projection = 0;
    double view_size = 2;
    int width = 640, height = 480;
    double aspect = 1, scale = 1;
    double near_depth = 0, far_depth = 0;
};

// Eye and target apart, up neither zero nor along their line, projection 0 or 1.
outcome api_rh_set_view(const position& eye, const position& target, const vector& up, int projection,
                        double view_size);
// Width and height at least 1 pixel, aspect and scale above 0.
outcome api_rh_set_resolution(int width, int height, double aspect, double scale);
outcome api_rh_set_clipping(double near_depth, double far_depth);
// The settings as they stand.
kit_rh_settings kit_rh_get();
