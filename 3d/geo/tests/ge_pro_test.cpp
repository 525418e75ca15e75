// Profile chaining: the walk in its three modes at junctions of three and four elements, the
// fold-back and level rules, the visiting order, the single step, and the re-creation of a
// referenced profile (intact chains kept, lost ends replaced).
#include "ge_chain.h"

#include "bd_his.h"
#include "ge_tgt.h"

#include <string>

namespace getest {
namespace {

// One element of a case: a segment (4 values x0 y0 x1 y1, or 6 with z) or an arc (5 values
// cx cy r a0 a1), or a far-away point that only takes a number.
struct Elt {
    std::vector<double> v;
};

const double PI = M_PI;

// The current element c0 runs from (0, 0) to the junction (10, 0); leaving the junction:
const Elt c0{{0, 0, 10, 0}};
const Elt gauche{{10, 0, 10, 10}};      // turning left
const Elt droit{{10, 0, 20, 0}};        // straight on
const Elt droite{{10, 0, 10, -10}};     // turning right
const Elt droite_inv{{10, -10, 10, 0}}; // turning right, stored towards the junction
// Leaving backwards along c0, then curling down (a counter-clockwise arc about (10, -5)) or up
// (stored from (5, 5) to the junction about (10, 5), so run reversed).
const Elt replie_bas{{10, -5, 5, PI / 2, PI}};
const Elt replie_haut{{10, 5, 5, PI, 3 * PI / 2}};
// Leaving straight on like `droit`, then curving up (about (10, 5) from below).
const Elt droit_courbe{{10, 5, 5, 3 * PI / 2, 2 * PI}};
// Leaving to the right but rising out of the plane of the junction.
const Elt droite_z{{10, 0, 0, 10, -10, 5}};
const Elt rien{{}};

struct Cas {
    const char* quoi;
    int profil;                // eta's chaining mode + 1
    std::vector<Elt> elts;     // written in this order from element 12
    int depart;                // index of the first element (run as stored)
    bool repere;               // last element named: another one (a frame is computed) or the first
    int attendu;
    std::vector<int> chaine;   // indices of the chain, negative for a reversed element
};

}  // namespace

class Marche : public Chaine {
protected:
    static int ecrit(const Elt& e)
    {
        const auto& v = e.v;
        if (v.empty())
            return montre(element(1, {5000, 5000, 0}));
        if (v.size() == 4)
            return seg(v[0], v[1], v[2], v[3]);
        if (v.size() == 6)
            return seg(v[0], v[1], v[3], v[4], v[2], v[5]);
        return arc(v[0], v[1], v[2], v[3], v[4]);
    }
};


TEST_F(Marche, ChoiceAtAJunctionInTheThreeModes)
{
    const Cas cas[] = {
        // Three elements at the junction: the current one and two candidates.
        {"mode 0, three: the one visited first (current + 1)", 1, {c0, droite, gauche}, 0, false, 120, {0, 1}},
        {"mode 1, three: clockwise from the back direction", 2, {c0, droite, gauche}, 0, false, 120, {0, 2}},
        {"mode 2, three: counterclockwise from the back direction", 3, {c0, gauche, droite}, 0, false, 120, {0, 2}},
        {"mode 2, three, a frame: the same choice", 3, {c0, gauche, droite, rien}, 0, true, 120, {0, 2}},
        {"mode 1, three, a frame: the same choice", 2, {c0, droite, gauche, rien}, 0, true, 120, {0, 2}},
        // Four elements at the junction.
        {"mode 0, four", 1, {c0, droit, gauche, droite}, 0, false, 120, {0, 1}},
        {"mode 1, four", 2, {c0, droit, droite, gauche}, 0, false, 120, {0, 3}},
        {"mode 2, four", 3, {c0, droit, gauche, droite}, 0, false, 120, {0, 3}},
        {"mode 2, four, one stored towards the junction", 3, {c0, droit, gauche, droite_inv}, 0, false, 120,
         {0, -3}},
        {"mode 1, four, a frame", 2, {c0, droit, droite, gauche, rien}, 0, true, 120, {0, 3}},
        // Fold-back: a candidate leaving along c0's own tangent gets 0 or 2 pi by its middle.
        {"mode 2, folding back and curling down comes first", 3, {c0, droite, replie_bas}, 0, false, 120, {0, 2}},
        {"mode 1, folding back and curling down comes last", 2, {c0, replie_bas, gauche}, 0, false, 120, {0, 2}},
        {"mode 1, folding back and curling up comes first", 2, {c0, gauche, replie_haut}, 0, false, 120, {0, -2}},
        {"mode 2, folding back and curling up comes last", 3, {c0, replie_haut, droite}, 0, false, 120, {0, 2}},
        // Equal angles: the far-end directions decide.
        {"mode 2, equal angles: the far end turning less to the left", 3, {c0, droit_courbe, droit}, 0, false, 120,
         {0, 2}},
        {"mode 1, equal angles: the far end turning more to the left", 2, {c0, droit, droit_courbe}, 0, false,
         120, {0, 2}},
        // Level rule: one candidate leaves the junction's z; the level one is taken at once.
        {"mode 2, the level one without an angle", 3, {c0, droite_z, droit}, 0, false, 120, {0, 2}},
        {"mode 1, the level one without an angle", 2, {c0, droit, droite_z}, 0, false, 120, {0, 1}},
        // Mode 0 visiting order: current + 1, current - 1, then upwards with a wrap to 12.
        {"mode 0, current - 1 before current + 2", 1, {rien, gauche, c0, rien, droite}, 2, false, 120, {2, 1}},
        {"mode 0, the wrap: after the last element comes 12", 1, {droite, gauche, rien, rien, c0, rien}, 4,
         false, 120, {4, 0}},
        {"mode 0, current + 1 wraps to 12 when current is last", 1, {gauche, rien, droite, c0}, 3, false, 120,
         {3, 0}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        std::vector<int> n;
        for (const Elt& e : k.elts)
            n.push_back(ecrit(e));
        ASSERT_EQ(n[0], 12);
        const auto avant = liens();
        ETAT eta = eta_;
        eta.profil = k.profil;
        int deb = n[size_t(k.depart)], invdeb = -1, fin = k.repere ? n.back() : deb, invfin = -1;
        double p[9];
        lit_extrema_eltgeo(p, deb);
        // E lies nowhere: the walk runs until no element touches its point.
        const int r = traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, p[0], p[1], p[2], 500, 500, 0, 0,
                                     nullptr, eta);
        EXPECT_EQ(r, k.attendu);
        std::vector<int> attendu;
        for (int i : k.chaine)
            attendu.push_back(i < 0 ? -n[size_t(-i)] : n[size_t(i)]);
        EXPECT_EQ(liens(), avec_chaine(avant, attendu));
        EXPECT_EQ(fin, std::abs(attendu.back()));
        EXPECT_EQ(invfin, attendu.back() < 0 ? 1 : 0);
        EXPECT_EQ(invdeb, 0);
        // The next case starts from an empty table again.
        for (int e : n)
            a_prof(e);
        desalloue_glo_elt();
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int e = 0; e < 4; e++)
            ASSERT_EQ(aj_bdd_elt(), e);
        for (int e = 4; e < 12; e++)
            ASSERT_EQ(montre(element(1, {1000.0 + e, 1000, 0})), e);
    }
}

