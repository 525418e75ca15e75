// Hatch drawing: line hatches sent to the recording DWG output, checked against an even-odd
// scanline of our own on seeded concave contours (pieces inside, ends on the contour, spacing
// the pitch, nothing missing); the touching cases of the crossing rules; refusals; colour and
// character hatches; and hatch elements drawn on the X server, read back with XGetImage.
#include "ge_screen.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <random>

#include "bd_elr.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "zvdwg.h"
#include "ge_dwg.h"
#include "ge_hac.h"
#include "ge_rgn.h"
#include "ge_tra.h"
#include "gr_fon.h"

using getest::oublie_entites_dwg;
using getest::nb_lignes_dwg;
using getest::ligne_dwg;
using getest::nb_remplissages_dwg;

// The fill calls of the colour hatch, counted before the export's fill (which writes nothing).
extern "C" void __real__Z15dwgfillpolygonePdi(double* pts, int n);
extern "C" void __wrap__Z15dwgfillpolygonePdi(double* pts, int n)
{
    getest::SortieDwg::la().remplissages++;
    __real__Z15dwgfillpolygonePdi(pts, n);
}

namespace {

using Poly = std::vector<double>;
struct Seg {
    double a[3], b[3];
};

Poly ferme(std::vector<std::array<double, 2>> v, double z = 0)
{
    Poly p;
    v.push_back(v.front());
    for (auto& q : v) p.insert(p.end(), {q[0], q[1], z});
    return p;
}

std::array<double, 6> boite(const Poly& p)
{
    std::array<double, 6> b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (size_t i = 0; i < p.size(); i += 3)
        for (int c = 0; c < 3; c++) b[c] = std::min(b[c], p[i + c]), b[3 + c] = std::max(b[3 + c], p[i + c]);
    return b;
}

bool pair_impair(const Poly& p, double x, double y)
{
    bool in = false;
    for (size_t i = 3; i < p.size(); i += 3) {
        const double x1 = p[i - 3], y1 = p[i - 2], x2 = p[i], y2 = p[i + 1];
        if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * (x2 - x1) / (y2 - y1)) in = !in;
    }
    return in;
}

double distance_bord(const Poly& p, double x, double y)
{
    double d = 1e300;
    for (size_t i = 3; i < p.size(); i += 3) {
        const double ax = p[i - 3], ay = p[i - 2], bx = p[i] - ax, by = p[i + 1] - ay;
        const double l = bx * bx + by * by;
        const double t = std::clamp(l > 0 ? ((x - ax) * bx + (y - ay) * by) / l : 0.0, 0.0, 1.0);
        d = std::min(d, std::hypot(x - ax - t * bx, y - ay - t * by));
    }
    return d;
}

// Length of the line of unit normal n at offset d (n . X = d) inside the contour: the crossings
// of the edges sorted along the line and taken in pairs.
double longueur_dedans(const Poly& p, double nx, double ny, double d)
{
    std::vector<double> t;
    for (size_t i = 3; i < p.size(); i += 3) {
        const double s1 = nx * p[i - 3] + ny * p[i - 2] - d, s2 = nx * p[i] + ny * p[i + 1] - d;
        if ((s1 > 0) == (s2 > 0)) continue;
        const double f = s1 / (s1 - s2);
        const double x = p[i - 3] + f * (p[i] - p[i - 3]), y = p[i - 2] + f * (p[i + 1] - p[i - 2]);
        t.push_back(-ny * x + nx * y);
    }
    std::sort(t.begin(), t.end());
    double l = 0;
    for (size_t k = 0; k + 1 < t.size(); k += 2) l += t[k + 1] - t[k];
    return l;
}

Poly etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
{
    std::uniform_real_distribution<double> r(r0, r1);
    std::vector<std::array<double, 2>> v;
    for (int k = 0; k < n; k++) {
        const double a = 2 * M_PI * k / n, q = r(g);
        v.push_back({cx + q * std::cos(a), cy + q * std::sin(a)});
    }
    return ferme(v);
}

