// The rectangle and oblong commands on the shared X server: clicks and typed values played by
// XTest while a command waits, the drawn edges read back, the records the three modes write, the
// undo mark and the undo, the split into four pieces, the panel handler, the state functions and
// what a failed run leaves in the database.
#include "ge_screen.h"

#include <X11/keysym.h>

#include <filesystem>
#include <thread>

#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_msg.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "ge_pol.h"
#include "ge_rec.h"
#include "ba_mem.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

const char* const erreurs_essai[] = {
    "|0|6|E6 database full|",
    "|0|100|E100 flat outline|",
};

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
    *p0 = p.p0, *m0 = p.m0, *p1 = p.p1, *m1 = p.m1, *type = p.type, *kind = p.count;
    return p.ok;
}

class RectMonitor : public getest::Screen {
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
        for (int i : {14, 15, 39, 40, 97, 138, 139, 140, 362}) bstate[i] = 0;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_ANGLE_RECTANGLE] = 0;
        rstate[RS_LONGUEUR1_RECTANGLE] = rstate[RS_LONGUEUR2_RECTANGLE] = 1;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_GENRE_RECTANGLE] = 2;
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
    void pause() { std::this_thread::sleep_for(300ms); }
    // User coordinates of pixel (x, y counted down).
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
        select_fenetre(fen_);
        systouser(x, a.height - y, xu, yu);
    }
    void ferme_erreur()
    {
        if (ferme_fenetre_erreur()) {
            erreurs_++;
        }
    }
    // Whether any pixel within r of (x, y counted down) differs between the two grabs.
    bool lit_near(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, int x, int y, int r = 1)
    {
        XWindowAttributes at;
        XGetWindowAttributes(peer_, xwindow(fen_), &at);
        for (int j = y - r; j <= y + r; j++)
            for (int i = x - r; i <= x + r; i++) {
                const size_t k = (size_t)j * at.width + i;
                if (i >= 0 && j >= 0 && i < at.width && k < a.size() && k < b.size() && a[k] != b[k]) return true;
            }
        return false;
    }
    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int erreurs_ = 0;
};

// Two clicks make a rectangle of the imposed direction 0: record 3200 with both clicked points,
// the corners on them, the undo mark of a rectangle; its four edges are drawn where the clicks
// were and its inside stays empty. The command asks for the next one (224).
TEST_F(RectMonitor, TwoCornersClickedAndDrawn)
{
    bstate[BS_ANGLE_RECT_IMPOSE] = 1;
    const auto fond = grab(fen_);
    const int last = dernier_elt();
    const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        clique(100, 100);
        pause();
        clique(300, 220);
    });
    EXPECT_EQ(r, 224);
    ASSERT_EQ(dernier_elt(), last + 1);
    const int n = last + 1;
    double x0, y0, x1, y1;
    attendu(100, 100, &x0, &y0);
    attendu(300, 220, &x1, &y1);
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{3200, 223, 2}));
    EXPECT_NEAR(h.tri[0].pt[0], x0, 1e-9);
    EXPECT_NEAR(h.tri[1].pt[1], y1, 1e-9);
    EXPECT_EQ(h.dou[0], 0);
    EXPECT_EQ(h.pnt[0], MAXELT_gen);
    EXPECT_EQ(l_type(n), 9);
    const auto p = coords(n);
    EXPECT_NEAR(p[0], x0, 1e-9);
    EXPECT_NEAR(p[1], y0, 1e-9);
    EXPECT_NEAR(p[3], x1, 1e-9);
    EXPECT_NEAR(p[4], y1, 1e-9);
    // Clicked top-left then bottom-right: C below A, so that A -> C -> B turns left.
    EXPECT_NEAR(p[6], x0, 1e-9);
    EXPECT_NEAR(p[7], y1, 1e-9);
    EXPECT_EQ(nofo_dapp, 224);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, n);
    EXPECT_EQ(f_dmoins, fen_);
    settle();
    const auto im = grab(fen_);
    EXPECT_TRUE(lit_near(fond, im, 200, 100)) << "bottom edge (y counted down)";
    EXPECT_TRUE(lit_near(fond, im, 200, 220)) << "top edge";
    EXPECT_TRUE(lit_near(fond, im, 100, 160)) << "left edge";
    EXPECT_TRUE(lit_near(fond, im, 300, 160)) << "right edge";
    EXPECT_FALSE(lit_near(fond, im, 200, 160, 40)) << "nothing inside";
    EXPECT_FALSE(lit_near(fond, im, 400, 300, 40)) << "nothing outside";
    screenshot("rectangle_two_corners");
}

