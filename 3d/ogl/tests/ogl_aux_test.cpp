// The event layer: callbacks and bindings reached by event records of the window layer.
#include "ogl_test.h"

#include "x11_evt.h"
#include "x11_ope.h"
#include "zvogl.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace ogltest;

namespace {

// Checks how window events reach the functions bound to slot 17. The stub callbacks each append a
// line to journal, and the tests compare that text to see which ones ran, in what order and with
// what data. Some tests hand over records built by record and taille; others make the X server
// produce real events and pump them through. Since journal is shared by all the tests, each clears
// it before the step it measures.
class EventLayer : public Ogl {};

// Nothing in the fixture empties this, so entries of one test would still be there in the next.
std::vector<std::string> journal;

void note(const std::string& s) { journal.push_back(s); }
void affiche() { note("display"); }
void idle() { note("idle"); }
void fermeture() { note("close"); }
void expose(int w, int h) { note("expose " + std::to_string(w) + "x" + std::to_string(h)); }
void reshape(int w, int h) { note("reshape " + std::to_string(w) + "x" + std::to_string(h)); }
void resize(int n) { note("resize " + std::to_string(n)); }
// This and touche_b are bound to the same key but leave different text, so the journal shows that
// both ran and in which order.
void touche_a() { note("key a1"); }
void touche_b() { note("key a2"); }
// Writes the prefix, the event code, the position and the button mask: a press of button 1 at
// 10,20 becomes "down 16 10,20 b1". The drag test relies on the mask coming last.
std::string rec(const char* q, _AUX_EVENTREC* e)
{
    return std::string(q) + " " + std::to_string(e->event) + " " + std::to_string(e->data[0]) + "," +
           std::to_string(e->data[1]) + " b" + std::to_string(e->data[3]);
}
void bas(_AUX_EVENTREC* e) { note(rec("down", e)); }
void haut(_AUX_EVENTREC* e) { note(rec("up", e)); }
void bouge(_AUX_EVENTREC* e) { note(rec("loc", e)); }

// Serves keys, buttons, motion, exposes and destruction alike, all filled through souris_bouge;
// whatever is not passed stays zero.
_GRX_EVENEMENT record(int type, int nofen, int x = 0, int y = 0, int b = 0, int carac = 0)
{
    _GRX_EVENEMENT e{};
    e.souris_bouge.type_evenement = type;
    e.souris_bouge.nofen = nofen;
    e.souris_bouge.x = x;
    e.souris_bouge.y = y;
    e.souris_bouge.bouton = b;
    e.souris_bouge.carac = carac;
    return e;
}

_GRX_EVENEMENT taille(int type, int nofen, int x, int y, int w, int h)
{
    _GRX_EVENEMENT e{};
    e.chgt_taille = GRX_CHGT_TAILLE{type, nofen, x, y, w, h};
    return e;
}

// The mouse bindings take masks, not button numbers, hence 1, 2 and 4. The key 'a' is bound twice
// on purpose.
void lie_tout()
{
    auxDisplayFunc(TK_FEN_OGL, affiche);
    auxIdleFunc(TK_FEN_OGL, idle);
    auxCloseFunc(TK_FEN_OGL, fermeture);
    auxReshapeFunc(TK_FEN_OGL, reshape);
    auxResizeFunc(TK_FEN_OGL, resize);
    auxKeyFunc(TK_FEN_OGL, 'a', touche_a);
    auxKeyFunc(TK_FEN_OGL, 'a', touche_b);
    for (int b : {1, 2, 4}) {
        auxMouseFunc(TK_FEN_OGL, b, AUX_MOUSEDOWN, bas);
        auxMouseFunc(TK_FEN_OGL, b, AUX_MOUSEUP, haut);
        auxMouseFunc(TK_FEN_OGL, b, AUX_MOUSELOC, bouge);
    }
}

TEST_F(EventLayer, RecordsReachTheirCallbacks)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 200, 150));
    int s = tkGetNofenSys(TK_FEN_OGL);
    EXPECT_GT(auxGetListeEtat(TK_FEN_OGL), 0);
    EXPECT_EQ(auxGetListeLumiere(TK_FEN_OGL), auxGetListeEtat(TK_FEN_OGL) + 1);
    lie_tout();
    struct Cas {
        const char* nom;
        _GRX_EVENEMENT ev;
        int resultat;
        std::vector<std::string> attendu;
    };
    // The cases run in this order on one window and depend on it: the first expose still reports
    // 200x150, and the size of 300x210 set by the second case holds to the end. A result of 1 goes
    // with the cases that redraw; mouse events, unbound keys and foreign windows give 0. The
    // release with window -3 is still delivered, so that a drag can end outside, whereas an expose
    // there is ignored.
    const Cas cas[] = {
        {"expose", record(GRX_EVT_EXPOSE, s), 1, {"reshape 200x150", "display"}},
        {"resize", taille(GRX_EVT_TAILLE, s, 5, 6, 300, 210), 1,
         {"resize 17", "reshape 300x210", "display"}},
        {"moved", taille(GRX_EVT_DEPLACEMENT, s, 7, 8, 300, 210), 1, {"reshape 300x210", "display"}},
        {"two bindings of one key", record(GRX_EVT_TOUCHE, s, 0, 0, 0, 'a'), 1, {"key a1", "key a2", "display"}},
        {"unbound key", record(GRX_EVT_TOUCHE, s, 0, 0, 0, 'q'), 0, {}},
        {"button 1", record(GRX_EVT_APPUI, s, 10, 20, 1), 0, {"down 16 10,20 b1"}},
        {"button 2", record(GRX_EVT_APPUI, s, 11, 21, 2), 0, {"down 16 11,21 b2"}},
        {"button 3 is mask 4", record(GRX_EVT_APPUI, s, 12, 22, 3), 0, {"down 16 12,22 b4"}},
        {"button 4 has no mask", record(GRX_EVT_APPUI, s, 12, 22, 4), 0, {}},
        {"motion", record(GRX_EVT_MOUVEMENT, s, 30, 40, 1), 0, {"loc 64 30,40 b1", "idle"}},
        {"release", record(GRX_EVT_RELACHE, s, 31, 41, 1), 0, {"up 32 31,41 b1"}},
        {"release outside", record(GRX_EVT_RELACHE, -3, 90, 91, 2), 0, {"up 32 90,91 b2"}},
        {"expose elsewhere", record(GRX_EVT_EXPOSE, -3), 0, {}},
        {"other type", record(GRX_EVT_ICONIFICATION, s), 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        // The table is const and the function takes a pointer, so each case is handed over as a
        // copy.
        _GRX_EVENEMENT ev = c.ev;
        EXPECT_EQ(auxGereActionOpengl(&ev), c.resultat);
        EXPECT_EQ(journal, c.attendu);
        journal.clear();
        // The same event is delivered a second time by the other entry point. Only its result is
        // checked, and the next round clears what it wrote.
        EXPECT_EQ(gere_action_opengl(c.ev), 0);  // the input routine always goes on
    }
    EXPECT_EQ(tkGetWindWidth(TK_FEN_OGL), 300);
    // An expose function of its own replaces the reshape function's place on exposes only.
    auxExposeFunc(TK_FEN_OGL, expose);
    journal.clear();
    _GRX_EVENEMENT x = record(GRX_EVT_EXPOSE, s);
    EXPECT_EQ(auxGereActionOpengl(&x), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"expose 300x210", "display"}));
    journal.clear();
    auxReshape(TK_FEN_OGL);
    auxAffiche(TK_FEN_OGL);
    // The two calls together give two reshapes and one display, and no expose entry: the separate
    // expose function answers events only.
    EXPECT_EQ(journal, (std::vector<std::string>{"reshape 300x210", "reshape 300x210", "display"}));
    EXPECT_EQ(test_fenetre_opengl(s), 1);
    EXPECT_EQ(test_fenetre_opengl(-3), 0);

    journal.clear();
    // Destruction runs the close function once and frees the slot, after which the window number
    // is no longer recognised and the state list reads -1.
    _GRX_EVENEMENT d = record(GRX_EVT_DESTRUCTION, s);
    EXPECT_EQ(auxGereActionOpengl(&d), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
    EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), 0);
    EXPECT_EQ(test_fenetre_opengl(s), 0);
    EXPECT_EQ(auxGetListeEtat(TK_FEN_OGL), -1);
    // A closed slot sees nothing.
    journal.clear();
    _GRX_EVENEMENT e = record(GRX_EVT_EXPOSE, s);
    EXPECT_EQ(auxGereActionOpengl(&e), 0);
    EXPECT_TRUE(journal.empty());
}

