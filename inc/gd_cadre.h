// Plane geometry of sheet window frames: frames from points, attachment modes, handle zones and
// the displacement of a handle. Frames are nine doubles: (xmin, ymin, 0), (xmax, ymax, 0),
// (xmax, ymin, 0); attachment modes and handle zones are numbered 1 to 9 like a keypad, y up.
#pragma once

int gd_det_mode_attache_defaut(double* p1, double* p2, int* attach);
// Corner modes (1, 3, 7, 9): p1 becomes that corner, p2 the opposite one; 1. Otherwise 0.
int gd_det_point_fenetre(int attach, double* p1, double* p2);
int gd_calcul_cadre_fen_gdao(int cas, double* p1, double* p2, int attach, double larg, double haut, double* cadre);
int gd_position_mire_fen_gdao(double* elt, double xref, double yref);
int gd_calcul_mire_fen_gdao(double* elt_mm, double xref, double yref, double* elt_pix, int* mire, int* choix);
int gd_calcul_dist_modif_fenetre(int choix, double* elt_mm, double xref, double yref, double* dist_x,
                                 double* dist_y, int* cas);
// 1 for a displacement kind outside 1 to 5 (the frame is then only normalised).
int gd_calcul_fca_fenetre(int cas, double dist_x, double dist_y, double* elt);
