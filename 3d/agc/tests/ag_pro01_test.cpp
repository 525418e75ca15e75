// Profile chains: links written and read back from the element database, ends, element lists,
// undoing, and the building of one profile reference.
#include "ag_pro_test.h"

#include <algorithm>
#include <cstring>

#include "../../../bdd/tests/bd_test.h"

namespace {

using agpro::Lien;
using agpro::liens;

class Chains : public agpro::Base {
protected:
    // Links the elements in this order, each with its reversed flag.
    static void chaine(const std::vector<int>& e, const std::vector<int>& inv = {})
    {
        for (size_t i = 0; i < e.size(); ++i) {
            ASSERT_NE(agc_ecrit_un_elt_profil(e[i], i ? e[i - 1] : 0, i + 1 < e.size() ? e[i + 1] : 0), 0);
            if (i < inv.size() && inv[i]) e_sinv(e[i]);
        }
    }
    // The links a free element shows.
    Lien libre()
    {
        int n = segment(100, 100, 101, 101);
        Lien l = liens()[n];
        sup_bdd_elt(n);
        return l;
    }
};

TEST_F(Chains, LinksReadBackAndEndsFromEveryMember)
{
    const int a = segment(0, 0, 1, 0), b = segment(1, 0, 2, 0), c = segment(2, 0, 3, 0);
    const int f = segment(5, 5, 6, 6);
    chaine({a, b, c});
    EXPECT_EQ(liens()[a], Lien(1, MAXELT_gen, b, 0));
    EXPECT_EQ(liens()[b], Lien(1, a, c, 0));
    EXPECT_EQ(liens()[c], Lien(1, b, MAXELT_gen, 0));
    for (int e : {a, b, c}) {
        int p = -5, d = -5;
        EXPECT_EQ(agc_debut_fin_profil(e, &p, &d), 1) << e;
        EXPECT_EQ(p, a);
        EXPECT_EQ(d, c);
    }
    // A free element answers 0 and leaves both outputs alone.
    int p = -5, d = -7;
    EXPECT_EQ(agc_debut_fin_profil(f, &p, &d), 0);
    EXPECT_EQ(p, -5);
    EXPECT_EQ(d, -7);
    // A link of an element that does not exist is refused and changes nothing.
    const auto avant = liens();
    EXPECT_EQ(agc_ecrit_un_elt_profil(150, a, b), 0);
    EXPECT_EQ(liens(), avant);
}

TEST_F(Chains, ListsFollowTheChainFromAnyMember)
{
    struct Case {
        int longueur;
        int depart;  // index of the member asked
    };
    for (Case k : {Case{1, 0}, Case{3, 1}, Case{3, 2}, Case{6, 4}}) {
        std::vector<int> e;
        for (int i = 0; i < k.longueur; ++i)
            e.push_back(segment(i, 0, i + 1, 0));
        chaine(e);
        const int64_t avant = bdtest::bytes_in_use();
        AGC_PROFIL p{-1, nullptr};
        ASSERT_EQ(agc_lit_profil(e[k.depart], &p), 1) << k.longueur;
        ASSERT_EQ(p.nb_elts, k.longueur);
        EXPECT_EQ(std::vector<int>(p.tab_elts, p.tab_elts + p.nb_elts), e);
        EXPECT_EQ(bdtest::bytes_in_use() - avant, (4 * k.longueur + 7) / 8 * 8);  // blocks of 8 bytes
        freeC(p.tab_elts, (unsigned)p.nb_elts * 4u);
        EXPECT_EQ(bdtest::bytes_in_use(), avant);
        agc_annule_profil(e[0]);
    }
    // A free element has no list.
    AGC_PROFIL p{-1, nullptr};
    EXPECT_EQ(agc_lit_profil(segment(9, 9, 8, 8), &p), 0);
}

TEST_F(Chains, ListThatCannotBeAllocatedAnswers16214)
{
    std::vector<int> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(segment(i, 0, i + 1, 0));
    chaine(e);
    AGC_PROFIL p{-1, nullptr};
    {
        bdtest::Exhaust plein(8);  // room for two elements, not five
        EXPECT_EQ(agc_lit_profil(e[2], &p), 16214);
    }
    EXPECT_EQ(p.tab_elts, nullptr);
    EXPECT_EQ(p.nb_elts, 0);
}

TEST_F(Chains, UndoFromTheMiddleUnlinksTheWholeChainOnly)
{
    const int a = segment(0, 0, 1, 0), b = segment(1, 0, 2, 0), c = segment(2, 0, 3, 0);
    const int x = segment(0, 5, 1, 5), y = segment(1, 5, 2, 5);
    chaine({a, b, c}, {1, 0, 1});
    chaine({x, y}, {0, 1});
    const Lien l = libre();
    auto attendu = liens();
    for (int e : {a, b, c})
        attendu[e] = l;
    EXPECT_EQ(agc_annule_profil(b), 0);
    EXPECT_EQ(liens(), attendu);

    // No element: every chain of the database goes.
    attendu[x] = attendu[y] = l;
    EXPECT_EQ(agc_annule_profil(MAXELT_gen), 0);
    EXPECT_EQ(liens(), attendu);
}

// A square of side 10 run counter-clockwise from the origin: a segment, an arc bulging out to
// the right, a segment stored the other way, and a closing segment; plus a free element.
class Square : public Chains {
protected:
    void SetUp() override
    {
        Chains::SetUp();
        s1 = segment(0, 0, 10, 0);
        a2 = arc(10, 5, 5, -M_PI / 2, M_PI / 2);
        s3 = segment(0, 10, 10, 10);  // run from its end to its start
        s4 = segment(0, 10, 0, 0);
        libre_ = segment(20, 20, 30, 30);
        agc_init_cree_profil(&s);
        s.nplanusi = 0;
        s.fen = 1;
        // The windows whose selection the chaining uses are open: the profile's and window 0
        // of the walk along a chain.
        bf[0] = bf[s.fen] = 1;
        s.nbprof = 1;
        s.lprof = &ref;
    }
    void TearDown() override
    {
        s.nbprof = 0;
        s.lprof = nullptr;
        Chains::TearDown();
    }
    int build(int mode, AGC_REF_PROFIL r, AGC_PROFIL* p = nullptr, int indice = 0)
    {
        ref = r;
        bufi[0] = mode;
        return agc_cree_profil_unitaire(indice, &s, p);
    }
    int s1 = 0, a2 = 0, s3 = 0, s4 = 0, libre_ = 0;
    AGC_SAISIE_PROFIL s{};
    AGC_REF_PROFIL ref{};
};

TEST_F(Square, BuildsTheChainBetweenItsEnds)
{
    const Lien libre = liens()[libre_];
    AGC_PROFIL p{-1, nullptr};
    ASSERT_EQ(build(1, {s1, 0, s3, 1}, &p), 0);
    EXPECT_EQ(liens()[s1], Lien(1, MAXELT_gen, a2, 0));
    EXPECT_EQ(liens()[a2], Lien(1, s1, s3, 0));
    EXPECT_EQ(liens()[s3], Lien(1, a2, MAXELT_gen, 1));
    EXPECT_EQ(liens()[s4], libre);
    EXPECT_EQ(liens()[libre_], libre);
    ASSERT_EQ(p.nb_elts, 3);
    EXPECT_EQ(std::vector<int>(p.tab_elts, p.tab_elts + 3), (std::vector<int>{s1, a2, s3}));
    freeC(p.tab_elts, 12);
    EXPECT_EQ(ref.debut, s1);
    EXPECT_EQ(ref.fin, s3);
    EXPECT_EQ(ref.invfin, 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bufi[i], 0) << i;

    // The same chain started from the other end, with a reversed first element.
    agc_annule_profil(s1);
    ASSERT_EQ(build(0, {s3, 0, s1, 1}), 0);
    EXPECT_EQ(liens()[s3], Lien(1, MAXELT_gen, a2, 0));
    EXPECT_EQ(liens()[a2], Lien(1, s3, s1, 1));
    EXPECT_EQ(liens()[s1], Lien(1, a2, MAXELT_gen, 1));
}

TEST_F(Square, RefusedBuildsLeaveTheDatabaseAsItWas)
{
    struct Case {
        const char* quoi;
        int mode;
        AGC_REF_PROFIL r;
        int indice;
        bool supprime_debut, supprime_fin;
        int attendu;
    };
    const Case cas[] = {
        {"mode 2", 2, {s1, 0, s3, 1}, 0, false, false, 209},
        {"mode 4", 4, {s1, 0, s3, 1}, 0, false, false, 0},
        {"mode -1", -1, {s1, 0, s3, 1}, 0, false, false, 0},
        {"first deleted", 0, {s1, 0, s3, 1}, 0, true, false, -9997},
        {"last deleted", 1, {s1, 0, s3, 1}, 0, false, true, -9997},
        {"index past the list", 0, {s1, 0, s3, 1}, 1, false, false, -9997},
        {"negative index", 0, {s1, 0, s3, 1}, -1, false, false, -9997},
    };
    for (const Case& k : cas) {
        if (k.supprime_debut) sup_bdd_elt(s1);
        if (k.supprime_fin) sup_bdd_elt(s3);
        const auto avant = liens();
        AGC_PROFIL p{-1, nullptr};
        EXPECT_EQ(build(k.mode, k.r, &p, k.indice), k.attendu) << k.quoi;
        EXPECT_EQ(liens(), avant) << k.quoi;
        EXPECT_EQ(p.tab_elts, nullptr) << k.quoi;
        if (k.supprime_debut) recup_bdd_elt(s1);
        if (k.supprime_fin) recup_bdd_elt(s3);
    }
}

// The walk ends where the end point is reached, whichever element the reference names last:
// the stored end of s3 is also the end of the arc.
TEST_F(Square, TheChainEndsAtTheEndPoint)
{
    AGC_PROFIL p{-1, nullptr};
    ASSERT_EQ(build(0, {s1, 0, s3, 0}, &p), 0);
    EXPECT_EQ(ref.debut, s1);
    EXPECT_EQ(ref.fin, a2);
    EXPECT_EQ(ref.invfin, 0);
    auto attendu = liens();
    EXPECT_EQ(attendu[s1], Lien(1, MAXELT_gen, a2, 0));
    EXPECT_EQ(attendu[a2], Lien(1, s1, MAXELT_gen, 0));
    EXPECT_EQ(std::get<0>(attendu[s3]), 0);
    EXPECT_EQ(std::get<0>(attendu[s4]), 0);
}

TEST_F(Square, Mode3RelinksAListInItsOrder)
{
    int32_t tab[3] = {s4, s1, a2};
    AGC_PROFIL p{3, tab};
    EXPECT_EQ(build(3, {}, &p), 0);
    EXPECT_EQ(liens()[s4], Lien(1, MAXELT_gen, s1, 0));
    EXPECT_EQ(liens()[s1], Lien(1, s4, a2, 0));
    EXPECT_EQ(liens()[a2], Lien(1, s1, MAXELT_gen, 0));

    // A list of one makes a chain of one element.
    int32_t seul[1] = {libre_};
    AGC_PROFIL q{1, seul};
    EXPECT_EQ(build(3, {}, &q), 0);
    EXPECT_EQ(liens()[libre_], Lien(1, MAXELT_gen, MAXELT_gen, 0));

    // An element that does not exist: -9100.
    int32_t faux[2] = {s3, 180};
    AGC_PROFIL r{2, faux};
    EXPECT_EQ(build(3, {}, &r), -9100);
}

TEST_F(Square, WalkMovesTheChainEndToTheNeighbour)
{
    struct Case {
        int sens;
        int depart;
        double point[3], loin[3];
        int attendu, elt;
        double point_apres[3], loin_apres[3];
        int orientation;
    };
    const Case cas[] = {
        // Direction 0 continues the chain at the point: s4 ends at the start of s1 and is run
        // from its start, which becomes the point.
        {0, s1, {0, 0, 0}, {10, 0, 0}, 0, s4, {0, 10, 0}, {0, 0, 0}, 1},
        // Any other direction searches beyond the end of s1 away from the point: the arc starts
        // there.
        {-1, s1, {0, 0, 0}, {10, 0, 0}, 0, a2, {10, 0, 0}, {10, 10, 0}, 1},
        // Beyond the start of the arc: s1 ends there and is run backwards, its end is the point.
        {1, a2, {10, 10, 0}, {10, 0, 0}, 0, s1, {10, 0, 0}, {0, 0, 0}, 2},
        // Nothing beyond the free element: everything stays.
        {1, libre_, {30, 30, 0}, {20, 20, 0}, 223, libre_, {30, 30, 0}, {20, 20, 0}, -3},
        // Not a valid element.
        {1, 170, {0, 0, 0}, {0, 0, 0}, 223, 170, {0, 0, 0}, {0, 0, 0}, -3},
    };
    for (const Case& k : cas) {
        int elt = k.depart, orientation = -3;
        double p[3], l[3];
        std::memcpy(p, k.point, sizeof p);
        std::memcpy(l, k.loin, sizeof l);
        EXPECT_EQ(agc_suivant_precedent(k.sens, s, &elt, p, l, &orientation), k.attendu);
        EXPECT_EQ(elt, k.elt);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], k.point_apres[i], 1e-9);
            EXPECT_NEAR(l[i], k.loin_apres[i], 1e-9);
        }
        EXPECT_EQ(orientation, k.orientation);
    }
}

}  // namespace
