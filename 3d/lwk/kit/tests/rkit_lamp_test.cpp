// Point and spot lights, soft shadows, traced reflection and refraction, and the jittered
// samples: a plane under a spot and a point light against their laws computed here, the
// penumbra of a square under a distant light of growing softness, a sphere in a mirror at its
// reflected place, an edge seen through a slab shifted by Snell's law, the picture under many
// shadowed lights as the sum of each light's alone, and the recorded rays of an image cast
// again by Embree called directly.
#include <gtest/gtest.h>

#include "rkit.h"
#include "rkit_rows.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const double pi = std::acos(-1.0);
using V3 = std::array<double, 3>;
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 unit(V3 v)
{
    const double l = std::sqrt(dot(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}
V3 cross(const V3& a, const V3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

using rkrows::real;
_data number(int32_t type, int32_t x)
{
    _data d{};
    d.type = type;
    d.value.i = x;
    return d;
}
_data triple(int32_t type, const V3& v)
{
    _data d{};
    d.type = type;
    d.value.v[0] = v[0], d.value.v[1] = v[1], d.value.v[2] = v[2];
    return d;
}
void set(LiShader s, const char* name, const _data& d) { ASSERT_EQ(LiShaderSetArg(s, name, &d), LI_STATUS_OK) << name; }

// A material: its reflectance shader by name with arguments, a colour, and a transparency.
LiMaterial material(const char* reflectance, const std::vector<std::pair<const char*, double>>& args, const V3& colour,
                    double transmission = 0, double index = 1)
{
    const LiMaterial m = LiMaterialCreate();
    const LiShader r = LiShaderCreate(LI_SHADER_REFLECTANCE, reflectance);
    for (const auto& [name, v] : args)
        set(r, name, real(v));
    LiMaterialSetShader(m, r);
    const LiShader c = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    set(c, "colour", triple(LI_DATA_COLOUR, colour));
    LiMaterialSetShader(m, c);
    if (transmission > 0) {
        const LiShader t = LiShaderCreate(LI_SHADER_TRANSPARENCY, "plain");
        set(t, "transmission factor", real(transmission));
        set(t, "refraction index", real(index));
        LiMaterialSetShader(m, t);
    }
    return m;
}

// A polygon through its corners, in order round its front by the right-hand rule.
LiPrimitive polygon(const std::vector<V3>& corners, LiMaterial m)
{
    std::vector<double> p;
    for (const V3& c : corners)
        p.insert(p.end(), c.begin(), c.end());
    const int32_t token = LI_TOKEN_POSITION;
    _data rec{};
    rec.type = LI_DATA_TRIPLES;
    rec.value.p = p.data();
    const LiPrimitive q = LiPrimitiveCreatePolygon(int32_t(corners.size()), 1, &token, &rec);
    LiPrimitiveSetMaterial(q, m);
    return q;
}

// The square z = h of half side s facing up, or down.
LiPrimitive square(double cx, double cy, double s, double h, LiMaterial m, bool up = true)
{
    std::vector<V3> c = {{cx - s, cy - s, h}, {cx + s, cy - s, h}, {cx + s, cy + s, h}, {cx - s, cy + s, h}};
    if (!up)
        std::reverse(c.begin(), c.end());
    return polygon(c, m);
}

LiPrimitive sphere(const V3& centre, double radius, int rings, int segments, LiMaterial m)
{
    std::vector<double> pos, nor;
    for (int i = 0; i <= rings; i++)
        for (int j = 0; j <= segments; j++) {
            const double t = pi * i / rings, f = 2 * pi * j / segments;
            const V3 n = {std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)};
            for (int k = 0; k < 3; k++)
                pos.push_back(centre[size_t(k)] + radius * n[size_t(k)]), nor.push_back(n[size_t(k)]);
        }
    std::vector<uint32_t> idx;
    auto at = [segments](int i, int j) { return uint32_t(i * (segments + 1) + j); };
    for (int i = 0; i < rings; i++)
        for (int j = 0; j < segments; j++) {
            if (i > 0)
                idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + 1 < rings)
                idx.insert(idx.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    const std::vector<uint32_t> counts(idx.size() / 3, 3);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data rec[2]{};
    rec[0].type = rec[1].type = LI_DATA_TRIPLES;
    rec[0].value.p = pos.data();
    rec[1].value.p = nor.data();
    const LiPrimitive p =
        LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
    LiPrimitiveSetMaterial(p, m);
    return p;
}

class Lamps : public ::testing::Test {
protected:
    std::vector<uint8_t> got;
    static constexpr int W = 200, H = 200;
    static constexpr double side = 8, px = side / W;

    void SetUp() override
    {
        rkrows::into = &got;
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        const _data two = number(LI_DATA_INT, 2);
        LiControlSet(LI_CONTROL_THREADS, &two);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        ASSERT_EQ(LiDriverSet(LiDriverCreate(rkrows::entry)), LI_STATUS_OK);
        LiViewSet(LiViewCreate());
        look_down();
    }
    void TearDown() override
    {
        LiTerminate();
        rkrows::into = nullptr;
    }
    // A parallel view from straight above the origin, side units across.
    void look_down(double width = side)
    {
        const double eye[3] = {0, 0, 20}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
        ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_VIEW_PARALLEL, width), LI_STATUS_OK);
        LiViewSetResolution(0, W, H, 1.0);
    }
    void scene(const std::vector<LiPrimitive>& p)
    {
        LiPrimitiveListSet(LiPrimitiveListCreate(int32_t(p.size()), p.data()));
    }
    void lights(const std::vector<LiShader>& l) { ASSERT_EQ(LiLightListSet(LiShaderListCreate(int32_t(l.size()), l.data())), LI_STATUS_OK); }
    std::vector<uint8_t> render(int32_t code)
    {
        EXPECT_EQ(LiExecute(code), LI_STATUS_OK);
        EXPECT_EQ(got.size(), size_t(3 * W * H));
        return got;
    }
    static double level(const std::vector<uint8_t>& im, int x, int y, int ch = 0) { return im[3 * (size_t(y) * W + size_t(x)) + size_t(ch)]; }
    static V3 ground(int x, int y) { return {(x + 0.5 - W / 2.0) * px, (H / 2.0 - y - 0.5) * px, 0}; }
};

constexpr double ka = 0.1, kd = 0.8;

LiMaterial matte() { return material("matte", {{"ambient factor", 1}, {"diffuse factor", kd}}, {1, 1, 1}); }

LiShader ambient_light(double i)
{
    const LiShader a = LiShaderCreate(LI_SHADER_LIGHT, "ambient");
    set(a, "intensity", real(i));
    return a;
}

// A spot 3 units above the plane, shining down: inside its cone each pixel follows
// I x f(d) x cos(a)^b x n.l, over the delta the linear edge, beyond it the ambient level alone.
TEST_F(Lamps, ASpotLightsItsDiscByTheBeamAndFallOffLaws)
{
    const double h = 3;
    const struct {
        const char* name;
        int32_t fall_off;
        double intensity, cone, delta, beam;
    } cases[] = {
        {"no fall off", 0, 0.9, 30, 5, 2},
        {"linear", 1, 2.5, 25, 8, 1},
        {"inverse square", 2, 8, 35, 0, 4},
        {"wide, flat beam", 0, 0.7, 45, 10, 0},
    };
    scene({square(0, 0, 4, 0, matte())});
    for (const auto& c : cases) {
        const LiShader spot = LiShaderCreate(LI_SHADER_LIGHT, "spot");
        ASSERT_NE(spot, 0u);
        set(spot, "location", triple(LI_DATA_POINT, {0.3, -0.2, h}));
        set(spot, "to", triple(LI_DATA_POINT, {0.3, -0.2, 0}));
        set(spot, "intensity", real(c.intensity));
        set(spot, "fall off", number(LI_DATA_CONVERSION, c.fall_off));
        set(spot, "cone angle", real(c.cone));
        set(spot, "cone delta angle", real(c.delta));
        set(spot, "beam distribution", real(c.beam));
        lights({ambient_light(ka), spot});
        const auto im = render(LI_EXECUTE_TEXTURES);
        double se = 0;
        int lit = 0, dark = 0, bad_dark = 0, worst = 0;
        const double edge = (c.cone + c.delta) * pi / 180;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const V3 q = ground(x, y);
                const V3 d = {q[0] - 0.3, q[1] + 0.2, -h};
                const double dist = std::sqrt(dot(d, d)), a = std::acos(h / dist);
                // A pixel's light changes across it near the edges: those are left out.
                const double margin = 2 * px / dist;
                if (std::fabs(a - c.cone * pi / 180) < margin || std::fabs(a - edge) < margin)
                    continue;
                if (a > edge) {
                    dark++;
                    bad_dark += std::fabs(level(im, x, y) - 255 * ka) > 1;
                    continue;
                }
                const double f = c.fall_off == 0 ? 1 : c.fall_off == 1 ? 1 / dist : 1 / (dist * dist);
                double beam = std::pow(std::cos(a), c.beam);
                if (a > c.cone * pi / 180)
                    beam *= (edge - a) / (c.delta * pi / 180);
                const double want = 255 * std::min(1.0, ka + kd * c.intensity * f * beam * h / dist);
                const double e = level(im, x, y) - want;
                se += e * e;
                worst = std::max(worst, int(std::lround(std::fabs(e))));
                lit++;
            }
        const double psnr = 10 * std::log10(255.0 * 255.0 / (se / lit));
        std::printf("%s: %d lit pixels, worst %d levels, %.1f dB; %d beyond the edge\n", c.name, lit, worst, psnr, dark);
        EXPECT_GT(lit, 2000) << c.name;
        EXPECT_GT(dark, 2000) << c.name;
        EXPECT_LE(worst, 3) << c.name;
        EXPECT_GE(psnr, 40.0) << c.name;
        EXPECT_EQ(bad_dark, 0) << c.name;
    }
}

