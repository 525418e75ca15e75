// Space vectors, tests, extents, plane frames, plane intersections and sagitta thinning.
#include "ba_cal_test.h"

#include <cmath>
#include <vector>

using namespace caltest;

namespace {

using CalSpace = Cal;
using CalFrames = Cal;

TEST_F(CalSpace, LengthsAndVectors)
{
    Rec s = line3(0, 0, 0, 1, 2, 2);
    EXPECT_DOUBLE_EQ(longueur_3d(2, s), 3.0);
    EXPECT_DOUBLE_EQ(longueur_3d(101, s), 3.0);  // a curve by its chord
    Rec a = arc(0, 0, 1, 0, deg(90));
    // A record holds start, end and centre as three x, y, z triples, so a[5] is the z of the end.
    // Measured as a helix, the arc would be sqrt((pi/2)^2 + 10^2), about 10.12 long, far from the
    // pi/2 expected.
    a[5] = 10;
    EXPECT_NEAR(longueur_3d(3, a), piC / 2, 1e-12);  // z ignored
    EXPECT_EQ(longueur_3d(9, s), 0.0);
    double poly[9] = {0, 0, 0, 3, 4, 0, 3, 4, 2};
    EXPECT_DOUBLE_EQ(longueur_poly(3, poly), 7.0);
    EXPECT_EQ(longueur_poly(1, poly), 0.0);

    double p[3] = {1, 1, 1}, v[3] = {9, 9, 9};
    EXPECT_EQ(vect_norme_3d(p, p, v), 0);
    EXPECT_PT3(v, 0, 0, 0, 0);
    double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3];
    EXPECT_EQ(vect_3d(x, y, z), 1.0);
    EXPECT_PT3(z, 0, 0, 1, 0);
    // Here x is both read and overwritten. Storing x[0] = 0 before forming the third component
    // x[0] * y[1] - x[1] * y[0] would turn that component into 0 instead of 1.
    EXPECT_EQ(vect_3d(x, y, x), 1.0);  // the output may be an input
    EXPECT_PT3(x, 0, 0, 1, 0);
    double o[3] = {0, 0, 0}, n[3];
    double q1[3] = {2, 0, 0}, q2[3] = {0, 3, 0};
    EXPECT_EQ(calcule_normale_normee(o, q1, q2, n), 1);
    EXPECT_PT3(n, 0, 0, 1, 1e-15);
    EXPECT_EQ(calcule_normale_normee(o, q1, q1, n), 0);
    // r lies off the line, so only its projection on o-q1 counts: (2 * 1) / (2 * 2) = 0.5.
    double r[3] = {1, 5, 5};
    EXPECT_DOUBLE_EQ(calcule_pourcentage_3d(o, q1, r), 0.5);
}

