// The manipulation pickers on the screen, fed with the records the rectangle, retrace and
// obstacle placement dialogues fill: each figure where the test's own geometry puts it, erased
// by the second call, and the obstacle placed so that its reference point lands on the target.
#include "mi_travail.h"

#include <cmath>
#include <cstring>
#include <random>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_obs.h"
#include "ge_rep.h"

namespace {

using mitest::Boite;

class Manipulations : public mitest::Travail {
protected:
    static PARAM_MIRE vierge(int t, int fen)
    {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = t;
        m.fen = fen;
        return m;
    }
    // The figure of one call at (X, Y): its box, the XOR rule checked.
    Boite figure(const PARAM_MIRE& m, double X, double Y)
    {
        attend(m);
        return joue(X, Y);
    }
    void dans(const Boite& vu, double X0, double Y0, double X1, double Y1, int marge = 2)
    {
        dans_boite(vu, attendue(X0, Y0, X1, Y1), marge);
    }
};

// The rectangle and oblong dialogue by its last point (132): the rectangle on the diagonal A B
// with a side along the direction of the cursor from A; the oblong on its axis A B, as wide as
// the cursor is far from the axis.
TEST_F(Manipulations, RectangleAndOblongByTheirLastPoint)
{
    auto rec02 = [](int genre, const double* a, const double* b) {
        PARAM_MIRE m = vierge(132, 0);
        std::memcpy(m.e1, a, 3 * sizeof(double));
        std::memcpy(m.e1 + 3, b, 3 * sizeof(double));
        m.e2[0] = genre;
        return m;
    };
    const double A[3] = {100, 100, 0}, B[3] = {300, 250, 0};
    for (auto [X, Y] : {std::pair{200.0, 130.0}, std::pair{150.0, 300.0}, std::pair{400.0, 100.0}}) {
        SCOPED_TRACE(X);
        // The corners from the diagonal's projections on the side direction and its normal.
        const double a = std::atan2(Y - A[1], X - A[0]);
        const double u[2] = {std::cos(a), std::sin(a)}, n[2] = {-u[1], u[0]};
        const double d[2] = {B[0] - A[0], B[1] - A[1]};
        const double su = d[0] * u[0] + d[1] * u[1], sn = d[0] * n[0] + d[1] * n[1];
        const double cx[4] = {A[0], B[0], A[0] + su * u[0], A[0] + sn * n[0]};
        const double cy[4] = {A[1], B[1], A[1] + su * u[1], A[1] + sn * n[1]};
        dans(figure(rec02(9, A, B), X, Y), *std::min_element(cx, cx + 4), *std::min_element(cy, cy + 4),
             *std::max_element(cx, cx + 4), *std::max_element(cy, cy + 4));
    }
    const double O1[3] = {100, 200, 0}, O2[3] = {400, 200, 0};
    const Boite ob = figure(rec02(19, O1, O2), 250, 230);
    ASSERT_FALSE(ob.vide());
    EXPECT_NEAR(ob.y0, attendue(0, 170, 0, 170).y0, 2);
    EXPECT_NEAR(ob.y1, attendue(0, 230, 0, 230).y0, 2);
    EXPECT_LE(ob.x0, attendue(100, 0, 100, 0).x0 + 2);
    EXPECT_GE(ob.x1, attendue(400, 0, 400, 0).x0 - 2);
    // Nothing with the cursor on the first point (rectangle), or on a flat axis (oblong).
    EXPECT_TRUE(figure(rec02(9, A, B), 100, 100).vide());
    EXPECT_TRUE(figure(rec02(19, O1, O1), 250, 230).vide());
    // The oblong with a grid of 10: a cursor 12 from the axis is written back 10 from it.
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    attend(rec02(19, O1, O2));
    const auto [X, Y] = user(appel(251, 212));
    EXPECT_NEAR(Y, 210, 1e-6);
    EXPECT_NEAR(X, 251, 1e-6);
    appel(251, 212);
}

// The rectangle by its height (221): left of the base it rises from the base; right of it the
// base moves right by the height and the rectangle lies between it and the picked line.
TEST_F(Manipulations, RectangleByItsHeight)
{
    auto rec02 = [](double L, double z) {
        PARAM_MIRE m = vierge(221, 0);
        const double e1[7] = {100, 100, 0, 300, 100, 0, L};
        std::memcpy(m.e1, e1, sizeof e1);
        m.e2[0] = 9;
        m.e3[7] = z;
        return m;
    };
    dans(figure(rec02(200, infiniC), 150, 160), 100, 100, 300, 160);
    dans(figure(rec02(200, infiniC), 150, 40), 100, 40, 300, 100);
    dans(figure(rec02(120, 0), 250, 170), 100, 100, 220, 170);
    bstate[BS_LONGUEUR1_RECT_IMPOSEE] = 1, rstate[RS_LONGUEUR1_RECTANGLE] = 50;
    dans(figure(rec02(200, 0), 150, 160), 100, 100, 150, 160);
    bstate[BS_LONGUEUR1_RECT_IMPOSEE] = 0;
}

// The partial retrace (140, 141) on the records of the retrace dialogue: the arc from the start
// point to the cursor's angle, in the direction bstate item 2 gives; the segment along the line
// to the cursor's foot, backwards behind the start; two pixels inside the element.
TEST_F(Manipulations, PartialRetrace)
{
    const int cercle = element(3, {380, 200, 0, 380, 200, 0, 300, 200, 0});
    const int ligne = segment(100, 100, 0, 400, 100, 0);
    auto rep01 = [](int e, double x, double y) {
        PARAM_MIRE m;
        init_param_mire(&m);
        int plan = 0;
        trouve_typemire_rep(e, m.e2, &plan, &m.t);
        m.fen = 0;
        m.e1[0] = x, m.e1[1] = y;
        return m;
    };
    const PARAM_MIRE arc = rep01(cercle, 380, 200);
    const PARAM_MIRE seg = rep01(ligne, 150, 100);
    EXPECT_EQ(arc.t, 140);
    EXPECT_EQ(seg.t, 141);
    // From the cursor's angle (90 degrees) back round to the start: three quarters.
    bstate[BS_HORAIRE] = 0;
    dans(figure(arc, 300, 350), 218, 118, 382, 282);
    // From the start to the cursor's angle: one quarter.
    bstate[BS_HORAIRE] = 1;
    dans(figure(arc, 300, 350), 300, 200, 382, 282);
    dans(figure(seg, 300, 180), 152, 102, 302, 102);
    dans(figure(seg, 50, 180), 52, 102, 152, 102);
    EXPECT_TRUE(figure(seg, 150, 180).vide()) << "the cursor level with the start";
}

// The angle measurement's last point (143) on the record it fills: the circle about the vertex
// through the second point, started there; the arc runs counter-clockwise from that point to
// the cursor's angle whatever bstate item 2 says, two pixels inside the circle.
TEST_F(Manipulations, AngleMeasureArc)
{
    PARAM_MIRE m = vierge(143, 0);
    const double V[3] = {300, 200, 0}, A[3] = {380, 200, 0};
    std::memcpy(m.e1, A, sizeof A);
    for (int k = 0; k < 3; k++) m.e2[k] = m.e2[3 + k] = A[k], m.e2[6 + k] = V[k];
    const struct {
        double X, Y;
        int sens;
        double x0, y0, x1, y1;
    } cas[] = {
        {300, 350, 0, 300, 200, 382, 282},  // a quarter
        {300, 350, 1, 300, 200, 382, 282},
        {150, 200, 0, 218, 200, 382, 282},  // a half
        {300, 100, 0, 218, 118, 382, 282},  // three quarters
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.X + c.Y);
        bstate[BS_HORAIRE] = c.sens;
        dans(figure(m, c.X, c.Y), c.x0, c.y0, c.x1, c.y1);
    }
    bstate[BS_HORAIRE] = 0;
}

