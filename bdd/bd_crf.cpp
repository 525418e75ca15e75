// Cycle references: a technology index, a reference index and the function indices they use.
#include "bd_cyc.h"

namespace {

bool forme_crf(const GLOBALE* g)
{
    return g->nbt >= CRF_NB_CHAMPS && g->typ[CRF_ENT] == GLO_INT2 && g->nbe[CRF_ENT] >= 2 &&
           g->chp[CRF_ENT] != nullptr && g->typ[CRF_FCT] == GLO_INT4 &&
           (g->nbe[CRF_FCT] == 0 || g->chp[CRF_FCT] != nullptr);
}

}  // namespace

int init_cycref(CYCREF* r)
{
    r->indtec = -1;
    r->indref = -1;
    r->nfct = 0;
    r->adrfct = nullptr;
    return 0;
}

// Takes over r->adrfct (nfct ints from mallocC) once it returns 1; on 0 the array stays the
// caller's. The stored array handed back unchanged is kept; handed back with another count it
// is refused, since its size would no longer be known.
int e_struct_crf(GLOBALE* glo, CYCREF* r)
{
    if (glo == nullptr || r == nullptr || r->nfct < 0 || (r->nfct > 0 && r->adrfct == nullptr)) return 0;
    if (glo->nbt == 0) {
        if (!alloue_stucture_globale(CRF_NB_CHAMPS, glo)) return 0;
        if (!alloue_champ_cyc(glo, CRF_ENT, GLO_INT2, 2)) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        glo->typ[CRF_FCT] = GLO_INT4;
    }
    if (!forme_crf(glo)) return 0;
    int32_t* ancien = reinterpret_cast<int32_t*>(glo->chp[CRF_FCT]);
    if (ancien != nullptr && ancien == r->adrfct) {
        if (glo->nbe[CRF_FCT] != r->nfct) return 0;
    } else {
        desalloue_champs_globale(glo->nbe[CRF_FCT], GLO_INT4, glo->chp[CRF_FCT]);
    }
    auto* e = reinterpret_cast<int16_t*>(glo->chp[CRF_ENT]);
    e[0] = static_cast<int16_t>(r->indtec);
    e[1] = static_cast<int16_t>(r->indref);
    glo->nbe[CRF_FCT] = r->nfct;
    glo->chp[CRF_FCT] = r->nfct > 0 ? reinterpret_cast<char*>(r->adrfct) : nullptr;
    return 1;
}

// Hands out the stored array: it stays the record's until the reference is rewritten or released.
int l_struct_crf(GLOBALE* glo, CYCREF* r)
{
    if (glo == nullptr || r == nullptr || glo->nbt == 0 || !forme_crf(glo)) return 0;
    const auto* e = reinterpret_cast<const int16_t*>(glo->chp[CRF_ENT]);
    r->indtec = e[0];
    r->indref = e[1];
    r->nfct = glo->nbe[CRF_FCT];
    r->adrfct = reinterpret_cast<int32_t*>(glo->chp[CRF_FCT]);
    return 1;
}
