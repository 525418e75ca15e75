// Helpers shared by the profile commands inside the library.
#pragma once

#include <vector>

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// The elements met from `depart` along the next (sens 1) or previous (sens 0) profile links,
// depart included first; the walk stops at "none" or when it comes back to an element already
// met, so a closed profile is listed once.
BA_INTERNE std::vector<int> parcours_profil(int depart, int sens);
// Draws one element in window fen in the erasing mode (istate item 1 at -4 for the call).
BA_INTERNE void efface_elt_profil(int elt, int fen);
// Draws one element in window fen in the drawing mode in force.
BA_INTERNE void trace_elt_profil(int elt, int fen);
