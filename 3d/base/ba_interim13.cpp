// Interim output-device flag of the element display until it is built.
#include "ba_sta.h"

int device_output = 0;

// Interim model extent and redraw until the element display is written: an empty model, nothing
// redrawn.
int boite_englobante_extrema(int, double* xmin, double* ymin, double* xmax, double* ymax)
{
    *xmin = *ymin = *xmax = *ymax = 0;
    return 0;
}
int redessine_c(int, int) { return 0; }

// Plotter equivalences, display cache and redraws: nothing is held; the openers succeed unless
// a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_equivalences(void) { return 0; }
int desalloue_equivalences_plotter(void) { return 0; }
int ouvre_bdd_dra(void) { return interim_echec("ouvre_bdd_dra"); }
int ferme_bdd_dra(void) { return 0; }
int ouvre_bdd_dra_annexe(void) { return interim_echec("ouvre_bdd_dra_annexe"); }
int ferme_bdd_dra_annexe(void) { return 0; }
int cree_bdd_dra(void) { return 0; }
int LoadDefaultPlotter(void) { return 0; }
int init_zoom(void) { return 0; }
int redessine_toutes_fenetres(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int moniteurtraceur(int, int) { return interim_commande("moniteurtraceur"); }
int copy2plotter(int, int) { return interim_commande("copy2plotter"); }

// Plotter equivalence files and the display cache of a read: nothing written, read or kept.
int lit_equivalences_plotter(const char*, const char*) { return 0; }
int ecrit_equivalences_plotter(const char*, const char*) { return 0; }
int traite_bdd_dra(int, int) { return 0; }
int memorise_bdd_dra(void) { return 0; }
int reaffecte_bdd_dra(void) { return 0; }
int supp_bdd_dra(void) { return 0; }

// The working variables of the device equivalences before a plot: none kept yet.
int init_var_equi_peri(void) { return 0; }
