// Measurements of profiles, angles, ISO fits, tool paths and the date.
#pragma once

// Profile length, area and centre of gravity (codes 407 to 409).
int mesure_lgt_surf_cg(int nofo, int fen);
// Area (the integral of y dx along the travel) and centre of gravity of the closed profile of
// element itab: 0, 6 no free buffer slot, 92 the profile does not close, or the code of the
// buffer allocation, of the projection or of the computation.
int calcul_surf(int itab, double* surf);
int calcul_grav(int itab, double* xg, double* yg);
// Smallest and largest arc radii of the chain of itab into string item 59; *ind1, *ind2 the
// arcs that have them and *color their group colour, or left as they were without arcs. 0.
int analyse_profil_cree(int itab, int* ind1, int* ind2, int* color);
// ".", "?" and "=" become blanks, then the text is trimmed in place. 0.
int ote_point(char* ligne);

// Angle between two lines, at a vertex of three points, or the opening of an arc (code 405).
int mesure_angle(int nofo, int fen);
// raz 1: real item 175 = 0 and string item 59 empty; raz 0: the angle ang in degrees and its
// degrees-minutes-seconds text; both items redisplayed. 0.
int affecte_var_panel(int raz, double ang);

// Date and time on the message line (code 411); 17.
int mesure_date_heure(int nofo, int fen);
// Limits of the ISO fit typed by the user (code 401): 0, or the answer that ended the input.
int mesure_tol_iso(int nofo, int fen);
// Length of a picked tool path (code 406): nofo after a measurement, 0 when cancelled.
int mesure_longueur_trajet(int nofo, int fen);
// The length of path ind_pro / ind_cyc: always 0 here, the paths being the machining module's.
int longueur_trajet(int ind_pro, int ind_cyc, double* long_traj);
// Length of the path move elt (9 doubles) of kind itype (1 positioning, 2 straight, 3 arc or
// helix, 4 without length), run from start to end when sens is 1, seen from the tool position
// elt_prec (3 doubles, moved to the end of the move); a positioning before or after adds the
// straight connection to the move's first point. 0.
int calc_long_elt(int itype, int sens, double* elt, int itype_prec, int sens_prec, double* elt_prec,
                  double* dist);