TEST_F(CalSpace, AlignmentAndCoincidence)
{
    double same[9] = {0, 0, 0, 0, 0, 0, 3, 1, 2};
    EXPECT_EQ(test_colinearite_3d(same, 1e-6), 1);
    double line[9] = {0, 0, 0, 1, 1, 1, -2, -2, -2};
    EXPECT_EQ(test_colinearite_3d(line, 1e-6), 1);
    double bent[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    EXPECT_EQ(test_colinearite_3d(bent, 1e-6), 0);
    // The right angle is looked for at the first point. The vectors from it give a dot product of
    // 0 here, but 1 for bent, whose right angle sits at its second point.
    double right[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(test_perpendicularite_3d(right), 1);
    EXPECT_EQ(test_perpendicularite_3d(bent), 0);
    double a[3] = {1, 1, 1}, b[3] = {1, 1, 1 + 0.5 * kTol}, c[3] = {1, 1, 1 + 2 * kTol};
    EXPECT_EQ(test_pts_confondu(a, b), 1);
    EXPECT_EQ(test_pts_confondu(a, c), 0);
    double t1[3] = {1, 0, 0}, t2[3] = {-3, 0.5 * kTol / 3, 0}, t3[3] = {0, 1, 0};
    EXPECT_EQ(test_elts_tangent(t1, t2), 1);
    EXPECT_EQ(test_elts_tangent(t1, t3), 0);
}

TEST_F(CalSpace, ExtentOfPointLists)
{
    double rational[8] = {2, 4, 6, 2, -1, 0, 1, 0};  // a weight of 0 leaves the point as it is
    double mn[3], mx[3];
    // The dimension comes before the count: two points of four values here, three points of two
    // values below. The first point is divided by its weight, (2, 4, 6) / 2 = (1, 2, 3).
    EXPECT_EQ(min_max_liste_pts(4, 2, rational, mn, mx), 0);
    EXPECT_PT3(mn, -1, 0, 1, 0);
    EXPECT_PT3(mx, 1, 2, 3, 0);
    double pts[6] = {1, 5, 2, 3, -1, 0};
    EXPECT_EQ(min_max_liste_pts(2, 3, pts, mn, mx), 0);
    EXPECT_PT2(mn, -1, 0, 0);
    EXPECT_PT2(mx, 2, 5, 0);
    double box[6];
    EXPECT_EQ(cal_max_min_liste_points(2, rational, 1, box), 0);
    EXPECT_PT3(box, -1, 0, 1, 0);
    EXPECT_PT3(box + 3, 1, 2, 3, 0);
    // An empty list leaves the box inverted, minimum above maximum, so a later min/max update with
    // a first point replaces both bounds.
    EXPECT_EQ(cal_max_min_liste_points(0, rational, 0, box), 0);
    EXPECT_EQ(box[0], infiniC);
    EXPECT_EQ(box[3], -infiniC);
}

TEST_F(CalFrames, FrameOfThreePoints)
{
    double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, m[9];
    EXPECT_EQ(matrice_plan_3pts_3d(o, y, x, m), 1);
    double e1[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], e1[i], 1e-15);
    // The third point gives the first axis, and third cross second gives the normal. Swapping x
    // and y therefore makes y the first axis and turns the normal to -z, while the frame stays
    // right-handed.
    EXPECT_EQ(matrice_plan_3pts_3d(o, x, y, m), 1);
    double e2[9] = {0, 1, 0, 1, 0, 0, 0, 0, -1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], e2[i], 1e-15);
    double far[3] = {2, 0, 0};
    EXPECT_EQ(matrice_plan_3pts_3d(o, x, far, m), 0);  // aligned
    EXPECT_EQ(matrice_plan_3pts_3d(o, o, x, m), 0);
    EXPECT_EQ(matrice_plan_3pts_homothetie_3d(o, y, x, 2, 3, 4, m), 1);
    EXPECT_PT3(m, 2, 0, 0, 1e-15);
    EXPECT_PT3(m + 3, 0, 3, 0, 1e-15);
    EXPECT_PT3(m + 6, 0, 0, 4, 1e-15);
}

TEST_F(CalFrames, CentroidAndCoplanarity)
{
    double a[3] = {0, 0, 0}, b[3] = {3, 0, 0}, c[3] = {0, 3, 0}, g[3];
    EXPECT_EQ(affecte_centre_triangle_3d(a, b, c, g), 1);
    EXPECT_PT3(g, 1, 1, 0, 1e-14);
    double t[3] = {1, 2, 5}, u[3] = {4, -1, 2}, w[3] = {0, 7, 3};
    EXPECT_EQ(affecte_centre_triangle_3d(t, u, w, g), 1);
    EXPECT_PT3(g, 5.0 / 3, 8.0 / 3, 10.0 / 3, 1e-13);
    // Two equal corners make a flat triangle. The result is then zeros, not the plain mean (2, 0,
    // 0).
    EXPECT_EQ(affecte_centre_triangle_3d(a, b, b, g), 0);
    EXPECT_PT3(g, 0, 0, 0, 0);

    double up[3] = {1, 1, 2}, out[3];
    // A return of 1 means that the point was off the plane and out holds its projection; 0 means
    // it was already in it. test_coplanearite_8_points below answers the other way round: 1 when
    // the points are coplanar.
    EXPECT_EQ(calcul_coplanearite_4_points(a, b, c, up, out), 1);
    EXPECT_PT3(out, 1, 1, 0, 1e-15);
    double in[3] = {1, 1, 0};
    EXPECT_EQ(calcul_coplanearite_4_points(a, b, c, in, out), 0);
    EXPECT_PT3(out, 1, 1, 0, 0);
    double p[5][3] = {{5, 5, 0}, {-1, 2, 0}, {0, 0, 0.5 * kTol}, {9, 9, 0}, {1, 1, 0}};
    EXPECT_EQ(test_coplanearite_8_points(a, b, c, p[0], p[1], p[2], p[3], p[4]), 1);
    p[3][2] = 2 * kTol;
    EXPECT_EQ(test_coplanearite_8_points(a, b, c, p[0], p[1], p[2], p[3], p[4]), 0);
}

