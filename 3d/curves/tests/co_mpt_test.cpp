// Point editing and type change of curves through points in process: clicks on the drawn curve
// and its points, typed values and scripted point picks on the shared X server, on a real
// database; the record and curve read back, the undo that brings the curve back, a failed
// rebuild that leaves the piece as it was, and a deleted source edited through its trimmed copy.
#include "co_dialogue.h"

#include <array>

#include "ba_dra.h"
#include "ba_ord.h"
#include "bd_cou.h"
#include "bd_olg.h"
#include "ge_tra.h"
#include "zvco.h"

namespace {

using getest::libre;
using P2 = std::array<double, 2>;

class PointEditing : public cotest::Clics {
protected:
    void SetUp() override
    {
        Clics::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_DEGRE_LISSAGE] = 3;
        istate[IS_NB_COURBES] = 12;
        istate[IS_EDITION_POINTS_COURBE] = 1;
        bstate[BS_ATTACHE] = 0;
        // The display cache, whose polylines the element search reads for curves.
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        ferme_bdd_dra();
        Clics::TearDown();
    }
    // A curve through the points (kind 20001 to 20005) written and computed as the command
    // writes it, and drawn.
    int courbe(const std::vector<P2>& pts, int genre = 20002, int degre = 3)
    {
        ba_alloc_tampon_bdd();
        for (size_t i = 0; i < pts.size(); i++) {
            const double p[3] = {pts[i][0], pts[i][1], 0};
            ba_ecrit_tampon_triplet_bdd(int(i), p, -1, -1, 0, 0);
        }
        int e = 0;
        double libre_[3] = {1e15, 1e15, 1e15};
        const int type = genre == 20001 || genre == 20005 ? 100 : genre == 20004 ? 103 : 102;
        EXPECT_EQ(ecrit_courbe(1, genre - 20000, type, 0, 0, 3, 12, 0, int(pts.size()), degre, -1, 1, -1, 1, libre_,
                               libre_, &e),
                  0);
        EXPECT_EQ(exec_courbe(20002, e), 0);
        ba_desalloc_tampon_bdd();
        traitebdddra(e);
        pleltgeo_c(fen_, e, 0, 0);
        return e;
    }
    static std::vector<P2> points(int e)
    {
        std::vector<P2> v;
        const getest::Record h = getest::record(e);
        for (int i = 0; i < h.ent[2]; i++) v.push_back({h.tri[i].pt[0], h.tri[i].pt[1]});
        return v;
    }
    // A point of the drawn curve, to pick it by.
    static P2 sur(int e, double t)
    {
        COURBE c;
        init_courbe(&c);
        EXPECT_EQ(l_struct_courbe(&c, e), 1);
        double q[3] = {};
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t, q);
        return {q[0], q[1]};
    }
    static Geste en(P2 p) { return Clics::en(p[0], p[1]); }
    const std::vector<P2> quatre_{{50, 50}, {150, 250}, {250, 50}, {350, 250}};
};

// Deleting a point: the record loses it, the degree drops below the point count, the curve is
// rebuilt on the three points left and the undo brings the four back. The command continues on
// the curve; a second deletion of a 3-point curve is refused and the command asks for a curve.
TEST_F(PointEditing, DeletingAPointAndItsUndo)
{
    const int c = courbe(quatre_);
    const std::string avant = state();
    EXPECT_EQ(lance([] { return man_point_courbe(20018, 0); }, {en(sur(c, 0.5)), en(quatre_[1])}), 20021);
    EXPECT_EQ(points(c), (std::vector<P2>{{50, 50}, {250, 50}, {350, 250}}));
    const getest::Record h = getest::record(c);
    EXPECT_EQ(h.ent[2], 3);
    EXPECT_EQ(h.ent[3], 2) << "the degree below the point count";
    COURBE k;
    init_courbe(&k);
    ASSERT_EQ(l_struct_courbe(&k, c), 1);
    EXPECT_EQ(k.nbp, 3);
    EXPECT_EQ(nofo_dmoins, 198) << "the edit can be undone";
    // Continued on the same curve: three points are too few to delete one.
    EXPECT_EQ(lance([] { return man_point_courbe(20021, 0); }, {ferme(), echappe()}), 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("A curve through points keeps at least three points"));
    EXPECT_EQ(points(c).size(), 3u);
    EXPECT_EQ(lance([] { return traite_dmoins(0, 0); }, {}), 20018) << "the undone command comes next";
    EXPECT_EQ(points(c), quatre_);
    EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
}

// Inserting two points after the second: they follow it in the record, the others move up; a
// typed 0 ends the insertion.
TEST_F(PointEditing, InsertingPointsAfterAPickedPoint)
{
    const int c = courbe(quatre_);
    script_picks({libre(180, 300), libre(210, 320)});
    EXPECT_EQ(lance([] { return man_point_courbe(20017, 0); },
                    {en(sur(c, 0.5)), en(quatre_[1]), en({10, 10}), en({10, 10}), tape_("0")}),
              20020);
    EXPECT_EQ(points(c), (std::vector<P2>{{50, 50}, {150, 250}, {180, 300}, {210, 320}, {250, 50}, {350, 250}}));
    COURBE k;
    init_courbe(&k);
    ASSERT_EQ(l_struct_courbe(&k, c), 1);
    EXPECT_EQ(k.nbp, 6);
}

