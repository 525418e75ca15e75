// Edges of solids read as segments, arcs, circles and curves, checked against the kernel's own
// edges: ends, ratios, modifiers, the curve records, and the reader under the kit's faults.
#include "ai_are.h"
#include "ai_prof_test.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Elips.hxx>

#include <string>
#include <vector>

namespace {

using aitest::P;

class Aretes : public aitest::Profils {
  protected:
    // The kit edges of a body, in the order the readers number them.
    static std::vector<EDGE*> aretes(BODY* b)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        std::vector<EDGE*> r;
        for (int i = 0; i < l.count(); ++i) r.push_back(static_cast<EDGE*>(l[i]));
        return r;
    }
    // The first edge whose kernel curve is of that kind.
    static int premiere(BODY* b, GeomAbs_CurveType genre)
    {
        const std::vector<EDGE*> a = aretes(b);
        for (size_t i = 0; i < a.size(); ++i)
            if (BRepAdaptor_Curve(aitest::arete_occ(a[i])).GetType() == genre) return int(i);
        return -1;
    }
    static P p(const double* d) { return {d[0], d[1], d[2]}; }
    // A prism of height 5 on a closed wire.
    static BODY* prisme(const TopoDS_Wire& w)
    {
        return kit::make_registered_body(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w).Face(), gp_Vec(0, 0, 5)).Shape());
    }
    // Half an ellipse closed by its axis.
    static BODY* demi_ellipse()
    {
        gp_Elips el(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 6, 2);
        TopoDS_Edge a = BRepBuilderAPI_MakeEdge(el, 0, M_PI).Edge();
        TopoDS_Edge l = BRepBuilderAPI_MakeEdge(gp_Pnt(-6, 0, 0), gp_Pnt(6, 0, 0)).Edge();
        return prisme(BRepBuilderAPI_MakeWire(a, l).Wire());
    }
    // A free curve through four points, closed by a segment.
    static BODY* libre()
    {
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 4);
        pts->SetValue(1, gp_Pnt(0, 0, 0));
        pts->SetValue(2, gp_Pnt(3, 2, 0));
        pts->SetValue(3, gp_Pnt(6, 1, 0));
        pts->SetValue(4, gp_Pnt(9, 0, 0));
        GeomAPI_Interpolate it(pts, false, 1e-9);
        it.Perform();
        TopoDS_Edge c = BRepBuilderAPI_MakeEdge(it.Curve()).Edge();
        TopoDS_Edge l = BRepBuilderAPI_MakeEdge(gp_Pnt(9, 0, 0), gp_Pnt(0, 0, 0)).Edge();
        return prisme(BRepBuilderAPI_MakeWire(c, l).Wire());
    }
    // The farthest point of the curve record (sampled through its kit spline) from the edge.
    static double ecart_courbe(COURBE* c, EDGE* e)
    {
        bs3_curve b = nullptr;
        EXPECT_EQ(transforme_courbe_bs3(c, &b), 0);
        if (!b) return 1e9;
        double f, l;
        Handle(Geom_Curve) g = BRep_Tool::Curve(aitest::arete_occ(e), f, l);
        const interval r = bs3_curve_range(b);
        double pire = 0;
        for (int i = 0; i <= 20; ++i) {
            const position q = bs3_curve_position(r.start_pt() + r.length() * i / 20, b);
            pire = std::max(pire, GeomAPI_ProjectPointOnCurve(gp_Pnt(q.x(), q.y(), q.z()), g).LowerDistance());
        }
        bs3_curve_delete(b);
        return pire;
    }
};

constexpr double NON = 777;  // a value no reader writes