TEST_F(CalFrames, LineAndPlane)
{
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, p[3];
    // The record runs from z = 1 to z = 2 and never touches z = 0. The hit at (1, 1, 0) shows that
    // it is taken as an unbounded line.
    EXPECT_EQ(dintp(a, b, c, line3(1, 1, 1, 1, 1, 2), p), 1);
    EXPECT_PT3(p, 1, 1, 0, 1e-14);
    EXPECT_EQ(dintp(a, b, c, line3(1, 1, 1, 2, 1, 1), p), 0);
    EXPECT_PT3(p, 0, 0, 0, 0);
    double s[3] = {0, 0, 2}, t[3] = {1, 0, 3}, u[3] = {0, 1, 2};  // the plane z = 2 + x
    EXPECT_EQ(dintp(s, t, u, line3(0, 0, 0, 0, 0, 1), p), 1);
    EXPECT_PT3(p, 0, 0, 2, 1e-14);
}

TEST_F(CalFrames, TwoPlanes)
{
    double mat1[9], mat2[9], o1[3] = {0, 0, 1}, o2[3] = {0, 0, 0}, dro[6];
    double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    matrice_plan_3pts_3d(zero, y, x, mat1);  // z = 1 in its own frame
    matrice_plan_3pts_3d(zero, z, x, mat2);  // the x-z plane
    EXPECT_EQ(pintp_3d(mat1, mat2, o1, o2, dro), 1);
    // The common line is y = 0, z = 1, yet its z is 0 here: the result is given in the first
    // plane's own frame, whose origin o1 lies at z = 1.
    EXPECT_EQ(dro[2], 0.0);
    double d[3] = {dro[3] - dro[0], dro[4] - dro[1], dro[5] - dro[2]};
    EXPECT_GT(norme_3d(d), kTol);
    EXPECT_EQ(pintp_3d(mat1, mat1, o1, o2, dro), 0);  // parallel planes
}

TEST_F(CalFrames, ChangeOfFrame)
{
    double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o1[3] = {0, 0, 0};
    double m2[9], o2[3] = {1, 2, 3};
    mat_dir1(0.3, 0.5, 0.2, m2);
    // A point of frame 2: its local (x2, y2) and frame 1's z1 give x1, y1, z2 back.
    double c[3] = {0.7, -1.1, 0.4}, P[3];
    // The columns of m2 are the axes of frame 2, so P = o2 + m2 * c. Frame 1 is the identity at
    // the origin, which makes P its coordinates as well and gives the expected x1 and y1.
    for (int k = 0; k < 3; k++)
        P[k] = o2[k] + m2[3 * k] * c[0] + m2[3 * k + 1] * c[1] + m2[3 * k + 2] * c[2];
    double x1, y1, z2;
    EXPECT_EQ(calcul_x1_y1_z2_3d(c[0], c[1], P[2], &x1, &y1, &z2, id, o1, m2, o2), 1);
    EXPECT_NEAR(x1, P[0], 1e-13);
    EXPECT_NEAR(y1, P[1], 1e-13);
    EXPECT_NEAR(z2, c[2], 1e-13);
    double side[9] = {1, 0, 0, 0, 0, 1, 0, 1, 0};  // third column of frame 2 along y
    // With m2[8] = 0, moving along the third axis of frame 2 does not change z1, so z2 cannot be
    // found from it.
    EXPECT_EQ(calcul_x1_y1_z2_3d(0, 0, 0, &x1, &y1, &z2, id, o1, side, o2), 0);
}

