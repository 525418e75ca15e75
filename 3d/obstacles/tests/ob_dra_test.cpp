// Frames, symbols and obstacles drawn on the X server through the display layer, pixels read
// back where the placement of the test's own geometry puts them; the database shown in the
// windows switched to the obstacle database and back.
#include "ge_scene.h"

#include "ba_dem.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ba_pce.h"
#include "bd_obs.h"
#include "ge_blo_mat.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "zvob.h"

#include <cstring>
#include <vector>

namespace {

class Drawing : public getest::Scene {
protected:
    int largeur()
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        return a.width;
    }
    int hauteur()
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        return a.height;
    }
    // Whether a pixel within one of user point (x, y) differs from the background.
    bool allume(const std::vector<unsigned long>& im, int x, int y)
    {
        const int w = largeur(), h = hauteur();
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++) {
                const int X = x + dx, Y = h - 1 - y + dy;
                if (X >= 0 && X < w && Y >= 0 && Y < h && im[size_t(Y) * size_t(w) + size_t(X)] != im[0])
                    return true;
            }
        return false;
    }
    // A symbol block (corners 0 to 3 clockwise from (x0, y0) seen from above, 4 to 7 above).
    static int bloc(int type, double x0, double y0, double x1, double y1, const char* nom)
    {
        const int n = element(type, {x0, y0, 0, x1, y1, 10});
        const double c[24] = {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0,
                              x0, y0, 10, x0, y1, 10, x1, y1, 10, x1, y0, 10};
        auto* m = static_cast<double*>(mallocC(sizeof c));
        std::memcpy(m, c, sizeof c);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(m, n), 0);
        e_snom(const_cast<char*>(nom), n);
        return n;
    }
    // The record "SYM|0|" from the file's elements: on layer 2 (the plan) two segments along
    // the local X axis at y 0 and 50, of colours 5 and 6; on layer 1 one along X, 150 long. The elements
    // are hidden afterwards, the record stored in the environment.
    void symbole()
    {
        const int a = segment(0, 0, 200, 0, 5);
        const int b = segment(0, 50, 200, 50, 6);
        const int c = segment(0, 0, 150, 0, 7);
        e_couche(2, a), e_couche(2, b), e_couche(1, c);
        OBSTACLE o;
        ASSERT_EQ(calcul_huisserie_symbole("SYM|0|", 1, 1, &o), 0);
        ASSERT_EQ(o.nbc[1], 2);
        ASSERT_GE(maj_obstacle_env(&o), 0);
        desalloue_obstacle(&o);
        a_visu(a), a_visu(b), a_visu(c);
    }
};

