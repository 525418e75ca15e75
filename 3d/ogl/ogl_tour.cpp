// Turning simulation in slot 17: the stock of revolution about x and the tool moving in the x-y
// plane, seen as an orthographic turntable or, with the panel's perspective switch, through a
// camera turned and moved with the mouse.
#include "ogl_err.h"
#include "ogl_simu.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "gr_fen.h"
#include "ogl_aux.h"
#include "ogl_compose.h"
#include "ogl_fen.h"
#include "ogl_int.h"
#include "ogl_souris.h"
#include "ogl_materiel.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"

#include <GL/glu.h>

#include <cmath>
#include <initializer_list>

// Opens and drives the turning simulation window. ogl_init_simu_tour opens slot 17, reserves
// display lists for the light, the stock and the tool, then sets the space, the view and the
// callbacks, in that order because the view is derived from the space and drawing needs the lists.
// Later calls recompile the stock or tool list or store a new tool position, and affiche replays
// the lists without rebuilding them. All of this works on the one state object ogl_tour.
OglEtatTour ogl_tour;

namespace {

OglEtatTour& t = ogl_tour;
constexpr int F = TK_FEN_OGL, GROUPE_OGL = 13;

bool camera() { return bstate[BS_VUE_MARCHE] != 0; }
double rayon() { return t.sphere_espace[3]; }

void def_proj() { ogl_projection_etat(t, camera()); }

void def_vue() { ogl_vue_etat(t, camera()); }

void reshape(int w, int h)
{
    glViewport(0, 0, w, h);
    // The stored sides stay at 1 or more so that an aspect ratio can be formed from them: a window
    // reported as 300 x 0 is kept as 300 x 1.
    t.hau = h > 0 ? h : 1;
    t.lar = w > 0 ? w : 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    def_proj();
    def_vue();
}

void affiche()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // A light position is transformed by the modelview matrix in force when it is set, so the
    // light list is replayed under the identity to keep the light tied to the eye while the part
    // turns.
    glLoadIdentity();
    if (t.liste_lum > 0)
        X86_glCallList(static_cast<GLuint>(t.liste_lum));
    glPopMatrix();
    glPushMatrix();
    X86_glCallList(static_cast<GLuint>(t.liste_cycle));
    glPushMatrix();
    // The inner push and pop confine this translation to the tool; the stock, drawn just before,
    // keeps its place.
    glTranslatef(t.pos_outil_x, t.pos_outil_y, t.pos_outil_z);
    X86_glCallList(static_cast<GLuint>(t.liste_outil));
    glPopMatrix();
    glPopMatrix();
    auxSwapBuffers(F);
}

void move_on(_AUX_EVENTREC*) { ogl_appui_gauche(t); }
void move_off(_AUX_EVENTREC*) { t.etat_move = 0; }
void right_on(_AUX_EVENTREC*) { ogl_appui_droit(t); }
void right_off(_AUX_EVENTREC*) { ogl_relache_droit(t); }

// Both flags come from ogl_suit_souris. A change of projection goes through the whole reshape, a
// change of view only through def_vue, and the picture is drawn once even when both are set.
void idle()
{
    bool reforme, redessine;
    ogl_suit_souris(t, camera(), reforme, redessine);
    if (reforme)
        auxReshape(F);
    if (redessine)
        def_vue();
    if (reforme || redessine)
        affiche();
}

// The lists go with the window; their numbers are cleared so that no later call draws into
// another window's lists.
void fermeture()
{
    for (GLint l : {t.liste_lum, t.liste_cycle, t.liste_outil})
        if (l > 0)
            glDeleteLists(static_cast<GLuint>(l), 1);
    t.liste_lum = t.liste_cycle = t.liste_outil = 0;
}

void init_etat_moteur()
{
    ogl_etat_ombre();
    for (GLenum h : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                     GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT})
        glHint(h, GL_FASTEST);
}

GLint affecte_eclairage()
{
    const GLfloat ambiant[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiant);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    // glGenLists gives 0 when no number can be reserved. That 0 is returned as it is, and affiche
    // then skips the light list.
    const GLuint l = glGenLists(1);
    if (l != 0) {
        glNewList(l, GL_COMPILE);
        ogl_lumiere_oeil();
        glEndList();
    }
    glEnable(GL_LIGHT0);
    return static_cast<GLint>(l);
}

// The turning window is ours while slot 17 is open and its lists are set.
bool fenetre_tour() { return tkContexteExiste(F) && t.liste_cycle > 0 && t.liste_outil > 0; }

}  // namespace

