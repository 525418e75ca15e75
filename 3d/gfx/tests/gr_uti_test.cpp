// Break keys, simple waits and picker coordinates on a private X server: keys and clicks played
// through XTest by a second client, the band's fields read back from the window layer.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_msg.h"
#include "bd_cpy.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fme.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

class Attente : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_mess.nobou, 0) << "no message line";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        pixel_units(g_);
        settle();
        // Keys go to the window under the pointer: no window manager gives the focus.
        vers(300, 200);
        settle();
        vide_file();
    }
    void TearDown() override
    {
        arrete_alarme();
        type_progression_bdd = 0;
        if (g_ > 0)
            ferme_fenetre_message();
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    void vers(int x, int y_bas)
    {
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), x, y_bas, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    // Waits, up to 3 s, until the release of that key is in the layer's queue: the presses
    // before it are there too. The release is taken out; the polls look only at presses.
    bool attend_relache(KeySym touche)
    {
        KeyCode code = XKeysymToKeycode(x11_disp, touche);
        auto est_relache = [](Display*, XEvent* e, XPointer c) -> Bool {
            return e->type == KeyRelease && e->xkey.keycode == *reinterpret_cast<KeyCode*>(c);
        };
        auto fin = Horloge::now() + 3000ms;
        XEvent e;
        while (Horloge::now() < fin) {
            XSync(peer_, False);
            XSync(x11_disp, False);
            if (XCheckIfEvent(x11_disp, &e, est_relache, reinterpret_cast<XPointer>(&code)))
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Drops whatever the layer has queued (motions, exposes).
    void vide_file()
    {
        XSync(peer_, False);
        XSync(x11_disp, False);
        grx_flush_tous_evenements();
    }
    // Polls until the poll gives non-zero or the time runs out; 0 then.
    int interroge(const std::function<int()>& poll, std::chrono::milliseconds limite = 3000ms)
    {
        auto fin = Horloge::now() + limite;
        while (Horloge::now() < fin) {
            XSync(peer_, False);
            if (int r = poll())
                return r;
            std::this_thread::sleep_for(2ms);
        }
        return 0;
    }
    // The band's fields are labels: the text as the widget holds it.
    std::string texte(int nobou)
    {
        Widget w = grx_recup_objet_bout(nobou);
        XmString x = nullptr;
        XtVaGetValues(w, XmNlabelString, &x, nullptr);
        char* t = nullptr;
        std::string r;
        if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t)
            r = t;
        XtFree(t);
        if (x)
            XmStringFree(x);
        return r;
    }
    std::string message() { return texte(Zone_info.Bou_mess.nobou); }

    int g_ = -1;
};

// Each key as the window layer codes it, typed for real, and the break code the poll gives.
TEST_F(Attente, EveryBreakKeyGivesItsCode)
{
    struct Cas {
        KeySym touche;
        unsigned modif;
        int code;
    } cas[] = {
        {XK_Escape, 0, 1},     {XK_Return, 0, 2},      {XK_space, 0, 3},     {XK_minus, 0, 4},
        {XK_plus, 0, 5},       {XK_Up, 0, 7},         {XK_Down, 0, 8},      {XK_Right, 0, 9},
        {XK_Left, 0, 10},      {XK_Home, 0, 11},       {XK_End, 0, 12},      {XK_Next, 0, 13},
        {XK_Prior, 0, 14},     {XK_Delete, 0, 15},     {XK_Insert, 0, 16},   {XK_asterisk, 0, 17},
        {XK_slash, 0, 18},     {XK_BackSpace, 0, 19},  {XK_F1, 0, 61},       {XK_F5, 0, 65},
        {XK_F8, 0, 68},        {XK_0, 0, '0'},         {XK_5, 0, '5'},       {XK_9, 0, '9'},
        {XK_period, 0, '.'},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(XKeysymToString(c.touche));
        vide_file();
        touche(c.touche, c.modif);
        EXPECT_EQ(interroge(brkkbd), c.code);
        // Taken from the queue: the engine does not see it again.
        XSync(peer_, False);
        EXPECT_EQ(brkkbd(), 0);
    }
}

// A key with no break code is taken from the queue and gives 0.
TEST_F(Attente, AKeyWithoutBreakCodeIsTakenAndGivesZero)
{
    struct Cas {
        KeySym touche;
        unsigned modif;
        int code;
    } cas[] = {{XK_a, 0, 0}, {XK_A, 0, 0}, {XK_F9, 0, 0}, {XK_Tab, 0, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(XKeysymToString(c.touche));
        vide_file();
        touche(c.touche, c.modif);
        ASSERT_TRUE(attend_relache(c.touche)) << "the key never came";
        // The presses of Shift or Control come first and have no code either; a key the layer
        // does not translate goes on to the main window, as a press the layer sends itself. The
        // polls go on while the layer has events, each time after those it sent have come back.
        std::vector<int> codes;
        for (int i = 0; i < 12; ++i) {
            XSync(x11_disp, False);
            if (XEventsQueued(x11_disp, QueuedAlready) == 0)
                break;
            codes.push_back(brkkbd());
        }
        EXPECT_FALSE(codes.empty());
        EXPECT_EQ(codes, std::vector<int>(codes.size(), c.code));
        XSync(x11_disp, False);
        XEvent e;
        EXPECT_FALSE(XCheckMaskEvent(x11_disp, KeyPressMask, &e)) << "the press is gone from the queue";
    }
}

// Codes that no key of this keyboard gives (Control goes to the menu accelerators), and the
// edges of the function-key range.
TEST(CodesArret, CodesBeyondTheKeyboard)
{
    struct Cas {
        int touche, code;
    } cas[] = {{6, 6}, {0xFFBD, 0}, {0xFFBE, 61}, {0xFFC5, 68}, {0xFFC6, 0}, {47, 18}, {58, 0}, {-1, 0}, {0, 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(retour_brk(c.touche), c.code) << c.touche;
}

// With nothing waiting the polls answer at once and leave the queue as it was.
TEST_F(Attente, NothingWaitingAnswersZeroAtOnce)
{
    vide_file();
    auto debut = Horloge::now();
    int n = 0;
    for (int i = 0; i < 1000; ++i)
        n += brkkbd() != 0 || brkmou() != 0;
    auto duree = Horloge::now() - debut;
    EXPECT_EQ(n, 0);
    EXPECT_LT(duree, 500ms) << "a thousand polls of each";
}

// The mouse poll: minus the button of a press, or the break code of a key.
TEST_F(Attente, MousePollGivesMinusTheButtonOrAKeysCode)
{
    struct Cas {
        const char* quoi;
        unsigned bouton;
        KeySym touche;
        int code;
    } cas[] = {
        {"button 1", 1, 0, -1},
        {"button 3", 3, 0, -3},
        {"Escape", 0, XK_Escape, 1},
        {"digit 7", 0, XK_7, '7'},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        vide_file();
        if (c.bouton)
            zvtest::fake_button(peer_, c.bouton, true);
        else
            touche(c.touche);
        EXPECT_EQ(interroge(brkmou), c.code);
        if (c.bouton)
            zvtest::fake_button(peer_, c.bouton, false);
    }
}

// The wait gives a key's own code, minus a mouse button, or the number of a window closed by the
// window manager; motions before them are dropped.
TEST_F(Attente, WaitForAKeyAClickOrAClosedWindow)
{
    struct Cas {
        const char* quoi;
        std::function<void()> script;
        int attendu;
    } cas[] = {
        {"letter a", [&] { vers(310, 210); vers(320, 220); touche(XK_a); }, 'a'},
        {"Escape", [&] { touche(XK_Escape); }, 27},
        {"Up arrow", [&] { touche(XK_Up); }, 0xFF52},
        {"button 2", [&] { vers(330, 230); clic(2); }, -2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        vide_file();
        EXPECT_EQ(joue(xwait, c.script), c.attendu);
    }
    // A window closed by the manager: its window-layer number comes back.
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.x = 900;
    f.y = 300;
    f.droite = 200;
    f.haut = 100;
    f.type = 3;
    f.attrib = 16;
    snprintf(f.titre, sizeof f.titre, "Closed");
    f.fen_mere = -1;
    grx_cree_fenetre(&f);
    ASSERT_GT(f.nofen, 0);
    grx_attend_creation_fenetre(f.nofen);
    settle();
    vide_file();
    Window shell = XtWindow(grx_recherche_shell(grx_recup_objet_fen(f.nofen)));
    EXPECT_EQ(joue(xwait, [&] { zvtest::send_close_request(peer_, shell); }), f.nofen);
    EXPECT_EQ(grx_recup_objet_fen(f.nofen), nullptr) << "the window is gone";
}

// A typed text ended by Return, a point from button 1 in user coordinates, other buttons passed.
TEST_F(Attente, PointOrTextInAGraphicWindow)
{
    // User coordinates twice the pixels, from an origin of (100, 50).
    put_xut_min(g_, 100);
    put_yut_min(g_, 50);
    put_xutsys(g_, 0.5);
    put_yutsys(g_, 0.5);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(g_)))), &a);
    double x = 0, y = 0;
    char t[256] = "unchanged";
    int genre = -1;
    int f = joue([&] { return ent2dcar(&x, &y, t, &genre); }, [&] { tape("ab1"); touche(XK_Return); });
    EXPECT_EQ(f, g_);
    EXPECT_EQ(genre, 1);
    EXPECT_STREQ(t, "ab1");

    strcpy(t, "unchanged");
    int autre = open_fenetre(850, 1100, 200, 400);
    ASSERT_GT(autre, 0);
    settle();
    select_fenetre(autre);
    vide_file();
    f = joue([&] { return ent2dcar(&x, &y, t, &genre); }, [&] { vers(150, 120); clic(3); vers(240, 160); clic(1); });
    EXPECT_EQ(f, g_);
    EXPECT_EQ(genre, 0);
    EXPECT_STREQ(t, "unchanged");
    // The layer counts y up from the bottom of the window's shell.
    EXPECT_DOUBLE_EQ(x, 100 + (240 - get_xfen_g(g_)) / 0.5);
    EXPECT_DOUBLE_EQ(y, 50 + ((a.height - 160) - get_yfen_b(g_)) / 0.5);
    EXPECT_EQ(get_fenetre(), autre) << "the current window stays";
}

// A new size of the window ends the wait and makes its pixel bounds the whole new size.
TEST_F(Attente, AResizeEndsTheWaitWithTheNewBounds)
{
    int nofen = get_nofen_systeme(g_);
    Window shell = XtWindow(grx_recherche_shell(grx_recup_objet_fen(nofen)));
    put_xfen_g(g_, 7);
    put_yfen_b(g_, 9);
    double x = -1, y = -1;
    char t[256] = "unchanged";
    int genre = -1;
    int f = joue([&] { return ent2dcar(&x, &y, t, &genre); },
                 [&] {
                     XResizeWindow(peer_, shell, 520, 380);
                     XSync(peer_, False);
                 });
    EXPECT_EQ(f, g_);
    EXPECT_TRUE(genre == 16 || genre == 4) << genre;
    int w = 0, h = 0;
    grx_recup_taille_fenetre(nofen, &w, &h);
    EXPECT_EQ(get_xfen_g(g_), 0);
    EXPECT_EQ(get_yfen_b(g_), 0);
    EXPECT_EQ(get_xfen_d(g_), w);
    EXPECT_EQ(get_yfen_h(g_), h);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, shell, &a);
    EXPECT_EQ(a.width, 520);
    EXPECT_STREQ(t, "unchanged");
    EXPECT_EQ(x, -1);
}

