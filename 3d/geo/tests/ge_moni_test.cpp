// The point monitors on the shared X server: the user's clicks, typed values, the back step, a
// cancel and another function played by XTest while a command waits; the records the commands
// write, the undo mark, and what a failed run leaves in the database.
#include "ge_screen.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_clc.h"
#include "ba_msg.h"
#include "bd_cpy.h"
#include "ge_pfi.h"
#include "ge_poi.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

// Error texts of distinct lengths: the error window's width tells which one was shown.
const char* const erreurs_essai[] = {
    "|0|6|E6 database full|",
    "|0|66|E66 parallel elements|",
    "|0|231|E231 one element, not an intersection|",
};
int largeur_attendue(const char* texte)
{
    return (int)(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50;
}

// What the scripted pick interpretation answers, call after call.
struct Pick {
    int ok, count, type, p0, m0, p1, m1;
    double pt[3];
};
std::vector<Pick> picks;
size_t pick_no = 0;
int scripted(int, int, int, int, double, double, double pt[3], int* plane, int* p0, int* m0, int* p1,
             int* m1, int* type, int* kind)
{
    if (pick_no >= picks.size()) {
        *kind = 0;
        return 0;
    }
    const Pick& p = picks[pick_no++];
    memcpy(pt, p.pt, sizeof p.pt);
    if (*plane <= 0) *plane = 0;
    *p0 = p.p0;
    *m0 = p.m0;
    *p1 = p.p1;
    *m1 = p.m1;
    *type = p.type;
    *kind = p.count;
    return p.ok;
}

class Monitor : public getest::Screen {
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
        bstate[BS_POLAIRE] = bstate[BS_ATTACHE] = bstate[BS_OUI_3D] = bstate[BS_ALTITUDE] = 0;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        picks.clear();
        pick_no = 0;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        delai_script_ = 400ms;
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
        picks = std::move(v);
        pick_no = 0;
        script_digit = {scripted, scripted};
    }
    // User coordinates of that pixel.
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
        select_fenetre(fen_);
        systouser(x, a.height - y, xu, yu);
    }
    // Waits for the error window, notes its width and closes it with a click.
    void ferme_erreur()
    {
        if (const int l = ferme_fenetre_erreur()) {
            largeurs_.push_back(l);
        }
    }
    // Pixels of window fen_ that differ within r of (x, y counted down).
    int changed_near(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, int x, int y, int r)
    {
        XWindowAttributes at;
        XGetWindowAttributes(peer_, xwindow(fen_), &at);
        int n = 0;
        for (int j = y - r; j <= y + r; j++)
            for (int i = x - r; i <= x + r; i++) {
                const size_t k = (size_t)j * at.width + i;
                if (i >= 0 && j >= 0 && i < at.width && k < a.size() && k < b.size() && a[k] != b[k]) n++;
            }
        return n;
    }
    int elements_valides()
    {
        int n = 0;
        for (int e = 0; !fin_elt(e); e++) n += valid_elt(e) ? 1 : 0;
        return n;
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    std::vector<int> largeurs_;
};

// A click away from any element makes a point of kind 1000 at the clicked place in the window's
// plane, with its undo mark; the command asks for the next point (its own code).
TEST_F(Monitor, ClickMakesAPoint)
{
    const int last = dernier_elt();
    const auto fond = grab(fen_);
    int r = joue([&] { return pointgeom(203, 0); }, [&] { clique(150, 100); });
    EXPECT_EQ(r, 203);
    ASSERT_EQ(dernier_elt(), last + 1);
    const int n = last + 1;
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{1000, 202, 1}));
    ASSERT_EQ(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, MAXELT_gen);
    EXPECT_EQ(h.tri[0].p1, MAXELT_gen);
    EXPECT_NEAR(h.tri[0].pt[0], xu, 1e-9);
    EXPECT_NEAR(h.tri[0].pt[1], yu, 1e-9);
    EXPECT_EQ(h.mod, (std::vector<int>{0, 0}));
    EXPECT_EQ(l_type(n), 1);
    EXPECT_NE(l_exis(n), 0);
    const auto p = coords(n);
    EXPECT_NEAR(p[0], xu, 1e-9);
    EXPECT_NEAR(p[1], yu, 1e-9);
    EXPECT_EQ(nofo_dapp, 203);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, n);
    EXPECT_EQ(f_dmoins, fen_);
    settle();
    EXPECT_GT(changed_near(fond, grab(fen_), 150, 100, 3), 0) << "the point is drawn where it was clicked";
    EXPECT_EQ(changed_near(fond, grab(fen_), 300, 300, 40), 0) << "and nowhere else";
    screenshot("point_click");
}

