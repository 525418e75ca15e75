// Hatching of parameter-plane zones: polygons to and from the element buffer, hatch lines of
// random zones against the test's own crossings, the spacing rules, and a caller's buffer and
// tolerance found as they were.
#include "ba_tam_test.h"
#include "fa_test.h"

#include <cstring>
#include <random>

#include "fa_hac.h"
#include "tk.h"
#include "tk_test.h"

namespace {

using fatest::intervalles;
using tamtest::Entree;

// With ferme the first point is appended again, so four corners give five points, and pts must not
// be empty. Without it the result is a plain list, used below for hatch positions. The caller
// frees it.
PG3 polygone(const std::vector<std::array<double, 2>>& pts, bool ferme = true)
{
    PG3 p = PG3pg0;
    for (const auto& q : pts)
        EXPECT_EQ(PG3pgappend({q[0], q[1], 0}, &p), 0);
    if (ferme) {
        EXPECT_EQ(PG3pgappend({pts[0][0], pts[0][1], 0}, &p), 0);
    }
    p.close = ferme;
    return p;
}

LPG3 zone_de(const std::vector<std::vector<std::array<double, 2>>>& contours)
{
    LPG3 z = PG3lpg0;
    for (const auto& c : contours) {
        PG3 p = polygone(c);
        EXPECT_EQ(PG3lpgappend(&p, &z), 0);
        // The zone is used after p is freed, so this relies on PG3lpgappend giving z its own
        // points.
        PG3pgfree(&p);
    }
    return z;
}

class Hachures : public tamtest::Tampon {
protected:
    // gtest builds a new fixture for each test, so the sequence restarts from this seed and does
    // not depend on which tests ran before.
    std::mt19937 rng_{78113};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    std::vector<std::vector<std::array<double, 2>>> zone_aleatoire(int trous)
    {
        return fatest::zone_aleatoire(rng_, trous);
    }
};

TEST_F(Hachures, PolygonsToBufferAndBack)
{
    // A closed polygon of n corners takes n segments, and one gap entry stands between neighbours:
    // 3 + 1 + 4 = 8 entries for two polygons, 3 * 3 + 2 = 11 for three triangles.
    const struct {
        const char* what;
        std::vector<std::vector<std::array<double, 2>>> polys;
        int entries, gaps;
    } table[] = {
        {"one polygon of 5 points", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 4, 0},
        {"two polygons", {{{0, 0}, {1, 0}, {1, 1}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}}, 3 + 1 + 4, 1},
        {"three polygons", {{{0, 0}, {1, 0}, {1, 1}}, {{2, 2}, {3, 2}, {3, 3}}, {{5, 5}, {6, 5}, {6, 6}}}, 11, 2},
    };
    for (const auto& e : table) {
        ouvre(500);
        // Occupies entry 0, so that first == 1 below shows the zone is added after what the buffer
        // already holds.
        tamtest::pose(tamtest::segment(-5, -5, -4, -4));
        LPG3 z = zone_de(e.polys);
        int first = -1, last = -1;
        ASSERT_EQ(lpg_tam(z, &first, &last), 0) << e.what;
        EXPECT_EQ(first, 1) << e.what;
        EXPECT_EQ(last - first + 1, e.entries) << e.what;
        int gaps = 0;
        for (int n = first; n <= last; n++) {
            const Entree t = tamtest::lit(n);
            // Type 0 marks a gap; it carries the same layer and colour as the segments, but its
            // nine values must all be zero.
            gaps += t.type == 0;
            EXPECT_EQ(t.couche, 1);
            EXPECT_EQ(t.couleur, 1);
            if (t.type == 0) {
                EXPECT_EQ(std::vector<double>(t.v, t.v + 9), std::vector<double>(9, 0.0));
            }
        }
        EXPECT_EQ(gaps, e.gaps) << e.what;
        LPG3 back = PG3lpg0;
        ASSERT_EQ(tam_lpg(first, last, 0.001, &back), 0);
        ASSERT_EQ(back.n, z.n) << e.what;
        for (int k = 0; k < z.n; k++) {
            // The counts include the repeated first point, so the closing point has to come back
            // as well.
            ASSERT_EQ(back.l[k].n, z.l[k].n);
            for (int i = 0; i < z.l[k].n; i++) {
                EXPECT_EQ(back.l[k].p[i].x, z.l[k].p[i].x);
                EXPECT_EQ(back.l[k].p[i].y, z.l[k].p[i].y);
            }
        }
        PG3lpgfree(&back);
        PG3lpgfree(&z);
    }
}

// Arcs come back as chords of points on the circle.
TEST_F(Hachures, ArcsComeBackAsChords)
{
    // The segment ends at (1, 0), where the quarter circle about the origin begins; being joined
    // there, the two must come back as one polygon.
    const int first = tamtest::pose(tamtest::segment(0, -1, 1, 0));
    const int last = tamtest::pose(tamtest::arc(0, 0, 1, 0, M_PI / 2));
    LPG3 back = PG3lpg0;
    ASSERT_EQ(tam_lpg(first, last, 0.001, &back), 0);
    ASSERT_EQ(back.n, 1);
    EXPECT_GT(back.l[0].n, 10);
    // Starts at 1 because point 0 is the start of the segment, not a point of the arc.
    for (int i = 1; i < back.l[0].n; i++)
        EXPECT_NEAR(std::hypot(back.l[0].p[i].x, back.l[0].p[i].y), 1, 1e-12);
    // A quarter turn from (1, 0) ends at (0, 1), so the last chord must reach the true end of the
    // arc.
    EXPECT_NEAR(back.l[0].p[back.l[0].n - 1].y, 1, 1e-12);
    PG3lpgfree(&back);
}

// Collinear pieces form one line; a turn starts the next; marks every tenth of the range.
TEST_F(Hachures, SegmentsGroupIntoLines)
{
    const int first = tamtest::pose(tamtest::segment(0, 1, 0.3, 1));
    tamtest::pose(tamtest::segment(0.6, 1, 1, 1));
    tamtest::pose(tamtest::segment(0, 2, 1, 2));
    for (int k = 0; k < 20; k++)
        tamtest::pose(tamtest::segment(k, 3, k + 0.5, 3));
    const int last = tamtest::pose(tamtest::segment(0, 4, 0, 5));
    LLPG3 lines = PG3llpg0;
    PG3 marks = PG3pg0;
    ASSERT_EQ(tam_llpg(first, last, &lines, 1, &marks), 0);
    // The four lines are y = 1, y = 2, y = 3 and the vertical at x = 0. The step from y = 1 to y =
    // 2 starts a new line although the direction stays the same.
    ASSERT_EQ(lines.n, 4);
    EXPECT_EQ(lines.l[0].n, 2);
    // The hole between 0.3 and 0.6 does not end the line, but it is kept: the second piece still
    // starts at 0.6.
    EXPECT_EQ(lines.l[0].l[1].p[0].x, 0.6);
    EXPECT_EQ(lines.l[1].n, 1);
    EXPECT_EQ(lines.l[2].n, 20);
    EXPECT_EQ(lines.l[3].n, 1);
    // There are 24 segments, and a tenth of that rounded down is 2, so every second one is marked:
    // 12 marks. The first sits at the middle of the first piece, (0 + 0.3) / 2 = 0.15.
    EXPECT_EQ(marks.n, 12);
    EXPECT_EQ(marks.p[0].x, 0.15);
    PG3llpgfree(&lines);
    PG3pgfree(&marks);
}

// Every hatch piece lies inside the zone with its ends on the contours: the pieces of each line
// are the line's inside intervals found here.
TEST_F(Hachures, RandomZonesAgainstOwnCrossings)
{
    int seen = 0;
    for (int k = 0; k < 30; k++) {
        const auto z = zone_aleatoire(k % 3);
        LPG3 zone = zone_de(z);
        for (const bool vertical : {false, true}) {
            // The two positions differ by 0.05 in both x and y, so the same list serves the
            // horizontal and the vertical lines.
            PG3 pos = polygone({{0, 0}, {0.05, 0.05}}, false);
            LPG3 paths = PG3lpg0;
            LLPG3 lines = PG3llpg0;
            ASSERT_EQ(hachurer_lpg(pos, zone, 1, vertical ? piC * 0.5 : piC, 0, 0, 1, &paths, &lines), 0);
            EXPECT_GT(lines.n, 8);
            std::vector<double> hauteurs;
            for (int l = 0; l < lines.n; l++) {
                // The line's own coordinate is read from its first piece, so the test assumes
                // nothing about where the lines fall; the spacing is checked separately further
                // down.
                const double c = vertical ? lines.l[l].l[0].p[0].x : lines.l[l].l[0].p[0].y;
                std::vector<std::array<double, 2>> morceaux;
                for (int m = 0; m < lines.l[l].n; m++) {
                    const PG3& s = lines.l[l].l[m];
                    ASSERT_EQ(s.n, 2);
                    EXPECT_NEAR(vertical ? s.p[1].x : s.p[1].y, c, 1e-12);
                    const double a = vertical ? s.p[0].y : s.p[0].x, b = vertical ? s.p[1].y : s.p[1].x;
                    // A piece may run in either direction and the pieces may come in any order,
                    // hence the min and max here and the sort before comparing.
                    morceaux.push_back({std::min(a, b), std::max(a, b)});
                }
                std::sort(morceaux.begin(), morceaux.end());
                const auto attendu = intervalles(z, c, vertical);
                // Must stop the test on a mismatch, as the loop below indexes both lists by the
                // expected count.
                ASSERT_EQ(morceaux.size(), attendu.size()) << k << " at " << c;
                for (size_t i = 0; i < attendu.size(); i++) {
                    EXPECT_NEAR(morceaux[i][0], attendu[i][0], 1e-9) << k;
                    EXPECT_NEAR(morceaux[i][1], attendu[i][1], 1e-9) << k;
                }
                hauteurs.push_back(c);
                seen++;
            }
            std::sort(hauteurs.begin(), hauteurs.end());
            // Neighbouring lines must be exactly one step apart, so a line left out inside the
            // zone would show as a difference of 0.1.
            for (size_t i = 1; i < hauteurs.size(); i++)
                EXPECT_NEAR(hauteurs[i] - hauteurs[i - 1], 0.05, 1e-9);
            PG3llpgfree(&lines);
            PG3lpgfree(&paths);
            PG3pgfree(&pos);
        }
        PG3lpgfree(&zone);
    }
    // Guards against passing on nothing: 30 zones in two directions, with at least 9 lines each,
    // make 540.
    EXPECT_GT(seen, 500);
}

// The heights of the lines over the rectangle [0, 2] x [0.1, 2] (angle 0 or pi: horizontal
// lines), unscaled.
std::vector<double> hauteurs(const std::vector<std::array<double, 2>>& positions, double angle, int absolu)
{
    std::vector<std::array<double, 2>> carre = {{0, 0.1}, {2, 0.1}, {2, 2}, {0, 2}};
    LPG3 zone = zone_de({carre});
    PG3 pos = polygone(positions, false);
    LPG3 paths = PG3lpg0;
    LLPG3 lines = PG3llpg0;
    // EXPECT and not ASSERT, because the function returns a value. paths must be passed even
    // though only the lines are read.
    EXPECT_EQ(hachurer_lpg(pos, zone, 1, angle, absolu, 0, 0, &paths, &lines), 0);
    std::vector<double> h;
    for (int l = 0; l < lines.n; l++)
        h.push_back(lines.l[l].l[0].p[0].y);
    // Sorted from the top down, whichever way the hatching ran, to match the order of the expected
    // lists.
    std::sort(h.rbegin(), h.rend());
    PG3llpgfree(&lines);
    PG3lpgfree(&zone);
    PG3pgfree(&pos);
    return h;
}

TEST_F(Hachures, SpacingRules)
{
    // Turned by -pi the lines run up from the bottom, at angle 0 down from the top; a spacing
    // of 0 is raised to the smallest one, e.
    const double e = 1e-4;
    // Differences between positions are the spacings, and the last one repeats. Row 1 starts at
    // the bottom, 0.1, and adds 0.25 up to 1.85, as 2.1 is outside. In row 2 the differences are 1
    // and 0.2; the latter becomes 0.5, giving 1.1 and 1.6. In row 3 they are 0, 0.5, 0.3, 0.2: the
    // first becomes e, the rest are taken backwards as 0.2, 0.3, 0.5, then 0.5 again.
    const struct {
        const char* what;
        std::vector<std::array<double, 2>> positions;
        double angle;
        int absolu;
        std::vector<double> attendu;
    } table[] = {
        {"one difference", {{0, 0}, {0.25, 0}}, piC, 0, {1.85, 1.6, 1.35, 1.1, 0.85, 0.6, 0.35}},
        {"last raised to half the one before", {{0, 0}, {1, 0}, {1.2, 0}}, piC, 0, {1.6, 1.1}},
        {"angle 0 reverses after the first", {{0, 0}, {0, 0}, {0.5, 0}, {0.8, 0}, {1, 0}}, 0, 0,
         {2 - e, 2 - e - 0.2, 2 - e - 0.5, 2 - e - 1, 2 - e - 1.5}},
        {"absolute positions", {{-1, 0}, {0.5, 0}, {1, 0}, {3, 0}}, piC, 1, {1 + e, 0.5 + e, 0.1 + e}},
    };
    // In the absolute row, -1 lies below the rectangle and still yields a line just above its
    // bottom, at 0.1 + e; 0.5 and 1 are shifted by the same e, and 3, above the top, yields none.
    for (const auto& c : table) {
        const auto h = hauteurs(c.positions, c.angle, c.absolu);
        ASSERT_EQ(h.size(), c.attendu.size()) << c.what;
        for (size_t i = 0; i < h.size(); i++)
            EXPECT_NEAR(h[i], c.attendu[i], 1e-9) << c.what << " " << i;
    }
}

// With paths, the lines are linked into polylines whose points all lie in the zone.
TEST_F(Hachures, PathsStayInTheZone)
{
    // The hole's corners are listed clockwise, against the counter-clockwise outer square.
    LPG3 zone = zone_de({{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}, {{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}}});
    PG3 pos = polygone({{0, 0}, {0.1, 0.1}}, false);
    LPG3 paths = PG3lpg0;
    LLPG3 lines = PG3llpg0;
    ASSERT_EQ(hachurer_lpg(pos, zone, 1, piC, 0, 1, 1, &paths, &lines), 0);
    ASSERT_GT(paths.n, 0);
    int points = 0;
    for (int k = 0; k < paths.n; k++)
        for (int i = 0; i < paths.l[k].n; i++) {
            const P3 p = paths.l[k].p[i];
            EXPECT_GE(p.x, 0.1 - 1e-9);
            EXPECT_LE(p.x, 0.9 + 1e-9);
            // Rejects only points strictly inside the hole, since the ends of hatch pieces lie on
            // its border.
            EXPECT_FALSE(p.x > 0.4 + 1e-9 && p.x < 0.6 - 1e-9 && p.y > 0.4 + 1e-9 && p.y < 0.6 - 1e-9);
            points++;
        }
    EXPECT_GE(points, 2 * 7);
    PG3lpgfree(&paths);
    PG3llpgfree(&lines);
    PG3lpgfree(&zone);
    PG3pgfree(&pos);
}

// A caller's buffer: its entries, its current element and the tolerance are as they were after a
// hatching that succeeds and after ones that fail; without one, none is left behind.
TEST_F(Hachures, CallersBufferAndToleranceStay)
{
    LPG3 zone = zone_de({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    PG3 pos = polygone({{0, 0}, {0.1, 0}}, false);
    const double tol = tolC;
    // The three rows end a hatching at different stages. The last shows that hachure_uv, given its
    // spacings directly, refuses 0, whereas hachurer_lpg raises a zero difference to a small step.
    const struct {
        const char* what;
        int cap, code;
        double spacing;
    } table[] = {
        {"hatching done", 500, 0, 0.1},
        {"buffer full while writing the zone", 7, TAM_PLEIN, 0.1},
        {"hatcher refuses its spacing", 500, TAM_VALEUR_NULLE, 0.0},
    };
    for (const auto& c : table) {
        ouvre(c.cap);
        tamtest::pose(tamtest::segment(5, 5, 6, 6));
        tamtest::pose(tamtest::arc(0, 0, 2, 0, 1));
        tamtest::pose(tamtest::segment(7, 7, 8, 8));
        raz_tam();
        // Nine different nonzero values go into the current element, so a reset or an overwrite by
        // the hatching cannot go unnoticed.
        const double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        e_fcatam(v);
        const auto avant = tamtest::table();
        BUF_TAM courant;
        // A byte copy, padding included, so that the memcmp after the call can compare the whole
        // structure.
        std::memcpy(&courant, buf_tam, sizeof courant);
        LD pas = Tld0;
        Tldappend(c.spacing, &pas);
        LPG3 paths = PG3lpg0;
        LLPG3 lines = PG3llpg0;
        EXPECT_EQ(hachure_uv(zone, 1, piC, 0, pas, &paths, &lines), c.code) << c.what;
        EXPECT_EQ(tolC, tol) << c.what;
        EXPECT_TRUE(tamtest::table() == avant) << c.what;
        EXPECT_EQ(std::memcmp(&courant, buf_tam, sizeof courant), 0) << c.what;
        if (c.code == 0) {
            EXPECT_GE(lines.n, 9);
        }
        // These run after the failing rows too, so the lists must still be fit to free when an
        // error is returned.
        PG3llpgfree(&lines);
        PG3lpgfree(&paths);
        Tldfree(&pas);
    }
    // An empty buffer of the caller's is still there, still empty.
    ouvre(500);
    LPG3 paths = PG3lpg0;
    LLPG3 lines = PG3llpg0;
    ASSERT_EQ(hachurer_lpg(pos, zone, 1, piC, 0, 1, 1, &paths, &lines), 0);
    // dernier_tam() gives -1 both for an empty buffer and after the buffer is released, so the
    // pointer is checked as well; the next pose then has to land in entry 0.
    EXPECT_NE(buf_tam, nullptr);
    EXPECT_EQ(dernier_tam(), -1);
    EXPECT_EQ(tamtest::pose(tamtest::segment(0, 0, 1, 1)), 0);
    PG3llpgfree(&lines);
    PG3lpgfree(&paths);
    // From here on there is no buffer of the caller's: the hatching must find its own and leave
    // none behind.
    desallocation_tampon(nullptr);
    ASSERT_EQ(dernier_tam(), -1);
    ASSERT_EQ(hachurer_lpg(pos, zone, 1, piC, 0, 1, 1, &paths, &lines), 0);
    EXPECT_GT(lines.n, 0);
    EXPECT_EQ(dernier_tam(), -1);
    EXPECT_EQ(tolC, tol);
    // The zone itself is not moved by the scaled run.
    EXPECT_EQ(zone.l[0].p[1].x, 1.0);
    EXPECT_EQ(zone.l[0].p[2].y, 1.0);
    PG3llpgfree(&lines);
    PG3lpgfree(&paths);
    PG3lpgfree(&zone);
    PG3pgfree(&pos);
}

TEST_F(PolyBase, IsoFreeGivesBackWhatEachKindHolds)
{
    // Kinds 3 and 4 also hold a knot array. w is the size of one point in bytes, 24 for three
    // doubles and 32 for four, so the block allocated has to match what iso_free works out from
    // the kind and the counts.
    const struct {
        int kind, np, nk;
        unsigned w;
        bool knots;
    } table[] = {{1, 5, 0, 24, false}, {2, 5, 0, 32, false}, {3, 6, 10, 24, true},
                 {4, 6, 10, 32, true}, {5, 16, 0, 24, false}};
    for (const auto& e : table) {
        auto* p = static_cast<double*>(mallocC(e.np * e.w));
        auto* k = e.knots ? static_cast<double*>(mallocC(e.nk * 8u)) : nullptr;
        // Makes the zero below meaningful: something was really held before the call.
        EXPECT_GT(usage(), 0);
        EXPECT_EQ(iso_free(e.kind, p, k, e.np, e.nk), 0);
        EXPECT_EQ(usage(), 0) << e.kind;
    }
    // An unknown kind with nothing to free is accepted and returns 0.
    EXPECT_EQ(iso_free(7, nullptr, nullptr, 5, 5), 0);
}

}  // namespace
