// Wire elements made from the edges of solids: segments, circles and curves checked against the
// kernel's own edges, in the frame of another plane, and the runs that make nothing or stop.
#include "ai_plan.h"
#include "ai_prof_test.h"

#include "bd_cou.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using aitest::P;

// A point of plane 2 (ai_plan.h) in base coordinates.
P vers_base(const gp_Pnt& p) { return {100 + p.X(), 50 - p.Z(), p.Y()}; }

// The NURBS of a curve record (weighted poles, knots over [0, 1]), as the kernel's curve.
Handle(Geom_BSplineCurve) nurbs(const COURBE& c)
{
    TColgp_Array1OfPnt poles(1, c.nbp);
    TColStd_Array1OfReal poids(1, c.nbp);
    for (int i = 0; i < c.nbp; ++i) {
        const double* p = c.adrpts + 4 * i;
        poles(i + 1) = gp_Pnt(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
        poids(i + 1) = p[3];
    }
    std::map<double, int> noeuds;
    for (int i = 0; i < c.nbn; ++i) noeuds[c.adrnod[i]]++;
    TColStd_Array1OfReal k(1, int(noeuds.size()));
    TColStd_Array1OfInteger m(1, int(noeuds.size()));
    int i = 1;
    for (const auto& [v, n] : noeuds) k(i) = v, m(i) = n, ++i;
    return new Geom_BSplineCurve(poles, poids, k, m, c.deg);
}

class Fils : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        bstate[BS_TOUTES_ARETES] = 0;
        istate[IS_PLAN_ACTIF] = 1;
        istate[IS_COUCHE] = 6, istate[IS_COULEUR] = 7, istate[IS_TRAIT] = 2, istate[IS_NB_COURBES] = 16;
    }
    static int fin()
    {
        int n = 0;
        while (!fin_elt(n)) ++n;
        return n;
    }
    // The elements from `premier` on: their types and coordinate arrays.
    struct Elt {
        int n, type, plan, couche, couleur, trait;
        std::vector<P> pts;
    };
    static std::vector<Elt> nouveaux(int premier)
    {
        std::vector<Elt> v;
        for (int n = premier; !fin_elt(n); ++n) {
            double t[9] = {};
            int32_t k = 3;
            l_tabfca(3, &k, t, n);
            Elt e{n, l_type(n), l_plan(n), l_couche(n), l_color(n), l_trait(n), {}};
            for (int i = 0; i < k; ++i) e.pts.push_back({t[3 * i], t[3 * i + 1], t[3 * i + 2]});
            v.push_back(e);
        }
        return v;
    }
    static std::vector<EDGE*> aretes(BODY* b)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        std::vector<EDGE*> r;
        for (int i = 0; i < l.count(); ++i) r.push_back(static_cast<EDGE*>(l[i]));
        return r;
    }
    static int premiere(BODY* b, GeomAbs_CurveType genre)
    {
        const std::vector<EDGE*> a = aretes(b);
        for (size_t i = 0; i < a.size(); ++i)
            if (BRepAdaptor_Curve(aitest::arete_occ(a[i])).GetType() == genre) return int(i);
        return -1;
    }
    static BODY* prisme(const TopoDS_Wire& w)
    {
        return kit::make_registered_body(
            BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w).Face(), gp_Vec(0, 0, 5)).Shape());
    }
};

