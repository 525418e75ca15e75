// Stand-in bodies of services whose own family is not built yet: the environment-record readers
// and merges (the readers refuse every record, so that an environment merge skips them all and
// owns nothing), and the copy of an element record that group members are made with.
#include <cstring>

#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_glo.h"

int l_struct_mat(GLOBALE*, MATIERE*)
{
    return 0;
}

int maj_matiere_env(MATIERE*)
{
    return 0;
}

int l_struct_mac_enr(GLOBALE*, MACHINE* m)
{
    // No copy is made: nothing is handed to the caller.
    m->nbe = m->nbr = m->nbs = m->nbg = 0;
    m->ent = nullptr;
    m->ree = nullptr;
    m->str = nullptr;
    m->glo = nullptr;
    return 0;
}

int maj_machine_env(MACHINE*)
{
    return 0;
}

int l_struct_out(GLOBALE*, OUTIL*)
{
    return 0;
}

// The number a new tool would get; nothing is stored.
int maj_outil_env(OUTIL*)
{
    return tes_glo_env(ENV_OUTIL);
}

int l_struct_obs(GLOBALE*, OBSTACLE*)
{
    return 0;
}

int l_struct_obs_mtx(GLOBALE*, MTXCONV*, int)
{
    return 0;
}

// The number a new obstacle would get; nothing is stored.
int maj_obstacle_env(OBSTACLE*)
{
    return tes_glo_env(ENV_OBSTACLE);
}

// Copies an element record without its profile chain, links and (unless garde_his) history; the
// copy is not deleted, keeps the source's sarc flag, has every other flag byte 0 and a reference
// count of 0. The source gets its hidden fields back whatever happens.
int aj_cpy_glb_elt(int garde_his, GLOBALE* source, GLOBALE* dest)
{
    const int caches[3] = {ELT_PROF, ELT_LIEN, ELT_HIS};
    int32_t comptes[3] = {0, 0, 0};
    const int nbcaches = garde_his ? 2 : 3;
    for (int k = 0; k < nbcaches; k++)
        if (caches[k] < source->nbt) {
            comptes[k] = source->nbe[caches[k]];
            source->nbe[caches[k]] = 0;
        }
    int ok = copie_stucture_globale(source, dest);
    for (int k = 0; k < nbcaches; k++)
        if (caches[k] < source->nbt)
            source->nbe[caches[k]] = comptes[k];
    if (!ok)
        return 0;
    if (dest->nbt > ELT_FLAGS && dest->chp[ELT_FLAGS])
        for (int32_t b = 0; b < dest->nbe[ELT_FLAGS]; b++)
            if (b != FLAG_SARC)
                dest->chp[ELT_FLAGS][b] = 0;
    if (dest->nbt > ELT_ATTR && dest->nbe[ELT_ATTR] > ATTR_COMPT && dest->chp[ELT_ATTR]) {
        int16_t zero = 0;
        memcpy(dest->chp[ELT_ATTR] + ATTR_COMPT * sizeof(int16_t), &zero, sizeof zero);
    }
    return 1;
}
