// The screen-to-plotter equivalences: the combinations of a real element database collected into
// the table against a count made here, the lists' rows with the shipped message texts, the state
// handler's edits, the widths kept in the real state and the equivalence files read back.
#include "ba_att.h"
#include "ba_dra_test.h"
#include "ba_mem.h"
#include "ba_plt.h"
#include "ba_str.h"
#include "ba_travail_test.h"
#include "bd_grp.h"
#include "gr_plt.h"
#include "io_fic.h"
#include "x11_ini.h"
#include "zvgda.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rec = std::vector<int>;

std::vector<Rec> table()
{
    std::vector<Rec> t;
    for (int i = 0; i < nb_textures_traceur; ++i) {
        const TEXTURE_TRACEUR& e = tab_textures_traceur[i];
        t.push_back({e.epaisseur, e.couleur, e.trait, e.plume, e.trait_traceur});
    }
    return t;
}

std::vector<std::string> lignes(int liste)
{
    std::vector<std::string> l;
    for (int k = 0; k < lnstate[liste]; ++k) l.push_back(lsstate[liste] + k * LONG_SSTATE);
    return l;
}

void selectionne(int liste, std::vector<int> rangs)
{
    if (lcstate[liste]) freeC(lcstate[liste], unsigned(listate[liste]) * 4u);
    lcstate[liste] = rangs.empty() ? nullptr : static_cast<int32_t*>(mallocC(unsigned(rangs.size()) * 4u));
    std::copy(rangs.begin(), rangs.end(), lcstate[liste]);
    listate[liste] = int(rangs.size());
}

// Everything the equivalences own or touch, for comparing before and after a refused operation.
struct Etat {
    std::vector<Rec> records;
    std::vector<double> largeurs, reels;
    std::vector<int> entiers, drapeaux;
    std::vector<std::string> l5;
    bool operator==(const Etat&) const = default;
};

Etat etat()
{
    Etat e;
    e.records = table();
    if (tab_equi_epais) e.largeurs.assign(tab_equi_epais, tab_equi_epais + NB_EPAISSEURS_PLT);
    for (int i : {245, 246, 247, 248, 249, 256, 257, 258, 259}) e.reels.push_back(rstate[i]);
    for (int i : {213, 214, 219, 220, 221, 222, 260}) e.entiers.push_back(istate[i]);
    for (int i : {298, 299, 300, 317, 318, 319, 351, 361, 451}) e.drapeaux.push_back(bstate[i]);
    e.l5 = lignes(5);
    return e;
}

class Equivalences : public batest::WorkDir, protected batest::Base {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        if (HasFatalFailure()) return;
        ouvre(400);
        if (HasFatalFailure()) return;
        init_msg_std();
        char t[256] = "";
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        // The window layer's colours: background 0, neutral 4, contrasting 2.
        grx_affecte_couleur_fond(0);
        affecte_couleur_neutre();
        affecte_couleur_contrastee();
        desalloue_equivalences_plotter();
        bstate[BS_SORTIE_TRACEUR] = 1;  // the plotter is the output device
        plot.nbpen = 8;
        plot.typ |= PLT_EPAISSEUR;
        bstate[BS_COLILL] = 0;
        bstate[BS_EPAISSEUR_STYLE] = bstate[BS_COULEURS_PROPRES] = 1;
        istate[IS_COULEUR] = 7;
        const double l[8] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4};
        const int items[8] = {245, 246, 247, 248, 249, 257, 258, 259};
        for (int k = 0; k < 8; ++k) rstate[items[k]] = l[k];
        for (int liste : {5, 12, 13}) vide_liste(liste);
        fond_ = grx_recup_couleur_fond();
        neutre_ = recup_couleur_neutre();
    }
    void TearDown() override
    {
        for (int liste : {5, 12, 13}) vide_liste(liste);
        desalloue_equivalences_plotter();
        f_me_close();
        ferme();
        // The device and its width capability as a fresh run has them.
        plot = PLOTTER{};
        gWidthPeri = 0;
        bstate[BS_SORTIE_TRACEUR] = 0;
        WorkDir::TearDown();
    }
    // An existing element of the given kind, colour and line code.
    static int cree(int type, int couleur, int trait)
    {
        const int n = element(type, {0, 0, 0, 10, 0, 0}, 0, couleur);
        e_trait(trait, n);
        e_exis(n);
        return n;
    }
    int collecte()
    {
        int nb = -1;
        const int r = l_textures_ecran(&nb);
        libere_textures_ecran();
        return r;
    }
    int fond_ = 0, neutre_ = 0;
};

