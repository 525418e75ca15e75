// The element filter of a window and the search under a pick, over a real database and window:
// the search against a brute-force scan with wrap on random segments, the walk from the start
// element, the codes, and the two-element search.
#include "ge_scene.h"

#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

class Search : public getest::Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        put_rap_search(3 * get_xutsys(fen_));  // an aperture of 3 units
        premier_ = dernier_elt() + 1;
        // Only the test's elements: the axes hidden, the database's own points gone.
        ax[fen_] = 0;
        for (int e = 4; e < premier_; e++)
            if (l_type(e) == 1)
                a_exis(e);
    }
    struct Trouve {
        int r, type, elt, ext;
    };
    Trouve cherche(double x, double y, int mask, int debut, int fen = AUCUNE)
    {
        Trouve t{0, 77, 77, 77};
        t.r = search_3d_c(0, x, y, mask, debut, fen == AUCUNE ? fen_ : fen, &t.type, &t.elt, &t.ext);
        return t;
    }
    static constexpr int AUCUNE = -1000;  // the fixture's window
    int premier_ = 0;
};

double distance_segment(const double* s, double x, double y)
{
    const double dx = s[3] - s[0], dy = s[4] - s[1], l2 = dx * dx + dy * dy;
    double u = l2 > 0 ? ((x - s[0]) * dx + (y - s[1]) * dy) / l2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(s[0] + u * dx - x, s[1] + u * dy - y);
}

// Random segments and picks: the element found is the first one within the aperture walking
// from the element after the start, round past the last element to 0.
TEST_F(Search, FirstWithinTheApertureWalkingRoundFromTheStart)
{
    std::mt19937 rng(3611);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400), l(-40, 40);
    std::vector<std::array<double, 6>> segs;
    for (int i = 0; i < 400; i++) {
        const double x0 = x(rng), y0 = y(rng);
        std::array<double, 6> s{x0, y0, 0, x0 + l(rng), y0 + l(rng), 0};
        segs.push_back(s);
        ASSERT_EQ(segment(s[0], s[1], s[3], s[4]), premier_ + i);
    }
    const int dernier = dernier_elt();
    std::uniform_int_distribution<int> debut(0, dernier);
    int trouves = 0, rien = 0;
    for (int k = 0; k < 300; k++) {
        const double px = x(rng), py = y(rng);
        // Picks within a hair of the aperture of some segment are left out.
        bool limite = false;
        for (const auto& s : segs)
            limite = limite || std::fabs(distance_segment(s.data(), px, py) - 3) < 0.05;
        if (limite)
            continue;
        const int d = k % 5 == 0 ? dernier : debut(rng);
        int attendu = -1;
        const int depart = d >= dernier ? 0 : d + 1;
        for (int i = 0; i <= dernier && attendu < 0; i++) {
            const int e = (depart + i) % (dernier + 1);
            if (e >= premier_ && distance_segment(segs[e - premier_].data(), px, py) < 3)
                attendu = e;
        }
        const Trouve t = cherche(px, py, 69, d);
        if (attendu < 0) {
            EXPECT_EQ(t.r, 0) << k;
            EXPECT_EQ(t.type, 0);
            EXPECT_EQ(t.elt, -1);
            EXPECT_EQ(t.ext, 0);
            rien++;
        } else {
            EXPECT_EQ(t.r, 1) << k;
            EXPECT_EQ(t.elt, attendu) << k << " from " << d;
            EXPECT_EQ(t.type, 2);
            trouves++;
        }
    }
    EXPECT_GT(trouves, 30);
    EXPECT_GT(rien, 30);
}

// Two elements at one place: the same one every time from one start; the found one as the next
// start gives the other, then the first again. The last element or an empty slot as the start
// begins at 0.
TEST_F(Search, OverlappingElementsInTurn)
{
    const int a = segment(100, 100, 200, 100), b = segment(150, 50, 150, 150);
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, a);
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, a);
    EXPECT_EQ(cherche(150, 100, 69, a).elt, b);
    EXPECT_EQ(cherche(150, 100, 69, b).elt, a);
    EXPECT_EQ(cherche(150, 100, 69, dernier_elt()).elt, a);
    EXPECT_EQ(cherche(150, 100, 69, 5000).elt, a);
    EXPECT_EQ(cherche(150, 100, 69, -3).elt, a);
    // The element buffer holds what was found.
    EXPECT_EQ(cherche(150, 100, 69, a).elt, b);
}

// Code 1 finds points only; with 69 a point on a segment comes before the segment; 100 and 101
// take only elements in or out of a profile chain.
TEST_F(Search, CodesOfThePart)
{
    const int s = segment(100, 100, 200, 100);
    const int p = point(150, 100);
    const int q = segment(100, 300, 200, 300);
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, p);
    EXPECT_EQ(cherche(150, 100, 1, 0).elt, p);
    EXPECT_EQ(cherche(120, 100, 1, 0).r, 0);
    EXPECT_EQ(cherche(120, 100, 69, 0).elt, s);
    ASSERT_EQ(e_prof(q, MAXELT_gen, MAXELT_gen), 1);
    EXPECT_EQ(cherche(150, 300, 100, 0).elt, q);
    EXPECT_EQ(cherche(150, 300, 101, 0).r, 0);
    EXPECT_EQ(cherche(120, 100, 100, 0).r, 0);
    EXPECT_EQ(cherche(120, 100, 101, 0).elt, s);
}

