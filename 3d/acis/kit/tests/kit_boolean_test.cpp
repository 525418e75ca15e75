// Booleans, separation, combination, mass properties and slices against closed forms and the
// kernel called directly.
#include "kit_fixture.h"
#include "kit_marks.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomConvert.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

class Booleans : public Kit {
  protected:
    void SetUp() override {
        Kit::SetUp();
        mark_calls().clear();
    }
};

BODY* box_at(double x, double y, double z, double dx, double dy, double dz) {
    return kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape());
}

// A square sheet of side 2h about (cx, cy) at height z.
BODY* sheet_at(double cx, double cy, double z, double h) {
    gp_Pln plane(gp_Pnt(cx, cy, z), gp::DZ());
    return kit::make_registered_body(BRepBuilderAPI_MakeFace(plane, -h, h, -h, h).Shape());
}

int count(BODY* body, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape m;
    TopExp::MapShapes(kit::shape_of(body), type, m);
    return m.Extent();
}

bool valid(BODY* body) { return BRepCheck_Analyzer(kit::shape_of(body)).IsValid(); }

int lumps(BODY* body) {
    int n = 0;
    for (LUMP* l = body->lump(); l; l = l->next()) ++n;
    return n;
}

TEST_F(Booleans, TwoBoxes) {
    struct Case {
        BOOL_TYPE type;
        double volume;
    };
    for (Case c : {Case{UNION, 1875}, Case{INTERSECTION, 125}, Case{SUBTRACTION, 875}}) {
        BODY* blank = box_at(0, 0, 0, 10, 10, 10);
        BODY* tool = box_at(5, 5, 5, 10, 10, 10);
        kit_counts before = kit_live_counts();
        BODY* at = blank;
        ASSERT_TRUE(done(api_boolean(tool, blank, c.type))) << c.type;
        EXPECT_EQ(blank, at);
        EXPECT_EQ(kit_live_counts().bodies, before.bodies - 1);
        EXPECT_NEAR(volume_of(blank), c.volume, 1e-6) << c.type;
        EXPECT_TRUE(valid(blank));
        api_delent(blank);
    }
}

TEST_F(Booleans, SurvivingEntitiesKeepTheirAddressesAndMarks) {
    BODY* blank = box_at(0, 0, 0, 10, 10, 10);
    BODY* tool = box_at(5, 5, 5, 10, 10, 10);
    Gathered g = gather(blank);
    // The face at x = 0 is untouched by the tool; the one at z = 10 is cut.
    std::vector<FACE*> faces;
    for (int i = 0; i < g.faces.count(); ++i) faces.push_back(static_cast<FACE*>(g.faces[i]));
    for (std::size_t k = 0; k < faces.size(); ++k) new NUMBER(faces[k], int(k + 1));
    new NUMBER(gather(tool).faces[0], 100);
    ASSERT_TRUE(done(api_subtract(tool, blank)));
    Gathered after = gather(blank);
    int kept = 0;
    for (FACE* f : faces)
        if (after.faces.lookup(f) >= 0) {
            ++kept;
            EXPECT_FALSE(marks_of(f).empty());
        }
    // Every face of the blank meets the result (three cut, three whole).
    EXPECT_EQ(kept, 6);
    EXPECT_EQ(after.faces.count(), 9);
    api_delent(blank);
}

TEST_F(Booleans, BoxLessCylinderAndRepeatability) {
    std::vector<double> first;
    for (int run = 0; run < 2; ++run) {
        BODY* blank = box_at(0, 0, 0, 20, 20, 10);
        BODY* tool = kit::make_registered_body(
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ()), 3, 12).Shape());
        ASSERT_TRUE(done(api_subtract(tool, blank)));
        EXPECT_NEAR(volume_of(blank), 4000 - M_PI * 9 * 10, 1e-6);
        std::vector<double> f = fingerprint(blank);
        if (run == 0) first = f;
        else EXPECT_EQ(f, first);
        api_delent(blank);
    }
}

TEST_F(Booleans, ASheetAndASolid) {
    struct Case {
        bool sheet_blank;
        BOOL_TYPE type;
        double volume, area;
        int lumps;
    };
    // Box 0..10, sheet 40 x 40 at z = 5 across it.
    for (Case c : {Case{false, INTERSECTION, 0, 100, 1}, Case{true, INTERSECTION, 0, 100, 1},
                   Case{true, SUBTRACTION, 0, 1500, 1}, Case{false, SUBTRACTION, 1000, 0, 2}}) {
        BODY* box = box_at(0, 0, 0, 10, 10, 10);
        BODY* sheet = sheet_at(5, 5, 5, 20);
        BODY* blank = c.sheet_blank ? sheet : box;
        BODY* tool = c.sheet_blank ? box : sheet;
        ASSERT_TRUE(done(api_boolean(tool, blank, c.type))) << c.type;
        EXPECT_EQ(lumps(blank), c.lumps);
        if (c.volume > 0) EXPECT_NEAR(volume_of(blank), c.volume, 1e-6);
        else EXPECT_NEAR(area_of(blank), c.area, 1e-6);
        if (c.lumps == 2) {
            int n = 0;
            BODY** parts = nullptr;
            ASSERT_TRUE(done(api_separate_body(blank, n, parts)));
            ASSERT_EQ(n, 2);
            EXPECT_EQ(parts[0], blank);
            for (int k = 0; k < n; ++k) {
                EXPECT_NEAR(volume_of(parts[k]), 500, 1e-6);
                if (k) api_delent(parts[k]);
            }
            delete[] parts;
        }
        api_delent(blank);
    }
}

TEST_F(Booleans, UnionOfASolidAndASheetUnstitches) {
    BODY* box = box_at(0, 0, 0, 10, 10, 10);
    BODY* sheet = sheet_at(5, 5, 5, 20);
    ASSERT_TRUE(done(api_unite(sheet, box)));
    EXPECT_NEAR(volume_of(box), 1000, 1e-6);
    EXPECT_EQ(count(box, TopAbs_SOLID), 1);
    BODY *b1, *b2, *b3, *b4;
    ASSERT_TRUE(done(api_unstitch_nonmani(box, b1, b2, b3, b4)));
    EXPECT_EQ(b1, box);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b3, nullptr);
    EXPECT_EQ(b4, nullptr);
    EXPECT_NEAR(volume_of(b1), 1000, 1e-6);
    EXPECT_EQ(count(b1, TopAbs_FACE), count(b1, TopAbs_FACE));
    EXPECT_NEAR(area_of(b2), 1500, 1e-6);
    api_delent(b1);
    api_delent(b2);
}

TEST_F(Booleans, TwoSheets) {
    // Crossing at right angles: four faces sharing one edge.
    BODY* a = sheet_at(0, 0, 0, 5);
    BODY* b = kit::make_registered_body(
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp::DX()), -5, 5, -5, 5).Shape());
    ASSERT_TRUE(done(api_unite(b, a)));
    EXPECT_EQ(count(a, TopAbs_FACE), 4);
    EXPECT_NEAR(area_of(a), 200, 1e-6);
    api_delent(a);
    // Coplanar squares overlapping by a 5 x 10 strip.
    struct Case {
        BOOL_TYPE type;
        double area;
    };
    for (Case c : {Case{INTERSECTION, 50}, Case{SUBTRACTION, 50}}) {
        BODY* blank = sheet_at(0, 0, 0, 5);
        BODY* tool = sheet_at(5, 0, 0, 5);
        ASSERT_TRUE(done(api_boolean(tool, blank, c.type)));
        EXPECT_NEAR(area_of(blank), c.area, 1e-6) << c.type;
        api_delent(blank);
    }
}

