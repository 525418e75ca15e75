// Normals, offset side and tool offset points: random patches against the test's own jets and
// Open CASCADE's offset surface, the worked cases, the poles of analytic patches and the codes
// of what cannot be computed.
#include "fa_test.h"

#include <Geom_OffsetSurface.hxx>
#include <gp_Pnt.hxx>

#include <cstring>

#include "ba_cal.h"
#include "fa_nor.h"
#include "fa_pde.h"
#include "su_cal_f.h"
#include "tk.h"

namespace {

using fatest::near;
using fatest::V3;

// The tests draw their patches from the inherited rng_ and their parameters from r().
class Normals : public sutest::Fixture {};

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The oracle's offset surface; false for a basis it refuses (only C1 surfaces are offset).
bool offset_point(const Handle(Geom_Surface) & s, double d, double u, double v, V3& q)
{
    // A refusal may come from the constructor or from Value. q is assigned only after both have
    // succeeded, so callers must test the result before they read it.
    try {
        Handle(Geom_OffsetSurface) o = new Geom_OffsetSurface(s, d);
        const gp_Pnt p = o->Value(u, v);
        q = {p.X(), p.Y(), p.Z()};
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Draws 4 x 25 patches with 6 points each, 600 points in all. At each one the tangents are checked
// against the test's own jet, and the offset points against the oracle's surface.
TEST_F(Normals, RandomPatchesGiveUnitOrthogonalNormalsAndOffsetPoints)
{
    int counted = 0;
    for (int cas : {1, 2, 3, 4})
        for (int k = 0; k < 25; k++) {
            const sutest::Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) o = sutest::oracle(p);
            for (int t = 0; t < 6; t++) {
                const double u = r(0.05, 0.95), v = r(0.05, 0.95);
                const fatest::Jet own = fatest::own_jet(p, u, v);
                double P[3], N[3], Pu[3], Pv[3];
                // Starts at a value that is not the expected one, so a call that never writes the
                // status fails the check.
                int st = -9;
                const double L = normale_ca(1, nullptr, nullptr, p.c(), u, v, P, N, Pu, Pv, &st);
                ASSERT_EQ(st, 0);
                EXPECT_TRUE(near(Pu, own.d[1], 1e-9));
                EXPECT_TRUE(near(Pv, own.d[2], 1e-9));
                // L is the length of Pu x Pv, that is |Pu| |Pv| times the sine of their angle, so
                // points with a sine under 0.001 are left out.
                if (L < 1e-3 * norme_3d(Pu) * norme_3d(Pv))
                    continue;  // nearly parallel tangents: the oracle's offset is ill-conditioned
                double n[3] = {N[0] / L, N[1] / L, N[2] / L};
                EXPECT_NEAR(norme_3d(n), 1, 1e-12);
                // The tolerance grows with the tangent, since the rounding error of the product
                // does too.
                EXPECT_NEAR(dot(n, Pu), 0, 1e-9 * norme_3d(Pu));
                EXPECT_NEAR(dot(n, Pv), 0, 1e-9 * norme_3d(Pv));
                // A ball tool (r1 = r2): the offset surface at r2 + r3, on both sides.
                for (int side : {1, -1}) {
                    double Q[3];
                    ASSERT_EQ(calculer_un_pt(p.c(), nullptr, 2, side, 1.5, 1.5, 0.25, nullptr, u, v, Q), 0);
                    V3 e;
                    // The contact is r2 + r3 = 1.5 + 0.25 = 1.75 from the surface. The oracle
                    // takes the side as the sign of that distance.
                    if (!offset_point(o, side * 1.75, u, v, e))
                        continue;
                    counted++;
                    EXPECT_TRUE(near(Q, e, 1e-8)) << cas;
                }
                // A torus tool: its corner centre lies on the offset at r2 + r3, the reference
                // point r1 - r2 from it across the axis, in the plane of the normal and the axis.
                const double axes[2][3] = {{0, 0, 1}, {0.48, -0.6, 0.64}};
                // m is both the row of axes and the axis mode passed below: 0 for the z axis, 1
                // for the given one. Both rows are unit vectors (0.2304 + 0.36 + 0.4096 = 1),
                // which the checks on d rely on.
                for (int m = 0; m < 2; m++) {
                    double Pd[3], Q[3], Nd[3], scratch[3], a[3], b[3];
                    ASSERT_EQ(D3DOPESpntsrfoffset(1, nullptr, nullptr, p.c(), 0, m, 0, 0, 1, 0, u, v, 5, 1, 0.5,
                                                  const_cast<double*>(axes[m]), Pd, Q, scratch, Nd, a, b),
                              0);
                    V3 C;
                    // With r1 = 5, r2 = 1 and r3 = 0.5 the corner centre C is 1 + 0.5 = 1.5 along
                    // the normal, and Q must then be 5 - 1 = 4 away from C.
                    if (!offset_point(o, 1.5, u, v, C))
                        continue;
                    const double d[3] = {Q[0] - C[0], Q[1] - C[1], Q[2] - C[2]};
                    EXPECT_NEAR(norme_3d(d), 4, 1e-8);
                    EXPECT_NEAR(dot(d, axes[m]), 0, 1e-8);
                    double nxa[3];
                    // nxa is perpendicular to both the normal and the axis, so a zero product with
                    // it puts d in their plane.
                    vect_3d(Nd, axes[m], nxa);
                    EXPECT_NEAR(dot(d, nxa), 0, 1e-8);
                    // The checks above would also accept the point 4 away on the opposite side;
                    // this one requires d to lean the way the normal does.
                    EXPECT_GT(dot(d, Nd), 0);
                }
            }
        }
    // Points the oracle refuses and nearly parallel tangents are skipped without failing, so this
    // floor keeps the test from passing on too few of the 1200 possible ball comparisons.
    EXPECT_GT(counted, 400);
}

// The worked cases of the offset point (contact at the origin).
TEST_F(Normals, OffsetPointCases)
{
    // Makes {s, 0, s} and {s, s, 0} unit normals at 45 degrees.
    const double s = std::sqrt(0.5);
    // q is the expected point: r2 + r3 along the normal, then r1 - r2 along the part of the normal
    // across the axis. For the second row, 1.5 along {s, 0, s} gives {1.5 s, 0, 1.5 s}, and 4 more
    // along x gives about {5.06, 0, 1.06}. Where the normal lies along the axis there is no such
    // part and the second step drops out, as in the first row, which ends at {0, 0, 1}.
    const struct {
        const char* what;
        int mode_axe, sign;
        double r1, r2, r3, n[3], axis[3], q[3];
    } table[] = {
        {"plane, z axis", 0, 1, 5, 1, 0, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
        {"45 degrees, z axis", 0, 1, 5, 1, 0.5, {s, 0, s}, {0, 0, 1}, {1.5 * s + 4, 0, 1.5 * s}},
        {"45 degrees, given z axis", 1, 1, 5, 1, 0.5, {s, 0, s}, {0, 0, 1}, {1.5 * s + 4, 0, 1.5 * s}},
        {"ball, z axis", 0, 1, 2, 2, 0.5, {s, 0, s}, {0, 0, 1}, {2.5 * s, 0, 2.5 * s}},
        {"ball, x axis", 1, 1, 2, 2, 0.5, {s, 0, s}, {1, 0, 0}, {2.5 * s, 0, 2.5 * s}},
        {"reversed normal", 0, -1, 5, 1, 0, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}},
        {"normal along the given axis", 1, 1, 5, 1, 0, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
        {"x axis, normal in xy", 1, 1, 3, 1, 0, {s, s, 0}, {1, 0, 0}, {s, s + 2, 0}},
    };
    for (const auto& e : table) {
        // scratch starts at zero, which is no axis of the table, so the comparison below can only
        // succeed if the call has written to it.
        double P[3] = {0, 0, 0}, N[3], Q[3], scratch[3] = {0, 0, 0}, axis[3];
        std::memcpy(N, e.n, sizeof N);
        std::memcpy(axis, e.axis, sizeof axis);
        EXPECT_EQ(D3ZBOPESpntoffset(e.mode_axe, 0, 0, nullptr, P, e.sign, 0, e.r1, e.r2, e.r3, N, axis, Q, scratch), 0);
        EXPECT_TRUE(near(Q, {e.q[0], e.q[1], e.q[2]}, 1e-12)) << e.what;
        // For a torus tool on a given axis, the axis must come back in scratch exactly, without a
        // tolerance.
        if (e.mode_axe && e.r1 > e.r2) {
            EXPECT_EQ(std::vector<double>(scratch, scratch + 3), std::vector<double>(axis, axis + 3)) << e.what;
        }
    }
}

// The pole of a sphere and the apex of a cone: the normal along the axis.
TEST_F(Normals, SpherePolesAndConeApex)
{
    // The sphere is taken at both ends of u and the cone at u = 1, where a whole line of v values
    // falls on one point. The tangent along v vanishes there, so the normal cannot come from Pu x
    // Pv.
    const struct {
        int cas;
        double u, v, n[3];
    } table[] = {{11, 0, 0.3, {0, 0, -1}}, {11, 1, 0.7, {0, 0, 1}}, {13, 1, 0.3, {0, 0, 1}}};
    for (const auto& e : table) {
        fatest::Special s = fatest::analytic_patch(e.cas);
        double P[3], N[3], Pu[3], Pv[3];
        int st = -9;
        const double L = normale_ca(1, nullptr, nullptr, s.c, e.u, e.v, P, N, Pu, Pv, &st);
        EXPECT_EQ(st, 0);
        // Either direction along the axis is accepted, hence the absolute value.
        EXPECT_NEAR(std::fabs(dot(N, e.n)), 1, 1e-9) << e.cas << " " << e.u;
        EXPECT_NEAR(norme_3d(N), 1, 1e-12);
        // Pv is null by itself at such a point, yet the call must give back a unit vector
        // perpendicular to N.
        EXPECT_NEAR(norme_3d(Pv), 1, 1e-12);
        EXPECT_NEAR(dot(Pv, N), 0, 1e-12);
        if (e.cas == 11) {
            EXPECT_EQ(L, 1);
        } else {
            // At the apex L is not the length of N, which is 1. It must be the inverse length of A
            // + B, two tangents taken just short of the apex at v values 0.5 apart, and N must
            // point against that sum.
            double A[3], B[3], x[3], y[3];
            point_tangent_carreau(s.c, 0.999, e.v, x, A, y);
            point_tangent_carreau(s.c, 0.999, e.v + 0.5, x, B, y);
            const double ab[3] = {A[0] + B[0], A[1] + B[1], A[2] + B[2]};
            EXPECT_NEAR(L, 1 / norme_3d(ab), 1e-12);
            EXPECT_LT(dot(N, ab), 0);
        }
    }
}

// Fits a B-spline surface to points of a patch and checks that types 2 and 3 and mode 4 work on
// it. Its poles are then collapsed, to check that type 2 goes back to the patch.
TEST_F(Normals, BsplineApproximationAndItsFallback)
{
    sutest::Patch p = sutest::random_patch(rng_, 3);
    std::vector<double> grid;
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 4; j++) {
            double q[3], d[3];
            // Only the point is wanted, so one array takes all the derivative outputs. The steps i
            // / 4 and j / 3 reach both ends of the unit square.
            point_derivees_carreau(0, p.c(), i / 4.0, j / 3.0, q, d, d, d, d, d);
            // v runs fastest, three doubles to a point, in step with the counts 5 and 4 passed
            // below.
            grid.insert(grid.end(), q, q + 3);
        }
    BS3 s = {0, 0, PG3pg0};
    ASSERT_EQ(mat_pts_surf_bspline(grid.data(), 5, 4, &s), 0);
    double P[3], N[3], Pu[3], Pv[3], e[3];
    int st = -9;
    const double L = normale_ca(2, &s, nullptr, p.c(), 0.3, 0.6, P, N, Pu, Pv, &st);
    EXPECT_EQ(st, 0);
    // The tangent is compared with the derivative of the approximation, not with that of the
    // patch, which shows which surface was used.
    DTbsodpdu(s, 0.3, 0.6, &e[0], &e[1], &e[2]);
    EXPECT_TRUE(near(Pu, {e[0], e[1], e[2]}, 1e-14));
    double x[3];
    // vect_3d returns the length of the product, so L is checked to be |Pu x Pv|.
    EXPECT_NEAR(L, vect_3d(Pu, Pv, x), 1e-12);
    // Mode 4: the offset point on the approximation.
    double Q[3];
    ASSERT_EQ(calculer_un_pt(p.c(), &s, 4, 1, 1, 1, 0, nullptr, 0.3, 0.6, Q), 0);
    // With radii 1, 1 and 0 the point is at distance 1 from P along the unit normal N / L.
    EXPECT_TRUE(near(Q, {P[0] + N[0] / L, P[1] + N[1] / L, P[2] + N[2] / L}, 1e-12));
    // Type 3: two surfaces side by side.
    double Q3[3], N3[3], scratch[3];
    EXPECT_EQ(D3DOPESpntsrfoffset(3, &s, &s, p.c(), 0, 0, 0, 0, 1, 0, 0.3, 0.6, 1, 1, 0, nullptr, P, Q3, scratch, N3,
                                  Pu, Pv),
              0);
    // Both surfaces passed are s, so Q3 and N3 must each be the point of s at (0.3, 0.6): with
    // type 3, N3 holds a point and not a normal.
    DTbsop(s, 0.3, 0.6, &e[0], &e[1], &e[2]);
    EXPECT_TRUE(near(Q3, {e[0], e[1], e[2]}, 1e-14));
    EXPECT_TRUE(near(N3, {e[0], e[1], e[2]}, 1e-14));
    // A flat approximation (all poles equal) falls back on the patch.
    for (int i = 0; i < s.pts.n; i++)
        s.pts.p[i] = {1, 2, 3};
    double P1[3], N1[3], Pu1[3], Pv1[3];
    // Equal poles make the surface a single point and both its tangents null. The results are
    // compared exactly, because the fallback must give the very numbers of type 1 on the patch.
    const double L2 = normale_ca(2, &s, nullptr, p.c(), 0.3, 0.6, P, N, Pu, Pv, &st);
    const double L1 = normale_ca(1, nullptr, nullptr, p.c(), 0.3, 0.6, P1, N1, Pu1, Pv1, &st);
    EXPECT_EQ(L1, L2);
    EXPECT_EQ(std::vector<double>(N, N + 3), std::vector<double>(N1, N1 + 3));
    PG3pgfree(&s.pts);
}

TEST_F(Normals, OffsetSide)
{
    // A bilinear patch over the unit square with the given corner heights. With 0, 0.2, 0.1 and
    // 0.3 the corners are coplanar (0.2 + 0.1 = 0.3) and Pu x Pv is {-0.2, -0.1, 1}, which points
    // up.
    auto plane = [](double z00, double z10, double z01, double z11) {
        sutest::Patch p;
        p.cas = 1;
        p.nbpu = p.nbpv = 2;
        p.poles = {0, 0, z00, 1, 0, z10, 0, 1, z01, 1, 1, z11};
        return p;
    };
    const struct {
        const char* what;
        sutest::Patch p;
        int mode, side, code;
    } table[] = {
        {"upward plane", plane(0, 0.2, 0.1, 0.3), 2, 1, 0},
        {"downward plane", plane(0, 0.2, 0.1, 0.3), 2, 1, 0},
        {"saddle folded over", plane(0, 0, 0, 0), 2, 0, 0},
        {"unknown mode", plane(0, 0.2, 0.1, 0.3), 7, 0, FA_CAS_INCONNU},
    };
    // Taken by value, since the downward and folded rows change their poles, and the former its
    // expected side, before the call.
    for (auto e : table) {
        if (std::string(e.what) == "downward plane") {
            std::swap(e.p.poles[3], e.p.poles[6]);  // x and y exchanged: the normal turns down
            std::swap(e.p.poles[4], e.p.poles[7]);
            e.side = -1;
        }
        // The poles below give x = u, and the z of Pu x Pv is 1 - 2u: 1 along u = 0 and -1 along u
        // = 1. No side suits the whole patch, which is reported as side 0 with code 0, not as an
        // error.
        if (std::string(e.what) == "saddle folded over") {
            // Poles (1, 0) and (1, 1) crossed: Pu x Pv changes the sign of its z across the patch.
            e.p.poles = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
        }
        // 42 is no valid side, so the check on side shows that it is written in every row, even
        // for the unknown mode.
        int side = 42;
        EXPECT_EQ(choisir_cote(e.p.c(), nullptr, e.mode, &side), e.code) << e.what;
        EXPECT_EQ(side, e.side) << e.what;
    }
}

// What cannot be computed gives a code and leaves Q as it was.
TEST_F(Normals, DegenerateNormalsAndUnknownModesGiveCodes)
{
    // Four equal poles: both tangents are null everywhere, so there is no normal at any parameter.
    sutest::Patch flat;
    flat.cas = 1;
    flat.nbpu = flat.nbpv = 2;
    flat.poles = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    const sutest::Patch good = sutest::random_patch(rng_, 3);
    // An approximation reduced to one point as well, so that mode 4 on the flat patch has nothing
    // to fall back on.
    BS3 s = {4, 4, PG3pg0};
    ASSERT_EQ(PG3pgalloc(16, &s.pts), 0);
    for (int i = 0; i < 16; i++)
        s.pts.p[i] = {1, 2, 3};
    const struct {
        const char* what;
        const sutest::Patch* p;
        int mode, side, code;
    } table[] = {
        {"mode 2, no normal", &flat, 2, 1, FA_NORMALE_NULLE},
        {"mode 4, no normal on either", &flat, 4, -1, FA_NORMALE_NULLE},
        {"mode 0", &good, 0, 1, FA_CAS_INCONNU},
        {"mode 5", &good, 5, 1, FA_CAS_INCONNU},
    };
    for (const auto& e : table) {
        // Recognisable values, so that any write to Q on a failing call shows up.
        double Q[3] = {7, 8, 9};
        EXPECT_EQ(calculer_un_pt(e.p->c(), &s, e.mode, e.side, 2, 1, 0, nullptr, 0.4, 0.4, Q), e.code) << e.what;
        EXPECT_EQ(std::vector<double>(Q, Q + 3), (std::vector<double>{7, 8, 9})) << e.what;
    }
    // A point that cannot be evaluated is its code in mode 1 too.
    CARREAU bad = good.c();
    // Only the copy's cas changes; good is still needed with its own case for the checks that
    // follow.
    bad.cas = 9;
    double Q[3] = {7, 8, 9};
    EXPECT_EQ(calculer_un_pt(bad, nullptr, 1, 1, 2, 1, 0, nullptr, 0.4, 0.4, Q), FA_CAS_INCONNU);
    EXPECT_EQ(std::vector<double>(Q, Q + 3), (std::vector<double>{7, 8, 9}));
    // Mode 3 gives Pu x Pv itself.
    ASSERT_EQ(calculer_un_pt(good.c(), nullptr, 3, 1, 2, 1, 0, nullptr, 0.4, 0.4, Q), 0);
    // The expected product comes from the test's own derivatives. It is not normalised, and the
    // radii 2 and 1 passed above do not enter it.
    const fatest::Jet own = fatest::own_jet(good, 0.4, 0.4);
    double n[3];
    vect_3d(own.d[1].data(), own.d[2].data(), n);
    EXPECT_TRUE(near(Q, {n[0], n[1], n[2]}, 1e-9));
    // The one-call form: unknown type or side, and a degenerate normal.
    const struct {
        const char* what;
        const sutest::Patch* p;
        int type, side, code;
    } calls[] = {
        {"type 4", &good, 4, 1, FA_CAS_INCONNU},
        {"side 2", &good, 1, 2, FA_CAS_INCONNU},
        {"side -3", &good, 2, -3, FA_CAS_INCONNU},
        {"no normal", &flat, 1, 0, FA_NORMALE_NULLE},
    };
    // The first three rows use a patch that has a normal, so their code comes from the type or the
    // side, which must be -1, 0 or 1. The last row has a valid type and side and fails on the
    // normal alone.
    for (const auto& e : calls) {
        double P[3], Qc[3] = {7, 8, 9}, N[3], Pu[3], Pv[3], scratch[3];
        EXPECT_EQ(D3DOPESpntsrfoffset(e.type, &s, &s, e.p->c(), 0, 0, 0, 0, e.side, 0, 0.4, 0.4, 2, 1, 0, nullptr, P,
                                      Qc, scratch, N, Pu, Pv),
                  e.code)
            << e.what;
        EXPECT_EQ(std::vector<double>(Qc, Qc + 3), (std::vector<double>{7, 8, 9})) << e.what;
    }
    double P[3], N[3], Pu[3], Pv[3];
    int st = 0;
    // normale_ca reports an unknown type through st and returns 0. st was set to 0, the success
    // value, so the next check shows that the call wrote it.
    EXPECT_EQ(normale_ca(0, &s, &s, good.c(), 0.4, 0.4, P, N, Pu, Pv, &st), 0);
    EXPECT_EQ(st, FA_CAS_INCONNU);
    PG3pgfree(&s.pts);
}

// Side 0 of the one-call form turns the normal upwards.
TEST_F(Normals, SideZeroPointsUp)
{
    for (int k = 0; k < 20; k++) {
        const sutest::Patch p = sutest::random_patch(rng_, 1);
        double P[3], Q[3], N[3], Pu[3], Pv[3], scratch[3];
        const int code = D3DOPESpntsrfoffset(1, nullptr, nullptr, p.c(), 0, 0, 0, 0, 0, 0, 0.5, 0.5, 1, 1, 0, nullptr,
                                             P, Q, scratch, N, Pu, Pv);
        // A patch that gives no offset point at its centre is skipped.
        if (code != 0)
            continue;
        // The small margin allows for a normal that is horizontal up to rounding.
        EXPECT_GE(N[2], -1e-8);
        // The radius is 1, so Q = P + N also requires N to be a unit vector already turned to the
        // side of the offset.
        EXPECT_TRUE(near(Q, {P[0] + N[0], P[1] + N[1], P[2] + N[2]}, 1e-12));
    }
}

}  // namespace
