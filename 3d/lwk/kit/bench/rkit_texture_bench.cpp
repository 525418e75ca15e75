// A 1000 x 1000 image of 200 textured meshes (checkers, an image written with libpng, wood) at
// the textures' code, against the same scene with plain colours at the smooth code. The
// textured image is checked on a fixed set of pixels against the checker's formula and the
// image's blocks of texels.
#include <benchmark/benchmark.h>

#include "rkit.h"

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The view relies on these: 20 x 10 tiles at a pitch of 1.1 cover 22 x 11 units, so changing COLS,
// ROWS or STEP also means changing the 22 and the centre (11, 5.5) in Scene and point().
constexpr int W = 1000, H = 1000, COLS = 20, ROWS = 10, GRID = 8;
constexpr double STEP = 1.1, CHECK = 0.125;

// The scan callback receives only a row number and bytes, so the target image is reached through
// this pointer. It has to be set before a render.
std::vector<uint8_t>* frame = nullptr;

LiStatus ok_driver(LiDriver) { return LI_STATUS_OK; }
LiStatus ok_type(int32_t) { return LI_STATUS_OK; }
LiStatus ok_end(void) { return LI_STATUS_OK; }
LiStatus ok_begin(int32_t, int32_t, int32_t, int32_t) { return LI_STATUS_OK; }
LiStatus on_scan(int32_t y, const uint8_t* p)
{
    // Rows land at their own index whatever order they arrive in. The copy takes exactly W RGB
    // pixels, which matches the resolution set in Scene.
    std::memcpy(&(*frame)[3 * size_t(y) * W], p, 3 * size_t(W));
    return LI_STATUS_OK;
}
LiStatus parts(int32_t, int32_t n, LiFunction* out)
{
    // The casts erase the signatures, so each callback must really have the parameters its number
    // calls for. Numbers not listed get a null pointer.
    switch (n) {
    case LI_CALLBACK_DISPLAY_BEGIN:
    case LI_CALLBACK_DISPLAY_END: *out = reinterpret_cast<LiFunction>(ok_driver); break;
    case LI_CALLBACK_IMAGE_TYPE: *out = reinterpret_cast<LiFunction>(ok_type); break;
    case LI_CALLBACK_IMAGE_BEGIN: *out = reinterpret_cast<LiFunction>(ok_begin); break;
    case LI_CALLBACK_IMAGE_END: *out = reinterpret_cast<LiFunction>(ok_end); break;
    case LI_CALLBACK_SCAN_RGB: *out = reinterpret_cast<LiFunction>(on_scan); break;
    default: *out = nullptr;
    }
    return LI_STATUS_OK;
}
int entry(int32_t function, _data* d)
{
    *d = _data{};
    // Every other function number is answered with a zeroed _data and the same return value of 0.
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "bench";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

// The image: 64 x 64 texels in 4 x 4 blocks of one colour each.
uint8_t texel(int x, int y, int c) { return uint8_t(((x / 4) * 37 + (y / 4) * 91 + c * 53) & 0xFF); }

std::string write_image()
{
    // The process id keeps runs at the same time from overwriting each other's image.
    const std::string f = "/tmp/rkit-texture-bench-" + std::to_string(getpid()) + ".png";
    FILE* out = std::fopen(f.c_str(), "wb");
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_init_io(p, out);
    png_set_IHDR(p, info, 64, 64, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    std::vector<uint8_t> row(3 * 64);
    for (int y = 0; y < 64; y++) {
        // The channel sum wraps at 256: texel (5, 9), channel 1, is in block (1, 2) and gives 37 +
        // 182 + 53 = 272, stored as 16.
        for (int x = 0; x < 64; x++)
            for (int c = 0; c < 3; c++)
                row[size_t(3 * x + c)] = texel(x, y, c);
        png_write_row(p, row.data());
    }
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    std::fclose(out);
    return f;
}

// Tile (i, j): the unit square at (i STEP, j STEP), as a mesh of GRID x GRID quads.
LiPrimitive tile(int i, int j)
{
    // Vertices go row by row, a fastest, 9 to a row and 81 in all; the quad indices below count on
    // this order.
    std::vector<double> pos;
    for (int b = 0; b <= GRID; b++)
        for (int a = 0; a <= GRID; a++)
            pos.insert(pos.end(), {i * STEP + double(a) / GRID, j * STEP + double(b) / GRID, 0});
    std::vector<uint32_t> counts(GRID * GRID, 4), idx;
    for (int b = 0; b < GRID; b++)
        for (int a = 0; a < GRID; a++) {
            // The quad's lower left vertex. For a = 2, b = 1 it is 11, and the quad is 11, 12, 21,
            // 20, counter-clockwise seen from +z, where the eye is.
            const uint32_t v = uint32_t(b * (GRID + 1) + a);
            idx.insert(idx.end(), {v, v + 1, v + GRID + 2, v + GRID + 1});
        }
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = pos.data();
    return LiPrimitiveCreateMesh(GRID * GRID, nullptr, counts.data(), idx.data(), 1, &token, &r);
}

// Owns the kit's session from start to termination, the image file and the pixels that the driver
// fills.
struct Scene {
    std::string image;
    std::vector<LiPrimitive> tiles;
    LiMaterial textured[3] = {}, plain = 0;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(3 * size_t(W) * H);
    Scene()
    {
        LiInitialise();
        LiSystemStart();
        frame = &pixels;
        LiDriverSet(LiDriverCreate(entry));
        LiViewSet(LiViewCreate());
        const double eye[3] = {11, 5.5, 10}, target[3] = {11, 5.5, 0}, up[3] = {0, 1, 0};
        // The parallel view spans 22 units over 1000 pixels, 0.022 each, so a tile pitch is 50
        // pixels and the tiles fill the middle 500 rows.
        LiViewSetPinhole(0, eye, target, up, LI_VIEW_PARALLEL, 22);
        LiViewSetResolution(0, W, H, 1);
        // Written before the shaders are made, since the second one is given this path.
        image = write_image();
        const char* names[3] = {"wrapped checker", "wrapped image", "simple wood"};
        for (int k = 0; k < 3; k++) {
            const LiShader c = LiShaderCreate(LI_SHADER_COLOUR, names[k]);
            _data d{};
            if (k == 0)
                d.type = LI_DATA_DOUBLE, d.value.d = CHECK, LiShaderSetArg(c, "size", &d);
            else if (k == 1)
                d.type = LI_DATA_STRING, d.value.s = image.c_str(), LiShaderSetArg(c, "file name", &d);
            else
                d.type = LI_DATA_DOUBLE, d.value.d = 0.3, LiShaderSetArg(c, "scale", &d);
            textured[k] = LiMaterialCreate();
            LiMaterialSetShader(textured[k], c);
            LiMaterialSetShader(textured[k], LiShaderCreate(LI_SHADER_REFLECTANCE, "constant"));
        }
        plain = LiMaterialCreate();
        LiMaterialSetShader(plain, LiShaderCreate(LI_SHADER_COLOUR, "plain"));
        // Row by row, i fastest: tile (i, j) has index j * COLS + i, from which check() works out
        // its material.
        for (int j = 0; j < ROWS; j++)
            for (int i = 0; i < COLS; i++)
                tiles.push_back(tile(i, j));
        LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(tiles.size()), tiles.data()));
    }
    ~Scene()
    {
        // The kit is shut down before the image its shader names is deleted.
        LiTerminate();
        std::remove(image.c_str());
    }
    void dress(bool with_textures)
    {
        // Materials stay on the tiles between benchmarks, so each benchmark dresses them before
        // rendering.
        for (size_t k = 0; k < tiles.size(); k++)
            LiPrimitiveSetMaterial(tiles[k], with_textures ? textured[k % 3] : plain);
    }
    const uint8_t* at(int x, int y) const { return &pixels[3 * (size_t(y) * W + size_t(x))]; }
    // The scene point at a pixel's centre.
    static void point(int x, int y, double* px, double* py)
    {
        // Rows count downwards while y grows upwards, hence the minus: pixel (500, 500) is at
        // (11.011, 5.489).
        const double scale = 22.0 / H;
        *px = 11 + (x + 0.5 - W / 2.0) * scale;
        *py = 5.5 - (y + 0.5 - H / 2.0) * scale;
    }
    // Checks a fixed lattice of pixels on the checker and image tiles, away from the edges of
    // their cells and blocks; false at the first wrong one.
    bool check() const
    {
        // 13 and 17 share no factor with the 50 pixels of a tile pitch, so the samples fall at
        // varying places within the tiles.
        for (int y = 3; y < H; y += 17)
            for (int x = 3; x < W; x += 13) {
                double sx, sy;
                point(x, y, &sx, &sy);
                // Below the tiles sy is negative; floor gives j = -1 there, where a plain cast
                // would give row 0.
                const int i = int(std::floor(sx / STEP)), j = int(std::floor(sy / STEP));
                const double u = sx - i * STEP, v = sy - j * STEP;
                // u or v from 1 to 1.1 is the gap between tiles, dropped here together with a
                // border of about one pixel.
                if (i < 0 || j < 0 || i >= COLS || j >= ROWS || u < 0.02 || v < 0.02 || u > 0.98 || v > 0.98)
                    continue;
                // Kind 2, the wood, passes through without a test.
                const int kind = (j * COLS + i) % 3;
                const uint8_t* p = at(x, y);
                if (kind == 0) {
                    // The margin of a tenth of a cell is 0.0125 units, just over half a pixel, so
                    // a sampled pixel does not straddle two cells.
                    const double fu = sx / CHECK - std::floor(sx / CHECK), fv = sy / CHECK - std::floor(sy / CHECK);
                    if (fu < 0.1 || fu > 0.9 || fv < 0.1 || fv > 0.9)
                        continue;
                    // Cells are counted in scene coordinates, not from the tile's corner: (0.3,
                    // 0.2) is in cell (2, 1), an odd sum, so 0 is expected.
                    const bool even = (int64_t(std::floor(sx / CHECK)) + int64_t(std::floor(sy / CHECK))) % 2 == 0;
                    if (p[0] != (even ? 255 : 0))
                        return false;
                } else if (kind == 1) {
                    // Texel column and row of the point: s = x, t = y, each tile's own period 1.
                    const double s = sx - std::floor(sx), t = sy - std::floor(sy);
                    // PNG row 0 is at the top, t = 1, hence 1 - t. With s = 0.29 and t = 0.21 the
                    // point is in texel column 18, row 50. As s is the fraction of scene x, the
                    // tile starting at 1.1 begins at s = 0.1.
                    const double tx = s * 64 - 0.5, ty = (1 - t) * 64 - 0.5;
                    const double bx = std::fmod(tx + 0.5, 4.0), by = std::fmod(ty + 0.5, 4.0);
                    // Between 1 and 3 the two nearest texels on each axis belong to the same
                    // block, so blending them leaves the colour unchanged.
                    if (bx < 1 || bx > 3 || by < 1 || by > 3)
                        continue;
                    // A difference of 1 is allowed for rounding.
                    for (int c = 0; c < 3; c++)
                        if (std::abs(int(p[c]) - int(texel(int(tx + 0.5), int(ty + 0.5), c))) > 1)
                            return false;
                }
            }
        return true;
    }
};

