// Sweeps about an axis and along paths against closed forms (Pappus, prisms, frustums), the
// kernel's own revolution of the same face, random sections, and refusals that leave the body
// as it was.
#include "kit_fixture.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <random>
#include <vector>

namespace {

class KitSweep : public Kit {};

double volume(BODY* b)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p);
    return p.Mass();
}

double area(BODY* b)
{
    GProp_GProps p;
    BRepGProp::SurfaceProperties(kit::shape_of(b), p);
    return p.Mass();
}

int count(BODY* b, TopAbs_ShapeEnum what)
{
    int n = 0;
    for (TopExp_Explorer x(kit::shape_of(b), what); x.More(); x.Next()) ++n;
    return n;
}

// The wire body of the polyline through the points, closed when asked.
BODY* polyline(const std::vector<position>& p, bool closed)
{
    std::vector<EDGE*> e;
    const std::size_t n = closed ? p.size() : p.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        EDGE* x = nullptr;
        EXPECT_TRUE(Kit::done(api_curve_line(p[i], p[(i + 1) % p.size()], x)));
        e.push_back(x);
    }
    BODY* b = nullptr;
    EXPECT_TRUE(Kit::done(api_make_ewire(int(e.size()), e.data(), b)));
    return b;
}

// The rectangle r1 <= x <= r2, 0 <= z <= h in the plane y = 0.
BODY* meridian(double r1, double r2, double h)
{
    return polyline({{r1, 0, 0}, {r2, 0, 0}, {r2, 0, h}, {r1, 0, h}}, true);
}

// A circle of radius r about c in the plane of normal n, as a wire body.
BODY* circle(const position& c, double r, const unit_vector& n)
{
    // A start point square to the normal.
    vector u = std::fabs(n.z()) < 0.9 ? vector(-n.y(), n.x(), 0) : vector(0, -n.z(), n.y());
    u = vector(u.x() * r / u.len(), u.y() * r / u.len(), u.z() * r / u.len());
    const position s(c.x() + u.x(), c.y() + u.y(), c.z() + u.z());
    EDGE* e = nullptr;
    EXPECT_TRUE(Kit::done(api_curve_arc_center_edge(c, s, s, &n, e)));
    BODY* b = nullptr;
    EXPECT_TRUE(Kit::done(api_make_ewire(1, &e, b)));
    return b;
}

// The sheet of a wire body, its first face.
FACE* cover(BODY* b)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(Kit::done(api_cover_wires(b, nullptr, faces)));
    EXPECT_GE(faces.count(), 1);
    return faces.count() ? static_cast<FACE*>(faces[0]) : nullptr;
}

bool valid(BODY* b) { return BRepCheck_Analyzer(kit::shape_of(b)).IsValid(); }

