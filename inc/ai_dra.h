// Solids in the display cache: the section-body test, shared by the shaded facets, the Boolean
// command and the renderer.
#pragma once

#include "kit.h"

// 1 when every face of the entity lies on a plane of one and the same equation normal (within
// tolmC per component, at parameter (0, 0)), 0 otherwise or without faces.
int ai_est_une_coupe(ENTITY* entite);
