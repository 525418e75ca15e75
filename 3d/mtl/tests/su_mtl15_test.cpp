// Facet grids of patches: layout against the patch maths, boxes holding dense samples of their
// facets and pieces, marks and shortest edges on real grids, refused grids left whole.
#include <cmath>
#include <cstring>
#include <vector>

#include "su_cal_f.h"
#include "su_mtl_patches.h"
#include "su_mtl_test.h"

namespace {

using namespace mtltest;

// Builds grids from real patches with su_facet and compares them with independent evaluations of
// the same patches. Every test refills the one grid owned by the fixture, which is allocated after
// the base setup and released before the base teardown. Corners, counts and boxes are checked
// first, then marks and shortest edges, and finally that a refused build leaves the earlier grid
// intact. Computing a facet's frame changes what its corner slots hold, so direct corner
// comparisons come before it.
class Grids : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        f = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
        ASSERT_NE(f, nullptr);
        std::memset(f, 0, sizeof(t_faces));
    }
    void TearDown() override
    {
        ads_dispose(reinterpret_cast<char*>(f), sizeof(t_faces));
        Engine::TearDown();
    }
    // The tolerance widens the box on both sides of each axis. Passing 0 relies on the margin the
    // box already carries.
    bool inside(t_v x, const t_cube& c, double tol)
    {
        for (int k = 0; k < 3; k++)
            if (x.x[k] < c.v[0].x[k] - tol || x.x[k] > c.v[1].x[k] + tol) return false;
        return true;
    }
    t_faces* f = nullptr;
};

TEST_F(Grids, BicubicLayout)
{
    Patch p = random_bezier(rng, 4, 4, false);
    t_surface s = p.view();
    su_facet(&s, 6, 48, f);
    ASSERT_FALSE(abort_consulte());
    // Four poles each way give 8 facets, each 6 of the 48 parameter steps wide.
    EXPECT_EQ(f->nx, 8);
    EXPECT_EQ(f->ny, 8);
    EXPECT_EQ(f->pasx, 6);
    EXPECT_EQ(f->pasy, 6);
    // Every corner is the patch point at its grid parameter.
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++) {
            const t_su_face& t = f->t[i][j];
            EXPECT_FALSE(t.plan_connu);
            EXPECT_EQ(t.vu, 0);
            for (int k = 0; k < 4; k++) {
                double x[3];
                // Corner k adds k % 2 to the u index and k / 2 to the v index, so k = 2 is the
                // point at (i, j + 1).
                point_carreau(p.c, (i + k % 2) / 8.0, (j + k / 2) / 8.0, x);
                EXPECT_TRUE(same(t.p.l[k], v3(x[0], x[1], x[2]))) << i << j << k;
                EXPECT_TRUE(inside(t.p.l[k], f->grand_cube, 0));
            }
        }
    double corner[3];
    point_carreau(p.c, 1, 1, corner);
    EXPECT_TRUE(same(f->t[7][7].p.l[3], v3(corner[0], corner[1], corner[2])));
    EXPECT_TRUE(faces_verifie(&s, f));
    // Frames computed on the facets whose corners come from their frame's origin and edges.
    face_evl_pl(&f->t[0][0]);
    face_evl_pl(&f->t[7][0]);
    face_evl_pl(&f->t[0][7]);
    EXPECT_TRUE(faces_verifie(&s, f));
    // This facet has no frame yet, so slot 3 is still its far corner; in a framed facet the same
    // slot would be the origin. A shift of 0.001 must be enough to fail verification.
    f->t[7][7].p.l[3].x[2] += 0.001;
    EXPECT_FALSE(faces_verifie(&s, f));
}

TEST_F(Grids, FacetCountsOfThePatchKinds)
{
    struct {
        const char* name;
        Patch p;
        // Counts are chosen per direction: 5 x 3 poles give 12 x 6 facets. Equal limits of 24
        // force 24 facets whatever the poles.
        short min, max, nx, ny;
    } cases[] = {
        {"bilinear", plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0)), 6, 48, 6, 6},
        {"5 x 3", random_bezier(rng, 5, 3, false), 6, 48, 12, 6},
        {"6 x 7 rational", random_bezier(rng, 6, 7, true), 6, 48, 16, 16},
        {"8 x 4", random_bezier(rng, 8, 4, false), 6, 48, 24, 8},
        {"fine", random_bezier(rng, 3, 3, false), 24, 24, 24, 24},
        {"sphere", analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(1, 0, 0)), 6, 48, 24, 24},
        {"cylinder", analytic(12, v3(0, 0, 0), v3(0, 3, 0), v3(1, 0, 0)), 6, 48, 24, 24},
    };
    for (auto& c : cases) {
        t_surface s = c.p.view();
        // Clears the flag so that a raised one is attributed to the case that raised it.
        reset_abort_consulte();
        su_facet(&s, c.min, c.max, f);
        EXPECT_EQ(f->nx, c.nx) << c.name;
        EXPECT_EQ(f->ny, c.ny) << c.name;
        EXPECT_EQ(f->nx * f->pasx, 48) << c.name;
        EXPECT_EQ(f->ny * f->pasy, 48) << c.name;
        EXPECT_FALSE(abort_consulte()) << c.name;
        EXPECT_TRUE(faces_verifie(&s, f)) << c.name;
    }
}

