// Points, first and second derivatives of a bicubic 8 x 8 B-spline and NURBS patch, against
// Open CASCADE's D0, D1 and D2 of the same surface at the same parameters; point inversion
// against its projection. Each benchmark checks what it computed against the oracle.
#include <benchmark/benchmark.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_test.h"
#include "zvsu.h"

namespace {

using sutest::Patch;

// Times six loops in pairs, ours and the oracle's, over the same patch and the same parameters,
// both held in a static case that cas fills on first use. The benchmark argument selects the case.
// Our side evaluates through the CARREAU given by the patch, the oracle's through the Geom_Surface
// built from that patch. The timed loops only store results; the comparison runs after them, so
// its cost stays out of the figures, and a mismatch turns the run into an error instead of a time.
struct Cas {
    Patch p;
    Handle(Geom_Surface) s;
    std::vector<double> uv;
};

// A bicubic net of 8 x 8 poles on uniform clamped knots, weights 1 (B-spline) or in [0.2, 5].
const Cas& cas(int kind)
{
    static Cas c[2];
    // Kind 3 uses slot 0 and kind 4 slot 1; another kind would index outside the array.
    Cas& r = c[kind - 3];
    // The pole count is zero until the case is filled, so it marks a case that is already built.
    if (r.p.nbpu)
        return r;
    alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
    affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    // The kind is the seed, so each run of the program draws the same patch and parameters.
    std::mt19937 g(kind);
    std::uniform_real_distribution<double> x(-10, 10), w(0.2, 5), t(0, 1);
    Patch& p = r.p;
    p.cas = kind;
    p.nbpu = p.nbpv = 8;
    p.degu = p.degv = 3;
    // 12 knots = 8 poles + degree 3 + 1. The four equal knots at each end clamp the patch and make
    // its domain [0, 1], the range the parameters are drawn from.
    p.ku = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
    p.kv = p.ku;
    const int wd = p.width();
    p.poles.resize((size_t)64 * wd);
    for (int i = 0; i < 64; i++) {
        const double ww = wd == 4 ? w(g) : 1.0;
        // Rational poles are stored already multiplied by their weight: x = 5 with weight 2 is
        // stored as 10, followed by y and z treated alike, then the 2 itself.
        for (int k = 0; k < 3; k++)
            p.poles[(size_t)i * wd + k] = x(g) * ww;
        if (wd == 4)
            p.poles[(size_t)i * wd + 3] = ww;
    }
    // The oracle's surface is made from the finished patch, so the poles and knots must all be set
    // before this.
    r.s = sutest::oracle(p);
    // 2000 numbers make 1000 pairs, u at 2i and v at 2i + 1.
    for (int i = 0; i < 2000; i++)
        r.uv.push_back(t(g));
    return r;
}

// Compares coordinate by coordinate with a tolerance relative to the oracle's vector, but not
// below 1e-9: a vector of length 250 allows 2.5e-7, one of length 0.1 still allows 1e-9. The floor
// keeps vectors near zero from demanding an impossible match.
bool proche(const double* a, const gp_XYZ& b)
{
    const double s = std::max(1.0, b.Modulus());
    return std::fabs(a[0] - b.X()) <= 1e-9 * s && std::fabs(a[1] - b.Y()) <= 1e-9 * s &&
           std::fabs(a[2] - b.Z()) <= 1e-9 * s;
}

void points_zorvan(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    const CARREAU car = c.p.c();
    std::vector<double> res(c.uv.size() / 2 * 3);
    for (auto _ : state)
        for (size_t i = 0; i < c.uv.size() / 2; i++)
            point_carreau(car, c.uv[2 * i], c.uv[2 * i + 1], &res[3 * i]);
    // Looks at the results left by the last iteration; the parameters do not change between
    // iterations.
    for (size_t i = 0; i < c.uv.size() / 2; i++)
        if (!proche(&res[3 * i], c.s->Value(c.uv[2 * i], c.uv[2 * i + 1]).XYZ()))
            return state.SkipWithError("a point differs from the oracle's");
    state.SetItemsProcessed(state.iterations() * (int64_t)(c.uv.size() / 2));
}

void points_oracle(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    std::vector<gp_Pnt> res(c.uv.size() / 2);
    for (auto _ : state)
        for (size_t i = 0; i < res.size(); i++)
            c.s->D0(c.uv[2 * i], c.uv[2 * i + 1], res[i]);
    for (size_t i = 0; i < res.size(); i++) {
        // Our point is computed here, outside the timing, just to judge the oracle's.
        double a[3];
        point_carreau(c.p.c(), c.uv[2 * i], c.uv[2 * i + 1], a);
        if (!proche(a, res[i].XYZ()))
            return state.SkipWithError("the oracle's point differs from ours");
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)res.size());
}