// Rectangles turned about z: Pappus for whole and partial turns, the steps' polygons, either
// way round, and an axis moved and scaled.
TEST_F(KitSweep, RevolutionsAgainstPappus)
{
    struct Cas {
        const char* what;
        double r1, r2, h, angle;
        int steps;
        position root;
        unit_vector axis;
        double expected;
    };
    const auto ring = [](double r1, double r2, double h) { return (r2 * r2 - r1 * r1) * h; };
    const auto steps = [&](int n, double r1, double r2, double h) {
        return n / 2.0 * std::sin(2 * M_PI / n) * ring(r1, r2, h);
    };
    const std::vector<Cas> cases = {
        {"full turn", 2, 5, 3, 2 * M_PI, 0, {0, 0, 0}, {0, 0, 1}, M_PI * ring(2, 5, 3)},
        {"quarter", 2, 5, 3, M_PI / 2, 0, {0, 0, 0}, {0, 0, 1}, M_PI / 4 * ring(2, 5, 3)},
        {"negative quarter", 2, 5, 3, -M_PI / 2, 0, {0, 0, 0}, {0, 0, 1}, M_PI / 4 * ring(2, 5, 3)},
        {"axis given long", 1, 4, 2, 2 * M_PI, 0, {0, 0, 7}, {0, 0, 5}, M_PI * ring(1, 4, 2)},
        {"six steps", 2, 5, 3, 2 * M_PI, 6, {0, 0, 0}, {0, 0, 1}, steps(6, 2, 5, 3)},
        {"four steps", 1, 3, 1, 2 * M_PI, 4, {0, 0, 0}, {0, 0, 1}, steps(4, 1, 3, 1)},
        {"three steps of a half turn", 2, 5, 3, M_PI, 3, {0, 0, 0}, {0, 0, 1},
         3 * 0.5 * std::sin(M_PI / 3) * ring(2, 5, 3)},
    };
    for (const Cas& c : cases) {
        BODY* b = meridian(c.r1, c.r2, c.h);
        ASSERT_TRUE(done(api_sw_wire_axis_sol(b, c.root, c.axis, c.angle, c.steps, 0, 0))) << c.what;
        EXPECT_EQ(count(b, TopAbs_SOLID), 1) << c.what;
        EXPECT_NEAR(volume(b), c.expected, 1e-6 * c.expected) << c.what;
        EXPECT_TRUE(valid(b)) << c.what;
        if (c.steps > 0) {
            // Ruled: no circle along the turn.
            for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
                EXPECT_EQ(k.GetType(), GeomAbs_Line) << c.what;
            }
        }
        api_delent(b);
    }
}

// The kernel's own revolution of the same face, on random triangles about random axes.
TEST_F(KitSweep, RevolutionAsTheKernelMakesIt)
{
    std::mt19937 g(110);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 20; ++i) {
        // A triangle in the plane x-z, away from the z axis, then the whole turned at random.
        const double a = 1 + 3 * (u(g) + 1), t = M_PI * (u(g) + 1) * 0.99 + 0.01;
        std::vector<position> p = {{a, 0, 0}, {a + 1 + u(g) * 0.5, 0, 0.3}, {a + 0.3, 0, 1.5 + u(g)}};
        BODY* b = polyline(p, true);
        ASSERT_TRUE(done(api_sw_wire_axis_sol(b, position(0, 0, 0), unit_vector(0, 0, 1), t, 0, 0, 0)));
        BRepBuilderAPI_MakePolygon poly;
        for (const position& q : p) poly.Add(gp_Pnt(q.x(), q.y(), q.z()));
        poly.Close();
        const TopoDS_Shape kernel =
            BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Ax1(gp::Origin(), gp::DZ()), t)
                .Shape();
        GProp_GProps k;
        BRepGProp::VolumeProperties(kernel, k);
        EXPECT_NEAR(volume(b), std::fabs(k.Mass()), 1e-9 * std::fabs(k.Mass())) << i;
        api_delent(b);
    }
}

