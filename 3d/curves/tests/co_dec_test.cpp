// Arc sweeps, restriction, knot insertion, decomposition into Bezier segments, subdivision and
// recomposition: random curves against their own points and Open CASCADE, and exact cases.
#include "co_test.h"

#include <Geom_BezierCurve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>

#include <cstring>

#include "zvco.h"

using namespace cotest;

namespace {

// Restricts, refines, splits and rejoins curves, then evaluates result and source with pt_courbe
// at matching parameters and expects the same points. Kinds 1 and 2 are plain and rational Beziers
// without knots, 3 and 4 their spline counterparts; even kinds store four weighted doubles per
// pole. Knot insertion and decomposition are also compared pole by pole with Open CASCADE.
// decomp_courbe makes a table of separately allocated segments, which recomp_courbe joins again;
// the segments are freed before the table that holds their addresses. Success is 1 for
// decomp_courbe and determine_angle, but 0 for the other library calls checked here.
class CurveSegments : public CurveTest {
protected:
    Pt3 at(Curve& c, double t)
    {
        Pt3 p;
        pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, t, p.data());
        return p;
    }
    // The distinct knot values of a spline, or 0 and 1.
    static std::vector<double> breaks(const Curve& c)
    {
        if (c.kind <= 2)
            return {0.0, 1.0};
        // Repeated knots collapse into one: 0 0 0 0 0.5 1 1 1 1 gives 0, 0.5, 1, so the size less
        // one is the number of Bezier segments.
        std::vector<double> b;
        for (double x : c.knots)
            if (b.empty() || x - b.back() > 1e-8)
                b.push_back(x);
        return b;
    }
};

TEST_F(CurveSegments, ArcSweeps)
{
    const double pi = 4 * std::atan(1.0);
    // Sweeps run counterclockwise from s to e: (0, 1) to (1, 0) is 1.5 pi, not a quarter, and
    // equal ends mean a full turn. Spans are quarter turns rounded up, probed on both sides of pi
    // / 2 = 1.5708: 1.5 gives 1 and 1.65 gives 2.
    struct Case {
        double s[3], e[3], c[3];
        double sweep;
        int spans;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2 * pi, 4},
        {{1, 0, 0}, {std::cos(1.5), std::sin(1.5), 0}, {0, 0, 0}, 1.5, 1},
        {{1, 0, 0}, {std::cos(1.65), std::sin(1.65), 0}, {0, 0, 0}, 1.65, 2},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 0}, pi, 2},
        {{1, 0, 0}, {std::cos(4), std::sin(4), 0}, {0, 0, 0}, 4, 3},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}, 1.5 * pi, 3},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, pi / 2, 1},
        {{2, 0, 0}, {-std::sqrt(2.0), std::sqrt(2.0), 0}, {0, 0, 0}, 0.75 * pi, 2},
        {{1, 0, 0}, {std::cos(5), std::sin(5), 0}, {0, 0, 0}, 5, 4},
    };
    for (const Case& c : cases) {
        double sw = -1;
        int n = -1;
        Case k = c;
        ASSERT_EQ(determine_angle(k.s, k.e, k.c, &sw, &n), 1);
        EXPECT_NEAR(sw, c.sweep, 1e-12);
        EXPECT_EQ(n, c.spans);
    }
    // The end lies on the centre and so has no direction: the call returns 0 and must leave both
    // outputs alone, which the -7 marks show.
    double s[3] = {1, 0, 0}, e[3] = {2, 0, 0}, c[3] = {2, 0, 0};
    double sw = -7;
    int n = -7;
    EXPECT_EQ(determine_angle(s, e, c, &sw, &n), 0);
    EXPECT_EQ(sw, -7);
    EXPECT_EQ(n, -7);
}

