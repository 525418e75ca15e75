// Interim drawing of a window's contents until the element display is written: the window
// holds no element, so nothing is drawn; listed in doc/interim.md.
#include "ba_svc.h"

int trace_fenetre_commune(int, int, int, int) { return 0; }
