// Texts drawn on the X server from their canonical forms and read back: characters fill the
// stored base line inside the stored frame and follow the zoom; unreadable texts become their
// frame rectangle; frame kinds, sheet-field marks, blocks, mirrored views, the window loop and
// the label text.
#include "ge_fca.h"

#include "ba_fil.h"
#include "ba_txt.h"
#include "ba_trc.h"
#include "ge_tex.h"
#include "ge_tra.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using getest::FormeTexte;
using getest::Lu;

class Texts : public getest::Ecran {
protected:
    void SetUp() override
    {
        Ecran::SetUp();
        if (HasFatalFailure())
            return;
        snprintf(sstate[33], sizeof sstate[33], "%s", dir_.path().c_str());
        bstate[BS_ROTATION_INSTANTANEE] = 0;
        bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
        sysattribut_tracer_couleur(3);
    }
    // The pixels that drawing adds to the cleared window fen_.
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
    void trace(int e) { cadre(fen_), trace_texte(0, cadre_, e, fen_); }
};

struct Etendue {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};
Etendue etendue(const std::vector<Lu>& v)
{
    Etendue e;
    for (const Lu& p : v)
        e = {std::min(e.x0, p.x), std::min(e.y0, p.y), std::max(e.x1, p.x), std::max(e.y1, p.y)};
    return e;
}
int hors(const std::vector<Lu>& v, double x0, double y0, double x1, double y1)
{
    return int(std::count_if(v.begin(), v.end(), [&](const Lu& p) {
        return p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1;
    }));
}

bool sur_bord(const Lu& p, const double* c, double tol)
{
    const bool dans_x = p.x > c[0] - tol && p.x < c[3] + tol, dans_y = p.y > c[1] - tol && p.y < c[4] + tol;
    return dans_x && dans_y &&
           (std::fabs(p.x - c[0]) < tol || std::fabs(p.x - c[3]) < tol || std::fabs(p.y - c[1]) < tol ||
            std::fabs(p.y - c[4]) < tol);
}

// A text of five cells 20 units wide and 30 high: its pixels fill the base line inside the
// frame, at one and at two pixels per unit, the lit extent doubling with the zoom; the element
// dispatch draws the same.
TEST_F(Texts, CharactersFillTheBaseLineInsideTheFrameAndFollowTheZoom)
{
    const FormeTexte f = getest::ligne_texte(20, 40, 30, 20, 5);
    const int e = getest::ecrit_texte_essai(26, "HELLO", f);
    double largeur[2] = {};
    for (int z = 0; z < 2; z++) {
        const double k = z + 1.0;
        SCOPED_TRACE(k);
        zoom(fen_, k);
        const auto v = dessin([&] { trace(e); }, k);
        ASSERT_GT(v.size(), size_t(150 * k));
        EXPECT_EQ(hors(v, f.fca[0], f.fca[1], f.fca[3], f.fca[4]), 0);
        const Etendue x = etendue(v);
        EXPECT_LT(x.x0, 20 + 4);
        EXPECT_GT(x.x1, 120 - 8);
        EXPECT_LT(x.y0, 40 + 10);
        EXPECT_GT(x.y1, 40 + 24);
        largeur[z] = (x.x1 - x.x0) * k;
        if (z == 1) {
            const auto a = image([&] { trace(e); });
            const auto b = image([&] { pleltgeo_c(fen_, e, 0, 0); });
            EXPECT_EQ(a, b) << "the element dispatch";
        }
    }
    EXPECT_NEAR(largeur[1] / largeur[0], 2.0, 0.1);
}

