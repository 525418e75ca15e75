// Stretching driven by the user on the shared X server: a box drawn by two clicks, the vector
// typed as a segment; seeded pieces of points, segments, polylines and arcs against the test's
// own box test; records, re-execution, undo, refused steps; and the dynamic stretch's list.
#include "ge_dialogue.h"

#include "ba_ord.h"
#include "ba_par.h"
#include "bd_his.h"
#include "ge_ecr.h"
#include "ge_man11.h"
#include "ge_pla.h"
#include "bd_pla.h"
#include "ge_rex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using getest::coords;
using getest::record;
using getest::Record;

struct Attendu {
    int n;
    std::vector<double> fca, avant;
};

class StretchCommands : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        nofo_select = 0;
        for (int b : {14, 15, 39, 40, 69, 97, 426}) bstate[b] = 0;
        bstate[BS_SEGMENT_BORNE] = 1;
        istate[IS_ENTREE_SPLINE] = 1;
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        h_ = a.height;
        // The box in user coordinates (pixel units, y counted up).
        x0_ = user_x(B0X), x1_ = user_x(B1X);
        y0_ = user_y(B1Y), y1_ = user_y(B0Y);
    }
    void TearDown() override
    {
        desalloue_ordre();
        Dialogue::TearDown();
    }
    // A click at pixel (px, py counted down) gives the user point (px, height - py).
    double user_x(int px) const { return px; }
    double user_y(int py) const { return h_ - py; }
    bool dedans(double x, double y) const { return x > x0_ && x < x1_ && y > y0_ && y < y1_; }

    // The user draws the box: the first corner at the upper right, away from every element.
    void boite()
    {
        clique(B1X, B0Y);
        std::this_thread::sleep_for(400ms);
        clique(B0X, B1Y);
    }
    void pause() { std::this_thread::sleep_for(300ms); }
    // The stretch by vector: the box, then the vector's two points typed.
    int etire(const char* debut, const char* fin)
    {
        return joue([] { return stretchinggeom(272, 0); }, [&] {
            boite();
            pause();
            saisit(debut);
            pause();
            saisit(fin);
        });
    }

    // A point of the window inside the box, or outside it, at least 8 units from its edges and
    // 30 from the first corner clicked.
    std::vector<double> tire(std::mt19937& g, bool interieur)
    {
        std::uniform_real_distribution<double> ux(user_x(20), user_x(580)), uy(user_y(h_ - 20), user_y(20));
        for (;;) {
            const double x = ux(g), y = uy(g);
            const bool in = x > x0_ + 8 && x < x1_ - 8 && y > y0_ + 8 && y < y1_ - 8;
            const bool out = x < x0_ - 8 || x > x1_ + 8 || y < y0_ - 8 || y > y1_ + 8;
            if (std::hypot(x - x1_, y - y1_) < 30) continue;
            if (interieur ? in : out) return {x, y, 0};
        }
    }
    // Whether segment pq passes within 30 units of the box's first clicked corner.
    bool pres_du_coin(const std::vector<double>& p, const std::vector<double>& q) const
    {
        const double dx = q[0] - p[0], dy = q[1] - p[1];
        const double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x1_ - p[0]) * dx + (y1_ - p[1]) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p[0] + t * dx - x1_, p[1] + t * dy - y1_) < 30;
    }
    // An arc of centre c and radius r from angle a0 to a1 (radians, counter-clockwise).
    static int arc(const std::vector<double>& c, double r, double a0, double a1)
    {
        return element(3, {c[0] + r * std::cos(a0), c[1] + r * std::sin(a0), 0, c[0] + r * std::cos(a1),
                           c[1] + r * std::sin(a1), 0, c[0], c[1], 0});
    }
    // The seeded piece and what each element must become after a stretch by v.
    std::vector<Attendu> piece(unsigned graine, const double* v)
    {
        std::mt19937 g(graine);
        std::vector<Attendu> a;
        auto attendu = [&](int n) {
            std::vector<double> f = coords(n);
            const int t = l_type(n);
            const bool deb = dedans(f[0], f[1]);
            const bool fin = t == 1 ? deb : dedans(f[3], f[4]);
            const size_t nb = t == 1 ? 1 : t == 3 ? 3 : 2;
            for (size_t k = 0; k < nb; k++) {
                const bool bouge = t == 3 ? deb && fin : k == 0 ? deb : fin;
                if (bouge)
                    for (int i = 0; i < 3; i++) f[3 * k + i] += v[i];
            }
            a.push_back({n, f, coords(n)});
        };
        for (bool in : {true, false})
            for (int i = 0; i < 3; i++) {
                const auto p = tire(g, in);
                attendu(point(p[0], p[1], 0));
            }
        for (int i = 0; i < 8; i++) {
            std::vector<double> p, q;
            do p = tire(g, i % 4 < 2), q = tire(g, i % 2 == 0);
            while (pres_du_coin(p, q));
            attendu(segment(p[0], p[1], 0, q[0], q[1], 0));
        }
        // A polyline of five vertices in and out of the box, its pieces sharing their ends.
        std::vector<std::vector<double>> s;
        for (int i = 0; i < 5; i++) {
            std::vector<double> p;
            do p = tire(g, i % 2 == 1);
            while (i > 0 && pres_du_coin(s.back(), p));
            s.push_back(p);
        }
        for (int i = 0; i < 4; i++) attendu(segment(s[i][0], s[i][1], 0, s[i + 1][0], s[i + 1][1], 0));
        // Arcs wholly inside, with one end inside, and wholly outside.
        std::uniform_real_distribution<double> ua(0, 2 * M_PI);
        for (int i = 0; i < 2; i++) {
            std::vector<double> c = tire(g, true);
            const double r = std::min({6.0, c[0] - x0_ - 2, x1_ - c[0] - 2, c[1] - y0_ - 2, y1_ - c[1] - 2});
            const double a0 = ua(g);
            attendu(arc(c, r, a0, a0 + 2));
        }
        {
            // Centre on the left edge: the start inside, the end outside.
            const std::vector<double> c = {x0_, (y0_ + y1_) / 2, 0};
            attendu(arc(c, 20, -0.3, M_PI - 0.3));
            attendu(arc(tire(g, false), 5, 0, 2));
        }
        for (const Attendu& e : a) e_visu(e.n);
        return a;
    }
    void verifie(const std::vector<Attendu>& a, const std::string& quoi)
    {
        for (const Attendu& e : a) {
            SCOPED_TRACE(quoi + " element " + std::to_string(e.n) + " type " + std::to_string(l_type(e.n)));
            const std::vector<double> f = coords(e.n);
            ASSERT_EQ(f.size(), e.fca.size());
            for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], e.fca[k], 1e-9) << k;
        }
    }
    static bool marques()
    {
        for (int n = 4; !fin_elt(n); n++)
            if (valid_elt(n) && l_manip(n)) return true;
        return false;
    }

    static constexpr int B0X = 150, B1X = 420, B0Y = 90, B1Y = 260;
    int h_ = 0;
    double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