TEST_F(Booleans, PlateLessItsCylindersMatchesTheKernel) {
    BODY* blank = box_at(0, 0, 0, 110, 110, 5);
    TopoDS_Shape plate = kit::shape_of(blank);
    TopTools_ListOfShape tools;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 + 10 * i, 10 + 10 * j, -1), gp::DZ()), 3, 7).Shape());
    TopoDS_Compound all;
    BRep_Builder bb;
    bb.MakeCompound(all);
    for (const TopoDS_Shape& s : tools) bb.Add(all, s);
    BODY* tool = kit::make_registered_body(all);
    BRepAlgoAPI_Cut direct;
    TopTools_ListOfShape args;
    args.Append(plate);
    direct.SetArguments(args);
    direct.SetTools(tools);
    direct.Build();
    ASSERT_TRUE(done(api_subtract(tool, blank)));
    GProp_GProps props;
    BRepGProp::VolumeProperties(direct.Shape(), props);
    EXPECT_NEAR(volume_of(blank), 60500 - 4500 * M_PI, 1e-6);
    EXPECT_NEAR(volume_of(blank), props.Mass(), 1e-6);
    EXPECT_EQ(count(blank, TopAbs_FACE), 106);
    EXPECT_EQ(count(blank, TopAbs_EDGE), 312);
    EXPECT_TRUE(valid(blank));
    api_delent(blank);
}

TEST_F(Booleans, OpeningsLeaveTheBlock) {
    BODY* block = box_at(0, 0, 0, 4, 0.2, 2.5);
    for (double x : {0.5, 2.5}) {
        BODY* window = box_at(x, -0.1, 1, 1, 0.4, 1);
        ASSERT_TRUE(done(api_boolean(window, block, SUBTRACTION)));
    }
    EXPECT_NEAR(volume_of(block), 4 * 0.2 * 2.5 - 2 * 0.2, 1e-9);
    api_delent(block);
}

TEST_F(Booleans, DisjointIntersectionIsAnEmptyBody) {
    BODY* blank = box_at(0, 0, 0, 1, 1, 1);
    BODY* tool = box_at(5, 5, 5, 1, 1, 1);
    ASSERT_TRUE(done(api_boolean(tool, blank, INTERSECTION)));
    EXPECT_EQ(blank->lump(), nullptr);
    api_delent(blank);
}

TEST_F(Booleans, ErrorsLeaveBothBodies) {
    BODY* a = box_at(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(api_boolean(a, a, UNION).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_boolean(nullptr, a, UNION).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_boolean(a, a, BOOL_TYPE(7)).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_NEAR(volume_of(a), 1, 1e-12);
    api_delent(a);
}

// Every fault point of each Boolean kind: the blank and tool as they were, attributes back.
TEST_F(Booleans, TheFaultSweepLeavesBothAsTheyWere) {
    for (BOOL_TYPE type : {UNION, INTERSECTION, SUBTRACTION}) {
        for (long n = 1; n < 100; ++n) {
            BODY* blank = box_at(0, 0, 0, 10, 10, 10);
            BODY* tool = box_at(5, 5, 5, 10, 10, 10);
            Gathered g = gather(blank);
            for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], i + 1);
            new NUMBER(gather(tool).faces[0], 100);
            std::vector<double> fb = fingerprint(blank), ft = fingerprint(tool);
            std::vector<std::string> mb, mt;
            for (int i = 0; i < g.faces.count(); ++i) mb.push_back(marks_of(g.faces[i]));
            Gathered gt = gather(tool);
            for (int i = 0; i < gt.faces.count(); ++i) mt.push_back(marks_of(gt.faces[i]));
            kit_counts before = kit_live_counts();
            kit_test_fail_at(n);
            outcome o = api_boolean(tool, blank, type);
            bool fired = kit_test_fault_fired();
            kit_test_fail_at(0);
            if (!fired) {
                ASSERT_TRUE(o.ok());
                api_delent(blank);
                break;
            }
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT);
            EXPECT_EQ(fingerprint(blank), fb) << n;
            EXPECT_EQ(fingerprint(tool), ft) << n;
            Gathered g2 = gather(blank), gt2 = gather(tool);
            std::vector<std::string> mb2, mt2;
            for (int i = 0; i < g2.faces.count(); ++i) mb2.push_back(marks_of(g2.faces[i]));
            for (int i = 0; i < gt2.faces.count(); ++i) mt2.push_back(marks_of(gt2.faces[i]));
            EXPECT_EQ(mb2, mb) << n;
            EXPECT_EQ(mt2, mt) << n;
            EXPECT_TRUE(kit_live_counts() == before) << n;
            api_delent(blank);
            api_delent(tool);
        }
    }
}

TEST_F(Booleans, SeparationAndCombination) {
    // Three lumps in order, combined one by one.
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    for (double x : {5.0, 10.0}) {
        BODY* more = box_at(x, 0, 0, 1, 2, 1);
        new NUMBER(more, int(x));
        ASSERT_TRUE(done(api_combine_body(more, body)));
    }
    EXPECT_EQ(lumps(body), 3);
    EXPECT_NEAR(volume_of(body), 5, 1e-9);
    int n = 0;
    BODY** parts = nullptr;
    ASSERT_TRUE(done(api_separate_body(body, n, parts)));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(parts[0], body);
    double expected[] = {1, 2, 2};
    double xs[] = {0, 5, 10};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(volume_of(parts[k]), expected[k], 1e-9);
        Bnd_Box b;
        BRepBndLib::Add(kit::shape_of(parts[k]), b);
        EXPECT_NEAR(b.CornerMin().X(), xs[k], 1e-6);
    }
    for (int k = 1; k < 3; ++k) api_delent(parts[k]);
    delete[] parts;
    api_delent(body);
}

// Where an entity is: a vertex's point, an edge's middle, a face's centre of area.
gp_Pnt place_of(ENTITY* e) {
    const TopoDS_Shape& s = kit::shape_of(e);
    if (s.ShapeType() == TopAbs_VERTEX) return BRep_Tool::Pnt(TopoDS::Vertex(s));
    GProp_GProps g;
    if (s.ShapeType() == TopAbs_EDGE) BRepGProp::LinearProperties(s, g);
    else BRepGProp::SurfaceProperties(s, g);
    return g.CentreOfMass();
}

TEST_F(Booleans, SeparatedBodiesCarryEveryMarkWhereItWas) {
    // Four lumps, the last two the halves of a cube cut across, which share the cut face.
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(done(api_combine_body(box_at(5, 0, 0, 1, 2, 1), body)));
    BODY* cube = box_at(10, 0, 0, 2, 2, 2);
    ASSERT_TRUE(done(api_subtract(sheet_at(11, 1, 1, 3), cube)));
    ASSERT_EQ(lumps(cube), 2);
    ASSERT_TRUE(done(api_combine_body(cube, body)));
    ASSERT_EQ(lumps(body), 4);
    // A number on every edge, face and vertex, and one on the body.
    Gathered g = gather(body);
    int next = 0;
    std::map<int, std::pair<std::string, gp_Pnt>> where;
    for (ENTITY_LIST* list : {&g.edges, &g.faces, &g.vertices})
        for (int i = 0; i < list->count(); ++i) {
            new NUMBER((*list)[i], ++next);
            where[next] = {(*list)[i]->type_name(), place_of((*list)[i])};
        }
    new NUMBER(body, 0);
    // The first lump's entities, which stay with the body.
    std::vector<ENTITY*> first;
    for (int i = 0; i < g.faces.count(); ++i)
        if (place_of(g.faces[i]).X() < 2) first.push_back(g.faces[i]);
    ASSERT_EQ(first.size(), 6u);
    kit_counts counts = kit_live_counts();
    int n = 0;
    BODY** parts = nullptr;
    ASSERT_TRUE(done(api_separate_body(body, n, parts)));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(parts[0], body);
    EXPECT_EQ(kit_live_counts().attribs, counts.attribs);
    EXPECT_EQ(marks_of(body), "N0;");
    for (ENTITY* f : first) EXPECT_FALSE(f->is_dead());
    // Every number once over all the bodies, on an entity of its kind at its place; the cut
    // face stays with the first half and its copy in the second has none.
    std::map<int, int> seen;
    int unmarked = 0;
    double lows[] = {0, 5, 10, 10};
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(lumps(parts[k]), 1);
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(parts[k])).IsValid());
        Bnd_Box box;
        BRepBndLib::Add(kit::shape_of(parts[k]), box);
        EXPECT_NEAR(box.CornerMin().X(), lows[k], 1e-6) << k;
        Gathered p = gather(parts[k]);
        for (ENTITY_LIST* list : {&p.edges, &p.faces, &p.vertices})
            for (int i = 0; i < list->count(); ++i) {
                ENTITY* e = (*list)[i];
                NUMBER* number = number_of(e);
                if (!number) {
                    ++unmarked;
                    continue;
                }
                ++seen[number->value()];
                const auto& [kind, at] = where.at(number->value());
                EXPECT_EQ(kind, e->type_name());
                EXPECT_LT(place_of(e).Distance(at), 1e-9) << k << " " << number->value();
            }
    }
    EXPECT_EQ(int(seen.size()), next);
    for (const auto& [number, times] : seen) EXPECT_EQ(times, 1) << number;
    // The cut face's copy, its four edges and four vertices.
    EXPECT_EQ(unmarked, 9);
    for (int k = 1; k < n; ++k) api_delent(parts[k]);
    delete[] parts;
    api_delent(body);
}

