// The shipped plotter panels on the shared X server: the plotter choice's "New plotter" opens the
// definition panel, the user types a name, a format and a pen count through XTest, validates,
// and the catalogue file read back holds the new plotter; the serial-port panel shows.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_etf.h"
#include "ba_plt.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_itm.h"

#include <X11/keysym.h>
#include <Xm/TextF.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char DEFAULT_PLT[] = "SPLOTTER\nNOM|OLD|HP-GL|40\nFOR|A4|0,0,11880,8400\nCOU|8\nEPLOTTER\n";

// Positions of the items in the shipped panels.
enum { C_NOUVEAU = 6, C_MODIFIER = 7, C_SUPPRIMER = 8, C_PORT = 5 };
enum { D_NOM = 0, D_PLUMES = 1, D_FORMAT_NOM = 11, D_X1 = 13, D_Y1 = 14, D_X2 = 15, D_Y2 = 16, D_VALIDE = 17 };

class PlotterPanels : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(0.0001, 1e-8, 4 * atan(1.0), 1e10);
        rstate[RS_COEF_UNITE] = 1;
        fs::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        fs::create_directory(dir_.path() / "inst");
        snprintf(sstate[1], LONG_SSTATE, "%s/", dir_.path().c_str());
        snprintf(sstate[35], LONG_SSTATE, "%s/inst/", dir_.path().c_str());
        std::ofstream(dir_.path() / "DEFAULT.PLT", std::ios::binary) << DEFAULT_PLT;
        istate[IS_MODE_METIER] = 0;
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        init_msg_std();
        char t[256] = "";
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        for (int b : {410, 411, 412, 413, 414, 415, 416, 417, 418, 419}) bstate[b] = 0;
        ASSERT_EQ(LoadPlotterConfiguration(), 0);
        istate[IS_TRACEUR_CHOISI] = 0;
        istate[IS_FORMAT_TRACEUR] = 1;
        istate[IS_PORT_TRACEUR] = 1;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        choix_ = indice_panel_ref(194);
        definition_ = indice_panel_ref(199);
        ASSERT_GE(choix_, 0);
        ASSERT_GE(definition_, 0);
        ASSERT_GE(indice_panel_ref(195), 0);
        ASSERT_EQ(affiche_panel_ref(194), 0);
        ASSERT_NE(attend_fenetre("Plotter choice"), 0u);
        settle();
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        traceur.modified = 0;
        UnloadPlotterConfiguration();
        f_me_close();
        ferme_bdd();
        Graphics::TearDown();
    }
    int bouton(int pan, int pos)
    {
        int b[4], n = 4;
        recup_boutons_item(pan, pos, &n, b);
        return n > 0 ? b[0] : -1;
    }
    Widget widget(int pan, int pos)
    {
        const int b = bouton(pan, pos);
        return b >= 0 ? grx_recup_objet_bout(b) : nullptr;
    }
    bool sensible(int pan, int pos)
    {
        Widget w = widget(pan, pos);
        return w && XtIsSensitive(w);
    }
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        const auto fin = std::chrono::steady_clock::now() + limite;
        do {
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0)) {
                    if (ev.type_evenement) gere_action_panel(ev);
                    if (pred()) return true;
                }
            if (pred()) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        return pred();
    }
    void appuie(int pan, int pos)
    {
        const int b = bouton(pan, pos);
        ASSERT_GE(b, 0) << pos;
        vers_bouton(b);
        clic();
    }
    // The user clicks into a field, empties it and types the text, ended with Return.
    void saisie(int pan, int pos, const char* texte)
    {
        appuie(pan, pos);
        pompe([] { return false; }, 0s);
        touche(XK_End);
        for (int k = 0; k < 12; ++k) touche(XK_BackSpace);
        tape(texte);
        touche(XK_Return);
    }

    zvtest::TempDir dir_;
    int choix_ = -1, definition_ = -1;
};

