// The offset run on contours written into the sequence: every sample of a kept contour lies at
// the distance from its source, the areas are the closed forms, arcs stay arcs.
#include <gtest/gtest.h>

#include "po_test.h"

#include <cmath>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

struct Source {
    int type;
    double g[5];
};

class OffsetRun : public potest::Stores {
  protected:
    OffsetRun() : Stores(4000000, 500, 2000) {}
    // Writes one contour and closes it; returns its header.
    int ecrit(int kind, const std::vector<Source>& elts)
    {
        const int h = ifentp;
        ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
        for (const Source& s : elts)
            ecriture_poche_elt(s.type, s.g[0], s.g[1], s.g[2], s.g[3], s.g[4], 0, 0);
        traitement_cont_precedent(0, ifentp - 1);
        source_ = elts;
        return h;
    }
    // One run on an empty contour table: its error (0) and the number of contours kept.
    static int lance(int h, int corner, int open, double d, int* gardes)
    {
        int err = 0;
        p_poche = 1;
        exec_co(h, 0, corner, open, d, &err);
        *gardes = p_poche - 1;
        return err;
    }
    // The elements of the kept contour at table position pos, in order.
    std::vector<elt_trav> contour(int pos) const
    {
        std::vector<elt_trav> out;
        const int last = std::abs(t_poche[pos][0]);
        int i = std::abs(t_trav[last].lien);
        for (int n = 0; n < 2000; n++) {
            out.push_back(t_trav[i]);
            if (i == last || t_trav[i].lien < 1)
                break;
            i = t_trav[i].lien;
        }
        return out;
    }
    // The largest departure of the contour's samples from the distance d to the source.
    double ecart(const std::vector<elt_trav>& c, double d) const
    {
        double pire = 0;
        for (const elt_trav& e : c) {
            if (e.type != 2 && e.type != 3)
                continue;
            for (int k = 0; k <= 50; k++) {
                const double t = k / 50.0;
                double p[2];
                if (e.type == 2)
                    p[0] = e.g[0] + t * (e.g[3] - e.g[0]), p[1] = e.g[1] + t * (e.g[4] - e.g[1]);
                else {
                    const double a = e.g[3] + t * (e.g[4] - e.g[3]);
                    p[0] = e.g[0] + std::fabs(e.g[2]) * std::cos(a), p[1] = e.g[1] + std::fabs(e.g[2]) * std::sin(a);
                }
                double best = 1e300;
                for (const Source& s : source_) {
                    elt_trav x{};
                    x.type = s.type;
                    for (int j = 0; j < 5; j++)
                        x.g[j] = s.g[j];
                    best = std::fmin(best, pdiste_p(p, x));
                }
                pire = std::fmax(pire, std::fabs(best - d));
            }
        }
        return pire;
    }
    static double aire(const std::vector<elt_trav>& c)
    {
        double s = 0, l = 0;
        for (const elt_trav& e : c)
            s += surf_elt_p(e, &l);
        return -s;
    }
    static int arcs(const std::vector<elt_trav>& c)
    {
        int n = 0;
        for (const elt_trav& e : c)
            n += e.type == 3;
        return n;
    }
    std::vector<Source> source_;
};

Source seg(double x1, double y1, double x2, double y2) { return {2, {x1, y1, angle_p(x2 - x1, y2 - y1), x2, y2}}; }

std::vector<Source> carre(double c) { return {seg(0, 0, c, 0), seg(c, 0, c, c), seg(c, c, 0, c), seg(0, c, 0, 0)}; }

TEST_F(OffsetRun, ASquareOffsetInwardsKeepsItsCorners)
{
    const int h = ecrit(11, carre(10));
    int gardes = 0;
    ASSERT_EQ(lance(h, 0, 0, 1.0, &gardes), 0);
    ASSERT_EQ(gardes, 1);
    const std::vector<elt_trav> c = contour(1);
    EXPECT_LT(ecart(c, 1.0), 1e-9);
    EXPECT_NEAR(aire(c), 64.0, 1e-9);
    EXPECT_EQ(arcs(c), 0);
}

// Rounded corners offset inwards by their radius become points: with sharp corners asked, a
// point's continuation meets nothing and a joint follows, as with round ones; both give the
// square of the sides' offsets.
TEST_F(OffsetRun, CornersThatBecomePointsAreJoinedInBothModes)
{
    const double r = 2, c = 10;
    const Source arc_bas = {3, {c - r, r, r, -pi / 2, 0}}, arc_droit = {3, {c - r, c - r, r, 0, pi / 2}};
    const Source arc_haut = {3, {r, c - r, r, pi / 2, pi}}, arc_gauche = {3, {r, r, r, pi, 3 * pi / 2}};
    const int h = ecrit(11, {seg(r, 0, c - r, 0), arc_bas, seg(c, r, c, c - r), arc_droit, seg(c - r, c, r, c), arc_haut,
                             seg(0, c - r, 0, r), arc_gauche});
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        int err = 0, gardes = 0;
        alloue_trav(&err);
        ASSERT_EQ(lance(h, mode, 0, r, &gardes), 0);
        ASSERT_EQ(gardes, 1);
        const std::vector<elt_trav> k = contour(1);
        EXPECT_LT(ecart(k, r), 1e-9);
        EXPECT_NEAR(aire(k), (c - 2 * r) * (c - 2 * r), 1e-9);
        EXPECT_EQ(arcs(k), 0);
    }
}

