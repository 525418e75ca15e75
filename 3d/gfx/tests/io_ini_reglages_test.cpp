// Window-position file written from real panels, menu windows and the question box and read
// back into them; the graphics settings handler from a table of items.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_msg.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_fmn.h"
#include "io_fmn_derou.h"
#include "io_ini.h"
#include "zvx11.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests name a panel by its position in this text, counted from 0. Index 0 carries reference
// 10 and index 2 carries reference 178, and the settings tests depend on that difference, so
// reordering the blocks changes what they check.
const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||First|
|NOFO|201|
|TAILLE|140,200|
|REFERENCE|10|
|ISTATE|12|0|1||Count|10,100,8|
FIN
DEBUT
|TITRE||Second|
|NOFO|202|
|TAILLE|120,180|
|REFERENCE|11|
|BSTATE|41|2|1||Flag|10,20|
FIN
DEBUT
|TITRE||Third|
|NOFO|203|
|TAILLE|100,160|
|REFERENCE|178|
|BSTATE|42|2|1||Flag|10,20|
FIN
FIN_PANELS
)";

// Opens three panels, the menu windows and the question box for each test, with an Etat snapshot
// to compare before and after a configuration file is read. Settings derives from it, so the
// handler tests run with the same windows and panels.
class WindowPositions : public gxtest::Graphics {
protected:
    // The tests read back where windows really ended up, so a window manager has to run. It may
    // shift a window slightly, hence the tolerance of 2 on positions throughout.
    bool window_manager() const override { return true; }

    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // tested here before anything uses the graphics.
        if (HasFatalFailure())
            return;
        principale_ = charge_panels(dir_, PANELS, "|0|1|Title|\n");
        ASSERT_NE(principale_, FEN_NON_OUVERTE);

        // These arrays are global and other tests overwrite the icon sizes, so each test starts by
        // setting them again, before the menu windows are opened.
        istate[IS_LARGEUR_ICONE] = 28;
        istate[IS_HAUTEUR_ICONE] = 24;
        istate[IS_TAILLE_ICONES] = 1;
        istate[IS_MODE_METIER] = 0;
        istate[IS_COULEUR] = 3;
        bstate[BS_MENU_FIXE_BIT0] = bstate[BS_MENU_FIXE_BIT1] = 0;
        const std::string data = (zvtest::source_dir() / "data").string();
        // The menu files are copied beside the panels in the temporary directory, so the source
        // tree is only read.
        for (const char* m : {"MNU_COMM.DAT", "MNU_MECA.DAT", "MNU_ARCH.DAT"}) {
            std::ifstream f(data + "/" + m);
            std::stringstream t;
            t << f.rdbuf();
            dir_.write(m, t.str());
        }
        icones_ = data + "/icons";
        // The call takes a writable char pointer. Keeping the path in a member rather than a local
        // keeps that buffer alive for the whole test.
        grx_init_repertoire_icones(icones_.data());
        fmsg_init();
        char t[256];
        ASSERT_EQ(f_mess_menu_open((data + "/msg").c_str(), t), 0);
        // Whatever opening the menu prints is captured and dropped. The capture must be ended by
        // GetCapturedStdout before another one can start.
        testing::internal::CaptureStdout();
        ouvre_fenetre_menu();
        testing::internal::GetCapturedStdout();
        settle();
    }

    // Undoes SetUp in reverse order: menu windows, message catalogue, panels, then the main window
    // number, and the base fixture last, since the others still need the graphics.
    void TearDown() override
    {
        ferme_fenetre_menu();
        f_mess_menu_close();
        decharge_panels();
        grx_affecte_nofen_principale(-1);
        Graphics::TearDown();
    }

    // Returns the lines without their newline. A file that cannot be opened gives an empty vector,
    // so callers check the size before indexing.
    std::vector<std::string> lignes(const char* nom)
    {
        std::ifstream f(dir_.path() / nom);
        std::vector<std::string> v;
        for (std::string l; std::getline(f, l);)
            v.push_back(l);
        return v;
    }

    // Equality is exact, positions included. It suits the tests where no window may move; where
    // windows are closed and reopened, the fields are compared one by one with a tolerance
    // instead.
    struct Etat {
        std::vector<int> panels;     // open panels
        std::vector<int> types;      // Tab_pan[i].type
        std::vector<int> deroulants; // {which, x, y, w, h} of every open menu window
        int qx = 0, qy = 0;
        bool operator==(const Etat& o) const
        {
            return panels == o.panels && types == o.types && deroulants == o.deroulants && qx == o.qx && qy == o.qy;
        }
    };
    Etat etat()
    {
        settle();
        Etat e;
        for (int i = 0; i < Nb_pan; ++i) {
            if (panel_ouvert(i))
                e.panels.push_back(i);
            e.types.push_back(Tab_pan[i].type);
        }
        // The call allocates the table and the caller must free it, giving the size in bytes: 5
        // ints per window, so 2 windows make 10 ints. With no window, n stays 0 and the assign
        // copies nothing.
        int n = 0;
        int* t = nullptr;
        recup_positions_tailles_menu_derou(&n, &t);
        e.deroulants.assign(t, t + 5 * n);
        if (t)
            grx_free(reinterpret_cast<char*>(t), unsigned(n) * 5 * sizeof(int));
        recup_position_fenetre_question(&e.qx, &e.qy);
        return e;
    }

    void position(int ipan, int* x, int* y) { grx_recup_position_fenetre(Tab_pan[ipan].nofen, x, y); }

    zvtest::TempDir dir_;
    std::string icones_;
    int principale_ = -1;
};

