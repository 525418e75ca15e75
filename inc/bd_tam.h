// Buffer table: the one scratch table of contour elements of the program, with the rules of the
// trajectory table (bd_tra.h) and a record of 6 fields.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_max.h"

// One table for the program, between allocation_tampon and desallocation_tampon. The capacity
// MAXTAM (bd_max.h) also stands for no element. Numbers run densely from 0; records never move.
extern GLOBALE* tab_glo_tam;  // MAXTAM records, one per slot; a free slot has no fields
extern int32_t* tab_pos_tam;  // number -> slot
extern int32_t* tab_enr_tam;  // slot -> number
extern int32_t pos_glo_tam;   // highest slot in use; -1 when empty
extern int32_t pos_fin_tam;   // last number; -1 when empty

// Fields of a buffer-table record.
#define TAM_NB_CHAMPS 6
#define TAM_FLAGS 0   // GLO_OCTET x 3: deleted; stock, sarc stored inverted (0 = set)
#define TAM_ENT 1     // GLO_INT2 x 7: tyre, type, color, couche, trait, groupe, ngda
#define TAM_PLAN 2    // GLO_NOPLAN x 1
#define TAM_FCA 3     // GLO_REEL8: reals, 16 when created (zeroed)
#define TAM_STR 4     // GLO_TXT256 x 1
#define TAM_EDM 5     // GLO_GLOBALE x 0 or 1: draft orders
#define TAM_NB_FCA 16

// n is an element number of the buffer table. Unless said, the result is 1 done and 0 not done,
// and a number outside 0 .. last or a free slot gives 0 with nothing changed.
int alloue_glo_tam();   // 1, or 0 when memory runs out
int desalloue_glo_tam();  // releases every element; 0
int alloue_bdd_tam(GLOBALE* glo);
int init_bdd_tam(GLOBALE* glo);  // 0

int aj_bdd_tam();       // the new number; 0 when full or out of memory (the first is also 0)
int insere_tam(int n);  // as insere_tra
int sup_bdd_tam(int n);
int recup_bdd_tam(int n);

int valid_tam(int n);
int noenr_tam(int n);
int posno_tam(int slot);
int fin_tam(int n);
int dernier_tam();
int total_tam();
int denorec_tam();

int utilite_compact_tam();
int compact_tam();

int l_stocktam(int n);
int e_stocktam(int n);
int a_stocktam(int n);
int l_sarctam(int n);
int e_sarctam(int n);
int a_sarctam(int n);

int e_tyretam(int valeur, int n);
int l_tyretam(int n);
int e_typetam(int valeur, int n);
int l_typetam(int n);
int e_colortam(int valeur, int n);
int l_colortam(int n);
int e_couchetam(int valeur, int n);
int l_couchetam(int n);
int e_traittam(int valeur, int n);
int l_traittam(int n);
int e_groupetam(int valeur, int n);
int l_groupetam(int n);
int e_ngdatam(int valeur, int n);
int l_ngdatam(int n);
int e_plantam(int valeur, int n);
int l_plantam(int n);

// As the trajectory forms, except that l_tabfcatam leaves *nb as it was when it fails.
int e_tabfcatam(int dim, int32_t nb, const double* tab, int n);
int l_tabfcatam(int dim, int32_t* nb, double* tab, int n);
int e_adrfcatam(int dim, int32_t nb, double* tab, int n);
int l_adrfcatam(int dim, int32_t* nb, double** tab, int n);
int e_reetam(int indice, double valeur, int n);
int l_reetam(int indice, double* valeur, int n);

int e_strtam(const char* texte, int n);
int l_strtam(char* texte, int n);

int tes_edm_tam(int n);
int cre_edm_tam(int n);
int sup_edm_tam(int n);
int lit_edm_tam(GLOBALE** glo, int n);
