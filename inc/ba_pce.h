// Piece files: the header record around the body and the solid bodies, the automatic save pair,
// the question whether to save, and the commands that clear and reload the piece.
#pragma once

#include <cstdint>

#include "bd_glo.h"

// Writer modes: 0 piece, 1 drawing-sheet file, 2 a file for another library (the pending undo
// record stays). 1 written (or writing switched off), 0 failed.
int ecrit_bdd_elt(const char* repertoire, const char* nom, const char* solides, const char* inutile);
int ecrit_bdd_elt_general(int mode, const char* repertoire, const char* nom, const char* solides,
                          const char* inutile);
// 0, or 8 when a part of the header could not be built (what was built is the caller's to free).
int ecrit_entete_fichier_binaire(int mode, const char* nom, GLOBALE* entete);
int ecrit_entete_fichier_binaire_general(const char* nom, GLOBALE* g);
int ecrit_entete_fichier_binaire_toutes_fen(GLOBALE* entete);
int ecrit_entete_fichier_binaire_fen(int fenetre, GLOBALE* g);
int ecrit_entete_fichier_binaire_vue(int vue, GLOBALE* g);
int ecrit_entete_fichier_binaire_gdao(GLOBALE* g);
int ecrit_entete_fichier_binaire_tdecoupe(GLOBALE* g);
// 1 and the name without its extension for an ordinary piece file; 0 for the save files.
int determine_entete_nom(char* base, const char* nom);
// 1 when the automatic save pair was written, 0 when there was nothing to write.
int save_bdd_elt(int nofo, int elt);

// Reader modes 0 piece, 1 drawing-sheet file, 3 library, 4 characteristics, 5 positioning
// plane, 6 library test, 7 drawing-sheet database, 8 undo reload. 1 read, 0 failed.
int lire_bdd_elt(const char* repertoire, const char* nom, const char* solides, char* nom_lu);
int lire_bdd_elt_general(int mode, const char* repertoire, const char* nom, const char* solides,
                         char* nom_lu);
int lit_entete_fichier_binaire(int mode, GLOBALE* entete);
int lit_entete_fichier_binaire_general(int mode, GLOBALE* g);
int lit_entete_fichier_binaire_toutes_fen(GLOBALE* entete);
int lit_entete_fichier_binaire_fen(GLOBALE* g);
int lit_entete_fichier_binaire_vue(int vue, GLOBALE* g);
int lit_entete_fichier_binaire_gdao(GLOBALE* g);
int lit_entete_fichier_binaire_tdecoupe(GLOBALE* g);
int analyse_lecture_bdd_inf4_0(int mode, int32_t* entiers, int32_t nb_entiers, double* reels,
                               int32_t nb_reels, char* noms, int32_t nb_noms);
int init_caracs_fenetre_inf4_0(double* reels);
int lire_caracs_fenetre_inf4_0(int version, int mode, int nombre, int32_t* entiers, double* reels,
                               char* noms);
int affecte_caracs_fenetre_inf4_0(int version, int fenetre, int enregistrement, int32_t* entiers,
                                  double* reels, char* noms);
// The header of a file alone: 0, or the body reader's error.
int caracs_bdd_elt(const char* repertoire, const char* nom, char* nom_lu, int* version,
                   int16_t* nb_geo, int16_t* nb_pro, int16_t* nb_tra);
// Re-reads a file of the work directory, its windows replacing the open ones: 1 read, 0 not.
int relit_bdd_general(int inutile, const char* nom, const char* solides);

int utilite_sauvegarde(void);
// 0 to go on (saved, or not to be saved), 17 cancelled, or another code of the save command.
int monit_fin_fichier_en_cours(void);
int monit_sup_memoire(int* drapeau);
// Commands 1020 (clear the piece) and 1021 (reload the automatic save).
int sup_memoire(int nofo, int elt);
int relit_bdd(int nofo, int elt);

// The last ten piece files read (cstate) and their count (istate[IS_NB_PIECES_LUES]).
#define NB_FICHIERS_LUS 10
