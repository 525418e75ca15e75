// Start-up steps around the device file: naming and rebuilding it, the zoom memories and the
// application context.
#include "ba_dev.h"

#include <cstdio>

#include "ba_sta.h"
#include "ba_svc.h"
#include "fi_abs.h"
#include "fi_env.h"
#include "gr_fen.h"

AGP_STRUCT_APPLIC sapplic = {};

// The directory must be set before init_trait_fic_device, which opens the device file in it.
int initialise_device(char* chemin)
{
    determin_environ();
    init_nom_fic_device(chemin);
    return init_trait_fic_device();
}

int initialise_zooms(void)
{
    // Every zoom memory starts on the same zone. memozr groups by bound (6 * k + j), whereas
    // zstate below groups by memory (4 * j + k).
    for (int w = 0; w < NB_FENETRES_STATE; ++w)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 4; ++k)
                memozr[w][6 * k + j] = rstate[RS_ZONE_XMIN + k];
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 4; ++k)
            zstate[4 * j + k] = rstate[RS_ZONE_XMIN + k];
    return 0;
}

// Empties both texts and returns the result of agp_debut_applic; put_fenflag is called whatever
// that result.
int alloue_vekinit(char* texte1, char* texte2)
{
    texte1[0] = texte2[0] = 0;
    agp_init_applic(&sapplic);
    snprintf(sapplic.nom_applic, sizeof sapplic.nom_applic, "%s", sstate[8]);
    const int r = agp_debut_applic(1, 0, &sapplic);
    put_fenflag(-4, 0);
    return r;
}

int desalloue_vekinit(void)
{
    agp_fin_applic(sapplic);
    return 0;
}