TEST_F(CurveSegments, RestrictionKeepsTheCurve)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 20; n++) {
            Curve c = random_curve(kind);
            double t0 = u(0, 1), t1 = u(0, 1);
            // Splines need a rising interval that is not empty; Beziers take either order, so a
            // reversed pair is kept for kinds 1 and 2.
            if (kind >= 3 && t1 < t0)
                std::swap(t0, t1);
            if (kind >= 3 && t1 - t0 < 1e-3)
                t1 = t0 + 1e-3;
            Curve r;
            r.kind = kind;
            double *p = nullptr, *k = nullptr;
            int np = 0, deg = 0, nk = 0;
            ASSERT_EQ(repar_cb(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), t0, t1, kind, &p, &np, &deg, &k, &nk), 0);
            r.poles.assign(p, p + np * c.dim());
            r.degree = deg;
            if (kind >= 3) {
                r.knots.assign(k, k + nk);
                EXPECT_EQ(r.knots.front(), 0.0);
                EXPECT_EQ(r.knots.back(), 1.0);
                freeC(k, nk * sizeof(double));
            } else {
                EXPECT_EQ(nk, 0);
                EXPECT_EQ(deg, c.npoles() - 1);
            }
            freeC(p, np * c.dim() * sizeof(double));
            for (int s = 0; s <= 1000; s++) {
                // The piece maps linearly onto the interval: with t0 = 0.2 and t1 = 0.6, s = 500
                // compares the piece at 0.5 with the source at 0.4.
                const Pt3 a = at(r, s / 1000.0), b = at(c, t0 + (t1 - t0) * s / 1000.0);
                ASSERT_TRUE(near(a.data(), b.data(), 1e-9)) << kind << " " << s;
            }
        }
}

