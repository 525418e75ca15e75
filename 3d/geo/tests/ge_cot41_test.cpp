// The axial dimension command through the scripted input: records and histories read back
// against the test's own geometry on random axes, the picks each question takes, chains stepping
// along the axis, back and cancel, a failed creation, the piece saved, read back, re-executed and
// the dimension following its point.
#include "ge_cotdlg.h"
#include "ge_cotcmd.h"

#include <cmath>
#include <random>

#include "ap_app.h"
#include "ba_cot.h"
#include "ba_svc.h"
#include "bd_olg.h"
#include "ge_cotaxe.h"
#include "ge_cotcon.h"

namespace {

using namespace getest;

Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
double scal(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }

// Unit direction of the axis through a and b as the long line made of it runs: towards +x, or
// +y for an upright axis.
Pt sens_axe(Pt a, Pt b)
{
    Pt d = b - a;
    const double l = std::hypot(d.x, d.y);
    d = {d.x / l, d.y / l};
    if (d.x < -1e-12 || (std::fabs(d.x) <= 1e-12 && d.y < 0)) d = -1.0 * d;
    return d;
}

// The stored placement of a dimension of point p from the axis of direction d through a, its
// line through x (no text offset): the offset along the axis, the text shift along the line.
struct Placement {
    double dou0, dx, distance;
};
Placement placement(Pt a, Pt d, Pt p, Pt x)
{
    const Pt q = a + scal(p - a, d) * d;  // foot on the axis
    const Pt n = {-d.y, d.x};             // the measuring direction
    Pt r = n;                             // read from left to right
    if (r.x < -1e-12 || (std::fabs(r.x) <= 1e-12 && r.y < 0)) r = -1.0 * r;
    const Pt m = 0.5 * (p + q);
    return {-scal(x - q, d), scal(r, x - m), std::hypot(p.x - q.x, p.y - q.y)};
}

class CoteAxeCmd : public CoteDialogue<417> {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|278|E278 the dimension cannot be placed|", "|0|6|E6 no memory left|"};
    }
    void SetUp() override
    {
        CoteDialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;  // no text offset: the dimension line runs through the position
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_COTE] = 10;
        istate[IS_DECIMALES_COTE] = 2;  // two decimals
        istate[IS_JUSTIFICATION_COTE] = 0;  // no justification
        istate[IS_GENRE_COTE_AXIALE] = 1;  // diameter
        istate[IS_FORMAT_COTE_AXIALE] = 1;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
        axe = seg(A, B);
    }
    static double valeur(int n)
    {
        const DessinCote d = lit_dessin_cote(n);
        EXPECT_EQ(d.r, 0) << n;
        // The value follows its standard prefix, if any.
        const size_t debut = d.texte.find_first_of("+-.0123456789");
        return debut == std::string::npos ? -1 : std::stod(d.texte.substr(debut));
    }
    // The axis is made a line of ends infiniC away: the foot on it is found to about 1e-6.
    static void expect_placement(int n, const Placement& w, const char* quoi)
    {
        const Lu l = lu(n);
        EXPECT_NEAR(l.c.dou[0], w.dou0, 1e-5) << quoi;
        EXPECT_NEAR(l.c.dx, w.dx, 1e-5) << quoi;
    }
    const Pt A = {0, 0}, B = {200, 0};
    int axe = -1;
};

// Seeded random axes, points and positions, as diameters and radii: the record and history
// field by field, the placement and the value shown against the test's own geometry; the undo
// takes each dimension away again.
TEST_F(CoteAxeCmd, PlacesRandomAxialDimensions)
{
    std::mt19937 g(4419);
    std::uniform_real_distribution<double> u(-150, 150), ang(0, 2 * M_PI), lon(30, 90), t(-1, 1);
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        const int diametre = i % 2 == 0;
        istate[IS_GENRE_COTE_AXIALE] = diametre ? 1 : 2;
        const Pt a = {u(g), u(g)};
        const double aa = ang(g);
        const Pt b = {a.x + lon(g) * std::cos(aa), a.y + lon(g) * std::sin(aa)};
        const int e = seg(a, b);
        const Pt p = {u(g), u(g)}, x = {u(g), u(g)};
        const int pe = point(p.x, p.y, 0);
        const std::string avant = state();
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({ligne(e, 0.5 * (a + b)), pt_elt(pe, p), libre_(x)}, {clic_(), clic_(), clic_(), echap()}), 0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n);
        EXPECT_EQ(l_type(n), 23);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n);
        const Record rec = record(n);
        EXPECT_EQ(rec.ent, (std::vector<int>{8902, 416, 2}));
        ASSERT_EQ(rec.tri.size(), 2u);
        EXPECT_EQ(rec.tri[0].p0, e);
        EXPECT_EQ(rec.tri[1].p0, pe);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_general, 23);
        EXPECT_EQ(l.c.type_cote_specif, diametre ? 0 : 1);
        EXPECT_EQ(l.c.type_cote_format, 0);
        EXPECT_EQ(l.c.nofo_exec, 416);
        EXPECT_EQ(l.c.dy, 0);
        const Placement w = placement(a, sens_axe(a, b), p, x);
        expect_placement(n, w, "position");
        EXPECT_NEAR(valeur(n), (diametre ? 2 : 1) * w.distance, 0.006);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        traite_dmoins(36, 0);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// The axis question takes only a straight element (a point is refused), the point question no
