/*
 * Drives the kit's curve, spline and surface calls and measures the results against separate
 * yardsticks: closed formulas, dense sampling, or the kernel's own arc length, tangential sampling
 * and projection. The tests share a fixture with a fixed-seed generator and a few builders for
 * segments, cubics, arcs and B-spline faces. Loose edges and splines are deleted by the test that
 * made them, and several tests compare kit_live_counts before and after to prove that nothing
 * stays behind. Makers that return a spline instead of an outcome run between api_bb_begin and
 * api_bb_end when a refusal is expected, because the end of the frame carries the error.
 */
#include "kit_fixture.h"
#include "internal/kit_spline.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <functional>
#include <random>

namespace {

const double pi = M_PI;

position P(double x, double y, double z) { return position(x, y, z); }

double len(const vector& v) { return v.len(); }

// The length of an edge by the kernel's own arc length.
double edge_length(EDGE* e) {
    // The adaptor is bounded by the edge's own trim, so the length covers the edge and not the
    // whole underlying circle or line. Nothing of the kit's parameters enters, which makes it an
    // independent measure of the sweep.
    BRepAdaptor_Curve c(TopoDS::Edge(kit::shape_of(e)));
    return GCPnts_AbscissaPoint::Length(c);
}

// The circumcentre by the barycentric formula, written apart from the kit's.
position circumcentre(const position& a, const position& b, const position& c) {
    // Each corner is weighted by its opposite squared side times the sum of the other two less
    // that side. For (0,0,0), (2,0,0), (0,2,0) the squares are 8, 4, 4, the weights 0, 32, 32 and
    // their sum 64, which gives (1,1,0), the middle of the hypotenuse. The sum is four times the
    // squared cross product of two sides, so collinear points would divide by zero and callers
    // must rule them out first.
    double la = (b - c).len_sq(), lb = (c - a).len_sq(), lc = (a - b).len_sq();
    double wa = la * (lb + lc - la), wb = lb * (lc + la - lb), wc = lc * (la + lb - lc);
    double s = wa + wb + wc;
    return P((wa * a.x() + wb * b.x() + wc * c.x()) / s, (wa * a.y() + wb * b.y() + wc * c.y()) / s,
             (wa * a.z() + wb * b.z() + wc * c.z()) / s);
}

class KitCurves : public Kit {
  protected:
    // The seed is constant and gtest builds a fresh fixture for each test, so a test draws the
    // same numbers whichever other tests run beside it. A draw added in the middle of a test
    // shifts all the later ones in that test.
    std::mt19937 rng{20261229};
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    position random_point(double r) { return P(uniform(-r, r), uniform(-r, r), uniform(-r, r)); }
};

// --- arcs and lines ---------------------------------------------------------------------------

TEST_F(KitCurves, ArcThroughThreePointsIsTheCircumcircleRunFirstToThird) {
    for (int trial = 0; trial < 200; ++trial) {
        position a = random_point(50), b = random_point(50), c = random_point(50);
        // The cross product is twice the triangle's area. Thin triangles are skipped because their
        // circumcentre runs off to infinity and the division in circumcentre loses its digits, so
        // the reference itself would be worthless.
        if (len(cross(b - a, c - a)) < 1) continue;
        position centre = circumcentre(a, b, c);
        double r = distance(centre, a);
        for (logical full : {0, 1}) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_arc_3pt(a, b, c, full, e).ok());
            const curve& eq = e->geometry()->equation();
            ASSERT_EQ(eq.type(), 2);
            // Tolerances are scaled by r because the radius of a random triangle's circle can be
            // far larger than the cube of side 100 that the points come from; a fixed bound would
            // be too tight for the flat ones.
            EXPECT_LT(distance(eq.centre(), centre), 1e-9 * r);
            EXPECT_NEAR(eq.major_axis().len(), r, 1e-9 * r);
            EXPECT_EQ(e->owning_body(), nullptr);
            EXPECT_LT(distance(e->start_pos(), a), 1e-9 * r);
            double tb = eq.param(b), tc = eq.param(c);
            interval range = e->param_range();
            if (full) {
                // A full circle ends where it began, so b and c do not bound it: the end is
                // compared with a, and the range must be one whole turn.
                EXPECT_LT(distance(e->end_pos(), a), 1e-9 * r);
                EXPECT_NEAR(edge_length(e), 2 * pi * r, 1e-9 * r);
                EXPECT_NEAR(range.length(), 2 * pi, 1e-12);
            } else {
                EXPECT_LT(distance(e->end_pos(), c), 1e-9 * r);
                // The second point lies inside the arc's range: the arc goes through it.
                EXPECT_GT(tb, range.start_pt());
                // The arc from a to c the other way round lies on the same circle and has the same
                // two ends. Requiring b's parameter strictly between the start and c's, and c's at
                // the end of the range, is what tells the two arcs apart.
                EXPECT_LT(tb, tc);
                EXPECT_NEAR(tc, range.end_pt(), 1e-9);
            }
            ASSERT_TRUE(api_del_entity(e).ok());
        }
    }
}

TEST_F(KitCurves, ArcAboutACentreTurnsCounterClockwiseAboutItsNormal) {
    struct Case {
        position centre, start, end;
        // Says whether n is handed over. When false the call gets a null pointer and the check
        // below takes +z as the normal, which suits these cases because each of them lies in a
        // plane of constant z.
        bool normal;
        unit_vector n;
        // The angle from start to end about the normal, which times the radius gives the expected
        // length. From (1,0,0) to (0,1,0) it is pi/2 about +z but 3pi/2 about -z. Equal start and
        // end mean a whole turn, so the last case, of radius 3, must be 6pi long.
        double sweep;
    } cases[] = {
        // The oblong's half circles: collinear points, no normal, +z decides.
        {P(5, 0, 0), P(10, 0, 0), P(0, 0, 0), false, {}, pi},
        {P(5, 0, 0), P(0, 0, 0), P(10, 0, 0), false, {}, pi},
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), false, {}, pi / 2},
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), true, unit_vector(0, 0, -1), 3 * pi / 2},
        {P(0, 0, 2), P(3, 0, 2), P(3, 0, 2), false, {}, 2 * pi},
    };
    for (const Case& c : cases) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_arc_center_edge(c.centre, c.start, c.end, c.normal ? &c.n : nullptr, e).ok());
        double r = distance(c.centre, c.start);
        EXPECT_NEAR(edge_length(e), c.sweep * r, 1e-9);
        const curve& eq = e->geometry()->equation();
        // Counter-clockwise about the normal: the tangent at the start is n x (start - centre).
        vector n = c.normal ? vector(c.n) : vector(0, 0, 1);
        vector t = eq.eval_deriv(e->start_param());
        vector want = cross(n, c.start - c.centre);
        // Dividing by both lengths leaves the cosine of the angle between the tangents, so the
        // speed of the parametrisation does not matter. An arc that set off clockwise would give
        // -1 here, even where its length is right, as for the two half circles.
        EXPECT_NEAR(dot(t, want) / (t.len() * want.len()), 1, 1e-12);
        EXPECT_LT(distance(e->end_pos(), c.end), 1e-9);
        ASSERT_TRUE(api_del_entity(e).ok());
    }
}