// A point light's fall-off at known points of the plane: I x n.l / d^2, and I x n.l / d, and
// I x n.l without one; the point light lights every way.
TEST_F(Lamps, APointLightFallsOffWithDistance)
{
    scene({square(0, 0, 4, 0, matte())});
    const V3 at = {0, 0, 2};
    const std::vector<std::pair<int, int>> pixels = {{100, 100}, {130, 100}, {100, 40}, {10, 190}, {180, 30}, {0, 0}};
    for (int32_t fall_off : {0, 1, 2}) {
        const LiShader p = LiShaderCreate(LI_SHADER_LIGHT, "point");
        set(p, "location", triple(LI_DATA_POINT, at));
        set(p, "intensity", real(fall_off == 2 ? 4 : fall_off == 1 ? 2 : 1));
        set(p, "fall off", number(LI_DATA_CONVERSION, fall_off));
        lights({ambient_light(ka), p});
        const auto im = render(LI_EXECUTE_SMOOTH);
        for (const auto& [x, y] : pixels) {
            const V3 q = ground(x, y);
            const V3 d = {at[0] - q[0], at[1] - q[1], at[2] - q[2]};
            const double dist = std::sqrt(dot(d, d)), i = fall_off == 2 ? 4 : fall_off == 1 ? 2 : 1;
            const double f = fall_off == 0 ? 1 : fall_off == 1 ? 1 / dist : 1 / (dist * dist);
            const double want = 255 * std::min(1.0, ka + kd * i * f * at[2] / dist);
            EXPECT_NEAR(level(im, x, y), want, 1) << "fall off " << fall_off << " at " << x << ", " << y;
        }
    }
}