// Typed values: two or three cartesian values, or polar ones, stored as typed.
TEST_F(Monitor, TypedValues)
{
    struct Case {
        const char* typed;
        int polar;
        int typdef;
        std::vector<double> stored, at;
    } cases[] = {
        {"3;4", 0, 1000, {3, 4, 2.5}, {3, 4, 2.5}},
        {"3;4;5", 0, 1000, {3, 4, 5}, {3, 4, 5}},
        {"10;90;5", 1, 1010, {10, 90, 5}, {0, 10, 5}},
    };
    for (const auto& c : cases) {
        bstate[BS_POLAIRE] = c.polar;
        rstate[RS_ALTITUDE] = 2.5;
        int r = joue([&] { return pointgeom(203, 0); }, [&] { saisit(c.typed); });
        EXPECT_EQ(r, 203) << c.typed;
        const int n = dernier_elt();
        const auto h = record(n);
        EXPECT_EQ(h.ent[0], c.typdef) << c.typed;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(h.tri[0].pt[k], c.stored[k], 1e-12) << c.typed;
        const auto p = coords(n);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], c.at[k], 1e-12) << c.typed;
    }
}

// Back (35) at the first step asks again; Escape then cancels (0) and another function ends the
// command with its code: nothing is made, the key is lit back.
TEST_F(Monitor, BackCancelAndAnotherFunction)
{
    const int retour = bouton_fonction(35);
    const std::string before = state();
    int r = joue([&] { return pointgeom(203, 0); }, [&] {
        vers_bouton(retour), clic();
        std::this_thread::sleep_for(300ms);
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
    r = joue([&] { return pointgeom(203, 0); }, [&] {
        vers_bouton(retour), clic();
        std::this_thread::sleep_for(300ms);
        clique(120, 90);
    });
    EXPECT_EQ(r, 203) << "after the back step the same step took the click";
    const std::string one = state();
    const int autre = bouton_fonction(777);
    r = joue([&] { return intergeom(204, 0); }, [&] { vers_bouton(autre), clic(); });
    EXPECT_EQ(r, 777);
    EXPECT_TRUE(state() == one);
}

// A relative point: the first pick names a point element, typed values give the offset (z 0
// without the altitude option, the current altitude with it), a second pick gives the difference.
TEST_F(Monitor, RelativePoint)
{
    const int p = point(10, 20, 3);
    struct Case {
        int alt;
        bool typed;
        std::vector<double> offset, at;
    } cases[] = {
        {0, true, {1, 2, 0}, {11, 22, 3}},
        {1, true, {1, 2, 7}, {11, 22, 7}},
        {0, false, {5, -4, -3}, {15, 16, 0}},
    };
    for (const auto& c : cases) {
        bstate[BS_ALTITUDE] = c.alt;
        rstate[RS_ALTITUDE] = 7;
        std::vector<Pick> v = {{1, 1, 1, p, 1, -1, 0, {10, 20, 3}}};
        if (!c.typed) v.push_back({1, 0, 0, -1, 0, -1, 0, {15, 16, 0}});
        script_picks(v);
        int r = joue([&] { return pointgeom(203, 0); }, [&] {
            clique(100, 100);
            std::this_thread::sleep_for(300ms);
            if (c.typed)
                saisit("1;2");
            else
                clique(130, 120);
        });
        EXPECT_EQ(r, 203);
        const int n = dernier_elt();
        const auto h = record(n);
        EXPECT_EQ(h.ent[0], 1020);
        EXPECT_EQ(h.tri[0].p0, p);
        EXPECT_EQ(h.tri[0].m0, 1);
        EXPECT_EQ(h.mod[1], c.alt);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(h.tri[0].pt[k], c.offset[k], 1e-12) << k;
        const auto q = coords(n);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(q[k], c.at[k], 1e-12) << k;
    }
}

// An intersection picked in the extremity command shows message 231 and waits for another pick;
// one element's point then makes a point of kind 1090.
TEST_F(Monitor, ExtremityRefusesAnIntersection)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(5, -5, 0, 5, 5, 0);
    bstate[BS_ALTITUDE] = 1;
    rstate[RS_ALTITUDE] = 4;
    script_picks({{1, 2, 2002, s, 1, t, 1, {5, 0, 0}}, {1, 1, 2, s, 2, -1, 0, {10, 0, 0}}});
    int r = joue([&] { return extremitegeom(206, 0); }, [&] {
        clique(100, 100);
        ferme_erreur();
        std::this_thread::sleep_for(300ms);
        clique(110, 100);
    });
    EXPECT_EQ(r, 206);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], largeur_attendue("E231 one element, not an intersection"));
    const int n = dernier_elt();
    EXPECT_EQ(record(n).ent[0], 1090);
    EXPECT_EQ(coords(n), (std::vector<double>{10, 0, 4}));
}