TEST_F(KitCurves, DegenerateEdgesAreRefusedAndMakeNothing) {
    kit_counts before = kit_live_counts();
    EDGE* e = nullptr;
    struct Case {
        const char* what;
        // The makers capture e by reference, so they write into the variable that the loop clears
        // before each call and inspects after it. In the case of a start along the normal, the
        // start lies straight above the centre on +z: n x (start - centre) is zero and the arc has
        // no direction to set off in. The NaN case matters on its own because each ordered
        // comparison with NaN is false, so a plain test for a length below a tolerance would not
        // catch it.
        std::function<outcome()> make;
    } cases[] = {
        {"line between equal points", [&] { return api_curve_line(P(1, 2, 3), P(1, 2, 3), e); }},
        {"collinear arc", [&] { return api_curve_arc_3pt(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2), 0, e); }},
        {"collinear circle", [&] { return api_curve_arc_3pt(P(0, 0, 0), P(1, 0, 0), P(3, 0, 0), 1, e); }},
        {"arc with two equal points", [&] { return api_curve_arc_3pt(P(0, 0, 0), P(0, 0, 0), P(3, 0, 0), 0, e); }},
        {"arc of radius 0", [&] { return api_curve_arc_center_edge(P(1, 1, 0), P(1, 1, 0), P(2, 1, 0), nullptr, e); }},
        {"start along the normal", [&] { return api_curve_arc_center_edge(P(0, 0, 0), P(0, 0, 1), P(1, 0, 0), nullptr, e); }},
        {"undefined point", [&] { return api_curve_line(P(0, 0, 0), P(NAN, 0, 0), e); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a null pointer after the call proves that this maker left
        // nothing, and not that an earlier one did.
        e = nullptr;
        outcome o = c.make();
        EXPECT_EQ(o.error_number(), KIT_BAD_ARGUMENT) << c.what;
        EXPECT_EQ(e, nullptr) << c.what;
        EXPECT_TRUE(kit_live_counts() == before) << c.what;
    }
}

TEST_F(KitCurves, LooseEdgesOfAFailedFrameGoWithIt) {
    kit_counts before = kit_live_counts();
    api_bb_begin();
    EDGE* a = nullptr;
    EDGE* b = nullptr;
    EXPECT_TRUE(api_curve_line(P(0, 0, 0), P(1, 0, 0), a).ok());
    EXPECT_FALSE(api_curve_line(P(0, 0, 0), P(0, 0, 0), b).ok());
    EXPECT_EQ(kit_live_counts().loose, before.loose + 1);
    // The frame is closed with a good outcome and still fails, because one refused call inside it
    // is enough. Its end also removes the first edge, which was made without error, so a dangles
    // from here on and must not be read or deleted until the next frame assigns it again.
    EXPECT_FALSE(api_bb_end(outcome(0)).ok());
    EXPECT_TRUE(kit_live_counts() == before);

    // A frame that succeeds hands its edges to the caller.
    api_bb_begin();
    EXPECT_TRUE(api_curve_line(P(0, 0, 0), P(1, 0, 0), a).ok());
    EXPECT_TRUE(api_bb_end(outcome(0)).ok());
    EXPECT_EQ(kit_live_counts().loose, before.loose + 1);
    EXPECT_TRUE(api_del_entity(a).ok());
    EXPECT_TRUE(kit_live_counts() == before);
}

// --- faceting ---------------------------------------------------------------------------------

// The largest distance from the curve to the chords of the points, by dense sampling between.
double chord_error(const curve& c, int n, const position* pts, const double* t) {
    // Each segment is sampled at 39 inner parameters; its ends are left out as the facet points
    // themselves. The clamp keeps the foot of the perpendicular on the chord, so a curve that
    // swings past an end of the chord is measured to that end and not to the endless line.
    // Neighbouring points must differ, since the squared chord length divides. Fewer than two
    // points give 0.
    double worst = 0;
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 1; k < 40; ++k) {
            position q = c.eval_position(t[i] + (t[i + 1] - t[i]) * k / 40.0);
            vector ab = pts[i + 1] - pts[i];
            double s = std::clamp(dot(q - pts[i], ab) / ab.len_sq(), 0.0, 1.0);
            worst = std::max(worst, distance(q, pts[i] + s * ab));
        }
    return worst;
}

TEST_F(KitCurves, ArcFacetsMeetTheirToleranceWithNearlyTheLeastSegments) {
    struct Case {
        double r, theta, tol;
    } cases[] = {{10, pi / 2, 0.1}, {10, 2 * pi, 0.01}, {100, pi, 0.001}, {1, 1.0, 0.0005}, {50, 3.0, 0.5}};
    for (const Case& c : cases) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_arc_center_edge(P(0, 0, 0), P(c.r, 0, 0), P(c.r * std::cos(c.theta), c.r * std::sin(c.theta), 0), nullptr, e).ok());
        const curve& eq = e->geometry()->equation();
        // The buffers must hold at least as many entries as the maximum passed to the call, here
        // 5000 for both.
        std::vector<position> pts(5000);
        std::vector<double> t(5000);
        int n = 0;
        ASSERT_TRUE(api_facet_curve(eq, e->start_param(), e->end_param(), c.tol, 5000, n, pts.data(), t.data()).ok());
        // A chord over the half angle h lies r(1 - cos h) from its arc, so a segment may span at
        // most 2 acos(1 - tol/r). For r = 10 and tol = 0.1 that is about 0.283 radians, and a
        // quarter turn needs 1.571 / 0.283 = 5.5, so 6 segments. There is one point more than
        // there are segments, hence n - 1, and a difference of two is allowed.
        int least = int(std::ceil(c.theta / (2 * std::acos(1 - c.tol / c.r))));
        EXPECT_LE(std::abs((n - 1) - least), 2) << c.r << " " << c.theta << " " << c.tol;
        // The sagitta of each chord.
        for (int i = 0; i + 1 < n; ++i) {
            double half = (t[i + 1] - t[i]) / 2;
            EXPECT_LE(c.r * (1 - std::cos(half)), c.tol * (1 + 1e-9));
        }
        EXPECT_LE(chord_error(eq, n, pts.data(), t.data()), c.tol * (1 + 1e-9));
        EXPECT_LT(distance(pts[0], e->start_pos()), 1e-12);
        EXPECT_LT(distance(pts[n - 1], e->end_pos()), 1e-9);
        // The cap: exactly the maximum, evenly spaced.
        int m = 0;
        // With room for 3 points the tolerance gives way to the cap. This overwrites the first
        // entries of pts and t, so it has to come after the checks of the full result.
        ASSERT_TRUE(api_facet_curve(eq, e->start_param(), e->end_param(), c.tol, 3, m, pts.data(), t.data()).ok());
        EXPECT_EQ(m, 3);
        EXPECT_NEAR(t[1] - t[0], t[2] - t[1], 1e-12);
        ASSERT_TRUE(api_del_entity(e).ok());
    }
}