// straight element; a centre gives the centre of its circle, an unlimited line serves as axis.
TEST_F(CoteAxeCmd, PicksAcceptedPerQuestion)
{
    const int p = point(50, 30, 0);
    const int c = element(6, {130, 40, 0, 130, 40, 0, 120, 40, 0});
    const int d = element(5, {0, 100, 0, 10, 110, 0});
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({pt_elt(p, {50, 30}), libre_({5, 5}), ligne(axe, {100, 0}), ligne(axe, {100, 0}),
                    sur_elt(c, 6, 130, 40), libre_({140, 20})},
                   {clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    const Record r = record(n);
    EXPECT_EQ(r.ent, (std::vector<int>{8904, 416, 2}));
    EXPECT_EQ(r.tri[0].p0, axe);
    EXPECT_EQ(r.tri[1].p0, c);
    EXPECT_NEAR(valeur(n), 80, 0.006) << "twice the centre's distance";
    expect_placement(n, placement(A, {1, 0}, {120, 40}, {140, 20}), "centre");

    EXPECT_EQ(cree({sur_elt(d, 5, 5, 105), pt_elt(p, {50, 30}), libre_({60, 60})}, {clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n + 1);
    EXPECT_EQ(record(n + 1).tri[0].p0, d);
    EXPECT_NEAR(valeur(n + 1), 2 * std::fabs(50 - 30 + 100) / M_SQRT2, 0.006);
}

// Chains: the axis is asked once, each following dimension asks only its point. Continuous: the
// dimension line stays where it was; baseline: it steps along the axis by |rstate 119| each
// time, on the side of the last asked position.
TEST_F(CoteAxeCmd, ContinuousAndBaselineChains)
{
    const Pt P1 = {40, 30}, P2 = {90, 50}, P3 = {150, 20}, X = {20, 80};
    const int p1 = point(P1.x, P1.y, 0), p2 = point(P2.x, P2.y, 0), p3 = point(P3.x, P3.y, 0);
    struct Cas {
        const char* quoi;
        int base;
        Pt x2, x3;  // positions of the second and third dimension lines
    } cas[] = {
        {"continuous", 0, X, X},
        {"baseline", 1, {X.x - 10, X.y}, {X.x - 20, X.y}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        bstate[BS_SUITE] = 1;
        bstate[BS_SERIEPARALLEL] = k.base;
        const int n = dernier_elt() + 1;
        EXPECT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p1, P1), libre_(X), pt_elt(p2, P2), pt_elt(p3, P3)},
                       {clic_(), clic_(), clic_(), clic_(), clic_(), echap()}),
                  0);
        EXPECT_EQ(pick_no(), picks().size());
        ASSERT_EQ(dernier_elt(), n + 2);
        EXPECT_EQ(record(n + 1).tri[0].p0, axe);
        EXPECT_EQ(record(n + 1).tri[1].p0, p2);
        EXPECT_EQ(record(n + 2).tri[1].p0, p3);
        EXPECT_NEAR(lu(n + 1).c.dou[0], placement(A, {1, 0}, P2, k.x2).dou0, 1e-5);
        EXPECT_NEAR(lu(n + 2).c.dou[0], placement(A, {1, 0}, P3, k.x3).dou0, 1e-5);
        EXPECT_NEAR(valeur(n + 2), 40, 0.006);
        for (int e = n + 2; e >= n; e--) supprime_elt(e);
    }
}

// Back at the position asks the point again; back at the point returns to the axis; Escape at
// each step ends with 0 and changes nothing.
TEST_F(CoteAxeCmd, BackStepsAndCancel)
{
    const int p = point(50, 30, 0), p2 = point(70, 45, 0);
    const int n = dernier_elt() + 1;
    EXPECT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p, {50, 30}), pt_elt(p2, {70, 45}), ligne(axe, {100, 0}),
                    pt_elt(p2, {70, 45}), libre_({20, 80})},
                   {clic_(), clic_(), retour(), clic_(), retour(), retour(), clic_(), clic_(), clic_(), echap()}),
              0);
    EXPECT_EQ(pick_no(), picks().size());
    ASSERT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[1].p0, p2);
    EXPECT_NEAR(valeur(n), 90, 0.006);
    for (int etapes = 0; etapes < 3; etapes++) {
        std::vector<Geste> g = {clic_(), clic_(), clic_()};
        g.resize(etapes);
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p, {50, 30}), libre_({20, 80})}, g), 0) << etapes;
        EXPECT_TRUE(state() == avant) << etapes;
    }
}

