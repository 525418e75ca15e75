// Spreadsheet window events on a private X server: the user clicks and types through XTest
// while an input request waits, each action reaches the command's procedure with what the
// user gave, and the cells then show what the table holds.
#include "io_tbl_fixture.h"

#include <X11/keysym.h>
#include <Xm/RowColumn.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tbltest::boutons_vivants;
using tbltest::etat_slot;

// The code the procedure gives back for a function button: the request ends with it.
constexpr int CODE_FIN = 4321;

// What the procedure received, and whether it stores the values it is given.
std::vector<TB_ACTION> recues;
bool stocke = true;
// The procedure leaves another slot current when it returns.
bool change_de_slot = false;
// On a closing, the procedure opens a window of its own; its number.
bool ouvre_sur_fermeture = false;
int autre_fenetre = -1;

// The command's procedure as the spreadsheet handler calls it. A function button returns CODE_FIN,
// which ends the waiting request; the other actions return 0 and the request goes on. Only cell
// actions write to the table.
int procedure(TB_ACTION* a)
{
    // Copied before anything is changed: the toggle branch overwrites a->ival, and the tests
    // compare the state that was handed in, not the one handed back.
    recues.push_back(*a);
    if (a->quoi == TBL_QUOI_FONCTION) return CODE_FIN;
    if (a->quoi == TBL_QUOI_FERMETURE && ouvre_sur_fermeture) {
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        snprintf(f.titre, sizeof f.titre, "Other");
        f.type = 1;
        f.attrib = 120;
        f.droite = 200;
        f.haut = 100;
        f.x = f.y = 300;
        f.fen_mere = grx_recup_nofen_principale();
        grx_cree_fenetre(&f);
        autre_fenetre = f.nofen;
    }
    if (a->quoi != TBL_QUOI_CHAMP || !stocke) return 0;
    // The tbl_e_ calls take no slot and write into the current one, so the slot of the action is
    // selected first. They take the memory row and the column's identifier from the layout, not
    // its place in the window.
    tbl_select_tableur(a->ind);
    if (a->cell_type == 0) {
        tbl_e_str(a->memlig, a->indcol, a->sval);
    } else if (a->cell_type == 2) {
        tbl_e_ree(a->memlig, a->indcol, a->rval);
    } else if (a->indcol == 5) {
        // A toggle: its new state is handed back in ival.
        a->ival = a->ival == 1 ? 0 : 1;
    } else {
        tbl_e_ent(a->memlig, a->indcol, a->ival);
    }
    // Last, because the writes above need the action's slot current. The handler then finds slot 3
    // selected when it takes back the toggle's state.
    if (change_de_slot) tbl_select_tableur(3);
    return 0;
}

// What a request gave back.
struct Fin {
    int code = -999;
    int a = -999, b = -999;
};

// Runs a request that also accepts a spreadsheet row: a click on a row label ends it and fills a
// with the slot and b with the memory row.
Fin requete_lignes()
{
    Fin f;
    PARAM_MIRE m;
    init_param_mire(&m);
    int fen = 0, nb = 0;
    double xu = 0, yu = 0, v[NB_VAL_ENTREE] = {};
    f.code = entreedvnmt(1279, 0, &m, &fen, &xu, &yu, v, &nb, &f.a, &f.b);
    return f;
}

// A request that takes values and functions but no spreadsheet row.
Fin requete_valeur()
{
    Fin f;
    PARAM_MIRE m;
    init_param_mire(&m);
    int fen = 0;
    double v = 0;
    f.code = entreevn(1279, 0, &m, &fen, &v);
    return f;
}

// One action as the procedure must receive it; fields that do not apply are -1 or NAN.
struct Act {
    // indcol has two meanings: for a cell it is the column's identifier, for a header the column's
    // index in the layout. Length, identifier 3, is expected as 3 from a cell and as 2 from its
    // header.
    int quoi, cell_type, memlig, indcol, ival;
    double rval;
    std::string sval;
    int indfonc;
};

