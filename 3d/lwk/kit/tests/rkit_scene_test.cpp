// The kit's scene and raster loop: polygons and meshes cut into triangles against the
// shoelace area, images of spheres, boxes and squares against closed forms, clipping, grounds,
// the break key, the kept scene, and every pixel's hit against Embree called directly, in
// images of any size on any number of threads.
#include <gtest/gtest.h>

#include "rkit.h"

#include <embree3/rtcore.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

// A program driver that keeps the rows it is sent.
struct Rows {
    std::vector<std::string> calls;
    std::vector<uint8_t> rgb;
    std::vector<int32_t> order;
    int32_t width = 0, interrupt_at = -1, checks = 0;
};
Rows* rows = nullptr;

LiStatus on_display_begin(LiDriver)
{
    rows->calls.push_back("display_begin");
    return LI_STATUS_OK;
}
LiStatus on_display_end(LiDriver)
{
    rows->calls.push_back("display_end");
    return LI_STATUS_OK;
}
LiStatus on_image_type(int32_t t)
{
    rows->calls.push_back("image_type " + std::to_string(t));
    return LI_STATUS_OK;
}
LiStatus on_image_begin(int32_t x0, int32_t x1, int32_t, int32_t)
{
    rows->calls.push_back("image_begin");
    rows->width = x1 - x0 + 1;
    return LI_STATUS_OK;
}
LiStatus on_image_end(void)
{
    rows->calls.push_back("image_end");
    return LI_STATUS_OK;
}
LiStatus on_scan(int32_t y, const uint8_t* p)
{
    rows->order.push_back(y);
    rows->rgb.insert(rows->rgb.end(), p, p + 3 * rows->width);
    return LI_STATUS_OK;
}
LiStatus on_check(void) { return rows->checks++ == rows->interrupt_at ? LI_STATUS_INTERRUPTED : LI_STATUS_OK; }
LiStatus parts(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    static const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(on_display_begin)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(on_display_end)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(on_image_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(on_image_begin)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(on_image_end)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(on_scan)},
        {LI_CALLBACK_CHECK_INTERRUPT, reinterpret_cast<LiFunction>(on_check)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
int rows_entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "rows";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

using V3 = std::array<double, 3>;

_data triples(const double* p)
{
    _data d{};
    d.type = LI_DATA_TRIPLES;
    d.value.p = const_cast<double*>(p);
    return d;
}

_data colour(double r, double g, double b)
{
    _data d{};
    d.type = LI_DATA_COLOUR;
    d.value.v[0] = r, d.value.v[1] = g, d.value.v[2] = b;
    return d;
}

LiPrimitive polygon(const std::vector<V3>& p)
{
    const int32_t token = LI_TOKEN_POSITION;
    const _data r = triples(p[0].data());
    return LiPrimitiveCreatePolygon(int32_t(p.size()), 1, &token, &r);
}

// The colour that names number i, and back.
std::array<double, 3> code_colour(uint32_t i)
{
    return {(i & 0xFF) / 255.0, ((i >> 8) & 0xFF) / 255.0, ((i >> 16) & 0xFF) / 255.0};
}
uint32_t code_of(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

double shoelace(const std::vector<std::array<double, 2>>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); i++)
        a += p[i][0] * p[(i + 1) % p.size()][1] - p[(i + 1) % p.size()][0] * p[i][1];
    return a / 2;
}

bool in_polygon(const std::vector<std::array<double, 2>>& p, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i][1] > y) != (p[j][1] > y) && x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            in = !in;
    return in;
}

class Scene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        const _data one = [] {
            _data d{};
            d.type = LI_DATA_INT;
            d.value.i = 2;
            return d;
        }();
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &one), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        rows = &rows_;
        driver_ = LiDriverCreate(rows_entry);
        ASSERT_EQ(LiDriverSet(driver_), LI_STATUS_OK);
        view_ = LiViewCreate();
        ASSERT_EQ(LiViewSet(view_), LI_STATUS_OK);
    }
    void TearDown() override
    {
        LiTerminate();
        rows = nullptr;
    }
    // Gives the primitive a material whose colour shader has that colour.
    void paint(LiPrimitive p, const std::array<double, 3>& c)
    {
        const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        const _data d = colour(c[0], c[1], c[2]);
        LiShaderSetArg(s, "colour", &d);
        const LiMaterial m = LiMaterialCreate();
        LiMaterialSetShader(m, s);
        LiPrimitiveSetMaterial(p, m);
    }
    void scene(const std::vector<LiPrimitive>& p)
    {
        list_ = LiPrimitiveListCreate(int32_t(p.size()), p.data());
        ASSERT_EQ(LiPrimitiveListSet(list_), LI_STATUS_OK);
    }
    void look(V3 eye, V3 target, V3 up, int32_t kind, double extent, int32_t w, int32_t h)
    {
        ASSERT_EQ(LiViewSetPinhole(0, eye.data(), target.data(), up.data(), kind, extent), LI_STATUS_OK);
        ASSERT_EQ(LiViewSetResolution(0, w, h, 1.0), LI_STATUS_OK);
        w_ = w, h_ = h;
    }
    LiStatus render(int32_t code)
    {
        rows_ = Rows{};
        return LiExecute(code);
    }
    const uint8_t* at(int32_t x, int32_t y) const { return &rows_.rgb[3 * (size_t(y) * size_t(w_) + size_t(x))]; }
    // A square of side s facing the direction n, centred at c.
    static std::vector<V3> square(V3 c, double s, V3 e1, V3 e2)
    {
        std::vector<V3> p;
        const double k[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& q : k)
            p.push_back({c[0] + s / 2 * (q[0] * e1[0] + q[1] * e2[0]), c[1] + s / 2 * (q[0] * e1[1] + q[1] * e2[1]),
                         c[2] + s / 2 * (q[0] * e1[2] + q[1] * e2[2])});
        return p;
    }
    Rows rows_;
    LiDriver driver_ = 0;
    LiView view_ = 0;
    LiReference list_ = 0;
    int32_t w_ = 0, h_ = 0;
};

