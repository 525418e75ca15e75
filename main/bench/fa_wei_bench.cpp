// Weiler limitation of a patch on contours of 200 points against Open CASCADE's plane common part
// of the same polygons, after checking both against the exact area of that common part.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "ba_cal.h"
#include "bd_loc.h"
#include "fa_lim.h"
#include "tk.h"
#include "../tests/fa_contours.h"
#include "../tests/fa_occ.h"
#include "../tests/fa_green.h"

namespace {

const Pts unite = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// One limitation: a zone of 200 points with a hole of 200 points, new contour of 200 points,
// no vertex of one within the clipper's contact tolerance of the other's edges.
struct Cas {
    Contours k1, k2;
    std::vector<Pts> lus1, lus2;
    double attendu;
};

// The contours as the limitation reads them (cleaned within 1e-6), for the oracle.
std::vector<Pts> lus(Contours& k)
{
    LPG3 l;
    crblim_lpgcl(0, k.nb(), k.pts(), k.tab(), &l);
    std::vector<Pts> r;
    for (int i = 0; i < l.n; i++) {
        Pts p;
        for (int k = 0; k < l.l[i].n; k++) p.push_back({l.l[i].p[k].x, l.l[i].p[k].y});
        r.push_back(p);
    }
    PG3lpgfree(&l);
    return r;
}

TopoDS_Shape oracle(const Cas& c)
{
    const TopoDS_Shape r1 = occ::cut(occ::face(c.lus1[0]), occ::face(c.lus1[2]));
    return occ::common(r1, occ::face(c.lus2[0]));
}

struct Jeu {
    std::vector<Cas> cas;
    Jeu()
    {
        alloue_allocC(16000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        std::mt19937 g(5);
        std::uniform_real_distribution<double> u(0, 1);
        cas.reserve(8);
        for (int i = 0; cas.size() < 8; i++) {
            const double cx = 0.4 + 0.2 * u(g), cy = 0.4 + 0.2 * u(g);
            const double p1 = 6 * u(g), p2 = 6 * u(g), dx = 0.15 * (u(g) - 0.5), dy = 0.15 * (u(g) - 0.5), p3 = 6 * u(g);
            Cas c{Contours({etoile(cx, cy, 0.28, 0.2, 5 + i % 3, p1, 200, true), unite,
                            etoile(cx, cy, 0.1, 0.3, 3, p2, 200, false)}),
                  Contours({etoile(cx + dx, cy + dy, 0.2, 0.25, 7, p3, 200, true)}), {}, {}, 0};
            c.lus1 = lus(c.k1);
            c.lus2 = lus(c.k2);
            // The clipper joins a vertex within its contact tolerance (1e-4) of an edge to it, which
            // moves the area off the exact one: such cases are drawn again.
            if (longueur_en_contact({c.lus1[0], c.lus1[2]}, c.lus2, 1e-4) > 0) continue;
            c.attendu = occ::area(oracle(c));
            cas.push_back(std::move(c));
        }
    }
};

Jeu& jeu()
{
    static Jeu j;
    return j;
}

// The region area of the written limitation; its arrays freed.
double limite(Cas& c)
{
    int nb = 0, *nbp = nullptr;
    double** lim = nullptr;
    if (traite_limitation_weiler(c.k1.nb(), c.k1.pts(), c.k1.tab(), c.k2.nb(), c.k2.pts(), c.k2.tab(), &nb, &nbp, &lim))
        return -1;
    double a = 0;
    for (int i = 0; i < nb; i++) {
        Pts p;
        for (int k = 0; k < nbp[i]; k++) p.push_back({lim[i][2 * k], lim[i][2 * k + 1]});
        a -= aire(p) == 1.0 ? 0 : aire(p);  // the squares mark holes
        freeC(lim[i], (unsigned)(2 * nbp[i] * sizeof(double)));
    }
    if (nb) {
        freeC(nbp, (unsigned)(nb * sizeof(int)));
        freeC(lim, (unsigned)(nb * sizeof(double*)));
    }
    return a;
}

// The exact area of the common part by Green's theorem on the same polygons.
double exacte(const Cas& c)
{
    return green::commun(c.lus1[0], c.lus2[0]) - green::commun(c.lus1[2], c.lus2[0]);
}

// Both results checked before timing: the limitation against the exact area (1e-12), the oracle
// against it too; the oracle's largest relative deviation is reported.
bool memes_aires(benchmark::State& st)
{
    double ecart = 0;
    for (auto& c : jeu().cas) {
        const double a = limite(c), e = exacte(c);
        ecart = std::max(ecart, std::fabs(c.attendu - e) / e);
        if (std::fabs(a - e) > 1e-12 * e || std::fabs(c.attendu - e) > 1e-6 * e) {
            fprintf(stderr, "limitation %.17g oracle %.17g exact %.17g\n", a, c.attendu, e);
            st.SkipWithError("the limitation, the oracle and the exact area disagree");
            return false;
        }
    }
    st.counters["oracle_deviation"] = ecart;
    return true;
}

void BM_LimitationWeiler200(benchmark::State& st)
{
    if (!memes_aires(st)) return;
    for (auto _ : st)
        for (auto& c : jeu().cas) benchmark::DoNotOptimize(limite(c));
    st.SetItemsProcessed(st.iterations() * (int64_t)jeu().cas.size());
}
BENCHMARK(BM_LimitationWeiler200)->Unit(benchmark::kMillisecond);

void BM_OracleCommon200(benchmark::State& st)
{
    if (!memes_aires(st)) return;
    for (auto _ : st)
        for (auto& c : jeu().cas) benchmark::DoNotOptimize(occ::area(oracle(c)));
    st.SetItemsProcessed(st.iterations() * (int64_t)jeu().cas.size());
}
BENCHMARK(BM_OracleCommon200)->Unit(benchmark::kMillisecond);

}  // namespace
