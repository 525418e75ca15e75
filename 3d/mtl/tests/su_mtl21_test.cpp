// Marching runs through the entry points: known pairs of surfaces, as single patches and as lists
// of NURBS patches, against their closed forms and Open CASCADE's surface intersection.
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "su_mtl_patches.h"
#include "su_mtl_results.h"
#include "su_mtl_test.h"

namespace {

using namespace mtltest;

// ---- Surfaces of revolution as lists of NURBS patches ---------------------------------------

// One rational quadratic span of the profile in the (rho, z) half plane.
struct Span {
    double r[3], z[3], w;  // poles and the middle weight
};

std::vector<Span> arc_spans(double cr, double cz, double rad, double a, double b, int n)
{
    std::vector<Span> s;
    for (int k = 0; k < n; k++) {
        const double a0 = a + (b - a) * k / n, a1 = a + (b - a) * (k + 1) / n, h = (a1 - a0) / 2, m = (a0 + a1) / 2;
        const double c = std::cos(h);
        s.push_back(Span{{cr + rad * std::cos(a0), cr + rad * std::cos(m) / c, cr + rad * std::cos(a1)},
                         {cz + rad * std::sin(a0), cz + rad * std::sin(m) / c, cz + rad * std::sin(a1)},
                         c});
    }
    return s;
}

std::vector<Span> line_spans(double r0, double z0, double r1, double z1, int n)
{
    std::vector<Span> s;
    for (int k = 0; k < n; k++) {
        const double t0 = (double)k / n, t1 = (double)(k + 1) / n, tm = (t0 + t1) / 2;
        s.push_back(Span{{r0 + (r1 - r0) * t0, r0 + (r1 - r0) * tm, r0 + (r1 - r0) * t1},
                         {z0 + (z1 - z0) * t0, z0 + (z1 - z0) * tm, z0 + (z1 - z0) * t1},
                         1});
    }
    return s;
}

// A rigid placement: p -> R p + t, R by its columns.
struct Place {
    t_v x{{1, 0, 0}}, y{{0, 1, 0}}, z{{0, 0, 1}}, t{{0, 0, 0}};
    t_v apply(t_v p) const
    {
        t_v r;
        for (int k = 0; k < 3; k++) r.x[k] = x.x[k] * p.x[0] + y.x[k] * p.x[1] + z.x[k] * p.x[2] + t.x[k];
        return r;
    }
};

// A NURBS patch of quadratic spans: profile spans in u, circle spans in v.
struct Nurbs : Patch {
    std::vector<double> ku, kv;
    Nurbs() = default;
    Nurbs(const Nurbs& o) : Patch(o), ku(o.ku), kv(o.kv) { bind(); }
    Nurbs& operator=(const Nurbs& o)
    {
        Patch::operator=(o), ku = o.ku, kv = o.kv;
        bind();
        return *this;
    }
    // The record points into this object's own arrays.
    void bind()
    {
        c.adrpts = poles.data();
        if (c.cas == 3 || c.cas == 4) c.adrnou = ku.data(), c.adrnov = kv.data();
    }
};

std::vector<double> knots(int spans)
{
    std::vector<double> k = {0, 0, 0};
    for (int s = 1; s < spans; s++) k.push_back((double)s / spans), k.push_back((double)s / spans);
    k.insert(k.end(), {1, 1, 1});
    return k;
}

void nurbs_patch(Nurbs& p, const std::vector<Span>& prof, double a0, double a1, int sv, const Place& pl)
{
    const int su = (int)prof.size(), nu = 2 * su + 1, nv = 2 * sv + 1;
    std::vector<double> rr(nu), zz(nu), wp(nu);
    for (int s = 0; s < su; s++)
        for (int q = 0; q < 3; q++) rr[2 * s + q] = prof[s].r[q], zz[2 * s + q] = prof[s].z[q], wp[2 * s + q] = q == 1 ? prof[s].w : 1;
    std::vector<double> cx(nv), cy(nv), wc(nv);
    for (int s = 0; s < sv; s++) {
        const double b0 = a0 + (a1 - a0) * s / sv, b1 = a0 + (a1 - a0) * (s + 1) / sv, h = (b1 - b0) / 2, m = (b0 + b1) / 2;
        const double c = std::cos(h);
        const double px[3] = {std::cos(b0), std::cos(m) / c, std::cos(b1)}, py[3] = {std::sin(b0), std::sin(m) / c, std::sin(b1)};
        for (int q = 0; q < 3; q++) cx[2 * s + q] = px[q], cy[2 * s + q] = py[q], wc[2 * s + q] = q == 1 ? c : 1;
    }
    p.poles.clear();
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const t_v q = pl.apply(t_v{{rr[i] * cx[j], rr[i] * cy[j], zz[i]}});
            const double w = wp[i] * wc[j];
            p.poles.insert(p.poles.end(), {q.x[0] * w, q.x[1] * w, q.x[2] * w, w});
        }
    p.ku = knots(su), p.kv = knots(sv);
    init_carreau(&p.c);
    p.c.cas = 4, p.c.rat = 1, p.c.nbpu = nu, p.c.nbpv = nv, p.c.degu = 2, p.c.degv = 2;
    p.c.nbnu = (int)p.ku.size(), p.c.nbnv = (int)p.kv.size();
    p.c.adrpts = p.poles.data(), p.c.adrnou = p.ku.data(), p.c.adrnov = p.kv.data();
    fit_box(p);
}

// A list of n x n patches: rows along v (the turn), columns along u (the profile).
struct List {
    int nu = 1, nv = 1;
    std::vector<Nurbs> patches;  // row-major, rows of nu
    std::vector<CARREAU> cells;
    std::vector<CARREAU*> rows;
    CARREAU** get()
    {
        cells.clear(), rows.clear();
        for (auto& p : patches) {
            p.bind();
            cells.push_back(p.c);
        }
        for (int i = 0; i < nv; i++) rows.push_back(&cells[(size_t)i * nu]);
        return rows.data();
    }
};

// Profile spans (2 or more per n) cut into n columns; the turn [0, turn] into n rows.
List revolution(const std::vector<Span>& prof, double turn, int n, const Place& pl)
{
    List l;
    l.nu = l.nv = n;
    const int per = (int)prof.size() / n, turn_spans = std::max(1, (int)std::ceil(turn / (M_PI / 2) / n - 1e-9));
    for (int iv = 0; iv < n; iv++)
        for (int iu = 0; iu < n; iu++) {
            Nurbs p;
            std::vector<Span> part(prof.begin() + iu * per, prof.begin() + (iu + 1) * per);
            nurbs_patch(p, part, turn * iv / n, turn * (iv + 1) / n, turn_spans, pl);
            l.patches.push_back(p);
        }
    return l;
}

List single(Patch p)
{
    List l;
    Nurbs n;
    static_cast<Patch&>(n) = p;
    n.bind();
    fit_box(n);
    l.patches.push_back(n);
    return l;
}

// A flat list of n x n bilinear patches over o + 4u a + 4v b.
List flat(t_v o, t_v a, t_v b, int n)
{
    List l;
    l.nu = l.nv = n;
    for (int iv = 0; iv < n; iv++)
        for (int iu = 0; iu < n; iu++) {
            t_v q;
            for (int k = 0; k < 3; k++) q.x[k] = o.x[k] + 4.0 * iu / n * a.x[k] + 4.0 * iv / n * b.x[k];
            t_v aa, bb;
            vscalaire(1.0 / n, a, &aa), vscalaire(1.0 / n, b, &bb);
            Nurbs p;
            static_cast<Patch&>(p) = plane(q, aa, bb);
            p.bind();
            l.patches.push_back(p);
        }
    return l;
}

