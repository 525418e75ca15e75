// Interim renderer-file services of the project commands until the rendering bridge is written;
// listed in doc/interim.md. Each notes its call in the start-up journal and does nothing.
#include "ba_interim.h"

int remp_fics(char*, char*, char*, char*) { return interim_commande("remp_fics"); }
int lwk_trans_image_mappee(char*, char*, char*) { return interim_commande("lwk_trans_image_mappee"); }
int lwk_recup_image_mappee(char*, char*) { return interim_commande("lwk_recup_image_mappee"); }
