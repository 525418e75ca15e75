// Interim conversion of the dimensioning family that the interface-file reader and the
// conversion of older pieces call; listed in doc/interim.md.
#include "ba_asc.h"
#include "ba_cnv.h"

// Dimensions of version 3 are kept as they were read.
int traite_cote_v34(int) { return 0; }