// The modifier cases of the Part on a box: ends in and against the edge's order, end codes that
// write nothing, edge numbers out of range, the recoding of a picked point.
TEST_F(Aretes, ModifiersOnABox)
{
    BODY* b = aitest::boite(10, 20, 30);
    const int e = solide(150, b);
    const std::vector<EDGE*> a = aretes(b);
    ASSERT_EQ(a.size(), 12u);
    const P A = aitest::debut(a[2]), B = aitest::fin(a[2]);
    struct Cas {
        int modif, res;
        bool ecrit;
        P premier, second;
    };
    const Cas cas[] = {
        {20, 0, true, A, B}, {21, 0, true, A, B}, {22, 0, true, B, A}, {37, 0, false, {}, {}}, {120, 1, false, {}, {}},
        {-10, 1, false, {}, {}},
    };
    for (const Cas& c : cas) {
        double p1[3] = {NON, NON, NON}, p2[3] = {NON, NON, NON};
        EXPECT_EQ(a6_lit_modf(e, c.modif, p1, p2), c.res) << c.modif;
        if (c.ecrit) {
            EXPECT_LT(aitest::dist(p(p1), c.premier), 1e-9) << c.modif;
            EXPECT_LT(aitest::dist(p(p2), c.second), 1e-9) << c.modif;
        } else {
            EXPECT_EQ(p(p1), (P{NON, NON, NON})) << c.modif;
            EXPECT_EQ(p(p2), (P{NON, NON, NON})) << c.modif;
        }
    }
    // Modifier 22: a segment of A and B, its third point zero; the extrema as the modifier asks.
    int type = 0;
    double fca[9];
    ASSERT_EQ(a6_lit_fca(e, 22, &type, fca), 0);
    EXPECT_EQ(type, 2);
    EXPECT_LT(aitest::dist(p(fca), A), 1e-9);
    EXPECT_LT(aitest::dist(p(fca + 3), B), 1e-9);
    EXPECT_EQ(p(fca + 6), (P{0, 0, 0}));
    ASSERT_EQ(a6_lit_extrema_eltgeo(fca, 22, e), 0);
    EXPECT_LT(aitest::dist(p(fca), B), 1e-9);
    EXPECT_LT(aitest::dist(p(fca + 3), A), 1e-9);
    ASSERT_EQ(a6_lit_type(e, 22, &type), 0);
    EXPECT_EQ(type, 2);
    // The whole edge count, one past it, and the recoding at edge 4.
    type = -5;
    EXPECT_EQ(a6_lit_type(e, int(a.size()) * 10, &type), 1);
    EXPECT_EQ(type, -5);
    const P C = aitest::debut(a[4]), D = aitest::fin(a[4]);
    const P ailleurs = {(C[0] + D[0]) / 2, (C[1] + D[1]) / 2, (C[2] + D[2]) / 2};
    for (const auto& [pt, attendu] : {std::pair{D, 41}, std::pair{C, 40}, std::pair{ailleurs, 40}}) {
        int m = -1;
        EXPECT_EQ(a6_recode_modf(e, 4, pt.data(), &m), 0);
        EXPECT_EQ(m, attendu);
    }
    int m = -1;
    EXPECT_EQ(a6_recode_modf(e, 12, D.data(), &m), 1);
    EXPECT_EQ(m, 120);
    double o1[3], o2[3];
    ASSERT_EQ(a6_lit_ordre(e, 4, o1, o2), 0);
    EXPECT_LT(aitest::dist(p(o1), C), 1e-9);
    EXPECT_LT(aitest::dist(p(o2), D), 1e-9);
    EXPECT_EQ(a6_decode_modificateur(37, &m, &type), 0);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(type, 7);
}

// Edge counts: a triangular prism, a box, an element that is not a solid, a solid without body.
TEST_F(Aretes, EdgeCounts)
{
    // The triangle's three sides swept by the profile sweep.
    const int s1 = segment({0, 0, 0}, {4, 0, 0}), s2 = segment({4, 0, 0}, {0, 3, 0}), s3 = segment({0, 3, 0}, {0, 0, 0});
    chaine({s1, s2, s3});
    EDGE** a = nullptr;
    int n = 0;
    ASSERT_EQ(cree_profil_edges(0, s1, &a, &n), 0);
    BODY* prisme = nullptr;
    ASSERT_EQ(rswp_profil(n, a, vector(0, 0, 5), &prisme), 0);
    freeC(a, n * sizeof(EDGE*));
    EXPECT_EQ(a6_lit_nb_arete(solide(153, prisme)), 9);
    EXPECT_EQ(a6_lit_nb_arete(solide(153, aitest::boite(1, 1, 1))), 12);
    EXPECT_EQ(a6_lit_nb_arete(segment({0, 0, 0}, {1, 0, 0})), 0);
    EXPECT_EQ(a6_lit_nb_arete(solide(150, nullptr)), 0);
    double p1[3];
    EXPECT_EQ(a6_point_coef(solide(150, nullptr), 0, 0.5, p1), 1);
}

