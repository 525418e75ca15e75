// Edge and contour records of the Weiler clipper, and the list of contours.
#pragma once

#include "tk_typ.h"

struct Contour;

// One edge piece. lien[end][side]: the next edge around the face on that side, leaving through
// that end (end 0 the start, side 0 the right). An edge whose lien[0][0] is null was merged.
struct Edge {
    P2 deb;
    P2 fin;
    Edge* lien[2][2];
    Edge* suiv;          // next piece of the same input polygon (a closed ring)
    Contour* cont[2];    // by side
    LI reg[2];           // region numbers by side
};

// One contour record, allocated with mallocC; LCONTfree releases reg and the record.
struct Contour {
    LI reg;
    Edge* prem;
    int cote;
};

// Holds contours without copying them; only LCONTfree frees the contours it still holds.
struct LCONT { int n; Contour** l; };

extern LCONT LCONT0;