TEST_F(WindowPositions, WrittenFileReopensThePanelsAndMenusWhereTheyWere)
{
    // Panel 1 stays closed on purpose: the file must then go from panel 0 straight to panel 2, as
    // the checks on its fifth and sixth lines show.
    ASSERT_TRUE(affiche_panel_general_xy(0, 0, 40, 300, 140, 200));
    ASSERT_TRUE(affiche_panel_general_xy(0, 2, 400, 250, 100, 160));
    affecte_position_fenetre_question(500, 400);
    settle();
    // The measured positions, not the requested 40,300 and 400,250, go into the expected text,
    // because the window manager may have adjusted them.
    int x0 = 0, y0 = 0, x2 = 0, y2 = 0;
    position(0, &x0, &y0);
    position(2, &x2, &y2);
    const Etat avant = etat();
    ASSERT_EQ(avant.panels, (std::vector<int>{0, 2}));
    // Each window takes five numbers, so 10 means at least two windows.
    ASSERT_GE(avant.deroulants.size(), 10u);  // the menu and tool windows

    ASSERT_EQ(sauve_configuration(dir_.path().c_str(), "CONFIG.INI"), 1);
    const auto l = lignes("CONFIG.INI");
    // Guards the indexing below, which goes up to l[7] and counts back three from the end.
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 4),
              (std::vector<std::string>{"#", "# VERSION:4.0", "# REVISION:1", "#"}));
    EXPECT_EQ(std::vector<std::string>(l.end() - 2, l.end()), (std::vector<std::string>{"#", "#"}));
    char attendu[128];
    snprintf(attendu, sizeof attendu, "|FEN_PANEL|0|0|%d,%d,", x0, y0);
    // rfind with start 0 can only match at the beginning, so this is a prefix test. The width and
    // height that follow on the line are left unchecked.
    EXPECT_EQ(l[4].rfind(attendu, 0), 0u) << l[4];
    snprintf(attendu, sizeof attendu, "|FEN_PANEL|2|0|%d,%d,", x2, y2);
    EXPECT_EQ(l[5].rfind(attendu, 0), 0u) << l[5];
    EXPECT_EQ(l[6].rfind("|FEN_DEROULANT|-1|0|", 0), 0u) << l[6];
    EXPECT_EQ(l[7].rfind("|FEN_DEROULANT|-2|0|", 0), 0u) << l[7];
    EXPECT_EQ(l[l.size() - 3], "|FEN_QUESTION|0|0|500,400,0,0|");

    // Everything closed and moved elsewhere, then read back.
    ferme_panels(0);
    ferme_fenetre_menu_derou();
    // A position different from the saved 500,400, so that finding 500,400 again can only come
    // from the file.
    affecte_position_fenetre_question(10, 10);
    settle();
    ASSERT_TRUE(etat().panels.empty());
    ASSERT_EQ(change_configuration(dir_.path().c_str(), "CONFIG.INI"), 1);
    // The window manager places the reopened menu windows a moment later (under load, after
    // the first read): read again until they are back, at most 5 s.
    auto revenus = [&](const Etat& e) {
        // The sizes are compared first, so that the loop can index both tables with the same i. In
        // each group of five, i + 1 is x and i + 2 is y: a saved x of 500 accepts 502 and refuses
        // 503.
        if (e.deroulants.size() != avant.deroulants.size()) return false;
        for (size_t i = 0; i < e.deroulants.size(); i += 5)
            if (std::abs(e.deroulants[i + 1] - avant.deroulants[i + 1]) > 2 ||
                std::abs(e.deroulants[i + 2] - avant.deroulants[i + 2]) > 2)
                return false;
        return true;
    };
    Etat apres = etat();
    // Running out of tries is not a failure in itself. The expectations after the loop then report
    // which window is missing or misplaced.
    for (int essai = 0; essai < 100 && !revenus(apres); ++essai) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        apres = etat();
    }
    EXPECT_EQ(apres.panels, avant.panels);
    EXPECT_EQ(apres.qx, 500);
    EXPECT_EQ(apres.qy, 400);
    // Reading the file leaves type 1 on each panel it opens; DataLines builds its expected state
    // on the same rule.
    EXPECT_EQ(apres.types[0], 1);
    EXPECT_EQ(apres.types[2], 1);
    int x = 0, y = 0;
    position(0, &x, &y);
    EXPECT_NEAR(x, x0, 2);
    EXPECT_NEAR(y, y0, 2);
    // Fatal, because the loop below indexes both tables. The window kinds must match exactly and
    // in the same order, positions within 2; widths and heights are not compared.
    ASSERT_EQ(apres.deroulants.size(), avant.deroulants.size());
    for (size_t i = 0; i < avant.deroulants.size(); i += 5) {
        EXPECT_EQ(apres.deroulants[i], avant.deroulants[i]);
        EXPECT_NEAR(apres.deroulants[i + 1], avant.deroulants[i + 1], 2) << "window " << avant.deroulants[i];
        EXPECT_NEAR(apres.deroulants[i + 2], avant.deroulants[i + 2], 2) << "window " << avant.deroulants[i];
    }
    screenshot("window_positions");
}

