// Temporary table: numbered scratch entries of reals, labels, groups and uncounted record copies.
#include "bd_tmp.h"

#include <cstring>

#include "bd_loc.h"
#include "bd_max.h"

// Stores temporary values in a fixed array of entries addressed by index, each with a kind, a
// small type value and a GLOBALE block whose form depends on the kind. Writers go through
// e_struct_tmpgeomprocess, which normally empties the entry before filling it, and readers check
// the kind before they touch the block. Reals, labels and single TRIPLET or PNTSENS values are
// copied into a one-field block, while record kinds hand their whole block over to the entry.
// alloue_glo_tmp must come first; without a table every index is refused.
TMP_GLOBALE* tab_glo_tmp;

// Number of entries the table was allocated with (the bound of i, the size it is freed with).
static int32_t cap_tmp;

namespace {

bool entree_valide(int i)
{
    // The index must pass all three limits, so the smallest one decides.
    return tab_glo_tmp != nullptr && i >= 0 && i < cap_tmp && i < MAXTMP && i < MAXELT_gen;
}

bool cas_valide(int cas) { return cas >= 1 && cas <= TMP_NB_CAS; }
bool cas_bloc(int cas) { return cas == TMP_REF || cas == TMP_BOI || cas == TMP_PRF; }
bool cas_triplet(int cas) { return cas == TMP_APP || cas == TMP_RET; }
bool cas_pntsens(int cas) { return cas == TMP_PTS || cas == TMP_PTO || cas == TMP_PTA; }

// Gives the entry's block one field of `nb` values of `type`, copied from `source`.
bool un_champ(GLOBALE* g, int type, int32_t nb, const void* source)
{
    if (!alloue_stucture_globale(1, g)) return false;
    g->typ[0] = static_cast<int16_t>(type);
    // A false return can leave a block without field data; e_struct_tmpgeomprocess then clears it
    // through sup_tmpgeomprocess.
    if (!alloue_champs_globale(nb, type, &g->chp[0])) return false;
    g->nbe[0] = nb;
    const size_t taille = static_cast<size_t>(nb) * static_cast<size_t>(determine_taille_globale(type));
    if (taille > 0) std::memcpy(g->chp[0], source, taille);
    return true;
}

size_t taille_valeur(int cas)
{
    if (cas_triplet(cas)) return sizeof(TRIPLET);
    if (cas_pntsens(cas)) return sizeof(PNTSENS);
    return 0;
}

// Fills the entry's block for kind t->cas; `valeur` is the copy of the TRIPLET or PNTSENS at adr.
bool remplit(TMP_GLOBALE* e, const TMPGEOMPROCESS* t, const void* valeur)
{
    const int cas = t->cas;
    // Reals are kept as bytes: 3 of them take a count of 24, and l_struct_tmpgeomprocess divides
    // by 8 to get 3 back.
    if (cas == TMP_REELS) return un_champ(&e->glo, GLO_CAR, 8 * t->nbd, t->fca);
    if (cas == TMP_LABEL) return un_champ(&e->glo, GLO_TXT20, 1, t->lab);
    // A group has no block; its number is held in the entry's typ.
    if (cas == TMP_GROUPE) return true;
    if (cas_bloc(cas)) {
        // Only the block header is copied, so the entry now owns the arrays the caller's block
        // points to.
        e->glo = *static_cast<const GLOBALE*>(t->adr);
        return true;
    }
    return un_champ(&e->glo, cas_triplet(cas) ? GLO_TRIPLET : GLO_PNTSENS, 1, valeur);
}

// Entry i when it holds kind `cas`, with its type value in *type; else null.
TMP_GLOBALE* entree_cas(int cas, int* type, int i)
{
    // A free entry or a bad index gives kind 0, which fails this comparison for the kinds asked
    // for here.
    if (l_cas_tmpgeomprocess(i) != cas || type == nullptr) return nullptr;
    TMP_GLOBALE* e = &tab_glo_tmp[i];
    *type = e->typ;
    return e;
}

// The value of a one-field entry of kind cas, `taille` bytes, copied into `dest`.
int lit_valeur(int cas, int type_champ, void* dest, size_t taille, int* type, int i)
{
    if (dest == nullptr) return 0;
    TMP_GLOBALE* e = entree_cas(cas, type, i);
    if (e == nullptr) return 0;
    // The block is checked before copying; *type has already been written by then, even if 0 is
    // returned.
    if (e->glo.nbt < 1 || e->glo.typ[0] != type_champ || e->glo.nbe[0] < 1) return 0;
    std::memcpy(dest, e->glo.chp[0], taille);
    return 1;
}

int ecrit_valeur(int cas, void* source, int type, int i)
{
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = cas;
    t.type = type;
    t.adr = source;
    return e_struct_tmpgeomprocess(&t, i);
}

// Stores a block built by `ecrit` (uncounted) as entry i of kind cas; a block the entry does not
// take goes away without touching any count.
template <typename Ecrit>
int ecrit_bloc(int cas, int type, int i, Ecrit ecrit)
{
    // Tested before building, so a bad index costs no allocation.
    if (!entree_valide(i)) return 0;
    GLOBALE bloc{};
    if (!ecrit(&bloc)) {
        // The entry has not been touched yet and keeps its former content.
        desalloue_glo_sans_compte(&bloc);
        return 0;
    }
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = cas;
    t.type = type;
    t.adr = &bloc;
    // On success the entry holds the arrays of bloc, so the local header must simply go out of
    // scope unfreed.
    if (e_struct_tmpgeomprocess(&t, i)) return 1;
    desalloue_glo_sans_compte(&bloc);
    return 0;
}

}  // namespace

