// What the families of zvfi share and no other library sees.
#pragma once

#include <cstdint>
#include <cstdio>

#define FI_INTERNE __attribute__((visibility("hidden")))

// The current catalogue: its directory and file name stay after it is closed, so the next open
// under the same names skips the generation check.
extern FI_INTERNE char adr_dir[80];
extern FI_INTERNE char nom_dir[80];

// The path of a file of a directory, at most 512 bytes.
FI_INTERNE void fi_chemin(const char* adr, const char* nom, char* sortie);
// A file already made under its name (empty and private), opened for writing without being
// created again or following a link; null when it cannot be.
FI_INTERNE FILE* fi_ouvre_existant(const char* adr, const char* nom);
