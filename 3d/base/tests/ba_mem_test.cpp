// Memorised state put back slot for slot, element attributes written and read back through the
// database, window settings, the database switch with its unit items, the state lists rebuilt by
// their owners with the allocator's whole state compared, clicks in them, the kind of work, the
// zoom memories and the openings table against a walk of its own.
#include "ba_cal.h"
#include "ba_cou.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_plt.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_cpy.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_fen.h"
#include "ba_alloc_test.h"
#include "zvtables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Allocator = batest::EtatAllocateur;
Allocator allocator() { return batest::etat_allocateur(); }

// Every block whole, extension blocks included, and the per-window attributes a switch reads.
struct State {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    std::string s;
    double tol = 0;
    bool operator==(const State& o) const { return b == o.b && i == o.i && r == o.r && s == o.s && tol == o.tol; }
};

State state()
{
    State e;
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate + 73);
    e.r.assign(rstate, rstate + nbt_rstate + 83);
    e.s.assign(sstate[0], size_t(LONG_SSTATE) * (nbt_sstate + 41));
    e.tol = tolC;
    return e;
}

// A fresh piece database with the state blocks, as start-up leaves them.
class Memo : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        zvtest::oublie_tables_allocateur();
        for (int i = 0; i < 18; ++i) ordfen_p[i + 7] = i;
        tolm_ = tolmC;
        tolmC = 1e-8;  // as the tolerances are set at start-up
    }
    void TearDown() override
    {
        tolmC = tolm_;
        desalloue_typevue();
        desalloue_ouvertures();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // Random values in every slot of every block.
    static void brouille(std::mt19937& alea)
    {
        for (int k = 0; k < nbt_bstate; ++k) bstate[k] = int32_t(alea() % 2);
        for (int k = 0; k < nbt_istate + 73; ++k) istate[k] = int32_t(alea() % 2000) - 1000;
        for (int k = 0; k < nbt_rstate + 83; ++k) rstate[k] = double(int(alea() % 20001) - 10000) / 16;
        for (int k = 0; k < nbt_sstate + 41; ++k) snprintf(sstate[k], LONG_SSTATE, "t%u", unsigned(alea()));
    }
    static int element(int type)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        return n;
    }
    // A history whose first triplet names the block `bloc`, as an opening's does.
    static bool histoire_de_bloc(int n, int bloc)
    {
        if (!cre_his(n) || !all_tri_his(1, n)) return false;
        TRIPLET t;
        init_triplet(&t);
        t.p0 = bloc;
        e_tri_his(0, t, n);
        return true;
    }
    double tolm_ = 0;
};

TEST_F(Memo, MemorisedStateComesBackSlotForSlot)
{
    std::mt19937 alea(123);
    for (int tour = 0; tour < 5; ++tour) {
        brouille(alea);
        const State memorise = state();
        EXPECT_EQ(memorise_state(), 1);
        brouille(alea);
        const State change = state();
        EXPECT_EQ(reinjecte_state(), 1);
        // The plane, layer and material are named by their own services; the memorised copy
        // then comes back over what they wrote.
        // Regular parts from the memorised copy; the extension blocks keep what they had.
        State attendu = change;
        std::copy(memorise.b.begin(), memorise.b.end(), attendu.b.begin());
        std::copy(memorise.i.begin(), memorise.i.begin() + nbt_istate, attendu.i.begin());
        std::copy(memorise.r.begin(), memorise.r.begin() + nbt_rstate, attendu.r.begin());
        attendu.s.replace(0, size_t(LONG_SSTATE) * nbt_sstate, memorise.s, 0, size_t(LONG_SSTATE) * nbt_sstate);
        EXPECT_TRUE(state() == attendu) << tour;
    }
}

