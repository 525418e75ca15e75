// Diameter and fillet-radius dimensions stored with their history and rebuilt by the re-execution
// service: hand-made drawings of each leader style, the placement helpers, random circles and
// arcs against the test's own geometry, and built arrays whose memory is missing.
#include "ge_cotcon.h"

#include "ge_cotdia.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using getest::DessinCote;
using getest::lit_dessin_cote;

class CoteDiam : public getest::Cotes {
protected:
    // A dimension of the circle or arc element e; the stored element.
    int cote(int e, int specif, int format, double ang, double dx, double dy, double lh = 0, int* r = nullptr)
    {
        COTATION c = record(21);
        c.type_cote_specif = specif;
        c.type_cote_format = format;
        c.dou[0] = ang;
        c.dou[1] = lh;
        c.dx = dx;
        c.dy = dy;
        c.typdef = 0;
        c.nb_triplets = 1;
        c.t0 = ref(e);
        c.nofo_exec = 425;
        if (format == 1 || format == 3) {
            c.flag_texte |= 2;
            c.anglet = 0;
        }
        return stocke(c, 425, r);
    }
};

struct Pt {
    double x, y;
};

void proche(const std::vector<double>& v, const std::vector<double>& w, const char* quoi, double tol = 1e-4)
{
    ASSERT_EQ(v.size(), w.size()) << quoi;
    for (size_t i = 0; i < v.size(); i++)
        EXPECT_NEAR(v[i], w[i], tol) << quoi << " [" << i << "]";
}

const double R2 = std::sqrt(2.0) / 2;

// Built drawings worked out by hand. Texts are 2 wide a character and 2 high, their box 0.4
// larger on every side; a text angle is fixed horizontal in the shelf styles.
TEST_F(CoteDiam, HandMadeDrawingsOfEachLeaderStyle)
{
    struct Cas {
        const char* quoi;
        int forme;  // 0 circle (10, 20) r 5, 1 arc (0, 0) r 10 from 0 to 90 degrees, 2 circle (0, 0) r 5
        int specif, format;
        double ang, dx, dy, lh, olc;
        int trait;
        std::vector<double> seg;
        Pt p1, p2, fleche;
        int b3, b4;
        const char* texte;
        std::vector<double> fca;
    };
    const Cas cas[] = {
        {"diameter: the line runs offset_ligne_cote beyond each arrow, broken round the text", 0, 0, 0, 0, 0, 0,
         0, 2, 4, {3, 20, 7.6, 20, 12.4, 20, 17, 20}, {5, 20}, {15, 20}, {1, 0}, 2, 2, "10",
         {3, 18.6, 0, 17, 21.4, 0}},
        {"radius whose line misses the arc: moved to the nearest end, the end of the arc", 1, 1, 0,
         2 * M_PI / 3, 8, 2, 0, 0, 4, {0, 5.6, 0, 10.4}, {0, -10}, {0, 10}, {0, 1}, 1, 2, "10",
         {-3.4, 5.6, 0, 0, 10.4, 0}},
        {"text outside the circle: the line reaches under it, the arrows turn round", 2, 0, 0, 0, 12, 0, 0, 0, 4,
         {-5, 0, 9.6, 0, 14.4, 0, 14.4, 0}, {-5, 0}, {5, 0}, {-1, 0}, 2, 2, "10", {-5, -1.4, 0, 14.4, 1.4, 0}},
        {"horizontal shelf: leader to the circle, then the shelf under the text", 2, 1, 1, M_PI / 4, 10, 2, 6, 0,
         4, {5 * 2 * R2, 5 * 2 * R2, 5 * R2, 5 * R2, 5 * 2 * R2, 5 * 2 * R2, 14.4711, 5 * 2 * R2},
         {-5 * R2, -5 * R2}, {5 * R2, 5 * R2}, {-R2, -R2}, 1, 2, "5", {5 * R2, 5 * R2, 0, 14.4711, 10.4711, 0}},
        {"leader to the centre, text foot outside: the line runs from the centre under the text", 2, 1, 2, 0, 10,
         2, 0, 0, 4, {0, 0, 11.4, 0}, {-5, 0}, {5, 0}, {-1, 0}, 1, 2, "5", {0, 0, 0, 11.4, 3.4, 0}},
        {"no dimension line: arrows and text only", 2, 0, 0, 0, 0, 0, 0, 0, 1 | 2, {}, {-5, 0}, {5, 0}, {1, 0},
         2, 2, "10", {-2.4, -1.4, 0, 2.4, 1.4, 0}},
        {"shelf of length 0: the text on the centre, the shelf from the text foot under the text", 2, 1, 3, 0, 3,
         2, 0, 0, 4, {0, 0, 5, 0, 1.6, 0, 4.4, 0}, {-5, 0}, {5, 0}, {1, 0}, 1, 2, "5", {0, 0, 0, 5, 3.4, 0}},
    };
    for (const Cas& k : cas) {
        const int e = k.forme == 0 ? cercle(10, 20, 5) : k.forme == 1 ? arc(0, 0, 10, 0, M_PI / 2) : cercle(0, 0, 5);
        COTATION c = record(21);
        c.type_cote_specif = k.specif;
        c.type_cote_format = k.format;
        c.dou[0] = k.ang;
        c.dou[1] = k.lh;
        c.dx = k.dx;
        c.dy = k.dy;
        c.offset_ligne_cote = k.olc;
        c.flag_trait = k.trait;
        c.altitude = 7;
        if (k.format == 1 || k.format == 3)
            c.flag_texte |= 2;
        c.nb_triplets = 1;
        c.t0 = ref(e);
        c.nofo_exec = 425;
        const int n = stocke(c, 425);
        const DessinCote d = lit_dessin_cote(n);
        ASSERT_EQ(d.r, 0) << k.quoi;
        proche(d.seg, k.seg, k.quoi);
        ASSERT_EQ(d.pnt.size(), 22u) << k.quoi;
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15], d.pnt[16], d.pnt[17]},
               {k.p1.x, k.p1.y, k.p2.x, k.p2.y, k.fleche.x, k.fleche.y}, k.quoi);
        EXPECT_EQ(d.bits[3], k.b3) << k.quoi;
        EXPECT_EQ(d.bits[4], k.b4) << k.quoi;
        EXPECT_EQ(d.bits[5], 0) << k.quoi;
        EXPECT_EQ(d.texte, k.texte) << k.quoi;
        std::vector<double> fca = k.fca;
        fca[2] = fca[5] = 7;
        proche(d.fca, fca, k.quoi);
        EXPECT_EQ(d.reel[0], 7) << k.quoi;
        EXPECT_EQ(d.reel[2], 3) << k.quoi;
        EXPECT_TRUE(d.arc.empty()) << k.quoi;
        EXPECT_NE(l_exis(n), 0) << k.quoi;
    }
}

