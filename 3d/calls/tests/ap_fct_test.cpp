// Every route of the dispatcher at its boundaries, the state initialisers and the targets. The
// commands not written yet note their name in the journal, which tells which one was reached; a
// module table that has no command for a code notes nothing.
#include "ap_svc.h"
#include "ap_cmd.h"
#include "ba_dem.h"
#include "ba_opt.h"
#include "ba_svc.h"
#include "ba_sta.h"
#include "bd_loc.h"

#include "ap_journal_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A stand-in's call: its name goes to the start-up journal, and it goes back to the menu.
int note_appel(const char* nom)
{
    journal_demarrage(nom);
    return 0;
}

}  // namespace

// The written pickers draw into a graphic window, which these tests have not: the program's
// own definitions stand in for them here (the executable's names come first) and note their
// name, so that the routing is seen. The picker library's tests draw them on a screen.
#define AP_MIRE_NOTEE(nom) \
    int nom(double*, double*, int) { return note_appel(#nom); }
AP_MIRE_NOTEE(mirecom1)
AP_MIRE_NOTEE(mirecom2)
AP_MIRE_NOTEE(mirecom3)
AP_MIRE_NOTEE(mireco3d1)
AP_MIRE_NOTEE(mireco3d2)
AP_MIRE_NOTEE(mire_seg3d)
AP_MIRE_NOTEE(mire_arc3d)
AP_MIRE_NOTEE(mireb3d)
AP_MIRE_NOTEE(mirec3d)
AP_MIRE_NOTEE(miret3d)
AP_MIRE_NOTEE(mire_man3d)
AP_MIRE_NOTEE(mire_blo3d)
AP_MIRE_NOTEE(mirem3d)
AP_MIRE_NOTEE(mirep3d)
AP_MIRE_NOTEE(miregdao)
#undef AP_MIRE_NOTEE
// The written curve commands wait for the user or need a piece: noted the same way.
#define AP_MIRE_NOTEE(nom) \
    int nom(int, int) { return note_appel(#nom); }
AP_MIRE_NOTEE(cree_courbe)
AP_MIRE_NOTEE(courbemodif)
AP_MIRE_NOTEE(exec_courbe)
AP_MIRE_NOTEE(exec_cercle_3d)
AP_MIRE_NOTEE(casse_courbe)
AP_MIRE_NOTEE(cree_raccord_courbe)
AP_MIRE_NOTEE(cree_raccord_bezier)
AP_MIRE_NOTEE(exec_calc_rac_courbe)
AP_MIRE_NOTEE(exec_limi_rac_courbe)
AP_MIRE_NOTEE(exec_calc_rac_bezier)
AP_MIRE_NOTEE(man_point_courbe)
AP_MIRE_NOTEE(change_type_courbe)
AP_MIRE_NOTEE(cree_courbe_isoparam)
AP_MIRE_NOTEE(gd_cree_fenetre_base_gdao)
AP_MIRE_NOTEE(gd_page)
AP_MIRE_NOTEE(exec_courbe_isoparam)
AP_MIRE_NOTEE(visu_decoupe_courbe)
AP_MIRE_NOTEE(modif_prec_tracer_bezier)
AP_MIRE_NOTEE(cree_ellipse)
AP_MIRE_NOTEE(ellipsemodif)
AP_MIRE_NOTEE(exec_ellipse)
AP_MIRE_NOTEE(cree_courbe_parallele)
AP_MIRE_NOTEE(courbe_parallele_modif)
AP_MIRE_NOTEE(exec_courbe_parallele)
AP_MIRE_NOTEE(moni_incre_nb_pole)
AP_MIRE_NOTEE(exec_incre_nb_pole)
AP_MIRE_NOTEE(moni_chge_cercle_bspline)
AP_MIRE_NOTEE(exec_chge_cercle_bspline)
AP_MIRE_NOTEE(dep_pole_courbe_carreau)
// The written surface commands too.
AP_MIRE_NOTEE(cree_surf_base)
AP_MIRE_NOTEE(exec_surf_base)
AP_MIRE_NOTEE(cree_surf_gauches)
AP_MIRE_NOTEE(exec_surf_gauches)
AP_MIRE_NOTEE(cree_surf_standards)
AP_MIRE_NOTEE(exec_surf_standards)
AP_MIRE_NOTEE(exec_surf_isoparam)
AP_MIRE_NOTEE(cree_surf_isoparam)
AP_MIRE_NOTEE(cree_surf_parallele)
AP_MIRE_NOTEE(exec_surf_parallele)
AP_MIRE_NOTEE(cree_surf_lien)
AP_MIRE_NOTEE(exec_surf_lien)
AP_MIRE_NOTEE(cree_surf_unique)
AP_MIRE_NOTEE(exec_surf_unique)
AP_MIRE_NOTEE(cree_surf_intersection)
AP_MIRE_NOTEE(exec_surf_intersection)
AP_MIRE_NOTEE(cree_surf_raccord)
AP_MIRE_NOTEE(exec_surf_raccord)
AP_MIRE_NOTEE(cree_surf_raccord_courbe)
AP_MIRE_NOTEE(exec_surf_raccord_courbe)
AP_MIRE_NOTEE(cree_surf_planjoint)
AP_MIRE_NOTEE(exec_surf_planjoint)
AP_MIRE_NOTEE(cree_surf_intersection_multi)
AP_MIRE_NOTEE(exec_surf_intersection_multi)
AP_MIRE_NOTEE(cree_surf_raccord_multi)
AP_MIRE_NOTEE(exec_surf_raccord_multi)
AP_MIRE_NOTEE(cree_surf_planjoint_multi)
AP_MIRE_NOTEE(exec_surf_planjoint_multi)
AP_MIRE_NOTEE(cree_surf_raccord_courbe_multi)
AP_MIRE_NOTEE(exec_surf_raccord_courbe_multi)
AP_MIRE_NOTEE(creation_plan_topologique)
AP_MIRE_NOTEE(geometrie_plan_topologique)
AP_MIRE_NOTEE(recree_surface_limitee)
AP_MIRE_NOTEE(acis_objet_elevation)
AP_MIRE_NOTEE(cree_courbe_topologique)
AP_MIRE_NOTEE(moni_modif_limitation)
AP_MIRE_NOTEE(verifie_continuite_bord_surf)
AP_MIRE_NOTEE(affiche_pref_surf)
// The OpenGL entry and the render command open windows and panels: noted the same way.
AP_MIRE_NOTEE(appel_opengl)
AP_MIRE_NOTEE(lwk_rendu)
// The block commands that pick blocks in a window: noted the same way.
AP_MIRE_NOTEE(visibilite_aretes_bloc)
AP_MIRE_NOTEE(deforme_bloc)
AP_MIRE_NOTEE(profilbloc)
AP_MIRE_NOTEE(profilbloc_sshisto)
#undef AP_MIRE_NOTEE

namespace {

using Dispatcher = aptest::Journal;

TEST_F(Dispatcher, EveryRouteAtItsBoundaries)
{
    const struct {
        int code;
        const char* atteint;  // nullptr: no command
    } cases[] = {
        // The date measurement (411), the depth command (200) and the stretch (272) are written
        // and wait for the user, and the selection command (500) and the discontinuity treatment (556) too: the
        // geometry library's tests run them. The text re-execution (492) needs a text element: the
        // base library's tests run it; the text commands (479 to 489) wait for the user: the
        // geometry library's tests run them. The import and renaming commands (1002, 1050) are written and note nothing: commands
        // of the same table stand for them; the file library's tests reach them by their codes. The
        // undo operations (150 to 166) are written and need a piece: the geometry library's tests
        // run them through this dispatcher. The layers command (119) is written too; the base
        // library's tests show what it opens. The piece rotations (76, 30050) are written and wait
        // for a pick and the keypad: the base library's tests drive them, as they drive the plot
        // command (78), which waits for the user. The re-execution commands (9200 to 9203) are
        // written and wait for bounds, picks and colour keys, the rectangle and oblong commands
        // (224, 228, 267, 268) and the corner (264) for picks, the re-executions of the profile
        // moves (1141, 1225), of the segment joins (30510) and of work planes (301) need a piece,
        // the positioned piece insertion (1099) asks for a file, and the editing of a plane by
        // axes (9099), the re-execution of linked manipulated copies (552) and the group manipulation
        // (570) are written: the
        // geometry library's tests drive them. The dimension
        // executors (490, 491, 499) need a dimension element: the base library's tests run them
        // through this dispatcher. The canonical-form panel (74) waits for a selection: the base
        // library's tests drive it.
        {-100, nullptr}, {-99, nullptr}, {-1, nullptr}, {0, nullptr},
        {3, nullptr}, {17, nullptr},
        {33, nullptr}, {34, nullptr}, {35, nullptr}, {55, nullptr},
        {75, "appel_usinages"},
        {77, "appel_usinages"},
        {107, "appel_usinages"}, {117, nullptr}, {118, "appel_usinages"}, {119, nullptr},
        {261, nullptr},
        {262, "appel_usinages"}, {263, "appel_usinages"},
        {269, "appel_usinages"}, {271, "appel_usinages"},
        {278, nullptr}, {279, "appel_usinages"}, {286, "appel_usinages"},
        {299, nullptr}, {300, nullptr},
        {349, nullptr}, {350, nullptr}, {399, nullptr}, {400, nullptr},
        {472, nullptr},
        {494, nullptr},
        {495, nullptr},
        {540, nullptr}, {551, nullptr},
        {557, nullptr},
        {579, nullptr},
        {580, nullptr},
        {600, "def_depouille"},
        {616, "lect_dep_elt"}, {617, nullptr}, {620, "appel_usinages"}, {622, "appel_usinages"},
        {623, nullptr}, {630, "ge_engrenage_cannelure_moni"}, {639, "ge_supprime_fichier_gear"},
        {640, nullptr}, {700, nullptr}, {799, nullptr}, {800, nullptr},
        {899, nullptr}, {900, nullptr}, {1000, nullptr}, {1001, nullptr},
        {1011, "qk_edit_machine"}, {1013, "qk_edit_matiere"}, {1014, nullptr},
        {1015, "appel_usinages"}, {1016, "appel_usinages"}, {1017, nullptr},
        {1037, nullptr}, {1038, nullptr}, {1092, nullptr},
        {1100, nullptr},
        {1210, "appel_usinages"}, {1227, "ge_exec_cannelure"},
        {1228, nullptr}, {1999, nullptr}, {2000, "appel_usinages"}, {2299, "appel_usinages"},
        {2300, nullptr}, {2899, nullptr}, {2900, "undo_defcyc"}, {2905, "undo_defcyc"},
        {2906, "appel_usinages"}, {2910, "appel_usinages"}, {2911, "undo_crecyc"},
        {2920, "undo_crecyc_geo"}, {2931, "undo_creproc"}, {2955, "appel_usinages"},
        {2999, nullptr}, {3000, "appel_usinages"}, {3299, "appel_usinages"}, {3300, nullptr},
        {3500, "appel_usinages"}, {3600, nullptr}, {4299, "appel_usinages"}, {4300, nullptr},
        {8999, nullptr}, {9000, nullptr},
        {9299, nullptr}, {9301, "qk_export_dnc"}, {9302, "qk_import_dnc"}, {9399, nullptr},
        {9400, nullptr}, {9500, nullptr}, {9999, nullptr}, {10000, nullptr}, {19999, nullptr},
        {20000, nullptr}, {20099, nullptr}, {20100, "appel_usinages"}, {20150, "appel_usinages"},
        {20200, "exec_surf_standards"}, {20250, "cree_surf_parallele"},
        {20300, "exec_courbe_isoparam"}, {20399, nullptr}, {20400, nullptr}, {20450, nullptr},
        {20500, "exec_surf_intersection_multi"}, {20599, nullptr}, {20600, nullptr},
        {24999, nullptr}, {25000, nullptr}, {25050, "gd_cree_fenetre_base_gdao"}, {25242, "gd_page"},
        {25999, nullptr}, {26000, nullptr},
        {29999, nullptr}, {30001, nullptr},
        {30011, nullptr}, {30099, nullptr}, {30100, "acis_objet_elevation"}, {30299, nullptr},
        {30300, "lwk_rendu"}, {30311, nullptr}, {30413, nullptr}, {30499, nullptr},
        {30599, nullptr}, {30600, "appel_opengl"}, {30699, "appel_opengl"}, {30700, nullptr},
        {99999, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exec_fonction(c.code, 0), 0) << c.code;
        const std::vector<std::string> l = lu();
        if (c.atteint) {
            ASSERT_EQ(l.size(), 1u) << c.code;
            EXPECT_EQ(l[0], c.atteint) << c.code;
        } else {
            EXPECT_TRUE(l.empty()) << c.code << " reached " << (l.empty() ? "" : l[0]);
        }
    }
}

// The written display switches and choices at the boundaries of their tables, each known by what
// it changes; the choices find ten guarded commands running and only show their error.
TEST_F(Dispatcher, SwitchesAndChoicesAtTheirRoutes)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    istate[IS_NB_FENETRES] = 0;
    bstate[BS_REDESSIN_AUTO] = 0;
    struct {
        int code;
        int32_t* item;
        int avant, apres;
    } cases[] = {
        {2, &bc[0], 0, 1},
        {54, &bstate[BS_ILLIMITE], 1, 0},    {106, &istate[IS_COULEUR], 9, 9},    {30000, &istate[IS_OPTION_LECTURE_GEOMETRIE], 0, 1},
        {30003, &bstate[BS_USIBATCH], 0, 1}, {30090, &ba[0], 0, 1},     {30091, &ax[0], 1, 0},
        {30009, &istate[IS_POSITION_SURFACE], 2, 0}, {30010, &istate[IS_TANGENTE_SURFACE], 1, 2},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        *c.item = c.avant;
        EXPECT_EQ(exec_fonction(c.code, 0), 0) << c.code;
        EXPECT_EQ(*c.item, c.apres) << c.code;
        EXPECT_TRUE(lu().empty()) << c.code;
    }
    nombinter = 10;
    rstate[RS_DECALAGE_OBSTACLE_XY] = rstate[RS_DECALAGE_OBSTACLE_Z] = rstate[RS_ALTITUDE] = rstate[RS_ANGLE_GRILLE_RETICULAIRE] = 0.5;
    for (int code : {30020, 30021, 30030, 30038}) {
        EXPECT_EQ(exec_fonction(code, 0), 0) << code;
        EXPECT_TRUE(lu().empty()) << code;
    }
    EXPECT_EQ(rstate[RS_DECALAGE_OBSTACLE_XY] + rstate[RS_DECALAGE_OBSTACLE_Z] + rstate[RS_ALTITUDE] + rstate[RS_ANGLE_GRILLE_RETICULAIRE], 2.0);
    nombinter = 0;
    testing::internal::GetCapturedStdout();
    desalloue_init();
    desalloue_allocC();
}

// Codes whose commands are written run with the state blocks and note nothing in the journal: the
// window closing (1, of a window that is not open), the working unit (841) and the ASCII dump
// (1040, whose chooser chooses nothing here).
TEST_F(Dispatcher, WrittenCommandsRunWithTheirState)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    for (int code : {1, 841, 1040}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(exec_fonction(code, 0), 0) << code;
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(lu().empty()) << code;
    }
    desalloue_init();
    desalloue_allocC();
}

// The part-file commands are written: in drawing-sheet mode each forwards to the sheet module's
// record-card command, which is written too: with no piece and no card named it stores, reads or
// deletes nothing, goes back to the menu and notes nothing in the journal.
TEST_F(Dispatcher, PartFileCommandsReachTheSheetModuleInSheetMode)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    bstate[BS_MODE_FEUILLE] = 1;
    sstate[10][0] = sstate[87][0] = 0;
    for (int code = 1030; code <= 1034; ++code) {
        EXPECT_EQ(exec_fonction(code, 0), 0) << code;
        EXPECT_TRUE(lu().empty()) << code;
        EXPECT_STREQ(sstate[87], "") << code;
    }
    desalloue_init();
    desalloue_allocC();
}

TEST_F(Dispatcher, BatchFilesByNumber)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    // Real batch files in a directory of their own, each noting its name in a log.
    char modele[] = "/tmp/zvbatchXXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    const std::string rep = modele;
    const std::string log = rep + "/ran.log";
    strcpy(sstate[16], (rep + "/").c_str());
    char garde[LONG_SSTATE];
    memcpy(garde, sstate[1], sizeof garde);
    strcpy(sstate[1], (rep + "/").c_str());
    const std::string ini = rep + "/DEFAULT.INI";
    const struct {
        int code;
        const char* fichier;
    } cases[] = {{9100, "VEK0.BAT"}, {9105, "VEK5.BAT"}, {9199, "VEK99.BAT"}};
    for (const auto& c : cases) {
        const std::string bat = rep + "/" + c.fichier;
        // The save writes the piece's initialisation file: the batch file sees it.
        std::ofstream(bat) << "#!/bin/sh\n[ -f '" << ini << "' ] && echo saved >> '" << log << "'\nrm -f '" << ini
                           << "'\necho " << c.fichier << " >> '" << log << "'\n";
        ASSERT_EQ(chmod(bat.c_str(), 0700), 0);
    }
    std::string attendu;
    for (const auto& c : cases) {
        EXPECT_EQ(exec_fonction(c.code, 0), 0);
        // The piece is saved first, then the batch file is run.
        const std::vector<std::string> l = lu();
        ASSERT_EQ(l.size(), 1u) << c.code;
        EXPECT_EQ(l[0], "sauv_bdd_elt");
        attendu += "saved\n" + std::string(c.fichier) + "\n";
        std::ifstream f(log);
        const std::string vu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(vu, attendu) << c.code;
    }
    for (const auto& c : cases)
        unlink((rep + "/" + c.fichier).c_str());
    unlink(log.c_str());
    unlink(ini.c_str());
    for (const char* f : {"DEFAULT.MAT", "DEFAULT.COU", "DEFAULT.COL", "DEFAULT.EQU"}) unlink((rep + "/" + f).c_str());
    memcpy(sstate[1], garde, sizeof garde);
    EXPECT_EQ(std::system(("rm -rf '" + rep + "'").c_str()), 0);
    desalloue_init();
    desalloue_allocC();
}

TEST_F(Dispatcher, StateInitialisers)
{
    const struct {
        int code, resultat;
        const char* atteint;
    } cases[] = {
        {0, 0, nullptr},       {2, 1, nullptr},  {3, 0, nullptr},
        {11, 1, nullptr}, {33, 0, nullptr},        {80, 1, nullptr},
        {104, 1, nullptr}, {107, 0, nullptr}, {30090, 1, nullptr},
        {30023, 1, nullptr}, {20050, 1, nullptr}, {30009, 1, nullptr}, {30010, 1, nullptr},
        {25000, 1, nullptr}, {25999, 1, nullptr}, {26000, 0, nullptr}, {28000, 0, nullptr},
    };
    // The written initialisers only show keys from the state: they need its blocks and note
    // nothing.
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        EXPECT_EQ(init_etat(c.code, 0), c.resultat) << c.code;
        const std::vector<std::string> l = lu();
        if (c.atteint) {
            ASSERT_EQ(l.size(), 1u) << c.code;
            EXPECT_EQ(l[0], c.atteint);
        } else {
            EXPECT_TRUE(l.empty()) << c.code;
        }
    }
    testing::internal::GetCapturedStdout();
    desalloue_init();
    desalloue_allocC();
}

