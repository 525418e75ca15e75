// Axial dimensions stored with their history and rebuilt by the re-execution service: hand-made
// drawings of each style, the point on either side of the axis, random axes and points against
// the test's own distances, and built arrays whose memory is missing.
#include "ge_cotcon.h"

#include "ge_cotaxe.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using getest::DessinCote;
using getest::lit_dessin_cote;

void proche(const std::vector<double>& v, const std::vector<double>& w, const std::string& quoi,
            double tol = 1e-4)
{
    ASSERT_EQ(v.size(), w.size()) << quoi;
    for (size_t i = 0; i < v.size(); i++)
        EXPECT_NEAR(v[i], w[i], tol) << quoi << " [" << i << "]";
}

class CoteAxe : public getest::Cotes {
protected:
    // An axial dimension of point element p from the straight element axe.
    COTATION axiale(int axe, int p, int specif, int format, double d)
    {
        COTATION c = record(23);
        c.typdef = 8902;
        c.nofo_exec = 416;
        c.nb_triplets = 2;
        c.t0 = ref(axe);
        c.t1 = ref(p);
        c.type_cote_specif = specif;
        c.type_cote_format = format;
        c.dou[0] = d;
        c.flag_trait = 1 | 2 | 4 | 8;
        c.offset_attache = 1;
        c.offset_retrait = 0.5;
        return c;
    }
};

// Axis along x, the dimension line 2 to the left of the point: it runs up the line x = 2, its text
// vertical in the middle, 2 wide a character and 2 high, its box 0.4 larger on every side.
TEST_F(CoteAxe, HandMadeDrawingsOfEachStyle)
{
    struct Cas {
        const char* quoi;
        double px, py;
        int specif, format;
        std::vector<double> seg;
        double a1y, a2y;
        int b3, b4;
        const char* texte;
        std::vector<double> fca;
    };
    const Cas cas[] = {
        {"diameter from the axis to the point: extension line at the point only", 4, 3, 0, 0,
         {2, 0, 2, 0.1, 2, 2.9, 2, 3, 3.5, 3, 1, 3}, 0, 3, 1, 2, "6", {0.6, 0, 0, 3.5, 3, 0}},
        {"point below the axis: the arrow of kind 1 stays at the axis end", 4, -3, 0, 0,
         {1 + 2.5, -3, 1, -3, 2, -3, 2, -2.9, 2, -0.1, 2, 0}, -3, 0, 2, 1, "6", {0.6, -3, 0, 3.5, 0, 0}},
        {"radius running on past the axis by a fifth", 4, 3, 1, 1, {2, -0.6, 2, 0.1, 2, 2.9, 2, 3, 3.5, 3, 1, 3},
         -0.6, 3, 1, 2, "3", {0.6, -0.6, 0, 3.5, 3, 0}},
        {"half line from the point to the text", 4, 3, 0, 2, {2, 0.1, 2, 0.1, 2, 2.9, 2, 3, 3.5, 3, 1, 3}, 0, 3, 1,
         2, "6", {0.6, 0.1, 0, 3.5, 3, 0}},
        {"symmetric: from the mirror image to the point, twice the distance between them", 4, 3, 0, 3,
         {3.5, -3, 1, -3, 2, -3, 2, -2.4, 2, 2.4, 2, 3, 3.5, 3, 1, 3}, -3, 3, 2, 2, "12",
         {0.6, -3, 0, 3.5, 3, 0}},
    };
    for (const Cas& k : cas) {
        const int axe = segment(0, 0, 10, 0), p = point(k.px, k.py);
        COTATION c = axiale(axe, p, k.specif, k.format, 2);
        c.altitude = 4;
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        ASSERT_EQ(d.r, 0) << k.quoi;
        EXPECT_EQ(d.texte, k.texte) << k.quoi;
        proche(d.seg, k.seg, std::string(k.quoi) + " segments");
        ASSERT_EQ(d.pnt.size(), 22u) << k.quoi;
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15], d.pnt[16], d.pnt[17]}, {2, k.a1y, 2, k.a2y, 0, 1},
               std::string(k.quoi) + " arrows");
        EXPECT_EQ(d.bits[3], k.b3) << k.quoi;
        EXPECT_EQ(d.bits[4], k.b4) << k.quoi;
        std::vector<double> fca = k.fca;
        fca[2] = fca[5] = 4;
        proche(d.fca, fca, std::string(k.quoi) + " extent");
        EXPECT_TRUE(d.arc.empty());
    }
}

TEST_F(CoteAxe, EdgesOfThePlacement)
{
    // A point on the axis: a line of length 0, the arrows and the text still placed.
    {
        COTATION c = axiale(segment(0, 0, 10, 0), point(4, 0), 0, 0, 2);
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        EXPECT_EQ(d.texte, "0");
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15]}, {2, 0, 2, 0}, "on the axis");
    }
    // Without the gap the extension line starts at the point.
    {
        COTATION c = axiale(segment(0, 0, 10, 0), point(4, 3), 0, 0, 2);
        c.flag_trait = 1 | 2 | 4;
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        ASSERT_EQ(d.seg.size(), 12u);
        proche({d.seg.begin() + 8, d.seg.end()}, {4, 3, 1, 3}, "no gap");
    }
    // An axis drawn right to left is the same unlimited line; the line 2 to the right of the point,
    // the text beyond its end turns the arrows.
    {
        COTATION c = axiale(segment(10, 0, 0, 0), point(4, 3), 0, 0, -2);
        c.dx = 10;
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        EXPECT_EQ(d.texte, "6");
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15], d.pnt[16], d.pnt[17]}, {6, 0, 6, 3, 0, -1},
               "reversed axis");
    }
}

