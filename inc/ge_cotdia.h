// Diameter and fillet-radius dimensions (kind 21): the built drawing of a stored dimension and the
// placement helpers of its dialogue and rubber band. Angles are radians in the dimension's plane.
#pragma once

#include "ba_cot.h"

// Builds the segments, arrow points, arrow direction and text of a diameter or radius of the
// circle or arc e into cot (tab_bit, tab_reel, tab_ch80 and tab_ch20 prepared by the caller;
// tab_pnt and tab_seg allocated here). 0, or 6 when memory runs out (what was allocated stays
// in cot for the caller to free).
int construit_cote_diam_conge(COTATION* cot, ELT_COTATION e);
// The value shown: the radius of fca (twice it unless specif is 1) in the units of the piece. 0.
int calcul_diam_rayon(int specif, double* fca, double* value);
// Line angle and text-foot distance for a text picked at (x, y) lying d off the line; 1, or 0
// when the pick leaves no placement.
int calcul_ang_diam_conge(int typdef, double* fca, double d, double x, double y, double* ang, double* len);
// (x, y) split into its distance along the line of angle ang and its offset from it. 0.
int calcul_dy_diam_conge(double x, double y, double ang, double* fca, double* len, double* dy);
// Arrow point of the line of angle *ang on the circle or arc, *ang corrected so that the line
// meets the element; leader: text foot, shelf length, arrow point, signed radius, final
// direction, text-foot abscissa (9 doubles). 0.
int struct_ang_conge(int typdef, double* fca, int side, double* ang, double lh, double len, double* leader);
// Shelf length and distance along the line for a leader ending at (x, y). 1.
int calcul_lhori_diam_conge(double cx, double cy, double ang, double dy, double x, double y, double* lh,
                            double* len);
