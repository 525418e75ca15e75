// The swept and section surface builders on curve elements of a real database: pipes keep their
// radius about the path, surfaces through sections pass through them, Coons patches of four
// lines are bilinear; sampled against closed forms on random cases.
#include "su_fit.h"
#include "su_cmd_test.h"

#include <array>

#include "ba_cal.h"

namespace {

using sucmd::P3;
using sucmd::dist;

class Constructions : public sufit::Base {
protected:
    std::mt19937 rng_{20261229};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    using Surface = sucmd::Surface;
    P3 aleatoire(double e) { return {r(-e, e), r(-e, e), r(-e, e)}; }
    // The patch against the bilinear one of its corners along its borders and its middle iso
    // lines, where the cubic blending of the boundaries weighs both sides alike.
    static double ecart_bilineaire(const Surface& s)
    {
        const P3 a = s.at(0, 0), b = s.at(1, 0), c = s.at(0, 1), d = s.at(1, 1);
        double pire = 0;
        for (int i = 0; i <= 20; i++)
            for (double fixe : {0.0, 0.5, 1.0})
                for (int sens = 0; sens < 2; sens++) {
                    const double u = sens ? fixe : i / 20.0, v = sens ? i / 20.0 : fixe;
                    P3 q;
                    for (int k = 0; k < 3; k++)
                        q[k] = (1 - u) * (1 - v) * a[k] + u * (1 - v) * b[k] + (1 - u) * v * c[k] + u * v * d[k];
                    pire = std::max(pire, dist(s.at(u, v), q));
                }
        return pire;
    }
};

// Four random non-planar lines given bottom, top, left, right, each towards increasing x or y:
// chained bottom, right, top reversed, left reversed; the patch is bilinear along its borders
// and middle iso lines, and a planar boundary keeps the patch in its plane.
TEST_F(Constructions, CoonsOfFourLinesIsBilinear)
{
    for (int n = 0; n < 20; n++) {
        const P3 p00 = aleatoire(50), p10 = aleatoire(50), p01 = aleatoire(50), p11 = aleatoire(50);
        int c[4] = {seg(p00.data(), p10.data()), seg(p01.data(), p11.data()), seg(p00.data(), p01.data()),
                    seg(p10.data(), p11.data())};
        for (int& k : c) k = chaine({k});
        Surface s;
        ASSERT_EQ(exec_surf_coons(0, 1, 0, 0.01, 0, c, &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type), 0);
        EXPECT_EQ(s.type, 114);
        ASSERT_EQ(s.nu * s.nv, 1);
        const CARREAU& k = s.lis[0][0];
        // The first pole of each boundary in its chained order.
        const P3 attendus[4] = {p00, p10, p11, p01};
        const double* q = k.adrpts;
        for (int b = 0; b < 4; b++) {
            EXPECT_LT(dist({q[0], q[1], q[2]}, attendus[b]), 1e-12) << b;
            q += 3 * k.nbpi[b];
        }
        EXPECT_LT(ecart_bilineaire(s), 1e-9);
        for (int a = 0; a < 3; a++) {
            EXPECT_EQ(s.mini[a], std::min({p00[a], p10[a], p01[a], p11[a]}));
            EXPECT_EQ(s.maxi[a], std::max({p00[a], p10[a], p01[a], p11[a]}));
        }
    }
}

// A planar boundary of four lines in z = 1: every sample of the patch lies in that plane.
TEST_F(Constructions, PlanarCoonsStaysInItsPlane)
{
    const P3 p00{0, 0, 1}, p10{40, 5, 1}, p11{35, 30, 1}, p01{-3, 25, 1};
    int c[4] = {chaine({seg(p00.data(), p10.data())}), chaine({seg(p10.data(), p11.data())}),
                chaine({seg(p11.data(), p01.data())}), chaine({seg(p01.data(), p00.data())})};
    Surface s;
    ASSERT_EQ(exec_surf_coons(0, 1, 0, 0.01, 0, c, &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type), 0);
    for (int n = 0; n < 200; n++) EXPECT_NEAR(s.at(r(0, 1), r(0, 1))[2], 1, 1e-12);
}

// Three curves: the fourth side collapses to the start point of the first; a corner left open
// gives 293, a chain that does not close 294, and neither leaves a list.
TEST_F(Constructions, CoonsOfThreeCurvesAndBrokenBoundaries)
{
    const P3 a{0, 0, 0}, b{40, 0, 5}, c{10, 30, -5}, d{-5, 25, 0}, e{0, 3, 0}, f{41, 2, 5};
    {
        int k[3] = {chaine({seg(a.data(), b.data())}), chaine({seg(c.data(), b.data())}),
                    chaine({seg(c.data(), a.data())})};
        Surface s;
        ASSERT_EQ(exec_surf_coons(0, 2, 0, 0.01, 0, k, &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type), 0);
        const CARREAU& q = s.lis[0][0];
        EXPECT_EQ(q.nbpi[3], 2);
        const double* last = q.adrpts + 3 * (q.nbpi[0] + q.nbpi[1] + q.nbpi[2]);
        EXPECT_EQ(std::vector<double>(last, last + 6), (std::vector<double>{0, 0, 0, 0, 0, 0}));
        // The fourth side is a point: the border of the patch there is the start of the first.
        for (double t : {0.0, 0.4, 1.0}) {
            bool au_point = false;
            for (const P3& p : {s.at(t, 0), s.at(t, 1), s.at(0, t), s.at(1, t)}) au_point |= dist(p, a) < 1e-9;
            EXPECT_TRUE(au_point) << t;
        }
    }
    struct Cas {
        std::vector<std::pair<P3, P3>> lignes;
        int code;
    };
    const Cas cas[] = {
        {{{a, b}, {f, c}, {c, d}, {d, a}}, 293},
        {{{a, b}, {b, c}, {c, d}, {d, e}}, 294},
    };
    for (const Cas& k : cas) {
        int l[4];
        for (int i = 0; i < 4; i++) l[i] = chaine({seg(k.lignes[i].first.data(), k.lignes[i].second.data())});
        Surface s;
        EXPECT_EQ(exec_surf_coons(0, 1, 0, 0.01, 0, l, &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type), k.code);
        EXPECT_EQ(s.lis, nullptr);
    }
}

// Two random segments as sections: the ruled (bilinear) surface between them.
TEST_F(Constructions, TwoSectionsGiveTheRuledSurface)
{
    for (int n = 0; n < 20; n++) {
        const P3 a = aleatoire(50), b = aleatoire(50), c = aleatoire(50), d = aleatoire(50);
        int s[2] = {chaine({seg(a.data(), b.data())}), chaine({seg(c.data(), d.data())})};
        Surface f;
        ASSERT_EQ(exec_surf_multi(1, 1, 0, 0.01, 0.9, 0, nullptr, 0, 0, 2, s, 0, 0, &f.nu, &f.nv, &f.lis, f.mini, f.maxi,
                                  &f.type),
                  0);
        ASSERT_EQ(f.nu * f.nv, 1);
        EXPECT_LT(ecart_bilineaire(f), 1e-9);
        std::vector<P3> coins = {f.at(0, 0), f.at(1, 0), f.at(0, 1), f.at(1, 1)};
        for (const P3& p : {a, b, c, d}) {
            double m = 1e30;
            for (const P3& q : coins) m = std::min(m, dist(p, q));
            EXPECT_LT(m, 1e-9);
        }
    }
}

// Circles of one cylinder at random heights: the surface through them stays on it, with free
// ends and with per-section tangents asked but only two vectors given (free ends then).
TEST_F(Constructions, SectionsOfACylinderStayOnIt)
{
    const double z[4] = {0, 7, 15, 30}, rayon = 6;
    std::vector<int> s;
    for (double h : z) s.push_back(chaine({cercle(1, 2, h, rayon)}));
    Surface libre, demande;
    ASSERT_EQ(exec_surf_multi(1, 1, 0, 0.01, 0.9, 0, nullptr, 0, 0, 4, s.data(), 0, 0, &libre.nu, &libre.nv, &libre.lis,
                              libre.mini, libre.maxi, &libre.type),
              0);
    double v2[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(exec_surf_multi(1, 10, 0, 0.01, 0.9, 5, v2, 2, 0, 4, s.data(), 0, 0, &demande.nu, &demande.nv,
                              &demande.lis, demande.mini, demande.maxi, &demande.type),
              0);
    ASSERT_EQ(libre.nu * libre.nv, 1);
    EXPECT_EQ(libre.type, 113);
    for (int n = 0; n < 300; n++) {
        const double u = r(0, 1), v = r(0, 1);
        const P3 p = libre.at(u, v), q = demande.at(u, v);
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2), rayon, 1e-9);
        EXPECT_EQ(p, q) << "too few vectors leave the ends free";
    }
}

