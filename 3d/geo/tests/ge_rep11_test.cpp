// The point-to-point construction on the shared X server: typed steps, picks answered by a
// script, the middle click of the free angle and the undo function played by XTest; the chain's
// construction lines, re-passes and segment against the test's own computation, the resume
// after the undo, the change of a dimension and the recomputation it starts, the refusals of the
// change, failed steps and start lines, the block variant up to its refusal, and random
// staircases built step by step.
#include "ge_dialogue.h"
#include "ge_alloc_echec.h"

#include <cstdlib>
#include <random>
#include <thread>

#include "ap_cmd.h"
#include "ba_cot.h"
#include "ba_svc.h"
#include "bd_cpy.h"
#include "bd_fic.h"
#include "bd_his.h"
#include "ge_rep11.h"

namespace {

using namespace std::chrono_literals;
using getest::coords;
using getest::libre;
using getest::point_elt;
using getest::record;
using getest::sur_elt;

// Run by the pick interpretation with the pick's index before it answers, in the dialogue's
// thread.
std::function<void(size_t)> avant_pick;
int digit(int mode, int mask, int window, int limit, double x, double y, double pt[3], int* plane, int* p0,
          int* m0, int* p1, int* m1, int* type, int* kind)
{
    if (avant_pick) avant_pick(getest::pick_no());
    return getest::scripted(mode, mask, window, limit, x, y, pt, plane, p0, m0, p1, m1, type, kind);
}

class PointAPoint : public getest::Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|6|E6 table full|", "|0|9|E9 writer failed|", "|0|100|E100 block refused|",
                "|0|101|E101 off the base|"};
    }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        for (int b : {52, 566}) bstate[b] = 0;
        for (int i : {0, 56, 67, 74}) istate[i] = 0;
        istate[IS_DECIMALES_NOMBRES] = 3;
        rstate[RS_DECALAGE_BLOC_DEPART] = rstate[RS_DECALAGE_BLOC_ARRIVEE] = 0;
        avant_pick = nullptr;
        // The undo function's button lies over the back button.
        defaire_ = bouton_fonction(36);
        base_ = dernier_elt();
    }
    void TearDown() override
    {
        avant_pick = nullptr;
        unsetenv("ZV_ECHEC");
        Dialogue::TearDown();
    }
    // Whether prompt numero of group 0 shows within the time given.
    static bool invite(int numero, std::chrono::milliseconds delai = 10s)
    {
        char t[1024] = "";
        litmess(numero, 0, t);
        for (auto fin = std::chrono::steady_clock::now() + delai; std::chrono::steady_clock::now() < fin;) {
            if (t[0] && std::strncmp(memo_mess, t, std::strlen(t)) == 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void tape(int numero, const char* texte)
    {
        EXPECT_TRUE(invite(numero)) << "prompt " << numero << " before " << texte;
        std::this_thread::sleep_for(200ms);
        saisit(texte);
        std::this_thread::sleep_for(300ms);
    }
    void picks(std::vector<getest::Pick> v)
    {
        script_picks(std::move(v));
        script_digit = {digit, digit};
    }
    void pique(int numero)
    {
        EXPECT_TRUE(invite(numero)) << "prompt " << numero;
        std::this_thread::sleep_for(200ms);
        vers(150, 100), clic();
        std::this_thread::sleep_for(300ms);
    }
    // A plain middle click while the next point is asked for: the free-angle mode.
    void clic_milieu(int numero)
    {
        EXPECT_TRUE(invite(numero)) << "prompt " << numero;
        std::this_thread::sleep_for(200ms);
        vers(150, 100), clic(2);
        std::this_thread::sleep_for(300ms);
    }
    void defaire(int numero)
    {
        EXPECT_TRUE(invite(numero)) << "prompt " << numero;
        std::this_thread::sleep_for(200ms);
        vers_bouton(defaire_), clic();
        std::this_thread::sleep_for(300ms);
    }
    void sort(int numero)
    {
        EXPECT_TRUE(invite(numero)) << "prompt " << numero;
        std::this_thread::sleep_for(200ms);
        vers(300, 200), touche(XK_Escape);
    }
    // Closes the error window; whether it showed text.
    bool erreur_vue(const char* texte)
    {
        const int l = ferme_fenetre_erreur();
        EXPECT_EQ(l, getest::largeur_attendue(texte)) << texte;
        std::this_thread::sleep_for(300ms);
        return l == getest::largeur_attendue(texte);
    }

    // The valid elements after the test's start whose record has that typdef, in order.
    std::vector<int> de_typdef(int typdef) const
    {
        std::vector<int> v;
        for (int n = base_ + 1; !fin_elt(n); n++)
            if (valid_elt(n) && tes_his(n) && record(n).ent.size() > 0 && record(n).ent[0] == typdef) v.push_back(n);
        return v;
    }
    std::vector<int> valides() const
    {
        std::vector<int> v;
        for (int n = base_ + 1; !fin_elt(n); n++)
            if (valid_elt(n)) v.push_back(n);
        return v;
    }
    // The re-passes' planar ends: x0, y0, x1, y1 each.
    std::vector<std::array<double, 4>> pieces() const
    {
        std::vector<std::array<double, 4>> v;
        for (int n : de_typdef(3355)) {
            const auto c = coords(n);
            v.push_back({c[0], c[1], c[3], c[4]});
        }
        return v;
    }
    static void expect_pieces(const std::vector<std::array<double, 4>>& got,
                              const std::vector<std::array<double, 4>>& want, const char* what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); i++)
            for (int k = 0; k < 4; k++) EXPECT_NEAR(got[i][k], want[i][k], 1e-7) << what << " piece " << i << " value " << k;
    }
    // A dimension element written by the dimension writer: its kind (20 linear, 22 angular), its
    // history code, its first reference (p0, p1), its second (r, a) and its specific kind.
    static int dimension(int type, int typdef, int p0, int p1, int r, int a, int genre)
    {
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = type;
        c.type_cote_specif = genre;
        c.typdef = typdef;
        c.nofo_exec = type == 22 ? 499 : 490;
        c.nplan = 0;
        c.nb_triplets = 2;
        c.t0.p0 = p0, c.t0.p1 = p1;
        c.t1.p0 = r, c.t1.p1 = a;
        int d = MAXELT_gen;
        EXPECT_EQ(ecrit_cote(1, &c, &d), 0);
        return d;
    }
    static double distance_de(int n) { return record(n).dou.at(0); }

    int defaire_ = 0;
    int base_ = 0;
};

