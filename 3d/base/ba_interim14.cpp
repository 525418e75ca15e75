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

// Materials, layers, device file, environment texts, view types and work planes: nothing is
// read; the openers succeed unless a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_materiau(void) { return 0; }
int desalloue_materiau(void) { return 0; }
int alloue_couches(void) { return 0; }
int desalloue_couches(void) { return 0; }
int initialise_device(char*) { return interim_echec("initialise_device"); }
int alloue_vekinit(char* texte1, char* texte2)
{
    texte1[0] = texte2[0] = 0;
    return interim_echec("alloue_vekinit");
}
int desalloue_vekinit(void) { return 0; }
int alloue_typevue(void) { return 0; }
int desalloue_typevue(void) { return 0; }
int cree_plan_fen(void) { return interim_echec("cree_plan_fen"); }
