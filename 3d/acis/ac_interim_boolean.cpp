// Interim entries of the Boolean and limitation commands, until they are written.
// Each notes its call in the start-up journal and gives 0; listed in doc/interim.md.
#include "ai_cmd.h"
#include "ba_interim.h"

int acis_objet_boolean(int, int) { return interim_commande("acis_objet_boolean"); }
int exec_acis_objet_boolean(int, int) { return interim_commande("exec_acis_objet_boolean"); }
int acis_objet_limitation(int, int) { return interim_commande("acis_objet_limitation"); }
int exec_acis_objet_limitation(int, int) { return interim_commande("exec_acis_objet_limitation"); }
