// The Weiler clipping core and the overlay of polygon lists: snapping, the splits and links of
// the worked cases, region numbers of shared edges and vertex stars; random overlays of grid
// polygons against Clipper's union and point-in-polygon on the inputs; an exhausted allocator.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "su_test.h"
#include "bd_loc.h"
#include "po_wcor.h"
#include "po_wei.h"
#include "po_test.h"
#include "tk.h"

namespace {

using Pts = std::vector<P2>;

class WeilerCore : public sutest::Fixture {};

PG2 pg(const Pts& p)
{
    PG2 r = PG2pg0;
    for (const P2& q : p)
        PG2pgappend(q, &r);
    r.close = 1;
    return r;
}

// The list of those polygons, closed.
LPG2 liste(const std::vector<Pts>& v)
{
    LPG2 l = PG2lpg0;
    for (const Pts& p : v) {
        PG2 q = pg(p);
        PG2lpgappend(&q, &l);
        PG2pgfree(&q);
    }
    return l;
}

// A clockwise axis-aligned rectangle, closed.
Pts carre(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}; }

double aire(const PG2& p)
{
    double s = 0;
    for (int i = 0; i + 1 < p.n; i++)
        s += p.p[i].x * p.p[i + 1].y - p.p[i + 1].x * p.p[i].y;
    return s / 2;
}

struct Overlay {
    LPG2 ext = PG2lpg0, couv = PG2lpg0;
    LLI num = Tlli0;
    int r = 0;
    Overlay(const std::vector<Pts>& polys, std::vector<int> flags = {})
    {
        LPG2 l = liste(polys);
        flags.resize(polys.size(), 0);
        r = PG2W_inter2(&l, LI{(int)flags.size(), flags.data()}, &ext, &couv, &num);
        PG2lpgfree(&l);
    }
    ~Overlay()
    {
        PG2lpgfree(&ext);
        PG2lpgfree(&couv);
        Tllifree(&num);
    }
};

// Two polygons as rings (region numbers 1 and 2), overlaid by the core; released at the end.
struct Paire {
    PG2 a = PG2pg0, b = PG2pg0;
    Contour *ca = nullptr, *cb = nullptr;
    LCONT in = LCONT0, out = LCONT0;
    int r = 0;
    Paire(const Pts& pa, const Pts& pb) : a(pg(pa)), b(pg(pb))
    {
        r = PG2_weiler(&a, &ca, 1, 0);
        if (!r)
            r = PG2_weiler(&b, &cb, 2, 0);
        LCONTappend(ca, &in), LCONTappend(cb, &in);
        if (!r)
            r = Weiler_inter_cont(in, &out);
    }
    ~Paire()
    {
        Weiler_lib_mem(in, &out);
        PG2pgfree(&a), PG2pgfree(&b);
    }
};

TEST_F(WeilerCore, SnapsNearTheSquareSides)
{
    PG2 p = pg({{0.00005, 0.5}, {0.99995, 0.5}, {0.5, 0.99995}, {0.00005, 0.5}});
    Contour* c = nullptr;
    ASSERT_EQ(PG2_weiler(&p, &c, 1, 0), 0);
    EXPECT_EQ(p.p[0].x, 0);
    EXPECT_EQ(p.p[1].x, 1);
    EXPECT_EQ(p.p[1].y, 0.5);
    EXPECT_EQ(p.p[2].y, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->prem->deb.x, 0);
    EXPECT_EQ(c->prem->suiv->suiv->suiv, c->prem) << "a ring of three edges";
    LCONT in = LCONT0, out = LCONT0;
    LCONTappend(c, &in);
    ASSERT_EQ(Weiler_inter_cont(in, &out), 0);
    EXPECT_EQ(out.n, 2);
    Weiler_lib_mem(in, &out);
    PG2pgfree(&p);
}

