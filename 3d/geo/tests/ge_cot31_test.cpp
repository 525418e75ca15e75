// The angular dimension command through the scripted input: two lines and three points, records
// and histories read back against the test's own geometry, chains, back and cancel, failures,
// the piece saved, read back, re-executed and the dimension following its lines.
#include "ge_cotdlg.h"
#include "ge_cotcmd.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "ap_app.h"
#include "ba_cot.h"
#include "ba_svc.h"
#include "bd_olg.h"
#include "ge_cotang.h"
#include "ge_cotcon.h"

namespace {

using namespace getest;

double norm2pi(double a)
{
    a = std::fmod(a, 2 * M_PI);
    return a < 0 ? a + 2 * M_PI : a;
}
Pt polaire(Pt o, double r, double a) { return {o.x + r * std::cos(a), o.y + r * std::sin(a)}; }

// The sector of the two lines through I of directions d1 and d2 that holds q, in degrees: q - I
// = a r1 + b r2 with a, b > 0 for rays r1 = +-d1, r2 = +-d2.
double secteur(Pt I, Pt d1, Pt d2, Pt q)
{
    const Pt w = {q.x - I.x, q.y - I.y};
    const double det = d1.x * d2.y - d1.y * d2.x;
    const double a = (w.x * d2.y - w.y * d2.x) / det, b = (d1.x * w.y - d1.y * w.x) / det;
    const Pt r1 = {a < 0 ? -d1.x : d1.x, a < 0 ? -d1.y : d1.y}, r2 = {b < 0 ? -d2.x : d2.x, b < 0 ? -d2.y : d2.y};
    return std::acos(std::clamp(r1.x * r2.x + r1.y * r2.y, -1.0, 1.0)) * 180 / M_PI;
}

// The stored placement of a position q about the vertex I with no text offset: angle, radius,
// text angle, and the side of q from each line.
struct Placement {
    double ang, r, texte;
    int cote1, cote2;
};
Placement placement(Pt I, Pt d1, Pt d2, Pt q)
{
    const double a = norm2pi(std::atan2(q.y - I.y, q.x - I.x));
    const double r = std::hypot(q.x - I.x, q.y - I.y);
    const Pt w = {q.x - I.x, q.y - I.y};
    auto cote = [&](Pt d) { return d.x * w.y - d.y * w.x >= 0 ? 1 : -1; };
    return {a, r, a > 0 && a < M_PI ? a - M_PI / 2 : a + M_PI / 2, cote(d1), cote(d2)};
}

class CoteAngleCmd : public CoteDialogue<427> {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|278|E278 the dimension cannot be placed|", "|0|6|E6 no memory left|"};
    }
    void SetUp() override
    {
        CoteDialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;  // no text offset: the arc runs through the position
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4;
        rstate[RS_DECALAGE_COTE] = 10;
        istate[IS_DECIMALES_COTE] = 2;  // two decimals
        istate[IS_NORME_COTE] = 1;  // decimal degrees
        istate[IS_FORMAT_COTE_ANGULAIRE] = istate[IS_GENRE_COTE_ANGULAIRE] = 1;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
    }
    // The value shown by dimension n, in degrees.
    static double valeur(int n)
    {
        const DessinCote d = lit_dessin_cote(n);
        EXPECT_EQ(d.r, 0) << n;
        return d.texte.empty() ? -1 : std::stod(d.texte);
    }
    static void expect_placement(int n, const Placement& w, const char* quoi)
    {
        const Lu l = lu(n);
        EXPECT_NEAR(l.c.dou[0], w.ang, 1e-9) << quoi;
        EXPECT_NEAR(l.c.dou[1], w.r, 1e-9) << quoi;
        EXPECT_NEAR(l.c.anglet, w.texte, 1e-9) << quoi;
        EXPECT_EQ(l.c.mod0, w.cote1) << quoi;
        EXPECT_EQ(l.c.mod1, w.cote2) << quoi;
    }
};

