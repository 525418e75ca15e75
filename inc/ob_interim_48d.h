// Interim outline of a set of elements: the rectangle of their enclosing box.
#pragma once

#include "bd_obs.h"

// Contour slot cobs of obs gets one closed rectangle (5 points) of the box of the set, at its
// lowest z, in colour 1; with cas 0 or 3 obs is reset and fca holds the box. The set: every
// valid visible element (cas 0 or 2), the selected ones (other positive cas), layer -cas
// (negative cas). The arrays come from mallocC and belong to obs. 0.
int calcul_obstacle(int cas, int nplan, int cobs, double toldecoupe, OBSTACLE* obs);
// Frees the arrays of contour slots 0 to 3 and the facet arrays by their counts; the counts
// and addresses stay. 0.
int desalloue_obstacle(OBSTACLE* obs);
