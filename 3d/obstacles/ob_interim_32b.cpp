// Interim symbol and frame loading of the imports; listed in doc/interim.md.
#include "ob_interim_32b.h"

#include <cstdio>
#include <string>

#include "ba_dem.h"
#include "ba_interim.h"

double caracs_symbole_courant[3] = {1.0, 1.0, 1.0};

namespace {

int charge(const char* service, const char* adr, const char* nom)
{
    journal_demarrage((std::string(service) + " " + (adr ? adr : "") + " " + (nom ? nom : "")).c_str());
    return interim_echec(service) ? 1 : 0;
}

}  // namespace

int lecture_obstacle_symbole_nom_affecte(char* adr, char* nom)
{
    return charge("lecture_obstacle_symbole_nom_affecte", adr, nom);
}

int lecture_obstacle_huisserie_nom_affecte(char* adr, char* nom)
{
    return charge("lecture_obstacle_huisserie_nom_affecte", adr, nom);
}

int decodage_caracs_symbole_bloc(double* longueur, double* largeur, double* hauteur)
{
    *longueur = caracs_symbole_courant[0];
    *largeur = caracs_symbole_courant[1];
    *hauteur = caracs_symbole_courant[2];
    return 0;
}

int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie)
{
    snprintf(sortie, 40, "%s_%d", nom ? nom : "", indice);
    return 0;
}