TEST_F(Memo, AttributesIntoTheStateAndBack)
{
    const int n = element(2);
    e_trait(3, n);
    e_color(7, n);
    e_groupe(4, n);
    e_couche(12, n);
    e_ngda(5, n);
    istate[IS_MASQUE_ATTRIBUTS] = 0x15;  // bits 0, 2, 4
    EXPECT_EQ(affecte_state_generales_attributs(n), 0);
    EXPECT_EQ((std::vector<int>{istate[IS_TRAIT], istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU]}),
              (std::vector<int>{3, 7, 4, 12, 5}));
    EXPECT_EQ((std::vector<int>(bstate + 233, bstate + 238)), (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_STREQ(sstate[30], "<12> ");

    // Which of line style, colour, group, layer, material each mask writes.
    const struct {
        int masque;
        std::vector<int> ecrits;
    } cas[] = {
        {0, {1, 1, 1, 1, 1}},      {2, {0, 1, 1, 1, 1}}, {0x7ffd, {1, 0, 1, 1, 1}}, {1, {1, 1, 1, 1, 1}},
        {0x10, {0, 0, 0, 0, 1}},   {8, {0, 0, 0, 1, 1}}, {0x7fff, {1, 1, 1, 1, 1}}, {0x60, {0, 0, 0, 0, 0}},
        {0x14, {0, 0, 1, 0, 1}},
    };
    for (const auto& c : cas) {
        e_trait(1, n);
        e_color(2, n);
        e_groupe(3, n);
        e_couche(4, n);
        e_ngda(5, n);
        istate[IS_TRAIT] = 11;
        istate[IS_COULEUR] = 12;
        istate[IS_GROUPE] = 13;
        istate[IS_COUCHE] = 14;
        istate[IS_MATERIAU] = 15;
        istate[IS_MASQUE_ATTRIBUTS] = c.masque;
        EXPECT_EQ(reinjecte_generales_attributs(n), 0);
        std::vector<int> lu = {l_trait(n), l_color(n), l_groupe(n), l_couche(n), l_ngda(n)};
        std::vector<int> attendu;
        for (int k = 0; k < 5; ++k) attendu.push_back(c.ecrits[size_t(k)] ? 11 + k : 1 + k);
        EXPECT_EQ(lu, attendu) << std::hex << c.masque;
    }
}

TEST_F(Memo, ElementIntoTheStateAndBack)
{
    const int n = element(2);
    e_plan(3, n);
    e_font("ROMAN.FNT", n);
    const double pts[6] = {1, 2, 7.5, 4, 5, 6};
    e_tabfca(3, 2, pts, n);
    ASSERT_TRUE(cre_his(n));
    ASSERT_TRUE(all_ent_his(2, n));
    e_ent_his(0, 213, n);
    ASSERT_TRUE(all_tri_his(2, n));
    const int autre = element(1);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = autre;
    t.m0 = 2;
    t.pt[0] = 9;
    e_tri_his(1, t, n);
    rstate[RS_ALTITUDE] = -1;
    EXPECT_EQ(affecte_state_generales(n), 213);
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 3);
    EXPECT_STREQ(sstate[86], "ROMAN.FNT");
    EXPECT_EQ(rstate[RS_ALTITUDE], 7.5);
    EXPECT_EQ(istate[IS_COUCHE], l_couche(n));
    EXPECT_EQ(std::string(sstate[30]), "<" + std::to_string(l_couche(n)) + "> ");

    // Back into the element: plane and font from the state, history references read back the same.
    istate[IS_PLAN_ACTIF] = 6;
    snprintf(sstate[86], LONG_SSTATE, "%s", "ISO.ASC");
    std::vector<TRIPLET> avant(2);
    for (int i = 0; i < 2; ++i) l_tri_his(i, &avant[size_t(i)], n);
    EXPECT_EQ(reinjecte_state_generales_elt(n), 213);
    EXPECT_EQ(l_plan(n), 6);
    char font[LONG_NOM_MAX + 1];
    l_font(font, n);
    EXPECT_STREQ(font, "ISO.ASC");
    for (int i = 0; i < 2; ++i) {
        TRIPLET apres;
        ASSERT_TRUE(l_tri_his(i, &apres, n));
        EXPECT_EQ(std::memcmp(&apres, &avant[size_t(i)], sizeof apres), 0) << i;
    }

    // Without a history and without coordinates: none can be built; the altitude stays.
    const int sans = element(5);
    rstate[RS_ALTITUDE] = 4.25;
    EXPECT_EQ(affecte_state_generales(sans), 0);
    EXPECT_EQ(rstate[RS_ALTITUDE], 4.25);
    EXPECT_FALSE(tes_his(sans));
    EXPECT_EQ(reinjecte_state_generales_elt(sans), 0);
    // A history built from the geometry gives its code: the unlimited line's.
    const double ligne[6] = {0, 0, 0, 1, 1, 0};
    e_tabfca(3, 2, ligne, sans);
    EXPECT_EQ(reinjecte_state_generales_elt(sans), 1200);
    EXPECT_EQ(affecte_state_generales(sans), 1200);
}

