// The three-point arc command on the shared X server: clicks, typed values, back steps and a
// cancel played by XTest, picks interpreted by a script; the record it writes, the geometry
// against the test's own tangency checks, the undo mark, the continued drawing, the modification
// and what a failed run leaves.
#include "ge_dialogue.h"

#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_arc01.h"
#include "ge_arc31.h"
#include "ge_arc32.h"

namespace {

using namespace getest;

class Arc3Dialogue : public Dialogue {
protected:
    std::vector<const char*> messages() const override { return {"|0|100|E100 no solution|"}; }
    static int circle(double cx, double cy, double r) { return element(6, {cx, cy + r, 0, cx, cy + r, 0, cx, cy, 0}); }
};

double rayon(const std::vector<double>& f) { return std::hypot(f[0] - f[6], f[1] - f[7]); }

struct Cas {
    const char* quoi;
    std::vector<Pick> picks;
    std::vector<Geste> gestes;
    int typdef;
    int bits;
    // The independent check of the result, on its canonical form.
    std::function<void(const std::vector<double>&, const std::string&)> verifie;
};

// Each combination of inputs: the record, the element computed from it, one undo mark; the
// same inputs with a back step after each give the same record.
TEST_F(Arc3Dialogue, Constructions)
{
    const int p = point(0, 10, 0);
    const int l = segment(-100, 0, 0, 100, 0, 0);
    const int k = circle(0, 30, 5);
    const int pos0 = lire_pos_pla(0);
    auto touche_droite = [](const std::vector<double>& f, const std::string& q) {
        EXPECT_NEAR(std::fabs(f[7]), rayon(f), 1e-7) << q << " tangent to y = 0";
    };
    auto touche_cercle = [](const std::vector<double>& f, const std::string& q) {
        const double d = std::hypot(f[6], f[7] - 30);
        EXPECT_TRUE(std::fabs(d - (rayon(f) + 5)) < 1e-7 || std::fabs(d - std::fabs(rayon(f) - 5)) < 1e-7)
            << q << " tangent to the circle";
    };
    const Cas cases[] = {
        {"three free points", {libre(0, 10), libre(-10, 0), libre(10, 0)}, {clic_(), clic_(), clic_()}, 2000, 7,
         [](const std::vector<double>& f, const std::string& q) {
             EXPECT_NEAR(f[6], 0, 1e-9) << q;
             EXPECT_NEAR(f[7], 0, 1e-9) << q;
             EXPECT_NEAR(f[0], 0, 1e-9) << q;
             EXPECT_NEAR(f[1], 10, 1e-9) << q;
             EXPECT_NEAR(f[3], 10, 1e-9) << q;
             EXPECT_NEAR(f[4], 0, 1e-9) << q;
         }},
        {"typed, point element, free", {point_elt(p, 0, 10), libre(10, 0)}, {frappe("-10;0"), clic_(), clic_()}, 2020, 5,
         [](const std::vector<double>& f, const std::string& q) {
             EXPECT_NEAR(f[6], 0, 1e-9) << q;
             EXPECT_NEAR(f[7], 0, 1e-9) << q;
             EXPECT_NEAR(f[0], -10, 1e-9) << q;
             EXPECT_NEAR(f[3], 10, 1e-9) << q;
         }},
        {"two points, then a line", {libre(-10, 10), libre(10, 10), sur_elt(l, 2, 0, 0)}, {clic_(), clic_(), clic_()}, 2003, 3,
         [&](const std::vector<double>& f, const std::string& q) {
             touche_droite(f, q);
             EXPECT_NEAR(std::hypot(-10 - f[6], 10 - f[7]), rayon(f), 1e-7) << q;
             EXPECT_NEAR(std::hypot(10 - f[6], 10 - f[7]), rayon(f), 1e-7) << q;
             EXPECT_GT(f[7], 0) << q << " on the side of the points";
         }},
        {"line, point, circle", {sur_elt(l, 2, 5, 0), libre(0, 15), sur_elt(k, 6, 0, 25)}, {clic_(), clic_(), clic_()}, 2304, 2,
         [&](const std::vector<double>& f, const std::string& q) {
             touche_droite(f, q);
             touche_cercle(f, q);
             EXPECT_NEAR(std::hypot(f[6], 15 - f[7]), rayon(f), 1e-7) << q;
         }},
    };
    for (const auto& cs : cases) {
        for (bool retours : {false, true}) {
            const std::string quoi = std::string(cs.quoi) + (retours ? " with back steps" : "");
            std::vector<Geste> g;
            std::vector<Pick> pk;
            size_t n = 0;
            for (size_t i = 0; i < cs.gestes.size(); i++) {
                g.push_back(cs.gestes[i]);
                const bool clic = cs.gestes[i].genre == Geste::CLIC;
                if (clic) pk.push_back(cs.picks[n]);
                if (retours && i + 1 < cs.gestes.size()) {
                    g.push_back(retour());
                    g.push_back(cs.gestes[i]);
                    if (clic) pk.push_back(cs.picks[n]);
                }
                if (clic) n++;
            }
            script_picks(pk);
            nofo_dmoins = 0;
            const int last = dernier_elt();
            EXPECT_EQ(dialogue([] { return arc3geom(235, 0); }, g), 235) << quoi;
            ASSERT_EQ(dernier_elt(), last + 1) << quoi;
            const int e = last + 1;
            const auto h = record(e);
            EXPECT_EQ(h.ent, (std::vector<int>{cs.typdef, 234, 3, 0, 0, 0, 0, 0})) << quoi;
            ASSERT_EQ(h.mod.size(), 2u) << quoi;
            EXPECT_EQ(h.mod[1], cs.bits) << quoi;
            EXPECT_EQ(l_type(e), 3) << quoi;
            EXPECT_NE(l_exis(e), 0) << quoi;
            EXPECT_NE(l_sarc(e), 0) << quoi;
            // A free point picked records the position of its plane, a typed one does not.
            if (cs.typdef == 2000) {
                EXPECT_EQ(h.tri[0].p0, pos0 >= 0 ? pos0 : MAXELT_gen) << quoi;
                EXPECT_EQ(h.tri[2].p0, MAXELT_gen) << quoi;
            }
            if (cs.typdef == 2020) {
                EXPECT_EQ(h.tri[0].p0, MAXELT_gen) << quoi;
                EXPECT_EQ(h.tri[0].pt[0], -10) << quoi;
                EXPECT_EQ(h.tri[1].p0, p) << quoi;
            }
            cs.verifie(coords(e), quoi);
            EXPECT_EQ(nofo_dmoins, 150) << quoi;
            EXPECT_EQ(noel_dmoins, e) << quoi;
            EXPECT_EQ(istate[IS_ELEMENT_SUITE], e) << quoi;
            EXPECT_EQ(istate[IS_MODIF_SUITE], 2) << quoi;
            EXPECT_EQ(pick_no(), picks().size()) << quoi;
            // What the dialogue saw is what re-execution gives.
            const auto f = coords(e);
            lit_elt(e);
            ASSERT_EQ(exec_arc3geom(234, e), 0) << quoi;
            EXPECT_EQ(coords(e), f) << quoi;
        }
    }
}

// Escape at any step ends the dialogue with 0 and writes nothing; another function chosen ends
// it with that code.
TEST_F(Arc3Dialogue, CancelWritesNothing)
{
    for (int etapes = 0; etapes < 3; etapes++) {
        std::vector<Geste> g(etapes, clic_());
        g.push_back(echap());
        script_picks({libre(0, 10), libre(-10, 0), libre(10, 0)});
        const std::string avant = state();
        EXPECT_EQ(dialogue([] { return arc3geom(235, 0); }, g), 0) << etapes;
        EXPECT_EQ(state(), avant) << etapes;
    }
}

// Aligned points: message 100 and a fresh dialogue from the first input.
TEST_F(Arc3Dialogue, NoSolutionStartsAgain)
{
    script_picks({libre(0, 0), libre(5, 0), libre(10, 0), libre(0, 10), libre(-10, 0), libre(10, 0)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arc3geom(235, 0); },
                       {clic_(), clic_(), clic_(), erreur(), clic_(), clic_(), clic_()}),
              235);
    ASSERT_EQ(dernier_elt(), last + 1);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E100 no solution")}));
    EXPECT_EQ(record(last + 1).ent[0], 2000);
    EXPECT_NEAR(coords(last + 1)[7], 0, 1e-9);
}

