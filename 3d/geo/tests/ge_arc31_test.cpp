// Three-point arc records: what the writer stores, what re-execution computes from the record
// against the test's own tangency checks on seeded random inputs, how moved and broken inputs
// leave the element, and a piece saved, read back and recomputed.
#include "ge_screen.h"

#include <random>

#include "ap_app.h"
#include "bd_olg.h"
#include "ge_arc31.h"

namespace {

using getest::coords;
using getest::record;
using LD = long double;

class Arc3Record : public getest::Screen {
protected:
    static int circle(double cx, double cy, double z, double r)
    {
        return element(6, {cx, cy + r, z, cx, cy + r, z, cx, cy, z});
    }
    static void move(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
    static void move_circle(int n, double cx, double cy, double z, double r)
    {
        move(n, {cx, cy + r, z, cx, cy + r, z, cx, cy, z});
    }
};

struct Entree {
    int a = -1, b = -1, ma = 0, mb = 0;
    std::vector<double> pt = {0, 0, 0};
};

// A three-point record written as a new element; its number (MAXELT_gen on failure).
int arc3(int type, int typdef, int sens, const Entree& e1, const Entree& e2, const Entree& e3,
         std::array<int, 4> mods, int bits, double rayon = 0, int* err = nullptr)
{
    int n = MAXELT_gen;
    std::vector<double> p1 = e1.pt, p2 = e2.pt, p3 = e3.pt;
    const int r = ecrit_arc3geom(1, type, typdef, 3, 7, 2, 5, 4, 0, sens, e1.a, e1.b, e2.a, e2.b,
                                 e3.a, e3.b, e1.ma, e1.mb, e2.ma, e2.mb, e3.ma, e3.mb, mods[0],
                                 mods[1], mods[2], mods[3], rayon, 1.5, 2.5, 1, 2, p1.data(),
                                 p2.data(), p3.data(), bits, &n);
    if (err) *err = r;
    return r ? MAXELT_gen : n;
}

// The same element rewritten as a circle with other inputs and modifiers; the writer's answer.
int rearc3(int n, int typdef, const Entree& e1, const Entree& e2, const Entree& e3, std::array<int, 4> mods)
{
    std::vector<double> p1 = e1.pt, p2 = e2.pt, p3 = e3.pt;
    return ecrit_arc3geom(0, 6, typdef, 3, 7, 2, 5, 4, 0, 1, e1.a, e1.b, e2.a, e2.b, e3.a, e3.b, e1.ma,
                          e1.mb, e2.ma, e2.mb, e3.ma, e3.mb, mods[0], mods[1], mods[2], mods[3], 0, 0, 0,
                          0, 0, p1.data(), p2.data(), p3.data(), 0, &n);
}

// Re-execution as the re-execution loop runs it: the element loaded with its record first.
int reexec(int n)
{
    lit_elt(n) || litsup_elt(n);
    return exec_arc3geom(234, n);
}

Entree libre(double x, double y, double z = 0) { return {-1, -1, 0, 0, {x, y, z}}; }
Entree sur(int e, int m = 0) { return {e, -1, m, 0, {0, 0, 0}}; }

// The writer stores the fixed record: eight ints, one TRIPLET per input (references and their
// modes only when given), the modifier bits, the sides and the choice; an obstacle circle a
// fourth TRIPLET. The attributes and the direction flag; no canonical form.
TEST_F(Arc3Record, WriterStoresTheFixedRecord)
{
    const int p = point(1, 2, 3), s = segment(0, 0, 0, 10, 0, 0), k = circle(5, 5, 0, 2);
    const struct {
        const char* what;
        int type, typdef, sens;
        Entree e1, e2, e3;
        std::array<int, 4> mods;
        int bits;
    } cases[] = {
        {"three free points", 3, 2000, 1, libre(0, 0, 1), libre(1, 1, 2), libre(2, 0, 3), {1, 1, 1, 1}, 7},
        {"point, line, circle", 6, 2234, 0, sur(p, 1), sur(s), sur(k), {-1, 1, -1, -1}, 2},
        {"crossing and extremity", 3, 2560, 1, {s, k, 1, -1, {4, 5, 6}}, sur(s, 2), libre(7, 8), {1, -1, 1, 1}, 0},
        {"obstacle circle", 1013, 2000, 1, libre(0, 0), libre(1, 1), libre(2, 0), {1, 1, 1, -1}, 0},
    };
    for (const auto& c : cases) {
        const int n = arc3(c.type, c.typdef, c.sens, c.e1, c.e2, c.e3, c.mods, c.bits, 4.5);
        ASSERT_NE(n, MAXELT_gen) << c.what;
        const auto h = record(n);
        const int nt = c.type == 1013 ? 4 : 3;
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 234, nt, 0, 0, 0, 0, 0})) << c.what;
        ASSERT_EQ(h.tri.size(), (size_t)nt) << c.what;
        const Entree* e[3] = {&c.e1, &c.e2, &c.e3};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(h.tri[i].p0, e[i]->a >= 0 ? e[i]->a : MAXELT_gen) << c.what << i;
            EXPECT_EQ(h.tri[i].p1, e[i]->b >= 0 ? e[i]->b : MAXELT_gen) << c.what << i;
            EXPECT_EQ(h.tri[i].m0, e[i]->a >= 0 ? e[i]->ma : 0) << c.what << i;
            EXPECT_EQ(h.tri[i].m1, e[i]->b >= 0 ? e[i]->mb : 0) << c.what << i;
            EXPECT_EQ(std::vector<double>(h.tri[i].pt, h.tri[i].pt + 3), e[i]->pt) << c.what << i;
        }
        if (nt == 4) {
            EXPECT_EQ(std::vector<double>(h.tri[3].pt, h.tri[3].pt + 3), (std::vector<double>{4.5, 1.5, 2.5}));
            EXPECT_EQ(h.tri[3].m0, 1);
            EXPECT_EQ(h.tri[3].m1, 2);
            EXPECT_EQ(h.tri[3].p0, MAXELT_gen);
        }
        EXPECT_EQ(h.mod, (std::vector<int>{0, c.bits})) << c.what;
        EXPECT_EQ(h.pnt, (std::vector<int>{MAXELT_gen, MAXELT_gen})) << c.what;
        ASSERT_EQ(h.dou.size(), 12u) << c.what;
        for (int i = 0; i < 12; i++) EXPECT_EQ(h.dou[i], i < 4 ? c.mods[i] : 0) << c.what << i;
        EXPECT_EQ(l_type(n), c.type);
        EXPECT_EQ(l_trait(n), 3);
        EXPECT_EQ(l_couche(n), 7);
        EXPECT_EQ(l_ngda(n), 2);
        EXPECT_EQ(l_groupe(n), 5);
        EXPECT_EQ(l_color(n), 4);
        EXPECT_EQ(l_plan(n), 0);
        EXPECT_EQ(l_sarc(n) != 0, c.sens != 0) << c.what;
    }
}

