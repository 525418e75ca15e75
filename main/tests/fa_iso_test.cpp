// Boundaries and iso-polylines of limited patches: on a patch whose point at (u, v) lies above
// (u, v), every polyline point is checked on the surface at its own parameters, iso-lines against
// the zone's inside intervals found here, boundary points on the contours; the worked cases of
// the walks and of the boundary pieces.
#include "fa_test.h"

#include "ba_cal.h"
#include "fa_iso.h"
#include "fa_pde.h"
#include "su_cal_f.h"
#include "tk.h"

namespace {

using fatest::near;
using fatest::V3;
using fatest::graphe;
using fatest::Limites;

double distance_contours(const std::vector<std::vector<std::array<double, 2>>>& z, double x, double y)
{
    double d = 1e30;
    for (const auto& c : z)
        for (size_t i = 0; i < c.size(); i++) {
            const P2 a = {c[i][0], c[i][1]}, b = {c[(i + 1) % c.size()][0], c[(i + 1) % c.size()][1]};
            d = std::min(d, std::sqrt(sqrdist_pt_seg2d({x, y}, a, b)));
        }
    return d;
}

class Iso : public sutest::Fixture {};

TEST_F(Iso, LimitedPatchPolylinesLieOnTheSurfaceAtTheirParameters)
{
    int lignes = 0;
    for (int k = 0; k < 12; k++) {
        const sutest::Patch p = graphe(rng_);
        const auto z = fatest::zone_aleatoire(rng_, k % 3);
        Limites lim(z);
        CARREAU c = p.c();
        lim.pose(c);
        LPG3 lv = PG3lpg0, lu = PG3lpg0, bd = PG3lpg0;
        ASSERT_EQ(carreau_lim_pg(c, 0.1, 0.05, 0.125, 0.04, &lv, &lu, &bd), 0);
        auto sur_le_carreau = [&](const P3& q) {
            const fatest::Jet j = fatest::own_jet(p, q.x, q.y);
            return near(&q.x, j.d[0], 1e-12);
        };
        for (auto [l, vertical] : {std::pair{&lv, false}, std::pair{&lu, true}}) {
            EXPECT_GT(l->n, 3);
            for (int i = 0; i < l->n; i++) {
                const PG3& pl = l->l[i];
                ASSERT_GE(pl.n, 2);
                const double h = vertical ? pl.p[0].x : pl.p[0].y;
                for (int m = 0; m < pl.n; m++) {
                    EXPECT_TRUE(sur_le_carreau(pl.p[m]));
                    EXPECT_NEAR(vertical ? pl.p[m].x : pl.p[m].y, h, 1e-12);
                }
                const double a = vertical ? pl.p[0].y : pl.p[0].x, b = vertical ? pl.p[pl.n - 1].y : pl.p[pl.n - 1].x;
                bool trouve = false;
                for (const auto& in : fatest::intervalles(z, h, vertical))
                    trouve |= std::fabs(std::min(a, b) - in[0]) < 1e-9 && std::fabs(std::max(a, b) - in[1]) < 1e-9;
                EXPECT_TRUE(trouve) << k << (vertical ? " u = " : " v = ") << h;
                lignes++;
            }
        }
        int points = 0;
        for (int i = 0; i < bd.n; i++)
            for (int m = 0; m < bd.l[i].n; m++, points++) {
                EXPECT_TRUE(sur_le_carreau(bd.l[i].p[m]));
                EXPECT_LT(distance_contours(z, bd.l[i].p[m].x, bd.l[i].p[m].y), 1e-12);
            }
        EXPECT_GT(points, 20);
        PG3lpgfree(&lv);
        PG3lpgfree(&lu);
        PG3lpgfree(&bd);
    }
    EXPECT_GT(lignes, 100);
}

// A round hole about the patch's middle whose vertices lie on the middle iso-lines: those lines
// stop at the hole as the others do; no polyline point lies inside it.
TEST_F(Iso, IsoLinesThroughTheVerticesOfAHoleStopAtIt)
{
    const sutest::Patch p = graphe(rng_);
    for (int n : {48, 40, 36}) {
        SCOPED_TRACE(n);
        std::vector<std::array<double, 2>> cercle;
        for (int i = 0; i < n; i++)
            cercle.push_back({0.5 + 0.22 * std::cos(2 * M_PI * i / n), 0.5 + 0.22 * std::sin(2 * M_PI * i / n)});
        Limites lim({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, cercle});
        CARREAU c = p.c();
        lim.pose(c);
        LPG3 lv = PG3lpg0, lu = PG3lpg0, bd = PG3lpg0;
        ASSERT_EQ(carreau_lim_pg(c, 0.2, 0.05, 0.2, 0.05, &lv, &lu, &bd), 0);
        const double dedans = 0.22 * std::cos(M_PI / n) - 1e-6;
        int milieu = 0;
        for (const LPG3* l : {&lv, &lu})
            for (int i = 0; i < l->n; i++) {
                const PG3& pl = l->l[i];
                milieu += std::fabs((l == &lv ? pl.p[0].y : pl.p[0].x) - 0.5) < 1e-9;
                for (int m = 0; m < pl.n; m++)
                    EXPECT_GT(std::hypot(pl.p[m].x - 0.5, pl.p[m].y - 0.5), dedans)
                        << (l == &lv ? "v = " : "u = ") << (l == &lv ? pl.p[0].y : pl.p[0].x) << " at " << pl.p[m].x
                        << ", " << pl.p[m].y;
            }
        // Each middle line in two pieces, one each side of the hole.
        EXPECT_EQ(milieu, 4);
        PG3lpgfree(&lv);
        PG3lpgfree(&lu);
        PG3lpgfree(&bd);
    }
}

// No limitation: the unit square clockwise from (0, 0); steps of 1 cut it in three pieces, and
// a pitch of 0.3 gives lines 0.5 apart.
TEST_F(Iso, UnlimitedPatchInPieces)
{
    const sutest::Patch p = graphe(rng_);
    LPG3 lv = PG3lpg0, lu = PG3lpg0, bd = PG3lpg0;
    ASSERT_EQ(carreau_lim_pg(p.c(), 0.3, 0, 0.3, 0, &lv, &lu, &bd), 0);
    ASSERT_EQ(bd.n, 3);
    const std::vector<std::vector<std::array<double, 2>>> pieces = {{{0, 0}, {0, 1}}, {{0, 1}, {1, 1}},
                                                                     {{1, 1}, {1, 0}, {0, 0}}};
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(bd.l[i].n, (int)pieces[i].size()) << i;
        for (size_t m = 0; m < pieces[i].size(); m++) {
            EXPECT_NEAR(bd.l[i].p[m].x, pieces[i][m][0], 1e-12);
            EXPECT_NEAR(bd.l[i].p[m].y, pieces[i][m][1], 1e-12);
        }
    }
    std::vector<double> hv;
    for (int i = 0; i < lv.n; i++) {
        EXPECT_EQ(lv.l[i].n, 2);  // a step of 1 along the line
        hv.push_back(lv.l[i].p[0].y);
    }
    std::sort(hv.begin(), hv.end());
    for (size_t i = 1; i < hv.size(); i++)
        EXPECT_NEAR(hv[i] - hv[i - 1], 0.5, 1e-9);
    EXPECT_GE(hv.size(), 2u);
    PG3lpgfree(&lv);
    PG3lpgfree(&lu);
    PG3lpgfree(&bd);
}