TEST_F(Equivalences, CombinationsOfTheDrawingMakeTheTable)
{
    ASSERT_EQ(init_var_equi_peri(), 0);
    EXPECT_EQ(istate[IS_COULEURS_PERIPHERIQUE], 8);
    // Nothing in the drawing yet: no combination, the table stays empty.
    EXPECT_EQ(collecte(), 2);
    EXPECT_TRUE(table().empty());
    cree(2, 3, 1);
    cree(2, 3, 1);
    EXPECT_EQ(collecte(), 0);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 3, 1}}));
    cree(2, 3, 2);
    EXPECT_EQ(collecte(), 0);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 3, 1}, {0, 3, 2, 3, 2}}));
    // Plane and view elements, elements that do not exist, the background and neutral colours
    // and colour 0 add nothing.
    cree(12, 6, 1);
    a_exis(cree(2, 7, 1));
    cree(2, fond_, 1);
    cree(2, neutre_, 1);
    cree(2, 0, 1);
    EXPECT_EQ(collecte(), 0);
    EXPECT_EQ(table().size(), 2u);
}

TEST_F(Equivalences, LineCodesColoursAndPens)
{
    const struct {
        int b484, b485, b12, type, couleur, trait, pens;
        std::vector<Rec> attendu;
    } cas[] = {
        // Thickness 8 is no thickness code: nothing; without 484 the code is line type 12 -> 0.
        {1, 1, 0, 2, 3, 812, 8, {}},
        {0, 1, 0, 2, 3, 812, 8, {{0, 3, 0, 3, 0}}},
        {1, 1, 0, 2, 3, 305, 8, {{3, 3, 5, 3, 5}}},
        // Line type 9 counts as 0.
        {1, 1, 0, 2, 3, 209, 8, {{2, 3, 0, 3, 0}}},
        // Two pens: colour 5 gets pen 1, colour 2 pen 2.
        {1, 1, 0, 2, 5, 1, 2, {{0, 5, 1, 1, 1}}},
        {1, 1, 0, 2, 2, 1, 2, {{0, 2, 1, 2, 1}}},
        // Without 485 every element counts with the current colour (7), the database's own
        // elements too (line code 0).
        {1, 0, 0, 2, 9, 1, 8, {{0, 7, 0, 7, 0}, {0, 7, 1, 7, 1}}},
        // With 12 the unbounded lines, circles, rectangles, oblongs and circles in space are in
        // the contrasting colour; a segment keeps its own.
        {1, 1, 1, 6, 9, 1, 99, {{0, 2, 1, 2, 1}}},
        {1, 1, 1, 66, 9, 1, 99, {{0, 2, 1, 2, 1}}},
        {1, 1, 1, 19, 9, 1, 99, {{0, 2, 1, 2, 1}}},
        // The neutral colour is never plotted.
        {1, 1, 0, 2, 4, 1, 8, {}},
        {1, 1, 1, 2, 9, 1, 99, {{0, 9, 1, 9, 1}}},
    };
    for (const auto& c : cas) {
        desalloue_equivalences_plotter();
        const int n = cree(c.type, c.couleur, c.trait);
        bstate[BS_EPAISSEUR_STYLE] = c.b484;
        bstate[BS_COULEURS_PROPRES] = c.b485;
        bstate[BS_COLILL] = c.b12;
        plot.nbpen = c.pens;
        ASSERT_EQ(init_var_equi_peri(), 0);
        EXPECT_EQ(collecte(), c.attendu.empty() ? 2 : 0) << c.type << " " << c.trait;
        EXPECT_EQ(table(), c.attendu) << c.type << " " << c.couleur << " " << c.trait;
        a_exis(n);
    }
}

TEST_F(Equivalences, GroupsAndObstaclesAddTheirMembers)
{
    const int a = cree(2, 3, 101), b = cree(3, 5, 2), s = cree(201, 6, 1);
    e_snom(const_cast<char*>("NO SUCH OBSTACLE"), s);
    const int g = cree(50, 9, 7);
    ASSERT_NE(cre_grp(3, g), 0);
    for (int i = 0; i < 3; ++i) ASSERT_NE(e_eltgrp(i, std::vector<int>{a, b, s}[i], g), 0);
    for (int m : {a, b, s}) a_exis(m);
    ASSERT_EQ(init_var_equi_peri(), 0);
    EXPECT_EQ(collecte(), 0);
    // The group's own colour counts for nothing; the reference to a missing obstacle adds nothing.
    EXPECT_EQ(table(), (std::vector<Rec>{{1, 3, 1, 3, 1}, {0, 5, 2, 5, 2}}));
}

