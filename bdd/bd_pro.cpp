// Profile table: profiles by number and slot, their flags, counts, chain, nested lists and compaction.
#include "bd_pro.h"

#include <cstdlib>
#include <cstring>

#include "bd_loc.h"

// Each profile has a number and a slot. tab_pos maps number to slot and tab_enr maps slot back to
// number, so both must change together, with MAXPRO_gen marking an unused entry. pos_glo is the
// last slot in use and pos_fin the last number, both -1 in an empty table. Numbers stay contiguous
// while slots can have holes, and a slot is free when its record's nbt is 0.
GLOBALE* tab_glo_pro_gen_bdd[NB_BDD];
int32_t* tab_pos_pro_gen_bdd[NB_BDD];
int32_t* tab_enr_pro_gen_bdd[NB_BDD];
int32_t pos_glo_pro_gen_bdd[NB_BDD];
int32_t pos_fin_pro_gen_bdd[NB_BDD];

// Capacity the arrays of each slot were allocated with: the bound of every index and the size
// they are freed with, whatever MAXPRO_gen becomes meanwhile.
static int32_t cap_pro_bdd[NB_BDD];

namespace {

constexpr int OCT_SUP = 0;
constexpr int OCT_MANIP = 1;
// This byte is read inverted: l_bitpro answers 1 when it holds 0, so a freshly initialised profile
// has its bit on.
constexpr int OCT_BIT = 2;

bool table_pro() { return tab_glo_pro_gen != nullptr; }

// The record in a slot, or null for a slot out of range or free.
GLOBALE* glo_pro_enr(int enr)
{
    if (!table_pro() || enr < 0 || enr > pos_glo_pro_gen || enr >= cap_pro_bdd[indpiece_bdd]) return nullptr;
    GLOBALE* g = &tab_glo_pro_gen[enr];
    return g->nbt > 0 ? g : nullptr;
}

// The record of number n, or null for a number out of 0..last or a free slot.
GLOBALE* glo_pro(int n)
{
    if (!table_pro() || n < 0 || n > pos_fin_pro_gen) return nullptr;
    return glo_pro_enr(tab_pos_pro_gen[n]);
}

char* octets(GLOBALE* g)
{
    // A flags field shorter than three bytes counts as absent, so the callers can index any of the
    // three OCT_ positions without a further check.
    if (g == nullptr || g->nbt <= PRO_FLAGS || g->nbe[PRO_FLAGS] < 3) return nullptr;
    return g->chp[PRO_FLAGS];
}

int16_t* compteur(GLOBALE* g)
{
    if (g == nullptr || g->nbt <= PRO_COMPT || g->nbe[PRO_COMPT] < 1) return nullptr;
    return reinterpret_cast<int16_t*>(g->chp[PRO_COMPT]);
}

int32_t* liens(GLOBALE* g)
{
    if (g == nullptr || g->nbt <= PRO_LIEN || g->nbe[PRO_LIEN] < 2) return nullptr;
    return reinterpret_cast<int32_t*>(g->chp[PRO_LIEN]);
}

bool supprime(GLOBALE* g)
{
    // A null record or one without flags is reported as not deleted, so a caller that needs an
    // existing record must test for null itself, as valid_pro does.
    const char* o = octets(g);
    return o != nullptr && o[OCT_SUP] == 1;
}

// The nested list `champ` (3..7) of a record, or null.
GLOBALE* liste(GLOBALE* g, int champ)
{
    if (g == nullptr || champ < PRO_PAS || champ > PRO_CYC || champ >= g->nbt) return nullptr;
    // The type is checked only for a field that holds values; an empty one is accepted whatever
    // its type, and cre_glo_pro then sets the type. The result is the owning record, not the list.
    if (g->nbe[champ] > 0 && g->typ[champ] != GLO_GLOBALE) return nullptr;
    return g;
}

// Sets byte `octet` to `valeur`: 1 when it changed, 0 when it already held it or n is bad.
int change_octet(int n, int octet, char valeur)
{
    char* o = octets(glo_pro(n));
    if (o == nullptr || o[octet] == valeur) return 0;
    o[octet] = valeur;
    return 1;
}

// Count operations: 0 for a bad record, 1 with nothing done for profile 0 (always in slot 0).
int ajoute_compte(GLOBALE* g, bool zero, int delta)
{
    if (g == nullptr) return 0;
    // Profile 0 is never really counted: changes succeed without effect and l_comptpro always
    // gives 1, which keeps compact_pro from removing it.
    if (zero) return 1;
    int16_t* c = compteur(g);
    if (c == nullptr) return 0;
    *c = static_cast<int16_t>(*c + delta);
    return 1;
}

int lien_vers_enr(int numero)
{
    // Links store slots, not numbers. The sign is dropped because posno_pro gives a deleted
    // profile as a negative number, and anything past the last number, MAXPRO_gen included,
    // becomes -1, the end of the chain.
    int a = std::abs(numero);
    if (a <= pos_fin_pro_gen) return tab_pos_pro_gen[a];
    return -1;
}

// The nearest valid profile along link `sens` (0 previous, 1 next). The walk is bounded by the
// capacity so that a damaged chain cannot loop.
int voisin_pro(int n, int sens)
{
    if (!table_pro() || n < 0 || n > pos_fin_pro_gen) return 0;
    GLOBALE* g = glo_pro(n);
    for (int pas = 0; g != nullptr && pas < cap_pro_bdd[indpiece_bdd]; ++pas) {
        const int32_t* l = liens(g);
        if (l == nullptr || l[sens] < 0) return MAXPRO_gen;
        // A deleted neighbour comes back negative, fails valid_pro, and the walk goes on from its
        // slot. A free slot gives a null record, which ends the loop with MAXPRO_gen.
        int m = posno_pro(l[sens]);
        if (valid_pro(m)) return m;
        g = glo_pro_enr(l[sens]);
    }
    return MAXPRO_gen;
}

int lowest_free_slot(int depuis, int jusqua)
{
    // The upper bound is excluded, so compact_pro can pass the slot being moved and only get a
    // hole below it.
    for (int s = depuis; s < jusqua; ++s)
        if (tab_glo_pro_gen[s].nbt == 0) return s;
    return -1;
}

// Removal of profile n (deleted, no references): unlink, release, close the numbering.
void retire_pro(int n)
{
    // The chain must be repaired while the record still exists, because its neighbours are read
    // from its own links. As n is already marked deleted, suivant_pro(p) steps over it and gives
    // the next valid profile.
    int p = precedent_pro(n);
    e_lien_pro(p, precedent_pro(p), suivant_pro(p));
    int q = suivant_pro(n);
    if (q < MAXPRO_gen) e_lien_pro(q, precedent_pro(q), suivant_pro(q));

    int s = tab_pos_pro_gen[n];
    desalloue_stucture_globale(&tab_glo_pro_gen[s]);
    tab_glo_pro_gen[s] = GLOBALE{};
    // Closing the numbering: with numbers 0 to 4 and n = 2, numbers 3 and 4 become 2 and 3 in
    // tab_enr, then in tab_pos below. The chain needs no change here since it holds slots, and no
    // record moves.
    for (int k = 0; k <= pos_glo_pro_gen; ++k)
        if (tab_glo_pro_gen[k].nbt > 0 && tab_enr_pro_gen[k] > n && tab_enr_pro_gen[k] < MAXPRO_gen)
            tab_enr_pro_gen[k]--;
    tab_enr_pro_gen[s] = MAXPRO_gen;
    for (int k = n + 1; k <= pos_fin_pro_gen; ++k) tab_pos_pro_gen[k - 1] = tab_pos_pro_gen[k];
    tab_pos_pro_gen[pos_fin_pro_gen] = MAXPRO_gen;
    pos_fin_pro_gen--;
}

// Brings the last slot back to an occupied one, stopping at slot 0. aj_bdd_pro compares this bound
// with the last number to know whether holes exist.
void rogne_pro()
{
    while (pos_glo_pro_gen > 0 && tab_glo_pro_gen[pos_glo_pro_gen].nbt == 0) pos_glo_pro_gen--;
}

// Moves profile m from slot s down to free slot f and relinks the chain around it.
void deplace_pro(int m, int s, int f)
{
    // Both neighbours are read before anything moves, as the walk relies on the record being in
    // slot s.
    int p = precedent_pro(m);
    int q = suivant_pro(m);
    e_lien_pro(m, MAXPRO_gen, MAXPRO_gen);
    // The copy is shallow, so the field pointers now belong to slot f. Slot s is emptied without
    // releasing them, otherwise the moved record would lose its data.
    tab_glo_pro_gen[f] = tab_glo_pro_gen[s];
    tab_glo_pro_gen[s] = GLOBALE{};
    tab_pos_pro_gen[m] = f;
    tab_enr_pro_gen[f] = m;
    tab_enr_pro_gen[s] = MAXPRO_gen;
    // The links are rewritten only after tab_pos holds f, because e_lien_pro turns numbers into
    // slots through it; done earlier, the neighbours would still point to s.
    e_lien_pro(m, p, q);
    e_lien_pro(p, precedent_pro(p), m);
    if (q < MAXPRO_gen) e_lien_pro(q, m, suivant_pro(q));
}

}  // namespace

