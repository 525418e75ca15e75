// The point record: what the writer stores for each kind, what the executor computes from it
// against closed forms on random elements, and how a failed recomputation leaves the element.
#include "ge_screen.h"

#include <random>

#include "bd_pla.h"
#include "ge_poi.h"
#include "ge_sgg.h"

namespace {

using getest::coords;
using getest::record;

class PointRecord : public getest::Screen {};

// Writes a point record in plane 0 with the attributes of the state blocks; its number.
int ecrit(int typdef, int balt, int p0, int p1, int m0, int m1, std::vector<double> pt,
          std::vector<double> trnum = {0, 0, 0})
{
    int n = MAXELT_gen;
    EXPECT_EQ(ecrit_pointgeom(1, typdef, 3, 7, 2, 5, 4, 0, balt, p0, p1, m0, m1, pt.data(),
                              trnum.data(), &n),
              0);
    return n;
}

// The writer stores the head, one reference (elements only when given, the point from the typed
// values for the polar kinds) and the option word at index 1; the attributes it was given.
TEST_F(PointRecord, WriterStoresTheRecordOfEachKind)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(5, -5, 0, 5, 5, 0);
    struct Case {
        int typdef, p0, p1, m0, m1;
        bool from_trnum;
    } cases[] = {
        {1000, -1, -1, 0, 0, false}, {1010, -1, -1, 0, 0, true}, {1020, s, -1, 2, 0, false},
        {1021, s, -1, 1, 0, true},   {1040, s, -1, 0, 0, false}, {1050, s, t, 1, -1, false},
        {1051, s, t, -1, 1, true},   {1060, s, -1, 1, 0, false}, {1061, s, -1, 2, 0, true},
        {1070, s, t, 1, 1, false},   {1080, s, -1, 0, 0, false}, {1081, s, -1, 0, 0, false},
        {1090, s, -1, 2, 0, false},
    };
    for (const auto& c : cases) {
        const std::vector<double> pt = {1.5, 2.5, 3.5}, trnum = {10, 90, 5};
        const int n = ecrit(c.typdef, 1, c.p0, c.p1, c.m0, c.m1, pt, trnum);
        ASSERT_LT(n, MAXELT_gen) << c.typdef;
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 202, 1})) << c.typdef;
        ASSERT_EQ(h.tri.size(), 1u) << c.typdef;
        const TRIPLET& r = h.tri[0];
        EXPECT_EQ(r.p0, c.p0 >= 0 ? c.p0 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(r.m0, c.p0 >= 0 ? c.m0 : 0) << c.typdef;
        EXPECT_EQ(r.p1, c.p1 >= 0 ? c.p1 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(r.m1, c.p1 >= 0 ? c.m1 : 0) << c.typdef;
        const auto& src = c.from_trnum ? trnum : pt;
        for (int k = 0; k < 3; k++) EXPECT_EQ(r.pt[k], src[k]) << c.typdef;
        ASSERT_EQ(h.mod.size(), 2u);
        EXPECT_EQ(h.mod[1], 1);
        EXPECT_TRUE(h.dou.empty() && h.pnt.empty());
        EXPECT_EQ(l_type(n), 1);
        EXPECT_EQ(l_trait(n), 3);
        EXPECT_EQ(l_couche(n), 7);
        EXPECT_EQ(l_ngda(n), 2);
        EXPECT_EQ(l_groupe(n), 5);
        EXPECT_EQ(l_color(n), 4);
        EXPECT_EQ(l_plan(n), 0);
    }
}

// Rewriting (ajoutbdd 0) replaces the record of the same element and appends nothing.
TEST_F(PointRecord, RewritingKeepsTheElementNumber)
{
    const int s = segment(0, 0, 0, 4, 0, 0);
    const int n = ecrit(1090, 0, s, -1, 2, 0, {0, 0, 0});
    const int last = dernier_elt();
    int m = n;
    double pt[3] = {7, 8, 9}, tr[3] = {0, 0, 0};
    ASSERT_EQ(ecrit_pointgeom(0, 1000, 1, 2, 3, 4, 5, 0, 0, -1, -1, 0, 0, pt, tr, &m), 0);
    EXPECT_EQ(m, n);
    EXPECT_EQ(dernier_elt(), last);
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1000);
    EXPECT_EQ(h.tri[0].p0, MAXELT_gen);
    EXPECT_EQ(h.tri[0].pt[2], 9);
    EXPECT_EQ(l_compt(s), 0) << "the old reference to the segment is released";
}

class FullDatabase : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 14\n"; }
};

