// Entry points of the modules this system does not contain: numerical control, draft angles,
// gears, listings, tell files, the interpreter, turning display, scheduling, the post-processor,
// the machining layer and the technical bases of the drawing sheets. Each does nothing and
// answers the value that lets its callers carry on without the module.
#pragma once

#include "bd_glo.h"
#include "fi_sel.h"
#include "tk_typ.h"
#include "x11_rec.h"

// What an application of the programming interface keeps; none is linked here.
struct AGP_STRUCT_APPLIC {
    int inutile;
    // Room for 79 characters and the terminating zero when used as a C string; a longer name has
    // to be cut before it is copied here.
    char nom_applic[80];
};
// These two names are declared without their contents, which is enough because the prototypes
// below only pass pointers to them. Code that reads a member or takes the size needs the full
// definition first.
struct ENTREE;
struct AGT_RECHERCHE;

int agp_init_applic(AGP_STRUCT_APPLIC* a);
int agp_debut_applic(int a, int b, AGP_STRUCT_APPLIC* c);
// Takes the record by value, unlike the two calls before it: the structure with its 80-character
// name is copied, and a change made inside the function does not reach the caller's record.
int agp_fin_applic(AGP_STRUCT_APPLIC a);

// The pair (int nofo, int elt) is the common form of the command functions in this header, so
// their addresses fit one pointer type, int (*)(int, int). A parameter added to one of them would
// stop it from fitting a table of that type. It must also be changed in the definition, because
// C++ takes a different parameter list as another overload and the mismatch shows only at link
// time.
int qk_import_dnc(int nofo, int elt);
int qk_export_dnc(int nofo, int elt);
int qk_edit_machine(int nofo, int elt);
int qk_edit_dpp(int nofo, int elt);
int qk_edit_matiere(int nofo, int elt);
int qk_type_mac(void);
int qk_type_mat(void);
int qk_maj_machine_bdd(void);
int qk_maj_version(void);
// The machine's rotary axes: their number, kinds (0, 1, 2: about X, Y, Z), a third table, and
// their lower and upper limits in degrees, as arrays of at least 3; 1 when a machine gave them.
int agc_lrot_mac(int* a, int* b, int* c, double* d, double* e);

// Test hook: a machine a test defines, answered by qk_type_mac and agc_lrot_mac in place of none.
// Null outside tests.
struct MACHINE_ESSAI {
    int type;  // the machine type qk_type_mac gives
    // At most 3 because the arrays below, like those the caller hands to agc_lrot_mac, are only
    // promised to hold 3 entries. Entries from naxe onwards carry no axis.
    int naxe;  // rotary axes, at most 3
    // Indexed in parallel with amin and amax. With naxe 2, typrot {0, 2}, amin {-120, 0} and amax
    // {30, 360}, the first axis turns about X from -120 to 30 degrees and the second about Z from
    // 0 to 360.
    int typrot[3];
    double amin[3], amax[3];
};
// Only a pointer, so the record belongs to the test that sets it: it must stay alive while the
// pointer refers to it, and the pointer has to go back to null before the record disappears, or
// later queries would read a dead object.
extern MACHINE_ESSAI* machine_essai;

// The same seven parameter types serve ge_maj_state_gear, pr_maj_state_usinage,
// maj_state_simulation and us_maj_state_gamme, so one pointer type can hold all five. The value
// travels in valeur, reel or texte, one slot for each data type, and resultat is separate from the
// returned int.
int maj_state_depouille(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                        int* resultat);
int affecte_state_depouille(int etat);
int reinjecte_state_depouille(int etat);
int def_depouille(int nofo, int elt);
int lect_dep_elt(int nofo, int elt);
int redesdep(int nofo, int elt);
int def_raccord(int nofo, int elt);
int def_rayon(int nofo, int elt);
int cree_dep_geo(int nofo, int elt);
int exec_dep_geo(int nofo, int elt);

int ge_maj_state_gear(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                      int* resultat);
int affecte_state_engrenage(int etat);
int reinjecte_state_engrenage(int etat);
int affecte_state_cannelure(int etat);
int reinjecte_state_cannelure(int etat);
int ge_engrenage_cannelure_moni(int nofo, int elt);
int ge_lecture_fichier_gear(int nofo, int elt);
int ge_ecriture_fichier_gear(int nofo, int elt);
int ge_supprime_fichier_gear(int nofo, int elt);
int ge_exec_engrenage(int nofo, int elt);
int ge_exec_cannelure(int nofo, int elt);

