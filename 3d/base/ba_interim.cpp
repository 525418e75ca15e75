// Interim state blocks until start-up and state give them: zeroed items the calculator reads.
#include "ba_clc.h"

double rstate[NB_ITEMS_STATE];
int istate[NB_ITEMS_STATE];
char sstate[NB_ITEMS_STATE][LONG_SSTATE];
