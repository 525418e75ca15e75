// Dimensions drawn on the X server from their canonical forms and read back: the extremity marks
// against their shapes computed here, arrows that keep their model or screen size, the text with
// its diameter sign and tolerances, the sheet-window scale, the neutral colour and the
// simplified display.
#include "ge_fca.h"

#include "ge_cot.h"
#include "ge_tra.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "x11_ini.h"

#include <algorithm>
#include <functional>

namespace {

using getest::FormeCote;
using getest::Lu;

struct Seg {
    double x0, y0, x1, y1;
};

double distance_segment(const Lu& p, const Seg& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - s.x0) * dx + (p.y - s.y0) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.x0 + t * dx), p.y - (s.y0 + t * dy));
}

class Dimensions : public getest::Ecran {
protected:
    void SetUp() override
    {
        Ecran::SetUp();
        if (HasFatalFailure())
            return;
        snprintf(sstate[33], sizeof sstate[33], "%s", dir_.path().c_str());
        bstate[BS_COTE_COULEUR_NEUTRE] = 1;
        bstate[BS_COTE_TEXTE_FORCE] = 0;
        bstate[BS_ROTATION_INSTANTANEE] = 0;
        ec[fen_] = 1;
        sysattribut_tracer_couleur(3);
    }
    std::vector<Lu> dessin(const std::function<void()>& f, double k = 1.0)
    {
        efface(fen_);
        const auto avant = grab(fen_);
        f();
        return lus(fen_, avant, k);
    }
    std::vector<unsigned long> image(const std::function<void()>& f)
    {
        efface(fen_);
        f();
        settle();
        return grab(fen_);
    }
    // A linear dimension from (100, 100) to (400, 100): its line, marks at both ends, and a text
    // of 4 cells 12 x 20 whose base starts at (200, 110), tolerances at (260, 125) and (260, 108).
    static FormeCote lineaire(int m1, int m2, const std::string& texte = "1234")
    {
        FormeCote c;
        c.bits = {100, 75, 0, (unsigned char)m1, (unsigned char)m2, 0, 0};
        c.seg = {100, 100, 400, 100};
        c.pnt = {200, 110, 248, 130, 248, 110, 196, 106, 252, 134, 252, 106, 100, 100, 400, 100, 1, 0, 260, 125, 260, 108};
        c.reel = {0, 0, 30};
        c.texte = texte;
        return c;
    }
    void trace(int e) { cadre(fen_), trace_cote(0, cadre_, e, fen_); }
};

// Shapes of the marks, computed from the kinds' geometry: every lit pixel lies on the shape and
// every part of the shape is lit.
struct Forme {
    std::vector<Seg> segs;
    double rond = 0;  // radius of a circle about P
    bool plein = false;  // the triangle of the first three ends filled
};

void verifie(const std::vector<Lu>& v, const Forme& f, double px, double py)
{
    ASSERT_FALSE(v.empty());
    auto pres = [&](const Lu& p) {
        // Pixel rounding of lines and fills: up to 2.2 pixels off the shape.
        for (const Seg& s : f.segs)
            if (distance_segment(p, s) < 2.2)
                return true;
        if (f.rond > 0 && std::fabs(std::hypot(p.x - px, p.y - py) - f.rond) < 2.2)
            return true;
        if (f.plein && f.segs.size() >= 2) {
            // Inside the arrow head: between its two flanks from the tip.
            const Seg& a = f.segs[0];
            const Seg& b = f.segs[1];
            const double cx = (a.x0 + a.x1 + b.x1) / 3, cy = (a.y0 + a.y1 + b.y1) / 3;
            (void)cx, (void)cy;
            const double x0 = a.x0, y0 = a.y0, x1 = a.x1, y1 = a.y1, x2 = b.x1, y2 = b.y1;
            const double d = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
            const double l1 = ((y1 - y2) * (p.x - x2) + (x2 - x1) * (p.y - y2)) / d;
            const double l2 = ((y2 - y0) * (p.x - x2) + (x0 - x2) * (p.y - y2)) / d;
            if (l1 >= 0 && l2 >= 0 && l1 + l2 <= 1)
                return true;
        }
        return false;
    };
    int loin = 0;
    for (const Lu& p : v)
        if (!pres(p) && ++loin < 4)
            ADD_FAILURE() << "lit at " << p.x << " " << p.y;
    EXPECT_EQ(loin, 0);
    for (const Seg& s : f.segs)
        for (int i = 0; i <= 8; i++) {
            const Lu q{s.x0 + (s.x1 - s.x0) * i / 8, s.y0 + (s.y1 - s.y0) * i / 8};
            const bool vu = std::any_of(v.begin(), v.end(), [&](const Lu& p) { return std::hypot(p.x - q.x, p.y - q.y) < 1.6; });
            EXPECT_TRUE(vu) << "segment point " << q.x << " " << q.y;
        }
}