// A square 1 unit above the plane under a distant light from straight above: its shadow is
// sharp at softness 0, the same image as one hard ray whatever the quality; the penumbra, the
// band where the light is partly seen, grows with the softness as 2 h s wide.
TEST_F(Lamps, ASoftShadowsPenumbraGrowsWithTheSoftness)
{
    const double h = 1, half = 1;
    const LiMaterial m = matte();
    scene({square(0, 0, 4, 0, m), square(0, 0, half, h, m)});
    auto render_with = [&](double softness, int quality) {
        const LiShader sun = LiShaderCreate(LI_SHADER_LIGHT, "distant");
        set(sun, "location", triple(LI_DATA_POINT, {0, 0, 1}));
        set(sun, "shadows", number(LI_DATA_BOOLEAN, 1));
        set(sun, "shadow softness", real(softness));
        set(sun, "shadow quality", number(LI_DATA_INT, quality));
        lights({ambient_light(ka), sun});
        EXPECT_EQ(LiLightCreateShadow(sun), LI_STATUS_OK);
        return render(LI_EXECUTE_SHADOWS);
    };
    // The width of the band of partial light along one row, on the plane beyond the square's
    // edge x = half (seen from above, the square hides the rest of its shadow).
    auto penumbra = [&](const std::vector<uint8_t>& im) {
        const double lit = 255 * (ka + kd), dark = 255 * ka;
        int band = 0;
        const int y = 92;
        for (int x = W / 2; x < W; x++) {
            const double v = level(im, x, y);
            if (ground(x, y)[0] > half + px && v > dark + 2 && v < lit - 2)
                band++;
        }
        return band * px;
    };
    const auto hard = render_with(0, 1);
    EXPECT_EQ(render_with(0, 32), hard) << "softness 0 is the hard shadow";
    EXPECT_EQ(render_with(0.3, 1), hard) << "one ray is the hard shadow";
    EXPECT_EQ(penumbra(hard), 0);
    // Beyond the square's edge a soft shadow spreads over h s (the other half lies under it).
    double before = 0;
    for (double s : {0.1, 0.25, 0.5}) {
        const auto soft = render_with(s, 64);
        EXPECT_EQ(render_with(s, 64), soft) << "the same seeds give the same image";
        const double w = penumbra(soft);
        std::printf("softness %.2f: penumbra %.3f beyond the edge, %.3f by the formula\n", s, w, h * s);
        EXPECT_GT(w, before);
        EXPECT_NEAR(w, h * s, 3 * px);
        before = w;
    }
}

