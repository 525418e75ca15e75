// Helpers shared by the display cache and its search boxes inside the library.
#pragma once

#include "ba_dra.h"
#include "bd_loc.h"

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// The slot of element ind of the current database, null outside 0 to MAXELT_gen.
BA_INTERNE enr_fic_dra* slot_dra(int ind);
// Releases a search record with its pixel arrays; null does nothing. The second gives the
// memory back through the group (bd_loc.h).
BA_INTERNE void libere_rec_dra(enr_fic_rec* r);
BA_INTERNE void libere_rec_dra_groupe(enr_fic_rec* r, RENDU_GROUPE* g);
// The slot's search boxes dropped and left for their first reader to make.
BA_INTERNE void boite_due_dra(enr_fic_dra* s);
// The slot's search record released and its box forgotten.
BA_INTERNE void vide_rec_dra(enr_fic_dra* s);

// The pick index of the current database: an element's bounds after its refresh, forgotten
// with its record, the whole index dropped with the cache, rebuilt after a compaction.
BA_INTERNE void note_pick_dra(int ind);
BA_INTERNE void oublie_pick_dra(int ind);
BA_INTERNE void libere_pick_dra(void);
BA_INTERNE void refait_pick_dra(void);
// Between these two the boxes of the elements noted go in the index at once at the end, the
// whole index made again in one pass when most of its boxes are new. dernier, when known, is the
// last element the run notes: the index makes room up to it at once.
BA_INTERNE void debut_lot_pick_dra(int dernier = -1);
BA_INTERNE void fin_lot_pick_dra(void);
