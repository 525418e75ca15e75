// Dimension service that the drawing of dimensions calls; interim body in
// 3d/base/ba_interim_38a.cpp.
#pragma once

// Canonical form of dimension element ind: the extent (2 points) copied into fca, the element's
// own arrays and their counts (segments of 4, arcs of 6, points of 2 doubles); 0 when read, 1 when
// the element has no such record.
int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, char (**c80)[80], char (**c20)[20]);