// A direction pending towards a reference point takes the candidate closest to it, then keeps
// the turning side of that choice.
TEST_F(Marche, PendingDirectionFollowsTheReferencePoint)
{
    const int a = ecrit(c0), up = ecrit(gauche), dn = ecrit(droite);
    // Beyond each candidate, one element more, left and right of its far end.
    const int up_g = seg(10, 10, 0, 10), up_d = seg(10, 10, 20, 10);
    const int dn_g = seg(10, -10, 20, -10), dn_d = seg(10, -10, 0, -10);
    struct K {
        double ref[3];
        std::vector<int> chaine;
    } cas[] = {
        // Towards the point above: up, a left turn, and left again at the next junction.
        {{10, 50, 0}, {a, up, up_g}},
        // Below: down, a right turn, and right again.
        {{10, -50, 0}, {a, dn, dn_d}},
    };
    for (const K& k : cas) {
        const auto avant = liens();
        int deb = a, invdeb = 0, fin = a, invfin = 0;
        double ref[3] = {k.ref[0], k.ref[1], k.ref[2]};
        const int r = traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 0, 0, 0, 500, 500, 0, 1, ref, eta_);
        EXPECT_EQ(r, 120);
        EXPECT_EQ(liens(), avec_chaine(avant, k.chaine));
        for (int e : {a, up, dn, up_g, up_d, dn_g, dn_d})
            a_prof(e);
    }
}

