// Records of derived elements: what the three writers store, the unlimited line or circle of a
// limited element, the half arcs of a circle, re-passed pieces between points that other
// elements define (checked against the geometry on seeded random cases), draft orders kept
// through recomputation, and failures that change nothing but the existence flag.
#include "ge_screen.h"

#include <random>

#include "bd_cpy.h"
#include "bd_elr.h"
#include "ge_pts.h"
#include "ge_rep.h"

namespace {

using getest::coords;
using getest::record;

class RepRecord : public getest::Screen {
protected:
    static int arc(double cx, double cy, double r, double a0, double a1, double z = 0)
    {
        return element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1),
                           cy + r * std::sin(a1), z, cx, cy, z});
    }
    static int circle(double cx, double cy, double r, double z = 0)
    {
        return element(6, {cx + r, cy, z, cx + r, cy, z, cx, cy, z});
    }
    static int line(double x0, double y0, double x1, double y1) { return element(5, {x0, y0, 0, x1, y1, 0}); }
    static int repasse(int typdef, int base, int p2, int m2, int p3, int m3, int p4, int m4, int p5, int m5,
                       int sens = 1, int balt = 0, double alt1 = 0, double alt2 = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_repassage(typdef, 1, 2, 3, 4, 5, sens, 0, balt, base, p2, p3, p4, p5, m2, m3, m4, m5,
                                  alt1, alt2, &n),
                  0);
        return n;
    }
    // The database with element n's existence flag cleared, for comparing around a failure.
    std::string state_sans_existence(int n)
    {
        const int avant = l_exis(n);
        a_exis(n);
        std::string s = state();
        if (avant) e_exis(n);
        return s;
    }
};

bool sur_droite(const double* p, const double* a, const double* b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    return std::fabs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / std::hypot(dx, dy) < 1e-7;
}

// The three writers: head, references (a negative one left as initialised), mode 1, type,
// direction flag and attributes; the line style of a limited-to-unlimited copy stays the source's.
TEST_F(RepRecord, WritersStoreTheirRecords)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    e_trait(7, s);
    int d = MAXELT_gen;
    ASSERT_EQ(ecrit_lim_illim(11, 12, 13, 14, 0, s, &d), 0);
    auto h = record(d);
    EXPECT_EQ(h.ent, (std::vector<int>{3370, 243, 1}));
    ASSERT_EQ(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.tri[0].p1, MAXELT_gen);
    EXPECT_TRUE(h.mod.empty());
    EXPECT_EQ((std::vector<int>{l_type(d), l_couche(d), l_ngda(d), l_groupe(d), l_color(d), l_trait(d)}),
              (std::vector<int>{5, 11, 12, 13, 14, 7}));
    EXPECT_EQ(coords(d), coords(s)) << "a copy of its source, not computed";

    const int c = circle(0, 0, 5);
    int p = MAXELT_gen;
    ASSERT_EQ(ecrit_illim_2_lim(3278, 2, 11, 12, 13, 14, 0, c, 1, 4.5, &p), 0);
    h = record(p);
    EXPECT_EQ(h.ent, (std::vector<int>{3278, 246, 1}));
    EXPECT_EQ(h.tri[0].p0, c);
    EXPECT_EQ(h.tri[0].pt[2], 4.5);
    EXPECT_EQ(h.mod, (std::vector<int>{0, 1}));
    EXPECT_EQ((std::vector<int>{l_type(p), l_couche(p), l_ngda(p), l_groupe(p), l_color(p), l_trait(p)}),
              (std::vector<int>{3, 11, 12, 13, 14, 2}));
    for (int k : {3270, 3274, 3276}) {
        ASSERT_EQ(ecrit_illim_2_lim(k, 0, 0, 0, 0, 0, 0, c, 0, 0, &p), 0);
        EXPECT_EQ(l_type(p), 2) << k;
    }

    // Re-passes: the base's type with a line made a segment and a circle an arc; the direction.
    const int ln = line(0, 0, 1, 0), a = arc(0, 0, 5, 0, 1);
    const int q1 = point(1, 0, 0), q2 = point(2, 0, 0);
    struct Case {
        int base, sens, type, sarc;
    } cases[] = {{s, 0, 2, 1}, {ln, 0, 2, 1}, {a, 0, 3, 0}, {a, 1, 3, 1}, {c, 0, 3, 0}, {c, 5, 3, 1}};
    for (const Case& k : cases) {
        const int r = repasse(3322, k.base, q1, 4, -1, 9, q2, 6, -1, 9, k.sens, 3, 1.5, 2.5);
        h = record(r);
        EXPECT_EQ(h.ent, (std::vector<int>{3322, 242, 3}));
        ASSERT_EQ(h.tri.size(), 3u);
        EXPECT_EQ(h.tri[0].p0, k.base);
        EXPECT_EQ((std::vector<int>{h.tri[1].p0, h.tri[1].m0, h.tri[1].p1, h.tri[1].m1}),
                  (std::vector<int>{q1, 4, MAXELT_gen, 0}));
        EXPECT_EQ((std::vector<int>{h.tri[2].p0, h.tri[2].m0, h.tri[2].p1, h.tri[2].m1}),
                  (std::vector<int>{q2, 6, MAXELT_gen, 0}));
        EXPECT_EQ(h.tri[1].pt[2], 1.5);
        EXPECT_EQ(h.tri[2].pt[2], 2.5);
        EXPECT_EQ(h.mod[1], 3);
        EXPECT_EQ(l_type(r), k.type);
        EXPECT_EQ(l_sarc(r) != 0, k.sarc != 0) << k.base << " " << k.sens;
        EXPECT_EQ(l_trait(r), 1);
        EXPECT_EQ(l_color(r), 5);
    }
    // An intersection end keeps both references.
    const int r = repasse(3355, s, s, 1, ln, -1, q1, 1, q2, 2);
    h = record(r);
    EXPECT_EQ((std::vector<int>{h.tri[1].p0, h.tri[1].m0, h.tri[1].p1, h.tri[1].m1}), (std::vector<int>{s, 1, ln, -1}));
    EXPECT_EQ((std::vector<int>{h.tri[2].p0, h.tri[2].m0, h.tri[2].p1, h.tri[2].m1}), (std::vector<int>{q1, 1, q2, 2}));
}

