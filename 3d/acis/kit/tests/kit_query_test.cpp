/*
 * Tests build shapes with the modelling kernel, wrap them with body_of, question the kit through
 * its api_ calls and entity classes, and compare the answers with hand-worked numbers, written-out
 * formulas or the kernel's own results. Helpers such as faces_of, signed_area and
 * convexity_at_middle turn one kit answer into something easy to compare. Tests on the Kit fixture
 * that make a body end by passing it to api_delent, while the two KitTransforms tests need no
 * body. Random inputs come from fixed seeds, so a failure repeats. One test switches the reporting
 * of edge senses for the whole kit and must switch it back.
 */
#include "kit_fixture.h"
#include "internal/kit_geom.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Plane.hxx>
#include <gp_Mat.hxx>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Bnd_Box.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeEllipse.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

const double pi = M_PI;

BODY* body_of(const TopoDS_Shape& s) { return kit::make_registered_body(s); }

std::vector<ENTITY*> items(const ENTITY_LIST& l) {
    std::vector<ENTITY*> v;
    for (int i = 0; i < l.count(); ++i) v.push_back(l[i]);
    return v;
}

// Works in both directions: from a body down to its faces, or from a loop, edge or vertex up to
// the faces around it. A failed call is reported but does not stop the test, so callers may then
// see a short list.
ENTITY_LIST faces_of(ENTITY* e) {
    ENTITY_LIST l;
    EXPECT_TRUE(api_get_faces(e, l).ok());
    return l;
}

ENTITY_LIST edges_of(ENTITY* e) {
    ENTITY_LIST l;
    outcome o = api_get_edges(e, l);
    EXPECT_TRUE(o.ok()) << find_err_mess(o.error_number());
    return l;
}

void expect_near(const position& a, const position& b, double tol) {
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

void expect_near(const vector& a, const vector& b, double tol) {
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

TopoDS_Shape plate_with_hole() {
    // The cylinder runs from z = -1 to z = 3 and so sticks out of the plate, which spans 0 to 2,
    // by 1 on each side. No cap lies in a plate face, and the cut goes right through.
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(20, 20, 2).Shape(),
                           BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ()), 3, 4).Shape())
        .Shape();
}

// An L-shaped block: two fused boxes with their coplanar faces merged; the step at x = 10,
// z = 10 along y.
TopoDS_Shape l_block() {
    TopoDS_Shape fused =
        BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(20, 10, 10).Shape(), BRepPrimAPI_MakeBox(10, 10, 20).Shape()).Shape();
    // The fuse alone leaves edges between coplanar faces of the two boxes. They are flat, neither
    // convex nor concave, and would upset the edge convexity test, which expects one of the two on
    // every edge.
    ShapeUpgrade_UnifySameDomain unify(fused, Standard_True, Standard_True, Standard_False);
    unify.Build();
    return unify.Shape();
}

// The volume, integrated finely enough for spline faces.
double fine_volume(BODY* body) {
    GProp_GProps props;
    // The last argument asks for an adaptive integration to this relative tolerance, which curved
    // spline faces need for the 1e-6 comparison made with the result.
    BRepGProp::VolumeProperties(kit::shape_of(body), props, 1e-9);
    return props.Mass();
}

// ---- lists ---------------------------------------------------------------------------------