// Polygons in tilted planes, with and without holes: the triangles cover exactly the area
// between the outline and the holes, each lies inside it, and each faces the polygon's front.
TEST_F(Scene, PolygonsAreCutIntoTrianglesThatCoverThem)
{
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-1, 1);
    struct Case {
        std::vector<std::array<double, 2>> outline;
        std::vector<std::vector<std::array<double, 2>>> holes;
        bool mur = false;  // upright in x and z, where the sills and heads stay exactly level
    };
    std::vector<Case> cases = {
        {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}},
        {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, {}},                            // L
        {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}},            // frame
        {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{6, 1}, {6, 3}, {8, 3}, {8, 1}}}},
        {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}},            // U
        // Windows level with one another: their sills and heads on common lines.
        {{{0, 0}, {60, 0}, {60, 25}, {0, 25}},
         {{{10.5845, 8}, {10.5845, 21}, {19.5845, 21}, {19.5845, 8}}, {{40.6222, 8}, {40.6222, 21}, {49.6222, 21}, {49.6222, 8}}},
         true},
        {{{0, 0}, {60, 0}, {60, 25}, {0, 25}},
         {{{5, 8}, {14, 8}, {14, 21}, {5, 21}}, {{25, 8}, {34, 8}, {34, 21}, {25, 21}}, {{45, 8}, {54, 8}, {54, 21}, {45, 21}}},
         true},
    };
    for (size_t k = cases.size() - 2, fin = cases.size(); k < fin; k++) {
        Case c = cases[k];
        c.mur = false;
        std::reverse(c.outline.begin(), c.outline.end());
        cases.push_back(c);
        c.mur = true;
        cases.push_back(c);
    }
    // Random stars with a hole round the centre, given clockwise or not.
    for (int s = 0; s < 20; s++) {
        Case c;
        const int n = 5 + s % 9;
        for (int i = 0; i < 2 * n; i++) {
            const double a = 2 * pi * i / (2 * n), r = i % 2 ? 1.5 + 0.5 * u(g) : 4 + u(g);
            c.outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        const double h = 0.4 + 0.3 * std::fabs(u(g));
        std::vector<std::array<double, 2>> hole = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        if (s % 2)
            std::reverse(hole.begin(), hole.end());
        c.holes.push_back(hole);
        if (s % 3 == 0)
            std::reverse(c.outline.begin(), c.outline.end());
        cases.push_back(c);
    }
    for (size_t ci = 0; ci < cases.size(); ci++) {
        const Case& c = cases[ci];
        // The plane: a random rotation of z = 0, moved.
        double a = u(g) * pi, b = u(g) * pi;
        V3 o = {u(g) * 10, u(g) * 10, u(g) * 10};
        if (c.mur)
            a = 0, b = pi / 2, o = {-70, -10, 0};
        const V3 e1 = {std::cos(a), std::sin(a), 0};
        const V3 e2 = {-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), c.mur ? 1.0 : std::sin(b)};
        std::vector<V3> pts;
        std::vector<uint32_t> counts, index;
        auto put = [&](const std::vector<std::array<double, 2>>& loop) {
            counts.push_back(uint32_t(loop.size()));
            for (const auto& q : loop) {
                index.push_back(uint32_t(pts.size()));
                pts.push_back({o[0] + q[0] * e1[0] + q[1] * e2[0], o[1] + q[0] * e1[1] + q[1] * e2[1],
                               o[2] + q[0] * e1[2] + q[1] * e2[2]});
            }
        };
        put(c.outline);
        for (const auto& h : c.holes)
            put(h);
        const uint32_t loops = uint32_t(counts.size());
        const int32_t token = LI_TOKEN_POSITION;
        const _data r = triples(pts[0].data());
        const LiPrimitive p = c.holes.empty() ? polygon(pts)
                                              : LiPrimitiveCreateMesh(1, &loops, counts.data(), index.data(), 1, &token, &r);
        ASSERT_NE(p, 0u) << ci;
        std::vector<uint32_t> t(3 * size_t(rkit_primitive_triangles(p, nullptr, 0)));
        rkit_primitive_triangles(p, t.data(), int32_t(t.size() / 3));
        double expected = std::fabs(shoelace(c.outline));
        for (const auto& h : c.holes)
            expected -= std::fabs(shoelace(h));
        const double front = shoelace(c.outline) > 0 ? 1 : -1;
        double covered = 0;
        for (size_t q = 0; q < t.size(); q += 3) {
            // Back into the plane's coordinates.
            std::array<double, 2> v[3];
            for (int k = 0; k < 3; k++) {
                const V3& w = pts[t[q + size_t(k)]];
                const double d[3] = {w[0] - o[0], w[1] - o[1], w[2] - o[2]};
                v[k] = {d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2], d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2]};
            }
            const double area = shoelace({v[0], v[1], v[2]});
            EXPECT_GT(area * front, 0) << ci << " triangle " << q / 3 << " faces backwards";
            covered += std::fabs(area);
            const double cx = (v[0][0] + v[1][0] + v[2][0]) / 3, cy = (v[0][1] + v[1][1] + v[2][1]) / 3;
            EXPECT_TRUE(in_polygon(c.outline, cx, cy)) << ci;
            for (const auto& h : c.holes)
                EXPECT_FALSE(in_polygon(h, cx, cy)) << ci;
        }
        EXPECT_NEAR(covered, expected, 1e-9 * std::max(1.0, expected)) << ci;
    }
}

TEST_F(Scene, MalformedMeshesAndPolygonsAreRefused)
{
    const double p[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int32_t pos = LI_TOKEN_POSITION, bad = 77;
    const _data r = triples(p);
    const uint32_t two = 2, four = 4, one = 1, zero = 0;
    const uint32_t idx[4] = {0, 1, 2, 3};
    struct Case {
        const char* what;
        int32_t faces;
        const uint32_t *loops, *counts;
        const int32_t* token;
    };
    const Case cases[] = {{"no face", 0, nullptr, &four, &pos},
                          {"a loop of two", 1, nullptr, &two, &pos},
                          {"a face of no loop", 1, &zero, &four, &pos},
                          {"an unknown token", 1, &one, &four, &bad}};
    for (const Case& c : cases) {
        const int32_t before = rkit_live(LI_KIND_PRIMITIVE);
        EXPECT_EQ(LiPrimitiveCreateMesh(c.faces, c.loops, c.counts, idx, 1, c.token, &r), 0u) << c.what;
        EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT) << c.what;
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), before) << c.what;
    }
    // A polygon with no area is kept, with no triangle.
    const double line[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const _data l = triples(line);
    const LiPrimitive flat = LiPrimitiveCreatePolygon(3, 1, &pos, &l);
    ASSERT_NE(flat, 0u);
    EXPECT_EQ(rkit_primitive_triangles(flat, nullptr, 0), 0);
}

// A one-sided mesh sphere of radius R at the origin with its exact normals.
LiPrimitive sphere_mesh(double R)
{
    const int nu = 256, nv = 128;
    std::vector<double> pos, nor;
    for (int j = 0; j <= nv; j++)
        for (int i = 0; i <= nu; i++) {
            const double th = pi * j / nv, ph = 2 * pi * i / nu;
            const double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
            for (int k = 0; k < 3; k++)
                pos.push_back(R * n[k]), nor.push_back(n[k]);
        }
    std::vector<uint32_t> idx;
    auto id = [&](int i, int j) { return uint32_t(j * (nu + 1) + i); };
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            // Counter-clockwise seen from outside.
            if (j > 0)
                idx.insert(idx.end(), {id(i, j), id(i, j + 1), id(i + 1, j)});
            if (j < nv - 1)
                idx.insert(idx.end(), {id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
        }
    const std::vector<uint32_t> counts(idx.size() / 3, 3);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    const _data rec[2] = {triples(pos.data()), triples(nor.data())};
    const LiPrimitive s = LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
    LiPrimitiveSetSidedness(s, 1);
    return s;
}

// A fine sphere with its exact normals in a parallel view under the eye light is the closed
// form 255 sqrt(1 - r^2).
TEST_F(Scene, SmoothSphereMatchesTheClosedForm)
{
    const double R = 1.0;
    const LiPrimitive s = sphere_mesh(R);
    ASSERT_NE(s, 0u);
    scene({s});
    const int32_t n = 240;
    const double width = 2.4 * R, px = width / n;
    look({0.05, -0.03, 50}, {0.05, -0.03, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, width, n, n);
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    ASSERT_EQ(rows_.rgb.size(), size_t(3 * n * n));
    double se = 0;
    int worst = 0;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const double wx = 0.05 + (x + 0.5 - n / 2.0) * px, wy = -0.03 + (n / 2.0 - y - 0.5) * px;
            const double r = std::hypot(wx, wy) / R;
            const double ref = r < 1 ? 255 * std::sqrt(1 - r * r) : 0;
            const double e = at(x, y)[0] - ref;
            se += e * e;
            if (std::fabs(1 - r) * R / px > 1.5)
                worst = std::max(worst, int(std::ceil(std::fabs(e) - 0.5)));
            EXPECT_EQ(at(x, y)[0], at(x, y)[2]);
        }
    const double psnr = 10 * std::log10(255.0 * 255.0 / (se / (n * n)));
    EXPECT_GE(psnr, 40.0);
    EXPECT_LE(worst, 3);
    // The disc's area from the unlit image.
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    int hits = 0;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            EXPECT_TRUE(at(x, y)[0] == 0 || at(x, y)[0] == 255);
            hits += at(x, y)[0] == 255;
        }
    EXPECT_NEAR(hits * px * px, pi * R * R, 0.01 * pi * R * R);
}

