// The fillet and chamfer commands on the shared X server: typed values, clicks, back steps and
// a cancel played by XTest, picks interpreted by a script (or found under the clicked pixels);
// the records they write, the corner and trimmed elements computed from them, the undo mark and
// the undo itself, and a fillet between two clicked segments read back from the screen.
#include "ge_screen.h"
#include "ge_dialogue.h"
#include "ge_panels.h"

#include <X11/keysym.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "ap_app.h"
#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_maj_svc.h"
#include "ba_msg.h"
#include "ge_coin.h"
#include "ge_int.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_und.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;
using V = std::vector<double>;

// The live elements of the piece: number, type, existence, coordinates and record; what a
// failed or undone command must leave as it found it.
struct Vivant {
    int n, type, exis;
    std::vector<double> fca;
    std::vector<int> ent, mod, pnt;
    std::vector<double> dou;
    std::vector<int> refs;
    bool operator==(const Vivant&) const = default;
};
std::vector<Vivant> vivants()
{
    std::vector<Vivant> v;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n)) continue;
        const auto h = getest::record(n);
        std::vector<int> refs;
        for (const TRIPLET& t : h.tri) refs.insert(refs.end(), {t.p0, t.m0, t.p1, t.m1});
        v.push_back({n, l_type(n), l_exis(n) ? 1 : 0, getest::coords(n), h.ent, h.mod, h.pnt, h.dou, refs});
    }
    return v;
}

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
    if (*plane < 0) *plane = 0;
    if (p.p0 >= 0 || p.count == 0) *p0 = p.p0;
    *m0 = p.m0;
    *p1 = p.p1;
    *m1 = p.m1;
    *type = p.type;
    *kind = p.count;
    return p.ok;
}
// One element picked away from its points; the corner of two elements; a second element and
// the corner it makes with the first; a free point.
Pick un(int e, double x, double y) { return {0, 1, l_type(e), e, 0, -1, 0, {x, y, 0}}; }
Pick coin(int a, int b, double x, double y)
{
    return {1, 2, 1000 * l_type(a) + l_type(b), a, 0, b, 0, {x, y, 0}};
}
Pick second(int b, double x, double y) { return {1, 2, 0, -1, 0, b, 0, {x, y, 0}}; }
Pick libre(double x, double y) { return {1, 0, 0, -1, 0, -1, 0, {x, y, 0}}; }

// The element under the cursor, found by the element search; the second pick completed to the
// crossing nearest the cursor.
int cherche(int, int, int fen, int, double x, double y, double pt[3], int* plane, int* p0, int* m0,
            int*, int*, int* type, int* kind)
{
    int t = 0, e = -1, ext = 0;
    *kind = 0;
    if (!search_3d_c(0, x, y, 69, 4, fen, &t, &e, &ext)) return 0;
    if (*plane < 0) *plane = 0;
    pt[0] = x, pt[1] = y, pt[2] = 0;
    *p0 = e, *m0 = 0, *type = t, *kind = 1;
    return 0;
}
int complete(int, int, int fen, int, double x, double y, double pt[3], int* plane, int* p0, int* m0,
             int* p1, int* m1, int* type, int* kind)
{
    int t = 0, e = -1, ext = 0;
    *kind = 0;
    if (!search_3d_c(0, x, y, 69, 4, fen, &t, &e, &ext) || e == *p0) return 0;
    pt[0] = x, pt[1] = y, pt[2] = 0;
    if (point_inter2eltspoint(*plane, *plane, *p0, m0, e, m1, pt) != 0) return 0;
    *p1 = e, *type = t, *kind = 2;
    return 1;
}

struct Geste {
    enum { CLIC, FRAPPE, RETOUR, ECHAP } genre;
    const char* texte = "";
};
Geste clic_() { return {Geste::CLIC}; }
Geste frappe(const char* t) { return {Geste::FRAPPE, t}; }
Geste retour() { return {Geste::RETOUR}; }
Geste echap() { return {Geste::ECHAP}; }

