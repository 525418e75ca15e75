// Overall-size dimensioning: the horizontal and vertical extent of the selected elements.
#pragma once

#include "bd_glo.h"

// The attachment of one overall dimension: its low and high extreme points (pd, pf: p0 the
// element, m0 its modifier, p1 and m1 -1, pt the point) with the reference code of each (2 a
// point, 4 a centre, 6 an extremity) and whether each must first be written as a point element.
struct ATT_COT {
    int typdef1;
    int fcreat1;
    int typdef2;
    int fcreat2;
    TRIPLET pd;
    TRIPLET pf;
    double ppos[3];  // picked position of the dimension line
};

// The command (418): 500 without a selection, 0 once run, the code of an answer that left a
// question otherwise (17 becoming 0).
int cote_lin_encombre(int nofo, int fen);
// Offers point fca of element ind (type typel, modifier iext) to the running extremes: pcot[0]
// takes the smallest and largest x, pcot[1] the smallest and largest y; the first point offered
// stays on a tie. 0.
int recherche_extremas(int typel, int ind, int iext, double* fca, int flag_creat, double* xmin, double* xmax,
                       double* ymin, double* ymax, ATT_COT* pcot);
// 1 for the element types that can be dimensioned (1, 2, 3, 6, 8, 100 to 103, 200, 201), else 0.
int entite_ok(int ind);
