// Tangent and projection services that the programming interface calls before the geometry
// library has them; interim bodies, declared here until the geometry's own headers exist.
#pragma once

#include "ge_tgt.h"

#include "ge_boi.h"
#include "ge_prj.h"
