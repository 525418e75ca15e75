// Direction vectors: the tangent of one element and the vector between two referenced points.
#pragma once

// Unit tangent of elt where vmod says (2/12 end, 3/13 middle, else start; above 9 reversed) and
// the point where it is taken, in the frame of plan; 0, 117 or 233.
int calcul_vecteur(int elt, int vmod, int plan, double vec[3], double pt[3]);
// vec = Q - P, P the intersection of e0 and e1 (or the point of e0 alone), Q that of e2 and e3.
int calcul_vecteur_2points(int mode, int plan, int e0, int m0, int e1, int m1, int e2, int m2, int e3,
                           int m3, double vec[3]);
// The same, keeping the vector passed in when a point has no element.
int calcul_vecteur_2points_valnum(int mode, int plan, int e0, int m0, int e1, int m1, int e2, int m2,
                                  int e3, int m3, double vec[3]);
// P and Q the designated points of e0 and e2 alone; the vector passed in as the fallback.
int calcul_vecteur_2extremites_valnum(int mode, int plan, int e0, int m0, int e2, int m2, double vec[3]);
