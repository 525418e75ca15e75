// Interim bodies of the element drawers not written yet (they draw
// nothing).
#include "ge_interim_36b.h"

int trace_texte(int, double*, int, int) { return 0; }
int trace_texte_bloc(int, double*, int, int, int) { return 0; }
int trace_cote(int, double*, int, int) { return 0; }
