// The facet grid of a bicubic patch against Open CASCADE evaluating the same 625 points, one
// Newton correction (of two cylinders, and of two bicubic patches) against Open CASCADE's second
// derivatives of both patches at the point, and the intersection entry point against Open
// CASCADE's surface intersection of the same surfaces; every run checks what it computed.
#include <Geom_BezierSurface.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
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
#include "su_mtl_patches.h"
#include "su_mtl_results.h"

namespace {

// One random patch held twice: as poles behind a CARREAU and as the same Bezier surface in Open
// CASCADE. c.adrpts points into poles, so the struct must outlive each surface made from c, and a
// plain copy would still point at the first one's poles.
struct Bicubic {
    std::vector<double> poles;
    CARREAU c{};
    Handle(Geom_BezierSurface) occ;
    Bicubic()
    {
        // The fixed seed gives the same patch in each benchmark and run, so the timings compare
        // like with like.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> h(-0.5, 0.5);
        TColgp_Array2OfPnt net(1, 4, 1, 4);
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) {
                // With x and y poles evenly spaced at thirds, the patch satisfies x = u and y = v;
                // only z varies, between -0.5 and 0.5.
                const double p[3] = {i / 3.0, j / 3.0, h(rng)};
                // Poles are stored as x, y, z triples with the u index running fastest, 48 doubles
                // in all; Open CASCADE's net holds the same poles counted from 1.
                poles.insert(poles.end(), p, p + 3);
                net(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            }
        init_carreau(&c);
        c.cas = 1, c.nbpu = c.nbpv = 4, c.degu = c.degv = 3;
        // The address is taken only after the last insert, since a growing vector may move its
        // buffer.
        c.adrpts = poles.data();
        occ = new Geom_BezierSurface(net);
    }
};

// Process-wide set-up of the kit's allocator, tolerances and intersection module. ok records
// whether the allocator came up; the benchmarks that call the kit's solver or facet code test it
// first and skip themselves otherwise.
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
    // The static local runs the set-up once, at the first call, however many benchmarks ask for
    // it.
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
            // Corner 3 of facet [i][j] is the one at the higher u and v: facet [0][0] is compared
            // at (1/24, 1/24) and facet [23][23] at (1, 1). This covers the 576 grid points whose
            // parameters are both non-zero.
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
    // One grid is allocated before the timed loop and overwritten by each pass, so the allocation
    // is not measured; ads_dispose is given the same size back.
    t_faces* f = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    for (auto _ : state) {
        su_facet(&s, 24, 24, f);
        benchmark::DoNotOptimize(f);
    }
    // The check runs after the loop, outside the measured time, and sees the grid of the last
    // pass. A non-zero abort_consulte() fails the run as well.
    if (!grid_is_the_surface(f, b) || abort_consulte()) state.SkipWithError("the grid is not the surface");
    ads_dispose(reinterpret_cast<char*>(f), sizeof(t_faces));
    // 24 x 24 facets have 25 x 25 = 625 corner points, which makes the items per second comparable
    // with the Open CASCADE benchmark of the same points.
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
    // The slot for (i, j) is i * 25 + j, so (24, 24) lands in 624, the last one, and must equal
    // the surface at (1, 1).
    const gp_Pnt last = pts[624], corner = b.occ->Value(1, 1);
    if (last.Distance(corner) > 1e-12) state.SkipWithError("the points are not the surface");
    state.SetItemsProcessed(state.iterations() * 625);
}