// The point by coefficient: 50 percent makes one middle point, 30 two points at 30 and 70
// percent with records of their own; the undo mark names the first.
TEST_F(Monitor, CoefficientPoints)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    struct Case {
        double pct;
        std::vector<int> kinds;
        std::vector<double> xs;
    } cases[] = {{50, {1080}, {5}}, {30, {1081, 1081}, {3, 7}}};
    for (const auto& c : cases) {
        rstate[RS_POURCENT_POINT] = c.pct;
        const int first = dernier_elt() + 1;
        script_picks({{0, 1, 2, s, 0, -1, 0, {4, 1, 0}}});
        int r = joue([&] { return point_coefgeom(30511, 0); }, [&] { clique(100, 100); });
        EXPECT_EQ(r, 30511);
        ASSERT_EQ(dernier_elt(), first + (int)c.kinds.size() - 1) << c.pct;
        for (size_t i = 0; i < c.kinds.size(); i++) {
            const auto h = record(first + (int)i);
            EXPECT_EQ(h.ent[0], c.kinds[i]);
            EXPECT_NEAR(coords(first + (int)i)[0], c.xs[i], 1e-12);
        }
        EXPECT_EQ(noel_dmoins, first);
        EXPECT_EQ(nofo_dmoins, 150);
    }
}

class SmallMonitor : public Monitor {
protected:
    std::string limits() const override { return "MAXELT 16\n"; }
};

// No room for the second point of a pair: both are removed, message 6 shown, no undo recorded;
// after the compaction the database is what it was. No room at all: message 6, nothing made.
TEST_F(SmallMonitor, FailedRunRemovesWhatItMade)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    while (dernier_elt() + 2 < MAXELT_gen) ASSERT_GT(aj_bdd_elt(), 0);
    const std::string before = state();
    rstate[RS_POURCENT_POINT] = 30;
    script_picks({{0, 1, 2, s, 0, -1, 0, {4, 1, 0}}});
    int r = joue([&] { return point_coefgeom(30511, 0); }, [&] { clique(100, 100), ferme_erreur(); });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], largeur_attendue("E6 database full"));
    EXPECT_FALSE(valid_elt(dernier_elt()));
    EXPECT_EQ(nofo_dmoins, 0);
    compact_elt();
    EXPECT_TRUE(state() == before);

    script_digit = {nullptr, nullptr};
    ASSERT_GT(aj_bdd_elt(), 0);
    const std::string full = state();
    largeurs_.clear();
    r = joue([&] { return pointgeom(203, 0); }, [&] { clique(100, 100), ferme_erreur(); });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], largeur_attendue("E6 database full"));
    EXPECT_TRUE(state() == full);
}

// An intersection of two parallel segments cannot be computed: the point made is removed again.
// The same answer while an existing point is modified puts its old record and geometry back.
TEST_F(Monitor, FailedRecomputation)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 1, 0, 10, 1, 0);
    const std::string before = state();
    const int valid = elements_valides();
    script_picks({{1, 2, 2002, s, 1, t, 1, {5, 0, 0}}});
    int r = joue([&] { return intergeom(204, 0); }, [&] { clique(100, 100), ferme_erreur(); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(elements_valides(), valid);
    EXPECT_EQ(nofo_dmoins, 0);
    compact_elt();
    EXPECT_TRUE(state() == before);

    int n = MAXELT_gen;
    double pt[3] = {1, 2, 3};
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &n), 0);
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    const std::string point_before = state();
    script_picks({{1, 2, 2002, s, 1, t, 1, {5, 0, 0}}});
    r = joue([&] { return intermodif(9061, n); }, [&] { clique(100, 100), ferme_erreur(); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == point_before);
    EXPECT_EQ(record(n).ent[0], 1000);
    EXPECT_NE(l_exis(n), 0);
}

