// Interim outline of a set of elements: the rectangle of their enclosing box, no facets.
#include "ob_interim_48d.h"

#include <cstring>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_man.h"

namespace {

// The sign of cas picks the test: 0 and 2 take visible elements, other positive values the
// manipulated ones, and a negative value the elements of layer -cas, so -5 takes layer 5 whether
// or not they are visible.
bool dans_ensemble(int cas, int e)
{
    if (!valid_elt(e))
        return false;
    if (cas == 0 || cas == 2)
        return l_visu(e) != 0;
    if (cas > 0)
        return l_manip(e) != 0;
    return l_couche(e) == -cas;
}

// freeC is given the block's size in bytes, so n must be the element count used at allocation.
template <typename T> void libere(T*& p, int n)
{
    if (p && n > 0)
        freeC(p, (unsigned)(n * sizeof(T)));
}

}  // namespace

// The result is 0 on every path; a caller learns whether an outline was made from nbc[cobs].
int calcul_obstacle(int cas, int, int cobs, double, OBSTACLE* obs)
{
    if (!obs || cobs < 0 || cobs >= NB_SLOTS_OBS)
        return 0;
    if (cas == 0 || cas == 3)
        init_obstacle(obs);
    // The box starts inverted, so if no element widens it b[0] stays above b[3], which is the test
    // for an empty set below.
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int e = 4; !fin_elt(e); ++e)
        if (dans_ensemble(cas, e))
            calcul_boite_elt(e, b);
    if (cas == 0 || cas == 3)
        memcpy(obs->fca, b, sizeof b);
    // Emptying the slot first means that an empty set or a failed allocation leaves a count of 0
    // and null pointers.
    obs->nbc[cobs] = 0;
    obs->cou[cobs] = nullptr;
    obs->tra[cobs] = obs->lay[cobs] = obs->frc[cobs] = nullptr;
    obs->nbp[cobs] = nullptr;
    obs->pts[cobs] = nullptr;
    if (b[0] > b[3])
        return 0;
    auto* cou = (int32_t*)mallocC(sizeof(int32_t));
    auto* tra = (int16_t*)mallocC(sizeof(int16_t));
    auto* lay = (int16_t*)mallocC(sizeof(int16_t));
    auto* frc = (int16_t*)mallocC(sizeof(int16_t));
    auto* nbp = (int32_t*)mallocC(sizeof(int32_t));
    auto* pts = (double*)mallocC(15 * sizeof(double));
    if (!cou || !tra || !lay || !frc || !nbp || !pts) {
        libere(cou, 1), libere(tra, 1), libere(lay, 1), libere(frc, 1), libere(nbp, 1), libere(pts, 15);
        return 0;
    }
    *cou = 1, *tra = 0, *lay = 0, *frc = 0, *nbp = 5;
    // The first corner is repeated to close the outline: a box from (0, 0, 0) to (4, 3, 2) gives
    // (0,0), (4,0), (4,3), (0,3), (0,0), all at z 0.
    const double c[5][2] = {{b[0], b[1]}, {b[3], b[1]}, {b[3], b[4]}, {b[0], b[4]}, {b[0], b[1]}};
    for (int k = 0; k < 5; ++k) {
        pts[3 * k] = c[k][0];
        pts[3 * k + 1] = c[k][1];
        pts[3 * k + 2] = b[2];
    }
    obs->nbc[cobs] = 1;
    obs->cou[cobs] = cou;
    obs->tra[cobs] = tra;
    obs->lay[cobs] = lay;
    obs->frc[cobs] = frc;
    obs->nbp[cobs] = nbp;
    obs->pts[cobs] = pts;
    return 0;
}

int desalloue_obstacle(OBSTACLE* obs)
{
    if (!obs)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const int n = obs->nbc[k];
        // The size of pts is not stored, so it is summed from nbp before that array goes: one
        // polyline of 5 points gives 15 doubles.
        int points = 0;
        for (int i = 0; obs->nbp[k] && i < n; ++i)
            points += obs->nbp[k][i];
        libere(obs->pts[k], 3 * points);
        libere(obs->cou[k], n);
        libere(obs->tra[k], n);
        libere(obs->lay[k], n);
        libere(obs->frc[k], n);
        libere(obs->nbp[k], n);
    }
    int sommets = 0, normales = 0;
    for (int i = 0; i < obs->nbg; ++i) {
        sommets += obs->npg ? obs->npg[i] : 0;
        normales += obs->npn ? obs->npn[i] : 0;
    }
    libere(obs->pol, 3 * sommets);
    libere(obs->nor, 3 * normales);
    libere(obs->fce, obs->nbg);
    libere(obs->npg, obs->nbg);
    libere(obs->npn, obs->nbg);
    return 0;
}
