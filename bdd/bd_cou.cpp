// Curve records (COURBE): their arrays and their storage in the special sub-record.
#include <cstdint>

#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"

// A curve's special sub-record: field 0 the 6 ints nb, rat, cas, nbp, deg, nbn; field 1 the
// (rat + 3) * nbp control-point doubles; field 2 the nbn knots (left as created when nbn is 0).
#define COU_NB_CHAMPS 3
#define COU_NB_ENTETE 6

// Bytes of `nb` values of `taille` bytes; 0 for a negative or oversized request.
static unsigned int octets(int64_t nb, int64_t taille)
{
    int64_t t = nb * taille;
    return nb > 0 && taille > 0 && t <= (int64_t)UINT32_MAX ? (unsigned int)t : 0;
}

GLOBALE* spe_elt_grp(int membre, int n)
{
    GLOBALE* spe = nullptr;
    if (membre < 0)
        return lit_spe_glb(&spe, n) ? spe : nullptr;
    GLOBALE* rec = nullptr;
    if (!l_eltgrp_glb(membre, &rec, n) || !rec || rec->nbt <= ELT_SPE || rec->typ[ELT_SPE] != GLO_GLOBALE ||
        rec->nbe[ELT_SPE] < 1)
        return nullptr;
    return (GLOBALE*)rec->chp[ELT_SPE];
}

int init_courbe(COURBE* c)
{
    *c = COURBE{};
    c->nb = 20;
    return 0;
}

int alloue_adpts_cou(int nbp, int rat, double** adr)
{
    unsigned int t = octets((int64_t)(rat + 3) * nbp, sizeof(double));
    *adr = t ? (double*)mallocC(t) : nullptr;
    return *adr != nullptr;
}

int desalloue_adpts_cou(int nbp, int rat, double* adr)
{
    if (nbp != 0)
        freeC(adr, octets((int64_t)(rat + 3) * nbp, sizeof(double)));
    return 1;
}

int alloue_adnod_cou(int nbn, double** adr)
{
    unsigned int t = octets(nbn, sizeof(double));
    *adr = t ? (double*)mallocC(t) : nullptr;
    return *adr != nullptr;
}

int desalloue_adnod_cou(int nbn, double* adr)
{
    if (nbn != 0)
        freeC(adr, octets(nbn, sizeof(double)));
    return 1;
}

int libere_courbe(COURBE c)
{
    if (c.nbn != 0)
        desalloue_adnod_cou(c.nbn, c.adrnod);
    if (c.nbp != 0)
        desalloue_adpts_cou(c.nbp, c.rat, c.adrpts);
    return 0;
}

int tes_cou(int n)
{
    return tes_spe(n);
}

int tes_cou_grp(int membre, int groupe)
{
    return tes_spe_grp(membre, groupe);
}

int cre_cou(int n)
{
    return cre_spe(COU_NB_CHAMPS, n);
}

int sup_cou(int n)
{
    return sup_spe(n);
}

int e_struct_courbe(COURBE* c, int n)
{
    GLOBALE* spe = nullptr;
    if (!lit_spe_glb(&spe, n) || !spe || spe->nbt < COU_NB_CHAMPS)
        return 0;
    int64_t nbval = (int64_t)(c->rat + 3) * c->nbp;
    if (c->rat + 3 <= 0 || c->nbp < 0 || c->nbn < 0 || nbval > INT32_MAX)
        return 0;
    // A value the reader would refuse is not stored: the record stays as it was.
    if (!valeurs_admises(c->adrpts, nbval) || !valeurs_admises(c->adrnod, c->nbn))
        return 0;
    // The header array is reused when it has the curve's shape; otherwise a new one replaces it.
    int32_t* entete = (int32_t*)spe->chp[0];
    if (!(spe->typ[0] == GLO_INT4 && spe->nbe[0] == COU_NB_ENTETE && entete)) {
        entete = (int32_t*)mallocC(COU_NB_ENTETE * sizeof(int32_t));
        if (!entete)
            return 0;
        desalloue_champs_globale(spe->nbe[0], spe->typ[0], spe->chp[0]);
    }
    entete[0] = c->nb;
    entete[1] = c->rat;
    entete[2] = c->cas;
    entete[3] = c->nbp;
    entete[4] = c->deg;
    entete[5] = c->nbn;
    spe->typ[0] = GLO_INT4;
    spe->nbe[0] = COU_NB_ENTETE;
    spe->chp[0] = (char*)entete;
    // The point and knot arrays are taken over, not copied.
    spe->typ[1] = GLO_REEL8;
    spe->nbe[1] = (int32_t)nbval;
    spe->chp[1] = (char*)c->adrpts;
    if (c->nbn != 0) {
        spe->typ[2] = GLO_REEL8;
        spe->nbe[2] = c->nbn;
        spe->chp[2] = (char*)c->adrnod;
    }
    return 1;
}

int l_struct_courbe_glb(COURBE* c, int membre, int n)
{
    init_courbe(c);
    GLOBALE* spe = spe_elt_grp(membre, n);
    // A record that fails the checks is never handed out, whoever wrote it.
    if (!spe || !verifie_spe_cou(spe))
        return 0;
    const int32_t* entete = (const int32_t*)spe->chp[0];
    c->nb = entete[0];
    c->rat = entete[1];
    c->cas = entete[2];
    c->nbp = entete[3];
    c->deg = entete[4];
    c->nbn = entete[5];
    // The stored count must be exactly nbp points of rat + 3 doubles.
    if (c->rat + 3 <= 0 || (int64_t)spe->nbe[1] != (int64_t)(c->rat + 3) * c->nbp)
        return 0;
    c->adrpts = (double*)spe->chp[1];
    if (c->nbn == 0)
        return 1;
    if (spe->nbt < COU_NB_CHAMPS || spe->nbe[2] != c->nbn)
        return 0;
    c->adrnod = (double*)spe->chp[2];
    return 1;
}

int l_struct_courbe(COURBE* c, int n)
{
    return l_struct_courbe_glb(c, -1, n);
}

int l_struct_courbe_grp(COURBE* c, int membre, int groupe)
{
    if (membre < 0) {
        init_courbe(c);
        return 0;
    }
    return l_struct_courbe_glb(c, membre, groupe);
}
