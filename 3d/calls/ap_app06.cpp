// The call tables of the absent EDM milling and scheduling modules; the dispatcher sends them no
// code (module 35 goes to the machining module), their entry points answer 0.
#include "ap_app.h"

#include "ap_tab.h"
#include "fi_abs.h"

namespace {

// By item (code % 100).
const Ligne fra_edm_monit[] = {
    {0, 2, fraisage_edm},
    {3, 3, initialise_param_decoupe},
    {4, 4, fra_edm_edit_alt},
    {5, 5, fra_edm_simu},
    {6, 6, fra_edm_def_brut},
};

const Ligne fra_edm_exec[] = {
    {50, 52, exec_fraisage_edm},
};

const Ligne ordo[] = {
    {0, 0, ordo_appel},
    {1, 1, ordo_raz},
    {2, 2, ordo_exec},
    {3, 3, ordo_zoom},
    {4, 4, ordo_origine},
    {5, 5, ordo_maitre_fin},
    {6, 6, ordo_maitre_deb},
    {7, 7, ordo_annule_sync},
};

}  // namespace

int appel_fra_edm(int nofo, int elt)
{
    if (nofo / 100 != 35)
        return 0;
    const int item = nofo % 100;
    if ((item >= 0 && item <= 2) || (item >= 4 && item <= 6))
        return appel_fra_edm_monit(nofo, elt);
    if (item >= 50 && item <= 52)
        return appel_fra_edm_exec(nofo, elt);
    return 0;
}

int appel_fra_edm_monit(int nofo, int elt) { return appelle(fra_edm_monit, nofo % 100, nofo, elt); }

int appel_fra_edm_exec(int nofo, int elt) { return appelle(fra_edm_exec, nofo % 100, nofo, elt); }

int appel_ordo(int nofo, int elt) { return appelle(ordo, nofo % 100, nofo, elt); }