// Checks the recorded actions against the expected ones, in order, all from slot 0. The size
// assertion leaves this function before the loop when the counts differ, which keeps recues[i] in
// range; the calling test goes on.
void compare(const std::vector<Act>& attendues, const std::string& nom)
{
    ASSERT_EQ(recues.size(), attendues.size()) << nom;
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Act& e = attendues[i];
        const TB_ACTION& r = recues[i];
        EXPECT_EQ(r.quoi, e.quoi) << nom << ' ' << i;
        EXPECT_EQ(r.ind, 0) << nom << ' ' << i;
        if (e.cell_type >= 0) {
            EXPECT_EQ(r.cell_type, e.cell_type) << nom << ' ' << i;
        }
        if (e.memlig >= 0) {
            EXPECT_EQ(r.memlig, e.memlig) << nom << ' ' << i;
        }
        if (e.indcol >= 0) {
            EXPECT_EQ(r.indcol, e.indcol) << nom << ' ' << i;
        }
        // Tested against -1 exactly and not by sign, because negative values such as -7 are
        // expected; no case may therefore expect -1 itself.
        if (e.ival != -1) {
            EXPECT_EQ(r.ival, e.ival) << nom << ' ' << i;
        }
        if (!std::isnan(e.rval)) {
            EXPECT_DOUBLE_EQ(r.rval, e.rval) << nom << ' ' << i;
        }
        if (e.sval != "-") {
            EXPECT_STREQ(r.sval, e.sval.c_str()) << nom << ' ' << i;
        }
        if (e.indfonc >= 0) {
            EXPECT_EQ(r.indfonc, e.indfonc) << nom << ' ' << i;
        }
    }
}

const double NA = std::nan("");

class Evenements : public tbltest::Feuilles {
protected:
    void SetUp() override
    {
        Feuilles::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        delai_script_ = 400ms;
        recues.clear();
        stocke = true;
        // Slot 0: 6 rows in 4 window rows; columns Name, Count, Length, Weight and On.
        int cols[] = {1, 2, 3, 4, 5};
        // Not the order of the layout file: the first button shown is function 9, the second 7,
        // the third 8. termine() and the function tests rely on it.
        int foncs[] = {9, 7, 8};
        ASSERT_EQ(tbl_alloue_tableur(0, 6, 5, cols, 3, foncs), 0);
        for (int m = 0; m < 6; ++m) {
            ASSERT_EQ(tbl_e_ent(m, 2, 5), 0);
            ASSERT_EQ(tbl_e_ree(m, 3, 2.5), 0);
        }
        char l1[] = "Visible", l2[] = "Search";
        char* choix[] = {l1, l2};
        ASSERT_EQ(tbl_change_boutons_choix_tbl(2, choix, 1), 0);
        ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
        ASSERT_NE(attend_fenetre("Parts"), 0u);
        settle();
    }
    // Fresh rows in the shown window, at the top.
    void SetUp_slot()
    {
        ASSERT_EQ(tbl_realloue_tableur(0, 6), 0);
        for (int m = 0; m < 6; ++m) {
            ASSERT_EQ(tbl_e_ent(m, 2, 5), 0);
            ASSERT_EQ(tbl_e_ree(m, 3, 2.5), 0);
        }
        // Reallocation keeps an offset that still fits: with 6 rows in 4 window rows, a 1 or 2
        // left by the previous case would survive. Set by hand, it needs the cells and the scroll
        // bar brought in line.
        Idl_aff[0] = 0;
        tbl_rempli_tableur(0);
        tbl_raj_scroll(0);
        settle();
    }
    void TearDown() override
    {
        annule_double_clic();
        efface_question(0);
        Feuilles::TearDown();
    }
    // The user's gestures.
    void clique(int nobou)
    {
        vers_bouton(nobou);
        clic();
        std::this_thread::sleep_for(50ms);
    }
    void vide_champ()
    {
        // The caret goes to the end first since BackSpace erases to its left. Twelve strokes cover
        // the cell texts used here, such as 2.50; a longer text would keep its first characters.
        touche(XK_End);
        for (int i = 0; i < 12; ++i) touche(XK_BackSpace);
    }
    void entre(const char* texte, unsigned long fin = XK_Return)
    {
        // Types into the field that has the focus, without clicking. Return confirms and moves the
        // focus one row down, so two calls in a row fill two rows of the same column.
        vide_champ();
        tape(texte);
        touche(fin);
        std::this_thread::sleep_for(50ms);
    }
    // Presses function 9, whose action makes the procedure return CODE_FIN. A script needs it last
    // unless something else ends the request, such as a row label or Escape.
    void termine() { clique(Taffiche[0].tbou_fonc[0]); }
    // r is a window row, not a memory row: with the view scrolled by 1, champ(2, c) shows memory
    // row 3.
    int champ(int r, int c) const { return cellule(0, r, c); }
};