// A rewrite keeps the number and the attributes it is given; a deleted element stays deleted.
TEST_F(Arc3Record, RewriteKeepsTheElement)
{
    const int n = arc3(3, 2000, 1, libre(0, 0), libre(5, 5), libre(10, 0), {1, 1, 1, 1}, 0);
    ASSERT_EQ(reexec(n), 0);
    const int last = dernier_elt();
    for (bool deleted : {false, true}) {
        if (deleted) supprime_elt(n);
        double a[3] = {0, 0, 0}, b[3] = {5, -5, 0}, c[3] = {10, 0, 0};
        int e = n;
        ASSERT_EQ(ecrit_arc3geom(0, 3, 2000, 1, 2, 0, 3, 4, 0, 0, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0,
                                 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, a, b, c, 0, &e),
                  0);
        EXPECT_EQ(e, n);
        EXPECT_EQ(dernier_elt(), last);
        EXPECT_EQ(record(n).tri[1].pt[1], -5);
        EXPECT_EQ(l_sarc(n), 0);
        EXPECT_EQ(valid_elt(n) != 0, !deleted);
        ASSERT_EQ(reexec(n), 0);
        EXPECT_EQ(valid_elt(n) != 0, !deleted) << "re-executed";
        // Clockwise: from (0, 0) through (5, -5) to (10, 0), centre (5, 0).
        const auto f = coords(n);
        EXPECT_NEAR(f[6], 5, 1e-9);
        EXPECT_NEAR(f[7], 0, 1e-9);
        EXPECT_NEAR(f[3], 0, 1e-9);
        EXPECT_NEAR(f[0], 10, 1e-9);
    }
    // An element that is not there cannot be rewritten.
    double a[3] = {0, 0, 0};
    int e = last + 5;
    const std::string before = state();
    EXPECT_EQ(ecrit_arc3geom(0, 3, 2000, 1, 2, 0, 3, 4, 0, 0, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0,
                             0, 1, 1, 1, 1, 0, 0, 0, 0, 0, a, a, a, 0, &e),
              -9997);
    EXPECT_EQ(state(), before);
}