// The obstacle placement (190) on the record of the placement dialogue: the placement origin
// becomes T - M R for random matrices, reference points and targets, the rubber band joins R to
// the target, and a fixed target ignores the cursor.
TEST_F(Manipulations, ObstaclePlacement)
{
    std::mt19937 g(190);
    std::uniform_real_distribution<double> u(-1, 1), v(60, 540), w(60, 340);
    for (int k = 0; k < 12; k++) {
        SCOPED_TRACE(k);
        MTXCONV place{};
        for (double& a : place.mat) a = u(g);
        OBSTACLE o{};
        o.mtx = &place;
        const double R[3] = {v(g), w(g), 5 * (u(g) + 1)};
        const bool fixe = k % 3 == 2;
        const double F[3] = {v(g), w(g), 0};
        PARAM_MIRE m = vierge(190, istate[IS_PLAN_ACTIF]);
        std::memcpy(m.e1, R, sizeof R);
        if (fixe) std::memcpy(m.e1 + 3, F, sizeof F);
        m.e2[0] = 1;
        m.e2[2] = fixe ? 1 : 0;
        m.ptr = reinterpret_cast<char*>(&o);
        const double X = v(g), Y = w(g);
        attend(m);
        const auto avant = grab(fen_);
        const auto d = dessin(X, Y);
        EXPECT_TRUE(grab(fen_) == avant);
        const double T[3] = {fixe ? F[0] : X, fixe ? F[1] : Y, fixe ? F[2] : 0};
        for (int i = 0; i < 3; i++) {
            double MR = 0;
            for (int j = 0; j < 3; j++) MR += place.mat[3 * j + i] * R[j];
            EXPECT_NEAR(place.ori.pt[i], T[i] - MR, 1e-9) << i;
        }
        // The rubber band from R to the target.
        int lus = 0;
        for (int i = 1; i < 20; i++)
            lus += allume(avant, d, R[0] + (T[0] - R[0]) * i / 20, R[1] + (T[1] - R[1]) * i / 20, 3);
        EXPECT_EQ(lus, 19);
    }
    // Without the rubber band flag nothing is drawn (the obstacle has no polylines),
    // the origin is placed all the same.
    MTXCONV place{};
    place.mat[0] = place.mat[4] = place.mat[8] = 1;
    OBSTACLE o{};
    o.mtx = &place;
    PARAM_MIRE m = vierge(190, istate[IS_PLAN_ACTIF]);
    m.e1[0] = 50, m.e1[1] = 60;
    m.ptr = reinterpret_cast<char*>(&o);
    EXPECT_TRUE(figure(m, 250, 200).vide());
    EXPECT_DOUBLE_EQ(place.ori.pt[0], 200);
    EXPECT_DOUBLE_EQ(place.ori.pt[1], 140);
}