TEST_F(OffsetRun, AnIslandOffsetOutwardsGetsRoundCornersOrSharpOnes)
{
    // An island runs clockwise once written after its outer contour: its left is outside it.
    ecrit(11, carre(40));
    std::vector<Source> ilot;
    for (const Source& s : carre(10)) {
        Source t = s;
        t.g[0] += 15, t.g[1] += 15, t.g[3] += 15, t.g[4] += 15;
        ilot.push_back(t);
    }
    const int h = ecrit(12, ilot);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        int err = 0, gardes = 0;
        alloue_trav(&err);
        ASSERT_EQ(lance(h, mode, 0, 2.0, &gardes), 0);
        ASSERT_EQ(gardes, 1);
        const std::vector<elt_trav> c = contour(1);
        if (mode == 0) {
            EXPECT_LT(ecart(c, 2.0), 1e-9);
            EXPECT_EQ(arcs(c), 4);
            EXPECT_NEAR(std::fabs(aire(c)), 100 + 4 * 10 * 2 + pi * 4, 1e-9);
        } else {
            // Sharp corners: the sides at the distance, the corners 2 sqrt 2 away.
            EXPECT_NEAR(ecart(c, 2.0), 2 * std::sqrt(2.0) - 2, 1e-9);
            EXPECT_EQ(arcs(c), 0);
            EXPECT_NEAR(std::fabs(aire(c)), 14.0 * 14.0, 1e-9);
        }
    }
}

TEST_F(OffsetRun, AnOffsetThatVanishesKeepsNothing)
{
    const int h = ecrit(11, carre(4));
    int gardes = 0;
    EXPECT_EQ(lance(h, 0, 0, 2.5, &gardes), 0);
    EXPECT_EQ(gardes, 0);
}

TEST_F(OffsetRun, ASlotOffsetInwardsKeepsItsArcs)
{
    // 10 long, radius 3, counter-clockwise.
    const int h = ecrit(11, {seg(0, 0, 10, 0), Source{3, {10, 3, 3, 3 * pi / 2, 5 * pi / 2}}, seg(10, 6, 0, 6),
                             Source{3, {0, 3, 3, pi / 2, 3 * pi / 2}}});
    int gardes = 0;
    ASSERT_EQ(lance(h, 0, 0, 1.0, &gardes), 0);
    ASSERT_EQ(gardes, 1);
    const std::vector<elt_trav> c = contour(1);
    EXPECT_LT(ecart(c, 1.0), 1e-9);
    EXPECT_EQ(arcs(c), 2);
    EXPECT_NEAR(aire(c), 10 * 4 + pi * 4, 1e-9);
}

TEST_F(OffsetRun, ADumbbellSplitsIntoItsTwoEnds)
{
    const int h = ecrit(11, {seg(0, 0, 10, 0), seg(10, 0, 10, 4), seg(10, 4, 14, 4), seg(14, 4, 14, 0),
                             seg(14, 0, 24, 0), seg(24, 0, 24, 10), seg(24, 10, 14, 10), seg(14, 10, 14, 6),
                             seg(14, 6, 10, 6), seg(10, 6, 10, 10), seg(10, 10, 0, 10), seg(0, 10, 0, 0)});
    int gardes = 0;
    ASSERT_EQ(lance(h, 0, 0, 1.5, &gardes), 0);
    ASSERT_EQ(gardes, 2);
    for (int pos : {1, 2}) {
        const std::vector<elt_trav> c = contour(pos);
        EXPECT_GT(t_poche[pos][0], 0);
        EXPECT_LT(ecart(c, 1.5), 1e-9) << pos;
        // The 7 x 7 square and the bulge between the arcs about the neck's corners.
        const double bulge = 2 * (1.5 - (0.5 * std::sqrt(1.25) + 1.125 * std::asin(1 / 1.5)));
        EXPECT_NEAR(aire(c), 49.0 + bulge, 1e-9) << pos;
    }
}

TEST_F(OffsetRun, AnOpenPathGetsHalfCircleCaps)
{
    const int h = ecrit(11, {seg(0, 0, 10, 0), seg(10, 0, 10, 5)});
    int gardes = 0;
    ASSERT_EQ(lance(h, 0, 1, 1.0, &gardes), 0);
    ASSERT_GE(gardes, 1);
    const std::vector<elt_trav> c = contour(1);
    EXPECT_LT(ecart(c, 1.0), 1e-9);
    int debut = 0, bout = 0;
    for (const elt_trav& e : c)
        debut += e.niveau == -2, bout += e.niveau == -1;
    EXPECT_EQ(debut, 1);
    EXPECT_EQ(bout, 1);
    // Half circles of the distance about the path's two ends.
    for (const elt_trav& e : c) {
        if (e.niveau != -2 && e.niveau != -1)
            continue;
        ASSERT_EQ(e.type, 3);
        EXPECT_EQ(e.g[2], 1.0);
        EXPECT_NEAR(std::fabs(e.g[4] - e.g[3]), pi, 1e-12);
        EXPECT_NEAR(e.g[0], e.niveau == -2 ? 0.0 : 10.0, 1e-12);
        EXPECT_NEAR(e.g[1], e.niveau == -2 ? 0.0 : 5.0, 1e-12);
    }

}

}  // namespace
