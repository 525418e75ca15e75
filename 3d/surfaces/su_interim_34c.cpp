// Interim pole drawing of one element until the patch library has it: nothing to draw; listed
// in doc/interim.md.
#include "ba_fen.h"

int trace_eltpol(int, int) { return 0; }