// Lights add up: under an ambient light, a soft spot, a hard distant light and a soft distant
// one, every shadowed, each pixel is the sum of the pictures of each light alone (the others
// kept in the list at intensity 0 without shadows, so that each light keeps its place and its
// samples) within the rounding of the five pictures. A light that read another's occlusion
// answers, or another pixel's, would break the sum.
TEST_F(Lamps, ThePictureUnderManyShadowedLightsIsTheSumOfEachLightsAlone)
{
    const LiMaterial m = matte();
    scene({square(0, 0, 4, 0, m), square(-1.2, 0.5, 0.8, 1, m), sphere({1.2, -0.8, 1.2}, 0.9, 16, 32, m)});
    auto picture = [&](int alone) {
        const bool every = alone < 0;
        const LiShader amb = ambient_light(alone < 0 || alone == 0 ? ka : 0);
        const LiShader spot = LiShaderCreate(LI_SHADER_LIGHT, "spot");
        set(spot, "location", triple(LI_DATA_POINT, {-1, -2, 6}));
        set(spot, "to", triple(LI_DATA_POINT, {0, 0, 0}));
        set(spot, "cone angle", real(40));
        set(spot, "intensity", real(alone < 0 || alone == 1 ? 0.3 : 0));
        set(spot, "shadow softness", real(0.5));
        set(spot, "shadow quality", number(LI_DATA_INT, 16));
        const LiShader sun = LiShaderCreate(LI_SHADER_LIGHT, "distant");
        set(sun, "location", triple(LI_DATA_POINT, {1, 0.5, 1}));
        set(sun, "intensity", real(alone < 0 || alone == 2 ? 0.3 : 0));
        const LiShader low = LiShaderCreate(LI_SHADER_LIGHT, "distant");
        set(low, "location", triple(LI_DATA_POINT, {-1, 1, 0.7}));
        set(low, "intensity", real(alone < 0 || alone == 3 ? 0.2 : 0));
        set(low, "shadow softness", real(0.2));
        set(low, "shadow quality", number(LI_DATA_INT, 8));
        const LiShader all[3] = {spot, sun, low};
        for (int i = 0; i < 3; i++)
            if (every || alone == i + 1) {
                set(all[i], "shadows", number(LI_DATA_BOOLEAN, 1));
                EXPECT_EQ(LiLightCreateShadow(all[i]), LI_STATUS_OK);
            }
        lights({amb, spot, sun, low});
        return render(LI_EXECUTE_SHADOWS);
    };
    const auto whole = picture(-1);
    // The primary rays, and more than a dozen occlusion rays a pixel.
    EXPECT_GT(rkit_rays_cast(), 13 * W * H);
    std::vector<int> sum(whole.size(), 0);
    for (int k = 0; k < 4; k++) {
        const auto one = picture(k);
        for (size_t i = 0; i < sum.size(); i++)
            sum[i] += one[i];
        if (k == 2) {
            // The hard light alone: its shadows are black, the rest lit.
            int dark = 0, lit = 0;
            for (size_t i = 0; i < one.size(); i += 3)
                (one[i] == 0 ? dark : lit)++;
            EXPECT_GT(dark, 1000);
            EXPECT_GT(lit, 20000);
        }
    }
    int worst = 0, off = 0;
    for (size_t i = 0; i < sum.size(); i++) {
        const int d = std::abs(int(whole[i]) - sum[i]);
        worst = std::max(worst, d);
        off += d > 2;
    }
    EXPECT_EQ(off, 0) << "worst " << worst << " levels";
    EXPECT_EQ(picture(-1), whole) << "the same picture again";
}