// Two unit cylinders about z and x; a point of their meeting curve x = z, a step along it.
struct Cylinders {
    // Each list holds three points: the base of the axis, a point at the quarter-turn direction
    // whose offset has the cylinder's height as its length, and a point on the base circle at
    // angle zero. For a these are (0, 0, -2), an offset of 4 along y and an offset of 1 along x,
    // which gives z from -2 to 2 and radius 1.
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
        // The point (cos t, sin t, cos t) satisfies both x² + y² = 1 and y² + z² = 1; direct is
        // its derivative in t, brought to unit length so that a step along it is a distance.
        p0 = t_v{{std::cos(t), std::sin(t), std::cos(t)}};
        direct = t_v{{-std::sin(t), std::cos(t), -std::sin(t)}};
        vnormalise(&direct);
        // Angles are parameters in turns, not radians: at t = 0.7 the first cylinder's angle is
        // 0.7 / 2π, about 0.111.
        auto ang = [](double y, double x) { return std::atan2(y, x) / (2 * M_PI); };
        // The order is height and angle on the first cylinder, then height and angle on the
        // second. The small offsets push the guess off the curve so that Newton has work to do:
        // the first height is (0.765 + 2) / 4 = 0.691, started at 0.695.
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

// su_su_jacobien evaluates the residual and the Jacobian at the current parameters, and newton4
// uses them to update the parameters and says when to stop. The loop has no limit of its own and
// relies on newton4 returning non-zero. cpt and choix must live across passes because newton4
// receives them by address and choix goes into the next evaluation.
Correction correct(t_surface* s1, t_surface* s2, t_v p0, t_v direct, double h, t_q start)
{
    Correction c{start};
    long cpt = 0;
    int choix = 0;
    t_q maxui, minui, fx;
    // Parameters are normalised, so 1 is the upper limit for all four, on both surfaces.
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
        // start is passed by value, so each pass repeats the same correction from the same guess
        // instead of starting from the previous answer.
        r = correct(&s1, &s2, c.p0, c.direct, 0.05, c.start);
        benchmark::DoNotOptimize(r);
    }
    // On both cylinders, a step of 0.05 along the start direction.
    const t_v p = r.p;
    t_v w;
    vsub(p, c.p0, &w);
    // Three equations fix the result: the point lies on the cylinder about z, on the one about x,
    // and its offset from p0 projected on direct is 0.05. The step is thus measured along the
    // tangent, not along the curve.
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
        // Open CASCADE takes the angle in radians first and then the height from the axis origin
        // at -2, hence cos(t) + 2. Each D2 call fills two first and three second derivatives, ten
        // vectors for the pair.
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
                // The sheet's heights cycle through -0.05, 0 and 0.05; for i = j = 0 the height is
                // -0.05. Its x equals u and its y equals v.
                const double a[3] = {i / 3.0, j / 3.0, 0.05 * ((i + 2 * j) % 3 - 1)};
                // On the wall y equals u and z equals v - 0.5, so it crosses the sheet's level
                // near v = 0.5.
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
    // The solution has y = 0.52, which means 0.52 for the sheet's v and the wall's u; the guess
    // starts them at 0.5 and 0.48.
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
    // The derivatives are taken at the starting guess, where the two points do not coincide. The
    // pole ranges keep them within about 0.07 in x, 0.02 in y and 0.08 in z, so 0.2 only catches
    // gross errors.
    if (pa.Distance(pb) > 0.2) state.SkipWithError("the two points are not near each other");
}

// ---- Surface intersection against Open CASCADE's ----------------------------------------------

t_v v3(double x, double y, double z) { return t_v{{x, y, z}}; }

// Two patch lists and the same two surfaces in Open CASCADE.
struct Pair {
    // Ownership runs in a chain: the patches own the poles, ca and cb point into those, and ra and
    // rb point into ca and cb. Moving a Pair keeps the buffers and the pointers valid; copying one
    // needs a new bind().
    std::vector<mtltest::Patch> a, b;
    int nu1 = 1, nv1 = 1, nu2 = 1, nv2 = 1;
    std::vector<CARREAU> ca, cb;
    std::vector<CARREAU*> ra, rb;
    Handle(Geom_Surface) oa, ob;
    // Call this after the patch lists and counts are final; any later change to them needs another
    // call. Each list must hold nu x nv patches, with u running fastest.
    void bind()
    {
        ca.clear(), cb.clear(), ra.clear(), rb.clear();
        for (auto& p : a) p.c.adrpts = p.poles.data(), ca.push_back(p.c);
        for (auto& p : b) p.c.adrpts = p.poles.data(), cb.push_back(p.c);
        // Row pointers are taken only once ca has stopped growing. With nu1 = 4, row 2 starts at
        // patch 8.
        for (int i = 0; i < nv1; i++) ra.push_back(&ca[(size_t)i * nu1]);
        for (int i = 0; i < nv2; i++) rb.push_back(&cb[(size_t)i * nu2]);
    }
};

mtltest::Patch boxed(mtltest::Patch p)
{
    // fit_box gets a pointer to this parameter's own poles; bind() sets the pointer again once the
    // patch is stored in its list.
    p.c.adrpts = p.poles.data();
    mtltest::fit_box(p);
    return p;
}

Pair plane_sphere()
{
    using mtltest::analytic;
    using mtltest::plane;
    using mtltest::bezier;
    using mtltest::Patch;
    Pair p;
    // The plane z = 0.3 cuts the unit sphere in one circle of radius sqrt(1 - 0.09), about 0.954.
    p.a.push_back(boxed(plane(v3(-2, -2, 0.3), v3(1, 0, 0), v3(0, 1, 0))));
    p.b.push_back(boxed(analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(1, 0, 0))));
    p.oa = new Geom_Plane(gp_Pnt(0, 0, 0.3), gp::DZ());
    p.ob = new Geom_SphericalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 1);
    p.bind();
    return p;
}

