// A block rendered through its solid body: the wall as a box body with the boxes of its
// openings subtracted, faceted double-sided.
#include "lw_rnd.h"

#include "ai_att.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"
#include "kit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The eight corners of block or opening n brought into plane nplan; false when unreadable.
bool coins_bloc(int n, int nplan, double* c)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, n) || !p || nb < 8)
        return false;
    std::copy(p, p + 24, c);
    int err = 0;
    if (validite_projection(nplan, l_plan(n), &err))
        proj_3d(8, c);
    return true;
}

} // namespace

int passe_bloc_acis(int pos_bdd, int nch, void* ob, int fen, int nplan)
{
    const int aieul = std::abs(trouve_trisaieul_bloc(pos_bdd));
    int ier = 0;
    validite_projection(nplan, l_plan(pos_bdd), &ier);
    double c[24];
    if (nch > 0 || !coins_bloc(pos_bdd, nplan, c))
        return ier;
    BODY* mur = nullptr;
    int r = cree_bloc_acis(c, &mur);
    if (r != 0 || !mur)
        return r != 0 ? r : 1;
    for (int i = 0; i < nbt_ouvertures; i++) {
        const int o = tab_ouvertures[i].ind;
        if (!elt_filtre(fen, o, 0) || std::abs(tab_ouvertures[i].aieul) != aieul || !coins_bloc(o, nplan, c))
            continue;
        // An opening whose box can't be built is left out; the wall is still rendered.
        BODY* trou = nullptr;
        if (cree_bloc_acis(c, &trou) != 0 || !trou)
            continue;
        if (!api_subtract(trou, mur).ok()) {
            api_delent(trou);
            api_delent(mur);
            return 1;
        }
    }
    r = facet_objet_acis(mur, ob, 1, 1, nullptr);
    api_delent(mur);
    return r;
}
