// Plane dialogues and the fictitious histories of texts, solids and blocks that
// the selection and history services call; interim bodies (3d/geo/ge_interim_38d.cpp,
// 3d/base/ba_interim_38d.cpp, 3d/acis/ac_interim_38d.cpp), listed in doc/interim.md.
#pragma once

#include "ge_man.h"

// Digitises a plane's origin and two axis points (then a third point, not asked here): 0 when
// done, with the plane of the points, for each point its references, modes and coordinates; the
// answer of the input otherwise.
int moniteur_base_plan3points(int cas, int simple, int* nplan, int* f1, int mess1, int mess2, int mess3,
                              int* p0, int* p1, int* p2, int* p3, int* p4, int* p5, int* p6, int* p7,
                              int* m0, int* m1, int* m2, int* m3, int* m4, int* m5, int* m6, int* m7,
                              int* pplan, int* modf, double* ori, double* pt1, double* pt2, double* pt3,
                              int* sortie);
// Fictitious history records of a text, a solid-modeller object and a block; 0 or an error.
int cree_historique_fictif_texte(int elt);
int a6_cree_historique_fictif(int elt);
int cree_historique_fictif_bloc(int elt);
