// Circles and arcs: the panel state of their dialogues, the circle command (231, 9068), the arc
// command (233, 30503, 30506, 9069) and the arc by centre (298, 9083, 297). The entries are
// declared in ap_cmd.h and the panel handler in ba_maj_svc.h.
#pragma once

#include "bd_glo.h"

// The circle and arc dialogues: indelt is the element limit on creation, the element to rewrite
// on modification. The next function code (the command's own after success, 0 after a failure
// or a cancel, another function's code when one was chosen).
int cerclemoni(int nofo, int indelt);
int arcmoni(int nofo, int indelt);
int arc2centremoni(int nofo, int indelt);

// Writes an arc by centre (type 3) with its record: typdef, 297, 3; the centre, start and end
// records; mod[1] = balt; dou[0] = rayon; isens sets the sarc flag. ajoutbdd 1 appends into
// *noelt, 0 rewrites *noelt's record. 0, or 6 when the table is full (*noelt = MAXELT_gen). No
// geometry is computed; exec_arc2centregeom (ap_cmd.h) computes it from the record.
int ecrit_arc2centregeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                         int couleur, int nplan, int balt, int isens, TRIPLET tri0, TRIPLET tri1,
                         TRIPLET tri2, double rayon, int* noelt);

// An existing circle or arc into the panel items (sets the modification flag); its typdef, 0
// without a record. The write-back clears the flag and stores the radius item in dou[0].
int affecte_state_cercle_arc(int ind);
int reinjecte_state_cercle_arc(int ind);
// The same for an arc by centre: typdef - 1700 (0 without a record) / the new typdef or 0.
int affecte_state_arc2centremoni(int ind);
int reinjecte_state_arc2centremoni(int ind);
// The same for a three-point arc: what the point-reference loaders give.
int affecte_state_arc3points(int ind);
int reinjecte_state_arc3points(int ind);

// Whether a circle, arc or arc by centre is being modified; the end of such a modification.
bool ge_arc_recree();
void ge_arc_fin_recree();
