// Interim architecture services until the stairs are written; listed in doc/interim.md.
#include "ba_svc.h"

int desalloue_escaliers(void) { return 0; }
