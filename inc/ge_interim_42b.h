// Constructions of the dimension kinds that the re-execution of a dimension calls, until the
// dimension commands are written; interim bodies in 3d/geo/ge_interim_42b.cpp.
#pragma once

#include "ba_cot.h"

// Each fills the built drawing of cot from its references; 0 or an error.
int construit_cote_pro(COTATION* cot);
