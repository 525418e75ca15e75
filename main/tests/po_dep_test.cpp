// Draft offsets of buffer contours: the drafted contour read back from the buffer and checked
// against corners, tangent arcs and distances worked out here; failures and their codes.
#include "ba_tam_test.h"
#include "po_dep.h"
#include "po_test.h"

#include <cmath>
#include <vector>

namespace {

using tamtest::Entree;

constexpr double pi = 3.141592653589793;

// Horizontal shift of a wall leaning by deg over height h. At 10 degrees and h = 2 it is about
// 0.3527. A negative angle gives a negative shift, which means the other side of the contour.
double off(double deg, double h) { return h * std::tan(deg * pi / 180.0); }

// The draft orders given to a source element; present false writes none.
struct Ordre {
    bool present = true;
    // With the defaults an element has a constant draft, no connection radius and both connection
    // flags set, so a test changes just the field it is about.
    int tydep = 1, tyray = 0, rac1 = 1, rac2 = 1;
    double a1 = 10, a2 = 10, ray = 0;
};

// Builds the current element field by field, then appends it to the buffer and returns its number.
// The reset has to come first, or sense, points and orders of the element posed before would still
// be there.
int pose_dep(const Entree& e, const Ordre& o)
{
    raz_tam();
    if (e.trigo)
        e_sensttam();
    else
        e_senshtam();
    e_fcatam(e.v);
    if (o.present) {
        cree_filtam();
        e_tydeptam(o.tydep);
        e_tyraytam(o.tyray);
        // The flags are set unless told otherwise, so these calls are needed just to clear them.
        if (!o.rac1)
            a_rac1tam();
        if (!o.rac2)
            a_rac2tam();
        int err = 0;
        // Slots 13 and 14 take the draft angles at the start and at the end, slot 15 the
        // connection radius. sortie reads 13 and 14 back from the result.
        e_rtam(13, o.a1, &err);
        e_rtam(14, o.a2, &err);
        e_rtam(15, o.ray, &err);
    }
    // The -1 stays if the append fails, and the check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    int n = -1;
    EXPECT_EQ(ajoute_elt_tam(e.type, 4, 5, &n), 0);
    return n;
}

// One element of the result, in its direction of travel.
struct Sortie {
    int type, reel, tyray;
    double s[3], e[3], c[3], a13, a14;
    bool trigo;
};

// Reads result element n and turns it into its direction of travel. lit(n) goes first because the
// readers without a number work on the current element. Layer 7 and colour 9 are the values
// calcule and the direct calls hand over, so each element read here is checked for them too.
Sortie sortie(int n)
{
    Entree x = tamtest::lit(n);
    Sortie o{};
    o.type = x.type;
    o.reel = l_typtamreel();
    o.tyray = l_tyraytam();
    o.trigo = x.trigo;
    // An arc is stored counter-clockwise whatever its sense, so a clockwise one is travelled from
    // its second stored point to its first. Lines keep their stored order.
    const bool inv = x.type == 3 && !x.trigo;
    for (int k = 0; k < 3; k++) {
        o.s[k] = inv ? x.v[3 + k] : x.v[k];
        o.e[k] = inv ? x.v[k] : x.v[3 + k];
        o.c[k] = x.v[6 + k];
    }
    o.a13 = x.r[13], o.a14 = x.r[14];
    EXPECT_EQ(l_couchetam(n), 7);
    EXPECT_EQ(l_colortam(n), 9);
    return o;
}

// One run of the calculation: the source range, the next free number and the error code after the
// call, and the elements that were appended, in buffer order.
struct Calcul {
    int first, last, next, err = -1;
    std::vector<Sortie> res;
};

// Runs calc_elt_tam on the source range first..last and collects what it appended after the last
// used number. The call returns 0 even when the contour cannot be drafted. That outcome is in err,
// so callers test c.err before they look at c.res.
Calcul calcule(int first, int last, double h, double ratio = 1.0, double zbase = 0.0)
{
    // err starts at -1, so a later check for 0 also proves that the call wrote it.
    Calcul c{first, last, dernier_tam() + 1, -1, {}};
    // Kept apart because the call moves c.next on; the loop below needs the number of the first
    // new element.
    const int debut = c.next;
    EXPECT_EQ(calc_elt_tam(ratio, first, last, 3, 7, 9, zbase, h, &c.next, &c.err), 0);
    EXPECT_EQ(c.next, dernier_tam() + 1);
    for (int n = debut; n <= dernier_tam(); n++)
        c.res.push_back(sortie(n));
    return c;
}

// Compares x and y alone. Heights are checked separately where a test is about them.
void pres(const double* p, double x, double y, const char* quoi)
{
    EXPECT_NEAR(p[0], x, 1e-9) << quoi;
    EXPECT_NEAR(p[1], y, 1e-9) << quoi;
}

// Distance of p from the whole line or circle that carries source element e.
double distance_support(const Entree& e, const double* p)
{
    // For a line, the cross product of its direction with the vector to p, divided by its length,
    // is the perpendicular distance. It carries no sign, so it does not tell on which side p lies.
    if (e.type == 2) {
        const double dx = e.v[3] - e.v[0], dy = e.v[4] - e.v[1];
        return std::fabs((p[0] - e.v[0]) * dy - (p[1] - e.v[1]) * dx) / std::hypot(dx, dy);
    }
    // The radius is not stored on its own here; it is the distance from the first point to the
    // centre.
    const double r = std::hypot(e.v[0] - e.v[6], e.v[1] - e.v[7]);
    return std::fabs(std::hypot(p[0] - e.v[6], p[1] - e.v[7]) - r);
}

// Points along a result element as travelled.
std::vector<std::array<double, 2>> echantillons(const Sortie& o)
{
    std::vector<std::array<double, 2>> v;
    // Eleven points, both ends included, so a wrong radius or a bulge between correct ends shows
    // up as well.
    for (int i = 0; i <= 10; i++) {
        const double t = i / 10.0;
        if (o.type == 2) {
            v.push_back({o.s[0] + t * (o.e[0] - o.s[0]), o.s[1] + t * (o.e[1] - o.s[1])});
            continue;
        }
        const double r = std::hypot(o.s[0] - o.c[0], o.s[1] - o.c[1]);
        // atan2 gives angles between -pi and pi, so the end angle is moved by full turns until it
        // lies past the start in the sense of travel. A counter-clockwise arc from pi to 3pi/2 is
        // read as pi and -pi/2, and one turn added gives 3pi/2. Equal angles become a full circle.
        double a0 = std::atan2(o.s[1] - o.c[1], o.s[0] - o.c[0]);
        double a1 = std::atan2(o.e[1] - o.c[1], o.e[0] - o.c[0]);
        if (o.trigo)
            while (a1 <= a0)
                a1 += 2 * pi;
        else
            while (a1 >= a0)
                a1 -= 2 * pi;
        const double a = a0 + t * (a1 - a0);
        v.push_back({o.c[0] + r * std::cos(a), o.c[1] + r * std::sin(a)});
    }
    return v;
}

class Draft : public tamtest::Tampon {};

// 10 x 10 square, counter-clockwise, so that the left offsets move inwards.
std::vector<Entree> carre()
{
    return {tamtest::segment(0, 0, 10, 0), tamtest::segment(10, 0, 10, 10),
            tamtest::segment(10, 10, 0, 10), tamtest::segment(0, 10, 0, 0)};
}

// Each offset line is y = d, x = 10 - d and so on, and neighbours are cut where they meet. With d
// near 0.3527 the first corner is (0.3527, 0.3527) and the second (9.6473, 0.3527).
TEST_F(Draft, SquareAtTenDegreesGivesFourLinesMeetingAtTheOffsetCorners)
{
    int first = -1;
    for (const Entree& e : carre()) {
        const int n = pose_dep(e, Ordre{});
        if (first < 0)
            first = n;
    }
    const int last = dernier_tam();
    const auto avant = tamtest::table();
    const double h = 2.0, d = off(10, h);
    Calcul c = calcule(first, last, h);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 4u);
    // The first corner is repeated at the end so that line k runs from coins[k] to coins[k + 1],
    // and the fourth line has to close on the first.
    const double coins[5][2] = {{d, d}, {10 - d, d}, {10 - d, 10 - d}, {d, 10 - d}, {d, d}};
    for (int k = 0; k < 4; k++) {
        const Sortie& o = c.res[size_t(k)];
        EXPECT_EQ(o.type, 2);
        EXPECT_EQ(o.reel, 5002);
        pres(o.s, coins[k][0], coins[k][1], "start");
        pres(o.e, coins[k + 1][0], coins[k + 1][1], "end");
        EXPECT_DOUBLE_EQ(o.s[2], h);
        EXPECT_DOUBLE_EQ(o.e[2], h);
        EXPECT_DOUBLE_EQ(o.a13, 10);
        EXPECT_DOUBLE_EQ(o.a14, 10);
    }
    // The source elements are only read.
    for (size_t k = 0; k < avant.size(); k++)
        EXPECT_TRUE(tamtest::lit(int(k)) == avant[k]);
}

