// Entry points of the modules this system does not contain: each takes its callers' arguments,
// does nothing beyond the outputs its callers rely on, and answers the value that lets them
// carry on without the module. Commands note their call in the start-up journal.
#include "fi_abs.h"

#include "ba_dem.h"
#include "ba_ech.h"
#include "bd_max.h"

namespace {

// Gives each entry point a fixed answer, so that code calling these modules links and runs on.
// Commands made with COMMANDE go through commande, which journals their name and returns 0; the
// other functions return a constant and, where needed, fill their outputs with neutral values. Two
// things can alter the answers: echec_force, which decides the result of two start-up functions,
// and machine_essai, which supplies the machine type and rotary axes when it is set. Apart from
// that pointer the file keeps no state, so its functions can be called in any order.
int commande(const char* nom)
{
    journal_demarrage(nom);
    return 0;
}

}  // namespace

// The macro defines a whole function and turns its name into the journal text: COMMANDE(ordo_zoom)
// gives int ordo_zoom(int, int), which journals "ordo_zoom". The definition ends with its brace,
// so the uses take no semicolon.
#define COMMANDE(nom) \
    int nom(int, int) { return commande(#nom); }

int agp_init_applic(AGP_STRUCT_APPLIC*) { return 0; }
// The start succeeds unless a test makes it fail.
int agp_debut_applic(int, int, AGP_STRUCT_APPLIC*) { return echec_force("agp_debut_applic"); }
int agp_fin_applic(AGP_STRUCT_APPLIC) { return 0; }

COMMANDE(qk_import_dnc)
COMMANDE(qk_export_dnc)
COMMANDE(qk_edit_machine)
COMMANDE(qk_edit_dpp)
COMMANDE(qk_edit_matiere)
MACHINE_ESSAI* machine_essai = nullptr;

// machine_essai starts out null, and the type is then 0, the same answer as qk_type_mat gives.
int qk_type_mac(void) { return machine_essai ? machine_essai->type : 0; }
int qk_type_mat(void) { return 0; }
int qk_maj_machine_bdd(void) { return 0; }
int qk_maj_version(void) { return 0; }
// Returns 1 when a machine is set and 0 otherwise. Without one, the count and the first entry of
// the four arrays are zeroed and the later entries keep what the caller had there.
int agc_lrot_mac(int* a, int* b, int* c, double* d, double* e)
{
    *a = *b = *c = 0;
    *d = *e = 0.0;
    if (!machine_essai)
        return 0;
    *a = machine_essai->naxe;
    // At most three entries are written whatever the count, so b, c, d and e need room for three.
    // With naxe = 2 only entries 0 and 1 are filled.
    for (int i = 0; i < machine_essai->naxe && i < 3; ++i) {
        b[i] = machine_essai->typrot[i];
        c[i] = 0;
        d[i] = machine_essai->amin[i];
        e[i] = machine_essai->amax[i];
    }
    return 1;
}

// The text and the integer passed by pointer are left as they were: a caller gets 0 and its own
// values back. The same holds for ge_maj_state_gear and the pr_, us_ and simulation functions of
// this shape below.
int maj_state_depouille(int, int, int, double, char*, int, int*) { return 0; }
int affecte_state_depouille(int) { return 0; }
int reinjecte_state_depouille(int) { return 0; }
COMMANDE(def_depouille)
COMMANDE(lect_dep_elt)
COMMANDE(redesdep)
COMMANDE(def_raccord)
COMMANDE(def_rayon)
COMMANDE(cree_dep_geo)
COMMANDE(exec_dep_geo)

int ge_maj_state_gear(int, int, int, double, char*, int, int*) { return 0; }
int affecte_state_engrenage(int) { return 0; }
int reinjecte_state_engrenage(int) { return 0; }
int affecte_state_cannelure(int) { return 0; }
int reinjecte_state_cannelure(int) { return 0; }
COMMANDE(ge_engrenage_cannelure_moni)
COMMANDE(ge_lecture_fichier_gear)
COMMANDE(ge_ecriture_fichier_gear)
COMMANDE(ge_supprime_fichier_gear)
COMMANDE(ge_exec_engrenage)
COMMANDE(ge_exec_cannelure)

int impression_help(int) { return 0; }
int init_imp_cget(void) { return 0; }
int alloue_imp_cget(int*) { return 0; }
// Returns 0 without writing to the text, which therefore keeps the caller's content.
int lit_imp_cget(int, char*) { return 0; }
int desalloue_imp_cget(void) { return 0; }
int lance_imp(int, char*, int*) { return 0; }
int impression_lst(int, int, char*) { return 0; }
int set_nb_lig_imp(int) { return 0; }
int get_nb_lig_imp(void) { return 0; }

// The tell_ functions answer 1, where most of their neighbours answer 0.
int tell_open_file(char*) { return 1; }
int tell_close_file(void) { return 1; }
// The four limits are zeroed even though the answer is 1, so a caller that reads them regardless
// finds defined values. tell_get_entity, by contrast, leaves its nine outputs untouched.
int tell_get_limit(double* a, double* b, double* c, double* d)
{
    *a = *b = *c = *d = 0.0;
    return 1;
}
int tell_get_entity(int*, int*, int*, int*, double*, double*, double*, double*, double*) { return 1; }

void set_exit_inter_flag(void) {}
int init_sortie_erreur(char*, int) { return 0; }
int init_inter(char*, int, int, int, int) { return 0; }
int lancer_special(void) { return 0; }
int close_inter(void) { return 0; }
int init_variables_echanges(void) { return 0; }
int max_param_item(void) { return 0; }
int init_include_dir(char*) { return 0; }

int lwk_affiche_tour(int, int) { return 0; }
int lwk_rendu_tour(int, int) { return 0; }
int si_fin_simulation_rendu_tour(void) { return 0; }
int gere_action_ordo(_GRX_EVENEMENT, ENTREE*) { return 0; }
int ordo_maj(void) { return 0; }
int ordo_init(void) { return 0; }
int ordo_libere(void) { return 0; }
COMMANDE(ordo_appel)
COMMANDE(ordo_raz)
COMMANDE(ordo_exec)
COMMANDE(ordo_zoom)
COMMANDE(ordo_origine)
COMMANDE(ordo_maitre_deb)
COMMANDE(ordo_maitre_fin)
COMMANDE(ordo_annule_sync)
int ordo_marque_debut_zoom(double) { return 0; }

COMMANDE(fraisage_edm)
COMMANDE(initialise_param_decoupe)
COMMANDE(fra_edm_edit_alt)
COMMANDE(fra_edm_simu)
COMMANDE(fra_edm_def_brut)
COMMANDE(exec_fraisage_edm)

int gpp_edition_dpp(char*, char*, char*, char*) { return 0; }
int pp_go_pp(void) { return 0; }
int pp_principale(char*, char*, char*, int, int, int, int, int) { return 0; }
int pp_pcall_pascal(int, char*, char*) { return 0; }
int pp_rcall_pascal(void) { return 0; }
int pp_icall_pascal(void) { return 0; }
int ppi_punchb(int) { return 0; }
int ppi_pplan(double, double, int) { return 0; }
int ppi_pax3(double, int) { return 0; }
int ppi_g(int, int) { return 0; }
int ppi_m(int, int) { return 0; }
int ppi_ecritb(void) { return 0; }
int ppi_tab(char* texte, double, int)
{
    // Ends the text at its first character, so texte needs room for at least one and a caller can
    // append or print it at once.
    texte[0] = 0;
    return 0;
}
double ppi_tolerpp(void) { return 123.456; }
int ppi_testmove(void) { return 1; }

COMMANDE(undo_crecyc_geo)
COMMANDE(undo_creproc)
COMMANDE(undo_supcyc)
COMMANDE(undo_defcyc)
COMMANDE(undo_crecyc)
COMMANDE(modif_techno)
COMMANDE(modif_plan_ref_usi)
COMMANDE(modif_altiprof)
COMMANDE(modif_inv_reference)
COMMANDE(modif_appret)
COMMANDE(modif_reference)
COMMANDE(pr_modif_couleur_cycle)
COMMANDE(pr_modif_couche_cycle)
COMMANDE(modif_vecttour)
COMMANDE(modif_brut)
COMMANDE(modif_retournement)
COMMANDE(appel_usinages)

int fonc_tou_c(int) { return 0; }
int fonc_edm_c(int) { return 0; }
int fonc_fra_c(int) { return 0; }
int fonc_fra2d_c(int) { return 0; }
int fonc_u3d_c(int) { return 0; }
int fonc_out_c(int) { return 0; }

// The start-up test may make the machining allocation fail (its message is not fatal).
int pr_allocation_general_usinage(char* message)
{
    // The message is emptied before the result is decided, so a forced failure also comes with an
    // empty text and not with uninitialised characters.
    message[0] = 0;
    return echec_force("pr_allocation_general_usinage");
}
// Has nothing to release, since pr_allocation_general_usinage reserves nothing, whatever it
// answers. It may be called after a failed allocation or more than once.
int pr_desallocation_general_usinage(void) { return 0; }
int pr_init_tampon_processus(void) { return 0; }
int pr_maj_state_usinage(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_simulation(int, int, int, double, char*, int, int*) { return 0; }
int us_maj_state_gamme(int, int, int, double, char*, int, int*) { return 0; }
int pr_maj_lstate_outil_usinage(void) { return 0; }
int pr_maj_lstate_techno_usinage(void) { return 0; }
int pr_modif_path_usinage(int) { return 0; }
int pr_force_state_usinage(int) { return 0; }
int pr_determine_usinage(int, int) { return 0; }
void pr_traite_reaffiche_usinage(void) {}
void pr_reaffiche_usinage(void) {}
int mode_usi(void) { return 0; }
int affecte_indices_mode_usi(int, int, int) { return 0; }
// Answers 0 with both indices at MAXPRO_gen, so a caller has to look at the indices, not at the
// return value, to tell that no real position came back. us_cycle_suivant and seatra follow the
// same pattern.
int recup_indices_mode_usi(int* a, int* b, int* c)
{
    *a = *b = MAXPRO_gen;
    *c = 0;
    return 0;
}
int pr_init_collision(void) { return 0; }
int pr_test_collision(void) { return 0; }
int pr_lit_nomtyp_outcyc(char*, char*) { return 1; }
// liste_repertoire_catalog in fi_cat.cpp takes 0 here as "one icon for the whole list". The answer
// 1 makes it derive an icon name from each file name instead. The output text is not written.
int pr_lit_nomicon_outcyc(char*, char*) { return 1; }
int moni_modif_reference_cycle(int, int, int, int) { return 0; }
int moni_modif_techno(int, int, int, int) { return 0; }
// The count is set to 0 because the status 0 alone would leave a caller reading an unset number.
// pr_traite_obstacle_srf does the same with its flag.
int pr_reexecute_liste_processus(int, int, int, int, int, int* nombre)
{
    *nombre = 0;
    return 0;
}
int pr_reexecute_tous_processus(int, int, int, int) { return 0; }
int pr_supprime_bdd_processus(int) { return 0; }
int pr_traite_obstacle_srf(int, int, double*, int* drapeau)
{
    *drapeau = 0;
    return 0;
}
int pr_search_cycle(int, double, double, int, int, AGT_RECHERCHE*) { return 0; }
void pr_marque_cycle_usinage(int, int, int) {}
int moni_formes_can(int, int, int) { return 0; }
// Marks no plane: the caller's list keeps its -1 entries.
int tableau_plans(int, int*) { return 0; }
int alloue_bdd_table_alt(void) { return 0; }
int desalloue_bdd_table_alt(void) { return 0; }
int ecrit_tdecoupe(GLOBALE*) { return 0; }
int lit_tdecoupe(GLOBALE*) { return 0; }
int tab_desalloue(void) { return 0; }

int historique_sou_v2_v3(void) { return 0; }
int historique_sou_v3_v3(int) { return 0; }
void us_historique_v3_v4(void) {}

int us_genere_forme_outil_bdd(char*, char*, int, int, int, int, int) { return 1; }
int us_cree_liste_gamme(void) { return 0; }
// Answers 1 and leaves the coordinates unwritten, so they hold nothing to use after the call.
int us_point_extrem_tra(int, int, int, double*) { return 1; }
int us_cycle_suivant(int* a, int* b)
{
    *a = *b = MAXPRO_gen;
    return 0;
}
int tra_filtre(int, int, int) { return 0; }
int manipule(int, int, int*, double*, double*) { return 0; }
int pleltcyc(int, int, int, int) { return 0; }
int pleltclf_c(int, int, int, int) { return 0; }
int plot_label_3d(int, int, int) { return 0; }
int plclf_matcalculee_c(int, int, int, double*, int) { return 0; }
int plclf_c(int, int) { return 0; }
int efface_cycles(int, int) { return 0; }
int supprime_cyclestour(void) { return 0; }
// The first eight arguments are ignored. The outputs split in two: h and i take MAXPRO_gen, the
// other four take 0.
int seatra(int, int, double, double, int, int, int, int* h, int* i, int* j, int* k, int* l, int* m)
{
    *h = *i = MAXPRO_gen;
    *j = *k = *l = *m = 0;
    return 0;
}
// The array pointers are not written and nothing is allocated, so a caller that frees them
// afterwards must have set them itself beforehand.
int si_decoupe_contour(int, int*, double*, int*, int**, double**, double) { return 0; }

// Zero in nombre is the result that matters: a loop over the returned count does not run.
int gd_remp_fen_outil(int, int, int, int, int, int, int, int, int* nombre)
{
    *nombre = 0;
    return 0;
}
int gd_remp_fen_piece(int, int, int, int, int, int, int, int, int, int* nombre)
{
    *nombre = 0;
    return 0;
}
int gd_remp_voc_piece(int, int, int) { return 0; }
// 580 equals BOUTON_ANNULE in fi_cat.cpp, the code on which its panel loop ends without
// validation. The file name and text outputs stay as the caller set them.
int gd_saisie_outil(int*, char*, char*, char*) { return 580; }
int gd_saisie_outil_mult(int*, char*, char*, STRUCT_FICHIER*) { return 580; }
int gd_lecture_bases_techniques(void) { return 580; }
int gd_desalloue_liste_vocab(void) { return 580; }
int gd_recree_liste(void) { return 580; }
int gd_select_1er_liste(void) { return 580; }
int gd_prepare_liste_318_tech(void) { return 580; }
int gd_cree_base_spec(int) { return 580; }
int gd_get_prefixe_tech(int, int, char*) { return 1; }

void affiche_icone(char*, int, int) {}
int ajoute_fonction_game_usi(void) { return 0; }
int ajoute_fonction_game_geo(void) { return 0; }
// The polygon is not touched: it keeps the points it had, and the 0 returned does not mean that
// any were added.
int discretise_cercle(double*, int, double, PG3*) { return 0; }
