// Interim palettes in panels until their family is written: no palette, filter or line sample
// is drawn.
#include "io_pan.h"

int trace_palette_couleurs(void) { return 0; }
int trace_palette_filtre_couleurs(void) { return 0; }
int retrace_trait_zone_graph(void) { return 0; }
