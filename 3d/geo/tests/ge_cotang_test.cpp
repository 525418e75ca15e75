// Angular dimensions stored with their history and rebuilt by the re-execution service: hand-made
// drawings (text inside and outside, offset_ligne_cote, extension lines, half dimensions), the
// vertex and radius of a position, extension-line starts, arc chords, lines that give no angle,
// random line pairs in every unit style against the test's own sectors, and built arrays whose
// memory is missing.
#include "ge_cotcon.h"

#include "ge_cotang.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using getest::DessinCote;
using getest::lit_dessin_cote;

struct Pt {
    double x, y;
};
Pt polaire(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

void proche(const std::vector<double>& v, const std::vector<double>& w, const std::string& quoi,
            double tol = 1e-4)
{
    ASSERT_EQ(v.size(), w.size()) << quoi;
    for (size_t i = 0; i < v.size(); i++)
        EXPECT_NEAR(v[i], w[i], tol) << quoi << " [" << i << "]";
}

class CoteAngle : public getest::Cotes {
protected:
    // An angular dimension between segment elements a and b at position angle ang and radius r,
    // the sides as the dialogue gives them.
    COTATION angulaire(int a, int b, double ang, double r, int side1, int side2)
    {
        COTATION c = record(22);
        c.typdef = 8033;
        c.nofo_exec = 499;
        c.nb_triplets = 2;
        c.t0 = ref(a);
        c.t1 = ref(b);
        c.dou[0] = ang;
        c.dou[1] = r;
        c.nb_modif = 2;
        c.mod0 = side1;
        c.mod1 = side2;
        return c;
    }
};

// The text "90" is 4 long and 2 high, its box 2.4 and 1.4 from its centre; on the arc of radius 5
// at 45 degrees the box is turned by -45 degrees and cuts the arc at 45 degrees +- asin(2.4 / 5).
const double DELTA = std::asin(0.48);
const double Q = M_PI / 4;

// Corners of a text box of centre x at distance 5 on angle a, read along the arc.
std::vector<Pt> coins(Pt x, double a)
{
    const Pt t{-std::sin(a), std::cos(a)}, n{std::cos(a), std::sin(a)};
    std::vector<Pt> v;
    for (int i : {-1, 1})
        for (int j : {-1, 1})
            v.push_back({x.x + i * 2.4 * t.x + j * 1.4 * n.x, x.y + i * 2.4 * t.y + j * 1.4 * n.y});
    return v;
}

std::vector<double> etendue(std::vector<Pt> p)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Pt q : p)
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    return {x0, y0, 0, x1, y1, 0};
}

std::vector<double> arcs(std::vector<std::pair<double, double>> v)
{
    std::vector<double> r;
    for (auto [a, b] : v) {
        const Pt s = polaire(5, a), e = polaire(5, b);
        r.insert(r.end(), {s.x, s.y, e.x, e.y, 0, 0});
    }
    return r;
}

