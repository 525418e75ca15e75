// The module call tables at every boundary of their rows: which command a code reaches (the
// commands not written yet note their name in the journal), and whether the work-plane number
// was switched off after it, which only the interactive tables of dimensions, geometry, work
// planes, curves and surfaces do; the target forwarders and the curve-option initialisers.
#include "ap_app.h"
#include "ap_svc.h"
#include "ba_opt.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_loc.h"
#include "gr_ent.h"

#include "ap_journal_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CallTables : public aptest::Journal {
protected:
    void TearDown() override
    {
        Journal::TearDown();
        stop_affichage_noplan();
    }
};

using Entree = int (*)(int, int);

struct Cas {
    Entree entree;
    int code;
    const char* atteint;  // nullptr: no command
    bool plan_eteint;     // the work-plane number is off afterwards
};

constexpr Entree GEO = appel_geo, COT = appel_cot, TEX = appel_tex, MAN = appel_man_geo,
                 MGR = appel_mgr_geo, PLA = appel_pla, EXE = appel_exe, COU = appel_cou_geo,
                 SUR = appel_sur_geo, EDM = appel_fra_edm, ORD = appel_ordo, MES = appel_mes;
constexpr bool E = true, A = false;
// The hatching rebuilds (288, 30515) are written and need a hatch element: the geometry and
// file libraries' tests run them.
// The curve options (20050 to 20057) are written: CurveOptionsAndTheirInitialisers runs them.
// The point commands and their executor (202 to 206, 237, 30511, 30513, 9060 to 9063, 9093) and
// the re-execution commands (9200 to 9203) are written and need a piece and a window: the
// geometry library's tests run them. So are the segment command and the line and segment
// executors (210, 212, 213, 229, 238, 239, 30502, 30505, 30517, 9065), the rectangle, oblong and
// polygon commands and executors (223, 224, 228, 267, 268, 289, 295, 296, 30530, 30531, 9071,
// 9072), the executors of pieces, unlimited and re-passed elements (242, 243, 246) and the circle
// and arc commands and their recomputations (230 to 233, 30503, 30506, 9068, 9069), the arc by
// centre (297, 298, 9083), the parallel profile and the profile-on-profile move with their
// re-executions (291, 293, 1141, 1225), the cut at intersections (30508), the altitude point
// command, its modification and its executor (30500, 30501, 9086), the limited and unlimited
// commands and the re-pass (240, 241, 245), the bisectors and their executor (214 to 216, 9066,
// 9067), the stretching and segment-join executors (273, 30510), the line command (211, 720,
// 30512, 30514, 9064, 9094), the three-point arc command and its recomputation (234 to 236,
// 30504, 30507, 9070), the loop command and its recomputation (251 to 255), and the fillet and
// chamfer commands, their recomputations and the trimming (217 to 222, 244, 264, 9082, 9097),
// the point-to-point construction (258, 728), the re-execution of work planes (301), the plane
// commands by axes and by view with the window layouts (302 to 304, 307 to 309, 312, 320, 321,
// 9099), the distance measurement (403), the re-execution of linked manipulated copies (552),
// the manipulation command and the removal of its links (512 to 514, 523, 533), the change of
// plane, the projection and the plane modification (265, 249, 508), the group manipulation,
// its re-execution and the decomposition of groups (570 to 572, 515),
// and the selection, deletion, depth and visibility
// commands (200, 201, 207 to 209, 500 to 502, 507, 519, 536, 30509), the mirror command and its
// re-execution (225 to 227), the break command and its re-execution (256, 257), the plane-plane intersection and its
// re-execution (247, 248), the attribute and group commands (505, 506, 510, 517, 535, 537,
// 538), the internal discontinuity treatment (556), the dynamic manipulation (516, 524), the
// clipboard cut, copy and paste and the altitude change (520 to 522, 525), and the stretching
// commands (272, 274, 290).
// The block, point-block and symbol commands, their modifications and the block executor (701,
// 702, 716, 729, 9073, 9080, 9092), the opening command and its modification (706, 9088) and the
// repetition and distribution of openings (730, 731), and the four-points block, its
// modification and its executor (721, 722, 9087), the join commands and their executor (703 to
// 705, 709, 711, 733) and the breaks with their executor (707, 708, 712, 723 to 726) wait for the user or need a block: the
// geometry library's tests run them. The staircase executor (752) needs a staircase record: the
// geometry library's tests run it.
// The polyhedron-from-surface command and its re-execution (20251, 20217) need a piece and a
// selection: the program's tests run them through this table.
// The stacking, alignment and merge of dimensions (413 to 415) wait for picks: the geometry
// library's tests run them.
// The text re-execution (492) needs a text element: the base library's tests run it. The text
// commands (479 to 482, 488, 489, 9085, 9253) wait for the user: the geometry library's tests
// run them.
// The dimension executors (416, 431, 490, 491, 499) are written and need a dimension element:
// the base library's tests run them through the dispatcher. The linear dimension command (419
// to 424, 9074, 9075) waits for the user: the geometry library's tests run it.
// The measurements of profiles (407 to 409), angles (405, and 1205 through the measurement
// table), ISO fits (401), path lengths (406) and the date (411) wait for the user: the
// geometry library's tests run them.
// The staircase commands and their modification (751, 753, 9091) wait for the user: the
// geometry library's tests run them.

