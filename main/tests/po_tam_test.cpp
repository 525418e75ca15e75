// Pockets of element-buffer contours: the tool paths appended to the buffer, each followed by
// its separator, read back and checked against the walls; refusals leave the buffer as it was.
#include "ba_tam_test.h"

#include <cmath>
#include <vector>

namespace {

using tamtest::Entree;

constexpr double pi = 3.141592653589793;

// Distance from p to a buffer segment or arc (arcs counter-clockwise from first to second end).
double distance_entree(const Entree& e, double x, double y)
{
    if (e.type == 2) {
        const double dx = e.v[3] - e.v[0], dy = e.v[4] - e.v[1];
        const double t = std::clamp(((x - e.v[0]) * dx + (y - e.v[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - e.v[0] - t * dx, y - e.v[1] - t * dy);
    }
    const double cx = e.v[6], cy = e.v[7], r = std::hypot(e.v[0] - cx, e.v[1] - cy);
    const double a1 = std::atan2(e.v[1] - cy, e.v[0] - cx);
    double a2 = std::atan2(e.v[4] - cy, e.v[3] - cx), a = std::atan2(y - cy, x - cx);
    while (a2 <= a1)
        a2 += 2 * pi;
    while (a < a1)
        a += 2 * pi;
    if (a <= a2)
        return std::fabs(std::hypot(x - cx, y - cy) - r);
    return std::min(std::hypot(x - e.v[0], y - e.v[1]), std::hypot(x - e.v[3], y - e.v[4]));
}

// The point at t along the entry as travelled.
std::array<double, 2> le_long(const Entree& e, double t)
{
    if (e.type == 2)
        return {e.v[0] + t * (e.v[3] - e.v[0]), e.v[1] + t * (e.v[4] - e.v[1])};
    const double cx = e.v[6], cy = e.v[7], r = std::hypot(e.v[0] - cx, e.v[1] - cy);
    const double a1 = std::atan2(e.v[1] - cy, e.v[0] - cx);
    double a2 = std::atan2(e.v[4] - cy, e.v[3] - cx);
    while (a2 <= a1)
        a2 += 2 * pi;
    const double a = e.trigo ? a1 + t * (a2 - a1) : a2 - t * (a2 - a1);
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

class PocketBuffer : public tamtest::Tampon {
  protected:
    // A 20 x 20 square, a separator, and a disc of radius 3 as two arcs, one run clockwise.
    std::vector<Entree> poche()
    {
        std::vector<Entree> v = {tamtest::segment(0, 0, 20, 0), tamtest::segment(20, 0, 20, 20),
                                 tamtest::segment(20, 20, 0, 20), tamtest::segment(0, 20, 0, 0)};
        Entree sep;
        sep.type = 0;
        v.push_back(sep);
        v.push_back(tamtest::arc(12, 9, 3, 0, pi, 0));
        v.push_back(tamtest::arc(12, 9, 3, pi, 2 * pi, 0));
        return v;
    }
};

TEST_F(PocketBuffer, PathsComeBackAsBufferElementsEachClosedByASeparator)
{
    const std::vector<Entree> murs = poche();
    const int first = tamtest::pose_tout(murs), last = dernier_tam();
    int f = -1, l = -1;
    ASSERT_EQ(poche_tam(2.0, 0.8, 0.25, first, last, &f, &l), 0);
    EXPECT_EQ(f, last + 1);
    ASSERT_EQ(l, dernier_tam());
    // The stores of the operation are given back.
    EXPECT_EQ(max_seque, 1);
    int separateurs = 0;
    bool fin_chemin = true;
    std::array<double, 2> prec{};
    double marge = 1e300;
    for (int n = f; n <= l; n++) {
        const Entree e = tamtest::lit(n);
        ASSERT_TRUE(lit_tam(n));
        if (e.type == 0) {
            separateurs++;
            fin_chemin = true;
            EXPECT_EQ(l_typtamreel(), 0);
            for (double c : e.v)
                EXPECT_EQ(c, 0.0);
            continue;
        }
        ASSERT_TRUE(e.type == 2 || e.type == 3) << n;
        EXPECT_EQ(l_typtamreel(), 5000 + e.type);
        EXPECT_EQ(e.couche, murs[0].couche);
        EXPECT_EQ(e.couleur, murs[0].couleur);
        EXPECT_EQ(e.v[2], 0.0);
        EXPECT_EQ(e.v[5], 0.0);
        const auto d = le_long(e, 0);
        if (!fin_chemin) {
            EXPECT_LT(std::hypot(d[0] - prec[0], d[1] - prec[1]), 1e-6) << n;
        }
        fin_chemin = false;
        prec = le_long(e, 1);
        for (int k = 0; k <= 20; k++) {
            const auto p = le_long(e, k / 20.0);
            for (const Entree& w : murs) {
                if (w.type != 0)
                    marge = std::min(marge, distance_entree(w, p[0], p[1]));
            }
        }
    }
    EXPECT_GE(separateurs, 1);
    EXPECT_EQ(tamtest::lit(l).type, 0);
    EXPECT_GT(marge, 1.25 - 1e-6);
    EXPECT_LT(marge, 1.25 + 1e-6);
}

TEST_F(PocketBuffer, RefusedPocketsLeaveTheBufferAsItWas)
{
    const int first = tamtest::pose_tout(poche()), last = dernier_tam();
    const auto avant = tamtest::table();
    struct {
        double D, step;
        int code;
    } cas[] = {{0.0, 0.8, 44}, {2.0, 0.0, 44}, {30.0, 1.0, 19}};
    for (const auto& c : cas) {
        int f = 0, l = 0;
        EXPECT_EQ(poche_tam(c.D, c.step, 0.0, first, last, &f, &l), c.code) << c.D;
        EXPECT_EQ(f, MAXTAM);
        EXPECT_EQ(l, MAXTAM);
        EXPECT_TRUE(tamtest::table() == avant);
        EXPECT_EQ(max_seque, 1);
    }
}

TEST_F(PocketBuffer, AFullBufferStopsWithItsCode)
{
    ouvre(12);
    const int first = tamtest::pose_tout(poche()), last = dernier_tam();
    int f = 0, l = 0;
    EXPECT_EQ(poche_tam(2.0, 0.8, 0.0, first, last, &f, &l), 6);
    // What was appended is in the range given back.
    EXPECT_EQ(f, last + 1);
    EXPECT_LE(l, MAXTAM);
}

// The offset of buffer contours: refusals by code with the buffer left as it was.
TEST_F(PocketBuffer, OffsetsThatCannotBeMadeAreRefusedByTheirCodes)
{
    Entree point;
    point.type = 1;
    point.v[0] = 3, point.v[1] = 4;
    const int p0 = tamtest::pose_tout({point, point}), p1 = dernier_tam();
    const int c0 = tamtest::pose_tout({tamtest::segment(0, 0, 4, 0), tamtest::segment(4, 0, 4, 4),
                                       tamtest::segment(4, 4, 0, 4), tamtest::segment(0, 4, 0, 0)});
    const int c1 = dernier_tam();
    const auto avant = tamtest::table();
    struct {
        int first, last;
        double d;
        int code;
    } cas[] = {{p0, p1, 1.0, 92}, {c0, c1, 2.5, 19}};
    for (const auto& c : cas) {
        int f = 0, l = 0;
        EXPECT_EQ(decalee_contour_eba_tam(1, 0, 0, c.d, 0.0, 0, c.first, c.last, &f, &l), c.code);
        EXPECT_EQ(f, MAXTAM);
        EXPECT_EQ(l, MAXTAM);
        EXPECT_TRUE(tamtest::table() == avant) << c.code;
    }
    // No room for the offset: the buffer's code.
    ouvre(5);
    const int q0 = tamtest::pose_tout({tamtest::segment(0, 0, 4, 0), tamtest::segment(4, 0, 4, 4),
                                       tamtest::segment(4, 4, 0, 4), tamtest::segment(0, 4, 0, 0)});
    int f = 0, l = 0;
    EXPECT_EQ(decalee_contour_eba_tam(-1, 0, 0, 1.0, 0.0, 0, q0, dernier_tam(), &f, &l), 6);
}

// A clockwise arc of the buffer comes back clockwise, its ends in counter-clockwise order and
// each height with its end; the offset arc is concentric at the distance.
TEST_F(PocketBuffer, AClockwiseArcComesBackClockwiseAtTheDistance)
{
    // A half disc run clockwise: the diameter from (5, 0) to (-5, 0), the arc from there over
    // the top back to (5, 0).
    Entree a = tamtest::arc(0, 0, 5, 0, pi, 0);
    a.v[2] = 1.0, a.v[5] = 3.0;  // heights of the first and second ends
    tamtest::Entree dia = tamtest::segment(5, 0, -5, 0, 1.0, 3.0);
    const int first = tamtest::pose_tout({dia, a});
    int f = 0, l = 0;
    // Clockwise: the left of travel is outside.
    ASSERT_EQ(decalee_contour_eba_tam(1, 0, 0, 1.0, 0.0, 0, first, dernier_tam(), &f, &l), 0);
    int arcs = 0;
    for (int n = f; n <= l; n++) {
        const Entree e = tamtest::lit(n);
        if (e.type != 3)
            continue;
        const double r0 = std::hypot(e.v[0] - e.v[6], e.v[1] - e.v[7]);
        if (std::fabs(r0 - 6.0) > 1e-9)
            continue;  // the joints at the diameter's ends
        arcs++;
        EXPECT_EQ(e.trigo, 0);
        EXPECT_NEAR(e.v[6], 0.0, 1e-9);
        EXPECT_NEAR(e.v[7], 0.0, 1e-9);
        // Counter-clockwise order of the ends: from angle 0 to pi.
        EXPECT_NEAR(e.v[0], 6.0, 1e-9);
        EXPECT_NEAR(e.v[3], -6.0, 1e-9);
        EXPECT_NEAR(e.v[2], 1.0, 1e-12);
        EXPECT_NEAR(e.v[5], 3.0, 1e-12);
    }
    EXPECT_EQ(arcs, 1);
}

}  // namespace