class FullArc3Database : public Arc3Record {
protected:
    std::string limits() const override { return "MAXELT 16\n"; }
};

// A full table: 6, nothing added, and no attribute written to element 0 or any other.
TEST_F(FullArc3Database, FullTableWritesNothing)
{
    while (dernier_elt() + 1 < MAXELT_gen) ASSERT_GT(point(0, 0, 0), 0);
    const std::string before = state();
    const int t0 = l_type(0), c0 = l_couche(0), k0 = l_color(0);
    int err = 0;
    EXPECT_EQ(arc3(3, 2000, 1, libre(0, 0), libre(1, 1), libre(2, 0), {1, 1, 1, 1}, 0, 0, &err), MAXELT_gen);
    EXPECT_EQ(err, 6);
    EXPECT_EQ(l_type(0), t0);
    EXPECT_EQ(l_couche(0), c0);
    EXPECT_EQ(l_color(0), k0);
    EXPECT_EQ(state(), before);
}

// ---- Re-execution against independent checks.

LD len(LD x, LD y) { return std::sqrt(x * x + y * y); }

// How far circle (c, r) is from touching each constraint kind: a point on it, a line tangent
// to it, a circle tangent to it (inside or outside).
LD ecart_point(const double* C, LD r, const double* p) { return std::fabs(len(LD(p[0]) - C[0], LD(p[1]) - C[1]) - r); }
LD ecart_droite(const double* C, LD r, const double* a, const double* b)
{
    const LD dx = LD(b[0]) - a[0], dy = LD(b[1]) - a[1];
    const LD h = std::fabs(dx * (LD(C[1]) - a[1]) - dy * (LD(C[0]) - a[0])) / len(dx, dy);
    return std::fabs(h - r);
}
LD ecart_cercle(const double* C, LD r, const double* K, LD rk)
{
    const LD d = len(LD(K[0]) - C[0], LD(K[1]) - C[1]);
    return std::min(std::fabs(d - (r + rk)), std::fabs(d - std::fabs(r - rk)));
}

struct Scene {
    double P[3][3];          // three points
    double L[3][6];          // three lines (start, end)
    double K[3][4];          // three circles (centre, radius)
};

// Inputs of kind 2 (point element), 3 (segment) and 4 (circle) around a random circle C that
// touches them all, so that each kind combination has that circle among its solutions.
Scene scene(std::mt19937& rng, double* C, double* r)
{
    std::uniform_real_distribution<double> u(-50, 50), ur(5, 30), ua(0, 2 * M_PI), uk(1, 6);
    C[0] = u(rng), C[1] = u(rng), C[2] = 0;
    *r = ur(rng);
    Scene s;
    // Angles spread so that no two contacts are close.
    const double a0 = ua(rng);
    for (int i = 0; i < 3; i++) {
        const double a = a0 + i * 2 * M_PI / 3 + 0.3 * (i ? 1 : 0);
        const double cx = std::cos(a), cy = std::sin(a);
        const double X[2] = {C[0] + *r * cx, C[1] + *r * cy};
        s.P[i][0] = X[0], s.P[i][1] = X[1], s.P[i][2] = 0;
        s.L[i][0] = X[0] - 40 * cy, s.L[i][1] = X[1] + 40 * cx, s.L[i][2] = 0;
        s.L[i][3] = X[0] + 40 * cy, s.L[i][4] = X[1] - 40 * cx, s.L[i][5] = 0;
        const double rk = uk(rng);
        s.K[i][0] = X[0] + rk * cx, s.K[i][1] = X[1] + rk * cy, s.K[i][2] = 0, s.K[i][3] = rk;
    }
    return s;
}