// Four pixels high or less, or the simplified display: the frame rectangle stands for the text;
// zooming in brings the characters back.
TEST_F(Texts, UnreadableTextIsItsFrameRectangle)
{
    const FormeTexte f = getest::ligne_texte(30, 30, 4, 3, 8);
    const int e = getest::ecrit_texte_essai(26, "ABCDEFGH", f);
    struct Cas {
        double k;
        int simplifie;
        bool caracteres;
    } cas[] = {{1, 0, false}, {3, 0, true}, {3, 1, false}, {1.25, 0, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.k);
        SCOPED_TRACE(c.simplifie);
        zoom(fen_, c.k);
        bstate[BS_ROTATION_INSTANTANEE] = c.simplifie;
        const auto v = dessin([&] { trace(e); }, c.k);
        ASSERT_FALSE(v.empty());
        const double tol = 1.5 / c.k;
        const int interieurs = int(std::count_if(v.begin(), v.end(), [&](const Lu& p) { return !sur_bord(p, f.fca.data(), tol); }));
        if (c.caracteres)
            EXPECT_GT(interieurs, 10);
        else
            EXPECT_EQ(interieurs, 0);
        EXPECT_EQ(hors(v, f.fca[0] - tol, f.fca[1] - tol, f.fca[3] + tol, f.fca[4] + tol), 0);
    }
}

// Base points that coincide: the characters are taken 5 units high, readable from 1 pixel per
// unit up, the frame rectangle below.
TEST_F(Texts, CoincidentBasePointsGiveCellsOfHeightFive)
{
    FormeTexte f;
    f.pnt = {100, 100, 0, 100, 100, 0, 100, 100, 0};
    f.fca = {90, 90, 0, 110, 110, 0, 110, 90, 0};
    f.bits = {1, 0, 0};
    const int e = getest::ecrit_texte_essai(26, "W", f);
    for (double k : {0.5, 0.75, 1.0, 2.0}) {
        SCOPED_TRACE(k);
        zoom(fen_, k);
        const auto v = dessin([&] { trace(e); }, k);
        const auto rect = std::count_if(v.begin(), v.end(), [&](const Lu& p) { return sur_bord(p, f.fca.data(), 2.5 / k); });
        if (5 * k > 4)
            EXPECT_EQ(rect, 0);
        else
            EXPECT_GT(rect, 10);
    }
}

// The frame kinds, on a text whose only content is an escape: the frame alone, as the kind's
// elements drawn on the corners; kind 3 and 4 again on the corners moved 1.0 unit along the
// diagonals at 45 or 90 degrees; kind 6 its sides and quarter arcs of radius height / 3.
TEST_F(Texts, FrameKindsOnTheStoredCorners)
{
    zoom(fen_, 10);
    const double P0[3] = {10, 10, 0}, P1[3] = {40, 19, 0}, P2[3] = {40, 10, 0};
    const double T[3] = {10, 19, 0};
    const double H = 6;
    FormeTexte f = getest::ligne_texte(12, 12, H, 4, 7);
    f.fca = {P0[0], P0[1], 0, P1[0], P1[1], 0, P2[0], P2[1], 0};
    char vide[1] = "";
    auto elt = [&](int kind, std::vector<double> p) {
        plelt_3d(0, 0, cadre_, p.data(), vide, kind, 0, fen_, vide, 0, 0);
    };
    const double r = H / 3;
    auto decale = [&](double h) {
        const double a[3] = {piC + h, h, -h};
        std::vector<double> d;
        const double* c[3] = {P0, P1, P2};
        for (int k = 0; k < 3; k++)
            d.insert(d.end(), {c[k][0] + std::cos(a[k]), c[k][1] + std::sin(a[k]), 0});
        return d;
    };
    const std::vector<double> coins(f.fca.begin(), f.fca.end());
    std::vector<std::function<void()>> attendu = {
        [] {},
        [&] { elt(9, coins); },
        [&] { elt(19, coins); },
        [&] { elt(9, coins), elt(9, decale(piC / 4)); },
        [&] { elt(19, coins), elt(19, decale(piC / 2)); },
        [&] { elt(2, {P0[0], P0[1], 0, P2[0], P2[1], 0}); },
        [&] {
            elt(2, {P0[0], P0[1] + r, 0, T[0], T[1] - r, 0});
            elt(2, {T[0] + r, T[1], 0, P1[0] - r, P1[1], 0});
            elt(2, {P1[0], P1[1] - r, 0, P2[0], P2[1] + r, 0});
            elt(2, {P2[0] - r, P2[1], 0, P0[0] + r, P0[1], 0});
            elt(3, {P0[0], P0[1] + r, 0, P0[0] + r, P0[1], 0, P0[0] + r, P0[1] + r, 0});
            elt(3, {T[0] + r, T[1], 0, T[0], T[1] - r, 0, T[0] + r, T[1] - r, 0});
            elt(3, {P1[0], P1[1] - r, 0, P1[0] - r, P1[1], 0, P1[0] - r, P1[1] - r, 0});
            elt(3, {P2[0] - r, P2[1], 0, P2[0], P2[1] + r, 0, P2[0] - r, P2[1] + r, 0});
        },
        [&] { elt(2, {P0[0], P0[1], 0, P2[0], P2[1], 0}), elt(2, {P2[0], P2[1], 0, P1[0], P1[1], 0}); },
        [] {},
    };
    const auto vide_image = image([] {});
    for (int kind = 0; kind < int(attendu.size()); kind++) {
        SCOPED_TRACE(kind);
        f.bits[1] = (unsigned char)kind;
        const int e = getest::ecrit_texte_essai(26, "\\e", f);
        cadre(fen_);
        const auto a = image([&] { trace(e); });
        const auto b = image(attendu[size_t(kind)]);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a != vide_image, kind >= 1 && kind <= 7);
    }
}

