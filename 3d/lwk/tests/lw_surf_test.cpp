// Surfaces, patches and polyhedra of a real database as kit primitives: random pole patches,
// rational or not, against the patch evaluator of the surfaces library at random (u, v); quadric
// patches with and without contours, their trimming points and the kit's quadric against the
// same evaluator; the unit square's copy dropped; polyhedra by the edge table, closed ones
// facing out; memory failing at every step with nothing stored and every block given back.
#include "lw_ecran.h"

#include "lw_rnd.h"

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "bd_cou.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_elr.h"
#include "bd_his.h"
#include "su_cal_f.h"
#include "tk_lpg.h"
#include "tk_typ.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using V3 = std::array<double, 3>;

double dist(const V3& a, const V3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

template <class T> T* copie_c(const std::vector<T>& v)
{
    if (v.empty())
        return nullptr;
    T* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    std::copy(v.begin(), v.end(), p);
    return p;
}

// A patch of the tests: its kind, poles (3 + rat doubles each, u fastest), knots and contours.
struct Carreau {
    int cas = 1, nbpu = 0, nbpv = 0, degu = 0, degv = 0;
    std::vector<double> poles, ku, kv;
    std::vector<std::vector<double>> contours; // (u, v) pairs, closed (last point the first)
    int rat() const { return cas == 2 || cas == 4 ? 1 : 0; }
    // As the evaluator of the surfaces library takes it (the arrays are this record's).
    CARREAU vue()
    {
        CARREAU c;
        init_carreau(&c);
        c.cas = cas, c.rat = rat(), c.nbpu = nbpu, c.nbpv = nbpv, c.degu = degu, c.degv = degv;
        c.nbnu = int(ku.size()), c.nbnv = int(kv.size());
        c.adrpts = poles.data();
        c.adrnou = ku.empty() ? nullptr : ku.data();
        c.adrnov = kv.empty() ? nullptr : kv.data();
        return c;
    }
};

// The patch as a new one-patch surface element of plane 0.
int element_surface(const Carreau& p)
{
    const int n = aj_bdd_elt();
    e_type(109 + std::min(p.cas, 16), n);
    e_plan(0, n);
    e_exis(n);
    EXPECT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.rat = p.rat(), s.cas = p.cas, s.nb = 8, s.nbu = 5, s.nbv = 5;
    EXPECT_EQ(e_struct_surface(&s, n), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = p.cas, c.rat = p.rat(), c.nbpu = p.nbpu, c.nbpv = p.nbpv, c.degu = p.degu, c.degv = p.degv;
    c.nbnu = int(p.ku.size()), c.nbnv = int(p.kv.size());
    c.adrpts = copie_c(p.poles);
    c.adrnou = copie_c(p.ku);
    c.adrnov = copie_c(p.kv);
    c.nbcl = int(p.contours.size());
    if (c.nbcl > 0) {
        std::vector<int32_t> nbp;
        for (const auto& k : p.contours)
            nbp.push_back(int32_t(k.size() / 2));
        c.adrnbp = copie_c(nbp);
        c.adrlim = static_cast<double**>(mallocC(unsigned(c.nbcl * sizeof(double*))));
        for (int k = 0; k < c.nbcl; k++)
            c.adrlim[k] = copie_c(p.contours[size_t(k)]);
    }
    EXPECT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    e_stock(n);
    return n;
}

// A random pole patch of kind cas, its knots clamped on [0, 1].
Carreau patch_aleatoire(std::mt19937& g, int cas)
{
    std::uniform_int_distribution<int> deg(1, 4), plus(0, 3);
    std::uniform_real_distribution<double> x(-1, 1), w(0.4, 2.5);
    Carreau p;
    p.cas = cas;
    const bool spline = cas >= 3;
    p.degu = deg(g), p.degv = deg(g);
    p.nbpu = p.degu + 1 + (spline ? plus(g) : 0), p.nbpv = p.degv + 1 + (spline ? plus(g) : 0);
    if (spline) {
        auto noeuds = [&](int n, int d) {
            std::vector<double> k(size_t(d + 1), 0.0);
            for (int i = 1; i <= n - d - 1; i++)
                k.push_back(double(i) / (n - d));
            k.insert(k.end(), size_t(d + 1), 1.0);
            return k;
        };
        p.ku = noeuds(p.nbpu, p.degu), p.kv = noeuds(p.nbpv, p.degv);
    }
    for (int j = 0; j < p.nbpv; j++)
        for (int i = 0; i < p.nbpu; i++) {
            const double wt = p.rat() ? w(g) : 1.0;
            const double q[3] = {100.0 * i + 20 * x(g), 100.0 * j + 20 * x(g), 40 * x(g)};
            for (double c : q)
                p.poles.push_back(c * wt);
            if (p.rat())
                p.poles.push_back(wt);
        }
    return p;
}

std::vector<double> carre_unite() { return {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}; }

std::vector<double> cercle(double cx, double cy, double r, int n)
{
    std::vector<double> c;
    for (int i = 0; i <= n; i++)
        c.insert(c.end(), {cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)});
    return c;
}

bool dans(const std::vector<std::vector<double>>& boucles, double x, double y)
{
    bool in = false;
    for (const auto& l : boucles) {
        const size_t n = l.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            if ((l[2 * i + 1] > y) != (l[2 * j + 1] > y) &&
                x < (l[2 * j] - l[2 * i]) * (y - l[2 * i + 1]) / (l[2 * j + 1] - l[2 * i + 1]) + l[2 * i])
                in = !in;
    }
    return in;
}

struct Maillage {
    std::vector<V3> v;
    std::vector<std::array<double, 2>> uv;
    std::vector<uint32_t> t;
};

Maillage maillage(LiPrimitive p)
{
    Maillage m;
    const int32_t nv = rkit_primitive_vertices(p, nullptr, 0);
    std::vector<double> x(3 * size_t(std::max(nv, 0))), uv(2 * size_t(std::max(nv, 0)));
    rkit_primitive_vertices(p, x.data(), nv);
    rkit_primitive_uv(p, uv.data(), nv);
    for (int32_t i = 0; i < nv; i++) {
        m.v.push_back({x[3 * i], x[3 * i + 1], x[3 * i + 2]});
        m.uv.push_back({uv[2 * i], uv[2 * i + 1]});
    }
    const int32_t nt = rkit_primitive_triangles(p, nullptr, 0);
    m.t.resize(3 * size_t(std::max(nt, 0)));
    rkit_primitive_triangles(p, m.t.data(), nt);
    return m;
}

// The tessellation's point at (u, v), on the triangle whose (u, v) holds it.
bool point_maillage(const Maillage& m, double u, double v, V3& out)
{
    for (size_t q = 0; q < m.t.size(); q += 3) {
        const auto &a = m.uv[m.t[q]], &b = m.uv[m.t[q + 1]], &c = m.uv[m.t[q + 2]];
        const double d = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (d == 0)
            continue;
        const double l1 = ((u - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (v - a[1])) / d;
        const double l2 = ((b[0] - a[0]) * (v - a[1]) - (u - a[0]) * (b[1] - a[1])) / d;
        if (l1 < -1e-12 || l2 < -1e-12 || l1 + l2 > 1 + 1e-12)
            continue;
        for (size_t k = 0; k < 3; k++)
            out[k] = m.v[m.t[q]][k] * (1 - l1 - l2) + m.v[m.t[q + 1]][k] * l1 + m.v[m.t[q + 2]][k] * l2;
        return true;
    }
    return false;
}

class SurfacePrimitives : public lwtest::DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        reinit_tout_etat();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[indice_passerelle_bdd()] = tolC;
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        // A piece emptied during the test opened the display cache: it goes before the tables.
        ferme_bdd_dra();
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    // The primitive of a converter's one reference.
    static LiPrimitive seule(LiReference r)
    {
        EXPECT_NE(r, 0u);
        EXPECT_EQ(LiPrimitiveReferenceGetNext(r), r);
        return LiPrimitiveReferenceGetPrimitive(r);
    }
};

// Pole patches of the four kinds with random poles, weights and knots: one B-spline patch on
// [0, 1] x [0, 1], one-sided, whose every point is the surfaces library's point and whose
// tessellation lies within its tolerance of it at random (u, v); the normals agree too.
TEST_F(SurfacePrimitives, PolePatchesAgreeWithThePatchEvaluator)
{
    std::mt19937 g(4321);
    std::uniform_real_distribution<double> r01(0, 1);
    for (int k = 0; k < 16; k++) {
        const int cas = 1 + k % 4;
        Carreau p = patch_aleatoire(g, cas);
        SCOPED_TRACE("kind " + std::to_string(cas) + " trial " + std::to_string(k));
        const int n = element_surface(p);
        LiReference l = 0;
        ASSERT_EQ(surface_zor_lwk_prim(n, -1, &l, 0), 0);
        const LiPrimitive prim = seule(l);
        EXPECT_EQ(rkit_primitive_sidedness(prim), 1);
        _data d{};
        ASSERT_EQ(LiPrimitiveGetProperty(prim, LI_PROPERTY_BOUNDS, &d), LI_STATUS_OK);
        const double* b = static_cast<const double*>(d.value.p);
        EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{0, 1, 0, 1}));
        const CARREAU c = p.vue();
        const Maillage m = maillage(prim);
        const double tol = rkit_primitive_tolerance(prim);
        double pire = 0, pire_normale = 0;
        for (int s = 0; s < 150; s++) {
            const double u = r01(g), v = r01(g);
            V3 e{}, en{}, kp{}, kn{}, mp{};
            ASSERT_EQ(point_carreau(c, u, v, e.data()), 1);
            ASSERT_EQ(rkit_surface_point(prim, u, v, kp.data(), kn.data()), LI_STATUS_OK);
            EXPECT_LT(dist(e, kp), 1e-9 * 500) << u << " " << v;
            ASSERT_TRUE(point_maillage(m, u, v, mp));
            pire = std::max(pire, dist(mp, e));
            if (point_normale_carreau(c, u, v, e.data(), en.data()) == 0)
                pire_normale = std::max(pire_normale, 1 - std::fabs(en[0] * kn[0] + en[1] * kn[1] + en[2] * kn[2]));
        }
        EXPECT_LE(pire, tol);
        EXPECT_LT(pire_normale, 1e-6);
        LiPrimitiveReferenceDestroy(l, 1);
    }
}

