// Milling simulation in slot 17: moving objects compiled once into display lists, a tool of
// simple solids carried by one of them, an orthographic view turned, zoomed and clipped by the
// user between the machining module's steps.
#include "ogl_simu.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "ogl_aux.h"
#include "ogl_compose.h"
#include "ogl_err.h"
#include "ogl_fen.h"
#include "ogl_int.h"
#include "ogl_materiel.h"
#include "ogl_matrice.h"
#include "ogl_nurbs.h"
#include "tk_out.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "zvacis.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Sets up the simulation window, then lets an outside caller push new object positions while mouse
// and key callbacks change the view. The callbacks receive no state pointer, so the setup, the
// callbacks and the steps all communicate through this one structure. ogl_init_simulation must
// succeed first; ogl_affecte_outil then fills the tool's list, ogl_affiche_simu places the objects
// for a step, and ogl_termine_simu frees the lists. A redraw is requested by clearing
// flag_affiche_effectue, which affiche sets again when it draws.
OglEtatSimu ogl_simu;

namespace {

OglEtatSimu& s = ogl_simu;
constexpr int F = TK_FEN_OGL, GROUPE_OGL = 13;

// The message group goes into bufi[1] before either dialog is called. Positive codes go to
// agt_erreur, zero and negative ones to agt_error.
void montre_erreur(int r)
{
    bufi[1] = GROUPE_OGL;
    if (r > 0)
        agt_erreur(r);
    else
        agt_error(r);
}

// Shows text numero of the group with suite appended, cut to 319 characters. The flush lets the
// line appear during a long compilation, which otherwise returns to no event loop.
void message(int numero, const char* suite)
{
    char texte[256] = "";
    int lg = 0;
    f_me_lire(GROUPE_OGL, numero, texte, &lg);
    char ligne[320];
    std::snprintf(ligne, sizeof ligne, "%s%s", texte, suite);
    outmsg(0, 0, ligne, 0);
    grx_flush_tous_evenements();
}

// Placement (three axes, origin) to a column-major OpenGL matrix.
void matrice_placement(const double* p, GLfloat m[16])
{
    // Each column takes three consecutive values of p, so p must hold 12. The origin p[9..11]
    // lands in m[12..14]; the fourth row is 0 0 0 1, which keeps the transform affine.
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            m[4 * c + r] = static_cast<GLfloat>(p[3 * c + r]);
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

void identite(GLfloat m[16])
{
    // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void etat_initial()
{
    ogl_etat_ombre();
    // Set after the shared shading state, so that these values prevail in this window.
    glDepthFunc(GL_LESS);
    glDisable(GL_AUTO_NORMAL);
    const GLfloat ambiant[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiant);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
}

// Element ind drawn in its colour; the drawing's error code (0 for kinds not drawn).
int trace_element(int ind, double boite[6])
{
    ogl_affecte_materiel(l_color(ind));
    const int t = l_type(ind);
    int r = 0;
    if (type_solide(t)) {
        ACISBODY a;
        init_acisbody(&a);
        l_struct_aci_elt(&a, ind);
        if (!a.pnt)
            return 0;
        // Reached only with a body present: a solid without one returns earlier, reports no error
        // and leaves the box as it was.
        r = ogl_compose_objet_acis(ind, 2500 * tolC);
    } else if (type_carreau(t)) {
        // Patches are open surfaces seen from both sides, so culling is off while they are drawn;
        // the pop restores the enable flags for the elements that follow in the same list.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
        r = bstate[BS_OGL_CARREAU_NURBS] ? ogl_compose_carreau_nurbs(ind) : ogl_compose_carreau(ind, 10000 * tolC);
        glPopAttrib();
    } else if (t == 200) {
        r = ogl_compose_bloc(ind, -1);
    } else if (t == 50) {
        // Only the blocks (type 200) of a group are drawn. Each one grows the box separately, and
        // a failure does not stop the others: the last non-zero code is the one returned.
        for (int i = 0; i < tes_grp(ind); i++) {
            if (l_type_grp(i, ind) != 200)
                continue;
            const int e = ogl_compose_bloc(ind, i);
            ogl_affecte_boite(ind, i, boite);
            if (e != 0)
                r = e;
        }
        // Returns here because the box has already been grown member by member.
        return r;
    } else if (t == 202) {
        // Code 2 from a symbol of type 202 is not treated as an error, whereas for type 201 below
        // the code is passed on unchanged.
        r = ogl_compose_symbole(ind, -1);
        if (r == 2)
            r = 0;
    } else if (t == 201) {
        r = ogl_compose_symbole(ind, -1);
    } else {
        return 0;
    }
    ogl_affecte_boite(ind, -1, boite);
    return r;
}

// The n object lists compiled from their elements under their placements; false when no range
// of lists can be had.
bool compose_objets(const LLI& objets, double** mat_pos, double boite[6])
{
    // An empty object list asks for no range and gives false, just like a failed glGenLists.
    const int n = objets.n;
    const GLuint premier = n > 0 ? glGenLists(n) : 0;
    if (premier == 0)
        return false;
    // The names are consecutive: object k is list premier + k, which affiche relies on to call it
    // and ogl_termine_simu to delete the range.
    s.no_premier_objet = static_cast<GLint>(premier);
    for (int k = 0; k < n; k++) {
        char suite[64];
        std::snprintf(suite, sizeof suite, " %i/%i", k, n);
        message(1, suite);
        GLfloat m[16];
        matrice_placement(mat_pos[k], m);
        glNewList(premier + static_cast<GLuint>(k), GL_COMPILE);
        // The push and pop are compiled into the list, so calling it leaves the caller's matrix
        // unchanged.
        glPushMatrix();
        glMultMatrixf(m);
        for (int i = 0; i < objets.l[k].n; i++) {
            // An element that fails is reported and the rest of the object is still compiled.
            const int e = trace_element(objets.l[k].l[i], boite);
            if (e != 0)
                montre_erreur(e);
        }
        glPopMatrix();
        glEndList();
    }
    return true;
}

void souris(GLint& x, GLint& y)
{
    int a = 0, b = 0;
    auxGetMouseLoc(F, &a, &b);
    x = a;
    y = b;
}

// Rebuilds the modelview matrix from the angles. OpenGL applies the last multiplication to the
// points first, so the scene is centred (or brought to the tool) before it is turned.
void def_vue()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(s.angleZ, 0, 0, 1);
    // The tilt axis is the screen's horizontal expressed in turned coordinates. With angleZ = -45
    // it is about (0.71, 0.71, 0), which the -45 degree turn brings onto x; the tilt therefore
    // stays up and down on the screen whatever the turn.
    const double a = s.angleZ * 3.14 / 180;
    glRotatef(s.angleP, static_cast<GLfloat>(std::cos(a)), static_cast<GLfloat>(-std::sin(a)), 0);
    if (s.centre_scene) {
        glTranslated(-s.sphere_espace[0], -s.sphere_espace[1], -s.sphere_espace[2]);
    } else {
        // The view follows the tool: a point goes first into the frame of the object carrying the
        // tool (matrice_rel_outil2), then into the tool's own frame (matrice_rel_outil). The tool
        // then stands still and the workpiece moves around it.
        glMultMatrixf(s.matrice_rel_outil);
        glMultMatrixf(s.matrice_rel_outil2);
    }
}

// Multiplies the current matrix, so the caller must have selected GL_PROJECTION and loaded the
// identity. The shorter side of the window spans the scene's sphere divided by the scale and the
// longer side is widened in proportion. With radius 100, scale 2 and a window of 800 x 400, k is
// 50, and the view covers -100 to 100 across and -50 to 50 upwards.
void projection()
{
    const double w = static_cast<double>(s.lar), h = static_cast<double>(s.hau), r = s.sphere_espace[3];
    const double k = r / s.scale;
    if (h >= w)
        glOrtho(-k, k, -k * h / w, k * h / w, -r, r);
    else
        glOrtho(-k * w / h, k * w / h, -k, k, -r, r);
}

void reshape(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A size of zero becomes 1, because projection and the drags in idle divide by these values.
    s.hau = h > 0 ? h : 1;
    s.lar = w > 0 ? w : 1;
    projection();
    def_vue();
}

// Applies a new zoom without touching the viewport or the window size.
void reshape_interne()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projection();
    glMatrixMode(GL_MODELVIEW);
}

// Draws one image if one has been requested. It expects def_vue's matrix to be current, and each
// push below is popped so that this matrix serves all the objects.
void affiche()
{
    if (s.flag_affiche_effectue == 1)
        return;
    // Set before drawing: further calls return at once until a drag or a step clears it.
    s.flag_affiche_effectue = 1;
    glClear(GL_COLOR_BUFFER_BIT | (s.depth_test_actif ? GL_DEPTH_BUFFER_BIT : 0));
    if (s.lumieres_actives) {
        if (s.lumieres_fixes) {
            // OpenGL transforms a light's position by the modelview matrix in force when it is
            // set. Under the identity the light stays with the eye; in the other branch it turns
            // with the scene.
            glPushMatrix();
            glLoadIdentity();
            X86_glCallList(static_cast<GLuint>(s.liste_lumiere));
            glPopMatrix();
        } else {
            X86_glCallList(static_cast<GLuint>(s.liste_lumiere));
        }
    }
    if (s.clipping_actif) {
        glPushMatrix();
        glLoadIdentity();
        // Given under the identity, the plane is in eye coordinates and keeps the points with z <=
        // clip * scale. With radius 100 and scale 1, clip starts at 100 and cuts nothing of a
        // centred scene; at 0 it removes the half nearer the viewer.
        s.eqn[3] = s.clip * s.scale;
        glClipPlane(GL_CLIP_PLANE0, s.eqn);
        glPopMatrix();
    }
    for (GLint k = 0; k < s.nb_objets; k++) {
        glPushMatrix();
        glMultMatrixf(s.matrices_position[k]);
        X86_glCallList(static_cast<GLuint>(s.no_premier_objet + k));
        // The tool is called under its carrier's matrix and so moves with it. The index is -1
        // until the first displayed step, so no tool appears before then.
        if (k == s.ind_outil_glb)
            X86_glCallList(static_cast<GLuint>(s.liste_outil));
        glPopMatrix();
    }
    X86_glFlush();
    auxSwapBuffers(F);
}

// Polls the mouse while a button is held and turns the movement since the last pass into view
// changes. The previous position is replaced on each pass, so the movements add up rather than
// being counted again from the start of the drag.
void idle()
{
    GLint x, y;
    souris(x, y);
    bool redessine = false, reforme = false;
    if (s.etat_move) {
        s.xf_move = x, s.yf_move = y;
        const double dx = s.xd_move - x, dy = s.yd_move - y;
        s.xd_move = x, s.yd_move = y;
        // Only the larger of the two movements counts, so a drag either turns or tilts. Moving x
        // by +200 in a window 800 wide adds 90 degrees to angleZ at scale 1, and 45 at scale 2.
        if (std::fabs(dy) < std::fabs(dx))
            s.angleZ += static_cast<GLfloat>(-(dx / s.lar) * (360.0 / s.scale));
        else
            s.angleP += static_cast<GLfloat>(-(dy / s.hau) * (360.0 / s.scale));
        redessine = true;
    }
    if (s.etat_scale) {
        s.ryf_scale = y;
        const double dy = s.ryd_scale - y;
        s.ryd_scale = y;
        // The change is proportional to the current scale: y growing by 100 in a height of 400
        // takes 1 to 1.25.
        s.scale -= static_cast<GLfloat>(dy / s.hau * s.scale);
        // The floor keeps the scale above zero, since projection divides by it.
        if (s.scale < 0.1f)
            s.scale = 0.1f;
        reforme = redessine = true;
    }
    if (s.etat_clip) {
        s.ryf_clip = y;
        const double dy = s.ryd_clip - y;
        s.ryd_clip = y;
        // A drag over the full height moves the plane by one sphere radius.
        s.clip -= dy / s.hau * s.sphere_espace[3];
        redessine = true;
    }
    if (reforme)
        reshape_interne();
    // The flag must be cleared before affiche, which would otherwise return without drawing.
    if (redessine)
        s.flag_affiche_effectue = 0;
    def_vue();
    affiche();
}

// Records the starting point so that the first pass of idle sees no jump from the previous drag.
void move_on(_AUX_EVENTREC*)
{
    souris(s.xd_move, s.yd_move);
    s.etat_move = 1;
}
void move_off(_AUX_EVENTREC*) { s.etat_move = 0; }

// What the drag does is chosen when the button goes down: 1 zooms, 2 moves the clipping plane, 0
// does nothing. A key pressed during the drag takes effect at the next press.
void right_on(_AUX_EVENTREC*)
{
    s.etat_scale = s.etat_clip = 0;
    GLint x, y;
    souris(x, y);
    if (s.right_func == 1)
        s.ryd_scale = y, s.etat_scale = 1;
    else if (s.right_func == 2)
        s.ryd_clip = y, s.etat_clip = 1;
}
void right_off(_AUX_EVENTREC*) { s.etat_scale = s.etat_clip = 0; }

// The key functions from here to touche_H change the state without clearing flag_affiche_effectue,
// so their effect appears with the next image drawn for a drag or a step.
void touche_0() { s.right_func = 0; }
void touche_1() { s.right_func = 1; }
void touche_2() { s.right_func = 2; }
void touche_A() { glShadeModel(GL_SMOOTH); }
void touche_Q() { glShadeModel(GL_FLAT); }
void touche_Z()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DEPTH_TEST);
    // Both flags mirror the OpenGL state just set: affiche reads them to decide whether to call
    // the light list and clear the depth buffer. Change them together with the enables.
    s.lumieres_actives = s.depth_test_actif = GL_TRUE;
}
// Wireframe: with culling and depth test off, the edges at the back show through as well.
void touche_S()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    s.lumieres_actives = s.depth_test_actif = GL_FALSE;
}
void touche_E() { s.lumieres_fixes = GL_TRUE; }
void touche_D() { s.lumieres_fixes = GL_FALSE; }
void touche_R() { glEnable(GL_DITHER); }
void touche_F() { glDisable(GL_DITHER); }
void touche_T()
{
    glDisable(GL_CLIP_PLANE0);
    s.clipping_actif = GL_FALSE;
}
void touche_G()
{
    glEnable(GL_CLIP_PLANE0);
    s.clipping_actif = GL_TRUE;
}
void touche_Y() { s.centre_scene = GL_TRUE; }
void touche_H() { s.centre_scene = GL_FALSE; }

