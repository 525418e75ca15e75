// The entry of the rendering modules: group 3 runs a command with the work-plane number shown,
// group 4 re-executes an element.
#include "ap_lwk.h"
#include "gr_ent.h"
#include "zvlwk.h"

int appel_lwk_geo(int code, int elt)
{
    switch ((code - 30000) / 100) {
    case 3: {
        autorise_affichage_noplan();
        const int r = appel_lwk_geo_monit(code, elt);
        stop_affichage_noplan();
        return r;
    }
    case 4:
        return appel_lwk_geo_exec(code, elt);
    default:
        return 0;
    }
}
