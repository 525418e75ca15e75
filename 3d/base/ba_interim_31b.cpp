// Interim text conversion of the dimensioning and text family that the interface-file reader
// calls; listed in doc/interim.md.
#include "ba_asc.h"

// Texts of version 4.1 are kept as they were read.
int traite_texte_v41_v42(int, int) { return 0; }
