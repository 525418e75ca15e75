// The function-code dispatcher: each code reaches the command or the module that serves it; the
// state initialisers of the menu keys; the targets that follow the cursor.
#include "ap_svc.h"

#include <cstdio>

#include "agc.h"
#include "ap_app.h"
#include "ap_tab.h"
#include "ba_str.h"
#include "ba_pro.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "zvacis.h"
#include "zvgda.h"
#include "zvlwk.h"
#include "zvmi.h"
#include "zvob.h"
#include "zvogl.h"

namespace {

using Routine = int (*)(double*, double*, int);

// A list of target numbers and its routine, or the text printed for a switched-off target.
struct Cible {
    const char* liste;
    Routine routine;
    const char* debranchee;
};

const Ligne routes[] = {
    {-99, 74, exec_fonction_monit},
    {76, 76, exec_fonction_monit},
    {78, 106, exec_fonction_monit},
    {108, 117, exec_fonction_monit},
    {119, 199, exec_fonction_monit},
    {75, 75, appel_usinages},
    {77, 77, appel_usinages},
    {107, 107, appel_usinages},
    {118, 118, appel_usinages},
    {200, 261, appel_geo},
    {264, 268, appel_geo},
    {272, 278, appel_geo},
    {287, 299, appel_geo},
    {262, 262, appel_usinages},
    {263, 263, appel_usinages},
    {269, 271, appel_usinages},
    {279, 286, appel_usinages},
    {301, 349, appel_pla},
    {400, 411, appel_geo},
    {412, 472, appel_cot},
    {490, 490, appel_cot},
    {491, 491, appel_cot},
    {495, 499, appel_cot},
    {473, 489, appel_tex},
    {492, 494, appel_tex},
    {500, 539, appel_man_geo},
    {552, 556, appel_man_geo},
    {570, 579, appel_mgr_geo},
    {600, 616, appel_geo},
    {630, 639, appel_geo},
    {620, 622, appel_usinages},
    {700, 799, appel_geo},
    {800, 899, exec_fonction_monit},
    {1001, 1013, exec_fonction_monit},
    {1020, 1037, exec_fonction_monit},
    {1040, 1040, exec_fonction_monit},
    {1050, 1050, exec_fonction_monit},
    {1051, 1051, exec_fonction_monit},
    {1093, 1099, exec_fonction_monit},
    {1015, 1015, appel_usinages},
    {1016, 1016, appel_usinages},
    {1141, 1141, appel_geo},
    {1225, 1227, appel_geo},
    {1210, 1210, appel_usinages},
    {2000, 2299, appel_usinages},
    {2906, 2910, appel_usinages},
    {2915, 2919, appel_usinages},
    {2921, 2930, appel_usinages},
    {2932, 2932, appel_usinages},
    {2937, 2937, appel_usinages},
    {2938, 2938, appel_usinages},
    {2940, 2943, appel_usinages},
    {2945, 2945, appel_usinages},
    {2955, 2955, appel_usinages},
    {3000, 3299, appel_usinages},
    {3500, 3599, appel_usinages},
    {4000, 4299, appel_usinages},
    {9000, 9099, appel_exe},
    {9200, 9299, appel_exe},
    {9100, 9199, exec_fonction_monit},
    {9300, 9399, exec_fonction_monit},
    {9500, 9999, exec_fonction_monit},
    {20000, 20099, appel_cou_geo},
    {20300, 20399, appel_cou_geo},
    {20100, 20199, appel_usinages},
    {20200, 20299, appel_sur_geo},
    {20500, 20599, appel_sur_geo},
    {25000, 25999, appel_gdao},
    {30000, 30099, exec_fonction_monit},
    {30100, 30299, appel_aci_geo},
    {30300, 30499, appel_lwk_geo},
    {30500, 30599, appel_geo},
    {30600, 30699, appel_opengl},
};

const Ligne commandes[] = {
    {1, 1, kill_fenetre},
    {2, 2, couchefen},
    {4, 4, visugel},
    {5, 5, visugei},
    {6, 6, visudim},
    {7, 7, visuclf},
    {8, 8, projfen},
    {11, 16, couleur},
    {18, 18, echellefen},
    {19, 19, zoom},
    {20, 20, zoomm},
    {21, 21, zoomp},
    {22, 22, cadrage},
    {23, 23, panoramique},
    {24, 24, original},
    {25, 25, zoommemo},
    {26, 26, choix_taille_lab},
    {27, 27, acpolyedre},
    {28, 28, grille},
    {29, 29, choix_plan},
    {30, 30, redess},
    {31, 31, def_fenetre},
    {32, 32, choix_couche},
    {36, 36, traite_dmoins},
    {37, 37, redpoles},
    {38, 38, choix_no_travail},
    {39, 39, choix_altitude},
    {40, 40, acpointtrou},
    {41, 41, acdroite},
    {42, 42, accercle},
    {43, 43, accouleur},
    {44, 44, accourbe},
    {45, 45, accarreau},
    {46, 46, actrait},
    {47, 47, acsurfacage},
    {48, 48, aclmire},
    {49, 49, acsuppro},
    {50, 50, acfiltre},
    {51, 51, acpolaire},
    {52, 52, acaltitude},
    {53, 53, achoraire},
    {54, 54, acillimite},
    {56, 56, acsuite},
    {57, 57, acattache},
    {58, 58, acvisuext},
    {59, 59, acvisudep},
    {60, 60, multitechnos},
    {63, 63, acstoptrajet},
    {65, 65, acbeep},
    {66, 66, acsimoutil},
    {68, 68, aconoffoutil},
    {69, 69, acsuperposition},
    {73, 73, caracteristique_piece},
    {74, 74, formes_can},
    {76, 76, rotationxyz_piece},
    {78, 78, moniteurtraceur},
    {81, 81, moniteurtraceur},
    {82, 82, moniteurtraceur},
    {83, 83, moniteurtraceur},
    {88, 88, copy2plotter},
    {91, 91, moni_annule_profil},
    {92, 92, lie_profil},
    {93, 93, inverse_profil},
    {95, 95, profil1},
    {96, 96, plein_ecran},
    {98, 98, sauv_bdd_elt},
    {100, 100, aller_menu},
    {101, 101, a_propos},
    {105, 105, acsetpolice1},
    {106, 106, acsetpolice2},
    {108, 108, acserieparallel},
    {109, 109, acmodhis},
    {110, 110, accreegroupe},
    {111, 111, initialisation_obstacle},
    {119, 119, affiche_couches},
    {126, 126, maj_fichiers_obstacle},
    {130, 130, contenu_aide},
    {131, 131, aide_sur},
    {132, 132, utilisation_aide},
    {150, 150, undo_creelt},
    {153, 153, undo_creelt},
    {154, 154, undo_creelt},
    {156, 159, undo_creelt},
    {161, 161, undo_creelt},
    {162, 162, undo_creelt},
    {164, 164, undo_creelt},
    {166, 166, undo_creelt},
    {151, 151, undo_supelt},
    {155, 155, undo_supelt_manip},
    {160, 160, undo_supelt_manip},
    {163, 163, undo_supelt_manip},
    {165, 165, undo_supelt_repet},
    {198, 198, undo_param},
    {199, 199, relit_bdd_dmoins},
    {841, 841, unite_travail},
    {1002, 1002, monit_fic_import_export},
    {1093, 1093, monit_fic_import_export},
    {1094, 1094, monit_fic_import_export},
    {1097, 1097, monit_fic_import_export},
    {1098, 1098, monit_fic_import_export},
    {1003, 1003, traitement_directory_huisserie},
    {1004, 1004, traitement_directory_accessoire},
    {1005, 1005, traitement_directory_fonte_vect},
    {1011, 1011, qk_edit_machine},
    {1012, 1012, qk_edit_dpp},
    {1013, 1013, qk_edit_matiere},
    {1020, 1020, sup_memoire},
    {1021, 1021, relit_bdd},
    {1029, 1029, mac_stocke_image},
    {1030, 1034, monit_fichier_piece},
    {1035, 1035, export_projet},
    {1036, 1036, import_projet},
    {1040, 1040, ecriture_fichier_ascii},
    {1050, 1050, renomme_fichier_zorvancv3},
    {1051, 1051, renomme_fichier_zorvancv3},
    {1095, 1095, monit_ginters},
    {1096, 1096, monit_ginters},
    {1099, 1099, lecture_plan_positionnement},
    {2900, 2900, undo_defcyc},
    {2905, 2905, undo_defcyc},
    {2901, 2901, undo_crecyc},
    {2911, 2911, undo_crecyc},
    {2912, 2912, undo_crecyc},
    {2902, 2902, undo_supcyc},
    {2920, 2920, undo_crecyc_geo},
    {2931, 2931, undo_creproc},
    {9100, 9199, v4_exterieurs},
    {9301, 9301, qk_export_dnc},
    {9302, 9302, qk_import_dnc},
    {30000, 30000, acgeometrie},
    {30003, 30003, acusibatch},
    {30004, 30004, acprofseul},
    {30005, 30005, acpriogamme},
    {30006, 30006, acpiecetriedre},
    {30007, 30007, accaracmanip},
    {30008, 30008, acpoles},
    {30009, 30009, acpossurf},
    {30010, 30010, actgtsurf},
    {30012, 30012, acentitelibre},
    {30013, 30013, choix_no_couche},
    {30014, 30014, choix_no_groupe},
    {30015, 30015, acvolume},
    {30016, 30016, acbloc},
    {30017, 30017, choix_no_force},
    {30018, 30018, choix_vue},
    {30019, 30019, choix_fenetre},
    {30020, 30020, choix_offset_obs},
    {30021, 30021, choix_offset_obs},
    {30024, 30024, choix_couleur_trait},
    {30025, 30025, zoompetit},
    {30026, 30026, zoomgrand},
    {30027, 30027, zoom},
    {30028, 30028, redess},
    {30029, 30029, cadrage},
    {30030, 30030, choix_altitude},
    {30031, 30031, filtre_couleur},
    {30032, 30032, reinit_etats_complets},
    {30033, 30033, annule_tous_visibles},
    {30034, 30034, inverse_plan_fenetre},
    {30035, 30035, reinit_init_default},
    {30036, 30036, annule_toute_recherche},
    {30037, 30037, reinit_toute_recherche},
    {30038, 30038, origine_grille_reticulaire},
    {30050, 30050, rotationxyz_piece},
    {30051, 30051, rotationxyz_piece},
    {30090, 30090, visualt},
    {30091, 30091, visuaxe},
};

const Ligne initialiseurs[] = {
    {2, 2, in_couchefen},
    {4, 4, in_visugel},
    {5, 5, in_visugei},
    {6, 6, in_visudim},
    {7, 7, in_visuclf},
    {8, 8, in_projfen},
    {11, 16, in_couleur},
    {26, 26, in_choix_taille_lab},
    {27, 27, in_acpolyedre},
    {28, 28, in_grille},
    {38, 38, in_choix_no_travail},
    {39, 39, in_choix_altitude},
    {40, 40, in_acpointtrou},
    {41, 41, in_acdroite},
    {42, 42, in_accercle},
    {43, 43, in_accouleur},
    {44, 44, in_accourbe},
    {45, 45, in_accarreau},
    {46, 46, in_actrait},
    {47, 47, in_acsurfacage},
    {48, 48, in_aclmire},
    {49, 49, in_acsuppro},
    {50, 50, in_acfiltre},
    {51, 51, in_acpolaire},
    {52, 52, in_acaltitude},
    {53, 53, in_achoraire},
    {54, 54, in_acillimite},
    {56, 56, in_acsuite},
    {57, 57, in_acattache},
    {58, 58, in_acvisuext},
    {59, 59, in_acvisudep},
    {60, 60, in_multitechnos},
    {63, 63, in_acstoptrajet},
    {65, 65, in_acbeep},
    {66, 66, in_acsimoutil},
    {68, 68, in_aconoffoutil},
    {69, 69, in_acsuperposition},
    {80, 80, in_aconoffpacman},
    {104, 104, in_acvisuanalyse},
    {105, 105, in_acsetpolice1},
    {106, 106, in_acsetpolice2},
    {108, 108, in_acserieparallel},
    {109, 109, in_acmodhis},
    {110, 110, in_accreegroupe},
    {30000, 30000, in_acgeometrie},
    {30003, 30003, in_acusibatch},
    {30004, 30004, in_acprofseul},
    {30005, 30005, in_acpriogamme},
    {30006, 30006, in_acpiecetriedre},
    {30007, 30007, in_accaracmanip},
    {30008, 30008, in_acpoles},
    {30009, 30009, in_acpossurf},
    {30010, 30010, in_actgtsurf},
    {30012, 30012, in_acentitelibre},
    {30013, 30013, in_choix_no_couche},
    {30014, 30014, in_choix_no_groupe},
    {30015, 30015, in_acvolume},
    {30016, 30016, in_acbloc},
    {30020, 30020, in_choix_offset_obs_xy},
    {30021, 30021, in_choix_offset_obs_z},
    {30022, 30022, in_status_simulation},
    {30023, 30023, in_affichage_outil},
    {30090, 30090, in_visualt},
};

const Cible cibles_basses[] = {
    {"6", mirecom2, nullptr},
    {"37", mirecom3, nullptr},
    {"1..5,7..9,22,30,33,40..45,57..60,62..66,74..79,91", mirecom1, nullptr},
    {"54..56", appel_mire_tex, nullptr},
    {"10..21,24,27,28,61", nullptr, "Mire geo 1 debranchee\n"},
    {"23,25,26,29,31,32", nullptr, "Mire geo 2 debranchee\n"},
    {"34..36,38..39", nullptr, "Mire mess debranchee\n"},
};

const Cible cibles_hautes[] = {
    {"137", mireco3d2, nullptr},
    {"100..109,130,133,142,160,162..166,174..179,191,199,223,231", mireco3d1, nullptr},
    {"211..212,214,222,224", appel_mire_blo3d, nullptr},
    {"121..127,131,157..159,192,198,216,217,233,234", appel_mire_seg3d, nullptr},
    {"110..120,128,129,161,197,213,215,232", appel_mire_arc3d, nullptr},
    {"132,140,141,143,190,221", appel_mire_man3d, nullptr},
    {"134..136,138..139", appel_mire_m3d, nullptr},
    {"144,154..156", appel_mire_t3d, nullptr},
    {"145..153,167..173,200..210", appel_mire_c3d, nullptr},
    {"180..189", appel_mire_p3d, nullptr},
    {"193..196,218..220", appel_mire_b3d, nullptr},
    {"225..230", appel_mire_gdao3d, nullptr},
};

// The first row that holds nofo. A walk over many elements asks for the same few codes again
// and again (a point, then the segment built on it): the last answers are kept (the tables never
// change).
template <size_t N>
Commande cherche(const Ligne (&table)[N], int nofo)
{
    struct Reponse {
        const Ligne* table = nullptr;
        int code = 0;
        Commande commande = nullptr;
    };
    static Reponse gardees[4];
    static unsigned suivante = 0;
    for (const Reponse& g : gardees)
        if (g.table == table && g.code == nofo)
            return g.commande;
    const Commande c = ligne_de(table, nofo);
    gardees[suivante] = {table, nofo, c};
    suivante = (suivante + 1) % 4;
    return c;
}

// The module entry point or command a code goes to; codes 2900 to 2999 that no module row
// takes are the base library's.
Commande route(int nofo)
{
    if (Commande c = cherche(routes, nofo))
        return c;
    return nofo >= 2900 && nofo <= 2999 ? exec_fonction_monit : nullptr;
}

// The module entry points of this library, each with the command it would call for a code.
struct Module {
    Commande appel;
    Commande (*commande)(int);
};

const Module modules[] = {
    {appel_geo, commande_geo},         {appel_cot, commande_cot},         {appel_tex, commande_tex},
    {appel_man_geo, commande_man_geo}, {appel_mgr_geo, commande_mgr_geo}, {appel_pla, commande_pla},
    {appel_exe, commande_exe},         {appel_cou_geo, commande_cou_geo}, {appel_sur_geo, commande_sur_geo},
};

template <size_t N>
int cible(const Cible (&table)[N], int numero, double* p1, double* p2, int nombre)
{
    for (const Cible& c : table) {
        if (!int_in(numero, c.liste))
            continue;
        if (c.routine)
            c.routine(p1, p2, nombre);
        else
            printf("%s", c.debranchee);
        return 1;
    }
    return 0;
}

// Commands under way, one run inside another at its prompts.
int en_cours = 0;

}  // namespace