// The same patch in Open CASCADE.
Handle(Geom_BSplineSurface) occ_nurbs(const CARREAU& c)
{
    const int nu = c.nbpu, nv = c.nbpv, w = c.rat ? 4 : 3;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const double* q = c.adrpts + (size_t)(j * nu + i) * w;
            const double wt = c.rat ? q[3] : 1;
            poles(i + 1, j + 1) = gp_Pnt(q[0] / wt, q[1] / wt, q[2] / wt);
            weights(i + 1, j + 1) = wt;
        }
    auto mults = [](const double* k, int n, int deg, TColStd_Array1OfReal*& kk, TColStd_Array1OfInteger*& mm) {
        std::vector<double> u;
        std::vector<int> m;
        if (!k) {
            u = {0, 1}, m = {deg + 1, deg + 1};
        } else {
            for (int i = 0; i < n; i++) {
                if (!u.empty() && std::fabs(u.back() - k[i]) < 1e-12)
                    m.back()++;
                else
                    u.push_back(k[i]), m.push_back(1);
            }
        }
        kk = new TColStd_Array1OfReal(1, (int)u.size());
        mm = new TColStd_Array1OfInteger(1, (int)u.size());
        for (size_t i = 0; i < u.size(); i++) (*kk)(i + 1) = u[i], (*mm)(i + 1) = m[i];
    };
    TColStd_Array1OfReal *ku, *kv;
    TColStd_Array1OfInteger *mu, *mv;
    const int du = c.cas >= 3 ? c.degu : nu - 1, dv = c.cas >= 3 ? c.degv : nv - 1;
    mults(c.cas >= 3 ? c.adrnou : nullptr, c.nbnu, du, ku, mu);
    mults(c.cas >= 3 ? c.adrnov : nullptr, c.nbnv, dv, kv, mv);
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, weights, *ku, *kv, *mu, *mv, du, dv);
    delete ku, delete kv, delete mu, delete mv;
    return s;
}

// ---- Checks ---------------------------------------------------------------------------------

struct Known {
    const char* name;
    std::function<List(int)> first, second;  // 0 the analytic patch, else n x n NURBS
    std::function<double(t_v)> on1, on2;     // distance of a point to each surface
    std::vector<std::function<t_v(double)>> parts;  // the closed-form curve, t in [0, 1)
    bool closed;                             // parts are loops, else arcs
    std::vector<t_v> singular;               // where arcs may end off the borders
};

double point_of(const CARREAU& c, t_c uv, t_v* p)
{
    double x[3];
    if (point_carreau(c, uv.x[0], uv.x[1], x) != 1) return 1e9;
    *p = t_v{{x[0], x[1], x[2]}};
    return 0;
}

// The patch of a list that holds a point and its parameters there, by Open CASCADE's projection.
bool locate(List& l, t_v p, int* cell, t_c* uv = nullptr)
{
    for (size_t c = 0; c < l.patches.size(); c++) {
        const CARREAU& k = l.patches[c].c;
        bool in = true;
        for (int q = 0; q < 3; q++) in = in && p.x[q] >= k.mincar[q] && p.x[q] <= k.maxcar[q];
        if (!in) continue;
        GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p.x[0], p.x[1], p.x[2]), occ_nurbs(k));
        if (pr.NbPoints() > 0 && pr.LowerDistance() < 1e-6) {
            *cell = (int)c;
            if (uv) {
                double u, v;
                pr.LowerDistanceParameters(u, v);
                *uv = c2(u, v);
            }
            return true;
        }
    }
    return false;
}

// How many pieces the patch borders of both lists cut the closed-form curve into.
int expected_count(const Known& k, List& a, List& b)
{
    const int n = 360;
    int pieces = 0;
    for (const auto& part : k.parts) {
        std::vector<long> key(n);
        std::vector<t_c> ua(n), ub(n);
        for (int s = 0; s < n; s++) {
            int ca = -1, cb = -1;
            const t_v p = part((s + 0.5) / n);
            locate(a, p, &ca, &ua[s]);
            locate(b, p, &cb, &ub[s]);
            key[s] = (long)ca * 1000 + cb;
        }
        // A new piece where the pair changes or a parameter jumps across a seam of its patch.
        auto jump = [](t_c x, t_c y) { return std::fabs(x.x[0] - y.x[0]) > 0.5 || std::fabs(x.x[1] - y.x[1]) > 0.5; };
        int here = 0;
        for (int s = 0; s < n; s++) {
            const int prev = s == 0 ? (k.closed ? n - 1 : -1) : s - 1;
            if (prev < 0 || key[prev] != key[s] || jump(ua[prev], ua[s]) || jump(ub[prev], ub[s])) here++;
        }
        pieces += std::max(here, 1);
    }
    return pieces;
}

double d2_plain(t_v a, t_v b)
{
    const double x = a.x[0] - b.x[0], y = a.x[1] - b.x[1], z = a.x[2] - b.x[2];
    return x * x + y * y + z * z;
}

double curve_distance(const Known& k, t_v p)
{
    double d = 1e300;
    for (const auto& part : k.parts)
        for (int s = 0; s <= 4000; s++) d = std::min(d, d2_plain(p, part(s / 4000.0)));
    return std::sqrt(d);
}

// Open CASCADE's intersection of every pair of patches, each curve as a polyline of 101 points.
std::vector<std::vector<t_v>> oracle_lines(List& a, List& b)
{
    std::vector<std::vector<t_v>> r;
    for (auto& pa : a.patches)
        for (auto& pb : b.patches) {
            bool meet = true;
            for (int q = 0; q < 3; q++) meet = meet && pa.c.mincar[q] <= pb.c.maxcar[q] && pb.c.mincar[q] <= pa.c.maxcar[q];
            if (!meet) continue;
            GeomAPI_IntSS inter(occ_nurbs(pa.c), occ_nurbs(pb.c), 1e-7);
            if (!inter.IsDone()) continue;
            for (int i = 1; i <= inter.NbLines(); i++) {
                Handle(Geom_Curve) c = inter.Line(i);
                const double t0 = c->FirstParameter(), t1 = c->LastParameter();
                r.push_back({});
                for (int s = 0; s <= 100; s++) r.back().push_back(of(c->Value(t0 + (t1 - t0) * s / 100)));
            }
        }
    return r;
}

