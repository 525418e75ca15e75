// Display-cache records of the geometric kinds through the real cache of the element display:
// every polyline vertex on the element's geometry (circles and arcs within the chord tolerance,
// with the fewest points that keep it), ends matched, the counts of the rule; rectangles,
// oblongs, group members, polygons, hatch lines, polyhedra and revolved raw stock.
#include "ba_dra.h"
#include "bd_gen.h"
#include "ge_test.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Copy of one cache record: nbp gives the number of points of each polyline and pts holds all
// their x, y, z values end to end. An empty nbp stands for an element that has no record.
struct Record {
    std::vector<int> nbp;
    std::vector<double> pts;
    // Finds a point by adding up the counts of the polylines before it. With nbp {2, 2, 51},
    // point(2, 0) skips 4 points and returns &pts[12]. The indexes are not checked, and the
    // pointer is valid only while the Record lives unchanged.
    const double* point(int polyligne, int k) const
    {
        size_t debut = 0;
        for (int i = 0; i < polyligne; i++)
            debut += size_t(nbp[i]);
        return &pts[3 * (debut + size_t(k))];
    }
};

class Cache : public getest::Base {
protected:
    void SetUp() override
    {
        getest::Base::SetUp();
        // A fatal assertion inside the base SetUp leaves only that function, so the failure has to
        // be tested here before the cache is opened.
        if (HasFatalFailure())
            return;
        bstate[BS_MODE_PARAMETRIQUE] = 1;
        bstate[BS_FILTRE_FENETRES] = 1;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the cache goes before the base fixture it was opened on.
        desalloue_bdd_dra();
        getest::Base::TearDown();
    }
    // Has the cache process the element, then reads the result back. The display tolerance must be
    // set before the call, since it decides the number of points.
    static Record record(int e)
    {
        traitebdddra(e);
        Record r;
        int nbc = 0, *nbp = nullptr;
        double* pts = nullptr;
        GRX_POINT_POLY* pol = nullptr;
        // No record gives an empty Record, which the tests check through nbp.empty().
        if (!lit_dra(e, &nbc, &nbp, &pts, &pol))
            return r;
        // Counts and points are copied, so a test can hold several records at once, such as a
        // circle's and its group's.
        r.nbp.assign(nbp, nbp + nbc);
        size_t n = 0;
        for (int k : r.nbp)
            n += size_t(k);
        r.pts.assign(pts, pts + 3 * n);
        return r;
    }
    // Compares three coordinates; a tolerance of 0 asks for exact equality, used where the cache
    // must copy the values unchanged.
    static void near3(const double* p, const double* q, double tol, const std::string& what)
    {
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p[k], q[k], tol) << what << " " << k;
    }
};

// Random arcs and circles: one polyline on the circle from the start to the end, within the
// chord tolerance, with one point fewer than would break it.
TEST_F(Cache, CirclesAndArcsWithinTheChordTolerance)
{
    std::mt19937 rng(121);
    // The sweep stops at 6.2, short of a full turn (about 6.283), so an arc never closes. The
    // smallest radius, 0.5, stays above the largest tolerance, 0.2, which keeps the preset count
    // for tiny radii out of this test.
    std::uniform_real_distribution<double> u(-100, 100), ray(0.5, 80), an(0, 2 * M_PI), sw(0.05, 6.2), tol(0.001, 0.2);
    for (int i = 0; i < 300; i++) {
        const bool cercle = i % 3 == 0;
        const double cx = u(rng), cy = u(rng), R = ray(rng), a0 = an(rng), w = cercle ? 2 * M_PI : sw(rng);
        const double z0 = u(rng), z1 = cercle ? z0 : u(rng);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = tol(rng);
        const double s[3] = {cx + R * std::cos(a0), cy + R * std::sin(a0), z0};
        // A circle's end is a copy of its start, because the cosine and sine of a0 + 2 pi could
        // round to slightly different values.
        const double e[3] = {cercle ? s[0] : cx + R * std::cos(a0 + w), cercle ? s[1] : cy + R * std::sin(a0 + w), z1};
        // The nine values are start, end and centre. An arc may end at another z than it starts,
        // so the radius check below uses x and y only.
        const int n = element(cercle ? 6 : 3, {s[0], s[1], s[2], e[0], e[1], e[2], cx, cy, z0});
        const Record r = record(n);
        ASSERT_EQ(r.nbp.size(), 1u) << i;
        const int m = r.nbp[0];
        ASSERT_GE(m, 2);
        for (int k = 0; k < m; k++)
            EXPECT_NEAR(std::hypot(r.point(0, k)[0] - cx, r.point(0, k)[1] - cy), R, 1e-9 * (1 + R)) << i;
        near3(r.point(0, 0), s, 1e-9 * (1 + R), "start");
        near3(r.point(0, m - 1), e, 1e-8 * (1 + R), "end");
        // m points cut the sweep into m - 1 equal steps, and the chord of one step lies at most R
        // (1 - cos(step / 2)) from the circle. Long double limits the digits lost when the cosine
        // is close to 1.
        const long double sag = R * (1 - std::cos((long double)w / (m - 1) / 2));
        EXPECT_LE(double(sag), rstate[RS_CACHE_AFFICHAGE_REGLAGE] * (1 + 1e-9)) << i;
        // One point fewer must exceed the tolerance. Two points are the minimum, and m - 2 would
        // then divide by zero.
        if (m > 2) {
            EXPECT_GT(double(R * (1 - std::cos((long double)w / (m - 2) / 2))), rstate[RS_CACHE_AFFICHAGE_REGLAGE] * (1 - 1e-9)) << i;
        }
    }
}