// Seeded pieces: the ends inside the box follow the typed vector, the others stay; a point
// follows when inside; an arc moves whole, centre included, only with both ends inside. The
// vector element is gone, the marks cleared, the undo reloads the piece as it was.
class SeededStretch : public StretchCommands, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SeededStretch, PiecesFollowTheVector)
{
    const double v[3] = {17, -9, 0};
    std::vector<Attendu> a = piece(GetParam(), v);
    const int dernier = dernier_elt();
    const std::string avant = state();
    EXPECT_EQ(etire("500;20", "517;11"), 272);
    verifie(a, "stretched");
    EXPECT_EQ(dernier_elt(), dernier + 1);
    EXPECT_FALSE(valid_elt(dernier + 1)) << "the vector element is deleted";
    EXPECT_FALSE(marques());
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(nofo_dapp, 272);
    traite_dmoins(180, 0);
    EXPECT_TRUE(state() == avant) << "the undo restores the piece";
    for (Attendu& e : a) e.fca = e.avant;
    verifie(a, "undone");
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededStretch, ::testing::Values(11u, 2027u, 424242u));

// A stretched element loses its history: the re-execution of the piece keeps its stretched
// points, while an element outside the box keeps its record and is recomputed the same.
TEST_F(StretchCommands, StretchedElementsLoseTheirHistory)
{
    auto avec_historique = [](double xa, double ya, double xb, double yb) {
        const double p[3] = {xa, ya, 0}, q[3] = {xb, yb, 0};
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_segmentgeom_s(1, 1400, 1, 2, 0, 0, 3, 0, 0, -1, -1, 0, 0, p, q, &n), 0);
        EXPECT_EQ(exec_segmentgeom(212, n), 0);
        e_visu(n);
        return n;
    };
    const double cx = (x0_ + x1_) / 2, cy = (y0_ + y1_) / 2;
    const int s = avec_historique(cx, cy, x1_ + 60, cy);          // start inside
    const int t = avec_historique(x0_ - 80, y0_ - 20, x0_ - 10, y0_ - 30);  // outside
    const Record rt = record(t);
    const std::vector<double> ft = coords(t);
    EXPECT_EQ(etire("500;20", "510;25"), 272);
    EXPECT_FALSE(tes_his(s));
    const std::vector<double> fs = coords(s);
    EXPECT_NEAR(fs[0], cx + 10, 1e-9);
    EXPECT_NEAR(fs[1], cy + 5, 1e-9);
    EXPECT_NEAR(fs[3], x1_ + 60, 1e-9);
    EXPECT_NEAR(fs[4], cy, 1e-9);
    EXPECT_EQ(record(t).ent, rt.ent);

    bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(12, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(coords(s), fs) << "the re-execution keeps the stretched points";
    EXPECT_EQ(coords(t), ft);
    EXPECT_EQ(record(t).ent, rt.ent);
}

