// Polygon constructions: breaking a polygon at an inner vertex, the polygon along a profile and
// the closed polygon between two elements, with their writers and recomputations.
#pragma once

#include "bd_eta.h"
#include "bd_glo.h"

// The break command (elt not used): code after a break, 0 after an error or a cancel, or the
// function chosen instead of a pick.
int cassepolygone(int code, int elt);
// Recomputes broken piece elt from its source: 0, 119, 158 (the source is gone or has no inner
// vertex any more), 8 (no memory).
int exec_cassepolygone(int code, int elt);
// Writers of kinds 30530 (on a profile, with its display state) and 30531 (between two
// elements): 0, or 6.
int ecrit_polygone_profil(int is_new, int trait, int couche, int colour, int plan, double deviation,
                          ETAT eta, TRIPLET ref, int* elt);
int ecrit_polygone_2elements(int is_new, int trait, int couche, int colour, int plan,
                             double deviation, TRIPLET refs, int* elt);
// Recomputes the vertices of a polygon of kind 30530 or 30531: 0, 119, 518, or -30003 for another
// kind; on failure the previous vertices stay and the existence flag is cleared.
int exec_polygone(int code, int elt);
// The closed vertex list between e1 and e2 in plane plan: 0 with *n points in *pts (the caller
// frees 24 *n bytes with freeC), or 518. The profile links and reversal flags of e1 and e2 are
// as they were.
int calcule_polygone_2elements(int mode, int plan, int e1, int m1, int e2, int m2, double deviation,
                               int* n, double** pts);
// P0, P1, Q0, Q1 (12 doubles): 1 when the second element must be run backwards.
int inversion_sens_elt_polygone(double pts[12]);
