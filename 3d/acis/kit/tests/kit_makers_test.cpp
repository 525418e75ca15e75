/*
 * Checks the makers, sweeps and splits of a solid modelling kit against areas, volumes and shape
 * counts worked out in closed form, by the OCCT kernel or on a grid. A typical test builds edges,
 * joins them into a wire body, covers that body with a face and sweeps the face, and the body
 * changes in place from step to step. The tests delete what they make, because several compare the
 * kit's count of live entities before and after. Refused calls run between a fingerprint, a copy
 * of the shape and a count taken beforehand and the same three taken afterwards. Helpers that
 * return a value check with EXPECT, since a gtest ASSERT can leave a void function but not one
 * with a result.
 */
#include "kit_fixture.h"
#include "kit_marks.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

namespace {

const double pi = M_PI;

double face_area(ENTITY* f) {
    GProp_GProps g;
    // The mass of surface properties is the area, since the kernel integrates with unit density.
    BRepGProp::SurfaceProperties(kit::shape_of(f), g);
    return g.Mass();
}

int count_of(BODY* b, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape m;
    // The map keys on shape and location and ignores orientation, so an edge that two faces share
    // counts once. A box therefore gives 12 edges, where a walk face by face would meet 24.
    TopExp::MapShapes(kit::shape_of(b), kind, m);
    return m.Extent();
}

class KitMakers : public Kit {};

TEST_F(KitMakers, FaceMakersGiveTheAreasOfTheirSurfaces) {
    const double r = 3, h = 7, R = 10;
    // The expected areas are closed forms of r = 3, h = 7 and R = 10. For the frustum the slant is
    // hypot(7, 3 - 1), about 7.28, and the area is pi * (3 + 1) * 7.28, about 91.5.
    struct Case {
        const char* what;
        std::function<outcome(FACE*&)> make;
        double area;
    } cases[] = {
        {"full sphere", [&](FACE*& f) { return api_make_spface(position(1, 2, 3), r, unit_vector(-1, 0, 0), unit_vector(0, 0, 1), 0, 2 * pi, -pi / 2, pi / 2, f); }, 4 * pi * r * r},
        {"half sphere in longitude", [&](FACE*& f) { return api_make_spface(position(0, 0, 0), r, unit_vector(1, 0, 0), unit_vector(0, 0, 1), -pi / 2, pi / 2, -pi / 2, pi / 2, f); }, 2 * pi * r * r},
        {"spherical zone", [&](FACE*& f) { return api_make_spface(position(0, 0, 0), r, unit_vector(1, 0, 0), unit_vector(0, 1, 0), 0, 2 * pi, 0.2, 0.9, f); }, 2 * pi * r * r * (std::sin(0.9) - std::sin(0.2))},
        {"cylinder side", [&](FACE*& f) { return api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, h), r, r, 0, 360, 1, nullptr, f); }, 2 * pi * r * h},
        {"quarter of a cylinder", [&](FACE*& f) { return api_face_cylinder_cone(position(0, 0, 0), vector(1, 1, 1), r, r, 0, 90, 1, nullptr, f); }, pi / 2 * r * std::sqrt(3.0)},
        {"cone to its apex", [&](FACE*& f) { return api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, h), r, 0, 0, 360, 1, nullptr, f); }, pi * r * std::sqrt(r * r + h * h)},
        {"frustum", [&](FACE*& f) { return api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, h), r, 1, 0, 360, 1, nullptr, f); }, pi * (r + 1) * std::hypot(h, r - 1)},
        {"torus", [&](FACE*& f) { return api_face_torus(position(0, 0, 0), R, r, 0, 360, 0, 360, nullptr, f); }, 4 * pi * pi * R * r},
        {"half a torus", [&](FACE*& f) { return api_face_torus(position(0, 0, 0), R, r, 0, 180, 0, 360, nullptr, f); }, 2 * pi * pi * R * r},
    };
    for (const Case& c : cases) {
        FACE* f = nullptr;
        ASSERT_TRUE(c.make(f).ok()) << c.what << ": " << find_err_mess(KIT_BAD_ARGUMENT);
        // A fresh face belongs to no body, which is why the case deletes the face itself and has
        // no body to delete.
        EXPECT_EQ(f->owning_body(), nullptr) << c.what;
        // The tolerance is relative, so small and large areas are held to the same nine digits.
        EXPECT_NEAR(face_area(f), c.area, 1e-9 * c.area) << c.what;
        EXPECT_TRUE(api_del_entity(f).ok()) << c.what;
    }
    FACE* f = nullptr;
    // Two refusals: a cylinder face with 0.5 where the cases above pass 1, and a sphere face of
    // negative radius.
    EXPECT_FALSE(api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, h), r, r, 0, 360, 0.5, nullptr, f).ok());
    EXPECT_FALSE(api_make_spface(position(0, 0, 0), -1, unit_vector(1, 0, 0), unit_vector(0, 0, 1), 0, 1, 0, 1, f).ok());
}

TEST_F(KitMakers, TheSphereLongitudeStartsAlongItsFirstAxis) {
    // The kit's longitude 0 lies along uvec: a face from longitude 0 to pi/2 at the equator
    // covers the quadrant between uvec and pole x uvec.
    FACE* f = nullptr;
    ASSERT_TRUE(api_make_spface(position(0, 0, 0), 1, unit_vector(1, 0, 0), unit_vector(0, 0, 1), 0, pi / 2, -0.1, 0.1, f).ok());
    GProp_GProps g;
    BRepGProp::SurfaceProperties(kit::shape_of(f), g);
    gp_Pnt c = g.CentreOfMass();
    // The centroid of a quarter band on the unit sphere lies near 2 / pi, about 0.64, along both
    // axes. If the longitude started or turned elsewhere by a quarter, one of the two coordinates
    // would be negative.
    EXPECT_GT(c.X(), 0.5);
    EXPECT_GT(c.Y(), 0.5);
    api_del_entity(f);
}

TEST_F(KitMakers, AFlatBilinearPatchHasItsRectanglesArea) {
    // The second index runs fastest: the first two points differ in y and the next pair repeats
    // them at x = 5. The patch is 5 by 3, hence the area of 15.
    position pts[4] = {position(0, 0, 0), position(0, 3, 0), position(5, 0, 0), position(5, 3, 0)};
    // Degree 1 with two control points in a direction takes 2 + 1 + 1 = 4 knots, and the same
    // knots serve both directions.
    double w[4] = {1, 1, 1, 1}, k[4] = {0, 0, 1, 1};
    FACE* f = nullptr;
    ASSERT_TRUE(api_mk_fa_spl_ctrlpts(1, 0, 0, 0, 2, 1, 0, 0, 0, 2, pts, w, 1e-6, 4, k, 4, k, 1e-9, f).ok());
    EXPECT_NEAR(face_area(f), 15, 1e-9);
    EXPECT_EQ(f->geometry()->equation().type(), 10);
    BODY* body = nullptr;
    // A carrier stripped of its loops still makes a body on its surface's bounds.
    f->set_loop(nullptr);
    // The body is built from the face's surface, and the face remains a separate entity that is
    // deleted on its own after the body.
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &f, body).ok());
    EXPECT_NEAR(area_of(body), 15, 1e-9);
    api_delent(body);
    api_del_entity(f);
}

