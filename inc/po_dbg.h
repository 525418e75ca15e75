// Diagnostic dumps of the machining geometry: elements of the trajectory or buffer table, raw
// elements, polygons and work elements drawn in the graphic windows, their values printed on
// the standard output. Nothing but the state block's drawing colour changes.
#pragma once

#include "po_con.h"
#include "tk_typ.h"

// Elements first..last of the trajectory table (table 1) or the buffer table (table 2) drawn in
// drawing mode mode; colour -1 each element's own, -2 the colours 9 to 15 in turn. print 1
// prints each one's kind, direction (arcs), coordinates and draft orders. wait_each, wait_end 1
// wait for a key after each element, after the last. An element that cannot be loaded is
// skipped. 0.
int debugg(int mode, int wait_each, int wait_end, int print, int table, int first, int last, int colour);
// One raw element: kind and nine coordinates as the element buffer lays them out. 0.
int debugg_elt(int wait, int print, double* coords, int kind, int colour);
// The edges of a polygon drawn as lines at z = 0, the closing edge not drawn. 0.
int debug_polygone(int wait_each, int wait_end, int colour, PG3 polygon);
int debug_polygone2(int wait_each, int wait_end, int colour, PG2 polygon);
// count raw elements: kind |kinds[i]|, coordinates coords[9 i .. 9 i + 8]. 0.
int debug_brut(int wait_each, int wait_end, int colour, int count, int* kinds, double* coords);
// A point, line or arc work element drawn in window in colour icol_p, at height 0; nothing
// when icol_p is 0.
void trace_elt_p(elt_trav e, int window);
