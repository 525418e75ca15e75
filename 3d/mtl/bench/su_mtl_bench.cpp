// The facet grid of a bicubic patch against Open CASCADE evaluating the same 625 points, and one
// Newton correction (of two cylinders, and of two bicubic patches) against Open CASCADE's second
// derivatives of both patches at the point; every run checks what it computed.
#include <Geom_BezierSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "su_mtl_f.h"

namespace {

struct Bicubic {
    std::vector<double> poles;
    CARREAU c{};
    Handle(Geom_BezierSurface) occ;
    Bicubic()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> h(-0.5, 0.5);
        TColgp_Array2OfPnt net(1, 4, 1, 4);
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                const double p[3] = {i / 3.0, j / 3.0, h(rng)};
                poles.insert(poles.end(), p, p + 3);
                net(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            }
        init_carreau(&c);
        c.cas = 1, c.nbpu = c.nbpv = 4, c.degu = c.degv = 3;
        c.adrpts = poles.data();
        occ = new Geom_BezierSurface(net);
    }
};

struct Engine {
    bool ok;
    Engine()
    {
        ok = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        int_su_su_init();
        mtl_traces = 0;
    }
};

Engine& engine()
{
    static Engine e;
    return e;
}

// The grid's corners are the surface's points at the same 25 x 25 parameters.
bool grid_is_the_surface(const t_faces* f, const Bicubic& b)
{
    if (f->nx != 24 || f->ny != 24) return false;
    for (int i = 0; i < 24; i++)
        for (int j = 0; j < 24; j++) {
            const gp_Pnt q = b.occ->Value((i + 1) / 24.0, (j + 1) / 24.0);
            const t_v p = f->t[i][j].p.l[3];
            if (std::fabs(p.x[0] - q.X()) + std::fabs(p.x[1] - q.Y()) + std::fabs(p.x[2] - q.Z()) > 1e-12) return false;
        }
    return true;
}

void BM_FacetGrid24(benchmark::State& state)
{
    if (!engine().ok) return state.SkipWithError("no allocator");
    Bicubic b;
    t_surface s{0.0, b.c, 0};
    t_faces* f = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    for (auto _ : state) {
        su_facet(&s, 24, 24, f);
        benchmark::DoNotOptimize(f);
    }
    if (!grid_is_the_surface(f, b) || abort_consulte()) state.SkipWithError("the grid is not the surface");
    ads_dispose(reinterpret_cast<char*>(f), sizeof(t_faces));
    state.SetItemsProcessed(state.iterations() * 625);
}

void BM_OracleSurfacePoints625(benchmark::State& state)
{
    Bicubic b;
    std::vector<gp_Pnt> pts(625);
    for (auto _ : state) {
        for (int i = 0; i <= 24; i++)
            for (int j = 0; j <= 24; j++) b.occ->D0(i / 24.0, j / 24.0, pts[i * 25 + j]);
        benchmark::DoNotOptimize(pts.data());
    }
    const gp_Pnt last = pts[624], corner = b.occ->Value(1, 1);
    if (last.Distance(corner) > 1e-12) state.SkipWithError("the points are not the surface");
    state.SetItemsProcessed(state.iterations() * 625);
}

// Two unit cylinders about z and x; a point of their meeting curve x = z, a step along it.
struct Cylinders {
    std::vector<double> a{0, 0, -2, 0, 4, -2, 1, 0, -2}, b{-2, 0, 0, -2, 0, 4, -2, 1, 0};
    CARREAU ca{}, cb{};
    t_v p0, direct;
    t_q start;
    Cylinders()
    {
        init_carreau(&ca), init_carreau(&cb);
        ca.cas = cb.cas = 12;
        ca.adrpts = a.data(), cb.adrpts = b.data();
        const double t = 0.7;
        p0 = t_v{{std::cos(t), std::sin(t), std::cos(t)}};
        direct = t_v{{-std::sin(t), std::cos(t), -std::sin(t)}};
        vnormalise(&direct);
        auto ang = [](double y, double x) { return std::atan2(y, x) / (2 * M_PI); };
        start.q = t_q_q{{(p0.x[2] + 2) / 4 + 0.004, ang(p0.x[1], p0.x[0]) - 0.003, (p0.x[0] + 2) / 4 - 0.002,
                         ang(p0.x[2], p0.x[1]) + 0.005}};
    }
};

// One Newton correction of the step system from `start`: the solver's calls until it finishes.
struct Correction {
    t_q ui;
    t_v p{};
    double err = 0;
    char div = 0;
};

Correction correct(t_surface* s1, t_surface* s2, t_v p0, t_v direct, double h, t_q start)
{
    Correction c{start};
    long cpt = 0;
    int choix = 0;
    t_q maxui, minui, fx;
    maxui.q = t_q_q{{1, 1, 1, 1}}, minui = qzero;
    t_mq jx;
    do su_su_jacobien(s1, s2, choix, p0, direct, h, c.ui, &c.p, &fx, &jx);
    while (!newton4(&c.ui, fx, jx, &cpt, &c.err, 1e-11, &c.div, &choix, &maxui, &minui));
    return c;
}

