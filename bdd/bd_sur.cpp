// Surface headers (SURF) and the patch grid they announce in the special sub-record.
#include <cstdint>

#include "bd_cou.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"

// A surface's special sub-record: field 0 the 7 ints nbcu, nbcv, nb, nbu, nbv, rat, cas (in this
// order, not that of SURF); field 1 one field block per patch, patch (i, j) at i * nbcu + j.
#define SUR_NB_CHAMPS 2
#define SUR_NB_ENTETE 7

int init_surface(SURF* s)
{
    *s = SURF{};
    return 0;
}

int tes_sur(int n)
{
    return tes_spe(n);
}

int tes_sur_grp(int membre, int groupe)
{
    return tes_spe_grp(membre, groupe);
}

int cre_sur(int n)
{
    return cre_spe(SUR_NB_CHAMPS, n);
}

int sup_sur(int n)
{
    return sup_spe(n);
}

int e_struct_surface(SURF* s, int n)
{
    GLOBALE* spe = nullptr;
    if (!lit_spe_glb(&spe, n) || !spe || spe->nbt < SUR_NB_CHAMPS)
        return 0;
    // No patch array can be made for an empty grid.
    int64_t nbcar = (int64_t)s->nbcu * s->nbcv;
    if (s->nbcu <= 0 || s->nbcv <= 0 || nbcar > INT32_MAX)
        return 0;
    // Everything that must be new is obtained first, so that a shortage changes nothing.
    int32_t* entete = (int32_t*)spe->chp[0];
    bool nouv_entete = !(spe->typ[0] == GLO_INT4 && spe->nbe[0] == SUR_NB_ENTETE && entete);
    bool nouv_grille = !(spe->typ[1] == GLO_GLOBALE && spe->nbe[1] == nbcar);
    if (nouv_entete && !(entete = (int32_t*)mallocC(SUR_NB_ENTETE * sizeof(int32_t))))
        return 0;
    char* grille = nullptr;
    if (nouv_grille && !alloue_champs_globale((int32_t)nbcar, GLO_GLOBALE, &grille)) {
        if (nouv_entete)
            freeC(entete, SUR_NB_ENTETE * sizeof(int32_t));
        return 0;
    }
    if (nouv_entete) {
        desalloue_champs_globale(spe->nbe[0], spe->typ[0], spe->chp[0]);
        spe->typ[0] = GLO_INT4;
        spe->nbe[0] = SUR_NB_ENTETE;
        spe->chp[0] = (char*)entete;
    }
    entete[0] = s->nbcu;
    entete[1] = s->nbcv;
    entete[2] = s->nb;
    entete[3] = s->nbu;
    entete[4] = s->nbv;
    entete[5] = s->rat;
    entete[6] = s->cas;
    if (nouv_grille) {
        // The former patches go with all their arrays.
        desalloue_champs_globale(spe->nbe[1], spe->typ[1], spe->chp[1]);
        spe->typ[1] = GLO_GLOBALE;
        spe->nbe[1] = (int32_t)nbcar;
        spe->chp[1] = grille;
    }
    return 1;
}

int l_struct_surface_glb(SURF* s, int membre, int n)
{
    init_surface(s);
    GLOBALE* spe = spe_elt_grp(membre, n);
    if (!spe || spe->nbt < 1 || spe->typ[0] != GLO_INT4 || spe->nbe[0] != SUR_NB_ENTETE || !spe->chp[0])
        return 0;
    const int32_t* entete = (const int32_t*)spe->chp[0];
    s->nbcu = entete[0];
    s->nbcv = entete[1];
    s->nb = entete[2];
    s->nbu = entete[3];
    s->nbv = entete[4];
    s->rat = entete[5];
    s->cas = entete[6];
    if (spe->nbt < SUR_NB_CHAMPS || spe->typ[1] != GLO_GLOBALE || spe->nbe[1] <= 0)
        return 0;
    return verifie_entete_sur(spe);
}

int l_struct_surface(SURF* s, int n)
{
    return l_struct_surface_glb(s, -1, n);
}

int l_struct_surface_grp(SURF* s, int membre, int groupe)
{
    if (membre < 0) {
        init_surface(s);
        return 0;
    }
    return l_struct_surface_glb(s, membre, groupe);
}
