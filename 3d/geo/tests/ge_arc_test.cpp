// The circle and arc commands on the shared X server: clicks, typed values, the back step and a
// cancel played by XTest, picks interpreted by a script; the records they write against the
// inputs, the geometry computed from them against closed forms, the undo mark, what a failed run
// leaves; and the panel state of their dialogues.
#include "ge_screen.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_msg.h"
#include "bd_cpy.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_maj_svc.h"
#include "ge_arc01.h"
#include "ge_ecr_arc.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

const char* const erreurs_essai[] = {
    "|0|44|E44 radius too small|",
    "|0|49|E49 the same intersection as the start|",
    "|0|100|E100 no solution|",
    "|0|360|E360 no swept angle|",
};

// What the scripted pick interpretation answers, call after call.
struct Pick {
    int ok, count, type, p0, m0, p1, m1;
    double pt[3];
};
std::vector<Pick> picks;
size_t pick_no = 0;
std::vector<int> limites;  // the element limit of each pick
int scripted(int, int, int, int limite, double, double, double pt[3], int* plane, int* p0, int* m0, int* p1,
             int* m1, int* type, int* kind)
{
    limites.push_back(limite);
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
// A free point, a point element, a line or circle picked away from its points.
Pick libre(double x, double y) { return {1, 0, 0, -1, 0, -1, 0, {x, y, 0}}; }
Pick point_elt(int e, double x, double y) { return {1, 1, 1, e, 1, -1, 0, {x, y, 0}}; }
Pick sur_elt(int e, int type, double x, double y) { return {0, 1, type, e, 0, -1, 0, {x, y, 0}}; }

// One gesture of a scripted dialogue: a click in the window, typed values, back or Escape.
struct Geste {
    enum { CLIC, FRAPPE, RETOUR, ECHAP, ERREUR } genre;
    const char* texte = "";
};
Geste clic_() { return {Geste::CLIC}; }
Geste frappe(const char* t) { return {Geste::FRAPPE, t}; }
Geste retour() { return {Geste::RETOUR}; }
Geste echap() { return {Geste::ECHAP}; }
Geste erreur() { return {Geste::ERREUR}; }

class Dialogue : public getest::Screen {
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
        for (int b : {2, 3, 11, 14, 15, 39, 40, 127, 128}) bstate[b] = 0;
        bstate[BS_HORAIRE] = 1;
        bstate[BS_ILLIMITE] = 1;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        picks.clear();
        pick_no = 0;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        delai_script_ = 400ms;
        retour_ = bouton_fonction(35);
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
        limites.clear();
        script_digit = {scripted, scripted};
    }
    void ferme_erreur()
    {
        if (const int l = ferme_fenetre_erreur()) {
            erreurs_++;
            largeurs_.push_back(l);
        }
    }
    // Runs the command while the gestures are played, each after the previous one was taken.
    int dialogue(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        return joue(commande, [&] {
            bool premier = true;
            for (const Geste& g : gestes) {
                if (!premier) std::this_thread::sleep_for(300ms);
                premier = false;
                switch (g.genre) {
                case Geste::CLIC:
                    vers(150, 100), clic();
                    break;
                case Geste::FRAPPE:
                    saisit(g.texte);
                    break;
                case Geste::RETOUR:
                    vers_bouton(retour_), clic();
                    break;
                case Geste::ECHAP:
                    vers(300, 200), touche(XK_Escape);
                    break;
                case Geste::ERREUR:
                    ferme_erreur();
                    break;
                }
            }
        });
    }
    // The gestures with a back step and the same gesture again after each but the last.
    static std::vector<Geste> avec_retours(const std::vector<Geste>& g)
    {
        std::vector<Geste> v;
        for (size_t i = 0; i < g.size(); i++) {
            v.push_back(g[i]);
            if (i + 1 < g.size()) v.push_back(retour()), v.push_back(g[i]);
        }
        return v;
    }
    // The same picks, each but the last given twice, as the back steps ask them again.
    static std::vector<Pick> doubles(const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        std::vector<Pick> v;
        size_t k = 0;
        for (size_t i = 0; i < g.size(); i++) {
            const bool pick = g[i].genre == Geste::CLIC && k < p.size();
            if (pick) v.push_back(p[k]);
            if (i + 1 < g.size() && pick) v.push_back(p[k]);
            if (pick) k++;
        }
        return v;
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0, erreurs_ = 0;
    std::vector<int> largeurs_;
};

// The error window's width for a text: it tells which message was shown.
int largeur_attendue(const char* texte)
{
    return (int)(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50;
}
const int E44 = 0, E100 = 1, E49 = 2, E360 = 3;
const char* const textes[] = {"E44 radius too small", "E100 no solution", "E49 the same intersection as the start",
                              "E360 no swept angle"};
std::vector<int> largeurs(std::vector<int> quels)
{
    std::vector<int> v;
    for (int q : quels) v.push_back(largeur_attendue(textes[q]));
    return v;
}

void attend_triplet(const TRIPLET& t, int p0, int m0, int p1, int m1, const std::vector<double>& pt,
                    const std::string& quoi)
{
    EXPECT_EQ(t.p0, p0 >= 0 ? p0 : MAXELT_gen) << quoi;
    EXPECT_EQ(t.m0, m0) << quoi;
    EXPECT_EQ(t.p1, p1 >= 0 ? p1 : MAXELT_gen) << quoi;
    EXPECT_EQ(t.m1, m1) << quoi;
    for (size_t k = 0; k < pt.size(); k++) EXPECT_NEAR(t.pt[k], pt[k], 1e-9) << quoi << " pt " << k;
}

// A circle of centre c and radius r in its canonical form.
void attend_cercle(int n, double cx, double cy, double r, double z, const std::string& quoi)
{
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 9u) << quoi;
    const std::vector<double> want = {cx, cy + r, z, cx, cy + r, z, cx, cy, z};
    for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], want[k], 1e-9) << quoi << " value " << k;
}

struct CasCercle {
    const char* quoi;
    std::vector<Pick> picks;
    std::vector<Geste> gestes;
    int typdef;
    int r0, n0, r1, n1;  // the first element and mode of both references (-1: none)
    int balt;
    double dou;  // the stored radius or offset; below -0.5 not checked (tangent cases)
    double cx, cy, rayon;
};

