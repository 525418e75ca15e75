// Attribute records (ATT) of elements and trajectories: four arrays taken over by the record.
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_tra.h"

// Field k of the attribute block holds the array of the record's k-th kind.
static const int types_att[NB_CHAMPS_ATT] = {GLO_INT2, GLO_REEL8, GLO_TXT256, GLO_OCTET};

int init_triatt(ATT* a)
{
    *a = ATT{};
    return 0;
}

int e_struct_att(GLOBALE* glo, ATT* a)
{
    change_elts();
    if (!glo)
        return 0;
    if (glo->nbt == 0 && !alloue_stucture_globale(NB_CHAMPS_ATT, glo))
        return 0;
    if (glo->nbt < NB_CHAMPS_ATT)
        return 0;
    const int32_t nombres[NB_CHAMPS_ATT] = {a->nbe, a->nbd, a->nbs, a->nbb};
    char* const adresses[NB_CHAMPS_ATT] = {(char*)a->adrsho, (char*)a->adrdou, (char*)a->adrstr,
                                           (char*)a->adrbit};
    for (int k = 0; k < NB_CHAMPS_ATT; k++) {
        glo->typ[k] = (int16_t)types_att[k];
        glo->nbe[k] = nombres[k];
        glo->chp[k] = adresses[k];
    }
    return 1;
}

int l_struct_att(GLOBALE* glo, ATT* a)
{
    if (!glo || glo->nbt < NB_CHAMPS_ATT)
        return 0;
    a->nbe = glo->nbe[0];
    a->adrsho = (int16_t*)glo->chp[0];
    a->nbd = glo->nbe[1];
    a->adrdou = (double*)glo->chp[1];
    a->nbs = glo->nbe[2];
    a->adrstr = (char(*)[256])glo->chp[2];
    a->nbb = glo->nbe[3];
    a->adrbit = (unsigned char*)glo->chp[3];
    return 1;
}

// Before a sub-record is recreated, the arrays that the new record hands back are taken out of
// the old one, so that rewriting a record read earlier keeps its arrays instead of freeing them.
static void garde_tableaux_att(GLOBALE* glo, const ATT* a)
{
    if (!glo)
        return;
    const void* nouveaux[NB_CHAMPS_ATT] = {a->adrsho, a->adrdou, a->adrstr, a->adrbit};
    for (int k = 0; k < glo->nbt; k++)
        for (const void* p : nouveaux)
            if (p && glo->chp[k] == p) {
                glo->nbe[k] = 0;
                glo->chp[k] = nullptr;
            }
}

int e_struct_att_elt(ATT* a, int n)
{
    GLOBALE* glo = nullptr;
    if (tes_att_elt(n) && lit_att_elt(&glo, n))
        garde_tableaux_att(glo, a);
    if (!cre_att_elt(n) || !lit_att_elt(&glo, n))
        return 0;
    return e_struct_att(glo, a);
}

int l_struct_att_elt(ATT* a, int n)
{
    init_triatt(a);
    GLOBALE* glo = nullptr;
    if (!tes_att_elt(n) || !lit_att_elt(&glo, n))
        return 0;
    return l_struct_att(glo, a);
}

int e_struct_att_tra(ATT* a, int t)
{
    GLOBALE* glo = nullptr;
    if (tes_att_tra(t) && lit_att_tra(&glo, t))
        garde_tableaux_att(glo, a);
    if (!cre_att_tra(t) || !lit_att_tra(&glo, t))
        return 0;
    return e_struct_att(glo, a);
}

int l_struct_att_tra(ATT* a, int t)
{
    init_triatt(a);
    GLOBALE* glo = nullptr;
    if (!tes_att_tra(t) || !lit_att_tra(&glo, t))
        return 0;
    return l_struct_att(glo, a);
}