// The worked cases of the core, each as its records and region lists.
TEST_F(WeilerCore, WorkedCases)
{
    {
        SCOPED_TRACE("disjoint squares: four records, no split");
        Paire w(carre(0.1, 0.1, 0.3, 0.3), carre(0.5, 0.5, 0.7, 0.7));
        ASSERT_EQ(w.r, 0);
        EXPECT_EQ(w.out.n, 4);
        int n = 0;
        for (Edge* e = w.ca->prem; n == 0 || e != w.ca->prem; e = e->suiv)
            n++;
        EXPECT_EQ(n, 4);
    }
    {
        SCOPED_TRACE("crossing squares: the overlap alone is covered, by both");
        Overlay o({carre(0.1, 0.1, 0.5, 0.5), carre(0.3, 0.3, 0.7, 0.7)});
        ASSERT_EQ(o.r, 0);
        ASSERT_EQ(o.couv.n, 1);
        EXPECT_NEAR(aire(o.couv.l[0]), -0.04, 1e-12) << "clockwise";
        EXPECT_EQ(std::vector<int>(o.num.l[0].l, o.num.l[0].l + o.num.l[0].n), (std::vector<int>{1, 2}));
        ASSERT_EQ(o.ext.n, 1);
        EXPECT_NEAR(aire(o.ext.l[0]), -(0.16 + 0.16 - 0.04), 1e-12) << "the union's outline, clockwise";
    }
    {
        SCOPED_TRACE("disjoint squares: both covered");
        Overlay o({carre(0.1, 0.1, 0.3, 0.3), carre(0.5, 0.5, 0.7, 0.7)});
        ASSERT_EQ(o.r, 0);
        EXPECT_EQ(o.couv.n, 2);
        EXPECT_EQ(o.ext.n, 2);
    }
    {
        SCOPED_TRACE("a square and its hole: the hole's face exterior, counter-clockwise, after the outline");
        Pts trou = carre(0.3, 0.3, 0.5, 0.5);
        std::reverse(trou.begin(), trou.end());
        Overlay o({carre(0.1, 0.1, 0.7, 0.7), trou});
        ASSERT_EQ(o.r, 0);
        ASSERT_EQ(o.ext.n, 2);
        EXPECT_NEAR(aire(o.ext.l[0]), -0.36, 1e-12);
        EXPECT_NEAR(aire(o.ext.l[1]), 0.04, 1e-12);
    }
}

// A vertex of a triangle inside an edge of a square: that edge is split there, the star of the
// vertex holds four edges, counter-clockwise (the faces walk through it: square and triangle each
// covered alone, one outline of both).
TEST_F(WeilerCore, VertexOnAnEdgeMakesAStar)
{
    const Pts tri = {{0.5, 0.3}, {0.7, 0.5}, {0.7, 0.1}, {0.5, 0.3}};
    {
        Paire w(carre(0.1, 0.1, 0.5, 0.5), tri);
        ASSERT_EQ(w.r, 0);
        Contour* ca = w.ca;
        int n = 0;
        Edge* arrivee = nullptr;
        for (Edge* e = ca->prem; n == 0 || e != ca->prem; e = e->suiv, n++)
            if (e->fin.x == 0.5 && e->fin.y == 0.3)
                arrivee = e;
        EXPECT_EQ(n, 5) << "the right side split at the vertex";
        ASSERT_NE(arrivee, nullptr);
        // Around the vertex, from the arriving edge, the neighbours turn one way and come back.
        std::vector<Edge*> etoile;
        Edge* e = arrivee;
        int s = 1;
        for (int k = 0; k < 8; k++) {
            etoile.push_back(e);
            Edge* suivant = e->lien[s][1 - s];
            ASSERT_NE(suivant, nullptr);
            const int ns = suivant->lien[1 - s][1 - s] == e ? 1 - s : s;
            e = suivant, s = ns;
            if (e == arrivee)
                break;
        }
        EXPECT_EQ(etoile.size(), 4u);
    }
    Overlay o({carre(0.1, 0.1, 0.5, 0.5), tri});
    ASSERT_EQ(o.r, 0);
    ASSERT_EQ(o.couv.n, 2);
    double ext = 0;
    for (int i = 0; i < o.ext.n; i++)
        ext += aire(o.ext.l[i]);
    EXPECT_NEAR(ext, -(0.16 + 0.04), 1e-12);
}

