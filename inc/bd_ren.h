// Renumbering of a piece file merged into the current database: shift state for one file, the
// conversions of every index and reference read, work-plane merging and profile chaining.
#pragma once

#include <cstdint>

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// A value that cannot be placed in the table: an element, profile or trajectory slot that the
// shift takes outside the table, or an element number or a run of the plane-merging table that
// lies outside it. Same value as the section readers' "the table cannot take the file's slots".
#define ERR_REN_HORS_TABLE -197

// Shift state (valid from one init_bin_statiques to the next).
extern int32_t bin_nover;   // version of the file being read
extern int32_t bin_sauts;   // leading element records consumed without being added: 0 or 8
extern int32_t bin_decal;   // offset of element slots
extern int32_t bin_depro;   // offset of profile slots
extern int32_t bin_detra;   // offset of trajectory slots
extern int32_t bin_deeta;   // offset of display-state references
extern int32_t bin_nplan;   // offset of work-plane numbers
extern int32_t bin_prpro;   // last profile of the database's chain before the reading
extern int32_t bin_supro;   // profile to chain after bin_prpro; MAXPRO_gen until known
#define BIN_NB_PLA 12
extern int32_t bin_nbpla;
extern int32_t bin_ouipla[BIN_NB_PLA];   // file's work plane of the entry; 0 while unused
extern int32_t bin_poipla[BIN_NB_PLA];   // database's work plane of the entry
extern int32_t pos_old_pla[BIN_NB_PLA];  // file's plane element number (first of five)
extern int32_t pos_new_pla[BIN_NB_PLA];  // database's equivalent element number (first of five)

// Compacts the element, profile and trajectory tables and sets the state for a file of the
// given version; 0.
int init_bin_statiques(int version);
int test_existence_vues_revol_seules(void);
int nb_elts_sautes_lecture(void);

// The file's own table bounds, once its indexes are read: the highest element slot of the file
// (value 0 of its element index + 4), profile slot (value 0 + 1), trajectory slot (value 0).
// A reference read afterwards that lies above the file's bound names nothing in the file and
// becomes none, whatever the capacity of the database that wrote it. Until then (and after
// init_bin_statiques) the bound is unknown (-1) and only the current capacity is checked.
BDD_INTERNE int maj_bin_bornes_geo(int32_t haut);
BDD_INTERNE int maj_bin_bornes_pro(int32_t haut);
BDD_INTERNE int maj_bin_bornes_tra(int32_t haut);

// Conversions. The _dec_ forms give the slot a record of the file takes: a slot of the table
// (0 .. capacity - 1), or ERR_REN_HORS_TABLE when the value read or its shift lies outside it
// (the version < 4000 element form gives v - 1 for |v| < 4, which may be negative: records
// read past). The _pnt_ forms give a reference to store: none (-1 stays -1, a value that names
// nothing becomes the table's none value MAXELT_gen, MAXPRO_gen, MAXTRA_gen) or a slot inside
// the table.
int maj_bin_dec_geo(int32_t v);
int maj_bin_pnt_geo(int32_t v);
int maj_bin_dec_pro(int32_t v);
int maj_bin_pnt_pro(int32_t v);
int maj_bin_dec_tra(int32_t v);
int maj_bin_pnt_tra(int32_t v);
int maj_bin_pnt_eta(int32_t v);
int maj_bin_numero_plan(int32_t v);
// Whether maj_bin_numero_plan gives v back whatever planes are merged: decided by the file's
// version and skipped records alone.
BDD_INTERNE bool numero_plan_garde(int32_t v);

// Work-plane merging after element n was read and numbered; *dernier_plan is the last plane
// element read (-1 at the start of a file). 0, or ERR_REN_HORS_TABLE (n not an element of the
// table, or a run of five that leaves the table; nothing is changed then).
int maj_bin_position_plan(int n, int* dernier_plan);
// Whether maj_bin_position_plan can change anything for an element of the type: a plane element,
// or any element while a run is taken over.
BDD_INTERNE bool position_plan_a_voir(int type);
// The same for element n of the type: a plane element, or an element inside a run taken over.
BDD_INTERNE bool position_plan_a_voir_elt(int type, int n);
// Chains the file's profiles after the database's. 0, or ERR_REN_HORS_TABLE when either profile
// is not in the table (nothing changed).
int maj_premier_dernier_pro(void);