// An arrow from tip P along the unit v, flanks at 8 degrees, length s.
Forme fleche(double px, double py, double vx, double vy, double s, bool ferme, bool plein)
{
    const double c = std::cos(8 * M_PI / 180) * s, t = std::sin(8 * M_PI / 180) * s;
    const double ax = px + c * vx - t * vy, ay = py + t * vx + c * vy, bx = px + c * vx + t * vy, by = py - t * vx + c * vy;
    Forme f;
    f.segs = {{px, py, ax, ay}, {px, py, bx, by}};
    if (ferme)
        f.segs.push_back({ax, ay, bx, by});
    f.plein = plein;
    return f;
}

Forme trait(double px, double py, double ux, double uy, double s, double degres)
{
    const double a = degres * M_PI / 180, c = std::cos(a), sn = std::sin(a);
    const double dx = (ux * c - uy * sn) * s / 2, dy = (ux * sn + uy * c) * s / 2;
    return {{{px - dx, py - dy, px + dx, py + dy}}};
}

// Every mark kind at P = (300, 200) along u = (0.6, 0.8) (and (-0.6, 0.8) for the reversing
// kinds), at the dimension's arrow size (kinds 50 and up) of 40.
TEST_F(Dimensions, ExtremityMarksAgainstTheirShapes)
{
    cadre(fen_);
    const double px = 300, py = 200, s = 40;
    struct Cas {
        int kind;
        double ux, uy;
        Forme f;
    };
    auto fl = [&](double vx, double vy, bool ferme, bool plein) { return fleche(px, py, vx, vy, s, ferme, plein); };
    auto carre = [&] {
        const double h = s / 2;
        return Forme{{{px + h, py + h, px - h, py + h}, {px - h, py + h, px - h, py - h}, {px - h, py - h, px + h, py - h},
                      {px + h, py - h, px + h, py + h}}};
    };
    std::vector<Cas> cas = {
        {50, 0.6, 0.8, fl(-0.6, -0.8, true, true)},
        {52, 0.6, 0.8, fl(0.6, 0.8, true, true)},
        {52, -0.6, 0.8, fl(0.6, -0.8, true, true)},
        {53, 0.6, 0.8, fl(-0.6, -0.8, true, true)},
        {53, -0.6, 0.8, fl(-0.6, 0.8, true, true)},
        {54, 0.6, 0.8, Forme{{}, s / 2}},
        {55, 0.6, 0.8, carre()},
        {56, 0.6, 0.8, trait(px, py, 0.6, 0.8, s, 45)},
        {57, 0.6, 0.8, trait(px, py, 0.6, 0.8, s, -45)},
        {58, 0.6, 0.8, fl(0.6, 0.8, false, false)},
        {59, -0.6, 0.8, fl(-0.6, 0.8, false, false)},
        {60, 0.6, 0.8, fl(0.6, 0.8, true, false)},
        {61, -0.6, 0.8, fl(-0.6, 0.8, true, false)},
        {155, 0.6, 0.8, [&] {
             Forme f = carre();
             f.segs.push_back(trait(px, py, 0.6, 0.8, s, 90).segs[0]);
             return f;
         }()},
        {151, 0.6, 0.8, trait(px, py, 0.6, 0.8, s, 90)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.ux);
        double P[2] = {px, py};
        const auto v = dessin([&] { plextremcote(c.kind, 0, cadre_, 0, P, c.ux, c.uy, 1.0, s); });
        verifie(v, c.f, px, py);
    }
    for (int k : {1, 12, 49, 62}) {
        double P[2] = {px, py};
        EXPECT_TRUE(dessin([&] { plextremcote(k, 0, cadre_, 0, P, 0.6, 0.8, 1.0, s); }).empty()) << k;
    }
}

