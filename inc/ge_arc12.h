// Loops: an arc of a given radius at the crossing of two elements, tangent to both or centred on
// the crossing, with the limited ones trimmed to it (252 to 255, re-execution 251). bouclegeom
// and exec_boucle_geom are declared in ap_cmd.h.
#pragma once

// The intersection modifiers of e1 and e2 with the circle of that radius around the corner: on
// entry the reference signs, on success (0) the modifiers; 1 when one was not found (the other
// keeps its entry value).
int det_modifieur_boucle2(int* m1, int* m2, int e1, int e2, int plane, double corner[3],
                          double radius);

// Writes the loop element (type 3) with its record through the element buffer, then one limited
// element (3390, 244) for each limited element among e1, e2, in consecutive numbers; *loop
// receives the loop. Tangent loops pass (s1, s2, f1, f2, f1, f2) as modf1 to modf6, centred
// loops (M1, M2, -s1, -s2, f1, f2). 0; 6 when the table is full (nothing is written to an
// element that was not added); -10019, -9900, -9003, -9005, -9007, or an accessor's code.
// The caller deletes what was added after a failure.
int ecrit_boucle_geom(int nouveau, int typdef, int trait, int couche, int niveau, int groupe,
                      int couleur, int plane, int e1, int e2, int reference, int mode1, int mode2,
                      double radius, int modf1, int modf2, int modf3, int modf4, int modf5,
                      int modf6, int* loop);

