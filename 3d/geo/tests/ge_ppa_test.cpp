// Parallel profiles of seeded random polygons against the test's own offset, their
// re-execution after a vertex moved, and the failures that must leave no orphan element.
#include "ge_screen.h"
#include "ge_cycles.h"

#include "agc_pro.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_cyc.h"
#include "ge_ppa.h"
#include "ge_rex.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

using getest::coords;

struct P {
    double x, y;
};

// The helpers work as a pipeline: polygone stores source segments, tete writes a head for them,
// the test runs exec_cnt_geo, and verifie compares the resulting ring with attendu, which works
// out the offset without the library.
class Parallel : public getest::Screen {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // tested here before the state is touched.
        Screen::SetUp();
        if (HasFatalFailure())
            return;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
    }

    // A closed chain of segments through the vertices, in their order; its segments.
    std::vector<int> polygone(const std::vector<P>& v)
    {
        std::vector<int> s;
        const std::size_t n = v.size();
        // Segment i runs from vertex i to vertex i + 1, and the modulo brings the last one back to
        // vertex 0. verifie relies on this numbering when it pairs segments with vertices.
        for (std::size_t i = 0; i < n; i++)
            s.push_back(segment(v[i].x, v[i].y, 0, v[(i + 1) % n].x, v[(i + 1) % n].y, 0));
        for (int e : s)
            e_visu(e);
        getest::chaine_profil(s);
        return s;
    }
    // The head of a parallel profile of the chain from first to last, as the dialogue writes it.
    int tete(int first, int last, double decal, int cote = 1, int raccord = 0)
    {
        AGC_SAISIE_PROFIL profil{};
        agc_init_cree_profil(&profil);
        initialise_etats_a_t(1, 0, &profil.eta);
        // ref is a local that profil.lprof points to, so profil must not be used once tete has
        // returned.
        AGC_REF_PROFIL ref{first, 0, last, 0};
        profil.nbprof = 1;
        profil.lprof = &ref;
        int h = MAXELT_gen;
        // The 3 and the 7 are the colour and layer that verifie expects. EXPECT is used because
        // ASSERT cannot return from a function that yields a value.
        EXPECT_EQ(ecrit_cnt_geo(1, GE_CYCLE, 1141, 3, 0, raccord, cote, 1, decal, 0.1, 0, &profil, 0, 7, &h), 0);
        return h;
    }
    // The offset vertices of a counter-clockwise polygon at distance d to the left of travel.
    static std::vector<P> attendu(const std::vector<P>& v, double d, bool ferme)
    {
        // m counts the sides: n when closed, n - 1 when open. The result has m + 1 points, so side
        // k runs from point k to point k + 1 in both cases.
        const std::size_t n = v.size(), m = ferme ? n : n - 1;
        std::vector<P> nor(m);
        for (std::size_t k = 0; k < m; k++) {
            const P a = v[k], b = v[(k + 1) % n];
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            // The unit direction turned a quarter counter-clockwise: travel along (1, 0) gives (0,
            // 1). A negative d therefore offsets to the right.
            nor[k] = {-(b.y - a.y) / l, (b.x - a.x) / l};
        }
        std::vector<P> o;
        for (std::size_t k = 0; k <= m; k++) {
            // The two ends of an open chain have one neighbouring side each, so they move straight
            // along its normal.
            if (!ferme && (k == 0 || k == m)) {
                const P nk = nor[k == 0 ? 0 : m - 1];
                o.push_back({v[k].x + d * nk.x, v[k].y + d * nk.y});
                continue;
            }
            // When closed, k = 0 takes the last side as its predecessor and k = m wraps to vertex
            // 0, so the first point is repeated at the end.
            const P a = nor[(k + m - 1) % m], b = nor[k % m];
            // The corner moves by d(a + b) / (1 + a.b), which keeps it at d from both sides. At
            // (200, 100) of a square with d = 5, the normals (0, 1) and (-1, 0) give c = 1 and the
            // point (195, 105). A side must not double straight back on the previous one, as c
            // would be 0.
            const double c = 1 + a.x * b.x + a.y * b.y;
            o.push_back({v[k % n].x + d * (a.x + b.x) / c, v[k % n].y + d * (a.y + b.y) / c});
        }
        return o;
    }
    // Every offset segment starts and ends at the expected vertices, lies at d from its source
    // and carries the head's layer and colour.
    void verifie(int h, const std::vector<int>& src, const std::vector<P>& v, double d, bool ferme)
    {
        const auto o = getest::cycle_en_ordre(h);
        const auto e = attendu(v, d, ferme);
        // Fatal, because the loop indexes src and e by the ring's positions.
        ASSERT_EQ(o.size(), src.size());
        for (std::size_t k = 0; k < o.size(); k++) {
            SCOPED_TRACE(k);
            ASSERT_GT(o[k], 0);
            EXPECT_TRUE(valid_elt(o[k]));
            EXPECT_EQ(l_type(o[k]), 2);
            EXPECT_EQ(l_couche(o[k]), 7);
            EXPECT_EQ(l_color(o[k]), 3);
            const auto f = coords(o[k]);
            ASSERT_GE(f.size(), 6u);
            EXPECT_NEAR(f[0], e[k].x, 1e-7);
            EXPECT_NEAR(f[1], e[k].y, 1e-7);
            EXPECT_NEAR(f[3], e[k + 1].x, 1e-7);
            EXPECT_NEAR(f[4], e[k + 1].y, 1e-7);
            const auto s = coords(src[k]);
            // The cross product with the source direction, divided by its length, gives a signed
            // distance. For a source from (100, 100) to (200, 100), the point (105, 105) gives 5 *
            // 100 / 100 = 5; a point on the right would be negative.
            const double lx = s[3] - s[0], ly = s[4] - s[1], l = std::hypot(lx, ly);
            for (int j : {0, 3})
                EXPECT_NEAR(((f[j] - s[0]) * -ly + (f[j + 1] - s[1]) * lx) / l, d, 1e-7) << "left of travel at d";
        }
    }
    // A star-shaped polygon round (cx, cy), counter-clockwise; concave when the radii vary.
    static std::vector<P> etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
    {
        std::uniform_real_distribution<double> rr(r0, r1), jitter(-0.3, 0.3);
        std::vector<P> v;
        for (int i = 0; i < n; i++) {
            // The jitter moves a vertex by at most 0.3 of its angular slot, so neighbours stay at
            // least 0.4 of a slot apart and the order round the centre holds.
            const double a = 2 * M_PI * (i + 0.5 + jitter(g)) / n;
            const double r = rr(g);
            v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return v;
    }
};