// Escape key. The flag is set before closing, so the next ogl_affiche_simu returns -1 and its
// caller learns that the simulation is over.
void fin_simu()
{
    s.flag_termine = 1;
    auxCloseWindow(F);
}

// Close callback of the window, which gives the termination function the signature that
// auxCloseFunc is passed.
void fin_simu2() { ogl_termine_simu(); }

// Needs sphere_espace to be set already, because the clipping plane starts at the sphere's radius.
// Resetting flag_termine here is what allows a new simulation after one that has ended.
void init_variables()
{
    s.angleZ = s.angleP = -45;
    s.scale = 1;
    s.clip = s.sphere_espace[3];
    s.eqn[0] = s.eqn[1] = s.eqn[3] = 0;
    s.eqn[2] = -1;
    s.depth_test_actif = s.lumieres_actives = s.lumieres_fixes = s.centre_scene = GL_TRUE;
    s.clipping_actif = GL_FALSE;
    s.etat_move = s.etat_scale = s.etat_clip = s.flag_termine = 0;
    s.right_func = 1;
}

// The codes are ASCII: the digits 0 to 2, capital letters matching the function names, and 27 for
// Escape.
void installe_touches()
{
    struct Touche {
        int code;
        AUX_FUNC f;
    };
    const Touche touches[] = {{48, touche_0}, {49, touche_1}, {50, touche_2}, {65, touche_A}, {81, touche_Q},
                              {90, touche_Z}, {83, touche_S}, {69, touche_E}, {68, touche_D}, {82, touche_R},
                              {70, touche_F}, {84, touche_T}, {71, touche_G}, {89, touche_Y}, {72, touche_H},
                              {27, fin_simu}};
    for (const Touche& t : touches)
        auxKeyFunc(F, t.code, t.f);
}

