// The diameter and fillet-radius dimension command through the scripted input: records and
// histories read back against the test's own geometry, automatic placement, back and cancel,
// failures, the piece re-executed and the dimension following its circle.
#include "ge_cotdlg.h"
#include "ge_cotcmd.h"

#include <cmath>
#include <random>

#include "ap_app.h"
#include "ba_cot.h"
#include "ba_svc.h"
#include "bd_olg.h"
#include "ge_cotcon.h"
#include "ge_cotdia.h"
#include "ge_man.h"
#include "ge_rex.h"

namespace {

using namespace getest;

// Line angle and signed distance of a text placed at q on a diameter of the circle centred at c,
// the dimension line through the centre (no text shift): texts read from left to right.
struct Angle {
    double ang, len;
};
Angle angle_attendu(Pt c, Pt q)
{
    double a = std::atan2(q.y - c.y, q.x - c.x);
    if (a < 0) a += 2 * M_PI;
    double l = std::hypot(q.x - c.x, q.y - c.y);
    if (a > M_PI / 2 + 1e-12 && a < 3 * M_PI / 2 - 1e-12) {
        a -= M_PI;
        if (a < 0) a += 2 * M_PI;
        l = -l;
    }
    return {a, l};
}

class CoteDiamCmd : public CoteDialogue<425> {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|278|E278 the dimension cannot be placed|", "|0|6|E6 no memory left|"};
    }
    void SetUp() override
    {
        CoteDialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;  // no text shift: the dimension line runs through the position
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4;  // text height
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        istate[IS_DIAMETRE_OU_RAYON_COTE] = 2;  // diameter
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = bstate[BS_COTE_FORMAT_2_OU_3] = 0;
        c1 = cercle(C1, 10);
        c2 = cercle(C2, 15);
    }
    static int cercle(Pt c, double r) { return element(6, {c.x + r, c.y, 0, c.x + r, c.y, 0, c.x, c.y, 0}); }
    void expect_angle(int n, Pt c, Pt q, const char* quoi)
    {
        const Angle w = angle_attendu(c, q);
        const Lu l = lu(n);
        EXPECT_NEAR(l.c.dou[0], w.ang, 1e-9) << quoi;
        EXPECT_NEAR(l.c.dx, w.len, 1e-9) << quoi;
    }
    const Pt C1 = {100, 100}, C2 = {300, 200};
    int c1 = -1, c2 = -1;
};

