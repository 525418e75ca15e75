// Interim staircase service of the materials panel (listed in doc/interim.md): no staircase
// component takes the material yet.
#include "ge_interim_34d.h"

int affecte_caracs_esc_materiaux(int) { return 0; }
