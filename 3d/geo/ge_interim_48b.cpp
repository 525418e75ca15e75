// Interim block services of the manipulations; listed in doc/interim.md.
#include "ge_interim_48b.h"

#include <cstdlib>
#include <vector>

#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"

int trouve_liste_aieux_bloc(int** t_liste, int pos)
{
    *t_liste = nullptr;
    std::vector<int> l{pos};
    int e = pos;
    for (;;) {
        int code = 0, p = MAXELT_gen;
        if (!tes_his(e))
            break;
        l_ent_his(1, &code, e);
        if (code == 552 || code == 702 || code == 721 || !l_pnt_his(0, &p, e))
            break;
        p = std::abs(p);
        // A reference to nothing, or back into the list, ends the walk.
        bool vu = p >= MAXELT_gen;
        for (int x : l)
            vu = vu || x == p;
        if (vu)
            break;
        l.push_back(p);
        e = p;
    }
    auto* t = static_cast<int*>(mallocC(unsigned(l.size()) * sizeof(int)));
    if (!t)
        return 0;
    for (size_t i = 0; i < l.size(); i++)
        t[i] = l[i];
    *t_liste = t;
    return int(l.size());
}

int remplace_caracs_points_matiere_bloc(int nbp, double* pts, int ind)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    auto* b = tes_spe(ind) && l_tout_adrspe(1, 0, &type, &nb, &v, ind) && type == GLO_GLOBALE && nb >= 1
                  ? static_cast<GLOBALE*>(v)
                  : nullptr;
    if (!b || b->nbt < 1 || b->typ[0] != GLO_REEL8) {
        freeC(pts, unsigned(nbp) * 3u * sizeof(double));
        return 0;
    }
    desalloue_champs_globale(b->nbe[0], GLO_REEL8, b->chp[0]);
    b->chp[0] = reinterpret_cast<char*>(pts);
    b->nbe[0] = 3 * nbp;
    return 0;
}
