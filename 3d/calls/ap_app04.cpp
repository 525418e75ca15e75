// The call tables of execution, modification and history (modules 90 and 92); their item is
// code % 1000, so 9001 is item 1 and 9250 item 250.
#include "ap_app.h"

#include "ap_cmd.h"
#include "ap_tab.h"
#include "ba_svc.h"
#include "fi_abs.h"
#include "ge_blo.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

const Ligne exe_monit[] = {
    {1, 1, appel_fonction},
    {2, 2, reexe_source},
    {3, 3, det_nom_entite},
    {4, 4, find_nom_entite},
    {6, 6, modif_techno},
    {7, 7, modif_inv_reference},
    {8, 8, modif_reference},
    {9, 10, modif_altiprof},
    {11, 12, modif_appret},
    {13, 13, recup_eltsup},
    {14, 15, modif_vecttour},
    {19, 19, modif_brut},
    {20, 20, appel_moniteur},
    {21, 21, modif_positionbdd},
    {22, 22, modif_retournement},
    {25, 25, modif_plan_ref_usi},
    {26, 26, modif_reference_elt},
    {35, 35, analyse_reexec},
    {36, 36, reinit_historique},
    {37, 37, reinit_lien},
    {38, 38, pr_modif_couche_cycle},
    {39, 39, pr_modif_couleur_cycle},
    {40, 40, analyse_historique},
    {50, 50, modif_liberte_extrem},
    {51, 51, edit_element},
    {52, 52, edit_attribut},
    {53, 53, edit_element},
    {54, 54, edit_attribut},
    {55, 55, edit_element},
    {60, 60, pointmodif},
    {61, 61, intermodif},
    {62, 62, milieumodif},
    {63, 63, extremitemodif},
    {64, 64, droitemodif},
    {65, 65, segmentmodif},
    {66, 66, mediatmodif},
    {67, 67, bissectmodif},
    {68, 68, cerclemodif},
    {69, 69, arcmodif},
    {70, 70, arc3modif},
    {71, 72, rectanglemodif},
    {73, 73, blocmodif},
    {74, 75, cote_lin_modif},
    {76, 77, cote_diam_conge_modif},
    {78, 78, cote_angle_modif},
    {79, 79, cote_axe_modif},
    {80, 80, blocptmodif},
    {81, 81, hachure_modif},
    {82, 82, congemodif},
    {83, 83, arc2centremodif},
    {85, 85, texte_modif},
    {86, 86, point_altitudemodif},
    {87, 87, bloc_4_pointsmodif},
    {88, 88, ouverturemodif},
    {89, 89, courbemodif},
    {90, 90, ellipsemodif},
    {91, 91, escalier_modif},
    {92, 92, blocsymbolemodif},
    {93, 93, point_coefmodif},
    {94, 94, segmentunpointmodif},
    {95, 95, courbe_parallele_modif},
    {97, 97, chanfreingeom_modif},
    {98, 98, planusinage_modif},
    {99, 99, plan_naxes_modif},
    {200, 200, reexec_elt_elt},
    {201, 201, reexec_elt_type},
    {202, 202, reexec_elt_couc},
    {203, 203, reexec_elt_coul},
    {204, 204, reexec_select},
    {250, 250, plan_coupe_modif},
    {251, 251, plan_digit_modif},
    {252, 252, cote_pro_modif},
    {253, 253, texte_bloc_modif},
    {254, 254, plan_revol_modif},
    {255, 255, surfaces_modif},
};

// 33 is a re-execution item without a routine.
const Ligne exe_exec[] = {
    {30, 30, reexecution_principal},
};

Commande voie_exe(int nofo)
{
    if (nofo == 9030 || nofo == 9033)
        return appel_exe_exec;
    const int module = nofo / 100;
    return module == 90 || module == 92 ? appel_exe_monit : nullptr;
}

}  // namespace

int appel_exe(int nofo, int elt) { return passe(voie_exe(nofo), nofo, elt); }

Commande commande_exe(int nofo)
{
    const Commande v = voie_exe(nofo);
    if (v == appel_exe_monit)
        return ligne_de(exe_monit, nofo % 1000);
    return v == appel_exe_exec ? ligne_de(exe_exec, nofo % 1000) : nullptr;
}

int appel_exe_monit(int nofo, int elt) { return appelle(exe_monit, nofo % 1000, nofo, elt); }

int appel_exe_exec(int nofo, int elt) { return appelle(exe_exec, nofo % 1000, nofo, elt); }
