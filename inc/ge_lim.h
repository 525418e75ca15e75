// Pieces of rectangles and oblongs, unlimited lines and circles from limited elements, and
// re-passed elements: their writers and executors.
#pragma once

// Appends a copy of source as a piece of it: record typdef, 246, 1, one reference naming source
// (z = altitude) and option at modifier 1; type 3 for the half-circle kinds, else 2. 0, or 6
// with *elt = MAXELT_gen when the table is full.
int ecrit_illim_2_lim(int typdef, int trait, int couche, int ngda, int groupe, int couleur,
                      int plan, int source, int option, double altitude, int* elt);
// Recomputes piece e from the current corners of its source: 0, 119 without a record, 158 when
// the source's slot is gone, -30003 for a kind not served. A degenerate piece is kept without
// existence.
int exec_illim_lim(int nofo, int e);
// Appends a copy of source as its unlimited form: record 3370, 243, 1; type 5 for a segment,
// else 6. 0, or 6 with *elt = MAXELT_gen.
int ecrit_lim_illim(int couche, int ngda, int groupe, int couleur, int plan, int source, int* elt);
int exec_lim_illim(int nofo, int e);
// Appends a copy of p0 re-passed between two points: record typdef, 242, 3. 0, or 6.
int ecrit_repassage(int typdef, int trait, int couche, int ngda, int groupe, int couleur, int sens,
                    int plan, int option, int p0, int p2, int p3, int p4, int p5, int m2, int m3,
                    int m4, int m5, double alt1, double alt2, int* elt);
int exec_repassage(int nofo, int e);
