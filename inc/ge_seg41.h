// Segment joins in L and T: the calls of the block joins, the writer of a join element, the
// joined segment and the re-execution (code 30510).
#pragma once

// An extremity code of the callers as an end: 2 gives 1 (end), 1 gives 0 (start), otherwise 1
// from 5000 on, else 0.
int encode_modificateur_segment(int extremite);
// L join of segments a and b, each at its extremity; T join of a onto element b with b's
// intersection mode. 0, or the error (shown when rapport is set).
int appel_executable_raclseggeom(int nplan, int nofo, int a, int ext_a, int b, int ext_b,
                                 int rapport);
int appel_executable_ractseggeom(int nplan, int nofo, int a, int ext_a, int b, int mode_b,
                                 int rapport);
// Writes a join element: nouveau 1 appends a copy of a into *elt, 0 rewrites *elt's record. 0,
// or 6 when the table is full (*elt then the no-element value).
int ecrit_raclseggeom(int nouveau, int nplan, int a, int fin_a, int b, int mode_b, int* elt);
// Segment a with its end fin_a (0 start, 1 end) moved to its meeting with b, unless the meeting
// lies beyond the other end: pts receives start and end. 0 or the intersection's error.
int calcule_raccord_segment(int nplan, int a, int fin_a, int b, int mode_b, double* pts);
int exec_raclseggeom(int nofo, int elt);