// Unlit gives the one colour; a box behind another is hidden, in every mode; flat shading of a
// face square to the eye is its full colour.
TEST_F(Scene, UnlitIsOneColourAndTheNearerBoxHidesTheOther)
{
    auto box = [&](V3 c, double s, std::array<double, 3> col) {
        const double h = s / 2;
        std::vector<double> p;
        for (int k = 0; k < 8; k++)
            p.insert(p.end(), {c[0] + (k & 1 ? h : -h), c[1] + (k & 2 ? h : -h), c[2] + (k & 4 ? h : -h)});
        // Faces counter-clockwise from outside.
        const std::vector<uint32_t> idx = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4, 2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
        const std::vector<uint32_t> counts(6, 4);
        const int32_t token = LI_TOKEN_POSITION;
        const _data r = triples(p.data());
        const LiPrimitive m = LiPrimitiveCreateMesh(6, nullptr, counts.data(), idx.data(), 1, &token, &r);
        LiPrimitiveSetSidedness(m, 1);
        paint(m, col);
        return m;
    };
    const LiPrimitive back = box({0, 0, -5}, 4, {0, 1, 0});
    const LiPrimitive front = box({0.5, 0, 0}, 2, {1, 0.5, 0.25});
    scene({back, front});
    look({0, 0, 20}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 8, 80, 80);
    for (int32_t code : {LI_EXECUTE_UNLIT, LI_EXECUTE_FLAT, LI_EXECUTE_SMOOTH, LI_EXECUTE_HIGHLIGHT}) {
        ASSERT_EQ(render(code), LI_STATUS_OK);
        // Pixel (45, 40) sees the front box's face at x = 0.5 + 0.05: pixel size 0.1.
        const uint8_t* c = at(45, 40);
        // A highlight of 0.3 on a face square to the eye light.
        const bool lit = code == LI_EXECUTE_HIGHLIGHT;
        EXPECT_EQ(c[0], 255) << code;
        EXPECT_EQ(c[1], lit ? 204 : 128) << code;
        EXPECT_EQ(c[2], lit ? 140 : 64) << code;
        const uint8_t* b = at(22, 40); // only the back box: x = -1.75
        EXPECT_EQ(b[0], lit ? 77 : 0) << code;
        EXPECT_EQ(b[1], 255) << code;
        const uint8_t* none = at(2, 2);
        EXPECT_EQ(none[0] + none[1] + none[2], 0) << code;
    }
    // Unlit: every pixel is the background, the back box's colour or the front one's.
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    std::map<uint32_t, int> kinds;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++)
            kinds[code_of(at(x, y))]++;
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[code_of(at(45, 40))], 20 * 20);
}

// In perspective, squares square to the viewing direction land on the pixels of their centres'
// closed-form projections; random places and depths.
TEST_F(Scene, PerspectivePointsLandOnTheirPixels)
{
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(0, 1);
    const int32_t w = 320, h = 240;
    const double angle = 50; // across the 240 rows
    const V3 eye = {1, 2, 3};
    const double yaw = 0.4;
    const V3 f = {std::sin(yaw), std::cos(yaw), 0}, right = {std::cos(yaw), -std::sin(yaw), 0}, up = {0, 0, 1};
    look(eye, {eye[0] + f[0], eye[1] + f[1], eye[2] + f[2]}, up, LI_VIEW_PERSPECTIVE, angle, w, h);
    const double k = 2 * std::tan(angle * pi / 360) / h; // per pixel at depth 1
    std::vector<LiPrimitive> prims;
    std::vector<std::array<double, 2>> expected;
    // A 5 x 4 grid of cells, one square in each, at a random depth and place in its cell.
    for (int cy = 0; cy < 4; cy++)
        for (int cx = 0; cx < 5; cx++) {
            const double depth = 5 + 20 * u(g);
            const double ix = (cx + 0.3 + 0.4 * u(g)) * w / 5, iy = (cy + 0.3 + 0.4 * u(g)) * h / 4;
            const double sx = (ix - w / 2.0) * k * depth, sy = (h / 2.0 - iy) * k * depth;
            V3 c;
            for (int i = 0; i < 3; i++)
                c[size_t(i)] = eye[size_t(i)] + f[size_t(i)] * depth + right[size_t(i)] * sx + up[size_t(i)] * sy;
            const LiPrimitive p = polygon(square(c, 12 * k * depth, right, up));
            paint(p, code_colour(uint32_t(prims.size() + 1)));
            prims.push_back(p);
            expected.push_back({ix, iy});
        }
    scene(prims);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    std::vector<std::array<double, 3>> sum(prims.size() + 1);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t c = code_of(at(x, y));
            ASSERT_LE(c, prims.size());
            sum[c][0] += x + 0.5, sum[c][1] += y + 0.5, sum[c][2] += 1;
        }
    for (size_t i = 0; i < prims.size(); i++) {
        const auto& s = sum[i + 1];
        ASSERT_GT(s[2], 100) << i;
        EXPECT_NEAR(s[0] / s[2], expected[i][0], 0.5) << i;
        EXPECT_NEAR(s[1] / s[2], expected[i][1], 0.5) << i;
    }
}

// Three planes at depths 5, 10 and 15: near and far cut where they say, in both kinds of view.
TEST_F(Scene, NearAndFarClippingCutWhereThePlanesSay)
{
    std::vector<LiPrimitive> planes;
    for (int i = 0; i < 3; i++) {
        const LiPrimitive p = polygon(square({0, 0, -5.0 * (i + 1) + 20}, 100, {1, 0, 0}, {0, 1, 0}));
        paint(p, code_colour(uint32_t(i + 1)));
        planes.push_back(p);
    }
    scene(planes);
    struct Case {
        double near_depth, far_depth;
        uint32_t seen; // 0 nothing
    };
    const Case cases[] = {{1, 20, 1}, {5.5, 20, 2}, {10.5, 20, 3}, {15.5, 30, 0}, {1, 4.5, 0}, {6, 9, 0}, {9, 11, 2}};
    for (int32_t kind : {LI_VIEW_PARALLEL, LI_VIEW_PERSPECTIVE}) {
        look({0, 0, 20}, {0, 0, 0}, {0, 1, 0}, kind, kind == LI_VIEW_PARALLEL ? 10 : 60, 16, 16);
        for (const Case& c : cases) {
            ASSERT_EQ(LiViewSetClipping(0, c.near_depth, c.far_depth), LI_STATUS_OK);
            ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
            for (int y = 0; y < 16; y += 5)
                for (int x = 0; x < 16; x += 5)
                    EXPECT_EQ(code_of(at(x, y)), c.seen) << kind << " " << c.near_depth << " " << c.far_depth;
        }
        // Automatic clipping keeps the whole scene: the nearest plane is seen.
        ASSERT_EQ(LiViewAutoClipping(0), LI_STATUS_OK);
        double n = 0, f = 0;
        ASSERT_EQ(LiViewGetClipping(0, &n, &f), LI_STATUS_OK);
        EXPECT_LE(n, 5.0);
        EXPECT_GT(n, kind == LI_VIEW_PARALLEL ? 4.9 : 0.0);
        EXPECT_GE(f, 15.0);
        EXPECT_LT(f, 15.1);
        ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
        EXPECT_EQ(code_of(at(8, 8)), 1u);
    }
}

