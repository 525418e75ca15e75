// Circle and arc writers, their recomputations, the pair kind of an arc and the radius-given
// solution modifiers. Interim bodies of the circle and arc records and of the circle solver.
#pragma once

// Writes a circle (type 6) with its record: typdef, 230, 2; two references; balt in mod[1];
// rayon in dou[0]. ajoutbdd 1 appends an element into *noelt, 0 rewrites *noelt's record. 0, or
// 6 when the table is full (*noelt = MAXELT_gen).
int ecrit_cerclegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int balt, int p0, int p1, int p2, int p3, int m0,
                     int m1, int m2, int m3, double pt1[3], double pt2[3], double rayon,
                     int* noelt);
// Writes an arc of type itype with its record: typdef, 232, 3; three references (the third the
// radius element p4 with m4, m5); m6 in mod[0], balt in mod[1]; rayon in dou[0]; sarc = isens.
int ecrit_arcgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                  int groupe, int couleur, int nplan, int balt, int isens, int p0, int p1, int p2,
                  int p3, int p4, int m0, int m1, int m2, int m3, int m4, int m5, int m6,
                  double pt0[3], double pt1[3], double rayon, int* noelt);
// The pair kind (111 to 120) of the two input kinds t = 10 x first + second; 0.
int trouve_typemire_arc(int t, int* kind);
// The solution modifiers and radius of an arc by two inputs and a radius (itype 11 to 20); 0, or
// 100 for a degenerate configuration.
int calcul_mod2ray(int itype, int npl1, int npl2, double* e1, double* e2, double* e3, double* pt,
                   int* modf1, int* modf2, int* modf3, double* rayon);
