// Interim selection test of the manipulations; listed in doc/interim.md.
#include "ge_interim_38e.h"

#include "ba_sta.h"
#include "bdd.h"

int test_manip(int* a, int* last, int* plane)
{
    *a = 0;
    *plane = istate[35];
    *last = 3;
    for (int n = 4; !fin_elt(n); n++)
        if (valid_elt(n) && l_exis(n) && l_visu(n) && l_manip(n)) *last = n;
    return *last > 3 ? 0 : 118;
}
