// Perpendicular and angle bisectors: their records recomputed against closed forms and seeded
// random pairs of lines, and their dialogues played on the shared X server (clicks found by the
// element search, intersections and side points interpreted by a script).
#include "ge_dialogue.h"

#include <X11/keysym.h>

#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_mem.h"
#include "io_dev.h"
#include "ba_msg.h"
#include "bd_cpy.h"
#include "ge_ecr.h"
#include "ge_seg21.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

class Bisector : public getest::Screen {
protected:
    // A bisector's record as the dialogues write it.
    static int ecrit(int typdef, int p0, int m0, int p1, int m1, std::array<double, 3> pt, int balt = 0)
    {
        int n = MAXELT_gen;
        const double z[9] = {0};
        EXPECT_EQ(ecrit_droitegeom(1, typdef, 5, 1, 2, 0, 0, 3, 0, balt, p0, p1, -1, -1, m0, m1, 0, 0, pt.data(),
                                   pt.data(), z, 0, 0, &n),
                  0);
        return n;
    }
    static void expect_fca(int n, const std::vector<double>& want, const std::string& what)
    {
        const auto f = coords(n);
        ASSERT_EQ(f.size(), want.size()) << what;
        for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], want[k], 1e-9) << what << " " << k;
    }
};

// The middle of the chord, a quarter turn counter-clockwise, length 1; an arc gives 1284 and the
// line passes through its centre; the working altitude imposes z.
TEST_F(Bisector, PerpendicularBisectorRecords)
{
    const int s = segment(0, 0, 0, 4, 0, 2);
    const int a = element(3, {1, 0, 0, -1, 0, 0, 0, 0, 0});
    const int v = segment(1, 1, 0, 1, 5, 0);
    struct {
        int typdef, elt, balt;
        double alt;
        std::vector<double> want;
    } cases[] = {
        {1283, s, 0, 0, {2, 0, 1, 2, 1, 1}},
        {1284, a, 0, 0, {0, 0, 0, 0, -1, 0}},
        {1283, v, 0, 0, {1, 3, 0, 0, 3, 0}},
        {1283, s, 1, 7.5, {2, 0, 7.5, 2, 1, 7.5}},
    };
    for (const auto& c : cases) {
        const int n = ecrit(c.typdef, c.elt, 0, -1, 0, {0, 0, c.alt}, c.balt);
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 214, 2}));
        ASSERT_EQ(exec_med_bisgeom(0, n), 0);
        expect_fca(n, c.want, std::to_string(c.typdef));
        EXPECT_TRUE(l_exis(n));
    }
}

// A chord of no length (a segment upright to the plane): 100 and the line marked not existing; no record 119;
// an unknown kind -30003.
TEST_F(Bisector, ReexecutionFailures)
{
    const int c = segment(1, 2, 0, 1, 2, 5);
    const int n = ecrit(1283, c, 0, -1, 0, {0, 0, 0});
    e_exis(n);
    EXPECT_EQ(exec_med_bisgeom(0, n), 100);
    EXPECT_FALSE(l_exis(n));
    EXPECT_EQ(exec_med_bisgeom(0, c), 119);
    e_ent_his(0, 1285, n);
    EXPECT_EQ(exec_med_bisgeom(0, n), -30003);
    const int a = segment(0, 0, 0, 1, 0, 0), b = segment(0, 1, 0, 1, 1, 0);
    const int m = ecrit(1290, a, 1, b, 1, {0, 0, 0});
    EXPECT_NE(exec_med_bisgeom(0, m), 0) << "parallel elements do not meet";
    EXPECT_FALSE(l_exis(m));
}

