// The element commands: mirror, break, plane-plane intersection, attributes and groups, and the
// internal discontinuity treatment. Each command takes the function code and an unused window
// and returns the next function code; each re-execution takes its code and the element.
#pragma once

// --- Mirror (ge_man11): typdef 3360, re-executed by code 225 ---

// The axis of the last mirror (0 at start-up), repeated by code 227.
extern int poi_droite_sym;
// The window in which that axis was picked (0 at start-up).
__attribute__((visibility("hidden"))) extern int num_fenetre;

// 226 picks the axis then the element, 227 the element about the remembered axis. 227, the
// code chosen instead of a pick, or 0.
int miroirgeom(int nofo, int fen);
// Writes the mirrored element of source p2 about axis p0: a new one into *noelt (ajoutbdd 1)
// or the history of *noelt again (0). 0, or 6 when no element can be added.
int ecrit_miroirgeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int p0, int p2, int* noelt);
// Recomputes mirrored element ind. 0, 119 without history, 158 when the axis or the source
// cannot be read in the element's plane, 71 for a source whose points the nine values do not
// hold, 66 for an axis of no length (the source's points are then kept unmirrored). On an
// error the element no longer exists (its bite flag is cleared).
int exec_miroirgeom(int nofo, int ind);

// --- Break (ge_man21): typdef 3380 + variant, re-executed by code 256 ---

// Picks a line or an arc, then the break point. nofo after a break was tried, the code chosen
// instead of a pick, or 0.
int casse_elt(int nofo, int fen);
// Adds piece m (0 start to point, 1 point to end) of the break of p0 at pt (3 doubles; radius,
// angle in degrees and z for variant 1), p1 and m1 the element that gives the point (p1 < 0:
// none). 0, or 6 when no element can be added.
int ecrit_casse_elt(int typdef, int nplan, int p0, int p1, int m, int m0, int m1, double* pt, int* noelt);
// Recomputes piece ind. 0, 119 without history, -30003 for an unknown variant, 100 when the
// point does not lie strictly inside the broken element, or the error of the point services.
int exec_casse_elt(int nofo, int ind);

// --- Plane-plane intersection (ge_man51): typdef 1288, re-executed by code 248 ---

// Asks two planes and adds their common line. nofo after an intersection was tried, the code
// chosen instead of a plane, or 0.
int plan_inter_plan_geom(int nofo, int fen);
// Adds the line element of planes plan_ref1 and plan_ref2, lying in the second. 0, or 6.
int ecrit_plan_inter_plan_geom(int typdef, int fen, int plan_ref1, int plan_ref2, int* noelt);
// Recomputes line ind. 0, 119 without history, the projection's error, or 258 for parallel
// planes; the line is left as it was on an error.
int exec_plan_inter_plan_geom(int nofo, int ind);

// --- Attributes and groups of the selected elements (ge_man42) ---

int chge_couche(int nofo, int fen);   // 505: layer
int chge_force(int nofo, int fen);    // 535: drawing-sheet level
int chge_couleur(int nofo, int fen);  // 506: colour
int chge_trait(int nofo, int fen);    // 517: line type
int creation_groupe(int nofo, int fen);    // 537: a new group
int annulation_groupe(int nofo, int fen);  // 538: out of their group
int modf_altitude(int nofo, int fen);      // 510: message 7, 0
// The selection handshake of these commands: true with a selection to act on (any selection
// with toute, else only one made for nofo), *fen its window; otherwise a selection made for
// another command is cleared, nofo_select takes nofo and false is returned.
__attribute__((visibility("hidden"))) bool selection_acceptee_geo(int nofo, bool toute, int* fen);

// --- Internal discontinuity treatment (ge_man31) ---

// Code 556: cleans the selected lines, arcs and curves of one plane. 0, 500 for a selection,
// or the code chosen by the user.
int traitement_discontinuites_interne_logiciel(int nofo, int fen);

// --- Stretching (ge_man61): the marked points, segments, arcs and blocks caught by a box ---

// 272, 274: a box, then a segment whose start and end give the displacement; the ends inside
// the box follow it and the stretched elements lose their history. nofo after a stretch, 0
// when ended, or the code chosen instead of an answer.
int stretchinggeom(int nofo, int fen);
// 290: a box, then the caught elements follow the cursor until a click fixes them; any other
// answer undoes what moved. nofo after a stretch or a step back, 0 when ended, or the code
// chosen instead of an answer.
int stretchinggeom_dynamique(int nofo, int fen);
// Moves the elements of the running dynamic stretch by vt (3 doubles of plane npref) and
// records the undo as the reload of the piece saved before; nothing outside that command. 0.
int effectue_stretchinggeom(int npref, double* vt);