TEST_F(Marche, ClosedSquareAndOneElementProfile)
{
    const int s1 = seg(0, 0, 10, 0), a2 = arc(10, 5, 5, -PI / 2, PI / 2), s3 = seg(0, 10, 10, 10),
              s4 = seg(0, 10, 0, 0);
    const auto avant = liens();
    // The far end of the first element already at E: one element, no walk.
    int deb = s1, invdeb = -1, fin = s3, invfin = -1;
    EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 0, 0, 0, 10, 0, 0, 0, nullptr, eta_), 0);
    EXPECT_EQ(fin, s1);
    EXPECT_EQ(liens(), avec_chaine(avant, {s1}));
    a_prof(s1);
    // From the end of s1 back round to it: reversed first element, the square run clockwise.
    deb = s1, fin = s1;
    EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 10, 0, 0, 10, 0, 0, 0, nullptr, eta_), 0);
    EXPECT_EQ(invdeb, 1);
    EXPECT_EQ(fin, a2);
    EXPECT_EQ(invfin, 1);
    EXPECT_EQ(liens(), avec_chaine(avant, {-s1, -s4, s3, -a2}));
}

TEST_F(Marche, RefusedFirstElementsChangeNothing)
{
    const int s1 = seg(0, 0, 10, 0), s2 = seg(10, 0, 20, 0), pt = montre(element(1, {0, 0, 0}));
    const int lie = seg(50, 0, 60, 0), mort = seg(0, 0, 5, 5);
    chaine({lie});
    sup_bdd_elt(mort);
    const auto avant = liens();
    struct K {
        const char* quoi;
        int deb;
        double S[3];
    } cas[] = {
        {"a point", pt, {0, 0, 0}},
        {"already in a chain", lie, {50, 0, 0}},
        {"deleted", mort, {0, 0, 0}},
        {"no end at S", s1, {5, 0, 0}},
        {"not an element", 390, {0, 0, 0}},
    };
    for (const K& k : cas) {
        int deb = k.deb, invdeb = -7, fin = s2, invfin = -7;
        EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, k.S[0], k.S[1], k.S[2], 20, 0, 0, 0, nullptr,
                                 eta_),
                  121)
            << k.quoi;
        EXPECT_EQ(liens(), avant) << k.quoi;
        EXPECT_EQ(deb, k.deb) << k.quoi;
        EXPECT_EQ(fin, s2) << k.quoi;
    }
}