// 425 as a diameter and as a radius on seeded random circles and positions: the record and
// history field by field, angle and distance against the test's own computation; the undo
// takes each dimension away again.
TEST_F(CoteDiamCmd, PlacesDiametersAndRadiiOfRandomCircles)
{
    std::mt19937 g(4401);
    std::uniform_real_distribution<double> u(-200, 200), rr(2, 60), ang(0, 2 * M_PI), d(1.5, 4);
    for (int i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        const int diametre = i % 2 == 0;
        istate[IS_DIAMETRE_OU_RAYON_COTE] = diametre ? 2 : 1;
        const Pt c = {u(g), u(g)};
        const double r = rr(g), a = ang(g), k = d(g);
        const Pt q = {c.x + k * r * std::cos(a), c.y + k * r * std::sin(a)};
        const int e = cercle(c, r);
        const std::string avant = state();
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({sur_elt(e, 6, c.x + r, c.y), libre_(q)}, {clic_(), clic_(), echap()}), 0);
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), 21);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
        const Record rec = record(n);
        EXPECT_EQ(rec.ent, (std::vector<int>{diametre ? 7910 : 7920, 491, 1}));
        ASSERT_EQ(rec.tri.size(), 1u);
        EXPECT_EQ(rec.tri[0].p0, e);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_general, 21);
        EXPECT_EQ(l.c.type_cote_specif, diametre ? 0 : 1);
        EXPECT_EQ(l.c.type_cote_format, 0);
        EXPECT_EQ(l.c.nofo_exec, 491);
        EXPECT_EQ(l.c.dou[1], 0);
        EXPECT_EQ(l.c.dy, 0);
        expect_angle(n, c, q, "position");
        const DessinCote dc = lit_dessin_cote(n);
        const std::string valeur = std::to_string(std::lround(diametre ? 2 * r : r));
        EXPECT_NE(dc.texte.find(valeur), std::string::npos) << dc.texte << " " << valeur;
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// An arc is refused by a diameter (the pick asked again) and taken by a radius; a point of an
// element or a free point is no circle.
TEST_F(CoteDiamCmd, PicksAcceptedPerVariant)
{
    const int arc = element(3, {120, 300, 0, 80, 300, 0, 100, 300, 0});
    const Pt q = {150, 330};
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({sur_elt(arc, 3, 120, 300), libre_({5, 5}), point_elt(c1, 110, 100), sur_elt(c1, 6, 110, 100),
                    libre_(q)},
                   {clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[0].p0, c1);
    istate[IS_DIAMETRE_OU_RAYON_COTE] = 1;
    EXPECT_EQ(cree({sur_elt(arc, 3, 120, 300), libre_(q)}, {clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n + 1);
    EXPECT_EQ(record(n + 1).tri[0].p0, arc);
    EXPECT_EQ(record(n + 1).ent[0], 7920);
}

// 426: the circle, the leader point and the shelf end, each with its own prompt; stored with
// format 1 (3 with bstate 68), the leader angle that of the leader point.
TEST_F(CoteDiamCmd, FilletRadiusAsksTwoPositions)
{
    istate[IS_DIAMETRE_OU_RAYON_COTE] = 1;
    for (int b68 : {0, 1}) {
        SCOPED_TRACE(b68);
        bstate[BS_COTE_FORMAT_2_OU_3] = b68;
        const Pt q1 = {125, 125}, q2 = {160, 125};
        const int n = dernier_elt() + 1;
        script_picks({sur_elt(c1, 6, 110, 100), libre_(q1), libre_(q2)});
        EXPECT_EQ(dialogue([] { return cote_diam_conge(426, 0); }, {clic_(), clic_(), clic_(), echap()}), 0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(bstate[BS_COTE_RAYON_CONGE], 1);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_format, b68 ? 3 : 1);
        EXPECT_EQ(record(n).ent, (std::vector<int>{7920, 491, 1}));
        EXPECT_NEAR(l.c.dou[0], M_PI / 4, 1e-9);
        EXPECT_GT(l.c.dou[1], 0) << "a shelf towards the second position";
        EXPECT_EQ(l_exis(n) != 0, true);
    }
    // 425 afterwards clears the shelf flag.
    script_picks({sur_elt(c1, 6, 110, 100), libre_({130, 100})});
    EXPECT_EQ(dialogue([] { return cote_diam_conge(425, 0); }, {clic_(), clic_(), echap()}), 0);
    EXPECT_EQ(bstate[BS_COTE_RAYON_CONGE], 0);
}

// Back at the position asks it again; back at the circle stays there; back at the shelf end
// asks the leader point again. Escape at each step ends with 0 and changes nothing.
TEST_F(CoteDiamCmd, BackStepsAndCancel)
{
    const Pt q = {130, 140};
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({10, 10}), libre_(q)},
                   {retour(), clic_(), retour(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), 2u) << "the first position was never read";
    ASSERT_EQ(dernier_elt(), n);
    expect_angle(n, C1, {10, 10}, "the position after back");

    istate[IS_DIAMETRE_OU_RAYON_COTE] = 1;
    script_picks({sur_elt(c1, 6, 110, 100), libre_({200, 100}), libre_({125, 125}), libre_({160, 125})});
    EXPECT_EQ(dialogue([] { return cote_diam_conge(426, 0); },
                       {clic_(), clic_(), retour(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n + 1);
    EXPECT_NEAR(lu(n + 1).c.dou[0], M_PI / 4, 1e-9) << "the leader point given again";

    istate[IS_DIAMETRE_OU_RAYON_COTE] = 2;
    for (int etapes = 0; etapes < 2; etapes++) {
        std::vector<Geste> g = {clic_(), clic_()};
        g.resize(etapes);
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_(q)}, g), 0) << etapes;
        EXPECT_TRUE(state() == avant) << etapes;
    }
}

// Automatic placement of the following dimensions: only the circle is asked. Same offset:
// the offset grows by the change of radius in x and y. Stacked: three text heights across the
// offset's direction, taken with atan2 (a previous position left of its circle moves the
// other way than atan would); a position on the centre stays on the new centre.
TEST_F(CoteDiamCmd, AutomaticPlacementOfFollowingDimensions)
{
    struct Cas {
        const char* quoi;
        int empile;
        Pt q;
        Pt attendu;  // position of the second dimension
    } cas[] = {
        {"same offset", 0, {130, 140}, {C2.x + 30 + 5, C2.y + 40 + 5}},
        {"stacked, right", 1, {130, 100}, {C2.x + 30, C2.y + 12}},
        {"stacked, left", 1, {70, 100}, {C2.x - 30, C2.y - 12}},
        {"stacked, on the centre", 1, {C1.x, C1.y}, {C2.x, C2.y}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        bstate[BS_SUITE] = 1;
        bstate[BS_SERIEPARALLEL] = k.empile;
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_(k.q), sur_elt(c2, 6, 315, 200)},
                       {clic_(), clic_(), clic_(), echap()}),
                  0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n + 1);
        EXPECT_EQ(record(n + 1).tri[0].p0, c2);
        if (k.q.x == C1.x && k.q.y == C1.y) {
            EXPECT_EQ(lu(n + 1).c.dx, 0) << "on the centre";
            EXPECT_EQ(lu(n + 1).c.dou[0], 0);
        } else {
            expect_angle(n + 1, C2, k.attendu, "second");
        }
        supprime_elt(n + 1);
        supprime_elt(n);
    }
}

