// Local face operations: closed forms, the kernel's offsets and drafts called directly on the
// same case, the faces' numbers carried, refusals and faults leaving the body as it was.
#include "kit_fixture.h"
#include "kit_marks.h"
#include "internal/kit_geom.h"

#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

class Local : public Kit {};

constexpr double A = 10, B = 20, C = 30;

// A box A x B x C with its faces numbered 1.. in the body's order.
BODY* box() {
    BODY* b = kit::make_registered_body(BRepPrimAPI_MakeBox(A, B, C).Shape());
    Gathered g = gather(b);
    for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], i + 1);
    return b;
}

bool valid(BODY* body) { return BRepCheck_Analyzer(kit::shape_of(body)).IsValid(); }

// The plane of a face: a point and the outward normal; false for another surface.
bool plane_of(const TopoDS_Shape& face, gp_Pnt& at, gp_Dir& normal) {
    BRepAdaptor_Surface s(TopoDS::Face(face));
    if (s.GetType() != GeomAbs_Plane) return false;
    at = s.Plane().Location();
    normal = s.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return true;
}

// The body's face whose outward normal is n and whose plane passes at offset d along it.
FACE* face_at(BODY* body, gp_Dir n, double d) {
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) {
        gp_Pnt p;
        gp_Dir m;
        if (plane_of(kit::shape_of(g.faces[i]), p, m) && m.IsEqual(n, 1e-9) &&
            std::abs(gp_Vec(p.XYZ()).Dot(gp_Vec(n)) - d) < 1e-9)
            return static_cast<FACE*>(g.faces[i]);
    }
    return nullptr;
}

// The six faces of the box by their outward normals and planes.
FACE* top(BODY* b) { return face_at(b, gp::DZ(), C); }
FACE* bottom(BODY* b) { return face_at(b, -gp::DZ(), 0); }
std::vector<FACE*> sides(BODY* b) {
    return {face_at(b, gp::DX(), A), face_at(b, -gp::DX(), 0), face_at(b, gp::DY(), B), face_at(b, -gp::DY(), 0)};
}

// The numbers of the faces in the body's order, 0 for a face without one.
std::vector<int> numbers(BODY* body) {
    std::vector<int> out;
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) out.push_back(number_of(g.faces[i]) ? number_of(g.faces[i])->value() : 0);
    return out;
}

// The faces that remain keep their numbers, in the order of the body's list, each once.
::testing::AssertionResult numbers_in_order(BODY* body, int kept, int unnumbered) {
    std::vector<int> n = numbers(body);
    int last = 0, with = 0, without = 0;
    for (int k : n) {
        if (!k) {
            ++without;
            continue;
        }
        if (k <= last) return ::testing::AssertionFailure() << "number " << k << " after " << last;
        last = k;
        ++with;
    }
    if (with != kept || without != unnumbered)
        return ::testing::AssertionFailure() << with << " numbered and " << without << " new faces";
    return ::testing::AssertionSuccess();
}

double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// What a refused or failed call must leave: geometry and order, every face's marks.
struct State {
    std::vector<double> print;
    std::vector<std::string> marks;
    double volume;
    bool operator==(const State& o) const { return print == o.print && marks == o.marks && volume == o.volume; }
};

State state_of(BODY* body) {
    State s{fingerprint(body), {}, volume_of(body)};
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) s.marks.push_back(marks_of(g.faces[i]));
    return s;
}

TEST_F(Local, WholeBodyOffsetsHaveTheClosedFormAsTheKernelGives) {
    struct Case {
        double d;
        int new_faces;  // arc joins: 12 cylinders and 8 spheres outward, none inward
    } cases[] = {{1, 20}, {0.5, 20}, {-1, 0}, {-2.5, 0}};
    for (const Case& c : cases) {
        double d = c.d;
        double expected = d > 0 ? A * B * C + 2 * (A * B + B * C + C * A) * d + M_PI * (A + B + C) * d * d +
                                      4 * M_PI * d * d * d / 3
                                : (A + 2 * d) * (B + 2 * d) * (C + 2 * d);
        BODY* b = box();
        std::vector<std::pair<gp_Pnt, gp_Dir>> planes;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) {
            gp_Pnt p;
            gp_Dir n;
            ASSERT_TRUE(plane_of(kit::shape_of(g.faces[i]), p, n));
            planes.emplace_back(p, n);
        }
        ASSERT_TRUE(done(api_offset_body(b, d))) << d;
        EXPECT_TRUE(valid(b)) << d;
        EXPECT_NEAR(volume_of(b), expected, 1e-6 * expected) << d;
        if (d == 1) {
            EXPECT_NEAR(volume_of(b), 8392.684349, 1e-6);
        }
        // The kernel called directly on the same box.
        BRepOffsetAPI_MakeOffsetShape direct;
        direct.PerformByJoin(BRepPrimAPI_MakeBox(A, B, C).Shape(), d, 1e-7, BRepOffset_Skin, Standard_False,
                             Standard_False, GeomAbs_Arc);
        ASSERT_TRUE(direct.IsDone());
        EXPECT_NEAR(volume_of(b), volume(direct.Shape()), 1e-9 * expected) << d;
        EXPECT_TRUE(numbers_in_order(b, 6, c.new_faces)) << d;
        // Each numbered face lies d outward of the face it was.
        g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) {
            NUMBER* k = number_of(g.faces[i]);
            if (!k) continue;
            gp_Pnt p;
            gp_Dir n;
            ASSERT_TRUE(plane_of(kit::shape_of(g.faces[i]), p, n));
            const auto& [p0, n0] = planes[k->value() - 1];
            EXPECT_TRUE(n.IsEqual(n0, 1e-9)) << d << " " << k->value();
            EXPECT_NEAR(gp_Vec(p0, p).Dot(gp_Vec(n0)), d, 1e-9) << d << " " << k->value();
        }
        api_delent(b);
    }
}