// A symbol block from (200, 100) to (300, 300): its origin at corner 3 (300, 100), its X axis
// along +y, its Y axis along -x. The plan slot's segments land on x 300 and x 250.
TEST_F(Drawing, SymbolDrawnByItsPlacement)
{
    symbole();
    const int s = bloc(202, 200, 100, 300, 300, "SYM|0|");
    struct Cas {
        const char* nom;
        int b485, courant, coul_ref;
        bool premier, second;
    } cas[] = {
        {"all polylines", 1, 3, -1, true, true},
        {"colour 6 only", 1, 3, 6, false, true},
        {"colour 4: none", 1, 3, 4, false, false},
        {"current colour, filter on it", 0, 4, 4, true, true},
        {"current colour, filter on another", 0, 4, 6, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        bstate[BS_COULEURS_PROPRES] = c.b485;
        istate[IS_COULEUR] = c.courant;
        select_fenetre(fen_);
        sysclearall();
        settle();
        EXPECT_EQ(trace_symbole(0, -1, s, fen_, c.coul_ref), 0);
        settle();
        const auto im = grab(fen_);
        for (int y : {120, 200, 280}) {
            EXPECT_EQ(allume(im, 300, y), c.premier) << "x 300, y " << y;
            EXPECT_EQ(allume(im, 250, y), c.second) << "x 250, y " << y;
            EXPECT_FALSE(allume(im, 200, y)) << "x 200, y " << y;
        }
        // Nothing beyond the local length of 200 (y 100 to 300).
        EXPECT_FALSE(allume(im, 275, 60));
    }
    bstate[BS_COULEURS_PROPRES] = 1;
    // A block whose name matches no record draws nothing.
    const int autre = bloc(202, 400, 100, 500, 300, "NONE|0|");
    sysclearall();
    settle();
    const auto vide = grab(fen_);
    EXPECT_EQ(trace_symbole(0, -1, autre, fen_, -1), 0);
    EXPECT_EQ(grab(fen_), vide);
    // The same record as a frame of an opening seen from above: its local Y axis (+z) seen
    // end-on, slots 2 and 6 empty: slot 0 (layer 1) drawn, from corner 0 (200, 100) along +y.
    const int porte = bloc(201, 200, 100, 300, 300, "SYM|0|");
    sysclearall();
    settle();
    EXPECT_EQ(trace_huisserie(0, -1, porte, fen_, -1), 0);
    const auto p = grab(fen_);
    EXPECT_TRUE(allume(p, 200, 110));
    EXPECT_TRUE(allume(p, 200, 240));
    EXPECT_FALSE(allume(p, 200, 290));
    EXPECT_FALSE(allume(p, 250, 200));
}

// An obstacle through a placement in its window and the windows that take others' drawings;
// none for a negative window.
TEST_F(Drawing, ObstacleInTheWindowsThatShowIt)
{
    const int a = segment(0, 0, 100, 0, 5);
    e_manip(a);
    OBSTACLE o;
    calcul_obstacle(3, 0, 0, 1, &o);
    ASSERT_EQ(o.nbc[0], 1);
    a_visu(a);
    MTXCONV m;
    init_mtxconv(&m);
    const double rot[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // a quarter turn
    std::memcpy(m.mat, rot, sizeof rot);
    m.ori.pt[0] = 300, m.ori.pt[1] = 100;
    sysclearall();
    settle();
    const auto vide = grab(fen_);
    trace_obstacle(-1, 0, o, m);
    EXPECT_EQ(grab(fen_), vide);
    EXPECT_EQ(trace_obstacle(fen_, 0, o, m), 0);
    const auto im = grab(fen_);
    EXPECT_TRUE(allume(im, 300, 150));
    EXPECT_TRUE(allume(im, 300, 190));
    EXPECT_FALSE(allume(im, 350, 100));
    // Drawn for another window: this one takes it while its flag is 0 and istate 38 is not 1.
    sysclearall();
    settle();
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    trace_obstacle(0, 0, o, m);
    EXPECT_EQ(grab(fen_), vide);
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    trace_obstacle(0, 0, o, m);
    EXPECT_TRUE(allume(grab(fen_), 300, 150));
    desalloue_obstacle(&o);
}

// Every window switched to the obstacle database: axes off, istate 128 the index plus one, the
// plane kept within the database's planes; back to the piece: the axes of bstate 322.
TEST_F(Drawing, WindowsShowTheObstacleDatabaseAndComeBack)
{
    const int piece = indice_passerelle_bdd();
    // An annex database that is not open cannot be shown: nothing changes.
    std::vector<int32_t> bd0(bd, bd + 17), ax0(ax, ax + 17);
    const int i128 = istate[IS_BDD_FENETRE];
    EXPECT_EQ(traite_fenetre_bdd_quelconque_ssredess(5), 0);
    EXPECT_EQ(std::vector<int32_t>(bd, bd + 17), bd0);
    EXPECT_EQ(std::vector<int32_t>(ax, ax + 17), ax0);
    EXPECT_EQ(istate[IS_BDD_FENETRE], i128);
    EXPECT_EQ(indice_passerelle_bdd(), piece);
    ASSERT_NE(ouvre_multi_bdd_annexe(1), 0) << "annex database 1";
    bstate[BS_FENETRE_AX] = 1;
    bstate[BS_RECADRE_FENETRES] = 0;
    istate[IS_PLAN_ACTIF] = 3;
    EXPECT_EQ(traite_fenetre_bddobs(), 1);
    EXPECT_EQ(indice_passerelle_bdd(), 1);
    EXPECT_EQ(istate[IS_BDD_FENETRE], 2);
    for (int w = 0; w < 17; w++) {
        EXPECT_EQ(bd[w], 1) << w;
        EXPECT_EQ(ax[w], 0) << w;
    }
    EXPECT_LE(istate[IS_PLAN_ACTIF], lit_max_pla());
    passerelle_bdd(piece);
    EXPECT_EQ(traite_fenetre_bdd_quelconque(0), 1);
    EXPECT_EQ(istate[IS_BDD_FENETRE], 1);
    for (int w = 0; w < 17; w++) {
        EXPECT_EQ(bd[w], 0) << w;
        EXPECT_EQ(ax[w], 1) << w;
    }
    ferme_multi_bdd_annexe(1);
}

// The picture of a selection stored in the environment is saved with the piece and read back
// whole: its 32-bit colours keep their values.
TEST_F(Drawing, ObstacleRecordsGoWithThePiece)
{
    const int a = segment(0, 0, 100, 0, 5);
    e_colorlong(0x01234567L, a);
    const int b = segment(0, 0, 0, 100, 5);
    e_colorlong(0x7edcba98L, b);
    e_manip(a), e_manip(b);
    std::snprintf(sstate[10], LONG_SSTATE, "%s", "PICTURE");
    OBSTACLE o;
    calcul_obstacle(3, 0, 0, 1, &o);
    ASSERT_EQ(o.nbc[0], 2);
    EXPECT_EQ(o.cou[0][0], 0x01234567);
    EXPECT_EQ(o.cou[0][1], 0x7edcba98);
    ASSERT_EQ(maj_obstacle_env(&o), 0);
    ASSERT_EQ(ecrit_bdd_elt(dir_.path().c_str(), "O.ZOR", "O.SAT", ""), 1);
    suppression_bdd();
    EXPECT_EQ(tes_obs_env(), 0);
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.path().c_str(), "O.ZOR", "O.SAT", lu), 1);
    ASSERT_EQ(tes_obs_env(), 1);
    OBSTACLE r;
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    EXPECT_STREQ(r.nom, "PICTURE");
    ASSERT_EQ(r.nbc[0], 2);
    EXPECT_EQ(r.cou[0][0], 0x01234567);
    EXPECT_EQ(r.cou[0][1], 0x7edcba98);
    EXPECT_EQ(comp_obstacle(COMP_OBS_COMPLET, &o, &r), 1);
    desalloue_obstacle(&o);
}

}  // namespace