class CornerDialogue : public getest::Screen {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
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
        for (int b : {3, 11, 14, 15, 32, 39, 40, 126, 450}) bstate[b] = 0;
        rstate[RS_ALTITUDE] = 0;
        for (int i : {0, 56, 67, 74}) istate[i] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        istate[IS_MODE_CHANFREIN] = 1;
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
        script_digit = {scripted, scripted};
    }
    void pause() { std::this_thread::sleep_for(300ms); }
    int dialogue(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        return joue(commande, [&] {
            bool premier = true;
            for (const Geste& g : gestes) {
                if (!premier) pause();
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
                }
            }
        });
    }
    // The gestures with a back step and the same gesture again after each but the last; the
    // picks of the clicks each given twice but the last.
    static std::vector<Geste> avec_retours(const std::vector<Geste>& g)
    {
        std::vector<Geste> v;
        for (size_t i = 0; i < g.size(); i++) {
            v.push_back(g[i]);
            if (i + 1 < g.size()) v.push_back(retour()), v.push_back(g[i]);
        }
        return v;
    }
    static std::vector<Pick> doubles(const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        std::vector<Pick> v;
        size_t k = 0;
        for (size_t i = 0; i < g.size(); i++) {
            if (g[i].genre != Geste::CLIC || k >= p.size()) continue;
            v.push_back(p[k]);
            if (i + 1 < g.size()) v.push_back(p[k]);
            k++;
        }
        return v;
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0;
};

struct CasConge {
    const char* quoi;
    int nofo;
    std::function<std::vector<Pick>(int, int, int)> picks;  // segments a, b and a circle k
    std::vector<Geste> gestes;
    int typdef;
    int s1, s2, f1, f2;
    double rayon;
    int ref;  // 1: the circle k is the reference
    int retour;
};

// Each way through the fillet dialogue against the record it writes, the fillet and trimmed
// segments computed from it, the undo mark; the same with a back step after every input.
TEST_F(CornerDialogue, FilletDialogueTable)
{
    const CasConge cases[] = {
        {"typed radius, corner picked at once", 221,
         [](int a, int b, int) { return std::vector<Pick>{coin(a, b, 0, 0)}; },
         {frappe("4"), clic_()}, 3183, -1, -1, 1, 0, 4, 0, 222},
        {"radius of a picked circle, two picks", 221,
         [](int a, int b, int k) {
             return std::vector<Pick>{un(k, 0, 0), un(a, 30, 0), second(b, 0, 0)};
         },
         {clic_(), clic_(), clic_()}, 3193, -1, -1, 1, 0, 6, 1, 222},
        {"corner of radius 0", 264,
         [](int a, int b, int) { return std::vector<Pick>{un(a, 30, 0), second(b, 0, 0)}; },
         {clic_(), clic_()}, 3183, 0, 0, 1, 0, 0, 0, 264},
    };
    for (const auto& cs : cases) {
        for (bool retours : {false, true}) {
            if (retours && cs.nofo == 264) continue;
            const std::string quoi = std::string(cs.quoi) + (retours ? " with back steps" : "");
            // a runs from (50, 0) to the corner at the origin, b from the origin up.
            const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
            const int k = element(6, {0, 6, 0, 0, 6, 0, 0, 0, 0});
            const auto p = cs.picks(a, b, k);
            script_picks(retours ? doubles(p, cs.gestes) : p);
            nofo_dmoins = 0;
            const int F = dernier_elt() + 1;
            const int r = dialogue([&] { return congegeom(cs.nofo, 0); },
                                   retours ? avec_retours(cs.gestes) : cs.gestes);
            EXPECT_EQ(r, cs.retour) << quoi;
            ASSERT_EQ(dernier_elt(), F + 2) << quoi;
            const auto h = record(F);
            EXPECT_EQ(h.ent, (std::vector<int>{cs.typdef, 220, 2})) << quoi;
            EXPECT_EQ(std::abs(h.tri[0].p0), a) << quoi;
            EXPECT_EQ(std::abs(h.tri[0].p1), b) << quoi;
            EXPECT_EQ(h.dou, (V{cs.rayon, 0, (double)cs.s1, (double)cs.s2, (double)cs.f1, (double)cs.f2}))
                << quoi;
            EXPECT_EQ(h.pnt[0], cs.ref ? k : 0) << quoi;
            EXPECT_EQ(nofo_dmoins, 153) << quoi;
            EXPECT_EQ(noel_dmoins, F) << quoi;
            const double R = cs.rayon;
            if (R > 0) {
                EXPECT_EQ(l_type(F), 3) << quoi;
                const auto c = coords(F);
                EXPECT_NEAR(c[6], R, 1e-9) << quoi;
                EXPECT_NEAR(c[7], R, 1e-9) << quoi;
            } else {
                EXPECT_EQ(l_type(F), 1) << quoi;
                EXPECT_EQ(valid_elt(F), 0) << quoi;
            }
            EXPECT_EQ(coords(F + 1), (V{50, 0, 0, R, 0, 0})) << quoi;
            EXPECT_EQ(coords(F + 2), (V{0, R, 0, 0, 40, 0})) << quoi;
            EXPECT_EQ(valid_elt(a), 0) << quoi;
            EXPECT_EQ(valid_elt(b), 0) << quoi;
            EXPECT_EQ(pick_no, picks.size()) << quoi;
        }
    }
}

