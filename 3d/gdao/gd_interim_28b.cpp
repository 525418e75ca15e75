// Interim drawing-sheet services as the panel state update calls them: the handler takes no
// change; the paper-format conversion notes its call in the start-up journal. Listed in
// doc/interim.md.
#include <cstdio>

#include "ba_dem.h"
#include "ba_maj_svc.h"

int maj_state_gdao(int, int, int, double, char*, int, int*) { return 0; }

int gd_maj_dim_fmt_papier(int silencieux)
{
    char t[48];
    snprintf(t, sizeof t, "gd_maj_dim_fmt_papier %d", silencieux);
    journal_demarrage(t);
    return 0;
}
