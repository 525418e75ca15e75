// Work planes of the geometry library: the plane element and its axes group, its re-execution,
// and the name, origin and reference steps the plane commands share.
#pragma once

struct PARAM_MIRE;

// Plane definition types (history integer 0): thousands part, hundreds digit, kind.
enum {
    PLA_ORIGINE_ELT = 11000,     // origin picked on an element, recomputed at every re-execution
    PLA_ORIGINE_TAPEE = 12000,   // origin typed or not asked, kept as stored
    PLA_POINTS_GARDE = 13000,    // plane by points, origin kept
    PLA_POINTS_RECALC = 14000,   // plane by points, origin recomputed
    PLA_REPERE_MIN = 10010,      // 10010 to 10014: the frame itself is stored
    PLA_REPERE_MAX = 10014
};

// Errors of the plane writer and re-execution (positive: message numbers).
enum {
    PLA_ERR_PLEIN = 6,           // no free element (or no free plane number)
    PLA_ERR_HISTORIQUE = 8,      // a history array could not be sized
    PLA_ERR_ALIGNES = 41,        // the three points are collinear
    PLA_ERR_FRENET = 101,        // no Frenet frame at the picked point
    PLA_ERR_SANS_HIS = 119,      // the element has no history record
    PLA_ERR_RAYON_NUL = 510,     // developed plane: both coefficients are zero
    PLA_ERR_CONE = 511,          // developed plane: the two points do not define a cone
    PLA_ERR_ORIGINE = -10001,    // the origin reference cannot be recomputed
    PLA_ERR_POINT1 = -10003,
    PLA_ERR_POINT2 = -10005,
    PLA_ERR_POINT3 = -10007,
    PLA_ERR_GENRE = -11000       // kind outside 10 to 14, or a reference plane of a refused kind
};

// Writes plane element and axes group (five consecutive elements). The new plane takes a number
// that no plane element holds, given back in *iplan (on entry the number of planes); *noelt is
// the plane element. The frame is computed by exec_plan. p0..p7 and modf0..modf7 are the element
// references and modes of the point references ori, pt1, pt2, pt3 in pairs; ang is in degrees.
// 0, 6 (no room: *noelt = MAXELT_gen), 8 (history), or the axes group's result.
int ecrit_plan(int typdef, int* iplan, int frenet_sensdev, int couche, int p0, int p1, int p2, int p3, int p4,
               int p5, int p6, int p7, int pplan, int modf0, int modf1, int modf2, int modf3, int modf4,
               int modf5, int modf6, int modf7, int modf, const double* ang, const double* ori,
               const double* pt1, const double* pt2, const double* pt3, const char* nomp, int* noelt);
// The origin point and three unit axis segments of plane noplan, in its frame. 0, or 6 when an
// element cannot be added (those already added stay).
int ecrit_groupe_axes(int noplan, int couche, const char* nomp);
// exec_plan(nofo, ind), declared in ap_cmd.h, recomputes plane element ind from its history.

// The default name of a new plane into string item 16 and nom (80 characters); 0.
int moni_nom_plan(int cas, char* nom);
// The origin step (when ori is 1) and the reference-plane step of the plane commands. 0 when both
// are done, 35 back from the origin, 17 when the reference is refused and no origin was asked, or
// the input's other answer.
int moni_ref_plan(int ori, int cas, PARAM_MIRE* mire, double* pori, int* p0, int* p1, int* pplan, int* modf0,
                  int* modf1, int* f1, int* typlan, int* nplan);
// Whether a plane of kind typeplan (view typaxe for kind 13) made on reference element poi may
// be made: 0 refused (one exists), 1 accepted, 2 accepted with an axonometric plane present.
// poi is compared with each plane's stored reference-plane element.
int teste_plan(int poi, int typeplan, int typaxe);

// Editing a plane by axes: the history into the panel items and back; the definition type, 0
// when the general part refused.
int affecte_state_plan_naxes(int ind);
int reinjecte_state_plan_naxes(int ind);

// ---- Planes by digitised points.
// The three-point dialogue: 0 when the points are complete, else the answer that ended it (35 at
// the first point). p0..p7 and m0..m7 the references and modes of ori, pt1, pt2, pt3 in pairs;
// *sortie -1 when simple is 0, else the definition type of the plane (typvec 0 or 5).
int moniteur_base_plan3points(int cas, int simple, int* nplan, int* f1, int mess1, int mess2, int mess3,
                              int* p0, int* p1, int* p2, int* p3, int* p4, int* p5, int* p6, int* p7,
                              int* m0, int* m1, int* m2, int* m3, int* m4, int* m5, int* m6, int* m7,
                              int* pplan, int* modf, double* ori, double* pt1, double* pt2, double* pt3,
                              int* sortie);
// A plane through the three points of elt (9 values), the first the origin; *newplan the count of
// planes, then the new plane's number. 0, or the writing or re-execution code, and then nothing
// written stays and *newplan is as it was.
int cree_plan3points_manuel(const double* elt, int* newplan);
// Editing a plane by points or a developed plane; the definition type, 0 when refused.
int affecte_state_plan_digit(int ind);
int reinjecte_state_plan_digit(int ind);

// ---- Revolution and developed planes (planrev, plandev, plan_revol_modif in ap_cmd.h).
// Editing a revolution plane: its height above the reference origin (real item 298); the
// general part's result, 0 when refused.
int affecte_state_plan_revol(int ind);
int reinjecte_state_plan_revol(int ind);

// ---- Section plane (plancou, plan_coupe_modif in ap_cmd.h).
// Editing a section plane: its angle (real item 295) and a typed origin (real items 298 to
// 300); the general part's result, 0 when refused.
int affecte_state_plan_coupe(int ind);
int reinjecte_state_plan_coupe(int ind);

// ---- Frenet plane and plane deletion (planfrenet, supprime_plan in ap_cmd.h).
// Deletes plane noplan with its axes group: 1 done (undo recorded, plane table rebuilt), 0
// refused with message 202 (plane 0 or 1, no such plane, a trajectory or an element in it, or
// another plane made on it).
int supprime_physiquement_plan(int noplan);

// ---- Machining plane (determine_planusinage, exec_planusinage, planusinage_modif in ap_cmd.h;
// calcul_planusinage and calcul_planusinage_matrice in agc_svc.h). The plane element holds the
// axes of the rotary-axis solution chosen for its reference plane (history code 323).
// Finds the machining plane of plane *noplan, or makes one (caspan 1: asking and drawing);
// *noplan its number, *ier 0 or the error code. 0, 17 cancelled, or the panel's answer.
int determine_planusinage_commun(int caspan, int* noplan, int* ier);
// The machining plane of reference element irefpla: *nouveau 0 with *noplan the existing one,
// 1 with *noplan the reference's number when one can be made; *type the solutions found. 0 or
// the error code.
int trouve_planusinage(int caspan, int irefpla, int casref, int* nouveau, int* type, int* noplan);
// The solutions into the panel items; 0.
int init_activite_state(int type, int noplan, double psi0, double teta0, double psi1, double teta1);
// Writes a machining plane and its axes group on reference element pplan with the choice modf;
// *iplan the new plane's number. 0, 6 (no room: *noelt = MAXELT_gen), 8, or the axes group's.
int ecrit_plan_usinage(int* iplan, int couche, int pplan, int modf, const char* nomp, int* noelt);
// Editing a machining plane: the solution chosen (flag items 492 and 493); the general part's
// result, 0 when refused.
int affecte_state_plan_usinage(int ind);
int reinjecte_state_plan_usinage(int ind);
