// Interim solid services of the manipulations; listed in doc/interim.md. No body exists yet:
// none is copied or moved, the box the engine moved is the element's box.
#include "ac_interim_48b.h"

#include "ba_dra.h"
#include "bd_geo.h"

int ecrit_struct_acis(int ind, int) { return ind; }

int manip_objet_acis(int ind, int, int, int, double*)
{
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