// Mode 10 with both tangents imposed: the surface leaves the first section along the first
// vector and reaches the last along the second.
TEST_F(Constructions, ImposedEndTangentsAreFollowed)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {20, 0, 0}, b0[3] = {0, 5, 10}, b1[3] = {20, 5, 10}, c0[3] = {0, 0, 20},
                 c1[3] = {20, 0, 20};
    int s[3] = {chaine({seg(a0, a1)}), chaine({seg(b0, b1)}), chaine({seg(c0, c1)})};
    double v[6] = {0, 1, 1, 0, -1, 1};
    Surface f;
    ASSERT_EQ(exec_surf_multi(1, 10, 0, 0.01, 0.9, 4, v, 2, 0, 3, s, 0, 0, &f.nu, &f.nv, &f.lis, f.mini, f.maxi, &f.type),
              0);
    for (double u : {0.2, 0.7}) {
        const double h = 1e-6;
        const P3 p0 = f.at(u, 0), q0 = f.at(u, h), p1 = f.at(u, 1), q1 = f.at(u, 1 - h);
        const P3 d0{q0[0] - p0[0], q0[1] - p0[1], q0[2] - p0[2]}, d1{p1[0] - q1[0], p1[1] - q1[1], p1[2] - q1[2]};
        const double n0 = std::hypot(d0[0], d0[1], d0[2]), n1 = std::hypot(d1[0], d1[1], d1[2]);
        EXPECT_NEAR(d0[1] / n0, std::sqrt(0.5), 1e-5);
        EXPECT_NEAR(d0[2] / n0, std::sqrt(0.5), 1e-5);
        EXPECT_NEAR(d1[1] / n1, -std::sqrt(0.5), 1e-5);
        EXPECT_NEAR(d1[2] / n1, std::sqrt(0.5), 1e-5);
    }
}

