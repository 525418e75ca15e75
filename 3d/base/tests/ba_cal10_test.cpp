// Moving element ends, tangents at a point, quarter and equal splits, polyline loops.
#include "ba_cal_test.h"

#include <cmath>

using namespace caltest;

namespace {

using CalSplit = Cal;

TEST_F(CalSplit, MovingAnEnd)
{
    struct Case {
        const char* what;
        int type, sens, fin;
        int moved;  // index of the point that takes pt, -1 none
    } cases[] = {
        {"arc travelled backwards, beginning: the stored end", 3, 0, 0, 3},
        {"arc travelled backwards, end: the stored start", 3, 0, 1, 0},
        {"arc forwards, beginning: the stored start", 3, 1, 0, 0},
        {"arc forwards, end: the stored end", 3, 1, 1, 3},
        {"segment: fin alone decides", 2, 0, 1, 3},
        {"segment start", 2, 1, 0, 0},
        {"circle: not handled", 6, 1, 0, -1},
    };
    double pt[3] = {7, 8, 9};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec e = arc(0, 0, 1, 0, deg(90)), f = e;
        // The point is stored as given, not brought onto the circle: (7, 8, 9) is far from radius
        // 1. This function writes x and y only, and the 3d one writes z too, so each works on its
        // own copy.
        EXPECT_EQ(limite_elt(c.type, c.sens, e, pt, c.fin), c.moved >= 0 ? 1 : 0);
        EXPECT_EQ(limite_elt_3d(c.type, c.sens, f, pt, c.fin), c.moved >= 0 ? 1 : 0);
        for (int i = 0; i < 9; i++) {
            bool in = c.moved >= 0 && i >= c.moved && i < c.moved + 3;
            double want3 = in ? pt[i - c.moved] : arc(0, 0, 1, 0, deg(90))[i];
            double want2 = in && i - c.moved < 2 ? want3 : arc(0, 0, 1, 0, deg(90))[i];
            EXPECT_EQ(f[i], want3) << i;
            EXPECT_EQ(e[i], want2) << i;
        }
    }
}

TEST_F(CalSplit, TangentAtAPointAndOrderOfTwoPoints)
{
    Rec a = arc(0, 0, 1, 0, deg(180));
    double p[3] = {0, 1, 0}, v[3];
    EXPECT_EQ(tangence_point(3, 1, a, p, v), 1);
    EXPECT_PT3(v, -1, 0, 0, 1e-15);
    EXPECT_EQ(tangence_point(3, 0, a, p, v), 1);
    EXPECT_PT3(v, 1, 0, 0, 1e-15);
    EXPECT_EQ(tangence_point(2, 0, seg(0, 0, 0.5 * kTol, 0), p, v), 0);
    EXPECT_EQ(tangence_point(6, 0, a, p, v), 0);
    EXPECT_PT3(v, 0, 0, 0, 0);

    Rec s = seg(0, 0, 10, 0);
    double q1[3] = {6, 0, 1}, q2[3] = {4, 0, 2};
    // The two points are put in order of distance from the beginning of travel. At 6 and 4 they
    // are exchanged, each taking its z along.
    EXPECT_EQ(choix_point(2, 1, s, q1, q2), 1);
    EXPECT_PT3(q1, 4, 0, 2, 0);
    EXPECT_PT3(q2, 6, 0, 1, 0);
    double t1[3] = {0, 3, 0}, t2[3] = {3, 0, 0};  // at the same distance: exchanged
    EXPECT_EQ(choix_point(2, 1, s, t1, t2), 1);
    EXPECT_PT3(t1, 3, 0, 0, 0);
    // An arc travelled backwards is measured from its stored end.
    double u1[3] = {0.9, 0.1, 0}, u2[3] = {-0.9, 0.1, 0};
    // The stored end is (-1, 0), so the point at x = -0.9 is the nearer one and comes first.
    EXPECT_EQ(choix_point(3, 0, a, u1, u2), 1);
    EXPECT_PT2(u1, -0.9, 0.1, 0);
    EXPECT_EQ(choix_point(6, 0, a, u1, u2), 0);
}

// Angles in degrees of the ends of piece k.
void expect_piece(const double* p, double from, double to)
{
    auto ang = [&](const double* q) { return angle(q[0] - p[6], q[1] - p[7]) * 180 / piC; };
    EXPECT_NEAR(ang(p), from == 360 ? 0 : from, 1e-9);
    EXPECT_NEAR(ang(p + 3), to == 360 ? 0 : to, 1e-9);
}

