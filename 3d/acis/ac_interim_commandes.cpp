// Interim entries of the revolution, pipe, properties, wire elevation and sweep commands, until they are written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_revolution(int, int) { return interim_commande("acis_objet_revolution"); }
int acis_objet_tuyau1(int, int) { return interim_commande("acis_objet_tuyau1"); }
int acis_objet_propriete(int, int) { return interim_commande("acis_objet_propriete"); }
int acis_objet_elevation_filaire(int, int) { return interim_commande("acis_objet_elevation_filaire"); }
int acis_objet_sweep(int, int) { return interim_commande("acis_objet_sweep"); }
int acis_objet_revolution_modif(int, int) { return interim_commande("acis_objet_revolution_modif"); }
int acis_objet_tuyau_modif(int, int) { return interim_commande("acis_objet_tuyau_modif"); }
int acis_objet_elevation_filaire_modif(int, int) { return interim_commande("acis_objet_elevation_filaire_modif"); }
int exec_acis_objet_revolution(int, int) { return interim_commande("exec_acis_objet_revolution"); }
int exec_acis_objet_tuyau1(int, int) { return interim_commande("exec_acis_objet_tuyau1"); }
int exec_acis_objet_tuyau2(int, int) { return interim_commande("exec_acis_objet_tuyau2"); }
int exec_acis_objet_elevation_filaire(int, int) { return interim_commande("exec_acis_objet_elevation_filaire"); }
int exec_acis_objet_sweep(int, int) { return interim_commande("exec_acis_objet_sweep"); }
int affecte_state_acis_revolution(int) { return interim_commande("affecte_state_acis_revolution"); }
int affecte_state_acis_tuyau(int) { return interim_commande("affecte_state_acis_tuyau"); }
int affecte_state_acis_elevation_filaire(int) { return interim_commande("affecte_state_acis_elevation_filaire"); }
int reinjecte_state_acis_revolution(int) { return interim_commande("reinjecte_state_acis_revolution"); }
int reinjecte_state_acis_tuyau(int) { return interim_commande("reinjecte_state_acis_tuyau"); }
int reinjecte_state_acis_elevation_filaire(int) { return interim_commande("reinjecte_state_acis_elevation_filaire"); }
