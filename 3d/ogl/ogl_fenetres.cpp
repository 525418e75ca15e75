// OpenGL windows of the modeller: slots opened in a required mode, graphic windows bound to
// their slots and drawn shaded, the lit-view commands, and the implementation listings.
#include "ogl_err.h"
#include "ogl_fen.h"
#include "ogl_int.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "ogl_aux.h"
#include "ogl_bdd.h"
#include "ogl_materiel.h"
#include "ogl_matrice.h"
#include "x11_evt.h"
#include "zvogl.h"

#include <GL/glu.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Ties graphic windows to OpenGL contexts so that elements can be drawn shaded in them, alone or
// followed by the X drawing. Opening a slot compiles two display lists, one for the light and one
// for the shading state. Preparing a view replays them around the projection and view matrices,
// and elements are then drawn from their own lists. tab_auto holds the display type of each slot:
// the commands change it and redraw, and the drawing entries test it first. A view must be
// prepared before an element is traced, because tracing stops while the projection flag is unset.
constexpr int GROUPE_OGL = 13;

// Display type of each slot: 0 drawn by X, 1 shaded, 2 shaded then drawn by X.
int tab_auto[TK_NB_FEN];

bool slot_valide(int n) { return n >= 0 && n < TK_NB_FEN; }

// Closing must come first, since opening a slot that still has a context returns -1 and builds
// nothing. Both calls reset tab_auto, so the window comes back as type 0.
void resize_fenetre_opengl(int n)
{
    ogl_close_fenetre_opengl(n);
    ogl_open_fenetre_opengl(n);
}

// The light of graphic windows, fixed to the eye, with the panel's percentages.
void enregistre_lumiere(int n)
{
    // The scene's own ambient light is black, so ambient light comes from the panel's percentage
    // on light 0.
    const GLfloat lmodel_ambiant[4] = {0, 0, 0, 1};
    glNewList(static_cast<GLuint>(auxGetListeLumiere(n)), GL_COMPILE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lmodel_ambiant);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    // The list keeps the percentages read while it is compiled; a later change of istate 287 to
    // 289 shows once the list is compiled again.
    ogl_lumiere_oeil();
    glEnable(GL_LIGHT0);
    glEndList();
}

void enregistre_etat(int n)
{
    glNewList(static_cast<GLuint>(auxGetListeEtat(n)), GL_COMPILE);
    ogl_etat_ombre();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_DONT_CARE);
    // The clear is recorded too, so each replay of the list empties the depth buffer and leaves
    // the colours in place.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEndList();
}

// Window w's type cycled and the window redrawn; false when it holds no context (error 5 shown).
bool cycle_type(int w)
{
    // An invalid slot changes nothing but still returns true, so the picking loop goes on asking.
    if (!slot_valide(w))
        return true;
    if (!auxContexteExiste(w)) {
        bufi[1] = GROUPE_OGL;
        agt_erreur(ERR_FENETRE);
        return false;
    }
    // The type runs 0, 1, 2 and back to 0.
    tab_auto[w] = (tab_auto[w] + 1) % 3;
    redessine_c(w, 0);
    return true;
}

}  // namespace

void ogl_lumiere_oeil(void)
{
    // The fourth coordinate 0 makes the light directional. OpenGL transforms it by the model-view
    // matrix current at the call, so that matrix must be the identity for the light to stay fixed
    // to the eye.
    const GLfloat light_position[4] = {0, 0, 999999.0f, 0};
    auto pourcent = [](int item) {
        const GLfloat p = static_cast<GLfloat>(istate[item]) / 100.0f;
        return std::array<GLfloat, 4>{p, p, p, 1};
    };
    const auto amb = pourcent(287), dif = pourcent(288), spe = pourcent(289);
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif.data());
    glLightfv(GL_LIGHT0, GL_SPECULAR, spe.data());
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
}

void ogl_etat_ombre(void)
{
    glEnable(GL_LIGHTING);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glShadeModel(GL_SMOOTH);
    ogl_affecte_couleur_fond();
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL, something drawn later at the same depth replaces what is there.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DITHER);
    // Lighting expects unit normals; without this, their length would change the brightness.
    glEnable(GL_NORMALIZE);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

int ogl_init_opengl(int nofen, int true_color, int double_buffer, int depth_buffer, int accum_buffer, int pos_x,
                    int pos_y, int largeur, int hauteur)
{
    const GLenum mode = (true_color ? 0 : TK_INDEX) | (double_buffer ? TK_DOUBLE : 0) | (depth_buffer ? TK_DEPTH : 0) |
                        (accum_buffer ? TK_ACCUM : 0);
    char titre[256] = "";
    int lg = 0;
    f_me_lire(GROUPE_OGL, 3, titre, &lg);
    if (!auxOpenWindow(nofen, mode, pos_x, pos_y, largeur, hauteur, titre))
        return 0;
    // Colour model and buffering must match exactly, while depth and accumulation need only be
    // present when asked. Asked for depth alone, a mode with depth and accumulation passes, and
    // one with depth and double buffering fails.
    const GLenum obtenu = auxGetDisplayMode(nofen);
    const GLenum egaux = TK_INDEX | TK_DOUBLE, demandes = mode & (TK_ACCUM | TK_DEPTH);
    return (obtenu & egaux) == (mode & egaux) && (obtenu & demandes) == demandes ? 1 : 0;
}