// Distance of a point to a polyline, in plain arithmetic: the tests call it millions of times.
double to_polyline(t_v p, const std::vector<t_v>& l)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < l.size(); i++) {
        const double* a = l[i].x;
        const double* b = l[i + 1].x;
        const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ap[3] = {p.x[0] - a[0], p.x[1] - a[1], p.x[2] - a[2]};
        const double L = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        const double ap2 = ap[0] * ap[0] + ap[1] * ap[1] + ap[2] * ap[2];
        if (ap2 > best + L + 2 * std::sqrt(best * L) + 1e-30 && ap2 > L) continue;
        double t = L > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / L : 0;
        t = std::min(1.0, std::max(0.0, t));
        const double d[3] = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
        best = std::min(best, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    if (l.size() == 1) best = d2_plain(p, l[0]);
    return std::sqrt(best);
}

bool on_border(t_c a, t_c b)
{
    for (double x : {a.x[0], a.x[1], b.x[0], b.x[1]})
        if (x < 1e-5 || x > 1 - 1e-5) return true;
    return false;
}

// A branch that runs all along one border of a patch, within the correction tolerance: the
// curve touching that border, carried by the neighbouring pair.
bool along_border(const Branch& x)
{
    for (int q = 0; q < 4; q++)
        for (double b : {0.0, 1.0}) {
            bool all = true;
            for (size_t i = 0; i < x.pts.size() && all; i++) {
                const t_c& uv = q < 2 ? x.uv1[i] : x.uv2[i];
                all = std::fabs(uv.x[q % 2] - b) < 0.01;
            }
            if (all) return true;
        }
    return false;
}

struct Outcome {
    int huggers = 0;
    int points = 0;  // oracle curves no longer than twice the correction tolerance
    int branches = 0, expected = 0, oracle_lines = 0;
    double worst_surface = 0, worst_curve = 0, hausdorff_ours = 0, hausdorff_oracle = 0, seconds = 0;
};

// Within 0.15 of a branch point the patches are nearly tangent: there a point that meets the
// correction tolerance lies up to about 0.03 off the curve, and a branch ends short of the point
// at the least singular measure it met (up to about 0.06). The distances to the closed form and
// the oracle are checked away from it.
bool near_singular(const Known& k, t_v p)
{
    for (const t_v& s : k.singular)
        if (vdistance(s, p) < 0.15) return true;
    return false;
}

// The intersection entry point on two lists, as a command calls it; the seconds it took.
double intersect(List& a, List& b, Results& r, int* nbr, double* tol)
{
    const auto t0 = std::chrono::steady_clock::now();
    calcul_intersection_surface(a.get(), 0, b.get(), 0, a.nu, a.nv, b.nu, b.nv, r.nbc(), r.nbp(), r.pts(), r.tgt(),
                                r.uv1(), r.uv2(), nbr, tol);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The constant or evolving blend entry point on two lists of a side each; the seconds it took.
double blend(double r1, double r2, List& a, int inv1, List& b, int inv2, Results& r, int* nbr)
{
    double tol[4];
    const auto t0 = std::chrono::steady_clock::now();
    calcul_raccord_surface(r1, r2, 1, a.get(), inv1, b.get(), inv2, a.nu, a.nv, b.nu, b.nv, r.nbc(), r.nbp(), r.pts(),
                           r.tgt(), r.uv1(), r.uv2(), nbr, tol);
    for (double v : tol) EXPECT_TRUE(std::isfinite(v) && v >= 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One case at one list size through the intersection entry point, every check made here.
Outcome run_case(const Known& k, int n, double seconds_bound)
{
    Outcome o;
    List a = k.first(n), b = k.second(n);
    List ra = k.first(n ? n : 1), rb = k.second(n ? n : 1);
    Results r(a.nu, a.nv, b.nu, b.nv);
    int nbr = -1;
    double tol[4];
    o.seconds = intersect(a, b, r, &nbr, tol);
    EXPECT_LT(o.seconds, seconds_bound) << k.name << " " << n;
    EXPECT_FALSE(abort_consulte());
    const std::vector<Branch> br = r.branches();
    o.branches = (int)br.size();
    EXPECT_EQ(nbr, o.branches);
    const std::vector<std::vector<t_v>> oracle = oracle_lines(ra, rb);
    o.oracle_lines = (int)oracle.size();
    o.expected = k.parts.empty() ? o.oracle_lines : expected_count(k, ra, rb);
    // A curve clipping a patch corner over less than twice the correction tolerance is a point
    // to the engine: it may be left out.
    if (k.parts.empty())
        for (const auto& line : oracle) {
            double extent = 0;
            for (const t_v& p : line) extent = std::max(extent, vdistance(p, line[0]));
            if (extent < 0.02) o.points++;
        }
    std::vector<t_v> ours;
    for (const Branch& x : br) {
        SCOPED_TRACE(::testing::Message() << k.name << " n=" << n << " pair " << x.pair[0] << x.pair[1] << x.pair[2] << x.pair[3]);
        EXPECT_GE(x.pts.size(), 3u);
        const CARREAU& c1 = a.rows[x.pair[0]][x.pair[1]];
        const CARREAU& c2 = b.rows[x.pair[2]][x.pair[3]];
        for (size_t q = 0; q < x.pts.size(); q++) {
            const t_v p = x.pts[q];
            // Projections cost: on long branches every few points, always the two ends.
            const size_t stride = std::max<size_t>(1, x.pts.size() / 100);
            if (q % stride == 0 || q + 1 == x.pts.size()) o.worst_surface = std::max({o.worst_surface, k.on1(p), k.on2(p)});
            if (!k.parts.empty() && !near_singular(k, p)) o.worst_curve = std::max(o.worst_curve, curve_distance(k, p));
            const double tl = v_norme(x.tgt[q]);
            bool singular_end = false;
            for (const t_v& sp : k.singular) singular_end = singular_end || vdistance(sp, p) < 0.05;
            if (!(singular_end && tl == 0)) {
                EXPECT_NEAR(tl, 1, 1e-6) << q;
            }
            t_v p1, p2;
            EXPECT_EQ(point_of(c1, x.uv1[q], &p1), 0);
            EXPECT_EQ(point_of(c2, x.uv2[q], &p2), 0);
            EXPECT_LT(vdistance(p1, p), 0.01) << q;
            EXPECT_LT(vdistance(p2, p), 0.01) << q;
        }
        const bool loop = vdistance(x.pts.front(), x.pts.back()) < 1e-9;
        auto end_ok = [&](size_t q) {
            for (const t_v& sp : k.singular)
                if (vdistance(sp, x.pts[q]) < 0.15) return true;
            return on_border(x.uv1[q], x.uv2[q]);
        };
        // A piece no longer than the correction tolerance at each end (a curve clipping a patch
        // corner) cannot have its ends told from the border.
        double extent = 0;
        for (const t_v& p : x.pts) extent = std::max(extent, vdistance(p, x.pts[0]));
        if (!loop && extent >= 0.02) {
            EXPECT_TRUE(end_ok(0));
            EXPECT_TRUE(end_ok(x.pts.size() - 1));
        }
        ours.insert(ours.end(), x.pts.begin(), x.pts.end());
        if (along_border(x)) o.huggers++;
    }
    if (!oracle.empty() && !br.empty()) {
        for (const auto& line : oracle)
            for (const t_v& p : line) {
                if (near_singular(k, p)) continue;
                double d = 1e300;
                for (const Branch& x : br) d = std::min(d, to_polyline(p, x.pts));
                o.hausdorff_oracle = std::max(o.hausdorff_oracle, d);
            }
        for (const t_v& p : ours) {
            if (near_singular(k, p)) continue;
            double d = 1e300;
            for (const auto& line : oracle) d = std::min(d, to_polyline(p, line));
            o.hausdorff_ours = std::max(o.hausdorff_ours, d);
        }
    }
    return o;
}


double sphere_d(t_v p, t_v c, double R) { return std::fabs(vdistance(p, c) - R); }
// A cylinder of radius R about the z axis (axis 2), the x axis (axis 0).
double cylinder_d(t_v p, int axis, double R)
{
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    return std::fabs(std::hypot(p.x[a], p.x[b]) - R);
}

List sphere_list(t_v c, double R, int n)
{
    if (n == 0) return single(analytic(11, c, v3(c.x[0], c.x[1] + 1, c.x[2]), v3(c.x[0] + R, c.x[1], c.x[2])));
    Place pl;
    pl.t = c;
    return revolution(arc_spans(0, 0, R, -M_PI / 2, M_PI / 2, std::max(2, n)), 2 * M_PI, n, pl);
}

// About z from z0 to z0 + L, or about x from x0 when along_x.
List cylinder_list(double R, double start, double L, bool along_x, int n)
{
    Place pl;
    if (along_x) pl.x = v3(0, 1, 0), pl.y = v3(0, 0, 1), pl.z = v3(1, 0, 0);
    if (n == 0) {
        const t_v o = along_x ? v3(start, 0, 0) : v3(0, 0, start);
        const t_v x = along_x ? v3(0, R, 0) : v3(R, 0, 0), y = along_x ? v3(0, 0, L) : v3(0, L, 0);
        t_v p1, p2;
        vadd(o, y, &p1), vadd(o, x, &p2);
        return single(analytic(12, o, p1, p2));
    }
    return revolution(line_spans(R, start, R, start + L, std::max(2, n)), 2 * M_PI, n, pl);
}

List plane_list(t_v o, t_v a, t_v b, int n) { return flat(o, a, b, std::max(1, n)); }

std::function<t_v(double)> circle(t_v c, t_v e1, t_v e2, double r)
{
    return [=](double t) {
        t_v p;
        vcomblin(e1, e2, r * std::cos(2 * M_PI * t), r * std::sin(2 * M_PI * t), &p);
        vadd(c, p, &p);
        return p;
    };
}

// A bicubic sheet as n x n Bezier patches (n 0 or 1: the whole sheet).
List sheet_list(const std::vector<t_v>& net, int n)
{
    n = std::max(1, n);
    List l;
    l.nu = l.nv = n;
    for (int iv = 0; iv < n; iv++)
        for (int iu = 0; iu < n; iu++) {
            Nurbs p;
            static_cast<Patch&>(p) =
                bezier(4, 4, restrict_net(net, 4, 4, (double)iu / n, (double)(iu + 1) / n, (double)iv / n, (double)(iv + 1) / n));
            p.bind();
            fit_box(p);
            l.patches.push_back(p);
        }
    return l;
}

// The distance of a point to the whole sheet, by Open CASCADE's projection.
std::function<double(t_v)> sheet_distance(const std::vector<t_v>& net)
{
    List l = sheet_list(net, 1);
    Handle(Geom_BSplineSurface) s = occ_nurbs(l.patches[0].c);
    return [s](t_v p) {
        GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p.x[0], p.x[1], p.x[2]), s);
        return pr.NbPoints() > 0 ? pr.LowerDistance() : 1e9;
    };
}

// A random dome over the unit square, and a random sheet near z = z0 + slope x.
std::vector<t_v> random_net(std::mt19937& rng, bool dome, double z0, double slope)
{
    std::uniform_real_distribution<double> d(-0.04, 0.04);
    std::vector<t_v> net;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            const double x = i / 3.0 + d(rng), y = j / 3.0 + d(rng);
            const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
            const double z = dome ? (inner ? 1.0 + 3 * d(rng) : 3 * d(rng)) : z0 + slope * i / 3.0 + d(rng);
            net.push_back(v3(x, y, z));
        }
    return net;
}

std::vector<Known> known_pairs()
{
    std::vector<Known> k;
    const t_v X = v3(1, 0, 0), Y = v3(0, 1, 0), Z = v3(0, 0, 1), O = v3(0, 0, 0);
    {
        const double d = 0.3;
        k.push_back(Known{"plane-sphere", [=](int n) { return plane_list(v3(-2, -2, d), X, Y, n); },
                          [=](int n) { return sphere_list(O, 1, n); }, [=](t_v p) { return std::fabs(p.x[2] - d); },
                          [=](t_v p) { return sphere_d(p, O, 1); }, {circle(v3(0, 0, d), X, Y, std::sqrt(1 - d * d))}, true, {}});
    }
    k.push_back(Known{"plane-cylinder", [=](int n) { return plane_list(v3(-2, -2, -1), v3(1, 0, 0.5), Y, n); },
                      [](int n) { return cylinder_list(1, -2, 4, false, n); },
                      [](t_v p) { return std::fabs(p.x[2] - 0.5 * p.x[0]) / std::sqrt(1.25); },
                      [](t_v p) { return cylinder_d(p, 2, 1); },
                      {[](double t) { return v3(std::cos(2 * M_PI * t), std::sin(2 * M_PI * t), 0.5 * std::cos(2 * M_PI * t)); }},
                      true, {}});
    k.push_back(Known{"plane-cone", [=](int n) { return plane_list(v3(-2, -2, 0.1), X, Y, n); },
                      [](int n) {
                          if (n == 0) {
                              return single(analytic(13, v3(0, 0, -1), v3(0, 2, -1), v3(1, 0, -1)));
                          }
                          return revolution(line_spans(1, -1, 0, 1, std::max(2, n)), 2 * M_PI, n, Place{});
                      },
                      [](t_v p) { return std::fabs(p.x[2] - 0.1); },
                      [](t_v p) { return std::fabs(2 * std::hypot(p.x[0], p.x[1]) + p.x[2] - 1) / std::sqrt(5.0); },
                      {circle(v3(0, 0, 0.1), X, Y, 0.45)}, true, {}});
    {
        const t_v c2 = v3(0.6, 0.8, 0);
        k.push_back(Known{"sphere-sphere", [=](int n) { return sphere_list(O, 1, n); },
                          [=](int n) { return sphere_list(c2, 1, n); }, [=](t_v p) { return sphere_d(p, O, 1); },
                          [=](t_v p) { return sphere_d(p, c2, 1); },
                          {circle(v3(0.3, 0.4, 0), v3(-0.8, 0.6, 0), Z, std::sqrt(0.75))}, true, {}});
    }
    k.push_back(Known{"plane-torus", [=](int n) { return plane_list(v3(-3, -3, 0), v3(1.5, 0, 0), v3(0, 1.5, 0), n); },
                      [](int n) {
                          if (n == 0) {
                              return single(analytic(14, v3(0, 0, 0), v3(0, 0.5, 0), v3(2, 0, 0)));
                          }
                          const double a = M_PI / 2 - M_PI / 8;
                          return revolution(arc_spans(2, 0, 0.5, a, a - 2 * M_PI, 4), 2 * M_PI, n, Place{});
                      },
                      [](t_v p) { return std::fabs(p.x[2]); },
                      [](t_v p) { return std::hypot(std::hypot(p.x[0], p.x[1]) - 2, p.x[2]) - 0.5; },
                      {circle(O, X, Y, 2.5), circle(O, X, Y, 1.5)}, true, {}});
    k.push_back(Known{"unequal-cylinders", [](int n) { return cylinder_list(1, -2, 4, false, n); },
                      [](int n) { return cylinder_list(0.5, -2, 4, true, n); }, [](t_v p) { return cylinder_d(p, 2, 1); },
                      [](t_v p) { return cylinder_d(p, 0, 0.5); },
                      {[](double t) {
                           const double a = 2 * M_PI * t;
                           return v3(std::sqrt(1 - 0.25 * std::cos(a) * std::cos(a)), 0.5 * std::cos(a), 0.5 * std::sin(a));
                       },
                       [](double t) {
                           const double a = 2 * M_PI * t;
                           return v3(-std::sqrt(1 - 0.25 * std::cos(a) * std::cos(a)), 0.5 * std::cos(a), 0.5 * std::sin(a));
                       }},
                      true, {}});
    {
        auto arc = [](double s, double t0) {
            return [=](double t) {
                const double a = t0 + M_PI * t;
                return v3(std::cos(a), std::sin(a), s * std::cos(a));
            };
        };
        k.push_back(Known{"equal-cylinders", [](int n) { return cylinder_list(1, -2, 4, false, n); },
                          [](int n) { return cylinder_list(1, -2, 4, true, n); }, [](t_v p) { return cylinder_d(p, 2, 1); },
                          [](t_v p) { return cylinder_d(p, 0, 1); },
                          {arc(1, -M_PI / 2), arc(1, M_PI / 2), arc(-1, -M_PI / 2), arc(-1, M_PI / 2)}, false,
                          {v3(0, 1, 0), v3(0, -1, 0)}});
    }
    std::mt19937 rng(20261229);
    static const char* const loops[3] = {"sheets in a loop 0", "sheets in a loop 1", "sheets in a loop 2"};
    static const char* const arcs[3] = {"sheets in open arcs 0", "sheets in open arcs 1", "sheets in open arcs 2"};
    for (int trial = 0; trial < 3; trial++) {
        const std::vector<t_v> dome = random_net(rng, true, 0, 0), flat_sheet = random_net(rng, false, 0.3, 0),
                               tilted = random_net(rng, false, -0.2, 0.8);
        k.push_back(Known{loops[trial], [=](int n) { return sheet_list(dome, n); },
                          [=](int n) { return sheet_list(flat_sheet, n); }, sheet_distance(dome), sheet_distance(flat_sheet),
                          {}, true, {}});
        k.push_back(Known{arcs[trial], [=](int n) { return sheet_list(dome, n); },
                          [=](int n) { return sheet_list(tilted, n); }, sheet_distance(dome), sheet_distance(tilted), {},
                          false, {}});
    }
    return k;
}

void check_case(const Known& k, int n)
{
    const Outcome o = run_case(k, n, 60);
    SCOPED_TRACE(::testing::Message() << k.name << " n=" << n);
    // Where the curve touches a patch border tangentially, the engine may also give the stretch
    // it runs along that border within its tolerance; nothing else is extra.
    EXPECT_EQ(o.expected, o.oracle_lines);  // the closed form cut by the borders, as the oracle cuts it
    EXPECT_GE(o.branches + o.points, o.expected);
    EXPECT_LE(o.branches - o.expected, o.huggers);
    EXPECT_LT(o.worst_surface, 0.01);
    EXPECT_LT(o.worst_curve, 0.01);
    EXPECT_LT(o.hausdorff_ours, 0.02);
    EXPECT_LT(o.hausdorff_oracle, 0.02);
    std::printf("%-22s n=%d branches %d-%d (expected %d, oracle lines %d) surf %.2e curve %.2e H %.2e/%.2e %.2fs\n", k.name,
                n, o.branches, o.huggers, o.expected, o.oracle_lines, o.worst_surface, o.worst_curve, o.hausdorff_ours,
                o.hausdorff_oracle, o.seconds);
}

class SurfaceIntersections : public Engine {};

TEST_F(SurfaceIntersections, KnownPairsAsSinglePatchesAndNurbsLists)
{
    for (const Known& k : known_pairs())
        for (int n : {0, 1, 2, 4}) check_case(k, n);
}

// A dome and a tilted sheet of 8 x 8 poles crossing in one arc from border to border: a second
// start on the facets the first branch left unmarked traces the same arc again, and the run
// leaves that trace out.
TEST_F(SurfaceIntersections, ArcRetracedFromASecondStartIsLeftOut)
{
    static Sheet dome(true), tilted(false);
    auto whole = [](Sheet& s) {
        return [&s](int) {
            List l;
            Nurbs n;
            static_cast<Patch&>(n) = s.patch();
            n.ku = n.kv = s.knots;
            n.bind();
            l.patches.push_back(n);
            return l;
        };
    };
    auto distance = [](Sheet& s) {
        return [&s](t_v p) {
            GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p.x[0], p.x[1], p.x[2]), s.occ);
            return pr.NbPoints() > 0 ? pr.LowerDistance() : 1e9;
        };
    };
    const Known k{"sheets of 8 x 8 poles", whole(dome), whole(tilted), distance(dome), distance(tilted), {}, false, {}};
    const Outcome o = run_case(k, 0, 60);
    EXPECT_EQ(o.oracle_lines, 1);
    EXPECT_EQ(o.branches, 1);
    EXPECT_LT(o.worst_surface, 0.01);
    EXPECT_LT(o.hausdorff_ours, 0.02);
    EXPECT_LT(o.hausdorff_oracle, 0.02);
}

