// Trajectory table, and the record-table machinery it shares with the buffer table.
#include "bd_tra.h"

#include <algorithm>
#include <cstring>

#include "bd_cyc.h"
#include "bd_loc.h"

// Implements a generic table of numbered records and builds the trajectory table on it. A number
// leads through pos to a slot and from there to the GLOBALE record; enr gives the way back, and
// both arrays must change together. Deletion only marks a record, which keeps its slot until
// compaction frees it and closes the gap in the numbers. Field accessors accept a null record and
// return 0 for it, so trajectory functions can pass the result of glo_tra straight in. The
// trajectory arrays exist once per value of indpiece_bdd, and calls work on the current one.
GLOBALE* tab_glo_tra_gen_bdd[NB_BDD];
int32_t* tab_pos_tra_gen_bdd[NB_BDD];
int32_t* tab_enr_tra_gen_bdd[NB_BDD];
// These marks start at 0, not at the -1 of an empty table, so the machinery tests the record array
// for null before it reads them.
int32_t pos_glo_tra_gen_bdd[NB_BDD];
int32_t pos_fin_tra_gen_bdd[NB_BDD];

// Capacity each slot's arrays were allocated with (bound of every index, size they are freed with).
static int32_t cap_tra_bdd[NB_BDD];

// ---- Record tables by number and slot ------------------------------------------------------

namespace {

constexpr int OCT_SUP = 0;
constexpr int TAILLE_STR = 256;

// Returns the start of the flag bytes, not the byte asked for; octet only serves as a length
// check. With 3 bytes stored, octet 2 is accepted and octet 3 gives null.
char* octets_glb(GLOBALE* g, int octet)
{
    if (g == nullptr || g->nbt < 1 || g->nbe[0] <= octet) return nullptr;
    return g->chp[0];
}

bool supprime_glb(GLOBALE* g)
{
    const char* o = octets_glb(g, OCT_SUP);
    return o != nullptr && o[OCT_SUP] != 0;
}

// Field `champ` of g when it exists, else null.
GLOBALE* champ_glb(GLOBALE* g, int champ)
{
    return g != nullptr && champ >= 0 && champ < g->nbt ? g : nullptr;
}

int lowest_free_slot(const TAB_ENR* t, int jusqua)
{
    // A record marked deleted still has fields, so its slot is not free until compaction.
    for (int s = 0; s < jusqua; ++s)
        if (t->glo[s].nbt == 0) return s;
    return -1;
}

}  // namespace

// Allocates the three arrays and writes the outputs only when all of them were obtained. It does
// not release a table already held there, so desalloue_tab_enr has to run first.
int alloue_tab_enr(int32_t max, GLOBALE** glo, int32_t** pos, int32_t** enr, int32_t* pos_glo,
                   int32_t* pos_fin)
{
    if (max <= 0) return 0;
    const unsigned m = static_cast<unsigned>(max);
    // The empty record is all zero bytes: the record array is left untouched until used.
    auto* g = static_cast<GLOBALE*>(mallocC_vierge(m * sizeof(GLOBALE)));
    auto* p = static_cast<int32_t*>(mallocC(m * sizeof(int32_t)));
    auto* e = static_cast<int32_t*>(mallocC(m * sizeof(int32_t)));
    if (g == nullptr || p == nullptr || e == nullptr) {
        freeC(e, m * sizeof(int32_t));
        freeC(p, m * sizeof(int32_t));
        freeC(g, m * sizeof(GLOBALE));
        return 0;
    }
    // max stands for no slot in pos and no number in enr; it lies just past the valid range 0 to
    // max - 1.
    std::fill(p, p + max, max);
    std::fill(e, e + max, max);
    *glo = g;
    *pos = p;
    *enr = e;
    *pos_glo = -1;
    *pos_fin = -1;
    return 1;
}

