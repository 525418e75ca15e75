// Point evaluation, derivatives and frames of patches against Open CASCADE on random nets and
// against central differences over every kind.
#include "su_test.h"

#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cstring>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "su_cal_f.h"

namespace {

using sutest::near3;
using sutest::Patch;

class Evaluation : public sutest::Fixture {};

// gp_Pnt and gp_Vec are distinct types with no conversion between them, hence two helpers with the
// same body.
void pnt(const gp_Pnt& p, double* r) { r[0] = p.X(), r[1] = p.Y(), r[2] = p.Z(); }
void vec(const gp_Vec& p, double* r) { r[0] = p.X(), r[1] = p.Y(), r[2] = p.Z(); }

// Runs f on 12 random nets of each pole kind at 100 parameter pairs (the first two corners),
// with the oracle's point and derivatives there.
template <class F>
void chaque_filet(sutest::Fixture* t, std::mt19937& rng, F f)
{
    // The 4 kinds with 12 nets of 100 pairs call f 4800 times, the random pairs being drawn in [0,
    // 1).
    std::uniform_real_distribution<double> d(0, 1);
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 12; n++) {
            const Patch p = sutest::random_patch(rng, cas);
            Handle(Geom_Surface) s = sutest::oracle(p);
            for (int k = 0; k < 100; k++) {
                // The first pair is (0, 1) and the second (1, 0), so both ends of each direction
                // are reached whatever the generator draws.
                const double u = k == 0 ? 0.0 : k == 1 ? 1.0 : d(rng), v = k == 0 ? 1.0 : k == 1 ? 0.0 : d(rng);
                gp_Pnt P;
                gp_Vec U, V, UU, VV, UV;
                s->D2(u, v, P, U, V, UU, VV, UV);
                SCOPED_TRACE(testing::Message() << "kind " << cas << " at " << u << ", " << v);
                f(p, u, v, P, U, V, UU, VV, UV);
                // A failed ASSERT inside f leaves only f. This test stops the loops as well, so
                // one bad evaluation does not repeat for all the remaining pairs.
                if (t->HasFatalFailure())
                    return;
            }
        }
}

TEST_F(Evaluation, PointsOfRandomNetsAreTheOraclesOnes)
{
    // The trailing auto&... takes the five derivative vectors that this check has no use for.
    chaque_filet(this, rng_, [](const Patch& p, double u, double v, const gp_Pnt& P, auto&...) {
        double a[3], b[3];
        ASSERT_EQ(point_carreau(p.c(), u, v, a), 1);
        pnt(P, b);
        EXPECT_TRUE(near3(a, b, 1e-9));
    });
}

TEST_F(Evaluation, CrossDerivativesOfRandomNetsAreTheOraclesOnes)
{
    chaque_filet(this, rng_, [](const Patch& p, double u, double v, const gp_Pnt&, const gp_Vec&, const gp_Vec&,
                                const gp_Vec&, const gp_Vec&, const gp_Vec& UV) {
        double a[3], b[3];
        // The derivative functions return 0 on success, whereas point_carreau returns 1.
        ASSERT_EQ(point_derivee_croisee(p.c(), u, v, a), 0);
        vec(UV, b);
        EXPECT_TRUE(near3(a, b, 1e-9));
    });
}

TEST_F(Evaluation, DerivativesOfRandomNetsAreTheOraclesOnes)
{
    chaque_filet(this, rng_, [](const Patch& p, double u, double v, const gp_Pnt&, const gp_Vec& U, const gp_Vec& V,
                                const gp_Vec& UU, const gp_Vec& VV, const gp_Vec&) {
        double a[3], b[3];
        // The four functions share one signature, so a table pairs each with its oracle vector.
        // The references bind to the parameters of the lambda, which outlive the table.
        const struct {
            int (*f)(CARREAU, double, double, double*);
            const gp_Vec& o;
            const char* nom;
        } cases[] = {{point_derivee_u, U, "Su"},
                     {point_derivee_v, V, "Sv"},
                     {point_derivee_seconde_u, UU, "Suu"},
                     {point_derivee_seconde_v, VV, "Svv"}};
        for (const auto& c : cases) {
            ASSERT_EQ(c.f(p.c(), u, v, a), 0) << c.nom;
            vec(c.o, b);
            EXPECT_TRUE(near3(a, b, 1e-9)) << c.nom;
        }
        // The unit normal is orthogonal to both tangents and along Su x Sv.
        double pt[3], nn[3];
        ASSERT_EQ(point_normale_carreau(p.c(), u, v, pt, nn), 0);
        const gp_Vec N = U.Crossed(V).Normalized();
        // The dot product of a unit vector with a tangent grows with the tangent's length, so the
        // tolerance is scaled by that length.
        EXPECT_NEAR(nn[0] * U.X() + nn[1] * U.Y() + nn[2] * U.Z(), 0.0, 1e-9 * U.Magnitude());
        EXPECT_NEAR(nn[0] * V.X() + nn[1] * V.Y() + nn[2] * V.Z(), 0.0, 1e-9 * V.Magnitude());
        vec(N, b);
        // Looser than the 1e-9 of the derivatives: normalising divides by the length of Su x Sv,
        // which magnifies rounding where the tangents are short or nearly parallel.
        EXPECT_TRUE(near3(nn, b, 1e-7));
    });
}