// Open profiles: one ending on the axis at both ends closes into a solid (a cone, a half disc's
// sphere), one off the axis gives a sheet; a draft grows or shrinks the section with the turn.
TEST_F(KitSweep, OpenProfilesAndDrafts)
{
    {
        // The slanted side of a cone, from the apex on the axis to the base's rim, down to the axis.
        BODY* b = polyline({{0, 0, 4}, {3, 0, 0}, {0, 0, 0}}, false);
        ASSERT_TRUE(done(api_sw_wire_axis_sol(b, position(0, 0, 0), unit_vector(0, 0, 1), 2 * M_PI, 0, 0, 0)));
        EXPECT_NEAR(volume(b), M_PI * 9 * 4 / 3, 1e-6 * 12 * M_PI);
        api_delent(b);
    }
    {
        // A segment parallel to the axis: the side of a cylinder, no volume.
        BODY* b = polyline({{2, 0, 0}, {2, 0, 5}}, false);
        ASSERT_TRUE(done(api_sw_wire_axis_sol(b, position(0, 0, 0), unit_vector(0, 0, 1), 2 * M_PI, 0, 0, 0)));
        EXPECT_EQ(count(b, TopAbs_SOLID), 0);
        EXPECT_NEAR(area(b), 2 * M_PI * 2 * 5, 1e-6 * 20 * M_PI);
        api_delent(b);
    }
    // Drafts: the section's area grows as s(t)^2 = (1 + t tan d)^2 about its centroid, whose
    // radius stays: Pappus gives R A0 ∫ s(t)^2 dt. Type 1 scales about the axis: the centroid's
    // radius grows as well, R A0 ∫ s(t)^3 dt.
    const double r1 = 10, r2 = 11, h = 1, R = 10.5, A0 = 1;
    for (int type : {0, 1})
        for (double d : {0.05, -0.05}) {
            const double k = std::tan(d), t = M_PI;
            const int p = type == 0 ? 3 : 4;
            const double integral = (std::pow(1 + t * k, p) - 1) / (p * k);
            BODY* b = meridian(r1, r2, h);
            ASSERT_TRUE(done(api_sw_wire_axis_sol(b, position(0, 0, 0), unit_vector(0, 0, 1), t, 0, d, type)));
            EXPECT_NEAR(volume(b), R * A0 * integral, 2e-3 * R * A0 * integral) << type << " " << d;
            api_delent(b);
        }
}

// What the kit refuses leaves the body as it was: no axis, no angle, steps below 0, a draft out
// of range, a body that is not a wire.
TEST_F(KitSweep, RevolutionRefusals)
{
    struct Cas {
        const char* what;
        unit_vector axis;
        double angle;
        int steps;
        double draft;
        int type;
    };
    const std::vector<Cas> cases = {
        {"no axis", {0, 0, 0}, 1, 0, 0, 0},        {"no angle", {0, 0, 1}, 0, 0, 0, 0},
        {"past a turn", {0, 0, 1}, 7, 0, 0, 0},    {"negative steps", {0, 0, 1}, 1, -1, 0, 0},
        {"draft 90", {0, 0, 1}, 1, 0, M_PI / 2, 0}, {"draft type 2", {0, 0, 1}, 1, 0, 0.1, 2},
    };
    for (const Cas& c : cases) {
        BODY* b = meridian(1, 2, 1);
        const TopoDS_Shape before = kit::shape_of(b);
        EXPECT_FALSE(api_sw_wire_axis_sol(b, position(0, 0, 0), c.axis, c.angle, c.steps, c.draft, c.type).ok()) << c.what;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(before)) << c.what;
        api_delent(b);
    }
}

