// Milling and turning simulations in slot 17, offered to a machining module. Placement
// matrices are 12 doubles: the images of the x, y and z axes, then the origin.
#pragma once

#include "tk_typ.h"

#include <GL/gl.h>

// --- Milling: at most 7 objects, each a list of elements placed by its matrix ---

enum { OGL_SIMU_MAX_OBJETS = 7 };

// The scene built: 0; 5 slot 17 cannot be opened in the mode asked for; -1 no display lists,
// or more than 7 objects (nothing opened). Errors are shown.
int ogl_init_simulation(LLI objets, double** mat_pos);
// The tool list compiled from its primitives under the tool placement; 0.
int ogl_affecte_outil(LPG3 lpgo, const double mat_outil[12]);
void ogl_fixe_matrice_rel_outil(const GLfloat matrice[16]);
// The scene box (an empty one becomes the unit cube, in the caller's array) and its sphere.
void ogl_fixe_espace_simu(double boite[6]);
void ogl_fixe_params_simu(GLint no_pr_obj, GLint nb_obj, GLint llum, GLint lout);
// One step: the objects moved by their matrices, the tool carried by object ind_outil, the
// user's input served; 0 to go on, -1 once ended or for a carrier outside the objects.
int ogl_affiche_simu(double** mat_glb, int ind_outil);
// The simulation ended and its lists deleted; the window stays until the user closes it. 0.
int ogl_termine_simu(void);

// --- Turning: a stock of revolution about x and a tool moving in the x-y plane ---

// Opens and prepares the window, or only redraws it when open. 0.
int ogl_init_simu_tour(const double boite_max[6]);
// The stock profile compiled and the window redrawn: the result of the stock drawing, 0 for
// an empty profile, -1 without a window.
int ogl_affecte_cycle_tour(int nb, int* ttyp, double* tfca);
// The tool outline compiled: the result of its drawing, 0 for none, -1 without a window.
int ogl_affecte_outil_tour(LPG3 outil);
int ogl_affecte_position_outil_tour(const double tab[2]);
int ogl_affiche_simu_tour(void);
int ogl_ferme_simu_tour(void);
void ogl_fixe_espace_simu_tour(const double boite[6]);
void ogl_init_variables_simu_tour(void);
void ogl_init_listes_simu_tour(GLint liste_lumiere, GLint liste_c, GLint liste_o);

// The view states, for the tests.
struct OglEtatSimu {
    double boite_espace[6], sphere_espace[4];
    GLint no_premier_objet, nb_objets, liste_lumiere, liste_outil;
    GLfloat matrices_position[OGL_SIMU_MAX_OBJETS][16];
    int ind_outil_glb;
    GLfloat matrice_rel_outil[16], matrice_rel_outil2[16];
    GLfloat angleZ, angleP, scale;
    GLdouble clip, eqn[4];
    long lar, hau;
    GLint right_func;
    GLboolean depth_test_actif, lumieres_actives, lumieres_fixes, clipping_actif, centre_scene;
    GLint etat_move, etat_scale, etat_clip;
    GLint xd_move, yd_move, xf_move, yf_move, ryd_scale, ryf_scale, ryd_clip, ryf_clip;
    GLint flag_termine, flag_affiche_effectue;
    int step;
};
struct OglEtatTour {
    GLdouble sphere_espace[4];
    GLint liste_lum, liste_cycle, liste_outil;
    GLfloat angleZ, angleP, scale;
    GLfloat eyex, eyey, eyez, directx, directy, directz, upx, upy, upz;
    GLdouble clip;
    long lar, hau;
    GLint etat_move, etat_scale, etat_clip;
    GLint xd_move, yd_move, xf_move, yf_move, rxd_scale, ryd_scale, rxf_scale, ryf_scale, ryd_clip, ryf_clip;
    GLfloat pos_outil_x, pos_outil_y, pos_outil_z;
};
__attribute__((visibility("hidden"))) extern OglEtatSimu ogl_simu;
__attribute__((visibility("hidden"))) extern OglEtatTour ogl_tour;