// Random arcs and circles in any plane, faceted at tolerances from a ten-thousandth of the
// radius to beyond it, forwards and backwards: the kernel's tangential sampling of the edge
// itself gives the same points.
TEST_F(KitCurves, ArcFacetsAreTheKernelsTangentialSampling) {
    for (int trial = 0; trial < 60; ++trial) {
        const double r = uniform(0.01, 200);
        const position c = random_point(50);
        // x, y and w form a right-handed frame of unit vectors, since w is perpendicular to x and
        // y is w x x. A growing angle in on() therefore turns counter-clockwise about w, the sense
        // in which the arc call runs from start to end.
        const vector x = normalise(random_point(1) - P(0, 0, 0));
        const unit_vector w = normalise(cross(x, random_point(1) - P(0, 0, 0)));
        const vector y = cross(w, x);
        // One trial in four is a whole circle. The others stay 0.05 radians clear of nothing and
        // of a full turn, because a start and end that coincide ask for the whole circle instead
        // of a tiny arc.
        const double theta = trial % 4 == 0 ? 2 * pi : uniform(0.05, 2 * pi - 0.05);
        auto on = [&](double a) { return c + r * std::cos(a) * x + r * std::sin(a) * y; };
        EDGE* e = nullptr;
        if (trial % 4 == 0)
            ASSERT_TRUE(api_curve_arc_center_edge(c, on(0), on(0), &w, e).ok());
        else
            ASSERT_TRUE(api_curve_arc_center_edge(c, on(0), on(theta), &w, e).ok());
        // The exponent runs from -4 to 0.3, so the tolerance goes from r/10000 to about 2r, where
        // a single chord would already be within it for many arcs. At the finest, a whole circle
        // takes some 220 segments, far below the 5000 points allowed, so the cap plays no part.
        const double tol = r * std::pow(10.0, uniform(-4, 0.3));
        BRepAdaptor_Curve k(TopoDS::Edge(kit::shape_of(e)));
        // The angular limit is half a turn, which leaves the spacing at fine tolerances to the
        // chord tolerance: at r/10000 a step is about 0.028 radians. The 2 is the least number of
        // points.
        GCPnts_TangentialDeflection ref(k, k.FirstParameter(), k.LastParameter(), pi, tol, 2);
        const int nref = ref.NbPoints();
        const curve& eq = e->geometry()->equation();
        const double s = e->start_param(), f = e->end_param();
        std::vector<position> pts(5000), rev(5000);
        std::vector<double> t(5000);
        int n = 0, nr = 0;
        ASSERT_TRUE(api_facet_curve(eq, s, f, tol, 5000, n, pts.data(), t.data()).ok());
        ASSERT_TRUE(api_facet_curve(eq, f, s, tol, 5000, nr, rev.data(), nullptr).ok());
        ASSERT_EQ(n, nref) << r << " " << theta << " " << tol;
        ASSERT_EQ(nr, n);
        // The end parameters are compared exactly: they have to be the values passed in, not sums
        // of steps that carry rounding.
        EXPECT_EQ(t[0], s);
        EXPECT_EQ(t[n - 1], f);
        for (int i = 0; i < n; ++i) {
            // The kernel numbers its points from 1, the kit's arrays from 0. The backward run
            // meets the same points in the opposite order, so its entry n - 1 - i belongs to the
            // same place.
            const position q = kit::to_position(ref.Value(i + 1));
            EXPECT_LT(distance(pts[i], q), 1e-9 * (1 + r)) << i << " of " << n;
            EXPECT_LT(distance(rev[n - 1 - i], q), 1e-9 * (1 + r)) << i << " of " << n;
            EXPECT_LT(distance(eq.eval_position(t[i]), pts[i]), 1e-9 * (1 + r));
        }
        ASSERT_TRUE(api_del_entity(e).ok());
    }
}

TEST_F(KitCurves, SplineFacetsMeetTheirToleranceAndEitherArrayMayBeNull) {
    for (int trial = 0; trial < 20; ++trial) {
        int n = 6 + trial % 5;
        std::vector<position> poles(n);
        for (auto& p : poles) p = random_point(20);
        std::vector<double> knots = {0, 0, 0, 0};
        // A clamped cubic on n poles needs n + 4 knots: four zeros, n - 4 evenly spaced inner ones
        // and four ones. For n = 6 the inner knots are 1/3 and 2/3, which makes 10.
        for (int i = 1; i <= n - 4; ++i) knots.push_back(double(i) / (n - 3));
        knots.insert(knots.end(), {1, 1, 1, 1});
        EDGE* e = nullptr;
        ASSERT_TRUE(api_mk_ed_int_ctrlpts(3, 0, 0, 0, n, poles.data(), nullptr, 1e-6, int(knots.size()), knots.data(), 1e-10, e).ok());
        const curve& eq = e->geometry()->equation();
        for (double tol : {0.1, 0.001}) {
            std::vector<position> pts(2000);
            std::vector<double> t(2000);
            int count = 0;
            ASSERT_TRUE(api_facet_curve(eq, 0, 1, tol, 2000, count, pts.data(), t.data()).ok());
            EXPECT_GE(count, 2);
            // A general cubic has no closed formula for the sagitta, so the bound allows five
            // percent over the tolerance, where the arcs above are held to rounding error.
            EXPECT_LE(chord_error(eq, count, pts.data(), t.data()), tol * 1.05);
            int again = 0;
            std::vector<double> t2(2000);
            ASSERT_TRUE(api_facet_curve(eq, 0, 1, tol, 2000, again, nullptr, t2.data()).ok());
            EXPECT_EQ(again, count);
            EXPECT_EQ(t2[count - 1], t[count - 1]);
        }
        ASSERT_TRUE(api_del_entity(e).ok());
    }
}

TEST_F(KitCurves, FacetingOutsideThePeriodWrapsAndBadArgumentsAreRefused) {
    EDGE* e = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt(P(10, 0, 0), P(0, 10, 0), P(-10, 0, 0), 1, e).ok());
    const curve& eq = e->geometry()->equation();
    std::vector<position> a(500), b(500);
    int na = 0, nb = 0;
    ASSERT_TRUE(api_facet_curve(eq, 1, 2, 0.01, 500, na, a.data(), nullptr).ok());
    // Two whole turns further on, the same stretch of the circle must give the same number of
    // points in the same places. Only positions are compared, as the parameters would differ by
    // the shift.
    ASSERT_TRUE(api_facet_curve(eq, 1 + 4 * pi, 2 + 4 * pi, 0.01, 500, nb, b.data(), nullptr).ok());
    ASSERT_EQ(na, nb);
    for (int i = 0; i < na; ++i) EXPECT_LT(distance(a[i], b[i]), 1e-9);
    // Set to a value that no refused call would produce, so that the 0 below shows the count being
    // cleared on failure and not merely left alone.
    int n = 7;
    EXPECT_FALSE(api_facet_curve(eq, 0, 1, 0, 500, n, a.data(), nullptr).ok());
    EXPECT_EQ(n, 0);
    // One point cannot hold both ends of a range, so a maximum of 1 is refused, like the zero
    // tolerance before it.
    EXPECT_FALSE(api_facet_curve(eq, 0, 1, 0.1, 1, n, a.data(), nullptr).ok());
    EXPECT_FALSE(api_facet_curve(curve(), 0, 1, 0.1, 10, n, a.data(), nullptr).ok());
    ASSERT_TRUE(api_del_entity(e).ok());
}

// --- splines ----------------------------------------------------------------------------------

struct Ctrl {
    // The data handed to the maker, kept to be compared with what comes back. The knots are a flat
    // list with repeats written out, as many as poles plus degree plus one; there is one weight
    // per pole, filled in even when the curve is not rational.
    int degree = 3;
    std::vector<position> poles;
    std::vector<double> weights, knots;
};

