// Infinite lines and segments: the writers of their history records, their re-executions, the
// construction modifiers and the segment command's entries, monitor and creation.
#pragma once

// Writes an infinite line (ajoutbdd 1 appends one into *noelt, 0 rewrites *noelt's record); 0,
// or 6 with *noelt the no-element value when the table is full. pt0, pt1, trnum: 3 doubles.
int ecrit_droitegeom(int ajoutbdd, int typdef, int type, int trait, int couche, int niveau,
                     int groupe, int couleur, int nplan, int balt, int p0, int p1, int p2, int p3,
                     int m0, int m1, int m2, int m3, const double* pt0, const double* pt1,
                     const double* trnum, double rval, double lons, int* noelt);
// Recomputes an infinite line from its record (code 210); 0, 119 without record, or the error.
int exec_droitegeom(int nofo, int ind);
// elt = pt moved by the relative offset pd in the frame of segment or block p0; 1 when an
// offset was applied.
int offset_point_depart_arrivee(int nplan, const double* pt, int p0, int m0, const double* pd,
                                double* elt);

// Writes a segment's record; 0, or 6 with *noelt the no-element value when the table is full.
int ecrit_segmentgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                      int groupe, int couleur, int nplan, int balt, double xobs, double yobs,
                      double zobs, int mobs0, int mobs1, int p0, int p1, int p2, int p3, int m0,
                      int m1, int m2, int m3, const double* pt0, const double* pt1,
                      const double* trnum0, const double* trnum1, double ajust0, double ajust1,
                      int* noelt);
// The reduced writer of the drawing-sheet frames: a segment of type 2 with no end references.
int ecrit_segmentgeom_s(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                        int couleur, int nplan, int balt, int p0, int p1, int m0, int m1,
                        const double* pt0, const double* pt1, int* noelt);
// Recomputes a segment from its record (code 212); 0, 119 without record, or the error.
int exec_segmentgeom(int nofo, int ind);

// Construction modifiers: 0, or 100 when a reference direction is shorter than tolC.
int trouve_plan_elt(int elt, int* plan);
int calcul_modf(const double* dro, const double* pt, int elt, int* cote, double* dist);
int calcul_mod_ca(const double* cer, const double* pt, double ang, int* cote);
int calcul_mod_dc(int elt1, int elt2, double x, double y, int* cote);
int calcul_mod_dr(int cas, const double* elt1, const double* elt2, const double* p,
                  const double* q, int* mod1, int* mod2);

// The segment command: entries give the next function code.
int segmentgeom(int nofo, int);
int segmentmodif(int nofo, int ind);
int segmentfichier(int nofo, int);
int segmentmoni(int nofo, int ind, int bloc);
int affecte_state_segment(int ind);
int reinjecte_state_segment(int ind);
// Picker kind and e1 (9 doubles) of a step; at step 1 what suite_digit answers, else 0.
struct PARAM_MIRE;
int trouve_typemire_seg(int bloc, int nofo, int numques, int cas0, int* p0, int* m0,
                        double* elt0, int* t, double* e1);
// Writes, recomputes and draws the segment (or the chain of the point file); 0 or the error,
// *noelt the first element written.
int creation_segment(int ind, int nofo, int fen, int nbpts, int cas, int balt, const double* dr,
                     int p0, int p1, int p2, int p3, int m0, int m1, int m2, int m3,
                     double* elt0, double* elt1, double* trnum0, double* trnum1, double alt0,
                     double alt1, int* noelt);
