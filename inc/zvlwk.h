// Rendering bridge (zvlwk) for its callers: the renderer's start and stop, rendering tables and
// files, the rendered view, the commands and panels, rendering lists, lamps and textures.
#pragma once

#include <cstdint>

// Starts the renderer (the argument is not used), and stops it; 0 when done: a start that fails
// gives 1 with the kit stopped again. Drops the rendering primitives of the piece.
int ouvre_lightworks(char* chemin);
int ferme_lightworks(void);
int detruit_primitives_lwk(void);
// The rendering tables (table 0 all, 1 textures, 2 composites, 3 cameras) taken and read from
// their default files; written, read and saved under the given names.
int alloue_tout_lwk(int table);
int ecrit_tout_lwk_nom(const char* repertoire, const char* textures, const char* composites,
                       const char* cameras);
int lit_tout_lwk_nom(int genre, const char* repertoire, const char* textures, const char* composites,
                     const char* cameras);
int sauvegarde_textures(const char* repertoire, const char* nom);
int sauvegarde_composites(const char* repertoire, const char* nom);
int sauvegarde_cameras(const char* repertoire, const char* nom);

// Numbered renderer files and mapped images of a project.
int remp_fics(char* rep_dest, char* nom_dest, char* rep_source, char* nom_source);
int lwk_trans_image_mappee(char* rep_source, char* liste, char* rep_dest);
int lwk_recup_image_mappee(char* rep_source, char* rep_dest);

// The colour depth of image output: 24 while a plot is open, the screen depth otherwise.
extern int8_t nb_bit;
// 1 when window is the window of the rendered view.
int test_fenetre_visu(int window);

// The rendering commands, reached by the dispatcher.
int appel_lwk_geo(int nofo, int elt);
// State handler of the rendering panels: 1 when the change was its own, else 0.
int lwk_maj_state(int genre, int item, int valeur, double reel, char* texte, int silencieux);

// Rendering lists of the panels.
int lwk_maj_lst(int liste);
int lwk_maj_sst(int liste, int entree);

// Panel transfers of lamps.
int affecte_state_lampe(int ind);
int reinjecte_state_lampe(int ind);
// The textures, composites and cameras of the piece written; 0.
int ecrit_textures(void);

// Cameras of the drawing: the eye (type 206) and target (207) elements from element 4 on; their
// points in oeil and cible, filtre 1 when the eye passes the current window's filter; non-zero
// when both were found.
int recup_position_camera(double oeil[3], double cible[3], int* filtre);
// A new eye or target element with those attributes and type, its number in noelt; 6 (noelt
// MAXELT_gen) when no element is free, else 0.
int ecrit_lwk_camera_oeil(int ajoutbdd, int typdef, int plan, int trait, int couleur, int groupe, int couche,
                          int niveau, int type, int* noelt);
int ecrit_lwk_camera_cible(int ajoutbdd, int typdef, int plan, int trait, int couleur, int groupe, int couche,
                           int niveau, int type, int* noelt);
// The camera elements placed from the camera items, and the render command (lw_cmd.h).
int exec_lwk_camera_oeil(int code, int elt);
int exec_lwk_camera_cible(int code, int elt);
int lwk_rendu(int code, int elt);

// The image driver as the OpenGL textures read through it (lw_drv.h, lw_cmd.h).
int lwk_taille_fichier(char* repertoire, char* nom, int* largeur, int* hauteur);
int lwk_lit_fichier(char* repertoire, char* nom);
int lwk_recup_image_rgb(unsigned char* rgb, unsigned char* index, int hauteur, int largeur);
int lwk_libere_image(void);
int lwk_definition_palette(int gris);
int lwk_fenetre(void);
int lwk_set_control_values(int code, int valeur);
// The image file and mapping of material no_m's texture ("wrapped image" with 3 integer, 1 real
// and 2 text arguments): its directory and file name (at most 79 characters each, into buffers
// of 80), size, extents along s and t in percent and angle in degrees; 0, or 1 when the
// material has no such texture (nothing is written then).
int lwk_recup_mapping(int no_m, char* repertoire, char* nom, double* scale, int* scx, int* scy, int* angle);