void primitive_axe(GLUquadric* q, const PG3& pg, bool cone)
{
    const P3 &a = pg.p[4], &b = pg.p[5];
    double axe[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double h = norme_3d(axe);
    // Coincident end points give a zero length, which must not be divided by.
    if (h > 0)
        for (double& c : axe)
            c /= h;
    const double ori[3] = {a.x, a.y, a.z};
    double e1[3], e2[3];
    creer_vecteur_perp(axe, e1);
    vect_3d(axe, e1, e2);
    // gluCylinder draws from z = 0 to h along z, so the axis has to be the third column and the
    // starting point the fourth.
    const double* col[4] = {e1, e2, axe, ori};
    GLfloat m[16];
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            m[4 * c + r] = static_cast<GLfloat>(col[c][r]);
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
    glPushMatrix();
    glMultMatrixf(m);
    // GLU leaves the ends open; a closed shape needs discs (kind 4) of its own.
    gluCylinder(q, pg.p[0].y, cone ? pg.p[1].y : pg.p[0].y, h, 12, 2);
    glPopMatrix();
}

// Full disc of radius p[0].y centred on p[4], with its normal in p[3]; the normal need not have
// unit length.
void primitive_disque(GLUquadric* q, const PG3& pg)
{
    double n[3] = {pg.p[3].x, pg.p[3].y, pg.p[3].z};
    const double l = norme_3d(n);
    if (l > 0)
        for (double& c : n)
            c /= l;
    const double ori[3] = {pg.p[4].x, pg.p[4].y, pg.p[4].z};
    double e1[3], e2[3];
    creer_vecteur_perp(n, e1);
    vect_3d(n, e1, e2);
    const double* col[4] = {e1, e2, n, ori};
    GLfloat m[16];
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            m[4 * c + r] = static_cast<GLfloat>(col[c][r]);
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
    glPushMatrix();
    glMultMatrixf(m);
    glPushAttrib(GL_ENABLE_BIT);
    // A disc is a single sheet: without this it would vanish when seen from behind.
    glDisable(GL_CULL_FACE);
    gluDisk(q, 0, pg.p[0].y, 8, 2);
    glPopAttrib();
    glPopMatrix();
}

void trace_primitives(const LPG3& lpgo)
{
    // Without a quadric nothing is drawn, and the tool's list holds only its material and
    // matrices.
    GLUquadric* q = gluNewQuadric();
    if (!q)
        return;
    gluQuadricDrawStyle(q, GLU_FILL);
    gluQuadricNormals(q, GLU_SMOOTH);
    for (int i = 0; i < lpgo.n; i++) {
        const PG3& pg = lpgo.l[i];
        // The primitives read as far as p[5], hence the minimum of six points; shorter records are
        // skipped.
        if (!pg.p || pg.n < 6)
            continue;
        // The kind is stored as a coordinate in p[0].x: 1 cylinder, 2 cone, 3 sphere, 4 disc.
        // Other values draw nothing.
        switch (static_cast<int>(pg.p[0].x)) {
        case 1: primitive_axe(q, pg, false); break;
        case 2: primitive_axe(q, pg, true); break;
        case 3:
            glPushMatrix();
            glTranslated(pg.p[4].x, pg.p[4].y, pg.p[4].z);
            gluSphere(q, pg.p[0].y, 8, 8);
            glPopMatrix();
            break;
        case 4: primitive_disque(q, pg); break;
        default: break;
        }
    }
    gluDeleteQuadric(q);
}

}  // namespace