// Each construction of the circle dialogue: the record it writes, the circle computed from it,
// one undo mark; the same inputs with a back step after each give the same record.
TEST_F(Dialogue, CircleConstructions)
{
    const int p = point(30, 40, 0);
    const int q = point(33, 44, 0);
    const int l = segment(0, 0, 0, 100, 0, 0);
    const int c = element(6, {50, 58, 0, 50, 58, 0, 50, 50, 0});
    const double h38 = std::hypot(3, 8), h21 = std::hypot(20, 10);
    const CasCercle cases[] = {
        {"free centre, typed radius", {libre(10, 20)}, {clic_(), frappe("10")}, 1600, -1, 0, -1, 0, 1, 10, 10, 20, 10},
        {"point element centre, typed radius", {point_elt(p, 30, 40)}, {clic_(), frappe("7")}, 1620, p, 1, -1, 0, 0, 7, 30, 40, 7},
        {"free centre, free point", {libre(10, 20), libre(13, 24)}, {clic_(), clic_()}, 1600, -1, 0, -1, 0, 1, 5, 10, 20, 5},
        {"free centre through a point element", {libre(30, 36), point_elt(q, 33, 44)}, {clic_(), clic_()}, 1602, -1, 0, q, 1, 1, h38, 30, 36, h38},
        {"free centre tangent to a line", {libre(20, 15), sur_elt(l, 2, 40, 0)}, {clic_(), clic_()}, 1603, -1, 0, l, 0, 1, -1, 20, 15, 15},
        {"free centre, a circle's radius", {libre(-10, -20), sur_elt(c, 6, 50, 58)}, {clic_(), clic_()}, 1604, -1, 0, c, 0, 1, -1, -10, -20, 8},
        {"a line, then the centre", {sur_elt(l, 2, 10, 0), libre(70, -12)}, {clic_(), clic_()}, 1630, l, 0, -1, 0, 2, -1, 70, -12, 12},
        {"concentric, typed offset", {sur_elt(c, 6, 58, 50)}, {clic_(), frappe("3")}, 1640, c, 0, -1, 0, 0, 3, 50, 50, 11},
        {"concentric, free point inside", {sur_elt(c, 6, 58, 50), libre(50, 55)}, {clic_(), clic_()}, 1640, c, 0, -1, 0, 0, -3, 50, 50, 5},
        {"concentric through a point element", {sur_elt(c, 6, 58, 50), point_elt(p, 30, 40)}, {clic_(), clic_()}, 1642, c, 0, p, 1, 0, -1, 50, 50, h21},
    };
    for (const auto& cs : cases) {
        for (bool retours : {false, true}) {
            const std::string quoi = std::string(cs.quoi) + (retours ? " with back steps" : "");
            const auto g = retours ? avec_retours(cs.gestes) : cs.gestes;
            script_picks(retours ? doubles(cs.picks, cs.gestes) : cs.picks);
            nofo_dmoins = 0;
            const int last = dernier_elt();
            const int r = dialogue([] { return cerclegeom(231, 0); }, g);
            EXPECT_EQ(r, 231) << quoi;
            ASSERT_EQ(dernier_elt(), last + 1) << quoi;
            const int n = last + 1;
            const auto h = record(n);
            EXPECT_EQ(h.ent, (std::vector<int>{cs.typdef, 230, 2})) << quoi;
            ASSERT_EQ(h.tri.size(), 2u) << quoi;
            EXPECT_EQ(h.tri[0].p0, cs.r0 >= 0 ? cs.r0 : MAXELT_gen) << quoi;
            EXPECT_EQ(h.tri[0].m0, cs.n0) << quoi;
            EXPECT_EQ(h.tri[1].p0, cs.r1 >= 0 ? cs.r1 : MAXELT_gen) << quoi;
            EXPECT_EQ(h.tri[1].m0, cs.n1) << quoi;
            ASSERT_EQ(h.mod.size(), 2u) << quoi;
            EXPECT_EQ(h.mod[1], cs.balt) << quoi;
            ASSERT_EQ(h.dou.size(), 1u) << quoi;
            if (cs.dou >= -0.5 || cs.typdef == 1640) {
                EXPECT_NEAR(h.dou[0], cs.dou, 1e-9) << quoi;
            }
            EXPECT_EQ(l_type(n), 6) << quoi;
            EXPECT_NE(l_exis(n), 0) << quoi;
            attend_cercle(n, cs.cx, cs.cy, cs.rayon, 0, quoi);
            EXPECT_EQ(nofo_dmoins, 150) << quoi;
            EXPECT_EQ(noel_dmoins, n) << quoi;
            EXPECT_EQ(pick_no, picks.size()) << quoi;
        }
    }
}

// The same construction with a raw pick through the interpretation: a point element under the
// click is the centre (kind 1620, modifier 1), and a free click beside it is a free centre.
TEST_F(Dialogue, RawPicksOfTheCentre)
{
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    const double x = 150, y = a.height - 1 - 100;  // under the click of the gestures
    put_rap_search(3 * get_xutsys(fen_));
    struct Case {
        const char* quoi;
        bool element;
        int typdef, n0;
    } cases[] = {{"point element centre", true, 1620, 1}, {"free centre", false, 1600, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        const int p = c.element ? point(x, y, 0) : -1;
        const int last = dernier_elt();
        EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_(), frappe("7")}), 231);
        ASSERT_EQ(dernier_elt(), last + 1);
        const auto h = record(last + 1);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 230, 2}));
        ASSERT_EQ(h.tri.size(), 2u);
        EXPECT_EQ(h.tri[0].p0, c.element ? p : MAXELT_gen);
        EXPECT_EQ(h.tri[0].m0, c.n0);
        const auto f = coords(last + 1);
        ASSERT_EQ(f.size(), 9u);
        EXPECT_NEAR(f[6], x, c.element ? 1e-9 : 1.0);
        EXPECT_NEAR(f[7], y, c.element ? 1e-9 : 1.0);
        EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), 7, 1e-9);
        if (p >= 0) a_exis(p);
    }
}

// Three radii typed at once give three concentric circles in that order, one undo mark from
// the first.
TEST_F(Dialogue, SeveralRadiiMakeSeveralCircles)
{
    script_picks({libre(5, 6)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_(), frappe("5;10;15")}), 231);
    ASSERT_EQ(dernier_elt(), last + 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(record(last + 1 + i).dou[0], 5.0 * (i + 1));
        attend_cercle(last + 1 + i, 5, 6, 5.0 * (i + 1), 0, "circle " + std::to_string(i));
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, last + 1);
}

// With the radius given in the panel one centre makes the circle; a circle picked first makes a
// concentric one with the given offset.
TEST_F(Dialogue, RadiusGivenInThePanel)
{
    const int c = element(6, {0, 4, 0, 0, 4, 0, 0, 0, 0});
    bstate[BS_RAYON_CERCLE_DONNE] = 1;
    rstate[RS_RAYON] = 6;
    script_picks({libre(1, 2)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_()}), 231);
    attend_cercle(last + 1, 1, 2, 6, 0, "centre");
    script_picks({sur_elt(c, 6, 4, 0)});
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_()}), 231);
    EXPECT_EQ(record(last + 2).ent[0], 1640);
    attend_cercle(last + 2, 0, 0, 10, 0, "concentric");
}

