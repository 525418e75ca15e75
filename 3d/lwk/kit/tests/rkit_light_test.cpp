// Lights and hard shadows: a mesh sphere over a plane under an ambient and a distant light
// against the lighting formula and the sphere's shadow computed here; the light list and shadow
// calls, their refusals; the shadow rays against Embree called directly.
#include <gtest/gtest.h>

#include "rkit.h"
#include "rkit_rows.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

using rkrows::real;
// The record starts zeroed and v[0] to v[2] are filled. The type tag is the caller's choice, so
// the same helper serves points and colours.
_data triple(int32_t type, double a, double b, double c)
{
    _data d{};
    d.type = type;
    d.value.v[0] = a, d.value.v[1] = b, d.value.v[2] = c;
    return d;
}
_data boolean(int32_t on)
{
    _data d{};
    d.type = LI_DATA_BOOLEAN;
    d.value.i = on;
    return d;
}

using V3 = std::array<double, 3>;
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The length is not checked, so a zero vector would come back as NaN. The fixed directions used
// here are all nonzero.
V3 unit(V3 v)
{
    const double l = std::sqrt(dot(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}

// The scene: a sphere of radius R about C as a mesh of triangles with its normals, over the
// square plane z = 0 of half side 4; both white and matte, ambient factor 1, diffuse kd.
constexpr double R = 1, kd = 0.7, a = 0.2;
// With R = 1 the sphere spans z from 0.5 to 2.5, so it hangs clear of the plane.
const V3 C = {0, 0, 1.5};
// The direction from the surface towards the light, about (0.651, 0.391, 0.651). The sphere's
// shadow on z = 0 is therefore centred at (-1.5, -0.9), far enough out to show beside the sphere
// when seen from above.
const V3 L = unit({1, 0.6, 1});
constexpr int W = 200, H = 200;
// World length of one pixel: 8 / 200 = 0.04. It also sets the width of the bands that check()
// leaves out around the silhouette and the shadow's edge.
constexpr double side = 8, px = side / W;

// Builds a latitude and longitude grid from pole to pole. Normals are the unit directions from the
// centre, so shading can be smooth although the triangles are flat. With 64 rings and 128 segments
// it makes 65 * 129 = 8385 vertices and 2 * 128 * 63 = 16128 triangles.
LiPrimitive sphere_mesh(int rings, int segments)
{
    std::vector<double> pos, nor;
    // Both loops include their upper bound: the last column repeats the first at the seam, and
    // each pole is stored once per column. Indexing then needs no wrap-around.
    for (int i = 0; i <= rings; i++)
        for (int j = 0; j <= segments; j++) {
            const double t = pi * i / rings, f = 2 * pi * j / segments;
            const V3 n = {std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)};
            for (int k = 0; k < 3; k++)
                pos.push_back(C[size_t(k)] + R * n[size_t(k)]), nor.push_back(n[size_t(k)]);
        }
    std::vector<uint32_t> idx;
    // The row stride is segments + 1 because of the repeated seam column.
    auto at = [segments](int i, int j) { return uint32_t(i * (segments + 1) + j); };
    for (int i = 0; i < rings; i++)
        for (int j = 0; j < segments; j++) {
            // At the first row both upper corners lie on the pole, so this triangle would have no
            // area and is skipped. The other half of the cell is skipped in the last row for the
            // same reason. The corner order runs down the ring and then round it, which makes the
            // faces point outwards.
            if (i > 0)
                idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            if (i + 1 < rings)
                idx.insert(idx.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    const std::vector<uint32_t> counts(idx.size() / 3, 3);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    // The records run parallel to tokens: entry 0 holds the positions and entry 1 the normals,
    // both indexed by the same vertex number.
    _data rec[2]{};
    rec[0].type = rec[1].type = LI_DATA_TRIPLES;
    rec[0].value.p = pos.data();
    rec[1].value.p = nor.data();
    return LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
}

// Shared scene for the light tests. SetUp points rkrows::into at got, a test calls LiExecute, and
// then check() or a direct pixel read compares got with the formula. The handles are kept as
// members so that a test can alter the lights between renders.
class Lights : public ::testing::Test {
protected:
    std::vector<uint8_t> got;
    LiMaterial material = 0;
    LiShader ambient = 0, sun = 0;
    LiShaderList list = 0;

    void SetUp() override
    {
        // Set before anything can render, since the tests read the picture from got.
        rkrows::into = &got;
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        // Despite its name the record holds 2, the thread count, and it is given before the system
        // starts.
        _data one{};
        one.type = LI_DATA_INT;
        one.value.i = 2;
        LiControlSet(LI_CONTROL_THREADS, &one);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        const LiDriver d = LiDriverCreate(rkrows::entry);
        ASSERT_EQ(LiDriverSet(d), LI_STATUS_OK);
        LiViewSet(LiViewCreate());
        const double eye[3] = {0, 0, 10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
        // A parallel view straight down on a square of side 8 makes pixel to world a plain
        // scaling, which world() depends on. A perspective view would break each expected
        // position.
        ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_VIEW_PARALLEL, side), LI_STATUS_OK);
        LiViewSetResolution(0, W, H, 1.0);
        material = LiMaterialCreate();
        const LiShader m = LiShaderCreate(LI_SHADER_REFLECTANCE, "matte");
        // An ambient factor of 1 lets the ambient light add its intensity unscaled, so a fully
        // shadowed point has the level 255 * 0.2 = 51.
        const _data ka = real(1), k = real(kd);
        LiShaderSetArg(m, "ambient factor", &ka);
        LiShaderSetArg(m, "diffuse factor", &k);
        LiMaterialSetShader(material, m);
        const LiPrimitive s = sphere_mesh(64, 128);
        const int32_t token = LI_TOKEN_POSITION;
        // The corners go counterclockwise seen from above. Only positions are given, so the plane
        // has no normals of its own.
        const double plane[12] = {-4, -4, 0, 4, -4, 0, 4, 4, 0, -4, 4, 0};
        _data rp{};
        rp.type = LI_DATA_TRIPLES;
        rp.value.p = const_cast<double*>(plane);
        const LiPrimitive p = LiPrimitiveCreatePolygon(4, 1, &token, &rp);
        ASSERT_NE(s, 0u);
        ASSERT_NE(p, 0u);
        LiPrimitiveSetMaterial(s, material);
        LiPrimitiveSetMaterial(p, material);
        const LiPrimitive prims[2] = {s, p};
        LiPrimitiveListSet(LiPrimitiveListCreate(2, prims));
        ambient = LiShaderCreate(LI_SHADER_LIGHT, "ambient");
        sun = LiShaderCreate(LI_SHADER_LIGHT, "distant");
        ASSERT_NE(ambient, 0u);
        ASSERT_NE(sun, 0u);
        // The light's direction is the difference of the two points: location minus to is 2L,
        // which has the direction L. Moving both points up by 1 and doubling the length checks
        // that "to" is taken into account and that distance does not matter.
        const _data ia = real(a), loc = triple(LI_DATA_POINT, 2 * L[0], 2 * L[1], 2 * L[2] + 1),
                    to = triple(LI_DATA_POINT, 0, 0, 1), on = boolean(1);
        ASSERT_EQ(LiShaderSetArg(ambient, "intensity", &ia), LI_STATUS_OK);
        ASSERT_EQ(LiShaderSetArg(sun, "location", &loc), LI_STATUS_OK);
        ASSERT_EQ(LiShaderSetArg(sun, "to", &to), LI_STATUS_OK);
        ASSERT_EQ(LiShaderSetArg(sun, "shadows", &on), LI_STATUS_OK);
        const LiShader both[2] = {ambient, sun};
        list = LiShaderListCreate(2, both);
        ASSERT_EQ(LiLightListSet(list), LI_STATUS_OK);
        // A cast shadow takes both the "shadows" argument and this call.
        // NoShadowBelowTheShadowCodeNorWithTheShadowOff removes each in turn.
        ASSERT_EQ(LiLightCreateShadow(sun), LI_STATUS_OK);
    }
    // The library is shut down before the pointer is cleared, so rkrows::into stays valid during
    // shutdown and does not outlive got.
    void TearDown() override
    {
        LiTerminate();
        rkrows::into = nullptr;
    }
    // Reads the first of the pixel's three bytes. That is enough for the plane because the surface
    // and both lights are white.
    double level(int x, int y) const { return got[3 * (size_t(y) * W + size_t(x))]; }
    // The point of the plane under the pixel's centre. Row 0 is the top of the picture, so y is
    // flipped: pixel (0, 0) gives (-3.98, 3.98, 0).
    static V3 world(int x, int y) { return {(x + 0.5 - W / 2.0) * px, (H / 2.0 - y - 0.5) * px, 0}; }
    // The distance from the sphere's centre to the ray from plane point q towards the light.
    static double to_ray(const V3& q)
    {
        const V3 d = {C[0] - q[0], C[1] - q[1], C[2] - q[2]};
        const double t = dot(d, L);
        // If the centre lies behind the ray's start, the ray cannot meet the sphere, and the large
        // value sorts the point as lit. The max keeps rounding from putting a tiny negative number
        // under the root.
        return t <= 0 ? 1e9 : std::sqrt(std::max(0.0, dot(d, d) - t * t));
    }
    // The bad_ fields count pixels off by more than one level within their group. worst and psnr
    // cover the sphere alone, in levels and in decibels.
    struct Count {
        int sphere = 0, shadow = 0, lit = 0, bad_shadow = 0, bad_lit = 0;
        double psnr = 0;
        int worst = 0;
    };
    // Sorts each pixel by geometry alone into sphere, shadowed plane, lit plane or none of them,
    // then compares it with the level expected there. Pixels too near a border to be decided are
    // not counted.
    Count check() const
    {
        Count c;
        double se = 0;
        // The plane's normal is (0, 0, 1), so its cosine to the light is L[2]. Lit is 255 * (0.2 +
        // 0.7 * 0.651), about 167, and dark is 51.
        const double lit = 255 * (a + kd * L[2]), dark = 255 * a;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const V3 q = world(x, y);
                const double r2 = q[0] * q[0] + q[1] * q[1];
                // The outer 5 percent of the radius is left out, because the normal turns quickly
                // there and a small shift in position would change the level a lot. The centre
                // lies at x = y = 0, so q alone gives the distance.
                if (r2 < 0.95 * 0.95 * R * R) {
                    const V3 n = {q[0] / R, q[1] / R, std::sqrt(R * R - r2) / R};
                    // The side turned away from the light gets the ambient term alone. That equals
                    // its shadowed level, so the sphere's expected picture is the same with
                    // shadows on or off.
                    const double want = 255 * (a + kd * std::max(0.0, dot(n, L)));
                    for (int ch = 0; ch < 3; ch++) {
                        const double e = got[3 * (size_t(y) * W + size_t(x)) + size_t(ch)] - want;
                        se += e * e;
                        c.worst = std::max(c.worst, int(std::lround(std::fabs(e))));
                    }
                    c.sphere++;
                } else if (r2 > (R + px) * (R + px) && std::fabs(q[0]) < 3.9 && std::fabs(q[1]) < 3.9) {
                    const double d = to_ray(q);
                    // Rays passing between 0.96 and 1.04 from the centre are counted in neither
                    // group, since the faceted mesh and pixel sampling may decide them either way.
                    if (d < R - px) {
                        c.shadow++;
                        c.bad_shadow += std::fabs(level(x, y) - dark) > 1;
                    } else if (d > R + px) {
                        c.lit++;
                        c.bad_lit += std::fabs(level(x, y) - lit) > 1;
                    }
                }
            }
        // The squared error is averaged over three channels per sphere pixel. An exact picture
        // gives infinity, which passes the lower bound; having no sphere pixels gives NaN, which
        // fails it.
        c.psnr = 10 * std::log10(255.0 * 255.0 / (se / (3.0 * c.sphere)));
        return c;
    }
};

TEST_F(Lights, TheSphereFollowsTheFormulaAndCastsItsShadowOnThePlane)
{
    ASSERT_EQ(LiExecute(LI_EXECUTE_SHADOWS), LI_STATUS_OK);
    ASSERT_EQ(got.size(), size_t(3 * W * H));
    const Count c = check();
    // The lower bounds on the counts keep the test from passing on an empty comparison. The disc
    // of radius 0.95 should cover about 1770 pixels.
    EXPECT_GT(c.sphere, 1000);
    EXPECT_LE(c.worst, 3);
    // 40 dB corresponds to a root mean square error of 2.55 levels.
    EXPECT_GE(c.psnr, 40.0);
    RecordProperty("psnr", std::to_string(c.psnr));
    std::printf("sphere: %d pixels, worst %d levels, %.1f dB; plane: %d shadowed, %d lit\n", c.sphere, c.worst, c.psnr,
                c.shadow, c.lit);
    EXPECT_GT(c.shadow, 500);
    EXPECT_GT(c.lit, 5000);
    EXPECT_EQ(c.bad_shadow, 0);
    EXPECT_EQ(c.bad_lit, 0);
}

// Without shadows every plane pixel is lit, the sphere the same: below the shadow code, with
// "shadows" false, and with the shadow destroyed.
TEST_F(Lights, NoShadowBelowTheShadowCodeNorWithTheShadowOff)
{
    const _data off = boolean(0), on = boolean(1);
    // The cases run in order on one scene, and each starts from the state the one before it left.
    const struct {
        const char* name;
        int32_t code;
        std::function<void()> prepare;
    } cases[] = {
        {"textures code", LI_EXECUTE_TEXTURES, [] {}},
        {"shadows false", LI_EXECUTE_SHADOWS, [&] { LiShaderSetArg(sun, "shadows", &off); }},
        {"shadow destroyed", LI_EXECUTE_SHADOWS,
         [&] {
             // The argument is switched back on first, so the missing shadow is the only thing
             // left that can keep the plane lit.
             LiShaderSetArg(sun, "shadows", &on);
             ASSERT_EQ(LiLightDestroyShadow(sun), LI_STATUS_OK);
         }},
    };
    for (const auto& k : cases) {
        k.prepare();
        ASSERT_EQ(LiExecute(k.code), LI_STATUS_OK) << k.name;
        const Count c = check();
        // Each pixel where a shadow would fall must differ from the dark level, so the count of
        // bad ones equals the whole group.
        EXPECT_EQ(c.bad_shadow, c.shadow) << k.name;
        EXPECT_EQ(c.bad_lit, 0) << k.name;
        EXPECT_LE(c.worst, 3) << k.name;
    }
    // The traced codes cast shadows too.
    LiLightCreateShadow(sun);
    ASSERT_EQ(LiExecute(LI_EXECUTE_TRACED), LI_STATUS_OK);
    const Count c = check();
    EXPECT_EQ(c.bad_shadow, 0);
    EXPECT_EQ(c.bad_lit, 0);
}

// The eye light lights from the viewer; the colour and intensity scale every light.
TEST_F(Lights, EyeLightAndColoursScaleTheHit)
{
    const LiShader eye = LiShaderCreate(LI_SHADER_LIGHT, "eye");
    const _data half = real(0.5), tint = triple(LI_DATA_COLOUR, 1, 0.5, 0);
    LiShaderSetArg(eye, "intensity", &half);
    LiShaderSetArg(eye, "colour", &tint);
    // This list replaces the one from SetUp, so the ambient and the distant light add nothing to
    // the levels below.
    const LiShaderList one = LiShaderListCreate(1, &eye);
    ASSERT_EQ(LiLightListSet(one), LI_STATUS_OK);
    ASSERT_EQ(LiExecute(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    // Sphere top: n = v = (0, 0, 1); the plane faces the eye too.
    const uint8_t* top = &got[3 * (size_t(H / 2) * W + W / 2)];
    // Red is 255 * 0.5 * 0.7, about 89. Green is half of that, and blue is exactly 0 because the
    // tint has none.
    EXPECT_NEAR(top[0], 255 * 0.5 * kd, 1);
    EXPECT_NEAR(top[1], 255 * 0.25 * kd, 1);
    EXPECT_EQ(top[2], 0);
    // Pixel (5, 5) lies near (-3.78, 3.78), on the plane well outside the sphere. Its level
    // matches the sphere's top although it is farther from the eye, so the light does not fade
    // with distance.
    const uint8_t* plane = &got[3 * (size_t(5) * W + 5)];
    EXPECT_NEAR(plane[0], 255 * 0.5 * kd, 1);
}

// A snapshot of what a refused call must not touch: the number of live objects of each kind, the
// light list in use and whether the sun has a shadow.
struct Kit {
    int32_t live[LI_KIND_COUNT];
    LiShaderList list;
    int32_t shadow;
    bool operator==(const Kit& o) const
    {
        return std::equal(live, live + LI_KIND_COUNT, o.live) && list == o.list && shadow == o.shadow;
    }
};

// Refused calls leave the light list and the shadows as they were.
TEST_F(Lights, RefusedLightCallsChangeNothing)
{
    auto now = [&] {
        Kit k{};
        for (int i = 0; i < LI_KIND_COUNT; i++)
            k.live[i] = rkit_live(i);
        k.list = rkit_light_list();
        k.shadow = rkit_light_has_shadow(sun);
        return k;
    };
    // These objects are made before the first snapshot, so that creating them is not mistaken for
    // a side effect of a refused call.
    const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    const LiShaderList mixed = LiShaderListCreate(1, &colour);
    const LiShader gone = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    LiShaderDestroy(gone);
    const Kit before = now();
    // The statuses differ by cause. For creating a shadow, an ambient light is a valid light of
    // the wrong sort and gives a bad argument, while a colour shader or a destroyed light is no
    // light handle at all.
    const struct {
        const char* name;
        std::function<LiStatus()> call;
        LiStatus want;
    } cases[] = {
        {"list of a colour shader", [&] { return LiLightListSet(mixed); }, LI_STATUS_BAD_ARGUMENT},
        {"list destroyed", [&] { return LiLightListSet(LiShaderListCreate(0, nullptr) + 7); }, LI_STATUS_BAD_HANDLE},
        {"shadow of ambient", [&] { return LiLightCreateShadow(ambient); }, LI_STATUS_BAD_ARGUMENT},
        {"shadow of a colour shader", [&] { return LiLightCreateShadow(colour); }, LI_STATUS_BAD_HANDLE},
        {"shadow of a gone light", [&] { return LiLightCreateShadow(gone); }, LI_STATUS_BAD_HANDLE},
        {"no shadow to destroy", [&] { return LiLightDestroyShadow(ambient); }, LI_STATUS_NOT_FOUND},
    };
    for (const auto& k : cases) {
        // Taken afresh for each case because one of the calls creates a list of its own before it
        // is refused.
        const Kit start = now();
        EXPECT_EQ(k.call(), k.want) << k.name;
        Kit after = now();
        // Only this one count is excused; the other kinds, the light list and the shadow are still
        // compared.
        after.live[LI_KIND_SHADER_LIST] = start.live[LI_KIND_SHADER_LIST]; // the empty list made above
        EXPECT_TRUE(after == start) << k.name;
    }
    EXPECT_EQ(rkit_light_list(), before.list);
    // An unknown light name gives the handle 0, and the reason is read from the last status.
    EXPECT_EQ(LiShaderCreate(LI_SHADER_LIGHT, "candle"), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_NOT_FOUND);
    // The defaults of a new distant light.
    const LiShader d = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    // Components left out of the braces are zero. The type column also decides below which member
    // of the value is compared.
    const struct {
        const char* arg;
        int32_t type;
        double v[3];
    } defaults[] = {{"intensity", LI_DATA_DOUBLE, {1}},          {"colour", LI_DATA_COLOUR, {1, 1, 1}},
                    {"location", LI_DATA_POINT, {0, 0, 1}},      {"to", LI_DATA_POINT, {0, 0, 0}},
                    {"shadows", LI_DATA_BOOLEAN, {0}}};
    for (const auto& k : defaults) {
        _data g{};
        ASSERT_EQ(LiShaderGetArg(d, k.arg, &g), LI_STATUS_OK) << k.arg;
        EXPECT_EQ(g.type, k.type) << k.arg;
        if (k.type == LI_DATA_DOUBLE)
            EXPECT_EQ(g.value.d, k.v[0]);
        else if (k.type == LI_DATA_BOOLEAN)
            EXPECT_EQ(g.value.i, 0);
        else
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(g.value.v[i], k.v[i]) << k.arg;
    }
    // The shadow resolution is kept as given.
    _data res{};
    res.type = LI_DATA_INT2;
    res.value.i = 412;
    ASSERT_EQ(LiShaderSetArg(d, "shadow resolution", &res), LI_STATUS_OK);
    _data back{};
    ASSERT_EQ(LiShaderGetArg(d, "shadow resolution", &back), LI_STATUS_OK);
    EXPECT_EQ(back.type, LI_DATA_INT2);
    EXPECT_EQ(back.value.i, 412);
}

// The kit's shadow rays on random triangles give the flags of rtcOccluded1 on the same rays, on
// one thread and shared out to several, fewer rays than one run and many runs; the recording
// keeps each ray with its flag.
TEST(ShadowRays, AgreeWithEmbreeOnRandomTriangles)
{
    struct Case {
        int rays, threads;
    };
    // The two cases of 30001 rays differ only in threads, so a fault in sharing out the work would
    // show up between them.
    for (const Case cs : {Case{2000, 0}, Case{30001, 1}, Case{30001, 4}, Case{100000, 0}}) {
        SCOPED_TRACE(testing::Message() << cs.rays << " rays on " << cs.threads << " threads");
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        _data threads{};
        threads.type = LI_DATA_INT;
        threads.value.i = cs.threads;
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &threads), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        // Seeding inside the loop gives each case the same triangles, and a smaller case uses the
        // first rays of a larger one.
        std::mt19937 g(7);
        std::uniform_real_distribution<double> u(-1, 1);
        const int nt = 400;
        std::vector<double> pos(9 * nt);
        // Each triangle takes nine numbers: a random centre, then three corners within 0.2 of it
        // along each axis. Small scattered triangles leave gaps, so some rays escape.
        for (int i = 0; i < nt; i++) {
            const double c[3] = {u(g), u(g), u(g)};
            for (int k = 0; k < 9; k++)
                pos[size_t(9 * i + k)] = c[k % 3] + 0.2 * u(g);
        }
        // No vertices are shared between triangles, so the indices simply count up.
        std::vector<uint32_t> idx(3 * nt), counts(nt, 3);
        for (uint32_t i = 0; i < idx.size(); i++)
            idx[i] = i;
        const int32_t token = LI_TOKEN_POSITION;
        _data rec{};
        rec.type = LI_DATA_TRIPLES;
        rec.value.p = pos.data();
        const LiPrimitive m = LiPrimitiveCreateMesh(nt, nullptr, counts.data(), idx.data(), 1, &token, &rec);
        LiPrimitiveListSet(LiPrimitiveListCreate(1, &m));
        const int n = cs.rays;
        std::vector<double> pts(3 * n), nor(3 * n);
        for (int i = 0; i < n; i++) {
            // The normals are random and unrelated to the triangles; they matter here only as the
            // direction in which a ray's start is moved.
            const V3 q = unit({u(g), u(g), u(g)});
            for (int k = 0; k < 3; k++)
                pts[size_t(3 * i + k)] = 0.8 * u(g), nor[size_t(3 * i + k)] = q[size_t(k)];
        }
        // Deliberately not of unit length. The recorded directions are compared with the
        // normalised vector below, so the kit has to normalise it.
        const double dir[3] = {0.3, -0.2, 1};
        std::vector<uint8_t> flags(n);
        // Recording is on just around this one call, so the record holds exactly n rays.
        rkit_record_rays(1);
        ASSERT_EQ(rkit_shadow_rays(dir, n, pts.data(), nor.data(), flags.data()), LI_STATUS_OK);
        // Eight floats are kept per ray. The first three are compared as the origin and the next
        // three as the direction.
        std::vector<float> kept(8 * size_t(n));
        std::vector<uint8_t> kinds(static_cast<size_t>(n)), hits(static_cast<size_t>(n));
        ASSERT_EQ(rkit_recorded_rays(kept.data(), kinds.data(), hits.data(), n), n);
        rkit_record_rays(0);
        // The distance each start is moved along its normal. It is asked of the kit rather than
        // assumed, because the origins rebuilt below must match bit for bit.
        const double off = rkit_shadow_offset();
        EXPECT_GT(off, 0);
        // A device and scene separate from the kit's give an independent answer for the same
        // triangles.
        RTCDevice dev = rtcNewDevice(nullptr);
        RTCScene sc = rtcNewScene(dev);
        RTCGeometry geo = rtcNewGeometry(dev, RTC_GEOMETRY_TYPE_TRIANGLE);
        float* v = static_cast<float*>(
            rtcSetNewGeometryBuffer(geo, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * nt));
        uint32_t* t = static_cast<uint32_t*>(
            rtcSetNewGeometryBuffer(geo, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), nt));
        for (size_t i = 0; i < pos.size(); i++)
            v[i] = float(pos[i]);
        for (size_t i = 0; i < idx.size(); i++)
            t[i] = idx[i];
        // The buffers have to be filled before the geometry is committed, and the scene is
        // committed after attaching. The scene keeps its own reference, so the local one can be
        // released at once.
        rtcCommitGeometry(geo);
        rtcAttachGeometry(sc, geo);
        rtcReleaseGeometry(geo);
        rtcCommitScene(sc);
        const V3 l = unit({dir[0], dir[1], dir[2]});
        // Recorded in any order: each recorded ray is one of the rays with its flag.
        std::map<std::array<float, 3>, int> ray_at;
        // Origins are computed in double and then narrowed to float. The lookup needs exact
        // equality, so another order of rounding would lose matches.
        for (int i = 0; i < n; i++)
            ray_at[{float(pts[size_t(3 * i)] + off * nor[size_t(3 * i)]),
                    float(pts[size_t(3 * i + 1)] + off * nor[size_t(3 * i + 1)]),
                    float(pts[size_t(3 * i + 2)] + off * nor[size_t(3 * i + 2)])}] = i;
        int wrong_records = 0;
        for (int i = 0; i < n; i++) {
            const float* r = &kept[8 * size_t(i)];
            const auto at = ray_at.find({r[0], r[1], r[2]});
            // The test for a missing origin comes before the use of at->second, and the short
            // circuit keeps the end iterator from being dereferenced.
            wrong_records += kinds[size_t(i)] != 1 || at == ray_at.end() ||
                             hits[size_t(i)] != flags[size_t(at->second)] || r[3] != float(l[0]) ||
                             r[4] != float(l[1]) || r[5] != float(l[2]);
        }
        EXPECT_EQ(wrong_records, 0);
        int differ = 0, shadowed = 0;
        for (int i = 0; i < n; i++) {
            RTCIntersectContext ctx;
            rtcInitIntersectContext(&ctx);
            // Zeroing the ray sets tnear to 0, so the search covers everything from the moved
            // origin to infinity.
            RTCRay r{};
            r.org_x = float(pts[size_t(3 * i)] + off * nor[size_t(3 * i)]);
            r.org_y = float(pts[size_t(3 * i + 1)] + off * nor[size_t(3 * i + 1)]);
            r.org_z = float(pts[size_t(3 * i + 2)] + off * nor[size_t(3 * i + 2)]);
            r.dir_x = float(l[0]), r.dir_y = float(l[1]), r.dir_z = float(l[2]);
            r.tfar = INFINITY;
            r.mask = 0xFFFFFFFF;
            rtcOccluded1(sc, &ctx, &r);
            // rtcOccluded1 reports a hit by setting tfar to minus infinity and leaves it unchanged
            // on a miss.
            const bool hit = r.tfar < 0;
            shadowed += hit;
            differ += hit != (flags[size_t(i)] != 0);
        }
        rtcReleaseScene(sc);
        rtcReleaseDevice(dev);
        EXPECT_EQ(differ, 0);
        // Between a tenth and nine tenths of the rays must be blocked. Otherwise flags that were
        // all equal could agree without proving much.
        EXPECT_GT(shadowed, n / 10);
        EXPECT_LT(shadowed, n - n / 10);
        // Shut down within the loop so that the next case can start the system with its own thread
        // count.
        LiTerminate();
    }
}

// The cylinder: every vertex on its radius about the axis, between the two ends; an open
// surface facing out, each edge of two triangles but those of its two end circles (its ends are
// disks of their own); a degenerate one refused.
TEST(Cylinder, IsAClosedMeshFacingOut)
{
    ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
    // The axis is parallel to z at x = 1, y = 2 and runs from z = 3 to 253, so the checks below
    // can treat radius and height separately.
    const double base[3] = {1, 2, 3}, top[3] = {1, 2, 253};
    const LiPrimitive c = LiPrimitiveCreateCylinder(base, top, 30);
    ASSERT_NE(c, 0u);
    std::vector<double> v(3 * 1000);
    const int32_t nv = rkit_primitive_vertices(c, v.data(), 1000);
    ASSERT_GT(nv, 0);
    for (int32_t i = 0; i < nv; i++) {
        const double dx = v[size_t(3 * i)] - 1, dy = v[size_t(3 * i + 1)] - 2, z = v[size_t(3 * i + 2)];
        EXPECT_NEAR(std::hypot(dx, dy), 30, 1e-9);
        EXPECT_TRUE(std::fabs(z - 3) < 1e-9 || std::fabs(z - 253) < 1e-9);
    }
    std::vector<uint32_t> t(3 * 4000);
    const int32_t nt = rkit_primitive_triangles(c, t.data(), 4000);
    ASSERT_GT(nt, 0);
    // Edges are keyed by the positions of their ends, not by vertex numbers, so triangles meeting
    // at duplicated vertices still count as neighbours. This needs the duplicates to have
    // identical coordinates.
    std::map<std::pair<V3, V3>, int> edges;
    auto at = [&](uint32_t k) { return V3{v[3 * k], v[3 * k + 1], v[3 * k + 2]}; };
    for (int32_t i = 0; i < nt; i++) {
        const V3 a = at(t[size_t(3 * i)]), b = at(t[size_t(3 * i + 1)]), d = at(t[size_t(3 * i + 2)]);
        const V3 e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const V3 n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The triangle's centre measured from the cylinder's middle (1, 2, 128), with 128 = (3 +
        // 253) / 2. A positive dot product with the normal means the face points away from the
        // inside.
        const V3 centre = {(a[0] + b[0] + d[0]) / 3 - 1, (a[1] + b[1] + d[1]) / 3 - 2, (a[2] + b[2] + d[2]) / 3 - 128};
        EXPECT_GT(dot(n, centre), 0) << "triangle " << i << " faces in";
        for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}})
            edges[std::minmax(p, q)]++;
    }
    int rims = 0;
    for (const auto& [e, n] : edges) {
        // A rim edge has both ends at the same height, and that height is one of the two ends.
        // Edges running up the wall fail the first part.
        const bool rim = std::fabs(e.first[2] - e.second[2]) < 1e-9 &&
                         (std::fabs(e.first[2] - 3) < 1e-9 || std::fabs(e.first[2] - 253) < 1e-9);
        EXPECT_EQ(n, rim ? 1 : 2);
        rims += rim;
    }
    // Asks for at least 48 segments round each of the two end circles.
    EXPECT_GE(rims, 2 * 48);
    // Equal end points leave no axis, and the radius of 0 below leaves no surface. Both must give
    // the handle 0.
    EXPECT_EQ(LiPrimitiveCreateCylinder(base, base, 30), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiPrimitiveCreateCylinder(base, top, 0), 0u);
    LiTerminate();
}

} // namespace
