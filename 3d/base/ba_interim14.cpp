#include <cstring>

#include "ba_sta.h"


// Materials, layers, view types and work planes: nothing is
// read; the openers succeed unless a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_materiau(void) { return 0; }
int desalloue_materiau(void) { return 0; }
int alloue_couches(void) { return 0; }
int desalloue_couches(void) { return 0; }
int alloue_typevue(void) { return 0; }
int desalloue_typevue(void) { return 0; }
int cree_plan_fen(void) { return interim_echec("cree_plan_fen"); }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int in_acpossurf(int, int) { return interim_commande("in_acpossurf"); }
int in_actgtsurf(int, int) { return interim_commande("in_actgtsurf"); }

// Material and layer files, view types and window planes: nothing written or read; one view
// type, so the header carries no view record.
int alloue_materiau_nom(const char*, const char*) { return 0; }
int ecrit_materiau_nom(const char*, const char*) { return 0; }
int lit_couches_nom(const char*, const char*) { return 0; }
int ecrit_couches_nom(const char*, const char*) { return 0; }
int nombre_typevue(void) { return 1; }
int ecrit_vue_globale(int, GLOBALE* g) { return alloue_stucture_globale(0, g); }
int lit_vue_globale(int, GLOBALE*) { return 1; }
int gere_plan_fen(int) { return 1; }
