// The layer mosaic on a private X server, built from the shipped spreadsheet layouts and menu
// texts: cells, rows, columns, function and choice buttons picked with XTest while an input
// request waits, and the window's switches read back whole; the layers command shows the
// layers panel of the shipped panel file instead when asked.
#include "io_tbl_fixture.h"

#include "ba_cou.h"
#include "bd_cyc.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "io_pan.h"
#include "x11_lst.h"

#include <X11/keysym.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int T = 2;   // the mosaic's spreadsheet
constexpr int W = 3;   // the window it shows
// Layers of the piece: elements on 5 and 37, a machining trajectory on 200.
const int GEOM[] = {5, 37};
constexpr int USI = 200;

std::string lit(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// The 256 switches of every window, visible then searchable.
struct Drapeaux {
    std::string cv_, fc_;
    bool operator==(const Drapeaux& o) const { return cv_ == o.cv_ && fc_ == o.fc_; }
};
Drapeaux drapeaux()
{
    return {std::string(cv[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE),
            std::string(fc[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE)};
}

// Cell states of the mosaic as 256 characters.
std::string etats()
{
    tbl_select_tableur(T);
    std::string s;
    for (int p = 0; p < 256; ++p) {
        int e = -1;
        EXPECT_EQ(tbl_recup_etat_champ(p / 16, p % 16, &e), 0);
        s += char('0' + e);
    }
    return s;
}

class Mosaique : public tbltest::Feuilles {
protected:
    void SetUp() override
    {
        Feuilles::SetUp();
        if (HasFatalFailure()) return;
        dir_.write("PAN_TABL.DAT", lit(zvtest::data_file("PAN_TABL.DAT")));
        ASSERT_EQ(alloue_bdd_tableur(), 0);
        ASSERT_EQ(Nb_tabl, 3);
        char t[256];
        ASSERT_EQ(f_mess_menu_open(zvtest::data_file("msg").c_str(), t), 0);
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        for (int c : GEOM) element(c);
        trajectoire(USI);
        if (HasFatalFailure()) return;
        istate[IS_FENETRE_ACTIVE] = W;
        Visi = 1;
        memset(cv[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        memset(fc[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        annule_double_clic();
        affecte_inter_clic(0);
        delai_script_ = 400ms;
    }
    void TearDown() override
    {
        annule_double_clic();
        efface_question(0);
        Visi = 1;
        f_mess_menu_close();
        ferme_bdd();
        Feuilles::TearDown();
    }
    static void element(int couche_no)
    {
        const int n = aj_bdd_elt();
        e_type(1, n);
        e_exis(n);
        e_visu(n);
        e_couche(couche_no, n);
    }
    void trajectoire(int couche_no)
    {
        const int t = aj_bdd_tra();
        ASSERT_GE(t, 0);
        ASSERT_EQ(e_couchetra(couche_no, t), 1);
        const int p = aj_bdd_pro();
        ASSERT_GT(p, 0);
        ASSERT_EQ(cre_cyc_pro(1, p), 1);
        CYCLE c;
        init_cycle(&c);
        c.nbsscyc = 1;
        ASSERT_EQ(e_struct_cyc_pro(&c, 0, p), 1);
        CYCTRAJET ct;
        init_cyctrajet(&ct);
        ct.dtra = t;
        ASSERT_EQ(e_struct_cyc_tra_pro(&ct, 0, 0, p), 1);
    }
    void ouvre()
    {
        ASSERT_EQ(affiche_couches(119, 0), 0);
        ASSERT_NE(attend_fenetre("Layer mosaic"), 0u);
        ASSERT_EQ(tbl_tableur_ouvert(T), 1);
        settle();
    }
    // The request the gestures are played under; a value typed in the band ends it.
    void attend(const std::function<void()>& gestes)
    {
        joue(
            [] {
                // A request for a value: a row label then goes to the mosaic, not to it.
                PARAM_MIRE m;
                init_param_mire(&m);
                int fen = 0;
                double v = 0;
                return entreevn(1279, 0, &m, &fen, &v);
            },
            [&] {
                gestes();
                saisit("1");
            });
        settle();
    }
public:
    // The user's gestures on the mosaic.
    void clique(int nobou)
    {
        vers_bouton(nobou);
        clic();
        std::this_thread::sleep_for(60ms);
    }
    void cellule_(int r, int c) { clique(cellule(T, r, c)); }
    void ligne(int r) { clique(Taffiche[T].tbou_lig[r]); }
    void colonne(int c) { clique(Taffiche[T].tbou_col[c]); }
    void fonction(int k) { clique(Taffiche[T].tbou_fonc[k]); }
    // Choice i of the option menu (0 visibility, 1 search).
    void choix(int i)
    {
        const TBL_TABLEUR_AFF& a = Taffiche[T];
        Widget pulldown = XtParent(grx_recup_objet_bout(a.tbou_choix[0]));
        Widget option = nullptr;
        WidgetList enfants = nullptr;
        Cardinal nb = 0;
        XtVaGetValues(grx_recup_objet_fen(a.nofen), XmNchildren, &enfants, XmNnumChildren, &nb, nullptr);
        for (Cardinal k = 0; k < nb; ++k) {
            Widget sous = nullptr;
            if (XmIsRowColumn(enfants[k])) XtVaGetValues(enfants[k], XmNsubMenuId, &sous, nullptr);
            if (sous == pulldown) option = enfants[k];
        }
        ASSERT_NE(option, nullptr);
        Window e;
        int rx, ry;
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
        std::this_thread::sleep_for(150ms);
    }
};

TEST_F(Mosaique, OpensWithTheWindowsSwitchesTheUsedLayersAndTheShippedTexts)
{
    std::mt19937 alea(5);
    for (int p = 0; p < 256; ++p) cv[W][p] = alea() % 2 ? '1' : '0';
    cv[W][37] = '1';
    ouvre();
    if (HasFatalFailure()) return;
    tbl_select_tableur(T);
    for (int p = 0; p < 256; ++p) {
        int v = 0, e = -1;
        ASSERT_EQ(tbl_l_ent(p / 16, p % 16, &v), 0);
        const bool occupee = p == 5 || p == 37 || p == USI;
        EXPECT_EQ(v, occupee ? -p : p) << p;
        ASSERT_EQ(tbl_recup_etat_champ(p / 16, p % 16, &e), 0);
        EXPECT_EQ(e, cv[W][p] == '1' ? 1 : 0) << p;
    }
    // What the server shows: the column titles, a used layer marked, the choices.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(texte(Taffiche[T].tbou_col[c]), std::to_string(c + 1)) << c;
    EXPECT_EQ(texte(cellule(T, 2, 5)), "*37");
    EXPECT_EQ(texte(cellule(T, 2, 4)), "36");
    const TBL_TABLEUR_AFF& a = Taffiche[T];
    ASSERT_EQ(a.nb_choix, 2);
    EXPECT_EQ(texte(a.tbou_choix[0]), "Visibility");
    EXPECT_EQ(texte(a.tbou_choix[1]), "Search");
    EXPECT_EQ(tbl_recup_choix_defaut(T), 1);
    ASSERT_EQ(a.nb_fonc, 5);
    const char* const fonctions[] = {"All", "None", "Used", "Machining", "Invert"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(texte(a.tbou_fonc[k]), fonctions[k]) << k;
    screenshot("layer_mosaic");
}

// Each case: the mode and the window's switches before, the user's gestures, and the switches
// row W must then hold; every other row stays as it was, and the cells show the mode's row.
TEST_F(Mosaique, CellsRowsColumnsAndFunctionsSwitchTheWindowsLayers)
{
    struct Cas {
        const char* nom;
        char visi;
        std::function<void()> prepare;
        std::function<void(Mosaique&)> gestes;
        std::function<void(char*, char*)> attendu;  // row W of cv and fc
    };
    auto melange = [] {
        for (int p = 0; p < 256; ++p) {
            cv[W][p] = (p * 7) % 3 ? '1' : '0';
            fc[W][p] = (p * 5) % 4 ? '1' : '0';
        }
    };
    const std::vector<Cas> cas = {
        {"cell (2, 5) in visibility mode", 1, [] {},
         [](Mosaique& m) { m.cellule_(2, 5); },
         [](char* v, char* f) { v[37] = f[37] = '0'; }},
        {"cell (2, 5) twice", 1, [] {},
         [](Mosaique& m) {
             // Two clicks, not one double click.
             m.cellule_(2, 5);
             std::this_thread::sleep_for(600ms);
             m.cellule_(2, 5);
         },
         [](char*, char*) {}},
        {"cell (2, 5) in search mode", 0, [] {}, [](Mosaique& m) { m.cellule_(2, 5); },
         [](char*, char* f) { f[37] = '0'; }},
        {"row whose first cell is on, the others mixed", 1,
         [] { cv[W][49] = cv[W][55] = '0'; },
         [](Mosaique& m) { m.ligne(3); },
         [](char* v, char* f) {
             for (int p = 48; p < 64; ++p) v[p] = f[p] = '0';
         }},
        {"column whose first cell is off", 1, [] { cv[W][4] = '0'; },
         [](Mosaique& m) { m.colonne(4); },
         [](char* v, char* f) {
             for (int p = 4; p < 256; p += 16) v[p] = f[p] = '1';
         }},
        {"all", 1, melange, [](Mosaique& m) { m.fonction(0); },
         [](char* v, char* f) {
             memset(v, '1', 256);
             memset(f, '1', 256);
         }},
        {"none in search mode", 0, melange, [](Mosaique& m) { m.fonction(1); },
         [](char*, char* f) { memset(f, '0', 256); }},
        {"used layers: the elements' only", 1, melange, [](Mosaique& m) { m.fonction(2); },
         [](char* v, char* f) {
             memset(v, '0', 256);
             memset(f, '0', 256);
             for (int c : GEOM) v[c] = f[c] = '1';
         }},
        {"machining layers only", 1, melange, [](Mosaique& m) { m.fonction(3); },
         [](char* v, char* f) {
             memset(v, '0', 256);
             memset(f, '0', 256);
             v[USI] = f[USI] = '1';
         }},
        {"invert in visibility mode", 1, melange, [](Mosaique& m) { m.fonction(4); },
         [](char* v, char* f) {
             for (int p = 0; p < 256; ++p) v[p] = f[p] = v[p] == '1' ? '0' : '1';
         }},
        {"invert in search mode", 0, melange, [](Mosaique& m) { m.fonction(4); },
         [](char* v, char* f) {
             memset(v, '1', 256);
             for (int p = 0; p < 256; ++p) f[p] = f[p] == '1' ? '0' : '1';
         }},
        {"search mode makes every layer visible", 1, melange, [](Mosaique& m) { m.choix(1); },
         [](char* v, char*) { memset(v, '1', 256); }},
        {"visibility mode copies visibility into search", 0, melange, [](Mosaique& m) { m.choix(0); },
         [](char* v, char* f) { memcpy(f, v, 256); }},
    };
    ouvre();
    if (HasFatalFailure()) return;
    std::mt19937 alea(11);
    for (const auto& c : cas) {
        for (int w = 0; w < NB_FENETRES_STATE; ++w)
            for (int p = 0; p < 256; ++p) {
                cv[w][p] = alea() % 5 ? '1' : '0';
                fc[w][p] = alea() % 5 ? '1' : '0';
            }
        memset(cv[W], '1', 256);
        memset(fc[W], '1', 256);
        Visi = c.visi;
        c.prepare();
        raj_mosaique_couches();
        settle();
        Drapeaux attendu = drapeaux();
        c.attendu(&attendu.cv_[size_t(W) * LONG_MASQUE_STATE], &attendu.fc_[size_t(W) * LONG_MASQUE_STATE]);
        attend([&] { c.gestes(*this); });
        EXPECT_TRUE(drapeaux() == attendu) << c.nom;
        if (drapeaux().cv_ != attendu.cv_ || drapeaux().fc_ != attendu.fc_) {
            for (int p = 0; p < 256; ++p)
                if (cv[W][p] != attendu.cv_[size_t(W) * 256 + size_t(p)] || fc[W][p] != attendu.fc_[size_t(W) * 256 + size_t(p)]) {
                    ADD_FAILURE() << c.nom << " first difference at layer " << p;
                    break;
                }
        }
        // The cells show the row of the mode now in force.
        std::string montre;
        for (int p = 0; p < 256; ++p) montre += (Visi ? cv[W][p] : fc[W][p]) == '1' ? '1' : '0';
        EXPECT_EQ(etats(), montre) << c.nom;
        if (HasFailure()) break;
    }
}

TEST_F(Mosaique, ARefreshFollowsTheWindowAndTheOccupation)
{
    ouvre();
    if (HasFatalFailure()) return;
    // Another window, a new used layer: the open mosaic follows both.
    memset(cv[7], '0', 256);
    cv[7][9] = '1';
    element(90);
    istate[IS_FENETRE_ACTIVE] = 7;
    EXPECT_EQ(raj_mosaique_couches(), 0);
    settle();
    std::string montre(256, '0');
    montre[9] = '1';
    EXPECT_EQ(etats(), montre);
    int v = 0;
    tbl_select_tableur(T);
    ASSERT_EQ(tbl_l_ent(5, 10, &v), 0);
    EXPECT_EQ(v, -90);
    EXPECT_EQ(texte(cellule(T, 5, 10)), "*90");
    // A closed mosaic is left alone.
    tbl_select_tableur(T);
    tbl_detruit_fenetre_tableur();
    settle();
    EXPECT_EQ(tbl_tableur_ouvert(T), 0);
    const std::string avant = tbltest::etat_slot(T);
    EXPECT_EQ(raj_mosaique_couches(), 0);
    EXPECT_EQ(tbltest::etat_slot(T), avant);
}

// The layers command shows the layers panel of the shipped panel file when asked, and leaves an
// open mosaic as it was.
class CommandeCouches : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[1], LONG_SSTATE, "%s", dir_.path().c_str());
        dir_.write("DEFAULT.LAY", lit(zvtest::data_file("DEFAULT.LAY")));
        ASSERT_EQ(alloue_couches(), 0);
        istate[IS_FENETRE_ACTIVE] = 1;
        istate[IS_COUCHE_CHOISIE] = 27;
        istate[IS_COUCHE] = 3;
        principale_ = charge_panels(dir_, lit(zvtest::data_file("PAN_COMM.DAT")).c_str(), lit(zvtest::data_file("msg/MSG_PANE.DAT")).c_str());
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        dir_.write("PAN_TABL.DAT", lit(zvtest::data_file("PAN_TABL.DAT")));
        ASSERT_EQ(alloue_bdd_tableur(), 0);
        char t[256];
        ASSERT_EQ(f_mess_menu_open(zvtest::data_file("msg").c_str(), t), 0);
        settle();
    }
    void TearDown() override
    {
        for (int t = 0; t < Nb_tabl; ++t) {
            tbl_select_tableur(t);
            tbl_detruit_fenetre_tableur();
        }
        desalloue_bdd_tableur();
        Nb_tabl = 0;
        decharge_panels();
        f_mess_menu_close();
        desalloue_couches();
        Graphics::TearDown();
    }
    // The lines the server's list of state list `liste` shows.
    std::vector<std::string> montrees(int liste)
    {
        std::vector<std::string> v;
        settle();
        for (int i = 0; i <= Nb_liste && Tab_liste; ++i) {
            if (Tab_liste[i].ietat != 55000 + liste || !Tab_liste[i].obj) continue;
            XmStringTable items = nullptr;
            int n = 0;
            XtVaGetValues(static_cast<Widget>(Tab_liste[i].obj), XmNitems, &items, XmNitemCount, &n, nullptr);
            for (int k = 0; k < n; ++k) {
                char* t = nullptr;
                // The window layer's texts carry its tag.
                if (XmStringGetLtoR(items[k], const_cast<char*>("tag1"), &t) && t) v.emplace_back(t);
                XtFree(t);
            }
        }
        return v;
    }
    zvtest::TempDir dir_;
    int principale_ = -1;
};

TEST_F(CommandeCouches, ThePanelInsteadOfTheMosaicWhenAsked)
{
    // The mosaic first.
    bstate[BS_COUCHES_PAR_PANEL] = 0;
    ASSERT_EQ(affiche_couches(119, 0), 0);
    ASSERT_NE(attend_fenetre("Layer mosaic"), 0u);
    const std::string mosaique = tbltest::etat_slot(T);
    // Again: the open mosaic is redrawn, nothing else.
    ASSERT_EQ(affiche_couches(119, 0), 0);
    settle();
    EXPECT_EQ(tbltest::etat_slot(T), mosaique);
    bstate[BS_COUCHES_PAR_PANEL] = 1;
    ASSERT_EQ(affiche_couches(119, 0), 0);
    ASSERT_NE(attend_fenetre("Layers"), 0u);
    EXPECT_EQ(panel_ouvert_ref(4), 1);
    EXPECT_EQ(tbltest::etat_slot(T), mosaique);
    // The panel's lists as the server shows them: the ten families, the layers of family 1 with
    // layer 27 chosen, and the active layer's text.
    const std::vector<std::string> familles = montrees(1);
    ASSERT_EQ(familles.size(), 10u);
    EXPECT_EQ(familles[0], " o  +     General");
    EXPECT_EQ(familles[9], " o  +     Fixtures");
    const std::vector<std::string> couches = montrees(2);
    ASSERT_EQ(couches.size(), 25u);
    EXPECT_EQ(couches[0], " o  +     <26> Construction 1");
    EXPECT_EQ(couches[24], " o  +     <50> Construction 25");
    EXPECT_EQ(lcstate[2][0], 1);
    EXPECT_STREQ(sstate[55], "Construction 2");
    EXPECT_STREQ(sstate[54], "Construction");
    EXPECT_STREQ(sstate[30], "<3> General 3");
    screenshot("layers_panel");
    // Shown once more: the open panel stays.
    ASSERT_EQ(affiche_couches(119, 0), 0);
    EXPECT_EQ(panel_ouvert_ref(4), 1);
}

}  // namespace