// With a text shift, a position straight below the centre leaves no line angle: 278 shown,
// nothing written, the command offered again.
TEST_F(CoteDiamCmd, PlacementErrorWritesNothing)
{
    rstate[RS_DECALAGE_TEXTE_COTE] = 5;
    const std::string avant = state();
    EXPECT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({C1.x, C1.y - 50})}, {clic_(), clic_(), erreur()}), 425);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E278 the dimension cannot be placed")}));
    EXPECT_TRUE(state() == avant);
}

// A creation whose rebuild runs out of memory shows 6, leaves the piece as it was and records
// no undo.
TEST_F(CoteDiamCmd, FailedCreationLeavesThePiece)
{
    nofo_dmoins = noel_dmoins = 0;
    const std::vector<std::string> avant = vivants();
    tient_taille(TAILLE_POINTS_COTE_LIN);  // the point array of the drawing: 11 points
    EXPECT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({140, 130})}, {clic_(), clic_(), erreur(), echap()}), 0);
    EXPECT_GT(relache_taille(), 0) << "the drawing was built";
    EXPECT_EQ(vivants(), avant) << "the failed creation left something";
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E6 no memory left")}));
}

// Modification (9076) asks every question again and rewrites the same element.
TEST_F(CoteDiamCmd, Modification)
{
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({130, 140})}, {clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n);
    script_picks({sur_elt(c2, 6, 315, 200), libre_({300, 260})});
    EXPECT_EQ(dialogue([n] { return exec_fonction(9076, n); }, {clic_(), clic_()}), 9076);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[0].p0, c2);
    expect_angle(n, C2, {300, 260}, "modified");
}