// A forced text is flagged in the drawing; an arrow whose point lies in the text box has none.
TEST_F(CoteDiam, ForcedTextAndAnArrowUnderTheText)
{
    COTATION c = record(21);
    c.nb_triplets = 1;
    c.t0 = ref(cercle(0, 0, 1));
    c.flag_texte = 1;
    snprintf(c.cotnom, sizeof c.cotnom, "%s", "ABCD");
    const DessinCote d = lit_dessin_cote(stocke(c, 425));
    EXPECT_EQ(d.texte, "ABCD");
    EXPECT_EQ(d.bits[5], 1);
    // Text 8 long across the centre: both arrows at (-1, 0) and (1, 0) lie in its box.
    EXPECT_EQ(d.bits[3], 1);
    EXPECT_EQ(d.bits[4], 1);
}

TEST_F(CoteDiam, ValueShown)
{
    double f[9] = {13, 4, 0, 0, 0, 0, 10, 0, 0};
    double v = 0;
    rstate[RS_COEF_UNITE] = 2, rstate[RS_COEF_DIMENSION] = 3;
    EXPECT_EQ(calcul_diam_rayon(0, f, &v), 0);
    EXPECT_NEAR(v, 15, 1e-12);  // 2 x 5 / 2 x 3
    calcul_diam_rayon(1, f, &v);
    EXPECT_NEAR(v, 7.5, 1e-12);
    calcul_diam_rayon(2, f, &v);
    EXPECT_NEAR(v, 15, 1e-12);
}

