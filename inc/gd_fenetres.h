// View windows of the sheet over its base window: opening, closing, settings and zoom.
#pragma once

// Window number, or 0 when the kernel refuses it (error 95 shown).
int gd_def_fenetre_gdao(int mode, int xgauche, int xdroite, int ybas, int yhaut);
int gd_def_fenetre_std_gdao(int xgauche, int xdroite, int ybas, int yhaut);
// 1 when the frame can become a window, 0 when not (a fallback square), 2 with 16 windows open.
int gd_test_ouverture_fenetre(int visu_fen, double* elt, double* elt_fen);
int gd_ouvre_fenetre_gdao(int typ_fen, double* elt, double xmin, double xmax, double ymin, double ymax,
                          int* active, int* no_fen);
int gd_maj_fen_graphique(int ope);
int gd_cree_fen_graphique(void);
int gd_detruit_fen_graphique(void);
int gd_init_fenetre_gdao(int no_fen);
int gd_kill_fenetre(int no_fen);
int gd_is_fenetre_presente(int no_fen);
int gd_lit_zoom_fenetre_gdao(int no_fen, double* xmin, double* xmax, double* ymin, double* ymax, double* echelle);
int gd_ecrit_zoom_fenetre_gdao(int no_fen, double xmin, double xmax, double ymin, double ymax);