int ogl_open_fenetre_opengl(int nofen)
{
    // Narrower than slot_valide: graphic windows use slots 1 to 16, and slot 17 belongs to the
    // rendering window.
    if (nofen < 1 || nofen > 16)
        return ERR_FENETRE;
    // Done before the context test, so opening a window that is already open also puts its type
    // back to 0.
    tab_auto[nofen] = 0;
    if (auxContexteExiste(nofen))
        return -1;
    if (!ogl_init_opengl(nofen, 1, 0, 1, 0, 0, 0, 0, 0)) {
        // A refused mode can leave the slot open, so it is closed here.
        auxCloseWindow(nofen);
        return ERR_FENETRE;
    }
    auxResizeFunc(nofen, resize_fenetre_opengl);
    // The context must be current before the lists are compiled, as they are stored in the current
    // context.
    auxSetContexteCourant(nofen);
    enregistre_lumiere(nofen);
    enregistre_etat(nofen);
    return 0;
}

int ogl_close_fenetre_opengl(int nofen)
{
    if (nofen < 1 || nofen > 16)
        return -1;
    int r = -1;
    if (auxContexteExiste(nofen)) {
        auxCloseWindow(nofen);
        r = 0;
    }
    tab_auto[nofen] = 0;
    return r;
}

int ogl_get_type_fen(int nofen) { return slot_valide(nofen) ? tab_auto[nofen] : -1; }