// ---- Borders touched and seams crossed ------------------------------------------------------

struct Touching {
    const char* name;
    std::function<List()> a, b;
    std::function<double(t_v)> on1, on2;
    t_v touch;     // where the curve touches a patch border, or crosses borders of both lists
    int branches;              // the pieces the borders cut the curve into
    std::vector<t_v> singular;  // where pieces may end off the borders
};

// A curve that touches a border of a patch without leaving it goes on past the touching point; one
// tangent to a border where it crosses another runs to the corner; a loop cut by the seam of a
// patch ends on the seam from both sides. Each piece ends on a border, or at a branch point.
TEST_F(SurfaceIntersections, BordersTouchedAndSeamsCrossed)
{
    const t_v X = v3(1, 0, 0), Y = v3(0, 1, 0), O = v3(0, 0, 0);
    const double d = 0.3, r = std::sqrt(1 - d * d);
    const Touching cases[] = {
        {"circle touching the plane's border", [=] { return plane_list(v3(-2, -r, d), X, Y, 1); },
         [=] { return sphere_list(O, 1, 0); }, [=](t_v p) { return std::fabs(p.x[2] - d); },
         [=](t_v p) { return sphere_d(p, O, 1); }, v3(0, -r, d), 1, {}},
        {"equal cylinders at the corners of both lists", [] { return cylinder_list(1, -2, 4, false, 4); },
         [] { return cylinder_list(1, -2, 4, true, 4); }, [](t_v p) { return cylinder_d(p, 2, 1); },
         [](t_v p) { return cylinder_d(p, 0, 1); }, v3(1, 0, -1), 8, {v3(0, 1, 0), v3(0, -1, 0)}},
        {"two spheres across a seam", [=] { return sphere_list(O, 1, 0); },
         [=] { return sphere_list(v3(0.6, 0.8, 0), 1, 0); }, [=](t_v p) { return sphere_d(p, O, 1); },
         [=](t_v p) { return sphere_d(p, v3(0.6, 0.8, 0), 1); }, v3(1 / 1.2, 0, std::sqrt(1 - 1 / 1.44)), 2, {}},
    };
    for (const Touching& t : cases) {
        SCOPED_TRACE(t.name);
        List a = t.a(), b = t.b();
        Results res(a.nu, a.nv, b.nu, b.nv);
        int nbr = -1;
        double tol[4];
        EXPECT_LT(intersect(a, b, res, &nbr, tol), 60.0);
        EXPECT_FALSE(abort_consulte());
        const std::vector<Branch> br = res.branches();
        EXPECT_EQ((int)br.size(), t.branches);
        double nearest = 1e300;
        for (const Branch& x : br) {
            for (const t_v& p : x.pts) EXPECT_LT(std::max(t.on1(p), t.on2(p)), 0.01);
            nearest = std::min(nearest, to_polyline(t.touch, x.pts));
            for (size_t q : {(size_t)0, x.pts.size() - 1}) {
                bool at_singular = false;
                for (const t_v& sp : t.singular) at_singular = at_singular || vdistance(sp, x.pts[q]) < 0.15;
                EXPECT_TRUE(at_singular || on_border(x.uv1[q], x.uv2[q])) << q;
            }
        }
        EXPECT_LT(nearest, 0.005);
    }
}

