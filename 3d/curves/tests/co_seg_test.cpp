// Polylines within a chord tolerance, polylines of a fixed count and chains of tangent arcs,
// checked against dense samples of the curves.
#include "co_test.h"

#include <GeomConvert_BSplineCurveToBezierCurve.hxx>

#include <cstring>
#include <functional>

#include "zvco.h"

using namespace cotest;

namespace {

class Polylines : public CurveTest {
protected:
    static Pt3 at(Curve& c, double t)
    {
        Pt3 p;
        pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, t, p.data());
        return p;
    }
    // Distance from p to the segment a-b.
    static double to_segment(const double* p, const double* a, const double* b)
    {
        double ab[3], ap[3];
        for (int c = 0; c < 3; c++) {
            ab[c] = b[c] - a[c];
            ap[c] = p[c] - a[c];
        }
        const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        double s = l2 > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2 : 0;
        s = std::max(0.0, std::min(1.0, s));
        double q[3];
        for (int c = 0; c < 3; c++)
            q[c] = a[c] + s * ab[c];
        return dist(p, q);
    }
    // A random curve of the given kind; for rational and B-spline kinds, every other case has
    // its interior knots crowded into a hundredth of the range.
    Curve random_case(int kind, int n)
    {
        Curve c = random_curve(kind, 12);
        if (kind >= 3 && n % 2 == 0 && c.npoles() > c.degree + 3) {
            const int a = c.degree + 1, b = c.nknots() - c.degree - 1;
            for (int i = a; i < b; i++) c.knots[i] = 0.5 + 0.01 * (i - a) / (b - a);
        }
        return c;
    }
};

TEST_F(Polylines, ChordsStayWithinTheTolerance)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 6; n++) {
            // Gentle curves with simple knots: the chord test looks at the middle of each chord, so
            // a corner or a wave inside one chord is not what it is meant to see.
            Curve c = random_curve(kind, 4);
            while (kind >= 3 && (c.degree > 3 || c.npoles() > 8))
                c = random_curve(kind);
            if (kind >= 3)
                determine_vecteur_nodal(c.npoles(), c.degree, c.k());
            const double tol = 0.01;
            int np = 0;
            double* pts = nullptr;
            double maxdev = 0;
            ASSERT_EQ(segmente_courb(c.npoles(), c.degree, c.nknots(), c.p(), c.k(), kind, 0, 0, tol, &np, &pts, &maxdev), 0);
            ASSERT_GE(np, 2);
            const Pt3 a = at(c, 0), b = at(c, 1);
            EXPECT_TRUE(near(pts, a.data(), 1e-15));
            EXPECT_TRUE(near(pts + 3 * (np - 1), b.data(), 1e-15));
            EXPECT_LE(maxdev, tol);
            // Every dense sample near the polyline.
            for (int s = 0; s <= 2000; s++) {
                const Pt3 p = at(c, s / 2000.0);
                double best = 1e300;
                for (int i = 0; i + 1 < np; i++)
                    best = std::min(best, to_segment(p.data(), pts + 3 * i, pts + 3 * (i + 1)));
                ASSERT_LT(best, 4 * tol) << kind;
            }
            // Reversed: the same points backwards.
            int nr = 0;
            double* rev = nullptr;
            segmente_courb(c.npoles(), c.degree, c.nknots(), c.p(), c.k(), kind, 1, 0, tol, &nr, &rev, &maxdev);
            ASSERT_EQ(nr, np);
            for (int i = 0; i < np; i++)
                EXPECT_EQ(std::memcmp(rev + 3 * i, pts + 3 * (np - 1 - i), 3 * sizeof(double)), 0);
            freeC(pts, np * 3 * sizeof(double));
            freeC(rev, nr * 3 * sizeof(double));
        }
}