int exec_fonction(int nofo, int elt)
{
    affiche_message_fonction_active(nofo);
    stop_affichage_noplan();
    // Profiles noted by work done outside a command (a re-execution, a macro) are not this
    // command's to give back.
    if (en_cours++ == 0)
        rend_profils_neufs(0);
    const int r = passe(route(nofo), nofo, elt);
    // Once the command is over (not one run inside it, at one of its prompts): a command left
    // (0) gives back the profiles its input made, and what the input drew lit over the drawing,
    // with its marks, gives way to the drawing itself.
    if (--en_cours == 0) {
        rend_profils_neufs(r == 0);
        redessine_si_profil_trace();
    }
    return r;
}

Commande commande_fonction(int nofo)
{
    const Commande c = route(nofo);
    if (c == exec_fonction_monit)
        return nofo > 0 ? cherche(commandes, nofo) : nullptr;
    for (const Module& m : modules)
        if (c == m.appel)
            return m.commande(nofo);
    return c;
}

int exec_fonction_monit(int nofo, int elt)
{
    if (nofo <= 0)
        return 0;
    if (Commande c = cherche(commandes, nofo))
        return c(nofo, elt);
    return 0;
}

int init_etat(int nofo, int contexte)
{
    if (nofo <= 0)
        return 0;
    if (Commande c = cherche(initialiseurs, nofo)) {
        c(nofo, contexte);
        return 1;
    }
    if (nofo >= 20000 && nofo <= 24999)
        return init_appel_cou(nofo, contexte);
    if (nofo >= 25000 && nofo <= 25999)
        return init_appel_gdao(nofo, contexte);
    if (nofo >= 26000 && nofo <= 27999)
        return agu_init_appel_utilisateur(nofo, contexte);
    return 0;
}

int appel_mires(int numero, double* p1, double* p2, int nombre)
{
    if (numero == 0)
        return 0;
    return numero < 100 ? cible(cibles_basses, numero, p1, p2, nombre)
                        : cible(cibles_hautes, numero, p1, p2, nombre);
}
