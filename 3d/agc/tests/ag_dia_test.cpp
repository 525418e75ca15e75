// Display, dialogue, input and search of the programming interface on a private X server: the
// user's keys and clicks played by XTest while an operation waits, pixels read back.
#include "gx_test.h"
#include "io_fme_fixture.h"

#include "ag_dia.h"
#include "ag_script_recherche.h"
#include "ba_trc.h"
#include "zvco.h"
#include "zvsu.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_rch.h"
#include "gr_uti.h"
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
#include <iterator>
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
// Number 7100 exists in two groups with texts of different lengths, so the width of the error
// window is enough to tell which group was read.
const char* const erreurs_essai[] = {
    "|0|7100|Short|",
    "|2|7100|A longer error text of group two|",
};

// The file's messages must come in order of group and number: the test's are merged in.
class Dialogue : public gxtest::Graphics {
protected:
    // Builds the whole chain an input needs: a private copy of the messages, the message and entry
    // windows, and one drawing window g_ with a known scale. Each stage is asserted, because the
    // scripts of the tests click and type into these windows.
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested here
        // before anything uses the display.
        if (HasFatalFailure())
            return;
        // The shipped messages, with the prompts of the tests added.
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", messages_essai, std::size(messages_essai));
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs_essai, std::size(erreurs_essai));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        // The separator is global state, so it is saved for TearDown. It is set to a semicolon
        // because the tests type their lists with it, as in "1;2.5;-4".
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        ASSERT_GE(Zone_info.Bou_mess.nobou, 0) << "no message line";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        // The window spans 600 by 400 pixels, so the scale is nominally one user unit per pixel.
        // Tests still take their expected coordinates from attendu, which reads the height the
        // window really has.
        setscale(0, 600, 0, 400);
        annule_double_clic();
        affecte_inter_clic(0);
        ag_raz_buffers();
        delai_script_ = std::chrono::milliseconds(400);
        settle();
    }
    void TearDown() override
    {
        // The hook is global too: left set, it would answer in place of the input engine in the
        // next test.
        agt_entree_essai = nullptr;
        ag_raz_buffers();
        if (!HasFatalFailure() || g_ > 0) {
            ferme_fenetre_liste();
            ferme_fenetre_message();
        }
        memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        annule_double_clic();
        efface_question(0);
        // Empties the remembered message and function texts so that the next test does not inherit
        // them.
        memo_mess[0] = memo_fonction[0] = 0;
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // Moves the pointer to pixel (x, y) of g_, with y counted down. The motion is played in root
    // coordinates, so the position is first translated from the window to the root wherever the
    // window stands.
    void vers(int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    // User coordinates of pixel (x, y counted down) of window g_, from the server's geometry.
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(g_)))), &a);
        select_fenetre(g_);
        // User coordinates count y upward while the pixel counts it downward, hence the
        // subtraction: in a window 400 high, pixel row 100 is passed as 300. systouser takes no
        // window argument, so g_ is selected first.
        systouser(x, a.height - y, xu, yu);
    }
    // All three exchange buffers are zero.
    static bool buffers_vides()
    {
        // The text buffer counts as empty as soon as its first character is the terminator; bytes
        // behind it are not looked at.
        for (int i = 0; i < 10; i++)
            if (bufi[i] != 0 || bufr[i] != 0.0)
                return false;
        return bufs[0] == '\0';
    }
    // Leaves bufi alone, so a caller may set its request slots before or after this call. The
    // reals start at 0.5, so slot 0 also shows whether it was cleared.
    static void remplit_buffers()
    {
        for (int i = 0; i < 10; i++)
            bufr[i] = i + 0.5;
        snprintf(bufs, sizeof bufs, "left over");
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    // Stays at -1 until the drawing window is open, which lets TearDown tell how far SetUp came.
    int g_ = -1;
};

// An answer record whose every field holds something, so that clearing shows.
AGT_ENTREE entree_sale()
{
    AGT_ENTREE e;
    // Zeroed first so that the bytes no later line sets have a known value; the fields checked by
    // the tests are then given nonzero ones.
    memset(&e, 0, sizeof e);
    init_param_mire(&e.mire);
    e.fen = 99;
    e.iclav = 98;
    e.ires = 97;
    e.xut = -1.25;
    e.yut = -2.5;
    // Starting at 100 keeps slot 0 nonzero as well.
    for (int i = 0; i < NB_TABVN; i++)
        e.tabvn[i] = 100 + i;
    snprintf(e.chaine, sizeof e.chaine, "stale");
    return e;
}

