// Message fields: defaults, supports of complex choices, toggles, message-window placement and
// the lists of message-window pages (0 to 9).
#pragma once

#include "x11_rec.h"

int grx_init_message(GRX_MSG* m);
int grx_enfonce_bascule(int nobou);
int grx_relache_bascule(int nobou);
// Writes the corrected position back into f->x and f->y.
int grx_cree_fenetre_message_alpha(GRX_FENETRE* f);
// Positions count from 1; *n is the list's selected count at the time of the call.
int grx_lit_liste(int page, void* liste, int* n, int* pos);
int grx_detruit_liste(int page, void* liste);
int grx_detruit_bascule_complexe(GRX_MSG m);