int ogl_prepare_vue_opengl(int fen)
{
    if (!slot_valide(fen) || tab_auto[fen] == 0)
        return -3;
    if (!auxContexteExiste(fen))
        return -1;
    if (!auxSetContexteCourant(fen))
        return -2;
    X86_glCallList(static_cast<GLuint>(auxGetListeEtat(fen)));
    const int g = get_xfen_g(fen), d = get_xfen_d(fen), b = get_yfen_b(fen), h = get_yfen_h(fen);
    glViewport(g, b, d - g, h - b);
    // The window's pixel corners become user coordinates, so the orthographic projection covers
    // the same area as the window's own scale.
    double x0, y0, x1, y1;
    systouser(g, b, &x0, &y0);
    systouser(d, h, &x1, &y1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, y0, y1, -10000, 10000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Replayed while the model-view is still the identity; after the view matrix the light would
    // turn with the model.
    X86_glCallList(static_cast<GLuint>(auxGetListeLumiere(fen)));
    GLfloat m[16] = {}, inv[16];
    // Each triple of ma[fen] fills one column of m, and items 9 to 11 fill the translation. The
    // inverse of that placement takes model coordinates to view coordinates.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[4 * i + j] = static_cast<GLfloat>(ma[fen][3 * i + j]);
    for (int k = 0; k < 3; k++)
        m[12 + k] = static_cast<GLfloat>(ma[fen][9 + k]);
    m[15] = 1;
    ogl_inverse_matrice_transf(m, inv);
    glMultMatrixf(inv);
    auxSetProjection(fen, 1);
    return 0;
}

int ogl_trace_elt(int nofen, int ind, int coul_ref)
{
    if (!slot_valide(nofen) || tab_auto[nofen] == 0)
        return -3;
    // The flag is set at the end of ogl_prepare_vue_opengl, so a view that failed to prepare draws
    // nothing.
    if (!auxGetProjection(nofen))
        return -2;
    if (ogl_get_validite_bdd(ind) != 1)
        return -1;
    // -1 asks for the element's own colour; another value replaces it.
    ogl_affecte_materiel(coul_ref == -1 ? l_color(ind) : coul_ref);
    GLint l = 0;
    if (ogl_lit_indice_bdd(ind, &l) == 1) {
        X86_glCallList(static_cast<GLuint>(l));
        X86_glFlush();
    }
    return 0;
}

int ogl_flush_trace(void) { return 0; }

int ogl_active_fenetre_courante(void)
{
    // Without a window order w is -1, which slot_valide rejects, and the call ends with 0.
    const int w = ordfen ? ordfen[1] : -1;
    if (!slot_valide(w))
        return 0;
    if (!auxContexteExiste(w))
        return ERR_FENETRE;
    tab_auto[w] = 1;
    redessine_c(w, 0);
    return 0;
}

int ogl_autorise_fenetre_opengl(void)
{
    if (istate[IS_NB_FENETRES] == 0)
        return 0;
    if (istate[IS_NB_FENETRES] == 1) {
        cycle_type(ordfen[1]);
        return 0;
    }
    int r = 0;
    for (;;) {
        PARAM_MIRE_REDUIT mire{};
        int w = 0;
        double x = 0, y = 0;
        r = entid(223, 0, &mire, &w, &x, &y);
        // RETOUR asks for a window again; another non-zero code, or no window, ends the command.
        if (r == RETOUR)
            continue;
        if (r != 0 || w <= 0)
            return r;
        if (!cycle_type(w))
            return r;
    }
}

int ogl_switch_vue_eclaire(int no_f)
{
    ogl_switch_traitebdddra(1);
    if (no_f != 30605) {
        // Types are cleared but contexts stay open, so the lit view can come back without
        // reopening them.
        for (int w = 1; w <= 16; w++)
            tab_auto[w] = 0;
        redessine_toutes_fenetres();
        return 0;
    }
    char texte[256] = "";
    int lg = 0;
    f_me_lire(GROUPE_OGL, 1, texte, &lg);
    const int n = dernier_elt();
    for (int i = 0; i <= n; i++) {
        char ligne[300];
        // The long long product keeps i * 100 from overflowing on large models, and n == 0 is set
        // apart to avoid dividing by zero. Element 50 of 200 shows 25%.
        std::snprintf(ligne, sizeof ligne, "%s %i%%", texte, n == 0 ? 100 : static_cast<int>(i * 100LL / n));
        outmsg(0, 0, ligne, 0);
        grx_flush_tous_evenements();
        // Only elements whose validity is 0 are processed, so lists already valid are kept.
        if (valid_elt(i) && l_exis(i) && ogl_get_validite_bdd(i) == 0)
            ogl_traitebdddra(i);
    }
    ogl_active_fenetre_courante();
    return 0;
}

void ListeInfoVersionOGL(void)
{
    auto s = [](GLenum e) {
        const GLubyte* t = glGetString(e);
        // glGetString returns null without a current context, and null must not reach %s.
        return t ? reinterpret_cast<const char*>(t) : "";
    };
    std::fprintf(stderr, "Informations distributeur/version:\n");
    std::fprintf(stderr, "Vendor:     %s\n", s(GL_VENDOR));
    std::fprintf(stderr, "Renderer:   %s\n", s(GL_RENDERER));
    std::fprintf(stderr, "Version:    %s\n", s(GL_VERSION));
    std::fprintf(stderr, "Extensions: %s\n", s(GL_EXTENSIONS));
}

void ListeVariablesOGL(void)
{
    GLint r = 0, g = 0, b = 0, a = 0, i = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &g);
    glGetIntegerv(GL_BLUE_BITS, &b);
    glGetIntegerv(GL_ALPHA_BITS, &a);
    glGetIntegerv(GL_INDEX_BITS, &i);
    std::fprintf(stderr, "Variables environnement graphique:\n");
    std::fprintf(stderr, "GL_RED_BITS=%i ", r);
    std::fprintf(stderr, "GL_GREEN_BITS=%i ", g);
    std::fprintf(stderr, "GL_BLUE_BITS=%i ", b);
    // Depths of 8, 8 and 8 bits give 1 << 24, or 16777216 colours.
    std::fprintf(stderr, "(%i COLORS)\n", 1 << (r + g + b));
    std::fprintf(stderr, "GL_ALPHA_BITS=%i ", a);
    std::fprintf(stderr, "GL_INDEX_BITS=%i (%i COLORS)\n", i, 1 << i);
}

int ogl_test_extension(const char* extName)
{
    const GLubyte* e = glGetString(GL_EXTENSIONS);
    if (!e || !extName)
        return 0;
    std::string_view reste(reinterpret_cast<const char*>(e)), nom(extName);
    for (;;) {
        const size_t fin = reste.find(' ');
        // Whole words are compared, so a name that is merely the start of a longer extension does
        // not match. On the last word fin is npos, and substr takes all that remains.
        if (reste.substr(0, fin) == nom)
            return 1;
        if (fin == std::string_view::npos)
            return 0;
        reste.remove_prefix(fin + 1);
    }
}

int ogl_erreur(const char* msg)
{
    if (!msg)
        msg = "";
    int montre = 0;
    GLenum e = glGetError();
    while (e != GL_NO_ERROR) {
        char texte[512];
        const GLubyte* s = gluErrorString(e);
        std::snprintf(texte, sizeof texte, "%s: %s", msg, s ? reinterpret_cast<const char*>(s) : "");
        disperr(texte);
        montre = 1;
        const GLenum suivant = glGetError();
        // glGetError may return the same code without end when no context is current, so a
        // repeated code stops the loop.
        if (suivant == e)
            break;
        e = suivant;
    }
    return montre;
}
