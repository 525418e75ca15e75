// The faceter: meshes against closed forms and the kernel, managers, STL text, iso-curves.
#include "internal/kit_geom.h"
#include "kit_fixture.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One facet copied out of a mesh, so that it outlives the mesh: corner k has its point, normal and
// parameters at the same index. The normal and the parameters mean something only if the vertex
// template asked for them. The face belongs to the body and is not to be deleted through here.
struct Tri {
    position p[3];
    unit_vector n[3];
    par_pos uv[3];
    FACE* face;
};

// The pointers are the body's own and come in the order of the kit's list; they go stale once the
// body is deleted.
std::vector<FACE*> faces(BODY* body) {
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(body, list).ok());
    std::vector<FACE*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<FACE*>(list[i]));
    return out;
}

// Every triangle of the body's faces, through the default manager's meshes.
std::vector<Tri> triangles(BODY* body) {
    std::vector<Tri> out;
    for (FACE* f : faces(body)) {
        POLYGON_POINT_MESH* mesh = nullptr;
        EXPECT_TRUE(api_get_face_facets(f, mesh, 0).ok());
        // The expectation above records the failure without stopping, so a face that has no mesh
        // is passed over and the others are still read.
        if (!mesh) continue;
        for (const POLYGON* p = mesh->first(); p; p = p->next()) {
            EXPECT_EQ(p->count(), 3);
            Tri t{};
            t.face = f;
            int k = 0;
            // The bound on k keeps a polygon of more than three corners from writing past the
            // arrays, since the count check above does not stop the loop.
            for (const POLYGON_VERTEX* v = p->first(); v && k < 3; v = v->next(), ++k) {
                t.p[k] = v->point();
                t.n[k] = v->normal();
                t.uv[k] = v->uv();
            }
            out.push_back(t);
        }
        // The mesh handed out by api_get_face_facets is the caller's to delete, and the triangles
        // hold copies of what they need from it. The tests do not do this with the indexed meshes
        // that af_query returns.
        delete mesh;
    }
    return out;
}

// The caller deletes the template.
VERTEX_TEMPLATE* make_template(std::vector<int> tokens) { return new VERTEX_TEMPLATE(int(tokens.size()), tokens.data()); }

gp_Vec vec(const position& a, const position& b) { return gp_Vec(kit::to_pnt(a), kit::to_pnt(b)); }

// The cross product of two successive sides: its length is twice the triangle's area and its
// direction follows the order of the corners. (0,0,0), (1,0,0), (0,1,0) gives (1,0,0) x (-1,1,0) =
// (0,0,1), for an area of 1/2.
gp_Vec normal_of(const Tri& t) { return vec(t.p[0], t.p[1]).Crossed(vec(t.p[1], t.p[2])); }

