// Small element records: solid handle (ACISBODY), attributes (ATT), draft orders (EDM), hatching,
// free records and polyhedra, on elements, trajectories and buffer-table elements.
#pragma once

#include <cstdint>

#include "bd_glo.h"

// Handle of a solid body; the database never frees it and never writes it to file.
struct ACISBODY {
    void* pnt;
};

// Attribute arrays. A writer takes the four arrays over (from mallocC, exactly count * width bytes);
// a reader hands out the stored ones, which stay the element's (or trajectory's).
struct ATT {
    int nbb;
    int nbe;
    int nbd;
    int nbs;
    unsigned char* adrbit;   // nbb flag bytes
    int16_t* adrsho;         // nbe 16-bit values
    double* adrdou;          // nbd doubles
    char (*adrstr)[256];     // nbs texts of 256 characters
};

// Draft orders of a contour element. Markers and connections are 0 or 1, signs 1 or -1.
struct EDM {
    int tyray;
    int tydep;
    int mar1;
    int mar2;
    int rac1;
    int rac2;
    int sgn1;
    int sgn2;
    double depdeb;
    double depfin;
    double valray;
};

// Fields of the records inside their sub-records.
#define NB_CHAMPS_ACI 1
#define NB_CHAMPS_ATT 4
#define NB_CHAMPS_EDM 3
#define NB_CHAMPS_HAC 3
#define NB_CHAMPS_POL 3
#define NB_VAL_LIGNE_HAC 6   // doubles per hatching line

// Results 1 done, 0 not done unless said.

// Solid handle (element field 8).
int init_acisbody(ACISBODY* a);                     // 0
int e_struct_aci(GLOBALE* glo, ACISBODY* a);
int l_struct_aci(GLOBALE* glo, ACISBODY* a);
int e_struct_aci_elt(ACISBODY* a, int n);
int l_struct_aci_elt(ACISBODY* a, int n);

// Attributes (element field 12, trajectory field 9).
int init_triatt(ATT* a);                            // 0
int e_struct_att(GLOBALE* glo, ATT* a);
int l_struct_att(GLOBALE* glo, ATT* a);
int e_struct_att_elt(ATT* a, int n);
int l_struct_att_elt(ATT* a, int n);
int e_struct_att_tra(ATT* a, int t);
int l_struct_att_tra(ATT* a, int t);

// Draft orders (element field 9, trajectory field 5, buffer-table field 5); values are copied.
int init_triedm(EDM* e);                            // 0
int e_struct_edm(GLOBALE* glo, EDM* e);
int l_struct_edm(GLOBALE* glo, EDM* e);
int e_struct_edm_elt(EDM* e, int n);
int l_struct_edm_elt(EDM* e, int n);
int e_struct_edm_tra(EDM* e, int t);
int l_struct_edm_tra(EDM* e, int t);
int e_struct_edm_tam(EDM* e, int n);
int l_struct_edm_tam(EDM* e, int n);
int l_marqueurs_edm_elt(int* mar1, int* mar2, int n);

// Hatching: the record is the special sub-record (type, point, pitch, angle, size, character);
// the lines are the element's reals, 6 doubles a line. The value accessors fail on an element
// whose special sub-record is not a hatching record.
int tes_hac(int n);
int tes_hac_grp(int membre, int groupe);
int cre_hac(int n);
int sup_hac(int n);
int e_hac_type(int type, int n);
int l_hac_type(int n);                              // 0 on failure
int e_hac_point(double point[3], int n);
int l_hac_point(double point[3], int n);
int e_hac_pas(double pas, int n);
double l_hac_pas(int n);                            // 0.0 on failure
int e_hac_angle(double angle, int n);
double l_hac_angle(int n);
int e_hac_taille(double taille, int n);
double l_hac_taille(int n);
int e_hac_char(char car, int n);
int8_t l_hac_char(int n);                           // 0 on failure
int e_adrhac(int nblig, double* lignes, int n);     // takes the array over
int l_adrhac(int* nblig, double** lignes, int n);
int l_adrhac_grp(int* nblig, double** lignes, int membre, int groupe);

// Free records: a special sub-record of typed arrays, taken over and handed out.
int tes_lib(int n);
int cre_lib(int nbchamps, int n);
int sup_lib(int n);
int e_adrlib(int unite, int champ, int type, int nb, void* tab, int n);
int l_adrlib(int unite, int champ, int* type, int* nb, void** tab, int n);

// Polyhedra: array 0 vertices (3 doubles each), 1 edges (2 int32 each), 2 faces (3 int32 each).
int tes_pol(int n);
int tes_pol_grp(int membre, int groupe);
int cre_pol(int n);
int sup_pol(int n);
int e_adrpol(int tableau, int nb, void* tab, int n);     // takes the array over
int l_adrpol(int tableau, int* nb, void** tab, int n);
int l_adrpol_grp(int tableau, int* nb, void** tab, int membre, int groupe);
