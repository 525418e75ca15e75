// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int moniteurtraceur(int, int) { return interim_commande("moniteurtraceur"); }
int copy2plotter(int, int) { return interim_commande("copy2plotter"); }

