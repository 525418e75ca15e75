// Pitch modifiers: the modifier list (field 1) of the named pitches of profiles.
#include <cstring>

#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_tec.h"

namespace {

// Whole arrays are copied, not text up to its NUL, so the bytes after the terminator travel too.
constexpr size_t TAILLE_LAB = sizeof(CH20);
constexpr size_t TAILLE_STR = sizeof(CH80);

// The pitch block holding the modifier list of pitch i of profile n, or null when there is none.
GLOBALE* pas(int i, int n)
{
    GLOBALE* g = nullptr;
    if (!lit_glo_pro(PRO_PAS, &g, i, n) || g == nullptr) return nullptr;
    // nbt is tested before typ is indexed: a block with too few fields has no entry PAS_MOD to
    // look at.
    if (g->nbt <= PAS_MOD || g->typ[PAS_MOD] != GLO_GLOBALE) return nullptr;
    return g;
}

// Address of modifier j in the list of block p, for j from 0 to the count less one. A null p gives
// null, so callers pass the result of pas() straight in.
GLOBALE* modificateur(GLOBALE* p, int j)
{
    if (p == nullptr || j < 0 || j >= p->nbe[PAS_MOD] || p->chp[PAS_MOD] == nullptr) return nullptr;
    return reinterpret_cast<GLOBALE*>(p->chp[PAS_MOD]) + j;
}

// An empty label, ori 0 and a value field of type 0 without value.
bool construit_mod(GLOBALE* g)
{
    // Each count is set only once its array exists, so a failure half way leaves a block whose
    // counts match what was allocated and which the caller can release.
    if (!alloue_stucture_globale(MOD_NB_CHAMPS, g)) return false;
    g->typ[MOD_LAB] = GLO_TXT20;
    g->typ[MOD_ORI] = GLO_INT4;
    g->typ[MOD_VAL] = GLO_VIDE;
    if (!alloue_champs_globale(1, GLO_TXT20, &g->chp[MOD_LAB])) return false;
    g->nbe[MOD_LAB] = 1;
    std::memset(g->chp[MOD_LAB], 0, TAILLE_LAB);
    if (!alloue_champs_globale(1, GLO_INT4, &g->chp[MOD_ORI])) return false;
    g->nbe[MOD_ORI] = 1;
    *reinterpret_cast<int32_t*>(g->chp[MOD_ORI]) = 0;
    return true;
}

// The value field is left out of the test: the writer replaces it and the reader checks it itself.
bool forme_mod(const GLOBALE* g)
{
    return g->nbt >= MOD_NB_CHAMPS && g->typ[MOD_LAB] == GLO_TXT20 && g->nbe[MOD_LAB] >= 1 &&
           g->typ[MOD_ORI] == GLO_INT4 && g->nbe[MOD_ORI] >= 1;
}

// GLO_VIDE is not among them, so a modifier built by cre_mod_pas cannot be read back until a value
// has been written.
bool type_valeur(int typ) { return typ == GLO_INT4 || typ == GLO_REEL8 || typ == GLO_TXT80; }

}  // namespace

int init_modificateurs_pascal(MODPASCAL* m)
{
    std::memset(m, 0, sizeof *m);
    return 0;
}

int tes_mod_pas(int i, int n)
{
    GLOBALE* p = pas(i, n);
    return p != nullptr ? p->nbe[PAS_MOD] : 0;
}

