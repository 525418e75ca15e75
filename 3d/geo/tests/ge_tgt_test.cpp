// Tangents, overlengths, arc segmentation against the chord rule checked by sagitta, extremity
// points of elements and group members, and the ancestors of derived elements through real
// history records.
#include "ge_test.h"
#include "ge_tgt.h"

#include <random>

namespace {

// Adds nothing to the base fixture. ExtremityPoints needs its element database; the other tests
// pass bare coordinate arrays, where an arc is nine doubles: start, end, centre, each x, y, z.
class Tangentes : public getest::Base {};

// Each row holds the arguments of vecteur_tgt, then the expected return code, unit tangent v and
// point p. With part 2, the segment answers at its middle (1.5, 2, 0), while the curve answers at
// its start although at_end is 1.
TEST_F(Tangentes, TangentTable)
{
    const double s = 1 / std::sqrt(2.0);
    const double seg[9] = {0, 0, 0, 3, 4, 0, 0, 0, 0};
    // A quarter turn of radius 1 has length pi/2 and rises by pi/2, so it climbs at 45 degrees:
    // the planar and z parts of its unit tangent are both s = 1/sqrt(2).
    const double arc[9] = {1, 0, 0, 0, 1, M_PI / 2, 0, 0, 0};
    const double cercle[9] = {2, 0, 0, 2, 0, 0, 0, 0, 0};
    // The tangent at the end follows the last leg of the poles, from (1, 1, 0) to (0, 1, 0), hence
    // (-1, 0, 0).
    const double poles[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // Rational poles take four values each instead of three, so these eight numbers are two poles.
    const double rat[8] = {0, 0, 0, 2, 4, 0, 0, 2};
    // The first two points coincide, so a segment on them has no direction and must be refused
    // with code 4.
    const double nul[9] = {1, 1, 1, 1, 1, 1, 0, 0, 0};
    struct Case {
        const char* nom;
        int at_end, part, type, n, rational;
        const double* pts;
        int code;
        double v[3], p[3];
    } cases[] = {
        {"segment start", 0, 0, 2, 0, 0, seg, 0, {0.6, 0.8, 0}, {0, 0, 0}},
        {"segment middle", 0, 2, 1011, 0, 0, seg, 0, {0.6, 0.8, 0}, {1.5, 2, 0}},
        {"line end", 1, 0, 5, 0, 0, seg, 0, {0.6, 0.8, 0}, {3, 4, 0}},
        {"rising arc start", 0, 0, 3, 0, 0, arc, 0, {0, s, s}, {1, 0, 0}},
        {"rising arc end", 1, 0, 1013, 0, 0, arc, 0, {-s, 0, s}, {0, 1, M_PI / 2}},
        {"circle at its start", 1, 2, 6, 0, 0, cercle, 0, {0, 1, 0}, {2, 0, 0}},
        {"curve start", 0, 0, 100, 4, 0, poles, 0, {1, 0, 0}, {0, 0, 0}},
        {"curve end", 1, 0, 102, 4, 0, poles, 0, {-1, 0, 0}, {0, 1, 0}},
        {"curve middle", 1, 2, 63, 4, 0, poles, 0, {1, 0, 0}, {0, 0, 0}},
        {"rational poles", 0, 0, 101, 2, 1, rat, 0, {1, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The 9s are no expected result, so an output that the call leaves unwritten fails the
        // comparison.
        double v[3] = {9, 9, 9}, p[3] = {9, 9, 9};
        ASSERT_EQ(vecteur_tgt(c.at_end, c.part, c.type, c.n, c.rational, c.pts, v, p), c.code) << c.nom;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(v[k], c.v[k], 1e-12) << c.nom << " " << k;
            EXPECT_NEAR(p[k], c.p[k], 1e-12) << c.nom << " " << k;
        }
    }
    // Code 3 answers the types 7 and 26, code 4 a direction that cannot be formed: coincident
    // ends, or a curve with fewer than two poles.
    struct Refus {
        int type, n;
        const double* pts;
        int code;
    } refus[] = {{7, 0, seg, 3}, {26, 0, seg, 3}, {2, 0, nul, 4}, {100, 1, poles, 4}, {100, 0, poles, 4}};
    for (const auto& r : refus) {
        // On a refusal v must keep its 9s; p is passed but not checked.
        double v[3] = {9, 9, 9}, p[3] = {9, 9, 9};
        EXPECT_EQ(vecteur_tgt(0, 0, r.type, r.n, 0, r.pts, v, p), r.code) << r.type;
        EXPECT_EQ(v[0], 9);
        EXPECT_EQ(v[1], 9);
        EXPECT_EQ(v[2], 9);
    }
}

// calcul_surlong lengthens the element in place. For an arc run backwards (forward 0) the ends
// swap roles: at_end 1 then moves the stored start.
TEST_F(Tangentes, Overlengths)
{
    // The length on an arc is converted to an angle: pi/2 on radius 1 turns the end from (0, 1) to
    // (-1, 0). Adding 2 pi to the quarter would exceed a whole turn, so the points stay, yet the
    // call still returns 1. For the rising segment, 5 along (3, 4, 5)/sqrt(50) adds 1.5 sqrt(2) to
    // x and 2 sqrt(2) to y, and z is kept.
    struct Case {
        const char* nom;
        int at_end, type, forward;
        double len;
        std::vector<double> avant, apres;
    } cases[] = {
        {"quarter arc to half", 1, 3, 1, M_PI / 2, {1, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, -1, 0, 0, 0, 0, 0}},
        {"past a whole turn: unchanged", 1, 3, 1, 2 * M_PI, {1, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"start of the arc", 0, 3, 1, M_PI / 2, {1, 0, 3, 0, 1, 4, 0, 0, 0}, {0, -1, 3, 0, 1, 4, 0, 0, 0}},
        {"run backwards: the end moves the start", 1, 3, 0, M_PI / 2, {1, 0, 0, 0, 1, 0, 0, 0, 0},
         {0, -1, 0, 0, 1, 0, 0, 0, 0}},
        {"run backwards: the start moves the end", 0, 3, 0, M_PI / 2, {1, 0, 0, 0, 1, 0, 0, 0, 0},
         {1, 0, 0, -1, 0, 0, 0, 0, 0}},
        {"segment end, z kept", 1, 2, 1, 5, {0, 0, 0, 3, 4, 0, 0, 0, 0}, {0, 0, 0, 6, 8, 0, 0, 0, 0}},
        {"segment start", 0, 2, 1, 5, {0, 0, 1, 3, 4, 1, 0, 0, 0}, {-3, -4, 1, 3, 4, 1, 0, 0, 0}},
        // The direction is taken in space: a rise shortens the planar move.
        {"rising segment", 1, 2, 1, 5, {0, 0, 0, 3, 4, 5, 0, 0, 0}, {0, 0, 0, 3 + 1.5 * std::sqrt(2.0), 4 + 2 * std::sqrt(2.0), 5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<double> p = c.avant;
        EXPECT_EQ(calcul_surlong(c.at_end, c.type, c.forward, p.data(), c.len), 1);
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(p[k], c.apres[k], 1e-12) << c.nom << " " << k;
    }
    // Random arcs: the swept length grows by the length asked.
    std::mt19937 rng(101);
    // Sweep and added length are each at most 3 radians, together below 2 pi, so no random arc
    // falls into the case that is left unchanged.
    std::uniform_real_distribution<double> u(-50, 50), r(1, 30), an(0, 2 * M_PI), w(0.1, 3);
    for (int i = 0; i < 500; i++) {
        const double cx = u(rng), cy = u(rng), R = r(rng), a0 = an(rng), sw = w(rng), len = w(rng) * R;
        double p[9] = {cx + R * std::cos(a0), cy + R * std::sin(a0), 1, cx + R * std::cos(a0 + sw),
                       cy + R * std::sin(a0 + sw), 2, cx, cy, 0};
        // Odd rounds lengthen the end, even rounds the start.
        const int fin = i % 2;
        calcul_surlong(fin, 3, 1, p, len);
        long double s = std::atan2((long double)p[1] - cy, (long double)p[0] - cx),
                    e = std::atan2((long double)p[4] - cy, (long double)p[3] - cx);
        // atan2 jumps at pi, so the difference can come out negative: from 170 to -170 degrees it
        // is -340, and one added turn gives the true sweep of 20.
        long double d = e - s;
        while (d < 0)
            d += 2 * M_PIl;
        EXPECT_NEAR(double(d * R), (sw * R + len), 1e-7) << i;
        // The moved end must remain on the circle, and the differing heights 1 and 2 must both
        // survive.
        EXPECT_NEAR(std::hypot(p[fin ? 3 : 0] - cx, p[fin ? 4 : 1] - cy), R, 1e-9);
        EXPECT_EQ(p[2], 1);
        EXPECT_EQ(p[5], 2);
    }
}

// calcul_surlong_parallele replaces the element's coordinates by a segment of the given length,
// tangent at the chosen end. At an end the segment leaves the element; at a start it arrives
// there, as from (1, -5) to (1, 0) for the quarter arc.
TEST_F(Tangentes, TangentSegmentAtAnEnd)
{
    // In the second row forward is 0 and the segment's stored start is still used, whereas for
    // arcs forward 0 exchanges the ends.
    struct Case {
        const char* nom;
        int at_end, type, forward;
        std::vector<double> avant;
        double x0, y0, x1, y1;
    } cases[] = {
        {"segment end", 1, 2, 1, {0, 0, 5, 3, 4, 5, 0, 0, 0}, 3, 4, 6, 8},
        {"segment start", 0, 2, 0, {0, 0, 5, 3, 4, 5, 0, 0, 0}, -3, -4, 0, 0},
        {"arc end", 1, 3, 1, {1, 0, 0, 0, 1, 0, 0, 0, 0}, 0, 1, -5, 1},
        {"arc start", 0, 3, 1, {1, 0, 0, 0, 1, 0, 0, 0, 0}, 1, -5, 1, 0},
        {"arc backwards, end", 1, 3, 0, {1, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0, 1, -5},
        {"arc backwards, start", 0, 3, 0, {1, 0, 0, 0, 1, 0, 0, 0, 0}, -5, 1, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<double> p = c.avant;
        EXPECT_EQ(calcul_surlong_parallele(c.at_end, c.type, c.forward, p.data(), 5), 1);
        // All heights and the third point come back as zero, even where the input lay at z = 5.
        const double attendu[9] = {c.x0, c.y0, 0, c.x1, c.y1, 0, 0, 0, 0};
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(p[k], attendu[k], 1e-12) << c.nom << " " << k;
    }
}

// The list of an arc; the caller frees it.
std::vector<double> segmente(int par_fleche, int full, const double* arc, int reverse, double t, int* n)
{
    // A marker address that is compared but not dereferenced: after a failure the pointer must
    // still hold it, which shows that no list was handed out.
    double* l = reinterpret_cast<double*>(1);
    double* garde = l;
    if (!segmente_arc_cercle(par_fleche, full, arc, reverse, t, n, &l)) {
        EXPECT_EQ(l, garde) << "no list on failure";
        return {};
    }
    std::vector<double> v(l, l + 3 * size_t(*n));
    // freeC takes the size as well: three doubles of 8 bytes make 24 per point. The copy into v
    // has to come first.
    freeC(l, 24u * unsigned(*n));
    return v;
}

TEST_F(Tangentes, ArcSegmentation)
{
    const double demi[9] = {10, 0, 0, -10, 0, 0, 0, 0, 0};
    // The count is both input and output. For deviation 1 on radius 10, half a step is acos(0.9) =
    // 0.451, a step 0.902; pi / 0.902 = 3.48 rounds up to 4 chords, so 5 points.
    struct Case {
        const char* nom;
        int par_fleche, full;
        double t;
        int n_avant, n_apres;
    } cases[] = {
        {"deviation the radius", 1, 0, 10, 0, 2},
        {"deviation beyond the radius", 1, 0, 25, 0, 2},
        {"beyond the radius, a count set stays", 1, 0, 25, 7, 7},
        {"deviation 1", 1, 0, 1, 0, 5},
        {"by count", 0, 0, 1, 9, 9},
        {"a count of one makes two", 0, 0, 1, 1, 2},
        {"a negative count makes two", 0, 0, 1, -4, 2},
    };
    for (const auto& c : cases) {
        int n = c.n_avant;
        const auto v = segmente(c.par_fleche, c.full, demi, 0, c.t, &n);
        ASSERT_EQ(n, c.n_apres) << c.nom;
        ASSERT_EQ(v.size(), 3u * size_t(n)) << c.nom;
        EXPECT_NEAR(v[0], 10, 1e-12);
        EXPECT_NEAR(v[1], 0, 1e-12);
        EXPECT_NEAR(v[3 * n - 3], -10, 1e-12) << c.nom;
        EXPECT_NEAR(v[3 * n - 2], 0, 1e-12) << c.nom;
    }
    // Refused: no list, the count 0 for a too small deviation.
    int n = 5;
    EXPECT_TRUE(segmente(1, 0, demi, 0, 1e-9, &n).empty());
    EXPECT_EQ(n, 0);
    // By count, zero is refused, unlike 1 or a negative count, which become 2.
    n = 0;
    EXPECT_TRUE(segmente(0, 0, demi, 0, 1, &n).empty());
    EXPECT_EQ(n, 0);
    // A full circle of radius 5 within 0.01: 51 points, the last on the first.
    const double cercle[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0};
    // The 100 must be overwritten by the computed count. A step is 2 acos(1 - 0.01 / 5) = 0.1265,
    // and 2 pi / 0.1265 = 49.7 gives 50 chords; the last point therefore starts at index 150.
    n = 100;
    const auto c = segmente(1, 1, cercle, 0, 0.01, &n);
    ASSERT_EQ(n, 51);
    EXPECT_NEAR(c[150], c[0], 1e-12);
    EXPECT_NEAR(c[151], c[1], 1e-12);
    // Reversed.
    int a = 0, b = 0;
    // The reversed list must hold exactly the same values in opposite point order, hence the
    // comparison without tolerance.
    const auto droit = segmente(1, 0, demi, 0, 0.5, &a), envers = segmente(1, 0, demi, 1, 0.5, &b);
    ASSERT_EQ(a, b);
    for (int i = 0; i < a; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(envers[3 * i + k], droit[3 * (a - 1 - i) + k]);
}

// Random arcs: every point on the circle, ends on the arc's ends, z linear, even spacing; the
// chords within the deviation, and one point fewer would not be.
TEST_F(Tangentes, RandomArcSegmentation)
{
    std::mt19937 rng(111);
    // The deviation is drawn as a fraction of the radius, 0.0001 to 0.3, which stays clear of both
    // the refused tiny values and those reaching the radius.
    std::uniform_real_distribution<double> u(-100, 100), r(0.5, 100), an(0, 2 * M_PI), sw(0.05, 6.2), f(1e-4, 0.3);
    for (int i = 0; i < 1000; i++) {
        const double cx = u(rng), cy = u(rng), R = r(rng), a0 = an(rng), w = sw(rng), t = f(rng) * R;
        const double z0 = u(rng), z1 = u(rng);
        const double arc[9] = {cx + R * std::cos(a0), cy + R * std::sin(a0), z0, cx + R * std::cos(a0 + w),
                               cy + R * std::sin(a0 + w), z1, cx, cy, 0};
        int n = 0;
        const auto v = segmente(1, 0, arc, 0, t, &n);
        ASSERT_GE(n, 2) << i;
        for (int k = 0; k < n; k++) {
            EXPECT_NEAR(std::hypot(v[3 * k] - cx, v[3 * k + 1] - cy), R, 1e-9 * R) << i;
            EXPECT_NEAR(v[3 * k + 2], z0 + (z1 - z0) * k / (n - 1), 1e-9 * (1 + std::fabs(z0) + std::fabs(z1)));
        }
        for (int k : {0, 1})
            EXPECT_NEAR(v[k], arc[k], 1e-9 * (1 + R)) << i;
        EXPECT_NEAR(v[3 * n - 3], arc[3], 1e-9 * (1 + R)) << i;
        EXPECT_NEAR(v[3 * n - 2], arc[4], 1e-9 * (1 + R)) << i;
        // The sagitta of each chord of the even spacing, and of one chord more.
        const long double sag = R * (1 - std::cos((long double)w / (n - 1) / 2));
        // n points make n - 1 chords, each spanning w / (n - 1); a chord over angle a departs from
        // its arc by R (1 - cos(a / 2)).
        EXPECT_LE(double(sag), t * (1 + 1e-9)) << i;
        // Two points are the minimum, and with n = 2 the division by n - 2 below would be by zero.
        if (n > 2) {
            const long double plus = R * (1 - std::cos((long double)w / (n - 2) / 2));
            EXPECT_GT(double(plus), t * (1 - 1e-9)) << i << ": one point fewer would do";
        }
        // On one circle equal chords mean equal angular steps, so each chord is compared with the
        // first.
        const double c0 = std::hypot(v[3] - v[0], v[4] - v[1]);
        for (int k = 1; k + 1 < n; k++)
            EXPECT_NEAR(std::hypot(v[3 * k + 3] - v[3 * k], v[3 * k + 4] - v[3 * k + 1]), c0, 1e-8 * (1 + R));
    }
}

// lit_extrema_eltgeo fills nine doubles: two extremities and a third point that depends on the
// type. Coordinates that an element lacks come back as zero.
TEST_F(Tangentes, ExtremityPoints)
{
    // The stored second point (7, 7, 7) must not show up: the result has a point a quarter turn
    // clockwise from the first, at (0, -1), and all heights come from the centre, 2 rather than 5.
    const int cercle = element(6, {1, 0, 5, 7, 7, 7, 0, 0, 2});
    const int arc = element(3, {5, 0, 1, 0, 5, 2, 0, 0, 3});
    const int rect = element(9, {0, 0, 0, 4, 2, 0, 4, 0, 0});
    const int court = element(2, {1, 2, 3});
    auto polygone = [](std::vector<double> v) {
        const int n = element(4, {});
        // e_adrelt receives the address of this block, which is why it comes from mallocC and is
        // not freed here.
        auto* a = static_cast<double*>(mallocC(unsigned(8 * v.size())));
        memcpy(a, v.data(), 8 * v.size());
        e_adrelt(3, int32_t(v.size() / 3), a, n);
        return n;
    };
    // With an even number of vertices the third point is the middle of the central edge, (1, 0.5,
    // 0) here; with five, as in p5, it is the central vertex (1, 1, 0).
    const int p4 = polygone({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 3});
    const int p5 = polygone({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 3, 5, 5, 5});
    const int p0 = element(4, {});
    struct Case {
        int elt;
        std::vector<double> pts;
    } cases[] = {
        {cercle, {1, 0, 2, 0, -1, 2, 0, 0, 2}},
        {arc, {5, 0, 1, 0, 5, 2, 0, 0, 3}},
        {rect, {0, 0, 0, 4, 2, 0, 4, 0, 0}},
        {court, {1, 2, 3, 0, 0, 0, 0, 0, 0}},
        {p4, {0, 0, 0, 0, 1, 3, 1, 0.5, 0}},
        {p5, {0, 0, 0, 5, 5, 5, 1, 1, 0}},
        {p0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        double v[9];
        // Filling with 7 makes sure that the expected zeros are really written.
        for (double& x : v)
            x = 7;
        EXPECT_EQ(lit_extrema_eltgeo(v, c.elt), 0);
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(v[k], c.pts[k], 1e-12) << c.elt << " " << k;
    }
    // Group members by their own type.
    const int g = aj_bdd_elt();
    e_type(50, g);
    ASSERT_NE(cre_grp(3, g), 0);
    ASSERT_NE(e_eltgrp(0, cercle, g), 0);
    ASSERT_NE(e_eltgrp(1, p4, g), 0);
    ASSERT_NE(e_eltgrp(2, arc, g), 0);
    for (int i = 0; i < 3; i++) {
        double v[9], w[9];
        EXPECT_EQ(lit_extrema_eltgeo_grp(v, i, g), 0);
        // A member read through the group must equal the same element read directly, bit for bit.
        lit_extrema_eltgeo(w, i == 0 ? cercle : i == 1 ? p4 : arc);
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(v[k], w[k]) << i << " " << k;
    }
}

class Ancetres : public getest::Base {
protected:
    // A history record of kind `genre` naming src in its first point reference (or, for joins,
    // in its first element reference).
    static void historique(int elt, int genre, int src)
    {
        // A fatal assertion leaves this helper but not the calling test, which would go on with an
        // incomplete history.
        ASSERT_NE(cre_his(elt), 0);
        ASSERT_NE(all_ent_his(3, elt), 0);
        e_ent_his(0, genre, elt);
        e_ent_his(1, 246, elt);
        e_ent_his(2, 1, elt);
        // Kind 30510 keeps its source as a plain element number; the other kinds used here keep it
        // in p0 of a triplet.
        if (genre == 30510) {
            ASSERT_NE(all_pnt_his(1, elt), 0);
            e_pnt_his(0, src, elt);
            return;
        }
        ASSERT_NE(all_tri_his(1, elt), 0);
        TRIPLET t;
        init_triplet(&t);
        t.p0 = src;
        e_tri_his(0, t, elt);
    }
};

// trouve_aieul_elt climbs one step, trouve_trisaieul_elt as far as the records lead. An element
// with nothing to follow is its own ancestor.
TEST_F(Ancetres, WalksUpTheHistory)
{
    const int a = element(2, {0, 0, 0, 1, 0, 0});
    const int b = element(2, {0, 0, 0, 1, 0, 0});
    const int c = element(2, {0, 0, 0, 1, 0, 0});
    historique(b, 3355, a);
    // The source is given with a minus sign, and the walk must still find b.
    historique(c, 3355, -b);
    const int d = element(2, {}), e = element(2, {}), f = element(2, {}), j = element(2, {});
    historique(d, 3380, a);
    historique(e, 3390, d);
    historique(j, 30510, e);
    // Kind 1000 is not followed, so f remains its own ancestor although its record names a. The
    // same holds for kind 4950 below.
    historique(f, 1000, a);
    const int x = element(2, {}), y = element(2, {});
    historique(x, 3322, y);
    historique(y, 3366, x);
    const int cycle = element(2, {});
    historique(cycle, 4950, a);
    const int perdu = element(2, {});
    // The number MAXELT_gen lies beyond the elements created here; the reference must be ignored,
    // leaving perdu as its own ancestor.
    historique(perdu, 3355, MAXELT_gen);
    // j climbs through e and d to a. The profile and stretching walks share the last column: they
    // pass kinds 3380, 3390 and 30510 but stop at 3355, so b and c answer themselves.
    struct Case {
        int elt, aieul, trisaieul, profil;
    } cases[] = {
        {a, a, a, a},       {b, a, a, b},       {c, b, a, c},         {d, a, a, a},
        {e, d, a, a},       {j, e, a, a},       {f, f, f, f},         {cycle, cycle, cycle, cycle},
        {perdu, perdu, perdu, perdu},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(trouve_aieul_elt(k.elt, 0), k.aieul) << k.elt;
        EXPECT_EQ(trouve_trisaieul_elt(k.elt, 0), k.trisaieul) << k.elt;
        EXPECT_EQ(trouve_trisaieul_elt_profil(k.elt), k.profil) << k.elt;
        EXPECT_EQ(trouve_trisaieul_elt_stretching(k.elt), k.profil) << k.elt;
    }
    // Records that name each other: the walk ends on one of the two.
    const int r = trouve_trisaieul_elt(x, 0);
    // x and y name each other, so there is no top; what matters is that the walk terminates. One
    // step from x is still well defined and gives y.
    EXPECT_TRUE(r == x || r == y);
    EXPECT_EQ(trouve_aieul_elt(x, 0), y);
}

}  // namespace
