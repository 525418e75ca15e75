// Patch records (CARREAU): their arrays and their storage as one field block of the surface grid.
#include <cstdint>
#include <cstring>

#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"

// Field block of a patch (8 fields):
//   0 ints: nbpu, nbpv, nbcl, then degu, degv, nbnu, nbnv (kinds 3 and 4) or casi, nbpi, nbni,
//     degi (kind 5);
//   1 six doubles: mincar then maxcar;  2 poles;  3 u knots;  4 v knots;
//   5 points per limiting curve;  6 addresses of the limiting curves (run-time handles, a table
//     only: never followed when freed, rebuilt from field 7 at every read);
//   7 one nested block of nbcl fields, field k the (u, v) points of limiting curve k; it owns them.
#define CAR_NB_CHAMPS 8
#define CAR_NB_BOITE 6
#define SUR_NB_ENTETE 7

static unsigned int octets(int64_t nb, int64_t taille)
{
    int64_t t = nb * taille;
    return nb > 0 && taille > 0 && t <= (int64_t)UINT32_MAX ? (unsigned int)t : 0;
}

static int nb_entiers_car(int cas)
{
    return 3 + (cas == 3 || cas == 4 ? 4 : 0) + (cas == 5 ? 16 : 0);
}

int init_carreau(CARREAU* c)
{
    *c = CARREAU{};
    c->nb = 20;
    c->nbu = 4;
    c->nbv = 4;
    for (int k = 0; k < 3; k++) {
        c->mincar[k] = CARREAU_BOITE_MIN;
        c->maxcar[k] = CARREAU_BOITE_MAX;
    }
    return 0;
}

int alloue_adpts_car(int nbpu, int nbpv, int rat, double** adr)
{
    unsigned int t = octets((int64_t)(rat + 3) * nbpu * nbpv, sizeof(double));
    *adr = t ? (double*)mallocC(t) : nullptr;
    return *adr != nullptr;
}

int desalloue_adpts_car(int nbpu, int nbpv, int rat, double* adr)
{
    if ((int64_t)nbpu * nbpv != 0)
        freeC(adr, octets((int64_t)(rat + 3) * nbpu * nbpv, sizeof(double)));
    return 1;
}

int alloue_adnod_car(int nbn, double** adr)
{
    unsigned int t = octets(nbn, sizeof(double));
    *adr = t ? (double*)mallocC(t) : nullptr;
    return *adr != nullptr;
}

int desalloue_adnod_car(int nbn, double* adr)
{
    if (nbn != 0)
        freeC(adr, octets(nbn, sizeof(double)));
    return 1;
}

int libere_carreau(CARREAU c)
{
    if (c.nbnv != 0)
        desalloue_adnod_car(c.nbnv, c.adrnov);
    int nbnu = c.nbnu;
    if (c.cas == 5)
        nbnu += c.nbni[0] + c.nbni[1] + c.nbni[2] + c.nbni[3];
    if (nbnu != 0)
        desalloue_adnod_car(nbnu, c.adrnou);
    if (c.nbpu != 0 && c.nbpv != 0)
        desalloue_adpts_car(c.nbpu, c.nbpv, c.rat, c.adrpts);
    return 0;
}

// The header ints of a surface's special sub-record, or null.
static const int32_t* entete_sur(const GLOBALE* spe)
{
    if (!spe || spe->nbt < 1 || spe->typ[0] != GLO_INT4 || spe->nbe[0] < SUR_NB_ENTETE)
        return nullptr;
    return (const int32_t*)spe->chp[0];
}

// The block of patch position i * nbcu + j, or null outside the grid.
static GLOBALE* bloc_car(const GLOBALE* spe, const int32_t* entete, int i, int j)
{
    if (spe->nbt < 2 || spe->typ[1] != GLO_GLOBALE || !spe->chp[1])
        return nullptr;
    int64_t pos = (int64_t)i * entete[0] + j;
    if (pos < 0 || pos >= spe->nbe[1])
        return nullptr;
    return (GLOBALE*)spe->chp[1] + pos;
}

// Frees field 7 of a patch, its nested block and its field table, but not the curve arrays:
// the caller's adrlim keeps them.
static void detache_limites(GLOBALE* car)
{
    if (car->typ[7] == GLO_GLOBALE && car->nbe[7] > 0 && car->chp[7]) {
        GLOBALE* lim = (GLOBALE*)car->chp[7];
        for (int32_t k = 0; k < car->nbe[7]; k++)
            if (lim[k].nbt > 0)
                freeC(lim[k].chp, TAILLE_TABLEAUX_GLOBALE(lim[k].nbt));
        freeC(lim, octets(car->nbe[7], determine_taille_globale(GLO_GLOBALE)));
    }
    car->nbe[7] = 0;
    car->chp[7] = nullptr;
}

