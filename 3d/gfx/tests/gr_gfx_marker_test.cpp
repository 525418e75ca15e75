// Markers, arrowheads, the filled arrowhead, the grid, the origin mark, the pictograms and the
// filled discs, read back as pixels from a private X server.
#include "gr_sym_test.h"

#include <cmath>
#include <random>

namespace {

using gxtest::Figures;
using Lit = std::set<std::pair<int, int>>;

class Markers : public Figures {
protected:
    // The marker unit L(1) in pixels.
    void unit(double L) { affecte_cte_croix_crt(L / width()); }
    Lit drawn(void (*f)(double, double), double x, double y)
    {
        sysclearall();
        f(x, y);
        return lit();
    }
};

TEST_F(Markers, UnitFollowsTheUserWidth)
{
    // A user width of 100 and a cross constant of 0.01: arms of 1.0 user unit.
    setscale(0, 100, 0, 100);
    affecte_cte_croix_crt(0.01);
    double w = get_xut_max(n_) - get_xut_min(n_);
    EXPECT_DOUBLE_EQ(recup_long_point(1.0), w * 0.01);
    setscale(0, 50, 0, 50);
    EXPECT_DOUBLE_EQ(recup_long_point(2.0), (get_xut_max(n_) - get_xut_min(n_)) * 0.02);
}

// The X of xpoint reaches L from the point on both diagonals, and no further.
TEST_F(Markers, CrossArmsReachTheUnit)
{
    unit(20);
    Lit s = drawn(xpoint, 100, 100);
    for (auto [dx, dy] : {std::pair{-20, 20}, {20, -20}, {-20, -20}, {20, 20}, {-10, 10}, {10, 10}})
        EXPECT_TRUE(s.count({100 + dx, 100 + dy})) << dx << " " << dy;
    Box b = box(s);
    EXPECT_EQ(b.x0, 80);
    EXPECT_EQ(b.x1, 120);
    EXPECT_EQ(b.y0, 80);
    EXPECT_EQ(b.y1, 120);
    EXPECT_FALSE(s.count({100, 110}));
}

// Outline sizes of the closed markers, in pixels from the marked point, at L = 20.
TEST_F(Markers, OutlineSizes)
{
    unit(20);
    struct Case {
        const char* name;
        void (*f)(double, double);
        Box b;  // relative to the point
    } cases[] = {
        {"carre", xcarre, {-20, -20, 20, 20}},       {"pole", xpole, {-4, -4, 4, 4}},
        {"losan", xlosan, {-20, -20, 20, 20}},       {"hexa", xhexa, {-20, -18, 20, 17}},
        {"triangle", xtriangle, {-18, -10, 17, 20}}, {"trianinv", xtrianinv, {-18, -20, 17, 10}},
    };
    for (const auto& c : cases) {
        Box b = box(drawn(c.f, 150, 150));
        EXPECT_NEAR(b.x0 - 150, c.b.x0, 1) << c.name;
        EXPECT_NEAR(b.y0 - 150, c.b.y0, 1) << c.name;
        EXPECT_NEAR(b.x1 - 150, c.b.x1, 1) << c.name;
        EXPECT_NEAR(b.y1 - 150, c.b.y1, 1) << c.name;
    }
    // The lozenge has its corners on the axes, the square on the diagonals.
    Lit l = drawn(xlosan, 150, 150);
    EXPECT_TRUE(l.count({130, 150}));
    EXPECT_FALSE(l.count({130, 130}));
    Lit q = drawn(xcarre, 150, 150);
    EXPECT_TRUE(q.count({130, 130}));
}

// A marker keeps its screen size when the view is zoomed.
TEST_F(Markers, SizeIgnoresTheZoom)
{
    affecte_cte_croix_crt(0.05);
    setscale(0, 400, 0, 300);
    Box a = box(drawn(xcarre, 200, 150));
    setscale(100, 300, 50, 250);
    Box b = box(drawn(xcarre, 200, 150));
    EXPECT_NEAR(a.x1 - a.x0, b.x1 - b.x0, 1);
    EXPECT_NEAR(a.y1 - a.y0, b.y1 - b.y0, 1);
    EXPECT_GT(a.x1 - a.x0, 30);
}

// Scissors and needle sit diagonally away from the window's centre; on a centre line the
// scissors go up and right and the needle shrinks to its X.
TEST_F(Markers, PictogramsLeaveTheCentre)
{
    unit(10);
    double xm = width() / 2.0, ym = (get_yfen_h(n_) - get_yfen_b(n_)) / 2.0;
    struct Case {
        double x, y;
        int sx, sy;  // where the figure lies from the point
    } cases[] = {{60, 60, -1, -1}, {60, 240, -1, 1}, {340, 240, 1, 1}, {340, 60, 1, -1}, {xm, 100, 1, 1}, {100, ym, 1, 1}};
    for (const auto& c : cases) {
        Box b = box(drawn(xciseau, c.x, c.y));
        // The X has half size 5; the scissors reach well beyond it on their side only.
        if (c.sx < 0) {
            EXPECT_LT(b.x0, c.x - 20);
            EXPECT_GE(b.x1, c.x + 4);
            EXPECT_LE(b.x1, c.x + 6);
        } else {
            EXPECT_GT(b.x1, c.x + 20);
            EXPECT_GE(b.x0, c.x - 6);
        }
        if (c.sy < 0)
            EXPECT_LT(b.y0, c.y - 20) << c.x << " " << c.y;
        else
            EXPECT_GT(b.y1, c.y + 20) << c.x << " " << c.y;
        // The blade tips lie on the vertical through the point.
        EXPECT_NEAR(c.sx < 0 ? b.x1 : b.x0, c.x + (c.sx < 0 ? 5 : -5), 1) << c.x << " " << c.y;
    }
    Box n = box(drawn(xaiguille, 60, 60));
    EXPECT_LT(n.x0, 60 - 30);
    EXPECT_LT(n.y0, 60 - 30);
    Box x = box(drawn(xaiguille, xm, 100));
    EXPECT_EQ(x.x1 - x.x0, 10);
    EXPECT_EQ(x.y1 - x.y0, 10);
}

TEST_F(Markers, ArrowStyles)
{
    unit(5);
    auto fleche = [&](int style, int side) {
        sysclearall();
        xfleche(200, 150, 1, 0, 1.0, style, side);
        return lit();
    };
    EXPECT_TRUE(fleche(0, 0).empty());
    EXPECT_TRUE(fleche(5, 1).empty());
    EXPECT_EQ(fleche(1, 2), fleche(1, 0));
    // Heads, pointing to +x, L = 5: tip, base and half width 1.0352 L.
    struct Case {
        int style;
        int x0, x1;
    } heads[] = {{1, 180, 200}, {2, 200, 220}, {3, 190, 210}, {4, 180, 200}};
    for (const auto& h : heads) {
        Box b = box(fleche(h.style, 0));
        EXPECT_NEAR(b.x0, h.x0, 1) << h.style;
        EXPECT_NEAR(b.x1, h.x1, 1) << h.style;
        EXPECT_NEAR(b.y1 - 150, 5, 1) << h.style;
        EXPECT_NEAR(150 - b.y0, 5, 1) << h.style;
    }
    // The tick runs 2.0704 L along the left normal (+y) for side +1, from the apex.
    Box t = box(fleche(2, 1));
    EXPECT_NEAR(t.y1, 150 + 10, 1);
    EXPECT_TRUE(on(220, 158));
    Box u = box(fleche(1, -1));
    EXPECT_NEAR(u.y0, 150 - 10, 1);
    // Style 4 is style 1 without its base.
    Lit un = fleche(1, 0);
    sysclearall();
    xfleche4(200, 150, 1, 0, 1.0, 0);
    double w = 1.0352 * 5;
    xline(180, 150 + w, 180, 150 - w);
    EXPECT_EQ(lit(), un);
    EXPECT_NE(fleche(4, 0), un);
}

// Inside the triangle by more than a pixel: filled; outside by more than a pixel: not.
TEST_F(Markers, FilledArrowheadFillsItsTriangle)
{
    std::mt19937 rng(7111);
    std::uniform_real_distribution<double> ux(20, 380), uy(20, 280);
    for (int essai = 0; essai < 6; essai++) {
        double p[6];
        for (int i = 0; i < 3; i++) {
            p[2 * i] = ux(rng);
            p[2 * i + 1] = uy(rng);
        }
        sysclearall();
        xfillfleche(p[0], p[1], p[2], p[3], p[4], p[5]);
        Lit s = lit();
        // Signed distances to the three edges, positive inside.
        double aire = (p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1]);
        auto dist = [&](double x, double y) {
            double d = 1e9;
            for (int i = 0; i < 3; i++) {
                double ax = p[2 * i], ay = p[2 * i + 1], bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
                double c = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay);
                d = std::min(d, aire > 0 ? c : -c);
            }
            return d;
        };
        int dedans = 0, faux = 0;
        for (int x = 0; x < 400; x += 3)
            for (int y = 0; y < 300; y += 3) {
                double d = dist(x + 0.5, y + 0.5);
                if (d > 1.5) {
                    dedans++;
                    faux += !s.count({x, y});
                } else if (d < -1.5) {
                    faux += s.count({x, y}) ? 1 : 0;
                }
            }
        EXPECT_EQ(faux, 0) << essai;
        if (std::fabs(aire) > 2000) {
            EXPECT_GT(dedans, 0) << essai;
        }
    }
}

