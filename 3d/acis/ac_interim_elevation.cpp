// Interim entries of the elevation command, until it is written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_elevation(int, int) { return interim_commande("acis_objet_elevation"); }
int acis_objet_elevation_modif(int, int) { return interim_commande("acis_objet_elevation_modif"); }
int exec_acis_objet_elevation(int, int) { return interim_commande("exec_acis_objet_elevation"); }
int affecte_state_acis_elevation(int) { return interim_commande("affecte_state_acis_elevation"); }
int reinjecte_state_acis_elevation(int) { return interim_commande("reinjecte_state_acis_elevation"); }
