// View of the rendering window: orbit and walk projections, the redraw of the light and element
// lists, mouse drags, keys and the panel switches.
#include "ogl_vue.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ogl_aux.h"
#include "ogl_int.h"
#include "ogl_rendu.h"
#include "ogl_textures.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

OglEtatVue ogl_vue;

namespace {

OglEtatVue& v = ogl_vue;
constexpr int F = TK_FEN_OGL;

bool marche() { return bstate[495] == 1; }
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
    glLoadIdentity();
    def_proj();
    def_vue();
}

void affiche()
{
    glClear(GL_COLOR_BUFFER_BIT | (v.depth_test_actif ? GL_DEPTH_BUFFER_BIT : 0));
    if (v.lumieres_actives) {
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
        v.eqn[3] = v.clip * v.scale;
        glClipPlane(GL_CLIP_PLANE0, v.eqn);
        glPopMatrix();
    }
    for (GLint i = 0; i < v.max_liste; i++)
        X86_glCallList(static_cast<GLuint>(v.liste_objets + i));
    auxSwapBuffers(F);
}

void souris(GLint& x, GLint& y)
{
    int a = 0, b = 0;
    auxGetMouseLoc(F, &a, &b);
    x = a;
    y = b;
}

void move_on(_AUX_EVENTREC*)
{
    souris(v.xd_move, v.yd_move);
    v.etat_move = 1;
}
void move_off(_AUX_EVENTREC*) { v.etat_move = 0; }

void right_on(_AUX_EVENTREC*)
{
    const int f = marche() ? 1 : istate[290];
    v.etat_scale = v.etat_clip = v.etat_trans = 0;
    GLint x, y;
    souris(x, y);
    if (f == 1) {
        v.rxd_scale = x, v.ryd_scale = y, v.etat_scale = 1;
    } else if (f == 2) {
        v.ryd_clip = y, v.etat_clip = 1;
    } else if (f == 3) {
        v.rxd_trans = x, v.ryd_trans = y, v.etat_trans = 1;
    }
}
void right_off(_AUX_EVENTREC*) { v.etat_scale = v.etat_clip = v.etat_trans = 0; }

// The walk direction turned by a about the vertical, or tilted about up x direction.
void tourne_direction(double dx, double dy)
{
    if (std::fabs(dy) < std::fabs(dx)) {
        const double a = dx / v.lar * 2 * piC, x = v.directx, y = v.directy;
        v.directx = static_cast<GLfloat>(std::cos(a) * x - std::sin(a) * y);
        v.directy = static_cast<GLfloat>(std::sin(a) * x + std::cos(a) * y);
        return;
    }
    const double a = -(dy / v.hau) * 2 * piC;
    const double up[3] = {v.upx, v.upy, v.upz}, dir[3] = {v.directx, v.directy, v.directz};
    double axe[3];
    vect_3d(up, dir, axe);
    const double dro[6] = {0, 0, 0, axe[0], axe[1], axe[2]};
    double p[3] = {dir[0], dir[1], dir[2]};
    int err = 0;
    if (rotat3d(dro, a, 1, p, &err) == 1 && err == 0) {
        v.directx = static_cast<GLfloat>(p[0]);
        v.directy = static_cast<GLfloat>(p[1]);
        v.directz = static_cast<GLfloat>(p[2]);
    }
}

void deplace_oeil(double k, const double d[3])
{
    v.eyex += static_cast<GLfloat>(k * d[0]);
    v.eyey += static_cast<GLfloat>(k * d[1]);
    v.eyez += static_cast<GLfloat>(k * d[2]);
}

void idle()
{
    GLint x, y;
    souris(x, y);
    bool redessine = false, reforme = false;
    const double r = rayon();
    if (v.etat_move) {
        const double dx = v.xd_move - x, dy = v.yd_move - y;
        v.xd_move = x, v.yd_move = y;
        if (!marche()) {
            if (std::fabs(dy) < std::fabs(dx))
                v.angleZ += static_cast<GLfloat>(-(dx / v.lar) * (360.0 / v.scale));
            else
                v.angleP += static_cast<GLfloat>(-(dy / v.hau) * (360.0 / v.scale));
            redessine = true;
        } else if (!v.etat_scale) {
            tourne_direction(dx, dy);
            reforme = redessine = true;
        } else {
            redessine = true;
        }
    }
    if (v.etat_scale) {
        const double dx = v.rxd_scale - x, dy = v.ryd_scale - y;
        v.rxd_scale = x, v.ryd_scale = y;
        if (!marche()) {
            v.scale -= static_cast<GLfloat>(dy / v.hau * v.scale);
            if (v.scale < 0.1f)
                v.scale = 0.1f;
        } else if (std::fabs(dy) >= std::fabs(dx)) {
            const double dir[3] = {v.directx, v.directy, v.directz}, z[3] = {0, 0, 1};
            deplace_oeil(dy / v.hau * r * 4, v.etat_move ? dir : z);
        } else {
            const double up[3] = {v.upx, v.upy, v.upz}, dir[3] = {v.directx, v.directy, v.directz};
            double c[3];
            vect_3d(up, dir, c);
            deplace_oeil(dx / v.lar * r * 2, c);
        }
        reforme = redessine = true;
    }
    if (v.etat_clip) {
        const double dy = v.ryd_clip - y;
        v.ryd_clip = y;
        v.clip -= dy / v.hau * r;
        redessine = true;
    }
    if (reforme)
        auxReshape(F);
    if (redessine)
        def_vue();
    if (reforme || redessine)
        affiche();
}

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
void touche_E() { v.lumieres_fixes = GL_TRUE; }
void touche_D() { v.lumieres_fixes = GL_FALSE; }
void touche_R() { glEnable(GL_DITHER); }
void touche_F() { glDisable(GL_DITHER); }
void touche_entree() { ogl_passe_vers_lwk(0); }

}  // namespace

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
    ogl_valide_params_dyn();
    auxCloseFunc(F, fermeture);
    auxIdleFunc(F, idle);
    auxReshapeFunc(F, reshape);
    auxDisplayFunc(F, affiche);
    auxAffiche(F);
}

int ogl_valide_params_dyn(void)
{
    if (istate[291] == 1 || bstate[525] == 1) {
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
    if (bstate[494]) {
        v.clipping_actif = GL_TRUE;
        glEnable(GL_CLIP_PLANE0);
    } else {
        v.clipping_actif = GL_FALSE;
        glDisable(GL_CLIP_PLANE0);
    }
    if (v.lumieres_actives && !v.clipping_actif)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    const int q = istate[343];
    const GLenum indice = q == 1 ? GL_FASTEST : q == 3 ? GL_NICEST : GL_DONT_CARE;
    const GLint filtre = q == 3 ? GL_LINEAR : GL_NEAREST;
    for (GLenum h : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT, GL_POINT_SMOOTH_HINT,
                     GL_LINE_SMOOTH_HINT, GL_FOG_HINT})
        glHint(h, indice);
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
    if (proche < 1)
        proche = 1;
    gluPerspective(istate[286] * 1.8, w / (h > 0 ? h : 1), proche, d + r);
}