// The four edges of a rectangle in the plane z, counter-clockwise from (x0, y0).
std::vector<EDGE*> rectangle(double x0, double y0, double x1, double y1, double z = 0) {
    position c[4] = {position(x0, y0, z), position(x1, y0, z), position(x1, y1, z), position(x0, y1, z)};
    std::vector<EDGE*> e(4);
    // The index wraps, so the fourth edge runs from the last corner back to the first and the
    // chain closes on identical coordinates.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(api_curve_line(c[i], c[(i + 1) % 4], e[i]).ok());
    return e;
}

TEST_F(KitMakers, AWireOfARectangleIsClosedAndCoversToItsArea) {
    std::vector<EDGE*> e = rectangle(0, 0, 10, 20);
    BODY* wire = nullptr;
    // From here the test deletes the wire body and no longer the edges, because a successful call
    // takes them over.
    ASSERT_TRUE(api_make_ewire(4, e.data(), wire).ok()) << find_err_mess(KIT_BAD_ARGUMENT) << find_err_mess(KIT_KERNEL_FAILURE);
    EXPECT_EQ(count_of(wire, TopAbs_EDGE), 4);
    TopExp_Explorer w(kit::shape_of(wire), TopAbs_WIRE);
    ASSERT_TRUE(w.More());
    // Four edges alone do not prove a closed wire, as an open chain has the same count; the
    // kernel's flag is checked as well.
    EXPECT_TRUE(BRep_Tool::IsClosed(w.Current()));
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(wire, NULL_REF, faces).ok());
    ASSERT_EQ(faces.count(), 1);
    EXPECT_NEAR(face_area(faces[0]), 200, 1e-9);
    api_delent(wire);

    // A gap is an error, and the edges stay the caller's.
    std::vector<EDGE*> g = rectangle(0, 0, 1, 1);
    EDGE* moved = nullptr;
    // The second edge ends at (1, 1) while this one starts at (1, 1.5), which leaves a gap of 0.5
    // in the chain.
    ASSERT_TRUE(api_curve_line(position(1, 1.5, 0), position(0, 1, 0), moved).ok());
    // The swap puts the gapped edge into the chain and leaves the original third edge in moved.
    // Both remain reachable, so all five edges can be deleted below.
    std::swap(g[2], moved);
    BODY* none = nullptr;
    EXPECT_FALSE(api_make_ewire(4, g.data(), none).ok());
    EXPECT_EQ(none, nullptr);
    for (EDGE* x : g) api_del_entity(x);
    api_del_entity(moved);
}

TEST_F(KitMakers, ANestedWireBecomesAHole) {
    std::vector<EDGE*> outer = rectangle(0, 0, 10, 10), inner = rectangle(2, 2, 5, 6);
    BODY* a = nullptr;
    BODY* b = nullptr;
    ASSERT_TRUE(api_make_ewire(4, outer.data(), a).ok());
    ASSERT_TRUE(api_make_ewire(4, inner.data(), b).ok());
    // One wire body of both loops.
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    // The wires are put into the compound before their bodies are deleted. The compound then holds
    // its own counted references, and the geometry outlives the two kit bodies.
    for (TopExp_Explorer w(kit::shape_of(a), TopAbs_WIRE); w.More(); w.Next()) builder.Add(both, w.Current());
    for (TopExp_Explorer w(kit::shape_of(b), TopAbs_WIRE); w.More(); w.Next()) builder.Add(both, w.Current());
    api_delent(a);
    api_delent(b);
    BODY* wires = kit::make_registered_body(both);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(wires, NULL_REF, faces).ok());
    ASSERT_EQ(faces.count(), 1);
    // The inner rectangle is 3 by 4, so 12 comes off the outer 100. Two separate faces, or a hole
    // that was ignored, would fail the count above or this area.
    EXPECT_NEAR(face_area(faces[0]), 100 - 12, 1e-9);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(wires)).IsValid());
    api_delent(wires);
}

// A covered profile swept along the vector; its volume and counts.
struct Swept {
    double volume;
    int faces, edges, vertices;
};

// Takes the edges over: they are either replaced by reversed ones or go into the body, which is
// deleted at the end. The sweep works on the covered body itself, so the volume and counts are
// read from that same body.
Swept sweep(std::vector<EDGE*> e, bool reverse, logical side, const vector& v) {
    if (reverse) {
        // The same rectangle run the other way.
        std::vector<EDGE*> back;
        // Both the order of the edges and each edge's direction are turned, so the chain stays
        // connected: AB, BC, CD, DA becomes AD, DC, CB, BA. The new edges are straight lines
        // between the old ends, so reverse suits straight profiles and not arcs.
        for (auto it = e.rbegin(); it != e.rend(); ++it) {
            EDGE* r = nullptr;
            EXPECT_TRUE(api_curve_line((*it)->end_pos(), (*it)->start_pos(), r).ok());
            api_del_entity(*it);
            back.push_back(r);
        }
        e = back;
    }
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(int(e.size()), e.data(), body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, NULL_REF, faces).ok());
    EXPECT_TRUE(api_body_to_2d(body).ok());
    outcome swept = api_rsw_face_vec(static_cast<FACE*>(faces[0]), side, v);
    EXPECT_TRUE(swept.ok()) << find_err_mess(swept.error_number());
    Swept s{volume_of(body), count_of(body, TopAbs_FACE), count_of(body, TopAbs_EDGE), count_of(body, TopAbs_VERTEX)};
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
    api_delent(body);
    return s;
}

TEST_F(KitMakers, ARectangleSweptIsItsBoxWhateverItsOrientationOrSide) {
    // All four pairings of profile direction and side must give the same box, 10 * 20 * 10 = 2000,
    // with a positive volume.
    for (bool reverse : {false, true})
        for (logical side : {0, 1}) {
            Swept s = sweep(rectangle(0, 0, 10, 20), reverse, side, vector(0, 0, 10));
            EXPECT_NEAR(s.volume, 2000, 1e-9) << reverse << side;
            EXPECT_EQ(s.faces, 6);
            EXPECT_EQ(s.edges, 12);
            EXPECT_EQ(s.vertices, 8);
        }
    // An oblique sweep shears the box without changing its volume, which is the base area times
    // the height across the base: 200 * 10, whatever the shift of 5 in y.
    EXPECT_NEAR(sweep(rectangle(0, 0, 10, 20), false, 1, vector(0, 5, 10)).volume, 2000, 1e-9);
    // A circle.
    EDGE* c = nullptr;
    // One edge closes the wire by itself here. The circle through the three points has radius 4,
    // so the cylinder of height 3 holds 48 pi, about 150.8.
    ASSERT_TRUE(api_curve_arc_3pt(position(4, 0, 0), position(0, 4, 0), position(-4, 0, 0), 1, c).ok());
    EXPECT_NEAR(sweep({c}, false, 0, vector(0, 0, 3)).volume, pi * 16 * 3, 1e-9);
}

