// Machining cycles of profiles (field 7 of a profile record), their sub-records and their
// synchronisation.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_tec.h"

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

typedef char CH255[256];

// Stored cycle: 11 fields. 16-bit values are the low 16 bits of the ints, read sign-extended.
#define CYC_NB_CHAMPS 11
#define CYC_TXT 0   // GLO_TXT256 x 2: lab, out
#define CYC_ENT 1   // GLO_INT2 x 7: cas, tycyc, couche, couleur, tourelle, set, groupe
#define CYC_PLAN 2  // GLO_NOPLAN x 1
#define CYC_REE 3   // GLO_REEL8 x 6: posx, posy, tpsd, tpst, tpsr, tpsf
#define CYC_LAB 4   // GLO_PNTTRA x 1: label trajectory slot, -1 for none
#define CYC_TRA 5   // GLO_GLOBALE x nbsscyc: CYCTRAJET
#define CYC_GEO 6   // GLO_GLOBALE x nbssgeo: CYCGEOM
#define CYC_TEC 7   // GLO_GLOBALE x ntec: TECHNO
#define CYC_CRF 8   // GLO_GLOBALE x ncrf: CYCREF
#define CYC_SYN 9   // GLO_GLOBALE x 0 or 1: the synchronisation record
#define CYC_FCT 10  // GLO_GLOBALE x nfct: FCTTEC
#define CYC_NB_ENT 7
#define CYC_NB_REE 6

// Stored trajectory sub-record: 3 fields.
#define CTR_NB_CHAMPS 3
#define CTR_REF 0   // GLO_PNTTRA x 14, slots, -1 for none
#define CTR_PLAN 1  // GLO_NOPLAN x 1
#define CTR_ENT 2   // GLO_INT2 x 2: indr, modf
#define CTR_NB_REF 14

// Stored geometry sub-record: 2 fields.
#define CGE_NB_CHAMPS 2
#define CGE_REF 0   // GLO_PNTELT x 2 (counted): dgeo, fgeo
#define CGE_ENT 1   // GLO_INT2 x 1: indr

// Stored cycle reference: 2 fields.
#define CRF_NB_CHAMPS 2
#define CRF_ENT 0   // GLO_INT2 x 2: indtec, indref
#define CRF_FCT 1   // GLO_INT4 x nfct: the function indices (the caller's array, taken over)

// Stored synchronisation record: 2 fields.
#define SYN_NB_CHAMPS 2
#define SYN_OCT 0   // GLO_OCTET x 3: tesc, tmaideb, tmaifin as 0 or 1
#define SYN_ENT 1   // GLO_INT2 x 11: noesclave, nomaideb[5], nomaifin[5]
#define SYN_NB_MAI 5

// Trajectory references are numbers here (MAXTRA_gen for none), element references element
// numbers (MAXELT_gen for none); the _enr forms and mode 1 take or give trajectory slots.
struct CYCLE {
    CH255 lab;
    CH255 out;
    double posx;
    double posy;
    PNTTRA label;
    int32_t cas;
    int32_t tycyc;
    int32_t plan;
    int32_t couche;
    int32_t couleur;
    int32_t groupe;
    int32_t tourelle;
    int32_t set;
    double tpsd;
    double tpst;
    double tpsr;
    double tpsf;
    int32_t nbsscyc;
    int32_t nbssgeo;
    int32_t ntec;
    int32_t ncrf;
    int32_t nfct;
};

// Seven groups (app, ret, tra, trs, cab, cot, rap) of a first and a last trajectory.
struct CYCTRAJET {
    NOPLAN npla;
    int32_t modf;
    int32_t indr;
    PNTTRA dapp, fapp, dret, fret, dtra, ftra, dtrs, ftrs, dcab, fcab, dcot, fcot, drap, frap;
};

struct CYCGEOM {
    int32_t indr;
    PNTELT dgeo;
    PNTELT fgeo;
};

// adrfct: nfct ints from mallocC. e_struct_crf takes the array over; l_struct_crf hands out the
// stored array, which stays the record's (never freed nor written back by the caller).
struct CYCREF {
    int32_t indtec;
    int32_t indref;
    int32_t nfct;
    int32_t* adrfct;
};

struct SYNCHRO {
    int32_t tesc;
    int32_t noesclave;
    int32_t tmaideb;
    int32_t nomaideb[SYN_NB_MAI];
    int32_t tmaifin;
    int32_t nomaifin[SYN_NB_MAI];
};

