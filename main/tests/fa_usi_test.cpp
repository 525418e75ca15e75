// Vertical lines dropped onto polyhedra: every hit against a brute-force ray/triangle test on
// random height fields with walls, points taken at random, on vertices and on edges; the
// heights raised only upwards; appends that run out of memory; the trace drawn on a private X
// server and its exchange buffers.
#include "fa_usi.h"

#include "gr_sym_test.h"

#include <random>

#include "agc_dia.h"
#include "ba_sta.h"
#include "bdd.h"
#include "gr_gfx.h"
#include "zvco.h"
#include "ba_alloc_test.h"
#include "fa_mesh.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "tk_test.h"

namespace {

using fatest::Tri;

class MachiningTrace : public PolyBase {};

// A height field over [x0, x0 + n] x [y0, y0 + n], unit squares split along either diagonal,
// with a vertical wall standing on its lower side.
std::vector<Tri> champ(std::mt19937& g, int n, double x0, double y0)
{
    std::uniform_real_distribution<double> h(-2, 2);
    std::vector<double> z((size_t)(n + 1) * (n + 1));
    for (double& v : z)
        v = h(g);
    auto p = [&](int i, int j) { return P3{x0 + i, y0 + j, z[(size_t)i * (n + 1) + j]}; };
    std::vector<Tri> t;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            if (g() % 2) {
                t.push_back({p(i, j), p(i + 1, j), p(i + 1, j + 1)});
                t.push_back({p(i, j), p(i + 1, j + 1), p(i, j + 1)});
            } else {
                t.push_back({p(i, j), p(i + 1, j), p(i, j + 1)});
                t.push_back({p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)});
            }
        }
    t.push_back({P3{x0, y0, -5}, P3{x0 + n, y0, -5}, P3{x0 + n, y0, 5}});
    return t;
}