// With infiniC as base each end is raised from its own z: 1 + 2 = 3 and 3 + 2 = 5. With a base of
// 10 the source heights 1 and 3 no longer count, and both ends lie at 10 + 2 = 12.
TEST_F(Draft, ZOfTheResultFollowsTheBaseOrEachPointsOwnHeight)
{
    std::vector<Entree> v = {tamtest::segment(0, 0, 10, 0, 1, 3)};
    const int n = pose_dep(v[0], Ordre{});
    Calcul c = calcule(n, n, 2.0, 1.0, infiniC);
    ASSERT_EQ(c.res.size(), 1u);
    EXPECT_DOUBLE_EQ(c.res[0].s[2], 3.0);
    EXPECT_DOUBLE_EQ(c.res[0].e[2], 5.0);
    // The first result is still in the buffer. This run appends after it, and calcule collects
    // just the new element.
    Calcul b = calcule(n, n, 2.0, 1.0, 10.0);
    ASSERT_EQ(b.res.size(), 1u);
    EXPECT_DOUBLE_EQ(b.res[0].s[2], 12.0);
    EXPECT_DOUBLE_EQ(b.res[0].e[2], 12.0);
}

// The chain does not close, so its outer ends have no neighbour to be cut against. They are the
// source ends moved square to their element: (0, 0) goes to (0, d) and (10, 10) to (10 - d, 10).
TEST_F(Draft, OpenChainStartsAndEndsAtItsOwnOffsetEnds)
{
    const int a = pose_dep(tamtest::segment(0, 0, 10, 0), Ordre{});
    const int b = pose_dep(tamtest::segment(10, 0, 10, 10), Ordre{});
    const double h = 3.0, d = off(10, h);
    Calcul c = calcule(a, b, h);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 2u);
    pres(c.res[0].s, 0, d, "first start");
    pres(c.res[0].e, 10 - d, d, "corner");
    pres(c.res[1].s, 10 - d, d, "corner");
    pres(c.res[1].e, 10 - d, 10, "last end");
}

