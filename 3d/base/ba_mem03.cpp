// Table of the openings of the piece, rebuilt by the opening, manipulation and compaction code.
#include "ba_mem.h"

#include <cstdlib>

#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"

CARACS_OUVERTURES* tab_ouvertures = nullptr;
int nbt_ouvertures = 0;

namespace {

const int TYPE_OUVERTURE = 201;
uint32_t generation_ouvertures = 0;

bool est_ouverture(int n) { return l_type(n) == TYPE_OUVERTURE && tes_his(n); }

// The element table last found without an element of the openings' type: while it stays as it
// was (a type is written through the accessors, which change its state), it has none.
ETAT_TABLE_ELTS sans_ouverture;

}  // namespace

int alloue_ouvertures(void)
{
    desalloue_ouvertures();
    return 0;
}

// A table taken under an allocator since recreated went with it.
int desalloue_ouvertures(void)
{
    if (tab_ouvertures && generation_ouvertures == generation_allocC())
        freeC(tab_ouvertures, unsigned(nbt_ouvertures) * unsigned(sizeof(CARACS_OUVERTURES)));
    tab_ouvertures = nullptr;
    nbt_ouvertures = 0;
    return 0;
}

int creation_liste_ouvertures(void)
{
    desalloue_ouvertures();
    const ETAT_TABLE_ELTS etat = etat_table_elts();
    if (etat == sans_ouverture) return 0;
    int nombre = 0;
    bool type_vu = false;
    int32_t nb = 0;
    const int16_t* types = types_elts(&nb);
    for (int n = 12; !fin_elt(n); ++n)
        if ((types && n < nb ? types[n] : l_type(n)) == TYPE_OUVERTURE) {
            type_vu = true;
            if (tes_his(n)) ++nombre;
        }
    if (!type_vu) sans_ouverture = etat;
    if (nombre == 0) return 0;
    tab_ouvertures = static_cast<CARACS_OUVERTURES*>(mallocC(unsigned(nombre) * unsigned(sizeof(CARACS_OUVERTURES))));
    if (!tab_ouvertures) return 0;
    generation_ouvertures = generation_allocC();
    nbt_ouvertures = nombre;
    int i = 0;
    for (int n = 12; !fin_elt(n) && i < nombre; ++n) {
        if (!est_ouverture(n)) continue;
        TRIPLET t;
        l_tri_his(0, &t, n);
        tab_ouvertures[i].ind = n;
        tab_ouvertures[i].bloc = t.p0;
        tab_ouvertures[i].aieul = trouve_trisaieul_bloc(std::abs(t.p0));
        ++i;
    }
    return nbt_ouvertures;
}
