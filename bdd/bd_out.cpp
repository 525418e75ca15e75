// Tools of the environment (kind 2): records copied by value, any number of them, merged so
// that equal tools are kept once.
#include <cstring>

#include "bd_eta.h"
#include "bd_mac.h"

namespace {

// Field types, matched index for index with the counts in nbe_out: one 16-bit type, then the
// integers, reals and 80-character texts. Reordering one table without the other would build
// records of the wrong layout.
const int types_out[NB_CHAMPS_OUT] = {GLO_INT2, GLO_INT4, GLO_REEL8, GLO_TXT80};
const int32_t nbe_out[NB_CHAMPS_OUT] = {1, NB_ENT_OUT, NB_REE_OUT, NB_STR_OUT};

}  // namespace

int init_outil(OUTIL* o)
{
    std::memset(o, 0, sizeof *o);
    return 0;
}

int comp_outil(const OUTIL* a, const OUTIL* b)
{
    if (a->typout != b->typout)
        return 0;
    return comp_valeurs_mac(a->ent, b->ent, NB_ENT_OUT, a->ree, b->ree, NB_REE_OUT, a->str, b->str,
                            NB_STR_OUT);
}

int e_struct_out(GLOBALE* glo, OUTIL* o)
{
    if (!glo || !o)
        return 0;
    // Only a record without fields is built here; one already laid out is overwritten in place.
    if (glo->nbt == 0 && !bati_bloc_mac(glo, NB_CHAMPS_OUT, types_out, nbe_out))
        return 0;
    int32_t nt = nb_copie_mac(glo, 0, GLO_INT2, 1);
    if (nt < 0 ||
        !copie_valeurs_mac(glo, true, o->ent, NB_ENT_OUT, o->ree, NB_REE_OUT, o->str, NB_STR_OUT))
        return 0;
    if (nt) {
        // Only the low 16 bits are kept and l_struct_out reads them back signed, so 40000 returns
        // as -25536.
        int16_t t = (int16_t)(uint16_t)(o->typout & 0xffff);
        std::memcpy(glo->chp[0], &t, sizeof t);
    }
    return 1;
}

int l_struct_out(GLOBALE* glo, OUTIL* o)
{
    // Cleared before glo is tested, so o must not be null; when the record has no type value to
    // copy, typout stays 0.
    init_outil(o);
    if (!glo || glo->nbt == 0)
        return 0;
    int32_t nt = nb_copie_mac(glo, 0, GLO_INT2, 1);
    if (nt < 0 ||
        !copie_valeurs_mac(glo, false, o->ent, NB_ENT_OUT, o->ree, NB_REE_OUT, o->str, NB_STR_OUT))
        return 0;
    if (nt) {
        int16_t t;
        std::memcpy(&t, glo->chp[0], sizeof t);
        o->typout = t;
    }
    return 1;
}

int tes_out_env(void)
{
    return tes_glo_env(ENV_OUTIL);
}

int cre_out_env(int nb)
{
    return cre_glo_env(ENV_OUTIL, nb, nullptr);
}

int sup_out_env(void)
{
    return sup_glo_env(ENV_OUTIL);
}

int e_struct_out_env(OUTIL* o, int i)
{
    GLOBALE* glo;
    return lit_glo_env(ENV_OUTIL, &glo, i) ? e_struct_out(glo, o) : 0;
}

int l_struct_out_env(OUTIL* o, int i)
{
    init_outil(o);
    GLOBALE* glo;
    return lit_glo_env(ENV_OUTIL, &glo, i) ? l_struct_out(glo, o) : 0;
}

// Returns the index found or -1, since 0 is a valid index here.
int l_struct_nom_out_env(OUTIL* o, const char* nom)
{
    init_outil(o);
    if (!nom)
        return -1;
    int nb = tes_out_env();
    for (int k = 0; k < nb; k++) {
        GLOBALE* glo;
        if (!lit_glo_env(ENV_OUTIL, &glo, k))
            return -1;
        const char* n = nom_bloc_mac(glo);
        // A record with the right name that cannot be read is passed over and the search goes on.
        if (n && comp_ch80(n, nom) && l_struct_out(glo, o))
            return k;
    }
    return -1;
}

int a_struct_out_env(int i)
{
    return ann_glo_env(ENV_OUTIL, i);
}

int maj_outil_env(OUTIL* o)
{
    if (!o)
        return -1;
    int nb = tes_out_env();
    for (int k = 0; k < nb; k++) {
        GLOBALE* glo;
        OUTIL t;
        // The first equal tool wins; an unreadable record never counts as equal.
        if (lit_glo_env(ENV_OUTIL, &glo, k) && l_struct_out(glo, &t) && comp_outil(&t, o))
            return k;
    }
    GLOBALE* premier = nullptr;
    if (!cre_glo_env(ENV_OUTIL, nb + 1, &premier) || !premier)
        return -1;
    // The new record is the last one: with 3 tools the table grows to 4 and premier[3] is filled.
    if (!e_struct_out(&premier[nb], o)) {
        // The empty record added is taken back: a failed merge changes nothing.
        cre_glo_env(ENV_OUTIL, nb, nullptr);
        return -1;
    }
    return nb;
}