// 222 keeps the radius and asks none; an unlimited line is used as it is and only the segment
// is trimmed; Escape cancels with nothing written and the cancel returned as it came.
TEST_F(CornerDialogue, ChainedFilletKeepsTheRadius)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    script_picks({coin(a, b, 0, 0)});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("3"), clic_()}), 222);
    const int c = segment(100, 0, 0, 60, 0, 0), d = element(5, {60, 0, 0, 60, 10, 0});
    script_picks({coin(c, d, 60, 0)});
    const int F = dernier_elt() + 1;
    EXPECT_EQ(dialogue([] { return congegeom(222, 0); }, {clic_()}), 222);
    ASSERT_EQ(dernier_elt(), F + 1);
    EXPECT_EQ(record(F).ent[0], 3181);
    EXPECT_EQ(record(F).dou[0], 3);
    EXPECT_EQ(coords(F + 1), (V{100, 0, 0, 63, 0, 0}));
    EXPECT_NE(valid_elt(d), 0);

    const std::string avant = state();
    script_picks({});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {echap()}), 17);
    EXPECT_EQ(state(), avant);
}

// The undo of a fillet gives the drawing back: the fillet and trimmed elements go, the
// replaced segments come back as they were.
TEST_F(CornerDialogue, UndoGivesTheDrawingBack)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    const auto avant = vivants();
    script_picks({coin(a, b, 0, 0)});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("5"), clic_()}), 222);
    ASSERT_EQ(nofo_dmoins, 153);
    EXPECT_EQ(undo_creelt(153, fen_), 0);
    EXPECT_NE(valid_elt(a), 0);
    EXPECT_NE(valid_elt(b), 0);
    EXPECT_EQ(coords(a), (V{50, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(vivants() == avant);
}

// A failed trimming (the fillet does not fit on the short segment) leaves the piece as it was;
// the command still returns its next run.
TEST_F(CornerDialogue, FailedFilletLeavesThePiece)
{
    const int a = segment(3, 0, 0, 1, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    const auto avant = vivants();
    script_picks({coin(a, b, 0, 0)});
    const int r = joue([] { return congegeom(221, 0); }, [&] {
        saisit("5");
        pause();
        vers(150, 100), clic();
        ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 222);
    EXPECT_TRUE(vivants() == avant);
}

// A corner of two unlimited lines has nothing to trim: it says so in its error box, leaves the
// piece as it was and starts again; beside it a corner of a line and a segment trims the segment.
TEST_F(CornerDialogue, CornerOfTwoUnlimitedLinesSaysSo)
{
    const int a = element(5, {50, 0, 0, 0, 0, 0}), b = element(5, {0, 0, 0, 0, 40, 0});
    const std::string avant = state();
    script_picks({un(a, 30, 0), second(b, 0, 0)});
    int largeur = 0;
    const int r = joue([] { return congegeom(264, 0); }, [&] {
        vers(150, 100), clic();
        pause();
        vers(150, 100), clic();
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 264) << "the corner is asked again";
    char texte[512] = "";
    int lg = 0;
    f_er_lire(0, 12151, texte, &lg);
    ASSERT_GT(lg, 0);
    EXPECT_EQ(largeur, getest::largeur_attendue(texte)) << "the box says why";
    EXPECT_EQ(state(), avant) << "nothing changed";

    const int c = segment(50, 0, 0, 0, 0, 0);
    script_picks({un(c, 30, 0), second(b, 0, 0)});
    const int F = dernier_elt() + 1;
    EXPECT_EQ(dialogue([] { return congegeom(264, 0); }, {clic_(), clic_()}), 264);
    EXPECT_EQ(coords(dernier_elt()), (V{50, 0, 0, 0, 0, 0})) << "the segment trimmed at the corner";
    EXPECT_GT(dernier_elt(), F);
}

struct CasChanf {
    const char* quoi;
    int mode;
    std::function<std::vector<Pick>(int, int)> picks;
    std::vector<Geste> gestes;
    int typdef;
    V dou;
    V start, end;  // of the chamfer
};

// Each mode of the chamfer dialogue: the record, the chamfer segment and the trimmed segments.
TEST_F(CornerDialogue, ChamferDialogueTable)
{
    const double s2 = std::sqrt(2.0);
    const CasChanf cases[] = {
        {"two equal distances, one pick at the corner", 2,
         [](int a, int b) { return std::vector<Pick>{coin(a, b, 0, 0)}; },
         {frappe("5"), frappe("5"), clic_()}, 1493, {5, 5, -1, 1, 1, 0}, {5, 0, 0}, {0, 5, 0}},
        {"two distances, picks on each element", 2,
         [](int a, int b) { return std::vector<Pick>{un(a, 30, 0), second(b, 0, 0)}; },
         {frappe("4"), frappe("-6"), clic_(), clic_()}, 1493, {4, 6, -1, 1, 1, 0}, {4, 0, 0}, {0, 6, 0}},
        {"distance and angle", 1,
         [](int a, int b) { return std::vector<Pick>{un(a, 30, 0), second(b, 0, 0)}; },
         {frappe("5"), frappe("-315"), clic_(), clic_()}, 1483, {5, 45, -1, -1, 1, 0}, {5, 0, 0}, {0, 5, 0}},
        {"distance to the line, absolute angle, side picked", 3,
         [](int a, int b) { return std::vector<Pick>{coin(a, b, 0, 0), libre(20, 20)}; },
         {frappe("2"), frappe("135"), clic_(), clic_()}, 1503, {2, 135, -1, 0, 1, 0},
         {2 * s2, 0, 0}, {0, 2 * s2, 0}},
    };
    for (const auto& cs0 : cases)
    for (bool retours : {false, true}) {
        CasChanf cs = cs0;
        const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
        istate[IS_MODE_CHANFREIN] = cs.mode;
        const auto p = cs.picks(a, b);
        script_picks(retours ? doubles(p, cs.gestes) : p);
        const int F = dernier_elt() + 1;
        const int r = dialogue([] { return chanfreingeom(218, 0); }, retours ? avec_retours(cs.gestes) : cs.gestes);
        EXPECT_EQ(r, 219) << cs.quoi;
        ASSERT_EQ(dernier_elt(), F + 2) << cs.quoi;
        const auto h = record(F);
        EXPECT_EQ(h.ent, (std::vector<int>{cs.typdef, 217, 2})) << cs.quoi;
        ASSERT_EQ(h.dou.size(), 6u);
        for (int i = 0; i < 6; i++) {
            if (cs.mode == 3 && i == 3) continue;  // not used in mode 3
            EXPECT_NEAR(h.dou[i], cs.dou[i], 1e-9) << cs.quoi << " dou " << i;
        }
        const auto c = coords(F);
        ASSERT_GE(c.size(), 6u) << cs.quoi;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(c[k], cs.start[k], 1e-9) << cs.quoi;
            EXPECT_NEAR(c[3 + k], cs.end[k], 1e-9) << cs.quoi;
        }
        EXPECT_NEAR(coords(F + 1)[3], cs.start[0], 1e-9) << cs.quoi;
        EXPECT_NEAR(coords(F + 2)[1], cs.end[1], 1e-9) << cs.quoi;
        EXPECT_EQ(nofo_dmoins, 153) << cs.quoi;
        EXPECT_EQ(pick_no, picks.size()) << cs.quoi;
    }
}

// An angle far out of a turn comes into range at once; a chamfer of zero size from the panel
// values makes a point corner to which both segments are trimmed, like the fillet of radius 0.
TEST_F(CornerDialogue, ChamferAngleRangeAndZeroSize)
{
    int ignore = 0;
    istate[IS_MODE_CHANFREIN] = 1;
    maj_state_chanfrein(3, 220, 0, 1e17 + 90, nullptr, 0, &ignore);
    EXPECT_GE(rstate[RS_CHANFREIN_VALEUR2], 0);
    EXPECT_LE(rstate[RS_CHANFREIN_VALEUR2], 360);
    maj_state_chanfrein(3, 220, 0, -90, nullptr, 0, &ignore);
    EXPECT_NEAR(rstate[RS_CHANFREIN_VALEUR2], 270, 1e-12);
    maj_state_chanfrein(3, 220, 0, 720, nullptr, 0, &ignore);
    EXPECT_NEAR(rstate[RS_CHANFREIN_VALEUR2], 360, 1e-12);

    const int a = segment(50, 0, 0, 2, 0, 0), b = segment(0, -3, 0, 0, 40, 0);
    istate[IS_MODE_CHANFREIN] = 2;
    bstate[BS_CHANFREIN_PAR_VALEURS] = 1;
    rstate[RS_CHANFREIN_VALEUR1] = rstate[RS_CHANFREIN_VALEUR2] = 0;
    script_picks({coin(a, b, 0, 0)});
    const int F = dernier_elt() + 1;
    EXPECT_EQ(dialogue([] { return chanfreingeom(218, 0); }, {clic_()}), 219);
    ASSERT_EQ(dernier_elt(), F + 2);
    EXPECT_EQ(l_type(F), 1);
    EXPECT_EQ(valid_elt(F), 0);
    EXPECT_EQ(coords(F + 1), (V{50, 0, 0, 0, 0, 0}));
    EXPECT_EQ(coords(F + 2), (V{0, 0, 0, 0, 40, 0}));
    bstate[BS_CHANFREIN_PAR_VALEURS] = 0;
}

// Typed "!221" in the entry field, a radius and two clicks on two drawn segments: the fillet
// arc and the trimmed ends are lit, the cut corner is dark.
TEST_F(CornerDialogue, FilletBetweenTwoClickedSegmentsIsDrawn)
{
    // The user units are pixels, y counted up from the bottom of the drawable area.
    XWindowAttributes wa;
    XGetWindowAttributes(peer_, xwindow(fen_), &wa);
    const int H = wa.height;
    const int a = segment(400, 60, 0, 60, 60, 0), b = segment(60, 60, 0, 60, 300, 0);
    pleltgeo_c(fen_, a, 0, 0);
    pleltgeo_c(fen_, b, 0, 0);
    settle();
    script_digit = {cherche, complete};
    const int F = dernier_elt() + 1;
    joue([&] { return appel_fonction(20, 0); }, [&] {
        saisit("!221");
        pause();
        saisit("60");
        pause();
        clique(300, H - 1 - 60);
        pause();
        clique(60, H - 1 - 250);
        pause();
        vers(500, 50), touche(XK_Escape);
    });
    ASSERT_EQ(dernier_elt(), F + 2);
    ASSERT_EQ(l_type(F), 3);
    const auto c = coords(F);
    EXPECT_NEAR(c[6], 120, 1e-6);
    EXPECT_NEAR(c[7], 120, 1e-6);
    settle();
    const auto apres = grab(fen_);
    const unsigned long fond = apres[(size_t)2 * wa.width + 2];
    auto allume = [&](double x, double y) {
        const int px = (int)std::lround(x), py = H - 1 - (int)std::lround(y);
        int n = 0;
        for (int j = py - 2; j <= py + 2; j++)
            for (int i = px - 2; i <= px + 2; i++) {
                const size_t k = (size_t)j * wa.width + i;
                if (k < apres.size() && apres[k] != fond) n++;
            }
        return n;
    };
    // Along the arc, a quarter turn about (120, 120) from (120, 60) to (60, 120).
    for (int t = 1; t < 8; t++) {
        const double u = M_PI * (1.5 - 0.5 * t / 8.0);
        EXPECT_GT(allume(120 + 60 * std::cos(u), 120 + 60 * std::sin(u)), 0) << "arc " << t;
    }
    EXPECT_GT(allume(300, 60), 0);
    EXPECT_GT(allume(150, 60), 0);
    EXPECT_GT(allume(60, 250), 0);
    EXPECT_GT(allume(60, 150), 0);
    // The corner cut away is dark (the corner itself keeps its marker).
    for (int d : {12, 20, 35}) {
        EXPECT_EQ(allume(60 + d, 60), 0) << d;
        EXPECT_EQ(allume(60, 60 + d), 0) << d;
    }
    screenshot("fillet_two_clicks");
}

// A profile chain picked once gets a fillet at every corner: n on a closed square, n - 1 on an
// open chain; each trimmed side keeps its middle, and the first corner records the undo 163.
TEST_F(CornerDialogue, ProfileFilletsEveryCorner)
{
    for (bool ferme : {true, false}) {
        const double c[5][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
        const int n = ferme ? 4 : 3;
        std::vector<int> s;
        for (int i = 0; i < n; i++) s.push_back(segment(c[i][0], c[i][1], 0, c[i + 1][0], c[i + 1][1], 0));
        for (int i = 0; i < n; i++)
            e_prof(s[i], i ? s[i - 1] : MAXELT_gen, i + 1 < n ? s[i + 1] : MAXELT_gen);
        const int first = dernier_elt() + 1;
        nofo_dmoins = 0;
        script_picks({un(s[1], 40, 20)});
        EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("5"), clic_()}), 222);
        int arcs = 0;
        for (int e = first; !fin_elt(e); e++) {
            if (!valid_elt(e) || !l_exis(e)) continue;
            const auto f = coords(e);
            if (l_type(e) == 3) {
                arcs++;
                EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), 5, 1e-9);
                EXPECT_EQ(record(e).ent[0], 3183);
            }
        }
        EXPECT_EQ(arcs, n - (ferme ? 0 : 1)) << (ferme ? "closed" : "open");
        for (int i = 0; i < n; i++) EXPECT_EQ(valid_elt(s[i]), 0) << i;
        // The live sides: each a side of the square shortened by the fillets at its corners.
        int cotes = 0;
        for (int e = first; !fin_elt(e); e++) {
            if (!valid_elt(e) || l_type(e) != 2) continue;
            const auto f = coords(e);
            const double l = std::hypot(f[3] - f[0], f[4] - f[1]);
            EXPECT_TRUE(std::fabs(l - 30) < 1e-9 || (!ferme && std::fabs(l - 35) < 1e-9)) << l;
            cotes++;
        }
        EXPECT_EQ(cotes, n);
        EXPECT_EQ(nofo_dmoins, 163);
        EXPECT_EQ(noel_dmoins, first);
    }
}