// Seeded random pairs of segments crossing at a random vertex and random positions: the record
// and history field by field, the placement and the value shown against the test's own
// geometry; the undo takes each dimension away again.
TEST_F(CoteAngleCmd, PlacesAnglesOfRandomLinePairs)
{
    std::mt19937 g(4417);
    std::uniform_real_distribution<double> u(-150, 150), ang(0, 2 * M_PI), lon(20, 80), rr(15, 120);
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        const Pt I = {u(g), u(g)};
        const double a1 = ang(g);
        double a2 = ang(g);
        while (std::fabs(std::sin(a2 - a1)) < 0.2) a2 = ang(g);
        const Pt d1 = {std::cos(a1), std::sin(a1)}, d2 = {std::cos(a2), std::sin(a2)};
        const int s1 = seg(polaire(I, -lon(g), a1), polaire(I, lon(g), a1));
        const int s2 = seg(polaire(I, -lon(g), a2), polaire(I, lon(g), a2));
        double aq = ang(g);
        while (std::fabs(std::sin(aq - a1)) < 0.1 || std::fabs(std::sin(aq - a2)) < 0.1) aq = ang(g);
        const Pt q = polaire(I, rr(g), aq);
        const std::string avant = state();
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({ligne(s1, polaire(I, 5, a1)), ligne(s2, polaire(I, 5, a2)), libre_(q)},
                       {clic_(), clic_(), clic_(), echap()}),
                  0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), 22);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
        const Record rec = record(n);
        EXPECT_EQ(rec.ent, (std::vector<int>{8033, 499, 2}));
        ASSERT_EQ(rec.tri.size(), 2u);
        EXPECT_EQ(rec.tri[0].p0, s1);
        EXPECT_EQ(rec.tri[1].p0, s2);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_general, 22);
        EXPECT_EQ(l.c.type_cote_specif, 0);
        EXPECT_EQ(l.c.type_cote_format, 0);
        EXPECT_EQ(l.c.nofo_exec, 499);
        EXPECT_EQ(l.c.nb_modif, 2);
        EXPECT_EQ(l.c.dy, 0);
        expect_placement(n, placement(I, d1, d2, q), "position");
        EXPECT_NEAR(valeur(n), secteur(I, d1, d2, q), 0.006);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// Three points, the vertex and one point on each side (point elements, an intersection and a