TEST_F(CoteAngle, HandMadeDrawings)
{
    const std::vector<Pt> boite = coins(polaire(5, Q), Q);
    std::vector<Pt> avec_corde = boite;
    avec_corde.insert(avec_corde.end(), {{5, 0}, {0, 5}});
    // Justified before the start: the text stands clockwise of (5, 0), centred 0.6 rad below it.
    const double aj = -0.6, n = aj - std::atan(2.4 / 3.6);
    std::vector<Pt> dehors = coins(polaire(5, aj), aj);
    dehors.insert(dehors.end(), {polaire(5, n), {5, 0}, {0, 5}});
    std::vector<Pt> demi = boite;
    demi.insert(demi.end(), {polaire(5, Q), {0, 5}});
    struct Cas {
        const char* quoi;
        double l1[4], l2[4];
        int format, justif, trait;
        double olc;
        std::vector<double> seg, arc;
        int b3, b4;
        Pt f1, f2;
        std::vector<double> fca;
    };
    const Cas cas[] = {
        {"text inside: the arc from the start to the end, broken round the text", {0, 0, 10, 0}, {0, 0, 0, 10}, 0,
         0, 7, 0, {}, arcs({{0, Q - DELTA}, {Q + DELTA, M_PI / 2}}), 2, 2, {1, 0}, {0, 1}, etendue(avec_corde)},
        {"offset_ligne_cote: each end turned away by its angle on the arc", {0, 0, 10, 0}, {0, 0, 0, 10}, 0, 0, 7,
         1, {}, arcs({{-std::atan(0.2), Q - DELTA}, {Q + DELTA, M_PI / 2 + std::atan(0.2)}}), 2, 2, {1, 0},
         {0, 1}, etendue(avec_corde)},
        {"text outside before the start: the arc runs to the box's far corner, arrows turned", {0, 0, 10, 0},
         {0, 0, 0, 10}, 0, 7, 7, 0, {},
         arcs({{n, aj - DELTA}, {aj + DELTA, M_PI / 2}}), 2, 2, {-1, 0}, {0, -1}, etendue(dehors)},
        {"lines short of the arc: extension lines with their gap and overshoot", {2, 0, 4, 0}, {0, 2, 0, 4}, 0, 0,
         15, 0, {0, 4.5, 0, 6, 4.5, 0, 6, 0}, arcs({{0, Q - DELTA}, {Q + DELTA, M_PI / 2}}), 2, 2, {1, 0},
         {0, 1}, etendue(avec_corde)},
        {"half dimension: the start half dropped, the arc from the box to the end", {0, 0, 10, 0}, {0, 0, 0, 10},
         1, 0, 7, 0, {}, arcs({{std::atan(0.2), Q - DELTA}, {Q + DELTA, M_PI / 2}}), 2, 1, {1, 0}, {0, 1},
         etendue(demi)},
    };
    for (const Cas& k : cas) {
        const int a = segment(k.l1[0], k.l1[1], k.l1[2], k.l1[3]);
        const int b = segment(k.l2[0], k.l2[1], k.l2[2], k.l2[3]);
        COTATION c = angulaire(a, b, Q, 5, 1, -1);
        c.type_cote_format = k.format;
        c.justif = k.justif;
        c.flag_trait = k.trait;
        c.offset_ligne_cote = k.olc;
        c.offset_attache = 1;
        c.offset_retrait = 0.5;
        const DessinCote d = lit_dessin_cote(stocke(c, 499));
        ASSERT_EQ(d.r, 0) << k.quoi;
        EXPECT_EQ(d.texte, "90") << k.quoi;
        proche(d.seg, k.seg, std::string(k.quoi) + " segments");
        proche(d.arc, k.arc, std::string(k.quoi) + " arcs");
        ASSERT_EQ(d.pnt.size(), 24u) << k.quoi;
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15], d.pnt[16], d.pnt[17], d.pnt[22], d.pnt[23]},
               {0, 5, 5, 0, k.f1.x, k.f1.y, k.f2.x, k.f2.y}, std::string(k.quoi) + " arrows");
        EXPECT_EQ(d.bits[3], k.b3) << k.quoi;
        EXPECT_EQ(d.bits[4], k.b4) << k.quoi;
        proche(d.fca, k.fca, std::string(k.quoi) + " extent");
    }
}

// Arrows of the tangent-corrected kinds lean by the angle an arrow spans on the arc.
TEST_F(CoteAngle, TangentCorrectedArrows)
{
    const int a = segment(0, 0, 10, 0), b = segment(0, 0, 0, 10);
    const double beta = std::asin(3.0 / 10);
    const struct {
        int k1, k2;
        Pt f1, f2;
    } cas[] = {
        {2, 2, {1, 0}, {0, 1}},
        {50, 50, polaire(1, -beta), polaire(1, M_PI / 2 + beta)},
        {153, 153, polaire(-1, beta), polaire(1, M_PI / 2 + beta)},
        {51, 51, {1, 0}, {0, 1}},
    };
    for (const auto& k : cas) {
        COTATION c = angulaire(a, b, Q, 5, 1, -1);
        c.typfleche1 = k.k1;
        c.typfleche2 = k.k2;
        const DessinCote d = lit_dessin_cote(stocke(c, 499));
        proche({d.pnt[16], d.pnt[17], d.pnt[22], d.pnt[23]}, {k.f1.x, k.f1.y, k.f2.x, k.f2.y},
               "kinds " + std::to_string(k.k1), 1e-9);
    }
}

