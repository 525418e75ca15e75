// Polyhedron elements from surface and solid elements, and the vertex, edge and face arrays of
// a faceted limited patch (patch faceting, zvcam).
#pragma once

#include "bd_cou.h"

// Makes a polyhedron element of each selected surface or solid element; the next function code.
int cree_surf_2polyedre(int nofo, int elt);
// The polyhedron element of source at tol with its history; 0, or 6 with *elt MAXELT_gen.
int ecrit_surf_2polyedre(int nofo, int source, double tol, int couche, int couleur, int plan, int* elt);
// Recomputes the polyhedron of elt from its history and draws it; 0 or the error.
int exec_surf_2polyedre(int nofo, int elt);
// The limited patch faceted at tol in the output plane: vertices (3 doubles), edges (2 ints,
// vertex number x 3), faces (3 ints, edge number x 2) from mallocC, the caller's on success.
// 0, the faceting's code, or 8 when memory runs out (no arrays).
int polyedrisation_limitee_geo(CARREAU car, double tol, int plan_sortie, int plan_carreau, int* nv, double** sommets,
                               int* ne, int** aretes, int* nf, int** faces);
// Frees the three arrays of a faceted patch, those that are there.
void libere_polyedrisation(int nv, double* sommets, int ne, int* aretes, int nf, int* faces);
