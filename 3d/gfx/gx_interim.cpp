// Interim services of zvgfx whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gx_int.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>


// Drawing buffer: the window layer draws at once, nothing is held back.
int gfx_buffer_flush(void) { return 0; }