// What the window does not show is not found; a closed, negative or foreign window answers 0
// with the outputs untouched.
TEST_F(Search, WhatTheWindowDoesNotShow)
{
    const int s = segment(100, 100, 200, 100);
    const int c = element(6, {160, 110, 0, 160, 110, 0, 150, 110, 0});
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, s);
    gl[fen_] = 0;
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, c);
    EXPECT_EQ(elt_filtre(fen_, s, 0), 0);
    gi[fen_] = 0;
    EXPECT_EQ(cherche(150, 100, 69, 0).r, 0);
    gl[fen_] = gi[fen_] = 1;
    a_exis(s);
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, c);
    e_exis(s);
    // A work-plane element is never found by an ordinary code.
    const int w = element(10, {150, 100, 0, 160, 100, 0});
    EXPECT_EQ(elt_filtre(fen_, w, 0), 0);
    for (int fen : {-2, 17, 30}) {
        const Trouve t = cherche(150, 100, 69, 0, fen);
        EXPECT_EQ(t.r, 0) << fen;
        EXPECT_EQ(t.elt, 77) << fen;
        EXPECT_EQ(t.type, 77) << fen;
        EXPECT_EQ(t.ext, 77) << fen;
    }
    const int autre = bd[fen_];
    bd[fen_] = autre + 1;
    const Trouve t = cherche(150, 100, 69, 0);
    bd[fen_] = autre;
    passerelle_bdd(autre);
    EXPECT_EQ(t.r, 0);
    EXPECT_EQ(t.elt, 77);
}

// The plane search reports the plane element it found, the type its own, and no aperture.
TEST_F(Search, PlaneSearchReportsThePlaneElement)
{
    const int s = segment(100, 100, 200, 100);
    const int w = element(10, {0, 0, 0, 1, 0, 0});
    e_plan(4, w);
    np[fen_] = 0;
    Trouve t = cherche(500, 300, 17, 0);
    EXPECT_EQ(t.r, 1);
    EXPECT_EQ(t.elt, -1);
    EXPECT_EQ(t.type, 0);
    np[fen_] = 4;
    t = cherche(500, 300, 17, 0);
    EXPECT_EQ(t.r, 1);
    EXPECT_EQ(t.elt, w);
    EXPECT_EQ(t.type, 10);
    np[fen_] = 5;
    EXPECT_EQ(cherche(500, 300, 17, 0).r, 0);
    np[fen_] = 0;
    EXPECT_EQ(cherche(150, 100, 69, 0).elt, s);
}

// Two crossing segments give 2; parallel ones, or two arcs of one circle, 1 with no second; a
// point gives 1 at once; the plane codes are refused.
TEST_F(Search, TwoElementSearch)
{
    struct Case {
        const char* nom;
        std::vector<std::pair<int, std::vector<double>>> elements;
        double x, y;
        int r, type2, elt2;  // elt2: the offset of the second from the first made, or -1, or 0
    } cases[] = {
        {"crossing segments", {{2, {100, 100, 0, 200, 100, 0}}, {2, {150, 50, 0, 150, 150, 0}}}, 150, 100, 2, 2, 1},
        {"parallel segments", {{2, {100, 100, 0, 200, 100, 0}}, {2, {100, 101, 0, 200, 101, 0}}}, 150, 100, 1, 0,
         -1},
        {"arcs of one circle",
         {{3, {200, 100, 0, 100, 100, 0, 150, 100, 0}}, {3, {100, 100, 0, 200, 100, 0, 150, 100, 0}}}, 100, 100, 1,
         0, -1},
        {"segment and arc", {{2, {150, 140, 0, 150, 160, 0}}, {3, {200, 100, 0, 100, 100, 0, 150, 100, 0}}}, 150,
         150, 2, 3, 1},
        {"a point first", {{1, {150, 150, 0}}, {2, {100, 150, 0, 200, 150, 0}}}, 150, 150, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        for (int e = premier_; !fin_elt(e); e++)
            sup_bdd_elt(e);
        const int debut = dernier_elt() + 1;
        for (const auto& [t, f] : c.elements)
            element(t, f);
        int t1 = 9, t2 = 9, e1 = 9, e2 = 9, x1 = 9, x2 = 9;
        const int r = search2_3d_c(0, c.x, c.y, 69, 0, fen_, &t1, &t2, &e1, &e2, &x1, &x2);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(e1, debut);
        EXPECT_EQ(t1, c.elements[0].first);
        EXPECT_EQ(t2, c.type2);
        EXPECT_EQ(e2, c.elt2 < 0 ? -1 : c.elt2 == 0 ? 0 : debut + c.elt2);
        if (r != 2) {
            EXPECT_EQ(x2, 0);
        }
        int s1 = 9, s2 = 9, n1 = 9, n2 = 9, ex = 9;
        EXPECT_EQ(search2_c(0, c.x, c.y, 69, 0, fen_, &s1, &s2, &n1, &n2, &ex), c.r);
        EXPECT_EQ(n1, e1);
        EXPECT_EQ(n2, e2);
    }
    for (int code : {10, 17, 70, 80, 81}) {
        int t1 = 9, t2 = 9, e1 = 9, e2 = 9, x1 = 9, x2 = 9;
        EXPECT_EQ(search2_3d_c(0, 150, 100, code, 0, fen_, &t1, &t2, &e1, &e2, &x1, &x2), 0) << code;
        EXPECT_EQ(t1 | t2 | e1 | e2 | x1 | x2, 0) << code;
    }
}

// The pair test: parallel lines and concentric equal circles make no pair.
TEST_F(Search, PairTest)
{
    double a[9] = {0, 0, 0, 10, 0, 0, 0, 0, 0}, b[9] = {0, 1, 0, 10, 1, 0, 0, 0, 0}, c[9] = {5, -5, 0, 5, 5, 0, 0, 0, 0};
    double k1[9] = {10, 0, 0, -10, 0, 0, 0, 0, 0}, k2[9] = {-10, 0, 0, 10, 0, 0, 0, 0, 0}, k3[9] = {11, 0, 0, -11, 0, 0, 0, 0, 0};
    EXPECT_EQ(teste_conf(2, 2, a, b), 0);
    EXPECT_EQ(teste_conf(2, 5, a, c), 1);
    EXPECT_EQ(teste_conf(3, 6, k1, k2), 0);
    EXPECT_EQ(teste_conf(3, 3, k1, k3), 1);
    EXPECT_EQ(teste_conf(2, 3, a, k1), 1);
    EXPECT_EQ(teste_conf(2, 1, a, b), 0);
    EXPECT_EQ(teste_conf(2, 9, a, b), 0);
}

}  // namespace

