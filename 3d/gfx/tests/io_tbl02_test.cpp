// Spreadsheet windows on a private X server: the widgets where the layout puts them, the cells as
// the table fills them read back from the toolkit and the server, scrolling, marks and deleted
// rows, the 16 x 16 layer table, and the text export against files written here by hand.
#include "io_tbl_fixture.h"

#include "zvtest.h"

#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Counts the immediate button redraws and hands each to the window layer.
namespace {
int dessins_immediats = 0;
}

int grx_flush_dessin_bouton(int n)
{
    ++dessins_immediats;
    using F = int (*)(int);
    static F suivant = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z23grx_flush_dessin_boutoni"));
    return suivant ? suivant(n) : 0;
}

namespace {

using tbltest::boutons_vivants;
using tbltest::etat_slot;

int procedure(TB_ACTION*) { return 0; }

class Affichage : public tbltest::Feuilles {
protected:
    // Slot 0 with 6 rows, columns 1 to 5 and 77 (no column has it), functions 9, 7 and 8.
    void parts()
    {
        int cols[] = {1, 2, 3, 4, 5, 77};
        int foncs[] = {9, 7, 8};
        ASSERT_EQ(tbl_alloue_tableur(0, 6, 6, cols, 3, foncs), 0);
    }
    // Shown width of slot 0's columns 1 to 5: 10 + 6 + 9 + 8 + 4 characters.
    int largeur_parts() const { return 5 * w_ + s_ + 37 * w_ + 24; }
};

TEST_F(Affichage, WidgetsStandWhereTheLayoutPutsThem)
{
    parts();
    char l1[] = "  Visible ", l2[] = "Search", l3[] = "Longest label", l4[] = "a", l5[] = "b", l6[] = "c";
    char* choix[] = {l1, l2, l3, l4, l5, l6};
    ASSERT_EQ(tbl_change_boutons_choix_tbl(6, choix, 2), 0);
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_EQ(tbl_tableur_ouvert(0), 1);
    ASSERT_NE(attend_fenetre("Parts"), 0u);
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    const int tx = largeur_parts();
    EXPECT_EQ(Tableur[0].tx, tx);
    EXPECT_EQ(a.tproc, procedure);

    // The window: tx wide, 4 window rows high (6 visible rows), centred on the main window.
    settle();
    XWindowAttributes f{};
    XGetWindowAttributes(peer_, fenetre(0), &f);
    EXPECT_EQ(f.width, tx);
    EXPECT_EQ(f.height, h_ * 4 + 4 * h_ + 32);
    // Centred on the main window: without a window manager the server keeps the shell where
    // the layer put it, a border left and a title and border above the place asked for.
    int fx, fy, fl, fh, px, py, pl, ph;
    grx_recup_position_fenetre(a.nofen, &fx, &fy);
    grx_recup_taille_fenetre(a.nofen, &fl, &fh);
    grx_recup_position_fenetre(grx_recup_nofen_principale(), &px, &py);
    grx_recup_taille_fenetre(grx_recup_nofen_principale(), &pl, &ph);
    const int bord = grx_get_tabord_sans_resize();
    const int haut = h_ * 4 + 4 * h_ + 32;
    EXPECT_EQ(fx + bord, px + (pl - tx) / 2);
    EXPECT_EQ(fy - grx_get_tatitre() - bord, py + (ph - haut) / 2);
    struct Attendu {
        std::string nom;
        int nobou, x, y, l, h;
        std::string texte;
    };
    std::vector<Attendu> cas;
    const char* fonctions[] = {"Sort", "Insert", "Delete"};
    for (int i = 0; i < 3; ++i)
        cas.push_back({"function " + std::to_string(i), a.tbou_fonc[i], 10 * w_ * (i / 2) + 8, h_ * (i % 2) + 8, 10 * w_,
            h_, fonctions[i]});
    const int larg[] = {10, 6, 9, 8, 4};
    const char* entetes[] = {"Name", "Count", "Length", "Weight", "On"};
    int x = 5 * w_ + 8;
    for (int c = 0; c < 5; ++c) {
        cas.push_back({"header " + std::to_string(c), a.tbou_col[c], x, 2 * h_ + 24, w_ * larg[c], h_, entetes[c]});
        for (int r = 0; r < 4; ++r) {
            // Push buttons (rotating choice and toggle) are one character high; text fields
            // keep the toolkit's height.
            int hh = c >= 3 ? h_ : geometrie(cellule(0, r, c)).height;
            cas.push_back({"cell " + std::to_string(r) + "," + std::to_string(c), cellule(0, r, c), x,
                3 * h_ + r * h_ + 24, w_ * larg[c], hh, ""});
        }
        x += w_ * larg[c];
    }
    for (int r = 0; r < 4; ++r)
        cas.push_back({"label " + std::to_string(r), a.tbou_lig[r], 8, 3 * h_ + r * h_ + 24, 5 * w_, h_,
            "  " + std::to_string(r + 1)});
    cas.push_back({"scroll bar", a.nobou_scroll, tx - s_ - 8, 2 * h_ + 24, s_, h_ * (4 + 2), ""});
    for (const Attendu& c : cas) {
        ASSERT_GE(c.nobou, 0) << c.nom;
        XWindowAttributes g = geometrie(c.nobou);
        EXPECT_EQ(g.map_state, IsViewable) << c.nom;
        EXPECT_EQ(g.x, c.x) << c.nom;
        EXPECT_EQ(g.y, c.y) << c.nom;
        EXPECT_EQ(g.width, c.l) << c.nom;
        EXPECT_EQ(g.height, c.h) << c.nom;
        if (!c.texte.empty()) {
            EXPECT_EQ(texte(c.nobou), c.texte) << c.nom;
        }
    }
    // The unknown column has no widgets.
    EXPECT_EQ(a.tbou_col[5], -1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(cellule(0, r, 5), -1);
    // The choice menu: trimmed labels, entry 2 current, its left edge at tx - (L + 5) w - 8 where
    // the window layer puts an option menu given that x (6 pixels to its left).
    EXPECT_STREQ(a.mchoix[0], "Visible");
    EXPECT_EQ(a.nb_val_choix, 6);
    EXPECT_EQ(tbl_recup_choix_defaut(0), 2);
    ASSERT_EQ(a.nb_choix, 6);
    Widget menu = XtParent(grx_recup_objet_bout(a.tbou_choix[0]));
    ASSERT_NE(menu, nullptr);
    Widget option = nullptr;
    // The option menu is the child of the window whose submenu is the pulldown.
    WidgetList enfants = nullptr;
    Cardinal nb = 0;
    XtVaGetValues(grx_recup_objet_fen(a.nofen), XmNchildren, &enfants, XmNnumChildren, &nb, nullptr);
    for (Cardinal i = 0; i < nb; ++i) {
        Widget sous = nullptr;
        if (XmIsRowColumn(enfants[i])) XtVaGetValues(enfants[i], XmNsubMenuId, &sous, nullptr);
        if (sous == menu) option = enfants[i];
    }
    ASSERT_NE(option, nullptr);
    Position ox = 0, oy = 0;
    XtVaGetValues(option, XmNx, &ox, XmNy, &oy, nullptr);
    EXPECT_EQ(ox + 6, tx - (13 + 5) * w_ - 8);
    screenshot("spreadsheet_parts");
}

// Each kind of cell as the accessors leave it: the text, whether it is sensitive and pressed.
TEST_F(Affichage, CellsShowWhatTheTableHolds)
{
    parts();
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    settle();
    struct {
        const char* nom;
        int ident;
        std::function<void(int)> ecrit;
        int etat;
        std::string texte;
        bool sensible, enfonce;
    } cas[] = {
        {"integer", 2, [](int m) { tbl_e_ent(m, 2, 42); }, 0, "42", true, false},
        {"negative integer", 2, [](int m) { tbl_e_ent(m, 2, -7); }, 0, "-7", true, false},
        {"read-only integer", 2, [](int m) { tbl_e_ent(m, 2, 5); }, 1, "5", false, false},
        {"empty integer", 2, [](int m) { tbl_e_ent(m, 2, 5); }, 2, "", false, false},
        {"real", 3, [](int m) { tbl_e_ree(m, 3, 12.5); }, 0, "12.50", true, false},
        {"negative real", 3, [](int m) { tbl_e_ree(m, 3, -0.126); }, 0, "-0.13", true, false},
        {"empty real", 3, [](int m) { tbl_e_ree(m, 3, 3.0); }, 2, "", false, false},
        {"text", 1, [](int m) { tbl_e_str(m, 1, "Bolt M6"); }, 0, "Bolt M6", true, false},
        {"read-only text", 1, [](int m) { tbl_e_str(m, 1, "Nut"); }, 1, "Nut", false, false},
        {"second choice", 4, [](int m) { tbl_e_ent(m, 4, 2); }, 0, "medium", true, false},
        {"last choice", 4, [](int m) { tbl_e_ent(m, 4, 3); }, 0, "heavy", true, false},
        {"choice past the last", 4, [](int m) { tbl_e_ent(m, 4, 4); }, 0, "", true, false},
        {"negative choice", 4, [](int m) { tbl_e_ent(m, 4, -1); }, 0, "", true, false},
        {"released toggle", 5, [](int m) { tbl_e_ent(m, 5, -12); }, 1, "*12", true, false},
        {"pressed toggle", 5, [](int m) { tbl_e_ent(m, 5, 12); }, 0, "12", true, true},
        {"toggle in state 2", 5, [](int m) { tbl_e_ent(m, 5, 3); }, 2, "3", true, true},
    };
    const int cols[] = {1, 2, 3, 4, 5};
    for (auto& c : cas) {
        const int m = 1;
        const int col = int(std::find(cols, cols + 5, c.ident) - cols);
        tbl_select_tableur(0);
        ASSERT_EQ(tbl_change_etat_champ(m, c.ident, c.etat), 0);
        c.ecrit(m);
        settle();
        const int b = cellule(0, m, col);
        EXPECT_EQ(texte(b), c.texte) << c.nom;
        EXPECT_EQ(sensible(b), c.sensible) << c.nom;
        EXPECT_EQ(grx_bouton_est_il_enfonce(b) != 0, c.enfonce) << c.nom;
        EXPECT_TRUE(visible(b)) << c.nom;
    }
    // Writing a row that no window row shows changes nothing on screen.
    const std::string avant = texte(cellule(0, 3, 1));
    ASSERT_EQ(tbl_e_ent(5, 2, 99), 0);
    EXPECT_EQ(texte(cellule(0, 3, 1)), avant);
    for (int r = 0; r < 4; ++r) EXPECT_NE(texte(cellule(0, r, 1)), "99");
}

// 40 visible rows in 16 window rows show the scroll bar; 10 hide it and shrink the window.
TEST_F(Affichage, ScrollBarAndWindowFollowTheVisibleRows)
{
    int cols[] = {1, 2};
    ASSERT_EQ(tbl_alloue_tableur(3, 40, 2, cols, 0, nullptr), 0);
    for (int m = 0; m < 40; ++m) ASSERT_EQ(tbl_e_ent(m, 1, m * 10), 0);
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_NE(attend_fenetre("Numbers"), 0u);
    const TBL_TABLEUR_AFF& a = Taffiche[3];
    struct {
        const char* nom;
        int lignes;
        bool barre;
        int rangs;
    } cas[] = {{"40 rows", 40, true, 16}, {"10 rows", 10, false, 10}, {"16 rows", 16, false, 16},
        {"17 rows", 17, true, 16}, {"no row", 0, false, 0}};
    for (const auto& c : cas) {
        if (c.lignes != 40) {
            ASSERT_EQ(tbl_realloue_tableur(3, c.lignes), 0) << c.nom;
            for (int m = 0; m < c.lignes; ++m) ASSERT_EQ(tbl_e_ent(m, 1, m * 10), 0);
        }
        settle();
        XWindowAttributes f{};
        XGetWindowAttributes(peer_, fenetre(3), &f);
        EXPECT_EQ(f.height, h_ * c.rangs + 4 * h_ + 32) << c.nom;
        EXPECT_EQ(visible(a.nobou_scroll), c.barre) << c.nom;
        for (int r = 0; r < 16; ++r) {
            EXPECT_EQ(visible(a.tbou_lig[r]), r < c.rangs) << c.nom << " row " << r;
            EXPECT_EQ(visible(cellule(3, r, 0)), r < c.rangs) << c.nom << " row " << r;
            EXPECT_EQ(tbl_recup_ligne_mem(3, r), r < c.rangs ? r : -1) << c.nom << " row " << r;
            if (r < c.rangs) {
                EXPECT_EQ(texte(cellule(3, r, 0)), std::to_string(r * 10)) << c.nom;
            }
        }
    }
    // Scrolled by 5: labels and cells follow the offset, and the label numbers its start.
    ASSERT_EQ(tbl_realloue_tableur(3, 40), 0);
    for (int m = 0; m < 40; ++m) ASSERT_EQ(tbl_e_ent(m, 1, m * 10), 0);
    tbl_change_index_debut_ligne(0);
    Idl_aff[3] = 5;
    ASSERT_EQ(tbl_rempli_tableur(3), 0);
    ASSERT_EQ(tbl_raj_scroll(3), 0);
    settle();
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(tbl_recup_ligne_mem(3, r), r + 5);
        EXPECT_EQ(texte(a.tbou_lig[r]), "  " + std::to_string(r + 5));
        EXPECT_EQ(texte(cellule(3, r, 0)), std::to_string((r + 5) * 10));
    }
    int mini = -1, maxi = -1, valeur = -1;
    XtVaGetValues(grx_recup_objet_bout(a.nobou_scroll), XmNminimum, &mini, XmNmaximum, &maxi, XmNvalue, &valeur,
        nullptr);
    EXPECT_EQ(mini, 0);
    EXPECT_EQ(maxi, 24);
    EXPECT_EQ(valeur, 5);
}

TEST_F(Affichage, DeletedAndMarkedRowsOnScreen)
{
    int cols[] = {1};
    ASSERT_EQ(tbl_alloue_tableur(3, 20, 1, cols, 0, nullptr), 0);
    for (int m = 0; m < 20; ++m) ASSERT_EQ(tbl_e_ent(m, 1, m * 10), 0);
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_NE(attend_fenetre("Numbers"), 0u);
    const TBL_TABLEUR_AFF& a = Taffiche[3];
    ASSERT_EQ(tbl_marque_ligne(3, 1), 0);
    settle();
    EXPECT_EQ(texte(a.tbou_lig[3]), "* 4");
    EXPECT_TRUE(grx_bouton_est_il_enfonce(a.tbou_lig[3]));
    EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_lig[2]));

    // Window row 2 deleted: the rows below move up one place, the marked row with them.
    ASSERT_EQ(tbl_supprime_ligne_affichage(3, 2), 0);
    settle();
    EXPECT_EQ(tbl_position_ligne_affichage(3, 2), -1);
    EXPECT_EQ(tbl_nb_lignes_affichables(3), 19);
    for (int m = 0; m < 20; ++m)
        if (m != 2) {
            EXPECT_EQ(tbl_position_ligne_affichage(3, m), m < 2 ? m : m - 1) << m;
        }
    for (int r = 0; r < 16; ++r) {
        const int m = r < 2 ? r : r + 1;
        EXPECT_EQ(tbl_recup_ligne_mem(3, r), m);
        EXPECT_EQ(texte(cellule(3, r, 0)), std::to_string(m * 10)) << r;
        EXPECT_EQ(texte(a.tbou_lig[r]), (m == 3 ? "* " : "  ") + std::to_string(r + 1)) << r;
        EXPECT_EQ(grx_bouton_est_il_enfonce(a.tbou_lig[r]) != 0, m == 3) << r;
    }
    // Scrolled away from the marked row: no label stays pressed.
    Idl_aff[3] = 3;
    ASSERT_EQ(tbl_rempli_tableur(3), 0);
    settle();
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(texte(a.tbou_lig[r]), "  " + std::to_string(r + 4)) << r;
        EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_lig[r])) << r;
    }
    // A marked row far down the table, scrolled into view and out of it again.
    ASSERT_EQ(tbl_marque_ligne(3, 0), 0);
    ASSERT_EQ(tbl_marque_ligne(18, 1), 0);
    Idl_aff[3] = 3;
    ASSERT_EQ(tbl_rempli_tableur(3), 0);
    settle();
    // Memory row 18 is at position 17, window row 14.
    EXPECT_EQ(texte(a.tbou_lig[14]), "* 18");
    EXPECT_TRUE(grx_bouton_est_il_enfonce(a.tbou_lig[14]));
    ASSERT_EQ(tbl_marque_ligne(18, 0), 0);
    ASSERT_EQ(tbl_marque_ligne(18, 1), 0);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(grx_bouton_est_il_enfonce(a.tbou_lig[r]) != 0, r == 14) << r;
    Idl_aff[3] = 0;
    ASSERT_EQ(tbl_rempli_tableur(3), 0);
    for (int r = 0; r < 16; ++r) EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_lig[r])) << r;
    ASSERT_EQ(tbl_marque_ligne(18, 0), 0);
    ASSERT_EQ(tbl_marque_ligne(3, 1), 0);
    // Unmarking releases the label.
    Idl_aff[3] = 0;
    ASSERT_EQ(tbl_rempli_tableur(3), 0);
    ASSERT_TRUE(grx_bouton_est_il_enfonce(a.tbou_lig[2]));
    ASSERT_EQ(tbl_marque_ligne(3, 0), 0);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_lig[2]));
    EXPECT_EQ(texte(a.tbou_lig[2]), "  3");
    // New rows carry no mark: the label pressed before is released.
    ASSERT_EQ(tbl_marque_ligne(5, 1), 0);
    ASSERT_TRUE(grx_bouton_est_il_enfonce(a.tbou_lig[4]));
    ASSERT_EQ(tbl_realloue_tableur(3, 20), 0);
    for (int r = 0; r < 16; ++r) {
        EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_lig[r])) << r;
        EXPECT_EQ(texte(a.tbou_lig[r]), "  " + std::to_string(r + 1)) << r;
    }
}

