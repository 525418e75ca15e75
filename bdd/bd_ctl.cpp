// Checks of the curve and surface records an element holds: what a reader takes from a file and
// what the accessors hand out must pass them, so that no evaluator meets counts it cannot trust.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"

// Layouts of the special sub-records (bd_cou.cpp, bd_sur.cpp, bd_car.cpp).
#define COU_NB_ENTETE 6
#define SUR_NB_ENTETE 7
#define CAR_NB_CHAMPS 8
#define CAR_NB_BOITE 6

namespace {

// The largest sampling or iso-curve count a record may ask the display for.
constexpr int32_t ECHANT_MAX = 1000;

bool entier_dans(int64_t v, int64_t a, int64_t b) { return v >= a && v <= b; }

// Field f of g is of type `type` with exactly nb values, and holds them when nb > 0.
bool champ_de(const GLOBALE* g, int f, int type, int64_t nb)
{
    if (f >= g->nbt || g->nbe[f] != nb)
        return false;
    return nb == 0 || (g->typ[f] == type && g->chp[f]);
}

bool finis(const double* v, int64_t n)
{
    for (int64_t i = 0; i < n; i++)
        if (!(std::fabs(v[i]) <= VALEUR_MAX))
            return false;
    return true;
}

// Poles of w doubles, weights included, finite. A null weight is a pole at infinity that the
// evaluators step over; it is not damage.
bool poles_sains(const double* p, int64_t nbp, int w) { return finis(p, nbp * w); }

// Knots finite and non-decreasing.
bool noeuds_sains(const double* k, int64_t n)
{
    if (!finis(k, n))
        return false;
    for (int64_t i = 1; i < n; i++)
        if (k[i] < k[i - 1])
            return false;
    return true;
}

bool rationnel(int cas) { return cas == 2 || cas == 4; }

// The counts of a curve of kind 1 to 4 agree: poles, degree and knots (kinds 3 and 4 carry
// nbp + deg + 1 knots, a span of positive length between knots deg and nbp). The pole width is
// the kind's, so a rational kind needs rat 1.
bool forme_courbe(int cas, int rat, int nbp, int deg, int nbn)
{
    if (cas < 1 || cas > 4 || nbp < 1 || nbn < 0 || (rationnel(cas) && rat != 1))
        return false;
    if (cas <= 2)
        return deg >= 0 && deg <= nbp - 1;
    return deg >= 1 && deg <= nbp - 1 && (int64_t)nbn == (int64_t)nbp + deg + 1;
}

bool domaine_ouvert(int cas, int nbp, int deg, const double* k)
{
    return cas <= 2 || !k || k[deg] < k[nbp];
}

// One curve's arrays (poles of rat + 3 doubles, knots when nbn > 0) are sound for its counts.
bool courbe_saine(int cas, int rat, int nbp, int deg, int nbn, const double* poles, const double* noeuds)
{
    if (!forme_courbe(cas, rat, nbp, deg, nbn) || !poles || (nbn > 0 && !noeuds))
        return false;
    if (!poles_sains(poles, nbp, rat + 3))
        return false;
    return nbn == 0 || (noeuds_sains(noeuds, nbn) && domaine_ouvert(cas, nbp, deg, noeuds));
}

// The ints of a patch's field 0 for its kind: 3, plus 4 for kinds 3 and 4, plus 16 for kind 5.
int nb_entiers(int cas) { return 3 + (cas == 3 || cas == 4 ? 4 : 0) + (cas == 5 ? 16 : 0); }

// The limiting curves of a patch: nbcl point counts in field 5, a table of nbcl handles in
// field 6, and in field 7 one block whose field k holds 2 * count k finite doubles.
bool limites_saines(const GLOBALE* car, int32_t nbcl)
{
    if (nbcl == 0)
        return car->nbe[5] == 0 && car->nbe[6] == 0;
    if (!champ_de(car, 5, GLO_INT4, nbcl) || !champ_de(car, 6, GLO_HANDLE, nbcl) ||
        !champ_de(car, 7, GLO_GLOBALE, 1))
        return false;
    const int32_t* nbp = (const int32_t*)car->chp[5];
    const GLOBALE* lim = (const GLOBALE*)car->chp[7];
    if (lim->nbt != nbcl)
        return false;
    for (int32_t k = 0; k < nbcl; k++)
        if (nbp[k] < 0 || !champ_de(lim, k, GLO_REEL8, 2 * (int64_t)nbp[k]) ||
            (nbp[k] > 0 && !finis((const double*)lim->chp[k], 2 * (int64_t)nbp[k])))
            return false;
    return true;
}

// A Coons patch: four boundary curves of the curve kinds, one after the other.
bool coons_sain(const int32_t* e, int rat, const GLOBALE* car)
{
    const int32_t *casi = e + 3, *nbpi = e + 7, *nbni = e + 11, *degi = e + 15;
    int64_t nbp = 0, nbn = 0;
    for (int k = 0; k < 4; k++) {
        if (!forme_courbe(casi[k], rat, nbpi[k], degi[k], nbni[k]))
            return false;
        nbp += nbpi[k];
        nbn += nbni[k];
    }
    if (e[0] != nbp || e[1] != 1 || !champ_de(car, 2, GLO_REEL8, (rat + 3) * nbp) ||
        !champ_de(car, 3, GLO_REEL8, nbn))
        return false;
    const double* p = (const double*)car->chp[2];
    const double* k = (const double*)car->chp[3];
    for (int c = 0; c < 4; c++) {
        if (!courbe_saine(casi[c], rat, nbpi[c], degi[c], nbni[c], p, nbni[c] > 0 ? k : nullptr))
            return false;
        p += (int64_t)nbpi[c] * (rat + 3);
        k += nbni[c];
    }
    return true;
}

// The poles and knots of a patch of kind 1 to 4 or of an analytic kind (11 to 14: three
// definition points).
bool filet_sain(const int32_t* e, int rat, int cas, const GLOBALE* car)
{
    const int32_t nbpu = e[0], nbpv = e[1];
    const int64_t nbp = (int64_t)nbpu * nbpv;
    if (nbpu < 1 || nbpv < 1 || !champ_de(car, 2, GLO_REEL8, (rat + 3) * nbp))
        return false;
    const double* p = (const double*)car->chp[2];
    // The analytic and Bezier kinds read no knots.
    if (cas >= 11)
        return rat == 0 && nbp * 3 >= 9 && finis(p, nbp * 3);
    if (cas == 0)
        return false;
    if ((rationnel(cas) && rat != 1) || !poles_sains(p, nbp, rat + 3))
        return false;
    if (cas <= 2)
        return true;
    const int32_t degu = e[3], degv = e[4], nbnu = e[5], nbnv = e[6];
    if (!forme_courbe(cas, rat, nbpu, degu, nbnu) || !forme_courbe(cas, rat, nbpv, degv, nbnv) ||
        !champ_de(car, 3, GLO_REEL8, nbnu) || !champ_de(car, 4, GLO_REEL8, nbnv))
        return false;
    const double* ku = (const double*)car->chp[3];
    const double* kv = (const double*)car->chp[4];
    return noeuds_sains(ku, nbnu) && noeuds_sains(kv, nbnv) && domaine_ouvert(cas, nbpu, degu, ku) &&
           domaine_ouvert(cas, nbpv, degv, kv);
}

}  // namespace

