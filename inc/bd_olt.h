// Working buffers of one buffer-table element and of one trajectory, with their draft orders:
// loading, writing back, appending, and their accessors.
#pragma once

#include <cstdint>

#include "bd_elr.h"

#define BUF_TAM_NB_ENT 5
#define BUF_TAM_NB_REE 17

// bit[0]: 1 clockwise, 0 trigonometric; bit[1]: 1 with draft orders. ent[1] work plane, ent[2]
// real-type code, ent[3] drawing-sheet level; ent[0] and ent[4] are the caller's (never written).
struct BUF_TAM {
    uint8_t bit[2];
    int32_t ent[BUF_TAM_NB_ENT];
    double ree[BUF_TAM_NB_REE];
    char str[256];
};

// The same layout for a trajectory.
struct BUF_TRA {
    uint8_t bit[2];
    int32_t ent[BUF_TAM_NB_ENT];
    double ree[BUF_TAM_NB_REE];
    char str[256];
};

// One of each per process. buf_tam and buf_mdm live from allocation_tampon to
// desallocation_tampon; buf_tra and buf_tdm from the opening of the main database to its closing.
extern BUF_TAM* buf_tam;
extern EDM* buf_mdm;
extern BUF_TRA* buf_tra;
extern EDM* buf_tdm;

// Buffer-table family (n a buffer-table element number). Results 1 done, 0 not done unless said;
// the accessors with an error argument write ERR_BUF_* codes (bd_olg.h) only on failure.
int alloc_buf_tam(void);        // 1, or 0 (nothing kept)
int desalloc_buf_tam(void);     // 0
int raz_tam(void);              // 0
int affecte_struct_buf_tam(int n);
int affecte_buf_tam_struct(int n);   // 1
int ajoute_tam(void);           // the new number, or MAXTAM (nothing left in the table)
int ecrittam(int n);
int litsup_tam(int n);
int lit_tam(int n);
int l_senstam(void);            // 1 trigonometric
int e_sensttam(void);
int e_senshtam(void);
int e_fcatam(const double v[9]);
int l_fcatam(double v[9]);
int e_12tam(const double v[12]);
int l_12tam(double v[12]);
int e_ltam(int i, int32_t valeur, int* err);
int l_ltam(int i, int32_t* valeur, int* err);
int e_rtam(int i, double valeur, int* err);
int l_rtam(int i, double* valeur, int* err);
int e_stam(int i, const char* texte, int* err);
int l_stam(int i, char* texte, int* err);   // room for 256
int e_nivtamgdao(int32_t niveau);
int32_t l_nivtamgdao(void);
int e_typtamreel(int32_t type);
int32_t l_typtamreel(void);
int cree_filtam(void);
int test_filtam(void);
int kill_filtam(void);
int e_tydeptam(int valeur);
int l_tydeptam(void);
int e_tyraytam(int valeur);
int l_tyraytam(void);
int sdep1tam(void);
int dep1_ptam(void);
int dep1_mtam(void);
int sdep2tam(void);
int dep2_ptam(void);
int dep2_mtam(void);
int l_mar1tam(void);
int e_mar1tam(void);
int a_mar1tam(void);
int l_mar2tam(void);
int e_mar2tam(void);
int a_mar2tam(void);
int l_rac1tam(void);
int e_rac1tam(void);
int a_rac1tam(void);
int l_rac2tam(void);
int e_rac2tam(void);
int a_rac2tam(void);

// Trajectory family (n a trajectory number of the current database); as above, except that
// ajoute_tra gives 0 on failure and l_rtra reads reals 13 to 16 from the draft orders always.
int alloc_buf_tra(void);
int desalloc_buf_tra(void);
int raz_tra(void);
int affecte_struct_buf_tra(int n);
int affecte_buf_tra_struct(int n);
int ajoute_tra(void);           // the new number, or 0 (nothing left in the table)
int ecrittra(int n);
int litsup_tra(int n);
int lit_tra(int n);
int l_senstra(void);
int e_sensttra(void);
int e_senshtra(void);
int e_fcatra(const double v[9]);
int l_fcatra(double v[9]);
int e_12tra(const double v[12]);
int l_12tra(double v[12]);
int e_ltra(int i, int32_t valeur, int* err);
int l_ltra(int i, int32_t* valeur, int* err);
int e_rtra(int i, double valeur, int* err);
int l_rtra(int i, double* valeur, int* err);
int e_stra(int i, const char* texte, int* err);
int l_stra(int i, char* texte, int* err);
int e_nivtragdao(int32_t niveau);
int32_t l_nivtragdao(void);
int e_typtrareel(int32_t type);
int32_t l_typtrareel(void);
int cree_filtra(void);
int test_filtra(void);
int kill_filtra(void);
int e_tydeptra(int valeur);
int l_tydeptra(void);
int e_tyraytra(int valeur);
int l_tyraytra(void);
int sdep1tra(void);
int dep1_ptra(void);
int dep1_mtra(void);
int sdep2tra(void);
int dep2_ptra(void);
int dep2_mtra(void);
int l_mar1tra(void);
int e_mar1tra(void);
int a_mar1tra(void);
int l_mar2tra(void);
int e_mar2tra(void);
int a_mar2tra(void);
int l_rac1tra(void);
int e_rac1tra(void);
int a_rac1tra(void);
int l_rac2tra(void);
int e_rac2tra(void);
int a_rac2tra(void);