// With the angular grid (and not the grid) the target turns about R to the nearest step of the
// angular grid, keeping its distance; the placement follows it and the cursor is written back
// there, so the click gives the snapped target.
TEST_F(Manipulations, ObstaclePlacementOnTheAngularGrid)
{
    bstate[BS_GRILLE_RETICULAIRE] = 1;
    rstate[RS_PAS_GRILLE_RETICULAIRE] = 45, rstate[RS_ANGLE_GRILLE_RETICULAIRE] = 0;
    MTXCONV place{};
    place.mat[0] = place.mat[4] = place.mat[8] = 1;
    OBSTACLE o{};
    o.mtx = &place;
    PARAM_MIRE m = vierge(190, istate[IS_PLAN_ACTIF]);
    m.e1[0] = 100, m.e1[1] = 100;
    m.e2[0] = 1;
    m.ptr = reinterpret_cast<char*>(&o);
    const struct {
        double X, Y, angle;
    } cas[] = {{300, 120, 0}, {230, 250, M_PI / 4}, {90, 300, M_PI / 2}, {-50, 110, M_PI}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.angle);
        const double r = std::hypot(c.X - 100, c.Y - 100);
        const double T[2] = {100 + r * std::cos(c.angle), 100 + r * std::sin(c.angle)};
        attend(m);
        const auto [X, Y] = user(appel(c.X, c.Y));
        EXPECT_NEAR(X, T[0], 1e-6);
        EXPECT_NEAR(Y, T[1], 1e-6);
        EXPECT_NEAR(place.ori.pt[0], T[0] - 100, 1e-9);
        EXPECT_NEAR(place.ori.pt[1], T[1] - 100, 1e-9);
        attend(m);
        joue(c.X, c.Y);
    }
    bstate[BS_GRILLE_RETICULAIRE] = 0;
}

}  // namespace