// Interim colour services of the panels as the panel state update calls them: the colour
// handler takes no change; the line-colour refresh notes its call in the start-up journal.
// Listed in doc/interim.md.
#include "ba_dem.h"
#include "ba_interim_etat.h"
#include "ba_maj_svc.h"

int maj_state_couleur(int, int, int, double, char*, int, int*) { return 0; }

// The refresh is also offered to the tests' script of the state services.
int reaffiche_couleur_trait(void)
{
    journal_demarrage("reaffiche_couleur_trait");
    return appel_interim_etat("reaffiche_couleur_trait", 0, 0, 0);
}