// Every modifier combination re-executed over the point, line and circle inputs: each circle it
// gives touches the three inputs, and the circle the inputs were built around is among them.
// Then the inputs move a little and the same modifiers follow that circle.
TEST_F(Arc3Record, ReexecutionTouchesTheInputs)
{
    std::mt19937 rng(2121);
    int pe[3], le[3], ke[3];
    for (int i = 0; i < 3; i++) {
        pe[i] = point(0, 0, 0);
        le[i] = segment(0, 0, 0, 1, 0, 0);
        ke[i] = circle(0, 0, 0, 1);
    }
    const int kinds[][3] = {{2, 2, 2}, {2, 2, 3}, {2, 3, 3}, {3, 3, 3}, {2, 2, 4}, {2, 4, 4},
                            {3, 3, 4}, {3, 4, 4}, {4, 4, 4}, {3, 2, 4}, {4, 3, 2}, {0, 3, 4}};
    int trouves = 0, essais = 0, n = MAXELT_gen;
    for (int iter = 0; iter < 12; iter++) {
        double C[3], r;
        const Scene s = scene(rng, C, &r);
        for (int i = 0; i < 3; i++) {
            move(pe[i], {s.P[i][0], s.P[i][1], 0});
            move(le[i], {s.L[i][0], s.L[i][1], 0, s.L[i][3], s.L[i][4], 0});
            move_circle(ke[i], s.K[i][0], s.K[i][1], 0, s.K[i][3]);
        }
        for (const auto& k : kinds) {
            Entree e[3];
            for (int i = 0; i < 3; i++) {
                if (k[i] == 0) e[i] = libre(s.P[i][0], s.P[i][1]);
                if (k[i] == 2) e[i] = sur(pe[i], 1);
                if (k[i] == 3) e[i] = sur(le[i]);
                if (k[i] == 4) e[i] = sur(ke[i]);
            }
            const int typdef = 2000 + 100 * k[0] + 10 * k[1] + k[2];
            auto ecart = [&](const double* f, const Scene& sc) {
                const double* c = f + 6;
                const LD rr = len(LD(f[0]) - c[0], LD(f[1]) - c[1]);
                LD m = 0;
                for (int i = 0; i < 3; i++) {
                    if (k[i] <= 2) m = std::max(m, ecart_point(c, rr, sc.P[i]));
                    if (k[i] == 3) m = std::max(m, ecart_droite(c, rr, sc.L[i], sc.L[i] + 3));
                    if (k[i] == 4) m = std::max(m, ecart_cercle(c, rr, sc.K[i], sc.K[i][3]));
                }
                return m;
            };
            bool trouve = false;
            for (int m = 0; m < 16; m++) {
                const std::array<int, 4> mods = {m & 1 ? -1 : 1, m & 2 ? -1 : 1, m & 4 ? -1 : 1, m & 8 ? -1 : 1};
                // One element rewritten for every combination.
                if (n == MAXELT_gen) n = arc3(6, typdef, 1, e[0], e[1], e[2], mods, 0);
                else ASSERT_EQ(rearc3(n, typdef, e[0], e[1], e[2], mods), 0);
                ASSERT_NE(n, MAXELT_gen);
                essais++;
                const int res = reexec(n);
                const auto f = coords(n);
                if (res == 0) {
                    EXPECT_NE(l_exis(n), 0);
                    EXPECT_LT(double(ecart(f.data(), s)), 1e-6) << typdef << " mods " << m << " iter " << iter;
                    const bool meme = std::hypot(f[6] - C[0], f[7] - C[1]) < 1e-6 &&
                                      std::fabs(std::hypot(f[0] - f[6], f[1] - f[7]) - r) < 1e-6;
                    if (meme && !trouve) {
                        trouve = true;
                        // The inputs move a little: the same modifiers follow the circle.
                        const double dx = 0.01 * (iter + 1), dy = -0.02;
                        for (int i = 0; i < 3; i++) {
                            move(pe[i], {s.P[i][0] + dx, s.P[i][1] + dy, 0});
                            move(le[i], {s.L[i][0] + dx, s.L[i][1] + dy, 0, s.L[i][3] + dx, s.L[i][4] + dy, 0});
                            move_circle(ke[i], s.K[i][0] + dx, s.K[i][1] + dy, 0, s.K[i][3]);
                        }
                        Scene t = s;
                        for (int i = 0; i < 3; i++) {
                            if (k[i] == 0) continue;
                            t.P[i][0] += dx, t.P[i][1] += dy;
                            t.L[i][0] += dx, t.L[i][1] += dy, t.L[i][3] += dx, t.L[i][4] += dy;
                            t.K[i][0] += dx, t.K[i][1] += dy;
                        }
                        ASSERT_EQ(reexec(n), 0) << typdef;
                        const auto g = coords(n);
                        EXPECT_LT(double(ecart(g.data(), t)), 1e-6) << typdef << " moved";
                        EXPECT_LT(std::hypot(g[6] - f[6], g[7] - f[7]), 0.2) << typdef << " follows";
                        for (int i = 0; i < 3; i++) {
                            move(pe[i], {s.P[i][0], s.P[i][1], 0});
                            move(le[i], {s.L[i][0], s.L[i][1], 0, s.L[i][3], s.L[i][4], 0});
                            move_circle(ke[i], s.K[i][0], s.K[i][1], 0, s.K[i][3]);
                        }
                    }
                } else {
                    EXPECT_EQ(l_exis(n), 0) << typdef;
                    EXPECT_EQ(record(n).ent[1], 234);
                }
            }
            EXPECT_TRUE(trouve) << typdef << " iter " << iter;
            trouves += trouve;
        }
    }
    EXPECT_GT(essais, 0);
    EXPECT_EQ(trouves, 12 * (int)std::size(kinds));
}

