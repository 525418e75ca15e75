// Polygon constructions: pieces of a broken polygon recomputed from their source at the same
// relative place, the polygon between two elements (direction of the second, arcs subdivided,
// their profile links left as they were), the polygon along a profile, and failures that leave
// everything but the existence flag.
#include "ge_screen.h"

#include <random>

#include "agc_bdd.h"
#include "agc_his.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_pol.h"
#include "ge_tgt.h"

namespace {

using getest::coords;
using getest::record;

class Polygon : public getest::Screen {
protected:
    // A polygon of these vertices (x, y pairs, z 0) in plane 0.
    static int polygone(const std::vector<double>& xy)
    {
        const int m = (int)xy.size() / 2;
        double* v = static_cast<double*>(mallocC((unsigned)(24 * m)));
        double box[6] = {1e30, 1e30, 0, -1e30, -1e30, 0};
        for (int i = 0; i < m; i++) {
            v[3 * i] = xy[2 * i], v[3 * i + 1] = xy[2 * i + 1], v[3 * i + 2] = 0;
            box[0] = std::min(box[0], xy[2 * i]), box[1] = std::min(box[1], xy[2 * i + 1]);
            box[3] = std::max(box[3], xy[2 * i]), box[4] = std::max(box[4], xy[2 * i + 1]);
        }
        const int n = element(4, std::vector<double>(box, box + 6));
        e_adrelt(3, m, v, n);
        return n;
    }
    static std::vector<double> sommets(int n)
    {
        int32_t m = 0;
        double* v = nullptr;
        if (!l_adrelt(3, &m, &v, n) || !v) return {};
        return std::vector<double>(v, v + 3 * m);
    }
    // A broken piece of src made as the break command makes it; its number.
    static int piece(int src, int part, double ratio)
    {
        AGC_ELT p;
        agc_init_elt(&p);
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(0, &h);
        p.type = 4;
        p.plan = 0;
        p.tpog = 1;
        h.typdef = 3383;
        h.nofo = 296;
        h.poi0 = src;
        h.mod0 = part;
        h.vec[6] = ratio;
        p.histo = &h;
        EXPECT_EQ(agc_cree_element(&p), 0);
        return p.pos_bdd;
    }
};

std::vector<double> xyz(const std::vector<double>& xy)
{
    std::vector<double> v;
    for (size_t i = 0; i < xy.size(); i += 2) v.insert(v.end(), {xy[i], xy[i + 1], 0});
    return v;
}

// Four vertices broken at vertex 1: a segment (0, 1) and a polygon (1 to 3); the source
// re-executed with twice as many vertices is broken at vertex 2; a source whose existence is gone
// gives 158 and leaves the piece but its existence.
TEST_F(Polygon, BrokenPiecesFollowTheirSource)
{
    const int src = polygone({0, 0, 1, 0, 1, 1, 0, 1});
    const int a = piece(src, 0, 1.0 / 4), b = piece(src, 1, 1.0 / 4);
    ASSERT_LT(b, MAXELT_gen);
    EXPECT_EQ(record(a).ent[0], 3383);
    EXPECT_EQ(record(a).pnt[0], src);
    EXPECT_EQ(record(b).mod[0], 1);
    EXPECT_EQ(l_type(a), 2);
    EXPECT_EQ(coords(a), xyz({0, 0, 1, 0}));
    EXPECT_TRUE(sommets(a).empty());
    EXPECT_EQ(l_type(b), 4);
    EXPECT_EQ(sommets(b), xyz({1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(coords(b), (std::vector<double>{0, 0, 0, 1, 1, 0}));
    // The source with eight vertices.
    {
        int32_t m = 0;
        double* v = nullptr;
        l_adrelt(3, &m, &v, src);
        e_adrelt(3, 0, nullptr, src);
        freeC(v, (unsigned)(24 * m));
        const std::vector<double> huit = xyz({0, 0, 1, 0, 2, 0, 3, 0, 3, 1, 2, 1, 1, 1, 0, 1});
        double* w = static_cast<double*>(mallocC(24 * 8));
        std::copy(huit.begin(), huit.end(), w);
        e_adrelt(3, 8, w, src);
    }
    ASSERT_EQ(exec_cassepolygone(296, a), 0);
    ASSERT_EQ(exec_cassepolygone(296, b), 0);
    EXPECT_EQ(sommets(a), xyz({0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(sommets(b).size(), 3u * 6);
    EXPECT_EQ(sommets(b)[0], 2);
    // The source deleted stays readable, and the piece is not deleted with it.
    ASSERT_EQ(sup_bdd_elt(src), 1);
    ASSERT_EQ(exec_cassepolygone(296, b), 0);
    EXPECT_TRUE(valid_elt(b));
    // A source re-executed with only three vertices: both pieces keep two vertices at least,
    // broken at its one inner vertex.
    {
        int32_t m = 0;
        double* v = nullptr;
        l_adrelt(3, &m, &v, src);
        e_adrelt(3, 0, nullptr, src);
        freeC(v, (unsigned)(24 * m));
        const std::vector<double> trois = xyz({0, 0, 5, 0, 5, 5});
        double* w = static_cast<double*>(mallocC(24 * 3));
        std::copy(trois.begin(), trois.end(), w);
        e_adrelt(3, 3, w, src);
        const int late = piece(src, 1, 0.9);
        EXPECT_EQ(l_type(late), 2);
        EXPECT_EQ(coords(late), xyz({5, 0, 5, 5}));
        ASSERT_EQ(exec_cassepolygone(296, a), 0);
        EXPECT_EQ(coords(a), xyz({0, 0, 5, 0}));
    }
    a_exis(src);
    a_exis(b);
    const std::string before = state();
    e_exis(b);
    EXPECT_EQ(exec_cassepolygone(296, b), 158);
    EXPECT_TRUE(state() == before);
    const int bare = element(4, {0, 0, 0, 1, 1, 0});
    EXPECT_EQ(exec_cassepolygone(296, bare), 119);
}

// Two parallel segments running the same way: the second is run backwards, five points closing
// on the first; running the other way it is taken as it stands. The direction test against the
// shoelace measure of both orders on random quadrilaterals.
TEST_F(Polygon, BetweenTwoSegments)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 4, 0, 10, 4, 0), u = segment(10, 4, 0, 0, 4, 0);
    int n = 0;
    double* pts = nullptr;
    ASSERT_EQ(calcule_polygone_2elements(0, 0, s, 0, t, 0, 0.01, &n, &pts), 0);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(std::vector<double>(pts, pts + 15), xyz({0, 0, 10, 0, 10, 4, 0, 4, 0, 0}));
    freeC(pts, 24 * n);
    ASSERT_EQ(calcule_polygone_2elements(0, 0, s, 0, u, 0, 0.01, &n, &pts), 0);
    EXPECT_EQ(std::vector<double>(pts, pts + 15), xyz({0, 0, 10, 0, 10, 4, 0, 4, 0, 0}));
    freeC(pts, 24 * n);

    std::mt19937 rng(30531);
    std::uniform_real_distribution<double> r(-10, 10);
    for (int it = 0; it < 200; it++) {
        double q[12];
        for (int k = 0; k < 12; k++) q[k] = k % 3 == 2 ? 0 : r(rng);
        auto shoelace = [&](std::vector<int> o) {
            long double a = 0;
            for (int k = 0; k < 4; k++) {
                const double* p0 = q + 3 * o[k];
                const double* p1 = q + 3 * o[(k + 1) % 4];
                a += (long double)p0[0] * p1[1] - (long double)p1[0] * p0[1];
            }
            return std::fabs((double)a / 2);
        };
        const double direct = shoelace({0, 1, 2, 3}), reverse = shoelace({0, 1, 3, 2});
        if (std::fabs(direct - reverse) < 1e-6) continue;
        EXPECT_EQ(inversion_sens_elt_polygone(q), direct < reverse ? 1 : 0) << it;
    }
}

// An arc as first element is replaced by its subdivided points, the second run backwards; the
// profile links and reversal flags of both elements are what they were before the call.
TEST_F(Polygon, ArcSidesKeepTheirProfileLinks)
{
    const int pre = segment(-5, 0, 0, 5, 0, 0);
    const int arc = element(3, {5, 0, 0, -5, 0, 0, 0, 0, 0});
    const int post = segment(-5, 0, 0, -5, -3, 0);
    const int far = element(3, {8, 0, 0, -8, 0, 0, 0, 0, 0});
    ASSERT_TRUE(e_prof(pre, MAXELT_gen, arc));
    ASSERT_TRUE(e_prof(arc, pre, post));
    ASSERT_TRUE(e_prof(post, arc, MAXELT_gen));
    e_sinv(arc);
    const int links[3] = {l_propr(arc), l_prosu(arc), l_sinv(arc)};
    int n = 0;
    double* pts = nullptr;
    ASSERT_EQ(calcule_polygone_2elements(0, 0, arc, 0, far, 0, 0.01, &n, &pts), 0);
    EXPECT_EQ(l_propr(arc), links[0]);
    EXPECT_EQ(l_prosu(arc), links[1]);
    EXPECT_EQ(l_sinv(arc), links[2]);
    EXPECT_EQ(l_prof(far), 0);
    EXPECT_EQ(l_sinv(far), 0);
    // The first side is the arc from its stored start, the second the far arc in its stored
    // direction (the two run the same way round: not reversed), closed on the first point.
    int na = 0, nf = 0;
    double *pa = nullptr, *pf = nullptr;
    const double a9[9] = {5, 0, 0, -5, 0, 0, 0, 0, 0}, f9[9] = {8, 0, 0, -8, 0, 0, 0, 0, 0};
    ASSERT_TRUE(segmente_arc_cercle(1, 0, a9, 0, 0.01, &na, &pa));
    ASSERT_TRUE(segmente_arc_cercle(1, 0, f9, 1, 0.01, &nf, &pf));
    double q[12] = {5, 0, 0, -5, 0, 0, 8, 0, 0, -8, 0, 0};
    const int rev = inversion_sens_elt_polygone(q);
    if (!rev) {
        freeC(pf, 24 * nf);
        ASSERT_TRUE(segmente_arc_cercle(1, 0, f9, 0, 0.01, &nf, &pf));
    }
    ASSERT_EQ(n, na + nf + 1);
    for (int k = 0; k < 3 * na; k++) EXPECT_NEAR(pts[k], pa[k], 1e-12);
    for (int k = 0; k < 3 * nf; k++) EXPECT_NEAR(pts[3 * na + k], pf[k], 1e-12);
    for (int k = 0; k < 3; k++) EXPECT_EQ(pts[3 * (n - 1) + k], pts[k]);
    freeC(pa, 24 * na);
    freeC(pf, 24 * nf);
    freeC(pts, 24 * n);
}

// The recorded polygons: between two elements (deviation 0 used as 100 tolC: as many points as
// the arc cut at that deviation), along a profile of three segments (four points); a kind not
// served and a vanished element leave the previous vertices and clear only the existence flag.
TEST_F(Polygon, RecordedPolygons)
{
    const int arc = element(3, {5, 0, 0, -5, 0, 0, 0, 0, 0});
    const int s = segment(-5, -1, 0, 5, -1, 0);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = arc, t.p1 = s;
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_polygone_2elements(1, 2, 3, 4, 0, 0.0, t, &n), 0);
    EXPECT_EQ(record(n).ent, (std::vector<int>{30531, 30531, 1}));
    EXPECT_EQ(l_type(n), 4);
    EXPECT_EQ(l_color(n), 4);
    ASSERT_EQ(exec_polygone(30531, n), 0);
    int na = 0;
    double* pa = nullptr;
    const double a9[9] = {5, 0, 0, -5, 0, 0, 0, 0, 0};
    ASSERT_TRUE(segmente_arc_cercle(1, 0, a9, 0, 100 * tolC, &na, &pa));
    freeC(pa, 24 * na);
    EXPECT_EQ(sommets(n).size(), 3u * (na + 2 + 1));
    const auto box = coords(n);
    EXPECT_NEAR(box[1], -1, 1e-12);
    EXPECT_NEAR(box[4], 5, 100 * tolC);

    const int a = segment(0, 0, 0, 4, 0, 0), b = segment(4, 0, 0, 4, 3, 0), c = segment(4, 3, 0, 0, 0, 0);
    e_prof(a, MAXELT_gen, b);
    e_prof(b, a, c);
    e_prof(c, b, MAXELT_gen);
    ETAT eta;
    init_trietat(&eta);
    TRIPLET pr;
    init_triplet(&pr);
    pr.p0 = a, pr.p1 = c;
    int m = MAXELT_gen;
    ASSERT_EQ(ecrit_polygone_profil(1, 0, 0, 0, 0, 0.01, eta, pr, &m), 0);
    EXPECT_NE(tes_eta_elt(m), 0);
    ASSERT_EQ(exec_polygone(30530, m), 0);
    EXPECT_EQ(sommets(m), xyz({0, 0, 4, 0, 4, 3, 0, 0}));

    const auto prev = sommets(m);
    e_ent_his(0, 30599, m);
    a_exis(m);
    const std::string before = state();
    e_exis(m);
    EXPECT_EQ(exec_polygone(30530, m), -30003);
    EXPECT_TRUE(state() == before);
    e_ent_his(0, 30531, n);
    TRIPLET gone;
    l_tri_his(0, &gone, n);
    gone.p1 = MAXELT_gen;
    e_tri_his(0, gone, n);
    const auto prevn = sommets(n);
    a_exis(n);
    const std::string before2 = state();
    e_exis(n);
    EXPECT_EQ(exec_polygone(30531, n), 518);
    EXPECT_TRUE(state() == before2);
    EXPECT_EQ(sommets(n), prevn);
    EXPECT_EQ(exec_polygone(30531, element(4, {0, 0, 0, 1, 1, 0})), 119);
}

}  // namespace
