// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_svc.h"
#include "ba_interim.h"
#include "ba_dem.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_std.h"
#include "zvob.h"
#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ba_sta.h"
#include "ba_mem.h"
#include "ge_man.h"
#include "ge_blo_mat.h"

#include <cstdio>
#include <string>
#include <cstring>

// Interim obstacle commands until the obstacle library is written; listed in doc/interim.md.
// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.

int initialisation_obstacle(int, int) { return interim_commande("initialisation_obstacle"); }
int maj_fichiers_obstacle(int, int) { return interim_commande("maj_fichiers_obstacle"); }

// Interim symbol and door-frame services of the architecture library that the standard
// data-file commands call; listed in doc/interim.md. Each notes its call in the start-up journal
// and answers the test's script, else its default: nothing written (1), loaded (0), nothing found (1);
// a loader fails with 1 when ZV_ECHEC names it.
namespace {

int note(const char* nom, const char* repertoire, const char* fichier, int defaut)
{
    char ligne[400];
    if (repertoire)
        std::snprintf(ligne, sizeof ligne, "%s %s %s", nom, repertoire, fichier);
    else
        std::snprintf(ligne, sizeof ligne, "%s", nom);
    journal_demarrage(ligne);
    if (interim_echec(nom))
        return 1;
    return appel_interim_etat(nom, 0, 0, defaut);
}

}  // namespace

int ecriture_obstacle_huisserie_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("ecriture_obstacle_huisserie_symbole_nom_affecte", repertoire, nom, 1);
}

int lecture_obstacle_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("lecture_obstacle_symbole_nom_affecte", repertoire, nom, 0);
}

int lecture_obstacle_huisserie_nom_affecte(const char* repertoire, const char* nom)
{
    return note("lecture_obstacle_huisserie_nom_affecte", repertoire, nom, 0);
}

int test_existence_obstacle_huisserie_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("test_existence_obstacle_huisserie_symbole_nom_affecte", repertoire, nom, 1);
}

int traitement_params_lecture_huisserie_symbole(void)
{
    return note("traitement_params_lecture_huisserie_symbole", nullptr, nullptr, 0);
}

// The sizes of the symbol last loaded: those a test puts in caracs_symbole_courant.
int decodage_caracs_symbole_bloc(double* a, double* b, double* c)
{
    *a = caracs_symbole_courant[0];
    *b = caracs_symbole_courant[1];
    *c = caracs_symbole_courant[2];
    return note("decodage_caracs_symbole_bloc", nullptr, nullptr, 0);
}

int decodage_caracs_huisserie_ouverture(double* a, double* b, double* c)
{
    *a = *b = *c = 0;
    return note("decodage_caracs_huisserie_ouverture", nullptr, nullptr, 0);
}

int retour_fenetre_bddbase(void) { return note("retour_fenetre_bddbase", nullptr, nullptr, 0); }

// Interim symbol and frame loading of the imports; listed in doc/interim.md.
double caracs_symbole_courant[3] = {1.0, 1.0, 1.0};

// No frame or symbol shape: the opening or symbol keeps its plain box.
int calcul_huisserie_symbole_ouverture(int, int, int) { return 0; }
