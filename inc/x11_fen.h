// Window base of the window layer: slots, cursors, main and active window, creation.
#pragma once

#include "x11_rec.h"

// Window base and creation. Results: 0, -1 (parent or widget missing), -2 (base full).
int grx_alloue_base_fenetres();
int grx_desalloue_base_fenetres();
void grx_init_objet_fen();
int grx_libere_indice_objet_fen(int n);
int grx_recup_indice_objet_fen_libre();
void grx_affecte_structure_fenetre(int n);
void grx_recup_structure_fenetre(int n, STRUCTURE_FENETRE** out);
int grx_recup_max_objet();
void grx_affecte_nofen_principale(int n);
int grx_recup_nofen_principale();
void grx_affecte_nofen_active(int n);
int grx_recup_nofen_active();
void grx_definit_tous_curseurs();
int grx_change_curseur(int c, int n);
void grx_change_couleur_curseur(int c, int couleur);
int grx_recup_curseur_graphique();
void grx_init_fenetre(GRX_FENETRE* f);
int grx_cree_fenetre(GRX_FENETRE* f);
// The text of a message window (type 5), whatever its length; nothing for another window.
void grx_change_message_fenetre(int n, const char* texte);