// ---- Degenerate pairs ------------------------------------------------------------------------

struct Degenerate {
    const char* name;
    std::function<List()> a, b;
};

TEST_F(SurfaceIntersections, DegeneratePairsEndWithinTheirBoundedSteps)
{
    const t_v X = v3(1, 0, 0), Y = v3(0, 1, 0), O = v3(0, 0, 0);
    const Degenerate cases[] = {
        {"tangent plane-sphere", [=] { return plane_list(v3(-2, -2, 1), X, Y, 1); }, [=] { return sphere_list(O, 1, 0); }},
        {"internally tangent cylinders", [] { return cylinder_list(1, -2, 4, false, 0); },
         [] {
             List l = cylinder_list(0.5, -2, 4, false, 1);
             for (auto& p : l.patches) {
                 for (size_t i = 0; i < p.poles.size(); i += 4) p.poles[i] += 0.5 * p.poles[i + 3];
                 p.bind();
                 fit_box(p);
             }
             return l;
         }},
        {"coincident patches", [=] { return plane_list(v3(-2, -2, 0), X, Y, 1); }, [=] { return plane_list(v3(-2, -2, 0), X, Y, 1); }},
        {"zero-area patch", [=] { return plane_list(v3(0.5, 0.5, 0), v3(0, 0, 0), v3(0, 0, 0), 1); },
         [=] { return sphere_list(O, 1, 1); }},
        {"branch through a corner", [=] { return plane_list(v3(0, 0, 0), X, Y, 1); },
         [=] { return plane_list(v3(-2, 2, -2), v3(1, -1, 0), v3(0, 0, 1), 1); }},
    };
    for (const Degenerate& d : cases) {
        SCOPED_TRACE(d.name);
        List a = d.a(), b = d.b();
        Results r(a.nu, a.nv, b.nu, b.nv);
        int nbr = -1;
        double tol[4];
        const double t = intersect(a, b, r, &nbr, tol);
        EXPECT_LT(t, 60.0);
        EXPECT_FALSE(abort_consulte());
        int total = 0;
        for (const Branch& x : r.branches()) {
            EXPECT_LE(x.pts.size(), 5000u);
            total++;
        }
        EXPECT_EQ(nbr, total);
        for (double v : tol) EXPECT_TRUE(std::isfinite(v));
        std::printf("%-30s %d branches %.2fs\n", d.name, nbr, t);
    }
}

