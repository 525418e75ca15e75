// Solids as polyhedra and arrows, for modules that work on them without the kit.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// The faces of a copy of element's body faceted within `tolerance` (the seventh double) into
// polyhedra in `plane`'s frame, appended to *result (not emptied first); *polygons and
// *polyhedra1 are emptied and stay so; `faces` 0 facets nothing. The third int, the other
// doubles and the two double pointers are not used. 0 (also without a body), 1 when the kit
// cannot list the faces, or the first error of the faceting, the division or a plane change.
int facettiser_acisbody(int element, int plane, int inutile, int faces, double d1, double d2, double d3, double d4,
                        double d5, double d6, double tolerance, double d8, double* r1, double* r2, LLPG3* polygons,
                        LLPH* polyhedra1, LLPH* result);
// An arrow on the first face that gives one: a point P of the face's first edge, its surface
// parameters (u, v, 0) in *uv, P in *point and the normal there, against the surface on a
// reversed face, in *normal; one point each, from PG3pgalloc, the caller's. The outputs are
// emptied first and stay empty when no face gives an arrow. 0, 1 when the kit cannot list the
// faces (outputs untouched), or the allocator's code.
int def_pts_fleches_acisbody(char* body, PG3* uv, PG3* point, PG3* normal);
