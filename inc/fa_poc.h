// Ordering of closed profiles into pockets: each outer profile with the islands directly in it.
#pragma once

#include "tk_typ.h"

// tables[0] holds the n profiles' first elements (the other three are not read). pockets (set
// empty first): one list per pocket, the outer polygon's index then its islands', by index.
// 0, or 1 on any failure.
int ordonne_liste_poche(int n, int** tables, int plane, LLI* pockets);
// The polygon of each profile on the plane, arcs cut within chord, through the element buffer
// (allocated and released for each profile; scratch entries of that layer and colour). 0, 6
// when the buffer is full, or the failing code; the list is set empty first.
int pfls_lpg(int n, int* profiles, int*, int*, int*, double chord, int plane, int layer, int colour, LPG3* polygons);
// From the inclusion matrix of order_lpg, the polygons of even depth each followed by the
// polygons one level below inside it, appended to pockets. 0, or 1 (pockets then freed).
int liste_poches_niveaux(LLI* matrix, LLI* pockets);
