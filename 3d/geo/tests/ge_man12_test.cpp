// The four transformation input monitors driven by typed values, scripted picks, back and
// cancel on the shared X server, their outputs against results worked out by hand.
#include "ge_dialogue.h"

#include "ge_man12.h"
#include "ge_tra.h"
#include "gr_ent.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using getest::clic_;
using getest::croisement;
using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::Geste;
using getest::libre;
using getest::Pick;
using getest::point_elt;
using getest::retour;
using getest::sur_elt;

// A pick that an element's extremity defines (mode 2).
Pick extremite(int e, int type, double x, double y) { return {1, 1, type, e, 2, -1, 0, {x, y, 0}}; }

using Moniteur = int (*)(int*, int*, double*, int*, int*);

// Outputs of one monitor call, seeded so that an untouched slot shows. An expected 7 in point or
// modif, or a 9 in reels, means that the monitor left that slot alone. creat starts at -1, so an
// expected kind of 0 proves that the monitor wrote it.
struct Sortie {
    int r = -99;
    std::array<int, 4> point{7, 7, 7, 7}, modif{7, 7, 7, 7};
    std::array<double, 6> reels{9, 9, 9, 9, 9, 9};
    int creat = -1;
    int plan = 0;
};

class TransformMonitors : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        // Values of the panel, which a picked centre must bring back without a question: 33 as the
        // angle of a rotation, 2, 3 and 4 as the factors of a scaling. The three factors differ so
        // that exchanged axes would show.
        rstate[RS_ANGLE_ROTATION_MANIP] = 33;
        rstate[RS_FACTEUR_ECHELLE_X] = 2, rstate[RS_FACTEUR_ECHELLE_Y] = 3, rstate[RS_FACTEUR_ECHELLE_Z] = 4;
        bstate[BS_OUI_3D] = 0;
    }
    // The picks are loaded before the dialogue starts because the gestures are played while m
    // runs. In the translation, rotation and scaling tables a clic_() uses up one entry of p. The
    // gestures must also bring the monitor to its end, by a result, a cancel or a back at the
    // first step.
    Sortie lance(Moniteur m, const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        script_picks(p);
        Sortie s;
        s.r = dialogue([&] { return m(s.point.data(), s.modif.data(), s.reels.data(), &s.creat, &s.plan); }, g);
        return s;
    }
    // Near the user point under the pixel that clic_() clicks: x exact, y within the height of
    // the window's frame.
    void sous_le_clic(double* x, double* y)
    {
        // Only the user offset of pixel (0, 0) is added to pixel counts, which takes one user unit
        // per pixel. The 100 is taken from the height because user y grows upwards: in a window
        // 600 high with a zero offset the point is (150, 500).
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        select_fenetre(fen_);
        double ux0 = 0, uy0 = 0;
        systouser(0, 0, &ux0, &uy0);
        *x = 150 + ux0;
        *y = a.height - 100 + uy0;
    }
};