// The modification of a fillet: a typed radius rewrites only the radius; a free point gives
// its distance to the second element's line.
TEST_F(CornerDialogue, ModificationRewritesTheRadius)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    script_picks({coin(a, b, 0, 0)});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("4"), clic_()}), 222);
    const int F = noel_dmoins;
    const auto avant = record(F);
    EXPECT_EQ(dialogue([&] { return congemodif(9082, F); }, {frappe("7")}), 9082);
    auto h = record(F);
    EXPECT_EQ(h.dou[0], 7);
    EXPECT_EQ(h.ent, avant.ent);
    EXPECT_EQ(std::abs(h.tri[0].p0), a);
    EXPECT_EQ(std::abs(h.tri[0].p1), b);
    EXPECT_EQ(valid_elt(a), 0);
    script_picks({libre(9, 30)});
    EXPECT_EQ(dialogue([&] { return congemodif(9082, F); }, {clic_()}), 9082);
    EXPECT_NEAR(record(F).dou[0], 9, 1e-9);
    EXPECT_EQ(valid_elt(b), 0);
}

// While the modification waits for the radius, its picker (117) holds the two lines the fillet
// was made on, which the fillet took away: their start and end points, restored for the
// dialogue; afterwards they are gone again.
TEST_F(CornerDialogue, ModificationShowsTheFilletOnItsLines)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    script_picks({coin(a, b, 0, 0)});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("4"), clic_()}), 222);
    const int F = noel_dmoins;
    ASSERT_EQ(valid_elt(a), 0);
    // The fillet's record refers to both: they can still be referenced though deleted.
    EXPECT_GE(l_compt(a), 1);
    EXPECT_GE(l_compt(b), 1);
    PARAM_MIRE vu{};
    const int r = joue([&] { return congemodif(9082, F); }, [&] {
        std::this_thread::sleep_for(500ms);
        vu = mactuel;
        saisit("7");
    });
    EXPECT_EQ(r, 9082);
    EXPECT_EQ(vu.t, 117);
    EXPECT_EQ(V(vu.e1, vu.e1 + 6), (V{50, 0, 0, 0, 0, 0}));
    EXPECT_EQ(V(vu.e2, vu.e2 + 6), (V{0, 0, 0, 0, 40, 0}));
    EXPECT_EQ(V(vu.e3, vu.e3 + 9), V(9, 0.0));
    EXPECT_EQ(valid_elt(a), 0);
    EXPECT_EQ(valid_elt(b), 0);
}

