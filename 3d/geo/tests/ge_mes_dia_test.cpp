// The two-element pick of the distance measurement on the shared X server, with the pick
// interpretation scripted: kinds, canonical order, unbounded forms, the click's foot, back steps
// and cancel.
#include "ge_dialogue.h"

#include "ap_app.h"
#include "ba_clc.h"
#include "bd_geo.h"
#include "ge_mes.h"
#include "io_fme.h"

namespace {

using namespace getest;
using P3 = std::array<double, 3>;

class MesurePick : public Dialogue {
protected:
    struct Picks {
        double f1[9], f2[9], clic[9];
        int t1, t2, pl1, pl2, w1, w2, c1, c2, plan, fen;
    };
    int pick(Picks& p, const std::vector<Geste>& g)
    {
        return dialogue([&] {
            return saisie_elt(p.f1, p.f2, &p.t1, &p.t2, &p.pl1, &p.pl2, &p.w1, &p.w2, &p.c1, &p.c2,
                              &p.plan, &p.fen, p.clic);
        }, g);
    }
};

TEST_F(MesurePick, PointThenRisingSegment)
{
    const int p = element(1, {3, 4, 5});
    const int s = segment(-1000, 0, 0, 1000, 0, 200);
    e_color(7, p);
    e_color(9, s);
    bstate[BS_ALTITUDE] = 1;
    script_picks({point_elt(p, 3, 4), sur_elt(s, 2, 0, 0)});
    Picks r{};
    ASSERT_EQ(pick(r, {clic_(), clic_()}), 0);
    EXPECT_EQ(r.t1, 1);
    EXPECT_EQ(r.t2, 2);
    EXPECT_EQ((P3{r.f1[0], r.f1[1], r.f1[2]}), (P3{3, 4, 0}));  // the scripted point
    EXPECT_EQ((std::vector<double>(r.f2, r.f2 + 6)), (std::vector<double>{-1000, 0, 0, 1000, 0, 200}));
    EXPECT_EQ(r.c1, 7);
    EXPECT_EQ(r.c2, 9);
    // The click's foot on the segment, at the segment's height there.
    EXPECT_NEAR(r.clic[1], 0.0, 1e-9);
    EXPECT_NEAR(r.clic[2], 100.0 + 0.1 * r.clic[0], 1e-9);
    // Measured in the current work plane.
    EXPECT_EQ(r.plan, istate[IS_PLAN_ACTIF]);
    EXPECT_GT(r.fen, 0);
    EXPECT_EQ(bstate[BS_ALTITUDE], 1);
    EXPECT_EQ(pick_no(), picks().size());
}

TEST_F(MesurePick, LineThenSegmentIsExchangedAndUnboundedForms)
{
    const int l = element(5, {0, 2, 0, 1, 2, 0});
    const int s = segment(0, 0, 0, 4, 0, 0);
    const int a = element(3, {1, 0, 0, -1, 0, 0, 0, 0, 0});
    script_picks({sur_elt(l, 5, 0, 0), sur_elt(s, 2, 0, 0)});
    Picks r{};
    ASSERT_EQ(pick(r, {clic_(), clic_()}), 0);
    EXPECT_EQ(r.t1, 2);
    EXPECT_EQ(r.t2, 5);
    EXPECT_EQ(r.f1[3], 4.0);
    EXPECT_EQ(r.f2[1], 2.0);
    // The click stays that of the second pick: on the segment, now the first element.
    EXPECT_NEAR(r.clic[1], 0.0, 1e-9);
    // Without limited elements a segment measures as its line, an arc as its circle; a click
    // away from every element is refused and asked again.
    bstate[BS_ILLIMITE] = 0;
    script_picks({libre(5, 5), sur_elt(s, 2, 0, 0), sur_elt(a, 3, 0, 0)});
    Picks u{};
    ASSERT_EQ(pick(u, {clic_(), clic_(), clic_()}), 0);
    EXPECT_EQ(u.t1, 5);
    EXPECT_EQ(u.t2, 6);
    EXPECT_EQ(pick_no(), picks().size());
}

TEST_F(MesurePick, BackStepsCancelAndCircleAsCentre)
{
    const int s = segment(0, 0, 0, 4, 0, 0);
    const int c = element(6, {3, 0, 1, 3, 0, 1, 0, 0, 1});
    bstate[BS_ATTACHE] = 1;
    bstate[BS_ALTITUDE] = 1;
    // Back at the first prompt asks it again; back at the second returns to the first.
    script_picks({sur_elt(s, 2, 0, 0), sur_elt(c, 6, 0, 0), sur_elt(c, 6, 0, 0)});
    Picks r{};
    ASSERT_EQ(pick(r, {retour(), clic_(), retour(), clic_(), clic_()}), 0);
    EXPECT_EQ(r.t1, 1);  // the circle as its centre, twice
    EXPECT_EQ(r.t2, 1);
    EXPECT_EQ((P3{r.f2[0], r.f2[1], r.f2[2]}), (P3{0, 0, 1}));
    EXPECT_EQ(pick_no(), picks().size());
    // Escape at the second prompt ends the pick with 17.
    script_picks({sur_elt(s, 2, 0, 0)});
    Picks e{};
    EXPECT_EQ(pick(e, {clic_(), echap()}), 17);
    EXPECT_EQ(bstate[BS_ALTITUDE], 1);
}

}  // namespace