TEST_F(KitCurves, ControlPointsComeBackBitForBit) {
    for (int trial = 0; trial < 50; ++trial) {
        Ctrl c;
        c.degree = 1 + trial % 4;
        int n = c.degree + 1 + trial % 6;
        for (int i = 0; i < n; ++i) {
            c.poles.push_back(random_point(100));
            c.weights.push_back(uniform(0.2, 3));
        }
        // Clamped ends, random inner knots with a double one now and then.
        std::vector<double> inner;
        for (int i = 0; i < n - c.degree - 1; ++i) inner.push_back(uniform(0.1, 0.9));
        std::sort(inner.begin(), inner.end());
        // Lowering the second knot to the first keeps the list sorted. Degree 1 is left out
        // because a double inner knot there would let the curve jump, one more repeat than the
        // degree allows.
        if (inner.size() >= 2 && c.degree >= 2 && trial % 3 == 0) inner[1] = inner[0];
        c.knots.assign(c.degree + 1, -1.5);
        c.knots.insert(c.knots.end(), inner.begin(), inner.end());
        c.knots.insert(c.knots.end(), c.degree + 1, 2.25);
        logical rational = trial % 2;
        // The weights are passed in the non-rational trials too, where the flag must win: the
        // array that comes back has to be null.
        bs3_curve s = bs3_curve_from_ctrlpts(c.degree, rational, 0, 0, n, c.poles.data(), c.weights.data(), resabs,
                                             int(c.knots.size()), c.knots.data(), resabs * 1e-6, NULL_REF);
        ASSERT_NE(s, nullptr);
        int dim, degree, count, nk;
        logical rat;
        position* pts;
        double *w, *k;
        bs3_curve_to_array(s, dim, degree, rat, count, pts, w, nk, k);
        EXPECT_EQ(dim, 3);
        EXPECT_EQ(degree, c.degree);
        EXPECT_EQ(rat, rational);
        ASSERT_EQ(count, n);
        ASSERT_EQ(nk, int(c.knots.size()));
        for (int i = 0; i < n; ++i) {
            // Exact equality on purpose: a conversion that multiplied poles by weights and divided
            // them out again would pass any tolerance but differ here in the last bits.
            EXPECT_EQ(pts[i].x(), c.poles[i].x());
            EXPECT_EQ(pts[i].y(), c.poles[i].y());
            EXPECT_EQ(pts[i].z(), c.poles[i].z());
            if (rational) {
                EXPECT_EQ(w[i], c.weights[i]);
            }
        }
        if (!rational) {
            EXPECT_EQ(w, nullptr);
        }
        for (int i = 0; i < nk; ++i) EXPECT_EQ(k[i], c.knots[i]);
        bs3_curve_delete(s);
        // Deleting also clears the caller's handle. The fault sweep at the end relies on this when
        // it deletes the same side array on each round.
        EXPECT_EQ(s, nullptr);
    }
}

TEST_F(KitCurves, ABezierOfNPolesHasNZerosAndNOnes) {
    for (int n = 2; n <= 6; ++n) {
        std::vector<position> poles;
        std::vector<double> weights(n, 1.0), knots(n, 0.0);
        knots.insert(knots.end(), n, 1.0);
        for (int i = 0; i < n; ++i) poles.push_back(P(i, i * i, 0));
        bs3_curve s = bs3_curve_from_ctrlpts(n - 1, 1, 0, 0, n, poles.data(), weights.data(), resabs, 2 * n,
                                             knots.data(), resabs, NULL_REF);
        ASSERT_NE(s, nullptr) << n;
        // The Bernstein form at t.
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            double x = 0, y = 0;
            for (int i = 0; i < n; ++i) {
                // The gamma quotients give the binomial of n - 1 over i. For n = 3 and t = 0.5 the
                // factors are 1/4, 1/2, 1/4, so poles (0,0), (1,1), (2,4) give (1, 1.5). At t = 0
                // and t = 1 it still holds, because pow(0, 0) is 1.
                double b = std::tgamma(n) / (std::tgamma(i + 1) * std::tgamma(n - i)) * std::pow(t, i) * std::pow(1 - t, n - 1 - i);
                x += b * i;
                y += b * i * i;
            }
            position p = bs3_curve_position(t, s);
            EXPECT_NEAR(p.x(), x, 1e-12);
            EXPECT_NEAR(p.y(), y, 1e-12);
        }
        bs3_curve_delete(s);
    }
}

TEST_F(KitCurves, BadControlPointsGiveNoCurve) {
    position pts[3] = {P(0, 0, 0), P(1, 0, 0), P(2, 1, 0)};
    double w[3] = {1, 1, 1}, bad_w[3] = {1, -1, 1};
    double k[6] = {0, 0, 0, 1, 1, 1}, short_k[5] = {0, 0, 0, 1, 1}, down_k[6] = {0, 0, 0, 1, 0.5, 1};
    // Each row breaks one rule and keeps the rest valid. Three poles of degree 2 need six knots,
    // so five are wrong; the decreasing list drops from 1 to 0.5.
    struct Case {
        const char* what;
        int degree, n, nk;
        const double *weights, *knots;
        logical rational;
    } cases[] = {{"knot count", 2, 3, 5, w, short_k, 1}, {"decreasing knots", 2, 3, 6, w, down_k, 1},
                 {"negative weight", 2, 3, 6, bad_w, k, 1}, {"degree 0", 0, 3, 6, w, k, 0}};
    kit_counts before = kit_live_counts();
    for (const Case& c : cases) {
        // The maker hands back a curve and no outcome, so a frame is opened round the call to
        // learn the error number from its end.
        api_bb_begin();
        bs3_curve s = bs3_curve_from_ctrlpts(c.degree, c.rational, 0, 0, c.n, pts, c.weights, resabs, c.nk, c.knots, resabs);
        EXPECT_EQ(s, nullptr) << c.what;
        // A null curve poisons the frame.
        EXPECT_EQ(api_bb_end(outcome(0)).error_number(), KIT_BAD_ARGUMENT) << c.what;
        EXPECT_TRUE(kit_live_counts() == before) << c.what;
    }
}

// A random clamped cubic.
bs3_curve random_cubic(std::mt19937& rng, int n, double low = 0, double high = 1) {
    std::uniform_real_distribution<double> u(-10, 10);
    std::vector<position> poles;
    for (int i = 0; i < n; ++i) poles.push_back(P(u(rng), u(rng), u(rng)));
    std::vector<double> knots(4, low);
    // Evenly spaced inner knots between the two clamped ends. Five poles on 0 to 1 give four
    // zeros, 0.5 and four ones, nine in all. At least four poles are needed, and the caller
    // deletes the curve.
    for (int i = 1; i <= n - 4; ++i) knots.push_back(low + (high - low) * i / (n - 3));
    knots.insert(knots.end(), 4, high);
    return bs3_curve_from_ctrlpts(3, 0, 0, 0, n, poles.data(), nullptr, resabs, int(knots.size()), knots.data(), resabs);
}

TEST_F(KitCurves, ReverseAndReparamKeepThePointsOverTheRangeAsked) {
    for (int trial = 0; trial < 20; ++trial) {
        bs3_curve s = random_cubic(rng, 5 + trial % 7, -1, 3);
        bs3_curve r = random_cubic(rng, 5);
        bs3_curve_delete(r);
        std::vector<position> before;
        // Positions are stored by index, not by parameter, because both steps that follow move the
        // parameters: index i stands for the fraction i/100 of the original range from -1 to 3.
        for (int i = 0; i <= 100; ++i) before.push_back(bs3_curve_position(-1 + 4 * i / 100.0, s));
        bs3_curve_reverse(s);
        EXPECT_EQ(bs3_curve_range(s).start_pt(), -1);
        EXPECT_EQ(bs3_curve_range(s).end_pt(), 3);
        for (int i = 0; i <= 100; ++i) EXPECT_LT(distance(bs3_curve_position(3 - 4 * i / 100.0, s), before[i]), 1e-12);
        double a = uniform(-50, 50), b = a + uniform(0.1, 20);
        bs3_curve_reparam(a, b, s);
        EXPECT_NEAR(bs3_curve_range(s).start_pt(), a, 1e-12 * std::abs(a) + 1e-15);
        EXPECT_NEAR(bs3_curve_range(s).end_pt(), b, 1e-12 * std::abs(b) + 1e-15);
        // The reversal still holds after the new range is set, hence the mirrored index. On a
        // range of 10 to 12, i = 25 reads the curve at 10.5 and must find the point stored at 75,
        // originally at parameter 2.
        for (int i = 0; i <= 100; ++i)
            EXPECT_LT(distance(bs3_curve_position(a + (b - a) * i / 100.0, s), before[100 - i]), 1e-11);
        bs3_curve_delete(s);
    }
}