// Refused and abandoned steps leave the piece as it was: a pick that is not a box (message
// 262, the box is asked again), Escape at the vector, a vector of no length.
TEST_F(StretchCommands, RefusedStepsLeaveThePiece)
{
    const double v[3] = {0, 0, 0};
    const std::vector<Attendu> a = piece(5, v);
    const int s = a[6].n;  // a segment: a click on it picks it alone
    const std::vector<double> fs = coords(s);
    const std::string avant = state();
    nofo_dmoins = 0;

    // A click on a segment picks one element, not a box.
    const int px = (int)std::lround((fs[0] + fs[3]) / 2);
    const int py = h_ - (int)std::lround((fs[1] + fs[4]) / 2);
    int r = joue([] { return stretchinggeom(272, 0); }, [&] {
        clique(px, py);
        pause();
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
        pause();
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0) << "no undo recorded";
    ASSERT_EQ(largeurs_.size(), 1u) << "message 262 shown";
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue(
                                "Draw a box around the elements (this command takes no other selection)"));

    r = joue([] { return stretchinggeom(272, 0); }, [&] {
        boite();
        pause();
        saisit("500;20");
        pause();
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(marques());
    EXPECT_TRUE(state() == avant);

    // Both points the same: the segment dialogue writes nothing, so nothing is the vector.
    r = joue([] { return stretchinggeom(272, 0); }, [&] {
        boite();
        pause();
        saisit("500;20");
        pause();
        saisit("500;20");
        pause();
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
        pause();
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == avant) << "the last element of the piece is not taken for the vector";
    EXPECT_EQ(nofo_dmoins, 0);
}

// effectue_stretchinggeom outside the dynamic stretch does nothing.
TEST_F(StretchCommands, LiveMoveOutsideTheDynamicStretchDoesNothing)
{
    const double v[3] = {0, 0, 0};
    piece(3, v);
    const std::string avant = state();
    nofo_dmoins = 0;
    double d[3] = {5, 5, 0};
    EXPECT_EQ(effectue_stretchinggeom(0, d), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(nofo_dmoins, 0);
}

}  // namespace

namespace {

// The dynamic stretch without a displacement: a box with no candidate keeps the box step;
// Escape at the live step undoes nothing and records nothing; a click at the box centre fixes
// and runs again. The piece is unchanged in each case.
TEST_F(StretchCommands, DynamicStretchWithoutAMove)
{
    const double v[3] = {0, 0, 0};
    const std::vector<Attendu> a = piece(7, v);
    const std::string avant = state();
    nofo_dapp = nofo_dmoins = 0;
    const double r30 = rstate[RS_ORIGINE_GRILLE_X], r31 = rstate[RS_ORIGINE_GRILLE_Y];
    auto dynamique = [&](bool vide, bool clic_final) {
        return joue([] { return stretchinggeom_dynamique(290, 0); }, [&] {
            boite();
            pause();
            if (vide) {
                // Asked again: a box far from every element, then Escape.
                clique(5, h_ - 5);
                std::this_thread::sleep_for(400ms);
                clique(15, h_ - 15);
                pause();
            }
            // At the box centre: no displacement.
            const int cx = (B0X + B1X) / 2, cy = (B0Y + B1Y) / 2;
            if (clic_final)
                clique(cx, cy);
            else
                vers(cx, cy), touche(XK_Escape);
        });
    };
    EXPECT_EQ(dynamique(false, false), 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0) << "no stretch recorded";
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], r30);
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_Y], r31);

    // The pointer's way to the centre may move the elements there and back: only rounding is
    // left.
    EXPECT_EQ(dynamique(false, true), 290);
    verifie(a, "fixed at the centre");
    EXPECT_FALSE(marques());

    // Every element deleted but those far from the box: the box catches nothing.
    for (int n = 12; !fin_elt(n); n++)
        if (valid_elt(n)) sup_bdd_elt(n);
    const int loin = segment(user_x(560), user_y(30), 0, user_x(580), user_y(20), 0);
    e_visu(loin);
    const std::string seul = state();
    nofo_dapp = nofo_dmoins = 0;
    EXPECT_EQ(dynamique(true, false), 0);
    EXPECT_TRUE(state() == seul);
    EXPECT_EQ(nofo_dmoins, 0);
}

}  // namespace