namespace {

// The search through the pick index of the display cache, against the walk of every element
// with the exact test, on elements refreshed in the cache as the commands leave them.
class IndexedSearch : public Search {
protected:
    void SetUp() override
    {
        Search::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        Search::TearDown();
    }
    static int refreshed(int e)
    {
        traitebdddra(e);
        return e;
    }
    // Walks every element from the one after debut round the table, points first as code 69
    // does, and answers the first the exact test takes (-1 for none).
    int walk(double x, double y, int debut)
    {
        const double dmini = get_rap_search() / get_xutsys(fen_);
        const int n = dernier_elt() + 1;
        const int depart = l_type(debut) == 0 || fin_elt(debut + 1) ? 0 : debut + 1;
        for (bool points : {true, false})
            for (int i = 0; i < n; i++) {
                const int e = (depart + i) % n, t = l_type(e);
                int d = 0, sortie = 0;
                if ((!points || t == 1) && elt_search(69, fen_, 1, e, t, 0, x, y, dmini, &d, &sortie))
                    return e;
            }
        return -1;
    }
    // Every element the exact test takes at (x, y) is among the index's candidates, each point
    // among those it gives as possible points, which are candidates; their number.
    int expect_candidates_hold_the_hits(double x, double y, const std::string& what)
    {
        const double dmini = get_rap_search() / get_xutsys(fen_);
        const int* c = nullptr;
        int nc = 0;
        EXPECT_EQ(candidats_pick_dra(fen_, 1, x, y, dmini, &c, &nc), 1) << what;
        const std::vector<int> cand(c, c + nc);
        EXPECT_TRUE(std::is_sorted(cand.begin(), cand.end())) << what;
        EXPECT_EQ(candidats_points_pick_dra(&c, &nc), 1) << what;
        const std::vector<int> points(c, c + nc);
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end())) << what;
        EXPECT_TRUE(std::includes(cand.begin(), cand.end(), points.begin(), points.end())) << what;
        for (int e = 0; e <= dernier_elt(); e++) {
            int d = 0, sortie = 0;
            if (elt_search(69, fen_, 1, e, l_type(e), 0, x, y, dmini, &d, &sortie)) {
                EXPECT_TRUE(std::binary_search(cand.begin(), cand.end(), e)) << what << ": element " << e;
                if (l_type(e) == 1) {
                    EXPECT_TRUE(std::binary_search(points.begin(), points.end(), e)) << what << ": point " << e;
                }
            }
        }
        return int(cand.size());
    }
    // Random points, segments (some off the plane's level), circles, arcs, rectangles, frames and
    // a few infinite lines over 600 x 400, refreshed.
    static void random_piece(std::mt19937& rng, int count)
    {
        std::uniform_real_distribution<double> x(0, 600), y(0, 400), l(-30, 30), r(1, 25), a(0, 2 * M_PI);
        std::uniform_int_distribution<int> kind(0, 6);
        for (int i = 0; i < count; i++) {
            const double x0 = x(rng), y0 = y(rng);
            if (i % 150 == 149) {
                // A few infinite lines, some off the plane's level.
                refreshed(element(5, {x0, y0, l(rng), x0 + l(rng), y0 + l(rng), l(rng)}));
                continue;
            }
            switch (kind(rng)) {
            case 0:
                refreshed(point(x0, y0));
                break;
            case 1:
                refreshed(segment(x0, y0, x0 + l(rng), y0 + l(rng)));
                break;
            case 2: {
                const double rr = r(rng);
                refreshed(element(6, {x0 + rr, y0, 0, x0 + rr, y0, 0, x0, y0, 0}));
                break;
            }
            case 3: {
                const double rr = r(rng), a0 = a(rng), a1 = a(rng);
                refreshed(element(3, {x0 + rr * std::cos(a0), y0 + rr * std::sin(a0), 0, x0 + rr * std::cos(a1),
                                      y0 + rr * std::sin(a1), 0, x0, y0, 0}));
                break;
            }
            case 4:
                refreshed(element(9, {x0, y0, 0, x0 + l(rng), y0 + l(rng), 0, x0, y0 + l(rng), 0}));
                break;
            case 5:
                refreshed(element(29, {x0, y0, 0, x0 + l(rng), y0 + l(rng), 0, x0 + l(rng), y0, 0}));
                break;
            default:
                // A segment off the plane's level, which projected views see moved.
                refreshed(element(2, {x0, y0, l(rng), x0 + l(rng), y0 + l(rng), l(rng)}));
                break;
            }
        }
    }
    // Short segments of about the same length on a grid of nx by ny cells of dx by dy, a point
    // beside every third one, each moved a little; refreshed.
    static void grid_piece(std::mt19937& rng, int nx, int ny, double dx, double dy)
    {
        std::uniform_real_distribution<double> jeu(-1.5, 1.5);
        for (int i = 0; i < nx; i++)
            for (int j = 0; j < ny; j++) {
                const double x0 = 2 + i * dx + jeu(rng), y0 = 2 + j * dy + jeu(rng);
                refreshed(segment(x0, y0, x0 + 7 + jeu(rng), y0 + 4 + jeu(rng)));
                if ((i + j) % 3 == 0)
                    refreshed(point(x0 + 3 + jeu(rng), y0 + 2 + jeu(rng)));
            }
    }
    int found(double x, double y, int debut = 0)
    {
        const Trouve t = cherche(x, y, 69, debut);
        return t.r == 1 ? t.elt : -1;
    }
};

