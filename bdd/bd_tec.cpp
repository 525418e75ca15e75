// Technology records: initial values, comparison, stored form and the technology list of profiles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bd_pro.h"
#include "bd_tec.h"

namespace {

// Moves technology records between the TECHNO structure and a stored GLOBALE block of four fields,
// and compares two of them. A VUE_TEC describes the memory side by pointers and capacities;
// e_vue_tec_glb and l_vue_tec_glb copy through it field by field, and the TECHNO versions only
// build that view. Stored blocks may hold fewer values than the view, so array copies are limited
// to what both sides have.
constexpr double TOL_TEC = 1e-07;

bool construit(GLOBALE* g, const VUE_TEC* v)
{
    if (!alloue_stucture_globale(TEC_NB_CHAMPS, g)) return false;
    if (alloue_champ(g, TEC_TYP, GLO_INT2, 1) && alloue_champ(g, TEC_ENT, GLO_INT4, v->nbent) &&
        alloue_champ(g, TEC_REE, GLO_REEL8, v->nbree) && alloue_champ(g, TEC_STR, GLO_TXT80, v->nbstr))
        return true;
    desalloue_stucture_globale(g);
    return false;
}

// Values to copy of field c: what the field holds of its type, at most the record's capacity.
int32_t nb_copie(const GLOBALE* g, int c, int type, int32_t capacite)
{
    if (c >= g->nbt || g->typ[c] != type || g->chp[c] == nullptr) return 0;
    // A block of 10 values read into a view of 12 yields 10, and the other two keep what they
    // held.
    return std::min(g->nbe[c], capacite);
}

// Copies nb values of `taille` bytes; nothing for none (the stored side may be null then).
void copie(void* dest, const void* source, int32_t nb, size_t taille)
{
    if (nb > 0) std::memcpy(dest, source, static_cast<size_t>(nb) * taille);
}

}  // namespace

int e_vue_tec_glb(GLOBALE* glo, const VUE_TEC* v)
{
    if (glo == nullptr || v == nullptr) return 0;
    // Only an empty block gets the view's layout; an existing one keeps its field sizes, and
    // values beyond them are not stored.
    if (glo->nbt == 0 && !construit(glo, v)) return 0;
    if (nb_copie(glo, TEC_TYP, GLO_INT2, 1) == 1)
        *reinterpret_cast<int16_t*>(glo->chp[TEC_TYP]) = static_cast<int16_t>(*v->typ);
    copie(glo->chp[TEC_ENT], v->ent, nb_copie(glo, TEC_ENT, GLO_INT4, v->nbent), sizeof(int32_t));
    copie(glo->chp[TEC_REE], v->ree, nb_copie(glo, TEC_REE, GLO_REEL8, v->nbree), sizeof(double));
    copie(glo->chp[TEC_STR], v->str, nb_copie(glo, TEC_STR, GLO_TXT80, v->nbstr), sizeof(CH80));
    return 1;
}

int l_vue_tec_glb(GLOBALE* glo, const VUE_TEC* v)
{
    if (glo == nullptr || v == nullptr || glo->nbt == 0) return 0;
    if (nb_copie(glo, TEC_TYP, GLO_INT2, 1) == 1) *v->typ = *reinterpret_cast<const int16_t*>(glo->chp[TEC_TYP]);
    copie(v->ent, glo->chp[TEC_ENT], nb_copie(glo, TEC_ENT, GLO_INT4, v->nbent), sizeof(int32_t));
    copie(v->ree, glo->chp[TEC_REE], nb_copie(glo, TEC_REE, GLO_REEL8, v->nbree), sizeof(double));
    copie(v->str, glo->chp[TEC_STR], nb_copie(glo, TEC_STR, GLO_TXT80, v->nbstr), sizeof(CH80));
    return 1;
}

// The view points into t, so reading through it fills t directly and it must not outlive t.
static VUE_TEC vue(TECHNO* t)
{
    return VUE_TEC{&t->typcyc, t->ent, TEC_NB_ENT, t->ree, TEC_NB_REE, t->str, TEC_NB_STR};
}

int init_technologie(TECHNO* t)
{
    std::memset(t, 0, sizeof *t);
    return 0;
}

int comp_technologie(const TECHNO* a, const TECHNO* b)
{
    if (a->typcyc != b->typcyc) return 0;
    for (int k = 0; k < TEC_NB_ENT; ++k)
        if (a->ent[k] != b->ent[k]) return 0;
    // The negated test makes a NaN on either side count as a difference; a plain > would let it
    // pass as equal.
    for (int k = 0; k < TEC_NB_REE; ++k)
        if (!(std::fabs(a->ree[k] - b->ree[k]) <= TOL_TEC)) return 0;
    // The bounded compare copes with a text that fills its CH80 without a terminator.
    for (int k = 0; k < TEC_NB_STR; ++k)
        if (strncmp(a->str[k], b->str[k], sizeof(CH80)) != 0) return 0;
    return 1;
}

int e_struct_tec(GLOBALE* glo, TECHNO* t)
{
    if (t == nullptr) return 0;
    const VUE_TEC v = vue(t);
    return e_vue_tec_glb(glo, &v);
}

int l_struct_tec(GLOBALE* glo, TECHNO* t)
{
    if (t == nullptr) return 0;
    const VUE_TEC v = vue(t);
    return l_vue_tec_glb(glo, &v);
}

int tes_tec_pro(int n) { return tes_glo_pro(PRO_TEC, n); }
int cre_tec_pro(int nb, int n) { return cre_glo_pro(PRO_TEC, nb, nullptr, n); }
int sup_tec_pro(int n) { return sup_glo_pro(PRO_TEC, n); }