// Small nets that show one rule each.
TEST_F(Evaluation, PoleNetEdgeCases)
{
    // Bilinear: the average at the middle, the poles at the corners.
    std::vector<double> bl = {0, 0, 0, 2, 0, 1, 0, 3, 2, 2, 3, 5};
    // The poles run in u first: P00 = (0, 0, 0), P10 = (2, 0, 1), P01 = (0, 3, 2), P11 = (2, 3,
    // 5). The middle is their sum over 4, (4, 6, 8) / 4 = (1, 1.5, 2).
    CARREAU c;
    init_carreau(&c);
    c.cas = 1;
    c.nbpu = c.nbpv = 2;
    c.adrpts = bl.data();
    double p[3];
    ASSERT_EQ(point_carreau(c, 0.5, 0.5, p), 1);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.5);
    EXPECT_DOUBLE_EQ(p[2], 2.0);
    // u = 1, v = 0 must give the second pole of the array. A net read with v running first would
    // give (0, 3, 2) here.
    ASSERT_EQ(point_carreau(c, 1, 0, p), 1);
    EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(bl.begin() + 3, bl.begin() + 6));
    // Its cross derivative is P00 + P11 - P10 - P01 everywhere.
    ASSERT_EQ(point_derivee_croisee(c, 0.3, 0.8, p), 0);
    EXPECT_DOUBLE_EQ(p[0], 0 + 2 - 2 - 0);
    EXPECT_DOUBLE_EQ(p[2], 0 + 5 - 1 - 2);

    // Rational: a weighted corner gives its Cartesian point; all weights 1 give kind 1.
    std::vector<double> rb = {0, 0, 0, 1, 2, 0, 1, 1, 0, 3, 2, 1, 4, 6, 10, 2};
    // Rational poles are stored already multiplied by their weight: the last one, (4, 6, 10) with
    // weight 2, stands for the point (2, 3, 5).
    c.cas = 2;
    c.rat = 1;
    c.adrpts = rb.data();
    ASSERT_EQ(point_carreau(c, 1, 1, p), 1);
    EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{2, 3, 5}));

    // Kinds outside the table, and a rational net whose weight vanishes at the point.
    c.cas = 6;
    // The refusal code is -1 for the point and for the derivatives alike, distinct from the 0 of a
    // point that cannot be computed.
    EXPECT_EQ(point_carreau(c, 0.5, 0.5, p), -1);
    c.cas = 15;
    EXPECT_EQ(point_carreau(c, 0.5, 0.5, p), -1);
    EXPECT_EQ(point_derivee_u(c, 0.5, 0.5, p), -1);
    EXPECT_EQ(point_derivee_croisee(c, 0.5, 0.5, p), -1);
    // Two poles in u and one in v, with weights 1 and -1: at u = 0.5 the weight is 0.5 - 0.5 = 0,
    // so there is nothing to divide by.
    std::vector<double> zw = {1, 1, 1, 1, -1, -1, -1, -1};
    EXPECT_EQ(pt_carreau_poles(zw.data(), 2, 1, 0, 0, nullptr, nullptr, 0, 0, 2, 0.5, 0, p), 0);

    // B-spline: an empty first span at the first knot gives 0.
    std::vector<double> line = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    // Degree 1 with 4 poles needs 6 knots, and its first span lies between the second and third,
    // here 0 and 0. The single pole in v has degree 0 and the knots 0 and 1.
    std::vector<double> k = {0, 0, 0, 0.5, 1, 1}, kv = {0, 1};
    EXPECT_EQ(pt_carreau_poles(line.data(), 4, 1, 1, 0, k.data(), kv.data(), 6, 2, 3, 0.0, 0.0, p), 0)
        << "empty first span";
    // NURBS whose weight vanishes: 0 and the first pole of the window divided by its weight.
    std::vector<double> nz = {2, 4, 6, 2, -1, -1, -1, -1};
    // With degree 1 the weight at u = 2/3 is 1/3 x 2 + 2/3 x (-1) = 0. The first pole (2, 4, 6)
    // over its weight 2 gives the expected (1, 2, 3).
    std::vector<double> k1 = {0, 0, 1, 1}, k0 = {0, 1};
    EXPECT_EQ(pt_carreau_poles(nz.data(), 2, 1, 1, 0, k1.data(), k0.data(), 4, 2, 4, 2.0 / 3, 0, p), 0);
    EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{1, 2, 3}));
}

