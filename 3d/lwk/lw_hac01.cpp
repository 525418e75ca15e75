// The composite list of the rendering dialog.
#include "lw_cmd.h"
#include "lw_tab.h"

#include "ba_sta.h"
#include "bd_loc.h"

#include <cstdio>
#include <cstring>

// Appends one line of LONG_SSTATE bytes for each composite to state list 18, after the lines
// already there. The count rises only once a line is written, so when memory runs out the list
// stays valid with the lines it has.
void lwk_hac_maj_lst(void)
{
    constexpr int LISTE_COMPOSITES = 18;
    if (!lsstate || !lnstate)
        return;
    for (int i = 0; i < nb_comp; i++) {
        const unsigned avant = unsigned(lnstate[LISTE_COMPOSITES]) * LONG_SSTATE;
        char* l = static_cast<char*>(lsstate[LISTE_COMPOSITES]
                                         ? reallocC(lsstate[LISTE_COMPOSITES], avant, avant + LONG_SSTATE)
                                         : mallocC(LONG_SSTATE));
        if (!l)
            return;
        lsstate[LISTE_COMPOSITES] = l;
        std::memset(l + avant, 0, LONG_SSTATE);
        std::snprintf(l + avant, LONG_SSTATE, "%.*s", int(sizeof tab_comp[i].nom - 1), tab_comp[i].nom);
        lnstate[LISTE_COMPOSITES]++;
    }
}