TEST_F(Scene, RefusedViewSettingsLeaveTheViewAsItWas)
{
    look({1, 2, 3}, {0, 0, 0}, {0, 0, 1}, LI_VIEW_PERSPECTIVE, 40, 100, 50);
    ASSERT_EQ(LiViewSetClipping(0, 2, 9), LI_STATUS_OK);
    auto snapshot = [] {
        std::array<double, 13> s{};
        int32_t kind = 0;
        LiViewGetPinhole(0, &s[0], &s[3], &s[6], &kind, &s[9]);
        LiViewGetClipping(0, &s[10], &s[11]);
        s[12] = kind;
        return s;
    };
    const auto before = snapshot();
    const double e[3] = {1, 2, 3}, same[3] = {1, 2, 3}, t[3] = {0, 0, 0}, along[3] = {2, 4, 6}, up[3] = {0, 0, 1};
    const double nan3[3] = {NAN, 0, 0};
    struct Case {
        const char* what;
        const double *eye, *target, *up;
        int32_t kind;
        double extent;
    };
    const Case cases[] = {{"eye on the target", e, same, up, 2, 40},   {"up along the sight", e, t, along, 2, 40},
                          {"kind 3", e, t, up, 3, 40},                  {"angle 180", e, t, up, 2, 180},
                          {"width 0", e, t, up, 1, 0},                  {"not a number", nan3, t, up, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(LiViewSetPinhole(0, c.eye, c.target, c.up, c.kind, c.extent), LI_STATUS_BAD_ARGUMENT) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    EXPECT_EQ(LiViewSetClipping(0, 5, 5), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiViewSetClipping(0, 0, 5), LI_STATUS_BAD_ARGUMENT); // a perspective's near above 0
    EXPECT_EQ(LiViewSetResolution(0, 0, 10, 1), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiViewSetResolution(0, 1 << 20, 1 << 20, 1), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(LiExecute(0x123), LI_STATUS_BAD_ARGUMENT);
}

// Grounds behind an empty scene: the graduated rows follow the linear ramp.
TEST_F(Scene, GroundsFillTheRows)
{
    look({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 2, 7, 101);
    const LiShader grad = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
    const _data top = colour(0.1, 1, 0), bottom = colour(0.9, 0, 0.5);
    LiShaderSetArg(grad, "top colour", &top);
    LiShaderSetArg(grad, "bottom colour", &bottom);
    ASSERT_EQ(LiBackgroundSet(grad), LI_STATUS_OK);
    const LiShader none = LiShaderCreate(LI_SHADER_FOREGROUND, "none");
    ASSERT_EQ(LiForegroundSet(none), LI_STATUS_OK);
    EXPECT_EQ(LiBackgroundSet(none), LI_STATUS_BAD_HANDLE);
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    ASSERT_EQ(rows_.order.size(), 101u);
    for (int y = 0; y < 101; y++) {
        EXPECT_EQ(rows_.order[size_t(y)], y);
        const double f = y / 100.0;
        const int want[3] = {int(std::round(255 * (0.1 + 0.8 * f))), int(std::round(255 * (1 - f))),
                             int(std::round(255 * 0.5 * f))};
        for (int x = 0; x < 7; x++)
            for (int c = 0; c < 3; c++)
                ASSERT_EQ(at(x, y)[c], want[c]) << y;
    }
    const LiShader plain = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
    const _data grey = colour(0.5, 0.5, 0.5);
    LiShaderSetArg(plain, "colour", &grey);
    LiBackgroundSet(plain);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(code_of(at(3, 50)), 0x808080u);
    // A destroyed background leaves black.
    LiShaderDestroy(plain);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(code_of(at(3, 50)), 0u);
}

// Each band makes its own rows of the background: behind a square, in images of heights that
// are and are not multiples of the bands', a ramp's rows are the ramp's wherever the square is
// not, and clouds are the same, on one thread, on two and on five; once the background is
// taken away, nothing of the last one stays.
TEST_F(Scene, BackgroundsAreMadeBandByBandOnAnyNumberOfThreads)
{
    const LiPrimitive p = polygon(square({0, 0, 0}, 0.5, {1, 0, 0}, {0, 1, 0}));
    paint(p, {1, 1, 1});
    scene({p});
    auto threads = [](int32_t n) {
        _data d{};
        d.type = LI_DATA_INT;
        d.value.i = n;
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &d), LI_STATUS_OK);
    };
    const LiShader grad = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
    const _data top = colour(0.2, 1, 0), bottom = colour(1, 0, 0.6);
    LiShaderSetArg(grad, "top colour", &top);
    LiShaderSetArg(grad, "bottom colour", &bottom);
    const LiShader clouds = LiShaderCreate(LI_SHADER_BACKGROUND, "clouds");
    for (const int32_t h : {43, 40, 1}) {
        look({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 2, 61, h);
        std::vector<uint8_t> sky;
        for (const int32_t n : {1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << h << " rows on " << n << " threads");
            threads(n);
            ASSERT_EQ(LiBackgroundSet(grad), LI_STATUS_OK);
            ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
            ASSERT_EQ(rows_.rgb.size(), 3 * size_t(61) * size_t(h));
            int square_pixels = 0, wrong = 0;
            for (int y = 0; y < h; y++) {
                // The ramp's levels, within the rounding of a level that falls half way.
                const double f = h > 1 ? y / double(h - 1) : 0;
                const double ramp[3] = {255 * (0.2 + 0.8 * f), 255 * (1 - f), 255 * 0.6 * f};
                for (int x = 0; x < 61; x++) {
                    const uint8_t* got = at(x, y);
                    const bool white = code_of(got) == 0xFFFFFFu;
                    square_pixels += white;
                    for (int c = 0; c < 3 && !white; c++)
                        if (std::fabs(got[c] - ramp[c]) > 0.5 + 1e-9) {
                            ++wrong;
                            break;
                        }
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(square_pixels, 0);
            ASSERT_EQ(LiBackgroundSet(clouds), LI_STATUS_OK);
            ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
            if (sky.empty())
                sky = rows_.rgb;
            EXPECT_EQ(rows_.rgb, sky);
            ASSERT_EQ(LiBackgroundSet(0), LI_STATUS_OK);
            ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
            int left = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < 61; x++)
                    left += code_of(at(x, y)) != 0 && code_of(at(x, y)) != 0xFFFFFFu;
            EXPECT_EQ(left, 0);
        }
    }
}

// The break key at a row stops the image there; the driver still closes it, and the next
// image is whole and the same as one made without a break.
TEST_F(Scene, TheBreakKeyStopsTheImageAtARow)
{
    const LiPrimitive p = polygon(square({0, 0, 0}, 1.5, {1, 0, 0}, {0, 1, 0}));
    scene({p});
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 2, 64, 48);
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    const std::vector<uint8_t> whole = rows_.rgb;
    rows_ = Rows{};
    rows_.interrupt_at = 17;
    EXPECT_EQ(LiExecute(LI_EXECUTE_SMOOTH), LI_STATUS_INTERRUPTED);
    EXPECT_EQ(rows_.order.size(), 17u);
    ASSERT_GE(rows_.calls.size(), 2u);
    EXPECT_EQ(rows_.calls[rows_.calls.size() - 2], "image_end");
    EXPECT_EQ(rows_.calls.back(), "display_end");
    EXPECT_TRUE(std::equal(rows_.rgb.begin(), rows_.rgb.end(), whole.begin()));
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    EXPECT_EQ(rows_.rgb, whole);
}

// The scene is built once while the list and its primitives stay; a transform or a new list
// builds it again, and the image follows.
TEST_F(Scene, TheSceneIsKeptWhileTheListIsUnchanged)
{
    const LiPrimitive p = polygon(square({0, 0, 0}, 1, {1, 0, 0}, {0, 1, 0}));
    paint(p, {1, 0, 0});
    scene({p});
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 4, 40, 40);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    const int64_t builds = rkit_scene_builds();
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    paint(p, {0, 0, 1}); // materials are read at each image
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(rkit_scene_builds(), builds);
    EXPECT_EQ(code_of(at(20, 20)), 0xFF0000u);
    // Turned 90 degrees about the z axis through (1, 0, 0): the square moves to (1, -1).
    const LiTransform t = LiTransformCreate();
    const double c[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    LiTransformRotateAxis(t, c, z, 90);
    LiPrimitiveSetTransform(p, t);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(rkit_scene_builds(), builds + 1);
    EXPECT_EQ(code_of(at(20, 20)), 0u);
    EXPECT_EQ(code_of(at(30, 30)), 0xFF0000u); // (1.05, -1.05)
    LiPrimitiveListSet(0);
    ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(code_of(at(30, 30)), 0u);
}

// A pixel's level is its channel times 255 rounded half away from zero and clamped to 0..255,
// as std::round gives it: unlit strips one pixel wide, each of its own colour, at levels' halves
// and either side of them, beyond 0 and 1, and drawn at random.
TEST_F(Scene, LevelsAreTheChannelsRounded)
{
    constexpr int n = 47; // odd: the rows' last channels go one by one
    std::vector<LiPrimitive> strips;
    for (int i = 0; i < n; i++) {
        const double x0 = i - n / 2.0, x1 = x0 + 1;
        strips.push_back(polygon({{x0, -n / 2.0, 0}, {x1, -n / 2.0, 0}, {x1, n / 2.0, 0}, {x0, n / 2.0, 0}}));
    }
    scene(strips);
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, n, n, n);
    std::mt19937 g(3);
    std::uniform_real_distribution<double> wide(-0.1, 1.1);
    std::uniform_int_distribution<int> level(0, 255);
    for (int round = 0; round < 12; round++) {
        std::vector<std::array<double, 3>> c(n);
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++) {
                const double half = (level(g) + 0.5) / 255;
                const int kind = (round + i + k) % 5;
                c[size_t(i)][size_t(k)] = kind == 0   ? half
                                          : kind == 1 ? std::nextafter(half, 0.0)
                                          : kind == 2 ? std::nextafter(half, 1.0)
                                                      : wide(g);
            }
        for (int i = 0; i < n; i++)
            paint(strips[size_t(i)], c[size_t(i)]);
        ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
        ASSERT_EQ(rows_.rgb.size(), 3 * size_t(n) * n);
        for (int y = 0; y < n; y += 7)
            for (int x = 0; x < n; x++)
                for (int k = 0; k < 3; k++) {
                    const double want = std::clamp(std::round(c[size_t(x)][size_t(k)] * 255), 0.0, 255.0);
                    ASSERT_EQ(at(x, y)[k], int(want)) << x << " " << y << " " << c[size_t(x)][size_t(k)];
                }
    }
}

// The scene's looks and textures are kept between images and made again where a shader or an
// assignment changed: the same scene rendered twice, then after each change in turn, is pixel
// for pixel the image of a kit started afresh on the changed scene. Two materials' reflectances
// of equal arguments share their finish in the scene's looks: a change to one shows on its own
// square only.
TEST_F(Scene, KeptLooksGiveTheImageOfAFreshKit)
{
    struct Handles {
        std::vector<LiPrimitive> p;
        LiShader red = 0, checker = 0, shiny = 0, also_shiny = 0;
        LiMaterial chequered = 0;
    };
    auto real = [](LiShader s, const char* name, double v) {
        _data d{};
        d.type = LI_DATA_DOUBLE;
        d.value.d = v;
        LiShaderSetArg(s, name, &d);
    };
    auto arg = [](LiShader s, const char* name, std::array<double, 3> v) {
        const _data d = colour(v[0], v[1], v[2]);
        LiShaderSetArg(s, name, &d);
    };
    // Three squares, the last chequered.
    auto build = [&] {
        Handles h;
        for (int i = 0; i < 3; i++)
            h.p.push_back(polygon(square({-1.2 + 1.2 * i, 0, 0}, 1, {1, 0, 0}, {0, 1, 0})));
        h.red = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        arg(h.red, "colour", {1, 0, 0});
        const LiShader green = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        arg(green, "colour", {0, 1, 0});
        h.checker = LiShaderCreate(LI_SHADER_COLOUR, "wrapped checker");
        _data size{};
        size.type = LI_DATA_DOUBLE;
        size.value.d = 0.2;
        LiShaderSetArg(h.checker, "size", &size);
        arg(h.checker, "colour", {1, 1, 0});
        arg(h.checker, "alternate colour", {0, 0, 1});
        const LiShader shaders[3] = {h.red, green, h.checker};
        h.shiny = LiShaderCreate(LI_SHADER_REFLECTANCE, "plastic");
        h.also_shiny = LiShaderCreate(LI_SHADER_REFLECTANCE, "plastic");
        for (int i = 0; i < 3; i++) {
            const LiMaterial m = LiMaterialCreate();
            LiMaterialSetShader(m, shaders[i]);
            if (i < 2)
                LiMaterialSetShader(m, i == 0 ? h.shiny : h.also_shiny);
            LiPrimitiveSetMaterial(h.p[size_t(i)], m);
            h.chequered = m;
        }
        scene(h.p);
        look({0, 0.3, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PERSPECTIVE, 45, 96, 64);
        return h;
    };
    // Change c (1 to 8) on the scene.
    auto change = [&](const Handles& h, int c) {
        if (c == 1)
            arg(h.red, "colour", {0.2, 0.4, 0.9});
        if (c == 2)
            LiPrimitiveSetMaterial(h.p[1], h.chequered);
        if (c == 3)
            arg(h.checker, "colour", {0, 1, 1});
        if (c == 4) {
            real(h.shiny, "diffuse factor", 0.3);
            real(h.shiny, "ambient factor", 0.4);
        }
        if (c == 5)
            LiMaterialSetShader(h.chequered, h.also_shiny);
        if (c == 6)
            LiMaterialSetShader(h.chequered, h.red); // no texture left
        if (c == 7)
            LiMaterialSetShader(h.chequered, h.checker);
        if (c == 8) {
            // A second texture, on the first square.
            const LiShader other = LiShaderCreate(LI_SHADER_COLOUR, "wrapped checker");
            _data size{};
            size.type = LI_DATA_DOUBLE;
            size.value.d = 0.35;
            LiShaderSetArg(other, "size", &size);
            arg(other, "colour", {1, 0, 1});
            arg(other, "alternate colour", {0, 1, 0});
            const LiMaterial m = LiMaterialCreate();
            LiMaterialSetShader(m, other);
            LiPrimitiveSetMaterial(h.p[0], m);
        }
    };
    for (int32_t code : {LI_EXECUTE_SMOOTH, LI_EXECUTE_TEXTURES}) {
        SCOPED_TRACE(code);
        std::vector<std::vector<uint8_t>> kept;
        const Handles h = build();
        for (int c = 0; c < 9; c++) {
            change(h, c);
            ASSERT_EQ(render(code), LI_STATUS_OK);
            kept.push_back(rows_.rgb);
            if (c == 0) {
                ASSERT_EQ(render(code), LI_STATUS_OK);
                EXPECT_EQ(rows_.rgb, kept[0]) << "a second image of the same scene";
            }
        }
        for (int c = 0; c < 9; c++) {
            SCOPED_TRACE(c);
            TearDown();
            SetUp();
            const Handles f = build();
            for (int k = 1; k <= c; k++)
                change(f, k);
            ASSERT_EQ(render(code), LI_STATUS_OK);
            ASSERT_EQ(rows_.rgb.size(), kept[size_t(c)].size());
            size_t differ = 0;
            for (size_t i = 0; i < rows_.rgb.size(); i++)
                differ += rows_.rgb[i] != kept[size_t(c)][i];
            EXPECT_EQ(differ, 0u);
        }
        for (int c = 1; c < 6; c++)
            EXPECT_NE(kept[size_t(c)], kept[size_t(c) - 1]) << "change " << c << " shows";
        // The shiny square's change leaves the other squares' pixels (the right two thirds) as they were.
        const size_t w = 96;
        size_t others = 0;
        for (size_t i = 0; i < kept[4].size(); i++)
            others += i / 3 % w >= w / 2 && kept[4][i] != kept[3][i];
        EXPECT_EQ(others, 0u) << "the change to one finish shows on another square";
    }
}

// A one-sided polygon is not seen from behind; a two-sided one is, lit on its back.
TEST_F(Scene, OneSidedPolygonsAreNotSeenFromBehind)
{
    const LiPrimitive away = polygon(square({0, 0, 0}, 1, {0, 1, 0}, {1, 0, 0})); // faces -z
    const LiPrimitive behind = polygon(square({0, 0, -1}, 3, {1, 0, 0}, {0, 1, 0}));
    paint(behind, {0, 1, 0});
    scene({away, behind});
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 4, 40, 40);
    ASSERT_EQ(render(LI_EXECUTE_FLAT), LI_STATUS_OK);
    EXPECT_EQ(code_of(at(20, 20)), 0xFFFFFFu);
    LiPrimitiveSetSidedness(away, 1);
    ASSERT_EQ(render(LI_EXECUTE_FLAT), LI_STATUS_OK);
    EXPECT_EQ(code_of(at(20, 20)), 0x00FF00u);
}

// Every pixel's hit against Embree's own caster on the same random triangles and rays, each
// cast alone from the view's definition: in images of sides that are and are not multiples of
// the rays' tiles, in both kinds of view, on one thread, on two (one worker beside the thread
// that sends the rows) and on three, one ray a pixel each time. The lit and sampled codes give
// the same image on any number of threads.
TEST_F(Scene, EveryHitIsEmbreesHit)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1, 1);
    const int nt = 3000;
    std::vector<float> vf;
    std::vector<LiPrimitive> prims;
    for (int i = 0; i < nt; i++) {
        const V3 c = {3 * u(g), 3 * u(g), 3 * u(g)};
        std::vector<V3> t(3);
        for (auto& q : t)
            q = {c[0] + 0.4 * u(g), c[1] + 0.4 * u(g), c[2] + 0.4 * u(g)};
        const LiPrimitive p = polygon(t);
        ASSERT_NE(p, 0u);
        paint(p, code_colour(uint32_t(i + 1)));
        prims.push_back(p);
        for (auto& q : t)
            vf.insert(vf.end(), {float(q[0]), float(q[1]), float(q[2])});
    }
    scene(prims);
    RTCDevice dev = rtcNewDevice("threads=1");
    RTCScene sc = rtcNewScene(dev);
    rtcSetSceneFlags(sc, RTC_SCENE_FLAG_ROBUST);
    RTCGeometry geo = rtcNewGeometry(dev, RTC_GEOMETRY_TYPE_TRIANGLE);
    float* v = static_cast<float*>(rtcSetNewGeometryBuffer(geo, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, vf.size() / 3));
    std::copy(vf.begin(), vf.end(), v);
    uint32_t* ix = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geo, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, nt));
    for (uint32_t i = 0; i < 3 * uint32_t(nt); i++)
        ix[i] = i;
    rtcCommitGeometry(geo);
    rtcAttachGeometry(sc, geo);
    rtcReleaseGeometry(geo);
    rtcCommitScene(sc);
    const V3 eye = {7, -6, 5};
    // The camera from its definition: forward, right = forward x up, up square to both.
    V3 f = {-eye[0], -eye[1], -eye[2]};
    const double lf = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (auto& q : f)
        q /= lf;
    V3 r = {f[1], -f[0], 0};
    const double lr = std::hypot(r[0], r[1]);
    r[0] /= lr, r[1] /= lr;
    const V3 up = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    const double near_depth = 0.1, far_depth = 100;
    auto threads = [](int32_t n) {
        _data d{};
        d.type = LI_DATA_INT;
        d.value.i = n;
        ASSERT_EQ(LiControlSet(LI_CONTROL_THREADS, &d), LI_STATUS_OK);
    };
    struct Size {
        int32_t w, h;
    };
    for (const Size size : {Size{200, 150}, Size{203, 97}, Size{6, 5}, Size{1, 3}})
        for (int32_t kind : {LI_VIEW_PERSPECTIVE, LI_VIEW_PARALLEL}) {
            const int32_t w = size.w, h = size.h;
            const double extent = kind == LI_VIEW_PARALLEL ? 9 : 45;
            look(eye, {0, 0, 0}, {0, 0, 1}, kind, extent, w, h);
            ASSERT_EQ(LiViewSetClipping(0, near_depth, far_depth), LI_STATUS_OK);
            const double k = kind == LI_VIEW_PARALLEL ? extent / std::min(w, h) : 2 * std::tan(extent * pi / 360) / std::min(w, h);
            std::vector<uint32_t> want(size_t(w) * size_t(h));
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    const double sx = (x + 0.5 - w / 2.0) * k, sy = (h / 2.0 - y - 0.5) * k;
                    RTCIntersectContext ctx;
                    rtcInitIntersectContext(&ctx);
                    RTCRayHit rh{};
                    float o[3], d[3];
                    for (size_t c = 0; c < 3; c++)
                        if (kind == LI_VIEW_PARALLEL)
                            o[c] = float(eye[c] + r[c] * sx + up[c] * sy + f[c] * near_depth), d[c] = float(f[c]);
                        else
                            o[c] = float(eye[c]), d[c] = float(f[c] + r[c] * sx + up[c] * sy);
                    rh.ray.org_x = o[0], rh.ray.org_y = o[1], rh.ray.org_z = o[2];
                    rh.ray.dir_x = d[0], rh.ray.dir_y = d[1], rh.ray.dir_z = d[2];
                    rh.ray.tnear = kind == LI_VIEW_PARALLEL ? 0.0f : float(near_depth);
                    rh.ray.tfar = kind == LI_VIEW_PARALLEL ? float(far_depth - near_depth) : float(far_depth);
                    rh.ray.mask = 0xFFFFFFFF;
                    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                    rtcIntersect1(sc, &ctx, &rh);
                    want[size_t(y) * size_t(w) + size_t(x)] = rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? 0 : rh.hit.primID + 1;
                }
            for (int32_t n : {1, 2, 3}) {
                threads(n);
                ASSERT_EQ(render(LI_EXECUTE_UNLIT), LI_STATUS_OK);
                ASSERT_EQ(rows_.rgb.size(), 3 * want.size());
                EXPECT_EQ(rkit_rays_cast(), int64_t(w) * h) << w << " x " << h << " threads " << n;
                int differ = 0;
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++)
                        differ += code_of(at(x, y)) != want[size_t(y) * size_t(w) + size_t(x)];
                EXPECT_EQ(differ, 0) << w << " x " << h << " view " << kind << " threads " << n;
                EXPECT_EQ(rows_.order.size(), size_t(h));
                for (size_t y = 0; y < rows_.order.size(); y++)
                    EXPECT_EQ(rows_.order[y], int32_t(y));
            }
            for (int32_t code : {LI_EXECUTE_FLAT, LI_EXECUTE_SMOOTH, LI_EXECUTE_SUPERSAMPLED}) {
                threads(1);
                ASSERT_EQ(render(code), LI_STATUS_OK);
                const std::vector<uint8_t> one = rows_.rgb;
                threads(3);
                ASSERT_EQ(render(code), LI_STATUS_OK);
                EXPECT_EQ(rows_.rgb, one) << w << " x " << h << " view " << kind << " code " << code;
            }
        }
    rtcReleaseScene(sc);
    rtcReleaseDevice(dev);
}

