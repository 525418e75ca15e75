// Blends between two plane curves: meeting points of random splines against Open CASCADE's
// curve-curve extrema, fillets of lines against the closed form and of random splines against
// the oracle's projection, tangent segments of circles, the cutting at a blend, the failures.
#include "co_test.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <cstring>

#include "co_int.h"
#include "zvco.h"

using namespace cotest;

namespace {

Curve segment(double x0, double y0, double x1, double y1)
{
    Curve c;
    c.kind = 1;
    c.degree = 1;
    c.poles = {x0, y0, 0, x1, y1, 0};
    return c;
}

Curve arc(double cx, double cy, double r, double a0, double a1) { return arc_cercle(cx, cy, r, a0, a1); }

Pt3 at(Curve& c, double t)
{
    Pt3 q;
    pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, t, q.data());
    return q;
}

Pt3 tangent(Curve& c, double t)
{
    Pt3 q, d;
    carac_courbe_a_u(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, t, q.data(), d.data());
    return d;
}

struct Blend {
    int r = -1;
    double u1 = -7, u2 = -7;
    double pts[9] = {};
};

Blend phase1(int mode, Curve& a, Curve& b, double u1, double u2, double r = 0)
{
    Blend o;
    o.r = phase1_raccord_courbe(mode, a.p(), a.npoles(), a.degree, a.k(), a.nknots(), a.kind, b.p(), b.npoles(),
                                b.degree, b.k(), b.nknots(), b.kind, u1, u2, r, &o.u1, &o.u2, o.pts);
    return o;
}

std::vector<std::pair<double, double>> crossings(Curve& a, Curve& b)
{
    std::vector<double> t(300, -7.0);
    int n = 0;
    EXPECT_EQ(inter_courbe(a.p(), a.npoles(), a.degree, a.k(), a.nknots(), a.kind, b.p(), b.npoles(), b.degree, b.k(),
                           b.nknots(), b.kind, t.data(), &n),
              0);
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < n; i++) v.push_back({t[2 * i], t[2 * i + 1]});
    return v;
}

// A random plane spline: kind 3 or 4, degree 2 to 4, poles in [-10, 10] at z = 0.
Curve plane_spline(CurveTest& t, std::mt19937& rng, int kind, int npoles)
{
    (void)t;
    std::uniform_real_distribution<double> x(-10, 10), w(0.5, 2);
    std::uniform_int_distribution<int> dg(2, 4);
    Curve c;
    c.kind = kind;
    c.degree = dg(rng);
    for (int i = 0; i < npoles; i++) {
        const double ww = kind == 4 ? w(rng) : 1;
        c.poles.insert(c.poles.end(), {x(rng) * ww, x(rng) * ww, 0});
        if (kind == 4) c.poles.push_back(ww);
    }
    c.knots.resize(npoles + c.degree + 1);
    determine_vecteur_nodal(npoles, c.degree, c.knots.data());
    return c;
}

// The same plane curve in Open CASCADE's 2D geometry.
Handle(Geom2d_BSplineCurve) oracle2d(const Curve& c)
{
    Handle(Geom_BSplineCurve) g = oracle(c);
    TColgp_Array1OfPnt2d p(1, g->NbPoles());
    TColStd_Array1OfReal w(1, g->NbPoles());
    for (int i = 1; i <= g->NbPoles(); i++) {
        p.SetValue(i, gp_Pnt2d(g->Pole(i).X(), g->Pole(i).Y()));
        w.SetValue(i, g->Weight(i));
    }
    TColStd_Array1OfReal k(1, g->NbKnots());
    TColStd_Array1OfInteger m(1, g->NbKnots());
    g->Knots(k);
    g->Multiplicities(m);
    return new Geom2d_BSplineCurve(p, w, k, m, g->Degree());
}

class Blends : public CurveTest {};

// Two crossing lines: the crossing, the same point twice; the picks choose nothing here.
TEST_F(Blends, MeetingPointOfTwoLines)
{
    Curve a = segment(-10, -10, 30, 30), b = segment(-10, 20, 30, 0);
    for (double u2 : {0.1, 0.9}) {
        const Blend o = phase1(1, a, b, 0.5, u2);
        ASSERT_EQ(o.r, 0);
        // The lines cross at (10, 10).
        EXPECT_NEAR(o.pts[0], 10, 1e-4);
        EXPECT_NEAR(o.pts[1], 10, 1e-4);
        EXPECT_NEAR(dist(o.pts, o.pts + 3), 0, 1e-4);
        EXPECT_NEAR(o.u1, 0.5, 1e-5);
        EXPECT_NEAR(o.u2, 0.5, 1e-5);
    }
}