Pair orthogonal_cylinders()
{
    using mtltest::analytic;
    using mtltest::plane;
    using mtltest::bezier;
    using mtltest::Patch;
    Pair p;
    p.a.push_back(boxed(analytic(12, v3(0, 0, -2), v3(0, 4, -2), v3(1, 0, -2))));
    // The thinner cylinder, of radius 0.5, passes right through the unit one, so the intersection
    // is two separate closed curves, at positive and negative x.
    p.b.push_back(boxed(analytic(12, v3(-2, 0, 0), v3(-2, 0, 4), v3(-2, 0.5, 0))));
    p.oa = new Geom_CylindricalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 1);
    p.ob = new Geom_CylindricalSurface(gp_Ax3(gp::Origin(), gp::DX(), gp::DY()), 0.5);
    p.bind();
    return p;
}

mtltest::Sheet& dome_sheet()
{
    // Built at the first call and then shared by the engine's benchmark and Open CASCADE's, so
    // both see the same sheet.
    static mtltest::Sheet s(true);
    return s;
}
mtltest::Sheet& tilted_sheet()
{
    static mtltest::Sheet s(false);
    return s;
}

Pair bicubic_sheets()
{
    Pair p;
    p.a.push_back(boxed(dome_sheet().patch()));
    p.b.push_back(boxed(tilted_sheet().patch()));
    p.oa = dome_sheet().occ, p.ob = tilted_sheet().occ;
    p.bind();
    return p;
}

// A dome and a tilted bicubic Bezier sheet, cut into 4 x 4 and 3 x 3 Bezier patches.
Pair bezier_lists()
{
    using mtltest::analytic;
    using mtltest::plane;
    using mtltest::bezier;
    using mtltest::Patch;
    // Both benchmarks call this function, and the fixed seed makes them work on the same two
    // surfaces.
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> d(-0.03, 0.03);
    std::vector<t_v> dome, tilt;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            // Only the four inner poles are raised to about 1, which puts the dome's centre near
            // 0.75 x 0.75 = 0.56, above the tilted sheet's 0.2 there, while its border stays near
            // 0.
            const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
            dome.push_back(v3(i / 3.0, j / 3.0, (inner ? 1.0 : 0.0) + d(rng)));
            tilt.push_back(v3(i / 3.0, j / 3.0, -0.1 + 0.6 * i / 3.0 + d(rng)));
        }
    Pair p;
    p.nu1 = p.nv1 = 4, p.nu2 = p.nv2 = 3;
    // n is the number of cuts per direction and also selects the net and the list, so the two
    // counts must differ. The loops put iu innermost to match bind(): for n = 4, iu = 1 and iv = 2
    // give patch 9, covering u from 0.25 to 0.5 and v from 0.5 to 0.75.
    for (int n : {4, 3})
        for (int iv = 0; iv < n; iv++)
            for (int iu = 0; iu < n; iu++) {
                const std::vector<t_v>& net = n == 4 ? dome : tilt;
                Patch q = boxed(bezier(4, 4, mtltest::restrict_net(net, 4, 4, (double)iu / n, (double)(iu + 1) / n, (double)iv / n,
                                                          (double)(iv + 1) / n)));
                (n == 4 ? p.a : p.b).push_back(q);
            }
    p.oa = mtltest::occ_bezier(bezier(4, 4, dome));
    p.ob = mtltest::occ_bezier(bezier(4, 4, tilt));
    p.bind();
    return p;
}

// Smallest distance to any segment of the line. A line of fewer than two points has no segment and
// gives 1e300, which fails the caller's limit.
double to_polyline(const t_v& p, const std::vector<t_v>& l)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < l.size(); i++) {
        t_v ab, ap;
        vsub(l[i + 1], l[i], &ab), vsub(p, l[i], &ap);
        const double L = vps(ab, ab);
        // Clamping keeps the foot on the segment: for (0,0,0) to (2,0,0) and the point (3,1,0), t
        // = 6 / 4 becomes 1 and the distance is sqrt(2). Two equal points give L = 0, and t = 0
        // avoids the division.
        const double t = L > 0 ? std::min(1.0, std::max(0.0, vps(ap, ab) / L)) : 0;
        t_v q;
        vcomblin(l[i], ab, 1, t, &q);
        best = std::min(best, vdistance(p, q));
    }
    return best;
}