// A typed radius below tolC is refused with 44 and asked again; a concentric circle whose
// radius comes out below tolC fails the dialogue with 44, the circle deleted (after the
// compaction the database is what it was); a cancel writes nothing.
TEST_F(Dialogue, CircleFailures)
{
    const int c = element(6, {0, 5, 0, 0, 5, 0, 0, 0, 0});
    script_picks({libre(1, 1)});
    int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_(), frappe("0"), erreur(), frappe("4")}), 231);
    EXPECT_EQ(largeurs_, largeurs({E44}));
    ASSERT_EQ(dernier_elt(), last + 1);
    attend_cercle(last + 1, 1, 1, 4, 0, "after the refused radius");

    const std::string avant = state();
    nofo_dmoins = 0;
    script_picks({sur_elt(c, 6, 5, 0)});
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_(), frappe("-5"), erreur()}), 0);
    EXPECT_EQ(largeurs_, largeurs({E44, E44}));
    EXPECT_FALSE(valid_elt(dernier_elt())) << "the circle made is deleted";
    compact_elt();
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);

    for (const auto& g : std::vector<std::vector<Geste>>{{echap()}, {clic_(), echap()}}) {
        script_picks({libre(1, 1)});
        EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, g), 0);
        EXPECT_TRUE(state() == avant);
    }
    (void)last;
}

// A modification rewrites the same element's record with its new inputs, records no undo, and
// leaves the modification flag cleared.
// The picker record the circle dialogue fills once an element is picked first: the element's
// characteristic points one after the other in e1, where the circle pickers read them (the
// picked circle's centre in e1[6..8], the picked line's two points in e1[0..5]).
TEST_F(Dialogue, CirclePickerRecordAfterAPickedElement)
{
    const int l = segment(0, 0, 0, 100, 0, 0);
    const int c = element(6, {50, 58, 0, 50, 58, 0, 50, 50, 0});
    const struct {
        const char* quoi;
        int elt;
        std::vector<Pick> picks;
        const char* fin;  // typed to end, or a click when null
        int t, de, n;
    } cases[] = {
        // e1[0..2] of a picked circle is not asserted: only the offset shown reads it.
        {"concentric to a circle", c, {sur_elt(c, 6, 58, 50)}, "3", 128, 3, 9},
        {"tangent to a line", l, {sur_elt(l, 2, 10, 0), libre(70, -12)}, nullptr, 129, 0, 6},
    };
    for (const auto& cs : cases) {
        double C[9] = {0};
        carac_1elt(0, 0, cs.elt, 0, C);
        script_picks(cs.picks);
        PARAM_MIRE vu{};
        const int r = joue([] { return cerclegeom(231, 0); }, [&] {
            vers(150, 100), clic();
            std::this_thread::sleep_for(500ms);
            // The command waits for its second input with its record as the current picker.
            vu = mactuel;
            if (cs.fin)
                saisit(cs.fin);
            else
                vers(150, 100), clic();
        });
        EXPECT_EQ(r, 231) << cs.quoi;
        EXPECT_EQ(vu.t, cs.t) << cs.quoi;
        for (int i = cs.de; i < cs.n; i++) EXPECT_NEAR(vu.e1[i], C[i], 1e-9) << cs.quoi << " e1[" << i << "]";
        if (cs.t == 128) {
            EXPECT_NEAR(vu.e1[6], 50, 1e-9);
            EXPECT_NEAR(vu.e1[7], 50, 1e-9);
        }
    }
}

TEST_F(Dialogue, CircleModification)
{
    script_picks({libre(1, 1)});
    EXPECT_EQ(dialogue([] { return cerclegeom(231, 0); }, {clic_(), frappe("4")}), 231);
    const int n = dernier_elt();
    nofo_dmoins = 0;
    script_picks({libre(7, 8)});
    EXPECT_EQ(dialogue([n] { return cerclemodif(9068, n); }, {clic_(), frappe("9;12")}), 9068);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).dou, std::vector<double>{9});
    attend_cercle(n, 7, 8, 9, 0, "modified");
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_FALSE(ge_arc_recree());

    // A modification that fails puts the circle's old record and geometry back.
    const int c = element(6, {0, 5, 0, 0, 5, 0, 0, 0, 0});
    const std::string avant = state();
    script_picks({sur_elt(c, 6, 5, 0)});
    EXPECT_EQ(dialogue([n] { return cerclemodif(9068, n); }, {clic_(), frappe("-5"), erreur()}), 0);
    EXPECT_EQ(largeurs_, largeurs({E44}));
    EXPECT_TRUE(state() == avant);
    EXPECT_NE(l_exis(n), 0);
    EXPECT_EQ(record(n).ent[0], 1600);
    EXPECT_FALSE(ge_arc_recree());
}

// The arc between two free points with a typed radius and a side pick: its record, its centre
// on the picked side at the closed-form place, its ends by direction.
TEST_F(Dialogue, ArcThroughTwoPoints)
{
    struct Cas {
        int sens;
        double side_y;
    } cases[] = {{1, 10}, {1, -10}, {0, 10}, {0, -10}};
    for (const auto& cs : cases) {
        bstate[BS_HORAIRE] = cs.sens;
        script_picks({libre(0, 0), libre(12, 0), libre(6, cs.side_y)});
        const int last = dernier_elt();
        const auto g = std::vector<Geste>{clic_(), clic_(), frappe("10"), clic_()};
        EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, g), 233);
        ASSERT_EQ(dernier_elt(), last + 1);
        const int n = last + 1;
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{1800, 232, 3}));
        ASSERT_EQ(h.tri.size(), 3u);
        attend_triplet(h.tri[0], 0, 0, -1, 0, {0, 0, 0}, "start");
        attend_triplet(h.tri[1], 0, 0, -1, 0, {12, 0, 0}, "end");
        EXPECT_EQ(h.tri[2].p0, MAXELT_gen);
        EXPECT_EQ(h.tri[2].m0, cs.side_y > 0 ? 1 : -1);
        EXPECT_EQ(h.dou, std::vector<double>{10});
        EXPECT_EQ(h.mod[1], 3) << "both free points keep their altitude";
        EXPECT_EQ(l_type(n), 3);
        EXPECT_EQ(l_sarc(n) != 0, cs.sens != 0);
        const auto f = coords(n);
        ASSERT_EQ(f.size(), 9u);
        // Centre on the chord's perpendicular bisector at sqrt(R^2 - 6^2) = 8 towards the pick.
        EXPECT_NEAR(f[6], 6, 1e-9);
        EXPECT_NEAR(f[7], cs.side_y > 0 ? 8 : -8, 1e-9);
        const double s0x = cs.sens ? 0 : 12, s1x = cs.sens ? 12 : 0;
        EXPECT_NEAR(f[0], s0x, 1e-9);
        EXPECT_NEAR(f[1], 0, 1e-9);
        EXPECT_NEAR(f[3], s1x, 1e-9);
        EXPECT_NEAR(f[4], 0, 1e-9);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
        EXPECT_EQ(istate[IS_MODIF_SUITE], cs.sens ? 2 : 1);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
    }
}

