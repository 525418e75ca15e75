// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "zvmi.h"

// Interim targets of the pickers that the target forwarders reach, until they are written; listed
// in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int mire_blo3d(double*, double*, int) { return interim_commande("mire_blo3d"); }
int mire_man3d(double*, double*, int) { return interim_commande("mire_man3d"); }
int mirec3d(double*, double*, int) { return interim_commande("mirec3d"); }
int mirecot(double*, double*, int) { return interim_commande("mirecot"); }
int mirem3d(double*, double*, int) { return interim_commande("mirem3d"); }
int mirep3d(double*, double*, int) { return interim_commande("mirep3d"); }
int miret3d(double*, double*, int) { return interim_commande("miret3d"); }
int miretex(double*, double*, int) { return interim_commande("miretex"); }