TEST_F(Memo, WindowSettingsIntoTheState)
{
    const struct {
        int w, ax, gl, gi, di, cl, ba, bd;
        double al;
    } cas[] = {{0, 1, 1, 1, 1, 1, 0, 0, 0.0}, {5, 0, 7, 0, -1, 0, 1, 3, -12.5}, {17, 2, 0, 1, 0, 9, 0, 49, 3.0}};
    for (const auto& c : cas) {
        ax[c.w] = c.ax, gl[c.w] = c.gl, gi[c.w] = c.gi, di[c.w] = c.di, cl[c.w] = c.cl;
        ba[c.w] = c.ba, bd[c.w] = c.bd, al[c.w] = c.al;
        const State avant = state();
        EXPECT_EQ(maj_state_fen(c.w), 0);
        State attendu = avant;
        attendu.b[322] = c.ax != 0;
        attendu.b[86] = c.gl != 0;
        attendu.b[87] = c.gi != 0;
        attendu.b[88] = c.di != 0;
        attendu.b[89] = c.cl != 0;
        attendu.i[102] = c.ba + 1;
        attendu.i[128] = c.bd + 1;
        attendu.r[123] = c.al;
        EXPECT_TRUE(state() == attendu) << c.w;
    }
    // A window outside the 18 changes nothing.
    const State avant = state();
    for (int w : {-1, 18}) EXPECT_EQ(maj_state_fen(w), 0);
    EXPECT_TRUE(state() == avant);
}

TEST(UnitChoice, Factors)
{
    const struct {
        double facteur;
        int choix;
    } cas[] = {{1000, 1}, {1000 + 1e-9, 1}, {1 / 25.4, 9}, {1, 2}, {0.1, 3}, {0.01, 4}, {0.001, 5},
               {1e-4, 6}, {1e-5, 7}, {1e-6, 8}, {1e-7, 10}, {2.5, 10}, {10, 10}, {0, 10}, {-1, 10}, {1.001, 10},
               {0.001 + 2e-8, 10}};
    const double tolm = tolmC;
    tolmC = 1e-8;  // as the tolerances are set at start-up
    for (const auto& c : cas) EXPECT_EQ(maj_balance_unite(c.facteur), c.choix) << c.facteur;
    tolmC = tolm;
}

