// Interim body of the extremes of a curve: the curve library is not written yet, nothing is
// computed (1) and the lists stay empty.
#include "co_interim_45e.h"

int extrima_courbe(double*, int, int, double*, int, int, LD* ld, double*, double*, double*, double*)
{
    for (int i = 0; i < 3; i++) ld[i] = LD{0, nullptr};
    return 1;
}