TEST_F(CallTables, EveryRowAtItsBoundaries)
{
    const Cas cases[] = {
        // Geometry, module 2: monitor unless the item re-executes.
        {GEO, 199, nullptr, A},
        {GEO, 250, nullptr, A},
        {GEO, 259, "exec_dep_geo", A},
        {GEO, 260, "cree_dep_geo", E}, {GEO, 261, nullptr, E}, {GEO, 262, nullptr, A},
        {GEO, 263, nullptr, A},
        {GEO, 266, nullptr, A},
        {GEO, 269, nullptr, A}, {GEO, 271, nullptr, A},
        {GEO, 275, nullptr, E}, {GEO, 276, nullptr, A}, {GEO, 286, nullptr, A},
        {GEO, 292, nullptr, E},
        {GEO, 294, nullptr, E},
        {GEO, 299, nullptr, E}, {GEO, 300, nullptr, A},
        // Module 4 is measurement: items 0 to 12 only, no bracket.
        {GEO, 400, nullptr, A}, {GEO, 402, nullptr, A},
        {GEO, 404, nullptr, A},
        {GEO, 410, nullptr, A},
        {GEO, 412, nullptr, A}, {GEO, 413, nullptr, A},
        {MES, -5, nullptr, A},
        {MES, 113, nullptr, A}, {GEO, 500, nullptr, A},
        // Module 6: items 0 to 16 and 30 to 39 to the monitor, the others nowhere.
        {GEO, 600, "def_depouille", E}, {GEO, 602, "def_depouille", E},
        {GEO, 603, "def_rayon", E}, {GEO, 605, "def_rayon", E}, {GEO, 606, "def_raccord", E},
        {GEO, 607, "def_depouille", E}, {GEO, 608, "def_rayon", E}, {GEO, 610, "def_rayon", E},
        {GEO, 611, "def_raccord", E}, {GEO, 612, "def_raccord", E}, {GEO, 613, nullptr, E},
        {GEO, 614, "def_depouille", E}, {GEO, 615, "redesdep", E}, {GEO, 616, "lect_dep_elt", E},
        {GEO, 617, nullptr, A}, {GEO, 629, nullptr, A},
        {GEO, 630, "ge_engrenage_cannelure_moni", E}, {GEO, 633, "ge_engrenage_cannelure_moni", E},
        {GEO, 634, "ge_lecture_fichier_gear", E}, {GEO, 635, "ge_lecture_fichier_gear", E},
        {GEO, 636, "ge_ecriture_fichier_gear", E}, {GEO, 637, "ge_ecriture_fichier_gear", E},
        {GEO, 638, "ge_supprime_fichier_gear", E}, {GEO, 639, "ge_supprime_fichier_gear", E},
        {GEO, 640, nullptr, A},
        // Module 7: the listed monitor items, every other item re-executes.
        {GEO, 700, nullptr, E},
        {GEO, 710, "visibilite_aretes_bloc", E},
        {GEO, 713, "visibilite_aretes_bloc", E},
        {GEO, 714, "visibilite_aretes_bloc", E}, {GEO, 715, "deforme_bloc", E},
        {GEO, 717, "deforme_bloc", E}, {GEO, 718, "deforme_bloc", E},
        {GEO, 719, "profilbloc", E},
        {GEO, 727, "deforme_bloc", E},
        {GEO, 732, "profilbloc_sshisto", E},
        {GEO, 734, nullptr, A}, {GEO, 750, nullptr, A},
        {GEO, 754, nullptr, A}, {GEO, 760, nullptr, A},
        {GEO, 799, nullptr, A}, {GEO, 800, nullptr, A},
        {GEO, 1140, nullptr, A}, {GEO, 1142, nullptr, A},
        {GEO, 1224, nullptr, A},
        {GEO, 1226, "ge_exec_engrenage", A}, {GEO, 1227, "ge_exec_cannelure", A},
        {GEO, 1228, nullptr, A},
        // Module 305: items 0, 10, 15, 30 and 31 re-execute, the others are interactive.
        {GEO, 30499, nullptr, A},
        {GEO, 30516, nullptr, E},
        {GEO, 30523, nullptr, E}, {GEO, 30529, nullptr, E},
        {GEO, 30532, nullptr, E}, {GEO, 30599, nullptr, E}, {GEO, 30600, nullptr, A},

        // Dimensions: the item alone counts.
        {COT, 411, nullptr, A},
        {COT, 432, nullptr, A},
        {COT, 450, nullptr, A},
        {COT, 453, nullptr, A}, {COT, 489, nullptr, A}, {COT, 492, nullptr, A}, {COT, 498, nullptr, A},
        // Texts: no bracket.
        {TEX, 472, nullptr, A}, {TEX, 474, nullptr, A},
        {TEX, 478, nullptr, A},
        {TEX, 483, nullptr, A}, {TEX, 487, nullptr, A},
        {TEX, 490, nullptr, A}, {TEX, 491, nullptr, A},
        {TEX, 493, nullptr, A}, {TEX, 494, nullptr, A},
        {TEX, 495, nullptr, A},

        // Manipulations: module 5 only.
        {MAN, 499, nullptr, A}, {MAN, 452, nullptr, A},
        {MAN, 503, nullptr, A},
        {MAN, 509, nullptr, A},
        {MAN, 511, nullptr, A},
        {MAN, 518, nullptr, A},
        {MAN, 526, nullptr, A},
        {MAN, 532, nullptr, A},
        {MAN, 534, nullptr, A},
        {MAN, 551, nullptr, A},
        {MAN, 557, nullptr, A},
        {MAN, 600, nullptr, A},
        {MGR, 569, nullptr, A},
        {MGR, 573, nullptr, A}, {MGR, 671, nullptr, A}, {MGR, 470, nullptr, A},

        // Work planes: module 3 only; items 1 and 23 re-execute.
        {PLA, 201, nullptr, A}, {PLA, 300, nullptr, E},
        {PLA, 324, nullptr, E}, {PLA, 399, nullptr, E}, {PLA, 401, nullptr, A},

        // Execution, modification and history: item = code % 1000.
        {EXE, 8999, nullptr, A}, {EXE, 9000, nullptr, A},
        {EXE, 9005, nullptr, A}, {EXE, 9006, "modif_techno", A},
        {EXE, 9007, "modif_inv_reference", A}, {EXE, 9008, "modif_reference", A},
        {EXE, 9009, "modif_altiprof", A}, {EXE, 9010, "modif_altiprof", A},
        {EXE, 9011, "modif_appret", A}, {EXE, 9012, "modif_appret", A},
        {EXE, 9014, "modif_vecttour", A},
        {EXE, 9015, "modif_vecttour", A}, {EXE, 9016, nullptr, A}, {EXE, 9018, nullptr, A},
        {EXE, 9019, "modif_brut", A},
        {EXE, 9022, "modif_retournement", A},
        {EXE, 9023, nullptr, A}, {EXE, 9025, "modif_plan_ref_usi", A},
        {EXE, 9027, nullptr, A},
        {EXE, 9029, nullptr, A},
        {EXE, 9031, nullptr, A}, {EXE, 9033, nullptr, A}, {EXE, 9034, nullptr, A},
        {EXE, 9038, "pr_modif_couche_cycle", A},
        {EXE, 9039, "pr_modif_couleur_cycle", A},
        {EXE, 9041, nullptr, A}, {EXE, 9049, nullptr, A},
        {EXE, 9056, nullptr, A}, {EXE, 9059, nullptr, A},
        {EXE, 9084, nullptr, A},
        {EXE, 9089, "courbemodif", A},
        {EXE, 9090, "ellipsemodif", A},
        {EXE, 9095, "courbe_parallele_modif", A},
        {EXE, 9096, nullptr, A},
        {EXE, 9100, nullptr, A}, {EXE, 9199, nullptr, A},
        {EXE, 9205, nullptr, A},
        {EXE, 9249, nullptr, A},
        {EXE, 9255, nullptr, A}, {EXE, 9256, nullptr, A}, {EXE, 9299, nullptr, A},
        {EXE, 9300, nullptr, A}, {EXE, 8030, nullptr, A},

        // Curves: the bracket is around the monitor call in appel_cou_geo.
        {COU, 20000, nullptr, E}, {COU, 20001, "exec_cercle_3d", A},
        {COU, 20002, "exec_courbe", A}, {COU, 20003, "cree_courbe", E},
        {COU, 20007, "cree_courbe", E}, {COU, 20008, "exec_ellipse", A},
        {COU, 20009, "cree_ellipse", E}, {COU, 20010, "casse_courbe", E},
        {COU, 20011, "cree_raccord_courbe", E}, {COU, 20012, "change_type_courbe", E},
        {COU, 20013, "exec_calc_rac_courbe", A}, {COU, 20014, "exec_limi_rac_courbe", A},
        {COU, 20015, "cree_raccord_courbe", E}, {COU, 20016, "cree_raccord_courbe", E},
        {COU, 20017, "man_point_courbe", E}, {COU, 20022, "man_point_courbe", E},
        {COU, 20023, "cree_courbe", E}, {COU, 20024, "exec_calc_rac_bezier", A},
        {COU, 20025, "cree_raccord_bezier", E}, {COU, 20026, "exec_calc_rac_bezier", A},
        {COU, 20027, "cree_raccord_bezier", E}, {COU, 20028, "moni_incre_nb_pole", E},
        {COU, 20029, "exec_incre_nb_pole", A}, {COU, 20030, "modif_prec_tracer_bezier", E},
        {COU, 20031, nullptr, E}, {COU, 20032, "visu_decoupe_courbe", E},
        {COU, 20033, "visu_decoupe_courbe", E}, {COU, 20034, "moni_chge_cercle_bspline", E},
        {COU, 20035, "exec_chge_cercle_bspline", A}, {COU, 20036, "man_point_courbe", E},
        {COU, 20037, "cree_courbe", E}, {COU, 20038, nullptr, E}, {COU, 20049, nullptr, E},
        {COU, 20058, nullptr, E}, {COU, 20099, nullptr, E}, {COU, 20100, nullptr, A},
        {COU, 20299, nullptr, A}, {COU, 20300, "exec_courbe_isoparam", A},
        {COU, 20301, "exec_courbe_parallele", A}, {COU, 20302, nullptr, A},
        {COU, 20303, nullptr, E}, {COU, 20319, nullptr, E},
        {COU, 20320, "cree_courbe_isoparam", E}, {COU, 20330, "cree_courbe_parallele", E},
        {COU, 20340, "cree_courbe_topologique", E}, {COU, 20341, "moni_modif_limitation", E},
        {COU, 20342, nullptr, E}, {COU, 20350, "dep_pole_courbe_carreau", E},
        {COU, 20351, "dep_pole_courbe_carreau", E}, {COU, 20352, "creation_plan_topologique", E},
        {COU, 20353, "recree_surface_limitee", E}, {COU, 20354, "verifie_continuite_bord_surf", E},
        {COU, 20355, "geometrie_plan_topologique", E}, {COU, 20356, nullptr, E},
        {COU, 20399, nullptr, E}, {COU, 20400, nullptr, A},

        // Surfaces.
        {SUR, 20199, nullptr, A}, {SUR, 20200, "exec_surf_standards", A},
        {SUR, 20201, nullptr, E}, {SUR, 20204, nullptr, E}, {SUR, 20205, "exec_surf_base", A},
        {SUR, 20206, nullptr, E}, {SUR, 20209, nullptr, E},
        {SUR, 20210, "exec_surf_gauches", A}, {SUR, 20211, "exec_surf_unique", A},
        {SUR, 20212, "exec_surf_lien", A}, {SUR, 20213, "exec_surf_intersection", A},
        {SUR, 20214, "exec_surf_raccord", A}, {SUR, 20215, "exec_surf_isoparam", A},
        {SUR, 20216, "exec_surf_parallele", A},
        {SUR, 20218, "exec_surf_planjoint", A}, {SUR, 20219, "exec_surf_raccord_courbe", A},
        {SUR, 20220, "cree_surf_standards", E}, {SUR, 20224, "cree_surf_standards", E},
        {SUR, 20225, "cree_surf_base", E}, {SUR, 20229, "cree_surf_base", E},
        {SUR, 20230, "cree_surf_gauches", E}, {SUR, 20249, "cree_surf_gauches", E},
        {SUR, 20250, "cree_surf_parallele", E},
        {SUR, 20252, "cree_surf_isoparam", E}, {SUR, 20253, "cree_surf_isoparam", E},
        {SUR, 20254, nullptr, E}, {SUR, 20255, nullptr, E},
        {SUR, 20256, "cree_surf_intersection", E}, {SUR, 20257, "cree_surf_intersection", E},
        {SUR, 20258, "cree_surf_raccord", E}, {SUR, 20259, "cree_surf_raccord", E},
        {SUR, 20260, "cree_surf_planjoint", E}, {SUR, 20261, "cree_surf_planjoint", E},
        {SUR, 20262, "cree_surf_raccord_courbe", E}, {SUR, 20263, "cree_surf_lien", E},
        {SUR, 20264, "cree_surf_unique", E}, {SUR, 20265, "cree_surf_lien", E},
        {SUR, 20266, "cree_surf_intersection_multi", E},
        {SUR, 20267, "cree_surf_intersection_multi", E},
        {SUR, 20268, "cree_surf_raccord_multi", E}, {SUR, 20269, "cree_surf_raccord_multi", E},
        {SUR, 20270, "cree_surf_planjoint_multi", E}, {SUR, 20271, "cree_surf_planjoint_multi", E},
        {SUR, 20272, "cree_surf_raccord_courbe_multi", E}, {SUR, 20273, nullptr, E},
        {SUR, 20298, nullptr, E}, {SUR, 20299, "affiche_pref_surf", E},
        {SUR, 20300, nullptr, A}, {SUR, 20499, nullptr, A},
        {SUR, 20500, "exec_surf_intersection_multi", A}, {SUR, 20501, "exec_surf_raccord_multi", A},
        {SUR, 20502, "exec_surf_planjoint_multi", A}, {SUR, 20503, nullptr, A},
        {SUR, 20599, nullptr, A}, {SUR, 20600, nullptr, A},

        // The absent EDM milling and scheduling modules.
        {EDM, 3499, nullptr, A}, {EDM, 3500, "fraisage_edm", A}, {EDM, 3502, "fraisage_edm", A},
        {EDM, 3503, nullptr, A}, {EDM, 3504, "fra_edm_edit_alt", A},
        {EDM, 3505, "fra_edm_simu", A}, {EDM, 3506, "fra_edm_def_brut", A},
        {EDM, 3507, nullptr, A}, {EDM, 3549, nullptr, A}, {EDM, 3550, "exec_fraisage_edm", A},
        {EDM, 3552, "exec_fraisage_edm", A}, {EDM, 3553, nullptr, A}, {EDM, 3600, nullptr, A},
        {EDM, 2500, nullptr, A},
        {ORD, -1, nullptr, A}, {ORD, 100, "ordo_appel", A}, {ORD, 1201, "ordo_raz", A},
        {ORD, 2, "ordo_exec", A}, {ORD, 3, "ordo_zoom", A}, {ORD, 4, "ordo_origine", A},
        {ORD, 5, "ordo_maitre_fin", A}, {ORD, 6, "ordo_maitre_deb", A},
        {ORD, 7, "ordo_annule_sync", A}, {ORD, 8, nullptr, A}, {ORD, 99, nullptr, A},

        // The members reached directly, past the split rules.
        {appel_fra_edm_monit, 3503, "initialise_param_decoupe", A},
        {appel_sur_geo_exec, 20503, "exec_surf_raccord_courbe_multi", A},
        {appel_cot_exec, 412, nullptr, A}, {appel_cot_monit, 416, nullptr, E},
        {appel_geo_exec, 211, nullptr, A}, {appel_geo_monit, 202, nullptr, E},
        {appel_tex_monit, 492, nullptr, A}, {appel_pla_exec, 302, nullptr, A},
        {appel_pla_monit, 301, nullptr, E}, {appel_cou_geo_monit, 20001, nullptr, A},
        {appel_cou_geo_exec, 20003, nullptr, A}, {appel_sur_geo_monit, 20200, nullptr, E},
        {appel_man_geo_monit, 552, nullptr, A}, {appel_mgr_geo_exec, 570, nullptr, A},
        {appel_exe_exec, 9033, nullptr, A},
        {appel_exe_monit, 9030, nullptr, A}, {appel_mes_monit, 413, nullptr, A},

        // The dispatcher reaches the same commands.
        {exec_fonction, 714, "visibilite_aretes_bloc", A}, {exec_fonction, 20300, "exec_courbe_isoparam", A},
        {exec_fonction, 551, nullptr, A},
    };
    // Each case starts with the work-plane number on, so that a bracket shows as its being off.
    for (const Cas& c : cases) {
        autorise_affichage_noplan();
        EXPECT_EQ(c.entree(c.code, 7), 0) << c.code;
        const std::vector<std::string> l = lu();
        if (c.atteint) {
            ASSERT_EQ(l.size(), 1u) << c.code;
            EXPECT_EQ(l[0], c.atteint) << c.code;
        } else {
            EXPECT_TRUE(l.empty()) << c.code << " reached " << (l.empty() ? "" : l[0]);
        }
        // The dispatcher switches the number off itself before it routes.
        const bool eteint = c.entree == exec_fonction ? true : c.plan_eteint;
        EXPECT_EQ(test_affichage_noplan(), eteint ? 0 : 1) << c.code;
    }
}

