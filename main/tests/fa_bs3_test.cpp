// Uniform bicubic B-spline surfaces: basis and evaluators against the test's own sums and
// differences, interpolation through its data, the patch record it converts to, and memory
// exhaustion.
#include "fa_test.h"

#include <cstring>

#include "ba_cal.h"
#include "bd_loc.h"
#include "fa_bs3.h"
#include "fa_pde.h"
#include "tk.h"
#include "tk_test.h"

namespace {

using fatest::near;
using fatest::V3;

// The uniform cubic B-spline basis from its knots -2 .. 2 by Cox-de Boor, and its derivatives.
double basis(double x, int d)
{
    // Five knots carry exactly one cubic function, centred on 0, which is the one of index 0 asked
    // for below.
    static const std::vector<double> k = {-2, -1, 0, 1, 2};
    // The function vanishes at and beyond the end knots, so the recursion is only asked for
    // interior points.
    if (x <= -2 || x >= 2)
        return 0;
    return fatest::cox_de_boor(k, 0, 3, x, d);
}

// Supplies random surfaces and, in own(), a reference value summed over every pole without using
// the evaluators under test. The poles are allocated for each surface, so a test ends by freeing
// them with PG3pgfree.
class Bs3 : public sutest::Fixture {
protected:
    BS3 random_surface(int nbpu, int nbpv)
    {
        BS3 s = {nbpu, nbpv, PG3pg0};
        EXPECT_EQ(PG3pgalloc(nbpu * nbpv, &s.pts), 0);
        for (int i = 0; i < nbpu * nbpv; i++)
            s.pts.p[i] = {r(-10, 10), r(-10, 10), r(-10, 10)};
        return s;
    }
    // The sum of the test's own basis, with the chain rule of the parameter map.
    V3 own(const BS3& s, double u, double v, int du, int dv)
    {
        // Maps 0..1 onto 1..nbpu-2, with pole i centred at a = i. With 5 poles, fu is 2 and u = 1
        // gives a = 3, where poles 2, 3 and 4 weigh 1/6, 4/6 and 1/6.
        const double fu = s.nbpu - 3, fv = s.nbpv - 3, a = fu * u + 1, b = fv * v + 1;
        V3 r = {0, 0, 0};
        for (int i = 0; i < s.nbpu; i++)
            for (int j = 0; j < s.nbpv; j++) {
                const double w = basis(a - i, du) * basis(b - j, dv) * std::pow(fu, du) * std::pow(fv, dv);
                // Poles are stored row by row, v varying fastest, so the stride is nbpv.
                const P3& p = s.pts.p[i * s.nbpv + j];
                r[0] += w * p.x;
                r[1] += w * p.y;
                r[2] += w * p.z;
            }
        return r;
    }
};

TEST_F(Bs3, BasisAgreesWithCoxDeBoorAndItsParity)
{
    // Steps from -2.5 to 2.5, half a unit beyond the support on each side, so the zero parts are
    // checked too.
    for (int k = 0; k <= 400; k++) {
        const double x = -2.5 + k * 0.0125;
        // The tolerance loosens tenfold with each derivative.
        EXPECT_NEAR(DTbsobase0(x), basis(x, 0), 1e-14) << x;
        EXPECT_NEAR(DTbsobase1(x), basis(x, 1), 1e-13) << x;
        EXPECT_NEAR(DTbsobase2(x), basis(x, 2), 1e-12) << x;
        // Exact comparisons: the value must be even and the first derivative odd to the last bit.
        EXPECT_EQ(DTbsobase0(x), DTbsobase0(-x));
        EXPECT_EQ(DTbsobase1(x), -DTbsobase1(-x));
        // The selector is the derivative order plus one for 2 and 3; 7 shows that another number
        // gives the plain value.
        EXPECT_EQ(DTbsobase(2, x), DTbsobase1(x));
        EXPECT_EQ(DTbsobase(3, x), DTbsobase2(x));
        EXPECT_EQ(DTbsobase(7, x), DTbsobase0(x));
        // The shifted functions must add up to 1. At f = 0 the weights are 4/6, 1/6 and 1/6, and
        // the shifts by 2 give 0.
        const double f = x - std::floor(x);
        EXPECT_NEAR(DTbsobase0(f) + DTbsobase0(f - 1) + DTbsobase0(f + 1) + DTbsobase0(f - 2) + DTbsobase0(f + 2), 1,
                    1e-14);
    }
}

TEST_F(Bs3, EvaluatorsAgreeWithOwnSumsAndDifferences)
{
    using Eval = int (*)(BS3, double, double, double*, double*, double*);
    // The order of this table matters: the differences below take entry 1 as the u derivative and
    // entry 5 as the mixed one.
    const struct {
        Eval f;
        int du, dv;
    } evals[] = {{DTbsop, 0, 0},      {DTbsodpdu, 1, 0},   {DTbsodpdv, 0, 1},
                 {DTbsod2pdu2, 2, 0}, {DTbsod2pdv2, 0, 2}, {DTbsod2pduv, 1, 1}};
    for (int k = 0; k < 20; k++) {
        // Sizes start at 4, the smallest count that gives one span, and the two directions mostly
        // differ so that exchanged indices show up.
        BS3 s = random_surface(4 + k % 7, 4 + (k * 3) % 9);
        for (int t = 0; t < 10; t++) {
            // The first two draws are the corners (0, 0) and (1, 1), which random values would
            // hardly hit.
            const double u = t == 0 ? 0 : t == 1 ? 1 : r(0, 1), v = t == 0 ? 0 : t == 1 ? 1 : r(0, 1);
            V3 out[6];
            for (int e = 0; e < 6; e++) {
                EXPECT_EQ(evals[e].f(s, u, v, &out[e][0], &out[e][1], &out[e][2]), 0);
                EXPECT_TRUE(near(out[e].data(), own(s, u, v, evals[e].du, evals[e].dv), 1e-11)) << e;
            }
            // Central differences give a second check that does not rest on own(). At the corners
            // they reach h outside 0..1, where the evaluators still answer. Their truncation and
            // rounding errors call for wider tolerances.
            const double h = 1e-5;
            V3 a, b;
            DTbsop(s, u + h, v, &a[0], &a[1], &a[2]);
            DTbsop(s, u - h, v, &b[0], &b[1], &b[2]);
            EXPECT_TRUE(near(out[1].data(), {(a[0] - b[0]) / (2 * h), (a[1] - b[1]) / (2 * h), (a[2] - b[2]) / (2 * h)},
                             1e-6));
            DTbsodpdv(s, u + h, v, &a[0], &a[1], &a[2]);
            DTbsodpdv(s, u - h, v, &b[0], &b[1], &b[2]);
            EXPECT_TRUE(near(out[5].data(), {(a[0] - b[0]) / (2 * h), (a[1] - b[1]) / (2 * h), (a[2] - b[2]) / (2 * h)},
                             1e-5));
        }
        PG3pgfree(&s.pts);
    }
}

TEST_F(Bs3, CornerWeightsAndExtrapolation)
{
    BS3 s = random_surface(5, 6);
    V3 p, e = {0, 0, 0};
    // At the corner a = b = 1, so only the first three poles of each direction count, weighing
    // 1/6, 4/6 and 1/6; the products share the divisor 36.
    const double w[3] = {1, 4, 1};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            const P3& q = s.pts.p[i * 6 + j];
            e[0] += w[i] * w[j] * q.x / 36;
            e[1] += w[i] * w[j] * q.y / 36;
            e[2] += w[i] * w[j] * q.z / 36;
        }
    DTbsop(s, 0, 0, &p[0], &p[1], &p[2]);
    EXPECT_TRUE(near(p.data(), e, 1e-13));
    // a = 2u + 1 <= -2 from u = -1.5 on: no pole contributes.
    DTbsop(s, -1.5, 0.5, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p, (V3{0, 0, 0}));
    // With 6 poles in v, b = 3 * 3 + 1 = 10, which is 5 away from the last pole and outside its
    // reach of 2.
    DTbsop(s, 0.5, 1 + 6.0 / 3, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p, (V3{0, 0, 0}));
    // Just outside, the end span goes on.
    DTbsop(s, -0.01, 0.5, &p[0], &p[1], &p[2]);
    // Here a = 0.98, so poles 0, 1 and 2 still contribute.
    EXPECT_TRUE(near(p.data(), own(s, -0.01, 0.5, 0, 0), 1e-12));
    PG3pgfree(&s.pts);
}