// With no scene list the image is the background; before the start, nothing is rendered.
TEST(SceneLife, ExecuteWantsAStartedKitAViewAndAProgramDriver)
{
    ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
    EXPECT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_NOT_STARTED);
    ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
    EXPECT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_BAD_HANDLE); // no view, no driver
    LiViewSet(LiViewCreate());
    LiDriverSet(LiDriverFindFromName("lidrvtga"));
    EXPECT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_BAD_HANDLE); // a file driver
    Rows r;
    rows = &r;
    LiDriverSet(LiDriverCreate(rows_entry));
    EXPECT_EQ(LiExecute(LI_EXECUTE_HIDDEN_LINES), LI_STATUS_OK);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"display_begin", "image_type 1", "image_begin", "image_end", "display_end"}));
    EXPECT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    EXPECT_EQ(r.order.size(), 480u);
    LiTerminate();
    rows = nullptr;
}

} // namespace

namespace {

// An enabled file driver receives the whole image as the program driver's rows showed it; read
// back from the file.
TEST_F(Scene, AnEnabledFileDriverGetsTheImage)
{
    std::vector<LiPrimitive> prims;
    for (int i = 0; i < 4; i++) {
        const LiPrimitive p = polygon(square({-1.5 + i, 0.3 * i - 0.5, 0}, 0.8, {1, 0, 0}, {0, 1, 0}));
        paint(p, {0.2 * i, 1 - 0.2 * i, 0.5});
        prims.push_back(p);
    }
    scene(prims);
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 3, 90, 60);
    const std::string name = testing::TempDir() + "rkit_scene_" + std::to_string(getpid()) + ".tga";
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const LiDriver tga = LiDriverFindFromName("lidrvtga");
    ASSERT_EQ(LiDriverEnable(tga), LI_STATUS_OK);
    _data d{};
    d.type = LI_DATA_POINTER;
    d.value.p = f;
    ASSERT_EQ(LiDriverSetControl(tga, LI_CONTROL_FILE, &d), LI_STATUS_OK);
    ASSERT_EQ(render(LI_EXECUTE_FLAT), LI_STATUS_OK);
    const long written = std::ftell(f);
    std::fclose(f);
    const LiImage im = LiImageRead(name.c_str());
    std::remove(name.c_str());
    ASSERT_NE(im, 0u);
    int32_t w = 0, h = 0;
    LiImageEnquire(im, &w, &h);
    ASSERT_EQ(w, 90);
    ASSERT_EQ(h, 60);
    std::vector<uint8_t> back(90 * 60 * 3);
    LiImageGetPixels(im, back.data(), int64_t(back.size()));
    EXPECT_EQ(back, rows_.rgb);
    EXPECT_GT(written, 90 * 60 * 3);
}

} // namespace

