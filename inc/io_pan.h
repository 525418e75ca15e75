// Panels: the panel files and the panel table, opening, closing and refreshing panels and their
// items, and the actions of the user on them.
#pragma once

#include "x11_sel.h"

#include "x11_itm.h"
#include "x11_rec.h"

// Item families: the tens of an item's type.
enum {
    FAM_SSTATE = 1, FAM_BSTATE = 2, FAM_ISTATE = 3, FAM_RSTATE = 4, FAM_VALIDE = 5, FAM_FONCTION = 6,
    FAM_LSTATE = 7, FAM_SEPARATEUR = 8, FAM_LABEL = 9, FAM_ZONE_GRAPH = 10
};

// Function codes of panel buttons: an item's button carries its indice plus the base of its range.
#define NOFO_PANEL_DEBUT 50000
#define NOFO_APPEL_REMPLACE 50500
#define NOFO_COMMANDE 51000
#define NOFO_SSTATE 51500
#define NOFO_BSTATE 52000
#define NOFO_ISTATE 53000
#define NOFO_RSTATE 54000
#define NOFO_LSTATE 55000
#define NOFO_GSTATE 55900
#define NOFO_PANEL_FIN 56000

// Panels 0 .. 49 are fixed panels when opened by index, reference or button; Tab_carac holds the
// remembered geometry of panels 0 .. 49 and, in entry 50, that of the function panels.
#define NB_PANELS_SPECIAUX 50
#define NB_CARAC_PANEL 51
// The spare records at the end of the table: the item windows.
#define NB_FENETRES_ITEMS 10
// Item counts are 8 bits: a panel holds at most this many items.
#define NB_MAX_ITEMS_PANEL 255
// A label is shown with at most this many characters.
#define LONG_MAX_LIBELLE 499

struct NOFO_PANEL {
    int32_t nofo;
    int32_t nopan;
};

struct CARAC_PANEL {
    char valide;
    int32_t x, y, tx, ty;
};

// Signature of an item window's state-update function: kind, index and the value.
typedef int (*FCT_MAJ_PANEL)(int genre, int indice, int* ival, double* dval, char* texte);

extern NOFO_PANEL* Tab_nofo;
extern int Nb_nofo;
extern CARAC_PANEL Tab_carac[NB_CARAC_PANEL];
extern int Pan_tx, Pan_ty;
extern FCT_MAJ_PANEL Fct;

// ---- Panel files and the panel table.
// 0, or GRX_ERR_ALLOC_PANEL (105) when the table cannot grow.
int init_panels(void);
int fin_panels(void);
// One line of the panel being read (the record at Nb_pan, not yet counted): 0, or 105 when memory
// is short or the panel already holds NB_MAX_ITEMS_PANEL items.
int traite_panel(char* ligne);
int traite_item(char* ligne);
void decale_indice_state(int decalage);
void affecte_fichier_message(int source);
int recup_panel_fcan(void);
// x in bits 0-10, y in bits 11-21, the value in bits 22-31.
void encode_xy_ival(int x, int y, int valeur, int* code);
void decode_xy_ival(int code, int* x, int* y, int* valeur);

int indice_panel(int nofo);
int indice_panel_ref(int reference);
int trouve_panel_pere(int nofen);
int test_fenetre_panel(int nofen);
int panel_ouvert(int ipan);
int panel_ouvert_ref(int reference);
int reference_panel(int ipan);
int panel_special(int ipan);
int nofo_panel(int nofo);
int nofo_appel(int nofo);
int nofo_appel_remplace(int nofo);
int nofo_commande(int nofo);
int nofo_sstate(int nofo);
int nofo_bstate(int nofo);
int nofo_istate(int nofo);
int nofo_rstate(int nofo);
int nofo_lstate(int nofo);
int nofo_gstate(int nofo);
void affecte_position_taille_panel(int ipan, int x, int y, int tx, int ty);
void recup_position_panel_fonction(int* x, int* y);
// Appends {index, x, y, width, height} of every open panel 0 .. 50 to *tab (grx_realloc, five
// ints each; the caller frees *nb * 5 ints); *nb, or 0 when the array cannot grow.
int recup_positions_tailles_panels(int* nb, int** tab);
int get_message_istate_panel(int reference, int indice, char* texte);
int change_message_istate_panel(int reference, int indice, char* texte);
int change_combo(int reference, int indice, int n, char** choix, char (*lignes)[20], int maxlen);