// A covered n-gon of radius r about the origin in the plane z = 0, its sheet and its face.
FACE* covered_polygon(int n, double r, BODY*& body) {
    std::vector<EDGE*> e(n);
    // A corner is computed from its index alone, so the end of one edge and the start of the next
    // are bit for bit equal, and the last edge ends on corner 0 itself.
    auto corner = [&](int i) { return position(r * std::cos(2 * pi * i / n), r * std::sin(2 * pi * i / n), 0); };
    for (int i = 0; i < n; ++i) EXPECT_TRUE(api_curve_line(corner(i), corner((i + 1) % n), e[i]).ok());
    EXPECT_TRUE(api_make_ewire(n, e.data(), body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, NULL_REF, faces).ok());
    return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

// No shared shape of the body is used twice, under any location.
bool every_shape_once(BODY* body) {
    TopTools_IndexedMapOfShape uses;
    TopExp::MapShapes(kit::shape_of(body), uses);
    std::set<const void*> shapes;
    // The map has one entry for a shape at a location, while the set drops the location. A top
    // face that was just the bottom moved by a translation would be two entries of one shape, and
    // the sizes would differ. Sharing an edge between neighbouring faces at one location is still
    // allowed.
    for (int i = 1; i <= uses.Extent(); ++i) shapes.insert(uses(i).TShape().get());
    return int(shapes.size()) == uses.Extent();
}

std::vector<double> face_areas(const TopoDS_Shape& s) {
    std::vector<double> out;
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(f.Current(), g);
        out.push_back(g.Mass());
    }
    // Sorted so that two solids can be compared area by area although their faces come in
    // different orders.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(KitMakers, TheSweptFaceIsTheBottomAndTheTopHasShapesOfItsOwn) {
    const int n = 24;
    const double r = 5;
    // A perpendicular and an oblique sweep, as the sides are equal rectangles in the first and
    // differing parallelograms in the second.
    for (const vector& v : {vector(0, 0, 7), vector(1, -2, 7)}) {
        BODY* body = nullptr;
        FACE* face = covered_polygon(n, r, body);
        ASSERT_NE(face, nullptr);
        // Marks are set and read before the sweep, so the later comparison shows whether the old
        // entities kept theirs. The 24 edges and the face together take 25 numbers.
        number_edges_and_faces(body, 0);
        ENTITY_LIST edges;
        ASSERT_TRUE(api_get_edges(body, edges).ok());
        ASSERT_EQ(edges.count(), n);
        std::vector<std::string> marks;
        for (int i = 0; i < n; ++i) marks.push_back(marks_of(edges[i]));
        ASSERT_TRUE(api_rsw_face_vec(face, 1, v).ok());
        const TopoDS_Shape& solid = kit::shape_of(body);
        EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
        EXPECT_TRUE(every_shape_once(body));

        // The engine's prism of the same polygon, made here on its own.
        BRepBuilderAPI_MakePolygon poly;
        // The corners use the formula of covered_polygon with the same n and r, so the two solids
        // can be compared to nine digits.
        for (int i = 0; i < n; ++i) poly.Add(gp_Pnt(r * std::cos(2 * pi * i / n), r * std::sin(2 * pi * i / n), 0));
        poly.Close();
        BRepPrimAPI_MakePrism prism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(v.x(), v.y(), v.z()));
        GProp_GProps g;
        BRepGProp::VolumeProperties(prism.Shape(), g);
        // The sign of the kernel's volume depends on which way its solid faces, so the magnitude
        // is the reference here.
        EXPECT_NEAR(volume_of(body), std::abs(g.Mass()), 1e-9 * std::abs(g.Mass()));
        // For n = 24 this is 26 faces (bottom, top and 24 sides), 72 edges (24 below, 24 above, 24
        // upright) and 48 vertices.
        EXPECT_EQ(count_of(body, TopAbs_FACE), n + 2);
        EXPECT_EQ(count_of(body, TopAbs_EDGE), 3 * n);
        EXPECT_EQ(count_of(body, TopAbs_VERTEX), 2 * n);
        std::vector<double> mine = face_areas(solid), engine = face_areas(prism.Shape());
        ASSERT_EQ(mine.size(), engine.size());
        for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_NEAR(mine[i], engine[i], 1e-9 * engine[i]) << i;

        // The face and its edges are the bottom and keep their marks; the rest is new.
        EXPECT_FALSE(face->is_dead());
        // The face was numbered after the n edges, so it carries N25 when n is 24.
        EXPECT_EQ(marks_of(face), "N" + std::to_string(n + 1) + ";");
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(edges[i]->is_dead());
            EXPECT_EQ(marks_of(edges[i]), marks[i]);
            // Keeping the mark is not enough: an old edge must also still lie in the plane z = 0
            // and not have moved up to the top.
            EXPECT_NEAR(static_cast<EDGE*>(edges[i])->start_pos().z(), 0, 1e-12);
        }
        Gathered walked = gather(body);
        // The old face must still be met when the body is walked, which a living but detached
        // entity would not be.
        EXPECT_GE(walked.faces.lookup(face), 0);
        int marked = 0;
        for (int i = 0; i < walked.edges.count(); ++i) marked += number_of(walked.edges[i]) ? 1 : 0;
        for (int i = 0; i < walked.faces.count(); ++i) marked += number_of(walked.faces[i]) ? 1 : 0;
        // Exactly the 24 old edges and the old face are numbered. The 48 new edges and 25 new
        // faces must carry no number, so marks may not be copied onto them.
        EXPECT_EQ(marked, n + 1);
        // The bottom is held as the solid holds it, and points away from the sweep.
        const TopoDS_Face& held = TopoDS::Face(kit::shape_of(face));
        bool in_solid = false;
        // IsEqual compares orientation as well as shape and location. IsSame would also accept the
        // face held the wrong way round.
        for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) in_solid |= x.Current().IsEqual(held);
        EXPECT_TRUE(in_solid);
        BRepAdaptor_Surface surface(held);
        gp_Pnt p;
        gp_Vec du, dv;
        surface.D1((surface.FirstUParameter() + surface.LastUParameter()) / 2,
                   (surface.FirstVParameter() + surface.LastVParameter()) / 2, p, du, dv);
        // The cross product is the normal of the bare surface; a reversed face points the other
        // way, so it is flipped before the test. With the sweep (1, -2, 7) the outward normal of
        // the bottom has a negative z, and so has the product.
        gp_Vec normal = du.Crossed(dv);
        if (held.Orientation() == TopAbs_REVERSED) normal.Reverse();
        EXPECT_LT(normal.Dot(gp_Vec(v.x(), v.y(), v.z())), 0);
        EXPECT_EQ(face->sense(), held.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD);

        // Written and read back, the body is the same solid.
        FILE* f = std::tmpfile();
        ENTITY_LIST list, back;
        list.add(body);
        ASSERT_TRUE(api_save_entity_list(f, 1, list).ok());
        // The same stream is written and then read, so it has to go back to its start in between.
        std::rewind(f);
        ASSERT_TRUE(api_restore_entity_list(f, 1, back).ok());
        std::fclose(f);
        ASSERT_EQ(back.count(), 1);
        BODY* read = static_cast<BODY*>(back[0]);
        EXPECT_NEAR(volume_of(read), volume_of(body), 1e-9 * volume_of(body));
        EXPECT_EQ(count_of(read, TopAbs_EDGE), 3 * n);
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(read)).IsValid());
        // The restored body is a second, independent one and needs a deletion of its own.
        api_delent(read);
        api_delent(body);
    }
}

