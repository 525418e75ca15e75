// Moves of element records, matrices and the Euler angles of machine axes.
#include "ba_cal_test.h"

#include <cmath>
#include <random>

using namespace caltest;

namespace {

using CalMoves = Cal;
using CalMatrices = Cal;
using CalEuler = Cal;

TEST_F(CalMoves, RotationInThePlane)
{
    Rec s = seg(1, 0, 2, 0, 3, 4);
    double o[3] = {0, 0, 0};
    EXPECT_EQ(rotat2d(o, piC / 2, 2, s), 1);
    EXPECT_PT3(s.v, 0, 1, 3, 1e-15);
    EXPECT_PT3(s.v + 3, 0, 2, 4, 1e-15);
    Rec c = circle(1, 0, 1);  // type 6 turns start, end and centre
    EXPECT_EQ(rotat2d(o, piC, 6, c), 1);
    EXPECT_PT2(c.v + 6, -1, 0, 1e-15);
    EXPECT_PT2(c.v, -1, -1, 1e-15);
}

TEST_F(CalMoves, MirrorInThePlane)
{
    Rec axe = seg(0, 0, 1, 0);
    double p[3] = {2, 3, 5};
    EXPECT_EQ(sym2d(axe, 1, p), 0);
    EXPECT_PT3(p, 2, -3, 5, 1e-15);

    Rec a = arc(0, 1, 1, 0, deg(90));  // start (1, 1), end (0, 2)
    EXPECT_EQ(sym2d(axe, 3, a), 0);
    // Mirrored and exchanged: still counter-clockwise, from (0, -2) to (1, -1).
    EXPECT_PT2(a.v, 0, -2, 1e-15);
    EXPECT_PT2(a.v + 3, 1, -1, 1e-15);
    EXPECT_PT2(a.v + 6, 0, -1, 1e-15);

    // A rectangle keeps its corners in order: start and centre exchange, the end follows.
    Rec r = seg(0, 1, 2, 3);
    r[6] = 2, r[7] = 1;
    EXPECT_EQ(sym2d(axe, 9, r), 0);
    EXPECT_PT2(r.v, 2, -1, 1e-15);
    EXPECT_PT2(r.v + 6, 0, -1, 1e-15);
    EXPECT_PT2(r.v + 3, 0, -3, 1e-15);

    Rec nul = seg(1, 1, 1, 1);
    double q[3] = {2, 3, 0};
    EXPECT_EQ(sym2d(nul, 1, q), 66);
    EXPECT_PT2(q, 2, 3, 0);
}

TEST_F(CalMoves, TranslationAndScaling)
{
    Rec t;
    for (int i = 0; i < 9; i++)
        t[i] = i;
    double v[3] = {1, 1, 1};
    EXPECT_EQ(translation(v, 26, t), 1);  // a text: x and y only
    for (int k = 0; k < 3; k++)
        EXPECT_PT3(t.v + 3 * k, 3 * k + 1, 3 * k + 2, 3 * k + 2, 0);

    Rec s = seg(1, 1, 2, 2, 1, 2);
    double o[3] = {0, 0, 0};
    EXPECT_EQ(homothetie(o, 2, 2, s), 1);
    EXPECT_PT3(s.v, 2, 2, 2, 0);
    EXPECT_PT3(s.v + 3, 4, 4, 4, 0);

    Rec tx = seg(1, 1, 2, 2, 3, 4);
    tx[6] = 5, tx[7] = 5, tx[8] = 7;
    double c[3] = {1, 1, 1};
    EXPECT_EQ(homothetie(c, 2, 26, tx), 1);
    EXPECT_PT3(tx.v, 1, 1, 6, 0);  // the z of start and end only multiplied
    EXPECT_PT3(tx.v + 3, 3, 3, 8, 0);
    EXPECT_PT3(tx.v + 6, 9, 9, 7, 0);

    Rec d = seg(1, 1, 2, 2, 3, 4);
    EXPECT_EQ(homothetie_dir_xyz(1, c, 3, 2, d), 1);
    EXPECT_PT3(d.v, 1, 1, 3, 0);
    EXPECT_PT3(d.v + 3, 2, 4, 4, 0);
}

TEST_F(CalMoves, RotationAboutAnAxisInSpace)
{
    struct Case {
        const char* what;
        Rec axis;
        double x, y, z;
    } cases[] = {
        {"right-handed about +z", line3(0, 0, 0, 0, 0, 1), 0, 1, 0},
        {"about -z", line3(0, 0, 1, 0, 0, 0), 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {1, 0, 0};
        int ierr = 5;
        EXPECT_EQ(rotat3d(c.axis, piC / 2, 1, p, &ierr), 1);
        EXPECT_EQ(ierr, 0);
        EXPECT_PT3(p, c.x, c.y, c.z, 1e-14);
    }
    // A point on the axis stays; the others keep their distance to it and their height
    // along it.
    Rec axis = line3(1, 1, 1, 2, 2, 2);
    Rec pts = line3(1.5, 1.5, 1.5, 1, 2, 3);
    double before = pdistd_3d(pts.v + 3, axis, 0);
    double u[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    double h0 = (pts[3] + pts[4] + pts[5]) * u[0];
    int ierr = 0;
    EXPECT_EQ(rotat3d(axis, 2.0, 2, pts, &ierr), 1);
    EXPECT_PT3(pts.v, 1.5, 1.5, 1.5, 1e-14);
    EXPECT_NEAR(pdistd_3d(pts.v + 3, axis, 0), before, 1e-12);
    EXPECT_NEAR((pts[3] + pts[4] + pts[5]) * u[0], h0, 1e-12);
    double q[3] = {1, 0, 0};
    EXPECT_EQ(rotat3d(line3(1, 1, 1, 1, 1, 1), 1.0, 1, q, &ierr), 1);
    EXPECT_EQ(ierr, -1);
    EXPECT_PT3(q, 1, 0, 0, 0);
}

TEST_F(CalMoves, MirrorInSpaceChangesOnlyTheCountedPoints)
{
    double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 1};
    Rec r;
    r[2] = 3, r[5] = 8;
    EXPECT_EQ(sym3d(id, o, 1, r), 1);
    EXPECT_PT3(r.v, 0, 0, -1, 1e-15);
    EXPECT_EQ(r[5], 8.0);
}

TEST_F(CalMatrices, ProductsAndImages)
{
    double a[9], b[9], ab[9], alias[9];
    mat_dir2(0.3, -0.7, 1.1, a);
    mat_dir1(1.2, 0.4, -2.0, b);
    mat_pro(a, b, ab);  // ab = b a
    for (int i = 0; i < 9; i++)
        alias[i] = a[i];
    mat_pro(alias, b, alias);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(alias[i], ab[i]);
    double p[3] = {1, 2, 3}, q[3], r[3];
    // (p b) a = p (b a)
    mat_coo(b, p, q);
    mat_coo(a, q, q);
    mat_coo(ab, p, r);
    EXPECT_PT3(q, r[0], r[1], r[2], 1e-14);

    double rz[9];
    mat_dir1(0.5, 0, 0, rz);
    double expect[9] = {std::cos(0.5), std::sin(0.5), 0, -std::sin(0.5), std::cos(0.5), 0,
                        0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(rz[i], expect[i], 1e-15);
}

TEST_F(CalMatrices, EulerMatricesAreRotationsAndTheirInversesTransposes)
{
    int (*dir[3])(double, double, double, double*) = {mat_dir1, mat_dir2, mat_dir3};
    int (*inv[3])(double, double, double, double*) = {mat_inv1, mat_inv2, mat_inv3};
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k + 1);
        double m[9], mi[9], mm[9];
        dir[k](0.4, 1.3, -0.8, m);
        inv[k](0.4, 1.3, -0.8, mi);
        EXPECT_NEAR(mat_det(m), 1.0, 1e-14);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_EQ(mi[3 * i + j], m[3 * j + i]);
        int ierr = 0;
        mat_moins1(m, mm, &ierr);
        EXPECT_EQ(ierr, 0);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(mm[i], mi[i], 1e-14);
    }
}

TEST_F(CalMatrices, SingularMatrices)
{
    double z[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1}, out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    int ierr = 0;
    EXPECT_EQ(mat_moins1(z, out, &ierr), 1);
    EXPECT_EQ(ierr, -20000);
    EXPECT_EQ(out[0], 7.0);
    double x[3] = {5, 5, 5}, b[3] = {1, 2, 3};
    EXPECT_EQ(resolution_mat_3pts(z, x, b), 0);
    EXPECT_EQ(x[0], 5.0);
    double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(resolution_mat_3pts(id, x, b), 1);
    EXPECT_PT3(x, 1, 2, 3, 0);
    double m[9];
    mat_dir3(0.3, 0.9, 1.7, m);
    EXPECT_EQ(resolution_mat_3pts(m, x, b), 1);
    double back[3];
    mat_coo(m, x, back);  // x m = b
    EXPECT_PT3(back, 1, 2, 3, 1e-14);
}

TEST_F(CalEuler, HorizontalPlane)
{
    Rec t = seg(0, 0, 1, 0, 5, 5);
    t[6] = 0, t[7] = 1, t[8] = 5;  // counter-clockwise seen from above
    double p1, t1, p2, t2;
    EXPECT_EQ(determinepsiteta_euler(t, &p1, &t1, &p2, &t2, 1, 1), 0);
    EXPECT_EQ(p1, 0.0);
    EXPECT_EQ(t1, 0.0);
    EXPECT_EQ(p2, 0.0);
    EXPECT_EQ(t2, 0.0);
    EXPECT_EQ(determinepsiteta_euler(t, &p1, &t1, &p2, &t2, 1, -1), 0);
    EXPECT_EQ(t1, piC);
    EXPECT_EQ(t2, piC);
}

TEST_F(CalEuler, AlignedPointsAndOutputsWithoutSolution)
{
    Rec t = line3(0, 0, 0, 1, 1, 1);
    t[6] = 2, t[7] = 2, t[8] = 2;
    double p1, t1, p2, t2;
    EXPECT_EQ(determinepsiteta_euler(t, &p1, &t1, &p2, &t2, 1, 1), -11012);
    EXPECT_EQ(p1, 4 * piC);
    EXPECT_EQ(t2, 4 * piC);
}

TEST_F(CalEuler, IdentityForTheZXZConvention)
{
    double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, m1[9], m2[9];
    double p1, t1, p2, t2;
    int nb = -1;
    EXPECT_EQ(generalisepsiteta_euler(3, id, &nb, &p1, &t1, m1, &p2, &t2, m2), 0);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(p1, 0.0);
    EXPECT_EQ(t1, 0.0);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m1[i], id[i], 1e-15);
}