TEST(InitEntrees, ClearsTheAnswerFieldsAndKeepsThePicker)
{
    // The picker gets nonzero values of its own, so the byte comparison at the end would notice if
    // init_entrees cleared it along with the answers.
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
    // Computed once for pixel (150, 100), the same pixel the clicking cases use, so the expected
    // point does not depend on the code being tested.
    attendu(150, 100, &xu, &yu);
    // For each case, script plays the user while agt_entree waits, and verifie then judges the
    // return code and the request. A prompt of 0 leaves the choice of message to the kind.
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
             // The rank counts the text before the first dash as 1. In "Q7001 -Gamma-Alpha-Beta"
             // Gamma is therefore 2 and Alpha 3, whereas Alpha in message 115 comes right after
             // the title and is 2.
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
             // What is typed is evaluated as an expression, so "2*3" arrives as the single value 6
             // and iclav counts one value.
             EXPECT_DOUBLE_EQ(e.tabvn[0], 6);
         }},
        {"point or values: three values typed", 4, 0, [&] { saisit("1;2.5;-4"); },
         [&](int code, const AGT_ENTREE& e) {
             EXPECT_EQ(code, 0);
             EXPECT_EQ(e.iclav, 3);
             EXPECT_DOUBLE_EQ(e.tabvn[0], 1);
             EXPECT_DOUBLE_EQ(e.tabvn[1], 2.5);
             EXPECT_DOUBLE_EQ(e.tabvn[2], -4);
             // The slot held 103 before the call, so the zero proves that values beyond the three
             // typed are cleared and not left from an earlier answer.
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
             // A click leaves the text empty although the request came in with "stale", so a
             // caller can tell a point from a text.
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
             // Beta is the first answer after the title in message 1 and gives 2; had message 115
             // been asked, the same key would have given 3.
             EXPECT_EQ(e.ires, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        AGT_ENTREE e = entree_sale();
        // The buffers are dirtied first and the prompt set afterwards, so the emptiness check
        // below covers every outcome, including the cases ended by Escape and F9.
        remplit_buffers();
        bufi[0] = c.prompt;
        int code = joue([&] { return agt_entree(c.genre, &e); }, c.script);
        c.verifie(code, e);
        EXPECT_TRUE(buffers_vides());
        // Removes the question before the next case, whose script waits for a window of the same
        // name and should meet its own.
        efface_question(0);
        settle();
    }
}

// The prompt of a point input goes to the message line, in the group of bufi[1].
TEST_F(Dialogue, PointPromptShownFromItsGroup)
{
    // Prompt 0 falls back to message 2. Number 7003 is added in group 3 alone, so its text can
    // appear only if bufi[1] was used as the group.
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
        // The prompt is still on the line once the input has ended, so it can be read after the
        // call returns.
        vu = gxtest::texte_bouton(Zone_info.Bou_mess.nobou);
        EXPECT_EQ(code, 0);
        EXPECT_NE(vu.find(c.texte), std::string::npos) << vu;
    }
}

// The picker of the request is given to the engine only when bufi[2] asks for it.
TEST_F(Dialogue, PickerKeptOnlyWhenAsked)
{
    // Escape ends the input without a point, so what remains in the picker comes from the request
    // alone. With bufi[2] at 0 the request's own copy is reset as well, its t going from 65 to 0.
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
        // The engine keeps its picker after the call, so it is dropped here before the next pass
        // or test.
        annule_param_mire();
    }
}

