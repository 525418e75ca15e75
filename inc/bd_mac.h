// Machining records of the environment: materials (kind 0), machines (kind 1) and tools (kind 2),
// their stored forms, initial values, comparisons, and their operations on the current database.
#pragma once

#include <cstdint>

#include "bd_glo.h"

typedef char CH80[80];

struct MATIERE {
    int32_t ent[11];
    double ree[21];
    CH80 str[4];     // str[0]: the name
};

struct OUTIL {
    int32_t typout;  // stored in 16 bits, read back sign-extended
    int32_t ent[16];
    double ree[21];
    CH80 str[17];    // str[0]: the name
};

// The four arrays come from mallocC with exactly the counted number of values; a stored machine
// owns them.
struct MACHINE {
    int32_t nbe;
    int32_t nbr;
    int32_t nbs;
    int32_t nbg;
    int32_t* ent;
    double* ree;
    CH80* str;       // str[0]: the name
    GLOBALE* glo;
};

// Stored forms: field 0 (16-bit ints: nothing, or the tool's typout), field 1 the ints, field 2 the
// doubles, field 3 the 80-character texts, and for machines field 4 the nested blocks.
#define NB_CHAMPS_MAT 4
#define NB_CHAMPS_OUT 4
#define NB_CHAMPS_MAC 5
#define NB_ENT_MAT 11
#define NB_REE_MAT 21
#define NB_STR_MAT 4
#define NB_ENT_OUT 16
#define NB_REE_OUT 21
#define NB_STR_OUT 17

// Doubles of two records are equal within this.
#define TOL_COMP_MAC 1e-07

// Initial values (0 and empty texts; a machine with no counts and null arrays); each returns 0.
int init_matiere(MATIERE* m);
int init_outil(OUTIL* o);
int init_machine(MACHINE* m);

// 1 when equal, else 0. Nested blocks of machines compare by layout, not by values.
int comp_matiere(const MATIERE* a, const MATIERE* b);
int comp_outil(const OUTIL* a, const OUTIL* b);
int comp_machine(const MACHINE* a, const MACHINE* b);

// Record level, on a field block. Writers build an empty block first; materials and tools are
// copied by value. The readers set the destination to its initial values first and return 0 for an
// empty block or one of another layout.
int e_struct_mat(GLOBALE* glo, MATIERE* m);
int l_struct_mat(GLOBALE* glo, MATIERE* m);
int e_struct_out(GLOBALE* glo, OUTIL* o);
int l_struct_out(GLOBALE* glo, OUTIL* o);
// Takes over the four arrays of the machine (a block that held another machine releases the arrays
// it held, unless they are the ones given).
int e_struct_mac(GLOBALE* glo, MACHINE* m);
// Hands out the record's own arrays: the caller never frees them; they go with the record.
int l_struct_mac(GLOBALE* glo, MACHINE* m);
// A deep copy: its four arrays are the caller's (mallocC, exactly the counted sizes).
int l_struct_mac_enr(GLOBALE* glo, MACHINE* m);
// Mode 0 as l_struct_mac, 1 as l_struct_mac_enr.
int l_struct_mac_gen(int mode, GLOBALE* glo, MACHINE* m);

// Environment of the current database. One material and one machine record, any number of tools.
int tes_mat_env(void);
int tes_mac_env(void);
int tes_out_env(void);
int cre_mat_env(void);
int cre_mac_env(void);
int cre_out_env(int nb);
int sup_mat_env(void);
int sup_mac_env(void);
int sup_out_env(void);
int e_struct_mat_env(MATIERE* m);
int e_struct_mac_env(MACHINE* m);       // takes the arrays over, as e_struct_mac
int e_struct_out_env(OUTIL* o, int i);
int l_struct_mat_env(MATIERE* m);
int l_struct_mac_env(MACHINE* m);       // shared arrays, as l_struct_mac
int l_struct_out_env(OUTIL* o, int i);
// The number of the first record of that name, read into the destination; -1 when none.
int l_struct_nom_mat_env(MATIERE* m, const char* nom);
int l_struct_nom_mac_env(MACHINE* m, const char* nom);  // shared arrays
int l_struct_nom_out_env(OUTIL* o, const char* nom);
int a_struct_out_env(int i);

// Merges of a record read from another environment. The material and the machine replace the
// current ones (1, or 0 when not stored and the former record is kept). maj_machine_env always
// takes the machine's arrays over: when it fails it releases them. maj_outil_env gives the number of
// the equal tool or of the tool added, or -1 when the tool could not be added (nothing changed).
int maj_matiere_env(MATIERE* m);
int maj_machine_env(MACHINE* m);
int maj_outil_env(OUTIL* o);

#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Inside the library, shared by the three record families.
// Gives an empty block nbchamps fields of the given types and counts (values zeroed); 0 on shortage,
// the block left empty.
BDD_INTERNE int bati_bloc_mac(GLOBALE* glo, int nbchamps, const int* types, const int32_t* nbe);
// Values of field `champ` to copy, at most `capacite`; -1 when the field is missing or of another
// type.
BDD_INTERNE int32_t nb_copie_mac(const GLOBALE* glo, int champ, int type, int32_t capacite);
// The first text of field 3 (a record's name), or null.
BDD_INTERNE const char* nom_bloc_mac(const GLOBALE* glo);
// Whether the 80-character texts are equal as C strings.
BDD_INTERNE int comp_ch80(const char* a, const char* b);
// Whether ne ints, nr doubles (within TOL_COMP_MAC) and ns texts of two records are equal: 1 or 0.
BDD_INTERNE int comp_valeurs_mac(const int32_t* ea, const int32_t* eb, int32_t ne, const double* ra,
                                 const double* rb, int32_t nr, const CH80* sa, const CH80* sb,
                                 int32_t ns);
// Copies a record's arrays of at most ne ints, nr doubles and ns texts into fields 1 to 3 of the
// block (vers_bloc) or out of them, as many as each field holds. 0, with nothing copied, when one
// of the fields is missing or of another type.
BDD_INTERNE int copie_valeurs_mac(GLOBALE* glo, bool vers_bloc, int32_t* ent, int32_t ne,
                                  double* ree, int32_t nr, CH80* str, int32_t ns);
