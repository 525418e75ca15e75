// The visible pieces of a block's box edges: the points of its visible extra edges lying on
// each box edge, sorted along it.
#include "lw_blo.h"
#include "lw_rnd.h"

#include "ba_cal.h"
#include "bd_loc.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Builds, for the twelve box edges of a block, lists of the points that visible extra edges place
// on them, ordered from the edge's first point. Cross products with the edge vector decide whether
// an extra edge lies on the box edge, and dot products serve as sort keys. The lists and keys are
// allocated here and handed to the caller through ps and scal, with the counts in seg.
constexpr int PAS = 50;

double norme_vectoriel(const double* v, const double* a, const double* b)
{
    const double w[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double c[3] = {v[1] * w[2] - v[2] * w[1], v[2] * w[0] - v[0] * w[2], v[0] * w[1] - v[1] * w[0]};
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

double scalaire(const double* v, const double* a, const double* b)
{
    return std::fabs(v[0] * (b[0] - a[0]) + v[1] * (b[1] - a[1]) + v[2] * (b[2] - a[2]));
}

}  // namespace

int dresse_table_aretes_visible(double* pts, int nba, int nbp, short* tare, unsigned char* tbit, short* seg,
                                short*** ps, double*** scal)
{
    std::memset(seg, 0, 12 * sizeof(short));
    *ps = static_cast<short**>(mallocC(12 * sizeof(short*)));
    *scal = static_cast<double**>(mallocC(12 * sizeof(double*)));
    if (!*ps || !*scal)
        return 0;
    for (int i = 0; i < 12; i++) {
        short*& liste = (*ps)[i];
        double*& dist = (*scal)[i];
        liste = static_cast<short*>(mallocC(PAS * sizeof(short)));
        dist = nbp > 0 ? static_cast<double*>(mallocC(unsigned(nbp) * sizeof(double))) : nullptr;
        if (!liste || (nbp > 0 && !dist))
            continue;
        std::memset(dist, 0, size_t(nbp) * sizeof(double));
        // A box edge whose bit is set keeps an empty list, whereas an extra edge needs its bit set
        // to be used.
        if (tbit[i])
            continue;
        const double* a = pts + 3 * aret[i][0];
        const double* b = pts + 3 * aret[i][1];
        const double v[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        for (int k = 0; k + 12 < nba; k++) {
            if (!tbit[12 + k])
                continue;
            const int d = tare[2 * k], f = tare[2 * k + 1];
            if (d < 0 || f < 0 || d >= nbp || f >= nbp)
                continue;
            const double* pd = pts + 3 * d;
            const double* pf = pts + 3 * f;
            dist[d] = scalaire(v, a, pd);
            dist[f] = scalaire(v, a, pf);
            // Both results carry the length of v, so the tolerance applies to distance times edge
            // length. The first test wants the extra edge parallel, the second wants pd on the
            // line, which puts pf there too.
            if (norme_vectoriel(v, pd, pf) >= tolC || norme_vectoriel(v, a, pd) >= tolC)
                continue;
            for (int q : {d, f}) {
                // The list is full at each multiple of PAS: at count 50 it grows from 50 to 100
                // places before the next point is stored.
                if (seg[i] > 0 && seg[i] % PAS == 0) {
                    auto* plus = static_cast<short*>(reallocC(liste, unsigned(seg[i]) * sizeof(short),
                                                              unsigned(seg[i] + PAS) * sizeof(short)));
                    if (!plus)
                        break;
                    liste = plus;
                }
                liste[seg[i]++] = static_cast<short>(q);
            }
        }
        // Keys are looked up by point number. On an edge from x = 0 to x = 10, points at x = 7 and
        // x = 3 have keys 70 and 30 and change places.
        for (int j = 0; j < seg[i]; j++)
            for (int k = j + 1; k < seg[i]; k++)
                if (dist[liste[k]] < dist[liste[j]]) {
                    const short t = liste[j];
                    liste[j] = liste[k];
                    liste[k] = t;
                }
    }
    return 0;
}