TEST_F(CoteDiam, AngleFromAPickedPosition)
{
    double quart[9] = {10, 0, 0, 0, 10, 0, 0, 0, 0};       // arc 0 to 90 degrees
    double gauche[9] = {0, 10, 0, 0, -10, 0, 0, 0, 0};     // arc 90 to 270 degrees
    double plein[9] = {10, 0, 0, 10, 0, 0, 0, 0, 0};       // circle
    const struct {
        const char* quoi;
        double* fca;
        int typdef;
        double d, x, y;
        int r;
        double ang, len;
    } cas[] = {
        {"near the centre of an arc: its mid-angle", quart, 3, 1, 1, 1, 1, M_PI / 4, 0},
        {"near the centre of an arc of the left half-plane: turned by pi", gauche, 3, 1, 1, 1, 1, 0, 0},
        {"near the centre of a circle: angle 0", plein, 6, 1, -2, 1, 1, 0, 0},
        {"straight right, no offset", plein, 6, 0, 20, 0, 1, 0, 20},
        {"left of the centre: turned by pi, the distance negative", plein, 6, 0, -20, 0, 1, 0, -20},
        {"straight below with the text above its line: no placement", plein, 6, 1, 0, -20, 0, 0, 0},
        {"straight above with the text below its line: no placement", plein, 6, -1, 0, 20, 0, 0, 0},
    };
    for (const auto& k : cas) {
        double a = -7, l = -7;
        EXPECT_EQ(calcul_ang_diam_conge(k.typdef, k.fca, k.d, k.x, k.y, &a, &l), k.r) << k.quoi;
        if (k.r) {
            EXPECT_NEAR(a, k.ang, 1e-12) << k.quoi;
            EXPECT_NEAR(l, k.len, 1e-12) << k.quoi;
        }
    }
    // Random picks: the text foot lies on the line, the pick d off it, the line reads left to right.
    std::mt19937 g(116);
    std::uniform_real_distribution<double> u(-100, 100), off(-5, 5);
    int vus = 0;
    for (int i = 0; i < 500; i++) {
        double f[9] = {0, 0, 0, 0, 0, 0, u(g), u(g), 0};
        f[0] = f[6] + 30, f[1] = f[7];
        const double d = off(g), x = f[6] + u(g), y = f[7] + u(g);
        if (std::hypot(x - f[6], y - f[7]) < 6)
            continue;
        double a = 0, l = 0;
        if (!calcul_ang_diam_conge(6, f, d, x, y, &a, &l))
            continue;
        vus++;
        const double c = std::cos(a), s = std::sin(a);
        EXPECT_TRUE((a >= 0 && a <= M_PI / 2 + 1e-12) || (a > 3 * M_PI / 2 && a < 2 * M_PI)) << a;
        const double fx = f[6] + l * c, fy = f[7] + l * s;
        EXPECT_NEAR((x - fx) * c + (y - fy) * s, 0, 1e-7);
        EXPECT_NEAR(std::fabs(-(x - fx) * s + (y - fy) * c), std::fabs(d), 1e-7);
    }
    EXPECT_GT(vus, 400);
}

TEST_F(CoteDiam, SplitsAndShelves)
{
    double f[9] = {0, 0, 0, 0, 0, 0, 1, 2, 0};
    double len = 0, dy = 0, lh = 0;
    calcul_dy_diam_conge(1 + 3, 2 + 4, M_PI / 2, f, &len, &dy);
    EXPECT_NEAR(len, 4, 1e-12);
    EXPECT_NEAR(dy, -3, 1e-12);
    EXPECT_EQ(calcul_lhori_diam_conge(1, 2, M_PI / 4, 1, 10, 8, &lh, &len), 1);
    EXPECT_NEAR(len, 5 / R2, 1e-9);  // (8 - 1 - 2) / sin
    EXPECT_NEAR(lh, 9 - 5, 1e-9);
    EXPECT_EQ(calcul_lhori_diam_conge(1, 2, 0, 1, 10, 8, &lh, &len), 1);
    EXPECT_NEAR(len, 9, 1e-12);
    EXPECT_EQ(lh, 0);
}

TEST_F(CoteDiam, LeaderOnTheArcOrItsEnds)
{
    double quart[9] = {10, 0, 0, 0, 10, 0, 0, 0, 0};
    const struct {
        const char* quoi;
        double ang, len;
        int side;
        std::vector<double> leader;
        double ang_final;
    } cas[] = {
        {"the line meets the arc on the far side", M_PI / 4, -3, 0,
         {-3 * R2, -3 * R2, 6, 10 * R2, 10 * R2, -10, R2, R2, -3}, M_PI / 4},
        {"nearest the mirror of the start: the line crosses the centre to the start", 5 * M_PI / 6, 8, 0,
         {-8, 0, 6, 10, 0, -10, 1, 0, -8}, 0},
        {"a text foot on the arrow point keeps the radius", M_PI / 4, 10, 0,
         {10 * R2, 10 * R2, 6, 10 * R2, 10 * R2, -10, R2, R2, 10}, M_PI / 4},
    };
    for (const auto& k : cas) {
        double a = k.ang, l[9] = {};
        EXPECT_EQ(struct_ang_conge(3, quart, k.side, &a, 6, k.len, l), 0);
        proche(std::vector<double>(l, l + 9), k.leader, k.quoi, 1e-9);
        EXPECT_NEAR(a, k.ang_final, 1e-9) << k.quoi;
    }
    // Arc of radius 10 from (6, -8) to (6, 8), a text foot at (0, -2): as near the start as the mirror
    // of the end; the start wins.
    double arc68[9] = {6, -8, 0, 6, 8, 0, 0, 0, 0};
    double a = M_PI / 2, l[9] = {};
    struct_ang_conge(3, arc68, 1, &a, 6, -2, l);
    proche(std::vector<double>(l, l + 9), {1.2, -1.6, 6, 6, -8, 10, 0.6, -0.8, 2}, "tie", 1e-9);
    EXPECT_NEAR(a, 2 * M_PI - std::atan2(0.8, 0.6), 1e-9);
    // Nearest the end.
    a = 70 * M_PI / 180;
    struct_ang_conge(3, arc68, 0, &a, 6, 8, l);
    proche(std::vector<double>(l, l + 9), {4.8, 6.4, 6, 6, 8, -10, 0.6, 0.8, 8}, "end", 1e-9);
    EXPECT_NEAR(a, std::atan2(0.8, 0.6), 1e-9);
}

