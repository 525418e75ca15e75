// The interface's point, curve and patch helpers on random cases, against an independent
// computation (Bernstein polynomials written out here), and the record copies with their
// allocations checked against the tracked allocator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "agc.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"

namespace {

// The tracked allocator and the tolerances, for the whole test.
class Geometrie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture is built anew for each test, so the flag starts false. The assertion returns
        // before the flag is set when the allocator cannot be created, and TearDown then releases
        // nothing.
        if (!cree_) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            cree_ = true;
        }
        affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    }
    void TearDown() override
    {
        // A test that has already given the allocator up clears the flag itself, as the last test
        // of this file does, so that it is not released twice here.
        if (cree_)
            desalloue_allocC();
        cree_ = false;
    }
    bool cree_ = false;
    // The seed is fixed and each test has its own generator, so a test draws the same values
    // whichever tests run before it.
    std::mt19937 rng_{123};
    double u(double a = -10, double b = 10) { return std::uniform_real_distribution<double>(a, b)(rng_); }
};

double bernstein(int n, int i, double t)
{
    double c = 1;
    // Builds the binomial coefficient by successive products. For n = 3, i = 2, c goes 1, then 1 *
    // 2 / 1 = 2, then 2 * 3 / 2 = 3. With i = 0 the loop is skipped and c stays 1.
    for (int k = 1; k <= i; k++)
        c = c * (n - i + k) / k;
    // std::pow(0, 0) is 1, so t = 0 and t = 1 need no special case: one term keeps the value 1 and
    // the others vanish.
    return c * std::pow(t, i) * std::pow(1 - t, n - i);
}

// Point of a Bezier curve of n + 1 points of w doubles, coordinate by coordinate.
std::vector<double> bezier(const std::vector<double>& p, int w, double t)
{
    // The degree comes from the array's length: 12 doubles with w = 3 are 4 points, hence degree
    // 3. The length must be a whole number of points.
    const int n = (int)p.size() / w - 1;
    std::vector<double> r(w, 0.0);
    for (int i = 0; i <= n; i++)
        for (int d = 0; d < w; d++)
            r[d] += bernstein(n, i, t) * p[(size_t)i * w + d];
    // With w = 4 the weight is summed like any other coordinate and nothing is divided by it, so
    // callers compare homogeneous values.
    return r;
}

// Point (u, v) of a patch of nu x nv poles of w doubles, u fastest.
std::vector<double> patch(const std::vector<double>& p, int nu, int nv, int w, double s, double t)
{
    std::vector<double> r(w, 0.0);
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++)
            for (int d = 0; d < w; d++)
                r[d] += bernstein(nu - 1, i, s) * bernstein(nv - 1, j, t) * p[((size_t)j * nu + i) * w + d];
    return r;
}

TEST_F(Geometrie, PointTestsAgainstDistancesAndCrossProducts)
{
    for (int k = 0; k < 200; k++) {
        double p[3] = {u(), u(), u()}, q[3];
        // Drawing the exponent rather than the distance spreads e evenly over the decades from
        // 1e-6 to 1e-2, so distances fall on both sides of the 1e-4 tolerance.
        const double e = std::pow(10.0, u(-6, -2));
        // Each of the three coordinates moves by e / sqrt(3), so the distance between p and q is
        // sqrt(3 * e * e / 3) = e. Odd and even rounds move in opposite directions.
        for (int i = 0; i < 3; i++)
            q[i] = p[i] + (k % 2 ? e : -e) / std::sqrt(3.0);
        EXPECT_EQ(agm_test_pts_confondu(p, q), e < tolC ? 1 : 0) << e;
        double a[3] = {u(), u(), u()}, b[3];
        const double s = u();
        // Two rounds in three make b an exact multiple of a, whose cross product is zero but for
        // rounding. In the third, each coordinate is shifted by at most 0.01, which can leave the
        // vectors tangent or not.
        for (int i = 0; i < 3; i++)
            b[i] = s * a[i] + (k % 3 ? 0.0 : 1e-3 * u());
        const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        // So close to the tolerance, rounding alone could decide the answer, so those draws are
        // skipped. The length compared is that of the raw cross product; neither vector is
        // normalised first.
        if (std::fabs(l - tolC) > 1e-9) {
            EXPECT_EQ(agm_test_elts_tangent(a, b), l < tolC ? 1 : 0) << l;
        }
    }
}

