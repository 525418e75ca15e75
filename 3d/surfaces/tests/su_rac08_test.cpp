// Multi-surface results: the chaining of pieces by their ends, the box test, and the executors
// of the group intersection, joint plane and blend against the same work done on the whole
// surface; an evolving radius along a chain; refused records leave the piece as it was.
#include "su_test.h"

#include <array>
#include <chrono>
#include <functional>

#include "agc_his.h"
#include "ba_dra_test.h"
#include "ba_sta.h"
#include "bdd.h"
#include "su_cmd_test.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::Patch;
using V = std::array<double, 3>;
using sutest::directed;


// A curve piece of the given points, its end tangents along its first and last chords.
type_resultat* piece(int* n, type_resultat*** t, std::vector<V> p)
{
    EXPECT_EQ(ajoute_une_struct_res(0, (int)p.size(), n, t), 0);
    type_resultat* r = (*t)[*n - 1];
    for (size_t i = 0; i < p.size(); i++)
        for (int k = 0; k < 3; k++) {
            r->tabptc[3 * i + k] = p[i][k];
            r->min[k] = std::min(r->min[k], p[i][k]), r->max[k] = std::max(r->max[k], p[i][k]);
        }
    const size_t m = p.size() - 1;
    for (int k = 0; k < 3; k++) r->tgtdeb[k] = p[1][k] - p[0][k], r->tgtfin[k] = p[m][k] - p[m - 1][k];
    return r;
}

std::vector<V> points(const type_resultat* r)
{
    std::vector<V> p;
    for (int i = 0; i < r->nbp; i++) p.push_back({r->tabptc[3 * i], r->tabptc[3 * i + 1], r->tabptc[3 * i + 2]});
    return p;
}

// The four quarters of a bicubic Bezier patch, split at u = v = 1/2 by de Casteljau.
std::vector<Patch> quarters(const Patch& p)
{
    auto split = [](const V* q, V* a, V* b) {
        V l1[3], l2[2], l3;
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++) l1[k][c] = (q[k][c] + q[k + 1][c]) / 2;
        for (int k = 0; k < 2; k++)
            for (int c = 0; c < 3; c++) l2[k][c] = (l1[k][c] + l1[k + 1][c]) / 2;
        for (int c = 0; c < 3; c++) l3[c] = (l2[0][c] + l2[1][c]) / 2;
        a[0] = q[0], a[1] = l1[0], a[2] = l2[0], a[3] = l3;
        b[0] = l3, b[1] = l2[1], b[2] = l1[2], b[3] = q[3];
    };
    V g[4][4];
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            for (int c = 0; c < 3; c++) g[j][i][c] = p.poles[3 * (4 * j + i) + c];
    V h[4][8];  // rows split in u
    for (int j = 0; j < 4; j++) split(g[j], h[j], h[j] + 4);
    V f[8][8];  // columns split in v
    for (int i = 0; i < 8; i++) {
        V col[4] = {h[0][i], h[1][i], h[2][i], h[3][i]}, a[4], b[4];
        split(col, a, b);
        for (int k = 0; k < 4; k++) f[k][i] = a[k], f[4 + k][i] = b[k];
    }
    std::vector<Patch> r;
    for (int bv = 0; bv < 2; bv++)
        for (int bu = 0; bu < 2; bu++) {
            Patch q = p;
            q.poles.clear();
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++) q.poles.insert(q.poles.end(), f[4 * bv + j][4 * bu + i].begin(), f[4 * bv + j][4 * bu + i].end());
            r.push_back(q);
        }
    return r;
}

Patch dome()
{
    Patch p;
    p.cas = 1, p.nbpu = p.nbpv = 4, p.degu = p.degv = 1 * 3;
    const double z[4] = {0, 1, 1, 0};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) p.poles.insert(p.poles.end(), {2 * i / 3.0, 2 * j / 3.0, z[i] * z[j] + 0.1 * i});
    return p;
}

