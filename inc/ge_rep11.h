// The point-to-point construction: a profile drawn as a chain of steps, each point the crossing
// of two hidden construction lines, each visible piece a re-pass of one of them, dimensioned so
// that changing a dimension recomputes the chain.
#pragma once

// The entries (function codes 258 and 728) and their dialogue; the next function code.
int point_a_point_geom(int nofo, int fen);
int point_a_point_bloc(int nofo, int fen);
int moni_point_a_point_geom(int nofo, int fen, int bbloc);

// One step of kind typdef (1 to 5): writes its lines, dimensions and re-pass (or block, or
// segment) and moves *p0, *p1, *prefv, *prefh, *pbloc; 0 or the first error, at once.
int cree_point_a_point(int typdef, int bbloc, int f1, int nplan, int iclav, int relatif, int* p0,
                       int* p1, int pfin0, int mfin0, int* prefv, int* prefh, int* pbloc,
                       double* trnum, double* elt, int* noelt);

// Hidden construction lines (type 5), written and computed: 0 or the error, *noelt the line.
int cree_droite_volee_angle(int nplan, double* pt, double ang, int* noelt);
int cree_droite_point_angle(int nplan, int p0, int m0, double ang, int* noelt);
int cree_droite_parallele(int nplan, int p0, int m0, double dist, int* noelt);
int cree_droite_inter_angle(int nplan, int p0, int p1, double angle, int* noelt);
// The re-pass of line p0 from the crossing of p1 and p2 to that of p3 and p4; 0 or the error.
int cree_repasse(int nplan, int p0, int p1, int p2, int p3, int p4, int* noelt);
// A linear dimension between the crossings (p1, p2) and (p3, p4) of the step elt, or an angular
// one between lines p1 and p2 with its text at pt; 0 or the error, the dimension deleted on
// failure and *noelt then the no-element value.
int cree_cote_lineaire(int itype, int nplan, int p1, int p2, int p3, int p4, double* elt,
                       int* noelt);
int cree_cote_angulaire(int nplan, int p1, int p2, double* pt, double* elt, int* noelt);

// The canonical form of a line-like element (a block by its edges 0 and 4), zeros first: 0.
int fca_elt(int elt, double* fca);

// Changes the value of dimension ind and recomputes the chain from the line it measures: 0, or
// the answer of the value prompt when it is neither 0 nor 17.
int moni_modif_point_a_point_geom(int ind);