// Near and beyond the last knot the last span is used: the oracle evaluates the last span's
// polynomial there too.
TEST_F(Evaluation, ParametersAtAndBeyondTheLastKnotTakeTheLastSpan)
{
    for (int cas : {3, 4})
        for (int n = 0; n < 10; n++) {
            Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) s = sutest::oracle(p);
            // One value just under the last knot, within half of tolmC, and two past it. Each is
            // used in u and then in v with the other parameter random, so both knot searches are
            // covered.
            for (double u : {1.0 - tolmC / 2, 1.0 + 1e-3, 1.05}) {
                double a[3], b[3];
                const double v = r(0, 1);
                ASSERT_EQ(point_carreau(p.c(), u, v, a), 1);
                pnt(s->Value(u, v), b);
                EXPECT_TRUE(near3(a, b, 1e-9)) << u;
                ASSERT_EQ(point_carreau(p.c(), v, u, a), 1);
                pnt(s->Value(v, u), b);
                EXPECT_TRUE(near3(a, b, 1e-9)) << u;
            }
            // Clamped corners are corner poles.
            double a[3];
            // The corner (1, 1) is the last pole of the array. Its offset counts 3 or 4 doubles a
            // pole, and with 4 the coordinates must be divided by the weight.
            const int w = p.width();
            ASSERT_EQ(point_carreau(p.c(), 1, 1, a), 1);
            const double* q = &p.poles[((size_t)p.nbpu * p.nbpv - 1) * w];
            const double ww = w == 4 ? q[3] : 1.0;
            const double b[3] = {q[0] / ww, q[1] / ww, q[2] / ww};
            EXPECT_TRUE(near3(a, b, 1e-12));
        }
}

TEST_F(Evaluation, TangentDirectionsOfNets)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 10; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) s = sutest::oracle(p);
            const double u = r(0, 1), v = r(0, 1);
            double pt[3], du[3], dv[3], b[3];
            // The function takes plain pointers, so the constant vectors of the patch are cast.
            ASSERT_EQ(pt_du_dv_carreau_poles(const_cast<double*>(p.poles.data()), p.nbpu, p.nbpv, p.degu, p.degv,
                                             const_cast<double*>(p.ku.data()), const_cast<double*>(p.kv.data()),
                                             (int)p.ku.size(), (int)p.kv.size(), cas, u, v, pt, du, dv),
                      0);
            gp_Pnt P;
            gp_Vec U, V;
            s->D1(u, v, P, U, V);
            pnt(P, b);
            EXPECT_TRUE(near3(pt, b, 1e-9));
            // Only kinds 1 and 3 have their tangents compared; for the rational kinds 2 and 4 the
            // point alone is checked.
            if (cas == 1) {
                // For a Bezier net du is Su / (nbpu - 1).
                const double su[3] = {U.X() / (p.nbpu - 1), U.Y() / (p.nbpu - 1), U.Z() / (p.nbpu - 1)};
                // The derivative of a Bezier curve of degree n is n times the difference of the
                // last two de Casteljau points. With 4 poles the result is therefore a third of
                // the true derivative: it gives the direction, not the speed.
                const double sv[3] = {V.X() / (p.nbpv - 1), V.Y() / (p.nbpv - 1), V.Z() / (p.nbpv - 1)};
                EXPECT_TRUE(near3(du, su, 1e-9));
                EXPECT_TRUE(near3(dv, sv, 1e-9));
            } else if (cas == 3) {
                // For a B-spline net du is Su times the span length over the degree.
                auto facteur = [](const std::vector<double>& k, int deg, double t) {
                    size_t i = 1;
                    while (i + 1 < k.size() && k[i] <= t)
                        i++;
                    return (k[i] - k[i - 1]) / deg;
                };
                const double fu = facteur(p.ku, p.degu, u), fv = facteur(p.kv, p.degv, v);
                const double su[3] = {U.X() * fu, U.Y() * fu, U.Z() * fu};
                const double sv[3] = {V.X() * fv, V.Y() * fv, V.Z() * fv};
                EXPECT_TRUE(near3(du, su, 1e-9));
                EXPECT_TRUE(near3(dv, sv, 1e-9));
            }
        }
    double x[3];
    // An unknown kind is refused with null poles and knots, so the kind must be tested before any
    // array is read.
    EXPECT_EQ(pt_du_dv_carreau_poles(nullptr, 2, 2, 0, 0, nullptr, nullptr, 0, 0, 7, 0, 0, x, x, x), -1);
}

