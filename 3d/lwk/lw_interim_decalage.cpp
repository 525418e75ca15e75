// Interim page of the mosaics until the rendering dialog state is written: the page asked is
// kept and nothing else happens; listed in doc/interim.md.
#include "lw_txt.h"

namespace {
int dec_text = 0, dec_comp = 0;
}

int lwk_set_decalage(int genre, int page)
{
    if (genre == 0)
        dec_text = page;
    else if (genre == 1)
        dec_comp = page;
    return 0;
}