// max must be the capacity given at allocation, as it sets the sizes passed to freeC.
int desalloue_tab_enr(int32_t max, GLOBALE** glo, int32_t** pos, int32_t** enr, int32_t* pos_glo,
                      int32_t* pos_fin)
{
    if (*glo == nullptr) return 0;
    const unsigned m = static_cast<unsigned>(max);
    freeC(*pos, m * sizeof(int32_t));
    freeC(*enr, m * sizeof(int32_t));
    *pos = nullptr;
    *enr = nullptr;
    for (int32_t s = max - 1; s >= 0; --s)
        if ((*glo)[s].nbt > 0) desalloue_stucture_globale(&(*glo)[s]);
    freeC(*glo, m * sizeof(GLOBALE));
    *glo = nullptr;
    *pos_glo = -1;
    *pos_fin = -1;
    return 0;
}

// Records marked deleted are returned too; valid_tab_enr tells them apart. The checks run from
// number to slot to record, so each index is tested before it is used.
GLOBALE* glo_tab_enr(const TAB_ENR* t, int n)
{
    if (t->glo == nullptr || n < 0 || n > *t->pos_fin) return nullptr;
    const int s = t->pos[n];
    if (s < 0 || s > *t->pos_glo || s >= t->max) return nullptr;
    GLOBALE* g = &t->glo[s];
    return g->nbt > 0 ? g : nullptr;
}

// construit fills the chosen slot and must return nonzero on success. Numbers go up by one from
// the last, whereas the slot may be a reused one lower down. The result is the number, and 0 both
// on failure and for the first record of an empty table.
int aj_tab_enr(const TAB_ENR* t, int (*construit)(GLOBALE*))
{
    if (t->glo == nullptr) return 0;
    int slot;
    // Equal marks mean as many records as slots up to the highest, hence no hole, and the table
    // must grow by one slot. With last number 2 and highest slot 3, one slot below is free and is
    // searched for.
    if (*t->pos_fin == *t->pos_glo) {
        if (*t->pos_glo + 1 >= t->max) return 0;
        slot = *t->pos_glo + 1;
    } else {
        slot = lowest_free_slot(t, *t->pos_glo + 1);
        if (slot < 0) return 0;
    }
    // Nothing is counted before the record exists: a failure leaves the table as it was.
    if (!construit(&t->glo[slot])) return 0;
    if (slot > *t->pos_glo) *t->pos_glo = slot;
    const int n = ++*t->pos_fin;
    t->pos[n] = slot;
    t->enr[slot] = n;
    return n;
}

// The record is first added at the end, then moved to number n by shifting numbers; slots and
// contents stay where they are, so references by slot remain good.
int insere_tab_enr(const TAB_ENR* t, int n, int (*construit)(GLOBALE*))
{
    if (n < 0) return 0;
    const int m = aj_tab_enr(t, construit);
    if (m < 1) return 0;
    if (m <= n) return 1;
    const int s = t->pos[m];
    // With records 0 to 3 and n = 2, the new one is number 4; old 2 and 3 become 3 and 4, and the
    // new one, raised to 5 here, is set to 2 just after.
    for (int k = 0; k <= *t->pos_glo; ++k)
        if (t->glo[k].nbt > 0 && t->enr[k] >= n && t->enr[k] < t->max) t->enr[k]++;
    t->enr[s] = n;
    // Runs downwards so that each slot is copied up before its place is overwritten.
    for (int k = *t->pos_fin - 1; k >= n; --k) t->pos[k + 1] = t->pos[k];
    t->pos[n] = s;
    return 1;
}

int sup_tab_enr(const TAB_ENR* t, int n)
{
    char* o = octets_glb(glo_tab_enr(t, n), OCT_SUP);
    if (o == nullptr || o[OCT_SUP] != 0) return 0;
    o[OCT_SUP] = 1;
    return 1;
}

