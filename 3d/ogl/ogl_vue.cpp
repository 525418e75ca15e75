// View of the rendering window: orbit and walk projections, the redraw of the light and element
// lists, mouse drags, keys and the panel switches.
#include "ogl_vue.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ogl_aux.h"
#include "ogl_int.h"
#include "ogl_souris.h"
#include "ogl_rendu.h"
#include "ogl_textures.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

// Shows the element lists in slot 17 and lets the user turn, walk through, cut and restyle them.
// ogl_fixe_espace must come first, since ogl_init_variables_rendu places the eye from its sphere;
// ogl_genere_rendu then stores the list numbers, applies the panel switches and installs the
// callbacks. After that, mouse buttons change the drag state in ogl_vue, idle turns it into a new
// projection or view, and affiche replays the lists.
OglEtatVue ogl_vue;

namespace {

OglEtatVue& v = ogl_vue;
constexpr int F = TK_FEN_OGL;

bool marche() { return bstate[BS_VUE_MARCHE] == 1; }
double rayon() { return v.sphere_espace[3]; }

void def_proj() { ogl_projection_etat(v, marche()); }

void def_vue() { ogl_vue_etat(v, marche()); }

void reshape(int w, int h)
{
    glViewport(0, 0, w, h);
    v.lar = w;
    v.hau = h > 0 ? h : 1;
    if (v.lar <= 0)
        v.lar = 1;
    glMatrixMode(GL_PROJECTION);
    // glOrtho and gluPerspective multiply the current matrix, so without this reset each reshape
    // would pile its projection on the previous one.
    glLoadIdentity();
    def_proj();
    def_vue();
}

void affiche()
{
    glClear(GL_COLOR_BUFFER_BIT | (v.depth_test_actif ? GL_DEPTH_BUFFER_BIT : 0));
    if (v.lumieres_actives) {
        // Fixed lights are replayed under the identity and stay with the eye; otherwise the list
        // runs under the current view and the lights turn with the scene.
        if (v.lumieres_fixes) {
            glPushMatrix();
            glLoadIdentity();
            X86_glCallList(static_cast<GLuint>(v.liste_lum));
            glPopMatrix();
        } else {
            X86_glCallList(static_cast<GLuint>(v.liste_lum));
        }
    }
    if (v.clipping_actif) {
        glPushMatrix();
        glLoadIdentity();
        // The plane is set under the identity, so it is in eye coordinates and does not turn with
        // the scene. With the normal 0,0,-1 it keeps points whose z is at most clip * scale: for
        // clip 2 and scale 1.5 a point at z = 3 stays and one at z = 4, nearer the viewer, is cut.
        v.eqn[3] = v.clip * v.scale;
        glClipPlane(GL_CLIP_PLANE0, v.eqn);
        glPopMatrix();
    }
    for (GLint i = 0; i < v.max_liste; i++)
        X86_glCallList(static_cast<GLuint>(v.liste_objets + i));
    auxSwapBuffers(F);
}

void move_on(_AUX_EVENTREC*) { ogl_appui_gauche(v); }
void move_off(_AUX_EVENTREC*) { v.etat_move = 0; }
void right_on(_AUX_EVENTREC*) { ogl_appui_droit(v); }
void right_off(_AUX_EVENTREC*) { ogl_relache_droit(v); }

void idle()
{
    bool reforme, redessine;
    ogl_suit_souris(v, marche(), reforme, redessine);
    if (reforme)
        auxReshape(F);
    if (redessine)
        def_vue();
    if (reforme || redessine)
        affiche();
}

// The element lists are one consecutive range and are deleted in a single call. Clearing max_liste
// also makes the loop in affiche draw no element.
void fermeture()
{
    if (v.liste_lum > 0)
        glDeleteLists(static_cast<GLuint>(v.liste_lum), 1);
    if (v.liste_objets > 0 && v.max_liste > 0)
        glDeleteLists(static_cast<GLuint>(v.liste_objets), v.max_liste);
    v.liste_lum = v.liste_objets = v.max_liste = 0;
    ogl_detruit_textures();
}

void touche_A() { glShadeModel(GL_SMOOTH); }
void touche_Q() { glShadeModel(GL_FLAT); }
// The light choice of this key and the next lasts only until ogl_valide_params_dyn runs, which
// sets fixed lights again.
void touche_E() { v.lumieres_fixes = GL_TRUE; }
void touche_D() { v.lumieres_fixes = GL_FALSE; }
void touche_R() { glEnable(GL_DITHER); }
void touche_F() { glDisable(GL_DITHER); }
void touche_entree() { ogl_passe_vers_lwk(0); }

}  // namespace

// The radius is half the diagonal of the box, with no margin: a box of 4 x 4 x 2 has diagonal 6
// and radius 3. A box reduced to a point gives 0, which ogl_projection_espace replaces by 1.
void ogl_fixe_espace(const double boite[6])
{
    for (int k = 0; k < 6; k++)
        v.boite_espace[k] = boite[k];
    double d2 = 0;
    for (int k = 0; k < 3; k++) {
        v.sphere_espace[k] = (boite[k] + boite[k + 3]) / 2;
        d2 += (boite[k + 3] - boite[k]) * (boite[k + 3] - boite[k]);
    }
    v.sphere_espace[3] = std::sqrt(d2) / 2;
}