// Random points, segments, circles, arcs, rectangles and frames, all refreshed: the search
// finds what the walk of every element finds, from random starts, on and off the elements.
TEST_F(IndexedSearch, RandomPiecesAgainstTheWalkOfEveryElement)
{
    std::mt19937 rng(6310);
    random_piece(rng, 600);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400);
    std::uniform_int_distribution<int> debut(0, dernier_elt());
    int hits = 0, misses = 0;
    for (int k = 0; k < 400; k++) {
        const double px = x(rng), py = y(rng);
        const int d = debut(rng), want = walk(px, py, d);
        EXPECT_EQ(found(px, py, d), want) << "pick " << k << " at " << px << ", " << py << " from " << d;
        (want < 0 ? misses : hits)++;
        // The few elements near the cursor are tried, not the whole piece.
        if (k % 20 == 0) {
            EXPECT_LT(expect_candidates_hold_the_hits(px, py, "pick " + std::to_string(k)), 60);
        }
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
}

// A larger piece, taken whole into the index at the first pick, with elements reaching far past
// what a float holds, across the window and out of it (the exact test, whose squares overflow,
// takes the one across the window anywhere): the search still finds what the walk finds, and
// tries only the elements near the cursor.
TEST_F(IndexedSearch, LargePieceWithHugeCoordinatesAgainstTheWalk)
{
    ASSERT_LT(dernier_elt() + 1900, MAXELT_gen);
    std::mt19937 rng(8117);
    std::uniform_int_distribution<int> kind(0, 6);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400), l(-30, 30), r(1, 25), a(0, 2 * M_PI);
    std::vector<int> enormes;
    for (int i = 0; i < 1800; i++) {
        const double x0 = x(rng), y0 = y(rng);
        if (i % 600 == 300) {
            // Across everything at one height; far out of the window; a point beyond floats.
            enormes.push_back(refreshed(element(2, {-1e300, y0, 0, 1e300, y0, 0})));
            enormes.push_back(refreshed(element(2, {1e300, 1e300, 0, 1e300 + 1e290, 1e300, 0})));
            enormes.push_back(refreshed(point(3e38 * (1 + i), 0)));
        }
        if (kind(rng) < 3) {
            refreshed(segment(x0, y0, x0 + l(rng), y0 + l(rng)));
        } else {
            const double rr = r(rng), a0 = a(rng), a1 = a(rng);
            refreshed(element(3, {x0 + rr * std::cos(a0), y0 + rr * std::sin(a0), 0, x0 + rr * std::cos(a1),
                                  y0 + rr * std::sin(a1), 0, x0, y0, 0}));
        }
    }
    std::uniform_int_distribution<int> debut(0, dernier_elt());
    int ordinaires = 0, enormes_trouves = 0;
    for (int k = 0; k < 300; k++) {
        const double px = x(rng), py = y(rng);
        const int d = debut(rng), want = walk(px, py, d);
        EXPECT_EQ(found(px, py, d), want) << "pick " << k << " at " << px << ", " << py << " from " << d;
        (std::count(enormes.begin(), enormes.end(), want) ? enormes_trouves : ordinaires)++;
        if (k % 10 == 0) {
            EXPECT_LT(expect_candidates_hold_the_hits(px, py, "pick " + std::to_string(k)), 120);
        }
    }
    EXPECT_GT(ordinaires, 50);
    EXPECT_GT(enormes_trouves, 20);
}