TEST_F(Evenements, CellActionsReachTheProcedure)
{
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        std::function<void()> script;
        std::vector<Act> attendues;
        // The cells read afterwards: window row, shown column, text.
        std::vector<std::tuple<int, int, std::string>> cellules;
    };
    const Act fin{TBL_QUOI_FONCTION, -1, -1, -1, -1, NA, "-", 9};
    std::vector<Cas> cas = {
        {"expression in an integer cell, then Return moves down a row", [] {},
            [&] {
                clique(champ(0, 1));
                // 3*4+0.9 is 12.9 and is handed as 12; -7.8 below is handed as -7, not -8: integer
                // cells drop the fraction toward zero. The second entry needs no click, Return
                // having moved to row 1.
                entre("3*4+0.9");
                entre("-7.8");
                termine();
            },
            {{1, 1, 0, 2, 12, NA, "-", -1}, {1, 1, 1, 2, -7, NA, "-", -1}, fin}, {{0, 1, "12"}, {1, 1, "-7"}}},
        {"rejected expression hands the old value", [] {},
            [&] {
                clique(champ(2, 1));
                entre("2+abc");
                termine();
            },
            {{1, 1, 2, 2, 5, NA, "-", -1}, fin}, {{2, 1, "5"}}},
        {"cleared integer cell calls nothing and shows its value", [] {},
            [&] {
                clique(champ(1, 1));
                // An empty integer field gives no action at all, unlike the empty real field of
                // the next case, which hands 0.0 to be stored.
                entre("");
                termine();
            },
            {fin}, {{1, 1, "5"}}},
        {"cleared real cell hands 0", [] {},
            [&] {
                clique(champ(1, 2));
                entre("");
                termine();
            },
            {{1, 2, 1, 3, -1, 0.0, "-", -1}, fin}, {{1, 2, "0.00"}}},
        {"expression in a real cell", [] {},
            [&] {
                clique(champ(3, 2));
                entre("1/4+2");
                termine();
            },
            // Return in the last window row scrolled the view by one row.
            {{1, 2, 3, 3, -1, 2.25, "-", -1}, fin}, {{2, 2, "2.25"}, {3, 2, "2.50"}}},
        {"text cell gets the text as typed", [] {},
            [&] {
                clique(champ(0, 0));
                entre(" Bolt M6");
                termine();
            },
            {{1, 0, 0, 1, -1, NA, " Bolt M6", -1}, fin}, {{0, 0, " Bolt M6"}}},
        {"a procedure that stores nothing leaves the cell as it was", [] { stocke = false; },
            [&] {
                clique(champ(0, 1));
                entre("99");
                clique(champ(0, 2));
                entre("7");
                clique(champ(0, 0));
                entre("Pin");
                termine();
            },
            {{1, 1, 0, 2, 99, NA, "-", -1}, {1, 2, 0, 3, -1, 7.0, "-", -1}, {1, 0, 0, 1, -1, NA, "Pin", -1}, fin},
            {{0, 1, "5"}, {0, 2, "2.50"}, {0, 0, ""}}},
        {"rotating choice cycles and its last choice hands 1",
            [] {
                tbl_select_tableur(0);
                // Column 4 has light 1, medium 2 and heavy 3. From medium, the first click hands
                // 3; the second passes the last choice and comes back to 1, shown as light.
                tbl_e_ent(1, 4, 2);
            },
            [&] {
                clique(champ(1, 3));
                clique(champ(1, 3));
                termine();
            },
            {{1, 1, 1, 4, 3, NA, "-", -1}, {1, 1, 1, 4, 1, NA, "-", -1}, fin}, {{1, 3, "light"}}},
        {"toggle hands its state and value and takes the new state",
            [] {
                tbl_select_tableur(0);
                // The toggle's state and its value are separate: the action brings state 0 in ival
                // and the value -4 in rval. The procedure answers 1, the state becomes 1 and the
                // value stays, shown as *4.
                tbl_e_ent(2, 5, -4);
            },
            [&] { clique(champ(2, 4)), termine(); }, {{1, 1, 2, 5, 0, -4.0, "-", -1}, fin}, {{2, 4, "*4"}}},
        {"a value beyond an int holds at the largest", [] {},
            [&] {
                clique(champ(1, 1));
                // The product is about 1e15, far past 2147483647, so the value is held at the int
                // limit instead of wrapping.
                entre("99999*99999*99999");
                clique(champ(2, 1));
                entre("-99999*99999*99999");
                termine();
            },
            {{1, 1, 1, 2, 2147483647, NA, "-", -1}, {1, 1, 2, 2, -2147483647 - 1, NA, "-", -1}, fin},
            {{1, 1, "2147483647"}, {2, 1, "-2147483648"}}},
        {"a procedure that leaves another slot current still sets the toggle",
            [] {
                change_de_slot = true;
                tbl_select_tableur(0);
                tbl_e_ent(0, 5, 6);
            },
            [&] { clique(champ(0, 4)), termine(); }, {{1, 1, 0, 5, 0, 6.0, "-", -1}, fin}, {{0, 4, "6"}}},
        {"header hands the column's index in the layout", [] {},
            [&] { clique(Taffiche[0].tbou_col[2]), termine(); }, {{TBL_QUOI_COLONNE, -1, -1, 2, 2, NA, "-", -1}, fin},
            {}},
        {"Return in the last window row scrolls and keeps the row", [] {},
            [&] {
                // Window row 3 shows memory rows 3, 4 and 5 in turn as the view scrolls to 1 and
                // then 2. The last Return cannot scroll further, 6 rows minus 4 being 2, so the
                // three values end in window rows 1 to 3.
                clique(champ(3, 1));
                entre("1");
                entre("2");
                entre("3");
                termine();
            },
            {{1, 1, 3, 2, 1, NA, "-", -1}, {1, 1, 4, 2, 2, NA, "-", -1}, {1, 1, 5, 2, 3, NA, "-", -1}, fin},
            {{3, 1, "3"}, {2, 1, "2"}, {1, 1, "1"}}},
        // The toolkit's own traversal takes the focus along the row; nothing takes it down.
        {"Tab hands the value and moves the focus no row down", [] {},
            [&] {
                clique(champ(0, 1));
                entre("8", XK_Tab);
                entre("9", XK_Tab);
                termine();
            },
            {{1, 1, 0, 2, 8, NA, "-", -1}, {1, 2, 0, 3, -1, 9.0, "-", -1}, fin},
            {{0, 1, "8"}, {0, 2, "9.00"}, {1, 1, "5"}, {1, 2, "2.50"}}},
    };
    for (auto& c : cas) {
        SetUp_slot();
        c.prepare();
        recues.clear();
        Fin f = joue(requete_lignes, c.script);
        EXPECT_EQ(f.code, CODE_FIN) << c.nom;
        compare(c.attendues, c.nom);
        settle();
        for (auto& [r, col, t] : c.cellules) EXPECT_EQ(texte(champ(r, col)), t) << c.nom << " cell " << r << ',' << col;
        // Toggle cases only: the first action is on column 5 and fin follows it. The new state is
        // read from the table, and the button itself must not stay pressed in.
        if (c.attendues.size() > 1 && c.attendues[0].indcol == 5) {
            int etat = -1;
            tbl_select_tableur(0);
            EXPECT_EQ(tbl_recup_etat_champ(c.attendues[0].memlig, 5, &etat), 0);
            EXPECT_EQ(etat, 1) << c.nom;
            EXPECT_FALSE(grx_bouton_est_il_enfonce(champ(c.attendues[0].memlig, 4))) << c.nom;
        }
        stocke = true;
        change_de_slot = false;
        // The cases share one window, so those after a failure would start from an unknown state.
        if (HasFailure()) break;
    }
}