// The projection of a point through the current parallel view: pixel x, y (centres at .5).
struct Projector {
    V3 eye, f, r, u;
    double scale;
    Projector(const V3& e, const V3& t, const V3& up, double width, int w, int h)
    {
        eye = e;
        f = unit({t[0] - e[0], t[1] - e[1], t[2] - e[2]});
        r = unit(cross(f, up));
        u = cross(r, f);
        scale = width / std::min(w, h);
        cx = w / 2.0, cy = h / 2.0;
    }
    double cx, cy;
    std::array<double, 2> at(const V3& p) const
    {
        const V3 d = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
        return {cx + dot(d, r) / scale, cy - dot(d, u) / scale};
    }
};

// A red sphere above a mirror plane, seen obliquely in the traced code: its reflection is a
// disc of its radius about the projection of its centre mirrored in the plane; below the
// traced code the mirror shows the background.
TEST_F(Lamps, AMirrorShowsTheSphereAtItsReflectedPlace)
{
    const V3 eye = {0, -10, 10}, target = {0, 0, 0}, up = {0, 0, 1};
    const double width = 8, R = 0.6;
    const V3 C = {0.4, 0.5, 1.6};
    const double e[3] = {eye[0], eye[1], eye[2]}, t[3] = {0, 0, 0}, u[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, e, t, u, LI_VIEW_PARALLEL, width), LI_STATUS_OK);
    const LiMaterial mirror = material("mirror", {}, {1, 1, 1});
    const LiMaterial red = material("constant", {}, {1, 0, 0});
    scene({square(0, 0, 6, 0, mirror), sphere(C, R, 48, 96, red)});
    lights({ambient_light(1)});
    const Projector pr(eye, target, up, width, W, H);
    const auto real_c = pr.at(C), mirrored = pr.at({C[0], C[1], -C[2]});
    for (int32_t code : {LI_EXECUTE_TRACED, LI_EXECUTE_SUPERSAMPLED, LI_EXECUTE_SHADOWS}) {
        const auto im = render(code);
        double sx = 0, sy = 0, n = 0, rx = 0, ry = 0, rn = 0;
        const double split = (real_c[1] + mirrored[1]) / 2;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const double v = level(im, x, y) / 255.0;
                if (level(im, x, y, 1) != 0 || level(im, x, y, 2) != 0)
                    continue;
                if (y + 0.5 > split)
                    sx += v * (x + 0.5), sy += v * (y + 0.5), n += v;
                else
                    rx += v * (x + 0.5), ry += v * (y + 0.5), rn += v;
            }
        const double area = pi * R * R / (pr.scale * pr.scale);
        EXPECT_NEAR(rn, area, 0.02 * area) << "the sphere itself, code " << code;
        EXPECT_NEAR(rx / rn, real_c[0], 0.3);
        EXPECT_NEAR(ry / rn, real_c[1], 0.3);
        if (code == LI_EXECUTE_SHADOWS) {
            EXPECT_EQ(n, 0) << "the mirror shows the background below the traced codes";
            continue;
        }
        std::printf("code %x: reflection at %.2f, %.2f (%.2f, %.2f by the formula), %.0f pixels of %.0f\n", code,
                    sx / n, sy / n, mirrored[0], mirrored[1], n, area);
        EXPECT_NEAR(n, area, 0.02 * area);
        EXPECT_NEAR(sx / n, mirrored[0], 0.3);
        EXPECT_NEAR(sy / n, mirrored[1], 0.3);
    }
}

