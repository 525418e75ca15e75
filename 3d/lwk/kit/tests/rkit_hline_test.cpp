// Hidden lines: a cube seen from a corner against the closed form of its nine edges, a box
// behind another against the outline of the front one, a cylinder's silhouettes and circles,
// clipping to the image, polylines, the order of the driver's calls, and random scenes against
// an Embree scene of the same triangles sampled at every pixel.
#include "rkit_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using lines::V3;
using lines::View;

class HiddenLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        driver_ = LiDriverCreate(lines::lines_entry);
        ASSERT_NE(driver_, 0u);
        ASSERT_EQ(LiDriverSet(driver_), LI_STATUS_OK);
        ASSERT_EQ(LiViewSet(LiViewCreate()), LI_STATUS_OK);
        lines::sent() = &sent_;
    }
    void TearDown() override
    {
        lines::sent() = nullptr;
        LiTerminate();
    }
    void scene(const std::vector<LiPrimitive>& p)
    {
        list_ = LiPrimitiveListCreate(int32_t(p.size()), p.data());
        ASSERT_EQ(LiPrimitiveListSet(list_), LI_STATUS_OK);
    }
    void run()
    {
        sent_ = {};
        ASSERT_EQ(LiExecute(LI_EXECUTE_HIDDEN_LINES), LI_STATUS_OK);
    }
    LiDriver driver_ = 0;
    LiReference list_ = 0;
    lines::Sent sent_;
};

// The kit's candidate edges, in its order; false when it does not give them all.
bool candidate_edges(std::vector<std::array<V3, 2>>& edges)
{
    const int64_t n = rkit_line_candidates(nullptr, 0);
    std::vector<double> seg(6 * size_t(n));
    if (rkit_line_candidates(seg.data(), n) != n)
        return false;
    edges.clear();
    for (int64_t i = 0; i < n; i++)
        edges.push_back({V3{seg[6 * i], seg[6 * i + 1], seg[6 * i + 2]}, V3{seg[6 * i + 3], seg[6 * i + 4], seg[6 * i + 5]}});
    return true;
}

// The depth tolerance for a scene of these triangle corners: its size and its distance
// from the origin.
double depth_bias(const std::vector<V3>& corners)
{
    double extent = 0, lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const V3& p : corners)
        for (int c = 0; c < 3; c++)
            extent = std::max(extent, std::fabs(p[size_t(c)])), lo[c] = std::min(lo[c], p[size_t(c)]),
            hi[c] = std::max(hi[c], p[size_t(c)]);
    return 1e-5 * (std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]) + extent);
}

// The ends of a sent line as pixels.
std::array<double, 4> pixels(const View& v, const lines::Line& l)
{
    return {l.a[0] / l.a[3] * v.width, l.a[1] / l.a[3] * v.height, l.b[0] / l.b[3] * v.width, l.b[1] / l.b[3] * v.height};
}