// A line through a circle crosses it twice: the crossing whose parameter on the second curve is
// nearest the pick is taken.
TEST_F(Blends, MeetingPointNearestThePickOnTheSecondCurve)
{
    Curve line = segment(-20, 0, 20, 0), circle = arc(0, 0, 10, M_PI / 4, M_PI / 4 + 2 * M_PI);
    for (auto [u2, x] : std::vector<std::pair<double, double>>{{0.0, -10}, {0.55, 10}, {0.1, -10}, {0.75, 10}}) {
        const Blend o = phase1(1, circle, line, 0.5, u2);
        ASSERT_EQ(o.r, 0);
        EXPECT_NEAR(o.pts[3], x, 1e-3) << "u2 " << u2;
        EXPECT_NEAR(o.pts[4], 0, 1e-3);
    }
    Curve far = segment(-20, 30, 20, 30);
    const Blend o = phase1(1, circle, far, 0.5, 0.5);
    EXPECT_EQ(o.r, 1) << "no crossing";
    EXPECT_EQ(o.u1, -7) << "nothing written";
}

// The crossings of random spline pairs against the oracle: every crossing its curve-curve
// intersection or extrema find is in the table, and every pair of the table is a crossing where
// the oracle evaluates both curves; the meeting point is the oracle's crossing nearest the pick
// on the second curve.
TEST_F(Blends, MeetingPointsOfRandomSplinesAgreeWithTheOracle)
{
    int compared = 0;
    for (int cas = 0; cas < 60; cas++) {
        Curve a = plane_spline(*this, rng_, cas % 2 ? 4 : 3, ui(5, 12));
        Curve b = plane_spline(*this, rng_, cas % 3 ? 3 : 4, ui(5, 12));
        // The oracle's crossings: its 2D intersection and its extrema at no distance, either way.
        Geom2dAPI_InterCurveCurve inter(oracle2d(a), oracle2d(b), 1e-9);
        std::vector<std::pair<double, double>> ref;
        for (int i = 1; i <= inter.NbPoints(); i++)
            ref.push_back({inter.Intersector().Point(i).ParamOnFirst(), inter.Intersector().Point(i).ParamOnSecond()});
        Handle(Geom_BSplineCurve) oa = oracle(a), ob = oracle(b);
        GeomAPI_ExtremaCurveCurve ext(oa, ob);
        for (int i = 1; i <= ext.NbExtrema(); i++) {
            double u, v;
            ext.Parameters(i, u, v);
            bool connu = false;
            for (auto [x, y] : ref) connu = connu || oa->Value(x).Distance(oa->Value(u)) < 1e-6;
            if (ext.Distance(i) < 1e-7 && !connu) ref.push_back({u, v});
        }
        bool tangentiel = inter.NbSegments() > 0;
        for (auto [u, v] : ref) {
            const Pt3 ta = tangent(a, u), tb = tangent(b, v);
            // Grazing contacts are ill-conditioned for any method: such cases are not compared.
            tangentiel = tangentiel || std::fabs(ta[0] * tb[1] - ta[1] * tb[0]) < 0.05;
        }
        if (tangentiel) continue;
        const auto ours = crossings(a, b);
        for (auto [u, v] : ref) {
            const Pt3 p = at(a, u);
            bool found = false;
            for (auto [s, t] : ours) found = found || dist(at(a, s).data(), p.data()) < 1e-7;
            EXPECT_TRUE(found) << "case " << cas << ": the oracle's crossing at " << p[0] << ", " << p[1] << " missed";
        }
        // Each pair is a crossing by the oracle's own evaluation of both curves, polished to the
        // precision of the evaluation, and each crossing is given once.
        for (auto [s, t] : ours) EXPECT_LT(oa->Value(s).Distance(ob->Value(t)), 1e-9) << "case " << cas;
        for (size_t i = 0; i < ours.size(); i++)
            for (size_t j = i + 1; j < ours.size(); j++)
                EXPECT_GT(std::fabs(ours[i].first - ours[j].first) + std::fabs(ours[i].second - ours[j].second), 1e-9)
                    << "case " << cas;
        if (ref.empty()) {
            EXPECT_EQ(phase1(1, a, b, 0.5, 0.5).r, 1);
            continue;
        }
        const double u2 = u(0, 1);
        const Blend o = phase1(1, a, b, 0.5, u2);
        ASSERT_EQ(o.r, 0);
        // The oracle's crossing nearest u2 on the second curve, unless two are about as near.
        std::vector<double> ecarts;
        for (auto c : ref) ecarts.push_back(std::fabs(c.second - u2));
        std::vector<double> tri = ecarts;
        std::sort(tri.begin(), tri.end());
        if (tri.size() > 1 && tri[1] - tri[0] < 1e-3) continue;
        const auto best = ref[std::min_element(ecarts.begin(), ecarts.end()) - ecarts.begin()];
        EXPECT_LT(dist(o.pts + 3, at(b, best.second).data()), 1e-7) << "case " << cas;
        compared++;
    }
    EXPECT_GT(compared, 20);
}

