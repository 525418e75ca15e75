// Draft orders (EDM) of contour elements, trajectories and buffer-table elements.
#include <cstring>

#include "bd_elr.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_tam.h"
#include "bd_tra.h"

// Stored form (values copied): field 0 six bytes mar1, mar2, rac1, rac2, sgn1, sgn2, each 1 when
// the value is above 0; field 1 the 16-bit tyray, tydep; field 2 the doubles depdeb, depfin, valray.
#define EDM_NB_OCTETS 6
#define EDM_NB_COURTS 2
#define EDM_NB_REELS 3

static const int types_edm[NB_CHAMPS_EDM] = {GLO_OCTET, GLO_INT2, GLO_REEL8};
static const int32_t nombres_edm[NB_CHAMPS_EDM] = {EDM_NB_OCTETS, EDM_NB_COURTS, EDM_NB_REELS};

int init_triedm(EDM* e)
{
    e->tyray = 0;
    e->tydep = 0;
    e->mar1 = 0;
    e->mar2 = 0;
    e->rac1 = 1;
    e->rac2 = 1;
    e->sgn1 = 1;
    e->sgn2 = 1;
    e->depdeb = 0.0;
    e->depfin = 0.0;
    e->valray = 0.0;
    return 0;
}

// Gives an empty block the three fields with their arrays; on shortage it is left empty.
static int cree_champs_edm(GLOBALE* glo)
{
    if (!alloue_stucture_globale(NB_CHAMPS_EDM, glo))
        return 0;
    for (int k = 0; k < NB_CHAMPS_EDM; k++) {
        glo->typ[k] = (int16_t)types_edm[k];
        glo->nbe[k] = nombres_edm[k];
        if (!alloue_champs_globale(nombres_edm[k], types_edm[k], &glo->chp[k])) {
            glo->nbe[k] = 0;
            desalloue_stucture_globale(glo);
            return 0;
        }
    }
    return 1;
}

// The block has the draft-order shape (field 9 of an element may hold another sub-record).
static int forme_edm(const GLOBALE* glo)
{
    if (glo->nbt < NB_CHAMPS_EDM)
        return 0;
    for (int k = 0; k < NB_CHAMPS_EDM; k++)
        if (glo->typ[k] != types_edm[k] || glo->nbe[k] < nombres_edm[k] || !glo->chp[k])
            return 0;
    return 1;
}

int e_struct_edm(GLOBALE* glo, EDM* e)
{
    if (!glo)
        return 0;
    if (glo->nbt == 0 && !cree_champs_edm(glo))
        return 0;
    if (!forme_edm(glo))
        return 0;
    const int valeurs[EDM_NB_OCTETS] = {e->mar1, e->mar2, e->rac1, e->rac2, e->sgn1, e->sgn2};
    unsigned char* octets = (unsigned char*)glo->chp[0];
    for (int k = 0; k < EDM_NB_OCTETS; k++)
        octets[k] = valeurs[k] > 0;
    const int16_t courts[EDM_NB_COURTS] = {(int16_t)e->tyray, (int16_t)e->tydep};
    memcpy(glo->chp[1], courts, sizeof courts);
    const double reels[EDM_NB_REELS] = {e->depdeb, e->depfin, e->valray};
    memcpy(glo->chp[2], reels, sizeof reels);
    return 1;
}

int l_struct_edm(GLOBALE* glo, EDM* e)
{
    if (!glo || glo->nbt == 0 || !forme_edm(glo))
        return 0;
    const unsigned char* octets = (const unsigned char*)glo->chp[0];
    e->mar1 = octets[0] != 0;
    e->mar2 = octets[1] != 0;
    e->rac1 = octets[2] != 0;
    e->rac2 = octets[3] != 0;
    e->sgn1 = octets[4] ? 1 : -1;
    e->sgn2 = octets[5] ? 1 : -1;
    int16_t courts[EDM_NB_COURTS];
    memcpy(courts, glo->chp[1], sizeof courts);
    e->tyray = courts[0];
    e->tydep = courts[1];
    double reels[EDM_NB_REELS];
    memcpy(reels, glo->chp[2], sizeof reels);
    e->depdeb = reels[0];
    e->depfin = reels[1];
    e->valray = reels[2];
    return 1;
}

// The three holders of draft orders, each with its test, creator and reader.
struct PORTEUR_EDM {
    int (*tes)(int);
    int (*cre)(int);
    int (*lit)(GLOBALE**, int);
};

static const PORTEUR_EDM edm_elt = {tes_edm_elt, cre_edm_elt, lit_edm_elt};
static const PORTEUR_EDM edm_tra = {tes_edm_tra, cre_edm_tra, lit_edm_tra};
static const PORTEUR_EDM edm_tam = {tes_edm_tam, cre_edm_tam, lit_edm_tam};

// An existing sub-record is reused.
static int e_struct_edm_porteur(const PORTEUR_EDM& p, EDM* e, int n)
{
    if (!p.tes(n) && !p.cre(n))
        return 0;
    GLOBALE* glo = nullptr;
    if (!p.lit(&glo, n))
        return 0;
    return e_struct_edm(glo, e);
}

static int l_struct_edm_porteur(const PORTEUR_EDM& p, EDM* e, int n)
{
    init_triedm(e);
    GLOBALE* glo = nullptr;
    if (!p.tes(n) || !p.lit(&glo, n))
        return 0;
    EDM lu = *e;
    if (!l_struct_edm(glo, &lu))
        return 0;
    *e = lu;
    return 1;
}

int e_struct_edm_elt(EDM* e, int n)
{
    return e_struct_edm_porteur(edm_elt, e, n);
}

int l_struct_edm_elt(EDM* e, int n)
{
    return l_struct_edm_porteur(edm_elt, e, n);
}

int e_struct_edm_tra(EDM* e, int t)
{
    return e_struct_edm_porteur(edm_tra, e, t);
}

int l_struct_edm_tra(EDM* e, int t)
{
    return l_struct_edm_porteur(edm_tra, e, t);
}

int e_struct_edm_tam(EDM* e, int n)
{
    return e_struct_edm_porteur(edm_tam, e, n);
}

int l_struct_edm_tam(EDM* e, int n)
{
    return l_struct_edm_porteur(edm_tam, e, n);
}

int l_marqueurs_edm_elt(int* mar1, int* mar2, int n)
{
    *mar1 = 0;
    *mar2 = 0;
    GLOBALE* glo = nullptr;
    if (!tes_edm_elt(n) || !lit_edm_elt(&glo, n) || glo->nbt == 0 || !forme_edm(glo))
        return 0;
    const unsigned char* octets = (const unsigned char*)glo->chp[0];
    *mar1 = octets[0] != 0;
    *mar2 = octets[1] != 0;
    return 1;
}
