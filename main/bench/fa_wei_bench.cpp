// Weiler limitation of a patch on contours of 200 points against Open CASCADE's plane common part
// of the same polygons, after checking that both give the same region area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "ba_cal.h"
#include "bd_loc.h"
#include "fa_lim.h"
#include "tk.h"
#include "../tests/fa_occ.h"

namespace {

using Pts = std::vector<P2>;

Pts etoile(double cx, double cy, double r, double a, int k, double ph, int n, bool horaire)
{
    Pts p;
    for (int i = 0; i < n; i++) {
        double t = 2 * M_PI * i / n * (horaire ? -1 : 1);
        double rr = r * (1 + a * std::sin(k * t + ph));
        p.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
    }
    p.push_back(p.front());
    return p;
}

const Pts unite = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// One limitation: a zone of 200 points with a hole of 200 points, new contour of 200 points.
struct Cas {
    std::vector<Pts> courants, nouveaux;
    std::vector<std::vector<double>> uv1, uv2;
    std::vector<int> nbp1, nbp2;
    std::vector<double*> lim1, lim2;
    std::vector<Pts> lus1, lus2;
    double attendu = 0;

    static void range(const std::vector<Pts>& cs, std::vector<std::vector<double>>& uv, std::vector<int>& nbp,
                      std::vector<double*>& lim)
    {
        for (const auto& c : cs) {
            std::vector<double> v;
            for (P2 p : c) v.push_back(p.x), v.push_back(p.y);
            uv.push_back(v);
            nbp.push_back((int)c.size());
        }
        for (auto& v : uv) lim.push_back(v.data());
    }
};

double aire(const Pts& p)
{
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return s / 2;
}

// The contours as the limitation reads them (cleaned within 1e-6), for the oracle.
std::vector<Pts> lus(std::vector<int>& nbp, std::vector<double*>& lim)
{
    LPG3 l;
    crblim_lpgcl(0, (int)nbp.size(), nbp.data(), lim.data(), &l);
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
        for (int i = 0; i < 8; i++) {
            Cas c;
            const double cx = 0.4 + 0.2 * u(g), cy = 0.4 + 0.2 * u(g);
            c.courants = {etoile(cx, cy, 0.28, 0.2, 5 + i % 3, 6 * u(g), 200, true), unite,
                          etoile(cx, cy, 0.1, 0.3, 3, 6 * u(g), 200, false)};
            c.nouveaux = {etoile(cx + 0.15 * (u(g) - 0.5), cy + 0.15 * (u(g) - 0.5), 0.2, 0.25, 7, 6 * u(g), 200, true)};
            Cas::range(c.courants, c.uv1, c.nbp1, c.lim1);
            Cas::range(c.nouveaux, c.uv2, c.nbp2, c.lim2);
            c.lus1 = lus(c.nbp1, c.lim1);
            c.lus2 = lus(c.nbp2, c.lim2);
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
    if (traite_limitation_weiler(3, c.nbp1.data(), c.lim1.data(), 1, c.nbp2.data(), c.lim2.data(), &nb, &nbp, &lim))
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

bool memes_aires(benchmark::State& st)
{
    for (auto& c : jeu().cas) {
        const double a = limite(c);
        if (std::fabs(a - c.attendu) > 1e-9 * c.attendu) {
            fprintf(stderr, "%.17g %.17g %g\n", a, c.attendu, (a - c.attendu) / c.attendu);
            st.SkipWithError("the limitation and the oracle disagree on an area");
            return false;
        }
    }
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
