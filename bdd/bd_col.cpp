// Element sub-records (display-state link, special, solid, draft-order, attribute, geometry),
// element reals and colours.
#include <cstdint>
#include <cstring>

#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_max.h"

namespace {

// Indexed by geometry field number, so its order has to follow the GEO_ constants. cre_geo stamps
// these codes on a new sub-record, and the helpers below pass the same codes with each access;
// changing an entry changes both sides together.
const int TYPES_GEO[GEO_NB_CHAMPS] = {GLO_VIDE, GLO_INT4, GLO_REEL8, GLO_TXT80, GLO_PNTELT, GLO_INT4};

// The record of n when it has field `champ`, else null.
GLOBALE* elt_champ(int n, int champ)
{
    GLOBALE* e = glo_elt(n);
    return (e != nullptr && e->nbt > champ) ? e : nullptr;
}

// The record of n, grown to `nbchamps` fields when it has fewer; the field the caller serves
// takes its layout type code. Null when n is not accepted or memory runs out.
GLOBALE* elt_grandi(int n, int nbchamps, int champ)
{
    // The type code is set only when the record really grows; a record already long enough keeps
    // the code it has. Growing changes the record itself, even when the caller only wanted to test
    // or read the field.
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return nullptr;
    if (e->nbt < nbchamps) {
        if (!realloue_stucture_globale(nbchamps, e))
            return nullptr;
        e->typ[champ] = GLO_GLOBALE;
    }
    return e;
}

int tes_champ(const GLOBALE* e, int champ)
{
    // Presence is judged by the count alone. The functions that go on to use the field's pointer
    // therefore rely on a non-zero count going with an allocated array, which is why creators set
    // the count last.
    return (e != nullptr && e->nbt > champ && e->nbe[champ] != 0) ? 1 : 0;
}

int cre_bloc(GLOBALE* e, int champ, int nbchamps)
{
    return (e != nullptr && cre_bloc_champ(e, champ, nbchamps) != nullptr) ? 1 : 0;
}

int sup_champ(GLOBALE* e, int champ)
{
    if (e == nullptr)
        return 0;
    // The result tells whether the record exists, not whether something was released: a field that
    // is already empty, or beyond the record's last field, still gives 1.
    vide_champ_elt(e, champ);
    return 1;
}

int lit_bloc(GLOBALE** bloc, const GLOBALE* e, int champ)
{
    // On failure *bloc is left as the caller had it, so the return value must be tested before the
    // pointer is used.
    GLOBALE* b = e != nullptr ? lit_bloc_champ(e, champ) : nullptr;
    if (b == nullptr)
        return 0;
    *bloc = b;
    return 1;
}

// unite * nb as a value count, or -1 when it is negative or does not fit.
int32_t nb_valeurs(int unite, int32_t nb)
{
    // The product is formed in 64 bits so that it can be compared before narrowing. With unite =
    // 3, nb = 4 gives 12, while nb = 800000000 gives 2400000000, above INT32_MAX, and so -1.
    const int64_t m = static_cast<int64_t>(unite) * nb;
    return (unite > 0 && nb >= 0 && m <= INT32_MAX) ? static_cast<int32_t>(m) : -1;
}

// ---- geometry arrays

GLOBALE* bloc_geo(int n)
{
    GLOBALE* e = glo_elt(n);
    return e != nullptr ? lit_bloc_champ(e, ELT_GEO) : nullptr;
}

char* val_geo(int n, int champ, int32_t i)
{
    // champ indexes TYPES_GEO before anything else checks it, so callers must pass one of the GEO_
    // field numbers.
    GLOBALE* g = bloc_geo(n);
    return g != nullptr ? val_tab_bloc(g, champ, TYPES_GEO[champ], i) : nullptr;
}

int raz_geo_tab(int champ, int n)
{
    GLOBALE* g = bloc_geo(n);
    return g != nullptr ? raz_tab_bloc(g, champ, TYPES_GEO[champ]) : 0;
}

int all_geo_tab(int champ, int32_t nb, int n)
{
    GLOBALE* g = bloc_geo(n);
    if (g == nullptr || !rea_tab_bloc(g, champ, TYPES_GEO[champ], nb))
        return 0;
    return raz_tab_bloc(g, champ, TYPES_GEO[champ]);
}

int des_geo_tab(int champ, int n)
{
    GLOBALE* g = bloc_geo(n);
    return g != nullptr ? des_tab_bloc(g, champ, TYPES_GEO[champ]) : 0;
}

int e_int_geo(int champ, int i, int valeur, int n)
{
    // Called before the slot is looked up, hence also when the write is then refused.
    change_elt(n);
    char* p = val_geo(n, champ, i);
    if (p == nullptr)
        return 0;
    const int32_t v = valeur;
    std::memcpy(p, &v, sizeof v);
    return 1;
}

int l_int_geo(int champ, int i, int* valeur, int n)
{
    const char* p = val_geo(n, champ, i);
    if (p == nullptr)
        return 0;
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    *valeur = v;
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Container fields holding one nested block.

GLOBALE* cre_bloc_champ(GLOBALE* elt, int champ, int nbchamps)
{
    // nbchamps = 0 is accepted and gives a block without fields, which the solid, draft-order and
    // attribute sub-records start from.
    if (elt == nullptr || champ < 0 || champ >= elt->nbt || nbchamps < 0 || nbchamps > INT16_MAX)
        return nullptr;
    // The old content goes first, so a creation that fails afterwards does not bring it back: the
    // field stays empty, with count 0 and a null pointer.
    vide_champ_elt(elt, champ);
    elt->typ[champ] = GLO_GLOBALE;
    char* v = nullptr;
    if (!alloue_champs_globale(1, GLO_GLOBALE, &v) || v == nullptr)
        return nullptr;
    GLOBALE* b = reinterpret_cast<GLOBALE*>(v);
    // The block is attached to the record only once its own field table exists. If that table
    // cannot be had, the block is released here, since nothing else points to it yet.
    if (nbchamps > 0 && !alloue_stucture_globale(nbchamps, b)) {
        desalloue_champs_globale(1, GLO_GLOBALE, v);
        return nullptr;
    }
    elt->chp[champ] = v;
    elt->nbe[champ] = 1;
    return b;
}

void vide_champ_elt(GLOBALE* elt, int champ)
{
    if (elt == nullptr || champ < 0 || champ >= elt->nbt)
        return;
    // The release is given the stored count and type, so these must still describe the array as it
    // was allocated. Count and pointer are cleared afterwards, which keeps a second call from
    // releasing the same array; the type code stays.
    desalloue_champs_globale(elt->nbe[champ], elt->typ[champ], elt->chp[champ]);
    elt->nbe[champ] = 0;
    elt->chp[champ] = nullptr;
}

int e_tout_adrbloc(GLOBALE* bloc, int unite, int k, int type, int32_t nb, void* valeurs)
{
    // The general change_elts is used because a block does not tell which element it belongs to.
    change_elts();
    const int32_t m = nb_valeurs(unite, nb);
    if (bloc == nullptr || k < 0 || k >= bloc->nbt || m < 0)
        return 0;
    bloc->typ[k] = static_cast<int16_t>(type);
    bloc->nbe[k] = m;
    // The pointer itself is stored, not a copy, and the array it replaces is not released here.
    // From now on the array belongs to the field and will be released with the count and type set
    // above.
    bloc->chp[k] = static_cast<char*>(valeurs);
    return 1;
}

int l_tout_adrbloc(const GLOBALE* bloc, int unite, int k, int* type, int32_t* nb, void** valeurs)
{
    // unite is the divisor below, hence the test against zero. A field of 12 values read with
    // unite = 3 gives *nb = 4; with unite = 5 it gives 2, the remainder being dropped. *valeurs
    // points into the block, so it lasts only as long as the field's array.
    if (bloc == nullptr || k < 0 || k >= bloc->nbt || unite == 0)
        return 0;
    *type = bloc->typ[k];
    *nb = bloc->nbe[k] / unite;
    *valeurs = bloc->chp[k];
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Display-state link (field 7).

int tes_eta_elt(int n)
{
    return tes_champ(glo_elt(n), ELT_ETA);
}

int cre_eta_elt(int n)
{
    GLOBALE* e = elt_champ(n, ELT_ETA);
    if (e == nullptr)
        return 0;
    vide_champ_elt(e, ELT_ETA);
    e->typ[ELT_ETA] = GLO_PNTETA;
    char* v = nullptr;
    if (!alloue_champs_globale(1, GLO_PNTETA, &v) || v == nullptr)
        return 0;
    const int32_t zero = 0;
    // The link is set to 0 before the field is marked as filled, so a new link reads the same as
    // an absent one in l_eta_elt.
    std::memcpy(v, &zero, sizeof zero);
    e->chp[ELT_ETA] = v;
    e->nbe[ELT_ETA] = 1;
    return 1;
}

int sup_eta_elt(int n)
{
    return sup_champ(glo_elt(n), ELT_ETA);
}

int e_eta_elt(int eta, int n)
{
    change_elt(n);
    GLOBALE* e = glo_elt(n);
    // The link is written only where cre_eta_elt, or a record already holding one, has provided
    // the place; nothing is allocated here.
    if (!tes_champ(e, ELT_ETA))
        return 0;
    const int32_t v = eta;
    std::memcpy(e->chp[ELT_ETA], &v, sizeof v);
    return 1;
}

int l_eta_elt(int n)
{
    const GLOBALE* e = glo_elt(n);
    // A result of 0 means either no link or a link holding 0; tes_eta_elt tells them apart.
    if (!tes_champ(e, ELT_ETA))
        return 0;
    int32_t v;
    std::memcpy(&v, e->chp[ELT_ETA], sizeof v);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Special sub-record (field 8).

int tes_spe(int n)
{
    return tes_champ(glo_elt(n), ELT_SPE);
}

int tes_spe_glb(const GLOBALE* elt)
{
    return tes_champ(elt, ELT_SPE);
}

int cre_spe(int nbchamps, int n)
{
    return cre_bloc(elt_champ(n, ELT_SPE), ELT_SPE, nbchamps);
}

int cre_spe_glb(int nbchamps, GLOBALE** bloc, int n)
{
    GLOBALE* b = cre_bloc_champ(elt_champ(n, ELT_SPE), ELT_SPE, nbchamps);
    if (b == nullptr)
        return 0;
    *bloc = b;
    return 1;
}

int lit_spe_glb(GLOBALE** bloc, int n)
{
    return lit_bloc(bloc, glo_elt(n), ELT_SPE);
}

int sup_spe(int n)
{
    return sup_champ(glo_elt(n), ELT_SPE);
}

int max_spe(int n)
{
    return max_spe_glb(glo_elt(n));
}

int max_spe_glb(const GLOBALE* elt)
{
    const GLOBALE* b = lit_bloc_champ(elt, ELT_SPE);
    // A record without the block and a block without fields both give 0.
    return b != nullptr ? b->nbt : 0;
}

int e_tout_adrspe(int unite, int k, int type, int32_t nb, void* valeurs, int n)
{
    change_elt(n);
    // A missing block needs no test of its own here: e_tout_adrbloc refuses a null one.
    return e_tout_adrbloc(lit_bloc_champ(glo_elt(n), ELT_SPE), unite, k, type, nb, valeurs);
}

int l_tout_adrspe(int unite, int k, int* type, int32_t* nb, void** valeurs, int n)
{
    return l_tout_adrspe_glb(unite, k, type, nb, valeurs, glo_elt(n));
}

int l_tout_adrspe_glb(int unite, int k, int* type, int32_t* nb, void** valeurs, const GLOBALE* elt)
{
    return l_tout_adrbloc(lit_bloc_champ(elt, ELT_SPE), unite, k, type, nb, valeurs);
}

// ---------------------------------------------------------------------------------------------
// Solid sub-record (field 8; older records grow to 9 fields first).

int tes_aci_elt(int n)
{
    // Even this test may lengthen an older record, and it answers 0 if the growth fails.
    return tes_champ(elt_grandi(n, ELT_SPE + 1, ELT_SPE), ELT_SPE);
}

int cre_aci_elt(int n)
{
    // The new block has no fields, so it must be given some before e_tout_adrbloc accepts any
    // index in it.
    return cre_bloc(elt_grandi(n, ELT_SPE + 1, ELT_SPE), ELT_SPE, 0);
}

int sup_aci_elt(int n)
{
    return sup_champ(elt_grandi(n, ELT_SPE + 1, ELT_SPE), ELT_SPE);
}

int lit_aci_elt(GLOBALE** bloc, int n)
{
    return lit_bloc(bloc, elt_grandi(n, ELT_SPE + 1, ELT_SPE), ELT_SPE);
}

int lit_aci_elt_glb(GLOBALE** bloc, const GLOBALE* elt)
{
    // Takes the record as it stands: unlike lit_aci_elt, it cannot grow a const record.
    return lit_bloc(bloc, elt, ELT_SPE);
}

// ---------------------------------------------------------------------------------------------
// Draft-order sub-record (field 9).

int tes_edm_elt(int n)
{
    return tes_champ(glo_elt(n), ELT_EDM);
}

int cre_edm_elt(int n)
{
    return cre_bloc(elt_champ(n, ELT_EDM), ELT_EDM, 0);
}

int sup_edm_elt(int n)
{
    return sup_champ(glo_elt(n), ELT_EDM);
}

int lit_edm_elt(GLOBALE** bloc, int n)
{
    return lit_bloc(bloc, glo_elt(n), ELT_EDM);
}

// ---------------------------------------------------------------------------------------------
// Attribute sub-record (field 12; older records grow to 13 fields first).

int tes_att_elt(int n)
{
    return tes_champ(elt_grandi(n, ELT_ATT + 1, ELT_ATT), ELT_ATT);
}

int cre_att_elt(int n)
{
    return cre_bloc(elt_grandi(n, ELT_ATT + 1, ELT_ATT), ELT_ATT, 0);
}

int sup_att_elt(int n)
{
    return sup_champ(elt_grandi(n, ELT_ATT + 1, ELT_ATT), ELT_ATT);
}

int lit_att_elt(GLOBALE** bloc, int n)
{
    return lit_bloc(bloc, elt_grandi(n, ELT_ATT + 1, ELT_ATT), ELT_ATT);
}

// ---------------------------------------------------------------------------------------------
// Element reals (field 10).

int e_tabelt(int unite, int32_t nb, const double* valeurs, int n)
{
    change_elt(n);
    GLOBALE* e = elt_champ(n, ELT_REE);
    const int32_t m = nb_valeurs(unite, nb);
    if (e == nullptr || m < 0 || (m > 0 && valeurs == nullptr))
        return 0;
    // The array is replaced only when it is too small. If 12 reals are held and m = 6, the first 6
    // are overwritten in place and the count stays 12.
    if (e->nbe[ELT_REE] < m) {
        // The old reals are released before the new array is requested, so on a shortage the field
        // is left empty.
        vide_champ_elt(e, ELT_REE);
        e->typ[ELT_REE] = GLO_REEL8;
        char* v = nullptr;
        if (!alloue_champs_globale(m, GLO_REEL8, &v) || v == nullptr)
            return 0;
        e->chp[ELT_REE] = v;
        e->nbe[ELT_REE] = m;
    }
    if (m > 0)
        std::memcpy(e->chp[ELT_REE], valeurs, static_cast<size_t>(m) * sizeof(double));
    return 1;
}

// The destination's room is the caller's *nb on entry: the field is never copied past it.
int l_tabelt(int unite, int32_t* nb, double* dest, int n)
{
    // *nb carries the room in and the number read out, so it is saved before being reset for the
    // early returns.
    const int32_t place = *nb;
    *nb = 0;
    const GLOBALE* e = elt_champ(n, ELT_REE);
    if (e == nullptr || unite <= 0)
        return 0;
    int64_t m = e->nbe[ELT_REE];
    // Room is counted in groups of unite values. With *nb = 2 and unite = 3 the room is 6, so a
    // field of 12 reals yields 6 copied and *nb = 2. A field of 7 with room for 9 copies all 7 but
    // also reports 2 whole groups.
    const int64_t room = place > 0 ? static_cast<int64_t>(place) * unite : 0;
    if (m > room)
        m = room;
    if (m > 0 && e->chp[ELT_REE] != nullptr && dest != nullptr)
        std::memcpy(dest, e->chp[ELT_REE], static_cast<size_t>(m) * sizeof(double));
    else
        m = 0;
    *nb = static_cast<int32_t>(m / unite);
    // An empty field or a null destination still counts as success, with *nb = 0.
    return 1;
}

int e_adrelt(int unite, int32_t nb, double* valeurs, int n)
{
    change_elt(n);
    GLOBALE* e = elt_champ(n, ELT_REE);
    const int32_t m = nb_valeurs(unite, nb);
    if (e == nullptr || m < 0)
        return 0;
    e->typ[ELT_REE] = GLO_REEL8;
    e->nbe[ELT_REE] = m;
    // As in e_tout_adrbloc, the caller's array is adopted without a copy and the former one is not
    // released; e_tabelt is the variant that copies.
    e->chp[ELT_REE] = reinterpret_cast<char*>(valeurs);
    return 1;
}

int l_adrelt(int unite, int32_t* nb, double** valeurs, int n)
{
    *nb = 0;
    // *nb is reset first because l_adrelt_glb leaves its outputs alone when it refuses. The
    // address given back is the record's own array, so writing through it changes the element.
    return l_adrelt_glb(unite, nb, valeurs, glo_elt(n));
}

int l_adrelt_glb(int unite, int32_t* nb, double** valeurs, const GLOBALE* elt)
{
    if (elt == nullptr || elt->nbt <= ELT_REE || unite == 0)
        return 0;
    *nb = elt->nbe[ELT_REE] / unite;
    *valeurs = reinterpret_cast<double*>(elt->chp[ELT_REE]);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Geometry sub-record (field 11).

int tes_geo(int n)
{
    return tes_champ(glo_elt(n), ELT_GEO);
}

int cre_geo(int n)
{
    GLOBALE* g = cre_bloc_champ(elt_champ(n, ELT_GEO), ELT_GEO, GEO_NB_CHAMPS);
    if (g == nullptr)
        return 0;
    // cre_bloc_champ is told only how many fields to make, so their type codes are set here,
    // before any array is allocated in them.
    for (int c = 0; c < GEO_NB_CHAMPS; c++)
        g->typ[c] = static_cast<int16_t>(TYPES_GEO[c]);
    return 1;
}

int sup_geo(int n)
{
    return sup_champ(glo_elt(n), ELT_GEO);
}

// Each use defines three public functions, whose names are pasted together and so cannot be found
// by a plain text search: ent gives raz_ent_geo, all_ent_geo and des_ent_geo on GEO_ENT.
#define TAILLE_GEO(X, CHAMP)                                                         \
    int raz_##X##_geo(int n) { return raz_geo_tab(CHAMP, n); }                       \
    int all_##X##_geo(int32_t nb, int n) { return all_geo_tab(CHAMP, nb, n); }       \
    int des_##X##_geo(int n) { return des_geo_tab(CHAMP, n); }

TAILLE_GEO(ent, GEO_ENT)
TAILLE_GEO(dou, GEO_DOU)
TAILLE_GEO(str, GEO_STR)
TAILLE_GEO(pnt, GEO_PNT)
TAILLE_GEO(mod, GEO_MOD)

#undef TAILLE_GEO

int e_ent_geo(int i, int valeur, int n)
{
    return e_int_geo(GEO_ENT, i, valeur, n);
}

int l_ent_geo(int i, int* valeur, int n)
{
    return l_int_geo(GEO_ENT, i, valeur, n);
}

int e_mod_geo(int i, int valeur, int n)
{
    return e_int_geo(GEO_MOD, i, valeur, n);
}

int l_mod_geo(int i, int* valeur, int n)
{
    return l_int_geo(GEO_MOD, i, valeur, n);
}

int e_dou_geo(int i, double valeur, int n)
{
    char* p = val_geo(n, GEO_DOU, i);
    if (p == nullptr)
        return 0;
    std::memcpy(p, &valeur, sizeof valeur);
    return 1;
}

int l_dou_geo(int i, double* valeur, int n)
{
    const char* p = val_geo(n, GEO_DOU, i);
    if (p == nullptr)
        return 0;
    std::memcpy(valeur, p, sizeof *valeur);
    return 1;
}

int e_str_geo(int i, const char* texte, int n)
{
    char* p = val_geo(n, GEO_STR, i);
    if (p == nullptr)
        return 0;
    // The whole slot is zeroed and at most GEO_LONG_STR - 1 bytes are copied, so the stored text
    // keeps its final zero and no trace of a longer earlier one. A null text stores an empty
    // string.
    std::memset(p, 0, GEO_LONG_STR);
    if (texte != nullptr)
        std::memcpy(p, texte, strnlen(texte, GEO_LONG_STR - 1));
    return 1;
}

int l_str_geo(int i, char* texte, int n)
{
    const char* p = val_geo(n, GEO_STR, i);
    if (p == nullptr)
        return 0;
    // The full slot is copied whatever the length of the text, so the destination needs room for
    // GEO_LONG_STR bytes.
    std::memcpy(texte, p, GEO_LONG_STR);
    return 1;
}

int e_pnt_geo(int i, int numero, int n)
{
    char* p = val_geo(n, GEO_PNT, i);
    if (p == nullptr)
        return 0;
    // The element number goes through e_refs_bloc, which takes a list of places, here just one,
    // and l_pnt_geo reads it back through l_ref_bloc. The raw stored value should not be used as a
    // number directly.
    int32_t* const places[1] = {reinterpret_cast<int32_t*>(p)};
    e_refs_bloc(places, &numero, 1);
    return 1;
}

int l_pnt_geo(int i, int* numero, int n)
{
    const char* p = val_geo(n, GEO_PNT, i);
    if (p == nullptr)
        return 0;
    *numero = l_ref_bloc(*reinterpret_cast<const int32_t*>(p));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Colour (field 13): one 32-bit value.

int e_color(int couleur, int n)
{
    change_elt(n);
    GLOBALE* e = glo_elt(n);
    // The colour is only replaced, never created: a record whose colour field is missing or empty
    // gives 0.
    if (!tes_champ(e, ELT_COUL) || e->chp[ELT_COUL] == nullptr)
        return 0;
    const int32_t v = couleur;
    std::memcpy(e->chp[ELT_COUL], &v, sizeof v);
    return 1;
}

int e_colorlong(long couleur, int n)
{
    // Only 32 bits are stored, so where long is wider the upper bits are dropped.
    return e_color(static_cast<int32_t>(couleur), n);
}

int l_color(int n)
{
    return static_cast<int>(l_colorlong_glb(glo_elt(n)));
}

long l_colorlong(int n)
{
    return l_colorlong_glb(glo_elt(n));
}

long l_colorlong_glb(const GLOBALE* elt)
{
    if (!tes_champ(elt, ELT_COUL) || elt->chp[ELT_COUL] == nullptr)
        return 0;
    int32_t v;
    std::memcpy(&v, elt->chp[ELT_COUL], sizeof v);
    // The value is signed: a stored pattern with all 32 bits set comes back as -1, even where long
    // is wider. A result of 0 may also mean that there is no colour field.
    return v;
}
