// Hatching element: outlines joined into one contour, the polygon history rebuilt from seeded
// polygons with islands (even-odd coverage against the outer polygon minus its islands), the
// contour following its polygons, and failed rebuilds leaving the element as it was.
#include "ge_test.h"

#include <functional>
#include <random>

#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_hac.h"

namespace {

using Pts = std::vector<double>;

// Copies the points into a mallocC block, because the tables passed on here are released with
// freeC and a byte count. The callers hand the block over and do not free it themselves.
double* bloc(const Pts& p)
{
    double* b = static_cast<double*>(mallocC(unsigned(8 * p.size())));
    std::memcpy(b, p.data(), 8 * p.size());
    return b;
}

// Even-odd test on n points of three doubles, ignoring z. Only edges with one end above y and the
// other not above it count, so the division never meets a zero height and a vertex on the ray is
// not counted twice. A repeated closing point makes a zero-length edge, which is skipped.
bool dedans(const double* p, int n, double x, double y)
{
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double *a = p + 3 * i, *b = p + 3 * j;
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
            in = !in;
    }
    return in;
}

// A closed star-shaped polygon around (cx, cy) with radii between r0 and r1.
Pts etoile(std::mt19937& g, double cx, double cy, double r0, double r1, int n, double z = 0)
{
    std::uniform_real_distribution<double> r(r0, r1);
    Pts p;
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n, rr = r(g);
        p.insert(p.end(), {cx + rr * std::cos(a), cy + rr * std::sin(a), z});
    }
    p.insert(p.end(), p.begin(), p.begin() + 3);
    return p;
}

class HachureContour : public getest::Base {
protected:
    // The element is created without values and then receives its outline as a point count and a
    // block. Replacing that outline later means detaching and freeing the old table first.
    int polygone(const Pts& p)
    {
        const int n = element(4, {});
        e_adrelt(3, int32_t(p.size() / 3), bloc(p), n);
        return n;
    }
    int hachure(const std::vector<int>& plg)
    {
        double off[3] = {0, 0, 0};
        // Preset to "no element"; the call stores the number of the new hatching here. The contour
        // is obtained afterwards through exec_hachure_polygone.
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_hachure_geom_new_polygones(1, 2, 0, 0, off, 1.5, 30, 2, "F", 'a', int(plg.size()),
                                                   plg.data(), 0, 0, &n),
                  0);
        return n;
    }
    // Returns a copy, so a contour read before a rebuild can still be compared after it; without a
    // table the result is empty.
    static Pts contour(int n)
    {
        int32_t m = 0;
        double* v = nullptr;
        if (!l_adrelt(3, &m, &v, n) || !v)
            return {};
        return Pts(v, v + 3 * m);
    }
};

// Each call adds one outline to the contour in t and updates nb. The open triangle gains a closing
// point, and the bridge leaves from (4, 0), which is repeated on the way back: 4 + 4 + 1 = 9
// points.
TEST_F(HachureContour, OutlinesJoinAlongOneBridge)
{
    const Pts a = {0, 0, 5, 4, 0, 7, 4, 4, 7, 0, 0, 5};  // closed, altitude 5 from its first point
    const Pts ouvert = {10, 10, 1, 12, 10, 1, 12, 12, 1};  // closed by its first point
    const Pts deux = {20, 20, 0, 21, 20, 0};                 // ignored
    int premier = 1, nb = 0;
    double* t = nullptr;
    Pts a_copie = a;
    ASSERT_EQ(creation_contour_hachure(0, &premier, 4, a_copie.data(), &nb, &t), 0);
    EXPECT_EQ(a_copie, a);  // the caller's array is left alone
    ASSERT_EQ(creation_contour_hachure(1, &premier, 2, bloc(deux), &nb, &t), 0);
    EXPECT_EQ(nb, 4);
    ASSERT_EQ(creation_contour_hachure(1, &premier, 3, bloc(ouvert), &nb, &t), 0);
    const Pts attendu = {0, 0, 5, 4, 0, 5,
                         10, 10, 5, 12, 10, 5, 12, 12, 5, 10, 10, 5,
                         4, 0, 5, 4, 4, 5, 0, 0, 5};
    ASSERT_EQ(nb, 9);
    EXPECT_EQ(Pts(t, t + 27), attendu);
    // freeC needs the block's size: 9 points of 24 bytes.
    freeC(t, 24 * 9);
}