TEST_F(Kit, ListsComeInTheBodysOrderEachOnce) {
    BODY* body = body_of(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TopoDS_Shape& s = kit::shape_of(body);
    // The three list calls share a signature, so one loop can run them through a function pointer.
    // The counts are those of a box.
    struct Case {
        TopAbs_ShapeEnum type;
        outcome (*get)(ENTITY*, ENTITY_LIST&);
        int count;
    } cases[] = {{TopAbs_FACE, api_get_faces, 6}, {TopAbs_EDGE, api_get_edges, 12}, {TopAbs_VERTEX, api_get_vertices, 8}};
    for (const Case& c : cases) {
        ENTITY_LIST l;
        ASSERT_TRUE(c.get(body, l).ok());
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(s, c.type, map);
        ASSERT_EQ(l.count(), c.count);
        // The kernel's map counts from 1 and the list from 0. IsSame ignores orientation, which
        // may differ between two uses of one edge or vertex.
        for (int i = 0; i < l.count(); ++i) EXPECT_TRUE(kit::shape_of(l[i]).IsSame(map(i + 1)));
        // A second call adds nothing new.
        ASSERT_TRUE(c.get(body, l).ok());
        // The list from the first call is passed in again, so an unchanged count shows that
        // entities already present are not added twice.
        EXPECT_EQ(l.count(), c.count);
    }
    ENTITY_LIST loops;
    ASSERT_TRUE(api_get_loops(body, loops).ok());
    EXPECT_EQ(loops.count(), 6);
    // Around an edge: its two faces, in the body's order; at a vertex: three faces, three edges.
    ENTITY_LIST all = faces_of(body), edges = edges_of(body);
    for (int i = 0; i < edges.count(); ++i) {
        ENTITY_LIST around = faces_of(edges[i]);
        ASSERT_EQ(around.count(), 2);
        // lookup gives the position in the body's own list, so this pins the order of the two
        // faces and not just their number.
        EXPECT_LT(all.lookup(around[0]), all.lookup(around[1]));
        ENTITY_LIST mine = edges_of(around[0]);
        EXPECT_GE(mine.lookup(edges[i]), 0);
        EXPECT_EQ(mine.count(), 4);
    }
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(body, vertices).ok());
    for (int i = 0; i < vertices.count(); ++i) {
        EXPECT_EQ(faces_of(vertices[i]).count(), 3);
        EXPECT_EQ(edges_of(vertices[i]).count(), 3);
    }
    // A face's loops, a loop's face.
    ENTITY_LIST face_loops;
    ASSERT_TRUE(api_get_loops(all[2], face_loops).ok());
    ASSERT_EQ(face_loops.count(), 1);
    // The walk goes down from face to loop and back up, and must arrive at the very same FACE
    // object, compared by pointer.
    EXPECT_EQ(static_cast<LOOP*>(face_loops[0])->face(), all[2]);
    EXPECT_EQ(items(faces_of(face_loops[0])), std::vector<ENTITY*>{all[2]});
    EXPECT_EQ(api_get_faces(nullptr, loops).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, CoedgeWalkPartnersAndEdgeEnds) {
    std::vector<Primitive> cases = primitives();
    // This test uses only the name and the maker; the zeros fill the other fields of Primitive.
    cases.push_back({"plate with a hole", plate_with_hole, 0, 0, 0, 0, 0});
    cases.push_back({"reversed box", [] { return BRepPrimAPI_MakeBox(1, 2, 3).Shape().Reversed(); }, 0, 0, 0, 0, 0});
    for (const Primitive& p : cases) {
        SCOPED_TRACE(p.name);
        BODY* body = body_of(p.make());
        Gathered g = gather(body);
        for (int i = 0; i < g.coedges.count(); ++i) {
            auto* c = static_cast<COEDGE*>(g.coedges[i]);
            EDGE* e = c->edge();
            // Each coedge ends where the next begins.
            COEDGE* n = c->next();
            // A coedge of reversed sense is walked from its edge's end to its start, so the vertex
            // it arrives at depends on the sense, and so does the vertex the next one leaves from.
            // Vertices are compared by pointer, not by position.
            EXPECT_EQ(c->sense() == FORWARD ? e->end() : e->start(),
                      n->sense() == FORWARD ? n->edge()->start() : n->edge()->end());
            EXPECT_EQ(n->previous(), c);
            COEDGE* other = c->partner();
            // An edge without a curve, such as a cone's apex or a sphere's pole, is used by a
            // single coedge and has no partner to check.
            if (!e->has_curve() && !other) continue;
            // Closed solids: every coedge has a partner on the same edge, and partners pair up.
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->edge(), e);
            EXPECT_EQ(other->partner(), c);
            // In a closed solid the two faces at an edge run along it in opposite directions.
            // Reversing the whole box flips both, so the rule holds there too.
            EXPECT_NE(other->sense(), c->sense());
            // The ends: vertices at the curve's points of the range.
            if (CURVE* curve = e->geometry()) {
                const struct curve& eq = curve->equation();
                expect_near(eq.eval_position(e->start_param()), e->start_pos(), 1e-7);
                expect_near(eq.eval_position(e->end_param()), e->end_pos(), 1e-7);
                EXPECT_EQ(e->param_range().start_pt(), e->start_param());
                EXPECT_EQ(e->sense(), FORWARD);
            }
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

// ---- loops ---------------------------------------------------------------------------------

// The area of a loop's polygon about the face's outward normal (positive: counter-clockwise).
double signed_area(LOOP* loop, const gp_Dir& outward) {
    // Sums the cross products of neighbouring points round the loop and takes half the component
    // along the normal. Each edge with a curve gives 16 points, and edges without one add none. A
    // circle of radius 2 walked clockwise about the normal gives about -12.25, the area of a
    // 16-sided polygon, against -12.57 for the true circle; only the sign matters to the tests.
    std::vector<gp_Pnt> pts;
    COEDGE* first = loop->start();
    COEDGE* c = first;
    do {
        EDGE* e = c->edge();
        if (CURVE* g = e->geometry()) {
            interval r = e->param_range();
            for (int k = 0; k < 16; ++k) {
                // Points are taken in the coedge's direction, hence backwards on a reversed one.
                // The last point stops a sixteenth short of the end, because the next coedge
                // starts there.
                double t = c->sense() == FORWARD ? r.start_pt() + r.length() * k / 16
                                                 : r.end_pt() - r.length() * k / 16;
                position p = g->equation().eval_position(t);
                pts.emplace_back(p.x(), p.y(), p.z());
            }
        }
        c = c->next();
    } while (c != first);
    gp_Vec n(0, 0, 0);
    // The remainder joins the last point back to the first, which closes the polygon.
    for (std::size_t k = 0; k < pts.size(); ++k)
        n += gp_Vec(pts[k].XYZ()).Crossed(gp_Vec(pts[(k + 1) % pts.size()].XYZ()));
    return n.Dot(gp_Vec(outward)) / 2;
}

// Meant for flat faces, where the normal is the same everywhere and the point at parameters (0, 0)
// serves as well as any other. The surface knows nothing of the face's sense, so a reversed face
// needs the flip at the end.
gp_Dir outward_normal(FACE* f) {
    const surface& s = f->geometry()->equation();
    position p = s.eval_position(par_pos(0, 0));
    unit_vector n = s.eval_normal(s.param(p));
    gp_Dir d(n.x(), n.y(), n.z());
    return f->sense() == REVERSED ? d.Reversed() : d;
}

TEST_F(Kit, OuterLoopsTurnCounterClockwiseAndHolesTheOtherWay) {
    // Reversed, so its outward normal is -z and its loop must turn the other way in space, though
    // still counter-clockwise about that normal.
    TopoDS_Shape sheet = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 3).Shape().Reversed();
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        int holes;
    } cases[] = {{"box", BRepPrimAPI_MakeBox(3, 4, 5).Shape(), 0},
                 {"cylinder", BRepPrimAPI_MakeCylinder(5, 10).Shape(), 0},
                 {"plate with a hole", plate_with_hole(), 2},
                 {"reversed sheet", sheet, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(c.shape);
        ENTITY_LIST faces = faces_of(body);
        int holes = 0;
        for (int i = 0; i < faces.count(); ++i) {
            auto* f = static_cast<FACE*>(faces[i]);
            // Only planes (type 1) have a single normal to measure the whole loop against.
            if (f->geometry()->equation().type() != 1) continue;
            gp_Dir out = outward_normal(f);
            for (LOOP* l = f->loop(); l; l = l->next()) {
                // Set afresh for each loop, so an answer cannot carry over from the previous one.
                logical external = 0;
                ASSERT_TRUE(api_loop_external(l, &external).ok());
                double a = signed_area(l, out);
                if (external) {
                    EXPECT_GT(a, 0);
                } else {
                    EXPECT_LT(a, 0);
                    ++holes;
                }
            }
        }
        // The hole in the plate shows up as an inner loop twice, once in the top face and once in
        // the bottom face.
        EXPECT_EQ(holes, c.holes);
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Kit, TheOuterLoopIsFoundWhenTheFaceListsTheHoleFirst) {
    gp_Pln plane(gp::XOY());
    TopoDS_Wire outer = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)),
                                                BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0)),
                                                BRepBuilderAPI_MakeEdge(gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)),
                                                BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(0, 0, 0)));
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(
        BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(5, 5, 0), gp::DZ()), 2)).Edge());
    // The circle runs counter-clockwise about z as built. A hole has to run the other way, or the
    // face would not pass the kernel's validity check below.
    hole.Reverse();
    TopoDS_Face face;
    BRep_Builder b;
    b.MakeFace(face, new Geom_Plane(plane), Precision::Confusion());
    // The order of these two Add calls is the point of the test: the hole comes first in the face,
    // so being first cannot be what marks a loop as outer.
    b.Add(face, hole);
    b.Add(face, outer);
    ASSERT_TRUE(BRepCheck_Analyzer(face).IsValid());
    BODY* body = body_of(face);
    auto* f = static_cast<FACE*>(faces_of(body)[0]);
    LOOP* first = f->loop();
    ASSERT_NE(first->next(), nullptr);
    // Starts at 1, so the false answer below must have been written by the call. The second call
    // then has to turn it back to true.
    logical external = 1;
    ASSERT_TRUE(api_loop_external(first, &external).ok());
    EXPECT_FALSE(external);
    ASSERT_TRUE(api_loop_external(first->next(), &external).ok());
    EXPECT_TRUE(external);
    EXPECT_GT(signed_area(first->next(), gp::DZ()), 0);
    EXPECT_TRUE(api_delent(body).ok());
}

// ---- boxes ---------------------------------------------------------------------------------

TEST_F(Kit, BoxesAreTight) {
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        double low[3], high[3];
        double tol;  // the kernel's optimisation stops within 1e-7 on the torus
    } cases[] = {
        {"sphere", BRepPrimAPI_MakeSphere(10).Shape(), {-10, -10, -10}, {10, 10, 10}, 1e-9},
        {"torus", BRepPrimAPI_MakeTorus(20, 3).Shape(), {-23, -23, -3}, {23, 23, 3}, 2e-7},
        {"cylinder", BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 4, 5).Shape(), {-3, -2, 3}, {5, 6, 8}, 1e-9},
    };
    api_set_str_option("tight_sphere_box", "off");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(c.shape);
        box b = get_body_box(body);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.low().coordinate(i), c.low[i], c.tol);
            EXPECT_NEAR(b.high().coordinate(i), c.high[i], c.tol);
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

