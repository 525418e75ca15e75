// Icon menu windows on a private X server with its window manager: the shipped menu files and
// files written here, window layout and icons read back from the screen, hovering, choosing by a
// real press, drag and release, tearing a pull-down off, and the window manager's requests.
#include "gx_test.h"

#include "../gx_int.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "ba_msg.h"
#include "io_fic.h"
#include "zvx11.h"

#include <X11/Xutil.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

using gxtest::Graphics;

const int IX = 28, IY = 24;

class MenuWindows : public Graphics {
protected:
    bool window_manager() const override { return true; }

    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        istate[IS_LARGEUR_ICONE] = IX;
        istate[IS_HAUTEUR_ICONE] = IY;
        istate[IS_TAILLE_ICONES] = 1;
        istate[IS_MODE_METIER] = 0;
        istate[IS_COULEUR] = 3;
        bstate[BS_MENU_FIXE_BIT0] = bstate[BS_MENU_FIXE_BIT1] = 0;
        std::string data = (zvtest::source_dir() / "data").string();
        icones_ = data + "/icons";
        grx_init_repertoire_icones(icones_.data());
        grx_affecte_zone_sensible_icone(8);
        fmsg_init();
        char t[256];
        ASSERT_EQ(f_mess_menu_open((data + "/msg").c_str(), t), 0);
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        set_nofo_courant(-9999);
        settle();
    }

    void TearDown() override
    {
        ferme_fenetre_menu();
        f_mess_menu_close();
        set_nofo_courant(-9999);
        grx_affecte_nofen_principale(-1);
        Graphics::TearDown();
    }

    // The menus opened from the shipped files; the window layer's messages kept aside.
    int ouvre(void)
    {
        testing::internal::CaptureStdout();
        int r = ouvre_fenetre_menu();
        sortie_ = testing::internal::GetCapturedStdout();
        settle();
        return r;
    }

    // The events of the window layer offered to the menus until `fini` holds (or a long wait).
    template <class F>
    int pompe(ENTREE* e, F fini)
    {
        int dernier = 0;
        for (int i = 0; i < 400; i++) {
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            bool vu = false;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0) {
                if (!grx_digitaliseur(&ev, 0) || ev.type_evenement == GRX_EVT_AUCUN)
                    continue;
                vu = true;
                int r = gere_action_menu(ev, e);
                if (r)
                    dernier = r;
                types_.push_back(ev.type_evenement);
                if (fini(ev, r))
                    return r;
            }
            if (!vu)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return dernier;
    }
    int pompe(ENTREE* e)
    {
        return pompe(e, [](const _GRX_EVENEMENT&, int) { return false; });
    }
    void pompe_un_peu()
    {
        ENTREE e{};
        for (int i = 0; i < 5; i++) {
            settle_menus(&e);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void settle_menus(ENTREE* e)
    {
        XSync(x11_disp, False);
        XSync(peer_, False);
        _GRX_EVENEMENT ev;
        while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
            if (grx_digitaliseur(&ev, 0) && ev.type_evenement != GRX_EVT_AUCUN)
                gere_action_menu(ev, e);
    }

    // Root position of pixel (x, y) of a button, from the second client.
    void racine_bouton(int nobou, int x, int y, int* rx, int* ry)
    {
        Window w = XtWindow(grx_recup_objet_bout(nobou)), enfant = 0;
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), x, y, rx, ry, &enfant);
    }
    // The button of the only entry of a code.
    int bouton_de(int nofo)
    {
        int n = 10, b[10];
        char noms[10][256];
        recup_bouton_menu_derou(nofo, &n, b, noms);
        return n > 0 ? b[0] : -1;
    }
    // Any live button of the window layer that carries a code, the view window's among them.
    int bouton_partout(int nofo)
    {
        for (int n = 0; n < 1000; n++) {
            STRUCTURE_BOUTON* st = nullptr;
            grx_recup_structure_bouton(n, &st);
            if (st && st->nobou == n && st->no_fo == nofo && grx_recup_objet_bout(n))
                return n;
        }
        return -1;
    }
    // The open windows: which -> x, y, width, height.
    std::map<int, std::vector<int>> positions()
    {
        int n = 0, *t = nullptr;
        recup_positions_tailles_menu_derou(&n, &t);
        std::map<int, std::vector<int>> m;
        for (int i = 0; i < n; i++)
            m[t[5 * i]] = {t[5 * i + 1], t[5 * i + 2], t[5 * i + 3], t[5 * i + 4]};
        if (t)
            grx_free(reinterpret_cast<char*>(t), unsigned(n) * 5 * sizeof(int));
        return m;
    }
    bool view_ouverte() { return test_appel_deroulant(100000, 100000) == 1; }

    // The pointer brought onto the middle of a button, the menus told.
    void survole(int nobou)
    {
        int x = 0, y = 0;
        racine_bouton(nobou, IX / 2, IY / 2, &x, &y);
        zvtest::fake_motion(peer_, x - 2, y);
        zvtest::fake_motion(peer_, x, y);
        pompe_un_peu();
    }

    // The mouse to pixel (x, y) of a button and its left button pressed there; the result of the
    // menus for the press, and the root position in *rx, *ry.
    int presse(int nobou, int x, int y, int* rx, int* ry, ENTREE* e)
    {
        racine_bouton(nobou, x, y, rx, ry);
        zvtest::fake_motion(peer_, *rx, *ry);
        pompe_un_peu();
        zvtest::fake_button(peer_, 1, true);
        return pompe(e, [](const _GRX_EVENEMENT& ev, int) { return ev.type_evenement == GRX_EVT_APPUI; });
    }
    // The left button released; the result of the menus for the release.
    int relache(ENTREE* e)
    {
        zvtest::fake_button(peer_, 1, false);
        int r = pompe(e, [](const _GRX_EVENEMENT& ev, int) { return ev.type_evenement == GRX_EVT_RELACHE; });
        pompe_un_peu();
        return r;
    }

    int principale_ = FEN_NON_OUVERTE;
    std::string icones_, sortie_;
    std::vector<int> types_;
};

// Level-1 and level-2 entries of a zone of a menu file, read here without the library's reader.
struct Entrees {
    std::vector<int> principales;
    std::vector<std::vector<int>> sous;
    std::vector<int> outils;
};