// Flag 454: the twelve edges of a box become twelve segments, exactly the box's edges, on the
// solid's plane in the state's layer, colour and line style; the solid keeps its body.
TEST_F(Fils, EveryEdgeOfABoxBecomesASegment)
{
    BODY* b = aitest::boite(10, 20, 30);
    const int s = solide(150, b);
    e_plan(1, s);
    bstate[BS_TOUTES_ARETES] = 1;
    const int avant = fin();
    ASSERT_EQ(a6_transf_body_2d(s, 999), 0);
    const std::vector<Elt> v = nouveaux(avant);
    ASSERT_EQ(v.size(), 12u);
    // The box's edges: corner pairs that differ along one axis.
    std::set<std::pair<P, P>> attendues, obtenues;
    for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 3; ++a)
            if (!(i & (1 << a))) {
                const int j = i | (1 << a);
                const P p{10.0 * (i & 1), 20.0 * ((i >> 1) & 1), 30.0 * ((i >> 2) & 1)};
                const P q{10.0 * (j & 1), 20.0 * ((j >> 1) & 1), 30.0 * ((j >> 2) & 1)};
                attendues.insert({p, q});
            }
    auto arrondi = [](P p) {
        for (double& x : p) x = std::round(x * 1e6) / 1e6 + 0.0;
        return p;
    };
    for (const Elt& e : v) {
        EXPECT_EQ(e.type, 2);
        EXPECT_EQ(std::vector<int>({e.plan, e.couche, e.couleur, e.trait}), (std::vector<int>{1, 6, 7, 2}));
        EXPECT_TRUE(l_exis(e.n));
        ASSERT_EQ(e.pts.size(), 2u);
        obtenues.insert(std::minmax(arrondi(e.pts[0]), arrondi(e.pts[1])));
    }
    EXPECT_EQ(obtenues, attendues);
    EXPECT_EQ(corps(s), b);
}

// A full circle: one element of type 66, its curve record the circle of the edge, its three
// points on it; an edge number equal to the count and a solid without body make nothing.
TEST_F(Fils, ACircleAndTheRunsThatMakeNothing)
{
    BODY* b = aitest::cylindre(4, 9);
    const int s = solide(150, b);
    const int k = premiere(b, GeomAbs_Circle);
    ASSERT_GE(k, 0);
    int avant = fin();
    ASSERT_EQ(a6_transf_body_2d(s, k), 0);
    const std::vector<Elt> v = nouveaux(avant);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].type, 66);
    ASSERT_EQ(v[0].pts.size(), 3u);
    const gp_Circ cercle = BRepAdaptor_Curve(aitest::arete_occ(aretes(b)[size_t(k)])).Circle();
    for (const P& p : v[0].pts) {
        EXPECT_NEAR(cercle.Distance(gp_Pnt(p[0], p[1], p[2])), 0, 1e-6);
        EXPECT_NEAR(p[2], cercle.Location().Z(), 1e-9);
    }
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(l_struct_courbe(&c, v[0].n), 1);
    EXPECT_EQ(c.nb, 16);
    EXPECT_EQ(c.rat, 1);
    Handle(Geom_BSplineCurve) g = nurbs(c);
    for (int i = 0; i <= 12; ++i) {
        const double t = g->FirstParameter() + (g->LastParameter() - g->FirstParameter()) * i / 12;
        EXPECT_NEAR(cercle.Distance(g->Value(t)), 0, 1e-6) << t;
    }

    const int n = int(aretes(b).size());
    avant = fin();
    EXPECT_EQ(a6_transf_body_2d(s, n), 1);
    EXPECT_EQ(a6_transf_body_2d(s, -1), 1);
    EXPECT_EQ(a6_transf_body_2d(solide(150, nullptr), 0), 1);
    EXPECT_EQ(fin(), avant + 1) << "only the empty solid was added";
}