// Two clockwise squares numbered 1 and 2 sharing an edge: the later copy is merged, the kept
// edge carries {1, 0} inside square 1 and {0, 2} on its other side.
TEST_F(WeilerCore, SharedEdgeIsMerged)
{
    Paire w(carre(0.1, 0.1, 0.3, 0.3), carre(0.3, 0.1, 0.5, 0.3));
    ASSERT_EQ(w.r, 0);
    Contour* ca = w.ca;
    Contour* cb = w.cb;
    // Square 1's edge along x = 0.3 runs from (0.3, 0.3) to (0.3, 0.1).
    Edge* k = nullptr;
    Edge* e = ca->prem;
    do {
        if (e->deb.x == 0.3 && e->fin.x == 0.3)
            k = e;
        e = e->suiv;
    } while (e != ca->prem);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(std::vector<int>(k->reg[0].l, k->reg[0].l + k->reg[0].n), (std::vector<int>{1, 0}));
    EXPECT_EQ(std::vector<int>(k->reg[1].l, k->reg[1].l + k->reg[1].n), (std::vector<int>{0, 2}));
    int fusionnes = 0;
    e = cb->prem;
    do {
        fusionnes += e->lien[0][0] == nullptr;
        e = e->suiv;
    } while (e != cb->prem);
    EXPECT_EQ(fusionnes, 1);
}