// A floor, black for x < 0 and white beyond, seen obliquely through a clear slab of index n
// between z = 1 and z = 1 + t: the edge's row moves by the shift the slab gives each ray,
// t (tan i - tan r) along x with sin i = n sin r, within a pixel. Index 1 leaves it in place.
TEST_F(Lamps, ASlabShiftsAnEdgeBySnellsLaw)
{
    const double tilt = 40 * pi / 180, width = 6, z0 = 1, thick = 1.5;
    const V3 f = {std::sin(tilt), 0, -std::cos(tilt)};
    const V3 eye = {-10 * f[0], 0, -10 * f[2]}, up = {0, 0, 1};
    const double e[3] = {eye[0], eye[1], eye[2]}, t[3] = {0, 0, 0}, u[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, e, t, u, LI_VIEW_PARALLEL, width), LI_STATUS_OK);
    lights({ambient_light(1)});
    const Projector pr(eye, {0, 0, 0}, up, width, W, H);
    for (double index : {1.0, 1.33, 1.5, 2.0}) {
        const LiMaterial clear = material("constant", {}, {0, 0, 1}, 1, index);
        const LiMaterial black = material("constant", {}, {0, 0, 0}), white = material("constant", {}, {1, 1, 1});
        scene({polygon({{-20, -20, 0}, {0, -20, 0}, {0, 20, 0}, {-20, 20, 0}}, black),
               polygon({{0, -20, 0}, {20, -20, 0}, {20, 20, 0}, {0, 20, 0}}, white),
               square(0, 0, 20, z0 + thick, clear, true), square(0, 0, 20, z0, clear, false)});
        const auto im = render(LI_EXECUTE_TRACED);
        // Each ray meets the floor short of where it would without the slab by the shift: the
        // edge shows on the row whose unbent ray meets the floor at x = shift.
        const double r = std::asin(std::sin(tilt) / index);
        const double shift = thick * (std::tan(tilt) - std::tan(r));
        const double want = pr.at({shift, 0, 0})[1];
        for (int x : {60, 100, 140}) {
            int row = -1;
            for (int y = 0; y + 1 < H; y++)
                if ((level(im, x, y) > 127) != (level(im, x, y + 1) > 127)) {
                    row = y + 1;
                    break;
                }
            std::printf("index %.2f: edge at row %d, %.2f by Snell's law (shift %.3f)\n", index, row, want, shift);
            EXPECT_NEAR(row, want, 1.0) << "index " << index << " column " << x;
        }
        if (index == 2.0) {
            EXPECT_GT(pr.at({0, 0, 0})[1] - want, 10) << "the shift is many pixels";
        }
    }
}

// The jittered samples: at the supersampled code each pixel casts four primary rays, one in
// each of its quarters, away from the quarters' centres; the same image casts the same rays.
TEST_F(Lamps, SupersamplesAreJitteredOnceInEachQuarter)
{
    scene({square(0, 0, 4, 0, matte())});
    lights({ambient_light(1)});
    const double width = 2;
    look_down(width);
    auto primary = [&](int32_t code) {
        rkit_record_rays(1);
        render(code);
        const int64_t n = rkit_recorded_rays(nullptr, nullptr, nullptr, 0);
        std::vector<float> rays(size_t(8 * n));
        std::vector<uint8_t> kinds(static_cast<size_t>(n)), hits(static_cast<size_t>(n));
        rkit_recorded_rays(rays.data(), kinds.data(), hits.data(), n);
        rkit_record_rays(0);
        std::multiset<std::array<int, 2>> out;
        std::map<std::array<int, 2>, std::set<int>> quarters;
        int centred = 0;
        for (int64_t i = 0; i < n; i++) {
            // Image position of the ray from its origin on the near plane.
            const double sx = rays[size_t(8 * i)] / (width / W) + W / 2.0, sy = H / 2.0 - rays[size_t(8 * i + 1)] / (width / H);
            const int x = int(std::floor(sx)), y = int(std::floor(sy));
            const int q = int((sx - x) * 2) + 2 * int((sy - y) * 2);
            quarters[{x, y}].insert(q);
            centred += std::fabs(sx - x - 0.25 - 0.5 * (q % 2)) < 1e-3 && std::fabs(sy - y - 0.25 - 0.5 * (q / 2)) < 1e-3;
            out.insert({int(std::lround(sx * 4096)), int(std::lround(sy * 4096))});
        }
        return std::make_tuple(n, quarters, centred, out);
    };
    const auto [n, quarters, centred, rays] = primary(LI_EXECUTE_SUPERSAMPLED);
    EXPECT_EQ(n, 4 * W * H);
    EXPECT_EQ(rkit_rays_cast(), 4 * W * H);
    // A sample drawn within a few millionths of a quarter's side reads, through the float
    // origin, as lying in the next: those few are let pass.
    int whole = 0;
    for (const auto& [p, q] : quarters)
        whole += q.size() == 4;
    EXPECT_GE(whole, W * H - W * H / 5000);
    EXPECT_LE(quarters.size(), size_t(W * H + W * H / 5000));
    EXPECT_LT(centred, W * H / 100) << "the samples are not the quarters' centres";
    EXPECT_EQ(std::get<3>(primary(LI_EXECUTE_SUPERSAMPLED)), rays) << "the same rays again";
    const auto one = primary(LI_EXECUTE_TRACED);
    EXPECT_EQ(std::get<0>(one), W * H);
    EXPECT_EQ(rkit_rays_cast(), W * H);
}

