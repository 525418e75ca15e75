// The information strip: function, message, input and coordinate fields in one or two rows.
#pragma once

#include "x11_rec.h"

// The window is made 2 character heights + 6 high; the window creation's result.
int grx_cree_fenetre_info(GRX_FENETRE* fen_info);
// Framed fields are moved inside their frames in the caller's record; *haut_fenetre gets the
// one-row height.
void grx_cree_boutons_fenetre_info(GRX_ZONE_INFO* zone_info, int* haut_fenetre);
void grx_agrandit_fenetre_info(GRX_FENETRE fen_liste, GRX_ZONE_INFO zone_info, int* haut_fenetre);
void grx_reduit_fenetre_info(GRX_FENETRE fen_liste, GRX_ZONE_INFO zone_info, int* haut_fenetre);
void grx_affiche_cache_xy(int cas, GRX_ZONE_INFO zone_info);
void grx_recup_taille_position_fenetre_message_plein_ecran(int* x, int* y, int* lar, int* hau);
