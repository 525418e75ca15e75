// Interim symbol and frame loading of the imports; listed in doc/interim.md.
#include "ob_interim_32b.h"

#include <cstdio>
#include <string>

#include "ba_dem.h"
#include "ba_interim.h"

double caracs_symbole_courant[3] = {1.0, 1.0, 1.0};

int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie)
{
    snprintf(sortie, 40, "%s|%d|", nom ? nom : "", indice);
    return 0;
}
