// The pickers fed with the records the construction dialogues fill before they wait for a
// point: each case fills the record as the named dialogue step does, on elements of a real
// database, and checks where the figure lies, that erasing gives back every pixel and that a
// figure that cannot be computed leaves the screen as it was.
#include "mi_test.h"
#include "ge_mandlg.h"

#include <cmath>
#include <cstring>
#include <thread>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ge_ecr.h"
#include "ge_man11.h"
#include "ge_pts.h"
#include "io_dev.h"

namespace {

using mitest::Cas;
using mitest::Mire;

class Dialogues : public mitest::Pickers {
protected:
    // The record as `init_param_mire` leaves it: the blocks the dialogues do not write.
    static Mire vierge(int t)
    {
        PARAM_MIRE m;
        init_param_mire(&m);
        return {t, {m.e1, m.e1 + 9}, {m.e2, m.e2 + 9}, {m.e3, m.e3 + 9}};
    }
    // The nine values `carac_1elt` gives of element e in plane 0.
    static std::vector<double> carac(int e)
    {
        double C[9] = {0};
        carac_1elt(0, 0, e, 0, C);
        return {C, C + 9};
    }
    static int cercle(double cx, double cy, double r)
    {
        // Start, end (the same: a full circle) and centre.
        return element(3, {cx, cy + r, 0, cx, cy + r, 0, cx, cy, 0});
    }
};

// Segment and line dialogues: the first point given, a line or a circle picked.
TEST_F(Dialogues, SegmentsAndLines)
{
    const int ligne = segment(100, 100, 0, 400, 100, 0);
    // etape_entree of the segment dialogue, second step: trouve_typemire_seg writes the number
    // and e1, then e3[7] the free height.
    auto seg01 = [](int cas0, int p0, std::vector<double> elt0) {
        Mire m = vierge(0);
        int p = p0, mo = 0;
        EXPECT_EQ(trouve_typemire_seg(0, 0, 2, cas0, &p, &mo, elt0.data(), &m.t, m.e1.data()), 0);
        m.e3[7] = infiniC;
        return m;
    };
    const Mire point = seg01(1, -1, {100, 100, 0, 0, 0, 0, 0, 0, 0});
    const Mire perp = seg01(3, ligne, std::vector<double>(9, 0.0));
    EXPECT_EQ(point.t, 127);
    EXPECT_EQ(perp.t, 122);
    // etape2 and etape3 of the line dialogue: prepare_mire copies pt0 into e1, e3[7] free.
    auto seg11 = [](int t, std::vector<double> pt0) {
        Mire m = vierge(t);
        std::copy(pt0.begin(), pt0.end(), m.e1.begin());
        m.e3[7] = infiniC;
        return m;
    };
    const Mire premier = seg11(121, {100, 100, 0, 0, 0, 0, 0, 0, 0});
    const Mire parallele = seg11(123, carac(ligne));
    // A circle picked: the segment dialogue's second step (126, the picked point (300, 250) in
    // e1[3], e1[4]); the line dialogue's etape1 takes its data whole (125).
    const int rond = cercle(300, 200, 50);
    std::vector<double> pique(9, 0.0);
    pique[0] = 300, pique[1] = 250;
    const Mire tangente_seg = seg01(4, rond, pique);
    EXPECT_EQ(tangente_seg.t, 126);
    EXPECT_EQ(tangente_seg.e1[3], 300);
    EXPECT_EQ(tangente_seg.e1[4], 250);
    const Mire tangente_ligne = seg11(125, carac(rond));
    // The tangents from (400, 200) touch the circle at (325, 200 +- 25 sqrt 3); these take the
    // one on the left of the way from the centre to the cursor.
    const double ty = 200 + 25 * std::sqrt(3.0);
    // The segment dialogue's first step (130): chained to the end of the last element made
    // when the option is on, the cursor's point otherwise.
    const int dernier = segment(100, 300, 0, 200, 350, 0);
    auto seg01_premier = [&](bool chaine) {
        bstate[BS_SUITE] = chaine, istate[IS_ELEMENT_SUITE] = dernier, istate[IS_MODIF_SUITE] = 2;
        Mire m = vierge(0);
        int p = -1, mo = 0;
        std::vector<double> rien(9, 0.0);
        EXPECT_EQ(trouve_typemire_seg(0, 0, 1, 0, &p, &mo, rien.data(), &m.t, m.e1.data()), chaine ? 1 : 0);
        bstate[BS_SUITE] = 0, istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        return m;
    };
    const Mire chaine = seg01_premier(true);
    const Mire seul = seg01_premier(false);
    EXPECT_EQ(chaine.t, 130);
    EXPECT_EQ(std::vector<double>(chaine.e1.begin(), chaine.e1.begin() + 3), (std::vector<double>{200, 350, 0}));
    const double s = (get_xut_max(fen_) - get_xut_min(fen_)) * cte_croix;
    const double big = 1e6;
    const std::vector<Cas> cas = {
        {"segment, point given: rubber band", point, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 300, 200, {100, 100, 300, 200}},
        {"segment, point given, unbounded line", point, nullptr, 300, 100, {-big, 100, big, 100}, 1},
        {"segment, line picked: perpendicular", perp, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 250, 250, {250, 100, 250, 250}},
        {"segment, line picked, cursor on it: nothing", perp, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 250, 100, {}},
        {"line, first point: fixed length", premier, [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; }, 400, 100,
         {100, 100, 180, 100}},
        {"line, line picked: parallel through the cursor", parallele, [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; }, 250,
         200, {250, 200, 330, 200}},
        {"segment, circle picked: the tangent to the cursor", tangente_seg, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 400, 200,
         {325, 200, 400, ty}},
        {"segment, circle picked, cursor inside it: nothing", tangente_seg, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 310, 210, {}},
        {"line, circle picked: fixed length from the tangent point away from the cursor", tangente_ligne,
         [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; }, 400, 200, {325 - 40 * std::sqrt(3.0), ty, 325, ty + 40}},
        {"line, circle picked, cursor inside it: nothing", tangente_ligne, [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; },
         300, 220, {}},
        {"segment, first point chained to the last element", chaine,
         [dernier] { bstate[BS_SUITE] = 1, istate[IS_ELEMENT_SUITE] = dernier, istate[IS_MODIF_SUITE] = 2; }, 300, 250, {200, 250, 300, 350}},
        {"segment, first point: the marker at the cursor", seul, nullptr, 300, 250, {300 - s, 250 - s, 300 + s, 250 + s},
         3},
    };
    for (const Cas& c : cas) verifie(c);
}

// Circle and arc dialogues: fixed radius, a circle or a line picked, the arc's start.
TEST_F(Dialogues, Arcs)
{
    const int c0 = cercle(300, 200, 60);
    const int ligne = segment(100, 100, 0, 500, 100, 0);
    // cercle_etape_1 with typed radius: e1[0] the radius of real item 44.
    Mire rayon = vierge(197);
    rayon.e1[0] = 40;
    // cercle_etape_4: the picked circle's data in e1, e3[7] the free height.
    Mire concentrique = vierge(128);
    const auto C = carac(c0);
    std::copy(C.begin(), C.end(), concentrique.e1.begin());
    concentrique.e3[7] = infiniC;
    // mire_suite (129, 3 points): the picked line's points in e1.
    Mire tangent = vierge(129);
    const auto L = carac(ligne);
    std::copy(L.begin(), L.end(), tangent.e1.begin());
    tangent.e3[7] = infiniC;
    // arc_etape_12, second point: e1 the start, e3[0..1] its plane coordinates.
    Mire arc = vierge(192);
    arc.e1[0] = arc.e3[0] = 100, arc.e1[1] = arc.e3[1] = 100;
    // The side pick of the arc on two elements (ge_arc12): 100 with the two elements' data in
    // e1 and e2; the plain point shows its coordinates only.
    Mire cote = vierge(100);
    std::copy(C.begin(), C.end(), cote.e1.begin());
    std::copy(L.begin(), L.end(), cote.e2.begin());
    const std::vector<Cas> cas = {
        {"side of the arc on two elements: nothing drawn", cote, nullptr, 250, 250, {}},
        {"typed radius under the cursor", rayon, nullptr, 300, 200, {256, 156, 344, 244}},
        {"concentric to the picked circle", concentrique, nullptr, 300, 300, {200, 100, 400, 300}},
        {"cursor on the picked circle's centre: nothing", concentrique, nullptr, 300, 200, {}},
        {"on the cursor tangent to the picked line", tangent, nullptr, 300, 160, {240, 100, 360, 220}},
        {"cursor on the picked line: nothing", tangent, nullptr, 300, 100, {}},
        {"arc from its start", arc, nullptr, 300, 200, {100, 100, 300, 200}},
    };
    for (const Cas& c : cas) verifie(c);
}

// The fillet modification (117): the two lines' data in e1 and e2, e3 as initialised (no
// imposed radius: the one through the cursor).
TEST_F(Dialogues, FilletOnTwoLines)
{
    const int a = segment(100, 100, 0, 500, 100, 0);
    const int b = segment(100, 100, 0, 100, 400, 0);
    Mire m = vierge(117);
    double A[9] = {0}, B[9] = {0};
    carac_1elt(0, 0, a, 0, A);
    carac_1elt(0, 0, b, 0, B);
    std::copy(A, A + 9, m.e1.begin());
    std::copy(B, B + 9, m.e2.begin());
    defaut();
    charge(m);
    const mitest::Boite vu = joue(200, 200);
    ASSERT_FALSE(vu.vide());
    // The fillet lies in the corner of the two lines and touches both.
    const mitest::Boite coin = attendue(100, 100, 100, 100);
    EXPECT_NEAR(vu.x0, coin.x0, 3);
    EXPECT_NEAR(vu.y0, coin.y0, 3);
    EXPECT_GE(vu.x1, attendue(200, 200, 200, 200).x0 - 3);
}

// Point, plane and vector dialogues ask the second point with 127 and only e1 filled.
TEST_F(Dialogues, PointsPlanesVectors)
{
    // ge_poi01's relative point, ge_pla06's second point, the monitor's second point.
    Mire m = vierge(127);
    m.e1[0] = 120, m.e1[1] = 150;
    const std::vector<Cas> cas = {
        {"bounded", m, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 320, 250, {120, 150, 320, 250}},
        {"unbounded", m, nullptr, 320, 150, {-1e6, 150, 1e6, 150}, 1},
    };
    for (const Cas& c : cas) verifie(c);
}

// Manipulations: the translation's first point (101) and the break point on an element (106).
TEST_F(Dialogues, Manipulations)
{
    const double s = (get_xut_max(fen_) - get_xut_min(fen_)) * cte_croix;
    ASSERT_GT(s, 1);
    // ge_man06 and ge_man12: e1 the reference point.
    Mire translation = vierge(101);
    translation.e1[0] = 100, translation.e1[1] = 100;
    // etape_point of the break: e1 the element's data, e2 its type and sense.
    const int ligne = segment(100, 100, 0, 400, 100, 0);
    Mire coupe = vierge(106);
    // lit_fca9 of a segment: its two stored points.
    const double F[6] = {100, 100, 0, 400, 100, 0};
    ASSERT_GE(ligne, 12);
    std::copy(F, F + 6, coupe.e1.begin());
    coupe.e2[0] = 2, coupe.e2[1] = 0;
    // The dynamic stretch (ge_man61): the selection box's centre as base and last position.
    Mire etirement = vierge(233);
    for (int i = 0; i < 2; i++) etirement.e1[3 * i] = 250, etirement.e1[3 * i + 1] = 120;
    const std::vector<Cas> cas = {
        {"translation's rubber band", translation, nullptr, 300, 250, {100, 100, 300, 250}},
        {"break mark across the line", coupe, nullptr, 250, 130, {250, 100 - 2 * s, 250, 100 + 2 * s}},
        {"stretch outside its command: nothing", etirement, nullptr, 300, 150, {}},
    };
    const std::string avant = state();
    for (const Cas& c : cas) verifie(c);
    EXPECT_TRUE(state() == avant) << "no element moved";
}

// The plot frame (7): e1 half the paper's width and height.
TEST_F(Dialogues, PlotFrame)
{
    const int i203 = istate[IS_ECHELLE_NUMERATEUR], i204 = istate[IS_ECHELLE_DENOMINATEUR];
    const double coef = coef_bdd_uni_gen[indpiece_bdd];
    coef_bdd_uni_gen[indpiece_bdd] = 1;
    istate[IS_ECHELLE_NUMERATEUR] = 1, istate[IS_ECHELLE_DENOMINATEUR] = 2;
    const double l = 0.5;
    // place of the plot dialogue, code 124: a paper of 100 by 60.
    Mire m = vierge(7);
    m.e1[0] = 100 / 2.0, m.e1[1] = 60 / 2.0;
    verifie({"frame", m, nullptr, 300, 200, {300 - 50 / l, 200 - 30 / l, 300 + 50 / l, 200 + 30 / l}});
    istate[IS_ECHELLE_DENOMINATEUR] = 0;
    verifie({"frame without a scale: nothing", m, nullptr, 300, 200, {}});
    istate[IS_ECHELLE_NUMERATEUR] = i203, istate[IS_ECHELLE_DENOMINATEUR] = i204;
    coef_bdd_uni_gen[indpiece_bdd] = coef;
}

// The dynamic stretch as the user drives it: its record (233) holds the centre of the selection
// box as base and, after each call, the cursor position at which it last stretched; at every
// wait the caught end lies at its place moved by the cursor's displacement from the centre, so
// each move was applied once (the erasing call at the old position moves nothing); the click
// keeps it.
using StretchingDialogue = getest::ManipDialogue;

TEST_F(StretchingDialogue, EachMoveStretchesOnce)
{
    using namespace std::chrono_literals;
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    const int h = a.height;
    bstate[BS_SEGMENT_BORNE] = 1;
    for (int b : {14, 15, 39, 40, 69, 97, 426}) bstate[b] = 0;
    // A segment whose end lies in the box from (260, 160) to (340, 240), user units of one pixel.
    const int s = segment(100, 100, 0, 300, 200, 0);
    e_visu(s);
    PARAM_MIRE vus[2]{};
    std::vector<double> fins[2];
    const int curseurs[2][2] = {{260, 160}, {320, 210}};
    const int r = joue([] { return stretchinggeom_dynamique(290, 0); }, [&] {
        clique(340, h - 240);
        std::this_thread::sleep_for(400ms);
        clique(260, h - 160);
        for (int k = 0; k < 2; k++) {
            vers(curseurs[k][0], h - curseurs[k][1]);
            std::this_thread::sleep_for(500ms);
            vus[k] = mactuel;
            fins[k] = getest::coords(s);
        }
        clique(320, h - 210);
    });
    EXPECT_EQ(r, 290);
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(vus[k].t, 233);
        EXPECT_NEAR(vus[k].e1[0], 300, 1.01) << "the base: the box's centre";
        EXPECT_NEAR(vus[k].e1[1], 200, 1.01);
        EXPECT_NEAR(vus[k].e1[3], curseurs[k][0], 1.01) << "where it last stretched";
        EXPECT_NEAR(vus[k].e1[4], curseurs[k][1], 1.01);
        ASSERT_EQ(fins[k].size(), 6u);
        EXPECT_EQ(std::vector<double>(fins[k].begin(), fins[k].begin() + 3), (std::vector<double>{100, 100, 0}));
        EXPECT_NEAR(fins[k][3], 300 + vus[k].e1[3] - vus[k].e1[0], 1e-6);
        EXPECT_NEAR(fins[k][4], 200 + vus[k].e1[4] - vus[k].e1[1], 1e-6);
    }
    const std::vector<double> f = getest::coords(s);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f, fins[1]) << "the click keeps the last stretch";
}

}  // namespace
