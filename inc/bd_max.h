// Database limits, the limits file "INI_MBDD.MAX" and the 50 database slots with the current one.
#pragma once

#include <cstdint>

// Slots 0 (main database) to NB_BDD - 1 (annex databases).
#define NB_BDD 50

// The current slot; every accessor works on it.
extern int32_t indpiece_bdd;

// Per slot: 1 when open (set by the opening and closing of databases).
extern int32_t test_bdd_ouverte[NB_BDD];

// Per-slot table sizes; the size is also the number that stands for none.
extern int32_t MAXELT_gen_bdd[NB_BDD];
extern int32_t MAXPRO_gen_bdd[NB_BDD];
extern int32_t MAXPLA_gen_bdd[NB_BDD];
extern int32_t MAXTRA_gen_bdd[NB_BDD];
// The same of the current slot (assignable).
#define MAXELT_gen (MAXELT_gen_bdd[indpiece_bdd])
#define MAXPRO_gen (MAXPRO_gen_bdd[indpiece_bdd])
#define MAXPLA_gen (MAXPLA_gen_bdd[indpiece_bdd])
#define MAXTRA_gen (MAXTRA_gen_bdd[indpiece_bdd])

// Process-wide limits.
extern int32_t MAXLOC;  // allocator increment size in bytes
extern int32_t MAXBOC;  // allocator increment slots
extern int32_t MAXTAM;  // buffer-table size
extern int32_t MAXTMP;  // temporary geometry-process records
extern int32_t MAXCOU;  // curve values (three per point)
extern int32_t MAXPOC;  // entries of the pocketing work table

// Defaults used when the limits file is missing or silent. MAXLOC_INI_DEFAUT is large enough for
// the biggest fixed buffer of the readers (64,000 bytes) with room for 64-bit records.
#define MAXLOC_INI_DEFAUT 128000
#define MAXBOC_INI_DEFAUT 1000
#define MAXELT_INI_DEFAUT 500
#define MAXPRO_INI_DEFAUT 100
#define MAXTRA_INI_DEFAUT 1000
#define MAXTAM_INI_DEFAUT 1000
#define MAXTMP_INI_DEFAUT 100
#define MAXPLA_INI_DEFAUT 10
#define MAXCOU_INI_DEFAUT 100
#define MAXPOC_INI_DEFAUT 250

// Sets the defaults, then reads "INI_MBDD.MAX" from `repertoire` and gives the annex slots their
// limits (also from the defaults when the file is missing); 0.
int initialise_globales_bdd(const char* repertoire);
// Sets the four limits of an annex slot (1 to 49; others are ignored); 0.
int affecte_maxi_bdd_annexes(int slot, int32_t maxelt, int32_t maxpro, int32_t maxpla, int32_t maxtra);
// When the slot (0 to 49) is open, makes it current and returns it; otherwise 0, nothing changed.
int passerelle_seule_bdd(int slot);
// 1 when the slot (0 to 49) is open, else 0 (also for a slot outside 0 to 49).
int test_passerelle_bdd(int slot);
int indice_passerelle_bdd(void);

// Limits-file helpers (internal to the library; declared for its tests).
int bdd_str_pos(const char* cherche, const char* texte, int debut);
int bdd_str_trim(char* dest, const char* source);
int32_t bdd_traite_chaine(const char* ligne, const char* cle);