position mid(const position& a, const position& b) {
    return position((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

// Facets the body through the default manager at the deviations, with the tokens as default.
void facet(BODY* body, double surface, double normal, std::vector<int> tokens) {
    // A failed ASSERT in here leaves only this helper, not the test that called it; the test then
    // goes on and fails on its own checks.
    REFINEMENT* r = nullptr;
    ASSERT_TRUE(api_create_refinement(r).ok());
    // In order: flatness 0, aspect ratio 4, the surface deviation as a length, the normal
    // deviation in degrees, then silhouette, pixel area and both levels at 0, and mode 1.
    ASSERT_TRUE(api_modify_refinement(r, 0, 4, surface, normal, 0, 0, 0, 0, 1).ok());
    ASSERT_TRUE(api_set_body_refinement(body, r, 0).ok());
    VERTEX_TEMPLATE* t = make_template(tokens);
    ASSERT_TRUE(api_set_default_vertex_template(t).ok());
    ASSERT_TRUE(api_facet_body(body).ok());
    // Both objects are freed once the mesh exists, so each call installs a fresh template before
    // it meshes, and TearDown clears the default at the end.
    delete t;
    delete r;
}

// Edges keyed by their rounded end points, each counted once per triangle that uses it.
std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edge_uses(
    const std::vector<Tri>& tris, double grid) {
    // Faces that meet along an edge may compute its points with slightly different rounding;
    // dividing by the grid and rounding gives them one key. At a grid of 1e-7, 2 and 2.00000001
    // both become 20000000.
    auto key = [grid](const position& p) {
        return std::make_tuple(std::lround(p.x() / grid), std::lround(p.y() / grid), std::lround(p.z() / grid));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> uses;
    for (const Tri& t : tris) {
        // The magnitude is twice the area, hence the comparison with the grid squared. A collapsed
        // triangle would add uses to edges that its neighbours already account for.
        if (normal_of(t).Magnitude() < grid * grid) continue;  // a sliver at a pole
        for (int k = 0; k < 3; ++k) {
            auto a = key(t.p[k]), b = key(t.p[(k + 1) % 3]);
            // Two neighbours run along their common edge in opposite directions; putting the
            // smaller key first makes both count on the same entry. In a closed mesh an edge
            // therefore ends at 2, and a crack shows as a 1.
            ++uses[std::minmax(a, b)];
        }
    }
    return uses;
}

// Fixture for tests that change the default vertex template and the current mesh manager, which
// are settings of the whole kit and not of one body.
class Facet : public Kit {
  protected:
    void TearDown() override {
        // Without this the next test would start with the template or manager left by this one,
        // even after a failed ASSERT that skipped the test's own restoring.
        api_set_default_vertex_template(nullptr);
        api_set_mesh_manager(nullptr);
        Kit::TearDown();
    }
};

TEST_F(Facet, ABoxHasTwoTrianglesOfFourVerticesOnEachFace) {
    // The second round asks for positions alone, to show that the normals are then zero vectors
    // and not leftovers of the first round.
    for (bool normals : {true, false}) {
        BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(2, 3, 4).Shape());
        facet(body, 0, 0, normals ? std::vector<int>{POSITION_TOKEN, NORMAL_TOKEN} : std::vector<int>{POSITION_TOKEN});
        for (FACE* f : faces(body)) {
            POLYGON_POINT_MESH* mesh = nullptr;
            ASSERT_TRUE(api_get_face_facets(f, mesh, 1).ok());
            EXPECT_EQ(mesh->polygon_count(), 2);
            std::vector<position> corners;
            for (const POLYGON* p = mesh->first(); p; p = p->next())
                for (const POLYGON_VERTEX* v = p->first(); v; v = v->next()) {
                    corners.push_back(v->point());
                    const unit_vector& n = v->normal();
                    if (!normals) {
                        EXPECT_EQ(n.len(), 0);
                        continue;
                    }
                    // One component exactly ±1, pointing out of the box's centre.
                    int ones = 0;
                    // The comparison is exact on purpose: the normal of a face square to the axes
                    // must carry no rounding at all.
                    for (int i = 0; i < 3; ++i) ones += std::fabs(n.component(i)) == 1;
                    EXPECT_EQ(ones, 1);
                    position c(1, 1.5, 2);
                    // On the face x = 2, the vertex (2,0,0) is (1,-1.5,-2) from the centre, and
                    // its product with the normal (1,0,0) is 1; an inward normal would give -1.
                    EXPECT_GT(vec(c, v->point()).Dot(gp_Vec(n.x(), n.y(), n.z())), 0);
                }
            // Sorting brings equal corners side by side, as unique needs. Two triangles list six
            // corners, the two on the diagonal twice, so four remain; the zero distance asks that
            // both triangles hold exactly the same points.
            std::sort(corners.begin(), corners.end(), [](const position& a, const position& b) {
                return std::make_tuple(a.x(), a.y(), a.z()) < std::make_tuple(b.x(), b.y(), b.z());
            });
            corners.erase(std::unique(corners.begin(), corners.end(),
                                      [](const position& a, const position& b) { return vec(a, b).Magnitude() == 0; }),
                          corners.end());
            EXPECT_EQ(corners.size(), 4u);
            delete mesh;
        }
        for (const Tri& t : triangles(body)) {  // counter-clockwise from outside
            gp_Vec n = normal_of(t);
            position c(1, 1.5, 2);
            // Here the direction comes from the order of the corners and not from the stored
            // normals, so it is checked in the round without normals too.
            EXPECT_GT(vec(c, t.p[0]).Dot(n), 0);
        }
        EXPECT_TRUE(api_delent(body).ok());
    }
}

// The deviation as a fraction of the radius: 0.01 on a radius of 10 asks for 0.1.
struct SphereCase {
    double d;  // relative deviation
};

TEST_F(Facet, ASphereMeshIsWithinItsDeviationWatertightAndOfTheRightArea) {
    const double r = 10;
    // Counts of triangles in the previous and the first case: a finer deviation may never give
    // fewer, and the finest must give more than the coarsest.
    std::size_t last = 0, first = 0;
    for (SphereCase c : {SphereCase{0.1}, SphereCase{0.01}, SphereCase{0.001}}) {
        SCOPED_TRACE(c.d);
        double d = c.d * r;
        BODY* body = kit::make_registered_body(BRepPrimAPI_MakeSphere(r).Shape());
        facet(body, d, 15, {POSITION_TOKEN, NORMAL_TOKEN});
        std::vector<Tri> tris = triangles(body);
        EXPECT_GE(tris.size(), last);
        last = tris.size();
        if (!first) first = last;
        double area = 0, worst = 0, worst_angle = 0, worst_centroid = 0;
        for (const Tri& t : tris) {
            gp_Vec n = normal_of(t);
            area += n.Magnitude() / 2;
            position cen((t.p[0].x() + t.p[1].x() + t.p[2].x()) / 3, (t.p[0].y() + t.p[1].y() + t.p[2].y()) / 3,
                         (t.p[0].z() + t.p[1].z() + t.p[2].z()) / 3);
            // The corners lie on the sphere, so a triangle sinks below it in between; the centroid
            // and the middles of the sides are sampled, and the radius less their distance from
            // the centre is the depth.
            std::vector<position> probes = {cen, mid(t.p[0], t.p[1]), mid(t.p[1], t.p[2]), mid(t.p[2], t.p[0])};
            for (const position& p : probes) worst = std::max(worst, r - vec(position(), p).Magnitude());
            worst_centroid = std::max(worst_centroid, r - vec(position(), cen).Magnitude());
            // A triangle without area has no direction, and the kernel's Angle raises an exception
            // on a null vector.
            if (n.Magnitude() == 0) continue;
            for (const unit_vector& v : t.n) {
                gp_Vec nv(v.x(), v.y(), v.z());
                worst_angle = std::max(worst_angle, nv.Angle(n));
            }
        }
        // The kernel's mesher keeps its deflection at its sample points only: between them a
        // sphere's triangles stray up to twice as far (the same on the kernel's own mesh below).
        EXPECT_LE(worst, 2.5 * d) << worst_centroid;
        // Triangles with their corners on the sphere cut inside it, so their area stays below the
        // sphere's.
        EXPECT_LE(area, 4 * M_PI * r * r);
        // Area goes with the square of the radius: a mesh sunk by the fraction d loses about 2 d,
        // so at 0.01 at least 98 % must remain.
        EXPECT_GE(area, 4 * M_PI * r * r * (1 - 2 * c.d));
        // The normals were asked for within 15 degrees; the limit leaves room for the angle
        // between a corner's normal and the whole facet's.
        EXPECT_LE(worst_angle, 25 * M_PI / 180);
        // The grid follows the radius, 1e-6 here. An edge whose two ends share a key has shrunk to
        // a point and is let through.
        for (auto& [edge, n] : edge_uses(tris, 1e-7 * r)) {
            EXPECT_TRUE(edge.first == edge.second || n == 2) << n;
        }
        // The kernel directly on the same case gives the same triangles.
        TopoDS_Shape s = BRepPrimAPI_MakeSphere(r).Shape();
        // The kernel stores its triangles on the shape, so a new sphere is meshed and not the
        // body's. The deflection is absolute, and the angle is the same 15 degrees in radians.
        BRepMesh_IncrementalMesh(s, d, false, 15 * M_PI / 180, false);
        std::size_t kernel = 0;
        for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
            TopLoc_Location l;
            kernel += std::size_t(BRep_Tool::Triangulation(TopoDS::Face(x.Current()), l)->NbTriangles());
        }
        EXPECT_EQ(tris.size(), kernel);
        EXPECT_TRUE(api_delete_body_facets(body).ok());
        EXPECT_TRUE(api_delent(body).ok());
    }
    EXPECT_GT(last, first);
}

// A 20 x 20 x 4 plate with two holes of radius 3.
TopoDS_Shape small_plate() {
    TopoDS_Shape s = BRepPrimAPI_MakeBox(20, 20, 4).Shape();
    // The cutters run from z = -1 to z = 5, past both sides of the plate, so no cutter face
    // coincides with a plate face. They span x = 3 to 9 and 11 to 17 and do not touch.
    for (double x : {6.0, 14.0})
        s = BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 10, -1), gp::DZ()), 3, 6).Shape()).Shape();
    return s;
}

