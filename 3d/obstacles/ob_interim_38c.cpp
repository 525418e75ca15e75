// Interim drawers of door and window frames and of symbols: nothing is drawn.
#include "ob_interim_38c.h"

int trace_huisserie(int, int, int, int, int) { return 0; }
int trace_symbole(int, int, int, int, int) { return 0; }
