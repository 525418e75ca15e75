// Interim batch panel command and batch file until batch rendering is written; listed in
// doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"
#include "lw_tab.h"

int lwk_batch(int, int) { return interim_commande("lwk_batch"); }

// The batch table is empty: nothing is written or read; 0.
int lwk_lit_fichier_batch(const char*, const char*) { return 0; }
int lwk_ecrit_fichier_batch(const char*, const char*) { return 0; }