// Three clicks (two corners of the first side and a height) make a three-point rectangle 3400;
// the edges read back lie on the three clicked places. A height clicked on the other side makes
// the rectangle on that side.
TEST_F(RectMonitor, ThreePointsClickedAndDrawn)
{
    istate[IS_GENRE_RECTANGLE] = 1;
    struct Case {
        int hx, hy;
        int want_top;
    } cases[] = {{180, 60, 60}, {180, 260, 260}};
    for (const auto& c : cases) {
        redessine_c(fen_, 0);
        settle();
        const auto fond = grab(fen_);
        const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
            clique(100, 150);
            pause();
            clique(300, 150);
            pause();
            clique(c.hx, c.hy);
        });
        EXPECT_EQ(r, 224);
        const int n = dernier_elt();
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{3400, 289, 3}));
        double x0, y0, x1, y1, xh, yh;
        attendu(100, 150, &x0, &y0);
        attendu(300, 150, &x1, &y1);
        attendu(c.hx, c.hy, &xh, &yh);
        const auto p = coords(n);
        const double height = std::fabs(yh - y0);
        double area = std::fabs((p[6] - p[0]) * (p[4] - p[7]) - (p[7] - p[1]) * (p[3] - p[6]));
        EXPECT_NEAR(area, (x1 - x0) * height, 1e-6);
        settle();
        const auto im = grab(fen_);
        EXPECT_TRUE(lit_near(fond, im, 200, 150)) << "the first side";
        EXPECT_TRUE(lit_near(fond, im, 200, c.want_top)) << "the opposite side through the height";
        EXPECT_TRUE(lit_near(fond, im, 100, (150 + c.want_top) / 2));
        EXPECT_TRUE(lit_near(fond, im, 300, (150 + c.want_top) / 2));
        EXPECT_FALSE(lit_near(fond, im, 200, 2 * 150 - c.want_top, 20)) << "nothing on the other side";
    }
    screenshot("rectangle_three_points");
}

// Typed values: a three-point rectangle with a typed height (3440), a centred rectangle from the
// panel (3700) and a two-corner oblong with its width from the panel: no third prompt, radius 5.
TEST_F(RectMonitor, TypedValuesAndPanelValues)
{
    istate[IS_GENRE_RECTANGLE] = 1;
    int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("40;0");
        pause();
        saisit("25");
    });
    EXPECT_EQ(r, 224);
    int n = dernier_elt();
    EXPECT_EQ(record(n).ent[0], 3440);
    EXPECT_EQ(coords(n), (std::vector<double>{0, 0, 0, 40, 25, 0, 40, 0, 0}));

    istate[IS_GENRE_RECTANGLE] = 3;
    rstate[RS_ANGLE_RECTANGLE] = 0, rstate[RS_LONGUEUR1_RECTANGLE] = 20, rstate[RS_LONGUEUR2_RECTANGLE] = 10;
    r = joue([&] { return rectanglegeom(224, 0); }, [&] { saisit("50;50"); });
    EXPECT_EQ(r, 224);
    n = dernier_elt();
    EXPECT_EQ(record(n).ent[0], 3700);
    const auto p = coords(n);
    const std::vector<double> want = {40, 45, 0, 60, 55, 0, 60, 45, 0};
    for (int k = 0; k < 9; k++) EXPECT_NEAR(p[k], want[k], 1e-9) << k;
    EXPECT_EQ(bstate[BS_LONGUEUR1_RECT_IMPOSEE], 0) << "the switches set for the centred run are put back";
    EXPECT_EQ(bstate[BS_ANGLE_RECT_IMPOSE], 0);

    istate[IS_GENRE_RECTANGLE] = 2;
    bstate[BS_LONGUEUR2_RECT_IMPOSEE] = 1;
    rstate[RS_LONGUEUR2_RECTANGLE] = 10;
    r = joue([&] { return rectanglegeom(228, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("30;0");
    });
    EXPECT_EQ(r, 228);
    n = dernier_elt();
    EXPECT_EQ(l_type(n), 19);
    EXPECT_EQ(record(n).dou[0], 5);
    EXPECT_EQ(coords(n), (std::vector<double>{0, -5, 0, 30, 5, 0, 30, -5, 0}));
}