std::vector<Seg> lignes_dwg()
{
    std::vector<Seg> v(static_cast<size_t>(nb_lignes_dwg()));
    for (int i = 0; i < nb_lignes_dwg(); i++) ligne_dwg(i, v[size_t(i)].a, v[size_t(i)].b);
    return v;
}

class Hachure : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        oublie_entites_dwg();
    }
    void TearDown() override
    {
        oublie_entites_dwg();
        Screen::TearDown();
    }
    // Line hatching into the DWG output; its result.
    static int dwg(Poly& p, double angle, double pas, const double* ref)
    {
        auto b = boite(p);
        double r[3] = {ref[0], ref[1], 0};
        return dessin_hachure_direct(-2, 0, b.data(), r, pas, angle, 0, 0, nullptr, 0,
                                     int(p.size() / 3), p.data());
    }
    static ETAT_ALLOC allocateur()
    {
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        return e;
    }
    static bool meme_allocateur(const ETAT_ALLOC& a, const ETAT_ALLOC& b)
    {
        return a.nb_trous == b.nb_trous && a.plus_grand_trou == b.plus_grand_trou && a.reste == b.reste &&
               a.nb_incr == b.nb_incr;
    }
    // A hatch element of plane 0 over contour p.
    static int element_hachure(const Poly& p, int type, double pas, double angle, double taille = 0,
                               char car = 0, const double* ref = nullptr)
    {
        const int n = aj_bdd_elt();
        e_type(41, n);
        e_plan(0, n);
        cre_hac(n);
        e_hac_type(type, n);
        double r[3] = {ref ? ref[0] : p[0], ref ? ref[1] : p[1], 0};
        e_hac_point(r, n);
        e_hac_pas(pas, n);
        e_hac_angle(angle, n);
        e_hac_taille(taille, n);
        e_hac_char(car, n);
        auto b = boite(p);
        e_tabfca(3, 2, b.data(), n);
        e_tabelt(3, int32_t(p.size() / 3), p.data(), n);
        e_color(3, n);
        e_exis(n);
        e_stock(n);
        return n;
    }
    // The pixels that a drawing lights, as (x, y up) in the window.
    std::vector<std::pair<int, int>> allumes(const std::function<void()>& dessin)
    {
        settle();
        const auto avant = grab(fen_);
        dessin();
        settle();
        const auto apres = grab(fen_);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        std::vector<std::pair<int, int>> lit;
        for (size_t k = 0; k < apres.size(); k++)
            if (apres[k] != avant[k]) lit.push_back({int(k % size_t(a.width)), a.height - 1 - int(k / size_t(a.width))});
        return lit;
    }
};

