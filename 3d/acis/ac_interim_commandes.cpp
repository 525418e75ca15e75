// Interim entry of the properties command, until it is written.
// It notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_propriete(int, int) { return interim_commande("acis_objet_propriete"); }