// A convex body offset outward by d has Steiner's volume V + S d + M d^2 + 4 pi d^3 / 3, with
// S its area and M its integrated mean curvature (edges included): random boxes, cylinders
// and spheres.
TEST_F(Local, OutwardOffsetsOfConvexBodiesFollowSteinersFormula) {
    std::mt19937 random(97);
    std::uniform_real_distribution<double> size(2, 20), distance(0.1, 3);
    for (int k = 0; k < 9; ++k) {
        double a = size(random), b = size(random), c = size(random), d = distance(random);
        TopoDS_Shape s;
        double v, area, m;
        switch (k % 3) {
        case 0:
            s = BRepPrimAPI_MakeBox(a, b, c).Shape();
            v = a * b * c, area = 2 * (a * b + b * c + c * a), m = M_PI * (a + b + c);
            break;
        case 1:
            s = BRepPrimAPI_MakeCylinder(a, b).Shape();
            v = M_PI * a * a * b, area = 2 * M_PI * a * (a + b), m = M_PI * b + M_PI * M_PI * a;
            break;
        default:
            s = BRepPrimAPI_MakeSphere(a).Shape();
            v = 4 * M_PI * a * a * a / 3, area = 4 * M_PI * a * a, m = 4 * M_PI * a;
        }
        double expected = v + area * d + m * d * d + 4 * M_PI * d * d * d / 3;
        BODY* body = kit::make_registered_body(s);
        ASSERT_TRUE(done(api_offset_body(body, d))) << k;
        EXPECT_TRUE(valid(body)) << k;
        EXPECT_NEAR(volume_of(body) / expected, 1, 1e-6) << k << " d " << d;
        api_delent(body);
    }
}

TEST_F(Local, OffsetsOfABodyHeldScaledAreInModelUnits) {
    BODY* b = box();
    ASSERT_TRUE(done(api_apply_transf(b, scale_transf(2))));
    ASSERT_TRUE(done(api_offset_body(b, 1)));
    double v = 8 * volume_of(b);  // the body's own space is scaled by 2 in the model
    double a = 2 * A, bb = 2 * B, c = 2 * C;
    EXPECT_NEAR(v, a * bb * c + 2 * (a * bb + bb * c + c * a) + M_PI * (a + bb + c) + 4 * M_PI / 3, 1e-6 * v);
    api_delent(b);
}