TEST_F(Booleans, SeparatingAUCutAcrossBothArms) {
    BODY* u = box_at(0, 0, 0, 30, 10, 10);
    for (BODY* arm : {box_at(0, 0, 10, 10, 10, 20), box_at(20, 0, 10, 10, 10, 20)})
        ASSERT_TRUE(done(api_unite(arm, u)));
    ASSERT_TRUE(done(api_subtract(sheet_at(15, 5, 20, 40), u)));
    int n = 0;
    BODY** parts = nullptr;
    ASSERT_TRUE(done(api_separate_body(u, n, parts)));
    EXPECT_EQ(n, 3);
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += volume_of(parts[k]);
    EXPECT_NEAR(sum, 3000 + 2 * 2000, 1e-6);
    for (int k = 1; k < n; ++k) api_delent(parts[k]);
    delete[] parts;
    api_delent(u);
}

// The body's mass properties (its volume, or with selector 1 its area), asked within a tenth.
struct Mass {
    bool done = false;
    double value = 0, accuracy = 1, moments[3] = {0, 0, 0};
    position centre;
    tensor inertia;
    vector axes[3];
};

Mass mass_of(BODY* body, int selector) {
    Mass m;
    m.done = api_body_mass_pr(body, position(0, 0, 0), unit_vector(0, 0, 1), selector, 0.1, m.value, m.centre, m.inertia,
                              m.moments, m.axes, m.accuracy)
                 .ok();
    return m;
}

TEST_F(Booleans, MassPropertiesAgainstTheFormulas) {
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double mass;
        double moments[3];
    };
    double m = 2 * 3 * 4;
    double mc = M_PI * 4 * 10, mc_x = mc * (3 * 4 + 100) / 12;
    double ms = 4 * M_PI * 27 / 3;
    gp_Trsf turn;
    turn.SetRotation(gp::OZ(), M_PI / 6);
    TopoDS_Shape turned = BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(2, 3, 4).Shape(), turn, true).Shape();
    std::vector<Case> cases = {
        {"box", BRepPrimAPI_MakeBox(2, 3, 4).Shape(), m, {m * (4 + 9) / 12, m * (4 + 16) / 12, m * (9 + 16) / 12}},
        {"cylinder", BRepPrimAPI_MakeCylinder(2, 10).Shape(), mc, {mc * 4 / 2, mc_x, mc_x}},
        {"sphere", BRepPrimAPI_MakeSphere(3).Shape(), ms, {2 * ms * 9 / 5, 2 * ms * 9 / 5, 2 * ms * 9 / 5}},
        {"turned", turned, m, {m * (4 + 9) / 12, m * (4 + 16) / 12, m * (9 + 16) / 12}},
    };
    for (const Case& c : cases) {
        BODY* body = kit::make_registered_body(c.shape);
        Mass p = mass_of(body, 0);
        ASSERT_TRUE(p.done) << c.name;
        const double* moments = p.moments;
        const vector* axes = p.axes;
        const position& centre = p.centre;
        EXPECT_NEAR(p.value, c.mass, 1e-9 * c.mass) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(moments[k], c.moments[k], 1e-6 * c.moments[2]) << c.name << k;
        // Right-handed unit axes.
        gp_Vec a(axes[0].x(), axes[0].y(), axes[0].z()), b(axes[1].x(), axes[1].y(), axes[1].z()),
            z(axes[2].x(), axes[2].y(), axes[2].z());
        EXPECT_NEAR(a.Crossed(b).Dot(z), 1, 1e-9) << c.name;
        if (std::string(c.name) == "turned") {
            // The smallest moment is about z (across the 2 x 3 side), the largest about the
            // turned x axis, the middle one about the turned y axis.
            EXPECT_NEAR(std::fabs(a.Z()), 1, 1e-9);
            EXPECT_NEAR(std::fabs(b.Dot(gp_Vec(-std::sin(M_PI / 6), std::cos(M_PI / 6), 0))), 1, 1e-9);
            EXPECT_NEAR(std::fabs(z.Dot(gp_Vec(std::cos(M_PI / 6), std::sin(M_PI / 6), 0))), 1, 1e-9);
            EXPECT_NEAR(centre.z(), 2, 1e-9);
        }
        if (std::string(c.name) == "box") {
            EXPECT_NEAR(p.inertia.element(0, 0), m * (9 + 16) / 12, 1e-9);
        }
        api_delent(body);
    }
    BODY* sheet = sheet_at(0, 0, 0, 5);
    Mass area = mass_of(sheet, 1);
    ASSERT_TRUE(area.done);
    EXPECT_NEAR(area.value, 100, 1e-9);
    api_delent(sheet);
}

// An ellipse (10 by 8 about (0, 0)) made a clamped rational B-spline and elevated 24 from z = 0:
// a boss whose side is swept along z.
TopoDS_Shape swept_ellipse_boss() {
    Handle(Geom_BSplineCurve) e = GeomConvert::CurveToBSplineCurve(new Geom_Ellipse(gp_Ax2(gp::Origin(), gp::DZ()), 10, 8));
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(e).Edge()).Wire();
    // Its top is its bottom moved: a copy of its own, as a body's faces are.
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 24)).Shape())
        .Shape();
}

TEST_F(Booleans, MassPropertiesOverSweptAndSplineFaces) {
    // The boss over a ball of radius 15 about the origin: over the ellipse (x = 10 r cos t,
    // y = 8 r sin t, its element 80 r dr dt) the height from the sphere up to 24, by midpoint
    // sums, and the ball.
    double over = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double r = (i + 0.5) / n, t = 2 * M_PI * (j + 0.5) / n, x = 10 * r * std::cos(t), y = 8 * r * std::sin(t);
            over += (24 - std::sqrt(225 - x * x - y * y)) * 80 * r * (2 * M_PI / n) / n;
        }
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double volume;
    } cases[] = {
        {"a swept elliptic boss", swept_ellipse_boss(), M_PI * 10 * 8 * 24},
        {"the boss on a ball", BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(15).Shape(), swept_ellipse_boss()).Shape(),
         4 * M_PI * 15 * 15 * 15 / 3 + over},
        {"a ball made a B-spline", BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(15).Shape()).Shape(),
         4 * M_PI * 15 * 15 * 15 / 3},
    };
    for (const Case& c : cases) {
        BODY* body = kit::make_registered_body(c.shape);
        Mass p = mass_of(body, 0);
        ASSERT_TRUE(p.done) << c.name;
        EXPECT_NEAR(p.value, c.volume, 1e-8 * c.volume) << c.name;
        std::printf("%s: volume %.9g, worked out apart %.9g\n", c.name, p.value, c.volume);
        api_delent(body);
    }
}

