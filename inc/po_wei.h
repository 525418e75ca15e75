// Polygon conversions, segment boxes and the polygon-list intersections of the contour geometry.
#pragma once

#include "tk_typ.h"

// 2D copy (x, y) of the polygon with its close value, in blocks of 50; 0 or -12350.
int PG3_pg2(PG3 pg, PG2* res);
// 3D copy of the polygon at height z with its close value, in blocks of 50; 0 or -12350.
int PG2_pg3(PG2 pg, PG3* res, double z);

// Segment boxes of a polygon: its points in groups (one group below 50 points, else n / 50 + 1
// groups of n / groups points, the last taking the rest), each group's end (exclusive), its box
// corners, and the box of the whole polygon; the lists at exact size. 0 or -12350.
int PG2pgsegsbox(PG2* pg, LI* fins, PG2* cmin, PG2* cmax, P2* bmin, P2* bmax);

// Overlay of the polygons by the Weiler core (all marked closed; a polygon labels the right-hand
// side of its edges, flag 1 only reverses it inside): res gets three lists at z 0, [0] the
// exterior faces (outer boundaries of the union clockwise first, then its holes
// counter-clockwise), [1] the covered faces (inside some polygon along every edge), [2] empty.
// 0, -12350, or -1 when a face walk failed (nothing allocated).
int PG2W_inter3(LPG3* lpg, int nflags, int* flags, LLPG3* res);

// Overlay of every polygon of every group (all marked closed): res gets two lists at z 0, [0] the
// exterior faces of the whole overlay, [1] its covered faces that lie inside the material of
// every group. 0, -12350, or -1 when a face walk failed (nothing allocated).
int PG2W_intersection(LLPG3 groupes, LLI flags, LLPG3* res);

// Nesting matrix of a list of polygons that do not cross: [a][b] 1 when a lies inside b, 0 when
// not, -1 undecided; [a][a] minus the count of polygons containing a. A matrix of m rows for the
// first m polygons is completed for the others. 0 or -12350.
int PG2_order_lpg_niv(LPG2* lpg, LLI* mat);
// Zones from a complete matrix: each polygon of even depth followed by those inside it one level
// deeper, by depth, then list order. 0, or -12350 (the matrix then freed).
int PG2_order_lpg_zon(LPG2* lpg, LLI* mat, LLPG2* zones);

// For each covered face of an overlay of the groups, keep 1 when it lies in the material of
// every group (bounded from inside by one of the group's polygons, or at odd depth in the
// group's nesting), else 0; the containing polygons found by nesting are added to the face's
// ascending numbers (polygon k of the flat list being k + 1). The flags are not read. 0 or
// -12350.
int Weiler_inter_totale(LLPG2 groupes, LLI flags, LPG2 couv, LLI* numeros, LI* garde);
