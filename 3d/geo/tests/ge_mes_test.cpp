// Minimal distance of the measurements: the primitives, the thirteen pair functions against
// closed forms and against a dense search on seeded random cases, and the dispatch codes.
#include "ge_test.h"

#include "ge_mes.h"

#include <algorithm>
#include <functional>
#include <random>

namespace getest {

using E9 = std::array<double, 9>;

class Mesure : public Base {
protected:
    struct Sortie {
        int code = -1;
        P3 a{}, b{};
        double d() const { return std::sqrt(sq(a[0] - b[0]) + sq(a[1] - b[1]) + sq(a[2] - b[2])); }
    };
    static double sq(double x) { return x * x; }
    // Calls f twice, outputs preset to different values: a failure must leave them unwritten,
    // a success must not depend on them.
    static Sortie mesure(GE_PAIRE_MES f, E9 e1, E9 e2, P3 clic = {0, 0, 0})
    {
        Sortie s[2];
        for (int k = 0; k < 2; k++) {
            const double v = k ? -7.5e300 : 0.0;
            s[k].a = {v, v, v}, s[k].b = {v, v, v};
            E9 c1 = e1, c2 = e2;
            P3 c = clic;
            s[k].code = f(c1.data(), c2.data(), c.data(), &s[k].a[0], &s[k].a[1], &s[k].a[2],
                          &s[k].b[0], &s[k].b[1], &s[k].b[2]);
            EXPECT_EQ(c1, e1);
            EXPECT_EQ(c2, e2);
        }
        EXPECT_EQ(s[0].code, s[1].code);
        if (s[0].code == 0) {
            EXPECT_EQ(s[0].a, s[1].a);
            EXPECT_EQ(s[0].b, s[1].b);
        } else {
            EXPECT_EQ(s[0].a, (P3{0, 0, 0}));
            EXPECT_EQ(s[1].b, (P3{-7.5e300, -7.5e300, -7.5e300}));
        }
        return s[0];
    }
    // The two result points, in either order, against the expected ones.
    static void points(const Sortie& s, P3 p, P3 q, double tol, const std::string& nom)
    {
        auto proche = [&](const P3& x, const P3& y) {
            return std::fabs(x[0] - y[0]) < tol && std::fabs(x[1] - y[1]) < tol && std::fabs(x[2] - y[2]) < tol;
        };
        EXPECT_TRUE((proche(s.a, p) && proche(s.b, q)) || (proche(s.a, q) && proche(s.b, p)))
            << nom << ": (" << s.a[0] << " " << s.a[1] << " " << s.a[2] << ") (" << s.b[0] << " "
            << s.b[1] << " " << s.b[2] << ")";
    }

