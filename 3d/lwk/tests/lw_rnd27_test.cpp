// The pieces of a section on a real database: the plane/segment intersection as a table and on
// random cases against the test's own computation; cut segments, arcs, circles and polylines
// recorded into database 2 with their source's attributes and read back; the frame of an opening
// cut by the section plane.
#include "lw_drv.h"
#include "lw_mur.h"

#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_obs.h"
#include "zvob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace lwtest::geo;

// One element of database 2 as it was recorded.
struct Piece {
    int type, couleur, couche, trait, plan;
    std::vector<double> fca, donnees;
};

class CutPieces : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        coef_bdd_uni_gen[0] = 1;
        ASSERT_EQ(ouvre_bdd_annexe(2), 0);
        ASSERT_EQ(passerelle_bdd(2), 2);
        tolc_bdd_uni_gen[2] = tolC;
        premier_ = dernier_elt() + 1;
        passerelle_bdd(0);
        fenetre_des_blocs();
        ftracer = ptracer = 1;
        epaisseur = 0;
        bstate[BS_COUPE_VERS_DESSIN] = 1;
    }
    void TearDown() override
    {
        ftracer = ptracer = 0;
        epaisseur = 0;
        passerelle_bdd(0);
        WorkDir::TearDown();
    }
    // A source segment of the piece with those attributes.
    static int source(int couleur, int couche, int trait)
    {
        const int n = aj_bdd_elt();
        double p[6] = {0, 0, 0, 1, 0, 0};
        e_type(2, n);
        e_tabfca(3, 2, p, n);
        e_plan(0, n);
        e_color(couleur, n);
        e_couche(couche, n);
        e_trait(trait, n);
        e_exis(n);
        return n;
    }
    std::vector<Piece> pieces() const
    {
        std::vector<Piece> r;
        passerelle_bdd(2);
        for (int n = premier_; n <= dernier_elt(); n++) {
            if (!valid_elt(n))
                continue;
            Piece p{l_type(n), l_color(n), l_couche(n), l_trait(n), l_plan(n), {}, {}};
            int32_t nb = 3;
            double f[9] = {};
            l_tabfca(3, &nb, f, n);
            p.fca.assign(f, f + 3 * nb);
            int32_t nd = 0;
            double* d = nullptr;
            if (l_adrelt(3, &nd, &d, n) && d)
                p.donnees.assign(d, d + 3 * nd);
            r.push_back(p);
        }
        passerelle_bdd(0);
        return r;
    }
    // A door: its frame's plan picture (slot 1) is two segments of layer 2 along the local X
    // axis, stored in the obstacle environment as o; the opening element that names it, of
    // layer 6, from (100, 0) to (300, 20) and 200 high; -1 when either cannot be made.
    static int porte(OBSTACLE& o, const double (&pts)[12])
    {
        init_obstacle(&o);
        std::snprintf(o.nom, sizeof o.nom, "%s", "DOOR|0|");
        o.nbc[1] = 2;
        o.cou[1] = static_cast<int32_t*>(mallocC(2 * sizeof(int32_t)));
        o.nbp[1] = static_cast<int32_t*>(mallocC(2 * sizeof(int32_t)));
        o.tra[1] = static_cast<int16_t*>(mallocC(2 * sizeof(int16_t)));
        o.lay[1] = static_cast<int16_t*>(mallocC(2 * sizeof(int16_t)));
        o.frc[1] = static_cast<int16_t*>(mallocC(2 * sizeof(int16_t)));
        o.pts[1] = static_cast<double*>(mallocC(12 * sizeof(double)));
        std::memcpy(o.pts[1], pts, sizeof pts);
        for (int i = 0; i < 2; i++)
            o.cou[1][i] = 9 + i, o.tra[1][i] = int16_t(100 * (i + 1)), o.lay[1][i] = 2, o.frc[1][i] = 0, o.nbp[1][i] = 2;
        if (maj_obstacle_env(&o) < 0) return -1;
        const Coins c = {100, 0, 0, 300, 0, 0, 300, 0, 200, 100, 0, 200, 100, 20, 0, 300, 20, 0, 300, 20, 200, 100, 20, 200};
        const int b = element(201, c);
        if (b <= 0) return -1;
        e_snom("DOOR|0|", b);
        e_couche(6, b);
        return b;
    }
    int premier_ = 0;
};

