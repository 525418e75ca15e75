// Debug windows, the editor button, the bell and the wait cursor.
#pragma once

#include "x11_rec.h"

// Four text windows that keep their place and size between openings. Opening: 1, or 0 when
// the index is not 0 to 3 or the window is open already; the first opening places a window
// given -1 values at 640 x 400 in the middle of the screen.
int alloue_toutes_fenetre_debug(void);
int desalloue_toutes_fenetre_debug(void);
int cree_fenetre_debug(int indice, int x, int y, int largeur, int hauteur, const char* titre);
int ferme_fenetre_debug(int indice);
int libere_fenetre_debug(int indice);
// Appends a text, opening the window first when it is closed.
int affiche_message_fenetre_debug(int indice, const char* texte);
int efface_fenetre_debug(int indice);
int is_fenetre_debug(int nofen);
int get_indice_fenetre_debug(int nofen);
// Event filters: 1 when the event was theirs.
int gere_actions_fenetre_debug(_GRX_EVENEMENT ev);
int gere_action_editeur(_GRX_EVENEMENT ev);
// Rings the bell when the state asks for it; 0.
int beepbeep(int, int);
int selectionne_curseur_attente(void);
int deselectionne_curseur_attente(void);
