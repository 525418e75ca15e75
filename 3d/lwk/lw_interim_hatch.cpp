// Interim composite commands until composites are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_edit_composites(int, int) { return interim_commande("lwk_edit_composites"); }
int lwk_lib_hachures(int, int) { return interim_commande("lwk_lib_hachures"); }

// The dialog's composite is neither loaded, stored nor drawn; each answers the test's script.
void lwk_hac_maj_sst(int ind) { appel_interim_etat("lwk_hac_maj_sst", ind, 0, 0); }
int lwk_aj_composite(void) { return appel_interim_etat("lwk_aj_composite", 0, 0, 0); }
int lwk_supp_composite(void) { return appel_interim_etat("lwk_supp_composite", 0, 0, 0); }
int lwk_trace_composite(int zone) { return appel_interim_etat("lwk_trace_composite", zone, 0, 0); }
int lwk_affiche_composites(int dec) { return appel_interim_etat("lwk_affiche_composites", dec, 0, 0); }