void expect_near(const std::vector<double>& a, const std::vector<double>& b, const char* quoi)
{
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (size_t k = 0; k < a.size(); k++)
        EXPECT_NEAR(a[k], b[k], 1e-7) << quoi << " [" << k << "]";
}

}  // namespace

// The five answers, with the point each gives.
TEST(PlaneSegment, Answers)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    double o[3] = {0, 0, 5}, n[3] = {0, 0, 1};
    const struct {
        const char* quoi;
        std::vector<double> p1, p2;
        int rendu;
        std::vector<double> point;
    } table[] = {
        {"crossing", {1, 2, 0}, {3, 6, 10}, 0, {2, 4, 5}},
        {"at the start", {1, 1, 5}, {1, 1, 9}, 1, {1, 1, 5}},
        {"at the end", {1, 1, 0}, {2, 2, 5}, 2, {2, 2, 5}},
        {"in the plane", {0, 0, 5}, {7, 3, 5}, 5, {}},
        {"above it", {0, 0, 6}, {1, 1, 9}, 10, {}},
        {"below it", {0, 0, 4}, {1, 1, 1}, 10, {}},
    };
    for (const auto& t : table) {
        double p[3] = {-99, -99, -99};
        EXPECT_EQ(lwk_inters_plan_segment(o, n, const_cast<double*>(t.p1.data()), const_cast<double*>(t.p2.data()), p),
                  t.rendu)
            << t.quoi;
        if (!t.point.empty())
            expect_near(std::vector<double>(p, p + 3), t.point, t.quoi);
        else
            EXPECT_EQ(p[0], -99) << t.quoi;
    }
}

// Random planes and segments: a crossing point lies on the plane and on the segment; the sides
// of the ends decide whether there is one.
TEST(PlaneSegment, RandomCasesAgainstTheSidesOfTheEnds)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int i = 0; i < 500; i++) {
        V3 nn{u(g), u(g), u(g)};
        nn = mul(nn, 1 / len(nn));
        double o[3] = {u(g), u(g), u(g)}, n[3] = {nn[0], nn[1], nn[2]};
        double a[3] = {u(g), u(g), u(g)}, b[3] = {u(g), u(g), u(g)}, p[3];
        const double d1 = dot(sub(pt(a, 0), pt(o, 0)), nn), d2 = dot(sub(pt(b, 0), pt(o, 0)), nn);
        const int r = lwk_inters_plan_segment(o, n, a, b, p);
        if (std::fabs(d1) < 1e-3 || std::fabs(d2) < 1e-3)
            continue;
        ASSERT_EQ(r, d1 * d2 < 0 ? 0 : 10) << i;
        if (r == 0) {
            EXPECT_NEAR(dot(sub(pt(p, 0), pt(o, 0)), nn), 0, 1e-7) << i;
            const V3 ab = sub(pt(b, 0), pt(a, 0)), ap = sub(pt(p, 0), pt(a, 0));
            EXPECT_NEAR(len(cross(ab, ap)) / len(ab), 0, 1e-7) << i;
            EXPECT_NEAR(d1 / (d1 - d2), len(ap) / len(ab), 1e-9) << i;
        }
    }
}