int alloue_glo_pro()
{
    const int32_t max = MAXPRO_gen;
    if (max <= 0) return 0;
    auto* glo = static_cast<GLOBALE*>(mallocC(static_cast<unsigned>(max) * sizeof(GLOBALE)));
    auto* pos = static_cast<int32_t*>(mallocC(static_cast<unsigned>(max) * sizeof(int32_t)));
    auto* enr = static_cast<int32_t*>(mallocC(static_cast<unsigned>(max) * sizeof(int32_t)));
    // All or nothing: the table's pointers, capacity and bounds are written only once the three
    // arrays exist.
    if (glo == nullptr || pos == nullptr || enr == nullptr) {
        freeC(enr, static_cast<unsigned>(max) * sizeof(int32_t));
        freeC(pos, static_cast<unsigned>(max) * sizeof(int32_t));
        freeC(glo, static_cast<unsigned>(max) * sizeof(GLOBALE));
        return 0;
    }
    for (int32_t k = 0; k < max; ++k) {
        glo[k] = GLOBALE{};
        pos[k] = max;
        enr[k] = max;
    }
    tab_glo_pro_gen = glo;
    tab_pos_pro_gen = pos;
    tab_enr_pro_gen = enr;
    cap_pro_bdd[indpiece_bdd] = max;
    // With both bounds at -1, the first profile added takes slot 0 and number 0.
    pos_glo_pro_gen = -1;
    pos_fin_pro_gen = -1;
    return 1;
}

