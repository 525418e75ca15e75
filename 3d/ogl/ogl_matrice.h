// 4x4 matrices of the OpenGL display (column-major: row r, column c at index 4c + r) and element
// boxes (xmin, ymin, zmin, xmax, ymax, zmax) in the element's plane coordinates.
#pragma once

void ogl_matrice_ident(double matrice[16]);
int ogl_matrice_translation(double x, double y, double z, double s[16]);
// Right-handed rotation by `angle` degrees about (x, y, z), as glRotated; -1 for a null axis.
int ogl_matrice_rotation(double angle, double x, double y, double z, double s[16]);
// mt3 = mt1 x mt2; mt3 shares no storage with an operand.
int ogl_mult_matrice4_4(const double mt1[16], const double mt2[16], double mt3[16]);
int ogl_mult_vect_matrice4_4(const double mt1[16], const double mt2[4], double mt3[4]);
// Inverse (R^T, -R^T t) of a rigid placement; elements 3, 7, 11, 15 of the source are not read.
void ogl_inverse_matrice_transf(const float matrice[16], float matrice2[16]);
void ogl_inverse_matrice_transf_double(const double matrice[16], double matrice2[16]);
int ogl_calcul_boite_elt(int ind, int nch, double boite[6]);
