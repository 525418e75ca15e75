// Display, dialogue, input and search of the programming interface on a private X server: the
// user's keys and clicks played by XTest while an operation waits, pixels read back.
#include "gx_test.h"
#include "io_fme_fixture.h"

#include "ag_dia.h"
#include "agc_dia.h"
#include "ba_clc.h"
#include "ba_msg.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Prompts the tests give the message file: each question's answers tell which one was asked.
const char* const messages_essai[] = {
    "|0|1|Q1 -Beta-Alpha|",
    "|0|2|Point or value: |",
    "|0|115|Q115 -Alpha-Beta|",
    "|0|7001|Q7001 -Gamma-Alpha-Beta|",
    "|0|7002|Pick the contour: |",
    "|3|7003|Group three: |",
};

// The file's messages must come in order of group and number: the test's are merged in.
void ajoute_messages(const fs::path& fichier)
{
    std::vector<std::string> tete, lignes;
    {
        std::ifstream f(fichier);
        for (std::string l; std::getline(f, l);)
            (l.empty() || l[0] != '|' ? tete : lignes).push_back(l);
    }
    for (const char* l : messages_essai)
        lignes.emplace_back(l);
    auto cle = [](const std::string& l) {
        int g = 0, n = 0;
        sscanf(l.c_str(), "|%d|%d|", &g, &n);
        return std::pair(g, n);
    };
    std::stable_sort(lignes.begin(), lignes.end(),
                     [&](const std::string& a, const std::string& b) { return cle(a) < cle(b); });
    std::ofstream f(fichier, std::ios::trunc);
    for (const auto& l : tete)
        f << l << "\n";
    for (const auto& l : lignes)
        f << l << "\n";
}

class Dialogue : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        // The shipped messages, with the prompts of the tests added.
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ajoute_messages(rep_.path() / "MSG_MESS.DAT");
        std::string msg = rep_.path().string();
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_er_open(msg.c_str(), t), 0) << t;
        ASSERT_EQ(f_me_open(msg.c_str(), t), 0) << t;
        snprintf(sstate[6], LONG_SSTATE, "%s", msg.c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[380] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        ASSERT_GE(Zone_info.Bou_mess.nobou, 0) << "no message line";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        annule_double_clic();
        affecte_inter_clic(0);
        ag_raz_buffers();
        settle();
    }
    void TearDown() override
    {
        agt_entree_essai = nullptr;
        ag_raz_buffers();
        if (!HasFatalFailure() || g_ > 0) {
            ferme_fenetre_liste();
            ferme_fenetre_message();
        }
        memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        annule_double_clic();
        efface_question(0);
        memo_mess[0] = memo_fonction[0] = 0;
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    void vers(int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void vers_bouton(int nobou)
    {
        Widget w = grx_recup_objet_bout(nobou);
        ASSERT_NE(w, nullptr);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(w), &a);
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, XtWindow(w), DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry,
                              &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void clic(unsigned b = 1)
    {
        zvtest::fake_button(peer_, b, true);
        zvtest::fake_button(peer_, b, false);
    }
    void tape(const char* texte)
    {
        for (const char* p = texte; *p; p++) {
            KeySym s = static_cast<unsigned char>(*p);
            KeyCode c = XKeysymToKeycode(peer_, s);
            unsigned m = XkbKeycodeToKeysym(peer_, c, 0, 0) == s ? 0 : ShiftMask;
            zvtest::fake_key(peer_, s, m);
        }
    }
    void touche(KeySym s) { zvtest::fake_key(peer_, s); }
    void saisit(const char* texte)
    {
        vers_bouton(Zone_info.Bou_saisie.nobou);
        clic();
        tape(texte);
        touche(XK_Return);
    }
    Window attend_fenetre(const char* nom)
    {
        auto limite = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < limite) {
            if (Window w = gxtest::cherche(peer_, DefaultRootWindow(peer_), nom))
                return w;
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }
    // Runs the operation here while a second thread plays the user's script; Escape from a third
    // client when the script's events were lost, so that nothing waits for ever.
    int joue(const std::function<int()>& operation, const std::function<void()>& script)
    {
        std::atomic<bool> fini{false};
        std::thread utilisateur([&] {
            script();
            for (int i = 0; i < 3000 && !fini; ++i)
                std::this_thread::sleep_for(10ms);
            if (fini)
                return;
            Display* d = XOpenDisplay(DisplayString(peer_));
            for (int i = 0; d && i < 20 && !fini; ++i) {
                zvtest::fake_key(d, XK_Escape);
                std::this_thread::sleep_for(500ms);
            }
            if (d)
                XCloseDisplay(d);
        });
        int r = operation();
        fini = true;
        utilisateur.join();
        return r;
    }
    // User coordinates of pixel (x, y counted down) of window g_, from the server's geometry.
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(g_)))), &a);
        select_fenetre(g_);
        systouser(x, a.height - y, xu, yu);
    }
    // All three exchange buffers are zero.
    static bool buffers_vides()
    {
        for (int i = 0; i < 10; i++)
            if (bufi[i] != 0 || bufr[i] != 0.0)
                return false;
        return bufs[0] == '\0';
    }
    static void remplit_buffers()
    {
        for (int i = 0; i < 10; i++)
            bufr[i] = i + 0.5;
        snprintf(bufs, sizeof bufs, "left over");
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int g_ = -1;
};