// Whole tori on random axes, a part of one, and one turned by its pending transform: the box
// is the kernel's own optimal box of the same shape.
TEST_F(Kit, TorusBoxesAreTheKernelsOptimalBoxes) {
    std::mt19937 g(163);
    std::uniform_real_distribution<double> u(-1, 1), r(5, 30);
    auto kernel = [](const TopoDS_Shape& s, double out[6]) {
        Bnd_Box b;
        // The two flags leave out triangulations and shape tolerances, so the box follows the
        // exact geometry. Get returns the three minima and then the three maxima, hence k[j] and
        // k[3 + j] below.
        BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
        b.Get(out[0], out[1], out[2], out[3], out[4], out[5]);
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Adding 2 keeps the z component between 1 and 3, so the axis can never be a zero vector,
        // which gp_Dir refuses.
        gp_Dir d(u(g), u(g), u(g) + 2);
        // A tube radius of 0.3 R stays below R, so the torus does not cut through itself.
        const double R = r(g), t = R * 0.3;
        // The last of the five passes builds half a torus by giving the sweep angle; the others
        // build whole ones.
        TopoDS_Shape s = i == 4 ? BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(u(g), u(g), u(g)), d), R, t, M_PI).Shape()
                                : BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(10 * u(g), 10 * u(g), 0), d), R, t).Shape();
        double k[6];
        kernel(s, k);
        BODY* body = body_of(s);
        box b = get_body_box(body);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(b.low().coordinate(j), k[j], 2e-7);
            EXPECT_NEAR(b.high().coordinate(j), k[3 + j], 2e-7);
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
    // Turned a quarter about x: the kernel's box of the turned torus.
    const TopoDS_Shape s = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 20, 3).Shape();
    BODY* body = body_of(s);
    ASSERT_TRUE(api_apply_transf(body, rotate_transf(pi / 2, vector(1, 0, 0))).ok());
    gp_Trsf q;
    q.SetRotation(gp::OX(), M_PI / 2);
    double k[6];
    // The kit's body keeps its turn as a pending transform, while the kernel measures a shape that
    // is already turned. Equal boxes show that the kit takes the pending transform into account.
    kernel(s.Moved(TopLoc_Location(q)), k);
    box b = get_body_box(body);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(b.low().coordinate(j), k[j], 2e-7);
        EXPECT_NEAR(b.high().coordinate(j), k[3 + j], 2e-7);
    }
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, AMovedBoxGivesTheMovedBoxBeforeAndAfterItsTransformIsMadeGeometry) {
    BODY* body = body_of(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 5, 6).Shape());
    // A quarter turn about z, then a move: (x, y, z) -> (-y, x, z) + (10, 0, 0).
    transf t = rotate_transf(pi / 2, vector(0, 0, 1)) * translate_transf(vector(10, 0, 0));
    ASSERT_TRUE(api_apply_transf(body, t).ok());
    // The box spans (1, 2, 3) to (5, 7, 9). The new x is 10 - y and so runs from 3 to 8, the new y
    // is the old x from 1 to 5, and z stays at 3 to 9.
    const double low[3] = {10 - 7, 1, 3}, high[3] = {10 - 2, 5, 9};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        box b = get_body_box(body);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.low().coordinate(i), low[i], 1e-9);
            EXPECT_NEAR(b.high().coordinate(i), high[i], 1e-9);
        }
        // Ends the first pass by working the pending transform into the geometry; the second pass
        // then measures the same place without one. The call at the end of the second pass finds
        // nothing left to move.
        ASSERT_TRUE(api_change_body_trans(body, nullptr).ok());
    }
    // The geometry moved and the pending transform is gone.
    EXPECT_TRUE(kit::data(body).pending.Form() == gp_Identity);
    EXPECT_NEAR(volume_of(body), 120, 1e-9);
    // A box set by hand is given back until it is dropped.
    box mine(position(0, 0, 0), position(1, 1, 1));
    body->set_bound(&mine);
    // The real box reaches x = 8, so an answer of 1 can only come from the box set by hand.
    // Passing null drops it and the computed 8 returns.
    EXPECT_EQ(get_body_box(body).high().x(), 1);
    body->set_bound(nullptr);
    EXPECT_NEAR(get_body_box(body).high().x(), 8, 1e-9);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, AnEmptyBodyHasNoBox) {
    BODY* body = nullptr;
    ASSERT_TRUE(api_body(body).ok());
    // get_body_box returns a box and not an outcome, so its error has to be picked up by the
    // surrounding begin and end calls. The box it returns still reads as zeros.
    api_bb_begin(1);
    box b = get_body_box(body);
    EXPECT_EQ(api_bb_end(outcome(0), 1).error_number(), KIT_EMPTY_BODY);
    EXPECT_EQ(b.low().x(), 0);
    EXPECT_EQ(b.high().x(), 0);
    EXPECT_TRUE(api_delent(body).ok());
}

// ---- evaluation ----------------------------------------------------------------------------

TopoDS_Shape spline_face() {
    TColgp_Array2OfPnt pts(1, 4, 1, 4);
    // Sixteen points with uneven heights, so the fitted surface is truly curved and no analytic
    // kind could stand for it.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) pts(i, j) = gp_Pnt(i * 3.0, j * 3.0, std::sin(i) * std::cos(j));
    Handle(Geom_BSplineSurface) s = GeomAPI_PointsToBSplineSurface(pts).Surface();
    return BRepBuilderAPI_MakeFace(s, Precision::Confusion()).Shape();
}

// Each analytic kind's point in the kit's parameters, written out from the kit's table.
struct Kind {
    const char* name;
    TopoDS_Shape shape;
    int type;
    std::function<gp_Pnt(double, double)> formula;  // empty for the spline: the kernel answers
    // The parameter ranges to draw from. For the spline they are fractions from 0 to 1 that the
    // test stretches over the surface's own bounds.
    double u0, u1, v0, v1;
};

