// The isoparametric curve command in process: a curve element drawn on the shared X server,
// picked there by the element search, t moved by the answers of the question or typed; the new
// element, its history and its curve against the picked curve sampled on the kept interval;
// re-execution after the picked curve changed; failures against the whole database.
#include "co_ecran.h"

namespace {

using namespace std::chrono_literals;
using cotest::P;
using cotest::Poles;
using IsoCurve = cotest::CurveScreen;

constexpr int CODE = 20320;

// A pick near the start keeps [t, 1], near the end [0, t], elsewhere [t, 1]; the answers move t
// by the step (three forward: 0.8), halve it (then forward: 0.55), or a typed value ends at once.
// The element has the picked curve's type, the history that refers to it, the undo of a creation;
// its curve is the picked one on the interval, and follows it when the picked curve changes.
TEST_F(IsoCurve, PickedEndAnswersAndReexecution)
{
    struct Cas {
        const char* quoi;
        double x, y;
        std::vector<const char*> reponses;
        const char* valeur;
        double t;
        bool debut;  // the kept part starts at t
    } cas[] = {
        {"near the start, three forward", 102, 102, {"f", "f", "f", "a"}, nullptr, 0.8, true},
        {"near the end, halved, forward", 478, 258, {"h", "f", "a"}, nullptr, 0.55, false},
        {"in between, back, then typed", bezier(P, 0.4)[0], bezier(P, 0.4)[1], {"b", "v"}, "0.3", 0.3, true},
        {"near the end, doubled, back", 478, 258, {"d", "b", "a"}, nullptr, 0.3, false},
    };
    const int c = courbe(P);
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        const int avant = dernier_elt();
        const int r = joue([] { return cree_courbe_isoparam(CODE, 0); }, [&] {
            pique(k.x, k.y);
            for (const char* a : k.reponses) repond(a);
            if (k.valeur) {
                EXPECT_TRUE(attend4(43));
                saisit(k.valeur);
            }
        });
        EXPECT_EQ(r, CODE) << "the command repeats";
        ASSERT_EQ(dernier_elt(), avant + 1);
        const int e = dernier_elt();
        EXPECT_EQ(l_type(e), 100);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, e);
        const getest::Record h = getest::record(e);
        ASSERT_GE(h.ent.size(), 3u);
        EXPECT_EQ(std::vector<int>(h.ent.begin(), h.ent.begin() + 3), (std::vector<int>{CODE, 20300, 1}));
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, c);
        EXPECT_NEAR(h.tri[0].pt[0], k.t, 1e-12);
        EXPECT_EQ(std::lround(h.tri[0].pt[1]) == 2, !k.debut);
        const double u0 = k.debut ? k.t : 0, u1 = k.debut ? 1 : k.t;
        suit(e, P, u0, u1);
        // The extents are those of the whole picked curve.
        const auto ce = getest::coords(e), cc = getest::coords(c);
        ASSERT_GE(ce.size(), cc.size());
        EXPECT_EQ(std::vector<double>(ce.begin(), ce.begin() + cc.size()), cc);
        // The picked curve changes: the re-execution follows it.
        Poles q = P;
        q[1] = {220, 360, 0};
        ecrit_poles(c, q);
        ASSERT_TRUE(lit_elt(e));
        EXPECT_EQ(exec_courbe_isoparam(20300, e), 0);
        suit(e, q, u0, u1);
        ecrit_poles(c, P);
        supprime_elt(e);
    }
}

// A table with no room for the new element: the creation fails with message 6 and the piece,
// every element of it, is as it was; nothing is deleted.
class IsoCurveFullTable : public IsoCurve {
protected:
    IsoCurveFullTable() { limite_ = "MAXELT 40\n"; }
    // The table bound outlives the database: the tests after this one get theirs back.
    void TearDown() override
    {
        IsoCurve::TearDown();
        MAXELT_gen = ancien_;
    }
    const int ancien_ = MAXELT_gen;
};

TEST_F(IsoCurveFullTable, FailedCreationLeavesThePieceAsItWas)
{
    const int c = courbe(P);
    while (dernier_elt() < MAXELT_gen - 1) point(20 + dernier_elt(), 20, 0);
    const std::string avant = state();
    int largeur = 0;
    const int r = joue([] { return cree_courbe_isoparam(CODE, 0); }, [&] {
        pique(102, 102);
        repond("a");
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, CODE);
    EXPECT_GT(largeur, 0) << "the failure is shown";
    EXPECT_TRUE(state() == avant) << "the piece as it was";
    EXPECT_TRUE(valid_elt(c));
}

// Re-execution without history (119), with the picked curve no longer there (158), or a t the
// restriction refuses on a B-spline (224): the first two leave the element as it was.
TEST_F(IsoCurve, ReexecutionFailures)
{
    const int c = courbe(P);
    int e = MAXELT_gen;
    ASSERT_EQ(ecrit_courbe_isoparam(CODE, 100, 0, 0, 3, 20, 0, c, 0.25, 1, &e), 0);
    ASSERT_EQ(exec_courbe_isoparam(20300, e), 0);
    suit(e, P, 0.25, 1);
    const int sans = point(5, 5, 0);
    ASSERT_TRUE(lit_elt(sans));
    EXPECT_EQ(exec_courbe_isoparam(20300, sans), 119);
    a_exis(c);
    const std::string avant = state();
    ASSERT_TRUE(lit_elt(e));
    EXPECT_EQ(exec_courbe_isoparam(20300, e), 158);
    EXPECT_TRUE(state() == avant);
    e_exis(c);
    // A B-spline picked at t = 1.5: the restriction fails.
    const int s = element(102, {0, 0, 0, 10, 0, 0});
    cre_cou(s);
    COURBE k;
    init_courbe(&k);
    k.cas = 3, k.nbp = 4, k.deg = 3, k.nbn = 8, k.nb = 10;
    alloue_adpts_cou(4, 0, &k.adrpts);
    alloue_adnod_cou(8, &k.adrnod);
    for (int i = 0; i < 4; i++) k.adrpts[3 * i] = i, k.adrpts[3 * i + 1] = i % 2, k.adrpts[3 * i + 2] = 0;
    determine_vecteur_nodal(4, 3, k.adrnod);
    e_struct_courbe(&k, s);
    int f = MAXELT_gen;
    ASSERT_EQ(ecrit_courbe_isoparam(CODE, 102, 0, 0, 3, 20, 0, s, 1.5, 2, &f), 0);
    EXPECT_EQ(exec_courbe_isoparam(20300, f), 224);
}

}  // namespace

