// Continued drawing and the relative offsets of the input monitors, until those monitors are
// written.
#pragma once

// With continued drawing on (bstate 11) and istate 11 a valid element of a type the kind takes
// (0 lines, arcs and curves, 1 blocks, 2 dimensions): the element, istate 79 and that end; 1.
int suite_digit(int kind, int* elt, int* mode, double* pt);
// rstate 101 to 106 set to 0 and redisplayed.
int raz_globales_geometriques_relatives(void);
