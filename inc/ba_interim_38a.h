// Text and dimension services of the dimensioning and text family that the drawing of texts and
// dimensions calls; interim bodies in 3d/base/ba_interim_38a.cpp.
#pragma once

// Canonical form of text element ind: the 3 frame corners copied into fca (9 doubles), the
// element's own byte, real and point (3 doubles each) arrays and their counts (null and 0 when
// absent). 0.
int lit_fca_texte(int ind, double* fca, int* nb_bit, unsigned char** tab_bit, int* nb_reel, double** tab_reel,
                  int* nb_pnt, double** tab_pnt);
// Canonical form of dimension element ind: the extent (2 points) copied into fca, the element's
// own arrays and their counts (segments of 4, arcs of 6, points of 2 doubles); 0 when read, 1 when
// the element has no such record.
int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, char (**c80)[80], char (**c20)[20]);
