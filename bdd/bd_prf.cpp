// Profile references and boxes: their initial values, stored forms and the profile list of field 5.

#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_pro.h"
#include "bd_ref.h"

namespace {

// Stored profile reference: 3 counted element slots, 3 flag bytes, the altitude, a display state.
constexpr int PRF_REF = 0;
constexpr int PRF_FLAGS = 1;
constexpr int PRF_ALT = 2;
constexpr int PRF_ETA = 3;
constexpr int BOI_COINS = 0;
constexpr int BOI_ETA = 1;

// The field count is tested first because it guards the indexes into typ and nbe. Longer records
// pass too, as the tests are lower bounds.
bool forme_prf(const GLOBALE* g)
{
    return g->nbt >= PRF_NB_CHAMPS && g->typ[PRF_REF] == GLO_PNTELT && g->nbe[PRF_REF] >= 3 &&
           g->typ[PRF_FLAGS] == GLO_OCTET && g->nbe[PRF_FLAGS] >= 3 && g->typ[PRF_ALT] == GLO_REEL8 &&
           g->nbe[PRF_ALT] >= 1 && g->typ[PRF_ETA] == GLO_PNTETA && g->nbe[PRF_ETA] >= 1;
}

// On failure the partly built record is released before returning, so the caller has nothing to
// undo.
bool construit_prf(GLOBALE* g)
{
    if (!alloue_stucture_globale(PRF_NB_CHAMPS, g)) return false;
    bool ok = alloue_champ(g, PRF_REF, GLO_PNTELT, 3);
    if (ok) {
        auto* refs = reinterpret_cast<int32_t*>(g->chp[PRF_REF]);
        // -1 marks a slot without an element. It is set before the next allocations, so a failure
        // there releases a record whose slots refer to nothing.
        refs[0] = refs[1] = refs[2] = -1;
    }
    ok = ok && alloue_champ(g, PRF_FLAGS, GLO_OCTET, 3) && alloue_champ(g, PRF_ALT, GLO_REEL8, 1) &&
         alloue_champ(g, PRF_ETA, GLO_PNTETA, 1);
    if (!ok) desalloue_stucture_globale(g);
    return ok;
}

bool forme_boi(const GLOBALE* g)
{
    return g->nbt >= BOI_NB_CHAMPS && g->typ[BOI_COINS] == GLO_TRIPLET && g->nbe[BOI_COINS] >= 2 &&
           g->typ[BOI_ETA] == GLO_PNTETA && g->nbe[BOI_ETA] >= 1;
}

bool construit_boi(GLOBALE* g)
{
    if (!alloue_stucture_globale(BOI_NB_CHAMPS, g)) return false;
    bool ok = alloue_champ(g, BOI_COINS, GLO_TRIPLET, 2);
    if (ok) {
        auto* coins = reinterpret_cast<TRIPLET*>(g->chp[BOI_COINS]);
        // Both corners start without element references, the same form stocke_triplet_libre gives
        // them later.
        coins[0].p0 = coins[0].p1 = coins[1].p0 = coins[1].p1 = -1;
    }
    ok = ok && alloue_champ(g, BOI_ETA, GLO_PNTETA, 1);
    if (!ok) desalloue_stucture_globale(g);
    return ok;
}

}  // namespace

// Keeps the rest of the triplet but drops its two references, so a stored corner is tied to no
// element.
void stocke_triplet_libre(TRIPLET* dest, const TRIPLET* source)
{
    *dest = *source;
    dest->p0 = -1;
    dest->p1 = -1;
}

// Counterpart of stocke_triplet_libre: whatever the stored references hold, the caller gets
// MAXELT_gen, the value init_refprofil also gives to unset element numbers.
void lit_triplet_libre(TRIPLET* dest, const TRIPLET* source)
{
    *dest = *source;
    dest->p0 = MAXELT_gen;
    dest->p1 = MAXELT_gen;
}

int init_refprofil(REFPROFIL* r)
{
    r->deb = r->fin = r->palt = MAXELT_gen;
    r->invdeb = r->invfin = r->iextra = 0;
    r->alt = 0.0;
    init_trietat(&r->eta);
    return 0;
}

int init_boite(BOITE* b)
{
    init_triplet(&b->pmi);
    init_triplet(&b->pma);
    init_trietat(&b->eta);
    return 0;
}

int tes_prf_pro(int n) { return tes_glo_pro(PRO_PRF, n); }
int cre_prf_pro(int nb, int n) { return cre_glo_pro(PRO_PRF, nb, nullptr, n); }
int sup_prf_pro(int n) { return sup_glo_pro(PRO_PRF, n); }