// A kind outside 1 to 10 asks nothing: no window, no change of the picker, 17.
TEST_F(Dialogue, UnknownKindAsksNothing)
{
    // The values lie just below and just above the valid range, plus a negative one. The call is
    // made directly, with no script, because nothing may wait for the user.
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
        // Even a refused kind clears the answer fields, here from 97 to 0, while the picker in the
        // request keeps its 65 although bufi[2] was set.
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
    // The lambda below captures nothing, so it can reach the list only because the list is static.
    // A static outlives the test body, hence the clear before use.
    static std::vector<Vu> vus;
    vus.clear();
    agt_entree_essai = [](int genre, int message, int groupe, AGT_ENTREE* e) {
        vus.push_back({genre, message, groupe, e->mire.t, e->fen});
        e->xut = 7.5;
        // One kind answers 35 so that the test can see the hook's return code passed on unchanged.
        return genre == 3 ? 35 : 0;
    };
    // Default prompts of the ten kinds.
    const int defaut[] = {115, 2, 2, 2, 2, 2, 2, 1, 2, 1};
    // The group is set again in each pass because the call clears the buffers. bufi[2] is 1 for
    // odd kinds only: kind 3 must hand over the picker with t at 12, kind 2 with t at 0.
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
    // Only the prompt is set here. The previous call cleared the group, so this one must arrive
    // with group 0 and not 4.
    bufi[0] = 321;
    AGT_ENTREE e = entree_sale();
    agt_entree(4, &e);
    // Removed before the assertion below, which would leave the function on failure with the hook
    // still in place.
    agt_entree_essai = nullptr;
    // Ten kinds with their default prompts, plus one call with the caller's prompt.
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


// The message line: blanked, then the text trimmed and followed by one blank; bufi[0] set polls
// the keyboard and returns at once, bufi[1] set keeps the text.
TEST_F(Dialogue, MessageLine)
{
    const std::string blanc(79, ' ');
    // An empty text still yields its one trailing blank. A text of 300 characters is cut to 254,
    // which with the blank makes 255. With garde at 0 only the 79 blanks remain.
    struct Case {
        std::string texte;
        int garde;
        std::string ligne;
    } cases[] = {
        {"  Part done  ", 1, "Part done "},
        {"Saved", 0, blanc},
        {"", 1, " "},
        {std::string(300, 'x'), 1, std::string(254, 'x') + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texte);
        // With bufi[0] set the call does not wait, so it runs without a script. remplit_buffers
        // can follow because it does not touch bufi.
        bufi[0] = 1;
        bufi[1] = c.garde;
        remplit_buffers();
        std::string appel = c.texte;
        EXPECT_EQ(agt_affiche(appel.c_str()), 0);
        EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_mess.nobou), c.ligne);
        // Trimming and cutting must happen in a copy; the caller's text has to come back
        // unchanged.
        EXPECT_EQ(appel, c.texte);
        EXPECT_TRUE(buffers_vides());
    }
}

// Without bufi[0] the line waits for a key or a click: the key's code, or the button negated.
TEST_F(Dialogue, MessageLineAndPauseWait)
{
    // Keys give positive codes and buttons negative ones, so one return value serves both: q gives
    // its character code, the right button gives -3.
    struct Case {
        const char* nom;
        bool pause;
        std::function<void()> script;
        int attendu;
    } cases[] = {
        {"a key ends the message", false, [&] { vers(300, 200), tape("q"); }, 'q'},
        {"a click ends the message", false, [&] { vers(300, 200), clic(1); }, -1},
        {"the pause ends on a key", true, [&] { vers(300, 200), tape("7"); }, '7'},
        {"the pause ends on the right button", true, [&] { vers(300, 200), clic(3); }, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // Keeps the text on the line after the wait, so that it can still be read below.
        bufi[1] = 1;
        int r = joue([&] { return c.pause ? agt_pause() : agt_affiche("Look"); }, c.script);
        EXPECT_EQ(r, c.attendu);
        if (!c.pause) {
            EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_mess.nobou), "Look ");
            EXPECT_TRUE(buffers_vides());
        } else {
            EXPECT_EQ(bufi[1], 1) << "the pause reads no slot and leaves the buffers";
            // The slot left by the pause would otherwise reach the next call as a request.
            ag_raz_buffers();
        }
        settle();
    }
}

// For agt_message bufi[1] is the group of the message, not the switch that keeps the text as in
// agt_affiche. bufi[0] stays 0 here, yet the call returns without waiting.
TEST_F(Dialogue, MessagesOfTheirGroup)
{
    struct Case {
        int numero, groupe;
        const char* ligne;
    } cases[] = {{7002, 0, "Pick the contour: "}, {7003, 3, "Group three: "}};
    for (const auto& c : cases) {
        bufi[1] = c.groupe;
        remplit_buffers();
        EXPECT_EQ(agt_message(c.numero), 0);
        EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_mess.nobou), c.ligne);
        EXPECT_TRUE(buffers_vides());
    }
}