// Tells by the kernel's class name of the face's surface, compared as text. A cylinder rewritten
// as a spline surface therefore does not count as one.
bool on_cylinder(FACE* f) {
    return BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f)))->DynamicType()->Name() ==
           std::string("Geom_CylindricalSurface");
}

TEST_F(Facet, TwoRefinementsKeepTheFineChordOnCylindersWithoutCracks) {
    BODY* body = kit::make_registered_body(small_plate());
    REFINEMENT *coarse = nullptr, *fine = nullptr;
    ASSERT_TRUE(api_create_refinement(coarse).ok());
    ASSERT_TRUE(api_create_refinement(fine).ok());
    coarse->set_surface_tol(0.5);
    fine->set_surface_tol(0.002);
    ASSERT_TRUE(api_set_body_refinement(body, coarse, 0).ok());
    int cylinders = 0;
    for (FACE* f : faces(body))
        if (on_cylinder(f)) {
            // A refinement set on a face wins over its body's: the walls of the holes get 0.002
            // while the flat faces keep 0.5.
            ASSERT_TRUE(api_set_face_refinement(f, fine).ok());
            ++cylinders;
        }
    EXPECT_EQ(cylinders, 2);
    ASSERT_TRUE(api_facet_body(body).ok());
    std::vector<Tri> tris = triangles(body);
    double worst = 0;
    for (const Tri& t : tris) {
        if (!on_cylinder(t.face)) continue;
        for (int k = 0; k < 3; ++k) {
            // The middle of a chord is where it strays most from the circle, by 3 (1 - cos t) for
            // a half angle t; 0.002 allows t up to about 0.0365, or some 86 chords round a hole.
            // Sides parallel to the axis stray by nothing.
            position m = mid(t.p[k], t.p[(k + 1) % 3]);
            // The holes' axes stand at x = 6 and x = 14, so the plate's middle tells which one a
            // point belongs to.
            double x = m.x() < 10 ? 6 : 14;
            worst = std::max(worst, 3 - std::hypot(m.x() - x, m.y() - 10));
        }
    }
    EXPECT_LE(worst, 0.002 * (1 + 1e-9));
    // A depth of zero would mean that no chord of a hole was measured, and the limit above would
    // then prove nothing.
    EXPECT_GT(worst, 0);
    // The flat faces are coarse but must take over the fine points along the holes' rims;
    // otherwise the rim's edges would be used once on each side.
    for (auto& [edge, n] : edge_uses(tris, 1e-7)) {
        EXPECT_TRUE(edge.first == edge.second || n == 2) << n;
    }
    delete coarse;
    delete fine;
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Facet, IndexedMeshesShareVerticesOnTheirFacesAndUvGivesTheVertex) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeTorus(10, 3).Shape());
    BODY* cone = kit::make_registered_body(BRepPrimAPI_MakeCone(4, 1, 5).Shape());
    // Kept so that it can be made current again before the indexed manager is deleted.
    MESH_MANAGER* previous = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(previous).ok());
    auto* indexed = new INDEXED_MESH_MANAGER();
    ASSERT_TRUE(api_set_mesh_manager(indexed).ok());
    for (BODY* b : {body, cone}) {
        facet(b, 0.05, 0, {POSITION_TOKEN});
        for (FACE* f : faces(b)) {
            INDEXED_MESH* mesh = nullptr;
            ASSERT_TRUE(af_query(f, KIT_IDX_ID, KIT_IDX_ID, mesh));
            EXPECT_FALSE(af_query(f, KIT_IDX_ID, 1, mesh));
            // Asked again because the refused query above was given the same pointer, and the
            // checks below need the mesh.
            ASSERT_TRUE(af_query(f, KIT_IDX_ID, KIT_IDX_ID, mesh));
            EXPECT_GT(mesh->m_nPolygon, 0);
            // Without sharing, each triangle would bring three vertices of its own.
            EXPECT_LT(mesh->m_nVertex, 3 * mesh->m_nPolygon);  // shared
            // Marks the vertices that some polygon refers to; one left at 0 would be a point
            // stored for nothing.
            std::vector<int> used(std::size_t(mesh->m_nVertex), 0);
            for (int i = 0; i < mesh->m_nPolygon; ++i) {
                const indexed_polygon* p = mesh->get_polygon(i);
                ASSERT_EQ(p->num_vertex(), 3);
                for (int k = 0; k < 3; ++k) {
                    // A polygon gives its corners as pointers into the mesh, and the mesh turns
                    // them back into indices. The two ASSERTs must come before the index is used
                    // on the marks.
                    int v = mesh->get_vertex_index(p->get_vertex(k));
                    ASSERT_GE(v, 0);
                    ASSERT_LT(v, mesh->m_nVertex);
                    used[std::size_t(v)] = 1;
                }
            }
            EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
            Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f)));
            for (int i = 0; i < mesh->m_nVertex; ++i) {
                GeomAPI_ProjectPointOnSurf proj(kit::to_pnt(mesh->get_position(i)), s);
                // The distance can only be read when the projection found a point, hence an ASSERT
                // and not an EXPECT.
                ASSERT_GT(proj.NbPoints(), 0);
                EXPECT_LT(proj.LowerDistance(), 1e-7);
            }
        }
        POLYGON_POINT_MESH* none = nullptr;
        // Meshes built by the indexed manager are not offered as polygon meshes: the call names
        // the reason and the pointer stays null.
        EXPECT_EQ(api_get_face_facets(faces(b)[0], none).error_number(), KIT_NO_FACETS);
        EXPECT_EQ(none, nullptr);
    }
    ASSERT_TRUE(api_set_mesh_manager(previous).ok());
    MESH_MANAGER* now = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(now).ok());
    EXPECT_EQ(now, previous);
    delete indexed;
    // The default manager with parameters: the surface at a vertex's (u, v) is the vertex.
    for (BODY* b : {body, cone}) {
        facet(b, 0.05, 0, {POSITION_TOKEN, UV_TOKENS});
        double worst = 0;
        for (const Tri& t : triangles(b)) {
            const surface& s = t.face->geometry()->equation();
            // Evaluates the face's surface at the stored parameters and measures how far that
            // lands from the stored point, so parameters given in another frame or order would
            // show.
            for (int k = 0; k < 3; ++k) worst = std::max(worst, vec(s.eval_position(t.uv[k]), t.p[k]).Magnitude());
        }
        EXPECT_LT(worst, 1e-9);
        // Deleting the facets removes the meshes of both kinds, including the indexed one made in
        // the first loop.
        ASSERT_TRUE(api_delete_body_facets(b).ok());
        for (FACE* f : faces(b)) {
            POLYGON_POINT_MESH* m = nullptr;
            INDEXED_MESH* im = nullptr;
            EXPECT_FALSE(api_get_face_facets(f, m).ok());
            EXPECT_FALSE(af_query(f, KIT_IDX_ID, KIT_IDX_ID, im));
        }
        EXPECT_TRUE(api_delent(b).ok());
    }
}

