// Planes by digitised points: the plane through three given points against frames built here on
// seeded random cases, its failure leaving the piece as it was, the edit hooks, and the two- and
// three-point commands driven by scripted picks.
#include "ge_dialogue.h"

#include <random>
#include <thread>

#include "ap_cmd.h"
#include "bd_pla.h"
#include "ge_pla.h"

namespace {

using getest::libre;
using P3 = std::array<double, 3>;

P3 sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 cross(P3 a, P3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 unit(P3 a)
{
    const double n = sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}

// The frame through P1, P2, P3: first axis P1 to P2 (second axis with `second`), normal to the
// three, origin P1.
std::array<double, 12> frame(P3 p1, P3 p2, P3 p3, bool second = false)
{
    const P3 u = unit(sub(p2, p1));
    const P3 z = unit(cross(u, sub(p3, p1)));
    P3 x = u, y = cross(z, u);
    if (second) x = cross(u, z), y = u;
    return {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], p1[0], p1[1], p1[2]};
}

void expect_frame(int e, const std::array<double, 12>& m, const std::string& quoi)
{
    const auto f = getest::coords(e);
    ASSERT_EQ(f.size(), 14u) << quoi;
    for (int k = 0; k < 12; k++) EXPECT_NEAR(f[k], m[k], 1e-7) << quoi << " value " << k;
}

int dernier_plan()
{
    for (int e = dernier_elt(); e >= 4; --e)
        if (l_type(e) >= 10 && l_type(e) <= 14) return e;
    return 0;
}

class GivenPointsPlane : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 100\n"; }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
    }
};

// Seeded random triples: the frame against the one built here, the record, the count handed back,
// and a second re-execution leaving the whole element as it was.
TEST_F(GivenPointsPlane, FramesAgainstTheirPoints)
{
    std::mt19937 g(4601);
    std::uniform_real_distribution<double> d(-50, 50);
    std::vector<std::array<P3, 3>> cas = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
    while (cas.size() < 25) {
        std::array<P3, 3> t;
        for (auto& p : t) p = {d(g), d(g), d(g)};
        if (sqrt(dot(cross(sub(t[1], t[0]), sub(t[2], t[0])), cross(sub(t[1], t[0]), sub(t[2], t[0])))) > 1)
            cas.push_back(t);
    }
    for (size_t i = 0; i < cas.size(); ++i) {
        const auto& t = cas[i];
        const double elt[9] = {t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]};
        int n = lit_max_pla();
        const int avant = n;
        ASSERT_EQ(cree_plan3points_manuel(elt, &n), 0) << i;
        EXPECT_EQ(n, avant + 1) << i;
        EXPECT_EQ(lit_max_pla(), avant + 1) << i;
        const int e = dernier_plan();
        ASSERT_EQ(e, dernier_elt() - 4) << i;
        EXPECT_EQ(l_plan(e), n) << i;
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{14110, 301, 4})) << i;
        EXPECT_EQ(h.pnt, (std::vector<int>{lire_pos_pla(1)})) << i;
        ASSERT_EQ(h.tri.size(), 4u) << i;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(h.tri[k].p0, MAXELT_gen) << i;
            const P3& p = t[k == 0 ? 0 : k - 1];
            for (int c = 0; c < 3; ++c) EXPECT_EQ(h.tri[k].pt[c], p[c]) << i << " reference " << k;
        }
        expect_frame(e, frame(t[0], t[1], t[2]), "case " + std::to_string(i));
        const auto f = getest::coords(e);
        ASSERT_EQ(exec_plan(301, e), 0) << i;
        EXPECT_EQ(getest::coords(e), f) << i;
        EXPECT_EQ(getest::record(e).tri.size(), 4u) << i;
    }
    // The first case: horizontal through the origin, first axis +X.
    expect_frame(dernier_plan() - 5 * 24, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "horizontal");
}

