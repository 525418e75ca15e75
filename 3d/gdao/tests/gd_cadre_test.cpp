// Sheet window frames: the nine attachment modes with their handle zones, rubber bands and
// displacements in one table, and frames from points on random cases against the attachment
// point read back from the frame.
#include "gd_cadre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The point of a frame that attachment mode a names (keypad, y up).
void point_attache(const double* c, int a, double* x, double* y)
{
    const double xs[3] = {c[0], (c[0] + c[3]) / 2, c[3]}, ys[3] = {c[1], (c[1] + c[4]) / 2, c[4]};
    *x = xs[(a - 1) % 3];
    *y = ys[(a - 1) / 3];
}

bool bien_forme(const double* c)
{
    return c[0] <= c[3] && c[1] <= c[4] && c[6] == c[3] && c[7] == c[1] && c[2] == 0 && c[5] == 0 && c[8] == 0;
}

// Mode by mode: the fixed-size frame at an attachment point, the default mode of two points in
// that corner, a pick inside each handle band, its picker and swaps, and the drag of that handle.
TEST(Frames, NineModesAndTheirHandles)
{
    const struct {
        int mode;
        double fx, fy;  // pick as fractions of the frame
        int mire;
        bool sx, sy;
        int cas;  // displacement kind of the handle
    } modes[] = {
        {1, 0.05, 0.05, 75, true, true, 2},   {2, 0.5, 0.05, 74, true, true, 2},  {3, 0.95, 0.05, 75, false, true, 4},
        {4, 0.05, 0.5, 76, true, true, 2},    {5, 0.5, 0.5, 76, false, false, 3}, {6, 0.95, 0.5, 76, false, false, 3},
        {7, 0.05, 0.95, 75, true, false, 5},  {8, 0.5, 0.95, 74, false, false, 3}, {9, 0.95, 0.95, 75, false, false, 3},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        double p1[3] = {10, 20, 0}, p2[3] = {999, -999, 0}, c[9];
        ASSERT_EQ(gd_calcul_cadre_fen_gdao(4, p1, p2, m.mode, 40, 30, c), 0);
        EXPECT_TRUE(bien_forme(c));
        double x = 0, y = 0;
        point_attache(c, m.mode, &x, &y);
        EXPECT_DOUBLE_EQ(x, 10);
        EXPECT_DOUBLE_EQ(y, 20);
        EXPECT_DOUBLE_EQ(c[3] - c[0], 40);
        EXPECT_DOUBLE_EQ(c[4] - c[1], 30);
        // The pick: the centre resolves to the right edge.
        const double px = c[0] + m.fx * 40, py = c[1] + m.fy * 30;
        const int zone = gd_position_mire_fen_gdao(c, px, py);
        EXPECT_EQ(zone, m.mode == 5 ? 6 : m.mode);
        double pix[9] = {1, 2, 0, 3, 4, 0, 0, 0, 0};
        int mire = 0, choix = 0;
        gd_calcul_mire_fen_gdao(c, px, py, pix, &mire, &choix);
        EXPECT_EQ(choix, zone);
        EXPECT_EQ(mire, m.mire);
        EXPECT_EQ(pix[0], m.sx ? 3 : 1);
        EXPECT_EQ(pix[1], m.sy ? 4 : 2);
        // Dragging the handle to a point 5 away in x and y moves what the handle holds.
        double dx = 0, dy = 0;
        int cas = 0;
        gd_calcul_dist_modif_fenetre(zone, c, px + 5, py + 7, &dx, &dy, &cas);
        EXPECT_EQ(cas, m.cas);
        double d[9];
        std::copy(c, c + 9, d);
        EXPECT_EQ(gd_calcul_fca_fenetre(cas, dx, dy, d), 0);
        EXPECT_TRUE(bien_forme(d));
        const int col = (zone - 1) % 3, lig = (zone - 1) / 3;
        EXPECT_DOUBLE_EQ(d[0], c[0] + (col == 0 ? px + 5 - c[0] : 0));
        EXPECT_DOUBLE_EQ(d[3], c[3] + (col == 2 ? px + 5 - c[3] : 0));
        EXPECT_DOUBLE_EQ(d[1], c[1] + (lig == 0 ? py + 7 - c[1] : 0));
        EXPECT_DOUBLE_EQ(d[4], c[4] + (lig == 2 ? py + 7 - c[4] : 0));
    }
    // Default modes: where the first point lies from the second; equal points give 1.
    const struct {
        double x1, y1, x2, y2;
        int mode;
    } defauts[] = {{0, 0, 5, 5, 1}, {5, 0, 0, 5, 3}, {0, 5, 5, 0, 7}, {5, 5, 0, 0, 9}, {1, 1, 1, 1, 1}};
    for (const auto& d : defauts) {
        double a[3] = {d.x1, d.y1, 0}, b[3] = {d.x2, d.y2, 0};
        int mode = 0;
        gd_det_mode_attache_defaut(a, b, &mode);
        EXPECT_EQ(mode, d.mode);
        // Reordered for its own corner mode, the points come back as given.
        EXPECT_EQ(gd_det_point_fenetre(mode, a, b), 1);
        EXPECT_EQ(a[0], d.x1);
        EXPECT_EQ(b[1], d.y2);
    }
    double a[3] = {5, 5, 0}, b[3] = {0, 0, 0};
    EXPECT_EQ(gd_det_point_fenetre(5, a, b), 0);
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(gd_det_point_fenetre(1, a, b), 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[1], 5);
}

