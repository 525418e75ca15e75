// Area and centre of gravity of a closed profile held in the profile buffer, as the profile
// measurements need them until the profile-buffer services are written.
#pragma once

// Entries first .. last: segments (kind 2) and arcs (kind 3), each run from its first to its
// second point; an arc turns counter-clockwise, or clockwise when its entry is so marked.
// *area: the integral of y dx along the travel (negative for a counter-clockwise profile).
// 0; 120 when the running end of last is farther than tolC from the running start of first,
// or an entry cannot be read, or is of another kind.
int surface_tam(int first, int last, double* area);
// The plane centre of gravity of the enclosed region. 0; 120 as surface_tam, and when the
// area is below tolC.
int gravite_2d_tam(int first, int last, double* x, double* y);