// The layer table of slot 2 refilled: every one of its 256 toggles shows its value and state.
// When the cells are shown again, the cells of slot 2 wait for the normal redraw while those of
// the same layout in slot 1 are each drawn at once.
TEST_F(Affichage, LayerTableOfSlotTwoRefills)
{
    int cols[16];
    for (int k = 0; k < 16; ++k) cols[k] = k + 1;
    std::mt19937 alea(2026);
    for (int t : {1, 2}) {
        ASSERT_EQ(tbl_alloue_tableur(t, 16, 16, cols, 0, nullptr), 0);
        ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    }
    settle();
    for (int t : {1, 2}) {
        const int avant = dessins_immediats;
        ASSERT_EQ(tbl_retrace_champs_tableur(t), 0);
        // One for each row label, and for slot 1 one for each cell.
        EXPECT_EQ(dessins_immediats - avant, t == 2 ? 16 : 16 + 256) << t;
    }
    for (int tour = 0; tour < 3; ++tour) {
        std::vector<int> valeurs(256), etats(256);
        for (int i = 0; i < 256; ++i) {
            valeurs[i] = int(alea() % 401) - 200;
            etats[i] = int(alea() % 3);
            Tableur[2].lig[i / 16].cha[i % 16].ival = valeurs[i];
            Tableur[2].lig[i / 16].cha[i % 16].etat = char(etats[i]);
        }
        ASSERT_EQ(tbl_rempli_tableur(2), 0);
        settle();
        for (int i = 0; i < 256; ++i) {
            const int b = cellule(2, i / 16, i % 16);
            const std::string attendu = (valeurs[i] < 0 ? "*" : "") + std::to_string(std::abs(valeurs[i]));
            ASSERT_EQ(texte(b), attendu) << i;
            ASSERT_EQ(grx_bouton_est_il_enfonce(b) != 0, etats[i] != 1) << i;
            ASSERT_TRUE(visible(b)) << i;
        }
    }
    screenshot("spreadsheet_layers");
}

