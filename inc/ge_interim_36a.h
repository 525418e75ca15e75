// Services of the block, solid, curve, profile and helix libraries that the point, tangent and
// display-cache services call: interim bodies that read nothing until their families exist.
#pragma once

// Blocks (zvgeo): 1 when read, 0 when not.
int lit_arete_modif(int elt, int mod, double* pts);
int lit_points_arete(int n, int edge, double* start, double* end);
int lit_points_arete_grp(int member, int group, int edge, double* start, double* end);
int trouve_aieul_bloc(int elt);
// Solid objects (zvacis).
int a6_lit_fca(int n, int modif, int* type, double* pts);
int a6_lit_modf(int elt, int mod, double* pt, double* work);        // 0 when read
int a6_point_coef(int elt, int mod, double coef, double* pt);       // 0 when read
int trouve_aieul_acis(int elt, int option);
int trouve_trisaieul_acis(int elt, int option);
// Curves (zvco): 0 with the start, end and middle of a curve element.
int lit_extrema_courbe(double* pts, int elt);
int lit_extrema_courbe_grp(double* pts, int member, int group);