// An answer record whose every field holds something, so that clearing shows.
AGT_ENTREE entree_sale()
{
    AGT_ENTREE e;
    memset(&e, 0, sizeof e);
    init_param_mire(&e.mire);
    e.fen = 99;
    e.iclav = 98;
    e.ires = 97;
    e.xut = -1.25;
    e.yut = -2.5;
    for (int i = 0; i < NB_TABVN; i++)
        e.tabvn[i] = 100 + i;
    snprintf(e.chaine, sizeof e.chaine, "stale");
    return e;
}

TEST(InitEntrees, ClearsTheAnswerFieldsAndKeepsThePicker)
{
    AGT_ENTREE e = entree_sale();
    e.mire.t = 65;
    e.mire.fen = 3;
    e.mire.e1[0] = 4.5;
    AGT_ENTREE avant = e;
    EXPECT_EQ(init_entrees(&e), 0);
    EXPECT_EQ(e.fen, 0);
    EXPECT_EQ(e.iclav, 0);
    EXPECT_EQ(e.ires, 0);
    EXPECT_EQ(e.xut, 0.0);
    EXPECT_EQ(e.yut, 0.0);
    for (double v : e.tabvn)
        EXPECT_EQ(v, 0.0);
    EXPECT_STREQ(e.chaine, "");
    EXPECT_EQ(memcmp(&e.mire, &avant.mire, sizeof e.mire), 0);
}

