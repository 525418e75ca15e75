// Drawing read back as pixels: the y-up convention, clipping at the window bounds, exclusive-or
// feedback, vertices far beyond 16 bits; outcodes and the clipper against sampled segments.
#include "gr_sym_test.h"

#include "zvx11.h"

#include <cmath>
#include <random>

namespace {

// The shared window of the figure tests, its points read in the window's own pixels.
class Drawing : public gxtest::Figures {
protected:
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        sys_ = get_nofen_systeme(n_);
    }
    // Is the pixel at (x, y) of this library's frame (y up) drawn?
    bool lit(int x, int y) { return pixel(n_, x, H_ - y) != fond_; }
    int sys_ = 0;
};

TEST_F(Drawing, UserCoordinatesPointUp)
{
    int g = get_xfen_g(n_), b = get_yfen_b(n_);
    pixel_units();
    xline(10, 20, 60, 20);
    EXPECT_TRUE(lit(g + 30, b + 20));
    EXPECT_FALSE(lit(g + 30, b + 40));
    xfill(100, 100, 120, 130);
    EXPECT_TRUE(lit(g + 110, b + 115));
    EXPECT_FALSE(lit(g + 110, b + 140));
    xpixel(200.7, 50.9);  // truncated toward zero
    EXPECT_TRUE(lit(g + 200, b + 50));
}

TEST_F(Drawing, LinesStopAtTheWindowBounds)
{
    int g = get_xfen_g(n_), d = get_xfen_d(n_), b = get_yfen_b(n_), h = get_yfen_h(n_);
    setscale(g, d, b, h);
    // A line from inside to far beyond the top: clipped at yfen_h, so the row above the
    // drawable area (none here) and the scroll-bar band stay untouched.
    xline(g + 50, b + 10, g + 50, b + 100000);
    EXPECT_TRUE(lit(g + 50, b + 10));
    EXPECT_TRUE(lit(g + 50, h - 1));
    // Below the bottom bound: nothing drawn at all.
    xline(g + 80, b - 50, g + 200, b - 5);
    for (int x = g + 80; x <= g + 200; x += 10)
        EXPECT_FALSE(lit(x, b + 1)) << x;
}

TEST_F(Drawing, ExclusiveOrTwiceLeavesTheScreenAsItWas)
{
    setscale(0, 400, 0, 300);
    sysattribut_tracer(0, 3, 0, 0, 0);
    xfill(50, 50, 150, 150);
    std::vector<unsigned long> avant = grab(n_);
    ASSERT_FALSE(avant.empty());
    sysattribut_tracer(2048, 7, 0, 0, 0);
    double pts[] = {0, 0, 0, 100, 120, 0, 300, 40, 0, 10, 290, 0};
    xpolyline(pts, 4);
    xline(0, 300, 400, 0);
    xcircle(100, 100, 140, 100);
    EXPECT_NE(grab(n_), avant);
    xpolyline(pts, 4);
    xline(0, 300, 400, 0);
    xcircle(100, 100, 140, 100);
    EXPECT_EQ(grab(n_), avant);
}

// A vertex far beyond 16 bits keeps its direction: the line is cut to the window first.
TEST_F(Drawing, FarVerticesKeepTheirDirection)
{
    int g = get_xfen_g(n_), b = get_yfen_b(n_);
    pixel_units();
    double pts[] = {20, 30, 0, 100020, 30, 0};
    xpolyline(pts, 2);
    EXPECT_TRUE(lit(g + 20, b + 30));
    EXPECT_TRUE(lit(g + 300, b + 30));
    EXPECT_FALSE(lit(g + 10, b + 30));
    sysclearall();
    // Narrowed to 16 bits, 100020 would have become a point far to the left.
    double tri[] = {10, 10, 0, 70000, 10, 0, 10, 70000, 0};
    xfillpolygone(tri, 3);
    EXPECT_TRUE(lit(g + 100, b + 100));
    EXPECT_TRUE(lit(g + 15, b + 250));
    EXPECT_FALSE(lit(g + 5, b + 100));
    // The buffer-only form holds such a vertex at the 16-bit limit.
    GRX_POINT_POLY buf[2];
    xpolyline_calcul(pts, buf, 2);
    EXPECT_EQ(buf[1].x, INT16_MAX);
}

