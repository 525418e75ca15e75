// Trajectory table of a database slot: tool paths by number and slot, with their flags, header
// values, reals, text, polyline, normals, time, draft-order and attribute records.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_max.h"

// Per slot. The capacity MAXTRA_gen (bd_max.h) also stands for no trajectory. Numbers run
// densely from 0 (trajectory 0 is ordinary); records never change slot, so a slot held by a
// machining cycle stays its trajectory's while it lives. A free slot has a record without fields
// and maps to MAXTRA_gen.
extern GLOBALE* tab_glo_tra_gen_bdd[NB_BDD];  // MAXTRA_gen records, one per slot
extern int32_t* tab_pos_tra_gen_bdd[NB_BDD];  // number -> slot
extern int32_t* tab_enr_tra_gen_bdd[NB_BDD];  // slot -> number
extern int32_t pos_glo_tra_gen_bdd[NB_BDD];   // highest slot in use; -1 when empty
extern int32_t pos_fin_tra_gen_bdd[NB_BDD];   // last number; -1 when empty
// The same of the current slot (assignable).
#define tab_glo_tra_gen (tab_glo_tra_gen_bdd[indpiece_bdd])
#define tab_pos_tra_gen (tab_pos_tra_gen_bdd[indpiece_bdd])
#define tab_enr_tra_gen (tab_enr_tra_gen_bdd[indpiece_bdd])
#define pos_glo_tra_gen (pos_glo_tra_gen_bdd[indpiece_bdd])
#define pos_fin_tra_gen (pos_fin_tra_gen_bdd[indpiece_bdd])

// Fields of a trajectory record (records of older files may stop after field 8).
#define TRA_NB_CHAMPS 10
#define TRA_FLAGS 0   // GLO_OCTET x 4: deleted; stock, sarc, ftec stored inverted (0 = set)
#define TRA_ENT 1     // GLO_INT2 x 7: tyre, type, color, couche, trait, groupe, ngda
#define TRA_PLAN 2    // GLO_NOPLAN x 1
#define TRA_FCA 3     // GLO_REEL8: canonical form
#define TRA_STR 4     // GLO_TXT256 x 1: text of at most 255 characters
#define TRA_EDM 5     // GLO_GLOBALE x 0 or 1: draft orders
#define TRA_POL 6     // GLO_REEL8: polyline points, 3 values a point
#define TRA_NOR 7     // GLO_REEL8: normals
#define TRA_TEMPS 8   // GLO_REEL8 x 0 or 1: machining time
#define TRA_ATT 9     // GLO_GLOBALE x 0 or 1: attributes

// Flag bytes of field 0, and header values of field 1 (shared with the buffer table).
#define TRA_OCT_SUP 0
#define TRA_OCT_STOCK 1
#define TRA_OCT_SARC 2
#define TRA_OCT_FTEC 3
#define TRA_ENT_TYRE 0
#define TRA_ENT_TYPE 1
#define TRA_ENT_COLOR 2
#define TRA_ENT_COUCHE 3
#define TRA_ENT_TRAIT 4
#define TRA_ENT_GROUPE 5
#define TRA_ENT_NGDA 6
#define TRA_NB_ENT 7

// Every operation works on the current slot; n is a trajectory number. Unless said, the result is
// 1 done and 0 not done, and a number outside 0 .. last or a free slot gives 0 with nothing changed.

// Table life. alloue_glo_tra: 1, or 0 when memory runs out. desalloue_glo_tra: 0.
int alloue_glo_tra();
int desalloue_glo_tra();
int alloue_bdd_tra(GLOBALE* glo);  // builds an empty record in an empty block
int init_bdd_tra(GLOBALE* glo);    // flags, header values, plan to 0, empty text; 0

// aj_bdd_tra: the new number; 0 when full or out of memory (the first trajectory is also 0).
// insere_tra: a new trajectory numbered n, the numbers n and above moved up one; 0 when the new
// number is below 1 (failure, or the first trajectory) or n is negative.
int aj_bdd_tra();
int insere_tra(int n);
int sup_bdd_tra(int n);
int recup_bdd_tra(int n);

int valid_tra(int n);
int noenr_tra(int n);     // slot of n (1..last), negated when deleted; MAXTRA_gen otherwise
int posno_tra(int slot);  // number in the slot, negated when deleted; MAXTRA_gen when free
int fin_tra(int n);
int dernier_tra();
int denorec_tra();
int total_tra();          // valid trajectories among 1..last

// Flags: l_ 1 when set; e_ sets and a_ clears, 0 when nothing changes.
int l_stocktra(int n);
int e_stocktra(int n);
int a_stocktra(int n);
int l_sarctra(int n);
int e_sarctra(int n);
int a_sarctra(int n);
int l_ftectra(int n);
int e_ftectra(int n);
int a_ftectra(int n);

// Header values and plan: writers store the low 16 bits; readers sign-extend (0 for a bad n).
int e_tyretra(int valeur, int n);
int l_tyretra(int n);
int e_typetra(int valeur, int n);
int l_typetra(int n);
int e_colortra(int valeur, int n);
int l_colortra(int n);
int e_couchetra(int valeur, int n);
int l_couchetra(int n);
int e_traittra(int valeur, int n);
int l_traittra(int n);
int e_groupetra(int valeur, int n);
int l_groupetra(int n);
int e_ngdatra(int valeur, int n);
int l_ngdatra(int n);
int e_plantra(int valeur, int n);
int l_plantra(int n);

