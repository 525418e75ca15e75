// Moves of element records, matrices and the Euler angles of machine axes.
#include "ba_cal_test.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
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

namespace {

using P = std::array<double, 3>;

P rodrigues(const P& p, const double* o, const double* e, double ang)
{
    P u{e[0] - o[0], e[1] - o[1], e[2] - o[2]};
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u)
        c /= l;
    const P w{p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double d = u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
    const P x{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    P r;
    for (int c = 0; c < 3; c++)
        r[c] = o[c] + w[c] * std::cos(ang) + x[c] * std::sin(ang) + u[c] * d * (1 - std::cos(ang));
    return r;
}

#ifdef ZV_SANITIZE
constexpr int kGarde = 0;  // the sanitizers see any step past the nine doubles
#else
constexpr int kGarde = 9;  // without them, the doubles past the record must stay as they were
#endif

// Each text type through each space move, on a record of exactly its three points (nine
// doubles on the heap): the three points move as worked out here, one by one.
TEST(CalMovesOfTexts, TheThreePointsOfATextRecordMoveAndNothingPastThem)
{
    caltest::start_up_tolerances();
    std::mt19937 g(141);
    std::uniform_real_distribution<double> u(-10, 10);
    using Attendu = std::function<P(const P&)>;
    struct Move {
        const char* nom;
        std::function<Attendu(double* rec, int type)> fait;
    };
    const Move moves[] = {
        {"homothetie_dir_xyz",
         [&](double* rec, int type) -> Attendu {
             const int dir = static_cast<int>(g() % 3);
             const double pce[3] = {u(g), u(g), u(g)}, f = u(g);
             EXPECT_EQ(homothetie_dir_xyz(dir, pce, f, type, rec), 1);
             return [=](const P& p) {
                 P r = p;
                 r[dir] = pce[dir] + f * (p[dir] - pce[dir]);
                 return r;
             };
         }},
        {"image",
         [&](double* rec, int type) -> Attendu {
             std::array<double, 9> m;
             for (double& c : m)
                 c = u(g);
             const double t[3] = {u(g), u(g), u(g)};
             EXPECT_EQ(image(m.data(), t, type, rec), 1);
             return [=](const P& p) {
                 P r;
                 for (int k = 0; k < 3; k++)
                     r[k] = p[0] * m[k] + p[1] * m[3 + k] + p[2] * m[6 + k] + t[k];
                 return r;
             };
         }},
        {"rotat3d",
         [&](double* rec, int type) -> Attendu {
             const std::array<double, 6> axe{u(g), u(g), u(g), u(g), u(g), u(g)};
             const double ang = u(g);
             int ierr = 7;
             EXPECT_EQ(rotat3d(axe.data(), ang, type, rec, &ierr), 1);
             EXPECT_EQ(ierr, 0);
             return [=](const P& p) { return rodrigues(p, axe.data(), axe.data() + 3, ang); };
         }},
        {"sym3d",
         [&](double* rec, int type) -> Attendu {
             std::array<double, 9> m;
             random_rotation(g, m.data());
             const double o[3] = {u(g), u(g), u(g)};
             EXPECT_EQ(sym3d(m.data(), o, type, rec), 1);
             // The plane's normal is the third column.
             const P n{m[2], m[5], m[8]};
             return [=](const P& p) {
                 const double d = (p[0] - o[0]) * n[0] + (p[1] - o[1]) * n[1] + (p[2] - o[2]) * n[2];
                 return P{p[0] - 2 * d * n[0], p[1] - 2 * d * n[1], p[2] - 2 * d * n[2]};
             };
         }},
    };
    for (const Move& mv : moves)
        for (int type = 26; type <= 28; type++)
            for (int essai = 0; essai < 20; essai++) {
                SCOPED_TRACE(::testing::Message() << mv.nom << " type " << type << " #" << essai);
                std::unique_ptr<double[]> rec(new double[9 + kGarde]);
                for (int k = 9; k < 9 + kGarde; k++)
                    rec[k] = 12345.0;
                std::array<P, 3> avant;
                for (int k = 0; k < 3; k++)
                    for (int c = 0; c < 3; c++)
                        avant[size_t(k)][size_t(c)] = rec[3 * k + c] = u(g);
                const Attendu attendu = mv.fait(rec.get(), type);
                for (int k = 0; k < 3; k++) {
                    const P a = attendu(avant[size_t(k)]);
                    for (int c = 0; c < 3; c++)
                        EXPECT_NEAR(rec[3 * k + c], a[size_t(c)], 1e-9) << "point " << k;
                }
                for (int k = 9; k < 9 + kGarde; k++)
                    EXPECT_EQ(rec[k], 12345.0) << "past the record, at " << k;
            }
}

}  // namespace

namespace {

// Planes whose first edge runs almost level, just above the tolerance in height, so that its
// component across the plane's level line is below the tolerance: teta cannot be read from that
// edge, and the quarter turn it would suggest does not hold the second edge, at either psi that
// is right. teta comes from the second edge, and the plane is found.
TEST(CalEulerSearch, AnAlmostLevelFirstEdgeTakesTetaFromTheSecond)
{
    caltest::start_up_tolerances();
    const struct {
        int typaxe, modif;
        double psi, teta;
    } cas[] = {
        {1, 1, 0.7, 1.816}, {1, -1, 0.7, 1.816}, {3, 1, 2.2, 1.9}, {3, -1, 4.0, 1.3},
        {1, 1, 5.1, 1.2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "typaxe " << c.typaxe << " modif " << c.modif
                                          << " psi " << c.psi << " teta " << c.teta);
        // The plane's normal, its level line s and its line of greatest slope d.
        const double s1 = std::sin(c.psi), c1 = std::cos(c.psi);
        const double s2 = std::sin(c.teta), c2 = std::cos(c.teta);
        const P h = c.typaxe == 1 ? P{s1, -c1, 0} : P{c1, s1, 0};
        const P s{-h[1], h[0], 0};
        const P d{c2 * h[0], c2 * h[1], -s2};
        // First edge: 5 along the level line, 2 tolC up; second edge: well inclined.
        const double t = 2 * caltest::kTol / -d[2];
        const P v1{5 * s[0] + t * d[0], 5 * s[1] + t * d[1], t * d[2]};
        const P v2{3 * d[0] + s[0], 3 * d[1] + s[1], 3 * d[2]};
        const P p0{1, 2, 3};
        double elt[9];
        for (int k = 0; k < 3; k++)
            elt[k] = p0[k], elt[3 + k] = p0[k] - v1[k], elt[6 + k] = p0[k] - v2[k];
        // The first edge's component across the level line is below the tolerance.
        ASSERT_LT(std::fabs(v1[0] * h[0] + v1[1] * h[1]), caltest::kTol);
        ASSERT_GT(std::fabs(v1[2]), caltest::kTol);
        // The unit normal wanted: (P1 - P0) x (P2 - P0), turned by modif.
        P n{v1[1] * v2[2] - v1[2] * v2[1], v1[2] * v2[0] - v1[0] * v2[2],
            v1[0] * v2[1] - v1[1] * v2[0]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& x : n)
            x *= c.modif / l;
        double p1, t1, p2, t2;
        ASSERT_EQ(determinepsiteta_euler(elt, &p1, &t1, &p2, &t2, c.typaxe, c.modif), 0);
        int trouves = 0;
        for (const auto& [psi, teta] : {std::pair{p1, t1}, std::pair{p2, t2}}) {
            if (psi == 4 * piC)
                continue;
            trouves++;
            // The z axis of the rotation, worked out here.
            const double z[3] = {
                c.typaxe == 1 ? std::sin(psi) * std::sin(teta) : std::cos(psi) * std::sin(teta),
                c.typaxe == 1 ? -std::cos(psi) * std::sin(teta) : std::sin(psi) * std::sin(teta),
                std::cos(teta)};
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(z[k], n[size_t(k)], 1e-9) << "psi " << psi << " teta " << teta;
        }
        EXPECT_GE(trouves, 1);
    }
}

}  // namespace
