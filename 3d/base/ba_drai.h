// Helpers shared by the display cache and its search boxes inside the library.
#pragma once

#include "ba_dra.h"

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// The slot of element ind of the current database, null outside 0 to MAXELT_gen.
BA_INTERNE enr_fic_dra* slot_dra(int ind);
// Releases a search record with its pixel arrays; null does nothing.
BA_INTERNE void libere_rec_dra(enr_fic_rec* r);