// After each kind of change the index answers as the walk does, at the element's old place and
// its new one: a move, a deletion, its undoing, an addition refreshed or not yet refreshed, a
// move of more elements than the index keeps aside before it is rebuilt, and a compaction.
TEST_F(IndexedSearch, FollowsMovesDeletionsUndoAndAdditions)
{
    std::vector<int> segs;
    for (int i = 0; i < 200; i++)
        segs.push_back(refreshed(segment(10 + (i % 20) * 25, 10 + (i / 20) * 25, 20 + (i % 20) * 25, 10 + (i / 20) * 25)));
    auto move = [](int e, double dx, double dy) {
        double* f = nullptr;
        int32_t nb = 0;
        ASSERT_EQ(l_adrfca(3, &nb, &f, e), 1);
        for (int k = 0; k < 2; k++)
            f[3 * k] += dx, f[3 * k + 1] += dy;
        traitebdddra(e);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<int>&)> change;
        double x, y;  // where to pick afterwards, besides the first segment's old place
    };
    const Case cases[] = {
        {"move", [&](std::vector<int>& s) { move(s[0], 300, 300); }, 315, 310},
        {"deletion", [&](std::vector<int>& s) { sup_bdd_elt(s[1]); }, 40, 10},
        {"undo of the deletion", [&](std::vector<int>& s) { recup_bdd_elt(s[1]); traitebdddra(s[1]); }, 40, 10},
        {"refreshed addition", [&](std::vector<int>& s) { s.push_back(refreshed(segment(550, 390, 580, 390))); },
         565, 390},
        {"addition before its refresh", [&](std::vector<int>& s) { s.push_back(segment(550, 370, 580, 370)); },
         565, 370},
        {"many moves", [&](std::vector<int>& s) { for (size_t i = 2; i < 150; i++) move(s[i], 3, 2); }, 68, 37},
        {"move back", [&](std::vector<int>& s) { move(s[0], -300, -300); }, 15, 10},
        {"compaction", [&](std::vector<int>&) {
             ASSERT_EQ(memorise_bdd_dra(), 0);
             ASSERT_EQ(reaffecte_bdd_dra(), 0);
         }, 90, 35},
    };
    // A first pick takes the snapshot the changes then differ from.
    EXPECT_EQ(found(15, 10), walk(15, 10, 0));
    for (const Case& c : cases) {
        c.change(segs);
        for (auto [px, py] : {std::pair{15.0, 10.0}, std::pair{c.x, c.y}, std::pair{315.0, 310.0}}) {
            const int want = walk(px, py, 0);
            EXPECT_EQ(found(px, py), want) << c.name << " at " << px << ", " << py;
            EXPECT_EQ(found(px, py, want < 0 ? 0 : want), walk(px, py, want < 0 ? 0 : want)) << c.name;
            expect_candidates_hold_the_hits(px, py, c.name);
        }
    }
}

// Random additions, moves, deletions and their undoing by the undo command, each left as the
// commands leave them, between picks: the index answers as the walk of every element after each change, at the
// changed element's old and new places and at random points.
TEST_F(IndexedSearch, RandomChangesBetweenPicksAgainstTheWalk)
{
    std::mt19937 rng(2291);
    random_piece(rng, 300);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400), l(-30, 30), far(-5000, 5000);
    std::uniform_int_distribution<int> op(0, 9);
    std::vector<int> deleted;
    EXPECT_EQ(found(300, 200), walk(300, 200, 0));
    int hits = 0, undos = 0;
    for (int k = 0; k < 300; k++) {
        const int n = dernier_elt() + 1;
        const int e = std::uniform_int_distribution<int>(4, n - 1)(rng);
        std::vector<std::pair<double, double>> picks{{x(rng), y(rng)}};
        const int o = op(rng);
        std::string what;
        double* f = nullptr;
        int32_t nb = 0;
        if (o < 3) {
            const double x0 = x(rng), y0 = y(rng);
            refreshed(segment(x0, y0, x0 + l(rng), y0 + l(rng)));
            picks.push_back({x0, y0});
            what = "addition";
        } else if (o < 7 && valid_elt(e) && l_exis(e) && l_type(e) != 5 && l_adrfca(3, &nb, &f, e) && f && nb >= 1) {
            picks.push_back({f[0], f[1]});
            // Most moves stay near; a few go far out and come back later.
            const double dx = o == 6 ? far(rng) : l(rng), dy = o == 6 ? far(rng) : l(rng);
            for (int j = 0; j < nb && j < 3; j++)
                f[3 * j] += dx, f[3 * j + 1] += dy;
            traitebdddra(e);
            picks.push_back({f[0], f[1]});
            what = "move of " + std::to_string(e);
        } else if (o < 9 && valid_elt(e) && l_exis(e) && l_adrfca(3, &nb, &f, e) && f && nb >= 1) {
            // As the Delete command deletes its selection: marked, erased, flagged deleted, its
            // undo recorded.
            picks.push_back({f[0], f[1]});
            e_manip(e);
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(fen_, e, 0, 0);
            istate[IS_MODE_TRACE] = 0;
            sup_bdd_elt(e);
            prep_dmoins(201, 160, 0, 0);
            deleted.push_back(e);
            what = "deletion of " + std::to_string(e);
        } else if (!deleted.empty()) {
            // The undo command: every element the deletions marked comes back, drawn.
            ASSERT_EQ(traite_dmoins(36, 0), 201);
            undos++;
            what = "undo of";
            for (int d : deleted) {
                EXPECT_TRUE(valid_elt(d)) << d;
                EXPECT_EQ(l_manip(d), 0) << d;
                if (l_adrfca(3, &nb, &f, d) && f && nb >= 1)
                    picks.push_back({f[0], f[1]});
                what += " " + std::to_string(d);
            }
            deleted.clear();
        } else {
            continue;
        }
        for (auto [px, py] : picks) {
            const int want = walk(px, py, 0);
            ASSERT_EQ(found(px, py), want) << what << " (change " << k << ") at " << px << ", " << py;
            hits += want >= 0;
        }
        if (k % 25 == 0)
            expect_candidates_hold_the_hits(picks.back().first, picks.back().second, what);
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(undos, 10);
}

