// Interim canonical-form fillers of the geometry library, until their families are written;
// listed in doc/interim.md.
#include <cstdio>

#include "ba_dem.h"
#include "ba_fca.h"

namespace {

// Notes the call in the start-up journal: nothing is filled.
int note(const char* nom, int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%s %d", nom, elt);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace

int formes_canonique_bloc(int elt) { return note("formes_canonique_bloc", elt); }
int formes_canonique_ouverture(int elt) { return note("formes_canonique_ouverture", elt); }
