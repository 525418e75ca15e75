// Temporary bodies of the profile re-creation that the profile family is writing, enough for the
// re-execution walk; listed in doc/interim.md.
#include <cstdlib>

#include "bdd.h"
#include "ge_interim_37b.h"

namespace {

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

}  // namespace

int recree_profil1(int, int, int, int* last_deb, int* last_fin, char*, REFPROFIL* ref, int* rebuilt)
{
    const int deb = std::abs(ref->deb), fin = std::abs(ref->fin);
    *rebuilt = 0;
    if (!est_elt(deb) || !est_elt(fin) || !valid_elt(deb) || !valid_elt(fin)) return 203;
    ref->deb = deb;
    ref->fin = fin;
    *last_deb = deb;
    *last_fin = fin;
    return 0;
}

int annulation_profil(int elt)
{
    for (int e = elt; est_elt(e) && !fin_elt(e) && l_prof(e);) {
        const int suivant = l_prosu(e);
        a_prof(e);
        e = suivant;
    }
    return 0;
}