// The fillet of two perpendicular lines: centre at (R, R) in the quadrant of the picks, both
// tangency points at R from the corner and the centre at R from both lines.
TEST_F(Blends, FilletOfPerpendicularLines)
{
    Curve x = segment(-30, 0, 30, 0), y = segment(0, -30, 0, 30);
    struct Case {
        double px, py;  // the quadrant of the picks
        double r;
    };
    for (const Case c : {Case{1, 1, 1}, Case{-1, 1, 2.5}, Case{1, -1, 7}, Case{-1, -1, 4}, Case{1, 1, 12}}) {
        const double u1 = (30 + 10 * c.px) / 60, u2 = (30 + 10 * c.py) / 60;
        const Blend o = phase1(3, x, y, u1, u2, c.r);
        ASSERT_EQ(o.r, 0);
        const double cx = c.px * c.r, cy = c.py * c.r;
        EXPECT_NEAR(o.pts[6], cx, 1e-4) << c.r;
        EXPECT_NEAR(o.pts[7], cy, 1e-4) << c.r;
        // The tangency points come from a crossing search whose pieces are halved together, so
        // that they are as coarse as the long line's piece when the short radial one is done.
        EXPECT_NEAR(o.pts[0], cx, 1e-3);
        EXPECT_NEAR(o.pts[1], 0, 1e-12);
        EXPECT_NEAR(o.pts[3], 0, 1e-12);
        EXPECT_NEAR(o.pts[4], cy, 1e-3);
        EXPECT_NEAR(o.u1, (30 + cx) / 60, 2e-5);
        EXPECT_NEAR(o.u2, (30 + cy) / 60, 2e-5);
    }
}

// Two lines that do not meet take the crossing of their tangent lines for the sides; a fillet
// whose tangency points would lie beyond the segments is refused.
TEST_F(Blends, FilletOfLinesThatDoNotMeet)
{
    Curve x = segment(5, 0, 30, 0), y = segment(0, 5, 0, 30);
    const Blend o = phase1(3, x, y, 0.5, 0.5, 7);
    ASSERT_EQ(o.r, 0);
    EXPECT_NEAR(o.pts[6], 7, 1e-4);
    EXPECT_NEAR(o.pts[7], 7, 1e-4);
    EXPECT_NEAR(o.pts[0], 7, 1e-4);
    EXPECT_NEAR(o.pts[4], 7, 1e-4);
    EXPECT_EQ(phase1(3, x, y, 0.5, 0.5, 3).r, 100);
}

// The failures of the fillet: parallel lines, a radius the curves do not allow, no radius.
TEST_F(Blends, FilletFailures)
{
    Curve a = segment(0, 0, 30, 0), b = segment(0, 5, 30, 5);
    EXPECT_EQ(phase1(3, a, b, 0.5, 0.5, 1).r, 100) << "parallel lines";
    Curve x = segment(-3, 0, 3, 0), y = segment(0, -3, 0, 3);
    EXPECT_EQ(phase1(3, x, y, 0.8, 0.8, 50).r, 100) << "offsets that no longer cross";
    for (double r : {0.0, 5e-5, -2.0}) {
        const Blend o = phase1(3, x, y, 0.8, 0.8, r);
        EXPECT_EQ(o.r, 100) << "radius " << r;
        EXPECT_EQ(o.u1, -7) << "nothing written";
    }
    EXPECT_EQ(phase1(4, x, y, 0.8, 0.8, 1).r, 1) << "no such mode";
}