// ---- Panel display and item updates.
int affiche_panel_general_xy(int mode, int ipan, int x, int y, int largeur, int hauteur);
int affiche_panel_general(int mode, int ipan);
int affiche_panel(int ipan);
int affiche_panel_ref(int reference);
int affiche_panel_nofo(int nofo);
int affiche_panel_nofo_general(int mode, int nofo);
int affiche_panel_question_nofo(int mode, int nofo);
int affiche_panel_selection(int a, int b, int c);
int supprime_un_panel(int ipan);
int supprime_panels(void);
int supprime_panels_sauf_un(int nofo);
int supprime_panel_ref(int reference);
int supprime_panel_nofo(int nofo);
int ferme_panels(int visibles);
int change_titre_panel(int ipan, char* titre);
int change_titre_panel_ref(int reference, char* titre);
int recup_titre_panel(int ipan, char* titre);
int recup_titre_panel_ref(int reference, char* titre);
int compose_titre_panel(int ipan, int isstate, char* nom);
int retrace_panels(void);
int cache_panel_ref(int reference);
int retrace_panel_ref(int reference);
int cache_retrace_panel_ref(int cache, int reference);
int cache_retrace_panels(int cache);
// Anchors: left x and bottom y, counted downward from the top of the screen.
void recup_pos_panel_fonction(int* x, int* y);
void recup_pos_panel_fixe(int* x, int* y);
void affecte_nofen_graphique_panel(int nofen);
extern int Panel_question;
extern int Pos_x_Panel_question, Pos_y_Panel_question;
extern int Nofen_graphique;

int reaffiche_panels_general(int mode, int famille, int indice, int actif, char* texte, int valeur);
int reaffiche_panels(void);
int reaffiche_panels_sauf_listes(void);
int reaffiche_un_item_panels(int famille, int indice);
int change_activite_un_item_panels(int famille, int indice, int actif);
int change_titre_un_item_panels(int famille, int indice, char* texte);
int change_icone_un_item_panels(int famille, int indice, char* icone);
int change_couleur_un_item_panels(int famille, int indice, int couleur);
int change_attribut_un_item_panels(int famille, int indice, int variante);
int change_champ_un_item_label(int indice, char* texte);
int change_etat_un_item_fonction(int indice, int etat);
int change_choix_item(int famille, int indice, int n, char** choix);
int recupere_info_zone_graph(int* nb, int inutile, int indice, int* boutons, int* largeurs, int* hauteurs);
int nobou_dans_zone_graph_indice(int ipan, int nobou);
int item_suivant(int nofen, int famille, int indice);
int item_precedent(int nofen, int famille, int indice);

// ---- Panel actions. gere_action_panel: 0 not a panel event, 1 handled, 2 a validation button.
int gere_action_panel(_GRX_EVENEMENT ev);
int recalcul_panels(int genre, int indice, int ival, double dval, char* texte);
int recup_type_rstate(int indice);
int inter_maj_state(void);
void affecte_maj_liste_state(int autorise);
void affecte_mode_panel(int mode);
void affecte_fonction_panel(FCT_MAJ_PANEL fct);