// The point, both first derivatives and the three second derivatives at each parameter pair.
void derivees_zorvan(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    const CARREAU car = c.p.c();
    const size_t n = c.uv.size() / 2;
    // 18 doubles per parameter pair: the point, then the u, v, uu, vv and uv derivatives at
    // offsets 0, 3, 6, 9, 12 and 15.
    std::vector<double> res(n * 18);
    int echec = 0;
    for (auto _ : state)
        for (size_t i = 0; i < n; i++) {
            const double u = c.uv[2 * i], v = c.uv[2 * i + 1];
            double* r = &res[18 * i];
            point_carreau(car, u, v, r);
            // The return codes are joined with | and not ||, which would stop at the first failure
            // and leave the remaining derivatives uncomputed. A nonzero code from one iteration
            // stays in echec to the end.
            echec |= point_derivee_u(car, u, v, r + 3) | point_derivee_v(car, u, v, r + 6) |
                     point_derivee_seconde_u(car, u, v, r + 9) | point_derivee_seconde_v(car, u, v, r + 12) |
                     point_derivee_croisee(car, u, v, r + 15);
        }
    if (echec)
        return state.SkipWithError("a derivative failed");
    for (size_t i = 0; i < n; i++) {
        gp_Pnt P;
        gp_Vec U, V, UU, VV, UV;
        // D2 hands back its vectors in the same order as the layout of res, so the offsets below
        // pair up one to one.
        c.s->D2(c.uv[2 * i], c.uv[2 * i + 1], P, U, V, UU, VV, UV);
        const double* r = &res[18 * i];
        if (!proche(r, P.XYZ()) || !proche(r + 3, U.XYZ()) || !proche(r + 6, V.XYZ()) || !proche(r + 9, UU.XYZ()) ||
            !proche(r + 12, VV.XYZ()) || !proche(r + 15, UV.XYZ()))
            return state.SkipWithError("a derivative differs from the oracle's");
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
}

void derivees_oracle(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    const size_t n = c.uv.size() / 2;
    // Five vectors per pair, the points being kept apart; index 5i + 4 holds the cross derivative,
    // which is the one compared below.
    std::vector<gp_Vec> res(n * 5);
    std::vector<gp_Pnt> pts(n);
    for (auto _ : state)
        for (size_t i = 0; i < n; i++)
            c.s->D2(c.uv[2 * i], c.uv[2 * i + 1], pts[i], res[5 * i], res[5 * i + 1], res[5 * i + 2],
                    res[5 * i + 3], res[5 * i + 4]);
    for (size_t i = 0; i < n; i++) {
        double a[3];
        point_derivee_croisee(c.p.c(), c.uv[2 * i], c.uv[2 * i + 1], a);
        if (!proche(a, res[5 * i + 4].XYZ()))
            return state.SkipWithError("the oracle's cross derivative differs from ours");
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
}

// 50 points of the patch, found again within the tolerance 0.001.
constexpr double TOL = 0.001;

std::vector<gp_Pnt> cibles(const Cas& c)
{
    std::vector<gp_Pnt> p;
    // Maps [0, 1] onto [0.05, 0.95], so the targets stay off the patch's borders: 0 becomes 0.05
    // and 1 becomes 0.95. The first 50 of the 1000 pairs are used.
    for (size_t i = 0; i < 50; i++)
        p.push_back(c.s->Value(0.05 + 0.9 * c.uv[2 * i], 0.05 + 0.9 * c.uv[2 * i + 1]));
    return p;
}

void inversion_zorvan(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    const std::vector<gp_Pnt> p = cibles(c);
    std::vector<double> uv(p.size() * 2);
    int manques = 0;
    for (auto _ : state)
        for (size_t i = 0; i < p.size(); i++) {
            double q[3] = {p[i].X(), p[i].Y(), p[i].Z()}, d = 0;
            // A return other than 1 counts as a miss. The count runs over all the iterations, so a
            // single miss fails the benchmark.
            manques += cherche_pt_uv_carreau(c.p.c(), q, 0, 0, 1, TOL, &d, &uv[2 * i], &uv[2 * i + 1]) != 1;
        }
    if (manques)
        return state.SkipWithError("a point of the patch was not found");
    for (size_t i = 0; i < p.size(); i++) {
        // The parameters found give a patch point that the oracle projects onto the surface.
        double q[3];
        point_carreau(c.p.c(), uv[2 * i], uv[2 * i + 1], q);
        GeomAPI_ProjectPointOnSurf pr(gp_Pnt(q[0], q[1], q[2]), c.s);
        if (pr.NbPoints() == 0 || pr.LowerDistance() > 1e-6)
            return state.SkipWithError("the parameters found are not on the surface");
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)p.size());
}

void inversion_oracle(benchmark::State& state)
{
    const Cas& c = cas((int)state.range(0));
    const std::vector<gp_Pnt> p = cibles(c);
    GeomAPI_ProjectPointOnSurf pr;
    double pire = 0;
    for (auto _ : state)
        for (const gp_Pnt& q : p) {
            pr.Init(q, c.s);
            // A point without a projection counts as 1e9, far over the limit tested below, so it
            // cannot pass for a perfect match.
            pire = std::max(pire, pr.NbPoints() ? pr.LowerDistance() : 1e9);
        }
    if (pire > 1e-6)
        return state.SkipWithError("the oracle did not project a point of the surface onto it");
    state.SetItemsProcessed(state.iterations() * (int64_t)p.size());
}

}  // namespace

// Argument: the kind, 3 B-spline, 4 NURBS.
BENCHMARK(points_zorvan)->Arg(3)->Arg(4);
// The oracle runs take the same arguments as ours, so the items per second compare kind by kind.
BENCHMARK(points_oracle)->Arg(3)->Arg(4);
BENCHMARK(derivees_zorvan)->Arg(3)->Arg(4);
BENCHMARK(derivees_oracle)->Arg(3)->Arg(4);
BENCHMARK(inversion_zorvan)->Arg(3)->Arg(4);
BENCHMARK(inversion_oracle)->Arg(3)->Arg(4);
