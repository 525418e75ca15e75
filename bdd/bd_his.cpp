// History records of elements: eight typed arrays in a nested block of element field 6.
#include "bd_his.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"

// Every value of a typed array is either written or reset: a reference in it is a slot or -1,
// and the target's reference count includes it. Resizing therefore resets the added values, and
// resetting releases what the values held.

namespace {

// Indexed by the HIS_ constants, so the order here must follow theirs: sizes, resets and releases
// all pick the type of an array from this table.
constexpr int TYPES_HIS[HIS_NB_CHAMPS] = {GLO_TRIPLET, GLO_INT4, GLO_REEL8, GLO_TXT256,
                                      GLO_PNTELT, GLO_INT4, GLO_MTXCONV, GLO_OCTET};

// The size of one value of each array.
constexpr auto TAILLES_HIS = [] {
    // Worked out at compile time, so that val_his and the copies below find a size by array number
    // without asking for it by type.
    std::array<size_t, HIS_NB_CHAMPS> t{};
    for (int c = 0; c < HIS_NB_CHAMPS; c++) t[c] = static_cast<size_t>(taille_globale(TYPES_HIS[c]));
    return t;
}();

size_t taille_val(int type)
{
    return static_cast<size_t>(taille_globale(type));
}

// Values [premier, fin) of an array of `type` take their reset value.
void raz_valeurs(char* v, int type, int32_t premier, int32_t fin)
{
    // An empty or reversed range is normal: a shrink from 10 values to 4 arrives here as [10, 4)
    // and must touch nothing.
    if (v == nullptr || fin <= premier)
        return;
    const size_t t = taille_val(type);
    // Zero is the reset value of numbers, texts and bytes. It is wrong for references, where 0
    // would read as a held slot 0, so the loop then sets those to -1.
    std::memset(v + premier * t, 0, (fin - premier) * t);
    for (int32_t i = premier; i < fin; i++) {
        char* x = v + i * t;
        switch (type) {
        case GLO_TRIPLET:
            reinterpret_cast<TRIPLET*>(x)->p0 = -1;
            reinterpret_cast<TRIPLET*>(x)->p1 = -1;
            break;
        // Only the triplet inside carries references; the matrix itself stays all zero, not an
        // identity.
        case GLO_MTXCONV:
            reinterpret_cast<MTXCONV*>(x)->ori.p0 = -1;
            reinterpret_cast<MTXCONV*>(x)->ori.p1 = -1;
            break;
        case GLO_PNTELT:
            *reinterpret_cast<int32_t*>(x) = -1;
            break;
        default:
            break;
        }
    }
}

// Null both when glo_elt gives no element and when the element has no history block; callers treat
// the two alike.
GLOBALE* bloc_his(int n)
{
    GLOBALE* e = glo_elt(n);
    return e != nullptr ? lit_bloc_champ(e, ELT_HIS) : nullptr;
}

// Value i of array champ (one of the eight) of n's history record, or null: val_tab_bloc with
// the size of the array's values known.
char* val_his(int n, int champ, int32_t i)
{
    // An index must lie below the stored count: with 3 values, 0 to 2 are accepted and 3 gives
    // null. The result points into the stored array, so it must not be kept across a resize, which
    // may move the array.
    GLOBALE* h = bloc_his(n);
    if (h == nullptr || champ < 0 || champ >= h->nbt || i < 0 || i >= h->nbe[champ] || h->chp[champ] == nullptr)
        return nullptr;
    return h->chp[champ] + static_cast<size_t>(i) * TAILLES_HIS[static_cast<size_t>(champ)];
}

// The count stays as it is; only the values change. champ indexes TYPES_HIS before any check, so
// it must be one of the eight.
int raz_his(int champ, int n)
{
    GLOBALE* h = bloc_his(n);
    return h != nullptr ? raz_tab_bloc(h, champ, TYPES_HIS[champ]) : 0;
}

int rea_his(int champ, int32_t nb, int n)
{
    GLOBALE* h = bloc_his(n);
    return h != nullptr ? rea_tab_bloc(h, champ, TYPES_HIS[champ], nb) : 0;
}

// Unlike rea_his, no old value survives: the resize resets only the added values, then the reset
// covers the kept ones too. A failed resize returns before that reset.
int all_his(int champ, int32_t nb, int n)
{
    GLOBALE* h = bloc_his(n);
    if (h == nullptr || !rea_tab_bloc(h, champ, TYPES_HIS[champ], nb))
        return 0;
    return raz_tab_bloc(h, champ, TYPES_HIS[champ]);
}

int des_his(int champ, int n)
{
    GLOBALE* h = bloc_his(n);
    return h != nullptr ? des_tab_bloc(h, champ, TYPES_HIS[champ]) : 0;
}

// A count of 0 can mean an empty array or no record; tes_his tells them apart.
int tes_tab_his(int champ, int n)
{
    GLOBALE* h = bloc_his(n);
    return (h != nullptr && champ < h->nbt) ? h->nbe[champ] : 0;
}

// Writes a plain value of the array (no reference in it).
int e_val_his(int champ, int32_t i, const void* valeur, int n)
{
    char* p = val_his(n, champ, i);
    if (p == nullptr)
        return 0;
    // A raw copy of the stored size, which leaves reference counts alone. The caller must pass a
    // variable of exactly that width, and must not use this for triplets, element references or
    // matrices.
    std::memcpy(p, valeur, TAILLES_HIS[static_cast<size_t>(champ)]);
    return 1;
}

// On failure valeur is left untouched, so the typed readers below set their default first.
int l_val_his(int champ, int32_t i, void* valeur, int n)
{
    const char* p = val_his(n, champ, i);
    if (p == nullptr)
        return 0;
    std::memcpy(valeur, p, TAILLES_HIS[static_cast<size_t>(champ)]);
    return 1;
}

// The stored triplet `t` takes the caller's `v`, references converted.
void e_triplet(TRIPLET* t, const TRIPLET& v)
{
    // Both references go through one call, so the old pair is released before either place is
    // overwritten.
    int32_t* const places[2] = {&t->p0, &t->p1};
    const int nouv[2] = {v.p0, v.p1};
    e_refs_bloc(places, nouv, 2);
    t->m0 = v.m0;
    t->m1 = v.m1;
    std::memcpy(t->pt, v.pt, sizeof t->pt);
}

// The whole copy brings slot numbers along; the two conversions replace them, so that the caller
// gets element numbers only.
void l_triplet(TRIPLET* dest, const TRIPLET& t)
{
    *dest = t;
    dest->p0 = l_ref_bloc(t.p0);
    dest->p1 = l_ref_bloc(t.p1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Typed arrays of a nested block.

int raz_tab_bloc(GLOBALE* bloc, int champ, int type)
{
    if (bloc == nullptr || champ < 0 || champ >= bloc->nbt)
        return 0;
    const int32_t nb = bloc->nbe[champ];
    char* v = bloc->chp[champ];
    if (nb > 0 && v != nullptr) {
        // The release has to come first, because it works from the values that the reset then
        // overwrites. Afterwards the references are -1.
        desalloue_chps_par_chps(nb, 0, type, v);
        raz_valeurs(v, type, 0, nb);
    }
    return 1;
}

int rea_tab_bloc(GLOBALE* bloc, int champ, int type, int32_t nb)
{
    if (bloc == nullptr || champ < 0 || champ >= bloc->nbt || nb < 0)
        return 0;
    const int32_t ancien = bloc->nbe[champ];
    // The type is set only while the array is empty; an array that already holds values keeps the
    // type they were stored with.
    if (ancien == 0)
        bloc->typ[champ] = static_cast<int16_t>(type);
    if (!realloue_champs_globale(ancien, nb, type, &bloc->chp[champ]))
        return 0;
    // Growing from 3 to 5 resets values 3 and 4; shrinking from 5 to 3 gives an empty range. The
    // count is updated last, and a failed resize leaves it unchanged.
    raz_valeurs(bloc->chp[champ], type, ancien, nb);
    bloc->nbe[champ] = nb;
    return 1;
}

// A missing block or field counts as success, since there is nothing to release.
int des_tab_bloc(GLOBALE* bloc, int champ, int type)
{
    if (bloc == nullptr || champ < 0 || champ >= bloc->nbt)
        return 1;
    desalloue_champs_globale(bloc->nbe[champ], type, bloc->chp[champ]);
    // Count and pointer are cleared together, so that a later resize starts from 0 values and sets
    // the type again.
    bloc->nbe[champ] = 0;
    bloc->chp[champ] = nullptr;
    return 1;
}

// places hold slots or -1, nouv holds element numbers. The old slot is known only from the place
// itself, so it is released before the conversion overwrites it; the new slots are counted last. A
// conversion that gives a negative slot is stored but not counted.
void e_refs_bloc(int32_t* const places[], const int nouv[], int nb)
{
    for (int k = 0; k < nb; k++)
        if (*places[k] >= 0)
            d_compt_enr(*places[k]);
    for (int k = 0; k < nb; k++)
        *places[k] = num_vers_enr_elt(nouv[k]);
    for (int k = 0; k < nb; k++)
        if (*places[k] >= 0)
            i_compt_enr(*places[k]);
}

// Reading does not raise the reference count, so the number returned does not hold the element.
int l_ref_bloc(int32_t enr)
{
    return enr_vers_num_elt(enr);
}

// ---------------------------------------------------------------------------------------------
// The record.

int tes_his(int n)
{
    return bloc_his(n) != nullptr ? 1 : 0;
}

int cre_his(int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return 0;
    GLOBALE* h = cre_bloc_champ(e, ELT_HIS, HIS_NB_CHAMPS);
    if (h == nullptr)
        return 0;
    // Gives each array its type before any is sized.
    for (int c = 0; c < HIS_NB_CHAMPS; c++)
        h->typ[c] = static_cast<int16_t>(TYPES_HIS[c]);
    return 1;
}

// Returns 1 whenever the element exists, whether or not it had a history record.
int sup_his(int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return 0;
    vide_champ_elt(e, ELT_HIS);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The eight arrays: sizing and counts are the same for all.

#define TAILLE_HIS(X, CHAMP)                                                         \
    int raz_##X##_his(int n) { return raz_his(CHAMP, n); }                           \
    int rea_##X##_his(int32_t nb, int n) { return rea_his(CHAMP, nb, n); }           \
    int all_##X##_his(int32_t nb, int n) { return all_his(CHAMP, nb, n); }           \
    int des_##X##_his(int n) { return des_his(CHAMP, n); }                           \
    int tes_##X##_his(int n) { return tes_tab_his(CHAMP, n); }

// Each line defines five functions, here raz_tri_his, rea_tri_his, all_tri_his, des_tri_his and
// tes_tri_his; searching for those names does not lead here.
TAILLE_HIS(tri, HIS_TRI)
TAILLE_HIS(ent, HIS_ENT)
TAILLE_HIS(dou, HIS_DOU)
TAILLE_HIS(str, HIS_STR)
TAILLE_HIS(pnt, HIS_PNT)
TAILLE_HIS(mod, HIS_MOD)
TAILLE_HIS(mtx, HIS_MTX)
TAILLE_HIS(bit, HIS_BIT)

#undef TAILLE_HIS

int e_tri_his(int i, TRIPLET valeur, int n)
{
    // Writing never grows the array: it must have been sized first, or the index is refused with
    // 0.
    char* p = val_his(n, HIS_TRI, i);
    if (p == nullptr)
        return 0;
    e_triplet(reinterpret_cast<TRIPLET*>(p), valeur);
    return 1;
}

int l_tri_his(int i, TRIPLET* valeur, int n)
{
    // Initialised before the lookup, so a refused index still leaves a defined triplet.
    init_triplet(valeur);
    const char* p = val_his(n, HIS_TRI, i);
    if (p == nullptr)
        return 0;
    l_triplet(valeur, *reinterpret_cast<const TRIPLET*>(p));
    return 1;
}

int e_ent_his(int i, int valeur, int n)
{
    // The copy gives e_val_his a variable of the stored width, whatever the width of int.
    const int32_t v = valeur;
    return e_val_his(HIS_ENT, i, &v, n);
}

int l_ent_his(int i, int* valeur, int n)
{
    *valeur = 0;
    int32_t v;
    if (!l_val_his(HIS_ENT, i, &v, n))
        return 0;
    *valeur = v;
    return 1;
}

int e_dou_his(int i, double valeur, int n)
{
    return e_val_his(HIS_DOU, i, &valeur, n);
}

int l_dou_his(int i, double* valeur, int n)
{
    *valeur = 0.0;
    double v;
    if (!l_val_his(HIS_DOU, i, &v, n))
        return 0;
    *valeur = v;
    return 1;
}

namespace {

// Values premier to premier + nb - 1 of plain array `champ` into valeurs (size t each), zero
// where the array has none; the number found.
int l_vals_his(int champ, int premier, int nb, void* valeurs, int n)
{
    const size_t t = TAILLES_HIS[static_cast<size_t>(champ)];
    auto* out = static_cast<char*>(valeurs);
    // A negative nb would become a huge size once converted, hence the test.
    std::memset(out, 0, nb > 0 ? size_t(nb) * t : 0);
    const GLOBALE* h = bloc_his(n);
    if (h == nullptr || champ >= h->nbt || h->chp[champ] == nullptr)
        return 0;
    // With premier -2, nb 5 and 10 stored values, debut is 0 and fin is 3: three values land from
    // valeurs[2] on, the first two stay zero, and 3 is returned. The sums are in 64 bits so that
    // premier + nb cannot overflow.
    const int64_t debut = premier < 0 ? 0 : premier;
    const int64_t fin = std::min<int64_t>(int64_t(premier) + nb, h->nbe[champ]);
    // Must precede the copy, whose size conversion needs a positive difference.
    if (fin <= debut)
        return 0;
    std::memcpy(out + size_t(debut - premier) * t, h->chp[champ] + size_t(debut) * t, size_t(fin - debut) * t);
    return int(fin - debut);
}

}  // namespace

int l_tab_dou_his(int premier, int nb, double* valeurs, int n)
{
    return l_vals_his(HIS_DOU, premier, nb, valeurs, n);
}

int l_tab_mod_his(int premier, int nb, int* valeurs, int n)
{
    // The values are copied as raw bytes into the caller's int array, which works only if both
    // types have the same size.
    static_assert(sizeof(int) == sizeof(int32_t));
    return l_vals_his(HIS_MOD, premier, nb, valeurs, n);
}

int l_tab_ent_his(int premier, int nb, int* valeurs, int n)
{
    static_assert(sizeof(int) == sizeof(int32_t));
    return l_vals_his(HIS_ENT, premier, nb, valeurs, n);
}

int l_tab_tri_his(int premier, int nb, TRIPLET* valeurs, int n)
{
    // Triplets cannot use l_vals_his: their default is not plain zero bytes by contract but what
    // init_triplet sets, and each reference needs converting.
    for (int i = 0; i < nb; i++) init_triplet(&valeurs[i]);
    const GLOBALE* h = bloc_his(n);
    if (h == nullptr || HIS_TRI >= h->nbt || h->chp[HIS_TRI] == nullptr)
        return 0;
    const int64_t debut = premier < 0 ? 0 : premier;
    const int64_t fin = std::min<int64_t>(int64_t(premier) + nb, h->nbe[HIS_TRI]);
    const auto* t = reinterpret_cast<const TRIPLET*>(h->chp[HIS_TRI]);
    for (int64_t i = debut; i < fin; i++) l_triplet(&valeurs[i - premier], t[i]);
    // fin can lie below debut: premier 8, nb 3 and 5 stored values give 8 and 5, so the loop does
    // not run and the result is 0.
    return fin > debut ? int(fin - debut) : 0;
}

int e_str_his(int i, const char* texte, int n)
{
    char* p = val_his(n, HIS_STR, i);
    if (p == nullptr)
        return 0;
    // Clearing the whole slot removes the tail of a longer earlier text and supplies the final
    // zero; the copy stops at HIS_LONG_STR - 1 bytes, so longer texts are cut. A null texte stores
    // an empty one.
    std::memset(p, 0, HIS_LONG_STR);
    if (texte != nullptr)
        std::memcpy(p, texte, strnlen(texte, HIS_LONG_STR - 1));
    return 1;
}

int l_str_his(int i, char* texte, int n)
{
    texte[0] = '\0';
    const char* p = val_his(n, HIS_STR, i);
    if (p == nullptr)
        return 0;
    // Copies the full slot however short the text is, so texte needs room for HIS_LONG_STR bytes.
    std::memcpy(texte, p, HIS_LONG_STR);
    return 1;
}

int e_pnt_his(int i, int numero, int n)
{
    char* p = val_his(n, HIS_PNT, i);
    if (p == nullptr)
        return 0;
    // The stored value is a slot, not numero itself; e_refs_bloc converts it and moves the
    // reference count from the old target to the new one.
    int32_t* const places[1] = {reinterpret_cast<int32_t*>(p)};
    e_refs_bloc(places, &numero, 1);
    return 1;
}

// When the index is refused, numero is left at MAXELT_gen rather than 0.
int l_pnt_his(int i, int* numero, int n)
{
    *numero = MAXELT_gen;
    const char* p = val_his(n, HIS_PNT, i);
    if (p == nullptr)
        return 0;
    *numero = l_ref_bloc(*reinterpret_cast<const int32_t*>(p));
    return 1;
}

int e_mod_his(int i, int valeur, int n)
{
    const int32_t v = valeur;
    return e_val_his(HIS_MOD, i, &v, n);
}

int l_mod_his(int i, int* valeur, int n)
{
    *valeur = 0;
    int32_t v;
    if (!l_val_his(HIS_MOD, i, &v, n))
        return 0;
    *valeur = v;
    return 1;
}

int e_mtx_his(int i, MTXCONV valeur, int n)
{
    char* p = val_his(n, HIS_MTX, i);
    if (p == nullptr)
        return 0;
    MTXCONV* m = reinterpret_cast<MTXCONV*>(p);
    // The triplet goes through e_triplet to keep the reference counts right; the matrix holds no
    // reference and is copied as it is.
    e_triplet(&m->ori, valeur.ori);
    std::memcpy(m->mat, valeur.mat, sizeof m->mat);
    return 1;
}

int l_mtx_his(int i, MTXCONV* valeur, int n)
{
    init_mtxconv(valeur);
    const char* p = val_his(n, HIS_MTX, i);
    if (p == nullptr)
        return 0;
    const MTXCONV* m = reinterpret_cast<const MTXCONV*>(p);
    // Only the triplet needs converting back to element numbers.
    l_triplet(&valeur->ori, m->ori);
    std::memcpy(valeur->mat, m->mat, sizeof valeur->mat);
    return 1;
}

// The value is stored as a whole byte, not packed as a single bit: writing 5 reads back as 5.
int e_bit_his(int i, unsigned char valeur, int n)
{
    return e_val_his(HIS_BIT, i, &valeur, n);
}

int l_bit_his(int i, unsigned char* valeur, int n)
{
    *valeur = 0;
    unsigned char v;
    if (!l_val_his(HIS_BIT, i, &v, n))
        return 0;
    *valeur = v;
    return 1;
}