// Continued drawing: the first pick is already the second input, from the end of the element
// drawn last; 30507 makes a full circle and stops the continuation for good.
TEST_F(Arc3Dialogue, ContinuedDrawingAndFullCircle)
{
    const int s = segment(-10, -10, 0, -10, 0, 0);
    bstate[BS_SUITE] = 1;
    istate[IS_ELEMENT_SUITE] = s;
    istate[IS_MODIF_SUITE] = 2;
    script_picks({libre(0, 10), libre(10, 0)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arc3geom(235, 0); }, {clic_(), clic_()}), 235);
    ASSERT_EQ(dernier_elt(), last + 1);
    const auto h = record(last + 1);
    EXPECT_EQ(h.ent[0], 2700);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.tri[0].m0, 2);
    auto f = coords(last + 1);
    EXPECT_NEAR(f[6], 0, 1e-9);
    EXPECT_NEAR(f[7], 0, 1e-9);
    EXPECT_NEAR(f[0], -10, 1e-9);

    script_picks({libre(0, 10), libre(-10, 0), libre(10, 0)});
    EXPECT_EQ(dialogue([] { return arc3geom(30507, 0); }, {clic_(), clic_(), clic_()}), 30507);
    EXPECT_EQ(bstate[BS_SUITE], 0);
    EXPECT_EQ(bstate[BS_ILLIMITE], 1) << "restored";
    ASSERT_EQ(dernier_elt(), last + 2);
    EXPECT_EQ(l_type(last + 2), 6);
    EXPECT_EQ(record(last + 2).ent[0], 2000);
}

