// Drawing of elements in a developed (helix) plane: sampling to the chord tolerance, mapping onto
// the helix, and the helix box of an element.
#pragma once

// Element elt (trajectory elt when trajectoire is set) in window fen in projection mode 20; 0.
int plhelice(int trajectoire, int mode, double* cadre, int elt, int fen);
// One element of that type and extremity record (start, end, third point); k1, k2 the plane's
// radius coefficients; 0.
int plelt_helice(int type, double* pts, int fen, double* cadre, double k1, double k2, char* nom);
// With boite set the samples only widen the box (xmin, ymin, zmin, xmax, ymax, zmax); 0.
int traite_helice_pnt(int type, int boite, double* pt, int fen, double* cadre, char* nom, double* xmin,
                      double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
int traite_helice_seg(int boite, double* seg, int fen, double* cadre, double tol, double k1, double k2, char* nom,
                      double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
int traite_helice_arc(int complet, int boite, double* arc, int fen, double* cadre, double tol, double k1,
                      double k2, char* nom, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                      double* zmax);
// Samples of an arc (full circle when complet) of a developed plane: the larger of the counts
// for its own radius and for its extent on the helix; 0.
int calcul_nbpoints_helice_arc_2d(int complet, const double* arc, double tol, double k1, double k2, int* n);
// Widens the caller's box by the element's samples mapped onto the helix; 0.
int cal_max_min_elt_helice(int type, double* pts, double k1, double k2, double* xmin, double* ymin,
                           double* zmin, double* xmax, double* ymax, double* zmax);
