// OpenGL window toolkit: slots bound to a GLX context and an X window of the window layer.
#include "ogl_tk.h"

#include "gr_fen.h"
#include "x11_des.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "x11_xt.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Opens, binds, swaps and closes the one OpenGL window, slot 17, keeping its state in the slot
// table. The caller stores a mode word and a geometry first. tkInitWindow then picks a GLX visual,
// creates the context and has the window layer create a window on that visual, before making the
// pair current. Closing undoes this but keeps geometry and mode in the slot. Functions taking a
// slot number test its range before indexing the table.
WINDOWINFO tabWindInfo[TK_NB_FEN];
int NofenZorMAXFEN = -1;

namespace {

// Null until the first tkInitWindow, then kept across closings.
Display* display = nullptr;
// Context and drawable made current last; every closing clears both.
GLXContext GLXCCourant = nullptr;
Window glwinCourant = 0;

bool slot_ok(int nofen) { return nofen >= 0 && nofen < TK_NB_FEN; }

// X errors raised by GLX requests are caught here instead of ending the process.
int erreur_x = 0;
// The handler must return for the process to go on. The stored code is forced to be nonzero, since
// erreur() takes 0 to mean that nothing happened.
int capte_erreur_x(Display*, XErrorEvent* e)
{
    erreur_x = e->error_code ? e->error_code : 1;
    return 0;
}

// Xlib's error handler is global to the process, so a trap should live only around the requests it
// watches. Traps share erreur_x, and each one resets it when built.
struct PiegeErreursX {
    int (*ancien)(Display*, XErrorEvent*);
    explicit PiegeErreursX(Display* d)
    {
        // Errors of earlier requests are flushed out to the previous handler, so they are not
        // blamed on the trapped calls.
        XSync(d, False);
        erreur_x = 0;
        ancien = XSetErrorHandler(capte_erreur_x);
    }
    bool erreur(Display* d)
    {
        // X errors arrive asynchronously; without this round trip the flag could be read before
        // the server has answered.
        XSync(d, False);
        return erreur_x != 0;
    }
    ~PiegeErreursX() { XSetErrorHandler(ancien); }
};

Display* tk_get_display() { return x11_disp; }

// Translates the mode word into a GLX attribute list. For example, 34 (TK_DOUBLE and TK_DEPTH)
// asks for a double-buffered RGBA visual with at least 1 bit of red, green, blue and depth. The
// longest list takes 24 of the 32 entries, terminator included. Gives null when no visual matches;
// otherwise the caller must XFree the result.
XVisualInfo* FindVisual(GLenum type)
{
    int liste[32];
    int n = 0;
    liste[n++] = GLX_USE_GL;
    if (type & TK_DOUBLE)
        liste[n++] = GLX_DOUBLEBUFFER;
    if (type & TK_INDEX) {
        liste[n++] = GLX_BUFFER_SIZE;
        liste[n++] = 1;
    } else {
        liste[n++] = GLX_RGBA;
        liste[n++] = GLX_RED_SIZE;
        liste[n++] = 1;
        liste[n++] = GLX_GREEN_SIZE;
        liste[n++] = 1;
        liste[n++] = GLX_BLUE_SIZE;
        liste[n++] = 1;
    }
    if (type & TK_ALPHA) {
        liste[n++] = GLX_ALPHA_SIZE;
        liste[n++] = 1;
    }
    if (type & TK_ACCUM) {
        for (int a : {GLX_ACCUM_RED_SIZE, GLX_ACCUM_GREEN_SIZE, GLX_ACCUM_BLUE_SIZE, GLX_ACCUM_ALPHA_SIZE}) {
            liste[n++] = a;
            liste[n++] = 1;
        }
    }
    if (type & TK_DEPTH) {
        liste[n++] = GLX_DEPTH_SIZE;
        liste[n++] = 1;
    }
    if (type & TK_STENCIL) {
        liste[n++] = GLX_STENCIL_SIZE;
        liste[n++] = 1;
    }
    liste[n] = None;
    return glXChooseVisual(display, DefaultScreen(display), liste);
}

// If the query fails, v keeps its 0 and the attribute counts as absent.
int config(XVisualInfo* vi, int attrib)
{
    int v = 0;
    glXGetConfig(display, vi, attrib, &v);
    return v;
}

// Rebuilds the mode word from what the visual really offers, which may exceed what was asked: an
// alpha plane sets TK_ALPHA even if it was not requested. The slot's context must already exist,
// because glXIsDirect reads it. On 0, *typ is left untouched.
int MakeVisualType(int nofen, XVisualInfo* vi, GLenum* typ)
{
    GLenum t = 0;
    if (!config(vi, GLX_USE_GL))
        return 0;
    if (config(vi, GLX_RGBA)) {
        if (config(vi, GLX_ALPHA_SIZE) > 0)
            t |= TK_ALPHA;
    } else {
        t |= TK_INDEX;
    }
    if (config(vi, GLX_DOUBLEBUFFER))
        t |= TK_DOUBLE;
    if (config(vi, GLX_DEPTH_SIZE) > 0)
        t |= TK_DEPTH;
    if (config(vi, GLX_STENCIL_SIZE) > 0)
        t |= TK_STENCIL;
    if (config(vi, GLX_ACCUM_RED_SIZE) > 0 || config(vi, GLX_ACCUM_GREEN_SIZE) > 0 ||
        config(vi, GLX_ACCUM_BLUE_SIZE) > 0 || config(vi, GLX_ACCUM_ALPHA_SIZE) > 0)
        t |= TK_ACCUM;
    if (!glXIsDirect(display, tabWindInfo[nofen].contexte))
        t |= TK_DIRECT;
    *typ = t;
    return 1;
}

// A direct context first, an indirect one only when that is refused; a refusal raised as an X
// error is trapped and gives null.
GLXContext cree_contexte(XVisualInfo* vi)
{
    for (Bool direct : {True, False}) {
        PiegeErreursX piege(display);
        GLXContext c = glXCreateContext(display, vi, nullptr, direct);
        if (piege.erreur(display)) {
            if (c)
                glXDestroyContext(display, c);
            // Any error from the destruction is received while the trap is still installed.
            XSync(display, False);
            c = nullptr;
        }
        if (c)
            return c;
    }
    return nullptr;
}

// Creates the X window on the context's visual and records its numbers in the slot; 0 on failure.
// GLX can only bind a context to a drawable with a compatible visual, hence the detour through the
// window layer's globals.
int cree_fenetre_x(int nofen, XVisualInfo* vi, const char* title)
{
    WINDOWINFO& w = tabWindInfo[nofen];
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 2;
    f.attrib = 16;
    f.droite = w.width;
    f.haut = w.height;
    f.fen_mere = grx_recup_nofen_principale();
    // A coordinate of -1 leaves the value set by grx_init_fenetre.
    if (w.x != -1)
        f.x = w.x;
    if (w.y != -1)
        f.y = w.y;
    snprintf(f.titre, sizeof f.titre, "%s", title ? title : "");

    int profondeur = grx_recup_profondeur_ecran();
    Visual* vis = x11_vis;
    Colormap cmap = x11_cmap;
    // Depth, visual and colormap are replaced together, as X rejects a window whose colormap or
    // depth does not fit its visual. They are restored before the result is tested, so a failed
    // creation leaves them as they were too.
    grx_affecte_profondeur_ecran(vi->depth);
    x11_vis = vi->visual;
    x11_cmap = XCreateColormap(display, RootWindow(display, DefaultScreen(display)), vi->visual, AllocNone);
    int r = grx_cree_fenetre(&f);
    grx_affecte_profondeur_ecran(profondeur);
    x11_vis = vis;
    x11_cmap = cmap;
    if (r != 0 || f.nofen <= 0)
        return 0;

    // XtWindow gives 0 for a widget not yet realized, so the wait must come before glwin is read.
    grx_attend_creation_fenetre(f.nofen);
    grx_interdit_backingstore(f.nofen, 1);
    w.nofen_sys = f.nofen;
    NofenZorMAXFEN = f.nofen;
    Widget wid = grx_recup_objet_fen(f.nofen);
    w.glwin = wid ? XtWindow(wid) : 0;
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(f.nofen, &s);
    if (s)
        s->fen_opengl = 1;
    return w.glwin != 0;
}

}  // namespace

