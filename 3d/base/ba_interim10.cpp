// Interim classification of function codes until the control loop is written: no code is a
// state function.
int fonc_etat_c(int) { return 0; }

// Interim state handler until the panel state update is written: the value is stored in its
// block, nothing else follows; 0.
#include <cstdio>

#include "ba_etf.h"
#include "ba_sta.h"

int maj_state_general(int genre, int item, int, int valeur, double reel, char* texte, int)
{
    switch (genre) {
    case 0:
        if (item >= 0 && item < nbt_sstate && texte) {
            snprintf(sstate[item], LONG_SSTATE, "%s", texte);
        }
        break;
    case 1: if (item >= 0 && item < nbt_bstate) bstate[item] = valeur; break;
    case 2: if (item >= 0 && item < nbt_istate) istate[item] = valeur; break;
    case 3: if (item >= 0 && item < nbt_rstate) rstate[item] = reel; break;
    }
    return 0;
}