TEST_F(Affichage, HidingAndShowingEveryWindow)
{
    parts();
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    int cols[] = {1};
    ASSERT_EQ(tbl_alloue_tableur(3, 3, 1, cols, 0, nullptr), 0);
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_TRUE(attend_presence("Parts", true));
    ASSERT_TRUE(attend_presence("Numbers", true));
    EXPECT_EQ(tbl_cache_retrace_tout_tableurs(1), 0);
    EXPECT_EQ(Tableurs_caches, 1);
    EXPECT_TRUE(attend_presence("Parts", false));
    EXPECT_TRUE(attend_presence("Numbers", false));
    // A redraw while hidden shows the window again.
    EXPECT_EQ(tbl_retrace_tableur(0), 0);
    EXPECT_TRUE(attend_presence("Parts", true));
    EXPECT_EQ(tbl_cache_retrace_tout_tableurs(0), 0);
    EXPECT_EQ(Tableurs_caches, 0);
    EXPECT_TRUE(attend_presence("Numbers", true));
    // Without any window the flag stays.
    for (int t : {0, 3}) {
        tbl_select_tableur(t);
        ASSERT_EQ(tbl_detruit_fenetre_tableur(), 0);
    }
    EXPECT_TRUE(attend_presence("Parts", false));
    EXPECT_EQ(tbl_cache_retrace_tout_tableurs(1), 0);
    EXPECT_EQ(Tableurs_caches, 0);
}