TEST_F(PlotterPanels, NewPlotterTypedAndValidatedIntoTheFile)
{
    // The choice panel offers a new plotter; the delete button stays off with a single plotter
    // only once the dialogue says so, so its state is not asked here.
    ASSERT_TRUE(sensible(choix_, C_NOUVEAU));
    EXPECT_TRUE(sensible(choix_, C_MODIFIER));
    appuie(choix_, C_NOUVEAU);
    ASSERT_TRUE(pompe([] { return panel_ouvert_ref(199) && !panel_ouvert_ref(194); }));
    ASSERT_NE(attend_fenetre("Plotter definition"), 0u);
    settle();
    EXPECT_EQ(bstate[BS_TRACEUR_DERNIER], 1);
    // Only the name is open for input at first.
    EXPECT_TRUE(sensible(definition_, D_NOM));
    for (int pos : {D_PLUMES, D_FORMAT_NOM, D_X1, D_Y1, D_X2, D_Y2})
        EXPECT_FALSE(sensible(definition_, pos)) << pos;

    saisie(definition_, D_NOM, "NEW ONE");
    ASSERT_TRUE(pompe([] { return traceur.nbplotter == 2; }));
    EXPECT_STREQ(sstate[73], "NEW ONE");
    pompe([] { return false; }, 0s);
    for (int pos : {D_PLUMES, D_FORMAT_NOM, D_X1, D_Y1, D_X2, D_Y2})
        EXPECT_TRUE(sensible(definition_, pos)) << pos;

    saisie(definition_, D_FORMAT_NOM, "A3");
    ASSERT_TRUE(pompe([] { return traceur.plt[1].nbformat == 1; }));
    const struct {
        int pos;
        const char* texte;
        int item, valeur;
    } champs[] = {
        {D_X1, "10", 256, 10}, {D_Y1, "20", 258, 20}, {D_X2, "16000", 257, 16000}, {D_Y2, "11000", 259, 11000},
        {D_PLUMES, "6", 253, 6},
    };
    for (const auto& c : champs) {
        saisie(definition_, c.pos, c.texte);
        EXPECT_TRUE(pompe([&c] { return istate[c.item] == c.valeur; })) << c.item << " " << istate[c.item];
    }
    settle();
    screenshot("plotter_definition");

    appuie(definition_, D_VALIDE);
    ASSERT_TRUE(pompe([] { return !panel_ouvert_ref(199) && panel_ouvert_ref(194); }));
    EXPECT_EQ(bstate[BS_TRACEUR_DERNIER], 0);
    EXPECT_EQ(traceur.modified, 0);

    // The file read back holds both plotters, the new one as typed.
    UnloadPlotterConfiguration();
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    ASSERT_EQ(traceur.nbplotter, 2);
    EXPECT_STREQ(traceur.nplotter[0], "OLD");
    EXPECT_STREQ(traceur.nplotter[1], "NEW ONE");
    const TRACEUR_CONFIG& p = traceur.plt[1];
    EXPECT_STREQ(p.language, "HP-GL");
    EXPECT_EQ(p.nbpen, 6);
    ASSERT_EQ(p.nbformat, 1);
    EXPECT_STREQ(p.nformat[0], "A3");
    EXPECT_EQ(std::vector<int>(p.dformat[0], p.dformat[0] + 4), (std::vector<int>{10, 20, 16000, 11000}));
    EXPECT_EQ(p.langrast, nullptr);
    EXPECT_EQ(p.typ, 0);
}

// A new definition cancelled from the shipped panel leaves the file and the catalogue as they were.
TEST_F(PlotterPanels, CancelledDefinitionLeavesTheFile)
{
    std::ifstream in(dir_.path() / "DEFAULT.PLT", std::ios::binary);
    const std::string avant((std::istreambuf_iterator<char>(in)), {});
    appuie(choix_, C_NOUVEAU);
    ASSERT_TRUE(pompe([] { return panel_ouvert_ref(199) != 0; }));
    ASSERT_NE(attend_fenetre("Plotter definition"), 0u);
    settle();
    saisie(definition_, D_NOM, "GONE");
    ASSERT_TRUE(pompe([] { return traceur.nbplotter == 2; }));
    pompe([] { return false; }, 0s);
    saisie(definition_, D_FORMAT_NOM, "A2");
    ASSERT_TRUE(pompe([] { return traceur.plt[1].nbformat == 1; }));
    appuie(definition_, D_VALIDE + 1);
    ASSERT_TRUE(pompe([] { return !panel_ouvert_ref(199) && panel_ouvert_ref(194); }));
    EXPECT_EQ(traceur.nbplotter, 1);
    EXPECT_STREQ(traceur.nplotter[0], "OLD");
    std::ifstream apres_in(dir_.path() / "DEFAULT.PLT", std::ios::binary);
    const std::string apres((std::istreambuf_iterator<char>(apres_in)), {});
    EXPECT_EQ(apres, avant);
}

// No port of this system is a serial port: the port-settings button stays off for each port
// type; the serial-port panel itself is shipped and shows its handshake choice.
TEST_F(PlotterPanels, SerialPortPanel)
{
    for (int port : {1, 2, 3}) {
        maj_state_general(2, 207, 0, port, 0.0, nullptr, 0);
        pompe([] { return false; }, 0s);
        EXPECT_FALSE(sensible(choix_, C_PORT)) << port;
    }
    ASSERT_EQ(supprime_panel_ref(194), 0);
    ASSERT_EQ(affiche_panel_ref(195), 0);
    ASSERT_NE(attend_fenetre("Serial port"), 0u);
    settle();
    const int serie = indice_panel_ref(195);
    EXPECT_NE(widget(serie, 0), nullptr);
    EXPECT_EQ(panel_ouvert_ref(194), 0);
}

}  // namespace
