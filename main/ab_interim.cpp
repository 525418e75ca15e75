// Interim entry points of the modules this system does not contain, until their table is
// written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int pr_allocation_general_usinage(char* texte)
{
    texte[0] = 0;
    return interim_echec("pr_allocation_general_usinage");
}
int pr_desallocation_general_usinage(void) { return 0; }
int alloue_bdd_table_alt(void) { return 0; }
int desalloue_bdd_table_alt(void) { return 0; }
int tab_desalloue(void) { return 0; }
int si_fin_simulation_rendu_tour(void) { return 0; }
int pr_init_tampon_processus(void) { return 0; }
