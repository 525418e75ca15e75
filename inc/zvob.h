// Obstacles, frames and symbols (zvob) for their callers: the symbol and frame library, their
// drawing, the obstacle pictures, the database windows, the frame and symbol files with their
// fitting to the blocks, and the obstacle commands.
#pragma once

#include "bd_obs.h"

// The prefix of the reference block's name.
#define PREFIXE_REFERENCE_OBSTACLE "REFERENCE OBSTACLE:"

// Frame or symbol file nom of directory adr read afresh into the obstacle database, which stays
// current, sstate[63] (frame) or [64] (symbol) its name: 0; 107 when it cannot be read (the
// obstacle database closed, the former database current, the name empty).
int lecture_obstacle_symbole_nom_affecte(const char* adr, const char* nom);
int lecture_obstacle_huisserie_nom_affecte(const char* adr, const char* nom);
// The reference dimensions of the file in the obstacle database in piece units, into
// rstate[RS_BLOC_LONGUEUR] to [203]: 1, or 0 when they do not decode (nothing set).
int decodage_caracs_symbole_bloc(double* longueur, double* largeur, double* hauteur);
// The record name "name|index|" into sortie (LONG_NOM_MAX + 1 bytes); 1.
int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie);
// The file name (the text before the first '|', the whole text without one) and the index of
// the next field, rounded; 1, or 0 with index 0 without the second '|'.
int decode_indice_huisserie_symbole(const char* texte, int* indice, char* nom);
// "prefix|length|width|height|" with the decimals that tolmC calls for, into sortie
// (LONG_NOM_MAX + 1 bytes); 1.
int encode_long_larg_haut_huisserie_symbole(const char* prefixe, double logu, double larg, double haut, char* sortie);
// Its decoding; 0 at the first missing '|' (the values decoded before it are written).
int decode_long_larg_haut_huisserie_symbole(const char* texte, char* prefixe, double* logu, double* larg,
                                            double* haut);
// The same for a frame into the opening dialog: rstate[RS_BLOC_CADRE_LONGUEUR] the length, [63] the height, [62]
// the sill under the top height [61] (0, the top lowered to the height, when below it).
int decodage_caracs_huisserie_ouverture(double* longueur, double* largeur, double* hauteur);
// The obstacle database written as file nom of adr with its solids and icon: 0; 108 when it
// cannot be written; 0 and nothing written when it is not open. The former database current.
int ecriture_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom);
// File nom read into the obstacle database (it stays there, the former database current): 0,
// else 10.
int test_existence_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom);
// Block ind's name decoded (nom the file, iob the index): 1 when that file is in adr, else 0;
// with the frames or the symbols directory.
int test_existence_huisserie_symbole(int ind, const char* adr, char* nom, int* iob);
int test_existence_huisserie(int ind, char* nom, int* iob);
int test_existence_symbole(int ind, char* nom, int* iob);
// The reference dimensions in file units from the name of the reference block of the obstacle
// database, from rstate[RS_OBSTACLE_REF_X] to [191] on: 1, 0 when they do not decode.
int decodage_params_huisserie_symbole(double* logu, double* larg, double* haut);
// Writes the reference block of the current database (a new one when ind is MAXELT_gen) and
// rebuilds it; the block writer's error.
int elts_de_base_obstacle(int ind, double logu, double larg, double haut, int* noelt);
// Updates every frame and symbol record of the environment from its file: 0, or 8 when a
// record cannot be stored.
int majtoutes_huisserie_symbole_ouverture(void);
// After a frame or symbol file was read: its reference dimensions asked and, when changed, the
// file rebuilt at them. The question's result, 10 without reference block, or the writer's error.
int traitement_params_lecture_huisserie_symbole(void);
// The display back to the database window.
int retour_fenetre_bddbase(void);
// Every window shows database ind_bdd (made current first unless it is 0; 0 when it cannot
// be), the axes off for the obstacle database, the current plane kept within its planes; 1.
int traite_fenetre_bdd_quelconque_ssredess(int ind_bdd);
// The same, then every window reframed on its contents (bstate[BS_RECADRE_FENETRES]) and redrawn; 1 or 0.
int traite_fenetre_bdd_quelconque(int ind_bdd);
// The obstacle database (annex database 1) in every window.
int traite_fenetre_bddobs(void);

// The obstacle commands, reached by the dispatcher.
int initialisation_obstacle(int nofo, int elt);
int maj_fichiers_obstacle(int nofo, int elt);

// The frame of opening block ind (type 201; member nch of group ind when nch >= 0) in window fen
// from its obstacle record; only its polylines of colour coul_ref unless that is -1. Nothing
// without a record of the block's name. 0.
int trace_huisserie(int proj, int nch, int ind, int fen, int coul_ref);
// The symbol of symbol block ind (type 202), the same arguments; 0.
int trace_symbole(int proj, int nch, int ind, int fen, int coul_ref);
// Fits the frame (type 201) or symbol (202) file that block n names in mode cas (0 at the
// block's size, 1 as drawn, 2 at its size but the file's width, 3 stretched by the ninth point):
// the record found or computed into the environment, the block renamed after it. 0; 8 when a
// record cannot be stored or the points cannot grow; 107 when the file cannot be read again
// (the piece then as before); the reference block writer's error.
int calcul_huisserie_symbole_ouverture(int type, int cas, int n);

// Obstacle obs of plane npl through placement mtx in window fen and, unless istate[IS_MODE_FENETRE_UNIQUE] is 1, in
// the windows whose indfen flag is 0; the slot of each window by its scale. Window 17 alone.
// Nothing for a negative fen. 0.
int trace_obstacle(int fen, int npl, OBSTACLE obs, MTXCONV mtx);

// Placement of the frame (type 201) or symbol of block ind (member nch of group ind when nch is
// not negative): axes from the block's corners, scaled by its ninth point when it has one; cobs
// the slot to draw for the window's scale echelle (proj 0: the view rotation is not applied). 1.
int affecte_mtx_obstacle(int proj, double echelle, OBSTACLE* obs, MTXCONV* mtx, int* cobs, int type, int nch, int ind);
// The slot (0 to 7) of obs to draw for placement mtx: the plan, Y and X views by the local axis
// seen end-on, the detailed slot beyond scale 0.05.
int choix_indice_obstacle(double echelle, int proj, OBSTACLE* obs, MTXCONV mtx);
// Slot cobs of obs from the elements of the current database (cas 0 all, 3 the manipulated ones,
// both resetting obs with the box in fca 0 to 5 and sstate[10] as its name; 2 all, 1 the
// manipulated ones, into the caller's record) brought into plane nplan; with cobs 0 also the
// faces of layer 0. The arrays come from mallocC and belong to obs until desalloue_obstacle. 0.
int calcul_obstacle(int cas, int nplan, int cobs, double toldecoupe, OBSTACLE* obs);
// Frame or symbol record named nom: slot s from layer s + 1, the box of slot 0, the faces of layer
// 5 (or 1 when slot 4 is empty), every coordinate multiplied by coef. 0.
int calcul_huisserie_symbole(const char* nom, double toldecoupe, double coef, OBSTACLE* obs);
// Frees every array of the eight slots and of the faces by their counts, and empties obs. 0.
int desalloue_obstacle(OBSTACLE* obs);