// Random curves of every kind, corners and waves, clustered knots included: every dense sample
// of the curve (4,000 and the knots) lies within the tolerance of the polyline, measured here as
// the distance to the nearest chord, and the reported deviation keeps the tolerance.
TEST_F(Polylines, EveryChordKeepsTheToleranceOnAnyCurve)
{
    int au_dela = 0;
    double pire_rapport = 0;
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 30; n++) {
            SCOPED_TRACE(kind * 100 + n);
            Curve c = random_case(kind, n);
            for (double tol : {0.5, 0.05, 0.01}) {
                int np = 0;
                double* pts = nullptr;
                double maxdev = 0;
                ASSERT_EQ(
                    segmente_courb(c.npoles(), c.degree, c.nknots(), c.p(), c.k(), kind, 0, 0, tol, &np, &pts, &maxdev),
                    0);
                EXPECT_LE(maxdev, tol);
                std::vector<double> ts(c.knots);
                for (int s = 0; s <= 4000; s++) ts.push_back(s / 4000.0);
                double pire = 0;
                for (double t : ts) {
                    const Pt3 p = at(c, t);
                    double best = 1e300;
                    for (int i = 0; i + 1 < np; i++)
                        best = std::min(best, to_segment(p.data(), pts + 3 * i, pts + 3 * (i + 1)));
                    pire = std::max(pire, best);
                }
                EXPECT_LE(pire, tol * (1 + 1e-9)) << np << " points";
                au_dela += pire > tol * (1 + 1e-9);
                pire_rapport = std::max(pire_rapport, pire / tol);
                freeC(pts, np * 3 * sizeof(double));
            }
        }
    EXPECT_EQ(au_dela, 0) << "worst " << pire_rapport << " of the tolerance";
}

// The farthest the curve gets from a polyline, bounded from both sides without sampling it: the
// curve is cut into its Bezier pieces by Open CASCADE, each piece lies in the hull of its poles
// (weights positive) and the distance to a segment is convex, so the largest distance of the
// poles from one chord bounds the piece from above; a piece that bound does not clear is halved
// by de Casteljau in homogeneous form. Below, the largest distance of the pieces' middle points.
struct Bound {
    double upper = 0, lower = 0;
};

Bound hull_bound(const Curve& c, const double* pts, int np, double tol)
{
    auto to_chord = [&](const double* p, int j) {
        const double *a = pts + 3 * j, *b = pts + 3 * (j + 1);
        double ab[3], ap[3];
        for (int k = 0; k < 3; k++)
            ab[k] = b[k] - a[k], ap[k] = p[k] - a[k];
        const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        const double s = l2 > 0 ? std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(ap[0] - s * ab[0], ap[1] - s * ab[1], ap[2] - s * ab[2]);
    };
    using Poles = std::vector<std::array<double, 4>>;
    Bound r;
    std::function<void(const Poles&, int)> split = [&](const Poles& q, int depth) {
        const size_t n = q.size();
        // The middle point, and the two halves' poles, by de Casteljau.
        Poles left(n), right(n), w = q;
        for (size_t k = 0; k < n; k++) {
            left[k] = w[0];
            right[n - 1 - k] = w[n - 1 - k];
            for (size_t i = 0; i + 1 < n - k; i++)
                for (int d = 0; d < 4; d++)
                    w[i][d] = (w[i][d] + w[i + 1][d]) / 2;
        }
        const double m[3] = {left[n - 1][0] / left[n - 1][3], left[n - 1][1] / left[n - 1][3],
                             left[n - 1][2] / left[n - 1][3]};
        int nearest = 0;
        double dm = 1e300;
        for (int j = 0; j + 1 < np; j++)
            if (const double d = to_chord(m, j); d < dm)
                dm = d, nearest = j;
        r.lower = std::max(r.lower, dm);
        if (dm > tol * (1 + 1e-9)) {
            r.upper = std::max(r.upper, dm);
            return;
        }
        double up = 1e300;
        for (int j = std::max(0, nearest - 1); j <= std::min(np - 2, nearest + 1); j++) {
            double h = 0;
            for (const auto& p : q) {
                const double x[3] = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
                h = std::max(h, to_chord(x, j));
            }
            up = std::min(up, h);
        }
        if (up <= tol * (1 + 1e-10) || depth >= 60) {
            r.upper = std::max(r.upper, up);
            return;
        }
        split(left, depth + 1);
        split(right, depth + 1);
    };
    GeomConvert_BSplineCurveToBezierCurve conv(oracle(c));
    for (int i = 1; i <= conv.NbArcs(); i++) {
        Handle(Geom_BezierCurve) b = conv.Arc(i);
        Poles q(b->NbPoles());
        for (int k = 1; k <= b->NbPoles(); k++) {
            const gp_Pnt p = b->Pole(k);
            const double wk = b->Weight(k);
            q[k - 1] = {p.X() * wk, p.Y() * wk, p.Z() * wk, wk};
        }
        split(q, 0);
    }
    return r;
}