TEST_F(Geometrie, BoxOfRandomPointLists)
{
    for (int w : {3, 4}) {
        const int n = 50;
        std::vector<double> p((size_t)n * w);
        for (double& x : p)
            x = u();
        // Weights are redrawn between 0.5 and 2 so that the division below can neither meet zero
        // nor change a sign.
        if (w == 4)
            for (int i = 0; i < n; i++)
                p[(size_t)i * 4 + 3] = u(0.5, 2);
        double mn[3], mx[3];
        agm_min_max_liste_pts(w, n, p.data(), mn, mx);
        for (int d = 0; d < 3; d++) {
            double a = 1e300, b = -1e300;
            for (int i = 0; i < n; i++) {
                // The box is that of the real points: with four doubles per point the coordinates
                // are stored multiplied by the weight. A stored 6 with weight 2 counts as 3.
                const double x = p[(size_t)i * w + d] / (w == 4 ? p[(size_t)i * 4 + 3] : 1.0);
                a = std::min(a, x);
                b = std::max(b, x);
            }
            EXPECT_NEAR(mn[d], a, 1e-12);
            EXPECT_NEAR(mx[d], b, 1e-12);
        }
    }
}

TEST_F(Geometrie, PointAndFrenetFrameOfRandomCubics)
{
    for (int k = 0; k < 50; k++) {
        std::vector<double> p(12);
        for (double& x : p)
            x = u();
        // The fields are, in order, nb, rat, cas, nbp, deg, nbn, adrpts and adrnod: here a
        // non-rational cubic of kind 1 with 4 points and no knots.
        COURBE c = {10, 0, 1, 4, 3, 0, p.data(), nullptr};
        const double t = u(0, 1);
        double a[3], d1[3], d2[3], f[9];
        // Starts at a value other than the expected 0, so the check also proves that the call
        // wrote it.
        int err = -1;
        agm_caracs_point_courbe(c, t, a, d1, d2, f, &err);
        EXPECT_EQ(err, 0);
        const std::vector<double> r = bezier(p, 3, t);
        // Derivatives of the Bernstein form: differences of the control points.
        std::vector<double> q(9), s(6);
        for (int i = 0; i < 3; i++)
            for (int d = 0; d < 3; d++)
                q[3 * i + d] = 3 * (p[3 * (i + 1) + d] - p[3 * i + d]);
        for (int i = 0; i < 2; i++)
            for (int d = 0; d < 3; d++)
                s[3 * i + d] = 2 * (q[3 * (i + 1) + d] - q[3 * i + d]);
        // The same evaluator serves for the derivatives: 9 doubles give a curve of degree 2, 6
        // doubles one of degree 1.
        const std::vector<double> rd1 = bezier(q, 3, t), rd2 = bezier(s, 3, t);
        const double l = std::hypot(rd1[0], rd1[1], rd1[2]);
        for (int d = 0; d < 3; d++) {
            EXPECT_NEAR(a[d], r[d], 1e-9);
            EXPECT_NEAR(d1[d], rd1[d], 1e-9);
            EXPECT_NEAR(d2[d], rd2[d], 1e-9);
            // The frame holds three vectors of three doubles, and the unit tangent is the last of
            // them, from index 6.
            EXPECT_NEAR(f[6 + d], rd1[d] / l, 1e-9);
        }
        // N, B, T form a direct orthonormal frame with N in the osculating plane.
        const double* n = f;
        const double* b = f + 3;
        const double* tt = f + 6;
        auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
        EXPECT_NEAR(dot(n, n), 1, 1e-9);
        EXPECT_NEAR(dot(b, b), 1, 1e-9);
        EXPECT_NEAR(dot(n, tt), 0, 1e-9);
        EXPECT_NEAR(dot(b, tt), 0, 1e-9);
        // The second derivative is not a unit vector, so the allowed error grows with its length.
        EXPECT_NEAR(dot(b, d2), 0, 1e-7 * (1 + std::hypot(d2[0], d2[1], d2[2])));
        // The normal must point to the side the curve bends towards; the small negative bound
        // leaves room for rounding where the two are almost perpendicular.
        EXPECT_GT(dot(n, d2), -1e-9);
    }
}