void ogl_init_variables_rendu(void)
{
    v.angleZ = v.angleP = 0;
    v.scale = 1;
    v.clip = 0;
    v.eqn[0] = v.eqn[1] = v.eqn[3] = 0;
    v.eqn[2] = -1;
    const double r = rayon();
    v.eyex = static_cast<GLfloat>(v.sphere_espace[0] + r);
    v.eyey = static_cast<GLfloat>(v.sphere_espace[1] - r);
    v.eyez = static_cast<GLfloat>(v.sphere_espace[2]);
    v.directx = -1, v.directy = 1, v.directz = 0;
    v.upx = 0, v.upy = 0, v.upz = 1;
    // These are starting values; ogl_valide_params_dyn sets the same four switches again from the
    // panel.
    v.depth_test_actif = v.lumieres_actives = v.lumieres_fixes = GL_TRUE;
    v.clipping_actif = GL_FALSE;
    v.etat_move = v.etat_scale = v.etat_clip = v.etat_trans = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auxReshapeFunc(F, reshape);
    auxReshape(F);
    X86_glFlush();
}

void ogl_genere_rendu(GLint debut_liste, GLint max_elt, GLint liste_lumiere)
{
    auxMouseFunc(F, 1, AUX_MOUSEDOWN, move_on);
    auxMouseFunc(F, 1, AUX_MOUSEUP, move_off);
    auxMouseFunc(F, 2, AUX_MOUSEDOWN, right_on);
    auxMouseFunc(F, 2, AUX_MOUSEUP, right_off);
    auxKeyFunc(F, 65, touche_A);
    auxKeyFunc(F, 81, touche_Q);
    auxKeyFunc(F, 69, touche_E);
    auxKeyFunc(F, 68, touche_D);
    auxKeyFunc(F, 82, touche_R);
    auxKeyFunc(F, 70, touche_F);
    auxKeyFunc(F, 13, touche_entree);
    v.liste_objets = debut_liste;
    v.max_liste = max_elt;
    v.liste_lum = liste_lumiere;
    // Applied before the display callback is installed and run, so that the first picture already
    // follows the panel.
    ogl_valide_params_dyn();
    auxCloseFunc(F, fermeture);
    auxIdleFunc(F, idle);
    auxReshapeFunc(F, reshape);
    auxDisplayFunc(F, affiche);
    auxAffiche(F);
}

int ogl_valide_params_dyn(void)
{
    // Either shading or textures asks for lit, filled faces with a depth test; with neither, the
    // elements are drawn as unlit lines and hidden parts stay visible.
    if (istate[IS_RENDU_OMBRE_OGL] == 1 || bstate[BS_TEXTURES_OGL] == 1) {
        v.lumieres_actives = v.depth_test_actif = GL_TRUE;
        glEnable(GL_LIGHTING);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_DEPTH_TEST);
    } else {
        v.lumieres_actives = v.depth_test_actif = GL_FALSE;
        glDisable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_DEPTH_TEST);
    }
    if (bstate[BS_DECOUPE_VUE_OGL]) {
        v.clipping_actif = GL_TRUE;
        glEnable(GL_CLIP_PLANE0);
    } else {
        v.clipping_actif = GL_FALSE;
        glDisable(GL_CLIP_PLANE0);
    }
    // A cut opens solids and shows their faces from behind, so back faces are culled only when
    // nothing is cut.
    if (v.lumieres_actives && !v.clipping_actif)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    const int q = istate[IS_QUALITE_VUE_OGL];
    const GLenum indice = q == 1 ? GL_FASTEST : q == 3 ? GL_NICEST : GL_DONT_CARE;
    const GLint filtre = q == 3 ? GL_LINEAR : GL_NEAREST;
    for (GLenum h : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT, GL_POINT_SMOOTH_HINT,
                     GL_LINE_SMOOTH_HINT, GL_FOG_HINT})
        glHint(h, indice);
    // These parameters belong to the texture bound at this moment, not to every texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtre);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtre);
    v.lumieres_fixes = GL_TRUE;
    return 0;
}

void ogl_projection_espace(double w, double h, const GLdouble sphere[4], double scale, bool marche,
                           const double up[3], const double direct[3], const double oeil[3])
{
    // An empty space (nothing shown) has no extent: a unit sphere gives a valid projection.
    const double r = sphere[3] > 0 ? sphere[3] : 1;
    if (!marche) {
        // The shorter side of the window spans the sphere and the longer one grows with the
        // aspect. With r = 10, scale 2, w = 200 and h = 100, a is 5, so y runs over -5..5 and x
        // over -10..10. The depth range ignores the scale, so zooming in does not cut the sphere
        // in depth.
        const double a = r / scale;
        if (h >= w)
            glOrtho(-a, a, -a * h / w, a * h / w, -r, r);
        else
            glOrtho(-a * w / h, a * w / h, -a, a, -r, r);
        return;
    }
    double c[3];
    vect_3d(up, direct, c);
    const double dro[6] = {sphere[0], sphere[1], sphere[2], sphere[0] + c[0], sphere[1] + c[1], sphere[2] + c[2]};
    const double d = pdistd_3d(oeil, dro, 0);
    double proche = d - r;
    // gluPerspective needs a near distance above zero. With r = 10, d = 12 gives 2 to 22, while d
    // = 4 gives -6, raised to 1, and a far distance of 14.
    if (proche < 1)
        proche = 1;
    // The panel value is taken as hundredths of 180 degrees: 25 gives a vertical field of 45
    // degrees.
    gluPerspective(istate[IS_ANGLE_VUE_OGL] * 1.8, w / (h > 0 ? h : 1), proche, d + r);
}