int recup_tab_enr(const TAB_ENR* t, int n)
{
    char* o = octets_glb(glo_tab_enr(t, n), OCT_SUP);
    if (o == nullptr || o[OCT_SUP] == 0) return 0;
    o[OCT_SUP] = 0;
    return 1;
}

int valid_tab_enr(const TAB_ENR* t, int n)
{
    GLOBALE* g = glo_tab_enr(t, n);
    return g != nullptr && !supprime_glb(g) ? 1 : 0;
}

int noenr_tab_enr(const TAB_ENR* t, int n)
{
    // Number 0 is refused here, and total_tab_enr likewise starts counting at 1.
    GLOBALE* g = n >= 1 ? glo_tab_enr(t, n) : nullptr;
    if (g == nullptr) return t->max;
    // A negative result is the slot of a record marked deleted: slot 5 comes back as -5.
    return supprime_glb(g) ? -t->pos[n] : t->pos[n];
}

int posno_tab_enr(const TAB_ENR* t, int slot)
{
    if (t->glo == nullptr || slot < 0 || slot > *t->pos_glo || slot >= t->max) return t->max;
    if (t->glo[slot].nbt == 0) return t->max;
    const int n = t->enr[slot];
    // The sign follows the same rule as in noenr_tab_enr, while max above means the slot holds no
    // record.
    return valid_tab_enr(t, n) ? n : -n;
}

int total_tab_enr(const TAB_ENR* t)
{
    if (t->glo == nullptr) return 0;
    int total = 0;
    for (int n = 1; n <= *t->pos_fin; ++n) total += valid_tab_enr(t, n);
    return total;
}

int utilite_compact_tab_enr(const TAB_ENR* t)
{
    if (t->glo == nullptr) return 0;
    for (int n = *t->pos_fin; n >= 0; --n)
        if (!valid_tab_enr(t, n)) return 1;
    return 0;
}

// Walks down from the last number, so removing one shifts only numbers already visited. Example:
// records 0 to 3 in slots 0 to 3, with 1 marked. Slot 1 is freed, slots 2 and 3 take numbers 1 and
// 2, and the last number becomes 2. Slot 3 is still in use, so the highest slot stays 3 and the
// next addition fills slot 1 as number 3.
int compact_tab_enr(const TAB_ENR* t)
{
    if (t->glo == nullptr) return 1;
    for (int n = *t->pos_fin; n >= 0; --n) {
        if (valid_tab_enr(t, n)) continue;
        const int s = t->pos[n];
        const bool occupe = s >= 0 && s < t->max;
        if (occupe && t->glo[s].nbt > 0) desalloue_stucture_globale(&t->glo[s]);
        if (occupe) {
            t->glo[s] = GLOBALE{};
            t->enr[s] = t->max;
        }
        // Renumbering goes by slot and the shift below by number; both are needed to keep pos and
        // enr inverse to each other.
        for (int k = 0; k <= *t->pos_glo; ++k)
            if (t->glo[k].nbt > 0 && t->enr[k] > n && t->enr[k] < t->max) t->enr[k]--;
        for (int k = n + 1; k <= *t->pos_fin; ++k) t->pos[k - 1] = t->pos[k];
        t->pos[*t->pos_fin] = t->max;
        --*t->pos_fin;
    }
    while (*t->pos_glo >= 0 && t->glo[*t->pos_glo].nbt == 0) --*t->pos_glo;
    return 1;
}

// ---- Field accessors shared by the trajectory and buffer tables ----------------------------

int l_octet_inv_glb(GLOBALE* g, int octet)
{
    // These flags are stored inverted: a byte of 0 reads as 1, so a zeroed record has them on. A
    // missing record or byte gives 0.
    const char* o = octets_glb(g, octet);
    return o != nullptr && o[octet] == 0 ? 1 : 0;
}

int e_octet_inv_glb(GLOBALE* g, int octet)
{
    char* o = octets_glb(g, octet);
    if (o == nullptr || o[octet] == 0) return 0;
    o[octet] = 0;
    return 1;
}