TEST_F(Evenements, RowLabelAnswersARequestForRows)
{
    // The view scrolled by 2: window row 1 shows memory row 3.
    Idl_aff[0] = 2;
    tbl_rempli_tableur(0);
    settle();
    const std::string avant = etat_slot(0);
    // No termine(): the label itself ends the request. Window row 1 under an offset of 2 gives
    // memory row 1 + 2 = 3.
    Fin f = joue(requete_lignes, [&] { clique(Taffiche[0].tbou_lig[1]); });
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 3);
    EXPECT_TRUE(recues.empty());
    EXPECT_EQ(etat_slot(0), avant);
}

TEST_F(Evenements, RowLabelGoesToTheProcedureOtherwise)
{
    // This request takes no row, so the click becomes an action with the memory row in both memlig
    // and ival, and the request goes on until the function button.
    Fin f = joue(requete_valeur, [&] {
        clique(Taffiche[0].tbou_lig[2]);
        termine();
    });
    EXPECT_EQ(f.code, CODE_FIN);
    compare({{TBL_QUOI_LIGNE, -1, 2, -1, 2, NA, "-", -1}, {TBL_QUOI_FONCTION, -1, -1, -1, -1, NA, "-", 9}}, "label");
}

TEST_F(Evenements, AnotherChoiceReachesTheProcedureTheSameDoesNot)
{
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    ASSERT_EQ(a.nb_choix, 2);
    // A choice is an entry of the option menu's pulldown, so its parent is that pulldown. The
    // option menu is the RowColumn child of the window whose XmNsubMenuId names it.
    Widget pulldown = XtParent(grx_recup_objet_bout(a.tbou_choix[0]));
    Widget option = nullptr;
    WidgetList enfants = nullptr;
    Cardinal nb = 0;
    XtVaGetValues(grx_recup_objet_fen(a.nofen), XmNchildren, &enfants, XmNnumChildren, &nb, nullptr);
    for (Cardinal i = 0; i < nb; ++i) {
        Widget sous = nullptr;
        if (XmIsRowColumn(enfants[i])) XtVaGetValues(enfants[i], XmNsubMenuId, &sous, nullptr);
        if (sous == pulldown) option = enfants[i];
    }
    ASSERT_NE(option, nullptr);
    // The option menu's button, then the entry in the menu it posts.
    auto choisit = [&](int i) {
        Window e;
        int rx, ry;
        // The button is a gadget and has no X window; its position is relative to the option menu,
        // so the centre is translated to the root from the option menu's window.
        Widget bouton = XmOptionButtonGadget(option);
        Dimension l = 0, h = 0;
        Position x = 0, y = 0;
        XtVaGetValues(bouton, XmNx, &x, XmNy, &y, XmNwidth, &l, XmNheight, &h, nullptr);
        XTranslateCoordinates(peer_, XtWindow(option), DefaultRootWindow(peer_), x + l / 2, y + h / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
        std::this_thread::sleep_for(300ms);
        vers_bouton(a.tbou_choix[i]);
        clic();
        std::this_thread::sleep_for(100ms);
    };
    Fin f = joue(requete_lignes, [&] {
        // Three picks, two actions: Search hands 2, Search again is already the current choice and
        // hands nothing, Visible hands 1.
        choisit(1);
        choisit(1);
        choisit(0);
        termine();
    });
    EXPECT_EQ(f.code, CODE_FIN);
    compare({{TBL_QUOI_CHOIX, -1, -1, -1, 2, NA, "-", -1}, {TBL_QUOI_CHOIX, -1, -1, -1, 1, NA, "-", -1},
                {TBL_QUOI_FONCTION, -1, -1, -1, -1, NA, "-", 9}},
        "choices");
    EXPECT_EQ(tbl_recup_choix_defaut(0), 1);
}

// Closed from the window manager: the procedure hears it, the window and its widgets go, the
// table stays and the window can be shown again.
TEST_F(Evenements, ClosingTheWindowTellsTheProcedure)
{
    tbl_select_tableur(0);
    ASSERT_EQ(tbl_e_str(2, 1, "kept"), 0);
    const int montres = boutons_vivants();
    Fin f = joue(requete_lignes, [&] {
        zvtest::send_close_request(peer_, shell(0));
        std::this_thread::sleep_for(300ms);
        // The closing does not end the request, which goes on without the window until Escape
        // cancels it.
        touche(XK_Escape);
    });
    EXPECT_EQ(f.code, NOFO_ANNULE);
    compare({{TBL_QUOI_FERMETURE, -1, -1, -1, -1, NA, "-", -1}}, "closed");
    EXPECT_EQ(tbl_tableur_ouvert(0), 0);
    EXPECT_TRUE(attend_presence("Parts", false));
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    // 3 functions, 5 headers, 4 row labels, 4 x 5 = 20 cells, the scroll bar and 2 choices: 35
    // buttons, and no other.
    EXPECT_EQ(montres - boutons_vivants(), 3 + 5 + 4 + 20 + 1 + 2);
    EXPECT_EQ(a.nb_choix, 0);
    EXPECT_EQ(a.tbou_choix, nullptr);
    EXPECT_EQ(a.nobou_scroll, -1);
    for (int i = 0; i < a.nb_lig * a.nb_col; ++i) EXPECT_EQ(a.tbou_champ[i], -1);
    char t[TBL_TAILLE_TEXTE];
    ASSERT_EQ(tbl_l_str(2, 1, t), 0);
    EXPECT_STREQ(t, "kept");
    // Shown again, with its choices.
    ASSERT_EQ(tbl_affiche_fenetre_tableur(procedure), 0);
    EXPECT_TRUE(attend_presence("Parts", true));
    EXPECT_EQ(boutons_vivants(), montres);
    EXPECT_EQ(texte(champ(2, 0)), "kept");
    EXPECT_EQ(texte(a.tbou_choix[1]), "Search");

    // A window the procedure opens on the closing takes the freed number and stays.
    const int ancienne = a.nofen;
    ouvre_sur_fermeture = true;
    recues.clear();
    f = joue(requete_lignes, [&] {
        zvtest::send_close_request(peer_, shell(0));
        std::this_thread::sleep_for(300ms);
        touche(XK_Escape);
    });
    ouvre_sur_fermeture = false;
    compare({{TBL_QUOI_FERMETURE, -1, -1, -1, -1, NA, "-", -1}}, "closed again");
    EXPECT_EQ(tbl_tableur_ouvert(0), 0);
    // The numbers are equal only if the old one was freed before the procedure opened its window.
    // A handler that destroyed the window by number after the call would take the new one away.
    EXPECT_EQ(autre_fenetre, ancienne);
    EXPECT_TRUE(attend_presence("Other", true));
    EXPECT_NE(grx_recup_objet_fen(autre_fenetre), nullptr);
    grx_detruit_fenetre(autre_fenetre);
}

// Events built here: those of other windows are not the handler's and change nothing; the
// scroll bar moves the view only within the rows.
TEST_F(Evenements, EventsOfOtherWindowsAndTheScrollBar)
{
    const int nofen = Taffiche[0].nofen;
    auto exec = [&](int type, int fen, int nobou, int no_fo, int valeur) {
        _GRX_EVENEMENT ev{};
        ev.exec_fonction.type_evenement = type;
        ev.exec_fonction.nofen = fen;
        ev.exec_fonction.nobou = nobou;
        ev.exec_fonction.no_fo = no_fo;
        ev.exec_fonction.valeur = valeur;
        return ev;
    };
    const int cellule0 = champ(0, 1);
    struct {
        const char* nom;
        _GRX_EVENEMENT ev;
        int resultat;
        bool change;
        int itbl = -1;  // the current slot afterwards when not the one of a handled event
    } cas[] = {
        {"a cell code of another window", exec(6, nofen + 50, cellule0, 1, 0), 0, false},
        {"a cell code of no window", exec(6, -1, cellule0, 1, 0), 0, false},
        {"a closing of another window", exec(7, nofen + 50, 0, 0, 0), 0, false},
        {"a press in another window", exec(2, nofen + 50, 0, 0, 0), 0, false},
        {"a motion in the window", exec(1, nofen, 0, 0, 0), 0, false},
        {"a press in the window", exec(2, nofen, 0, 0, 0), 1, false},
        {"a key in the window", exec(3, nofen, 0, 0, 0), 1, false},
        {"an unknown code", exec(6, nofen, 0, 10230, 0), 1, false},
        // The window's slot becomes current before the button is looked for.
        {"a label that is none of the window's", exec(6, nofen, 999, 10001, 0), 0, false, 0},
        {"a header that is none of the window's", exec(6, nofen, 999, 10101, 0), 1, false},
        {"a cell of a window row past the last", exec(6, nofen, 999, 905, 0), 1, false},
        {"the scroll bar past the rows", exec(6, nofen, Taffiche[0].nobou_scroll, 10221, 3), 1, false},
        {"the scroll bar where it is", exec(6, nofen, Taffiche[0].nobou_scroll, 10221, 0), 1, false},
        {"the scroll bar to the last place", exec(6, nofen, Taffiche[0].nobou_scroll, 10221, 2), 1, true},
    };
    for (auto& c : cas) {
        Idl_aff[0] = 0;
        tbl_rempli_tableur(0);
        recues.clear();
        // Slot 3 is made current so that the check on Itbl shows whether the handler selected slot
        // 0.
        tbl_select_tableur(3);
        const std::string avant = etat_slot(0);
        EXPECT_EQ(tbl_gere_actions_tableur(nullptr, c.ev), c.resultat) << c.nom;
        EXPECT_EQ(tbl_inter_tableur(), 0) << c.nom;
        EXPECT_TRUE(recues.empty()) << c.nom;
        // A handled event leaves slot 0 current, an ignored one leaves 3. The label case sets itbl
        // because it returns 0 after slot 0 was selected.
        EXPECT_EQ(Itbl, c.itbl >= 0 ? c.itbl : c.resultat ? 0 : 3) << c.nom;
        if (c.change) {
            // The greatest offset is 6 rows minus 4 window rows, 2: place 3 is refused in an
            // earlier case, place 2 is reached. Labels count from 1, so memory row 2 reads 3,
            // right-aligned in three characters.
            EXPECT_EQ(Idl_aff[0], 2) << c.nom;
            EXPECT_EQ(tbl_recup_ligne_mem(0, 0), 2) << c.nom;
            settle();
            EXPECT_EQ(texte(Taffiche[0].tbou_lig[0]), "  3") << c.nom;
        } else {
            EXPECT_EQ(etat_slot(0), avant) << c.nom;
        }
    }
}

TEST_F(Evenements, WindowsButtonsAndCodes)
{
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    EXPECT_EQ(tbl_test_fenetre_tableur(a.nofen), 1);
    EXPECT_EQ(tbl_recup_indice_tableur(a.nofen), 0);
    // Slots without a window hold -1, which names no window.
    EXPECT_EQ(tbl_test_fenetre_tableur(-1), 0);
    EXPECT_EQ(tbl_recup_indice_tableur(-1), -1);
    EXPECT_EQ(tbl_recup_indice_tableur(a.nofen + 1), -1);
    EXPECT_EQ(tbl_is_bouton_saisie_tableur(a.nofen, champ(3, 4)), 1);
    EXPECT_EQ(tbl_is_bouton_saisie_tableur(a.nofen, a.tbou_lig[0]), 0);
    EXPECT_EQ(tbl_is_bouton_saisie_tableur(a.nofen, a.nobou_scroll), 0);
    EXPECT_EQ(tbl_is_bouton_saisie_tableur(a.nofen + 1, champ(3, 4)), 0);
    EXPECT_EQ(tbl_is_bouton_saisie_tableur(a.nofen, -1), 0);
    // Both ends of every range: cells 0 to 9999, rows 10000 to 10099, columns 10100 to 10199,
    // functions 10200 to 10220. 10221, the scroll bar's code, belongs to none of them.
    struct {
        int code, champ, ligne, colonne, fonction;
    } codes[] = {
        {-1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {9999, 1, 0, 0, 0}, {10000, 0, 1, 0, 0}, {10099, 0, 1, 0, 0},
        {10100, 0, 0, 1, 0}, {10199, 0, 0, 1, 0}, {10200, 0, 0, 0, 1}, {10220, 0, 0, 0, 1}, {10221, 0, 0, 0, 0},
        {10222, 0, 0, 0, 0},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(tbl_nofo_champ(c.code), c.champ) << c.code;
        EXPECT_EQ(tbl_nofo_ligne(c.code), c.ligne) << c.code;
        EXPECT_EQ(tbl_nofo_colonne(c.code), c.colonne) << c.code;
        EXPECT_EQ(tbl_nofo_fonction(c.code), c.fonction) << c.code;
    }
    // A function pressed from the command, then released.
    tbl_select_tableur(0);
    // The function is named by its identifier: 7 is the second button shown, tbou_fonc[1].
    EXPECT_EQ(tbl_change_etat_fonction(7, 1), 0);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(a.tbou_fonc[1]));
    EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_fonc[0]));
    EXPECT_EQ(tbl_change_etat_fonction(7, 0), 0);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(a.tbou_fonc[1]));
    EXPECT_EQ(tbl_change_etat_fonction(77, 1), 0);
    EXPECT_EQ(tbl_nb_colonnes_affichables(0), 5);
}

}  // namespace
