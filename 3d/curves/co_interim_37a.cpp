// Interim curve subdivision and length: the curve library is not written yet; no curve is
// subdivided (1, nothing handed out) and every length is 0.
#include "co_interim_37a.h"

int segmente_courbe(int, COURBE, int, double, int* count, double**)
{
    *count = 0;
    return 1;
}

int calcul_longueur_courbe(double*, int, int, double*, int, int, int, double, double* len)
{
    *len = 0.0;
    return 0;
}