// Sets the list to nb modifiers: with 2 present and nb 5, modifiers 2, 3 and 4 are built empty;
// with nb 1 the loop does not run and the resize alone drops the last one. The count is stored
// last, after the new blocks are complete.
int cre_mod_pas(int nb, int i, int n)
{
    GLOBALE* p = pas(i, n);
    if (p == nullptr || nb < 0) return 0;
    const int32_t ancien = p->nbe[PAS_MOD];
    if (!realloue_champs_globale(ancien, nb, GLO_GLOBALE, &p->chp[PAS_MOD])) return 0;
    if (nb == 0) p->chp[PAS_MOD] = nullptr;
    auto* mods = reinterpret_cast<GLOBALE*>(p->chp[PAS_MOD]);
    for (int32_t k = ancien; k < nb; ++k) {
        if (construit_mod(&mods[k])) continue;
        // The list goes back to its former count: the modifiers built so far, the half-built one
        // included, are released with the shrink, and the array keeps the size of its count.
        realloue_champs_globale(nb, ancien, GLO_GLOBALE, &p->chp[PAS_MOD]);
        if (ancien == 0) p->chp[PAS_MOD] = nullptr;
        return 0;
    }
    p->nbe[PAS_MOD] = nb;
    return 1;
}

int sup_mod_pas(int i, int n)
{
    GLOBALE* p = pas(i, n);
    if (p == nullptr) return 0;
    desalloue_champs_globale(p->nbe[PAS_MOD], GLO_GLOBALE, p->chp[PAS_MOD]);
    p->nbe[PAS_MOD] = 0;
    p->chp[PAS_MOD] = nullptr;
    return 1;
}

int e_struct_mod_pas(MODPASCAL* m, int j, int i, int n)
{
    GLOBALE* g = modificateur(pas(i, n), j);
    if (g == nullptr || m == nullptr || !type_valeur(m->typ)) return 0;
    // A block without fields gets its layout first; forme_mod then refuses any other shape.
    if (g->nbt == 0 && !construit_mod(g)) return 0;
    if (!forme_mod(g)) return 0;
    // The field is marked empty before the new allocation, so a shortage leaves a modifier without
    // value rather than one pointing at released memory.
    desalloue_champs_globale(g->nbe[MOD_VAL], g->typ[MOD_VAL], g->chp[MOD_VAL]);
    g->chp[MOD_VAL] = nullptr;
    g->nbe[MOD_VAL] = 0;
    g->typ[MOD_VAL] = GLO_VIDE;
    if (!alloue_champs_globale(1, m->typ, &g->chp[MOD_VAL])) return 0;
    g->typ[MOD_VAL] = static_cast<int16_t>(m->typ);
    g->nbe[MOD_VAL] = 1;
    std::memcpy(g->chp[MOD_LAB], m->lab, TAILLE_LAB);
    *reinterpret_cast<int32_t*>(g->chp[MOD_ORI]) = m->ori;
    switch (m->typ) {
    case GLO_INT4: std::memcpy(g->chp[MOD_VAL], &m->ent, sizeof m->ent); break;
    case GLO_REEL8: std::memcpy(g->chp[MOD_VAL], &m->dou, sizeof m->dou); break;
    default: std::memcpy(g->chp[MOD_VAL], m->str, TAILLE_STR); break;
    }
    return 1;
}

// m is written only after the checks have passed, and of its three value members only the one
// matching typ is filled.
int l_struct_mod_pas(MODPASCAL* m, int j, int i, int n)
{
    GLOBALE* g = modificateur(pas(i, n), j);
    if (g == nullptr || m == nullptr || !forme_mod(g)) return 0;
    const int typ = g->typ[MOD_VAL];
    if (!type_valeur(typ) || g->nbe[MOD_VAL] < 1 || g->chp[MOD_VAL] == nullptr) return 0;
    m->typ = typ;
    std::memcpy(m->lab, g->chp[MOD_LAB], TAILLE_LAB);
    m->ori = *reinterpret_cast<const int32_t*>(g->chp[MOD_ORI]);
    switch (typ) {
    case GLO_INT4: std::memcpy(&m->ent, g->chp[MOD_VAL], sizeof m->ent); break;
    case GLO_REEL8: std::memcpy(&m->dou, g->chp[MOD_VAL], sizeof m->dou); break;
    default: std::memcpy(m->str, g->chp[MOD_VAL], TAILLE_STR); break;
    }
    return 1;
}