// The quadric patches: P0 the centre or base, P2 - P0 the radius r along the first axis, P1 - P0
// the height (the minor radius of a torus). Without contours the kit's quadric lies on the
// patch's surface; with them, every trimming point of (u, v) names the patch's point at (u, v),
// and the kit keeps it exactly when the contours hold it.
TEST_F(SurfacePrimitives, QuadricPatchesAndTheirTrimmingPoints)
{
    const V3 p0 = {10, -20, 5}, p1 = {10, -5, 5}, p2 = {40, -20, 5};
    const std::vector<std::vector<double>> trous = {carre_unite(), cercle(0.5, 0.5, 0.2, 40)};
    std::mt19937 g(99);
    std::uniform_real_distribution<double> r01(0, 1);
    for (int cas : {11, 12, 13, 14})
        for (bool limite : {false, true}) {
            SCOPED_TRACE("kind " + std::to_string(cas) + (limite ? " with contours" : ""));
            Carreau p;
            p.cas = cas, p.nbpu = 3, p.nbpv = 1;
            p.poles = {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]};
            if (limite)
                p.contours = trous;
            const int n = element_surface(p);
            LiReference l = 0;
            rkit_journal(1);
            ASSERT_EQ(surface_zor_lwk_prim(n, -1, &l, 0), 0);
            std::set<std::string> appels;
            for (int j = 0; j < rkit_journal_size(); j++)
                appels.insert(rkit_journal_at(j));
            rkit_journal(0);
            const LiPrimitive prim = seule(l);
            EXPECT_EQ(appels.count("LiPrimitiveLinearTrimming"), limite ? 1u : 0u);
            EXPECT_EQ(appels.count("LiPrimitiveGetProperty"), limite ? 1u : 0u);
            const CARREAU c = p.vue();
            _data d{};
            ASSERT_EQ(LiPrimitiveGetProperty(prim, LI_PROPERTY_BOUNDS, &d), LI_STATUS_OK);
            const double* b = static_cast<const double*>(d.value.p);
            const double v0 = b[2], dv = b[3] - b[2];
            for (int s = 0; s < 200; s++) {
                const double u = r01(g), v = r01(g);
                V3 e{}, k{}, kn{};
                ASSERT_EQ(point_carreau(c, u, v, e.data()), 1);
                if (limite) {
                    const double ku = v, kv = cas == 14 ? v0 + (1 - u) * dv : v0 + u * dv;
                    ASSERT_EQ(rkit_surface_point(prim, ku, kv, k.data(), kn.data()), LI_STATUS_OK);
                    EXPECT_LT(dist(e, k), 1e-3) << u << " " << v;
                    const double bord = std::fabs(std::hypot(u - 0.5, v - 0.5) - 0.2);
                    if (bord > 1e-3) {
                        EXPECT_EQ(rkit_surface_keeps(prim, ku, kv), dans(trous, u, v) ? 1 : 0) << u << " " << v;
                    }
                } else {
                    // The patch's point lies on the kit's quadric: it is the kit's point of
                    // some (u, v); found by its own equation from P0, P1, P2.
                    const double r = 30, h = 15;
                    const V3 q = {e[0] - p0[0], e[1] - p0[1], e[2] - p0[2]};
                    // The frame: x along P2 - P0, n = x cross unit(P1 - P0) = z.
                    const double rr = std::hypot(q[0], q[1]);
                    double ecart = 0;
                    switch (cas) {
                    case 11: ecart = std::hypot(q[0], q[1], q[2]) - r; break;
                    case 12: ecart = rr - r; break;
                    case 13: ecart = rr - r * (1 - q[2] / h); break;
                    default: ecart = std::hypot(rr - r, q[2]) - h;
                    }
                    EXPECT_LT(std::fabs(ecart), 1e-9 * 100) << u << " " << v;
                    // And every vertex of the kit's tessellation lies on the same surface.
                    if (s == 0) {
                        const Maillage m = maillage(prim);
                        for (const V3& x : m.v) {
                            const V3 w = {x[0] - p0[0], x[1] - p0[1], x[2] - p0[2]};
                            const double wr = std::hypot(w[0], w[1]);
                            const double f = cas == 11   ? std::hypot(w[0], w[1], w[2]) - r
                                             : cas == 12 ? wr - r
                                             : cas == 13 ? wr - r * (1 - w[2] / h)
                                                         : std::hypot(wr - r, w[2]) - h;
                            ASSERT_LT(std::fabs(f), 1e-9 * 100);
                        }
                    }
                }
            }
            LiPrimitiveReferenceDestroy(l, 1);
        }
}

