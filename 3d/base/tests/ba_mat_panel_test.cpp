// The shipped materials panel on the shared X server: the shipped materials file in its lists,
// lines picked and buttons pressed through XTest, the values read back from the Motif widgets.
#include "gx_test.h"

#include "ba_clc.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "bd_gen.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_bou.h"
#include "x11_itm.h"
#include "x11_lst.h"

#include <Xm/List.h>
#include <Xm/TextF.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const int REFERENCE_MATERIAUX = 22;

// Fixture that opens the real panel on a temporary database, clicks its widgets, then runs the
// event loop by hand through pompe. Nothing handles panel events between those calls, so a click
// has no visible effect until pompe runs.
class MaterialsPanelWindow : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before going on.
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        coef_bdd_uni_gen[0] = 1.0;
        std::filesystem::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        init_msg_std();
        const std::string d = zvtest::data_file("").string();
        ASSERT_EQ(alloue_materiau_nom(d.c_str(), "DEFAULT.MAT"), 0);
        ASSERT_EQ(nbf_materiau, 3);
        istate[IS_FENETRE_ACTIVE] = 1;
        istate[IS_MATERIAU_CHOISI] = 1;
        istate[IS_MATERIAU_PANEL] = 0;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        // The capture is ended before r is asserted, so a failed init_panels does not leave stdout
        // redirected. The captured text is dropped.
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        ASSERT_EQ(affiche_panel_ref(REFERENCE_MATERIAUX), 0);
        ipan_ = indice_panel_ref(REFERENCE_MATERIAUX);
        ASSERT_GE(ipan_, 0);
        ASSERT_NE(attend_fenetre("Materials"), 0u);
        settle();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and Tab_pan may then still be null.
        if (Tab_pan) fin_panels();
        desalloue_materiau();
        ferme_bdd();
        Graphics::TearDown();
    }
    // The panel's item of state kind `famille` (1 text, 2 flag, 3 integer, 4 real) and number.
    Widget widget(int famille, int indice)
    {
        const PANEL& p = Tab_pan[ipan_];
        // Integer division keeps the tens digit of the type: 40 to 49 all match famille 4. The
        // first match wins.
        for (int k = 0; k < p.nb_items; ++k)
            if (p.tab_items[k].type / 10 == famille && p.tab_items[k].indice == indice) {
                // n goes in as the size of b and is read back as the number of buttons. The last
                // one holds the value widget, whereas bouton takes the first.
                int b[4], n = 4;
                recup_boutons_item(ipan_, k, &n, b);
                return n > 0 ? static_cast<Widget>(grx_recup_objet_bout(b[n - 1])) : nullptr;
            }
        return nullptr;
    }
    int bouton(int indice)
    {
        const PANEL& p = Tab_pan[ipan_];
        for (int k = 0; k < p.nb_items; ++k)
            if (p.tab_items[k].type / 10 == 2 && p.tab_items[k].indice == indice) {
                int b[4], n = 4;
                recup_boutons_item(ipan_, k, &n, b);
                return n > 0 ? b[0] : -1;
            }
        return -1;
    }
    std::string champ(int famille, int indice)
    {
        Widget w = widget(famille, indice);
        // A missing widget stays distinct from an empty field. Passed to std::stod, this text
        // throws and fails the test.
        if (!w) return "<none>";
        // Motif returns an allocated copy, which is freed once r has its own.
        char* t = XmTextFieldGetString(w);
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    Widget liste(int l) { return static_cast<Widget>(grx_recup_objet_item_liste(ipan_, l)); }
    std::vector<std::string> lignes(int l)
    {
        std::vector<std::string> v;
        Widget w = liste(l);
        if (!w) return v;
        XmStringTable items = nullptr;
        int n = 0;
        // XmNitems gives the widget's own array, which must not be freed or kept. The strings
        // unparsed from it are allocated and are freed one by one.
        XtVaGetValues(w, XmNitems, &items, XmNitemCount, &n, nullptr);
        for (int k = 0; k < n; ++k) {
            char* t = static_cast<char*>(XmStringUnparse(items[k], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
            v.push_back(t ? t : "");
            XtFree(t);
        }
        return v;
    }
    std::vector<int> choisies(int l)
    {
        int* pos = nullptr;
        int n = 0;
        std::vector<int> r;
        // With no line selected the call returns False and the result stays empty. Positions count
        // from 1, and XtFree accepts the null pointer.
        if (XmListGetSelectedPos(liste(l), &pos, &n)) r.assign(pos, pos + n);
        XtFree(reinterpret_cast<char*>(pos));
        return r;
    }
    // The user clicks line `position` (from 1) of list l.
    void clique_ligne(int l, int position)
    {
        Widget w = liste(l);
        ASSERT_NE(w, nullptr);
        Dimension larg = 0, h = 0;
        Position haut = 0;
        XtVaGetValues(w, XmNwidth, &larg, nullptr);
        // Returns False for a line scrolled out of view, so only visible lines can be clicked.
        ASSERT_TRUE(XmListPosToBounds(w, position, nullptr, &haut, nullptr, &h));
        int rx, ry;
        Window e;
        // Aims inside the line, then converts to root coordinates for the fake click. With width
        // 300, line top 40 and height 20, the point in the widget is (100, 50).
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), larg / 3, haut + h / 2, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
    // The panel layer's events handled until pred holds.
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        const auto fin = std::chrono::steady_clock::now() + limite;
        // The body runs at least once, so a limit of 0s still handles what is already queued.
        do {
            // Waits for the server to process earlier requests, so the events they cause are in
            // the queue before it is counted.
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0)) {
                    if (ev.type_evenement) gere_action_panel(ev);
                    // Tested after each event, so pompe can return with events still queued.
                    if (pred()) return true;
                }
            if (pred()) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        return pred();
    }

    // Members are destroyed after TearDown, so the directory object is still there when ferme_bdd
    // runs.
    zvtest::TempDir dir_;
    int ipan_ = -1;
};