// ---- Palettes in panels. Zones by indice: 4 the line sample, 5 a colour palette, 6 the colour
// filter. Cell c of a palette is drawing colour c, absolute colour reserved count + c.
// Visibility of absolute colour i, line type i, thickness i in bits_filtre_couleur ("1" shown);
// 0 and no change for an index outside the 256 characters.
int recup_couleur_visible(int i);
int recup_type_trait_visible(int i);
int recup_epaisseur_visible(int i);
int affecte_couleur_visible(int i, int visible);
int affecte_type_trait_visible(int i, int visible);
int affecte_epaisseur_visible(int i, int visible);
int trace_palette_couleurs(void);
int trace_palette_filtre_couleurs(void);
int retrace_trait_zone_graph(void);
// Cells by index or under a zone pixel (origin bottom left); a point in no cell changes nothing
// and gives 0. mode 0 draws the frame, -1 erases it.
int selectionne_couleur_index(int bouton, int largeur, int hauteur, int c, int mode);
int selectionne_couleur_xy(int bouton, int largeur, int hauteur, int x, int y);
int modifie_couleur_xy(int bouton, int largeur, int hauteur, int x, int y);
int valide_couleur_index(int bouton, int largeur, int hauteur, int c, int mode);
int valide_couleur_xy(int bouton, int largeur, int hauteur, int x, int y);
int retrace_icones_couleur_trait(int c);
int retrace_icones_type_trait(int t);
int retrace_icones_epaisseur_trait(int e);
int retrace_icones_filtre_type_trait(void);
int retrace_icones_filtre_epaisseur_trait(void);
int retrace_icones_filtre_couleur_trait(void);
// Brings the toggle rows, the palettes' frame and the filter in line with istate[IS_TRAIT] and
// istate[IS_COULEUR]; 1.
int reaffiche_couleur_trait(void);
// Line code = thickness (high) x 100 + line type (low).
void decode_trait(int code, int* haut, int* bas);
void encode_trait(int haut, int bas, int* code);
int ecriture_fichier_palette(void);
int lecture_fichier_palette(void);
int affiche_fenetre_modif_palette_couleurs(int x, int y, int mode);
int gere_actions_palette_couleurs(_GRX_EVENEMENT ev);
// State handler of the attribute panels: 1 when the change is theirs; flag not 0 skips the
// panel-only steps.
int maj_state_couleur(int genre, int indice, int ival, double dval, char* texte, int flag, int* resultat);
// Colour-choice window over the caller's "0"/"1" flags, indexed by absolute colour and changed
// in place.
int choix_couleur(int multiple, char* drapeaux);
int gere_actions_choix_couleurs(_GRX_EVENEMENT ev);
int maj_fenetre_choix_couleur(void);
int ferme_fenetre_choix_couleurs(void);
// Palette file (piece-file library): 0 saves, 1 reads back.
int fichier_couleurs(int quoi);

// ---- Item windows: item window k (0 to 9) is panel Nb_pan - 10 + k. While they are in use
// (debut_creation_fenetres_items to fin_creation_fenetres_items) the state is saved, the panel
// walks see only them and the state changes go to the command's function.
int indice_panel_items(int k);
int panel_items(int ipan);
int debut_creation_fenetres_items(FCT_MAJ_PANEL fonction);
int prepare_debut_creation_fenetres_items(FCT_MAJ_PANEL fonction);
int init_fenetres_items(void);
// One item line of the panel-file grammar into item window k: 1, or 0 for k outside 0 to 9.
int cree_item(int k, char* ligne);
// Opens item window k from the caller's description (size in tenths of a character; x or y
// below 1 centres it on the application area): its panel index, or -1.
int cree_fenetre_items(int k, GRX_FENETRE* fenetre);
// The modal loop: 1 when the user closed an item window through the window manager, 0 when
// force_fin_fenetres_items ended it.
int gere_action_fenetres_items(void);
int force_fin_fenetres_items(void);
// Closes every item window, frees their items, restores the saved state.
int fin_creation_fenetres_items(void);
int prepare_fin_creation_fenetres_items(void);
int supprime_fenetre_items(int k);
int efface_fenetre_items(int k);
int retrace_fenetre_items(int k);
int test_fenetre_item(int nofen);

// ---- Declared here until their owners' headers exist.
// Information band.
int maj_champs_bandeau(void);
int init_saisie_fen_message(void);
// Selection panel of the window layer.