// Kind 0 at both ends of a linear dimension: filled arrows with their tips on points 6 and 7,
// pointing outwards, their flanks towards the inside of the line; a size of 4 point markers,
// the same on the screen at every zoom, where kind 50 keeps the dimension's arrow size in model
// units. With the simplified display the arrows are outlines.
TEST_F(Dimensions, ArrowsOfALinearDimension)
{
    for (double k : {1.0, 2.0}) {
        SCOPED_TRACE(k);
        zoom(fen_, k);
        cadre(fen_);
        const double s = recup_long_point(4.0);
        ASSERT_GT(s * k, 8);
        for (int simplifie = 0; simplifie < 2; simplifie++) {
            bstate[BS_ROTATION_INSTANTANEE] = simplifie;
            double P6[2] = {100, 100}, P7[2] = {250, 100};
            const auto v1 = dessin([&] { plextremcote(0, 0, cadre_, 0, P6, -1, 0, 1.0, 30); }, k);
            verifie(v1, fleche(100, 100, 1, 0, s, true, !simplifie), 100, 100);
            const auto v2 = dessin([&] { plextremcote(0, 0, cadre_, 0, P7, 1, 0, 1.0, 30); }, k);
            verifie(v2, fleche(250, 100, -1, 0, s, true, !simplifie), 250, 100);
            // A large head shows whether it is filled.
            const auto g = dessin([&] { plextremcote(50, 0, cadre_, 0, P6, -1, 0, 1.0, 100); }, k);
            const bool plein = std::any_of(g.begin(), g.end(), [&](const Lu& p) {
                return std::fabs(p.x - 180) < 1.6 && std::fabs(p.y - 100 - 5) < 1.6;
            });
            EXPECT_EQ(plein, !simplifie);
        }
        bstate[BS_ROTATION_INSTANTANEE] = 0;
        // Kind 50: the dimension's size, 30 model units whatever the zoom.
        double P6[2] = {100, 100};
        const auto v = dessin([&] { plextremcote(50, 0, cadre_, 0, P6, -1, 0, 1.0, 30); }, k);
        verifie(v, fleche(100, 100, 1, 0, 30, true, true), 100, 100);
    }
    zoom(fen_, 1);
    const double s1 = recup_long_point(4.0);
    zoom(fen_, 2);
    EXPECT_NEAR(recup_long_point(4.0) * 2, s1, 1e-9) << "kind 0 keeps its size on the screen";
    // The whole dimension through the element dispatch: the line and both arrows, and the text.
    zoom(fen_, 1);
    const int e = getest::ecrit_cote_essai(lineaire(0, 0));
    const auto v = dessin([&] { pleltgeo_c(fen_, e, 0, 0); });
    const double s = recup_long_point(4.0);
    const auto pres_de = [&](double x, double y) {
        return std::any_of(v.begin(), v.end(), [&](const Lu& p) { return std::hypot(p.x - x, p.y - y) < 1.6; });
    };
    EXPECT_TRUE(pres_de(100 + s * 0.99, 100 + s * 0.139));
    EXPECT_TRUE(pres_de(400 - s * 0.99, 100 - s * 0.139));
    EXPECT_TRUE(pres_de(250, 100));
    EXPECT_GT(std::count_if(v.begin(), v.end(), [](const Lu& p) { return p.y > 110 && p.y < 131 && p.x > 199 && p.x < 249; }),
              40);
}

