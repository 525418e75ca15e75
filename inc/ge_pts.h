// Point references and points on elements: option words, characteristic points, points at a
// fraction, designated points and the resolution of a point reference.
#pragma once

#include "bd_glo.h"

// Option words: bit n is worth 2 to the power n (bits 0 to 30).
int encode_modalt(int bit, int on, int* word);  // 1
int decode_modalt(int bit, int word);           // 1 when the bit is set

// Validity mode of the services below: negative no test, 0 `valid_elt`, positive `refer_elt`.
// plan is the work plane in whose frame the results are given.

// Start, end and third point of elt (9 doubles); the point count of its type, 0 on failure with
// pts untouched.
int carac_1elt(int mode, int plan, int elt, int mod, double* pts);
// The point at fraction coef (strictly between 0 and 1); 1, or 0 with pt untouched.
int point_coef_1elt(int mode, int plan, int elt, int mod, double coef, double* pt);
int milieu_1elt(int mode, int plan, int elt, int mod, double* pt);
// Cartesian values, or with polar a radius and an angle in degrees; 1.
int point_sanselt(int mode, int polar, double c1, double c2, const double* val, double* pt);
// The point of elt that *mod designates; 0, 158 invalid element, 71 type or modifier not
// served, 117 no conversion into plan. A point element has *mod set to 1.
int point_extrem1elt(int mode, int plan, int elt, int* mod, double* pt);
// The corner of window element elt that mod designates; 0.
int lit_point_fenetre(int elt, int mod, double* pt);
// The point that ref describes, copied into pt whatever the answer; 0 or a message number.
int point_triplet(int mode, int polar, int plan, TRIPLET ref, double* pt);
