// Construction of linear dimensions: the measured value, the placement of the dimension line and
// of its text, and the built drawing of the dimension from its record and references.
#pragma once

#include "ba_cot.h"

// Builds the drawing into cot: tab_bit, tab_reel, tab_ch80 and tab_ch20 are already held; takes
// tab_pnt (11 points) and tab_seg (nb_seg x 4 doubles) from mallocC. Half dimensions may change
// typfleche1 or typfleche2. 0, or 6 when memory runs out (then no array of its own is held).
int construit_cote_lin(COTATION* cot, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3);
// Aligned (0), horizontal (1) or vertical (2) from the points and the position pclic; the matching
// reference direction in elt (9 values). 0.
int determine_cas_cote_lin(double* pt1, double* pt2, double* pclic, int* cas, double* elt);
// Measuring angle of case itype (0 aligned, 1 and 3 along e3, 2 and 4 across it) in [0, 2 pi);
// 1 with ang 0 when the direction is not longer than tolC or itype is unknown.
int calc_ang_cot_lin(int itype, double* e1, double* e2, double* e3, double* ang);
// The value measured along the angle of itype, at the scale of the piece; 1 when the angle is undefined.
int calcul_cot_lin(int itype, double* e1, double* e2, double* e3, double coef0, double coef1, double* longd);
// Offset of the dimension line from e1 and the text shift for the position (xref, yref) and the
// text offset dy; sens -1 when e2 lies before e1 in reading order. 1 when the angle is undefined.
int calcul_distmod_cot(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                       double* dist, double* dx, int* sens);
// The text shifts for a kept offset dist; 1 when the angle is undefined.
int calcul_dymod_cot(int itype, double xref, double yref, double dist, double* e1, double* e2, double* e3,
                     double* dx, double* dy);
// The signed offset of the nearer point when both lie on one side of the position; else 0. 0.
int calcul_distmin(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                   double* distmin);
// The text shifts for measuring angle ang; 0.
int calcul_dy_cotlin(double ang, double xref, double yref, double dist, double* e1, double* e2, double* dx,
                     double* dy);
// Height of the opening whose edge the two references designate into hautd; else hautd is kept. 0.
int traite_hauteur_ouverture(int nplan, ELT_COTATION e1, ELT_COTATION e2, double* hautd);
// The corner of an opening's face facing corner npt1 and that face (-1 and -1 for no corner); 0.
int recup_pnt_face(int npt1, int* npt2, int* nfa);
// 1 when the two facing corners name one edge of one face of the opening, else 0.
int test_validite_point(int nfa1, int nfa2, int npt1, int npt2);
