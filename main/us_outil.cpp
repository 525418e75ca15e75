// Entry point of the machining module's tool drawing: empty until the machining module exists.
#include "gr_uti.h"

int us_trace_outil(double*, double*, int, int, int, int, int, int, int) { return 0; }
