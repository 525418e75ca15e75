// Notifications of graphic windows: interim, until the drawing-sheet module takes them.
#include "gr_fen.h"
#include "gx_int.h"

// A resized window: nothing of the drawing sheets to rebuild, so the caller redraws.
int fenetre_graphique_change_taille(int) { return 0; }