// ---- Blends --------------------------------------------------------------------------------

// Two planes through the x axis at theta, the blend of radius r on the side of the wedge: every
// section has |P1 - C| = |P2 - C| = r, P1 and P2 on their planes, M at r from C on the bisector.
TEST_F(SurfaceIntersections, BlendOfTwoPlanesAtAnAngle)
{
    for (double theta : {0.8, M_PI / 2, 2.2}) {
        const double r = 0.3;
        const t_v w = v3(0, std::cos(theta), std::sin(theta));
        List a = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 1, 0), 1);
        List b = plane_list(v3(-2, 0, 0), v3(1, 0, 0), w, 1);
        Results res(1, 1, 1, 1, 1);
        int nbr = -1;
        EXPECT_LT(blend(r, r, a, 0, b, 1, res, &nbr), 60.0);
        EXPECT_FALSE(abort_consulte());
        ASSERT_EQ(nbr, 1) << theta;
        const Branch x = res.branches()[0];
        ASSERT_GE(x.pts.size(), 4u);
        for (size_t q = 0; q < x.pts.size(); q++) {
            const double* s12 = &x.sect[12 * q];
            const t_v P1 = v3(s12[0], s12[1], s12[2]), P2 = v3(s12[3], s12[4], s12[5]), M = v3(s12[6], s12[7], s12[8]),
                      C = v3(s12[9], s12[10], s12[11]);
            EXPECT_NEAR(vdistance(P1, C), r, 0.01) << theta << " " << q;
            EXPECT_NEAR(vdistance(P2, C), r, 0.01);
            EXPECT_NEAR(vdistance(M, C), r, 0.01);
            EXPECT_NEAR(P1.x[2], 0, 1e-9);
            EXPECT_NEAR(P2.x[1] * w.x[2] - P2.x[2] * w.x[1], 0, 1e-9);
            EXPECT_NEAR(std::atan2(M.x[2], M.x[1]), theta / 2, 0.02);
            EXPECT_NEAR(std::atan2(C.x[2], C.x[1]), theta / 2, 0.02);
        }
    }
}

// ---- Result arrays and the branch count at the scratch capacity ------------------------------

TEST_F(SurfaceIntersections, BranchCountStopsAtTheScratchCapacityAndRaisesTheFlag)
{
    // The plane cuts the sphere patch in one branch: no room keeps none, room for one keeps it.
    List a = plane_list(v3(-2, -2, 0.3), v3(1, 0, 0), v3(0, 1, 0), 1), b = sphere_list(v3(0, 0, 0), 1, 1);
    t_surface s1{0.0, a.get()[0][0], 0}, s2{0.0, b.get()[0][0], 0};
    const int keep = MAXELT_gen;
    int* nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv1 = nullptr, **uv2 = nullptr;
    t_faces* f1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_faces* f2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    su_facet(&s1, 6, 48, f1);
    su_facet(&s2, 6, 48, f2);
    // A scratch of 0 curves: the first branch found raises the flag and nothing is written.
    MAXELT_gen = 0;
    int nbc = -1;
    run_inter(&s1, &s2, f1, f2, &nbc, &nbp, &pts, &tgt, &uv1, &uv2);
    MAXELT_gen = keep;
    EXPECT_EQ(nbc, 0);
    EXPECT_EQ(nbp, nullptr);
    EXPECT_FALSE(abort_consulte());
    // Capacity 1 keeps the one branch.
    MAXELT_gen = 1;
    run_inter(&s1, &s2, f1, f2, &nbc, &nbp, &pts, &tgt, &uv1, &uv2);
    MAXELT_gen = keep;
    ASSERT_EQ(nbc, 1);
    const int n = nbp[0];
    EXPECT_GT(n, 10);
    freeC(pts[0], mtl_taille_points(n, 0)), freeC(tgt[0], mtl_taille_tangentes(n));
    freeC(uv1[0], mtl_taille_uv(n)), freeC(uv2[0], mtl_taille_uv(n));
    freeC(nbp, mtl_taille_nbp(1));
    for (double** t : {pts, tgt, uv1, uv2}) freeC(t, mtl_taille_branches(1));
    ads_dispose(reinterpret_cast<char*>(f1), sizeof(t_faces));
    ads_dispose(reinterpret_cast<char*>(f2), sizeof(t_faces));
}

// ---- Small pieces of the engine --------------------------------------------------------------

TEST_F(SurfaceIntersections, ToleranceOfAResultLeavesOutCurvesOfOnePoint)
{
    // One curve of 3 points, (0, 0), (0.1, 0), (0.3, 0) on patch 1, and a curve of one point.
    double a[6] = {0, 0, 0.1, 0, 0.3, 0}, b[6] = {0, 0, 0, 0, 0, 0}, c[2] = {0.7, 0.7};
    double* uv1[2] = {a, c};
    double* uv2[2] = {b, c};
    int nbp[2] = {3, 1};
    int nbc = 2;
    int* l3 = &nbc;
    int** l2 = &l3;
    int*** l1 = &l2;
    int* p3 = nbp;
    int** q3 = &p3;
    int*** q2 = &q3;
    int**** q1 = &q2;
    double** u3 = uv1;
    double*** u2 = &u3;
    double**** u1 = &u2;
    double***** u0 = &u1;
    double** v3_ = uv2;
    double*** v2 = &v3_;
    double**** v1 = &v2;
    double***** v0 = &v1;
    double tol[4];
    evalue_tolerance_inter_raccord(1, 1, 1, 1, &l1, &q1, &u0, &v0, tol);
    EXPECT_DOUBLE_EQ(tol[0], 0.075);
    EXPECT_DOUBLE_EQ(tol[1], 0.2);
    EXPECT_DOUBLE_EQ(tol[2], 0);
    EXPECT_DOUBLE_EQ(tol[3], 0);
}

TEST_F(SurfaceIntersections, IndexBoxesAndStepLimits)
{
    t_hycube h;
    hycube_ini(&h);
    const t_4i x{{1, 2, 3, 4}}, y{{1, 2, 3, 5}};
    EXPECT_FALSE(a_p_hycube(x, h));
    hycube_contient(x, &h);
    EXPECT_TRUE(a_p_hycube(x, h));
    EXPECT_FALSE(a_p_hycube(y, h));
    EXPECT_EQ(bz_nfacet1(2, 4), 4);
    EXPECT_EQ(bz_nfacet1(9, 4), 24);
    t_cube c{{v3(0, 0, 0), v3(1, 2, 2)}};
    EXPECT_DOUBLE_EQ(cube_taille(c), 3);
}

// Two coincident planes are tangent everywhere: the step fails, measures no curvature, and
// suggests the straight sag length aleph over the safety divisor, as a converged step would.
TEST_F(SurfaceIntersections, AFailedStepSuggestsItsSagLengthOverTheSafetyDivisor)
{
    List a = plane_list(v3(-2, -2, 0), v3(1, 0, 0), v3(0, 1, 0), 1);
    t_surface s1{0.0, a.get()[0][0], 0}, s2 = s1;
    t_faces* f1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_faces* f2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    su_facet(&s1, 6, 48, f1);
    su_facet(&s2, 6, 48, f2);
    t_contexte_isu* ctx = sui_create(1, 1, 12, 0.05, 0.01, 100.0, 0.002, 0.12, 0.3, 0.1, 0.05);
    ASSERT_NE(ctx, nullptr);
    sui_charge_surfaces(ctx, nullptr, nullptr, &s1, &s2, 0, f1, f2);
    ctx->courant->ui = q4(0.5, 0.5, 0.5, 0.5);
    ctx->courant->pos = v3(0, 0, 0);
    ctx->courant->direct = v3(1, 0, 0);
    ctx->courant->pas = 0.1;
    double pas_reel = 0;
    t_q maxui = q4(1, 1, 1, 1), minui = qzero;
    EXPECT_FALSE(su_inter_step(ctx, rayon_nul, &pas_reel, &maxui, &minui));
    EXPECT_DOUBLE_EQ(ctx->courant->pas, aleph / 1.2);
    // The views hold their own offsets again.
    EXPECT_EQ(sui_giv_surface(ctx, 1)->rp, 0.0);
    sui_detruit(&ctx, 0);
    reset_abort_consulte();
    ads_dispose(reinterpret_cast<char*>(f1), sizeof(t_faces));
    ads_dispose(reinterpret_cast<char*>(f2), sizeof(t_faces));
}