namespace {

_data real(double x)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = x;
    return d;
}

// A material of a colour and a reflectance shader with those real arguments.
LiMaterial reflecting(const std::array<double, 3>& c, const char* model,
                      const std::vector<std::pair<const char*, double>>& args)
{
    const LiMaterial m = LiMaterialCreate();
    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    const _data d = colour(c[0], c[1], c[2]);
    LiShaderSetArg(s, "colour", &d);
    LiMaterialSetShader(m, s);
    const LiShader r = LiShaderCreate(LI_SHADER_REFLECTANCE, model);
    for (const auto& [name, x] : args) {
        const _data v = real(x);
        EXPECT_EQ(LiShaderSetArg(r, name, &v), LI_STATUS_OK) << name;
    }
    LiMaterialSetShader(m, r);
    return m;
}

} // namespace

// A mesh sphere under the eye light in a parallel view, matte (Lambert) then plastic
// (Blinn-Phong) with random colours and factors, against the closed form: the light and the
// viewer are both along z, so n.l = n.h = sqrt(1 - r^2) at distance r from the centre.
TEST_F(Scene, MatteAndPlasticSpheresMatchTheirFormulas)
{
    const double R = 1.0;
    const LiPrimitive s = sphere_mesh(R);
    ASSERT_NE(s, 0u);
    scene({s});
    const int32_t n = 200;
    const double width = 2.4 * R, px = width / n;
    look({0, 0, 50}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, width, n, n);
    std::mt19937 rng(116);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 6; trial++) {
        const bool plastic = trial % 2 == 1;
        const std::array<double, 3> c = {0.2 + 0.8 * u(rng), 0.2 + 0.8 * u(rng), 0.2 + 0.8 * u(rng)};
        const double ka = 0.2 * u(rng), kd = 0.3 + 0.5 * u(rng), ks = 0.4 * u(rng), e = 5 + 60 * u(rng);
        LiPrimitiveSetMaterial(s, plastic ? reflecting(c, "plastic",
                                                       {{"ambient factor", ka},
                                                        {"diffuse factor", kd},
                                                        {"specular factor", ks},
                                                        {"specular exponent", e}})
                                          : reflecting(c, "matte", {{"ambient factor", ka}, {"diffuse factor", kd}}));
        const int32_t code = trial < 4 ? LI_EXECUTE_SMOOTH : LI_EXECUTE_HIGHLIGHT;
        ASSERT_EQ(render(code), LI_STATUS_OK);
        double se = 0;
        int worst = 0;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                const double wx = (x + 0.5 - n / 2.0) * px, wy = (n / 2.0 - y - 0.5) * px;
                const double r = std::hypot(wx, wy) / R;
                const double nz = r < 1 ? std::sqrt(1 - r * r) : 0;
                for (int k = 0; k < 3; k++) {
                    double ref = 0;
                    if (r < 1)
                        ref = c[size_t(k)] * (ka + kd * nz) + (plastic ? ks * std::pow(nz, e) : 0);
                    ref = std::min(255.0, 255 * ref);
                    const double err = at(x, y)[k] - ref;
                    se += err * err;
                    if (std::fabs(1 - r) * R / px > 1.5)
                        worst = std::max(worst, int(std::ceil(std::fabs(err) - 0.5)));
                }
            }
        const double psnr = 10 * std::log10(255.0 * 255.0 / (se / (3.0 * n * n)));
        EXPECT_GE(psnr, 40.0) << trial;
        EXPECT_LE(worst, 3) << trial;
    }
}