// Initial values; each returns 0.
int init_cycle(CYCLE* c);
int init_cyctrajet(CYCTRAJET* t);
int init_cycgeom(CYCGEOM* g);
int init_cycref(CYCREF* r);
int init_synchro(SYNCHRO* s);

// List of cycles of profile n. cre_cyc_pro resizes it (released beyond, empty blocks added).
int tes_cyc_pro(int n);
int cre_cyc_pro(int nb, int n);
int sup_cyc_pro(int n);

// Cycle i of profile n. The readers start from init_cycle.
int e_struct_cyc_pro(CYCLE* c, int i, int n);
int e_struct_cyc_enr(CYCLE* c, int i, int n);
int l_struct_cyc_pro(CYCLE* c, int i, int n);
int l_struct_cyc_enr(CYCLE* c, int i, int n);

// Single values of cycle i of profile n; 0 (l_polab_pro: MAXTRA_gen) when there is none.
// l_polab_pro is negated when the trajectory is not valid. l_label_pro fills 256 bytes of text.
int l_tycyc_pro(int i, int n);
int l_toure_pro(int i, int n);
int l_polab_pro(int i, int n);
int l_label_pro(double* x, double* y, char* texte, int i, int n);
int l_nbscy_pro(int i, int n);
int l_nbsgeo_pro(int i, int n);
int l_nbstec_pro(int i, int n);
int l_nbscrf_pro(int i, int n);
int l_nbsfct_pro(int i, int n);

// Sub-record j of cycle i of profile n: writes go into an existing entry of a written cycle;
// reads start from the initial values.
int e_struct_cyc_tra_pro(CYCTRAJET* t, int j, int i, int n);
int e_struct_cyc_tra_enr(CYCTRAJET* t, int j, int i, int n);
int l_struct_cyc_tra_pro(CYCTRAJET* t, int j, int i, int n);
int e_struct_cyc_geo_pro(CYCGEOM* g, int j, int i, int n);
int l_struct_cyc_geo_pro(CYCGEOM* g, int j, int i, int n);
int e_struct_cyc_tec_pro(TECHNO* t, int j, int i, int n);
int l_struct_cyc_tec_pro(TECHNO* t, int j, int i, int n);
int e_struct_cyc_crf_pro(CYCREF* r, int j, int i, int n);
int l_struct_cyc_crf_pro(CYCREF* r, int j, int i, int n);
int e_struct_cyc_fct_pro(FCTTEC* f, int j, int i, int n);
int l_struct_cyc_fct_pro(FCTTEC* f, int j, int i, int n);

// Records in a given block (mode 0: trajectory numbers, other: slots). Readers: 0 for an empty
// block. e_struct_cycgeo keeps the reference counts of its two elements.
int e_struct_cyc(int mode, GLOBALE* glo, CYCLE* c);
int l_struct_cyc(int mode, GLOBALE* glo, CYCLE* c);
int e_struct_cyctra(int mode, GLOBALE* glo, CYCTRAJET* t);
int l_struct_cyctra(GLOBALE* glo, CYCTRAJET* t);
int e_struct_cycgeo(GLOBALE* glo, CYCGEOM* g);
int l_struct_cycgeo(GLOBALE* glo, CYCGEOM* g);
int e_struct_crf(GLOBALE* glo, CYCREF* r);
int l_struct_crf(GLOBALE* glo, CYCREF* r);

// Synchronisation of cycle i of profile n, kept in field 9 of the written cycle (its parent).
// tes_syn_cyc: 1 when the cycle exists and has no synchronisation record, else 0.
int tes_syn_cyc(int i, int n);
int cre_syn_cyc(int i, int n);
int sup_syn_cyc(int i, int n);
int e_struct_syn_cyc(SYNCHRO* s, int i, int n);
int l_struct_syn_cyc(SYNCHRO* s, int i, int n);

// Trajectory compaction frees the slots of deleted trajectories, and a freed slot is given to the
// next trajectory added: this turns every cycle reference (labels and trajectory sub-records) of
// the current database that names a free slot into none. Called by compact_tra; the number of
// references cleared.
BDD_INTERNE int oublie_tra_libres_cyc();

// Used inside the library only.
// Cycle i of profile n when it has been written (all 11 fields in their stored form), else null.
BDD_INTERNE GLOBALE* cycle_ecrit_pro(int i, int n);
// Gives field c of g nb values of type `type`, zeroed: true, or false when memory runs out.
BDD_INTERNE bool alloue_champ_cyc(GLOBALE* g, int c, int type, int32_t nb);