int valeurs_admises(const double* v, int64_t n) { return n <= 0 || !v || finis(v, n) ? 1 : 0; }

int verifie_spe_cou(const GLOBALE* spe)
{
    if (!spe || spe->nbt < 2 || !champ_de(spe, 0, GLO_INT4, COU_NB_ENTETE))
        return 0;
    const int32_t* e = (const int32_t*)spe->chp[0];
    const int32_t nb = e[0], rat = e[1], cas = e[2], nbp = e[3], deg = e[4], nbn = e[5];
    if (!entier_dans(nb, 0, ECHANT_MAX) || !entier_dans(rat, 0, 1))
        return 0;
    // A record written before its curve is computed holds only its sampling count.
    if (nbp == 0 && nbn == 0 && deg == 0 && entier_dans(cas, 0, 4))
        return spe->nbe[1] == 0;
    if (!forme_courbe(cas, rat, nbp, deg, nbn))
        return 0;
    if (!champ_de(spe, 1, GLO_REEL8, (int64_t)(rat + 3) * nbp))
        return 0;
    if (nbn > 0 && (spe->nbt < 3 || !champ_de(spe, 2, GLO_REEL8, nbn)))
        return 0;
    return courbe_saine(cas, rat, nbp, deg, nbn, (const double*)spe->chp[1],
                        nbn > 0 ? (const double*)spe->chp[2] : nullptr);
}

