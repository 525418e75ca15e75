// Elements derived from another one through their history record: the unlimited line or circle
// of a limited element, the pieces of a circle, rectangle or oblong, and re-passed elements.
#pragma once

// Each writer appends a copy of its source with the record and attributes of its kind and
// computes nothing: 0, or 6 with *noelt = MAXELT_gen when the table is full (no element is left).

// Record 3370, 243, 1 naming p0; type 5 for a segment, else 6; the line style stays p0's.
int ecrit_lim_illim(int couche, int niveau, int groupe, int couleur, int nplan, int p0, int* noelt);
// Record typdef (3270 to 3279), 246, 1 naming p0 with z = ralt, balt in mode 1; type 3 for the
// half arcs, else 2.
int ecrit_illim_2_lim(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                      int nplan, int p0, int balt, double ralt, int* noelt);
// Record typdef (3300 + 10 a + b), 242, 3: the base p0, the first end (p2, m2, p3, m3, alt1) and
// the second (p4, m4, p5, m5, alt2), a negative reference left out; balt in mode 1. isens 0
// stores an arc from the second end to the first.
int ecrit_repassage(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                    int isens, int nplan, int balt, int p0, int p2, int p3, int p4, int p5,
                    int m2, int m3, int m4, int m5, double alt1, double alt2, int* noelt);

// The recomputations from the record (nofo unused): 0; 119 without a record (nothing changed);
// 158 when the source cannot be used; 101 for a re-pass end off the base's carrier; -30003 for a
// kind outside the tables; the error of a point service. A failure only clears the existence
// flag; a result shorter than tolC is kept without existence and gives 0.
int exec_lim_illim(int nofo, int ind);
int exec_illim_lim(int nofo, int ind);
int exec_repassage(int nofo, int ind);

// Non-zero when ptfca lies on the carrier (limite 0) or on the element (limite 1) of type itype
// (2, 5 lines; 3, 6 circles) whose canonical form is elt; 0 for any other type.
int pappae_2d(double* ptfca, double* elt, int itype, int limite);

// The re-pass dialogue's helpers. Up to three points of p0 into elt_m and its plane into *npl;
// *typemire 140 for an arc or a circle, 141 for a segment or a line, else left. 0.
int trouve_typemire_rep(int p0, double elt_m[9], int* npl, int* typemire);
// The direction of a re-passed arc from start pm about centre pc and the pick (xref, yref) of a
// window of plane npf, for an element of plane np0: bstate item 2 and its message on key 53. 0.
int trouve_sens_arc(double* pm, double* pc, double xref, double yref, int npf, int np0);