namespace {

// The dynamic stretch with the cursor moving: every caught end follows by one displacement, the
// cursor's from the box centre; a click keeps it (undo 198 under 272 brings the piece back),
// Escape puts every element back.
TEST_F(StretchCommands, DynamicStretchFollowsTheCursor)
{
    const double zero[3] = {0, 0, 0};
    std::vector<Attendu> a = piece(31, zero);
    const std::string avant = state();
    const int point_dedans = a[0].n;  // the first point drawn inside the box
    for (bool garde : {true, false}) {
        SCOPED_TRACE(garde);
        const int r = joue([] { return stretchinggeom_dynamique(290, 0); }, [&] {
            boite();
            pause();
            for (int i = 1; i <= 4; i++) {
                vers(300 + 10 * i, 200 - 5 * i);
                std::this_thread::sleep_for(150ms);
            }
            pause();
            if (garde)
                clique(340, 180);
            else
                vers(340, 180), touche(XK_Escape);
        });
        if (!garde) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(state() == avant) << "Escape puts the piece back";
            continue;
        }
        EXPECT_EQ(r, 290);
        const std::vector<double> p = coords(point_dedans);
        const double d[3] = {p[0] - a[0].avant[0], p[1] - a[0].avant[1], p[2] - a[0].avant[2]};
        // The cursor went 40 right and 20 up from the box centre's pixel (285, 175).
        EXPECT_NEAR(d[0], 340 - (B0X + B1X) / 2.0, 1.01);
        EXPECT_NEAR(d[1], (B0Y + B1Y) / 2.0 - 180, 1.01);
        EXPECT_EQ(d[2], 0);
        std::vector<Attendu> b = a;
        for (Attendu& e : b) {
            e.fca = e.avant;
            const int t = l_type(e.n);
            const bool deb = dedans(e.fca[0], e.fca[1]);
            const bool fin = t == 1 ? deb : dedans(e.fca[3], e.fca[4]);
            const size_t nb = t == 1 ? 1 : t == 3 ? 3 : 2;
            for (size_t k = 0; k < nb; k++)
                if (t == 3 ? deb && fin : k == 0 ? deb : fin)
                    for (int i = 0; i < 3; i++) e.fca[3 * k + i] += d[i];
        }
        verifie(b, "followed");
        EXPECT_EQ(nofo_dmoins, 198);
        EXPECT_EQ(nofo_dapp, 272);
        traite_dmoins(180, 0);
        EXPECT_TRUE(state() == avant) << "the undo restores the piece";
    }
}