// The fillet of a line and a circle outside the circle: the centre at R from the line and at
// 10 + R from the circle's centre, touching both.
TEST_F(Blends, FilletOfALineAndACircle)
{
    Curve line = segment(-30, 0, 30, 0), circle = arc(0, 8, 10, -M_PI / 2, 3 * M_PI / 2);
    for (double r : {0.5, 2.0, 4.0}) {
        // Picks: the line right of the crossing at (6, 0), the circle above the line.
        const Blend o = phase1(3, line, circle, 0.75, 0.2, r);
        ASSERT_EQ(o.r, 0) << r;
        const double cx = std::sqrt((10 + r) * (10 + r) - (8 - r) * (8 - r));
        // The circle's offset is joined from conic spans: the centre on the circle of radius
        // 10 + r; the tangency points as fine as the search along the curves.
        const double tol = 1e-3 * r;
        EXPECT_NEAR(o.pts[6], cx, 5e-5 * r) << r;
        EXPECT_NEAR(o.pts[7], r, 5e-5 * r) << r;
        EXPECT_NEAR(std::hypot(o.pts[6], o.pts[7] - 8), 10 + r, 5e-5 * r) << r;
        EXPECT_NEAR(o.pts[0], cx, tol);
        EXPECT_NEAR(o.pts[1], 0, 1e-9);
        // The second tangency point is on the circle, on the line from its centre to C.
        const double k = 10 / (10 + r);
        EXPECT_NEAR(o.pts[3], k * cx, tol);
        EXPECT_NEAR(o.pts[4], 8 + k * (r - 8), tol);
        EXPECT_NEAR(std::hypot(o.pts[3], o.pts[4] - 8), 10, 1e-6);
    }
}

// A segment tangent to two circles side by side: |D.T1| = |D.T2| = 1 at its ends, which lie on
// the circles.
TEST_F(Blends, TangentSegmentOfTwoCircles)
{
    struct Case {
        double u1, u2;
    };
    Curve c1 = arc(0, 0, 5, 0, 2 * M_PI), c2 = arc(20, 0, 3, 0, 2 * M_PI);
    int found = 0;
    for (const Case c : {Case{0.2, 0.2}, Case{0.3, 0.25}, Case{0.7, 0.8}, Case{0.2, 0.7}, Case{0.8, 0.3}}) {
        const Blend o = phase1(2, c1, c2, c.u1, c.u2);
        if (o.r == 100) continue;
        ASSERT_EQ(o.r, 0);
        found++;
        double d[3] = {o.pts[3] - o.pts[0], o.pts[4] - o.pts[1], 0};
        const double l = norm(d);
        ASSERT_GT(l, 1);
        for (double& v : d) v /= l;
        const Pt3 t1 = tangent(c1, o.u1), t2 = tangent(c2, o.u2);
        EXPECT_NEAR(std::fabs(d[0] * t1[0] + d[1] * t1[1]), 1, 1e-6) << c.u1 << ", " << c.u2;
        EXPECT_NEAR(std::fabs(d[0] * t2[0] + d[1] * t2[1]), 1, 1e-6) << c.u1 << ", " << c.u2;
        EXPECT_NEAR(std::hypot(o.pts[0], o.pts[1]), 5, 1e-6);
        EXPECT_NEAR(std::hypot(o.pts[3] - 20, o.pts[4]), 3, 1e-6);
    }
    EXPECT_GE(found, 3);
}

// A search carried past the end of a curve gives 100.
TEST_F(Blends, TangentSearchLeavingTheCurveFails)
{
    Curve c1 = arc(0, 0, 5, 0, M_PI / 8), c2 = arc(20, 0, 3, M_PI / 2, M_PI / 2 + M_PI / 8);
    EXPECT_EQ(phase1(2, c1, c2, 0.99, 0.01).r, 100);
}

