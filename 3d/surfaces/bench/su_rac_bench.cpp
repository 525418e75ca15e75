// The intersection of two bicubic surface elements of 3 x 3 pieces into chained result traces
// (reference patch lists, the marching engine, traces on the whole patches, chaining) against
// Open CASCADE's surface intersection of the same surfaces; the fillet of two faces of a box edge
// by the blend executor against Open CASCADE's fillet of that edge; each side checked against
// the other.
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "su_fit.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "bd_cpy.h"
#include "zvsu.h"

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

// ---- Fillet of a box edge: the faces x = 0 and y = 0 of the box [0, 2]^3, radius 0.4.

constexpr double RAYON = 0.4;

sutest::Patch face(gp_Pnt o, gp_Vec du, gp_Vec dv)
{
    sutest::Patch p;
    p.cas = 3, p.nbpu = p.nbpv = 2, p.degu = p.degv = 1;
    p.ku = p.kv = {0, 0, 1, 1};
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            const gp_Pnt q = o.Translated(i * du + j * dv);
            p.poles.insert(p.poles.end(), {q.X(), q.Y(), q.Z()});
        }
    return p;
}

struct Coin {
    int a = 0, b = 0, e = -1;
};

Coin& coin()
{
    static Coin c = [] {
        scene();
        Coin k;
        k.a = sutest::surface_element(face(gp_Pnt(0, 0, 0), gp_Vec(0, 2, 0), gp_Vec(0, 0, 2)));
        k.b = sutest::surface_element(face(gp_Pnt(0, 0, 0), gp_Vec(2, 0, 0), gp_Vec(0, 0, 2)));
        const double v[5] = {0.9, 0, 0.001, 0, 0.01};
        ecrit_surf_raccord(20258, 0, 0, 0, 1, 20, 4, 4, 0, k.a, 1, k.b, 0, RAYON, RAYON, 0, v, &k.e);
        return k;
    }();
    return c;
}

// The blend inside the box (first face on its normal's side, the second against it), its element
// written once and executed as a re-execution does; the points of its surface on a 17 x 17
// grid, empty on failure.
std::vector<gp_Pnt> conge_zorvan()
{
    const int e = coin().e;
    std::vector<gp_Pnt> r;
    // Each run adds its section elements, deleted again: the table of the scene is compacted
    // before it fills (the elements of the scene come first and keep their numbers).
    if (dernier_elt() > MAXELT_gen - 100) compact_elt();
    if (exec_surf_raccord(20258, e) == 0) {
        CARREAU c;
        init_carreau(&c);
        if (l_carreau_surface(&c, 0, 0, e) == 1)
            for (int i = 0; i <= 16; i++)
                for (int j = 0; j <= 16; j++) {
                    double p[3];
                    if (point_carreau(c, i / 16.0, j / 16.0, p) == 1) r.emplace_back(p[0], p[1], p[2]);
                }
    }
    return r;
}

// The oracle's fillet face of the same edge, as a surface.
Handle(Geom_Surface) conge_oracle()
{
    BRepPrimAPI_MakeBox box(2, 2, 2);
    BRepFilletAPI_MakeFillet f(box.Shape());
    for (TopExp_Explorer x(box.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
        double a, b;
        Handle(Geom_Curve) g = BRep_Tool::Curve(TopoDS::Edge(x.Current()), a, b);
        const gp_Pnt m = g->Value((a + b) / 2);
        if (std::fabs(m.X()) < 1e-9 && std::fabs(m.Y()) < 1e-9) f.Add(RAYON, TopoDS::Edge(x.Current()));
    }
    f.Build();
    if (!f.IsDone()) return nullptr;
    for (TopExp_Explorer x(f.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(x.Current()));
        if (s->DynamicType()->Name() == std::string("Geom_CylindricalSurface")) return s;
    }
    return nullptr;
}

// Every point of our fillet on the oracle's within 0.002, and the fillet running the edge.
void verifie_conge(benchmark::State& state, const std::vector<gp_Pnt>& ours, const Handle(Geom_Surface)& ref)
{
    double worst = ours.empty() || ref.IsNull() ? 1e9 : 0, zmin = 1e9, zmax = -1e9;
    for (const gp_Pnt& p : ours) {
        GeomAPI_ProjectPointOnSurf pr(p, ref);
        worst = std::max(worst, pr.NbPoints() ? pr.LowerDistance() : 1e9);
        zmin = std::min(zmin, p.Z()), zmax = std::max(zmax, p.Z());
    }
    state.counters["distance"] = worst;
    if (worst > 0.002 || zmin > 0.05 || zmax < 1.95) state.SkipWithError("the fillet and the oracle's differ");
}

void conge_zorvan_bench(benchmark::State& state)
{
    std::vector<gp_Pnt> ours;
    for (auto _ : state) {
        ours = conge_zorvan();
        benchmark::DoNotOptimize(ours.data());
    }
    verifie_conge(state, ours, conge_oracle());
}

void conge_oracle_bench(benchmark::State& state)
{
    Handle(Geom_Surface) ref;
    for (auto _ : state) {
        ref = conge_oracle();
        benchmark::DoNotOptimize(ref.get());
    }
    verifie_conge(state, conge_zorvan(), ref);
}

}  // namespace

BENCHMARK(conge_zorvan_bench)->Unit(benchmark::kMillisecond);
BENCHMARK(conge_oracle_bench)->Unit(benchmark::kMillisecond);
BENCHMARK(traces_zorvan)->Unit(benchmark::kMillisecond);
BENCHMARK(traces_oracle)->Unit(benchmark::kMillisecond);