TEST_F(WindowPositions, FilesThatCannotBeOpenedChangeNothing)
{
    ASSERT_TRUE(affiche_panel_general_xy(0, 1, 300, 300, 120, 180));
    const Etat avant = etat();
    // The result is 0 and panel 1 stays open, so the open panels are closed only once the file
    // could be opened. CommentsOnlyCloseEverythingAndOpenNothing shows the other side.
    EXPECT_EQ(change_configuration(dir_.path().c_str(), "ABSENT.INI"), 0);
    EXPECT_EQ(etat(), avant);
    // Neither directory of this path exists, and saving does not create them: it returns 0.
    const std::string absent = (dir_.path() / "no" / "such").string();
    EXPECT_EQ(sauve_configuration(absent.c_str(), "CONFIG.INI"), 0);
    EXPECT_EQ(etat(), avant);
}

TEST_F(WindowPositions, CommentsOnlyCloseEverythingAndOpenNothing)
{
    ASSERT_TRUE(affiche_panel_general_xy(0, 1, 300, 300, 120, 180));
    // Blank lines and indented comments are skipped like plain ones. A file without data is still
    // a valid configuration, so the result is 1 and panel 1 gets closed.
    dir_.write("CONFIG.INI", "#\n# VERSION:4.0\n\n   # indented comment\n#\n");
    ASSERT_EQ(change_configuration(dir_.path().c_str(), "CONFIG.INI"), 1);
    const Etat e = etat();
    EXPECT_TRUE(e.panels.empty());
    // The menu and tool windows are not pull-downs: they stay.
    EXPECT_EQ(e.deroulants.size(), 10u);
}