TEST_F(CallTables, TargetForwarders)
{
    // The disconnected entries print their line and note nothing.
    const struct {
        int (*forwarder)(double*, double*, int);
        int cible;  // a target of appel_mires that reaches it; 0 for none
        const char* routine;
        const char* texte;
    } cases[] = {
        {appel_mire_cot, 0, nullptr, "Ancienne fonction 'mirecot' appelee !! \n"},
        {appel_mire_c3d, 145, "mirec3d", ""},
        {appel_mire_b3d, 193, "mireb3d", ""},
        {appel_mire_seg3d, 121, "mire_seg3d", ""},
        {appel_mire_arc3d, 110, "mire_arc3d", ""},
        {appel_mire_man3d, 132, "mire_man3d", ""},
        {appel_mire_blo3d, 211, "mire_blo3d", ""},
        {appel_mire_m3d, 134, "mirem3d", ""},
        {appel_mire_p3d, 180, "mirep3d", ""},
        {appel_mire_tex, 54, nullptr, "Ancienne fonction 'miretex' appelee !! \n"},
        {appel_mire_t3d, 144, "miret3d", ""},
    };
    const auto attendu = [](const char* r) { return r ? std::vector<std::string>{r} : std::vector<std::string>{}; };
    for (const auto& c : cases) {
        double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.forwarder(p1, p2, 3), 0) << c.texte;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.texte);
        EXPECT_EQ(lu(), attendu(c.routine));
        if (c.cible) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(appel_mires(c.cible, p1, p2, 3), 1) << c.cible;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.texte) << c.cible;
            EXPECT_EQ(lu(), attendu(c.routine)) << c.cible;
        }
    }
}

