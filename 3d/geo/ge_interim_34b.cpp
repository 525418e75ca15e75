// Interim work-plane service until the plane deletion is written: the deletion of a free plane.
#include "ge_interim_34b.h"

#include <cstdio>
#include <cstring>

#include "ba_str.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

bool plan_de_trajectoire(int p)
{
    for (int pr = 1; pr <= dernier_pro(); ++pr) {
        if (!valid_pro(pr))
            continue;
        for (int i = 0, c = tes_cyc_pro(pr); i < c; ++i)
            for (int j = 0, s = l_nbscy_pro(i, pr); j < s; ++j) {
                CYCTRAJET t;
                if (l_struct_cyc_tra_pro(&t, j, i, pr) && t.npla == p)
                    return true;
            }
    }
    return false;
}

bool plan_occupe(int p)
{
    for (int e = NB_ELT_FIXES; !fin_elt(e); ++e)
        if (valid_elt(e) && l_plan(e) == p && test_axe_plan(e, p) < 0)
            return true;
    return false;
}

}  // namespace

int supprime_physiquement_plan(int p)
{
    if (p < 2 || p > lit_max_pla() || plan_de_trajectoire(p) || plan_occupe(p)) {
        dispe(202, 0, 0);
        return 0;
    }
    const int pos = lire_pos_pla(p);
    for (int e = pos; e < pos + 5 && !fin_elt(e); ++e)
        if (l_plan(e) == p)
            sup_bdd_elt(e);
    // The planes above take the numbers down by one, so that plane numbers stay 1 to the count.
    for (int e = NB_ELT_FIXES; !fin_elt(e); ++e) {
        const int q = l_plan(e);
        if (valid_elt(e) && q > p && q < MAXPLA_gen)
            e_plan(q - 1, e);
    }
    maj_pla();
    return 1;
}
