// Interim commands of the geometry library until their families are written; listed in
// doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Architectural blocks, openings and stairs.
int bloc_4_pointsgeom(int, int) { return interim_commande("bloc_4_pointsgeom"); }
// Both arguments stay unnamed because nothing reads them: a command hands its own name to
// interim_commande and returns what that gives.
int bloc_4_pointsmodif(int, int) { return interim_commande("bloc_4_pointsmodif"); }
int blocgeom(int, int) { return interim_commande("blocgeom"); }
int blocmodif(int, int) { return interim_commande("blocmodif"); }
int blocptgeom(int, int) { return interim_commande("blocptgeom"); }
int blocptmodif(int, int) { return interim_commande("blocptmodif"); }
int blocsymbolegeom(int, int) { return interim_commande("blocsymbolegeom"); }
int blocsymbolemodif(int, int) { return interim_commande("blocsymbolemodif"); }
int cassebloc2ptsgeom(int, int) { return interim_commande("cassebloc2ptsgeom"); }
int casseblocgeom(int, int) { return interim_commande("casseblocgeom"); }
int deforme_bloc(int, int) { return interim_commande("deforme_bloc"); }
// The journal text is a string literal apart from the function name, so renaming a command here
// changes the journal only if the string is edited too.
int escalier_geom_new(int, int) { return interim_commande("escalier_geom_new"); }
int escalier_modif(int, int) { return interim_commande("escalier_modif"); }
// The exec_ entries do not forward to the command of the same stem: each journals its own prefixed
// name, so the journal tells which of the two was reached.
int exec_bloc_4_pointsgeom(int, int) { return interim_commande("exec_bloc_4_pointsgeom"); }
int exec_blocgeom(int, int) { return interim_commande("exec_blocgeom"); }
int exec_casseblocgeom(int, int) { return interim_commande("exec_casseblocgeom"); }
int exec_escalier_geom_new(int, int) { return interim_commande("exec_escalier_geom_new"); }
int exec_raclgeom(int, int) { return interim_commande("exec_raclgeom"); }
// These entries share no state with one another, so a real body can replace one without touching
// its neighbours.
int ouverturegeom(int, int) { return interim_commande("ouverturegeom"); }
int ouverturemanip(int, int) { return interim_commande("ouverturemanip"); }
int ouverturemodif(int, int) { return interim_commande("ouverturemodif"); }
int profilbloc(int, int) { return interim_commande("profilbloc"); }
int profilbloc_sshisto(int, int) { return interim_commande("profilbloc_sshisto"); }
// raclgeom and ractgeom are separate commands one letter apart; a slip in the string would journal
// one call under the other's name.
int raclgeom(int, int) { return interim_commande("raclgeom"); }
int ractgeom(int, int) { return interim_commande("ractgeom"); }
int repartition_ouvertures(int, int) { return interim_commande("repartition_ouvertures"); }
int visibilite_aretes_bloc(int, int) { return interim_commande("visibilite_aretes_bloc"); }
