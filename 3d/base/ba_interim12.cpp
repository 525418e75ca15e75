// Interim piece files, undo and system commands until their families are written; listed in
// doc/interim.md.
#include <string>

#include "ba_dem.h"
#include "ba_svc.h"

int init_undo(void) { return 0; }
int annule_dmoins(void) { return 0; }
int unlink_bdd_dmoins(void) { return 0; }
// No piece is read: 0, the name buffer empty.
int lire_bdd_elt(const char*, const char*, const char*, char* nom_lu)
{
    nom_lu[0] = 0;
    return 0;
}
// Reads nothing; the journal notes which pair was asked for.
int relit_bdd_general(int, const char* nom, const char* nom_solides)
{
    journal_demarrage((std::string("relit_bdd_general ") + nom + " " + nom_solides).c_str());
    return 1;
}
// Nothing to save: the work may end.
int monit_fin_fichier_en_cours(void) { return 0; }
// No external program is run: 1; the journal notes what was asked for.
int cmd_system(const char* repertoire, const char* programme, const char*)
{
    journal_demarrage((std::string("cmd_system ") + repertoire + " " + programme).c_str());
    return 1;
}

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int traite_dmoins(int, int) { return interim_commande("traite_dmoins"); }
int undo_param(int, int) { return interim_commande("undo_param"); }
int relit_bdd_dmoins(int, int) { return interim_commande("relit_bdd_dmoins"); }
int sup_memoire(int, int) { return interim_commande("sup_memoire"); }
int relit_bdd(int, int) { return interim_commande("relit_bdd"); }
int mac_stocke_image(int, int) { return interim_commande("mac_stocke_image"); }
int ecriture_fichier_ascii(int, int) { return interim_commande("ecriture_fichier_ascii"); }
