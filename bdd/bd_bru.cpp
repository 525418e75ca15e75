// Raw stock: the stack of 2D stock contours on the special sub-record of the raw-stock element.
#include <cstring>

#include "bd_bru.h"
#include "bd_geo.h"
#include "bd_his.h"

// The special sub-record holds the 2D list in field 0 (one nested block) and leaves field 1, the
// 3D list, empty. The 2D list has one field per entry, in stack order, each holding exactly one
// nested block: the entry, with its types in field 0 and its forms in field 1.

namespace {

bool arrays_valides(int k, const int32_t* types, const double* forms)
{
    return k >= 0 && (int64_t)k * NB_REE_BRUT <= INT32_MAX / (int64_t)sizeof(double) &&
           (k == 0 || (types && forms));
}

// The list of the kind on raw-stock element n, or null.
GLOBALE* liste_brut(int kind, int n)
{
    if ((kind != BRUT_2D && kind != BRUT_3D) || !glo_elt(n) || l_type(n) != TYPE_BRUT)
        return nullptr;
    GLOBALE* spe = nullptr;
    if (!lit_spe_glb(&spe, n) || !spe || spe->nbt <= kind || spe->typ[kind] != GLO_GLOBALE ||
        spe->nbe[kind] < 1 || !spe->chp[kind])
        return nullptr;
    return (GLOBALE*)spe->chp[kind];
}

GLOBALE* entree_brut(GLOBALE* liste, int i)
{
    if (!liste || i < 0 || i >= liste->nbt || liste->typ[i] != GLO_GLOBALE || liste->nbe[i] < 1 ||
        !liste->chp[i])
        return nullptr;
    return (GLOBALE*)liste->chp[i];
}

// The entry's two fields become the caller's arrays of k types and their forms.
void pose_tableaux(int k, int32_t* types, double* forms, GLOBALE* entree)
{
    entree->typ[0] = GLO_INT4;
    entree->nbe[0] = k;
    entree->chp[0] = (char*)types;
    entree->typ[1] = GLO_REEL8;
    entree->nbe[1] = NB_REE_BRUT * k;
    entree->chp[1] = (char*)forms;
}

// Takes the caller's arrays back out of an entry before it is released.
void rend_tableaux(GLOBALE* e)
{
    for (int f = 0; f < 2 && f < e->nbt; f++) {
        e->chp[f] = nullptr;
        e->nbe[f] = 0;
    }
}

// A new array of one nested block holding an entry made of the arrays; null on shortage (the
// arrays then stay the caller's).
char* nouvelle_entree(int k, int32_t* types, double* forms)
{
    char* tab = nullptr;
    if (!alloue_champs_globale(1, GLO_GLOBALE, &tab) || !tab)
        return nullptr;
    if (!glb_ajoute_brut_2d(k, types, forms, (GLOBALE*)tab)) {
        desalloue_champs_globale(1, GLO_GLOBALE, tab);
        return nullptr;
    }
    return tab;
}

void libere_entree_rendue(char* tab)
{
    rend_tableaux((GLOBALE*)tab);
    desalloue_champs_globale(1, GLO_GLOBALE, tab);
}

void vide_sortie(int* k, int32_t** types, double** forms)
{
    if (k)
        *k = 0;
    if (types)
        *types = nullptr;
    if (forms)
        *forms = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

int glb_ajoute_brut_2d(int k, int32_t* types, double* forms, GLOBALE* entree)
{
    if (!entree || !arrays_valides(k, types, forms))
        return 0;
    if (entree->nbt != 0)
        return glb_remplace_brut_2d(k, types, forms, entree);
    if (!alloue_stucture_globale(2, entree))
        return 0;
    pose_tableaux(k, types, forms, entree);
    return 1;
}

int glb_remplace_brut_2d(int k, int32_t* types, double* forms, GLOBALE* entree)
{
    if (!entree || !arrays_valides(k, types, forms))
        return 0;
    if (entree->nbt == 0)
        return glb_ajoute_brut_2d(k, types, forms, entree);
    if (entree->nbt < 2 && !realloue_stucture_globale(2, entree))
        return 0;
    // Arrays handed back unchanged (read, then changed in place) are kept.
    if (entree->chp[0] != (char*)types)
        desalloue_champs_globale(entree->nbe[0], entree->typ[0], entree->chp[0]);
    if (entree->chp[1] != (char*)forms)
        desalloue_champs_globale(entree->nbe[1], entree->typ[1], entree->chp[1]);
    pose_tableaux(k, types, forms, entree);
    return 1;
}

int glb_ajoute_brut_3d(int, int32_t*, double*, GLOBALE*)
{
    return 0;
}

int glb_remplace_brut_3d(int, int32_t*, double*, GLOBALE*)
{
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Generic operations on a list

int ind_tout_brut(int kind, int n)
{
    GLOBALE* liste = liste_brut(kind, n);
    return liste ? liste->nbt - 1 : -1;
}

// The entry is made whole before the list grows, so that a shortage leaves the stack as it was
// and no entry without its block.
int ajoute_tout_brut(int k, int32_t* types, double* forms, int kind, int n)
{
    GLOBALE* liste = liste_brut(kind, n);
    if (!liste || liste->nbt < 1)
        return 0;
    if (kind == BRUT_3D)
        return glb_ajoute_brut_3d(k, types, forms, nullptr);
    if (!arrays_valides(k, types, forms) || liste->nbt >= INT16_MAX)
        return 0;
    char* tab = nouvelle_entree(k, types, forms);
    if (!tab)
        return 0;
    int nb = liste->nbt;
    if (!realloue_stucture_globale(nb + 1, liste)) {
        libere_entree_rendue(tab);
        return 0;
    }
    liste->typ[nb] = GLO_GLOBALE;
    liste->nbe[nb] = 1;
    liste->chp[nb] = tab;
    return 1;
}

int lit_tout_brut(int* k, int32_t** types, double** forms, int kind, int i, int n)
{
    vide_sortie(k, types, forms);
    GLOBALE* e = entree_brut(liste_brut(kind, n), i);
    if (!e || !k || !types || !forms || e->nbt < 2)
        return 0;
    int32_t nb = e->nbe[0];
    // An entry whose two fields disagree (a damaged file) is not handed out.
    if (nb < 0 || (nb > 0 && (e->typ[0] != GLO_INT4 || e->typ[1] != GLO_REEL8 || !e->chp[0] || !e->chp[1])) ||
        (int64_t)e->nbe[1] < (int64_t)NB_REE_BRUT * nb)
        return 0;
    *k = nb;
    *types = (int32_t*)e->chp[0];
    *forms = (double*)e->chp[1];
    return 1;
}

int sup_tout_brut(int kind, int i, int n)
{
    GLOBALE* liste = liste_brut(kind, n);
    if (!liste || liste->nbt == 0 || i < 0 || i >= liste->nbt)
        return 0;
    return realloue_stucture_globale(i, liste);
}

int remplace_tout_brut(int k, int32_t* types, double* forms, int kind, int i, int n)
{
    GLOBALE* e = entree_brut(liste_brut(kind, n), i);
    if (!e)
        return 0;
    if (kind == BRUT_3D)
        return glb_remplace_brut_3d(k, types, forms, e);
    return glb_remplace_brut_2d(k, types, forms, e);
}

// ---------------------------------------------------------------------------------------------
// Creation and search

int ecrit_brut_origine_2d(int k, int32_t* types, double* forms, const double* points, int n)
{
    if (!points || !glo_elt(n) || l_type(n) != TYPE_BRUT || !arrays_valides(k, types, forms))
        return 0;
    // The list of one entry, as the one nested block of the special sub-record's field 0.
    char* tab = nullptr;
    if (!alloue_champs_globale(1, GLO_GLOBALE, &tab) || !tab)
        return 0;
    GLOBALE* liste = (GLOBALE*)tab;
    char* entree = nullptr;
    if (!alloue_stucture_globale(1, liste) || !(entree = nouvelle_entree(k, types, forms))) {
        desalloue_champs_globale(1, GLO_GLOBALE, tab);
        return 0;
    }
    liste->typ[0] = GLO_GLOBALE;
    liste->nbe[0] = 1;
    liste->chp[0] = entree;
    GLOBALE* spe = nullptr;
    if (!e_tabfca(3, 2, points, n) || !cre_spe_glb(2, &spe, n) || !spe || spe->nbt < 2) {
        rend_tableaux((GLOBALE*)entree);
        desalloue_champs_globale(1, GLO_GLOBALE, tab);
        return 0;
    }
    spe->typ[0] = GLO_GLOBALE;
    spe->nbe[0] = 1;
    spe->chp[0] = tab;
    return 1;
}

int test_existence_brut(void)
{
    for (int n = NB_ELT_RESERVES; n <= dernier_elt(); n++)
        if (valid_elt(n) && l_type(n) == TYPE_BRUT)
            return n;
    return MAXELT_gen;
}

// ---------------------------------------------------------------------------------------------
// The 2D stack: the origin (entry 0) is never removed

int ind_dernier_brut_2d(int n)
{
    return ind_tout_brut(BRUT_2D, n);
}

int lit_brut_origine_2d(int* k, int32_t** types, double** forms, int n)
{
    return lit_tout_brut(k, types, forms, BRUT_2D, 0, n);
}

int lit_tout_brut_2d(int* k, int32_t** types, double** forms, int i, int n)
{
    return lit_tout_brut(k, types, forms, BRUT_2D, i, n);
}

int lit_dernier_brut_2d(int* k, int32_t** types, double** forms, int n)
{
    int der = ind_dernier_brut_2d(n);
    if (der < 0) {
        vide_sortie(k, types, forms);
        return 0;
    }
    return lit_tout_brut(k, types, forms, BRUT_2D, der, n);
}

int ajoute_brut_2d(int k, int32_t* types, double* forms, int n)
{
    return ajoute_tout_brut(k, types, forms, BRUT_2D, n);
}

int remplace_brut_2d(int k, int32_t* types, double* forms, int i, int n)
{
    return remplace_tout_brut(k, types, forms, BRUT_2D, i, n);
}

int remplace_dernier_brut_2d(int k, int32_t* types, double* forms, int n)
{
    int der = ind_dernier_brut_2d(n);
    return der >= 1 ? remplace_tout_brut(k, types, forms, BRUT_2D, der, n) : 0;
}

int sup_dernier_brut_2d(int n)
{
    int der = ind_dernier_brut_2d(n);
    return der >= 1 ? sup_tout_brut(BRUT_2D, der, n) : 0;
}

int sup_brut_apartir_2d(int i, int n)
{
    return i >= 1 ? sup_tout_brut(BRUT_2D, i, n) : 0;
}
