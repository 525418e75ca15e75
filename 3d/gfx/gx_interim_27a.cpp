// Interim services of the main window's information band until its family is written: the band
// has no fields to refresh or clear.
#include "io_pan.h"

int maj_champs_bandeau(void) { return 0; }
int init_saisie_fen_message(void) { return 0; }
