// Inside the limitation: steps shared by the zone and Weiler files.
#pragma once

#include "tk_int.h"
#include "tk_typ.h"

// The closed unit square of the parameter plane, 5 points; 0 or -12350.
TK_INTERNE int carre_unite(PG3* pg);
// Turns the polygon to the given sense (1 counter-clockwise, -1 clockwise); 0 or -12350.
TK_INTERNE int oriente(PG3* pg, int voulu);
