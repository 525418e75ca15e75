// Start-up in its fixed order with a numbered message and an exact undo list for each failure,
// shutdown, the close and reopen around an external program, a new piece, the annex databases
// and the debug word.
#include "ba_cfg.h"
#include "ba_dem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_dmo.h"
#include "ba_eta.h"
#include "ba_pce.h"
#include "ba_svc.h"
#include "ba_tour.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_unx.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_ini.h"
#include "ge_blo.h"
#include "po_con.h"
#include "zvacis.h"
#include "zvgda.h"
#include "zvlwk.h"

char debug_general[80];

namespace {

// The journal's file as ZV_JOURNAL named it when last read; empty for none.
std::string fichier_journal;
bool journal_lu = false;

}  // namespace

void journal_relu(void) { journal_lu = false; }

void journal_demarrage(const char* appel)
{
    if (!journal_lu) {
        const char* v = getenv("ZV_JOURNAL");
        fichier_journal = v ? v : "";
        journal_lu = true;
    }
    if (fichier_journal.empty())
        return;
    if (FILE* f = fopen(fichier_journal.c_str(), "a")) {
        fprintf(f, "%s\n", appel);
        fclose(f);
    }
}

namespace {

// Calls a service and notes its name in the journal.
#define APPEL(f, ...) (journal_demarrage(#f), f(__VA_ARGS__))

void liste_A() { APPEL(ferme_desalloue_bdd); }

void liste_B()
{
    APPEL(desalloue_init);
    liste_A();
}

void liste_C()
{
    APPEL(desalloue_ouvertures);
    APPEL(desalloue_materiau);
    APPEL(desalloue_couches);
    APPEL(desalloue_equivalences_plotter);
    APPEL(ferme_fichiers_messages);
    liste_B();
}

void liste_D()
{
    APPEL(fermeture_graphique);
    liste_C();
}

void liste_E()
{
    APPEL(desalloue_ordre);
    APPEL(desalloue_cree_poc_);
    APPEL(desalloue_trav_poc);
    APPEL(pr_desallocation_general_usinage);
    APPEL(ferme_bdd_dra);
    liste_D();
}

void liste_F()
{
    APPEL(desalloue_bdd_table_alt);
    liste_E();
}

void liste_G()
{
    APPEL(ferme_acis);
    liste_F();
}

void liste_H()
{
    APPEL(desalloue_vekinit);
    APPEL(ferme_lightworks);
    liste_G();
}

void liste_I()
{
    APPEL(ferme_fics_travail);
    liste_H();
}

void liste_J()
{
    APPEL(agu_ferme_principal);
    APPEL(desalloue_typevue);
    APPEL(gd_desalloue_vocab);
    liste_I();
}

int echec(const char* message, void (*defaire)())
{
    if (message)
        alerte_printf(message);
    if (defaire)
        defaire();
    return 0;
}

// Slots of the current database per gateway index: directory, file name, kind text.
struct SlotsAnnexe {
    int repertoire, nom;
    const char* genre;
};

SlotsAnnexe slots_annexe()
{
    switch (indice_passerelle_bdd()) {
    case 1: return {61, 60, "SYM"};
    case 2: return {110, 65, "PCE"};
    case 3: return {12, 87, "FIC"};
    default: return {2, 10, "PCE"};
    }
}

void copie_rognee(char* sortie, const char* texte)
{
    char t[LONG_SSTATE];
    snprintf(t, sizeof t, "%s", texte);
    str_trim(sortie, t);
}

}  // namespace