int verifie_entete_sur(const GLOBALE* spe)
{
    if (!spe || spe->nbt < 2 || !champ_de(spe, 0, GLO_INT4, SUR_NB_ENTETE))
        return 0;
    const int32_t* e = (const int32_t*)spe->chp[0];
    const int32_t nbcu = e[0], nbcv = e[1], rat = e[5], cas = e[6];
    if (nbcu < 1 || nbcv < 1 || !entier_dans(e[2], 0, ECHANT_MAX) || !entier_dans(e[3], 0, ECHANT_MAX) ||
        !entier_dans(e[4], 0, ECHANT_MAX) || !entier_dans(rat, 0, 1))
        return 0;
    // Kind 0: a surface written before it is computed, whose patches are not written yet.
    if (!(entier_dans(cas, 0, 5) || entier_dans(cas, 11, 14)))
        return 0;
    return spe->typ[1] == GLO_GLOBALE && spe->chp[1] && (int64_t)nbcu * nbcv == spe->nbe[1];
}

int verifie_bloc_car(const GLOBALE* spe, const GLOBALE* car)
{
    const int32_t* s = (const int32_t*)spe->chp[0];
    const int rat = s[5], cas = s[6];
    if (car->nbt != CAR_NB_CHAMPS || !champ_de(car, 0, GLO_INT4, nb_entiers(cas)))
        return 0;
    const int32_t* e = (const int32_t*)car->chp[0];
    // The box may be the empty one, of corners +-9999999999.9.
    const double* boite = car->nbe[1] != 0 ? (const double*)car->chp[1] : nullptr;
    if (boite && (!champ_de(car, 1, GLO_REEL8, CAR_NB_BOITE) ||
                  !std::all_of(boite, boite + CAR_NB_BOITE, [](double v) { return std::isfinite(v); })))
        return 0;
    if (e[2] < 0 || !limites_saines(car, e[2]))
        return 0;
    return cas == 5 ? coons_sain(e, rat, car) : filet_sain(e, rat, cas, car);
}

int verifie_spe_sur(const GLOBALE* spe)
{
    if (!verifie_entete_sur(spe))
        return 0;
    const GLOBALE* car = (const GLOBALE*)spe->chp[1];
    for (int32_t k = 0; k < spe->nbe[1]; k++)
        if (car[k].nbt != 0 && !verifie_bloc_car(spe, &car[k]))
            return 0;
    return 1;
}

int verifie_spe_elt(const GLOBALE* elt)
{
    if (!elt)
        return 1;
    // The members of a group are element records of their own in its geometry field; the reader
    // bounds how deep such blocks nest.
    if (elt->nbt > ELT_GEO && elt->typ[ELT_GEO] == GLO_GLOBALE && elt->chp[ELT_GEO]) {
        const GLOBALE* membres = (const GLOBALE*)elt->chp[ELT_GEO];
        for (int32_t k = 0; k < elt->nbe[ELT_GEO]; k++)
            if (membres[k].nbt > ELT_SPE && !verifie_spe_elt(&membres[k]))
                return 0;
    }
    if (elt->nbt <= ELT_SPE || elt->typ[ELT_SPE] != GLO_GLOBALE || elt->nbe[ELT_SPE] < 1 || !elt->chp[ELT_SPE])
        return 1;
    const int type = l_type_glb(elt);
    const GLOBALE* spe = (const GLOBALE*)elt->chp[ELT_SPE];
    // A sub-record created but never written holds no header yet.
    if (spe->nbt < 1 || spe->nbe[0] == 0)
        return 1;
    if (type == 63 || type == 66 || type_courbe(type))
        return verifie_spe_cou(spe);
    if (type_carreau(type))
        return verifie_spe_sur(spe);
    return 1;
}