int a_octet_inv_glb(GLOBALE* g, int octet)
{
    char* o = octets_glb(g, octet);
    if (o == nullptr || o[octet] != 0) return 0;
    o[octet] = 1;
    return 1;
}

int e_court_glb(GLOBALE* g, int champ, int indice, int valeur)
{
    g = champ_glb(g, champ);
    if (g == nullptr || indice < 0 || indice >= g->nbe[champ]) return 0;
    // Only 16 bits are kept: 70000 would come back as 4464.
    reinterpret_cast<int16_t*>(g->chp[champ])[indice] = static_cast<int16_t>(valeur);
    return 1;
}

int l_court_glb(GLOBALE* g, int champ, int indice)
{
    g = champ_glb(g, champ);
    if (g == nullptr || indice < 0 || indice >= g->nbe[champ]) return 0;
    return reinterpret_cast<const int16_t*>(g->chp[champ])[indice];
}

int e_tabree_glb(GLOBALE* g, int champ, int dim, int32_t nb, const double* tab)
{
    g = champ_glb(g, champ);
    if (g == nullptr || dim <= 0 || nb < 0) return 0;
    // The product is formed in long, and refused when it does not fit the 32-bit field count.
    const long total = static_cast<long>(dim) * nb;
    if (total > INT32_MAX) return 0;
    // The field only grows: storing 2 groups of 3 into 9 reals replaces the first 6 and leaves the
    // count at 9, so a reader still sees 3 groups.
    if (g->nbe[champ] < total) {
        // The new array is obtained before the old one goes, so a failure changes nothing.
        char* nouveau = nullptr;
        if (!alloue_champs_globale(static_cast<int32_t>(total), GLO_REEL8, &nouveau)) return 0;
        desalloue_champs_globale(g->nbe[champ], g->typ[champ], g->chp[champ]);
        g->chp[champ] = nouveau;
        g->nbe[champ] = static_cast<int32_t>(total);
        g->typ[champ] = GLO_REEL8;
    }
    if (total > 0 && tab != nullptr) std::memcpy(g->chp[champ], tab, static_cast<size_t>(total) * sizeof(double));
    return 1;
}

int l_tabree_glb(GLOBALE* g, int champ, int dim, int32_t* nb, double* tab)
{
    g = champ_glb(g, champ);
    if (g == nullptr || dim <= 0 || nb == nullptr || tab == nullptr) return 0;
    // On entry *nb is the room in tab, in groups of dim. With 10 reals, dim 3 and *nb 5 it becomes
    // 3, the odd real being ignored.
    const int32_t groupes = std::min(std::max(*nb, 0), g->nbe[champ] / dim);
    if (groupes > 0)
        std::memcpy(tab, g->chp[champ], static_cast<size_t>(groupes) * static_cast<size_t>(dim) * sizeof(double));
    *nb = groupes;
    return 1;
}

int e_adrree_glb(GLOBALE* g, int champ, int dim, int32_t nb, double* tab)
{
    g = champ_glb(g, champ);
    if (g == nullptr || dim < 0 || nb < 0) return 0;
    const long total = static_cast<long>(dim) * nb;
    if (total > INT32_MAX) return 0;
    // The record adopts the caller's array without copying, and the former array is not freed
    // here; a caller that has to free that one must fetch its address first.
    g->chp[champ] = reinterpret_cast<char*>(tab);
    g->nbe[champ] = static_cast<int32_t>(total);
    g->typ[champ] = GLO_REEL8;
    return 1;
}

// The address handed out is the record's own array and goes stale once the field is replaced or
// released.
int l_adrree_glb(GLOBALE* g, int champ, int dim, int32_t* nb, double** tab)
{
    g = champ_glb(g, champ);
    if (g == nullptr || dim <= 0 || nb == nullptr || tab == nullptr) return 0;
    *tab = reinterpret_cast<double*>(g->chp[champ]);
    *nb = g->nbe[champ] / dim;
    return 1;
}

