// Obstacle pictures computed from a real element database and checked against the geometry the
// test puts there: slots and their attributes, boxes, faces, placements and the slot choice.
#include "ob_test.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "zvob.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace obtest;

namespace {

// The points of polyline i of slot s.
std::vector<V3> polyligne(const OBSTACLE& o, int s, int i)
{
    int debut = 0;
    for (int k = 0; k < i; k++)
        debut += o.nbp[s][k];
    std::vector<V3> r;
    for (int k = 0; k < o.nbp[s][i]; k++) {
        const double* p = o.pts[s] + 3 * (debut + k);
        r.push_back({p[0], p[1], p[2]});
    }
    return r;
}

void proche(const V3& a, const V3& b, double tol = 1e-9)
{
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(a[k], b[k], tol) << "coordinate " << k;
}

}  // namespace

// A frame file: layer 1 the outline of a 900 x 2150 opening seen from the front (four segments),
// layer 2 its plan (a block), layer 4 a circle, layer 5 the detailed picture, another block.
// Slots 0 to 7 come from layers 1 to 8, all scaled by the coefficient; the faces come from layer 5.
TEST_F(ObBase, FrameOfKnownProfileGivesItsSlotsAndFaces)
{
    const double c = 2;
    const double L = 900, H = 2150;
    const int s1 = segment({0, 0, 0}, {L, 0, 0}, 1);
    segment({L, 0, 0}, {L, 0, H}, 1);
    segment({L, 0, H}, {0, 0, H}, 1);
    segment({0, 0, H}, {0, 0, 0}, 1);
    e_color(7, s1);
    e_trait(203, s1);
    e_ngda(4, s1);
    const int b2 = bloc({0, -50, 0}, {L, 50, H}, 2);
    const int cercle = element(3, {100, 0, 0, 100, 0, 0, 0, 0, 0}, 4);
    const int b5 = bloc({10, -60, 0}, {L - 10, 60, 40}, 5);
    e_ngda(12, b5);
    const std::vector<double> coins5 = coins(b5);

    OBSTACLE o;
    ASSERT_EQ(calcul_huisserie_symbole("PORTE|0|", 1, c, &o), 0);
    EXPECT_STREQ(o.nom, "PORTE|0|");
    const int nbc[8] = {4, 1, 0, 1, 1, 0, 0, 0};
    for (int s = 0; s < 8; s++)
        EXPECT_EQ(o.nbc[s], nbc[s]) << "slot " << s;
    // Slot 0: the four segments, scaled, with the first one's attributes.
    const std::vector<V3> attendu0[4] = {{{0, 0, 0}, {c * L, 0, 0}},
                                         {{c * L, 0, 0}, {c * L, 0, c * H}},
                                         {{c * L, 0, c * H}, {0, 0, c * H}},
                                         {{0, 0, c * H}, {0, 0, 0}}};
    for (int i = 0; i < 4; i++) {
        const auto p = polyligne(o, 0, i);
        ASSERT_EQ(p.size(), 2u);
        for (int k = 0; k < 2; k++)
            proche(p[k], attendu0[i][k]);
        EXPECT_EQ(o.lay[0][i], 1);
    }
    EXPECT_EQ(o.cou[0][0], 7);
    EXPECT_EQ(o.tra[0][0], 203);
    EXPECT_EQ(o.frc[0][0], 4);
    // Slot 1: the 17 corners that run along the block's twelve edges.
    const auto p1 = polyligne(o, 1, 0);
    const std::vector<double> k2 = coins(b2);
    const int ordre[17] = {0, 1, 2, 3, 0, 4, 5, 6, 7, 4, 0, 3, 7, 6, 2, 1, 5};
    ASSERT_EQ(p1.size(), 17u);
    for (int i = 0; i < 17; i++)
        proche(p1[i], {c * k2[3 * ordre[i]], c * k2[3 * ordre[i] + 1], c * k2[3 * ordre[i] + 2]});
    EXPECT_EQ(o.lay[1][0], 2);
    // Slot 3: the circle of radius 100 round the origin, within the chord tolerance.
    const auto p3 = polyligne(o, 3, 0);
    ASSERT_GT(p3.size(), 8u);
    for (const V3& p : p3) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), c * 100, 1e-6);
        EXPECT_NEAR(p[2], 0, 1e-9);
    }
    proche(p3.front(), p3.back(), 1e-6);
    (void)cercle;
    // The box of slot 0, scaled as its points.
    const double boite[6] = {0, 0, 0, c * L, 0, c * H};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(o.fca[k], boite[k], 1e-9) << k;
    // Faces: the six quadrilaterals of the layer 5 block, by the corner table, of material 12.
    const int faces[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    ASSERT_EQ(o.nbg, 6);
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(o.npg[f], 4);
        EXPECT_EQ(o.npn[f], 0);
        EXPECT_EQ(o.fce[f], 12);
        for (int k = 0; k < 4; k++) {
            const int q = faces[f][k];
            proche({o.pol[12 * f + 3 * k], o.pol[12 * f + 3 * k + 1], o.pol[12 * f + 3 * k + 2]},
                   {c * coins5[3 * q], c * coins5[3 * q + 1], c * coins5[3 * q + 2]});
        }
    }
    // The block itself is left as it was.
    EXPECT_EQ(coins(b5), coins5);
    desalloue_obstacle(&o);
    for (int s = 0; s < 8; s++) {
        EXPECT_EQ(o.nbc[s], 0);
        EXPECT_EQ(o.pts[s], nullptr);
    }
    EXPECT_EQ(o.nbg, 0);
    EXPECT_EQ(o.pol, nullptr);
}

