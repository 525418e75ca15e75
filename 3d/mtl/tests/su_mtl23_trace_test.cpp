// The engine's traces on a real X server: a branch drawn point by point in its colours, a vector
// from its point, a segment, the contact points of blend sections; nothing at all while the trace
// switch is off.
#include "ba_dra_test.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "su_mtl_f.h"
#include "zvsu.h"

namespace {

class Traces : public batest::Display {
protected:
    void SetUp() override
    {
        batest::Display::SetUp();
        if (HasFatalFailure()) return;
        int_su_su_init();
        plan_ = rc_plan_cre;
        rc_plan_cre = 0;  // the window shows plane 0
        traces_ = mtl_traces;
        mtl_traces = 1;
    }
    void TearDown() override
    {
        mtl_traces = traces_;
        rc_plan_cre = plan_;
        batest::Display::TearDown();
    }
    int plan_ = 1, traces_ = 1;
};

TEST_F(Traces, BranchPointsVectorAndSegment)
{
    t_liss_table* t = liss_table_cree(0);
    ASSERT_NE(t, nullptr);
    const int xs[6] = {60, 110, 160, 210, 260, 310};
    for (int i = 0; i < 6; i++) {
        t_q p;
        p.pt.a = i;
        p.pt.v = t_v{{(double)xs[i], 100.0 + 20 * i, 0}};
        liss_table_add_3d(t, p);
    }
    // Off: nothing drawn, nothing printed.
    mtl_traces = 0;
    testing::internal::CaptureStdout();
    auto all = [&] {
        debug_branche(t, -1);
        plot_vect(t_v{{200, 250, 0}}, t_v{{1, 0, 0}}, 3);
        plot_point(t_v{{100, 50, 0}}, 3);
        plot_point_a_point(t_v{{300, 40, 0}}, t_v{{380, 40, 0}}, 3);
    };
    auto none = trace(all);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(none.empty());

    mtl_traces = 1;
    testing::internal::CaptureStdout();
    auto lit_pixels = trace(all);
    const std::string out = testing::internal::GetCapturedStdout();
    screenshot("mtl-traces");
    EXPECT_EQ(out, "point = (200.0000,250.0000,0.0000)  Vec = (1.0000,0.0000,0.0000)\n");
    // Each point of the branch is drawn: the first and the last in their own colours, the
    // middle ones alike in a third.
    std::vector<unsigned long> c;
    for (int i = 0; i < 6; i++) {
        c.push_back(colour_near(xs[i], 100 + 20 * i));
        EXPECT_NE(c.back(), kNone) << "point " << i;
    }
    EXPECT_NE(c[0], c[1]);
    EXPECT_NE(c[5], c[1]);
    EXPECT_NE(c[0], c[5]);
    for (int i = 2; i < 5; i++) EXPECT_EQ(c[i], c[1]) << i;
    // The other colouring runs the middle points through the palette.
    auto coloured = trace([&] { debug_branche(t, 0); });
    EXPECT_NE(colour_near(xs[1], 120), colour_near(xs[2], 140));
    // The vector leaves its point along +x; the segment is lit along its length.
    EXPECT_NE(colour_near(200, 250), kNone);
    int along = 0;
    for (int x = 205; x < 240; x++) along += on(x, 250);
    EXPECT_GT(along, 10);
    EXPECT_NE(colour_near(100, 50), kNone);
    for (int x = 305; x <= 375; x += 10) EXPECT_TRUE(on(x, 40)) << x;
    EXPECT_FALSE(lit_pixels.empty());
    EXPECT_FALSE(coloured.empty());
    liss_table_detruit(&t);
}

// Neighbouring patches compared along their shared borders: 21 stations, eight vectors each
// (four in colour, four in colour 0), for each pair of neighbours; a lone patch draws nothing.
TEST_F(Traces, SurfaceAnalysisOfARowOfPatches)
{
    std::vector<std::vector<double>> pts;
    CARREAU row[3];
    for (int i = 0; i < 3; i++) {
        pts.push_back({0, 0, 10.0 * i, 0, 4, 10.0 * i, 1, 0, 10.0 * i});  // cylinders along z
        init_carreau(&row[i]);
        row[i].cas = 12;
        row[i].adrpts = pts[i].data();
    }
    CARREAU* grid[1] = {row};
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    testing::internal::CaptureStdout();
    EXPECT_EQ(analyse_surface(1, 1, grid), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(analyse_surface(3, 1, grid), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines(out), 2 * 21 * 8);
    // The first station of the first pair: the first patch at u = 0, v = 0, its u derivative.
    EXPECT_EQ(out.substr(0, out.find('\n')), "point = (1.0000,0.0000,0.0000)  Vec = (0.0000,0.0000,4.0000)");
    // A zero vector is drawn and printed as it is.
    testing::internal::CaptureStdout();
    EXPECT_EQ(plot_vect(t_v{{10, 20, 0}}, vzero, 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "point = (10.0000,20.0000,0.0000)  Vec = (0.0000,0.0000,0.0000)\n");
}

// A blend branch of 45 sections written out: both contact points of every section drawn, the
// first section's in one colour, the last one's in another, the others in a third.
TEST_F(Traces, ContactPointsOfBlendSections)
{
    std::vector<double> poles = {50, 50, 0, 350, 50, 0, 50, 350, 0, 350, 350, 0};
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = c.nbpv = 2, c.degu = c.degv = 1;
    c.adrpts = poles.data();
    t_surface s{0.0, c, 0};
    t_liss_table* t = liss_table_cree(2);
    ASSERT_NE(t, nullptr);
    liss_set_surf(t, 1, &s);
    liss_set_surf(t, 2, &s);
    const int n = 45;
    for (int i = 0; i < n; i++) {
        const double u = 0.05 + 0.02 * i;
        t_q p, uv;
        p.pt.a = i;
        p.pt.v = t_v{{50 + 300 * u, 170, 0}};
        uv.q = t_q_q{{u, 0.2, u, 0.6}};
        liss_table_add_tps(t, p, uv);
        liss_table_set_tgt(t, i, t_v{{1, 0, 0}});
    }
    int* nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv1 = nullptr, **uv2 = nullptr;
    alloue_brouil_inter(&nbp, &pts, &tgt, &uv1, &uv2);
    int nbc = 0;
    mtl_traces = 0;
    EXPECT_TRUE(trace([&] { liss_table_add_cercle3(t, &nbc, nbp, pts, tgt, uv1, uv2); }).empty());
    mtl_traces = 1;
    auto lit = trace([&] { liss_table_add_cercle3(t, &nbc, nbp, pts, tgt, uv1, uv2); });
    screenshot("mtl-blend-sections");
    ASSERT_EQ(nbc, 2);
    EXPECT_FALSE(lit.empty());
    auto at_section = [&](int i, double v) { return colour_near((int)(50 + 300 * (0.05 + 0.02 * i)), (int)(50 + 300 * v)); };
    const unsigned long first = at_section(0, 0.2), middle = at_section(10, 0.2), last = at_section(n - 1, 0.2);
    EXPECT_NE(first, kNone);
    EXPECT_NE(middle, kNone);
    EXPECT_NE(last, kNone);
    EXPECT_NE(first, middle);
    EXPECT_NE(last, middle);
    EXPECT_NE(first, last);
    for (int i = 1; i < n - 1; i += 7) {
        EXPECT_EQ(at_section(i, 0.2), middle) << i;
        EXPECT_EQ(at_section(i, 0.6), middle) << i;
    }
    for (int k = 0; k < nbc; k++) {
        freeC(pts[k], mtl_taille_points(n, 1)), freeC(tgt[k], mtl_taille_tangentes(n));
        freeC(uv1[k], mtl_taille_uv(n)), freeC(uv2[k], mtl_taille_uv(n));
    }
    desalloue_brouil_inter(nbp, pts, tgt, uv1, uv2);
    liss_table_detruit(&t);
}

}  // namespace