// Seeded random pairs of lines and side points: the modes signed as the dialogue signs them;
// the line runs from the meeting into the sector of the side point, against the point's own
// decomposition on the two directions.
TEST_F(Bisector, AngleBisectorOfRandomPairs)
{
    std::mt19937 g(4021);
    std::uniform_real_distribution<double> u(-50, 50), ang(0, 2 * M_PI);
    int done = 0;
    for (int k = 0; k < 200; k++) {
        const double ix = u(g), iy = u(g), ta = ang(g), tb = ang(g);
        const double ax = std::cos(ta), ay = std::sin(ta), bx = std::cos(tb), by = std::sin(tb);
        const double cr = ax * by - ay * bx;
        if (std::fabs(cr) < 0.05) continue;
        const double la = 1 + std::fabs(u(g)), lb = 1 + std::fabs(u(g));
        const int A = element(k % 2 ? 5 : 2, {ix - la * ax, iy - la * ay, 0, ix + la * ax, iy + la * ay, 0});
        const int B = element(k % 3 ? 5 : 2, {ix - lb * bx, iy - lb * by, 0, ix + lb * bx, iy + lb * by, 0});
        const double px = ix + u(g), py = iy + u(g);
        // P - I = s uA + t uB.
        const double dx = px - ix, dy = py - iy;
        const double s = (dx * by - dy * bx) / cr, t = (ax * dy - ay * dx) / cr;
        if (std::fabs(s) < 1e-3 || std::fabs(t) < 1e-3) continue;
        const int m0 = signe(ax * dy - ay * dx), m1 = signe(bx * dy - by * dx);
        const int n = ecrit(1290, A, m0, B, m1, {ix, iy, 0});
        ASSERT_EQ(exec_med_bisgeom(0, n), 0) << k;
        const double ex = ix + 2 * ((s > 0 ? 1 : -1) * ax + (t > 0 ? 1 : -1) * bx);
        const double ey = iy + 2 * ((s > 0 ? 1 : -1) * ay + (t > 0 ? 1 : -1) * by);
        expect_fca(n, {ix, iy, 0, ex, ey, 0}, "case " + std::to_string(k));
        done++;
    }
    EXPECT_GT(done, 100);
}

// ---- The dialogues.

const char* const erreurs_essai[] = {
    "|0|100|E100 no solution|",
    "|0|102|E102 another plane|",
};

using getest::libre;
using getest::Pick;

// The meeting of two elements of types ta and tb; a free point; one element alone.
Pick rencontre(int a, int b, int ta = 2, int tb = 2, double x = 0, double y = 0)
{
    return {1, 2, 1000 * ta + tb, a, 1, b, 1, {x, y, 0}};
}
Pick seul(int a) { return {0, 1, 2, a, 1, -1, 0, {0, 0, 0}}; }

struct Geste {
    enum { CLIC, RETOUR, ECHAP, ERREUR } genre;
    int x = 150, y = 100;
};
Geste clic_(int x = 150, int y = 100) { return {Geste::CLIC, x, y}; }
Geste retour() { return {Geste::RETOUR}; }
Geste echap() { return {Geste::ECHAP}; }
Geste erreur() { return {Geste::ERREUR}; }

class BisectorDialogue : public Bisector {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs_essai, std::size(erreurs_essai));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        bstate[BS_ALTITUDE] = 0;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        getest::picks().clear();
        getest::pick_no() = 0;
        delai_script_ = 400ms;
        retour_ = bouton_fonction(35);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        hauteur_ = a.height;
        // Only the test's elements are found: the axes hidden, the database's own points gone.
        put_rap_search(3 * get_xutsys(fen_));
        ax[fen_] = 0;
        for (int e = 4; e <= dernier_elt(); e++)
            if (l_type(e) == 1) a_exis(e);
        settle();
    }
    void TearDown() override
    {
        script_digit = {nullptr, nullptr};
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    void script_picks(std::vector<Pick> v)
    {
        getest::picks() = std::move(v);
        getest::pick_no() = 0;
        script_digit = {getest::scripted, getest::scripted};
    }
    // The user y of pixel row y (counted down).
    double uy(int y) const { return hauteur_ - 1 - y; }
    // A segment drawn in the window, so that the element search finds it.
    int trace_segment(double x0, double y0, double x1, double y1) { return trace(2, {x0, y0, 0, x1, y1, 0}); }
    static int trace(int type, std::vector<double> fca)
    {
        const int n = element(type, fca);
        e_color(3, n);
        e_visu(n);
        traitebdddra(n);
        return n;
    }
    int dialogue(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        return joue(commande, [&] {
            bool premier = true;
            for (const Geste& g : gestes) {
                if (!premier) std::this_thread::sleep_for(300ms);
                premier = false;
                switch (g.genre) {
                case Geste::CLIC:
                    vers(g.x, g.y), clic();
                    break;
                case Geste::RETOUR:
                    vers_bouton(retour_), clic();
                    break;
                case Geste::ECHAP:
                    vers(300, 200), touche(XK_Escape);
                    break;
                case Geste::ERREUR:
                    erreurs_ += ferme_fenetre_erreur() ? 1 : 0;
                    break;
                }
            }
        });
    }
    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0, erreurs_ = 0, hauteur_ = 0;
};