TEST_F(Memo, DatabaseSwitchFollowsWithTheUnits)
{
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    ASSERT_EQ(passerelle_seule_bdd(0), 0);
    tolc_bdd_uni_gen[0] = 0.0001, coef_bdd_uni_gen[0] = 1, coef_bdd_dim_gen[0] = 1;
    tolc_bdd_uni_gen[3] = 0.002, coef_bdd_uni_gen[3] = 0.001, coef_bdd_dim_gen[3] = 1 / 25.4;
    tolC = 0.0001;
    rstate[RS_ALTITUDE] = 9, rstate[RS_TOLERANCE] = 0.0001, rstate[RS_COEF_UNITE] = 1, rstate[RS_COEF_DIMENSION] = 1;
    // Already current, or closed: nothing of the state moves.
    for (int base : {0, 7, -1, 50}) {
        const State avant = state();
        EXPECT_EQ(passerelle_bdd(base), 0) << base;
        EXPECT_EQ(indice_passerelle_bdd(), 0);
        EXPECT_TRUE(state() == avant) << base;
    }
    State avant = state();
    EXPECT_EQ(passerelle_bdd(3), 3);
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    State attendu = avant;
    attendu.r[2] = 0, attendu.r[4] = 0.002, attendu.r[9] = 0.001, attendu.r[10] = 1 / 25.4;
    attendu.i[182] = 5, attendu.i[183] = 9, attendu.tol = 0.002;
    EXPECT_TRUE(state() == attendu);
    // From an annex, a closed database reports 0 yet the annex stays current with its units.
    avant = state();
    EXPECT_EQ(passerelle_bdd(7), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(passerelle_bdd(0), 0);
    EXPECT_EQ(tolC, 0.0001);
    EXPECT_EQ(istate[IS_UNITE_DEMANDEE], 2);
    EXPECT_EQ(istate[IS_UNITE_PIECE], 2);
    EXPECT_EQ(ferme_bdd_annexe(3), 1);
}

// Lines and ints from the tracked allocator, as an owner fills a list.
void remplit(int liste, int lignes, std::vector<int> entiers)
{
    lnstate[liste] = lignes;
    lsstate[liste] = lignes ? static_cast<char*>(mallocC(unsigned(lignes) * LONG_SSTATE)) : nullptr;
    for (int k = 0; k < lignes; ++k) snprintf(lsstate[liste] + k * LONG_SSTATE, LONG_SSTATE, "line %d", k);
    listate[liste] = int(entiers.size());
    lcstate[liste] = entiers.empty() ? nullptr : static_cast<int32_t*>(mallocC(unsigned(entiers.size()) * 4));
    std::copy(entiers.begin(), entiers.end(), lcstate[liste]);
}

TEST_F(Memo, ListsAreEmptiedAndRebuiltByTheirOwners)
{
    const int listes[] = {
        // The layer and materials lists' owners have no tables here: they leave them empty.
        1, 2, 3, 4, 22, 23,
        // The equivalence lists' owner: no combination in the drawing gives empty lists.
        5,
        6,  // the plotter catalogue's own: no catalogue in hand gives an empty list
        12, 13,
        7,  // the catalogue panel's own: an empty catalogue gives an empty list
        // The rendering lists' owner has no textures, batch entries, composites or cameras here.
        8, 14, 18, 19,
        20,  // the sheet vocabulary's own: no keyed entry list built leaves it empty
        11,  // the staircase list's own: no element list gives an empty list
        16, 17, 21,
    };
    for (const int liste : listes) {
        const Allocator vide = allocator();
        remplit(liste, 4, {3, 1});
        EXPECT_EQ(maj_liste_state(liste), 0);
        EXPECT_EQ(lnstate[liste], 0);
        EXPECT_EQ(listate[liste], 0);
        EXPECT_EQ(lsstate[liste], nullptr);
        EXPECT_EQ(lcstate[liste], nullptr);
        // The plotter widths live from their first use to the tables' free.
        desalloue_equivalences_plotter();
        EXPECT_TRUE(allocator() == vide) << liste;
    }
    // Lists 0 and 10 are rebuilt by their own owner: the planes and view types, the listed planes.
    maj_pla();
    const int plans = lit_max_pla();
    ASSERT_GE(plans, 1);
    for (int liste : {0, 10}) {
        remplit(liste, 4, {3, 1});
        EXPECT_EQ(maj_liste_state(liste), 0);
        EXPECT_EQ(lnstate[liste], plans + (liste == 0 ? nbt_typevue : 0)) << liste;
        char nom[LONG_NOM_MAX + 1] = "";
        l_snom(nom, lire_pos_pla(1));
        ASSERT_NE(lsstate[liste], nullptr);
        const std::string ligne = lsstate[liste];
        EXPECT_EQ(ligne.substr(ligne.size() - strlen(nom)), nom) << liste;
    }
    // The owner fills the list again after it was emptied.
    // The owner fills the list again after it was emptied: the layers of the chosen layer's
    // family, that layer chosen.
    remplit(2, 3, {});
    snprintf(sstate[1], LONG_SSTATE, "%s", dir_.c_str());
    ASSERT_EQ(alloue_couches(), 0);
    istate[IS_COUCHE_CHOISIE] = 2;
    EXPECT_EQ(maj_liste_state(2), 0);
    EXPECT_EQ(lnstate[2], 25);
    EXPECT_STREQ(lsstate[2] + LONG_SSTATE, " o  +     <2> ");
    EXPECT_EQ(listate[2], 1);
    EXPECT_EQ(lcstate[2][0], 1);
    maj_liste_state(2);
    desalloue_couches();
    // The machining lists are kept as they are; a list never filled, or none, is nothing to free.
    for (int liste : {9, 15}) {
        remplit(liste, 2, {5});
        char* lignes = lsstate[liste];
        const Allocator plein = allocator();
        EXPECT_EQ(maj_liste_state(liste), 0);
        EXPECT_EQ(lsstate[liste], lignes);
        EXPECT_EQ(lnstate[liste], 2);
        EXPECT_EQ(listate[liste], 1);
        EXPECT_TRUE(allocator() == plein);
    }
    const Allocator avant = allocator();
    for (int liste : {21, -1, 24}) EXPECT_EQ(maj_liste_state(liste), 0);
    EXPECT_TRUE(allocator() == avant);
}

TEST_F(Memo, ClicksInTheLists)
{
    // The equivalence lists' own handlers: nothing selected, no code follows; nor does the
    // sheet vocabulary's own with no keyed entry list chosen.
    for (int liste : {5, 12, 13, 20})
        EXPECT_EQ(fct_maj_liste_state(liste), 0) << liste;
    // Lists 0 and 10 without a chosen line: their own handler changes nothing.
    for (int liste : {0, 10}) {
        remplit(liste, 0, {});
        const State avant = state();
        EXPECT_EQ(fct_maj_liste_state(liste), 0) << liste;
        EXPECT_TRUE(state() == avant) << liste;
    }
    // The layer lists: a chosen line selects its family (its first layer) or its layer, and no
    // code follows.
    snprintf(sstate[1], LONG_SSTATE, "%s", dir_.c_str());
    ASSERT_EQ(alloue_couches(), 0);
    istate[IS_COUCHE_CHOISIE] = 1;
    istate[IS_FENETRE_ACTIVE] = 1;
    for (int l : {1, 2}) maj_liste_state(l);
    lcstate[1][0] = 3;
    EXPECT_EQ(fct_maj_liste_state(1), 0);
    EXPECT_EQ(istate[IS_COUCHE_CHOISIE], 76);
    lcstate[2][0] = 4;
    EXPECT_EQ(fct_maj_liste_state(2), 0);
    EXPECT_EQ(istate[IS_COUCHE_CHOISIE], 80);
    for (int l : {1, 2}) {
        freeC(lsstate[l], unsigned(lnstate[l]) * LONG_SSTATE);
        freeC(lcstate[l], unsigned(listate[l]) * 4u);
        lsstate[l] = nullptr;
        lcstate[l] = nullptr;
        lnstate[l] = listate[l] = 0;
    }
    desalloue_couches();
    // The materials lists are the materials panel's own: with nothing chosen, nothing to run.
    for (int liste : {3, 4, 22, 23})
        EXPECT_EQ(fct_maj_liste_state(liste), 0) << liste;
    // The catalogue: a decoded choice validates the selection; the icon is shown either way.
    for (int choix : {0, 1}) {
        // A double click on the line is the decoded choice.
        caracs_entree.etat = choix;
        caracs_entree.etatbouton = choix;
        sstate[68][0] = 0;
        EXPECT_EQ(fct_maj_liste_state(7), choix ? 581 : 0);
        EXPECT_EQ(caracs_entree.etat, 0) << "the double click is answered once";
        // The icon shown for an empty catalogue recomputes its summary.
        EXPECT_STREQ(sstate[68], "Select 0 (0.00 Ko) / Total 0 (0.00 Ko)");
    }
    // Rendering lists: the first int goes to the rendering library's loader of the list (the
    // textures' takes no texture 42 of a table without textures, the composites' no composite 41
    // of an empty table); without ints nothing.
    for (int liste : {8, 14, 18, 19}) {
        EXPECT_EQ(fct_maj_liste_state(liste), 0);
        remplit(liste, 0, {41, 42});
        EXPECT_EQ(fct_maj_liste_state(liste), 0) << liste;
    }
    for (int liste : {9, 15, 16, 21, -1, 24}) EXPECT_EQ(fct_maj_liste_state(liste), 0) << liste;
    // The texture of list 8.
    int texture = -1;
    EXPECT_EQ(no_texture(&texture), 1);
    EXPECT_EQ(texture, 41);
    desalloue_init();
    alloue_init(nullptr);
    texture = -1;
    EXPECT_EQ(no_texture(&texture), 0);
    EXPECT_EQ(texture, 0);
}

TEST_F(Memo, PanelsFollowTheActiveWindow)
{
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    ASSERT_EQ(passerelle_seule_bdd(0), 0);
    ordfen[1] = 4, ordfen[2] = 2, ordfen[3] = 9;
    bd[4] = 3, bd[2] = 0, bd[9] = 0, bd[0] = 0;
    const struct {
        int fenetres, active, attendue, base;
    } cas[] = {{3, 2, 2, 0}, {3, 9, 9, 0}, {3, 5, 4, 3}, {3, 4, 4, 3}, {0, 7, 0, 0}, {1, 2, 4, 3}};
    for (const auto& c : cas) {
        istate[IS_NB_FENETRES] = c.fenetres;
        istate[IS_FENETRE_ACTIVE] = c.active;
        istate[IS_GENRE_TRAVAIL] = 0;
        istate[IS_PLAN_ACTIF] = lit_max_pla() + 5;
        EXPECT_EQ(reaffiche_panels_complets(), 1);
        EXPECT_EQ(istate[IS_FENETRE_ACTIVE], c.attendue);
        EXPECT_EQ(indice_passerelle_bdd(), c.base);
        EXPECT_EQ(istate[IS_BDD_FENETRE], c.base + 1);
        // The line colour is shown again by the palettes themselves; the plane table by its own
        // service, which brings an active plane past the last one back to plane 1.
        EXPECT_EQ(istate[IS_PLAN_ACTIF], 1);
    }
    EXPECT_EQ(reaffiche_panels_complets_occupations(), 1);
    // The plane occupation was computed: one mark per plane.
    EXPECT_EQ(nbt_planocc, lit_max_pla());
    for (int genre : {0, 1, 2, 3})
        EXPECT_EQ(maj_occupations_listes(genre), 0) << genre;
    passerelle_seule_bdd(0);
    ferme_bdd_annexe(3);
}

TEST_F(Memo, KindOfWork)
{
    // The revolution view is created as the next plane when the piece has none.
    const int revolution = test_revolution();
    const int nouveau = lit_max_pla() + 1;
    const struct {
        int genre;
        int plan, b40, b13, b29;
    } cas[] = {{1, revolution ? revolution : nouveau, 1, 1, 1}, {2, 1, 0, 1, 0}, {3, 1, 0, 1, 0}, {6, 1, 0, 1, 0}, {4, 1, 0, 1, 1}};
    for (const auto& c : cas) {
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_GENRE_TRAVAIL] = c.genre;
        istate[IS_PLAN_ACTIF] = 77, bstate[BS_ALTITUDE] = 5, bstate[BS_AFFICHAGE_COORDONNEES] = 5, bstate[BS_ONOFFOUTIL] = 5, rstate[RS_ALTITUDE] = 3;
        const State avant = state();
        EXPECT_EQ(change_type_version(), 0);
        State attendu = avant;
        attendu.i[35] = c.plan, attendu.b[40] = c.b40, attendu.b[13] = c.b13, attendu.b[29] = c.b29, attendu.r[2] = 0;
        EXPECT_TRUE(state() == attendu) << c.genre;
        EXPECT_EQ(test_revolution(), revolution ? revolution : nouveau) << c.genre;
    }
    // Another kind leaves these slots; istate[IS_MODE_FENETRE_UNIQUE] = 1 leaves everything.
    for (int genre : {0, 5}) {
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_GENRE_TRAVAIL] = genre;
        const State avant = state();
        EXPECT_EQ(change_type_version(), 0);
        EXPECT_TRUE(state() == avant) << genre;
    }
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    istate[IS_GENRE_TRAVAIL] = 2;
    const State avant = state();
    EXPECT_EQ(change_type_version(), 0);
    EXPECT_TRUE(state() == avant);
}