TEST_F(CoteAngle, VertexRadiusAndSidesOfAPosition)
{
    double h[6] = {0, 0, 0, 10, 0, 0}, v[6] = {0, 0, 0, 0, 10, 0}, hv[6] = {10, 0, 0, 20, 0, 0};
    double apart[6] = {11, 0, 0, 20, 0, 0}, par[6] = {0, 1, 0, 10, 1, 0}, nul[6] = {3, 3, 0, 3, 3, 0};
    const struct {
        const char* quoi;
        double *l1, *l2;
        double x, y, d;
        int code;
        double r, ang, rmod, angmod;
        int s1, s2;
    } cas[] = {
        {"above the lines' corner", h, v, 3, 4, 1, 0, 4, std::atan2(4, 3), 1, std::atan2(4, 3) - M_PI / 2, 1, -1},
        {"below the horizontal: text angle a quarter on, offset negated", h, v, 3, -4, 1, 0, 6,
         2 * M_PI - std::atan2(4, 3), -1, 2 * M_PI - std::atan2(4, 3) + M_PI / 2, -1, -1},
        {"collinear segments end to end: the shared end", h, hv, 10, 5, 0, 0, 5, M_PI / 2, 0, 0, 1, 1},
        {"collinear segments apart", h, apart, 10, 5, 0, 52, 0, 0, 0, 0, 0, 0},
        {"parallel lines", h, par, 10, 5, 0, 51, 0, 0, 0, 0, 0, 0},
        {"a null line", h, nul, 10, 5, 0, 66, 0, 0, 0, 0, 0, 0},
        {"a text offset as far as the vertex", h, v, 3, 4, -5, 3, 0, 0, 0, 0, 0, 0},
        {"a radius reduced to nothing", h, v, 3, 4, 5 - 0.00005, 4, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& k : cas) {
        double r = -1, a = -1, rm = -1, am = -1;
        int s1 = -2, s2 = -2;
        EXPECT_EQ(calcul_distmod_ang(k.x, k.y, k.d, k.l1, k.l2, &r, &a, &rm, &am, &s1, &s2), k.code) << k.quoi;
        proche({r, a, rm, am}, {k.r, k.ang, k.rmod, k.angmod}, k.quoi, 1e-12);
        EXPECT_EQ(s1, k.s1) << k.quoi;
        EXPECT_EQ(s2, k.s2) << k.quoi;
    }
}

TEST_F(CoteAngle, SharedEndsAndLongSegments)
{
    double a[6] = {0, 0, 0, 5, 5, 0};
    const struct {
        double b[6];
        int r, end;
    } cas[] = {
        {{0, 0, 0, 9, 1, 0}, 1, 0},
        {{5, 5, 0, 9, 1, 0}, 1, 1},
        {{9, 1, 0, 0, 0.00005, 0}, 1, 0},
        {{9, 1, 0, 5, 5, 0}, 1, 1},
        {{1, 1, 0, 9, 1, 0}, 0, -1},
    };
    for (const auto& k : cas) {
        int e = -1;
        double b[6];
        std::copy(k.b, k.b + 6, b);
        EXPECT_EQ(verif_si_adjacent(a, b, &e), k.r);
        EXPECT_EQ(e, k.end);
    }
    // Start and end both shared: the start wins.
    double b[6] = {5, 5, 0, 0, 0, 0};
    int e = -1;
    EXPECT_EQ(verif_si_adjacent(a, b, &e), 1);
    EXPECT_EQ(e, 1);  // (end, start) is tried before (start, end)
    double s[6];
    rend_seg_infini(1, 2, 2, 1, s);
    proche(std::vector<double>(s, s + 6), {1 - infiniC, 2 - infiniC / 2, 0, 1 + infiniC, 2 + infiniC / 2, 0}, "slope",
           1e-3);
    rend_seg_infini(1, 2, 0, 3, s);
    proche(std::vector<double>(s, s + 6), {1, 2 - infiniC, 0, 1, 2 + infiniC, 0}, "vertical", 1e-3);
}

TEST_F(CoteAngle, ExtensionLineStarts)
{
    double O[2] = {0, 0}, w[2] = {1, 0};
    const struct {
        const char* quoi;
        int mode;
        double a[2], line[6], r, len;
    } cas[] = {
        {"the arc point on the line", 0, {5, 0}, {0, 0, 0, 10, 0, 0}, 5, 5},
        {"the arc point on the line, mode 1: the line's length", 1, {5, 0}, {0, 0, 0, 10, 0, 0}, 5, 10},
        {"line short of the arc: its far end", 0, {5, 0}, {2, 0, 0, 4, 0, 0}, 5, 4},
        {"line short of the arc, mode 1: its near end", 1, {5, 0}, {2, 0, 0, 4, 0, 0}, 5, 2},
        {"line beyond the arc: its near end", 0, {5, 0}, {8, 0, 0, 12, 0, 0}, 5, 8},
        {"line beyond the arc, mode 1: its far end", 1, {5, 0}, {8, 0, 0, 12, 0, 0}, 5, 12},
        {"line on the other side of the vertex: its far end is behind, the near one taken", 0, {5, 0},
         {-4, 0, 0, -2, 0, 0}, 5, -2},
    };
    for (const auto& k : cas) {
        double a[2] = {k.a[0], k.a[1]}, line[6], len = -99;
        std::copy(k.line, k.line + 6, line);
        EXPECT_EQ(calc_ligne_dattache(k.mode, O, a, w, line, k.r, &len), 0);
        EXPECT_NEAR(len, k.len, 1e-12) << k.quoi;
    }
    double p[2] = {0, 0}, u[2] = {1, 0}, v[2] = {0, 1}, pa[2], pb[2], ww[2];
    // v x d u is negative here: side -1 keeps the vector, side 1 turns it back.
    calc_extrem_cot(1, p, u, v, 5, -1, pa, pb, ww);
    proche({pa[0], pa[1], pb[0], pb[1], ww[0], ww[1]}, {5, 0, -5, 0, 1, 0}, "side -1", 1e-12);
    calc_extrem_cot(1, p, u, v, 5, 1, pa, pb, ww);
    proche({pa[0], pa[1], pb[0], pb[1], ww[0], ww[1]}, {-5, 0, 5, 0, -1, 0}, "side 1", 1e-12);
    // Parallel lines in mode 2: a vector along the other line is turned back.
    calc_extrem_cot(2, p, u, u, 5, 1, pa, pb, ww);
    proche({pa[0], pa[1], ww[0]}, {-5, 0, -1}, "parallel", 1e-12);
}

TEST_F(CoteAngle, ChordsOfAnArc)
{
    double c[2] = {1, 2};
    const double D = M_PI / 180;
    const struct {
        const char* quoi;
        double a0, a1;
        std::vector<double> bouts;  // chord ends after the first start
    } cas[] = {
        {"350 to 370 degrees: through the point at 2 pi", 350 * D, 370 * D,
         {1 + 3, 2, 1 + 3 * std::cos(10 * D), 2 + 3 * std::sin(10 * D)}},
        {"10 to 200 degrees: through the quarter points", 10 * D, 200 * D,
         {1, 5, -2, 2, 1 + 3 * std::cos(200 * D), 2 + 3 * std::sin(200 * D)}},
        {"within a quarter: one chord", 10 * D, 80 * D, {1 + 3 * std::cos(80 * D), 2 + 3 * std::sin(80 * D)}},
        {"from below 0: through the point at 0", -20 * D, 20 * D,
         {4, 2, 1 + 3 * std::cos(20 * D), 2 + 3 * std::sin(20 * D)}},
    };
    for (const auto& k : cas) {
        double segs[12][9] = {};
        int n = 2;
        segs[1][0] = 77;
        ASSERT_EQ(decompo_simple_arc(c, 3, k.a0, k.a1, &n, segs), 0);
        ASSERT_EQ(n, 2 + int(k.bouts.size() / 2)) << k.quoi;
        EXPECT_EQ(segs[1][0], 77) << k.quoi;
        double x = 1 + 3 * std::cos(k.a0), y = 2 + 3 * std::sin(k.a0);
        for (int i = 2; i < n; i++) {
            const double* f = k.bouts.data() + 2 * (i - 2);
            proche({segs[i][0], segs[i][1], segs[i][2], segs[i][3]}, {x, y, f[0], f[1]}, k.quoi, 1e-12);
            x = f[0], y = f[1];
        }
    }
    // From a record: the text angle stretches the chords when the text is outside.
    double arc[9] = {0, 0, 2, 0, 0, 0, 0.5, 1.0, 1.5};
    for (int dehors : {0, 1}) {
        double segs[10][9] = {};
        int n = 0;
        cree_seg_decomp_arc(dehors, arc, &n, segs);
        ASSERT_EQ(n, 1);
        EXPECT_NEAR(segs[0][2], 2 * std::cos(dehors ? 1.5 : 1.0), 1e-12);
    }
    arc[8] = 0.2;
    double segs[10][9] = {};
    int n = 0;
    cree_seg_decomp_arc(1, arc, &n, segs);
    EXPECT_NEAR(segs[0][0], 2 * std::cos(0.2), 1e-12);
    EXPECT_NEAR(segs[0][2], 2 * std::cos(1.0), 1e-12);
}

// Lines that give no angle: 51 whatever the reason; the element keeps its history, no drawing,
// and no longer exists.
TEST_F(CoteAngle, LinesWithoutAnAngle)
{
    const struct {
        const char* quoi;
        double l2[4];
        int code;
    } cas[] = {
        {"collinear segments that touch: a straight angle at the shared end", {10, 0, 20, 0}, 0},
        {"collinear segments apart", {11, 0, 20, 0}, 51},
        {"parallel segments", {0, 1, 10, 1}, 51},
    };
    for (const auto& k : cas) {
        const int a = segment(0, 0, 10, 0), b = segment(k.l2[0], k.l2[1], k.l2[2], k.l2[3]);
        int r = -1;
        COTATION c = angulaire(a, b, M_PI / 2, 5, 1, 1);
        const auto blocs = getest::etat_allocateur();
        const int n = stocke(c, 499, &r);
        EXPECT_EQ(r, k.code) << k.quoi;
        const DessinCote d = lit_dessin_cote(n);
        if (k.code == 0) {
            EXPECT_EQ(d.texte, "180") << k.quoi;
            proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15]}, {5, 0, 15, 0}, k.quoi);
            continue;
        }
        EXPECT_EQ(d.r, 1) << k.quoi;
        EXPECT_EQ(l_exis(n), 0) << k.quoi;
        EXPECT_EQ(l_type(n), 22) << k.quoi;
        EXPECT_NE(getest::histoire(n).find("e8033 e499 e2"), std::string::npos) << k.quoi;
        (void)blocs;
    }
}