// No room: 6, *noelt the element limit, nothing changed.
TEST_F(FullDatabase, WriterGivesSixAndChangesNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    int n = 3;
    double pt[3] = {1, 2, 3};
    EXPECT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

long double ld(double x) { return x; }

// Every kind against its closed form, on random elements; the altitude option replaces the z.
TEST_F(PointRecord, ExecutorMatchesClosedFormsOnRandomCases)
{
    std::mt19937 rng(3601);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int iter = 0; iter < 40; iter++) {
        double a[3] = {u(rng), u(rng), u(rng)}, b[3] = {u(rng), u(rng), u(rng)};
        double c[3] = {u(rng), u(rng), u(rng)}, d[3] = {u(rng), u(rng), u(rng)};
        const double off[3] = {u(rng), u(rng), u(rng)};
        const int s = segment(a[0], a[1], a[2], b[0], b[1], b[2]);
        const int t = segment(c[0], c[1], c[2], d[0], d[1], d[2]);
        const int p = point(c[0], c[1], c[2]);
        const double pct = 1 + std::fabs(u(rng)) * 0.98;
        // The crossing of the two lines in xy, at the second line's height there (long double).
        const long double ux = ld(b[0]) - a[0], uy = ld(b[1]) - a[1], vx = ld(d[0]) - c[0],
                          vy = ld(d[1]) - c[1];
        const long double det = ux * vy - uy * vx;
        if (std::fabs((double)det) < 1) continue;
        const long double k = ((ld(c[0]) - a[0]) * vy - (ld(c[1]) - a[1]) * vx) / det;
        const long double px = a[0] + k * ux, py = a[1] + k * uy;
        const long double k2 = ((px - c[0]) * vx + (py - c[1]) * vy) / (vx * vx + vy * vy);
        const long double cross[3] = {px, py, c[2] + k2 * (ld(d[2]) - c[2])};
        const long double polar_off[3] = {off[0] * cosl(ld(off[1]) * M_PI / 180),
                                          off[0] * sinl(ld(off[1]) * M_PI / 180), ld(off[2])};
        const long double f = ld(pct) / 100;
        struct Case {
            int typdef, p0, p1, m0, balt;
            long double want[3];
        } cases[] = {
            {1000, -1, -1, 0, 0, {ld(off[0]), ld(off[1]), ld(off[2])}},
            {1010, -1, -1, 0, 0, {polar_off[0], polar_off[1], polar_off[2]}},
            {1020, p, -1, 1, 0, {c[0] + ld(off[0]), c[1] + ld(off[1]), c[2] + ld(off[2])}},
            {1021, p, -1, 1, 0, {c[0] + polar_off[0], c[1] + polar_off[1], c[2] + polar_off[2]}},
            {1060, s, -1, 2, 1, {b[0] + ld(off[0]), b[1] + ld(off[1]), ld(off[2])}},
            {1061, s, -1, 1, 0, {a[0] + polar_off[0], a[1] + polar_off[1], a[2] + polar_off[2]}},
            {1050, s, t, 1, 0, {cross[0] + off[0], cross[1] + off[1], cross[2] + off[2]}},
            {1070, s, t, 1, 0, {cross[0], cross[1], cross[2]}},
            {1070, s, t, 1, 1, {cross[0], cross[1], ld(off[2])}},
            {1080, s, -1, 0, 0, {(ld(a[0]) + b[0]) / 2, (ld(a[1]) + b[1]) / 2, (ld(a[2]) + b[2]) / 2}},
            {1081, s, -1, 0, 1, {a[0] + f * (ld(b[0]) - a[0]), a[1] + f * (ld(b[1]) - a[1]), ld(off[2])}},
            {1090, s, -1, 2, 0, {ld(b[0]), ld(b[1]), ld(b[2])}},
            {1090, s, -1, 1, 1, {ld(a[0]), ld(a[1]), ld(off[2])}},
        };
        for (const auto& cs : cases) {
            std::vector<double> pt = {off[0], off[1], off[2]};
            if (cs.typdef == 1081) pt[0] = pct;
            const int n = ecrit(cs.typdef, cs.balt, cs.p0, cs.p1, cs.m0, 1, pt, pt);
            ASSERT_EQ(exec_pointgeom(202, n), 0) << cs.typdef << " case " << iter;
            EXPECT_NE(l_exis(n), 0);
            const auto got = coords(n);
            ASSERT_EQ(got.size(), 3u);
            for (int q = 0; q < 3; q++)
                EXPECT_NEAR(got[q], (double)cs.want[q], 1e-9 * (1 + std::fabs((double)cs.want[q])))
                    << cs.typdef << " coordinate " << q << " case " << iter;
        }
    }
}

// A polar point (10, 90, 5) is stored as typed and computed as (0, 10, 5); the unchanged record
// computed again rewrites the same coordinates and nothing else.
TEST_F(PointRecord, PolarPointAndRepeatedRecomputation)
{
    const int n = ecrit(1010, 0, -1, -1, 0, 0, {0, 0, 0}, {10, 90, 5});
    EXPECT_EQ(record(n).tri[0].pt[0], 10);
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    auto p = coords(n);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 10, 1e-12);
    EXPECT_EQ(p[2], 5);
    const std::string once = state();
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    EXPECT_TRUE(state() == once);
}

