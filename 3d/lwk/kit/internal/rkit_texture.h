// Textures, texture spaces, bump and grounds as the raster loop uses them: each taken once per
// image from its shaders, then applied per hit and per pixel.
#pragma once

#include "internal/rkit_state.h"

#include <memory>
#include <vector>

namespace rkit __attribute__((visibility("hidden"))) {

enum Pattern { PATTERN_NONE, PATTERN_IMAGE, PATTERN_CHECKER, PATTERN_GRID, PATTERN_WOOD, PATTERN_MARBLE };
enum Space { SPACE_AUTO, SPACE_AUTO_XY, SPACE_SPHERICAL, SPACE_CYLINDRICAL };

// The texture of one primitive, its shaders' arguments read once.
struct Texture {
    Pattern pattern = PATTERN_NONE;
    double size = 1, width = 0.1, turbulence = 1;
    double colour[3] = {1, 1, 1}, other[3] = {0, 0, 0};
    std::shared_ptr<const Image> image;
    Space space = SPACE_AUTO;
    double scale_s = 1, scale_t = 1, angle = 0;
    // Spherical and cylindrical: centre (or a point of the axis), pole axis k, e1 the direction of
    // phi 0 and e2 = k x e1, all unit.
    double centre[3] = {0, 0, 0}, k[3] = {0, 0, 1}, e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
    bool bump = false;
    double amplitude = 0.3, bump_scale = 1;
    // The transpose of the primitive's upper 3 x 3, bringing a world normal into its frame.
    bool transformed = false;
    double to_object[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool active() const { return pattern != PATTERN_NONE || bump; }
};

// Whether the images of an execute code show textures.
bool textures_act(int32_t code);

// The textures that act on some primitive, and each primitive's among them: a scene of
// untextured primitives keeps nothing for them.
struct Textures {
    std::vector<Texture> active;
    std::vector<uint32_t> of; // a primitive's place in active plus one, 0 for none; empty with active
    bool empty() const { return active.empty(); }
    // Primitive i's texture, null for none.
    const Texture* find(size_t i) const { return of.empty() || of[i] == 0 ? nullptr : &active[of[i] - 1]; }
};

// The textures of the primitives, in their order; none below LI_EXECUTE_TEXTURES.
Textures textures_of(const std::vector<LiPrimitive>& primitives, int32_t code);

// At a hit: the point in the primitive's frame, the face's world normal facing the viewer and
// the shading normal n (world, unit), which the bump bends; colour is replaced by the pattern's.
void texture_hit(const Texture& t, const float* object_point, const double* face_normal, double* colour, double* n);

// Texture coordinates of a point of a face of that normal (its own frame), by the space.
void texture_coordinates(const Texture& t, const double* p, const double* normal, double* s, double* tc);

// The grounds of one image.
struct Grounds {
    int fore = 0; // 0 none, 1 fog, 2 depth cue, 3 snow
    double distance = 1, near_depth = 0, far_depth = 1, density = 0.02;
    double colour[3] = {1, 1, 1};
};
Grounds grounds_of();
// The background of one image of width x height pixels: its shader read once, on the command
// thread (an image shader's picture with it); its rows then made by the thread that draws them.
class Background {
public:
    Background(int32_t width, int32_t height);
    // Rows y0 .. y0 + rows - 1 into out, 3 bytes a pixel, the rows one after the other.
    void rows(int32_t y0, int32_t rows, uint8_t* out) const;

private:
    enum Kind { NONE, RAMP, CLOUDS, PICTURE };
    Kind kind_ = NONE;
    int32_t width_, height_;
    double top_[3] = {0, 0, 0}, bottom_[3] = {0, 0, 0}; // a ramp's ends; the sky and the clouds
    int octaves_ = 4;
    double scale_ = 1;
    std::shared_ptr<const Image> image_;
};
// The foreground on what pixel (x, y) shows: depth < 0 for the background.
void foreground(const Grounds& g, int32_t x, int32_t y, double depth, double* rgb);

// Forgets the images read, at the kit's end.
void forget_images();

} // namespace rkit
