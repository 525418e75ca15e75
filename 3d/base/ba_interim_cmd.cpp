// Interim window and display commands of the base library until their families are written;
// listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int rotationxyz_piece(int, int) { return interim_commande("rotationxyz_piece"); }
int plein_ecran(int, int) { return interim_commande("plein_ecran"); }
