// Point services of the point references used by the point commands, declared here until their
// owners' header exists.
#pragma once

// 1 when bit number bit of word is set, else 0.
int decode_modalt(int bit, int word);
// The point given by values (polar: radius, angle in degrees, z); 1.
int point_sanselt(int mode, int polar, double c1, double c2, const double val[3], double pt[3]);
// The point at fraction coef of the element; 1, or 0 on failure.
int point_coef_1elt(int mode, int plan, int elt, int mod, double coef, double pt[3]);
// The crossing of two elements chosen by the modifiers; 0, or a message number.
int point_inter2elts(int mode, int plan, int e1, int* m1, int e2, int* m2, double pt[3]);
