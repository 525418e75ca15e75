// Draft offsets of element-buffer contours: each element of a contour first .. last offset by
// height x tan(its draft angle), neighbours trimmed or joined by connecting lines and arcs,
// connection-radius arcs rebuilt tangent to their offset neighbours; results appended.
#pragma once

// Element coordinates are nine doubles (start, end, centre), always copies in the contour's
// direction of travel; a direction is +1 (a line, or an arc run counter-clockwise) or -1. A
// positive offset moves an element to the left of its travel. A missing neighbour is -1.

// Result codes (beside the junction codes of inter_elt, returned as they are).
enum {
    DEP_PLEIN = 6,             // the buffer table is full
    DEP_PAS_TANGENT = 127,     // draft type 2 at a junction that is not smooth
    DEP_SANS_VOISINS = 128,    // a connection-radius arc without two usable neighbours
    DEP_TYPE_RAYON = -30003,   // a radius type other than 2 or 3 on the connection-radius path
    DEP_E_TYPE = -9063, DEP_E_COUCHE = -9065, DEP_E_COULEUR = -9067
};

// The next element number after n (before n) that is not of type 30; they stop at the ends of
// the table (one past the last, or -1), and their callers wrap inside first .. last.
int proc_tam(int n);
int prec_tam(int n);

// The draft data of the previous and next element of n in first .. last at height h; *vp and
// *vs say which are wanted and are cleared when there is none. Returns 0.
int traite_depouille_tam(int n, int first, int last, int* vp, int* vs, double h, int* np,
                         int* ns, int* sn, int* sp, int* ss, int* tdp, int* tds, int* trp,
                         int* trs, double* cp, double* cs, int* racp, int* racs, double* d1p,
                         double* d2p, double* d1s, double* d2s, double* rayp, double* rays);

// Appends one element of that kind (2 to 7) between start and end (counter-clockwise order for
// an arc of direction -1), the other coordinates from src; type, layer and colour go on the
// element appended; *next becomes one past it. 0, 6, -9063, -9065 or -9067.
int cree_elt_tam(int ignore, int kind, int sens, int ref, int couche, int couleur, double a1,
                 double a2, double zbase, double h, const double* start, const double* end,
                 const double* src, int* next);

// Offsets element n (c in: travel copy; out: its offset) and computes its junction with the
// offset previous element: *kind 1 meet at A = B, 2 a connecting line A -> B, 3 a connecting
// arc A -> B. 0, 1 (no junction to compute), 127 or a junction code of inter_elt.
int decale_elt_tam(int first, int last, int n, int np, int ns, int sn, int sp, int ss, int td,
                   int tdp, int tds, int trp, int racp, int ignore, double d1, double d2,
                   double d2p, double d1s, double* c, const double* cp, const double* cs,
                   double* pjs, double* A, double* B, int* kind);
int depouille_elt_tam(int rac1, int first, int last, int n, int td, double d1, double d2,
                      double* c, double* A, double* B, int* kind);

// The arc n of radius type 2 or 3 rebuilt tangent to its offset neighbours (c out, in travel
// order from start to end); *kind 4. 0, 128, -30003 or the error of the arc construction.
int raccord_elt_tam(int ignore, int first, int last, int n, int tyray, double ray, double d1,
                    double* c, double* start, double* end, int* kind);

// The drafted contour of first .. last at height h appended from *next on (advanced past each
// element written); z of each point zbase + h, or its own z + h when zbase is infiniC. Always
// 0; *err cleared, then set to the first error met (a failed write wins).
int calc_elt_tam(double ratio, int first, int last, int ref, int couche, int couleur,
                 double zbase, double h, int* next, int* err);