// The walk searches through the window's settings replaced by the profile's state, and puts
// the window back as it was, whatever the state asked.
TEST_F(Marche, TheWindowIsPutBackAfterTheWalk)
{
    const int s1 = seg(0, 0, 10, 0);
    const int cache = seg(10, 0, 20, 0);
    e_couche(7, cache);
    const int s3 = seg(10, 0, 10, 10);
    ETAT avant_fen{};
    initialise_etats_a_t(1, 0, &avant_fen);
    const int32_t bd1 = bd[1], bp1 = bp[1], np1 = np[1];
    bd[1] = 77;  // the window showed another database
    ETAT eta = eta_;
    eta.profil = 3;
    eta.oui_3d = 1;
    std::memset(eta.fc, '1', sizeof eta.fc);
    eta.fc[7] = '0';  // layer 7 is not searched
    int deb = s1, invdeb = 0, fin = s1, invfin = 0;
    EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 0, 0, 0, 10, 10, 0, 0, nullptr, eta), 0);
    EXPECT_EQ(fin, s3);
    EXPECT_EQ(l_prof(cache), 0);
    ETAT apres{};
    initialise_etats_a_t(1, 0, &apres);
    EXPECT_EQ(comp_trietat(&avant_fen, &apres), 1);
    EXPECT_EQ(std::memcmp(avant_fen.fc, apres.fc, sizeof apres.fc), 0);
    EXPECT_EQ(bd[1], 77);
    EXPECT_EQ(istate[IS_PROFIL], 1);
    EXPECT_EQ(bstate[BS_OUI_3D], 0);
    EXPECT_EQ(bp[1], bp1);
    EXPECT_EQ(np[1], np1);
    bd[1] = bd1;
}

TEST_F(Marche, StepToTheNeighbour)
{
    const int s1 = seg(0, 0, 10, 0), a2 = arc(10, 5, 5, -PI / 2, PI / 2), s4 = seg(0, 10, 0, 0);
    const int libre = seg(30, 30, 40, 40);
    struct K {
        const char* quoi;
        int forward, elt;
        P3 pt, pt2;
        int attendu, trouve;
        P3 pt_apres, pt2_apres;
        int side;
    } cas[] = {
        {"at the point: s4 ends there", 0, s1, {0, 0, 0}, {10, 0, 0}, 0, s4, {0, 10, 0}, {0, 0, 0}, 1},
        {"beyond the other end: the arc starts there", 1, s1, {0, 0, 0}, {10, 0, 0}, 0, a2, {10, 0, 0},
         {10, 10, 0}, 1},
        {"beyond the start of the arc", 1, a2, {10, 10, 0}, {10, 0, 0}, 0, s1, {10, 0, 0}, {0, 0, 0}, 2},
        {"at the end of the arc: nothing", 0, a2, {10, 10, 0}, {10, 0, 0}, 223, a2, {10, 10, 0}, {10, 0, 0}, -3},
        {"nothing beyond the free element", 1, libre, {40, 40, 0}, {30, 30, 0}, 223, libre, {40, 40, 0},
         {30, 30, 0}, -3},
        {"not valid", 1, 300, {0, 0, 0}, {0, 0, 0}, 223, 300, {0, 0, 0}, {0, 0, 0}, -3},
    };
    for (const K& k : cas) {
        const auto avant = liens();
        int elt = k.elt, side = -3;
        P3 pt = k.pt, pt2 = k.pt2;
        EXPECT_EQ(suivant_precedent(k.forward, 1, &elt, pt.data(), pt2.data(), &side, eta_), k.attendu) << k.quoi;
        EXPECT_EQ(elt, k.trouve) << k.quoi;
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(pt[i], k.pt_apres[i], 1e-9) << k.quoi;
            EXPECT_NEAR(pt2[i], k.pt2_apres[i], 1e-9) << k.quoi;
        }
        EXPECT_EQ(side, k.side) << k.quoi;
        // A single step links nothing.
        EXPECT_EQ(liens(), avant) << k.quoi;
    }
}

// Element numbers below 12 are never visited.
TEST_F(Marche, ElementsBelowTwelveAreNotVisited)
{
    e_type(2, 11);
    coords(11, {10, 0, 0, 20, 0, 0, 0, 0, 0});
    const int s = seg(0, 0, 10, 0);
    const auto avant = liens();
    int deb = s, invdeb = 0, fin = s, invfin = 0;
    EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 0, 0, 0, 20, 0, 0, 0, nullptr, eta_), 120);
    EXPECT_EQ(fin, s);
    EXPECT_EQ(liens(), avec_chaine(avant, {s}));
}

