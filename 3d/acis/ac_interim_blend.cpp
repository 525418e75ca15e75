// Interim entries of the edge blend and the local face operations, until they are written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_blend(int, int) { return interim_commande("acis_objet_blend"); }
int acis_objet_blend_modif(int, int) { return interim_commande("acis_objet_blend_modif"); }
int exec_acis_objet_blend(int, int) { return interim_commande("exec_acis_objet_blend"); }
int affecte_state_acis_blend(int) { return interim_commande("affecte_state_acis_blend"); }
int reinjecte_state_acis_blend(int) { return interim_commande("reinjecte_state_acis_blend"); }
int acis_operation_locale(int, int) { return interim_commande("acis_operation_locale"); }
int acis_operation_locale_modif(int, int) { return interim_commande("acis_operation_locale_modif"); }
int exec_acis_operation_locale(int, int) { return interim_commande("exec_acis_operation_locale"); }
int affecte_state_acis_operation_locale(int) { return interim_commande("affecte_state_acis_operation_locale"); }
int reinjecte_state_acis_operation_locale(int) { return interim_commande("reinjecte_state_acis_operation_locale"); }