// The text fills its base line from point 0 to 2 at the height of points 1 and 2; four pixels
// high it is its frame rectangle unless forced; the simplified display always gives the
// rectangle.
TEST_F(Dimensions, TheTextOrItsRectangle)
{
    const int grand = getest::ecrit_cote_essai(lineaire(1, 1));
    FormeCote c = lineaire(1, 1);
    c.pnt[3] = 114;
    const int petit = getest::ecrit_cote_essai(c);
    auto sur_rectangle = [](const Lu& p) {
        const bool x = std::fabs(p.x - 196) < 1.6 || std::fabs(p.x - 252) < 1.6, y = std::fabs(p.y - 106) < 1.6 || std::fabs(p.y - 134) < 1.6;
        return (x && p.y > 104 && p.y < 136) || (y && p.x > 194 && p.x < 254);
    };
    struct Cas {
        int e, force, simplifie;
        bool caracteres;
        double haut;
    } cas[] = {{grand, 0, 0, true, 20}, {petit, 0, 0, false, 4}, {petit, 1, 0, true, 4}, {grand, 1, 1, false, 20},
               {grand, 0, 1, false, 20}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.haut);
        SCOPED_TRACE(k.force);
        SCOPED_TRACE(k.simplifie);
        bstate[BS_COTE_TEXTE_FORCE] = k.force;
        bstate[BS_ROTATION_INSTANTANEE] = k.simplifie;
        std::vector<Lu> v;
        for (const Lu& p : dessin([&] { trace(k.e); }))
            if (std::fabs(p.y - 100) > 1.6)
                v.push_back(p);
        ASSERT_FALSE(v.empty());
        const auto rect = std::count_if(v.begin(), v.end(), sur_rectangle);
        if (k.caracteres) {
            EXPECT_EQ(rect, 0);
            EXPECT_EQ(std::count_if(v.begin(), v.end(), [&](const Lu& p) {
                          return !(p.x > 198 && p.x < 250 && p.y > 108 && p.y < 110 + k.haut + 2);
                      }),
                      0);
        } else {
            EXPECT_EQ(rect, long(v.size())) << "the rectangle alone";
        }
    }
}

// "D " and a value: in a stroke font other than the dimension font, the "A" of that font at the
// origin and a space for the D; in the dimension font unchanged; in another font the byte 216
// (the built-in font, which stands in for the fonts here, has no stroke for it).
TEST_F(Dimensions, TheDiameterSign)
{
    auto img = [&](const char* texte, const char* font) {
        const int e = getest::ecrit_cote_essai(lineaire(1, 1, texte), font);
        return image([&] { trace(e); });
    };
    const auto vide = image([] {});
    EXPECT_EQ(img("D 12", "ISO.ASC"), img("A 12", "ISO.ASC"));
    EXPECT_NE(img("D 12", "ISOSTAT.ASC"), img("A 12", "ISOSTAT.ASC"));
    EXPECT_NE(img("D 12", "ISOSTAT.ASC"), vide);
    // 127 has no stroke either, in a text of the same number of characters.
    EXPECT_EQ(img("D 12", "ROMAN.TTF"), img("\x7f 12", "ROMAN.TTF"));
    EXPECT_NE(img("D 12", "ROMAN.TTF"), img("D 12", "ISOSTAT.ASC"));
}

// The upper tolerance at 75 percent and the lower at 47 of the text's height, at their origins.
TEST_F(Dimensions, TolerancesAtTheirHeights)
{
    zoom(fen_, 2);
    FormeCote c = lineaire(1, 1, "HHHH");
    c.bits[0] = 75;
    c.bits[1] = 47;
    c.tol[0] = "H";
    c.tol[1] = "H";
    const int e = getest::ecrit_cote_essai(c, "ISO.ASC");
    const auto v = dessin([&] { trace(e); }, 2);
    auto hauteur = [&](double x0, double x1, double y0, double y1) {
        double a = 1e9, b = -1e9;
        for (const Lu& p : v)
            if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)
                a = std::min(a, p.y), b = std::max(b, p.y);
        return b - a;
    };
    const double h = hauteur(199, 250, 101, 140);
    const double h1 = hauteur(259, 275, 124, 145), h2 = hauteur(259, 275, 107, 123);
    ASSERT_GT(h, 10);
    EXPECT_NEAR(h1 / h, 0.75, 0.08);
    EXPECT_NEAR(h2 / h, 0.47, 0.08);
}

