// Interim block join until the block family is written; listed in doc/interim.md.
#include "ge_interim_41a.h"

#include "ba_interim.h"

// Notes its call in the journal and joins nothing: 0.
int calcul_raccord_automatique(int, int, int, double*, int, int, double*, int)
{
    return interim_commande("calcul_raccord_automatique");
}
