// Item windows on a private X server with a window manager: a dialog built item by item, run in
// its modal loop while a second client clicks or closes it, and the state it leaves behind.
#include "gx_test.h"

#include "ba_clc.h"
#include "io_fic.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Ordinary|
|NOFO|201|
|TAILLE|100,300|
|REFERENCE|10|
|ISTATE|12|0|1||Count|10,150,6|
FIN
FIN_PANELS
)";

struct Appel {
    int genre, indice, ival;
    bool operator==(const Appel& o) const { return genre == o.genre && indice == o.indice && ival == o.ival; }
};
std::ostream& operator<<(std::ostream& o, const Appel& a) { return o << "{" << a.genre << "," << a.indice << "," << a.ival << "}"; }

std::vector<Appel> appels;

// The command's update function: "Apply" changes the state, "Done" ends the dialog.
int mise_a_jour(int genre, int indice, int* ival, double*, char*)
{
    appels.push_back({genre, indice, ival ? *ival : 0});
    if (genre == 1 && indice == 40) {
        istate[IS_PERIODE_SAUVEGARDE_AUTO] = 99;
        rstate[RS_INCLINAISON_COTE] = 1.5;
        snprintf(sstate[30], LONG_SSTATE, "changed");
        bstate[BS_ALTITUDE] = 1;
    }
    if (genre == 1 && indice == 41)
        force_fin_fenetres_items();
    return 0;
}

struct Etat {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    std::vector<std::string> s;
    static Etat lu()
    {
        Etat e{std::vector<int32_t>(bstate, bstate + nbt_bstate), std::vector<int32_t>(istate, istate + nbt_istate),
               std::vector<double>(rstate, rstate + nbt_rstate), {}};
        for (int k = 0; k < nbt_sstate; ++k)
            e.s.emplace_back(sstate[k]);
        return e;
    }
    bool operator==(const Etat& o) const { return b == o.b && i == o.i && r == o.r && s == o.s; }
};

class Items : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        main_ = charge_panels(dir_, PANELS, "|0|1|Title|\n");
        ASSERT_NE(main_, FEN_NON_OUVERTE);
        appels.clear();
        istate[IS_PERIODE_SAUVEGARDE_AUTO] = 7;
        rstate[RS_INCLINAISON_COTE] = 0.25;
        snprintf(sstate[30], LONG_SSTATE, "before");
    }
    void TearDown() override
    {
        decharge_panels();
        Graphics::TearDown();
    }

    // The dialog of most tests: two buttons and a field in item window 0, centred.
    int construit(GRX_FENETRE* f)
    {
        debut_creation_fenetres_items(mise_a_jour);
        char l1[] = "|BSTATE|40|0|1||Apply|10,10|";
        char l2[] = "|BSTATE|41|0|1||Done|10,120|";
        char l3[] = "|ISTATE|12|0|1||Count|40,10,6|";
        for (char* l : {l1, l2, l3})
            EXPECT_EQ(cree_item(0, l), 1);
        grx_init_fenetre(f);
        f->x = 0;
        f->y = 0;
        f->droite = 300;
        f->haut = 80;
        f->attrib = 16;
        snprintf(f->titre, sizeof f->titre, "Dialog");
        int ipan = cree_fenetre_items(0, f);
        attend_fenetre(true);
        return ipan;
    }
    Window fenetre() { return gxtest::cherche(peer_, DefaultRootWindow(peer_), "Dialog"); }
    bool attend_fenetre(bool presente) { return attend_presence("Dialog", presente); }
    int bouton(int ipan, int item)
    {
        int b[8], n = 8;
        recup_boutons_item(ipan, item, &n, b);
        return n > 0 ? b[0] : -1;
    }
    // Root position of the middle of a button, for the script.
    void centre(int nobou, int* rx, int* ry)
    {
        Window w = XtWindow(grx_recup_objet_bout(nobou)), e;
        XWindowAttributes a;
        XGetWindowAttributes(peer_, w, &a);
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, rx, ry, &e);
    }
    // Runs the loop here while the script plays from a second thread; a watchdog closes the
    // dialog when the script's events were lost.
    int joue(const std::function<void(Display*)>& script)
    {
        std::atomic<bool> fini{false};
        Window shell = fenetre();
        std::thread utilisateur([&] {
            Display* d = XOpenDisplay(DisplayString(peer_));
            script(d);
            for (int i = 0; i < 3000 && !fini; ++i)
                std::this_thread::sleep_for(10ms);
            if (!fini)
                zvtest::send_close_request(d, shell);
            XCloseDisplay(d);
        });
        int r = gere_action_fenetres_items();
        fini = true;
        utilisateur.join();
        return r;
    }

    zvtest::TempDir dir_;
    int main_ = FEN_NON_OUVERTE;
};

