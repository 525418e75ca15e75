// Circles and arcs: the writers of their history records, their re-execution from the record,
// and the circle-by-constraints solver shared by the arc, three-point arc and fillet commands.
#pragma once

// Writes a circle (type 6) with its record: typdef, 230, 2; two reference records (p0, m0 and
// p1, m1 written when the reference is 0 or more; pt1 / pt2 their points); mod[1] = balt;
// dou[0] = rayon. ajoutbdd 1 appends into *noelt, 0 rewrites *noelt's record. 0, or 6 when the
// table is full (*noelt = MAXELT_gen). No geometry is computed.
int ecrit_cerclegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int balt, int p0, int p1, int p2, int p3, int m0,
                     int m1, int m2, int m3, double pt1[3], double pt2[3], double rayon,
                     int* noelt);
// Writes an arc of type itype (3, or 6 for a full tangent circle) with its record: typdef, 232,
// 3; records 0 and 1 as for the circle; record 2 holds the radius circle p4 and the solution
// modifiers m4, m5; mod[0] = m6, mod[1] = balt; dou[0] = rayon; isens sets the sarc flag.
int ecrit_arcgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                  int groupe, int couleur, int nplan, int balt, int isens, int p0, int p1, int p2,
                  int p3, int p4, int m0, int m1, int m2, int m3, int m4, int m5, int m6,
                  double pt0[3], double pt1[3], double rayon, int* noelt);

// Re-execution (function codes 230 and 232; nofo is not used): 0, 119 without a record, 158 for
// a reference that cannot be read, 100 for an arc without solution, or the code of a service.
// On failure the element keeps its form and record and stops existing; a circle whose radius
// is below tolC stops existing with 0.
int exec_cerclegeom(int nofo, int ind);
int exec_arcgeom(int nofo, int ind);

// The pair kind (111 to 120) of arc kinds t = typdef - 1800 (without the 100 of a copied
// radius); 0.
int trouve_typemire_arc(int t, int* kind);

// --- Circle by three constraints, or two and a radius ---
// Element arrays are canonical forms (9 doubles); points 3 doubles; candidates are (x, y, r).

// Orders the constraints of kinds t (three digits) into O1..O3, OQ1..OQ3: lines first, points
// made point-circles (except for three points); *icode 111, 222, 223, 233 or 333. 0.
int find_icode(int t, double* E1, double* E2, double* E3, double* Q1, double* Q2, double* Q3,
               int* icode, double* O1, double* O2, double* O3, double* OQ1, double* OQ2,
               double* OQ3);
// Sides and tangency kinds from the picks (k1..k3 set to 1 by the caller) and the sub-case; Q1
// may be overwritten. 0.
int calcul_mod_cr3(int icode, double* C1, double* C2, double* C3, double* Q1, double* Q2,
                   double* Q3, int* k1, int* k2, int* k3, int* sub);
// Solves the case: the circle (111, 222) or two candidates s1, s2; the service's code.
int trait_cer3(int icode, double* C1, double* C2, double* C3, int k1, int k2, int k3,
               double* circle, double* s1, double* s2);
// Which candidate the picks designate: *m +1 the first, -1 the second. 0.
int choix_modf4(int icode, int sub, double* C1, double* C2, double* C3, double* Q1, double* Q2,
                double* Q3, double* s1, double* s2, int* m);
// Writes the chosen candidate as a circle (z left as they are). 0.
int choix_cercle(double* s1, double* s2, int m, double* circle);
// The side (class 2) or kind of tangency (class 3) of circle relative to E through Q. 0.
int choix(double* circle, double* E, double* Q, int* classe, int* side);
// Puts the arc's ends at the contacts with E1 and E3 for the kinds t, direction +1 or -1. 0.
int limite_cercle(int t, int direction, double* E1, double* E3, double* circle);
// The modifiers m0, m1, mod0 and the radius of an arc of pair kind itype - 100 (11 to 20) through
// or tangent to e1 and e2 as the cursor pt designates them; e3 the picker block (picks at 0 and
// 3, given radius at 6). 0, or 100 for a degenerate configuration (outputs untouched).
int calcul_mod2ray(int itype, int npl1, int npl2, double* e1, double* e2, double* e3, double* pt,
                   int* modf1, int* modf2, int* modf3, double* rayon);
// 1 when the chosen end of a and the chosen end of b do not meet (or a cannot be read), else 0.
int profil_ouvert(int a, int enda, int b, int startb);

// Helpers of the solver: the side of P relative to line (+1 left or on it); the point-circle of
// Q; the exchange of constraints 1 and 2 (which 12) or 2 and 3.
int modf_dr(double* line, double* P);
int cree_cercle(double* Q, double* out);
int swap(int which, double* C1, double* C2, double* C3, int* c1, int* c2, int* c3, double* Q1,
         double* Q2, double* Q3);