// The stretch follows the cursor whatever the bounded-segment option and the line mode, which
// belong to the segment pickers.
TEST_F(StretchCommands, DynamicStretchWhateverTheLineOptions)
{
    const double zero[3] = {0, 0, 0};
    std::vector<Attendu> a = piece(31, zero);
    const std::string avant = state();
    const int point_dedans = a[0].n;
    for (auto [borne, mode] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{1, 1}, std::pair{0, 2}}) {
        SCOPED_TRACE(testing::Message() << "bounded " << borne << ", line mode " << mode);
        bstate[BS_SEGMENT_BORNE] = borne;
        istate[IS_MODE_SAISIE_BLOC] = mode;
        const int r = joue([] { return stretchinggeom_dynamique(290, 0); }, [&] {
            boite();
            pause();
            vers(320, 190);
            std::this_thread::sleep_for(150ms);
            pause();
            clique(340, 180);
        });
        istate[IS_MODE_SAISIE_BLOC] = 0;
        EXPECT_EQ(r, 290);
        const std::vector<double> p = coords(point_dedans);
        EXPECT_NEAR(p[0] - a[0].avant[0], 340 - (B0X + B1X) / 2.0, 1.01);
        EXPECT_NEAR(p[1] - a[0].avant[1], (B0Y + B1Y) / 2.0 - 180, 1.01);
        traite_dmoins(180, 0);
        EXPECT_TRUE(state() == avant) << "the undo restores the piece";
    }
}

}  // namespace

namespace {

// A point of a plane parallel to the view's, its origin elsewhere, caught by the box: it moves by
// the displacement itself, without the offset of the planes' origins, in both commands.
TEST_F(StretchCommands, AnElementOfAnotherPlaneMovesByTheDisplacementAlone)
{
    const double ox = 100, oy = 50;
    const double trois[9] = {ox, oy, 0, ox + 1, oy, 0, ox, oy + 1, 0};
    int plan = lit_max_pla();
    ASSERT_EQ(cree_plan3points_manuel(trois, &plan), 0);
    const double cx = (x0_ + x1_) / 2, cy = (y0_ + y1_) / 2;
    const int p = point(cx + 20 - ox, cy + 10 - oy, 0);
    e_plan(plan, p);
    e_visu(p);
    const std::vector<double> avant = coords(p);

    EXPECT_EQ(etire("500;20", "507;24"), 272);
    std::vector<double> f = coords(p);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_NEAR(f[0], avant[0] + 7, 1e-9);
    EXPECT_NEAR(f[1], avant[1] + 4, 1e-9);
    EXPECT_NEAR(f[2], avant[2], 1e-9);

    const std::vector<double> avant_dyn = f;
    EXPECT_EQ(joue([] { return stretchinggeom_dynamique(290, 0); }, [&] {
                  boite();
                  pause();
                  vers(300, 190);
                  std::this_thread::sleep_for(150ms);
                  clique(305, 190);
              }),
              290);
    f = coords(p);
    EXPECT_NEAR(f[0] - avant_dyn[0], 305 - (B0X + B1X) / 2.0, 1.01);
    EXPECT_NEAR(f[1] - avant_dyn[1], (B0Y + B1Y) / 2.0 - 190, 1.01);
    EXPECT_NEAR(f[2], avant_dyn[2], 1e-9);
}

}  // namespace