TEST_F(Drawing, ClippingSwitchCutsPolylinesIntoSegments)
{
    // The table's top bound 60 pixels below the window's top: the band above it is outside the
    // window for the clipper but still shows what is drawn there.
    int g = get_xfen_g(n_), h = get_yfen_h(n_) - 60;
    put_yfen_h(n_, h);
    auto Y = [&](int y) { return (int16_t)(H_ - y); };
    GRX_POINT_POLY p[3] = {{(int16_t)(g + 10), Y(h + 20)}, {(int16_t)(g + 300), Y(h + 20)}, {(int16_t)(g + 300), Y(h + 40)}};
    std::vector<unsigned long> avant = grab(n_);
    gere_clipping(1);
    syspolyline(p, 3);
    syssegment(p);
    gere_clipping(0);
    EXPECT_EQ(grab(n_), avant);
    syspolyline(p, 3);
    EXPECT_TRUE(lit(g + 100, h + 20));
    sysclearall();
    // Entering the window: drawn up to the bound only.
    GRX_POINT_POLY q[2] = {{(int16_t)(g + 100), Y(h - 30)}, {(int16_t)(g + 100), Y(h + 40)}};
    gere_clipping(1);
    syspolyline(q, 2);
    gere_clipping(0);
    EXPECT_TRUE(lit(g + 100, h - 20));
    EXPECT_TRUE(lit(g + 100, h));
    EXPECT_FALSE(lit(g + 100, h + 2));
    EXPECT_FALSE(lit(g + 100, h + 30));
}

TEST_F(Drawing, AttributesAndPen)
{
    int total = grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace();
    ASSERT_GT(total, 0);
    struct Case {
        int donne, garde;
    } cases[] = {{total, 0}, {total + 5, 5}, {-3, -3}, {-total - 2, -2}, {7, 7}};
    for (const auto& c : cases) {
        sysattribut_tracer_couleur(c.donne);
        EXPECT_EQ(lecattribut_tracer_couleur(), c.garde) << c.donne;
        sysattribut_tracer(1, c.donne, 2, 3, 4);
        int m, col, t, e, i;
        lecattribut_tracer(&m, &col, &t, &e, &i);
        EXPECT_EQ(col, c.garde);
        EXPECT_EQ(m + t + e + i, 10);
    }
    sysattribut_tracer(0, 5, 0, 0, 0);
    int g = get_xfen_g(n_), b = get_yfen_b(n_);
    sysmove(g + 10, b + 10);
    sysline(g + 100, b + 100, g + 150, b + 100);
    sysdraw(g + 10, b + 60);  // still from the pen at (10, 10)
    EXPECT_TRUE(lit(g + 10, b + 30));
    sysdraw(g + 60, b + 60);  // now from (10, 60)
    EXPECT_TRUE(lit(g + 40, b + 60));
    // The background fill ignores the colour and the mode.
    sysattribut_tracer(2048, 9, 3, 2, 0);
    sysclear(g, b, g + 200, b + 200);
    sysattribut_tracer(0, 5, 0, 0, 0);
    EXPECT_FALSE(lit(g + 10, b + 30));
    EXPECT_FALSE(lit(g + 125, b + 100));
}

// The clipper against an independent answer: points sampled along each random segment.
TEST_F(Drawing, ClipperAgreesWithSampledSegments)
{
    int g = get_xfen_g(n_), d = get_xfen_d(n_), b = get_yfen_b(n_), h = get_yfen_h(n_);
    struct Bord {
        double x, y;
        int code;
    } bords[] = {{double(g), double(b), 0}, {double(d), double(h), 0}, {g - 0.5, double(b), 1},
                 {d + 0.5, double(b), 2},   {double(g), b - 0.5, 4},   {double(g), h + 0.5, 8}, {g - 1.0, h + 1.0, 9}, {d + 1.0, b - 1.0, 6}};
    for (const auto& e : bords)
        EXPECT_EQ(code_point(e.x, e.y), e.code) << e.x << " " << e.y;
    // A vertical segment left of the window, parallel to the edge.
    double x1 = g - 5, y1 = b - 50, x2 = g - 5, y2 = h + 50;
    int v = 1;
    clipseg(&x1, &y1, &x2, &y2, &v);
    EXPECT_EQ(v, 0);

    std::mt19937 rng(7110);
    std::uniform_real_distribution<double> ux(g - 300, d + 300), uy(b - 300, h + 300);
    auto dedans = [&](double x, double y) { return x >= g && x <= d && y >= b && y <= h; };
    for (int i = 0; i < 3000; i++) {
        double a = ux(rng), c = uy(rng), e = ux(rng), f = uy(rng);
        double p = a, q = c, r = e, s = f;
        int visible = -1;
        clipseg(&p, &q, &r, &s, &visible);
        // First and last sampled parameters inside the window.
        const int N = 4000;
        int premier = -1, dernier = -1;
        for (int k = 0; k <= N; k++) {
            double t = double(k) / N;
            if (dedans(a + (e - a) * t, c + (f - c) * t)) {
                if (premier < 0)
                    premier = k;
                dernier = k;
            }
        }
        double longueur = std::hypot(e - a, f - c);
        if (premier < 0) {
            // Nothing sampled inside: at most a sliver shorter than the sampling step remains.
            if (visible) {
                EXPECT_LT(std::hypot(r - p, s - q), 2 * longueur / N + 1e-6) << i;
            }
            continue;
        }
        ASSERT_EQ(visible, 1) << i;
        double tol = 2 * longueur / N + 1e-6;
        EXPECT_NEAR(p, a + (e - a) * premier / N, tol) << i;
        EXPECT_NEAR(q, c + (f - c) * premier / N, tol) << i;
        EXPECT_NEAR(r, a + (e - a) * dernier / N, tol) << i;
        EXPECT_NEAR(s, c + (f - c) * dernier / N, tol) << i;
    }
}

