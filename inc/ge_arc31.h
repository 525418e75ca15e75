// Three-point arcs and circles: the history record written through the element buffer and the
// re-execution (function code 234) that computes the element from it alone.
#pragma once

// Writes the record of an arc (3), full circle (6) or obstacle circle (1013) fixed by three
// inputs: typdef, 234, 3 (4 for 1013); one TRIPLET per input (references written when 0 or more,
// with their modes; the input's point); mod[1] = bits; dou[0..3] = sides and choice; for 1013 a
// fourth TRIPLET (rayon, deca, suivi; modes csuiv, cobs). ajoutbdd 1 adds *element, 0 rewrites
// it. No geometry is computed; the element stays in the element buffer. 0, 6 when the table is
// full (nothing added), -9997 when the element to rewrite cannot be read or written back,
// -9003/-9005/-9007 for an attribute, or an accessor's code.
int ecrit_arc3geom(int ajoutbdd, int itype, int typdef, int trait, int couche, int niveau,
                   int groupe, int couleur, int nplan, int isens, int ref1a, int ref1b, int ref2a,
                   int ref2b, int ref3a, int ref3b, int mode1a, int mode1b, int mode2a,
                   int mode2b, int mode3a, int mode3b, int side1, int side2, int side3, int choix,
                   double rayon, double deca, double suivi, int csuiv, int cobs, double point1[3],
                   double point2[3], double point3[3], int bits, int* element);

// Re-execution of the element held in the element buffer with its record (nofo is not used):
// 0; 119 without a record; 158 when an input's element no longer gives its point or form; the
// solver's code; 100 for an arc whose ends meet; -9997 when the element cannot be written back.
// On failure the element keeps its record, takes the computed form and stops existing.
int exec_arc3geom(int nofo, int element);

// Helpers of the re-execution, inside the geometry library.
#define GE_ARC31_INTERNE __attribute__((visibility("hidden")))
// Orders three inputs of kinds `cas` (three digits) into the solver's constraints: points become
// point circles unless all three are points, then lines before circles; the sides follow their
// inputs. *solveur 111, 222, 223, 233 or 333. 0.
GE_ARC31_INTERNE int find(int cas, double form1[9], double form2[9], double form3[9], int* side1,
                          int* side2, int* side3, int* solveur, double out1[9], double out2[9],
                          double out3[9]);
// Exchanges inputs 1 and 2 (which 12) or 2 and 3 (23): forms, classes and sides. 0.
GE_ARC31_INTERNE int swap_tout(int which, double form1[9], double form2[9], double form3[9],
                               int* class1, int* class2, int* class3, int* side1, int* side2,
                               int* side3);
// A point made a circle of radius zero: the start copied into the end and the centre. 0.
GE_ARC31_INTERNE int cree_cercle(double form[9]);
