// Interim conversions of the dimensioning and text family that the interface-file reader and
// the conversion of older pieces call; listed in doc/interim.md.
#include "ba_asc.h"
#include "ba_cnv.h"

// Texts of version 4.1 are kept as they were read.
int traite_texte_v41_v42(int, int) { return 0; }
// Dimensions of version 3 are kept as they were read.
int traite_cote_v34(int) { return 0; }