TEST_F(Markers, FilledArrowheadClippingAndFlatEdges)
{
    // One vertex beyond the right edge: with clipping on, the triangle is not drawn at all.
    double hors = width() + 5;
    gere_clipping(1);
    xfillfleche(100, 50, hors, 100, 100, 150);
    gere_clipping(0);
    EXPECT_TRUE(lit().empty());
    xfillfleche(100, 50, hors, 100, 100, 150);
    EXPECT_TRUE(on(150, 100));
    EXPECT_TRUE(on(width() - 1, 100));
    // All three at one height: nothing.
    sysclearall();
    xfillfleche(50, 60.2, 150, 60.4, 250, 60.6);
    EXPECT_TRUE(lit().empty());
    // Flat bottom: the edge is drawn and the part above it filled.
    xfillfleche(100, 100, 200, 100, 150, 180);
    EXPECT_TRUE(on(110, 100));
    EXPECT_TRUE(on(190, 100));
    EXPECT_TRUE(on(150, 140));
    EXPECT_FALSE(on(150, 98));
    EXPECT_FALSE(on(150, 182));
}

TEST_F(Markers, ReturnArrowMirrorsWithItsSense)
{
    unit(6);
    Box a = box(drawn([](double x, double y) { xretour(x, y, 1); }, 200, 150));
    Box b = box(drawn([](double x, double y) { xretour(x, y, -1); }, 200, 150));
    // Sense +1: the head points to -x, the body to the right of the tip: 9u long, 4.33 L high.
    EXPECT_EQ(a.x0, 200);
    EXPECT_NEAR(a.x1, 200 + 54, 1);
    EXPECT_NEAR(a.y1, 150 + 26, 1);
    EXPECT_NEAR(a.y0, 150 - 26, 1);
    EXPECT_NEAR(b.x0, 200 - (a.x1 - 200), 1);
    EXPECT_NEAR(b.x1, 200, 1);
    EXPECT_EQ(b.y0, a.y0);
    EXPECT_EQ(b.y1, a.y1);
}

