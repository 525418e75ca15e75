// Opening geometry in a wall 4000 long, 200 thick and 2500 high: the pick table, the face frame,
// doors and windows by fraction, distance and point with the three pilots against corners worked
// out by hand, mirrored and trapezoidal faces, cut-back and refused openings, and the point of the
// base edge under the cursor.
#include "ge_test.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using Coins = std::array<double, 24>;

class Openings : public getest::Base {
protected:
    // The wall on (0,0)-(4000,0), justification 1: y 0 (face 0, right) to 200 (face 1, left).
    // ang[3] leans its finish end.
    int mur(double penchee = 0)
    {
        Coins c{};
        double fca[6] = {0, 0, 0, 4000, 0, 0}, ang[4] = {0, 0, 0, penchee};
        EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, ang), 0);
        return bloc(c);
    }
    int bloc(const Coins& c)
    {
        const int n = element(200, {0, 0, 0, 4000, 0, 0});
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), p);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        return n;
    }
    // The outline expected on face 0 (y 0) or face 1 (y 200): x from gauche to droite in world
    // terms, sill to head; points 4 to 7 on the other side.
    static std::vector<double> attendu(int face, double x0, double x1, double allege, double linteau)
    {
        const double y = face == 0 ? 0 : 200, yo = 200 - y;
        // Face 0 runs along +x from the origin corner; face 1 is mirrored.
        const double g = face == 0 ? x0 : x1, d = face == 0 ? x1 : x0;
        std::vector<double> p = {g, y, allege, d, y, allege, d, y, linteau, g, y, linteau};
        for (int k = 0; k < 4; k++)
            p.insert(p.end(), {p[size_t(3 * k)], yo, p[size_t(3 * k + 2)]});
        return p;
    }
};

void proche(const double* pts, const std::vector<double>& a, const std::string& quoi)
{
    for (int i = 0; i < 24; i++)
        EXPECT_NEAR(pts[i], a[size_t(i)], 1e-6) << quoi << " value " << i;
}

}  // namespace

// The pick table: base edge, measuring edge and work face by working pair (reference sides 0,
// 1, 2 of a long block) and picked edge; other edges refused.
TEST_F(Openings, PickTable)
{
    const int n = mur();
    struct Rangee {
        int base, mesure, face;
    };
    const Rangee X = {-1, -1, -1};
    // By picked edge 0 to 11; -1 for the picked edge itself.
    const Rangee table[3][12] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 0}, {4, 4, 1}, {4, 4, 1}, {4, 6, 1}, {4, 4, 1}, {0, 0, 0}, {0, 0, 0},
         {0, 2, 0}, {0, 2, 0}},
        {{9, 9, 2}, {8, 8, 3}, {9, 10, 2}, {9, 9, 2}, {9, 9, 2}, {9, 9, 2}, {9, 10, 2}, {8, 8, 3}, {8, 8, 3}, {9, 9, 2},
         {9, 10, 2}, {8, 11, 3}},
        {{0, 0, 4}, {0, 0, 4}, {2, 2, 5}, {0, 0, 4}, {4, 4, 4}, {4, 4, 4}, {6, 6, 5}, {4, 4, 4}, {8, 8, 4}, {9, 9, 4},
         {10, 10, 5}, {11, 11, 5}},
    };
    for (int cote = 0; cote < 3; cote++) {
        ASSERT_EQ(determine_face_travail(cote, 0, n), cote);
        for (int e = 0; e < 15; e++) {
            const Rangee r = e < 12 ? table[cote][e] : X;
            int are = -9, arp = -9, fac = -9;
            const int modf = encode_modificateur_bloc(1, e, 0);
            EXPECT_EQ(decode_modf_ouverture(cote, n, modf, &are, &arp, &fac), e < 12 ? 1 : 0) << cote << " " << e;
            EXPECT_EQ(std::vector<int>({are, arp, fac}), e < 12 ? std::vector<int>({r.base, r.mesure, r.face})
                                                                : std::vector<int>({-9, -9, -9}))
                << cote << " " << e;
        }
    }
    // A segment is no block: its working pair is 0, and a pick of edge 0 reads as pair 0's row.
    const int s = element(2, {0, 0, 0, 1, 0, 0});
    int are = -9, arp = -9, fac = -9;
    EXPECT_EQ(decode_modf_ouverture(1, s, 0, &are, &arp, &fac), 1);
    EXPECT_EQ(fac, 0);
    const struct {
        int nfa, nar, miroir;
    } miroirs[] = {{0, 0, 0}, {1, 4, 1}, {2, 9, 1}, {3, 8, 0}, {4, 0, 1}, {4, 4, 0}, {4, 8, 1}, {5, 6, 1}, {5, 10, 1},
                   {5, 2, 0}, {5, 11, 0}, {4, 9, 0}};
    for (const auto& m : miroirs)
        EXPECT_EQ(inverse_distance_fct_face(m.nfa, m.nar), m.miroir) << m.nfa << " " << m.nar;
}