int e_ree_glb(GLOBALE* g, int champ, int indice, double valeur)
{
    g = champ_glb(g, champ);
    if (g == nullptr || indice < 0 || indice >= g->nbe[champ]) return 0;
    reinterpret_cast<double*>(g->chp[champ])[indice] = valeur;
    return 1;
}

int l_ree_glb(GLOBALE* g, int champ, int indice, double* valeur)
{
    g = champ_glb(g, champ);
    if (g == nullptr || indice < 0 || indice >= g->nbe[champ] || valeur == nullptr) return 0;
    *valeur = reinterpret_cast<const double*>(g->chp[champ])[indice];
    return 1;
}

// A text longer than 255 characters is cut; the rest of the 256 bytes is zeroed.
int e_str_glb(GLOBALE* g, int champ, const char* texte)
{
    g = champ_glb(g, champ);
    if (g == nullptr || g->nbe[champ] < 1 || determine_taille_globale(g->typ[champ]) < TAILLE_STR) return 0;
    char* d = g->chp[champ];
    const size_t lg = texte != nullptr ? strnlen(texte, TAILLE_STR - 1) : 0;
    // The field is wiped before the copy, so texte must not point into it.
    std::memset(d, 0, TAILLE_STR);
    if (lg > 0) std::memcpy(d, texte, lg);
    return 1;
}

// texte needs room for 256 bytes: up to 255 characters and the terminator.
int l_str_glb(GLOBALE* g, int champ, char* texte)
{
    g = champ_glb(g, champ);
    if (g == nullptr || texte == nullptr || g->nbe[champ] < 1 || determine_taille_globale(g->typ[champ]) < TAILLE_STR)
        return 0;
    const size_t lg = strnlen(g->chp[champ], TAILLE_STR - 1);
    std::memcpy(texte, g->chp[champ], lg);
    texte[lg] = '\0';
    return 1;
}

int tes_sous_glb(GLOBALE* g, int champ)
{
    g = champ_glb(g, champ);
    return g != nullptr && g->nbe[champ] > 0 && g->typ[champ] == GLO_GLOBALE ? 1 : 0;
}

// Returns 1 even if there was nothing to remove; cre_sous_glb relies on this. The type is reset so
// that the field can take a sub-record whatever it held before.
int sup_sous_glb(GLOBALE* g, int champ)
{
    g = champ_glb(g, champ);
    if (g == nullptr) return 0;
    desalloue_champs_globale(g->nbe[champ], g->typ[champ], g->chp[champ]);
    g->nbe[champ] = 0;
    g->chp[champ] = nullptr;
    g->typ[champ] = GLO_GLOBALE;
    return 1;
}

int cre_sous_glb(GLOBALE* g, int champ)
{
    if (!sup_sous_glb(g, champ)) return 0;
    // The former sub-record is already gone, so a failure leaves the field empty rather than
    // unchanged.
    if (!alloue_champs_globale(1, GLO_GLOBALE, &g->chp[champ])) {
        g->chp[champ] = nullptr;
        return 0;
    }
    g->nbe[champ] = 1;
    return 1;
}

int lit_sous_glb(GLOBALE* g, int champ, GLOBALE** sous)
{
    if (!tes_sous_glb(g, champ) || sous == nullptr) return 0;
    *sous = reinterpret_cast<GLOBALE*>(g->chp[champ]);
    return 1;
}

// ---- Trajectories --------------------------------------------------------------------------

