// Hatching records: type, reference point, pitch, angle, pattern size and character in the
// special sub-record; the hatching lines are the element's reals.
#include <cstring>

#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"

// Field 0 one 16-bit type; field 1 six doubles x, y, z, pitch, angle, size; field 2 one character.
#define HAC_NB_REELS 6
#define HAC_PAS 3
#define HAC_ANGLE 4
#define HAC_TAILLE 5

static const int types_hac[NB_CHAMPS_HAC] = {GLO_INT2, GLO_REEL8, GLO_CAR};
static const int32_t nombres_hac[NB_CHAMPS_HAC] = {1, HAC_NB_REELS, 1};

// The element's special sub-record when it is a hatching record, else null: the value accessors
// never write into a curve, surface or other record that shares the field.
static GLOBALE* spe_hac(int n)
{
    GLOBALE* spe = nullptr;
    if (!lit_spe_glb(&spe, n) || !spe || spe->nbt != NB_CHAMPS_HAC)
        return nullptr;
    for (int k = 0; k < NB_CHAMPS_HAC; k++)
        if (spe->typ[k] != types_hac[k] || spe->nbe[k] < nombres_hac[k] || !spe->chp[k])
            return nullptr;
    return spe;
}

static double* reels_hac(int n)
{
    GLOBALE* spe = spe_hac(n);
    return spe ? (double*)spe->chp[1] : nullptr;
}

int tes_hac(int n)
{
    return tes_spe(n);
}

int tes_hac_grp(int membre, int groupe)
{
    return tes_spe_grp(membre, groupe);
}

int cre_hac(int n)
{
    GLOBALE* spe = nullptr;
    if (!cre_spe_glb(NB_CHAMPS_HAC, &spe, n) || !spe)
        return 0;
    for (int k = 0; k < NB_CHAMPS_HAC; k++) {
        spe->typ[k] = (int16_t)types_hac[k];
        spe->nbe[k] = nombres_hac[k];
        if (!alloue_champs_globale(nombres_hac[k], types_hac[k], &spe->chp[k])) {
            spe->nbe[k] = 0;
            sup_spe(n);
            return 0;
        }
        // The creating command writes every value; they start at zero.
        memset(spe->chp[k], 0, (size_t)nombres_hac[k] * determine_taille_globale(types_hac[k]));
    }
    return 1;
}

int sup_hac(int n)
{
    return sup_spe(n);
}

int e_hac_type(int type, int n)
{
    change_elt(n);
    GLOBALE* spe = spe_hac(n);
    if (!spe)
        return 0;
    int16_t v = (int16_t)type;
    memcpy(spe->chp[0], &v, sizeof v);
    return 1;
}

int l_hac_type(int n)
{
    GLOBALE* spe = spe_hac(n);
    if (!spe)
        return 0;
    int16_t v;
    memcpy(&v, spe->chp[0], sizeof v);
    return v;
}

int e_hac_point(double point[3], int n)
{
    change_elt(n);
    double* r = reels_hac(n);
    if (!r)
        return 0;
    memcpy(r, point, 3 * sizeof(double));
    return 1;
}

int l_hac_point(double point[3], int n)
{
    double* r = reels_hac(n);
    if (!r)
        return 0;
    memcpy(point, r, 3 * sizeof(double));
    return 1;
}

static int e_reel_hac(int indice, double valeur, int n)
{
    double* r = reels_hac(n);
    if (!r)
        return 0;
    r[indice] = valeur;
    return 1;
}

static double l_reel_hac(int indice, int n)
{
    double* r = reels_hac(n);
    return r ? r[indice] : 0.0;
}

int e_hac_pas(double pas, int n)
{
    change_elt(n);
    return e_reel_hac(HAC_PAS, pas, n);
}

double l_hac_pas(int n)
{
    return l_reel_hac(HAC_PAS, n);
}

int e_hac_angle(double angle, int n)
{
    change_elt(n);
    return e_reel_hac(HAC_ANGLE, angle, n);
}

double l_hac_angle(int n)
{
    return l_reel_hac(HAC_ANGLE, n);
}

int e_hac_taille(double taille, int n)
{
    change_elt(n);
    return e_reel_hac(HAC_TAILLE, taille, n);
}

double l_hac_taille(int n)
{
    return l_reel_hac(HAC_TAILLE, n);
}

int e_hac_char(char car, int n)
{
    change_elt(n);
    GLOBALE* spe = spe_hac(n);
    if (!spe)
        return 0;
    spe->chp[2][0] = car;
    return 1;
}

int8_t l_hac_char(int n)
{
    GLOBALE* spe = spe_hac(n);
    return spe ? (int8_t)spe->chp[2][0] : 0;
}

int e_adrhac(int nblig, double* lignes, int n)
{
    change_elt(n);
    return e_adrelt(NB_VAL_LIGNE_HAC, nblig, lignes, n);
}

int l_adrhac(int* nblig, double** lignes, int n)
{
    *nblig = 0;
    return l_adrelt(NB_VAL_LIGNE_HAC, nblig, lignes, n);
}

int l_adrhac_grp(int* nblig, double** lignes, int membre, int groupe)
{
    *nblig = 0;
    return l_adrelt_grp(NB_VAL_LIGNE_HAC, nblig, lignes, membre, groupe);
}