// The third side has no orders and follows one at 15 degrees, so it must take 15 and not the 5 of
// the side after it. The expected distances are about 0.175, 0.536, 0.536 and 0.175.
TEST_F(Draft, ElementWithoutDraftOrdersTakesTheEndAngleBeforeIt)
{
    const std::vector<Entree> v = carre();
    Ordre a5;
    a5.a1 = a5.a2 = 5;
    Ordre a15;
    a15.a1 = a15.a2 = 15;
    Ordre aucun;
    aucun.present = false;
    const int first = pose_dep(v[0], a5);
    pose_dep(v[1], a15);
    pose_dep(v[2], aucun);
    const int last = pose_dep(v[3], a5);
    const double h = 2.0;
    Calcul c = calcule(first, last, h);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 4u);
    const double d[4] = {off(5, h), off(15, h), off(15, h), off(5, h)};
    // Result k can be paired with source k because the count of four shows that no connecting
    // element was put between them.
    for (int k = 0; k < 4; k++)
        for (const auto& p : echantillons(c.res[size_t(k)]))
            EXPECT_NEAR(distance_support(v[size_t(k)], p.data()), d[k], 1e-9) << k;
    // The angle taken over is also written into the result, at both of its ends.
    EXPECT_DOUBLE_EQ(c.res[2].a13, 15);
    EXPECT_DOUBLE_EQ(c.res[2].a14, 15);
}