TEST_F(Local, FaceOffsetsAddTheirAreaTimesTheDistance) {
    struct Case {
        const char* name;
        std::vector<FACE*> (*faces)(BODY*);
        double d, added;
    } cases[] = {
        {"top by 2", [](BODY* b) { return std::vector<FACE*>{top(b)}; }, 2, A * B * 2},
        {"top and bottom by 1.5", [](BODY* b) { return std::vector<FACE*>{top(b), bottom(b)}; }, 1.5, 2 * A * B * 1.5},
        {"side inward by 1", [](BODY* b) { return std::vector<FACE*>{face_at(b, gp::DX(), A)}; }, -1, -B * C},
        {"two sides by 0.5", [](BODY* b) { return std::vector<FACE*>{face_at(b, gp::DX(), A), face_at(b, gp::DY(), B)}; },
         0.5, 0.5 * (B * C + A * C) + 0.25 * C},
    };
    for (const Case& c : cases) {
        BODY* b = box();
        std::vector<FACE*> f = c.faces(b);
        std::vector<int> moved;
        for (FACE* x : f) {
            ASSERT_TRUE(x) << c.name;
            moved.push_back(number_of(x)->value());
        }
        ASSERT_TRUE(done(api_offset_faces(int(f.size()), f.data(), c.d))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(volume_of(b), A * B * C + c.added, 1e-9 * A * B * C) << c.name;
        EXPECT_TRUE(numbers_in_order(b, 6, 0)) << c.name;
        // The kernel directly.
        TopoDS_Shape s = BRepPrimAPI_MakeBox(A, B, C).Shape();
        BRepOffset_MakeOffset direct;
        direct.Initialize(s, 0, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        for (int k : moved) direct.SetOffsetOnFace(TopoDS::Face(faces(k)), c.d);
        direct.MakeOffsetShape();
        ASSERT_TRUE(direct.IsDone()) << c.name;
        EXPECT_NEAR(volume_of(b), volume(direct.Shape()), 1e-9 * A * B * C) << c.name;
        api_delent(b);
    }
}

TEST_F(Local, HollowsLeaveTheWallInsideTheBody) {
    struct Case {
        const char* name;
        std::vector<FACE*> (*open)(BODY*);
        double t, removed;
        int kept, walls;  // walls: the inner faces, and the rim left of each open face
    } cases[] = {
        {"top open, 1", [](BODY* b) { return std::vector<FACE*>{top(b)}; }, 1, (A - 2) * (B - 2) * (C - 1), 5, 6},
        {"top open, 2", [](BODY* b) { return std::vector<FACE*>{top(b)}; }, 2, (A - 4) * (B - 4) * (C - 2), 5, 6},
        {"top and bottom open, 1", [](BODY* b) { return std::vector<FACE*>{top(b), bottom(b)}; }, 1,
         (A - 2) * (B - 2) * C, 4, 6},
    };
    for (const Case& c : cases) {
        BODY* b = box();
        std::vector<FACE*> open = c.open(b);
        std::vector<int> gone;
        for (FACE* f : open) gone.push_back(number_of(f)->value());
        ASSERT_TRUE(done(api_hollow_body(b, int(open.size()), open.data(), c.t))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(volume_of(b), A * B * C - c.removed, 1e-9 * A * B * C) << c.name;
        if (c.t == 1 && open.size() == 1) {
            EXPECT_NEAR(volume_of(b), 1824, 1e-9);
        }
        EXPECT_TRUE(numbers_in_order(b, c.kept, c.walls)) << c.name;
        for (int k : numbers(b))
            for (int g : gone) EXPECT_NE(k, g) << c.name;
        TopoDS_Shape s = BRepPrimAPI_MakeBox(A, B, C).Shape();
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        TopTools_ListOfShape closing;
        for (int k : gone) closing.Append(faces(k));
        BRepOffsetAPI_MakeThickSolid direct;
        direct.MakeThickSolidByJoin(s, closing, -c.t, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
        ASSERT_TRUE(direct.IsDone()) << c.name;
        EXPECT_NEAR(volume_of(b), volume(direct.Shape()), 1e-9 * A * B * C) << c.name;
        api_delent(b);
    }
}

// With no face open the kernel answers the inner offset alone (a solid of volume
// (A - 2t)(B - 2t)(C - 2t)); the body keeps it as a closed void instead.
TEST_F(Local, AHollowWithNoFaceOpenLeavesAClosedVoid) {
    double t = 1;
    BODY* b = box();
    ASSERT_TRUE(done(api_hollow_body(b, 0, nullptr, t)));
    EXPECT_TRUE(valid(b));
    double inner = (A - 2 * t) * (B - 2 * t) * (C - 2 * t);
    EXPECT_NEAR(volume_of(b), A * B * C - inner, 1e-9 * A * B * C);
    int shells = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_SHELL); x.More(); x.Next()) ++shells;
    EXPECT_EQ(shells, 2);
    EXPECT_TRUE(numbers_in_order(b, 6, 6));
    TopTools_ListOfShape none;
    BRepOffsetAPI_MakeThickSolid direct;
    direct.MakeThickSolidByJoin(BRepPrimAPI_MakeBox(A, B, C).Shape(), none, -t, 1e-7, BRepOffset_Skin, Standard_False,
                                Standard_False, GeomAbs_Arc);
    if (direct.IsDone()) {
        EXPECT_NEAR(volume(direct.Shape()), inner, 1e-9 * inner);  // the kernel's own answer
    }
    api_delent(b);
}

TEST_F(Local, TapersNarrowTheSidesAboutTheBottomPlane) {
    for (double alpha : {0.1, 0.05, -0.08}) {
        BODY* b = box();
        std::vector<FACE*> f = sides(b);
        for (FACE* x : f) ASSERT_TRUE(x);
        ASSERT_TRUE(done(api_taper_faces(4, f.data(), position(0, 0, 0), unit_vector(0, 0, 1), alpha)));
        EXPECT_TRUE(valid(b)) << alpha;
        double h = C, ta = std::tan(alpha);
        double expected = A * B * h - (A + B) * h * h * ta + 4 * h * h * h * ta * ta / 3;
        EXPECT_NEAR(volume_of(b), expected, 1e-9 * A * B * C) << alpha;
        EXPECT_TRUE(numbers_in_order(b, 6, 0)) << alpha;
        // Each side now leans by alpha: its outward normal rises by sin(alpha).
        Gathered g = gather(b);
        int leaning = 0;
        for (int i = 0; i < g.faces.count(); ++i) {
            gp_Pnt p;
            gp_Dir n;
            ASSERT_TRUE(plane_of(kit::shape_of(g.faces[i]), p, n));
            if (std::abs(std::abs(n.Z()) - 1) < 1e-9) continue;
            EXPECT_NEAR(n.Z(), std::sin(alpha), 1e-12) << alpha;
            ++leaning;
        }
        EXPECT_EQ(leaning, 4);
        // The kernel directly.
        TopoDS_Shape s = BRepPrimAPI_MakeBox(A, B, C).Shape();
        BRepOffsetAPI_DraftAngle direct(s);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        for (FACE* x : f) direct.Add(TopoDS::Face(faces(number_of(x)->value())), gp::DZ(), alpha, gp_Pln(gp::Origin(), gp::DZ()));
        direct.Build();
        ASSERT_TRUE(direct.IsDone());
        EXPECT_NEAR(volume_of(b), volume(direct.Shape()), 1e-9 * A * B * C) << alpha;
        api_delent(b);
    }
}

// The transform of a turn about an edge, made as the local operation command makes it: P the
// edge's start, d from start to end, the rotation by the angle about d through P.
transf turn_about(const position& start, const position& end, double angle) {
    vector d = end - start;
    return translate_transf(vector(-start.x(), -start.y(), -start.z())) * rotate_transf(angle, d) *
           translate_transf(vector(start.x(), start.y(), start.z()));
}

TEST_F(Local, FacesTurnAboutAnEdgeAsTheTransformSays) {
    // The x = A face about its bottom edge, the edge taken either way, by either sign. Turning
    // counter-clockwise about +y leans the face outward: the box gains b c^2 tan(theta) / 2.
    struct Case {
        bool towards_y;  // the edge from (A, 0, 0) to (A, B, 0)
        double theta;
    } cases[] = {{true, 0.1}, {true, -0.1}, {false, 0.1}, {false, -0.2}};
    for (const Case& c : cases) {
        BODY* b = box();
        FACE* f = face_at(b, gp::DX(), A);
        ASSERT_TRUE(f);
        position p0(A, 0, 0), p1(A, B, 0);
        transf t = c.towards_y ? turn_about(p0, p1, c.theta) : turn_about(p1, p0, c.theta);
        ASSERT_TRUE(done(api_move_faces(1, &f, t))) << c.theta;
        EXPECT_TRUE(valid(b));
        double lean = c.towards_y ? c.theta : -c.theta;  // counter-clockwise about +y
        EXPECT_NEAR(volume_of(b), A * B * C + B * C * C * std::tan(lean) / 2, 1e-9 * A * B * C)
            << c.towards_y << " " << c.theta;
        EXPECT_TRUE(numbers_in_order(b, 6, 0));
        // The face lies on the plane turned: the normal turned, and the bottom edge kept.
        FACE* turned = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i)
            if (number_of(g.faces[i])->value() == number_of(f)->value()) turned = static_cast<FACE*>(g.faces[i]);
        ASSERT_TRUE(turned);
        gp_Pnt p;
        gp_Dir n;
        ASSERT_TRUE(plane_of(kit::shape_of(turned), p, n));
        gp_Dir expected = gp::DX().Rotated(gp_Ax1(gp_Pnt(A, 0, 0), gp::DY()), lean);
        EXPECT_TRUE(n.IsEqual(expected, 1e-12)) << c.theta;
        EXPECT_NEAR(gp_Vec(gp_Pnt(A, 0, 0), p).Dot(gp_Vec(n)), 0, 1e-9);
        api_delent(b);
    }
}

// A body held moved and scaled (volumes below are in its own space): the point, direction,
// transform and distance given in model space act as on the box where it is held.
TEST_F(Local, TapersAndTurnsOfABodyHeldMovedAreInModelSpace) {
    transf held = scale_transf(1.5) * rotate_transf(0.7, vector(0, 0, 1)) * translate_transf(vector(5, -3, 2));
    {
        BODY* b = box();
        std::vector<FACE*> f = sides(b);
        ASSERT_TRUE(done(api_apply_transf(b, held)));
        position base = position(0, 0, 0) * held;
        vector up = vector(0, 0, 1) * held;
        ASSERT_TRUE(done(api_taper_faces(4, f.data(), base, normalise(up), 0.1)));
        double ta = std::tan(0.1);
        EXPECT_NEAR(volume_of(b), A * B * C - (A + B) * C * C * ta + 4 * C * C * C * ta * ta / 3, 1e-9 * A * B * C);
        api_delent(b);
    }
    {
        BODY* b = box();
        FACE* f = face_at(b, gp::DX(), A);
        ASSERT_TRUE(done(api_apply_transf(b, held)));
        transf t = turn_about(position(A, 0, 0) * held, position(A, B, 0) * held, 0.1);
        ASSERT_TRUE(done(api_move_faces(1, &f, t)));
        EXPECT_NEAR(volume_of(b), A * B * C + B * C * C * std::tan(0.1) / 2, 1e-9 * A * B * C);
        ASSERT_TRUE(done(api_offset_body(b, 1.5)));  // 1 in the body's own space
        BODY* direct = box();
        FACE* g = face_at(direct, gp::DX(), A);
        ASSERT_TRUE(done(api_move_faces(1, &g, turn_about(position(A, 0, 0), position(A, B, 0), 0.1))));
        ASSERT_TRUE(done(api_offset_body(direct, 1)));
        EXPECT_NEAR(volume_of(b), volume_of(direct), 1e-9 * volume_of(direct));
        api_delent(b);
        api_delent(direct);
    }
}

// The box with its face x = A moved: the box run out to x = 3 A, less the half-space beyond the
// moved face's plane.
double moved_box_volume(const gp_Trsf& t) {
    gp_Pln plane = gp_Pln(gp_Pnt(A, 0, 0), gp::DX()).Transformed(t);
    TopoDS_Face f = BRepBuilderAPI_MakeFace(plane, -100, 100, -100, 100).Face();
    gp_Pnt inside = plane.Location().Translated(-gp_Vec(plane.Axis().Direction()));
    TopoDS_Shape half = BRepPrimAPI_MakeHalfSpace(f, inside).Solid();
    TopoDS_Shape long_box = BRepPrimAPI_MakeBox(3 * A, B, C).Shape();
    GProp_GProps p;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Common(long_box, half).Shape(), p);
    return p.Mass();
}