// Modifying a point rewrites the same element, appends nothing and records no undo.
TEST_F(Monitor, ModificationKeepsTheElement)
{
    int n = MAXELT_gen;
    double pt[3] = {1, 2, 3};
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &n), 0);
    ASSERT_EQ(exec_pointgeom(202, n), 0);
    const int last = dernier_elt();
    int r = joue([&] { return pointmodif(9060, n); }, [&] { saisit("7;8;9"); });
    EXPECT_EQ(r, 9060);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(coords(n), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(nofo_dmoins, 0);
}

// The grid origin command moves the grid origin to the new point and makes it the reference
// point; in the point-file mode it changes nothing.
TEST_F(Monitor, GridOrigin)
{
    rstate[RS_ORIGINE_GRILLE_X] = rstate[RS_ORIGINE_GRILLE_Y] = -1;
    int r = joue([&] { return modifie_origine_grille(30513, 0); }, [&] { saisit("12;13"); });
    EXPECT_EQ(r, 0);
    const int n = dernier_elt();
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], 12);
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_Y], 13);
    EXPECT_EQ(bstate[BS_SUITE], 1);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);

    istate[IS_ENTREE_SPLINE] = 2;
    rstate[RS_ORIGINE_GRILLE_X] = rstate[RS_ORIGINE_GRILLE_Y] = -1;
    bstate[BS_SUITE] = 0;
    const std::string before = state();
    EXPECT_EQ(modifie_origine_grille(30513, 0), 0);
    EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], -1);
    EXPECT_EQ(bstate[BS_SUITE], 0);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

}  // namespace

namespace {

// The altitude point dialogue: the first point, the second (kinds 0 to 3 only) and the
// direction pick; the record written with the state values and the result; the command asks
// for the next point with its own code.
TEST_F(Monitor, AltitudePointDialogue)
{
    struct Cas {
        const char* nom;
        int kind;
        double v[4];
        int clics;
    } cas[] = {
        {"kind 1, 10 percent from the first to the second point", 1, {0, 10, 0, 0}, 3},
        {"kind 4, 45 degrees and 2 high along the direction point", 4, {45, 0, 2, 0}, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        istate[IS_GENRE_POINTS_FICHIER] = c.kind + 1;
        for (int k = 0; k < 4; k++) rstate[RS_PENTE_POINT_ALTITUDE + k] = c.v[k];
        double x1, y1, x2, y2, xd, yd;
        attendu(100, 100, &x1, &y1);
        attendu(160, 180, &x2, &y2);
        attendu(400, 250, &xd, &yd);
        script_picks({{1, 0, 0, -1, 0, -1, 0, {x1, y1, 0}}, {1, 0, 0, -1, 0, -1, 0, {x2, y2, 0}}});
        const int last = dernier_elt();
        const int r = joue([&] { return point_altitudegeom(30501, 0); }, [&] {
            clique(100, 100);
            std::this_thread::sleep_for(300ms);
            if (c.clics == 3) {
                clique(160, 180);
                std::this_thread::sleep_for(300ms);
            }
            clique(400, 250);
        });
        EXPECT_EQ(r, 30501);
        ASSERT_EQ(dernier_elt(), last + 1);
        const int n = last + 1;
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{1100 + c.kind, 30500, 3}));
        ASSERT_EQ(h.tri.size(), 3u);
        EXPECT_EQ(h.tri[2].p0, MAXELT_gen);
        EXPECT_EQ(h.tri[2].m1, 1);
        EXPECT_NEAR(h.tri[2].pt[0], xd, 1e-9);
        EXPECT_NEAR(h.tri[2].pt[1], yd, 1e-9);
        EXPECT_EQ(h.dou, (std::vector<double>(c.v, c.v + 4)));
        const auto p = coords(n);
        ASSERT_GE(p.size(), 3u);
        if (c.kind == 1) {
            EXPECT_NEAR(p[0], x2, 1e-9);
            EXPECT_NEAR(p[1], y2, 1e-9);
            EXPECT_NEAR(p[2], 0.1 * std::hypot(x2 - x1, y2 - y1), 1e-9);
        } else {
            const double l = std::hypot(xd - x1, yd - y1);
            EXPECT_NEAR(p[0], x1 + 2 * (xd - x1) / l, 1e-9);
            EXPECT_NEAR(p[1], y1 + 2 * (yd - y1) / l, 1e-9);
            EXPECT_NEAR(p[2], 2, 1e-9);
        }
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
    }
}

}  // namespace