class Recreation : public Chaine {
protected:
    void SetUp() override
    {
        Chaine::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(alloc_buf_elt(), 0);
        s1 = seg(0, 0, 10, 0);
        s2 = seg(10, 0, 10, 10);
        s3 = seg(0, 10, 10, 10);
        cible = montre(element(2, {}));
        // The element that references the profile: one TRIPLET of history.
        ASSERT_NE(cre_his(cible), 0);
        ASSERT_NE(all_tri_his(1, cible), 0);
        ref_ = reference(s1, 0, s3, 1);
    }
    void TearDown() override
    {
        desalloc_buf_elt();
        Chaine::TearDown();
    }
    REFPROFIL reference(int deb, int invdeb, int fin, int invfin)
    {
        REFPROFIL r;
        init_refprofil(&r);
        r.deb = deb, r.invdeb = invdeb, r.fin = fin, r.invfin = invfin;
        r.eta = eta_;
        r.eta.plan = -1;
        return r;
    }
    // Element d derived from s by a profile cut (history kind 3380 naming s).
    static void derive(int d, int s)
    {
        ASSERT_NE(cre_his(d), 0);
        ASSERT_NE(all_ent_his(3, d), 0);
        e_ent_his(0, 3380, d);
        ASSERT_NE(all_tri_his(1, d), 0);
        TRIPLET t;
        init_triplet(&t);
        t.p0 = s;
        e_tri_his(0, t, d);
    }
    int s1 = 0, s2 = 0, s3 = 0, cible = 0;
    REFPROFIL ref_{};
};

TEST_F(Recreation, BuildsOnceAndKeepsAnIntactChain)
{
    const auto avant = liens();
    int ld = 0, lf = 0, rebuilt = -1;
    ASSERT_EQ(recree_profil1(cible, -1, 0, &ld, &lf, nullptr, &ref_, &rebuilt), 0);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(ld, s1);
    EXPECT_EQ(lf, s3);
    const auto lie = liens();
    EXPECT_EQ(lie, avec_chaine(avant, {s1, s2, -s3}));
    // The references written into the history of the element's buffer.
    EXPECT_EQ(l_poihys(0, 0), s1);
    EXPECT_EQ(l_modhys(0, 0), 0);
    EXPECT_EQ(l_poihys(0, 1), s3);
    EXPECT_EQ(l_modhys(0, 1), 1);

    // The same first and last element again: at once, nothing read or changed.
    rebuilt = -1;
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld, &lf, nullptr, &ref_, &rebuilt), 0);
    EXPECT_EQ(rebuilt, -1);
    EXPECT_EQ(liens(), lie);

    // Intact chain, asked by another element: not rebuilt.
    int ld2 = 0, lf2 = 0;
    REFPROFIL r = reference(s1, 0, s3, 1);
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld2, &lf2, nullptr, &r, &rebuilt), 0);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(liens(), lie);

    // A chain that no longer matches (its last element's direction changed) is dissolved and
    // built again.
    a_sinv(s3);
    int ld3 = 0, lf3 = 0;
    REFPROFIL r3 = reference(s1, 0, s3, 1);
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld3, &lf3, nullptr, &r3, &rebuilt), 0);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(liens(), lie);
}