TEST_F(Booleans, PlanarSliceOfACylinder) {
    BODY* cyl = kit::make_registered_body(BRepPrimAPI_MakeCylinder(10, 20).Shape());
    BODY* slice = nullptr;
    ASSERT_TRUE(done(api_planar_slice(cyl, position(0, 0, 7), unit_vector(0, 0, 1), slice)));
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(count(slice, TopAbs_WIRE), 1);
    double length = 0;
    for (TopExp_Explorer e(kit::shape_of(slice), TopAbs_EDGE); e.More(); e.Next())
        length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(e.Current())));
    EXPECT_NEAR(length, 20 * M_PI, 1e-6);
    EXPECT_TRUE(BRep_Tool::IsClosed(TopExp_Explorer(kit::shape_of(slice), TopAbs_WIRE).Current()));
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_cover_wires(slice, NULL_REF, faces)));
    EXPECT_NEAR(area_of(slice), 100 * M_PI, 1e-6);
    api_delent(slice);
    api_delent(cyl);
}

// A plane that misses the body gives an empty wire body, which covers into no face.
TEST_F(Booleans, PlanarSliceThatMisses) {
    BODY* cyl = kit::make_registered_body(BRepPrimAPI_MakeCylinder(10, 20).Shape());
    BODY* slice = nullptr;
    ASSERT_TRUE(done(api_planar_slice(cyl, position(0, 0, 50), unit_vector(0, 0, 1), slice)));
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(count(slice, TopAbs_EDGE), 0);
    ENTITY_LIST faces;
    api_cover_wires(slice, NULL_REF, faces);
    EXPECT_EQ(faces.count(), 0);
    api_delent(slice);
    api_delent(cyl);
}

// A null normal is refused with the layer's error, no body made and the cylinder as it was.
TEST_F(Booleans, PlanarSliceWithANullNormal) {
    BODY* cyl = kit::make_registered_body(BRepPrimAPI_MakeCylinder(10, 20).Shape());
    const kit_counts before = kit_live_counts();
    BODY* slice = nullptr;
    const outcome o = api_planar_slice(cyl, position(0, 0, 7), unit_vector(0, 0, 0), slice);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(slice, nullptr);
    EXPECT_TRUE(kit_live_counts() == before);
    EXPECT_NEAR(volume_of(cyl), 2000 * M_PI, 1e-6);
    api_delent(cyl);
}

}  // namespace

namespace {

// The smallest distance between two circles of radius R (centres c1, c2, unit normals n1, n2),
// by a grid on both angles refined about its best pair.
double circles_apart(const gp_Pnt& c1, const gp_Dir& n1, const gp_Pnt& c2, const gp_Dir& n2, double R) {
    auto point = [R](const gp_Pnt& c, const gp_Dir& n, double t) {
        gp_Ax2 frame(c, n);
        return c.Translated(gp_Vec(frame.XDirection()) * (R * std::cos(t)) + gp_Vec(frame.YDirection()) * (R * std::sin(t)));
    };
    double best = 1e300, t1 = 0, t2 = 0, step = 2 * M_PI / 360;
    for (int i = 0; i < 360; ++i)
        for (int j = 0; j < 360; ++j) {
            double d = point(c1, n1, i * step).Distance(point(c2, n2, j * step));
            if (d < best) best = d, t1 = i * step, t2 = j * step;
        }
    for (int round = 0; round < 40; ++round) {
        double b1 = t1, b2 = t2;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                double d = point(c1, n1, t1 + i * step).Distance(point(c2, n2, t2 + j * step));
                if (d < best) best = d, b1 = t1 + i * step, b2 = t2 + j * step;
            }
        t1 = b1, t2 = b2;
        step /= 3;
    }
    return best;
}

}  // namespace

// Two tori of tube radius r whose tubes nearly touch, placed in frames of their own: a union the
// kit reports done is a valid body, of one lump when the tubes overlap (their core circles are
// nearer than 2r, measured apart from the kernel) and of two lumps of the two volumes when they
// do not; a union the kit refuses leaves both operands as they were.
TEST_F(Booleans, NearTangentToriNeverGiveOverlappingLumps) {
    const double R = 10, r = 2, V = 2 * M_PI * M_PI * R * r * r;
    std::mt19937 random(20260);
    std::uniform_real_distribution<double> unit(-1, 1);
    int done_ = 0, overlapping = 0;
    for (int k = 0; k < 40; ++k) {
        const double depth = std::copysign(std::pow(10.0, -2 - 3 * std::fabs(unit(random))), unit(random));
        const double tilt = 0.002 * unit(random);
        const gp_Dir n2(std::sin(tilt), 0, std::cos(tilt));
        const gp_Pnt c2(2 * R + 2 * r - depth, 0.01 * unit(random), 0.01 * unit(random));
        const double apart = circles_apart(gp::Origin(), gp::DZ(), c2, n2, R);
        BODY* blank = kit::make_registered_body(BRepPrimAPI_MakeTorus(R, r).Shape());
        BODY* tool = kit::make_registered_body(BRepPrimAPI_MakeTorus(gp_Ax2(c2, n2), R, r).Shape());
        // Both placed by one random motion, so that the blank's frame is not the world's.
        const transf motion = rotate_transf(M_PI * unit(random), vector(unit(random), unit(random), 1 + unit(random))) *
                              translate_transf(vector(40 * unit(random), 40 * unit(random), 40 * unit(random)));
        ASSERT_TRUE(done(api_apply_transf(blank, motion)));
        ASSERT_TRUE(done(api_apply_transf(tool, motion)));
        const TopoDS_Shape blank_before = kit::shape_of(blank), tool_before = kit::shape_of(tool);
        const outcome o = api_boolean(tool, blank, UNION);
        if (!o.ok()) {
            EXPECT_TRUE(kit::shape_of(blank).IsEqual(blank_before)) << k;
            EXPECT_TRUE(kit::shape_of(tool).IsEqual(tool_before)) << k;
            EXPECT_NE(std::string(find_err_mess(o.error_number())), "") << k;
            api_delent(tool);
            api_delent(blank);
            continue;
        }
        ++done_;
        EXPECT_TRUE(valid(blank)) << k;
        const double gap = apart - 2 * r;
        if (gap < -1e-7) {
            ++overlapping;
            EXPECT_EQ(lumps(blank), 1) << "case " << k << ": tubes overlap by " << -gap << " yet the union has "
                                       << lumps(blank) << " lumps";
        } else if (gap > 1e-7) {
            EXPECT_EQ(lumps(blank), 2) << k;
            GProp_GProps p;
            BRepGProp::VolumeProperties(kit::shape_of(blank), p);
            EXPECT_NEAR(p.Mass(), 2 * V, 1e-6 * V) << k;
        }
        api_delent(blank);
    }
    EXPECT_GT(done_, 20);
    EXPECT_GT(overlapping, 5);
}