TEST_F(Bs3, InterpolationPassesThroughItsDataWithNaturalEnds)
{
    for (int k = 0; k < 24; k++) {
        // Grids run from 2 to 9 points by 2 to 8; two is the least that i / (nu - 1) below allows.
        const int nu = 2 + k % 8, nv = 2 + (k * 5) % 7;
        std::vector<double> pts((size_t)nu * nv * 3);
        for (double& x : pts)
            x = r(-5, 5);
        BS3 s = {0, 0, PG3pg0};
        ASSERT_EQ(mat_pts_surf_bspline(pts.data(), nu, nv, &s), 0);
        // The two extra poles in each direction leave room for the two end conditions.
        EXPECT_EQ(s.nbpu, nu + 2);
        EXPECT_EQ(s.nbpv, nv + 2);
        for (int i = 0; i < nu; i++)
            for (int j = 0; j < nv; j++) {
                V3 p;
                // Point i falls on a = i + 1, a knot of the spline, since nbpu - 3 equals nu - 1.
                DTbsop(s, (double)i / (nu - 1), (double)j / (nv - 1), &p[0], &p[1], &p[2]);
                const double* q = &pts[((size_t)i * nv + j) * 3];
                EXPECT_TRUE(near(p.data(), {q[0], q[1], q[2]}, 1e-12)) << nu << "x" << nv << " at " << i << ", " << j;
            }
        for (int t = 0; t < 5; t++) {
            const double x = r(0, 1);
            V3 d;
            // Natural ends mean that the second derivative across each edge is zero all along it,
            // hence the random x.
            for (double end : {0.0, 1.0}) {
                DTbsod2pdu2(s, end, x, &d[0], &d[1], &d[2]);
                EXPECT_TRUE(near(d.data(), {0, 0, 0}, 1e-10));
                DTbsod2pdv2(s, x, end, &d[0], &d[1], &d[2]);
                EXPECT_TRUE(near(d.data(), {0, 0, 0}, 1e-10));
            }
        }
        PG3pgfree(&s.pts);
    }
}

