// Interim window and display commands of the base library until their families are written;
// listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int kill_fenetre(int, int) { return interim_commande("kill_fenetre"); }
int echellefen(int, int) { return interim_commande("echellefen"); }
int zoom(int, int) { return interim_commande("zoom"); }
int zoomm(int, int) { return interim_commande("zoomm"); }
int zoomp(int, int) { return interim_commande("zoomp"); }
int cadrage(int, int) { return interim_commande("cadrage"); }
int panoramique(int, int) { return interim_commande("panoramique"); }
int original(int, int) { return interim_commande("original"); }
int zoommemo(int, int) { return interim_commande("zoommemo"); }
int redess(int, int) { return interim_commande("redess"); }
int def_fenetre(int, int) { return interim_commande("def_fenetre"); }
int redpoles(int, int) { return interim_commande("redpoles"); }
int rotationxyz_piece(int, int) { return interim_commande("rotationxyz_piece"); }
int plein_ecran(int, int) { return interim_commande("plein_ecran"); }
int acpossurf(int, int) { return interim_commande("acpossurf"); }
int actgtsurf(int, int) { return interim_commande("actgtsurf"); }
int choix_fenetre(int, int) { return interim_commande("choix_fenetre"); }
int zoompetit(int, int) { return interim_commande("zoompetit"); }
int zoomgrand(int, int) { return interim_commande("zoomgrand"); }