TEST_F(Memo, ZoomMemoriesAndScales)
{
    rstate[RS_ZONE_XMIN] = -80, rstate[RS_ZONE_XMAX] = 120, rstate[RS_ZONE_YMIN] = -40, rstate[RS_ZONE_YMAX] = 60;
    for (int w = 0; w < NB_FENETRES_STATE; ++w) {
        memozi[w][0] = 0, memozi[w][1] = 9;
        put_xfen_g(w, 0), put_xfen_d(w, 199 + 10 * w), put_yfen_b(w, 0), put_yfen_h(w, 149);
    }
    EXPECT_EQ(def_memo_zoom(), 0);
    for (int w = 0; w < NB_FENETRES_STATE; ++w) {
        EXPECT_EQ(memozi[w][0], 1);
        EXPECT_EQ(memozi[w][1], 0);
        // The work area, centred, widened along one axis to the window's shape.
        const double x1 = get_xut_min(w), x2 = get_xut_max(w), y1 = get_yut_min(w), y2 = get_yut_max(w);
        EXPECT_NEAR((x1 + x2) / 2, 20, 1e-9) << w;
        EXPECT_NEAR((y1 + y2) / 2, 10, 1e-9) << w;
        EXPECT_LE(x1, -80 + 1e-9);
        EXPECT_GE(x2, 120 - 1e-9);
        EXPECT_LE(y1, -40 + 1e-9);
        EXPECT_GE(y2, 60 - 1e-9);
        EXPECT_TRUE(std::fabs(x2 - x1 - 200) < 1e-9 || std::fabs(y2 - y1 - 100) < 1e-9) << w;
    }
    EXPECT_EQ(get_fenetre(), 17);
}

