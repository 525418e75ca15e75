// Patch faceting (zvcam) for its callers: the polyhedron-from-surface command. Until it is
// written, its body is interim (main/us_interim.cpp); doc/interim.md lists it.
#pragma once

// Makes a polyhedron element of each selected surface or solid element; the next function code.
int cree_surf_2polyedre(int nofo, int elt);