// Rebuilding and destroying give every widget back to the window layer.
TEST_F(Affichage, RebuildAndDestroyLeaveNoWidgetBehind)
{
    const int vides = boutons_vivants();
    desalloue_bdd_tableur();
    ETAT_ALLOC e0;
    lit_etat_allocC(&e0);
    ASSERT_EQ(alloue_bdd_tableur(), 0);
    parts();
    char l1[] = "One", l2[] = "Two";
    char* choix[] = {l1, l2};
    ASSERT_EQ(tbl_change_boutons_choix_tbl(2, choix, 1), 0);
    ASSERT_EQ(tbl_e_ent(4, 2, 17), 0);
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    settle();
    const int montres = boutons_vivants();
    // 3 functions, 5 headers, 4 labels, 20 cells, the scroll bar and 2 choices.
    EXPECT_EQ(montres - vides, 3 + 5 + 4 + 20 + 1 + 2);
    // Shown again: the same number of widgets.
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    settle();
    EXPECT_EQ(boutons_vivants(), montres);
    // Other columns, then the window rebuilt with its rows: the cells keep their values.
    int moins[] = {2, 1};
    int une[] = {8};
    ASSERT_EQ(tbl_change_tableur(0, 2, moins, 1, une), 0);
    EXPECT_EQ(boutons_vivants(), vides);
    ASSERT_EQ(tbl_reaffiche_fenetre_tableur(), 0);
    ASSERT_EQ(tbl_raj_nb_lignes(), 0);
    settle();
    EXPECT_EQ(boutons_vivants() - vides, 1 + 2 + 4 + 8 + 1 + 2);
    EXPECT_EQ(Taffiche[0].tproc, procedure);
    Idl_aff[0] = 2;
    ASSERT_EQ(tbl_rempli_tableur(0), 0);
    EXPECT_EQ(texte(cellule(0, 2, 0)), "17");
    EXPECT_EQ(texte(Taffiche[0].tbou_fonc[0]), "Delete");
    EXPECT_EQ(texte(Taffiche[0].tbou_col[0]), "Count");
    // Destroyed: the window goes, every button and block is given back.
    ASSERT_EQ(tbl_detruit_fenetre_tableur(), 0);
    EXPECT_EQ(tbl_tableur_ouvert(0), 0);
    EXPECT_TRUE(attend_presence("Parts", false));
    EXPECT_EQ(boutons_vivants(), vides);
    desalloue_bdd_tableur();
    ETAT_ALLOC e1;
    lit_etat_allocC(&e1);
    EXPECT_EQ(e1.nb_trous, e0.nb_trous);
    EXPECT_EQ(e1.reste, e0.reste);
    EXPECT_EQ(e1.frontiere, e0.frontiere);
    ASSERT_EQ(alloue_bdd_tableur(), 0);
}