// Errors and warnings show the message of the group in bufi[1] in the error window and wait
// until the user acknowledges it; the window's width tells which message it shows.
TEST_F(Dialogue, ErrorsAndWarningsWaitForTheUser)
{
    const int cw = grx_recup_lar_carac_alpha();
    struct Case {
        bool warning;
        int groupe;
        size_t longueur;
    } cases[] = {{false, 0, strlen("Short")}, {false, 2, strlen("A longer error text of group two")},
                 {true, 2, strlen("A longer error text of group two")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.warning << " " << c.groupe);
        // Filled by the script while the window is up, since the window is gone once the user has
        // acknowledged it. It stays 0 if no window came, which fails the comparison.
        int largeur = 0;
        bufi[1] = c.groupe;
        int r = joue([&] { return c.warning ? agt_warning(7100) : agt_erreur(7100); },
                     [&] {
                         Window w = attend_fenetre("Error");
                         XWindowAttributes a;
                         if (w && XGetWindowAttributes(peer_, w, &a))
                             largeur = a.width;
                         vers(300, 200), tape("k");
                     });
        EXPECT_EQ(r, 0);
        // The width is one character more than the text, plus 50 pixels. With characters 8 pixels
        // wide, "Short" would give 6 * 8 + 50 = 98 and the text of group two, 32 characters long,
        // 33 * 8 + 50 = 314.
        EXPECT_EQ(largeur, int(c.longueur + 1) * cw + 50);
        EXPECT_TRUE(buffers_vides());
        settle();
        EXPECT_EQ(gxtest::cherche_erreur(peer_), 0u);
    }
}

// A system error shows in the error window and waits; it reads no slot of the buffers.
TEST_F(Dialogue, SystemErrorWaitsAndLeavesTheBuffers)
{
    // A marker the call must leave in place, in contrast to agt_erreur and agt_warning, which
    // clear the buffers; TearDown removes it.
    bufi[1] = 3;
    bool vue = false;
    int r = joue([] { return agt_error(-1010); },
                 [&] {
                     vue = attend_fenetre("System error") != 0;
                     vers(300, 200), tape("k");
                 });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(vue);
    EXPECT_EQ(bufi[1], 3);
}