// A staircase from a typed start: down to y = 50, across by 30, up to y = 80, across by 20,
// the last offset from the vertical reference line or, relative, from the previous point.
// Construction lines are hidden and named by the re-passes, which are visible; the last step is
// recorded for undo.
TEST_F(PointAPoint, StaircaseFromTypedStart)
{
    struct Case {
        int relatif;
        double x4;
    } cases[] = {{0, 120}, {1, 150}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.relatif);
        bstate[BS_POINT_A_POINT_RELATIF] = k.relatif;
        base_ = dernier_elt();
        const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
            tape(229, "100;100");
            tape(1090, "50");
            tape(1090, "30");
            tape(1090, "80");
            tape(1090, "20");
            sort(1090);
        });
        EXPECT_EQ(r, 0);
        expect_pieces(pieces(), {{100, 100, 100, 50}, {100, 50, 130, 50}, {130, 50, 130, 80}, {130, 80, k.x4, 80}},
                      "staircase");
        const auto depart = de_typdef(1200);
        ASSERT_EQ(depart.size(), 2u);
        EXPECT_EQ(record(depart[0]).dou[0], 0);
        EXPECT_EQ(record(depart[1]).dou[0], 90);
        const auto paralleles = de_typdef(1230);
        ASSERT_EQ(paralleles.size(), 4u);
        EXPECT_NEAR(distance_de(paralleles[0]), 50, 1e-9);
        EXPECT_NEAR(distance_de(paralleles[1]), 30, 1e-9);
        EXPECT_NEAR(distance_de(paralleles[2]), 20, 1e-9) << "y = 80 from the horizontal start line";
        EXPECT_NEAR(distance_de(paralleles[3]), 20, 1e-9);
        for (int n : depart) EXPECT_EQ(l_visu(n), 0) << n;
        for (int n : paralleles) EXPECT_EQ(l_visu(n), 0) << n;
        const auto rp = de_typdef(3355);
        for (int n : rp) {
            EXPECT_EQ(l_type(n), 2) << n;
            EXPECT_NE(l_visu(n), 0) << n;
            EXPECT_NE(l_exis(n), 0) << n;
            EXPECT_EQ(record(n).ent[1], 242);
        }
        // The first piece lies on the vertical start line, between the start and the parallel.
        const auto h = record(rp[0]);
        EXPECT_EQ(std::abs(h.tri[0].p0), depart[1]);
        EXPECT_EQ((std::vector<int>{std::abs(h.tri[1].p0), std::abs(h.tri[1].p1)}), (std::vector<int>{depart[0], depart[1]}));
        EXPECT_EQ((std::vector<int>{std::abs(h.tri[2].p0), std::abs(h.tri[2].p1)}), (std::vector<int>{paralleles[0], depart[1]}));
        // The relative step's parallel is taken from the previous vertical line.
        EXPECT_EQ(std::abs(record(paralleles[3]).tri[0].p0), k.relatif ? paralleles[1] : depart[1]);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, paralleles[3]);
    }
}

