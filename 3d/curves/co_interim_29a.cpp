// Interim curve services until the curve library is written: Bezier curves (kinds 1 and 2)
// only. A Bezier segment is already its own decomposition, and one segment joins into a spline
// of one span; longer splines are not split or joined yet.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "co_interim_29a.h"

namespace {

bool bezier(int cas) { return cas == 1 || cas == 2; }

// Value at t of the Bezier polynomial of n + 1 points of dimension 3 (de Casteljau).
void casteljau(std::vector<double> p, int n, double t, double* r)
{
    for (int k = n; k > 0; k--)
        for (int i = 0; i < k; i++)
            for (int d = 0; d < 3; d++)
                p[3 * i + d] = (1 - t) * p[3 * i + d] + t * p[3 * (i + 1) + d];
    for (int d = 0; d < 3; d++)
        r[d] = n >= 0 ? p[d] : 0.0;
}

std::vector<double> differences(const std::vector<double>& p, int n)
{
    std::vector<double> q(3 * (size_t)std::max(n, 1));
    for (int i = 0; i < n; i++)
        for (int d = 0; d < 3; d++)
            q[3 * i + d] = n * (p[3 * (i + 1) + d] - p[3 * i + d]);
    return q;
}

void vectoriel(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double norme(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// A copy of the curve owning new arrays of the same counts; false when memory runs out.
bool copie(const COURBE& c, COURBE* d)
{
    *d = c;
    d->adrpts = nullptr;
    d->adrnod = nullptr;
    if (!alloue_adpts_cou(c.nbp, c.rat, &d->adrpts))
        return false;
    std::memcpy(d->adrpts, c.adrpts, sizeof(double) * (size_t)(c.rat + 3) * c.nbp);
    if (c.nbn > 0) {
        if (!alloue_adnod_cou(c.nbn, &d->adrnod)) {
            desalloue_adpts_cou(c.nbp, c.rat, d->adrpts);
            return false;
        }
        std::memcpy(d->adrnod, c.adrnod, sizeof(double) * (size_t)c.nbn);
    }
    return true;
}

}  // namespace

int triedre_frenet(double* poles, int npoles, int, double*, int, int cas, double t, double* point,
                   double* d1, double* d2, double* repere, int* degenere)
{
    *degenere = 0;
    if (cas != 1 || npoles < 2 || !poles)
        return 0;
    const int n = npoles - 1;
    std::vector<double> p(poles, poles + 3 * (size_t)npoles);
    casteljau(p, n, t, point);
    std::vector<double> q = differences(p, n);
    casteljau(q, n - 1, t, d1);
    if (n >= 2)
        casteljau(differences(q, n - 1), n - 2, t, d2);
    else
        d2[0] = d2[1] = d2[2] = 0.0;
    const double l = norme(d1);
    if (l <= tolmC)
        return 0;
    double* nn = repere;
    double* b = repere + 3;
    double* tt = repere + 6;
    for (int d = 0; d < 3; d++)
        tt[d] = d1[d] / l;
    vectoriel(d1, d2, b);
    const double lb = norme(b);
    if (lb <= tolmC * l) {
        *degenere = 1;
        for (int d = 0; d < 3; d++)
            nn[d] = b[d] = 0.0;
        return 1;
    }
    for (int d = 0; d < 3; d++)
        b[d] /= lb;
    vectoriel(b, tt, nn);
    return 1;
}

int decompose_courbe(COURBE c, int, COURBE** segments, int* nb)
{
    *segments = nullptr;
    *nb = 0;
    if (c.cas < 1 || c.cas > 4)
        return -1;
    if (!bezier(c.cas))
        return 0;
    auto* s = static_cast<COURBE*>(mallocC(sizeof(COURBE)));
    if (!s)
        return 0;
    if (!copie(c, s)) {
        freeC(s, sizeof(COURBE));
        return 0;
    }
    *segments = s;
    *nb = 1;
    return 1;
}

int recompose_courbe(COURBE* segments, int nb, COURBE* c)
{
    init_courbe(c);
    if (nb < 1 || !segments || segments[0].cas < 1 || segments[0].cas > 4)
        return -1;
    if (nb != 1 || !bezier(segments[0].cas) || segments[0].nbp < 2)
        return 1;
    const COURBE& s = segments[0];
    COURBE r = s;
    r.adrnod = nullptr;
    r.nbn = 0;
    if (!copie(r, c))
        return 1;
    // One span: the degree's multiplicity of 0 then of 1.
    const int ordre = s.nbp;
    if (!alloue_adnod_cou(2 * ordre, &c->adrnod)) {
        desalloue_adpts_cou(c->nbp, c->rat, c->adrpts);
        init_courbe(c);
        return 1;
    }
    for (int i = 0; i < 2 * ordre; i++)
        c->adrnod[i] = i < ordre ? 0.0 : 1.0;
    c->nbn = 2 * ordre;
    c->deg = ordre - 1;
    c->cas = s.cas + 2;
    return 0;
}
