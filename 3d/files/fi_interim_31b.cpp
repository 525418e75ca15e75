// Interim standard image writer of the data-file library that the image store calls; listed in
// doc/interim.md.
#include <cstdio>

#include "ba_asc.h"
#include "ba_dem.h"

// No image is written: the call is noted in the start-up journal, the status stays 0 and the
// result is 1.
int ecriture_image_std(int genre, const char* repertoire, const char* nom, int mode, int largeur, int hauteur,
                       int* status)
{
    char ligne[600];
    std::snprintf(ligne, sizeof ligne, "ecriture_image_std %d %s %s %d %d %d", genre, repertoire, nom, mode, largeur,
                  hauteur);
    journal_demarrage(ligne);
    *status = 0;
    return 1;
}
