// Ordering of profiles into pockets from a real element database: the worked cases, open
// profiles, failures, and random nested squares against a brute-force even-odd nesting.
#include <gtest/gtest.h>

#include <random>

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "ba_sta.h"
#include "bdd.h"
#include "fa_poc.h"
#include "tk.h"
#include "tk_test.h"

namespace {

// Each test draws its profiles with profil or cercle, which return one element number per profile,
// and passes those numbers to ordonne. The lists that come back hold positions in the input, not
// element numbers, the outer profile first and its islands after it.
class Pockets : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(2000);
        // MAXTAM is a global that outlives the test, so its value is kept here for TearDown;
        // Failures lowers it further and relies on that too.
        ancien_tam_ = MAXTAM;
        MAXTAM = 500;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the database is closed before the allocators opened ahead
        // of it are released.
        MAXTAM = ancien_tam_;
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
    // A chain of segments through the points; closed links the last element to the first.
    static int profil(const std::vector<P2>& p, bool ferme = true)
    {
        std::vector<int> e;
        // Four points give four segments when closed, the last one returning to p[0] through the
        // modulo, and three when open.
        const size_t n = ferme ? p.size() : p.size() - 1;
        for (size_t k = 0; k < n; k++) {
            const P2 a = p[k], b = p[(k + 1) % p.size()];
            e.push_back(element(2, {a.x, a.y, 0, b.x, b.y, 0}));
            e_exis(e.back());
        }
        // MAXELT_gen stands for "no neighbour" at both ends of an open chain.
        const int rien = MAXELT_gen, m = (int)e.size();
        for (int i = 0; i < m; i++)
            e_prof(e[i], i > 0 ? e[i - 1] : (ferme ? e.back() : rien), i + 1 < m ? e[i + 1] : (ferme ? e.front() : rien));
        return e.front();
    }
    static std::vector<P2> carre(double x0, double y0, double c) { return {{x0, y0}, {x0 + c, y0}, {x0 + c, y0 + c}, {x0, y0 + c}}; }
    static int cercle(double cx, double cy, double r)
    {
        const int e = element(6, {cx + r, cy, 0, 0, 0, 0, cx, cy, 0});
        e_exis(e);
        return e;
    }
    static std::vector<std::vector<int>> ordonne(std::vector<int> profils, int* r)
    {
        // One scratch table, filled with -9, serves as the last three tables of the call.
        std::vector<int> t(profils.size(), -9);
        int* tables[4] = {profils.data(), t.data(), t.data(), t.data()};
        LLI p;
        *r = ordonne_liste_poche((int)profils.size(), tables, 0, &p);
        std::vector<std::vector<int>> v;
        // The lists are copied out before Tllifree releases them. This runs whatever the return
        // code, so the call must leave p valid on failure as well.
        for (int i = 0; i < p.n; i++) v.emplace_back(p.l[i].l, p.l[i].l + p.l[i].n);
        Tllifree(&p);
        return v;
    }
    int32_t ancien_tam_ = 0;
};

using VV = std::vector<std::vector<int>>;

TEST_F(Pockets, WorkedCases)
{
    const int outer = profil(carre(0, 0, 10)), i1 = profil(carre(1, 1, 4)), i2 = cercle(7.5, 7.5, 1.5);
    const int in_i1 = profil(carre(2, 2, 1)), other = profil(carre(20, 0, 3));
    const int open = profil({{-2, -2}, {12, -2}, {12, 12}, {-2, 12}}, false);
    const struct {
        const char* what;
        std::vector<int> profils;
        VV want;
    } cas[] = {
        {"one profile", {outer}, {{0}}},
        {"two islands", {outer, i1, i2}, {{0, 1, 2}}},
        {"a profile inside an island", {outer, i1, i2, in_i1}, {{0, 1, 2}, {3}}},
        {"two outer profiles", {other, outer}, {{0}, {1}}},
        {"the island listed first", {i1, outer}, {{1, 0}}},
        {"an open profile around the others", {open, outer, i1}, {{0}, {1, 2}}},
    };
    // The expected lists are compared in order: an outer profile leads its list even when its
    // island was given first, and an open profile gets a list of its own without taking the closed
    // ones as islands.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.what);
        const long avant = octets_en_usage();
        int r = -1;
        EXPECT_EQ(ordonne(c.profils, &r), c.want);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(octets_en_usage(), avant);
    }

    // The polygons themselves: the circle cut within the chord, the squares' corners.
    std::vector<int> ps = {i2, outer};
    LPG3 l;
    ASSERT_EQ(pfls_lpg(2, ps.data(), nullptr, nullptr, nullptr, 0.01, 0, 0, 3, &l), 0);
    ASSERT_EQ(l.n, 2);
    EXPECT_GT(l.l[0].n, 20);
    // The vertices lie on the circle itself, so the polygon is inscribed.
    for (int k = 0; k < l.l[0].n; k++) EXPECT_NEAR(std::hypot(l.l[0].p[k].x - 7.5, l.l[0].p[k].y - 7.5), 1.5, 1e-9);
    ASSERT_EQ(l.l[1].n, 5);
    EXPECT_EQ(l.l[1].p[2].x, 10);
    EXPECT_EQ(l.l[1].p[2].y, 10);
    PG3lpgfree(&l);
}

