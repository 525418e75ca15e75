// Steps shared by the files of the contour geometry; not exported.
#pragma once

#include "po_boo.h"
#include "po_con.h"

#pragma GCC visibility push(hidden)

// 1 while the pocket runs with a step larger than the tool radius plus 2 toler_po.
extern int grand_pas_p;

// Links the passes of one group (pass chain from header n, group direction d) into tool paths
// appended to the path records *out ... *last. 0, or 1 when the sequence store refused a write.
int chemins_poche_p(int n, int d, double R, double step, int* out, int* last);
// Extra moves at the corners of the odd passes where the tool leaves material (large step).
void coins_grand_pas_p(int first, int d, double r);

// The second offset instance: an arc cut that refuses to grow the sweep by more than a half
// turn, the element cut at a crossing with it, and a loop orientation that closes its gaps by
// straight segments.
void limelt99_p(int* kind, double* g, double* pt, int which);
void coupe_elts99_p(int a, int b, double* pt, int* err);
int sens_boucle99_p(int first, int side);

// The winding angle under which pt sees a line or an arc; *sur when pt lies on it.
double angle_vu_p(const elt_trav& e, double* pt, bool* sur);

// The Boolean work area: the writer's position, the chain being built, the records' number.
extern int groupe_cour_b, contour_cour_b, elt_cour_b, debut_chaine_b;
int p_max_b();
int sup_entete_b(int* list, int h);
int cree_entete_b(int sense, int* list, int last);
void libere_chaine_b(int first, int last);
void ajout_elt_b(int* last, ELT_BOOL e, int* full);
void inverse_liens_b(int a, int b);
int sens_boucle_b(int first);
double aire_elt_b(int kind, const double* g, double* length);
int position_point_b(int first, double* p);
int position_contour_b(int a, int b);
int diff_point_b(double* p, double* q);

#pragma GCC visibility pop
