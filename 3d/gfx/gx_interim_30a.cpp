// Interim services of other libraries that the palettes and the item windows call until their
// owners write them; listed in doc/interim.md.
#include "gx_int.h"

#include "ba_dem.h"
#include "io_ini.h"
#include "io_pan.h"
#include "x11_pal.h"

#include <cstdio>

// Palette file: no name is asked, the default palette file of the configuration directory is
// written, or read and installed in the window layer's colours.
// The call is noted in the start-up journal.
int fichier_couleurs(int quoi)
{
    char ligne[32];
    std::snprintf(ligne, sizeof ligne, "fichier_couleurs %d", quoi);
    journal_demarrage(ligne);
    if (quoi == 0)
        return ecrit_palette();
    lit_palette();
    grx_maj_palette_reserve();
    grx_maj_palette_trace();
    return 0;
}