TEST_F(Dispatcher, Targets)
{
    const struct {
        int cible, resultat;
        const char *atteint, *texte;
    } cases[] = {
        {0, 0, nullptr, ""},
        {6, 1, "mirecom2", ""},
        {37, 1, "mirecom3", ""},
        {91, 1, "mirecom1", ""},
        {55, 1, nullptr, "Ancienne fonction 'miretex' appelee !! \n"},
        {12, 1, nullptr, "Mire geo 1 debranchee\n"},
        {32, 1, nullptr, "Mire geo 2 debranchee\n"},
        {39, 1, nullptr, "Mire mess debranchee\n"},
        {99, 0, nullptr, ""},
        {137, 1, "mireco3d2", ""},
        {231, 1, "mireco3d1", ""},
        {230, 1, "miregdao", ""},
        {250, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        double p1[3] = {}, p2[3] = {};
        testing::internal::CaptureStdout();
        EXPECT_EQ(appel_mires(c.cible, p1, p2, 1), c.resultat) << c.cible;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.texte) << c.cible;
        const std::vector<std::string> l = lu();
        if (c.atteint) {
            ASSERT_EQ(l.size(), 1u) << c.cible;
            EXPECT_EQ(l[0], c.atteint);
        } else {
            EXPECT_TRUE(l.empty()) << c.cible;
        }
    }
}

TEST_F(Dispatcher, TheUserHookForwardsToTheDispatcher)
{
    EXPECT_EQ(agu_exec_fonction(75, 7), exec_fonction(75, 7));
    EXPECT_EQ(lu(), (std::vector<std::string>{"appel_usinages", "appel_usinages"}));
}

}  // namespace
