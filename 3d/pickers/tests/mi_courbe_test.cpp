// Curves drawn in the windows, as the curve pickers draw them: the samples joined, in the
// windows that show the curve's plane.
#include "mi_test.h"

#include "ba_sta.h"
#include "bd_cou.h"
#include "gr_gfx.h"
#include "zvco.h"

namespace {

class CurveDrawing : public mitest::Pickers {
protected:
    mitest::Boite trace(COURBE c, int plan)
    {
        const auto avant = grab(fen_);
        sysattribut_tracer(2048, 1, 0, 0, 0);
        plcourbe(fen_, plan, &c);
        const auto apres = grab(fen_);
        plcourbe(fen_, plan, &c);
        EXPECT_TRUE(grab(fen_) == avant);
        return changes(avant, apres);
    }
};

TEST_F(CurveDrawing, SamplesJoinedInTheWindowsOfThePlane)
{
    // A parabola of three poles: its point at 1/2 is (105, 80).
    double poles[9] = {10, 10, 0, 100, 150, 0, 200, 10, 0};
    // With nb 0 the polyline has three samples: its box is that of the two chords.
    dans_boite(trace({0, 0, 1, 3, 2, 0, poles, nullptr}, 0), attendue(10, 10, 200, 80), 1);
    // Finer sampling comes near the parabola's top (105, 80).
    dans_boite(trace({40, 0, 1, 3, 2, 0, poles, nullptr}, 0), attendue(10, 10, 200, 80), 2);
    // A plane the window cannot show draws nothing.
    EXPECT_TRUE(trace({0, 0, 1, 3, 2, 0, poles, nullptr}, -1).vide());
    // A 3D circle held as a rational curve: a quarter of radius 100 about (300, 100).
    const double w = std::sqrt(0.5);
    double quart[12] = {400, 100, 0, 1, 400 * w, 200 * w, 0, w, 300, 200, 0, 1};
    double noeuds[6] = {0, 0, 0, 1, 1, 1};
    COURBE cercle{30, 1, 4, 3, 2, 6, quart, noeuds};
    dans_boite(trace(cercle, 0), attendue(300, 100, 400, 200), 1);
}

}  // namespace