TEST_F(Cache, CircleCounts)
{
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    const Record a = record(element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0}));
    // For radius 5 and tolerance 0.01, 50 steps give 5 (1 - cos(pi / 50)) = 0.00987, within the
    // tolerance, while 49 steps give 0.01027. The 51st point closes the circle on the first.
    ASSERT_EQ(a.nbp, std::vector<int>{51});
    near3(a.point(0, 50), a.point(0, 0), 1e-12, "closed");
    // A radius below the tolerance keeps the preset count.
    const Record b = record(element(3, {0.001, 0, 0, 0, 0.001, 0, 0, 0, 0}));
    EXPECT_EQ(b.nbp, std::vector<int>{100});
    // A tolerance below tolmC: no record.
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0;
    EXPECT_TRUE(record(element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0})).nbp.empty());
}

// Random rectangles and oblongs stored A, B, C (A -> C -> B -> D counter-clockwise): four
// polylines joined end to end through the corners; the oblong's ends half circles bulging out.
TEST_F(Cache, RectanglesAndOblongs)
{
    std::mt19937 rng(131);
    std::uniform_real_distribution<double> u(-50, 50), l(0.5, 30), an(0, 2 * M_PI);
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    for (int i = 0; i < 200; i++) {
        const double ax = u(rng), ay = u(rng), z = u(rng), th = an(rng), m = l(rng), f = l(rng);
        const double ux = std::cos(th), uy = std::sin(th);
        // C lies m along the direction th from A; B and D lie f to the left of C and A. With th =
        // 0, m = 4, f = 2 and A = (0, 0): C = (4, 0), B = (4, 2), D = (0, 2). A and B are
        // therefore opposite corners.
        const double A[3] = {ax, ay, z}, C[3] = {ax + m * ux, ay + m * uy, z};
        const double B[3] = {C[0] - f * uy, C[1] + f * ux, z}, D[3] = {A[0] - f * uy, A[1] + f * ux, z};
        const std::vector<double> p = {A[0], A[1], A[2], B[0], B[1], B[2], C[0], C[1], C[2]};
        const Record r = record(element(9, p));
        ASSERT_EQ(r.nbp, (std::vector<int>{2, 2, 2, 2})) << i;
        // A comes again at the end so that side k runs from coins[k] to coins[k + 1] for the
        // closing side too.
        const double* coins[5] = {A, C, B, D, A};
        for (int k = 0; k < 4; k++) {
            near3(r.point(k, 0), coins[k], 1e-9, "rectangle corner");
            near3(r.point(k, 1), coins[k + 1], 1e-9, "rectangle corner");
        }
        const Record o = record(element(19, p));
        ASSERT_EQ(o.nbp.size(), 4u) << i;
        // Sides 0 and 2, of length m, stay straight; sides 1 and 3, of length f, become the half
        // circles.
        EXPECT_EQ(o.nbp[0], 2);
        EXPECT_EQ(o.nbp[2], 2);
        for (int k = 0; k < 4; k++) {
            near3(o.point(k, 0), coins[k], 1e-8, "oblong joint");
            near3(o.point(k, o.nbp[k] - 1), coins[k + 1], 1e-8, "oblong joint");
        }
        const double centre[2] = {(A[0] + B[0]) / 2, (A[1] + B[1]) / 2};
        for (int k : {1, 3}) {
            const double* a = coins[k];
            const double* b = coins[k + 1];
            const double M[2] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
            for (int j = 0; j < o.nbp[k]; j++) {
                const double* q = o.point(k, j);
                EXPECT_NEAR(std::hypot(q[0] - M[0], q[1] - M[1]), f / 2, 1e-9) << i;
                // The distance to M would also accept a half circle bulging inwards, so the dot
                // product with the outward direction settles the side. With the centre at (2, 1)
                // and M = (4, 1), the point (5, 1) gives 2 and (3, 1) would give -2. It is zero at
                // the two joints, hence the small allowance.
                EXPECT_GE((q[0] - M[0]) * (M[0] - centre[0]) + (q[1] - M[1]) * (M[1] - centre[1]), -1e-9) << i;
                EXPECT_NEAR(q[2], z, 1e-9);
            }
        }
    }
}

