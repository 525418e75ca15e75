// Splitting of an axis-parallel rectangle around rectangular openings into rectangular pieces.
#pragma once

// Edge kinds of the pieces.
#define FA_ARETE_OUVERTURE 0  // along a side of an opening
#define FA_ARETE_BORD 1       // on the border of the outer rectangle
#define FA_ARETE_INTERNE 2    // between two pieces

// The part of outer (4 corners, 8 doubles; corners 0 and 2 opposite) not covered by the
// point_count / 4 inner rectangles (4 corners each, taken as their boxes), as counter-clockwise
// pieces sharing their vertices. sizes (one per piece), indexes and edge kinds (one per vertex of
// a piece: the edge to the next one) and points (x, y per vertex) come from mallocC, the caller
// frees them with freeC at those sizes; none when no piece is left. corners: the vertices of
// the outer corners (low x, low y), (high x, low y), (high x, high y), (low x, high y).
// 0, or -12350 with nothing allocated.
int eclater_rectangle(double* outer, int point_count, double* inner, int* piece_count, int* vertex_count, int** sizes,
                      int** indexes, int** edge_kinds, double** points, int* corners);