// The piece saved and read back, re-executed (9002): the same record and history; the circle
// made larger and the piece re-executed: the value follows.
TEST_F(CoteDiamCmd, SavedReadBackReexecutedAndFollowsTheCircle)
{
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({130, 140})}, {clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n);
    const Record avant = record(n);
    const DessinCote d0 = lit_dessin_cote(n);
    EXPECT_NE(d0.texte.find("20"), std::string::npos) << d0.texte;
    sauve_et_relit(dir_.path().string(), "diam.bin");
    if (HasFatalFailure()) return;
    ASSERT_EQ(l_type(n), 21);
    bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(c1, n, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    EXPECT_EQ(err, 0);
    const Record apres = record(n);
    EXPECT_EQ(apres.ent, avant.ent);
    EXPECT_EQ(apres.dou, avant.dou);
    ASSERT_EQ(apres.tri.size(), 1u);
    EXPECT_EQ(apres.tri[0].p0, c1);
    EXPECT_EQ(lit_dessin_cote(n), d0);

    ASSERT_TRUE(lit_elt(c1));
    const double f[9] = {C1.x + 20, C1.y, 0, C1.x + 20, C1.y, 0, C1.x, C1.y, 0};
    e_fca(f);
    ASSERT_TRUE(ecritelt(c1));
    ASSERT_EQ(reexecution_elts(c1, n, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    EXPECT_EQ(err, 0);
    const DessinCote d1 = lit_dessin_cote(n);
    EXPECT_NE(d1.texte.find("40"), std::string::npos) << d1.texte;
    EXPECT_NE(d1.pnt, d0.pnt) << "the arrows follow the circle";
    EXPECT_NE(l_exis(n), 0);
}


// The circle moved twice by (15, -10) as the manipulation command moves it: without the links
// (flag 69) the dimension stays as it was; with them the piece is re-executed from the circle on
// and the dimension is the one a circle made at the new place takes with its position moved
// along (the position is kept from the circle).
TEST_F(CoteDiamCmd, AMoveOfTheCircleWithItsLinksBringsItsDimensionAlong)
{
    const int c3 = cercle({C1.x + 30, C1.y - 20}, 10);
    const int r = dernier_elt() + 1;
    ASSERT_EQ(cree({sur_elt(c3, 6, C1.x + 40, C1.y - 20), libre_({160, 120})}, {clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), r);
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({sur_elt(c1, 6, 110, 100), libre_({130, 140})}, {clic_(), clic_(), echap()}), 0);
    ASSERT_EQ(dernier_elt(), n);
    const DessinCote avant = lit_dessin_cote(n), attendu = lit_dessin_cote(r);
    ASSERT_NE(avant.pnt, attendu.pnt);
    for (int lien : {0, 1}) {
        SCOPED_TRACE(lien);
        const int sauve = bstate[BS_MODHIS];
        bstate[BS_MODHIS] = lien;
        MANIPULATION m;
        init_structure_manip(&m);
        bstate[BS_MODHIS] = sauve;
        m.typdef = 4501;
        m.tri[0].pt[0] = 15, m.tri[0].pt[1] = -10, m.tri[0].pt[2] = 0;
        int marque = c1;
        e_manip(c1);
        m.tab_mar = &marque;
        m.nb_mar = 1;
        int e = trouve_chronologie_manipulation(&m);
        if (!e) e = traite_manipulation(&m);
        if (!e) e = libere_manipulation(&m);
        a_manip(c1);
        ASSERT_EQ(e, 0);
        const DessinCote apres = lit_dessin_cote(n);
        if (!lien) {
            EXPECT_EQ(apres, avant);
            continue;
        }
        ASSERT_EQ(apres.pnt.size(), attendu.pnt.size());
        for (size_t i = 0; i < apres.pnt.size(); i++) EXPECT_NEAR(apres.pnt[i], attendu.pnt[i], 1e-9) << i;
        ASSERT_EQ(apres.fca.size(), attendu.fca.size());
        for (size_t i = 0; i < apres.fca.size(); i++) EXPECT_NEAR(apres.fca[i], attendu.fca[i], 1e-9) << i;
        EXPECT_EQ(apres.texte, attendu.texte);
        EXPECT_NE(l_exis(n), 0);
    }
}

}  // namespace
