// The joint-plane curves of a bicubic patch against Open CASCADE's silhouette contour of the same
// patch; the group intersection of ten domes with ten tilted sheets, re-executed as the piece
// does, against Open CASCADE intersecting the same hundred pairs; each side checked against the
// other in the same run.
#include <benchmark/benchmark.h>

#include <Adaptor3d_TopolTool.hxx>
#include <Contap_Contour.hxx>
#include <Contap_Line.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <IntSurf_LineOn2S.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "agc_his.h"
#include "su_fit.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_cmd_test.h"
#include "su_rac_test.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using Lignes = std::vector<std::vector<gp_Pnt>>;

// Sets two problems, each solved by our code and by Open CASCADE: the joint-plane curves of one
// dome, and the crossings of a group of domes with a group of sheets. The shared scene holds the
// surfaces in both forms and the group element, and is made once. Each solver turns its curves
// into polylines, so that verifie can compare them by distance whatever their number, order or
// direction. A benchmark times its own side and runs the other once, after the loop, as the
// reference.
sutest::Patch dome(double x0)
{
    sutest::Patch p;
    p.cas = 1, p.nbpu = p.nbpv = 4, p.degu = p.degv = 3;
    // The heights multiply, so the four inner poles get 1 and the rim 0, plus a tilt of 0.1 per
    // pole in x. At the middle the patch reaches 0.75 * 0.75 + 0.15 = 0.7125.
    const double z[4] = {0, 1, 1, 0};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) p.poles.insert(p.poles.end(), {x0 + 2 * i / 3.0, 2 * j / 3.0, z[i] * z[j] + 0.1 * i});
    return p;
}

// A flat sheet that overhangs its dome on all sides, from x0 - 0.5 to x0 + 2.5 and from y = -1 to
// 3. Over the dome's middle it is at 0.6, below the 0.7125 there, while the rim stays under the
// sheet, so the two meet in a closed curve. The overhang also reaches 0.5 over the neighbouring
// domes.
sutest::Patch nappe(double x0)
{
    sutest::Patch p;
    p.cas = 3, p.nbpu = p.nbpv = 2, p.degu = p.degv = 1;
    p.ku = p.kv = {0, 0, 1, 1};
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) p.poles.insert(p.poles.end(), {x0 - 0.5 + 3 * i, -1.0 + 4 * j, 0.45 + 0.3 * i});
    return p;
}

std::vector<std::vector<sutest::V3>> en_v3(const Lignes& l)
{
    std::vector<std::vector<sutest::V3>> r;
    for (const auto& m : l) {
        r.push_back({});
        for (const gp_Pnt& p : m) r.back().push_back({p.X(), p.Y(), p.Z()});
    }
    return r;
}

double ecart(const Lignes& de, const Lignes& a) { return sutest::directed(en_v3(de), en_v3(a)); }

// Takes the larger of the two directed distances, because a curve missing from one side shows only
// when measured from the other. An empty side counts as 1e9, so a solver that failed and returned
// nothing cannot pass.
void verifie(benchmark::State& state, const Lignes& ours, const Lignes& ref, double tol)
{
    const double h = ours.empty() || ref.empty() ? 1e9 : std::max(ecart(ours, ref), ecart(ref, ours));
    state.counters["ours"] = (double)ours.size();
    state.counters["oracle"] = (double)ref.size();
    state.counters["hausdorff"] = h;
    if (h > tol) state.SkipWithError("our curves and the oracle's differ");
}

// ---- Joint plane of one patch.

const gp_Vec DIRECTION(1, 0.3, 0);

Lignes planjoint_zorvan(const sutest::Patch& p)
{
    Lignes r;
    double d[3] = {DIRECTION.X(), DIRECTION.Y(), DIRECTION.Z()};
    int m = 0, *nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv = nullptr;
    // A failure gives an empty list, which verifie reports as a difference.
    if (planjoint(d, p.c(), &m, &nbp, &pts, &tgt, &uv) != 0) return r;
    for (int i = 0; i < m; i++) {
        r.push_back({});
        for (int j = 0; j < nbp[i]; j++) r.back().emplace_back(pts[i][3 * j], pts[i][3 * j + 1], pts[i][3 * j + 2]);
        // freeC is told the size of each block: 24 bytes per point or tangent, 16 per uv pair. The
        // counts come from nbp, so nbp itself is released after this loop.
        freeC(pts[i], (unsigned)(nbp[i] * 24)), freeC(tgt[i], (unsigned)(nbp[i] * 24)), freeC(uv[i], (unsigned)(nbp[i] * 16));
    }
    if (m) {
        freeC(nbp, (unsigned)(m * sizeof(int)));
        freeC(pts, (unsigned)(m * sizeof(void*))), freeC(tgt, (unsigned)(m * sizeof(void*))), freeC(uv, (unsigned)(m * sizeof(void*)));
    }
    return r;
}

Lignes planjoint_oracle(const Handle(Geom_Surface)& s)
{
    Lignes r;
    Handle(GeomAdaptor_Surface) a = new GeomAdaptor_Surface(s);
    Handle(Adaptor3d_TopolTool) t = new Adaptor3d_TopolTool(a);
    Contap_Contour c(a, t, DIRECTION);
    // Testing IsDone in the condition leaves the list empty when the contour failed. Lines are
    // numbered from 1.
    for (int i = 1; c.IsDone() && i <= c.NbLines(); i++) {
        const Contap_Line& l = c.Line(i);
        // Keeps the lines found by walking across the inside of the patch; other kinds, such as
        // those along its border, are left out.
        if (l.TypeContour() != Contap_Walking) continue;
        r.push_back({});
        for (int k = 1; k <= l.NbPnts(); k++) r.back().push_back(l.Point(k).Value());
    }
    return r;
}

