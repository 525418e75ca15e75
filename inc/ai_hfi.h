// Measuring the body of a basic solid for the history it would have had.
#pragma once

#include "kit.h"

// The parameters of a cylinder (type 161) or cone (any other type) read from its conical face:
// the radius of its first circle, the height (0 when the axis is not vertical, `second` then
// taking the other end), the lower or base centre in `first` (three doubles) and the basic
// solid's command number (32000, 32008, 33000, 33008). 1 when found, else 0.
int recup_param_cone_cyclindre(int type, FACE* face, double* rayon, double* hauteur, double* premier, double* second,
                               int* code);