TEST_F(CurveSegments, RestrictionEdges)
{
    // A Bezier of 60 poles, past what a factorial table would hold.
    Curve big;
    big.kind = 1;
    for (int i = 0; i < 60; i++)
        big.poles.insert(big.poles.end(), {std::cos(i * 0.1), std::sin(i * 0.1), 0.01 * i});
    double* p = nullptr;
    int np = 0;
    ASSERT_EQ(reparam_courbe(big.p(), 60, 0.25, 0.75, 1, &p, &np), 0);
    Curve r = big;
    r.poles.assign(p, p + 180);
    freeC(p, 180 * sizeof(double));
    for (int s = 0; s <= 100; s++) {
        const Pt3 a = at(r, s / 100.0), b = at(big, 0.25 + 0.5 * s / 100.0);
        EXPECT_TRUE(near(a.data(), b.data(), 1e-10));
    }
    // A whole interval is an exact copy; another type is refused.
    ASSERT_EQ(reparam_courbe(big.p(), 60, 0, 1, 1, &p, &np), 0);
    EXPECT_EQ(std::memcmp(p, big.p(), 180 * sizeof(double)), 0);
    freeC(p, 180 * sizeof(double));
    // Kind 3 returns 1 here; splines are restricted through repar_cb instead.
    EXPECT_EQ(reparam_courbe(big.p(), 60, 0, 0.5, 3, &p, &np), 1);
    // Reversed interval on a Bezier: the middle half, backwards.
    Curve c = random_curve(1);
    ASSERT_EQ(reparam_courbe(c.p(), c.npoles(), 0.75, 0.25, 1, &p, &np), 0);
    Curve m = c;
    m.poles.assign(p, p + 3 * np);
    freeC(p, 3 * np * sizeof(double));
    for (int s = 0; s <= 10; s++) {
        const Pt3 a = at(m, s / 10.0), b = at(c, 0.75 - 0.5 * s / 10.0);
        EXPECT_TRUE(near(a.data(), b.data(), 1e-10));
    }
    // Splines: out of range or empty pieces are refused with nothing handed out.
    Curve s = random_curve(3);
    const auto before = mallocC(8);
    freeC(before, 8);
    double* k = nullptr;
    int deg = 0, nk = 0;
    // p holds a freed address after the Bezier checks; cleared, it shows that the refused calls
    // leave it null.
    p = nullptr;
    EXPECT_EQ(repar_cb(s.p(), s.npoles(), s.degree, s.k(), s.nknots(), -0.01, 0.5, 3, &p, &np, &deg, &k, &nk), 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(repar_cb(s.p(), s.npoles(), s.degree, s.k(), s.nknots(), 0.4, 0.4, 3, &p, &np, &deg, &k, &nk), 1);
    EXPECT_EQ(p, nullptr);
    // An end 5e-9 beyond 1 falls within the slack at the end of the range, while -0.01 above is
    // refused.
    EXPECT_EQ(repar_cb(s.p(), s.npoles(), s.degree, s.k(), s.nknots(), 0.2, 1 + 5e-9, 3, &p, &np, &deg, &k, &nk), 0);
    freeC(p, np * 3 * sizeof(double));
    freeC(k, nk * sizeof(double));
}

TEST_F(CurveSegments, KnotInsertionGivesTheOraclesPoles)
{
    for (int kind : {3, 4})
        for (int n = 0; n < 30; n++) {
            Curve c = random_curve(kind);
            // Insert one more copy of an interior knot of multiplicity below the degree.
            int r = -1;
            // The bounds skip the degree + 1 knots at each end: with 9 knots and degree 3, only
            // index 4 is left.
            for (int i = c.degree + 1; i < c.nknots() - c.degree - 1; i++) {
                int m = 0;
                for (double x : c.knots)
                    m += x == c.knots[i];
                // One more copy then brings the multiplicity to the degree at most, where the
                // curve is still continuous; beyond that it could break apart.
                if (m < c.degree) {
                    r = i;
                    break;
                }
            }
            if (r < 0)
                continue;
            Handle(Geom_BSplineCurve) o = oracle(c);
            // The last argument makes Open CASCADE add one to the present multiplicity; with
            // false, 1 would be the multiplicity to reach and an existing knot would stay as it
            // is.
            o->InsertKnot(c.knots[r], 1, 0.0, Standard_True);
            std::vector<double> k = c.knots;
            // insert_noeud enlarges the knot array in place and raises nk, so it needs a spare
            // slot; q likewise has room for one more pole.
            k.push_back(0);
            int nk = c.nknots(), np = 0;
            std::vector<double> q((c.npoles() + 1) * c.dim());
            ASSERT_EQ(insert_noeud(c.p(), c.npoles(), c.degree, kind, k.data(), &nk, r, q.data(), &np), 0);
            ASSERT_EQ(np, o->NbPoles());
            EXPECT_EQ(nk, c.nknots() + 1);
            for (int i = 0; i < np; i++) {
                // The poles in q are weighted, while Open CASCADE returns plain coordinates and
                // counts from 1, so the weight is divided out first.
                const double w = kind == 4 ? q[4 * i + 3] : 1.0;
                const gp_Pnt g = o->Pole(i + 1);
                const double a[3] = {q[c.dim() * i] / w, q[c.dim() * i + 1] / w, q[c.dim() * i + 2] / w};
                const double b[3] = {g.X(), g.Y(), g.Z()};
                EXPECT_TRUE(near(a, b, 1e-10));
                if (kind == 4) {
                    EXPECT_NEAR(w, o->Weight(i + 1), 1e-10 * w);
                }
            }
        }
}

TEST_F(CurveSegments, SegmentsMatchTheCurveAndTheOracle)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 25; n++) {
            Curve c = random_curve(kind);
            double** seg = nullptr;
            int nseg = 0, nbps = 0;
            ASSERT_EQ(decomp_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, 0, 0, &seg, &nseg, &nbps), 1);
            const std::vector<double> b = breaks(c);
            ASSERT_EQ(nseg, (int)b.size() - 1);
            Handle(Geom_BSplineCurve) o = oracle(c);
            GeomConvert_BSplineCurveToBezierCurve conv(o);
            ASSERT_EQ(conv.NbArcs(), nseg);
            for (int s = 0; s < nseg; s++) {
                Curve piece;
                // A segment carries no knots: a piece of a kind 3 spline is a Bezier of kind 1,
                // and kind 4 gives kind 2.
                piece.kind = kind <= 2 ? kind : kind - 2;
                piece.poles.assign(seg[s], seg[s] + nbps * c.dim());
                Handle(Geom_BezierCurve) arc = conv.Arc(s + 1);
                ASSERT_EQ(arc->NbPoles(), nbps);
                for (int i = 0; i < nbps; i++) {
                    const double w = c.dim() == 4 ? seg[s][4 * i + 3] : 1.0;
                    const double a[3] = {seg[s][c.dim() * i] / w, seg[s][c.dim() * i + 1] / w, seg[s][c.dim() * i + 2] / w};
                    const gp_Pnt g = arc->Pole(i + 1);
                    const double q[3] = {g.X(), g.Y(), g.Z()};
                    EXPECT_TRUE(near(a, q, 1e-9));
                }
                for (int j = 0; j <= 50; j++) {
                    const double v = j / 50.0;
                    // v runs over knot interval s alone: between knots 0.2 and 0.6, v = 0.5 is the
                    // source at 0.4.
                    const Pt3 x = at(piece, v), y = at(c, b[s] + (b[s + 1] - b[s]) * v);
                    ASSERT_TRUE(near(x.data(), y.data(), 1e-10));
                }
                freeC(seg[s], nbps * c.dim() * sizeof(double));
            }
            freeC(seg, nseg * sizeof(double*));
        }
}