int impression_help(int n);
int init_imp_cget(void);
int alloue_imp_cget(int* n);
// No buffer size is passed with texte, so the function cannot check the room; the caller and the
// body must agree on it.
int lit_imp_cget(int n, char* texte);
int desalloue_imp_cget(void);
int lance_imp(int n, char* texte, int* resultat);
int impression_lst(int a, int b, char* texte);
int set_nb_lig_imp(int n);
int get_nb_lig_imp(void);

int tell_open_file(char* fichier);
// Takes no handle, so the caller cannot say which file to close: the interface leaves no way to
// tell several open files apart.
int tell_close_file(void);
int tell_get_limit(double* a, double* b, double* c, double* d);
// A caller should give its variables defined values before the call, since the results come back
// only through pointers and nothing here promises that they are written.
int tell_get_entity(int* a, int* b, int* c, int* d, double* e, double* f, double* g, double* h,
                    double* i);

void set_exit_inter_flag(void);
int init_sortie_erreur(char* texte, int n);
int init_inter(char* texte, int a, int b, int c, int d);
int lancer_special(void);
int close_inter(void);
int init_variables_echanges(void);
int max_param_item(void);
int init_include_dir(char* repertoire);

int lwk_affiche_tour(int a, int b);
int lwk_rendu_tour(int a, int b);
int si_fin_simulation_rendu_tour(void);
// The event is passed by value, so its full type must be known wherever this is called; ENTREE
// goes by pointer and may stay incomplete there.
int gere_action_ordo(_GRX_EVENEMENT ev, ENTREE* entree);
int ordo_maj(void);
int ordo_init(void);
int ordo_libere(void);
int ordo_appel(int nofo, int elt);
int ordo_raz(int nofo, int elt);
int ordo_exec(int nofo, int elt);
int ordo_zoom(int nofo, int elt);
int ordo_origine(int nofo, int elt);
int ordo_maitre_deb(int nofo, int elt);
int ordo_maitre_fin(int nofo, int elt);
int ordo_annule_sync(int nofo, int elt);
int ordo_marque_debut_zoom(double x);

// EDM milling: commands of the call table of the absent EDM module.
int fraisage_edm(int nofo, int elt);
int initialise_param_decoupe(int nofo, int elt);
int fra_edm_edit_alt(int nofo, int elt);
int fra_edm_simu(int nofo, int elt);
int fra_edm_def_brut(int nofo, int elt);
int exec_fraisage_edm(int nofo, int elt);

// The parameters are plain char*, not const char*, so standard C++ refuses a string literal here:
// pass a writable array.
int gpp_edition_dpp(char* a, char* b, char* c, char* d);
int pp_go_pp(void);
int pp_principale(char* a, char* b, char* c, int d, int e, int f, int g, int h);
int pp_pcall_pascal(int a, char* b, char* c);
int pp_rcall_pascal(void);
int pp_icall_pascal(void);
int ppi_punchb(int n);
int ppi_pplan(double a, double b, int c);
int ppi_pax3(double a, int b);
int ppi_g(int a, int b);
int ppi_m(int a, int b);
int ppi_ecritb(void);
int ppi_tab(char* texte, double a, int b);
// Returns a double where its neighbours return an int, so the answer is a quantity and must not be
// tested as a status code.
double ppi_tolerpp(void);
int ppi_testmove(void);

int undo_crecyc_geo(int nofo, int elt);
int undo_creproc(int nofo, int elt);
int undo_supcyc(int nofo, int elt);
int undo_defcyc(int nofo, int elt);
int undo_crecyc(int nofo, int elt);
int modif_techno(int nofo, int elt);
int modif_plan_ref_usi(int nofo, int elt);
int modif_altiprof(int nofo, int elt);
int modif_inv_reference(int nofo, int elt);
int modif_appret(int nofo, int elt);
int modif_reference(int nofo, int elt);
int pr_modif_couleur_cycle(int nofo, int elt);
int pr_modif_couche_cycle(int nofo, int elt);
int modif_vecttour(int nofo, int elt);
int modif_brut(int nofo, int elt);
int modif_retournement(int nofo, int elt);
int appel_usinages(int nofo, int elt);

// This group takes nofo alone, so these functions do not fit a table of the two-int commands
// above.
int fonc_tou_c(int nofo);
int fonc_edm_c(int nofo);
int fonc_fra_c(int nofo);
int fonc_fra2d_c(int nofo);
int fonc_u3d_c(int nofo);
int fonc_out_c(int nofo);

