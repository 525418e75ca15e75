// Interim conversions of older histories until their family is written; listed in doc/interim.md.
#include "ba_svc.h"

// Older histories: nothing to convert yet.
int historiquev2_v3(void) { return 0; }
int historiquev3_v3(int) { return 0; }
int historiquev3_v4(void) { return 0; }
int historiquev41_v42(void) { return 0; }