// The rays of a spot-lit scene with a soft shadow, a mirror and a clear sphere, as recorded,
// cast again one by one with rtcIntersect1 and rtcOccluded1 on the same triangles: the same
// answers.
TEST_F(Lamps, TheRecordedRaysAgreeWithEmbree)
{
    const LiMaterial m = matte(), mirror = material("mirror", {{"reflection factor", 0.5}}, {1, 1, 1});
    const LiMaterial glass = material("plastic", {}, {1, 1, 1}, 0.7, 1.5);
    const std::vector<LiPrimitive> prims = {square(0, 0, 4, 0, m), sphere({1, 0, 1}, 0.8, 12, 24, glass),
                                            square(-1.5, 1, 0.7, 0.6, mirror)};
    scene(prims);
    const LiShader spot = LiShaderCreate(LI_SHADER_LIGHT, "spot");
    set(spot, "location", triple(LI_DATA_POINT, {-1, -1, 4}));
    set(spot, "to", triple(LI_DATA_POINT, {0, 0, 0}));
    set(spot, "shadows", number(LI_DATA_BOOLEAN, 1));
    set(spot, "shadow softness", real(0.3));
    set(spot, "shadow quality", number(LI_DATA_INT, 4));
    lights({ambient_light(ka), spot});
    ASSERT_EQ(LiLightCreateShadow(spot), LI_STATUS_OK);
    const double e[3] = {2, -6, 7}, t[3] = {0, 0, 0}, u[3] = {0, 0, 1};
    ASSERT_EQ(LiViewSetPinhole(0, e, t, u, LI_VIEW_PERSPECTIVE, 40), LI_STATUS_OK);
    rkit_record_rays(1);
    render(LI_EXECUTE_TRACED);
    const int64_t n = rkit_recorded_rays(nullptr, nullptr, nullptr, 0);
    std::vector<float> rays(size_t(8 * n));
    std::vector<uint8_t> kinds(static_cast<size_t>(n)), hits(static_cast<size_t>(n));
    ASSERT_EQ(rkit_recorded_rays(rays.data(), kinds.data(), hits.data(), n), n);
    rkit_record_rays(0);
    EXPECT_EQ(n, rkit_rays_cast());
    // The triangles the kit holds, in the scene's frame.
    RTCDevice dev = rtcNewDevice(nullptr);
    RTCScene sc = rtcNewScene(dev);
    for (LiPrimitive p : prims) {
        const int32_t nv = rkit_primitive_vertices(p, nullptr, 0), nt = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<double> pos(size_t(3 * nv));
        std::vector<uint32_t> tri(size_t(3 * nt));
        rkit_primitive_vertices(p, pos.data(), nv);
        rkit_primitive_triangles(p, tri.data(), nt);
        RTCGeometry g = rtcNewGeometry(dev, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, size_t(nv)));
        uint32_t* ix = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, size_t(nt)));
        for (size_t i = 0; i < pos.size(); i++)
            v[i] = float(pos[i]);
        std::copy(tri.begin(), tri.end(), ix);
        rtcCommitGeometry(g);
        rtcAttachGeometry(sc, g);
        rtcReleaseGeometry(g);
    }
    rtcCommitScene(sc);
    int64_t occlusions = 0, differ = 0, shadowed = 0, intersections = 0;
    for (int64_t i = 0; i < n; i++) {
        const float* q = &rays[size_t(8 * i)];
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        bool hit;
        if (kinds[size_t(i)]) {
            RTCRay r{};
            r.org_x = q[0], r.org_y = q[1], r.org_z = q[2], r.dir_x = q[3], r.dir_y = q[4], r.dir_z = q[5];
            r.tnear = q[6], r.tfar = q[7], r.mask = 0xFFFFFFFF;
            rtcOccluded1(sc, &ctx, &r);
            hit = r.tfar < 0;
            occlusions++;
            shadowed += hit;
        } else {
            RTCRayHit r{};
            r.ray.org_x = q[0], r.ray.org_y = q[1], r.ray.org_z = q[2];
            r.ray.dir_x = q[3], r.ray.dir_y = q[4], r.ray.dir_z = q[5];
            r.ray.tnear = q[6], r.ray.tfar = q[7], r.ray.mask = 0xFFFFFFFF;
            r.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(sc, &ctx, &r);
            hit = r.hit.geomID != RTC_INVALID_GEOMETRY_ID;
            intersections++;
        }
        differ += hit != (hits[size_t(i)] != 0);
    }
    rtcReleaseScene(sc);
    rtcReleaseDevice(dev);
    std::printf("%lld rays: %lld occlusion rays, %lld shadowed; %lld differ\n", (long long)n, (long long)occlusions,
                (long long)shadowed, (long long)differ);
    EXPECT_GT(occlusions, W * H);
    EXPECT_GT(shadowed, 1000);
    EXPECT_GT(intersections - W * H, 1000) << "reflected and refracted rays";
    EXPECT_LE(differ, n / 10000);
}

