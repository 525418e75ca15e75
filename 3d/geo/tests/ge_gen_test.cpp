// The generic geometry writer, the point rewrite, and the positioned insertion of a piece file
// saved by the piece-file writer, digitised through XTest clicks on the shared X server.
#include "ge_gen.h"

#include "ge_screen.h"

#include <X11/keysym.h>

#include <filesystem>
#include <set>
#include <thread>

#include "ap_svc.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_msg.h"
#include "ba_pce.h"
#include "bd_his.h"
#include "fi_pce.h"
#include "ge_poi.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::coords;
using getest::record;

// What the chooser and the save question answer while a test runs them.
std::string choix_rep, choix_nom;
bool choix_fait = false;

}  // namespace

extern "C" int __real__Z13select_un_ficiPcS_S_S_Pi(int, char*, char*, char*, char*, int*);
extern "C" int __wrap__Z13select_un_ficiPcS_S_S_Pi(int mode, char* icones, char* rep, char* ext, char* nom, int* err)
{
    if (!choix_fait) return __real__Z13select_un_ficiPcS_S_S_Pi(mode, icones, rep, ext, nom, err);
    *err = 0;
    if (choix_nom.empty()) return 0;
    snprintf(rep, 80, "%s", choix_rep.c_str());
    snprintf(nom, 80, "%s", choix_nom.c_str());
    return 1;
}

namespace {

// The generic writer, kind by kind: the element it returns carries the attributes of the arrays
// in the writer's order, and its record the kind and code.
class Generique : public getest::Screen {
protected:
    int ent[11] = {1, 0, 0, 203, 7, 4, 2, 5, 0, 0, 0};
    int mod[4] = {0, 0, 0, 0};
    double dou[4] = {0, 0, 0, 0};
    char str[2][256] = {"", ""};
    TRIPLET tri[3];
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        for (TRIPLET& t : tri) init_triplet(&t);
    }
};

TEST_F(Generique, PointSegmentCircleArc)
{
    struct Cas {
        int code, typdef, type;
        std::vector<double> pts;  // tri 0 and tri 1 points
        double dou0;
    } cas[] = {
        {202, 1000, 1, {1, 2, 3}, 0},
        {212, 1400, 2, {1, 2, 3, 4, 5, 6}, 0},
        {230, 1600, 6, {0, 0, 0, 3, 0, 0}, 3},
        {232, 1801, 3, {0, 0, 0, 3, 0, 0}, 2},
    };
    for (const Cas& c : cas) {
        ent[1] = c.typdef;
        memcpy(tri[0].pt, c.pts.data(), 3 * sizeof(double));
        if (c.pts.size() > 3) memcpy(tri[1].pt, c.pts.data() + 3, 3 * sizeof(double));
        dou[0] = c.dou0;
        ent[2] = c.type;
        const int avant = dernier_elt();
        const int n = ecrit_geom_general(c.code, ent, mod, dou, str, tri);
        ASSERT_EQ(n, avant + 1) << c.code;
        EXPECT_EQ(l_type(n), c.type) << c.code;
        EXPECT_EQ(l_trait(n), 203) << c.code;
        EXPECT_EQ(l_couche(n), 7) << c.code;
        EXPECT_EQ(l_color(n), 4) << c.code;
        EXPECT_EQ(l_ngda(n), 2) << c.code;
        EXPECT_EQ(l_groupe(n), 5) << c.code;
        const auto h = record(n);
        ASSERT_GE(h.ent.size(), 2u);
        EXPECT_EQ(h.ent[0], c.typdef) << c.code;
        EXPECT_EQ(h.ent[1], c.code) << c.code;
        for (int k = 0; k < 3; k++) EXPECT_EQ(h.tri[0].pt[k], c.pts[size_t(k)]) << c.code;
        if (c.code != 202) {
            for (int k = 0; k < 3; k++) EXPECT_EQ(h.tri[1].pt[k], c.pts[size_t(3 + k)]) << c.code;
        }
    }
}

// Code 210, codes outside the table and a rewrite (which names no element) write nothing.
TEST_F(Generique, NothingWritten)
{
    const std::string avant = state();
    for (int code : {210, 0, 233, 999}) EXPECT_EQ(ecrit_geom_general(code, ent, mod, dou, str, tri), 0) << code;
    ent[0] = 0;
    ent[1] = 1000;
    EXPECT_EQ(ecrit_geom_general(202, ent, mod, dou, str, tri), 0);
    EXPECT_EQ(state(), avant);
}

