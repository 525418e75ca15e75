// Interim chain services of the geometric calculation: extremities, chaining, walking and
// orientation of profiles made of segments (type 2) and arcs (type 3: start, end, centre,
// counter-clockwise from start to end); listed in doc/interim.md.
#include "ge_interim_29c.h"

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_max.h"

namespace {

// Gate for all chain work: only valid segments and arcs pass. valid_elt comes first so that l_type
// is not asked about an invalid number.
bool chainable(int elt) { return valid_elt(elt) && (l_type(elt) == 2 || l_type(elt) == 3); }

// Compares axis by axis, so two points match inside a box of half-side tolC, bounds included, not
// inside a sphere.
bool confondus(const double* p, const double* q)
{
    return std::fabs(p[0] - q[0]) <= tolC && std::fabs(p[1] - q[1]) <= tolC &&
           std::fabs(p[2] - q[2]) <= tolC;
}

void copie(double* d, const double* s)
{
    for (int i = 0; i < 3; ++i)
        d[i] = s[i];
}

// Fills ext with the start in 0..2 and the end in 3..5, hence the ext + 3 * k used throughout. On
// false, ext is not written.
bool extremites(int elt, double* ext)
{
    double* fca = nullptr;
    int32_t nb = 0;
    if (!valid_elt(elt) || !l_adrfca(1, &nb, &fca, elt) || !fca || nb < 6) return false;
    for (int i = 0; i < 6; ++i)
        ext[i] = fca[i];
    return true;
}

// A free chainable element other than those of `exclus` with an extremity on `p`: the element,
// and the extremity that touches (0 start, 1 end); MAXELT_gen when none.
int voisin_libre(const double* p, const std::vector<int>& exclus, int* bout)
{
    // The scan goes up by element number and tries the start before the end, so where several
    // elements meet on p the lowest number wins.
    for (int n = NB_ELT_RESERVES; n <= pos_fin_elt_gen && n < MAXELT_gen; ++n) {
        // An element already linked in a profile is not free, so chaining cannot take it from that
        // profile.
        if (!chainable(n) || l_prof(n)) continue;
        bool pris = false;
        for (int e : exclus)
            pris = pris || e == n;
        if (pris) continue;
        double ext[6];
        if (!extremites(n, ext)) continue;
        for (int k = 0; k < 2; ++k)
            if (confondus(ext + 3 * k, p)) {
                *bout = k;
                return n;
            }
    }
    return MAXELT_gen;
}

void pose_sens(int elt, int inverse)
{
    if (inverse)
        e_sinv(elt);
    else
        a_sinv(elt);
}

// Points of an element in travel order, arcs sampled.
void echantillonne(int elt, int inverse, std::vector<double>& xy)
{
    double* fca = nullptr;
    int32_t nb = 0;
    l_adrfca(1, &nb, &fca, elt);
    std::vector<double> pts;
    if (l_type(elt) == 3 && nb >= 9) {
        const double* c = fca + 6;
        double r = std::hypot(fca[0] - c[0], fca[1] - c[1]);
        double a0 = std::atan2(fca[1] - c[1], fca[0] - c[0]);
        double a1 = std::atan2(fca[4] - c[1], fca[3] - c[0]);
        double da = a1 - a0;
        // Brings the sweep into the counter-clockwise range: from 270 to 90 degrees the difference
        // is -180, which becomes 180. Coinciding start and end give 0, which becomes a full turn.
        if (da <= 0) da += 2 * M_PI;
        for (int i = 0; i <= 16; ++i) {
            pts.push_back(c[0] + r * std::cos(a0 + da * i / 16));
            pts.push_back(c[1] + r * std::sin(a0 + da * i / 16));
        }
    } else {
        pts = {fca[0], fca[1], fca[3], fca[4]};
    }
    size_t n = pts.size() / 2;
    // The last point in travel order is left out because the next element begins there; a segment
    // therefore adds one point and an arc 16.
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t j = inverse ? n - 1 - i : i;
        xy.push_back(pts[2 * j]);
        xy.push_back(pts[2 * j + 1]);
    }
}

}  // namespace

