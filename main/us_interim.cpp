// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "fa_pol.h"
#include "ba_interim.h"
#include "po_con.h"
#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_cou.h"
#include "fa_sli.h"
#include "zvsu.h"

#include <array>
#include <cmath>
#include <vector>

// Interim command of the patch faceting until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int cree_surf_2polyedre(int, int) { return interim_commande("cree_surf_2polyedre"); }



// Interim display record of limited surfaces until the patch faceting has it: the unlimited
// iso grid of every patch, one after the other; listed in doc/interim.md.
int decompose_surflim_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    SURF s;
    if (!(groupe < 0 ? l_struct_surface(&s, elt) : l_struct_surface_grp(&s, elt, groupe)))
        return 0;
    std::vector<CARREAU> carreaux;
    for (int j = 0; j < s.nbcv; j++)
        for (int i = 0; i < s.nbcu; i++) {
            CARREAU c;
            init_carreau(&c);
            if (groupe < 0 ? l_carreau_surface(&c, j, i, elt) : l_carreau_surface_grp(&c, j, i, elt, groupe))
                carreaux.push_back(c);
        }
    return grille_carreaux_bdd_dra(carreaux.data(), (int)carreaux.size(), nbc, nbp, pts, pol);
}
