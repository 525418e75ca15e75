// Interim drawing-sheet services until the drawing sheets are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int gd_alloue_vocab(void) { return interim_echec("gd_alloue_vocab"); }
int gd_desalloue_vocab(void) { return 0; }
int gd_undef_fenetre_base_gdao(int) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_gdao(int, int) { return interim_commande("appel_gdao"); }
int init_appel_gdao(int, int) { return interim_commande("init_appel_gdao"); }
int appel_mire_gdao3d(double*, double*, int) { return interim_commande("appel_mire_gdao3d"); }

// No drawing sheet: an empty sheet record, none being filled.
#include "bd_glo.h"

int gd_ecrit_gdao_globale(GLOBALE* g) { return alloue_stucture_globale(0, g); }
int gd_lit_gdao_globale(GLOBALE*) { return 1; }
int gd_is_fiche_remplie(void) { return 0; }
int gd_gere_fiche(int, char*, char*, char*, int*, int* resultat)
{
    *resultat = 17;
    return 0;
}
int gd_nouvelle_fenetre_base_gdao(int, int) { return 0; }