    // --- Independent geometry of the tests ---
    static double dist(const P3& a, const P3& b) { return std::sqrt(sq(a[0] - b[0]) + sq(a[1] - b[1]) + sq(a[2] - b[2])); }
    // Point to a straight element in space (clamped to the segment when borne).
    static double point_droit(const P3& p, const E9& e, bool borne)
    {
        const double u[3] = {e[3] - e[0], e[4] - e[1], e[5] - e[2]};
        double t = ((p[0] - e[0]) * u[0] + (p[1] - e[1]) * u[1] + (p[2] - e[2]) * u[2]) /
                   (u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (borne) t = std::clamp(t, 0.0, 1.0);
        return dist(p, {e[0] + t * u[0], e[1] + t * u[1], e[2] + t * u[2]});
    }
    static P3 sur_droit(const E9& e, double t) { return {e[0] + t * (e[3] - e[0]), e[1] + t * (e[4] - e[1]), e[2] + t * (e[5] - e[2])}; }
    // Arc (counter-clockwise from start to end) or circle, at the height of its start.
    static double rayon(const E9& c) { return std::hypot(c[0] - c[6], c[1] - c[7]); }
    static double balayage(const E9& c, bool cercle)
    {
        if (cercle) return 2 * M_PI;
        double a0 = std::atan2(c[1] - c[7], c[0] - c[6]), a1 = std::atan2(c[4] - c[7], c[3] - c[6]);
        double s = a1 - a0;
        while (s <= 0) s += 2 * M_PI;
        return s;
    }
    static P3 sur_courbe(const E9& c, double t)
    {
        const double a0 = std::atan2(c[1] - c[7], c[0] - c[6]), r = rayon(c);
        return {c[6] + r * std::cos(a0 + t), c[7] + r * std::sin(a0 + t), c[2]};
    }
    // Smallest of f over [0, l]: dense samples, then a golden search around the best.
    static double minimum(const std::function<double(double)>& f, double l, int n = 4000)
    {
        double best = 1e300, tb = 0;
        for (int i = 0; i <= n; i++) {
            const double t = l * i / n, v = f(t);
            if (v < best) best = v, tb = t;
        }
        double a = std::max(0.0, tb - l / n), b = std::min(l, tb + l / n);
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int i = 0; i < 100; i++) {
            const double c = b - g * (b - a), d = a + g * (b - a);
            if (f(c) < f(d)) b = d; else a = c;
        }
        return std::min(best, f((a + b) / 2));
    }
    // Point to an arc or circle: the radial gap with the height when the point's angle falls in
    // the sweep, else the nearer end.
    static double point_courbe(const P3& p, const E9& c, bool cercle)
    {
        const double rho = std::hypot(p[0] - c[6], p[1] - c[7]), dz = p[2] - c[2];
        const double radial = std::sqrt(sq(rho - rayon(c)) + dz * dz);
        if (cercle) return radial;
        double a = std::atan2(p[1] - c[7], p[0] - c[6]) - std::atan2(c[1] - c[7], c[0] - c[6]);
        while (a < 0) a += 2 * M_PI;
        if (a <= balayage(c, false)) return radial;
        return std::min(dist(p, {c[0], c[1], c[2]}), dist(p, {c[3], c[4], c[2]}));
    }
};

TEST_F(Mesure, Primitives)
{
    EXPECT_DOUBLE_EQ(distance(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(distance3dmes(1, 2, 3, 3, 5, 9), 7.0);
    double v[] = {3, 1, 2, 1, 5};
    EXPECT_EQ(cherche_mini(v, 5), 1);
    double eg[] = {2, 2, 2};
    EXPECT_EQ(cherche_mini(eg, 3), 0);
    EXPECT_EQ(cherche_mini(v, 1), 0);
    EXPECT_EQ(cherche_mini(v, 0), 0);

    double seg[9] = {0, 0, 0, 4, 0, 0}, f[3] = {9, 9, 9};
    double p[3] = {1, 3, 7}, q[3] = {5, 1, 0};
    EXPECT_EQ(ptproj_appseg(p, seg, f), 1);
    EXPECT_EQ((P3{f[0], f[1], f[2]}), (P3{1, 0, 0}));
    EXPECT_EQ(ptproj_appseg(q, seg, f), 0);
    EXPECT_EQ((P3{f[0], f[1], f[2]}), (P3{5, 0, 0}));

    double a[9] = {0, 0, 0, 2, 0, 0}, b[9] = {5, 1, 0, 1, 1, 0};
    double x1, y1, x2, y2;
    EXPECT_DOUBLE_EQ(dist_min_extrem(a, b, &x1, &y1, &x2, &y2), std::sqrt(2.0));
    EXPECT_EQ((std::array<double, 4>{x1, y1, x2, y2}), (std::array<double, 4>{0, 0, 1, 1}));

    int t1 = 1, t2 = 6, c1 = 3, c2 = 4, pl1 = 0, pl2 = 2, f1 = 1, f2 = 2;
    double e1[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, e2[9] = {-1, -2, -3, -4, -5, -6, -7, -8, -9};
    EXPECT_EQ(echange(&t1, &t2, &c1, &c2, &pl1, &pl2, &f1, &f2, e1, e2), 0);
    EXPECT_EQ((std::array<int, 8>{t1, t2, c1, c2, pl1, pl2, f1, f2}), (std::array<int, 8>{6, 1, 4, 3, 2, 0, 2, 1}));
    EXPECT_EQ(e1[8], -9.0);
    EXPECT_EQ(e2[0], 1.0);
}

TEST_F(Mesure, CommonStretchOfParallelSegments)
{
    struct K {
        E9 a, b;
        int res;
        std::array<double, 4> out;
    } cas[] = {
        {{0, 0, 0, 4, 0, 0}, {2, 1, 0, 6, 1, 0}, 1, {4, 0, 2, 0}},   // end of a, foot of b's start
        {{0, 0, 0, 4, 0, 0}, {6, 1, 0, 1, 1, 0}, 1, {4, 0, 1, 0}},   // end of a, then a foot
        {{0, 0, 0, 4, 0, 0}, {-1, 1, 0, 9, 1, 0}, 1, {0, 0, 4, 0}},  // a inside b
        {{0, 0, 0, 2, 0, 0}, {2, 0, 0, 5, 0, 0}, 1, {2, 0, 2, 0}},   // end to end: the contact twice
        {{0, 0, 0, 2, 0, 0}, {3, 1, 0, 5, 1, 0}, 0, {0, 0, 0, 0}},   // apart
    };
    for (const K& k : cas) {
        E9 a = k.a, b = k.b;
        double out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(recouvre(a.data(), b.data(), out), k.res);
        EXPECT_EQ((std::array<double, 4>{out[0], out[1], out[3], out[4]}), k.out) << k.a[3];
    }
}

// Points, segments and lines: results against closed forms.
TEST_F(Mesure, StraightPairsAgainstClosedForms)
{
    struct K {
        const char* nom;
        GE_PAIRE_MES f;
        E9 e1, e2;
        P3 clic;
        int code;
        P3 p, q;
    } cas[] = {
        {"point beside segment", point_segm, {1, 2, 3}, {0, 0, 0, 4, 0, 0}, {}, 0, {1, 0, 0}, {1, 2, 3}},
        {"point beyond the end", point_segm, {6, 0, 2}, {0, 0, 0, 4, 0, 0}, {}, 0, {4, 0, 0}, {6, 0, 2}},
        {"point before the start", point_segm, {-3, 4, 0}, {0, 0, 0, 4, 0, 0}, {}, 0, {0, 0, 0}, {-3, 4, 0}},
        {"point above the middle", point_segm, {2, 0, 9}, {0, 0, 0, 4, 0, 0}, {}, 0, {2, 0, 0}, {2, 0, 9}},
        // A point on the segment's line measures to the segment or its nearer end.
        {"point on segment", point_segm, {1, 1, 1}, {0, 0, 0, 3, 3, 3}, {}, 0, {1, 1, 1}, {1, 1, 1}},
        {"point on line, outside", point_segm, {5, 5, 5}, {0, 0, 0, 3, 3, 3}, {}, 0, {3, 3, 3}, {5, 5, 5}},
        {"point on segment start", point_segm, {0, 0, 0}, {0, 0, 0, 3, 3, 3}, {}, 0, {0, 0, 0}, {0, 0, 0}},
        {"point near line", point_droite, {10, 3, 4}, {0, 0, 0, 1, 0, 0}, {}, 0, {10, 0, 0}, {10, 3, 4}},
        {"point on line", point_droite, {-4, 0, 0}, {0, 0, 0, 1, 0, 0}, {}, 0, {-4, 0, 0}, {-4, 0, 0}},
        {"null segment", point_segm, {1, 1, 1}, {2, 2, 2, 2, 2, 2}, {}, 98, {}, {}},
        // Segment pairs.
        {"crossing in a plane", segm_segm, {0, 0, 1, 4, 4, 1}, {0, 4, 1, 4, 0, 1}, {}, 40, {}, {}},
        {"skew, traces cross", segm_segm, {0, 0, 0, 4, 0, 0}, {2, -1, 3, 2, 1, 3}, {}, 0, {2, 0, 0}, {2, 0, 3}},
        {"skew, traces apart", segm_segm, {0, 0, 0, 4, 0, 0}, {6, -1, 3, 6, 1, 3}, {}, 0, {4, 0, 0}, {6, 0, 3}},
        {"coplanar apart", segm_segm, {0, 0, 0, 1, 0, 0}, {2, 0, 0, 5, 3, 0}, {}, 0, {1, 0, 0}, {2, 0, 0}},
        {"parallel overlap", segm_segm, {0, 0, 0, 4, 0, 0}, {2, 0, 2, 6, 0, 2}, {}, 0, {3, 0, 0}, {3, 0, 2}},
        {"parallel apart", segm_segm, {0, 0, 0, 4, 0, 0}, {6, 3, 0, 9, 3, 0}, {}, 0, {4, 0, 0}, {6, 3, 0}},
        {"one line", segm_segm, {0, 0, 0, 4, 0, 0}, {6, 0, 0, 9, 0, 0}, {}, 52, {}, {}},
        {"null second", segm_segm, {0, 0, 0, 4, 0, 0}, {6, 0, 0, 6, 0, 0}, {}, 98, {}, {}},
        // Segment and line.
        {"line crosses segment", segm_droite, {0, 0, 0, 4, 0, 0}, {2, -1, 0, 2, 1, 0}, {}, 40, {}, {}},
        {"line beyond segment", segm_droite, {0, 0, 0, 4, 0, 0}, {6, -1, 0, 6, 1, 0}, {}, 0, {4, 0, 0}, {6, 0, 0}},
        {"skew line", segm_droite, {0, 0, 0, 4, 0, 0}, {1, 0, 5, 1, 1, 5}, {}, 0, {1, 0, 0}, {1, 0, 5}},
        {"skew line off the segment", segm_droite, {0, 0, 0, 4, 0, 0}, {7, 0, 5, 7, 1, 5}, {}, 0, {4, 0, 0}, {7, 0, 5}},
        {"parallel line, click inside", segm_droite, {0, 0, 0, 4, 0, 0}, {0, 2, 0, 1, 2, 0}, {1, 5, 0}, 0, {1, 0, 0}, {1, 2, 0}},
        {"parallel line, click outside", segm_droite, {0, 0, 0, 4, 0, 0}, {0, 2, 0, 1, 2, 0}, {9, 5, 0}, 0, {2, 0, 0}, {2, 2, 0}},
        // The click of a second pick on the segment itself.
        {"parallel line, click on segment", segm_droite, {0, 0, 0, 4, 0, 0}, {0, 2, 0, 1, 2, 0}, {3, 0, 0}, 0, {3, 0, 0}, {3, 2, 0}},
        {"segment on the line", segm_droite, {0, 0, 0, 4, 0, 0}, {8, 0, 0, 9, 0, 0}, {}, 52, {}, {}},
        // Lines.
        {"two lines cross", droite_droite, {0, 0, 0, 1, 1, 0}, {5, 0, 0, 6, -1, 0}, {}, 40, {}, {}},
        {"skew lines", droite_droite, {0, 0, 0, 1, 0, 0}, {7, 3, 2, 7, 4, 2}, {}, 0, {7, 0, 0}, {7, 0, 2}},
        {"parallel lines", droite_droite, {0, 0, 0, 1, 0, 0}, {0, 0, 3, 1, 0, 3}, {5, 0, 3}, 0, {5, 0, 0}, {5, 0, 3}},
        {"parallel lines, click on the first", droite_droite, {0, 0, 0, 1, 0, 0}, {0, 0, 3, 1, 0, 3}, {-2, 0, 0}, 0, {-2, 0, 0}, {-2, 0, 3}},
        {"one line", droite_droite, {0, 0, 0, 1, 1, 1}, {3, 3, 3, 5, 5, 5}, {}, 52, {}, {}},
    };
    for (const K& k : cas) {
        const Sortie s = mesure(k.f, k.e1, k.e2, k.clic);
        ASSERT_EQ(s.code, k.code) << k.nom;
        if (k.code == 0) points(s, k.p, k.q, 1e-9, k.nom);
    }
}

// Segments in space: the shortest distance against a golden search of the convex distance,
// on seeded random pairs, skew and coplanar, with points on the elements they belong to.
TEST_F(Mesure, SegmentsAgainstSearchOnRandomCases)
{
    std::mt19937 gen(4901);
    std::uniform_real_distribution<double> u(-10, 10);
    int croises = 0, mesures = 0;
    for (int n = 0; n < 400; n++) {
        E9 a{}, b{};
        for (int i = 0; i < 6; i++) a[i] = u(gen), b[i] = u(gen);
        if (n % 4 == 0) a[2] = a[5] = b[2] = b[5] = 1.5;  // coplanar
        const double attendu = minimum([&](double t) { return point_droit(sur_droit(a, t), b, true); }, 1.0, 400);
        const Sortie s = mesure(segm_segm, a, b);
        if (s.code == 40) {
            EXPECT_LT(attendu, 1e-6) << n;
            croises++;
            continue;
        }
        ASSERT_EQ(s.code, 0) << n;
        mesures++;
        EXPECT_NEAR(s.d(), attendu, 1e-7) << n;
        // One point on each segment.
        const double da = std::min(point_droit(s.a, a, true), point_droit(s.b, a, true));
        const double db = std::min(point_droit(s.a, b, true), point_droit(s.b, b, true));
        EXPECT_LT(da, 1e-7) << n;
        EXPECT_LT(db, 1e-7) << n;
        // The segment and the unbounded line of the second, and two lines.
        const double dl = minimum([&](double t) { return point_droit(sur_droit(a, t), b, false); }, 1.0, 400);
        const Sortie sl = mesure(segm_droite, a, b);
        if (sl.code == 0) EXPECT_NEAR(sl.d(), dl, 1e-7) << n;
        else EXPECT_EQ(sl.code, 40) << n;
    }
    EXPECT_GT(croises, 10);
    EXPECT_GT(mesures, 300);
}

// Arcs and circles: closed forms of the edge cases.
TEST_F(Mesure, CurvedPairsAgainstClosedForms)
{
    const E9 arc = {1, 0, 2, -1, 0, 2, 0, 0, 2};       // upper half, radius 1, height 2
    const E9 cer = {3, 0, 5, 3, 0, 5, 0, 0, 5};       // radius 3, height 5
    struct K {
        const char* nom;
        GE_PAIRE_MES f;
        E9 e1, e2;
        int code;
        P3 p, q;
    } cas[] = {
        {"point at arc centre", point_arc, {0, 0, 7}, arc, 0, {-1, 0, 2}, {0, 0, 7}},
        {"point above arc", point_arc, {0, 4, 2}, arc, 0, {0, 1, 2}, {0, 4, 2}},
        {"projection off the arc", point_arc, {1, -3, 2}, arc, 0, {1, 0, 2}, {1, -3, 2}},
        {"point at circle centre", point_cercle, {0, 0, 1}, cer, 0, {3, 0, 5}, {0, 0, 1}},
        {"point outside circle", point_cercle, {0, -6, 5}, cer, 0, {0, -3, 5}, {0, -6, 5}},
        // Segment and arc.
        {"segment crosses arc at its height", segm_arc, {0, -1, 2, 0, 3, 2}, arc, 123, {}, {}},
        {"segment above arc", segm_arc, {0, -1, 4, 0, 3, 4}, arc, 0, {0, 1, 4}, {0, 1, 2}},
        {"segment beside arc", segm_arc, {-3, 2, 2, 3, 2, 2}, arc, 0, {0, 2, 2}, {0, 1, 2}},
        {"segment under the arc's gap", segm_arc, {-3, -2, 2, 3, -2, 2}, arc, 0, {1, -2, 2}, {1, 0, 2}},
        // Segment and circle.
        {"segment beside circle, foot inside", segm_cercle, {-1, 4, 5, 1, 4, 5}, cer, 0, {0, 4, 5}, {0, 3, 5}},
        {"segment beside circle, foot outside", segm_cercle, {4, 4, 5, 6, 4, 5}, cer, 0,
         {4, 4, 5}, {3 * 4 / std::sqrt(32.0), 3 * 4 / std::sqrt(32.0), 5}},
        {"segment inside circle", segm_cercle, {-1, 0, 5, 2, 0, 5}, cer, 0, {2, 0, 5}, {3, 0, 5}},
        {"segment crossing circle above", segm_cercle, {0, 0, 8, 4, 0, 8}, cer, 0, {3, 0, 8}, {3, 0, 5}},
        {"segment crossing circle at its height", segm_cercle, {0, 0, 5, 4, 0, 5}, cer, 123, {}, {}},
        // Line and circle, line and arc.
        {"line beside circle", droite_cercle, {-1, -4, 1, 1, -4, 1}, cer, 0, {0, -4, 1}, {0, -3, 5}},
        {"line crosses circle", droite_cercle, {0, 0, 9, 1, 0, 9}, cer, 0, {3, 0, 9}, {3, 0, 5}},
        {"line beside arc", droite_arc, {-1, 3, 2, 1, 3, 2}, arc, 0, {0, 3, 2}, {0, 1, 2}},
        {"line below the arc", droite_arc, {-1, -3, 2, 1, -3, 2}, arc, 0, {1, -3, 2}, {1, 0, 2}},
        {"line crosses arc above", droite_arc, {0, -5, 6, 0, 5, 6}, arc, 0, {0, 1, 6}, {0, 1, 2}},
        {"line crosses arc at its height", droite_arc, {0, -5, 2, 0, 5, 2}, arc, 123, {}, {}},
        // Arc and circle.
        {"arc inside concentric circle", arc_cercle, {1, 0, 5, -1, 0, 5, 0, 0, 5}, cer, 0, {1, 0, 5}, {3, 0, 5}},
        {"arc apart from circle", arc_cercle, {9, 0, 5, 7, 0, 5, 8, 0, 5}, cer, 0, {7, 0, 5}, {3, 0, 5}},
        {"arc not reaching the centre line", arc_cercle, {8, 1, 5, 6, 1, 5, 7, 0, 5}, cer, 0,
         {6, 1, 5}, {3 * 6 / std::sqrt(37.0), 3 / std::sqrt(37.0), 5}},
        {"arc crossing circle above", arc_cercle, {3, 1, 7, 3, -1, 7, 3, 0, 7}, cer, 0,
         {3 - 1.0 / 6, std::sqrt(1 - 1.0 / 36), 7}, {3 - 1.0 / 6, std::sqrt(1 - 1.0 / 36), 5}},
        {"arc crossing circle at its height", arc_cercle, {3, 1, 5, 3, -1, 5, 3, 0, 5}, cer, 123, {}, {}},
        {"arc on the circle, higher", arc_cercle, {3, 0, 9, 0, 3, 9, 0, 0, 9}, cer, 0, {3, 0, 9}, {3, 0, 5}},
        // Two circles.
        {"identical circles at two heights", cercle_cercle, {3, 0, 1, 3, 0, 1, 0, 0, 1}, cer, 0, {3, 0, 1}, {3, 0, 5}},
        {"identical circles", cercle_cercle, cer, cer, 0, {3, 0, 5}, {3, 0, 5}},
        {"circle inside circle", cercle_cercle, {2, 0, 5, 2, 0, 5, 1, 0, 5}, cer, 0, {3, 0, 5}, {2, 0, 5}},
        {"circles apart", cercle_cercle, {9, 0, 5, 9, 0, 5, 7, 0, 5}, cer, 0, {3, 0, 5}, {5, 0, 5}},
        {"concentric circles", cercle_cercle, {1, 0, 6, 1, 0, 6, 0, 0, 6}, cer, 0, {3, 0, 5}, {1, 0, 6}},
        {"nearly identical circles", cercle_cercle, {3.00005, 0, 1, 3.00005, 0, 1, 0.00005, 0, 1}, cer, 0, {3.00005, 0, 1}, {3.00005, 0, 5}},
        // Degenerate elements.
        {"null segment", segm_cercle, {1, 1, 0, 1, 1, 0}, cer, 98, {}, {}},
        {"null radius", arc_cercle, {0, 0, 5, 0, 0, 5, 0, 0, 5}, cer, 98, {}, {}},
        {"null circles", cercle_cercle, cer, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 98, {}, {}},
        {"null line", droite_arc, {1, 1, 0, 1, 1, 0}, arc, 98, {}, {}},
    };
    for (const K& k : cas) {
        const Sortie s = mesure(k.f, k.e1, k.e2);
        ASSERT_EQ(s.code, k.code) << k.nom;
        if (k.code == 0) points(s, k.p, k.q, 1e-9, k.nom);
    }
}

// A rising line or segment crossing a circle: the crossing whose height is nearest the circle's,
// among those on the element; heights before the first point fall with the signed parameter.
TEST_F(Mesure, RisingElementsAcrossCircles)
{
    const E9 cer = {1, 0, 12, 1, 0, 12, 0, 0, 12};
    struct K {
        const char* nom;
        GE_PAIRE_MES f;
        E9 e1, e2;
        int code;
        P3 p, q;
    } cas[] = {
        // Heights 5 at x = -1 and 15 at x = 1: the gap 3 at x = 1, not 7.
        {"line, nearer height", droite_cercle, {-2, 0, 0, 2, 0, 20}, cer, 0, {1, 0, 15}, {1, 0, 12}},
        // Height 12 at x = 1: the elements meet.
        {"line meets at its upper crossing", droite_cercle, {-2, 0, 0, 2, 0, 16}, cer, 123, {}, {}},
        // Only x = 1 lies on the segment; x = -1, before its start, is nearer in height.
        {"segment, crossing on it", segm_cercle, {0, 0, 13, 3, 0, 19}, cer, 0, {1, 0, 15}, {1, 0, 12}},
        // The line (0,0,0)-(1,0,1) before its first point: height -2 at x = -2 meets a circle at -2.
        {"before the first point", droite_cercle, {0, 0, 0, 1, 0, 1}, {-2, 0, -2, -2, 0, -2, -3, 0, -2}, 123, {}, {}},
        {"before the first point, gap", droite_cercle, {0, 0, 0, 1, 0, 1}, {-2, 0, -1, -2, 0, -1, -3, 0, -1}, 0,
         {-2, 0, -2}, {-2, 0, -1}},
        // Beside a circle: the foot's height before the first point.
        {"foot before the first point", droite_cercle, {0, 5, 0, 1, 5, 1}, {-2, 0, 0, -2, 0, 0, -3, 0, 0}, 0,
         {-3, 5, -3}, {-3, 1, 0}},
    };
    for (const K& k : cas) {
        const Sortie s = mesure(k.f, k.e1, k.e2);
        ASSERT_EQ(s.code, k.code) << k.nom;
        if (k.code == 0) points(s, k.p, k.q, 1e-9, k.nom);
    }
    // The segment (0,0,11)-(3,0,14) passes x = 1 at height 12: it meets the circle.
    EXPECT_EQ(mesure(segm_cercle, {0, 0, 11, 3, 0, 14}, cer).code, 123);
}

// Horizontal elements against arcs and circles at other heights: the distance in space against a
// dense search along the curved element, on seeded random cases.
TEST_F(Mesure, CurvedPairsAgainstSearchOnRandomCases)
{
    std::mt19937 gen(4902);
    std::uniform_real_distribution<double> u(-6, 6), r(0.5, 4), h(0.3, 3), ang(0, 2 * M_PI);
    auto courbe = [&](double z) {
        const double cx = u(gen), cy = u(gen), ra = r(gen), a0 = ang(gen), a1 = a0 + 0.3 + ang(gen) * 0.8;
        return E9{cx + ra * std::cos(a0), cy + ra * std::sin(a0), z, cx + ra * std::cos(a1), cy + ra * std::sin(a1), z, cx, cy, z};
    };
    auto cercle = [&](E9 c) { c[3] = c[0], c[4] = c[1]; return c; };
    for (int n = 0; n < 150; n++) {
        const double z1 = u(gen), z2 = z1 + (n % 2 ? h(gen) : -h(gen));
        const E9 a = courbe(z2), c = cercle(a);
        const P3 p = {u(gen), u(gen), z1};
        const E9 s = {u(gen), u(gen), z1, u(gen), u(gen), z1};
        const E9 b = courbe(z1), cb = cercle(b);
        struct K {
            const char* nom;
            GE_PAIRE_MES f;
            E9 e1, e2;
            double attendu;
        } cas[] = {
            {"point arc", point_arc, {p[0], p[1], p[2]}, a, point_courbe(p, a, false)},
            {"point circle", point_cercle, {p[0], p[1], p[2]}, c, point_courbe(p, c, true)},
            {"segment arc", segm_arc, s, a, minimum([&](double t) { return point_droit(sur_courbe(a, t), s, true); }, balayage(a, false))},
            {"segment circle", segm_cercle, s, c, minimum([&](double t) { return point_droit(sur_courbe(c, t), s, true); }, 2 * M_PI)},
            {"line arc", droite_arc, s, a, minimum([&](double t) { return point_droit(sur_courbe(a, t), s, false); }, balayage(a, false))},
            {"line circle", droite_cercle, s, c, minimum([&](double t) { return point_droit(sur_courbe(c, t), s, false); }, 2 * M_PI)},
            {"arc circle", arc_cercle, b, c, minimum([&](double t) { return point_courbe(sur_courbe(b, t), c, true); }, balayage(b, false))},
            {"circle circle", cercle_cercle, cb, c, minimum([&](double t) { return point_courbe(sur_courbe(cb, t), c, true); }, 2 * M_PI)},
        };
        for (const K& k : cas) {
            const Sortie o = mesure(k.f, k.e1, k.e2);
            ASSERT_EQ(o.code, 0) << k.nom << " " << n;
            EXPECT_NEAR(o.d(), k.attendu, 1e-6) << k.nom << " " << n;
        }
    }
}

// The dispatch: the canonical order, the flattening of arcs and circles, the refused pairs and
// work planes.
TEST_F(Mesure, DispatchByPairCode)
{
    struct K {
        const char* nom;
        int t1, t2, pl1, pl2;
        E9 e1, e2;
        int code;
        P3 p, q;
    } cas[] = {
        {"two points", 1, 1, 0, 0, {1, 2, 3}, {4, 6, 3}, 0, {1, 2, 3}, {4, 6, 3}},
        {"segment then point", 2, 1, 0, 0, {0, 0, 0, 4, 0, 0}, {1, 2, 0}, 0, {1, 0, 0}, {1, 2, 0}},
        {"line then segment", 5, 2, 0, 0, {0, 2, 0, 1, 2, 0}, {0, 0, 0, 4, 0, 0}, 0, {3, 0, 0}, {3, 2, 0}},
        // The end and the centre of the arc take the height of its start.
        {"circle then point", 6, 1, 0, 0, {3, 0, 5, 3, 0, 9, 0, 0, 7}, {0, -6, 5}, 0, {0, -3, 5}, {0, -6, 5}},
        {"two arcs", 3, 3, 0, 0, {1, 0, 0, -1, 0, 0, 0, 0, 0}, {1, 5, 0, -1, 5, 0, 0, 5, 0}, 98, {}, {}},
        {"a block face kind", 4, 1, 0, 0, {}, {}, 98, {}, {}},
        {"circles of two planes", 6, 6, 0, 1, {1, 0, 0, 1, 0, 0, 0, 0, 0}, {2, 0, 0, 2, 0, 0, 0, 0, 0}, 117, {}, {}},
        {"arc and circle of two planes", 6, 3, 2, 0, {1, 0, 0, 1, 0, 0, 0, 0, 0}, {2, 0, 0, -2, 0, 0, 0, 0, 0}, 117, {}, {}},
        {"segments crossing", 2, 2, 0, 0, {0, 0, 0, 2, 2, 0}, {0, 2, 0, 2, 0, 0}, 40, {}, {}},
    };
    for (const K& k : cas) {
        E9 e1 = k.e1, e2 = k.e2;
        int t1 = k.t1, t2 = k.t2, pl1 = k.pl1, pl2 = k.pl2;
        double clic[9] = {3, 0, 0};
        double p1[3] = {-1, -1, -1}, p2[3] = {-1, -1, -1};
        const int code = determine_points_mesure(e1.data(), &t1, &pl1, e2.data(), &t2, &pl2, 0, clic, p1, p2);
        ASSERT_EQ(code, k.code) << k.nom;
        if (code == 0) {
            Sortie s;
            s.a = {p1[0], p1[1], p1[2]}, s.b = {p2[0], p2[1], p2[2]};
            points(s, k.p, k.q, 1e-9, k.nom);
        } else {
            EXPECT_EQ((P3{p1[0], p1[1], p1[2]}), (P3{-1, -1, -1})) << k.nom;
            EXPECT_EQ((P3{p2[0], p2[1], p2[2]}), (P3{-1, -1, -1})) << k.nom;
        }
    }
    // The exchange and the flattening are done on the caller's records.
    E9 e1 = {3, 0, 5, 3, 0, 9, 0, 0, 7}, e2 = {0, -6, 5};
    int t1 = 6, t2 = 1, pl1 = 0, pl2 = 0;
    double clic[9] = {};
    double p1[3], p2[3];
    ASSERT_EQ(determine_points_mesure(e1.data(), &t1, &pl1, e2.data(), &t2, &pl2, 0, clic, p1, p2), 0);
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(t2, 6);
    EXPECT_EQ(e1[1], -6.0);
    EXPECT_EQ(e2, (E9{3, 0, 5, 3, 0, 5, 0, 0, 5}));
}

}  // namespace getest
