// Placement of dimension texts: frames, small-text slots, lines fitted to and broken around the
// text, and the extent of a dimension.
#include "ba_cot.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

// Texts are measured with the default vector font, height 2 and ratio 1: a character is 2 wide.
class CotCadre : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        if (HasFatalFailure())
            return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.c_str());
        rstate[RS_COEF_DIMENSION] = 1;
    }
};

// A dimension record with its work tables, as a construction function allocates them.
struct Cote {
    COTATION c{};
    char bits[7] = {};
    double pnt[22] = {};
    double reel[3] = {};
    char ch80[80] = {};
    char ch20[40] = {};
    explicit Cote(int kind = 20)
    {
        c.type_cote_general = kind;
        c.hautc = 2;
        c.ratiot = 1;
        strcpy(c.nom_font, "ISO.ASC");
        c.tab_bit = bits;
        c.tab_pnt = pnt;
        c.tab_reel = reel;
        c.tab_ch80 = ch80;
        c.tab_ch20 = ch20;
        reel[0] = 7.5;
    }
    std::string petit1() const { return ch20; }
    std::string petit2() const { return ch20 + 20; }
};

struct P {
    double x, y;
};

void expect_pt(const double* p, P q, const char* quoi)
{
    EXPECT_NEAR(p[0], q.x, kEps) << quoi;
    EXPECT_NEAR(p[1], q.y, kEps) << quoi;
}

// Horizontal dimension from A (0, 0) to B (100, 0) with its middle C (50, 0).
double A[2] = {0, 0}, B[2] = {100, 0}, C[2] = {50, 0};

TEST_F(CotCadre, TextInsideSitsOnTheLineWithItsBoxGrownByAFifthOfItsHeight)
{
    Cote d;
    double X = 0, Y = 0;
    ASSERT_EQ(construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y), 0);
    EXPECT_STREQ(d.ch80, "100");
    EXPECT_STREQ(d.c.cotnom, "100");
    EXPECT_EQ(d.petit1(), "");
    EXPECT_EQ(d.petit2(), "");
    EXPECT_NEAR(X, 50, kEps);
    EXPECT_NEAR(Y, 0, kEps);
    // Text 6 long and 2 high centred on C.
    expect_pt(d.pnt + 0, {47, -1}, "p0");
    expect_pt(d.pnt + 2, {53, 1}, "p1");
    expect_pt(d.pnt + 4, {53, -1}, "p2");
    expect_pt(d.pnt + 6, {46.6, -1.4}, "box p0");
    expect_pt(d.pnt + 8, {53.4, 1.4}, "box p1");
    expect_pt(d.pnt + 10, {53.4, -1.4}, "box p2");
    expect_pt(d.pnt + 18, {47, -1}, "lower slot");
    expect_pt(d.pnt + 20, {47, -1}, "upper slot");
    EXPECT_EQ(d.bits[0], '/');
    EXPECT_EQ(d.bits[1], '/');
}

TEST_F(CotCadre, TextOutsideStandsBeyondTheEndAndTheLineReachesUnderIt)
{
    const struct {
        int justif;
        P centre;
        double debut, fin;  // the dimension line once fitted under the text
    } cas[] = {
        {7, {104, 3}, 0, 107.4},   // after B
        {1, {-4, 3}, -7.4, 100},   // before A
        {5, {96, 3}, 0, 100},      // before B, inside: nothing to extend
        {3, {4, 3}, 0, 100},       // after A, inside
    };
    for (const auto& k : cas) {
        Cote d;
        d.c.justif = k.justif;
        d.c.dy = 3;
        double X = 0, Y = 0;
        construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
        // Along the line the text keeps its offset: it is not pushed further.
        EXPECT_NEAR(X, k.centre.x, kEps) << k.justif;
        EXPECT_NEAR(Y, k.centre.y, kEps) << k.justif;
        expect_pt(d.pnt, {k.centre.x - 3, 2}, "p0");
        double seg[4] = {0, 0, 100, 0};
        calc_segment_cadre_proj(1, 0, d.pnt + 6, seg);
        EXPECT_NEAR(seg[0], k.debut, kEps) << k.justif;
        EXPECT_NEAR(seg[2], k.fin, kEps) << k.justif;
        EXPECT_NEAR(seg[1], 0, kEps);
        EXPECT_NEAR(seg[3], 0, kEps);
    }
    // A slanted line is extended along its own direction.
    Cote d;
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    double a[2] = {0, 0}, b[2] = {10 * c, 10 * s}, m[2] = {5 * c, 5 * s};
    d.c.justif = 7;
    d.c.dy = 0;
    double X, Y;
    construit_texte_cote(&d.c, 10, 0, a, b, m, kPi / 6, c, s, nullptr, &X, &Y);
    EXPECT_STREQ(d.ch80, "10");
    // Text 4 long: its centre 2 + 1 past B, its box ends 0.4 further.
    EXPECT_NEAR(X, 13 * c, kEps);
    EXPECT_NEAR(Y, 13 * s, kEps);
    double seg[4] = {0, 0, 10 * c, 10 * s};
    calc_segment_cadre_proj(c, s, d.pnt + 6, seg);
    EXPECT_NEAR(seg[0], 0, kEps);
    EXPECT_NEAR(seg[1], 0, kEps);
    EXPECT_NEAR(seg[2], 15.4 * c, kEps);
    EXPECT_NEAR(seg[3], 15.4 * s, kEps);
}