TEST_F(KitMakers, AFaceSweptOutOfASheetOfTwoLeavesTheOtherFaceItsEdges) {
    // Two faces of a box sharing an edge, as one sheet; the bottom one is swept down.
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    TopoDS_Shell sheet;
    BRep_Builder b;
    b.MakeShell(sheet);
    TopoDS_Shape bottom, front;
    for (TopExp_Explorer x(box, TopAbs_FACE); x.More(); x.Next()) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(x.Current(), g);
        // The faces are recognised by their centroids, (5, 5, 0) for the bottom and (5, 0, 5) for
        // the front, so the order in which the box lists them does not matter.
        if (g.CentreOfMass().Distance(gp_Pnt(5, 5, 0)) < 1e-9) bottom = x.Current();
        if (g.CentreOfMass().Distance(gp_Pnt(5, 0, 5)) < 1e-9) front = x.Current();
    }
    b.Add(sheet, bottom);
    b.Add(sheet, front);
    BODY* body = kit::make_registered_body(sheet);
    number_edges_and_faces(body, 0);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ASSERT_EQ(faces.count(), 2);
    FACE* swept = nullptr;
    FACE* kept = nullptr;
    // The conditional picks which of the two pointers is assigned. IsSame ignores orientation, so
    // the match does not depend on how the sheet holds the bottom. If both faces fell on one side,
    // the other pointer would stay null and the next check would stop the test.
    for (int i = 0; i < 2; ++i) (kit::shape_of(faces[i]).IsSame(bottom) ? swept : kept) = static_cast<FACE*>(faces[i]);
    ASSERT_TRUE(swept && kept);
    std::string kept_marks = marks_of(kept);
    ASSERT_TRUE(api_rsw_face_vec(swept, 0, vector(0, 0, -4)).ok());
    // The edge common to the swept and the kept face may be shared, since it is one shape at one
    // location and makes one entry.
    EXPECT_TRUE(every_shape_once(body));
    EXPECT_EQ(count_of(body, TopAbs_SOLID), 1);
    TopExp_Explorer solid(kit::shape_of(body), TopAbs_SOLID);
    ASSERT_TRUE(solid.More());
    GProp_GProps g;
    // The volume is taken over the solid alone: the kept face encloses nothing, and its surface
    // would add a stray term to the integral. The solid is 10 * 10 * 4 = 400.
    BRepGProp::VolumeProperties(solid.Current(), g);
    EXPECT_NEAR(g.Mass(), 400, 1e-9);
    // Bottom and top give 200, the four sides of height 4 give 160 and the kept face 100, in all
    // 460 over 6 + 1 faces.
    EXPECT_NEAR(area_of(body), 2 * 100 + 4 * 40 + 100, 1e-9);
    EXPECT_EQ(count_of(body, TopAbs_FACE), 7);
    EXPECT_FALSE(kept->is_dead());
    EXPECT_EQ(marks_of(kept), kept_marks);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
    api_delent(body);
}

TEST_F(KitMakers, ACurvedFaceSweptIsAnOutwardSolidWithATopOfItsOwn) {
    // A quarter of a cylinder of radius 5 and height 4 swept by (2, 2, 0): the volume is the
    // face's shadow across the vector, 4 * 5 * sqrt(2), times the vector's length.
    const double r = 5, h = 4;
    Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), r);
    // The face is handed in both ways round, and both must give a solid of positive volume, so the
    // sweep has to settle the orientation from the face and the vector together.
    for (bool reversed : {false, true}) {
        TopoDS_Shape face = BRepBuilderAPI_MakeFace(cylinder, 0, pi / 2, 0, h, 1e-7).Face();
        if (reversed) face.Reverse();
        TopoDS_Shell sheet;
        BRep_Builder b;
        b.MakeShell(sheet);
        b.Add(sheet, face);
        BODY* body = kit::make_registered_body(sheet);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(body, faces).ok());
        // Marks the face before the sweep, to show afterwards that the same entity survived with
        // its number.
        new NUMBER(faces[0], 7);
        ASSERT_TRUE(api_rsw_face_vec(static_cast<FACE*>(faces[0]), 1, vector(2, 2, 0)).ok());
        BRepPrimAPI_MakePrism prism(face, gp_Vec(2, 2, 0));
        GProp_GProps g;
        BRepGProp::VolumeProperties(prism.Shape(), g);
        EXPECT_NEAR(volume_of(body), std::abs(g.Mass()), 1e-9 * std::abs(g.Mass())) << reversed;
        // In numbers 4 * 5 * 1.414 * 2.828 = 80. This closed form checks the kernel's prism too,
        // which is the reference just above.
        EXPECT_NEAR(volume_of(body), h * r * std::sqrt(2.0) * std::sqrt(8.0), 1e-6) << reversed;
        EXPECT_TRUE(every_shape_once(body));
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
        EXPECT_EQ(marks_of(faces[0]), "N7;");
        // The base, its moved copy and one side for each of the four boundary edges.
        EXPECT_EQ(count_of(body, TopAbs_FACE), 6);
        api_delent(body);
    }
}