// The panel hooks: the panel radius switched on restarts the command unless a modification
// runs; a negative panel radius is not taken.
TEST_F(CornerDialogue, PanelHooks)
{
    int inter = 0;
    rstate[RS_RAYON_CONGE] = 2;
    EXPECT_EQ(maj_state_conge(3, 69, 0, -1, nullptr, 0, &inter), 1);
    EXPECT_EQ(rstate[RS_RAYON_CONGE], 2);
    EXPECT_EQ(maj_state_conge(3, 69, 0, 6, nullptr, 0, &inter), 1);
    EXPECT_EQ(rstate[RS_RAYON_CONGE], 6);
    EXPECT_EQ(maj_state_conge(1, 126, 1, 0, nullptr, 0, &inter), 1);
    EXPECT_EQ(bstate[BS_RAYON_CONGE_PANEL], 1);
    EXPECT_EQ(maj_state_conge(1, 127, 1, 0, nullptr, 0, &inter), 0);
    bstate[BS_RAYON_CONGE_PANEL] = 0;
    EXPECT_EQ(maj_state_chanfrein(1, 450, 1, 0, nullptr, 0, &inter), 1);
    EXPECT_EQ(bstate[BS_CHANFREIN_PAR_VALEURS], 1);
    bstate[BS_CHANFREIN_PAR_VALEURS] = 0;
}