TEST_F(Affichage, ChoicesAreTrimmedCutAndKept)
{
    parts();
    std::vector<std::string> textes;
    for (int i = 0; i < 25; ++i) textes.push_back("  choice number " + std::to_string(i) + " of many ");
    std::vector<char*> ptr;
    for (auto& s : textes) ptr.push_back(s.data());
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_EQ(tbl_change_boutons_choix_tbl(25, ptr.data(), 3), 0);
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    EXPECT_EQ(a.nb_val_choix, TBL_NB_CHOIX);
    EXPECT_EQ(a.nb_choix, TBL_NB_CHOIX);
    EXPECT_STREQ(a.mchoix[0], "choice number 0 of ");
    EXPECT_STREQ(a.mchoix[19], "choice number 19 of");
    EXPECT_EQ(texte(a.tbou_choix[19]), "choice number 19 of");
    // No label keeps everything as it was.
    const std::string avant = etat_slot(0);
    EXPECT_EQ(tbl_change_boutons_choix_tbl(0, ptr.data(), 1), 0);
    EXPECT_EQ(etat_slot(0), avant);
    // The window shown again rebuilds the same choices.
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    ASSERT_EQ(a.nb_choix, TBL_NB_CHOIX);
    // Trimmed again when the choices are made anew.
    EXPECT_EQ(texte(a.tbou_choix[4]), "choice number 4 of");
    EXPECT_EQ(tbl_recup_choix_defaut(0), 3);
}