TEST_F(Facet, AFaceAloneAndItsDeletion) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(2, 5).Shape());
    std::vector<FACE*> fs = faces(body);
    // Only the first face is meshed; the second must stay without facets, as checked below.
    ASSERT_TRUE(api_facet_face(fs[0]).ok());
    POLYGON_POINT_MESH* mesh = nullptr;
    ASSERT_TRUE(api_get_face_facets(fs[0], mesh).ok());
    EXPECT_GT(mesh->polygon_count(), 0);
    delete mesh;
    // The pointer still holds the address of the mesh just deleted; the refused call has to set it
    // to null.
    EXPECT_FALSE(api_get_face_facets(fs[1], mesh).ok());
    EXPECT_EQ(mesh, nullptr);
    ASSERT_TRUE(api_delete_face_facets(fs[0]).ok());
    EXPECT_EQ(api_get_face_facets(fs[0], mesh).error_number(), KIT_NO_FACETS);
    // A copy carries no mesh.
    ASSERT_TRUE(api_facet_body(body).ok());
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    EXPECT_FALSE(api_get_face_facets(faces(copy)[0], mesh).ok());
    EXPECT_TRUE(api_delent(copy).ok());
    EXPECT_TRUE(api_delent(body).ok());
}

// The kernel's triangle count of the shape at the deflections.
std::size_t kernel_triangles(const TopoDS_Shape& s, double linear, double angular) {
    // The angle is in radians here, in degrees in a refinement. The triangles are stored on the
    // shape even though it is passed as const, so callers hand in a newly built one.
    BRepMesh_IncrementalMesh(s, linear, false, angular, false);
    std::size_t n = 0;
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location l;
        n += std::size_t(BRep_Tool::Triangulation(TopoDS::Face(x.Current()), l)->NbTriangles());
    }
    return n;
}

