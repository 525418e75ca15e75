// Free records: a special sub-record of a caller-chosen number of typed arrays.
#include "bd_elr.h"
#include "bd_his.h"

int tes_lib(int n)
{
    return tes_spe(n);
}

int cre_lib(int nbchamps, int n)
{
    return cre_spe(nbchamps, n);
}

int sup_lib(int n)
{
    return sup_spe(n);
}

// Takes the array over: unite * nb values of the type.
int e_adrlib(int unite, int champ, int type, int nb, void* tab, int n)
{
    return e_tout_adrspe(unite, champ, type, nb, tab, n);
}

// Hands out the stored array; nb is its count divided by unite.
int l_adrlib(int unite, int champ, int* type, int* nb, void** tab, int n)
{
    return l_tout_adrspe(unite, champ, type, nb, tab, n);
}