TEST_F(KitCurves, EllipseAndCurveFitsAreExactOnTheirCurves) {
    for (int trial = 0; trial < 10; ++trial) {
        // The second radius is at most the first, as Geom_Ellipse demands. The normal's z of 1
        // keeps the random direction from having zero length.
        double a = uniform(1, 50), b = a * uniform(0.2, 1);
        gp_Ax2 axes(gp_Pnt(uniform(-9, 9), uniform(-9, 9), uniform(-9, 9)), gp_Dir(uniform(-1, 1), uniform(-1, 1), 1));
        Handle(Geom_Ellipse) g = new Geom_Ellipse(axes, a, b);
        curve ell = kit::make_curve(g, trial % 2 == 1);
        double t0 = uniform(-3, 0), t1 = t0 + uniform(0.5, 2 * pi);
        double fit = 0;
        bs3_curve s = bs3_curve_make_ell(ell, t0, t1, fit, fit);
        ASSERT_NE(s, nullptr);
        // A rational spline represents an ellipse exactly, so the reported deviation must be 0 and
        // not just small.
        EXPECT_EQ(fit, 0);
        EXPECT_NEAR(bs3_curve_range(s).start_pt(), t0, 1e-12);
        EXPECT_NEAR(bs3_curve_range(s).end_pt(), t1, 1e-12);
        EXPECT_LT(distance(bs3_curve_position(t0, s), ell.eval_position(t0)), 1e-12 * a);
        EXPECT_LT(distance(bs3_curve_position(t1, s), ell.eval_position(t1)), 1e-12 * a);
        // Every point on the ellipse's equation in its own frame.
        gp_Trsf to_local;
        to_local.SetTransformation(gp_Ax3(axes));
        // Between its ends the spline does not run at the ellipse's own angle, as no rational
        // function equals a sine or cosine, so positions at equal parameters are compared only at
        // the ends. Inside, each point is put into the ellipse's frame, where (x/a, y/b) must have
        // length 1 and z must be 0. Multiplying the excess by b turns it into a distance.
        for (int i = 0; i < 1000; ++i) {
            gp_Pnt p = kit::to_pnt(bs3_curve_position(t0 + (t1 - t0) * i / 999.0, s)).Transformed(to_local);
            double e = std::sqrt((p.X() / a) * (p.X() / a) + (p.Y() / b) * (p.Y() / b));
            EXPECT_LT(std::abs(e - 1) * b + std::abs(p.Z()), 1e-12 * a);
        }
        bs3_curve_delete(s);
        // A spline is copied over its range.
        bs3_curve c = random_cubic(rng, 7);
        int d, deg, n, nk;
        logical rat;
        position* pts;
        double *w, *k;
        bs3_curve_to_array(c, d, deg, rat, n, pts, w, nk, k);
        EDGE* e = nullptr;
        // The vectors are temporaries whose storage lasts until the end of this statement, long
        // enough for the call. The unit weights leave the shape alone while the edge is made as a
        // rational one.
        ASSERT_TRUE(api_mk_ed_int_ctrlpts(deg, 1, 0, 0, n, std::vector<position>(pts, pts + n).data(), std::vector<double>(n, 1.0).data(),
                                          resabs, nk, std::vector<double>(k, k + nk).data(), resabs, e).ok());
        // The copy covers the middle half and keeps the original parameters, so both curves are
        // read at the same t below without any shift.
        bs3_curve copy = bs3_curve_make_cur(e->geometry()->equation(), 0.25, 0.75, 0, fit);
        ASSERT_NE(copy, nullptr);
        for (int i = 0; i <= 50; ++i) {
            double t = 0.25 + 0.5 * i / 50;
            EXPECT_LT(distance(bs3_curve_position(t, copy), bs3_curve_position(t, c)), 1e-12);
        }
        bs3_curve_delete(copy);
        bs3_curve_delete(c);
        ASSERT_TRUE(api_del_entity(e).ok());
    }
    // Not an ellipse.
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(P(0, 0, 0), P(1, 1, 1), line).ok());
    double fit = 0;
    api_bb_begin();
    EXPECT_EQ(bs3_curve_make_ell(line->geometry()->equation(), 0, 1, 0, fit), nullptr);
    EXPECT_FALSE(api_bb_end(outcome(0)).ok());
    ASSERT_TRUE(api_del_entity(line).ok());
}

TEST_F(KitCurves, InterpolationPassesThroughItsPoints) {
    for (int trial = 0; trial < 20; ++trial) {
        int n = 3 + trial * 3;
        std::vector<position> pts;
        // The x values step by 1 with less than 0.5 of scatter, so neighbours stay more than 0.5
        // apart and no chord has zero length. The odd trials also ask for a start direction, which
        // must not pull the curve off its points.
        for (int i = 0; i < n; ++i) pts.push_back(P(i + uniform(0, 0.5), uniform(-3, 3), uniform(-3, 3)));
        unit_vector start = trial % 2 ? unit_vector(1, 0, 0) : unit_vector(0, 0, 0);
        bs3_curve s = bs3_curve_interp(n, pts.data(), start, unit_vector(0, 0, 0), 0.01);
        ASSERT_NE(s, nullptr);
        // Chord-length parameters: each point at its running chord length, scaled to the range.
        std::vector<double> chord(n, 0);
        for (int i = 1; i < n; ++i) chord[i] = chord[i - 1] + distance(pts[i], pts[i - 1]);
        interval r = bs3_curve_range(s);
        for (int i = 0; i < n; ++i) {
            double t = r.start_pt() + r.length() * chord[i] / chord[n - 1];
            EXPECT_LT(distance(bs3_curve_position(t, s), pts[i]), 1e-10);
        }
        bs3_curve_delete(s);

        std::vector<par_pos> uv;
        for (int i = 0; i < n; ++i) uv.push_back(par_pos(pts[i].x(), pts[i].y()));
        bs2_curve p = bs2_curve_interp(n, uv.data(), par_vec(0, 0), par_vec(0, 0), 0);
        ASSERT_NE(p, nullptr);
        interval pr = bs2_curve_range(p);
        for (int i = 0; i < n; ++i) {
            // The flat curve has chord lengths of its own, since z is dropped, so the 3D ones
            // cannot be reused. The sum up to point i is taken first and then carried on to the
            // last point, which gives the same total for each i.
            double len = 0;
            for (int j = 1; j <= i; ++j) len += std::hypot(uv[j].u - uv[j - 1].u, uv[j].v - uv[j - 1].v);
            double total = len;
            for (int j = i + 1; j < n; ++j) total += std::hypot(uv[j].u - uv[j - 1].u, uv[j].v - uv[j - 1].v);
            par_pos q = bs2_curve_position(pr.start_pt() + pr.length() * len / total, p);
            EXPECT_LT(std::hypot(q.u - uv[i].u, q.v - uv[i].v), 1e-10);
        }
        bs2_curve_delete(p);
    }
    // Equal points have a total chord of zero, which leaves no parameters to spread them over, so
    // the interpolation is refused.
    position same[2] = {P(1, 1, 1), P(1, 1, 1)};
    api_bb_begin();
    EXPECT_EQ(bs3_curve_interp(2, same, unit_vector(), unit_vector(), 0.01), nullptr);
    EXPECT_FALSE(api_bb_end(outcome(0)).ok());
}