// Each line on its own, against the state before it: what it must change.
TEST_F(WindowPositions, DataLines)
{
    struct Cas {
        const char* ligne;
        std::vector<int> panels;  // open afterwards
        int qx, qy;               // question box afterwards (-1: unchanged)
    } cas[] = {
        {"|FEN_PANEL|1|0|200,200,120,180|", {1}, -1, -1},
        {"  |FEN_PANEL| 1 | 0 | 200 , 200 , 120 , 180 |  ", {1}, -1, -1},
        {"|FEN_QUESTION|0|0|500,400,0,0|", {}, 500, 400},
        {"|FEN_AUTRE|1|0|200,200,120,180|", {}, -1, -1},
        {"|FEN_PANEL|1|0|200,200,120|", {}, -1, -1},   // a separator missing
        {"|FEN_PANEL|x|0|200,200,120,180|", {}, -1, -1}, // no number
        {"|FEN_PANEL|99|0|200,200,120,180|", {}, -1, -1}, // no such panel
        {"|FEN_PANEL|-1|0|200,200,120,180|", {}, -1, -1},
    };
    // Each case starts from closed panels and a question box at 10,20, which no line in the table
    // asks for.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        ferme_panels(0);
        affecte_position_fenetre_question(10, 20);
        const Etat avant = etat();
        dir_.write("CONFIG.INI", std::string("#\n") + c.ligne + "\n#\n");
        // The result is 1 even for the malformed lines: a bad line is skipped and does not make
        // the reading fail.
        ASSERT_EQ(change_configuration(dir_.path().c_str(), "CONFIG.INI"), 1);
        // The expected state is the old one plus only what the case names, so an unwanted side
        // effect also fails the comparison. For the FEN_QUESTION line that is qx 500 and qy 400,
        // with no panel open.
        Etat attendu = avant;
        attendu.panels = c.panels;
        for (int p : c.panels)
            attendu.types[p] = 1;
        if (c.qx >= 0) {
            attendu.qx = c.qx;
            attendu.qy = c.qy;
        }
        EXPECT_TRUE(etat() == attendu);
        // Panel 1 is the only one these lines open, always at 200,200.
        if (!c.panels.empty()) {
            int x = 0, y = 0;
            position(1, &x, &y);
            EXPECT_NEAR(x, 200, 2);
            EXPECT_NEAR(y, 200, 2);
        }
        // Puts back the types the case may have set to 1. Otherwise the next snapshot would
        // already hold 1, and a line that failed to set it would go unnoticed.
        for (int i = 0; i < Nb_pan; ++i)
            Tab_pan[i].type = uint8_t(avant.types[i]);
    }
}

TEST_F(WindowPositions, TheMenuWindowStaysWhenFixedNowOrInTheFile)
{
    const Etat avant = etat();
    // The rest of the test reads the first five numbers as the menu window: x and y at 1 and 2,
    // width and height at 3 and 4.
    ASSERT_EQ(avant.deroulants[0], DEROU_MENU);
    // The shift is far larger than the tolerance of 2, so a window that stayed put cannot pass for
    // one that moved.
    const int mx = avant.deroulants[1] + 100, my = avant.deroulants[2] + 50;
    char ligne[128];
    struct Cas {
        int fixe_maintenant, drapeaux;
        bool deplace;
    } cas[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {0, 2, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "fixed now " << c.fixe_maintenant << ", flags " << c.drapeaux);
        grx_set_menu_fixe(c.fixe_maintenant);
        // Taken after the fixed state is set and anew for each case, since an earlier case may
        // have left the window elsewhere.
        const Etat e0 = etat();
        snprintf(ligne, sizeof ligne, "|FEN_DEROULANT|-1|%d|%d,%d,%d,%d|\n", c.drapeaux, mx, my,
                 e0.deroulants[3], e0.deroulants[4]);
        dir_.write("CONFIG.INI", ligne);
        ASSERT_EQ(change_configuration(dir_.path().c_str(), "CONFIG.INI"), 1);
        const Etat e = etat();
        ASSERT_GE(e.deroulants.size(), 5u);
        if (c.deplace) {
            EXPECT_NEAR(e.deroulants[1], mx, 2);
            EXPECT_NEAR(e.deroulants[2], my, 2);
        } else {
            EXPECT_EQ(e.deroulants, e0.deroulants);
        }
        // Unfixes the menu, then closes and reopens the menu windows, so that one case does not
        // pass its state to the next.
        grx_set_menu_fixe(0);
        ferme_fenetre_menu_derou();
        ouvre_fenetre_menu_derou();
    }
}