// A ring of four linked sides gets four fillets; their undo takes every corner of the run away
// and brings the ring back.
TEST_F(CornerDialogue, ProfileFilletUndo)
{
    const double c[5][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
    std::vector<int> s;
    for (int i = 0; i < 4; i++) s.push_back(segment(c[i][0], c[i][1], 0, c[i + 1][0], c[i + 1][1], 0));
    for (int i = 0; i < 4; i++) e_prof(s[i], s[(i + 3) % 4], s[(i + 1) % 4]);
    const auto avant = vivants();
    script_picks({un(s[2], 20, 40)});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {frappe("5"), clic_()}), 222);
    ASSERT_EQ(nofo_dmoins, 163);
    int arcs = 0;
    for (int e = s[3] + 1; !fin_elt(e); e++) arcs += valid_elt(e) && l_exis(e) && l_type(e) == 3;
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(undo_supelt_manip(163, fen_), 0);
    EXPECT_TRUE(vivants() == avant);
}

// The state loaders: a fillet's radius into the panel and back; a chamfer's mode and values,
// its mode kept by the write-back.
TEST_F(CornerDialogue, StateLoadersAndWriteBacks)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    int F = MAXELT_gen;
    ASSERT_EQ(ecrit_ch_co_geom(3183, 0, 0, 0, 0, 3, 0, a, b, 0, 0, 0, 4.5, 0, -1, -1, 1, 0, &F), 0);
    EXPECT_EQ(affecte_state_conge(F), 3183);
    EXPECT_EQ(bstate[BS_RAYON_CONGE_PANEL], 1);
    EXPECT_EQ(rstate[RS_RAYON_CONGE], 4.5);
    rstate[RS_RAYON_CONGE] = 6;
    EXPECT_EQ(reinjecte_state_conge(F), 3183);
    EXPECT_EQ(record(F).dou[0], 6);
    bstate[BS_RAYON_CONGE_PANEL] = 0;

    int G = MAXELT_gen;
    ASSERT_EQ(ecrit_ch_co_geom(1503, 0, 0, 0, 0, 3, 0, a, b, 0, 0, 0, 2, 135, -1, 0, 1, 0, &G), 0);
    istate[IS_MODE_CHANFREIN] = 1;
    EXPECT_EQ(affecte_state_chanfrein(G), 1503);
    EXPECT_EQ(istate[IS_MODE_CHANFREIN], 3);
    EXPECT_EQ(bstate[BS_CHANFREIN_PAR_VALEURS], 1);
    EXPECT_EQ(rstate[RS_CHANFREIN_VALEUR1], 2);
    EXPECT_EQ(rstate[RS_CHANFREIN_VALEUR2], 135);
    rstate[RS_CHANFREIN_VALEUR1] = 3, rstate[RS_CHANFREIN_VALEUR2] = 60;
    istate[IS_MODE_CHANFREIN] = 2;
    EXPECT_EQ(reinjecte_state_chanfrein(G), 1503);
    const auto h = record(G);
    EXPECT_EQ(h.ent[0], 1503);
    EXPECT_EQ(h.dou[0], 3);
    EXPECT_EQ(h.dou[1], 60);
    bstate[BS_CHANFREIN_PAR_VALEURS] = 0;

    // Escape at the chamfer's first prompt: nothing written, the cancel taken as 0.
    istate[IS_MODE_CHANFREIN] = 2;
    const auto avant = vivants();
    EXPECT_EQ(dialogue([] { return chanfreingeom(218, 0); }, {echap()}), 0);
    EXPECT_TRUE(vivants() == avant);
}

