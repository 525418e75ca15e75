// Interim render command, grounds and special colours until the render command is written;
// listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_rendu(int, int) { return interim_commande("lwk_rendu"); }
int lwk_maj_bdd(int, int) { return interim_commande("lwk_maj_bdd"); }
int lwk_option_bg(int, int) { return interim_commande("lwk_option_bg"); }
int lwk_option_fg(int, int) { return interim_commande("lwk_option_fg"); }
int lwk_init_couleurs_speciales(void) { return 0; }