// Seeded concave contours at seeded angles and pitches: every piece lies inside (midpoint by
// our even-odd test), ends on the contour, runs along the hatch direction on a line in step
// with the reference point, and the pieces of each line cover what our scanline finds inside.
TEST_F(Hachure, LinePiecesAgainstAnEvenOddScanline)
{
    std::mt19937 g(2024);
    std::uniform_real_distribution<double> ang(-400, 400), pas(0.4, 2.5), u(-3, 3);
    int pieces = 0;
    for (int k = 0; k < 60; k++) {
        Poly p = etoile(g, 5 + k % 40, u(g), u(g), 3, 12);
        double a = k % 10 == 0 ? 0 : k % 10 == 1 ? -90 : k % 10 == 2 ? 45 : k % 10 == 3 ? -45 : ang(g);
        const double pitch = pas(g), ref[2] = {u(g) * 5, u(g) * 5};
        oublie_entites_dwg();
        const ETAT_ALLOC avant = allocateur();
        ASSERT_EQ(dwg(p, a, pitch, ref), 0) << k;
        EXPECT_TRUE(meme_allocateur(avant, allocateur())) << k << ": the crossing buffer is given back";
        // The direction as drawn: a in [-90, 90).
        double an = std::fmod(a, 180.0);
        if (an >= 90) an -= 180;
        if (an < -90) an += 180;
        const double r = an * M_PI / 180, dx = std::cos(r), dy = std::sin(r), nx = -dy, ny = dx;
        const auto b = boite(p);
        // Offsets of the lines: in step with the reference point, except the horizontal and
        // vertical lines, which start at the box minimum plus the remainder.
        double base = nx * ref[0] + ny * ref[1];
        if (an == 0) base = b[1] + pitch * (std::fabs(b[1] - ref[1]) / pitch - std::trunc(std::fabs(b[1] - ref[1]) / pitch));
        if (an == -90) base = b[0] + pitch * (std::fabs(b[0] - ref[0]) / pitch - std::trunc(std::fabs(b[0] - ref[0]) / pitch));
        std::map<long, double> par_ligne;
        for (const Seg& s : lignes_dwg()) {
            const double mx = (s.a[0] + s.b[0]) / 2, my = (s.a[1] + s.b[1]) / 2;
            EXPECT_TRUE(pair_impair(p, mx, my)) << k;
            EXPECT_LT(distance_bord(p, s.a[0], s.a[1]), 1e-6) << k;
            EXPECT_LT(distance_bord(p, s.b[0], s.b[1]), 1e-6) << k;
            const double lx = s.b[0] - s.a[0], ly = s.b[1] - s.a[1], l = std::hypot(lx, ly);
            EXPECT_LT(std::fabs(lx * nx + ly * ny) / l, 1e-9) << k << ": along the hatch direction";
            const double q = (nx * s.a[0] + ny * s.a[1] - base) / pitch;
            EXPECT_NEAR(q, std::round(q), 1e-6) << k << ": on a line of the pitch";
            EXPECT_EQ(s.a[2], p[2]);
            par_ligne[std::lround(q)] += l;
            pieces++;
        }
        // Every line of the pitch over the contour: drawn length = length inside.
        for (long j = -200; j <= 200; j++) {
            const double d = base + j * pitch;
            const double want = longueur_dedans(p, nx, ny, d);
            const auto it = par_ligne.find(j);
            const double got = it == par_ligne.end() ? 0 : it->second;
            if (want > 0 || got > 0) {
                EXPECT_NEAR(got, want, 1e-6) << k << " line " << j << " angle " << a;
            }
        }
    }
    EXPECT_GT(pieces, 1000);
}

// Hatch lines through contour vertices and along edges, in the four directions.
TEST_F(Hachure, LinesThroughVerticesAndAlongEdges)
{
    struct Cas {
        const char* quoi;
        std::vector<std::array<double, 2>> contour;
        double angle, pas, ref[2];
        std::vector<std::array<double, 4>> pieces;  // in order of drawing
    } cases[] = {
        {"along the bottom and top edges", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, 5, {0, 0},
         {{0, 0, 10, 0}, {0, 5, 10, 5}, {0, 10, 10, 10}}},
        {"vertical along the sides", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -90, 5, {0, 0},
         {{0, 0, 0, 10}, {5, 0, 5, 10}, {10, 0, 10, 10}}},
        // A diamond: the lines through its top and bottom vertices only touch it; the middle one
        // goes through two vertices where it crosses.
        {"touching at the tips of a diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, 0, 5, {0, 0},
         {{0, 5, 10, 5}}},
        // A chevron whose reflex vertex (5, 5) lies on the line y = 5: the line only touches the
        // contour there and goes on; the line along the top touches the two tips only.
        {"touching at a reflex vertex", {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}, 0, 5, {0, 0},
         {{0, 0, 10, 0}, {0, 5, 10, 5}}},
        {"oblique lines through two corners", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -45, 10 / std::sqrt(2.0), {0, 10},
         {{0, 10, 10, 0}}},
    };
    for (auto& c : cases) {
        Poly p = ferme(c.contour);
        oublie_entites_dwg();
        EXPECT_EQ(dwg(p, c.angle, c.pas, c.ref), 0) << c.quoi;
        const auto l = lignes_dwg();
        ASSERT_EQ(l.size(), c.pieces.size()) << c.quoi;
        for (size_t i = 0; i < l.size(); i++) {
            const auto& w = c.pieces[i];
            const bool droit = std::fabs(l[i].a[0] - w[0]) < 1e-6 && std::fabs(l[i].a[1] - w[1]) < 1e-6 &&
                               std::fabs(l[i].b[0] - w[2]) < 1e-6 && std::fabs(l[i].b[1] - w[3]) < 1e-6;
            const bool inverse = std::fabs(l[i].b[0] - w[0]) < 1e-6 && std::fabs(l[i].b[1] - w[1]) < 1e-6 &&
                                 std::fabs(l[i].a[0] - w[2]) < 1e-6 && std::fabs(l[i].a[1] - w[3]) < 1e-6;
            EXPECT_TRUE(droit || inverse) << c.quoi << " piece " << i << ": " << l[i].a[0] << "," << l[i].a[1]
                                          << " " << l[i].b[0] << "," << l[i].b[1];
        }
    }
}