TEST_F(Memo, OpeningsTable)
{
    // A piece without openings.
    EXPECT_EQ(creation_liste_ouvertures(), 0);
    EXPECT_EQ(nbt_ouvertures, 0);
    EXPECT_EQ(tab_ouvertures, nullptr);
    // Openings with a history among other elements; the ancestor is the root of the block, here
    // the block itself (it has no history).
    std::mt19937 alea(201);
    std::vector<CARACS_OUVERTURES> attendu;
    const int premier = aj_bdd_elt();
    for (int k = 0; k < 60; ++k) {
        const int genre = int(alea() % 4);
        const int n = element(genre == 0 ? 200 : 201);
        if (genre == 3) continue;  // an opening without history
        ASSERT_TRUE(histoire_de_bloc(n, premier));
        if (genre != 0) attendu.push_back({n, premier, premier});
    }
    ASSERT_GE(premier, 12);
    const Allocator avant = allocator();
    EXPECT_EQ(creation_liste_ouvertures(), int(attendu.size()));
    ASSERT_EQ(nbt_ouvertures, int(attendu.size()));
    for (size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_EQ(tab_ouvertures[i].ind, attendu[i].ind) << i;
        EXPECT_EQ(tab_ouvertures[i].bloc, attendu[i].bloc) << i;
        EXPECT_EQ(tab_ouvertures[i].aieul, attendu[i].aieul) << i;
    }
    // Rebuilt: the former table goes first.
    EXPECT_EQ(creation_liste_ouvertures(), int(attendu.size()));
    EXPECT_EQ(desalloue_ouvertures(), 0);
    EXPECT_EQ(nbt_ouvertures, 0);
    EXPECT_TRUE(allocator() == avant);
    // Starting the table again gives back the one there was.
    creation_liste_ouvertures();
    EXPECT_EQ(alloue_ouvertures(), 0);
    EXPECT_EQ(nbt_ouvertures, 0);
    EXPECT_TRUE(allocator() == avant);
}