// Random axes and points: the value is the test's distance of the point from the axis (twice it
// for a diameter), the arrows stand across the axis at that distance apart.
TEST_F(CoteAxe, RandomAxesAndPoints)
{
    std::mt19937 g(120);
    std::uniform_real_distribution<double> u(-400, 400), ang(0, 2 * M_PI), off(-50, 50);
    for (int i = 0; i < 120; i++) {
        const double ax = u(g), ay = u(g), a = ang(g), px = u(g), py = u(g);
        const double ex = ax + 100 * std::cos(a), ey = ay + 100 * std::sin(a);
        const double dist = std::fabs((px - ax) * std::sin(a) - (py - ay) * std::cos(a));
        const int specif = i % 2, format = (i / 2) % 4;
        COTATION c = axiale(segment(ax, ay, ex, ey), point(px, py), specif, format, off(g));
        c.nb_car_ap = 3;
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        ASSERT_EQ(d.r, 0);
        char t[64];
        snprintf(t, sizeof t, "%.3f", (specif ? 1 : 2) * dist * (format == 3 ? 2 : 1));
        EXPECT_EQ(d.texte, t) << i;
        const double lx = d.pnt[14] - d.pnt[12], ly = d.pnt[15] - d.pnt[13];
        const double longueur = (format == 3 ? 2 : format == 1 ? 1.2 : 1) * dist;
        // The axis is an unlimited line of ends 1e9 away: a few micrometres of rounding.
        EXPECT_NEAR(std::hypot(lx, ly), longueur, 2e-5) << i;
        EXPECT_NEAR(lx * std::cos(a) + ly * std::sin(a), 0, 2e-5) << i;
    }
}

// A baseline chain of three points from the axis along x, as the command stores it: the lines
// one spacing (3) apart at x = 2, -1 and -4, each running offset_ligne_cote (0.5) past its
// arrows and broken round its text in the middle; the shortest line lies wholly under its text,
// both its arrows inside the box, and its extension line stops at the box.
TEST_F(CoteAxe, HandMadeBaselineChainWithTheLineRunningOn)
{
    struct Cas {
        const char* quoi;
        double px, py, d;
        std::vector<double> seg;
        double x, a2y;
        int b4;
        const char* texte;
        std::vector<double> fca;
    };
    const Cas cas[] = {
        {"first, at x = 2", 4, 3, 2, {2, -0.5, 2, 0.1, 2, 2.9, 2, 3.5, 3.5, 3, 1, 3}, 2, 3, 2, "6",
         {0.6, -0.5, 0, 3.5, 3.5, 0}},
        {"second, one spacing further", 6, 5, 7, {-1, -0.5, -1, 0.1, -1, 4.9, -1, 5.5, 5.5, 5, -2, 5}, -1, 5, 2,
         "10", {-2.4, -0.5, 0, 5.5, 5.5, 0}},
        {"third, its text longer than its line", 8, 2, 12, {-4, -0.5, -4, -0.4, -4, 2.4, -4, 2.5, 7.5, 2, -2.6, 2},
         -4, 2, 1, "4", {-5.4, -0.5, 0, 7.5, 2.5, 0}},
    };
    const int axe = segment(0, 0, 10, 0);
    for (const Cas& k : cas) {
        COTATION c = axiale(axe, point(k.px, k.py), 0, 0, k.d);
        c.offset_ligne_cote = 0.5;
        const DessinCote d = lit_dessin_cote(stocke(c, 416));
        ASSERT_EQ(d.r, 0) << k.quoi;
        EXPECT_EQ(d.texte, k.texte) << k.quoi;
        proche(d.seg, k.seg, std::string(k.quoi) + " segments");
        ASSERT_EQ(d.pnt.size(), 22u) << k.quoi;
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15], d.pnt[16], d.pnt[17]}, {k.x, 0, k.x, k.a2y, 0, 1},
               std::string(k.quoi) + " arrows");
        EXPECT_EQ(d.bits[3], 1) << k.quoi;
        EXPECT_EQ(d.bits[4], k.b4) << k.quoi;
        proche(d.fca, k.fca, std::string(k.quoi) + " extent");
        EXPECT_TRUE(d.arc.empty()) << k.quoi;
    }
}

TEST_F(CoteAxe, ArraysWithoutMemoryGiveSixAndClearExistence)
{
    COTATION c = axiale(segment(0, 0, 10, 0), point(4, 3), 0, 0, 2);
    const int n = stocke(c, 416);
    const DessinCote avant = lit_dessin_cote(n);
    ASSERT_EQ(avant.seg.size(), 12u);
    // The point array, the working segments, the segment array.
    sans_memoire(416, n, 3);
}

}  // namespace
