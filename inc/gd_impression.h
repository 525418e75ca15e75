// Preview of a sheet page in the special window, the sheet image for the catalogue, and printing
// of pages on the output device.
#pragma once

#define GD_FEN_SPECIALE 17

int gd_apercu_page(int flag_stop, int flag_image, int larg_ini, int haut_ini);
// 0; 197 when the device could not be opened or closed (the message is shown).
int gd_imprim_page(void);
int gd_change_page_apercu(void);
int gd_taille_papier_traceur(double* xmin, double* xmax, double* ymin, double* ymax);
int gd_trace_cadre_traceur(int fen_visu, int decx, int decy, double coef);
int gd_taille_pos_fenetre_apercu(int* x, int* y, int* l, int* h, int* dx, int* dy, double* cf);
int gd_taille_pos_fenetre_image(int* x, int* y, int* l, int* h, int* dx, int* dy, double* cf);
int gd_origin_fenetre_base(void);
int gd_copie_carac_fenetre(int fen_src, int fen_cible);
int gd_decale_fenetre(int fen_src, int fen_cible, int decalx, int decaly, double coef);
int gd_vis_invis_elt_29(int flag);
int gd_no_bdd_vierge(void);