// Random overlays of 2 to 12 rectangles (40 to 50 in the last ten cases), their coordinates in
// thousandths (lines apart by more than the contact tolerance, 1e-4, or shared) or in tenths
// (shared edges and touching vertices everywhere): the exterior faces are the outline of the
// union (Clipper) with its holes, less the faces that lie inside a polygon without touching it;
// a point just inside each covered face lies in every polygon its numbers name.
void overlays_aleatoires(std::mt19937& rng_, bool grille)
{
    constexpr double E = 1e9;
    int echecs = 0;
    for (int k = 0; k < 60; k++) {
        const int n = k < 50 ? 2 + k % 11 : 40 + k % 11;
        std::uniform_int_distribution<int> g(grille ? 1 : 100, grille ? 9 : 900);
        std::vector<Pts> polys;
        ClipperLib::Clipper cl;
        ClipperLib::Paths chemins;
        for (int i = 0; i < n; i++) {
            int x0 = g(rng_), x1 = g(rng_), y0 = g(rng_), y1 = g(rng_);
            if (x0 == x1) x1 = x0 + 1;
            if (y0 == y1) y1 = y0 + 1;
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            const double d = grille ? 10.0 : 1000.0;
            polys.push_back(carre(x0 / d, y0 / d, x1 / d, y1 / d));
            ClipperLib::Path c;
            for (size_t j = 0; j + 1 < polys.back().size(); j++)
                c.push_back({(ClipperLib::cInt)std::llround(polys.back()[j].x * E), (ClipperLib::cInt)std::llround(polys.back()[j].y * E)});
            chemins.push_back(c);
        }
        cl.AddPaths(chemins, ClipperLib::ptSubject, true);
        ClipperLib::Paths uni;
        cl.Execute(ClipperLib::ctUnion, uni, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double attendue = 0;
        for (const auto& c : uni)
            attendue += ClipperLib::Area(c) / E / E;
        Overlay o(polys);
        if (o.r) {
            ADD_FAILURE() << k << " n " << n << ": " << o.r;
            echecs++;
            continue;
        }
        // A point just beside the first edge of a face, on the face's side: its right for a
        // covered face (as walked), its left for an exterior one (walked, then reversed).
        auto a_cote = [&](const PG2& p, double sens) {
            const P2 a = p.p[0], b = p.p[1];
            const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
            return ClipperLib::IntPoint{(ClipperLib::cInt)std::llround(((a.x + b.x) / 2 + sens * 1e-6 * dy / l) * E),
                                        (ClipperLib::cInt)std::llround(((a.y + b.y) / 2 - sens * 1e-6 * dx / l) * E)};
        };
        // An exterior face inside a polygon that does not bound it is left to the nesting of the
        // list intersections; the others are the outline of the union and its holes.
        double ext = 0;
        for (int i = 0; i < o.ext.n; i++) {
            const ClipperLib::IntPoint q = a_cote(o.ext.l[i], -1);
            bool dans = false;
            for (const auto& c : chemins)
                dans = dans || ClipperLib::PointInPolygon(q, c) != 0;
            if (!dans)
                ext += aire(o.ext.l[i]);
        }
        EXPECT_NEAR(-ext, attendue, 1e-9) << k << (grille ? " grid" : " general");
        for (int f = 0; f < o.couv.n; f++) {
            const ClipperLib::IntPoint q = a_cote(o.couv.l[f], 1);
            const LI& L = o.num.l[f];
            for (int m = 0; m < L.n; m++)
                EXPECT_EQ(ClipperLib::PointInPolygon(q, chemins[L.l[m] - 1]), 1) << k << " face " << f << " polygon " << L.l[m];
        }
    }
    EXPECT_EQ(echecs, 0);
}

TEST_F(WeilerCore, RandomOverlaysInThousandths) { overlays_aleatoires(rng_, false); }
TEST_F(WeilerCore, RandomOverlaysInTenths) { overlays_aleatoires(rng_, true); }

// The allocator filled up (the input polygons made before), then room of a growing size given
// back: the overlay either completes as with room to spare, or gives -12350 with every output
// empty and nothing left allocated.
TEST_F(WeilerCore, ExhaustedAllocatorGivesAnError)
{
    const std::vector<Pts> polys = {carre(0.1, 0.1, 0.5, 0.5), carre(0.3, 0.3, 0.7, 0.7), carre(0.2, 0.6, 0.6, 0.8)};
    const int attendus = Overlay(polys).couv.n;
    ASSERT_GT(attendus, 1);
    desalloue_allocC();
    int echoues = 0, reussis = 0;
    for (uint64_t place = 64; place < 24000; place += 384) {
        ASSERT_EQ(alloue_allocC(32000, 2), 0);
        LPG2 l = liste(polys);
        const auto pleins = potest::remplit_allocC(place);
        const uint64_t avant = potest::octets_libres();
        LPG2 ext = PG2lpg0, couv = PG2lpg0;
        LLI num = Tlli0;
        int zero[3] = {0, 0, 0};
        testing::internal::CaptureStdout();
        const int r = PG2W_inter2(&l, LI{3, zero}, &ext, &couv, &num);
        testing::internal::GetCapturedStdout();
        if (r == 0) {
            reussis++;
            EXPECT_EQ(couv.n, attendus) << place;
            PG2lpgfree(&ext), PG2lpgfree(&couv), Tllifree(&num);
        } else {
            echoues++;
            EXPECT_EQ(r, -12350) << place;
            EXPECT_EQ(ext.n + couv.n + num.n, 0) << place;
        }
        EXPECT_EQ(potest::octets_libres(), avant) << place;
        desalloue_allocC();
    }
    EXPECT_GT(echoues, 5);
    EXPECT_GT(reussis, 0);
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
}

// The same for the list entry points: a failed overlay is an error with no result, never an
// empty answer that reads as "no overlap".
TEST_F(WeilerCore, ListEntryPointsPassOnAnExhaustedAllocator)
{
    const std::vector<Pts> polys = {carre(0.1, 0.1, 0.5, 0.5), carre(0.3, 0.3, 0.7, 0.7), carre(0.2, 0.6, 0.6, 0.8)};
    auto lpg3 = [&](size_t de, size_t a) {
        LPG3 l = PG3lpg0;
        for (size_t i = de; i < a; i++) {
            PG3 q = PG3pg0;
            for (const P2& p : polys[i])
                PG3pgappend(P3{p.x, p.y, 0.5}, &q);
            PG3lpgappend(&q, &l);
            PG3pgfree(&q);
        }
        return l;
    };
    // The inputs are made before the allocator fills up; only the call runs short.
    struct Entree {
        LPG3 g[2];
        int r = 0;
    };
    const struct {
        const char* quoi;
        std::function<void(Entree&)> prepare;
        std::function<int(Entree&, LLPG3*)> appel;
    } entrees[] = {
        {"PG2W_inter3", [&](Entree& e) { e.g[0] = lpg3(0, 3), e.g[1] = PG3lpg0; },
         [](Entree& e, LLPG3* res) {
             int zero[3] = {0, 0, 0};
             return PG2W_inter3(&e.g[0], 3, zero, res);
         }},
        {"PG2W_intersection", [&](Entree& e) { e.g[0] = lpg3(0, 2), e.g[1] = lpg3(2, 3); },
         [](Entree& e, LLPG3* res) {
             int z0[2] = {0, 0}, z1[1] = {0};
             LI f[2] = {LI{2, z0}, LI{1, z1}};
             return PG2W_intersection(LLPG3{2, e.g}, LLI{2, f}, res);
         }},
    };
    // Free room before and after the call, the inputs still there.
    auto appelle = [](const auto& e, bool remplit, uint64_t place, LLPG3* res, uint64_t* avant, uint64_t* apres) {
        Entree in;
        e.prepare(in);
        std::vector<std::pair<void*, unsigned>> pleins;
        if (remplit) {
            pleins = potest::remplit_allocC(place);
            *avant = potest::octets_libres();
        }
        testing::internal::CaptureStdout();
        const int r = e.appel(in, res);
        testing::internal::GetCapturedStdout();
        *apres = potest::octets_libres();
        PG3lpgfree(&in.g[0]), PG3lpgfree(&in.g[1]);
        return r;
    };
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.quoi);
        LLPG3 complet = PG3llpg0;
        uint64_t avant = 0, apres = 0;
        ASSERT_EQ(appelle(e, false, 0, &complet, &avant, &apres), 0);
        std::vector<int> attendus;
        for (int i = 0; i < complet.n; i++)
            attendus.push_back(complet.l[i].n);
        PG3llpgfree(&complet);
        ASSERT_GT(attendus[1], 0);
        desalloue_allocC();
        int echoues = 0, reussis = 0;
        for (uint64_t place = 64; place < 56000; place += 512) {
            ASSERT_EQ(alloue_allocC(64000, 2), 0);
            LLPG3 res = PG3llpg0;
            const int r = appelle(e, true, place, &res, &avant, &apres);
            if (r == 0) {
                reussis++;
                std::vector<int> n;
                for (int i = 0; i < res.n; i++)
                    n.push_back(res.l[i].n);
                EXPECT_EQ(n, attendus) << place;
                PG3llpgfree(&res);
            } else {
                echoues++;
                EXPECT_EQ(r, -12350) << place;
                EXPECT_EQ(res.n, 0) << place;
                EXPECT_EQ(apres, avant) << place;
            }
            desalloue_allocC();
        }
        EXPECT_GT(echoues, 5);
        EXPECT_GT(reussis, 0);
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    }
}

}  // namespace