// The islands must stay apart and inside the outer polygon for the expected coverage to hold.
// Their centres are 30 from the origin and their radii at most 12, so they reach 42, while a
// five-pointed outer polygon stays at least 60 * cos(36°), about 48.5, away. Neighbouring centres
// are about 42.4 apart, more than 24.
TEST_F(HachureContour, SeededIslandsAgainstEvenOddCoverage)
{
    for (unsigned graine = 1; graine <= 30; graine++) {
        std::mt19937 g(graine);
        const Pts ext = etoile(g, 0, 0, 60, 90, 5 + int(g() % 20), 3);
        std::vector<Pts> iles;
        const int k = int(g() % 4);
        for (int i = 0; i < k; i++) {
            const double a = 2 * M_PI * i / 4 + 0.3;
            iles.push_back(etoile(g, 30 * std::cos(a), 30 * std::sin(a), 5, 12, 3 + int(g() % 8)));
        }
        std::vector<int> plg = {polygone(ext)};
        for (const Pts& p : iles)
            plg.push_back(polygone(p));
        const int h = hachure(plg);
        ASSERT_EQ(exec_hachure_polygone(30515, h), 0) << "seed " << graine;
        const Pts c = contour(h);
        const int n = int(c.size() / 3);
        // An island adds its closed outline plus one repeated bridge point: an outer polygon of 6
        // stored points and an island of 4 give 6 + 4 + 1 = 11.
        size_t attendu = ext.size() / 3;
        for (const Pts& p : iles)
            attendu += p.size() / 3 + 1;
        ASSERT_EQ(size_t(n), attendu) << "seed " << graine;
        double box[6];
        int32_t deux = 2;
        ASSERT_TRUE(l_tabfca(3, &deux, box, h));
        std::uniform_real_distribution<double> u(-95, 95);
        for (int i = 0; i < n; i++) {
            // The islands are made at altitude 0, so a 3 everywhere shows that the outer polygon's
            // altitude is imposed on them.
            EXPECT_DOUBLE_EQ(c[3 * i + 2], 3) << "seed " << graine;
            EXPECT_GE(c[3 * i], box[0]);
            EXPECT_LE(c[3 * i], box[3]);
        }
        for (int s = 0; s < 2000; s++) {
            const double x = u(g), y = u(g);
            bool in = dedans(ext.data(), int(ext.size() / 3), x, y);
            for (const Pts& p : iles)
                in = in && !dedans(p.data(), int(p.size() / 3), x, y);
            // The bridge to an island is run once each way, so its two crossings cancel and the
            // single contour covers the same area as the separate outlines.
            ASSERT_EQ(dedans(c.data(), n, x, y), in) << "seed " << graine << " at " << x << "," << y;
        }
        EXPECT_TRUE(l_exis(h));
        // The elements were created in sequence, polygons first, so counting down removes the
        // hatching before the polygons it refers to.
        for (int e = h; e >= plg[0]; e--)
            sup_bdd_elt(e);
    }
}

TEST_F(HachureContour, ContourFollowsItsPolygons)
{
    const int p = polygone({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0});
    const int h = hachure({p});
    ASSERT_EQ(exec_hachure_polygone(30515, h), 0);
    int32_t m = 0;
    double* v = nullptr;
    l_adrelt(3, &m, &v, p);
    // The old table is detached before it is freed, so the polygon never keeps a pointer to
    // released memory; v and m were read beforehand for freeC.
    e_adrelt(3, 0, nullptr, p);
    freeC(v, 24 * m);
    const Pts neuf = {0, 0, 0, 20, 0, 0, 20, 30, 0, 0, 30, 0, 0, 0, 0};
    e_adrelt(3, 5, bloc(neuf), p);
    ASSERT_EQ(exec_hachure_polygone(30515, h), 0);
    EXPECT_EQ(contour(h), neuf);
    double box[6];
    int32_t deux = 2;
    l_tabfca(3, &deux, box, h);
    EXPECT_EQ(Pts(box, box + 6), (Pts{0, 0, 0, 20, 30, 0}));
}

TEST_F(HachureContour, FailedRebuildsKeepTheOldContour)
{
    const int p = polygone({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0});
    const int s = element(2, {0, 0, 0, 5, 5, 0});
    const int h = hachure({p});
    ASSERT_EQ(exec_hachure_polygone(30515, h), 0);
    const Pts avant = contour(h);
    const std::vector<double> fca = stored(h);
    // The cases share one element and build on each other: the second puts back the polygon
    // reference that the first replaced, and the third removes the history that both write to, so
    // it must stay last.
    const struct {
        const char* quoi;
        std::function<void()> prepare;
        int code;
    } cases[] = {
        {"no polygon among the references", [&] { e_pnt_his(0, s, h); }, 356},
        {"another kind", [&] { e_pnt_his(0, p, h); e_ent_his(0, 30516, h); }, 356},
        {"no history", [&] { sup_his(h); }, 119},
    };
    for (const auto& c : cases) {
        c.prepare();
        // Sets the existence mark again before each attempt, since a refusal with 356 clears it
        // and the check below would otherwise pass on the previous case's result.
        e_exis(h);
        EXPECT_EQ(exec_hachure_polygone(30515, h), c.code) << c.quoi;
        EXPECT_EQ(contour(h), avant) << c.quoi;
        EXPECT_EQ(stored(h), fca) << c.quoi;
        if (c.code != 119) {
            EXPECT_FALSE(l_exis(h)) << c.quoi;
        }
    }
    // Relies on the last case having removed the history.
    EXPECT_EQ(exec_hachure_geom_new(288, h), 119);
}

TEST_F(HachureContour, HeaderWritesThePatternAndTheHistory)
{
    const int p = polygone({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 0, 0});
    const int h = hachure({p});
    EXPECT_EQ(l_type(h), 41);
    EXPECT_EQ(l_hac_type(h), 0);
    EXPECT_EQ(l_hac_pas(h), 1.5);
    EXPECT_EQ(l_hac_angle(h), 30);
    EXPECT_EQ(l_hac_taille(h), 2);
    EXPECT_EQ(l_hac_char(h), 'a');
    int v[3] = {};
    for (int i = 0; i < 3; i++)
        l_ent_his(i, &v[i], h);
    EXPECT_EQ(v[0], 30515);
    EXPECT_EQ(v[1], 30515);
    EXPECT_EQ(v[2], 0);
    int r = -1;
    ASSERT_TRUE(l_pnt_his(0, &r, h));
    EXPECT_EQ(r, p);
    // A full table: no element and "no element" handed back.
    const int garde = MAXELT_gen;
    // h is the last element, so this limit leaves no room for another. n starts at 0 to show that
    // the call writes it, and it is compared with the lowered limit before the global is restored
    // for later tests.
    MAXELT_gen = h + 1;
    double off[3] = {0, 0, 0};
    int n = 0;
    EXPECT_EQ(ecrit_hachure_geom_new_polygones(1, 2, 0, 0, off, 1, 0, 1, "F", 'a', 1, &p, 0, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    MAXELT_gen = garde;
}

}  // namespace
