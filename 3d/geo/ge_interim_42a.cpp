// Interim block modifier and pilot-dimension services of the architectural blocks; listed in
// doc/interim.md. The face cycle is kept; no side face is known yet and no pilot changes.
#include "ge_interim_42a.h"

int recode_modificateur_increment_face(int m) { return (m / 100 + 1) % 6 * 100 + m % 100; }
int recode_modificateur_increment_face_ss_haut(int, int m) { return m; }
int incremente_cote_bloc_pilote(void) { return 0; }
int incremente_cote_symbole_pilote(void) { return 0; }
int incremente_cote_ouverture_pilote(void) { return 0; }
