// Names shared by the panel families of zvgfx.
#pragma once

#include "gx_int.h"
#include "io_pan.h"

// The window layer's widget of a window; the same type as Xt's Widget, without the X headers.
struct _WidgetRec;
_WidgetRec* grx_recup_objet_fen(int n);

// 1 in normal operation; 0 while the item windows are in use, when the panel walks visit only
// them and the state updates go to Fct.
GX_INTERNE extern char Mode_panel;
// Recorded anchors of the fixed and the function panels (-1 until set).
GX_INTERNE extern int Pos_x_panel_fixe, Pos_y_panel_fixe, Pos_x_panel_fonction, Pos_y_panel_fonction;

// First and end index of the panels that the walks visit.
GX_INTERNE void bornes_panels(int* debut, int* fin);
// Heap copy of a label (grx_malloc, strlen + 1 bytes); null for an empty text or short memory.
GX_INTERNE char* copie_libelle(const char* texte);
// Frees a label copied by copie_libelle; null does nothing.
GX_INTERNE void libere_libelle(char* libelle);
// Value of a state entry, 0 (or empty) outside its block.
GX_INTERNE int valeur_bstate(int i);
GX_INTERNE int valeur_istate(int i);
GX_INTERNE double valeur_rstate(int i);
GX_INTERNE const char* valeur_sstate(int i);
// Character size of the dialogue font in pixels.
GX_INTERNE int hauteur_caractere(void);
GX_INTERNE int largeur_caractere(void);
// Height of the validation button's row: 1.3 character heights, truncated.
GX_INTERNE int hauteur_valide(void);
// The window layer's screen height: the layer counts y upward, the panel anchors downward.
GX_INTERNE int hauteur_ecran(void);

// An item line decoded into panel ipan as traite_item does for the panel being read.
GX_INTERNE int traite_item_panel(int ipan, char* ligne);
// Items of panel ipan created in its window as an item window has them.
GX_INTERNE void cree_items_fenetre_items(int ipan, int largeur, int hauteur);
// Frees the labels and the item array of a panel.
GX_INTERNE void libere_items_panel(int ipan);
