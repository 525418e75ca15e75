// Interim entry points of the modules this system does not contain, until their table is
// written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int pr_allocation_general_usinage(char* texte)
{
    texte[0] = 0;
    return interim_echec("pr_allocation_general_usinage");
}
int pr_desallocation_general_usinage(void) { return 0; }
int alloue_bdd_table_alt(void) { return 0; }
int desalloue_bdd_table_alt(void) { return 0; }
int tab_desalloue(void) { return 0; }
int si_fin_simulation_rendu_tour(void) { return 0; }
int pr_init_tampon_processus(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int qk_edit_machine(int, int) { return interim_commande("qk_edit_machine"); }
int qk_edit_dpp(int, int) { return interim_commande("qk_edit_dpp"); }
int qk_edit_matiere(int, int) { return interim_commande("qk_edit_matiere"); }
int undo_defcyc(int, int) { return interim_commande("undo_defcyc"); }
int undo_crecyc(int, int) { return interim_commande("undo_crecyc"); }
int undo_supcyc(int, int) { return interim_commande("undo_supcyc"); }
int undo_crecyc_geo(int, int) { return interim_commande("undo_crecyc_geo"); }
int undo_creproc(int, int) { return interim_commande("undo_creproc"); }
int qk_export_dnc(int, int) { return interim_commande("qk_export_dnc"); }
int qk_import_dnc(int, int) { return interim_commande("qk_import_dnc"); }
int appel_usinages(int, int) { return interim_commande("appel_usinages"); }

// The cutting record stays empty; the machine of the machining module has nothing to follow.
#include "bd_glo.h"

int ecrit_tdecoupe(GLOBALE* g) { return alloue_stucture_globale(0, g) ? 0 : 1; }
int lit_tdecoupe(GLOBALE*) { return 0; }
int qk_maj_machine_bdd(void) { return 0; }
int pr_modif_path_usinage(int) { return 0; }
