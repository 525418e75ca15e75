// Machining records hung on profiles: profile references, references with their sub-records,
// boxes, and named pitches.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"

typedef char CH20[20];
typedef char CH40[40];

// Element references in these records are element numbers, MAXELT_gen for none; stored, they are
// counted slots of the element table (-1 for none). Flags are 0 or 1.

// A profile reference: start and end elements, altitude element or value, display state.
struct REFPROFIL {
    PNTELT deb;
    int32_t invdeb;
    PNTELT fin;
    int32_t invfin;
    PNTELT palt;
    int32_t iextra;
    double alt;
    ETAT eta;
};

// A box: two corners and a display state. Corners are stored without element references (a
// corner's p0 and p1 read back as MAXELT_gen).
struct BOITE {
    TRIPLET pmi;
    TRIPLET pma;
    ETAT eta;
};

// Kinds of reference.
#define REF_CAS_MIN 1
#define REF_CAS_ILOT 4
#define REF_CAS_MAX 10

// A reference of kind cas 1..10 (4 = island); which members a kind carries is in bd_ref.cpp.
struct REFERENCE {
    CH20 lab;
    int32_t cas;
    int32_t grp;
    int32_t ind;
    int32_t plan;
    int32_t ipr1;
    int32_t ipr2;
    PNTELT pprf;
    int32_t iextrp;
    double prf;
    int32_t nbil;
    int32_t nbpa;
    int32_t nbpr;
    int32_t nbpt;
    int32_t nbbo;
    TRIPLET vecd;   // stored without element references, as box corners
    TRIPLET vecf;
};

// Initial values; each returns 0.
int init_refprofil(REFPROFIL* r);
int init_boite(BOITE* b);
int init_reference(REFERENCE* r);

// Lists of profile n: number of records, resize to nb (released beyond, empty blocks added),
// release all. cre_pas_pro also builds every added pitch.
int tes_prf_pro(int n);
int cre_prf_pro(int nb, int n);
int sup_prf_pro(int n);
int tes_ref_pro(int n);
int cre_ref_pro(int nb, int n);
int sup_ref_pro(int n);
int tes_pas_pro(int n);
int cre_pas_pro(int nb, int n);
int sup_pas_pro(int n);

// Profile reference i of profile n. The _pro reader starts from init_refprofil. The record forms
// work on a block: mode 0 keeps the reference counts of the three elements, any other mode stores
// the same slots without counting (scratch copies).
int e_struct_prf_pro(REFPROFIL* r, int i, int n);
int l_struct_prf_pro(REFPROFIL* r, int i, int n);
int e_struct_prf(int mode, GLOBALE* glo, REFPROFIL* r);
int l_struct_prf(GLOBALE* glo, REFPROFIL* r);

// A box in a block (its display state goes to the display-state table); the reader gives 0 for
// an empty block.
int e_struct_boi(GLOBALE* glo, BOITE* b);
int l_struct_boi(GLOBALE* glo, BOITE* b);

// Reference i of profile n (kind 1..10 but 4), and island j of it (kind 4). The readers start from
// init_reference and give 1 only for the kind they serve. Rewriting with another kind rebuilds the
// record; the same kind keeps the sub-records below the new counts. Mode as for e_struct_prf.
int e_struct_ref_pro(REFERENCE* r, int i, int n);
int l_struct_ref_pro(REFERENCE* r, int i, int n);
int e_struct_ref_ilo_pro(REFERENCE* r, int j, int i, int n);
int l_struct_ref_ilo_pro(REFERENCE* r, int j, int i, int n);
int e_struct_ref(int mode, GLOBALE* glo, REFERENCE* r);
int l_struct_ref(GLOBALE* glo, REFERENCE* r);

// Sub-record j of reference i of profile n: approach and retract points, points with a direction
// (element references counted), boxes. A write goes into an existing entry only.
int e_struct_ref_app_pro(TRIPLET* t, int j, int i, int n);
int l_struct_ref_app_pro(TRIPLET* t, int j, int i, int n);
int e_struct_ref_ret_pro(TRIPLET* t, int j, int i, int n);
int l_struct_ref_ret_pro(TRIPLET* t, int j, int i, int n);
int e_struct_ref_pts_pro(PNTSENS* p, int j, int i, int n);
int l_struct_ref_pts_pro(PNTSENS* p, int j, int i, int n);
int e_struct_ref_boi_pro(BOITE* b, int j, int i, int n);
int l_struct_ref_boi_pro(BOITE* b, int j, int i, int n);

// Named pitch i of profile n: a 40-byte name (the buffer holds 40 bytes) and a 16-bit number.
int e_nom_pas_pro(const char* nom, int numero, int i, int n);
int l_nom_pas_pro(char* nom, int* numero, int i, int n);

// Fields of the stored records.
#define PRF_NB_CHAMPS 4   // GLO_PNTELT x 3, GLO_OCTET x 3, GLO_REEL8 x 1, GLO_PNTETA x 1
#define BOI_NB_CHAMPS 2   // GLO_TRIPLET x 2, GLO_PNTETA x 1
#define PAS_NB_CHAMPS 3   // GLO_TXT40 x 1, GLO_GLOBALE (pitch modifiers), GLO_INT2 x 1
#define PAS_NOM 0
#define PAS_MOD 1
#define PAS_NUM 2
#define REF_APP 7         // approach points
#define REF_RET 8         // retract points
#define REF_ILO 9         // islands
#define REF_PTS 10        // points with a direction
#define REF_BOI 11        // boxes
#define REF_VEC 12        // start and end vectors

// Used inside the library only.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
// Releases a block and everything nested in it without touching any reference count: for
// scratch copies whose references were never counted. 1, or 0 for a null block.
BDD_INTERNE int desalloue_glo_sans_compte(GLOBALE* glo);
// A box corner or vector as stored (references cleared to -1) and as read back (MAXELT_gen).
BDD_INTERNE void stocke_triplet_libre(TRIPLET* dest, const TRIPLET* source);
BDD_INTERNE void lit_triplet_libre(TRIPLET* dest, const TRIPLET* source);
