// Interim constructions of the dimension kinds: each notes its call and references in the
// journal and leaves the built drawing empty (9 when ZV_ECHEC names it); listed in doc/interim.md.
#include "ge_interim_42b.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_interim.h"

namespace {

int construit(const char* nom, std::initializer_list<const ELT_COTATION*> refs)
{
    std::string l = nom;
    for (const ELT_COTATION* e : refs) {
        char t[160];
        snprintf(t, sizeof t, " [%d %.6g,%.6g,%.6g]", e->typdef, e->fcaproj[0], e->fcaproj[1], e->fcaproj[2]);
        l += t;
    }
    journal_demarrage(l.c_str());
    return interim_echec(nom) ? 9 : 0;
}

}  // namespace

int construit_cote_pro(COTATION*)
{
    return construit("construit_cote_pro", {});
}