// Random drawings against a count made here of the distinct triples, in the order they come.
TEST_F(Equivalences, RandomDrawingsAgainstACountMadeHere)
{
    std::mt19937 rng(35);
    const int types[] = {1, 2, 3, 5, 6, 9, 11, 19, 26, 66, 100};
    for (int tour = 0; tour < 20; ++tour) {
        ferme();
        ouvre(400);
        desalloue_equivalences_plotter();
        bstate[BS_EPAISSEUR_STYLE] = int(rng() % 2);
        bstate[BS_COULEURS_PROPRES] = int(rng() % 2);
        bstate[BS_COLILL] = int(rng() % 2);
        istate[IS_COULEUR] = 1 + int(rng() % 12);
        plot.nbpen = 1 + int(rng() % 10);
        ASSERT_EQ(init_var_equi_peri(), 0);
        std::vector<std::tuple<int, int, int>> vu;
        const int n = 1 + int(rng() % 150);
        for (int k = 0; k < 4 + n; ++k) {
            // The database's own elements first, as they are.
            int type, couleur, trait;
            bool existe;
            if (k < 4) {
                type = l_type(k);
                couleur = l_color(k);
                trait = l_trait(k);
                existe = valid_elt(k) && l_exis(k);
            } else {
                type = types[rng() % std::size(types)];
                couleur = int(rng() % 18);
                trait = int(rng() % 1000);
                existe = rng() % 8 != 0;
                const int e = cree(type, couleur, trait);
                if (!existe) a_exis(e);
            }
            if (!existe || (type >= 10 && type <= 14)) continue;
            const bool contraste = bstate[BS_COLILL] && (type == 5 || type == 6 || type == 9 || type == 19 || type == 66);
            const int c = contraste ? recup_couleur_contrastee() : bstate[BS_COULEURS_PROPRES] ? couleur : istate[IS_COULEUR];
            if (c <= 0 || c == fond_ || c == neutre_) continue;
            const int ep = bstate[BS_EPAISSEUR_STYLE] ? trait / 100 : 0;
            int lt = trait % 100;
            if (ep > 7) continue;
            if (lt < 1 || lt > 7) lt = 0;
            const auto t = std::make_tuple(ep, c, lt);
            if (std::find(vu.begin(), vu.end(), t) == vu.end()) vu.push_back(t);
        }
        EXPECT_EQ(collecte(), vu.empty() ? 2 : 0);
        std::vector<Rec> attendu;
        for (auto [ep, c, lt] : vu) attendu.push_back({ep, c, lt, c <= plot.nbpen ? c : 1, lt});
        EXPECT_EQ(table(), attendu) << tour;
    }
}

TEST_F(Equivalences, MergingKeepsTheAssignmentsOfKnownCombinations)
{
    const int a = cree(2, 3, 1);
    cree(2, 5, 2);
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(collecte(), 0);
    tab_textures_traceur[0].plume = 7;
    tab_textures_traceur[0].trait_traceur = 4;
    tab_textures_traceur[1].plume = 2;
    // A new colour is added; the pens chosen stay; the combination of a removed element goes.
    cree(2, 6, 3);
    a_exis(a);
    ASSERT_EQ(collecte(), 0);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 5, 2, 2, 2}, {0, 6, 3, 6, 3}}));
    // The element comes back: defaults again, since its assignment went with it.
    e_exis(a);
    tab_textures_traceur[0].plume = 7;
    plot.nbpen = 6;  // pen 7 is beyond the new device's pens: pen 1
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(prepa_apercu(), 0);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 3, 1}, {0, 5, 2, 1, 2}, {0, 6, 3, 6, 3}}));
    EXPECT_EQ(tab_textures_ecran, nullptr);
}