// A pole patch limited by the unit square and a copy of it keeps one loop (the copy taken out,
// the even-odd rule keeping the whole square); nested contours keep their islands.
TEST_F(SurfacePrimitives, TheUnitSquaresCopyIsDroppedAndHolesKept)
{
    std::mt19937 g(5);
    struct Cas {
        const char* quoi;
        std::vector<std::vector<double>> contours;
        std::vector<std::vector<double>> attendu; // the loops the kit must keep
    };
    const std::vector<double> trou = cercle(0.5, 0.5, 0.3, 48), ile = cercle(0.5, 0.5, 0.1, 24);
    const Cas cas[] = {{"the square and its copy", {carre_unite(), carre_unite()}, {carre_unite()}},
                       {"a hole", {carre_unite(), trou}, {carre_unite(), trou}},
                       {"an island in a hole", {carre_unite(), trou, carre_unite(), ile}, {carre_unite(), trou, ile}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Carreau p = patch_aleatoire(g, 3);
        p.contours = c.contours;
        const int n = element_surface(p);
        LiReference l = 0;
        ASSERT_EQ(surface_zor_lwk_prim(n, -1, &l, 0), 0);
        const LiPrimitive prim = seule(l);
        for (double u = 0.013; u < 1; u += 0.05)
            for (double v = 0.017; v < 1; v += 0.05)
                EXPECT_EQ(rkit_surface_keeps(prim, u, v), dans(c.attendu, u, v) ? 1 : 0) << u << " " << v;
        LiPrimitiveReferenceDestroy(l, 1);
    }
    // The list of limitation polygons itself.
    LPG3 lpg;
    PG3lpginit(&lpg);
    for (int k = 0; k < 3; k++) {
        PG3 pg;
        pg.close = 1, pg.n = 5;
        P3 pts[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
        if (k == 1)
            for (P3& q : pts)
                q.x = 0.2 + 0.5 * q.x, q.y = 0.2 + 0.5 * q.y;
        pg.p = pts;
        PG3lpgappend(&pg, &lpg);
    }
    ASSERT_EQ(preparer_lpgcl_pour_lwk(&lpg), 0);
    EXPECT_EQ(lpg.n, 2);
    PG3lpgfree(&lpg);
}

// A surface element with no surface, or of a kind no surface has: 155, nothing stored and no
// primitive made.
TEST_F(SurfacePrimitives, UnreadableSurfacesAndOtherKinds)
{
    LiReference l = 0;
    const int vide = aj_bdd_elt();
    e_type(110, vide);
    e_exis(vide);
    EXPECT_EQ(surface_zor_lwk_prim(vide, -1, &l, 0), 155);
    EXPECT_EQ(l, 0u);
    Carreau p;
    p.cas = 7, p.nbpu = 3, p.nbpv = 1;
    p.poles.assign(9, 1.0);
    const int autre = element_surface(p);
    const int vivantes = rkit_live(LI_KIND_PRIMITIVE);
    EXPECT_EQ(surface_zor_lwk_prim(autre, -1, &l, 0), 155);
    EXPECT_EQ(l, 0u);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes);
}

// A polyhedron element from its points, edges (pairs of point offsets, 3 x the index) and faces
// (offsets in the edge array of their first edges).
int element_polyedre(const std::vector<V3>& pts, const std::vector<std::array<int, 2>>& aretes,
                     const std::vector<std::array<int, 3>>& faces)
{
    const int n = aj_bdd_elt();
    e_type(80, n);
    e_plan(0, n);
    e_exis(n);
    cre_pol(n);
    std::vector<double> s;
    for (const V3& p : pts)
        s.insert(s.end(), p.begin(), p.end());
    std::vector<int32_t> a, f;
    for (const auto& e : aretes)
        a.insert(a.end(), {3 * e[0], 3 * e[1]});
    for (const auto& q : faces)
        f.insert(f.end(), {2 * q[0], 2 * q[1], 2 * q[2]});
    e_adrpol(0, int(pts.size()), s.empty() ? nullptr : copie_c(s), n);
    e_adrpol(1, int(aretes.size()), a.empty() ? nullptr : copie_c(a), n);
    e_adrpol(2, int(faces.size()), f.empty() ? nullptr : copie_c(f), n);
    e_stock(n);
    return n;
}

// Two triangles sharing an edge, their edges stored both ways: one mesh of two faces whose
// corners follow the table of the first two edges; a polyhedron too small gives 1, nothing.
TEST_F(SurfacePrimitives, PolyhedraFollowTheirFirstTwoEdges)
{
    const std::vector<V3> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    struct Cas {
        const char* quoi;
        std::vector<std::array<int, 2>> aretes;
        std::array<int, 6> attendu;
    };
    // Faces: edges 0, 1, 2 and 2, 3, 4.
    const Cas cas[] = {{"a1 = b0, then a0 = b0", {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {0, 1, 2, 0, 2, 3}},
                       {"a0 = b0", {{1, 0}, {1, 2}, {0, 2}, {0, 3}, {3, 2}}, {0, 1, 2, 2, 0, 3}},
                       {"a0 = b1", {{1, 0}, {2, 1}, {2, 0}, {3, 2}, {3, 0}}, {0, 1, 2, 0, 2, 3}},
                       {"none, then a0 = b1", {{0, 1}, {2, 3}, {2, 0}, {1, 2}, {3, 0}}, {0, 1, 2, 0, 2, 1}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int n = element_polyedre(pts, c.aretes, {{0, 1, 2}, {2, 3, 4}});
        LiReference l = 0;
        ASSERT_EQ(lwk_transf_polyhedres(n, -1, &l, 0), 0);
        const LiPrimitive m = seule(l);
        std::vector<uint32_t> t(6);
        ASSERT_EQ(rkit_primitive_triangles(m, t.data(), 2), 2);
        const std::vector<uint32_t> attendu(c.attendu.begin(), c.attendu.end());
        EXPECT_EQ(t, attendu);
        EXPECT_EQ(rkit_primitive_sidedness(m), 1);
        LiPrimitiveReferenceDestroy(l, 1);
    }
    struct Petit {
        const char* quoi;
        size_t points, aretes, faces;
    };
    for (const Petit& p : {Petit{"two points", 2, 3, 1}, Petit{"two edges", 3, 2, 1}, Petit{"no face", 3, 3, 0}}) {
        std::vector<V3> q(pts.begin(), pts.begin() + long(p.points));
        std::vector<std::array<int, 2>> a;
        for (size_t k = 0; k < p.aretes; k++)
            a.push_back({int(k % p.points), int((k + 1) % p.points)});
        std::vector<std::array<int, 3>> f(p.faces, {0, 1, 2});
        const int n = element_polyedre(q, a, f);
        LiReference l = 0;
        const int vivantes = rkit_live(LI_KIND_PRIMITIVE);
        EXPECT_EQ(lwk_transf_polyhedres(n, -1, &l, 0), 1) << p.quoi;
        EXPECT_EQ(l, 0u) << p.quoi;
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes) << p.quoi;
    }
}

// A closed polyhedron (an octahedron) whose faces run round their outward normal: every
// triangle of the mesh faces out.
TEST_F(SurfacePrimitives, AClosedPolyhedronFacesOut)
{
    const std::vector<V3> pts = {{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {0, 0, -10}};
    const std::vector<std::array<int, 3>> tri = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                                 {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    std::vector<std::array<int, 2>> aretes;
    std::vector<std::array<int, 3>> faces;
    for (const auto& t : tri) {
        const int e = int(aretes.size());
        aretes.insert(aretes.end(), {{t[0], t[1]}, {t[1], t[2]}, {t[2], t[0]}});
        faces.push_back({e, e + 1, e + 2});
    }
    const int n = element_polyedre(pts, aretes, faces);
    LiReference l = 0;
    ASSERT_EQ(lwk_transf_polyhedres(n, -1, &l, 0), 0);
    const LiPrimitive m = seule(l);
    std::vector<double> v(18);
    ASSERT_EQ(rkit_primitive_vertices(m, v.data(), 6), 6);
    std::vector<uint32_t> t(24);
    ASSERT_EQ(rkit_primitive_triangles(m, t.data(), 8), 8);
    for (int k = 0; k < 8; k++) {
        const double* a = &v[3 * t[3 * k]];
        const double* b = &v[3 * t[3 * k + 1]];
        const double* c = &v[3 * t[3 * k + 2]];
        const V3 e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const V3 nn = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const V3 centre = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        EXPECT_GT(nn[0] * centre[0] + nn[1] * centre[1] + nn[2] * centre[2], 0) << "face " << k;
    }
    LiPrimitiveReferenceDestroy(l, 1);
}

// Memory failing at every step of a trimmed pole patch's and of a polyhedron's conversion:
// either the whole primitive, or one of the Part's codes with nothing stored, no primitive
// left and every block of the allocator given back.
TEST_F(SurfacePrimitives, MemoryFailingAtEveryStepStoresNothing)
{
    // Many poles and short contours: the kit's pole array, as large as the projected copy, is
    // the last large block asked for.
    Carreau p;
    p.cas = 4, p.nbpu = p.nbpv = 15, p.degu = p.degv = 3;
    for (std::vector<double>* k : {&p.ku, &p.kv}) {
        k->assign(4, 0.0);
        for (int i = 1; i < 12; i++)
            k->push_back(i / 12.0);
        k->insert(k->end(), 4, 1.0);
    }
    for (int j = 0; j < 15; j++)
        for (int i = 0; i < 15; i++)
            p.poles.insert(p.poles.end(), {10.0 * i, 10.0 * j, 3.0 * std::sin(i + j), 1.0});
    p.contours = {carre_unite(), cercle(0.5, 0.5, 0.25, 12)};
    const int surface = element_surface(p);
    std::vector<V3> pts;
    std::vector<std::array<int, 2>> aretes;
    std::vector<std::array<int, 3>> faces;
    for (int k = 0; k < 400; k++) {
        pts.push_back({double(k), double(k % 7), double(k % 3)});
        if (k >= 2) {
            const int e = int(aretes.size());
            aretes.insert(aretes.end(), {{k - 2, k - 1}, {k - 1, k}, {k, k - 2}});
            faces.push_back({e, e + 1, e + 2});
        }
    }
    const int polyedre = element_polyedre(pts, aretes, faces);
    struct Conversion {
        const char* quoi;
        int (*f)(int, int, void*, int);
        int element;
        std::set<int> codes;
    };
    Conversion conversions[] = {{"surface", surface_zor_lwk_prim, surface, {}},
                                {"polyhedron", lwk_transf_polyhedres, polyedre, {}}};
    for (Conversion& c : conversions) {
        SCOPED_TRACE(c.quoi);
        std::vector<std::pair<void*, unsigned>> pris;
        testing::internal::CaptureStdout();
        for (unsigned t = 1u << 16; t >= 8; t /= 2)
            for (void* q; (q = mallocC(t));)
                pris.push_back({q, t});
        // One large block filled again with small ones, given back one at a time from the end,
        // so that the room grows 64 bytes a step.
        const auto grand = std::find_if(pris.begin(), pris.end(), [](const auto& b) { return b.second == 1u << 16; });
        ASSERT_NE(grand, pris.end());
        freeC(grand->first, grand->second);
        pris.erase(grand);
        std::vector<std::pair<void*, unsigned>> petits;
        for (void* q; (q = mallocC(64));)
            petits.push_back({q, 64});
        pris.insert(pris.end(), petits.begin(), petits.end());
        testing::internal::GetCapturedStdout();
        bool entier = false;
        while (!pris.empty() && !entier) {
            freeC(pris.back().first, pris.back().second);
            pris.pop_back();
            const batest::EtatAllocateur avant = batest::etat_allocateur();
            const int vivantes = rkit_live(LI_KIND_PRIMITIVE);
            LiReference l = 0;
            testing::internal::CaptureStdout();
            const int r = c.f(c.element, -1, &l, 0);
            testing::internal::GetCapturedStdout();
            c.codes.insert(r);
            if (r == 0) {
                EXPECT_NE(l, 0u);
                LiPrimitiveReferenceDestroy(l, 1);
                entier = true;
            } else {
                EXPECT_EQ(l, 0u) << r;
                EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes) << r;
            }
            EXPECT_TRUE(batest::etat_allocateur() == avant) << r;
        }
        for (const auto& [q, t] : pris)
            freeC(q, t);
        EXPECT_TRUE(entier);
    }
    EXPECT_TRUE(conversions[0].codes.count(TK_MEMOIRE));
    EXPECT_TRUE(conversions[0].codes.count(1)) << ::testing::PrintToString(conversions[0].codes);
    EXPECT_TRUE(conversions[1].codes.count(-1010));
    for (int r : conversions[0].codes)
        EXPECT_TRUE(r == 0 || r == 1 || r == TK_MEMOIRE) << r;
    for (int r : conversions[1].codes)
        EXPECT_TRUE(r == 0 || r == -1010) << r;
}

// A curved bicubic patch with a round hole and a closed polyhedron written as a piece file and
// read back: both give the same primitives as before, the hole kept. The piece is left in
// ZV_SHOT_DIR when it is set, for the program to open.
TEST_F(SurfacePrimitives, APieceOfATrimmedPatchAndAPolyhedronReadsBack)
{
    Carreau p;
    p.cas = 1, p.nbpu = p.nbpv = 4;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            p.poles.insert(p.poles.end(), {-150 + 70.0 * i, -100 + 70.0 * j, (i == 1 || i == 2) && (j == 1 || j == 2) ? 60.0 : 0.0});
    p.contours = {carre_unite(), cercle(0.5, 0.5, 0.22, 48)};
    const int surface = element_surface(p);
    e_plan(1, surface);
    const std::vector<V3> pts = {{160, 40, 0}, {60, 40, 0}, {110, 90, 0}, {110, -10, 0}, {110, 40, 50}, {110, 40, -50}};
    const std::vector<std::array<int, 3>> tri = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                                 {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    std::vector<std::array<int, 2>> aretes;
    std::vector<std::array<int, 3>> faces;
    for (const auto& t : tri) {
        const int e = int(aretes.size());
        aretes.insert(aretes.end(), {{t[0], t[1]}, {t[1], t[2]}, {t[2], t[0]}});
        faces.push_back({e, e + 1, e + 2});
    }
    const int polyedre = element_polyedre(pts, aretes, faces);
    e_plan(1, polyedre);
    // Shown in the windows as drawn elements are: seen, coloured, on layer 1, with their boxes.
    double boite_s[6] = {-150, -100, 0, 60, 110, 60}, boite_p[6] = {60, -10, -50, 160, 90, 50};
    for (auto [e, b, couleur] : {std::tuple{surface, boite_s, 3}, std::tuple{polyedre, boite_p, 5}}) {
        e_visu(e);
        e_color(couleur, e);
        e_couche(1, e);
        e_tabfca(3, 2, b, e);
    }
    auto convertis = [](int e, int type) {
        LiReference l = 0;
        EXPECT_EQ(type == 80 ? lwk_transf_polyhedres(e, -1, &l, 1) : surface_zor_lwk_prim(e, -1, &l, 1), 0);
        const LiPrimitive q = seule(l);
        std::vector<double> v(3 * size_t(std::max(0, rkit_primitive_vertices(q, nullptr, 0))));
        rkit_primitive_vertices(q, v.data(), int32_t(v.size() / 3));
        std::vector<int32_t> garde;
        for (double u = 0.02; u < 1; u += 0.05)
            for (double w = 0.03; w < 1; w += 0.05)
                garde.push_back(type == 80 ? 1 : rkit_surface_keeps(q, u, w));
        LiPrimitiveReferenceDestroy(l, 1);
        return std::make_pair(v, garde);
    };
    const auto s_avant = convertis(surface, 110), p_avant = convertis(polyedre, 80);
    EXPECT_NE(std::count(s_avant.second.begin(), s_avant.second.end(), 0), 0) << "the hole";
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "SURFACES.PCE", "SURFACES.SAT", ""), 1);
    if (const char* garde = getenv("ZV_SHOT_DIR"))
        lwtest::fs::copy_file(dir_ / "SURFACES.PCE", lwtest::fs::path(garde) / "SURFACES.PCE",
                              lwtest::fs::copy_options::overwrite_existing);
    suppression_bdd();
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "SURFACES.PCE", "SURFACES.SAT", lu), 1);
    int s2 = -1, p2 = -1;
    for (int e = 0; !fin_elt(e); ++e) {
        if (valid_elt(e) && l_type(e) == 80)
            p2 = e;
        if (valid_elt(e) && l_type(e) == 110)
            s2 = e;
    }
    ASSERT_GE(s2, 0);
    ASSERT_GE(p2, 0);
    EXPECT_EQ(convertis(s2, 110), s_avant);
    EXPECT_EQ(convertis(p2, 80), p_avant);
}

