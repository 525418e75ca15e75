// Plotter equivalences: nothing is held; the openers succeed unless a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_equivalences(void) { return 0; }
int desalloue_equivalences_plotter(void) { return 0; }
int LoadDefaultPlotter(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"

int moniteurtraceur(int, int) { return interim_commande("moniteurtraceur"); }
int copy2plotter(int, int) { return interim_commande("copy2plotter"); }

// Plotter equivalence files: nothing written or read.
int lit_equivalences_plotter(const char*, const char*) { return 0; }
int ecrit_equivalences_plotter(const char*, const char*) { return 0; }

// The working variables of the device equivalences before a plot: none kept yet.
int init_var_equi_peri(void) { return 0; }