TEST_F(Facet, RefinementsReadBackAndOnlyDeviationsAndSurfaceModeShapeTheMesh) {
    REFINEMENT* r = nullptr;
    ASSERT_TRUE(api_create_refinement(r).ok());
    ASSERT_TRUE(api_modify_refinement(r, 0.5, 4, 0.01, 10, 1, 2, 3, 4, 1).ok());
    EXPECT_EQ(std::make_tuple(r->flatness, r->aspect_ratio, r->surface_tol, r->normal_tol, r->silhouette, r->pixel_area),
              std::make_tuple(0.5, 4.0, 0.01, 10.0, 1.0, 2.0));
    EXPECT_EQ(std::make_tuple(r->min_level, r->max_level, r->mode), std::make_tuple(3, 4, 1));
    r->set_grid_mode(AF_GRID_TO_EDGES);
    r->set_triang_mode(AF_TRIANG_FRINGE_1);
    r->set_adjust_mode(AF_ADJUST_ALL);
    r->set_max_grid_lines(1000);
    EXPECT_EQ(std::make_tuple(r->grid_mode, r->triang_mode, r->adjust_mode, r->max_grid_lines),
              std::make_tuple(2, 2, 1, 1000));
    // The negative surface deviation is what gets the call refused.
    EXPECT_EQ(api_modify_refinement(r, 0, 0, -1, 0, 0, 0, 0, 0, 0).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(r->surface_tol, 0.01);  // unchanged by the refused call
    // Each call builds a new shape, so the body's mesh and the kernel's never sit on the same one.
    auto cylinder = [] { return BRepPrimAPI_MakeCylinder(5, 20).Shape(); };
    auto spline_cylinder = [] { return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(5, 20).Shape()).Shape(); };
    // The cylinder's box diagonal: sqrt(10² + 10² + 20²).
    double diagonal = std::sqrt(600.0);
    // One way of refining the cylinder, with the deflections at which the kernel must reach the
    // same count. When the surface mode leaves the analytic faces out, these fall back on the
    // defaults: 24.49 / 200, about 0.122, and 0.5 radian.
    struct Case {
        const char* name;
        int surf_mode;
        bool via_entity, spline;
        double linear, angular;  // what the kernel is given for the same mesh
    } cases[] = {
        {"all faces", AF_SURF_ALL, false, false, 0.01, 10 * M_PI / 180},
        {"all faces, through the entity call", AF_SURF_ALL, true, false, 0.01, 10 * M_PI / 180},
        {"splines only, on analytic faces: the default", AF_SURF_SPLINE, false, false, diagonal / 200, 0.5},
        {"splines only, on spline faces", AF_SURF_SPLINE, false, true, 0.01, 10 * M_PI / 180},
    };
    // The grid, triangulation and adjust modes set above stay on the refinement throughout; equal
    // counts with the bare kernel show that they do not shape the mesh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = kit::make_registered_body(c.spline ? spline_cylinder() : cylinder());
        r->set_surf_mode(c.surf_mode);
        ASSERT_TRUE((c.via_entity ? api_set_entity_refinement(body, r, 1) : api_set_body_refinement(body, r, 0)).ok());
        ASSERT_TRUE((c.via_entity ? api_facet_entity(body) : api_facet_body(body)).ok());
        EXPECT_EQ(triangles(body).size(),
                  kernel_triangles(c.spline ? spline_cylinder() : cylinder(), c.linear, c.angular));
        EXPECT_TRUE(api_delent(body).ok());
    }
    delete r;
}

TEST_F(Facet, AMovedBodyIsMeshedWhereItStands) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    // The box now spans 10 to 11 in x and 30 to 31 in z; a mesh given in the box's own coordinates
    // would stay between 0 and 1.
    ASSERT_TRUE(api_apply_transf(body, translate_transf(vector(10, 20, 30))).ok());
    VERTEX_TEMPLATE* t = make_template({POSITION_TOKEN, NORMAL_TOKEN});
    ASSERT_TRUE(api_set_default_vertex_template(t).ok());
    // No refinement was set on this body, so the kit meshes it with its defaults.
    ASSERT_TRUE(api_facet_body(body).ok());
    std::vector<Tri> tris = triangles(body);
    EXPECT_EQ(tris.size(), 12u);
    for (const Tri& tri : tris)
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(tri.p[k].x(), 10);
            EXPECT_LE(tri.p[k].x(), 11);
            EXPECT_GE(tri.p[k].z(), 30);
            EXPECT_LE(tri.p[k].z(), 31);
            EXPECT_GT(vec(position(10.5, 20.5, 30.5), tri.p[k]).Dot(gp_Vec(tri.n[k].x(), tri.n[k].y(), tri.n[k].z())), 0);
        }
    delete t;
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Facet, AnApexTakesTheMeanOfItsTrianglesNormals) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCone(4, 0, 6).Shape());
    facet(body, 0.01, 0, {POSITION_TOKEN, NORMAL_TOKEN});
    int apex = 0;
    for (const Tri& t : triangles(body)) {
        gp_Vec n = normal_of(t);
        // Triangles without area, as can occur at the apex, have no normal to compare with.
        if (n.Magnitude() < 1e-12) continue;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(t.n[k].len(), 1, 1e-12);
            gp_Vec v(t.n[k].x(), t.n[k].y(), t.n[k].z());
            EXPECT_LT(v.Angle(n), M_PI / 2);
            // The base radius 4 and height 6 give a slant of sqrt(52), so the normal along a
            // generator has z = 4 / 7.211 = 0.555. Averaged round the apex the horizontal parts
            // cancel out and z rises above that.
            if (std::fabs(t.p[k].z() - 6) < 1e-9) {
                ++apex;
                // Not the generator's normal the surface would give off the apex.
                EXPECT_GT(v.Z(), 4 / std::sqrt(52.0) + 1e-3);
            }
        }
    }
    // Makes sure the apex was met at all; otherwise the check inside the loop would never have
    // run.
    EXPECT_GT(apex, 0);
    EXPECT_TRUE(api_delent(body).ok());
}

