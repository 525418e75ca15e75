// Cutting of 3D polylines by an axis-aligned rectangle of the xy plane, z carried along, and
// the look-up of a polygon among polygons that may hold it.
#pragma once

#include "tk_typ.h"

// Every polyline (open, close flag not read) of every list of src split by the rectangle: src
// keeps the pieces outside, dst (empty on entry) gets one list per source list with pieces
// inside, in source order. A point within tolmC outside counts as inside. 0 or the first
// failing code (-12350), src and dst then holding what was built; both the caller's to free.
int decouper_llpg_par_rectangle(LLPG3* src, P2 min, P2 max, LLPG3* dst);
// 1 with the entry point (nearer to a in xy) in first and the exit in second, for a segment
// whose ends lie outside the rectangle and which crosses it; else 0.
int decouper_seg_par_rectangle(P3 a, P3 b, P2 min, P2 max, P3* first, P3* second);
// b pulled back along b-a onto the rectangle, a being inside. Always 0.
int clip_seg(P3 a, P3* b, double xmin, double xmax, double ymin, double ymax);
// 1 with index = the first polygon of list that holds pg, 0 (index 0) when none does, or
// -12350.
int pginlpg(PG3* pg, LPG3* list, int mode, int* index);