// Closes and reopens the slot from inside its own resize callback, while the event that called it
// is still being handled.
void rouvre(int) { ferme_17(); ouvre_17(); }

TEST_F(EventLayer, ResizeThatReopensFindsCallbacksCleared)
{
    ASSERT_TRUE(ouvre_17());
    lie_tout();
    auxResizeFunc(TK_FEN_OGL, rouvre);
    journal.clear();
    _GRX_EVENEMENT ev = taille(GRX_EVT_TAILLE, tkGetNofenSys(TK_FEN_OGL), 0, 0, 50, 50);
    auxGereActionOpengl(&ev);
    // A resize normally goes on with reshape and display. Here the reopened slot has no callbacks
    // left, so the close entry written by ferme_17 stands alone.
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
    EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), 1);
}

TEST_F(EventLayer, BindingLimits)
{
    ASSERT_TRUE(ouvre_17());
    // Fills the key table with AUX_NB_TOUCHES different keys, so that the next binding has no room
    // and returns 0.
    for (int i = 0; i < AUX_NB_TOUCHES; i++)
        ASSERT_EQ(auxKeyFunc(TK_FEN_OGL, i, touche_a), 1);
    ETAT_FEN_OGL avant = etat_fen[TK_FEN_OGL];
    EXPECT_EQ(auxKeyFunc(TK_FEN_OGL, 'z', touche_b), 0);
    // Each mode has its own room for AUX_NB_SOURIS bindings, so all three must be filled before
    // the refusals below can be tested.
    for (int mode : {AUX_MOUSEDOWN, AUX_MOUSEUP, AUX_MOUSELOC}) {
        for (int i = 0; i < AUX_NB_SOURIS; i++)
            ASSERT_EQ(auxMouseFunc(TK_FEN_OGL, 1, mode, bas), 1);
    }
    avant = etat_fen[TK_FEN_OGL];
    EXPECT_EQ(auxKeyFunc(TK_FEN_OGL, 'z', touche_b), 0);
    for (int mode : {AUX_MOUSEDOWN, AUX_MOUSEUP, AUX_MOUSELOC})
        EXPECT_EQ(auxMouseFunc(TK_FEN_OGL, 2, mode, haut), 0);
    // A mode that is none of the three is answered with 1 yet stored nowhere: the byte comparison
    // with the snapshot shows that neither it nor the refused bindings changed the slot.
    EXPECT_EQ(auxMouseFunc(TK_FEN_OGL, 1, 48, haut), 1);
    EXPECT_EQ(memcmp(&avant, &etat_fen[TK_FEN_OGL], sizeof avant), 0);
}

