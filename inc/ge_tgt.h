// Tangents, overlengths, arc segmentation, extremity points and ancestors of elements.
#pragma once

// Unit tangent vec and the point pt where it is taken: at_end 1 the end, 0 the start; part 2
// the middle. 0, 3 type without a tangent, 4 zero vector, or the point service's code.
int vecteur_tgt(int at_end, int part, int type, int n, int rational, const double* pts, double* vec,
                double* pt);
// Lengthens a segment or arc end by len, in place; 1.
int calcul_surlong(int at_end, int type, int forward, double* pts, double len);
// Replaces pts by the tangent segment of length len at the chosen end (x and y only); 1.
int calcul_surlong_parallele(int at_end, int type, int forward, double* pts, double len);
// The points of an arc (full: the circle) by count (*n) or by chord deviation; 1 with the list in
// *out (3 *n doubles, the caller frees with freeC), or 0 with *out untouched.
int segmente_arc_cercle(int by_deviation, int full, const double* pts, int reverse, double deviation, int* n,
                        double** out);
int inversion_tab_pole(int n, int dim, double* pts);  // 0
// Start, end and third point of an element or of member `member` of a group (9 doubles); 0, or
// the curve library's code when it cannot read a curve.
int lit_extrema_eltgeo(double* pts, int elt);
int lit_extrema_eltgeo_grp(double* pts, int member, int group);
int lit_extrema_eltgeo_glb(double* pts, int member, int elt);
int lit_extrema_polygone_glb(double* pts, int member, int elt);
int lit_extrema_cercle_glb(double* pts, int member, int elt);
// The element elt was derived from, the first element of its chain of derivations, and the
// same walk through broken pieces, fillet references and joins only.
int trouve_aieul_elt(int elt, int option);
int trouve_trisaieul_elt(int elt, int option);
int trouve_trisaieul_elt_profil(int elt);
int trouve_trisaieul_elt_stretching(int elt);
int trouve_trisaieul_elt_profil_stretch(int elt, int bloc);