// Random chords, radii and sides: the arc's centre lies where the closed form puts it, on the
// picked side of the chord, and its ends are the two points in the order of the direction.
TEST_F(Dialogue, ArcThroughTwoPointsOnRandomCases)
{
    std::mt19937 rng(39103);
    std::uniform_real_distribution<double> u(-200, 200), f(0.55, 3), side(-1, 1);
    for (int iter = 0; iter < 6; iter++) {
        const double ax = u(rng), ay = u(rng), bx = u(rng), by = u(rng);
        const double dx = bx - ax, dy = by - ay, L = std::hypot(dx, dy);
        if (L < 1) continue;
        const double R = L / 2 * f(rng), s = side(rng) < 0 ? -1 : 1;
        const int sens = iter % 2;
        // The pick: off the chord's middle on side s.
        const double mx = (ax + bx) / 2, my = (ay + by) / 2, nx = -dy / L, ny = dx / L;
        const double px = mx + s * 5 * nx, py = my + s * 5 * ny;
        bstate[BS_HORAIRE] = sens;
        script_picks({libre(ax, ay), libre(bx, by), libre(px, py)});
        char rayon[40];
        snprintf(rayon, sizeof rayon, "%.10f", R);
        const int last = dernier_elt();
        ASSERT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), frappe(rayon), clic_()}), 233) << iter;
        const auto fc = coords(last + 1);
        ASSERT_EQ(fc.size(), 9u) << iter;
        const long double h = std::sqrt((long double)R * R - (long double)L * L / 4);
        const double cx = (double)(mx + s * h * nx), cy = (double)(my + s * h * ny);
        const double tol = 1e-7 * (1 + R);
        EXPECT_NEAR(fc[6], cx, tol) << iter;
        EXPECT_NEAR(fc[7], cy, tol) << iter;
        EXPECT_NEAR(fc[0], sens ? ax : bx, tol) << iter;
        EXPECT_NEAR(fc[1], sens ? ay : by, tol) << iter;
        EXPECT_NEAR(fc[3], sens ? bx : ax, tol) << iter;
        EXPECT_NEAR(fc[4], sens ? by : ay, tol) << iter;
        EXPECT_EQ(record(last + 1).tri[2].m0, (int)s) << iter;
    }
}

// The same arc with a back step after each input gives the same record and geometry.
TEST_F(Dialogue, ArcBackStepsGiveTheSameRecord)
{
    const std::vector<Pick> p = {libre(0, 0), libre(12, 0), libre(6, 10)};
    const std::vector<Geste> g = {clic_(), clic_(), frappe("10"), clic_()};
    script_picks(p);
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, g), 233);
    const int a = dernier_elt();
    // Back at the end point forgets the start: both are given again.
    script_picks({p[0], p[0], p[1], p[1], p[2]});
    const std::vector<Geste> r = {clic_(), retour(), clic_(), clic_(), retour(), clic_(),
                                  frappe("10"), retour(), frappe("10"), clic_()};
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, r), 233);
    const int b = dernier_elt();
    ASSERT_EQ(b, a + 1);
    const auto ha = record(a), hb = record(b);
    EXPECT_EQ(ha.ent, hb.ent);
    EXPECT_EQ(ha.mod, hb.mod);
    EXPECT_EQ(ha.dou, hb.dou);
    ASSERT_EQ(ha.tri.size(), hb.tri.size());
    for (size_t k = 0; k < ha.tri.size(); k++)
        EXPECT_EQ(memcmp(&ha.tri[k], &hb.tri[k], sizeof(TRIPLET)), 0) << k;
    EXPECT_EQ(coords(a), coords(b));
}

// A third pick at the radius step measures the radius from the chord (no side pick); a pick on
// a circle copies its radius (19xx, the circle in the third reference).
TEST_F(Dialogue, ArcRadiusFromAPick)
{
    const int c = element(6, {0, 13, 0, 0, 13, 0, 0, 0, 0});
    script_picks({libre(0, 0), libre(10, 0), libre(5, -7)});
    int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), clic_()}), 233);
    auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1800);
    EXPECT_NEAR(h.dou[0], 7, 1e-9);
    EXPECT_EQ(h.tri[2].m0, -1);
    auto f = coords(last + 1);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), 7, 1e-9);
    EXPECT_LT(f[7], 0);

    script_picks({libre(0, 0), libre(10, 0), {1, 1, 6, c, 1, -1, 0, {0, 13, 0}}, libre(5, 3)});
    last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), clic_(), clic_()}), 233);
    h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1900);
    EXPECT_EQ(h.tri[2].p0, c);
    f = coords(last + 1);
    EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), 13, 1e-9);
    EXPECT_GT(f[7], 0);
}

// Codes 30503 and 30506 force an arc and a full circle for one run; bstate 3 comes back and
// 30506 leaves continued drawing off.
TEST_F(Dialogue, ArcAndFullCircleVariants)
{
    struct Cas {
        int nofo, b3, type;
    } cases[] = {{30503, 0, 3}, {30506, 1, 6}, {233, 0, 6}, {233, 1, 3}};
    for (const auto& cs : cases) {
        bstate[BS_ILLIMITE] = cs.b3;
        bstate[BS_SUITE] = 1;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        script_picks({libre(0, 0), libre(12, 0), libre(6, 10)});
        const int last = dernier_elt();
        const int nofo = cs.nofo;
        EXPECT_EQ(dialogue([nofo] { return arcgeom(nofo, 0); }, {clic_(), clic_(), frappe("10"), clic_()}), nofo);
        EXPECT_EQ(l_type(last + 1), cs.type) << nofo;
        EXPECT_EQ(bstate[BS_ILLIMITE], cs.b3) << nofo;
        EXPECT_EQ(bstate[BS_SUITE], nofo == 30506 ? 0 : 1) << nofo;
        const auto f = coords(last + 1);
        ASSERT_EQ(f.size(), 9u);
        EXPECT_NEAR(f[6], 6, 1e-9);
        EXPECT_NEAR(f[7], 8, 1e-9);
    }
}