// A step whose probe is as aligned as the present point has no secant: it fails at once, and
// the search between two parallel lines stops without carrying a parameter to NaN.
TEST_F(Blends, StepWithoutSecantFailsAtOnce)
{
    Curve a = segment(0, 0, 10, 0), b = segment(0, 5, 10, 5);
    double dir[3] = {0.6, 0.8, 0}, h = 0.001;
    EXPECT_EQ(calcul_nouveau_pas(a.p(), 2, 1, nullptr, 0, 1, 0.5, 0.6, dir, &h), 1);
    EXPECT_EQ(h, 0.001) << "the step is left as it was";
    double u1 = -7, u2 = -7;
    EXPECT_EQ(calcul_segment_raccord_courbe(a.p(), 2, 1, nullptr, 0, 1, b.p(), 2, 1, nullptr, 0, 1, 0.3, 0.6, &u1,
                                            &u2),
              1);
    EXPECT_EQ(u1, 0.3);
    EXPECT_EQ(u2, 0.6);
    // Collinear lines are aligned from the start.
    Curve c = segment(20, 0, 30, 0);
    EXPECT_EQ(calcul_segment_raccord_courbe(a.p(), 2, 1, nullptr, 0, 1, c.p(), 2, 1, nullptr, 0, 1, 0.3, 0.6, &u1,
                                            &u2),
              0);
}

// Piece parameters to spline parameters: spans shorter than tolmC are not counted; a piece
// that is never reached leaves the parameter.
TEST_F(Blends, PieceParameterToCurveParameter)
{
    std::vector<double> k = {0, 0, 0, 0.25, 0.25, 0.6, 1, 1, 1};
    struct Case {
        int piece;
        double in, out;
    };
    for (const Case c : {Case{0, 0.5, 0.125}, Case{1, 0.5, 0.425}, Case{2, 0.0, 0.6}, Case{2, 1.0, 1.0},
                         Case{3, 0.5, 0.5}}) {
        double t = c.in;
        EXPECT_EQ(raj_uv_cb(c.piece, 2, int(k.size()), k.data(), &t), 0);
        EXPECT_NEAR(t, c.out, 1e-15) << c.piece;
    }
    double t = 0.3;
    raj_uv_cb(1, 0, int(k.size()), k.data(), &t);
    EXPECT_EQ(t, 0.3) << "degree 0: nothing done";
}

// More than a hundred crossings: the search is abandoned, the pairs found kept, and the blend
// says so rather than "no crossing".
TEST_F(Blends, TooManyCrossingsAreReported)
{
    Curve zig;
    zig.kind = 3;
    zig.degree = 1;
    const int n = 130;
    for (int i = 0; i < n; i++) zig.poles.insert(zig.poles.end(), {double(i), i % 2 ? 1.0 : -1.0, 0});
    zig.knots.resize(n + 2);
    determine_vecteur_nodal(n, 1, zig.knots.data());
    Curve line = segment(-1, 0, n, 0);
    std::vector<double> t(300, -7.0);
    int count = 0;
    EXPECT_NE(inter_courbe(zig.p(), n, 1, zig.k(), zig.nknots(), 3, line.p(), 2, 1, nullptr, 0, 1, t.data(), &count),
              0);
    EXPECT_EQ(count, 100);
    for (int i = 0; i < count; i++) EXPECT_NEAR(at(zig, t[2 * i])[1], 0, 1e-3);
    EXPECT_EQ(phase1(1, zig, line, 0.5, 0.5).r, 101);
}

// The cut at a blend parameter: side 1 keeps [0, u], side 11 [u, 1], each on [0, 1]; the fillet
// and meeting point only cut.
TEST_F(Blends, CutAtTheBlendParameter)
{
    for (int kind : {1, 2, 3, 4}) {
        Curve c = random_curve(kind, 8);
        for (int mode : {1, 3})
            for (int cote : {1, 2, 11, 12}) {
                const double u = 0.37;
                double *p = nullptr, *k = nullptr, pts[9] = {};
                int np = 0, deg = 0, nk = 0;
                ASSERT_EQ(phase2_raccord_courbe(mode, cote, c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, u, &p,
                                                &np, &deg, &k, &nk, pts),
                          0);
                for (double s : {0.0, 0.3, 0.77, 1.0}) {
                    Pt3 q;
                    pt_courbe(p, np, deg, k, nk, kind, s, q.data());
                    const double t = cote < 10 ? s * u : u + s * (1 - u);
                    EXPECT_TRUE(near(q.data(), reference_point(c, t).data(), 1e-9)) << kind << " " << cote;
                }
                freeC(p, unsigned(np * c.dim() * sizeof(double)));
                if (k) freeC(k, unsigned(nk * sizeof(double)));
            }
    }
}

