// Hatch lines over contour sets of the buffer table against a scanline of our own, the point
// in a contour against an even-odd count, and the navigation in a contour set.
#include "ba_tam_test.h"

#include "bd_loc.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace tamtest;

namespace {

using TamHachures = Tampon;
using TamPointContour = Tampon;
using TamNavigation = Tampon;

using Poly = std::vector<std::array<double, 2>>;

// Bytes handed out by the tracked allocator.
int64_t octets_utilises()
{
    // Bytes in use are what the allocator has obtained, nb_incr times maxloc, less what is free:
    // the unused remainder plus every hole. Two equal readings around a call therefore show that
    // it kept no memory.
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    if (!e.cree)
        return 0;
    int64_t libres = e.reste;
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); i++)
        libres += t;
    // The count is widened to 64 bits before the multiplication, so a large total cannot overflow
    // an int.
    return int64_t(e.nb_incr) * e.maxloc - libres;
}

// The contours as entries, separators between them.
std::vector<Entree> entrees(const std::vector<Poly>& contours)
{
    // Contours of 4 and 4 vertices give 9 entries: sides 0 to 3, a type 0 separator at 4, sides 5
    // to 8. There is no separator before the first contour or after the last, so the range of a
    // set begins and ends on a side.
    std::vector<Entree> e;
    for (size_t c = 0; c < contours.size(); c++) {
        if (c > 0) {
            Entree s;
            s.type = 0;
            e.push_back(s);
        }
        const Poly& p = contours[c];
        for (size_t i = 0; i < p.size(); i++) {
            // The modulo joins the last vertex to the first, so a contour must be given without
            // repeating its first point; a repeat would add a side of zero length.
            const auto a = p[i], b = p[(i + 1) % p.size()];
            e.push_back(segment(a[0], a[1], b[0], b[1]));
        }
    }
    return e;
}

std::array<double, 2> tourne(std::array<double, 2> p, double a)
{
    // Positive angles turn counter-clockwise. Turning by minus the hatch angle makes the hatch
    // lines horizontal, which lets the checks compare plain heights and abscissas.
    return {std::cos(a) * p[0] - std::sin(a) * p[1], std::sin(a) * p[0] + std::cos(a) * p[1]};
}

// Even-odd scanline of the contours at height y: the inside intervals, merged.
std::vector<std::array<double, 2>> scanline(const std::vector<Poly>& contours, double y)
{
    std::vector<double> xs;
    for (const Poly& p : contours)
        for (size_t i = 0; i < p.size(); i++) {
            const auto a = p[i], b = p[(i + 1) % p.size()];
            // A vertex exactly at y counts as below it. A contour passing through the vertex then
            // gives one crossing, and one that merely touches y there gives none or two, so the
            // count stays even. Horizontal sides fail the test as well, which keeps the division
            // away from zero. The side (0,0)-(4,2) at y = 1 gives x = 0 + 1 * 4 / 2 = 2.
            if ((a[1] > y) != (b[1] > y))
                xs.push_back(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]));
        }
    std::sort(xs.begin(), xs.end());
    std::vector<std::array<double, 2>> iv;
    // Sorted crossings alternate between entering and leaving, across all contours together: with
    // an island, crossings 0, 4, 6, 10 give the intervals 0-4 and 6-10, whichever way the island
    // runs.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
        iv.push_back({xs[i], xs[i + 1]});
    return iv;
}

// Hatch entries posdeb .. posfin turned by -angle, grouped by height, merged where they meet.
std::map<long, std::vector<std::array<double, 2>>> lignes(int posdeb, int posfin, double angle,
                                                          double pas_y)
{
    // The key is the height in units of pas_y, rounded, so that rounding errors in the turned ends
    // do not split a line. Two lines must be further apart than pas_y to keep separate keys.
    std::map<long, std::vector<std::array<double, 2>>> l;
    for (int n = posdeb; n <= posfin; n++) {
        const Entree e = lit(n);
        EXPECT_EQ(e.type, 2);
        const auto a = tourne({e.v[0], e.v[1]}, -angle), b = tourne({e.v[3], e.v[4]}, -angle);
        EXPECT_NEAR(a[1], b[1], 1e-7);
        EXPECT_LE(a[0], b[0] + 1e-9);  // the left end first
        auto& v = l[std::lround(a[1] / pas_y)];
        // A hatch starting where the previous one at that height ended extends it. This looks at
        // the last interval alone, so it relies on the entries of a line coming left to right.
        if (!v.empty() && std::fabs(v.back()[1] - a[0]) < 1e-6)
            v.back()[1] = b[0];
        else
            v.push_back({a[0], b[0]});
    }
    return l;
}