namespace {

// A solid known twice: as the kernel's shape and as a test of its inside written from its
// formula, with the volume of the formula.
struct Known {
    const char* name;
    TopoDS_Shape shape;
    std::function<bool(const gp_Pnt&)> inside;
    double volume;
};

// A point in the frame's own coordinates.
gp_XYZ local_in(const gp_Ax2& frame, const gp_Pnt& p) {
    const gp_Vec d(frame.Location(), p);
    return gp_XYZ(d.Dot(gp_Vec(frame.XDirection())), d.Dot(gp_Vec(frame.YDirection())), d.Dot(gp_Vec(frame.Direction())));
}

Known known_ball(const gp_Pnt& c, double r) {
    return {"ball", BRepPrimAPI_MakeSphere(c, r).Shape(), [=](const gp_Pnt& p) { return p.SquareDistance(c) < r * r; },
            4 * M_PI * r * r * r / 3};
}
Known known_block(const gp_Pnt& lo, double dx, double dy, double dz) {
    return {"block", BRepPrimAPI_MakeBox(lo, dx, dy, dz).Shape(),
            [=](const gp_Pnt& p) {
                return p.X() > lo.X() && p.X() < lo.X() + dx && p.Y() > lo.Y() && p.Y() < lo.Y() + dy && p.Z() > lo.Z() &&
                       p.Z() < lo.Z() + dz;
            },
            dx * dy * dz};
}
Known known_rod(const gp_Ax2& frame, double r, double h) {
    return {"rod", BRepPrimAPI_MakeCylinder(frame, r, h).Shape(),
            [=](const gp_Pnt& p) {
                const gp_XYZ q = local_in(frame, p);
                return q.Z() > 0 && q.Z() < h && q.X() * q.X() + q.Y() * q.Y() < r * r;
            },
            M_PI * r * r * h};
}
Known known_cone(const gp_Ax2& frame, double r, double h) {
    return {"cone", BRepPrimAPI_MakeCone(frame, r, 0, h).Shape(),
            [=](const gp_Pnt& p) {
                const gp_XYZ q = local_in(frame, p);
                const double at = r * (1 - q.Z() / h);
                return q.Z() > 0 && q.Z() < h && q.X() * q.X() + q.Y() * q.Y() < at * at;
            },
            M_PI * r * r * h / 3};
}
Known known_ring(const gp_Ax2& frame, double R, double r) {
    return {"ring", BRepPrimAPI_MakeTorus(frame, R, r).Shape(),
            [=](const gp_Pnt& p) {
                const gp_XYZ q = local_in(frame, p);
                const double out = std::hypot(q.X(), q.Y()) - R;
                return out * out + q.Z() * q.Z() < r * r;
            },
            2 * M_PI * M_PI * R * r * r};
}

// A Monte Carlo estimate of the volume of the points of `box` that `in` holds, with its
// standard error.
struct Estimate {
    double volume, sigma;
};
Estimate estimated(const Bnd_Box& box, const std::function<bool(const gp_Pnt&)>& in, int samples, unsigned seed) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, 1);
    int hits = 0;
    for (int i = 0; i < samples; ++i)
        hits += in(gp_Pnt(x0 + (x1 - x0) * u(random), y0 + (y1 - y0) * u(random), z0 + (z1 - z0) * u(random)));
    const double whole = (x1 - x0) * (y1 - y0) * (z1 - z0), p = double(hits) / samples;
    return {whole * p, whole * std::sqrt(p * (1 - p) / samples) + whole / samples};
}

std::function<bool(const gp_Pnt&)> combined(BOOL_TYPE type, const Known& a, const Known& b) {
    switch (type) {
    case UNION: return [&](const gp_Pnt& p) { return a.inside(p) || b.inside(p); };
    case INTERSECTION: return [&](const gp_Pnt& p) { return a.inside(p) && b.inside(p); };
    default: return [&](const gp_Pnt& p) { return a.inside(p) && !b.inside(p); };
    }
}

// The bounds any sound result's volume keeps, from the operands' formulas.
bool within_bounds(BOOL_TYPE type, double va, double vb, double v, double margin) {
    switch (type) {
    case UNION: return v >= std::max(va, vb) - margin && v <= va + vb + margin;
    case INTERSECTION: return v >= -margin && v <= std::min(va, vb) + margin;
    default: return v <= va + margin && v >= va - vb - margin;
    }
}

// The kernel's volume by its adaptive integration: the fixed sums stray over the faces of
// tubes cut where they nearly touch.
double kernel_volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p, 1e-10);
    return std::fabs(p.Mass());
}

// The kernel's own Boolean of the same operands, called directly: its volume and whether its
// analyser takes the result.
struct Direct {
    bool done = false, valid = false;
    double volume = 0;
    int solids = 0;
};
Direct direct_boolean(BOOL_TYPE type, const TopoDS_Shape& blank, const TopoDS_Shape& tool) {
    Direct d;
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    if (type == UNION) op = std::make_unique<BRepAlgoAPI_Fuse>();
    else if (type == INTERSECTION) op = std::make_unique<BRepAlgoAPI_Common>();
    else op = std::make_unique<BRepAlgoAPI_Cut>();
    TopTools_ListOfShape args, tools;
    args.Append(blank);
    tools.Append(tool);
    op->SetArguments(args);
    op->SetTools(tools);
    op->SetRunParallel(false);
    op->Build();
    d.done = op->IsDone() && !op->HasErrors();
    if (d.done) {
        d.volume = kernel_volume(op->Shape());
        d.valid = BRepCheck_Analyzer(op->Shape()).IsValid();
        for (TopExp_Explorer e(op->Shape(), TopAbs_SOLID); e.More(); e.Next()) ++d.solids;
    }
    return d;
}

const char* type_name(BOOL_TYPE type) { return type == UNION ? "union" : type == INTERSECTION ? "intersection" : "subtraction"; }

// What one Boolean of the kit gave, checked: a success is valid, within the bounds and at the
// expected volume (with `spread` for the estimate's error); a refusal leaves both operands as
// they were, and so do nothing else.
struct Checked {
    bool done = false;
    int lumps = 0;
    double volume = 0;
};
Checked checked_boolean(const std::string& name, BOOL_TYPE type, const Known& a, const Known& b, double expected,
                        double spread, const transf* motion,
                        const std::function<void(const TopoDS_Shape&)>& also = nullptr) {
    Checked c;
    const double margin = 1e-6 * (a.volume + b.volume);
    BODY* blank = kit::make_registered_body(a.shape);
    BODY* tool = kit::make_registered_body(b.shape);
    if (motion) {
        EXPECT_TRUE(api_apply_transf(blank, *motion).ok());
        EXPECT_TRUE(api_apply_transf(tool, *motion).ok());
    }
    const std::vector<double> fb = fingerprint(blank), ft = fingerprint(tool);
    const TopoDS_Shape sb = kit::shape_of(blank), st = kit::shape_of(tool);
    const kit_counts before = kit_live_counts();
    const outcome o = api_boolean(tool, blank, type);
    if (!o.ok()) {
        EXPECT_EQ(o.error_number(), KIT_KERNEL_FAILURE) << name;
        EXPECT_EQ(fingerprint(blank), fb) << name;
        EXPECT_EQ(fingerprint(tool), ft) << name;
        EXPECT_TRUE(kit::shape_of(blank).IsEqual(sb) && kit::shape_of(tool).IsEqual(st)) << name;
        EXPECT_TRUE(kit_live_counts() == before) << name;
        api_delent(tool);
        api_delent(blank);
        return c;
    }
    c.done = true;
    c.lumps = lumps(blank);
    c.volume = kernel_volume(kit::shape_of(blank));
    EXPECT_TRUE(valid(blank)) << name;
    EXPECT_TRUE(within_bounds(type, a.volume, b.volume, c.volume, margin))
        << name << ": " << c.volume << " outside the bounds of " << a.volume << " and " << b.volume;
    EXPECT_NEAR(c.volume, expected, spread + margin) << name;
    if (also) also(kit::shape_of(blank));
    api_delent(blank);
    return c;
}

}  // namespace