// Each kind of input through the real input engine: what the user does, and what the request
// holds afterwards. The prompts of the questions tell which message was asked: message 115 has
// "Alpha" as its second answer, message 1 as its third.
TEST_F(Dialogue, EachKindAnsweredThroughTheInputEngine)
{
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    struct Case {
        const char* nom;
        int genre;
        int prompt;  // bufi[0]
        std::function<void()> script;
        std::function<void(int code, const AGT_ENTREE&)> verifie;
    } cases[] = {
        {"question with its default prompt 115", 1, 0,
         [&] { attend_fenetre("Question"), vers(300, 200), tape("a"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.ires, 2);
         }},
        {"question with a prompt of the caller", 1, 7001,
         [&] { attend_fenetre("Question"), vers(300, 200), tape("a"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.ires, 3);
         }},
        {"point by a click", 2, 0, [&] { vers(150, 100), clic(); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.fen, g_);
             EXPECT_DOUBLE_EQ(e.xut, xu);
             EXPECT_DOUBLE_EQ(e.yut, yu);
         }},
        {"point asked, Escape cancels", 2, 0, [&] { vers(300, 200), touche(XK_Escape); },
         [&](int code, const AGT_ENTREE&) { EXPECT_EQ(code, 17); }},
        {"point or value: one value typed", 3, 0, [&] { saisit("2*3"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.iclav, 1);
             EXPECT_DOUBLE_EQ(e.tabvn[0], 6);
         }},
        {"point or values: three values typed", 4, 0, [&] { saisit("1;2.5;-4"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.iclav, 3);
             EXPECT_DOUBLE_EQ(e.tabvn[0], 1);
             EXPECT_DOUBLE_EQ(e.tabvn[1], 2.5);
             EXPECT_DOUBLE_EQ(e.tabvn[2], -4);
             EXPECT_EQ(e.tabvn[3], 0.0);
         }},
        {"point or values: a click", 4, 0, [&] { vers(150, 100), clic(); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.fen, g_);
             EXPECT_DOUBLE_EQ(e.xut, xu);
         }},
        {"text", 5, 0, [&] { saisit("CONTOUR 2"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_STREQ(e.chaine, "CONTOUR 2");
         }},
        {"point or text: text", 6, 0, [&] { saisit("abc"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_STREQ(e.chaine, "abc");
             EXPECT_EQ(e.iclav, 1);
         }},
        {"point or text: a click", 6, 0, [&] { vers(150, 100), clic(); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_DOUBLE_EQ(e.yut, yu);
             EXPECT_STREQ(e.chaine, "");
         }},
        {"values", 7, 0, [&] { saisit("12.5"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_DOUBLE_EQ(e.tabvn[0], 12.5);
         }},
        {"values asked, F9 chosen instead", 7, 0, [&] { vers(300, 200), touche(XK_F9); },
         [&](int code, const AGT_ENTREE&) { EXPECT_EQ(code, NOFO_F9); }},
        {"question of three answers, default prompt 1", 8, 0,
         [&] { attend_fenetre("Question"), vers(300, 200), tape("a"); },
         [&](int, const AGT_ENTREE& e) { EXPECT_EQ(e.ires, 3); }},
        {"text without a picker", 9, 0, [&] { saisit("NAME"); },
         [&](int, const AGT_ENTREE& e) { EXPECT_STREQ(e.chaine, "NAME"); }},
        {"question with its message, default prompt 1", 10, 0,
         [&] { attend_fenetre("Question"), vers(300, 200), tape("b"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.ires, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        AGT_ENTREE e = entree_sale();
        remplit_buffers();
        bufi[0] = c.prompt;
        int code = joue([&] { return agt_entree(c.genre, &e); }, c.script);
        c.verifie(code, e);
        EXPECT_TRUE(buffers_vides());
        efface_question(0);
        settle();
    }
}

// The prompt of a point input goes to the message line, in the group of bufi[1].
TEST_F(Dialogue, PointPromptShownFromItsGroup)
{
    struct Case {
        int prompt, groupe;
        const char* texte;
    } cases[] = {{0, 0, "Point or value:"}, {7002, 0, "Pick the contour:"}, {7003, 3, "Group three:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texte);
        AGT_ENTREE e = entree_sale();
        bufi[0] = c.prompt;
        bufi[1] = c.groupe;
        std::string vu;
        int code = joue([&] { return agt_entree(2, &e); }, [&] { vers(150, 100), clic(); });
        vu = gxtest::texte_bouton(Zone_info.Bou_mess.nobou);
        EXPECT_EQ(code, 0);
        EXPECT_NE(vu.find(c.texte), std::string::npos) << vu;
    }
}

// The picker of the request is given to the engine only when bufi[2] asks for it.
TEST_F(Dialogue, PickerKeptOnlyWhenAsked)
{
    for (int garde : {0, 1}) {
        SCOPED_TRACE(garde);
        AGT_ENTREE e = entree_sale();
        e.mire.t = 65;
        e.mire.fen = g_;
        e.mire.e1[0] = 10;
        e.mire.e1[1] = 20;
        bufi[2] = garde;
        int code = joue([&] { return agt_entree(2, &e); }, [&] { vers(300, 200), touche(XK_Escape); });
        EXPECT_EQ(code, 17);
        PARAM_MIRE vu;
        recup_param_mire(&vu);
        EXPECT_EQ(e.mire.t, garde ? 65 : 0);
        EXPECT_EQ(vu.t, garde ? 65 : 0);
        if (garde) {
            EXPECT_EQ(vu.fen, g_);
            EXPECT_EQ(vu.e1[1], 20);
        }
        annule_param_mire();
    }
}

// A kind outside 1 to 10 asks nothing: no window, no change of the picker, 17.
TEST_F(Dialogue, UnknownKindAsksNothing)
{
    for (int genre : {0, 11, -3}) {
        SCOPED_TRACE(genre);
        AGT_ENTREE e = entree_sale();
        e.mire.t = 65;
        bufi[0] = 7001;
        bufi[2] = 1;
        PARAM_MIRE avant;
        recup_param_mire(&avant);
        EXPECT_EQ(agt_entree(genre, &e), 17);
        PARAM_MIRE apres;
        recup_param_mire(&apres);
        EXPECT_EQ(memcmp(&avant, &apres, sizeof avant), 0);
        EXPECT_EQ(e.ires, 0);
        EXPECT_EQ(e.mire.t, 65);
        EXPECT_TRUE(buffers_vides());
        EXPECT_EQ(gxtest::cherche(peer_, DefaultRootWindow(peer_), "Question"), 0u);
    }
}

// The scripting hook sees the prepared request, the prompt and the group, and stands for the
// routine; the buffers are cleared all the same.
TEST(EntreeScriptee, HookStandsForTheRoutine)
{
    struct Vu {
        int genre, message, groupe, mire_t, fen;
    };
    static std::vector<Vu> vus;
    vus.clear();
    agt_entree_essai = [](int genre, int message, int groupe, AGT_ENTREE* e) {
        vus.push_back({genre, message, groupe, e->mire.t, e->fen});
        e->xut = 7.5;
        return genre == 3 ? 35 : 0;
    };
    // Default prompts of the ten kinds.
    const int defaut[] = {115, 2, 2, 2, 2, 2, 2, 1, 2, 1};
    for (int genre = 1; genre <= 10; genre++) {
        AGT_ENTREE e = entree_sale();
        e.mire.t = 12;
        bufi[1] = 4;
        bufi[2] = genre % 2;
        int r = agt_entree(genre, &e);
        EXPECT_EQ(r, genre == 3 ? 35 : 0);
        EXPECT_EQ(e.xut, 7.5);
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(bufi[i], 0);
    }
    bufi[0] = 321;
    AGT_ENTREE e = entree_sale();
    agt_entree(4, &e);
    agt_entree_essai = nullptr;
    ASSERT_EQ(vus.size(), 11u);
    for (int genre = 1; genre <= 10; genre++) {
        SCOPED_TRACE(genre);
        const Vu& v = vus[genre - 1];
        EXPECT_EQ(v.genre, genre);
        EXPECT_EQ(v.message, defaut[genre - 1]);
        EXPECT_EQ(v.groupe, 4);
        EXPECT_EQ(v.mire_t, genre % 2 ? 12 : 0);
        EXPECT_EQ(v.fen, 0) << "answer fields cleared before the routine";
    }
    EXPECT_EQ(vus[10].message, 321);
    EXPECT_EQ(vus[10].groupe, 0);
}

}  // namespace