// Translations: typed vector, two picks of every kind of point, the free first point that keeps
// no reference, the refused count of values, back to the first point and cancel.
TEST_F(TransformMonitors, Translation)
{
    const int e = point(5, 7, 0), s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 0, 0, 0, 10, 0);
    // For two referenced points creat joins two digits, the kind of the first and that of the
    // second: 2 a point element, 5 a crossing, 6 an extremity, so a point element then a crossing
    // gives 25. One free point drops both references (all four at -1, kind 0), yet the vector is
    // still second minus first: extremity (0, 10) then free (3, 3) gives (3, -7, 0).
    struct Cas {
        const char* nom;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int r, creat;
        std::array<int, 4> point, modif;
        std::array<double, 3> v;
    } cas[] = {
        {"typed", {}, {frappe("10;20;30")}, 0, 0, {7, 7, 7, 7}, {7, 7, 7, 7}, {10, 20, 30}},
        {"two free points", {libre(1, 2), libre(4, 8)}, {clic_(), clic_()}, 0, 0, {-1, -1, -1, -1}, {0, 0, 0, 0},
         {3, 6, 0}},
        {"free then a point element", {libre(1, 2), point_elt(e, 5, 7)}, {clic_(), clic_()}, 0, 0,
         {-1, -1, -1, -1}, {0, 0, 0, 0}, {4, 5, 0}},
        {"point element then crossing", {point_elt(e, 5, 7), croisement(s, 1, t, 2, 0, 0)}, {clic_(), clic_()}, 0,
         25, {e, -1, s, t}, {1, 0, 1, 2}, {-5, -7, 0}},
        {"crossing then extremity", {croisement(s, 1, t, 2, 0, 0), extremite(s, 2, 10, 0)}, {clic_(), clic_()}, 0,
         56, {s, t, s, -1}, {1, 2, 2, 0}, {10, 0, 0}},
        {"extremity then point element", {extremite(t, 2, 0, 10), point_elt(e, 5, 7)}, {clic_(), clic_()}, 0, 62,
         {t, -1, e, -1}, {2, 0, 1, 0}, {5, -3, 0}},
        {"extremity then free point", {extremite(t, 2, 0, 10), libre(3, 3)}, {clic_(), clic_()}, 0, 0,
         {-1, -1, -1, -1}, {0, 0, 0, 0}, {3, -7, 0}},
        {"two values refused", {}, {frappe("1;2"), erreur(), frappe("4;5;6")}, 0, 0, {7, 7, 7, 7}, {7, 7, 7, 7},
         {4, 5, 6}},
        {"back to the first point", {point_elt(e, 5, 7)}, {clic_(), retour(), frappe("1;1;1")}, 0, 0,
         {e, -1, 7, 7}, {1, 0, 7, 7}, {1, 1, 1}},
        {"back at the first step", {}, {retour()}, 35, 0, {7, 7, 7, 7}, {7, 7, 7, 7}, {0, 0, 0}},
        {"cancelled at the second", {libre(1, 2)}, {clic_(), echap()}, 17, 0, {-1, -1, 7, 7}, {0, 0, 7, 7},
         {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Sortie s = lance(moniteur_trans, c.picks, c.gestes);
        EXPECT_EQ(s.r, c.r);
        EXPECT_EQ(s.creat, c.creat);
        // Going back does not clear slots already filled: in "back to the first point" e stays in
        // point[0] although the vector was typed afterwards, and creat is 0.
        EXPECT_EQ(s.point, c.point);
        EXPECT_EQ(s.modif, c.modif);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(s.reels[k], c.v[k]) << k;
        EXPECT_EQ(s.reels[3], 9) << "nothing written past the vector";
    }
    // largeurs_ is not cleared between these cases, so the single entry covers the whole table:
    // the case with two values is the one that opens an error window.
    EXPECT_EQ(largeurs_, (std::vector<int>{getest::largeur_attendue("Type the two coordinates of the frame centre")}));
}

// Rotations: a typed centre then its angle (bounds included, 360.5 refused), a picked centre of
// each kind taking the panel's angle without asking, back from the angle, cancel.
TEST_F(TransformMonitors, Rotation)
{
    const int e = point(5, 7, 0), s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 0, 0, 0, 10, 0);
    // A quarter circle of radius 10: start (10, 0), end (0, 10), centre (0, 0).
    const int a = element(3, {10, 0, 0, 0, 10, 0, 0, 0, 0});
    // A picked centre gives kind 20 for a point element, 30 for a line, 50 for a crossing and 60
    // for an arc. On a line m0 separates an end (2) from a place between the ends (0), where the
    // picked point itself, here (4, 0), is the centre.
    struct Cas {
        const char* nom;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int r, creat;
        int p0, m0, p1;
        // The centre, then the angle. After a cancel at the angle the typed centre remains and the
        // angle is 0 instead of the seeded 9.
        std::array<double, 4> v;
        int erreurs;
    } cas[] = {
        {"typed centre and angle", {}, {frappe("1;2;3"), frappe("45")}, 0, 0, 7, 7, 7, {1, 2, 3, 45}, 0},
        {"angle 360", {}, {frappe("1;2;3"), frappe("360")}, 0, 0, 7, 7, 7, {1, 2, 3, 360}, 0},
        {"angle -360", {}, {frappe("1;2;3"), frappe("-360")}, 0, 0, 7, 7, 7, {1, 2, 3, -360}, 0},
        {"angle 360.5 refused", {}, {frappe("1;2;3"), frappe("360.5"), erreur(), frappe("-12.5")}, 0, 0, 7, 7, 7,
         {1, 2, 3, -12.5}, 1},
        {"one value refused", {}, {frappe("4"), erreur(), frappe("0;0;0"), frappe("5")}, 0, 0, 7, 7, 7, {0, 0, 0, 5},
         1},
        {"point element", {point_elt(e, 5, 7)}, {clic_()}, 0, 20, e, 1, -1, {5, 7, 0, 33}, 0},
        {"line away from its points", {sur_elt(s, 2, 4, 0)}, {clic_()}, 0, 30, s, 0, -1, {4, 0, 0, 33}, 0},
        {"extremity of a line", {extremite(t, 2, 0, 10)}, {clic_()}, 0, 30, t, 2, -1, {0, 10, 0, 33}, 0},
        {"arc", {extremite(a, 3, 10, 0)}, {clic_()}, 0, 60, a, 2, -1, {10, 0, 0, 33}, 0},
        {"crossing", {croisement(s, 1, t, 1, 0, 0)}, {clic_()}, 0, 50, s, 1, t, {0, 0, 0, 33}, 0},
        {"back from the angle", {point_elt(e, 5, 7)}, {frappe("1;2;3"), retour(), clic_()}, 0, 20, e, 1, -1,
         {5, 7, 0, 33}, 0},
        {"cancelled at the angle", {}, {frappe("1;2;3"), echap()}, 17, 0, 7, 7, 7, {1, 2, 3, 0}, 0},
        {"back at the first step", {}, {retour()}, 35, 0, 7, 7, 7, {0, 0, 0, 0}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Cleared for each case so that the count below belongs to this case alone.
        largeurs_.clear();
        const Sortie o = lance(moniteur_rotat, c.picks, c.gestes);
        EXPECT_EQ(o.r, c.r);
        EXPECT_EQ(o.creat, c.creat);
        EXPECT_EQ(o.point[0], c.p0);
        EXPECT_EQ(o.modif[0], c.m0);
        EXPECT_EQ(o.point[1], c.p1);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(o.reels[k], c.v[k]) << k;
        EXPECT_EQ(largeurs_.size(), (size_t)c.erreurs);
    }
}

// Scalings: a typed centre and one to three factors (the kind grows by the count less one), a
// picked centre taking the panel's factors, a pick where factors are asked, back and cancel.
TEST_F(TransformMonitors, Scaling)
{
    const int e = point(5, 7, 0), s = segment(0, 0, 0, 10, 0, 0);
    // Unlike the rotation, a scaling refuses a line picked away from its ends and gives kind 60,
    // not 30, to the end of a line.
    struct Cas {
        const char* nom;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int r, creat, p0;
        std::array<double, 6> v;
    } cas[] = {
        {"one factor", {}, {frappe("1;2;3"), frappe("2")}, 0, 0, 7, {1, 2, 3, 2, 1, 1}},
        {"two factors", {}, {frappe("1;2;3"), frappe("2;5")}, 0, 1, 7, {1, 2, 3, 2, 5, 1}},
        {"three factors", {}, {frappe("1;2;3"), frappe("2;5;0.5")}, 0, 2, 7, {1, 2, 3, 2, 5, 0.5}},
        {"a pick for the factors asks again", {libre(0, 0)}, {frappe("1;2;3"), clic_(), frappe("3")}, 0, 0, 7,
         {1, 2, 3, 3, 1, 1}},
        {"point element", {point_elt(e, 5, 7)}, {clic_()}, 0, 20, e, {5, 7, 0, 2, 3, 4}},
        {"extremity of a line", {extremite(s, 2, 10, 0)}, {clic_()}, 0, 60, s, {10, 0, 0, 2, 3, 4}},
        {"free point", {libre(8, 9)}, {clic_()}, 0, 0, -1, {8, 9, 0, 2, 3, 4}},
        {"line away from its points asks again", {sur_elt(s, 2, 4, 0), libre(1, 1)}, {clic_(), clic_()}, 0, 0, -1,
         {1, 1, 0, 2, 3, 4}},
        {"back from the factors", {}, {frappe("1;2;3"), retour(), frappe("4;4;4"), frappe("6")}, 0, 0, 7,
         {4, 4, 4, 6, 1, 1}},
        {"cancelled", {}, {echap()}, 17, 0, 7, {0, 0, 0, 1, 1, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Sortie o = lance(moniteur_homot, c.picks, c.gestes);
        EXPECT_EQ(o.r, c.r);
        EXPECT_EQ(o.creat, c.creat);
        // A centre typed with one factor and a free pick both end with kind 0; this slot tells
        // them apart, still 7 for the typed centre and -1 for the free one.
        EXPECT_EQ(o.point[0], c.p0);
        // Factors that were not typed come back as 1, and so do all three after a cancel at the
        // first step.
        for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(o.reels[k], c.v[k]) << k;
    }
}

// Symmetries: empty space gives the window's plane and kind 0; an arc under the cursor is
// ignored; a line gives kind 30, the line and its plane; cancel and back end the monitor.
TEST_F(TransformMonitors, Symmetry)
{
    double x = 0, y = 0;
    sous_le_clic(&x, &y);
    {
        // No pick is scripted in this test: the result depends on what is drawn under the click,
        // here nothing.
        const Sortie o = lance(moniteur_symet, {}, {clic_()});
        EXPECT_EQ(o.r, 0);
        EXPECT_EQ(o.creat, 0);
        EXPECT_EQ(o.plan, np[fen_]);
        EXPECT_EQ(o.point[0], 7) << "no reference";
    }
    // The arc has its centre at (x - 100, y) and radius 100, since 50 * sqrt(3) and 50 are the
    // sides of a right triangle of hypotenuse 100. It runs from -30 to 30 degrees, so its middle
    // passes through (x, y), under the click.
    const int arc = element(3, {x - 100 + 50 * sqrt(3.0), y - 50, 0, x - 100 + 50 * sqrt(3.0), y + 50, 0, x - 100, y, 0});
    e_visu(arc);
    pleltgeo_c(fen_, arc, 0, 0);
    // An ignored arc leaves the monitor waiting, so a second gesture has to end it; had the click
    // been accepted, r would be 0 instead of 17 or 35.
    for (const Geste g : {echap(), retour()}) {
        const Sortie o = lance(moniteur_symet, {}, {clic_(), g});
        EXPECT_EQ(o.r, g.genre == Geste::ECHAP ? 17 : 35) << "the arc is no axis";
        EXPECT_EQ(o.point[0], 7);
    }
    // The line is vertical because x is exact and y is not: 60 units on either side keep it under
    // the click.
    const int s = segment(x, y - 60, 0, x, y + 60, 0);
    e_visu(s);
    // The arc goes first, so that the line is the one element left for the click to find.
    sup_bdd_elt(arc);
    pleltgeo_c(fen_, s, 0, 0);
    const Sortie o = lance(moniteur_symet, {}, {clic_()});
    EXPECT_EQ(o.r, 0);
    EXPECT_EQ(o.creat, 30);
    EXPECT_EQ(o.point[0], s);
    EXPECT_EQ(o.plan, l_plan(s));
}

}  // namespace