TEST_F(Geometrie, CurveCopiesOwnTheirArrays)
{
    std::vector<double> p(20), n = {0, 0, 1, 1, 2};
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (double)i;
    // doubles is the number expected for the points, nbp * (3 + rat): 5 * 4 = 20, 5 * 3 = 15 and 4
    // * 4 = 16.
    struct Cas {
        int rat, nbp, nbn, doubles;
    };
    for (const Cas& c : {Cas{1, 5, 0, 20}, Cas{0, 5, 5, 15}, Cas{1, 4, 5, 16}}) {
        SCOPED_TRACE(c.doubles);
        COURBE src = {8, c.rat, 3, c.nbp, 2, c.nbn, p.data(), n.data()};
        COURBE copie;
        const int64_t avant = bdtest::bytes_in_use();
        ASSERT_EQ(agm_copie_alloue_courbe(src, &copie), 1);
        // The allocator must have handed out exactly the points and the knots: the second case
        // takes 8 * (15 + 5) = 160 bytes.
        EXPECT_EQ(bdtest::bytes_in_use() - avant, 8 * (c.doubles + c.nbn));
        EXPECT_NE(copie.adrpts, src.adrpts);
        EXPECT_EQ(std::memcmp(copie.adrpts, p.data(), 8u * c.doubles), 0);
        EXPECT_EQ(copie.nb, 8);
        EXPECT_EQ(copie.cas, 3);
        EXPECT_EQ(copie.deg, 2);
        // Without knots nothing is allocated for them and the copy keeps the source's pointer.
        if (c.nbn == 0) {
            EXPECT_EQ(copie.adrnod, src.adrnod);
        } else {
            EXPECT_NE(copie.adrnod, src.adrnod);
            EXPECT_EQ(std::memcmp(copie.adrnod, n.data(), 8u * c.nbn), 0);
        }
        // That pointer still refers to this test's vector, so it is cleared before the release,
        // which must be handed only what the copy owns.
        if (c.nbn == 0)
            copie.adrnod = nullptr;
        libere_courbe(copie);
        EXPECT_EQ(bdtest::bytes_in_use(), avant);
    }
}

TEST_F(Geometrie, CopiesWithoutMemoryTakeNothing)
{
    // Sixteen doubles serve both records: 4 curve points, or 2 x 2 patch poles, of 4 doubles. The
    // knots are shared in the same way.
    std::vector<double> p(16, 1.0), n(6, 0.5);
    COURBE c = {8, 1, 4, 4, 3, 6, p.data(), n.data()};
    CARREAU k;
    init_carreau(&k);
    k.cas = 3;
    k.nbpu = k.nbpv = 2;
    k.rat = 1;
    k.nbnu = k.nbnv = 3;
    k.adrpts = p.data();
    k.adrnou = k.adrnov = n.data();
    for (int quoi = 0; quoi < 2; quoi++) {
        SCOPED_TRACE(quoi);
        const int refus = bdtest::failures_until_success(
            [&](unsigned budget) {
                const int64_t avant = bdtest::bytes_in_use();
                int r;
                COURBE cc;
                CARREAU kk;
                {
                    // The inner block ends the shortage as soon as the copy returns, so the
                    // releases and byte counts below run with the allocator back to normal.
                    bdtest::Exhaust e(budget);
                    r = quoi == 0 ? agm_copie_alloue_courbe(c, &cc) : agm_copie_alloue_carreau(k, &kk);
                }
                if (r == 1) {
                    if (quoi == 0)
                        libere_courbe(cc);
                    else
                        libere_carreau(kk);
                    return true;
                }
                EXPECT_EQ(r, 0);
                // A copy refused after some of its arrays were obtained must have given them back.
                EXPECT_EQ(bdtest::bytes_in_use(), avant);
                return false;
            },
            1024);
        // At least one refusal must have occurred, otherwise the failure path above was never
        // exercised.
        EXPECT_GT(refus, 0);
    }
}