namespace {

// indpiece_bdd is read at each call, so a change of it redirects the next call; within one call
// the copy ip keeps all arrays on the same index.
TAB_ENR table_tra()
{
    const int ip = indpiece_bdd;
    return TAB_ENR{tab_glo_tra_gen_bdd[ip], tab_pos_tra_gen_bdd[ip], tab_enr_tra_gen_bdd[ip],
                   &pos_glo_tra_gen_bdd[ip], &pos_fin_tra_gen_bdd[ip], cap_tra_bdd[ip]};
}

GLOBALE* glo_tra(int n)
{
    const TAB_ENR t = table_tra();
    return glo_tab_enr(&t, n);
}

// The record of n with at least 10 fields, older records grown first; null when that fails.
GLOBALE* glo_tra_att(int n)
{
    GLOBALE* g = glo_tra(n);
    if (g == nullptr || g->nbt >= TRA_NB_CHAMPS) return g;
    const int ancien = g->nbt;
    if (!realloue_stucture_globale(TRA_NB_CHAMPS, g)) return nullptr;
    // A record of 6 fields gains fields 6 to 9, typed empty; TRA_ATT then gets the sub-record type
    // that tes_sous_glb looks for.
    for (int c = ancien; c < TRA_NB_CHAMPS; ++c) g->typ[c] = GLO_VIDE;
    g->typ[TRA_ATT] = GLO_GLOBALE;
    return g;
}

}  // namespace

int alloue_glo_tra()
{
    const int ip = indpiece_bdd;
    if (!alloue_tab_enr(MAXTRA_gen, &tab_glo_tra_gen_bdd[ip], &tab_pos_tra_gen_bdd[ip], &tab_enr_tra_gen_bdd[ip],
                        &pos_glo_tra_gen_bdd[ip], &pos_fin_tra_gen_bdd[ip]))
        return 0;
    cap_tra_bdd[ip] = MAXTRA_gen;
    return 1;
}

int desalloue_glo_tra()
{
    const int ip = indpiece_bdd;
    desalloue_tab_enr(cap_tra_bdd[ip], &tab_glo_tra_gen_bdd[ip], &tab_pos_tra_gen_bdd[ip], &tab_enr_tra_gen_bdd[ip],
                      &pos_glo_tra_gen_bdd[ip], &pos_fin_tra_gen_bdd[ip]);
    cap_tra_bdd[ip] = 0;
    return 0;
}

int alloue_bdd_tra(GLOBALE* glo)
{
    static const int types[TRA_NB_CHAMPS] = {GLO_OCTET, GLO_INT2,   GLO_NOPLAN, GLO_REEL8, GLO_TXT256,
                                             GLO_GLOBALE, GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_GLOBALE};
    // The real arrays start with no values; e_tabree_glb and e_tempstra allocate them on first
    // store.
    static const int32_t nombres[TRA_NB_CHAMPS] = {4, TRA_NB_ENT, 1, 0, 1, 0, 0, 0, 0, 0};
    if (glo == nullptr || !alloue_stucture_globale(TRA_NB_CHAMPS, glo)) return 0;
    for (int c = 0; c < TRA_NB_CHAMPS; ++c) {
        glo->typ[c] = static_cast<int16_t>(types[c]);
        if (!alloue_champs_globale(nombres[c], types[c], &glo->chp[c])) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        glo->nbe[c] = nombres[c];
    }
    init_bdd_tra(glo);
    return 1;
}

int init_bdd_tra(GLOBALE* glo)
{
    if (glo == nullptr) return 0;
    if (glo->nbt > TRA_FLAGS) std::memset(glo->chp[TRA_FLAGS], 0, static_cast<size_t>(glo->nbe[TRA_FLAGS]));
    for (int k = 0; k < TRA_NB_ENT; ++k) e_court_glb(glo, TRA_ENT, k, 0);
    e_court_glb(glo, TRA_PLAN, 0, 0);
    e_str_glb(glo, TRA_STR, "");
    return 0;
}

int aj_bdd_tra()
{
    const TAB_ENR t = table_tra();
    return aj_tab_enr(&t, alloue_bdd_tra);
}

int insere_tra(int n)
{
    const TAB_ENR t = table_tra();
    return insere_tab_enr(&t, n, alloue_bdd_tra);
}