// A click on a segment and on an arc: the record of the pick, the line computed from it, the
// undo of a creation, the drawn line; the command runs again.
TEST_F(BisectorDialogue, PerpendicularBisectorOfClickedElements)
{
    const int s = trace_segment(100, uy(100), 300, uy(100));
    const int a = trace(3, {460, uy(300), 0, 340, uy(300), 0, 400, uy(300), 0});
    struct {
        int elt, x, y, typdef;
        std::vector<double> want;
    } cases[] = {
        {s, 200, 100, 1283, {200, uy(100), 0, 200, uy(100) + 1, 0}},
        {a, 400, 240, 1284, {400, uy(300), 0, 400, uy(300) - 1, 0}},
    };
    for (const auto& c : cases) {
        const int last = dernier_elt();
        settle();
        const auto fond = grab(fen_);
        EXPECT_EQ(dialogue([] { return mediatgeom(215, 0); }, {clic_(c.x, c.y)}), 215);
        settle();
        const auto apres = grab(fen_);
        XWindowAttributes w;
        XGetWindowAttributes(peer_, xwindow(fen_), &w);
        // The unlimited line is drawn across the window along the pick's x, away from it too.
        auto allume = [&](int x, int y) {
            int n = 0;
            for (int i = x - 2; i <= x + 2; i++) {
                const size_t k = (size_t)y * w.width + i;
                if (k < fond.size() && fond[k] != apres[k]) n++;
            }
            return n;
        };
        EXPECT_GT(allume(c.x, 20), 0) << c.typdef;
        EXPECT_GT(allume(c.x, 170), 0) << c.typdef;
        EXPECT_EQ(allume(550, 170), 0) << c.typdef;
        ASSERT_EQ(dernier_elt(), last + 1);
        const int n = last + 1;
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 214, 2}));
        EXPECT_EQ(h.tri[0].p0, c.elt);
        EXPECT_EQ(h.tri[0].p1, MAXELT_gen);
        EXPECT_NEAR(h.tri[0].pt[0], c.x, 3);
        EXPECT_EQ(h.mod, (std::vector<int>{0, 0}));
        EXPECT_EQ(l_type(n), 5);
        expect_fca(n, c.want, std::to_string(c.typdef));
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
    }
}

// A segment upright to the plane has no chord: the pick is refused with 100 and asked again; Escape then leaves
// the database as it was. A click on nothing asks again too.
TEST_F(BisectorDialogue, ZeroChordIsRefused)
{
    trace(2, {200, uy(50), 0, 200, uy(50), 9});
    const std::string before = state();
    EXPECT_EQ(dialogue([] { return mediatgeom(215, 0); }, {clic_(200, 50), erreur(), clic_(500, 350), echap()}), 0);
    EXPECT_EQ(erreurs_, 1);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A modification picks only elements older than the line it rewrites: a click on a newer
// segment is refused, one on an older segment rewrites the same element; no undo is recorded.
TEST_F(BisectorDialogue, ModificationPicksOnlyOlderElements)
{
    const int s = trace_segment(100, uy(100), 300, uy(100));
    const int n = ecrit(1283, s, 0, -1, 0, {200, uy(100), 0});
    ASSERT_EQ(exec_med_bisgeom(0, n), 0);
    const int t = trace_segment(100, uy(300), 300, uy(300));
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([n] { return mediatmodif(9066, n); }, {clic_(250, 300), clic_(150, 100)}), 9066);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(record(n).tri[0].p0, s) << "not the newer " << t;
    expect_fca(n, {200, uy(100), 0, 200, uy(100) + 1, 0}, "rewritten");
    EXPECT_EQ(nofo_dmoins, 0);
}