// FindVisual uses this word at the next tkInitWindow. On an open slot it replaces the mode
// obtained, which tkSwapBuffers tests.
void tkInitDisplayMode(int nofen, GLenum type)
{
    if (slot_ok(nofen))
        tabWindInfo[nofen].type = type;
}

GLenum tkGetDisplayMode(int nofen) { return slot_ok(nofen) ? tabWindInfo[nofen].type : 0; }

void tkInitPosition(int nofen, int x, int y, int width, int height)
{
    if (!slot_ok(nofen))
        return;
    WINDOWINFO& w = tabWindInfo[nofen];
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
}

int tkGetWindWidth(int nofen) { return slot_ok(nofen) ? tabWindInfo[nofen].width : 0; }
int tkGetWindHeight(int nofen) { return slot_ok(nofen) ? tabWindInfo[nofen].height : 0; }
int tkGetNofenSys(int nofen) { return slot_ok(nofen) ? tabWindInfo[nofen].nofen_sys : 0; }

int tkGetNofenZor(int nofen_sys)
{
    if (nofen_sys == NofenZorMAXFEN)
        return TK_FEN_OGL;
    // 17 is reserved for the toolkit's own window, so the same number coming from the window layer
    // is turned into 0, no OpenGL window.
    int n = get_nofen_zor(nofen_sys);
    return n == TK_FEN_OGL ? 0 : n;
}