// A "plain" transparency over the background or over an opaque square behind it gives the mix
// (1 - t) surface + t behind; "none" and a transmission of 0 hide what is behind.
TEST_F(Scene, APlainTransparencyMixesWhatLiesBehind)
{
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 2, 40, 40);
    const LiShader ground = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
    const _data b = colour(0.1, 0.6, 0.9);
    LiShaderSetArg(ground, "colour", &b);
    ASSERT_EQ(LiBackgroundSet(ground), LI_STATUS_OK);
    // The front square covers the whole image; the back one its left half only.
    const LiPrimitive front = polygon(square({0, 0, 1}, 4, {1, 0, 0}, {0, 1, 0}));
    const LiPrimitive back = polygon({{-3, -3, -1}, {0, -3, -1}, {0, 3, -1}, {-3, 3, -1}});
    const std::array<double, 3> d = {0.8, 0.2, 0.1};
    LiPrimitiveSetMaterial(back, reflecting(d, "constant", {}));
    scene({front, back});
    const std::array<double, 3> c = {0.3, 0.9, 0.5};
    const struct {
        const char* shader;
        double t;
    } cases[] = {{"plain", 0.5}, {"plain", 0.25}, {"plain", 0.9}, {"plain", 0}, {"none", 0.5}};
    for (const auto& k : cases) {
        const LiMaterial m = reflecting(c, "constant", {});
        const LiShader t = LiShaderCreate(LI_SHADER_TRANSPARENCY, k.shader);
        ASSERT_NE(t, 0u);
        const _data f = real(k.t);
        if (!std::strcmp(k.shader, "plain")) {
            ASSERT_EQ(LiShaderSetArg(t, "transmission factor", &f), LI_STATUS_OK);
        }
        LiMaterialSetShader(m, t);
        LiPrimitiveSetMaterial(front, m);
        for (int32_t code : {LI_EXECUTE_SMOOTH, LI_EXECUTE_TRACED}) {
            ASSERT_EQ(render(code), LI_STATUS_OK);
            const double share = !std::strcmp(k.shader, "plain") ? k.t : 0;
            for (int x : {5, 30}) {
                const double* behind = x < 20 ? d.data() : b.value.v;
                for (int ch = 0; ch < 3; ch++) {
                    const double want = 255 * ((1 - share) * c[size_t(ch)] + share * behind[ch]);
                    EXPECT_NEAR(at(x, 20)[ch], want, 2) << k.shader << " " << k.t << " x " << x;
                }
            }
        }
    }
}

