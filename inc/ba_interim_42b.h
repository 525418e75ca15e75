// Dimension text and point services that the dimension record and storage call, until their
// families are written; interim bodies in 3d/base/ba_interim_42b.cpp.
#pragma once

// Stored text of a dimension: prefix, "!", name, "!", suffix, the three parts trimmed, cut to 20,
// 13 and 20 characters and blanked in place. 0.
int compose_text_cote(char* prefix, char* name, char* suffix, char* out);
// Splits a stored text into its three parts, trimmed (each output holds the whole text). 0.
int decompose_text_cote(char* stored, char* prefix, char* name, char* suffix);
// The point interpreter for pick kind mask: 1 when a point was obtained.
int commun_point_mask(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                      double* pt, int* trouve, int* nplan, int* itab1, int* m0, int* itab2, int* m1, int* typdef,
                      int* nbelt);