// A text takes its colour from ent 7 and its level from ent 5; an over-long text or font is cut.
TEST_F(Generique, Text)
{
    ent[1] = 8000;
    ent[2] = 492;
    memset(str[0], 'A', 255);
    str[0][255] = '\0';
    snprintf(str[1], 256, "%s", std::string(200, 'F').c_str());
    const int n = ecrit_geom_general(492, ent, mod, dou, str, tri);
    ASSERT_GT(n, 11);
    EXPECT_EQ(l_type(n), 26);
    EXPECT_EQ(l_color(n), 5);
    EXPECT_EQ(l_couche(n), 7);
}

// The point rewrite: the kind follows the references, the attributes stay, a non-point is refused.
TEST_F(Generique, PointRewrite)
{
    const int s = segment(0, 0, 0, 10, 0, 0), d = segment(5, -5, 0, 5, 5, 0);
    const int p = point(1, 1, 1);
    e_color(6, p), e_couche(9, p), e_trait(104, p), e_groupe(3, p), e_ngda(2, p);
    double pt[3] = {5, 0, 0};
    struct Cas {
        int p0, p1, kind;
    } cas[] = {{MAXELT_gen, MAXELT_gen, 1000}, {-1, -1, 1000}, {s, MAXELT_gen, 1090}, {s, d, 1070}};
    for (const Cas& c : cas) {
        EXPECT_EQ(reaffecte_point(p, 0, c.p0, 1, c.p1, 5, pt), 0);
        const auto h = record(p);
        EXPECT_EQ(h.ent[0], c.kind);
        EXPECT_EQ(h.ent[1], 202);
        EXPECT_EQ(h.tri[0].pt[0], 5);
        EXPECT_EQ(l_color(p), 6);
        EXPECT_EQ(l_couche(p), 9);
        EXPECT_EQ(l_trait(p), 104);
        EXPECT_EQ(l_groupe(p), 3);
        EXPECT_EQ(l_ngda(p), 2);
    }
    const std::string avant = state();
    EXPECT_EQ(reaffecte_point(s, 0, -1, 0, -1, 0, pt), 231);
    EXPECT_EQ(state(), avant);
}

// Picks of the digitising dialogue: each click gives the next point with its references.
struct Pick {
    double pt[3];
    int p0, m0, p1, m1, kind;
};
std::vector<Pick> picks;
size_t pick_no = 0;
int scripted(int, int, int, int, double, double, double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1,
             int* type, int* kind)
{
    if (pick_no >= picks.size()) return 0;
    const Pick& p = picks[pick_no++];
    memcpy(pt, p.pt, sizeof p.pt);
    if (*plane <= 0) *plane = 0;
    *p0 = p.p0, *m0 = p.m0, *p1 = p.p1, *m1 = p.m1;
    *type = 1;
    *kind = p.kind;
    return 1;
}