TEST_F(KitCurves, TheTwoDimensionalLineIsTheSegment) {
    par_pos a(1, 2), b(4, 6);
    bs2_curve l = bs2_curve_make_line(a, b, 1e-6);
    ASSERT_NE(l, nullptr);
    interval r = bs2_curve_range(l);
    // From (1,2) to (4,6) is a 3-4-5 triangle: the range is as long as the segment, which makes
    // the parameter its arc length. Halfway, the point must be (2.5, 4).
    EXPECT_NEAR(r.length(), 5, 1e-12);
    for (int i = 0; i <= 10; ++i) {
        par_pos q = bs2_curve_position(r.start_pt() + r.length() * i / 10, l);
        EXPECT_NEAR(q.u, 1 + 3 * i / 10.0, 1e-12);
        EXPECT_NEAR(q.v, 2 + 4 * i / 10.0, 1e-12);
    }
    bs2_curve_delete(l);
    api_bb_begin();
    EXPECT_EQ(bs2_curve_make_line(a, a), nullptr);
    EXPECT_FALSE(api_bb_end(outcome(0)).ok());
}

// --- Coons surfaces -------------------------------------------------------------------------

bs3_curve line_curve(const position& a, const position& b) {
    position pts[2] = {a, b};
    // Two double end knots and degree 1 make the plain segment, a + t(b - a) for t from 0 to 1.
    // The caller deletes it.
    double k[4] = {0, 0, 1, 1};
    return bs3_curve_from_ctrlpts(1, 0, 0, 0, 2, pts, nullptr, resabs, 4, k, resabs);
}

TEST_F(KitCurves, FourStraightSidesGiveTheBilinearPatch) {
    for (int trial = 0; trial < 10; ++trial) {
        position c00 = random_point(10), c10 = random_point(10), c11 = random_point(10), c01 = random_point(10);
        // The sides run head to tail round the patch, each starting where the last one ended. The
        // third and fourth therefore run against the direction in which u and v grow on the patch.
        bs3_curve side[4] = {line_curve(c00, c10), line_curve(c10, c11), line_curve(c11, c01), line_curve(c01, c00)};
        bs3_surface s = bs3_surface_4crv(side[0], side[1], side[2], side[3]);
        ASSERT_NE(s, nullptr) << find_err_mess(KIT_KERNEL_FAILURE);
        par_box box = bs3_surface_range(s);
        for (int i = 0; i < 20; ++i) {
            double u = uniform(0, 1), v = uniform(0, 1);
            par_pos uv(box.u_range().start_pt() + u * box.u_range().length(), box.v_range().start_pt() + v * box.v_range().length());
            position p = bs3_surface_position(uv, s);
            // Positions cannot be scaled or added, so the corners are blended as vectors from the
            // origin. At u = 1, v = 0 only c10 remains, which fixes how the four sides map to the
            // directions of the patch.
            vector want = (1 - u) * (1 - v) * (c00 - P(0, 0, 0)) + u * (1 - v) * (c10 - P(0, 0, 0)) +
                          u * v * (c11 - P(0, 0, 0)) + (1 - u) * v * (c01 - P(0, 0, 0));
            EXPECT_LT(distance(p, P(0, 0, 0) + want), 1e-9);
        }
        EXPECT_FALSE(bs3_surface_rational_u(s) || bs3_surface_rational_v(s));
        bs3_surface_delete(s);
        // The surface does not take the sides over, so they are deleted separately. The loop goes
        // by reference for the delete to clear the entries of the array itself.
        for (bs3_curve& c : side) bs3_curve_delete(c);
    }
    // Corners that do not meet.
    bs3_curve side[4] = {line_curve(P(0, 0, 0), P(1, 0, 0)), line_curve(P(1, 0, 0), P(1, 1, 0)),
                         line_curve(P(1, 1, 0), P(0, 1, 0)), line_curve(P(0, 1.01, 0), P(0, 0, 0))};
    api_bb_begin();
    EXPECT_EQ(bs3_surface_4crv(side[0], side[1], side[2], side[3]), nullptr);
    EXPECT_FALSE(api_bb_end(outcome(0)).ok());
    for (bs3_curve& c : side) bs3_curve_delete(c);
}

// The arc from a through m to b, as the kit's rational spline.
bs3_curve arc_curve(const position& a, const position& m, const position& b) {
    EDGE* e = nullptr;
    // A fatal assertion returns from the function without a value, so one that returns a curve has
    // to use the EXPECT form. The edge only lends its equation and range: the spline stands on its
    // own and outlives the edge's deletion.
    EXPECT_TRUE(api_curve_arc_3pt(a, m, b, 0, e).ok());
    double fit = 0;
    bs3_curve c = bs3_curve_make_ell(e->geometry()->equation(), e->start_param(), e->end_param(), 0, fit);
    api_del_entity(e);
    return c;
}

TEST_F(KitCurves, FourArcsStayTheBoundariesOfTheirPatch) {
    // Four arcs bulging out of the unit square, corner to corner round it.
    bs3_curve side[4] = {arc_curve(P(0, 0, 0), P(0.5, -0.2, 0.1), P(1, 0, 0)), arc_curve(P(1, 0, 0), P(1.2, 0.5, 0.1), P(1, 1, 0)),
                         arc_curve(P(1, 1, 0), P(0.5, 1.2, 0.1), P(0, 1, 0)), arc_curve(P(0, 1, 0), P(-0.2, 0.5, 0.1), P(0, 0, 0))};
    bs3_surface s = bs3_surface_4crv(side[0], side[1], side[2], side[3]);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(bs3_surface_rational_u(s) || bs3_surface_rational_v(s));
    par_box box = bs3_surface_range(s);
    double u0 = box.u_range().start_pt(), u1 = box.u_range().end_pt(), v0 = box.v_range().start_pt(), v1 = box.v_range().end_pt();
    // Each border point lies on one of the arcs (nearest of dense samples of the four).
    std::vector<position> arcs;
    for (bs3_curve c : side) {
        interval r = bs3_curve_range(c);
        // Each arc is roughly 1.13 long, so 4000 steps put its samples some 0.0003 apart. That
        // spacing is well inside the 1e-3 allowed below, so the nearest sample can stand in for
        // the true distance to the arc.
        for (int i = 0; i <= 4000; ++i) arcs.push_back(bs3_curve_position(r.start_pt() + r.length() * i / 4000, c));
    }
    auto nearest = [&](const position& p) {
        double d = 1e300;
        for (const position& q : arcs) d = std::min(d, distance(p, q));
        return d;
    };
    for (int i = 0; i <= 20; ++i) {
        double u = u0 + (u1 - u0) * i / 20, v = v0 + (v1 - v0) * i / 20;
        for (par_pos uv : {par_pos(u, v0), par_pos(u, v1), par_pos(u0, v), par_pos(u1, v)})
            EXPECT_LT(nearest(bs3_surface_position(uv, s)), 1e-3) << uv.u << " " << uv.v;
    }
    int dim, fu, fv, pu, pv, nu, nv, du, nku, dv, nkv;
    logical ru, rv;
    position* pts;
    double *w, *ku, *kv;
    bs3_surface_to_array(s, dim, ru, rv, fu, fv, pu, pv, nu, nv, pts, w, du, nku, ku, dv, nkv, kv);
    // The knots come back as a flat list with repeats, so there are as many as control points plus
    // degree plus one in each direction.
    EXPECT_EQ(nku, nu + du + 1);
    EXPECT_EQ(nkv, nv + dv + 1);
    EXPECT_NE(w, nullptr);
    EXPECT_EQ(fu, 0);
    EXPECT_EQ(fv, 0);
    bs3_surface_delete(s);
    for (bs3_curve& c : side) bs3_curve_delete(c);
}

