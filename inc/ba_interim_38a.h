// Text and dimension services of the dimensioning and text family that the drawing of texts and
// dimensions calls; interim bodies in 3d/base/ba_interim_38a.cpp.
#pragma once

// Canonical form of text element ind: the 3 frame corners copied into fca (9 doubles), the
// element's own byte, real and point (3 doubles each) arrays and their counts (null and 0 when
// absent). 0.
int lit_fca_texte(int ind, double* fca, int* nb_bit, unsigned char** tab_bit, int* nb_reel, double** tab_reel,
                  int* nb_pnt, double** tab_pnt);
// Length of one line of text in the font at height hautc and width ratio ratiot; flag_cote 1
// leaves the exclamation marks out first.
double calc_long_text(char* text, double hautc, double ratiot, char* font, int flag_cote);
// Frame of a text line from its attachment point (xr, yr): base start, height, top end,
// character width, base end, mode. 0.
int calcul_cadre(double xr, double yr, double hautc, double ratiot, double anglet, double dist, int mod_attache,
                 double* elt1);
// Enlarged frame cadre of the frame elt (changed in place): raised and lowered characters, slant
// and a margin of 0.2 x |hautc|; z of the corners 0. 0.
int prepa_cadre_texte(double* elt, double hautc, double direction, double italic, int flag_expo, int flag_indice,
                      double* cadre);