// A filled sheet listing 300 databases, every one of them the current piece: each is visited
// and the table is the piece's own, as without the sheet.
TEST_F(Equivalences, ASheetListingThreeHundredDatabasesIsCollectedWhole)
{
    cree(2, 3, 1);
    cree(2, 5, 2);
    cree(2, 6, 3);
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(collecte(), 0);
    const std::vector<Rec> seule = table();
    ASSERT_EQ(seule.size(), 3u);

    gd_free_liste_bdd();
    for (int k = 0; k < 300; ++k) {
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        m.famille = int16_t(k == 0 ? 0 : 2);
        const std::string nom = k == 0 ? std::string(GD_NOM_BDD_VIERGE) : "P" + std::to_string(k) + ".PCE";
        string_alloc(&m.nom_bdd, nom.c_str(), -1);
        m.no_bdd = int16_t(indice_passerelle_bdd());
        ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
    }
    ASSERT_EQ(gd_nb_liste_bdd(), 300);
    ASSERT_EQ(gd_is_fiche_remplie(), 1);
    const int courante = indice_passerelle_bdd();
    ASSERT_EQ(init_var_equi_peri(), 0);
    EXPECT_EQ(collecte(), 0);
    EXPECT_EQ(table(), seule);
    EXPECT_EQ(indice_passerelle_bdd(), courante);
    EXPECT_EQ(prepa_apercu(), 0);
    gd_free_liste_bdd();
}