// The test meshes hold polygons of more than three corners.
TEST_F(Facet, TestMeshesHoldPolygonsOfAnyCount) {
    std::vector<std::vector<position>> polys = {
        {position(0, 0, 0), position(1, 0, 0), position(1, 1, 0), position(0, 1, 0)},
        {position(0, 0, 1), position(1, 0, 1), position(2, 1, 1), position(1, 2, 1), position(0, 1, 1)},
    };
    {
        // Built straight from the points, with no body, manager or faceting involved.
        POLYGON_POINT_MESH mesh(polys);
        std::vector<int> counts;
        for (const POLYGON* p = mesh.first(); p; p = p->next()) {
            int n = 0;
            for (const POLYGON_VERTEX* v = p->first(); v; v = v->next()) ++n;
            EXPECT_EQ(n, p->count());
            counts.push_back(n);
        }
        EXPECT_EQ(counts, (std::vector<int>{4, 5}));
        INDEXED_MESH im({position(0, 0, 0), position(1, 0, 0), position(1, 1, 0), position(0, 1, 0)}, {{0, 1, 2, 3}});
        EXPECT_EQ(im.m_nVertex, 4);
        EXPECT_EQ(im.get_polygon(0)->num_vertex(), 4);
        EXPECT_EQ(im.get_vertex_index(im.get_polygon(0)->get_vertex(2)), 2);
        // The mesh has one polygon, number 0: an index past the end gives null, and a null vertex
        // gives -1.
        EXPECT_EQ(im.get_polygon(1), nullptr);
        EXPECT_EQ(im.get_vertex_index(nullptr), -1);
    }
}

// A plain writer of the STL text, for the comparison.
std::string reference_stl(const std::vector<std::vector<position>>& polys) {
    std::string out = "solid ascii\n";
    char line[256];
    for (const auto& p : polys) {
        // The normal comes from the first three corners, which must not be in line, since its
        // length divides below.
        vector a = p[1] - p[0], b = p[2] - p[1];
        double nx = a.y() * b.z() - a.z() * b.y(), ny = a.z() * b.x() - a.x() * b.z(), nz = a.x() * b.y() - a.y() * b.x();
        double l = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Six decimals in exponent form, so 0.5 is written 5.000000e-01; the comparison is on this
        // text and not on the values.
        std::snprintf(line, sizeof line, "  facet normal %le %le %le\n", nx / l, ny / l, nz / l);
        out += line;
        out += "    outer loop\n";
        for (const position& v : p) {
            std::snprintf(line, sizeof line, "      vertex   %le %le %le\n", v.x(), v.y(), v.z());
            out += line;
        }
        out += "    endloop\n  endfacet\n";
    }
    return out + "end solid\n";
}

TEST_F(Facet, TheStlOfAUnitCubeMatchesTheWriterLineByLine) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    // The process number keeps test programs that run at the same time out of each other's
    // directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kit_facet_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string name = (dir / "cube.stl").string();
    FILE* file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    MESH_MANAGER* previous = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(previous).ok());
    auto* stl = new STL_MESH_MANAGER();
    ASSERT_TRUE(api_set_mesh_manager(stl).ok());
    // The stream has to be set before the faceting, which is when the manager writes. The file
    // remains the test's to close.
    stl->output_stream = file;
    facet(body, 0.01, 0, {POSITION_TOKEN});
    ASSERT_TRUE(api_set_mesh_manager(previous).ok());
    delete stl;
    // Closing flushes the text, so it must come before the file is read back below.
    std::fclose(file);
    // The same triangles through the default manager, written by the reference writer.
    facet(body, 0.01, 0, {POSITION_TOKEN});
    std::vector<std::vector<position>> polys;
    for (const Tri& t : triangles(body)) polys.push_back({t.p[0], t.p[1], t.p[2]});
    EXPECT_EQ(polys.size(), 12u);
    std::ifstream in(name);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string want = reference_stl(polys);
    std::vector<std::string> wanted;
    // Cuts at each line end; the text finishes with one, so no last piece is lost.
    for (std::size_t a = 0, b; (b = want.find('\n', a)) != std::string::npos; a = b + 1) wanted.push_back(want.substr(a, b - a));
    // Each triangle takes seven lines and the solid two more: 12 x 7 + 2 = 86. Comparing line by
    // line also asks that both managers deliver the triangles and their corners in the same order.
    ASSERT_EQ(lines.size(), wanted.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], wanted[i]) << "line " << i;
    EXPECT_EQ(lines.front(), "solid ascii");
    EXPECT_EQ(lines.back(), "end solid");
    // Unit normals pointing out.
    for (const auto& p : polys) {
        gp_Vec n = vec(p[0], p[1]).Crossed(vec(p[1], p[2])).Normalized();
        EXPECT_GT(vec(position(0.5, 0.5, 0.5), p[0]).Dot(n), 0);
    }
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Facet, TheStlManagerComplainsAndGoesOn) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    STL_MESH_MANAGER stl;
    stl.output_stream = out;
    // Three nodes and two polygons, so node numbers run from 0 to 2, and 7 and 9 below are out of
    // range.
    stl.announce_counts(3, 2);
    stl.announce_node(0, position(0, 0, 0));
    stl.announce_node(1, position(1, 0, 0));
    stl.announce_node(2, position(0, 1, 0));
    stl.announce_node(7, position(0, 0, 7));  // refused
    stl.start_polygon(0);
    for (int n : {0, 1, 2}) stl.announce_polygon_node(0, n);
    stl.end_polygon(0);
    stl.start_polygon(1);
    stl.announce_polygon_node(1, 0);
    stl.announce_polygon_node(1, 9);  // refused
    stl.end_polygon(1);              // fewer than three: not written
    stl.end_output();
    // The buffer and its size are certain only once the stream is closed; the buffer is then the
    // test's to free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    // Just the first triangle is left: the refused nodes and the short polygon leave no trace in
    // the text.
    EXPECT_EQ(s, reference_stl({{position(0, 0, 0), position(1, 0, 0), position(0, 1, 0)}}));
}

