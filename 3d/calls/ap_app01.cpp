// The geometry module's call tables (points, lines, circles, hatching, blocks, draft angles and
// gears), and the measurement table that geometry passes module 4 on to.
#include "ap_app.h"

#include "ap_cmd.h"
#include "ap_tab.h"
#include "fi_abs.h"
#include "gr_ent.h"
#include "ge_blo.h"

namespace {

// By whole code: the items of modules 2, 6, 7 and 305 overlap.
const Ligne geo_monit[] = {
    {200, 200, profondeurgeom},
    {201, 201, supgeom},
    {203, 203, pointgeom},
    {204, 204, intergeom},
    {205, 205, milieugeom},
    {206, 206, extremitegeom},
    {207, 209, visible_invisible},
    {211, 211, droitegeom},
    {213, 213, segmentgeom},
    {215, 215, mediatgeom},
    {216, 216, bissectgeom},
    {218, 219, chanfreingeom},
    {221, 222, congegeom},
    {224, 224, rectanglegeom},
    {226, 227, miroirgeom},
    {228, 228, rectanglegeom},
    {229, 229, segmentgeom},
    {231, 231, cerclegeom},
    {233, 233, arcgeom},
    {235, 236, arc3geom},
    {237, 237, pointfichier},
    {238, 238, segmentfichier},
    {239, 239, segmentgeom},
    {240, 240, lim_2_illim},
    {241, 241, repassage},
    {245, 245, illim_2_lim},
    {247, 247, plan_inter_plan_geom},
    {249, 249, projection_elt_plan},
    {252, 255, bouclegeom},
    {257, 257, casse_elt},
    {258, 258, point_a_point_geom},
    {260, 260, cree_dep_geo},
    {264, 264, congegeom},
    {265, 265, chge_plan_ref_geom},
    {267, 268, rectanglegeom},
    {272, 272, stretchinggeom},
    {274, 274, stretchinggeom},
    {287, 287, hachure_geom_new},
    {290, 290, stretchinggeom_dynamique},
    {291, 291, cree_cnt_geo},
    {293, 293, deplace_prof_sur_prof},
    {295, 295, cassepolygone},
    {298, 298, arc2centregeom},
    {600, 602, def_depouille},
    {603, 605, def_rayon},
    {606, 606, def_raccord},
    {607, 607, def_depouille},
    {608, 610, def_rayon},
    {611, 612, def_raccord},
    {614, 614, def_depouille},
    {615, 615, redesdep},
    {616, 616, lect_dep_elt},
    {630, 633, ge_engrenage_cannelure_moni},
    {634, 635, ge_lecture_fichier_gear},
    {636, 637, ge_ecriture_fichier_gear},
    {638, 639, ge_supprime_fichier_gear},
    {701, 701, blocgeom},
    {703, 703, raclgeom},
    {705, 705, ractgeom},
    {706, 706, ouverturegeom},
    {707, 707, casseblocgeom},
    {709, 709, ractgeom},
    {710, 710, visibilite_aretes_bloc},
    {711, 711, raclgeom},
    {712, 712, casseblocgeom},
    {713, 714, visibilite_aretes_bloc},
    {715, 715, deforme_bloc},
    {716, 716, blocptgeom},
    {717, 718, deforme_bloc},
    {719, 719, profilbloc},
    {720, 720, droitegeom},
    {722, 722, bloc_4_pointsgeom},
    {723, 726, cassebloc2ptsgeom},
    {727, 727, deforme_bloc},
    {728, 728, point_a_point_bloc},
    {729, 729, blocsymbolegeom},
    {730, 730, ouverturemanip},
    {731, 731, repartition_ouvertures},
    {732, 732, profilbloc_sshisto},
    {733, 733, raclgeom},
    {751, 751, escalier_geom_new},
    {753, 753, escalier_geom_new},
    {30501, 30501, point_altitudegeom},
    {30502, 30502, segmentgeom},
    {30503, 30503, arcgeom},
    {30504, 30504, arc3geom},
    {30505, 30505, segmentgeom},
    {30506, 30506, arcgeom},
    {30507, 30507, arc3geom},
    {30508, 30508, casse_segments_arcs},
    {30509, 30509, suptout},
    {30511, 30511, point_coefgeom},
    {30512, 30512, droitemultigeom},
    {30513, 30513, modifie_origine_grille},
    {30514, 30514, segmentunpointgeom},
    {30517, 30517, segmentgeom},
    {30518, 30518, hachure_profil},
    {30519, 30519, hachure_2elements},
    {30520, 30520, hachure_intersection},
    {30521, 30522, hachure_repasse},
};

// Rows are first code, last code and routine, searched by whole code. A row serves only if
// voie_geo sends its code to appel_geo_exec, so a new one usually needs its item in exec_2 or
// exec_305, or left out of monit_7.
const Ligne geo_exec[] = {
    {202, 202, exec_pointgeom},
    {210, 210, exec_droitegeom},
    {212, 212, exec_segmentgeom},
    {214, 214, exec_med_bisgeom},
    {217, 217, exec_chanfr_geom},
    {220, 220, exec_conge_geom},
    {223, 223, exec_rectanglegeom},
    {225, 225, exec_miroirgeom},
    {230, 230, exec_cerclegeom},
    {232, 232, exec_arcgeom},
    {234, 234, exec_arc3geom},
    {242, 242, exec_repassage},
    {243, 243, exec_lim_illim},
    {244, 244, exec_lim_elt},
    {246, 246, exec_illim_lim},
    {248, 248, exec_plan_inter_plan_geom},
    {251, 251, exec_boucle_geom},
    {256, 256, exec_casse_elt},
    {259, 259, exec_dep_geo},
    {273, 273, exec_stretchinggeom},
    {288, 288, exec_hachure_geom_new},
    {289, 289, exec_rectanglegeom_new},
    {296, 296, exec_cassepolygone},
    {297, 297, exec_arc2centregeom},
    {702, 702, exec_blocgeom},
    {704, 704, exec_raclgeom},
    {708, 708, exec_casseblocgeom},
    {721, 721, exec_bloc_4_pointsgeom},
    {752, 752, exec_escalier_geom_new},
    {1141, 1141, exec_cnt_geo},
    {1225, 1225, exec_deplace_prof_sur_prof},
    {1226, 1226, ge_exec_engrenage},
    {1227, 1227, ge_exec_cannelure},
    {30500, 30500, exec_point_altitudegeom},
    {30510, 30510, exec_raclseggeom},
    {30515, 30515, exec_hachure_polygone},
    {30530, 30531, exec_polygone},
};

// Items of module 2 that re-execute (some have no routine and give 0).
const Plage exec_2[] = {
    {2, 2}, {10, 10}, {12, 12}, {14, 14},
    {17, 17}, {20, 20}, {23, 23}, {25, 25},
    {30, 30}, {32, 32}, {34, 34}, {42, 44},
    {46, 46}, {48, 48}, {50, 51}, {56, 56},
    {59, 59}, {62, 63}, {66, 66}, {69, 71},
    {73, 73}, {76, 86}, {88, 89}, {96, 97},
};

// Items of module 7 that are interactive; the others re-execute.
const Plage monit_7[] = {
    {0, 1},   {3, 3},   {5, 7},   {9, 20},
    {22, 33}, {51, 51}, {53, 53},
};

// Items of module 305 that re-execute; the others are interactive.
const Plage exec_305[] = {
    {0, 0}, {10, 10}, {15, 15}, {30, 31},
};

// By item (code % 100).
const Ligne mes_monit[] = {
    {1, 1, mesure_tol_iso},
    {3, 3, mesure_dist_elt},
    {5, 5, mesure_angle},
    {6, 6, mesure_longueur_trajet},
    {7, 9, mesure_lgt_surf_cg},
    {11, 11, mesure_date_heure},
};

// The entry point appel_geo passes a code on to, or none.
Commande voie_geo(int nofo)
{
    // For example 30512 gives module 305 and item 12, and 289 gives module 2 and item 89.
    const int module = nofo / 100, item = nofo - 100 * module;
    switch (module) {
    case 2:
        // Interactive is the default here: 289 is in the range 88 to 89 and re-executes, while 287
        // is in no range and goes to the interactive table.
        return parmi(exec_2, item) ? appel_geo_exec : appel_geo_monit;
    case 4:
        // The whole of module 4 is passed on; appel_mes then keeps only the items it serves.
        return appel_mes;
    case 6:
        // Items 0 to 16 and 30 to 39 have an entry point. A code such as 620 falls between them
        // and gets none.
        return (item <= 16 || (item >= 30 && item <= 39)) ? appel_geo_monit : nullptr;
    case 7:
        // The default is the reverse of module 2: an item missing from monit_7 re-executes. Thus
        // 701 is interactive and 702 re-executes, and a new interactive item must be added to the
        // list or its row in geo_monit is not reached.
        return parmi(monit_7, item) ? appel_geo_monit : appel_geo_exec;
    case 305:
        return parmi(exec_305, item) ? appel_geo_exec : appel_geo_monit;
    }
    // These codes divide into modules 11 and 12, which the switch does not know, so they are
    // tested whole. All four have a row in geo_exec.
    if (nofo == 1141 || (nofo >= 1225 && nofo <= 1227))
        return appel_geo_exec;
    return nullptr;
}

}  // namespace