namespace {

class MesureCommande : public MesurePick {
protected:
    std::vector<const char*> messages() const override { return {"|0|98|E98 cannot be measured|"}; }
    void SetUp() override
    {
        MesurePick::SetUp();
        istate[IS_UNITES_NOMBRES] = 1;  // metric values
        istate[IS_DECIMALES_NOMBRES] = 3;
    }
    std::vector<double> panel() const { return {rstate[RS_MESURE_DISTANCE], rstate[RS_MESURE_DX], rstate[RS_MESURE_DY], rstate[RS_MESURE_DZ]}; }
    // The last k values offered as default answers, in the order offered (the list holds the
    // newest first).
    static std::vector<std::string> offerts(int k)
    {
        std::vector<std::string> v;
        for (int n = std::min(k, recup_nombre_elements_liste()); n >= 1; n--) {
            char t[256] = "";
            recup_chaine_liste(n, t);
            v.push_back(t);
        }
        return v;
    }
    static std::string texte(double v)
    {
        char t[80] = "";
        clc_convert_to_string(v, t, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        return t;
    }
};

// Two points apart in x and z: the distance and the two components shown, each waiting for the
// user; nothing written to the piece; the next measurement is asked for.
TEST_F(MesureCommande, DistanceAndComponentsShownInTurn)
{
    const int a = element(1, {0, 0, 0}), b = element(1, {3, 0, 4});
    script_picks({sur_elt(a, 1, 0, 0), sur_elt(b, 1, 0, 0)});
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return mesure_dist_elt(403, 0); }, {clic_(), clic_(), clic_(), clic_(), clic_()}), 403);
    EXPECT_EQ(panel(), (std::vector<double>{5, 3, 0, 4}));
    EXPECT_EQ(offerts(3), (std::vector<std::string>{texte(5), texte(3), texte(4)}));
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(pick_no(), picks().size());
    // Two points at one place: only the distance, 0, is shown.
    script_picks({sur_elt(a, 1, 0, 0), sur_elt(a, 1, 0, 0)});
    EXPECT_EQ(dialogue([] { return mesure_dist_elt(403, 0); }, {clic_(), clic_(), clic_()}), 403);
    EXPECT_EQ(panel(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(offerts(2), (std::vector<std::string>{texte(4), texte(0)}));
    // A distance below tolC but above tolmC is shown as 0, and its y component too.
    const int c = element(1, {0, 0.00005, 0});
    script_picks({sur_elt(b, 1, 0, 0), sur_elt(c, 1, 0, 0)});
    EXPECT_EQ(dialogue([] { return mesure_dist_elt(403, 0); }, {clic_(), clic_(), clic_(), clic_(), clic_(), clic_()}), 403);
    EXPECT_EQ(offerts(4), (std::vector<std::string>{texte(5), texte(3), texte(0), texte(4)}));
    script_picks({sur_elt(a, 1, 0, 0), sur_elt(c, 1, 0, 0)});
    EXPECT_EQ(dialogue([] { return mesure_dist_elt(403, 0); }, {clic_(), clic_(), clic_(), clic_()}), 403);
    EXPECT_EQ(offerts(3), (std::vector<std::string>{texte(4), texte(0), texte(0)}));
}

// Two arcs while the elements are limited cannot be measured: message 98, the panel items stay 0,
// the next measurement is asked for; cancelling the first pick ends the command with 0.
TEST_F(MesureCommande, RefusedPairAndCancel)
{
    const int a = element(3, {1, 0, 0, -1, 0, 0, 0, 0, 0}), b = element(3, {1, 5, 0, -1, 5, 0, 0, 5, 0});
    rstate[RS_MESURE_DISTANCE] = 9;
    script_picks({sur_elt(a, 3, 0, 0), sur_elt(b, 3, 0, 0)});
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return mesure_dist_elt(403, 0); }, {clic_(), clic_(), erreur()}), 403);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E98 cannot be measured")}));
    EXPECT_EQ(panel(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(state(), avant);
    // Reached through the geometry call table.
    EXPECT_EQ(dialogue([] { return appel_geo(403, 0); }, {echap()}), 0);
}

}  // namespace
