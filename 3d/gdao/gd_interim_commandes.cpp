// Interim bodies of the sheet commands, the sheet picker and the annex-slot services that the
// written sheet families call, until their own families are written; listed in doc/interim.md.
#include "gd_entree.h"
#include "gd_structure.h"

#include "ba_interim.h"

// Reached through the entry, not handled: each notes its name in the start-up journal and gives 0.
int gd_monit_fichier_gdao(int, int) { return interim_commande("gd_monit_fichier_gdao"); }
int gd_vocab(int, int) { return interim_commande("gd_vocab"); }
int gd_vocab_creation(int, int) { return interim_commande("gd_vocab_creation"); }
int gd_vocab_modif(int, int) { return interim_commande("gd_vocab_modif"); }
int gd_raz_fiche_gdao(int, int) { return interim_commande("gd_raz_fiche_gdao"); }
int gd_remplir_fenetre(int, int) { return interim_commande("gd_remplir_fenetre"); }
int gd_remplir_document(int, int) { return interim_commande("gd_remplir_document"); }
int gd_raz_fenetre(int, int) { return interim_commande("gd_raz_fenetre"); }
int gd_raz_vocab(int, int) { return interim_commande("gd_raz_vocab"); }
int gd_remplir_catalogue(int, int) { return interim_commande("gd_remplir_catalogue"); }
int gd_maj_fiche_gdao(int, int) { return interim_commande("gd_maj_fiche_gdao"); }
int gd_remplir_vocab(int, int) { return interim_commande("gd_remplir_vocab"); }
int gd_remplir_vocab_page(int, int) { return interim_commande("gd_remplir_vocab_page"); }
int gd_centre_ou_cadre_fen(int, int) { return interim_commande("gd_centre_ou_cadre_fen"); }
int gd_conf_remplissage(int, int) { return interim_commande("gd_conf_remplissage"); }
int gd_remplir(int, int) { return interim_commande("gd_remplir"); }
int gd_raz(int, int) { return interim_commande("gd_raz"); }

// No free annex slot unless a test answers for it; the limits are not set.
int gd_recup_bdd_libre(void) { return appel_interim_etat("gd_recup_bdd_libre", 0, 0, -1); }
int gd_affecte_maxi_bdd_libre(int no_bdd, int nbelt, int, int, int)
{
    return appel_interim_etat("gd_affecte_maxi_bdd_libre", no_bdd, nbelt, 0);
}