TEST_F(Equivalences, MemoryExhaustedLeavesTheTableAsItWas)
{
    cree(2, 3, 1);
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(collecte(), 0);
    cree(2, 5, 1);
    const Etat avant = etat();
    // Take everything the tracked allocator has left.
    testing::internal::CaptureStdout();
    std::vector<std::pair<void*, unsigned>> pris;
    for (unsigned t = 1u << 30; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.emplace_back(p, t);
    const int r = collecte();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(etat() == avant);
    EXPECT_EQ(tab_textures_ecran, nullptr);
    for (auto [p, t] : pris) freeC(p, t);
    EXPECT_EQ(collecte(), 0);
    EXPECT_EQ(table().size(), 2u);
}

TEST_F(Equivalences, TheRowsOfTheThreeLists)
{
    cree(2, 3, 101);
    cree(2, 12, 2);
    cree(2, 3, 2);
    equiplotter_maj_lst();
    EXPECT_EQ(lignes(5), (std::vector<std::string>{
                             "T2   C3       Dotted           / T   0.18 Pen 3 Dotted          ",
                             "T1   C12      Dashed           / T   0.13 Pen 1 Dashed          ",
                             "T1   C3       Dashed           / T   0.13 Pen 3 Dashed          ",
                         }));
    EXPECT_EQ(listate[5], 0);
    EXPECT_EQ(tab_textures_ecran, nullptr);
    equicoul_maj_lst();
    EXPECT_EQ(lignes(12), (std::vector<std::string>{"Colour 3 ", "Colour 12"}));
    equiepais_maj_lst();
    EXPECT_EQ(lignes(13), (std::vector<std::string>{"Thick 2  ", "Thick 1  "}));
    // A device of one width only shows " 0 " for every width.
    plot.typ &= ~PLT_EPAISSEUR;
    equiplotter_maj_lst();
    ASSERT_EQ(lnstate[5], 3);
    for (const std::string& l : lignes(5)) EXPECT_EQ(l.substr(36, 5), "   0 ") << l;
    // Without any combination list 5 has no row and the records stay.
    ferme();
    ouvre(400);
    const std::vector<Rec> avant = table();
    equiplotter_maj_lst();
    EXPECT_EQ(lnstate[5], 0);
    EXPECT_EQ(table(), avant);
}

TEST_F(Equivalences, EditsThroughTheStateHandler)
{
    cree(2, 3, 1);
    cree(2, 5, 102);
    cree(2, 3, 2);
    equiplotter_maj_lst();
    equicoul_maj_lst();
    equiepais_maj_lst();
    ASSERT_EQ(lnstate[5], 3);
    int res = 0;
    char vide[1] = "";
    bstate[BS_TRAITS_TRACEUR] = bstate[BS_PLUMES_TRACEUR] = 1;
    // Two rows selected: the single edit shows 0 and 0; a pen then goes to both.
    selectionne(5, {0, 2});
    EXPECT_EQ(maj_state_equi_plot(1, 451, 1, 0, vide, 0, &res), 1);
    EXPECT_EQ(bstate[BS_BOUTON_EDITE_COMBINAISON], 0);
    EXPECT_EQ(istate[IS_TRAIT_TRACEUR], 0);
    EXPECT_EQ(istate[IS_PLUME_TRACEUR], 0);
    EXPECT_EQ(maj_state_equi_plot(2, 214, 6, 0, vide, 0, &res), 1);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 6, 1}, {1, 5, 2, 5, 2}, {0, 3, 2, 6, 2}}));
    EXPECT_NE(lignes(5)[0].find("Pen 6"), std::string::npos);
    // One row: its line type counted from 1 and its pen.
    selectionne(5, {1});
    equiplotter_maj_selection();
    EXPECT_EQ(istate[IS_TRAIT_TRACEUR], 3);
    EXPECT_EQ(istate[IS_PLUME_TRACEUR], 5);
    EXPECT_EQ(maj_state_equi_plot(2, 213, 5, 0, vide, 0, &res), 1);
    EXPECT_EQ(table()[1], (Rec{1, 5, 2, 5, 4}));
    // Refused edits change nothing at all: a pen above the device's, a pen edit while the pen
    // fields are locked, line type 0, a width outside (0, 100).
    const struct {
        int genre, item, valeur;
        double reel;
        int b351, b319;
    } refus[] = {{2, 214, 9, 0, 1, 1}, {2, 220, 9, 0, 1, 1}, {2, 214, 2, 0, 0, 1},
                 {2, 213, 0, 0, 1, 1}, {3, 256, 0, 0.0, 1, 1}, {3, 256, 0, 100.0, 1, 1}};
    for (const auto& r : refus) {
        bstate[BS_PLUMES_TRACEUR] = r.b351;
        bstate[BS_TRAITS_TRACEUR] = r.b319;
        const std::vector<Rec> t = table();
        const std::vector<std::string> l = lignes(5);
        std::vector<double> w(tab_equi_epais, tab_equi_epais + 8);
        const double r256 = rstate[RS_EPAISSEUR_EQUIVALENTE];
        EXPECT_EQ(maj_state_equi_plot(r.genre, r.item, r.valeur, r.reel, vide, 0, &res), 1);
        EXPECT_EQ(table(), t) << r.item << " " << r.valeur;
        EXPECT_EQ(lignes(5), l);
        EXPECT_EQ(std::vector<double>(tab_equi_epais, tab_equi_epais + 8), w);
        if (r.genre == 3) {
            EXPECT_EQ(rstate[RS_EPAISSEUR_EQUIVALENTE], r256);
        }
    }
    bstate[BS_TRAITS_TRACEUR] = bstate[BS_PLUMES_TRACEUR] = 1;
    // By colour: every record of colour 3 gets pen 2.
    selectionne(12, {0});
    EXPECT_EQ(maj_state_equi_plot(2, 220, 2, 0, vide, 0, &res), 1);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 2, 1}, {1, 5, 2, 5, 4}, {0, 3, 2, 2, 2}}));
    // By thickness: only while 299 is set; the width of thickness 2 becomes 0.6.
    selectionne(13, {1});
    EXPECT_EQ(maj_state_equi_plot(2, 222, 8, 0, vide, 0, &res), 1);
    EXPECT_EQ(table()[1][3], 5);
    EXPECT_EQ(maj_state_equi_plot(1, 299, 1, 0, vide, 0, &res), 1);
    EXPECT_EQ(maj_state_equi_plot(2, 222, 8, 0, vide, 0, &res), 1);
    EXPECT_EQ(table()[1][3], 8);
    EXPECT_EQ(maj_state_equi_plot(3, 256, 0, 0.6, vide, 0, &res), 1);
    EXPECT_DOUBLE_EQ(tab_equi_epais[1], 0.6);
    EXPECT_NE(lignes(5)[1].find("0.60"), std::string::npos);
    // The resets: pens from the colours, line types from the screen, widths from the state.
    EXPECT_EQ(maj_state_equi_plot(1, 317, 1, 0, vide, 0, &res), 1);
    EXPECT_EQ(maj_state_equi_plot(1, 318, 1, 0, vide, 0, &res), 1);
    EXPECT_EQ(table(), (std::vector<Rec>{{0, 3, 1, 3, 1}, {1, 5, 2, 5, 2}, {0, 3, 2, 3, 2}}));
    EXPECT_EQ(bstate[BS_BOUTON_INIT_PLUMES_TRACEUR] + bstate[BS_BOUTON_INIT_TRAITS_TRACEUR], 0);
    EXPECT_EQ(istate[IS_PLUME_TRACEUR] + istate[IS_TRAIT_TRACEUR], 2);
    EXPECT_EQ(maj_state_equi_plot(1, 298, 1, 0, vide, 0, &res), 1);
    EXPECT_DOUBLE_EQ(tab_equi_epais[1], 0.18);
    // Items of other dialogues are not its own.
    for (auto [g, i] : {std::pair{1, 12}, {2, 215}, {3, 255}, {6, 195}, {0, 34}})
        EXPECT_EQ(maj_state_equi_plot(g, i, 1, 1.0, vide, 0, &res), 0) << g << " " << i;
}