// Arcs run from the contact with the first input to the contact with the third, counter-
// clockwise when the direction is trigonometric; a circle is whole; the arc of three free
// points passes through them.
TEST_F(Arc3Record, ArcEndsAtTheFirstAndThirdInputs)
{
    const int l = segment(-100, 0, 0, 100, 0, 0);
    const struct {
        int sens;
        double sx, sy, ex, ey;
    } cases[] = {{1, 0, 10, 10, 0}, {0, 10, 0, 0, 10}};
    for (const auto& c : cases) {
        const int n = arc3(3, 2000, c.sens, libre(0, 10), libre(-10, 0), libre(10, 0), {1, 1, 1, 1}, 0);
        ASSERT_EQ(reexec(n), 0);
        const auto f = coords(n);
        EXPECT_NEAR(f[6], 0, 1e-9);
        EXPECT_NEAR(f[7], 0, 1e-9);
        EXPECT_NEAR(f[0], c.sx, 1e-9) << c.sens;
        EXPECT_NEAR(f[1], c.sy, 1e-9) << c.sens;
        EXPECT_NEAR(f[3], c.ex, 1e-9) << c.sens;
        EXPECT_NEAR(f[4], c.ey, 1e-9) << c.sens;
    }
    // Through (0, 20), tangent to y = 0 last: the end is the contact with the line.
    for (int side : {1, -1}) {
        const int n = arc3(3, 2003, 1, libre(-10, 10), libre(10, 10), sur(l), {1, 1, side, side}, 0);
        const int res = reexec(n);
        if (res) continue;
        const auto f = coords(n);
        EXPECT_NEAR(f[4], 0, 1e-9) << "end on the line";
        EXPECT_NEAR(f[3], f[6], 1e-9) << "end under the centre";
        EXPECT_NEAR(f[0], -10, 1e-9);
        EXPECT_NEAR(f[1], 10, 1e-9);
    }
}

// Failures: no record 119; an input whose element no longer exists or no longer serves fails the
// element with 158 and only its existence changes (a deleted element still gives its geometry,
// as the trimmed elements do); aligned points give the solver's error.
TEST_F(Arc3Record, FailuresClearOnlyTheExistence)
{
    const int p = point(0, 10, 0), q = segment(-100, 0, 0, 100, 0, 0);
    const int bare = point(3, 3, 3);
    lit_elt(bare);
    EXPECT_EQ(exec_arc3geom(234, bare), 119);

    const int n = arc3(3, 2200, 1, sur(p, 1), libre(-10, 0), libre(10, 0), {1, 1, 1, 1}, 0);
    ASSERT_EQ(reexec(n), 0);
    ASSERT_NE(l_exis(n), 0);
    const auto form = coords(n);
    const auto rec = record(n);
    struct {
        const char* what;
        std::function<void()> breaks, mends;
    } cases[] = {
        {"point no longer existing", [&] { a_exis(p); }, [&] { e_exis(p); }},
        {"point made a text", [&] { e_type(26, p); }, [&] { e_type(1, p); }},
    };
    for (const auto& c : cases) {
        c.breaks();
        EXPECT_EQ(reexec(n), 158) << c.what;
        EXPECT_EQ(l_exis(n), 0) << c.what;
        EXPECT_TRUE(valid_elt(n)) << c.what;
        const auto h = record(n);
        EXPECT_EQ(h.ent, rec.ent) << c.what;
        EXPECT_EQ(h.dou, rec.dou) << c.what;
        c.mends();
        EXPECT_EQ(reexec(n), 0) << c.what;
        EXPECT_NE(l_exis(n), 0) << c.what;
        EXPECT_EQ(coords(n), form) << c.what;
    }
    const int a = arc3(3, 2000, 1, libre(0, 0), libre(5, 0), libre(10, 0), {1, 1, 1, 1}, 0);
    EXPECT_NE(reexec(a), 0) << "aligned";
    EXPECT_EQ(l_exis(a), 0);
    (void)q;
}

