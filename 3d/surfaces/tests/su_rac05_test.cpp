// Blends of two surfaces on surface elements of a real database: the fillet of two planes is the
// cylinder of the radius tangent to both, against its closed form and against Open CASCADE's
// fillet of the same box edge; the blend curves run on its axis; failures leave no surface.
#include "su_test.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <array>
#include <chrono>

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "bdd.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::Patch;
using V = std::array<double, 3>;

V operator-(V a, V b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V operator+(V a, V b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V operator*(double k, V a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V cross(V a, V b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double norm(V a) { return std::sqrt(dot(a, a)); }
V unit(V a) { return (1 / norm(a)) * a; }

using sutest::plane;

using sutest::chain;
using sutest::samples;

// The values 6 to 10 of a blend record: coefficient, circle switch, circle tolerance, section
// mode, tolerance.
struct Options {
    double coef = 0.9, cercles = 0, tol_cercle = 0.001, mode = 0, tol = 0.01;
};

class Blends : public sutest::MarchPiece {
protected:
    // A blend element of the two supports written and executed; its result.
    int blend(int code, int s1, int c1, int s2, int c2, double r1, double r2, const Options& o, int* e)
    {
        const double v[5] = {o.coef, o.cercles, o.tol_cercle, o.mode, o.tol};
        int r = ecrit_surf_raccord(code, 0, 0, 0, 1, 20, 4, 6, 0, s1, c1, s2, c2, r1, r2, 0, v, e);
        if (r) return r;
        return exec_surf_raccord(code, *e);
    }
};

// The fillet of radius r between two planes through the z axis, the second at angle a from the
// first: for the side pair that blends, a cylinder of radius r about an axis parallel to z at
// distance r from both planes; its borders on the planes; its surface header and type.
TEST_F(Blends, TwoPlanesAtAnAngleGiveTheCylinderTangentToBoth)
{
    struct Cas {
        double angle, r;
        Options o;
    } cas[] = {
        {M_PI / 2, 0.3, {}},
        {M_PI / 3, 0.2, {}},
        {2 * M_PI / 3, 0.25, {}},
        {M_PI / 2, 0.3, {0.9, 1, 0.001, 0, 0.01}},  // non-rational sections
        {M_PI / 2, 0.3, {0.9, 0, 0.001, 1, 0.01}},  // every section, a tangent at each
        {M_PI / 2, 0.3, {0.9, 0, 0.001, 2.9, 0.01}},  // every section, the end tangents (2.9 reads as 2)
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.angle);
        SCOPED_TRACE(k.o.mode + 10 * k.o.cercles);
        const V z{0, 0, 1}, d1{1, 0, 0}, d2{std::cos(k.angle), std::sin(k.angle), 0};
        const V n1 = unit(cross(d1, z)), n2 = unit(cross(z, d2));
        const int a = sutest::surface_element(plane({0, 0, -1}, 2 * d1, 2 * z));
        const int b = sutest::surface_element(plane({0, 0, -1}, 2 * d2, 2 * z));
        int blends = 0;
        for (int c1 = 0; c1 < 2; c1++)
            for (int c2 = 0; c2 < 2; c2++) {
                SCOPED_TRACE(c1 * 2 + c2);
                int e = -1;
                const int r = blend(20258, a, c1, b, c2, k.r, k.r, k.o, &e);
                if (r == 100) continue;
                ASSERT_EQ(r, 0);
                blends++;
                const std::vector<int> es = chain(e);
                ASSERT_EQ(es.size(), 1u) << "one straight fillet";
                const std::vector<V> pts = samples(e);
                ASSERT_GT(pts.size(), 100u);
                // The axis is at r from both planes, on the side the surface lies.
                const V m = pts[pts.size() / 2];
                const double s1 = dot(m, n1) > 0 ? 1 : -1, s2 = dot(m, n2) > 0 ? 1 : -1;
                // c = s1 r n1 + alpha d1 with c . n2 = s2 r.
                const double alpha = (s2 * k.r - s1 * k.r * dot(n1, n2)) / dot(d1, n2);
                const V c = s1 * k.r * n1 + alpha * d1;
                double worst = 0, on1 = 1e9, on2 = 1e9;
                for (const V& p : pts) {
                    V q = p - c;
                    q = q - dot(q, z) * z;
                    worst = std::max(worst, std::fabs(norm(q) - k.r));
                    on1 = std::min(on1, std::fabs(dot(p, n1)));
                    on2 = std::min(on2, std::fabs(dot(p, n2)));
                }
                EXPECT_LT(worst, 2e-3 * k.r + 1e-4) << "a cylinder of radius r";
                EXPECT_LT(on1, 1e-3) << "touching the first plane";
                EXPECT_LT(on2, 1e-3) << "and the second";
                SURF h;
                init_surface(&h);
                ASSERT_EQ(l_struct_surface(&h, e), 1);
                EXPECT_EQ(h.nb, 20);
                EXPECT_EQ(h.nbu, 4);
                EXPECT_EQ(h.nbv, 6);
                EXPECT_GE(l_type(e), 110);
                EXPECT_LE(l_type(e), 114);
                EXPECT_EQ(h.cas, l_type(e) - 109);
                EXPECT_EQ(h.rat, l_type(e) == 111 || l_type(e) == 113);
                EXPECT_TRUE(l_exis(e));
                EXPECT_EQ(rc_plan_cre, 0);
            }
        EXPECT_GE(blends, 1) << "some pair of sides blends";
    }
}

// A box edge filleted by the oracle and by the blend of its two faces: every sampled point of
// our surface lies on the oracle's fillet face, and the oracle's fillet edges on our surface.
TEST_F(Blends, BoxEdgeAgainstTheOraclesFillet)
{
    const double R = 0.4;
    BRepPrimAPI_MakeBox box(2, 2, 2);
    BRepFilletAPI_MakeFillet fillet(box.Shape());
    // The edge along z through the origin.
    for (TopExp_Explorer x(box.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge ed = TopoDS::Edge(x.Current());
        double f, l;
        Handle(Geom_Curve) g = BRep_Tool::Curve(ed, f, l);
        const gp_Pnt p = g->Value((f + l) / 2);
        if (std::fabs(p.X()) < 1e-9 && std::fabs(p.Y()) < 1e-9) fillet.Add(R, ed);
    }
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    Handle(Geom_Surface) oracle;
    for (TopExp_Explorer x(fillet.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(x.Current()));
        if (s->DynamicType()->Name() == std::string("Geom_CylindricalSurface")) oracle = s;
    }
    ASSERT_FALSE(oracle.IsNull());
    // The faces x = 0 and y = 0 of the box.
    const int a = sutest::surface_element(plane({0, 0, 0}, {0, 2, 0}, {0, 0, 2}));
    const int b = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}));
    int inside = 0;
    for (int c1 = 0; c1 < 2; c1++)
        for (int c2 = 0; c2 < 2; c2++) {
            int e = -1;
            const int r = blend(20258, a, c1, b, c2, R, R, {}, &e);
            if (r == 100) continue;
            ASSERT_EQ(r, 0);
            const std::vector<V> pts = samples(e, 16);
            ASSERT_FALSE(pts.empty());
            const V m = pts[pts.size() / 2];
            if (m[0] < 0 || m[1] < 0) continue;  // a fillet outside the box
            inside++;
            double worst = 0;
            for (const V& p : pts) {
                GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p[0], p[1], p[2]), oracle);
                ASSERT_GT(pr.NbPoints(), 0);
                worst = std::max(worst, pr.LowerDistance());
            }
            EXPECT_LT(worst, 1e-3);
            double zmin = 1e9, zmax = -1e9;
            for (const V& p : pts) zmin = std::min(zmin, p[2]), zmax = std::max(zmax, p[2]);
            EXPECT_LT(zmin, 0.05) << "the fillet runs the edge's length";
            EXPECT_GT(zmax, 1.95);
        }
    EXPECT_EQ(inside, 1) << "one pair of sides fillets the inside of the box";
}

