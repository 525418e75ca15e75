// Element buffer of the base library (numbered records of reals kept in the temporary
// geometry-process records of the database) and the element order tables.
#pragma once

#include <cstdint>

// Element buffer. A record holds at most 9 reals; callers keep to it (more are cut).
int ba_alloc_tampon_bdd(void);    // an empty buffer; 0
int ba_desalloc_tampon_bdd(void); // deletes records 0 to count - 1; 0
// Appends n reals at index count; the count grows even when the database refuses. 0, or 1.
int ba_ajout_tampon_bdd(int n, const double* reels);
// Writes n reals at `indice`; the count reaches indice + 1 on success. 0, or 1 when refused.
int ba_ecrit_tampon_bdd(int indice, int n, const double* reels);
// n reals of record `indice`, zeros past what it holds; 0, or 1 with n zeros.
int ba_lit_tampon_bdd(int indice, int n, double* reels);
// A pick record: a point, two element numbers and their modes.
int ba_ecrit_tampon_triplet_bdd(int indice, const double* point, int elt1, int elt2, int mode1, int mode2);
int ba_lit_tampon_triplet_bdd(int indice, double* point, int* elt1, int* elt2, int* mode1, int* mode2);
int ba_lit_nb_tampon_bdd(int* nombre);  // 0

// Element order tables: bordre lists elements in the order a command met them (p_ordre in use,
// the rest no element); bboite marks per element slot those already erased in a manipulation.
// Both hold the element maximum of the piece at allocation time.
extern int32_t* bordre;
extern int32_t* bboite;
extern int p_ordre;
extern int nofo_select;  // function code of the command that made the selection, 0 none

int alloue_ordre(void);    // 0, or -1 when an array cannot be allocated
int desalloue_ordre(void); // 0
int init_ordre(void);      // 0
int lit_maxordre(void);
int ecrit_maxordre(int n); // 0
int ecrit_ordre(int position, int element);  // 1 stored, 0 outside the table
int lit_ordre(int position);                 // no element outside the table
int test_ordre(int element);                 // first position in use, or no element
int sup_ordre(int position);                 // 1 removed, 0 outside the entries in use
int init_eff_bit_mani(void);                 // 0
int test_pas_deja_eff_bit_mani(int element); // 1 the first time, then 0