// Short segments and points at uniform density over the window, several near any cursor, points
// first as the search takes them, and long lines
// across the whole frame, far more than a node of the index keeps before it splits, moved and
// refreshed between picks as the commands leave them: the search answers as the walk of every
// element, on the lines, between them and off everything, from random starts.
TEST_F(IndexedSearch, UniformDensityAndLongLinesAgainstTheWalk)
{
    std::mt19937 rng(7723);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400);
    grid_piece(rng, 60, 20, 10, 20);
    std::vector<int> lignes;
    auto place = [&](int e) {
        const double y0 = y(rng), y1 = y(rng);
        double* f = nullptr;
        int32_t nb = 0;
        ASSERT_EQ(l_adrfca(3, &nb, &f, e), 1);
        f[0] = -40, f[1] = y0, f[3] = 640, f[4] = y1;
        traitebdddra(e);
    };
    for (int k = 0; k < 300; k++)
        lignes.push_back(refreshed(segment(-40, y(rng), 640, y(rng))));
    std::uniform_int_distribution<int> debut(0, dernier_elt()), laquelle(0, int(lignes.size()) - 1);
    std::uniform_real_distribution<double> u(0, 1);
    int sur_ligne = 0, courts = 0, rien = 0, points = 0;
    for (int k = 0; k < 400; k++) {
        // A tenth of the lines moved since the last pick, every one now and then.
        const int bouges = k % 50 == 49 ? int(lignes.size()) : int(lignes.size()) / 10;
        for (int m = 0; m < bouges; m++)
            place(lignes[size_t(k % 50 == 49 ? m : laquelle(rng))]);
        double px = x(rng), py = y(rng);
        if (k % 3 == 0) {
            // On a line, where it crosses the window.
            double* f = nullptr;
            int32_t nb = 0;
            ASSERT_EQ(l_adrfca(3, &nb, &f, lignes[size_t(laquelle(rng))]), 1);
            const double t = (40 + 600 * u(rng)) / 680;
            px = f[0] + t * (f[3] - f[0]), py = f[1] + t * (f[4] - f[1]);
        }
        const int d = debut(rng), want = walk(px, py, d);
        EXPECT_EQ(found(px, py, d), want) << "pick " << k << " at " << px << ", " << py << " from " << d;
        (want < 0 ? rien : std::count(lignes.begin(), lignes.end(), want) ? sur_ligne : courts)++;
        points += want >= 0 && l_type(want) == 1;
        if (k % 40 == 0)
            expect_candidates_hold_the_hits(px, py, "pick " + std::to_string(k));
    }
    EXPECT_GT(sur_ligne, 100);
    EXPECT_GT(courts, 30);
    EXPECT_GT(points, 10);
    EXPECT_GT(rien, 10);
}

// Views that project plane 0 (tilted, seen edge on, turned in the plane) answer through the
// index, as the walk of every element does.
TEST_F(IndexedSearch, ProjectedViewsAnswerAsTheWalk)
{
    std::mt19937 rng(4417);
    random_piece(rng, 400);
    const double c = std::cos(0.5), s = std::sin(0.5), c2 = std::cos(0.3), s2 = std::sin(0.3);
    const struct {
        const char* name;
        double ma[12];
        double y0, y1;  // where the picks land across the view
    } vues[] = {
        {"tilted", {c2, s2 * c, s2 * s, -s2, c2 * c, c2 * s, 0, -s, c, 20, -10, 5}, -300, 500},
        {"edge on", {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0}, -40, 40},
        {"turned in the plane", {c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 0}, -300, 500},
    };
    std::uniform_real_distribution<double> x(-100, 700);
    for (const auto& v : vues) {
        memcpy(ma[fen_], v.ma, sizeof v.ma);
        std::uniform_real_distribution<double> y(v.y0, v.y1);
        int hits = 0;
        for (int k = 0; k < 300; k++) {
            const double px = x(rng), py = y(rng);
            const int want = walk(px, py, 0);
            EXPECT_EQ(found(px, py), want) << v.name << " pick " << k << " at " << px << ", " << py;
            hits += want >= 0;
            if (k % 30 == 0)
                expect_candidates_hold_the_hits(px, py, std::string(v.name) + " pick " + std::to_string(k));
        }
        EXPECT_GT(hits, 10) << v.name;
    }
}