// The argument is in seconds. The lower bound leaves 10 ms for rounding, and the upper one is wide
// so that a busy machine does not fail the test.
TEST_F(Dialogue, DelayLastsItsSeconds)
{
    auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(agt_temporisation(0.3), 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    EXPECT_GE(s, 0.29);
    EXPECT_LT(s, 5);
}

// The keyboard is only polled: nothing pending gives 0, a pending Escape its break code 1.
TEST_F(Dialogue, KeyboardInterruptIsPolled)
{
    EXPECT_EQ(agt_inter_clavier(), 0);
    vers(300, 200);
    touche(XK_Escape);
    int r = 0;
    // The key travels through the X server and may not be there at the first poll, so the test
    // tries up to 200 times, 10 ms apart, about two seconds in all.
    for (int i = 0; i < 200 && r == 0; i++) {
        std::this_thread::sleep_for(10ms);
        r = agt_inter_clavier();
    }
    EXPECT_EQ(r, 1);
    EXPECT_EQ(agt_allumefctm(30013, 2), 0);
    EXPECT_EQ(agt_sysmire(1, 2, 3, 4), 0);
    EXPECT_EQ(agt_affichenelt(12), 0);
}

// The default answer is offered to the next input: Up brings it into the field.
TEST_F(Dialogue, DefaultAnswerOfTheNextInput)
{
    EXPECT_EQ(agt_entree_default("17.5"), 0);
    AGT_ENTREE e = entree_sale();
    // Nothing is typed: Up brings the text "17.5" into the field and Return validates it, so the
    // value can come only from the default.
    int r = joue([&] { return agt_entree(7, &e); }, [&] { vers(300, 200), touche(XK_Up), touche(XK_Return); });
    EXPECT_EQ(r, 0);
    EXPECT_DOUBLE_EQ(e.tabvn[0], 17.5);
}

// Picks over a real element table: what lies under the point comes from the search's script.
class Pick : public Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure())
            return;
        ancien_ = MAXELT_gen;
        MAXELT_gen = 64;
        ASSERT_NE(alloue_glo_elt(), 0);
        // Plane is 20 plus the number: element 3 is of type 2 in plane 23, element 4 of type 200
        // in plane 24, element 5 of type 6 in plane 25.
        const int types[] = {1, 2, 3, 2, 200, 6};
        for (int n = 0; n < 6; n++) {
            ASSERT_EQ(aj_bdd_elt(), n);
            ASSERT_EQ(e_type(types[n], n), 1);
            ASSERT_EQ(e_plan(20 + n, n), 1);
        }
        istate[IS_COUCHE] = 42;
        istate[IS_FENETRE_ACTIVE] = g_;
        script_recherche = {};
        recherche_scriptee = true;
    }
    void TearDown() override
    {
        // Undone before the base TearDown, with the table freed while the lowered limit still
        // holds.
        recherche_scriptee = false;
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        Dialogue::TearDown();
    }
    // The script: the element the search finds, with its type and extremity; none for the no-element
    // number.
    void sous_le_point(int element, int type, int ext)
    {
        // Starting from a fresh record also sets the call count back to 0, so each case can expect
        // exactly one search.
        script_recherche = {};
        script_recherche.nombre = element == MAXELT_gen ? 0 : 1;
        script_recherche.element[0] = element;
        script_recherche.type[0] = type;
        script_recherche.extremite[0] = ext;
        script_recherche.element[1] = -1;
    }
    int ancien_ = 0;
};