// With continued drawing after a segment, the first click gives the end: the start is the
// segment's end and the record kind is 187x.
TEST_F(Dialogue, ContinuedDrawing)
{
    const int s = segment(-10, 0, 0, 0, 0, 0);
    bstate[BS_SUITE] = 1;
    istate[IS_ELEMENT_SUITE] = s;
    istate[IS_MODIF_SUITE] = 2;
    script_picks({libre(12, 0), libre(6, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), frappe("10"), clic_()}), 233);
    const auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1870);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.tri[0].m0, 2);
    const auto f = coords(last + 1);
    EXPECT_NEAR(f[0], 0, 1e-9);
    EXPECT_NEAR(f[3], 12, 1e-9);
}

// The radius given in the panel: no radius prompt, only the side; a given radius not above
// tolC shows 44 and asks for the radius instead of waiting for nothing.
TEST_F(Dialogue, ArcRadiusGivenInThePanel)
{
    bstate[BS_RAYON_ARC_DONNE] = 1;
    rstate[RS_RAYON_ARC] = 10;
    script_picks({libre(0, 0), libre(12, 0), libre(6, -3)});
    int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), clic_()}), 233);
    auto f = coords(last + 1);
    EXPECT_NEAR(f[7], -8, 1e-9);
    EXPECT_EQ(record(last + 1).dou, std::vector<double>{10});

    rstate[RS_RAYON_ARC] = 0;
    script_picks({libre(0, 0), libre(12, 0), libre(6, 3)});
    last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), erreur(), frappe("10"), clic_()}), 233);
    EXPECT_EQ(largeurs_, largeurs({E44}));
    f = coords(last + 1);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_NEAR(f[7], 8, 1e-9);
}

// Arc failures: a typed radius below tolC asks again; points farther apart than the diameter
// fail the run, the arc deleted (after the compaction the database is what it was); a cancel at
// any step writes nothing.
TEST_F(Dialogue, ArcFailures)
{
    script_picks({libre(0, 0), libre(12, 0), libre(6, 3)});
    int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), frappe("0"), erreur(), frappe("10"), clic_()}), 233);
    EXPECT_EQ(largeurs_, largeurs({E44}));
    EXPECT_EQ(dernier_elt(), last + 1);

    const std::string avant = state();
    nofo_dmoins = 0;
    script_picks({libre(0, 0), libre(30, 0), libre(6, 3)});
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), frappe("10"), clic_(), erreur()}), 0);
    EXPECT_EQ(largeurs_, largeurs({E44, E100}));
    EXPECT_FALSE(valid_elt(dernier_elt())) << "the arc made is deleted";
    compact_elt();
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);

    const std::vector<std::vector<Geste>> annules = {
        {echap()}, {clic_(), echap()}, {clic_(), clic_(), echap()}, {clic_(), clic_(), frappe("10"), echap()}};
    for (const auto& g : annules) {
        script_picks({libre(0, 0), libre(12, 0)});
        EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, g), 0) << g.size();
        EXPECT_TRUE(state() == avant) << g.size();
    }
}

// An end at the start's own intersection is refused with 49 and asked again; another
// intersection makes the arc (kind 1855).
TEST_F(Dialogue, ArcEndRepeatingTheStartIntersection)
{
    const int a = segment(0, -20, 0, 0, 20, 0), b = segment(-20, 0, 0, 20, 0, 0);
    const int c = segment(12, -20, 0, 12, 20, 0);
    const Pick debut = {1, 2, 2002, a, 1, b, 1, {0, 0, 0}};
    const Pick meme = {1, 2, 2002, b, 1, a, 1, {0, 0, 0}};
    const Pick autre = {1, 2, 2002, c, 1, b, 1, {12, 0, 0}};
    script_picks({debut, meme, autre, libre(6, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), erreur(), clic_(), frappe("10"), clic_()}), 233);
    EXPECT_EQ(largeurs_, largeurs({E49}));
    const auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1855);
    attend_triplet(h.tri[0], a, 1, b, 1, {0, 0, 0}, "start");
    attend_triplet(h.tri[1], c, 1, b, 1, {12, 0, 0}, "end");
    const auto f = coords(last + 1);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_NEAR(f[6], 6, 1e-9);
    EXPECT_NEAR(f[7], 8, 1e-9);
}

// A modification rewrites the arc's own record from its new inputs and records no undo.
TEST_F(Dialogue, ArcModification)
{
    script_picks({libre(0, 0), libre(12, 0), libre(6, 10)});
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), frappe("10"), clic_()}), 233);
    const int n = dernier_elt();
    nofo_dmoins = 0;
    script_picks({libre(0, 0), libre(0, 16), libre(-5, 8)});
    EXPECT_EQ(dialogue([n] { return arcmodif(9069, n); }, {clic_(), clic_(), frappe("10"), clic_()}), 9069);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_FALSE(ge_arc_recree());
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1800);
    attend_triplet(h.tri[1], 0, 0, -1, 0, {0, 16, 0}, "new end");
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_NEAR(f[6], -6, 1e-9);
    EXPECT_NEAR(f[7], 8, 1e-9);
}

// An element picked away from its points that is neither line- nor circle-like (an oblong, a
// rectangle) is not taken as the start or the end: the input is asked again.
TEST_F(Dialogue, ArcInputsOnOtherElements)
{
    const int ob = element(19, {0, 0, 0, 5, 0, 0});
    const int re = element(9, {0, 0, 0, 5, 0, 0});
    script_picks({sur_elt(ob, 19, 3, 3), libre(0, 0), sur_elt(re, 9, 0, 0), libre(12, 0), libre(6, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), clic_(), clic_(), frappe("10"), clic_()}), 233);
    const auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1800);
    attend_triplet(h.tri[1], 0, 0, -1, 0, {12, 0, 0}, "end");
    EXPECT_EQ(pick_no, picks.size());
}

// An arc tangent to a line from a point: kind 1803, the solver's case 13; the arc touches the
// line and passes through the point.
TEST_F(Dialogue, ArcFromAPointToALine)
{
    const int l = segment(-50, 0, 0, 50, 0, 0);
    script_picks({libre(0, 10), sur_elt(l, 2, 5, 0), libre(8, 4)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arcgeom(233, 0); }, {clic_(), clic_(), frappe("6"), clic_()}), 233);
    const auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 1803);
    EXPECT_EQ(h.tri[1].p0, l);
    const auto f = coords(last + 1);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), 6, 1e-9);
    EXPECT_NEAR(std::fabs(f[7]), 6, 1e-9) << "the centre lies at the radius from the line";
    EXPECT_NEAR(std::hypot(f[6], f[7] - 10), 6, 1e-9) << "through the point";
}

// ---- The panel state.

class PanelState : public getest::Screen {};