// Curves that are not circles become curves of type 103 whose points lie on the edge, boxed by
// their control points: a free spline and, on plane 2 seen from plane 1, half an ellipse, whose
// weighted control points are moved as points.
TEST_F(Fils, SplinesAndEllipsesBecomeCurvesOnTheEdge)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 4);
    pts->SetValue(1, gp_Pnt(0, 0, 0));
    pts->SetValue(2, gp_Pnt(3, 2, 0));
    pts->SetValue(3, gp_Pnt(6, 1, 0));
    pts->SetValue(4, gp_Pnt(9, 0, 0));
    GeomAPI_Interpolate it(pts, false, 1e-9);
    it.Perform();
    const TopoDS_Wire libre = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(it.Curve()).Edge(),
                                                      BRepBuilderAPI_MakeEdge(gp_Pnt(9, 0, 0), gp_Pnt(0, 0, 0)).Edge())
                                  .Wire();
    const gp_Elips el(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 6, 2);
    const TopoDS_Wire ellipse = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(el, 0, M_PI).Edge(),
                                                        BRepBuilderAPI_MakeEdge(gp_Pnt(-6, 0, 0), gp_Pnt(6, 0, 0)).Edge())
                                    .Wire();
    aitest::plan_2_tourne();
    const struct {
        const char* quoi;
        TopoDS_Wire fil;
        GeomAbs_CurveType genre;
        int plan;
    } cas[] = {
        {"spline", libre, GeomAbs_BSplineCurve, 1},
        {"ellipse on plane 2", ellipse, GeomAbs_Ellipse, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        BODY* b = prisme(c.fil);
        const int s = solide(150, b);
        e_plan(c.plan, s);
        const int k = premiere(b, c.genre);
        ASSERT_GE(k, 0);
        const int avant = fin();
        ASSERT_EQ(a6_transf_body_2d(s, k), 0);
        const std::vector<Elt> v = nouveaux(avant);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].type, 103);
        EXPECT_EQ(v[0].plan, c.plan);
        COURBE co;
        init_courbe(&co);
        ASSERT_EQ(l_struct_courbe(&co, v[0].n), 1);
        Handle(Geom_BSplineCurve) g = nurbs(co);
        // The edge in the frame the points were written in.
        double f, l;
        Handle(Geom_Curve) arete = BRep_Tool::Curve(aitest::arete_occ(aretes(b)[size_t(k)]), f, l);
        std::vector<gp_Pnt> sur_arete;
        for (int i = 0; i <= 200; ++i) {
            const gp_Pnt q = arete->Value(f + (l - f) * i / 200);
            const P r = c.plan == 2 ? vers_base(q) : P{q.X(), q.Y(), q.Z()};
            sur_arete.emplace_back(r[0], r[1], r[2]);
        }
        double pire = 0;
        for (int i = 0; i <= 20; ++i) {
            const gp_Pnt q = g->Value(g->FirstParameter() + (g->LastParameter() - g->FirstParameter()) * i / 20);
            double d = 1e9;
            for (const gp_Pnt& a : sur_arete) d = std::min(d, q.Distance(a));
            pire = std::max(pire, d);
        }
        // The edge sampled at 200 points: the chord gap bounds the distance.
        EXPECT_LT(pire, 0.1);
        // The ends are the edge's ends, exactly.
        const gp_Pnt a0 = sur_arete.front(), a1 = sur_arete.back();
        const gp_Pnt g0 = g->Value(g->FirstParameter()), g1 = g->Value(g->LastParameter());
        EXPECT_NEAR(std::min(g0.Distance(a0), g0.Distance(a1)), 0, 1e-6);
        EXPECT_NEAR(std::min(g1.Distance(a0), g1.Distance(a1)), 0, 1e-6);
        // The coordinate array is the box of the control points.
        double boite[6];
        cal_max_min_liste_points(co.nbp, co.adrpts, 1, boite);
        ASSERT_EQ(v[0].pts.size(), 2u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(v[0].pts[0][size_t(i)], boite[i]);
            EXPECT_DOUBLE_EQ(v[0].pts[1][size_t(i)], boite[3 + i]);
        }
    }
}

// A circle too small to convert (its three points within the tolerance) stops the run with the
// conversion's code: the segments converted before it stay, and no element is left for the
// circle.
TEST_F(Fils, AFailedCircleLeavesNoEmptyElement)
{
    BODY* b = aitest::cylindre(3e-5, 2);
    const int s = solide(150, b);
    bstate[BS_TOUTES_ARETES] = 1;
    const std::vector<EDGE*> a = aretes(b);
    int droites_avant = 0;
    for (EDGE* e : a) {
        if (BRepAdaptor_Curve(aitest::arete_occ(e)).GetType() == GeomAbs_Circle) break;
        droites_avant += BRepAdaptor_Curve(aitest::arete_occ(e)).GetType() == GeomAbs_Line;
    }
    const int avant = fin();
    const int r = a6_transf_body_2d(s, 0);
    EXPECT_NE(r, 0);
    EXPECT_NE(r, 1);
    const std::vector<Elt> v = nouveaux(avant);
    EXPECT_EQ(int(v.size()), droites_avant);
    for (const Elt& e : v) {
        EXPECT_EQ(e.type, 2);
        EXPECT_EQ(e.pts.size(), 2u);
    }
}

}  // namespace
