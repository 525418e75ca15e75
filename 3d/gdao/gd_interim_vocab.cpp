// Interim bodies of the vocabulary panel and filling handlers that the sheet state chain
// reaches, until their families are written; listed in doc/interim.md. No panel item of theirs
// ("not mine").
#include "gd_int.h"

int gd_maj_state_vocab(int, int, int, double, char*, int, int*) { return 0; }