void BM_NewtonCorrection(benchmark::State& state)
{
    if (!engine().ok) return state.SkipWithError("no allocator");
    Cylinders c;
    t_surface s1{0.0, c.ca, 0}, s2{0.0, c.cb, 0};
    Correction r{};
    for (auto _ : state) {
        r = correct(&s1, &s2, c.p0, c.direct, 0.05, c.start);
        benchmark::DoNotOptimize(r);
    }
    // On both cylinders, a step of 0.05 along the start direction.
    const t_v p = r.p;
    t_v w;
    vsub(p, c.p0, &w);
    if (r.div || std::fabs(p.x[0] * p.x[0] + p.x[1] * p.x[1] - 1) > 1e-9 || std::fabs(p.x[1] * p.x[1] + p.x[2] * p.x[2] - 1) > 1e-9 ||
        std::fabs(vps(w, c.direct) - 0.05) > 1e-9)
        state.SkipWithError("the correction did not land on the curve");
}

void BM_OracleSecondDerivativesOfBoth(benchmark::State& state)
{
    Handle(Geom_CylindricalSurface) a = new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, -2), gp::DZ(), gp::DX()), 1);
    Handle(Geom_CylindricalSurface) b = new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(-2, 0, 0), gp::DX(), gp::DY()), 1);
    const double t = 0.7;
    gp_Pnt pa, pb;
    gp_Vec v[10];
    for (auto _ : state) {
        a->D2(t, std::cos(t) + 2, pa, v[0], v[1], v[2], v[3], v[4]);
        b->D2(std::atan2(std::cos(t), std::sin(t)), std::cos(t) + 2, pb, v[5], v[6], v[7], v[8], v[9]);
        benchmark::DoNotOptimize(v);
    }
    if (pa.Distance(pb) > 1e-12) state.SkipWithError("the two points differ");
}

// Two bicubic patches: a gently waved sheet over the unit square of z = 0 and a waved wall
// x = 0.5 across it; the correction starts from a guess off their meeting curve.
struct Crossing {
    std::vector<double> pa, pb;
    CARREAU ca{}, cb{};
    Handle(Geom_BezierSurface) oa, ob;
    Crossing()
    {
        TColgp_Array2OfPnt na(1, 4, 1, 4), nb(1, 4, 1, 4);
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                const double a[3] = {i / 3.0, j / 3.0, 0.05 * ((i + 2 * j) % 3 - 1)};
                const double b[3] = {0.5 + 0.05 * ((2 * i + j) % 3 - 1), i / 3.0, -0.5 + j / 3.0};
                pa.insert(pa.end(), a, a + 3), pb.insert(pb.end(), b, b + 3);
                na(i + 1, j + 1) = gp_Pnt(a[0], a[1], a[2]);
                nb(i + 1, j + 1) = gp_Pnt(b[0], b[1], b[2]);
            }
        for (CARREAU* c : {&ca, &cb}) {
            init_carreau(c);
            c->cas = 1, c->nbpu = c->nbpv = 4, c->degu = c->degv = 3;
        }
        ca.adrpts = pa.data(), cb.adrpts = pb.data();
        oa = new Geom_BezierSurface(na), ob = new Geom_BezierSurface(nb);
    }
};

void BM_NewtonCorrectionOfBicubics(benchmark::State& state)
{
    if (!engine().ok) return state.SkipWithError("no allocator");
    Crossing c;
    t_surface s1{0.0, c.ca, 0}, s2{0.0, c.cb, 0};
    const t_v p0{{0.5, 0.5, 0}}, direct{{0, 1, 0}};
    t_q start;
    start.q = t_q_q{{0.52, 0.5, 0.48, 0.47}};
    Correction r{};
    for (auto _ : state) {
        r = correct(&s1, &s2, p0, direct, 0.02, start);
        benchmark::DoNotOptimize(r);
    }
    const t_q ui = r.ui;
    // Open CASCADE puts both patches' points at the parameters found in one place, a step of
    // 0.02 along y from p0.
    const gp_Pnt a = c.oa->Value(ui.q.q[0], ui.q.q[1]), b = c.ob->Value(ui.q.q[2], ui.q.q[3]);
    if (r.div || r.err > 1e-11 || a.Distance(b) > 1e-9 || std::fabs(a.Y() - 0.52) > 1e-9)
        state.SkipWithError("the correction did not land on both patches");
}

void BM_OracleSecondDerivativesOfBothBicubics(benchmark::State& state)
{
    Crossing c;
    gp_Pnt pa, pb;
    gp_Vec v[10];
    for (auto _ : state) {
        c.oa->D2(0.52, 0.5, pa, v[0], v[1], v[2], v[3], v[4]);
        c.ob->D2(0.48, 0.47, pb, v[5], v[6], v[7], v[8], v[9]);
        benchmark::DoNotOptimize(v);
    }
    if (pa.Distance(pb) > 0.2) state.SkipWithError("the two points are not near each other");
}

}  // namespace

BENCHMARK(BM_FacetGrid24);
BENCHMARK(BM_OracleSurfacePoints625);
BENCHMARK(BM_NewtonCorrection);
BENCHMARK(BM_OracleSecondDerivativesOfBoth);
BENCHMARK(BM_NewtonCorrectionOfBicubics);
BENCHMARK(BM_OracleSecondDerivativesOfBothBicubics);