TEST_F(Items, ADialogCentredOnTheApplicationEndsFromItsUpdateFunction)
{
    Etat avant = Etat::lu();
    GRX_FENETRE f;
    int ipan = construit(&f);
    ASSERT_EQ(ipan, Nb_pan - NB_FENETRES_ITEMS);
    ASSERT_NE(fenetre(), 0u);
    // Sizes in tenths of a character; x 0 centres it.
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    EXPECT_EQ(f.droite, 30 * cw);
    EXPECT_EQ(f.haut, 8 * ch);
    int ex = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - f.droite) / 2;
    int ey = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - f.haut) / 2;
    EXPECT_EQ(f.attrib, 120);
    EXPECT_EQ(f.type, 1);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, fenetre(), &a);
    int rx, ry;
    Window e;
    XTranslateCoordinates(peer_, fenetre(), DefaultRootWindow(peer_), 0, 0, &rx, &ry, &e);
    // Where the server shows it; the layer and the manager's frame may shift it by a border.
    EXPECT_NEAR(rx, ex, 12);
    EXPECT_NEAR(grx_recup_hau_ecran() - ry - a.height, ey, 30);
    EXPECT_EQ(test_fenetre_item(f.nofen), 1);
    EXPECT_EQ(test_fenetre_item(get_nofen_systeme(main_)), 0);
    EXPECT_EQ(Nb_item[ipan], 3);
    EXPECT_EQ(panel_items(ipan), 0);
    screenshot("item_window");

    int ax, ay, dx, dy;
    centre(bouton(ipan, 0), &ax, &ay);
    centre(bouton(ipan, 1), &dx, &dy);
    int r = joue([&](Display* d) {
        zvtest::fake_click(d, ax, ay);
        std::this_thread::sleep_for(300ms);
        zvtest::fake_click(d, dx, dy);
    });
    EXPECT_EQ(r, 0);
    std::vector<Appel> boutons;
    for (const Appel& c : appels)
        if (c.genre == 1)
            boutons.push_back(c);
    EXPECT_EQ(boutons, (std::vector<Appel>{{1, 40, 1}, {1, 41, 1}}));
    EXPECT_EQ(istate[IS_PERIODE_SAUVEGARDE_AUTO], 99) << "the dialog's changes hold until it ends";

    EXPECT_EQ(fin_creation_fenetres_items(), 0);
    EXPECT_TRUE(Etat::lu() == avant) << "every state entry as before the dialog";
    EXPECT_TRUE(attend_fenetre(false));
    EXPECT_EQ(Tab_pan[ipan].nb_items, 0);
    EXPECT_EQ(Tab_pan[ipan].tab_items, nullptr);
    EXPECT_EQ(Tab_pan[ipan].nofen, -1);
    EXPECT_EQ(Nb_item[ipan], 0);
    EXPECT_EQ(Liste_btn[ipan], nullptr);
}