TEST_F(Pockets, Failures)
{
    const int outer = profil(carre(0, 0, 10));
    const int rien = aj_bdd_elt();  // no element of a profile: it cannot be written
    const long avant = octets_en_usage();
    int r = -1;
    EXPECT_TRUE(ordonne({}, &r).empty());
    EXPECT_EQ(r, 1);
    // One unusable profile fails the whole call: the valid square beside it yields no list either.
    EXPECT_TRUE(ordonne({outer, rien}, &r).empty());
    EXPECT_EQ(r, 1);
    // A buffer too small for the profile.
    MAXTAM = 2;
    EXPECT_TRUE(ordonne({outer}, &r).empty());
    EXPECT_EQ(r, 1);
    EXPECT_EQ(octets_en_usage(), avant);
}

bool even_odd(const std::vector<P2>& poly, P2 q)
{
    bool in = false;
    for (size_t k = 0; k < poly.size(); k++) {
        const P2 a = poly[k], b = poly[(k + 1) % poly.size()];
        // Casts a ray towards +x and flips at each edge crossed. For (2, 2) in carre(0, 0, 10)
        // only the edge x = 10 counts, so one flip means inside. The strict comparison on both
        // ends skips horizontal edges, which keeps the division away from zero, and counts a
        // shared vertex once.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

TEST_F(Pockets, RandomNestsAgainstBruteForce)
{
    std::mt19937 g(151);
    std::uniform_real_distribution<double> u(0, 100), c(2, 40);
    for (int t = 0; t < 25; t++) {
        SCOPED_TRACE(t);
        // Squares that are pairwise nested or apart, with no common border.
        std::vector<std::vector<P2>> sq;
        // Draws until 3 to 8 squares are accepted; a candidate that fails against one earlier
        // square is dropped.
        while (sq.size() < 3 + (size_t)t % 6) {
            const double x = u(g), y = u(g), s = c(g);
            bool ok = true;
            for (const auto& q : sq) {
                const double X = q[0].x, Y = q[0].y, S = q[1].x - q[0].x;
                const bool apart = x > X + S + 0.5 || X > x + s + 0.5 || y > Y + S + 0.5 || Y > y + s + 0.5;
                // With X = 0 and S = 10, a square at x = 4 of side 5.4 ends at 9.4 and fits; side
                // 5.6 ends at 9.6, past 9.5, and is refused.
                const bool in = x > X + 0.5 && y > Y + 0.5 && x + s < X + S - 0.5 && y + s < Y + S - 0.5;
                const bool out = X > x + 0.5 && Y > y + 0.5 && X + S < x + s - 0.5 && Y + S < y + s - 0.5;
                ok = ok && (apart || in || out);
            }
            if (ok) sq.push_back(carre(x, y, s));
        }
        std::vector<int> profils;
        for (const auto& q : sq) profils.push_back(profil(q));
        const int n = (int)sq.size();
        std::vector<int> depth(n, 0);
        // Testing one corner is enough because squares never cross. A square is not tested against
        // itself, as its corner lies on its own border.
        auto holds = [&](int j, int i) { return i != j && even_odd(sq[j], sq[i][0]); };
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) depth[i] += holds(j, i);
        VV want;
        // Even depths open a pocket, odd depths are islands. For A around B around C the depths
        // are 0, 1, 2, giving {A, B} and {C}. Pockets come by depth, then by input position.
        for (int level = 0; level < n; level += 2)
            for (int i = 0; i < n; i++) {
                if (depth[i] != level) continue;
                std::vector<int> p{i};
                for (int k = 0; k < n; k++)
                    if (holds(i, k) && depth[k] == level + 1) p.push_back(k);
                want.push_back(p);
            }
        int r = -1;
        EXPECT_EQ(ordonne(profils, &r), want);
        EXPECT_EQ(r, 0);
    }
}

}  // namespace
