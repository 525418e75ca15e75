// The call tables of manipulations, group manipulations and work planes; each serves the codes
// of its own module only.
#include "ap_app.h"

#include "ap_cmd.h"
#include "ap_tab.h"
#include "gr_ent.h"

namespace {

// By item (code % 100).
const Ligne man_monit[] = {
    {0, 1, select_elt},
    {2, 2, annule_select},
    {5, 5, chge_couche},
    {6, 6, chge_couleur},
    {7, 7, select_tout},
    {8, 8, modf_plan},
    {10, 10, modf_altitude},
    {12, 13, manipulation},
    {14, 14, sup_liens_manip},
    {15, 15, decompose_groupe},
    {16, 16, manipulation_dynamique},
    {17, 17, chge_trait},
    {19, 19, select_elt},
    {20, 20, couper_geom},
    {21, 21, copier_geom},
    {22, 22, coller_geom},
    {23, 23, manipulation},
    {24, 24, manipulation_dynamique},
    {25, 25, change_altitude},
    {33, 33, manipulation},
    {35, 35, chge_force},
    {36, 36, select_elt},
    {37, 37, creation_groupe},
    {38, 38, annulation_groupe},
    {39, 39, sup_eltssuperposes},
    {53, 53, colle_infos_geom},
    {54, 54, supp_infos_geom},
    {55, 55, compte_infos_geom},
    {56, 56, traitement_discontinuites_interne_logiciel},
};

// Item 52 is also the one singled out in voie_man_geo; another re-executing item would need both a
// row here and a change there.
const Ligne man_exec[] = {
    {52, 52, exec_manipulation},
};

// Groups share module 5 with the plain manipulations. The two sets of tables have no item in
// common, so the caller's choice of entry point decides which one is searched.
const Ligne mgr_monit[] = {
    {70, 70, manipulation_groupe},
    {72, 72, manipulation_groupe},
};

const Ligne mgr_exec[] = {
    {71, 71, exec_manipulation_groupe},
};

// Several items may lead to one routine, as 3, 4 and 12 do to plan3axes, so rows are ordered by
// item and not by routine.
const Ligne pla_monit[] = {
    {2, 2, plan1axe},
    {3, 4, plan3axes},
    {5, 5, planrev},
    {6, 6, plandev},
    {7, 8, planort},
    {9, 9, quatre_vues},
    {10, 10, supprime_plan},
    {11, 11, plancou},
    {12, 12, plan3axes},
    {13, 13, plan2points},
    {14, 14, plan3points},
    {15, 16, plan2points},
    {17, 18, plan3points},
    {19, 19, planfrenet},
    {20, 20, plan1axe},
    {21, 21, une_vue},
    {22, 22, determine_planusinage},
};

// Its two items are the ones voie_pla tests for; the two places have to stay in step.
const Ligne pla_exec[] = {
    {1, 1, exec_plan},
    {23, 23, exec_planusinage},
};

// Everything in module 5 except item 52 counts as interactive, with or without a row. Code 570
// therefore gets a route here, but man_monit has no row for it.
Commande voie_man_geo(int nofo)
{
    if (nofo / 100 != 5)
        return nullptr;
    return nofo % 100 == 52 ? appel_man_geo_exec : appel_man_geo_monit;
}

Commande voie_mgr_geo(int nofo)
{
    // Integer division keeps 500 to 599. Without this test a code such as 371 would be taken for a
    // group manipulation, since the tables see only the item.
    if (nofo / 100 != 5)
        return nullptr;
    return nofo % 100 == 71 ? appel_mgr_geo_exec : appel_mgr_geo_monit;
}

// Codes 301 and 323 re-execute and the rest of 300 to 399 is interactive; outside module 3 there
// is no route.
Commande voie_pla(int nofo)
{
    if (nofo / 100 != 3)
        return nullptr;
    const int item = nofo % 100;
    return item == 1 || item == 23 ? appel_pla_exec : appel_pla_monit;
}

}  // namespace

int appel_man_geo(int nofo, int elt) { return passe(voie_man_geo(nofo), nofo, elt); }

// Returns the routine for a code without calling it, or null when the module is not 5.
Commande commande_man_geo(int nofo)
{
    const Commande v = voie_man_geo(nofo);
    if (v == appel_man_geo_monit)
        return ligne_de(man_monit, nofo % 100);
    return v == appel_man_geo_exec ? ligne_de(man_exec, nofo % 100) : nullptr;
}

// The search uses the item, but the whole code is handed on: 512, 513, 523 and 533 all lead to
// manipulation.
int appel_man_geo_monit(int nofo, int elt) { return appelle(man_monit, nofo % 100, nofo, elt); }

int appel_man_geo_exec(int nofo, int elt) { return appelle(man_exec, nofo % 100, nofo, elt); }

int appel_mgr_geo(int nofo, int elt) { return passe(voie_mgr_geo(nofo), nofo, elt); }

// Same search as for plain manipulations but in the group tables: 571 leads to
// exec_manipulation_groupe, 570 and 572 to manipulation_groupe.
Commande commande_mgr_geo(int nofo)
{
    const Commande v = voie_mgr_geo(nofo);
    if (v == appel_mgr_geo_monit)
        return ligne_de(mgr_monit, nofo % 100);
    return v == appel_mgr_geo_exec ? ligne_de(mgr_exec, nofo % 100) : nullptr;
}

int appel_mgr_geo_monit(int nofo, int elt) { return appelle(mgr_monit, nofo % 100, nofo, elt); }

int appel_mgr_geo_exec(int nofo, int elt) { return appelle(mgr_exec, nofo % 100, nofo, elt); }

int appel_pla(int nofo, int elt) { return passe(voie_pla(nofo), nofo, elt); }

// Shares voie_pla with appel_pla, so a code is looked up in the table that would serve the call.
Commande commande_pla(int nofo)
{
    const Commande v = voie_pla(nofo);
    if (v == appel_pla_monit)
        return ligne_de(pla_monit, nofo % 100);
    return v == appel_pla_exec ? ligne_de(pla_exec, nofo % 100) : nullptr;
}

// The work-plane number shows while an interactive command runs.
int appel_pla_monit(int nofo, int elt)
{
    autorise_affichage_noplan();
    // The result is kept until the display of the plane number has been stopped; returning it
    // directly would skip that call.
    const int r = appelle(pla_monit, nofo % 100, nofo, elt);
    stop_affichage_noplan();
    return r;
}

// No plane number is switched on for re-execution, in contrast to the interactive entry.
int appel_pla_exec(int nofo, int elt) { return appelle(pla_exec, nofo % 100, nofo, elt); }