// A mirror adds what its reflected ray sees: the background in the cast codes, the scene in
// the traced ones.
TEST_F(Scene, AMirrorReflectsTheBackgroundOrTheTracedScene)
{
    const LiShader ground = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
    const _data b = colour(0.2, 0.4, 0.6);
    LiShaderSetArg(ground, "colour", &b);
    ASSERT_EQ(LiBackgroundSet(ground), LI_STATUS_OK);
    // A mirror through the origin tilted 45 degrees about x sends the view rays (down -z) to -y,
    // where a red constant wall stands, out of the view.
    const double h = std::sqrt(0.5);
    const LiPrimitive mirror = polygon(square({0, 0, 0}, 1, {1, 0, 0}, {0, h, h}));
    LiPrimitiveSetMaterial(mirror, reflecting({0, 0, 0}, "mirror", {{"reflection factor", 0.8}}));
    const LiPrimitive wall = polygon(square({0, -3, 0}, 4, {1, 0, 0}, {0, 0, 1}));
    LiPrimitiveSetMaterial(wall, reflecting({1, 0, 0}, "constant", {}));
    scene({mirror, wall});
    look({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, LI_VIEW_PARALLEL, 1, 20, 20);
    ASSERT_EQ(render(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    for (int ch = 0; ch < 3; ch++)
        EXPECT_NEAR(at(10, 10)[ch], 255 * 0.8 * b.value.v[ch], 1);
    ASSERT_EQ(render(LI_EXECUTE_TRACED), LI_STATUS_OK);
    EXPECT_NEAR(at(10, 10)[0], 255 * 0.8, 1);
    EXPECT_EQ(at(10, 10)[1], 0);
    EXPECT_EQ(at(10, 10)[2], 0);
}

// The vocabulary: every shader of the three classes is made with its arguments at their
// defaults; an unknown name is refused; a declared argument takes only its type, and a refused
// value leaves the shader as it was.
TEST_F(Scene, ShadersAreMadeFromTheirVocabulary)
{
    ASSERT_EQ(lws_modez_displacement(), LI_STATUS_OK);
    ASSERT_EQ(rkit_vocabulary_size(), 14);
    for (int32_t i = 0; i < rkit_vocabulary_size(); i++) {
        int32_t cls = 0, args = 0;
        const char* name = nullptr;
        ASSERT_EQ(rkit_vocabulary_at(i, &cls, &name, &args), LI_STATUS_OK);
        const LiShader s = LiShaderCreate(cls, name);
        ASSERT_NE(s, 0u) << name;
        for (int32_t a = 0; a < args; a++) {
            const char* arg = nullptr;
            int32_t type = 0;
            ASSERT_EQ(rkit_vocabulary_argument(i, a, &arg, &type), LI_STATUS_OK);
            _data got{};
            ASSERT_EQ(LiShaderGetArg(s, arg, &got), LI_STATUS_OK) << name << " " << arg;
            EXPECT_EQ(got.type, type);
        }
        EXPECT_EQ(rkit_vocabulary_argument(i, args, nullptr, nullptr), LI_STATUS_NOT_FOUND);
    }
    const struct {
        int32_t cls;
        const char* name;
    } unknown[] = {{LI_SHADER_COLOUR, "wrapped tiles"}, {LI_SHADER_REFLECTANCE, "Matte"},
                   {LI_SHADER_TRANSPARENCY, "constant"}, {LI_SHADER_REFLECTANCE, "plain"}};
    for (const auto& k : unknown) {
        EXPECT_EQ(LiShaderCreate(k.cls, k.name), 0u) << k.name;
        EXPECT_EQ(rkit_last_status(), LI_STATUS_NOT_FOUND);
    }
    const LiShader p = LiShaderCreate(LI_SHADER_REFLECTANCE, "plastic");
    _data got{};
    ASSERT_EQ(LiShaderGetArg(p, "specular exponent", &got), LI_STATUS_OK);
    EXPECT_EQ(got.value.d, 20);
    const _data wrong = colour(1, 1, 1), text = [] {
        _data d{};
        d.type = LI_DATA_STRING;
        d.value.s = "x";
        return d;
    }();
    EXPECT_EQ(LiShaderSetArg(p, "specular exponent", &wrong), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiShaderSetArg(p, "specular colour", &text), LI_STATUS_BAD_ARGUMENT);
    ASSERT_EQ(LiShaderGetArg(p, "specular exponent", &got), LI_STATUS_OK);
    EXPECT_EQ(got.type, LI_DATA_DOUBLE);
    EXPECT_EQ(got.value.d, 20);
    _data whole{};
    whole.type = LI_DATA_INT;
    whole.value.i = 7;
    EXPECT_EQ(LiShaderSetArg(p, "specular exponent", &whole), LI_STATUS_OK);
    ASSERT_EQ(LiShaderGetArg(p, "specular exponent", &got), LI_STATUS_OK);
    EXPECT_EQ(got.type, LI_DATA_DOUBLE);
    EXPECT_EQ(got.value.d, 7);
}

// Recorded hits shaded through the tables give the Blinn-Phong formula written out, on random
// normals, viewers and lights; a material without shaders is white Lambert.
TEST_F(Scene, RecordedHitsShadeAsTheFormulaSays)
{
    std::mt19937 rng(5);
    std::normal_distribution<double> g;
    const int n = 2000;
    std::vector<double> nv(3 * n), vv(3 * n), lv(3 * n), out(3 * n);
    for (double* v : {nv.data(), vv.data(), lv.data()})
        for (int i = 0; i < n; i++) {
            double* p = v + 3 * i;
            for (int k = 0; k < 3; k++)
                p[k] = g(rng);
            const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (int k = 0; k < 3; k++)
                p[k] /= l;
        }
    const std::array<double, 3> c = {0.9, 0.5, 0.25};
    const LiMaterial m = reflecting(c, "plastic",
                                    {{"ambient factor", 0.1}, {"diffuse factor", 0.6}, {"specular factor", 0.35},
                                     {"specular exponent", 33}});
    ASSERT_EQ(rkit_shade(m, LI_EXECUTE_SMOOTH, n, nv.data(), vv.data(), lv.data(), out.data()), LI_STATUS_OK);
    for (int i = 0; i < n; i++) {
        const double* N = &nv[3 * size_t(i)];
        const double* V = &vv[3 * size_t(i)];
        const double* L = &lv[3 * size_t(i)];
        const double nl = std::max(0.0, N[0] * L[0] + N[1] * L[1] + N[2] * L[2]);
        double H[3] = {L[0] + V[0], L[1] + V[1], L[2] + V[2]};
        const double hl = std::sqrt(H[0] * H[0] + H[1] * H[1] + H[2] * H[2]);
        const double nh = std::max(0.0, (N[0] * H[0] + N[1] * H[1] + N[2] * H[2]) / hl);
        const double spec = nl > 0 ? 0.35 * std::pow(nh, 33) : 0;
        for (int k = 0; k < 3; k++)
            ASSERT_NEAR(out[3 * size_t(i) + size_t(k)], c[size_t(k)] * (0.1 + 0.6 * nl) + spec, 1e-12) << i;
    }
    ASSERT_EQ(rkit_shade(0, LI_EXECUTE_SMOOTH, n, nv.data(), vv.data(), lv.data(), out.data()), LI_STATUS_OK);
    for (int i = 0; i < n; i++) {
        const double nl = std::max(0.0, nv[3 * size_t(i)] * lv[3 * size_t(i)] + nv[3 * size_t(i) + 1] * lv[3 * size_t(i) + 1] +
                                            nv[3 * size_t(i) + 2] * lv[3 * size_t(i) + 2]);
        ASSERT_NEAR(out[3 * size_t(i)], nl, 1e-12);
    }
    EXPECT_EQ(rkit_shade(m, LI_EXECUTE_SMOOTH, -1, nullptr, nullptr, nullptr, nullptr), LI_STATUS_BAD_ARGUMENT);
}