// Lines and segments get a record as group members only; a line member spans 1000 either way.
TEST_F(Cache, GroupMembers)
{
    const int ligne = element(5, {0, 0, 0, 3, 4, 0});
    const int seg = element(2, {1, 2, 3, 4, 5, 6});
    const int cercle = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    EXPECT_TRUE(record(ligne).nbp.empty());
    EXPECT_TRUE(record(seg).nbp.empty());
    const int g = aj_bdd_elt();
    e_type(50, g);
    ASSERT_NE(cre_grp(3, g), 0);
    ASSERT_NE(e_eltgrp(0, ligne, g), 0);
    ASSERT_NE(e_eltgrp(1, seg, g), 0);
    ASSERT_NE(e_eltgrp(2, cercle, g), 0);
    // This test sets no tolerance, so the expected number of points is taken from the circle's own
    // record instead of being written as a constant.
    const Record c = record(cercle);
    const Record r = record(g);
    // The polylines follow the members' positions in the group: line, segment, circle.
    ASSERT_EQ(r.nbp, (std::vector<int>{2, 2, c.nbp[0]}));
    // The line's direction (3, 4) has length 5, so its unit vector is (0.6, 0.8); 1000 either way
    // from its first point, the origin, gives (-600, -800) and (600, 800).
    const double a[3] = {-600, -800, 0}, b[3] = {600, 800, 0}, s0[3] = {1, 2, 3}, s1[3] = {4, 5, 6};
    near3(r.point(0, 0), a, 1e-9, "line");
    near3(r.point(0, 1), b, 1e-9, "line");
    near3(r.point(1, 0), s0, 0, "segment");
    near3(r.point(1, 1), s1, 0, "segment");
    for (int k = 0; k < c.nbp[0]; k++)
        near3(r.point(2, k), c.point(0, k), 0, "circle");
}

