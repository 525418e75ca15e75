// The call tables of curves and surfaces (codes from 20000, split again by (code - 20000) / 100)
// and the state initialisers of the curve options.
#include "ap_app.h"

#include "ap_cmd.h"
#include "ap_tab.h"
#include "gr_ent.h"
#include "fa_pol.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

// By whole code.
const Ligne cou_monit[] = {
    {20003, 20007, cree_courbe},
    {20009, 20009, cree_ellipse},
    {20010, 20010, casse_courbe},
    {20011, 20011, cree_raccord_courbe},
    {20012, 20012, change_type_courbe},
    {20015, 20016, cree_raccord_courbe},
    {20017, 20022, man_point_courbe},
    {20023, 20023, cree_courbe},
    {20025, 20025, cree_raccord_bezier},
    {20027, 20027, cree_raccord_bezier},
    {20028, 20028, moni_incre_nb_pole},
    {20030, 20030, modif_prec_tracer_bezier},
    {20032, 20033, visu_decoupe_courbe},
    {20034, 20034, moni_chge_cercle_bspline},
    {20036, 20036, man_point_courbe},
    {20037, 20037, cree_courbe},
    {20050, 20050, acdegrelissage},
    {20051, 20051, acentreespline},
    {20052, 20052, accoeffconicite},
    {20053, 20053, acdecomposition},
    {20054, 20054, acnurbsbspline},
    {20055, 20055, actolercourbe},
    {20056, 20056, actgteforcee},
    {20057, 20057, acflechelissage},
    {20320, 20320, cree_courbe_isoparam},
    {20330, 20330, cree_courbe_parallele},
    {20340, 20340, cree_courbe_topologique},
    {20341, 20341, moni_modif_limitation},
    {20350, 20351, dep_pole_courbe_carreau},
    {20352, 20352, creation_plan_topologique},
    {20353, 20353, recree_surface_limitee},
    {20354, 20354, verifie_continuite_bord_surf},
    {20355, 20355, geometrie_plan_topologique},
};

const Ligne cou_exec[] = {
    {20001, 20001, exec_cercle_3d},
    {20002, 20002, exec_courbe},
    {20008, 20008, exec_ellipse},
    {20013, 20013, exec_calc_rac_courbe},
    {20014, 20014, exec_limi_rac_courbe},
    {20024, 20024, exec_calc_rac_bezier},
    {20026, 20026, exec_calc_rac_bezier},
    {20029, 20029, exec_incre_nb_pole},
    {20035, 20035, exec_chge_cercle_bspline},
    {20300, 20300, exec_courbe_isoparam},
    {20301, 20301, exec_courbe_parallele},
};

const Ligne cou_init[] = {
    {20050, 20050, in_acdegrelissage},
    {20051, 20051, in_acentreespline},
    {20052, 20052, in_accoeffconicite},
    {20053, 20053, in_acdecomposition},
    {20054, 20054, in_acnurbsbspline},
    {20055, 20055, in_actolercourbe},
    {20056, 20056, in_actgteforcee},
    {20057, 20057, in_acflechelissage},
};

const Ligne sur_monit[] = {
    {20220, 20224, cree_surf_standards},
    {20225, 20229, cree_surf_base},
    {20230, 20249, cree_surf_gauches},
    {20250, 20250, cree_surf_parallele},
    {20251, 20251, cree_surf_2polyedre},
    {20252, 20253, cree_surf_isoparam},
    {20256, 20257, cree_surf_intersection},
    {20258, 20259, cree_surf_raccord},
    {20260, 20261, cree_surf_planjoint},
    {20262, 20262, cree_surf_raccord_courbe},
    {20263, 20263, cree_surf_lien},
    {20264, 20264, cree_surf_unique},
    {20265, 20265, cree_surf_lien},
    {20266, 20267, cree_surf_intersection_multi},
    {20268, 20269, cree_surf_raccord_multi},
    {20270, 20271, cree_surf_planjoint_multi},
    {20272, 20272, cree_surf_raccord_courbe_multi},
    {20299, 20299, affiche_pref_surf},
};