// Colinear or coincident points: refused with the replay's code, and nothing stays, neither the
// plane nor its axes, and the caller's count is as it was.
TEST_F(GivenPointsPlane, AFailureLeavesThePieceAsItWas)
{
    const double bon[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int n = lit_max_pla();
    ASSERT_EQ(cree_plan3points_manuel(bon, &n), 0);
    struct Cas {
        const char* quoi;
        double elt[9];
    } cas[] = {
        {"colinear", {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {"coincident", {3, 3, 3, 3, 3, 3, 0, 1, 0}},
    };
    for (const Cas& c : cas) {
        const int plans = lit_max_pla(), dernier = dernier_elt();
        std::vector<std::pair<getest::Record, std::vector<double>>> avant;
        for (int e = 4; e <= dernier; ++e) avant.push_back({getest::record(e), getest::coords(e)});
        int m = plans;
        EXPECT_NE(cree_plan3points_manuel(c.elt, &m), 0) << c.quoi;
        EXPECT_EQ(m, plans) << c.quoi;
        EXPECT_EQ(lit_max_pla(), plans) << c.quoi;
        // What was written is deleted: no plane, no axis left valid.
        for (int e = dernier + 1; e <= dernier_elt(); ++e) EXPECT_FALSE(valid_elt(e)) << c.quoi << " " << e;
        for (int e = 4; e <= dernier; ++e) {
            const auto h = getest::record(e);
            const auto& a = avant[e - 4].first;
            EXPECT_TRUE(h.ent == a.ent && h.mod == a.mod && h.pnt == a.pnt && h.dou == a.dou &&
                        h.tri.size() == a.tri.size())
                << c.quoi << " " << e;
            EXPECT_EQ(getest::coords(e), avant[e - 4].second) << c.quoi << " " << e;
        }
    }
    // A plane made after the failures takes a number no plane holds.
    int m = lit_max_pla();
    ASSERT_EQ(cree_plan3points_manuel(bon, &m), 0);
    EXPECT_GT(m, n);
    EXPECT_EQ(l_plan(dernier_plan()), m);
}

// The edit hooks: the construction choice of each kind of plane by points, the free points into
// the real items and back, and the hundreds digit the choice writes.
TEST_F(GivenPointsPlane, EditHooksOfAPlaneByPoints)
{
    const double elt[9] = {1, 2, 3, 4, 2, 3, 1, 5, 3};
    int n = lit_max_pla();
    ASSERT_EQ(cree_plan3points_manuel(elt, &n), 0);
    const int e = dernier_plan();
    ASSERT_EQ(affecte_state_plan_digit(e), 14110);
    EXPECT_EQ(istate[IS_CHOIX_CONSTRUCTION_PLAN], 4);
    EXPECT_EQ(istate[IS_PLAN_REFERENCE], l_plan(lire_pos_pla(1)));
    const double attendu[12] = {1, 2, 3, 1, 2, 3, 4, 2, 3, 1, 5, 3};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rstate[RS_POINTS_PLAN_X1 + i], attendu[i]) << i;
    for (int i = 297; i <= 304; ++i) EXPECT_EQ(istate[i], MAXELT_gen) << i;

    struct Cas {
        int choix, typdef;
    } cas[] = {{5, 14610}, {4, 14110}, {3, 14510}, {2, 14010}};
    for (const Cas& c : cas) {
        ASSERT_EQ(affecte_state_plan_digit(e), getest::record(e).ent[0]);
        istate[IS_CHOIX_CONSTRUCTION_PLAN] = c.choix;
        rstate[RS_POINTS_PLAN_X2] = 7;  // the first point moved
        EXPECT_EQ(reinjecte_state_plan_digit(e), c.typdef) << c.choix;
        EXPECT_EQ(getest::record(e).ent[0], c.typdef) << c.choix;
        EXPECT_EQ(getest::record(e).tri[1].pt[0], 7) << c.choix;
        ASSERT_EQ(affecte_state_plan_digit(e), c.typdef);
        EXPECT_EQ(istate[IS_CHOIX_CONSTRUCTION_PLAN], c.choix) << c.typdef;
    }
    EXPECT_EQ(plan_digit_modif(9251, 0), 0);
}

class PointPlaneCommand : public getest::Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|49|E49 same points|", "|0|41|E41 colinear points|", "|0|240|E240 too many planes|"};
    }
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 10\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        bstate[BS_TRACE_PLAN] = 1;
        istate[IS_COUCHE] = 3;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_PLAN_ACTIF] = 0;
        tp[fen_] = 10;  // the window shows the base plane
    }
    int clics(const std::function<int()>& commande, int n)
    {
        return dialogue(commande, std::vector<getest::Geste>(n, getest::clic_()));
    }
};