// Draft type 3 uses a1 at the start and a2 at the end, so the result is no longer parallel to its
// source: it lies about 0.175 away at x = 0 and 0.728 away at x = 10.
TEST_F(Draft, VaryingDraftMovesEachEndByItsOwnAngle)
{
    Ordre o;
    o.tydep = 3, o.a1 = 5, o.a2 = 20;
    const int n = pose_dep(tamtest::segment(0, 0, 10, 0), o);
    Calcul c = calcule(n, n, 2.0);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 1u);
    pres(c.res[0].s, 0, off(5, 2.0), "start");
    pres(c.res[0].e, 10, off(20, 2.0), "end");
}

// Two elements in line with 5 and 10 degrees leave a step at x = 10, from y near 0.175 to y near
// 0.353. Type 2 on the second one bridges it with a line of real type 5200. At a right-angled
// corner the same order gives DEP_PAS_TANGENT.
TEST_F(Draft, DraftTypeTwoAfterATangentGetsAConnectingLineAndAfterACornerFails)
{
    Ordre a5;
    a5.a1 = a5.a2 = 5;
    Ordre t2;
    t2.tydep = 2;
    {
        const int a = pose_dep(tamtest::segment(0, 0, 10, 0), a5);
        const int b = pose_dep(tamtest::segment(10, 0, 20, 0), t2);
        Calcul c = calcule(a, b, 2.0);
        ASSERT_EQ(c.err, 0);
        ASSERT_EQ(c.res.size(), 3u);
        const double d5 = off(5, 2.0), d10 = off(10, 2.0);
        pres(c.res[0].s, 0, d5, "first");
        pres(c.res[0].e, 10, d5, "first end");
        EXPECT_EQ(c.res[1].reel, 5200);
        EXPECT_EQ(c.res[1].type, 2);
        pres(c.res[1].s, 10, d5, "connection start");
        pres(c.res[1].e, 10, d10, "connection end");
        pres(c.res[2].s, 10, d10, "second");
        pres(c.res[2].e, 20, d10, "second end");
    }
    const int a = pose_dep(tamtest::segment(0, 0, 10, 0), a5);
    const int b = pose_dep(tamtest::segment(10, 0, 10, 10), t2);
    // Taken after the sources are posed, so equality afterwards shows that the refused contour
    // left no element behind, not even its first line.
    const auto avant = tamtest::table();
    int next = dernier_tam() + 1, err = 0;
    EXPECT_EQ(calc_elt_tam(1.0, a, b, 3, 7, 9, 0.0, 2.0, &next, &err), 0);
    EXPECT_EQ(err, DEP_PAS_TANGENT);
    EXPECT_TRUE(tamtest::table() == avant);
}

// A line, an arc of radius 2 turning left, a line up: the arc with a connection radius.
struct Coude {
    int first, last;
    std::vector<Entree> v;
};

// The arc runs from (10, 0) to (12, 2) and is tangent to both lines. With ouvert_apres the closing
// line is not posed, and last is then the arc itself.
Coude coude(const Ordre& arc, bool ouvert_apres = false)
{
    Coude k;
    k.v = {tamtest::segment(0, 0, 10, 0), tamtest::arc(10, 2, 2, -pi / 2, 0),
           tamtest::segment(12, 2, 12, 12)};
    k.first = pose_dep(k.v[0], Ordre{});
    k.last = pose_dep(k.v[1], arc);
    if (!ouvert_apres)
        k.last = pose_dep(k.v[2], Ordre{});
    return k;
}

TEST_F(Draft, ConnectionRadiusArcIsTangentToBothOffsetLines)
{
    // The expected radius of the result. Radius type 3 moves from the source radius 2 to the
    // ordered 5 with the ratio, so ratio 0.5 gives 2 + 0.5 * 3 = 3.5. Type 2 keeps 2 at both
    // ratios, although 5 is ordered there too.
    struct Cas {
        int tyray;
        double ratio, rayon;
    } cas[] = {{3, 1.0, 5.0}, {3, 0.0, 2.0}, {3, 0.5, 3.5}, {2, 1.0, 2.0}, {2, 0.0, 2.0}};
    for (const Cas& t : cas) {
        SCOPED_TRACE(testing::Message() << "radius type " << t.tyray << " ratio " << t.ratio);
        Ordre o;
        o.tyray = t.tyray, o.ray = 5.0;
        Coude k = coude(o);
        const double h = 2.0, d = off(10, h), R = t.rayon;
        Calcul c = calcule(k.first, k.last, h, t.ratio);
        ASSERT_EQ(c.err, 0);
        ASSERT_EQ(c.res.size(), 3u);
        const Sortie& arc = c.res[1];
        EXPECT_EQ(arc.type, 3);
        EXPECT_EQ(arc.reel, 5003);
        // The result carries radius type 2 even where the source asked for type 3.
        EXPECT_EQ(arc.tyray, 2);
        // The offset lines are y = d and x = 12 - d, so a circle of radius R inside the bend and
        // touching both has its centre R away from each. With R = 5 and d near 0.3527 that is
        // (6.6473, 5.3527), and the tangent points lie straight below and to the right of it.
        pres(arc.c, 12 - d - R, d + R, "centre");
        pres(arc.s, 12 - d - R, d, "tangent on the first line");
        pres(arc.e, 12 - d, d + R, "tangent on the second line");
        pres(c.res[0].e, 12 - d - R, d, "first line ends at the arc");
        pres(c.res[2].s, 12 - d, d + R, "second line starts at the arc");
        pres(c.res[2].e, 12 - d, 12, "open end");
    }
}