// Circles and arcs: the whole circle's three points, the arc's ends and middle, the ratio on the
// arc, and circle records that lie on their edges.
TEST_F(Aretes, CirclesAndArcs)
{
    BODY* cyl = aitest::cylindre(3, 5);
    const int ec = solide(161, cyl);
    const int ic = premiere(cyl, GeomAbs_Circle);
    ASSERT_GE(ic, 0);
    EDGE* cercle = aretes(cyl)[size_t(ic)];
    EXPECT_NEAR(cercle->end_param() - cercle->start_param(), 2 * M_PI, 1e-12);
    int type = 0;
    double fca[9];
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(a6_lit_elt(ec, ic * 10, &type, fca, &c), 0);
    EXPECT_EQ(type, 66);
    const curve& eq = cercle->geometry()->equation();
    const double s = cercle->start_param(), f = cercle->end_param();
    const position attendus[3] = {eq.eval_position(s + 2 * (f - s) / 3), eq.eval_position(s), eq.eval_position(s + (f - s) / 3)};
    for (int k = 0; k < 3; ++k) {
        const P q = p(fca + 3 * k);
        EXPECT_LT(aitest::dist(q, {attendus[k].x(), attendus[k].y(), attendus[k].z()}), 1e-9) << k;
        EXPECT_NEAR(std::hypot(q[0], q[1]), 3, 1e-9) << k;
        for (int j = 0; j < k; ++j) EXPECT_GT(aitest::dist(q, p(fca + 3 * j)), 1) << k << j;
    }
    EXPECT_EQ(c.rat, 1);
    EXPECT_EQ(c.cas, c.nbn ? 4 : 2);
    EXPECT_LT(ecart_courbe(&c, cercle), 1e-7);
    libere_courbe(c);
    // The far end of the whole circle is its point at two thirds.
    double p1[3], p2[3];
    ASSERT_EQ(a6_lit_modf(ec, ic * 10 + 2, p1, p2), 0);
    EXPECT_LT(aitest::dist(p(p1), p(fca)), 1e-9);
    EXPECT_LT(aitest::dist(p(p2), p(fca + 3)), 1e-9);

    // Half a cylinder: its arcs.
    BODY* demi = kit::make_registered_body(BRepPrimAPI_MakeCylinder(3, 5, M_PI).Shape());
    const int ed = solide(150, demi);
    const int ia = premiere(demi, GeomAbs_Circle);
    ASSERT_GE(ia, 0);
    EDGE* arc = aretes(demi)[size_t(ia)];
    init_courbe(&c);
    ASSERT_EQ(a6_lit_elt(ed, ia * 10, &type, fca, &c), 0);
    EXPECT_EQ(type, 63);
    EXPECT_LT(aitest::dist(p(fca), aitest::fin(arc)), 1e-9);
    EXPECT_LT(aitest::dist(p(fca + 3), aitest::debut(arc)), 1e-9);
    EXPECT_LT(aitest::dist(p(fca + 6), aitest::milieu(arc)), 1e-9);
    EXPECT_LT(ecart_courbe(&c, arc), 1e-7);
    libere_courbe(c);
    struct Cas {
        int bout;
        double coef;
        P attendu;
    };
    for (const Cas& k : {Cas{0, 0.5, aitest::milieu(arc)}, Cas{2, 0.5, aitest::milieu(arc)}, Cas{0, 0, aitest::debut(arc)},
                         Cas{2, 0, aitest::fin(arc)}}) {
        double q[3] = {NON, NON, NON};
        ASSERT_EQ(a6_point_coef(ed, ia * 10 + k.bout, k.coef, q), 0);
        EXPECT_LT(aitest::dist(p(q), k.attendu), 1e-9) << k.bout << " " << k.coef;
    }
}

