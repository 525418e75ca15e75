// A real frame or symbol file for the tests that read one: the obstacle database opened afresh,
// its reference block written by the obstacle library, saved as file nom of rep, closed again.
#pragma once

#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "fi_pce.h"
#include "zvob.h"

#include <cstdio>

namespace obtest {

// The reference block of l x w x h in file units; false when the file could not be made.
inline bool ecrit_fichier_obstacle(const char* rep, const char* nom, double l, double w, double h)
{
    const int ancien = indice_passerelle_bdd();
    if (test_passerelle_bdd(1))
        ferme_multi_bdd_annexe(1);
    if (!ouvre_multi_bdd_annexe(1) || passerelle_bdd(1) != 1) {
        passerelle_bdd(ancien);
        return false;
    }
    int ref = MAXELT_gen;
    bool ok = elts_de_base_obstacle(MAXELT_gen, l, w, h, &ref) == 0;
    if (ok) {
        char t[LONG_NOM_MAX + 1];
        encode_long_larg_haut_huisserie_symbole(PREFIXE_REFERENCE_OBSTACLE, l, w, h, t);
        e_snom(t, ref);
        char zor[256], acis[256];
        std::snprintf(zor, sizeof zor, "%s", nom);
        gen_nom_acis(zor, acis);
        ok = ecrit_bdd_elt_general(2, rep, nom, acis, "") == 1;
    }
    ferme_multi_bdd_annexe(1);
    passerelle_bdd(ancien);
    return ok;
}

}  // namespace obtest
