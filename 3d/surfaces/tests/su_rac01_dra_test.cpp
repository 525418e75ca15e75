// The points of a new joint-plane curve drawn on the shared X server with the patch normals, and
// its report on standard output.
#include "ba_dra_test.h"

#include <string>
#include <vector>

#include "bd_cou.h"
#include "su_rac_f.h"

namespace {

class JointCurveReport : public batest::Display {
protected:
    int lit_between(int x0, int x1, int y)
    {
        int n = 0;
        for (int x = x0; x <= x1; x++) n += on(x, y) || on(x, y + 1) || on(x, y - 1);
        return n;
    }
};

// A plane patch z = 0.75 x seen along z: each point of the curve lit in one colour, its unit
// normal (-0.6, 0, 0.8) an arrow towards -x in another; a patch shrunk to a point has no
// normal and draws its points alone.
TEST_F(JointCurveReport, PointsAndNormalsOfANewCurve)
{
    std::vector<double> tilted = {100, 100, 75, 300, 100, 225, 100, 300, 75, 300, 300, 225};
    std::vector<double> dot = {300, 120, 0, 300, 120, 0, 300, 120, 0, 300, 120, 0};
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = c.nbpv = 2, c.degu = c.degv = 1;
    c.adrpts = tilted.data();
    RC_LPT l;
    lpt_init(&l);
    const double us[3] = {0.25, 0.5, 0.75}, vs[3] = {0.25, 0.5, 0.75};
    for (int i = 0; i < 3; i++) ASSERT_EQ(lpt_ajout(RC_PT{us[i], vs[i], 0, 0, 0}, &l), 0);
    testing::internal::CaptureStdout();
    auto lit = trace([&] { EXPECT_EQ(debug_courbe_joint(c, l), 0); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nouvelle courbe \xC8 3 points\n");
    screenshot("joint-curve-report");
    EXPECT_FALSE(lit.empty());
    unsigned long point_colour = kNone;
    for (int i = 0; i < 3; i++) {
        const int x = (int)(100 + 200 * us[i]), y = (int)(100 + 200 * vs[i]);
        const unsigned long k = colour_near(x, y);
        EXPECT_NE(k, kNone) << i;
        if (i == 0) point_colour = k;
        EXPECT_EQ(k, point_colour) << i;
        // The arrow runs from the point towards -x, in the normal's colour.
        EXPECT_GT(lit_between(x - 15, x - 4, y), 8) << i;
        EXPECT_NE(colour_near(x - 10, y), point_colour) << i;
        EXPECT_EQ(lit_between(x + 4, x + 15, y), 0) << i;
    }
    c.adrpts = dot.data();
    testing::internal::CaptureStdout();
    auto alone = trace([&] { EXPECT_EQ(debug_point_joint(c, l.pt[0]), 0); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    screenshot("joint-point-alone");
    EXPECT_NE(colour_near(300, 120), kNone);
    EXPECT_EQ(lit_between(280, 296, 120), 0);
    EXPECT_EQ(lit_between(304, 320, 120), 0);
    lpt_libere(&l);
}

}  // namespace