// The user closes the dialog through the window manager: the loop ends with 1, the window's
// items go, and the end of the dialog still restores the state.
TEST_F(Items, ClosedByTheWindowManager)
{
    Etat avant = Etat::lu();
    GRX_FENETRE f;
    int ipan = construit(&f);
    ASSERT_GE(ipan, 0);
    int ax, ay;
    centre(bouton(ipan, 0), &ax, &ay);
    Window shell = fenetre();
    int r = joue([&](Display* d) {
        zvtest::fake_click(d, ax, ay);
        std::this_thread::sleep_for(300ms);
        zvtest::send_close_request(d, shell);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(istate[IS_PERIODE_SAUVEGARDE_AUTO], 99);
    EXPECT_EQ(Tab_pan[ipan].nofen, -1);
    EXPECT_EQ(Tab_pan[ipan].nb_items, 0) << "the closed window's items are removed";
    EXPECT_EQ(Tab_pan[ipan].tab_items, nullptr);
    EXPECT_EQ(Nb_item[ipan], 0);
    EXPECT_EQ(test_fenetre_item(f.nofen), 0);
    EXPECT_EQ(fin_creation_fenetres_items(), 0);
    EXPECT_TRUE(Etat::lu() == avant);
    // The ordinary panels answer again.
    EXPECT_EQ(affiche_panel_ref(10), 0);
    EXPECT_NE(Tab_pan[0].nofen, -1);
}

// Numbers outside the ten item windows are refused and change nothing; a window taken off
// keeps its items for a new opening.
TEST_F(Items, BadNumbersAndAWindowOpenedTwice)
{
    debut_creation_fenetres_items(mise_a_jour);
    char l[] = "|BSTATE|40|0|1||Apply|10,10|";
    std::vector<PANEL> avant(Tab_pan, Tab_pan + Nb_pan);
    for (int k : {-1, 10, 11}) {
        EXPECT_EQ(cree_item(k, l), 0);
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        EXPECT_EQ(cree_fenetre_items(k, &f), -1);
    }
    for (int i = 0; i < Nb_pan; ++i) {
        EXPECT_EQ(Tab_pan[i].nb_items, avant[size_t(i)].nb_items) << i;
        EXPECT_EQ(Tab_pan[i].nofen, avant[size_t(i)].nofen) << i;
    }
    EXPECT_EQ(indice_panel_items(3), Nb_pan - 7);
    EXPECT_EQ(panel_items(Nb_pan - 7), 3);
    EXPECT_EQ(panel_items(Nb_pan - 11), -1);

    EXPECT_EQ(cree_item(2, l), 1);
    // A line that gives no item is not counted: the button table matches the items.
    char vide[] = "";
    EXPECT_EQ(cree_item(2, vide), 1);
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.x = 100;
    f.y = 200;
    f.droite = 200;
    f.haut = 50;
    snprintf(f.titre, sizeof f.titre, "Dialog");
    int ipan = cree_fenetre_items(2, &f);
    ASSERT_EQ(ipan, Nb_pan - 8);
    EXPECT_TRUE(attend_fenetre(true));
    EXPECT_EQ(Nb_item[ipan], Tab_pan[ipan].nb_items);
    EXPECT_EQ(Tab_pan[ipan].nb_items, 1);
    // Opened again while open: the same window, raised.
    int nofen = Tab_pan[ipan].nofen;
    GRX_FENETRE encore = f;
    EXPECT_EQ(cree_fenetre_items(2, &encore), ipan);
    EXPECT_EQ(Tab_pan[ipan].nofen, nofen);
    EXPECT_EQ(efface_fenetre_items(2), 0);
    EXPECT_TRUE(attend_fenetre(false));
    EXPECT_EQ(Tab_pan[ipan].nb_items, 1);
    EXPECT_EQ(Liste_btn[ipan], nullptr);
    GRX_FENETRE g;
    grx_init_fenetre(&g);
    g.droite = 200;
    g.haut = 50;
    snprintf(g.titre, sizeof g.titre, "Dialog");
    EXPECT_EQ(cree_fenetre_items(2, &g), ipan);
    EXPECT_TRUE(attend_fenetre(true));
    EXPECT_GE(bouton(ipan, 0), 0) << "the kept item is shown again";
    EXPECT_EQ(retrace_fenetre_items(2), 0);
    EXPECT_EQ(supprime_fenetre_items(2), 0);
    EXPECT_EQ(Tab_pan[ipan].nb_items, 0);
    fin_creation_fenetres_items();
}

}  // namespace
