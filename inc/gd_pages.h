// Pages of a sheet and their redrawing: moving between pages, framing the view windows, drawing
// the base window and each view window with its database or its rendered image.
#pragma once

struct GD_SBDDGDAO;

int gd_init_remplissage(void);
int gd_change_page(int new_pg);
int gd_modif_page(int new_pg);
int gd_prepa_fenetre(int page);
int gd_cadrage_toutes_fenetres(int flag_force);
int gd_cadrage_une_fenetre(int flag_force, int typ_fen, int no_fen);
int gd_redessine_tout(void);
int gd_redessine_toutes_fenetres(void);
int gd_redessine_fenetre_base(void);
int gd_redessine_une_fenetre(int typ_fen, int no_zone, int ind_ref, int ind_cre);
int gd_trace_une_fenetre(int no_zone, int typ_fen, int ind_ref, int ind_cre, int no_fen);
int gd_redessine_une_fenetre_bdd(int fen);
int gd_redess_une_fen_bdd(int type, int fen);
int gd_redessine_une_fenetre_lwk(int fen, int decalx, int decaly, int taillex, int tailley, char* adrs, char* fic);
int gd_calc_taille_image_fct_ecran(int* taimax, int* taimay);
int gd_get_adrs_fic_rendu(GD_SBDDGDAO membre, char* adrs, char* fic);
// The place of an image in a window of W x H pixels: its scaled size fitted with icadre, centred.
int gd_place_image(int icadre, int W, int H, int* w, int* h, int* posx, int* posy);
int gd_set_flag_sauvegarde(void);
int gd_unset_flag_sauvegarde(void);
int gd_choix_fenetre(int nofo, int fen);
// The list index of the blank database, or -1.
int gd_ind_bdd_vierge(void);