// With the table full every writer answers 6 with no element, and the database is unchanged.
TEST_F(RepRecord, FullTableCreatesNothing)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int c = circle(0, 0, 3);
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    int n = 5;
    EXPECT_EQ(ecrit_lim_illim(0, 0, 0, 0, 0, s, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    n = 5;
    EXPECT_EQ(ecrit_illim_2_lim(3278, 0, 0, 0, 0, 0, 0, c, 0, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    n = 5;
    EXPECT_EQ(ecrit_repassage(3366, 0, 0, 0, 0, 0, 1, 0, 0, s, s, -1, s, -1, 1, 0, 2, 0, 0, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

// Limited to unlimited on random segments and arcs: the line through the segment's two points,
// the circle of the arc (start and centre z taking the end z); the source is deleted at every
// recomputation and the element follows it when it moves; a source that no longer exists gives
// 158 and changes only the existence flag; the element takes the source's draft orders.
TEST_F(RepRecord, LimitedToUnlimitedFollowsTheSource)
{
    std::mt19937 rng(3370);
    std::uniform_real_distribution<double> u(-50, 50), ang(0, 2 * M_PI), rad(1, 30);
    for (int it = 0; it < 30; it++) {
        const bool seg = it % 2 == 0;
        const double cx = u(rng), cy = u(rng), r = rad(rng), a0 = ang(rng), a1 = a0 + 0.2 + ang(rng) * 0.8;
        const int s = seg ? segment(u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)) : arc(cx, cy, r, a0, a1, 0);
        if (!seg) {
            auto p = coords(s);
            p[5] = u(rng);  // the end z differs
            e_tabfca(1, 9, p.data(), s);
        }
        const auto src = coords(s);
        int d = MAXELT_gen;
        ASSERT_EQ(ecrit_lim_illim(1, 2, 3, 4, 0, s, &d), 0);
        ASSERT_EQ(exec_lim_illim(243, d), 0);
        EXPECT_FALSE(valid_elt(s));
        EXPECT_NE(l_exis(d), 0);
        const auto p = coords(d);
        if (seg) {
            EXPECT_EQ(l_type(d), 5);
            EXPECT_EQ(p, src);
        } else {
            EXPECT_EQ(l_type(d), 6);
            ASSERT_EQ(p.size(), 9u);
            EXPECT_EQ(std::vector<double>(p.begin(), p.begin() + 2), std::vector<double>(src.begin(), src.begin() + 2));
            EXPECT_NEAR(std::hypot(p[0] - cx, p[1] - cy), r, 1e-9);
            EXPECT_NEAR(p[6], cx, 1e-12);
            EXPECT_NEAR(p[7], cy, 1e-12);
            EXPECT_EQ(p[2], src[5]);
            EXPECT_EQ(p[8], src[5]);
        }
        // The deleted source moves: the element follows, the source stays deleted.
        auto m = src;
        for (size_t k = 0; k < m.size(); k += 3) m[k] += 7;
        e_tabfca(1, int32_t(m.size()), m.data(), s);
        ASSERT_EQ(exec_lim_illim(243, d), 0);
        EXPECT_NEAR(coords(d)[0], src[0] + 7, 1e-12);
        EXPECT_FALSE(valid_elt(s));
    }
    // The source's draft orders, taken at each recomputation.
    const int s = segment(0, 0, 0, 4, 0, 0);
    EDM e;
    init_triedm(&e);
    e.tyray = 3, e.valray = 2.5;
    ASSERT_TRUE(cre_edm_elt(s));
    ASSERT_TRUE(e_struct_edm_elt(&e, s));
    int d = MAXELT_gen;
    ASSERT_EQ(ecrit_lim_illim(0, 0, 0, 0, 0, s, &d), 0);
    ASSERT_EQ(exec_lim_illim(243, d), 0);
    EDM lu;
    init_triedm(&lu);
    ASSERT_TRUE(l_struct_edm_elt(&lu, d));
    EXPECT_EQ(lu.tyray, 3);
    EXPECT_EQ(lu.valray, 2.5);
    // Failures: no record (nothing changes), a source that no longer exists.
    const int bare = segment(0, 0, 0, 1, 0, 0);
    std::string before = state();
    EXPECT_EQ(exec_lim_illim(243, bare), 119);
    EXPECT_TRUE(state() == before);
    a_exis(s);
    before = state_sans_existence(d);
    EXPECT_EQ(exec_lim_illim(243, d), 158);
    EXPECT_EQ(l_exis(d), 0);
    EXPECT_TRUE(state() == before) << "only the existence flag changes";
}

// A circle cut into its two half arcs: 3278 from the point opposite the start to the start,
// 3279 from the start to the opposite point, both about the centre, counter-clockwise; the
// altitude bit puts every z at the recorded altitude and keeps it when the circle moves; each
// piece keeps its own draft orders, one without takes the circle's; a piece code outside the
// table gives -30003 and a source that no longer exists 158, changing only the existence flag.
TEST_F(RepRecord, CircleGivesTwoHalfArcs)
{
    std::mt19937 rng(3278);
    std::uniform_real_distribution<double> u(-50, 50), rad(0.5, 30), ang(0, 2 * M_PI);
    for (int it = 0; it < 20; it++) {
        const double cx = u(rng), cy = u(rng), r = rad(rng), a = ang(rng), z = u(rng);
        const int c = element(6, {cx + r * std::cos(a), cy + r * std::sin(a), z, 0, 0, z, cx, cy, z});
        int h1 = MAXELT_gen, h2 = MAXELT_gen;
        ASSERT_EQ(ecrit_illim_2_lim(3278, 0, 0, 0, 0, 0, 0, c, 0, 0, &h1), 0);
        ASSERT_EQ(ecrit_illim_2_lim(3279, 0, 0, 0, 0, 0, 0, c, 0, 0, &h2), 0);
        ASSERT_EQ(exec_illim_lim(246, h1), 0);
        ASSERT_EQ(exec_illim_lim(246, h2), 0);
        const auto p = coords(h1), q = coords(h2);
        ASSERT_EQ(p.size(), 9u);
        const double sx = cx + r * std::cos(a), sy = cy + r * std::sin(a), ox = 2 * cx - sx, oy = 2 * cy - sy;
        for (const auto& [v, want] : {std::pair{p, std::vector<double>{ox, oy, z, sx, sy, z, cx, cy, z}},
                                      std::pair{q, std::vector<double>{sx, sy, z, ox, oy, z, cx, cy, z}}})
            for (int k = 0; k < 9; k++) EXPECT_NEAR(v[k], want[k], 1e-9) << it << " " << k;
        EXPECT_NEAR(longueur_elt(3, p.data()), M_PI * r, 1e-7) << "half of the circle";
        EXPECT_NEAR(longueur_elt(3, q.data()), M_PI * r, 1e-7);
    }
    const int c = circle(0, 0, 5, 1);
    int option = 0;
    encode_modalt(0, 1, &option);
    int h1 = MAXELT_gen, h2 = MAXELT_gen;
    ASSERT_EQ(ecrit_illim_2_lim(3278, 0, 0, 0, 0, 0, 0, c, option, -3, &h1), 0);
    ASSERT_EQ(ecrit_illim_2_lim(3279, 0, 0, 0, 0, 0, 0, c, 0, -3, &h2), 0);
    EDM own, circ;
    init_triedm(&own);
    init_triedm(&circ);
    own.tyray = 1, own.depdeb = 0.5;
    circ.tyray = 2, circ.depfin = 0.25;
    ASSERT_TRUE(cre_edm_elt(h1));
    ASSERT_TRUE(e_struct_edm_elt(&own, h1));
    ASSERT_TRUE(cre_edm_elt(c));
    ASSERT_TRUE(e_struct_edm_elt(&circ, c));
    for (int pass = 0; pass < 2; pass++) {
        ASSERT_EQ(exec_illim_lim(246, h1), 0);
        ASSERT_EQ(exec_illim_lim(246, h2), 0);
        EXPECT_EQ(coords(h1), (std::vector<double>{-5, 0, -3, 5, 0, -3, 0, 0, -3}));
        EXPECT_EQ(coords(h2)[2], 1 + 10 * pass);
        EDM a, b;
        init_triedm(&a);
        init_triedm(&b);
        ASSERT_TRUE(l_struct_edm_elt(&a, h1));
        ASSERT_TRUE(l_struct_edm_elt(&b, h2));
        EXPECT_EQ(a.tyray, 1);
        EXPECT_EQ(a.depdeb, 0.5);
        EXPECT_EQ(b.tyray, 2);
        EXPECT_EQ(b.depfin, 0.25);
        // The circle rises: the altitude piece stays where it was put.
        auto m = coords(c);
        for (int k = 2; k < 9; k += 3) m[k] += 10;
        e_tabfca(1, 9, m.data(), c);
    }
    // Failures.
    e_ent_his(0, 3280, h1);
    std::string before = state_sans_existence(h1);
    EXPECT_EQ(exec_illim_lim(246, h1), -30003);
    EXPECT_TRUE(state() == before);
    a_exis(c);
    before = state_sans_existence(h2);
    EXPECT_EQ(exec_illim_lim(246, h2), 158);
    EXPECT_TRUE(state() == before);
    const int bare = circle(1, 1, 1);
    before = state();
    EXPECT_EQ(exec_illim_lim(246, bare), 119);
    EXPECT_TRUE(state() == before);
}

// Re-passes between ends of the three input kinds on segments, lines, arcs and circles: the ends
// lie where the test computes them, in the stored direction, the centre the base's with z the
// mean; ends beyond a segment but on its line are accepted.
TEST_F(RepRecord, RepassBetweenDefinedEnds)
{
    const int s = segment(0, 0, 0, 20, 0, 0);
    const int a = point(5, 0, 0), b = point(30, 0, 0);
    const int v1 = segment(8, -5, 0, 8, 5, 0), v2 = segment(-3, -5, 0, -3, 5, 0);
    const int c = circle(0, 0, 10, 2);
    const int ln = line(-20, 6, 20, 6);  // crosses the circle at x = -8 and 8
    const int top = point(0, 10, 0);
    const int axe = line(-1, 0, 1, 0);
    struct Case {
        const char* what;
        int typdef, base, p2, m2, p3, m3, p4, m4, p5, m5, sens;
        std::vector<double> want;  // the stored start and end, x y
    } cases[] = {
        {"two point elements, the second beyond the segment", 3322, s, a, 0, -1, 0, b, 0, -1, 0, 1, {5, 0, 30, 0}},
        {"extremity to intersection", 3365, s, s, 2, -1, 0, s, 0, v1, 0, 1, {20, 0, 8, 0}},
        {"intersection to intersection on a line", 3355, axe, v2, 0, axe, 0, v1, 0, axe, 0, 1, {-3, 0, 8, 0}},
        {"circle, counter-clockwise from the first end", 3326, c, top, 0, -1, 0, c, 1, -1, 0, 1, {0, 10, 10, 0}},
        {"circle, stored from the second end", 3326, c, top, 0, -1, 0, c, 1, -1, 0, 0, {10, 0, 0, 10}},
    };
    for (const Case& k : cases) {
        const int r = repasse(k.typdef, k.base, k.p2, k.m2, k.p3, k.m3, k.p4, k.m4, k.p5, k.m5, k.sens);
        ASSERT_EQ(exec_repassage(242, r), 0) << k.what;
        const auto p = coords(r);
        ASSERT_GE(p.size(), 6u) << k.what;
        for (int i = 0; i < 2; i++) {
            EXPECT_NEAR(p[3 * i], k.want[2 * i], 1e-9) << k.what;
            EXPECT_NEAR(p[3 * i + 1], k.want[2 * i + 1], 1e-9) << k.what;
        }
        EXPECT_NE(l_exis(r), 0) << k.what;
        if (l_type(r) == 3) {
            ASSERT_EQ(p.size(), 9u);
            EXPECT_EQ(p[6], 0);
            EXPECT_EQ(p[7], 0);
            EXPECT_NEAR(p[8], (p[2] + p[5]) / 2, 1e-12) << k.what;
        }
    }
    // Intersections of a circle and a line chosen by their side selectors: both ends on the
    // circle and on the line, whichever the selectors.
    for (int m : {-1, 1}) {
        const int r = repasse(3355, c, c, m, ln, m, c, -m, ln, -m, 1);
        ASSERT_EQ(exec_repassage(242, r), 0) << m;
        const auto p = coords(r);
        const double l0[2] = {-20, 6}, l1[2] = {20, 6};
        for (int i = 0; i < 2; i++) {
            EXPECT_NEAR(std::hypot(p[3 * i], p[3 * i + 1]), 10, 1e-7) << m;
            EXPECT_TRUE(sur_droite(p.data() + 3 * i, l0, l1)) << m;
        }
        EXPECT_GT(std::fabs(p[0] - p[3]), 15) << "the two crossings";
    }
}

// The altitude bits: bit 0 puts alt1 on the first end, bit 1 alt2 on the second, wherever the
// direction stores them; the centre z is their mean.
TEST_F(RepRecord, RepassAltitudes)
{
    const int c = circle(0, 0, 10, 2);
    const int top = point(0, 10, 0);
    struct Case {
        int balt, sens;
        double zstart, zend;
    } cases[] = {{0, 1, 0, 2}, {1, 1, 7, 2}, {2, 1, 0, 9}, {3, 1, 7, 9}, {0, 0, 2, 0}, {1, 0, 2, 7}, {2, 0, 9, 0}, {3, 0, 9, 7}};
    for (const Case& k : cases) {
        const int r = repasse(3326, c, top, 0, -1, 0, c, 1, -1, 0, k.sens, k.balt, 7, 9);
        ASSERT_EQ(exec_repassage(242, r), 0);
        const auto p = coords(r);
        EXPECT_EQ(p[2], k.zstart) << k.balt << " " << k.sens;
        EXPECT_EQ(p[5], k.zend) << k.balt << " " << k.sens;
        EXPECT_EQ(p[8], (k.zstart + k.zend) / 2);
    }
}

// Seeded random circles re-passed between two of their points given by point elements: the arc
// runs counter-clockwise from the first to the second (its length the angle the test measures),
// or the other way with the direction cleared; moving the circle's centre and re-executing
// follows the points only while they stay on it.
TEST_F(RepRecord, RandomArcsFollowTheirEnds)
{
    std::mt19937 rng(3326);
    std::uniform_real_distribution<double> u(-40, 40), rad(1, 25), ang(0, 2 * M_PI);
    for (int it = 0; it < 25; it++) {
        const double cx = u(rng), cy = u(rng), r = rad(rng), a1 = ang(rng), a2 = a1 + 0.1 + 6 * ang(rng) / 7;
        const int c = circle(cx, cy, r);
        const int q1 = point(cx + r * std::cos(a1), cy + r * std::sin(a1), 0);
        const int q2 = point(cx + r * std::cos(a2), cy + r * std::sin(a2), 0);
        const int sens = it % 2;
        const int n = repasse(3322, c, q1, 0, -1, 0, q2, 0, -1, 0, sens);
        ASSERT_EQ(exec_repassage(242, n), 0);
        const auto p = coords(n);
        const double balaye = sens ? a2 - a1 : 2 * M_PI - (a2 - a1);
        EXPECT_NEAR(longueur_elt(3, p.data()), r * balaye, 1e-6) << it;
        EXPECT_NEAR(p[6], cx, 1e-12);
        // The circle moves away from its points: they are off it now.
        auto m = coords(c);
        m[0] += 1, m[6] += 1;
        e_tabfca(1, 9, m.data(), c);
        const std::string before = state_sans_existence(n);
        EXPECT_EQ(exec_repassage(242, n), 101) << it;
        EXPECT_TRUE(state() == before) << "only the existence flag changes";
    }
}

// Failures and degenerate passes: no record (nothing changes), an end off the carrier (101), a
// kind digit outside the table (-30003), an end element that no longer exists (158), a base of
// another type (101), a base that cannot be read (158); coinciding ends give an element without
// existence and result 0, and a later recomputation brings it back when the ends part.
TEST_F(RepRecord, RepassFailures)
{
    const int s = segment(0, 0, 0, 20, 0, 0);
    const int a = point(5, 0, 0), b = point(12, 0, 0), off = point(12, 3, 0);
    const int poly = element(9, {0, 0, 0, 20, 10, 0, 20, 0, 0});
    const int bare = segment(0, 0, 0, 1, 0, 0);
    std::string before = state();
    EXPECT_EQ(exec_repassage(242, bare), 119);
    EXPECT_TRUE(state() == before);
    struct Case {
        const char* what;
        int typdef, base, p2, p4;
        int want;
    } cases[] = {
        {"end off the line", 3322, s, a, off, 101},
        {"first digit outside", 3372, s, a, b, -30003},
        {"second digit outside", 3329, s, a, b, -30003},
        {"below the family", 3299, s, a, b, -30003},
        {"base of another type", 3322, poly, a, b, 101},
    };
    for (const Case& k : cases) {
        const int r = repasse(k.typdef, k.base, k.p2, 0, -1, 0, k.p4, 0, -1, 0);
        before = state_sans_existence(r);
        EXPECT_EQ(exec_repassage(242, r), k.want) << k.what;
        EXPECT_TRUE(state() == before) << k.what;
    }
    // An end element that no longer exists, a base that no longer exists.
    const int gone = point(15, 0, 0);
    int r = repasse(3322, s, a, 0, -1, 0, gone, 0, -1, 0);
    a_exis(gone);
    before = state_sans_existence(r);
    EXPECT_EQ(exec_repassage(242, r), 158);
    EXPECT_TRUE(state() == before);
    const int s2 = segment(0, 0, 0, 20, 0, 0);
    r = repasse(3322, s2, a, 0, -1, 0, b, 0, -1, 0);
    a_exis(s2);
    before = state_sans_existence(r);
    EXPECT_EQ(exec_repassage(242, r), 158);
    EXPECT_TRUE(state() == before);
    // Coinciding ends: no existence, result 0; the ends part again: back.
    const int q = point(5, 0, 0);
    r = repasse(3322, s, a, 0, -1, 0, q, 0, -1, 0);
    EXPECT_EQ(exec_repassage(242, r), 0);
    EXPECT_EQ(l_exis(r), 0);
    const std::vector<double> ailleurs = {9, 0, 0};
    e_tabfca(1, 1, ailleurs.data(), q);
    EXPECT_EQ(exec_repassage(242, r), 0);
    EXPECT_NE(l_exis(r), 0);
    EXPECT_NEAR(coords(r)[3], 9, 1e-12);
}

// The point-on-carrier test by type, against the distance the test computes itself.
TEST_F(RepRecord, PointOnCarrier)
{
    double seg[9] = {0, 0, 0, 10, 0, 0, 0, 0, 0};
    double cer[9] = {5, 0, 0, 0, 5, 0, 0, 0, 0};
    struct Case {
        double x, y;
        double* elt;
        int type, limite, want;
    } cases[] = {
        {5, 0, seg, 2, 0, 1},      {15, 0, seg, 2, 0, 1},   {15, 0, seg, 2, 1, 0},   {15, 0, seg, 5, 0, 1},
        {5, 0.01, seg, 2, 0, 0},   {5, 5e-5, seg, 2, 0, 1}, {0, -5, cer, 6, 0, 1},   {0, -5, cer, 3, 0, 1},
        {0, -5, cer, 3, 1, 0},     {3, 4, cer, 3, 1, 1},    {3, 4.01, cer, 6, 0, 0}, {5, 0, seg, 4, 0, 0},
        {5, 0, seg, 1, 0, 0},      {0, 5, cer, 63, 0, 0},
    };
    for (const Case& k : cases) {
        double p[3] = {k.x, k.y, 0};
        EXPECT_EQ(pappae_2d(p, k.elt, k.type, k.limite) != 0, k.want != 0)
            << k.x << " " << k.y << " type " << k.type << " limite " << k.limite;
    }
}

}  // namespace