namespace {

// The nesting matrix and zones of lists of squares.
class Nesting : public WeilerCore {
protected:
    static std::vector<int> niveaux(const LLI& m)
    {
        std::vector<int> v;
        for (int a = 0; a < m.n; a++)
            v.push_back(m.l[a].l[a]);
        return v;
    }
};

TEST_F(Nesting, LevelsOfNestedSquaresInAnyOrder)
{
    const Pts grand = carre(0.1, 0.1, 0.9, 0.9), moyen = carre(0.2, 0.2, 0.8, 0.8), petit = carre(0.3, 0.3, 0.7, 0.7);
    const struct {
        std::vector<Pts> ordre;
        std::vector<int> niveaux;
    } cas[] = {
        {{petit, moyen, grand}, {-2, -1, 0}},
        {{grand, moyen, petit}, {0, -1, -2}},
        {{moyen, petit, grand}, {-1, -2, 0}},
        {{carre(0.1, 0.1, 0.3, 0.3), carre(0.5, 0.5, 0.7, 0.7)}, {0, 0}},
    };
    for (const auto& c : cas) {
        LPG2 l = liste(c.ordre);
        LLI m = Tlli0;
        ASSERT_EQ(PG2_order_lpg_niv(&l, &m), 0);
        EXPECT_EQ(niveaux(m), c.niveaux);
        // The diagonal is minus the count of 1 entries of the row.
        for (int a = 0; a < m.n; a++) {
            int uns = 0;
            for (int b = 0; b < m.n; b++)
                uns += a != b && m.l[a].l[b] == 1;
            EXPECT_EQ(m.l[a].l[a], -uns);
        }
        Tllifree(&m);
        PG2lpgfree(&l);
    }
}

// A square with two holes and an island in one hole: zones [square, hole 1, hole 2] and
// [island]; completing the matrix with one more polygon keeps the entries between the others.
TEST_F(Nesting, ZonesAndCompletion)
{
    LPG2 l = liste({carre(0.1, 0.1, 0.9, 0.9), carre(0.2, 0.2, 0.4, 0.4), carre(0.5, 0.5, 0.8, 0.8),
                    carre(0.6, 0.6, 0.7, 0.7)});
    LLI m = Tlli0;
    ASSERT_EQ(PG2_order_lpg_niv(&l, &m), 0);
    EXPECT_EQ(niveaux(m), (std::vector<int>{0, -1, -1, -2}));
    LLPG2 z = PG2llpg0;
    ASSERT_EQ(PG2_order_lpg_zon(&l, &m, &z), 0);
    ASSERT_EQ(z.n, 2);
    EXPECT_EQ(z.l[0].n, 3);
    EXPECT_EQ(z.l[0].l[1].p[0].x, 0.2);
    EXPECT_EQ(z.l[0].l[2].p[0].x, 0.5);
    ASSERT_EQ(z.l[1].n, 1);
    EXPECT_EQ(z.l[1].l[0].p[0].x, 0.6);
    PG2llpgfree(&z);
    std::vector<std::vector<int>> avant;
    for (int a = 0; a < m.n; a++)
        avant.push_back(std::vector<int>(m.l[a].l, m.l[a].l + m.n));
    PG2 dehors = pg(carre(0.05, 0.05, 0.95, 0.95));
    PG2lpgappend(&dehors, &l);
    PG2pgfree(&dehors);
    ASSERT_EQ(PG2_order_lpg_niv(&l, &m), 0);
    ASSERT_EQ(m.n, 5);
    for (int a = 0; a < 4; a++)
        for (int b = 0; b < 4; b++) {
            if (a != b) {
                EXPECT_EQ(m.l[a].l[b], avant[a][b]) << a << " " << b;
            }
        }
    EXPECT_EQ(niveaux(m), (std::vector<int>{-1, -2, -2, -3, 0}));
    Tllifree(&m);
    PG2lpgfree(&l);
}

// 1,000 squares in 100 towers nested ten deep, the towers side by side: every level is minus
// the depth in its tower, and the zones are the even floors with the odd floor inside them.
TEST_F(Nesting, ThousandSquaresTenDeep)
{
    std::vector<Pts> v;
    for (int t = 0; t < 100; t++) {
        const double x = (t % 10) / 10.0, y = (t / 10) / 10.0;
        for (int d = 0; d < 10; d++) {
            const double e = 0.004 * d + 0.001;
            v.push_back(carre(x + e, y + e, x + 0.1 - e, y + 0.1 - e));
        }
    }
    LPG2 l = liste(v);
    LLI m = Tlli0;
    ASSERT_EQ(PG2_order_lpg_niv(&l, &m), 0);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(m.l[i].l[i], -(i % 10)) << i;
    LLPG2 z = PG2llpg0;
    ASSERT_EQ(PG2_order_lpg_zon(&l, &m, &z), 0);
    ASSERT_EQ(z.n, 500);
    for (int k = 0; k < z.n; k++)
        EXPECT_EQ(z.l[k].n, 2);
    PG2llpgfree(&z);
    Tllifree(&m);
    PG2lpgfree(&l);
}

}  // namespace