Scene& scene()
{
    // Built on the first call, outside the timed loops, then shared by both benchmarks until the
    // program exits.
    static Scene s;
    return s;
}

void Textured(benchmark::State& st)
{
    Scene& s = scene();
    s.dress(true);
    for (auto _ : st)
        if (LiExecute(LI_EXECUTE_TEXTURES) != LI_STATUS_OK)
            st.SkipWithError("render failed");
    // Each render overwrites the same pixels, so this looks at the last one.
    if (!s.check())
        st.SkipWithError("a texel sample is wrong");
}

// The anchor: the same scene untextured, lit smooth.
void Untextured(benchmark::State& st)
{
    Scene& s = scene();
    s.dress(false);
    for (auto _ : st)
        if (LiExecute(LI_EXECUTE_SMOOTH) != LI_STATUS_OK)
            st.SkipWithError("render failed");
    // The middle of the first tile, at (0.5, 0.5), faces the eye light: white.
    const int x = int(W / 2.0 + (0.5 - 11) * H / 22.0), y = int(H / 2.0 - (0.5 - 5.5) * H / 22.0);
    // The inverse of point() gives pixel (22, 727), whose centre is at (0.495, 0.495).
    if (s.at(x, y)[0] != 255)
        st.SkipWithError("the scene is not seen");
}

// Timed by the wall clock, because the default CPU time would leave out work done on other
// threads.
BENCHMARK(Untextured)->Name("kit/textures-1000/untextured")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Textured)->Name("kit/textures-1000/textured")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