// A start on a picked vertical segment: the typed target sets a vertical construction line and
// a horizontal one parallel to the plane's X axis; the next step goes up from that horizontal.
TEST_F(PointAPoint, StartOnAReferenceLine)
{
    const auto ax = coords(1);
    ASSERT_NEAR(ax[1], 0, 1e-12);
    ASSERT_NEAR(ax[4], 0, 1e-12);
    const int s = segment(50, 0, 0, 50, 200, 0);
    base_ = s;
    picks({sur_elt(s, 2, 50, 10)});
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        pique(229);
        tape(229, "120;80");
        tape(1090, "150");
        sort(1090);
    });
    EXPECT_EQ(r, 0);
    expect_pieces(pieces(), {{50, 80, 120, 80}, {120, 80, 120, 150}}, "from the reference");
    const auto par = de_typdef(1230);
    ASSERT_EQ(par.size(), 3u);
    EXPECT_EQ(std::abs(record(par[0]).tri[0].p0), s);
    EXPECT_EQ(std::abs(record(par[1]).tri[0].p0), 1) << "the plane's X axis";
    EXPECT_NEAR(distance_de(par[1]), 80, 1e-9);
    EXPECT_EQ(std::abs(record(par[2]).tri[0].p0), par[1]) << "the new horizontal reference";
}


// A free-angle step typed as 50 at 200 degrees, a horizontal line picked for the direction and
// 60 to the right; then the inclined piece's angle is changed to 30 through its angular
// dimension: the line turns to 210 degrees, its parallel moves so that the piece keeps its
// length, and the horizontal step after it follows from the new point.
TEST_F(PointAPoint, InclinedStepAndItsAngle)
{
    bstate[BS_POINT_A_POINT_RELATIF] = 1;
    const int par = base_ + 3, inc = base_ + 4, ang = base_ + 5;
    picks({sur_elt(par, 5, 0, 0), sur_elt(ang, 22, 0, 0)});
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        clic_milieu(1090);
        tape(1091, "50;200");
        pique(1091);
        tape(1090, "60");
        pique(1090);
        tape(49, "30");
        sort(1090);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(record(par).ent[0], 1230);
    ASSERT_EQ(record(inc).ent[0], 1250);
    // The angular dimension as its writer stored it: the angle from the parallel to the line.
    ASSERT_EQ(l_type(ang), 22);
    const auto d = record(ang);
    EXPECT_EQ(d.ent.at(0), 8033);
    EXPECT_EQ(d.ent.at(1), 499);
    EXPECT_EQ(std::abs(d.tri.at(0).p0), par);
    EXPECT_EQ(std::abs(d.tri.at(1).p0), inc);
    EXPECT_NE(l_exis(ang), 0) << "rebuilt after the change";
    COTATION c;
    ELT_COTATION e1, e2, e3;
    ASSERT_EQ(lit_histo_cote(ang, &c, &e1, &e2, &e3), 0);
    EXPECT_EQ(c.type_cote_specif, 1);
    EXPECT_EQ((std::vector<int>{e1.typdef, e2.typdef, e3.typdef}), (std::vector<int>{3, 0, 3}));
    EXPECT_NEAR(record(inc).dou[0], 210, 1e-9);
    EXPECT_NEAR(distance_de(par), 25, 1e-9) << "50 sin 30";
    const double b = 210 * M_PI / 180;
    const double x1 = 100 + 50 * std::cos(b), y1 = 100 + 50 * std::sin(b);
    expect_pieces(pieces(), {{100, 100, x1, y1}, {x1, y1, x1 + 60, y1}}, "after the angle change");
    const auto v = de_typdef(1250);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(record(v[1]).dou[0], 90, 1e-9) << "the vertical through the point after the inclined step";
}