TEST_F(Cache, PolygonsHatchesPolyhedra)
{
    const std::vector<double> v = {0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1, 3, 0, 0, 0};
    const int p = element(4, {0, 0, 0, 0, 1, 3});
    auto* a = static_cast<double*>(mallocC(unsigned(8 * v.size())));
    memcpy(a, v.data(), 8 * v.size());
    ASSERT_NE(e_adrelt(3, int32_t(v.size() / 3), a, p), 0);
    const Record rp = record(p);
    ASSERT_EQ(rp.nbp, std::vector<int>{5});
    // The vertices come through unchanged as one polyline. It is closed because the list already
    // repeats its first vertex.
    EXPECT_EQ(rp.pts, v);
    EXPECT_TRUE(record(element(4, {0, 0, 0, 1, 1, 0})).nbp.empty()) << "a polygon without vertices";

    const int h = element(40, {0, 0, 0});
    ASSERT_NE(cre_hac(h), 0);
    const std::vector<double> lignes = {0, 0, 0, 5, 0, 0, 0, 1, 0, 5, 1, 0, 0, 2, 0, 5, 2, 0};
    auto* l = static_cast<double*>(mallocC(unsigned(8 * lignes.size())));
    memcpy(l, lignes.data(), 8 * lignes.size());
    // The count here is in lines of six values, whereas e_adrelt above was given a count of
    // points.
    ASSERT_NE(e_adrhac(3, l, h), 0);
    const Record rh = record(h);
    EXPECT_EQ(rh.nbp, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(rh.pts, lignes);

    const int q = element(80, {});
    ASSERT_EQ(cre_pol(q), 1);
    const double cv[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Each pair holds the offsets of an edge's two ends in the coordinate array, so 3 means the
    // second vertex. Valid offsets are 0, 3, 6 and 9; the edge 9 to 12 must be left out, which
    // makes four polylines for five edges.
    const int32_t ca[10] = {0, 3, 3, 6, 6, 0, 0, 9, 9, 12};  // the last edge ends past the vertices
    auto* c = static_cast<double*>(mallocC(sizeof cv));
    memcpy(c, cv, sizeof cv);
    auto* e = static_cast<int32_t*>(mallocC(sizeof ca));
    memcpy(e, ca, sizeof ca);
    e_adrpol(0, 4, c, q);
    e_adrpol(1, 5, e, q);
    const Record rq = record(q);
    ASSERT_EQ(rq.nbp, (std::vector<int>{2, 2, 2, 2}));
    for (int k = 0; k < 4; k++) {
        near3(rq.point(k, 0), cv + ca[2 * k], 0, "edge start");
        near3(rq.point(k, 1), cv + ca[2 * k + 1], 0, "edge end");
    }
}

// The turned blank revolved into 12 meridians and a parallel circle per point off the axis.
TEST_F(Cache, RawStock)
{
    auto brut = [](std::vector<int32_t> t, std::vector<double> f) {
        const int n = element(3001, {});
        auto* types = static_cast<int32_t*>(mallocC(unsigned(4 * t.size())));
        auto* forms = static_cast<double*>(mallocC(unsigned(8 * f.size())));
        memcpy(types, t.data(), 4 * t.size());
        memcpy(forms, f.data(), 8 * f.size());
        const double pts[6] = {0, 0, 0, 10, 10, 0};
        // EXPECT is used because ASSERT returns without a value, which a lambda returning int
        // cannot do.
        EXPECT_EQ(ecrit_brut_origine_2d(int(t.size()), types, forms, pts, n), 1);
        return n;
    };
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    const Record r = record(brut({2}, {0, 5, 0, 10, 5, 0, 0, 0, 0}));
    // The segment at height 5 turns into a cylinder: 12 meridians of 2 points and a 13-point
    // circle at each end, so 14 polylines and 24 + 26 = 50 points.
    ASSERT_EQ(r.nbp.size(), 14u);
    EXPECT_EQ(r.pts.size(), 3u * 50);
    for (int m = 0; m < 12; m++) {
        EXPECT_EQ(r.nbp[m], 2);
        // Meridians are 30 degrees apart around the X axis: a contour point (x, y) goes to (x, y
        // cos t, y sin t).
        const double t = m * M_PI / 6;
        const double a[3] = {0, 5 * std::cos(t), 5 * std::sin(t)}, b[3] = {10, 5 * std::cos(t), 5 * std::sin(t)};
        near3(r.point(m, 0), a, 1e-12, "meridian");
        near3(r.point(m, 1), b, 1e-12, "meridian");
    }
    for (int k = 12; k < 14; k++) {
        EXPECT_EQ(r.nbp[k], 13);
        near3(r.point(k, 12), r.point(k, 0), 0, "closed parallel");
        for (int j = 0; j < 13; j++)
            EXPECT_NEAR(std::hypot(r.point(k, j)[1], r.point(k, j)[2]), 5, 1e-12);
    }
    EXPECT_TRUE(record(brut({2, -2}, {0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0, 0, 20, 0, 0, 0, 0, 0})).nbp.empty())
        << "a contour on the axis";
    // Face, rising arc, top, face back to the axis: one chain; the arc's samples on its circle.
    const Record c = record(brut({2, 3, 2, 2}, {0, 0, 0, 0, 4, 0, 0, 0, 0,        // face
                                               0, 4, 0, 2, 6, 0, 0, 6, 0,        // quarter arc about (0, 6)
                                               2, 6, 0, 8, 6, 0, 0, 0, 0,        // top
                                               8, 6, 0, 8, 0, 0, 0, 0, 0}));     // face down
    ASSERT_FALSE(c.nbp.empty());
    // The arc's sampling decides the chain's length, so it is read from the first meridian and the
    // other counts are derived from it.
    const int chaine = c.nbp[0];
    int hors_axe = 0;
    // Points on the axis get no parallel circle. Here only the two ends, (0, 0) and (8, 0), lie on
    // it, so a chain of n points has n - 2 circles.
    for (int j = 0; j < chaine; j++)
        hors_axe += c.point(0, j)[1] > tolC;
    ASSERT_EQ(int(c.nbp.size()), 12 + hors_axe);
    for (int m = 0; m < 12; m++)
        EXPECT_EQ(c.nbp[m], chaine);
    // Meridian 0 is the contour itself: start, arc on its circle, end.
    const double d0[3] = {0, 0, 0}, fin[3] = {8, 0, 0};
    near3(c.point(0, 0), d0, 1e-12, "start");
    near3(c.point(0, chaine - 1), fin, 1e-12, "end");
    // Index 1 is the arc's start (0, 4). The loop stops before the last three points, (2, 6), (8,
    // 6) and (8, 0), as the last two are off the arc's circle.
    for (int j = 1; j < chaine - 3; j++)
        EXPECT_NEAR(std::hypot(c.point(0, j)[0], c.point(0, j)[1] - 6), 2, 1e-9) << j;
}

}  // namespace

namespace {

// A piece on disk with a developed plane (number 4, type 12) whose radius is r(X) = 1 + 2 X.
class Helice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array.
        char modele[] = "/tmp/zvgeo_heliceXXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dir_ = modele;
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        const int e = aj_bdd_elt();
        e_type(12, e);
        e_snom(const_cast<char*>("CONE"), e);
        e_plan(4, e);
        // The last two values, 1 and 3, are read back as k1 and k2 in the test below; they are the
        // radii 1 + 2 X at X = 0 and X = 1.
        const double v[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3};
        e_tabfca(1, 14, v, e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(4, a);
        }
        maj_pla();
    }
    void TearDown() override
    {
        desalloue_init();
        ferme_desalloue_bdd();
        // The directory is deleted once the database in it has been closed.
        std::filesystem::remove_all(dir_);
    }
    // Calls the line decomposition directly instead of going through the cache, so the three
    // returned arrays belong to this function, which copies and then frees them.
    static Record droite(int type, std::vector<double> p)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
        e_plan(4, n);
        Record r;
        int nbc = 0, *nbp = nullptr;
        double* pts = nullptr;
        GRX_POINT_POLY* pol = nullptr;
        decompose_droite_bdd_dra(-1, n, &nbc, &nbp, &pts, &pol);
        // With no polyline there is nothing to copy, and the empty Record reports it.
        if (nbc == 0)
            return r;
        r.nbp.assign(nbp, nbp + nbc);
        r.pts.assign(pts, pts + 3 * nbp[0]);
        // freeC takes the size in bytes: 4 for each pol entry, 24 for each point of three doubles,
        // 4 for each count. The sizes rely on there being a single polyline.
        freeC(pol, 4u * unsigned(nbp[0]));
        freeC(pts, 24u * unsigned(nbp[0]));
        freeC(nbp, 4u * unsigned(nbc));
        return r;
    }
    std::string dir_;
};