int pr_allocation_general_usinage(char* message);
int pr_desallocation_general_usinage(void);
int pr_init_tampon_processus(void);
int pr_maj_state_usinage(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                         int* resultat);
int maj_state_simulation(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                         int* resultat);
int us_maj_state_gamme(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                       int* resultat);
int pr_maj_lstate_outil_usinage(void);
int pr_maj_lstate_techno_usinage(void);
int pr_modif_path_usinage(int genre);
int pr_force_state_usinage(int genre);
int pr_determine_usinage(int a, int b);
void pr_traite_reaffiche_usinage(void);
void pr_reaffiche_usinage(void);
int mode_usi(void);
int affecte_indices_mode_usi(int a, int b, int c);
// Mirrors affecte_indices_mode_usi, with pointers in place of values. As neither does anything,
// indices given to the one cannot be expected back from the other.
int recup_indices_mode_usi(int* a, int* b, int* c);
int pr_init_collision(void);
int pr_test_collision(void);
int pr_lit_nomtyp_outcyc(char* extension, char* libelle);
int pr_lit_nomicon_outcyc(char* extension, char* icone);
int moni_modif_reference_cycle(int a, int b, int c, int d);
int moni_modif_techno(int a, int b, int c, int d);
// The count comes back through nombre, apart from the returned int; set it to 0 first so that a
// call that does nothing reads as none processed.
int pr_reexecute_liste_processus(int a, int b, int c, int d, int e, int* nombre);
int pr_reexecute_tous_processus(int a, int b, int c, int d);
int pr_supprime_bdd_processus(int n);
int pr_traite_obstacle_srf(int a, int b, double* c, int* drapeau);
int pr_search_cycle(int a, double b, double c, int d, int e, AGT_RECHERCHE* r);
void pr_marque_cycle_usinage(int a, int b, int c);
int moni_formes_can(int a, int b, int c);
int tableau_plans(int a, int* nombre);
int alloue_bdd_table_alt(void);
int desalloue_bdd_table_alt(void);
int ecrit_tdecoupe(GLOBALE* g);
int lit_tdecoupe(GLOBALE* g);
int tab_desalloue(void);

int historique_sou_v2_v3(void);
int historique_sou_v3_v3(int version);
void us_historique_v3_v4(void);

int us_genere_forme_outil_bdd(char* a, char* b, int c, int d, int e, int f, int g);
int us_cree_liste_gamme(void);
int us_point_extrem_tra(int a, int b, int c, double* d);
int us_cycle_suivant(int* a, int* b);
int tra_filtre(int a, int b, int c);
int manipule(int a, int b, int* c, double* d, double* e);
int pleltcyc(int a, int b, int c, int d);
int pleltclf_c(int a, int b, int c, int d);
int plot_label_3d(int a, int b, int c);
int plclf_matcalculee_c(int a, int b, int c, double* d, int e);
int plclf_c(int a, int b);
int efface_cycles(int a, int b);
int supprime_cyclestour(void);
int seatra(int a, int b, double c, double d, int e, int f, int g, int* h, int* i, int* j, int* k,
           int* l, int* m);
// The double pointers e and f let a body hand arrays back. Set both to null before the call, so
// that a caller which frees them afterwards does not free an indeterminate address.
int si_decoupe_contour(int a, int* b, double* c, int* d, int** e, double** f, double g);

int gd_remp_fen_outil(int a, int b, int c, int d, int e, int f, int g, int h, int* nombre);
int gd_remp_fen_piece(int a, int b, int c, int d, int e, int f, int g, int h, int i, int* nombre);
int gd_remp_voc_piece(int a, int b, int c);
int gd_saisie_outil(int* a, char* b, char* c, char* d);
int gd_saisie_outil_mult(int* a, char* b, char* c, STRUCT_FICHIER* d);
int gd_lecture_bases_techniques(void);
int gd_desalloue_liste_vocab(void);
int gd_recree_liste(void);
int gd_select_1er_liste(void);
int gd_prepare_liste_318_tech(void);
int gd_cree_base_spec(int n);
int gd_get_prefixe_tech(int a, int b, char* texte);

void affiche_icone(char* nom, int a, int b);
int ajoute_fonction_game_usi(void);
int ajoute_fonction_game_geo(void);
// The polygon is reached through a pointer, so the caller must provide an initialised PG3; reading
// its count or points after a call that leaves it alone would otherwise use indeterminate values.
int discretise_cercle(double* a, int b, double c, PG3* d);
