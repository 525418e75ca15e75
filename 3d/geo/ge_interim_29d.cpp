// Interim machining-plane services until their family is written; listed in doc/interim.md.
#include "agc_svc.h"

namespace {

int sans_solution(int* mode, double* a1, double* a2, double* mat, double* b1, double* b2)
{
    *mode = 0;
    *a1 = *a2 = *b1 = *b2 = 0.0;
    for (int i = 0; i < 9; i++) mat[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return 0;
}

}  // namespace

// No rotary-axis solution is computed yet: mode 0 and the identity as machining matrix.
int calcul_planusinage(int, int, int* mode, double* a1, double* a2, double* mat, double* b1,
                       double* b2, double*)
{
    return sans_solution(mode, a1, a2, mat, b1, b2);
}

int calcul_planusinage_matrice(double*, int, int* mode, double* a1, double* a2, double* mat,
                               double* b1, double* b2, double*)
{
    return sans_solution(mode, a1, a2, mat, b1, b2);
}
