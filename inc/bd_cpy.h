// Element copies within and between databases, moves in the numbering, and compaction of the
// element table, with the shared progress indicator of long database operations.
#pragma once

#include <cstdint>
#include <vector>

#include "bd_glo.h"

#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Progress of a long operation, read by the display layer: the kind (1 elements or compaction,
// 2 trajectories, 3 a count, 4 a text) and the fraction done (0 to 1) or the count.
extern int type_progression_bdd;
extern double reel_progression_bdd;
// The text of kind 4.
#define LONG_CHAINE_PROGRESSION 256
extern char chaine_progression_bdd[LONG_CHAINE_PROGRESSION];

// Builds `dest` (empty) as a copy of the element record `source` without its profile chain, its
// link chain and, unless garde_his, its history: those fields come out typed and empty. The copy
// is not deleted, keeps the source's sarc flag, has every other flag byte 0 and a reference count
// of 0; the counted references it holds gain one in the current database. `source` is unchanged
// whatever happens. Records of fewer than 15 fields give a copy of 15 fields. 1, or 0 (no memory).
int aj_cpy_glb_elt(int garde_his, GLOBALE* source, GLOBALE* dest);

// Adds to database `dest` a copy of element n of database `source` (both open); the copy's
// references are remapped to the elements they name in `dest` when those exist there, and become
// none otherwise (a copy within one database keeps them as they are). The free slot taken is the
// highest one below the highest slot. The new number, or 0 (closed slot, bad number, full
// table, no memory; nothing changed then). The current slot is left as it was.
int aj_cpy_bdd_elt_2bdd(int garde_his, int source, int dest, int n);
int aj_cpy_bdd_elt(int garde_his, int n);
// A new element copied from member i of group element g, without history; its number, or 0.
int aj_cpy_grp_elt(int i, int g);
// Takes back element n, the last one, made by a copy just before: its record and the references
// it counts go, and the numbering and the slots are as before the copy. 1, or 0 (n is not the
// last element; nothing changed then).
int retire_cpy_elt(int n);
// Replaces fields 3, 7, 8, 9, 10 and 11 of element b by copies of a's; b keeps its other
// fields. Copying an element onto itself changes nothing (1). 1, or 0.
int copie_bdd_elt(int a, int b);
// Moves element a to number b, shifting the numbers in between; no record moves. 1, or 0.
int deplace_elt(int a, int b);

// 1 when compact_elt would remove something.
int utilite_compact_elt(void);
// Removes the deleted elements numbered 12 and above that nothing references and packs the
// records nothing points to into the free slots; stored slots stay valid. Returns 1.
int compact_elt(void);
// What the reading of a piece file placed of an element section, for the compaction after it.
struct ELTS_PLACES {
    // It added no placeholder and skipped no record: what the compaction may remove of the
    // elements placed is what is said below.
    bool propres = false;
    int32_t premier = -1;             // the first element placed; those after it up to the last
    std::vector<int32_t> supprimes;   // those placed deleted with no reference, increasing
    std::vector<int32_t> plans;       // those placed that are plane elements, increasing
    bool supprime_reste = false;      // one placed deleted is referenced, and stays
};
// compact_elt after a read that placed the elements `places` tells of, when the elements below
// its first were left with nothing to remove. The same database as compact_elt; what does not
// hold as said is compacted the whole way. Returns 1.
BDD_INTERNE int compact_elt_lu(const ELTS_PLACES& places);