// Returns 0 on every path, a failed opening included, which is reported only through agt_erreur. A
// window already open is just shown again: its lists, view and tool position are kept and
// boite_max is not read.
int ogl_init_simu_tour(const double boite_max[6])
{
    const int largeur = istate[IS_LARGEUR_SIMU], hauteur = istate[IS_HAUTEUR_SIMU];
    // Centres the window on the screen: with an application origin of 0, a screen of 1280 and a
    // window of 400, x is (1280 - 400) / 2 = 440.
    const int x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - largeur) / 2;
    const int y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - hauteur) / 2;
    if (tkContexteExiste(F)) {
        auxReafficheFenetre(F);
        return 0;
    }
    // No idle, reshape or display function is set during the opening, so none can run before the
    // lists exist.
    auxIdleFunc(F, nullptr);
    auxReshapeFunc(F, nullptr);
    auxDisplayFunc(F, nullptr);
    if (!ogl_init_opengl(F, 1, 1, 1, 0, x, y, largeur, hauteur)) {
        // Opened in another mode: closed, so that the slot is free for the next window.
        if (tkContexteExiste(F))
            auxCloseWindow(F);
        bufi[1] = GROUPE_OGL;
        agt_erreur(ERR_FENETRE);
        return 0;
    }
    auxSetContexteCourant(F);
    // The cursor is saved only once the window is open, so the failure return above has nothing to
    // restore.
    const int curseur = grx_recup_curseur_graphique();
    change_curseur_graphique(2);
    grx_flush_tous_evenements();
    init_etat_moteur();
    const GLint lum = affecte_eclairage();
    // The two numbers are consecutive, which is why the tool list is listes + 1; on failure both
    // are stored as 0 and fenetre_tour refuses them.
    const GLuint listes = glGenLists(2);
    t.liste_lum = lum;
    t.liste_cycle = listes ? static_cast<GLint>(listes) : 0;
    t.liste_outil = listes ? static_cast<GLint>(listes + 1) : 0;
    ogl_affecte_cycle_tour(0, nullptr, nullptr);
    ogl_affecte_outil_tour(PG3lpg0);
    ogl_fixe_espace_simu_tour(boite_max);
    ogl_init_variables_simu_tour();
    ogl_init_listes_simu_tour(t.liste_lum, t.liste_cycle, t.liste_outil);
    change_curseur_graphique(curseur);
    grx_flush_tous_evenements();
    return 0;
}

// The centre is the middle of the box and the radius half its diagonal, enlarged by 1.5. A box
// from 0,0,0 to 2,2,1 has diagonal 3, so the centre is 1,1,0.5 and the radius 2.25.
void ogl_fixe_espace_simu_tour(const double boite[6])
{
    double d2 = 0;
    for (int k = 0; k < 3; k++) {
        t.sphere_espace[k] = (boite[k] + boite[k + 3]) / 2;
        d2 += (boite[k + 3] - boite[k]) * (boite[k + 3] - boite[k]);
    }
    t.sphere_espace[3] = 1.5 * std::sqrt(d2) / 2;
}

void ogl_init_variables_simu_tour(void)
{
    t.angleZ = t.angleP = 0;
    t.scale = 1;
    t.clip = 0;
    const double r = rayon();
    // The eye stands off by r along +x and -y, so the direction -1,1,0 points at the centre. With
    // centre 1,1,0.5 and radius 2.25 it is at 3.25,-1.25,0.5.
    t.eyex = static_cast<GLfloat>(t.sphere_espace[0] + r);
    t.eyey = static_cast<GLfloat>(t.sphere_espace[1] - r);
    t.eyez = static_cast<GLfloat>(t.sphere_espace[2]);
    t.directx = -1, t.directy = 1, t.directz = 0;
    t.upx = 0, t.upy = 0, t.upz = 1;
    t.etat_move = t.etat_scale = t.etat_clip = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auxReshapeFunc(F, reshape);
    auxReshape(F);
    X86_glFlush();
}

void ogl_init_listes_simu_tour(GLint liste_lumiere, GLint liste_c, GLint liste_o)
{
    auxMouseFunc(F, 1, AUX_MOUSEDOWN, move_on);
    auxMouseFunc(F, 1, AUX_MOUSEUP, move_off);
    auxMouseFunc(F, 2, AUX_MOUSEDOWN, right_on);
    auxMouseFunc(F, 2, AUX_MOUSEUP, right_off);
    t.liste_lum = liste_lumiere;
    t.liste_cycle = liste_c;
    t.liste_outil = liste_o;
    auxCloseFunc(F, fermeture);
    auxIdleFunc(F, idle);
    auxReshapeFunc(F, reshape);
    auxDisplayFunc(F, affiche);
    auxAffiche(F);
}

// Recompiles the stock under the same list number, so affiche needs no update. With nb below 1 the
// list becomes empty, which erases the stock. Returns -1 without a window, otherwise the result of
// the composition, and redraws at once.
int ogl_affecte_cycle_tour(int nb, int* ttyp, double* tfca)
{
    if (!fenetre_tour())
        return -1;
    auxSetContexteCourant(F);
    int r = 0;
    glNewList(static_cast<GLuint>(t.liste_cycle), GL_COMPILE);
    if (nb >= 1) {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
        ogl_affecte_materiel_rgb(0.5f, 0.5f, 0.5f);
        r = ogl_compose_brut(nb, ttyp, tfca);
        glPopAttrib();
    }
    glEndList();
    auxAffiche(F);
    return r;
}

// Works like the stock list but does not redraw; the new tool shows at the next display.
int ogl_affecte_outil_tour(LPG3 outil)
{
    if (!fenetre_tour())
        return -1;
    auxSetContexteCourant(F);
    int r = 0;
    glNewList(static_cast<GLuint>(t.liste_outil), GL_COMPILE);
    if (outil.n >= 1) {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
        r = ogl_compose_outil(outil);
        glPopAttrib();
    }
    glEndList();
    return r;
}

// Only stores the position; ogl_affiche_simu_tour makes it visible. No list is recompiled, so
// moving the tool is cheap.
int ogl_affecte_position_outil_tour(const double tab[2])
{
    t.pos_outil_x = static_cast<GLfloat>(tab[0]);
    t.pos_outil_y = static_cast<GLfloat>(tab[1]);
    t.pos_outil_z = 0;
    return 0;
}

int ogl_affiche_simu_tour(void)
{
    if (fenetre_tour())
        auxAffiche(F);
    return 0;
}

int ogl_ferme_simu_tour(void) { return 0; }