// 90, 270 and -450 draw as -90; 180 and -360 as 0; 405 as 45.
TEST_F(Hachure, AnglesFoldIntoOneHalfTurn)
{
    std::mt19937 g(9);
    Poly p = etoile(g, 17, 0, 0, 4, 9);
    const double ref[2] = {0.3, -0.7};
    auto dessin = [&](double a) {
        oublie_entites_dwg();
        EXPECT_EQ(dwg(p, a, 0.7, ref), 0) << a;
        return lignes_dwg();
    };
    auto memes = [](const std::vector<Seg>& x, const std::vector<Seg>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); i++)
            for (int c = 0; c < 3; c++)
                if (std::fabs(x[i].a[c] - y[i].a[c]) > 1e-9 || std::fabs(x[i].b[c] - y[i].b[c]) > 1e-9) return false;
        return true;
    };
    struct { double a, comme; } cases[] = {{90, -90}, {270, -90}, {-450, -90}, {180, 0}, {-360, 0}, {405, 45}, {-135, 45}};
    for (auto c : cases) {
        const auto w = dessin(c.comme);
        EXPECT_FALSE(w.empty());
        EXPECT_TRUE(memes(dessin(c.a), w)) << c.a << " as " << c.comme;
    }
}

// Bad contours and pitches not above tolC are refused with 1 before anything is drawn or taken.
TEST_F(Hachure, RefusalsDrawNothing)
{
    Poly carre = ferme({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Poly ouvert(carre.begin(), carre.end() - 3);
    Poly deux = {0, 0, 0, 0, 0, 0};
    const double ref[2] = {0, 0};
    struct { const char* quoi; Poly* p; double pas; int r; } cases[] = {
        {"open contour", &ouvert, 1, 1},
        {"two points", &deux, 1, 1},
        {"pitch 0", &carre, 0, 1},
        {"pitch tolC", &carre, 0.0001, 1},
        {"negative pitch", &carre, -1, 1},
        {"pitch just above tolC", &carre, 0.5, 0},
    };
    for (auto& c : cases) {
        oublie_entites_dwg();
        const ETAT_ALLOC avant = allocateur();
        auto b = boite(*c.p);
        double r[3] = {ref[0], ref[1], 0};
        EXPECT_EQ(dessin_hachure_ligne(c.p->data(), int(c.p->size() / 3), b.data(), 0, r, 30, c.pas, -2), c.r) << c.quoi;
        EXPECT_TRUE(meme_allocateur(avant, allocateur())) << c.quoi;
        if (c.r) {
            EXPECT_EQ(nb_lignes_dwg(), 0) << c.quoi;
        } else {
            EXPECT_GT(nb_lignes_dwg(), 0) << c.quoi;
        }
    }
    // The character size the same way.
    oublie_entites_dwg();
    double r[3] = {0, 0, 0};
    auto b = boite(carre);
    for (double t : {0.0, 0.0001, -2.0})
        EXPECT_EQ(dessin_hachure_text(carre.data(), int(carre.size() / 3), b.data(), 0, r, 0, 'A', t, -2), 1) << t;
    EXPECT_EQ(nb_lignes_dwg(), 0);
    // An unknown kind, and a contour too short for its box.
    EXPECT_EQ(dessin_hachure_direct(-2, 3, b.data(), r, 1, 0, 0, 0, nullptr, 0, int(carre.size() / 3), carre.data()), 2);
    EXPECT_EQ(dessin_hachure_direct(-2, 0, nullptr, r, 1, 0, 0, 0, nullptr, 0, 2, carre.data()), 2);
    EXPECT_EQ(dessin_hachure_direct(-2, 0, nullptr, r, 1, 0, 0, 0, nullptr, 0, int(carre.size() / 3), carre.data()), 0);
}

// A line with more than 1000 crossings ends the hatching with 1; the lines before it stay.
TEST_F(Hachure, TooManyCrossingsStopTheHatching)
{
    // Teeth along x from y = 0 up to y = 10 to 20: the lines below y = 10 cross twice, the
    // lines above cross 1202 times.
    std::vector<std::array<double, 2>> v = {{0, 0}, {602, 0}};
    for (int k = 601; k >= 1; k--) v.push_back({k + 0.5, 20}), v.push_back({double(k), 10});
    v.push_back({0, 10});
    Poly p = ferme(v);
    const double ref[2] = {0, 0.5};
    const ETAT_ALLOC avant = allocateur();
    EXPECT_EQ(dwg(p, 0, 1, ref), 1);
    EXPECT_TRUE(meme_allocateur(avant, allocateur()));
    const auto l = lignes_dwg();
    ASSERT_EQ(l.size(), 10u);
    for (size_t i = 0; i < l.size(); i++) EXPECT_NEAR(l[i].a[1], 0.5 + double(i), 1e-9);
}

// The colour hatch: no entity in the DWG output, the fill call counted; in the window a square
// inside is filled where it is, one across the border clipped to the window, one outside gives
// -1 and draws nothing.
TEST_F(Hachure, ColourFill)
{
    Poly carre = ferme({{100, 100}, {160, 100}, {160, 150}, {100, 150}});
    auto b = boite(carre);
    EXPECT_EQ(dessin_hachure_couleur(carre.data(), int(carre.size() / 3), b.data(), 0, -2), 0);
    EXPECT_EQ(nb_remplissages_dwg(), 1);
    EXPECT_EQ(nb_lignes_dwg(), 0);
    // Seven points: the copy is a block of its own.
    Poly sept = ferme({{100, 100}, {130, 90}, {160, 100}, {170, 125}, {160, 150}, {100, 150}, {95, 125}});
    auto b7 = boite(sept);
    EXPECT_EQ(dessin_hachure_couleur(sept.data(), int(sept.size() / 3), b7.data(), 0, -2), 0);
    EXPECT_EQ(nb_remplissages_dwg(), 2);

    const int n = element_hachure(carre, 1, 0, 0);
    auto lit = allumes([&] { pleltgeo_c(fen_, n, 0, 0); });
    EXPECT_GT(lit.size(), 2500u);
    for (auto [x, y] : lit) {
        EXPECT_TRUE(x >= 99 && x <= 161 && y >= 99 && y <= 151) << x << "," << y;
    }
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    const double w = a.width;
    Poly bord = ferme({{w - 30, 40}, {w + 200, 40}, {w + 200, 80}, {w - 30, 80}});
    const int m = element_hachure(bord, 1, 0, 0);
    lit = allumes([&] { pleltgeo_c(fen_, m, 0, 0); });
    EXPECT_GT(lit.size(), 30u * 38u);
    for (auto [x, y] : lit) {
        EXPECT_TRUE(x >= w - 31 && y >= 39 && y <= 81) << x << "," << y;
    }
    Poly dehors = ferme({{w + 100, 40}, {w + 200, 40}, {w + 200, 80}});
    auto bd = boite(dehors);
    EXPECT_EQ(dessin_hachure_couleur(dehors.data(), int(dehors.size() / 3), bd.data(), 0, fen_), -1);
}

// A line hatch element drawn in the window: the lit pixels lie on the hatch lines inside the
// contour, and each line is lit across the contour.
TEST_F(Hachure, LineHatchOnTheScreen)
{
    // An L-shaped contour, horizontal lines every 10 pixels from y = 105.
    Poly l = ferme({{100, 100}, {300, 100}, {300, 160}, {180, 160}, {180, 260}, {100, 260}});
    const double ref[2] = {0, 105};
    const int n = element_hachure(l, 0, 10, 0, 0, 0, ref);
    const auto lit = allumes([&] { pleltgeo_c(fen_, n, 0, 0); });
    ASSERT_FALSE(lit.empty());
    std::map<int, int> par_rangee;
    for (auto [x, y] : lit) {
        EXPECT_TRUE(pair_impair(l, x, y) || distance_bord(l, x, y) <= 1.5) << x << "," << y;
        par_rangee[y]++;
    }
    for (int y = 105; y < 260; y += 10) {
        const int attendu = y < 160 ? 200 : 80;
        int compte = 0;
        for (int dy = -1; dy <= 1; dy++) compte = std::max(compte, par_rangee[y + dy]);
        EXPECT_GE(compte, attendu - 2) << "row " << y;
    }
    // Rows between hatch lines stay dark.
    for (int y = 110; y < 258; y += 10) EXPECT_EQ(par_rangee[y], 0) << "row " << y;
    // The same element to the DWG output: the element's own coordinates.
    oublie_entites_dwg();
    EXPECT_EQ(dessin_hachure(-2, n), 0);
    EXPECT_EQ(nb_lignes_dwg(), 16);
    // Not a hatch: 2, nothing drawn.
    const int s = segment(0, 0, 0, 10, 10, 0);
    EXPECT_EQ(dessin_hachure(-2, s), 2);
    EXPECT_EQ(nb_lignes_dwg(), 16);
}

// Character hatching: every stroke piece inside the contour, cells across the contour clipped
// to it, and the label size and direction as they were.
TEST_F(Hachure, CharacterHatch)
{
    ASSERT_NE(englabel, nullptr);
    std::mt19937 g(31);
    Poly p = etoile(g, 23, 200, 200, 40, 90);
    auto b = boite(p);
    // A first run loads the default font once for all.
    {
        double r[3] = {0, 0, 0};
        dessin_hachure_direct(-2, 2, b.data(), r, 0, 0, 12, 'H', nullptr, 0, int(p.size() / 3), p.data());
    }
    const double h0 = hauteurlabel, l0 = largeurlabel, c0 = cosinuslabel, s0 = sinuslabel;
    for (double angle : {15.0, 0.0, 30.0, -120.0, 200.0, 90.0}) {
        oublie_entites_dwg();
        double r[3] = {angle == 15 ? 0.0 : 203, angle == 15 ? 0.0 : 197, 0};
        const ETAT_ALLOC avant = allocateur();
        EXPECT_EQ(dessin_hachure_direct(-2, 2, b.data(), r, 0, angle, 12, 'H', nullptr, 0, int(p.size() / 3), p.data()), 0)
            << angle;
        EXPECT_TRUE(meme_allocateur(avant, allocateur())) << angle;
        const auto l = lignes_dwg();
        EXPECT_GT(l.size(), 60u) << angle;
        for (const Seg& s : l) {
            const double mx = (s.a[0] + s.b[0]) / 2, my = (s.a[1] + s.b[1]) / 2;
            EXPECT_TRUE(pair_impair(p, mx, my) || distance_bord(p, mx, my) < 1e-6) << angle;
            for (const double* q : {s.a, s.b})
                EXPECT_TRUE(pair_impair(p, q[0], q[1]) || distance_bord(p, q[0], q[1]) < 1e-6) << angle;
        }
        EXPECT_EQ(hauteurlabel, h0);
        EXPECT_EQ(largeurlabel, l0);
        EXPECT_EQ(cosinuslabel, c0);
        EXPECT_EQ(sinuslabel, s0);
    }
    // The character that has no strokes: 2.
    double r[3] = {0, 0, 0};
    EXPECT_EQ(dessin_hachure_text(p.data(), int(p.size() / 3), b.data(), 0, r, 0, ' ', 12, -2), 2);
    // On the screen: lit pixels only inside the contour.
    const int n = element_hachure(p, 2, 0, 15, 12, 'H', r);
    const auto lit = allumes([&] { pleltgeo_c(fen_, n, 0, 0); });
    EXPECT_GT(lit.size(), 200u);
    for (auto [x, y] : lit) {
        EXPECT_TRUE(pair_impair(p, x, y) || distance_bord(p, x, y) <= 2.5) << x << "," << y;
    }
}

}  // namespace
