// The selection panel (panel 8) and the palette modification window with its RGB and HLS scales.
#pragma once

#include "x11_rec.h"

// Selection panel. The command buttons send nofo1..3, or 52107, 52108, 52109 for -1.
int grx_affiche_panel_selection_g(int nofo1, int nofo2, int nofo3);
int grx_affiche_panel_selection();
void grx_affecte_position_taille_panel_selection(int x, int y, int tx, int ty);
void grx_recup_position_taille_panel_selection(int* x, int* y, int* tx, int* ty);

// Palette window. `titre`: 0 window title, 1 red, 2 green, 3 blue, 4 H, 5 L, 6 S, 7 reset.
typedef char GRX_TITRE_PALETTE[256];
extern int No_fen_mod_coul;  // -1 while closed
extern int Rouge, Vert, Bleu, Bou_h, Bou_l, Bou_s, Bou_reset;
extern int rvb_glob[3];  // 0..255 each
extern int hls_glob[3];  // H 0..360, L and S 0..100
extern int memo_rvb[3];  // the reset value
extern int Couleur_active;  // -1 until one is set

int grx_affiche_fenetre_modif_palette_couleurs(int x, int y, GRX_TITRE_PALETTE* titre, int mode);
// 1 when the event was the window's and was used.
int grx_gere_action_modif_palette(_GRX_EVENEMENT evt);
int grx_detruit_fenetre_modif_palette_couleurs();
void grx_cache_retrace_fenetre_modif_palette_couleurs(int cas);
void grx_retrace_fenetre_modif_palette_couleurs();
void grx_affecte_palette_rvb(int r, int v, int b);
void grx_affecte_palette_hls(int h, int l, int s);
void grx_affecte_palette(int* rvb);
void grx_affecte_couleur_active(int couleur);
int grx_recup_couleur_active();
int grx_is_fenetre_modif_palette_ouverte();
int grx_recup_no_fenetre_modif_palette();
// Hexcone model: L is the largest component, S the spread over it, both in percent.
int RVB_to_HLS(int* rvb, int* hls);
// 0, with rvb untouched, for S 0 and H not 0.
int HLS_to_RVB(int* hls, int* rvb);