// The oblong in the three-point mode (typed height: 3440) and in the centred mode (3700, radius
// half the second side), and modifying an oblong keeps it an oblong.
TEST_F(RectMonitor, OblongModes)
{
    istate[IS_GENRE_RECTANGLE] = 1;
    int r = joue([&] { return rectanglegeom(228, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("20;0");
        pause();
        saisit("6");
    });
    EXPECT_EQ(r, 228);
    const int n = dernier_elt();
    EXPECT_EQ(l_type(n), 19);
    EXPECT_EQ(record(n).ent[0], 3440);
    EXPECT_EQ(coords(n), (std::vector<double>{0, 0, 0, 20, 6, 0, 20, 0, 0}));

    istate[IS_GENRE_RECTANGLE] = 3;
    rstate[RS_ANGLE_RECTANGLE] = 0, rstate[RS_LONGUEUR1_RECTANGLE] = 20, rstate[RS_LONGUEUR2_RECTANGLE] = 6;
    r = joue([&] { return rectanglegeom(228, 0); }, [&] { saisit("0;0"); });
    EXPECT_EQ(r, 228);
    const int o = dernier_elt();
    EXPECT_EQ(l_type(o), 19);
    const auto h = record(o);
    EXPECT_EQ(h.ent[0], 3700);
    EXPECT_EQ(h.dou[0], 3);
    const auto p = coords(o);
    const std::vector<double> want = {-10, -3, 0, 10, 3, 0, 10, -3, 0};
    for (int k = 0; k < 9; k++) EXPECT_NEAR(p[k], want[k], 1e-9) << k;

    istate[IS_GENRE_RECTANGLE] = 2;
    r = joue([&] { return rectanglemodif(9072, n); }, [&] {
        saisit("0;0");
        pause();
        saisit("0;30");
        pause();
        saisit("4");
    });
    EXPECT_EQ(r, 9072);
    EXPECT_EQ(l_type(n), 19);
    EXPECT_EQ(record(n).ent[0], 3440);
    EXPECT_NEAR(coords(n)[6], 0, 1e-9);
    EXPECT_NEAR(coords(n)[7], 30, 1e-9);
}

// The two-corner rectangle's third input: a pick on an arc is asked again, one on a segment is
// taken and the segment becomes the value element giving the direction.
TEST_F(RectMonitor, DirectionPickedOnASegment)
{
    const int arc = element(3, {5, 0, 0, -5, 0, 0, 0, 0, 0});
    const int s = segment(0, 0, 0, 1, 1, 0);
    script_picks({{1, 0, 0, -1, 0, -1, 0, {0, 0, 0}},
                  {1, 0, 0, -1, 0, -1, 0, {10, 0, 0}},
                  {0, 1, 3, arc, 0, -1, 0, {5, 5, 0}},
                  {0, 1, 2, s, 0, -1, 0, {0.5, 0.5, 0}}});
    const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        clique(100, 100);
        pause();
        clique(200, 100);
        pause();
        clique(150, 150);
        pause();
        clique(160, 160);
    });
    EXPECT_EQ(r, 224);
    EXPECT_EQ(pick_no, 4u);
    const int n = dernier_elt();
    EXPECT_EQ(record(n).pnt[0], s);
    const auto p = coords(n);
    // Direction 45 degrees, corners (0, 0) and (10, 0): C on the normal side, below.
    EXPECT_NEAR(p[6], 5, 1e-9);
    EXPECT_NEAR(p[7], -5, 1e-9);
}