// Pairs that touch at a point, along a line or over a face, at several scales: each Boolean
// matches the formulas, a Monte Carlo estimate and the kernel called directly, and every
// union succeeds.
TEST_F(Booleans, TouchingPairsGiveTheirVolumes) {
    struct Pair {
        std::string name;
        Known a, b;
        double common;  // their common volume: none, as they only touch
    };
    std::vector<Pair> pairs;
    for (double s : {0.1, 1.0, 10.0, 100.0}) {
        const std::string at = " at scale " + std::to_string(s);
        pairs.push_back({"a ball on a block" + at, known_block(gp_Pnt(0, 0, 0), 10 * s, 10 * s, 5 * s),
                         known_ball(gp_Pnt(5 * s, 5 * s, 5 * s + 2 * s), 2 * s), 0});
        pairs.push_back({"two balls" + at, known_ball(gp_Pnt(0, 0, 0), 3 * s), known_ball(gp_Pnt(3 * s, 4 * s, 0), 2 * s), 0});
    }
    pairs.push_back({"a rod on a block along a line", known_block(gp_Pnt(0, 0, 0), 10, 10, 5),
                     known_rod(gp_Ax2(gp_Pnt(1, 5, 6), gp::DX()), 1, 8), 0});
    pairs.push_back({"two rings side by side", known_ring(gp_Ax2(gp::Origin(), gp::DZ()), 10, 2),
                     known_ring(gp_Ax2(gp_Pnt(24, 0, 0), gp::DZ()), 10, 2), 0});
    pairs.push_back({"two rings across", known_ring(gp_Ax2(gp::Origin(), gp::DZ()), 10, 2),
                     known_ring(gp_Ax2(gp_Pnt(24, 0, 0), gp::DY()), 10, 2), 0});
    pairs.push_back({"a cone's point on a block", known_block(gp_Pnt(-5, -5, -5), 10, 10, 5),
                     known_cone(gp_Ax2(gp_Pnt(0, 0, 4), -gp::DZ()), 2, 4), 0});
    pairs.push_back({"a cone's base on a block", known_block(gp_Pnt(-5, -5, -5), 10, 10, 5),
                     known_cone(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 2, 4), 0});
    pairs.push_back({"a ball on a rod", known_rod(gp_Ax2(gp::Origin(), gp::DZ()), 3, 10),
                     known_ball(gp_Pnt(5, 0, 5), 2), 0});
    const transf motion = rotate_transf(0.9, vector(0.3, -0.5, 0.8)) * translate_transf(vector(17, -31, 8));
    int unions = 0, refused = 0;
    for (const Pair& p : pairs)
        for (BOOL_TYPE type : {UNION, INTERSECTION, SUBTRACTION}) {
            for (const transf* m : {static_cast<const transf*>(nullptr), &motion}) {
                const std::string name = p.name + ", " + type_name(type) + (m ? ", moved" : "");
                const double expected = type == UNION ? p.a.volume + p.b.volume - p.common
                                        : type == INTERSECTION ? p.common
                                                               : p.a.volume - p.common;
                Bnd_Box box;
                BRepBndLib::Add(p.a.shape, box);
                BRepBndLib::Add(p.b.shape, box);
                const Estimate e = estimated(box, combined(type, p.a, p.b), 200000, 7 + unions);
                EXPECT_NEAR(e.volume, expected, 5 * e.sigma) << name << ": the formulas and the estimate differ";
                const Direct d = direct_boolean(type, p.a.shape, p.b.shape);
                const Checked c = checked_boolean(name, type, p.a, p.b, expected, 1e-9 * expected, m);
                if (c.done && d.done && d.valid) {
                    EXPECT_NEAR(c.volume, d.volume, 1e-6 * (p.a.volume + p.b.volume)) << name;
                }
                if (type == UNION) {
                    ++unions;
                    EXPECT_TRUE(c.done) << name << ": a union of touching solids refused";
                }
                refused += !c.done;
            }
        }
    std::printf("%d touching Booleans, %d refused\n", int(pairs.size() * 6), refused);
}

namespace {

// A solid of `known` moved by a motion of the kernel, its test of the inside moved with it.
Known moved_known(const Known& known, const gp_Trsf& motion) {
    const gp_Trsf back = motion.Inverted();
    const auto inside = known.inside;
    return {known.name, BRepBuilderAPI_Transform(known.shape, motion, true).Shape(),
            [=](const gp_Pnt& p) { return inside(p.Transformed(back)); }, known.volume};
}

// A unit cube turned so that its corner at the origin points down, its diagonal upright.
Known corner_down() {
    gp_Trsf turn;
    const gp_Vec diagonal(1, 1, 1);
    turn.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(diagonal.Crossed(gp_Vec(0, 0, 1)))), std::acos(1 / std::sqrt(3.0)));
    return moved_known(known_block(gp::Origin(), 1, 1, 1), turn);
}

// A unit cube turned a quarter of a right angle about its edge along x, which lies lowest.
Known edge_down() {
    gp_Trsf turn;
    turn.SetRotation(gp::OX(), M_PI / 4);
    return moved_known(known_block(gp::Origin(), 1, 1, 1), turn);
}

Known moved_by(const Known& known, const gp_Vec& by) {
    gp_Trsf move;
    move.SetTranslation(by);
    return moved_known(known, move);
}

}  // namespace

// Solids that meet at a corner, an edge or a point, each touching exactly and pushed 1e-6 into
// the other beside it: every Boolean matches the formulas, a Monte Carlo estimate and the
// kernel called directly; a union of two that touch succeeds with the kernel's lumps, and one
// of two that overlap never hands back two lumps that both hold a point of the overlap.
TEST_F(Booleans, CornersEdgesAndPointsOnFacesTouchOrOverlap) {
    constexpr double push = 1e-6;
    const Known block = known_block(gp_Pnt(-3, -3, -2), 6, 6, 2);
    struct Case {
        std::string name;
        Known a, b;
        bool touching;
        gp_Pnt inside_both;  // a point of the overlap, where they overlap
    };
    const Known corner = corner_down(), edge = edge_down();
    const Known cube = known_block(gp::Origin(), 1, 1, 1), above = known_block(gp_Pnt(1, 1, 1), 1, 1, 1);
    const Known tip = known_cone(gp_Ax2(gp_Pnt(0, 0, 2), -gp::DZ()), 1, 2);
    const std::vector<Case> cases = {
        {"a corner on a face", block, corner, true, {}},
        {"a corner 1e-6 into a face", block, moved_by(corner, gp_Vec(0, 0, -push)), false, gp_Pnt(0, 0, -push / 2)},
        {"an edge on a face", block, edge, true, {}},
        {"an edge 1e-6 into a face", block, moved_by(edge, gp_Vec(0, 0, -push)), false, gp_Pnt(0.5, 0, -push / 2)},
        {"a corner on a corner", cube, above, true, {}},
        {"a corner 1e-6 into a corner", cube, moved_by(above, gp_Vec(-push, -push, -push)), false,
         gp_Pnt(1 - push / 2, 1 - push / 2, 1 - push / 2)},
        {"a cone's tip on a face", block, tip, true, {}},
        {"a cone's tip 1e-6 into a face", block, moved_by(tip, gp_Vec(0, 0, -push)), false, gp_Pnt(0, 0, -push / 4)},
    };
    int seed = 0;
    for (const Case& c : cases) {
        if (!c.touching) {
            ASSERT_TRUE(c.a.inside(c.inside_both) && c.b.inside(c.inside_both)) << c.name;
        }
        for (BOOL_TYPE type : {UNION, INTERSECTION, SUBTRACTION}) {
            const std::string name = c.name + ", " + type_name(type);
            // Where they overlap, the common part is smaller than the push cubed many times over.
            const double expected = type == UNION ? c.a.volume + c.b.volume : type == INTERSECTION ? 0 : c.a.volume;
            Bnd_Box box;
            BRepBndLib::Add(c.a.shape, box);
            BRepBndLib::Add(c.b.shape, box);
            const Estimate e = estimated(box, combined(type, c.a, c.b), 200000, 31 + seed++);
            EXPECT_NEAR(e.volume, expected, 5 * e.sigma) << name << ": the formulas and the estimate differ";
            const Direct d = direct_boolean(type, c.a.shape, c.b.shape);
            int holding = 0;
            const Checked k = checked_boolean(name, type, c.a, c.b, expected, 1e-9 * expected, nullptr,
                                              [&](const TopoDS_Shape& result) {
                                                  if (c.touching) return;
                                                  for (TopExp_Explorer s(result, TopAbs_SOLID); s.More(); s.Next())
                                                      holding += BRepClass3d_SolidClassifier(s.Current(), c.inside_both,
                                                                                             1e-9)
                                                                     .State() == TopAbs_IN;
                                              });
            if (k.done && d.done && d.valid) {
                EXPECT_NEAR(k.volume, d.volume, 1e-6 * (c.a.volume + c.b.volume)) << name;
            }
            if (type == UNION && c.touching) {
                EXPECT_TRUE(k.done) << name << ": a union of solids that only touch refused";
                if (k.done && d.done && d.valid) {
                    EXPECT_EQ(k.lumps, d.solids) << name;
                }
            }
            if (type == UNION && !c.touching) {
                EXPECT_LE(holding, 1) << name << ": two lumps hold a point of the overlap";
            }
            std::printf("%s: %s, %d lumps; the kernel %s, %d solids\n", name.c_str(), k.done ? "done" : "refused", k.lumps,
                        d.done && d.valid ? "valid" : "failed or invalid", d.solids);
        }
    }
}

