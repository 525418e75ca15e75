// Rectangles (type 9) and oblongs (type 19): their two history record forms, writers and
// recomputations, the command entries, the panel handler, state functions and canonical forms.
#pragma once

#include "bd_glo.h"

// Two-point record (function code 223): typdef 3200 or 3700 plus the two point-mode digits;
// references stored only when 0 or more and not MAXELT_gen. 0, or 6 when the table is full
// (*elt = MAXELT_gen). nouveau 0 rewrites *elt's record.
int ecrit_rectanglegeom(int nouveau, int typdef, int type, int trait, int couche, int ngda,
                        int groupe, int couleur, int plan, int balt, double altitude, int p0_1,
                        int p1_1, int p0_2, int p1_2, int elt_val, int m0_1, int m1_1, int m0_2,
                        int m1_2, const double* pt1, const double* pt2, double valeur, int* elt);
// Three-point record (function code 289): typdef 3400 + 10 h + w. 0, or 6.
int ecrit_rectanglegeom_new(int nouveau, int typdef, int type, int trait, int couche, int ngda,
                            int groupe, int couleur, int plan, int option, TRIPLET t0, TRIPLET t1,
                            TRIPLET t2, double longueur, int* elt);
// Recompute A, B, C of element e from its record: 0, 119, 100, 358, 359, -30003 or a point
// service's error; on failure the element keeps its record and loses its existence flag.
int exec_rectanglegeom(int nofo, int e);
int exec_rectanglegeom_new(int nofo, int e);

// Commands: 224, 228, 267, 268 create; 9071, 9072 modify element e. The next function code.
int rectanglegeom(int nofo, int e);
int rectanglemodif(int nofo, int e);
int creation_modif_rectangle_oblong(int nofo, int e);
// The end of a run: the undo mark and the drawing, or the four pieces (new elements only). 0 or
// the error.
int finition_rectangle_oblong(int nouveau, int nofo, int fen, int e);
int maj_state_rect_oblo(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                        int* resultat);
// The panel from element e; typdef less its base.
int affecte_state_rectangle_oblong(int e);
// The panel into e's record; the typdef it leaves.
int reinjecte_state_rectangle_oblong(int e);
int formes_canonique_rectangle(int e);
int formes_canonique_oblong(int e);