TEST_F(CurveSegments, DecompositionEdges)
{
    // Two cubic segments sharing a pole; the homogeneous flag appends weight 1.
    Curve c;
    c.kind = 3;
    c.degree = 3;
    c.poles = {0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0, 4, 1, 1};
    c.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    double** seg = nullptr;
    int nseg = 0, nbps = 0;
    ASSERT_EQ(decomp_courbe(c.p(), 5, 3, c.k(), 9, 3, 1, 0, &seg, &nseg, &nbps), 1);
    EXPECT_EQ(nseg, 2);
    EXPECT_EQ(nbps, 4);
    // With four doubles per pole, offset 12 is the last pole of the first segment, equal bit for
    // bit to the first pole of the next. Offsets 3 and 15 are the weights of a segment's first and
    // last pole.
    EXPECT_EQ(std::memcmp(seg[0] + 12, seg[1], 4 * sizeof(double)), 0);
    EXPECT_EQ(seg[0][3], 1.0);
    EXPECT_EQ(seg[1][15], 1.0);
    for (int s = 0; s < 2; s++)
        freeC(seg[s], 16 * sizeof(double));
    freeC(seg, 2 * sizeof(double*));
    // A kind outside 1 to 4: nothing handed out.
    seg = nullptr;
    EXPECT_EQ(decomp_courbe(c.p(), 5, 3, c.k(), 9, 5, 0, 0, &seg, &nseg, &nbps), 0);
    EXPECT_EQ(seg, nullptr);
}

