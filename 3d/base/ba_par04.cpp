// History reinitialisation: an element, or every element, becomes plain geometry.
#include "ba_par.h"

#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_cyc.h"

namespace {

constexpr int CYCLE_PROFIL = 4950;

// Openings, solids, work planes and elements of type 3001 keep their histories.
bool garde_historique(int type)
{
    return type == 201 || type == 210 || (type >= 150 && type <= 169) || (type >= 10 && type <= 14) || type == 3001;
}

}  // namespace

int reinit_historique_un_elt(int ind)
{
    if (garde_historique(l_type(ind)) || !tes_his(ind)) return 0;
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    if (typdef == CYCLE_PROFIL)
        ge_sup_histo_cycle_geo(ind);
    else
        sup_his(ind);
    return 0;
}

int reinit_historique_tous_elts(void)
{
    for (int e = 12; !fin_elt(e); e++) reinit_historique_un_elt(e);
    return 0;
}