// Ellipses and free curves: type 103, the box of the record's control points, the middle point,
// a record that lies on the edge, and no kit spline left behind.
TEST_F(Aretes, EllipsesAndFreeCurves)
{
    struct Cas {
        const char* quoi;
        BODY* corps;
        GeomAbs_CurveType genre;
    };
    for (const Cas& k : {Cas{"ellipse", demi_ellipse(), GeomAbs_Ellipse}, Cas{"curve", libre(), GeomAbs_BSplineCurve}}) {
        const int e = solide(150, k.corps);
        const int i = premiere(k.corps, k.genre);
        ASSERT_GE(i, 0) << k.quoi;
        EDGE* a = aretes(k.corps)[size_t(i)];
        int type = 0;
        double fca[9];
        COURBE c;
        init_courbe(&c);
        // The body's geometry entities are made once, at the first look.
        double p1[3], p2[3];
        a6_lit_modf(e, i * 10, p1, p2);
        const kit_counts avant = kit_live_counts();
        ASSERT_EQ(a6_lit_elt(e, i * 10, &type, fca, &c), 0) << k.quoi;
        EXPECT_TRUE(kit_live_counts() == avant) << k.quoi << ": the spline is deleted";
        EXPECT_EQ(type, 103) << k.quoi;
        EXPECT_EQ(c.rat, 1);
        ASSERT_GT(c.nbp, 0);
        for (int j = 0; j < 3; ++j) {
            double lo = 1e300, hi = -1e300;
            for (int n = 0; n < c.nbp; ++n) {
                const double v = c.adrpts[4 * n + j] / c.adrpts[4 * n + 3];
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
            EXPECT_NEAR(fca[j], lo, 1e-9) << k.quoi << j;
            EXPECT_NEAR(fca[3 + j], hi, 1e-9) << k.quoi << j;
        }
        EXPECT_LT(aitest::dist(p(fca + 6), aitest::milieu(a)), 1e-6) << k.quoi;
        EXPECT_LT(ecart_courbe(&c, a), 1e-6) << k.quoi;
        libere_courbe(c);
        // The ends, and a point at a ratio on the spline, on the edge.
        ASSERT_EQ(a6_lit_modf(e, i * 10, p1, p2), 0);
        EXPECT_LT(aitest::dist(p(p1), aitest::debut(a)), 1e-9) << k.quoi;
        EXPECT_LT(aitest::dist(p(p2), aitest::fin(a)), 1e-9) << k.quoi;
        double q[3];
        ASSERT_EQ(a6_point_coef(e, i * 10, 0.3, q), 0);
        double f, l;
        Handle(Geom_Curve) g = BRep_Tool::Curve(aitest::arete_occ(a), f, l);
        EXPECT_LT(GeomAPI_ProjectPointOnCurve(gp_Pnt(q[0], q[1], q[2]), g).LowerDistance(), 1e-6) << k.quoi;
        EXPECT_TRUE(kit_live_counts() == avant) << k.quoi;
    }
}

// Each kit step of the core reader failed in turn: 1, or the whole answer; nothing left behind.
TEST_F(Aretes, FaultSweep)
{
    BODY* b = demi_ellipse();
    const int e = solide(150, b);
    const int i = premiere(b, GeomAbs_Ellipse);
    double p1[3], p2[3], fca[9];
    int type = 0;
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(a6_lit_tous_modf(e, i, 0, -1, p1, p2, &type, fca, &c), 0);
    libere_courbe(c);
    const std::vector<double> bon(fca, fca + 9);
    const kit_counts avant = kit_live_counts();
    bool fin = false;
    for (long n = 1; n < 2000 && !fin; ++n) {
        init_courbe(&c);
        type = 0;
        kit_test_fail_at(n);
        const int r = a6_lit_tous_modf(e, i, 0, -1, p1, p2, &type, fca, &c);
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        if (r == 0) {
            EXPECT_EQ(type, 103) << n;
            for (int j = 0; j < 9; ++j) EXPECT_NEAR(fca[j], bon[size_t(j)], 1e-9) << n;
        } else {
            EXPECT_EQ(r, 1) << n;
        }
        if (c.adrpts || c.adrnod) libere_courbe(c);
        EXPECT_TRUE(kit_live_counts() == avant) << n;
    }
    EXPECT_TRUE(fin);
}

}  // namespace
