// Interim body until the screen-to-plotter equivalences are written (listed in doc/interim.md):
// the drawing's combinations are not collected; the table stays as it is.
#include "ba_att.h"

int prepa_apercu(void) { return 0; }
