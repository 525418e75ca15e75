// The work-plane trihedron picker on the screen: each variant's axes in their own colours along
// the directions the test computes, the triangle of the three points, the same figure wherever
// the cursor is, erased by the second call although it changes colours and intensity.
#include "mi_travail.h"

#include <cstring>

#include "ap_app.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "gr_gfx.h"

namespace {

class Triedres : public mitest::Travail {
protected:
    static PARAM_MIRE plan3(int t, const double* pts)
    {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = t;
        m.fen = -1;
        std::memcpy(m.e1, pts, 9 * sizeof(double));
        return m;
    }
    // The bits a segment drawn in colour c at intensity i changes in the window's pixels.
    unsigned long trace_de(int c, int i)
    {
        const auto avant = grab(fen_);
        sysattribut_tracer(2048, c, 0, 0, i);
        double s[9] = {50, 30, 0, 150, 30, 0, 0, 0, 0};
        char rien[1] = "";
        plelement(2, fen_, 0, s, rien);
        const auto apres = grab(fen_);
        plelement(2, fen_, 0, s, rien);
        return bits(avant, apres, 100, 30);
    }
    // The bits changed at the changed pixel nearest to user point (X, Y), within 3 pixels; 0
    // when none changed.
    unsigned long bits(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, double X, double Y)
    {
        const auto p = attendue(X, Y, X, Y);
        for (int r = 0; r <= 3; r++)
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    const size_t k = size_t(hauteur_ - 1 - (p.y0 + dy)) * size_t(largeur_) + size_t(p.x0 + dx);
                    if (a[k] != b[k]) return a[k] ^ b[k];
                }
        return 0;
    }
};

TEST_F(Triedres, EachVariantDrawsItsAxesInTheirColours)
{
    const unsigned long cx = trace_de(18, 8), cy = trace_de(20, 8), cz = trace_de(23, 0);
    ASSERT_NE(cx, cy);
    ASSERT_NE(cx, 0u);
    ASSERT_NE(cz, 0u);
    // O, P1 along +x, P2 along +y: the triangle's sides O P1 and O P2 lie on those directions.
    const double O[3] = {300, 200, 0};
    const double pts[9] = {300, 200, 0, 400, 200, 0, 300, 300, 0};
    const struct {
        int t;
        double X[2], Y[2];
    } cas[] = {
        {180, {1, 0}, {0, 1}}, {181, {-1, 0}, {0, -1}}, {182, {0, -1}, {1, 0}}, {183, {0, 1}, {-1, 0}},
        {184, {1, 0}, {0, -1}}, {185, {-1, 0}, {0, 1}}, {186, {0, 1}, {1, 0}}, {187, {0, -1}, {-1, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.t);
        const PARAM_MIRE m = plan3(c.t, pts);
        attend(m);
        const auto avant = grab(fen_);
        const auto d = dessin(100, 100);
        attend(m);
        EXPECT_TRUE(d == dessin(500, 350)) << "the cursor plays no part";
        // A point a third along each axis arrow: its colour, and the triangle's where a side
        // runs along it.
        auto cote = [](const double* v) { return (v[0] == 1 && v[1] == 0) || (v[0] == 0 && v[1] == 1); };
        EXPECT_EQ(bits(avant, d, O[0] + 20 * c.X[0], O[1] + 20 * c.X[1]), cx ^ (cote(c.X) ? cz : 0));
        EXPECT_EQ(bits(avant, d, O[0] + 20 * c.Y[0], O[1] + 20 * c.Y[1]), cy ^ (cote(c.Y) ? cz : 0));
        // The triangle's third side in the triangle's colour.
        EXPECT_EQ(bits(avant, d, 350, 250), cz);
        attend(m);
        joue(100, 100);
        EXPECT_EQ(lecattribut_tracer_intensite(), 0);
    }
}

// Degenerate points: nothing drawn, the coordinates still shown, nothing written back.
TEST_F(Triedres, DegeneratePointsDrawNothing)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    const double aligne[9] = {100, 100, 0, 200, 100, 0, 300, 100, 0};
    const double confondu[9] = {100, 100, 0, 100, 100, 0, 300, 200, 0};
    for (const double* p : {aligne, confondu}) {
        attend(plan3(180, p));
        rien_du_tout(180);
    }
    // 188 shows and snaps the cursor only.
    attend(plan3(188, aligne));
    curseur_saisi();
}

}  // namespace

namespace {

// The forwarders of the call tables and the dispatcher reach these pickers themselves: each
// draws exactly what the picker draws when called directly.
TEST_F(Triedres, TheCallTablesReachThePickers)
{
    const double pts[9] = {300, 200, 0, 400, 200, 0, 300, 300, 0};
    struct Cas {
        int t;
        int (*routeur)(double*, double*, int);
        int (*picker)(double*, double*, int);
        std::vector<double> e1, e2;
    } cas[] = {
        {180, appel_mire_p3d, mirep3d, {pts, pts + 9}, {}},
        {136, appel_mire_m3d, mirem3d, {300, 200, 0, 80}, {}},
        {224, appel_mire_blo3d, mire_blo3d, {100, 100, 0, 300, 100, 0, 300, 300, 0}, {100, 300, 0, 200, 350, 0}},
        {141, appel_mire_man3d, mire_man3d, {150, 100, 0}, {100, 100, 0, 400, 100, 0}},
        {204, appel_mire_c3d, mirec3d, {}, {}},
    };
    rstate[RS_HAUTEUR_TEXTE_COTE] = 10;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.t);
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = c.t;
        std::copy(c.e1.begin(), c.e1.end(), m.e1);
        std::copy(c.e2.begin(), c.e2.end(), m.e2);
        m.e3[0] = 40;
        auto une = [&](int (*f)(double*, double*, int)) {
            attend(m);
            double x = 0, y = 0;
            pixels(250, 180, &x, &y);
            f(&x, &y, fen_);
            auto d = grab(fen_);
            pixels(250, 180, &x, &y);
            f(&x, &y, fen_);
            return d;
        };
        const auto direct = une(c.picker);
        EXPECT_FALSE(direct == grab(fen_)) << "a figure is drawn";
        EXPECT_TRUE(une(c.routeur) == direct);
        attend(m);
        double x = 0, y = 0;
        pixels(250, 180, &x, &y);
        EXPECT_EQ(appel_mires(c.t, &x, &y, fen_), 1);
        const auto routee = grab(fen_);
        pixels(250, 180, &x, &y);
        appel_mires(c.t, &x, &y, fen_);
        EXPECT_TRUE(routee == direct);
    }
}

}  // namespace