// A failed service: the element keeps everything but its existence flag, which is cleared (an
// element without a record is left as it is); the centre, middle and fraction kinds report the
// failure (158 for an element that is not there, 71 for one they do not serve) instead of a
// point at the origin.
TEST_F(PointRecord, FailedRecomputationClearsOnlyTheExistence)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int c = element(6, {5, 0, 0, 0, 5, 0, 0, 0, 0});
    const int gone = segment(1, 1, 0, 2, 2, 0);
    const int q = segment(0, 1, 0, 10, 1, 0);
    struct Case {
        const char* what;
        int typdef, p0, p1;
        double pct;
        int want;
    } cases[] = {
        {"no record", 0, -1, -1, 0, 119},
        {"kind not served", 1099, -1, -1, 0, -30003},
        {"centre of a segment", 1040, s, -1, 0, 71},
        {"middle of a circle", 1080, c, -1, 0, 71},
        {"fraction of a circle", 1081, c, -1, 30, 71},
        {"centre of an element not there", 1040, gone, -1, 0, 158},
        {"middle of an element not there", 1080, gone, -1, 0, 158},
        {"fraction of an element not there", 1081, gone, -1, 30, 158},
        {"parallel lines", 1070, s, q, 0, 0},
    };
    std::vector<int> pts;
    for (const auto& cs : cases) {
        int n;
        if (cs.typdef == 0) {
            n = aj_bdd_elt();
            e_type(1, n);
        } else {
            n = ecrit(cs.typdef, 0, cs.p0, cs.p1, 0, 0, {cs.pct, 0, 0});
        }
        const double sentinel[3] = {7, 8, 9};
        e_tabfca(3, 1, sentinel, n);
        e_exis(n);
        pts.push_back(n);
    }
    // The element that is not there any more: its slot is emptied by the compaction.
    ASSERT_EQ(sup_bdd_elt(gone), 1);
    for (size_t i = 0; i < std::size(cases); i++) {
        const auto& cs = cases[i];
        const int n = pts[i];
        if (cs.p0 == gone) {
            TRIPLET t;
            l_tri_his(0, &t, n);
            t.p0 = MAXELT_gen;
            e_tri_his(0, t, n);
        }
        // Without a record nothing changes; otherwise only the existence flag is cleared.
        if (cs.typdef) a_exis(n);
        const std::string want = state();
        e_exis(n);
        const int r = exec_pointgeom(202, n);
        if (cs.want)
            EXPECT_EQ(r, cs.want) << cs.what;
        else
            EXPECT_NE(r, 0) << cs.what;
        EXPECT_EQ(l_exis(n) != 0, cs.typdef == 0) << cs.what;
        EXPECT_EQ(coords(n), (std::vector<double>{7, 8, 9})) << cs.what;
        EXPECT_TRUE(state() == want) << cs.what;
    }
}

// An intersection point whose elements are moved apart keeps its element, not existing, and
// comes back when they cross again.
TEST_F(PointRecord, IntersectionFollowsItsElements)
{
    const int s = segment(0, 0, 0, 10, 10, 0), t = segment(0, 10, 0, 10, 0, 0);
    const int n = ecrit(1070, 0, s, t, 1, 1, {0, 0, 0});
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    EXPECT_NEAR(coords(n)[0], 5, 1e-12);
    const double parallel[6] = {0, 5, 0, 10, -5, 0};
    e_tabfca(3, 2, parallel, s);
    EXPECT_NE(exec_pointgeom(202, n), 0);
    EXPECT_FALSE(fin_elt(n));
    EXPECT_TRUE(valid_elt(n));
    EXPECT_EQ(l_exis(n), 0);
    const double back[6] = {0, 2, 0, 10, 2, 0};
    e_tabfca(3, 2, back, s);
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    EXPECT_NE(l_exis(n), 0);
    EXPECT_NEAR(coords(n)[0], 8, 1e-12);
    EXPECT_NEAR(coords(n)[1], 2, 1e-12);
}