namespace {

class CurvePickers : public mitest::Pickers {
protected:
    // Three points picked and room for the cursor's; a cubic through the four poles.
    double poles_[12] = {100, 100, 0, 150, 300, 0, 300, 320, 0, 0, 0, 0};
    double noeuds_[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    MIRE_POINTS_COURBE points_{poles_, noeuds_, 3, 8, 3};

    std::vector<unsigned long> image(int t, int n, double X, double Y)
    {
        points_.n = n;
        charge({t, {}, {}, {}});
        mactuel.ptr = reinterpret_cast<char*>(&points_);
        const auto avant = grab(fen_);
        const auto vu = joue(X, Y);
        appel(X, Y);
        const auto img = grab(fen_);
        appel(X, Y);
        (void)vu;
        std::vector<unsigned long> d(img.size());
        for (size_t k = 0; k < img.size(); k++) d[k] = img[k] != avant[k];
        return d;
    }
};

TEST_F(CurvePickers, PolygonToTheCursorAndTheCurveOfItsPoles)
{
    const auto spline = image(195, 3, 420, 120);
    EXPECT_EQ(poles_[9], 420);
    EXPECT_EQ(poles_[10], 120) << "the cursor is the floating pole";
    const auto polygone = image(194, 3, 420, 120);
    const auto bezier = image(193, 3, 420, 120);
    istate[IS_VARIANTE_COURBE] = 2;
    EXPECT_TRUE(image(218, 3, 420, 120) == spline) << "218 with item 82 at 2 is the B-spline";
    istate[IS_VARIANTE_COURBE] = 0;
    EXPECT_TRUE(image(218, 3, 420, 120) == polygone) << "218 otherwise is the polygon alone";
    EXPECT_TRUE(spline == bezier) << "four poles on a clamped cubic are its Bezier curve";
    size_t seul = 0, courbe = 0;
    for (size_t k = 0; k < spline.size(); k++) {
        seul += polygone[k];
        courbe += spline[k] && !polygone[k];
    }
    EXPECT_GT(seul, 300u);
    EXPECT_GT(courbe, 200u) << "the curve is drawn besides the polygon";
    // One point picked: the segment to the cursor only.
    points_.n = 1;
    charge({195, {}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&points_);
    dans_boite(joue(420, 120), attendue(100, 100, 420, 120), 1);
    // None picked: nothing, the cursor still written back on the grid.
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 50;
    points_.n = 0;
    charge({195, {}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&points_);
    EXPECT_TRUE(joue(420, 120).vide());
    auto [X, Y] = rendu(420, 120);
    EXPECT_NEAR(X, 400, 1e-9);
    EXPECT_NEAR(Y, 100, 1e-9);
    // With the grid the floating pole is the snapped point too.
    points_.n = 3;
    charge({195, {}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&points_);
    appel(420, 130);
    EXPECT_EQ(poles_[9], 400);
    EXPECT_EQ(poles_[10], 150);
}

// A dragged pole of a rational curve keeps its weight and takes w times the cursor; an index
// beyond the net moves the last pole.
TEST_F(CurvePickers, DraggedRationalPoleKeepsItsWeight)
{
    const double w = 0.5;
    double quart[12] = {400, 100, 0, 1, 400 * w, 200 * w, 0, w, 300, 200, 0, 1};
    double noeuds[6] = {0, 0, 0, 1, 1, 1};
    COURBE c{30, 1, 4, 3, 2, 6, quart, noeuds};
    charge({219, {0, 1}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&c);
    const auto vu = joue(450, 250);
    EXPECT_FALSE(vu.vide());
    EXPECT_EQ(quart[4], 450 * w);
    EXPECT_EQ(quart[5], 250 * w);
    EXPECT_EQ(quart[6], 0);
    EXPECT_EQ(quart[7], w);
    // The curve passes through its end poles, one of which it did not move.
    dans_boite(vu, attendue(300, 100, 450 - 40, 250 - 40), 40);
    charge({219, {0, 99}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&c);
    appel(330, 210);
    EXPECT_EQ(quart[8], 330);
    EXPECT_EQ(quart[9], 210);
    EXPECT_EQ(quart[11], 1);
}

}  // namespace

namespace {

// The patch of the pole-dragging picker: a 3 x 3 Bezier patch of plane 0 over (100, 100)-(300, 260),
// its poles on a regular grid, drawn with the iso-curves at 1/2.
class PatchPicker : public mitest::Pickers {
protected:
    std::vector<double> poles_;
    CARREAU patch(bool rationnel)
    {
        poles_.clear();
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                const double w = rationnel ? 0.5 + 0.25 * (i + 2 * j) : 1;
                for (double v : {100.0 + 100 * i, 100.0 + 80 * j, 0.0}) poles_.push_back(w * v);
                if (rationnel) poles_.push_back(w);
            }
        CARREAU c;
        init_carreau(&c);
        c.cas = rationnel ? 2 : 1, c.rat = rationnel, c.nbpu = c.nbpv = 3;
        c.nb = 8, c.nbu = c.nbv = 2, c.nplan = 0;
        c.adrpts = poles_.data();
        return c;
    }
    // Whether a pixel within one of user point (X, Y) changed between the two images.
    bool change_pres(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, double X, double Y)
    {
        const mitest::Boite p = attendue(X, Y, X, Y);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const size_t k = size_t(hauteur_ - 1 - (p.y0 + dy)) * size_t(largeur_) + size_t(p.x0 + dx);
                if (a[k] != b[k]) return true;
            }
        return false;
    }
};

// The middle pole dragged to the cursor: the patch with that pole is drawn, within its borders,
// which do not move; erasing gives every pixel back and a second drawing is the first. Its
// middle point S(1/2, 1/2) = (corners / 16 + edge middles / 8 + the middle pole / 4) is lit.
TEST_F(PatchPicker, DraggedPoleRedrawsThePatch)
{
    CARREAU c = patch(false);
    charge({220, {0, 4}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&c);
    const mitest::Boite vu = joue(250, 200);
    EXPECT_EQ(std::vector<double>(poles_.begin() + 12, poles_.begin() + 15), (std::vector<double>{250, 200, 0}));
    dans_boite(vu, attendue(100, 100, 300, 260), 1);
    const auto avant = grab(fen_);
    appel(250, 200);
    const auto dessin = grab(fen_);
    appel(250, 200);
    const double sx = (100 + 300 + 100 + 300) / 16.0 + (200 + 100 + 300 + 200) / 8.0 + 250 / 4.0;
    const double sy = (100 + 100 + 260 + 260) / 16.0 + (100 + 180 + 180 + 260) / 8.0 + 200 / 4.0;
    EXPECT_TRUE(change_pres(avant, dessin, sx, sy)) << sx << ", " << sy;
    // Where the middle would be with the pole in its place (200, 180): nothing.
    EXPECT_FALSE(change_pres(avant, dessin, 200, 180 + 2));
}

// A weighted pole keeps its weight and takes w times the cursor; an index beyond the net moves
// the last pole; 196 draws nothing and only writes the snapped cursor back.
TEST_F(PatchPicker, RationalPoleAndIndexBeyondTheNet)
{
    CARREAU c = patch(true);
    charge({220, {0, 4}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&c);
    dans_boite(joue(250, 200), attendue(100, 100, 300, 260), 1);
    const double w = poles_[4 * 4 + 3];
    EXPECT_EQ(w, 1.25);
    EXPECT_EQ(std::vector<double>(poles_.begin() + 16, poles_.begin() + 20), (std::vector<double>{250 * w, 200 * w, 0, w}));
    charge({220, {0, 99}, {}, {}});
    mactuel.ptr = reinterpret_cast<char*>(&c);
    joue(280, 240);
    const double w8 = poles_[8 * 4 + 3];
    EXPECT_EQ(w8, 2.0);
    EXPECT_EQ(std::vector<double>(poles_.begin() + 32, poles_.begin() + 36), (std::vector<double>{280 * w8, 240 * w8, 0, w8}));

    charge({196, {}, {}, {}});
    EXPECT_TRUE(joue(250, 200).vide());
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 50;
    charge({196, {}, {}, {}});
    EXPECT_TRUE(joue(240, 190).vide());
    auto [X, Y] = rendu(240, 190);
    EXPECT_NEAR(X, 250, 1e-9);
    EXPECT_NEAR(Y, 200, 1e-9);
}

// A dragged pole of a patch follows the cursor and the patch's grid is drawn in exclusive-or
// from the moved net; a weighted pole keeps its weight; an index beyond the net moves the last.
TEST_F(PatchPicker, DraggedPatchPoleRedrawsTheGrid)
{
    for (const int rat : {0, 1}) {
        SCOPED_TRACE(rat);
        const int d = 3 + rat;
        std::vector<double> net;
        for (int v = 0; v < 3; v++)
            for (int u = 0; u < 3; u++) {
                const double w = rat && u == 1 ? 0.5 : 1.0;
                net.insert(net.end(), {w * (100 + 100.0 * u), w * (100 + 80.0 * v), 0});
                if (rat) net.push_back(w);
            }
        CARREAU k;
        init_carreau(&k);
        k.cas = 1 + rat, k.rat = rat, k.nbpu = k.nbpv = 3, k.nb = 8, k.nbu = k.nbv = 2;
        k.adrpts = net.data();
        charge({220, {0, 40}, {}, {}});
        mactuel.ptr = reinterpret_cast<char*>(&k);
        const auto vu = joue(420, 330);
        EXPECT_EQ(net[size_t(8) * d], 420);
        EXPECT_EQ(net[size_t(8) * d + 1], 330);
        // The grid's borders run through the corner poles: from (100, 100) out to the cursor.
        dans_boite(vu, attendue(100, 100, 420, 330), 2);
        charge({220, {0, 7}, {}, {}});
        mactuel.ptr = reinterpret_cast<char*>(&k);
        joue(210, 300);
        const double w = rat ? 0.5 : 1.0;
        EXPECT_EQ(net[size_t(7) * d], w * 210);
        EXPECT_EQ(net[size_t(7) * d + 1], w * 300);
        if (rat) {
            EXPECT_EQ(net[size_t(7) * d + 3], 0.5);
        }
    }
}

}  // namespace