// Seen from a corner, a cube shows the three edges at that corner and the six of its outline:
// each once, whole, at the place its corners project to; the three edges at the far corner
// are hidden.
TEST_F(HiddenLines, ACubeFromACornerShowsNineEdgesAtTheirClosedForm)
{
    scene({lines::box_mesh({-1, -1, -1}, {1, 1, 1})});
    const View v = lines::parallel_view({10, 10, 10}, {0, 0, 0}, {0, 0, 1}, 4, 400, 400);
    run();
    ASSERT_EQ(sent_.lines.size(), 9u);
    // The closed form: right (-1, 1, 0) / sqrt 2, up (-1, -1, 2) / sqrt 6, 100 pixels a unit.
    auto at = [](const V3& p) -> std::array<double, 2> {
        return {200 + 100 * (-p[0] + p[1]) / std::sqrt(2.0), 200 - 100 * (-p[0] - p[1] + 2 * p[2]) / std::sqrt(6.0)};
    };
    const std::vector<V3> c = lines::box_corners({-1, -1, -1}, {1, 1, 1});
    std::vector<int> shown(12, 0);
    for (const lines::Line& l : sent_.lines) {
        const auto px = pixels(v, l);
        int which = -1;
        for (size_t e = 0; e < 12; e++) {
            const auto a = at(c[size_t(lines::box_edges()[e][0])]), b = at(c[size_t(lines::box_edges()[e][1])]);
            const bool forward = std::hypot(px[0] - a[0], px[1] - a[1]) < 1e-6 && std::hypot(px[2] - b[0], px[3] - b[1]) < 1e-6;
            const bool backward = std::hypot(px[0] - b[0], px[1] - b[1]) < 1e-6 && std::hypot(px[2] - a[0], px[3] - a[1]) < 1e-6;
            if (forward || backward)
                which = int(e);
        }
        ASSERT_GE(which, 0) << px[0] << " " << px[1] << " " << px[2] << " " << px[3];
        shown[size_t(which)]++;
    }
    for (size_t e = 0; e < 12; e++) {
        const int a = lines::box_edges()[e][0], b = lines::box_edges()[e][1];
        EXPECT_EQ(shown[e], a == 0 || b == 0 ? 0 : 1) << "edge " << a << "-" << b;
    }
    // The driver's calls: one primitive's lines inside one vector image.
    const std::vector<std::string> head = {"display_begin", "image_type 1", "image_begin", "prim_geometry"};
    ASSERT_GE(sent_.calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sent_.calls.begin(), sent_.calls.begin() + 4), head);
    EXPECT_EQ(sent_.calls[sent_.calls.size() - 2], "image_end");
    EXPECT_EQ(sent_.calls.back(), "display_end");
    EXPECT_EQ(sent_.lines[0].primitive, LiPrimitiveReferenceGetPrimitive(list_));
}

// 2D: the part of segment a b outside the convex polygon hull (counter-clockwise), in pixels.
double outside_length(const std::array<double, 2>& a, const std::array<double, 2>& b,
                      const std::vector<std::array<double, 2>>& hull)
{
    double t0 = 0, t1 = 1;
    for (size_t i = 0; i < hull.size(); i++) {
        const auto& p = hull[i];
        const auto& q = hull[(i + 1) % hull.size()];
        // Inside: left of p q.
        auto side = [&](const std::array<double, 2>& x) { return (q[0] - p[0]) * (x[1] - p[1]) - (q[1] - p[1]) * (x[0] - p[0]); };
        const double sa = side(a), sb = side(b);
        if (sa < 0 && sb < 0)
            return std::hypot(b[0] - a[0], b[1] - a[1]);
        if (sa < 0)
            t0 = std::max(t0, sa / (sa - sb));
        else if (sb < 0)
            t1 = std::min(t1, sa / (sa - sb));
    }
    const double inside = std::max(0.0, t1 - t0);
    return (1 - inside) * std::hypot(b[0] - a[0], b[1] - a[1]);
}