TEST_F(CurveSegments, RecompositionKeepsTheCurve)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 15; n++) {
            Curve c = random_curve(kind);
            double** seg = nullptr;
            int nseg = 0, nbps = 0;
            ASSERT_EQ(decomp_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, 0, 0, &seg, &nseg, &nbps), 1);
            // Pole count and kind are given per segment, so segments of different degrees can be
            // joined, as in the mixed case below.
            std::vector<int> counts(nseg, nbps), kinds(nseg, c.dim() == 4 ? 2 : 1);
            double *p = nullptr, *k = nullptr;
            int np = 0, deg = 0, nk = 0, ok = 0;
            ASSERT_EQ(recomp_courbe(seg, nseg, counts.data(), kinds.data(), 0, &p, &np, &deg, &k, &nk, &ok), 0);
            // The result has knots even when a Bezier gave a single segment, so the kind is 3 or
            // 4.
            EXPECT_EQ(ok, c.dim() == 4 ? 4 : 3);
            Curve r;
            r.kind = ok;
            r.degree = deg;
            r.poles.assign(p, p + np * c.dim());
            r.knots.assign(k, k + nk);
            const std::vector<double> b = breaks(c);
            for (int s = 0; s <= 1000; s++) {
                const double v = s / 1000.0;
                // Segments get equal shares of 0 to 1 whatever the source's knots were: with 3
                // segments, v = 0.5 is the middle of segment 1. At v = 1 the product is nseg
                // itself, so the index is held at the last segment and local becomes 1.
                const int i = std::min((int)(v * nseg), nseg - 1);
                const double local = v * nseg - i;
                const Pt3 x = at(r, v), y = at(c, b[i] + (b[i + 1] - b[i]) * local);
                ASSERT_TRUE(near(x.data(), y.data(), 1e-9));
            }
            freeC(p, np * c.dim() * sizeof(double));
            freeC(k, nk * sizeof(double));
            for (int s = 0; s < nseg; s++)
                freeC(seg[s], nbps * c.dim() * sizeof(double));
            freeC(seg, nseg * sizeof(double*));
        }
    // A quadratic and a cubic: a cubic of 7 poles; a rational segment makes a NURBS.
    double q[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    double cu[12] = {2, 0, 0, 3, -1, 0, 4, 1, 0, 5, 0, 0};
    double* tab[2] = {q, cu};
    int counts[2] = {3, 4}, kinds[2] = {1, 1};
    double *p = nullptr, *k = nullptr;
    int np, deg, nk, kind;
    ASSERT_EQ(recomp_courbe(tab, 2, counts, kinds, 0, &p, &np, &deg, &k, &nk, &kind), 0);
    // The quadratic is raised to degree 3 and the two segments share a pole: 2 * 3 + 1 = 7.
    EXPECT_EQ(np, 7);
    EXPECT_EQ(deg, 3);
    EXPECT_EQ(kind, 3);
    // 7 + 3 + 1 = 11 knots. The join at 0.5 is repeated as often as the degree, which asks for no
    // more than continuity there.
    const std::vector<double> want = {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    EXPECT_EQ(std::vector<double>(k, k + nk), want);
    freeC(p, np * 3 * sizeof(double));
    freeC(k, nk * sizeof(double));
    double rq[12] = {0, 0, 0, 1, 0.7, 0.7, 0, 0.7, 0, 1, 0, 1};
    tab[0] = rq;
    kinds[0] = 2;
    ASSERT_EQ(recomp_courbe(tab, 2, counts, kinds, 0, &p, &np, &deg, &k, &nk, &kind), 0);
    EXPECT_EQ(kind, 4);
    // The last pole comes from the plain cubic, which gets weight 1 when joined to a rational
    // segment.
    EXPECT_EQ(p[4 * 6 + 3], 1.0);
    freeC(p, np * 4 * sizeof(double));
    freeC(k, nk * sizeof(double));
}

TEST_F(CurveSegments, HalvingSplitsAnSCurveAndKeepsAQuarterArc)
{
    // A symmetric S: inflection at t = 1/2.
    Curve s;
    s.kind = 1;
    s.poles = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0};
    double** seg = nullptr;
    int nseg = 0, nbps = 0;
    // The argument before &seg selects the subdivision: 0 in the tests above for none, 1 here for
    // halving, 2 below for chord lengths.
    ASSERT_EQ(decomp_courbe(s.p(), 4, 3, nullptr, 0, 1, 0, 1, &seg, &nseg, &nbps), 1);
    ASSERT_EQ(nseg, 2);
    const Pt3 mid = at(s, 0.5);
    // Offset 9 is the fourth and last pole of the first half; both halves must meet at the
    // source's point for 0.5, which is (1.5, 0, 0).
    EXPECT_TRUE(near(seg[0] + 9, mid.data(), 1e-15));
    EXPECT_TRUE(near(seg[1], mid.data(), 1e-15));
    for (int i = 0; i < nseg; i++)
        freeC(seg[i], 12 * sizeof(double));
    freeC(seg, nseg * sizeof(double*));
    // A quarter circle, exact rational quadratic: fewer than 4 poles, never halved.
    const double h = std::sqrt(0.5);
    double arc[12] = {1, 0, 0, 1, h, h, 0, h, 0, 1, 0, 1};
    ASSERT_EQ(decomp_courbe(arc, 3, 2, nullptr, 0, 2, 0, 1, &seg, &nseg, &nbps), 1);
    EXPECT_EQ(nseg, 1);
    freeC(seg[0], 12 * sizeof(double));
    freeC(seg, sizeof(double*));
    // Mode 2 on a cubic left whole: 3 pieces at the chord-length parameters of its polygon.
    Curve c;
    c.kind = 1;
    c.poles = {0, 0, 0, 1, 1, 0, 3, 1, 0, 4, 0, 0};
    ASSERT_EQ(decomp_courbe(c.p(), 4, 3, nullptr, 0, 1, 0, 2, &seg, &nseg, &nbps), 1);
    ASSERT_EQ(nseg, 3);
    // The polygon's legs are sqrt(2), 2 and sqrt(2), with one piece for each; the cuts fall at
    // 1.414 / 4.828 = 0.293 and 3.414 / 4.828 = 0.707.
    const double l1 = std::sqrt(2.0), total = 2 * std::sqrt(2.0) + 2;
    const Pt3 p1 = at(c, l1 / total), p2 = at(c, (l1 + 2) / total);
    EXPECT_TRUE(near(seg[0] + 9, p1.data(), 1e-12));
    EXPECT_TRUE(near(seg[1] + 9, p2.data(), 1e-12));
    for (int i = 0; i < nseg; i++)
        freeC(seg[i], 12 * sizeof(double));
    freeC(seg, nseg * sizeof(double*));
}