// Returns 1 once the window exists and its context is current, and 0 for a slot already open or
// other than 17.
int tkInitWindow(int nofen, const char* title)
{
    if (!slot_ok(nofen) || tabWindInfo[nofen].contexte)
        return 0;
    WINDOWINFO& w = tabWindInfo[nofen];
    w.nofen_sys = 0;
    if (!display) {
        display = tk_get_display();
        if (!display) {
            fputs("GL_TKX01: Can't connect to display!\n", stderr);
            return 0;
        }
        int eb, ev;
        if (!glXQueryExtension(display, &eb, &ev)) {
            fputs("GL_TKX01: No glx extension!\n", stderr);
            return 0;
        }
    }
    if (nofen != TK_FEN_OGL)
        return 0;

    XVisualInfo* vi = FindVisual(w.type);
    if (vi)
        w.contexte = cree_contexte(vi);
    if (!vi || !w.contexte) {
        fputs("GL_TKX01: Can't create a context!\n", stderr);
        if (vi)
            XFree(vi);
        return 0;
    }
    GLenum obtenu = 0;
    if (!MakeVisualType(nofen, vi, &obtenu)) {
        fputs("GL_TKX01: Visual does not support OpenGL\n", stderr);
        XFree(vi);
        return 0;
    }
    // A later reopening starts from this obtained mode unless tkInitDisplayMode is called again.
    w.type = obtenu;
    int ok = cree_fenetre_x(nofen, vi, title);
    XFree(vi);
    if (!ok)
        return 0;
    return tkSetContexteCourant(nofen) ? 1 : 0;
}

int tkCloseWindow(int nofen)
{
    if (!slot_ok(nofen) || !display || !tabWindInfo[nofen].contexte)
        return 0;
    WINDOWINFO& w = tabWindInfo[nofen];
    glXWaitGL();
    // The context is released first, since GLX postpones the destruction of one that is still
    // current. The window goes last, when nothing draws to it.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, w.contexte);
    if (w.nofen_sys)
        grx_detruit_fenetre(w.nofen_sys);
    NofenZorMAXFEN = -1;
    w.nofen_sys = 0;
    w.contexte = nullptr;
    w.glwin = 0;
    // Without this reset, a new context and window that reused the old handles would look already
    // current, and tkSetContexteCourant would skip the binding.
    GLXCCourant = nullptr;
    glwinCourant = 0;
    return 1;
}

int tkContexteExiste(int nofen) { return slot_ok(nofen) && tabWindInfo[nofen].contexte ? 1 : 0; }
int tkTestFenetreOpengl(int nofen) { return tkContexteExiste(nofen); }

int tkSetContexteCourant(int nofen)
{
    if (!tkContexteExiste(nofen))
        return 0;
    WINDOWINFO& w = tabWindInfo[nofen];
    // Repeated calls for the same pair cost no GLX request or round trip to the server.
    if (w.contexte == GLXCCourant && w.glwin == glwinCourant)
        return 1;
    PiegeErreursX piege(display);
    if (!glXMakeCurrent(display, w.glwin, w.contexte) || piege.erreur(display))
        return 0;
    // Recorded only after success, so a refused binding is tried again at the next call.
    GLXCCourant = w.contexte;
    glwinCourant = w.glwin;
    return 1;
}

// The graphic-window slots never hold a context, so there is none to share.
int tkSetContextePartage(void)
{
    for (int n = 1; n < TK_FEN_OGL; n++)
        if (tabWindInfo[n].contexte)
            return tkSetContexteCourant(n);
    return 0;
}

int tkSwapBuffers(int nofen)
{
    if (!slot_ok(nofen))
        return 0;
    WINDOWINFO& w = tabWindInfo[nofen];
    // A single-buffered slot has nothing to swap and gives 0.
    if (!(w.type & TK_DOUBLE) || !display || !w.glwin)
        return 0;
    glXSwapBuffers(display, w.glwin);
    return 1;
}

// Judges by the window's title, not by a context: 0 when the title is not empty, otherwise -1. The
// result is thus not interchangeable with the 1 or 0 of tkTestFenetreOpengl.
int tkTestFenetreOpengl_special(int nofen)
{
    if (nofen < 1 || !slot_ok(nofen))
        return -1;
    char titre[256] = "";
    grx_recup_titre_fenetre(tabWindInfo[nofen].nofen_sys, titre);
    return titre[0] ? 0 : -1;
}

int tkAffecteCurseurOpenGL(int nofen)
{
    if (nofen < 1 || !slot_ok(nofen))
        return -1;
    grx_change_curseur(3, tabWindInfo[nofen].nofen_sys);
    return 0;
}

void X86_glCallList(GLuint id) { glCallList(id); }
void X86_glFlush(void) { glFlush(); }