// The counts of a patch to store are sound: no negative count, and the limiting curves given.
static int counts_car(const CARREAU* c)
{
    if (c->rat + 3 <= 0 || c->nbpu < 0 || c->nbpv < 0 || c->nbnu < 0 || c->nbnv < 0 || c->nbcl < 0 ||
        (int64_t)(c->rat + 3) * c->nbpu * c->nbpv > INT32_MAX)
        return 0;
    if (c->nbcl > 0 && (!c->adrnbp || !c->adrlim))
        return 0;
    for (int k = 0; k < c->nbcl; k++)
        if (c->adrnbp[k] < 0 || c->adrnbp[k] > INT32_MAX / 2)
            return 0;
    return 1;
}

// The patch's poles, knots and limiting curves hold no value the reader would refuse.
static bool valeurs_car_admises(const CARREAU* c)
{
    const int64_t nbval = (int64_t)(c->rat + 3) * c->nbpu * c->nbpv;
    if (!valeurs_admises(c->adrpts, nbval) || !valeurs_admises(c->adrnou, c->nbnu) ||
        !valeurs_admises(c->adrnov, c->nbnv))
        return false;
    for (int k = 0; k < c->nbcl; k++)
        if (!valeurs_admises(c->adrlim[k], 2 * (int64_t)c->adrnbp[k]))
            return false;
    return true;
}

// The nested block of field 7 for nbcl limiting curves: one GLOBALE of nbcl empty fields.
static char* cree_limites(int nbcl)
{
    char* lim = nullptr;
    if (!alloue_champs_globale(1, GLO_GLOBALE, &lim))
        return nullptr;
    if (!alloue_stucture_globale(nbcl, (GLOBALE*)lim)) {
        freeC(lim, octets(1, determine_taille_globale(GLO_GLOBALE)));
        return nullptr;
    }
    return lim;
}

int e_carreau_surface(CARREAU* c, int i, int j, int n)
{
    GLOBALE* spe = nullptr;
    if (!lit_spe_glb(&spe, n))
        return 0;
    const int32_t* entete = entete_sur(spe);
    if (!entete)
        return 0;
    c->rat = entete[5];
    c->cas = entete[6];
    GLOBALE* car = bloc_car(spe, entete, i, j);
    if (!car)
        return 0;
    if (c->cas == 5) {
        c->nbpu = c->nbpi[0] + c->nbpi[1] + c->nbpi[2] + c->nbpi[3];
        c->nbnu = c->nbni[0] + c->nbni[1] + c->nbni[2] + c->nbni[3];
        c->nbpv = 1;
    }
    if (!counts_car(c) || !valeurs_car_admises(c))
        return 0;
    bool existait = car->nbt > 0;
    if (existait && car->nbt < CAR_NB_CHAMPS)
        return 0;
    if (!existait && !alloue_stucture_globale(CAR_NB_CHAMPS, car))
        return 0;

    // Every new block is obtained before anything changes: on a shortage the patch is as it was
    // and the caller keeps its arrays.
    int nbent = nb_entiers_car(c->cas);
    int32_t* ent = (int32_t*)mallocC((unsigned int)nbent * sizeof(int32_t));
    bool nouv_boite = !(car->typ[1] == GLO_REEL8 && car->nbe[1] == CAR_NB_BOITE && car->chp[1]);
    double* boite = nouv_boite ? (double*)mallocC(CAR_NB_BOITE * sizeof(double)) : (double*)car->chp[1];
    char* lim = c->nbcl > 0 ? cree_limites(c->nbcl) : nullptr;
    if (!ent || !boite || (c->nbcl > 0 && !lim)) {
        freeC(ent, (unsigned int)nbent * sizeof(int32_t));
        if (nouv_boite)
            freeC(boite, CAR_NB_BOITE * sizeof(double));
        if (lim) {
            desalloue_stucture_globale((GLOBALE*)lim);
            freeC(lim, octets(1, determine_taille_globale(GLO_GLOBALE)));
        }
        if (!existait)
            desalloue_stucture_globale(car);
        return 0;
    }

    desalloue_champs_globale(car->nbe[0], car->typ[0], car->chp[0]);
    ent[0] = c->nbpu;
    ent[1] = c->nbpv;
    ent[2] = c->nbcl;
    if (c->cas == 3 || c->cas == 4) {
        ent[3] = c->degu;
        ent[4] = c->degv;
        ent[5] = c->nbnu;
        ent[6] = c->nbnv;
    } else if (c->cas == 5) {
        memcpy(ent + 3, c->casi, sizeof c->casi);
        memcpy(ent + 7, c->nbpi, sizeof c->nbpi);
        memcpy(ent + 11, c->nbni, sizeof c->nbni);
        memcpy(ent + 15, c->degi, sizeof c->degi);
    }
    car->typ[0] = GLO_INT4;
    car->nbe[0] = nbent;
    car->chp[0] = (char*)ent;

    if (nouv_boite)
        desalloue_champs_globale(car->nbe[1], car->typ[1], car->chp[1]);
    memcpy(boite, c->mincar, sizeof c->mincar);
    memcpy(boite + 3, c->maxcar, sizeof c->maxcar);
    car->typ[1] = GLO_REEL8;
    car->nbe[1] = CAR_NB_BOITE;
    car->chp[1] = (char*)boite;

    // The arrays are taken over; those held before stay with whoever replaced them.
    const int types[5] = {GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_INT4, GLO_HANDLE};
    const int32_t nombres[5] = {(int32_t)((c->rat + 3) * c->nbpu * c->nbpv), c->nbnu, c->nbnv, c->nbcl, c->nbcl};
    char* const adresses[5] = {(char*)c->adrpts, (char*)c->adrnou, (char*)c->adrnov, (char*)c->adrnbp,
                               (char*)c->adrlim};
    for (int k = 0; k < 5; k++) {
        car->typ[2 + k] = (int16_t)types[k];
        car->nbe[2 + k] = nombres[k];
        car->chp[2 + k] = adresses[k];
    }

    detache_limites(car);
    car->typ[7] = GLO_GLOBALE;
    if (c->nbcl == 0)
        return 1;
    GLOBALE* courbes = (GLOBALE*)lim;
    for (int k = 0; k < c->nbcl; k++) {
        courbes->typ[k] = GLO_REEL8;
        courbes->nbe[k] = 2 * c->adrnbp[k];
        courbes->chp[k] = (char*)c->adrlim[k];
    }
    car->nbe[7] = 1;
    car->chp[7] = lim;
    return 1;
}