std::vector<Kind> kinds() {
    // R and h are the radius and height of the cylinder and the cone, a is the cone's half angle
    // (tan a = 5 / 10), and T and r are the torus radii. In the cylinder's formula u counts radii
    // along the axis, so a height of 10 ends at u = 10 / 5 = 2.
    const double R = 5, h = 10, a = std::atan2(5.0, 10.0), r = 2, T = 7;
    return {
        {"plane", BRepPrimAPI_MakeBox(10, 10, 10).Shape(), 1, nullptr, 0, 10, 0, 10},
        {"cylinder", BRepPrimAPI_MakeCylinder(R, h).Shape(), 2,
         [=](double u, double v) { return gp_Pnt(-R * std::cos(v), -R * std::sin(v), u * R); }, 0, h / R, -pi, pi},
        // Narrowing from radius 5 at z = 0: along the generator, distance u·R.
        {"cone", BRepPrimAPI_MakeCone(R, 0, h).Shape(), 2,
         [=](double u, double v) {
             // s is the distance travelled along the slope and rho the radius left there. At u =
             // 1, s is 5, rho is 5 - 5 * 0.447 = 2.76 and z is 5 * 0.894 = 4.47. The radius
             // reaches 0 at u = 2.236, beyond the range drawn from here.
             double s = u * R, rho = R - s * std::sin(a);
             return gp_Pnt(-rho * std::cos(v), -rho * std::sin(v), s * std::cos(a));
         },
         0, 1, -pi, pi},
        {"sphere", BRepPrimAPI_MakeSphere(R).Shape(), 3,
         [=](double u, double v) {
             // u is the latitude and v the angle from -x, so u = 0, v = 0 gives (-5, 0, 0).
             return gp_Pnt(-R * std::cos(u) * std::cos(v), -R * std::cos(u) * std::sin(v), R * std::sin(u));
         },
         -pi / 2, pi / 2, -pi, pi},
        // Minor angle from the outer equator, going down; major angle from -x. The full torus
        // is made as the kit makes it, its minor range [-pi, pi].
        {"torus", BRepPrimAPI_MakeTorus(T, r, -pi, pi).Shape(), 4,
         [=](double u, double v) {
             // At u = pi / 2 the tube's lowest circle is reached: rho is 7 and z is -2.
             double rho = T + r * std::cos(u);
             return gp_Pnt(-rho * std::cos(v), -rho * std::sin(v), -r * std::sin(u));
         },
         -pi, pi, -pi, pi},
        {"spline", spline_face(), 10, nullptr, 0, 1, 0, 1},
    };
}

// Returns the first match in the body's order, or null when there is none. Faces without a surface
// are passed over, so the type is never asked of a null geometry.
FACE* face_of_type(BODY* body, int type) {
    ENTITY_LIST faces = faces_of(body);
    for (int i = 0; i < faces.count(); ++i) {
        auto* f = static_cast<FACE*>(faces[i]);
        if (f->geometry() && f->geometry()->equation().type() == type) return f;
    }
    return nullptr;
}