// The radius and diameter items: coupled, a value not above tolC ignored, the circle's
// restarting the command outside a modification, the arc's never; toggles switch their items.
TEST_F(PanelState, ItemsAndTheirCoupling)
{
    struct Cas {
        int genre, item, ival;
        double rval;
        int pris;
        std::vector<std::pair<int, double>> reels;  // rstate item, value after
        bool relance;
    } cases[] = {
        {3, 44, 0, 10, 1, {{44, 10}, {76, 20}}, true},
        {3, 44, 0, 0, 1, {{44, 1}, {76, 2}}, false},
        {3, 76, 0, 30, 1, {{44, 15}, {76, 30}}, true},
        {3, 76, 0, 0.00001, 1, {{44, 1}, {76, 2}}, false},
        {3, 152, 0, 4, 1, {{152, 4}, {153, 8}}, false},
        {3, 153, 0, 30, 1, {{152, 15}, {153, 30}}, false},
        {3, 153, 0, -1, 1, {{152, 1}, {153, 2}}, false},
        {3, 140, 0, 0, 1, {{140, 1}}, false},
        {3, 140, 0, 7, 1, {{140, 7}}, false},
        {3, 141, 0, -45, 1, {{141, -45}}, false},
        {1, 127, 1, 0, 1, {}, true},
        {1, 128, 1, 0, 1, {}, true},
        {1, 136, 0, 0, 1, {}, true},
        {1, 137, 1, 0, 1, {}, true},
        {3, 45, 0, 5, 0, {{44, 1}}, false},
        {1, 44, 1, 0, 0, {}, false},
    };
    allumefctm(231, 2);
    for (const auto& c : cases) {
        for (bool modification : {false, true}) {
            rstate[RS_RAYON] = 1, rstate[RS_DIAMETRE] = 2, rstate[RS_RAYON_ARC] = 1, rstate[RS_DIAMETRE_ARC] = 2, rstate[RS_RAYON_ARC_CENTRE] = 1, rstate[RS_ANGLE_ARC] = 1;
            bstate[BS_RAYON_CERCLE_DONNE] = bstate[BS_RAYON_ARC_DONNE] = bstate[BS_RAYON_ARC_IMPOSE] = bstate[BS_ANGLE_ARC_IMPOSE] = 0;
            if (modification) {
                const int e = element(6, {0, 1, 0, 0, 1, 0, 0, 0, 0});
                affecte_state_cercle_arc(e);
                rstate[RS_RAYON] = 1, rstate[RS_DIAMETRE] = 2, rstate[RS_RAYON_ARC] = 1, rstate[RS_DIAMETRE_ARC] = 2;
            }
            ASSERT_EQ(ge_arc_recree(), modification);
            int suite = -7;
            char texte[8] = "";
            EXPECT_EQ(maj_state_cercle_arc(c.genre, c.item, c.ival, c.rval, texte, 0, &suite), c.pris) << c.item;
            for (const auto& [i, v] : c.reels) EXPECT_EQ(rstate[i], v) << c.item << " " << i;
            if (c.genre == 1 && c.pris) {
                EXPECT_EQ(bstate[c.item], c.ival) << c.item;
            }
            EXPECT_EQ(suite, c.relance && !modification ? get_nofo_courant() : -7) << c.item << " " << modification;
            if (modification) {
                const int e = dernier_elt();
                reinjecte_state_cercle_arc(e);
            }
            EXPECT_FALSE(ge_arc_recree());
        }
    }
    allumefctm(231, 15);
}

// Writes a circle or arc record by the writers and gives it the canonical form f.
int ecrit_cercle(int typdef, double rayon, std::vector<double> f)
{
    double pt[3] = {0, 0, 0};
    int n = MAXELT_gen;
    EXPECT_EQ(ecrit_cerclegeom(1, typdef, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, pt, pt, rayon, &n), 0);
    e_tabfca(3, 3, f.data(), n);
    return n;
}

// Loading a circle shows its radius (a concentric circle of kind 1640 its stored offset), an
// arc its radius, with the direction; writing back stores the edited radius and direction.
TEST_F(PanelState, LoadingAndWritingBack)
{
    const int c = ecrit_cercle(1600, 5, {3, 9, 0, 3, 9, 0, 3, 4, 0});
    EXPECT_EQ(affecte_state_cercle_arc(c), 1600);
    EXPECT_TRUE(ge_arc_recree());
    EXPECT_EQ(rstate[RS_RAYON], 5);
    EXPECT_EQ(rstate[RS_DIAMETRE], 10);
    EXPECT_EQ(bstate[BS_RAYON_CERCLE_DONNE], 0);
    rstate[RS_RAYON] = 7;
    EXPECT_EQ(reinjecte_state_cercle_arc(c), 1600);
    EXPECT_FALSE(ge_arc_recree());
    EXPECT_EQ(record(c).dou, std::vector<double>{7});

    const int k = ecrit_cercle(1640, -2, {0, 3, 0, 0, 3, 0, 0, 0, 0});
    EXPECT_EQ(affecte_state_cercle_arc(k), 1640);
    EXPECT_EQ(rstate[RS_RAYON], -2);
    EXPECT_EQ(rstate[RS_DIAMETRE], -4);
    reinjecte_state_cercle_arc(k);

    double pt[3] = {0, 0, 0};
    int a = MAXELT_gen;
    ASSERT_EQ(ecrit_arcgeom(1, 1800, 3, 0, 0, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, pt, pt, 6, &a), 0);
    const double fa[9] = {6, 0, 0, 0, 6, 0, 0, 0, 0};
    e_tabfca(3, 3, fa, a);
    bstate[BS_HORAIRE] = 0;
    bstate[BS_RAYON_ARC_DONNE] = 1;
    EXPECT_EQ(affecte_state_cercle_arc(a), 1800);
    EXPECT_EQ(bstate[BS_HORAIRE], 1);
    EXPECT_EQ(bstate[BS_RAYON_ARC_DONNE], 0);
    EXPECT_EQ(rstate[RS_RAYON_ARC], 6);
    EXPECT_EQ(rstate[RS_DIAMETRE_ARC], 12);
    bstate[BS_HORAIRE] = 0;
    rstate[RS_RAYON_ARC] = 9;
    EXPECT_EQ(reinjecte_state_cercle_arc(a), 1800);
    EXPECT_EQ(l_sarc(a), 0);
    EXPECT_EQ(record(a).dou, std::vector<double>{9});

    // Without a record the circle gets the fictitious one of its centre and radius, and the
    // radius comes from the geometry.
    const int nu = element(6, {0, 2, 0, 0, 2, 0, 0, 0, 0});
    EXPECT_EQ(affecte_state_cercle_arc(nu), 1600);
    EXPECT_EQ(rstate[RS_RAYON], 2);
    EXPECT_EQ(reinjecte_state_cercle_arc(nu), 1600);
    EXPECT_FALSE(ge_arc_recree());
}