int init_tmpgeomprocess(TMPGEOMPROCESS* t)
{
    std::memset(t->lab, 0, sizeof t->lab);
    t->cas = t->groupe = t->type = t->nbd = 0;
    for (double& v : t->fca) v = 0.0;
    t->adr = nullptr;
    return 0;
}

int alloue_glo_tmp()
{
    if (MAXTMP <= 0) return 0;
    auto* table = static_cast<TMP_GLOBALE*>(mallocC(static_cast<unsigned>(MAXTMP) * sizeof(TMP_GLOBALE)));
    if (table == nullptr) return 0;
    for (int32_t k = 0; k < MAXTMP; ++k) table[k] = TMP_GLOBALE{0, 0, GLOBALE{}};
    tab_glo_tmp = table;
    cap_tmp = MAXTMP;
    return 1;
}

int desalloue_glo_tmp()
{
    if (tab_glo_tmp == nullptr) return 0;
    // Blocks are released before the array, because their headers live in it.
    for (int32_t i = cap_tmp - 1; i >= 0; --i)
        if (tab_glo_tmp[i].cas != 0 || tab_glo_tmp[i].glo.nbt > 0) {
            desalloue_glo_sans_compte(&tab_glo_tmp[i].glo);
            tab_glo_tmp[i].cas = 0;
            tab_glo_tmp[i].typ = 0;
        }
    freeC(tab_glo_tmp, static_cast<unsigned>(cap_tmp) * sizeof(TMP_GLOBALE));
    tab_glo_tmp = nullptr;
    cap_tmp = 0;
    return 0;
}

int sup_tmpgeomprocess(int i)
{
    if (!entree_valide(i)) return 0;
    TMP_GLOBALE* e = &tab_glo_tmp[i];
    // Returns 1 only if there was something to release, so a repeat call gives 0.
    if (e->cas == 0 && e->glo.nbt == 0) return 0;
    desalloue_glo_sans_compte(&e->glo);
    e->cas = 0;
    e->typ = 0;
    return 1;
}

int l_cas_tmpgeomprocess(int i)
{
    if (!entree_valide(i)) return 0;
    const int cas = tab_glo_tmp[i].cas;
    return cas_valide(cas) ? cas : 0;
}

// Replaces entry i by what t describes. A null t, an unknown kind or a refused value still empties
// the entry and returns 0, so a failed call does not keep the old content; only a bad index leaves
// the table untouched.
int e_struct_tmpgeomprocess(TMPGEOMPROCESS* t, int i)
{
    if (!entree_valide(i)) return 0;
    TMP_GLOBALE* e = &tab_glo_tmp[i];
    const int cas = t != nullptr ? t->cas : 0;
    // A block handed back from this very entry stays where it is; a value is copied out before
    // the entry is released, since it may lie in the entry itself.
    if (cas_bloc(cas) && t->adr == &e->glo) {
        // Releasing the entry here would free the very block being stored, so only kind and type
        // are updated.
        e->cas = static_cast<int8_t>(cas);
        e->typ = static_cast<int16_t>(t->type);
        return 1;
    }
    // Sized and aligned for a TRIPLET but also used for a PNTSENS, which therefore has to fit in
    // it.
    alignas(TRIPLET) unsigned char valeur[sizeof(TRIPLET)] = {};
    if (taille_valeur(cas) > 0 && t->adr != nullptr) std::memcpy(valeur, t->adr, taille_valeur(cas));

    sup_tmpgeomprocess(i);
    if (!cas_valide(cas)) return 0;
    if (cas == TMP_REELS && (t->nbd < 0 || t->nbd > TMP_NB_REELS)) return 0;
    if (cas >= TMP_REF && t->adr == nullptr) return 0;

    e->cas = static_cast<int8_t>(cas);
    // typ has a double role: the group number for TMP_GROUPE, the type otherwise; a label keeps
    // the 0 left by the release.
    if (cas == TMP_GROUPE)
        e->typ = static_cast<int16_t>(t->groupe);
    else if (cas != TMP_LABEL)
        e->typ = static_cast<int16_t>(t->type);
    if (remplit(e, t, valeur)) return 1;
    // A failed store leaves the entry free.
    sup_tmpgeomprocess(i);
    return 0;
}

