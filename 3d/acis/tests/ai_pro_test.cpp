// Profiles drawn in the piece as kit edges, read back from the kernel; curve records to kit
// splines and back, against an evaluation of their own.
#include "ai_prof_test.h"

#include <GeomAbs_CurveType.hxx>
#include <Geom_BSplineCurve.hxx>

#include <random>

namespace {

using aitest::debut;
using aitest::dist;
using aitest::fin;
using aitest::milieu;
using aitest::P;

class Profil : public aitest::Profils {};

GeomAbs_CurveType genre(EDGE* e) { return BRepAdaptor_Curve(aitest::arete_occ(e)).GetType(); }

struct Resultat {
    int r = -1;
    EDGE** a = nullptr;
    int n = -1;
};

Resultat convertit(int premier, int plan = 0)
{
    Resultat x;
    x.r = cree_profil_edges(plan, premier, &x.a, &x.n);
    return x;
}

#define EXPECT_PT(a, b) EXPECT_LT(dist(a, b), 1e-7) << "(" << (a)[0] << "," << (a)[1] << "," << (a)[2] << ")"

// A circle gives one closed edge, a rectangle four sides, an oblong four edges whose second and
// fourth are half circles bulging out of it, drawn either way round.
TEST_F(Profil, ElementsGiveTheirEdges)
{
    {
        const Resultat x = convertit(cercle({3, 4, 0}, 2));
        ASSERT_EQ(x.r, 0);
        ASSERT_EQ(x.n, 1);
        EXPECT_EQ(genre(x.a[0]), GeomAbs_Circle);
        EXPECT_PT(debut(x.a[0]), fin(x.a[0]));
        EXPECT_NEAR(BRepAdaptor_Curve(aitest::arete_occ(x.a[0])).Circle().Radius(), 2, 1e-9);
        libere(x.a, x.n);
    }
    {
        const int r = rectangle({0, 0, 0}, {10, 20, 0});
        double pts[9];
        lit_extrema_eltgeo(pts, r);
        const P P0{pts[0], pts[1], pts[2]}, P1{pts[3], pts[4], pts[5]}, P2{pts[6], pts[7], pts[8]};
        const P P3{P0[0] + P1[0] - P2[0], P0[1] + P1[1] - P2[1], 0};
        const Resultat x = convertit(r);
        ASSERT_EQ(x.r, 0);
        ASSERT_EQ(x.n, 4);
        const P coins[5] = {P0, P2, P1, P3, P0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(genre(x.a[i]), GeomAbs_Line);
            EXPECT_PT(debut(x.a[i]), coins[i]);
            EXPECT_PT(fin(x.a[i]), coins[i + 1]);
        }
        libere(x.a, x.n);
    }
    // The oblong of axis (0, 0)-(10, 0) and radius 2 as drawn, then its points mirrored so that
    // it runs the other way round.
    for (bool miroir : {false, true}) {
        const int o = rectangle({0, 0, 0}, {10, 0, 0}, 19, 2);
        double pts[9];
        lit_extrema_eltgeo(pts, o);
        if (miroir) {
            for (int k = 1; k < 9; k += 3) pts[k] = -pts[k];
            e_tabfca(3, 3, pts, o);
        }
        const Resultat x = convertit(o);
        ASSERT_EQ(x.r, 0);
        ASSERT_EQ(x.n, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(genre(x.a[i]), i % 2 ? GeomAbs_Circle : GeomAbs_Line) << i;
            EXPECT_PT(fin(x.a[i]), debut(x.a[(i + 1) % 4]));
        }
        // Half circles of radius 2 about the axis ends, their middles 2 beyond them.
        const P m1 = milieu(x.a[1]), m3 = milieu(x.a[3]);
        EXPECT_NEAR(std::max(m1[0], m3[0]), 12, 1e-7) << miroir;
        EXPECT_NEAR(std::min(m1[0], m3[0]), -2, 1e-7) << miroir;
        EXPECT_NEAR(m1[1], 0, 1e-7);
        EXPECT_NEAR(m3[1], 0, 1e-7);
        libere(x.a, x.n);
    }
}

// A reversed line or arc runs backwards; a reversed rectangle or oblong is not.
TEST_F(Profil, ReversedElements)
{
    const P A{1, 1, 0}, B{5, 2, 0};
    const int s = segment(A, B);
    // Stored from (0, 0) counter-clockwise to (10, 0) about (5, 0): through (5, -5).
    const int a = arc({0, 0, 0}, {5, -5, 0}, {10, 0, 0});
    const int r = rectangle({0, 0, 0}, {3, 4, 0});
    const int o = rectangle({0, 0, 0}, {8, 0, 0}, 19, 1);
    struct Vu {
        std::vector<P> d, f, m;
    };
    auto lit = [](int e) {
        const Resultat x = convertit(e);
        EXPECT_EQ(x.r, 0);
        Vu v;
        for (int i = 0; i < x.n; ++i) v.d.push_back(debut(x.a[i])), v.f.push_back(fin(x.a[i])), v.m.push_back(milieu(x.a[i]));
        libere(x.a, x.n);
        return v;
    };
    for (int e : {s, a, r, o}) {
        const Vu avant = lit(e);
        e_sinv(e);
        const Vu apres = lit(e);
        a_sinv(e);
        ASSERT_EQ(avant.d.size(), apres.d.size());
        for (std::size_t i = 0; i < avant.d.size(); ++i) {
            EXPECT_PT(avant.m[i], apres.m[i]);
            if (e == s || e == a) {
                EXPECT_PT(avant.d[i], apres.f[i]);
                EXPECT_PT(avant.f[i], apres.d[i]);
            } else {
                EXPECT_PT(avant.d[i], apres.d[i]);
                EXPECT_PT(avant.f[i], apres.f[i]);
            }
        }
    }
    // The segment itself: from B to A; the arc through its top from its right end.
    e_sinv(s);
    e_sinv(a);
    Resultat x = convertit(s);
    EXPECT_PT(debut(x.a[0]), B);
    libere(x.a, x.n);
    x = convertit(a);
    double q[9];
    lit_extrema_eltgeo(q, a);
    EXPECT_PT(debut(x.a[0]), (P{q[3], q[4], q[5]}));
    EXPECT_PT(fin(x.a[0]), (P{q[0], q[1], q[2]}));
    EXPECT_PT(milieu(x.a[0]), (P{5, -5, 0}));
    libere(x.a, x.n);
}

// The chain: order kept, other elements passed over, an empty profile, a chain that comes
// back on itself.
TEST_F(Profil, TheChain)
{
    const int s1 = segment({0, 0, 0}, {4, 0, 0});
    const int pt = aj_bdd_elt();
    e_type(1, pt);
    e_exis(pt);
    const int poly = aj_bdd_elt();
    e_type(5, poly);
    e_exis(poly);
    const int a = arc({4, 0, 0}, {6, 2, 0}, {4, 4, 0});
    const int s2 = segment({4, 4, 0}, {0, 0, 0});
    chaine({s1, pt, a, poly, s2});
    Resultat x = convertit(s1);
    ASSERT_EQ(x.r, 0);
    ASSERT_EQ(x.n, 3);
    EXPECT_EQ(genre(x.a[1]), GeomAbs_Circle);
    for (int i = 0; i < 3; ++i) EXPECT_PT(fin(x.a[i]), debut(x.a[(i + 1) % 3]));
    libere(x.a, x.n);
    // Nothing to convert.
    x = convertit(MAXELT_gen);
    EXPECT_EQ(x.r, 0);
    EXPECT_EQ(x.n, 0);
    EXPECT_EQ(x.a, nullptr);
    // The last element's next is the first: each element once.
    e_prof(s2, poly, s1);
    e_prof(s1, s2, pt);
    x = convertit(s1);
    EXPECT_EQ(x.r, 0);
    EXPECT_EQ(x.n, 3);
    libere(x.a, x.n);
}

// Elements of another work plane are brought into the target's frame once, for the four edges
// of a rectangle too; a plane that cannot be reached stops the profile before the element.
TEST_F(Profil, ElementsOfAnotherPlane)
{
    // Its own x along the base's y, its y along minus x, lifted by 5.
    const P o{1, 2, 5}, X{0, 1, 0}, Y{-1, 0, 0}, Z{0, 0, 1};
    const int p = plan(o, X, Y, Z);
    ASSERT_GT(p, 0);
    auto base = [&](P q) {
        P r;
        for (int i = 0; i < 3; ++i) r[i] = o[i] + q[0] * X[i] + q[1] * Y[i] + q[2] * Z[i];
        return r;
    };
    const int r = rectangle({0, 0, 0}, {3, 2, 0}, 9, 0, p);
    const int s = segment({3, 2, 0}, {6, 2, 0}, p);
    chaine({r, s});
    const Resultat x = convertit(r);
    ASSERT_EQ(x.r, 0);
    ASSERT_EQ(x.n, 5);
    double pts[9];
    lit_extrema_eltgeo(pts, r);
    EXPECT_PT(debut(x.a[0]), base({pts[0], pts[1], pts[2]}));
    EXPECT_PT(debut(x.a[1]), base({pts[6], pts[7], pts[8]}));
    EXPECT_PT(debut(x.a[2]), base({pts[3], pts[4], pts[5]}));
    EXPECT_PT(debut(x.a[4]), base({3, 2, 0}));
    EXPECT_PT(fin(x.a[4]), base({6, 2, 0}));
    libere(x.a, x.n);
    // An element on an unreachable plane: 117, the edges before it handed back.
    const int t = segment({6, 2, 0}, {9, 9, 0});
    e_plan(-1, t);
    e_prof(s, r, t);
    e_prof(t, s, 0);
    const Resultat y = convertit(r);
    EXPECT_EQ(y.r, 117);
    EXPECT_EQ(y.n, 5);
    libere(y.a, y.n);
}

// Independent evaluation of a curve of 4-double weighted poles and flat knots (de Boor).
P de_boor(const std::vector<double>& poles, int deg, const std::vector<double>& k, double t)
{
    const int n = int(poles.size()) / 4;
    int s = deg;
    while (s + 1 < n && t >= k[s + 1]) ++s;
    std::vector<std::array<double, 4>> d(deg + 1);
    for (int j = 0; j <= deg; ++j)
        for (int c = 0; c < 4; ++c) d[j][c] = poles[4 * (s - deg + j) + c];
    for (int r = 1; r <= deg; ++r)
        for (int j = deg; j >= r; --j) {
            const int i = s - deg + j;
            const double a = (t - k[i]) / (k[i + deg + 1 - r] - k[i]);
            for (int c = 0; c < 4; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
        }
    return {d[deg][0] / d[deg][3], d[deg][1] / d[deg][3], d[deg][2] / d[deg][3]};
}

// A B-spline curve gives a rational edge of weights 1 through its own points; a Bezier curve of
// n poles degree n - 1 with n zeros and n ones.
TEST_F(Profil, CurveElementsGiveSplineEdges)
{
    const std::vector<double> bs = {0, 0, 0, 1, 2, 0, 3, 3, 0, 5, 1, 0, 6, -1, 0};
    const std::vector<double> kb = {0, 0, 0, 0.3, 0.7, 1, 1, 1};
    const std::vector<double> bz = {0, 0, 0, 1, 3, 0, 4, 3, 0, 5, 0, 0};
    const int b = courbe(102, 3, 2, bs, kb);
    const int z = courbe(100, 1, 3, bz, {});
    for (int e : {b, z}) {
        const Resultat x = convertit(e);
        ASSERT_EQ(x.r, 0);
        ASSERT_EQ(x.n, 1);
        BRepAdaptor_Curve c(aitest::arete_occ(x.a[0]));
        ASSERT_EQ(c.GetType(), GeomAbs_BSplineCurve);
        Handle(Geom_BSplineCurve) g = c.BSpline();
        const std::vector<double>& p = e == b ? bs : bz;
        const int n = int(p.size()) / 3;
        ASSERT_EQ(g->NbPoles(), n);
        for (int i = 1; i <= n; ++i) EXPECT_EQ(g->Weight(i), 1.0);
        TColStd_Array1OfReal k(1, g->NbKnots() + 0);
        std::vector<double> plats;
        for (int i = 1; i <= g->NbKnots(); ++i)
            for (int m = 0; m < g->Multiplicity(i); ++m) plats.push_back(g->Knot(i));
        std::vector<double> attendus = kb;
        if (e == z) {
            EXPECT_EQ(g->Degree(), n - 1);
            attendus = std::vector<double>(n, 0.0);
            attendus.insert(attendus.end(), n, 1.0);
        } else {
            EXPECT_EQ(g->Degree(), 2);
        }
        ASSERT_EQ(plats.size(), attendus.size());
        for (std::size_t i = 0; i < plats.size(); ++i) EXPECT_NEAR(plats[i], attendus[i], 1e-12);
        // Sampled against the record's own evaluation.
        std::vector<double> w;
        for (int i = 0; i < n; ++i) w.insert(w.end(), {p[3 * i], p[3 * i + 1], p[3 * i + 2], 1});
        for (int s = 0; s <= 10; ++s) {
            const double t = s / 10.0;
            const gp_Pnt q = g->Value(t);
            EXPECT_PT(aitest::p3(q), de_boor(w, e == b ? 2 : n - 1, attendus, t));
        }
        libere(x.a, x.n);
    }
}

// Records to kit splines and back keep their points; knots from 2 to 6 are stored from 0 to 1,
// a non-rational spline with weights 1 and kind 4.
TEST_F(Profil, CurveRecordsToSplinesAndBack)
{
    {
        const position pts[5] = {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {4, 0, 1}, {5, 1, 2}};
        const double k[8] = {2, 2, 2, 3, 4, 6, 6, 6};
        bs3_curve c = bs3_curve_from_ctrlpts(2, 0, 0, 0, 5, pts, nullptr, resabs, 8, k, resabs);
        ASSERT_NE(c, nullptr);
        COURBE r;
        init_courbe(&r);
        EXPECT_EQ(transforme_bs3_courbe(c, &r), 0);
        EXPECT_EQ(r.cas, 4);
        EXPECT_EQ(r.rat, 1);
        EXPECT_EQ(r.nb, 20);
        EXPECT_EQ(r.deg, 2);
        ASSERT_EQ(r.nbp, 5);
        ASSERT_EQ(r.nbn, 8);
        const double attendus[8] = {0, 0, 0, 0.25, 0.5, 1, 1, 1};
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(r.adrnod[i], attendus[i]);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(r.adrpts[4 * i + 3], 1.0);
            EXPECT_EQ(r.adrpts[4 * i], pts[i].x());
        }
        libere_courbe(r);
        bs3_curve_delete(c);
    }
    // Random NURBS records: to the kit and back, the same curve at every sampled parameter.
    std::mt19937 g(150);
    std::uniform_real_distribution<double> u(-10, 10), w(0.5, 2);
    for (int it = 0; it < 20; ++it) {
        const int deg = 1 + it % 3, n = deg + 1 + it % 4;
        std::vector<double> poles, k(deg + 1, 0.0);
        for (int i = 0; i < n; ++i) {
            const double wi = it % 2 ? w(g) : 1;
            poles.insert(poles.end(), {u(g) * wi, u(g) * wi, u(g) * wi, wi});
        }
        for (int i = 1; i < n - deg; ++i) k.push_back(double(i) / (n - deg));
        k.insert(k.end(), deg + 1, 1.0);
        COURBE c;
        init_courbe(&c);
        c.cas = 4, c.rat = 1, c.nbp = n, c.deg = deg, c.nbn = int(k.size());
        c.adrpts = poles.data(), c.adrnod = k.data();
        bs3_curve b = nullptr;
        ASSERT_EQ(transforme_courbe_bs3(&c, &b), 0);
        ASSERT_NE(b, nullptr);
        COURBE r;
        init_courbe(&r);
        ASSERT_EQ(transforme_bs3_courbe(b, &r), 0);
        std::vector<double> p2(r.adrpts, r.adrpts + 4 * r.nbp), k2(r.adrnod, r.adrnod + r.nbn);
        for (int s = 0; s <= 16; ++s) {
            const double t = s / 16.0;
            const P a = de_boor(poles, deg, k, t);
            EXPECT_PT(de_boor(p2, r.deg, k2, t), a) << it;
            const position q = bs3_curve_position(t, b);
            EXPECT_PT((P{q.x(), q.y(), q.z()}), a) << it;
        }
        libere_courbe(r);
        bs3_curve_delete(b);
    }
}

// Every kit call's outcome counts: a failing side of a rectangle ends the profile at once, with
// no null edge in the array (the fourth side used to be the only one looked at).
TEST_F(Profil, EveryKitCallOfAnElementIsChecked)
{
    const int r = rectangle({0, 0, 0}, {3, 4, 0});
    for (int k = 1; k <= 4; ++k) {
        // Each line passes two fault points of its name.
        kit_test_fail_call("api_curve_line", 2 * k - 1);
        const Resultat x = convertit(r);
        kit_test_fail_call("", 0);
        EXPECT_EQ(x.r, 150) << k;
        ASSERT_EQ(x.n, k - 1) << k;
        for (int i = 0; i < x.n; ++i) EXPECT_NE(x.a[i], nullptr);
        libere(x.a, x.n);
    }
}

// Each kit step failed in turn over a profile of every kind: the Part's numbers only, no null
// edge, and once the edges handed back are deleted the kit's counts are back.
TEST_F(Profil, FaultSweep)
{
    const int e1 = rectangle({0, 0, 0}, {10, 0, 0}, 19, 2);
    const int e2 = segment({0, 0, 0}, {1, 1, 0});
    const int e3 = arc({1, 1, 0}, {2, 2, 0}, {3, 1, 0});
    const int e4 = courbe(102, 3, 2, {0, 0, 0, 1, 2, 0, 3, 3, 0, 5, 1, 0}, {0, 0, 0, 0.5, 1, 1, 1});
    const int e5 = cercle({0, 0, 0}, 1);
    chaine({e1, e2, e3, e4, e5});
    const kit_counts avant = kit_live_counts();
    bool fin_ = false;
    long k = 1;
    for (; k < 2000 && !fin_; ++k) {
        kit_test_fail_at(k);
        const Resultat x = convertit(e1);
        fin_ = !kit_test_fault_fired();
        kit_test_fail_at(0);
        EXPECT_TRUE(x.r == 0 || x.r == 150) << k << " " << x.r;
        EXPECT_EQ(x.r == 0, x.n == 8) << k << " n " << x.n;
        for (int i = 0; i < x.n; ++i) EXPECT_NE(x.a[i], nullptr) << k;
        libere(x.a, x.n);
        EXPECT_TRUE(kit_live_counts() == avant) << k;
    }
    EXPECT_TRUE(fin_);
    EXPECT_GT(k, 9);
}

}  // namespace