// Escape cancels (0) and another function ends the command with its code: nothing is made.
TEST_F(RectMonitor, CancelAndAnotherFunction)
{
    const std::string before = state();
    int r = joue([&] { return rectanglegeom(224, 0); }, [&] { vers(300, 200), touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == before);
    const int autre = bouton_fonction(777);
    r = joue([&] { return rectanglegeom(228, 0); }, [&] {
        saisit("1;1");
        pause();
        vers_bouton(autre), clic();
    });
    EXPECT_EQ(r, 777);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// Split into four pieces: the rectangle is deleted, its four pieces follow it, the undo mark
// names it; the undo takes the database back to what it was.
TEST_F(RectMonitor, SplitIntoFourPiecesAndUndone)
{
    bstate[BS_RECT_DECOMPOSE] = 1;
    bstate[BS_ANGLE_RECT_IMPOSE] = 1;
    compact_elt();
    const std::string before = state();
    const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("10;5");
    });
    EXPECT_EQ(r, 224);
    const int e = dernier_elt() - 4;
    EXPECT_FALSE(valid_elt(e));
    EXPECT_EQ(l_type(e), 9);
    for (int i = 1; i <= 4; i++) {
        EXPECT_TRUE(valid_elt(e + i));
        EXPECT_EQ(record(e + i).ent[0], 3270 + i - 1);
        EXPECT_EQ(l_type(e + i), 2);
    }
    const auto side = coords(e + 2);
    EXPECT_EQ(std::vector<double>(side.begin(), side.begin() + 6), (std::vector<double>{10, 0, 0, 10, 5, 0}));
    EXPECT_EQ(noel_dmoins, e);
    EXPECT_EQ(nofo_dapp, 224);
    traite_dmoins(36, 0);
    EXPECT_TRUE(state() == before);
}

class SmallRectMonitor : public RectMonitor {
protected:
    std::string limits() const override { return "MAXELT 18\n"; }
};

// No room for the third piece: message 6, every piece and the rectangle removed, no undo mark;
// after the compaction the database is what it was.
TEST_F(SmallRectMonitor, FailedPieceRemovesEveryPiece)
{
    bstate[BS_RECT_DECOMPOSE] = 1;
    bstate[BS_ANGLE_RECT_IMPOSE] = 1;
    while (dernier_elt() + 4 < MAXELT_gen) ASSERT_GT(aj_bdd_elt(), 0);
    compact_elt();
    const std::string before = state();
    const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("10;5");
        ferme_erreur();
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(erreurs_, 1);
    for (int e = 0; !fin_elt(e); e++) {
        if (l_type(e) == 9 || l_type(e) == 2) {
            EXPECT_FALSE(valid_elt(e)) << e;
        }
    }
    EXPECT_EQ(nofo_dmoins, 0);
    compact_elt();
    EXPECT_TRUE(state() == before);
}