TEST_F(Grids, BoxesHoldTheirFacetsAndPieces)
{
    // A bilinear patch: each piece is its facet, and the box holds dense samples of it.
    Patch bl = bezier(2, 2, {v3(0, 0, 0), v3(3, 0.5, 1), v3(0.2, 2, -1), v3(2.5, 2.5, 2)});
    t_surface s = bl.view();
    su_facet(&s, 6, 48, f);
    for (int i = 0; i < f->nx; i++)
        for (int j = 0; j < f->ny; j++)
            for (double a = 0; a <= 1; a += 0.125)
                for (double b = 0; b <= 1; b += 0.125) {
                    t_v x;
                    ASSERT_EQ(su_evl(&s, (i + a) / f->nx, (j + b) / f->ny, &x), 0);
                    // No tolerance is needed: a bilinear piece lies in the convex hull of its four
                    // corners, which the box encloses.
                    EXPECT_TRUE(inside(x, f->t[i][j].cube, 0)) << i << " " << j;
                    EXPECT_TRUE(inside(x, f->grand_cube, 0));
                }
    // A bicubic patch: the piece leaves its facet's box by no more than its sag, bounded by the
    // second derivatives over the piece (one eighth of each squared width).
    Patch p = random_bezier(rng, 4, 4, false);
    Handle(Geom_BezierSurface) occ = occ_bezier(p);
    s = p.view();
    su_facet(&s, 6, 48, f);
    for (int i = 0; i < f->nx; i++)
        for (int j = 0; j < f->ny; j++) {
            const double hu = 1.0 / f->nx, hv = 1.0 / f->ny;
            // Largest second derivatives over 25 samples of the piece. The mixed derivative is
            // left out because a bilinear facet already reproduces the twist.
            double muu = 0, mvv = 0;
            for (double a = 0; a <= 1; a += 0.25)
                for (double b = 0; b <= 1; b += 0.25) {
                    gp_Pnt q;
                    gp_Vec d1u, d1v, duu, dvv, duv;
                    occ->D2((i + a) * hu, (j + b) * hv, q, d1u, d1v, duu, dvv, duv);
                    muu = std::max(muu, duu.Magnitude()), mvv = std::max(mvv, dvv.Magnitude());
                }
            // The factor 1.5 leaves room for a derivative that peaks between samples. With both
            // maxima at 8 and widths of 1/8, the sag is 1.5 * 0.25 / 8, about 0.047.
            const double sag = 1.5 * (muu * hu * hu + mvv * hv * hv) / 8;
            for (double a = 0; a <= 1; a += 0.125)
                for (double b = 0; b <= 1; b += 0.125) {
                    t_v x = of(occ->Value((i + a) * hu, (j + b) * hv));
                    EXPECT_TRUE(inside(x, f->t[i][j].cube, sag)) << i << " " << j;
                }
        }
}

TEST_F(Grids, MarksAndShortestEdgesOfRealGrids)
{
    struct {
        const char* name;
        Patch p;
        // On the cylinders the shortest edge is the smaller of height / 24 and the chord 2 sin(pi
        // / 24), about 0.261. Height 3 gives 0.125, so the height wins; height 12 gives 0.5, so
        // the chord does.
        double lmin;
    } cases[] = {
        {"square of side 4", plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0)), 4.0 / 6},
        {"long strip", plane(v3(0, 0, 0), v3(3, 0, 0), v3(0, 0.25, 0)), 1.0 / 6},
        {"cylinder r 1 h 3", analytic(12, v3(0, 0, 0), v3(0, 3, 0), v3(1, 0, 0)), 3.0 / 24},
        {"cylinder r 1 h 12", analytic(12, v3(0, 0, 0), v3(0, 12, 0), v3(1, 0, 0)), 2 * std::sin(M_PI / 24)},
    };
    for (auto& c : cases) {
        t_surface s = c.p.view();
        su_facet(&s, 6, 48, f);
        EXPECT_NEAR(faces_l_min(f), c.lmin, 1e-12) << c.name;
        // With 6 or 24 facets, 0.5 falls exactly on a facet border. For 6 it is 3.0, held by facet
        // (3, 3), and 0.6 reaches back to 2 but not on to 4, leaving three marked facets.
        EXPECT_TRUE(faces_marque(f, 2, 0.5, 0.5, 0.6)) << c.name;
        int marked = 0;
        for (int i = 0; i < f->nx; i++)
            for (int j = 0; j < f->ny; j++) marked += f->t[i][j].vu == 2;
        EXPECT_EQ(marked, f->nx % 2 == 0 ? 3 : 5) << c.name;  // on a facet border: one side only
        faces_demarque(f, 2);
    }
    EXPECT_FALSE(abort_consulte());
}

TEST_F(Grids, RefusedGridsAreLeftWhole)
{
    Patch p = random_bezier(rng, 4, 4, false);
    t_surface s = p.view();
    su_facet(&s, 6, 48, f);
    // Taken from a successfully built grid, and used for both refusals below.
    const std::vector<char> before(reinterpret_cast<char*>(f), reinterpret_cast<char*>(f) + sizeof(t_faces));
    auto unchanged = [&] { return std::memcmp(before.data(), f, sizeof(t_faces)) == 0; };
    // A minimum of 25 facets is refused, whereas 24 is accepted in the counts test. The refusal
    // must come before anything is written.
    su_facet(&s, 25, 48, f);
    EXPECT_TRUE(abort_consulte());
    EXPECT_TRUE(unchanged());
    // Without this reset the flag from the first refusal would satisfy the next check by itself.
    reset_abort_consulte();
    // A patch that cannot be evaluated builds no grid at the origin.
    Patch bad = p;
    // Points the record at the copy's own poles instead of relying on those of p.
    bad.c.adrpts = bad.poles.data();
    // Kind 9 still yields a pole count, 8 each way, so facet counts can be chosen and the failure
    // comes from evaluating the points.
    bad.c.cas = 9;
    t_surface sb = bad.view();
    su_facet(&sb, 6, 48, f);
    EXPECT_TRUE(abort_consulte());
    EXPECT_TRUE(unchanged());
}

}  // namespace