TEST_F(EventLayer, PumpWithAndWithoutIdle)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 160, 120));
    auxReshapeFunc(TK_FEN_OGL, reshape);
    Display* d = x11_disp;
    // Without idle: at most one event is read, none dispatched.
    journal.clear();
    // A zero width and height clear the whole window, and the last argument asks for an expose
    // event. XSync then waits until the server has handled the request, so the event is on its way
    // before the pump runs.
    XClearArea(d, tabWindInfo[TK_FEN_OGL].glwin, 0, 0, 0, 0, True);
    XSync(d, False);
    auxTraiteEvenements(TK_FEN_OGL, affiche);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], "reshape 160x120");
    EXPECT_LE(journal.size(), 2u);
    // With idle: every pending event is dispatched (an expose draws), and display once more at the end.
    auxIdleFunc(TK_FEN_OGL, idle);
    XClearArea(d, tabWindInfo[TK_FEN_OGL].glwin, 0, 0, 0, 0, True);
    XSync(d, False);
    journal.clear();
    auxTraiteEvenements(TK_FEN_OGL, affiche);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "reshape 160x120");
    EXPECT_EQ(journal[1], "idle");
    // One display answers the expose and one closes the pump; a count of 1 would mean that the
    // event was read but not dispatched.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "display"), 2);
    EXPECT_EQ(journal.back(), "display");
}