TEST_F(CalSplit, QuarterPointSplit)
{
    Rec a = arc(2, 1, 3, deg(45), deg(300));
    TR9 piece;
    int n = -1;
    const double ends[5] = {45, 90, 180, 270, 300};
    for (int k = 0; k < 4; k++) {
        // The cuts fall at 90, 180 and 270 degrees, giving four pieces numbered from 0. The total
        // n comes back with each piece, so a caller can learn it from the first call.
        EXPECT_EQ(cadran_cercle(k, a, piece, &n), 1);
        EXPECT_EQ(n, 4);
        expect_piece(piece, ends[k], ends[k + 1]);
    }
    EXPECT_EQ(cadran_cercle(4, a, piece, &n), 0);  // no such piece

    TR9 t[5];
    EXPECT_EQ(decoupe_cercle(a, 1, t, &n), 1);
    EXPECT_EQ(n, 4);
    for (int k = 0; k < 4; k++)
        expect_piece(t[k], ends[k], ends[k + 1]);
    // A sens of 0 reverses the order of the pieces but not the pieces themselves: each still runs
    // from its smaller angle to its larger one.
    EXPECT_EQ(decoupe_cercle(a, 0, t, &n), 1);
    for (int k = 0; k < 4; k++)
        expect_piece(t[3 - k], ends[k], ends[k + 1]);

    cadran_cercle(0, arc(0, 0, 1, deg(45), deg(45)), piece, &n);
    // Starting at 45 degrees, the four quarter points cut the turn into five pieces. Starting at
    // 0, one cut coincides with the start and four remain.
    EXPECT_EQ(n, 5);  // a closed arc is a full circle
    cadran_cercle(0, arc(0, 0, 1, 0, 0), piece, &n);
    EXPECT_EQ(n, 4);
    cadran_cercle(0, arc(0, 0, 0.5 * kTol, 0, 1), piece, &n);
    EXPECT_EQ(n, 0);
    // A start within tolC before 90 degrees makes no piece up to 90 degrees.
    double r = 2, e = 0.5 * kTol / r;
    // The start is 0.5 * kTol of arc length short of 90 degrees, which leaves the pieces up to 180
    // and then up to 200.
    cadran_cercle(0, arc(0, 0, r, deg(90) - e, deg(200)), piece, &n);
    EXPECT_EQ(n, 2);
}

TEST_F(CalSplit, HelixKeepsItsSlope)
{
    Rec h = arc(0, 0, 1, 0, piC);
    h[5] = 4;
    TR9 piece;
    int n;
    EXPECT_EQ(cadran_cercle(0, h, piece, &n), 1);
    EXPECT_EQ(n, 2);
    // Half the sweep takes half the rise of 4. The centre's z is the middle of the piece's own
    // ends, (0 + 2) / 2 = 1.
    EXPECT_NEAR(piece[5], 2, 1e-12);
    EXPECT_NEAR(piece[8], 1, 1e-12);
    EXPECT_EQ(cadran_cercle(1, h, piece, &n), 1);
    EXPECT_NEAR(piece[2], 2, 1e-12);
    EXPECT_NEAR(piece[5], 4, 1e-12);
}

TEST_F(CalSplit, ATinyArcAcrossAQuarterPointStaysOnePiece)
{
    // Between tolC and 2 tolC long and straddling 90 degrees: the tolerance taken off both
    // ends would leave no piece at all.
    double r = 1, e = 0.75 * kTol;
    TR9 piece;
    int n = -1;
    Rec a = arc(0, 0, r, deg(90) - e, deg(90) + e);
    EXPECT_EQ(cadran_cercle(0, a, piece, &n), 1);
    EXPECT_EQ(n, 1);
    // Exact equality is expected, so the record is handed back as it is and not rebuilt from its
    // angles, which could round.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(piece[i], a[i]);
}

TEST_F(CalSplit, EqualSplit)
{
    Rec q = arc(1, 1, 2, 0, piC / 2);
    q[5] = 3;
    double r, a0, a1, da;
    rayon_angles_cercle(q, &r, &a0, &a1, &da);
    TR9 t[3];
    // The radius and angles must be those of the same arc, hence the rayon_angles_cercle call
    // before it. Success is 0 here, but 1 in cadran_cercle and decoupe_cercle.
    EXPECT_EQ(decoupe_arc_en_n_arc(q, r, a0, a1, da, 3, t), 0);
    for (int k = 0; k < 3; k++) {
        expect_piece(t[k], 30 * k, 30 * (k + 1));
        EXPECT_NEAR(t[k][2], k, 1e-12);
        EXPECT_NEAR(t[k][5], k + 1, 1e-12);
        EXPECT_NEAR(t[k][8], k + 0.5, 1e-12);
        EXPECT_PT2(t[k] + 6, 1, 1, 0);
    }
    TR9 one[1];
    // With one piece the record is copied whole, including the stored z of the centre.
    EXPECT_EQ(decoupe_arc_en_n_arc(q, r, a0, a1, da, 1, one), 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(one[0][i], q[i]);
}

TEST_F(CalSplit, LoopsOfAPolyline)
{
    double loop[15] = {0, 0, 0, 4, 0, 0, 4, 2, 0, 2, -1, 0, 6, -1, 0};
    int bit[5] = {1, 1, 1, 1, 1};
    // The side from (4, 2) to (2, -1) crosses the first side at about (2.67, 0). Points 1 and 2
    // form the loop between the two passages and are cleared; the flags must be set to 1
    // beforehand.
    EXPECT_EQ(gestion_collision_2d(5, loop, bit), 0);
    const int want[5] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(bit[i], want[i]) << i;

    double square[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    int sb[5] = {1, 1, 1, 1, 1};
    // The last point repeats the first, but closing a polyline is not a crossing, so nothing is
    // cleared.
    gestion_collision_2d(5, square, sb);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(sb[i], 1) << i;

    double dup[12] = {0, 0, 0, 1, 0, 0, 1, 0.5 * kTol, 0, 2, 0, 0};
    int db[4] = {1, 1, 1, 1};
    gestion_collision_2d(4, dup, db);
    EXPECT_EQ(db[2], 0);  // a repeat of the point before it
    EXPECT_EQ(db[1] + db[3], 2);
}

}  // namespace