// ---- The settings handler.

class Settings : public WindowPositions {};

TEST_F(Settings, ItemsAreCheckedStoredOrLeft)
{
    struct Cas {
        int genre, item, valeur;
        double reel;
        int resultat;
        int istate5, i242, i243;  // istate 5, 242, 243 afterwards
    } cas[] = {
        {2, 5, 17, 0, 1, 3, 28, 24},   // out of range: nothing changes
        {2, 5, 0, 0, 1, 3, 28, 24},
        {2, 5, 2, 0, 1, 2, 28, 24},
        {2, 242, 10, 0, 1, 3, 28, 24}, // under 11: ignored
        {2, 242, 11, 0, 1, 3, 11, 24},
        {2, 244, 2, 0, 1, 3, 16, 16},
        {2, 244, 4, 0, 1, 3, 32, 32},
        {2, 244, 5, 0, 1, 3, 28, 24},
        {2, 999, 1, 0, 0, 3, 28, 24},  // not its item
        {1, 999, 1, 0, 0, 3, 28, 24},
        {3, 999, 0, 1.0, 0, 3, 28, 24},
        {5, 5, 1, 0, 0, 3, 28, 24},
    };
    // The three values are reset for each row, so 3, 28 and 24 in the table mean unchanged. A
    // result of 1 only says that the item belongs to the handler: item 5 with value 17 returns 1
    // yet keeps 3. Item 244 takes an icon kind and sets both sizes, 2 giving 16 by 16.
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "kind " << c.genre << " item " << c.item << " value " << c.valeur);
        istate[IS_NB_FENETRES] = 3;
        istate[IS_LARGEUR_ICONE] = 28;
        istate[IS_HAUTEUR_ICONE] = 24;
        EXPECT_EQ(maj_state_gfx(c.genre, c.item, 0, c.valeur, c.reel, nullptr, 1, nullptr), c.resultat);
        EXPECT_EQ(istate[IS_NB_FENETRES], c.istate5);
        EXPECT_EQ(istate[IS_LARGEUR_ICONE], c.i242);
        EXPECT_EQ(istate[IS_HAUTEUR_ICONE], c.i243);
    }
}

TEST_F(Settings, RealItemsAndTheirRanges)
{
    struct Cas {
        int item;
        double reel;
        bool garde;
    } cas[] = {{225, 0.5, true}, {225, 0.0, false}, {226, 2.0, true}, {226, -1.0, false},
               {227, 0.01, true}, {227, 0.0, false}, {285, 1.0, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.item);
        // 7.0 is none of the values tried, so finding it afterwards proves that the value was
        // refused. The call returns 1 either way.
        rstate[c.item] = 7.0;
        EXPECT_EQ(maj_state_gfx(3, c.item, 0, 0, c.reel, nullptr, 1, nullptr), 1);
        EXPECT_EQ(rstate[c.item], c.garde ? c.reel : 7.0);
    }
    // Within the tolerance of the value held: not a change.
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 1.0;
    // The exact comparison below checks that the held 1.0 was not replaced by the slightly larger
    // value.
    EXPECT_EQ(maj_state_gfx(3, 285, 0, 0, 1.0 + tolC / 2, nullptr, 1, nullptr), 1);
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 1.0);
}