// The face frame of face 0 on edge 0 and of the mirrored face 1 on edge 4.
TEST_F(Openings, FaceFrames)
{
    const int n = mur();
    const struct {
        int nfa, nar;
        double mat[9], ori[3], ppr[12];
    } table[] = {
        {0, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 0, 0}, {0, 0, 0, 4000, 0, 0, 4000, 2500, 0, 0, 2500, 0}},
        {1, 4, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {4000, 200, 0}, {0, 0, 0, 4000, 0, 0, 4000, 2500, 0, 0, 2500, 0}},
    };
    for (const auto& t : table) {
        double mat[9], ori[3], ppr[12];
        ASSERT_EQ(calcul_matrice_ouverture(n, t.nfa, t.nar, mat, ori, ppr), 1);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(mat[i], t.mat[i], 1e-12) << t.nfa << " " << i;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(ori[i], t.ori[i], 1e-12) << t.nfa << " " << i;
        for (int i = 0; i < 12; i++)
            EXPECT_NEAR(ppr[i], t.ppr[i], 1e-9) << t.nfa << " " << i;
    }
    // An edge that is not on the face, and an edge whose ends coincide.
    double mat[9], ori[3], ppr[12];
    EXPECT_EQ(calcul_matrice_ouverture(n, 0, 4, mat, ori, ppr), 0);
    Coins c{};
    double fca[6] = {0, 0, 0, 4000, 0, 0}, ang[4] = {};
    calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, ang);
    for (int i = 0; i < 3; i++)
        c[size_t(6 + i)] = c[size_t(9 + i)];  // corner 2 onto corner 3
    const int plat = bloc(c);
    EXPECT_EQ(calcul_matrice_ouverture(plat, 0, 0, mat, ori, ppr), 0);
    // On the bottom face (reference side 2) that edge is the base edge: no opening.
    double pts[24], pt[3] = {};
    EXPECT_EQ(calcule_ouverture_complete(2, 0, 0, 0, 2100, 900, 0, 0.3, 0, pt, plat, 0, pts), 0);
}

// A 900 x 2100 door at 30 % and a 1200 window (sill 900) by distance 50, pilots 1 to 3, on the
// right face and on the mirrored left face; full width; cut back and refused.
TEST_F(Openings, DoorsAndWindowsByPilot)
{
    const int n = mur();
    const int droite = encode_modificateur_bloc(0, 0, 0), gauche = encode_modificateur_bloc(1, 4, 0);
    const struct {
        const char* quoi;
        int modf, cas;
        double allege, linteau, W, pour, dist;
        int pilote;
        int ok;
        double x0, x1;  // along the wall, world x
    } table[] = {
        {"door, pilot 2", droite, 0, 0, 2100, 900, 0.3, 0, 2, 1, 750, 1650},
        {"door, pilot 1: near jamb at 30 %", droite, 0, 0, 2100, 900, 0.3, 0, 1, 1, 1200, 2100},
        {"door, pilot 3: far jamb at 30 %", droite, 0, 0, 2100, 900, 0.3, 0, 3, 1, 300, 1200},
        {"door at 70 %, pilot 1: jamb at 70 %", droite, 0, 0, 2100, 900, 0.7, 0, 1, 1, 1900, 2800},
        {"window 50 from the start, pilot 1", droite, 1, 900, 2100, 1200, 0.3, 50, 1, 1, 50, 1250},
        {"window 50, pilot 2: cut back", droite, 1, 900, 2100, 1200, 0.3, 50, 2, 1, 0, 650},
        {"window 50, pilot 3: cut back", droite, 1, 900, 2100, 1200, 0.3, 50, 3, 1, 0, 50},
        {"window 50 from the finish", droite, 1, 900, 2100, 1200, 0.7, 50, 1, 1, 2750, 3950},
        {"mirrored door at 30 % from the second end", gauche, 0, 0, 2100, 900, 0.3, 0, 2, 1, 2350, 3250},
        {"mirrored window 50 after the frame's start, cut back", gauche, 1, 900, 2100, 1200, 0.7, 50, 2, 1, 3350, 4000},
        {"full width", droite, 2, 0, 2100, 123, 0.9, 77, 1, 1, 0, 4000},
        {"wider than the face: cut back", droite, 0, 0, 2100, 5000, 0.5, 0, 2, 1, 0, 4000},
        {"beside the face: refused", droite, 0, 0, 2100, 900, 1.5, 0, 2, 0, 0, 0},
        {"beside the start: refused", droite, 1, 0, 2100, 900, 0.3, 5000, 1, 0, 0, 0},
    };
    for (const auto& t : table) {
        double pts[24], pt[3] = {};
        std::fill(pts, pts + 24, -1.0);
        ASSERT_EQ(calcule_ouverture_complete(0, t.cas, 0, t.allege, t.linteau, t.W, 2 - t.pilote, t.pour, t.dist, pt, n,
                                             t.modf, pts),
                  t.ok)
            << t.quoi;
        if (!t.ok) {
            EXPECT_EQ(std::vector<double>(pts, pts + 24), std::vector<double>(24, -1.0)) << t.quoi;
            continue;
        }
        proche(pts, attendu(t.modf == droite ? 0 : 1, t.x0, t.x1, t.allege, t.linteau), t.quoi);
    }
}