// A piece found without openings gains one: by a type written on an element, or by a history
// given to an element of the openings' type.
TEST_F(Memo, OpeningsFoundAfterTheTableChanged)
{
    const int bloc = aj_bdd_elt();
    const int n = element(2), m = element(2);
    EXPECT_EQ(creation_liste_ouvertures(), 0);
    EXPECT_EQ(creation_liste_ouvertures(), 0);
    e_type(201, m);
    EXPECT_EQ(creation_liste_ouvertures(), 0);
    ASSERT_TRUE(cre_his(m));
    ASSERT_TRUE(all_tri_his(1, m));
    EXPECT_EQ(creation_liste_ouvertures(), 1);
    ASSERT_EQ(nbt_ouvertures, 1);
    EXPECT_EQ(tab_ouvertures[0].ind, m);
    ASSERT_TRUE(histoire_de_bloc(n, bloc));
    EXPECT_EQ(creation_liste_ouvertures(), 1);
    e_type(201, n);
    EXPECT_EQ(creation_liste_ouvertures(), 2);
    ASSERT_EQ(nbt_ouvertures, 2);
    EXPECT_EQ(tab_ouvertures[0].ind, n);
    EXPECT_EQ(tab_ouvertures[0].bloc, bloc);
    EXPECT_EQ(desalloue_ouvertures(), 0);
}

}  // namespace