// The arc by centre: the toggles from its kind, the radius and the swept angle from its
// geometry; writing back with the angle toggle changes only the x of reference 2's point.
TEST_F(PanelState, ArcByCentre)
{
    struct Cas {
        int typdef, ret;
        int b136, b137;
    } cases[] = {{1744, 44, 1, 1}, {1704, 4, 1, 0}, {1740, 40, 0, 1}, {1700, 0, 0, 0}};
    for (const auto& c : cases) {
        const int n = aj_bdd_elt();
        e_type(3, n);
        e_plan(0, n);
        const double f[9] = {5, 0, 0, 0, 5, 0, 0, 0, 0};
        e_tabfca(3, 3, f, n);
        ASSERT_TRUE(cre_his(n));
        all_ent_his(3, n);
        e_ent_his(0, c.typdef, n);
        e_ent_his(1, 297, n);
        e_ent_his(2, 3, n);
        all_tri_his(3, n);
        TRIPLET t;
        init_triplet(&t);
        t.pt[0] = 1, t.pt[1] = 2, t.pt[2] = 3;
        for (int k = 0; k < 3; k++) e_tri_his(k, t, n);
        all_dou_his(1, n);
        e_dou_his(0, 5, n);
        all_mod_his(2, n);
        EXPECT_EQ(affecte_state_arc2centremoni(n), c.ret) << c.typdef;
        EXPECT_EQ(bstate[BS_RAYON_ARC_IMPOSE], c.b136) << c.typdef;
        EXPECT_EQ(bstate[BS_ANGLE_ARC_IMPOSE], c.b137) << c.typdef;
        EXPECT_NEAR(rstate[RS_RAYON_ARC_CENTRE], 5, 1e-12);
        EXPECT_NEAR(rstate[RS_ANGLE_ARC], 90, 1e-9);
        const auto avant = record(n);
        rstate[RS_RAYON_ARC_CENTRE] = 8;
        rstate[RS_ANGLE_ARC] = 120;
        EXPECT_EQ(reinjecte_state_arc2centremoni(n), c.typdef) << c.typdef;
        const auto apres = record(n);
        EXPECT_EQ(apres.ent[0], c.typdef);
        EXPECT_EQ(apres.dou, std::vector<double>{8});
        for (int k = 0; k < 3; k++) {
            const bool change = k == 2 && c.b137;
            EXPECT_EQ(apres.tri[k].pt[0], change ? 120 : avant.tri[k].pt[0]) << c.typdef << " " << k;
            EXPECT_EQ(apres.tri[k].pt[1], avant.tri[k].pt[1]);
            EXPECT_EQ(apres.tri[k].pt[2], avant.tri[k].pt[2]);
        }
        EXPECT_FALSE(ge_arc_recree());
    }
}


// ---- The arc by centre.

// The canonical form of element n: start, end and centre.
void attend_arc(int n, const std::vector<double>& want, const std::string& quoi)
{
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 9u) << quoi;
    for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], want[size_t(k)], 1e-9) << quoi << " value " << k;
}

class ArcParCentre : public Dialogue {
protected:
    static void bouge(int n, std::vector<double> f) { e_tabfca(1, int32_t(f.size()), f.data(), n); }
    void SetUp() override
    {
        Dialogue::SetUp();
        for (int b : {136, 137}) bstate[b] = 0;
        rstate[RS_RAYON_ARC_CENTRE] = rstate[RS_ANGLE_ARC] = 0;
    }
};

// Each way of the dialogue: the record it writes, the arc computed from it against the closed
// form, one undo mark; with bstate 2 clear the stored ends are exchanged.
TEST_F(ArcParCentre, Constructions)
{
    struct Cas {
        const char* quoi;
        int b136, b137;
        double r140, r141;
        int sens;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int typdef;
        std::vector<double> arc;  // start, end, centre
    } cases[] = {
        {"start east, end north", 0, 0, 0, 0, 1, {libre(10, 20), libre(20, 20), libre(10, 35)}, {clic_(), clic_(), clic_()},
         1700, {20, 20, 0, 10, 30, 0, 10, 20, 0}},
        {"start east, end north, clockwise", 0, 0, 0, 0, 0, {libre(10, 20), libre(20, 20), libre(10, 35)}, {clic_(), clic_(), clic_()},
         1700, {10, 30, 0, 20, 20, 0, 10, 20, 0}},
        {"radius and angle given", 1, 1, 5, 90, 1, {libre(10, 20)}, {clic_(), frappe("0")},
         1744, {15, 20, 0, 10, 25, 0, 10, 20, 0}},
        {"radius and angle given, clockwise", 1, 1, 5, 90, 0, {libre(10, 20)}, {clic_(), frappe("0")},
         1744, {10, 15, 0, 15, 20, 0, 10, 20, 0}},
        {"a swept angle of 450", 0, 1, 0, 450, 1, {libre(0, 0), libre(0, -4)}, {clic_(), clic_()},
         1740, {0, -4, 0, 4, 0, 0, 0, 0, 0}},
        {"typed radius, start and end directions", 0, 0, 0, 0, 1, {libre(1, 2)}, {clic_(), frappe("7"), frappe("90"), frappe("180")},
         1704, {1, 9, 0, -6, 2, 0, 1, 2, 0}},
        {"typed centre, picked start, typed end", 0, 0, 0, 0, 1, {libre(6, 4)}, {frappe("3;4"), clic_(), frappe("90")},
         1700, {6, 4, 0, 3, 7, 0, 3, 4, 0}},
    };
    for (const auto& c : cases) {
        bstate[BS_RAYON_ARC_IMPOSE] = c.b136, bstate[BS_ANGLE_ARC_IMPOSE] = c.b137, rstate[RS_RAYON_ARC_CENTRE] = c.r140, rstate[RS_ANGLE_ARC] = c.r141, bstate[BS_HORAIRE] = c.sens;
        script_picks(c.picks);
        nofo_dmoins = 0;
        const int last = dernier_elt();
        EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, c.gestes), 298) << c.quoi;
        ASSERT_EQ(dernier_elt(), last + 1) << c.quoi;
        const int n = last + 1;
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 297, 3})) << c.quoi;
        ASSERT_EQ(h.tri.size(), 3u);
        ASSERT_EQ(h.mod.size(), 2u);
        EXPECT_EQ(h.mod[0], 0);
        EXPECT_EQ(l_type(n), 3) << c.quoi;
        EXPECT_EQ(l_sarc(n) != 0, c.sens != 0) << c.quoi;
        EXPECT_NE(l_exis(n), 0) << c.quoi;
        attend_arc(n, c.arc, c.quoi);
        EXPECT_EQ(nofo_dmoins, 150) << c.quoi;
        EXPECT_EQ(noel_dmoins, n) << c.quoi;
        EXPECT_EQ(pick_no, picks.size()) << c.quoi;
        for (int l : limites) EXPECT_EQ(l, MAXELT_gen) << c.quoi << ": a creation picks among all elements";
        if (c.typdef % 10 == 4 && !c.b136) {
            EXPECT_EQ(bstate[BS_RAYON_ARC_IMPOSE], 0) << c.quoi << ": the typed radius is not kept as given";
            EXPECT_EQ(rstate[RS_RAYON_ARC_CENTRE], 7) << c.quoi;
        }
        if (c.typdef / 10 % 10 == 4) {
            EXPECT_EQ(h.tri[2].pt[0], c.r141) << c.quoi;
        }
    }
}