// The choice of the route is kept apart from the call so that commande_geo can use the same one.
int appel_geo(int nofo, int elt) { return passe(voie_geo(nofo), nofo, elt); }

// Finds the routine behind a code without running it. It goes through voie_geo as the call does,
// so both agree on which table serves the code.
Commande commande_geo(int nofo)
{
    const Commande v = voie_geo(nofo);
    // The entry points serve as markers here: the pointer returned by voie_geo is compared, not
    // called.
    if (v == appel_geo_monit)
        return ligne_de(geo_monit, nofo);
    if (v == appel_geo_exec)
        return ligne_de(geo_exec, nofo);
    // Measurements have their own table and their own limit on items, so the search is left to
    // commande_mes. A code without a route gives null.
    return v == appel_mes ? commande_mes(nofo) : nullptr;
}

// The work-plane number shows while an interactive command runs.
int appel_geo_monit(int nofo, int elt)
{
    autorise_affichage_noplan();
    // The code appears twice, first as the key searched in the table and then as the code handed
    // on, because this table is keyed by whole code. The result is held so that the display is
    // stopped before returning.
    const int r = appelle(geo_monit, nofo, nofo, elt);
    stop_affichage_noplan();
    return r;
}

// Re-execution leaves the display of the plane number alone.
int appel_geo_exec(int nofo, int elt) { return appelle(geo_exec, nofo, nofo, elt); }

// Only the item is looked at, not the module. Items above 12 give 0 without a search.
int appel_mes(int nofo, int elt)
{
    const int item = nofo % 100;
    // The remainder of a negative code is negative or zero in C++, hence the lower bound. An item
    // within the limits may still have no row, such as 2, 4 or 10.
    return item >= 0 && item <= 12 ? appel_mes_monit(nofo, elt) : 0;
}

// Keeps the same limits as appel_mes; if one changes, the other has to follow, or the search and
// the call would disagree.
Commande commande_mes(int nofo)
{
    const int item = nofo % 100;
    return item >= 0 && item <= 12 ? ligne_de(mes_monit, item) : nullptr;
}

// The key is the item, but the whole code goes along: 408 is found in the row 7 to 9.
int appel_mes_monit(int nofo, int elt) { return appelle(mes_monit, nofo % 100, nofo, elt); }
