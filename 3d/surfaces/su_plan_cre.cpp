// The result plane of the surface intersection and blend commands.
#include "zvsu.h"

int rc_plan_cre = 1;