// After an inclined step a typed negative offset, relative to the point, goes to the left: the
// vertical construction line through the point is moved by its size on the typed side.
TEST_F(PointAPoint, NegativeOffsetAfterAnInclinedStep)
{
    bstate[BS_POINT_A_POINT_RELATIF] = 1;
    const int par = base_ + 3;
    picks({sur_elt(par, 5, 0, 0)});
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        clic_milieu(1090);
        tape(1091, "50;30");
        pique(1091);
        tape(1090, "-60");
        sort(1090);
    });
    EXPECT_EQ(r, 0);
    const double a = 30 * M_PI / 180;
    const double x1 = 100 + 50 * std::cos(a), y1 = 100 + 50 * std::sin(a);
    expect_pieces(pieces(), {{100, 100, x1, y1}, {x1, y1, x1 - 60, y1}}, "to the left");
}

// A dimension picked before any chain is changed, and then the start is asked for.
TEST_F(PointAPoint, DimensionPickedBeforeAnyChain)
{
    double pt[3] = {0, 0, 0};
    int H = 0, V = 0, P = 0;
    ASSERT_EQ(cree_droite_volee_angle(0, pt, 0, &H), 0);
    ASSERT_EQ(cree_droite_volee_angle(0, pt, 90, &V), 0);
    ASSERT_EQ(cree_droite_parallele(0, H, 1, 5, &P), 0);
    double seg[9] = {0, 0, 0, 0, 5, 0, 0, 0, 0};
    int d = MAXELT_gen;
    ASSERT_EQ(cree_cote_lineaire(2, 0, H, V, P, V, seg, &d), 0);
    base_ = d;
    picks({sur_elt(d, 20, 0, 0)});
    bool depart = false;
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        pique(229);
        tape(50, "7");
        std::this_thread::sleep_for(300ms);
        depart = invite(229, 2s) && !invite(1090, 300ms);
        sort(229);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(depart);
    EXPECT_NEAR(distance_de(P), 7, 1e-9);
    EXPECT_NEAR(coords(P)[1], 7, 1e-9);
    EXPECT_TRUE(valides().empty());
}

// The chain resumed after the undo function takes its last step back (the compaction of the
// undo removes a failed step's parallel below the lines the chain holds); a step made in the
// resumed run follows the earlier ones, and changing the first dimension to 20 recomputes every
// piece from its parallel on.
TEST_F(PointAPoint, ResumeAfterUndoThenDimensionChange)
{
    const int H0 = base_ + 1, V0 = base_ + 2, N1 = base_ + 3, cote1 = base_ + 4;
    const int r1 = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        getest::echec_taille = getest::TAILLE_POINTS_COTE_LIN;
        tape(1090, "50");
        getest::echec_taille = 0;
        erreur_vue("E6 table full");
        tape(1090, "50");
        tape(1090, "30");
        defaire(1090);
    });
    EXPECT_EQ(r1, 36);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, base_ + 8);
    EXPECT_FALSE(valid_elt(base_ + 3)) << "the failed step's parallel";
    EXPECT_FALSE(valid_elt(base_ + 4)) << "the failed step's dimension";
    EXPECT_EQ(traite_dmoins(36, 0), 258);
    EXPECT_EQ(dernier_elt(), base_ + 5) << "the last step and the failed parallel and dimension went";
    expect_pieces(pieces(), {{100, 100, 100, 50}}, "after the undo");

    ASSERT_EQ(l_type(cote1), 20);
    EXPECT_EQ(std::abs(record(cote1).tri.at(1).p0), N1);
    EXPECT_EQ(std::abs(record(cote1).tri.at(1).p1), V0);
    picks({sur_elt(cote1, 20, 0, 0)});
    const int r2 = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(1090, "40");
        tape(1090, "30");
        pique(1090);
        tape(50, "20");
        sort(1090);
    });
    EXPECT_EQ(r2, 0);
    EXPECT_NEAR(distance_de(N1), 20, 1e-9);
    EXPECT_EQ(std::abs(record(N1).tri[0].p0), H0);
    const int rp2 = base_ + 8;
    ASSERT_EQ(record(rp2).ent[0], 3355);
    EXPECT_EQ(std::abs(record(rp2).tri[0].p0), N1) << "the resumed step goes on along the first parallel";
    expect_pieces(pieces(), {{100, 100, 100, 80}, {100, 80, 140, 80}, {140, 80, 140, 30}}, "recomputed");
}