TEST_F(KitMakers, AFailedSweepLeavesTheBodyAsItWas) {
    BODY* body = nullptr;
    FACE* face = covered_polygon(6, 3, body);
    ASSERT_NE(face, nullptr);
    number_edges_and_faces(body, 0);
    FACE* carrier = nullptr;
    // A face that belongs to no body, for the case of the loose face; it lasts through the loop
    // and is deleted after it.
    ASSERT_TRUE(api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, 1), 1, 1, 0, 360, 1, nullptr, carrier).ok());
    struct Case {
        const char* what;
        std::function<outcome()> sweep;
    } cases[] = {
        {"no direction", [&] { return api_rsw_face_vec(face, 1, vector(0, 0, 0)); }},
        {"a loose face", [&] { return api_rsw_face_vec(carrier, 1, vector(0, 0, 1)); }},
        {"a fault before the commit", [&] {
             // The fault is armed inside this case's own call, so the two cases before it run
             // without it.
             kit_test_fail_call("api_rsw_face_vec.commit", 1);
             return api_rsw_face_vec(face, 1, vector(0, 0, 1));
         }},
    };
    for (const Case& c : cases) {
        // This copy refers to the same underlying shape. The later IsEqual therefore asks for the
        // very shape from before the call, which a rebuilt one of equal geometry would not pass.
        TopoDS_Shape shape = kit::shape_of(body);
        std::vector<double> print = fingerprint(body);
        Gathered g = gather(body);
        std::vector<std::string> marks;
        for (int i = 0; i < g.edges.count(); ++i) marks.push_back(marks_of(g.edges[i]));
        marks.push_back(marks_of(face));
        // Counted right before the frame opens, so that whatever the failed sweep left behind
        // shows as a difference.
        kit_counts counts = kit_live_counts();
        api_bb_begin();
        outcome o = c.sweep();
        // The outcome of the frame is not looked at here; the checks below go by the outcome of
        // the sweep and the state of the body.
        api_bb_end(outcome(0));
        kit_test_fail_call("", 0);
        EXPECT_FALSE(o.ok()) << c.what;
        EXPECT_TRUE(kit::shape_of(body).IsEqual(shape)) << c.what;
        EXPECT_EQ(fingerprint(body), print) << c.what;
        Gathered after = gather(body);
        std::vector<std::string> now;
        for (int i = 0; i < after.edges.count(); ++i) now.push_back(marks_of(after.edges[i]));
        now.push_back(marks_of(face));
        EXPECT_EQ(now, marks) << c.what;
        EXPECT_TRUE(kit_live_counts() == counts) << c.what;
        EXPECT_EQ(count_of(body, TopAbs_SOLID), 0) << c.what;
    }
    api_del_entity(carrier);
    api_delent(body);
}

// A face's sweep at the bounds of what it refuses: a prism whose top leaves the kernel's range
// by a unit, or one of no volume (a sliver triangle of area 1e-12 and less raised by about
// resabs), is refused and leaves the body as it was; the prism that touches the range, or
// that holds just over resabs cubed, is made with its volume. A disc, bounded by no straight
// edge, is measured by the kernel and its vertex checked on its own, at the same bounds.
TEST_F(KitMakers, ASweepAtTheRangeAndTheVolumeItRefusesIsTakenJustInside) {
    // The numbers sit one step to either side of each bound. A corner at x = 3 moved by 9999997
    // lands on ten million and passes, and one unit more is refused; the disc reaches 4, so its
    // limit is 9999996. The slivers have areas 10 * 2e-13 / 2 = 1e-12 and 9e-13. Raised by 1.01e-6
    // they hold 1.01e-18 and 9.09e-19, just over and just under 1e-18.
    struct Case {
        const char* what;
        std::vector<position> corners;
        vector along;
        int error;  // 0: made
        bool circle = false;  // the circle through the three corners, else the polygon
    } cases[] = {
        {"top at the range", {position(3, 0, 0), position(0, 3, 0), position(-3, -3, 0)}, vector(9999997, 0, 1), 0},
        {"top past the range", {position(3, 0, 0), position(0, 3, 0), position(-3, -3, 0)}, vector(9999998, 0, 1),
         KIT_INVALID_RESULT},
        {"bottom past the range", {position(3, 0, 0), position(0, 3, 0), position(-10000001, -3, 0)},
         vector(0, 0, 1), KIT_INVALID_RESULT},
        {"sliver over resabs cubed", {position(0, 0, 0), position(10, 0, 0), position(5, 2e-13, 0)},
         vector(0, 0, 1.01e-6), 0},
        {"sliver under resabs cubed", {position(0, 0, 0), position(10, 0, 0), position(5, 1.8e-13, 0)},
         vector(0, 0, 1.01e-6), KIT_DEGENERATE},
        {"disc's top at the range", {position(4, 0, 0), position(0, 4, 0), position(-4, 0, 0)},
         vector(9999996, 0, 1), 0, true},
        {"disc's top past the range", {position(4, 0, 0), position(0, 4, 0), position(-4, 0, 0)},
         vector(9999997, 0, 1), KIT_INVALID_RESULT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A circle is one closed edge, whereas a polygon has as many edges as corners.
        const size_t n = c.circle ? 1 : c.corners.size();
        std::vector<EDGE*> e(n);
        if (c.circle)
            ASSERT_TRUE(api_curve_arc_3pt(c.corners[0], c.corners[1], c.corners[2], 1, e[0]).ok());
        else
            for (size_t i = 0; i < n; ++i) ASSERT_TRUE(api_curve_line(c.corners[i], c.corners[(i + 1) % n], e[i]).ok());
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_ewire(int(n), e.data(), body).ok());
        ENTITY_LIST faces;
        ASSERT_TRUE(api_cover_wires(body, NULL_REF, faces).ok());
        ASSERT_EQ(faces.count(), 1);
        // Measured before the sweep, while the body is still the flat sheet; the volume check
        // below needs this base area.
        const double bottom = face_area(faces[0]);
        TopoDS_Shape shape = kit::shape_of(body);
        std::vector<double> print = fingerprint(body);
        kit_counts counts = kit_live_counts();
        outcome o = api_rsw_face_vec(static_cast<FACE*>(faces[0]), 1, c.along);
        EXPECT_EQ(o.error_number(), c.error);
        if (c.error) {
            EXPECT_TRUE(kit::shape_of(body).IsEqual(shape));
            EXPECT_EQ(fingerprint(body), print);
            EXPECT_TRUE(kit_live_counts() == counts);
            EXPECT_EQ(count_of(body, TopAbs_SOLID), 0);
        } else {
            EXPECT_EQ(count_of(body, TopAbs_SOLID), 1);
            // The base's vertices and their copies at the top: 6 for a triangle and 2 for the
            // disc, whose one edge has a single vertex.
            EXPECT_EQ(count_of(body, TopAbs_VERTEX), int(2 * n));
            // The kernel's own volume of the prism, against the base's area times the height;
            // its integration ten million units out keeps about five digits.
            EXPECT_NEAR(volume_of(body), bottom * c.along.z(), 1e-4 * bottom * c.along.z());
        }
        api_delent(body);
    }
}