namespace {

// Covered faces of the overlay of groups kept when inside every group's material: two
// overlapping squares keep their overlap; a small square inside a large one of the other
// group is kept through the nesting, and gains the large square's number.
TEST_F(WeilerCore, FacesInsideEveryGroup)
{
    const struct {
        const char* quoi;
        std::vector<std::vector<Pts>> groupes;
        std::vector<std::vector<int>> gardees;  // numbers of the kept faces
    } cas[] = {
        {"overlap", {{carre(0.1, 0.1, 0.5, 0.5)}, {carre(0.3, 0.3, 0.7, 0.7)}}, {{1, 2}}},
        {"inside, not touching", {{carre(0.1, 0.1, 0.9, 0.9)}, {carre(0.4, 0.4, 0.6, 0.6)}}, {{1, 2}}},
        {"disjoint", {{carre(0.1, 0.1, 0.3, 0.3)}, {carre(0.5, 0.5, 0.7, 0.7)}}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        LLPG2 g = PG2llpg0;
        std::vector<Pts> plat;
        for (const auto& grp : c.groupes) {
            LPG2 l = PG2lpg0;
            for (const Pts& p : grp) {
                PG2 q = pg(p);
                PG2lpgappend(&q, &l);
                PG2pgfree(&q);
                plat.push_back(p);
            }
            PG2llpgappend(&l, &g);
            PG2lpgfree(&l);
        }
        Overlay o(plat);
        ASSERT_EQ(o.r, 0);
        LI garde = Tli0;
        ASSERT_EQ(Weiler_inter_totale(g, Tlli0, o.couv, &o.num, &garde), 0);
        ASSERT_EQ(garde.n, o.couv.n);
        std::vector<std::vector<int>> gardees;
        for (int f = 0; f < o.couv.n; f++)
            if (garde.l[f])
                gardees.push_back(std::vector<int>(o.num.l[f].l, o.num.l[f].l + o.num.l[f].n));
        EXPECT_EQ(gardees, c.gardees);
        Tlifree(&garde);
        PG2llpgfree(&g);
    }
}

}  // namespace

namespace {

// Two wavy clockwise outlines of 2,000 points, their edges short against the contact
// tolerance: vertices of one polygon come within it of the other's vertices. The overlay
// completes, its outline is Clipper's union and its covered faces the intersection.
TEST_F(WeilerCore, DenseOutlinesWithVerticesWithinTheContactTolerance)
{
    constexpr double E = 1e9;
    std::vector<Pts> polys;
    ClipperLib::Paths chemins;
    for (int k = 0; k < 2; k++) {
        Pts p;
        const double cx = 0.45 + 0.1 * k, cy = 0.5;
        for (int i = 0; i < 2000; i++) {
            const double a = -2 * M_PI * i / 2000, rr = 0.3 + 0.05 * std::sin((7 + 4 * k) * a);
            p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        p.push_back(p[0]);
        polys.push_back(p);
        ClipperLib::Path c;
        for (size_t j = 0; j + 1 < p.size(); j++)
            c.push_back({(ClipperLib::cInt)std::llround(p[j].x * E), (ClipperLib::cInt)std::llround(p[j].y * E)});
        chemins.push_back(c);
    }
    ClipperLib::Clipper u, in;
    u.AddPaths(chemins, ClipperLib::ptSubject, true);
    in.AddPath(chemins[0], ClipperLib::ptSubject, true);
    in.AddPath(chemins[1], ClipperLib::ptClip, true);
    ClipperLib::Paths uni, inter;
    u.Execute(ClipperLib::ctUnion, uni, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    in.Execute(ClipperLib::ctIntersection, inter, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double a_uni = 0, a_inter = 0;
    for (const auto& c : uni)
        a_uni += ClipperLib::Area(c) / E / E;
    for (const auto& c : inter)
        a_inter += ClipperLib::Area(c) / E / E;
    Overlay o(polys);
    ASSERT_EQ(o.r, 0);
    double ext = 0, deux = 0;
    for (int i = 0; i < o.ext.n; i++)
        ext += aire(o.ext.l[i]);
    for (int f = 0; f < o.couv.n; f++)
        if (o.num.l[f].n == 2)
            deux -= aire(o.couv.l[f]);  // covered faces run clockwise
    // Vertices merged within the tolerance move the outline by far less than 1e-6 of area.
    EXPECT_NEAR(-ext, a_uni, 1e-6);
    EXPECT_NEAR(deux, a_inter, 1e-6);
}

}  // namespace