int initialisation(int* genre_version, char* debug, int)
{
    snprintf(debug_general, sizeof debug_general, "%s", debug ? debug : "");
    char chemin[TAILLE_ADRESSE_FIC];
    APPEL(init_path, chemin);
    if (APPEL(ouvre_alloue_bdd, "") != 0)
        return echec("Error 1 : Allocation or opening database problem", nullptr);
    if (APPEL(alloue_init, chemin) != 0)
        return echec("Error 2 : Allocation STATE problem", liste_A);
    APPEL(initialise_etats, genre_version, chemin);
    APPEL(ecarte_reglages_illisibles, sstate[1]);
    APPEL(affecte_tolc, rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
    if (APPEL(alloue_tampon_state_gfx) == 0)
        return echec(nullptr, liste_B);
    APPEL(init_config);
    APPEL(initialise_vekdir);
    APPEL(init_fichiers_messages);
    APPEL(alloue_ouvertures);
    APPEL(alloue_materiau);
    if (APPEL(alloue_couches) != 0)
        return echec("Error 7 : Allocation problem", liste_C);
    APPEL(alloue_palette);
    APPEL(alloue_equivalences);
    if (APPEL(initialise_device, chemin) != 0)
        return echec("Error 3 : Reading DEV.ZOR problem", liste_C);
    APPEL(agu_init_parametres);
    if (APPEL(initialisation_graphique) == 0)
        return echec("Error 4 : Graphic initialisation problem", liste_C);
    APPEL(initialise_zooms);
    APPEL(ouvre_fenetres_de_base);
    if (APPEL(ouvre_bdd_dra) != 0)
        return echec("Error 5 : Drawing database allocation problem", liste_D);
    char texte[256] = "";
    if (APPEL(pr_allocation_general_usinage, texte) != 0) {
        char message[320];
        snprintf(message, sizeof message, "Error 6 : Machining allocation problem : %s", texte);
        alerte_printf(message);
    }
    int r = APPEL(alloue_trav_poc);
    if (r == 0)
        r = APPEL(alloue_cree_poc_);
    if (r == 0 && (r = APPEL(alloue_ordre)) == 0)
        APPEL(init_ordre);
    if (r != 0)
        return echec("Error 7 : Allocation problem", liste_E);
    APPEL(alloue_bdd_table_alt);
    if (APPEL(ouvre_acis) != 0)
        return echec("Error 9 : Modeling part initialisation problem", liste_F);
    APPEL(init_tol_acis, tolC);
    if (APPEL(ouvre_lightworks, chemin) != 0)
        return echec("Error 10 : Rendering part initialisation problem", liste_G);
    char texte1[256] = "", texte2[256] = "";
    if (APPEL(alloue_vekinit, texte1, texte2) != 0) {
        char message[600];
        snprintf(message, sizeof message, "Error 11 : Reading MSG_ENVI.DAT problem %s %s", texte1,
                 texte2);
        return echec(message, liste_H);
    }
    if (APPEL(ouvre_fics_travail) != 0)
        return echec("Error 12 : Work file opening problem", liste_H);
    if (APPEL(gd_alloue_vocab) != 0)
        return echec("Error 13 : Opening RES_VOCAB.DAT problem", liste_I);
    APPEL(LoadDefaultPlotter);
    APPEL(alloue_typevue);
    APPEL(change_configuration, sstate[1], "CONFIG.INI");
    APPEL(init_undo);
    APPEL(init_zoom);
    if (APPEL(agu_ouvre_principal) == 0) {
        // An application of the programming interface takes the start over.
        istate[IS_NB_FENETRES] = 0;
        istate[IS_GENRE_TRAVAIL] = 10;
        istate[IS_PERIODE_SAUVEGARDE_AUTO] = 0;
        bstate[BS_AFFICHAGE_COORDONNEES] = 0;
        APPEL(effacefen3);
        APPEL(dit_reglages_ecartes);
        return 1;
    }
    APPEL(lecture_init_stocke);
    APPEL(init_menu_fenetres);
    if (APPEL(cree_plan_fen) != 0)
        return echec("Error 14 : Plan creation problem", liste_J);
    if (bstate[BS_CACHE_AFFICHAGE])
        APPEL(cree_bdd_dra);
    APPEL(reaffiche_panels_complets_occupations);
    APPEL(redessine_toutes_fenetres);
    APPEL(dit_reglages_ecartes);
    return 1;
}

int fermeprincipal(void)
{
    APPEL(agu_ferme_principal);
    APPEL(gd_undef_fenetre_base_gdao, 0);
    APPEL(gd_desalloue_vocab);
    APPEL(tab_desalloue);
    APPEL(ferme_fics_travail);
    APPEL(desalloue_bdd_table_alt);
    APPEL(ferme_acis);
    APPEL(ferme_lightworks);
    APPEL(fermeswapprincipal);
    APPEL(desalloue_equivalences_plotter);
    APPEL(desalloue_escaliers);
    APPEL(desalloue_couches);
    APPEL(desalloue_materiau);
    APPEL(desalloue_ouvertures);
    APPEL(ferme_fichiers_messages);
    APPEL(desalloue_tampon_state_gfx);
    APPEL(desalloue_init);
    APPEL(desalloue_typevue);
    APPEL(desalloue_allocC);
    return 0;
}

int fermeswapprincipal(void)
{
    APPEL(passerelle_bdd, 0);
    APPEL(annule_dmoins);
    APPEL(ferme_fenetres_de_base);
    APPEL(fermeture_graphique);
    APPEL(desalloue_vekinit);
    APPEL(pr_desallocation_general_usinage);
    APPEL(si_fin_simulation_rendu_tour);
    APPEL(desalloue_ordre);
    APPEL(desalloue_cree_poc_);
    APPEL(desalloue_trav_poc);
    APPEL(ferme_bdd_dra);
    APPEL(ferme_bdd);
    APPEL(unlink_bdd_dmoins);
    return 0;
}

int ouvreswapprincipal(void)
{
    APPEL(ouvre_fichiers_messages);
    APPEL(initialisation_graphique);
    int r = APPEL(ouvre_bdd);
    if (r != 0)
        xerreur(r);
    r = APPEL(ouvre_bdd_dra);
    if (r != 0)
        xerreur(r);
    APPEL(alloue_trav_poc);
    APPEL(alloue_cree_poc_);
    APPEL(alloue_ordre);
    if (bstate[BS_CACHE_AFFICHAGE])
        APPEL(cree_bdd_dra);
    char nom[TAILLE_ADRESSE_FIC] = "";
    APPEL(lire_bdd_elt, sstate[1], "SAUV_BDD", "SAUV_ACI", nom);
    char texte1[256] = "", texte2[256] = "";
    APPEL(alloue_vekinit, texte1, texte2);
    APPEL(redessine_toutes_fenetres);
    return 0;
}

int systeme(int, int)
{
    // The reopening reads the piece back from the automatic save files: write them first.
    sauv_bdd_elt(0, 0);
    fermeswapprincipal();
    if (cmd_system("", "menuswap", "") != 0)
        printf("SYSTEM : menuswap error\n");
    ouvreswapprincipal();
    return 0;
}

int v4_exterieurs(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    char numero[16], rogne[16], nom[32];
    str_ftoa(numero, nofo - 9100, 3, 0);
    str_trim(rogne, numero);
    snprintf(nom, sizeof nom, "VEK%s.BAT", rogne);
    sauv_bdd_elt(0, 0);
    int r = cmd_system(sstate[16], nom, "");
    if (r > 0)
        dispe(r, 0, 0);
    else if (r < 0)
        xerreur(r);
    allumefctm(nofo, 15);
    return 0;
}

int suppression_bdd(void)
{
    const int indice = indice_passerelle_bdd();
    sstate[10][0] = 0;
    for (int n : {0, 15, 16, 52, 56})
        istate[n] = 0;
    for (int n : {67, 74, 130, 159})
        istate[n] = 1;
    bstate[BS_PIECE_MODIFIEE] = 0;
    pr_init_tampon_processus();
    detruit_primitives_lwk();
    desalloue_bdd_table_alt();
    desalloue_typevue();
    desalloue_tab_font();
    reinit_tout_etat();
    if (istate[IS_FENETRE_FEUILLE] > 0)
        gd_undef_fenetre_base_gdao(1);
    // The sheet gave the piece's mark back: the piece cleared has none.
    if (indice == 0)
        bstate[BS_PIECE_MODIFIEE] = 0;
    ferme_multi_bdd_annexe(indice);
    if (ouvre_multi_bdd_annexe(indice) == 0)
        dispe(32, 0, 0);
    if (bstate[BS_CACHE_AFFICHAGE])
        cree_bdd_dra();
    alloue_typevue();
    if (indice == 0)
        lecture_init_stocke();
    agc_annule_dmoins();
    cree_plan_fen();
    reaffiche_panels_complets_occupations();
    return 0;
}

int suppression_bdd_reinit_trace(void)
{
    lit_fichier_config();
    suppression_bdd();
    mise_a_jour_configuration();
    return 0;
}

int ouvre_fics_travail(void) { return 0; }
int ferme_fics_travail(void) { return 0; }

int ouvre_multi_bdd_annexe(int indice)
{
    return ouvre_bdd_annexe(indice) == 0 && ouvre_bdd_dra_annexe() == 0 ? 1 : 0;
}

int ferme_multi_bdd_annexe(int indice)
{
    if (indice == 0 || passerelle_bdd(indice) != 0) {
        ferme_bdd_dra_annexe();
        ferme_bdd_annexe(indice);
    }
    return 0;
}

int get_adr_fichier_bdd_annexe(char* repertoire)
{
    copie_rognee(repertoire, sstate[slots_annexe().repertoire]);
    return 1;
}

int get_nom_fichier_bdd_annexe(char* nom)
{
    copie_rognee(nom, sstate[slots_annexe().nom]);
    return 1;
}

int get_caracs_fichier_bdd_annexe(char* repertoire, char* nom, char* genre)
{
    const SlotsAnnexe s = slots_annexe();
    copie_rognee(repertoire, sstate[s.repertoire]);
    copie_rognee(nom, sstate[s.nom]);
    strcpy(genre, s.genre);
    return 1;
}

int put_nom_fichier_bdd_annexe(char* nom)
{
    char t[LONG_SSTATE];
    snprintf(t, sizeof t, "%s", nom);
    str_trim(nom, t);
    if (indice_passerelle_bdd() == 3)
        return 0;
    snprintf(sstate[slots_annexe().nom], LONG_SSTATE, "%s", nom);
    return 1;
}

int traite_debug(const char* mot, int n)
{
    const int p = str_pos(mot, debug_general, 0);
    if (p < 0)
        return 0;
    if (n == 0)
        return 1;
    const int i = p + n + 2;
    if (static_cast<int>(strlen(debug_general)) < i + 1)
        return 0;
    char c[2] = {debug_general[i], 0};
    double v = 0;
    str_atof(c, &v);
    return static_cast<int>(v);
}

int programme_principal(int argc, char** argv)
{
    char valeur[TAILLE_VALEUR_ARGV] = "", piece[TAILLE_VALEUR_ARGV] = "";
    char solides[TAILLE_VALEUR_ARGV] = "", debug[TAILLE_VALEUR_ARGV] = "";
    int genre_version = 0, recuperation = 0;
    if (argc > 1) {
        if (extract_argv(argc, argv, "-h", valeur) || extract_argv(argc, argv, "-?", valeur)) {
            printf("Usage :\n");
            printf("zvcam -m              ->CAD/CAM version \n");
            printf("   -a              ->CAE     version \n");
            printf("   -r              ->Get piece\n");
            printf("   -e 'piece name' -> Get piece and reexecution\n");
            printf("   -d              -> Debug mode \n");
            return 0;
        }
        if (extract_argv(argc, argv, "-m", valeur))
            genre_version = 1;
        if (extract_argv(argc, argv, "-a", valeur))
            genre_version = 2;
        if (extract_argv(argc, argv, "-r", valeur))
            recuperation = 1;
        if (extract_argv(argc, argv, "-e", valeur))
            recuperation = 2;
        if (recuperation != 0) {
            if (!valeur[0]) {
                strcpy(piece, "SAUV_BDD");
                strcpy(solides, "SAUV_ACI");
            } else {
                strcpy(piece, valeur);
            }
        }
        if (extract_argv(argc, argv, "-d", valeur))
            strcpy(debug, valeur);
    }
    if (initialisation(&genre_version, debug, recuperation) == 0) {
        alerte_printf("INITIALISATION ERROR");
        return 1;
    }
    tour_controle(recuperation, piece, solides);
    fermeprincipal();
    return 0;
}