TEST_F(KitMakers, BasicSolidsHaveTheirVolumesAndCounts) {
    // With these sizes the frustum, for example, holds pi * 5 * (4 + 2 + 1) / 3, about 36.7. The
    // face counts are a side plus its flat ends: 3 for cylinder and frustum, 2 for the cone, which
    // ends in a point, and 1 for sphere and torus.
    const double r = 2, h = 5, R = 6;
    struct Case {
        const char* what;
        std::function<outcome(BODY*&)> make;
        double volume;
        int faces;
    } cases[] = {
        {"sphere", [&](BODY*& b) { return api_solid_sphere(position(1, 1, 1), r, b); }, 4 * pi * r * r * r / 3, 1},
        {"cylinder", [&](BODY*& b) { return api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, h), r, r, r, nullptr, b); }, pi * r * r * h, 3},
        {"cone", [&](BODY*& b) { return api_solid_cylinder_cone(position(0, 0, 0), position(0, h, 0), r, r, 0, nullptr, b); }, pi * r * r * h / 3, 2},
        {"frustum", [&](BODY*& b) { return api_solid_cylinder_cone(position(0, 0, 0), position(h, 0, 0), r, r, 1, nullptr, b); }, pi * h * (r * r + r + 1) / 3, 3},
        {"torus", [&](BODY*& b) { return api_solid_torus(position(0, 0, 0), R, r, b); }, 2 * pi * pi * R * r * r, 1},
    };
    for (const Case& c : cases) {
        BODY* b = nullptr;
        ASSERT_TRUE(c.make(b).ok()) << c.what;
        EXPECT_NEAR(volume_of(b), c.volume, 1e-9 * c.volume) << c.what;
        EXPECT_EQ(count_of(b, TopAbs_FACE), c.faces) << c.what;
        api_delent(b);
    }
    BODY* b = nullptr;
    // The third and fourth arguments are equal in the cases above and differ here, 2 and 1; the
    // call must refuse them and leave the pointer null.
    EXPECT_FALSE(api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, h), r, 1, r, nullptr, b).ok());
    EXPECT_EQ(b, nullptr);
}

TEST_F(KitMakers, PeriodicFacesSplitIntoHalvesAndSplinesKeepTheVolume) {
    const double r = 2, h = 5;
    BODY* cyl = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, h), r, r, r, nullptr, cyl).ok());
    ASSERT_TRUE(api_split_periodic_faces(cyl).ok());
    int sides = 0;
    for (TopExp_Explorer f(kit::shape_of(cyl), TopAbs_FACE); f.More(); f.Next()) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(f.Current(), g);
        // Half of the side has the area pi * 2 * 5, about 31.4, and an end disc 12.6, so the area
        // alone tells the halves from the discs.
        if (std::abs(g.Mass() - pi * r * h) < 1e-9) ++sides;
    }
    EXPECT_EQ(sides, 2);
    EXPECT_NEAR(volume_of(cyl), pi * r * r * h, 1e-9);

    BODY* torus = nullptr;
    ASSERT_TRUE(api_solid_torus(position(0, 0, 0), 6, 2, torus).ok());
    ASSERT_TRUE(api_split_periodic_faces(torus).ok());
    // A torus is periodic both ways, so halving it in each direction gives 2 * 2 faces.
    EXPECT_EQ(count_of(torus, TopAbs_FACE), 4);

    BODY* copy = nullptr;
    // The conversion hands out a new body and leaves the cylinder to be deleted separately. Its
    // input is already split, so no face to convert runs right round.
    ASSERT_TRUE(api_convert_to_spline(cyl, copy).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(copy, faces).ok());
    for (int i = 0; i < faces.count(); ++i) EXPECT_EQ(static_cast<FACE*>(faces[i])->geometry()->equation().type(), 10);
    // Measured by the adaptive integration: the fixed rule is not exact on rational faces.
    auto exact_volume = [](BODY* b) {
        GProp_GProps g;
        BRepGProp::VolumeProperties(kit::shape_of(b), g, 1e-12, Standard_True);
        return g.Mass();
    };
    EXPECT_NEAR(exact_volume(copy), pi * r * r * h, 1e-9 * pi * r * r * h);
    api_delent(copy);
    api_delent(cyl);
    api_delent(torus);
}

TEST_F(KitMakers, TheFaultSweepOverTheSweep) {
    kit_counts before = kit_live_counts();
    // Each round makes the next fault point fail, starting at the first. The loop ends at the
    // first n for which no fault fires, which means the calls ran through undisturbed.
    for (long n = 1; n < 200; ++n) {
        api_bb_begin();
        std::vector<EDGE*> e = rectangle(0, 0, 10, 20);
        BODY* body = nullptr;
        // Armed after the rectangle is drawn, so the faults strike the wire, the covering and the
        // sweep and not the drawing of the edges.
        kit_test_fail_at(n);
        api_make_ewire(4, e.data(), body);
        ENTITY_LIST faces;
        // The outcomes are dropped on purpose of the check below: each step runs if the one before
        // delivered something, and the frame has to report the failure.
        if (body) api_cover_wires(body, NULL_REF, faces);
        if (faces.count()) api_rsw_face_vec(static_cast<FACE*>(faces[0]), 1, vector(0, 0, 10));
        // Read before the fault is disarmed, and disarmed before the frame closes, so that closing
        // it is not itself a target.
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        outcome o = api_bb_end(outcome(0));
        if (fired) {
            // The frame is closed with a success outcome and must still return the injected error
            // that a call inside it met.
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
            if (body) api_delent(body);
            // After a fault the test deletes at most the body. The count then requires that the
            // rectangle's edges and whatever was half made are gone as well.
            EXPECT_TRUE(kit_live_counts() == before) << n;
            continue;
        }
        ASSERT_TRUE(o.ok());
        EXPECT_NEAR(volume_of(body), 2000, 1e-9);
        api_delent(body);
        EXPECT_TRUE(kit_live_counts() == before);
        break;
    }
}

}  // namespace

