// Interim SAT import of the solid bridge; listed in doc/interim.md.
#include "ac_interim_32b.h"

#include <cstring>
#include <string>

#include "ba_dem.h"
#include "ba_interim.h"

// Stands in for a SAT reader by journalling each call: opening accepts just names ending in .SAT,
// in either case, interim_echec can make opening or reading fail, and closing gives 0.
int ouvre_fic_sat(char* adr, char* nom)
{
    journal_demarrage((std::string("ouvre_fic_sat ") + adr + " " + nom).c_str());
    const char* point = strrchr(nom, '.');
    return point && strcasecmp(point, ".SAT") == 0 && !interim_echec("ouvre_fic_sat") ? 0 : 1;
}

int trait_sat(double*)
{
    journal_demarrage("trait_sat");
    return interim_echec("trait_sat") ? 9 : 0;
}

int ferme_fic_sat(void)
{
    journal_demarrage("ferme_fic_sat");
    return 0;
}