TEST_F(Parallel, RandomPolygonsConvexAndConcave)
{
    std::mt19937 g(4117);
    for (int cas = 0; cas < 12; cas++) {
        SCOPED_TRACE(cas);
        // n runs from 3 to 9 and then starts again at 3. Odd cases draw varying radii, though case
        // 7 is a triangle and so cannot be concave.
        const int n = 3 + cas % 7;
        const bool concave = cas % 2 == 1;
        const auto v = etoile(g, n, 300, 250, concave ? 60 : 100, 100);
        const auto s = polygone(v);
        // verifie needs one offset segment per source segment, so the distance must stay small
        // enough that no side vanishes.
        const double d = concave ? 2.0 : 8.0;
        const int h = tete(s.front(), s.back(), d);
        ASSERT_EQ(exec_cnt_geo(291, h), 0);
        verifie(h, s, v, d, true);
        a_profil();
    }
}

TEST_F(Parallel, MovedVertexReExecutedKeepsTheNumbers)
{
    std::mt19937 g(77);
    auto v = etoile(g, 6, 300, 250, 60, 100);
    const auto s = polygone(v);
    const int h = tete(s.front(), s.back(), 5.0);
    ASSERT_EQ(exec_cnt_geo(291, h), 0);
    const auto avant = getest::cycle_en_ordre(h);
    a_profil();

    // Vertex 2 is the end of s[1] and the start of s[2], so both records are changed to keep the
    // chain joined. v changes too, since verifie computes its expectation from it.
    v[2] = {v[2].x + 7, v[2].y - 4};
    auto c1 = coords(s[1]);
    c1[3] = v[2].x, c1[4] = v[2].y;
    e_tabfca(1, int32_t(c1.size()), c1.data(), s[1]);
    auto c2 = coords(s[2]);
    c2[0] = v[2].x, c2[1] = v[2].y;
    e_tabfca(1, int32_t(c2.size()), c2.data(), s[2]);

    // Window 0 searches as the program's base window does: every class shown.
    bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(h, h, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    EXPECT_EQ(bcar, 1);
    // Equal vectors mean the same element numbers in the same order, so the run reused the ring's
    // elements.
    EXPECT_EQ(getest::cycle_en_ordre(h), avant);
    verifie(h, s, v, 5.0, true);
}

TEST_F(Parallel, OpenChainToTheRightAndASingleSegment)
{
    const std::vector<P> v = {{100, 100}, {200, 120}, {260, 200}, {250, 300}};
    std::vector<int> s;
    for (std::size_t i = 0; i + 1 < v.size(); i++)
        s.push_back(segment(v[i].x, v[i].y, 0, v[i + 1].x, v[i + 1].y, 0));
    getest::chaine_profil(s);
    // Side 2 is the right of travel, hence the -4.0 given to verifie below.
    const int h = tete(s.front(), s.back(), 4.0, 2);
    ASSERT_EQ(exec_cnt_geo(291, h), 0);
    verifie(h, s, v, -4.0, false);
    a_profil();

    const int seul = segment(10, 10, 0, 90, 10, 0);
    const int h1 = tete(seul, seul, 3.0);
    ASSERT_EQ(exec_cnt_geo(291, h1), 0);
    EXPECT_EQ(getest::lien_cycle(h1), h1) << "a one-element cycle links its head to itself";
    const auto f = coords(h1);
    EXPECT_EQ(l_type(h1), 2);
    // Travel is along +x, so the left is +y: 10 + 3 = 13.
    EXPECT_NEAR(f[1], 13.0, 1e-9);
    EXPECT_NEAR(f[4], 13.0, 1e-9);
}

// Each failure returns its error, leaves the head's ring empty and no element of the run behind.
TEST_F(Parallel, FailuresLeaveNoOrphan)
{
    const auto s = polygone({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    const int h = tete(s.front(), s.back(), 5.0);
    ASSERT_EQ(exec_cnt_geo(291, h), 0);
    const auto ring = getest::cycle_en_ordre(h);
    ASSERT_EQ(ring.size(), 4u);

    // The profile's first element gone.
    sup_bdd_elt(s.front());
    // The head ran successfully just before, so this failure also has to clear an existing ring of
    // four.
    EXPECT_EQ(exec_cnt_geo(291, h), -9997);
    EXPECT_EQ(getest::lien_cycle(h), MAXELT_gen);
    for (std::size_t i = 1; i < ring.size(); i++)
        EXPECT_FALSE(valid_elt(ring[i])) << "the old ring does not stay behind unlinked";
    recup_bdd_elt(s.front());

    // A head without record; a profile holding an arc is offset with its arc an arc.
    const int nue = point(5, 5, 0);
    EXPECT_EQ(exec_cnt_geo(291, nue), 119);
    // A half circle of radius 50 about (300, 150), closed by the segment on x = 300. The checks
    // accept either side: radius 48 or 52, and x = 298 or 302.
    const int a = element(3, {300, 100, 0, 300, 200, 0, 300, 150, 0});
    e_sarc(a);
    const int t = segment(300, 200, 0, 300, 100, 0);
    getest::chaine_profil({a, t});
    const int ha = tete(a, t, 2.0);
    EXPECT_EQ(exec_cnt_geo(291, ha), 0);
    const auto o = getest::cycle_en_ordre(ha);
    ASSERT_EQ(o.size(), 2u);
    // Counting the arcs matters because the loop alone would also accept a ring of two segments.
    int arcs = 0;
    for (int e : o) {
        const auto f = coords(e);
        if (l_type(e) == 3) {
            arcs++;
            ASSERT_GE(f.size(), 9u);
            EXPECT_NEAR(f[6], 300, 1e-7);
            EXPECT_NEAR(f[7], 150, 1e-7);
            EXPECT_NEAR(std::fabs(std::hypot(f[0] - 300, f[1] - 150) - 50), 2, 1e-7);
        } else {
            EXPECT_NEAR(std::fabs(f[0] - 300), 2, 1e-7);
            EXPECT_NEAR(std::fabs(f[3] - 300), 2, 1e-7);
        }
    }
    EXPECT_EQ(arcs, 1);
}

class ParallelFull : public Parallel {
protected:
    std::string limits() const override { return "MAXELT 60\n"; }
};

// The table fills while the cycle is stored: 6, and the elements stored by the run are gone.
TEST_F(ParallelFull, AFullTableDeletesWhatTheRunStored)
{
    std::vector<P> v;
    for (int i = 0; i < 12; i++)
        v.push_back({300 + 100 * std::cos(2 * M_PI * i / 12), 250 + 100 * std::sin(2 * M_PI * i / 12)});
    const auto s = polygone(v);
    const int h = tete(s.front(), s.back(), 5.0);
    // Fills the table until only a few numbers are left, fewer than the twelve-segment ring needs,
    // so storage starts and then fails partway. The second condition stops the loop if an addition
    // fails earlier.
    while (dernier_elt() < MAXELT_gen - 6 && aj_bdd_elt() > 0) {
    }
    // Numbers above fin can only come from the run. If the last number has dropped back to fin,
    // the loop below has nothing to check.
    const int fin = dernier_elt();
    EXPECT_EQ(exec_cnt_geo(291, h), 6);
    EXPECT_EQ(getest::lien_cycle(h), MAXELT_gen);
    for (int e = fin + 1; e <= dernier_elt(); e++)
        EXPECT_FALSE(valid_elt(e)) << e;
}

TEST_F(Parallel, StateLoadedAndWrittenBack)
{
    const auto s = polygone({{100, 100}, {200, 100}, {150, 180}});
    const int h = tete(s.front(), s.back(), 6.5, 2, 1);
    // Cleared first so that the values checked next must come from the head. The 0.1 and the 1
    // among them match constants in tete, not arguments given here.
    rstate[RS_DECALAGE_PROFIL_PARALLELE] = 0, rstate[RS_TOLERANCE_COURBE] = 0, istate[IS_COTE_PROFIL_PARALLELE] = 0, istate[IS_DECOUPE_PROFIL_PARALLELE] = 0, bstate[BS_RACCORD_PROFIL_PARALLELE] = 0;
    affecte_state_profil_parallele(h);
    EXPECT_EQ(rstate[RS_DECALAGE_PROFIL_PARALLELE], 6.5);
    EXPECT_EQ(rstate[RS_TOLERANCE_COURBE], 0.1);
    EXPECT_EQ(istate[IS_COTE_PROFIL_PARALLELE], 2);
    EXPECT_EQ(istate[IS_DECOUPE_PROFIL_PARALLELE], 1);
    EXPECT_EQ(bstate[BS_RACCORD_PROFIL_PARALLELE], 1);
    rstate[RS_DECALAGE_PROFIL_PARALLELE] = 9.25, istate[IS_COTE_PROFIL_PARALLELE] = 1, bstate[BS_RACCORD_PROFIL_PARALLELE] = 0;
    reinjecte_state_profil_parallele(h);
    double d = 0;
    // Neither check accepts -1, and v holds 1 before the second read, so a read that wrote nothing
    // would fail.
    int v = -1;
    l_dou_his(0, &d, h);
    EXPECT_EQ(d, 9.25);
    l_ent_his(4, &v, h);
    EXPECT_EQ(v, 1);
    l_ent_his(3, &v, h);
    EXPECT_EQ(v, 0);
}

}  // namespace