TEST_F(Drawing, ArcsAndEllipsesReachTheScreen)
{
    setscale(0, 400, 0, 300);
    int g = get_xfen_g(n_), b = get_yfen_b(n_);
    double sx = get_xutsys(n_), sy = get_yutsys(n_);
    auto px = [&](double x) { return g + int((x - get_xut_min(n_)) * sx); };
    auto py = [&](double y) { return b + int((y - get_yut_min(n_)) * sy); };
    // From 350 to 10 degrees through 0: the point at 0 degrees is drawn, 180 is not.
    double r = 60, a350 = 350 * M_PI / 180, a10 = 10 * M_PI / 180;
    xarc(200, 150, 200 + r * cos(a350), 150 + r * sin(a350), 200 + r * cos(a10), 150 + r * sin(a10));
    EXPECT_TRUE(lit(px(200 + r) - 1, py(150)) || lit(px(200 + r), py(150)));
    EXPECT_FALSE(lit(px(200 - r), py(150)));
    sysclearall();
    // Same whole-degree direction: the arc is empty and the ellipse whole.
    xarc(200, 150, 260, 150, 270, 150);
    EXPECT_FALSE(lit(px(140), py(150)) || lit(px(140) + 1, py(150)));
    xellipse(200, 150, 260, 150, 200, 180, 270, 150);
    EXPECT_TRUE(lit(px(140), py(150)) || lit(px(140) + 1, py(150)));
}

}  // namespace

namespace {

// An image stretched into the window reaches the screen and reads back as one colour; routed to
// the plotter it leaves the screen as it was.
TEST_F(Drawing, ImagesStretchedAndReadBack)
{
    // Blue, green, red a pixel: a 2 x 2 red image.
    unsigned char rouge[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    unsigned char huit[4] = {4, 4, 4, 4};
    auto avant = grab(n_);
    type_periph = PERIPH_TRACEUR;
    sysimage(1, sys_, rouge, huit, 2, 2, 50, 50, 20, 20);
    type_periph = PERIPH_ECRAN;
    EXPECT_EQ(grab(n_), avant);

    sysimage(1, sys_, rouge, huit, 2, 2, 50, 50, 20, 20);
    settle();
    EXPECT_EQ(pixel(n_, 60, 60) & 0xffffff, 0xff0000UL);
    EXPECT_EQ(pixel(n_, 80, 80), fond_);

    // Read back with y counted from the bottom, as palette colours, against what the second client
    // sees: a band filled in colour 9, rows above and inside it.
    sysattribut_tracer(0, 9, 0, 0, 0);
    sysfill(150, 20, 250, 120);
    settle();
    unsigned long neuf = static_cast<unsigned long>(grx_recup_couleur(9));
    int vus = 0;
    for (int haut : {20, 60, 120, 150, 200, 240, 250}) {
        std::vector<unsigned char> lu(100, 0xee);
        sysget_image(190, H_ - haut, 10, 10, lu.data());
        bool couleur9 = (pixel(n_, 195, haut) & 0xffffff) == (neuf & 0xffffff);
        vus += couleur9;
        EXPECT_EQ(lu[55] == 9, couleur9) << haut;
    }
    EXPECT_GT(vus, 0);
    EXPECT_LT(vus, 7);
}

}  // namespace