TEST_F(Geometrie, PatchCopiesShareOnlyTheirLimits)
{
    std::vector<double> p(3 * 3 * 4), nu = {0, 0, 0, 1, 1, 1}, nv = {0, 0, 1, 1};
    for (double& x : p)
        x = u();
    int32_t nbp[1] = {2};
    double lim[4] = {0, 0, 1, 1};
    double* lims[1] = {lim};
    CARREAU k;
    init_carreau(&k);
    k.cas = 3;
    k.nbpu = 3;
    k.nbpv = 3;
    k.rat = 1;
    k.degu = 2;
    k.degv = 1;
    k.nbnu = 6;
    k.nbnv = 4;
    k.nbcl = 1;
    k.adrpts = p.data();
    k.adrnou = nu.data();
    k.adrnov = nv.data();
    k.adrnbp = nbp;
    k.adrlim = lims;
    CARREAU c;
    const int64_t avant = bdtest::bytes_in_use();
    ASSERT_EQ(agm_copie_alloue_carreau(k, &c), 1);
    // 36 doubles of poles and 6 + 4 knots make 368 bytes. The limits add nothing, as the copy
    // takes over their pointers.
    EXPECT_EQ(bdtest::bytes_in_use() - avant, 8 * (36 + 6 + 4));
    EXPECT_NE(c.adrpts, k.adrpts);
    EXPECT_NE(c.adrnou, k.adrnou);
    EXPECT_NE(c.adrnov, k.adrnov);
    EXPECT_EQ(std::memcmp(c.adrpts, p.data(), 8 * 36), 0);
    EXPECT_EQ(std::memcmp(c.adrnou, nu.data(), 8 * 6), 0);
    EXPECT_EQ(std::memcmp(c.adrnov, nv.data(), 8 * 4), 0);
    EXPECT_EQ(c.adrnbp, k.adrnbp);
    EXPECT_EQ(c.adrlim, k.adrlim);
    EXPECT_EQ(c.degu, 2);
    EXPECT_EQ(c.nbcl, 1);
    // The release must leave the shared limits alone: they are local arrays of this test, not
    // blocks of the allocator. They must also outlive any copy that refers to them.
    libere_carreau(c);
    EXPECT_EQ(bdtest::bytes_in_use(), avant);
}

TEST_F(Geometrie, CurvePiecesTakeTheirParameterFromTheBuffer)
{
    std::vector<double> p(12);
    for (double& x : p)
        x = u();
    COURBE c = {10, 0, 1, 4, 3, 0, p.data(), nullptr};
    // The buffers are filled with non-zero values so that the clearing checked after the call can
    // be seen.
    for (int i = 0; i < 10; i++) {
        bufi[i] = 0;
        bufr[i] = 3.0;
    }
    bufi[3] = 8;
    std::snprintf(bufs, sizeof bufs, "reste");
    COURBE* morceaux = nullptr;
    int nb = 0;
    EXPECT_EQ(agc_decompose_courbe(c, &morceaux, &nb), 1);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(bufi[i], 0);
        EXPECT_EQ(bufr[i], 0.0);
    }
    EXPECT_EQ(bufs[0], 0);
    ASSERT_EQ(nb, 1);
    EXPECT_EQ(morceaux[0].nbp, 4);
    // The piece has its own points, which is why it is released separately from the curve.
    EXPECT_NE(morceaux[0].adrpts, p.data());
    EXPECT_EQ(std::vector<double>(morceaux[0].adrpts, morceaux[0].adrpts + 12), p);
    // Joined again: a spline of one span with the same points.
    COURBE r;
    ASSERT_EQ(agm_recompose_courbe(&r, nb, morceaux), 0);
    EXPECT_EQ(r.cas, 3);
    EXPECT_EQ(r.deg, 3);
    // One span of degree 3 with 4 points has 4 + 3 + 1 = 8 knots, each end repeated 4 times.
    EXPECT_EQ(std::vector<double>(r.adrnod, r.adrnod + r.nbn), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(r.adrpts, r.adrpts + 12), p);
    libere_courbe(r);
    // The points of the piece go first, because their address is held in the array released next.
    libere_courbe(morceaux[0]);
    freeC(morceaux, sizeof(COURBE));
    // A kind outside 1 to 4 is refused.
    c.cas = 9;
    // Set again to show that a refused call clears the buffer too.
    bufi[0] = 2;
    EXPECT_EQ(agc_decompose_courbe(c, &morceaux, &nb), -1);
    EXPECT_EQ(bufi[0], 0);
    EXPECT_EQ(nb, 0);
}