int desalloue_glo_pro()
{
    // A second call finds no table and returns at once.
    if (!table_pro()) return 0;
    const unsigned max = static_cast<unsigned>(cap_pro_bdd[indpiece_bdd]);
    // The index arrays can go first because access by slot reads only the records, the last slot
    // and the capacity, which stay in place until the records are released.
    freeC(tab_pos_pro_gen, max * sizeof(int32_t));
    freeC(tab_enr_pro_gen, max * sizeof(int32_t));
    tab_pos_pro_gen = nullptr;
    tab_enr_pro_gen = nullptr;
    // Releasing a record may uncount references to profiles of higher slots, already freed:
    // those calls find a free slot and do nothing.
    for (int s = static_cast<int>(max) - 1; s >= 0; --s)
        if (tab_glo_pro_gen[s].nbt > 0) desalloue_stucture_globale(&tab_glo_pro_gen[s]);
    freeC(tab_glo_pro_gen, max * sizeof(GLOBALE));
    tab_glo_pro_gen = nullptr;
    cap_pro_bdd[indpiece_bdd] = 0;
    pos_glo_pro_gen = -1;
    pos_fin_pro_gen = -1;
    return 0;
}

int alloue_bdd_pro(GLOBALE* glo)
{
    if (glo == nullptr || !alloue_stucture_globale(PRO_NB_CHAMPS, glo)) return 0;
    static const int types[PRO_NB_CHAMPS] = {GLO_OCTET, GLO_INT2, GLO_LIENPRO, GLO_GLOBALE,
                                             GLO_GLOBALE, GLO_GLOBALE, GLO_GLOBALE, GLO_GLOBALE};
    // Three flag bytes, one count and two links; the nested lists start empty and are sized later
    // by cre_glo_pro.
    static const int32_t nombres[PRO_NB_CHAMPS] = {3, 1, 2, 0, 0, 0, 0, 0};
    for (int c = 0; c < PRO_NB_CHAMPS; ++c) {
        glo->typ[c] = static_cast<int16_t>(types[c]);
        if (!alloue_champs_globale(nombres[c], types[c], &glo->chp[c])) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        // The count is written only after the field's allocation has succeeded.
        glo->nbe[c] = nombres[c];
    }
    init_bdd_pro(glo);
    return 1;
}

