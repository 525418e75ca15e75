// Interim re-execution commands of the base library until their families are
// written; listed in doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Dimensioning and text re-execution, monitors and history.
int analyse_historique(int, int) { return interim_commande("analyse_historique"); }
int modif_reference_elt(int, int) { return interim_commande("modif_reference_elt"); }
int recup_eltsup(int, int) { return interim_commande("recup_eltsup"); }