namespace {

// The compaction walks the databases through the switch: the piece and every open annex are
// compacted, a closed slot is not, and the current database comes back.
TEST_F(Memo, CompactionVisitsTheOpenDatabases)
{
    istate[IS_NB_FENETRES] = 0;
    ASSERT_EQ(ouvre_bdd_annexe(4), 0);
    ASSERT_EQ(ouvre_bdd_annexe(49), 0);
    auto troue = [](int base) {
        passerelle_seule_bdd(base);
        std::vector<int> n;
        for (int k = 0; k < 6; ++k) n.push_back(element(2));
        for (int k = 0; k < 6; k += 2) sup_bdd_elt(n[size_t(k)]);
        EXPECT_EQ(utilite_compact_elt(), 1) << base;
    };
    for (int base : {0, 4, 49}) troue(base);
    ASSERT_EQ(passerelle_seule_bdd(4), 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(compact(0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(indice_passerelle_bdd(), 4);
    for (int base : {0, 4, 49}) {
        passerelle_seule_bdd(base);
        EXPECT_EQ(utilite_compact_elt(), 0) << base;
    }
    passerelle_seule_bdd(0);
    EXPECT_EQ(ferme_bdd_annexe(4), 1);
    EXPECT_EQ(ferme_bdd_annexe(49), 1);
}

}  // namespace
