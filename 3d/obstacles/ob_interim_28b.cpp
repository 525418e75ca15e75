// Interim switch to another database window: notes its call in the start-up journal. Listed in
// doc/interim.md.
#include <cstdio>

#include "ba_dem.h"
#include "ba_maj_svc.h"

int traite_fenetre_bdd_quelconque(int bdd)
{
    char t[48];
    snprintf(t, sizeof t, "traite_fenetre_bdd_quelconque %d", bdd);
    journal_demarrage(t);
    return 0;
}