// The same random curves and tolerances, the polyline measured against the bound above: no point
// of the curve lies beyond the tolerance of the polyline, and the deviation reported is not below
// the farthest middle point found.
TEST_F(Polylines, TheBoundOfTheCurveAroundThePolylineKeepsTheTolerance)
{
    double worst = 0;
    int beyond = 0, understated = 0;
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 40; n++) {
            SCOPED_TRACE(kind * 100 + n);
            Curve c = random_case(kind, n);
            for (double tol : {0.5, 0.05, 0.01}) {
                int np = 0;
                double* pts = nullptr;
                double maxdev = 0;
                ASSERT_EQ(
                    segmente_courb(c.npoles(), c.degree, c.nknots(), c.p(), c.k(), kind, 0, 0, tol, &np, &pts, &maxdev),
                    0);
                const Bound b = hull_bound(c, pts, np, tol);
                EXPECT_LE(b.upper, tol * (1 + 1e-9)) << np << " points";
                beyond += b.upper > tol * (1 + 1e-9);
                worst = std::max(worst, b.upper / tol);
                if (np > 2) {
                    EXPECT_GE(maxdev * (1 + 1e-9) + 1e-12, b.lower) << np << " points";
                    understated += maxdev * (1 + 1e-9) + 1e-12 < b.lower;
                }
                freeC(pts, np * 3 * sizeof(double));
            }
        }
    EXPECT_EQ(beyond + understated, 0) << "worst " << worst << " of the tolerance";
}

// A quarter of the unit circle, exact: each chord's deviation is its sagitta 1 - sqrt(1 - l²/4);
// the reported deviation is the largest of them, the last chord's included.
TEST_F(Polylines, TheDeviationReportedIsTheLargestSagitta)
{
    const double w = std::sqrt(0.5);
    double arc[12] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};
    for (double tol : {0.01, 0.001, 0.0002}) {
        SCOPED_TRACE(tol);
        int np = 0;
        double* pts = nullptr;
        double maxdev = 0;
        ASSERT_EQ(segmente_courb(3, 2, 0, arc, nullptr, 2, 0, 0, tol, &np, &pts, &maxdev), 0);
        ASSERT_GE(np, 3);
        double fleche = 0;
        for (int i = 0; i + 1 < np; i++) {
            const double l = dist(pts + 3 * i, pts + 3 * (i + 1));
            fleche = std::max(fleche, 1 - std::sqrt(1 - l * l / 4));
        }
        EXPECT_LE(fleche, tol);
        EXPECT_NEAR(maxdev, fleche, 2e-3 * fleche);
        freeC(pts, np * 3 * sizeof(double));
    }
}

