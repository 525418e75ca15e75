// Interim targets of the interactive pickers until they are written; listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int mirecom2(double*, double*, int) { return interim_commande("mirecom2"); }
int mirecom3(double*, double*, int) { return interim_commande("mirecom3"); }
int mirecom1(double*, double*, int) { return interim_commande("mirecom1"); }
int mireco3d2(double*, double*, int) { return interim_commande("mireco3d2"); }
int mireco3d1(double*, double*, int) { return interim_commande("mireco3d1"); }