// 315 and 316 on the base plane: the vertical plane through both points, first or second axis
// along P1 to P2; 317 and 318 through three points. Seeded random points, frames built here.
TEST_F(PointPlaneCommand, PlanesByPickedPoints)
{
    std::mt19937 g(4602);
    std::uniform_real_distribution<double> d(-40, 40);
    struct Cas {
        int nofo, typdef, points;
        bool second;
    } cas[] = {{315, 14010, 2, false}, {316, 14510, 2, true}, {317, 14110, 3, false}, {318, 14610, 3, true}};
    for (const Cas& c : cas) {
        P3 p[3] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}};
        if (c.nofo != 315)
            for (auto& q : p) q = {d(g), d(g), 0};
        std::vector<getest::Pick> picks;
        for (int k = 0; k < c.points; ++k) picks.push_back(libre(p[k][0], p[k][1]));
        if (c.points == 2) {
            p[2] = p[0];
            p[2][2] += sqrt(dot(sub(p[1], p[0]), sub(p[1], p[0])));
        } else {
            // The third point lifted off the line so that the three are never colinear.
            p[2] = {p[0][0] - (p[1][1] - p[0][1]), p[0][1] + (p[1][0] - p[0][0]), 0};
            picks[2] = libre(p[2][0], p[2][1]);
        }
        script_picks(picks);
        const int plans = lit_max_pla();
        nofo_dmoins = 0;
        const int nofo = c.nofo;
        ASSERT_EQ(clics([nofo] { return nofo < 317 ? plan2points(nofo, 0) : plan3points(nofo, 0); }, c.points),
                  c.nofo);
        const int e = dernier_plan();
        ASSERT_GT(e, 0) << c.nofo;
        EXPECT_EQ(lit_max_pla(), plans + 1) << c.nofo;
        EXPECT_EQ(istate[IS_PLAN_ACTIF], l_plan(e)) << c.nofo;
        EXPECT_EQ(nofo_dmoins, 150) << c.nofo;
        EXPECT_EQ(noel_dmoins, e) << c.nofo;
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent[0], c.typdef) << c.nofo;
        EXPECT_EQ(h.mod[0], 1) << c.nofo;
        ASSERT_EQ(h.tri.size(), 4u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(h.tri[3].pt[k], p[2][k], 1e-9) << c.nofo;
        expect_frame(e, frame(p[0], p[1], p[2], c.second), std::to_string(c.nofo));
        if (c.nofo == 315)
            expect_frame(e, {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0}, "315 on the base plane");
        // Re-executed, the whole element stays.
        const auto f = getest::coords(e);
        ASSERT_EQ(exec_plan(301, e), 0);
        EXPECT_EQ(getest::coords(e), f);
        istate[IS_PLAN_ACTIF] = 0;
    }
}

