// The undo record, one level deep, the undo file pair and the compaction of the databases.
#pragma once

#include <cstdint>

#include "ba_pce.h"
#include "ba_sta.h"

// Function code of the command that prepared the undo, the code that undoes it, its argument,
// the element it works from, and the flag raised while the undo takes the record.
extern int32_t nofo_dapp, nofo_dmoins, f_dmoins, noel_dmoins, b_dmoins;

int init_undo(void);
int prep_dmoins(int nofo, int nofo_annule, int argument, int elt);
int annule_dmoins(void);
// The undo command (function code 36).
int traite_dmoins(int nofo, int elt);
int undo_param(int nofo, int argument);
// Reloads the undo pair; the piece is kept, and the pair too, when the pair cannot be read.
int relit_bdd_dmoins(int nofo, int elt);
// 1 when the pair was written; 0 when there was nothing to save or the write failed, so that the
// caller records no undo.
int sauv_bdd_dmoins(int nofo, int elt);
int nom_bdd_dmoins(char* nom, char* nom_solides);

// The piece kept aside in the work directory while another read takes its place, with what the
// clearing of the database changes around it: the current file's name and directory, the changed
// mark, the undo record and the list of files read.
struct PIECE_GARDEE {
    bool ecrite;  // false: the piece held only its views, and nothing was written
    char nom[LONG_SSTATE], repertoire[LONG_SSTATE];
    int32_t change, dapp, dmoins, argument, elt, nb_lus;
    char lus[NB_FICHIERS_LUS][LONG_SSTATE];
};
// 1 when kept; 0 when the piece could not be written aside (nothing changed, nothing to free).
int garde_piece(PIECE_GARDEE* g);
// Clears the database and puts the kept piece back with its state; 1 when read back.
int remet_piece(const PIECE_GARDEE* g);
// Removes the kept files.
int oublie_piece_gardee(const PIECE_GARDEE* g);
int unlink_bdd_dmoins(void);
int undo(void);
int fenetre_dmoins(void);
int compact(int redessine);
