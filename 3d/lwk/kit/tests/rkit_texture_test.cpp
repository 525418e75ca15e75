// The kit's textures: checkers, grids and images through the texture spaces against the
// spaces' closed forms, images written with libpng read back through the renderer, the bump
// against the outline, fog and depth cue against their laws on planes at known depths, the
// grounds, and the contents of primitives.
#include <gtest/gtest.h>

#include "rkit.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);
using V3 = std::array<double, 3>;

std::vector<uint8_t>* frame = nullptr;
int32_t frame_width = 0;

LiStatus ok_driver(LiDriver) { return LI_STATUS_OK; }
LiStatus ok_type(int32_t) { return LI_STATUS_OK; }
LiStatus ok_end(void) { return LI_STATUS_OK; }
LiStatus on_begin(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    frame_width = x1 - x0 + 1;
    frame->assign(3 * size_t(frame_width) * size_t(y1 - y0 + 1), 0);
    return LI_STATUS_OK;
}
LiStatus on_scan(int32_t y, const uint8_t* p)
{
    std::memcpy(&(*frame)[3 * size_t(y) * size_t(frame_width)], p, 3 * size_t(frame_width));
    return LI_STATUS_OK;
}
LiStatus parts(int32_t, int32_t n, LiFunction* out)
{
    switch (n) {
    case LI_CALLBACK_DISPLAY_BEGIN:
    case LI_CALLBACK_DISPLAY_END: *out = reinterpret_cast<LiFunction>(ok_driver); break;
    case LI_CALLBACK_IMAGE_TYPE: *out = reinterpret_cast<LiFunction>(ok_type); break;
    case LI_CALLBACK_IMAGE_BEGIN: *out = reinterpret_cast<LiFunction>(on_begin); break;
    case LI_CALLBACK_IMAGE_END: *out = reinterpret_cast<LiFunction>(ok_end); break;
    case LI_CALLBACK_SCAN_RGB: *out = reinterpret_cast<LiFunction>(on_scan); break;
    default: *out = nullptr;
    }
    return LI_STATUS_OK;
}
int entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "frame";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

_data dbl(double v)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = v;
    return d;
}
_data three(int32_t type, V3 v)
{
    _data d{};
    d.type = type;
    for (int i = 0; i < 3; i++)
        d.value.v[i] = v[size_t(i)];
    return d;
}
_data str(const char* s)
{
    _data d{};
    d.type = LI_DATA_STRING;
    d.value.s = s;
    return d;
}

void set(LiShader s, const char* name, const _data& d) { ASSERT_EQ(LiShaderSetArg(s, name, &d), LI_STATUS_OK) << name; }

// Writes an 8-bit RGB PNG with libpng.
// Whether the colour a formula gives changes within a distance e of (x, y) along x or y.
template <class F>
bool changes_near(const F& colour, double x, double y, double e) {
    bool change = false;
    for (double dx : {-e, 0.0, e})
        for (double dy : {-e, 0.0, e})
            change |= colour(x + dx, y + dy) != colour(x, y);
    return change;
}

bool write_png(const std::string& file, int w, int h, const std::vector<uint8_t>& rgb)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(p, f);
    png_set_IHDR(p, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    for (int y = 0; y < h; y++)
        png_write_row(p, const_cast<uint8_t*>(&rgb[3 * size_t(y) * size_t(w)]));
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return std::fclose(f) == 0;
}