// The engine's branches on the pair: time per call, and afterwards the largest distance of their
// points from both surfaces (Open CASCADE's projection) and the Hausdorff distance to Open
// CASCADE's curves.
void BM_IntersectionEntryPoint(benchmark::State& state, Pair (*make)())
{
    if (!engine().ok) return state.SkipWithError("no allocator");
    Pair p = make();
    std::vector<mtltest::Branch> branches;
    for (auto _ : state) {
        // Fresh result buffers for each pass; building them and collecting the branches below are
        // part of the measured time.
        mtltest::Results r(p.nu1, p.nv1, p.nu2, p.nv2);
        int nbr = 0;
        double tol[4];
        calcul_intersection_surface(p.ra.data(), 0, p.rb.data(), 0, p.nu1, p.nv1, p.nu2, p.nv2, r.nbc(), r.nbp(), r.pts(),
                                    r.tgt(), r.uv1(), r.uv2(), &nbr, tol);
        branches = r.branches();
        benchmark::DoNotOptimize(nbr);
    }
    GeomAPI_IntSS oracle(p.oa, p.ob, 1e-7);
    std::vector<std::vector<t_v>> lines;
    for (int i = 1; oracle.IsDone() && i <= oracle.NbLines(); i++) {
        Handle(Geom_Curve) c = oracle.Line(i);
        double t0 = c->FirstParameter(), t1 = c->LastParameter();
        // An unbounded curve cannot be sampled from end to end, so it is cut to parameters -10 to
        // 10.
        if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1)) t0 = -10, t1 = 10;
        lines.push_back({});
        // 201 samples make a polyline close enough for the limits below: on the circle of radius
        // 0.954 the chords stray about 0.0001 from the arc.
        for (int s = 0; s <= 200; s++) lines.back().push_back(mtltest::of(c->Value(t0 + (t1 - t0) * s / 200)));
    }
    double largest = 0, h_ours = 0, h_oracle = 0;
    for (const auto& b : branches)
        for (const t_v& q : b.pts) {
            for (const Handle(Geom_Surface)& s : {p.oa, p.ob}) {
                GeomAPI_ProjectPointOnSurf pr(gp_Pnt(q.x[0], q.x[1], q.x[2]), s);
                // A point with no projection counts as 1e9 away, so it fails the run rather than
                // being passed over.
                largest = std::max(largest, pr.NbPoints() ? pr.LowerDistance() : 1e9);
            }
            double d = 1e300;
            for (const auto& l : lines) d = std::min(d, to_polyline(q, l));
            h_ours = std::max(h_ours, d);
        }
    // The reverse direction is needed too: the loop above finds branch points that lie off Open
    // CASCADE's curves, this one finds curves that no branch covers.
    for (const auto& l : lines)
        for (const t_v& q : l) {
            double d = 1e300;
            for (const auto& b : branches) d = std::min(d, to_polyline(q, b.pts));
            h_oracle = std::max(h_oracle, d);
        }
    state.counters["branches"] = (double)branches.size();
    state.counters["largest_distance"] = largest;
    state.counters["hausdorff"] = std::max(h_ours, h_oracle);
    // The tests for emptiness matter because with no branches and no lines every distance stays 0
    // and would pass.
    if (branches.empty() || lines.empty() || largest > 0.01 || std::max(h_ours, h_oracle) > 0.02)
        state.SkipWithError("the branches are not the surfaces' intersection");
}

// The anchor: Open CASCADE's intersection of the same two surfaces, its curves sampled once.
void BM_OracleSurfaceIntersection(benchmark::State& state, Pair (*make)())
{
    Pair p = make();
    int lines = 0;
    for (auto _ : state) {
        GeomAPI_IntSS inter(p.oa, p.ob, 1e-7);
        lines = inter.IsDone() ? inter.NbLines() : 0;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    if (lines == 0) state.SkipWithError("no intersection");
}

// The second argument is the label shown after the benchmark's name, the third the function that
// builds the pair. Each pair is registered for the engine and then for Open CASCADE, so their
// results appear next to each other.
BENCHMARK_CAPTURE(BM_IntersectionEntryPoint, plane_sphere, plane_sphere)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OracleSurfaceIntersection, plane_sphere, plane_sphere)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IntersectionEntryPoint, orthogonal_cylinders, orthogonal_cylinders)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OracleSurfaceIntersection, orthogonal_cylinders, orthogonal_cylinders)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IntersectionEntryPoint, bicubic_sheets_8x8, bicubic_sheets)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OracleSurfaceIntersection, bicubic_sheets_8x8, bicubic_sheets)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IntersectionEntryPoint, patches_4x4_against_3x3, bezier_lists)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OracleSurfaceIntersection, patches_4x4_against_3x3, bezier_lists)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_FacetGrid24);
BENCHMARK(BM_OracleSurfacePoints625);
BENCHMARK(BM_NewtonCorrection);
BENCHMARK(BM_OracleSecondDerivativesOfBoth);
BENCHMARK(BM_NewtonCorrectionOfBicubics);
BENCHMARK(BM_OracleSecondDerivativesOfBothBicubics);
