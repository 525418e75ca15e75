// The uniform bicubic B-spline patch of the faceting code and its list.
#pragma once

#include "tk_typ.h"

// Pole (i, j) is pts.p[i * nbpv + j]; the record owns pts.p.
struct BS3 {
    int nbpu;
    int nbpv;
    PG3 pts;
};

// Holds its poles in exact storage (PG3pgduplicC / PG3pgfreeC); its own array in blocks of 50.
struct LBS3 { int n; BS3* l; };

extern LBS3 BS3lbs0;