class Textures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        _data two{};
        two.type = LI_DATA_INT;
        two.value.i = 2;
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &two), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        ASSERT_EQ(lws_modez_displacement(), LI_STATUS_OK);
        ASSERT_EQ(lws_auto_axis_xy_texture_space(), LI_STATUS_OK);
        frame = &pixels_;
        ASSERT_EQ(LiDriverSet(LiDriverCreate(entry)), LI_STATUS_OK);
        ASSERT_EQ(LiViewSet(LiViewCreate()), LI_STATUS_OK);
        char dir[] = "/tmp/rkit-textures-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override
    {
        LiTerminate();
        frame = nullptr;
        for (const std::string& f : files_)
            std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    std::string file(const std::string& name)
    {
        files_.push_back(dir_ + "/" + name);
        return files_.back();
    }
    void look(V3 eye, V3 target, V3 up, int32_t kind, double extent, int32_t w, int32_t h)
    {
        ASSERT_EQ(LiViewSetPinhole(0, eye.data(), target.data(), up.data(), kind, extent), LI_STATUS_OK);
        ASSERT_EQ(LiViewSetResolution(0, w, h, 1.0), LI_STATUS_OK);
        w_ = w, h_ = h;
        eye_ = eye, target_ = target, up_ = up, extent_ = extent;
    }
    // The pixel (fractional, from the top left corner) where a point lands in the parallel view.
    std::array<double, 2> pixel_of(V3 p) const
    {
        V3 f{}, r{}, u{};
        for (int i = 0; i < 3; i++)
            f[size_t(i)] = target_[size_t(i)] - eye_[size_t(i)];
        auto unit = [](V3& v) {
            const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (double& c : v)
                c /= l;
        };
        unit(f);
        r = {f[1] * up_[2] - f[2] * up_[1], f[2] * up_[0] - f[0] * up_[2], f[0] * up_[1] - f[1] * up_[0]};
        unit(r);
        u = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
        const double scale = extent_ / std::min(w_, h_);
        double dr = 0, du = 0;
        for (int i = 0; i < 3; i++)
            dr += (p[size_t(i)] - eye_[size_t(i)]) * r[size_t(i)], du += (p[size_t(i)] - eye_[size_t(i)]) * u[size_t(i)];
        return {w_ / 2.0 + dr / scale - 0.5, h_ / 2.0 - du / scale - 0.5};
    }
    LiStatus render(const std::vector<LiPrimitive>& p, int32_t code)
    {
        const LiReference l = LiPrimitiveListCreate(int32_t(p.size()), p.data());
        LiPrimitiveListSet(l);
        return LiExecute(code);
    }
    const uint8_t* at(int x, int y) const { return &pixels_[3 * (size_t(y) * size_t(w_) + size_t(x))]; }
    // A material of that colour shader, lit as its colour alone.
    static LiMaterial material(LiShader colour, LiShader bump = 0, const char* reflect = "constant")
    {
        const LiMaterial m = LiMaterialCreate();
        LiMaterialSetShader(m, colour);
        LiMaterialSetShader(m, LiShaderCreate(LI_SHADER_REFLECTANCE, reflect));
        if (bump)
            LiMaterialSetShader(m, bump);
        return m;
    }
    static LiPrimitive polygon(const std::vector<V3>& p)
    {
        const int32_t token = LI_TOKEN_POSITION;
        _data r{};
        r.type = LI_DATA_TRIPLES;
        r.value.p = const_cast<double*>(p[0].data());
        return LiPrimitiveCreatePolygon(int32_t(p.size()), 1, &token, &r);
    }
    // The unit square [x0, x0 + 1] x [y0, y0 + 1] at height z, facing +z.
    static LiPrimitive square(double x0, double y0, double z, double side = 1)
    {
        return polygon({{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}});
    }
    // A sphere (axis z) or a cylinder (axis z, height 2) as a fine mesh with normals.
    static LiPrimitive round_mesh(bool sphere, double R, int nu = 160, int nv = 80)
    {
        std::vector<double> pos, nor;
        for (int j = 0; j <= nv; j++)
            for (int i = 0; i <= nu; i++) {
                const double phi = 2 * pi * i / nu;
                if (sphere) {
                    const double th = -pi / 2 + pi * j / nv;
                    const double n[3] = {std::cos(th) * std::cos(phi), std::cos(th) * std::sin(phi), std::sin(th)};
                    for (double c : n)
                        pos.push_back(R * c), nor.push_back(c);
                } else {
                    const double n[3] = {std::cos(phi), std::sin(phi), 0};
                    pos.push_back(R * n[0]), pos.push_back(R * n[1]), pos.push_back(-1 + 2.0 * j / nv);
                    for (double c : n)
                        nor.push_back(c);
                }
            }
        std::vector<uint32_t> idx, counts;
        auto v = [&](int i, int j) { return uint32_t(j * (nu + 1) + i); };
        for (int j = 0; j < nv; j++)
            for (int i = 0; i < nu; i++) {
                for (uint32_t q : {v(i, j), v(i + 1, j), v(i + 1, j + 1)})
                    idx.push_back(q);
                for (uint32_t q : {v(i, j), v(i + 1, j + 1), v(i, j + 1)})
                    idx.push_back(q);
                counts.push_back(3), counts.push_back(3);
            }
        const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
        _data rec[2]{};
        rec[0].type = rec[1].type = LI_DATA_TRIPLES;
        rec[0].value.p = pos.data(), rec[1].value.p = nor.data();
        return LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
    }
    std::vector<uint8_t> pixels_;
    std::vector<std::string> files_;
    std::string dir_;
    int32_t w_ = 0, h_ = 0;
    V3 eye_{}, target_{}, up_{};
    double extent_ = 1;
};