// A wavy Bezier halves into pieces that follow one another along the curve, however many there
// are (the table grows).
TEST_F(CurveSegments, HalvingGrowsItsTable)
{
    Curve w;
    w.kind = 1;
    for (int i = 0; i < 8; i++)
        w.poles.insert(w.poles.end(), {(double)i, i % 2 ? 3.0 : -3.0, 0.0});
    double** seg = nullptr;
    int nseg = 0, nbps = 0;
    ASSERT_EQ(decomp_courbe(w.p(), 8, 7, nullptr, 0, 1, 0, 1, &seg, &nseg, &nbps), 1);
    // The exact count depends on the halving criterion, so the test asks only for more than one
    // cut; the ends and the joins are what must hold.
    EXPECT_GT(nseg, 2);
    const Pt3 a = at(w, 0), b = at(w, 1);
    EXPECT_TRUE(near(seg[0], a.data(), 1e-12));
    EXPECT_TRUE(near(seg[nseg - 1] + 3 * (nbps - 1), b.data(), 1e-12));
    // The last pole of a piece must be the first of the next, so the table keeps the order along
    // the curve as it grows.
    for (int i = 0; i + 1 < nseg; i++)
        EXPECT_TRUE(near(seg[i] + 3 * (nbps - 1), seg[i + 1], 1e-12)) << i;
    for (int i = 0; i < nseg; i++)
        freeC(seg[i], nbps * 3 * sizeof(double));
    freeC(seg, nseg * sizeof(double*));
}

TEST_F(CurveSegments, ChordSplittingMakesANewTable)
{
    // Curve and table both come from mallocC, as nbpt_subdiv replaces the table through its
    // pointer; afterwards the test frees only what tab then holds.
    double* a = static_cast<double*>(mallocC(12 * sizeof(double)));
    const double src[12] = {0, 0, 0, 1, 1, 0, 3, 1, 0, 4, 0, 0};
    std::memcpy(a, src, sizeof src);
    double** tab = static_cast<double**>(mallocC(sizeof(double*)));
    tab[0] = a;
    // Kept to compare addresses and not read through later, since the call replaces the table it
    // names.
    double** old = tab;
    int nseg = 1;
    ASSERT_EQ(nbpt_subdiv(&tab, 4, 0, &nseg), 0);
    EXPECT_EQ(nseg, 3);
    EXPECT_NE(tab, old);
    EXPECT_EQ(tab[0][0], 0);
    // Offset 9 is the x of a piece's fourth pole: together the three pieces still run from x = 0
    // to x = 4.
    EXPECT_EQ(tab[2][9], 4);
    for (int i = 0; i < 3; i++)
        freeC(tab[i], 12 * sizeof(double));
    freeC(tab, 3 * sizeof(double*));
}

}  // namespace
