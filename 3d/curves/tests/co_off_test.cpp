// Offset curves: lines and circles against their closed forms, random splines against Open
// CASCADE's projection onto the base, inner offsets whose loops are cut away, the failures.
#include "co_test.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>

#include <cstring>

#include "bd_pla.h"
#include "zvco.h"

using namespace cotest;

namespace {

// An offset result owning its arrays (the tracked allocator's).
struct Decalee {
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, kind = 0;
    ~Decalee()
    {
        if (p) freeC(p, unsigned(np * 4 * sizeof(double)));
        if (k) freeC(k, unsigned(nk * sizeof(double)));
    }
    Pt3 at(double t) const
    {
        Pt3 q;
        pt_courbe(p, np, deg, k, nk, kind, t, q.data());
        return q;
    }
};

class Offsets : public CurveTest {
protected:
    static int decale(Curve& c, double d, Decalee& o, int mode = 0, int project = 0, double tol = 0.01)
    {
        return offset_courbe_mem(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, project, 1, mode, d, tol,
                                 &o.p, &o.np, &o.deg, &o.k, &o.nk, &o.kind);
    }
    static Curve arc(double r, double a0, double a1) { return arc_cercle(0, 0, r, a0, a1); }
    // The ellipse of semi-axes a (along x) and b as the rational quadratic of nine poles.
    static Curve ellipse(double a, double b)
    {
        const double x[9] = {a, a, 0, -a, -a, -a, 0, a, a}, y[9] = {0, b, b, b, 0, -b, -b, -b, 0};
        Curve c;
        c.kind = 4;
        c.degree = 2;
        for (int i = 0; i < 9; i++) {
            const double w = i % 2 ? std::sqrt(2.0) / 2 : 1.0;
            c.poles.insert(c.poles.end(), {w * x[i], w * y[i], 0, w});
        }
        c.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
        return c;
    }
    // A gentle random B-spline in the x-y plane: poles 10 apart in x, wandering in y.
    Curve douce(int n, int degree)
    {
        Curve c;
        c.kind = 3;
        c.degree = degree;
        for (int i = 0; i < n; i++) c.poles.insert(c.poles.end(), {10.0 * i, u(-4, 4), 0});
        c.knots.resize(size_t(n + degree + 1));
        determine_vecteur_nodal(n, degree, c.knots.data());
        return c;
    }
    // The smallest radius of curvature of the oracle's curve over 2000 parameters.
    static double rayon_min(const Handle(Geom_BSplineCurve) & g)
    {
        double r = 1e30;
        for (int i = 0; i <= 2000; i++) {
            gp_Pnt p;
            gp_Vec d1, d2;
            g->D2(i / 2000.0, p, d1, d2);
            const double k = d1.Crossed(d2).Magnitude() / std::pow(d1.Magnitude(), 3);
            if (k > 1e-12) r = std::min(r, 1 / k);
        }
        return r;
    }
};

// Two segments of an x-y polyline cross (not sharing an end).
bool croise(const Pt3& a, const Pt3& b, const Pt3& c, const Pt3& d)
{
    auto o = [](const Pt3& p, const Pt3& q, const Pt3& r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}

TEST_F(Offsets, LineGoesToItsLeftAsACubicNurbs)
{
    for (double d : {3.0, -2.5}) {
        Curve c;
        c.kind = 1;
        c.degree = 1;
        c.poles = {0, 0, 1, 10, 0, 1};
        Decalee o;
        ASSERT_EQ(decale(c, d, o), 0);
        EXPECT_EQ(o.kind, 4);
        EXPECT_EQ(o.deg, 3);
        for (int i = 0; i <= 100; i++) {
            const Pt3 q = o.at(i / 100.0);
            EXPECT_NEAR(q[1], d, 1e-9);
            EXPECT_NEAR(q[2], 1, 1e-12);
            EXPECT_NEAR(q[0], 10.0 * i / 100, 1e-6) << "evenly along the line";
        }
    }
}

// A counter-clockwise circle of radius 10: +2 is inwards (8), -2 outwards (12), closed.
TEST_F(Offsets, CircleOfTenByTwoGivesEightAndTwelve)
{
    for (const auto& [d, r] : {std::pair{2.0, 8.0}, std::pair{-2.0, 12.0}}) {
        Curve c = arc(10, 0, 2 * M_PI);
        Decalee o;
        ASSERT_EQ(decale(c, d, o), 0);
        double worst = 0;
        for (int i = 0; i <= 1000; i++) {
            const Pt3 q = o.at(i / 1000.0);
            worst = std::max(worst, std::fabs(std::hypot(q[0], q[1]) - r));
        }
        EXPECT_LT(worst, 1e-9) << d;
        const Pt3 a = o.at(0), b = o.at(1);
        EXPECT_LT(dist(a.data(), b.data()), 1e-9) << "closed";
    }
}

// The offset of a random spline keeps |d| from the base on its side, the distance being Open
// CASCADE's projection onto the base: exactly at the offset samples where its spans meet, and
// between them within what the spans' interpolation allows (finer with the halving modes).
TEST_F(Offsets, RandomSplinesKeepTheirDistanceByTheOracle)
{
    const double entre[3] = {5e-2, 5e-2, 3e-3};
    for (int cas = 0; cas < 40; cas++) {
        Curve c = douce(ui(6, 20), ui(2, 5));
        const Handle(Geom_BSplineCurve) g = oracle(c);
        const double d = (cas % 2 ? -1 : 1) * u(0.1, 0.4) * std::min(3.0, rayon_min(g));
        const int mode = cas % 3;
        Decalee o;
        ASSERT_EQ(decale(c, d, o, mode), 0) << cas;
        const int spans = (o.np - 1) / 3;
        auto ecart = [&](double t) {
            const Pt3 q = o.at(t);
            GeomAPI_ProjectPointOnCurve pr(gp_Pnt(q[0], q[1], q[2]), g);
            EXPECT_GT(pr.NbPoints(), 0);
            if (pr.NbPoints() == 0) return 1e30;
            // On the asked side: the foot's tangent turns left onto the offset for d > 0.
            gp_Pnt f;
            gp_Vec v;
            g->D1(pr.LowerDistanceParameter(), f, v);
            EXPECT_GT((v.X() * (q[1] - f.Y()) - v.Y() * (q[0] - f.X())) * d, 0) << cas << " at " << t;
            return std::fabs(pr.LowerDistance() - std::fabs(d)) / std::fabs(d);
        };
        for (int s = 0; s <= spans; s++) EXPECT_LT(ecart(double(s) / spans), 1e-7) << cas << " sample " << s;
        for (int i = 0; i <= 500; i++) EXPECT_LT(ecart(i / 500.0), entre[mode]) << cas << " mode " << mode;
    }
}

// An arc of radius 5 offset by 6 towards and past its centre runs backwards at every step:
// only the middle sample stays.
TEST_F(Offsets, ArcSwallowedByTheDistanceFails)
{
    Curve c = arc(5, 0.2, 2.5);
    Decalee o;
    EXPECT_EQ(decale(c, 6, o), 245);
    EXPECT_EQ(o.p, nullptr) << "nothing handed out";
    EXPECT_EQ(o.np, 0);
}

// An ellipse offset inwards past its smallest radius of curvature (b^2 / a = 0.9) has its two
// loops cut away: no crossing is left, and what is left keeps to the inner side at 2 or more.
TEST_F(Offsets, EllipseInwardsPastItsCurvatureLeavesNoCrossing)
{
    const struct {
        double a, b, d;
        int mode;
    } cas[] = {{3, 10, 2, 1}, {10, 3, 2, 1}, {50, 20, 10, 0}, {50, 20, 10, 1}, {50, 20, 10, 2}, {3, 10, 2, 2}};
    for (const auto& [a, b, d, mode] : cas) {
        SCOPED_TRACE(testing::Message() << a << " x " << b << " by " << d << ", mode " << mode);
        Curve c = ellipse(a, b);
        Decalee o;
        ASSERT_EQ(decale(c, d, o, mode), 0);
        std::vector<Pt3> q;
        for (int i = 0; i <= 2000; i++) q.push_back(o.at(i / 2000.0));
        int crossings = 0;
        for (size_t i = 0; i + 1 < q.size(); i++)
            for (size_t j = i + 2; j + 1 < q.size(); j++) crossings += croise(q[i], q[i + 1], q[j], q[j + 1]);
        EXPECT_EQ(crossings, 0);
        for (const Pt3& p : q) EXPECT_LT(p[0] * p[0] / (a * a) + p[1] * p[1] / (b * b), 1.0) << "inside";
    }
}

// Offset points at different heights are not trimmed: the arc swallowed in the plane gives a
// curve when it climbs.
TEST_F(Offsets, CurveOutOfPlaneIsNotTrimmed)
{
    Curve c = arc(5, 0.2, 2.5);
    const int dim = c.dim();
    for (int i = 0; i < c.npoles(); i++) c.poles[size_t(i) * dim + 2] = 3.0 * i * c.poles[size_t(i) * dim + 3];
    Decalee o;
    ASSERT_EQ(decale(c, 6, o), 0);
    EXPECT_GT(o.np, 4);
}

// A zero first derivative stops the offset with 233; nothing is handed out.
TEST_F(Offsets, ZeroTangentFails)
{
    Curve c;
    c.kind = 1;
    c.degree = 2;
    c.poles = {0, 0, 0, 0, 0, 0, 10, 5, 0};
    Decalee o;
    EXPECT_EQ(decale(c, 1, o), 233);
    EXPECT_EQ(o.p, nullptr);
}

// With project set the points go into the plane's frame, the tangent only through its rotation:
// a turned and moved frame gives the projection of the plain offset.
TEST_F(Offsets, ProjectionTurnsTheTangentWithoutMovingIt)
{
    const double quart[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::memcpy(MATROT, quart, sizeof quart);
    PTTRA[0] = 100, PTTRA[1] = 50, PTTRA[2] = 0;
    Curve c;
    c.kind = 1;
    c.degree = 1;
    c.poles = {0, 0, 0, 10, 0, 0};
    Decalee plain, proj;
    ASSERT_EQ(decale(c, 2, plain), 0);
    ASSERT_EQ(decale(c, 2, proj, 0, 1), 0);
    for (int i = 0; i <= 50; i++) {
        const Pt3 a = plain.at(i / 50.0), b = proj.at(i / 50.0);
        double m[3] = {a[0], a[1], a[2]};
        proj_3d(1, m);
        EXPECT_NEAR(b[0], m[0], 1e-9);
        EXPECT_NEAR(b[1], m[1], 1e-9) << "the offset is 2 from the projected line";
    }
}

}  // namespace