// The value shown in a unit style, read back as degrees; NaN when the text does not parse.
double en_degres(int norme, const std::string& t)
{
    std::vector<double> v;
    for (size_t i = 0; i < t.size();) {
        if (isdigit(static_cast<unsigned char>(t[i]))) {
            size_t k = 0;
            v.push_back(std::stod(t.substr(i), &k));
            i += k;
        } else {
            i++;
        }
    }
    auto a = [&](size_t i) { return i < v.size() ? v[i] : 0.0; };
    switch (norme) {
    case 0:
    case 11:
        return a(0);
    case 12:
    case 20:
        return a(0) + a(1) / 60 + a(2) / 3600;
    case 13:
        return t.back() == 'r' ? a(0) * 180 / M_PI : NAN;
    case 14:
        return t.back() == 'g' ? a(0) * 180 / 200 : NAN;
    case 15:
        // Bearing of the angle from the east: N d E below 90 degrees, N d O up to 180.
        return t.find('E') != std::string::npos ? 90 - (a(0) + a(1) / 60 + a(2) / 3600)
                                                 : 90 + a(0) + a(1) / 60 + a(2) / 3600;
    case 17:
        return t.find('h') != std::string::npos ? a(0) : NAN;
    case 18:
        return t.find("mn") != std::string::npos ? a(0) / 60 : NAN;
    case 19:
        return t.back() == 's' ? a(0) / 3600 : NAN;
    case 21:
        return t.find("ch") != std::string::npos ? a(0) / 36 : NAN;
    }
    return NAN;
}