TEST_F(Facet, ADeletedManagerIsNeverCurrent) {
    MESH_MANAGER* previous = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(previous).ok());
    auto* m = new INDEXED_MESH_MANAGER();
    ASSERT_TRUE(api_set_mesh_manager(m).ok());
    // Deleted while current: the manager has to withdraw itself, or the kit would keep a pointer
    // to freed memory.
    delete m;
    MESH_MANAGER* now = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(now).ok());
    EXPECT_EQ(now, previous);
    EXPECT_TRUE(api_initialise_faceter(-1).ok());
    EXPECT_FALSE(api_initialise_faceter(3).ok());
    EXPECT_TRUE(api_terminate_faceter().ok());
}

// --- iso-curves -------------------------------------------------------------------------------

double length_of(ENTITY* e) {
    // The linear mass at unit density, which is the length of the edge.
    GProp_GProps props;
    BRepGProp::LinearProperties(kit::shape_of(e), props);
    return props.Mass();
}

// The lengths of the iso-curves, sorted; every point checked on the face's surface.
std::vector<double> iso_lengths(BODY* body, int nu, int nv, std::vector<double>* heights = nullptr) {
    std::vector<double> out;
    for (FACE* f : faces(body)) {
        ENTITY_LIST list;
        EXPECT_TRUE(api_face_nu_nv_isolines(nu, nv, f, nullptr, list).ok());
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f)));
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(length_of(list[i]));
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(kit::shape_of(list[i])), a, b);
            // Eleven points evenly spaced from one end of the curve to the other, both ends
            // included.
            for (int k = 0; k <= 10; ++k) {
                gp_Pnt p = c->Value(a + (b - a) * k / 10);
                GeomAPI_ProjectPointOnSurf proj(p, s);
                EXPECT_LT(proj.LowerDistance(), 1e-7);
                if (heights && k == 0) heights->push_back(p.Z());
            }
            // The curves are new edges that belong to the caller, unlike the faces they were drawn
            // on.
            EXPECT_TRUE(api_del_entity(list[i]).ok());
        }
    }
    // Sorted so that the order of faces and curves does not matter to the comparison.
    std::sort(out.begin(), out.end());
    return out;
}

void expect_lengths(std::vector<double> got, std::vector<double> want) {
    // Only the wanted lengths are sorted here; the others must come sorted, as from iso_lengths,
    // or be all equal. The tolerance is relative above a length of 1 and absolute below it.
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, want[i]));
}

TEST_F(Facet, IsoCurvesOfACylinderSphereTorusAndHoledSquare) {
    {
        BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(2, 9).Shape());
        ENTITY_LIST list;
        std::vector<double> heights;
        std::vector<double> got;
        for (FACE* f : faces(body))
            if (on_cylinder(f)) {
                std::vector<double> one;
                ENTITY_LIST l;
                ASSERT_TRUE(api_face_nu_nv_isolines(8, 0, f, nullptr, l).ok());
                for (int i = 0; i < l.count(); ++i) {
                    got.push_back(length_of(l[i]));
                    double a, b;
                    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(kit::shape_of(l[i])), a, b);
                    heights.push_back(c->Value(a).Z());
                    EXPECT_TRUE(api_del_entity(l[i]).ok());
                }
            }
        expect_lengths(got, std::vector<double>(8, 4 * M_PI));
        std::sort(heights.begin(), heights.end());
        // Eight circles divide the height of 9 into nine equal parts and leave out both ends, so
        // they stand at 1, 2, up to 8.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(heights[std::size_t(i)], (i + 1) * 1.0, 1e-9);
        EXPECT_TRUE(api_delent(body).ok());
    }
    {
        const double r = 5;
        BODY* body = kit::make_registered_body(BRepPrimAPI_MakeSphere(r).Shape());
        // Four half circles from pole to pole, then four parallels at latitudes -54, -18, 18 and
        // 54 degrees; the poles themselves are left out. The lengths are about 15.71, 18.47 and
        // 29.88.
        std::vector<double> want(4, M_PI * r);
        for (int i = 1; i <= 4; ++i) want.push_back(2 * M_PI * r * std::cos(-M_PI / 2 + i * M_PI / 5));
        expect_lengths(iso_lengths(body, 4, 4), want);
        EXPECT_TRUE(api_delent(body).ok());
    }
    {
        BODY* body = kit::make_registered_body(BRepPrimAPI_MakeTorus(10, 2).Shape());
        // A torus closes both ways, so there are no ends to leave out: the circles round the axis
        // stand half a step in, at 45, 135, 225 and 315 degrees of the tube, with radii of about
        // 11.41 and 8.59.
        std::vector<double> want(4, 2 * M_PI * 2);
        for (int i = 0; i < 4; ++i) want.push_back(2 * M_PI * (10 + 2 * std::cos((i + 0.5) * M_PI / 2)));
        expect_lengths(iso_lengths(body, 4, 4), want);
        EXPECT_TRUE(api_delent(body).ok());
    }
    {
        TopoDS_Shape square = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 10, 0, 10).Face();
        square = BRepAlgoAPI_Cut(square, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 2, 2).Shape()).Shape();
        // The faces of the cut are gathered in a shell, from which the sheet body is made.
        TopoDS_Shell shell;
        BRep_Builder b;
        b.MakeShell(shell);
        for (TopExp_Explorer x(square, TopAbs_FACE); x.More(); x.Next()) b.Add(shell, x.Current());
        BODY* body = kit::make_registered_body(shell);
        // Each line through the centre loses the hole's diameter: two pieces of (10 - 4) / 2.
        expect_lengths(iso_lengths(body, 1, 1), std::vector<double>(4, 3));
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Facet, IsoCurvesFollowTheTransformAndRefuseBadArguments) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeSphere(3).Shape());
    FACE* f = faces(body)[0];
    TRANSFORM t(translate_transf(vector(0, 0, 100)));
    ENTITY_LIST list;
    // With 0 and 1 the first count gives no parallel and the second one meridian. The shift by 100
    // puts its ends at 97 and 103; min and max are taken because its direction is not part of the
    // check.
    ASSERT_TRUE(api_face_nu_nv_isolines(0, 1, f, &t, list).ok());
    ASSERT_EQ(list.count(), 1);
    double a, b;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(kit::shape_of(list[0])), a, b);
    // A meridian of the moved sphere, pole to pole.
    EXPECT_NEAR(std::min(c->Value(a).Z(), c->Value(b).Z()), 97, 1e-9);
    EXPECT_NEAR(std::max(c->Value(a).Z(), c->Value(b).Z()), 103, 1e-9);
    EXPECT_TRUE(api_del_entity(list[0]).ok());
    ENTITY_LIST none;
    EXPECT_EQ(api_face_nu_nv_isolines(-1, 2, f, nullptr, none).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_face_nu_nv_isolines(1, 1, nullptr, nullptr, none).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(api_delent(body).ok());
}

