// Technology records, technological functions and pitch modifiers hung on profiles and cycles.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"
#include "bd_ref.h"

// Capacities of the records; a stored record holds at most these many values per field.
#define TEC_NB_ENT 41
#define TEC_NB_REE 41
#define TEC_NB_STR 7
#define FCT_NB_ENT 3
#define FCT_NB_REE 11
#define FCT_NB_STR 2

// Stored technology record and technological function: 4 fields.
#define TEC_NB_CHAMPS 4
#define TEC_TYP 0   // GLO_INT2 x 1: typcyc (typfct), low 16 bits
#define TEC_ENT 1   // GLO_INT4 x 41 (3)
#define TEC_REE 2   // GLO_REEL8 x 41 (11)
#define TEC_STR 3   // GLO_TXT80 x 7 (2)

// Stored pitch modifier: 3 fields; field 2 has type 0 and no value until a value is written.
#define MOD_NB_CHAMPS 3
#define MOD_LAB 0   // GLO_TXT20 x 1
#define MOD_ORI 1   // GLO_INT4 x 1
#define MOD_VAL 2   // GLO_INT4, GLO_REEL8 or GLO_TXT80 x 1

struct TECHNO {
    int32_t typcyc;
    int32_t ent[TEC_NB_ENT];
    double ree[TEC_NB_REE];
    CH80 str[TEC_NB_STR];
};

struct FCTTEC {
    int32_t typfct;
    int32_t ent[FCT_NB_ENT];
    double ree[FCT_NB_REE];
    CH80 str[FCT_NB_STR];
};

// A pitch modifier: typ says which of ent (2), dou (3) or str (10) is its value.
struct MODPASCAL {
    CH20 lab;
    int32_t ori;
    int32_t typ;
    int32_t ent;
    double dou;
    CH80 str;
};

// Initial values; each returns 0.
int init_technologie(TECHNO* t);
int init_fcttechno(FCTTEC* f);
int init_modificateurs_pascal(MODPASCAL* m);

// 1 when equal: typcyc and ints equal, reals within 1e-07, texts equal as C strings; else 0.
int comp_technologie(const TECHNO* a, const TECHNO* b);

// A record in a given block. The writers build an empty block first; the readers give 0 for an
// empty block. Values are copied (at most the record's capacity); 16-bit fields read sign-extended.
int e_struct_tec(GLOBALE* glo, TECHNO* t);
int l_struct_tec(GLOBALE* glo, TECHNO* t);
int e_struct_fct(GLOBALE* glo, FCTTEC* f);
int l_struct_fct(GLOBALE* glo, FCTTEC* f);

// Technology list of profile n (field 4). Record k is reached with lit_glo_pro (4, &block, k, n).
int tes_tec_pro(int n);
int cre_tec_pro(int nb, int n);
int sup_tec_pro(int n);

// Modifiers of named pitch i of profile n. cre_mod_pas builds every added modifier (empty label,
// ori 0, no value); e_struct_mod_pas refuses a typ other than 2, 3 or 10; l_struct_mod_pas gives 0
// for a modifier without a value and leaves the value members of other types untouched.
int tes_mod_pas(int i, int n);
int cre_mod_pas(int nb, int i, int n);
int sup_mod_pas(int i, int n);
int e_struct_mod_pas(MODPASCAL* m, int j, int i, int n);
int l_struct_mod_pas(MODPASCAL* m, int j, int i, int n);

// Used inside the library only: the four fields shared by technology records and functions.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
struct VUE_TEC {
    int32_t* typ;
    int32_t* ent;
    int32_t nbent;
    double* ree;
    int32_t nbree;
    CH80* str;
    int32_t nbstr;
};
BDD_INTERNE int e_vue_tec_glb(GLOBALE* glo, const VUE_TEC* v);
BDD_INTERNE int l_vue_tec_glb(GLOBALE* glo, const VUE_TEC* v);