// Two rings turned at random and placed so that their tubes are a set gap apart, or overlap
// by a set depth, along the normal they share where they are nearest: every success is valid,
// within the bounds, at the volume the formulas and a Monte Carlo estimate of the lens give,
// and a union has no two lumps that both hold a point of the lens.
TEST_F(Booleans, NearlyTangentRingsGiveTheRightBodyOrAreRefused) {
#ifdef ZV_SANITIZE
    const int cases = 12;
#else
    const int cases = 60;
#endif
    // A seeded family; two cases of another where the kernel's subtraction keeps more than the
    // blank (which only the volume's bounds tell); and cases of others where it comes back valid,
    // within the bounds, and short of the blank less the lens by 1e-3 to 1.3 (a face of the
    // blank bounded over the wrong region, the tool's face lost), which only the common part
    // made again tells.
    struct Family {
        unsigned seed;
        int count;
        std::vector<int> only;
    };
    const Family families[] = {{41737, cases, {}}, {1, 97, {49, 96}}, {2, 61, {60}}, {3, 150, {50, 149}}, {5, 7, {6}}};
    std::uniform_real_distribution<double> unit(-1, 1);
    int done_ = 0, refused = 0, one_lump = 0, kernel_wrong = 0, run = 0, seeded_done = 0, seeded_run = 0;
    int refused_of[3] = {0, 0, 0};
    for (const Family& family : families) {
        std::mt19937 random(family.seed);
        for (int k = 0; k < family.count; ++k) {
            // Depths 1e-2 .. 1e-6, positive where the tubes overlap.
            const double depth = std::copysign(std::pow(10.0, -2 - 4 * (0.5 + 0.5 * unit(random))), unit(random));
            const double Ra = 10, ra = 2, Rb = 6 + 4 * std::fabs(unit(random)), rb = 1 + std::fabs(unit(random));
            // A's frame turned at random; the contact point on its outer equator, the normal there
            // in its plane; B's plane holds that normal, turned about it at random.
            const gp_Dir za(unit(random), unit(random), 1 + unit(random));
            const gp_Ax2 fa(gp_Pnt(unit(random), unit(random), unit(random)), za);
            const double t = M_PI * unit(random);
            const gp_Dir n(gp_Vec(fa.XDirection()) * std::cos(t) + gp_Vec(fa.YDirection()) * std::sin(t));
            const gp_Pnt contact = fa.Location().Translated(gp_Vec(n) * (Ra + ra));
            const gp_Ax2 around(contact, n);
            const double w = M_PI * unit(random);
            const gp_Dir zb(gp_Vec(around.XDirection()) * std::cos(w) + gp_Vec(around.YDirection()) * std::sin(w));
            const gp_Pnt cb = contact.Translated(gp_Vec(n) * (Rb + rb - depth));
            const Known a = known_ring(fa, Ra, ra), b = known_ring(gp_Ax2(cb, zb, n), Rb, rb);
            const transf motion = rotate_transf(M_PI * unit(random), vector(unit(random), unit(random), 1 + unit(random))) *
                                  translate_transf(vector(40 * unit(random), 40 * unit(random), 40 * unit(random)));
            if (!family.only.empty() && std::find(family.only.begin(), family.only.end(), k) == family.only.end()) continue;
            ++run;
            seeded_run += family.only.empty();
            // The lens lies in the slab between the tangent planes of the two tubes, in a square
            // about the contact wider than where either tube comes within the depth of its plane.
            Estimate lens{0, 0};
            std::vector<gp_Pnt> in_lens;
            if (depth > 0) {
                const double half = 2 * std::sqrt(2 * depth * (Ra + ra));
                const gp_Ax2 slab(contact, n);
                std::mt19937 sampler(k);
                std::uniform_real_distribution<double> u(0, 1);
                const int samples = 100000;
                int hits = 0;
                for (int i = 0; i < samples; ++i) {
                    const gp_Pnt p = contact.Translated(gp_Vec(slab.XDirection()) * (half * (2 * u(sampler) - 1)) +
                                                        gp_Vec(slab.YDirection()) * (half * (2 * u(sampler) - 1)) +
                                                        gp_Vec(n) * (-depth * u(sampler)));
                    if (a.inside(p) && b.inside(p)) {
                        ++hits;
                        if (in_lens.size() < 50) in_lens.push_back(p);
                    }
                }
                const double whole = 4 * half * half * depth, q = double(hits) / samples;
                lens = {whole * q, whole * std::sqrt(q * (1 - q) / samples) + whole / samples};
            }
            for (BOOL_TYPE type : {UNION, INTERSECTION, SUBTRACTION}) {
                const std::string name = "seed " + std::to_string(family.seed) + " case " + std::to_string(k) + " depth " +
                                         std::to_string(depth) + " " + type_name(type);
                const double expected = type == UNION ? a.volume + b.volume - lens.volume
                                        : type == INTERSECTION ? lens.volume
                                                               : a.volume - lens.volume;
                const Direct d = direct_boolean(type, a.shape, b.shape);
                BODY* blank = kit::make_registered_body(a.shape);
                BODY* tool = kit::make_registered_body(b.shape);
                ASSERT_TRUE(done(api_apply_transf(blank, motion)));
                ASSERT_TRUE(done(api_apply_transf(tool, motion)));
                const std::vector<double> fb = fingerprint(blank), ft = fingerprint(tool);
                const kit_counts before = kit_live_counts();
                const outcome o = api_boolean(tool, blank, type);
                if (!o.ok()) {
                    ++refused;
                    ++refused_of[type];
                    EXPECT_EQ(o.error_number(), KIT_KERNEL_FAILURE) << name;
                    EXPECT_EQ(fingerprint(blank), fb) << name;
                    EXPECT_EQ(fingerprint(tool), ft) << name;
                    EXPECT_TRUE(kit_live_counts() == before) << name;
                    api_delent(tool);
                    api_delent(blank);
                    continue;
                }
                ++done_;
                seeded_done += family.only.empty();
                const TopoDS_Shape result = kit::shape_of(blank);
                const double v = kernel_volume(result), margin = 2e-7 * (a.volume + b.volume);
                EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid()) << name;
                EXPECT_TRUE(within_bounds(type, a.volume, b.volume, v, margin)) << name << ": " << v;
                EXPECT_NEAR(v, expected, 5 * lens.sigma + margin) << name << ", the lens " << lens.volume;
                // The kernel's own result where its analyser takes it and it has the volume the
                // formulas give (where it has not, it is counted).
                if (d.done && d.valid && std::fabs(d.volume - expected) <= 5 * lens.sigma + margin) {
                    EXPECT_NEAR(v, d.volume, 5 * lens.sigma + 2 * margin) << name << " against the kernel";
                } else {
                    ++kernel_wrong;
                }
                if (type == UNION) {
                    one_lump += lumps(blank) == 1;
                    // No point of the lens in two lumps.
                    for (const gp_Pnt& p : in_lens) {
                        int holding = 0;
                        for (TopExp_Explorer s(result, TopAbs_SOLID); s.More(); s.Next())
                            holding += BRepClass3d_SolidClassifier(s.Current(), p, 1e-9).State() == TopAbs_IN;
                        EXPECT_LE(holding, 1) << name << ": two lumps hold a point of the lens";
                    }
                }
                api_delent(blank);
            }
        }
    }
    std::printf("%d nearly tangent Booleans: %d done (%d unions of one lump), %d refused (%d unions, %d intersections, "
                "%d subtractions); the kernel called directly wrong or failed in %d\n",
                3 * run, done_, one_lump, refused, refused_of[0], refused_of[1], refused_of[2], kernel_wrong);
    // Most of the seeded family is made; the chosen cases are the kernel's hardest.
    EXPECT_GT(seeded_done, 2 * seeded_run);
}