TEST_F(CalFrames, HorizontalDirectionOfAView)
{
    double m[9], vt[3];
    mat_dir2(0.3, 0.9, -0.4, m);
    EXPECT_EQ(calcul_ang_grand_foyer(m, vt), 1);
    EXPECT_NEAR(vt[0] * m[2] + vt[1] * m[5], 0.0, 1e-14);
    EXPECT_EQ(vt[2], 0.0);
    // With mat[5] near zero the direction still makes cos t mat[2] + sin t mat[5] vanish.
    double n[9] = {0, 0.6, 0.8, 1, 0, 0, 0, 0.8, -0.6};
    // Here mat[2] = 0.8 and mat[5] = 0, so the direction must lie along y. A quotient with mat[5]
    // as its divisor would break down.
    EXPECT_EQ(calcul_ang_grand_foyer(n, vt), 1);
    EXPECT_NEAR(vt[0] * n[2] + vt[1] * n[5], 0.0, 1e-14);
    double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Both mat[2] and mat[5] are 0, so any horizontal direction would fit and none is chosen.
    EXPECT_EQ(calcul_ang_grand_foyer(flat, vt), 0);
}

TEST_F(CalFrames, SagittaThinning)
{
    std::vector<double> line;
    for (int i = 0; i < 6; i++)
        line.insert(line.end(), {double(i), 2.0 * i, 0.0});
    int bit[6], n = -1;
    EXPECT_EQ(trie_liste_pts_fleche(line.data(), 6, 1e-6, bit, &n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(bit[0] + bit[5], 2);
    // A zero sagitta drops nothing, even though these points are exactly aligned.
    EXPECT_EQ(trie_liste_pts_fleche(line.data(), 6, 0.0, bit, &n), 1);
    EXPECT_EQ(n, 6);

    // Points of a unit circle: every dropped point lies within the sagitta of the chord
    // between the kept points around it.
    const int N = 40;
    std::vector<double> c;
    for (int i = 0; i < N; i++)
        c.insert(c.end(), {std::cos(deg(4.0 * i)), std::sin(deg(4.0 * i)), 0.0});
    int keep[N];
    const double fl = 0.01;
    // Points lie 4 degrees apart. A chord over four steps has a sagitta of 1 - cos(8 deg), about
    // 0.0097, and one over five steps about 0.0152, so runs of points can be dropped, but not long
    // ones.
    EXPECT_EQ(trie_liste_pts_fleche(c.data(), N, fl, keep, &n), 1);
    EXPECT_GT(n, 2);
    EXPECT_LT(n, N);
    int prev = 0;
    for (int i = 1; i < N; i++) {
        if (!keep[i])
            continue;
        for (int j = prev + 1; j < i; j++)
            EXPECT_LE(dist_3pts_courbe(&c[3 * prev], &c[3 * j], &c[3 * i]), fl + 1e-12);
        prev = i;
    }
}

TEST_F(CalFrames, DistanceToAChordInThePlaneOfThreePoints)
{
    double a[3] = {0, 0, 5}, b[3] = {1, 1, 6}, c[3] = {2, 0, 5}, copy[3] = {1, 1, 6};
    EXPECT_NEAR(dist_3pts_courbe(a, b, c), std::sqrt(2.0), 1e-14);
    EXPECT_PT3(b, copy[0], copy[1], copy[2], 0);  // unchanged
    double d[3] = {1, 0, 5};
    EXPECT_EQ(dist_3pts_courbe(a, d, c), 0.0);
}

}  // namespace