// Chains from *premier to *dernier by matching extremities, then writes the links and senses. The
// walk comes first, so a return of 121 happens before any link is written.
int traite_profil1(int, int, int* premier, int* invpre, int* dernier, int* invder, double xd,
                   double yd, double zd, double xf, double yf, double zf, int, double*, ETAT)
{
    const double a[3] = {xd, yd, zd}, b[3] = {xf, yf, zf};
    if (!chainable(*premier) || !chainable(*dernier) || l_prof(*premier) || l_prof(*dernier))
        return 121;
    double ext[6];
    extremites(*premier, ext);
    int inv;
    if (confondus(ext, a))
        inv = 0;
    else if (confondus(ext + 3, a))
        inv = 1;
    else
        return 121;
    std::vector<int> chaine{*premier};
    std::vector<int> sens{inv};
    if (*premier == *dernier) {
        *invder = inv;
    } else {
        double loin[3];
        // The far extremity is the one opposite the entry: entered by the start (0), the walk goes
        // on from ext + 3.
        copie(loin, ext + 3 * (1 - inv));
        for (;;) {
            int bout = 0;
            // Passing the whole chain as exclusion keeps an element from being taken twice, and so
            // guarantees that the loop ends.
            int n = voisin_libre(loin, chaine, &bout);
            if (n == MAXELT_gen) return 121;
            chaine.push_back(n);
            // The touching extremity doubles as the sense: an element met by its end (1) is
            // travelled in reverse.
            sens.push_back(bout);
            extremites(n, ext);
            copie(loin, ext + 3 * (1 - bout));
            if (n == *dernier) break;
        }
        if (!confondus(loin, b)) return 121;
        *invder = sens.back();
    }
    *invpre = inv;
    const size_t nb = chaine.size();
    for (size_t i = 0; i < nb; ++i) {
        int pre = i > 0 ? chaine[i - 1] : 0;
        int sui = i + 1 < nb ? chaine[i + 1] : 0;
        // A neighbour of 0 marks an end of the chain. When a link fails, a_prof is called on the
        // elements handled before it.
        if (!e_prof(chaine[i], pre, sui)) {
            for (size_t k = 0; k < i; ++k)
                a_prof(chaine[k]);
            return -9100;
        }
        pose_sens(chaine[i], sens[i]);
    }
    return 0;
}

// Steps to the free neighbour at the pivot and replaces *elt and both points with the neighbour's.
// On 223 or 224 the arguments keep their values.
int suivant_precedent(int sens, int, int* elt, double* point, double* point_loin,
                      int* orientation, ETAT)
{
    if (!chainable(*elt)) return 223;
    // Outwards the neighbour turns on the point; backwards (0) on the far point.
    const double* pivot = sens != 0 ? point : point_loin;
    int bout = 0;
    int n = voisin_libre(pivot, {*elt}, &bout);
    if (n == MAXELT_gen) return 224;
    double ext[6];
    extremites(n, ext);
    // Outwards, point moves to the neighbour's far extremity; backwards, point takes the touching
    // one and point_loin the far one. Either way the next call's pivot is the untouched end.
    int nouveau = sens != 0 ? 1 - bout : bout;
    copie(point, ext + 3 * nouveau);
    copie(point_loin, ext + 3 * (1 - nouveau));
    *orientation = nouveau == 0 ? 1 : 0;
    *elt = n;
    return 0;
}

// Makes a closed profile run counter-clockwise, judged in x and y only. Gives 0 when it is open or
// encloses almost no area, and 1 otherwise, whether or not it had to be turned.
int oriente_trigo_profil_ferme(int, int, int* premier, int* invpre, int* dernier, int* invder,
                               int* orientation)
{
    std::vector<int> chaine;
    // The size test stops the walk when the successor links loop back on themselves.
    for (int e = *premier; e >= 0 && e < MAXELT_gen && (int)chaine.size() <= pos_fin_elt_gen;
         e = l_prosu(e))
        chaine.push_back(e);
    if (chaine.empty()) return 0;
    double d[6], f[6];
    if (!extremites(*premier, d) || !extremites(*dernier, f)) return 0;
    // A reversed first element starts at its end extremity, and a reversed last one finishes at
    // its start.
    const double* debut = d + 3 * (*invpre == 1);
    const double* fin = f + 3 * (*invder != 1);
    if (std::hypot(debut[0] - fin[0], debut[1] - fin[1]) > tolC) return 0;
    std::vector<double> xy;
    for (int e : chaine)
        echantillonne(e, l_sinv(e), xy);
    // Sums twice the signed area: the unit square gives 2 counter-clockwise and -2 clockwise.
    double aire = 0;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        aire += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    if (std::fabs(aire) <= tolC * tolC) return 0;
    if (aire < 0) {
        const size_t m = chaine.size();
        for (size_t i = 0; i < m; ++i) {
            // Reversing swaps the neighbours and flips the sense of each element: in A, B, C,
            // element B gets C before it and A after it.
            int pre = i + 1 < m ? chaine[i + 1] : 0;
            int sui = i > 0 ? chaine[i - 1] : 0;
            int inverse = !l_sinv(chaine[i]);
            e_prof(chaine[i], pre, sui);
            pose_sens(chaine[i], inverse);
        }
        // The old first element and its flag are saved because the swap overwrites them. Each flag
        // is inverted as it changes ends, since the element is now travelled the other way.
        int ancien = *premier, ancinv = *invpre;
        *premier = *dernier;
        *invpre = *invder == 1 ? 0 : 1;
        *dernier = ancien;
        *invder = ancinv == 1 ? 0 : 1;
        *orientation = *orientation == 2 ? 3 : 2;
    }
    return 1;
}
