// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int filtre_couleur(int, int) { return interim_commande("filtre_couleur"); }
int reinit_etats_complets(int, int) { return interim_commande("reinit_etats_complets"); }
int annule_tous_visibles(int, int) { return interim_commande("annule_tous_visibles"); }
int inverse_plan_fenetre(int, int) { return interim_commande("inverse_plan_fenetre"); }
int annule_toute_recherche(int, int) { return interim_commande("annule_toute_recherche"); }
int reinit_toute_recherche(int, int) { return interim_commande("reinit_toute_recherche"); }
int origine_grille_reticulaire(int, int) { return interim_commande("origine_grille_reticulaire"); }