Entrees lit_menu(const std::string& chemin)
{
    std::ifstream f(chemin);
    Entrees e;
    std::string l, zone;
    int niveau = 0;
    while (std::getline(f, l)) {
        auto d = l.find_first_not_of(" \t");
        l = d == std::string::npos ? "" : l.substr(d);
        if (l.rfind("#:", 0) == 0) {
            zone = l.substr(2);
            niveau = 0;
            continue;
        }
        if (l.empty() || l[0] == '#' || l == "DEBUT" || l == "FIN")
            continue;
        if (l[0] == '{') {
            niveau++;
            continue;
        }
        if (l[0] == '}') {
            niveau--;
            continue;
        }
        if (zone != "ZONE_MENU" && zone != "ZONE_MESSAGE")
            continue;
        int code = std::stoi(l.substr(l.rfind('|', l.size() - 2) + 1));
        if (zone == "ZONE_MENU" && niveau == 1) {
            e.principales.push_back(code);
            e.sous.emplace_back();
        } else if (zone == "ZONE_MENU" && niveau == 2) {
            e.sous.back().push_back(code);
        } else if (zone == "ZONE_MESSAGE") {
            e.outils.push_back(code);
        }
    }
    return e;
}

TEST_F(MenuWindows, ShippedFilesGiveTheMenuAndToolWindowsOfTheirApplicationKind)
{
    struct Cas {
        int kind;
        const char* fichier;
    } cas[] = {{0, "MNU_COMM.DAT"}, {1, "MNU_MECA.DAT"}, {7, "MNU_ARCH.DAT"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        istate[IS_MODE_METIER] = c.kind;
        ASSERT_EQ(ouvre(), 0) << sortie_;
        Entrees e = lit_menu((zvtest::source_dir() / "data" / c.fichier).string());
        ASSERT_FALSE(e.principales.empty());
        // The dimension group, which follows Colour (pull-down 4), offers every dimension command
        // built: linear, along a line, diameter, fillet radius, angular, axial, profile, overall
        // size, moving a dimension and its text, dimension sizes.
        ASSERT_GT(e.principales.size(), 5u);
        EXPECT_EQ(e.principales[4], 11);
        EXPECT_EQ(e.principales[5], 420);
        EXPECT_EQ(e.sous[5], (std::vector<int>{420, 419, 425, 426, 427, 417, 430, 418, 451, 452, 412, 429}));
        auto p = positions();
        ASSERT_EQ(p.size(), 2u);
        int n = int(e.principales.size()), m = int(e.outils.size());
        // Floating: the menu window in two columns, the tool window in one row.
        EXPECT_EQ(p[DEROU_MENU][2], 2 * IX);
        EXPECT_EQ(p[DEROU_MENU][3], (n + 1) / 2 * IY);
        EXPECT_EQ(p[DEROU_OUTILS][2], m * IX);
        EXPECT_EQ(p[DEROU_OUTILS][3], IY);
        // Every main and tool entry has its button; sub-entries have none until a pull-down opens.
        for (int code : e.principales)
            EXPECT_GE(bouton_de(code), 0) << code;
        char texte[40];
        for (const auto& s : e.sous)
            for (int code : s)
                EXPECT_EQ(recup_info_bouton_menu_derou(code, texte), 1) << code;
        // The text commands are reached from the menu.
        std::set<int> sous;
        for (const auto& s : e.sous) sous.insert(s.begin(), s.end());
        for (int code : {479, 480, 481, 482, 488, 489, 473})
            EXPECT_EQ(sous.count(code), 1u) << code;
        // So are the work-plane commands.
        EXPECT_NE(std::find(e.principales.begin(), e.principales.end(), 314), e.principales.end());
        for (int code : {314, 313, 302, 303, 307, 305, 306, 311, 319, 322, 321, 309, 310})
            EXPECT_EQ(sous.count(code), 1u) << code;
        for (int code : e.outils)
            EXPECT_GE(bouton_de(code), 0) << code;
        // The manipulations, plane transfers, group arrays and stretches are reachable in every
        // application.
        EXPECT_NE(std::find(e.principales.begin(), e.principales.end(), 512), e.principales.end());
        for (int code : {512, 513, 514, 515, 516, 520, 521, 522, 523, 525, 533, 249, 265, 508, 570, 272, 290}) {
            bool present = false;
            for (const auto& s : e.sous)
                present = present || std::find(s.begin(), s.end(), code) != s.end();
            EXPECT_TRUE(present) << code;
        }
        EXPECT_EQ(bstate[BS_FENETRE_MENU_VISIBLE], 1);
        EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], 1);
        EXPECT_GE(recup_bouton_couleur_menu(), 0);
        ferme_fenetre_menu();
        EXPECT_TRUE(positions().empty());
        EXPECT_EQ(bstate[BS_FENETRE_MENU_VISIBLE], 0);
        EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], 0);
    }
}



TEST_F(MenuWindows, HoverShowsTheLabelInTheTitleAndLightsTheButton)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(211);
    ASSERT_GE(b, 0);
    int x = 0, y = 0;
    racine_bouton(b, IX / 2, IY / 2, &x, &y);
    zvtest::fake_motion(peer_, x - 3, y);
    zvtest::fake_motion(peer_, x, y);
    ENTREE e{};
    pompe(&e, [&](const _GRX_EVENEMENT& ev, int) { return ev.type_evenement == GRX_EVT_MOUVEMENT && Memonobou == b; });
    EXPECT_EQ(Memonobou, b);
    EXPECT_EQ(get_nofo_passant(), 211);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(b));
    char titre[256] = "";
    grx_recup_titre_fenetre(Memonofen, titre);
    EXPECT_STREQ(titre, "Lines");
    screenshot("menu_hover");
    // Out over the main window: the title is a blank again and the button is released.
    int fen = Memonofen;
    zvtest::fake_motion(peer_, 1100, 900);
    zvtest::fake_motion(peer_, 1101, 901);
    pompe(&e, [&](const _GRX_EVENEMENT& ev, int) { return ev.type_evenement == GRX_EVT_MOUVEMENT && Memonobou == -1; });
    grx_recup_titre_fenetre(fen, titre);
    EXPECT_STREQ(titre, " ");
    EXPECT_EQ(Memonobou, -1);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(b));
}

