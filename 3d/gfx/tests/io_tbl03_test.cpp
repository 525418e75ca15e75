// Spreadsheet window events on a private X server: the user clicks and types through XTest
// while an input request waits, each action reaches the command's procedure with what the
// user gave, and the cells then show what the table holds.
#include "io_tbl_fixture.h"

#include <X11/keysym.h>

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

int procedure(TB_ACTION* a)
{
    recues.push_back(*a);
    if (a->quoi == TBL_QUOI_FONCTION) return CODE_FIN;
    if (a->quoi != TBL_QUOI_CHAMP || !stocke) return 0;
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
    return 0;
}

// What a request gave back.
struct Fin {
    int code = -999;
    int a = -999, b = -999;
};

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
    int quoi, cell_type, memlig, indcol, ival;
    double rval;
    std::string sval;
    int indfonc;
};

void compare(const std::vector<Act>& attendues, const std::string& nom)
{
    ASSERT_EQ(recues.size(), attendues.size()) << nom;
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Act& e = attendues[i];
        const TB_ACTION& r = recues[i];
        EXPECT_EQ(r.quoi, e.quoi) << nom << ' ' << i;
        EXPECT_EQ(r.ind, 0) << nom << ' ' << i;
        if (e.cell_type >= 0) EXPECT_EQ(r.cell_type, e.cell_type) << nom << ' ' << i;
        if (e.memlig >= 0) EXPECT_EQ(r.memlig, e.memlig) << nom << ' ' << i;
        if (e.indcol >= 0) EXPECT_EQ(r.indcol, e.indcol) << nom << ' ' << i;
        if (e.ival != -1) EXPECT_EQ(r.ival, e.ival) << nom << ' ' << i;
        if (!std::isnan(e.rval)) EXPECT_DOUBLE_EQ(r.rval, e.rval) << nom << ' ' << i;
        if (e.sval != "-") EXPECT_STREQ(r.sval, e.sval.c_str()) << nom << ' ' << i;
        if (e.indfonc >= 0) EXPECT_EQ(r.indfonc, e.indfonc) << nom << ' ' << i;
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
        touche(XK_End);
        for (int i = 0; i < 12; ++i) touche(XK_BackSpace);
    }
    void entre(const char* texte, unsigned long fin = XK_Return)
    {
        vide_champ();
        tape(texte);
        touche(fin);
        std::this_thread::sleep_for(50ms);
    }
    void termine() { clique(Taffiche[0].tbou_fonc[0]); }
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
                tbl_e_ent(2, 5, -4);
            },
            [&] { clique(champ(2, 4)), termine(); }, {{1, 1, 2, 5, 0, -4.0, "-", -1}, fin}, {{2, 4, "*4"}}},
        {"header hands the column's index in the layout", [] {},
            [&] { clique(Taffiche[0].tbou_col[2]), termine(); }, {{TBL_QUOI_COLONNE, -1, -1, 2, 2, NA, "-", -1}, fin},
            {}},
        {"Return in the last window row scrolls and keeps the row", [] {},
            [&] {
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
        stocke = true;
        if (HasFailure()) break;
    }
}

}  // namespace
