// Hatching of zones of the parameter plane through the element buffer, and the moves of
// polygons into the buffer and back (patch faceting).
#pragma once

#include "tk_typ.h"

// Polygons into the buffer as segment entries (kind 2, layer 1, colour 1), a gap (kind 0)
// between two polygons; *first .. *last the entries. 0, 6 when full, or the append's code.
int lpg_tam(LPG3 lpg, int* first, int* last);
// Entries first .. last (arcs cut into chords within tol) back as polylines, a gap ending each.
// 0 or the first failure (out then empty).
int tam_lpg(int first, int last, double tol, LPG3* out);
// Hatch segments first .. last grouped into lines (one LPG3 of 2-point pieces a line); with
// mark_flag 1 about ten segment midpoints go to marks. 0 or TK_MEMOIRE (lines then empty).
int tam_llpg(int first, int last, LLPG3* lines, int mark_flag, PG3* marks);
// Hatches the zone (outer contour, then holes) at angle with the spacings; with with_paths the
// lines linked into paths as well. Runs in the caller's buffer when one is allocated (removing
// only its own entries afterwards), else in one of its own. tolC is tolmC while the hatcher runs.
int hachure_uv(LPG3 zone, int link_factor, double angle, int with_paths, LD spacings, LPG3* paths, LLPG3* lines);
// Hatches a zone of the parameter plane: spacings as differences of the x of positions, or
// (from_positions) absolute positions across the zone; scaled works at 100 times the unit
// square. The zone is not changed. The status of the hatching.
int hachurer_lpg(PG3 positions, LPG3 zone, int link_factor, double angle, int from_positions, int with_paths,
                 int scaled, LPG3* paths, LLPG3* lines);
// Frees the arrays of an iso-curve of kind 1 to 5 (3 or 4 doubles a point, knots for 3 and 4). 0.
int iso_free(int kind, double* points, double* knots, int point_count, int knot_count);
