// Interim re-execution of the piece's history: nothing to replay yet.
#include "ba_dem.h"
#include "ba_svc.h"

int reexe_source(int, int)
{
    journal_demarrage("reexe_source");
    return 0;
}

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int formes_can(int, int) { return interim_commande("formes_can"); }
int moni_annule_profil(int, int) { return interim_commande("moni_annule_profil"); }
int lie_profil(int, int) { return interim_commande("lie_profil"); }
int inverse_profil(int, int) { return interim_commande("inverse_profil"); }
int profil1(int, int) { return interim_commande("profil1"); }

// The piece's configuration: nothing to store yet.
int sauv_config_bdd_elt(void) { return 0; }