TEST_F(Kit, SurfacePointsNormalsAndInversesMatchTheFormulas) {
    std::mt19937 random(83);
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        BODY* body = body_of(k.shape);
        FACE* f = face_of_type(body, k.type);
        ASSERT_NE(f, nullptr);
        const surface& s = f->geometry()->equation();
        Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f)));
        double gu0, gu1, gv0, gv1;
        g->Bounds(gu0, gu1, gv0, gv1);
        std::uniform_real_distribution<double> uu(k.u0, k.u1), vv(k.v0, k.v1);
        for (int n = 0; n < 50; ++n) {
            // Inside the range, away from the poles and the seam for the inverse.
            double u = k.u0 + (uu(random) - k.u0) * 0.9 + (k.u1 - k.u0) * 0.05;
            double v = k.v0 + (vv(random) - k.v0) * 0.9 + (k.v1 - k.v0) * 0.05;
            if (k.type == 10) {
                u = gu0 + (gu1 - gu0) * u;
                v = gv0 + (gv1 - gv0) * v;
            }
            position p = s.eval_position(par_pos(u, v));
            gp_Pnt want = k.formula ? k.formula(u, v) : g->Value(u, v);
            // The plane and the spline have no formula; for them the kernel's own point at the
            // same parameters is the reference.
            if (k.type == 1) want = g->Value(u, v);
            expect_near(p, kit::to_position(want), 1e-9);
            // The normal: the surface's own, which for the primitives points outward.
            position q;
            vector du, dv;
            s.eval(par_pos(u, v), q, &du, &dv);
            expect_near(q, p, 1e-12);
            unit_vector nrm = s.eval_normal(par_pos(u, v));
            EXPECT_NEAR(dot(nrm, du), 0, 1e-9);
            EXPECT_NEAR(dot(nrm, dv), 0, 1e-9);
            EXPECT_NEAR(nrm.len(), 1, 1e-12);
            // On a sphere about the origin the outward normal is the point's position divided by
            // the radius, which also fixes the sign of the normal.
            if (k.type == 3) expect_near(nrm, (1 / 5.0) * (p - position(0, 0, 0)), 1e-9);
            // The derivatives are those of the kit's parameters.
            const double e = 1e-6;
            // A central difference over a step of 1e-6 either way approximates the derivative by
            // u. It is compared loosely and in proportion to the derivative's length, since
            // dividing by so small a step magnifies rounding.
            vector fd = (1 / (2 * e)) * (s.eval_position(par_pos(u + e, v)) - s.eval_position(par_pos(u - e, v)));
            expect_near(fd, du, 1e-5 * std::max(1.0, du.len()));
            par_pos back = s.param(p);
            expect_near(s.eval_position(back), p, 1e-7);
            // The spline is held only to the point coming back, not to the same parameters.
            if (k.type != 10) {
                EXPECT_NEAR(back.u, u, 1e-7);
                EXPECT_NEAR(back.v, v, 1e-7);
            }
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

// Points and normals are the kernel's own, bit for bit, whichever way the kit evaluates them.
TEST_F(Kit, PointsAndNormalsAreTheKernelsOwnBitForBit) {
    std::mt19937 random(831);
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        BODY* body = body_of(k.shape);
        FACE* f = face_of_type(body, k.type);
        ASSERT_NE(f, nullptr);
        const surface& s = f->geometry()->equation();
        // Standard_False leaves the parameters unrestricted by the face's bounds, so the points
        // are drawn from the whole surface.
        BRepAdaptor_Surface kernel(TopoDS::Face(kit::shape_of(f)), Standard_False);
        kit::ParamMap map = kit::param_map(BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f))));
        std::uniform_real_distribution<double> uu(kernel.FirstUParameter(), kernel.LastUParameter()),
            vv(kernel.FirstVParameter(), kernel.LastVParameter());
        for (int n = 0; n < 200; ++n) {
            gp_Pnt2d occ(uu(random), vv(random));
            gp_Pnt2d uv = map.to_kit(occ);
            position p;
            unit_vector nrm;
            s.eval_position_normal(par_pos(uv.X(), uv.Y()), p, nrm);
            // The reference is evaluated at the parameters after the trip to the kit's form and
            // back, not at the ones drawn. The trip may change the last bits, and the comparisons
            // below allow no tolerance at all.
            gp_Pnt2d back = map.to_occ(uv);
            gp_Pnt want;
            gp_Vec a, b;
            kernel.D1(back.X(), back.Y(), want, a, b);
            // The normal is formed from the cross product of the derivatives and normalised by the
            // kit's own unit_vector. Normalising in another way could round differently and break
            // the exact match.
            gp_Vec cross = a.Crossed(b);
            unit_vector wn(cross.X(), cross.Y(), cross.Z());
            EXPECT_EQ(p.x(), want.X());
            EXPECT_EQ(p.y(), want.Y());
            EXPECT_EQ(p.z(), want.Z());
            EXPECT_EQ(nrm.x(), wn.x());
            EXPECT_EQ(nrm.y(), wn.y());
            EXPECT_EQ(nrm.z(), wn.z());
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Kit, PcurvesEvaluateOntoTheirEdgesInTheKitsParameters) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        BODY* body = body_of(k.shape);
        FACE* f = face_of_type(body, k.type);
        const surface& s = f->geometry()->equation();
        for (LOOP* l = f->loop(); l; l = l->next()) {
            COEDGE* first = l->start();
            COEDGE* c = first;
            do {
                // Must come before geometry() is read below, since the coedge may have no pcurve
                // until this call makes one.
                ASSERT_TRUE(sg_add_pcurve_to_coedge(c, 0));
                const pcurve& pc = c->geometry()->equation();
                EDGE* e = c->edge();
                interval r = pc.param_range();
                // The pcurve runs with the coedge: it starts at the coedge's first vertex.
                position start = c->sense() == FORWARD ? e->start_pos() : e->end_pos();
                expect_near(pc.surf().eval_position(pc.eval_position(r.start_pt())), start, 1e-7);
                for (int n = 0; n <= 8; ++n) {
                    double t = r.start_pt() + r.length() * n / 8;
                    par_pos uv = pc.eval_position(t);
                    // The formula of the kind at the kit's parameters gives the edge's point.
                    if (e->geometry()) {  // the curve's point at the coedge's parameter
                        // On a reversed coedge the pcurve's parameter is the edge's with the sign
                        // changed. For an edge range of 0 to 10 the pcurve runs from -10 to 0, and
                        // its start at -10 is the edge's point at 10.
                        double te = c->sense() == FORWARD ? t : -t;
                        position on_edge = e->geometry()->equation().eval_position(te);
                        expect_near(s.eval_position(uv), on_edge, 1e-7);
                        if (k.formula) expect_near(kit::to_position(k.formula(uv.u, uv.v)), on_edge, 1e-7);
                    }
                    // The loops of full faces stay within one period about 0.
                    if (k.type == 3 || k.type == 4) {
                        EXPECT_LE(std::fabs(uv.u), pi + 1e-6);
                    }
                    // The angle v is bounded on cylinders, cones, spheres and tori alike; u is an
                    // angle only on the last two, so it has its own check above.
                    if (k.type >= 2 && k.type <= 4) {
                        EXPECT_LE(std::fabs(uv.v), pi + 1e-6);
                    }
                }
                c = c->next();
            } while (c != first);
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

// ---- edges ---------------------------------------------------------------------------------

TEST_F(Kit, CurveTypesAndTheirData) {
    // Radii 6 and 3 give the ratio 0.5 expected in the table.
    Handle(Geom_Ellipse) ellipse = GC_MakeEllipse(gp_Elips(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 6, 3)).Value();
    TColgp_Array1OfPnt pts(1, 5);
    for (int i = 1; i <= 5; ++i) pts(i) = gp_Pnt(i, i * i * 0.1, std::sin(i));
    Handle(Geom_BSplineCurve) spline = GeomAPI_PointsToBSpline(pts).Curve();
    struct Case {
        const char* name;
        TopoDS_Shape edge;
        int type;
        // Ratio and centre are compared only for type 2, circles and ellipses; the other rows
        // carry fillers.
        double ratio;
        position centre;
    } cases[] = {
        {"line", BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0)).Shape(), 1, 0, position()},
        {"circle", BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(4, 5, 6), gp::DX()), 2)).Shape(), 2, 1,
         position(4, 5, 6)},
        {"ellipse", BRepBuilderAPI_MakeEdge(ellipse).Shape(), 2, 0.5, position(1, 2, 3)},
        {"spline", BRepBuilderAPI_MakeEdge(spline).Shape(), 11, 0, position()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(c.edge);
        auto* e = static_cast<EDGE*>(edges_of(body)[0]);
        const curve& eq = e->geometry()->equation();
        EXPECT_EQ(eq.type(), c.type);
        if (c.type == 2) {
            EXPECT_NEAR(eq.radius_ratio(), c.ratio, 1e-12);
            expect_near(eq.centre(), c.centre, 1e-12);
            position p = eq.eval_position(0.3);
            // major_axis carries the length of the long radius, so the ratio alone scales the
            // second term. A circle passes through the same formula with ratio 1.
            EXPECT_NEAR(distance(p, eq.centre() + eq.major_axis() * std::cos(0.3) +
                                        cross(eq.normal(), eq.major_axis()) * (c.ratio * std::sin(0.3))),
                        0, 1e-12);
        }
        // The curve's inverse, and its tolerance test.
        double t = e->start_param() + 0.37 * (e->end_param() - e->start_param());
        // The parameter lies 37 hundredths along the range, away from both the ends and the
        // middle.
        position p = eq.eval_position(t);
        EXPECT_NEAR(eq.param(p), t, 1e-7);
        double found = 0;
        EXPECT_TRUE(eq.test_point_tol(p, 1e-6, &found));
        EXPECT_NEAR(found, t, 1e-7);
        // A cross product with the tangent is perpendicular to it, so a small step along off is
        // also the distance from the curve. Steps of 0.2 and 0.05 fall on either side of the
        // tolerance 0.1.
        vector off = cross(eq.eval_direction(t), vector(0.3, 0.4, 0.5));
        EXPECT_FALSE(eq.test_point_tol(p + normalise(off) * 0.2, 0.1));
        EXPECT_TRUE(eq.test_point_tol(p + normalise(off) * 0.05, 0.1));
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Kit, ApexAndPoleEdgesHaveNoCurve) {
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        int without;
    } cases[] = {{"cone", BRepPrimAPI_MakeCone(5, 0, 10).Shape(), 1}, {"sphere", BRepPrimAPI_MakeSphere(5).Shape(), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(c.shape);
        ENTITY_LIST edges = edges_of(body);
        int without = 0;
        // Each comparison adds 1 when the edge has no curve: one apex on the cone, two poles on
        // the sphere.
        for (int i = 0; i < edges.count(); ++i) without += static_cast<EDGE*>(edges[i])->geometry() == nullptr;
        EXPECT_EQ(without, c.without);
        EXPECT_TRUE(api_delent(body).ok());
    }
    // The cone has no normal at its apex: along the generator, its length over the radius.
    BODY* cone = body_of(BRepPrimAPI_MakeCone(5, 0, 10).Shape());
    const surface& s = face_of_type(cone, 2)->geometry()->equation();
    // The slope is sqrt(5² + 10²) = 11.18 long, and divided by the radius 5 that gives u = 2.236,
    // where the radius has shrunk to 0.
    par_pos apex(std::sqrt(125.0) / 5, 0.4);
    expect_near(s.eval_position(apex), position(0, 0, 10), 1e-9);
    // A missing normal is reported as a vector of length 0, so callers have to check the length
    // before using it as a direction.
    EXPECT_EQ(s.eval_normal(apex).len(), 0);
    EXPECT_NEAR(s.eval_normal(par_pos(1, 0.4)).len(), 1, 1e-12);
    EXPECT_TRUE(api_delent(cone).ok());
}

// At the middle of the range, taken reversed for an edge of reversed sense.
int convexity_at_middle(EDGE* e) {
    bl_ed_convexity c = BL_CONVEXITY_UNSET;
    double mid = e->param_range().mid_pt();
    // A reversed edge's range holds the negated curve parameters, while the call takes the curve's
    // own. A range of -10 to 0 has its middle at -5 and is asked at 5.
    outcome o = api_edge_convexity_param(e, e->sense() == REVERSED ? -mid : mid, c);
    EXPECT_TRUE(o.ok()) << find_err_mess(o.error_number());
    return c;
}

