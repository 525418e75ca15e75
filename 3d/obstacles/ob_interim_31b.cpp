// Interim symbol and door-frame services of the architecture library that the standard
// data-file commands call; listed in doc/interim.md. Each notes its call in the start-up journal
// and answers the test's script, else its default: nothing written (1), loaded (0), nothing found (1);
// a loader fails with 1 when ZV_ECHEC names it.
#include <cstdio>

#include "ba_dem.h"
#include "ba_interim.h"
#include "ba_interim_etat.h"
#include "ba_std.h"
#include "ob_interim_32b.h"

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