// centre): three references, typdef 8000 + 100 a + 10 b + c, the angle of the sector of the
// two sides that holds the position.
TEST_F(CoteAngleCmd, ThreePoints)
{
    const Pt V = {50, 40}, A = {150, 40}, B = {50 + 60, 40 + 80};
    const int pv = point(V.x, V.y, 0), pa = point(A.x, A.y, 0);
    const int c = element(6, {B.x + 5, B.y, 0, B.x + 5, B.y, 0, B.x, B.y, 0});
    const Pt q = {110, 70};
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({pt_elt(pv, V), pt_elt(pa, A), sur_elt(c, 6, B.x + 5, B.y), libre_(q)},
                   {clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    const Record rec = record(n);
    EXPECT_EQ(rec.ent, (std::vector<int>{8224, 499, 3}));
    ASSERT_EQ(rec.tri.size(), 3u);
    EXPECT_EQ(rec.tri[0].p0, pv);
    EXPECT_EQ(rec.tri[1].p0, pa);
    EXPECT_EQ(rec.tri[2].p0, c);
    const Pt d1 = {1, 0}, d2 = {0.6, 0.8};
    expect_placement(n, placement(V, d1, d2, q), "three points");
    EXPECT_NEAR(valeur(n), std::atan2(0.8, 0.6) * 180 / M_PI, 0.006);
}

// While the second side point is asked, rubber band 173 holds the vertex and the first side
// point one after the other in e1, where the picker reads the two; in two-line mode band 137
// holds the first line.
TEST_F(CoteAngleCmd, SideRubberBandHoldsTheFirstSide)
{
    const Pt V = {50, 40}, A = {150, 70}, B = {60, 140};
    const int pv = point(V.x, V.y, 0), pa = point(A.x, A.y, 0), pb = point(B.x, B.y, 0);
    const int s1 = seg({-20, 0}, {80, 0}), s2 = seg({0, -30}, {0, 90});
    const struct {
        const char* quoi;
        std::vector<Pick> p;
        int t;
        std::vector<double> e1;
    } cas[] = {
        {"three points", {pt_elt(pv, V), pt_elt(pa, A), pt_elt(pb, B), libre_({90, 90})}, 173,
         {V.x, V.y, 0, A.x, A.y, 0}},
        {"two lines", {ligne(s1, {40, 0}), ligne(s2, {0, 50}), libre_({30, 30})}, 137, {-20, 0, 0, 80, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        bandes().clear();
        picks() = c.p;
        pick_no() = 0;
        script_digit = {espion_bande, espion_bande};
        std::vector<Geste> g(c.p.size(), clic_());
        g.push_back(echap());
        EXPECT_EQ(dialogue([] { return exec_fonction(427, MAXELT_gen); }, g), 0);
        ASSERT_EQ(bandes().size(), c.p.size());
        const PARAM_MIRE& m = bandes()[c.p.size() - 2];
        EXPECT_EQ(m.t, c.t);
        EXPECT_EQ(m.fen, istate[IS_PLAN_ACTIF]);
        for (size_t i = 0; i < c.e1.size(); i++) EXPECT_NEAR(m.e1[i], c.e1[i], 1e-12) << "e1[" << i << "]";
        EXPECT_EQ(bandes().back().t, 168) << "the position previews the dimension";
    }
}

// The first pick of the command chooses the mode for all its dimensions: in two-line mode a
// point is refused and asked again; in three-point mode a line is refused, and the second
// dimension asks only the vertex and the second side (the first side is the previous one).
TEST_F(CoteAngleCmd, FirstPickChoosesTheMode)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 0}, {0, 100}), s3 = seg({0, 0}, {-100, 100});
    const int p = point(30, 30, 0);
    int n = dernier_elt() + 1;
    EXPECT_EQ(cree({ligne(s1, {50, 0}), pt_elt(p, {30, 30}), libre_({60, 60}), ligne(s2, {0, 50}), libre_({30, 40}),
                    ligne(s3, {-50, 50}), ligne(s1, {50, 0}), libre_({20, 60})},
                   {clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n + 1);
    EXPECT_EQ(record(n).tri[0].p0, s1);
    EXPECT_EQ(record(n).tri[1].p0, s2);
    EXPECT_NEAR(valeur(n), 90, 0.006);
    EXPECT_EQ(record(n + 1).tri[0].p0, s3);
    EXPECT_EQ(record(n + 1).tri[1].p0, s1);
    EXPECT_NEAR(valeur(n + 1), 135, 0.006);

    const int v = point(0, 0, 0), a = point(100, 0, 0), b = point(0, 100, 0), c = point(-100, 100, 0);
    n = dernier_elt() + 1;
    EXPECT_EQ(cree({pt_elt(v, {0, 0}), ligne(s2, {0, 50}), pt_elt(a, {100, 0}), pt_elt(b, {0, 100}),
                    libre_({40, 40}), pt_elt(v, {0, 0}), pt_elt(c, {-100, 100}), libre_({0, 60})},
                   {clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n + 1);
    EXPECT_EQ(record(n).ent[2], 3);
    EXPECT_NEAR(valeur(n), 90, 0.006);
    const Record r2 = record(n + 1);
    ASSERT_EQ(r2.tri.size(), 3u);
    EXPECT_EQ(r2.tri[0].p0, v);
    EXPECT_EQ(r2.tri[1].p0, a) << "the first side of the previous dimension";
    EXPECT_EQ(r2.tri[2].p0, c);
    EXPECT_NEAR(valeur(n + 1), 135, 0.006);
}

// Chains: a following dimension asks only its new side; continuous chains start from the
// previous second side, baseline chains from the first; the position keeps the ratio of the
// first position's angle to its sides' mid-angle, one spacing further out in baseline mode.
TEST_F(CoteAngleCmd, ContinuousAndBaselineChains)
{
    const Pt V = {20, 20};
    const double ra = 10 * M_PI / 180, rb = 50 * M_PI / 180, rc = 90 * M_PI / 180;
    const int a = seg(V, polaire(V, 100, ra)), b = seg(V, polaire(V, 100, rb)), c = seg(V, polaire(V, 100, rc));
    const double aq = 25 * M_PI / 180, R = 40;
    const double ratio = aq / ((ra + rb) / 2);
    struct Cas {
        const char* quoi;
        int base;
        int premier;  // first side of the second dimension
        double ang, r;
    } cas[] = {
        {"continuous", 0, b, ratio * (rb + rc) / 2, R},
        {"baseline", 1, a, ratio * (ra + rc) / 2, R + 10},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        bstate[BS_SUITE] = 1;
        bstate[BS_SERIEPARALLEL] = k.base;
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({ligne(a, polaire(V, 50, ra)), ligne(b, polaire(V, 50, rb)), libre_(polaire(V, R, aq)),
                        ligne(c, polaire(V, 50, rc))},
                       {clic_(), clic_(), clic_(), clic_(), echap()}),
                  0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n + 1);
        const Record r = record(n + 1);
        ASSERT_EQ(r.tri.size(), 2u);
        EXPECT_EQ(r.tri[0].p0, k.premier);
        EXPECT_EQ(r.tri[1].p0, c);
        const Lu l = lu(n + 1);
        EXPECT_NEAR(l.c.dou[0], k.ang, 1e-9);
        EXPECT_NEAR(l.c.dou[1], k.r, 1e-9);
        EXPECT_NEAR(valeur(n + 1), k.base ? 80 : 40, 0.006);
        supprime_elt(n + 1);
        supprime_elt(n);
    }
}

// Three points whose sides lie on one ray from the vertex leave a zero mid-angle: the ratio of
// the following chained dimension falls back to 1 (its position at the new sides' mid-angle),
// not to a division by zero.
TEST_F(CoteAngleCmd, ChainAfterSidesOnOneRay)
{
    const int v = point(0, 0, 0), a = point(50, 0, 0), b = point(100, 0, 0), c = point(0, 50, 0);
    const Pt q = {30, 20};
    bstate[BS_SUITE] = 1;
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({pt_elt(v, {0, 0}), pt_elt(a, {50, 0}), pt_elt(b, {100, 0}), libre_(q), pt_elt(c, {0, 50})},
                   {clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n + 1);
    const Record r = record(n + 1);
    ASSERT_EQ(r.tri.size(), 3u);
    EXPECT_EQ(r.tri[1].p0, b) << "the previous second side";
    EXPECT_EQ(r.tri[2].p0, c);
    const Lu l = lu(n + 1);
    EXPECT_NEAR(l.c.dou[0], M_PI / 4, 1e-9);
    EXPECT_NEAR(l.c.dou[1], std::hypot(q.x, q.y), 1e-9);
    EXPECT_NEAR(valeur(n + 1), 90, 0.006);
}

// Back at the position asks the second line again; back at the first line stays there; Escape
// at each step ends with 0 and changes nothing.
TEST_F(CoteAngleCmd, BackStepsAndCancel)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 0}, {0, 100}), s3 = seg({0, 0}, {-100, 100});
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({ligne(s1, {50, 0}), ligne(s2, {0, 50}), ligne(s3, {-50, 50}), libre_({30, 40})},
                   {retour(), clic_(), clic_(), retour(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[1].p0, s3) << "the second line given again";
    EXPECT_NEAR(valeur(n), 135, 0.006);
    for (int etapes = 0; etapes < 3; etapes++) {
        std::vector<Geste> g = {clic_(), clic_(), clic_()};
        g.resize(etapes);
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(cree({ligne(s1, {50, 0}), ligne(s2, {0, 50}), libre_({30, 40})}, g), 0) << etapes;
        EXPECT_TRUE(state() == avant) << etapes;
    }
}

// Parallel lines and a position on the vertex give no angle: 278 shown, nothing written, the
// command offered again.
TEST_F(CoteAngleCmd, PlacementErrorWritesNothing)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 30}, {100, 30}), s3 = seg({0, 0}, {0, 100});
    struct Cas {
        const char* quoi;
        int l2;
        Pt q;
    } cas[] = {{"parallel", s2, {50, 15}}, {"on the vertex", s3, {0, 0}}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        largeurs_.clear();
        const std::string avant = state();
        EXPECT_EQ(cree({ligne(s1, {50, 0}), ligne(k.l2, {50, 30}), libre_(k.q)}, {clic_(), clic_(), clic_(), erreur()}),
                  427);
        EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E278 the dimension cannot be placed")}));
        EXPECT_TRUE(state() == avant);
    }
}

// A creation whose rebuild runs out of memory shows 6, leaves the piece as it was and records
// no undo.
TEST_F(CoteAngleCmd, FailedCreationLeavesThePiece)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 0}, {0, 100});
    nofo_dmoins = noel_dmoins = 0;
    const std::vector<std::string> avant = vivants();
    tient_taille(12 * 2 * sizeof(double));  // the point array of the drawing: 12 points
    EXPECT_EQ(cree({ligne(s1, {50, 0}), ligne(s2, {0, 50}), libre_({30, 40})}, {clic_(), clic_(), clic_(), erreur(), echap()}),
              0);
    EXPECT_GT(relache_taille(), 0) << "the drawing was built";
    EXPECT_EQ(vivants(), avant) << "the failed creation left something";
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E6 no memory left")}));
}

