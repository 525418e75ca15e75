// Materials of the environment (kind 0): a record of ints, doubles and texts copied by value.
#include <cstring>

#include "bd_eta.h"
#include "bd_mac.h"

namespace {

// Same field order as for machines, which lets the shared helpers find ints, doubles and texts in
// fields 1, 2 and 3. Field 0 has a type but no elements.
const int types_mat[NB_CHAMPS_MAT] = {GLO_INT2, GLO_INT4, GLO_REEL8, GLO_TXT80};
const int32_t nbe_mat[NB_CHAMPS_MAT] = {0, NB_ENT_MAT, NB_REE_MAT, NB_STR_MAT};

}  // namespace

int init_matiere(MATIERE* m)
{
    // Zero bytes give zero numbers and empty texts, the state a failed read leaves behind.
    std::memset(m, 0, sizeof *m);
    return 0;
}

int comp_matiere(const MATIERE* a, const MATIERE* b)
{
    return comp_valeurs_mac(a->ent, b->ent, NB_ENT_MAT, a->ree, b->ree, NB_REE_MAT, a->str, b->str,
                            NB_STR_MAT);
}

// Copies the values, so the caller keeps its structure. A block already laid out keeps its own
// counts: values beyond them are not stored.
int e_struct_mat(GLOBALE* glo, MATIERE* m)
{
    if (!glo || !m)
        return 0;
    if (glo->nbt == 0 && !bati_bloc_mac(glo, NB_CHAMPS_MAT, types_mat, nbe_mat))
        return 0;
    return copie_valeurs_mac(glo, true, m->ent, NB_ENT_MAT, m->ree, NB_REE_MAT, m->str, NB_STR_MAT);
}

int l_struct_mat(GLOBALE* glo, MATIERE* m)
{
    // Clearing first matters for a record with shorter arrays: the elements it lacks read as zero.
    init_matiere(m);
    if (!glo || glo->nbt == 0)
        return 0;
    return copie_valeurs_mac(glo, false, m->ent, NB_ENT_MAT, m->ree, NB_REE_MAT, m->str, NB_STR_MAT);
}

int tes_mat_env(void)
{
    return tes_glo_env(ENV_MATIERE);
}

int cre_mat_env(void)
{
    return cre_glo_env(ENV_MATIERE, 1, nullptr);
}

int sup_mat_env(void)
{
    return sup_glo_env(ENV_MATIERE);
}

int e_struct_mat_env(MATIERE* m)
{
    GLOBALE* glo;
    return lit_glo_env(ENV_MATIERE, &glo, 0) ? e_struct_mat(glo, m) : 0;
}

int l_struct_mat_env(MATIERE* m)
{
    init_matiere(m);
    GLOBALE* glo;
    return lit_glo_env(ENV_MATIERE, &glo, 0) ? l_struct_mat(glo, m) : 0;
}

// Same contract as the search by name for machines, but m receives copies and stays valid if the
// record changes. nom_bloc_mac does the layout checks it needs itself.
int l_struct_nom_mat_env(MATIERE* m, const char* nom)
{
    init_matiere(m);
    if (!nom)
        return -1;
    int nb = tes_mat_env();
    for (int k = 0; k < nb; k++) {
        GLOBALE* glo;
        if (!lit_glo_env(ENV_MATIERE, &glo, k))
            return -1;
        const char* n = nom_bloc_mac(glo);
        if (n && comp_ch80(n, nom) && l_struct_mat(glo, m))
            return k;
    }
    return -1;
}

// The new record is built aside, so that a failure keeps the former material.
int maj_matiere_env(MATIERE* m)
{
    if (!m)
        return 0;
    GLOBALE neuf{};
    // A block that could not be built was already released by bati_bloc_mac.
    if (!e_struct_mat(&neuf, m))
        return 0;
    GLOBALE* premier = nullptr;
    if (!cre_glo_env(ENV_MATIERE, 1, &premier) || !premier) {
        desalloue_stucture_globale(&neuf);
        return 0;
    }
    // The values were copied, so no array can be shared with the former record and it can be
    // released whole, unlike for machines.
    desalloue_stucture_globale(&premier[0]);
    // The record takes over the arrays of neuf, which therefore must not be released here.
    premier[0] = neuf;
    return 1;
}