TEST_F(CotCadre, TextAcrossTheLineIsPushedByItsHalfExtent)
{
    Cote d;
    d.c.justif = 2;
    d.c.dy = 5;
    double X, Y;
    construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_NEAR(X, 0, kEps);
    EXPECT_NEAR(Y, 5, kEps);
    // The same text turned by a quarter turn clears the line by half its length.
    Cote q;
    q.c.justif = 2;
    q.c.dy = 5;
    q.c.flag_texte = 2;
    q.c.anglet = kPi / 2;
    construit_texte_cote(&q.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_NEAR(X, 0, kEps);
    EXPECT_NEAR(Y, 8, kEps);
    EXPECT_DOUBLE_EQ(q.c.anglet, kPi / 2);
    expect_pt(q.pnt, {1, 5}, "p0");
    expect_pt(q.pnt + 4, {1, 11}, "p2");
    // Below the line it goes the other way.
    q.c.dy = -5;
    construit_texte_cote(&q.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_NEAR(Y, -8, kEps);
}

TEST_F(CotCadre, HalfDimensionBreaksItsLineAroundTheText)
{
    // Radius from the centre (0, 0) to the circle at (30, 0), text before the circle.
    Cote d(21);
    d.c.justif = 5;
    double O[2] = {0, 0}, Pc[2] = {30, 0}, M[2] = {15, 0}, X, Y;
    construit_texte_cote(&d.c, 30, 0, O, Pc, M, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(d.ch80, "30");
    EXPECT_NEAR(X, 27, kEps);
    EXPECT_NEAR(Y, 0, kEps);
    double(*segs)[9] = reinterpret_cast<double(*)[9]>(mallocC(2 * 9 * sizeof(double)));
    ASSERT_NE(segs, nullptr);
    const double lignes[2][4] = {{0, 0, 30, 0}, {30, -3, 30, 3}};
    for (int k = 0; k < 2; k++) {
        std::fill(segs[k], segs[k] + 9, 0.0);
        std::copy(lignes[k], lignes[k] + 4, segs[k]);
        segs[k][8] = 40 + k;  // the caller's own data beyond the points is kept
    }
    d.c.nb_seg = 2;
    int place = 2, place_arc = 0;
    double(*arcs)[9] = nullptr;
    ASSERT_EQ(calc_texte_inter_cote(&d.c, &segs, &place, &arcs, &place_arc), 0);
    // Box from 24.6 to 29.4: the radius is cut in two, the short mark beyond it stays whole.
    ASSERT_EQ(d.c.nb_seg, 3);
    ASSERT_GE(place, 3);
    const double attendu[3][4] = {{0, 0, 24.6, 0}, {29.4, 0, 30, 0}, {30, -3, 30, 3}};
    const double donnee[3] = {40, 40, 41};
    for (int k = 0; k < 3; k++) {
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(segs[k][j], attendu[k][j], kEps) << k << " " << j;
        EXPECT_EQ(segs[k][8], donnee[k]);
    }
    EXPECT_EQ(d.c.nb_arc, 0);
    EXPECT_EQ(arcs, nullptr);
    calc_maxi_mini_cote(&d.c, d.c.nb_seg, segs);
    const double fca[6] = {0, -3, 7.5, 30, 3, 7.5};
    for (int j = 0; j < 6; j++)
        EXPECT_NEAR(d.c.fca[j], fca[j], kEps) << j;
    freeC(segs, place * 9 * sizeof(double));
}

TEST_F(CotCadre, SegmentsAreBrokenAtTheBoxOrItsRoundEnds)
{
    Cote d;
    double X, Y;
    construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    const double* boite = d.pnt + 6;  // 46.6 .. 53.4 by -1.4 .. 1.4
    const struct {
        int style;
        double seg[4];
        int nb;
        double a[4], b[4];
    } cas[] = {
        {0, {0, 0, 100, 0}, 2, {0, 0, 46.6, 0}, {53.4, 0, 100, 0}},
        {0, {100, 0, 0, 0}, 2, {100, 0, 53.4, 0}, {46.6, 0, 0, 0}},
        {0, {40, 0, 50, 0}, 1, {40, 0, 46.6, 0}, {}},
        {0, {50, 0.5, 50, 10}, 1, {50, 10, 50, 1.4}, {}},
        {0, {0, -5, 0, 5}, 1, {0, -5, 0, 5}, {}},
        {0, {48, 0, 52, 0}, 1, {48, 0, 52, 0}, {}},
        {2, {0, 0, 100, 0}, 2, {0, 0, 45.2, 0}, {54.8, 0, 100, 0}},
        {4, {0, 0, 100, 0}, 2, {0, 0, 45.2, 0}, {54.8, 0, 100, 0}},
        // The straight sides of a round-ended box still cut a line across them.
        {2, {50, -10, 50, 10}, 2, {50, -10, 50, -1.4}, {50, 1.4, 50, 10}},
    };
    for (const auto& k : cas) {
        double a[4] = {}, b[4] = {};
        int nb = 0;
        texte_inter_cote_seg(k.style, boite, k.seg, &nb, a, b);
        ASSERT_EQ(nb, k.nb) << k.style << " " << k.seg[0] << "," << k.seg[1];
        for (int j = 0; j < 4; j++) {
            EXPECT_NEAR(a[j], k.a[j], 1e-7) << k.style << " piece 1 " << j;
            if (nb == 2) {
                EXPECT_NEAR(b[j], k.b[j], 1e-7) << k.style << " piece 2 " << j;
            }
        }
    }
}

TEST_F(CotCadre, ArcsAreBrokenAroundTheBoxInAngularOrder)
{
    // Text "100" centred on (0, 10): box from -3.4 to 3.4 by 8.6 to 11.4.
    Cote d;
    double a[2] = {-10, 10}, b[2] = {10, 10}, m[2] = {0, 10}, X, Y;
    construit_texte_cote(&d.c, 100, 0, a, b, m, 0, 1, 0, nullptr, &X, &Y);
    const double* boite = d.pnt + 6;
    const double y = std::sqrt(100 - 3.4 * 3.4);
    // The upper half circle of radius 10 crosses both end sides of the box.
    const double arc[6] = {10, 0, -10, 0, 0, 0};
    double o[3][6] = {};
    int nb = 0;
    texte_inter_cote_arc(0, boite, arc, &nb, o[0], o[1], o[2]);
    ASSERT_EQ(nb, 2);
    const double attendu[2][6] = {{10, 0, 3.4, y, 0, 0}, {-3.4, y, -10, 0, 0, 0}};
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 6; j++)
            EXPECT_NEAR(o[k][j], attendu[k][j], 1e-7) << k << " " << j;
    // An arc that ends inside keeps the part up to the border.
    const double bout[6] = {10, 0, 0, 10, 0, 0};
    texte_inter_cote_arc(0, boite, bout, &nb, o[0], o[1], o[2]);
    ASSERT_EQ(nb, 1);
    const double b1[6] = {10, 0, 3.4, y, 0, 0};
    for (int j = 0; j < 6; j++)
        EXPECT_NEAR(o[0][j], b1[j], 1e-7) << j;
    // An arc wholly inside or wholly away stays whole.
    for (const auto& entier : {std::vector<double>{0.5, 10, -0.5, 10, 0, 10}, std::vector<double>{20, 0, -20, 0, 0, 0}}) {
        double e[6] = {9, 9, 9, 9, 9, 9};
        texte_inter_cote_arc(0, boite, entier.data(), &nb, e, o[1], o[2]);
        EXPECT_EQ(nb, 1);
        for (int j = 0; j < 6; j++)
            EXPECT_EQ(e[j], entier[j]);
    }
    // A circle through the box twice in three turns of its arc gives three pieces: radius 10
    // around (0, 0) against a box that a long text stretches across the top and the bottom.
    Cote l;
    strcpy(l.c.prfx, "XXXXXXXXXX");
    l.c.flag_texte = 1;
    l.c.cotnom[0] = 0;
    construit_texte_cote(&l.c, 0, 0, m, m, m, 0, 1, 0, nullptr, &X, &Y);
    // Prefix and a blank: text 22 long around (0, 10); box -11.4 .. 11.4 by 8.6 .. 11.4.
    expect_pt(l.pnt + 6, {-11.4, 8.6}, "long box p0");
    const double demi[6] = {10, 0, -10, 0, 0, 0};
    texte_inter_cote_arc(0, l.pnt + 6, demi, &nb, o[0], o[1], o[2]);
    ASSERT_EQ(nb, 2);
    const double x = std::sqrt(100 - 8.6 * 8.6);
    const double c2[2][6] = {{10, 0, x, 8.6, 0, 0}, {-x, 8.6, -10, 0, 0, 0}};
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 6; j++)
            EXPECT_NEAR(o[k][j], c2[k][j], 1e-7) << k << " " << j;
}

TEST_F(CotCadre, ToleranceAndLimitTextsTakeTheirSlotsAndRaiseTheBox)
{
    // Deviations: main text with three blanks of room, slots after the value.
    Cote d;
    d.c.tl1 = 0.1;
    d.c.tl2 = -0.05;
    d.c.nb_car_ap = 2;
    d.c.flag_texte = 4;
    double X, Y;
    construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(d.ch80, "100   ");
    EXPECT_EQ(d.petit1(), "+0.1");
    EXPECT_EQ(d.petit2(), "-0.05");
    expect_pt(d.pnt, {44, -1}, "p0");
    expect_pt(d.pnt + 18, {50, 0}, "lower slot");
    expect_pt(d.pnt + 20, {50, 1}, "upper slot");
    expect_pt(d.pnt + 6, {43.6, -1.4}, "box p0");
    expect_pt(d.pnt + 8, {56.4, 2.4}, "box p1");
    expect_pt(d.pnt + 10, {56.4, -1.4}, "box p2");
    EXPECT_EQ(d.bits[0], '/');

    // Limits: stacked full-height texts, the box grown up and down.
    Cote l;
    l.c.tl1 = 0.1;
    l.c.tl2 = -0.1;
    l.c.nb_car_ap = 1;
    l.c.flag_texte = 8;
    construit_texte_cote(&l.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(l.c.cotnom, "");
    EXPECT_EQ(l.petit1(), "100.1");
    EXPECT_EQ(l.petit2(), "99.9");
    EXPECT_STREQ(l.ch80, "     ");
    EXPECT_EQ(l.bits[0], 'd');
    expect_pt(l.pnt, {45, -1}, "p0");
    expect_pt(l.pnt + 18, {45, -2}, "lower slot");
    expect_pt(l.pnt + 20, {45, 0}, "upper slot");
    expect_pt(l.pnt + 6, {44.6, -2.4}, "box p0");
    expect_pt(l.pnt + 8, {55.4, 2.4}, "box p1");

    // Limits asked with both deviations at zero: the value as usual.
    Cote z;
    z.c.flag_texte = 8;
    construit_texte_cote(&z.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(z.ch80, "100");
    EXPECT_EQ(z.petit1(), "");

    // A text of the user keeps its name and still gets its deviations.
    Cote u;
    u.c.flag_texte = 1;
    strcpy(u.c.cotnom, "D");
    u.c.tl1 = 0.5;
    u.c.tl2 = -0.5;
    u.c.nb_car_ap = 1;
    construit_texte_cote(&u.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(u.c.cotnom, "D");
    EXPECT_EQ(u.petit1(), "+0.5");
    EXPECT_EQ(u.petit2(), "-0.5");
    EXPECT_STREQ(u.ch80, "D  ");
}

TEST_F(CotCadre, SecondValueAndSuperscriptStyles)
{
    double X, Y;
    Cote s;
    construit_texte_cote(&s.c, 90, 210, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(s.ch80, "90/210");
    EXPECT_EQ(s.petit1(), "");
    EXPECT_EQ(s.petit2(), "");
    Cote e;
    e.c.flag_texte = 8;
    construit_texte_cote(&e.c, 90, 210, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_EQ(e.petit1(), "/210");
    EXPECT_EQ(e.petit2(), " 90");
    // Four blanks of room (the longer small text, full size) and stacked slots.
    EXPECT_STREQ(e.ch80, "    ");
    EXPECT_EQ(e.bits[0], 'd');

    // DIN 36;5: the millimetre digit goes up as a superscript and the box top is raised.
    Cote d;
    d.c.norme = 10;
    d.c.nb_car_ap = 1;
    construit_texte_cote(&d.c, 365, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(d.c.cotnom, "36");
    EXPECT_EQ(d.petit1(), "5");
    EXPECT_STREQ(d.ch80, "36 ");
    EXPECT_EQ(d.bits[0], 'K');
    expect_pt(d.pnt, {47, -1}, "p0");
    expect_pt(d.pnt + 18, {51, 0}, "lower slot");
    expect_pt(d.pnt + 20, {51, 1}, "upper slot");
    expect_pt(d.pnt + 8, {53.4, 2.4}, "box p1");
    expect_pt(d.pnt + 6, {46.6, -1.4}, "box p0");
    // With a second value the DIN texts read with a point.
    Cote h;
    h.c.norme = 10;
    h.c.nb_car_ap = 1;
    construit_texte_cote(&h.c, 905, 2105, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    EXPECT_STREQ(h.ch80, "90.5/2.10.5");

    // Escapes in the texts raise and lower the box; a positive slant widens its end.
    Cote x;
    x.c.flag_texte = 1;
    strcpy(x.c.cotnom, "H\\i2O\\e3");
    x.c.inclint = kPi / 4;
    construit_texte_cote(&x.c, 0, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    const double L = 2.0 * 4;  // four visible characters
    expect_pt(x.pnt, {50 - L / 2, -1}, "p0");
    expect_pt(x.pnt + 6, {50 - L / 2 - 0.4, -2.4}, "box p0");
    expect_pt(x.pnt + 8, {50 + L / 2 + 2 + 0.4, 2.4}, "box p1");
    expect_pt(x.pnt + 10, {50 + L / 2 + 2 + 0.4, -2.4}, "box p2");
    EXPECT_DOUBLE_EQ(x.reel[1], kPi / 4);
    int sup = 0, inf = 0;
    precence_caracteres_speciaux(&x.c, &sup, &inf);
    EXPECT_EQ(sup, 1);
    EXPECT_EQ(inf, 1);
}

TEST_F(CotCadre, AngularTextReadsAlongItsArcUpright)
{
    const struct {
        double phi, anglet;
    } cas[] = {{kPi / 4, 7 * kPi / 4}, {3 * kPi / 4, kPi / 4}, {5 * kPi / 4, 7 * kPi / 4}, {0, 3 * kPi / 2}};
    for (const auto& k : cas) {
        Cote d(22);
        d.c.dy = 2;
        double O[3] = {0, 0, 10}, X, Y;
        construit_texte_cote(&d.c, 45, 0, O, O, O, k.phi, 0, 0, O, &X, &Y);
        EXPECT_NEAR(X, 12 * std::cos(k.phi), kEps) << k.phi;
        EXPECT_NEAR(Y, 12 * std::sin(k.phi), kEps) << k.phi;
        EXPECT_NEAR(d.c.anglet, k.anglet, kEps) << k.phi;
        double c, s;
        EXPECT_NEAR(direction_texte_cangle(k.phi, &c, &s), k.anglet, kEps);
        EXPECT_NEAR(c, std::cos(k.anglet), kEps);
    }
    // On a reference: the point pushed out along its own radius.
    const struct {
        int justif;
        P point;
    } refs[] = {{2, {10, 0}}, {4, {0, 10}}, {6, {-10, 0}}};
    for (const auto& k : refs) {
        Cote d(22);
        d.c.justif = k.justif;
        d.c.dy = 2;
        double O[3] = {0, 0, 10}, R1[2] = {10, 0}, Rc[2] = {0, 10}, R2[2] = {-10, 0}, X, Y;
        construit_texte_cote(&d.c, 45, 0, R1, R2, Rc, 0, 0, 0, O, &X, &Y);
        const double phi = std::atan2(k.point.y, k.point.x);
        // The text reads along the arc there: nothing moves it further.
        EXPECT_NEAR(X, 12 * std::cos(phi), kEps) << k.justif;
        EXPECT_NEAR(Y, 12 * std::sin(phi), kEps) << k.justif;
    }
    // Text after the first reference: turned along the arc by its half width and half height.
    Cote d(22);
    d.c.justif = 1;
    double O[3] = {0, 0, 10}, R1[2] = {10, 0}, R2[2] = {0, 10}, X, Y;
    construit_texte_cote(&d.c, 45, 0, R1, R2, R2, 0, 0, 0, O, &X, &Y);
    // The text 4 long reads downwards at angle 0: its half extent along the tangent is 2, plus 1.
    const double f = 3.0 / 10;
    EXPECT_NEAR(X, 10 * std::cos(f), kEps);
    EXPECT_NEAR(Y, 10 * std::sin(f), kEps);
    EXPECT_NEAR(d.c.anglet, f + 3 * kPi / 2, kEps);
}

TEST_F(CotCadre, PointsInFrameAgreeWithTheFrameAxesOnRandomCases)
{
    std::mt19937 gen(1742);
    std::uniform_real_distribution<double> u(-50, 50), ang(0, 2 * kPi), len(0.5, 20);
    for (int i = 0; i < 300; i++) {
        double cadre[9];
        const double a = ang(gen), L = len(gen), H = len(gen) / 4;
        struct_cadre_text(u(gen), u(gen), a, L, H, 1, cadre);
        EXPECT_DOUBLE_EQ(cadre[8], L);
        double f[6] = {cadre[0], cadre[1], cadre[3], cadre[4], cadre[6], cadre[7]};
        for (int j = 0; j < 20; j++) {
            const double p[2] = {cadre[0] + u(gen) / 2, cadre[1] + u(gen) / 2};
            // Coordinates along the base line and the height from p0.
            const double dx = p[0] - f[0], dy = p[1] - f[1];
            const double s = dx * std::cos(a) + dy * std::sin(a), t = -dx * std::sin(a) + dy * std::cos(a);
            const bool dedans = s > 1e-6 && s < L - 1e-6 && t > 1e-6 && t < H - 1e-6;
            const bool dehors = s < -1e-6 || s > L + 1e-6 || t < -1e-6 || t > H + 1e-6;
            if (dedans) {
                EXPECT_EQ(point_dans_cadre(p, f), 1);
            }
            if (dehors) {
                EXPECT_EQ(point_dans_cadre(p, f), 0);
            }
        }
    }
}

// Every sample of a random segment that lies outside the box lies on a piece, and none strictly
// inside does.
TEST_F(CotCadre, BrokenSegmentsKeepExactlyWhatLiesOutsideOnRandomCases)
{
    std::mt19937 gen(2718);
    std::uniform_real_distribution<double> u(-20, 20), ang(0, 2 * kPi), len(2, 12);
    auto sur = [](const double* s, double x, double y) {
        const double vx = s[2] - s[0], vy = s[3] - s[1], l2 = vx * vx + vy * vy;
        if (l2 < 1e-18)
            return std::hypot(x - s[0], y - s[1]) < 1e-6;
        const double t = ((x - s[0]) * vx + (y - s[1]) * vy) / l2;
        const double px = s[0] + t * vx - x, py = s[1] + t * vy - y;
        return t >= -1e-9 && t <= 1 + 1e-9 && std::hypot(px, py) < 1e-6;
    };
    int coupes = 0;
    for (int i = 0; i < 300; i++) {
        double cadre[9];
        const double a = ang(gen), L = len(gen), H = len(gen) / 2;
        struct_cadre_text(u(gen) / 4, u(gen) / 4, a, L, H, 1, cadre);
        double f[6] = {cadre[0], cadre[1], cadre[3], cadre[4], cadre[6], cadre[7]};
        double seg[4] = {u(gen), u(gen), u(gen), u(gen)};
        double p1[4], p2[4];
        int nb = 0;
        texte_inter_cote_seg(0, f, seg, &nb, p1, p2);
        // A segment with both ends inside meets no side and is kept whole, as the drawing expects.
        const double s0[2] = {seg[0], seg[1]}, s1[2] = {seg[2], seg[3]};
        if (point_dans_cadre(s0, f) && point_dans_cadre(s1, f))
            continue;
        coupes += nb == 2;
        for (int j = 0; j <= 200; j++) {
            const double t = j / 200.0, x = seg[0] + t * (seg[2] - seg[0]), y = seg[1] + t * (seg[3] - seg[1]);
            const double dx = x - f[0], dy = y - f[1];
            const double s = dx * std::cos(a) + dy * std::sin(a), h = -dx * std::sin(a) + dy * std::cos(a);
            const bool dedans = s > 1e-6 && s < L - 1e-6 && h > 1e-6 && h < H - 1e-6;
            const bool dehors = s < -1e-6 || s > L + 1e-6 || h < -1e-6 || h > H + 1e-6;
            const bool garde = sur(p1, x, y) || (nb == 2 && sur(p2, x, y));
            if (dehors) {
                EXPECT_TRUE(garde) << i << " sample " << j;
            }
            if (dedans) {
                EXPECT_FALSE(garde) << i << " sample " << j;
            }
        }
    }
    EXPECT_GT(coupes, 10);
}

TEST_F(CotCadre, BreakingGrowsTheTablesItNeeds)
{
    Cote d;
    double X, Y;
    construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    // Tables with no spare room: every line crosses the box.
    const int ns = 3, na = 2;
    auto table = [](int n) { return reinterpret_cast<double(*)[9]>(mallocC(n * 9 * sizeof(double))); };
    double(*segs)[9] = table(ns);
    double(*arcs)[9] = table(na);
    ASSERT_NE(segs, nullptr);
    ASSERT_NE(arcs, nullptr);
    const double s[ns][4] = {{0, 0, 100, 0}, {50, -10, 50, 10}, {0, 0.5, 100, 0.5}};
    for (int k = 0; k < ns; k++) {
        std::fill(segs[k], segs[k] + 9, 0.0);
        std::copy(s[k], s[k] + 4, segs[k]);
    }
    // Circles of radius 8 around (50, -8) and (50, 8), run counter-clockwise through the box.
    const double r[na][6] = {{50, -16, 49.999999, -16, 50, -8}, {50, 0, 49.999, 0, 50, 8}};
    for (int k = 0; k < na; k++) {
        std::fill(arcs[k], arcs[k] + 9, 0.0);
        std::copy(r[k], r[k] + 6, arcs[k]);
    }
    d.c.nb_seg = ns;
    d.c.nb_arc = na;
    int place_seg = ns, place_arc = na;

    // First without memory: nothing changes.
    std::vector<double> avant_s(&segs[0][0], &segs[0][0] + 9 * ns), avant_a(&arcs[0][0], &arcs[0][0] + 9 * na);
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1u << 22; t >= 8; t /= 2)
        for (void* b; (b = mallocC(t)) != nullptr;)
            pris.emplace_back(b, t);
    double(*s0)[9] = segs;
    double(*a0)[9] = arcs;
    const int rc = calc_texte_inter_cote(&d.c, &segs, &place_seg, &arcs, &place_arc);
    testing::internal::GetCapturedStdout();
    for (const auto& [b, t] : pris)
        freeC(b, t);
    EXPECT_EQ(rc, COT_ERR_MEMOIRE);
    EXPECT_EQ(d.c.nb_seg, ns);
    EXPECT_EQ(d.c.nb_arc, na);
    EXPECT_EQ(segs, s0);
    EXPECT_EQ(arcs, a0);
    EXPECT_EQ(place_seg, ns);
    EXPECT_EQ(place_arc, na);
    EXPECT_EQ(std::vector<double>(&segs[0][0], &segs[0][0] + 9 * ns), avant_s);
    EXPECT_EQ(std::vector<double>(&arcs[0][0], &arcs[0][0] + 9 * na), avant_a);

    // With memory: each piece follows the line it comes from.
    ASSERT_EQ(calc_texte_inter_cote(&d.c, &segs, &place_seg, &arcs, &place_arc), 0);
    ASSERT_EQ(d.c.nb_seg, 6);
    ASSERT_EQ(d.c.nb_arc, 3);
    EXPECT_GE(place_seg, 6);
    EXPECT_GE(place_arc, 3);
    const double ps[6][4] = {{0, 0, 46.6, 0},   {53.4, 0, 100, 0},     {50, -10, 50, -1.4},
                             {50, 1.4, 50, 10}, {0, 0.5, 46.6, 0.5}, {53.4, 0.5, 100, 0.5}};
    for (int k = 0; k < 6; k++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(segs[k][j], ps[k][j], 1e-7) << k << " " << j;
    const double y = std::sqrt(64 - 3.4 * 3.4);
    const double pa[3][6] = {{50, -16, 53.4, -8 + y, 50, -8},
                             {46.6, -8 + y, 49.999999, -16, 50, -8},
                             {53.4, 8 - y, 46.6, 8 - y, 50, 8}};
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 6; j++)
            EXPECT_NEAR(arcs[k][j], pa[k][j], 1e-7) << k << " " << j;
    calc_maxi_mini_cote(&d.c, d.c.nb_seg, segs);
    const double fca[6] = {0, -10, 7.5, 100, 10, 7.5};
    for (int j = 0; j < 6; j++)
        EXPECT_NEAR(d.c.fca[j], fca[j], kEps) << j;
    freeC(segs, place_seg * 9 * sizeof(double));
    freeC(arcs, place_arc * 9 * sizeof(double));
}

TEST_F(CotCadre, ExtentHoldsTheEnlargedBox)
{
    Cote d;
    double X, Y;
    construit_texte_cote(&d.c, 100, 0, A, B, C, 0, 1, 0, nullptr, &X, &Y);
    double segs[1][9] = {{50, 0, 51, 0}};
    calc_maxi_mini_cote(&d.c, 1, segs);
    const double fca[6] = {46.6, -1.4, 7.5, 53.4, 1.4, 7.5};
    for (int j = 0; j < 6; j++)
        EXPECT_NEAR(d.c.fca[j], fca[j], kEps) << j;
}

TEST_F(CotCadre, ArcEndIsPushedToTheFarthestCornerOfTheText)
{
    // Arc of radius 10 from 0 to 45 degrees; a text box beyond its end, around 60 degrees.
    Cote d(22);
    d.c.justif = 0;
    double O[3] = {0, 0, 10}, X, Y;
    construit_texte_cote(&d.c, 45, 0, O, O, O, kPi / 3, 0, 0, O, &X, &Y);
    const double* f = d.pnt + 6;
    double q[4][2] = {{f[0], f[1]}, {f[4], f[5]}, {f[2], f[3]}, {f[0] + f[2] - f[4], f[1] + f[3] - f[5]}};
    double haut = 0, bas = 10;
    for (auto& p : q) {
        haut = std::max(haut, std::atan2(p[1], p[0]));
        bas = std::min(bas, std::atan2(p[1], p[0]));
    }
    double r = 0;
    calc_arc_cadre_proj(0, kPi / 4, kPi / 4, O, f, &r);
    EXPECT_NEAR(r, haut, 1e-12);
    // The start of an arc that begins after the text goes back to its nearest corner.
    calc_arc_cadre_proj(kPi / 2, kPi, kPi / 2, O, f, &r);
    EXPECT_NEAR(r, bas, 1e-12);
    // A text within the arc changes nothing.
    calc_arc_cadre_proj(0, kPi, kPi, O, f, &r);
    EXPECT_NEAR(r, kPi, 1e-12);
    double cmp1[4] = {0, 0, 0, 1}, cmp2[4] = {9, 9, 9, 2};
    EXPECT_LT(cmp_ang(cmp1, cmp2), 0);
    EXPECT_GT(cmp_ang(cmp2, cmp1), 0);
    EXPECT_EQ(cmp_ang(cmp1, cmp1), 0);
}

}  // namespace