TEST_F(Polylines, StraightCurvesAndAToleranceOfZero)
{
    double line[6] = {0, 0, 0, 3, 4, 0};
    int np = 0;
    double* pts = nullptr;
    double maxdev = 0;
    ASSERT_EQ(segmente_courb(2, 1, 0, line, nullptr, 1, 0, 0, 0.01, &np, &pts, &maxdev), 0);
    EXPECT_EQ(np, 2);
    EXPECT_EQ(maxdev, -infiniC);
    freeC(pts, np * 3 * sizeof(double));
    // A tolerance of 0 ends, one step of 0.001 a span.
    double arc[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    ASSERT_EQ(segmente_courb(3, 2, 0, arc, nullptr, 1, 0, 0, 0.0, &np, &pts, &maxdev), 0);
    EXPECT_GE(np, 999);
    EXPECT_LE(np, 1002);
    freeC(pts, np * 3 * sizeof(double));
}

TEST_F(Polylines, FixedCounts)
{
    double line[6] = {0, 0, 0, 4, 0, 0};
    COURBE c;
    init_courbe(&c);
    c.cas = 1;
    c.nbp = 2;
    c.deg = 1;
    c.adrpts = line;
    struct Case {
        int asked, got;
    } cases[] = {{1, 2}, {5, 5}, {0, 2}, {11, 11}};
    for (const Case& k : cases) {
        int n = k.asked;
        double* pts = nullptr;
        ASSERT_EQ(segmente_courbe(0, c, 1, 0.0, &n, &pts), 0);
        ASSERT_EQ(n, k.got);
        for (int i = 0; i < n; i++)
            EXPECT_NEAR(pts[3 * i], 4.0 * i / (n - 1), 1e-12);
        freeC(pts, n * 3 * sizeof(double));
    }
}

class ArcChains : public Polylines {
protected:
    // Distance in x-y from p to the arc (s, e, o, direction).
    static double to_arc(const double* p, const double* a, int dir)
    {
        const double* o = a + 6;
        const double r = std::hypot(a[0] - o[0], a[1] - o[1]);
        const double pi = 4 * std::atan(1.0);
        double a0 = std::atan2(a[1] - o[1], a[0] - o[0]), a1 = std::atan2(a[4] - o[1], a[3] - o[0]);
        double ap = std::atan2(p[1] - o[1], p[0] - o[0]);
        if (dir < 0) {
            std::swap(a0, a1);
        }
        auto norm_a = [&](double x) {
            while (x < a0)
                x += 2 * pi;
            while (x >= a0 + 2 * pi)
                x -= 2 * pi;
            return x;
        };
        a1 = norm_a(a1);
        ap = norm_a(ap);
        if (ap <= a1 + 1e-9)
            return std::fabs(std::hypot(p[0] - o[0], p[1] - o[1]) - r);
        return std::min(std::hypot(p[0] - a[0], p[1] - a[1]), std::hypot(p[0] - a[3], p[1] - a[4]));
    }
    void check_chain(Curve& c, double tol, double height)
    {
        int na = 0;
        double* arcs = nullptr;
        int* dirs = nullptr;
        ASSERT_EQ(courbe2arc(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, tol, 0, 0, &na, &arcs, &dirs), 0);
        ASSERT_GE(na, 1);
        for (int s = 0; s <= 1000; s++) {
            const Pt3 p = at(c, s / 1000.0);
            double best = 1e300;
            for (int i = 0; i < na; i++)
                best = std::min(best, to_arc(p.data(), arcs + 9 * i, dirs[i]));
            ASSERT_LT(best, 3 * tol) << s;
        }
        // G1: each joint, the centre before and the centre after on one line.
        for (int i = 0; i + 1 < na; i++) {
            const double* j = arcs + 9 * i + 3;
            const double* o1 = arcs + 9 * i + 6;
            const double* o2 = arcs + 9 * (i + 1) + 6;
            EXPECT_TRUE(near(j, arcs + 9 * (i + 1), 1e-12));
            const double cr = (o1[0] - j[0]) * (o2[1] - j[1]) - (o1[1] - j[1]) * (o2[0] - j[0]);
            EXPECT_LT(std::fabs(cr) / (std::hypot(o1[0] - j[0], o1[1] - j[1]) * std::hypot(o2[0] - j[0], o2[1] - j[1])),
                      1e-6);
        }
        (void)height;
        freeC(arcs, na * 9 * sizeof(double));
        freeC(dirs, na * sizeof(int));
    }
};

TEST_F(ArcChains, PlanarCurvesWithinToleranceAndTangent)
{
    for (int n = 0; n < 6; n++) {
        Curve c;
        c.kind = 1;
        for (int i = 0; i < 4; i++)
            c.poles.insert(c.poles.end(), {i * 3.0 + u(-1, 1), u(-3, 3), 0.0});
        check_chain(c, 0.01, 0);
    }
}

TEST_F(ArcChains, CurvesAboveThePlaneAreCutLikeTheirShadow)
{
    Curve c;
    c.kind = 1;
    c.poles = {0, 0, 5, 3, 4, 5, 6, -4, 5, 9, 0, 5};
    Curve flat = c;
    for (int i = 0; i < 4; i++)
        flat.poles[3 * i + 2] = 0;
    int na = 0, nf = 0;
    double *arcs = nullptr, *af = nullptr;
    int *dirs = nullptr, *df = nullptr;
    ASSERT_EQ(courbe2arc(c.p(), 4, 3, nullptr, 0, 1, 0.01, 0, 0, &na, &arcs, &dirs), 0);
    ASSERT_EQ(courbe2arc(flat.p(), 4, 3, nullptr, 0, 1, 0.01, 0, 0, &nf, &af, &df), 0);
    EXPECT_EQ(na, nf);
    EXPECT_LT(na, 60);
    check_chain(flat, 0.01, 0);
    freeC(arcs, na * 9 * sizeof(double));
    freeC(dirs, na * sizeof(int));
    freeC(af, nf * 9 * sizeof(double));
    freeC(df, nf * sizeof(int));
}

TEST_F(ArcChains, ExactArcsAndRefusals)
{
    // A quarter circle as a rational quadratic: one arc, counter-clockwise; reversed, clockwise.
    const double h = 1 / std::sqrt(2.0);
    double q[12] = {1, 0, 0, 1, h, h, 0, h, 0, 1, 0, 1};
    int na = 0;
    double* arcs = nullptr;
    int* dirs = nullptr;
    ASSERT_EQ(courbe2arc(q, 3, 2, nullptr, 0, 2, 0.001, 0, 0, &na, &arcs, &dirs), 0);
    ASSERT_EQ(na, 1);
    EXPECT_EQ(dirs[0], 1);
    EXPECT_NEAR(arcs[6], 0, 1e-6);
    EXPECT_NEAR(arcs[7], 0, 1e-6);
    freeC(arcs, 9 * sizeof(double));
    freeC(dirs, sizeof(int));
    change_sens_courbe(q, 3, 2, nullptr, 0, 2);
    ASSERT_EQ(courbe2arc(q, 3, 2, nullptr, 0, 2, 0.001, 0, 0, &na, &arcs, &dirs), 0);
    ASSERT_EQ(na, 1);
    EXPECT_EQ(dirs[0], -1);
    freeC(arcs, 9 * sizeof(double));
    freeC(dirs, sizeof(int));
    // A chain of one arc from the loop keeps the first side of the polygon as its start tangent.
    double gentle[12] = {0, 0, 0, 1, 0.001, 0, 2, 0.001, 0, 3, 0, 0};
    ASSERT_EQ(courbe2arc(gentle, 4, 3, nullptr, 0, 1, 0.5, 0, 0, &na, &arcs, &dirs), 0);
    ASSERT_EQ(na, 1);
    const double t[2] = {1, 0.001};
    EXPECT_NEAR((arcs[6] - arcs[0]) * t[0] + (arcs[7] - arcs[1]) * t[1], 0, 1e-9);
    EXPECT_NEAR(arcs[3], 3, 1e-12);
    freeC(arcs, 9 * sizeof(double));
    freeC(dirs, sizeof(int));
    // First two poles on one another.
    double bad[9] = {1, 1, 0, 1, 1, 0, 3, 0, 0};
    arcs = nullptr;
    EXPECT_EQ(courbe2arc(bad, 3, 2, nullptr, 0, 1, 0.01, 0, 0, &na, &arcs, &dirs), 1);
    EXPECT_EQ(arcs, nullptr);
}

}  // namespace

