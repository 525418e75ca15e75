// Superposed segments of a line drawing in annex database 2: the rules as a table of cases, and
// random drawings against a plain sweep of each line written here; the visibility of a block's
// line against its box edges.
#include "ba_dem.h"
#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ba_ini.h"
#include "ge_blo_mat.h"
#include "lw_rnd.h"
#include "lw_bloc.h"
#include "lw_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using lwtest::Seg;
using lwtest::sweep;

class Superposed : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        ASSERT_EQ(ouvre_bdd_annexe(2), 0);
        ASSERT_EQ(passerelle_bdd(2), 2);
        // The drawing's tolerance, as a piece read into the annex gives it.
        tolc_bdd_uni_gen[2] = tolC = 0.0001;
        // Elements up to 4 are never touched: fillers.
        while (dernier_elt() < 4)
            ASSERT_GT(aj_bdd_elt(), 0);
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        WorkDir::TearDown();
    }
    static int segment(const Seg& s)
    {
        const int n = aj_bdd_elt();
        e_type(2, n);
        const double p[6] = {s.x0, s.y0, 0, s.x1, s.y1, 0};
        e_tabfca(3, 2, p, n);
        e_trait(s.trait, n);
        e_exis(n);
        return n;
    }
    static int arc(int type, double cx, double cy, double r)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        const double p[9] = {cx + r, cy, 0, cx - r, cy, 0, cx, cy, 0};
        e_tabfca(3, 3, p, n);
        e_exis(n);
        return n;
    }
    // The segments still there among first..last.
    static std::vector<int> restent(int first, int last)
    {
        passerelle_bdd(2);
        std::vector<int> r;
        for (int n = first; n <= last; n++)
            if (valid_elt(n))
                r.push_back(n);
        return r;
    }
};

// Segments numbered in order after the fillers (5, 6, ...); ind_ep given by its offset among
// them (the element numbered 5 + offset); the survivors by offset.
struct Cas {
    const char* quoi;
    std::vector<Seg> segments;
    int ind_ep; // offset of the last element of the older drawing
    std::vector<int> restent;
};