// The obstacle variant: an obstacle circle with the fourth reference record, its centre at half
// the facing value.
TEST_F(Arc3Dialogue, ObstacleCircle)
{
    rstate[RS_SURFACAGE] = 9;
    script_picks({libre(0, 10), libre(-10, 0), libre(10, 0)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return arc3geom(236, 0); }, {clic_(), clic_(), clic_()}), 236);
    ASSERT_EQ(dernier_elt(), last + 1);
    EXPECT_EQ(l_type(last + 1), 1013);
    const auto h = record(last + 1);
    ASSERT_EQ(h.tri.size(), 4u);
    EXPECT_EQ(h.tri[3].pt[0], 4.5);
    EXPECT_NEAR(coords(last + 1)[8], 4.5, 1e-12);
    EXPECT_NE(l_exis(last + 1), 0);
}

// A modification keeps the number and the type, adds no undo mark, and ends the modification
// flag of the circle and arc panels.
TEST_F(Arc3Dialogue, ModificationKeepsTheElement)
{
    script_picks({libre(0, 10), libre(-10, 0), libre(10, 0)});
    ASSERT_EQ(dialogue([] { return arc3geom(30507, 0); }, {clic_(), clic_(), clic_()}), 30507);
    const int n = dernier_elt();
    ASSERT_EQ(l_type(n), 6);
    nofo_dmoins = 0;
    script_picks({libre(0, 20), libre(-20, 0), libre(20, 0)});
    EXPECT_EQ(dialogue([n] { return arc3modif(9070, n); }, {clic_(), clic_(), clic_()}), 9070);
    EXPECT_EQ(dernier_elt(), n);
    EXPECT_EQ(l_type(n), 6);
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_NEAR(rayon(coords(n)), 20, 1e-9);
    EXPECT_FALSE(ge_arc_recree());
}

class FullArc3Dialogue : public Arc3Dialogue {
protected:
    std::string limits() const override { return "MAXELT 16\n"; }
    std::vector<const char*> messages() const override { return {"|0|6|E6 table full|"}; }
};

// A full table: message 6, answer 0, the database as it was.
TEST_F(FullArc3Dialogue, FullTableLeavesTheDatabase)
{
    while (dernier_elt() + 1 < MAXELT_gen) ASSERT_GT(point(0, 0, 0), 0);
    script_picks({libre(0, 10), libre(-10, 0), libre(10, 0)});
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return arc3geom(235, 0); }, {clic_(), clic_(), clic_(), erreur()}), 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E6 table full")}));
    EXPECT_EQ(state(), avant);
}

}  // namespace