TEST_F(Equivalences, WidthsLiveInTheRealState)
{
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_NE(tab_equi_epais, nullptr);
    EXPECT_DOUBLE_EQ(tab_equi_epais[5], 0.7);
    tab_equi_epais[0] = 0.3;
    tab_equi_epais[7] = 2.0;
    // The reset drops what was not stored; a free stores it.
    init_epais_traceur();
    EXPECT_DOUBLE_EQ(tab_equi_epais[0], 0.13);
    tab_equi_epais[0] = 0.3;
    tab_equi_epais[7] = 2.0;
    desalloue_equivalences_plotter();
    EXPECT_EQ(tab_equi_epais, nullptr);
    EXPECT_DOUBLE_EQ(rstate[RS_EPAISSEUR_TRACEUR_0], 0.3);
    EXPECT_DOUBLE_EQ(rstate[RS_EPAISSEUR_TRACEUR_7], 2.0);
    ASSERT_EQ(init_var_equi_peri(), 0);
    EXPECT_DOUBLE_EQ(tab_equi_epais[0], 0.3);
    EXPECT_DOUBLE_EQ(tab_equi_epais[7], 2.0);
    // A printer without width capability: 0, and item 300 forced off.
    bstate[BS_SORTIE_TRACEUR] = 0;
    ASSERT_EQ(init_var_equi_peri(), 0);
    EXPECT_EQ(gWidthPeri, GetWidthPeriphe(3));
    EXPECT_EQ(istate[IS_COULEURS_PERIPHERIQUE], GetNbColorPeriphe(3));
}

TEST_F(Equivalences, EquivalenceFilesWrittenAndReadBack)
{
    snprintf(sstate[1], LONG_SSTATE, "%s/", dir_.c_str());
    cree(2, 3, 101);
    cree(2, 12, 2);
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(collecte(), 0);
    tab_textures_traceur[1].plume = 4;
    tab_textures_traceur[1].trait_traceur = 6;
    ASSERT_EQ(ecrit_equivalences(), 0);
    const std::string entete = "#  Fichier de type equivalence : Ne pas modifier cette Ligne\n";
    EXPECT_EQ(zvtest::read_file(dir_ / "DEFAULT.EQU"), entete + "1|3|1|3|1\n0|12|2|4|6\n");
    const std::vector<Rec> ecrit = table();
    // Read back after a free: the same records; then merged with the drawing keeps them.
    desalloue_equivalences_plotter();
    ASSERT_EQ(alloue_equivalences(), 0);
    EXPECT_EQ(table(), ecrit);
    ASSERT_EQ(init_var_equi_peri(), 0);
    ASSERT_EQ(collecte(), 0);
    EXPECT_EQ(table(), ecrit);
    // Malformed or missing files leave everything as it was.
    equiplotter_maj_lst();
    const Etat avant = etat();
    std::ofstream(dir_ / "BAD.EQU") << "# Fichier de type equivalence : Ne pas modifier cette Ligne\n1|1|1|1|1\n";
    std::ofstream(dir_ / "EMPTY.EQU") << "";
    for (const char* nom : {"BAD.EQU", "EMPTY.EQU", "MISSING.EQU"}) {
        EXPECT_EQ(lit_equivalences_plotter(sstate[1], nom), 0);
        EXPECT_TRUE(etat() == avant) << nom;
    }
}

TEST_F(Equivalences, PenChoicesAndFreeing)
{
    cree(2, 3, 1);
    equiplotter_maj_lst();
    equicoul_maj_lst();
    equiepais_maj_lst();
    EXPECT_EQ(maj_nb_plumes(214), 0);
    desalloue_equivalences_plotter();
    EXPECT_EQ(nb_textures_traceur, 0);
    EXPECT_EQ(tab_textures_traceur, nullptr);
    EXPECT_EQ(nb_couleurs_ecran + nb_epais_ecran, 0);
    EXPECT_EQ(tab_couleurs_ecran, nullptr);
    EXPECT_EQ(tab_epais_ecran, nullptr);
}

}  // namespace