TEST_F(Geometrie, IsoCurvesOfRandomPatches)
{
    for (int k = 0; k < 30; k++) {
        // Over 18 rounds this meets each pairing of 2 to 4 poles in both directions, with and
        // without weights. Round 5 gives nu = 4, nv = 3, rat = 1 and w = 4.
        const int nu = 2 + k % 3, nv = 2 + (k / 3) % 3, rat = k % 2, w = 3 + rat;
        std::vector<double> p((size_t)nu * nv * w);
        for (double& x : p)
            x = u();
        if (rat)
            for (size_t i = 3; i < p.size(); i += 4)
                p[i] = u(0.5, 2);
        CARREAU c;
        init_carreau(&c);
        c.cas = 1 + rat;
        c.rat = rat;
        c.nbpu = nu;
        c.nbpv = nv;
        c.adrpts = p.data();
        const int dir = k % 2;
        // t1 is drawn below 0.5 and t2 from 0.5 up, so the piece of the curve is never reversed.
        const double t = u(0, 1), t1 = u(0, 0.5), t2 = u(0.5, 1);
        COURBE iso;
        ASSERT_EQ(agm_isoparametrique(c, dir, t, t1, t2, tolC, &iso), 0);
        EXPECT_EQ(iso.rat, rat);
        EXPECT_EQ(iso.cas, c.cas);
        // Direction 0 fixes v at t and runs along u, so the curve has nu poles; direction 1 is the
        // opposite. The count is asserted because the poles are read from it just below.
        ASSERT_EQ(iso.nbp, dir == 0 ? nu : nv);
        const std::vector<double> poles(iso.adrpts, iso.adrpts + (size_t)iso.nbp * w);
        for (double s : {0.0, 0.3, 0.77, 1.0}) {
            // The curve covers t1 to t2 as its own 0 to 1: with t1 = 0.2 and t2 = 0.7, s = 0.3
            // falls at 0.35 on the patch.
            const double run = t1 + s * (t2 - t1);
            const std::vector<double> a = bezier(poles, w, s);
            const std::vector<double> b = dir == 0 ? patch(p, nu, nv, w, run, t) : patch(p, nu, nv, w, t, run);
            for (int d = 0; d < w; d++)
                EXPECT_NEAR(a[d], b[d], 1e-9) << s;
        }
        libere_courbe(iso);

        // The part of the patch over a rectangle, reparameterised to the unit square.
        const double u0 = u(0, 0.5), u1 = u(0.5, 1), v0 = u(0, 0.5), v1 = u(0.5, 1);
        CARREAU part;
        agm_isoparacarreau(c, u0, u1, v0, v1, &part);
        ASSERT_EQ(part.nbpu, nu);
        ASSERT_EQ(part.nbpv, nv);
        EXPECT_EQ(part.cas, c.cas);
        // Reading p.size() doubles is valid only because the pole counts were asserted equal to
        // the source's above.
        const std::vector<double> q(part.adrpts, part.adrpts + p.size());
        for (double s : {0.0, 0.4, 1.0})
            for (double r : {0.0, 0.6, 1.0}) {
                const std::vector<double> a = patch(q, nu, nv, w, s, r);
                const std::vector<double> b = patch(p, nu, nv, w, u0 + s * (u1 - u0), v0 + r * (v1 - v0));
                for (int d = 0; d < w; d++)
                    EXPECT_NEAR(a[d], b[d], 1e-9);
            }
        libere_carreau(part);
    }
}