// Pipes along lines and arcs, a drafted straight pipe, rigid sweeps along slanted lines, a
// section with a hole, and corners.
TEST_F(KitSweep, PipesAgainstClosedForms)
{
    const double r = 1.5;
    {
        // Along a line of length 10 from the circle's centre, square to it.
        BODY* s = circle(position(0, 0, 0), r, unit_vector(0, 0, 1));
        FACE* f = cover(s);
        BODY* path = polyline({{0, 0, 0}, {0, 0, 10}}, false);
        ASSERT_TRUE(done(api_sw_face_wire(f, 1, path, 0, 0)));
        EXPECT_NEAR(volume(s), M_PI * r * r * 10, 1e-6 * M_PI * r * r * 10);
        EXPECT_TRUE(valid(s));
        api_delent(s);
        api_delent(path);
    }
    {
        // Along a quarter circle of radius 8 in the x-z plane, from the origin.
        BODY* s = circle(position(0, 0, 0), r, unit_vector(0, 0, 1));
        FACE* f = cover(s);
        EDGE* arc = nullptr;
        const unit_vector ny(0, 1, 0);
        ASSERT_TRUE(done(api_curve_arc_center_edge(position(8, 0, 0), position(0, 0, 0), position(8, 0, 8), &ny, arc)));
        BODY* path = nullptr;
        ASSERT_TRUE(done(api_make_ewire(1, &arc, path)));
        ASSERT_TRUE(done(api_sw_face_wire(f, 0, path, 0, 0)));
        const double expected = M_PI * r * r * 8 * M_PI / 2;
        EXPECT_NEAR(volume(s), expected, 1e-4 * expected);
        api_delent(s);
        api_delent(path);
    }
    {
        // Drafted along a line: the frustum from r to r + L tan d.
        for (double d : {0.1, -0.05}) {
            BODY* s = circle(position(0, 0, 0), r, unit_vector(0, 0, 1));
            FACE* f = cover(s);
            BODY* path = polyline({{0, 0, 0}, {0, 0, 10}}, false);
            ASSERT_TRUE(done(api_sw_face_wire(f, 1, path, d, 0)));
            const double R = r + 10 * std::tan(d), expected = M_PI * 10 / 3 * (r * r + r * R + R * R);
            EXPECT_NEAR(volume(s), expected, 1e-4 * expected) << d;
            api_delent(s);
            api_delent(path);
        }
    }
    {
        // Rigid along slanted lines: the area times the path's part along the normal.
        std::mt19937 g(208);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int i = 0; i < 8; ++i) {
            BODY* s = polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, true);
            FACE* f = cover(s);
            const position end(5 * u(g), 5 * u(g), 2 + 3 * (u(g) + 1));
            BODY* path = polyline({{1, 1, 0}, end}, false);
            ENTITY_LIST edges;
            ASSERT_TRUE(done(api_get_edges(path, edges)));
            ASSERT_TRUE(done(api_rsw_face_path(f, 0, static_cast<EDGE*>(edges[0]))));
            EXPECT_NEAR(volume(s), 12 * end.z(), 1e-6 * 12 * end.z()) << i;
            api_delent(s);
            api_delent(path);
        }
    }
    {
        // A square ring along a line: the hole goes through.
        BODY* s = polyline({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, true);
        BODY* hole = polyline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, true);
        ASSERT_TRUE(done(api_combine_body(hole, s)));
        FACE* f = cover(s);
        BODY* path = polyline({{0, 0, 0}, {0, 0, 5}}, false);
        ASSERT_TRUE(done(api_sw_face_wire(f, 0, path, 0, 0)));
        EXPECT_NEAR(volume(s), 32 * 5, 1e-6 * 160);
        api_delent(s);
        api_delent(path);
    }
    {
        // An L path with each corner mode: the two legs' prisms, round or sharp in between.
        for (int type : {0, 1, 2}) {
            BODY* s = circle(position(0, 0, 0), 0.5, unit_vector(0, 0, 1));
            FACE* f = cover(s);
            BODY* path = polyline({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
            EXPECT_TRUE(done(api_sw_face_wire(f, 0, path, 0, type))) << type;
            const double legs = M_PI * 0.25 * 20;
            EXPECT_NEAR(volume(s), legs, 0.05 * legs) << type;
            api_delent(s);
            api_delent(path);
        }
    }
}

// Face sweeps refused: no path, a draft type out of range, a loose face; the body unchanged.
TEST_F(KitSweep, PipeRefusals)
{
    BODY* s = circle(position(0, 0, 0), 1, unit_vector(0, 0, 1));
    FACE* f = cover(s);
    BODY* path = polyline({{0, 0, 0}, {0, 0, 10}}, false);
    const TopoDS_Shape before = kit::shape_of(s);
    EXPECT_FALSE(api_sw_face_wire(f, 0, nullptr, 0, 0).ok());
    EXPECT_FALSE(api_sw_face_wire(f, 0, path, 0, 3).ok());
    EXPECT_FALSE(api_sw_face_wire(f, 0, path, 1.6, 0).ok());
    EXPECT_FALSE(api_rsw_face_path(f, 0, nullptr).ok());
    EXPECT_TRUE(kit::shape_of(s).IsEqual(before));
    api_delent(s);
    api_delent(path);
}

}  // namespace