int init_bdd_pro(GLOBALE* glo)
{
    if (char* o = octets(glo)) std::memset(o, 0, 3);
    if (int16_t* c = compteur(glo)) *c = 0;
    // -1 means no neighbour; 0 would link the profile to slot 0.
    if (int32_t* l = liens(glo)) l[0] = l[1] = -1;
    return 0;
}

int aj_bdd_pro()
{
    if (!table_pro()) return 0;
    const int max = cap_pro_bdd[indpiece_bdd];
    int slot;
    // Equal bounds mean there is no hole, so the record goes after the last slot. Otherwise the
    // lowest hole is reused: with slots 0 to 4 and slot 2 free, the last number is 3, and the new
    // profile gets slot 2 and number 4.
    if (pos_fin_pro_gen == pos_glo_pro_gen) {
        if (pos_glo_pro_gen + 1 >= max) return 0;
        slot = pos_glo_pro_gen + 1;
    } else {
        slot = lowest_free_slot(0, pos_glo_pro_gen + 1);
        if (slot < 0) return 0;
    }
    // Nothing is counted until the record exists, so a failure leaves the table as it was.
    if (!alloue_bdd_pro(&tab_glo_pro_gen[slot])) return 0;
    if (slot > pos_glo_pro_gen) pos_glo_pro_gen = slot;
    const int n = ++pos_fin_pro_gen;
    tab_pos_pro_gen[n] = slot;
    tab_enr_pro_gen[slot] = n;
    return n;
}

int sup_bdd_pro(int n)
{
    // Profile 0 cannot be deleted. For the others this only sets a mark: record, number and slot
    // remain until compact_pro, so recup_bdd_pro can undo it before then.
    if (n < 1) return 0;
    return change_octet(n, OCT_SUP, 1);
}

int recup_bdd_pro(int n)
{
    return change_octet(n, OCT_SUP, 0);
}

int valid_pro(int n)
{
    GLOBALE* g = glo_pro(n);
    return g != nullptr && !supprime(g) ? 1 : 0;
}

int noenr_pro(int n)
{
    GLOBALE* g = n >= 1 ? glo_pro(n) : nullptr;
    if (g == nullptr) return MAXPRO_gen;
    const int s = tab_pos_pro_gen[n];
    // The sign carries the deletion: a profile in slot 7 gives 7, or -7 once deleted. Number 0 is
    // refused with MAXPRO_gen, like a missing profile.
    return supprime(g) ? -s : s;
}

int posno_pro(int slot)
{
    GLOBALE* g = glo_pro_enr(slot);
    if (g == nullptr) return MAXPRO_gen;
    const int n = tab_enr_pro_gen[slot];
    // The inverse of noenr_pro with the same sign rule, except that slot 0 is accepted.
    return valid_pro(n) ? n : -n;
}

int fin_pro(int n)
{
    return n < 0 || n > (table_pro() ? pos_fin_pro_gen : -1) ? 1 : 0;
}

int dernier_pro()
{
    return table_pro() ? pos_fin_pro_gen : -1;
}

int denorec_pro()
{
    return table_pro() ? pos_glo_pro_gen : -1;
}

int total_pro()
{
    int total = 0;
    // Counting starts at 1, so profile 0 is left out, as are deleted profiles.
    for (int n = 1; n <= dernier_pro(); ++n) total += valid_pro(n);
    return total;
}