// Segments, arcs and circles keep the source's colour and layer, its thickness plus the extra
// one and line type 0, on work plane 1 with z 0.
TEST_F(CutPieces, SegmentsArcsAndCirclesRecordedWithTheSourceAttributes)
{
    const int s = source(5, 3, 203);
    epaisseur = 1;
    double seg[6] = {1, 2, 7, 4, 6, 9};
    EXPECT_EQ(traite_segment_coupe(0, seg, s), 0);
    EXPECT_EQ(seg[2], 7) << "the caller's segment is not changed";
    double zero[6] = {3, 3, 1, 3, 3, 1};
    EXPECT_EQ(traite_segment_coupe(0, zero, s), 0);
    // Counter-clockwise through the third point: kept; clockwise: start and end exchanged.
    double direct[9] = {10, 0, 4, 0, 10, 4, 7.0710678, 7.0710678, 4}, c1[3] = {0, 0, 4};
    EXPECT_EQ(traite_arc_coupe(1, 0, '?', direct, c1, s), 0);
    double inverse[9] = {10, 0, 4, 0, 10, 4, 0, -10, 4}, c2[3] = {0, 0, 4};
    EXPECT_EQ(traite_arc_coupe(1, 0, '?', inverse, c2, s), 0);
    double cercle[9] = {5, 0, 2, 0, 5, 2, -5, 0, 2}, c3[3] = {0, 0, 2};
    EXPECT_EQ(traite_arc_coupe(1, 0, 'B', cercle, c3, s), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    const std::vector<Piece> p = pieces();
    ASSERT_EQ(p.size(), 5u);
    const int types[5] = {2, 2, 3, 3, 6};
    for (size_t k = 0; k < p.size(); k++) {
        EXPECT_EQ(p[k].type, types[k]) << k;
        EXPECT_EQ(p[k].couleur, 5) << k;
        EXPECT_EQ(p[k].couche, 3) << k;
        EXPECT_EQ(p[k].trait, 300) << k;
        EXPECT_EQ(p[k].plan, 1) << k;
    }
    expect_near(p[0].fca, {1, 2, 0, 4, 6, 0}, "segment");
    expect_near(p[1].fca, {3, 3, 0, 3, 3, 0}, "zero length");
    expect_near(p[2].fca, {10, 0, 0, 0, 10, 0, 0, 0, 0}, "direct arc");
    expect_near(p[3].fca, {0, 10, 0, 10, 0, 0, 0, 0, 0}, "clockwise arc");
    expect_near(p[4].fca, {0, 5, 0, 0, 5, 0, 0, 0, 0}, "circle");
}

// Polylines: two points a segment, points on a circle an arc (only beyond three points), any
// other a polyline with its box and points; their own colour, trait and layer. Nothing without
// section output.
TEST_F(CutPieces, PolylinesRecordedAsSegmentsArcsOrPolylines)
{
    auto cercle = [](int n) {
        std::vector<double> p;
        for (int k = 0; k < n; k++) {
            const double a = M_PI / 2 * k / (n - 1);
            p.insert(p.end(), {20 * std::cos(a) + 1, 20 * std::sin(a) + 2, 8});
        }
        return p;
    };
    std::vector<double> deux = {0, 0, 1, 5, 5, 1}, trois = cercle(3), neuf = cercle(9),
                        brisee = {0, 0, 0, 10, 0, 0, 10, 5, 0, 12, 9, 0, 3, 9, 0};
    ftracer = 0;
    EXPECT_EQ(traite_polyline_coupe(0, 2, deux.data(), 4, 100, 2), 0);
    EXPECT_TRUE(pieces().empty());
    EXPECT_EQ(deux[2], 1);
    ftracer = 1;
    EXPECT_EQ(traite_polyline_coupe(0, 2, deux.data(), 4, 100, 2), 0);
    EXPECT_EQ(traite_polyline_coupe(0, 3, trois.data(), 0x12345, 201, 3), 0);
    EXPECT_EQ(traite_polyline_coupe(0, 9, neuf.data(), 6, 302, 4), 0);
    EXPECT_EQ(traite_polyline_coupe(0, 5, brisee.data(), 7, 0, 5), 0);
    const std::vector<Piece> p = pieces();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(std::vector<int>({p[0].type, p[1].type, p[2].type, p[3].type}), std::vector<int>({2, 4, 3, 4}));
    EXPECT_EQ(std::vector<int>({p[0].couleur, p[1].couleur, p[2].couleur, p[3].couleur}),
              std::vector<int>({4, 0x12345, 6, 7}));
    EXPECT_EQ(std::vector<int>({p[0].trait, p[1].trait, p[2].trait, p[3].trait}),
              std::vector<int>({100, 201, 302, 0}));
    EXPECT_EQ(std::vector<int>({p[0].couche, p[1].couche, p[2].couche, p[3].couche}),
              std::vector<int>({2, 3, 4, 5}));
    expect_near(p[0].fca, {0, 0, 0, 5, 5, 0}, "two points");
    std::vector<double> t0 = trois;
    for (size_t k = 2; k < t0.size(); k += 3)
        t0[k] = 0;
    expect_near(p[1].donnees, t0, "three points on a circle");
    expect_near(p[2].fca, {21, 2, 0, 1, 22, 0, 1, 2, 0}, "arc");
    expect_near(p[3].fca, {0, 0, 0, 12, 9, 0}, "box");
    expect_near(p[3].donnees, brisee, "points");
}

// The frame of an opening, its plan picture (slot 1) cut by the section: one polyline a
// contour, placed in the opening, with the contour's colour and trait and the block's layer.
TEST_F(CutPieces, ObstacleCutGivesItsPolylines)
{
    OBSTACLE o;
    const double pts[12] = {0, 0, 0, 1, 0, 0, 0, 0.5, 0, 1, 0.5, 0};
    const int b = porte(o, pts);
    ASSERT_GT(b, 0);
    ec[1] = 0.01;
    EXPECT_EQ(lwk_trace_obstacle(b, -1, 1, 0), 0);
    e_snom("NONE|0|", b);
    EXPECT_EQ(lwk_trace_obstacle(b, -1, 1, 0), 1);
    const std::vector<Piece> p = pieces();
    ASSERT_EQ(p.size(), 2u);
    MTXCONV m;
    int s = -1;
    e_snom("DOOR|0|", b);
    OBSTACLE r;
    ASSERT_GE(l_struct_nom_obs_env(&r, const_cast<char*>("DOOR|0|")), 0);
    affecte_mtx_obstacle(0, ec[1], &r, &m, &s, 201, -1, b);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(p[size_t(i)].type, 2);
        EXPECT_EQ(p[size_t(i)].couleur, 9 + i);
        EXPECT_EQ(p[size_t(i)].trait, 100 * (i + 1));
        EXPECT_EQ(p[size_t(i)].couche, 6);
        std::vector<double> attendu;
        for (int k = 0; k < 2; k++) {
            double q[3];
            mat_coo(m.mat, pts + 6 * i + 3 * k, q);
            attendu.insert(attendu.end(), {q[0] + m.ori.pt[0], q[1] + m.ori.pt[1], 0});
        }
        expect_near(p[size_t(i)].fca, attendu, "frame contour");
    }
    libere_obstacle(&o);
}

// The section's dispatch cuts an opening by its frame only when obstacles are asked for
// (bstate 332): then it records the frame's two contours, otherwise nothing.
TEST_F(CutPieces, TheDispatchCutsObstaclesOnlyWhenAsked)
{
    OBSTACLE o;
    const double pts[12] = {0, 0, 0, 1, 0, 0, 0, 0.5, 0, 1, 0.5, 0};
    const int b = porte(o, pts);
    ASSERT_GT(b, 0);
    ec[1] = 0.01;
    const int garde_visu = fen_visu;
    fen_visu = 1;
    rstate[RS_COUPE_ALTITUDE] = 100;
    double origine[3] = {0, 0, 100}, normale[3] = {0, 0, 1};
    for (const int demande : {0, 1}) {
        SCOPED_TRACE(demande);
        bstate[BS_TRIHUI] = demande;
        const size_t avant = pieces().size();
        lwk_coupe_entites(1, 0, origine, normale, 0, 1);
        EXPECT_EQ(pieces().size() - avant, demande ? 2u : 0u);
    }
    bstate[BS_TRIHUI] = 0;
    fen_visu = garde_visu;
    libere_obstacle(&o);
}