TEST_F(MaterialsPanelWindow, PickedLinesShowTheMaterial)
{
    EXPECT_EQ(lignes(3), (std::vector<std::string>{" o  +     Masonry", " o  +     Insulation", " o  +     Finishes"}));
    EXPECT_EQ(choisies(3), std::vector<int>{1});
    EXPECT_EQ(lignes(4), (std::vector<std::string>{"    <1> Solid brick", "    <2> Hollow block", "    <3> Stone"}));
    EXPECT_EQ(champ(1, 57), "Solid brick");
    EXPECT_EQ(champ(1, 39), "brick_red");
    EXPECT_EQ(lignes(22), (std::vector<std::string>{"    <20000> Cavity wall", "    <20001> Partition"}));
    // The user picks the third family: its first material is selected and its list shown.
    clique_ligne(3, 3);
    ASSERT_TRUE(pompe([] { return istate[IS_MATERIAU_CHOISI] == 65; }));
    settle();
    // The wait above stops as soon as the state changes. This pass, whose predicate never holds,
    // handles the remaining events so the widgets are up to date before they are read.
    pompe([] { return false; }, 0s);
    EXPECT_EQ(lignes(4), (std::vector<std::string>{"    <65> Plaster", "    <66> Timber cladding"}));
    EXPECT_EQ(champ(1, 56), "Finishes");
    // Then its second material: the panel shows its values.
    clique_ligne(4, 2);
    ASSERT_TRUE(pompe([] { return istate[IS_MATERIAU_CHOISI] == 66; }));
    settle();
    pompe([] { return false; }, 0s);
    EXPECT_EQ(champ(1, 57), "Timber cladding");
    EXPECT_EQ(champ(1, 39), "wood_oak");
    EXPECT_EQ(champ(1, 58), "WOOD");
    EXPECT_EQ(champ(3, 112), "41");
    EXPECT_EQ(champ(3, 145), "3");
    // Compared as numbers, so "22" and "22.000" both pass.
    EXPECT_EQ(std::stod(champ(4, 110)), 22.0);
    EXPECT_EQ(std::stod(champ(4, 111)), 2400.0);
    EXPECT_EQ(choisies(4), std::vector<int>{2});
    // A composite picked shows its width and its members.
    clique_ligne(22, 1);
    // Picking a composite is followed through IS_MATERIAU_PANEL, not IS_MATERIAU_CHOISI as for the
    // simple materials above.
    ASSERT_TRUE(pompe([] { return istate[IS_MATERIAU_PANEL] == 20000; }));
    settle();
    pompe([] { return false; }, 0s);
    EXPECT_EQ(champ(1, 107), "Cavity wall");
    EXPECT_EQ(std::stod(champ(4, 318)), 535.0);
    EXPECT_EQ(lignes(23), (std::vector<std::string>{"<1> Solid brick", "<33> Mineral wool", "<2> Hollow block", "<65> Plaster"}));
    screenshot("materials_panel");
}

TEST_F(MaterialsPanelWindow, ButtonsAddAMaterialAndSwitchAFamily)
{
    clique_ligne(3, 2);
    ASSERT_TRUE(pompe([] { return istate[IS_MATERIAU_CHOISI] == 33; }));
    const int ajout = bouton(251);
    ASSERT_GE(ajout, 0);
    vers_bouton(ajout);
    clic();
    ASSERT_TRUE(pompe([] { return nbf_materiau > 1 && tab_fameriau[1].nbm == 3; }));
    settle();
    pompe([] { return false; }, 0s);
    EXPECT_EQ(istate[IS_MATERIAU_CHOISI], 35);
    EXPECT_EQ(lignes(4), (std::vector<std::string>{"    <33> Mineral wool", "    <34> Polystyrene", "    <35> ****"}));
    EXPECT_EQ(choisies(4), std::vector<int>{3});
    // The visibility box hides the family in the current window and its line shows it.
    const int vis = bouton(243);
    ASSERT_GE(vis, 0);
    vers_bouton(vis);
    clic();
    ASSERT_TRUE(pompe([] { return tab_fameriau[1].vis == '0'; }));
    settle();
    pompe([] { return false; }, 0s);
    EXPECT_EQ(qk[1][1], '0');
    // Index 1 is the second line. Its "o" mark has become a blank, and the "+" stays.
    EXPECT_EQ(lignes(3)[1], "    +     Insulation");
    EXPECT_EQ(grx_bouton_est_il_enfonce(vis), 0);
}

}  // namespace
