// Interim entries of the properties and sweep commands, until they are written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_propriete(int, int) { return interim_commande("acis_objet_propriete"); }
int acis_objet_sweep(int, int) { return interim_commande("acis_objet_sweep"); }
int exec_acis_objet_sweep(int, int) { return interim_commande("exec_acis_objet_sweep"); }