std::vector<std::array<double, 2>> convex_hull(std::vector<std::array<double, 2>> p)
{
    std::sort(p.begin(), p.end());
    std::vector<std::array<double, 2>> h(2 * p.size());
    size_t k = 0;
    auto turn = [](const auto& o, const auto& a, const auto& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (size_t i = 0; i < p.size(); i++) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0)
            k--;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; i--) {
        while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            k--;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// A box wholly behind another keeps of its own visible edges exactly what lies outside the
// front box's outline; the front box shows its nine edges whole.
TEST_F(HiddenLines, ABoxBehindAnotherLosesTheHiddenPartsOfItsEdges)
{
    const V3 lo1{-1, -1, 0}, hi1{1, 1, 1}, lo2{-0.5, -0.7, -4}, hi2{2.2, 1.9, -2};
    scene({lines::box_mesh(lo1, hi1), lines::box_mesh(lo2, hi2)});
    const V3 eye{3, 4, 20};
    const View v = lines::parallel_view(eye, {0, 0, 0}, {0, 1, 0}, 8, 500, 400);
    run();
    const std::vector<V3> c1 = lines::box_corners(lo1, hi1), c2 = lines::box_corners(lo2, hi2);
    std::vector<std::array<double, 2>> front;
    for (const V3& p : c1)
        front.push_back(lines::pixel(v, p));
    const auto hull = convex_hull(front);
    std::vector<std::array<V3, 2>> edges;
    std::vector<double> expected;
    for (int b = 0; b < 2; b++)
        for (const auto& e : lines::box_edges()) {
            const auto& c = b == 0 ? c1 : c2;
            const V3 p = c[size_t(e[0])], q = c[size_t(e[1])];
            edges.push_back({p, q});
            // Seen when one of its faces looks towards the eye.
            const bool faced = lines::dot(lines::box_normal(e[2]), v.f) < 0 || lines::dot(lines::box_normal(e[3]), v.f) < 0;
            const double whole = lines::pixel_length(v, p, q);
            expected.push_back(!faced ? 0 : b == 0 ? whole : outside_length(lines::pixel(v, p), lines::pixel(v, q), hull));
        }
    int stray = 0;
    const std::vector<double> got = lines::sent_per_edge(v, sent_.lines, edges, 1e-6, &stray);
    EXPECT_EQ(stray, 0);
    for (size_t e = 0; e < edges.size(); e++)
        EXPECT_NEAR(got[e], expected[e], 0.1) << "box " << e / 12 << " edge " << e % 12;
    // Some edge of the back box is cut by the front one.
    bool cut = false;
    for (size_t e = 12; e < 24; e++)
        cut = cut || (expected[e] > 0 && expected[e] < lines::pixel_length(v, edges[e][0], edges[e][1]) - 1);
    EXPECT_TRUE(cut);
}

// A cylinder seen from above its side gives its two silhouette lines, its top circle whole and
// the front half of its bottom circle, and no line along its sides' joins.
TEST_F(HiddenLines, ACylinderGivesItsSilhouettesAndTheVisibleHalvesOfItsCircles)
{
    const int n = 256;
    scene({lines::cylinder_mesh(1, 0, 2, n)});
    const View v = lines::parallel_view({0, -10, 6}, {0, 0, 1}, {0, 0, 1}, 4, 400, 400);
    run();
    const double pi = std::acos(-1.0), chord = 2 * std::sin(pi / n);
    double top = 0, bottom = 0, sides[2] = {0, 0};
    int other = 0;
    for (const lines::Line& l : sent_.lines) {
        const V3 a = lines::scene_point(v, l.a), b = lines::scene_point(v, l.b);
        const double len = std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
        if (std::fabs(a[2] - 2) < 1e-6 && std::fabs(b[2] - 2) < 1e-6)
            top += len;
        else if (std::fabs(a[2]) < 1e-6 && std::fabs(b[2]) < 1e-6)
            bottom += len;
        else if (std::fabs(std::fabs(a[0]) - 1) < 1e-6 && std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1]) < 1e-6)
            sides[a[0] > 0] += len;
        else
            other++;
    }
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(top, n * chord, 1e-6);
    // Half the circle within a pixel (a hundred pixels a unit).
    EXPECT_NEAR(bottom, n / 2 * chord, 0.01);
    EXPECT_NEAR(sides[0], 2, 1e-6);
    EXPECT_NEAR(sides[1], 2, 1e-6);
}