// The index made in one pass by a refresh of the whole piece (as an open makes it), then by a
// compaction, gives at every cursor the candidates and possible points the index made element
// by element gave; and the search still finds what the walk finds.
class OnePassIndex : public IndexedSearch {
protected:
    void expect_as_element_by_element(std::mt19937& rng)
    {
        std::uniform_real_distribution<double> x(-20, 620), y(-20, 420);
        const double dmini = get_rap_search() / get_xutsys(fen_);
        struct Reponse {
            std::vector<int> cand, points;
            bool operator==(const Reponse&) const = default;
        };
        auto reponse = [&](double px, double py) {
            const int* c = nullptr;
            int nc = 0;
            Reponse r;
            EXPECT_EQ(candidats_pick_dra(fen_, 1, px, py, dmini, &c, &nc), 1);
            r.cand.assign(c, c + nc);
            EXPECT_EQ(candidats_points_pick_dra(&c, &nc), 1);
            r.points.assign(c, c + nc);
            return r;
        };
        // Fewer picks than the index serves before it makes its packed tree: every one goes
        // through the tree of the boxes.
        std::vector<std::pair<double, double>> curseurs;
        for (int k = 0; k < 30; k++)
            curseurs.emplace_back(x(rng), y(rng));
        std::vector<Reponse> avant;
        size_t non_vides = 0;
        for (const auto& [px, py] : curseurs) {
            avant.push_back(reponse(px, py));
            non_vides += !avant.back().cand.empty();
        }
        EXPECT_GT(non_vides, 12u);
        for (const char* comment : {"refresh", "compaction"}) {
            if (comment[0] == 'r')
                traite_bdd_dra(0, dernier_elt());
            else
                ASSERT_EQ(compact_elt_dra(), 0);
            for (size_t k = 0; k < curseurs.size(); k++)
                EXPECT_TRUE(reponse(curseurs[k].first, curseurs[k].second) == avant[k])
                    << "after the " << comment << ", pick " << k;
        }
        std::uniform_int_distribution<int> debut(0, dernier_elt());
        for (int k = 0; k < 60; k++) {
            const double px = x(rng), py = y(rng);
            const int d = debut(rng);
            EXPECT_EQ(found(px, py, d), walk(px, py, d)) << "pick " << k << " at " << px << ", " << py;
        }
    }
};

TEST_F(OnePassIndex, RandomPieceAnswersAsElementByElement)
{
    std::mt19937 rng(5521);
    random_piece(rng, 1200);
    expect_as_element_by_element(rng);
}

TEST_F(OnePassIndex, UniformDensityAndLongLinesAnswerAsElementByElement)
{
    std::mt19937 rng(5527);
    std::uniform_real_distribution<double> y(0, 400);
    grid_piece(rng, 40, 18, 15, 22);
    for (int k = 0; k < 200; k++)
        refreshed(segment(-40, y(rng), 640, y(rng)));
    expect_as_element_by_element(rng);
}

// A piece large enough that the one-pass index sorts its boxes over several levels at once:
// short segments in a long diagonal run (a tree many levels deep), points piled on one spot
// (down to the deepest level), random elements, segments of every length from a hundredth to
// the whole piece (stopping at every level) and long lines.
class LargeOnePassIndex : public OnePassIndex {
protected:
    int maxelt() const override { return 26000; }
};

TEST_F(LargeOnePassIndex, DeepRunsAndPilesAnswerAsElementByElement)
{
    std::mt19937 rng(5531);
    std::uniform_real_distribution<double> jeu(-0.02, 0.02), y(0, 400);
    // Each element made with a point of it, where the index must give it as a candidate.
    std::vector<std::array<double, 3>> sur;
    auto note = [&sur](int e, double px, double py) { sur.push_back({double(e), px, py}); };
    for (int i = 0; i < 12000; i++) {
        const double x0 = 600.0 * i / 12000, y0 = 400.0 * i / 12000;
        note(refreshed(segment(x0, y0, x0 + 0.04 + jeu(rng), y0 + 0.03 + jeu(rng))), x0, y0);
    }
    for (int i = 0; i < 3000; i++) {
        const double px = i % 3 ? 300 : 300 + 1e-9 * i, py = i % 3 ? 200 : 200 - 1e-9 * i;
        note(refreshed(point(px, py)), px, py);
    }
    random_piece(rng, 4000);
    std::uniform_real_distribution<double> x(0, 600), puissance(-2, 2.8), a(0, 2 * M_PI);
    for (int k = 0; k < 2000; k++) {
        const double x0 = x(rng), y0 = y(rng), l = std::pow(10.0, puissance(rng)), t = a(rng);
        note(refreshed(segment(x0, y0, x0 + l * std::cos(t), y0 + l * std::sin(t))), x0 + l * std::cos(t),
             y0 + l * std::sin(t));
    }
    for (int k = 0; k < 100; k++)
        refreshed(segment(-40, y(rng), 640, y(rng)));
    const int dernier = dernier_elt();
    ASSERT_GT(dernier, 21000);
    expect_as_element_by_element(rng);
    // Made in one pass again, the index holds every element: each is a candidate at its point.
    // The index is made again before it has served enough picks to make its packed tree, so that
    // every pick goes through the tree made in one pass.
    ASSERT_EQ(dernier_elt(), dernier);
    const double dmini = get_rap_search() / get_xutsys(fen_);
    size_t absents = 0, vus = 0;
    for (size_t k = 0; k < sur.size(); k += 7, vus++) {
        if (vus % 30 == 0)
            traite_bdd_dra(0, dernier);
        const int* c = nullptr;
        int nc = 0;
        ASSERT_EQ(candidats_pick_dra(fen_, 1, sur[k][1], sur[k][2], dmini, &c, &nc), 1);
        absents += !std::binary_search(c, c + nc, int(sur[k][0]));
    }
    EXPECT_EQ(absents, 0u) << "of " << vus << " elements";
    // Through a pick whose distance takes in the whole piece, every element at once.
    traite_bdd_dra(0, dernier);
    const int* c = nullptr;
    int nc = 0;
    ASSERT_EQ(candidats_pick_dra(fen_, 1, 300, 200, 2000, &c, &nc), 1);
    absents = 0;
    for (const auto& [e, px, py] : sur)
        absents += !std::binary_search(c, c + nc, int(e));
    EXPECT_EQ(absents, 0u) << "of " << sur.size() << " elements";
}