// After a segment blend the cut end of a rational curve sits on the segment's end and leaves
// along the segment; the weights of its end poles are kept.
TEST_F(Blends, CutAfterASegmentBlendJoinsTheSegment)
{
    Curve c = random_curve(4);
    const double u = 0.6;
    const Pt3 e = at(c, u);
    // A segment from near the cut end away from it.
    double pts[9] = {e[0] + 0.01, e[1] - 0.02, e[2], e[0] + 5, e[1] + 3, e[2]};
    for (int cote : {1, 11}) {
        double *p = nullptr, *k = nullptr;
        int np = 0, deg = 0, nk = 0;
        ASSERT_EQ(phase2_raccord_courbe(2, cote, c.p(), c.npoles(), c.degree, c.k(), c.nknots(), 4, u, &p, &np, &deg, &k,
                                        &nk, pts),
                  0);
        double *p0 = nullptr, *k0 = nullptr;
        int np0 = 0, deg0 = 0, nk0 = 0;
        ASSERT_EQ(phase2_raccord_courbe(1, cote, c.p(), c.npoles(), c.degree, c.k(), c.nknots(), 4, u, &p0, &np0, &deg0,
                                        &k0, &nk0, pts),
                  0);
        const int ie = cote == 1 ? np - 1 : 0, iq = cote == 1 ? np - 2 : 1;
        EXPECT_EQ(p[4 * ie + 3], p0[4 * ie + 3]) << "weight kept";
        EXPECT_EQ(p[4 * iq + 3], p0[4 * iq + 3]);
        Pt3 end;
        pt_courbe(p, np, deg, k, nk, 4, cote == 1 ? 1.0 : 0.0, end.data());
        EXPECT_TRUE(near(end.data(), pts, 1e-12));
        // The end leg continues the segment: from the curve into the segment's direction.
        double leg[3], seg[3] = {5 - 0.01, 3 + 0.02, 0};
        for (int j = 0; j < 3; j++) leg[j] = p[4 * ie + j] / p[4 * ie + 3] - p[4 * iq + j] / p[4 * iq + 3];
        const double l = norm(leg), ls = norm(seg);
        const double cosine = (leg[0] * seg[0] + leg[1] * seg[1] + leg[2] * seg[2]) / (l * ls);
        EXPECT_NEAR(cosine, 1, 1e-12) << cote;
        freeC(p, unsigned(np * 4 * sizeof(double)));
        freeC(k, unsigned(nk * sizeof(double)));
        freeC(p0, unsigned(np0 * 4 * sizeof(double)));
        freeC(k0, unsigned(nk0 * sizeof(double)));
    }
    // A segment shorter than tolC: 1, the cut handed out all the same.
    double court[9] = {e[0], e[1], e[2], e[0] + 1e-5, e[1], e[2]};
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0;
    EXPECT_EQ(phase2_raccord_courbe(2, 1, c.p(), c.npoles(), c.degree, c.k(), c.nknots(), 4, u, &p, &np, &deg, &k, &nk,
                                    court),
              1);
    ASSERT_NE(p, nullptr);
    freeC(p, unsigned(np * 4 * sizeof(double)));
    freeC(k, unsigned(nk * sizeof(double)));
}

// The small helpers: a short vector is left as it is; angles between vectors.
TEST_F(Blends, NormaliseAndLocalAngle)
{
    double v[3] = {3, 4, 0}, z[3] = {1e-9, 0, 0};
    normalise(v);
    EXPECT_NEAR(v[0], 0.6, 1e-15);
    normalise(z);
    EXPECT_EQ(z[0], 1e-9);
    double a[3] = {1, 0, 0}, b[3] = {1, 1, 0}, angle = -1;
    EXPECT_EQ(angle_local(a, b, &angle), 0);
    EXPECT_NEAR(angle, M_PI / 4, 1e-12);
    EXPECT_EQ(angle_local(a, a, &angle), 1) << "parallel";
    EXPECT_EQ(angle_local(a, z, &angle), 1) << "too short";
}

}  // namespace
