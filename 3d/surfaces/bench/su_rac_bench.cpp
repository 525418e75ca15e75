// The intersection of two bicubic surface elements of 3 x 3 pieces into chained result traces
// (reference patch lists, the marching engine, traces on the whole patches, chaining) against
// Open CASCADE's surface intersection of the same surfaces; each side checked against the other.
#include <benchmark/benchmark.h>

#include <GeomAPI_IntSS.hxx>
#include <Geom_Curve.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "su_fit.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"

namespace {

using Lignes = std::vector<std::vector<gp_Pnt>>;

class Scene : public sufit::Base {
public:
    void TestBody() override {}
    void ouvre_tout()
    {
        SetUp();
        int_su_su_init();
        mtl_traces = 0;
        const sutest::Patch a = sutest::sheet(true, 1), b = sutest::sheet(false, 101);
        e1 = sutest::surface_element(a), e2 = sutest::surface_element(b);
        oa = sutest::oracle(a), ob = sutest::oracle(b);
    }
    int e1 = 0, e2 = 0;
    Handle(Geom_Surface) oa, ob;
};

Scene& scene()
{
    static Scene* s = [] {
        auto* n = new Scene;
        n->ouvre_tout();
        return n;
    }();
    return *s;
}

// The chained traces of the two elements, as an executor makes them; empty on any failure.
Lignes traces(const Scene& s)
{
    Lignes r;
    CARREAU c[2];
    CARREAU **l1 = nullptr, **l2 = nullptr;
    int nu1, nv1, nu2, nv2, flag;
    if (affecte_surface_reference(0, s.e1, &nu1, &nv1, &c[0], &flag, &l1) != 0) return r;
    if (affecte_surface_reference(0, s.e2, &nu2, &nv2, &c[1], &flag, &l2) != 0) {
        desalloue_structure_lisscar(l1, nu1, nv1);
        return r;
    }
    int**** nbc;
    int***** nbp;
    double ******pts, ******tgt, ******uv1, ******uv2;
    if (alloue_surface_reference(&nbc, &nbp, &pts, &tgt, &uv1, &uv2, nu1, nv1, nu2, nv2) != 0) {
        desalloue_structure_lisscar(l1, nu1, nv1), desalloue_structure_lisscar(l2, nu2, nv2);
        return r;
    }
    int total = 0;
    double tol[4];
    calcul_intersection_surface(l1, 0, l2, 0, nu1, nv1, nu2, nv2, nbc, nbp, pts, tgt, uv1, uv2, &total, tol);
    t_intersur **t = nullptr, **ch = nullptr;
    int nb = 0, nc = 0;
    if (total > 0 && affecte_structure(0, 0, 0, total, &nb, 0, c, nv1, nu1, nv2, nu2, nbc, nbp, pts, tgt, uv1, uv2,
                                       &t) == 0) {
        reajuste_resultat(0, 0, 0.001, nb, t, &nc, &ch);
        for (int i = 0; i < nc; i++) {
            r.push_back({});
            for (int q = 0; q < ch[i]->nbp; q++) r.back().emplace_back(ch[i]->pt[3 * q], ch[i]->pt[3 * q + 1], ch[i]->pt[3 * q + 2]);
        }
        desalloue_structure_complete(ch, nb, 0);
        desalloue_structure_complete(t, nb, 0);
    }
    desalloue_surface_reference(0, nbc, nbp, pts, tgt, uv1, uv2, nu1, nv1, nu2, nv2, l1, l2);
    return r;
}

Lignes oracle(const Scene& s)
{
    Lignes r;
    GeomAPI_IntSS inter(s.oa, s.ob, 1e-7);
    for (int i = 1; inter.IsDone() && i <= inter.NbLines(); i++) {
        Handle(Geom_Curve) k = inter.Line(i);
        r.push_back({});
        for (int q = 0; q <= 200; q++) r.back().push_back(k->Value(k->FirstParameter() + (k->LastParameter() - k->FirstParameter()) * q / 200));
    }
    return r;
}

double vers_polyligne(const gp_Pnt& p, const std::vector<gp_Pnt>& l)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < l.size(); i++) {
        const gp_Vec ab(l[i], l[i + 1]), ap(l[i], p);
        const double L = ab.SquareMagnitude();
        const double t = L > 0 ? std::min(1.0, std::max(0.0, ap.Dot(ab) / L)) : 0;
        best = std::min(best, (ap - t * ab).Magnitude());
    }
    return best;
}

// The largest distance of the points of one set of polylines from the other set.
double ecart(const Lignes& de, const Lignes& a)
{
    double h = 0;
    for (const auto& l : de)
        for (const gp_Pnt& p : l) {
            double d = 1e300;
            for (const auto& m : a) d = std::min(d, vers_polyligne(p, m));
            h = std::max(h, d);
        }
    return h;
}

// One curve of ours for each of the oracle's, the two sets within 0.02 of each other.
void verifie(benchmark::State& state, const Lignes& ours, const Lignes& ref)
{
    const double h = std::max(ecart(ours, ref), ecart(ref, ours));
    state.counters["chained"] = (double)ours.size();
    state.counters["lines"] = (double)ref.size();
    state.counters["hausdorff"] = h;
    if (ours.size() != ref.size() || h > 0.02) state.SkipWithError("the traces and the oracle's curves differ");
}

void traces_zorvan(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ours;
    for (auto _ : state) {
        ours = traces(s);
        benchmark::DoNotOptimize(ours.data());
    }
    verifie(state, ours, oracle(s));
}

void traces_oracle(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ref;
    for (auto _ : state) {
        ref = oracle(s);
        benchmark::DoNotOptimize(ref.data());
    }
    verifie(state, traces(s), ref);
}

}  // namespace

BENCHMARK(traces_zorvan)->Unit(benchmark::kMillisecond);
BENCHMARK(traces_oracle)->Unit(benchmark::kMillisecond);