namespace {

// Values that are not finite, and a tolerance that is not a number: every cutting and fitting
// ends at once with its error and hands out nothing, and the allocator is as it was.
TEST_F(Polylines, ValuesThatAreNotFiniteEndEveryCutting)
{
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        Curve c;
        double tol;
    } cases[] = {
        {"a NaN pole", {1, 3, {0, 0, 0, 1, nan, 0, 2, 1, 0, 3, 0, 0}, {}}, 0.01},
        {"an infinite pole", {1, 3, {0, 0, 0, 1, 1, 0, inf, 1, 0, 3, 0, 0}, {}}, 0.01},
        {"a NaN knot", {3, 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0}, {0, 0, 0, nan, 1, 1, 1}}, 0.01},
        {"a NaN weight", {2, 2, {0, 0, 0, 1, 1, 1, 0, nan, 2, 0, 0, 1}, {}}, 0.01},
        {"a NaN tolerance", {1, 3, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}, {}}, nan},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        ETAT_ALLOC avant{};
        lit_etat_allocC(&avant);
        int n = -1;
        double* pts = nullptr;
        double dev = 0;
        EXPECT_EQ(segmente_courb(k.c.npoles(), k.c.degree, k.c.nknots(), k.c.p(), k.c.k(), k.c.kind, 0, 0, k.tol, &n,
                                 &pts, &dev),
                  7);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(pts, nullptr);
        int* dirs = nullptr;
        int na = -1;
        double* arcs = nullptr;
        EXPECT_NE(courbe2arc(k.c.p(), k.c.npoles(), k.c.degree, k.c.k(), k.c.nknots(), k.c.kind, k.tol, 0, 0, &na,
                             &arcs, &dirs),
                  0);
        EXPECT_EQ(na, 0);
        ETAT_ALLOC apres{};
        lit_etat_allocC(&apres);
        EXPECT_EQ(apres.reste, avant.reste);
        EXPECT_EQ(apres.nb_trous, avant.nb_trous);
    }
    // Least squares through points one of which is not finite: refused, nothing made.
    double points[12] = {0, 0, 0, 1, 1, 0, 2, std::nan(""), 0, 3, 0, 0};
    double* poles = nullptr;
    int np = -1;
    EXPECT_EQ(lissage(4, points, 3, &poles, &np), 1);
    EXPECT_EQ(poles, nullptr);
    points[7] = INFINITY;
    EXPECT_EQ(lissage(4, points, 3, &poles, &np), 1);
    EXPECT_EQ(poles, nullptr);
}

}  // namespace
