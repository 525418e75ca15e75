// Forced failures: the system variable ZV_ECHEC names the services that are to fail.
#include "ba_ech.h"

#include <cstdlib>
#include <string>

int echec_force(const char* service)
{
    const char* liste = getenv("ZV_ECHEC");
    if (!liste)
        return 0;
    const std::string l = std::string(",") + liste + ",";
    return l.find(std::string(",") + service + ",") != std::string::npos ? 1 : 0;
}