// An empty text draws nothing, not even its frame.
TEST_F(Texts, EmptyTextDrawsNothing)
{
    FormeTexte f = getest::ligne_texte(20, 20, 30, 20, 4);
    f.bits[1] = 1;
    const int e = getest::ecrit_texte_essai(26, "", f);
    EXPECT_TRUE(dessin([&] { trace(e); }).empty());
    char rien[1] = "", font[1] = "";
    cadre(fen_);
    EXPECT_TRUE(dessin([&] {
                    trace_texte_glb(0, cadre_, 0, f.fca.data(), font, rien, 3, f.bits.data(), 2,
                                    f.reels.data(), 3, f.pnt.data(), fen_);
                }).empty());
}

// A line of 400 characters (more than a name holds) is laid out whole along its base line; a
// form without its points draws nothing.
TEST_F(Texts, ALongLineIsDrawnWholeAlongItsBaseLine)
{
    std::string t(400, 'I');
    FormeTexte f = getest::ligne_texte(10, 100, 20, 1.4, 400);
    char font[1] = "";
    cadre(fen_);
    const auto v = dessin([&] {
        trace_texte_glb(0, cadre_, 0, f.fca.data(), font, t.data(), 3, f.bits.data(), 2, f.reels.data(), 3,
                        f.pnt.data(), fen_);
    });
    ASSERT_GT(v.size(), size_t(400));
    const Etendue x = etendue(v);
    EXPECT_LT(x.x0, 12);
    EXPECT_GT(x.x1, 10 + 560 - 4);
    EXPECT_EQ(hors(v, f.fca[0], f.fca[1], f.fca[3], f.fca[4]), 0);
    EXPECT_TRUE(dessin([&] {
                    trace_texte_glb(0, cadre_, 0, f.fca.data(), font, t.data(), 3, f.bits.data(), 2, f.reels.data(),
                                    2, f.pnt.data(), fen_);
                }).empty());
}

// A sheet-field text without a frame but with a fixed frame length shows its bottom edge and
// end side while the marks are on, nothing while they are off; a plain text never.
TEST_F(Texts, SheetFieldMarkFollowsItsSwitch)
{
    zoom(fen_, 5);
    FormeTexte f = getest::ligne_texte(10, 10, 8, 6, 5);
    f.reels = {0, 40};
    const int champ = getest::ecrit_texte_essai(27, "\\i", f);
    const int simple = getest::ecrit_texte_essai(26, "\\i", f);
    char vide[1] = "";
    cadre(fen_);
    const auto attendu = image([&] {
        double a[6] = {f.fca[0], f.fca[1], 0, f.fca[6], f.fca[7], 0}, b[6] = {f.fca[6], f.fca[7], 0, f.fca[3], f.fca[4], 0};
        plelt_3d(0, 0, cadre_, a, vide, 2, 0, fen_, vide, 0, 0);
        plelt_3d(0, 0, cadre_, b, vide, 2, 0, fen_, vide, 0, 0);
    });
    const auto vide_image = image([] {});
    EXPECT_EQ(image([&] { trace(champ); }), attendu);
    EXPECT_EQ(image([&] { trace(simple); }), vide_image);
    bstate[BS_MARQUE_TEXTES_VOCAB] = 0;
    EXPECT_EQ(image([&] { trace(champ); }), vide_image);
    bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
    f.reels = {0};
    const int sans_longueur = getest::ecrit_texte_essai(27, "\\i", f);
    EXPECT_EQ(image([&] { trace(sans_longueur); }), vide_image);
}