// Lines leave the image at its border and the view at near and far; a polyline's segments are
// lines; a scene without primitives sends an empty vector image.
TEST_F(HiddenLines, LinesAreClippedToTheImageAndToNearAndFar)
{
    const V3 p[3] = {{-5, 0, 0}, {3.9, 0, 0}, {3.9, 0, -30}};
    const int32_t token = LI_TOKEN_POSITION;
    const _data rec = lines::triples(p[0].data());
    scene({LiPrimitiveCreatePolyLine(3, 1, &token, &rec)});
    const View v = lines::parallel_view({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 4, 200, 100);
    ASSERT_EQ(LiViewSetClipping(0, 5, 20), LI_STATUS_OK);
    run();
    // The first segment leaves the image at its left border and ends at x 3.9 (the image spans
    // -4 to 4); the second keeps depths 10 to 20.
    ASSERT_EQ(sent_.lines.size(), 2u);
    const lines::Line& a = sent_.lines[0];
    EXPECT_NEAR(std::min(a.a[0], a.b[0]), 0, 1e-12);
    EXPECT_NEAR(std::max(a.a[0], a.b[0]), 7.9 / 8, 1e-12);
    EXPECT_NEAR(a.a[1], 0.5, 1e-12);
    const lines::Line& b = sent_.lines[1];
    EXPECT_NEAR(std::min(b.a[2], b.b[2]), 10, 1e-9);
    EXPECT_NEAR(std::max(b.a[2], b.b[2]), 20, 1e-9);
    EXPECT_NEAR(b.a[0], 7.9 / 8, 1e-12);
    (void)v;
    LiPrimitiveListSet(0);
    run();
    EXPECT_TRUE(sent_.lines.empty());
    EXPECT_EQ(sent_.calls, (std::vector<std::string>{"display_begin", "image_type 1", "image_begin", "image_end", "display_end"}));
}

// Random boxes in random parallel views: the visible pixels of every candidate line equal, within
// a pixel, those an Embree scene of the same triangles gives when each pixel of the line is
// tested with its own ray.
TEST_F(HiddenLines, RandomScenesAgreeWithEveryPixelTestedByEmbree)
{
    std::mt19937 rng(115);
    std::uniform_real_distribution<double> u(-1, 1);
    RTCDevice device = rtcNewDevice(nullptr);
    for (int round = 0; round < 6; round++) {
        std::vector<LiPrimitive> prims;
        std::vector<V3> corners;
        for (int b = 0; b < 6; b++) {
            const V3 lo{3 * u(rng), 3 * u(rng), 3 * u(rng)};
            const V3 hi{lo[0] + 0.5 + std::fabs(u(rng)), lo[1] + 0.5 + std::fabs(u(rng)), lo[2] + 0.5 + std::fabs(u(rng))};
            prims.push_back(lines::box_mesh(lo, hi));
            const std::vector<V3> c = lines::box_corners(lo, hi);
            for (const auto& f : lines::box_faces())
                for (size_t k = 1; k + 1 < f.size(); k++)
                    corners.insert(corners.end(), {c[f[0]], c[f[k]], c[f[k + 1]]});
        }
        scene(prims);
        const V3 eye{20 * u(rng), 20 * u(rng), 15 + 5 * u(rng)};
        const View v = lines::parallel_view(eye, {0, 0, 0}, {0, 0, 1}, 16, 320, 240);
        run();
        std::vector<std::array<V3, 2>> edges;
        ASSERT_TRUE(candidate_edges(edges));
        double near_depth = 0, far_depth = 0;
        LiViewGetClipping(0, &near_depth, &far_depth);
        const double bias = depth_bias(corners);
        RTCScene s = lines::embree_scene(device, corners);
        int stray = 0;
        const std::vector<double> got = lines::sent_per_edge(v, sent_.lines, edges, 1e-6, &stray);
        EXPECT_EQ(stray, 0);
        for (size_t e = 0; e < edges.size(); e++)
            EXPECT_NEAR(got[e], lines::sampled_visible_pixels(s, v, edges[e][0], edges[e][1], bias, near_depth), 1.0)
                << "round " << round << " edge " << e;
        rtcReleaseScene(s);
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(list_, 1);
    }
    rtcReleaseDevice(device);
}

// A cylinder whose circles are made of edges shorter than a pixel: seen from above its side it
// still gives its top circle whole, the front half of its bottom circle within a pixel and its
// two silhouette lines, every line on an edge.
TEST_F(HiddenLines, CirclesOfEdgesShorterThanAPixelKeepTheirVisibleLength)
{
    // A hundred pixels a unit: edges of 0.63, 0.21 and 0.1 pixels.
    for (const int n : {1000, 3000, 6000}) {
        SCOPED_TRACE(n);
        scene({lines::cylinder_mesh(1, 0, 2, n)});
        const View v = lines::parallel_view({0, -10, 6}, {0, 0, 1}, {0, 0, 1}, 4, 400, 400);
        run();
        const double pi = std::acos(-1.0), chord = 2 * std::sin(pi / n);
        double top = 0, bottom = 0, sides[2] = {0, 0};
        int other = 0;
        for (const lines::Line& l : sent_.lines) {
            const V3 a = lines::scene_point(v, l.a), b = lines::scene_point(v, l.b);
            const double len = std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
            if (std::fabs(a[2] - 2) < 1e-6 && std::fabs(b[2] - 2) < 1e-6)
                top += len;
            else if (std::fabs(a[2]) < 1e-6 && std::fabs(b[2]) < 1e-6)
                bottom += len;
            else if (std::fabs(std::fabs(a[0]) - 1) < 1e-6 && std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1]) < 1e-6)
                sides[a[0] > 0] += len;
            else
                other++;
        }
        EXPECT_EQ(other, 0);
        EXPECT_NEAR(top, n * chord, 1e-6);
        EXPECT_NEAR(bottom, n / 2 * chord, 0.01);
        EXPECT_NEAR(sides[0], 2, 1e-6);
        EXPECT_NEAR(sides[1], 2, 1e-6);
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(list_, 1);
    }
}

