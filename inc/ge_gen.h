// Elements written from recorded values: the generic geometry writer and the point rewrite of
// the positioned piece insertion (function code 1099, lecture_plan_positionnement in ap_svc.h).
#pragma once

#include "bd_glo.h"

// Writes a point (202), segment (212), circle (230), arc (232), three-point arc (234) or text
// (492) with its history from generic arrays: ent the integers (0 creation flag, 1 typdef, 2 a
// kind's integer, 3 line style, 4 layer, 5 colour, 6 level, 7 group, 8 plane, 9 a kind's
// integer, 10 option word), mod four modifiers, dou the doubles, str the text and font, tri up to
// three point references. The element written, 0 when the writer gave a message number or the
// code writes nothing, or the writer's negative error.
int ecrit_geom_general(int code, int* ent, int* mod, double* dou, char str[][256], TRIPLET* tri);
// Rewrites point element elt in plane plan from its references: kind 1000 without element, 1090
// on one element, 1070 on two; its attributes kept. 0, or 231 when elt is not a point.
int reaffecte_point(int elt, int plan, int p0, int m0, int p1, int m1, double pt[3]);
