// Interim body of the test triangle until it is written; listed in doc/interim.md.
#include "ogl_tri.h"

int ogl_test_triangle(void) { return 0; }
