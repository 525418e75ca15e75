// The change of reference plane, the projection and the plane modification of the selected
// elements, the target plane typed while the commands run on the shared X server: the results
// against the target plane's frame, the undo, and failures that leave the piece as it was.
#include "ge_dialogue.h"

#include "ba_boi.h"
#include "ba_ord.h"
#include "bd_pla.h"
#include "ge_man.h"
#include "ge_pla.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using getest::coords;
using getest::echap;
using getest::frappe;
using getest::Geste;
using getest::retour;
using V = std::vector<double>;

bool proches(const V& a, const V& b, double tol = 1e-7)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > tol) return false;
    return true;
}

class PlaneTransfer : public getest::Dialogue {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 100\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        nofo_select = 0;
        affecte_fenetre_ref(0);
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_ALTITUDE] = bstate[BS_COPIES_TRANSFERT] = 0;
        // A plane through three points off the base plane: its frame for the expected values.
        const double elt[9] = {10, -5, 3, 30, 5, 8, 2, 20, -4};
        cible_ = lit_max_pla();
        ASSERT_EQ(cree_plan3points_manuel(elt, &cible_), 0);
        int e = 0;
        for (int k = dernier_elt(); k >= 4 && !e; --k)
            if (l_type(k) >= 10 && l_type(k) <= 14) e = k;
        ASSERT_GT(e, 0);
        const V f = coords(e);
        ASSERT_GE(f.size(), 12u);
        for (int k = 0; k < 12; k++) repere_[k] = f[k];
        snprintf(tape_, sizeof tape_, "%d", cible_);
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        desalloue_ordre();
        Dialogue::TearDown();
    }
    // Base plane coordinates into the target plane's, altitude z when given.
    V dans_cible(const V& c, const double* z = nullptr) const
    {
        V r = c;
        for (size_t k = 0; k + 2 < c.size(); k += 3) {
            const double d[3] = {c[k] - repere_[9], c[k + 1] - repere_[10], c[k + 2] - repere_[11]};
            for (int a = 0; a < 3; a++)
                r[k + a] = d[0] * repere_[3 * a] + d[1] * repere_[3 * a + 1] + d[2] * repere_[3 * a + 2];
            if (z) r[k + 2] = *z;
        }
        return r;
    }
    ::testing::AssertionResult meme_piece(const std::string& avant)
    {
        for (int e = 4; !fin_elt(e); e++) a_manip(e);
        const std::string s = state();
        if (s == avant) return ::testing::AssertionSuccess();
        size_t i = 0;
        while (i < s.size() && i < avant.size() && s[i] == avant[i]) i++;
        return ::testing::AssertionFailure() << "sizes " << s.size() << " and " << avant.size() << ", first difference at " << i;
    }
    static void marque(const std::vector<int>& v)
    {
        for (int e : v) e_visu(e), e_manip(e);
    }
    std::vector<int> piece(unsigned graine)
    {
        std::mt19937 g(graine);
        std::uniform_real_distribution<double> d(-40, 40);
        std::vector<int> v;
        for (int k = 0; k < 3; k++) v.push_back(segment(d(g), d(g), d(g), d(g), d(g), d(g)));
        for (int k = 0; k < 2; k++) v.push_back(point(d(g), d(g), d(g)));
        for (int e : v) e_visu(e);
        return v;
    }
    int lance(int (*commande)(int, int), int nofo, const std::vector<Geste>& g)
    {
        return dialogue([=] { return commande(nofo, 0); }, g);
    }
    int cible_ = 0;
    double repere_[12] = {};
    char tape_[16] = "";
    zvtest::TempDir undo_;
};

// 265: every selected element off the target plane is replaced by a copy on it at the same place
// in space; one already on it and a vocabulary text stay; back asks again; undone to the piece.
TEST_F(PlaneTransfer, ChangeOfPlaneKeepsThePlaceInSpace)
{
    const auto v = piece(4821);
    const int deja = segment(1, 2, 3, 4, 5, 6);
    e_plan(cible_, deja);
    const int texte = element(27, {0, 0, 0, 5, 5, 0});
    for (int e : {deja, texte}) e_visu(e);
    const std::string avant = state();
    std::vector<V> sources;
    for (int e : v) sources.push_back(coords(e));
    const V ici = coords(deja);
    marque(v);
    marque({deja, texte});
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(chge_plan_ref_geom, 265, {retour(), frappe(tape_)}), 265);
    ASSERT_EQ(dernier_elt(), premier + int(v.size()) - 1);
    for (size_t i = 0; i < v.size(); i++) {
        EXPECT_FALSE(valid_elt(v[i])) << "source " << v[i];
        const int c = premier + int(i);
        EXPECT_EQ(l_plan(c), cible_);
        EXPECT_EQ(l_type(c), l_type(v[i]));
        EXPECT_TRUE(proches(coords(c), dans_cible(sources[i]))) << c;
    }
    EXPECT_TRUE(valid_elt(deja));
    EXPECT_EQ(coords(deja), ici);
    EXPECT_TRUE(valid_elt(texte));
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));

    // Cancelled while the plane is asked: nothing changes, back to the menu.
    marque(v);
    EXPECT_EQ(lance(chge_plan_ref_geom, 265, {echap()}), 0);
    EXPECT_TRUE(meme_piece(avant));
    // Without a selection: the selection first.
    EXPECT_EQ(chge_plan_ref_geom(265, 0), 500);
    EXPECT_EQ(nofo_select, 265);
}

