// The fictitious histories of solids and blocks that selection and history services call;
// interim bodies (3d/geo/ge_interim_38d.cpp, 3d/acis/ac_interim_38d.cpp), listed in doc/interim.md.
#pragma once

#include "ge_man.h"
#include "ge_pla.h"

// Fictitious history records of a solid-modeller object and a block; 0 or an error.
int a6_cree_historique_fictif(int elt);
int cree_historique_fictif_bloc(int elt);