// Opens the window, compiles the light and the objects, then installs the view and callbacks.
// Returns 0, -1 for bad arguments or lists that cannot be had, or ERR_FENETRE; each failure is
// also shown to the user.
int ogl_init_simulation(LLI objets, double** mat_pos)
{
    if (objets.n > OGL_SIMU_MAX_OBJETS || objets.n < 0 || (objets.n > 0 && (!objets.l || !mat_pos))) {
        montre_erreur(-1);
        return -1;
    }
    const int largeur = istate[IS_LARGEUR_SIMU], hauteur = istate[IS_HAUTEUR_SIMU];
    const int x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - largeur) / 2;
    const int y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - hauteur) / 2;
    // Noted before opening, so that a failure closes only a window that this call created.
    const bool deja = tkContexteExiste(F);
    int r = 0;
    if (!ogl_init_opengl(F, 1, 1, 1, 0, x, y, largeur, hauteur)) {
        // Opened in another mode: closed, so that the slot is free for the next window.
        if (!deja && tkContexteExiste(F))
            auxCloseWindow(F);
        r = ERR_FENETRE;
    }
    // An inverted box: the first element to grow it replaces every bound. If none does,
    // ogl_fixe_espace_simu recognises the infinite value left in it.
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    GLuint listes = 0;
    if (r == 0) {
        auxSetContexteCourant(F);
        etat_initial();
        // Two consecutive names, light then tool; ogl_termine_simu deletes both from the first
        // one.
        listes = glGenLists(2);
        if (listes == 0) {
            r = -1;
        } else {
            s.liste_lumiere = static_cast<GLint>(listes);
            s.liste_outil = static_cast<GLint>(listes + 1);
            glNewList(listes, GL_COMPILE);
            ogl_lumiere_oeil();
            glEndList();
            glEnable(GL_LIGHT0);
        }
    }
    const int curseur = grx_recup_curseur_graphique();
    change_curseur_graphique(2);
    grx_flush_tous_evenements();
    if (r == 0 && !compose_objets(objets, mat_pos, boite))
        r = -1;
    if (r == 0) {
        // The order matters: ogl_fixe_params_simu initialises the clipping plane from the sphere
        // computed here.
        ogl_fixe_espace_simu(boite);
        ogl_fixe_params_simu(s.no_premier_objet, objets.n, s.liste_lumiere, s.liste_outil);
    } else if (r == -1 && tkContexteExiste(F)) {
        // Not set up: the window goes with its lists, so that slot 17 is free again.
        if (listes)
            glDeleteLists(listes, 2);
        auxCloseWindow(F);
    }
    change_curseur_graphique(curseur);
    message(2, "");
    if (r != 0)
        montre_erreur(r);
    return r;
}

