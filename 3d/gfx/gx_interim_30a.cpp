// Interim services of other libraries that the palettes and the item windows call until their
// owners write them; listed in doc/interim.md.
#include "gx_int.h"

#include "io_ini.h"
#include "io_pan.h"

#include <cstring>

// State copies: the regular parts of the four blocks into their memorised copies and back.
int memorise_state(void)
{
    if (!bstate || !memo_bstate)
        return 0;
    memcpy(memo_bstate, bstate, size_t(nbt_bstate) * sizeof(int32_t));
    memcpy(memo_istate, istate, size_t(nbt_istate) * sizeof(int32_t));
    memcpy(memo_rstate, rstate, size_t(nbt_rstate) * sizeof(double));
    memcpy(memo_sstate, sstate, size_t(nbt_sstate) * LONG_SSTATE);
    return 0;
}

int reinjecte_state(void)
{
    if (!bstate || !memo_bstate)
        return 0;
    memcpy(bstate, memo_bstate, size_t(nbt_bstate) * sizeof(int32_t));
    memcpy(istate, memo_istate, size_t(nbt_istate) * sizeof(int32_t));
    memcpy(rstate, memo_rstate, size_t(nbt_rstate) * sizeof(double));
    memcpy(sstate, memo_sstate, size_t(nbt_sstate) * LONG_SSTATE);
    return 0;
}

// Palette file: no name is asked, the default palette file of the configuration directory is
// written or read.
int fichier_couleurs(int quoi)
{
    return quoi == 0 ? ecrit_palette() : lit_palette();
}