// Reals of field 3 in groups of dim values (dim above 0). e_tabfcatra copies and grows the field
// to exactly dim * nb values when it holds fewer (it never shrinks). l_tabfcatra: *nb is the
// capacity in groups on entry and the groups copied on return (0 on failure). e_adrfcatra takes
// over `tab` (from mallocC) without releasing the former array, which stays the caller's.
// l_adrfcatra hands out the stored array (changed in place, never freed); *nb is 0 on failure.
int e_tabfcatra(int dim, int32_t nb, const double* tab, int n);
int l_tabfcatra(int dim, int32_t* nb, double* tab, int n);
int e_adrfcatra(int dim, int32_t nb, double* tab, int n);
int l_adrfcatra(int dim, int32_t* nb, double** tab, int n);
int e_reetra(int indice, double valeur, int n);
int l_reetra(int indice, double* valeur, int n);

// Text of field 4: e_strtra keeps the first 255 characters; l_strtra fills 256 bytes at most.
int e_strtra(const char* texte, int n);
int l_strtra(char* texte, int n);

// Polyline (field 6) and normals (field 7), handed over and out as e_adrfcatra / l_adrfcatra;
// the readers leave *nb untouched on failure.
int e_adrtra_pol(int dim, int32_t nb, double* tab, int n);
int e_adrtra_nor(int dim, int32_t nb, double* tab, int n);
int l_adrtra_pol(int dim, int32_t* nb, double** tab, int n);
int l_adrtra_nor(int dim, int32_t* nb, double** tab, int n);

// Machining time (field 8). l_tempstra sets *temps to 0.0 first; 0 when none was stored.
int e_tempstra(double temps, int n);
int l_tempstra(double* temps, int n);

// Draft-order (field 5) and attribute (field 9) records: one nested block each, filled by the
// record layer. cre_ replaces it by an empty block; lit_ hands out its address. The attribute
// operations first grow a record of fewer than 10 fields.
int tes_edm_tra(int n);
int cre_edm_tra(int n);
int sup_edm_tra(int n);
int lit_edm_tra(GLOBALE** glo, int n);
int tes_att_tra(int n);
int cre_att_tra(int n);
int sup_att_tra(int n);
int lit_att_tra(GLOBALE** glo, int n);

// Compaction renumbers without moving records. utilite_compact_tra: 1 when some number is not
// valid. compact_tra: 1.
int utilite_compact_tra();
int compact_tra();

// Used inside the library only: a table of records by number and slot as the trajectory and
// buffer tables keep it, and the field accessors both share.
struct TAB_ENR {
    GLOBALE* glo;      // records by slot
    int32_t* pos;      // number -> slot
    int32_t* enr;      // slot -> number
    int32_t* pos_glo;  // highest slot in use
    int32_t* pos_fin;  // last number
    int32_t max;       // capacity, also the value for none
};
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
BDD_INTERNE int alloue_tab_enr(int32_t max, GLOBALE** glo, int32_t** pos, int32_t** enr,
                               int32_t* pos_glo, int32_t* pos_fin);
BDD_INTERNE int desalloue_tab_enr(int32_t max, GLOBALE** glo, int32_t** pos, int32_t** enr,
                                  int32_t* pos_glo, int32_t* pos_fin);
BDD_INTERNE int aj_tab_enr(const TAB_ENR* t, int (*construit)(GLOBALE*));
BDD_INTERNE int insere_tab_enr(const TAB_ENR* t, int n, int (*construit)(GLOBALE*));
BDD_INTERNE GLOBALE* glo_tab_enr(const TAB_ENR* t, int n);  // null for a bad n or a free slot
BDD_INTERNE int sup_tab_enr(const TAB_ENR* t, int n);
BDD_INTERNE int recup_tab_enr(const TAB_ENR* t, int n);
BDD_INTERNE int valid_tab_enr(const TAB_ENR* t, int n);
BDD_INTERNE int noenr_tab_enr(const TAB_ENR* t, int n);
BDD_INTERNE int posno_tab_enr(const TAB_ENR* t, int slot);
BDD_INTERNE int total_tab_enr(const TAB_ENR* t);
BDD_INTERNE int utilite_compact_tab_enr(const TAB_ENR* t);
BDD_INTERNE int compact_tab_enr(const TAB_ENR* t);
BDD_INTERNE int l_octet_inv_glb(GLOBALE* g, int octet);  // inverted flag byte: 1 when it is 0
BDD_INTERNE int e_octet_inv_glb(GLOBALE* g, int octet);
BDD_INTERNE int a_octet_inv_glb(GLOBALE* g, int octet);
BDD_INTERNE int e_court_glb(GLOBALE* g, int champ, int indice, int valeur);
BDD_INTERNE int l_court_glb(GLOBALE* g, int champ, int indice);
BDD_INTERNE int e_tabree_glb(GLOBALE* g, int champ, int dim, int32_t nb, const double* tab);
BDD_INTERNE int l_tabree_glb(GLOBALE* g, int champ, int dim, int32_t* nb, double* tab);
BDD_INTERNE int e_adrree_glb(GLOBALE* g, int champ, int dim, int32_t nb, double* tab);
BDD_INTERNE int l_adrree_glb(GLOBALE* g, int champ, int dim, int32_t* nb, double** tab);
BDD_INTERNE int e_ree_glb(GLOBALE* g, int champ, int indice, double valeur);
BDD_INTERNE int l_ree_glb(GLOBALE* g, int champ, int indice, double* valeur);
BDD_INTERNE int e_str_glb(GLOBALE* g, int champ, const char* texte);
BDD_INTERNE int l_str_glb(GLOBALE* g, int champ, char* texte);
BDD_INTERNE int tes_sous_glb(GLOBALE* g, int champ);
BDD_INTERNE int cre_sous_glb(GLOBALE* g, int champ);
BDD_INTERNE int sup_sous_glb(GLOBALE* g, int champ);
BDD_INTERNE int lit_sous_glb(GLOBALE* g, int champ, GLOBALE** sous);
