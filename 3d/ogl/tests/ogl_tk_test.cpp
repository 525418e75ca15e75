// The GLX toolkit on a real server: slot 17's context and window, refusals, the current-context cache.
#include "ogl_test.h"

#include "x11_fen.h"

using namespace ogltest;

namespace {

class Toolkit : public Ogl {};

// Asks GLX about the visual the window really has, not the one requested; -1 when the visual is
// not found. The question passes through the test program's own glXGetConfig, so buffer_inverse
// would change the answer here as well.
int config_visuel(Window w, int attrib)
{
    XWindowAttributes a;
    XGetWindowAttributes(x11_disp, w, &a);
    XVisualInfo modele;
    // VisualIDMask makes the search look at this field alone, so the rest of the template can stay
    // unset.
    modele.visualid = XVisualIDFromVisual(a.visual);
    int n = 0;
    XVisualInfo* vi = XGetVisualInfo(x11_disp, VisualIDMask, &modele, &n);
    int v = -1;
    if (vi) {
        glXGetConfig(x11_disp, vi, attrib, &v);
        // The array from XGetVisualInfo belongs to the caller.
        XFree(vi);
    }
    return v;
}

// The mode word that glXGetConfig gives for the visual of window w.
GLenum mode_du_visuel(Window w)
{
    // Built independently of the toolkit, bit by bit, to be compared with the mode it reports.
    // Alpha is asked only of an RGBA visual, and accumulation counts when either its red or its
    // alpha planes exist.
    GLenum t = 0;
    if (!config_visuel(w, GLX_RGBA))
        t |= TK_INDEX;
    else if (config_visuel(w, GLX_ALPHA_SIZE) > 0)
        t |= TK_ALPHA;
    if (config_visuel(w, GLX_DOUBLEBUFFER))
        t |= TK_DOUBLE;
    if (config_visuel(w, GLX_DEPTH_SIZE) > 0)
        t |= TK_DEPTH;
    if (config_visuel(w, GLX_STENCIL_SIZE) > 0)
        t |= TK_STENCIL;
    if (config_visuel(w, GLX_ACCUM_RED_SIZE) > 0 || config_visuel(w, GLX_ACCUM_ALPHA_SIZE) > 0)
        t |= TK_ACCUM;
    return t;
}

TEST_F(Toolkit, Slot17OpensWithTheModeOfItsVisual)
{
    const GLenum modes[] = {TK_DOUBLE | TK_DEPTH, TK_DOUBLE, TK_DOUBLE | TK_DEPTH | TK_STENCIL | TK_ALPHA};
    for (GLenum m : modes) {
        SCOPED_TRACE(m);
        tkInitDisplayMode(TK_FEN_OGL, m);
        tkInitPosition(TK_FEN_OGL, -1, -1, 120, 90);
        ASSERT_EQ(tkInitWindow(TK_FEN_OGL, "mode"), 1);
        // A reference into the table, not a copy: after the close below, the same name shows the
        // emptied slot.
        const WINDOWINFO& w = tabWindInfo[TK_FEN_OGL];
        ASSERT_NE(w.glwin, 0u);
        EXPECT_EQ(w.glwin, XtWindow(grx_recup_objet_fen(w.nofen_sys)));
        EXPECT_EQ(NofenZorMAXFEN, w.nofen_sys);
        EXPECT_EQ(tkGetNofenZor(w.nofen_sys), TK_FEN_OGL);
        // Direct on llvmpipe: bit 4 stays clear, the rest is the visual's.
        EXPECT_EQ(tkGetDisplayMode(TK_FEN_OGL), mode_du_visuel(w.glwin));
        EXPECT_TRUE(glXIsDirect(x11_disp, w.contexte));
        // The bits asked for that the window lacks. A visual may offer more, so asking for
        // TK_DOUBLE and getting depth as well passes, while a missing bit fails.
        EXPECT_EQ(m & ~tkGetDisplayMode(TK_FEN_OGL), 0u);
        EXPECT_EQ(glXGetCurrentContext(), w.contexte);
        STRUCTURE_FENETRE* s = nullptr;
        grx_recup_structure_fenetre(w.nofen_sys, &s);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->fen_opengl, 1);

        // A second opening changes nothing.
        WINDOWINFO avant = w;
        EXPECT_EQ(tkInitWindow(TK_FEN_OGL, "again"), 0);
        EXPECT_EQ(memcmp(&avant, &w, sizeof avant), 0);

        EXPECT_EQ(tkCloseWindow(TK_FEN_OGL), 1);
        EXPECT_EQ(NofenZorMAXFEN, -1);
        EXPECT_EQ(tkTestFenetreOpengl(TK_FEN_OGL), 0);
        EXPECT_EQ(w.contexte, nullptr);
        EXPECT_EQ(w.glwin, 0u);
        EXPECT_EQ(w.nofen_sys, 0);
    }
    // The slot is already closed by the last round, so there is nothing left to close and the
    // answer is 0.
    EXPECT_EQ(tkCloseWindow(TK_FEN_OGL), 0);
}