// Evenly spaced points along the segment, as many as keep the chord of each angular step on the
// largest radius within the tolerance, and no more.
TEST_F(Helice, SegmentsSampledForTheHelix)
{
    double k1 = 0, k2 = 0;
    lire_coe_pla(4, &k1, &k2);
    ASSERT_EQ(k1, 1);
    ASSERT_EQ(k2, 3);
    std::mt19937 rng(161);
    // X from 0 to 5 gives radii from 1 to 11. Y is an angle in degrees, so a segment can turn by
    // up to 800 degrees, more than two turns.
    std::uniform_real_distribution<double> x(0, 5), y(-400, 400), tol(0.001, 0.5);
    for (int i = 0; i < 200; i++) {
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = tol(rng);
        const double p0[3] = {x(rng), y(rng), 1}, p1[3] = {x(rng), y(rng), 2};
        const Record r = droite(2, {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2]});
        ASSERT_EQ(r.nbp.size(), 1u) << i;
        const int m = r.nbp[0];
        ASSERT_GE(m, 2);
        for (int k = 0; k < m; k++)
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(r.pts[3 * k + c], p0[c] + (p1[c] - p0[c]) * k / (m - 1), 1e-9) << i;
        // The radius is linear in X, so its largest size along the segment is at one of the two
        // ends.
        const long double h = std::max(std::fabs(1 + 2 * p0[0]), std::fabs(1 + 2 * p1[0]));
        const long double a = std::fabs(p1[1] - p0[1]) * M_PIl / 180;
        // Same chord rule as for circles. From X = 0 to X = 2 over 360 degrees the largest radius
        // is 5, and a tolerance of 0.01 admits exactly 51 points.
        EXPECT_LE(double(h * (1 - std::cos(a / (m - 1) / 2))), rstate[RS_CACHE_AFFICHAGE_REGLAGE] * (1 + 1e-9)) << i;
        if (m > 2) {
            EXPECT_GT(double(h * (1 - std::cos(a / (m - 2) / 2))), rstate[RS_CACHE_AFFICHAGE_REGLAGE] * (1 - 1e-9)) << i;
        }
    }
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    // Radii within the tolerance: the two ends.
    EXPECT_EQ(droite(2, {-0.5, 0, 0, -0.5, 300, 0}).nbp, std::vector<int>{2});
    // An unlimited line of a developed plane has no record.
    EXPECT_TRUE(droite(5, {0, 0, 0, 1, 90, 0}).nbp.empty());
}

}  // namespace
