// What the profile sweeps share: the wire body of a profile's edges.
#include "ai_err.h"
#include "ai_swp.h"

#include "bd_loc.h"

int fil_profil(int n, EDGE** aretes, BODY** corps)
{
    *corps = nullptr;
    BODY* b = nullptr;
    int err = 0;
    if (n < 1 || !aretes || !api_make_ewire(n, aretes, b).ok() || !b) {
        // The edges stay loose when no wire took them.
        for (int i = 0; i < n; ++i)
            if (aretes && aretes[i]) api_del_entity(aretes[i]);
        b = nullptr;
        err = ERR_FIL;
    }
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
    *corps = b;
    return err;
}

void jette_aretes(EDGE** aretes, int n)
{
    for (int i = 0; i < n; ++i)
        if (aretes && aretes[i]) api_del_entity(aretes[i]);
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
}