TEST_F(Toolkit, GraphicSlotsAreRefusedSilently)
{
    // Slots below 17 are refused even after a display mode has been set for them, and nothing may
    // be written to stderr. Further down, -1 and 18 lie just outside the slots.
    for (int n : {0, 1, 5, 16}) {
        tkInitDisplayMode(n, TK_DOUBLE);
        testing::internal::CaptureStderr();
        EXPECT_EQ(tkInitWindow(n, "graphic"), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(tkContexteExiste(n), 0);
    }
    EXPECT_EQ(tkInitWindow(-1, "x"), 0);
    EXPECT_EQ(tkInitWindow(18, "x"), 0);
    EXPECT_EQ(tkSetContextePartage(), 0);
    EXPECT_EQ(tkTestFenetreOpengl_special(0), -1);
    EXPECT_EQ(tkAffecteCurseurOpenGL(0), -1);
    EXPECT_EQ(tkSetContexteCourant(18), 0);
    // Slot 17 is a valid number but is not open in this test, so it gets the same 0 as 18.
    EXPECT_EQ(tkSetContexteCourant(17), 0);
}

TEST_F(Toolkit, RefusedContextIsAMessageAndZero)
{
    // Indirect contexts are refused by the server with an X error, which must not end the process.
    struct Cas { GLenum mode; bool indirect; };
    // Both cases force an indirect context; they differ in asking for a double-buffered and a
    // single-buffered window.
    for (Cas c : {Cas{TK_DOUBLE | TK_DEPTH, true}, Cas{TK_DEPTH, true}}) {
        indirect_force = c.indirect;
        WINDOWINFO avant = tabWindInfo[TK_FEN_OGL];
        testing::internal::CaptureStderr();
        int r = auxOpenWindow(TK_FEN_OGL, c.mode, 10, 10, 100, 100, "refused");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, 0);
        // Searched for instead of compared whole, so other lines on stderr do not matter.
        EXPECT_NE(err.find("GL_TKX01: Can't create a context!\n"), std::string::npos) << err;
        EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), 0);
        EXPECT_EQ(tabWindInfo[TK_FEN_OGL].nofen_sys, 0);
        // A nofen_sys of 0 stands for no window, and NofenZorMAXFEN is then -1.
        EXPECT_EQ(NofenZorMAXFEN, avant.nofen_sys ? avant.nofen_sys : -1);
    }
    // The flag is global to the test program: left raised, it would make the opening below and
    // those of later tests fail.
    indirect_force = false;
    // The connection still works.
    ASSERT_TRUE(ouvre_17());
    EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), 1);
}

TEST_F(Toolkit, MakeCurrentIsCached)
{
    ASSERT_TRUE(ouvre_17());
    // Reset after the opening, which makes the context current itself and would otherwise be
    // counted.
    nb_make_current = 0;
    EXPECT_EQ(tkSetContexteCourant(TK_FEN_OGL), 1);
    EXPECT_EQ(tkSetContexteCourant(TK_FEN_OGL), 1);
    EXPECT_EQ(nb_make_current, 0);  // current since the opening
    ferme_17();
    ASSERT_TRUE(ouvre_17());
    nb_make_current = 0;
    // Goes round the toolkit: this call accounts for the 1 expected below, and the toolkit must
    // add none.
    glXMakeCurrent(x11_disp, tabWindInfo[TK_FEN_OGL].glwin, tabWindInfo[TK_FEN_OGL].contexte);
    EXPECT_EQ(tkSetContexteCourant(TK_FEN_OGL), 1);
    EXPECT_EQ(nb_make_current, 1);  // the cache trusts itself: no second call
    // Closing any slot clears the cache; closing a slot without context does nothing.
    tkCloseWindow(5);
    ferme_17();
    ASSERT_TRUE(ouvre_17());
    // The counter still holds the 1 of the direct call, so at least 2 means that closing and
    // reopening really went to glXMakeCurrent again.
    EXPECT_GE(nb_make_current, 2);
    int n = nb_make_current;
    tkSetContexteCourant(TK_FEN_OGL);
    tkSetContexteCourant(TK_FEN_OGL);
    EXPECT_EQ(nb_make_current, n);
}

TEST_F(Toolkit, SwapOnlyDoubleBuffered)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE));
    EXPECT_EQ(tkSwapBuffers(TK_FEN_OGL), 1);
    EXPECT_EQ(tkSwapBuffers(5), 0);
    EXPECT_EQ(tkTestFenetreOpengl_special(TK_FEN_OGL), 0);
    EXPECT_EQ(tkAffecteCurseurOpenGL(TK_FEN_OGL), 0);
    // Only the mode word in the table is changed, the window stays double-buffered: the 0 shows
    // that tkSwapBuffers decides from that word. It is put back so that the slot is closed as it
    // was opened.
    GLenum m = tabWindInfo[TK_FEN_OGL].type;
    tabWindInfo[TK_FEN_OGL].type = m & ~TK_DOUBLE;
    EXPECT_EQ(tkSwapBuffers(TK_FEN_OGL), 0);
    tabWindInfo[TK_FEN_OGL].type = m;
}

}  // namespace

namespace {

// A make-current that the server refuses with an X error gives 0, and the process goes on.
TEST_F(Toolkit, RefusedMakeCurrentIsZero)
{
    ASSERT_TRUE(ouvre_17());
    WINDOWINFO& w = tabWindInfo[TK_FEN_OGL];
    const Window vrai = w.glwin;
    w.glwin = 0x3ffff0;  // no window of the server
    EXPECT_EQ(tkSetContexteCourant(TK_FEN_OGL), 0);
    w.glwin = vrai;
    // The refused call must not leave the cache believing that the slot is current: with the real
    // window back, this call has to succeed, and the clear below shows that the context can be
    // drawn with.
    EXPECT_EQ(tkSetContexteCourant(TK_FEN_OGL), 1);
    EXPECT_EQ(glXGetCurrentContext(), w.contexte);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
