// The face, edge or vertex type of a solid entity that the input monitors ask, until the solid
// bridge is written. Interim body.
#pragma once

// *type = the type of the face, edge or vertex that modifier m of element e designates; 0, or
// non-zero when it cannot be read.
int a6_lit_type(int e, int m, int* type);
