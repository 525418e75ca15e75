// Interim geometry services as the panel state update calls them: the state handlers of the
// drawing, manipulation, text and architecture panels take no change (0); the text block editor and
// import note their call in the start-up journal. Listed in doc/interim.md.
#include <cstdio>

#include "ba_dem.h"
#include "ba_maj_svc.h"

int maj_state_escalier(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_ouv_hui_sym(int, int, int, double, char*, int, int*) { return 0; }

int edite_texte_bloc(void)
{
    journal_demarrage("edite_texte_bloc");
    return 0;
}
int import_texte_bloc(void)
{
    journal_demarrage("import_texte_bloc");
    return 0;
}

