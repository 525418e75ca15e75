// Edges of a solid element read as the program's own geometry, and pick modifiers (edge number
// x 10 + end code; end codes 0 and 1 keep the edge's order, 2 reverses it). Every reader gives 0,
// or 1 when the element holds no body, the edge does not exist or its curve has no such shape.
#pragma once

struct COURBE;

// The core reader of edge `arete` of element elt. With coef > tolC only *p1 is written: the
// point at that ratio of the parameter range; otherwise p1, p2 are the ends in the order of
// `bout`. *type and fca (nine doubles) take the shape of an element of the same kind: 2 segment,
// 63 arc, 66 circle, 103 curve; `courbe` (initialised by the caller, who frees it) its curve
// record for circles, arcs and curves. Any output may be null.
int a6_lit_tous_modf(int elt, int arete, int bout, double coef, double* p1, double* p2, int* type, double* fca,
                     COURBE* courbe);
// Type, coordinates and the curve record, which the caller keeps; the end code is ignored.
int a6_lit_elt(int elt, int modif, int* type, double* fca, COURBE* courbe);
// The ends ordered by the modifier in fca[0..5]; fca[6..8] the third point of the edge's shape.
int a6_lit_extrema_eltgeo(double* fca, int modif, int elt);
// The ends of edge number `arete` in the edge's own order.
int a6_lit_ordre(int elt, int arete, double* p1, double* p2);
// *modif = arete x 10, plus 1 when pt lies within tolC of the edge's end; 0 or the reader's error.
int a6_recode_modf(int elt, int arete, const double* pt, int* modif);
// The number of edges of the element's body; 0 without a body or when the kit fails.
int a6_lit_nb_arete(int elt);