// 314: three picked points, the orientation question answered by the initials of its answers
// (X or Y axis on the points, pressed again a half turn; reverse the normal), then a typed
// origin. The record's hundreds digit and orientation, and the frame built here from them.
TEST_F(PointPlaneCommand, TheOrientationAnswersOfThreePoints)
{
    const P3 p1{-30, -20, 0}, p2{40, -10, 0}, p3{-10, 35, 0};
    struct Cas {
        std::vector<const char*> reponses;
        int typdef, modf;
    } cas[] = {
        {{"a"}, 13110, 1},
        {{"y", "a"}, 13610, 1},
        {{"y", "y", "a"}, 13610, -1},
        {{"y", "y", "x", "a"}, 13110, -1},
        {{"y", "y", "x", "r", "a"}, 13110, -2},
        {{"r", "a"}, 13110, 2},
        {{"x", "a"}, 13110, -1},
    };
    char titre[256] = "";
    litmess(1317, 0, titre);
    for (const Cas& c : cas) {
        std::string quoi;
        for (const char* r : c.reponses) quoi += r;
        script_picks({libre(p1[0], p1[1]), libre(p2[0], p2[1]), libre(p3[0], p3[1])});
        const int plans = lit_max_pla();
        const int res = joue([] { return plan3points(314, 0); }, [&] {
            for (int k = 0; k < 3; k++) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                vers(150, 100), clic();
            }
            for (const char* r : c.reponses) {
                EXPECT_TRUE(question_posee(titre)) << quoi;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                vers(300, 250), tape(r);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            saisit("1;2;3");
        });
        ASSERT_EQ(res, 314) << quoi;
        ASSERT_EQ(lit_max_pla(), plans + 1) << quoi;
        const int e = dernier_plan();
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent[0], c.typdef) << quoi;
        EXPECT_EQ(h.mod[0], c.modf) << quoi;
        for (int k = 0; k < 3; k++) EXPECT_EQ(h.tri[0].pt[k], (P3{1, 2, 3})[k]) << quoi;
        // The axis on the points, the normal, and the third axis that makes them right-handed.
        const P3 u = unit(sub(p2, p1)), n = unit(cross(u, sub(p3, p1)));
        const P3 a = c.modf < 0 ? P3{-u[0], -u[1], -u[2]} : u;
        const P3 z = std::abs(c.modf) == 2 ? P3{-n[0], -n[1], -n[2]} : n;
        P3 x = a, y = cross(z, a);
        if (c.typdef == 13610) x = cross(a, z), y = a;
        expect_frame(e, {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], 1, 2, 3}, quoi);
        istate[IS_PLAN_ACTIF] = 0;
    }
}

// A second point on the first is asked again after message 49, three colinear points after 41;
// nothing is written before.
TEST_F(PointPlaneCommand, CoincidentAndColinearPointsAreAskedAgain)
{
    script_picks({libre(0, 0), libre(0, 0), libre(5, 0), libre(10, 0), libre(0, 5)});
    const int plans = lit_max_pla();
    ASSERT_EQ(dialogue([] { return plan3points(317, 0); },
                       {getest::clic_(), getest::clic_(), getest::erreur(), getest::clic_(), getest::clic_(),
                        getest::erreur(), getest::clic_()}),
              317);
    EXPECT_EQ(largeurs_, (std::vector<int>{getest::largeur_attendue("E49 same points"),
                                           getest::largeur_attendue("E41 colinear points")}));
    EXPECT_EQ(lit_max_pla(), plans + 1);
    expect_frame(dernier_plan(), frame({0, 0, 0}, {5, 0, 0}, {0, 5, 0}), "after the refusals");
}

// Cancelled at the first or second point: nothing written, back to the menu.
TEST_F(PointPlaneCommand, CancelWritesNothing)
{
    for (int etapes = 0; etapes < 2; etapes++) {
        script_picks({libre(1, 1)});
        std::vector<getest::Geste> g(etapes, getest::clic_());
        g.push_back(getest::echap());
        const std::string avant = state();
        EXPECT_EQ(dialogue([] { return plan2points(315, 0); }, g), 0) << etapes;
        EXPECT_EQ(state(), avant) << etapes;
    }
}

// With the limit of planes reached the commands refuse with 240 and leave the piece.
TEST_F(PointPlaneCommand, TheLimitOfPlanesRefuses)
{
    const double elt[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    while (lit_max_pla() < 9) {
        int n = lit_max_pla();
        ASSERT_EQ(cree_plan3points_manuel(elt, &n), 0);
    }
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return plan3points(317, 0); }, {getest::erreur()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{getest::largeur_attendue("E240 too many planes")}));
}

}  // namespace
