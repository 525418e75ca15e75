// Interim conversion of a 3D arc or circle into a NURBS curve and canonical-form filler of
// curves, until the curve library writes them; listed in doc/interim.md.
#include <cstdio>

#include "ba_asc.h"
#include "ba_dem.h"
#include "ba_fca.h"

// Nothing is converted: 1, and nothing handed out.
int chge_cercle_3d_nurbs(const double*, int, double** pts, int* nbp, int* deg, double** noeuds, int* nbn)
{
    *pts = nullptr;
    *noeuds = nullptr;
    *nbp = *deg = *nbn = 0;
    return 1;
}

// Nothing is filled; the call is noted in the start-up journal.
int formes_canonique_courbe(int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "formes_canonique_courbe %d", elt);
    journal_demarrage(ligne);
    return 0;
}
