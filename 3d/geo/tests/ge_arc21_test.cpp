// The circle-by-constraints solver: ordering, the sub-cases the picks designate, the choice
// between candidates, the arc's ends, the modifiers of an arc of given radius, and the whole
// sequence recovering a circle from constraints built tangent to it, picked at their contacts,
// unchanged when the inputs are perturbed slightly.
#include "ge_screen.h"

#include <random>

#include "ge_ecr_arc.h"

namespace {

using V9 = std::array<double, 9>;
using V3 = std::array<double, 3>;

// Needs no element database: the tests on it pass plain arrays to the solver. The tolerances are
// set before each test because comparisons below depend on them, such as two candidate centres
// 0.00005 apart counting as one under the 0.0001 given here.
class Solver : public ::testing::Test {
protected:
    void SetUp() override { affecte_tolc(0.0001, 1e-8, M_PI, 1e10); }
};

// An element is nine doubles: start in 0 to 2, end in 3 to 5, centre in 6 to 8. A line leaves the
// centre at zero.
V9 line(double x0, double y0, double x1, double y1) { return {x0, y0, 0, x1, y1, 0, 0, 0, 0}; }
// A full circle has its start and end both at its top point, so there is no separate radius: it is
// the distance from entries 0, 1 to entries 6, 7.
V9 circ(double cx, double cy, double r) { return {cx, cy + r, 0, cx, cy + r, 0, cx, cy, 0}; }
V9 pointv(double x, double y) { return {x, y, 0, 0, 0, 0, 0, 0, 0}; }

// The kinds give the classes and the order: lines first, points made circles of radius 0.
TEST_F(Solver, OrderingOfTheConstraints)
{
    // The point at (1, 2) lies on none of the picks below, so an output built from the point can
    // be told from one built from its pick.
    const V9 L = line(0, 0, 10, 0), K = circ(5, 5, 2), P = pointv(1, 2);
    const V3 q1 = {1, 1, 0}, q2 = {2, 2, 0}, q3 = {3, 3, 0};
    struct Case {
        // The decimal digits of t are the kinds of the three inputs, hundreds first: 34 reads 0,
        // 3, 4, that is point, line, circle. The digits of icode are the sorted classes, 1 for a
        // point, 2 for a line, 3 for a circle, so that row gives 233. Three points stay 111 and
        // are not turned into circles.
        int t, icode;
        V9 e1, e2, e3;
        // The arrays and picks in solver order: index of the input (0..2) each comes from.
        int from[3];
        // Indexed by output slot like from, not by input: in row 403 the point is the second input
        // but comes out third, so the third flag is the one set.
        bool point_circle[3];
    } cases[] = {
        {34, 233, P, L, K, {1, 0, 2}, {false, true, false}},  // kinds 0, 3, 4
        {444, 333, K, K, K, {0, 1, 2}, {false, false, false}},
        {0, 111, P, P, P, {0, 1, 2}, {false, false, false}},
        {334, 223, L, L, K, {0, 1, 2}, {false, false, false}},
        {333, 222, L, L, L, {0, 1, 2}, {false, false, false}},
        {403, 233, K, P, L, {2, 0, 1}, {false, false, true}},
        {73, 23, P, P, L, {0, 2, 1}, {false, false, false}},
    };
    for (const auto& c : cases) {
        V9 E[3] = {c.e1, c.e2, c.e3}, O[3];
        V3 Q[3] = {q1, q2, q3}, OQ[3];
        int icode = 0;
        // This row checks the code alone; its from and point_circle entries are not read.
        if (c.t == 73) {
            // A point of kind 7 counts as a point only first: second or third, 7 is no class.
            ASSERT_EQ(find_icode(c.t, E[0].data(), E[1].data(), E[2].data(), Q[0].data(), Q[1].data(),
                                 Q[2].data(), &icode, O[0].data(), O[1].data(), O[2].data(), OQ[0].data(),
                                 OQ[1].data(), OQ[2].data()),
                      0);
            EXPECT_EQ(icode, 23) << "kinds 0, 7, 3: the point made a circle, 7 no class, sorted 0, 2, 3";
            continue;
        }
        ASSERT_EQ(find_icode(c.t, E[0].data(), E[1].data(), E[2].data(), Q[0].data(), Q[1].data(),
                             Q[2].data(), &icode, O[0].data(), O[1].data(), O[2].data(), OQ[0].data(),
                             OQ[1].data(), OQ[2].data()),
                  0);
        EXPECT_EQ(icode, c.icode) << c.t;
        for (int i = 0; i < 3; i++) {
            const int f = c.from[i];
            // Picks must travel with their elements. In row 403 the line comes last but is moved
            // to the front, so the first output pick has to be q3.
            EXPECT_EQ(OQ[i], Q[f]) << c.t << " pick " << i;
            if (c.point_circle[i]) {
                // The circle of radius 0 stands at the pick, not at the coordinates held in the
                // point's own array: start, end and centre are all three copies of Q[f].
                const V9 pc = {Q[f][0], Q[f][1], Q[f][2], Q[f][0], Q[f][1], Q[f][2], Q[f][0], Q[f][1], Q[f][2]};
                EXPECT_EQ(O[i], pc) << c.t << " point-circle " << i;
            } else {
                EXPECT_EQ(O[i], E[f]) << c.t << " array " << i;
            }
        }
    }
}

// The defaulted comparison covers the sub-case too, so a row fails if any one of the four values
// differs.
struct Mods {
    int k1, k2, k3, sub;
    bool operator==(const Mods&) const = default;
};

// q1 is taken by reference because calcul_mod_cr3 can replace the first pick and the caller checks
// that; the other arguments are copies, which keeps the table rows unchanged.
Mods mods(int icode, V9 A, V9 B, V9 C, V3& q1, V3 q2, V3 q3)
{
    // The sub-case starts at -7, which none of the served cases returns, so a row wanting -7
    // states that it was left unwritten. The three signs start at 1, their neutral value.
    Mods m{1, 1, 1, -7};
    calcul_mod_cr3(icode, A.data(), B.data(), C.data(), q1.data(), q2.data(), q3.data(), &m.k1, &m.k2, &m.k3,
                   &m.sub);
    return m;
}

// The sub-cases: three lines, two lines (parallel or meeting at the first pick, which they
// overwrite), a line and two circles by how the line meets the first, three circles by how the
// first two lie.
TEST_F(Solver, SubCasesFromThePicks)
{
    // In the rows with three lines, each sign matches the side of that line on which the next pick
    // lies, the third line using the first pick. Line (0, 0) to (10, 0) with second pick (3, 1)
    // has it on the left and wants 1; with (3, -1) it is on the right and wants -1.
    struct Case {
        const char* what;
        int icode;
        V9 A, B, C;
        V3 q1, q2, q3;
        // For three circles the hundreds digit of the sub-case tells how the first two lie. Radii
        // 2 and 2 with centres 10 apart are separate, 1xx; radii 2 and 10 with centres 1 apart are
        // nested, 2xx; radii 5 and 5 with centres 6 apart cross, 3xx. For separate circles the
        // last two digits give the pick on each, 1 for the far side and 2 for the near side.
        Mods want;
    } cases[] = {
        {"three lines, picks on the left", 222, line(0, 0, 10, 0), line(10, 0, 0, 10), line(0, 10, 0, 0),
         {1, -1, 0}, {3, 1, 0}, {-1, 5, 0}, {1, 1, 1, -7}},
        {"three lines, second pick right of the first", 222, line(0, 0, 10, 0), line(10, 0, 0, 10),
         line(0, 10, 0, 0), {1, 1, 0}, {3, -1, 0}, {20, 20, 0}, {-1, -1, 1, -7}},
        {"parallel lines", 223, line(0, 0, 10, 0), line(0, 5, 10, 5), circ(3, 2, 1), {9, 9, 9}, {0, 0, 0},
         {3, 3, 0}, {1, -1, 1, 1}},
        {"meeting lines", 223, line(0, 0, 10, 0), line(0, 0, 0, 10), circ(3, 3, 1), {9, 9, 9}, {0, 0, 0},
         {3, 3, 0}, {1, -1, 1, 2}},
        {"line across the circle, pick inside", 233, line(-10, 0, 10, 0), circ(0, 0, 3), circ(20, 20, 2),
         {1, 1, 0}, {0, 0, 0}, {0, 5, 0}, {1, 1, 1, 1}},
        {"line across the circle, pick outside", 233, line(-10, 0, 10, 0), circ(0, 0, 3), circ(20, 20, 2),
         {5, 1, 0}, {0, 0, 0}, {0, -5, 0}, {-1, -1, 1, 2}},
        {"line missing the circle, picks on one side of the centre", 233, line(-10, 0, 10, 0), circ(0, 8, 3),
         circ(20, 20, 2), {2, 1, 0}, {3, 0, 0}, {0, 5, 0}, {1, -1, 1, 2}},
        {"line missing the circle, picks across the centre", 233, line(-10, 0, 10, 0), circ(0, 8, 3),
         circ(20, 20, 2), {-2, 1, 0}, {3, 0, 0}, {0, 5, 0}, {1, 1, 1, 2}},
        {"null line", 233, line(1, 1, 1, 1), circ(0, 8, 3), circ(20, 20, 2), {-2, 1, 0}, {3, 0, 0}, {0, 5, 0},
         {1, 1, 1, 2}},
        {"circles apart, picks on the far sides", 333, circ(0, 0, 2), circ(10, 0, 2), circ(5, 9, 1),
         {-2, 0, 0}, {12, 0, 0}, {5, 8, 0}, {1, 1, 1, 111}},
        {"circles apart, picks on the near sides", 333, circ(0, 0, 2), circ(10, 0, 2), circ(5, 9, 1),
         {2, 0, 0}, {8, 0, 0}, {5, 8, 0}, {-1, -1, 1, 122}},
        {"circles apart, first far, second near", 333, circ(0, 0, 2), circ(10, 0, 2), circ(5, 9, 1),
         {-2, 0, 0}, {8, 0, 0}, {5, 8, 0}, {1, -1, 1, 112}},
        {"first inside the second, picks around its centre", 333, circ(0, 0, 2), circ(1, 0, 10), circ(5, 9, 1),
         {-2, 0, 0}, {2, 0, 0}, {5, 8, 0}, {1, 1, 1, 201}},
        {"first inside the second, picks on one side", 333, circ(0, 0, 2), circ(1, 0, 10), circ(5, 9, 1),
         {2, 0, 0}, {3, 0, 0}, {5, 8, 0}, {-1, 1, 1, 201}},
        {"second inside the first", 333, circ(0, 0, 10), circ(1, 0, 2), circ(5, 9, 1), {-1, 0, 0}, {3, 0, 0},
         {5, 8, 0}, {1, 1, 1, 202}},
        {"crossing circles, picks inside the other", 333, circ(0, 0, 5), circ(6, 0, 5), circ(3, 9, 1),
         {4, 0, 0}, {2, 0, 0}, {3, 8, 0}, {1, 1, 1, 311}},
        {"crossing circles, picks outside", 333, circ(0, 0, 5), circ(6, 0, 5), circ(3, 9, 1), {-5, 0, 0},
         {11, 0, 0}, {3, 8, 0}, {1, 1, 1, 311}},
        {"crossing circles, picks on the near sides", 333, circ(0, 0, 5), circ(6, 0, 5), circ(3, 9, 1),
         {0, 4.5, 0}, {6, -4.5, 0}, {3, 8, 0}, {1, -1, 1, 312}},
        {"concentric circles", 333, circ(0, 0, 5), circ(0, 0, 2), circ(3, 9, 1), {1, 0, 0}, {2, 0, 0},
         {3, 8, 0}, {1, 1, 1, -7}},
        {"a case code that is not served", 123, circ(0, 0, 5), circ(0, 0, 2), circ(3, 9, 1), {1, 0, 0},
         {2, 0, 0}, {3, 8, 0}, {1, 1, 1, -7}},
    };
    for (const auto& c : cases) {
        // A fresh copy, so that the overwritten pick can be compared with the one in the table.
        V3 q1 = c.q1;
        EXPECT_EQ(mods(c.icode, c.A, c.B, c.C, q1, c.q2, c.q3), c.want) << c.what;
        // Sub-case 2 also occurs under 233, where the pick must stay as it was, hence the test on
        // both codes. The two lines of the 223 row cross at (0, 0), which replaces the pick (9, 9,
        // 9).
        if (c.icode == 223 && c.want.sub == 2) {
            EXPECT_EQ(q1, (V3{0, 0, 0})) << c.what << ": the first pick is the corner";
        } else {
            EXPECT_EQ(q1, c.q1) << c.what;
        }
    }
}

// The choice of a candidate and its circle; the side or kind of tangency of a circle.
TEST_F(Solver, ChoicesAndSides)
{
    // A candidate is centre x, centre y, radius. These two are 0.00005 apart in centre but have
    // different radii, so the result shows which one was taken.
    V3 s1 = {0, 0, 2}, s2 = {0.00005, 0, 3};
    V9 out;
    // The -1 filling stays visible in entries 2, 5 and 8 of the expected results: choix_cercle
    // writes x and y and leaves each z to the caller.
    out.fill(-1);
    choix_cercle(s1.data(), s2.data(), -1, out.data());
    EXPECT_EQ(out, (V9{0, 2, -1, 0, 2, -1, 0, 0, -1})) << "closer than tolC: the first whatever m";
    s2 = {10, 0, 3};
    choix_cercle(s1.data(), s2.data(), 0, out.data());
    EXPECT_EQ(out, (V9{10, 3, -1, 10, 3, -1, 10, 0, -1})) << "m 0 keeps the second";
    choix_cercle(s1.data(), s2.data(), 1, out.data());
    EXPECT_EQ(out, (V9{0, 2, -1, 0, 2, -1, 0, 0, -1}));
    int m = 0;
    V9 C1 = circ(0, 0, 1), C2 = circ(5, 0, 1), C3 = circ(2, 5, 1);
    V3 P1 = {0, 0, 0}, P2 = {1, 0, 0}, P3 = {2, 2, 0};
    // The radii 1 and 5 differ but the centres are 1e-9 apart, and that alone makes them one
    // candidate.
    V3 a = {1, 1, 1}, b = {1, 1 + 1e-9, 5};
    choix_modf4(333, 111, C1.data(), C2.data(), C3.data(), P1.data(), P2.data(), P3.data(), a.data(), b.data(), &m);
    EXPECT_EQ(m, 1) << "one candidate";
    // Three circles apart, picks above the line of centres: the candidate above.
    V3 up = {2.5, 3, 1}, down = {2.5, -3, 1};
    // Moves the second pick off the line of centres. The two calls that follow swap the
    // candidates, so the answer must change from 1 to -1: m names a position in the argument list,
    // 1 for the first candidate and -1 for the second.
    P2 = {5, 1, 0};
    choix_modf4(333, 111, C1.data(), C2.data(), C3.data(), P1.data(), P2.data(), P3.data(), up.data(), down.data(), &m);
    EXPECT_EQ(m, 1);
    choix_modf4(333, 111, C1.data(), C2.data(), C3.data(), P1.data(), P2.data(), P3.data(), down.data(), up.data(), &m);
    EXPECT_EQ(m, -1);
    // Two meeting lines: the candidate nearer the corner when the pick on the circle is farther.
    V3 Q1 = {0, 0, 0}, Q2 = {1, 0, 0}, Q3 = {9, 9, 0}, near = {1, 1, 1}, far = {5, 5, 5};
    // The corner is Q1. The pick on the line is 1 away from it and the pick on the circle about
    // 12.7, so the nearer candidate is wanted; it is passed second, which gives -1.
    choix_modf4(223, 2, C1.data(), C2.data(), C3.data(), Q1.data(), Q2.data(), Q3.data(), far.data(), near.data(), &m);
    EXPECT_EQ(m, -1);
    // Now the pick on the line is 20 from the corner, more than the 12.7 of the pick on the
    // circle, so the farther candidate, passed first, is wanted.
    Q2 = {20, 0, 0};
    choix_modf4(223, 2, C1.data(), C2.data(), C3.data(), Q1.data(), Q2.data(), Q3.data(), far.data(), near.data(), &m);
    EXPECT_EQ(m, 1);
    // Sides.
    struct Case {
        // For a line, class 2, the sign is the side on which the circle's centre lies, 1 on the
        // left. For a circle, class 3, it depends on the pick: against the circle centred at (10,
        // 0), a pick at (5, 0) faces the solution at the origin and gives -1, while (12, 0) is
        // beyond the centre and gives 1. Concentric circles and class 1 give 1.
        V9 circle, E;
        V3 Q;
        int classe, want;
    } cases[] = {
        {circ(0, 5, 1), line(-1, 0, 1, 0), {0, 0, 0}, 2, 1},
        {circ(0, -5, 1), line(-1, 0, 1, 0), {0, 0, 0}, 2, -1},
        {circ(0, 0, 1), circ(10, 0, 2), {5, 0, 0}, 3, -1},
        {circ(0, 0, 1), circ(10, 0, 2), {12, 0, 0}, 3, 1},
        {circ(0, 0, 1), circ(0, 0, 2), {12, 0, 0}, 3, 1},
        {circ(0, 0, 1), circ(10, 0, 2), {5, 0, 0}, 1, 1},
    };
    for (const auto& c : cases) {
        // Zero is neither of the two answers, so a side that was not written fails the comparison.
        int side = 0, classe = c.classe;
        V9 ci = c.circle, E = c.E;
        V3 Q = c.Q;
        EXPECT_EQ(choix(ci.data(), E.data(), Q.data(), &classe, &side), 0);
        EXPECT_EQ(side, c.want);
    }
}

// The arc's ends at the contacts: a point copied, the foot on a line, the contact with a circle
// outside or inside; direction -1 exchanges them; a line of no length or a concentric circle
// leaves the end where it was instead of dividing by zero.
TEST_F(Solver, ArcEnds)
{
    // Start and end both begin at the top (3, 6), so an end that must stay where it was is
    // expected there.
    const V9 target = {3, 6, 0, 3, 6, 0, 3, 4, 0};  // centre (3, 4), radius 2
    struct Case {
        const char* what;
        // The hundreds digit is the kind of the element at the start of the arc and the units
        // digit that of the element at its end; the tens digit, the middle constraint, plays no
        // part in these rows. So 304 is a line, then a circle.
        int t;
        V9 E1, E3;
        // The ends for direction 1. An end at a line or circle is put on the target itself, at its
        // radius: the line y = 1 gives (3, 2), not its foot (3, 1), which is 3 from the centre (3,
        // 4).
        V3 start, end;
    } cases[] = {
        {"point then line", 3, pointv(1, 4), line(-10, 1, 10, 1), {1, 4, 0}, {3, 2, 0}},
        {"line then point", 304, line(0, 7, 1, 7), circ(3, 10, 4), {3, 6, 0}, {3, 6, 0}},
        {"line then circle round it", 304, line(0, 7, 1, 7), circ(3, 3, 5), {3, 6, 0}, {3, 6, 0}},
        {"line then circle apart", 304, line(0, 7, 1, 7), circ(3, -3, 5), {3, 6, 0}, {3, 2, 0}},
        {"circle outside then point", 400, circ(8, 4, 3), pointv(3, 2), {5, 4, 0}, {3, 2, 0}},
        {"line under the centre, wrong way round", 300, line(10, 2, -10, 2), pointv(1, 4), {3, 2, 0}, {1, 4, 0}},
        {"null line", 300, line(1, 1, 1, 1), pointv(1, 4), {3, 6, 0}, {1, 4, 0}},
        {"concentric circle", 404, circ(3, 4, 7), circ(3, 4, 1), {3, 6, 0}, {3, 6, 0}},
        {"digits that are not inputs", 909, pointv(1, 4), pointv(1, 4), {3, 6, 0}, {3, 6, 0}},
    };
    for (const auto& c : cases)
        for (int dir : {1, -1}) {
            // limite_cercle rewrites the circle in place, so each direction starts again from the
            // untouched target.
            V9 e1 = c.E1, e3 = c.E3, circle = target;
            EXPECT_EQ(limite_cercle(c.t, dir, e1.data(), e3.data(), circle.data()), 0);
            const V3 s = {circle[0], circle[1], circle[2]}, e = {circle[3], circle[4], circle[5]};
            const V3& ws = dir == 1 ? c.start : c.end;
            const V3& we = dir == 1 ? c.end : c.start;
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(s[i], ws[i], 1e-12) << c.what << " dir " << dir;
                EXPECT_NEAR(e[i], we[i], 1e-12) << c.what << " dir " << dir;
            }
            // Only the ends may move; the centre has to come through exactly as given.
            EXPECT_EQ(std::vector<double>(circle.begin() + 6, circle.end()), (std::vector<double>{3, 4, 0}));
        }
}