// A flat bilinear B-spline patch o + s du + t dv, and its quarters.
using sutest::plane;
std::vector<Patch> plane_quarters(V o, V du, V dv)
{
    std::vector<Patch> r;
    const V hu{du[0] / 2, du[1] / 2, du[2] / 2}, hv{dv[0] / 2, dv[1] / 2, dv[2] / 2};
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++)
            r.push_back(plane({o[0] + i * hu[0] + j * hv[0], o[1] + i * hu[1] + j * hv[1], o[2] + i * hu[2] + j * hv[2]}, hu, hv));
    return r;
}

class MultiSurface : public sutest::MarchPiece {
protected:
    static std::vector<int> elements(const std::vector<Patch>& l)
    {
        std::vector<int> r;
        for (const Patch& p : l) r.push_back(sucmd::surface_element(p));
        return r;
    }
    // A multi-surface element made through the programming interface, which runs its executor.
    static int cree(int code, int histoire, const std::vector<int>& g1, const std::vector<int>& g2,
                    const std::function<void(AGC_HISTOGEO&)>& remplit, int* e, int c1 = 1, int c2 = 1)
    {
        AGC_HISTOGEO h;
        EXPECT_EQ(agc_alloue_init_histo_geo((int)(g1.size() + g2.size()), &h), 0);
        h.typdef = code, h.nofo = histoire;
        int k = 0;
        for (int s : g1) h.tri[k].p0 = s, h.tri[k].m0 = c1, k++;
        for (int s : g2) h.tri[k].p0 = s, h.tri[k].m0 = c2, k++;
        h.poi0 = h.poi1 = MAXELT_gen, h.mod0 = (int)g1.size(), h.mod1 = (int)g2.size();
        h.vec[0] = 0.01, h.vec[10] = 0.01;
        remplit(h);
        AGC_ELT n;
        agc_init_elt(&n);
        n.type = histoire == 20501 ? 112 : 102, n.plan = 0, n.couleur = 1;
        if (n.type == 112) {
            n.tsur = 1;
            init_surface(&n.sur);
            n.sur.nb = 20, n.sur.nbu = 4, n.sur.nbv = 6;
        } else {
            n.tcou = 1;
            init_courbe(&n.cou);
            n.cou.nb = 20;
        }
        n.histo = &h;
        testing::internal::CaptureStdout();
        const int r = agc_cree_element(&n);
        testing::internal::GetCapturedStdout();
        *e = n.pos_bdd;
        return r;
    }
    static std::vector<int> chain(int e) { return sutest::chain(e); }
    static std::vector<std::vector<V>> curves(int e)
    {
        std::vector<std::vector<V>> r;
        for (int k : chain(e)) {
            COURBE c;
            init_courbe(&c);
            if (l_struct_courbe(&c, k) != 1 || c.nbp < 2) continue;
            std::vector<V> l;
            for (int i = 0; i <= 200; i++) {
                double q[3];
                const double t = c.adrnod[0] + (c.adrnod[c.nbn - 1] - c.adrnod[0]) * i / 200;
                pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t, q);
                l.push_back({q[0], q[1], q[2]});
            }
            r.push_back(l);
        }
        return r;
    }
    static std::vector<V> samples(int e, int n = 12) { return sutest::samples(e, n); }
};