// The new lights' arguments and defaults; their shadows are made and destroyed.
TEST_F(Lamps, PointAndSpotLightsHaveTheirArguments)
{
    const struct {
        const char* light;
        const char* arg;
        int32_t type;
        double v[3];
    } defaults[] = {
        {"point", "location", LI_DATA_POINT, {0, 0, 0}},   {"point", "fall off", LI_DATA_CONVERSION, {0}},
        {"point", "shadow quality", LI_DATA_INT, {1}},     {"point", "shadow softness", LI_DATA_DOUBLE, {0}},
        {"spot", "location", LI_DATA_POINT, {0, 0, 1}},    {"spot", "to", LI_DATA_POINT, {0, 0, 0}},
        {"spot", "cone angle", LI_DATA_DOUBLE, {30}},      {"spot", "cone delta angle", LI_DATA_DOUBLE, {5}},
        {"spot", "beam distribution", LI_DATA_DOUBLE, {2}}, {"spot", "shadows", LI_DATA_BOOLEAN, {0}},
        {"distant", "shadow softness", LI_DATA_DOUBLE, {0}},
    };
    for (const auto& k : defaults) {
        const LiShader s = LiShaderCreate(LI_SHADER_LIGHT, k.light);
        ASSERT_NE(s, 0u) << k.light;
        _data g{};
        ASSERT_EQ(LiShaderGetArg(s, k.arg, &g), LI_STATUS_OK) << k.light << " " << k.arg;
        EXPECT_EQ(g.type, k.type) << k.arg;
        if (k.type == LI_DATA_DOUBLE) {
            EXPECT_EQ(g.value.d, k.v[0]) << k.arg;
        } else if (k.type == LI_DATA_POINT) {
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(g.value.v[i], k.v[i]) << k.arg;
        } else {
            EXPECT_EQ(g.value.i, int32_t(k.v[0])) << k.arg;
        }
        EXPECT_EQ(LiLightCreateShadow(s), LI_STATUS_OK);
        EXPECT_EQ(rkit_light_has_shadow(s), 1);
        EXPECT_EQ(LiLightDestroyShadow(s), LI_STATUS_OK);
        EXPECT_EQ(rkit_light_has_shadow(s), 0);
    }
    _data g{};
    ASSERT_EQ(LiShaderGetArg(LiShaderCreate(LI_SHADER_TRANSPARENCY, "plain"), "refraction index", &g), LI_STATUS_OK);
    EXPECT_EQ(g.value.d, 1);
}

} // namespace