TEST_F(MenuWindows, PressDragAndReleaseOnAnEntryGivesItsCode)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(231);
    ASSERT_GE(b, 0);
    int x = 0, y = 0;
    ENTREE e{};
    presse(b, IX / 2, IY / 2, &x, &y, &e);
    // Three pixels is not yet a drag.
    zvtest::fake_motion(peer_, x + 3, y);
    pompe(&e, [](const _GRX_EVENEMENT& ev, int) { return ev.type_evenement == GRX_EVT_MOUVEMENT; });
    EXPECT_FALSE(view_ouverte());
    zvtest::fake_motion(peer_, x + 4, y);
    pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
    ASSERT_TRUE(view_ouverte());
    pompe_un_peu();
    // The view window shows the pull-down in one row from the main icon: its second entry.
    EXPECT_EQ(bouton_de(233), -1);
    int c = bouton_partout(233);
    ASSERT_GE(c, 0);
    survole(c);
    screenshot("menu_drag");
    EXPECT_EQ(relache(&e), 2);
    EXPECT_EQ(e.retour, RETOUR_FONCTION);
    EXPECT_EQ(e.no_fo, 233);
    EXPECT_EQ(e.nofen, -2);
    EXPECT_FALSE(view_ouverte());
    EXPECT_EQ(positions().size(), 2u);
}

// The hatching command is the second entry of the contours pull-down of every shipped menu:
// dragged from the main entry and released on it, it gives its code.
TEST_F(MenuWindows, HatchingIsReachedFromTheContoursPullDown)
{
    for (int kind : {0, 1, 7}) {
        SCOPED_TRACE(kind);
        istate[IS_MODE_METIER] = kind;
        ASSERT_EQ(ouvre(), 0) << sortie_;
        const int b = bouton_de(224);
        ASSERT_GE(b, 0);
        int x = 0, y = 0;
        ENTREE e{};
        presse(b, IX / 2, IY / 2, &x, &y, &e);
        zvtest::fake_motion(peer_, x + 4, y);
        pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
        ASSERT_TRUE(view_ouverte());
        pompe_un_peu();
        const int c = bouton_partout(287);
        ASSERT_GE(c, 0);
        survole(c);
        EXPECT_EQ(relache(&e), 2);
        EXPECT_EQ(e.retour, RETOUR_FONCTION);
        EXPECT_EQ(e.no_fo, 287);
        ferme_fenetre_menu();
    }
}

TEST_F(MenuWindows, DroppingAPullDownOutsideTearsItOffPinnedAtTheDropPoint)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(211);
    ASSERT_GE(b, 0);
    const int H = grx_recup_hau_ecran(), bord = grx_get_tabord();
    struct Cas {
        int x, y;
    } lachers[] = {{700, 300}, {500, 650}};
    for (const auto& c : lachers) {
        SCOPED_TRACE(c.x);
        int x = 0, y = 0;
        ENTREE e{}, avant{};
        presse(b, IX / 2, IY / 2, &x, &y, &e);
        zvtest::fake_motion(peer_, x + 10, y + 10);
        pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
        ASSERT_TRUE(view_ouverte());
        zvtest::fake_motion(peer_, c.x - 5, c.y - 5);
        zvtest::fake_motion(peer_, c.x, c.y);
        pompe_un_peu();
        EXPECT_EQ(relache(&e), 0);
        EXPECT_EQ(memcmp(&e, &avant, sizeof e), 0) << "a tear-off chooses nothing";
        EXPECT_FALSE(view_ouverte());
        // Pull-down 1 (the lines), one row of its four entries, its corner where the mouse let go.
        auto p = positions();
        ASSERT_EQ(p.count(1), 1u);
        EXPECT_EQ(p.size(), 3u);
        EXPECT_EQ(p[1][2], 4 * IX);
        EXPECT_EQ(p[1][3], IY);
        EXPECT_NEAR(p[1][0], c.x + bord, 2);
        EXPECT_NEAR(p[1][1], H - c.y + bord, 2);
        // Pinned: closing the pull-downs that are not pinned leaves it.
        ferme_tout_deroulant(-1);
        EXPECT_EQ(positions().count(1), 1u);
        int s = bouton_de(215);
        EXPECT_GE(s, 0) << "the torn-off window carries the sub-entries";
    }
    screenshot("menu_tearoff");
}

std::string entrees(int de, int nombre, const char* retrait)
{
    std::string t;
    for (int i = 0; i < nombre; i++)
        t += std::string(retrait) + "||E" + std::to_string(de + i) + "|@M_POINT.BMP|" + std::to_string(de + i) + "|\n";
    return t;
}