// The window order table reaches from window -7 to window 17.
TEST(OrdreFenetres, EntriesFromMinusSevenToSeventeen)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    EXPECT_EQ(initialise_ordfen(), 0);
    EXPECT_EQ(&ordfen[-7], &ordfen_p[0]);
    EXPECT_EQ(&ordfen[17], &ordfen_p[24]);
    desalloue_init();
}

// ---- Picker coordinates.

struct Montre {
    std::string x, y;
};

class Coordonnees : public Attente {
protected:
    void SetUp() override
    {
        Attente::SetUp();
        if (HasFatalFailure())
            return;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        bstate[BS_AFFICHAGE_COORDONNEES] = 1;
        istate[IS_UNITES_NOMBRES] = 1;
        istate[IS_DECIMALES_NOMBRES] = 3;
        rstate[RS_ALTITUDE] = 7.5;
    }
    void TearDown() override
    {
        affecte_tolc(0, 0, 0, 0);
        Attente::TearDown();
    }
    std::string format(double v)
    {
        char t[256];
        clc_convert_to_string(v, t, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        t[8] = 0;
        return t;
    }
    Montre montre() { return {texte(Zone_info.Bou_aff_x.nobou), texte(Zone_info.Bou_aff_y.nobou)}; }
};

TEST_F(Coordonnees, PositionsDirectionsAndValues)
{
    struct Cas {
        const char* quoi;
        int genre, mode;
        double x, y;
        bool reference;
        double e124, e125, e126;
    } cas[] = {
        {"position", 0, 1, 3.25, -4.5, false, 3.25, -4.5, 7.5},
        {"vector", 2, 2, 10, 20, false, 10, 20, 7.5},
        {"from the grid origin", 0, 1, 3, 4, true, 3 - 1.5, 4 - 2.5, 7.5},
        {"polar at the origin", 100, 1, 0, 0, false, 0, 0, 7.5},
        {"polar straight up", 100, 1, 0, 2, false, 2, 90, 7.5},
        {"polar third quadrant", 101, 1, -1, -1, false, std::sqrt(2.0), 225, 7.5},
        {"polar from the grid origin", 100, 2, 1.5, 5.5, true, 3, 90, 7.5},
        {"direction", 0, 3, -2, 0, false, 180, 0, -99},
        {"null direction", 0, 3, 0, 0, false, 0, 0, -99},
        {"value", 0, 4, 12.5, 99, false, 12.5, 0, 0},
        {"value 6", 0, 6, -1, 99, false, -1, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        bstate[BS_DECALAGE_ORIGINE_GRILLE] = c.reference ? 1 : 0;
        rstate[RS_ORIGINE_GRILLE_X] = 1.5;
        rstate[RS_ORIGINE_GRILLE_Y] = 2.5;
        rstate[RS_COORD_AFFICHEE_3] = -99;
        EXPECT_EQ(affichage(c.genre, c.mode, c.x, c.y), 0);
        EXPECT_NEAR(rstate[RS_COORD_AFFICHEE_1], c.e124, 1e-12);
        EXPECT_NEAR(rstate[RS_COORD_AFFICHEE_2], c.e125, 1e-12);
        EXPECT_NEAR(rstate[RS_COORD_AFFICHEE_3], c.e126, 1e-12);
        Montre m = montre();
        EXPECT_EQ(m.x, format(c.e124));
        EXPECT_EQ(m.y, format(c.e125));
    }
}

// Random polar cases against the plain trigonometry.
TEST_F(Coordonnees, PolarAnglesAgainstAtan2)
{
    srand(140);
    for (int i = 0; i < 200; ++i) {
        double x = (rand() % 20001 - 10000) / 100.0, y = (rand() % 20001 - 10000) / 100.0;
        affichage(100, 1, x, y);
        double r = std::hypot(x, y), a = std::atan2(y, x) * 180 / M_PI;
        if (a < 0)
            a += 360;
        ASSERT_NEAR(rstate[RS_COORD_AFFICHEE_1], r, 1e-9) << x << " " << y;
        if (r > tolC) {
            ASSERT_GE(rstate[RS_COORD_AFFICHEE_2], 0.0);
            ASSERT_LT(rstate[RS_COORD_AFFICHEE_2], 360.0);
            ASSERT_NEAR(std::fmod(rstate[RS_COORD_AFFICHEE_2] - a + 720 + 180, 360) - 180, 0, 1e-9) << x << " " << y;
        }
    }
}

// Switched off, or in an unknown mode, nothing changes: state and band both as before.
TEST_F(Coordonnees, SwitchedOffOrUnknownModeChangesNothing)
{
    affichage(0, 1, 1, 2);
    std::vector<double> avant(rstate, rstate + nbt_rstate);
    Montre m = montre();
    struct Cas {
        int drapeau, mode;
    } cas[] = {{0, 1}, {0, 3}, {0, 4}, {1, 0}, {1, 7}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode);
        bstate[BS_AFFICHAGE_COORDONNEES] = c.drapeau;
        affichage(100, c.mode, 55, 66);
        EXPECT_EQ(std::vector<double>(rstate, rstate + nbt_rstate), avant);
        EXPECT_EQ(montre().x, m.x);
        EXPECT_EQ(montre().y, m.y);
    }
}

// ---- Progress text.

TEST_F(Attente, ProgressTextOfEachKind)
{
    struct Cas {
        int genre, nombre;
        double valeur;
        const char* texte;
        const char* montre;
    } cas[] = {
        {1, 0, 0.996, nullptr, "100 %"}, {2, 0, 0.424, nullptr, "42 %"}, {3, 0, 2.5, nullptr, "3"},
        {3, 0, 2.49, nullptr, "2"},      {4, 0, 0, "Reading", "Reading"}, {5, 3, 0, nullptr, "300 %"},
        {6, 17, 0, nullptr, "17"},       {0, 5, 5, "x", "17"},            {7, 5, 5, "x", "17"},
        {-1, 5, 5, "x", "17"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.genre);
        affiche_progression_type(c.genre, c.nombre, c.valeur, c.texte);
        EXPECT_EQ(message(), c.montre);
    }
}

// The alarm only raises a flag: the text changes at the next poll of the break key, never in the
// handler itself.
TEST_F(Attente, TheAlarmHandlerLeavesTheTextToThePoll)
{
    change_message("before");
    type_progression_bdd = 3;
    reel_progression_bdd = 41;
    demarre_alarme(100);
    raise(SIGALRM);
    EXPECT_EQ(message(), "before");
    EXPECT_EQ(brkkbd(), 0);
    EXPECT_EQ(message(), "41");
    reel_progression_bdd = 43.6;
    EXPECT_EQ(brkkbd(), 0);
    EXPECT_EQ(message(), "41") << "no alarm since";
    // The end shows the last value, then clears the kind.
    EXPECT_EQ(arrete_alarme(), 0);
    EXPECT_EQ(message(), "44");
    EXPECT_EQ(type_progression_bdd, 0);
}

// A busy loop that does nothing but poll the break key sees the count once a second.
TEST_F(Attente, ABusyLoopShowsTheCountAboutOnceASecond)
{
    change_message("start");
    type_progression_bdd = 3;
    reel_progression_bdd = 0;
    demarre_alarme(1);
    std::vector<std::pair<double, std::string>> vus;
    auto debut = Horloge::now();
    std::string dernier = message();
    while (Horloge::now() - debut < 3500ms) {
        reel_progression_bdd += 1;
        brkkbd();
        std::string m = message();
        if (m != dernier) {
            vus.emplace_back(std::chrono::duration<double>(Horloge::now() - debut).count(), m);
            dernier = m;
        }
    }
    arrete_alarme();
    ASSERT_GE(vus.size(), 3u) << "three seconds, three texts";
    ASSERT_LE(vus.size(), 4u);
    for (size_t i = 0; i < vus.size(); ++i) {
        EXPECT_NEAR(vus[i].first, 1.0 * double(i + 1), 0.35) << vus[i].second;
        // The text is the count: increasing.
        if (i > 0) {
            EXPECT_GT(std::stod(vus[i].second), std::stod(vus[i - 1].second));
        }
    }
}

}  // namespace