// A pipe of a circle along a line then an arc keeps its radius about the path (frames at every
// iso); the path count is half the curves.
TEST_F(Constructions, PipeKeepsItsRadiusAboutThePath)
{
    const double a[3] = {-10, 0, 0}, o[3] = {0, 0, 0}, rayon = 1.0;
    for (int option : {1, 2}) {
        int c[3] = {chaine({seg(a, o), arc(0, 5, 0, 5, -M_PI / 2, 0)}), chaine({cercle(0, 0, 0, rayon)}),
                    chaine({cercle(0, 0, 0, rayon)})};
        Surface s;
        ASSERT_EQ(exec_surf_tuyau(1, 3, 0, 0, 0, 0.01, 0.9, option, 0, 0, 0, 3, c, &s.nu, &s.nv, &s.lis, s.mini, s.maxi,
                                  &s.type),
                  0)
            << option;
        ASSERT_EQ(s.nu * s.nv, 1);
        EXPECT_EQ(s.type, 113);
        double pire = 0;
        for (int n = 0; n < 300; n++) {
            const P3 p = s.at(r(0, 1), r(0, 1));
            const double dl = p[0] <= 0 ? std::hypot(p[1], p[2]) : 1e30;
            const double da = p[0] >= -1e-9 ? std::hypot(std::hypot(p[0], p[1] - 5) - 5, p[2]) : 1e30;
            pire = std::max(pire, std::fabs(std::min(dl, da) - rayon));
        }
        EXPECT_LT(pire, option == 1 ? 1e-9 : 1e-3) << option;
        for (int k = 0; k < 3; k++) {
            EXPECT_LE(s.mini[k], s.maxi[k]);
        }
    }
}

}  // namespace