namespace {

// A zone of a carrier face built loop by loop as a patch limitation is: the outer rectangle
// [u0, u1] x [v0, v1] of the kit's parameters and a circular hole, each edge's curve in the
// face's parameters a 2D spline, its space curve a fit through surface points.
struct Zone {
    // The hole's centre (cu, cv) and radius rho are in parameter units, so on a curved carrier its
    // outline in space need not be a circle.
    double u0, u1, v0, v1, cu, cv, rho;
};

// Builds both curves of one edge: the 2D curve is returned and the space curve handed out through
// the last argument. For a straight piece uv holds its two ends, otherwise the points to
// interpolate.
PCURVE* edge_curves(const surface& surf, const std::vector<par_pos>& uv, bool straight, INTCURVE*& space) {
    // A straight piece in the parameters is sampled along its length for its space curve.
    std::vector<position> xyz;
    if (straight) {
        for (int i = 0; i < 40; ++i) {
            // Forty samples divided by 39 make t run from exactly 0 to exactly 1, so both ends of
            // the piece are among the fitted points.
            double t = i / 39.0;
            xyz.push_back(surf.eval_position(par_pos(uv.front().u + t * (uv.back().u - uv.front().u), uv.front().v + t * (uv.back().v - uv.front().v))));
        }
    } else {
        for (const par_pos& q : uv) xyz.push_back(surf.eval_position(q));
    }
    bs2_curve par = straight ? bs2_curve_make_line(uv.front(), uv.back(), 1e-9)
                             : bs2_curve_interp(int(uv.size()), uv.data(), par_vec(0, 0), par_vec(0, 0), 0);
    bs3_curve s = bs3_curve_interp(int(xyz.size()), xyz.data(), unit_vector(0, 0, 0), unit_vector(0, 0, 0), 0.01);
    PCURVE* p = new PCURVE(pcurve(par, 0.01, surf));
    space = new INTCURVE(intcurve(new par_int_cur(s, 0.01, surf, par, 1)));
    // Puts the space spline on the parameter range of the 2D curve, so that the start and end
    // parameters mean the same ends on both.
    interval r = bs2_curve_range(par);
    bs3_curve_reparam(r.start_pt(), r.end_pt(), s);
    return p;
}

// Makes a closed ring of edges from pieces in which each one starts where the one before ended. It
// needs at least two pieces, because the last coedge closes the ring on the first, which must
// exist by then.
LOOP* zone_loop(const surface& surf, const std::vector<std::vector<par_pos>>& pieces, bool straight, LOOP* next) {
    std::size_t n = pieces.size();
    std::vector<PCURVE*> pc(n);
    std::vector<INTCURVE*> ic(n);
    std::vector<VERTEX*> v(n);
    for (std::size_t e = 0; e < n; ++e) {
        pc[e] = edge_curves(surf, pieces[e], straight, ic[e]);
        const pcurve& p = pc[e]->equation();
        // The vertex is the start of the 2D curve carried through the surface, so it lies on the
        // surface and agrees with the curve the coedge will hold.
        v[e] = new VERTEX(new APOINT(p.surf().eval_position(p.eval_position(p.param_range().start_pt()))));
    }
    COEDGE* first = nullptr;
    COEDGE* before = nullptr;
    for (std::size_t e = 0; e < n; ++e) {
        // Neighbouring edges share vertex objects, and the last one ends on the first vertex. The
        // two halves of a hole thus run from vertex 0 to 1 and back from 1 to 0.
        EDGE* edge = new EDGE(v[e], v[(e + 1) % n], ic[e], FORWARD);
        // Each coedge is linked to the one before as it is made; the last also receives the first,
        // which closes the ring.
        COEDGE* c = new COEDGE(edge, FORWARD, before, e + 1 == n ? first : nullptr);
        c->set_geometry(pc[e]);
        if (!first) first = c;
        before = c;
    }
    return new LOOP(first, next);
}

// The zone's area by the surface's own metric, on a fine grid of the kit's parameters.
double zone_area(const surface& surf, const Zone& z) {
    const int n = 500;
    double du = (z.u1 - z.u0) / n, dv = (z.v1 - z.v0) / n, area = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Samples at the centre of each cell, the midpoint rule on a grid of 500 by 500.
            par_pos q(z.u0 + (i + 0.5) * du, z.v0 + (j + 0.5) * dv);
            // A cell counts wholly or not at all by its centre, so the rim of the hole is stepped.
            // The comparison later allows for this with its looser tolerance.
            if (std::hypot(q.u - z.cu, q.v - z.cv) < z.rho) continue;
            position p;
            vector a, b;
            surf.eval(q, p, &a, &b);
            // The length of the cross product of the two derivatives is the area on the surface
            // per unit of parameter area.
            area += cross(a, b).len() * du * dv;
        }
    return area;
}

// The outer rectangle clockwise and the hole counter-clockwise, as a patch's limitation runs;
// reversed for the kinds whose contours are turned round (all but spheres, cylinders, cones).
BODY* zone_body(FACE* carrier, const Zone& z, bool turned) {
    const surface& surf = carrier->geometry()->equation();
    // In the plane of u and v this goes up, across and down again, which is clockwise; reversing
    // the list makes it counter-clockwise.
    std::vector<par_pos> corners = {{z.u0, z.v0}, {z.u0, z.v1}, {z.u1, z.v1}, {z.u1, z.v0}};
    if (turned) std::reverse(corners.begin(), corners.end());
    std::vector<std::vector<par_pos>> sides;
    for (int k = 0; k < 4; ++k) sides.push_back({corners[k], corners[(k + 1) % 4]});
    // A smooth closed contour gives two edges, halves sharing their ends.
    std::vector<std::vector<par_pos>> halves(2);
    // Sample 32 goes into both halves, 33 points each, so they meet at the same point. Samples 0
    // and 64 coincide up to rounding and close the contour.
    for (int i = 0; i <= 64; ++i) {
        // The sign turns the hole the opposite way to the outer rectangle in either case.
        double a = (turned ? -1 : 1) * 2 * M_PI * i / 64;
        par_pos q(z.cu + z.rho * std::cos(a), z.cv + z.rho * std::sin(a));
        if (i <= 32) halves[0].push_back(q);
        if (i >= 32) halves[1].push_back(q);
    }
    LOOP* outer = zone_loop(surf, sides, true, nullptr);
    // The hole is made second with the outer loop as its successor, so the face lists the hole
    // first. Whatever reads the loops cannot take the first one for the outer.
    LOOP* hole = zone_loop(surf, halves, false, outer);
    // The face is given the geometry of the carrier itself; the test deletes the body first and
    // the carrier after it.
    FACE* face = new FACE(hole, nullptr, carrier->geometry(), FORWARD);
    return new BODY(new LUMP(new SHELL(face, nullptr, nullptr), nullptr));
}

TEST_F(KitMakers, AZoneBuiltLoopByLoopOnEachCarrierHasItsArea) {
    struct Case {
        const char* what;
        std::function<outcome(FACE*&)> carrier;
        Zone zone;
        bool turned;
    } cases[] = {
        {"cylinder", [](FACE*& f) { return api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, 10), 4, 4, 0, 360, 1, nullptr, f); },
         {0.2, 2.0, -1.0, 1.5, 1.1, 0.3, 0.35}, false},
        {"sphere", [](FACE*& f) { return api_make_spface(position(0, 0, 0), 5, unit_vector(1, 0, 0), unit_vector(0, 0, 1), 0, 2 * pi, -pi / 2, pi / 2, f); },
         {-0.6, 0.7, -1.2, 1.0, 0.0, -0.1, 0.25}, false},
        {"torus", [](FACE*& f) { return api_face_torus(position(0, 0, 0), 8, 3, 0, 360, 0, 360, nullptr, f); },
         {-1.0, 1.2, -1.5, 1.3, 0.1, 0.0, 0.4}, true},
        {"spline", [](FACE*& f) {
             position pts[9];
             // A flat 3 by 3 net with its middle point raised to 2, so the patch is curved inside
             // while its border stays flat. Degree 2 with three points takes 3 + 2 + 1 = 6 knots.
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 3; ++j) pts[i * 3 + j] = position(5 * i, 5 * j, (i == 1 && j == 1) ? 2 : 0);
             double k[6] = {0, 0, 0, 1, 1, 1};
             return api_mk_fa_spl_ctrlpts(2, 0, 0, 0, 3, 2, 0, 0, 0, 3, pts, nullptr, 1e-6, 6, k, 6, k, 1e-9, f);
         },
         {0.1, 0.9, 0.15, 0.85, 0.5, 0.45, 0.15}, true},
    };
    for (const Case& c : cases) {
        FACE* carrier = nullptr;
        ASSERT_TRUE(c.carrier(carrier).ok()) << c.what;
        // The carrier gives only its surface; its own boundary is dropped, and the zone brings new
        // loops.
        carrier->set_loop(nullptr);
        // The constructors in zone_body return no outcome, so a failure while the topology is put
        // together comes to light when the frame is closed.
        api_bb_begin();
        BODY* body = zone_body(carrier, c.zone, c.turned);
        outcome o = api_bb_end(outcome(0));
        ASSERT_TRUE(o.ok()) << c.what << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid()) << c.what;
        // One face, its outer loop counter-clockwise about the outward normal.
        ENTITY_LIST faces, loops;
        ASSERT_TRUE(api_get_faces(body, faces).ok());
        ASSERT_EQ(faces.count(), 1) << c.what;
        FACE* face = static_cast<FACE*>(faces[0]);
        int outer = 0;
        for (LOOP* l = face->loop(); l; l = l->next()) {
            logical external = 0;
            ASSERT_TRUE(api_loop_external(l, &external).ok());
            outer += external ? 1 : 0;
        }
        // One loop of the two must be external. Wrongly directed contours could make it none or
        // both.
        EXPECT_EQ(outer, 1) << c.what;
        double want = zone_area(carrier->geometry()->equation(), c.zone);
        // The looser bound takes in the fitted curves and the stepped rim of the grid's hole.
        EXPECT_NEAR(area_of(body), want, 2e-3 * want) << c.what;
        api_delent(body);
        api_del_entity(carrier);
    }
}

}  // namespace

