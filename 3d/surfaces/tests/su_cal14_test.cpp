// Bezier pieces of section elements read from a real element database: segments, arcs,
// circles and curve records against Open CASCADE's curves and lengths, reversal, refusals, and
// the direction of a segment.
#include "su_fit.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

namespace {

// Each test writes elements into the database through the fixture's helpers, then has them read
// back as Bezier pieces and compares poles, piece counts and lengths with hand values or with Open
// CASCADE. Sortie carries that path for one element: lit fills its arrays, point evaluates a
// piece, and the destructor hands the arrays back. A second lit on the same object would overwrite
// pointers still owned, so the tests take a fresh one per reading. The surface iso and segment
// direction tests call the library directly, and the iso test frees its arrays itself.
class Pieces : public sufit::Base {};

// The pieces of one element, freed with it.
struct Sortie {
    int nbc = 0, nbp = 0, w = 3;
    double** t = nullptr;
    double* lon = nullptr;
    int lit(int rat, int cas, int ind, int bsens = 0, int bspline = 0, double tol = 0.01)
    {
        // Doubles per pole: 3 without weights, 4 with. It is set before the call because point and
        // the destructor both size their work by it.
        w = rat + 3;
        return det_poles_courbes(rat, cas, 0, 0, bspline, tol, 0, 0, ind, bsens, 0, nullptr, nullptr, 1, 0, 0, nullptr,
                                 0, &nbc, &nbp, &t, &lon);
    }
    ~Sortie()
    {
        // freeC is told the byte size, so these products must match what the reading allocated:
        // nbp poles of w doubles for each piece, as the pieces share one pole count. After a
        // refusal nbc is 0 and t is null, and nothing is freed.
        for (int p = 0; p < nbc; p++)
            freeC(t[p], (unsigned)(nbp * w * sizeof(double)));
        if (t)
            freeC(t, (unsigned)(nbc * sizeof(double*)));
        if (lon)
            freeC(lon, (unsigned)(nbc * sizeof(double)));
    }
    void point(int p, double u, double* x) const
    {
        // A fatal assertion here returns from this helper only; the calling test goes on with x
        // possibly unset.
        ASSERT_EQ(pt_courbe(t[p], nbp, 0, nullptr, 0, w == 4 ? 2 : 1, u, x), 0);
    }
};

TEST_F(Pieces, SegmentsGiveOnePieceOfTwoPoles)
{
    // The ends differ by (3, 4, 0), which gives the exact length 5 expected below.
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
    const int s = seg(a, b);
    for (int bsens : {0, 1})
        for (int cas : {0, 1, 21}) {
            Sortie o;
            ASSERT_EQ(o.lit(1, cas, s, bsens), 0);
            ASSERT_EQ(o.nbc, 1);
            ASSERT_EQ(o.nbp, 2);
            const double* p0 = bsens ? b : a;
            const double* p1 = bsens ? a : b;
            for (int c = 0; c < 3; c++) {
                EXPECT_EQ(o.t[0][c], p0[c]);
                // The stride is 4 because the reading asked for weights; the second pole starts at
                // index 4.
                EXPECT_EQ(o.t[0][4 + c], p1[c]);
            }
            EXPECT_EQ(o.t[0][3], 1.0);
            // The segment keeps its length in every mode.
            EXPECT_DOUBLE_EQ(o.lon[0], 5.0);
        }
}

TEST_F(Pieces, AFullCircleGivesExactRationalPiecesFromItsXAxis)
{
    const double cx = 2, cy = -1, z = 4, r = 3;
    // The last argument is 1.1, yet the first pole must still be at angle zero, (cx + r, cy) = (5,
    // -1).
    const int c = cercle(cx, cy, z, r, 1.1);
    EXPECT_EQ(nombre_courbes_unitaires(c, 0, 0, 0.01), 4);
    Sortie o;
    ASSERT_EQ(o.lit(1, 1, c), 0);
    ASSERT_EQ(o.nbc, 4);
    ASSERT_EQ(o.nbp, 3);
    // Poles are stored multiplied by their weight, so the point is the quotient.
    EXPECT_NEAR(o.t[0][0] / o.t[0][3], cx + r, 1e-12);
    EXPECT_NEAR(o.t[0][1] / o.t[0][3], cy, 1e-12);
    double tot = 0;
    for (int p = 0; p < 4; p++) {
        for (double u : {0.0, 0.2, 0.5, 0.9, 1.0}) {
            double x[3];
            o.point(p, u, x);
            EXPECT_NEAR(std::hypot(x[0] - cx, x[1] - cy), r, 1e-12);
            EXPECT_NEAR(x[2], z, 1e-12);
        }
        tot += o.lon[p];
    }
    // Lengths by chords of a thousandth of the parameter (the last may fall short).
    EXPECT_NEAR(tot, 2 * M_PI * r, 2e-3 * tot);
    // Within the tolerance, without weights.
    Sortie b;
    // Here the pole count per piece is left free; the piece count must agree with what
    // nombre_courbes_unitaires announces for the same flag and tolerance.
    ASSERT_EQ(b.lit(0, 1, c, 0, 1, 0.001), 0);
    EXPECT_EQ(b.nbc, nombre_courbes_unitaires(c, 0, 1, 0.001));
    for (int p = 0; p < b.nbc; p++)
        for (double u : {0.0, 0.3, 0.5, 1.0}) {
            double x[3];
            b.point(p, u, x);
            EXPECT_NEAR(std::hypot(x[0] - cx, x[1] - cy), r, 0.001);
        }
    // Rational pieces have no place in a fit without weights.
    Sortie refus;
    // The outputs must stay at zero and null, since the destructor of Sortie relies on them after
    // a refusal.
    EXPECT_EQ(refus.lit(0, 1, c), SU_FIT_ELEMENT);
    EXPECT_EQ(refus.nbc, 0);
    EXPECT_EQ(refus.t, nullptr);
}

TEST_F(Pieces, CurveRecordsAreCutIntoTheirSpansWithTheirLengths)
{
    // A cubic NURBS of three spans, as the oracle sees it.
    const std::vector<double> k = {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1};
    const double pts[6][3] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 2}, {6, -1, 1}, {8, 0, 0}};
    const double wts[6] = {1, 2, 0.5, 1.5, 1, 1};
    std::vector<double> p;
    TColgp_Array1OfPnt P(1, 6);
    TColStd_Array1OfReal W(1, 6), K(1, 4);
    TColStd_Array1OfInteger M(1, 4);
    for (int i = 0; i < 6; i++) {
        for (int c = 0; c < 3; c++)
            p.push_back(pts[i][c] * wts[i]);
        // The element takes weighted poles, Open CASCADE takes points and weights apart: the
        // second pole (1, 2, 0) of weight 2 goes in as (2, 4, 0, 2).
        p.push_back(wts[i]);
        P.SetValue(i + 1, gp_Pnt(pts[i][0], pts[i][1], pts[i][2]));
        W.SetValue(i + 1, wts[i]);
    }
    const double kv[4] = {0, 0.3, 0.7, 1};
    // The multiplicities add up to 10, the length of the flat knot vector k: 6 poles + degree 3 +
    // 1.
    const int mv[4] = {4, 1, 1, 4};
    for (int i = 0; i < 4; i++)
        K.SetValue(i + 1, kv[i]), M.SetValue(i + 1, mv[i]);
    Handle(Geom_BSplineCurve) oc = new Geom_BSplineCurve(P, W, K, M, 3);
    const int e = courbe(4, p, 3, k);
    for (int bsens : {0, 1}) {
        Sortie o;
        ASSERT_EQ(o.lit(1, 1, e, bsens), 0);
        ASSERT_EQ(o.nbc, 3);
        ASSERT_EQ(o.nbp, 4);
        for (int q = 0; q < 3; q++) {
            // Reversed, the spans come last first and each is run from its end: q = 0 is the span
            // [0.7, 1], and u = 0.35 falls on the knot value 1 - 0.35 * 0.3 = 0.895.
            const int span = bsens ? 2 - q : q;
            const double a = kv[span], b = kv[span + 1];
            for (double u : {0.0, 0.35, 1.0}) {
                double x[3];
                o.point(q, u, x);
                const gp_Pnt y = oc->Value(bsens ? b - u * (b - a) : a + u * (b - a));
                EXPECT_NEAR(x[0], y.X(), 1e-12);
                EXPECT_NEAR(x[1], y.Y(), 1e-12);
                EXPECT_NEAR(x[2], y.Z(), 1e-12);
            }
            GeomAdaptor_Curve ad(oc);
            // A length does not depend on the direction of travel, so the oracle measures from a
            // to b in both cases.
            EXPECT_NEAR(o.lon[q], GCPnts_AbscissaPoint::Length(ad, a, b), 2e-3 * o.lon[q]);
        }
    }
    // Mode 0 keeps no lengths.
    Sortie z;
    ASSERT_EQ(z.lit(1, 0, e), 0);
    for (int q = 0; q < z.nbc; q++)
        EXPECT_EQ(z.lon[q], 0.0);
}

