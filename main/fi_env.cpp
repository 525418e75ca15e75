// Allocation blocks behind the block storage of the lists and polygons.
#include "tk_typ.h"

int nb_unites_alloc(int n, int b)
{
    if (n == 0) return 0;
    int q = n / b;
    if ((double)n / (double)b > (double)q) q++;
    return q;
}
