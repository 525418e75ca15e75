// Polyhedra: vertices, edges and faces in a special sub-record of 3 fields.
#include "bd_elr.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"

#define POL_SOMMETS 0
#define POL_ARETES 1
#define POL_FACES 2

// Values per entry of each array: 3 doubles a vertex, 2 ints an edge, 3 ints a face.
static int valeurs_pol(int tableau)
{
    return tableau == POL_ARETES ? 2 : 3;
}

int tes_pol(int n)
{
    return tes_spe(n);
}

int tes_pol_grp(int membre, int groupe)
{
    return tes_spe_grp(membre, groupe);
}

int cre_pol(int n)
{
    return cre_spe(NB_CHAMPS_POL, n);
}

int sup_pol(int n)
{
    return sup_spe(n);
}

int e_adrpol(int tableau, int nb, void* tab, int n)
{
    if (tableau < POL_SOMMETS || tableau > POL_FACES)
        return 0;
    int type = tableau == POL_SOMMETS ? GLO_REEL8 : GLO_INT4;
    return e_tout_adrspe(valeurs_pol(tableau), tableau, type, nb, tab, n);
}

int l_adrpol(int tableau, int* nb, void** tab, int n)
{
    *nb = 0;
    int type = 0;
    return l_tout_adrspe(valeurs_pol(tableau), tableau, &type, nb, tab, n);
}

int l_adrpol_grp(int tableau, int* nb, void** tab, int membre, int groupe)
{
    *nb = 0;
    int type = 0;
    return l_tout_adrspe_grp(valeurs_pol(tableau), tableau, &type, nb, tab, membre, groupe);
}
