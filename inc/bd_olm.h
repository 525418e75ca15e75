// History and geometry buffers of the element buffer: their records, accessors and transfers.
#pragma once

#include <cstdint>

#include "bd_glo.h"

#define BUF_HYS_NB_ENT 8
#define BUF_HYS_NB_TRI 500
#define BUF_HYS_NB_PNT 2
#define BUF_HYS_NB_VEC 12
#define BUF_GEO_NB_PNT 9
#define BUF_GEO_NB_ENT 3
#define BUF_GEO_LONG_STR 80

// Error codes that the accessors with an error argument write (only on failure).
#define ERR_HYS_E_ENT -1610
#define ERR_HYS_L_ENT -1611
#define ERR_HYS_E_PT -1620
#define ERR_HYS_L_PT -1621
#define ERR_HYS_E_STR -1630
#define ERR_HYS_L_STR -1631
#define ERR_HYS_E_VEC -1660
#define ERR_HYS_L_VEC -1661
#define ERR_GEO_E_ENT -1210
#define ERR_GEO_L_ENT -1211
#define ERR_GEO_E_REE -1220
#define ERR_GEO_L_REE -1221
#define ERR_GEO_E_STR -1230
#define ERR_GEO_L_STR -1231

// History of the buffered element. References are element numbers, MAXELT_gen for none.
// ent[2] is the number of TRIPLETs in use.
struct BUF_HYS {
    int32_t ent[BUF_HYS_NB_ENT];
    TRIPLET tri[BUF_HYS_NB_TRI];
    PNTELT pnt[BUF_HYS_NB_PNT];
    int32_t mod[BUF_HYS_NB_PNT];
    double vec[BUF_HYS_NB_VEC];   // [0..2] first vector, [3..5] second vector
    char str[256];
};

// Geometry sub-record of the buffered element. References are element numbers.
struct BUF_GEO {
    int32_t pnt[BUF_GEO_NB_PNT];
    int32_t mod[BUF_GEO_NB_PNT];
    int32_t ent[BUF_GEO_NB_ENT];
    double ree[BUF_GEO_NB_PNT];
    char str[BUF_GEO_LONG_STR];
};

// Process-wide, allocated with the element buffer (alloc_buf_elt).
extern BUF_HYS* buf_hys;
extern BUF_GEO* buf_geo;

// Cleared states; 0.
int raz_hys(void);
int raz_geo(void);
// The memory of the history and geometry buffers is new: their next clears are whole.
__attribute__((visibility("hidden"))) void hys_geo_neufs(void);

// Flags of the element buffer: history (bit 5) and geometry (bit 0).
int phys(void);
int test_hys(void);
int cree_hys(void);     // 0 when already set; the buffer is not cleared
int kill_hys(void);     // 0 when already clear
int pgeo(void);
int cree_geo(void);
int kill_geo(void);

// Transfers to and from element n of the current database. The writers give 1, or 0 on a
// failure, which leaves no half-written record: a failed ecrit_buf_histo leaves n without
// history, a failed ecrit_buf_geo leaves n's geometry sub-record as it was. The readers give 0
// when n has no such record.
int ecrit_buf_histo(int n);
int lit_buf_histo(int n);
int ecrit_buf_geo(int n);
int lit_buf_geo(int n);

// History buffer accessors; unless marked "no flag" they need the history flag. Indices: i a
// TRIPLET (0..499) or integer (0..7), j a coordinate (0..2), k a reference or mode (0..1).
int e_lhys(int i, int32_t valeur, int* err);
int l_lhys(int i, int32_t* valeur, int* err);
int32_t l_lhys_se(int i);                              // no flag
int e_rhys(int i, int j, double valeur, int* err);
int l_rhys(int i, int j, double* valeur, int* err);
int e_pointhys(int i, const double point[3]);          // no flag
int l_pointhys(int i, double point[3]);                // no flag
int e_shys(int i, const char* texte, int* err);        // no flag
int l_shys(int i, char* texte, int* err);              // no flag; room for 256
int e_poihys(int i, int k, int e);
int a_poihys(int i, int k);
int l_poihys(int i, int k);
int e_modhys(int i, int k, int32_t valeur);
int l_modhys(int i, int k);
int raz_un_hys(int i);
int a_touthys(int i);
int e_touthys(int i, const double point[3], int p0, int p1, int m0, int m1);
int l_touthys(int i, double point[3], int* p0, int* p1, int* m0, int* m1);
int e_vathys(const double v[3]);
int e_vsohys(const double v[3]);
int l_vathys(double v[3]);
int l_vsohys(double v[3]);
int e_vhys(int i, double valeur, int* err);
int l_vhys(int i, double* valeur, int* err);
int e_pathys(int e);
int e_psohys(int e);
int a_pathys(void);
int a_psohys(void);
int l_pathys(void);
int l_psohys(void);
int e_mathys(int32_t valeur);
int e_msohys(int32_t valeur);
int l_mathys(void);
int l_msohys(void);
int e_phys(int k, int e);
int a_phys(int k);
int l_phys(int k);
int e_mhys(int k, int32_t valeur);
int l_mhys(int k);

// Geometry buffer accessors; they need the geometry flag except e_sgeo and l_sgeo.
// Indices: 0..8 for references, modes and reals, 0..2 for integers.
int e_lgeo(int i, int32_t valeur, int* err);
int l_lgeo(int i, int32_t* valeur, int* err);
int e_rgeo(int i, double valeur, int* err);
int l_rgeo(int i, double* valeur, int* err);
int e_poi(int i, int e);
int a_poi(int i);
int l_poi(int i);
int e_mod(int i, int32_t valeur);
int l_mod(int i);
int e_sgeo(int i, const char* texte, int* err);
int l_sgeo(int i, char* texte, int* err);              // room for 80