TEST_F(Local, FacesMoveRigidlyWhateverTheirSurfaces) {
    enum Body { box_face, cylinder_side, cylinder_top };
    struct Case {
        const char* name;
        Body body;
        transf (*move)();
        double volume;  // 0: the moved box's, by a Boolean
    } cases[] = {
        {"translation", box_face, [] { return translate_transf(vector(1, 0, 0)); }, 0},
        {"axis across the face", box_face, [] { return turn_about(position(A, 0, 0), position(A + 1, 0, 0), 0.1); }, 0},
        {"axis beside the face", box_face,
         [] { return turn_about(position(A + 1, 0, 0), position(A + 1, B, 0), 0.1); }, 0},
        {"tilt about a slanted axis", box_face,
         [] { return turn_about(position(A, 0, 0), position(A + 0.3, B, C), 0.05); }, 0},
        {"screw", box_face,
         [] { return turn_about(position(A, 0, 0), position(A, B, 0), 0.1) * translate_transf(vector(0.5, 1, 0)); }, 0},
        {"cylinder moved aside", cylinder_side, [] { return translate_transf(vector(1, 0.5, 0)); }, M_PI * 250},
        {"cylinder turned about its axis", cylinder_side, [] { return turn_about(position(0, 0, 0), position(0, 0, 1), 0.3); },
         M_PI * 250},
        {"cylinder top raised", cylinder_top, [] { return translate_transf(vector(0, 0, 2)); }, M_PI * 300},
        {"cylinder top tilted about a line off it", cylinder_top,
         [] { return turn_about(position(-10, 0, 12), position(10, 0, 12), 0.1); }, 0},
    };
    for (const Case& c : cases) {
        BODY* b = c.body == box_face ? box() : kit::make_registered_body(BRepPrimAPI_MakeCylinder(5, 10).Shape());
        FACE* f = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i)
            if (!number_of(g.faces[i])) new NUMBER(g.faces[i], i + 1);
        for (int i = 0; i < g.faces.count() && !f; ++i) {
            BRepAdaptor_Surface s(TopoDS::Face(kit::shape_of(g.faces[i])));
            if (c.body == box_face ? g.faces[i] == face_at(b, gp::DX(), A)
                : c.body == cylinder_side ? s.GetType() == GeomAbs_Cylinder
                                          : s.GetType() == GeomAbs_Plane && s.Plane().Location().Z() > 5)
                f = static_cast<FACE*>(g.faces[i]);
        }
        ASSERT_TRUE(f) << c.name;
        int faces = g.faces.count();
        transf move = c.move();
        gp_Trsf t;
        ASSERT_TRUE(kit::to_trsf(move, t));
        ASSERT_TRUE(done(api_move_faces(1, &f, move))) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << c.name;
        double expected = c.volume;
        if (expected == 0 && c.body == box_face) expected = moved_box_volume(t);
        if (expected == 0) {
            // The top plane through (0, 0, 10) turned about the line y = 0, z = 12: the
            // cylinder up to it, its height at the axis and its slope along y.
            gp_Pln top = gp_Pln(gp_Pnt(0, 0, 10), gp::DZ()).Transformed(t);
            gp_Dir n = top.Axis().Direction();
            double h = top.Location().Z() + (n.X() * top.Location().X() + n.Y() * top.Location().Y()) / n.Z();
            expected = M_PI * 25 * h;  // the slope's part is odd about the axis
        }
        EXPECT_NEAR(volume_of(b), expected, 1e-7 * expected) << c.name;
        EXPECT_EQ(gather(b).faces.count(), faces) << c.name;
        // The moved face keeps its number.
        int numbered = 0;
        Gathered h = gather(b);
        for (int i = 0; i < h.faces.count(); ++i) numbered += number_of(h.faces[i]) != nullptr;
        EXPECT_EQ(numbered, faces) << c.name;
        std::printf("%s: volume error %.2e\n", c.name, volume_of(b) - expected);
        api_delent(b);
    }
}