// The end of an arc by centre: refusals ask again (a start on the centre 49, a typed radius not
// above tolC 44), a swept angle of nothing or of whole turns fails with 360 and leaves the
// database as it was, a cancel writes nothing.
TEST_F(ArcParCentre, Failures)
{
    script_picks({libre(5, 5), libre(5, 5), libre(8, 5), libre(5, 9)});
    int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, {clic_(), clic_(), erreur(), clic_(), clic_()}), 298);
    EXPECT_EQ(largeurs_, largeurs({E49}));
    ASSERT_EQ(dernier_elt(), last + 1);
    attend_arc(last + 1, {8, 5, 0, 5, 8, 0, 5, 5, 0}, "after the start on the centre");

    largeurs_.clear();
    script_picks({libre(0, 0)});
    last = dernier_elt();
    const auto g = std::vector<Geste>{clic_(), frappe("0"), erreur(), frappe("0.00005"), erreur(), frappe("2"), frappe("0"), frappe("90")};
    EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, g), 298);
    EXPECT_EQ(largeurs_, largeurs({E44, E44}));
    ASSERT_EQ(dernier_elt(), last + 1);
    attend_arc(last + 1, {2, 0, 0, 0, 2, 0, 0, 0, 0}, "after the refused radii");

    for (double angle : {0.0, 360.0, -720.0, 1080.0}) {
        largeurs_.clear();
        const std::string avant = state();
        nofo_dmoins = 0;
        bstate[BS_ANGLE_ARC_IMPOSE] = 1;
        rstate[RS_ANGLE_ARC] = angle;
        script_picks({libre(0, 0), libre(3, 0)});
        EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, {clic_(), clic_(), erreur()}), 0) << angle;
        EXPECT_EQ(largeurs_, largeurs({E360})) << angle;
        EXPECT_FALSE(valid_elt(dernier_elt())) << angle;
        compact_elt();
        EXPECT_TRUE(state() == avant) << angle;
        EXPECT_EQ(nofo_dmoins, 0) << angle;
    }
    bstate[BS_ANGLE_ARC_IMPOSE] = 0;
    const std::string avant = state();
    for (const auto& e : std::vector<std::vector<Geste>>{{echap()}, {clic_(), echap()}, {clic_(), clic_(), echap()}}) {
        script_picks({libre(1, 1), libre(4, 1)});
        EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, e), 0);
        EXPECT_TRUE(state() == avant);
    }
}

// A centre at the intersection of two lines follows them at re-execution; with radius and
// angle given both stay those recorded. The altitude imposed puts the arc at rstate 2.
TEST_F(ArcParCentre, ReExecutionFollowsTheReferences)
{
    const int a = segment(-10, 0, 0, 10, 0, 0);
    const int b = segment(0, -10, 0, 0, 10, 0);
    bstate[BS_RAYON_ARC_IMPOSE] = bstate[BS_ANGLE_ARC_IMPOSE] = 1;
    rstate[RS_RAYON_ARC_CENTRE] = 3;
    rstate[RS_ANGLE_ARC] = 90;
    script_picks({{1, 2, 2, a, 1, b, 1, {0, 0, 0}}});
    EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, {clic_(), frappe("0")}), 298);
    const int n = dernier_elt();
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1744);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[0].p1, b);
    attend_arc(n, {3, 0, 0, 0, 3, 0, 0, 0, 0}, "first");
    bouge(b, {4, -10, 0, 4, 10, 0});
    bouge(a, {-10, 2, 0, 10, 2, 0});
    EXPECT_EQ(exec_arc2centregeom(297, n), 0);
    // The start stays the recorded point (3, 0): its direction from the new centre.
    const double a0 = std::atan2(0 - 2, 3 - 4.0), a1 = a0 + M_PI / 2;
    attend_arc(n, {4 + 3 * std::cos(a0), 2 + 3 * std::sin(a0), 0, 4 + 3 * std::cos(a1), 2 + 3 * std::sin(a1), 0, 4, 2, 0},
               "after the lines moved");
    // Lines made parallel: the intersection's error, the element no longer exists.
    bouge(b, {-10, 5, 0, 10, 5, 0});
    EXPECT_NE(exec_arc2centregeom(297, n), 0);
    EXPECT_EQ(l_exis(n), 0);
    const int s = segment(0, 0, 0, 1, 1, 0);
    EXPECT_EQ(exec_arc2centregeom(297, s), 119);

    bstate[BS_RAYON_ARC_IMPOSE] = bstate[BS_ANGLE_ARC_IMPOSE] = 0;
    const int p = point(2, 3, 5);
    rstate[RS_ALTITUDE] = 1.5;
    for (int impose : {1, 0}) {
        bstate[BS_ALTITUDE] = impose;
        script_picks({point_elt(p, 2, 3), libre(6, 3), libre(2, 9)});
        EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, {clic_(), clic_(), clic_()}), 298);
        const double z = impose ? 1.5 : 5;
        attend_arc(dernier_elt(), {6, 3, z, 2, 7, z, 2, 3, z}, impose ? "altitude imposed" : "the point's altitude");
        EXPECT_EQ(record(dernier_elt()).mod[1], impose);
    }
    bstate[BS_ALTITUDE] = 0;
    rstate[RS_ALTITUDE] = 0;
}

// A modification rewrites the same element, records no undo, picks only among the elements
// older than the arc, and clears the modification flag.
TEST_F(ArcParCentre, Modification)
{
    script_picks({libre(0, 0), libre(4, 0), libre(0, 4)});
    EXPECT_EQ(dialogue([] { return arc2centregeom(298, 0); }, {clic_(), clic_(), clic_()}), 298);
    const int n = dernier_elt();
    nofo_dmoins = 0;
    script_picks({libre(1, 1), libre(1, 6), libre(-4, 1)});
    EXPECT_EQ(dialogue([n] { return arc2centremodif(9083, n); }, {clic_(), clic_(), clic_()}), 9083);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).ent[0], 1700);
    attend_arc(n, {1, 6, 0, -4, 1, 0, 1, 1, 0}, "modified");
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_FALSE(ge_arc_recree());
    ASSERT_EQ(limites.size(), 3u);
    for (int l : limites) EXPECT_EQ(l, n) << "a modification picks among older elements";
}

}  // namespace