// An evolving run given no branch searches nothing and hands back nulls.
TEST_F(SurfaceIntersections, AnEvolvingRunWithNoBranchSearchesNothing)
{
    List a = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 1, 0), 1);
    List b = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 0, 1), 1);
    t_surface s1{0.0, a.get()[0][0], 0}, s2{0.0, b.get()[0][0], 1};
    t_faces* f1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_faces* f2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    su_facet(&s1, 6, 48, f1);
    su_facet(&s2, 6, 48, f2);
    int nbc = -1;
    int* nbp = reinterpret_cast<int*>(1);
    double **pts = nullptr, **tgt = nullptr, **uv1 = nullptr, **uv2 = nullptr;
    run_arrondi_evolutif(&s1, &s2, f1, f2, 0.2, 0.4, 1, &nbc, &nbp, &pts, &tgt, &uv1, &uv2, nullptr, 0);
    EXPECT_EQ(nbc, 0);
    EXPECT_EQ(nbp, nullptr);
    EXPECT_EQ(pts, nullptr);
    EXPECT_FALSE(abort_consulte());
    ads_dispose(reinterpret_cast<char*>(f1), sizeof(t_faces));
    ads_dispose(reinterpret_cast<char*>(f2), sizeof(t_faces));
}

// ---- Blends on curved patches and evolving blends ---------------------------------------------

struct Section {
    t_v p1, p2, m, c;
};

std::vector<Section> sections(const Branch& x)
{
    std::vector<Section> r;
    for (size_t q = 0; q < x.pts.size(); q++) {
        const double* s12 = &x.sect[12 * q];
        r.push_back(Section{v3(s12[0], s12[1], s12[2]), v3(s12[3], s12[4], s12[5]), v3(s12[6], s12[7], s12[8]),
                            v3(s12[9], s12[10], s12[11])});
    }
    return r;
}

// A cylinder of radius 1 standing on the plane z = 0, the blend of radius r round its foot: the
// centres on the circle of radius 1 + r at height r, the contact points on the plane at radius
// 1 + r and on the cylinder at height r.
TEST_F(SurfaceIntersections, BlendOfAPlaneAndACylinder)
{
    const double r = 0.25;
    List a = plane_list(v3(-2, -2, 0), v3(1, 0, 0), v3(0, 1, 0), 1);
    List b = single(analytic(12, v3(0, 0, 0), v3(0, 2, 0), v3(1, 0, 0)));
    Results res(1, 1, 1, 1, 1);
    int nbr = -1;
    EXPECT_LT(blend(r, r, a, 0, b, 1, res, &nbr), 60.0);
    EXPECT_FALSE(abort_consulte());
    ASSERT_GE(nbr, 1);
    size_t points = 0;
    for (const Branch& x : res.branches())
        for (const Section& q : sections(x)) {
            points++;
            EXPECT_NEAR(std::hypot(q.c.x[0], q.c.x[1]), 1 + r, 0.01);
            EXPECT_NEAR(q.c.x[2], r, 0.01);
            EXPECT_NEAR(q.p1.x[2], 0, 1e-9);
            EXPECT_NEAR(std::hypot(q.p1.x[0], q.p1.x[1]), 1 + r, 0.01);
            EXPECT_NEAR(std::hypot(q.p2.x[0], q.p2.x[1]), 1, 1e-9);
            EXPECT_NEAR(q.p2.x[2], r, 0.01);
            EXPECT_NEAR(vdistance(q.m, q.c), r, 0.01);
        }
    EXPECT_GT(points, 20u);
}

// Two perpendicular planes as 2 x 2 lists whose patch borders cross the spine at x = 0 and x = 1:
// a chain of three branches from x = -1 to x = 2. The group protocol (evaluation per surface
// pair, one chaining, computation per surface pair) gives every section the linear law 2 -> 4
// at its place along the whole chain.
TEST_F(SurfaceIntersections, EvolvingBlendOverAChainOfThreeBranches)
{
    List a = flat(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 2, 0), 2);   // z = 0, x in [-2, 2], split at x = 0
    List b = flat(v3(-1, 0, 0), v3(1, 0, 0), v3(0, 0, 2), 2);   // y = 0, x in [-1, 3], split at x = 1
    type_branche** tab = nullptr;
    int nb = 0;
    const auto t0 = std::chrono::steady_clock::now();
    {
        Results none(2, 2, 2, 2, 1);
        calcul_evalue_raccord_surface_multi(0, 0, 2, 4, 1, a.get(), 0, b.get(), 1, 2, 2, 2, 2, none.nbc(), none.nbp(),
                                            none.pts(), none.tgt(), none.uv1(), none.uv2(), &nb, &tab);
        EXPECT_EQ(none.branches().size(), 0u);
    }
    ASSERT_EQ(nb, 3);
    ASSERT_EQ(traite_tableau_branche(nb, tab), 0);
    double total = 0;
    for (int i = 0; i < nb; i++) {
        EXPECT_EQ(tab[i]->nocourbe, 0);
        total += tab[i]->long_unit;
    }
    EXPECT_NEAR(total, 3, 0.05);
    Results res(2, 2, 2, 2, 1);
    int nbr = -1;
    double tol[4];
    calcul_raccord_surface_multi(2, 4, 1, a.get(), 0, b.get(), 1, 2, 2, 2, 2, res.nbc(), res.nbp(), res.pts(), res.tgt(),
                                 res.uv1(), res.uv2(), &nbr, tol, tab, nb);
    desalloue_tableau_branche(nb, tab);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 60.0);
    EXPECT_FALSE(abort_consulte());
    ASSERT_EQ(nbr, 3);
    // The law runs one way or the other along x; which end is 2 follows the chaining.
    std::vector<std::pair<double, double>> xr;
    for (const Branch& x : res.branches())
        for (const Section& q : sections(x)) {
            const double R = (vdistance(q.p1, q.c) + vdistance(q.p2, q.c)) / 2;
            EXPECT_NEAR(q.c.x[1], R, 0.02);  // at R from y = 0
            EXPECT_NEAR(q.c.x[2], R, 0.02);  // and from z = 0
            xr.push_back({q.c.x[0], R});
        }
    ASSERT_GT(xr.size(), 10u);
    double up = 0, down = 0;
    for (const auto& [x, R] : xr) {
        up = std::max(up, std::fabs(R - (2 + 2 * (x + 1) / 3)));
        down = std::max(down, std::fabs(R - (4 - 2 * (x + 1) / 3)));
    }
    EXPECT_LT(std::min(up, down), 0.05) << up << " " << down;
}

// The single evolving blend makes its own evaluation pass and chaining, refacets with the law and
// marches each pair with its records: the same chain of three branches, the same law.
TEST_F(SurfaceIntersections, SingleEvolvingBlendChainsItsOwnBranches)
{
    List a = flat(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 2, 0), 2);
    List b = flat(v3(-1, 0, 0), v3(1, 0, 0), v3(0, 0, 2), 2);
    Results res(2, 2, 2, 2, 1);
    int nbr = -1;
    EXPECT_LT(blend(2, 4, a, 0, b, 1, res, &nbr), 60.0);
    EXPECT_FALSE(abort_consulte());
    ASSERT_EQ(nbr, 3);
    double up = 0, down = 0;
    for (const Branch& x : res.branches())
        for (const Section& q : sections(x)) {
            const double R = (vdistance(q.p1, q.c) + vdistance(q.p2, q.c)) / 2, t = (q.c.x[0] + 1) / 3;
            up = std::max(up, std::fabs(R - (2 + 2 * t)));
            down = std::max(down, std::fabs(R - (4 - 2 * t)));
        }
    EXPECT_LT(std::min(up, down), 0.05) << up << " " << down;
}