Poly polygone_etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
{
    // Vertex i falls between 0.2 and 0.8 of the i-th of n equal sectors, so the angles strictly
    // increase and no two vertices coincide. With n = 6 the first lies between 12 and 48 degrees,
    // the second between 72 and 108. The radius is drawn between r0 and r1.
    std::uniform_real_distribution<double> u(0, 1);
    Poly p;
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / n, r = r0 + (r1 - r0) * u(g);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// An outer star of nv vertices and ni islands, none touching another.
std::vector<Poly> region_aleatoire(std::mt19937& g, int nv, int ni)
{
    // With six or more outer vertices, neighbours are at most 1.6 * 60 = 96 degrees apart, so no
    // outer side comes nearer the centre than 40 * cos(48°), about 26.8. Islands reach at most 22
    // + 3 = 25 and so stay inside; raising either bound, or using fewer vertices, could break
    // this.
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Poly> c = {polygone_etoile(g, nv, 0, 0, 40, 50)};
    std::vector<std::array<double, 3>> places;
    // The limit on tries ends the search when the islands no longer fit, in which case fewer than
    // ni are returned.
    for (int tries = 0; int(places.size()) < ni && tries < 10000; tries++) {
        // The square root spreads the centres evenly over the disc of radius 22; without it they
        // would crowd towards the middle.
        const double r = 1 + 2 * u(g), d = 22 * std::sqrt(u(g)), a = 2 * M_PI * u(g);
        const std::array<double, 3> p = {d * std::cos(a), d * std::sin(a), r};
        bool libre = true;
        // The circles around two islands must be more than 0.5 apart: radii 2 and 1.5 need centres
        // more than 4 apart. Since an island stays within its own circle, the islands cannot
        // touch.
        for (const auto& q : places)
            libre = libre && std::hypot(p[0] - q[0], p[1] - q[1]) > p[2] + q[2] + 0.5;
        if (!libre)
            continue;
        places.push_back(p);
        Poly ile = polygone_etoile(g, 3 + int(u(g) * 6), p[0], p[1], r / 2, r);
        // About half the islands run the other way, so the hatching must give the same lines
        // whatever the direction of an inner contour.
        if (u(g) < 0.5)
            std::reverse(ile.begin(), ile.end());
        c.push_back(ile);
    }
    return c;
}

// Hatches the region and checks every line against the scanline.
void compare(const std::vector<Poly>& contours, double angle, const std::vector<double>& pas,
             const char* quoi)
{
    const std::vector<Entree> e = entrees(contours);
    const int ideb = pose_tout(e), ifin = ideb + int(e.size()) - 1;
    std::vector<Poly> t;
    // The extent is measured on the turned contours, because the lines are placed down from the
    // highest point across the hatch direction, not from the highest y of the contours as given.
    double ymax = -1e300, ymin = 1e300;
    for (const Poly& p : contours) {
        Poly q;
        for (const auto& v : p) {
            q.push_back(tourne(v, -angle));
            ymax = std::max(ymax, q.back()[1]), ymin = std::min(ymin, q.back()[1]);
        }
        t.push_back(q);
    }
    int posdeb = -1, posfin = -1;
    ASSERT_EQ(hachure_tam(angle, int(pas.size()), pas.data(), ideb, ifin, &posdeb, &posfin), 0) << quoi;
    // The hatches come after a working copy as long as the contour set, separators included: a
    // square at 0 to 3 has its copy at 4 to 7 and its first hatch at 8.
    EXPECT_EQ(posdeb, ifin + 1 + int(e.size())) << quoi;
    // Lines at their heights: only the first pitch matters when all are equal.
    const double p = pas[0];
    const auto l = lignes(posdeb, posfin, angle, 1e-3);
    size_t vues = 0;
    // The first line lies one pitch below the top, and a height equal to the bottom is excluded.
    // The key used for the lookup must be built with the same 1e-3 as the one given to lignes.
    for (double h = ymax - p; h > ymin; h -= p) {
        const auto attendu = scanline(t, h);
        const auto it = l.find(std::lround(h / 1e-3));
        if (attendu.empty()) {
            EXPECT_TRUE(it == l.end()) << quoi << " h " << h;
            continue;
        }
        ASSERT_TRUE(it != l.end()) << quoi << " h " << h;
        vues++;
        ASSERT_EQ(it->second.size(), attendu.size()) << quoi << " h " << h;
        for (size_t k = 0; k < attendu.size(); k++) {
            EXPECT_NEAR(it->second[k][0], attendu[k][0], 1e-6) << quoi << " h " << h;
            EXPECT_NEAR(it->second[k][1], attendu[k][1], 1e-6) << quoi << " h " << h;
        }
    }
    // Every expected height was found above; equal counts also rule out hatches at heights that
    // nobody expected.
    EXPECT_EQ(vues, l.size()) << quoi;
    // Each hatch starts and ends on the caller's contour entry that it names.
    for (int n = posdeb; n <= posfin; n++) {
        const Entree h = lit(n);
        for (int k = 0; k < 2; k++) {
            // Reals 12 and 13 hold the indices of the entries on which the hatch starts and ends.
            // They must fall in the caller's range and not in the working copy, and must name a
            // side, not a separator.
            const int c = int(h.r[12 + k]);
            ASSERT_GE(c, ideb);
            ASSERT_LE(c, ifin);
            const Entree s = lit(c);
            EXPECT_EQ(s.type, 2);
            EXPECT_TRUE(pappa_elt(h.v + 3 * k, 2, 1, s.v)) << quoi << " entry " << n;
        }
    }
}

TEST_F(TamHachures, SeededRegionsWithIslandsAgainstAScanline)
{
    for (unsigned seed = 1; seed <= 40; seed++) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> u(0, 1);
        const auto c = region_aleatoire(g, 6 + int(seed % 30), int(seed % 8));
        // Every fourth seed hatches at angle 0; the others take an angle between -1.5 and 1.5 rad.
        // The pitch lies between 0.7 and 2.7, far above the 1e-3 by which heights are grouped.
        const double angle = seed % 4 == 0 ? 0 : (u(g) - 0.5) * 3;
        const double pas = 0.7 + 2 * u(g);
        ouvre(20000);
        char quoi[32];
        std::snprintf(quoi, sizeof quoi, "seed %u", seed);
        compare(c, angle, {pas}, quoi);
    }
}