// A piece large enough that the one-pass index is made on several threads, once with every box
// within what a float holds and once with a few reaching past it (kept aside): both answer as the
// index built element by element, and hold every element of the piece.
TEST_F(LargeOnePassIndex, BoxesPastWhatAFloatHoldsAnswerAsElementByElement)
{
    std::mt19937 rng(5537);
    const int premier = dernier_elt() + 1;
    random_piece(rng, 17500);
    const int fin = dernier_elt();
    ASSERT_GT(fin - premier, 17000);
    // Made in one pass, the index holds every element of the piece: each is a candidate of a
    // pick whose distance takes in the whole piece.
    auto tous_candidats = [&](const char* quand) {
        traite_bdd_dra(0, dernier_elt());
        const int* c = nullptr;
        int nc = 0;
        ASSERT_EQ(candidats_pick_dra(fen_, 1, 300, 200, 2000, &c, &nc), 1);
        size_t absents = 0, vus = 0;
        for (int e = premier; e <= fin; e++)
            if (valid_elt(e) && l_exis(e))
                vus++, absents += !std::binary_search(c, c + nc, e);
        EXPECT_GT(vus, 17000u);
        EXPECT_EQ(absents, 0u) << quand;
    };
    expect_as_element_by_element(rng);
    tous_candidats("every box within a float");
    std::uniform_real_distribution<double> y(0, 400);
    for (int i = 1; i <= 4; i++) {
        refreshed(element(2, {-1e300, y(rng), 0, 1e300, y(rng), 0}));
        refreshed(point(3e38 * (1 + i), 0));
        refreshed(point(300, -3e38 * (1 + i)));
    }
    expect_as_element_by_element(rng);
    tous_candidats("with boxes past a float");
}

// Changes made at once after a refresh of the whole piece, while its index may still be in the
// making: a move, a deletion, an addition, a second whole refresh; each pick answers as the walk.
TEST_F(LargeOnePassIndex, ChangesRightAfterAWholeRefreshAnswerAsTheWalk)
{
    std::mt19937 rng(5543);
    random_piece(rng, 17500);
    std::uniform_real_distribution<double> x(0, 600), y(0, 400), l(-30, 30);
    std::uniform_int_distribution<int> quel(4, dernier_elt());
    // An element with points of its own (not an infinite line) and its first point.
    auto pris = [&](double* p) {
        for (int essai = 0; essai < 1000; essai++) {
            const int e = quel(rng);
            double* f = nullptr;
            int32_t nb = 0;
            if (valid_elt(e) && l_exis(e) && l_type(e) != 5 && l_adrfca(3, &nb, &f, e) && f && nb >= 1) {
                p[0] = f[0], p[1] = f[1];
                return e;
            }
        }
        ADD_FAILURE() << "no element with points";
        return 4;
    };
    const struct {
        const char* name;
        std::function<void(std::vector<std::pair<double, double>>&)> change;
    } cases[] = {
        {"move", [&](auto& picks) {
             double p[2] = {};
             const int e = pris(p);
             double* f = nullptr;
             int32_t nb = 0;
             ASSERT_EQ(l_adrfca(3, &nb, &f, e), 1);
             const double dx = l(rng), dy = l(rng);
             for (int j = 0; j < nb && j < 3; j++)
                 f[3 * j] += dx, f[3 * j + 1] += dy;
             traitebdddra(e);
             picks.push_back({p[0], p[1]});
             picks.push_back({f[0], f[1]});
         }},
        {"deletion", [&](auto& picks) {
             double p[2] = {};
             sup_bdd_elt(pris(p));
             picks.push_back({p[0], p[1]});
         }},
        {"addition", [&](auto& picks) {
             const double x0 = x(rng), y0 = y(rng);
             refreshed(segment(x0, y0, x0 + l(rng), y0 + l(rng)));
             picks.push_back({x0, y0});
         }},
        {"second whole refresh", [&](auto&) { traite_bdd_dra(0, dernier_elt()); }},
    };
    for (int tour = 0; tour < 3; tour++)
        for (const auto& c : cases) {
            traite_bdd_dra(0, dernier_elt());
            std::vector<std::pair<double, double>> picks;
            c.change(picks);
            for (int k = 0; k < 4; k++)
                picks.push_back({x(rng), y(rng)});
            for (const auto& [px, py] : picks) {
                EXPECT_EQ(found(px, py), walk(px, py, 0)) << c.name << " at " << px << ", " << py;
                expect_candidates_hold_the_hits(px, py, c.name);
            }
        }
}

}  // namespace