// A creation whose rebuild runs out of memory shows 6, leaves the piece as it was and records
// no undo.
TEST_F(CoteAxeCmd, FailedCreationLeavesThePiece)
{
    const int p = point(50, 30, 0);
    nofo_dmoins = noel_dmoins = 0;
    const std::vector<std::string> avant = vivants();
    tient_taille(11 * 2 * sizeof(double));  // the point array of the drawing: 11 points
    EXPECT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p, {50, 30}), libre_({20, 80})},
                   {clic_(), clic_(), clic_(), erreur(), echap()}),
              0);
    EXPECT_GT(relache_taille(), 0) << "the drawing was built";
    EXPECT_EQ(vivants(), avant) << "the failed creation left something";
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E6 no memory left")}));
}

// Modification (9079) asks every question again and rewrites the same element.
TEST_F(CoteAxeCmd, Modification)
{
    const int p = point(50, 30, 0), p2 = point(80, -25, 0);
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p, {50, 30}), libre_({20, 80})}, {clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n);
    script_picks({ligne(axe, {100, 0}), pt_elt(p2, {80, -25}), libre_({120, -60})});
    EXPECT_EQ(dialogue([n] { return exec_fonction(9079, n); }, {clic_(), clic_(), clic_()}), 9079);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(record(n).tri[1].p0, p2);
    EXPECT_EQ(lu(n).c.type_cote_specif, 0);
    EXPECT_NEAR(valeur(n), 50, 0.006);
    expect_placement(n, placement(A, {1, 0}, {80, -25}, {120, -60}), "modified");
}

// The piece saved and read back, re-executed (9002): the same record, history and drawing; the
// point moved and the piece re-executed: the value follows.
TEST_F(CoteAxeCmd, SavedReadBackReexecutedAndFollowsThePoint)
{
    const int p = point(50, 30, 0);
    const int n = dernier_elt() + 1;
    ASSERT_EQ(cree({ligne(axe, {100, 0}), pt_elt(p, {50, 30}), libre_({20, 80})}, {clic_(), clic_(), clic_(), echap()}),
              0);
    ASSERT_EQ(dernier_elt(), n);
    const Record avant = record(n);
    const DessinCote d0 = lit_dessin_cote(n);
    EXPECT_NEAR(valeur(n), 60, 0.006);
    sauve_et_relit(dir_.path().string(), "axe.bin");
    if (HasFatalFailure()) return;
    ASSERT_EQ(l_type(n), 23);
    EXPECT_EQ(reexecute(fen_, axe, n), 0);
    const Record apres = record(n);
    EXPECT_EQ(apres.ent, avant.ent);
    EXPECT_EQ(apres.dou, avant.dou);
    ASSERT_EQ(apres.tri.size(), 2u);
    EXPECT_EQ(apres.tri[0].p0, axe);
    EXPECT_EQ(apres.tri[1].p0, p);
    EXPECT_EQ(lit_dessin_cote(n), d0);

    ASSERT_TRUE(lit_elt(p));
    const double f[9] = {50, 45, 0, 0, 0, 0, 0, 0, 0};
    e_fca(f);
    ASSERT_TRUE(ecritelt(p));
    EXPECT_EQ(reexecute(fen_, axe, n), 0);
    EXPECT_NEAR(valeur(n), 90, 0.006);
    EXPECT_NE(lit_dessin_cote(n).pnt, d0.pnt) << "the arrows follow the point";
    EXPECT_NE(l_exis(n), 0);
}

}  // namespace
