// Interim rendered view until the rendering bridge is written: no window shows a rendered view;
// listed in doc/interim.md.
#include "ba_fen.h"

int test_fenetre_visu(int) { return 0; }