// The upward ray from (x, y, -1000) against the triangle (Moller-Trumbore): the height where it
// meets it, with the barycentric coordinates telling how many of them vanish. zeros = -1: no
// contact (outside, or the ray runs in the triangle's plane).
struct Rayon {
    int zeros = -1;
    double z = 0;
};
Rayon rayon(const Tri& t, double x, double y)
{
    const double o[3] = {x, y, -1000}, d[3] = {0, 0, 1};
    const double e1[3] = {t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z};
    const double e2[3] = {t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
    const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-12)
        return {};
    const double s[3] = {o[0] - t[0].x, o[1] - t[0].y, o[2] - t[0].z};
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
    const double w = 1 - u - v;
    const double eps = 1e-12;
    if (u < -eps || v < -eps || w < -eps)
        return {};
    Rayon r;
    r.zeros = (std::fabs(u) <= eps) + (std::fabs(v) <= eps) + (std::fabs(w) <= eps);
    r.z = o[2] + (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    return r;
}

// Lists of polyhedra: lph[k][l] the triangles of polyhedron l of LPH k.
struct Scene {
    std::vector<std::vector<std::vector<Tri>>> tris;
    LLPH llph = PHllph0;
    explicit Scene(std::vector<std::vector<std::vector<Tri>>> t) : tris(std::move(t))
    {
        EXPECT_EQ(PHllphalloc((int)tris.size(), &llph), 0);
        for (size_t k = 0; k < tris.size(); k++)
            for (const auto& ph : tris[k])
                fatest::ajoute_polyedre(ph, &llph.l[k]);
    }
    ~Scene() { PHllphfree(&llph); }
};

struct Impact {
    int k, l, m;
    double z;
};

// The expected hits of a point: every triangle the ray meets inside or on an edge, not at a
// vertex, in the order LPH, polyhedron, face.
std::vector<Impact> attendus(const Scene& s, double x, double y)
{
    std::vector<Impact> r;
    for (size_t k = 0; k < s.tris.size(); k++)
        for (size_t l = 0; l < s.tris[k].size(); l++)
            for (size_t m = 0; m < s.tris[k][l].size(); m++) {
                const Rayon h = rayon(s.tris[k][l][m], x, y);
                if (h.zeros == 0 || h.zeros == 1)
                    r.push_back({(int)k, (int)l, (int)m, h.z});
            }
    return r;
}

// The outputs shaped after the paths.
struct Sorties {
    LLLI faces = Tllli0;
    LLPG3 hits = PG3llpg0;
    explicit Sorties(const LPG3& paths)
    {
        for (int i = 0; i < paths.n; i++) {
            LLI fl = Tlli0;
            LPG3 hl = PG3lpg0;
            for (int j = 0; j < paths.l[i].n; j++) {
                LI vide = Tli0;
                PG3 pv = PG3pg0;
                EXPECT_EQ(TlliappendC(&vide, &fl), 0);
                EXPECT_EQ(PG3lpgappendC(&pv, &hl), 0);
            }
            EXPECT_EQ(TllliappendC(&fl, &faces), 0);
            EXPECT_EQ(PG3llpgappendC(&hl, &hits), 0);
            TllifreeC(&fl);
            PG3lpgfreeC(&hl);
        }
    }
    ~Sorties()
    {
        TlllifreeC(&faces);
        PG3llpgfreeC(&hits);
    }
};

struct Chemins {
    LPG3 l = PG3lpg0;
    explicit Chemins(const std::vector<std::vector<P3>>& pts)
    {
        for (const auto& c : pts) {
            PG3 pg = PG3pg0;
            for (P3 p : c)
                EXPECT_EQ(PG3pgappendC(p, &pg), 0);
            EXPECT_EQ(PG3lpgappendC(&pg, &l), 0);
            PG3pgfreeC(&pg);
        }
    }
    ~Chemins() { PG3lpgfreeC(&l); }
};

TEST_F(MachiningTrace, EveryHitAgreesWithARayTriangleTest)
{
    std::mt19937 g(81);
    for (int essai = 0; essai < 4; essai++) {
        SCOPED_TRACE(essai);
        // Two LPHs: the first holds two fields side by side, the second one overlapping them.
        Scene s({{champ(g, 3, 0, 0), champ(g, 3, 3, 0)}, {champ(g, 4, 1, 1)}});
        std::uniform_real_distribution<double> ux(-1, 7), uy(-1, 6);
        std::vector<std::vector<P3>> pts(3);
        for (int k = 0; k < 150; k++)
            pts[0].push_back(P3{ux(g), uy(g), 0});
        // Vertices and middles of the grid's edges and diagonals, exact in binary.
        for (int i = -1; i <= 14; i++)
            for (int j = -1; j <= 12; j++)
                pts[1 + (i + j) % 2].push_back(P3{i * 0.5, j * 0.5, 99});
        Chemins c(pts);
        Sorties o(c.l);
        ASSERT_EQ(projeter_lpg_sur_llph(s.llph, c.l, &o.faces, &o.hits), 0);
        int bords = 0, sommets = 0;
        for (int i = 0; i < c.l.n; i++)
            for (int j = 0; j < c.l.l[i].n; j++) {
                const P3 p = c.l.l[i].p[j];
                const std::vector<Impact> a = attendus(s, p.x, p.y);
                const LI& f = o.faces.l[i].l[j];
                const PG3& h = o.hits.l[i].l[j];
                ASSERT_EQ(f.n, 3 * (int)a.size()) << p.x << " " << p.y;
                ASSERT_EQ(h.n, (int)a.size());
                for (size_t q = 0; q < a.size(); q++) {
                    EXPECT_EQ(f.l[3 * q], a[q].k);
                    EXPECT_EQ(f.l[3 * q + 1], a[q].l);
                    EXPECT_EQ(f.l[3 * q + 2], a[q].m);
                    EXPECT_EQ(h.p[q].x, p.x);
                    EXPECT_EQ(h.p[q].y, p.y);
                    EXPECT_NEAR(h.p[q].z, a[q].z, 1e-9);
                }
                for (size_t k = 0; k < s.tris.size(); k++)
                    for (const auto& ph : s.tris[k])
                        for (const Tri& t : ph) {
                            const Rayon r = rayon(t, p.x, p.y);
                            bords += r.zeros == 1;
                            sommets += r.zeros >= 2;
                        }
            }
        // The grid points really fall on edges and vertices.
        EXPECT_GT(bords, 100);
        EXPECT_GT(sommets, 100);
    }
}

// A point on the edge two faces share is in both, at one height; on their common vertex it is
// in neither; under a wall or outside every box it collects nothing.
TEST_F(MachiningTrace, EdgesVerticesWallsAndEmptyPoints)
{
    const P3 a{0, 0, 1}, b{2, 0, 3}, c{2, 2, 5}, d{0, 2, 3};
    Scene s({{{{a, b, c}, {a, c, d}, {P3{0, 0, 0}, P3{2, 0, 0}, P3{1, 0, 4}}}}});
    struct Case {
        double x, y;
        std::vector<int> faces;
        double z;
    } cases[] = {
        {1, 1, {0, 0, 0, 0, 0, 1}, 3},  // the diagonal
        {2, 2, {}, 0},                  // a vertex of both
        {0, 0, {}, 0},
        {1.5, 0.5, {0, 0, 0}, 3},       // inside the first
        {1, 0, {0, 0, 0}, 2},           // on the outer edge of the first, under the wall
        {5, 5, {}, 0},
    };
    std::vector<std::vector<P3>> pts(1);
    for (const Case& k : cases)
        pts[0].push_back(P3{k.x, k.y, 0});
    Chemins ch(pts);
    Sorties o(ch.l);
    ASSERT_EQ(projeter_lpg_sur_llph(s.llph, ch.l, &o.faces, &o.hits), 0);
    for (size_t j = 0; j < std::size(cases); j++) {
        SCOPED_TRACE(j);
        const LI& f = o.faces.l[0].l[j];
        ASSERT_EQ(f.n, (int)cases[j].faces.size());
        EXPECT_EQ(std::vector<int>(f.l, f.l + f.n), cases[j].faces);
        ASSERT_EQ(o.hits.l[0].l[j].n, f.n / 3);
        for (int q = 0; q < f.n / 3; q++)
            EXPECT_NEAR(o.hits.l[0].l[j].p[q].z, cases[j].z, 1e-12);
    }
}

// The heights are only ever raised, each on its own.
TEST_F(MachiningTrace, HeightsAreRaisedNeverLowered)
{
    Scene s({{{{P3{0, 0, 1}, P3{4, 0, 1}, P3{0, 4, 1}}}}});
    struct Case {
        double x, y, z1, z2, want1, want2;
    } cases[] = {
        {1, 1, -10, -10, 1, 1}, {1, 1, 5, -10, 5, 1}, {1, 1, -10, 5, 1, 5}, {3, 3, -10, -10, -10, -10},
    };
    for (const Case& c : cases) {
        double z1 = c.z1, z2 = c.z2;
        EXPECT_EQ(droite_face(&s.llph, 0, 0, 0, 0.5, 0.25, c.x, c.y, &z1, &z2), 0);
        EXPECT_EQ(z1, c.want1);
        EXPECT_EQ(z2, c.want2);
    }
}

// Appends that run out of memory stop with the toolkit's code; what came before stays.
TEST_F(MachiningTrace, AFailingAppendStopsWithItsCode)
{
    const P3 a{0, 0, 1}, b{2, 0, 3}, c{2, 2, 5}, d{0, 2, 3};
    Scene s({{{{a, b, c}, {a, c, d}}}});
    Chemins ch({{P3{1.5, 0.5, 0}, P3{1, 1, 0}, P3{0.5, 1.5, 0}}});
    Sorties o(ch.l);
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1u << 20; t >= 4; t /= 2)
        while (void* p = mallocC(t))
            pris.emplace_back(p, t);
    const int r = projeter_lpg_sur_llph(s.llph, ch.l, &o.faces, &o.hits);
    testing::internal::GetCapturedStdout();
    for (auto [p, t] : pris)
        freeC(p, t);
    EXPECT_EQ(r, TK_MEMOIRE);
    EXPECT_EQ(o.faces.l[0].l[0].n, 0);
    EXPECT_EQ(o.hits.l[0].l[0].n, 0);
    EXPECT_EQ(o.faces.l[0].l[1].n, 0);
}