int sup_bdd_tra(int n)
{
    const TAB_ENR t = table_tra();
    return sup_tab_enr(&t, n);
}

int recup_bdd_tra(int n)
{
    const TAB_ENR t = table_tra();
    return recup_tab_enr(&t, n);
}

int valid_tra(int n)
{
    const TAB_ENR t = table_tra();
    return valid_tab_enr(&t, n);
}

int noenr_tra(int n)
{
    const TAB_ENR t = table_tra();
    return t.glo != nullptr ? noenr_tab_enr(&t, n) : MAXTRA_gen;
}

int posno_tra(int slot)
{
    const TAB_ENR t = table_tra();
    return t.glo != nullptr ? posno_tab_enr(&t, slot) : MAXTRA_gen;
}

int fin_tra(int n) { return n < 0 || n > dernier_tra() ? 1 : 0; }

int dernier_tra() { return tab_glo_tra_gen != nullptr ? pos_fin_tra_gen : -1; }

int denorec_tra() { return tab_glo_tra_gen != nullptr ? pos_glo_tra_gen : -1; }

int total_tra()
{
    const TAB_ENR t = table_tra();
    return total_tab_enr(&t);
}

int l_stocktra(int n) { return l_octet_inv_glb(glo_tra(n), TRA_OCT_STOCK); }
int e_stocktra(int n) { return e_octet_inv_glb(glo_tra(n), TRA_OCT_STOCK); }
int a_stocktra(int n) { return a_octet_inv_glb(glo_tra(n), TRA_OCT_STOCK); }
int l_sarctra(int n) { return l_octet_inv_glb(glo_tra(n), TRA_OCT_SARC); }
int e_sarctra(int n) { return e_octet_inv_glb(glo_tra(n), TRA_OCT_SARC); }
int a_sarctra(int n) { return a_octet_inv_glb(glo_tra(n), TRA_OCT_SARC); }
int l_ftectra(int n) { return l_octet_inv_glb(glo_tra(n), TRA_OCT_FTEC); }
int e_ftectra(int n) { return e_octet_inv_glb(glo_tra(n), TRA_OCT_FTEC); }
int a_ftectra(int n) { return a_octet_inv_glb(glo_tra(n), TRA_OCT_FTEC); }

int e_tyretra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TYRE, v); }
int l_tyretra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TYRE); }
int e_typetra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TYPE, v); }
int l_typetra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TYPE); }
int e_colortra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_COLOR, v); }
int l_colortra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_COLOR); }
int e_couchetra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_COUCHE, v); }
int l_couchetra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_COUCHE); }
int e_traittra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TRAIT, v); }
int l_traittra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_TRAIT); }
int e_groupetra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_GROUPE, v); }
int l_groupetra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_GROUPE); }
int e_ngdatra(int v, int n) { return e_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_NGDA, v); }
int l_ngdatra(int n) { return l_court_glb(glo_tra(n), TRA_ENT, TRA_ENT_NGDA); }
int e_plantra(int v, int n) { return e_court_glb(glo_tra(n), TRA_PLAN, 0, v); }
int l_plantra(int n) { return l_court_glb(glo_tra(n), TRA_PLAN, 0); }

int e_tabfcatra(int dim, int32_t nb, const double* tab, int n)
{
    return e_tabree_glb(glo_tra(n), TRA_FCA, dim, nb, tab);
}

int l_tabfcatra(int dim, int32_t* nb, double* tab, int n)
{
    if (l_tabree_glb(glo_tra(n), TRA_FCA, dim, nb, tab)) return 1;
    // A failure must not leave the caller's capacity in *nb, where it would pass for a count of
    // values read.
    if (nb != nullptr) *nb = 0;
    return 0;
}

int e_adrfcatra(int dim, int32_t nb, double* tab, int n) { return e_adrree_glb(glo_tra(n), TRA_FCA, dim, nb, tab); }