// The layer of the faces: 5 when slot 4 holds polylines, else 1 when slot 0 does, else none.
TEST_F(ObBase, FacesComeFromLayerFiveThenOne)
{
    struct Cas {
        const char* nom;
        bool couche1, couche5;
        int nbg;
        int16_t fce;
    } cas[] = {
        {"layers 1 and 5", true, true, 6, -5},
        {"layer 1 only", true, false, 6, -3},
        {"layer 5 only", false, true, 6, -5},
        {"neither", false, false, 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        vide();
        if (k.couche1)
            e_color(3, bloc({0, 0, 0}, {1, 1, 1}, 1));
        if (k.couche5)
            e_color(5, bloc({0, 0, 0}, {2, 2, 2}, 5));
        OBSTACLE o;
        calcul_huisserie_symbole("F", 1, 1, &o);
        EXPECT_EQ(o.nbg, k.nbg);
        if (o.nbg > 0) {
            EXPECT_EQ(o.fce[0], k.fce);
        }
        desalloue_obstacle(&o);
    }
}

// A database without visible elements gives nothing and the box at +/- infinity; an element
// that is hidden or does not exist is not taken.
TEST_F(ObBase, NothingVisibleGivesAnEmptyPicture)
{
    const int s = segment({0, 0, 0}, {1, 1, 1}, 0);
    a_visu(s);
    const int t = segment({0, 0, 0}, {2, 2, 2}, 0);
    a_exis(t);
    std::snprintf(sstate[10], LONG_SSTATE, "%s", "SELECTION");
    OBSTACLE o;
    ASSERT_EQ(calcul_obstacle(0, 0, 0, 1, &o), 0);
    EXPECT_STREQ(o.nom, "SELECTION");
    EXPECT_EQ(o.nbc[0], 0);
    EXPECT_EQ(o.nbg, 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(o.fca[k], infiniC);
        EXPECT_EQ(o.fca[k + 3], -infiniC);
    }
    desalloue_obstacle(&o);
}

// The selection (cas 3) takes only the manipulated elements and resets the record; cas 1 adds
// another slot to the caller's record and keeps its box and name.
TEST_F(ObBase, SelectionTakesTheManipulatedElements)
{
    const int a = segment({0, 0, 0}, {1, 0, 0}, 0);
    segment({5, 5, 5}, {6, 6, 6}, 0);
    const int b = bloc({0, 0, 0}, {1, 2, 3}, 0);
    e_manip(a);
    e_manip(b);
    OBSTACLE o;
    calcul_obstacle(3, 0, 0, 1, &o);
    EXPECT_EQ(o.nbc[0], 2);
    EXPECT_EQ(o.nbp[0][0], 2);
    EXPECT_EQ(o.nbp[0][1], 17);
    const double boite[6] = {0, 0, 0, 1, 2, 3};
    for (int k = 0; k < 6; k++)
        EXPECT_DOUBLE_EQ(o.fca[k], boite[k]);
    // The faces of layer 0: the block's six faces (the segment has none).
    EXPECT_EQ(o.nbg, 6);
    std::strcpy(o.nom, "KEPT");
    calcul_obstacle(1, 0, 2, 1, &o);
    EXPECT_EQ(o.nbc[2], 2);
    EXPECT_STREQ(o.nom, "KEPT");
    for (int k = 0; k < 6; k++)
        EXPECT_DOUBLE_EQ(o.fca[k], boite[k]);
    desalloue_obstacle(&o);
}

// Random segments and blocks: the box encloses every point of the picture and each of its
// bounds is reached by one of the elements' own points.
TEST_F(ObBase, BoxEnclosesEveryPoint)
{
    std::mt19937 g(17);
    std::uniform_real_distribution<double> u(-1000, 1000);
    for (int essai = 0; essai < 20; essai++) {
        vide();
        double attendu[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
        auto prend = [&](const V3& p) {
            for (int k = 0; k < 3; k++) {
                attendu[k] = std::min(attendu[k], p[k]);
                attendu[k + 3] = std::max(attendu[k + 3], p[k]);
            }
        };
        for (int i = 0; i < 6; i++) {
            const V3 a{u(g), u(g), u(g)}, b{u(g), u(g), u(g)};
            if (i % 2) {
                segment(a, b, 0);
                prend(a), prend(b);
            } else {
                bloc(a, b, 0);
                prend(a), prend(b);
            }
        }
        OBSTACLE o;
        calcul_obstacle(0, 0, 0, 1, &o);
        for (int k = 0; k < 6; k++)
            EXPECT_NEAR(o.fca[k], attendu[k], 1e-9);
        int n = 0;
        for (int i = 0; i < o.nbc[0]; i++)
            n += o.nbp[0][i];
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++) {
                EXPECT_GE(o.pts[0][3 * i + k], o.fca[k]);
                EXPECT_LE(o.pts[0][3 * i + k], o.fca[k + 3]);
            }
        desalloue_obstacle(&o);
    }
}

// A door frame block of corners 0 (x0, y0, z0), 1 (x0, y1, z0), 4 above 0: its X axis runs to
// corner 1, Y up to corner 4, Z towards corner 3; a symbol's X runs from corner 3 to corner 2, Y
// towards corner 0. Checked on turned blocks: the ends of the local axes land on the corners.
TEST_F(ObBase, PlacementPutsTheLocalAxesOnTheCorners)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int essai = 0; essai < 10; essai++) {
        vide();
        const double dx = 1 + u(g) * 0.5 + 1, dy = 2 + u(g), dz = 3 + u(g);
        const V3 o0{u(g) * 100, u(g) * 100, u(g) * 100};
        const double ang = u(g) * 3;
        auto tourne = [&](double x, double y, double z) {
            return V3{o0[0] + x * std::cos(ang) - y * std::sin(ang), o0[1] + x * std::sin(ang) + y * std::cos(ang),
                      o0[2] + z};
        };
        std::vector<double> c;
        const double loc[8][3] = {{0, 0, 0}, {0, dy, 0}, {dx, dy, 0}, {dx, 0, 0},
                                  {0, 0, dz}, {0, dy, dz}, {dx, dy, dz}, {dx, 0, dz}};
        for (auto& l : loc) {
            const V3 p = tourne(l[0], l[1], l[2]);
            c.insert(c.end(), p.begin(), p.end());
        }
        auto coin = [&](int k) { return V3{c[3 * k], c[3 * k + 1], c[3 * k + 2]}; };
        auto place = [](const MTXCONV& m, const V3& p) {
            double r[3];
            mat_coo(m.mat, p.data(), r);
            return V3{m.ori.pt[0] + r[0], m.ori.pt[1] + r[1], m.ori.pt[2] + r[2]};
        };
        OBSTACLE obs;
        init_obstacle(&obs);
        MTXCONV m;
        int cobs = -1;
        const int porte = bloc_coins(c, 0, 201);
        EXPECT_EQ(affecte_mtx_obstacle(0, 1, &obs, &m, &cobs, 201, -1, porte), 1);
        proche(place(m, {0, 0, 0}), coin(0), 1e-9);
        proche(place(m, {dy, 0, 0}), coin(1), 1e-9);
        proche(place(m, {0, dz, 0}), coin(4), 1e-9);
        proche(place(m, {0, 0, dx}), coin(3), 1e-9);
        const int symbole = bloc_coins(c, 0, 202);
        affecte_mtx_obstacle(0, 1, &obs, &m, &cobs, 202, -1, symbole);
        proche(place(m, {0, 0, 0}), coin(3), 1e-9);
        proche(place(m, {dy, 0, 0}), coin(2), 1e-9);
        proche(place(m, {0, dx, 0}), coin(0), 1e-9);
        proche(place(m, {0, 0, dz}), coin(7), 1e-9);
        // A ninth point of scales: the axes are stretched; a null scale moves the origin.
        std::vector<double> c9 = c;
        c9.insert(c9.end(), {2, 3, 0});
        const int porte9 = bloc_coins(c9, 0, 201);
        affecte_mtx_obstacle(0, 1, &obs, &m, &cobs, 201, -1, porte9);
        proche(place(m, {dy, 0, 0}), coin(3) + (coin(1) - coin(0)) * 2, 1e-9);
        proche(place(m, {0, dz, 0}), coin(3) + (coin(4) - coin(0)) * 3, 1e-9);
        std::vector<double> s9 = c;
        s9.insert(s9.end(), {1, 0, 1});
        const int symbole9 = bloc_coins(s9, 0, 202);
        affecte_mtx_obstacle(0, 1, &obs, &m, &cobs, 202, -1, symbole9);
        proche(place(m, {0, 0, 0}), coin(0), 1e-9);
        proche(place(m, {dy, 0, 0}), coin(0) + coin(2) - coin(3), 1e-9);
    }
}