int l_struct_tmpgeomprocess(TMPGEOMPROCESS* t, int i)
{
    if (t == nullptr) return 0;
    t->cas = l_cas_tmpgeomprocess(i);
    // On a free entry t->cas becomes 0 and the other members keep their old values.
    if (t->cas == 0) return 0;
    TMP_GLOBALE* e = &tab_glo_tmp[i];
    const int cas = t->cas;
    GLOBALE* g = &e->glo;
    const bool champ = g->nbt >= 1;
    if (cas == TMP_REELS) {
        t->type = e->typ;
        t->nbd = champ ? g->nbe[0] / 8 : 0;
        if (t->nbd > TMP_NB_REELS) t->nbd = TMP_NB_REELS;
        if (t->nbd > 0) std::memcpy(t->fca, g->chp[0], static_cast<size_t>(t->nbd) * sizeof(double));
    } else if (cas == TMP_LABEL) {
        if (champ && g->nbe[0] >= 1) std::memcpy(t->lab, g->chp[0], sizeof(CH20));
    } else if (cas == TMP_GROUPE) {
        t->groupe = e->typ;
    } else if (cas_bloc(cas)) {
        t->type = e->typ;
        // This is the entry's own block, not a copy: it lasts until the entry is replaced, and can
        // be passed back to e_struct_tmpgeomprocess to change the type.
        t->adr = g;
    } else {
        t->type = e->typ;
        t->adr = champ && g->nbe[0] >= 1 ? g->chp[0] : nullptr;
    }
    return 1;
}

int e_struct_ref_tmp(REFERENCE* r, int type, int i)
{
    return ecrit_bloc(TMP_REF, type, i, [r](GLOBALE* b) { return e_struct_ref(1, b, r) == 1; });
}

int l_struct_ref_tmp(REFERENCE* r, int* type, int i)
{
    TMP_GLOBALE* e = entree_cas(TMP_REF, type, i);
    return e != nullptr && r != nullptr ? l_struct_ref(&e->glo, r) : 0;
}

int e_struct_boi_tmp(BOITE* b, int type, int i)
{
    return ecrit_bloc(TMP_BOI, type, i, [b](GLOBALE* g) { return e_struct_boi(g, b) == 1; });
}

int l_struct_boi_tmp(BOITE* b, int* type, int i)
{
    TMP_GLOBALE* e = entree_cas(TMP_BOI, type, i);
    return e != nullptr && b != nullptr ? l_struct_boi(&e->glo, b) : 0;
}

int e_struct_prf_tmp(REFPROFIL* r, int type, int i)
{
    return ecrit_bloc(TMP_PRF, type, i, [r](GLOBALE* g) { return e_struct_prf(1, g, r) == 1; });
}

int l_struct_prf_tmp(REFPROFIL* r, int* type, int i)
{
    TMP_GLOBALE* e = entree_cas(TMP_PRF, type, i);
    return e != nullptr && r != nullptr ? l_struct_prf(&e->glo, r) : 0;
}

int e_struct_app_tmp(TRIPLET* t, int type, int i) { return ecrit_valeur(TMP_APP, t, type, i); }
// The kind must match exactly: an entry stored as TMP_RET is not readable here although both hold
// a TRIPLET.
int l_struct_app_tmp(TRIPLET* t, int* type, int i) { return lit_valeur(TMP_APP, GLO_TRIPLET, t, sizeof *t, type, i); }
int e_struct_ret_tmp(TRIPLET* t, int type, int i) { return ecrit_valeur(TMP_RET, t, type, i); }
int l_struct_ret_tmp(TRIPLET* t, int* type, int i) { return lit_valeur(TMP_RET, GLO_TRIPLET, t, sizeof *t, type, i); }
int e_struct_pts_tmp(PNTSENS* p, int type, int i) { return ecrit_valeur(TMP_PTS, p, type, i); }
int l_struct_pts_tmp(PNTSENS* p, int* type, int i) { return lit_valeur(TMP_PTS, GLO_PNTSENS, p, sizeof *p, type, i); }
int e_struct_pto_tmp(PNTSENS* p, int type, int i) { return ecrit_valeur(TMP_PTO, p, type, i); }
int l_struct_pto_tmp(PNTSENS* p, int* type, int i) { return lit_valeur(TMP_PTO, GLO_PNTSENS, p, sizeof *p, type, i); }
int e_struct_pta_tmp(PNTSENS* p, int type, int i) { return ecrit_valeur(TMP_PTA, p, type, i); }
int l_struct_pta_tmp(PNTSENS* p, int* type, int i) { return lit_valeur(TMP_PTA, GLO_PNTSENS, p, sizeof *p, type, i); }