// Kinds 1 to 3 on random points: the frame's attachment point is the first point, and the free
// dimension is the measured one, doubled across a centred attachment, or collapsed.
TEST(Frames, FramesFromPointsOnRandomCases)
{
    std::mt19937 alea(37);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int essai = 0; essai < 2000; essai++) {
        const int mode = 1 + int(alea() % 9), cas = 1 + int(alea() % 3);
        double p1[3] = {u(alea), u(alea), 3}, p2[3] = {u(alea), u(alea), 4}, c[9];
        const double larg = 1 + std::fabs(u(alea)), haut = 1 + std::fabs(u(alea));
        gd_calcul_cadre_fen_gdao(cas, p1, p2, mode, larg, haut, c);
        ASSERT_TRUE(bien_forme(c));
        if (cas == 1) {
            EXPECT_DOUBLE_EQ(c[0], std::min(p1[0], p2[0]));
            EXPECT_DOUBLE_EQ(c[4], std::max(p1[1], p2[1]));
            continue;
        }
        const int col = (mode - 1) % 3, lig = (mode - 1) / 3;
        double W = std::fabs(p2[0] - p1[0]) * (col == 1 ? 2 : 1), H = std::fabs(p2[1] - p1[1]) * (lig == 1 ? 2 : 1);
        if (cas == 2)
            H = haut;
        else
            W = larg;
        // The side measured collapses when the second point lies beyond the attachment side.
        bool plat = false;
        if (cas == 3 && ((lig == 0 && p2[1] < p1[1]) || (lig == 2 && p2[1] > p1[1])))
            plat = true;
        if (cas == 2 && ((col == 0 && p2[0] < p1[0]) || (col == 2 && p2[0] > p1[0])))
            plat = true;
        const double w = c[3] - c[0], h = c[4] - c[1];
        if (plat) {
            EXPECT_EQ(cas == 3 ? h : w, 0) << mode << " " << cas;
            EXPECT_NEAR(cas == 3 ? w : h, cas == 3 ? W : H, 1e-9);
        } else {
            EXPECT_NEAR(w, W, 1e-9) << mode << " " << cas;
            EXPECT_NEAR(h, H, 1e-9) << mode << " " << cas;
            double x = 0, y = 0;
            point_attache(c, mode, &x, &y);
            EXPECT_NEAR(x, p1[0], 1e-9);
            EXPECT_NEAR(y, p1[1], 1e-9);
        }
    }
}

TEST(Frames, EdgeCases)
{
    double p[3] = {2, 3, 0}, c[9];
    gd_calcul_cadre_fen_gdao(1, p, p, 1, 0, 0, c);
    EXPECT_EQ(c[0], c[3]);
    EXPECT_EQ(c[1], c[4]);
    // Kind 3, bottom centre, second point below: width larg centred, zero height.
    double a[3] = {0, 0, 0}, b[3] = {7, -5, 0};
    gd_calcul_cadre_fen_gdao(3, a, b, 2, 10, 0, c);
    EXPECT_DOUBLE_EQ(c[0], -5);
    EXPECT_DOUBLE_EQ(c[3], 5);
    EXPECT_EQ(c[4] - c[1], 0);
    // Kind 2, centre: twice as wide as the distance in x, haut high, centred on the first point.
    double b2[3] = {3, 50, 0};
    gd_calcul_cadre_fen_gdao(2, a, b2, 5, 0, 8, c);
    EXPECT_DOUBLE_EQ(c[0], -3);
    EXPECT_DOUBLE_EQ(c[3], 3);
    EXPECT_DOUBLE_EQ(c[1], -4);
    EXPECT_DOUBLE_EQ(c[4], 4);
    // Picks at the edge of the bands: inside the left band and in the middle of the height.
    const double f[9] = {0, 0, 0, 100, 50, 0, 100, 0, 0};
    double fr[9];
    std::copy(f, f + 9, fr);
    EXPECT_EQ(gd_position_mire_fen_gdao(fr, 5, 25), 4);
    EXPECT_EQ(gd_position_mire_fen_gdao(fr, 50, 25), 6);
    EXPECT_EQ(gd_position_mire_fen_gdao(fr, 1, 49), 7);
    EXPECT_EQ(gd_position_mire_fen_gdao(fr, 50, 24), 2);
    // The left edge dragged past the right one: the frame is normalised.
    double dx = 0, dy = 0;
    int cas = 0;
    gd_calcul_dist_modif_fenetre(4, fr, 130, 25, &dx, &dy, &cas);
    gd_calcul_fca_fenetre(cas, dx, dy, fr);
    EXPECT_EQ(fr[0], 100);
    EXPECT_EQ(fr[3], 130);
    EXPECT_EQ(fr[6], 130);
    // Displacement kinds outside 1 to 5 move nothing but still normalise.
    for (int k : {0, 6}) {
        double g[9] = {10, 10, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(gd_calcul_fca_fenetre(k, 5, 5, g), 1);
        EXPECT_EQ(g[0], 0);
        EXPECT_EQ(g[3], 10);
        EXPECT_EQ(g[6], 10);
        EXPECT_EQ(g[7], 0);
    }
    // Kind 1 moves the whole frame.
    double g[9] = {0, 0, 0, 4, 4, 0, 4, 0, 0};
    gd_calcul_fca_fenetre(1, 1, 2, g);
    EXPECT_EQ(g[0], 1);
    EXPECT_EQ(g[4], 6);
}

}  // namespace
