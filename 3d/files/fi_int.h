// What the families of zvfi share and no other library sees.
#pragma once

#include <cstdint>
#include <cstdio>

#define FI_INTERNE __attribute__((visibility("hidden")))

// The current catalogue: its directory and file name stay after it is closed, so the next open
// under the same names skips the generation check.
extern FI_INTERNE char adr_dir[80];
extern FI_INTERNE char nom_dir[80];
