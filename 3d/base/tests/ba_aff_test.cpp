// The state display buffer: slots, rows, keys, the change handler and the window's size.
#include "ba_aff.h"

#include "ba_alloc_test.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

PROC_AFFICHE item(const char* cle, int type, const char* chaine = "", int mod = 0, int col = 0, int larg = 0,
                  int haut = 0, int ligne = 0, const char* domaine = "")
{
    PROC_AFFICHE a;
    pinit_mod_aff(&a);
    std::snprintf(a.label, sizeof a.label, "%s", cle);
    a.type = type;
    std::snprintf(a.chaine, sizeof a.chaine, "%s", chaine);
    std::snprintf(a.domaine, sizeof a.domaine, "%s", domaine);
    a.mod = mod, a.col = col, a.larg = larg, a.haut = haut, a.ligne = ligne;
    return a;
}

// The whole buffer, row by row, as bytes.
std::vector<std::string> contenu()
{
    const PROC_AFFICMOD* t = ptampon_aff();
    std::vector<std::string> v{std::to_string(t->nbbool) + " " + std::to_string(t->nbint) + " " +
                               std::to_string(t->nbreel) + " " + std::to_string(t->nbstr) + " " +
                               std::to_string(t->nl) + " " + ptitre_tampon_aff()};
    for (int r = 0; r < t->nl; ++r)
        v.emplace_back(reinterpret_cast<const char*>(t->ll[r].la), sizeof(PROC_AFFICHE) * t->ll[r].na);
    return v;
}

class DisplayBuffer : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        avant_ = batest::etat_allocateur();
        pinit_tampon_aff();
    }
    void TearDown() override
    {
        pdesalloc_tampon_aff();
        EXPECT_EQ(batest::etat_allocateur(), avant_);
        WorkDir::TearDown();
    }
    batest::EtatAllocateur avant_;
};

TEST_F(DisplayBuffer, SlotsCountFromTheStartOfEachBlock)
{
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    const struct {
        const char* cle;
        int type, indice;
    } cases[] = {
        {"f1", 1, 3}, {"s1", 4, 0}, {"i1", 2, 0}, {"r1", 3, 0}, {"s2", 4, 2}, {"f2", 1, 4}, {"lab", 5, 0},
        {"sep", 7, 0}, {"odd", 6, 0}, {"i2", 2, 1}, {"s3", 4, 3},  {"s4", 4, 4}, {"s5", 4, 5}, {"s6", 4, 6},
        {"s7", 4, 7},  {"s8", 4, 8}, {"s9", 4, 9}, {"s10", 4, 10}, {"s11", 4, 11}, {"s12", 4, 12},
        {"s13", 4, 14}, {"s14", 4, 15}, {"r2", 3, 1},
    };
    for (const auto& c : cases) {
        PROC_AFFICHE a = item(c.cle, c.type);
        ASSERT_EQ(pajout_tampon_aff(1, &a), 0) << c.cle;
        EXPECT_EQ(a.indice, c.indice) << c.cle;
    }
    EXPECT_EQ(ptampon_aff()->ll[0].na, static_cast<int>(std::size(cases)));
    // A key already in the row is not added again; the caller gets its slot.
    PROC_AFFICHE again = item("s2", 4);
    const auto avant = contenu();
    EXPECT_EQ(pajout_tampon_aff(1, &again), 0);
    EXPECT_EQ(again.indice, 2);
    EXPECT_EQ(contenu(), avant);
    EXPECT_EQ(pcherche_tampon_aff(0, &again), 4);
}

