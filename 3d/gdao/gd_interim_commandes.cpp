// Interim bodies of the sheet commands, the sheet picker and the annex-slot services that the
// written sheet families call, until their own families are written; listed in doc/interim.md.
#include "gd_entree.h"
#include "gd_structure.h"

#include "ba_interim.h"

// Reached through the entry, not handled: each notes its name in the start-up journal and gives 0.
int gd_vocab(int, int) { return interim_commande("gd_vocab"); }
int gd_vocab_creation(int, int) { return interim_commande("gd_vocab_creation"); }
int gd_vocab_modif(int, int) { return interim_commande("gd_vocab_modif"); }