// A block of three lines whose lines follow each other downwards: with per-line frames off one
// frame around the whole block; on, a frame around each line and none around the block.
// Justification 4 stretches every line to the first one's length.
class TextBlocks : public Texts {
protected:
    // Lines 4, 2 and 6 cells long (15 x 20), 10 units apart, the last one's base at (40, 50).
    FormeTexte forme(int justif, int kind)
    {
        FormeTexte f;
        f.bits = {1, (unsigned char)kind, 0, (unsigned char)justif};
        f.pnt = {40, 50, 0, 100, 50, 0, 55, 70, 0, 40, 20, 0};
        f.fca = {30, 40, 0, 150, 140, 0, 150, 40, 0};
        return f;
    }
    const std::string texte_ = "AAAA\003BB\003CCCCCC";
    const double bases_[3] = {110, 80, 50};
    const int cellules_[3] = {4, 2, 6};
};

TEST_F(TextBlocks, OneFrameForTheBlockOrOneForEachLine)
{
    FormeTexte f = forme(1, 1);
    const int e = getest::ecrit_texte_essai(28, texte_, f);
    cadre(fen_);
    for (int par_ligne = 0; par_ligne < 2; par_ligne++) {
        SCOPED_TRACE(par_ligne);
        const auto v = dessin([&] { trace_texte_bloc(0, cadre_, e, fen_, par_ligne); });
        std::set<std::pair<int, int>> allumes;
        for (const Lu& p : v)
            allumes.insert({int(std::lround(p.x)), int(std::lround(p.y))});
        auto allume = [&](double x, double y) {
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    if (allumes.count({int(std::lround(x)) + dx, int(std::lround(y)) + dy}))
                        return true;
            return false;
        };
        // The block frame's top edge and its left side.
        EXPECT_EQ(allume(90, 140), !par_ligne);
        EXPECT_EQ(allume(30, 90), !par_ligne);
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(i);
            // The line frame: 0.2 x 20 outside the line's cells.
            const double b = bases_[i], fin = 40 + 15.0 * cellules_[i];
            EXPECT_EQ(allume(36, b + 10), bool(par_ligne)) << "left side";
            EXPECT_EQ(allume(fin + 4, b + 10), bool(par_ligne)) << "right side";
            EXPECT_EQ(allume(40 + 2, b + 24), bool(par_ligne)) << "top edge";
            // Characters on the line's own base band.
            const auto n = std::count_if(v.begin(), v.end(), [&](const Lu& p) {
                return p.y > b + 1 && p.y < b + 19 && p.x > 40 && p.x < fin;
            });
            EXPECT_GT(n, 20);
        }
    }
    // The string and flags are given back as they were.
    double fca[9];
    int nb = 0, nr = 0, np = 0;
    unsigned char* bits = nullptr;
    double *r = nullptr, *p = nullptr;
    lit_fca_texte(e, fca, &nb, &bits, &nr, &r, &np, &p);
    ASSERT_EQ(nb, 4);
    EXPECT_EQ(bits[1], 1);
    std::string copie = texte_;
    char font[1] = "";
    unsigned char b4[4] = {1, 1, 0, 1};
    trace_texte_bloc_glb(0, cadre_, f.fca.data(), font, copie.data(), 4, b4, 2, f.reels.data(), 4, f.pnt.data(), fen_,
                         0);
    EXPECT_EQ(copie, texte_);
    EXPECT_EQ(b4[1], 1);
    // A block without its fourth point (the line step) cannot be laid out: nothing is drawn.
    EXPECT_TRUE(dessin([&] {
                    trace_texte_bloc_glb(0, cadre_, f.fca.data(), font, copie.data(), 4, b4, 2, f.reels.data(), 3,
                                         f.pnt.data(), fen_, 0);
                }).empty());
}