TEST_F(Settings, DisplaySwitchForEveryWindow)
{
    istate[IS_NB_FENETRES] = 3;
    for (int k = 1; k <= 3; ++k) {
        // Fills ordfen with 3, 2, 1, so that a place in the list and the window number differ at
        // both ends; gl is indexed by window number.
        ordfen[k] = 4 - k;
        gl[ordfen[k]] = 1;
    }
    bstate[BS_FENETRE_GL] = 1;
    EXPECT_EQ(maj_state_gfx(1, 86, 0, 0, 0, nullptr, 1, nullptr), 1);
    EXPECT_EQ(bstate[BS_FENETRE_GL], 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(gl[ordfen[k]], 0) << k;
    // One window: the item takes that window's switch.
    gl[ordfen[2]] = 1;
    // A window number in the third argument reverses the direction: gl of window 2 is 1, so the
    // item goes from 0 to 1. With 0 there, as above, the windows followed the item.
    EXPECT_EQ(maj_state_gfx(1, 86, ordfen[2], 0, 0, nullptr, 1, nullptr), 1);
    EXPECT_EQ(bstate[BS_FENETRE_GL], 1);
}

TEST_F(Settings, TheSettingsPanelTakesTheSettingsInForce)
{
    // 7 is a marker: an item still at 7 after the call was not copied.
    for (int i = 369; i <= 380; ++i)
        bstate[i] = 7;
    // Panel 0 has reference 10: nothing copied.
    EXPECT_EQ(maj_state_gfx(4, 0, 0, 0, 0, nullptr, 0, nullptr), 0);
    for (int i = 369; i <= 380; ++i)
        EXPECT_EQ(bstate[i], 7) << i;
    // 2 is binary 10, so bit 0 must come out as 0 and bit 1 as 1. The second argument of the next
    // call is the panel index, and panel 2 is the one with reference 178.
    grx_set_menu_fixe(2);
    EXPECT_EQ(maj_state_gfx(4, 2, 0, 0, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bstate[BS_MENU_FIXE_BIT0], 0);
    EXPECT_EQ(bstate[BS_MENU_FIXE_BIT1], 1);
    EXPECT_EQ(bstate[BS_FENETRE_MENU_VISIBLE], recup_visibilite_fenetre_menu());
    EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], recup_visibilite_fenetre_outil());
    EXPECT_EQ(bstate[BS_FENETRE_LISTE_OUVERTE], fenetre_liste_ouverte());
    EXPECT_EQ(bstate[BS_BOUTON_APPLIQUE_FENETRES], 7);  // not a copied item
    grx_set_menu_fixe(0);
}

TEST_F(Settings, ScreenAreaItemsAreActiveOnlyWhileTheFullScreenIsOff)
{
    // The fourth argument is the new value. Setting 1 and then 0 shows that the flag follows it
    // both ways.
    ASSERT_EQ(maj_state_gfx(1, 368, 0, 1, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bstate[BS_MESSAGE_PLEIN_ECRAN], 1);
    ASSERT_EQ(maj_state_gfx(1, 368, 0, 0, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bstate[BS_MESSAGE_PLEIN_ECRAN], 0);
}

TEST(IconSizes, ByKind)
{
    struct Cas {
        int genre, l, h;
    } cas[] = {{1, 24, 20}, {2, 16, 16}, {3, 24, 20}, {4, 32, 32}, {0, 5, 6}, {5, 5, 6}};
    // Starting from 5 by 6, a size no kind gives, shows that kinds 0 and 5 leave both values alone
    // while still returning 1.
    for (const Cas& c : cas) {
        int l = 5, h = 6;
        EXPECT_EQ(calcule_taille_icone(c.genre, &l, &h), 1);
        EXPECT_EQ(l, c.l) << c.genre;
        EXPECT_EQ(h, c.h) << c.genre;
    }
}

}  // namespace