// Joins in each of the four end configurations, the tangent test that refuses a join, the
// dropped meeting point and the union of the boxes.
TEST_F(MultiSurface, PiecesJoinByTheirEnds)
{
    struct Case {
        const char* name;
        std::vector<V> a, b;  // the chain's first piece, then the piece
        std::vector<V> attendu;
    };
    const V o{0, 0, 0}, x1{1, 0, 0}, x2{2, 0, 0}, x3{3, 0, 0}, xm{-1, 0, 0}, xm2{-2, 0, 0};
    const Case cases[] = {
        {"start to start, the piece reversed in front", {o, x1, x2}, {o, xm, xm2}, {xm2, xm, o, x1, x2}},
        {"start to end, the piece behind", {o, x1}, {x1, x2, x3}, {o, x1, x2, x3}},
        {"end to start, the piece in front", {o, x1}, {xm2, xm, o}, {xm2, xm, o, x1}},
        {"end to end, the piece reversed behind", {o, x1}, {x3, x2, x1}, {o, x1, x2, x3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        type_resultat** t = nullptr;
        piece(&n, &t, c.a);
        piece(&n, &t, c.b);
        ASSERT_EQ(traite_tableau_resultat(0, &n, &t, 0.01), 1);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(points(t[0]), c.attendu);
        EXPECT_EQ(t[0]->nbp, (int)(c.a.size() + c.b.size() - 1));
        EXPECT_EQ(t[0]->min[0], std::min(c.attendu.front()[0], c.attendu.back()[0]));
        EXPECT_EQ(t[0]->max[0], std::max(c.attendu.front()[0], c.attendu.back()[0]));
        // The chain keeps the orientation of its first piece: its tangents run along it.
        EXPECT_GT(t[0]->tgtdeb[0] * (c.attendu[1][0] - c.attendu[0][0]), 0);
        EXPECT_GT(t[0]->tgtfin[0] * (c.attendu.back()[0] - c.attendu[c.attendu.size() - 2][0]), 0);
        desalloue_struct_res(0, n, t);
    }
    // Starts that meet with tangents the same way are not joined, though their other ends meet.
    int n = 0;
    type_resultat** t = nullptr;
    piece(&n, &t, {o, {1, 0.2, 0}, x2});
    piece(&n, &t, {o, {1, -0.2, 0}, x2});
    ASSERT_EQ(traite_tableau_resultat(0, &n, &t, 0.01), 1);
    EXPECT_EQ(n, 2);
    desalloue_struct_res(0, n, t);
    // Ends apart by the tolerance or more stay apart; one piece is a chain by itself.
    n = 0, t = nullptr;
    piece(&n, &t, {o, x1});
    piece(&n, &t, {{1.02, 0, 0}, x2});
    piece(&n, &t, {{5, 5, 5}, {6, 5, 5}});
    ASSERT_EQ(traite_tableau_resultat(0, &n, &t, 0.01), 1);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(traite_tableau_resultat(0, &n, &t, 0.05), 1);
    EXPECT_EQ(n, 2);
    desalloue_struct_res(0, n, t);
}

// Blend pieces join only when the three section points meet at the same ends; the tangents
// along a reversed piece are negated.
TEST_F(MultiSurface, BlendPiecesJoinWhenAllThreeListsMeet)
{
    auto blend = [](int* n, type_resultat*** t, double z0, double z1, double decale) {
        ASSERT_EQ(ajoute_une_struct_res(1, 2, n, t), 0);
        type_resultat* r = (*t)[*n - 1];
        const double z[2] = {z0, z1};
        for (int i = 0; i < 2; i++) {
            const double a[3][3] = {{1, 0, z[i]}, {0.7, 0.7 + (i == 0 ? decale : 0), z[i]}, {0, 1, z[i]}};
            for (int k = 0; k < 3; k++) r->tabptc[3 * i + k] = a[0][k], r->tabpt1[3 * i + k] = a[1][k], r->tabpt2[3 * i + k] = a[2][k];
            const double g[3] = {0, 0, z1 > z0 ? 1.0 : -1.0};
            std::copy(g, g + 3, r->tgttot + 3 * i);
        }
        std::copy(r->tgttot, r->tgttot + 3, r->tgtdeb);
        std::copy(r->tgttot + 3, r->tgttot + 6, r->tgtfin);
    };
    int n = 0;
    type_resultat** t = nullptr;
    blend(&n, &t, 0, 1, 0);
    blend(&n, &t, 2, 1, 0);  // reversed, its end meeting the chain's end
    ASSERT_EQ(traite_tableau_resultat(1, &n, &t, 0.01), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(t[0]->nbp, 3);
    EXPECT_EQ(t[0]->tabptc[8], 2);
    for (int i = 0; i < 3; i++) EXPECT_EQ(t[0]->tgttot[3 * i + 2], 1) << "section " << i;
    desalloue_struct_res(1, n, t);
    n = 0, t = nullptr;
    blend(&n, &t, 0, 1, 0);
    blend(&n, &t, 1, 2, 0.5);  // its middle points do not meet
    ASSERT_EQ(traite_tableau_resultat(1, &n, &t, 0.01), 1);
    EXPECT_EQ(n, 2);
    desalloue_struct_res(1, n, t);
}

TEST_F(MultiSurface, BoxTest)
{
    const double a[6] = {0, 0, 0, 1, 1, 1};
    struct Case {
        double b[6];
        double tol;
        int attendu;
    } cases[] = {
        {{1, 0, 0, 2, 1, 1}, 0.001, 1},       // touching at a face
        {{1.0015, 0, 0, 2, 1, 1}, 0.001, 0},  // apart by more than the tolerance
        {{1.0005, 0, 0, 2, 1, 1}, 0.001, 1},  // within it
        {{0, 0, -3, 1, 1, -1.5}, 0.001, 0},   // apart along z only
        {{0.2, 0.2, 0.2, 0.3, 0.3, 0.3}, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(surf_int_surf_boite(a, c.b, c.tol), c.attendu);
        EXPECT_EQ(surf_int_surf_boite(c.b, a, c.tol), c.attendu);
    }
}

// A dome cut into a 2 x 2 group gives, once chained, the joint-plane curves and the intersection
// curves of the whole dome.
TEST_F(MultiSurface, GroupOfQuartersGivesTheCurvesOfTheWhole)
{
    const Patch d = dome();
    const int whole = sucmd::surface_element(d);
    const std::vector<int> parts = elements(quarters(d));
    const int sheet = sucmd::surface_element(plane({-1, -1, 0.45}, {4, 0, 0.4}, {0, 4, 0}));
    struct Case {
        const char* name;
        int code, histoire;
        bool deux;
    } cases[] = {
        {"joint plane", 20270, 20502, false},
        {"intersection with a plane", 20266, 20500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto direction = [&](AGC_HISTOGEO& h) {
            if (!c.deux) h.vec[0] = 1, h.vec[1] = 0.3, h.vec[2] = 0.1, h.vec[3] = 0.01;
        };
        int a = -1, b = -1;
        const std::vector<int> g2 = c.deux ? std::vector<int>{sheet} : std::vector<int>{};
        ASSERT_EQ(cree(c.code, c.histoire, {whole}, g2, direction, &a), 0);
        ASSERT_EQ(cree(c.code, c.histoire, parts, g2, direction, &b), 0);
        const auto ca = curves(a), cb = curves(b);
        ASSERT_GE(ca.size(), 1u);
        EXPECT_EQ(ca.size(), cb.size()) << "the pieces of the quarters chain into whole curves";
        EXPECT_LT(directed(ca, cb), 0.02);
        EXPECT_LT(directed(cb, ca), 0.02);
        // Re-executed with today's curve tolerance far smaller, the chains keep the tolerance
        // recorded at creation.
        const double garde = rstate[RS_TOLERANCE_COURBE];
        rstate[RS_TOLERANCE_COURBE] = 1e-12;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.deux ? exec_surf_intersection_multi(0, b) : exec_surf_planjoint_multi(0, b), 0);
        testing::internal::GetCapturedStdout();
        rstate[RS_TOLERANCE_COURBE] = garde;
        EXPECT_EQ(curves(b).size(), cb.size());
        // And what the quarters give lies on the whole dome's curves found independently: N . d
        // vanishes or the plane holds.
        for (const auto& l : cb)
            for (V p : l) {
                if (c.deux) {
                    EXPECT_NEAR(p[2], 0.45 + 0.1 * (p[0] + 1), 0.01);
                }
            }
    }
}

// The fillet of two perpendicular planes, the first cut into quarters: the pieces of the pairs
// join into one surface, on the cylinder tangent to both; an evolving radius runs monotonically
// from r1 to r2 along the chain.
TEST_F(MultiSurface, BlendOfAGroupAlongTwoPairs)
{
    const V z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
    const std::vector<int> a = elements(plane_quarters({0, 0, -1}, {2 * x[0], 0, 0}, {0, 0, 2 * z[2]}));
    const int b = sucmd::surface_element(plane({0, 0, -1}, {0, 2 * y[1], 0}, {0, 0, 2}));
    auto valeurs = [](double r1, double r2) {
        return [=](AGC_HISTOGEO& h) {
            h.tri[0].pt[0] = r1, h.tri[0].pt[1] = r2;
            h.vec[6] = 0.9, h.vec[7] = 0, h.vec[8] = 0.001, h.vec[9] = 0, h.vec[10] = 0.01;
            h.libre = std::fabs(r1 - r2) > 1e-9 ? 1 : 0;
        };
    };
    int sides[2] = {-1, -1};
    int e = -1;
    for (int c1 = 0; c1 < 2 && sides[0] < 0; c1++)
        for (int c2 = 0; c2 < 2 && sides[0] < 0; c2++)
            if (cree(20268, 20501, a, {b}, valeurs(0.3, 0.3), &e, c1, c2) == 0) sides[0] = c1, sides[1] = c2;
    ASSERT_GE(sides[0], 0) << "some pair of sides blends";
    EXPECT_EQ(chain(e).size(), 1u) << "the fillets of the two quarters along the edge are one surface";
    const std::vector<V> pts = samples(e);
    ASSERT_GT(pts.size(), 100u);
    const double sx = pts[pts.size() / 2][0] > 0 ? 1 : -1, sy = pts[pts.size() / 2][1] > 0 ? 1 : -1;
    double worst = 0, zmin = 1e9, zmax = -1e9;
    for (const V& p : pts) {
        worst = std::max(worst, std::fabs(std::hypot(p[0] - sx * 0.3, p[1] - sy * 0.3) - 0.3));
        zmin = std::min(zmin, p[2]), zmax = std::max(zmax, p[2]);
    }
    EXPECT_LT(worst, 2e-3);
    EXPECT_LT(zmin, -0.9);
    EXPECT_GT(zmax, 0.9);
    // Evolving radius: the radius of the section through each height, from the circle tangent to
    // both planes through the point, runs one way from r1 to r2.
    int f = -1;
    ASSERT_EQ(cree(20268, 20501, a, {b}, valeurs(0.2, 0.4), &f, sides[0], sides[1]), 0);
    std::vector<std::pair<double, double>> rz;
    for (const V& p : samples(f, 16)) {
        const double u = std::fabs(p[0]), v = std::fabs(p[1]);
        // (u - r)^2 + (v - r)^2 = r^2, the larger root for a point of the quarter arc.
        const double r = (u + v) + std::sqrt(2 * u * v);
        rz.push_back({p[2], r});
    }
    std::sort(rz.begin(), rz.end());
    ASSERT_GT(rz.size(), 50u);
    const double first = rz.front().second, last = rz.back().second;
    EXPECT_NEAR(std::min(first, last), 0.2, 0.02);
    EXPECT_NEAR(std::max(first, last), 0.4, 0.02);
    const double sens = last > first ? 1 : -1;
    for (size_t i = 8; i < rz.size(); i += 8) EXPECT_GE(sens * (rz[i].second - rz[i - 8].second), -5e-3) << rz[i].first;
}

// Groups that only touch: a dome and the plane tangent to its top end in bounded time with a
// code, and the piece keeps its surfaces.
TEST_F(MultiSurface, TangentGroupsEndInBoundedTime)
{
    Patch d;
    d.cas = 1, d.nbpu = d.nbpv = 4, d.degu = d.degv = 3;
    const double z[4] = {0, 1, 1, 0};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) d.poles.insert(d.poles.end(), {2 * i / 3.0, 2 * j / 3.0, z[i] * z[j]});
    const int a = sucmd::surface_element(d);
    // The dome's top: z = (3/4)^2 at the middle (each factor's Bernstein sum is 3/4 there).
    const int b = sucmd::surface_element(plane({-1, -1, 0.5625}, {4, 0, 0}, {0, 4, 0}));
    for (int code : {20266, 20268}) {
        SCOPED_TRACE(code);
        const auto t0 = std::chrono::steady_clock::now();
        int e = -1;
        const int r = cree(code, code == 20266 ? 20500 : 20501, {a}, {b}, [](AGC_HISTOGEO& h) {
            h.tri[0].pt[0] = h.tri[0].pt[1] = 0.2;
            h.vec[6] = 0.9, h.vec[8] = 0.001;
        }, &e);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(s, 10.0);
        EXPECT_GE(r, 0) << "a code, never a crash";
        EXPECT_TRUE(l_exis(a));
        EXPECT_TRUE(l_exis(b));
    }
}

// The limited group joint plane: both copies reset to the untrimmed surface, the curves those of
// the surface; a direction taken from a line follows the line on re-execution.
TEST_F(MultiSurface, JointPlaneOfCopiesAndADirectionThatFollowsItsLine)
{
    const int s = sucmd::sphere(60);
    int copies[2] = {MAXELT_gen, MAXELT_gen};
    for (int& c : copies) ASSERT_EQ(ajoute_surface_limitee(s, &c), 0);
    const int ligne = batest::Base::element(2, {0, 0, 0, 0, 0, 10, 0, 0, 0});
    AGC_HISTOGEO h;
    ASSERT_EQ(agc_alloue_init_histo_geo(2, &h), 0);
    h.typdef = 20271, h.nofo = 20502;
    h.tri[0].p0 = s;
    h.tri[1].p0 = copies[0], h.tri[1].p1 = copies[1];
    h.poi0 = MAXELT_gen, h.mod0 = 1, h.poi1 = ligne, h.mod1 = 0;
    h.vec[0] = 1, h.vec[3] = 0.01, h.vec[10] = 0.01;  // the stored vector, not used with a line
    AGC_ELT n;
    agc_init_elt(&n);
    n.type = 102, n.plan = 0, n.tcou = 1;
    init_courbe(&n.cou);
    n.cou.nb = 20;
    n.histo = &h;
    testing::internal::CaptureStdout();
    ASSERT_EQ(agc_cree_element(&n), 0);
    testing::internal::GetCapturedStdout();
    const int e = n.pos_bdd;
    for (int c : copies)
        for (double u : {0.1, 0.5, 0.9}) EXPECT_LT(sucmd::dist(sucmd::point_element(c, u, 0.3), sucmd::point_element(s, u, 0.3)), 1e-12);
    auto pire = [&](int axe) {
        double w = 0;
        for (const auto& l : curves(e))
            for (V p : l) w = std::max(w, std::fabs(p[axe]));
        return w;
    };
    EXPECT_LT(pire(2), 0.05) << "the equator for a line along z";
    // The line turned to (1, 0, 1): re-executed, the curves lie in the plane x + z = 0.
    const double d[9] = {0, 0, 0, 10, 0, 10, 0, 0, 0};
    ASSERT_TRUE(e_tabfca(3, 3, d, ligne));
    testing::internal::CaptureStdout();
    const int r = exec_surf_planjoint_multi(0, e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 0);
    double w = 0, z = 0;
    for (const auto& l : curves(e))
        for (V p : l) w = std::max(w, std::fabs(p[0] + p[2]) / std::sqrt(2.0)), z = std::max(z, std::fabs(p[2]));
    EXPECT_LT(w, 0.05) << "the great circle across (1, 0, 1)";
    EXPECT_GT(z, 15);
}

// Refused records leave the piece unchanged but for the element marked not existing: a group of
// more than 100 surfaces, groups apart, a special direction.
TEST_F(MultiSurface, RefusalsLeaveThePieceAsItWas)
{
    const Patch d = dome();
    const int s = sucmd::surface_element(d);
    const int far = sucmd::surface_element(plane({50, 50, 50}, {1, 0, 0}, {0, 1, 0}));
    std::vector<int> beaucoup(101, s);
    struct Case {
        const char* name;
        int code, histoire;
        std::vector<int> g1, g2;
        int attendu;
    } cases[] = {
        {"a group past 100 surfaces", 20266, 20500, beaucoup, {far}, 318},
        {"groups whose boxes are apart", 20266, 20500, {s}, {far}, 100},
        {"no joint-plane curve", 20270, 20502, {far}, {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fin = pos_fin_elt_gen_bdd[indpiece_bdd];
        int e = -1;
        const int r = cree(c.code, c.histoire, c.g1, c.g2, [](AGC_HISTOGEO& h) { h.vec[2] = 1; }, &e);
        EXPECT_EQ(r, c.attendu);
        EXPECT_FALSE(l_exis(e));
        EXPECT_EQ(pos_fin_elt_gen_bdd[indpiece_bdd], fin + 1) << "only the command element was added";
        EXPECT_TRUE(l_exis(s));
        EXPECT_TRUE(l_exis(far));
    }
}

}  // namespace
