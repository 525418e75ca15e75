// Point commands: creation and modification entries, the point record's writer and executor,
// its state functions, canonical form and a point element without history.
#pragma once

// Creation entries (fen not used) and modification entries (the element); the next function
// code.
int pointgeom(int nofo, int fen);
int pointmodif(int nofo, int ind);
int intergeom(int nofo, int fen);
int intermodif(int nofo, int ind);
int milieugeom(int nofo, int fen);
int milieumodif(int nofo, int ind);
int extremitegeom(int nofo, int fen);
int extremitemodif(int nofo, int ind);
int point_coefgeom(int nofo, int fen);
int point_coefmodif(int nofo, int ind);
int pointfichier(int nofo, int fen);
int modifie_origine_grille(int nofo, int fen);

// Writes a point element (ajoutbdd 1 appends one into *noelt, 0 rewrites *noelt's record) with
// its record: typdef, 202, 1; one reference (p0, m0 kept when p0 >= 0, p1, m1 when p1 >= 0; its
// point from trnum for the polar kinds, from pt otherwise); option word balt at index 1. 0, or 6
// when the database gives no element (*noelt = MAXELT_gen).
int ecrit_pointgeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                    int couleur, int nplan, int balt, int p0, int p1, int m0, int m1,
                    double* pt, double* trnum, int* noelt);
// Recomputes point ind from its record: 0, 119 without a record, -30003 for a kind not served,
// or the error of a point service (158 invalid element, 71 type not served, ...); the existence
// flag follows the result.
int exec_pointgeom(int nofo, int ind);

// The record into the state blocks and back; the typdef, or 0 without a record.
int affecte_state_point(int ind);
int reinjecte_state_point(int ind);
int affecte_state_point_coef(int ind);
int reinjecte_state_point_coef(int ind);
// Label items 10 to 12: the point's coordinates in the current plane; 0.
int formes_canonique_point(int ind);
// A point element without history at fca in plane nplan, copied from the origin element of
// plane 1; its number, or MAXELT_gen.
int cree_point(int nplan, double fca[3]);