TEST_F(Pick, ReferenceElement)
{
    // The search reports the raw end and the call applies the rule: with a search mode, end 0 of a
    // segment becomes 1 and end 2 stays, while the block keeps its 6. Without a mode, 0 passes
    // through.
    struct Case {
        const char* nom;
        int mode;  // bufi[5]
        int element, type, ext;
        int ext1, npl1;
    } cases[] = {
        {"segment, extremity rule", 1, 3, 2, 0, 1, 23},
        {"segment, end 2 kept", 1, 3, 2, 2, 2, 23},
        {"no search mode", 0, 1, 2, 0, 0, 21},
        {"block", 1, 4, 200, 6, 6, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        sous_le_point(c.element, c.type, c.ext);
        bufi[2] = 67;
        bufi[5] = c.mode;
        bufi[9] = 3;
        AGT_RECHERCHE r;
        memset(&r, 0x22, sizeof r);
        int code = joue([&] { return agt_elt_reference(&r); }, [&] { vers(150, 100), clic(); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(r.pos1, c.element);
        EXPECT_EQ(r.typ1, c.type);
        EXPECT_EQ(r.ext1, c.ext1);
        EXPECT_EQ(r.npl1, c.npl1);
        EXPECT_EQ(r.sup1, 0);
        EXPECT_EQ(r.cact, 42);
        EXPECT_EQ(r.pos2, MAXELT_gen);
        EXPECT_EQ(script_recherche.appels, 1);
        EXPECT_EQ(script_recherche.nofo, 67) << "the mask of the search";
        EXPECT_EQ(script_recherche.debut, MAXELT_gen) << "over the whole piece";
        EXPECT_EQ(get_mask_flying_enculator(), -1) << "the pick mask released after the pick";
        EXPECT_NE(gxtest::texte_bouton(Zone_info.Bou_mess.nobou).find("Point or value:"), std::string::npos);
        EXPECT_TRUE(buffers_vides());
    }
    // A free point is no reference: the point is asked again, and Escape gives up.
    sous_le_point(MAXELT_gen, 0, 0);
    bufi[0] = 7002;
    // Not filled beforehand: the zeros expected below for cact and npl1 have to be written by the
    // call even when the user gives up.
    AGT_RECHERCHE r;
    int code = joue([&] { return agt_elt_reference(&r); },
                    [&] { vers(150, 100), clic(), vers(300, 200), touche(XK_Escape); });
    EXPECT_EQ(code, 17);
    // The click ran the search once and found nothing; Escape at the second prompt must not run it
    // again.
    EXPECT_EQ(script_recherche.appels, 1);
    EXPECT_EQ(r.cact, 0);
    EXPECT_EQ(r.npl1, 0);
    EXPECT_NE(gxtest::texte_bouton(Zone_info.Bou_mess.nobou).find("Pick the contour:"), std::string::npos);
    EXPECT_EQ(get_mask_flying_enculator(), -1);
    EXPECT_TRUE(buffers_vides());
}

// An element or a free point: the request receives the window and the point either way.
TEST_F(Pick, ReferenceOrFreePoint)
{
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    for (bool libre : {true, false}) {
        SCOPED_TRACE(libre ? "free point" : "element");
        if (libre)
            sous_le_point(MAXELT_gen, 0, 0);
        else
            sous_le_point(5, 6, 0);
        // With the search mode on, the end 0 scripted for element 5 must come back as 1, whereas a
        // free point reports end 0, plane 0 and MAXELT_gen as its element.
        bufi[5] = 1;
        AGT_ENTREE e = entree_sale();
        AGT_RECHERCHE r;
        int code = joue([&] { return agt_ref_volee_ret(&e, &r); }, [&] { vers(150, 100), clic(); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(script_recherche.appels, 1) << "an empty pick is an answer";
        EXPECT_EQ(e.fen, g_);
        EXPECT_DOUBLE_EQ(e.xut, xu);
        EXPECT_DOUBLE_EQ(e.yut, yu);
        EXPECT_EQ(e.ires, 0) << "the request's answers were cleared";
        EXPECT_STREQ(e.chaine, "");
        EXPECT_EQ(r.cact, 42);
        EXPECT_EQ(r.pos1, libre ? MAXELT_gen : 5);
        EXPECT_EQ(r.npl1, libre ? 0 : 25);
        EXPECT_EQ(r.ext1, libre ? 0 : 1);
        EXPECT_TRUE(buffers_vides());
    }
    // Given up: the monitor's code, the point still copied, no layer.
    AGT_ENTREE e = entree_sale();
    AGT_RECHERCHE r;
    // F9 is pressed with the pointer over g_, so the request's window changes from 99 to g_
    // although no point was picked.
    int code = joue([&] { return agt_ref_volee_ret(&e, &r); }, [&] { vers(300, 200), touche(XK_F9); });
    EXPECT_EQ(code, NOFO_F9);
    EXPECT_EQ(r.cact, 0);
    EXPECT_EQ(e.fen, g_) << "the window of the key";
}

// What the pick interpretation was asked and answers, through its test hook.
struct DigitScripte {
    // The first fields record what the hook was called with; those from resultat on are what the
    // test wants it to answer.
    int appels = 0, iext = 0, f1 = 0, itaref = 0;
    double x = 0, y = 0;
    int resultat = 0, element = 0, nombre = 0;
    double pt[3] = {0, 0, 0};
};
// Global because the hook is a plain function and has no other way to reach the test's values;
// each case assigns a fresh record.
DigitScripte digit_scripte;

int digit_de_test(int iext, int, int f1, int itaref, double x, double y, double* pt, int* nplan,
                  int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt)
{
    DigitScripte& d = digit_scripte;
    // Counts the call and keeps its arguments, then answers from the script. The plane is read
    // from the real table, and -1 stands for no plane and no second element. The second element,
    // when there are two, is number 4.
    d.appels++;
    d.iext = iext, d.f1 = f1, d.itaref = itaref, d.x = x, d.y = y;
    memcpy(pt, d.pt, sizeof d.pt);
    *nplan = d.nombre ? l_plan(d.element) : -1;
    *itab1 = d.element;
    *modf1 = 2;
    *itab2 = d.nombre == 2 ? 4 : -1;
    *modf2 = 1;
    *typdef = 0;
    *nbelt = d.nombre;
    return d.resultat;
}

TEST_F(Pick, CommonPoint)
{
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    // The hook writes 0 into typdef, so the 5 for two elements and the 6 for one are worked out by
    // agt_point_commun. Planes come from the table too: npl2 is 23 because element 4, a block, is
    // reported with the first element's plane in these rows.
    struct Case {
        const char* nom;
        int debut;  // bufi[8]
        int valide, nombre;
        int typ1, typ2, npl2, typdef;
    } cases[] = {
        {"two elements meet there", 0, 1, 2, 2, 200, 23, 5},
        {"one element", 2, 1, 1, 2, 0, 0, 6},
        {"a point of no element", 0, 1, 0, 0, 0, 0, 0},
        {"no valid point", 4, 0, 2, 0, 0, 0, 0},
    };
    script_digit = {digit_de_test, nullptr};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        digit_scripte = DigitScripte{};
        digit_scripte.resultat = c.valide;
        digit_scripte.element = 3;
        digit_scripte.nombre = c.nombre;
        digit_scripte.pt[0] = 1.5, digit_scripte.pt[1] = 2.5, digit_scripte.pt[2] = 3.5;
        bufi[5] = 2;
        // A start of 0 means the whole piece and reaches the hook as MAXELT_gen, that is 64; 2 and
        // 4 are passed on as they are.
        bufi[8] = c.debut;
        AGT_RECHERCHE r;
        memset(&r, 0, sizeof r);
        int code = joue([&] { return agt_point_commun(&r); }, [&] { vers(150, 100), clic(); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(digit_scripte.appels, 1);
        EXPECT_EQ(digit_scripte.iext, 2);
        EXPECT_EQ(digit_scripte.f1, g_);
        EXPECT_EQ(digit_scripte.itaref, c.debut ? c.debut : MAXELT_gen);
        EXPECT_DOUBLE_EQ(digit_scripte.x, xu);
        EXPECT_DOUBLE_EQ(digit_scripte.y, yu);
        EXPECT_EQ(r.valid, c.valide);
        EXPECT_EQ(r.cact, 42);
        EXPECT_EQ(r.typ1, c.typ1);
        EXPECT_EQ(r.typ2, c.typ2);
        EXPECT_EQ(r.npl2, c.npl2);
        if (c.valide) {
            EXPECT_EQ(r.nbelt, c.nombre);
            EXPECT_EQ(r.trouve, 1);
            EXPECT_EQ(r.typdef, c.typdef);
            EXPECT_EQ(memcmp(r.pt, digit_scripte.pt, sizeof r.pt), 0);
            // Element 3 lies in plane 23; with no element the hook's -1 comes through unchanged.
            EXPECT_EQ(r.npl1, c.nombre ? 23 : -1);
        } else {
            EXPECT_EQ(r.trouve, 0);
        }
        EXPECT_EQ(get_mask_flying_enculator(), -1);
        EXPECT_TRUE(buffers_vides());
    }
    // Typed values give their point with no pick; Escape computes nothing.
    digit_scripte = DigitScripte{};
    AGT_RECHERCHE r;
    memset(&r, 0, sizeof r);
    // Polar entry is switched off so that "5;6" is read as x and y; the third coordinate is taken
    // from the altitude, giving (5, 6, 7).
    bstate[BS_POLAIRE] = 0;
    rstate[RS_ALTITUDE] = 7;
    int code = joue([&] { return agt_point_commun(&r); }, [&] { saisit("5;6"); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(digit_scripte.appels, 0);
    EXPECT_EQ(r.valid, 1);
    // trouve tells the two ways apart: 1 for a picked point, 2 for a typed one.
    EXPECT_EQ(r.trouve, 2);
    EXPECT_EQ(r.typdef, 0);
    EXPECT_EQ(r.nbelt, 0);
    EXPECT_DOUBLE_EQ(r.pt[0], 5);
    EXPECT_DOUBLE_EQ(r.pt[1], 6);
    EXPECT_DOUBLE_EQ(r.pt[2], 7) << "the current altitude";
    memset(&r, 0, sizeof r);
    code = joue([&] { return agt_point_commun(&r); }, [&] { vers(300, 200), touche(XK_Escape); });
    EXPECT_EQ(code, 17);
    EXPECT_EQ(digit_scripte.appels, 0);
    EXPECT_EQ(r.cact, 0);
    // TearDown does not reset this hook, so it is done here; the test uses no fatal assertion, so
    // a failed check does not skip this line.
    script_digit = {nullptr, nullptr};
}

}  // namespace
