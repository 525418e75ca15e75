// Interim body of the point interpreter that the dimension record calls; listed in doc/interim.md.
#include "ba_interim_42b.h"

#include <cstdio>
#include <cstring>

#include "ba_dem.h"

// A typed point only: the typed values, point kind 0 in the plane fixed so far; a pick gives
// nothing.
int commun_point_mask(int, int mask, int f1, int, double, double, int iclavier, double* trnum, double* pt,
                      int* trouve, int*, int* itab1, int* m0, int* itab2, int* m1, int* typdef, int* nbelt)
{
    char l[96];
    snprintf(l, sizeof l, "commun_point_mask %d %d %d", mask, f1, iclavier);
    journal_demarrage(l);
    *trouve = 0;
    *nbelt = 0;
    if (iclavier <= 0)
        return 0;
    for (int i = 0; i < 3; i++)
        pt[i] = iclavier > i ? trnum[i] : 0;
    *itab1 = *itab2 = -1;
    *m0 = *m1 = 0;
    *typdef = 0;
    return 1;
}