// A mode that draws nothing sets the window and the plane of the exchange buffers and nothing
// else.
TEST_F(MachiningTrace, AnotherModeOnlySetsTheWindowAndThePlane)
{
    double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, pt[3] = {1, 1, 1}, ps[3] = {2, 2, 2};
    for (int mode : {0, 3, -1}) {
        for (int k = 0; k < 10; k++)
            bufi[k] = 100 + k;
        const int couleur = istate ? istate[IS_ATTR_COULEUR] : 0;
        EXPECT_EQ(tracer_usinage3d(v, pt, ps, mode, 7, 4), 0);
        for (int k = 0; k < 10; k++)
            EXPECT_EQ(bufi[k], k == 0 ? 1 : k == 2 ? 7 : 100 + k) << k;
        if (istate) {
            EXPECT_EQ(istate[IS_ATTR_COULEUR], couleur);
        }
    }
    for (int k = 0; k < 10; k++)
        bufi[k] = 0;
}

}  // namespace

namespace {

// The trace drawn on a private X server, its window showing plane 7.
class MachiningTraceScreen : public gxtest::Figures {
protected:
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        ancien_ = MAXELT_gen;
        MAXELT_gen = 64;
        ASSERT_NE(alloue_glo_elt(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        istate[IS_MODE_TRACE] = 0;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = n_;
        montre(n_, 7);
        montre(1, 7);
    }
    void TearDown() override
    {
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        Figures::TearDown();
    }
    void efface()
    {
        select_fenetre(n_);
        pixel_units();
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
    }
    int32_t ancien_ = 0;
};

// Mode 2 draws the segment of the first six values in the colour given, mode 1 a vector at pt;
// the exchange buffers are left empty.
TEST_F(MachiningTraceScreen, SegmentsAndVectors)
{
    double v[9] = {40, 60, 0, 240, 160, 0, 0, 0, 0}, pt[3] = {150, 150, 0}, ps[3] = {60, 30, 0};
    efface();
    EXPECT_EQ(tracer_usinage3d(v, pt, ps, 2, 7, 4), 0);
    settle();
    const auto vu = lit();
    ASSERT_FALSE(vu.empty());
    for (auto [x, y] : vu) {
        const double t = std::clamp(((x - 40) * 200.0 + (y - 60) * 100.0) / 50000.0, 0.0, 1.0);
        EXPECT_LT(std::hypot(x - 40 - 200 * t, y - 60 - 100 * t), 1.5) << x << " " << y;
    }
    const unsigned long c = at(140, 110);
    efface();
    sysattribut_tracer(0, 4, 0, 0, 0);
    xline(40, 60, 240, 160);
    settle();
    EXPECT_EQ(at(140, 110), c);
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(bufi[k], 0) << k;
    efface();
    EXPECT_EQ(tracer_usinage3d(v, pt, ps, 1, 7, 4), 0);
    settle();
    const auto vecteur = lit();
    EXPECT_FALSE(vecteur.empty());
    EXPECT_NE(vecteur, vu);
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(bufi[k], 0) << k;
}

}  // namespace