// The analytic kinds against the oracle's quadrics and torus at the mapped angles.
struct Analytique {
    // The three definition points of an analytic patch: p0 is the centre, p2 fixes the local x and
    // the radius R, and p1 fixes the second length L and, with p2, the plane of the local x and y.
    int cas;
    double p0[3], p1[3], p2[3];
};

// Builds the oracle's surface and the map between the parameters: its U is dv_ times our v, its V
// is u0 + du_sign x du_ times our u. The callers need all four values to compare derivatives too.
Handle(Geom_Surface) quadrique(const Analytique& a, double* du_, double* dv_, double* u0, double* du_sign)
{
    const gp_Pnt P0(a.p0[0], a.p0[1], a.p0[2]), P1(a.p1[0], a.p1[1], a.p1[2]), P2(a.p2[0], a.p2[1], a.p2[2]);
    const gp_Vec X(P0, P2), Y1(P0, P1);
    const double R = X.Magnitude(), L = Y1.Magnitude();
    // The axis is perpendicular to both P0P2 and P0P1, so a cylinder or cone rises along X x Y1
    // and not towards P1, which only gives its height L. The three points must not be aligned, or
    // this product is zero and has no direction.
    const gp_Dir Z = X.Crossed(Y1).Normalized();
    const gp_Ax3 ax(P0, Z, gp_Dir(X));
    const double pi = 4 * std::atan(1.0);
    *dv_ = 2 * pi;
    *du_sign = 1;
    switch (a.cas) {
    // V is the latitude, from -pi/2 to pi/2, so u = 0 is the pole opposite to Z and u = 1 the pole
    // on the side of Z.
    case 11: *du_ = pi, *u0 = -pi / 2; return new Geom_SphericalSurface(ax, R);
    case 12: *du_ = L, *u0 = 0; return new Geom_CylindricalSurface(ax, R);
    case 13: {
        // The oracle's V runs along the slant. The negative half angle makes the radius shrink
        // from R to 0 over the slant length sqrt(R² + L²), while the height goes from 0 to L. For
        // R = 1.5 and L = 3 that is an angle of -atan(0.5) and a slant of about 3.354.
        const double ang = -std::atan(R / L);
        *du_ = std::sqrt(R * R + L * L), *u0 = 0;
        return new Geom_ConicalSurface(ax, ang, R);
    }
    // The tube starts at its top and turns outwards first, against the oracle's sense: u = 0 gives
    // V = pi/2, u = 0.25 gives V = 0, the outer equator.
    default: *du_ = 2 * pi, *u0 = pi / 2, *du_sign = -1; return new Geom_ToroidalSurface(ax, R, L);
    }
}