TEST_F(Superposed, TheRulesOfTheCaseTable)
{
    const std::vector<Cas> cas = {
        {"identical, same style, old: the higher goes", {{0, 0, 10, 0, 1}, {0, 0, 10, 0, 1}}, 5, {0}},
        {"identical, the higher new and thin: counted as thickness 2, the older goes",
         {{0, 0, 10, 0, 101}, {0, 0, 10, 0, 101}}, 0, {1}},
        {"end to end on one line: both stay", {{0, 0, 10, 0, 1}, {10, 0, 20, 0, 1}}, 5, {0, 1}},
        {"partial overlap: both stay", {{0, 0, 10, 0, 1}, {5, 0, 15, 0, 1}}, 5, {0, 1}},
        {"nested, equal thickness, container of lower type: the contained goes",
         {{0, 0, 20, 0, 101}, {5, 0, 15, 0, 102}}, 5, {0}},
        {"nested, equal thickness, container of higher type: both stay",
         {{0, 0, 20, 0, 102}, {5, 0, 15, 0, 101}}, 5, {0, 1}},
        {"nested, same type, thicker container: the contained goes", {{0, 0, 20, 0, 301}, {5, 0, 15, 0, 101}}, 5, {0}},
        {"nested, same type, thinner container: both stay", {{0, 0, 20, 0, 101}, {5, 0, 15, 0, 301}}, 5, {0, 1}},
        {"same style, the earlier contained: it goes and the search goes on",
         {{5, 0, 15, 0, 1}, {0, 0, 20, 0, 1}}, 5, {1}},
        {"equal extents, lower type examined: the earlier goes", {{0, 0, 10, 0, 102}, {0, 0, 10, 0, 101}}, 5, {1}},
        {"equal extents, higher type examined: it goes", {{0, 0, 10, 0, 101}, {0, 0, 10, 0, 102}}, 5, {0}},
        {"shorter than the tolerance: deleted", {{3, 3, 3, 3.00001, 1}, {0, 0, 10, 0, 1}}, 5, {1}},
        {"another line: both stay", {{0, 0, 10, 0, 1}, {0, 1, 10, 1, 1}}, 5, {0, 1}},
        {"vertical, the dominant axis y", {{2, 0, 2, 10, 1}, {2, 3, 2, 7, 1}}, 5, {0}},
        {"a new segment examined counts as thickness 2 whatever its trait",
         {{0, 0, 20, 0, 301}, {5, 0, 15, 0, 901}}, 0, {0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        SetUp();
        std::vector<int> n;
        for (const Seg& s : c.segments)
            n.push_back(segment(s));
        lwk_suppress_confondus(tolC, n[0] + c.ind_ep);
        std::vector<int> attendu;
        for (int k : c.restent)
            attendu.push_back(n[size_t(k)]);
        EXPECT_EQ(restent(n.front(), n.back()), attendu);
        TearDown();
    }
}

TEST_F(Superposed, ChordsOfArcsAndCirclesGoOnlyAmongTheOlder)
{
    const int a = segment({10, 0, 0, 10, 1});    // a chord of the circle of radius 10
    const int b = segment({10, 0, -10, 0, 1});   // a diameter
    const int c = segment({10, 0, 0, 9, 1});     // not a chord
    const int cercle = arc(6, 0, 0, 10);
    const int d = segment({0, 10, -10, 0, 1});   // a chord, but newer than the drawing
    lwk_suppress_confondus(tolC, cercle);
    EXPECT_EQ(restent(a, d), (std::vector<int>{c, cercle, d}));
    EXPECT_FALSE(valid_elt(b));
    // A deleted arc deletes nothing.
    SetUp();
    const int e = segment({10, 0, 0, 10, 1});
    const int f = arc(3, 0, 0, 10);
    sup_bdd_elt(f);
    lwk_suppress_confondus(tolC, f);
    EXPECT_EQ(restent(e, e), (std::vector<int>{e}));
}

TEST_F(Superposed, RandomDrawingsAgreeWithAPlainSweepOfEachLine)
{
    std::mt19937 g(31);
    std::uniform_int_distribution<int> coord(0, 12), kind(0, 2), line(0, 3), pick(0, 3);
    const int traits[] = {1, 2, 101, 201};
    size_t supprimes = 0;
    for (int tirage = 0; tirage < 60; tirage++) {
        SCOPED_TRACE(tirage);
        SetUp();
        std::vector<Seg> s;
        const int count = 20 + tirage * 3;
        for (int k = 0; k < count; k++) {
            const int kk = kind(g), l = line(g), t = traits[pick(g)];
            double a = coord(g), b = coord(g);
            if (k % 17 == 0)
                b = a;
            if (kk == 0)
                s.push_back({a, double(l), b, double(l), t});
            else if (kk == 1)
                s.push_back({double(l), a, double(l), b, t});
            else
                s.push_back({a, a + l, b, b + l, t});
        }
        std::vector<int> n;
        for (const Seg& q : s)
            n.push_back(segment(q));
        const int ind_ep = n[size_t(count * 2 / 3)];
        lwk_suppress_confondus(tolC, ind_ep);
        const std::set<int> attendu = sweep(s, n[0], ind_ep, tolC);
        std::set<int> vu;
        for (int e : n)
            if (!valid_elt(e))
                vu.insert(e);
        EXPECT_EQ(vu, attendu);
        supprimes += vu.size();
        TearDown();
    }
    // The draws exercise the rules: a good part of their segments go.
    EXPECT_GT(supprimes, 1000u);
}

TEST(SegmentsOnALine, TheContainedTestAlongTheDominantAxis)
{
    const struct {
        double a[6], b[6];
        int attendu;
    } cas[] = {
        {{2, 0, 0, 8, 0, 0}, {0, 0, 0, 10, 0, 0}, 1},  // inside
        {{0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}, 1}, // equal
        {{0, 0, 0, 12, 0, 0}, {0, 0, 0, 10, 0, 0}, 0}, // longer
        {{2, 0, 0, 8, 0, 0}, {0, 1, 0, 10, 1, 0}, 0},  // parallel line
        {{0, 2, 0, 0, 8, 0}, {0, 0, 0, 0, 10, 0}, 1},  // vertical
        {{1, 1, 0, 4, 4, 0}, {0, 0, 0, 5, 5, 0}, 1},   // diagonal
    };
    for (const auto& c : cas) {
        double a[6], b[6];
        std::copy(c.a, c.a + 6, a);
        std::copy(c.b, c.b + 6, b);
        double v[2] = {a[3] - a[0], a[4] - a[1]};
        const double l = std::hypot(v[0], v[1]);
        EXPECT_EQ(lwk_test_deux_segments_confondus(1e-6, a, b, v, v[0] / l, v[1] / l), c.attendu) << c.a[0];
    }
}

} // namespace

namespace {

// A block of 10 x 5 x 3 seen from above in window 1 (its own plane: nothing projected), with one
// extra edge along its front; the flags of its edges and its visibility mode as given.
class BlockLines : public Superposed {
protected:
    static int bloc(int mode, std::vector<int> visibles, int drapeau_extra)
    {
        return lwtest::bloc_10_5_3(mode, visibles, drapeau_extra);
    }
};

TEST_F(BlockLines, ALineIsVisibleWhereTheEdgesItLiesOnAre)
{
    const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(ma[1], dessus, sizeof dessus);
    np[1] = 1;
    double devant[6] = {2, 0, 0, 8, 0, 0}, milieu[6] = {2, 2.5, 0, 8, 2.5, 0}, point[6] = {4, 0, 0, 4, 0, 0};
    // Edges 4 and 6 run along the front (corners 0-1 and 4-5).
    const struct {
        const char* quoi;
        int mode;
        std::vector<int> visibles;
        int extra;
        double* ligne;
        int attendu;
    } cas[] = {
        {"both front edges visible", 0, {4, 6}, 0, devant, 1},
        {"one front edge hidden", 0, {4}, 0, devant, 0},
        {"both hidden", 0, {}, 0, devant, 0},
        {"both hidden, the visible extra edge along them", 0, {}, 1, devant, 1},
        {"on no edge", 0, {}, 0, milieu, 1},
        {"a point", 0, {4, 6}, 0, point, 0},
        {"mode 1: every box edge visible", 1, {}, 0, devant, 1},
        {"mode 1: the extra edges ignored", 1, {}, 0, milieu, 1},
        {"mode 2: the extra edge's byte 7 shows edge 6 only", 2, {}, 7, devant, 0},
        {"mode 2: edge 4 visible, byte 7 shows edge 6", 2, {4}, 7, devant, 1},
        {"mode 2: byte 0 shows nothing", 2, {4}, 0, devant, 0},
    };
    for (const auto& c : cas) {
        const int n = bloc(c.mode, c.visibles, c.extra);
        EXPECT_EQ(lwk_test_segment_visible(1, n, c.ligne), c.attendu) << c.quoi;
    }
}

} // namespace