// A face on a kernel B-spline surface, in a body of its own.
BODY* spline_face_body(const Handle(Geom_BSplineSurface)& g) {
    // The lone face is wrapped in a shell by hand so that the body has the usual chain, and the
    // tests can reach the face through lump and shell.
    TopoDS_Shell shell;
    BRep_Builder b;
    b.MakeShell(shell);
    b.Add(shell, BRepBuilderAPI_MakeFace(g, 1e-7).Face());
    return kit::make_registered_body(shell);
}

Handle(Geom_BSplineSurface) grid_surface(int nu, int nv, bool periodic_u, bool close_u) {
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    for (int i = 1; i <= nu; ++i)
        for (int j = 1; j <= nv; ++j) {
            // A closed grid ends on its first row.
            int row = close_u && i == nu ? 1 : i;
            // A closed grid of 8 rows turns in 7 equal steps, and its last row repeats the first.
            // Otherwise 8 rows turn in 8 steps and stop one short of the start: the open surface
            // keeps that gap and the periodic one closes it by wrapping. The two flags are not
            // meant to be set together.
            double a = 2 * M_PI * (row - 1) / (close_u ? nu - 1 : nu);
            poles(i, j) = gp_Pnt(5 * std::cos(a), 5 * std::sin(a), j + 0.1 * row);
        }
    int du = 3, dv = 2;
    // The multiplicities must agree with the pole count or the kernel's constructor throws. For 8
    // poles of degree 3, a clamped direction has 6 knots repeated 4, 1, 1, 1, 1, 4 times, 12 in
    // all. A periodic one has 9 single knots, the last being the first again one period on.
    int nku = periodic_u ? nu + 1 : nu - du + 1;
    TColStd_Array1OfReal ku(1, nku), kv(1, nv - dv + 1);
    TColStd_Array1OfInteger mu(1, nku), mv(1, nv - dv + 1);
    for (int i = 1; i <= nku; ++i) {
        ku(i) = i - 1;
        mu(i) = periodic_u ? 1 : (i == 1 || i == nku ? du + 1 : 1);
    }
    for (int i = 1; i <= nv - dv + 1; ++i) {
        kv(i) = i - 1;
        mv(i) = i == 1 || i == nv - dv + 1 ? dv + 1 : 1;
    }
    return new Geom_BSplineSurface(poles, ku, kv, mu, mv, du, dv, periodic_u, false);
}

TEST_F(KitCurves, SurfaceFlagsOfTheFacesOwnSplines) {
    struct Case {
        const char* what;
        bool periodic, closed;
        // The value expected from bs3_surface_to_array: 0 for open, 1 for closed, 2 for periodic.
        // A periodic surface also answers yes to bs3_surface_closed_u, yet its form is reported as
        // 2.
        int form_u;
    } cases[] = {{"open", false, false, 0}, {"closed", false, true, 1}, {"periodic", true, false, 2}};
    for (const Case& c : cases) {
        Handle(Geom_BSplineSurface) g = grid_surface(8, 4, c.periodic, c.closed);
        BODY* body = spline_face_body(g);
        FACE* face = body->lump()->shell()->face();
        const surface& eq = face->geometry()->equation();
        kit_counts before = kit_live_counts();
        bs3_surface s = spline(eq).sur();
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(bs3_surface_closed_u(s), c.closed || c.periodic ? 1 : 0) << c.what;
        EXPECT_EQ(bs3_surface_periodic_u(s), c.periodic ? 1 : 0) << c.what;
        EXPECT_EQ(bs3_surface_closed_v(s), 0) << c.what;
        EXPECT_EQ(bs3_surface_ncu(s), 8) << c.what;
        EXPECT_EQ(bs3_surface_ncv(s), 4) << c.what;
        EXPECT_EQ(bs3_surface_degree_u(s), 3) << c.what;
        EXPECT_EQ(bs3_surface_degree_v(s), 2) << c.what;
        int dim, fu, fv, pu, pv, nu, nv, du, nku, dv, nkv;
        logical ru, rv;
        position* pts;
        double *w, *ku, *kv;
        bs3_surface_to_array(s, dim, ru, rv, fu, fv, pu, pv, nu, nv, pts, w, du, nku, ku, dv, nkv, kv);
        EXPECT_EQ(fu, c.form_u) << c.what;
        EXPECT_EQ(fv, 0) << c.what;
        EXPECT_EQ(ru || rv, 0) << c.what;
        // Control point (iu, iv) at iu * nv + iv.
        EXPECT_LT(distance(pts[2 * nv + 3], kit::to_position(g->Pole(3, 4))), 1e-15) << c.what;
        // A lent surface is the face's: it is not counted and deleting it only forgets it.
        EXPECT_TRUE(kit_live_counts() == before) << c.what;
        bs3_surface_delete(s);
        // Handles compare by identity, so this shows that the face still refers to the very
        // surface it was built on, not to an equal copy.
        EXPECT_EQ(spline(face->geometry()->equation()).sur()->surface, g) << c.what;
        api_delent(body);
    }
    // Not a spline.
    BODY* box = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    EXPECT_EQ(spline(box->lump()->shell()->face()->geometry()->equation()).sur(), nullptr);
    api_delent(box);
}

TEST_F(KitCurves, SurfaceReparamKeepsThePoints) {
    bs3_curve side[4] = {line_curve(P(0, 0, 0), P(2, 0, 1)), line_curve(P(2, 0, 1), P(2, 3, 0)),
                         line_curve(P(2, 3, 0), P(0, 3, 2)), line_curve(P(0, 3, 2), P(0, 0, 0))};
    bs3_surface s = bs3_surface_4crv(side[0], side[1], side[2], side[3]);
    ASSERT_NE(s, nullptr);
    par_box before = bs3_surface_range(s);
    position mid = bs3_surface_position(par_pos(before.u_range().mid_pt(), before.v_range().mid_pt()), s);
    bs3_surface_reparam_u(10, 20, s);
    bs3_surface_reparam_v(-1, 1, s);
    par_box after = bs3_surface_range(s);
    EXPECT_NEAR(after.u_range().start_pt(), 10, 1e-12);
    EXPECT_NEAR(after.v_range().end_pt(), 1, 1e-12);
    // The middle of the old ranges goes to the middle of the new ones, 15 between 10 and 20 and 0
    // between -1 and 1, as the change is linear in each direction.
    EXPECT_LT(distance(bs3_surface_position(par_pos(15, 0), s), mid), 1e-12);
    bs3_surface_delete(s);
    for (bs3_curve& c : side) bs3_curve_delete(c);
}

// --- curves of hand-built edges ---------------------------------------------------------------

// A gentle sheet whose parameters are its x and y: chord lengths in the parameters and in
// space agree, as the hand-built edges of a limitation expect.
Handle(Geom_BSplineSurface) gentle_sheet() {
    const int n = 8, d = 3;
    TColStd_Array1OfReal k(1, n - d + 1);
    TColStd_Array1OfInteger m(1, n - d + 1);
    std::vector<double> flat;
    for (int i = 1; i <= n - d + 1; ++i) {
        k(i) = 2.0 * (i - 1);
        m(i) = i == 1 || i == n - d + 1 ? d + 1 : 1;
        for (int r = 0; r < m(i); ++r) flat.push_back(k(i));
    }
    TColgp_Array2OfPnt poles(1, n, 1, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // Poles at the Greville abscissae: x(u) = u, y(v) = v.
            double x = (flat[i] + flat[i + 1] + flat[i + 2]) / 3, y = (flat[j] + flat[j + 1] + flat[j + 2]) / 3;
            poles(i, j) = gp_Pnt(x, y, 0.01 * std::sin(x) * std::cos(y));
        }
    return new Geom_BSplineSurface(poles, k, k, m, m, d, d);
}