TEST_F(Kit, EdgeConvexity) {
    // A box: every edge straight and convex.
    BODY* box = body_of(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    ENTITY_LIST edges = edges_of(box);
    for (int i = 0; i < edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(edges[i]);
        EXPECT_EQ(e->geometry()->equation().type(), 1);
        EXPECT_EQ(convexity_at_middle(e), BL_CONVEX);
    }
    EXPECT_TRUE(api_delent(box).ok());

    // An L: the one edge along the inner corner (x = 10, z = 10) is concave.
    BODY* l = body_of(l_block());
    edges = edges_of(l);
    int concave = 0;
    for (int i = 0; i < edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(edges[i]);
        int c = convexity_at_middle(e);
        position m = e->geometry()->equation().eval_position(e->param_range().mid_pt());
        // The midpoint is enough to find the edge: the one running along y has its middle at (10,
        // 5, 10), and no other edge has its middle on that line.
        bool inner = std::fabs(m.x() - 10) < 1e-9 && std::fabs(m.z() - 10) < 1e-9;
        if (inner) ++concave;
        EXPECT_EQ(c, inner ? BL_CONCAVE : BL_CONVEX);
    }
    // Without this count the loop would still pass if the inner edge were missing from the list.
    EXPECT_EQ(concave, 1);
    EXPECT_TRUE(api_delent(l).ok());

    // A filleted box edge: the fillet meets its planes smoothly, on the convex side.
    TopoDS_Shape b = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(b);
    TopExp_Explorer first(b, TopAbs_EDGE);
    fillet.Add(2, TopoDS::Edge(first.Current()));
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    // The fillet's result keeps some shapes under two locations: a deep copy makes it plain.
    BODY* filleted = body_of(BRepBuilderAPI_Copy(fillet.Shape()).Shape());
    // The box has only planes, so the one face of type 2 is the fillet.
    FACE* round = face_of_type(filleted, 2);
    ASSERT_NE(round, nullptr);
    ENTITY_LIST round_edges = edges_of(round);
    int smooth = 0;
    for (int i = 0; i < round_edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(round_edges[i]);
        // The fillet's face has two straight edges, where it meets the planes beside it, and arcs
        // at its ends. The arcs meet the end faces at a sharp angle and are left out.
        if (e->geometry()->equation().type() == 1) {
            EXPECT_EQ(convexity_at_middle(e), BL_SMOOTH_CONVEX);
            ++smooth;
        }
    }
    EXPECT_EQ(smooth, 2);
    // A sheet's boundary edge has one face.
    BODY* sheet = body_of(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Shape());
    // Convexity needs two faces, so the value stays unset, and the call itself still succeeds, as
    // the helper expects.
    EXPECT_EQ(convexity_at_middle(static_cast<EDGE*>(edges_of(sheet)[0])), BL_CONVEXITY_UNSET);
    EXPECT_TRUE(api_delent(sheet).ok());
    EXPECT_TRUE(api_delent(filleted).ok());
}

TEST_F(Kit, ReportedReversedEdgesRunTheirCurvesBackwards) {
    BODY* body = body_of(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    Gathered g = gather(body);
    // Points and convexity are taken first, while the edges are still reported forward, as the
    // reference for the second loop.
    std::vector<position> starts, ends, mids;
    std::vector<int> convexity;
    for (int i = 0; i < g.edges.count(); ++i) {
        convexity.push_back(convexity_at_middle(static_cast<EDGE*>(g.edges[i])));
        auto* e = static_cast<EDGE*>(g.edges[i]);
        interval r = e->param_range();
        starts.push_back(e->geometry()->equation().eval_position(r.start_pt()));
        ends.push_back(e->geometry()->equation().eval_position(r.end_pt()));
        mids.push_back(e->geometry()->equation().eval_position(r.mid_pt()));
    }
    // Affects the edges already gathered, so the same EDGE objects can be compared before and
    // after.
    kit_test_report_reversed_edges(1);
    for (int i = 0; i < g.edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(g.edges[i]);
        EXPECT_EQ(e->sense(), REVERSED);
        // The range (-end, -start) covers the same points, the curve running the other way.
        interval r = e->param_range();
        const curve& c = e->geometry()->equation();
        expect_near(c.eval_position(-r.start_pt()), starts[i], 1e-9);
        expect_near(c.eval_position(-r.end_pt()), ends[i], 1e-9);
        expect_near(c.eval_position(-r.mid_pt()), mids[i], 1e-9);
        // Convexity belongs to the solid and not to the direction of the edge, so it must not
        // change. The helper negates the parameter here and thereby tests that rule too.
        EXPECT_EQ(convexity_at_middle(e), convexity[i]);
    }
    // The switch lies outside the body, so it would outlast it and reverse the edges seen by later
    // tests.
    kit_test_report_reversed_edges(0);
    EXPECT_TRUE(api_delent(body).ok());
}

// ---- transforms ----------------------------------------------------------------------------

// A work plane's frame: an orthonormal matrix (rows) and its origin, as the modeller keeps it.
struct Frame {
    double m[9];
    double o[3];
};

Frame random_frame(std::mt19937& random) {
    std::uniform_real_distribution<double> d(-1, 1);
    gp_Dir z(d(random), d(random), d(random) + 2);
    // Crossing z with another vector gives an x at right angles to it, and z crossed with x then
    // completes a right-handed frame of unit vectors.
    gp_Dir x = gp_Dir(gp_Vec(z).Crossed(gp_Vec(d(random), d(random) + 2, d(random))));
    gp_Dir y = z.Crossed(x);
    return {{x.X(), x.Y(), x.Z(), y.X(), y.Y(), y.Z(), z.X(), z.Y(), z.Z()}, {d(random) * 50, d(random) * 50, d(random) * 50}};
}

TEST(KitTransforms, WorkPlaneTransformsMovePointsAsRowVectorsTimesTheMatrixPlusV) {
    std::mt19937 random(154);
    std::uniform_real_distribution<double> d(-100, 100);
    for (int n = 0; n < 100; ++n) {
        Frame f = random_frame(random);
        // The caller's step: invert the frame (here by the kernel) and make the kit matrix
        // whose rows are the inverse's columns.
        gp_Mat frame(f.m[0], f.m[1], f.m[2], f.m[3], f.m[4], f.m[5], f.m[6], f.m[7], f.m[8]);
        gp_Mat inv = frame.Inverted();
        // gp_Mat takes its nine numbers row by row. An orthonormal matrix has its transpose as
        // inverse, so the columns of the inverse are the rows of the frame again, and M ends up
        // equal to m apart from rounding. That is why both products below must agree.
        matrix rows(vector(inv(1, 1), inv(2, 1), inv(3, 1)), vector(inv(1, 2), inv(2, 2), inv(3, 2)),
                    vector(inv(1, 3), inv(2, 3), inv(3, 3)));
        transf t = restore_transf(rows, vector(f.o[0], f.o[1], f.o[2]), 1, 1, 0, 0);
        double p[3] = {d(random), d(random), d(random)};
        position q = position(p[0], p[1], p[2]) * t;
        // p'[i] = sum_j p[j] M[j][i] + V[i], with M[j] the rows given.
        for (int i = 0; i < 3; ++i) {
            double want = f.o[i];
            for (int j = 0; j < 3; ++j) want += p[j] * rows.element(j, i);
            EXPECT_NEAR(q.coordinate(i), want, 1e-12);
        }
        // The modeller's own product of a point by the frame: p'[i] = sum_j p[j] m[3j + i] + V.
        double proj[3];
        for (int i = 0; i < 3; ++i) proj[i] = f.o[i] + p[0] * f.m[i] + p[1] * f.m[3 + i] + p[2] * f.m[6 + i];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(q.coordinate(i), proj[i], 1e-12);
        // The inverse takes it back; the kernel's form moves it the same way.
        expect_near(q * t.inverse(), position(p[0], p[1], p[2]), 1e-10);
        gp_Trsf k;
        ASSERT_TRUE(kit::to_trsf(t, k));
        expect_near(kit::to_position(gp_Pnt(p[0], p[1], p[2]).Transformed(k)), q, 1e-10);
    }
}

TEST(KitTransforms, AQuarterTurnIsExact) {
    // Rotation by -90 degrees about z through V: the rotation's sequence D, E, C.
    vector v(3, 4, 0);
    // The cosine and sine of -90 degrees. acos alone gives +90, since it cannot tell the two turns
    // apart; the negative sine then flips the sign.
    double m0 = 0, m1 = -1;
    double a = std::acos(m0);
    if (std::asin(m1) < 0) a = -a;
    transf t = translate_transf(-v) * rotate_transf(a, vector(0, 0, 1)) * translate_transf(v);
    // Worked through: (5, 4, 7) less V is (2, 0, 7), the turn makes it (0, -2, 7), and adding V
    // back gives (3, 2, 7).
    position p = position(5, 4, 7) * t;
    EXPECT_EQ(p.x(), 3);
    EXPECT_EQ(p.y(), 2);
    EXPECT_EQ(p.z(), 7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The point alone would not show an inexact matrix: cos(pi / 2) computes to about
            // 6e-17, and such a trace disappears when 3 is added. So the entries themselves must
            // be exactly 0, 1 or -1.
            double e = rotate_transf(-pi / 2, vector(0, 0, 1)).affine().element(r, c);
            EXPECT_TRUE(e == 0 || e == 1 || e == -1) << e;
        }
}

TEST_F(Kit, MirrorsAndScalesOfABody) {
    struct Case {
        const char* name;
        // The cylinder of radius 5 and height 10 has volume 250 pi. Doubling it multiplies that by
        // 8, and the factors 2, 3 and 4 by 24. The mirrored body must keep a positive volume, so
        // its faces may not end up inside out.
        transf t;
        double volume;
        bool splines;
    } cases[] = {
        {"mirror", restore_transf(matrix(vector(-1, 0, 0), vector(0, 1, 0), vector(0, 0, 1)), vector(2, 0, 0), 1, 0, 1, 0),
         250 * pi, false},
        {"uniform scale", scale_transf(2), 2000 * pi, false},
        {"three factors", scale_transf(2, 3, 4), 24 * 250 * pi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, 1), gp::DZ()), 5, 10).Shape());
        ASSERT_TRUE(api_apply_transf(body, c.t).ok());
        // Works the transform into the geometry, so the checks below see new surfaces and not the
        // old ones with a pending move.
        ASSERT_TRUE(api_change_body_trans(body, nullptr).ok());
        EXPECT_NEAR(fine_volume(body), c.volume, 1e-6 * c.volume);
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
        ENTITY_LIST faces = faces_of(body);
        for (int i = 0; i < faces.count(); ++i) {
            auto* f = static_cast<FACE*>(faces[i]);
            int type = f->geometry()->equation().type();
            // Different factors per axis turn every face into a spline, the flat ends included.
            // The mirror and the even scale must leave no spline at all. The loop check below
            // therefore has no plane to look at in the third case.
            EXPECT_EQ(type == 10, c.splines) << type;
            // Loops still turn counter-clockwise about the outward normal (the flat ends).
            if (type == 1) {
                EXPECT_GT(signed_area(f->loop(), outward_normal(f)), 0);
            }
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Kit, ReversingABodyTurnsItsFacesAndLoops) {
    BODY* body = body_of(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    auto* f = static_cast<FACE*>(faces_of(body)[0]);
    REVBIT before = f->sense();
    gp_Dir out = outward_normal(f);
    ASSERT_TRUE(api_reverse_body(body).ok());
    // The same FACE object has to survive the reversal, because the checks below go on using the
    // pointer taken before it.
    EXPECT_FALSE(f->is_dead());
    EXPECT_NE(f->sense(), before);
    // The faces now point inwards, so the volume of the 1 by 2 by 3 box counts as negative.
    EXPECT_NEAR(volume_of(body), -6, 1e-9);
    // The outward normal of the reversed face points into the box; its loop still turns
    // counter-clockwise about it.
    EXPECT_NEAR(outward_normal(f).Dot(out), -1, 1e-12);
    EXPECT_GT(signed_area(f->loop(), outward_normal(f)), 0);
    EXPECT_TRUE(api_remove_transf(body).ok());
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, ChangingTheBodysTransformKeepsItsPlace) {
    BODY* body = body_of(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    ASSERT_TRUE(api_apply_transf(body, translate_transf(vector(5, 0, 0))).ok());
    TRANSFORM keep(translate_transf(vector(2, 0, 0)));
    // The body has to stay at x = 5 while its pending transform becomes a move by 2, so the
    // geometry takes up the other 3.
    ASSERT_TRUE(api_change_body_trans(body, &keep).ok());
    EXPECT_NEAR(get_body_box(body).low().x(), 5, 1e-9);
    // The geometry holds the rest of the move.
    ASSERT_TRUE(api_remove_transf(body).ok());
    // Removing the transform drops the pending move by 2 without touching the geometry, which
    // shows where the rest went.
    EXPECT_NEAR(get_body_box(body).low().x(), 3, 1e-9);
    // A single face cannot be moved on its own, and a scale of 0 would flatten the body; each is
    // refused with its own error.
    EXPECT_EQ(api_apply_transf(static_cast<ENTITY*>(faces_of(body)[0]), scale_transf(2)).error_number(),
              KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_apply_transf(body, scale_transf(0)).error_number(), KIT_BAD_TRANSFORM);
    EXPECT_TRUE(api_delent(body).ok());
}

// ---- rays ----------------------------------------------------------------------------------

struct Ray {
    // The two vectors run in step: params[i] is the distance along the ray to hits[i].
    std::vector<ENTITY*> hits;
    std::vector<double> params;
};

// Zero for wanted sets no limit, as the six hits through the stacked boxes show; 1 returns a
// single hit. The direction has unit length, so the parameters are plain distances from the
// starting point.
Ray shoot(BODY* body, position from, unit_vector along, double radius = 1e-6, int wanted = 0) {
    ENTITY_LIST hits;
    double* params = nullptr;
    EXPECT_TRUE(api_ray_test_body(from, along, radius, wanted, body, hits, params).ok());
    Ray r{items(hits), {}};
    if (params) r.params.assign(params, params + hits.count());
    // The call allocates the array and leaves it to the caller, so it is copied first and then
    // freed. Without an array the pointer stays null, which free accepts.
    std::free(params);
    return r;
}

TEST_F(Kit, RaysHitFacesEdgesAndVerticesInOrder) {
    // Down the hole of a plate: nothing inside it; beside it, the top and bottom faces.
    BODY* plate = body_of(plate_with_hole());
    Ray down = shoot(plate, position(10, 10, 50), unit_vector(0, 0, -1));
    // The ray runs down the hole's axis, 3 away from the wall and so far outside the radius of
    // 1e-6.
    EXPECT_TRUE(down.hits.empty());
    Ray beside = shoot(plate, position(2, 2, 50), unit_vector(0, 0, -1));
    ASSERT_EQ(beside.hits.size(), 2u);
    EXPECT_STREQ(beside.hits[0]->type_name(), "face");
    // The plate lies between z = 0 and z = 2, so from z = 50 the top is 48 away and the bottom 50.
    EXPECT_NEAR(beside.params[0], 48, 1e-9);
    EXPECT_NEAR(beside.params[1], 50, 1e-9);
    // Grazing the hole's wall within the radius, away from its seam: the top and bottom circles.
    Ray wall = shoot(plate, position(10, 13, 50), unit_vector(0, 0, -1), 1e-3);
    // (10, 13) lies on the wall itself, 3 from the hole's centre. The ray touches the wall's face
    // all the way down, yet only the two circles are reported.
    ASSERT_EQ(wall.hits.size(), 2u);
    EXPECT_STREQ(wall.hits[0]->type_name(), "edge");
    EXPECT_TRUE(api_delent(plate).ok());

    // Along a box diagonal: a vertex first, and the opposite vertex last.
    BODY* box = body_of(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    Ray diagonal = shoot(box, position(-5, -5, -5), unit_vector(1, 1, 1));
    ASSERT_EQ(diagonal.hits.size(), 2u);
    EXPECT_STREQ(diagonal.hits[0]->type_name(), "vertex");
    EXPECT_STREQ(diagonal.hits[1]->type_name(), "vertex");
    // From (-5, -5, -5) to the corner at the origin is 5 in each direction, hence 5 times the
    // square root of 3.
    EXPECT_NEAR(diagonal.params[0], 5 * std::sqrt(3.0), 1e-9);
    // Along an edge's face: the edge wins over its two faces.
    Ray edge = shoot(box, position(5, -5, 0), unit_vector(0, 1, 0));
    ASSERT_FALSE(edge.hits.empty());
    EXPECT_STREQ(edge.hits[0]->type_name(), "edge");
    // The same ray would pass through both the top and the bottom face; the limit keeps one of
    // them.
    EXPECT_EQ(shoot(box, position(5, 5, 20), unit_vector(0, 0, -1), 1e-6, 1).hits.size(), 1u);
    // The box lies behind the starting point, and a ray does not look backwards.
    EXPECT_TRUE(shoot(box, position(5, 5, 20), unit_vector(0, 0, 1)).hits.empty());
    EXPECT_TRUE(api_delent(box).ok());

    // Three stacked boxes with gaps: six faces in order.
    TopoDS_Compound stack;
    BRep_Builder b;
    b.MakeCompound(stack);
    // The boxes fill z from 0 to 2, 3 to 5 and 6 to 8. From above, the ray therefore meets 8, 6,
    // 5, 3, 2 and 0, at distances 12, 14, 15, 17, 18 and 20.
    for (int k = 0; k < 3; ++k) b.Add(stack, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 3.0 * k), 2, 2, 2).Shape());
    BODY* stacked = body_of(stack);
    Ray through = shoot(stacked, position(1, 1, 20), unit_vector(0, 0, -1));
    ASSERT_EQ(through.hits.size(), 6u);
    const double z[6] = {8, 6, 5, 3, 2, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_STREQ(through.hits[k]->type_name(), "face");
        EXPECT_NEAR(through.params[k], 20 - z[k], 1e-9);
    }
    // A moved body is hit where it now is.
    ASSERT_TRUE(api_apply_transf(stacked, translate_transf(vector(100, 0, 0))).ok());
    EXPECT_TRUE(shoot(stacked, position(1, 1, 20), unit_vector(0, 0, -1)).hits.empty());
    EXPECT_EQ(shoot(stacked, position(101, 1, 20), unit_vector(0, 0, -1)).hits.size(), 6u);
    EXPECT_TRUE(api_delent(stacked).ok());
}

// ---- faults --------------------------------------------------------------------------------

TEST_F(Kit, EveryFaultOfATransformOrARayLeavesTheBodyAsItWas) {
    struct Case {
        const char* name;
        std::function<outcome(BODY*)> call;
    } cases[] = {
        {"similarity", [](BODY* b) { return api_apply_transf(b, rotate_transf(0.3, vector(1, 2, 3))); }},
        {"three factors", [](BODY* b) { return api_apply_transf(b, scale_transf(1, 2, 3)); }},
        {"made geometry", [](BODY* b) { return api_change_body_trans(b, nullptr); }},
        {"ray", [](BODY* b) {
             ENTITY_LIST hits;
             double* params = nullptr;
             outcome o = api_ray_test_body(position(1, 1, 50), unit_vector(0, 0, -1), 1e-3, 0, b, hits, params);
             std::free(params);
             return o;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = body_of(plate_with_hole());
        // Gives the body a pending transform before the faults begin, so a call that fails halfway
        // could be caught having changed it.
        ASSERT_TRUE(api_apply_transf(body, translate_transf(vector(1, 2, 3))).ok());
        // Runs before the live counts are taken, so whatever it creates is already included and
        // cannot be mistaken for a leak later.
        gather(body);
        std::vector<double> print = fingerprint(body);
        gp_Trsf pending = kit::data(body).pending;
        kit_counts counts = kit_live_counts();
        int faults = 0;
        // Makes the first fault point fail, then the second, and so on until a run meets none. All
        // failing runs use the same body, so a change left by one would also show in the next.
        for (long n = 1; n < 200; ++n) {
            kit_test_fail_at(n);
            outcome o = c.call(body);
            // Read before the next line resets the fault, so the answer belongs to this call.
            bool fired = kit_test_fault_fired();
            kit_test_fail_at(0);
            if (!fired) {
                // No fault was met, so this run did its work and may have changed the body. The
                // loop must end here, as the stored fingerprint need not fit any more.
                EXPECT_TRUE(o.ok());
                break;
            }
            ++faults;
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT);
            EXPECT_TRUE(kit_live_counts() == counts);
            // The numbers are compared exactly: an undo that only came close would fail.
            EXPECT_EQ(fingerprint(body), print);
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= 4; ++k) EXPECT_EQ(kit::data(body).pending.Value(r, k), pending.Value(r, k));
        }
        // Guards against an empty test: if no fault ever fired, the loop would stop at once with
        // nothing checked.
        EXPECT_GE(faults, 2);
        EXPECT_TRUE(api_delent(body).ok());
    }
}

}  // namespace