// A slab [0, 20] x [0, 10] x [0, 10] cut by a solid whose surface crosses the plane x = 10 about
// the slab's corners there, its centre `size` back from it: a vertical cylinder, a cone about a
// vertical axis, a ball, wide enough to cover the slab's face x = 0. The cut keeps the slab's five
// plane faces and one curved face bulging out beyond x = 10 (its seam behind).
enum class Bulge { cylinder, cone, sphere };

TopoDS_Shape bulge_solid(Bulge kind, double size) {
    switch (kind) {
    case Bulge::cylinder:
        return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 - size, 5, -20), gp::DZ(), -gp::DX()), std::hypot(size, 5), 50)
            .Shape();
    case Bulge::cone: {
        // Radius r at z = 5, narrowing upwards by a tenth.
        double r = std::hypot(size, 5);
        return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(10 - size, 5, -20), gp::DZ(), -gp::DX()), r + 2.5, r - 2.5, 50).Shape();
    }
    case Bulge::sphere:
        return BRepPrimAPI_MakeSphere(gp_Ax2(gp_Pnt(10 - size, 5, 5), gp::DZ(), -gp::DX()), std::sqrt(size * size + 50))
            .Shape();
    }
    return {};
}

TopoDS_Shape bulged(Bulge kind, double size, const gp_Trsf& t) {
    TopoDS_Shape slab = BRepPrimAPI_MakeBox(20, 10, 10).Shape();
    BRepAlgoAPI_Common common(slab, bulge_solid(kind, size).Moved(TopLoc_Location(t)));
    return BRepBuilderAPI_Copy(common.Shape()).Shape();
}