// The references in the panel items: free coordinates editable and written back, an
// intersection's shown but left alone, a relative point's offset editable.
TEST_F(PointRecord, StateFunctionsShowAndWriteBackTheReferences)
{
    const int s = segment(0, 0, 0, 10, 10, 0), t = segment(0, 10, 0, 10, 0, 0);
    const int p = point(1, 1, 0);
    {
        const int n = ecrit(1000, 0, -1, -1, 0, 0, {1, 2, 3});
        for (int i = 297; i <= 306; i++) istate[i] = -5;
        EXPECT_EQ(affecte_state_point(n), 1000);
        EXPECT_EQ(istate[IS_ELEMENT_MEMO_1], MAXELT_gen);
        EXPECT_EQ(istate[IS_ELEMENT_MEMO_2], MAXELT_gen);
        for (int i = 299; i <= 304; i++) EXPECT_EQ(istate[i], MAXELT_gen) << i;
        EXPECT_EQ(istate[IS_TYPE_ELEMENT_CHARGE], 1);
        EXPECT_EQ(rstate[RS_POINTS_PLAN_X1], 1);
        EXPECT_EQ(rstate[RS_POINTS_PLAN_Y1], 2);
        EXPECT_EQ(rstate[RS_POINTS_PLAN_Z1], 3);
        for (int i = 301; i <= 309; i++) EXPECT_EQ(rstate[i], 0) << i;
        rstate[RS_POINTS_PLAN_X1] = 4;
        rstate[RS_POINTS_PLAN_Y1] = 5;
        rstate[RS_POINTS_PLAN_Z1] = 6;
        EXPECT_EQ(reinjecte_state_point(n), 1000);
        ASSERT_EQ(exec_pointgeom(202, n), 0);
        EXPECT_EQ(coords(n), (std::vector<double>{4, 5, 6}));
    }
    {
        const int n = ecrit(1070, 0, s, t, 1, 1, {3, 3, 3});
        EXPECT_EQ(affecte_state_point(n), 1070);
        EXPECT_EQ(istate[IS_ELEMENT_MEMO_1], s);
        EXPECT_EQ(istate[IS_ELEMENT_MEMO_2], t);
        const auto before = record(n);
        rstate[RS_POINTS_PLAN_X1] = 40;
        EXPECT_EQ(reinjecte_state_point(n), 1070);
        const auto after = record(n);
        EXPECT_EQ(after.tri[0].pt[0], before.tri[0].pt[0]);
        EXPECT_EQ(after.tri[0].p0, s);
    }
    {
        const int n = ecrit(1020, 0, p, -1, 1, 0, {0.5, 0.25, 0});
        EXPECT_EQ(affecte_state_point(n), 1020);
        EXPECT_EQ(rstate[RS_POINTS_PLAN_X1], 0.5);
        rstate[RS_POINTS_PLAN_X1] = 2;
        EXPECT_EQ(reinjecte_state_point(n), 1020);
        ASSERT_EQ(exec_pointgeom(202, n), 0);
        EXPECT_EQ(coords(n)[0], 3);
        EXPECT_EQ(coords(n)[1], 1.25);
    }
    {
        // A circle with a record of one reference shows 5 for its type.
        const int c = element(6, {5, 0, 0, 0, 5, 0, 0, 0, 0});
        ASSERT_TRUE(cre_his(c));
        all_ent_his(3, c);
        e_ent_his(0, 3000, c);
        all_tri_his(1, c);
        TRIPLET r;
        init_triplet(&r);
        e_tri_his(0, r, c);
        EXPECT_EQ(affecte_state_generales_geo(3000, c), 3000);
        EXPECT_EQ(istate[IS_TYPE_ELEMENT_CHARGE], 5);
    }
    // Without a record kind nothing is touched.
    istate[IS_ELEMENT_MEMO_1] = -5;
    rstate[RS_POINTS_PLAN_X1] = -5;
    EXPECT_EQ(affecte_state_generales_geo(0, s), 0);
    EXPECT_EQ(reinjecte_state_generales_geo(0, s), 0);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_1], -5);
    EXPECT_EQ(rstate[RS_POINTS_PLAN_X1], -5);
}

// The coefficient's state: the percentage item holds the first reference's x and goes back.
TEST_F(PointRecord, CoefficientState)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int n = ecrit(1081, 0, s, -1, 0, 0, {30, 0, 0});
    rstate[RS_POURCENT_POINT] = 0;
    EXPECT_EQ(affecte_state_point_coef(n), 1081);
    EXPECT_EQ(rstate[RS_POURCENT_POINT], 30);
    rstate[RS_POURCENT_POINT] = 80;
    EXPECT_EQ(reinjecte_state_point_coef(n), 1081);
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    EXPECT_NEAR(coords(n)[0], 8, 1e-12);
}

// A point without record copied from the origin element of plane 1.
TEST_F(PointRecord, PointWithoutRecord)
{
    double p[3] = {3, 4, 5};
    const int n = cree_point(0, p);
    ASSERT_LT(n, MAXELT_gen);
    EXPECT_EQ(tes_his(n), 0);
    EXPECT_EQ(l_type(n), l_type(lire_pos_ori(1)));
    EXPECT_EQ(l_plan(n), 0);
    EXPECT_EQ(coords(n), (std::vector<double>{3, 4, 5}));
    char nom[256] = "x";
    l_snom(nom, n);
    EXPECT_STREQ(nom, "");
}

}  // namespace