// Moving a point puts the new point in its place; choosing another editing function in the
// middle of one changes nothing and continues on the curve with that function.
TEST_F(PointEditing, MovingAPointAndChangingTheFunction)
{
    const int c = courbe(quatre_);
    script_picks({libre(260, 120)});
    EXPECT_EQ(lance([] { return man_point_courbe(20019, 0); }, {en(sur(c, 0.5)), en(quatre_[2]), en({10, 10})}),
              20022);
    EXPECT_EQ(points(c), (std::vector<P2>{{50, 50}, {150, 250}, {260, 120}, {350, 250}}));
    const auto avant = points(c);
    EXPECT_EQ(lance([] { return man_point_courbe(20017, 0); }, {en(sur(c, 0.5)), tape_("!20018")}), 20021);
    EXPECT_EQ(points(c), avant);
    // The deletion continues on the curve: its points are asked for at once.
    EXPECT_EQ(lance([] { return man_point_courbe(20021, 0); }, {en(quatre_[0])}), 20021);
    EXPECT_EQ(points(c), (std::vector<P2>{{150, 250}, {260, 120}, {350, 250}}));
}

// A move whose rebuild fails (the new point names a second element without a first) shows the
// error and leaves the piece as it was.
TEST_F(PointEditing, FailedRebuildLeavesThePieceAsItWas)
{
    const int c = courbe(quatre_);
    const int q = point(20, 40, 0);
    const std::string avant = state();
    script_picks({{1, 2, 0, -1, 0, q, 0, {20, 40, 0}}});
    EXPECT_EQ(lance([] { return man_point_courbe(20019, 0); },
                    {en(sur(c, 0.5)), en(quatre_[2]), en({10, 10}), ferme()}),
              20022);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(state() == avant);
}

// A curve typed by number that leads back to a deleted curve through points (the source of a
// trimmed copy) is edited there, and stays deleted.
TEST_F(PointEditing, DeletedSourceEditedThroughItsCopyStaysDeleted)
{
    const int c = courbe(quatre_);
    const int s = segment(0, 0, 0, 10, 10, 0);
    int copie = 0;
    ASSERT_EQ(ecrit_limi_rac_courbe(1, c, s, 12, &copie), 0);
    sup_bdd_elt(c);
    script_picks({libre(260, 120)});
    char numero[16];
    snprintf(numero, sizeof numero, "%d", copie);
    EXPECT_EQ(lance([] { return man_point_courbe(20019, 0); }, {tape_(numero), en(quatre_[2]), en({10, 10})}), 20022);
    EXPECT_EQ(points(c), (std::vector<P2>{{50, 50}, {150, 250}, {260, 120}, {350, 250}}));
    EXPECT_FALSE(valid_elt(c)) << "the source stays deleted";
    // Abandoned at the point step, the source is deleted again too.
    EXPECT_EQ(lance([] { return man_point_courbe(20019, 0); }, {tape_(numero), echappe()}), 0);
    EXPECT_FALSE(valid_elt(c));
}

// A type change to an interpolation asks for both tangents and rebuilds the curve through the
// points with its undo; a Bezier through more than 21 points is refused (message 6).
TEST_F(PointEditing, TypeChange)
{
    const int c = courbe(quatre_);
    char numero[16];
    snprintf(numero, sizeof numero, "%d", c);
    EXPECT_EQ(lance([] { return change_type_courbe(20012, 0); },
                    {tape_(numero), tape_("!20006"), tape_("1;1;0"), tape_("1;-1;0")}),
              20012);
    const getest::Record h = getest::record(c);
    EXPECT_EQ(h.ent[0], 20004);
    EXPECT_EQ(h.ent[3], 3);
    COURBE k;
    init_courbe(&k);
    ASSERT_EQ(l_struct_courbe(&k, c), 1);
    EXPECT_EQ(l_type(c), 99 + k.cas);
    for (const P2& p : quatre_) {
        double best = 1e30;
        for (int i = 0; i <= 2000; i++) {
            double q[3];
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, i / 2000.0, q);
            best = std::min(best, std::hypot(q[0] - p[0], q[1] - p[1]));
        }
        EXPECT_LT(best, 0.5) << "through " << p[0] << ", " << p[1];
    }
    EXPECT_EQ(nofo_dmoins, 198);

    std::vector<P2> beaucoup;
    for (int i = 0; i < 25; i++) beaucoup.push_back({20.0 + 20 * i, 300.0 + (i % 2) * 40});
    const int d = courbe(beaucoup);
    snprintf(numero, sizeof numero, "%d", d);
    const std::string avant = state();
    EXPECT_EQ(lance([] { return change_type_courbe(20012, 0); }, {tape_(numero), tape_("!20003"), ferme(), echappe()}),
              0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("A Bezier through points takes at most 21 points"));
    EXPECT_TRUE(state() == avant);
}

}  // namespace