// The box [0, 10] x [0, 10] x [0, h] with its side x = 10 the arc from (10, 0) through (apex, 5) to
// (10, 10), all moved in the plane by t: a prism of the profile, straight from its maker.
TopoDS_Shape arc_prism(double apex, double h, const gp_Trsf& t, bool moved_side_only) {
    gp_Pnt a(10, 0, 0), m(apex, 5, 0), b(10, 10, 0);
    if (moved_side_only) {
        // The side's circle moved, met again by the lines y = 0 and y = 10 on its near branch.
        gp_Circ c = GC_MakeCircle(a, m, b).Value()->Circ().Transformed(t);
        auto meet = [&](double y) {
            double dy = y - c.Location().Y(), dx = std::sqrt(c.Radius() * c.Radius() - dy * dy);
            return gp_Pnt(c.Location().X() + dx, y, 0);
        };
        a = meet(0), b = meet(10), m = m.Transformed(t);
    }
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), a).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, m, b).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(b, gp_Pnt(0, 10, 0)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(0, 0, 0)).Edge());
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire()).Face(), gp_Vec(0, 0, h)).Shape();
}

// The kinds of the shape's faces, sorted.
std::vector<int> face_kinds(const TopoDS_Shape& s) {
    std::vector<int> out;
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next())
        out.push_back(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType());
    std::sort(out.begin(), out.end());
    return out;
}

double common_volume(const TopoDS_Shape& a, const TopoDS_Shape& b) { return volume(BRepAlgoAPI_Common(a, b).Shape()); }

// Curved faces turned about vertical axes near their apex and tilted about horizontal ones, by
// positive and negative angles: the body against the slab cut by the solid turned, built apart;
// where that has other faces, the move is refused and the body stays whole.
TEST_F(Local, CurvedFacesTurnAndTiltByEitherSignAsTheSolidsTurnedApart) {
    std::mt19937 random(1925);
    std::uniform_real_distribution<double> unit(0, 1);
    int turned = 0, refused = 0;
    for (int round = 0; round < 36; ++round) {
        const Bulge kind = Bulge(round % 3);
        const double size = kind == Bulge::sphere ? 6 + 4 * unit(random) : 6.5 + 3 * unit(random);
        const double apex = kind == Bulge::sphere ? 10 - size + std::sqrt(size * size + 50) : 10 - size + std::hypot(size, 5);
        const bool tilt = round % 4 == 3;
        const double sign = (round / 3) % 2 ? -1 : 1;
        const double angle = sign * (tilt ? 1 + 3 * unit(random) : 2 + 8 * unit(random)) * M_PI / 180;
        // About a vertical line near the apex, or a line along y through the face's middle.
        position at = tilt ? position(10, 5, 5) : position(apex - 1 + 2 * unit(random), 5 - 1 + 2 * unit(random), 0);
        position to = tilt ? position(10, 6, 5) : at + vector(0, 0, 1);
        std::string name = std::string(kind == Bulge::cylinder ? "cylinder" : kind == Bulge::cone ? "cone" : "sphere") +
                           (tilt ? " tilted " : " turned ") + std::to_string(angle * 180 / M_PI) + " round " +
                           std::to_string(round);
        transf move = turn_about(at, to, angle);
        gp_Trsf t;
        ASSERT_TRUE(kit::to_trsf(move, t));
        TopoDS_Shape before = bulged(kind, size, gp_Trsf());
        TopoDS_Shape apart = bulged(kind, size, t);
        ASSERT_TRUE(BRepCheck_Analyzer(apart).IsValid()) << name;
        BODY* b = kit::make_registered_body(before);
        FACE* f = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i)
            if (BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[i]))).GetType() != GeomAbs_Plane)
                f = static_cast<FACE*>(g.faces[i]);
        ASSERT_TRUE(f) << name;
        ASSERT_EQ(g.faces.count(), 6) << name;
        State was = state_of(b);
        outcome o = api_move_faces(1, &f, move);
        if (face_kinds(apart) != face_kinds(before)) {
            EXPECT_EQ(o.error_number(), KIT_LOCAL_TOPOLOGY) << name;
            EXPECT_TRUE(state_of(b) == was) << name;
            ++refused;
        } else if (!o.ok()) {
            ADD_FAILURE() << name << ": refused with " << o.error_number();
        } else {
            const TopoDS_Shape& now = kit::shape_of(b);
            EXPECT_TRUE(BRepCheck_Analyzer(now).IsValid()) << name;
            EXPECT_EQ(face_kinds(now), face_kinds(apart)) << name;
            double v = volume(apart);
            EXPECT_NEAR(volume_of(b), v, 1e-7 * v) << name;
            // Each inside the other: the common part is the whole of both.
            EXPECT_NEAR(common_volume(now, apart), v, 1e-6 * v) << name;
            ++turned;
        }
        api_delent(b);
    }
    EXPECT_GE(turned, 30);
    std::printf("%d turned, %d refused as the solids turned apart have other faces\n", turned, refused);
}

