// Failure switch of the interim openers; listed in doc/interim.md with them.
#include "ba_interim.h"

#include <cstdlib>
#include <cstring>
#include <string>

int interim_echec(const char* service)
{
    const char* liste = getenv("ZV_ECHEC");
    if (!liste)
        return 0;
    const std::string l = std::string(",") + liste + ",";
    return l.find(std::string(",") + service + ",") != std::string::npos ? 1 : 0;
}

#include "ba_dem.h"

int interim_commande(const char* nom)
{
    journal_demarrage(nom);
    return 0;
}