// 249: projected copies on the target plane at altitude 0, or at real item 2 with flag 40; a
// segment along the plane's normal becomes a point; the sources stay; 150 undoes from the first
// copy.
TEST_F(PlaneTransfer, ProjectionOnAPlane)
{
    const auto v = piece(4822);
    const double n[3] = {repere_[6], repere_[7], repere_[8]};
    const int normale = segment(5, 5, 5, 5 + 7 * n[0], 5 + 7 * n[1], 5 + 7 * n[2]);
    e_visu(normale);
    std::vector<int> tous = v;
    tous.push_back(normale);
    rstate[RS_ALTITUDE] = 12.5;
    for (int drapeau : {0, 1}) {
        SCOPED_TRACE(drapeau);
        bstate[BS_ALTITUDE] = drapeau;
        const double z = drapeau ? 12.5 : 0;
        std::vector<V> sources;
        for (int e : tous) sources.push_back(coords(e));
        marque(tous);
        const int premier = dernier_elt() + 1;
        ASSERT_EQ(lance(projection_elt_plan, 249, {frappe(tape_)}), 249);
        ASSERT_EQ(dernier_elt(), premier + int(tous.size()) - 1);
        for (size_t i = 0; i < tous.size(); i++) {
            EXPECT_EQ(coords(tous[i]), sources[i]) << "source " << tous[i];
            const int c = premier + int(i);
            EXPECT_EQ(l_plan(c), cible_);
            V attendu = dans_cible(sources[i], &z);
            if (tous[i] == normale) {
                EXPECT_EQ(l_type(c), 1) << "the normal segment is a point";
                attendu.resize(3);
                const V got = coords(c);
                EXPECT_TRUE(proches(V(got.begin(), got.begin() + 3), attendu));
                continue;
            }
            EXPECT_EQ(l_type(c), l_type(tous[i]));
            EXPECT_TRUE(proches(coords(c), attendu)) << c;
        }
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, premier);
        for (int e : tous) EXPECT_FALSE(l_manip(e));
    }
}

// 508: in place the elements keep their plane coordinates on the new plane, nothing is created
// and the undo restores the piece; with flag 556 copies are made on it and the sources stay.
TEST_F(PlaneTransfer, PlaneModificationInPlaceAndByCopies)
{
    const auto v = piece(4823);
    const std::string avant = state();
    std::vector<V> sources;
    for (int e : v) sources.push_back(coords(e));
    marque(v);
    const int dernier = dernier_elt();
    ASSERT_EQ(lance(modf_plan, 508, {retour(), frappe(tape_)}), 508);
    EXPECT_EQ(dernier_elt(), dernier);
    for (size_t i = 0; i < v.size(); i++) {
        EXPECT_EQ(l_plan(v[i]), cible_);
        EXPECT_TRUE(proches(coords(v[i]), sources[i])) << v[i];
    }
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));

    bstate[BS_COPIES_TRANSFERT] = 1;
    marque(v);
    ASSERT_EQ(lance(modf_plan, 508, {frappe(tape_)}), 508);
    ASSERT_EQ(dernier_elt(), dernier + int(v.size()));
    for (size_t i = 0; i < v.size(); i++) {
        EXPECT_EQ(l_plan(v[i]), 0);
        EXPECT_EQ(l_plan(dernier + 1 + int(i)), cible_);
        EXPECT_TRUE(proches(coords(dernier + 1 + int(i)), sources[i]));
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, dernier + 1);
}

// A surface whose patches cannot be read stops each command after the elements before it were
// treated: the change of plane brings back the sources it had deleted, the plane modification
// in place undoes its partial change, the projection deletes its copies. The piece as it was.
TEST_F(PlaneTransfer, AFailureLeavesThePieceAsItWas)
{
    const auto v = piece(4824);
    const int surface = element(110, {0, 0, 0, 1, 1, 1});
    e_visu(surface);
    const std::string avant = state();
    struct Cas {
        const char* nom;
        int (*commande)(int, int);
        int nofo, resultat;
    } cas[] = {
        {"change of plane", chge_plan_ref_geom, 265, 0},
        {"plane modification in place", modf_plan, 508, 508},
        {"projection", projection_elt_plan, 249, 249},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        marque(v);
        e_manip(surface);
        nofo_dmoins = 0;
        EXPECT_EQ(lance(c.commande, c.nofo, {frappe(tape_)}), c.resultat);
        for (int e : v) {
            EXPECT_TRUE(valid_elt(e)) << e;
            EXPECT_EQ(l_plan(e), 0) << e;
        }
        for (int e = surface + 1; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << "copy " << e << " left";
        EXPECT_NE(nofo_dmoins, 198);
        if (c.nofo != 249) {
            EXPECT_TRUE(meme_piece(avant));
        }
    }
}

}  // namespace