// A Coons patch of four straight edges round the square 100 x 100: a list of one-sided
// triangles that cover the square once, all facing the same way, their corners on the patch.
TEST_F(SurfacePrimitives, ACoonsPatchBecomesTrianglesCoveringIt)
{
    const int n = aj_bdd_elt();
    e_type(114, n);
    e_plan(0, n);
    e_exis(n);
    ASSERT_TRUE(cre_sur(n));
    SURF su;
    init_surface(&su);
    su.nbcu = su.nbcv = 1, su.rat = 0, su.cas = 5, su.nb = 8, su.nbu = 5, su.nbv = 5;
    ASSERT_EQ(e_struct_surface(&su, n), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = 5, c.nbpu = 8, c.nbpv = 1;
    for (int k = 0; k < 4; k++)
        c.casi[k] = 1, c.nbpi[k] = 2, c.nbni[k] = 0, c.degi[k] = 1;
    // The edges v = 0, u = 1, v = 1 and u = 0, round the square.
    const std::vector<double> bords = {0, 0, 0, 100, 0, 0, 100, 0, 0, 100, 100, 0,
                                       100, 100, 0, 0, 100, 0, 0, 100, 0, 0, 0, 0};
    c.adrpts = copie_c(bords);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    e_stock(n);
    LiReference l = 0;
    ASSERT_EQ(surface_zor_lwk_prim(n, -1, &l, 0), 0);
    ASSERT_NE(l, 0u);
    double aire = 0;
    int haut = 0, bas = 0, triangles = 0;
    LiReference q = l;
    do {
        const LiPrimitive t = LiPrimitiveReferenceGetPrimitive(q);
        EXPECT_EQ(rkit_primitive_sidedness(t), 1);
        double v[9];
        ASSERT_EQ(rkit_primitive_vertices(t, v, 3), 3);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(v[3 * k + 2], 0, 1e-6);
            EXPECT_GE(v[3 * k], -1e-6);
            EXPECT_LE(v[3 * k], 100 + 1e-6);
            EXPECT_GE(v[3 * k + 1], -1e-6);
            EXPECT_LE(v[3 * k + 1], 100 + 1e-6);
        }
        const double z = (v[3] - v[0]) * (v[7] - v[1]) - (v[6] - v[0]) * (v[4] - v[1]);
        aire += std::fabs(z) / 2;
        haut += z > 0, bas += z < 0;
        triangles++;
        q = LiPrimitiveReferenceGetNext(q);
    } while (q != l);
    EXPECT_GT(triangles, 1);
    EXPECT_NEAR(aire, 10000, 1e-6);
    EXPECT_TRUE(haut == 0 || bas == 0) << haut << " up, " << bas << " down";
    LiPrimitiveReferenceDestroy(l, 1);
}

} // namespace