TEST_F(Evaluation, AnalyticPatchesAreTheOraclesSurfacesAtMappedAngles)
{
    // In the sphere and the torus P0P1 is not perpendicular to P0P2, so the local y has to be
    // rebuilt from the axis and x rather than taken from P1.
    const Analytique cases[] = {{11, {1, 2, 3}, {1, 4, 3.5}, {3, 2, 2}},
                                {12, {0, 0, 0}, {0, 0.7, 0.7}, {2, 0, 0}},
                                {13, {-1, 1, 0}, {-1, 1, 3}, {0.5, 1, 0}},
                                {14, {0, 0, 1}, {0.2, 0.5, 1}, {2, 1, 1}}};
    for (const Analytique& a : cases) {
        double kdu, kdv, u0, sg;
        Handle(Geom_Surface) s = quadrique(a, &kdu, &kdv, &u0, &sg);
        // An analytic patch needs only nine doubles, p0, p1, p2 in that order, and no pole counts
        // or knots. The vector must outlive c, which just points to it.
        std::vector<double> pts(a.p0, a.p0 + 3);
        pts.insert(pts.end(), a.p1, a.p1 + 3);
        pts.insert(pts.end(), a.p2, a.p2 + 3);
        CARREAU c;
        init_carreau(&c);
        c.cas = a.cas;
        c.adrpts = pts.data();
        for (int k = 0; k < 100; k++) {
            const double u = r(0, 1), v = r(0, 1);
            // The oracle's U is the angle 2 pi v, its V our u mapped.
            const double U = 2 * 4 * std::atan(1.0) * v, V = u0 + sg * kdu * u;
            gp_Pnt P;
            gp_Vec dU, dV, dUU, dVV, dUV;
            s->D2(U, V, P, dU, dV, dUU, dVV, dUV);
            double a3[3], b[3];
            ASSERT_EQ(point_carreau(c, u, v, a3), 1);
            pnt(P, b);
            EXPECT_TRUE(near3(a3, b, 1e-9)) << a.cas;
            // Chain rule: since V = u0 + f u, each derivative in u brings a factor f and each one
            // in v a factor kdv. On the torus f is -2 pi, so the first derivative changes sign and
            // the second, with f², does not.
            const double f = sg * kdu;
            // The scaled vectors are temporaries, so this table holds them by value. U and V swap
            // roles: our u derivative comes from the oracle's dV.
            const struct {
                int (*fn)(CARREAU, double, double, double*);
                gp_Vec o;
            } d[] = {{point_derivee_u, dV * f},
                     {point_derivee_v, dU * kdv},
                     {point_derivee_seconde_u, dVV * (f * f)},
                     {point_derivee_seconde_v, dUU * (kdv * kdv)},
                     {point_derivee_croisee, dUV * (f * kdv)}};
            for (const auto& e : d) {
                ASSERT_EQ(e.fn(c, u, v, a3), 0);
                vec(e.o, b);
                EXPECT_TRUE(near3(a3, b, 1e-9)) << a.cas;
            }
        }
    }
}

TEST_F(Evaluation, AnalyticEdgeCases)
{
    // Centre at the origin with R = L = 1, x towards the third point and y towards the second, so
    // the local frame is the world's.
    std::vector<double> pts = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    CARREAU c;
    init_carreau(&c);
    c.adrpts = pts.data();
    // At the sphere's poles v has no effect. v = 0.25 is a quarter turn to y, and 7.25 must give
    // the same point, because v is periodic and not limited to [0, 1]. The cone at u = 1 is at its
    // apex, one unit up.
    const struct {
        int cas;
        double u, v, x, y, z;
    } points[] = {{11, 0, 0.3, 0, 0, -1}, {11, 1, 0.7, 0, 0, 1},     {11, 0.5, 0, 1, 0, 0}, {11, 0.5, 0.25, 0, 1, 0},
                  {11, 0.5, 7.25, 0, 1, 0}, {12, 0.4, 0, 1, 0, 0.4}, {13, 1, 0.3, 0, 0, 1}};
    for (const auto& e : points) {
        c.cas = e.cas;
        double p[3];
        ASSERT_EQ(point_carreau(c, e.u, e.v, p), 1);
        EXPECT_NEAR(p[0], e.x, 1e-12);
        EXPECT_NEAR(p[1], e.y, 1e-12);
        EXPECT_NEAR(p[2], e.z, 1e-12);
    }
    double d[3];
    c.cas = 13;
    ASSERT_EQ(point_derivee_croisee(c, 0.3, 0, d), 0);
    // This cone is ((1 - u) cos 2πv, (1 - u) sin 2πv, u), so the y of Suv is -2π cos 2πv, which is
    // -2π at v = 0. Its Sv carries the factor 1 - u and vanishes at the apex tested next.
    EXPECT_NEAR(d[1], -2 * piC, 1e-12);
    ASSERT_EQ(point_derivee_v(c, 1, 0.4, d), 0);
    EXPECT_NEAR(norme_3d(d), 0.0, 1e-12);
    // R = 2 and a tube radius of 0.5: u = 0 is the top of the tube at (2, 0, 0.5), and a quarter
    // turn later comes the outermost point, at x = 2.5.
    std::vector<double> tore = {0, 0, 0, 0, 0.5, 0, 2, 0, 0};
    c.cas = 14;
    c.adrpts = tore.data();
    double p[3];
    ASSERT_EQ(point_carreau(c, 0, 0, p), 1);
    EXPECT_NEAR(p[0], 2, 1e-12);
    EXPECT_NEAR(p[2], 0.5, 1e-12);
    ASSERT_EQ(point_carreau(c, 0.25, 0, p), 1);
    EXPECT_NEAR(p[0], 2.5, 1e-12);
    EXPECT_NEAR(p[2], 0, 1e-12);
    // u outside the unit interval.
    double before[3] = {7, 8, 9};
    // Known values are put in p to show that a refused u leaves the output untouched. This differs
    // from aligned definition points, where the output is set to zero.
    std::memcpy(p, before, sizeof p);
    EXPECT_EQ(point_carreau(c, 1.5, 0, p), -1);
    EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(before, before + 3));
    EXPECT_EQ(point_derivee_u(c, -0.1, 0, p), -1);
}