// --- faults -----------------------------------------------------------------------------------

TEST_F(Facet, EveryFaultOfFacetingLeavesNoMeshTheManagerAndTheCounts) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(2, 3).Shape());
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The default manager, the indexed one and the STL one in turn.
        MESH_MANAGER* m = kind == 0 ? nullptr : kind == 1 ? static_cast<MESH_MANAGER*>(new INDEXED_MESH_MANAGER())
                                                         : static_cast<MESH_MANAGER*>(new STL_MESH_MANAGER());
        ASSERT_TRUE(api_set_mesh_manager(m).ok());
        MESH_MANAGER* was = nullptr;
        ASSERT_TRUE(api_get_mesh_manager(was).ok());
        // The body's state and the live counts before any fault, for comparison after each one.
        std::vector<double> print = fingerprint(body);
        kit_counts counts = kit_live_counts();
        int faults = 0;
        // Makes the first fault point fail, then the second, and so on, until a run gets through
        // without reaching the chosen one; by then each point on the way has failed once.
        for (long n = 1; n < 50; ++n) {
            kit_test_fail_at(n);
            outcome o = api_facet_body(body);
            bool fired = kit_test_fault_fired();
            // Read whether the fault fired first, then switch it off, so that the calls checking
            // the result cannot set it off themselves.
            kit_test_fail_at(0);
            if (!fired) {
                ASSERT_TRUE(o.ok());
                break;
            }
            ++faults;
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT);
            EXPECT_TRUE(kit_live_counts() == counts);
            EXPECT_EQ(fingerprint(body), print);
            MESH_MANAGER* now = nullptr;
            ASSERT_TRUE(api_get_mesh_manager(now).ok());
            EXPECT_EQ(now, was);
            for (FACE* f : faces(body)) {
                POLYGON_POINT_MESH* pm = nullptr;
                INDEXED_MESH* im = nullptr;
                EXPECT_FALSE(api_get_face_facets(f, pm).ok());
                EXPECT_FALSE(af_query(f, KIT_IDX_ID, KIT_IDX_ID, im));
            }
        }
        EXPECT_GE(faults, 3);  // the call, its faces and its two steps
        // The last run succeeded and left meshes on the body; the next manager's round expects to
        // find none after its faults.
        ASSERT_TRUE(api_delete_body_facets(body).ok());
        // The manager is taken out of use before it is deleted; for the default round the pointer
        // is null and the delete does nothing.
        ASSERT_TRUE(api_set_mesh_manager(nullptr).ok());
        delete m;
    }
    EXPECT_EQ(api_facet_body(nullptr).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_TRUE(api_delent(body).ok());
}

}  // namespace

namespace {

// With normals in the vertex template, an indexed mesh carries each vertex's outward normal: on
// a sphere the unit radius through the vertex (but at the poles, where the kit takes the mean of
// the triangles'); without them the zero vector.
TEST_F(Facet, IndexedMeshesCarryTheNormalsTheTemplateAsks) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeSphere(10).Shape());
    MESH_MANAGER* previous = nullptr;
    ASSERT_TRUE(api_get_mesh_manager(previous).ok());
    auto* indexed = new INDEXED_MESH_MANAGER();
    ASSERT_TRUE(api_set_mesh_manager(indexed).ok());
    for (bool normals : {true, false}) {
        if (normals)
            facet(body, 0.05, 0, {POSITION_TOKEN, NORMAL_TOKEN});
        else
            facet(body, 0.05, 0, {POSITION_TOKEN});
        for (FACE* f : faces(body)) {
            INDEXED_MESH* mesh = nullptr;
            ASSERT_TRUE(af_query(f, KIT_IDX_ID, KIT_IDX_ID, mesh));
            for (int i = 0; i < mesh->m_nVertex; ++i) {
                const position p = mesh->get_position(i);
                const unit_vector n = mesh->get_normal(i);
                // On the axis, that is at the poles, only the unit length is checked, as the mean
                // of a few facets need not point exactly along z.
                if (normals && std::hypot(p.x(), p.y()) < 1e-6) {
                    EXPECT_NEAR(n.len(), 1, 1e-9);
                } else if (normals) {
                    // With the centre at the origin and a radius of 10, the outward normal is the
                    // point divided by 10: (6, 0, 8) gives (0.6, 0, 0.8).
                    EXPECT_NEAR(n.x(), p.x() / 10, 1e-6);
                    EXPECT_NEAR(n.y(), p.y() / 10, 1e-6);
                    EXPECT_NEAR(n.z(), p.z() / 10, 1e-6);
                } else {
                    EXPECT_EQ(n.len(), 0.0);
                }
            }
        }
    }
    ASSERT_TRUE(api_set_mesh_manager(previous).ok());
    delete indexed;
    ASSERT_TRUE(api_delent(body).ok());
}

}  // namespace