// A rotation matrix from a random unit quaternion, rows = the rotated axes.
void random_rotation(std::mt19937& g, double* m)
{
    std::normal_distribution<double> n;
    double q[4];
    double l = 0;
    for (double& c : q) {
        c = n(g);
        l += c * c;
    }
    l = std::sqrt(l);
    double w = q[0] / l, x = q[1] / l, y = q[2] / l, z = q[3] / l;
    double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                   2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                   2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    for (int i = 0; i < 9; i++)
        m[i] = r[i];
}

TEST_F(CalEuler, RandomRotationsRoundTripForEveryConvention)
{
    std::mt19937 g(20240517);
    int checked = 0, twofold = 0;
    for (int cas = 1; cas <= 6; cas++) {
        for (int trial = 0; trial < 400; trial++) {
            double R[9];
            random_rotation(g, R);
            double m1[9], m2[9], p1, t1, p2, t2;
            int nb = -1;
            int k = generalisepsiteta_euler(cas, R, &nb, &p1, &t1, m1, &p2, &t2, m2);
            SCOPED_TRACE(::testing::Message() << "cas " << cas << " trial " << trial);
            ASSERT_EQ(k, 0);
            ASSERT_GE(nb, 1);
            ASSERT_LE(nb, 2);
            // Near a horizontal plane the search answers within tolC of the normal.
            const double* rows = R;
            double tol = 1e-9;
            for (int i = 0; i < 2; i++)
                for (int j = 0; j < 3; j++)
                    if (std::fabs(rows[3 * i + j]) < 3 * kTol)
                        tol = 3 * kTol;
            for (int s = 0; s < nb; s++) {
                const double* m = s == 0 ? m1 : m2;
                double psi = s == 0 ? p1 : p2, teta = s == 0 ? t1 : t2;
                EXPECT_GE(psi, -kTol);
                EXPECT_LE(psi, 2 * piC + kTol);
                EXPECT_GE(teta, -kTol);
                EXPECT_LE(teta, 2 * piC + kTol);
                // The solution's matrix has the rotation's z axis as its own.
                for (int j = 0; j < 3; j++)
                    EXPECT_NEAR(m[6 + j], R[6 + j], tol) << "solution " << s;
                EXPECT_NEAR(mat_det(m), 1.0, 1e-12);
                checked++;
            }
            if (nb == 2) {
                twofold++;
                EXPECT_FALSE(std::fabs(p1 - p2) < kTol && std::fabs(t1 - t2) < kTol);
            }
        }
    }
    EXPECT_GT(twofold, checked / 3);  // both machine solutions are found, not only one
}

}  // namespace