TEST_F(DisplayBuffer, RowsAndRefusals)
{
    PROC_AFFICHE a = item("x", 2);
    EXPECT_EQ(pajout_tampon_aff(1, &a), 1);  // no row
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    auto avant = contenu();
    EXPECT_EQ(pajout_tampon_aff(0, &a), 1);  // the last row needs a second row
    EXPECT_EQ(contenu(), avant);
    ASSERT_EQ(pajout_tampon_aff(1, &a), 0);
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    PROC_AFFICHE b = item("x", 2);
    ASSERT_EQ(pajout_tampon_aff(2, &b), 0);  // the same key in another row is another item
    EXPECT_EQ(b.indice, 1);
    pajout_titre_tampon_aff("   The title  ");
    EXPECT_STREQ(ptitre_tampon_aff(), "The title");
    // Reading back by key: row 0 with the selector 1, else the row after the one named.
    PROC_AFFICHE lu;
    EXPECT_EQ(plit_tampon_aff(7, 1, "x", &lu), 0);
    EXPECT_EQ(lu.indice, 0);
    EXPECT_EQ(plit_tampon_aff(0, 0, "x", &lu), 0);
    EXPECT_EQ(lu.indice, 1);
    EXPECT_EQ(plit_tampon_aff(1, 0, "x", &lu), 1);
    EXPECT_EQ(plit_tampon_aff(0, 1, "absent", &lu), 1);
    PROC_AFFICHE vide;
    pinit_mod_aff(&vide);
    EXPECT_EQ(std::memcmp(&lu, &vide, sizeof lu), 0);
    // Searches outside the buffer.
    PROC_AFFICHE l = item("x", 5);
    EXPECT_EQ(pcherche_tampon_aff(0, &l), -1);
    EXPECT_EQ(pcherche_tampon_aff(2, &b), -1);
    EXPECT_EQ(pcherche_tampon_aff(-1, &b), -1);
    // Rows that hold only labels and separators do not count.
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    PROC_AFFICHE lab = item("lab", 5), sep = item("sep", 7);
    pajout_tampon_aff(0, &lab);
    pajout_tampon_aff(0, &sep);
    EXPECT_EQ(ptest_tampon_aff(0), 1);
    EXPECT_EQ(ptest_tampon_aff(2), 0);
    EXPECT_EQ(ptest_tampon_aff(3), 0);
    EXPECT_EQ(ptest_tampon_aff(-1), 0);
}

// A block without a slot left refuses the item, and the buffer stays as it was.
TEST_F(DisplayBuffer, AFullBlockRefusesItsItems)
{
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    const struct {
        int type, taille;
    } blocs[] = {{1, nbt_bstate}, {2, nbt_istate}, {3, nbt_rstate}, {4, nbt_sstate}};
    for (const auto& b : blocs) {
        int dernier = -1, ajoutes = 0;
        for (int k = 0; k < b.taille + 5; ++k) {
            PROC_AFFICHE a = item(("k" + std::to_string(b.type) + "_" + std::to_string(k)).c_str(), b.type);
            const auto avant = contenu();
            if (pajout_tampon_aff(1, &a) != 0) {
                EXPECT_EQ(contenu(), avant) << b.type;
                break;
            }
            dernier = a.indice;
            ++ajoutes;
        }
        EXPECT_EQ(dernier, b.taille - 1) << b.type;
        EXPECT_LT(ajoutes, b.taille + 5) << b.type;
    }
}