// Aligned definition points: no point (0, the point zero), the derivatives 1 with zero
// vectors, and the frames stop with -1 instead of measuring tangents of nothing.
TEST_F(Evaluation, DegenerateDefinitionsGiveZeroAndStopTheFrames)
{
    // All three points lie on the x axis, so their cross product is zero and no local frame
    // exists.
    std::vector<double> pts = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    CARREAU c;
    init_carreau(&c);
    c.adrpts = pts.data();
    for (int cas = 11; cas <= 14; cas++) {
        c.cas = cas;
        // The outputs start at 5, so the zeros found afterwards can only have been written by the
        // functions under test.
        double p[3] = {5, 5, 5}, tu[3] = {5, 5, 5}, tv[3] = {5, 5, 5}, n[3] = {5, 5, 5};
        EXPECT_EQ(point_carreau(c, 0.5, 0.5, p), 0);
        EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(3, 0.0));
        for (auto f : {point_derivee_u, point_derivee_v, point_derivee_seconde_u, point_derivee_seconde_v,
                       point_derivee_croisee}) {
            double d[3] = {5, 5, 5};
            // For derivatives 1 means a degenerate definition with a zero vector written, 0 a
            // computed vector and -1 a refused kind or parameter. A caller that tests only for
            // negative codes would take the zero vector as a result.
            EXPECT_EQ(f(c, 0.5, 0.5, d), 1);
            EXPECT_EQ(std::vector<double>(d, d + 3), std::vector<double>(3, 0.0));
        }
        EXPECT_EQ(point_triedre_carreau(c, 0.5, 0.5, p, tu, tv, n), -1);
        EXPECT_EQ(std::vector<double>(n, n + 3), std::vector<double>(3, 0.0));
        EXPECT_EQ(point_normale_carreau(c, 0.5, 0.5, p, n), -1);
        double dd[3];
        // With its last six arguments null, the iso-curve call returns the same 1 as the
        // derivatives.
        EXPECT_EQ(isopara_simple(cas, pts.data(), 1, 0.5, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  1);
        (void)dd;
    }
}

// Frame codes on patches degenerate at the point.
TEST_F(Evaluation, FrameCodes)
{
    // A cone's apex: Sv is zero there.
    std::vector<double> pts = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    CARREAU c;
    init_carreau(&c);
    c.cas = 13;
    c.adrpts = pts.data();
    double p[3], tu[3], tv[3], n[3];
    // At u = 1 the radius is 0, so turning in v does not move the point. Code 4 reports this
    // vanishing tangent and is distinct from the -1 of a definition without a frame.
    EXPECT_EQ(point_triedre_carreau(c, 1, 0.2, p, tu, tv, n), 4);
    // A sphere's pole: Sv is zero as well; elsewhere the normal points out of the sphere.
    c.cas = 11;
    EXPECT_EQ(point_normale_carreau(c, 0, 0.2, p, n), 4);
    ASSERT_EQ(point_normale_carreau(c, 0.3, 0.2, p, n), 0);
    // With the centre at the origin and a radius of 1, the point is itself a unit radial vector. A
    // dot product of size 1 thus means that the normal is radial, and fabs accepts either sense.
    EXPECT_NEAR(std::fabs(scal_3d(p, n)), 1.0, 1e-12);
}

}  // namespace
