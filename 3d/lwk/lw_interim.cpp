// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "ba_svc.h"
#include "ap_svc.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_fen.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "lw_hac.h"

// Interim state handler of the rendering panels: takes no change. Listed in doc/interim.md.
int lwk_maj_state(int, int, int, double, char*, int) { return 0; }

// Interim rendering lists until the rendering bridge is written, the composites' list 18 already
// served by its own family; listed in doc/interim.md.
int lwk_maj_lst(int liste)
{
    const int r = appel_interim_etat("lwk_maj_lst", liste, 0, 0);
    if (liste == 18)
        lwk_hac_maj_lst();
    return r;
}
int lwk_maj_sst(int liste, int entree)
{
    const int r = appel_interim_etat("lwk_maj_sst", liste, entree, 0);
    if (liste == 18)
        lwk_hac_maj_sst(entree);
    return r;
}

