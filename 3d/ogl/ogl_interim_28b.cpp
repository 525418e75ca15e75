// Interim state handler of the OpenGL panels: takes no change. Listed in doc/interim.md.
#include "ba_maj_svc.h"

int ogl_maj_state(int, int, int, double, char*, int) { return 0; }
