// Interim display switches of a window until the views and display options are written: no box
// is lit.
int in_visugel(int, int) { return 0; }
int in_visugei(int, int) { return 0; }
int in_visudim(int, int) { return 0; }
int in_visuclf(int, int) { return 0; }
int in_visuaxe(int, int) { return 0; }

// Interim zoom state until the views are written: no zoom memorised.
#include <cstring>

#include "ba_sta.h"

int initialise_zooms(void)
{
    if (memozr)
        memset(memozr, 0, sizeof(double) * NB_ZOOMS_STATE * NB_FENETRES_STATE);
    return 0;
}
