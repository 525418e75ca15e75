// Distance measurement: distance primitives, the two-element pick, and the minimal distance
// between two points, segments, lines, arcs or circles.
#pragma once

// Element coordinates are nine doubles: start (0-2), end (3-5), centre (6-8); a point uses 0-2.
// Pick kinds: 1 point, 2 segment, 3 arc, 5 unbounded line, 6 circle. Pair code: k2 + 10 k1.

// Result codes of the minimal distance.
enum {
    GE_MES_CROISES = 40,      // two straight elements cross: their distance is 0
    GE_MES_CONFONDUS = 52,    // two parallel straight elements lie on one line
    GE_MES_IMPOSSIBLE = 98,   // pair not measured: kind, null element, frame, perpendicular
    GE_MES_PLANS = 117,       // an arc or circle against a circle of another work plane
    GE_MES_SECANTS = 123      // the elements meet
};

// --- Primitives (ge_mes01) ---
double distance(double x1, double y1, double x2, double y2);  // plane distance
double distance3dmes(double x1, double y1, double z1, double x2, double y2, double z2);
// Plane foot of p on seg's line into foot (x, y, 0); 1 when it lies on the segment within tolC.
int ptproj_appseg(double* p, double* seg, double* foot);
// Common stretch of two parallel plane segments, on a: out 0-1 and 3-4; 1, or 0 and zeros.
int recouvre(double* a, double* b, double* out);
int cherche_mini(double* values, int n);  // index of the smallest, the first on a tie
int echange(int* type1, int* type2, int* couleur1, int* couleur2, int* plan1, int* plan2,
            int* fen1, int* fen2, double* fca1, double* fca2);  // 0
// Smallest plane distance between an end of seg1 and an end of seg2, with the two ends.
double dist_min_extrem(double* seg1, double* seg2, double* x1, double* y1, double* x2, double* y2);
// Asks for two elements or points: their coordinates, kinds, planes, windows and colours, in
// canonical pair order, the plane and window of the measurement and the click of the second
// pick (a buffer of nine). 0, or the answer that ended the pick (17 to cancel).
int saisie_elt(double* fca1, double* fca2, int* type1, int* type2, int* plan1, int* plan2,
               int* fen1, int* fen2, int* couleur1, int* couleur2, int* plan_ref, int* fen_ref,
               double* pt_clic);

// Pair function: 0 with P1 = (x1, y1, z1) on elt1 and P2 = (x2, y2, z2) on elt2 (the order of
// the two points carries no meaning), or a code above with the outputs unwritten. ptclic, the
// click of the second pick, only places the result between two parallel elements.
using GE_PAIRE_MES = int (*)(double* elt1, double* elt2, double* ptclic, double* x1, double* y1,
                             double* z1, double* x2, double* y2, double* z2);

// --- Points, segments and lines, in space (ge_mes11) ---
int point_segm(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int point_droite(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int segm_segm(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int segm_droite(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int droite_droite(double*, double*, double*, double*, double*, double*, double*, double*, double*);
// Orders the two picks, flattens arcs and circles to the height of their start (in place),
// converts ptclic (in plane nplan2) and copies of both into nplan_mes and measures them:
// 0 with p1, p2, or 40, 52, 98, 117, 123.
int determine_points_mesure(double* e1, int* itype1, int* nplan1, double* e2, int* itype2,
                            int* nplan2, int nplan_mes, double* ptclic, double* p1, double* p2);

// --- Pairs with an arc or a circle, in the plane with heights (ge_mes12) ---
int point_arc(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int point_cercle(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int segm_arc(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int segm_cercle(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int arc_cercle(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int droite_arc(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int droite_cercle(double*, double*, double*, double*, double*, double*, double*, double*, double*);
int cercle_cercle(double*, double*, double*, double*, double*, double*, double*, double*, double*);

// --- The distance measurement command (ge_mes21) ---
// Real items 171 to 174 from the two points (distance, |dx|, |dy|, |dz|), all 0 when raz is set,
// redisplayed; 0.
int affecte_var_panel(int raz, double x1, double y1, double z1, double x2, double y2, double z2);
// The edges of the box of corners P1 and P2 longer than tolmC, in colour couleur; 0.
int trace_cube(double x1, double y1, double z1, double x2, double y2, double z2, int f1, int nplan,
               int couleur);
// Saves every window's image (*errs 0, or the failing result), then draws the box; 0.
int affiche_cube(double x1, double y1, double z1, double x2, double y2, double z2, int f1, int nplan,
                 int* errs);
// Gives the windows their saved image back, or redraws them all when saving failed; 0.
int efface_cube(double x1, double y1, double z1, double x2, double y2, double z2, int f1, int nplan,
                int errs);