// Modification (9078) asks every question again and rewrites the same element; an unlimited
// line is measured as a long segment.
TEST_F(CoteAngleCmd, ModificationAndUnlimitedLine)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 0}, {0, 100});
    const int d = element(5, {0, 0, 0, -50, 50, 0});
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({ligne(s1, {50, 0}), ligne(s2, {0, 50}), libre_({30, 40})}, {clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n);
    script_picks({ligne(s1, {50, 0}), sur_elt(d, 5, -25, 25), libre_({10, 60})});
    EXPECT_EQ(dialogue([n] { return exec_fonction(9078, n); }, {clic_(), clic_(), clic_()}), 9078);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[1].p0, d);
    EXPECT_NEAR(valeur(n), 135, 0.006);
    expect_placement(n, placement({0, 0}, {1, 0}, {M_SQRT1_2, -M_SQRT1_2}, {10, 60}), "modified");
}

// The piece saved and read back, re-executed (9002): the same record, history and drawing; the
// second line turned and the piece re-executed: the value follows.
TEST_F(CoteAngleCmd, SavedReadBackReexecutedAndFollowsTheLines)
{
    const int s1 = seg({0, 0}, {100, 0}), s2 = seg({0, 0}, {0, 100});
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({ligne(s1, {50, 0}), ligne(s2, {0, 50}), libre_({30, 40})}, {clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n);
    const Record avant = record(n);
    const DessinCote d0 = lit_dessin_cote(n);
    EXPECT_NEAR(valeur(n), 90, 0.006);
    sauve_et_relit(dir_.path().string(), "angle.bin");
    if (HasFatalFailure()) return;
    ASSERT_EQ(l_type(n), 22);
    EXPECT_EQ(reexecute(fen_, s1, n), 0);
    const Record apres = record(n);
    EXPECT_EQ(apres.ent, avant.ent);
    EXPECT_EQ(apres.dou, avant.dou);
    ASSERT_EQ(apres.tri.size(), 2u);
    EXPECT_EQ(apres.tri[0].p0, s1);
    EXPECT_EQ(apres.tri[1].p0, s2);
    EXPECT_EQ(lit_dessin_cote(n), d0);

    ASSERT_TRUE(lit_elt(s2));
    const double f[9] = {0, 0, 0, 100 * std::cos(1.0), 100 * std::sin(1.0), 0, 0, 0, 0};
    e_fca(f);
    ASSERT_TRUE(ecritelt(s2));
    EXPECT_EQ(reexecute(fen_, s1, n), 0);
    EXPECT_NEAR(valeur(n), 180 / M_PI, 0.006);
    EXPECT_NE(lit_dessin_cote(n).pnt, d0.pnt) << "the arrows follow the line";
    EXPECT_NE(l_exis(n), 0);
}

}  // namespace
