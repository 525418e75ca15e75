// The solid of a closed profile extruded over a depth, its side faces following the draft orders
// of the profile's elements, built from the element buffer's bottom and drafted top profiles.
#pragma once

#include "kit.h"

// One buffer element as a kit edge in *edge: typ 2 a line (sens 0 from P0 to P1, 1 from P1 to
// P0), 3 the counter-clockwise arc from P0 to P1 about P2 (sens 0 run that way, 1 the other),
// -1 the arc from P0 counter-clockwise to P1 about P2 whose radius goes from P0's distance to
// P1's in proportion to the angle (sens not used). fca: P0, P1, P2. 0, or 438 when the kit
// fails or the type is another (*edge is then left null).
int cree_edge_tam(int typ, const double* fca, int bsens, EDGE** edge);

// The solid of the profile that starts at element pdep (to its end; pfin is not used), on plane
// nop, extruded by the signed depth prfd: the top at alt + prfd, or at each element's own height
// + prfd when alt is infiniC. In *body, the caller's, on success only. 0, 6 (the buffer is full),
// the buffer's, the profile projection's or the draft computation's code, or 438 (a kit
// operation failed).
int a6_cree_body_depouille(double alt, double prfd, int pdep, int pfin, int nop, BODY*& body);
