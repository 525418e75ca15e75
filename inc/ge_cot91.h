// Stacking, alignment and merge of linear dimensions that already exist.
#pragma once

#include "ba_cot.h"

// The commands 413 (stack), 414 (align) and 415 (merge); the element is not read. The next
// function code.
int cote_superpose(int nofo, int elt);
int cote_alignement(int nofo, int elt);
int cote_fusion(int nofo, int elt);
// Puts the dimension line of linear dimension a_deplacer on that of ref (superpose 0), or one
// spacing (rstate 119) beyond it on the side where it lies (superpose 1), and rebuilds it. 0
// when done or when either is no linear dimension; else the error (a message number when
// positive, a system error when negative) with a_deplacer as it was.
int aligne_superpose_deux_cotes(int ref, int a_deplacer, int superpose);
// 1 when the projected points of a and b are within tolC in x and in y, else 0.
int cmp_pts(ELT_COTATION a, ELT_COTATION b);

// The merge step of the merge command: b joined into a when they share a point, in window fen.
// 0 merged (b deleted), FUSION_SANS_POINT when no point is shared or either is no linear
// dimension (nothing changed), else the error with both as they were. Internal to zvgeo.
#define FUSION_SANS_POINT 1
__attribute__((visibility("hidden"))) int fusion_cotes(int fen, int a, int b);