// In a sheet window of scale 2 the text and its tolerances are half as large about the middle of
// points 0 and 1; the line and the marks stay.
TEST_F(Dimensions, ASheetWindowHalvesTheText)
{
    FormeCote c = lineaire(50, 50);
    c.tol[0] = "+1";
    const int e = getest::ecrit_cote_essai(c);
    const auto plein = dessin([&] { trace(e); });
    ec[fen_] = 2;
    const auto demi = dessin([&] { trace(e); });
    ec[fen_] = 1;
    auto texte = [](const std::vector<Lu>& v) {
        std::vector<Lu> r;
        for (const Lu& p : v)
            if (p.y > 106)
                r.push_back(p);
        return r;
    };
    auto boite = [](const std::vector<Lu>& v) {
        std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
        for (const Lu& p : v)
            b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
        return b;
    };
    const auto b1 = boite(texte(plein)), b2 = boite(texte(demi));
    const double cx = 224, cy = 120;
    for (int k = 0; k < 4; k++) {
        const double c0 = k % 2 ? cy : cx;
        EXPECT_NEAR(b2[size_t(k)] - c0, (b1[size_t(k)] - c0) / 2, 2.5) << k;
    }
    auto ligne = [](const std::vector<Lu>& v) {
        std::vector<std::pair<double, double>> r;
        for (const Lu& p : v)
            if (p.y <= 106)
                r.push_back({p.x, p.y});
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(ligne(plein), ligne(demi));
}

// A text flagged for the neutral colour is drawn in it while the switch is on; the drawing
// colour is given back.
TEST_F(Dimensions, TheNeutralColour)
{
    FormeCote c = lineaire(1, 1);
    c.seg.clear();
    c.bits[5] = 1;
    const int e = getest::ecrit_cote_essai(c);
    sysattribut_tracer_couleur(3);
    const auto avant = grab(fen_);
    const auto neutre = image([&] { trace(e); });
    EXPECT_EQ(lecattribut_tracer_couleur(), 3);
    bstate[BS_COTE_COULEUR_NEUTRE] = 0;
    const auto propre = image([&] { trace(e); });
    EXPECT_NE(neutre, propre);
    bstate[BS_COTE_COULEUR_NEUTRE] = 1;
    c.bits[5] = 0;
    const int f = getest::ecrit_cote_essai(c);
    EXPECT_EQ(image([&] { trace(f); }), propre);
    (void)avant;
}

// A text that fills its 80 characters without an end is read as those 80; a text with no
// character to show leaves its frame alone.
TEST_F(Dimensions, TextsWithoutEndOrWithoutCharacters)
{
    FormeCote c = lineaire(1, 1, "");
    c.bits[2] = 1;
    const int e = getest::ecrit_cote_essai(c);
    char* t80 = nullptr;
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    ASSERT_EQ(l_tout_adrspe(1, 5, &type, &nb, &v, e), 1);
    t80 = static_cast<char*>(v);
    const auto vide = dessin([&] { trace(e); });
    auto sur_rectangle = [](const Lu& p) {
        const bool x = std::fabs(p.x - 196) < 1.6 || std::fabs(p.x - 252) < 1.6, y = std::fabs(p.y - 106) < 1.6 || std::fabs(p.y - 134) < 1.6;
        return (x && p.y > 104 && p.y < 136) || (y && p.x > 194 && p.x < 254);
    };
    ASSERT_FALSE(vide.empty());
    EXPECT_TRUE(std::all_of(vide.begin(), vide.end(), [&](const Lu& p) { return std::fabs(p.y - 100) < 1.6 || sur_rectangle(p); }));
    memset(t80, 'I', 80);
    bstate[BS_COTE_TEXTE_FORCE] = 1;
    const auto plein = dessin([&] { trace(e); });
    EXPECT_GT(std::count_if(plein.begin(), plein.end(), [](const Lu& p) { return p.y > 108 && p.x > 199 && p.x < 249; }), 80);
}

// Points short of the marks' and text's: the lines alone; a dimension without its record nothing;
// the window loop reaches the windows that show it.
TEST_F(Dimensions, ShortFormsAndTheWindowLoop)
{
    FormeCote c = lineaire(0, 0);
    c.pnt.resize(16);
    const int e = getest::ecrit_cote_essai(c);
    const auto v = dessin([&] { trace(e); });
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const Lu& p) { return std::fabs(p.y - 100) < 1.6; }));
    const int nu = aj_bdd_elt();
    e_type(20, nu);
    EXPECT_TRUE(dessin([&] { trace(nu); }).empty());
    const int b = fenetre(720, 1000, 100, 400);
    ASSERT_GT(b, 0);
    ec[b] = 1;
    FormeCote d = lineaire(0, 0);
    char t[80] = "1234", tol[2][20] = {"", ""}, font[1] = "";
    efface(b);
    efface(fen_);
    plcote(fen_, 0, nullptr, font, 1, d.seg.data(), 0, nullptr, 11, d.pnt.data(), d.reel.data(), d.bits.data(), t, tol);
    settle();
    EXPECT_GT(allumes(fen_), 0);
    EXPECT_GT(allumes(b), 0);
}

}  // namespace