// A recomputation that fails after a dimension change shows its error and stops there: the
// failed piece loses its existence, those after it keep their form, and the dialogue goes on.
TEST_F(PointAPoint, FailedRecomputationIsShown)
{
    const int H0 = base_ + 1, V0 = base_ + 2, N1 = base_ + 3, cote1 = base_ + 4, rp2 = base_ + 8, rp3 = base_ + 11;
    picks({sur_elt(cote1, 20, 0, 0)});
    avant_pick = [&](size_t) {
        // The second piece's end now names two lines that cross off its base.
        TRIPLET t;
        l_tri_his(2, &t, rp2);
        t.p0 = H0, t.p1 = V0;
        e_tri_his(2, t, rp2);
    };
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        tape(1090, "50");
        tape(1090, "30");
        tape(1090, "80");
        pique(1090);
        tape(50, "20");
        erreur_vue("E101 off the base");
        tape(1090, "60");
        sort(1090);
    });
    EXPECT_EQ(r, 0);
    EXPECT_NEAR(distance_de(N1), 20, 1e-9);
    EXPECT_EQ(l_exis(rp2), 0);
    const auto c3 = coords(rp3);
    EXPECT_NEAR(c3[1], 50, 1e-9) << "kept";
    EXPECT_NEAR(c3[4], 80, 1e-9) << "kept";
    const auto p = pieces();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0][3], 80, 1e-9) << "recomputed before the failure";
    EXPECT_NEAR(p[3][0], 130, 1e-9);
    EXPECT_NEAR(p[3][2], 160, 1e-9) << "the step typed after the error";
}