int l_adrfcatra(int dim, int32_t* nb, double** tab, int n)
{
    if (nb != nullptr) *nb = 0;
    return l_adrree_glb(glo_tra(n), TRA_FCA, dim, nb, tab);
}

int e_reetra(int indice, double valeur, int n) { return e_ree_glb(glo_tra(n), TRA_FCA, indice, valeur); }
int l_reetra(int indice, double* valeur, int n) { return l_ree_glb(glo_tra(n), TRA_FCA, indice, valeur); }

int e_strtra(const char* texte, int n) { return e_str_glb(glo_tra(n), TRA_STR, texte); }
int l_strtra(char* texte, int n) { return l_str_glb(glo_tra(n), TRA_STR, texte); }

// Only the address is stored, so the caller's array must live as long as the record uses it.
int e_adrtra_pol(int dim, int32_t nb, double* tab, int n) { return e_adrree_glb(glo_tra(n), TRA_POL, dim, nb, tab); }
int e_adrtra_nor(int dim, int32_t nb, double* tab, int n) { return e_adrree_glb(glo_tra(n), TRA_NOR, dim, nb, tab); }
int l_adrtra_pol(int dim, int32_t* nb, double** tab, int n) { return l_adrree_glb(glo_tra(n), TRA_POL, dim, nb, tab); }
int l_adrtra_nor(int dim, int32_t* nb, double** tab, int n) { return l_adrree_glb(glo_tra(n), TRA_NOR, dim, nb, tab); }

int e_tempstra(double temps, int n)
{
    GLOBALE* g = glo_tra(n);
    // Records with too few fields are refused here, unlike in glo_tra_att, which grows them.
    if (g == nullptr || g->nbt <= TRA_TEMPS) return 0;
    // The field starts empty, so the first store creates its single real; later ones overwrite it.
    if (g->nbe[TRA_TEMPS] < 1) {
        char* v = nullptr;
        if (!alloue_champs_globale(1, GLO_REEL8, &v)) return 0;
        desalloue_champs_globale(g->nbe[TRA_TEMPS], g->typ[TRA_TEMPS], g->chp[TRA_TEMPS]);
        g->chp[TRA_TEMPS] = v;
        g->nbe[TRA_TEMPS] = 1;
        g->typ[TRA_TEMPS] = GLO_REEL8;
    }
    return e_ree_glb(g, TRA_TEMPS, 0, temps);
}

int l_tempstra(double* temps, int n)
{
    if (temps == nullptr) return 0;
    *temps = 0.0;
    return l_ree_glb(glo_tra(n), TRA_TEMPS, 0, temps);
}

int tes_edm_tra(int n) { return tes_sous_glb(glo_tra(n), TRA_EDM); }
int cre_edm_tra(int n) { return cre_sous_glb(glo_tra(n), TRA_EDM); }
int sup_edm_tra(int n) { return sup_sous_glb(glo_tra(n), TRA_EDM); }
int lit_edm_tra(GLOBALE** glo, int n) { return lit_sous_glb(glo_tra(n), TRA_EDM, glo); }

int tes_att_tra(int n) { return tes_sous_glb(glo_tra_att(n), TRA_ATT); }
int cre_att_tra(int n) { return cre_sous_glb(glo_tra_att(n), TRA_ATT); }
int sup_att_tra(int n) { return sup_sous_glb(glo_tra_att(n), TRA_ATT); }
int lit_att_tra(GLOBALE** glo, int n) { return lit_sous_glb(glo_tra_att(n), TRA_ATT, glo); }

int utilite_compact_tra()
{
    const TAB_ENR t = table_tra();
    return utilite_compact_tab_enr(&t);
}

int compact_tra()
{
    const TAB_ENR t = table_tra();
    // Must come first, since the call after it deals with slots that compaction has just freed.
    compact_tab_enr(&t);
    // A freed slot goes to the next trajectory added: cycles must stop naming it.
    oublie_tra_libres_cyc();
    return 1;
}