// The box [0, 10]^3 with its face x = 10 a cylinder of radius 7.25 through (10, 0) and (10, 10),
// a prism straight from its maker, turned about the vertical line through (10, 5) either way.
TEST_F(Local, APrismsCylindricalSideTurnsAboutALineThroughItsEdgesMiddle) {
    for (double degrees : {-10.0, -5.0, 5.0, 25.0}) {
        BODY* b = kit::make_registered_body(arc_prism(12, 10, gp_Trsf(), false));
        FACE* f = nullptr;
        Gathered g = gather(b);
        ASSERT_EQ(g.faces.count(), 6);
        for (int i = 0; i < g.faces.count(); ++i)
            if (BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[i]))).GetType() == GeomAbs_Cylinder)
                f = static_cast<FACE*>(g.faces[i]);
        ASSERT_TRUE(f);
        transf move = turn_about(position(10, 5, 0), position(10, 5, 1), degrees * M_PI / 180);
        gp_Trsf t;
        ASSERT_TRUE(kit::to_trsf(move, t));
        TopoDS_Shape apart = arc_prism(12, 10, t, true);
        ASSERT_TRUE(BRepCheck_Analyzer(apart).IsValid());
        outcome o = api_move_faces(1, &f, move);
        ASSERT_TRUE(done(o)) << degrees << " " << o.error_number();
        const TopoDS_Shape& now = kit::shape_of(b);
        EXPECT_TRUE(BRepCheck_Analyzer(now).IsValid()) << degrees;
        EXPECT_EQ(face_kinds(now), face_kinds(apart)) << degrees;
        double v = volume(apart);
        EXPECT_NEAR(volume_of(b), v, 1e-9 * v) << degrees;
        EXPECT_NEAR(volume(BRepAlgoAPI_Common(now, apart).Shape()), v, 1e-7 * v) << degrees;
        api_delent(b);
    }
}

TEST_F(Local, RandomMovesOfABoxFaceMatchTheBooleanOracle) {
    std::mt19937 random(1231);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int round = 0; round < 16; ++round) {
        BODY* b = box();
        FACE* f = face_at(b, gp::DX(), A);
        // A tilt of up to 0.15 about an axis through a point of the face, and a shift of up to 2.
        gp_Pnt at(A, B / 2 + 5 * unit(random), C / 2 + 5 * unit(random));
        gp_Vec axis(unit(random), unit(random), unit(random));
        if (axis.Magnitude() < 0.1) axis = gp_Vec(0, 1, 0);
        position p(at.X(), at.Y(), at.Z());
        transf move = turn_about(p, p + vector(axis.X(), axis.Y(), axis.Z()), 0.15 * unit(random)) *
                      translate_transf(vector(2 * unit(random), 2 * unit(random), 2 * unit(random)));
        gp_Trsf t;
        ASSERT_TRUE(kit::to_trsf(move, t));
        ASSERT_TRUE(done(api_move_faces(1, &f, move))) << round;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << round;
        double expected = moved_box_volume(t);
        EXPECT_NEAR(volume_of(b), expected, 1e-9 * expected) << round;
        api_delent(b);
    }
}

TEST_F(Local, MovesThatAreNoRigidMotionOrChangeTheFacesAreRefused) {
    struct Case {
        const char* name;
        bool rounded;
        transf (*move)();
        int error;
    } cases[] = {
        {"scaling", false, [] { return scale_transf(2); }, KIT_LOCAL_TURN_ONLY},
        {"no turn", false, [] { return transf(); }, KIT_BAD_ARGUMENT},
        {"a face leaving its tangent round", true, [] { return translate_transf(vector(2, 0, 0)); }, KIT_LOCAL_TOPOLOGY},
    };
    for (const Case& c : cases) {
        BODY* b = box();
        if (c.rounded) {
            // The edge x = A, z = C rounded: the face x = A runs on tangent into the round.
            ENTITY_LIST l;
            Gathered g = gather(b);
            for (int i = 0; i < g.edges.count(); ++i) {
                auto* e = static_cast<EDGE*>(g.edges[i]);
                if (std::abs(e->start_pos().x() - A) + std::abs(e->end_pos().x() - A) < 1e-9 &&
                    std::abs(e->start_pos().z() - C) + std::abs(e->end_pos().z() - C) < 1e-9)
                    l.add(e);
            }
            ASSERT_EQ(l.count(), 1);
            ASSERT_TRUE(done(api_set_const_rounds(l, 3)));
            ASSERT_TRUE(done(api_fix_blends(l)));
        }
        FACE* f = face_at(b, gp::DX(), A);
        ASSERT_TRUE(f) << c.name;
        State before = state_of(b);
        kit_counts counts = kit_live_counts();
        outcome o = api_move_faces(1, &f, c.move());
        EXPECT_EQ(o.error_number(), c.error) << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit_live_counts() == counts) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        api_delent(b);
    }
}

