// The interactive rendering commands, module 303, by item.
#include "ap_lwk.h"
#include "fi_abs.h"
#include "lw_cmd.h"
#include "lw_ini.h"

namespace {

using Commande = int (*)(int, int);

// Items 0 to 50; an item without a command gives 0.
Commande commande(int item)
{
    // These eight items share one command, which still receives the full code and can tell them
    // apart.
    if (item >= 0 && item <= 7)
        return lwk_rendu;
    switch (item) {
    case 10: return lwk_init_pan;
    case 11: return lwk_init_camera;
    case 12: return lwk_lampes;
    case 13: return lwk_heliodon_init;
    case 14: return lwk_maj_bdd;
    case 15: return lwk_camera;
    case 16: return lwk_coupe;
    case 17: return lwk_init_coupe;
    case 18: return lwk_facade;
    case 19: return lwk_option_bg;
    case 20: return lwk_option_fg;
    case 21: return lwk_edit_shader;
    case 22: return lwk_saisie_facade;
    case 23: return lwk_batch;
    case 24: return lwk_init_facade;
    case 25: return lwk_edit_composites;
    case 26: return lwk_lib_textures;
    case 27: return lwk_lib_hachures;
    case 28: return lwk_affiche_fichier;
    case 29: return lwk_calcul_fichier;
    case 30: return lwk_rendu_tour;
    case 40: return lwk_coupe_surfaces;
    case 50: return lwk_lampe_edit;
    // Gaps such as 8, 9 or 31 to 39 end here, and the caller turns the null into 0.
    default: return nullptr;
    }
}

} // namespace

int appel_lwk_geo_monit(int code, int elt)
{
    // Integer division lets 30300 to 30399 through; 30412 gives 4 and is refused.
    if ((code - 30000) / 100 != 3)
        return 0;
    // The last two digits select the item: 30316 gives 16, so lwk_coupe runs and its result is
    // passed back.
    const Commande c = commande((code - 30000) % 100);
    return c ? c(code, elt) : 0;
}