// An arc with a connection radius is placed by the lines on both sides of it. Here it is the last
// element of an open chain, so there is no line after it and the call reports DEP_SANS_VOISINS.
TEST_F(Draft, ConnectionRadiusArcAtAnOpenEndFails)
{
    Ordre o;
    o.tyray = 3, o.ray = 5.0;
    Coude k = coude(o, true);
    const auto avant = tamtest::table();
    int next = dernier_tam() + 1, err = 0;
    EXPECT_EQ(calc_elt_tam(1.0, k.first, k.last, 3, 7, 9, 0.0, 2.0, &next, &err), 0);
    EXPECT_EQ(err, DEP_SANS_VOISINS);
    // The first line was waiting for its end: nothing was written.
    EXPECT_TRUE(tamtest::table() == avant);
}

// A rounded rectangle of lines and quarter arcs, run either way, at a constant draft.
std::vector<Entree> rectangle_arrondi(bool horaire)
{
    std::vector<Entree> v = {tamtest::segment(2, 0, 8, 0), tamtest::arc(8, 2, 2, -pi / 2, 0),
                             tamtest::segment(10, 2, 10, 6), tamtest::arc(8, 6, 2, 0, pi / 2),
                             tamtest::segment(8, 8, 2, 8), tamtest::arc(2, 6, 2, pi / 2, pi),
                             tamtest::segment(0, 6, 0, 2), tamtest::arc(2, 2, 2, pi, 3 * pi / 2)};
    if (!horaire)
        return v;
    // The clockwise contour is the same list read backwards. Each line has its ends exchanged,
    // while an arc keeps its stored points and just changes sense, since points are stored
    // counter-clockwise in both cases.
    std::vector<Entree> r;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        Entree e = *it;
        if (e.type == 2) {
            for (int k = 0; k < 3; k++)
                std::swap(e.v[k], e.v[3 + k]);
        } else {
            e.trigo = 0;
        }
        r.push_back(e);
    }
    return r;
}

TEST_F(Draft, EveryOffsetElementLiesAtItsDistanceFromItsSource)
{
    for (bool horaire : {false, true}) {
        // At h = 3 the offsets are about 0.210, 0.638 and 0.422. All are smaller than the arc
        // radius 2, so no arc shrinks away whichever side the offset goes to.
        for (double ang : {4.0, 12.0, -8.0}) {
            SCOPED_TRACE(testing::Message() << "clockwise " << horaire << " angle " << ang);
            const std::vector<Entree> v = rectangle_arrondi(horaire);
            Ordre o;
            o.a1 = o.a2 = ang;
            int first = -1;
            for (const Entree& e : v) {
                const int n = pose_dep(e, o);
                if (first < 0)
                    first = n;
            }
            // The absolute value is needed because distance_support has no sign and -8 degrees
            // gives a negative offset.
            const double h = 3.0, d = std::fabs(off(ang, h));
            Calcul c = calcule(first, dernier_tam(), h);
            ASSERT_EQ(c.err, 0);
            // Neighbours are tangent and share one angle, so their offsets already meet. One
            // result for each source is expected, with nothing in between.
            ASSERT_EQ(c.res.size(), v.size());
            for (size_t k = 0; k < v.size(); k++) {
                EXPECT_EQ(c.res[k].type, v[k].type);
                EXPECT_EQ(c.res[k].trigo, bool(v[k].trigo));
                for (const auto& p : echantillons(c.res[k]))
                    EXPECT_NEAR(distance_support(v[k], p.data()), d, 1e-9) << k;
                // Consecutive elements meet, and the last closes on the first.
                const Sortie& s = c.res[(k + 1) % v.size()];
                pres(s.s, c.res[k].e[0], c.res[k].e[1], "junction");
            }
        }
    }
}