// ---- Text export, against files written here by hand.

class Export : public Affichage {
protected:
    std::string exporte(int t)
    {
        EXPECT_EQ(tbl_genere_fichier_tableur(t, dir_.path().c_str(), "table.txt"), 1);
        return zvtest::read_file(dir_.file("table.txt"));
    }
};

TEST_F(Export, EveryKindByteForByte)
{
    parts();
    tbl_select_tableur(0);
    const char* noms[] = {"Bolt M6", "A name longer than ten", "", "Nut", "Washer", "Pin"};
    for (int m = 0; m < 6; ++m) {
        ASSERT_EQ(tbl_e_str(m, 1, noms[m]), 0);
        ASSERT_EQ(tbl_e_ent(m, 2, m * 111 - 100), 0);
        ASSERT_EQ(tbl_e_ree(m, 3, m * 2.5), 0);
        ASSERT_EQ(tbl_e_ent(m, 4, m % 4), 0);
        ASSERT_EQ(tbl_e_ent(m, 5, m % 2 ? -m : m), 0);
    }
    ASSERT_EQ(tbl_change_etat_champ(2, 2, 2), 0);
    ASSERT_EQ(tbl_change_etat_champ(2, 5, 2), 0);
    // A deleted row is still written.
    ASSERT_EQ(tbl_supprime_ligne(3), 0);
    const std::string attendu =
        "-------------------------------------------\n"
        "|   Name   |Count | Length  | Weight | On |\n"
        "-------------------------------------------\n"
        "| Bolt M6  | -100 |  0.00   | Weight | 0  |\n"
        "|A name lon|  11  |  2.50   | light  | *1 |\n"
        "|          |      |  5.00   | medium | 2  |\n"
        "|   Nut    | 233  |  7.50   | heavy  | *3 |\n"
        "|  Washer  | 344  |  10.00  | Weight | 4  |\n"
        "|   Pin    | 455  |  12.50  | light  | *5 |\n"
        "-------------------------------------------\n";
    EXPECT_EQ(exporte(0), attendu);
    // Shown or not, the export is the same.
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    EXPECT_EQ(exporte(0), attendu);
}

TEST_F(Export, ShownColumnsInTheirOrder)
{
    int cols[] = {2, 1};
    ASSERT_EQ(tbl_alloue_tableur(3, 2, 2, cols, 0, nullptr), 0);
    ASSERT_EQ(tbl_e_ent(0, 1, 7), 0);
    ASSERT_EQ(tbl_e_ree(1, 2, -1.25), 0);
    EXPECT_EQ(exporte(3),
        "----------------\n"
        "|   X    |  N  |\n"
        "----------------\n"
        "|  0.0   |  7  |\n"
        "|  -1.2  |  0  |\n"
        "----------------\n");
    // No row: the rules and the header.
    ASSERT_EQ(tbl_realloue_tableur(3, 0), 0);
    EXPECT_EQ(exporte(3), "----------------\n|   X    |  N  |\n----------------\n----------------\n");
}

TEST_F(Export, UnwritablePlaceWritesNothing)
{
    parts();
    const std::string avant = etat_slot(0);
    const std::string absent = (dir_.path() / "no such directory").string();
    EXPECT_EQ(tbl_genere_fichier_tableur(0, absent.c_str(), "table.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(etat_slot(0), avant);
}

}  // namespace
