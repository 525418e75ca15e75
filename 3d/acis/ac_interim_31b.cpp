// Interim canonical-form filler and history conversion of solids, until their family is
// written; listed in doc/interim.md.
#include <cstdio>

#include "ba_cnv.h"
#include "ba_dem.h"
#include "ba_fca.h"

// Nothing is filled; the call is noted in the start-up journal.
int formes_canonique_objet_acis(int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "formes_canonique_objet_acis %d", elt);
    journal_demarrage(ligne);
    return 0;
}

// Solid histories of version 4.1 are kept as they were read.
int a6_histo_v41_v42(int) { return 0; }