// The blend along a curve gives the centres: three doubles a point, at r from both planes.
TEST_F(SurfaceIntersections, BlendAsTheCurveOfItsCentres)
{
    const double r = 0.3, theta = 1.1;
    const t_v w = v3(0, std::cos(theta), std::sin(theta));
    List a = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 1, 0), 1);
    List b = plane_list(v3(-2, 0, 0), v3(1, 0, 0), w, 1);
    Results res(1, 1, 1, 1, 0);
    int nbr = -1;
    double tol[4];
    calcul_raccord_surface_courbe(r, r, 0, a.get(), 0, b.get(), 1, 1, 1, 1, 1, res.nbc(), res.nbp(), res.pts(),
                                  res.tgt(), res.uv1(), res.uv2(), &nbr, tol);
    ASSERT_EQ(nbr, 1);
    const Branch x = res.branches()[0];
    ASSERT_GE(x.pts.size(), 4u);
    for (const t_v& c : x.pts) {
        EXPECT_NEAR(c.x[2], r, 0.01);
        EXPECT_NEAR(c.x[1] * w.x[2] - c.x[2] * w.x[1], r, 0.01);
    }
    EXPECT_NEAR(std::fabs(x.pts.front().x[0] - x.pts.back().x[0]), 4, 1e-3);
}

// An evolving run over two records of one pair: the first asks a radius of 3, for which the two
// unit patches hold no blend, the second a radius of 0.3. The first is passed over and the second
// is still marched.
TEST_F(SurfaceIntersections, AnEvolvingRunPassesOverARecordItCannotFind)
{
    List a = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 0.25, 0), 1);  // z = 0, y in [0, 1]
    List b = plane_list(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 0, 0.25), 1);  // y = 0, z in [0, 1]
    t_surface s1{0.0, a.get()[0][0], 0}, s2{0.0, b.get()[0][0], 1};
    t_faces* f1 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_faces* f2 = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    t_surface o1 = s1, o2 = s2;
    su_set_offset(&o1, 0.3), su_set_offset(&o2, 0.3);
    su_facet(&o1, 6, 48, f1);
    su_facet(&o2, 6, 48, f2);
    double deb[3] = {-2, 0.3, 0.3}, fin[3] = {2, 0.3, 0.3};
    type_branche** tab = nullptr;
    int nb = 0;
    ASSERT_EQ(ajoute_une_branche(0, 0, 0, 0, 0, 0, 4, deb, fin, &tab, &nb), 0);
    ASSERT_EQ(ajoute_une_branche(0, 0, 0, 0, 0, 0, 4, deb, fin, &tab, &nb), 0);
    tab[0]->pour_deb = 1, tab[0]->pour_tot = 0;  // radius 3 all along
    tab[1]->pour_deb = 0, tab[1]->pour_tot = 0;  // radius 0.3 all along
    int nbc = -1;
    int* nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv1 = nullptr, **uv2 = nullptr;
    run_arrondi_evolutif(&s1, &s2, f1, f2, 0.3, 3.0, 1, &nbc, &nbp, &pts, &tgt, &uv1, &uv2, tab, nb);
    EXPECT_FALSE(abort_consulte());
    ASSERT_EQ(nbc, 1);
    const int n = nbp[0];
    ASSERT_GE(n, 4);
    for (int i = 0; i < n; i++) {
        const double* q = pts[0] + 12 * i;
        EXPECT_NEAR(q[10], 0.3, 0.01);  // the centre at 0.3 from y = 0
        EXPECT_NEAR(q[11], 0.3, 0.01);  // and from z = 0
    }
    freeC(pts[0], mtl_taille_points(n, 1)), freeC(tgt[0], mtl_taille_tangentes(n));
    freeC(uv1[0], mtl_taille_uv(n)), freeC(uv2[0], mtl_taille_uv(n));
    freeC(nbp, mtl_taille_nbp(1));
    for (double** t : {pts, tgt, uv1, uv2}) freeC(t, mtl_taille_branches(1));
    desalloue_tableau_branche(nb, tab);
    ads_dispose(reinterpret_cast<char*>(f1), sizeof(t_faces));
    ads_dispose(reinterpret_cast<char*>(f2), sizeof(t_faces));
}

}  // namespace

namespace {

using namespace mtltest;

// Allocator increments smaller than one facet grid (the database's defaults when its limits file
// is missing): every entry point reports the memory error, each pair holds 0 branches, nothing
// is kept and no run aborts; with room again the same pair is found.
class SmallAllocator : public ::testing::Test {
protected:
    void SetUp() override
    {
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        int_su_su_init();
        traces_ = mtl_traces;
        mtl_traces = 0;
        ASSERT_EQ(alloue_allocC(128000, 1000), 0);
        ASSERT_LT(decoupable_allocC(), sizeof(t_faces));
        before_ = bdtest::bytes_in_use();
    }
    void TearDown() override
    {
        EXPECT_EQ(bdtest::bytes_in_use(), before_) << "bytes kept by the engine";
        desalloue_allocC();
        reset_abort_consulte();
        mtl_traces = traces_;
    }
    int traces_ = 1;
    int64_t before_ = 0;
};

TEST_F(SmallAllocator, EntryPointsReportAGridThatCannotBeAllocated)
{
    const t_v O = v3(0, 0, 0);
    for (int entree = 0; entree < 3; entree++) {
        SCOPED_TRACE(entree);
        List a = sphere_list(O, 1, 0), b = cylinder_list(0.5, -2, 4, false, 0);
        Results r(a.nu, a.nv, b.nu, b.nv, entree == 1);
        int nbr = -1;
        double tol[4] = {-1, -1, -1, -1};
        int code = -1;
        if (entree == 0)
            code = calcul_intersection_surface(a.get(), 0, b.get(), 0, a.nu, a.nv, b.nu, b.nv, r.nbc(), r.nbp(),
                                               r.pts(), r.tgt(), r.uv1(), r.uv2(), &nbr, tol);
        else if (entree == 1)
            code = calcul_raccord_surface(0.2, 0.2, 0, a.get(), 0, b.get(), 0, a.nu, a.nv, b.nu, b.nv, r.nbc(),
                                          r.nbp(), r.pts(), r.tgt(), r.uv1(), r.uv2(), &nbr, tol);
        else
            code = calcul_raccord_surface_courbe(0.2, 0.2, 0, a.get(), 0, b.get(), 0, a.nu, a.nv, b.nu, b.nv,
                                                 r.nbc(), r.nbp(), r.pts(), r.tgt(), r.uv1(), r.uv2(), &nbr, tol);
        EXPECT_EQ(code, MTL_ERR_MEMOIRE);
        EXPECT_EQ(nbr, 0);
        EXPECT_TRUE(r.branches().empty());
        for (double v : tol) EXPECT_EQ(v, 0);
        EXPECT_FALSE(abort_consulte());
    }
}

TEST(LargeAllocator, TheSamePairIsFoundWithRoomForItsGrids)
{
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    int_su_su_init();
    const int traces = mtl_traces;
    mtl_traces = 0;
    ASSERT_EQ(alloue_allocC(4000000, 4), 0);
    {
        List a = sphere_list(v3(0, 0, 0), 1, 0), b = cylinder_list(0.5, -2, 4, false, 0);
        Results r(a.nu, a.nv, b.nu, b.nv);
        int nbr = -1;
        double tol[4];
        EXPECT_EQ(calcul_intersection_surface(a.get(), 0, b.get(), 0, a.nu, a.nv, b.nu, b.nv, r.nbc(), r.nbp(),
                                              r.pts(), r.tgt(), r.uv1(), r.uv2(), &nbr, tol),
                  0);
        EXPECT_GT(nbr, 0);
    }
    desalloue_allocC();
    reset_abort_consulte();
    mtl_traces = traces;
}

}  // namespace
