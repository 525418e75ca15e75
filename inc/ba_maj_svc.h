// Services of other families that the panel state update calls, declared here until their
// families have headers of their own.
#pragma once

// State handlers of the command families: 1 when the change was theirs (then *resultat holds the
// function code to run next, or 0), else 0.
#define MAJ_STATE_ARGS int genre, int item, int valeur, double reel, char* texte, int silencieux
int maj_state_manipulation(MAJ_STATE_ARGS, int* resultat);
int maj_state_conge(MAJ_STATE_ARGS, int* resultat);
int maj_state_chanfrein(MAJ_STATE_ARGS, int* resultat);
int maj_state_rect_oblo(MAJ_STATE_ARGS, int* resultat);
int maj_state_cercle_arc(MAJ_STATE_ARGS, int* resultat);
int maj_state_droite(MAJ_STATE_ARGS, int* resultat);
int maj_state_plan(MAJ_STATE_ARGS, int* resultat);
int maj_state_prof_s_prof(MAJ_STATE_ARGS, int* resultat);
int maj_state_couleur(MAJ_STATE_ARGS, int* resultat);
int maj_state_equi_plot(MAJ_STATE_ARGS, int* resultat);
int maj_state_modif_plot(MAJ_STATE_ARGS, int* resultat);
int maj_state_apercu_font(MAJ_STATE_ARGS, int* resultat);
int maj_state_ginters(MAJ_STATE_ARGS, int* resultat);
#undef MAJ_STATE_ARGS
// The name field of the canonical-form panel; only the kind, the item and the new text are used.
int maj_state_fca(int genre, int item, int valeur, int silencieux, double reel, char* texte,
                  char* autre, int* resultat);

// Views, layers and materials: renames, button actions, active entries and the layer mosaic.
int change_nom_planvue(int liste, char* nom);
int change_nom_couche(int liste, char* nom);
int change_nom_materiau(int liste, char* nom);
int tri_alpha_index_composite(void);
int inverse_vis_rec_couche(int famille, int sens);
int ajoute_supprime_couche(int famille, int operation);
int suppression_planvue(int liste);
int inverse_vis_rec_planvue(int quoi);
int inverse_vis_rec_materiau(int quoi);
int valide_materiau(void);
int ajoute_supprime_materiau(int liste, int operation);
int maj_nom_plan_actif(int plan);
int maj_nom_couche_active(int couche);
int maj_nom_materiau_actif(int materiau);
int raj_mosaique_couches(void);

// The unit choice of a factor: 1000 -> 1, 1/25.4 -> 9, 10^-p -> p + 2 (p = 0..6), other -> 10.
int maj_balance_unite(double facteur);

// Standard data-file commands: mode 0 save, 1 load, 2 the chooser's third mode; 0.
int fichier_materiaux(int mode);
int fichier_couches(int mode);
int fichier_couleurs(int mode);
int fichier_init(int mode);
int fichier_equivalences(int mode);

// Catalogue file panel.
int memo_select_fichier_catalog(void);
// Index of the last record whose selection changed, or -1.
int verifie_selection_catalog(char* nom);
int affiche_icone_catalog(int suivant, int inutile);

// File chooser: 1 when a file was chosen (directory and name then hold it), else 0.
int select_un_fic_general(int mode, int garde_mire, char* repertoire_icones, char* repertoire,
                          char* extension, char* nom, int* erreur);

// Texts and fonts.
int affiche_apercu_font(void);
int edite_texte_bloc(void);
int import_texte_bloc(void);

// Colours of the panels.
int reaffiche_couleur_trait(void);