int l_carreau_surface_glb(CARREAU* c, int i, int j, int membre, int n)
{
    init_carreau(c);
    GLOBALE* spe = spe_elt_grp(membre, n);
    const int32_t* entete = entete_sur(spe);
    if (!entete)
        return 0;
    c->nb = entete[2];
    c->nbu = entete[3];
    c->nbv = entete[4];
    c->rat = entete[5];
    c->cas = entete[6];
    c->nplan = l_plan(n);
    GLOBALE* car = bloc_car(spe, entete, i, j);
    // A patch that fails the checks is never handed out, whoever wrote it.
    if (!car || car->nbt < CAR_NB_CHAMPS || !verifie_entete_sur(spe) || !verifie_bloc_car(spe, car))
        return 0;
    const int32_t* ent = (const int32_t*)car->chp[0];
    c->nbpu = ent[0];
    c->nbpv = ent[1];
    c->nbcl = ent[2];
    if (c->cas == 3 || c->cas == 4) {
        c->degu = ent[3];
        c->degv = ent[4];
        c->nbnu = ent[5];
        c->nbnv = ent[6];
    } else if (c->cas == 5) {
        memcpy(c->casi, ent + 3, sizeof c->casi);
        memcpy(c->nbpi, ent + 7, sizeof c->nbpi);
        memcpy(c->nbni, ent + 11, sizeof c->nbni);
        memcpy(c->degi, ent + 15, sizeof c->degi);
    }
    if (car->typ[1] == GLO_REEL8 && car->nbe[1] >= CAR_NB_BOITE && car->chp[1]) {
        memcpy(c->mincar, car->chp[1], sizeof c->mincar);
        memcpy(c->maxcar, car->chp[1] + sizeof c->mincar, sizeof c->maxcar);
    }
    c->adrpts = (double*)car->chp[2];
    c->adrnou = (double*)car->chp[3];
    c->adrnov = (double*)car->chp[4];
    c->adrnbp = (int32_t*)car->chp[5];
    c->adrlim = (double**)car->chp[6];
    if (c->nbcl <= 0)
        return 1;
    // The address table is rebuilt from the curves that field 7 owns.
    if (car->nbe[5] < c->nbcl || car->nbe[6] < c->nbcl || !c->adrlim || car->typ[7] != GLO_GLOBALE ||
        car->nbe[7] < 1 || !car->chp[7])
        return 0;
    const GLOBALE* courbes = (const GLOBALE*)car->chp[7];
    if (courbes->nbt < c->nbcl)
        return 0;
    for (int k = 0; k < c->nbcl; k++)
        c->adrlim[k] = (double*)courbes->chp[k];
    return 1;
}

int l_carreau_surface(CARREAU* c, int i, int j, int n)
{
    return l_carreau_surface_glb(c, i, j, -1, n);
}

int l_carreau_surface_grp(CARREAU* c, int i, int j, int membre, int groupe)
{
    if (membre < 0) {
        init_carreau(c);
        return 0;
    }
    return l_carreau_surface_glb(c, i, j, membre, groupe);
}
