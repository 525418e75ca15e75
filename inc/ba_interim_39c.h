// Continued drawing of the input monitors. Interim body, declared here until its owner's header
// exists.
#pragma once

// With continued drawing on (bstate 11) and a last element (istate 11) of a type the kind
// accepts (0: 2, 3, 63, 100 to 103, 1011 to 1013; 1: 200; 2: 20 to 25): 1 with the element, its
// extremity modifier istate 79 and that extremity; else 0.
int suite_digit(int kind, int* elt, int* mode, double pt[3]);
