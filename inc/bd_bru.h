// Raw stock: the stack of 2D stock contours kept on the raw-stock element (type 3001); the 3D list
// is laid out but never made.
#pragma once

#include <cstdint>

#include "bd_glo.h"

#define TYPE_BRUT 3001
#define BRUT_2D 0
#define BRUT_3D 1
// Reals of the canonical form of one contour element.
#define NB_REE_BRUT 9

// An entry of k contour elements: types (k int32_t: 2 segment, 3 arc, negative when run in the
// opposite sense) and forms (9 * k doubles). Writers take the two arrays over (mallocC, 4 * k and
// 72 * k bytes) when they succeed; when they refuse, the arrays stay the caller's. Readers hand out
// the entry's own arrays, valid until the entry is replaced or removed.
// Results 1 done, 0 refused; index operations give -1 when there is no entry.

int ind_tout_brut(int kind, int n);
int ajoute_tout_brut(int k, int32_t* types, double* forms, int kind, int n);
int lit_tout_brut(int* k, int32_t** types, double** forms, int kind, int i, int n);
int sup_tout_brut(int kind, int i, int n);
int remplace_tout_brut(int k, int32_t* types, double* forms, int kind, int i, int n);
int glb_ajoute_brut_2d(int k, int32_t* types, double* forms, GLOBALE* entree);
int glb_remplace_brut_2d(int k, int32_t* types, double* forms, GLOBALE* entree);
int glb_ajoute_brut_3d(int k, int32_t* types, double* forms, GLOBALE* entree);    // 0
int glb_remplace_brut_3d(int k, int32_t* types, double* forms, GLOBALE* entree);  // 0

// Makes the stock of element n (already of type 3001) anew: points are 2 points of 3 doubles
// (copied), the arrays become entry 0.
int ecrit_brut_origine_2d(int k, int32_t* types, double* forms, const double* points, int n);
// The first valid raw-stock element numbered 12 or more, or MAXELT_gen.
int test_existence_brut(void);

int ind_dernier_brut_2d(int n);
int lit_brut_origine_2d(int* k, int32_t** types, double** forms, int n);
int lit_tout_brut_2d(int* k, int32_t** types, double** forms, int i, int n);
int lit_dernier_brut_2d(int* k, int32_t** types, double** forms, int n);
int ajoute_brut_2d(int k, int32_t* types, double* forms, int n);
int remplace_brut_2d(int k, int32_t* types, double* forms, int i, int n);
int remplace_dernier_brut_2d(int k, int32_t* types, double* forms, int n);
int sup_dernier_brut_2d(int n);
int sup_brut_apartir_2d(int i, int n);