// Random circles and arcs: the value shown is the test's diameter or radius, the arrows lie on
// the element along the stored angle, the diameter line runs through them.
TEST_F(CoteDiam, RandomCirclesAndArcs)
{
    std::mt19937 g(1160);
    std::uniform_real_distribution<double> u(-500, 500), ray(1, 200), ang(0, 2 * M_PI), k(0, 1);
    for (int i = 0; i < 150; i++) {
        const double cx = u(g), cy = u(g), r = ray(g), a = ang(g);
        const int specif = i % 2, est_arc = (i / 2) % 2;
        const double a0 = ang(g), a1 = a0 + 0.2 + k(g) * 5;
        const int e = est_arc ? arc(cx, cy, r, a0, a1) : cercle(cx, cy, r);
        COTATION c = record(21);
        c.type_cote_specif = specif;
        c.nb_car_ap = 3;
        c.dou[0] = a;
        c.dx = (k(g) * 3 - 1.5) * r;
        c.dy = k(g) * 4 - 2;
        c.nb_triplets = 1;
        c.t0 = ref(e);
        const DessinCote d = lit_dessin_cote(stocke(c, 425));
        ASSERT_EQ(d.r, 0);
        char t[64];
        snprintf(t, sizeof t, "%.3f", specif ? r : 2 * r);
        EXPECT_EQ(d.texte, t) << i;
        const Pt p1{d.pnt[12], d.pnt[13]}, p2{d.pnt[14], d.pnt[15]};
        EXPECT_NEAR(std::hypot(p1.x - cx, p1.y - cy), r, 1e-7);
        EXPECT_NEAR(std::hypot(p2.x - cx, p2.y - cy), r, 1e-7);
        EXPECT_NEAR((p1.x + p2.x) / 2, cx, 1e-7);
        EXPECT_NEAR((p1.y + p2.y) / 2, cy, 1e-7);
        if (!specif) {
            // P2 at the stored angle; the line's pieces on the diameter.
            EXPECT_NEAR(p2.x, cx + r * std::cos(a), 1e-7);
            EXPECT_NEAR(p2.y, cy + r * std::sin(a), 1e-7);
            for (size_t j = 0; j + 1 < d.seg.size(); j += 2)
                EXPECT_NEAR((d.seg[j] - p1.x) * (p2.y - p1.y) - (d.seg[j + 1] - p1.y) * (p2.x - p1.x), 0,
                            1e-6 * r * r);
        } else if (est_arc) {
            // The line meets the arc: one of the arrow points lies within its sweep.
            auto sur_arc = [&](Pt q) {
                double b = std::atan2(q.y - cy, q.x - cx) - a0;
                while (b < -1e-7)
                    b += 2 * M_PI;
                return b <= a1 - a0 + 1e-7;
            };
            EXPECT_TRUE(sur_arc(p1) || sur_arc(p2)) << i;
        }
    }
}

// The built arrays that cannot be had: 6, the element no longer exists, its history and its
// former drawing as they were, every block given back.
TEST_F(CoteDiam, ArraysWithoutMemoryGiveSixAndClearExistence)
{
    COTATION c = record(21);
    c.nb_triplets = 1;
    c.t0 = ref(cercle(0, 0, 5));
    c.dx = 12;
    const int n = stocke(c, 425);
    const DessinCote avant = lit_dessin_cote(n);
    ASSERT_EQ(avant.seg.size(), 8u);
    // The point array, the working segments, the segment array.
    sans_memoire(491, n, 3);
}

}  // namespace