int l_manippro(int n)
{
    const char* o = octets(glo_pro(n));
    return o != nullptr && o[OCT_MANIP] == 1 ? 1 : 0;
}

int e_manippro(int n) { return change_octet(n, OCT_MANIP, 1); }
int a_manippro(int n) { return change_octet(n, OCT_MANIP, 0); }

int l_bitpro(int n)
{
    // A missing record gives 0, the same answer as a bit that is off.
    const char* o = octets(glo_pro(n));
    return o != nullptr && o[OCT_BIT] == 0 ? 1 : 0;
}

int e_bitpro(int n) { return change_octet(n, OCT_BIT, 0); }
int a_bitpro(int n) { return change_octet(n, OCT_BIT, 1); }

int e_comptpro(int valeur, int n)
{
    GLOBALE* g = glo_pro(n);
    if (g == nullptr) return 0;
    if (n == 0) return 1;
    int16_t* c = compteur(g);
    if (c == nullptr) return 0;
    *c = static_cast<int16_t>(valeur);
    return 1;
}

int i_comptpro(int n) { return ajoute_compte(glo_pro(n), n == 0, 1); }
int d_comptpro(int n) { return ajoute_compte(glo_pro(n), n == 0, -1); }

int l_comptpro(int n)
{
    GLOBALE* g = glo_pro(n);
    if (g == nullptr) return 0;
    if (n == 0) return 1;
    const int16_t* c = compteur(g);
    return c != nullptr ? *c : 0;
}

int i_comptpro_enr(int slot) { return ajoute_compte(glo_pro_enr(slot), slot == 0, 1); }
int d_comptpro_enr(int slot) { return ajoute_compte(glo_pro_enr(slot), slot == 0, -1); }

int e_lien_pro(int n, int precedent, int suivant)
{
    int32_t* l = liens(glo_pro(n));
    if (l == nullptr) return 0;
    l[0] = lien_vers_enr(precedent);
    l[1] = lien_vers_enr(suivant);
    return 1;
}

// Same as e_lien_pro but from slots, in the signed form noenr_pro returns. MAXPRO_gen becomes -1;
// whether the slot is occupied is not checked.
int e_lien_pro_enr(int n, int slot_precedent, int slot_suivant)
{
    int32_t* l = liens(glo_pro(n));
    if (l == nullptr) return 0;
    const int a = std::abs(slot_precedent);
    const int b = std::abs(slot_suivant);
    l[0] = a < MAXPRO_gen ? a : -1;
    l[1] = b < MAXPRO_gen ? b : -1;
    return 1;
}

int precedent_pro(int n) { return voisin_pro(n, 0); }
int suivant_pro(int n) { return voisin_pro(n, 1); }

int tes_glo_pro(int champ, int n)
{
    GLOBALE* g = liste(glo_pro(n), champ);
    return g != nullptr ? g->nbe[champ] : 0;
}

int cre_glo_pro(int champ, int nombre, GLOBALE** glo, int n)
{
    GLOBALE* g = liste(glo_pro(n), champ);
    if (g == nullptr || nombre < 0) return 0;
    // Resizing may move the array, so record addresses obtained earlier from this list must be
    // read again. On failure the type and count are left as they were.
    if (!realloue_champs_globale(g->nbe[champ], nombre, GLO_GLOBALE, &g->chp[champ])) return 0;
    g->typ[champ] = GLO_GLOBALE;
    g->nbe[champ] = nombre;
    if (nombre == 0) g->chp[champ] = nullptr;
    if (glo != nullptr) *glo = reinterpret_cast<GLOBALE*>(g->chp[champ]);
    return 1;
}

int sup_glo_pro(int champ, int n)
{
    GLOBALE* g = liste(glo_pro(n), champ);
    if (g == nullptr) return 0;
    desalloue_champs_globale(g->nbe[champ], g->typ[champ], g->chp[champ]);
    g->nbe[champ] = 0;
    g->chp[champ] = nullptr;
    return 1;
}