class Grid : public Figures {};

TEST_F(Grid, OriginMark)
{
    affecte_cte_croix_crt(10.0 / width());
    auto avant = grab(n_);
    xorigin(0.0, 5.0);
    xorigin(5.0, 0.0);
    EXPECT_EQ(grab(n_), avant);
    xorigin(100.001, 100.001);
    // Lower-left and upper-right quarters filled, the other two outlined on their outer sides.
    EXPECT_TRUE(on(95, 95));
    EXPECT_TRUE(on(105, 105));
    EXPECT_FALSE(on(95, 105));
    EXPECT_FALSE(on(105, 95));
    EXPECT_TRUE(on(105, 90));
    EXPECT_TRUE(on(110, 95));
    EXPECT_TRUE(on(90, 105));
    int m, c, t, e, i;
    lecattribut_tracer(&m, &c, &t, &e, &i);
    EXPECT_EQ(m, 2048);
    EXPECT_EQ(c, recup_couleur_mire());
    EXPECT_EQ(t + e + i, 0);
    // Exclusive-or: the second mark takes the first away.
    xorigin(100.001, 100.001);
    EXPECT_EQ(grab(n_), avant);
}

TEST_F(Grid, DotsAndLines)
{
    // The window's bottom row (user y 0 here) is not shown: the grid starts one unit above.
    setscale(0, 40, 0, 30);
    double sx = get_xutsys(n_);
    ASSERT_GE(sx, 2.0);
    xgrille_cart(0, 1, 10, 6, 1, 0);
    EXPECT_EQ(lit().size(), 66u);
    sysclearall();
    // An extent that is not a multiple of the step: the lines end at the last grid line.
    pixel_units();
    xgrille_cart(10, 10, 110.5, 60.5, 10, 1);
    Lit s = lit();
    for (int x = 10; x <= 110; x += 10) {
        EXPECT_TRUE(s.count({x, 35})) << x;
        EXPECT_TRUE(s.count({x, 59})) << x;
        // The crossings are drawn twice in exclusive-or.
        EXPECT_FALSE(s.count({x, 60})) << x;
        EXPECT_FALSE(s.count({x, 61})) << x;
    }
    for (int y = 10; y <= 60; y += 10) {
        EXPECT_TRUE(s.count({55, y})) << y;
        EXPECT_FALSE(s.count({111, y})) << y;
    }
    EXPECT_FALSE(s.count({115, 35}));
    // 11 vertical lines 51 pixels high and 6 rows 101 wide, minus the 66 crossings drawn twice
    // in exclusive-or.
    EXPECT_EQ(s.size(), 11u * 51 + 6u * 101 - 2 * 66);
}