// Compiles the tool's list, replacing the previous tool since the name is reused. An empty tool, a
// closed window or a simulation not set up leaves everything as it was, and the result is 0 in
// each case.
int ogl_affecte_outil(LPG3 lpgo, const double mat_outil[12])
{
    if (lpgo.n <= 0 || !tkContexteExiste(F) || s.liste_outil <= 0)
        return 0;
    auxSetContexteCourant(F);
    GLfloat m[16];
    matrice_placement(mat_outil, m);
    glNewList(static_cast<GLuint>(s.liste_outil), GL_COMPILE);
    ogl_affecte_materiel_rgb(0.6f, 0.6f, 0.6f);
    glPushMatrix();
    glMultMatrixf(m);
    // Computed at once and not recorded in the list; def_vue uses it when the view follows the
    // tool.
    ogl_fixe_matrice_rel_outil(m);
    trace_primitives(lpgo);
    glPopMatrix();
    glEndList();
    return 0;
}

void ogl_fixe_matrice_rel_outil(const GLfloat matrice[16])
{
    ogl_inverse_matrice_transf(matrice, s.matrice_rel_outil);
}

void ogl_fixe_espace_simu(double boite[6])
{
    // No element has grown the box: a cube from -1 to 1 stands in, so that the sphere keeps a
    // usable radius.
    if (std::fabs(std::fabs(boite[0]) - infiniC) <= tolmC)
        for (int k = 0; k < 3; k++)
            boite[k] = -1, boite[k + 3] = 1;
    double d2 = 0;
    for (int k = 0; k < 3; k++) {
        s.boite_espace[k] = boite[k];
        s.boite_espace[k + 3] = boite[k + 3];
        s.sphere_espace[k] = (boite[k] + boite[k + 3]) / 2;
        d2 += (boite[k + 3] - boite[k]) * (boite[k + 3] - boite[k]);
    }
    // Half the diagonal, so the sphere encloses the box. For the cube from -1 to 1, d2 is 12 and
    // the radius about 1.73.
    s.sphere_espace[3] = std::sqrt(d2) / 2;
}

