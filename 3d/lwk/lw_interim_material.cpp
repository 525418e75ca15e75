// Interim material dialog command until the dialog is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_edit_shader(int, int) { return interim_commande("lwk_edit_shader"); }