// A dimension is changed only on the line this construction made for its value: a parallel for
// a length (with its angled line for an inclined one), an angled line that follows its parallel
// for an angle. Any other dimension is left without a prompt and the piece is unchanged.
TEST_F(PointAPoint, DimensionChangeOnlyOnItsOwnLines)
{
    double pt[3] = {100, 100, 0};
    int H = 0, V = 0, P = 0, I = 0, I2 = 0;
    ASSERT_EQ(cree_droite_volee_angle(0, pt, 0, &H), 0);
    ASSERT_EQ(cree_droite_volee_angle(0, pt, 90, &V), 0);
    ASSERT_EQ(cree_droite_parallele(0, H, -1, 50, &P), 0);
    ASSERT_EQ(cree_droite_inter_angle(0, P, V, 30, &I), 0);
    ASSERT_EQ(cree_droite_inter_angle(0, H, V, 45, &I2), 0);
    const int S = segment(0, 0, 0, 10, 0, 0);
    struct Case {
        const char* what;
        int type, typdef, r, a, genre;
        bool changed;
    } cases[] = {
        {"a user segment", 20, 7955, S, -1, 1, false},
        {"a start line", 20, 7955, H, -1, 2, false},
        {"an angled line for a length", 20, 7955, I, -1, 1, false},
        {"an inclined length on two parallels", 20, 7955, P, P, 0, false},
        {"an angle on a line that does not follow its parallel", 22, 8033, I2, -1, 0, false},
        {"an angle on a parallel", 22, 8033, P, -1, 0, false},
        {"no line", 20, 7955, -1, -1, 1, false},
        {"its own parallel", 20, 7955, P, V, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int d = dimension(k.type, k.typdef, H, V, k.r < 0 ? MAXELT_gen : k.r, k.a < 0 ? MAXELT_gen : k.a,
                                k.genre);
        const std::string avant = state();
        memo_mess[0] = 0;
        bool invite_vue = false;
        const int r = joue([d] { return moni_modif_point_a_point_geom(d); }, [&] {
            if ((invite_vue = invite(50, 1500ms))) saisit("12");
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(invite_vue, k.changed);
        if (k.changed) {
            EXPECT_NEAR(distance_de(P), 12, 1e-9);
            EXPECT_NE(l_exis(d), 0) << "the dimension rebuilt from its record";
        } else
            EXPECT_TRUE(state() == avant);
        sup_bdd_elt(d);
    }
}

// A step whose dimension cannot be written is shown and taken away whole; the next step starts
// again from the current point and the reference lines held before the failed one.
TEST_F(PointAPoint, FailedStepRestoresTheLines)
{
    const int H0 = base_ + 1, V0 = base_ + 2;
    getest::echec_taille = getest::TAILLE_POINTS_COTE_LIN;
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        tape(1090, "50");
        getest::echec_taille = 0;
        erreur_vue("E6 table full");
        tape(1090, "50");
        sort(1090);
    });
    EXPECT_EQ(r, 0);
    expect_pieces(pieces(), {{100, 100, 100, 50}}, "the step made again");
    const auto rp = de_typdef(3355);
    ASSERT_EQ(rp.size(), 1u);
    const auto h = record(rp[0]);
    EXPECT_EQ(std::abs(h.tri[0].p0), V0);
    EXPECT_EQ((std::vector<int>{std::abs(h.tri[1].p0), std::abs(h.tri[1].p1)}), (std::vector<int>{H0, V0}));
    const auto par = de_typdef(1230);
    ASSERT_EQ(par.size(), 1u);
    EXPECT_EQ(std::abs(record(par[0]).tri[0].p0), H0) << "from the horizontal reference";
    EXPECT_FALSE(valid_elt(base_ + 3)) << "the failed step's parallel went";
    EXPECT_EQ(valides().size(), 5u) << "two start lines, a parallel, a dimension and a piece";
}

// A start line that cannot be written (the element table is full) is shown, what was written
// goes, and the start is asked again.
TEST_F(PointAPoint, FailedStartLineAsksAgain)
{
    int last = 0;
    for (int n; (n = aj_bdd_elt()) > 0 && n < MAXELT_gen;) last = n;
    ASSERT_GT(last, 0);
    sup_bdd_elt(last);
    compact_elt();
    const std::string avant = state();
    bool encore = false, suite = true;
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        erreur_vue("E6 table full");
        suite = invite(1090, 500ms);
        encore = invite(229, 2s);
        sort(229);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(encore) << "the start asked again";
    EXPECT_FALSE(suite) << "no next point without the start lines";
    compact_elt();
    EXPECT_TRUE(state() == avant);
}

// In the free-angle mode a point of an element ends the chain with a segment to it; the
// dialogue starts again.
TEST_F(PointAPoint, SegmentStepToAPointEndsTheChain)
{
    const int q = point(160, 140, 0);
    base_ = q;
    picks({point_elt(q, 160, 140)});
    bool depart = false;
    const int r = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        clic_milieu(1090);
        pique(1091);
        depart = invite(229, 3s);
        sort(229);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(depart);
    const auto s = de_typdef(1456);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(record(s[0]).ent[1], 212);
    EXPECT_EQ(l_type(s[0]), 2);
    const auto c = coords(s[0]);
    EXPECT_NEAR(c[0], 100, 1e-9);
    EXPECT_NEAR(c[1], 100, 1e-9);
    EXPECT_NEAR(c[3], 160, 1e-9);
    EXPECT_NEAR(c[4], 140, 1e-9);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, base_ + 1) << "the first step's undo takes its start lines too";
}