// The blend curves of the two planes of the box edge: for every pair of sides that blends, a
// curve along the edge, its points at equal distance from both planes.
TEST_F(Blends, BlendCurvesFollowTheFillet)
{
    const double R = 0.4;
    const int a = sutest::surface_element(plane({0, 0, 0}, {0, 2, 0}, {0, 0, 2}));
    const int b = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}));
    int found = 0;
    for (int c1 = 0; c1 < 2; c1++)
        for (int c2 = 0; c2 < 2; c2++) {
            SCOPED_TRACE(c1 * 2 + c2);
            const double v[5] = {0.9, 0, 0.001, 0, 0.01};
            int e = -1;
            ASSERT_EQ(ecrit_surf_raccord_courbe(20219, 0, 0, 0, 1, 20, 0, 7, a, c1, b, c2, R, R, 0, v, &e), 0);
            int x = 0;
            l_ent_his(0, &x, e);
            EXPECT_EQ(x, 20219);
            l_ent_his(3, &x, e);
            EXPECT_EQ(x, 7);
            const int r = exec_surf_raccord_courbe(20262, e);
            if (r == 100) continue;
            ASSERT_EQ(r, 0);
            found++;
            COURBE k;
            init_courbe(&k);
            ASSERT_EQ(l_struct_courbe(&k, e), 1);
            ASSERT_GT(k.nbp, 1);
            EXPECT_EQ(k.nb, 20);
            double worst = 0, zmin = 1e9, zmax = -1e9;
            for (int i = 0; i <= 50; i++) {
                double p[3];
                const double t = k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / 50;
                pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, t, p);
                worst = std::max(worst, std::fabs(std::fabs(p[0]) - std::fabs(p[1])));
                zmin = std::min(zmin, p[2]), zmax = std::max(zmax, p[2]);
            }
            EXPECT_LT(worst, 0.01) << "on the bisector of the two planes";
            EXPECT_LT(zmin, 0.05);
            EXPECT_GT(zmax, 1.95);
        }
    EXPECT_GE(found, 1);
}