TEST_F(TamHachures, MoreThan300CrossingsOnALine)
{
    // A comb of 250 teeth: each line low enough meets 500 edges.
    Poly comb = {{0, 0}, {1000, 0}};
    // The teeth stand between heights 3 and 10, where a line meets both flanks of each one. With a
    // pitch of 0.9 the lines from 9.1 down to 3.7 do so; those below 3 meet just the two outer
    // sides.
    for (int k = 249; k >= 0; k--) {
        comb.push_back({4.0 * k + 3, 10});
        comb.push_back({4.0 * k + 2, 10});
        comb.push_back({4.0 * k + 1, 3});
        comb.push_back({4.0 * k, k == 0 ? 10.0 : 3.0});
    }
    // The right side is moved to x = 1003, and the top corner of the last tooth with it, so that
    // the outline closes there with a vertical side.
    comb.erase(comb.begin() + 1);
    comb.insert(comb.begin() + 1, {1003, 0});
    comb[2] = {1003, 10};
    ouvre(20000);
    compare({comb}, 0, {0.9}, "comb");
}

TEST_F(TamHachures, LinesAtThePitchesFromTheTop)
{
    // Heights are for a square of side 10. Once the list is used up its last pitch repeats: {1, 2}
    // gives 10 - 1 = 9, then 7, 5, 3, 1. A height falling on the bottom side gives no line, so
    // {2.5} stops at 2.5 and {10} gives nothing.
    struct Cas {
        std::vector<double> pas;
        std::vector<double> hauteurs;
    } cas[] = {
        {{3}, {7, 4, 1}},
        {{2.5}, {7.5, 5, 2.5}},
        {{10}, {}},
        {{1, 2}, {9, 7, 5, 3, 1}},
        {{1, 2, 0.5}, {9, 7, 6.5, 6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5}},
    };
    for (const Cas& c : cas) {
        ouvre(500);
        const int ideb = pose_tout(entrees({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(hachure_tam(0, int(c.pas.size()), c.pas.data(), ideb, ideb + 3, &posdeb, &posfin), 0);
        EXPECT_EQ(posdeb, 8);
        if (c.hauteurs.empty()) {
            // With no hatch both positions stay one past the last entry, so posfin - posdeb + 1
            // gives 1 here, not 0; the last entry of the table is what shows that nothing was
            // added.
            EXPECT_EQ(posfin, 8);
            EXPECT_EQ(dernier_tam(), 7);  // the working copy only
            continue;
        }
        ASSERT_EQ(posfin - posdeb + 1, int(c.hauteurs.size()));
        for (size_t k = 0; k < c.hauteurs.size(); k++) {
            const Entree h = lit(posdeb + int(k));
            EXPECT_NEAR(h.v[1], c.hauteurs[k], 1e-9);
            EXPECT_NEAR(h.v[0], 0, 1e-6);
            EXPECT_NEAR(h.v[3], 10, 1e-6);
            EXPECT_EQ(h.r[12], 3);  // the left side
            EXPECT_EQ(h.r[13], 1);  // the right side
        }
    }
}

// Lines through vertices: where the contour crosses, one crossing; a convex vertex touched from
// outside gives nothing; a notch touched from inside splits the line in two.
TEST_F(TamHachures, LinesThroughVertices)
{
    // The pitch brings a line exactly onto a vertex. In "spike" the top is 8, so a pitch of 2 puts
    // the first line at 6: it touches the peak (5,6) from outside and cuts the slanted sides at x
    // = 1.25 and 8.75.
    struct Cas {
        const char* nom;
        Poly p;
        double pas;
        double hauteur;
        std::vector<std::array<double, 2>> segments;
    } cas[] = {
        {"diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, 5, 5, {{0, 10}}},
        {"spike", {{0, 0}, {10, 0}, {10, 8}, {7.5, 4}, {5, 6}, {2.5, 4}, {0, 8}}, 2, 6,
         {{0, 1.25}, {8.75, 10}}},
        {"notch", {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}, 6, 4, {{0, 5}, {5, 10}}},
    };
    for (const Cas& c : cas) {
        ouvre(500);
        const auto e = entrees({c.p});
        const int ideb = pose_tout(e);
        int posdeb = -1, posfin = -1;
        const double pas = c.pas;
        ASSERT_EQ(hachure_tam(0, 1, &pas, ideb, ideb + int(e.size()) - 1, &posdeb, &posfin), 0) << c.nom;
        std::vector<std::array<double, 2>> vus;
        for (int n = posdeb; n <= posfin; n++) {
            const Entree h = lit(n);
            // Lines at other heights, such as 4 and 2 in "spike", are left out of the comparison.
            if (std::fabs(h.v[1] - c.hauteur) < 1e-9)
                vus.push_back({h.v[0], h.v[3]});
        }
        ASSERT_EQ(vus.size(), c.segments.size()) << c.nom;
        for (size_t k = 0; k < vus.size(); k++) {
            EXPECT_NEAR(vus[k][0], c.segments[k][0], 1e-6) << c.nom;
            EXPECT_NEAR(vus[k][1], c.segments[k][1], 1e-6) << c.nom;
        }
    }
}

TEST_F(TamHachures, IslandGivesTwoSegmentsLeftFirstAndADiscIsCutByItsArcs)
{
    ouvre(500);
    compare({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4.1, 4.1}, {4.1, 6.1}, {6.1, 6.1}, {6.1, 4.1}}}, 0, {1},
            "island");
    // Counting back from the last entry: the lines at 1, 2, 3 and 4 take one entry each, then
    // comes the right part of the line at 5, then its left part, five before the last.
    const Entree l = lit(dernier_tam() - 5);  // the line at 5 over the island, left part first
    EXPECT_NEAR(l.v[1], 5, 1e-9);
    EXPECT_NEAR(l.v[3], 4.1, 1e-6);
    EXPECT_NEAR(lit(dernier_tam() - 4).v[0], 6.1, 1e-6);
    ouvre(500);
    // Turned by -0.3, the ends of the arcs lie near heights -1.5 and 1.5, so the top of 5 has to
    // come from within an arc. Lines then fall at 4 down to -4, nine in all, the bottom point at
    // -5 being excluded.
    const int ideb = pose_tout({arc(0, 0, 5, 0, M_PI), arc(0, 0, 5, M_PI, 2 * M_PI)});
    int posdeb = -1, posfin = -1;
    const double pas = 1;
    ASSERT_EQ(hachure_tam(0.3, 1, &pas, ideb, ideb + 1, &posdeb, &posfin), 0);
    EXPECT_EQ(posfin - posdeb + 1, 9);
    for (int n = posdeb; n <= posfin; n++) {
        const Entree h = lit(n);
        const auto a = tourne({h.v[0], h.v[1]}, -0.3), b = tourne({h.v[3], h.v[4]}, -0.3);
        // Half the chord at height y of a circle of radius 5: the first line, at 4, runs from -3
        // to 3.
        const double y = 4 - (n - posdeb), x = std::sqrt(25 - y * y);
        EXPECT_NEAR(a[1], y, 1e-9);
        EXPECT_NEAR(a[0], -x, 1e-6);
        EXPECT_NEAR(b[0], x, 1e-6);
    }
}

// A vertex 7e-5 below the line, between a shallow edge that crosses it and a steep one that
// does not: the steep edge, taken within tolC beyond its end, must not add a crossing of its
// own, which would hatch the island and leave the region beyond it bare.
TEST_F(TamHachures, VertexWithinTheToleranceBelowALine)
{
    // The line falls at 20 - 10 = 10. It enters the island at about x = 5.38 and leaves it on the
    // shallow edge at about 7.9996, just before the vertex at 8. One crossing too many there would
    // shift the pairing of all those to its right.
    const Poly ile = {{5, 10.5}, {8, 10 - 7e-5}, {8.4, 6}};
    for (double angle : {0.0, 0.7}) {
        ouvre(500);
        std::vector<Poly> c = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {}};
        for (const auto& v : ile)
            c[1].push_back(tourne(v, angle));
        // The square and the island turn together and compare turns them back, so the same near
        // miss is met at both angles.
        for (auto& v : c[0])
            v = tourne(v, angle);
        compare(c, angle, {10}, angle == 0 ? "vertex near the line" : "vertex near the turned line");
    }
}

// Refusals leave the table as it was: no pitch, a pitch not above 0, more lines than the table
// can take, or a pitch too small to move the height.
TEST_F(TamHachures, RefusalsChangeNothing)
{
    const double nan = std::nan("");
    // An empty pitch list is no error and returns 0. The other bad lists are refused before
    // anything is written, even when the bad pitch comes second. The last two cases fail once the
    // copy is made: 10 / 1e-9 lines exceed a table of 500, and 10 - 1e-300 is still 10 in a
    // double, so the height would not go down.
    struct Cas {
        const char* nom;
        std::vector<double> pas;
        int nb;
        int code;
        bool copie;  // the working copy is appended
    } cas[] = {
        {"no pitch", {1}, 0, 0, false},
        {"zero", {0}, 1, TAM_VALEUR_NULLE, false},
        {"negative later", {1, -2}, 2, TAM_VALEUR_NULLE, false},
        {"nan", {nan}, 1, TAM_VALEUR_NULLE, false},
        {"too many lines", {1e-9}, 1, TAM_PLEIN, true},
        {"pitch lost in the height", {1e-300}, 1, TAM_PLEIN, true},
    };
    for (const Cas& c : cas) {
        ouvre(500);
        const int ideb = pose_tout(entrees({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
        auto avant = table();
        const int64_t octets = octets_utilises();
        int posdeb = -1, posfin = -1;
        EXPECT_EQ(hachure_tam(0, c.nb, c.pas.data(), ideb, ideb + 3, &posdeb, &posfin), c.code) << c.nom;
        // On each of these returns both positions are one past the contour, index 4, whether or
        // not a copy was appended.
        EXPECT_EQ(posdeb, 4) << c.nom;
        EXPECT_EQ(posfin, 4) << c.nom;
        if (!c.copie) {
            EXPECT_EQ(octets_utilises(), octets) << c.nom;  // the crossing table given back too
        }
        auto apres = table();
        if (c.copie) {
            // The four copied entries are counted and then cut off, so that the comparison bears
            // on the caller's own entries.
            ASSERT_EQ(apres.size(), avant.size() + 4) << c.nom;
            apres.resize(avant.size());
        }
        EXPECT_EQ(apres, avant) << c.nom;
    }
}

TEST_F(TamHachures, FullTableStopsWithSix)
{
    // The contour and its copy take 8 of the 12 places, leaving 4 for the nine lines at heights 9
    // to 1.
    ouvre(12);
    const int ideb = pose_tout(entrees({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    int posdeb = -1, posfin = -1;
    const double pas = 1;
    EXPECT_EQ(hachure_tam(0, 1, &pas, ideb, ideb + 3, &posdeb, &posfin), TAM_PLEIN);
    EXPECT_EQ(posdeb, 4);
    EXPECT_EQ(posfin, 4);
    // Here even the copy does not fit: two of its four entries are written before the table is
    // full, and they remain.
    ouvre(6);
    pose_tout(entrees({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    EXPECT_EQ(hachure_tam(0, 1, &pas, 0, 3, &posdeb, &posfin), TAM_PLEIN);
    EXPECT_EQ(dernier_tam(), 5);
}

TEST_F(TamPointContour, SeededPointsAgainstAnEvenOddCount)
{
    for (unsigned seed = 1; seed <= 30; seed++) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> u(-55, 55);
        const Poly p = polygone_etoile(g, 5 + int(seed % 20), 0, 0, 20, 50);
        ouvre(200);
        const auto e = entrees({p});
        const int ideb = pose_tout(e), ifin = ideb + int(e.size()) - 1;
        for (int k = 0; k < 200; k++) {
            const double pt[3] = {u(g), u(g), 0};
            int n = 0;
            for (size_t i = 0; i < p.size(); i++) {
                const auto a = p[i], b = p[(i + 1) % p.size()];
                // Counts the sides met by a ray going right from the point; an odd count means
                // inside. The half-open test on heights counts a shared vertex once and skips
                // horizontal sides.
                if ((a[1] > pt[1]) != (b[1] > pt[1]) &&
                    pt[0] < a[0] + (pt[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
                    n++;
            }
            // 7 is none of the possible answers 1, 0 and -1, so a position left unset would show.
            int pos = 7;
            ASSERT_EQ(point_contour_tam(pt, ideb, ifin, &pos), 0);
            EXPECT_EQ(pos, n % 2 ? 1 : -1) << "seed " << seed << " " << pt[0] << " " << pt[1];
        }
    }
}

TEST_F(TamPointContour, PlacesOnOpenAndArcContours)
{
    const int sq = pose_tout(entrees({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    // The left side is missing. A point among the three sides is reported outside, since the
    // contour does not close, yet a point on one of them still gives 0.
    const int ouvert = pose_tout({segment(0, 0, 10, 0), segment(10, 0, 10, 10), segment(10, 10, 0, 10)});
    const int disque = pose_tout({arc(0, 0, 5, 0, M_PI), arc(0, 0, 5, M_PI, 2 * M_PI, 0)});
    struct Cas {
        const char* nom;
        int ideb, ifin;
        double x, y;
        int pos;
    } cas[] = {
        {"inside", sq, sq + 3, 5, 5, 1},     {"outside", sq, sq + 3, 15, 5, -1},
        {"on a side", sq, sq + 3, 10, 4, 0}, {"on a corner", sq, sq + 3, 0, 0, 0},
        {"open", ouvert, ouvert + 2, 5, 5, -1}, {"on the open one", ouvert, ouvert + 2, 5, 0, 0},
        {"in the disc", disque, disque + 1, 1, 4, -1},  // the second half runs the other way
    };
    for (const Cas& c : cas) {
        const double pt[3] = {c.x, c.y, 0};
        int pos = 9;
        EXPECT_EQ(point_contour_tam(pt, c.ideb, c.ifin, &pos), 0) << c.nom;
        EXPECT_EQ(pos, c.pos) << c.nom;
    }
    // A real disc: both halves counter-clockwise.
    const int d2 = pose_tout({arc(0, 0, 5, 0, M_PI), arc(0, 0, 5, M_PI, 2 * M_PI)});
    // (0,-4.9) is just 0.1 inside the lower arc, and (4,4) lies within the square around the disc
    // but about 5.66 from the centre, so neither chords nor a bounding box would give these
    // answers.
    for (auto [x, y, attendu] : std::vector<std::array<double, 3>>{{1, 4, 1}, {0, -4.9, 1}, {4, 4, -1}, {0, 6, -1}}) {
        const double pt[3] = {x, y, 0};
        int pos = 9;
        EXPECT_EQ(point_contour_tam(pt, d2, d2 + 1, &pos), 0);
        EXPECT_EQ(pos, int(attendu)) << x << " " << y;
    }
    int pos = 9;
    const double pt[3] = {1, 1, 0};
    // A range holding none of the entries laid above returns -1 and leaves the position as the
    // caller set it.
    EXPECT_EQ(point_contour_tam(pt, 80, 83, &pos), -1);
    EXPECT_EQ(pos, 9);
}

TEST_F(TamPointContour, RayAlongASideIsRetried)
{
    // A side lies on the first ray from the point, 1.44 rad.
    const double c = std::cos(1.44), s = std::sin(1.44);
    // The sign puts the third vertex on one side of the ray, then on the other, with the side
    // along it unchanged. The point itself is outside both triangles, 2 short of the nearest end
    // of that side.
    for (int signe : {1, -1}) {
        ouvre(50);
        const double px = 0, py = 0;
        const Poly p = {{px + 2 * c, py + 2 * s}, {px + 6 * c, py + 6 * s}, {-8.0 * signe, 3}};
        const auto e = entrees({p});
        const int ideb = pose_tout(e);
        const double pt[3] = {px, py, 0};
        int pos = 9;
        EXPECT_EQ(point_contour_tam(pt, ideb, ideb + 2, &pos), 0);
        EXPECT_EQ(pos, -1);
        // The mean of the three vertices is inside the triangle whichever sign is used.
        const double dedans[3] = {(p[0][0] + p[1][0] + p[2][0]) / 3, (p[0][1] + p[1][1] + p[2][1]) / 3, 0};
        EXPECT_EQ(point_contour_tam(dedans, ideb, ideb + 2, &pos), 0);
        EXPECT_EQ(pos, 1);
    }
}

TEST_F(TamNavigation, NextPreviousAndRankInAContourSet)
{
    const auto e = entrees({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}}, {{8, 8}, {9, 8}, {9, 9}, {8, 9}}});
    pose_tout(e);  // 0-2 | 4-5 | 7-10
    // Moves wrap round within a contour and do not cross a separator: after 2 comes 0, before 7
    // comes 10, and in the contour 4-5 next and previous are the same entry. The rank counts
    // contours from 0.
    struct Cas {
        int de, plus, moins, rang;
    } cas[] = {{0, 1, 2, 0}, {2, 0, 1, 0}, {4, 5, 5, 1}, {5, 4, 4, 1}, {7, 8, 10, 2}, {10, 7, 9, 2}};
    for (const Cas& c : cas) {
        int n = c.de;
        EXPECT_EQ(elt_plus1(0, 10, &n), 0);
        EXPECT_EQ(n, c.plus) << c.de;
        n = c.de;
        EXPECT_EQ(elt_moins1(0, 10, &n), 0);
        EXPECT_EQ(n, c.moins) << c.de;
        int r = -1;
        EXPECT_EQ(num_contour(0, 10, c.de, &r), 0);
        EXPECT_EQ(r, c.rang) << c.de;
    }
    // The heights 50 and -3 do not count: the distance is taken in x and y, the square root of 3 *
    // 3 + 4 * 4.
    const double a[3] = {1, 2, 50}, b[3] = {4, 6, -3};
    EXPECT_DOUBLE_EQ(distpp(a, b), 5);
}

}  // namespace
