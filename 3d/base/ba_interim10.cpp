// Configuration, initialisation files, memorisation and openings: nothing to read, store or
// show yet. The openers succeed unless a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"
#include "bd_max.h"

int alloue_ouvertures(void) { return 0; }
int desalloue_ouvertures(void) { return 0; }
int passerelle_bdd(int indice) { return indice == indice_passerelle_bdd() ? 0 : 1; }
int reaffiche_panels_complets_occupations(void) { return 0; }
int alloue_ordre(void) { return interim_echec("alloue_ordre"); }
int init_ordre(void) { return 0; }
int desalloue_ordre(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int caracteristique_piece(int, int) { return interim_commande("caracteristique_piece"); }
int a_propos(int, int) { return interim_commande("a_propos"); }
int contenu_aide(int, int) { return interim_commande("contenu_aide"); }
int aide_sur(int, int) { return interim_commande("aide_sur"); }
int utilisation_aide(int, int) { return interim_commande("utilisation_aide"); }
int unite_travail(int, int) { return interim_commande("unite_travail"); }
int filtre_couleur(int, int) { return interim_commande("filtre_couleur"); }
int reinit_etats_complets(int, int) { return interim_commande("reinit_etats_complets"); }
int annule_tous_visibles(int, int) { return interim_commande("annule_tous_visibles"); }
int inverse_plan_fenetre(int, int) { return interim_commande("inverse_plan_fenetre"); }
int annule_toute_recherche(int, int) { return interim_commande("annule_toute_recherche"); }
int reinit_toute_recherche(int, int) { return interim_commande("reinit_toute_recherche"); }
int origine_grille_reticulaire(int, int) { return interim_commande("origine_grille_reticulaire"); }

// Initialisation files, occupation lists and openings: nothing stored.
int maj_occupations_listes(int) { return 0; }
int creation_liste_ouvertures(void) { return 0; }

// Zoom memories, the altitude input, the display cache and the kind of work: nothing to follow
// yet.
int def_memo_zoom(void) { return 0; }
int change_type_version(void) { return 0; }