// A grid of fewer than two pixels a step is not drawn; a step of zero, or not a number, draws
// nothing and returns.
TEST_F(Grid, DensityLimit)
{
    struct Case {
        double step;
        bool drawn;
    } cases[] = {{1.9, false}, {2.0, true}, {0.0, false}, {-3.0, false}, {std::nan(""), false}};
    for (int mode : {0, 1})
        for (const auto& c : cases) {
            sysclearall();
            xgrille_cart(0, 0, 40, 40, c.step, mode);
            EXPECT_EQ(!lit().empty(), c.drawn) << c.step << " mode " << mode;
            EXPECT_EQ(lecattribut_tracer_mode(), 2048);
        }
    sysclearall();
    xgrille_cart(0, 0, 40, 40, 4, 2);
    EXPECT_TRUE(lit().empty());
}

TEST_F(Grid, Pictograms)
{
    auto symbole = [&](int code, double angle) {
        sysclearall();
        xsymbole(code, 200, 150, angle);
        return lit();
    };
    EXPECT_TRUE(symbole(207, 0).empty());
    EXPECT_TRUE(symbole(202, 0).empty());
    // 204: the widening lines end 35 pixels along the angle.
    Lit a = symbole(204, 0);
    EXPECT_TRUE(a.count({235, 165}));
    EXPECT_TRUE(a.count({235, 135}));
    EXPECT_EQ(box(a).x1, 235);
    Box up = box(symbole(204, M_PI / 2));
    EXPECT_NEAR(up.y1, 185, 1);
    EXPECT_NEAR(up.x1 - up.x0, 30, 2);
    Lit c = symbole(204, 10 * M_PI);
    Box cb = box(c);
    EXPECT_NEAR(cb.x1 - cb.x0, 16, 1);
    EXPECT_FALSE(c.count({235, 165}));
    // 205 and 206: a circle of 4 or 5 and ticks from 5 to 8.
    for (int code : {205, 206}) {
        Lit s = symbole(code, 0);
        EXPECT_EQ(box(s).x1, 208) << code;
        EXPECT_TRUE(s.count({200, 157})) << code;
        EXPECT_FALSE(s.count({200, 159})) << code;
    }
    // 203: open at the bottom, with the box below.
    Lit o = symbole(203, 0);
    EXPECT_TRUE(o.count({200, 155}));
    EXPECT_EQ(box(o).y0, 140);
    EXPECT_EQ(box(o).x0, 190);
}

TEST_F(Grid, FilledDiscAndEllipses)
{
    sysattribut_tracer(0, 3, 0, 0, 0);
    xpac_man(200, 150, 30);
    unsigned long trois = at(200, 150);
    EXPECT_NE(trois, fond_);
    EXPECT_NE(at(229, 150), fond_);
    EXPECT_EQ(at(233, 150), fond_);
    sysclearall();
    struct Case {
        double a, b, theta;
        int w, h;  // half width and height in pixels
    } cases[] = {{60, 25, 0, 60, 25}, {60, 25, M_PI / 2, 25, 60}, {40, 40, 0.7, 40, 40}};
    for (const auto& c : cases) {
        sysclearall();
        xpac_man_ellipse(200, 150, c.a, c.b, c.theta);
        Lit s = lit();
        Box b = box(s);
        EXPECT_NEAR(b.x1 - b.x0, 2 * c.w, 3) << c.theta;
        EXPECT_NEAR(b.y1 - b.y0, 2 * c.h, 3) << c.theta;
        EXPECT_TRUE(s.count({200, 150})) << c.theta;
    }
    // Chords are a/half-height rows apart: a tall thin ellipse at theta 0 shows gaps.
    sysclearall();
    xpac_man_ellipse(200, 150, 10, 100, 0);
    int rangees = 0;
    for (int y = 60; y <= 240; y++)
        rangees += on(200, y);
    EXPECT_GT(rangees, 5);
    EXPECT_LT(rangees, 60);
    // A zero or negative semi-axis draws nothing and returns.
    sysclearall();
    xpac_man_ellipse(200, 150, 0, 20, 0);
    xpac_man_ellipse(200, 150, -5, 20, 0);
    EXPECT_TRUE(lit().empty());
}

}  // namespace
