// Interim dispatcher until the function-code dispatcher is written; listed in doc/interim.md.
#include "ba_svc.h"

// No command is reached yet: every code is not handled, back to the menu.
int exec_fonction(int, int) { return 0; }