struct M2 {
    int m0, m1, mod0;
    double R;
};

// The modifiers of an arc of given radius: each kind with the cursor on each side, a radius
// that follows the cursor or is given (0 meaning none), degenerate pairs refused with their
// outputs untouched (two lines when either has no length), kinds not served left alone.
TEST_F(Solver, ModifiersOfAnArcOfGivenRadius)
{
    // The radius is preset to 99 and the three modifiers to 7, so those values in a row mean that
    // the output was not written. A degenerate pair does this with result 100, a kind that is not
    // served with result 0.
    const double N = 99;
    struct Case {
        const char* what;
        int itype;
        V9 A, B;
        V3 P;
        // A given radius replaces the distance but not the side: between the same two points, the
        // cursor (5, -4) gives -1 with radius 4 when this is 0, and -1 with radius 8 when this is
        // 8.
        double given;
        V3 pick1, pick2;
        int result;
        // How the cursor gives the radius depends on the pair. Two lines take the larger distance:
        // (3, 5) is 5 from one axis and 3 from the other, so 5. A line and a circle take the
        // distance to the circle: (5, 1) is 5 from the centre (0, 1), less the radius 3, so 2. Two
        // circles take the distance to their line of centres.
        M2 want;
    } cases[] = {
        {"two points, cursor left", 11, pointv(0, 0), pointv(10, 0), {5, 3, 0}, 0, {}, {}, 0, {1, 7, 7, 3}},
        {"two points, cursor right", 11, pointv(0, 0), pointv(10, 0), {5, -4, 0}, 0, {}, {}, 0, {-1, 7, 7, 4}},
        {"two points, radius given", 11, pointv(0, 0), pointv(10, 0), {5, -4, 0}, 8, {}, {}, 0, {-1, 7, 7, 8}},
        {"coincident points", 11, pointv(1, 1), pointv(1, 1), {5, -4, 0}, 8, {}, {}, 100, {7, 7, 7, N}},
        {"point off the line, cursor behind it", 13, pointv(0, 5), line(-10, 0, 10, 0), {-3, 2, 0}, 0, {}, {}, 0,
         {1, 7, 7, 2}},
        {"point off the line, cursor ahead", 14, pointv(0, 5), line(-10, 0, 10, 0), {3, -2, 0}, 0, {}, {}, 0,
         {-1, 7, 7, 2}},
        {"point on the line, cursor left", 13, pointv(0, 0), line(-10, 0, 10, 0), {3, 2, 0}, 0, {}, {}, 0,
         {1, 7, 7, 2}},
        {"point on the line, cursor right", 13, pointv(0, 0), line(-10, 0, 10, 0), {3, -2, 0}, 0, {}, {}, 0,
         {-1, 7, 7, 2}},
        {"null line", 13, pointv(0, 5), line(1, 0, 1, 0), {3, -2, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"point and circle, cursor outside", 15, pointv(10, 0), circ(0, 0, 3), {5, 4, 0}, 0, {}, {}, 0,
         {-1, 1, 7, 4}},
        {"point and circle, cursor inside", 16, pointv(10, 0), circ(0, 0, 3), {1, -1, 0}, 0, {}, {}, 0,
         {1, -1, 7, 1}},
        {"point at the centre", 15, pointv(0, 0), circ(0, 0, 3), {1, -1, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"two lines, cursor between", 17, line(0, 0, 10, 0), line(0, 0, 0, 10), {3, 5, 0}, 0, {}, {}, 0,
         {1, -1, 7, 5}},
        {"two lines, cursor across both", 17, line(0, 0, 10, 0), line(0, 0, 0, 10), {6, -2, 0}, 0, {}, {}, 0,
         {-1, -1, 7, 6}},
        {"first line null", 17, line(0, 0, 0, 0), line(0, 0, 0, 10), {6, -2, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"second line null", 17, line(0, 0, 10, 0), line(0, 0, 0, 0), {6, -2, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"line missing the circle, cursor between", 18, line(-10, 0, 10, 0), circ(0, 10, 3), {1, 4, 0}, 0, {}, {},
         0, {-1, -1, 1, std::sqrt(37.0) - 3}},
        {"line across the circle, cursor outside", 19, line(-10, 0, 10, 0), circ(0, 1, 3), {5, 1, 0}, 0, {}, {},
         0, {-1, -1, 1, 2}},
        {"line across the circle, cursor inside", 19, line(-10, 0, 10, 0), circ(0, 1, 3), {1, -1, 0}, 0, {}, {},
         0, {1, -1, -1, 3 - std::sqrt(5.0)}},
        {"null line and circle", 18, line(2, 2, 2, 2), circ(0, 1, 3), {1, -1, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"circles apart, picks on the far sides", 20, circ(0, 0, 2), circ(10, 0, 2), {5, 3, 0}, 0, {-2, 1, 0},
         {12, 1, 0}, 0, {-1, -1, -1, 3}},
        {"crossing circles, cursor outside both", 20, circ(0, 0, 5), circ(6, 0, 5), {3, 9, 0}, 0, {0, 5, 0},
         {6, 5, 0}, 0, {-1, -1, -1, 9}},
        {"crossing circles, cursor in the first only", 20, circ(0, 0, 5), circ(6, 0, 5), {-2, 1, 0}, 0, {}, {}, 0,
         {1, -1, -1, 1}},
        {"crossing circles, cursor in the second only", 20, circ(0, 0, 5), circ(6, 0, 5), {8, 1, 0}, 0, {}, {}, 0,
         {-1, 1, -1, 1}},
        {"concentric circles", 20, circ(0, 0, 5), circ(0, 0, 2), {8, 1, 0}, 0, {}, {}, 100, {7, 7, 7, N}},
        {"a kind not served", 12, circ(0, 0, 5), circ(0, 0, 2), {8, 1, 0}, 0, {}, {}, 0, {7, 7, 7, N}},
        {"a pair kind is not a solver case", 111, pointv(0, 0), pointv(10, 0), {5, 3, 0}, 0, {}, {}, 0,
         {7, 7, 7, N}},
    };
    for (const auto& c : cases) {
        V9 A = c.A, B = c.B;
        V3 P = c.P;
        // The picks occupy entries 0 to 2 and 3 to 5, and the given radius entry 6. Rows that
        // leave their picks empty pass zeros.
        double block[7] = {c.pick1[0], c.pick1[1], 0, c.pick2[0], c.pick2[1], 0, c.given};
        M2 got{7, 7, 7, N};
        EXPECT_EQ(calcul_mod2ray(c.itype, 0, 0, A.data(), B.data(), block, P.data(), &got.m0, &got.m1, &got.mod0,
                                 &got.R),
                  c.result)
            << c.what;
        // For crossing circles the first two signs say whether the cursor is inside each one. The
        // point (-2, 1) is about 2.2 from the first centre and 8.1 from the second, both of radius
        // 5, so the row wants 1 and -1.
        EXPECT_EQ(got.m0, c.want.m0) << c.what;
        EXPECT_EQ(got.m1, c.want.m1) << c.what;
        EXPECT_EQ(got.mod0, c.want.mod0) << c.what;
        EXPECT_NEAR(got.R, c.want.R, 1e-12) << c.what;
        EXPECT_EQ(A, c.A) << c.what << ": the inputs are not changed";
        EXPECT_EQ(B, c.B) << c.what;
    }
}

// A target circle and three constraints built tangent to it (lines touching it, small circles
// inside it touching it, points on it), picked at their contacts: the sequence of the
// three-point arc finds the target again, for each case code, and a slight perturbation of
// the constraints and picks replays the same branch (sub-case, sides, choice).
TEST_F(Solver, RecoversTheCircleTheConstraintsTouch)
{
    // The fixed seed makes a failing case number reproducible.
    std::mt19937 rng(2333);
    std::uniform_real_distribution<double> u(-50, 50), ur(5, 30), u01(0, 1);
    // Kinds in the digits as in the ordering test: 304 is line, point, circle, and 3 is two points
    // then a line. The 200 rounds go through the list in turn, so each code is met at least 18
    // times.
    const int kinds[] = {333, 334, 344, 444, 34, 304, 44, 404, 0, 3, 4};
    int solved = 0;
    for (int iter = 0; iter < 200; iter++) {
        const int t = kinds[iter % std::size(kinds)];
        const double cx = u(rng), cy = u(rng), r = ur(rng);
        // Contacts at three well separated angles.
        const double a0 = u01(rng) * 2 * M_PI;
        // The gaps between neighbouring contacts stay between 1.7 and 2.5 radians, all under half
        // a turn. The contacts therefore surround the centre, and with three lines the target is
        // the circle inscribed in their triangle, not one touching it from outside.
        const double ang[3] = {a0, a0 + 2.0 + 0.4 * u01(rng), a0 + 4.1 + 0.4 * u01(rng)};
        V9 E[3];
        V3 Q[3];
        // The leading zeros of a short code are points: 34 gives 0, 3, 4.
        const int digit[3] = {t / 100 % 10, t / 10 % 10, t % 10};
        for (int i = 0; i < 3; i++) {
            const double ux = std::cos(ang[i]), uy = std::sin(ang[i]);
            const double px = cx + r * ux, py = cy + r * uy;
            Q[i] = {px, py, 0};
            if (digit[i] == 3) {
                // The segment runs along the tangent, perpendicular to the radius, 20 to either
                // side of the contact, so the pick is its midpoint.
                E[i] = line(px - 20 * uy, py + 20 * ux, px + 20 * uy, py - 20 * ux);
            } else if (digit[i] == 4) {
                // A radius of 0.05 to 0.30 of the target's. The centre is drawn back from the
                // contact by that same amount, so the small circle touches the target from inside
                // exactly at the pick.
                const double rk = r * (0.05 + 0.25 * u01(rng));
                E[i] = circ(px - rk * ux, py - rk * uy, rk);
            } else {
                E[i] = pointv(px, py);
            }
        }
        // Takes the constraints as const and works on copies, so the same E and Q can serve as the
        // base of the perturbed run. Everything that was decided on the way comes back through the
        // references, to compare the two runs.
        auto run = [&](const V9* e, const V3* q, int& icode, int& k1, int& k2, int& k3, int& sub, int& m,
                       V9& circle) {
            V9 O[3] = {e[0], e[1], e[2]};
            V3 OQ[3] = {q[0], q[1], q[2]};
            // The same arrays are input and output here, so find_icode has to reorder correctly in
            // place.
            find_icode(t, O[0].data(), O[1].data(), O[2].data(), OQ[0].data(), OQ[1].data(), OQ[2].data(), &icode,
                       O[0].data(), O[1].data(), O[2].data(), OQ[0].data(), OQ[1].data(), OQ[2].data());
            // Three points skip calcul_mod_cr3, and the codes without a choice skip choix_modf4.
            // These values keep what the two runs compare defined in those cases.
            k1 = k2 = k3 = 1;
            sub = 0;
            m = 1;
            if (icode != 111)
                calcul_mod_cr3(icode, O[0].data(), O[1].data(), O[2].data(), OQ[0].data(), OQ[1].data(),
                               OQ[2].data(), &k1, &k2, &k3, &sub);
            // The tangent-circle services may change the line arrays: the choice reads copies.
            V9 C[3] = {O[0], O[1], O[2]};
            V3 s1, s2;
            const int res = trait_cer3(icode, C[0].data(), C[1].data(), C[2].data(), k1, k2, k3, circle.data(),
                                       s1.data(), s2.data());
            // These three codes can leave two candidates in s1 and s2. For 111 and 222 the circle
            // written by trait_cer3 is already the answer.
            if (res == 0 && (icode == 223 || icode == 233 || icode == 333)) {
                choix_modf4(icode, sub, O[0].data(), O[1].data(), O[2].data(), OQ[0].data(), OQ[1].data(),
                            OQ[2].data(), s1.data(), s2.data(), &m);
                // Writes x and y over the circle of trait_cer3, whose z values remain.
                choix_cercle(s1.data(), s2.data(), m, circle.data());
            }
            return res;
        };
        int icode, k1, k2, k3, sub, m;
        V9 circle;
        const int res = run(E, Q, icode, k1, k2, k3, sub, m, circle);
        ASSERT_EQ(res, 0) << t << " case " << iter;
        // The radius has to be measured from the start point to the centre, as the array does not
        // hold it.
        const double gx = circle[6], gy = circle[7], gr = std::hypot(circle[0] - gx, circle[1] - gy);
        // The allowed error grows with the target: 6e-6 for radius 5, 3.1e-5 for radius 30.
        EXPECT_NEAR(gx, cx, 1e-6 * (1 + r)) << t << " case " << iter;
        EXPECT_NEAR(gy, cy, 1e-6 * (1 + r)) << t << " case " << iter;
        EXPECT_NEAR(gr, r, 1e-6 * (1 + r)) << t << " case " << iter;
        solved++;
        // Perturbed: the same branch, a circle as close.
        V9 Ep[3] = {E[0], E[1], E[2]};
        V3 Qp[3] = {Q[0], Q[1], Q[2]};
        // Every entry moves by at most 0.5e-9 independently, so a circle's start and end no longer
        // coincide exactly and its centre shifts apart from them. The solver must not depend on
        // exact equality there.
        for (auto& e : Ep)
            for (double& v : e) v += 1e-9 * (u01(rng) - 0.5);
        for (auto& q : Qp)
            for (double& v : q) v += 1e-9 * (u01(rng) - 0.5);
        int icode2, k1b, k2b, k3b, sub2, m2;
        V9 circle2;
        ASSERT_EQ(run(Ep, Qp, icode2, k1b, k2b, k3b, sub2, m2, circle2), 0);
        // The decisions are compared exactly: a near-equal circle reached through another sub-case
        // or sign would still fail.
        EXPECT_EQ(std::vector<int>({icode2, k1b, k2b, k3b, sub2, m2}), std::vector<int>({icode, k1, k2, k3, sub, m}))
            << t << " case " << iter;
        for (int i = 0; i < 9; i++) EXPECT_NEAR(circle2[i], circle[i], 1e-6) << t << " case " << iter;
    }
    EXPECT_EQ(solved, 200);
}

// The case code 111 is the circle through three points; a code that is not served gives 0 with
// everything zero.
TEST_F(Solver, ThreePointsAndUnservedCodes)
{
    V9 a = pointv(1, 0), b = pointv(-1, 0), c = pointv(0, 1), circle;
    // Filled with 5 so that the zeros expected afterwards prove that the candidates were cleared
    // even though this code has none.
    V3 s1 = {5, 5, 5}, s2 = {5, 5, 5};
    ASSERT_EQ(trait_cer3(111, a.data(), b.data(), c.data(), 1, 1, 1, circle.data(), s1.data(), s2.data()), 0);
    EXPECT_NEAR(circle[6], 0, 1e-12);
    EXPECT_NEAR(circle[7], 0, 1e-12);
    EXPECT_NEAR(std::hypot(circle[0] - circle[6], circle[1] - circle[7]), 1, 1e-12);
    EXPECT_EQ(s1, (V3{0, 0, 0}));
    // Filled with 4 for the same reason: the zero circle must have been written by the call and
    // not be left from before.
    circle.fill(4);
    s1 = s2 = {5, 5, 5};
    EXPECT_EQ(trait_cer3(123, a.data(), b.data(), c.data(), 1, 1, 1, circle.data(), s1.data(), s2.data()), 0);
    EXPECT_EQ(circle, V9{});
    EXPECT_EQ(s1, V3{});
    EXPECT_EQ(s2, V3{});
}

class OpenProfile : public getest::Screen {};

// Two segments end to end: closed where they meet, open at the other ends; a deleted first
// element is open.
TEST_F(OpenProfile, EndsThatMeet)
{
    // The end of a and the start of b share (10, 0), the one place where the two segments meet.
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(10, 0, 0, 10, 10, 0);
    // The flags read in opposite senses. For the first element 1 is its end and 0 its start; for
    // the second 1 is its start and 0 its end. So a, 1, b, 1 compares (10, 0) with (10, 0), and b,
    // 0, a, 0 compares the same two points from the other side.
    EXPECT_EQ(profil_ouvert(a, 1, b, 1), 0);
    EXPECT_EQ(profil_ouvert(a, 0, b, 1), 1);
    EXPECT_EQ(profil_ouvert(a, 1, b, 0), 1);
    EXPECT_EQ(profil_ouvert(b, 0, a, 0), 0);
    ASSERT_EQ(sup_bdd_elt(a), 1);
    // The same call gave 0 before the deletion, so the change comes from the missing element and
    // not from the geometry.
    EXPECT_EQ(profil_ouvert(a, 1, b, 1), 1);
}

}  // namespace

namespace {

class RadiusGiven : public getest::Screen {};

// The modifiers drawn from a cursor, written into an arc record and recomputed, put the arc's
// centre on the cursor's side: of the chord between two points, of each of two lines; a cursor
// moved by a hair gives the same modifiers.
TEST_F(RadiusGiven, ModifiersPutTheArcOnTheCursorsSide)
{
    std::mt19937 rng(1117);
    std::uniform_real_distribution<double> u(-40, 40);
    for (int iter = 0; iter < 60; iter++) {
        // Odd rounds use two lines with a given radius, even rounds two points with the radius
        // taken from the cursor.
        const bool lines = iter % 2;
        V9 A = lines ? line(u(rng), u(rng), u(rng), u(rng)) : pointv(u(rng), u(rng));
        V9 B = lines ? line(u(rng), u(rng), u(rng), u(rng)) : pointv(u(rng), u(rng));
        V3 P = {u(rng), u(rng), 0};
        // Positive on the left of L. The value is the distance from the line times the length of
        // L, which is why the limits below multiply by that length: 2 * dA means 2 units away.
        auto cross = [](const V9& L, double x, double y) {
            return (L[3] - L[0]) * (y - L[1]) - (L[4] - L[1]) * (x - L[0]);
        };
        const V9 chord = {A[0], A[1], 0, B[0], B[1], 0};
        const double dA = std::hypot(A[3] - A[0], A[4] - A[1]), dB = std::hypot(B[3] - B[0], B[4] - B[1]);
        // Clear cases only: the cursor well off the lines, lines well apart in direction.
        if (lines && (std::fabs(cross(A, P[0], P[1])) < 2 * dA || std::fabs(cross(B, P[0], P[1])) < 2 * dB ||
                      std::fabs((A[3] - A[0]) * (B[4] - B[1]) - (A[4] - A[1]) * (B[3] - B[0])) < 0.2 * dA * dB))
            continue;
        if (!lines && std::fabs(cross(chord, P[0], P[1])) < 2 * std::hypot(B[0] - A[0], B[1] - A[1])) continue;
        // Lines get radius 5, while 0 for points lets the cursor decide.
        double block[7] = {0, 0, 0, 0, 0, 0, lines ? 5.0 : 0.0};
        int m0 = 0, m1 = 0, mod0 = 0;
        double R = 0;
        ASSERT_EQ(calcul_mod2ray(lines ? 17 : 11, 0, 0, A.data(), B.data(), block, P.data(), &m0, &m1, &mod0, &R),
                  0);
        // The cursor is at least 2 units clear of the lines or the chord, so a move of 1e-9 cannot
        // cross them and the modifiers must be identical.
        V3 Pp = {P[0] + 1e-9, P[1] - 1e-9, 0};
        int n0 = 0, n1 = 0, nmod = 0;
        double Rp = 0;
        calcul_mod2ray(lines ? 17 : 11, 0, 0, A.data(), B.data(), block, Pp.data(), &n0, &n1, &nmod, &Rp);
        EXPECT_EQ(std::vector<int>({n0, n1, nmod}), std::vector<int>({m0, m1, mod0}));
        EXPECT_NEAR(Rp, R, 1e-8);
        // No circle through two points has a radius under half their distance, and a cursor close
        // to the chord gives such a radius. With points 30 apart and a cursor 4 away, 4 becomes
        // 16; the modifiers, which carry the side, are kept.
        if (!lines) R = std::max(R, std::hypot(B[0] - A[0], B[1] - A[1]) / 2 + 1);
        int n = MAXELT_gen;
        double a[3] = {A[0], A[1], 0}, b[3] = {B[0], B[1], 0};
        // Points are passed to the record by their coordinates and keep -1 here; lines need real
        // elements for the arc to refer to.
        int pa = -1, pb = -1;
        if (lines) {
            pa = segment(A[0], A[1], 0, A[3], A[4], 0);
            pb = segment(B[0], B[1], 0, B[3], B[4], 0);
        }
        ASSERT_EQ(ecrit_arcgeom(1, lines ? 1833 : 1800, 3, 0, 0, 0, 0, 0, 0, 0, 1, pa, -1, pb, -1, -1, 0, 0, 0, 0, m0,
                                m1, mod0, a, b, R, &n),
                  0);
        ASSERT_EQ(exec_arcgeom(232, n), 0) << iter;
        const auto F = getest::coords(n);
        if (lines) {
            // Compares signs, not positions: the centre may be anywhere as long as it is on the
            // cursor's side of both lines.
            EXPECT_EQ(cross(A, F[6], F[7]) > 0, cross(A, P[0], P[1]) > 0) << iter;
            EXPECT_EQ(cross(B, F[6], F[7]) > 0, cross(B, P[0], P[1]) > 0) << iter;
        } else {
            EXPECT_EQ(cross(chord, F[6], F[7]) > 0, cross(chord, P[0], P[1]) > 0) << iter;
        }
    }
}

}  // namespace
