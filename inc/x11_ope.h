// Operations on existing windows of the window layer.
#pragma once

#include "x11_rec.h"

// Window operations; y counts upward from the bottom of the screen.
int grx_affiche_fenetre(int n);
int grx_cache_fenetre(int n);
int grx_affiche_fenetre_fille(int n);
int grx_cache_fenetre_fille(int n);
int grx_detruit_fenetre(int n);
int grx_detruit_fenetre_fille(int n);
int grx_reaffiche_fenetre(int n);
int grx_iconifie_fenetre(int n);
int grx_desiconifie_fenetre(int n);
int grx_restack_fenetre(int n, int m);
int grx_iconifie_application(int n);
void grx_deplace_fenetre(int n, int x, int y);
void grx_recup_position_fenetre(int n, int* x, int* y);
void grx_recup_position_fenetre_fille(int n, int* x, int* y);
void grx_change_taille_fenetre(int n, int w, int h);
void grx_change_taille_fenetre_fille(int n, int w, int h);
void grx_recup_taille_fenetre(int n, int* w, int* h);
void grx_recup_taille_fenetre_fille(int n, int* w, int* h);
// x and y go in by value and the results come out through ax and ay, so the caller's relative pair
// survives the call.
void grx_coord_relative_to_absolues(int n, int x, int y, int* ax, int* ay);
void grx_affecte_largeur_fenetre(int n, int w);
void grx_affecte_hauteur_fenetre(int n, int h);
int grx_recup_largeur_fenetre(int n);
int grx_recup_hauteur_fenetre(int n);
void grx_change_titre_fenetre(int n, char* titre);
// No buffer size is passed, unlike grx_recup_texte_bouton, so the caller must provide room for the
// whole title and its final zero; GRX_FENETRE reserves 80 bytes for one.
void grx_recup_titre_fenetre(int n, char* buffer);
int grx_supprime_titre_fenetre(int n);
int grx_affiche_titre_fenetre(int n);
int grx_supprime_bord_fenetre(int n);
int grx_affiche_bord_fenetre(int n);
int grx_active_modifications_shell(int n);
int grx_recup_tamenubar();
// The four results come in the order in which grx_affecte_carac_scroll_fenetre takes them, so a
// caller can read them, alter one, say valeur, and hand the other three back unchanged with the
// same n and vertical.
void grx_recup_carac_scroll_fenetre(int n, int vertical, int* taille, int* mini, int* maxi, int* valeur);
void grx_affecte_carac_scroll_fenetre(int n, int vertical, int taille, int mini, int maxi, int valeur);
// Height comes before width here, whereas grx_recup_taille_fenetre takes width first; both are int
// pointers, so arguments copied from that call compile and arrive exchanged.
void grx_recup_taille_scrollbars_fenetre(int n, int* h, int* w);
void grx_affecte_increment_scrollbar(int n, int inc);
int grx_is_fenetre_avec_scroll(int n);
void grx_affecte_fenetre_avec_scroll(int n, int on);
int grx_is_fenetre_avec_bgi(int n);
void grx_affecte_fenetre_avec_bgi(int n, int on);
int grx_cache_scrollbars_fenetre_graphique(int n);
int grx_reaffiche_scrollbars_fenetre_graphique(int n);
int grx_autorise_sauvegarde_auto(int n);
int grx_supprime_sauvegarde_auto(int n);
void grx_affiche_texte_dans_fenetre(int n, char* texte);
void grx_ajoute_texte_dans_fenetre(int n, char* texte);
int grx_reactive_topmost();
int grx_desactive_topmost();
int grx_flush_fenetres_graphiques();
int test_client_fenetre_graphique(int n, int x, int y);
int test_fenetre_principale(int n);
