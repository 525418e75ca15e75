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