TEST_F(Iso, WalksAlongParameterSegments)
{
    const sutest::Patch p = graphe(rng_);
    const struct {
        const char* what;
        double us, vs, ue, ve, step;
        std::vector<std::array<double, 2>> uv;
    } table[] = {
        {"zero length", 0.3, 0.4, 0.3, 0.4, 0.1, {{0.3, 0.4}, {0.3, 0.4}}},
        {"clamped start, the walk goes on from there", 0.5, -0.5, 0.5, 1.5, 0.25,
         {{0.5, 0}, {0.5, 2 / 7.0}, {0.5, 4 / 7.0}, {0.5, 6 / 7.0}, {0.5, 1}, {0.5, 1}, {0.5, 1}, {0.5, 1}}},
        {"backwards along u", 0.9, 0.2, 0.1, 0.2, 0.2, {{0.9, 0.2}, {0.9 - 0.8 / 3, 0.2}, {0.9 - 1.6 / 3, 0.2}, {0.1, 0.2}}},
    };
    for (const auto& e : table) {
        LPG3 out = PG3lpg0;
        ASSERT_EQ(tiso_pg3d(p.c(), e.us, e.vs, e.ue, e.ve, 0, e.step, &out), 0);
        ASSERT_EQ(out.n, 1);
        ASSERT_EQ(out.l[0].n, (int)e.uv.size()) << e.what;
        for (size_t m = 0; m < e.uv.size(); m++) {
            EXPECT_NEAR(out.l[0].p[m].x, e.uv[m][0], 1e-12) << e.what << " " << m;
            EXPECT_NEAR(out.l[0].p[m].y, e.uv[m][1], 1e-12) << e.what << " " << m;
        }
        PG3lpgfree(&out);
    }
    // Segments with z = 0 on their first point hold (v, u) and walk with the first step.
    LPG3 segs = PG3lpg0;
    PG3 a = PG3pg0, b = PG3pg0;
    PG3pgappend({0.2, 0.1, 0}, &a);
    PG3pgappend({0.2, 0.9, 0}, &a);
    PG3pgappend({0.1, 0.3, 1}, &b);
    PG3pgappend({0.9, 0.3, 1}, &b);
    PG3lpgappend(&a, &segs);
    PG3lpgappend(&b, &segs);
    LPG3 out = PG3lpg0;
    ASSERT_EQ(lpgcliso_lpg3d(p.c(), segs, 0, 0.2, 0.4, &out), 0);
    ASSERT_EQ(out.n, 2);
    EXPECT_EQ(out.l[0].n, 4);
    EXPECT_NEAR(out.l[0].p[0].x, 0.1, 1e-12);
    EXPECT_NEAR(out.l[0].p[0].y, 0.2, 1e-12);
    EXPECT_NEAR(out.l[0].p[3].x, 0.9, 1e-12);
    EXPECT_EQ(out.l[1].n, 2);
    PG3lpgfree(&out);
    // Polygons come over point by point, clamped in place.
    PG3 q = PG3pg0;
    PG3pgappend({-0.5, 0.5, 0}, &q);
    PG3pgappend({0.5, 1.5, 0}, &q);
    LPG3 pgs = PG3lpg0;
    PG3lpgappend(&q, &pgs);
    ASSERT_EQ(lpgclim_lpg3d(p.c(), pgs, 0, &out), 0);
    EXPECT_EQ(pgs.l[0].p[0].x, 0);
    EXPECT_EQ(pgs.l[0].p[1].y, 1);
    ASSERT_EQ(out.n, 1);
    EXPECT_NEAR(out.l[0].p[1].x, 0.5, 1e-12);
    EXPECT_NEAR(out.l[0].p[1].y, 1, 1e-12);
    PG3lpgfree(&out);
    PG3lpgfree(&pgs);
    PG3lpgfree(&segs);
    PG3pgfree(&a);
    PG3pgfree(&b);
    PG3pgfree(&q);
}

// A patch whose points cannot be evaluated: the boundary stops with the code.
TEST_F(Iso, PatchWithoutPointsGivesItsCode)
{
    sutest::Patch p = graphe(rng_);
    CARREAU c = p.c();
    c.cas = 9;
    LPG3 lv = PG3lpg0, lu = PG3lpg0, bd = PG3lpg0;
    EXPECT_NE(carreau_lim_pg(c, 0.25, 0.1, 0.25, 0.1, &lv, &lu, &bd), 0);
    EXPECT_EQ(lv.n, 0);
    EXPECT_EQ(bd.n, 0);
    LPG3 out = PG3lpg0;
    EXPECT_EQ(tiso_pg3d(c, 0, 0, 1, 1, 0, 0.1, &out), FA_CAS_INCONNU);
    EXPECT_EQ(out.n, 0);
    PG3lpgfree(&lv);
    PG3lpgfree(&lu);
    PG3lpgfree(&bd);
}

}  // namespace