TEST_F(Bs3, TwoByTwoGridIsTheBilinearPatch)
{
    // Points follow the v-fastest order: (0,0), (0,1), (1,0), (1,1). With two points and natural
    // ends each direction is a straight line, which makes the whole surface bilinear.
    double pts[12] = {0, 0, 0, 0, 3, 1, 2, 0, -1, 4, 5, 3};
    BS3 s = {0, 0, PG3pg0};
    ASSERT_EQ(mat_pts_surf_bspline(pts, 2, 2, &s), 0);
    ASSERT_EQ(s.nbpu, 4);
    ASSERT_EQ(s.nbpv, 4);
    for (int t = 0; t < 20; t++) {
        const double u = r(0, 1), v = r(0, 1);
        V3 p, e;
        DTbsop(s, u, v, &p[0], &p[1], &p[2]);
        for (int c = 0; c < 3; c++)
            e[c] = (1 - u) * (1 - v) * pts[c] + (1 - u) * v * pts[3 + c] + u * (1 - v) * pts[6 + c] + u * v * pts[9 + c];
        EXPECT_TRUE(near(p.data(), e, 1e-12));
    }
    PG3pgfree(&s.pts);
}

// The patch record is the same surface on its valid domain, read by the patch evaluator.
TEST_F(Bs3, PatchRecordIsTheSameSurface)
{
    BS3 s = random_surface(4, 4);
    CARREAU c;
    init_carreau(&c);
    ASSERT_EQ(bspline_uniform_carreau(s, &c), 0);
    EXPECT_EQ(c.cas, 3);
    // Four poles of degree 3 need 4 + 3 + 1 = 8 knots, spaced evenly over 0..1.
    EXPECT_EQ(c.nbnu, 8);
    EXPECT_EQ(c.nbcl, 1);
    EXPECT_EQ(c.nb, 20);
    EXPECT_EQ(c.adrnbp[0], 5);
    for (int k = 0; k < 8; k++)
        EXPECT_DOUBLE_EQ(c.adrnou[k], k / 7.0);
    // Five points of two coordinates: a closed rectangle whose first corner is repeated. With 8
    // knots the valid span lies between knots 3 and 4.
    const std::vector<double> rect(c.adrlim[0], c.adrlim[0] + 10);
    EXPECT_EQ(rect, (std::vector<double>{3 / 7.0, 3 / 7.0, 4 / 7.0, 3 / 7.0, 4 / 7.0, 4 / 7.0, 3 / 7.0, 4 / 7.0,
                                         3 / 7.0, 3 / 7.0}));
    // Unequal pole counts, so that a mix-up of u and v cannot pass unseen.
    BS3 g = random_surface(7, 5);
    CARREAU d;
    init_carreau(&d);
    ASSERT_EQ(bspline_uniform_carreau(g, &d), 0);
    for (int t = 0; t < 20; t++) {
        const double u = r(0, 1), v = r(0, 1);
        // The valid domain runs from the fourth knot to the fourth from the end; 0..1 of the
        // spline maps linearly onto it.
        const double a0 = d.adrnou[3], a1 = d.adrnou[d.nbnu - 4], b0 = d.adrnov[3], b1 = d.adrnov[d.nbnv - 4];
        double out[6][3];
        ASSERT_EQ(point_derivees_carreau(1, d, a0 + u * (a1 - a0), b0 + v * (b1 - b0), out[0], out[1], out[2], out[3],
                                         out[4], out[5]),
                  0);
        V3 p, pu;
        DTbsop(g, u, v, &p[0], &p[1], &p[2]);
        DTbsodpdu(g, u, v, &pu[0], &pu[1], &pu[2]);
        EXPECT_TRUE(near(out[0], p, 1e-12));
        // The patch derives by its own knot parameter, so the chain rule brings in the length of
        // the valid domain.
        for (int k = 0; k < 3; k++)
            out[1][k] *= a1 - a0;
        EXPECT_TRUE(near(out[1], pu, 1e-11));
    }
    for (CARREAU* k : {&c, &d}) {
        // The inner array goes first, because it is reached through adrlim, which the next line
        // frees.
        freeC(k->adrlim[0], 10 * sizeof(double));
        freeC(k->adrlim, sizeof(double*));
        freeC(k->adrnbp, sizeof(int32_t));
        libere_carreau(*k);
    }
    PG3pgfree(&s.pts);
    PG3pgfree(&g.pts);
}