// Random line pairs: the arc spans the sector between the rays around the position, its value in
// each unit style is the sector's width, the arrows stand on the rays at the radius.
TEST_F(CoteAngle, RandomLinePairsInEveryUnitStyle)
{
    std::mt19937 g(118);
    std::uniform_real_distribution<double> u(-300, 300), ang(0, 2 * M_PI), ray(5, 80), lon(1, 100);
    const int normes[] = {0, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
    const double tol[] = {0.006, 0.006, 0.0006, 0.06, 0.0006, 0.0006, 0.006, 0.0002, 0.000002, 0.0006, 0.0002};
    int essais = 0;
    for (int i = 0; essais < 110; i++) {
        const int s = essais % 11;
        const double ix = u(g), iy = u(g), al = ang(g), be = ang(g), th = ang(g), r = ray(g);
        // Rays: the lines through the vertex, kept apart and away from the position.
        double rays[4] = {al, al + M_PI, be, be + M_PI};
        for (double& x : rays)
            x = std::fmod(x, 2 * M_PI);
        std::sort(rays, rays + 4);
        bool net = std::fabs(std::sin(al - be)) > 0.05;
        for (double x : rays)
            net = net && std::fabs(std::sin(x - th)) > 0.02;
        if (!net)
            continue;
        essais++;
        double bas = -1, haut = -1;
        for (int k = 0; k < 4; k++) {
            const double x0 = rays[k], x1 = k == 3 ? rays[0] + 2 * M_PI : rays[k + 1];
            double t = th < x0 ? th + 2 * M_PI : th;
            if (t >= x0 && t < x1)
                bas = x0, haut = x1;
        }
        ASSERT_GE(bas, 0);
        auto ligne = [&](double a) {
            const double l0 = lon(g), l1 = lon(g) + r;
            return segment(ix - l0 * std::cos(a), iy - l0 * std::sin(a), ix + l1 * std::cos(a), iy + l1 * std::sin(a));
        };
        const int a = ligne(al), b = ligne(be);
        const Pt W = polaire(r, th);
        auto cote = [&](double a) { return std::cos(a) * W.y - std::sin(a) * W.x >= 0 ? 1 : -1; };
        COTATION c = angulaire(a, b, th, r, cote(al), cote(be));
        c.norme = normes[s];
        c.nb_car_ap = 2;
        const DessinCote d = lit_dessin_cote(stocke(c, 499));
        ASSERT_EQ(d.r, 0);
        const double largeur = (haut - bas) * 180 / M_PI;
        EXPECT_NEAR(en_degres(c.norme, d.texte), largeur, tol[s] * std::max(1.0, largeur / 100))
            << "style " << c.norme << " text [" << d.texte << "] case " << i;
        const Pt p2 = polaire(r, bas), p1 = polaire(r, haut);
        proche({d.pnt[12], d.pnt[13], d.pnt[14], d.pnt[15]}, {ix + p1.x, iy + p1.y, ix + p2.x, iy + p2.y},
               "arrows, case " + std::to_string(i), 1e-6);
        // The arc's pieces lie on the circle within the sector.
        for (size_t k = 0; k + 5 < d.arc.size(); k += 6)
            for (int e : {0, 2}) {
                const double x = d.arc[k + e] - ix, y = d.arc[k + e + 1] - iy;
                EXPECT_NEAR(std::hypot(x, y), r, 1e-6);
                double t = std::atan2(y, x);
                while (t < bas - 1e-7)
                    t += 2 * M_PI;
                EXPECT_LE(t, haut + 1e-7) << "case " << i;
            }
    }
}

// The measured circle and lines change and the dimensions are rebuilt: they follow.
TEST_F(CoteAngle, DimensionsFollowTheirChangedElements)
{
    const int o = cercle(0, 0, 5), a = segment(0, 0, 10, 0), b = segment(0, 0, 0, 10);
    COTATION d = record(21);
    d.nb_triplets = 1;
    d.t0 = ref(o);
    const int nd = stocke(d, 425);
    COTATION c = angulaire(a, b, Q, 5, 1, -1);
    const int nc = stocke(c, 499);
    EXPECT_EQ(lit_dessin_cote(nd).texte, "10");
    EXPECT_EQ(lit_dessin_cote(nc).texte, "90");
    coords(o, {1, 2, 0, 1, 2, 0, -7, 2, 0});
    coords(b, {0, 0, 0, 10, 10 * std::sqrt(3.0), 0});
    EXPECT_EQ(exec_cote(9002, nd), 0);
    EXPECT_EQ(exec_cote(9002, nc), 0);
    const DessinCote dd = lit_dessin_cote(nd), dc = lit_dessin_cote(nc);
    EXPECT_EQ(dd.texte, "16");
    proche({dd.pnt[12], dd.pnt[13], dd.pnt[14], dd.pnt[15]}, {-15, 2, 1, 2}, "diameter");
    EXPECT_EQ(dc.texte, "60");
    proche({dc.pnt[12], dc.pnt[13], dc.pnt[14], dc.pnt[15]}, {2.5, 2.5 * std::sqrt(3.0), 5, 0}, "angle");
}

// The built arrays that cannot be had: 6, the element no longer exists, its history and its
// former drawing as they were, every block given back.
TEST_F(CoteAngle, ArraysWithoutMemoryGiveSixAndClearExistence)
{
    const int a = segment(2, 0, 4, 0), b = segment(0, 2, 0, 4);
    COTATION c = angulaire(a, b, Q, 5, 1, -1);
    c.offset_attache = 1;
    const int n = stocke(c, 499);
    const DessinCote avant = lit_dessin_cote(n);
    ASSERT_EQ(avant.seg.size(), 8u);
    ASSERT_EQ(avant.arc.size(), 12u);
    // The point array, the working segments and arcs, the segment and arc arrays, the extent's
    // table.
    sans_memoire(499, n, 6);
}

}  // namespace
