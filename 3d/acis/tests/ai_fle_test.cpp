// The faceting service of solids and the arrow of a body: polyhedra appended to what the caller
// holds, in another plane's frame, the working copy gone on every path; the arrow's point and
// normal against the kernel's own face normal, faces without loops or normal passed over.
#include "ai_fle.h"
#include "ai_plan.h"
#include "ai_test.h"

#include "tk_pg3.h"

#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <algorithm>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <set>
#include <vector>

namespace {

using V = std::array<double, 3>;

class Service : public aitest::Base {
  protected:
    void TearDown() override
    {
        PHllphfree(&res_);
        for (PG3* p : {&uv_, &pt_, &no_}) PG3pgfree(p);
        Base::TearDown();
    }
    int facette(int elt, int plan, int faces, double tol = 0.05)
    {
        // Polygons and the first polyhedra come back empty whatever they held.
        pg_ = LLPG3{7, nullptr};
        ph1_ = LLPH{9, nullptr};
        double a = 1, b = 2;
        const int r = facettiser_acisbody(elt, plan, 5, faces, 1, 2, 3, 4, 5, 6, tol, 8, &a, &b, &pg_, &ph1_, &res_);
        EXPECT_EQ(pg_.n, 0);
        EXPECT_EQ(ph1_.n, 0);
        return r;
    }
    // Every vertex of the result, from polyhedron `premier` of the list on.
    std::vector<V> sommets(int premier = 0) const
    {
        std::vector<V> v;
        for (int i = 0; i < res_.n; ++i)
            if (i >= premier)
                for (int k = 0; k < res_.l[i].n; ++k)
                    for (int j = 0; j < res_.l[i].ph[k].lvert.n; ++j) {
                        const P3& p = res_.l[i].ph[k].lvert.p[j];
                        v.push_back({p.x, p.y, p.z});
                    }
        return v;
    }
    // The area of the triangles of the result.
    double aire() const
    {
        double a = 0;
        for (int i = 0; i < res_.n; ++i)
            for (int k = 0; k < res_.l[i].n; ++k) {
                const PH& ph = res_.l[i].ph[k];
                for (int f = 0; f < ph.nface; ++f) {
                    const LI& b = ph.face[f].l[0];
                    std::vector<P3> s;
                    for (int e = 0; e < b.n; ++e) {
                        const int r = b.l[e];
                        const PH_EDGE& ed = ph.ledge.e[std::abs(r) - 1];
                        s.push_back(ph.lvert.p[r > 0 ? ed.iv1 : ed.iv2]);
                    }
                    if (s.size() != 3) continue;
                    const V u{s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z};
                    const V w{s[2].x - s[0].x, s[2].y - s[0].y, s[2].z - s[0].z};
                    const V c{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                    a += std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / 2;
                }
            }
        return a;
    }
    int fleche(BODY* b) { return def_pts_fleches_acisbody(reinterpret_cast<char*>(b), &uv_, &pt_, &no_); }
    V point() const { return {pt_.p[0].x, pt_.p[0].y, pt_.p[0].z}; }
    V normale() const { return {no_.p[0].x, no_.p[0].y, no_.p[0].z}; }
    // The kernel's outward normal of the face of the shape that holds p.
    static V normale_occ(BODY* b, const V& p)
    {
        double mieux = 1e9;
        V n{};
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Face f = TopoDS::Face(x.Current());
            ShapeAnalysis_Surface sa(BRep_Tool::Surface(f));
            const gp_Pnt2d uv = sa.ValueOfUV(gp_Pnt(p[0], p[1], p[2]), 1e-7);
            if (sa.Gap() >= mieux) continue;
            mieux = sa.Gap();
            gp_Pnt q;
            gp_Vec v;
            BRepGProp_Face(f).Normal(uv.X(), uv.Y(), q, v);
            v.Normalize();
            n = {v.X(), v.Y(), v.Z()};
        }
        return n;
    }
    LLPG3 pg_{0, nullptr};
    LLPH ph1_{0, nullptr}, res_{0, nullptr};
    PG3 uv_ = PG3pg0, pt_ = PG3pg0, no_ = PG3pg0;
};

double distance(const V& a, const V& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The kernel's cone of apex at the origin and top radius 10 at z = 20, each face's loop rebuilt
// to start on its first edge that has a curve: on the side, the seam from the apex.
TopoDS_Shape cone_par_la_pointe()
{
    BRep_Builder bb;
    TopoDS_Shell coque;
    bb.MakeShell(coque);
    for (TopExp_Explorer x(BRepPrimAPI_MakeCone(0, 10, 20).Shape(), TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        TopoDS_Face g = TopoDS::Face(f.EmptyCopied());
        for (TopoDS_Iterator w(f); w.More(); w.Next()) {
            std::vector<TopoDS_Shape> courbes, degenerees;
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
                (BRep_Tool::Degenerated(TopoDS::Edge(e.Value())) ? degenerees : courbes).push_back(e.Value());
            std::rotate(courbes.begin(), std::find_if(courbes.begin(), courbes.end(), [](const TopoDS_Shape& e) {
                            return BRepAdaptor_Curve(TopoDS::Edge(e)).GetType() == GeomAbs_Line;
                        }),
                        courbes.end());
            TopoDS_Wire boucle;
            bb.MakeWire(boucle);
            for (const TopoDS_Shape& e : courbes) bb.Add(boucle, e);
            for (const TopoDS_Shape& e : degenerees) bb.Add(boucle, e);
            boucle.Orientation(w.Value().Orientation());
            bb.Add(g, boucle);
        }
        bb.Add(coque, g);
    }
    TopoDS_Compound c;
    bb.MakeCompound(c);
    bb.Add(c, coque);
    return c;
}

// A box faceted face by face: one list of polyhedra per face, appended to what the result held,
// the box's area in triangles on its corners; faces 0 and a solid without body add nothing.
TEST_F(Service, TheFacesOfABoxAreAppendedToTheResult)
{
    const int e = solide(150, aitest::boite(10, 20, 30));
    e_plan(1, e);
    ASSERT_EQ(facette(e, 1, 1), 0);
    ASSERT_EQ(res_.n, 6);
    EXPECT_NEAR(aire(), 2 * (200 + 300 + 600), 1e-9);
    for (const V& p : sommets())
        for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(p[k] == 0 || p[k] == (V{10, 20, 30})[k]) << p[k];
    const LPH* avant = res_.l;
    ASSERT_EQ(facette(e, 1, 0), 0);
    EXPECT_EQ(res_.n, 6);
    EXPECT_EQ(res_.l, avant);
    ASSERT_EQ(facette(solide(150, nullptr), 1, 1), 0);
    EXPECT_EQ(res_.n, 6);
    // A second run appends: twelve lists.
    ASSERT_EQ(facette(e, 1, 1), 0);
    EXPECT_EQ(res_.n, 12);
}

// A box of plane 2 faceted for plane 1: its vertices in plane 1's frame.
TEST_F(Service, ABodyOnAnotherPlaneIsFacetedInTheTargetFrame)
{
    aitest::Tolerances t;
    aitest::plan_2_tourne();
    const int e = solide(150, aitest::boite(2, 1, 1));
    e_plan(2, e);
    ASSERT_EQ(facette(e, 1, 1), 0);
    std::set<V> coins;
    for (const V& p : sommets()) coins.insert({std::round(p[0] * 1e6) / 1e6, std::round(p[1] * 1e6) / 1e6,
                                               std::round(p[2] * 1e6) / 1e6 + 0.0});
    std::set<V> attendus;
    for (double x : {100, 102})
        for (double y : {49, 50})
            for (double z : {0, 1}) attendus.insert({x, y, z});
    EXPECT_EQ(coins, attendus);
}

// A large face (a sphere's, many triangles) is divided into about twenty polyhedra; the
// division keeps the area.
TEST_F(Service, ALargeFaceIsDividedIntoPolyhedra)
{
    const int e = solide(150, kit::make_registered_body(BRepPrimAPI_MakeSphere(10).Shape()));
    e_plan(1, e);
    ASSERT_EQ(facette(e, 1, 1, 0.1), 0);
    ASSERT_EQ(res_.n, 1);
    EXPECT_GE(res_.l[0].n, 15);
    EXPECT_LE(res_.l[0].n, 25);
    EXPECT_NEAR(aire(), 4 * M_PI * 100, 0.01 * 4 * M_PI * 100);
}

// The kit failing to copy, to list or to facet: the result says so, nothing is appended and the
// working copy is gone (the fixture counts the kit's objects).
TEST_F(Service, TheWorkingCopyGoesOnEveryPath)
{
    const int e = solide(150, aitest::boite(1, 1, 1));
    e_plan(1, e);
    for (const char* panne : {"api_copy_body", "api_get_faces", "api_facet_face"}) {
        SCOPED_TRACE(panne);
        kit_test_fail_call(panne, 1);
        EXPECT_EQ(facette(e, 1, 1), 1);
        kit_test_fail_call("", 0);
        EXPECT_EQ(res_.n, 0);
    }
}

// The arrow of a box: a point on its first face and the kernel's outward normal there; on the
// reversed box the normal points in. The parameters are the face's at the point.
TEST_F(Service, TheArrowFollowsTheFacesSense)
{
    BODY* b = garde(aitest::boite(10, 20, 30));
    ASSERT_EQ(fleche(b), 0);
    ASSERT_EQ(pt_.n, 1);
    ASSERT_EQ(uv_.n, 1);
    ASSERT_EQ(no_.n, 1);
    const V p = point(), n = normale(), m = normale_occ(b, p);
    EXPECT_LT(distance(n, m), 1e-9);
    EXPECT_GT(n[0] * (p[0] - 5) + n[1] * (p[1] - 10) + n[2] * (p[2] - 15), 0);
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    const surface& s = static_cast<FACE*>(faces[0])->geometry()->equation();
    const position q = s.eval_position(par_pos(uv_.p[0].x, uv_.p[0].y));
    EXPECT_LT(distance({q.x(), q.y(), q.z()}, p), 1e-9);
    EXPECT_EQ(uv_.p[0].z, 0);
    PG3pgfree(&uv_), PG3pgfree(&pt_), PG3pgfree(&no_);

    ASSERT_TRUE(api_reverse_body(b).ok());
    ASSERT_EQ(fleche(b), 0);
    ASSERT_EQ(no_.n, 1);
    EXPECT_LT(distance(point(), p), 1e-9);
    EXPECT_LT(distance(normale(), {-n[0], -n[1], -n[2]}), 1e-9);
}

// A first face without loops gives way to the next; so does a face whose chosen point is a
// cone's apex, where the surface has no normal; no face at all gives an arrow: 0, outputs
// empty; a failed face listing: 1, outputs untouched.
TEST_F(Service, FacesWithoutLoopOrNormalArePassedOver)
{
    BRep_Builder bb;
    TopoDS_Face nue;
    bb.MakeFace(nue, new Geom_Plane(gp_Pnt(0, 0, -50), gp_Dir(0, 0, 1)), 1e-7);
    TopoDS_Shell coque;
    bb.MakeShell(coque);
    bb.Add(coque, nue);
    TopoDS_Compound c;
    bb.MakeCompound(c);
    bb.Add(c, coque);
    bb.Add(c, BRepPrimAPI_MakeBox(4, 4, 4).Shape());
    BODY* b = garde(kit::make_registered_body(c));
    ENTITY_LIST faces, boucles;
    ASSERT_TRUE(api_get_faces(b, faces).ok());
    ASSERT_EQ(faces.count(), 7);
    ASSERT_TRUE(api_get_loops(faces[0], boucles).ok());
    ASSERT_EQ(boucles.count(), 0);
    ASSERT_EQ(fleche(b), 0);
    ASSERT_EQ(pt_.n, 1);
    EXPECT_GT(point()[2], -1) << "not on the bare plane";
    EXPECT_LT(distance(normale(), normale_occ(b, point())), 1e-9);
    PG3pgfree(&uv_), PG3pgfree(&pt_), PG3pgfree(&no_);

    // A cone of apex at the origin whose side's loop starts on the seam, the edge that starts at
    // the apex, where the surface has no normal: the arrow goes to the top disc.
    BODY* cone = garde(kit::make_registered_body(cone_par_la_pointe()));
    ENTITY_LIST fc, bc;
    api_get_faces(cone, fc);
    FACE* cote = static_cast<FACE*>(fc[0]);
    ASSERT_EQ(cote->geometry()->equation().type(), 2);
    api_get_loops(cote, bc);
    EDGE* premiere = static_cast<LOOP*>(bc[0])->start()->edge();
    ASSERT_TRUE(premiere->has_curve());
    const position debut = premiere->start_pos();
    ASSERT_LT(distance({debut.x(), debut.y(), debut.z()}, {0, 0, 0}), 1e-9) << "the apex comes first";
    ASSERT_EQ(fleche(cone), 0);
    ASSERT_EQ(pt_.n, 1);
    EXPECT_NEAR(point()[2], 20, 1e-9) << "on the top";
    EXPECT_LT(distance(normale(), {0, 0, 1}), 1e-9);
    PG3pgfree(&uv_), PG3pgfree(&pt_), PG3pgfree(&no_);

    // A bare plane alone: no arrow.
    TopoDS_Compound seul;
    bb.MakeCompound(seul);
    TopoDS_Shell s2;
    bb.MakeShell(s2);
    TopoDS_Face nue2;
    bb.MakeFace(nue2, new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1e-7);
    bb.Add(s2, nue2);
    bb.Add(seul, s2);
    BODY* rien = garde(kit::make_registered_body(seul));
    uv_ = PG3{1, 3, nullptr};
    EXPECT_EQ(fleche(rien), 0);
    EXPECT_EQ(uv_.n, 0);
    EXPECT_EQ(pt_.n, 0);
    EXPECT_EQ(no_.n, 0);

    const PG3 garde_uv = uv_;
    uv_ = PG3{1, 42, nullptr};
    kit_test_fail_call("api_get_faces", 1);
    EXPECT_EQ(fleche(b), 1);
    kit_test_fail_call("", 0);
    EXPECT_EQ(uv_.n, 42);
    uv_ = garde_uv;
}

}  // namespace