// A row or a column of one point has no spline: refused, out as it was.
TEST_F(Bs3, SinglePointRowsAreRefused)
{
    double pts[6] = {0, 0, 0, 1, 2, 3};
    P3 marque = {1, 2, 3};
    for (auto [nu, nv] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{1, 1}}) {
        // Filled with recognisable values, and a pointer to a local point, so that any write to
        // the output shows.
        BS3 s = {17, 19, {0, 1, &marque}};
        EXPECT_EQ(mat_pts_surf_bspline(pts, nu, nv, &s), TK_INDICE);
        EXPECT_EQ(s.nbpu, 17);
        EXPECT_EQ(s.pts.p, &marque);
    }
    P3 a[4] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    BS3 src = {1, 1, {0, 4, a}}, dst = {1, 1, {0, 4, a}};
    EXPECT_EQ(DTobsint(&src, &dst, 0, 0, 1), TK_INDICE);
    // Source and destination share this array, so an unchanged pole shows that the refusal came
    // before any write.
    EXPECT_EQ(a[1].x, 2);
}

// With nothing left to allocate: the memory code, and the outputs as they were.
TEST_F(PolyEpuise, Bs3BuildersReportMemory)
{
    double pts[12] = {0, 0, 0, 0, 3, 1, 2, 0, -1, 4, 5, 3};
    P3 marque = {1, 2, 3};
    BS3 s = {17, 19, {0, 1, &marque}};
    EXPECT_EQ(mat_pts_surf_bspline(pts, 2, 2, &s), TK_MEMOIRE);
    EXPECT_EQ(s.nbpu, 17);
    EXPECT_EQ(s.pts.p, &marque);
    // The poles live on the stack, so the inputs need nothing from the exhausted allocator.
    P3 poles[16] = {};
    BS3 b = {4, 4, {0, 16, poles}};
    CARREAU c, avant;
    init_carreau(&c);
    // A byte copy includes any padding, which lets memcmp compare the whole record afterwards.
    std::memcpy(&avant, &c, sizeof c);
    EXPECT_EQ(bspline_uniform_carreau(b, &c), TK_MEMOIRE);
    EXPECT_EQ(std::memcmp(&avant, &c, sizeof c), 0);
    BS3 grille = {1, 1, {0, 16, poles}}, travail = {0, 0, {0, 16, poles + 4}};
    EXPECT_EQ(DTobsint(&grille, &travail, 1, 0, 0), TK_MEMOIRE);
}

}  // namespace