// The curve options are written: known by what they change. The stepped choices and the switch
// step their item through the curve table, with the work-plane number off afterwards; the number
// questions find ten guarded commands running and only show their error; their initialisers run
// for codes 20050 to 20057 only and note nothing.
TEST_F(CallTables, CurveOptionsAndTheirInitialisers)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    testing::internal::CaptureStdout();
    const struct {
        int code;
        int32_t* item;
        int avant, apres;
    } pas[] = {
        {20051, &istate[IS_ENTREE_SPLINE], 3, 1}, {20053, &istate[IS_DECOMPOSITION], 1, 2}, {20054, &bstate[BS_NURBSBSPLINE], 1, 0}, {20056, &istate[IS_TANGENTE_FORCEE], 4, 0},
    };
    for (const auto& c : pas) {
        *c.item = c.avant;
        autorise_affichage_noplan();
        EXPECT_EQ(appel_cou_geo(c.code, 7), 0) << c.code;
        EXPECT_EQ(*c.item, c.apres) << c.code;
        EXPECT_TRUE(lu().empty()) << c.code;
        EXPECT_EQ(test_affichage_noplan(), 0) << c.code;
    }
    nombinter = 10;
    istate[IS_DEGRE_LISSAGE] = 4;
    rstate[RS_COEFF_CONICITE] = rstate[RS_TOLERANCE_COURBE] = rstate[RS_FLECHE_LISSAGE] = 0.5;
    for (int code : {20050, 20052, 20055, 20057}) {
        EXPECT_EQ(appel_cou_geo(code, 7), 0) << code;
        EXPECT_TRUE(lu().empty()) << code;
    }
    EXPECT_EQ(istate[IS_DEGRE_LISSAGE], 4);
    EXPECT_EQ(rstate[RS_COEFF_CONICITE] + rstate[RS_TOLERANCE_COURBE] + rstate[RS_FLECHE_LISSAGE], 1.5);
    nombinter = 0;
    const struct {
        int code, resultat;
    } inits[] = {
        {20049, 0}, {20050, 1}, {20051, 1}, {20052, 1}, {20053, 1}, {20054, 1},
        {20055, 1}, {20056, 1}, {20057, 1}, {20058, 0}, {20003, 0}, {50, 0},
    };
    for (const auto& c : inits) {
        EXPECT_EQ(init_appel_cou(c.code, 2), c.resultat) << c.code;
        EXPECT_TRUE(lu().empty()) << c.code;
    }
    testing::internal::GetCapturedStdout();
    desalloue_init();
    desalloue_allocC();
}

}  // namespace