// A closed smooth mesh of triangles, its corners and its faces turning outwards.
struct Ball {
    std::vector<V3> points;
    std::vector<std::vector<uint32_t>> faces;
};
Ball ball(const V3& c, double r, int nu, int nv)
{
    const double pi = std::acos(-1.0);
    Ball b;
    b.points.push_back({c[0], c[1], c[2] + r});
    for (int j = 1; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const double th = pi * j / nv, ph = 2 * pi * i / nu;
            b.points.push_back({c[0] + r * std::sin(th) * std::cos(ph), c[1] + r * std::sin(th) * std::sin(ph), c[2] + r * std::cos(th)});
        }
    b.points.push_back({c[0], c[1], c[2] - r});
    const uint32_t south = uint32_t(b.points.size() - 1);
    auto at = [nu](int i, int j) { return uint32_t(1 + (j - 1) * nu + (i % nu)); };
    for (int i = 0; i < nu; i++) {
        b.faces.push_back({0, at(i, 1), at(i + 1, 1)});
        b.faces.push_back({south, at(i + 1, nv - 1), at(i, nv - 1)});
        for (int j = 1; j + 1 < nv; j++) {
            b.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            b.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    return b;
}

// Two smooth balls in random parallel and perspective views: the candidate lines are exactly
// the edges between a triangle facing the eye and one facing away, as each triangle's own plane
// tells (edges where a plane passes within rounding of the eye left out).
TEST_F(HiddenLines, SilhouettesAreTheEdgesBetweenFrontAndBackFacingTriangles)
{
    const Ball balls[2] = {ball({0, 0, 0}, 1.5, 90, 45), ball({2.5, 1, 0.5}, 0.8, 40, 20)};
    scene({lines::mesh(balls[0].points, balls[0].faces), lines::mesh(balls[1].points, balls[1].faces)});
    std::mt19937 rng(34111);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 16; round++) {
        SCOPED_TRACE(round);
        const bool parallel = round % 2 == 0;
        V3 eye{u(rng), u(rng), u(rng)};
        const double far = parallel ? 20 : 4 + 8 * std::fabs(u(rng));
        eye = lines::unit(eye);
        eye = {far * eye[0], far * eye[1], far * eye[2]};
        const V3 target{0.3 * u(rng), 0.3 * u(rng), 0.3 * u(rng)}, up{0.1, 0.2, 1};
        ASSERT_EQ(LiViewSetPinhole(0, eye.data(), target.data(), up.data(), parallel ? LI_VIEW_PARALLEL : LI_VIEW_PERSPECTIVE,
                                   parallel ? 8 : 60),
                  LI_STATUS_OK);
        ASSERT_EQ(LiViewSetResolution(0, 400, 400, 1.0), LI_STATUS_OK);
        const V3 f = lines::unit({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
        // Each edge's two faces and their facing; the unsure ones.
        std::map<std::array<double, 6>, std::vector<int>> sides;
        std::set<std::array<double, 6>> unsure;
        for (const Ball& b : balls)
            for (const auto& t : b.faces) {
                const V3 &p = b.points[t[0]], &q = b.points[t[1]], &r = b.points[t[2]];
                const V3 n = lines::cross({q[0] - p[0], q[1] - p[1], q[2] - p[2]}, {r[0] - p[0], r[1] - p[1], r[2] - p[2]});
                const V3 w = parallel ? V3{-f[0], -f[1], -f[2]} : V3{eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]};
                const double d = lines::dot(lines::unit(n), w);
                for (int e = 0; e < 3; e++) {
                    V3 a = b.points[t[size_t(e)]], c = b.points[t[size_t((e + 1) % 3)]];
                    if (c < a)
                        std::swap(a, c);
                    const std::array<double, 6> key{a[0], a[1], a[2], c[0], c[1], c[2]};
                    sides[key].push_back(d > 0);
                    if (std::fabs(d) < 1e-9 * std::sqrt(lines::dot(w, w)))
                        unsure.insert(key);
                }
            }
        std::set<std::array<double, 6>> want, got;
        for (const auto& [key, facing] : sides) {
            ASSERT_EQ(facing.size(), 2u);
            if (facing[0] != facing[1] && !unsure.count(key))
                want.insert(key);
        }
        const int64_t n = rkit_line_candidates(nullptr, 0);
        std::vector<double> seg(6 * size_t(n));
        ASSERT_EQ(rkit_line_candidates(seg.data(), n), n);
        for (int64_t i = 0; i < n; i++) {
            V3 a{seg[6 * i], seg[6 * i + 1], seg[6 * i + 2]}, c{seg[6 * i + 3], seg[6 * i + 4], seg[6 * i + 5]};
            if (c < a)
                std::swap(a, c);
            const std::array<double, 6> key{a[0], a[1], a[2], c[0], c[1], c[2]};
            ASSERT_TRUE(sides.count(key)) << "a candidate on no edge";
            if (!unsure.count(key))
                got.insert(key);
        }
        EXPECT_GT(want.size(), 100u);
        EXPECT_EQ(got, want);
    }
}

// Fine cylinders, their circles of edges shorter than a pixel, among boxes in random parallel
// views: each candidate line's visible pixels within a pixel of every pixel tested by Embree,
// and the visible pixels of all edges shorter than a pixel within a few pixels of theirs.
TEST_F(HiddenLines, FineCylindersAmongBoxesAgreeWithEveryPixelTestedByEmbree)
{
    std::mt19937 rng(34113);
    std::uniform_real_distribution<double> u(-1, 1);
    RTCDevice device = rtcNewDevice(nullptr);
    const double pi = std::acos(-1.0);
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        std::vector<LiPrimitive> prims;
        std::vector<V3> corners;
        std::vector<size_t> first_corner; // of each primitive
        for (int k = 0; k < 5; k++) {
            first_corner.push_back(corners.size());
            const V3 lo{3 * u(rng), 3 * u(rng), 3 * u(rng)};
            if (k % 2 == 0) {
                // A cylinder of 2000 sides moved to lo, its caps fans about their centres.
                const int n = 2000;
                const double r = 0.8 + 0.4 * std::fabs(u(rng)), h = 1 + std::fabs(u(rng));
                std::vector<V3> p, nor;
                for (int z = 0; z < 2; z++)
                    for (int i = 0; i < n; i++) {
                        const double a = 2 * pi * i / n;
                        p.push_back({lo[0] + r * std::cos(a), lo[1] + r * std::sin(a), lo[2] + h * z});
                        nor.push_back({std::cos(a), std::sin(a), 0});
                    }
                const uint32_t bottom = uint32_t(p.size()), top = bottom + 1;
                p.push_back(lo), nor.push_back({0, 0, -1});
                p.push_back({lo[0], lo[1], lo[2] + h}), nor.push_back({0, 0, 1});
                std::vector<std::vector<uint32_t>> faces;
                for (int i = 0; i < n; i++) {
                    const uint32_t a = uint32_t(i), b = uint32_t((i + 1) % n);
                    faces.push_back({a, b, b + uint32_t(n)});
                    faces.push_back({a, b + uint32_t(n), a + uint32_t(n)});
                    faces.push_back({bottom, b, a});
                    faces.push_back({top, a + uint32_t(n), b + uint32_t(n)});
                }
                prims.push_back(lines::mesh(p, faces, &nor));
                for (const auto& f : faces)
                    corners.insert(corners.end(), {p[f[0]], p[f[1]], p[f[2]]});
            } else {
                const V3 hi{lo[0] + 0.5 + std::fabs(u(rng)), lo[1] + 0.5 + std::fabs(u(rng)), lo[2] + 0.5 + std::fabs(u(rng))};
                prims.push_back(lines::box_mesh(lo, hi));
                const std::vector<V3> c = lines::box_corners(lo, hi);
                for (const auto& f : lines::box_faces())
                    for (size_t k2 = 1; k2 + 1 < f.size(); k2++)
                        corners.insert(corners.end(), {c[f[0]], c[f[k2]], c[f[k2 + 1]]});
            }
        }
        scene(prims);
        const V3 eye{20 * u(rng), 20 * u(rng), 15 + 5 * u(rng)};
        const View v = lines::parallel_view(eye, {0, 0, 0}, {0, 0, 1}, 16, 320, 240);
        run();
        std::vector<std::array<V3, 2>> edges;
        ASSERT_TRUE(candidate_edges(edges));
        double near_depth = 0, far_depth = 0;
        LiViewGetClipping(0, &near_depth, &far_depth);
        const double bias = depth_bias(corners);
        RTCScene s = lines::embree_scene(device, corners);
        // The kit's lines come edge after edge, in the candidates' order.
        std::vector<double> got(edges.size(), 0);
        size_t j = 0;
        for (size_t e = 0; e < edges.size(); e++)
            for (int stray = 0; j < sent_.lines.size(); j++) {
                const auto one = lines::sent_per_edge(v, {sent_.lines[j]}, {edges[e]}, 1e-6, &stray);
                if (stray)
                    break;
                got[e] += one[0];
            }
        EXPECT_EQ(j, sent_.lines.size()) << "lines on no candidate";
        // In all, over the edges shorter than a pixel, which are sampled along their chains.
        double mine = 0, theirs = 0;
        for (size_t e = 0; e < edges.size(); e++) {
            const double want = lines::sampled_visible_pixels(s, v, edges[e][0], edges[e][1], bias, near_depth);
            EXPECT_NEAR(got[e], want, 1.0) << "edge " << e;
            if (lines::pixel_length(v, edges[e][0], edges[e][1]) < 1)
                mine += got[e], theirs += want;
        }
        EXPECT_GT(theirs, 100.0);
        EXPECT_NEAR(mine, theirs, std::max(3.0, 0.01 * theirs));
        rtcReleaseScene(s);
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(list_, 1);
    }
    rtcReleaseDevice(device);
}

} // namespace
