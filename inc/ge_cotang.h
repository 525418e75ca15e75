// Angular dimensions (kind 22): the built drawing of a stored dimension, the radius and angle of
// a picked position, the arc record and the chords of an arc. Lines are two 3D points (6 doubles);
// angles are radians.
#pragma once

#include "ba_cot.h"

// Builds the dimension arc, extension lines, arrows and text into cot (tab_bit, tab_reel,
// tab_ch80 and tab_ch20 prepared by the caller; tab_pnt, tab_seg and tab_arc allocated here).
// Two lines: e0 and e2; three points (typdef 8101 and up): the vertex e0 and the side points e1,
// e2. 0; 51 when the lines give no angle (only tab_pnt then built); 6 when memory runs out (what
// was allocated stays in cot for the caller to free).
int construit_cote_angle(COTATION* cot, ELT_COTATION e0, ELT_COTATION e1, ELT_COTATION e2);
// Radius, angle, text offset and text angle of a dimension through (x, y) with its text d off the
// arc, and the side of the position from each line. 0, or 66, 51, 52 (no vertex), 1, 2 (a line
// too short), 3 (d not below the distance to the vertex), 4 (no radius left).
int calcul_distmod_ang(double x, double y, double d, double* line1, double* line2, double* r, double* ang,
                       double* rmod, double* angmod, int* side1, int* side2);
// Arc record: vertex (2), radius, extension-line starts L1 and L2, three-point flag, start and
// end angle, text angle. 0; the record is zero when the lines give no vertex.
int struct_cot_angle(int specif, int threepts, double* line1, double* line2, double r, double ang, int side1,
                     int side2, double* arc);
// The points p + vector and p - vector, vector = d u oriented by v and side; w = vector / d. 0.
int calc_extrem_cot(int mode, double* p, double* u, double* v, double d, int side, double* pa, double* pb,
                    double* w);
// Distance from the vertex at which the extension line of line starts. 0.
int calc_ligne_dattache(int mode, double* vertex, double* a, double* w, double* line, double r, double* len);
// 1 when the two segments share an end within tolC, *end the shared end of the first (0 start,
// 1 end); 0 otherwise.
int verif_si_adjacent(double* line1, double* line2, int* end);
// A long segment through (x, y) of direction (dx, dy): two points of 3 doubles in seg. 0.
int rend_seg_infini(double x, double y, double dx, double dy, double* seg);
// Chords of the arc of centre and radius r from a0 to a1 (a0 <= a1), appended after the *n
// records of segs, which must have room for them (at most 10). 0.
int decompo_simple_arc(double* centre, double r, double a0, double a1, int* n, double (*segs)[9]);
// The chords of an arc record: start to end angle, or up to the text angle when outside is set.
int cree_seg_decomp_arc(int outside, double* arc, int* n, double (*segs)[9]);