// The slot by view and scale: the local axis seen end-on, the detailed slot beyond scale 0.05
// when it holds polylines, and the fall-backs to slot 0, then 1.
TEST(ObChoix, SlotByViewAndScale)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    const double plan[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};       // local Z along the view
    const double face[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};      // local Y along the view
    const double profil[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};     // local X along the view
    const double axo[9] = {0.7071067811865476, 0.7071067811865476, 0, -0.5, 0.5, 0.7071067811865476,
                           0.5, -0.5, 0.7071067811865476};
    const double etire[9] = {3, 0, 0, 0, 2, 0, 0, 0, 0.5};      // scaled axes count as their directions
    struct Cas {
        const char* nom;
        const double* mat;
        double echelle;
        int pleins;  // bit s: slot s holds polylines
        int attendu;
    } cas[] = {
        {"plan, all slots", plan, 1, 0xff, 5},
        {"plan at scale 0.05", plan, 0.05, 0xff, 1},
        {"plan at 0.1, slot 5 empty", plan, 0.1, 0xff & ~0x20, 1},
        {"plan, slots 1 and 5 empty", plan, 0.1, 0xff & ~0x22, 0},
        {"plan, slots 0, 1 and 5 empty", plan, 0.1, 0xff & ~0x23, 1},
        {"front", face, 1, 0xff, 6},
        {"front, small", face, 0.01, 0xff, 2},
        {"side", profil, 1, 0xff, 7},
        {"side, small", profil, 0.01, 0xff, 3},
        {"axonometric", axo, 1, 0xff, 4},
        {"axonometric, small", axo, 0.01, 0xff, 0},
        {"axonometric, only slot 3", axo, 1, 0x08, 1},
        {"stretched plan", etire, 0.01, 0xff, 1},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        OBSTACLE o;
        init_obstacle(&o);
        for (int s = 0; s < 8; s++)
            o.nbc[s] = (k.pleins >> s) & 1;
        MTXCONV m;
        init_mtxconv(&m);
        std::memcpy(m.mat, k.mat, sizeof m.mat);
        EXPECT_EQ(choix_indice_obstacle(k.echelle, 0, &o, m), k.attendu);
    }
}