TEST_F(MenuWindows, MenuFileErrorsAreReportedAndKeepWhatWasRead)
{
    const std::string outils = "#:ZONE_MESSAGE\nDEBUT\n{\n  ||Zoom|@M_ZOOM.BMP|19|\n}\nFIN\n";
    struct Cas {
        const char* nom;
        std::string texte;
        int attendu;
        std::vector<const char*> erreurs;
        std::vector<int> lus, absents;
    } cas[] = {
        {"51 main entries", "#:ZONE_MENU\nDEBUT\n{\n" + entrees(1000, 51, "  ") + "}\nFIN\n" + outils, -10,
         {"Code 100: Too many buttons defined"}, {1000, 1049}, {1050, 19}},
        {"51 tool entries", "#:ZONE_MESSAGE\nDEBUT\n{\n" + entrees(2000, 51, "  ") + "}\nFIN\n", -10,
         {"Code 100"}, {2000, 2049}, {2050}},
        {"no tool zone", "#:ZONE_MENU\nDEBUT\n{\n  ||A|@M_POINT.BMP|301|\n}\nFIN\n", 1, {}, {301}, {}},
        {"short tool line",
         "#:ZONE_MESSAGE\nDEBUT\n{\n  ||Zoom|@M_ZOOM.BMP|19|\n  ||Pan|@M_PAN.BMP|\n  ||Grid|@M_GRILLE.BMP|28|\n}\nFIN\n",
         -5, {"Code 103: Not enough informations"}, {19}, {28}},
        {"end inside a brace", "#:ZONE_MESSAGE\nDEBUT\n{\n  ||Zoom|@M_ZOOM.BMP|19|\nFIN\n", -1,
         {"Code 101: Line decoding error"}, {19}, {}},
        {"menu zone error only",
         "#:ZONE_MENU\nDEBUT\n{\n  ||A|@M_POINT.BMP|301|\n  ||B|@M_POINT.BMP\n  ||C|@M_POINT.BMP|303|\n}\nFIN\n" + outils,
         0, {"Code 103"}, {301, 19}, {303}},
        {"levels", "#:ZONE_MENU\nDEBUT\n||Out|@M_POINT.BMP|300|\n{\n  {\n    ||Early|@M_POINT.BMP|399|\n  }\n"
                   "  ||A|@M_POINT.BMP|301|\n  {\n    ||A1|@M_POINT.BMP|311|\n    {\n      ||Deep|@M_POINT.BMP|398|\n"
                   "    }\n  }\n}\nFIN\n" + outils,
         0, {}, {301, 311, 19}, {300, 399, 398}},
        {"end of file without FIN", "#:ZONE_MESSAGE\nDEBUT\n{\n  ||Zoom|@M_ZOOM.BMP|19|\n  ||Pan|@M_PAN.BMP|23|\n", 0,
         {}, {19, 23}, {}},
        {"FIN before DEBUT", "#:ZONE_MESSAGE\nFIN\n", -4, {"Code 102: Starting zone not found"}, {}, {}},
        {"no DEBUT", "#:ZONE_MESSAGE\n{\n  ||Zoom|@M_ZOOM.BMP|19|\n}\n", -11, {"Code 104: Starting index not found"},
         {}, {19}},
    };
    zvtest::TempDir dir;
    snprintf(sstate[15], LONG_SSTATE, "%s", dir.path().c_str());
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        dir.write("MNU_COMM.DAT", c.texte);
        debut_trouve = 0;
        testing::internal::CaptureStdout();
        int r = debut_menu();
        std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, c.attendu) << sortie;
        for (const char* e : c.erreurs) {
            EXPECT_NE(sortie.find("GFX ERROR"), std::string::npos) << sortie;
            EXPECT_NE(sortie.find(e), std::string::npos) << sortie;
        }
        if (c.erreurs.empty()) {
            EXPECT_EQ(sortie, "");
        }
        char texte[40];
        for (int code : c.lus)
            EXPECT_EQ(recup_info_bouton_menu_derou(code, texte), 1) << code;
        for (int code : c.absents) {
            EXPECT_EQ(recup_info_bouton_menu_derou(code, texte), 0) << code;
            EXPECT_STREQ(texte, "");
        }
        // Guarded: a second call reads nothing again.
        EXPECT_EQ(debut_menu(), 0);
        // A failed reading opens no window.
        if (r != 0) {
            testing::internal::CaptureStdout();
            fin_menu();
            debut_trouve = 0;
            EXPECT_EQ(ouvre_fenetre_menu(), r);
            testing::internal::GetCapturedStdout();
            EXPECT_TRUE(positions().empty());
        }
        fin_menu();
    }
}

TEST_F(MenuWindows, LabelsAndIconNamesAreCut)
{
    zvtest::TempDir dir;
    snprintf(sstate[15], LONG_SSTATE, "%s", dir.path().c_str());
    std::string label(60, 'L'), icone = "@" + std::string(40, 'I');
    dir.write("MNU_COMM.DAT", "#:ZONE_MESSAGE\nDEBUT\n{\n  ||" + label + "|" + icone + "|19|\n}\nFIN\n");
    ASSERT_EQ(debut_menu(), 0);
    char texte[40];
    ASSERT_EQ(recup_info_bouton_menu_derou(19, texte), 1);
    EXPECT_EQ(std::string(texte), std::string(39, 'L'));
    ouvre_fenetre_menu_derou();
    int n = 10, b[10];
    char noms[10][256];
    recup_bouton_menu_derou(19, &n, b, noms);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(std::string(noms[0]), icone.substr(0, 19));
}

TEST(MenuGrid, ResizedShapeGivesOneRowOrTwoColumns)
{
    struct Cas {
        int n, W, H;
        int resultat, colonnes, lignes, W2, H2;
    } cas[] = {
        {5, 28, 200, 1, 2, 3, 56, 72},   // tall and narrow
        {5, 300, 24, 0, 5, 1, 140, 24},  // wide
        {5, 60, 60, 1, 2, 3, 56, 72},    // both below n: rows win a tie
        {5, 90, 50, 0, 5, 1, 140, 24},   // both below n: more columns than rows
        {1, 10, 10, 1, 2, 1, 56, 24},    // both 0: the tie gives the rows, then two columns
        {6, 28, 500, 1, 2, 3, 56, 72},
        {7, 40, 400, 1, 2, 4, 56, 96},
        {4, 200, 200, 0, 4, 1, 112, 24},
    };
    for (const auto& c : cas) {
        int W = c.W, H = c.H, col = 0, lig = 0;
        EXPECT_EQ(calcul_taille_fenetre(IX, IY, c.n, &W, &H, &col, &lig), c.resultat) << c.n << " " << c.W << " " << c.H;
        EXPECT_EQ(col, c.colonnes);
        EXPECT_EQ(lig, c.lignes);
        EXPECT_EQ(W, c.W2);
        EXPECT_EQ(H, c.H2);
    }
}

