// The rendering commands the dispatch tables name, and the services the renderer's start and
// stop call, by the family that serves them. Every command takes (function code, element) and
// gives the next function code.
#pragma once

#include "rkit.h"

// Render command, primitives of the drawing, grounds.
int lwk_rendu(int code, int elt);
int lwk_maj_bdd(int code, int elt);
int lwk_option_bg(int code, int elt);
int lwk_option_fg(int code, int elt);
int lwk_init_couleurs_speciales(void);
// Image driver and image files.
int lwk_affiche_fichier(int code, int elt);
int lwk_calcul_fichier(int code, int elt);
int lwk_set_control_values(int code, int valeur);
// Rendering tables and their files.
int lit_tableau_shaders(const char* repertoire);
int lit_tableau_textures(const char* repertoire, const char* nom);
int lit_tableau_composites(const char* repertoire, const char* nom);
int lit_tableau_cameras(const char* repertoire, const char* nom);
int libere_tableau_cameras(void);
int libere_tableau_composite(void);
int libere_tableau_textures(void);
int libere_tableau_shaders(void);
// Textures.
int lwk_lib_textures(int code, int elt);
// Cameras and heliodon.
int lwk_camera(int code, int elt);
int exec_lwk_camera_oeil(int code, int elt);
int exec_lwk_camera_cible(int code, int elt);
int lwk_heliodon_init(int code, int elt);
int lwk_heliodon(int mode);
// Lights.
int lwk_lampes(int code, int elt);
int lwk_lampe_edit(int code, int elt);
int exec_lwk_lampe(int code, int elt);
// Blocks to primitives.
int lwk_init_pts_face(void);
// Composites.
int lwk_edit_composites(int code, int elt);
int lwk_lib_hachures(int code, int elt);
// Sections and facades.
int lwk_coupe(int code, int elt);
int lwk_facade(int code, int elt);
int lwk_saisie_facade(int code, int elt);
int lwk_coupe_surfaces(int code, int elt);
// The facade vector rstate[207..209] from position (cas % 10, 1 to 9) and height (cas / 10, 1 to
// 3); a digit outside them leaves its coordinates. 0.
int calcul_vecteur_facade(int cas);
// The facade along vect, or the section of window fen, into the rendering window the caller
// opened (lar x hau pixels). 0.
int lwk_rendu_facade(double* vect, int lar, int hau);
int lwk_rendu_coupe(int fen, int lar, int hau, double x_ut_max, double y_ut_max, double x_ut_min, double y_ut_min,
                    double* oeil, double* cible, double* up, double fov, double distance, double* origine,
                    double* normale);
// Batch rendering.
int lwk_batch(int code, int elt);
int lwk_init_batch(void);
int libere_tableau_batch(void);
int lwk_aj_batch(void);
int lwk_supp_batch(void);
// 0, or 1 when the rendering window cannot be opened (recording is then off and the window has
// its display state back).
int lwk_calcul_batch(void);
void lwk_bat_maj_lst(void);
void lwk_bat_maj_sst(int ind);
// Counts of the table read: 1 (the table emptied) when its three counts differ, else 0.
int lwk_traite_glo(void);
// Material dialog.
int lwk_edit_shader(int code, int elt);
// The display driver's entry.
int lw_point_entree_driver(int32_t function, _data* data);
