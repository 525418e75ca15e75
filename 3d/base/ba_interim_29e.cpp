// Interim materials, plotter lists and input-monitor services of the base library
// that the state memorisation and the state lists call; listed in doc/interim.md.
#include "ba_interim_etat.h"

#include "ba_dem.h"

#include <cstdio>

int (*script_interim_etat)(const char*, int, int, int) = nullptr;

int appel_interim_etat(const char* nom, int a, int b, int defaut)
{
    return script_interim_etat ? script_interim_etat(nom, a, b, defaut) : defaut;
}


