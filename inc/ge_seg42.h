// Stretched elements: the writer of their record and their re-execution (code 273).
#pragma once

#include "bd_glo.h"

// Writes a stretched element: tri gives the source (p0), the mode (m0: 1 start, 2 end, 3 both)
// and the vector element (p1). nouveau 1 appends a copy of the source into *elt; 0 rewrites the
// record of *elt. 0, 6 when the table is full (*elt then the no-element value), 8 when a record
// array cannot be given.
int ecrit_stretchinggeom(int nouveau, int typdef, TRIPLET tri, int* elt);
// Recomputes a stretched element from its record; 0, 119 without record, 158 when the source no
// longer exists.
int exec_stretchinggeom(int nofo, int elt);