TEST_F(Geometrie, PatchGridsAreSplitJoinedAndFreed)
{
    std::vector<double> p(3 * 2 * 3);
    for (double& x : p)
        x = u();
    CARREAU c;
    init_carreau(&c);
    c.cas = 1;
    c.nbpu = 3;
    c.nbpv = 2;
    c.adrpts = p.data();
    const int64_t avant = bdtest::bytes_in_use();
    CARREAU** grille = nullptr;
    // Values no valid grid could have, so the two assertions below prove that the counts were
    // written.
    int nu = -1, nv = -1;
    agm_decompose_surface(c, &grille, &nu, &nv);
    ASSERT_EQ(nu, 1);
    ASSERT_EQ(nv, 1);
    EXPECT_EQ(grille[0][0].cas, 1);
    EXPECT_EQ(std::vector<double>(grille[0][0].adrpts, grille[0][0].adrpts + p.size()), p);
    CARREAU r;
    ASSERT_EQ(agm_recompose_surface(grille, nu, nv, &r), 0);
    // Joining gives kind 3 even from a patch of kind 1, with degrees one less than the pole counts
    // and end knots repeated degree + 1 times.
    EXPECT_EQ(r.cas, 3);
    EXPECT_EQ(r.degu, 2);
    EXPECT_EQ(r.degv, 1);
    EXPECT_EQ(std::vector<double>(r.adrnou, r.adrnou + r.nbnu), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(r.adrpts, r.adrpts + p.size()), p);
    double mn[3], mx[3];
    min_max_liste_pts(3, 6, p.data(), mn, mx);
    // The stored box is compared bit for bit, without a tolerance, so the join must arrive at
    // exactly the values min_max_liste_pts gives for these poles.
    EXPECT_EQ(std::memcmp(r.mincar, mn, sizeof mn), 0);
    EXPECT_EQ(std::memcmp(r.maxcar, mx, sizeof mx), 0);
    libere_carreau(r);
    // The joined patch has already been released, yet the grid still has its own blocks; only
    // after both releases is the byte count back where it began.
    EXPECT_EQ(agm_libere_liste_carreau(grille, nu, nv), 1);
    EXPECT_EQ(bdtest::bytes_in_use(), avant);
    EXPECT_EQ(agm_libere_liste_carreau(nullptr, 0, 3), 0);
    // A patch of a kind outside 1 to 4 is not joined.
    c.cas = 7;
    CARREAU* ligne[1] = {&c};
    EXPECT_EQ(agm_recompose_surface(ligne, 1, 1, &r), -1);
    // The refused join leaves no pole array behind, so r needs no release.
    EXPECT_EQ(r.adrpts, nullptr);
}

TEST_F(Geometrie, PointsInTheirOwnPlaneAreUnchanged)
{
    // The fixture's allocator is given up before the database is opened, and the flag is cleared
    // so that TearDown does not release it again.
    desalloue_allocC();
    cree_ = false;
    testing::internal::CaptureStdout();  // no limits file here
    const int ouvert = ouvre_alloue_bdd("");
    // Capture ends before the result is asserted, so a failure cannot leave the output captured.
    // The text itself is dropped.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ouvert, 0);
    std::vector<double> p(12);
    for (double& x : p)
        x = u();
    const std::vector<double> avant = p;
    EXPECT_EQ(agm_projete_liste_points(0, 0, 1, 3, p.data()), 0);
    // The comparison is exact: points already in the plane must come back without even a rounding
    // change.
    EXPECT_EQ(p, avant);
    // The test closes what it opened itself, since TearDown now does nothing.
    ferme_desalloue_bdd();
}

}  // namespace
