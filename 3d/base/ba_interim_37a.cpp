// Interim reference table of the re-execution: the table is always empty, nothing is replaced.
#include "ba_interim_37a.h"

int trouve_tableau_references(char*, int, int, int*, int*, int*, int*) { return 0; }