TEST_F(DisplayBuffer, TheChangeHandlerKeepsDomains)
{
    ASSERT_EQ(pajout_liste_tampon_aff(), 0);
    PROC_AFFICHE texte = item("t", 4), drapeau = item("f", 1), entier = item("i", 2, "", 0, 0, 0, 0, 0, "1..10"),
                 libre = item("j", 2, "", 1, 0, 0, 0, 0, "1..10"), reel = item("r", 3, "", 1, 0, 0, 0, 0, "0.5..1.5");
    for (PROC_AFFICHE* a : {&texte, &drapeau, &entier, &libre, &reel})
        ASSERT_EQ(pajout_tampon_aff(1, a), 0);
    istate[entier.indice] = 5, istate[libre.indice] = 5, rstate[reel.indice] = 1.0;
    bstate[drapeau.indice] = 0;
    const struct {
        int genre, indice, ival;
        double dval;
        const char* texte;
        int i_attendu, j_attendu;
        double r_attendu;
    } cases[] = {
        {2, entier.indice, 7, 0, "", 7, 5, 1.0},
        {2, entier.indice, 11, 0, "", 7, 5, 1.0},   // outside: refused
        {2, libre.indice, 99, 0, "", 7, 99, 1.0},   // mode 1: no test
        {3, reel.indice, 0, 1.25, "", 7, 99, 1.25},
        {3, reel.indice, 0, 9.0, "", 7, 99, 1.25},  // the mode does not lift a real's test
        {2, 40, 3, 0, "", 7, 99, 1.25},             // a slot that is no item's
    };
    const int ancien40 = istate[IS_PAGE_DOCUMENT];
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        EXPECT_EQ(pmaj_mod_aff(c.genre, c.indice, c.ival, c.dval, c.texte), 0);
        EXPECT_EQ(istate[entier.indice], c.i_attendu);
        EXPECT_EQ(istate[libre.indice], c.j_attendu);
        EXPECT_EQ(rstate[reel.indice], c.r_attendu);
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], ancien40);
    pmaj_mod_aff(0, texte.indice, 0, 0, "typed text");
    EXPECT_STREQ(sstate[texte.indice], "typed text");
    pmaj_mod_aff(1, drapeau.indice, 1, 0, "");
    EXPECT_EQ(bstate[drapeau.indice], 1);
    // The two buttons end the dialog: 1 confirms, 2 cancels whatever else was set.
    pmaj_mod_aff(1, 1, 1, 0, "");
    EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM], 1);
    pmaj_mod_aff(1, 2, 1, 0, "");
    EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM], 0);
    PROC_AFFICHE t;
    EXPECT_EQ(ptest_indice_tampon_aff(1, 1, &t), 1);
    EXPECT_EQ(ptest_indice_tampon_aff(2, reel.indice, &t), reel.indice == entier.indice ? 1 : 0);
    EXPECT_EQ(ptest_indice_tampon_aff(3, reel.indice, &t), 1);
    EXPECT_STREQ(t.label, "r");
    EXPECT_EQ(ptest_indice_tampon_aff(0, texte.indice, &t), 1);
    EXPECT_EQ(ptest_indice_tampon_aff(0, 9, &t), 0);
}

TEST_F(DisplayBuffer, WindowSize)
{
    const struct {
        std::vector<std::vector<PROC_AFFICHE>> lignes;
        int largeur, hauteur;
    } cases[] = {
        // Nothing: the least width, the height of the first row position.
        {{{}}, 380, 30},
        // One integer 20 wide at column 10 in row 0: 10 + 200 across, 20 + 30 down.
        {{{item("i", 2, "", 0, 10, 20, 3)}}, 380, 20 + 30 + 25},
        // A flag of mode 1 counts its text.
        {{{item("f", 1, "abcde", 1, 10, 30, 2)}}, 10 + 300 + 50 + 20 + 80, 20 + 20 + 25},
        // Items reaching 900 across: 700.
        {{{item("i", 2, "", 0, 100, 80, 1)}}, 700, 20 + 10 + 25},
        // A row of labels only is skipped; the next row counts from 30.
        {{{item("i", 2, "", 0, 0, 1, 1)}, {item("l", 5, "text", 0, 0, 90, 9)}, {item("r", 3, "", 0, 0, 1, 2, 5)}},
         380, (20 + 10 + 25) + 5 + 20 + 25},
        // A flag of mode 3 adds 10 below itself and moves the next row-0 items down by 10.
        {{{item("f", 1, "", 3, 0, 1, 1), item("g", 1, "", 3, 0, 1, 1)}}, 380, 20 + 10 + 11 + 10 + 10 + 25},
    };
    int n = 0;
    for (const auto& c : cases) {
        pdesalloc_tampon_aff();
        for (size_t r = 0; r < c.lignes.size(); ++r) {
            ASSERT_EQ(pajout_liste_tampon_aff(), 0);
            for (PROC_AFFICHE a : c.lignes[r])
                ASSERT_EQ(pajout_tampon_aff(r == 0 ? 1 : 0, &a), 0);
        }
        bstate[BS_VALIDATION_FENETRE_ITEM] = bstate[BS_GRILLE] = bstate[BS_HORAIRE] = 1;
        int w = 0, h = 0;
        EXPECT_EQ(pcree_item_tampon_aff(&w, &h), 0);
        EXPECT_EQ(w, c.largeur) << "case " << n;
        EXPECT_EQ(h, c.hauteur) << "case " << n;
        EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM] + bstate[BS_GRILLE] + bstate[BS_HORAIRE], 0);
        ++n;
    }
}

}  // namespace
