// Interim window services of the spreadsheet tables until the window family is written; each
// is listed in doc/interim.md. No window is ever built, so there is nothing to show or destroy.
#include "io_tbl.h"

int tbl_reaffiche_champ(int, int, int) { return 0; }
int tbl_supprime_boutons_fenetre_tableur(void) { return 0; }
int tbl_retrace_champs_tableur(int) { return 0; }
int tbl_rempli_tableur(int) { return 0; }
