// Element buffer: the process-wide buffers of the current element, their transfers to and from
// the element table, and their accessors.
#pragma once

#include <cstdint>

#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_glo.h"
#include "bd_olm.h"

#define BUF_ELT_NB_BIT 13
#define BUF_ELT_NB_ENT 4
#define BUF_ELT_NB_REE 14

// Flags of BUF_ELT.bit, each 0 or 1.
#define BUF_BIT_GEO 0      // a geometry sub-record, in buf_geo
#define BUF_BIT_HORAIRE 1  // clockwise: the element's sarc flag is clear
#define BUF_BIT_NEXIS 2    // the element's exis flag is clear
#define BUF_BIT_FIL 3      // draft orders, in buf_edm
#define BUF_BIT_NVISU 4    // the element's visu flag is clear
#define BUF_BIT_HYS 5      // a history record, in buf_hys
#define BUF_BIT_ETA 6      // a display state, in buf_eta

// Error codes that the accessors with an error argument write (only on failure); the
// buffer-table and trajectory buffers use the same ones.
#define ERR_BUF_E_ENT -1110
#define ERR_BUF_L_ENT -1111
#define ERR_BUF_E_REE -1120
#define ERR_BUF_L_REE -1121
#define ERR_BUF_E_STR -1130
#define ERR_BUF_L_STR -1131
#define ERR_BUF_ILLISIBLE -9997   // litact_elt: the element cannot be loaded
#define LITOUT_NON_REFER 158      // litout_elt: loaded, but not referenced, stocked and existing

// The buffered element. ent[0] and ent[3] are the caller's (never transferred); ent[1] the work
// plane; ent[2] the drawing-sheet level. ree are the coordinates; str[0] the name, str[1] the font.
struct BUF_ELT {
    uint8_t bit[BUF_ELT_NB_BIT];
    int32_t ent[BUF_ELT_NB_ENT];
    double ree[BUF_ELT_NB_REE];
    char str[2][256];
};

// Process-wide, from the opening of the main database to its closing.
extern BUF_ELT* buf_elt;
extern EDM* buf_edm;
extern ETAT* buf_eta;

// The five buffers (buf_elt, buf_geo, buf_edm, buf_hys, buf_eta).
int alloc_buf_elt(void);      // 1, or 0 when an allocation fails (nothing is kept then)
int desalloc_buf_elt(void);   // 0
int raz_elt(void);            // clears all five; 0

// Element operations on the current database. A failed write leaves the element as it was, and
// a failed ajoute_elt leaves no element behind.
int ajoute_elt(void);          // the new number, or 0
int ecritelt(int n);           // 1, or 0
int supprime_elt(int n);
int recupelt(int n);
int lit_elt(int n);            // valid elements only; 1, or 0 with the buffers unchanged
int litsup_elt(int n);         // deleted elements too
int litout_elt(int n);         // 0, 1, or LITOUT_NON_REFER
int litact_elt(int n, int* err);   // 0 valid, 1 deleted; ERR_BUF_ILLISIBLE when not loadable
int affecte_struct_buf_elt(int n);
int affecte_buf_elt_struct(int n);

// Accessors of BUF_ELT; they never touch the database.
int l_sens(void);     // 1 counter-clockwise
int e_senst(void);
int e_sensh(void);
int l_bite(void);     // 1 when the element exists
int e_bite(void);
int a_bite(void);
int l_visi(void);     // 1 when visible
int e_visi(void);
int a_visi(void);
int e_fca(const double v[9]);
int l_fca(double v[9]);
int e_12(const double v[12]);
int l_12(double v[12]);
int e_long(int i, int32_t valeur, int* err);
int l_long(int i, int32_t* valeur, int* err);
int e_reel(int i, double valeur, int* err);
int l_reel(int i, double* valeur, int* err);
int e_str(int i, const char* texte, int* err);
int l_str(int i, char* texte, int* err);   // room for 256
int e_niveltgdao(int32_t niveau);
int32_t l_niveltgdao(void);

// Draft orders in buf_edm: the readers and writers need the flag (test_fil), else give 0.
int cree_fil(void);   // 0 when already set
int test_fil(void);
int kill_fil(void);   // 1
int e_tydep(int valeur);   // 0..15
int l_tydep(void);
int e_tyray(int valeur);   // 0..15
int l_tyray(void);
int sdep1(void);
int dep1_p(void);
int dep1_m(void);
int sdep2(void);
int dep2_p(void);
int dep2_m(void);
int l_mar1(void);
int e_mar1(void);
int a_mar1(void);
int l_mar2(void);
int e_mar2(void);
int a_mar2(void);
int l_rac1(void);
int e_rac1(void);
int a_rac1(void);
int l_rac2(void);
int e_rac2(void);
int a_rac2(void);