TEST_F(MenuWindows, WindowManagerRequestsOnMenuWindows)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    ouvre_fenetre_derou(1, 400, 400, 4 * IX, IY);
    settle();
    auto p = positions();
    ASSERT_EQ(p.count(1), 1u);
    int derou = -1, menu = -1, outils = -1;
    {
        STRUCTURE_BOUTON* st = nullptr;
        grx_recup_structure_bouton(bouton_de(211), &st);
        menu = st->nofen;
        grx_recup_structure_bouton(bouton_de(19), &st);
        outils = st->nofen;
        int n = 10, b[10];
        char noms[10][256];
        recup_bouton_menu_derou(213, &n, b, noms);
        ASSERT_EQ(n, 1);
        grx_recup_structure_bouton(b[0], &st);
        derou = st->nofen;
    }
    EXPECT_EQ(is_sous_deroulant(derou), 1);
    EXPECT_EQ(is_sous_deroulant(menu), -1);
    ENTREE e{};
    // Resized tall and narrow, the pull-down is laid out again in two columns.
    grx_change_taille_fenetre(derou, IX + 4, 300);
    settle();
    _GRX_EVENEMENT ev{};
    ev.chgt_taille = {GRX_EVT_TAILLE, derou, 0, 0, IX + 4, 300};
    EXPECT_EQ(gere_action_menu(ev, &e), 1);
    settle();
    int codes[4] = {211, 213, 215, 216};
    for (int i = 0; i < 4; i++) {
        int n = 10, b[10];
        char noms[10][256];
        recup_bouton_menu_derou(codes[i], &n, b, noms);
        int bouton = -1;
        for (int k = 0; k < n; k++) {
            STRUCTURE_BOUTON* st = nullptr;
            grx_recup_structure_bouton(b[k], &st);
            if (st->nofen == derou)
                bouton = b[k];
        }
        ASSERT_GE(bouton, 0) << codes[i];
        int x = 0, y = 0;
        grx_recup_position_bouton(bouton, &x, &y);
        EXPECT_EQ(x, (i % 2) * IX) << codes[i];
        EXPECT_EQ(y, (i / 2) * IY) << codes[i];
    }
    EXPECT_EQ(positions()[1][2], 2 * IX);
    EXPECT_EQ(positions()[1][3], 2 * IY);
    // A move pins a pull-down, not the menu window.
    ev.deplacement = {GRX_EVT_DEPLACEMENT, menu, 0, 0, 0, 0};
    EXPECT_EQ(gere_action_menu(ev, &e), 0);
    ev.deplacement.nofen = derou;
    EXPECT_EQ(gere_action_menu(ev, &e), 1);
    // Closed by the window manager: the pull-down and the tool window go, the menu window stays.
    ev.destruction = {GRX_EVT_DESTRUCTION, menu};
    EXPECT_EQ(gere_action_menu(ev, &e), 2);
    ev.destruction.nofen = derou;
    EXPECT_EQ(gere_action_menu(ev, &e), 2);
    ev.destruction.nofen = outils;
    EXPECT_EQ(gere_action_menu(ev, &e), 2);
    settle();
    p = positions();
    EXPECT_EQ(p.size(), 1u);
    EXPECT_EQ(p.count(DEROU_MENU), 1u);
    EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], 0);
    EXPECT_EQ(recup_visibilite_fenetre_outil(), 0);
    // Not a menu window: not for the menus.
    ev.destruction.nofen = get_nofen_systeme(principale_);
    EXPECT_EQ(gere_action_menu(ev, &e), 0);
    ENTREE vide{};
    EXPECT_EQ(memcmp(&e, &vide, sizeof e), 0);
}

TEST_F(MenuWindows, PositionsSavedAndRestored)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    ouvre_fenetre_derou(2, 600, 500, 3 * IX, IY);
    ouvre_fenetre_derou(4, 300, 200, IX, 3 * IY);
    settle();
    auto avant = positions();
    ASSERT_EQ(avant.size(), 4u);
    EXPECT_EQ(avant[4][2], 2 * IX) << "taller than wide: two columns";
    EXPECT_EQ(avant[4][3], 3 * IY);
    ferme_fenetre_menu_derou();
    settle();
    EXPECT_TRUE(positions().empty());
    for (const auto& [quel, v] : avant)
        ouvre_fenetre_derou(quel, v[0], v[1], v[2], v[3]);
    settle();
    auto apres = positions();
    ASSERT_EQ(apres.size(), avant.size());
    for (const auto& [quel, v] : avant)
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(apres[quel][k], v[k], 2) << quel << " " << k;
    EXPECT_EQ(bstate[BS_FENETRE_MENU_VISIBLE], 1);
    EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], 1);
}

TEST_F(MenuWindows, CurrentFunctionIsCreatedPressedAndHighlightingFindsTheButtons)
{
    set_nofo_courant(19);
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(19);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(b));
    EXPECT_FALSE(grx_bouton_est_il_enfonce(bouton_de(20)));
    // Lighting 231 presses its icon in the menu window and, once torn off, in its pull-down too.
    ouvre_fenetre_derou(2, 600, 500, 3 * IX, IY);
    settle();
    istate[IS_COULEUR_FONCTION] = 13;
    allumefctm(231, 13);
    int n = 10, boutons[10];
    char noms[10][256];
    recup_bouton_menu_derou(231, &n, boutons, noms);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; i++) {
        EXPECT_TRUE(grx_bouton_est_il_enfonce(boutons[i]));
        EXPECT_STREQ(noms[i], "@M_CERCLE.BMP");
    }
    EXPECT_EQ(get_nofo_courant(), 231);
    allumefctm(231, COULEUR_ETEINT);
    for (int i = 0; i < n; i++)
        EXPECT_FALSE(grx_bouton_est_il_enfonce(boutons[i]));
    // Room for two finds one.
    n = 2;
    recup_bouton_menu_derou(231, &n, boutons, noms);
    EXPECT_EQ(n, 1);
}

TEST_F(MenuWindows, PressesThatStartNoDrag)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    struct Cas {
        const char* nom;
        int nofo, x, y, dx;
        int appui;  // result of the press
        bool view;  // a view window after moving dx with the button held
    } cas[] = {
        {"main icon, no move", 211, IX / 2, IY / 2, 0, 0, false},
        {"main icon, 3 pixels", 211, IX / 2, IY / 2, 3, 0, false},
        {"tool icon, far", 19, IX / 2, IY / 2, 30, 0, false},
        {"sensitive corner of a function not current", 231, IX - 2, 2, 0, 0, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        int b = bouton_de(c.nofo);
        ASSERT_GE(b, 0);
        int x = 0, y = 0;
        ENTREE e{}, vide{};
        EXPECT_EQ(presse(b, c.x, c.y, &x, &y, &e), c.appui);
        if (c.dx) {
            zvtest::fake_motion(peer_, x + c.dx, y);
            pompe_un_peu();
        }
        EXPECT_EQ(view_ouverte(), c.view);
        EXPECT_EQ(relache(&e), 0) << "the input engine takes the press as the choice";
        EXPECT_EQ(memcmp(&e, &vide, sizeof e), 0);
        EXPECT_FALSE(view_ouverte());
        EXPECT_EQ(positions().size(), 2u);
        zvtest::fake_motion(peer_, 1100, 900);
        pompe_un_peu();
    }
}

