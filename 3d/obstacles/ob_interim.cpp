// Interim obstacle commands until the obstacle library is written; listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int initialisation_obstacle(int, int) { return interim_commande("initialisation_obstacle"); }
int maj_fichiers_obstacle(int, int) { return interim_commande("maj_fichiers_obstacle"); }