// Address of value `index` (of `taille` bytes) of field `sous_champ` of nested record `enr`,
// or null when it lies outside the field's values.
static char* valeur_imbriquee(int champ, int sous_champ, int index, int taille, int enr, int n)
{
    GLOBALE* g = liste(glo_pro(n), champ);
    if (g == nullptr || enr < 0 || enr >= g->nbe[champ] || index < 0 || taille < 0) return nullptr;
    GLOBALE* s = &reinterpret_cast<GLOBALE*>(g->chp[champ])[enr];
    if (sous_champ < 0 || sous_champ >= s->nbt || index >= s->nbe[sous_champ]) return nullptr;
    // The index counts blocks of `taille` bytes, which need not be the size of one value, so the
    // end is also checked in bytes. With four 4-byte values and `taille` 8, index 1 ends at byte
    // 16 and is accepted, while index 2 ends at 24 and is refused.
    const long fin = static_cast<long>(index + 1) * taille;
    if (fin > static_cast<long>(s->nbe[sous_champ]) * determine_taille_globale(s->typ[sous_champ]))
        return nullptr;
    return s->chp[sous_champ] + static_cast<long>(index) * taille;
}

int e_glo_pro(int champ, int sous_champ, int index, int taille, const void* source, int enr, int n)
{
    char* v = valeur_imbriquee(champ, sous_champ, index, taille, enr, n);
    if (v == nullptr || source == nullptr) return 0;
    std::memcpy(v, source, static_cast<size_t>(taille));
    return 1;
}

int l_glo_pro(int champ, int sous_champ, int index, int taille, void* destination, int enr, int n)
{
    const char* v = valeur_imbriquee(champ, sous_champ, index, taille, enr, n);
    if (v == nullptr || destination == nullptr) return 0;
    std::memcpy(destination, v, static_cast<size_t>(taille));
    return 1;
}

int lit_glo_pro(int champ, GLOBALE** glo, int enr, int n)
{
    // The caller gets an address inside the list, not a copy, so it holds only until the list is
    // resized or removed.
    GLOBALE* g = liste(glo_pro(n), champ);
    if (g == nullptr || enr < 0 || enr >= g->nbe[champ] || glo == nullptr) return 0;
    *glo = &reinterpret_cast<GLOBALE*>(g->chp[champ])[enr];
    return 1;
}

int utilite_compact_pro()
{
    for (int n = dernier_pro(); n >= 0; --n) {
        GLOBALE* g = glo_pro(n);
        // The same test as the removal pass of compact_pro: deleted and no longer referenced.
        // Holes already in the table do not count.
        if (supprime(g) && l_comptpro(n) == 0) return 1;
    }
    return 0;
}

int compact_pro()
{
    if (!table_pro()) return 1;
    int trous = 0;
    // Going down from the last number matters: retire_pro shifts only the numbers above n, which
    // have been visited, so none is skipped.
    for (int n = pos_fin_pro_gen; n >= 0; --n) {
        GLOBALE* g = glo_pro(n);
        if (supprime(g) && l_comptpro(n) == 0) {
            retire_pro(n);
            ++trous;
        }
    }
    while (pos_glo_pro_gen > 0 && tab_glo_pro_gen[pos_glo_pro_gen].nbt == 0) {
        pos_glo_pro_gen--;
        --trous;
    }
    int curseur = 1;
    // Records from the top fill the lowest holes. With slots 0 to 4 and slot 2 just freed, the
    // record of slot 4 moves to 2 and the last slot becomes 3. Slot 0 is never moved.
    for (int s = pos_glo_pro_gen; s >= 1 && trous > 0; --s) {
        GLOBALE* g = glo_pro_enr(s);
        const int16_t* c = compteur(g);
        // A referenced record keeps its slot, since references can be counted by slot through
        // i_comptpro_enr and d_comptpro_enr.
        if (c == nullptr || *c != 0) continue;
        const int f = lowest_free_slot(curseur, s);
        if (f < 0) continue;
        // The slots from 1 up to f are now occupied, so the next search can start after it.
        curseur = f + 1;
        deplace_pro(tab_enr_pro_gen[s], s, f);
        --trous;
    }
    rogne_pro();
    return 1;
}