namespace {

// Non-finite, out-of-range and degenerate data: each call is refused with its own error and a
// text, hands out nothing, and leaves the kit and the swept body whole as they were.
TEST_F(KitMakers, NonFiniteAndDegenerateDataAreRefusedWithTheirErrors) {
    BODY* body = nullptr;
    FACE* face = covered_polygon(6, 3, body);
    ASSERT_NE(face, nullptr);
    const double inf = INFINITY, nan = NAN;
    // The first two nets span no area, one being a single point and the other a straight line. The
    // third is the sound net below with one coordinate not a number.
    const position same[4] = {position(1, 1, 1), position(1, 1, 1), position(1, 1, 1), position(1, 1, 1)};
    const position line[4] = {position(0, 0, 0), position(1, 1, 1), position(2, 2, 2), position(3, 3, 3)};
    const position holed[4] = {position(0, 0, 0), position(0, 3, 0), position(5, 0, nan), position(5, 3, 0)};
    const position flat[4] = {position(0, 0, 0), position(0, 3, 0), position(5, 0, 0), position(5, 3, 0)};
    const double w[4] = {1, 1, 1, 1}, wi[4] = {1, inf, 1, 1}, k[4] = {0, 0, 1, 1};
    BODY* made = nullptr;
    FACE* patch = nullptr;
    auto spline = [&](const position* p, const double* weights, logical rational) {
        return api_mk_fa_spl_ctrlpts(1, rational, 0, 0, 2, 1, rational, 0, 0, 2, p, weights, 1e-6, 4, k, 4, k, 1e-9,
                                     patch);
    };
    // KIT_NOT_FINITE is also expected for finite but huge input, a radius of 1e308 and a centre at
    // 1e300. The sweep along (1, 2, 0) is degenerate because the hexagon lies in z = 0 and the
    // prism would have no height.
    struct Case {
        const char* what;
        std::function<outcome()> call;
        int error;
    } cases[] = {
        {"sphere of infinite radius", [&] { return api_solid_sphere(position(0, 0, 0), inf, made); }, KIT_NOT_FINITE},
        {"sphere of radius 1e308", [&] { return api_solid_sphere(position(0, 0, 0), 1e308, made); }, KIT_NOT_FINITE},
        {"sphere of NaN radius", [&] { return api_solid_sphere(position(0, 0, 0), nan, made); }, KIT_NOT_FINITE},
        {"sphere about a NaN centre", [&] { return api_solid_sphere(position(nan, 0, 0), 1, made); }, KIT_NOT_FINITE},
        {"sphere far away", [&] { return api_solid_sphere(position(1e300, 0, 0), 1, made); }, KIT_NOT_FINITE},
        {"cylinder of infinite height",
         [&] { return api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, inf), 1, 1, 1, nullptr, made); },
         KIT_NOT_FINITE},
        {"cone of infinite top radius",
         [&] { return api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 1), 1, 1, inf, nullptr, made); },
         KIT_NOT_FINITE},
        {"torus of NaN tube", [&] { return api_solid_torus(position(0, 0, 0), 5, nan, made); }, KIT_NOT_FINITE},
        {"patch of equal control points", [&] { return spline(same, w, 0); }, KIT_DEGENERATE},
        {"patch of collinear control points", [&] { return spline(line, w, 0); }, KIT_DEGENERATE},
        {"patch with a NaN pole", [&] { return spline(holed, w, 0); }, KIT_NOT_FINITE},
        {"patch with an infinite weight", [&] { return spline(flat, wi, 1); }, KIT_NOT_FINITE},
        {"sweep along the face's plane", [&] { return api_rsw_face_vec(face, 1, vector(1, 2, 0)); }, KIT_DEGENERATE},
        {"sweep along an infinite vector", [&] { return api_rsw_face_vec(face, 1, vector(0, 0, inf)); },
         KIT_NOT_FINITE},
        {"sweep along a NaN vector", [&] { return api_rsw_face_vec(face, 1, vector(nan, 0, 1)); }, KIT_NOT_FINITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopoDS_Shape shape = kit::shape_of(body);
        std::vector<double> print = fingerprint(body);
        kit_counts counts = kit_live_counts();
        // Cleared for each case, so that a non-null pointer afterwards can only come from this
        // call.
        made = nullptr;
        patch = nullptr;
        api_bb_begin();
        outcome o = c.call();
        // The frame is closed with success, yet it must report the error of the call made inside
        // it.
        outcome framed = api_bb_end(outcome(0));
        EXPECT_EQ(o.error_number(), c.error);
        EXPECT_EQ(framed.error_number(), c.error);
        EXPECT_NE(std::string(find_err_mess(c.error)), "");
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(patch, nullptr);
        EXPECT_TRUE(kit::shape_of(body).IsEqual(shape));
        EXPECT_EQ(fingerprint(body), print);
        EXPECT_TRUE(kit_live_counts() == counts);
        EXPECT_EQ(count_of(body, TopAbs_SOLID), 0);
    }
    // The same calls on sound data give bodies the kernel's analyser takes.
    ASSERT_TRUE(done(api_solid_sphere(position(0, 0, 0), 1e6, made)));
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(made)).IsValid());
    api_delent(made);
    ASSERT_TRUE(done(spline(flat, w, 0)));
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(patch)).IsValid());
    api_del_entity(patch);
    // The hexagon is swept last, since up to here it had to stay an unchanged sheet for the checks
    // above. The vector differs from the refused one by its z of 3, which gives the prism a
    // height.
    ASSERT_TRUE(done(api_rsw_face_vec(face, 1, vector(1, 2, 3))));
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
    api_delent(body);
}

}  // namespace
