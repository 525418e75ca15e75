// Interim display-cache entry of an element until the element display is written: the cache
// holds nothing, so there is nothing to rebuild.
#include "ba_interim_29a.h"

int traitebdddra(int) { return 0; }
