// Intersections of two elements over their unlimited supports, with the side selector that
// names one of two crossings (+1 or -1) kept in the modifiers of a point reference.
#pragma once

// Answers: 0, 71 type not served, 158 invalid element, 66 element shorter than tolC or two
// parallel lines, 101 no crossing, 41 aligned points, 258 no common line of two circle planes,
// 117 no conversion between work planes, -20000 singular frame.

// Re-execution: the modifiers choose the crossing.
int point_inter2elts(int mode, int plan, int e1, int* m1, int e2, int* m2, double* pt);
// Creation: pt holds the reference point in plan_ref's frame; the nearest crossing is taken and
// its selector written into both modifiers (block parts and solid objects keep theirs).
int point_inter2eltspoint(int plan_ref, int plan, int e1, int* m1, int e2, int* m2, double* pt);
// Re-execution after offsetting e1 by dec1 and e2 by dec2; an arc may stand for its tangent at
// pt1 (tan1) or its radius line at pt2 (tan2).
int point_inter2eltsdec(int mode, int plan, int tan1, const double* pt1, int tan2, const double* pt2, double dec1,
                        double dec2, int e1, int* m1, int e2, int* m2, double* pt);
// The side selector of P for two elements of types t1, t2 (5 and 6 count as 2 and 3); 0 for
// another pair.
int modif_inter2elts(int t1, int t2, const double* pts1, const double* pts2, const double* P);
// Normalised type (2 line, 3 arc, 63 arc in space, or the block and solid types) and unlimited
// flag; 0, or 71.
int type_inter2elts(int type, int* norm, int* illimite);

// The steps by pair kind. choix 1 uses the modifiers (mdec decides), 0 chooses the crossing
// nearest to pt (in plan's frame) and writes the selector. Each element: its plane, its 9 points
// (changed), its unlimited flag and its modifier; the result in plan's frame.
int point_inter2droites(int choix, int plan, int plan1, double* d1, int* m1, int plan2, double* d2, int* m2,
                        double* pt);
int point_interdroitecercle(int choix, int plan, int pland, double* d, int* md, int planc, int typc, double* c,
                            int illc, int* mc, int mdec, double* pt);
int point_inter2cercles(int choix, int plan, int plan1, int typ1, double* c1, int ill1, int* m1, int plan2,
                        int typ2, double* c2, int ill2, int* m2, int mdec, double* pt);
