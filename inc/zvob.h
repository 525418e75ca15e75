// Obstacles, frames and symbols (zvob) for their callers: the symbol and frame library, their
// drawing, the obstacle outline, the database windows and the obstacle commands. Until the library
// is written, its bodies are interim (3d/obstacles/ob_interim.cpp); doc/interim.md lists them.
#pragma once

#include "bd_obs.h"

// Loads the named symbol or frame as the current one; its sizes are those a test sets in
// caracs_symbole_courant (1, 1, 1 by default); 0 on success.
int lecture_obstacle_symbole_nom_affecte(const char* adr, const char* nom);
int lecture_obstacle_huisserie_nom_affecte(const char* adr, const char* nom);
int decodage_caracs_symbole_bloc(double* longueur, double* largeur, double* hauteur);
// "<name>_<index>", cut to 39 characters.
int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie);
int decode_indice_huisserie_symbole(const char* texte, int* indice, char* nom);
extern double caracs_symbole_courant[3];
// The sizes of the current frame.
int decodage_caracs_huisserie_ouverture(double* longueur, double* largeur, double* hauteur);
// The current symbol or frame written under the name; 0 on success.
int ecriture_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom);
// 0 when the named symbol or frame exists.
int test_existence_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom);
// Applies the parameters of the symbol or frame just read; 0.
int traitement_params_lecture_huisserie_symbole(void);
// The display back to the database window.
int retour_fenetre_bddbase(void);
// The current database switched to bdd, its windows reframed and redrawn.
int traite_fenetre_bdd_quelconque(int bdd);
// Every window switched to database n without redrawing (n made current first, 0 when it cannot
// be); the current plane kept within the planes of n; 1.
int traite_fenetre_bdd_quelconque_ssredess(int n);

// The obstacle commands, reached by the dispatcher.
int initialisation_obstacle(int nofo, int elt);
int maj_fichiers_obstacle(int nofo, int elt);

// Frame of frame block n (member `membre` of group n when membre >= 0) in window fen, colour
// filter (-1 all); 0.
int trace_huisserie(int mode, int membre, int n, int fen, int couleur);
// Symbol of symbol block n, the same arguments; 0.
int trace_symbole(int mode, int membre, int n, int fen, int couleur);
// The frame of opening n (type 201) or the shape of symbol n (202) from its obstacle of index
// `indice` into the element's block record; 0 or an error.
int calcul_huisserie_symbole_ouverture(int type, int indice, int n);

// Obstacle obs in window fen and the windows showing plane plan, moved by the placement, with
// the current drawing attributes; 0.
int trace_obstacle(int fen, int plan, OBSTACLE obs, MTXCONV placement);

// The placement mtx of obstacle obs on frame or symbol element ind (member nch, or the element
// itself for a negative nch) of type type, and the obstacle's variant in cobs; proj 0 and echelle
// 1.0 in the OpenGL display. 0, or 1 when the element gives no placement.
int affecte_mtx_obstacle(int proj, double echelle, OBSTACLE* obs, MTXCONV* mtx, int* cobs, int type, int nch, int ind);
// Contour slot cobs of obs gets one closed rectangle (5 points) of the box of the set, at its
// lowest z, in colour 1; with cas 0 or 3 obs is reset and fca holds the box. The set: every
// valid visible element (cas 0 or 2), the selected ones (other positive cas), layer -cas
// (negative cas). The arrays come from mallocC and belong to obs. 0.
int calcul_obstacle(int cas, int nplan, int cobs, double toldecoupe, OBSTACLE* obs);
// Frees the arrays of contour slots 0 to 3 and the facet arrays by their counts; the counts
// and addresses stay. 0.
int desalloue_obstacle(OBSTACLE* obs);