// A unit square seen square-on through each auto space, with checkers and grids: every pixel
// takes the colour the space's formula gives at its centre, or lies within one pixel of a
// change of that colour. Below the textures' code the square keeps its plain colour.
TEST_F(Textures, PatternsFollowTheAutoSpacesToWithinAPixel)
{
    const int N = 200;
    look({0.5, 0.5, 5}, {0.5, 0.5, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 1, N, N);
    struct Case {
        const char* pattern;
        double size;
        const char* space;
        double ss, st, angle;
    } cases[] = {
        {"wrapped checker", 0.1, nullptr, 1, 1, 0},        {"wrapped checker", 0.25, "auto axis", 1, 1, 0},
        {"wrapped checker", 0.125, "auto axis", 1, 1, 0},  {"wrapped checker", 0.3, "auto axis xy", 2, 0.5, 0},
        {"wrapped checker", 0.2, "auto axis xy", 1, 1, pi / 6}, {"wrapped grid", 0.2, nullptr, 1, 1, 0},
        {"wrapped grid", 0.25, "auto axis xy", 0.5, 1, pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + (c.space ? c.space : "none") + " " + std::to_string(c.size));
        const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, c.pattern);
        const bool grid = !std::strcmp(c.pattern, "wrapped grid");
        set(colour, grid ? "scale" : "size", dbl(c.size));
        set(colour, "colour", three(LI_DATA_COLOUR, {1, 0, 0}));
        set(colour, grid ? "background colour" : "alternate colour", three(LI_DATA_COLOUR, {0, 0, 1}));
        const LiPrimitive q = square(0, 0, 0);
        LiPrimitiveSetMaterial(q, material(colour));
        const bool xy = c.space && !std::strcmp(c.space, "auto axis xy");
        if (c.space) {
            const LiShader s = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, c.space);
            if (xy) {
                set(s, "scale s", dbl(c.ss));
                set(s, "scale t", dbl(c.st));
                set(s, "angle", dbl(c.angle));
            }
            ASSERT_EQ(LiPrimitiveSetTextureSpace(q, s), LI_STATUS_OK);
        }
        // The colour the space's formula gives at a point of the square: true for "colour".
        auto first = [&](double x, double y) {
            double s = x, t = y;
            if (xy) {
                s = (x * std::cos(c.angle) + y * std::sin(c.angle)) / c.ss;
                t = (-x * std::sin(c.angle) + y * std::cos(c.angle)) / c.st;
            }
            if (grid) {
                auto line = [&](double v) {
                    const double f = v / c.size - std::floor(v / c.size);
                    return f < 0.05 || f > 0.95;
                };
                return line(s) || line(t);
            }
            return (int64_t(std::floor(s / c.size)) + int64_t(std::floor(t / c.size))) % 2 == 0;
        };
        ASSERT_EQ(render({q}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
        int exact = 0, near = 0;
        for (int py = 0; py < N; py++)
            for (int px = 0; px < N; px++) {
                const double x = (px + 0.5) / N, y = 1 - (py + 0.5) / N;
                const uint8_t* p = at(px, py);
                ASSERT_TRUE((p[0] == 255 && p[2] == 0) || (p[0] == 0 && p[2] == 255)) << px << " " << py;
                if ((p[0] == 255) == first(x, y)) {
                    exact++;
                    continue;
                }
                // A change of colour within one pixel of the centre.
                ASSERT_TRUE(changes_near(first, x, y, 1.0 / N)) << px << " " << py;
                near++;
            }
        EXPECT_GT(exact, N * N * 9 / 10);
        ASSERT_EQ(render({q}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
        EXPECT_EQ(at(N / 2, N / 2)[0], at(N / 3, N / 4)[0]) << "no pattern below the textures' code";
        LiPrimitiveDestroy(q);
    }
}

// Squares side by side, checkers of their own sizes and colours between plain ones, in one
// image: each pixel shows its own square's pattern (the auto space's formula at its centre), or
// lies within one pixel of a change; a square made plain shows its colour alone.
TEST_F(Textures, EachPrimitiveShowsItsOwnTexture)
{
    const int N = 100;
    look({2.5, 0.5, 5}, {2.5, 0.5, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 1, 5 * N, N);
    struct Tile {
        double size; // 0 plain
        V3 a, b;     // the colours (a alone for a plain square)
    } tiles[5] = {{0.1, {1, 0, 0}, {0, 0, 1}},
                  {0, {0, 1, 0}, {0, 1, 0}},
                  {0.25, {1, 1, 0}, {0, 1, 1}},
                  {0.125, {1, 0, 1}, {0, 0, 0}},
                  {0, {1, 1, 1}, {1, 1, 1}}};
    std::vector<LiPrimitive> squares;
    std::vector<LiMaterial> plain;
    for (int i = 0; i < 5; i++) {
        const Tile& t = tiles[i];
        const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, t.size > 0 ? "wrapped checker" : "plain");
        if (t.size > 0) {
            set(colour, "size", dbl(t.size));
            set(colour, "alternate colour", three(LI_DATA_COLOUR, t.b));
        }
        set(colour, "colour", three(LI_DATA_COLOUR, t.a));
        squares.push_back(square(i, 0, 0));
        LiPrimitiveSetMaterial(squares.back(), material(colour));
        const LiShader flat = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        set(flat, "colour", three(LI_DATA_COLOUR, t.a));
        plain.push_back(material(flat));
    }
    auto level = [](V3 c) { return std::array<int, 3>{int(255 * c[0]), int(255 * c[1]), int(255 * c[2])}; };
    // The colour at (x, y); with `flat`, the checkers too show their first colour.
    auto want = [&](double x, double y, bool flat) {
        const int i = std::clamp(int(std::floor(x)), 0, 4);
        const Tile& t = tiles[i];
        if (t.size <= 0 || flat)
            return level(t.a);
        return level((int64_t(std::floor(x / t.size)) + int64_t(std::floor(y / t.size))) % 2 == 0 ? t.a : t.b);
    };
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        // The second image with the first checker made plain: the others keep theirs.
        if (pass == 1)
            LiPrimitiveSetMaterial(squares[0], plain[0]);
        ASSERT_EQ(render(squares, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
        int exact = 0;
        for (int py = 0; py < N; py++)
            for (int px = 0; px < 5 * N; px++) {
                const double x = (px + 0.5) / N, y = 1 - (py + 0.5) / N;
                const bool flat = pass == 1 && x < 1;
                const uint8_t* p = at(px, py);
                const std::array<int, 3> got{p[0], p[1], p[2]}, w = want(x, y, flat);
                if (got == w) {
                    exact++;
                    continue;
                }
                auto colour = [&](double u, double v) { return want(u, v, flat); };
                ASSERT_TRUE(changes_near(colour, x, y, 1.0 / N)) << px << " " << py;
            }
        EXPECT_GT(exact, 5 * N * N * 9 / 10);
    }
}

// A 64 x 64 PNG mapped onto a square seen at 64 x 64 pixels comes back within two levels (a PSNR
// of at least 40 dB). The file is read once: removed after the first image, the second image
// is the same.
TEST_F(Textures, AWrappedImageGivesThePngBack)
{
    const int N = 64;
    std::vector<uint8_t> png(3 * N * N);
    std::mt19937 g(117);
    for (uint8_t& b : png)
        b = uint8_t(g() & 0xFF);
    const std::string f = file("texel.png");
    ASSERT_TRUE(write_png(f, N, N, png));
    look({0.5, 0.5, 3}, {0.5, 0.5, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 1, N, N);
    const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, "wrapped image");
    set(colour, "file name", str(f.c_str()));
    const LiPrimitive q = square(0, 0, 0);
    LiPrimitiveSetMaterial(q, material(colour, 0, "matte"));
    rkit_journal(1);
    ASSERT_EQ(render({q}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
    const std::vector<uint8_t> first = pixels_;
    double se = 0;
    int worst = 0;
    for (size_t i = 0; i < png.size(); i++) {
        const int d = std::abs(int(first[i]) - int(png[i]));
        worst = std::max(worst, d);
        se += double(d) * d;
    }
    const double psnr = se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / double(png.size())));
    EXPECT_LE(worst, 2);
    EXPECT_GE(psnr, 40.0);
    std::remove(f.c_str());
    ASSERT_EQ(render({q}, LI_EXECUTE_SHADOWS), LI_STATUS_OK);
    EXPECT_EQ(pixels_, first);
    int reads = 0;
    for (int32_t i = 0; i < rkit_journal_size(); i++)
        reads += !std::strcmp(rkit_journal_at(i), "LiImageRead");
    rkit_journal(0);
    EXPECT_EQ(reads, 1);
    // An unreadable image leaves the surface as without a pattern: white under a matte light.
    const LiShader missing = LiShaderCreate(LI_SHADER_COLOUR, "wrapped image");
    set(missing, "file name", str((dir_ + "/none.png").c_str()));
    LiPrimitiveSetMaterial(q, material(missing, 0, "matte"));
    ASSERT_EQ(render({q}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(at(10, 10)[2], 255);
}

// One red texel of a white image, through the spherical and cylindrical spaces, lands at the
// pixel that the spaces' closed forms give for its centre: the reddest pixel lies within two
// pixels of it.
TEST_F(Textures, SphericalAndCylindricalPutATexelWhereTheirFormulasSay)
{
    const int W = 16, H = 8;
    const double R = 0.8;
    struct Case {
        bool sphere;
        int i, j; // the texel's column and row
    } cases[] = {{true, 12, 3}, {true, 11, 5}, {true, 13, 1}, {false, 12, 2}, {false, 11, 6}, {false, 13, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.sphere ? "sphere " : "cylinder ") + std::to_string(c.i) + " " + std::to_string(c.j));
        std::vector<uint8_t> img(3 * W * H, 255);
        img[3 * size_t(c.j * W + c.i) + 1] = img[3 * size_t(c.j * W + c.i) + 2] = 0;
        const std::string f = file("texel" + std::to_string(c.sphere) + std::to_string(c.i) + std::to_string(c.j) + ".png");
        ASSERT_TRUE(write_png(f, W, H, img));
        const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, "wrapped image");
        set(colour, "file name", str(f.c_str()));
        const LiPrimitive m = round_mesh(c.sphere, R);
        LiPrimitiveSetMaterial(m, material(colour));
        const LiShader s = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, c.sphere ? "spherical" : "cylindrical");
        // One turn spans s in [0, 1); the sphere's latitudes and the cylinder's height span one t.
        if (c.sphere) {
            set(s, "longitude scale", dbl(1 / (2 * pi * R)));
            set(s, "latitude scale", dbl(1 / (pi * R)));
            set(s, "origin", three(LI_DATA_POINT, {1, 0, 0}));
            set(s, "axis direction", three(LI_DATA_VECTOR, {0, 0, 0}));
        } else {
            set(s, "scale around axis", dbl(1 / (2 * pi * R)));
            set(s, "scale along axis", dbl(0.5));
            set(s, "axis direction", three(LI_DATA_VECTOR, {0, 0, 2}));
        }
        ASSERT_EQ(LiPrimitiveSetTextureSpace(m, s), LI_STATUS_OK);
        // The texel's centre in texture coordinates, then on the surface.
        const double u = (c.i + 0.5) / W, v = 1 - (c.j + 0.5) / H;
        const double phi = 2 * pi * u;
        V3 p;
        if (c.sphere) {
            const double t = v < 0.5 ? v : v - 1, th = pi * t;
            p = {R * std::cos(th) * std::cos(phi), R * std::cos(th) * std::sin(phi), R * std::sin(th)};
        } else {
            const double t = v < 0.5 ? v : v - 1;
            p = {R * std::cos(phi), R * std::sin(phi), 2 * t};
        }
        // Seen from the side the texel faces.
        const double l = std::hypot(p[0], p[1]);
        look({5 * p[0] / l, 5 * p[1] / l, 0}, {0, 0, 0}, {0, 0, 1}, LI_VIEW_PARALLEL, 2.4, 240, 240);
        ASSERT_EQ(render({m}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
        int bx = -1, by = -1, best = -1;
        for (int y = 0; y < h_; y++)
            for (int x = 0; x < w_; x++) {
                const int red = at(x, y)[0] - at(x, y)[1];
                if (red > best)
                    best = red, bx = x, by = y;
            }
        const auto want = pixel_of(p);
        EXPECT_GT(best, 200);
        EXPECT_LE(std::hypot(bx - want[0], by - want[1]), 2.0) << bx << " " << by << " want " << want[0] << " " << want[1];
        LiPrimitiveDestroy(m);
    }
}

// "modez" bends the normals: a lit sphere shades otherwise, its outline stays pixel for pixel.
TEST_F(Textures, TheBumpChangesTheShadingNotTheOutline)
{
    look({0, -5, 0}, {0, 0, 0}, {0, 0, 1}, LI_VIEW_PARALLEL, 2.2, 160, 160);
    // A green background tells the outline whatever the shading.
    const LiShader back = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
    set(back, "colour", three(LI_DATA_COLOUR, {0, 1, 0}));
    LiBackgroundSet(back);
    const LiPrimitive a = round_mesh(true, 1, 96, 48);
    LiPrimitiveSetMaterial(a, material(LiShaderCreate(LI_SHADER_COLOUR, "plain"), 0, "matte"));
    ASSERT_EQ(render({a}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
    const std::vector<uint8_t> smooth = pixels_;
    const LiShader bump = LiShaderCreate(LI_SHADER_DISPLACEMENT, "modez");
    set(bump, "amplitude", dbl(0.6));
    set(bump, "scale", dbl(0.2));
    LiPrimitiveSetMaterial(a, material(LiShaderCreate(LI_SHADER_COLOUR, "plain"), bump, "matte"));
    ASSERT_EQ(render({a}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
    auto background = [](const std::vector<uint8_t>& v, size_t i) { return v[i] == 0 && v[i + 1] == 255 && v[i + 2] == 0; };
    int inside = 0, changed = 0;
    for (size_t i = 0; i < smooth.size(); i += 3) {
        ASSERT_EQ(background(smooth, i), background(pixels_, i)) << i / 3;
        if (background(smooth, i))
            continue;
        inside++;
        changed += std::abs(int(smooth[i]) - int(pixels_[i])) > 3;
    }
    EXPECT_GT(inside, 160 * 160 / 2);
    EXPECT_GT(changed, inside / 5);
    // Below the textures' code the bump does nothing.
    ASSERT_EQ(render({a}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    const std::vector<uint8_t> bumped_smooth = pixels_;
    LiPrimitiveSetMaterial(a, material(LiShaderCreate(LI_SHADER_COLOUR, "plain"), 0, "matte"));
    ASSERT_EQ(render({a}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    EXPECT_EQ(bumped_smooth, pixels_);
}

// Planes square to the view at known depths: fog keeps exp(-z / d) of each colour and depth
// cue mixes linearly between near and far, in parallel and perspective views; the background
// is untouched.
TEST_F(Textures, FogAndDepthCueFollowTheirLaws)
{
    const double depths[] = {1.5, 3, 6, 12, 24};
    struct Case {
        const char* fore;
        int32_t kind;
    } cases[] = {{"fog", LI_VIEW_PARALLEL}, {"fog", LI_VIEW_PERSPECTIVE}, {"depth cue", LI_VIEW_PARALLEL},
                 {"depth cue", LI_VIEW_PERSPECTIVE}};
    const V3 c0 = {0.9, 0.2, 0.4}, F = {0.3, 0.8, 1.0};
    const double d = 5, nearz = 2, farz = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fore) + (c.kind == LI_VIEW_PARALLEL ? " parallel" : " perspective"));
        // The eye at z = 0 looking down -z; a plane of side 0.2 z at each depth, side by side in
        // the image (x at 0.25 z k for plane k, so that each lands on its own column band).
        look({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, c.kind, c.kind == LI_VIEW_PARALLEL ? 10 : 60, 300, 60);
        ASSERT_EQ(LiViewSetClipping(0, 0.5, 100), LI_STATUS_OK);
        std::vector<LiPrimitive> planes;
        std::vector<double> xs;
        for (size_t k = 0; k < 5; k++) {
            const double z = depths[k];
            // Parallel: x from -4 to 4 in the 10-wide view; perspective: x / z the same share.
            const double x = (-0.8 + 0.4 * double(k)) * (c.kind == LI_VIEW_PARALLEL ? 5 : z * std::tan(pi / 6));
            const double half = c.kind == LI_VIEW_PARALLEL ? 0.5 : 0.1 * z * std::tan(pi / 6);
            const LiPrimitive q = polygon({{x - half, -half, -z}, {x + half, -half, -z}, {x + half, half, -z}, {x - half, half, -z}});
            const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
            set(s, "colour", three(LI_DATA_COLOUR, c0));
            LiPrimitiveSetMaterial(q, material(s));
            planes.push_back(q);
            xs.push_back(x);
        }
        const LiShader fore = LiShaderCreate(LI_SHADER_FOREGROUND, c.fore);
        if (!std::strcmp(c.fore, "fog")) {
            set(fore, "distance", dbl(d));
            set(fore, "fog colour", three(LI_DATA_COLOUR, F));
        } else {
            set(fore, "near", dbl(nearz));
            set(fore, "far", dbl(farz));
            set(fore, "background colour", three(LI_DATA_COLOUR, F));
        }
        ASSERT_EQ(LiForegroundSet(fore), LI_STATUS_OK);
        ASSERT_EQ(render(planes, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
        for (size_t k = 0; k < 5; k++) {
            const double z = depths[k];
            const double keep = !std::strcmp(c.fore, "fog") ? std::exp(-z / d)
                                                            : 1 - std::clamp((z - nearz) / (farz - nearz), 0.0, 1.0);
            V3 p{xs[k], 0, -z};
            if (c.kind == LI_VIEW_PERSPECTIVE)
                p = {xs[k] / z, 0, -1}; // the same pixel at unit depth
            // The pixel of the plane's centre.
            const double scale = c.kind == LI_VIEW_PARALLEL ? 10.0 / 60 : 2 * std::tan(pi / 6) / 60;
            const int px = int(150 + p[0] / scale), py = 30;
            const uint8_t* got = at(px, py);
            for (int i = 0; i < 3; i++) {
                // Unlit by the eye light at full strength: the planes face the eye.
                const double lit = c0[size_t(i)];
                const double want = 255 * (keep * lit + (1 - keep) * F[size_t(i)]);
                EXPECT_NEAR(got[i], want, 1.0) << "plane " << k << " channel " << i;
            }
        }
        EXPECT_EQ(at(2, 2)[0] + at(2, 2)[1] + at(2, 2)[2], 0) << "the background is not fogged";
        LiForegroundSet(0);
        for (LiPrimitive q : planes)
            LiPrimitiveDestroy(q);
    }
}

// Backgrounds of an image, stretched, and of clouds; snow of no, full and some density.
TEST_F(Textures, BackgroundsAndSnowFillTheImage)
{
    look({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 1, 40, 30);
    // Left half red, right half blue, 4 x 2 pixels: the image's left quarter is red, its right
    // quarter blue, and its middle column between.
    std::vector<uint8_t> img(3 * 8, 0);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            img[3 * size_t(y * 4 + x) + (x < 2 ? 0 : 2)] = 255;
    const std::string f = file("back.png");
    ASSERT_TRUE(write_png(f, 4, 2, img));
    const LiShader image = LiShaderCreate(LI_SHADER_BACKGROUND, "image");
    set(image, "file name", str(f.c_str()));
    ASSERT_EQ(LiBackgroundSet(image), LI_STATUS_OK);
    ASSERT_EQ(render({square(5, 5, 0)}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) {
            // The image's column at this pixel's centre, bilinear with held edges.
            const double sx = std::clamp((x + 0.5) * 4 / 40.0 - 0.5, 0.0, 3.0);
            const double red = sx <= 1 ? 1 : sx >= 2 ? 0 : 2 - sx;
            EXPECT_NEAR(at(x, y)[0], 255 * red, 1.0) << x << " " << y;
            EXPECT_NEAR(at(x, y)[2], 255 * (1 - red), 1.0) << x << " " << y;
        }
    const LiShader clouds = LiShaderCreate(LI_SHADER_BACKGROUND, "clouds");
    ASSERT_EQ(LiBackgroundSet(clouds), LI_STATUS_OK);
    ASSERT_EQ(render({square(5, 5, 0)}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    const std::vector<uint8_t> sky = pixels_;
    int distinct = 0;
    for (size_t i = 3; i < sky.size(); i += 3)
        distinct += sky[i] != sky[0];
    EXPECT_GT(distinct, 100) << "clouds are not one colour";
    _data detail{};
    detail.type = LI_DATA_INT;
    detail.value.i = 1;
    set(clouds, "detail", detail);
    ASSERT_EQ(render({square(5, 5, 0)}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    EXPECT_NE(pixels_, sky);
    LiBackgroundSet(0);
    const LiShader snow = LiShaderCreate(LI_SHADER_FOREGROUND, "snow");
    LiForegroundSet(snow);
    for (double density : {0.0, 1.0, 0.2}) {
        set(snow, "density", dbl(density));
        ASSERT_EQ(render({square(5, 5, 0)}, LI_EXECUTE_SMOOTH), LI_STATUS_OK);
        int white = 0;
        for (size_t i = 0; i < pixels_.size(); i += 3)
            white += pixels_[i] == 255 && pixels_[i + 1] == 255 && pixels_[i + 2] == 255;
        EXPECT_NEAR(white / 1200.0, density, 0.05) << density;
    }
}

// Wood and marble are solid patterns of the point: they vary over a square, are the same on two
// images, and keep their colours between their two.
TEST_F(Textures, WoodAndMarbleVaryBetweenTheirColours)
{
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 4, 80, 80);
    for (const char* name : {"simple wood", "noise marble"}) {
        SCOPED_TRACE(name);
        const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, name);
        ASSERT_NE(s, 0u);
        set(s, "scale", dbl(0.5));
        const LiPrimitive q = square(-2, -2, 0, 4);
        LiPrimitiveSetMaterial(q, material(s));
        ASSERT_EQ(render({q}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
        const std::vector<uint8_t> once = pixels_;
        int lo = 255, hi = 0;
        for (size_t i = 0; i < once.size(); i += 3)
            lo = std::min<int>(lo, once[i]), hi = std::max<int>(hi, once[i]);
        EXPECT_GT(hi - lo, 60);
        ASSERT_EQ(render({q}, LI_EXECUTE_TEXTURES), LI_STATUS_OK);
        EXPECT_EQ(pixels_, once);
        LiPrimitiveDestroy(q);
    }
}

// Contents take each property once, pass to a copy, and a refused union leaves them whole.
TEST_F(Textures, ContentsGatherTheProperties)
{
    const LiProperty a = LiPrimitiveDeclareProperty("a", 2, 0), b = LiPrimitiveDeclareProperty("b", 1, 0);
    const LiPrimitive p = square(0, 0, 0);
    const LiContents c = LiPrimitiveGetContents(p);
    ASSERT_NE(c, 0u);
    ASSERT_EQ(LiContentsUnion(c, 1, &a), LI_STATUS_OK);
    const LiProperty both[2] = {b, a};
    ASSERT_EQ(LiContentsUnion(c, 2, both), LI_STATUS_OK);
    LiProperty got[4] = {};
    ASSERT_EQ(rkit_primitive_contents(p, got, 4), 2);
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    const LiPrimitive copy = LiPrimitiveCopy(p);
    ASSERT_EQ(rkit_primitive_contents(copy, got, 4), 2);
    // A union naming a primitive as a property, or given a primitive for contents, changes nothing.
    const LiProperty gone[2] = {a, p};
    EXPECT_EQ(LiContentsUnion(c, 2, gone), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiContentsUnion(p, 1, &a), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiContentsUnion(c, -1, &a), LI_STATUS_BAD_ARGUMENT);
    ASSERT_EQ(rkit_primitive_contents(p, got, 4), 2);
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    LiPrimitiveDestroy(p);
    EXPECT_EQ(LiContentsUnion(c, 1, &a), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveGetContents(p), 0u);
}

} // namespace
