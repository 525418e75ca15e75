// Buttons of the window layer, by number.
#pragma once

#include "x11_rec.h"

// Buttons. Creation: 0, -1 no parent, -2 no widget, -3 base full.
int grx_alloue_base_boutons();
int grx_desalloue_base_boutons();
// The last three arguments share their names with record fields but not their order:
// STRUCTURE_BOUTON has nofen before no_fo, while here nofen comes last. All are ints, so a swap
// compiles silently.
void grx_affecte_structure_bouton(int n, int no_fo, int valeur, int nofen);
// Yields a record address through p, not a copy into caller storage. That address also serves as
// client data of the button's callbacks, so the record must stay where it is while the button
// exists.
void grx_recup_structure_bouton(int n, STRUCTURE_BOUTON** p);
int grx_recup_indice_objet_bout_libre();
int grx_libere_indice_objet_bout(int n);
void grx_init_bouton(GRX_BOUTON* b);
// A non-null ref_fen_mere takes precedence over fen_mere, so a record reused for a parent given by
// number needs that pointer cleared first.
int grx_cree_bouton(GRX_BOUTON* b);
int grx_cree_gadget(GRX_BOUTON* b);
void grx_detruit_bouton(int n);
void grx_affiche_bouton(int n);
void grx_cache_bouton(int n);
void grx_efface_bouton(int n);
// tab carries no length of its own, so count must not exceed the button numbers it holds.
void grx_affiche_boutons(int* tab, int count);
void grx_change_texte(int n, char* texte);
int grx_affecte_champ_bouton(int n, char* texte);
int grx_affecte_champ_texte(int n, char* texte);
void grx_ajoute_texte(int n, char* texte);
// Copies at most taille - 1 characters of the field's text and a zero into buf.
void grx_recup_texte_bouton(int n, char* buf, int taille = 256);
void grx_change_couleur_bouton(int n, int c);
void grx_change_couleur_trace_bouton(int n, int c);
void grx_change_couleur_bouton_indice_direct(int n, int pixel);
void grx_change_couleur_trace_bouton_indice_direct(int n, int pixel);
void grx_remet_couleur_initiale_bouton(int n, int pixel);
int grx_recup_couleur_bouton(int n);
int grx_recup_couleur_trace_bouton(int n);
int grx_recup_couleur_init_fond_bouton();
int grx_recup_couleur_init_trace_bouton();
void grx_change_taille_bouton(int n, int w, int h);
void grx_recup_taille_bouton(int n, int* w, int* h);
void grx_change_position_bouton(int n, int x, int y);
void grx_recup_position_bouton(int n, int* x, int* y);
void grx_enfonce_bouton(int n);
void grx_relache_bouton(int n);
void grx_souligne_bouton(int n);
void grx_relache_bouton_ras(int n);
int grx_bouton_est_il_enfonce(int n);
int grx_desactive_bouton(int n, int flag);
void grx_force_focus_sur_bouton(int n);
void grx_selectionne_champ(int n);
void grx_selectionne_champ_focus(int n);
int grx_calc_larg_saisie(int nbcar);
int grx_flush_dessin_bouton(int n);
void grx_affecte_nobou_actif(int n);
int grx_recup_nobou_actif();
void grx_ajoute_element_dans_liste(int n, char* texte);
int grx_recup_nombre_elements_dans_list(int n);
// Copies at most taille - 1 characters of the element's text and a zero into buf.
int grx_recup_element_dans_liste(int n, int pos, char* buf, int taille = 256);
int grx_change_valeur_echelle(int n, int v);
int grx_change_bornes_echelle(int n, int mini, int maxi);
int grx_change_icone_bouton(int n, char* icone);
int grx_change_couleur_fond_icone_bouton(int n, char* icone, int c);
// Source comes first and target second, the reverse of copie_li_menu; both are plain ints, so the
// compiler accepts them swapped.
void grx_affecte_icone_bouton1_bouton2(int source, int cible);