TEST_F(TextBlocks, FittedJustificationStretchesEveryLineToTheFirst)
{
    cadre(fen_);
    for (int j : {1, 4}) {
        SCOPED_TRACE(j);
        const int e = getest::ecrit_texte_essai(28, texte_, forme(j, 0));
        const auto v = dessin([&] { trace_texte_bloc(0, cadre_, e, fen_, 0); });
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(i);
            double x1 = 0;
            for (const Lu& p : v)
                if (p.y > bases_[i] + 1 && p.y < bases_[i] + 19)
                    x1 = std::max(x1, p.x);
            // The last glyph stops short of its cell by up to a third of it.
            const double attendu = j == 4 ? 100 : 40 + 15.0 * cellules_[i];
            const double cellule = j == 4 ? 60.0 / cellules_[i] : 15;
            EXPECT_LE(x1, attendu + 2);
            EXPECT_GE(x1, attendu - cellule / 3 - 2);
        }
    }
}

// In a view that turns the plane over (y and z reversed), the height of the text turns clockwise
// from its base line: the characters are drawn mirrored, below the projected base line.
TEST_F(Texts, AnOverturnedViewMirrorsTheText)
{
    const FormeTexte f = getest::ligne_texte(40, -150, 30, 20, 5);
    const int e = getest::ecrit_texte_essai(26, "HELLO", f);
    const double renverse[12] = {1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0};
    memcpy(ma[fen_], renverse, sizeof renverse);
    int proj = 0;
    ASSERT_EQ(affecte_proj_valid(fen_, fen_, 0, &proj), 1);
    ASSERT_NE(proj, 0);
    cadre(fen_);
    const auto v = dessin([&] { trace_texte(proj, cadre_, e, fen_); });
    ASSERT_GT(v.size(), size_t(100));
    const Etendue x = etendue(v);
    EXPECT_GT(x.y0, 150 - 30 - 2);
    EXPECT_LT(x.y1, 150 + 2);
    EXPECT_LT(x.y0, 150 - 20);
    EXPECT_GT(x.x1, 140 - 8);
    EXPECT_LT(x.x0, 44);
}

// The window loop: the window asked and every window that is not independent; own-window display
// the one asked alone; a negative window none.
TEST_F(Texts, TheWindowLoopReachesTheWindowsThatShowTheText)
{
    const int b = fenetre(720, 1000, 100, 400), d = fenetre(720, 1000, 520, 800);
    ASSERT_GT(d, 0);
    indfen[d] = 1;
    FormeTexte f = getest::ligne_texte(20, 40, 30, 20, 5);
    char texte[] = "HELLO", font[1] = "";
    const int fens[3] = {fen_, b, d};
    struct Cas {
        int mode, nommee;
        bool attendu[3];
    } cas[] = {{0, fen_, {true, true, false}}, {1, b, {false, true, false}}, {0, d, {true, true, true}},
               {0, -1, {false, false, false}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nommee);
        for (int w : fens)
            efface(w);
        istate[IS_MODE_FENETRE_UNIQUE] = c.mode;
        pltext(c.nommee, 0, 0, f.fca.data(), font, texte, 3, f.bits.data(), 2, f.reels.data(), 3, f.pnt.data());
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        settle();
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(allumes(fens[k]) > 0, c.attendu[k]) << "window " << fens[k];
    }
}

// The label text fills its box around the label's centre.
TEST_F(Texts, TheLabelTextLiesInItsBox)
{
    rstate[RS_HAUTEUR_ETIQUETTE] = 20;
    rstate[RS_RAPPORT_ETIQUETTE] = 0.8;
    char t[] = "LABEL";
    const auto v = dessin([&] { pllabel(fen_, 200, 150, 0, 0, t, -1); });
    ASSERT_GT(v.size(), size_t(60));
    EXPECT_EQ(hors(v, 160 - 1, 140 - 1, 240 + 1, 160 + 1), 0);
    const Etendue x = etendue(v);
    EXPECT_LT(x.x0, 165);
    EXPECT_GT(x.x1, 230);
}

}  // namespace
