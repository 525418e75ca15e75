// No drawing sheet is ever filled: its preview and printing note their call and do nothing.
#include "ba_interim.h"
#include "ba_svc.h"

int gd_apercu_fenetre_gdao(int, int) { return interim_commande("gd_apercu_fenetre_gdao"); }
int gd_imprim_document(int, int) { return interim_commande("gd_imprim_document"); }