class Insertion : public getest::Screen {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        tp[fen_] = 10;  // the window shows the base plane, where the points are taken
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        snprintf(sstate[2], LONG_SSTATE, "%s/", fic_.path().c_str());
        delai_script_ = 400ms;
        choix_fait = true;
        picks.clear();
        pick_no = 0;
        script_digit = {scripted, scripted};
    }
    void TearDown() override
    {
        choix_fait = false;
        choix_nom.clear();
        script_digit = {nullptr, nullptr};
        if (fen_ > 0) {
            ferme_fenetre_message();
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    // A piece file saved by the piece-file writer: the piece's own three points and its plane,
    // then a segment; the segment then leaves the current piece.
    void sauve_piece()
    {
        const int premier = dernier_elt() + 1;
        segment(0, 0, 0, 10, 10, 0);
        ASSERT_EQ(ecrit_bdd_elt_general(2, fic_.path().c_str(), "INS.PCE", "INS.SAT", ""), 1);
        for (int n = premier; !fin_elt(n); n++) sup_bdd_elt(n);
        annule_dmoins();
        choix_rep = fic_.path().string() + "/";
        choix_nom = "INS.PCE";
    }
    int lance()
    {
        return joue([] { return lecture_plan_positionnement(1099, 0); },
                    [&] {
                        for (size_t k = 0; k < picks.size(); k++) {
                            vers(150, 100), clic();
                            std::this_thread::sleep_for(300ms);
                        }
                    });
    }
    zvtest::TempDir rep_, undo_, fic_;
};

// No file chosen: 0, the piece as it was and no undo recorded (nothing was saved to restore).
TEST_F(Insertion, NoFileChosen)
{
    point(1, 2, 3);
    choix_nom.clear();
    const std::string avant = state();
    EXPECT_EQ(lecture_plan_positionnement(1099, 0), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(nofo_dmoins, 0);
}

// The inserted points take the digitised positions and references: a free point, a point on
// one element, an intersection; the fourth element bears the plane's name; undo 198 follows
// the save.
TEST_F(Insertion, PointsOnTheDigitisedPlane)
{
    sauve_piece();
    const int s = segment(100, 0, 0, 100, 50, 0), d = segment(80, 20, 0, 120, 20, 0);
    const int premier = dernier_elt() + 1;
    picks = {{{50, 60, 0}, -1, 0, -1, 0, 0}, {{100, 10, 0}, s, 3, -1, 0, 1}, {{100, 20, 0}, s, 0, d, 0, 2}};
    EXPECT_EQ(lance(), 0);
    // The file's elements after the first four: three points, the plane's five, the segment.
    ASSERT_EQ(dernier_elt(), premier + 8);
    EXPECT_EQ(l_type(premier + 3), 10);
    EXPECT_EQ(l_type(premier + 8), 2);
    const int kinds[3] = {1000, 1090, 1070};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(l_type(premier + k), 1);
        const auto h = record(premier + k);
        EXPECT_EQ(h.ent[0], kinds[k]) << k;
        for (int c = 0; c < 3; c++) EXPECT_EQ(h.tri[0].pt[c], picks[size_t(k)].pt[c]) << k;
    }
    EXPECT_EQ(record(premier + 1).tri[0].p0, s);
    EXPECT_EQ(record(premier + 2).tri[0].p1, d);
    const auto p0 = coords(premier);
    ASSERT_EQ(p0.size(), 3u);
    EXPECT_EQ(p0[0], 50);
    EXPECT_EQ(p0[1], 60);
    char nom[256] = "";
    l_snom(nom, premier + 3);
    EXPECT_EQ(std::string(nom).substr(0, 3), "No ");
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(nofo_dapp, 1099);
}

// A file whose first elements are not points: 17; the elements read stay in the piece. (The
// base points are taken out of the piece before it is saved.)
TEST_F(Insertion, NotPointsFirst)
{
    const int premier = dernier_elt() + 1;
    for (int k = 0; k < 4; k++) segment(k, 0, 0, k, 5, 0);
    ASSERT_EQ(ecrit_bdd_elt_general(2, fic_.path().c_str(), "SEG.PCE", "SEG.SAT", ""), 1);
    for (int n = premier; !fin_elt(n); n++) sup_bdd_elt(n);
    annule_dmoins();
    choix_rep = fic_.path().string() + "/";
    choix_nom = "SEG.PCE";
    picks = {{{0, 0, 0}, -1, 0, -1, 0, 0}, {{1, 0, 0}, -1, 0, -1, 0, 0}, {{0, 1, 0}, -1, 0, -1, 0, 0}};
    EXPECT_EQ(lance(), 17);
    EXPECT_EQ(dernier_elt(), premier + 3);
    for (int k = 0; k < 4; k++) EXPECT_EQ(l_type(premier + k), 2);
}

// A damaged piece file (its first half): one box names the file and says it is damaged, nothing
// follows it, the result is 17, the piece and its changed mark are as they were, and no undo is
// recorded for it.
TEST_F(Insertion, ADamagedFileLeavesThePieceWithOneBox)
{
    sauve_piece();
    const std::string bon = zvtest::read_file(fic_.file("INS.PCE"));
    ASSERT_GT(bon.size(), 200u);
    fic_.write("HALF.PCE", bon.substr(0, bon.size() / 2));
    choix_nom = "HALF.PCE";
    point(1, 2, 3);
    segment(5, 5, 0, 40, 5, 0);
    bstate[BS_PIECE_MODIFIEE] = 0;
    const std::string avant = state();
    picks = {{{0, 0, 0}, -1, 0, -1, 0, 0}, {{1, 0, 0}, -1, 0, -1, 0, 0}, {{0, 1, 0}, -1, 0, -1, 0, 0}};
    int boites = 0;
    const int r = joue([] { return lecture_plan_positionnement(1099, 0); },
                       [&] {
                           for (size_t k = 0; k < picks.size(); k++) {
                               vers(150, 100), clic();
                               std::this_thread::sleep_for(300ms);
                           }
                           // Each box is answered by a click; another one is looked for during 3 s.
                           std::set<Window> vues;
                           for (int i = 0, calme = 0; i < 1000 && calme < 150; i++, calme += !vues.empty()) {
                               const Window w = gxtest::cherche_erreur(peer_);
                               if (w && !vues.count(w)) {
                                   vues.insert(w);
                                   ferme_fenetre_erreur();
                                   calme = 0;
                               }
                               std::this_thread::sleep_for(20ms);
                           }
                           boites = int(vues.size());
                       });
    EXPECT_EQ(r, 17);
    EXPECT_EQ(boites, 1) << "one box, naming the file";
    EXPECT_TRUE(state() == avant) << "nothing of the file stays in the piece";
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 0) << "the piece is not marked changed";
    EXPECT_NE(nofo_dapp, 1099) << "no undo of an insertion that did not take place";
}

}  // namespace