void ogl_fixe_params_simu(GLint no_pr_obj, GLint nb_obj, GLint llum, GLint lout)
{
    s.no_premier_objet = no_pr_obj;
    s.nb_objets = nb_obj;
    s.liste_lumiere = llum;
    s.liste_outil = lout;
    auxMouseFunc(F, 1, AUX_MOUSEDOWN, move_on);
    auxMouseFunc(F, 1, AUX_MOUSEUP, move_off);
    auxMouseFunc(F, 2, AUX_MOUSEDOWN, right_on);
    auxMouseFunc(F, 2, AUX_MOUSEUP, right_off);
    installe_touches();
    init_variables();
    s.step = 0;
    s.ind_outil_glb = -1;
    // The objects start where their lists place them, until the first step supplies positions.
    for (auto& m : s.matrices_position)
        identite(m);
    identite(s.matrice_rel_outil);
    identite(s.matrice_rel_outil2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auxReshapeFunc(F, reshape);
    auxDisplayFunc(F, affiche);
    auxIdleFunc(F, idle);
    auxCloseFunc(F, fin_simu2);
}

// Shows one step: mat_glb holds a placement of 12 values for each object, and ind_outil is the
// object carrying the tool. Returns -1 when the simulation has ended or the arguments are
// unusable, otherwise 0, even for a step that is not drawn.
int ogl_affiche_simu(double** mat_glb, int ind_outil)
{
    if (!tkContexteExiste(F) || s.flag_termine == 1)
        return -1;
    if (auxTestFenetreOpenGL_special(F) != 0) {
        auxCloseWindow(F);
        return -1;
    }
    if (!mat_glb || ind_outil < 0 || ind_outil >= s.nb_objets)
        return -1;
    // One call in four is skipped: the first three are drawn, the fourth only resets the counter
    // and leaves the positions of the third.
    if (s.step++ == 3) {
        s.step = 0;
        return 0;
    }
    for (GLint k = 0; k < s.nb_objets; k++)
        matrice_placement(mat_glb[k], s.matrices_position[k]);
    s.ind_outil_glb = ind_outil;
    s.flag_affiche_effectue = 0;
    // Must follow the loop above, since it inverts the carrier's position for this step.
    ogl_inverse_matrice_transf(s.matrices_position[ind_outil], s.matrice_rel_outil2);
    auxTraiteEvenements(F, affiche);
    return 0;
}

// Frees the lists and ends the simulation; it does not close the window.
int ogl_termine_simu(void)
{
    s.flag_termine = 1;
    // Display lists belong to a context, so the window's own must be current before they are
    // deleted.
    if (tkContexteExiste(F) && auxSetContexteCourant(F)) {
        if (s.liste_lumiere > 0)
            glDeleteLists(static_cast<GLuint>(s.liste_lumiere), 2);
        if (s.no_premier_objet > 0 && s.nb_objets > 0)
            glDeleteLists(static_cast<GLuint>(s.no_premier_objet), s.nb_objets);
    }
    // With the names at zero a second call deletes nothing, which matters because this is reached
    // both directly and through the close callback.
    s.liste_lumiere = s.liste_outil = s.no_premier_objet = s.nb_objets = 0;
    return 0;
}