// The altitude bits: an input taken on an element keeps its recorded z when the bit is set and
// follows the element otherwise; the centre is at the mean of the ends. An obstacle circle has
// its centre z at the recorded radius.
TEST_F(Arc3Record, Altitudes)
{
    const int p = point(0, 10, 4), r = point(10, 0, 8);
    Entree e1 = sur(p, 1), e3 = sur(r, 1);
    e1.pt = {0, 0, 1};
    e3.pt = {0, 0, 3};
    const struct {
        int bits;
        double z0, z1;
    } cases[] = {{0, 4, 8}, {1, 1, 8}, {4, 4, 3}, {5, 1, 3}};
    for (const auto& c : cases) {
        const int n = arc3(3, 2202, 1, e1, libre(-10, 0, 2), e3, {1, 1, 1, 1}, c.bits);
        ASSERT_EQ(reexec(n), 0);
        const auto f = coords(n);
        EXPECT_NEAR(f[2], c.z0, 1e-12) << c.bits;
        EXPECT_NEAR(f[5], c.z1, 1e-12) << c.bits;
        EXPECT_NEAR(f[8], (c.z0 + c.z1) / 2, 1e-12) << c.bits;
    }
    const int o = arc3(1013, 2000, 1, libre(0, 10), libre(-10, 0), libre(10, 0), {1, 1, 1, 1}, 0, 7.5);
    ASSERT_EQ(reexec(o), 0);
    EXPECT_EQ(record(o).tri.size(), 4u);
    EXPECT_NEAR(coords(o)[8], 7.5, 1e-12);
}

// Re-execution through the dispatcher after the piece is saved and read back gives the same
// record and form; a moved input still drives the element.
TEST_F(Arc3Record, SavedReadBackAndRecomputed)
{
    const int l = segment(-100, 0, 0, 100, 0, 0), k = circle(0, 30, 0, 5);
    std::vector<int> made = {
        arc3(3, 2000, 1, libre(0, 10), libre(-10, 0), libre(10, 0), {1, 1, 1, 1}, 0),
        arc3(6, 2034, 1, libre(0, 12), sur(l), sur(k), {1, 1, 1, 1}, 0),
    };
    std::vector<std::vector<double>> forms;
    std::vector<getest::Record> recs;
    for (int& n : made) {
        if (reexec(n) != 0) {
            // Look for modifiers with a solution for the tangent case.
            for (int m = 0; m < 16 && reexec(n) != 0; m++)
                for (int i = 0; i < 4; i++) e_dou_his(i, m >> i & 1 ? -1 : 1, n);
        }
        ASSERT_EQ(reexec(n), 0);
        forms.push_back(coords(n));
        recs.push_back(record(n));
    }
    GLOBALE h{};
    alloue_stucture_globale(1, &h);
    h.typ[0] = GLO_GLOBALE;
    alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
    h.nbe[0] = 1;
    GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
    alloue_stucture_globale(3, v);
    v->typ[0] = GLO_INT2;
    alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
    v->nbe[0] = 1;
    *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "arc3.bin", &h), 0);
    desalloue_stucture_globale(&h);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE g{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "arc3.bin", 0, &version, &g), 0);
    desalloue_stucture_globale(&g);
    for (size_t i = 0; i < made.size(); i++) {
        const auto r = record(made[i]);
        EXPECT_EQ(r.ent, recs[i].ent);
        EXPECT_EQ(r.dou, recs[i].dou);
        EXPECT_EQ(r.mod, recs[i].mod);
        lit_elt(made[i]);
        EXPECT_EQ(appel_geo(234, made[i]), 0);
        const auto f = coords(made[i]);
        for (int c = 0; c < 9; c++) EXPECT_NEAR(f[c], forms[i][c], 1e-9) << i << " " << c;
    }
    move(k, {0, 40, 0, 0, 40, 0, 0, 35, 0});
    ASSERT_EQ(reexec(made[1]), 0);
    const auto f = coords(made[1]);
    EXPECT_GT(std::hypot(f[6] - forms[1][6], f[7] - forms[1][7]), 1e-3);
}

}  // namespace