TEST_F(MenuWindows, SensitiveCornerOfTheCurrentFunctionIsConsumed)
{
    set_nofo_courant(231);
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(231);
    struct Cas {
        int x, y, attendu;
    } cas[] = {{IX - 2, 2, 2}, {IX - 8, 8, 2}, {IX - 9, 2, 0}, {IX - 2, 9, 0}, {2, 2, 0}};
    for (const auto& c : cas) {
        EXPECT_EQ(test_zone_sensible(c.x, c.y), c.attendu ? 1 : 0) << c.x << " " << c.y;
        _GRX_EVENEMENT ev{};
        STRUCTURE_BOUTON* st = nullptr;
        grx_recup_structure_bouton(b, &st);
        ev.bouton_appui = {GRX_EVT_APPUI, st->nofen, b, 231, c.x, c.y, 1, 0, 0};
        ENTREE e{};
        EXPECT_EQ(gere_action_menu(ev, &e), c.attendu) << c.x << " " << c.y;
        ev.bouton_relache = {GRX_EVT_RELACHE, st->nofen, b, 231, c.x, c.y, 1, 0, 0};
        EXPECT_EQ(gere_action_menu(ev, &e), 0);
        // The other mouse buttons are not for the menus.
        ev.bouton_appui = {GRX_EVT_APPUI, st->nofen, b, 231, c.x, c.y, 3, 0, 0};
        EXPECT_EQ(gere_action_menu(ev, &e), 0);
    }
}

TEST_F(MenuWindows, EmbeddedWindowsAreStripsOfTheMainWindow)
{
    bstate[BS_MENU_FIXE_BIT0] = bstate[BS_MENU_FIXE_BIT1] = 1;
    ASSERT_EQ(ouvre(), 0) << sortie_;
    EXPECT_EQ(grx_get_menu_fixe(), 3);
    EXPECT_EQ(test_menu_incruste(DEROU_MENU), 1);
    EXPECT_EQ(test_menu_incruste(DEROU_OUTILS), 2);
    EXPECT_EQ(test_menu_incruste(3), 0);
    Entrees m = lit_menu((zvtest::source_dir() / "data" / "MNU_COMM.DAT").string());
    auto p = positions();
    int n = int(m.principales.size()), o = int(m.outils.size());
    EXPECT_EQ(p[DEROU_MENU][2], IX + 10);
    EXPECT_EQ(p[DEROU_MENU][3], n * IY + 10);
    EXPECT_EQ(p[DEROU_OUTILS][2], IX + 10);
    EXPECT_EQ(p[DEROU_OUTILS][3], o * IY + 10);
    EXPECT_EQ(recup_taille_menu_incruste(DEROU_MENU), IX + 10);
    // One column from (4, 4) in the menu strip, (6, 4) in the tool strip.
    for (int i = 0; i < n; i++) {
        int x = 0, y = 0;
        grx_recup_position_bouton(bouton_de(m.principales[i]), &x, &y);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 4 + i * IY);
    }
    for (int i = 0; i < o; i++) {
        int x = 0, y = 0;
        grx_recup_position_bouton(bouton_de(m.outils[i]), &x, &y);
        EXPECT_EQ(x, 6);
        EXPECT_EQ(y, 4 + i * IY);
    }
    // The free area of the main window lies between the strips.
    int g = 0, d = 0, bas = 0, haut = 0, mx = 0, my = 0, mw = 0, mh = 0;
    caracs_fenetrepleine(&g, &d, &bas, &haut);
    recup_position_fenetre_message(&mx, &my);
    recup_taille_fenetre_message(&mw, &mh);
    EXPECT_EQ(g, mx + IX + 10);
    EXPECT_EQ(d, mx + mw - (IX + 10));
    EXPECT_EQ(bas, my);
    EXPECT_EQ(haut, my + mh - grx_recup_tamenubar());
    screenshot("menu_embedded");
    // Hidden strips give their room back.
    traite_fenetre_menu();
    traite_fenetre_outils();
    EXPECT_EQ(bstate[BS_FENETRE_MENU_VISIBLE], 0);
    EXPECT_EQ(bstate[BS_FENETRE_OUTIL_VISIBLE], 0);
    caracs_fenetrepleine(&g, &d, &bas, &haut);
    EXPECT_EQ(g, mx);
    EXPECT_EQ(d, mx + mw);
}

TEST_F(MenuWindows, ChangedSettingsAreApplied)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    EXPECT_EQ(reaffecte_attributs_deroulants(), 0);
    bstate[BS_FENETRE_MENU_VISIBLE] = 0;
    EXPECT_EQ(reaffecte_attributs_deroulants(), 3);
    EXPECT_EQ(recup_visibilite_fenetre_menu(), 0);
    bstate[BS_FENETRE_OUTIL_VISIBLE] = 0;
    EXPECT_EQ(reaffecte_attributs_deroulants(), 4);
    EXPECT_EQ(recup_visibilite_fenetre_outil(), 0);
    bstate[BS_FENETRE_MENU_VISIBLE] = bstate[BS_FENETRE_OUTIL_VISIBLE] = 1;
    EXPECT_EQ(reaffecte_attributs_deroulants(), 4);
    EXPECT_EQ(recup_visibilite_fenetre_menu(), 1);
    EXPECT_EQ(recup_visibilite_fenetre_outil(), 1);
    bstate[BS_MENU_FIXE_BIT0] = 1;
    EXPECT_EQ(reaffecte_attributs_deroulants(), 2);
    EXPECT_EQ(grx_get_menu_fixe(), 1);
    EXPECT_EQ(positions()[DEROU_MENU][2], IX + 10);
    istate[IS_LARGEUR_ICONE] = 32;
    istate[IS_HAUTEUR_ICONE] = 32;
    testing::internal::CaptureStdout();
    EXPECT_EQ(reaffecte_attributs_deroulants(), 1);
    testing::internal::GetCapturedStdout();
    settle();
    EXPECT_EQ(positions()[DEROU_MENU][2], 32 + 10);
    EXPECT_EQ(positions()[DEROU_OUTILS][2], 9 * 32);
    // The toggle: embedded windows float and floating ones embed.
    grx_inverse_menu_fixe();
    EXPECT_EQ(grx_get_menu_fixe(), 0);
    grx_inverse_menu_fixe();
    EXPECT_EQ(grx_get_menu_fixe(), 3);
}