// Failures of the executor: no record (119), a support number beyond the table (-1641), a
// support of two patches (280), supports too far apart for the radius (100, in bounded time).
// The command element is marked not existing and no surface is stored in it.
TEST_F(Blends, FailuresStoreNoSurface)
{
    const int a = sutest::surface_element(plane({0, 0, 0}, {0, 2, 0}, {0, 0, 2}));
    const int b = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}));
    const int far = sutest::surface_element(plane({50, 50, 0}, {2, 0, 0}, {0, 0, 2}));
    const int two = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}), 2, 1);
    const int bare = batest::Base::element(103, {0, 0, 0});
    EXPECT_EQ(exec_surf_raccord(20258, bare), 119);
    struct Cas {
        int s1, s2, code;
    } cas[] = {{a, far, 100}, {a, two, 280}, {a, MAXELT_gen + 3, -1641}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.code);
        const double v[5] = {0.9, 0, 0.001, 0, 0.01};
        int e = -1;
        ASSERT_EQ(ecrit_surf_raccord(20258, 0, 0, 0, 1, 20, 4, 4, 0, k.s1, 0, k.s2, 0, 0.4, 0.4, 0, v, &e), 0);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(exec_surf_raccord(20258, e), k.code);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10.0);
        EXPECT_FALSE(l_exis(e));
        EXPECT_EQ(chain(e).size(), 1u) << "no result element added";
        SURF h;
        init_surface(&h);
        ASSERT_EQ(l_struct_surface(&h, e), 1);
        EXPECT_EQ(h.nbcu * h.nbcv, 1);
        CARREAU c;
        init_carreau(&c);
        if (l_carreau_surface(&c, 0, 0, e) == 1) {
            EXPECT_LE(c.nbpu * c.nbpv, 0) << "the empty patch of the writer";
        }
    }
    (void)b;
}