// Mode 0 keeps the reference counts of the elements in step with the slots; any other mode writes
// the slots and leaves the counts alone.
int e_struct_prf(int mode, GLOBALE* glo, REFPROFIL* r)
{
    if (glo == nullptr || r == nullptr) return 0;
    // Must be read before construit_prf, which gives the record its fields; a new record has no
    // old targets to release.
    const bool neuf = glo->nbt == 0;
    if (neuf && !construit_prf(glo)) return 0;
    // Checked before the loop, so a record of another layout is refused with no count changed.
    if (!forme_prf(glo)) return 0;
    auto* refs = reinterpret_cast<int32_t*>(glo->chp[PRF_REF]);
    char* flags = glo->chp[PRF_FLAGS];
    const PNTELT numeros[3] = {r->deb, r->fin, r->palt};
    const int32_t drapeaux[3] = {r->invdeb, r->invfin, r->iextra};
    for (int k = 0; k < 3; ++k) {
        // The old target loses its reference before the new one gains it, so rewriting the same
        // element leaves its count as it was.
        if (mode == 0 && !neuf && refs[k] >= 0) d_compt_enr(refs[k]);
        const int32_t enr = num_vers_enr_elt(numeros[k]);
        // Counting is per slot: moving a slot from record 7 to record 9 takes one from 7 and adds
        // one to 9, and an element used as both deb and fin is counted twice.
        if (mode == 0 && enr >= 0) i_compt_enr(enr);
        refs[k] = enr;
        // Any nonzero flag is stored as 1, so a value of 4 reads back as 1.
        flags[k] = drapeaux[k] != 0 ? 1 : 0;
    }
    reinterpret_cast<double*>(glo->chp[PRF_ALT])[0] = r->alt;
    reinterpret_cast<int32_t*>(glo->chp[PRF_ETA])[0] = e_struct_eta(&r->eta);
    return 1;
}

int l_struct_prf(GLOBALE* glo, REFPROFIL* r)
{
    // All refusals come before the first write, so r keeps its earlier contents when 0 is
    // returned.
    if (glo == nullptr || r == nullptr || glo->nbt == 0 || !forme_prf(glo)) return 0;
    const auto* refs = reinterpret_cast<const int32_t*>(glo->chp[PRF_REF]);
    const char* flags = glo->chp[PRF_FLAGS];
    r->deb = enr_vers_num_elt(refs[0]);
    r->invdeb = flags[0] != 0;
    r->fin = enr_vers_num_elt(refs[1]);
    r->invfin = flags[1] != 0;
    r->palt = enr_vers_num_elt(refs[2]);
    r->iextra = flags[2] != 0;
    r->alt = reinterpret_cast<const double*>(glo->chp[PRF_ALT])[0];
    l_struct_eta(&r->eta, reinterpret_cast<const int32_t*>(glo->chp[PRF_ETA])[0]);
    return 1;
}

int e_struct_prf_pro(REFPROFIL* r, int i, int n)
{
    GLOBALE* b = nullptr;
    if (!lit_glo_pro(PRO_PRF, &b, i, n)) return 0;
    return e_struct_prf(0, b, r);
}

int l_struct_prf_pro(REFPROFIL* r, int i, int n)
{
    if (r == nullptr) return 0;
    // Defaults go in before the lookup: since l_struct_prf writes nothing when it refuses, a
    // failed read leaves r at its initial values.
    init_refprofil(r);
    GLOBALE* b = nullptr;
    if (!lit_glo_pro(PRO_PRF, &b, i, n)) return 0;
    return l_struct_prf(b, r);
}

int e_struct_boi(GLOBALE* glo, BOITE* b)
{
    if (glo == nullptr || b == nullptr) return 0;
    if (glo->nbt == 0 && !construit_boi(glo)) return 0;
    if (!forme_boi(glo)) return 0;
    auto* coins = reinterpret_cast<TRIPLET*>(glo->chp[BOI_COINS]);
    // Corners are stored without references, so there are no counts to maintain and no mode is
    // needed, unlike in e_struct_prf.
    stocke_triplet_libre(&coins[0], &b->pmi);
    stocke_triplet_libre(&coins[1], &b->pma);
    reinterpret_cast<int32_t*>(glo->chp[BOI_ETA])[0] = e_struct_eta(&b->eta);
    return 1;
}

int l_struct_boi(GLOBALE* glo, BOITE* b)
{
    // A refused record leaves b untouched; a caller that wants defaults in that case must call
    // init_boite first.
    if (glo == nullptr || b == nullptr || glo->nbt == 0 || !forme_boi(glo)) return 0;
    const auto* coins = reinterpret_cast<const TRIPLET*>(glo->chp[BOI_COINS]);
    lit_triplet_libre(&b->pmi, &coins[0]);
    lit_triplet_libre(&b->pma, &coins[1]);
    l_struct_eta(&b->eta, reinterpret_cast<const int32_t*>(glo->chp[BOI_ETA])[0]);
    return 1;
}