TEST_F(KitCurves, HandBuiltEdgeCurvesLieOnTheirFace) {
    Handle(Geom_BSplineSurface) g = gentle_sheet();
    BODY* body = spline_face_body(g);
    const surface& surf = body->lump()->shell()->face()->geometry()->equation();
    double u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    for (int trial = 0; trial < 10; ++trial) {
        // A polyline in the face's parameters, sampled as an edge of a limitation is.
        std::vector<par_pos> uv;
        std::vector<position> xyz;
        par_pos a(uniform(u0, u1), uniform(v0, v1));
        for (int seg = 0; seg < 3; ++seg) {
            par_pos b(uniform(u0, u1), uniform(v0, v1));
            // Later legs skip their first sample because it is the corner that ended the leg
            // before; taking it twice would give a chord of zero length. The three legs make 20 +
            // 19 + 19 = 58 points.
            for (int j = seg ? 1 : 0; j < 20; ++j) {
                par_pos q(a.u + (b.u - a.u) * j / 19, a.v + (b.v - a.v) * j / 19);
                uv.push_back(q);
                xyz.push_back(surf.eval_position(q));
            }
            a = b;
        }
        bs2_curve par = bs2_curve_interp(int(uv.size()), uv.data(), par_vec(0, 0), par_vec(0, 0), 0);
        bs3_curve space = bs3_curve_interp(int(xyz.size()), xyz.data(), unit_vector(0, 0, 0), unit_vector(0, 0, 0), 0.01);
        ASSERT_NE(par, nullptr);
        ASSERT_NE(space, nullptr) << find_err_mess(KIT_KERNEL_FAILURE);
        PCURVE* pc = new PCURVE(pcurve(par, 0.01, surf));
        // From here on the test no longer deletes par and space itself: it deletes the two
        // entities built on them at the end of the trial.
        auto* ic = new INTCURVE(intcurve(new par_int_cur(space, 0.01, surf, par, 1)));
        // Hand-built curves are loose until an edge takes them.
        EXPECT_EQ(pc->owning_body(), nullptr);
        interval r = bs2_curve_range(par);
        // The flat curve runs by chord length in the parameters and the space curve by chord
        // length in space, so their ranges differ slightly. Giving the space curve the flat one's
        // range lets one t address both. The change is made after the intcurve was built and is
        // read through ic below, so the two must share the spline.
        bs3_curve_reparam(r.start_pt(), r.end_pt(), space);
        const curve& c = ic->equation();
        const pcurve& p = pc->equation();
        EXPECT_EQ(c.type(), 11);
        for (int i = 0; i <= 200; ++i) {
            double t = r.start_pt() + r.length() * i / 200;
            position on = c.eval_position(t);
            // The distance to the surface comes from the kernel's projection, not from the kit.
            // The check for at least one foot comes first because asking for the lowest distance
            // without one throws.
            GeomAPI_ProjectPointOnSurf project(kit::to_pnt(on), g);
            ASSERT_GT(project.NbPoints(), 0);
            EXPECT_LT(project.LowerDistance(), 0.01);
            // The pcurve lands on the space curve at the same parameter.
            EXPECT_LT(distance(surf.eval_position(p.eval_position(t)), on), 0.01);
        }
        EXPECT_TRUE(api_del_entity(pc).ok());
        EXPECT_TRUE(api_del_entity(ic).ok());
    }
    api_delent(body);
}

// --- faults -----------------------------------------------------------------------------------

TEST_F(KitCurves, EveryMakerFailsWholeUnderTheFaultSweep) {
    std::vector<position> poles = {P(0, 0, 0), P(1, 2, 0), P(3, 1, 1), P(4, 0, 0)};
    std::vector<double> w(4, 1.0), k = {0, 0, 0, 0, 1, 1, 1, 1};
    EDGE* e = nullptr;
    bs3_curve c = nullptr;
    bs3_curve side[4] = {};
    bs3_surface f = nullptr;
    // Each maker leaves what it made in e, c or f.
    struct Maker {
        const char* name;
        std::function<void()> make;
    } makers[] = {
        {"line", [&] { api_curve_line(P(0, 0, 0), P(1, 0, 0), e); }},
        {"arc", [&] { api_curve_arc_3pt(P(1, 0, 0), P(0, 1, 0), P(-1, 0, 0), 0, e); }},
        {"edge on poles", [&] { api_mk_ed_int_ctrlpts(3, 1, 0, 0, 4, poles.data(), w.data(), resabs, 8, k.data(), resabs, e); }},
        {"spline", [&] { c = bs3_curve_from_ctrlpts(3, 0, 0, 0, 4, poles.data(), nullptr, resabs, 8, k.data(), resabs); }},
        {"interpolation", [&] { c = bs3_curve_interp(4, poles.data(), unit_vector(), unit_vector(), 0.01); }},
        {"coons", [&] {
             position corner[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
             for (int i = 0; i < 4; ++i) side[i] = line_curve(corner[i], corner[(i + 1) % 4]);
             // A fault may strike while any of the sides is being made and leave a null there, so
             // the patch is tried only when all four exist.
             if (side[0] && side[1] && side[2] && side[3]) f = bs3_surface_4crv(side[0], side[1], side[2], side[3]);
         }},
    };
    kit_counts before = kit_live_counts();
    for (const Maker& m : makers) {
        // Each round moves the fault one step later in the maker. The first round in which it does
        // not fire is the maker's complete run: that one must succeed, and it ends the loop. The
        // bound has to stay above the number of places where a maker can fault, or the good run
        // would not be reached.
        for (long n = 1; n < 40; ++n) {
            e = nullptr;
            c = nullptr;
            f = nullptr;
            api_bb_begin();
            kit_test_fail_at(n);
            m.make();
            bool fired = kit_test_fault_fired();
            // The fault is disarmed before the frame closes, so that the work of closing cannot
            // trip it. Whether it fired is read before that.
            kit_test_fail_at(0);
            outcome o = api_bb_end(outcome(0));
            bool made = (e || c || f) && o.ok();
            // The sides outlive the frame, failed or not, and have to go before the counts are
            // compared. For the makers that do not use them the entries are null, which the delete
            // accepts.
            for (bs3_curve& s : side) bs3_curve_delete(s);
            if (fired) {
                // Nothing half-built: a null curve, or an edge the failed frame took back.
                EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << m.name << " " << n;
                EXPECT_EQ(c, nullptr) << m.name << " " << n;
                EXPECT_EQ(f, nullptr) << m.name << " " << n;
                EXPECT_TRUE(kit_live_counts() == before) << m.name << " " << n;
                // The edge pointer is neither checked nor deleted on this path, as the failed
                // frame may have removed what it points to.
                continue;
            }
            EXPECT_TRUE(made) << m.name << " " << n;
            if (e) {
                EXPECT_TRUE(api_del_entity(e).ok());
            }
            // At most one of e, c and f was made; the deletes take a null for the others.
            bs3_curve_delete(c);
            bs3_surface_delete(f);
            EXPECT_TRUE(kit_live_counts() == before) << m.name << " " << n;
            break;
        }
    }
}

}  // namespace