// The writer's record, slot by slot; 20259 adds one limited copy of each support first.
TEST_F(Blends, WriterRecordsTheBlendSlotBySlot)
{
    const int a = sutest::surface_element(plane({0, 0, 0}, {0, 2, 0}, {0, 0, 2}));
    const int b = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}));
    for (int code : {20258, 20259}) {
        SCOPED_TRACE(code);
        const double v[5] = {0.7, 1, 0.002, 2, 0.05};
        int e = -1;
        ASSERT_EQ(ecrit_surf_raccord(code, 2, 3, 4, 5, 20, 4, 6, 0, a, 1, b, 0, 0.4, 0.6, 3, v, &e), 0);
        int x[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; i++) l_ent_his(i, &x[i], e);
        EXPECT_EQ(x[0], code);
        EXPECT_EQ(x[1], 20214);
        EXPECT_EQ(x[2], code == 20259 ? 3 : 1);
        TRIPLET t;
        init_triplet(&t);
        ASSERT_TRUE(l_tri_his(0, &t, e));
        EXPECT_EQ(t.p0, a);
        EXPECT_EQ(t.m0, 1);
        EXPECT_EQ(t.p1, b);
        EXPECT_EQ(t.m1, 0);
        EXPECT_EQ(t.pt[0], 0.4);
        EXPECT_EQ(t.pt[1], 0.6);
        int loi = 0;
        l_mod_his(0, &loi, e);
        EXPECT_EQ(loi, 3);
        for (int i = 0; i < 5; i++) {
            double d = 0;
            l_dou_his(6 + i, &d, e);
            EXPECT_EQ(d, v[i]);
        }
        if (code == 20259)
            for (int s = 0; s < 2; s++) {
                init_triplet(&t);
                ASSERT_TRUE(l_tri_his(1 + s, &t, e));
                EXPECT_EQ(t.p0, e - 2 + s) << "the copies come first";
                int h = 0;
                l_ent_his(0, &h, t.p0);
                EXPECT_EQ(h, 30000);
            }
        EXPECT_EQ(l_type(e), 103);
        EXPECT_EQ(l_trait(e), 2);
        EXPECT_EQ(l_couche(e), 3);
        EXPECT_EQ(l_ngda(e), 4);
        EXPECT_EQ(l_color(e), 5);
    }
}

// The limited variant: the fillet made, both supports' copies limited along it and the supports
// kept as they were.
TEST_F(Blends, LimitedBlendLimitsBothCopies)
{
    const int a = sutest::surface_element(plane({0, 0, 0}, {0, 2, 0}, {0, 0, 2}));
    const int b = sutest::surface_element(plane({0, 0, 0}, {2, 0, 0}, {0, 0, 2}));
    int made = 0;
    for (int c1 = 0; c1 < 2 && !made; c1++)
        for (int c2 = 0; c2 < 2 && !made; c2++) {
            int e = -1;
            const int r = blend(20259, a, c1, b, c2, 0.4, 0.4, {}, &e);
            if (r == 100) continue;
            ASSERT_EQ(r, 0);
            made++;
            for (int s : {a, b}) {
                CARREAU c;
                init_carreau(&c);
                ASSERT_EQ(l_carreau_surface(&c, 0, 0, s), 1);
                EXPECT_EQ(c.nbcl, 0) << "the supports are not limited";
            }
            TRIPLET t1, t2;
            init_triplet(&t1), init_triplet(&t2);
            ASSERT_TRUE(l_tri_his(1, &t1, e));
            ASSERT_TRUE(l_tri_his(2, &t2, e));
            EXPECT_EQ(t1.p0, e - 2);
            EXPECT_EQ(t2.p0, e - 1);
            for (int copy : {t1.p0, t2.p0}) {
                CARREAU c;
                init_carreau(&c);
                ASSERT_EQ(l_carreau_surface(&c, 0, 0, copy), 1);
                EXPECT_GE(c.nbcl, 1) << "the copy is limited along the fillet";
            }
        }
    EXPECT_EQ(made, 1);
}

}  // namespace