class Scene : public sufit::Base {
public:
    void TestBody() override {}
    void ouvre_tout()
    {
        // The database must be open before the surface elements below are created in it.
        SetUp();
        int_su_su_init();
        mtl_traces = 0;
        patch = dome(0);
        oracle_patch = sutest::oracle(patch);
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(20, &h);
        h.typdef = 20266, h.nofo = 20500;
        for (int i = 0; i < 10; i++) {
            // Dome i and sheet i share the same offset of 2i. Entries 0 to 9 of the history hold
            // the domes and 10 to 19 the sheets, ten to a group.
            const sutest::Patch a = dome(2 * i), b = nappe(2 * i);
            h.tri[i].p0 = sucmd::surface_element(a), h.tri[i].m0 = 1;
            h.tri[10 + i].p0 = sutest::surface_element(b), h.tri[10 + i].m0 = 1;
            domes.push_back(sutest::oracle(a)), nappes.push_back(sutest::oracle(b));
        }
        h.poi0 = h.poi1 = MAXELT_gen, h.mod0 = h.mod1 = 10;
        h.vec[0] = 0.01, h.vec[10] = 0.01;
        AGC_ELT n;
        agc_init_elt(&n);
        n.type = 102, n.plan = 0, n.tcou = 1;
        init_courbe(&n.cou);
        n.cou.nb = 20;
        // The element refers to the local h, so it must be created before this function returns.
        n.histo = &h;
        agc_cree_element(&n);
        // The element's number is read after its creation; groupe_zorvan executes the group again
        // through it.
        groupe = n.pos_bdd;
    }
    sutest::Patch patch;
    Handle(Geom_Surface) oracle_patch;
    std::vector<Handle(Geom_Surface)> domes, nappes;
    int groupe = -1;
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

void planjoint_zorvan_bench(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ours;
    for (auto _ : state) {
        ours = planjoint_zorvan(s.patch);
        benchmark::DoNotOptimize(ours.data());
    }
    verifie(state, ours, planjoint_oracle(s.oracle_patch), 0.02);
}

void planjoint_oracle_bench(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ref;
    for (auto _ : state) {
        ref = planjoint_oracle(s.oracle_patch);
        benchmark::DoNotOptimize(ref.data());
    }
    verifie(state, planjoint_zorvan(s.patch), ref, 0.02);
}

// ---- Group intersection of 10 x 10 surfaces.

// The curves of the group element re-executed; empty on failure.
Lignes groupe_zorvan(const Scene& s)
{
    Lignes r;
    if (exec_surf_intersection_multi(0, s.groupe) != 0) return r;
    // Follows the chain of elements that starts at the group, each history giving the number of
    // the next one.
    for (int e = s.groupe; e > 0 && e < MAXELT_gen;) {
        COURBE k;
        init_courbe(&k);
        // An element without a usable curve adds nothing, but the walk goes on past it.
        if (l_struct_courbe(&k, e) == 1 && k.nbp > 1) {
            r.push_back({});
            for (int i = 0; i <= 200; i++) {
                double q[3];
                // 201 points evenly spread from the first knot to the last: i = 100 falls halfway.
                pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / 200, q);
                r.back().emplace_back(q[0], q[1], q[2]);
            }
        }
        int n = MAXELT_gen;
        // Also stops if the next number is not greater than the current one, so the walk cannot
        // loop.
        if (!tes_his(e) || !l_pnt_his(0, &n, e) || std::abs(n) <= e) break;
        e = std::abs(n);
    }
    return r;
}

// The same hundred pairs intersected by the oracle.
Lignes groupe_oracle(const Scene& s)
{
    Lignes r;
    for (const auto& a : s.domes)
        for (const auto& b : s.nappes) {
            // Pairs that lie apart, such as the first dome and the last sheet, give no line and
            // add nothing.
            GeomAPI_IntSS inter(a, b, 1e-7);
            for (int i = 1; inter.IsDone() && i <= inter.NbLines(); i++) {
                Handle(Geom_Curve) k = inter.Line(i);
                r.push_back({});
                for (int q = 0; q <= 100; q++)
                    r.back().push_back(k->Value(k->FirstParameter() + (k->LastParameter() - k->FirstParameter()) * q / 100));
            }
        }
    return r;
}

void groupe_zorvan_bench(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ours;
    for (auto _ : state) {
        ours = groupe_zorvan(s);
        benchmark::DoNotOptimize(ours.data());
    }
    // The oracle's hundred intersections run once here, outside the timing. The tolerance of 0.02
    // also has to absorb the chords of the two samplings.
    verifie(state, ours, groupe_oracle(s), 0.02);
}

void groupe_oracle_bench(benchmark::State& state)
{
    Scene& s = scene();
    Lignes ref;
    for (auto _ : state) {
        ref = groupe_oracle(s);
        benchmark::DoNotOptimize(ref.data());
    }
    verifie(state, groupe_zorvan(s), ref, 0.02);
}

}  // namespace

// The counters ours, oracle and hausdorff appear beside each time, so a changed number of curves
// can be seen even when the check passes.
BENCHMARK(planjoint_zorvan_bench)->Unit(benchmark::kMillisecond);
BENCHMARK(planjoint_oracle_bench)->Unit(benchmark::kMillisecond);
BENCHMARK(groupe_zorvan_bench)->Unit(benchmark::kMillisecond);
BENCHMARK(groupe_oracle_bench)->Unit(benchmark::kMillisecond);
