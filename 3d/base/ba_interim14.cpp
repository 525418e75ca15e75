// Materials: nothing is read; the openers succeed.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_materiau(void) { return 0; }
int desalloue_materiau(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int in_acpossurf(int, int) { return interim_commande("in_acpossurf"); }
int in_actgtsurf(int, int) { return interim_commande("in_actgtsurf"); }

// Material files: nothing written or read.
int alloue_materiau_nom(const char*, const char*) { return 0; }
int ecrit_materiau_nom(const char*, const char*) { return 0; }
