// Point, curve and patch services of the modeller under the interface's names, and the copies
// of curve and patch records.
#include <cstring>

#include "agc.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "ge_tgt.h"
#include "ge_boi.h"
#include "ge_prj.h"
#include "zvsu.h"

// Passes point, curve and patch work on to the modeller's library, and adds its own code where a
// result must be completed or a record copied. COURBE and CARREAU hold pointers to their points
// and knots, so plain assignment shares those arrays between two records. The two copy functions
// first assign the record, then replace the pointers with newly allocated arrays that belong to
// the copy. They return 1 on success and 0 when an allocation fails.
int agm_test_pts_confondu(double* p, double* q) { return test_pts_confondu(p, q); }
int agm_test_elts_tangent(double* u, double* v) { return test_elts_tangent(u, v); }

int agm_min_max_liste_pts(int dim, int nbp, double* pts, double* min, double* max)
{
    return min_max_liste_pts(dim, nbp, pts, min, max);
}

int agm_projete_liste_points(int repere, int plan, int rat, int nbp, double* pts)
{
    return projete_liste_points(repere, plan, rat, nbp, pts);
}

// The curve library takes the pieces first and gives the joined curve last.
int agm_recompose_courbe(COURBE* c, int nb, COURBE* morceaux) { return recompose_courbe(morceaux, nb, c); }

int agm_libere_liste_carreau(CARREAU** grille, int nu, int nv) { return libere_liste_carreau(grille, nu, nv); }

int agm_recompose_surface(CARREAU** grille, int nu, int nv, CARREAU* c)
{
    return recompose_surface(grille, nu, nv, c);
}

void agm_decompose_surface(CARREAU c, CARREAU*** grille, int* nu, int* nv) { decompose_surface(c, grille, nu, nv); }

void agm_caracs_point_courbe(COURBE courbe, double t, double* a, double* b, double* c, double* d, int* erreur)
{
    triedre_frenet(courbe.adrpts, courbe.nbp, courbe.deg, courbe.adrnod, courbe.nbn, courbe.cas, t, a, b, c, d,
                   erreur);
}

// On 0, *copie already holds the fields of c, including its array addresses, so it owns nothing
// and must not be released as a copy.
int agm_copie_alloue_courbe(COURBE c, COURBE* copie)
{
    *copie = c;
    double* pts = nullptr;
    if (!alloue_adpts_cou(c.nbp, c.rat, &pts))
        return 0;
    double* nod = nullptr;
    if (c.nbn != 0 && !alloue_adnod_cou(c.nbn, &nod)) {
        // The points were obtained just before, so they are given back when the knots cannot be.
        desalloue_adpts_cou(c.nbp, c.rat, pts);
        return 0;
    }
    // A point takes rat + 3 reals: 10 points need 30 reals with rat 0 and 40 with rat 1. The
    // size_t cast comes first so that the product is not computed in int.
    std::memcpy(pts, c.adrpts, sizeof(double) * (size_t)(c.rat + 3) * c.nbp);
    copie->adrpts = pts;
    if (c.nbn != 0) {
        std::memcpy(nod, c.adrnod, sizeof(double) * (size_t)c.nbn);
        copie->adrnod = nod;
    }
    return 1;
}

int agc_decompose_courbe(COURBE c, COURBE** morceaux, int* nb)
{
    // The option is read before agc_raz_buf is called, and the buffers are reset before the
    // library runs.
    const int parametre = bufi[0];
    agc_raz_buf();
    return decompose_courbe(c, parametre, morceaux, nb);
}

int agm_isoparametrique(CARREAU c, int direction, double r1, double r2, double r3, double r4, COURBE* courbe)
{
    // isoparam does not fill every field, rat among them, so the record needs its defaults first.
    init_courbe(courbe);
    const int r = isoparam(c, direction, r1, r2, r3, r4, &courbe->adrpts, &courbe->nbp, &courbe->deg,
                           &courbe->adrnod, &courbe->nbn, &courbe->cas);
    // rat is deduced from cas: 2 and 4 give 1, other values keep the default.
    // agm_copie_alloue_courbe sizes its points from rat, so the two fields must agree.
    if (courbe->cas == 2 || courbe->cas == 4)
        courbe->rat = 1;
    return r;
}

void agm_isoparacarreau(CARREAU c, double umin, double umax, double vmin, double vmax, CARREAU* sortie)
{
    init_carreau(sortie);
    *sortie = c;
    // The assignment brought over the fields that repar_surf does not return, such as rat and cas.
    // The pointers are cleared so that the result never shares the arrays of c.
    sortie->adrpts = sortie->adrnou = sortie->adrnov = nullptr;
    if (repar_surf(c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov, c.nbnu, c.nbnv, c.cas, umin,
                   umax, vmin, vmax, &sortie->adrpts, &sortie->nbpu, &sortie->nbpv, &sortie->degu,
                   &sortie->degv, &sortie->adrnou, &sortie->adrnov, &sortie->nbnu, &sortie->nbnv) != 0) {
        // A failure is not returned, since the function is void: the caller recognises it by zero
        // counts and null pointers.
        sortie->nbpu = sortie->nbpv = sortie->nbnu = sortie->nbnv = 0;
        sortie->adrpts = sortie->adrnou = sortie->adrnov = nullptr;
    }
}

int agm_copie_alloue_carreau(CARREAU c, CARREAU* copie)
{
    *copie = c;
    double* pts = nullptr;
    double* nu = nullptr;
    double* nv = nullptr;
    // Each allocation is tried only if the previous ones succeeded, and knots only when their
    // count is not zero.
    bool ok = alloue_adpts_car(c.nbpu, c.nbpv, c.rat, &pts) != 0;
    if (ok && c.nbnu != 0)
        ok = alloue_adnod_car(c.nbnu, &nu) != 0;
    if (ok && c.nbnv != 0)
        ok = alloue_adnod_car(c.nbnv, &nv) != 0;
    if (!ok) {
        // Only pts and nu can need releasing here: nv is the last allocation, so once it succeeds
        // nothing is left to fail.
        if (pts)
            desalloue_adpts_car(c.nbpu, c.nbpv, c.rat, pts);
        if (nu)
            desalloue_adnod_car(c.nbnu, nu);
        return 0;
    }
    // A patch of 4 by 5 points with rat 1 copies 4 * 4 * 5 = 80 reals.
    std::memcpy(pts, c.adrpts, sizeof(double) * (size_t)(c.rat + 3) * c.nbpu * c.nbpv);
    copie->adrpts = pts;
    if (c.nbnu != 0) {
        std::memcpy(nu, c.adrnou, sizeof(double) * (size_t)c.nbnu);
        copie->adrnou = nu;
    }
    if (c.nbnv != 0) {
        std::memcpy(nv, c.adrnov, sizeof(double) * (size_t)c.nbnv);
        copie->adrnov = nv;
    }
    return 1;
}