// Pixels of icon colour c in a 16-colour bitmap file, read here from its bytes.
int pixels_de_couleur(const std::string& chemin, int c)
{
    std::ifstream f(chemin, std::ios::binary);
    std::vector<unsigned char> o((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t i) { return o[i] | o[i + 1] << 8 | o[i + 2] << 16 | unsigned(o[i + 3]) << 24; };
    if (o.size() < 54 || o[28] != 4)
        return -1;
    unsigned debut = u32(10), l = u32(18), h = u32(22), ligne = (l + 7) / 8 * 4;
    // Icon colours 1 and 4, 3 and 6, 9 and 12, 11 and 14 trade places in the file's palette.
    const int win[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    int n = 0;
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < l; x++) {
            unsigned char b = o[debut + y * ligne + x / 2];
            n += win[x % 2 ? b & 15 : b >> 4] == c;
        }
    return n;
}

TEST_F(MenuWindows, IconsAreShownOnTheirButtons)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    // Red (icon colour 12) lies in the middle of these icons, where a button shows its picture.
    struct Cas {
        int nofo;
        const char* icone;
    } cas[] = {{203, "M_POINT.BMP"}, {21, "M_ZPLUS.BMP"}, {204, "M_PINT.BMP"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.icone);
        int attendu = pixels_de_couleur(icones_ + "/" + c.icone, 12);
        ASSERT_GT(attendu, 0);
        int b = c.nofo == 204 ? -1 : bouton_de(c.nofo);
        if (b < 0) {
            ouvre_fenetre_derou(0, 500, 500, 3 * IX, IY);
            settle();
            b = bouton_de(c.nofo);
        }
        ASSERT_GE(b, 0);
        settle();
        Window w = XtWindow(grx_recup_objet_bout(b));
        XImage* im = XGetImage(peer_, w, 0, 0, IX, IY, AllPlanes, ZPixmap);
        ASSERT_NE(im, nullptr);
        int rouges = 0;
        for (int y = 0; y < IY; y++)
            for (int x = 0; x < IX; x++)
                rouges += (XGetPixel(im, x, y) & 0xFFFFFF) == 0xFF0000;
        XDestroyImage(im);
        EXPECT_EQ(rouges, attendu);
    }
}

TEST_F(MenuWindows, ChosenColourIsShownOnTheColourIcons)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int b = bouton_de(11);
    ASSERT_GE(b, 0);
    auto rouges = [&](int nobou) {
        settle();
        XImage* im = XGetImage(peer_, XtWindow(grx_recup_objet_bout(nobou)), 0, 0, IX, IY, AllPlanes, ZPixmap);
        int n = 0;
        for (int y = 0; y < IY; y++)
            for (int x = 0; x < IX; x++)
                n += (XGetPixel(im, x, y) & 0xFFFFFF) == 0xFF0000;
        XDestroyImage(im);
        return n;
    };
    EXPECT_EQ(rouges(b), 0);
    int x = 0, y = 0;
    ENTREE e{};
    presse(b, IX / 2, IY / 2, &x, &y, &e);
    zvtest::fake_motion(peer_, x + 8, y);
    pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
    ASSERT_TRUE(view_ouverte());
    pompe_un_peu();
    int rouge = bouton_partout(14);
    ASSERT_GE(rouge, 0);
    survole(rouge);
    EXPECT_EQ(relache(&e), 2);
    EXPECT_EQ(e.no_fo, 14);
    EXPECT_GT(rouges(b), 0) << "the menu window's colour icon takes the red one";
}

TEST_F(MenuWindows, DragShowsThePressedIconsPullDownWhereverThePointerGoes)
{
    ASSERT_EQ(ouvre(), 0) << sortie_;
    int lignes = bouton_de(211), cercles = bouton_de(231);
    int x = 0, y = 0, cx = 0, cy = 0;
    ENTREE e{};
    presse(lignes, IX / 2, IY / 2, &x, &y, &e);
    // One jump onto another main icon: its position there is in that icon's frame.
    racine_bouton(cercles, IX / 2, IY / 2, &cx, &cy);
    zvtest::fake_motion(peer_, cx, cy);
    pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
    ASSERT_TRUE(view_ouverte());
    pompe_un_peu();
    EXPECT_GE(bouton_partout(213), 0);
    EXPECT_EQ(bouton_partout(233), -1);
    zvtest::fake_motion(peer_, 1100, 100);
    pompe_un_peu();
    relache(&e);
}

}  // namespace

// The label strip of the view window: the Motif label among the children of the window that
// holds a button of the pull-down.
Widget bandeau_view(int entree)
{
    Widget w = grx_recup_objet_bout(entree);
    if (!w)
        return nullptr;
    WidgetList enfants = nullptr;
    Cardinal n = 0;
    XtVaGetValues(XtParent(w), XmNchildren, &enfants, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
        if (XmIsLabel(enfants[i]) && !XmIsDrawnButton(enfants[i]) && !XmIsPushButton(enfants[i]))
            return enfants[i];
    return nullptr;
}

std::string texte_label(Widget w)
{
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    char* t = nullptr;
    std::string r;
    if (s && XmStringGetLtoR(s, const_cast<char*>("tag1"), &t) && t) {
        r = t;
        XtFree(t);
    }
    if (s)
        XmStringFree(s);
    return r;
}

// Pixels of a window that differ from its top-left one: the ink of the text written on it.
int encre(Display* d, Widget w)
{
    Dimension l = 0, h = 0;
    XtVaGetValues(w, XmNwidth, &l, XmNheight, &h, nullptr);
    XImage* im = XGetImage(d, XtWindow(w), 0, 0, l, h, AllPlanes, ZPixmap);
    if (!im)
        return -1;
    const unsigned long fond = XGetPixel(im, 0, 0);
    int n = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < l; x++)
            n += XGetPixel(im, x, y) != fond;
    XDestroyImage(im);
    return n;
}

