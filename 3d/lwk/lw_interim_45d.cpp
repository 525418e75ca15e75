// Interim panel transfers of lamps: nothing changes; the textures are not written.
#include "ba_interim_45d.h"

int affecte_state_lampe(int) { return 0; }
int reinjecte_state_lampe(int) { return 0; }
int ecrit_textures(void) { return 0; }