// The first offset ends at (-d, 10) and the second starts at (0, 10 + d). Both points are d away
// from the corner (0, 10), so an arc of radius d about it, real type 5300, joins them.
TEST_F(Draft, ConnectingArcRoundsACornerWhenTheOffsetsMissEachOther)
{
    // A convex corner offset outwards: with a clockwise square the left offsets grow it; the
    // lines then meet beyond both, so a connection flag asks for an arc about the corner.
    std::vector<Entree> v = {tamtest::segment(0, 0, 0, 10), tamtest::segment(0, 10, 10, 10)};
    Ordre o;
    const int a = pose_dep(v[0], o);
    const int b = pose_dep(v[1], o);
    Calcul c = calcule(a, b, 2.0);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 3u);
    const double d = off(10, 2.0);
    EXPECT_EQ(c.res[1].reel, 5300);
    EXPECT_EQ(c.res[1].type, 3);
    pres(c.res[1].c, 0, 10, "centre at the corner");
    pres(c.res[1].s, -d, 10, "from the first offset end");
    pres(c.res[1].e, 0, 10 + d, "to the second offset start");
    for (const auto& p : echantillons(c.res[1]))
        EXPECT_NEAR(std::hypot(p[0], p[1] - 10), d, 1e-9);
    // Without the connection flag the offsets are extended to meet.
    Ordre sans;
    // Clearing the first flag on the second element is enough to drop the arc; the element before
    // it still has both of its flags.
    sans.rac1 = 0;
    const int a2 = pose_dep(v[0], o);
    const int b2 = pose_dep(v[1], sans);
    Calcul e = calcule(a2, b2, 2.0);
    ASSERT_EQ(e.err, 0);
    ASSERT_EQ(e.res.size(), 2u);
    pres(e.res[0].e, -d, 10 + d, "extended corner");
}

TEST_F(Draft, FullBufferStopsWithErrorSixKeepingWhatWasWritten)
{
    // Room for six elements: the square takes numbers 0 to 3, two results fit at 4 and 5, and the
    // third one meets the full buffer. next then stays at 6, one past the last written.
    ouvre(6);
    int first = -1;
    for (const Entree& e : carre()) {
        const int n = pose_dep(e, Ordre{});
        if (first < 0)
            first = n;
    }
    int next = 4, err = 0;
    EXPECT_EQ(calc_elt_tam(1.0, first, 3, 3, 7, 9, 0.0, 2.0, &next, &err), 0);
    EXPECT_EQ(err, DEP_PLEIN);
    EXPECT_EQ(dernier_tam(), 5);
    EXPECT_EQ(next, 6);
    const double d = off(10, 2.0);
    pres(sortie(4).s, d, d, "first written");
    pres(sortie(5).s, 10 - d, d, "second written");
}

