// Services of other families that the start-up, the shutdown and the control loop call, declared
// here until their families have headers of their own.
#pragma once

#include "bd_eta.h"
#include "bd_glo.h"
#include "gr_fen.h"
#include "gr_fon.h"
#include "io_ini.h"

// Interaction layer.
int init_fichiers_messages(void);
int ouvre_fichiers_messages(void);
int ferme_fichiers_messages(void);
int initialisation_graphique(void);
int fermeture_graphique(void);
int ouvre_fenetres_de_base(void);
int ferme_fenetres_de_base(void);
int effacefen3(void);
int change_configuration(const char* repertoire, const char* nom);
int appel_fonction(int nofo, int elt);
// Shows the text of the function in the message line when it changed.
int affiche_message_fonction_active(int nofo);
int stop_affichage_noplan(void);
// The key of a pending key event without waiting, else 0.
int brkkbd(void);

// Views, layers, materials and display options.
int alloue_materiau(void);
int desalloue_materiau(void);
int alloue_couches(void);
int desalloue_couches(void);
int initialise_device(char* chemin);
int initialise_zooms(void);
int alloue_vekinit(char* texte1, char* texte2);
int desalloue_vekinit(void);
int alloue_typevue(void);
int desalloue_typevue(void);
int cree_plan_fen(void);

// Element display, display cache and plotting.
int alloue_equivalences(void);
int desalloue_equivalences_plotter(void);
int ouvre_bdd_dra(void);
int ferme_bdd_dra(void);
int ouvre_bdd_dra_annexe(void);
int ferme_bdd_dra_annexe(void);
int cree_bdd_dra(void);
int LoadDefaultPlotter(void);
int init_zoom(void);
int redessine_toutes_fenetres(void);

// Element buffer and order tables.
int alloue_ordre(void);
int init_ordre(void);
int desalloue_ordre(void);

// Configuration, initialisation files, memorisation, openings.
int alloue_ouvertures(void);
int desalloue_ouvertures(void);
int passerelle_bdd(int indice);
int reaffiche_panels_complets_occupations(void);

// Piece files, undo and system commands.
int agc_annule_dmoins(void);
int cmd_system(const char* repertoire, const char* programme, const char* arguments);

// Dimensioning, texts and re-execution.
int sauv_bdd_elt(int nofo, int elt);
int reexe_source(int nofo, int elt);

// Modules this system does not contain.
int pr_allocation_general_usinage(char* texte);
int pr_desallocation_general_usinage(void);
int alloue_bdd_table_alt(void);
int desalloue_bdd_table_alt(void);
int tab_desalloue(void);
int si_fin_simulation_rendu_tour(void);
int pr_init_tampon_processus(void);

// Programming interface hooks and the dispatcher.
int agu_init_parametres(void);
int agu_ouvre_principal(void);
int agu_ferme_principal(void);
int agu_fonc_etat(int nofo);
int agu_exec_fonction(int nofo, int elt);
int exec_fonction(int nofo, int elt);

// Piece-file services of other families: annex setting files, window state, windows, the busy
// cursor and the progress alarm, view types, cutting records, history conversions,
// configuration, display cache, occupation lists, the piece command and the programming
// interface's input.
int alloue_materiau_nom(const char* repertoire, const char* nom);
int ecrit_materiau_nom(const char* repertoire, const char* nom);
int lit_couches_nom(const char* repertoire, const char* nom);
int ecrit_couches_nom(const char* repertoire, const char* nom);
int lit_equivalences_plotter(const char* repertoire, const char* nom);
int ecrit_equivalences_plotter(const char* repertoire, const char* nom);
int close_fenetre_graphique(int fenetre);
int position_fenetre_travail(int* largeur, int* x, int* hauteur, int* y);
int dependance_fenetre(void);
int sysmire(int genre, int a, int b, int c);
int demarre_alarme(int genre);
int arrete_alarme(void);
int affecte_nom_fenetre(int fenetre);
int affichenelt(int n);
int nombre_typevue(void);
int ecrit_vue_globale(int vue, GLOBALE* g);
int lit_vue_globale(GLOBALE* g);
int gere_plan_fen(int fenetre);
// The contents of one window drawn again.
int trace_fenetre_commune(int, int, int, int fenetre);
// Views of the piece windows: the extent set around (x, y) scaled by facteur; the extents and
// matrices of the open windows kept, given back (and redrawn) or their view types updated.
int stretching(int fenetre, double x, double y, double facteur);
int recentre_fenetrexyz_piece(int fenetre);
int init_fenetrexyz_piece(void);
int retour_fenetrexyz_piece(void);
int majvue_fenetrexyz_piece(void);
int maj_typevue(int fenetre, double* matrice);
int redessine_c(int fenetre, int mode);
int ecrit_tdecoupe(GLOBALE* g);
int lit_tdecoupe(GLOBALE* g);
int qk_maj_machine_bdd(void);
int historiquev2_v3(void);
int historiquev3_v3(int version);
int historiquev3_v4(void);
int historiquev41_v42(void);
int sauv_config_bdd_elt(void);
int suppres_superposes(void);
int traite_bdd_dra(int premier, int dernier);
int memorise_bdd_dra(void);
int reaffecte_bdd_dra(void);
int maj_occupations_listes(int genre);
int creation_liste_ouvertures(void);
int gere_piece(int mode, char* repertoire, char* genre, char* nom, int* erreur, int* resultat);
int recup_couleur_visible(int indice);
int recup_type_trait_visible(int indice);
int recup_epaisseur_visible(int indice);
int reaffiche_un_item_panels(int genre, int item);
int def_memo_zoom(void);
int change_type_version(void);
int valide_texte_altitude(int actif);
int supp_bdd_dra(void);
int reaffecte_attributs_messages(void);
int reaffecte_attributs_fenetres_graphiques(void);
int reaffecte_attributs_deroulants(void);
int reaffecte_attributs_fenetre_liste(void);
int redefinition_fenetres_graphiques(int mode);
int retrace_fenetres_flottantes(void);
int supprime_panel_ref(int reference);
int reaffiche_panels_sauf_listes(void);
int reference_panel(int panel);
int calcule_taille_icone(int genre, int* largeur, int* hauteur);
int change_activite_un_item_panels(int genre, int item, int actif);
int pr_modif_path_usinage(int genre);
int fichier_config(int mode);
int visugel(int nofo, int elt);
int visugei(int nofo, int elt);
int visudim(int nofo, int elt);
int visuclf(int nofo, int elt);
int visuaxe(int nofo, int elt);