// The fillet command with the shipped panels: code 221 shows the fillet panel with the radius and
// its flag as they stand; with the flag set the fillet is made with the panel's radius.
class FilletPanel : public CornerDialogue {
protected:
    void SetUp() override
    {
        CornerDialogue::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(getest::charge_panels_livres(dir_.path()), 0);
        istate[IS_UNITES_NOMBRES] = 1;  // decimal units
        istate[IS_DECIMALES_NOMBRES] = 3;
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        CornerDialogue::TearDown();
    }
};

TEST_F(FilletPanel, CodeTwoTwentyOneShowsTheRadiusPanel)
{
    rstate[RS_RAYON_CONGE] = 7.5;
    ASSERT_FALSE(panel_ouvert_ref(14));
    const std::string avant = state();
    script_picks({});
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {echap()}), 17);
    EXPECT_EQ(state(), avant);
    ASSERT_TRUE(panel_ouvert_ref(14));
    EXPECT_STREQ(Tab_pan[indice_panel_ref(14)].titre, "Fillet");
    const std::string r = getest::texte_montre(14, FAM_RSTATE, 69);
    ASSERT_FALSE(r.empty() || r == "?") << r;
    EXPECT_DOUBLE_EQ(std::stod(r), 7.5) << r;
    EXPECT_EQ(getest::texte_montre(14, FAM_BSTATE, 126), "0");
    EXPECT_FALSE(panel_ouvert_ref(19)) << "not the display tolerance";

    // The panel's radius in use: no radius asked, the fillet has the panel's radius.
    supprime_panel_ref(14);
    bstate[BS_RAYON_CONGE_PANEL] = 1;
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    script_picks({coin(a, b, 0, 0)});
    const int F = dernier_elt() + 1;
    EXPECT_EQ(dialogue([] { return congegeom(221, 0); }, {clic_()}), 222);
    ASSERT_TRUE(panel_ouvert_ref(14));
    EXPECT_EQ(getest::texte_montre(14, FAM_BSTATE, 126), "1");
    ASSERT_GT(dernier_elt(), F);
    EXPECT_EQ(record(F).dou[0], 7.5);
}

}  // namespace