// By point (cas 0 and 3): the fraction taken from the point, and the signed distance added.
TEST_F(Openings, ByPointAndDistance)
{
    const int n = mur();
    const struct {
        int cas;
        double pt[3], dist, x0, x1;
    } table[] = {{0, {1000, 0, 0}, 0, 550, 1450}, {3, {1000, 0, 0}, 300, 850, 1750}, {3, {1000, 0, 0}, -300, 250, 1150}};
    for (const auto& t : table) {
        double pts[24], pt[3] = {t.pt[0], t.pt[1], t.pt[2]};
        ASSERT_EQ(calcule_ouverture_complete(0, t.cas, 1, 0, 2100, 900, 0, 0.9, t.dist, pt, n, 0, pts), 1) << t.cas;
        proche(pts, attendu(0, t.x0, t.x1, 0, 2100), "by point");
    }
}

// A leaning finish end makes face 0 a trapezoid: an opening reaching past it keeps a rectangle
// whose jamb lies on the slanted side at the head's height.
TEST_F(Openings, TrapezoidalFace)
{
    const double a = 10;
    const int n = mur(a);
    double pts[24], pt[3] = {};
    ASSERT_EQ(calcule_ouverture_complete(0, 0, 0, 0, 2100, 1000, 0, 0.95, 0, pt, n, 0, pts), 1);
    const double jambe = 4000 - 2100 * std::tan(a * M_PI / 180);
    proche(pts, attendu(0, 3300, jambe, 0, 2100), "trapezoid");
    // Inside the face the slanted side changes nothing.
    ASSERT_EQ(calcule_ouverture_complete(0, 0, 0, 0, 2100, 900, 0, 0.3, 0, pt, n, 0, pts), 1);
    proche(pts, attendu(0, 750, 1650, 0, 2100), "inside");
}

// A face whose slanted side has no height (a corner on the base line) cannot place the jamb:
// refused, with no division by zero.
TEST_F(Openings, SlantedSideOfNoHeightRefused)
{
    const int n = mur();
    double mat[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0}, ori[3] = {0, 0, 0};
    double ppr[12] = {0, 0, 0, 4000, 0, 0, 4000, 2500, 0, -100, 0, 0};
    double pts[24], pt[3] = {};
    std::fill(pts, pts + 24, -1.0);
    EXPECT_EQ(calcule_ouverture_en_2d(0, 0, 0, 2100, 900, 0, 0.05, 0, n, 0, 0, ppr, mat, ori, pt, pts), 0);
    EXPECT_EQ(std::vector<double>(pts, pts + 24), std::vector<double>(24, -1.0));
    // The same opening inside the face is placed.
    EXPECT_EQ(calcule_ouverture_en_2d(0, 0, 0, 2100, 900, 0, 0.5, 0, n, 0, 0, ppr, mat, ori, pt, pts), 1);
}

// The point of the base edge under the cursor in a top view of the piece's plane: the fraction
// along the measuring edge, beyond its ends on the extension.
TEST_F(Openings, PointUnderTheCursor)
{
    const int n = mur();
    // Window 1 shows plane 0 from above.
    const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    double garde[12];
    memcpy(garde, ma[1], sizeof garde);
    const int plan = np[1];
    memcpy(ma[1], vue, sizeof vue);
    np[1] = 0;
    const struct {
        int modf;
        double x, y;
        double attendu[3];
    } table[] = {{encode_modificateur_bloc(0, 0, 0), 1200, 55, {1200, 0, 0}},
                 {encode_modificateur_bloc(0, 2, 0), 2000, 10, {2000, 0, 0}},  // top edge: the base edge's point
                 {encode_modificateur_bloc(0, 0, 0), 5000, 0, {5000, 0, 0}},
                 {encode_modificateur_bloc(1, 4, 0), 1000, 150, {1000, 200, 0}}};
    for (const auto& t : table) {
        double pt[3] = {t.x, t.y, 0};
        EXPECT_EQ(determine_pt_sur_arete(1, n, t.modf, 0, pt), 1);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(pt[i], t.attendu[i], 1e-9) << t.modf << " " << t.x;
    }
    double pt[3] = {1, 2, 3};
    EXPECT_EQ(determine_pt_sur_arete(1, n, encode_modificateur_bloc(0, 14, 0), 0, pt), 0);
    EXPECT_EQ(std::vector<double>(pt, pt + 3), std::vector<double>({1, 2, 3}));
    memcpy(ma[1], garde, sizeof garde);
    np[1] = plan;
}