// During a drag the entry under the pointer is named on a strip of the pull-down itself, which
// the user sees under any window manager; it is blanked off the entries, and the title of the
// menu window, named by its icon at the press, is put back as soon as the pointer is on the
// pull-down. Escape ends the drag and leaves no label.
TEST_F(MenuWindows, PullDownNamesTheEntryUnderThePointerOnItsOwnStrip)
{
    for (int incruste : {0, 1}) {
        SCOPED_TRACE(incruste ? "embedded" : "floating");
        bstate[BS_MENU_FIXE_BIT0] = incruste;
        ASSERT_EQ(ouvre(), 0) << sortie_;
        const int cercles = bouton_de(231);
        ASSERT_GE(cercles, 0);
        char repos[256] = "", titre[256] = "";
        if (incruste)
            recup_chaine_copyright(repos);
        else
            strcpy(repos, " ");
        int x = 0, y = 0;
        ENTREE e{};
        presse(cercles, IX / 2, IY / 2, &x, &y, &e);
        pompe_un_peu();
        const int menu = Memonofen;
        grx_recup_titre_fenetre(menu, titre);
        EXPECT_STREQ(titre, "Circles") << "the pressed icon is named in the menu window's title";
        zvtest::fake_motion(peer_, x + 6, y);
        pompe(&e, [&](const _GRX_EVENEMENT&, int) { return view_ouverte(); });
        ASSERT_TRUE(view_ouverte());
        pompe_un_peu();
        const int arc = bouton_partout(233), chanfrein = bouton_partout(218);
        ASSERT_GE(arc, 0);
        ASSERT_GE(chanfrein, 0);
        Widget bandeau = bandeau_view(arc);
        ASSERT_NE(bandeau, nullptr);
        // The strip lies over the row of icons and is as wide as the longest label needs.
        Position bx = 0, by = 0, ex = 0, ey = 0;
        Dimension bl = 0;
        XtVaGetValues(bandeau, XmNx, &bx, XmNy, &by, XmNwidth, &bl, nullptr);
        XtVaGetValues(grx_recup_objet_bout(arc), XmNx, &ex, XmNy, &ey, nullptr);
        EXPECT_LT(by, ey);
        EXPECT_GE(int(bl), int(strlen("Arc by 3 points")) * grx_recup_lar_carac_alpha());
        struct Vu {
            int bouton;
            const char* texte;
        } vus[] = {{arc, "Arc"}, {chanfrein, "Chamfer"}, {bouton_partout(235), "Arc by 3 points"}};
        int encres[3] = {0, 0, 0};
        for (int k = 0; k < 3; k++) {
            SCOPED_TRACE(vus[k].texte);
            survole(vus[k].bouton);
            settle();
            EXPECT_EQ(texte_label(bandeau), vus[k].texte);
            encres[k] = encre(peer_, bandeau);
            EXPECT_GT(encres[k], 0) << "the label is drawn";
            grx_recup_titre_fenetre(menu, titre);
            EXPECT_STREQ(titre, repos) << "the menu window's title is put back";
        }
        // A longer label takes more ink.
        EXPECT_LT(encres[0], encres[1]);
        EXPECT_LT(encres[1], encres[2]);
        if (incruste)
            screenshot("menu_libelle_view");
        // The pointer on the strip, off the entries: no label.
        int sx = 0, sy = 0;
        Window enfant = 0;
        XTranslateCoordinates(peer_, XtWindow(bandeau), DefaultRootWindow(peer_), 2, 2, &sx, &sy, &enfant);
        zvtest::fake_motion(peer_, sx - 1, sy);
        zvtest::fake_motion(peer_, sx, sy);
        pompe_un_peu();
        settle();
        EXPECT_EQ(texte_label(bandeau), " ");
        EXPECT_EQ(encre(peer_, bandeau), 0);
        // Back on an entry, then Escape, as the input engine passes it: the drag ends, nothing
        // is chosen, every title is at rest.
        survole(arc);
        EXPECT_EQ(texte_label(bandeau), "Arc");
        _GRX_EVENEMENT echap{};
        echap.carac_appui.type_evenement = GRX_EVT_TOUCHE;
        echap.carac_appui.nofen = principale_;
        echap.carac_appui.nobou = -1;
        echap.carac_appui.carac = 27;
        ENTREE avant = e;
        EXPECT_EQ(gere_action_menu(echap, &e), 0);
        EXPECT_FALSE(view_ouverte());
        EXPECT_EQ(memcmp(&e, &avant, sizeof e), 0);
        grx_recup_titre_fenetre(menu, titre);
        EXPECT_STREQ(titre, repos);
        zvtest::fake_button(peer_, 1, false);
        pompe_un_peu();
        EXPECT_EQ(memcmp(&e, &avant, sizeof e), 0) << "the release after Escape chooses nothing";
        ferme_fenetre_menu();
    }
}

// Resting on an icon of the menu window names it in the title of that window; leaving the
// window, for the main window or beyond every window of the modeller, puts the title back.
TEST_F(MenuWindows, TheLabelGoesWhenThePointerLeavesTheMenuWindow)
{
    bstate[BS_MENU_FIXE_BIT0] = 1;
    ASSERT_EQ(ouvre(), 0) << sortie_;
    char repos[256] = "", titre[256] = "";
    recup_chaine_copyright(repos);
    const int lignes = bouton_de(211);
    ASSERT_GE(lignes, 0);
    survole(lignes);
    // The embedded menu window's title is the main window's.
    const int menu = Memonofen;
    ASSERT_GE(menu, 0);
    grx_recup_titre_fenetre(menu, titre);
    EXPECT_STREQ(titre, "Lines");
    // Off the button onto the root window, where the modeller gets no motion: its leave does it.
    zvtest::fake_motion(peer_, grx_recup_lar_ecran() - 2, grx_recup_hau_ecran() - 2);
    pompe_un_peu();
    grx_recup_titre_fenetre(menu, titre);
    EXPECT_STREQ(titre, repos);
    survole(lignes);
    grx_recup_titre_fenetre(menu, titre);
    EXPECT_STREQ(titre, "Lines");
}