TEST_F(EventLayer, CloseRequestOfTheWindowManagerClosesTheSlot)
{
    ASSERT_TRUE(ouvre_17());
    auxCloseFunc(TK_FEN_OGL, fermeture);
    Widget w = grx_recup_objet_fen(tkGetNofenSys(TK_FEN_OGL));
    Widget shell = w;
    // Close requests are addressed to the top-level window, so the widget tree is climbed from the
    // slot's own widget to its shell.
    while (shell && !XtIsShell(shell))
        shell = XtParent(shell);
    ASSERT_NE(shell, nullptr);
    journal.clear();
    zvtest::send_close_request(peer(), XtWindow(shell));
    _GRX_EVENEMENT ev;
    // The request arrives asynchronously, so events are polled until the slot closes, for at most
    // 200 rounds of 10 ms, about two seconds.
    for (int i = 0; i < 200 && tkContexteExiste(TK_FEN_OGL); i++) {
        XSync(x11_disp, False);
        while (grx_digitaliseur(&ev, 0))
            if (ev.type_evenement == GRX_EVT_DESTRUCTION || test_fenetre_opengl(ev.souris_bouge.nofen))
                gere_action_opengl(ev);
        usleep(10000);
    }
    EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
}

}  // namespace

namespace {

// A drag with button 1 through XTest on slot 17's window: the window layer's records, handed over
// as the input routine hands them, reach the press, motion and release bindings in that order.
TEST_F(EventLayer, XTestDragReachesTheMouseBindings)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 200, 150));
    for (int mode : {AUX_MOUSEDOWN, AUX_MOUSEUP, AUX_MOUSELOC})
        auxMouseFunc(TK_FEN_OGL, 1, mode, mode == AUX_MOUSEDOWN ? bas : mode == AUX_MOUSEUP ? haut : bouge);
    Window w = tabWindInfo[TK_FEN_OGL].glwin;
    Display* d = peer();
    int rx = 0, ry = 0;
    Window enfant;
    // The window must be viewable before input reaches it.
    attend_visible(w);
    // The simulated pointer moves in root coordinates, so the window's origin on the root is
    // needed to aim at points inside it.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &rx, &ry, &enfant);
    journal.clear();
    zvtest::fake_motion(d, rx + 50, ry + 40);
    zvtest::fake_button(d, 1, true);
    zvtest::fake_motion(d, rx + 90, ry + 70);
    zvtest::fake_button(d, 1, false);
    XSync(d, False);
    _GRX_EVENEMENT ev;
    for (int i = 0; i < 300; i++) {
        XSync(x11_disp, False);
        while (grx_digitaliseur(&ev, 0)) {
            int t = ev.type_evenement;
            bool liste = t == 1 || t == 2 || t == 3 || t == 4 || t == 7 || t == 10 || t == 11 || t == 13 || t == 16;
            // A release is passed on whatever its window, so that a drag that ends elsewhere is
            // still finished.
            if ((liste && test_fenetre_opengl(ev.souris_bouge.nofen)) || t == GRX_EVT_RELACHE)
                gere_action_opengl(ev);
        }
        // The release is the last event of the drag, so its entry ends the wait; otherwise the
        // loop gives up after about three seconds.
        if (!journal.empty() && journal.back().rfind("up", 0) == 0)
            break;
        usleep(10000);
    }
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.front().substr(0, 8), "down 16 ");
    EXPECT_EQ(journal.back().substr(0, 6), "up 32 ");
    bool mouvement = false;
    for (const std::string& l : journal)
        mouvement |= l.rfind("loc 64 ", 0) == 0;
    EXPECT_TRUE(mouvement);
    // Only mouse functions are bound in this test, so every entry must end with the mask of button
    // 1; an idle or display entry would fail here.
    for (const std::string& l : journal)
        EXPECT_EQ(l.substr(l.size() - 2), "b1") << l;
}

}  // namespace