// A degenerate outline (direction along the diagonal): message 100, the element removed, the
// command back to the menu.
TEST_F(RectMonitor, FailedRecomputationRemovesTheElement)
{
    bstate[BS_ANGLE_RECT_IMPOSE] = 1;
    rstate[RS_ANGLE_RECTANGLE] = 45;
    compact_elt();
    const std::string before = state();
    const int r = joue([&] { return rectanglegeom(224, 0); }, [&] {
        saisit("0;0");
        pause();
        saisit("5;5");
        ferme_erreur();
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(erreurs_, 1);
    EXPECT_EQ(nofo_dmoins, 0);
    compact_elt();
    EXPECT_TRUE(state() == before);
}

// Modification: the same element rewritten, nothing appended, no undo; with the split switch on
// it is still not split (the undo of a creation would remove the element itself). A centred
// record is modified in the three-point mode; the mode item is put back.
TEST_F(RectMonitor, ModificationKeepsTheElementAndIsNeverSplit)
{
    int n = MAXELT_gen;
    double a[3] = {0, 0, 0}, b[3] = {4, 2, 0};
    ASSERT_EQ(ecrit_rectanglegeom(1, 3700, 9, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, a, b, 0, &n), 0);
    ASSERT_EQ(exec_rectanglegeom(223, n), 0);
    bstate[BS_RECT_DECOMPOSE] = 1;
    istate[IS_GENRE_RECTANGLE] = 3;
    const int last = dernier_elt();
    const int r = joue([&] { return rectanglemodif(9071, n); }, [&] {
        saisit("1;1");
        pause();
        saisit("9;1");
        pause();
        saisit("3");
    });
    EXPECT_EQ(r, 9071);
    EXPECT_EQ(istate[IS_GENRE_RECTANGLE], 3);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_TRUE(valid_elt(n));
    EXPECT_EQ(record(n).ent[0], 3440);
    EXPECT_EQ(coords(n), (std::vector<double>{1, 1, 0, 9, 4, 0, 9, 1, 0}));
    EXPECT_EQ(nofo_dmoins, 0);
}

// The panel handler: what is stored, refused or enabled, and the next code, by current code.
TEST_F(RectMonitor, PanelHandler)
{
    struct Case {
        int courant, genre, item, valeur;
        double reel;
        int silent;
        int want_ret, want_next;
        bool stored;
    } cases[] = {
        {224, 1, 138, 1, 0, 0, 1, 224, true},  {267, 1, 138, 1, 0, 0, 1, 0, false},
        {267, 1, 138, 1, 0, 1, 1, 0, true},    {267, 1, 362, 1, 0, 0, 1, 224, true},
        {294, 1, 362, 1, 0, 0, 1, 0, false},   {228, 2, 232, 3, 0, 0, 1, 228, true},
        {224, 2, 232, 1, 0, 0, 1, 224, true},  {9050, 2, 232, 1, 0, 0, 1, 0, true},
        {224, 3, 142, 0, 0, 0, 1, 0, false},   {224, 3, 143, 0, 0.00005, 0, 1, 0, false},
        {228, 3, 142, 0, 2.5, 0, 1, 228, true}, {224, 3, 221, 0, 30, 0, 1, 224, true},
        {224, 1, 140, 1, 0, 1, 1, 0, true},    {224, 1, 141, 1, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        bstate[BS_LONGUEUR1_RECT_IMPOSEE] = bstate[BS_ANGLE_RECT_IMPOSE] = bstate[BS_RECT_DECOMPOSE] = bstate[BS_SANS_PAUSE] = 0;
        istate[IS_GENRE_RECTANGLE] = 2;
        rstate[RS_LONGUEUR1_RECTANGLE] = rstate[RS_LONGUEUR2_RECTANGLE] = rstate[RS_ANGLE_RECTANGLE] = 1;
        set_nofo_courant(c.courant);
        int next = 0;
        char vide[1] = "";
        EXPECT_EQ(maj_state_rect_oblo(c.genre, c.item, c.valeur, c.reel, vide, c.silent, &next), c.want_ret)
            << c.courant << " " << c.item;
        EXPECT_EQ(next, c.want_next) << c.courant << " " << c.item;
        const double now = c.genre == 1 ? bstate[c.item] : c.genre == 2 ? istate[c.item] : rstate[c.item];
        const double was = c.genre == 3 ? 1 : c.genre == 2 ? 2 : 0;
        const double v = c.genre == 3 ? c.reel : c.valeur;
        EXPECT_EQ(now, c.stored ? v : was) << c.courant << " " << c.item;
    }
}

// The state functions: the panel loaded from an element's three points and its record, and
// written back into the record.
TEST_F(RectMonitor, StateFunctions)
{
    TRIPLET t0, t1, t2;
    init_triplet(&t0), init_triplet(&t1), init_triplet(&t2);
    t1.pt[0] = 0, t1.pt[1] = 6;
    t2.pt[0] = 2;
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_rectanglegeom_new(1, 3444, 9, 0, 0, 0, 0, 0, 0, 0, t0, t1, t2, 6, &n), 0);
    ASSERT_EQ(exec_rectanglegeom_new(289, n), 0);
    EXPECT_EQ(affecte_state_rectangle_oblong(n), 44);
    EXPECT_NEAR(rstate[RS_LONGUEUR1_RECTANGLE], 6, 1e-12);
    EXPECT_NEAR(rstate[RS_LONGUEUR2_RECTANGLE], 2, 1e-12);
    EXPECT_NEAR(rstate[RS_ANGLE_RECTANGLE], 90, 1e-9);
    EXPECT_EQ(bstate[BS_LONGUEUR1_RECT_IMPOSEE], 1);
    EXPECT_EQ(bstate[BS_LONGUEUR2_RECT_IMPOSEE], 1);
    EXPECT_EQ(istate[IS_GENRE_RECTANGLE], 1);
    rstate[RS_LONGUEUR1_RECTANGLE] = 8, rstate[RS_LONGUEUR2_RECTANGLE] = 3;
    bstate[BS_LONGUEUR1_RECT_IMPOSEE] = 0;
    EXPECT_EQ(reinjecte_state_rectangle_oblong(n), 3440);
    const auto h = record(n);
    EXPECT_EQ(h.dou[0], 8);
    EXPECT_EQ(h.tri[2].pt[0], 3);
    ASSERT_EQ(exec_rectanglegeom_new(289, n), 0);
    // The side from the points again (6 long along y), the height 3 to its left.
    EXPECT_NEAR(coords(n)[3], -3, 1e-9);
    EXPECT_NEAR(coords(n)[4], 6, 1e-9);

    const int c = element(6, {2, 0, 0, 2, 0, 0, 0, 0, 0});
    double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    int o = MAXELT_gen;
    ASSERT_EQ(ecrit_rectanglegeom(1, 3200, 19, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, c, 0, 0, 0, 0, a, b, 7, &o), 0);
    ASSERT_EQ(exec_rectanglegeom(223, o), 0);
    bstate[BS_LONGUEUR2_RECT_IMPOSEE] = 1;
    EXPECT_EQ(affecte_state_rectangle_oblong(o), 0);
    EXPECT_EQ(bstate[BS_LONGUEUR2_RECT_IMPOSEE], 0) << "a picked circle: no panel width";
    EXPECT_EQ(istate[IS_GENRE_RECTANGLE], 2);
    rstate[RS_LONGUEUR2_RECTANGLE] = 12;
    EXPECT_EQ(reinjecte_state_rectangle_oblong(o), 3200);
    EXPECT_EQ(record(o).dou[0], 7) << "with a value element nothing is written";
}

// The break command: a click on the polygon's first vertex is refused (message 309) and the
// command asks again; a
// click on vertex 1 of four makes a segment and a polygon of three vertices, deletes the source
// and records the undo; the pieces are drawn.
TEST_F(RectMonitor, BreakCommandOnAClickedVertex)
{
    const int px[4] = {100, 250, 250, 100}, py[4] = {100, 100, 250, 250};
    double* v = static_cast<double*>(mallocC(24 * 4));
    for (int i = 0; i < 4; i++) {
        attendu(px[i], py[i], &v[3 * i], &v[3 * i + 1]);
        v[3 * i + 2] = 0;
    }
    const int src = element(4, {v[0], v[1], 0, v[6], v[7], 0});
    e_adrelt(3, 4, v, src);
    e_visu(src);
    redessine_c(fen_, 0);
    settle();
    const int r = joue([&] { return cassepolygone(295, 0); }, [&] {
        clique(px[0], py[0]);
        pause();
        pause();
        clique(px[1], py[1]);
    });
    // The first click was refused: the pieces break at vertex 1.
    EXPECT_EQ(r, 295);
    EXPECT_FALSE(valid_elt(src));
    const int a = src + 1, b = src + 2;
    ASSERT_TRUE(valid_elt(a) && valid_elt(b));
    EXPECT_EQ(l_type(a), 2);
    EXPECT_EQ(l_type(b), 4);
    int32_t m = 0;
    double* w = nullptr;
    l_adrelt(3, &m, &w, b);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(record(a).ent[0], 3383);
    double ratio = 0;
    l_dou_his(6, &ratio, a);
    EXPECT_EQ(ratio, 0.25);
    EXPECT_EQ(noel_dmoins, a);
    EXPECT_EQ(nofo_dmoins, 158);
}

}  // namespace