TEST_F(Draft, ErrorIsClearedOnSuccess)
{
    const int n = pose_dep(tamtest::segment(0, 0, 10, 0), Ordre{});
    // err starts at a value that is not 0, so the test fails if a good run leaves an old code in
    // place.
    int next = n + 1, err = 55;
    EXPECT_EQ(calc_elt_tam(1.0, n, n, 3, 7, 9, 0.0, 2.0, &next, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(next, n + 2);
}

// The number passed in is far from the end of the table, yet the element is appended after the
// last one and next comes back as n + 1.
TEST_F(Draft, NewElementTakesTypeLayerAndColourWhateverTheNextNumberSays)
{
    const double s[3] = {0, 0, 0}, e[3] = {1, 0, 0}, src[9] = {};
    // Kinds 2 and 7 give lines, 3 to 6 arcs. The sense handed over is -1 for kind 3 alone, which
    // is why it is the one expected to come back clockwise.
    for (int kind : {2, 3, 4, 5, 6, 7}) {
        int next = 999;
        ASSERT_EQ(cree_elt_tam(0, kind, kind == 3 ? -1 : 1, 3, 7, 9, 1.0, 2.0, 0.0, 0.0, s, e,
                               src, &next), 0);
        const int n = dernier_tam();
        EXPECT_EQ(next, n + 1);
        const Sortie o = sortie(n);
        EXPECT_EQ(o.type, kind == 2 || kind == 7 ? 2 : 3) << kind;
        // Indexed by kind; entries 0 and 1 are there just to fill the places before the first kind
        // tested.
        const int reel[8] = {0, 0, 5002, 5003, 5003, 5300, 5300, 5200};
        EXPECT_EQ(o.reel, reel[kind]);
        // A connecting line, kind 7, has no draft angle of its own: it stores 0 although 1.0 was
        // given.
        EXPECT_EQ(o.a13, kind == 7 ? 0.0 : 1.0);
        EXPECT_EQ(o.trigo, kind != 3);
    }
}

// Type 30 marks an element to be passed over. One lies between the second and third sides, at
// first + 2, and one after the last side, so a step from the last side runs to one past the table.
// Stepping back from 0 gives -1.
TEST_F(Draft, StepsSkipPassedOverElementsAndStayInsideTheTable)
{
    const std::vector<Entree> v = carre();
    const int first = pose_dep(v[0], Ordre{});
    pose_dep(v[1], Ordre{});
    // Far away from the square on purpose: if it took part in the chain, the corners next to it
    // would move visibly.
    Entree saute = tamtest::segment(50, 50, 60, 60);
    const int s = pose_dep(saute, Ordre{});
    e_typetam(30, s);
    pose_dep(v[2], Ordre{});
    const int last = pose_dep(v[3], Ordre{});
    const int t = pose_dep(saute, Ordre{});
    e_typetam(30, t);
    EXPECT_EQ(proc_tam(first + 1), first + 3);
    EXPECT_EQ(prec_tam(first + 3), first + 1);
    EXPECT_EQ(proc_tam(last), dernier_tam() + 1);
    EXPECT_EQ(prec_tam(0), -1);
    Calcul c = calcule(first, last, 2.0);
    ASSERT_EQ(c.err, 0);
    ASSERT_EQ(c.res.size(), 4u);
    const double d = off(10, 2.0);
    pres(c.res[3].e, d, d, "closes on the first corner");
    pres(c.res[2].s, 10 - d, 10 - d, "the skipped element changes nothing");
}

}  // namespace

namespace {

// The allocator filled up after the source square, then room of a growing size given back: the
// drafted square is either whole, or error 6 with the elements written so far exactly the first
// ones of the whole result, and nothing else taken.
TEST_F(Draft, ExhaustedAllocatorStopsCleanlyWithAPrefixOfTheResult)
{
    std::vector<tamtest::Entree> entier;
    int echoues = 0, reussis = 0;
    // Each case runs on an allocator of its own: the fixture's stores go first.
    desalloue_cree_poc_();
    desalloue_trav_poc();
    for (int64_t place = 6000; place >= 0; place -= 96) {  // the first has room to spare
        // The buffer goes before the allocator it is opened on, and both are built again so that
        // each case starts from the same state.
        desallocation_tampon(nullptr);
        desalloue_allocC();
        ASSERT_EQ(alloue_allocC(32000, 2), 0);
        ouvre(64);
        int first = -1;
        for (const tamtest::Entree& e : carre()) {
            const int n = pose_dep(e, Ordre{});
            if (first < 0)
                first = n;
        }
        const int last = dernier_tam();
        // The filling comes after the square has been stored, so a shortage can hit just the
        // calculation. The blocks returned are freed further down.
        auto pleins = potest::remplit_allocC(uint64_t(place));
        int next = last + 1, err = 0;
        // Output written during the call is caught and dropped, to keep the test log readable over
        // the many cases.
        testing::internal::CaptureStdout();
        EXPECT_EQ(calc_elt_tam(1.0, first, last, 3, 7, 9, 0.0, 2.0, &next, &err), 0);
        testing::internal::GetCapturedStdout();
        const int ecrits = dernier_tam() - last;
        EXPECT_EQ(next, dernier_tam() + 1);
        std::vector<tamtest::Entree> t = tamtest::table();
        std::vector<tamtest::Entree> res(t.begin() + last + 1, t.end());
        if (err == 0) {
            reussis++;
            ASSERT_TRUE(echoues == 0 || !entier.empty());
            EXPECT_EQ(ecrits, 4);
            // The first case sets the reference that later successes must equal and failures must
            // begin with. The ASSERT below stops the test if that first case did not succeed.
            if (entier.empty())
                entier = res;
            EXPECT_TRUE(res == entier);
        } else {
            echoues++;
            EXPECT_EQ(err, DEP_PLEIN) << place;
            EXPECT_LT(ecrits, 4);
        }
        // The filling is given back before the checks that follow and before the allocator is
        // closed for the next case.
        for (auto& p : pleins)
            freeC(p.first, p.second);
        ASSERT_FALSE(entier.empty()) << "the first run has room to spare";
        for (size_t k = 0; k < res.size(); k++)
            EXPECT_TRUE(res[k] == entier[k]) << place << " " << k;
    }
    // Proves that the sizes tried cross the limit; without failures and successes in the same run
    // the comparisons would show little.
    EXPECT_GT(echoues, 2);
    EXPECT_GT(reussis, 0);
    // Puts back the stores taken down above for the fixture, the allocator first, then the buffer
    // and the two work stores.
    desallocation_tampon(nullptr);
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ouvre(4000);
    ASSERT_EQ(alloue_trav_poc(), 0);
    ASSERT_EQ(alloue_cree_poc_(), 0);
}

}  // namespace

namespace {

// Random convex polygons, counter-clockwise, each edge with its own draft between -10 and 10
// degrees: the drafted edges (real type 5002) come in source order, each at its own offset from
// its source, connecting elements between them, and the chain closes on itself.
TEST_F(Draft, RandomConvexPolygonsWithAnAngleEachKeepTheirDistancesAndClose)
{
    std::mt19937 g(94);
    std::uniform_real_distribution<double> u(0, 1);
    int arcs = 0;
    for (int essai = 0; essai < 40; essai++) {
        // Polygons of 3 to 12 sides, in turn.
        const int n = 3 + essai % 10;
        std::vector<double> ang;
        for (int i = 0; i < n; i++)
            ang.push_back(2 * pi * (i + 0.15 + 0.7 * u(g)) / n);
        std::vector<Entree> v;
        std::vector<double> dep;
        const double R = 5 + 5 * u(g);
        for (int i = 0; i < n; i++) {
            const double a = ang[size_t(i)], b = ang[size_t((i + 1) % n)];
            v.push_back(tamtest::segment(R * std::cos(a), R * std::sin(a), R * std::cos(b), R * std::sin(b)));
            dep.push_back(-10 + 20 * u(g));
        }
        int first = -1;
        for (int i = 0; i < n; i++) {
            Ordre o;
            o.a1 = o.a2 = dep[size_t(i)];
            const int k = pose_dep(v[size_t(i)], o);
            if (first < 0)
                first = k;
        }
        // At h = 1 and 10 degrees the offset is at most about 0.176, well under the shortest
        // possible edge of about 0.78 (12 sides, R = 5), so no edge disappears.
        const double h = 1.0;
        Calcul c = calcule(first, dernier_tam(), h);
        ASSERT_EQ(c.err, 0) << essai;
        // k counts source edges and i results. A connecting element moves i on but not k, so the
        // pairing holds however many corners are rounded.
        size_t k = 0;
        for (size_t i = 0; i < c.res.size(); i++) {
            const Sortie& o = c.res[i];
            const Sortie& s = c.res[(i + 1) % c.res.size()];
            pres(s.s, o.e[0], o.e[1], "chain");
            arcs += o.reel == 5300;
            if (o.reel != 5002)
                continue;
            ASSERT_LT(k, v.size());
            for (const auto& p : echantillons(o))
                EXPECT_NEAR(distance_support(v[k], p.data()), std::fabs(off(dep[k], h)), 1e-9) << essai << " " << k;
            k++;
        }
        EXPECT_EQ(k, v.size()) << essai;
        // Ends the test at the first polygon that fails, so later ones do not bury its messages.
        if (HasFailure())
            return;
    }
    // Keeps the test from passing without having exercised the connecting arcs.
    EXPECT_GT(arcs, 20) << "corners rounded where both offsets move outwards";
}

}  // namespace