// The undo function before any step takes the start lines away and asks for a start again;
// the block variant's step, a block of no width, is refused with the block's error, and leaving
// then takes the start lines away: nothing is left.
TEST_F(PointAPoint, UndoBeforeAnyStepAndBlockRefusal)
{
    bool depart = false;
    const int r1 = joue([] { return point_a_point_geom(258, 0); }, [&] {
        tape(229, "100;100");
        defaire(1090);
        depart = invite(229, 3s);
        sort(229);
    });
    EXPECT_EQ(r1, 0);
    EXPECT_TRUE(depart);
    EXPECT_TRUE(valides().empty());
    EXPECT_EQ(nofo_dmoins, 0);

    compact_elt();
    rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 0;
    const std::string avant = state();
    bool encore = false;
    const int r2 = joue([] { return point_a_point_bloc(728, 0); }, [&] {
        tape(229, "100;100");
        tape(1090, "50");
        erreur_vue("E100 block refused");
        encore = invite(1090, 2s);
        sort(1090);
    });
    EXPECT_EQ(r2, 0);
    EXPECT_TRUE(encore) << "the next point asked again";
    EXPECT_EQ(nofo_dmoins, 0);
    compact_elt();
    EXPECT_TRUE(state() == avant);
}

// Random staircases built step by step, vertical and horizontal steps alternating, absolute and
// relative: each piece runs from the current point to the step's target. Saved into a piece file
// and read back into a piece emptied of them, their forms cleared, the chains recompute from
// their records alone to the same forms.
TEST_F(PointAPoint, RandomStaircasesStepByStep)
{
    std::mt19937 g(4107);
    std::uniform_real_distribution<double> pos(-300, 300), pas(5, 150);
    std::bernoulli_distribution pile;
    for (int chaine = 0; chaine < 12; chaine++) {
        SCOPED_TRACE(chaine);
        double pt[3] = {pos(g), pos(g), 0};
        int p0 = 0, p1 = 0;
        ASSERT_EQ(cree_droite_volee_angle(0, pt, 0, &p0), 0);
        ASSERT_EQ(cree_droite_volee_angle(0, pt, 90, &p1), 0);
        int prefh = p0, prefv = p1, pbloc = -1;
        double x = pt[0], y = pt[1];
        bool vertical = pile(g);
        for (int k = 0; k < 6; k++) {
            const double d = (pile(g) ? 1 : -1) * pas(g);
            double e[9] = {x, y, 0, vertical ? x : x + d, vertical ? y + d : y, 0, 0, 0, 0};
            double trnum[9] = {0};
            int n = MAXELT_gen;
            ASSERT_EQ(cree_point_a_point(2, 0, fen_, 0, 0, pile(g), &p0, &p1, -1, 0, &prefv, &prefh, &pbloc, trnum, e, &n),
                      0);
            const auto c = coords(n);
            EXPECT_NEAR(c[0], x, 1e-7);
            EXPECT_NEAR(c[1], y, 1e-7);
            (vertical ? y : x) += d;
            EXPECT_NEAR(c[3], x, 1e-7);
            EXPECT_NEAR(c[4], y, 1e-7);
            vertical = !vertical;
        }
    }
    std::vector<std::vector<double>> avant;
    for (int n = base_ + 1; !fin_elt(n); n++)
        if (valid_elt(n) && tes_his(n)) avant.push_back(coords(n));
    size_t tous = 0;
    for (int n = 0; !fin_elt(n); n++) tous += valid_elt(n) ? 1 : 0;
    state();
    for (int n = dernier_elt(); n > base_; n--) sup_bdd_elt(n);
    compact_elt();
    ASSERT_EQ(dernier_elt(), base_);
    GLOBALE e{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(1, snap_.path().c_str(), "state.bin", 0, &version, &e), 0);
    desalloue_stucture_globale(&e);
    const int decalage = dernier_elt() + 1 - int(tous);
    std::vector<int> lus;
    for (int n = base_ + 1 + decalage; !fin_elt(n); n++)
        if (valid_elt(n) && tes_his(n)) lus.push_back(n);
    ASSERT_EQ(lus.size(), avant.size());
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    for (int n : lus) e_tabfca(3, 2, zero, n);
    for (int n : lus) ASSERT_EQ(exec_fonction(record(n).ent[1], n), 0) << n;
    for (size_t i = 0; i < lus.size(); i++) {
        const auto c = coords(lus[i]);
        ASSERT_EQ(c.size(), avant[i].size()) << i;
        for (size_t k = 0; k < c.size(); k++) EXPECT_NEAR(c[k], avant[i][k], 1e-9) << i << " " << k;
    }
}
}  // namespace
