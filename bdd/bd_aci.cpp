// Solid handles (ACISBODY) in the solid sub-record of solid elements.
#include <cstring>

#include "bd_elr.h"
#include "bd_glo.h"
#include "bd_his.h"

// Stores and fetches an element's solid handle as the raw bytes of a pointer in field 0 of its
// sub-record. The functions taking an element number find the sub-record, creating it on a write,
// and leave the copy to the other two; 1 means success and 0 failure.
int init_acisbody(ACISBODY* a)
{
    a->pnt = nullptr;
    return 0;
}

// The solid sub-record holds one field: one run-time handle, a whole pointer.
int e_struct_aci(GLOBALE* glo, ACISBODY* a)
{
    if (!glo)
        return 0;
    // An empty structure gets its single field on the first write.
    if (glo->nbt == 0) {
        if (!alloue_stucture_globale(NB_CHAMPS_ACI, glo))
            return 0;
        glo->typ[0] = GLO_HANDLE;
        glo->nbe[0] = 1;
        if (!alloue_champs_globale(1, GLO_HANDLE, &glo->chp[0])) {
            // No field was allocated, so the count returns to 0 before the release.
            glo->nbe[0] = 0;
            desalloue_stucture_globale(glo);
            return 0;
        }
    }
    if (glo->typ[0] != GLO_HANDLE || glo->nbe[0] < 1 || !glo->chp[0])
        return 0;
    memcpy(glo->chp[0], &a->pnt, sizeof a->pnt);
    return 1;
}

int l_struct_aci(GLOBALE* glo, ACISBODY* a)
{
    if (!glo || glo->nbt == 0 || glo->typ[0] != GLO_HANDLE || glo->nbe[0] < 1 || !glo->chp[0])
        return 0;
    memcpy(&a->pnt, glo->chp[0], sizeof a->pnt);
    return 1;
}

int e_struct_aci_elt(ACISBODY* a, int n)
{
    if (!tes_aci_elt(n) && !cre_aci_elt(n))
        return 0;
    GLOBALE* glo = nullptr;
    if (!lit_aci_elt(&glo, n))
        return 0;
    return e_struct_aci(glo, a);
}

int l_struct_aci_elt(ACISBODY* a, int n)
{
    // A failed read thus leaves a null handle.
    init_acisbody(a);
    GLOBALE* glo = nullptr;
    if (!lit_aci_elt(&glo, n))
        return 0;
    return l_struct_aci(glo, a);
}