TEST_F(Recreation, LostEndsAreReplaced)
{
    // The first element was cut: s1 is gone, its two pieces derive from it; the piece at S
    // replaces it and the walk continues through the other.
    const int p1 = seg(0, 0, 4, 0), p2 = seg(4, 0, 10, 0);
    derive(p1, s1);
    derive(p2, s1);
    sup_bdd_elt(s1);
    // The last element was replaced by a copy stored the other way, derived from it.
    const int q = seg(10, 10, 0, 10);
    derive(q, s3);
    sup_bdd_elt(s3);
    const auto avant = liens();
    int ld = 0, lf = 0, rebuilt = -1;
    ASSERT_EQ(recree_profil1(cible, -1, 0, &ld, &lf, nullptr, &ref_, &rebuilt), 0);
    EXPECT_EQ(ld, p1);
    EXPECT_EQ(lf, q);
    EXPECT_EQ(ref_.deb, p1);
    EXPECT_EQ(ref_.invdeb, 0);
    EXPECT_EQ(ref_.fin, q);
    EXPECT_EQ(ref_.invfin, 0);
    EXPECT_EQ(liens(), avec_chaine(avant, {p1, p2, s2, q}));
    EXPECT_EQ(l_poihys(0, 0), p1);
    EXPECT_EQ(l_poihys(0, 1), q);
}

TEST_F(Recreation, NoReplacementChangesNoLinks)
{
    sup_bdd_elt(s1);
    const int autre = seg(0, 0, 4, 0);  // at S, but derived from nothing
    (void)autre;
    chaine({s2});
    const auto avant = liens();
    int ld = 0, lf = 0, rebuilt = -1;
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld, &lf, nullptr, &ref_, &rebuilt), 203);
    EXPECT_EQ(liens(), avant);
    EXPECT_EQ(ld, 0);
    EXPECT_EQ(lf, 0);
}

TEST_F(Recreation, SingleElementProfiles)
{
    const int c = montre(element(6, {5, 0, 0, 0, 0, 0, 0, 0, 0}));
    const int mort = montre(element(9, {0, 0, 0, 4, 3, 0, 4, 0, 0}));
    sup_bdd_elt(mort);
    const auto avant = liens();
    int ld = 0, lf = 0, rebuilt = -1;
    REFPROFIL r = reference(c, 0, c, 0);
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld, &lf, nullptr, &r, &rebuilt), 0);
    EXPECT_EQ(ld, c);
    EXPECT_EQ(lf, c);
    EXPECT_EQ(liens(), avec_chaine(avant, {c}));
    REFPROFIL r2 = reference(mort, 0, mort, 0);
    int ld2 = 0, lf2 = 0;
    const auto lie = liens();
    EXPECT_EQ(recree_profil1(cible, -1, 0, &ld2, &lf2, nullptr, &r2, &rebuilt), 203);
    EXPECT_EQ(liens(), lie);
}

TEST_F(Recreation, DissolvingAChainFromItsFirstElement)
{
    chaine({s1, s2, -s3});
    const auto avant = liens();
    EXPECT_EQ(annulation_profil(s2), 0);
    auto attendu = avant;
    attendu[size_t(s2)] = Lien(0, MAXELT_gen, MAXELT_gen, 0);
    attendu[size_t(s3)] = Lien(0, MAXELT_gen, MAXELT_gen, 0);
    // The element before keeps its own link: callers dissolve a chain from its first element.
    attendu[size_t(s1)] = Lien(1, MAXELT_gen, s2, 0);
    EXPECT_EQ(liens(), attendu);
}

}  // namespace getest

namespace getest {

// An element taken as stored carries no reversal flag, whatever it held before.
TEST_F(Marche, AStaleReversalFlagIsCleared)
{
    const int a = seg(0, 0, 10, 0), b = seg(10, 0, 20, 0), c = seg(30, 0, 20, 0);
    e_sinv(a);
    e_sinv(b);
    const auto avant = liens();
    int deb = a, invdeb = -1, fin = a, invfin = -1;
    EXPECT_EQ(traite_profil1(1, 0, &deb, &invdeb, &fin, &invfin, 0, 0, 0, 30, 0, 0, 0, nullptr, eta_), 0);
    EXPECT_EQ(invdeb, 0);
    EXPECT_EQ(fin, c);
    EXPECT_EQ(invfin, 1);
    EXPECT_EQ(liens(), avec_chaine(avant, {a, b, -c}));
}

}  // namespace getest
