// Constructions of the dimension kinds that the re-execution of a dimension calls, until the
// dimension commands are written; interim bodies in 3d/geo/ge_interim_42b.cpp.
#pragma once

#include "ba_cot.h"

// Each fills the built drawing of cot from its references; 0 or an error.
int construit_cote_lin(COTATION* cot, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3);
int construit_cote_angle(COTATION* cot, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3);
int construit_cote_axe(COTATION* cot, ELT_COTATION e1, ELT_COTATION e2);
int construit_cote_pro(COTATION* cot);
// A long segment through (x, y) of direction (dx, dy): two points of 3 doubles in seg. 0.
int rend_seg_infini(double x, double y, double dx, double dy, double* seg);