TEST_F(Local, WrongCallsAreRefusedWithTheBodyUnchanged) {
    BODY* b = box();
    BODY* other = box();
    FACE* t = top(b);
    FACE* mixed[2] = {t, top(other)};
    FACE* null_face[1] = {nullptr};
    position corner(1, 1, 1);
    State before = state_of(b);
    struct Case {
        const char* name;
        std::function<outcome()> call;
    } cases[] = {
        {"offset by 0", [&] { return api_offset_body(b, 0); }},
        {"offset below the tolerance", [&] { return api_offset_body(b, 1e-9); }},
        {"offset by NaN", [&] { return api_offset_body(b, std::nan("")); }},
        {"offset with a box", [&] { return api_offset_body(b, 1, position(), corner); }},
        {"offset of no body", [&] { return api_offset_body(nullptr, 1); }},
        {"faces of two bodies", [&] { return api_offset_faces(2, mixed, 1); }},
        {"no face", [&] { return api_offset_faces(0, &t, 1); }},
        {"a null face", [&] { return api_offset_faces(1, null_face, 1); }},
        {"face offset by 0", [&] { return api_offset_faces(1, &t, 0); }},
        {"hollow of thickness 0", [&] { return api_hollow_body(b, 1, &t, 0); }},
        {"hollow open at another body's face", [&] { return api_hollow_body(b, 1, &mixed[1], 1); }},
        {"hollow with a box", [&] { return api_hollow_body(b, 1, &t, 1, corner, corner); }},
        {"taper by 0", [&] { return api_taper_faces(1, &t, position(), unit_vector(0, 0, 1), 0); }},
        {"taper about no direction", [&] { return api_taper_faces(1, &t, position(), unit_vector(0, 0, 0), 0.1); }},
        {"move with a box", [&] { return api_move_faces(1, &t, rotate_transf(0.1, vector(1, 0, 0)), corner, position()); }},
    };
    for (const Case& c : cases) {
        kit_counts counts = kit_live_counts();
        EXPECT_EQ(c.call().error_number(), KIT_BAD_ARGUMENT) << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit_live_counts() == counts) << c.name;
    }
    api_delent(b);
    api_delent(other);
}

// The kernel's failures reach the caller as the layer's error, the body as it was: an inward
// offset past half the least side, a hollow thicker than the body.
TEST_F(Local, KernelFailuresLeaveTheBody) {
    struct Case {
        const char* name;
        std::function<outcome(BODY*)> call;
    } cases[] = {
        {"offset through the body", [](BODY* b) { return api_offset_body(b, -6); }},
        {"hollow thicker than the body", [](BODY* b) {
             FACE* t = top(b);
             return api_hollow_body(b, 1, &t, 6);
         }},
    };
    for (const Case& c : cases) {
        BODY* b = box();
        State before = state_of(b);
        kit_counts counts = kit_live_counts();
        EXPECT_EQ(c.call(b).error_number(), KIT_LOCAL_FAILED) << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit_live_counts() == counts) << c.name;
        api_delent(b);
    }
}

TEST_F(Local, TheFaultSweepLeavesTheBodyAsItWas) {
    using Faces = std::vector<FACE*>;
    struct Case {
        const char* name;
        Faces (*faces)(BODY*);  // found before the faults start
        std::function<outcome(BODY*, Faces&)> call;
    } cases[] = {
        {"offset body", [](BODY*) { return Faces{}; }, [](BODY* b, Faces&) { return api_offset_body(b, 1); }},
        {"offset faces", [](BODY* b) { return Faces{top(b)}; },
         [](BODY*, Faces& f) { return api_offset_faces(1, f.data(), 1); }},
        {"hollow", [](BODY* b) { return Faces{top(b)}; },
         [](BODY* b, Faces& f) { return api_hollow_body(b, 1, f.data(), 1); }},
        {"hollow closed", [](BODY*) { return Faces{}; },
         [](BODY* b, Faces&) { return api_hollow_body(b, 0, nullptr, 1); }},
        {"taper", sides,
         [](BODY*, Faces& f) { return api_taper_faces(4, f.data(), position(), unit_vector(0, 0, 1), 0.1); }},
        {"turn", [](BODY* b) { return Faces{face_at(b, gp::DX(), A)}; },
         [](BODY*, Faces& f) {
             return api_move_faces(1, f.data(), turn_about(position(A, 0, 0), position(A, B, 0), 0.1));
         }},
    };
    for (const Case& c : cases) {
        bool finished = false;
        for (long n = 1; n < 300 && !finished; ++n) {
            BODY* b = box();
            Faces f = c.faces(b);
            State before = state_of(b);
            kit_counts counts = kit_live_counts();
            kit_test_fail_at(n);
            outcome o = c.call(b, f);
            bool fired = kit_test_fault_fired();
            kit_test_fail_at(0);
            if (!fired) {
                EXPECT_TRUE(done(o)) << c.name;
                EXPECT_TRUE(valid(b)) << c.name;
                finished = true;
            } else {
                EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << c.name << " " << n;
                EXPECT_TRUE(state_of(b) == before) << c.name << " " << n;
                EXPECT_TRUE(kit_live_counts() == counts) << c.name << " " << n;
            }
            api_delent(b);
        }
        EXPECT_TRUE(finished) << c.name;
    }
}

}  // namespace