const Ligne sur_exec[] = {
    {20200, 20200, exec_surf_standards},
    {20205, 20205, exec_surf_base},
    {20210, 20210, exec_surf_gauches},
    {20211, 20211, exec_surf_unique},
    {20212, 20212, exec_surf_lien},
    {20213, 20213, exec_surf_intersection},
    {20214, 20214, exec_surf_raccord},
    {20215, 20215, exec_surf_isoparam},
    {20216, 20216, exec_surf_parallele},
    {20217, 20217, exec_surf_2polyedre},
    {20218, 20218, exec_surf_planjoint},
    {20219, 20219, exec_surf_raccord_courbe},
    {20500, 20500, exec_surf_intersection_multi},
    {20501, 20501, exec_surf_raccord_multi},
    {20502, 20502, exec_surf_planjoint_multi},
    {20503, 20503, exec_surf_raccord_courbe_multi},
};

const Plage cou_exec_0[] = {{1, 2}, {8, 8}, {13, 14}, {24, 24}, {26, 26}, {29, 29}, {35, 35}};
const Plage sur_exec_2[] = {{0, 0}, {5, 5}, {10, 19}};

// The interactive curve commands, with the work-plane number shown while they run.
int appel_cou_geo_affiche(int nofo, int elt)
{
    autorise_affichage_noplan();
    const int r = appel_cou_geo_monit(nofo, elt);
    stop_affichage_noplan();
    return r;
}

Commande voie_cou_geo(int nofo)
{
    const int sous = (nofo - 20000) / 100, item = nofo - 20000 - 100 * sous;
    bool exec;
    if (sous == 0)
        exec = parmi(cou_exec_0, item);
    else if (sous == 3)
        exec = item >= 0 && item <= 2;
    else
        return nullptr;
    return exec ? appel_cou_geo_exec : appel_cou_geo_affiche;
}

Commande voie_sur_geo(int nofo)
{
    const int sous = (nofo - 20000) / 100, item = nofo - 20000 - 100 * sous;
    if (sous == 2)
        return parmi(sur_exec_2, item) ? appel_sur_geo_exec : appel_sur_geo_monit;
    if (sous == 5)
        return item >= 0 && item <= 2 ? appel_sur_geo_exec : nullptr;
    return nullptr;
}

}  // namespace

int appel_cou_geo(int nofo, int elt) { return passe(voie_cou_geo(nofo), nofo, elt); }

Commande commande_cou_geo(int nofo)
{
    const Commande v = voie_cou_geo(nofo);
    if (v == appel_cou_geo_affiche)
        return ligne_de(cou_monit, nofo);
    return v == appel_cou_geo_exec ? ligne_de(cou_exec, nofo) : nullptr;
}

int appel_cou_geo_monit(int nofo, int elt) { return appelle(cou_monit, nofo, nofo, elt); }

int appel_cou_geo_exec(int nofo, int elt) { return appelle(cou_exec, nofo, nofo, elt); }

int init_appel_cou(int nofo, int contexte)
{
    Commande c = ligne_de(cou_init, nofo);
    if (!c)
        return 0;
    c(nofo, contexte);
    return 1;
}

int appel_sur_geo(int nofo, int elt) { return passe(voie_sur_geo(nofo), nofo, elt); }

Commande commande_sur_geo(int nofo)
{
    const Commande v = voie_sur_geo(nofo);
    if (v == appel_sur_geo_monit)
        return ligne_de(sur_monit, nofo);
    return v == appel_sur_geo_exec ? ligne_de(sur_exec, nofo) : nullptr;
}

// The work-plane number shows while an interactive command runs.
int appel_sur_geo_monit(int nofo, int elt)
{
    autorise_affichage_noplan();
    const int r = appelle(sur_monit, nofo, nofo, elt);
    stop_affichage_noplan();
    return r;
}

int appel_sur_geo_exec(int nofo, int elt) { return appelle(sur_exec, nofo, nofo, elt); }