namespace {

// The kernel's own check of a shell in its solid, called directly.
bool kernel_shell_sound(const TopoDS_Shape& shell, const TopoDS_Shape& solid) {
    Handle(BRepCheck_Shell) check = new BRepCheck_Shell(TopoDS::Shell(shell));
    check->InContext(solid);
    for (const BRepCheck_ListOfStatus* statuses : {&check->Status(), &check->StatusOnShape(solid)})
        for (const BRepCheck_Status s : *statuses)
            if (s != BRepCheck_NoError) return false;
    return true;
}

// The faces of a solid's first shell, as the shell holds them.
std::vector<TopoDS_Shape> shell_faces(const TopoDS_Shape& solid) {
    std::vector<TopoDS_Shape> faces;
    for (TopoDS_Iterator f(TopoDS_Iterator(solid).Value()); f.More(); f.Next()) faces.push_back(f.Value());
    return faces;
}

// A solid of one shell of these faces, made on the kernel's lower layers.
TopoDS_Shape solid_of(const std::vector<TopoDS_Shape>& faces) {
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    for (const TopoDS_Shape& f : faces) b.Add(shell, f);
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    return solid;
}

// The kit's shell check, the kernel's shell check and the kernel's analyser of the whole solid,
// each on the solid's every shell.
struct Verdicts {
    bool kit = true, kernel = true, analyser = true;
};
Verdicts verdicts_of(const TopoDS_Shape& solid) {
    Verdicts v;
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
        v.kit = v.kit && kit::shell_sound(it.Value(), solid);
        v.kernel = v.kernel && kernel_shell_sound(it.Value(), solid);
    }
    v.analyser = BRepCheck_Analyzer(solid).IsValid();
    return v;
}

}  // namespace

// Shells made on the kernel's lower layers from sound solids, as they are and with one face
// turned the wrong way, left out or put in twice, or with the faces of two solids: the kit's check
// of a shell gives the kernel's verdict on each, and the kernel's analyser of the solid agrees.
TEST_F(Booleans, TheShellCheckGivesTheKernelsVerdict) {
    TopoDS_Shape drilled = BRepPrimAPI_MakeBox(20, 10, 5).Shape();
    for (int i = 0; i < 3; ++i) {
        BRepAlgoAPI_Cut cut(drilled, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4 + 6 * i, 5, -1), gp::DZ()), 2, 7).Shape());
        ASSERT_TRUE(cut.IsDone());
        drilled = TopExp_Explorer(cut.Shape(), TopAbs_SOLID).Current();
    }
    const std::vector<std::pair<std::string, TopoDS_Shape>> solids = {
        {"a block", BRepPrimAPI_MakeBox(2, 3, 4).Shape()},
        {"a rod", BRepPrimAPI_MakeCylinder(1, 3).Shape()},
        {"a ball", BRepPrimAPI_MakeSphere(2).Shape()},
        {"a cone", BRepPrimAPI_MakeCone(2, 0, 3).Shape()},
        {"a ring", BRepPrimAPI_MakeTorus(5, 1).Shape()},
        {"a drilled plate", drilled},
    };
    struct Case {
        std::string name;
        TopoDS_Shape solid;
        bool sound;
    };
    std::vector<Case> cases;
    for (const auto& [name, solid] : solids) {
        const std::vector<TopoDS_Shape> faces = shell_faces(solid);
        cases.push_back({name, solid, true});
        cases.push_back({name + " made again", solid_of(faces), true});
        if (faces.size() < 2) continue;
        for (std::size_t k = 0; k < faces.size(); ++k) {
            const std::string at = " (face " + std::to_string(k) + ")";
            std::vector<TopoDS_Shape> turned = faces, less = faces, twice = faces;
            turned[k].Reverse();
            less.erase(less.begin() + long(k));
            twice.push_back(faces[k]);
            cases.push_back({name + " with a face turned" + at, solid_of(turned), false});
            cases.push_back({name + " with a face left out" + at, solid_of(less), false});
            cases.push_back({name + " with a face twice" + at, solid_of(twice), false});
        }
        // Every face turned: the shell is as sound as before, only its solid inside out.
        std::vector<TopoDS_Shape> all = faces;
        for (TopoDS_Shape& f : all) f.Reverse();
        cases.push_back({name + " with every face turned", solid_of(all), true});
    }
    // Two blocks apart in one shell: each closed, the shell not connected.
    std::vector<TopoDS_Shape> apart = shell_faces(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    for (const TopoDS_Shape& f : shell_faces(BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 1, 1, 1).Shape())) apart.push_back(f);
    cases.push_back({"two blocks apart in one shell", solid_of(apart), false});
    for (const Case& c : cases) {
        const Verdicts v = verdicts_of(c.solid);
        EXPECT_EQ(v.kernel, c.sound) << c.name << ": the kernel's shell check";
        EXPECT_EQ(v.analyser, c.sound) << c.name << ": the kernel's analyser";
        EXPECT_EQ(v.kit, c.sound) << c.name << ": the kit's shell check";
    }
    // Shells the kernel's own check decides: two blocks glued along a face, whose edges there
    // have three faces, and a block with a face inside it.
    BRepAlgoAPI_BuilderAlgo glue;
    TopTools_ListOfShape both;
    both.Append(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    both.Append(BRepPrimAPI_MakeBox(gp_Pnt(1, 0, 0), 1, 1, 1).Shape());
    glue.SetArguments(both);
    glue.Build();
    ASSERT_TRUE(glue.IsDone());
    TopTools_IndexedMapOfShape glued;
    TopExp::MapShapes(glue.Shape(), TopAbs_FACE, glued);
    std::vector<TopoDS_Shape> glued_faces;
    for (int i = 1; i <= glued.Extent(); ++i) glued_faces.push_back(glued(i));
    std::vector<TopoDS_Shape> inside = shell_faces(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    inside.push_back(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(1, 1, 1), gp::DZ()), -0.5, 0.5, -0.5, 0.5).Face().Oriented(TopAbs_INTERNAL));
    for (const auto& [name, solid] : {std::pair<std::string, TopoDS_Shape>{"two blocks glued", solid_of(glued_faces)},
                                      {"a block with a face inside", solid_of(inside)}}) {
        const Verdicts v = verdicts_of(solid);
        EXPECT_EQ(v.kit, v.kernel) << name;
    }
}

// Plates drilled with holes at random, some of them crossing, by the kernel's Boolean: every
// shell of the result is sound for the kit's check and the kernel's, and each with one face at
// random turned or left out is unsound for both.
TEST_F(Booleans, TheShellCheckOnRandomlyDrilledPlates) {
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> unit(0, 1);
    int shells = 0;
    for (int plate = 0; plate < 8; ++plate) {
        TopoDS_Shape shape = BRepPrimAPI_MakeBox(40, 20, 4).Shape();
        const int holes = 4 + int(8 * unit(random));
        for (int i = 0; i < holes; ++i) {
            const gp_Pnt at(3 + 34 * unit(random), 3 + 14 * unit(random), -1);
            BRepAlgoAPI_Cut cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp::DZ()), 0.5 + 2 * unit(random), 6).Shape());
            ASSERT_TRUE(cut.IsDone() && !cut.HasErrors());
            shape = cut.Shape();
        }
        for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
            const std::string name = "plate " + std::to_string(plate);
            const Verdicts v = verdicts_of(s.Current());
            EXPECT_TRUE(v.kit && v.kernel && v.analyser) << name;
            std::vector<TopoDS_Shape> faces = shell_faces(s.Current());
            const std::size_t k = std::size_t(unit(random) * double(faces.size())) % faces.size();
            std::vector<TopoDS_Shape> turned = faces, less = faces;
            turned[k].Reverse();
            less.erase(less.begin() + long(k));
            for (const TopoDS_Shape& broken : {solid_of(turned), solid_of(less)}) {
                const Verdicts w = verdicts_of(broken);
                EXPECT_FALSE(w.kit) << name << ", face " << k;
                EXPECT_FALSE(w.kernel) << name << ", face " << k;
            }
            ++shells;
        }
    }
    EXPECT_GE(shells, 8);
}