TEST_F(Pieces, ElementsWithoutPiecesAreRefused)
{
    const int neuf = element(9, {0, 0, 0, 1, 1, 1});
    const int point = element(1, {1, 1, 1});
    // A count above zero does not promise that the pieces can be made: the first element is
    // counted as four and still refused below.
    EXPECT_EQ(nombre_courbes_unitaires(neuf, 0, 0, 0.01), 4);
    EXPECT_EQ(nombre_courbes_unitaires(point, 0, 0, 0.01), 0);
    for (int n : {neuf, point}) {
        const auto avant = bdtest::whole_allocator();
        Sortie o;
        EXPECT_EQ(o.lit(1, 1, n), SU_FIT_ELEMENT);
        EXPECT_EQ(o.nbc, 0);
        EXPECT_EQ(o.t, nullptr);
        // Compared while o is still alive, so the refused reading itself must have given its
        // memory back, not the destructor.
        EXPECT_EQ(bdtest::whole_allocator(), avant);
    }
}

TEST_F(Pieces, IsoCurvesOfASurfacesFirstPatch)
{
    const int n = element(110, {0, 0, 0});
    ASSERT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = 1, s.nbcv = 1, s.cas = 1;
    ASSERT_EQ(e_struct_surface(&s, n), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = 3, c.nbpv = 2;
    ASSERT_EQ(alloue_adpts_car(3, 2, 0, &c.adrpts), 1);
    // Three poles along u for each of two rows in v, u running fastest. Halfway between the rows,
    // (1, 0, 1) and (1, 2, 3) give (1, 1, 2), the middle pole expected below.
    const double net[18] = {0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 2, 0, 1, 2, 3, 2, 2, 0};
    std::memcpy(c.adrpts, net, sizeof net);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    int nbc = 0, nbp = 0;
    double** t = nullptr;
    double* lon = nullptr;
    ASSERT_EQ(det_poles_isoextr_ssproj(0, 1, 0, n, 0, 0, 0.5, &nbc, &nbp, &t, &lon), 0);
    ASSERT_EQ(nbc, 1);
    ASSERT_EQ(nbp, 3);
    const double milieu[9] = {0, 1, 0, 1, 1, 2, 2, 1, 0};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(t[0][k], milieu[k], 1e-12);
    // The ends are 2 apart and the curve bulges in z, so its length must exceed the chord.
    EXPECT_GT(lon[0], 2.0);
    // Freed before the next call, which writes to the same variables. Nine doubles are three poles
    // without weights.
    freeC(t[0], 9 * sizeof(double));
    freeC(t, sizeof(double*));
    freeC(lon, sizeof(double));
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    EXPECT_EQ(det_poles_isoextr_ssproj(0, 1, 0, seg(a, b), 0, 0, 0.5, &nbc, &nbp, &t, &lon), SU_FIT_CARREAU);
    EXPECT_EQ(nbc, 0);
}

TEST_F(Pieces, DirectionOfASegment)
{
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 8};
    const int s = seg(a, b);
    struct Cas {
        int mod;
        const double* axe;
        double sens;
    };
    // The modes tried differ in two ways: 0 and 10 take the first end as origin, 2 and 12 the
    // second, and adding 10 turns the vector round. The vector keeps the segment's length: (3, 4,
    // 5) for mode 0, (-3, -4, -5) for mode 10.
    for (const Cas& k : std::vector<Cas>{{0, a, 1}, {2, b, 1}, {10, a, -1}, {12, b, -1}}) {
        double vt[3], axe[3];
        ASSERT_EQ(calcul_direction(0, s, k.mod, 0, 0, vt, axe), 0) << k.mod;
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(axe[c], k.axe[c]) << k.mod;
            EXPECT_EQ(vt[c], k.sens * (b[c] - a[c])) << k.mod;
        }
    }
    // Filled with nines so that the zeros checked below can only have been written by the calls.
    double vt[3] = {9, 9, 9}, axe[3] = {9, 9, 9};
    EXPECT_EQ(calcul_direction(0, arc(0, 0, 0, 1, 0, 1), 0, 0, 0, vt, axe), SU_FIT_SEGMENT);
    EXPECT_EQ(calcul_direction(0, MAXELT_gen, 0, 0, 0, vt, axe), 0);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(vt[c] + axe[c], 0.0);
    // An element number the database never gave.
    EXPECT_EQ(calcul_direction(0, MAXELT_gen - 50, 0, 0, 0, vt, axe), SU_FIT_REFERENCE);
}

}  // namespace
