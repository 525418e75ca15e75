// Temporary table of the program: numbered scratch entries of reals, labels, groups and copies of
// machining records, never saved.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_ref.h"

// Kinds of entry; 0 is a free entry.
#define TMP_REELS 1   // up to 9 reals
#define TMP_LABEL 2
#define TMP_GROUPE 3
#define TMP_REF 4     // a reference (its block taken over)
#define TMP_APP 5     // approach point (TRIPLET)
#define TMP_RET 6     // retract point (TRIPLET)
#define TMP_PTS 7     // point with a direction (PNTSENS)
#define TMP_BOI 8     // a box (its block taken over)
#define TMP_PRF 9     // a profile reference (its block taken over)
#define TMP_PTO 10    // PNTSENS
#define TMP_PTA 11    // PNTSENS
#define TMP_NB_CAS 11
#define TMP_NB_REELS 9

// One entry. The copies it holds name elements without counting them: nothing of this table
// changes a reference count, neither on storing nor on releasing.
struct TMP_GLOBALE {
    int8_t cas;    // kind, 0 = free
    int16_t typ;   // type value, or the group of kind 3
    GLOBALE glo;   // the stored record; empty for a free entry and for kind 3
};

// MAXTMP entries (bd_max.h), one table for the program, from the opening of database 0 to its
// closing; null outside it.
extern TMP_GLOBALE* tab_glo_tmp;

// An entry as callers see it.
struct TMPGEOMPROCESS {
    CH20 lab;          // kind 2
    int32_t cas;
    int32_t groupe;    // kind 3
    int32_t type;      // kinds 1 and 4 to 11, kept as 16 bits
    int32_t nbd;       // kind 1: reals in fca, 0 to 9
    double fca[TMP_NB_REELS];
    void* adr;         // kinds 4 to 11: the record handed in or out
};

int init_tmpgeomprocess(TMPGEOMPROCESS* t);  // 0

// i is valid from 0 to below both MAXTMP and MAXELT_gen. Results 1 done, 0 not done.
int alloue_glo_tmp();      // 1, or 0 when memory runs out
int desalloue_glo_tmp();   // releases every entry; 0
int sup_tmpgeomprocess(int i);    // 0 for a free entry
int l_cas_tmpgeomprocess(int i);  // 1..11, 0 for a free entry
// Stores t as entry i, releasing what it held first. Kinds 4, 8, 9 take over the block at adr
// (the caller no longer releases it); 5, 6 copy a TRIPLET and 7, 10, 11 a PNTSENS from adr.
int e_struct_tmpgeomprocess(TMPGEOMPROCESS* t, int i);
// Sets t->cas to the kind of entry i and fills what that kind keeps; an adr handed out points
// into the table until the entry is rewritten or released (never freed by the caller).
int l_struct_tmpgeomprocess(TMPGEOMPROCESS* t, int i);

// Copies of machining records: the record, then the type value, then i.
int e_struct_ref_tmp(REFERENCE* r, int type, int i);
int l_struct_ref_tmp(REFERENCE* r, int* type, int i);
int e_struct_app_tmp(TRIPLET* t, int type, int i);
int l_struct_app_tmp(TRIPLET* t, int* type, int i);
int e_struct_ret_tmp(TRIPLET* t, int type, int i);
int l_struct_ret_tmp(TRIPLET* t, int* type, int i);
int e_struct_pts_tmp(PNTSENS* p, int type, int i);
int l_struct_pts_tmp(PNTSENS* p, int* type, int i);
int e_struct_boi_tmp(BOITE* b, int type, int i);
int l_struct_boi_tmp(BOITE* b, int* type, int i);
int e_struct_prf_tmp(REFPROFIL* r, int type, int i);
int l_struct_prf_tmp(REFPROFIL* r, int* type, int i);
int e_struct_pto_tmp(PNTSENS* p, int type, int i);
int l_struct_pto_tmp(PNTSENS* p, int* type, int i);
int e_struct_pta_tmp(PNTSENS* p, int type, int i);
int l_struct_pta_tmp(PNTSENS* p, int* type, int i);