// Two lines through the origin along x and y and a side point: the line runs into its sector,
// whichever way the elements run; the side point on an element counts as its left.
TEST_F(BisectorDialogue, AngleBisectorSides)
{
    struct {
        std::vector<double> a, b;
        double px, py;
        std::vector<double> want;
    } cases[] = {
        {{-5, 0, 0, 5, 0, 0}, {0, -5, 0, 0, 5, 0}, 1, 1, {0, 0, 0, 2, 2, 0}},
        {{-5, 0, 0, 5, 0, 0}, {0, -5, 0, 0, 5, 0}, -1, 1, {0, 0, 0, -2, 2, 0}},
        {{5, 0, 0, -5, 0, 0}, {0, -5, 0, 0, 5, 0}, 1, 1, {0, 0, 0, 2, 2, 0}},
        {{-5, 0, 0, 5, 0, 0}, {0, 5, 0, 0, -5, 0}, -1, 1, {0, 0, 0, -2, 2, 0}},
        {{5, 0, 0, -5, 0, 0}, {0, 5, 0, 0, -5, 0}, 1, -1, {0, 0, 0, 2, -2, 0}},
        {{-5, 0, 0, 5, 0, 0}, {0, -5, 0, 0, 5, 0}, 3, 0, {0, 0, 0, 2, 2, 0}},
    };
    for (const auto& c : cases) {
        const int a = element(5, c.a), b = element(5, c.b);
        script_picks({rencontre(a, b, 5, 5), libre(c.px, c.py)});
        const int last = dernier_elt();
        EXPECT_EQ(dialogue([] { return bissectgeom(216, 0); }, {clic_(), clic_(200, 200)}), 216);
        ASSERT_EQ(dernier_elt(), last + 1);
        const auto h = record(last + 1);
        EXPECT_EQ(h.ent, (std::vector<int>{1290, 214, 2}));
        EXPECT_EQ(h.tri[0].p0, a);
        EXPECT_EQ(h.tri[0].p1, b);
        EXPECT_EQ(std::abs(h.tri[0].m0), 1);
        expect_fca(last + 1, c.want, "side " + std::to_string(c.px) + "," + std::to_string(c.py));
    }
}

// An intersection on an arc is asked again; one element alone goes to the second element; back at
// the side point asks the side again; the working altitude imposes z.
TEST_F(BisectorDialogue, AngleBisectorSteps)
{
    const int a = element(2, {-5, 0, 0, 5, 0, 0}), b = element(2, {0, -5, 0, 0, 5, 0});
    const int c = element(3, {1, 0, 0, -1, 0, 0, 0, 0, 0});
    bstate[BS_ALTITUDE] = 1;
    rstate[RS_ALTITUDE] = 4;
    script_picks({rencontre(a, c, 2, 3), seul(a), rencontre(a, b), libre(-1, -1)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return bissectgeom(216, 0); }, {clic_(), clic_(), clic_(), retour(), clic_()}), 216);
    ASSERT_EQ(dernier_elt(), last + 1);
    EXPECT_EQ(record(last + 1).mod, (std::vector<int>{0, 1}));
    expect_fca(last + 1, {0, 0, 4, -2, -2, 4}, "the last side point");
}

// A creation whose recomputation fails (the scripted meeting of two parallel segments) shows
// its error and leaves the database as it was.
TEST_F(BisectorDialogue, FailedCreationLeavesNothing)
{
    const int a = element(2, {0, 0, 0, 5, 0, 0}), b = element(2, {0, 1, 0, 5, 1, 0});
    const std::string before = state();
    script_picks({rencontre(a, b), libre(1, 1)});
    EXPECT_EQ(dialogue([] { return bissectgeom(216, 0); }, {clic_(), clic_(200, 200), erreur()}), 0);
    EXPECT_EQ(erreurs_, 1);
    compact_elt();
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

}  // namespace
