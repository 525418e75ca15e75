// Profile re-creation services that the re-execution calls before the profile family has them;
// temporary bodies, declared here until that family's header exists.
#pragma once

#include "bd_ref.h"

// Re-creates the profile that elt references (code negative: no reference table). 0, or 203
// when its first or last element is gone; *rebuilt 1 when a chain was linked.
int recree_profil1(int elt, int code, int slot, int* last_deb, int* last_fin, char* name, REFPROFIL* ref,
                   int* rebuilt);
// Takes elt and every element after it in its chain out of the chain; 0.
int annulation_profil(int elt);
