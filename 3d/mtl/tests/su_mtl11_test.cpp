// The patch view: points, derivatives and normals of random patches against Open CASCADE, exact
// offsets of planes, spheres and cylinders, the view's records and queries, and failed patches.
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <cstring>
#include <functional>

#include "ba_cal.h"
#include "su_cal_f.h"
#include "su_mtl_patches.h"
#include "su_mtl_test.h"

namespace {

using namespace mtltest;

class PatchView : public Engine {};

double scale(t_v a) { return 1 + v_norme(a); }

TEST_F(PatchView, RandomPointsAgainstOpenCascade)
{
    for (int n = 0; n < 200; n++) {
        Patch p = random_bezier(rng, 2 + n % 5, 2 + (n / 5) % 5, n % 2);
        Handle(Geom_BezierSurface) occ = occ_bezier(p);
        t_surface s = p.view();
        for (int k = 0; k < 5; k++) {
            const double u = uniform(0, 1), v = uniform(0, 1);
            t_v x;
            ASSERT_EQ(su_evl(&s, u, v, &x), 0);
            EXPECT_TRUE(same(x, of(occ->Value(u, v)), 1e-12)) << n;
        }
    }
}

TEST_F(PatchView, RandomPatchesAgainstOpenCascade)
{
    for (int n = 0; n < 200; n++) {
        const int nu = 2 + n % 4, nv = 2 + (n / 4) % 4;
        const bool rat = n % 2;
        Patch p = random_bezier(rng, nu, nv, rat);
        Handle(Geom_BezierSurface) occ = occ_bezier(p);
        t_surface s = p.view();
        for (int k = 0; k < 5; k++) {
            const double u = uniform(0, 1), v = uniform(0, 1);
            gp_Pnt q;
            gp_Vec du, dv, duu, dvv, duv;
            occ->D2(u, v, q, du, dv, duu, dvv, duv);
            t_v x, su, sv, vn, suu, suv, svv;
            ASSERT_EQ(su_derivee_2_interne(&s, u, v, &x, &su, &sv, &vn, &suu, &suv, &svv), 0);
            EXPECT_TRUE(same(x, of(q), 1e-12)) << n;
            EXPECT_TRUE(same(su, of(du), 1e-10 * scale(su))) << n;
            EXPECT_TRUE(same(sv, of(dv), 1e-10 * scale(sv))) << n;
            EXPECT_TRUE(same(suu, of(duu), 1e-9 * scale(suu))) << n;
            EXPECT_TRUE(same(svv, of(dvv), 1e-9 * scale(svv))) << n;
            EXPECT_TRUE(same(suv, of(duv), 1e-9 * scale(suv))) << n;
            gp_Vec nn = du.Crossed(dv);
            nn.Normalize();
            EXPECT_TRUE(same(vn, of(nn), 1e-10)) << n;
            // The first-order form agrees with the second; the inverted view flips the normal.
            t_v x1, su1, sv1, vn1;
            ASSERT_EQ(su_derivee_interne(&s, u, v, &x1, &su1, &sv1, &vn1), 0);
            EXPECT_TRUE(same(x1, x) && same(su1, su) && same(sv1, sv) && same(vn1, vn));
            t_surface si = p.view(0, 1);
            su_derivee_interne(&si, u, v, &x1, &su1, &sv1, &vn1);
            vopp(&vn1);
            EXPECT_TRUE(same(vn1, vn));
            // The offset point is the patch point moved along the normal, as Open CASCADE
            // offsets the surface; the inverted view moves the other way.
            const double r = uniform(-0.3, 0.3);
            if (std::fabs(r) < 1e-3) continue;
            Handle(Geom_OffsetSurface) off = new Geom_OffsetSurface(occ, r);
            t_surface so = p.view(r), soi = p.view(r, 1);
            t_v po, poi;
            ASSERT_EQ(su_evl(&so, u, v, &po), 0);
            ASSERT_EQ(su_evl(&soi, u, v, &poi), 0);
            EXPECT_TRUE(same(po, of(off->Value(u, v)), 1e-10)) << n;
            Handle(Geom_OffsetSurface) back = new Geom_OffsetSurface(occ, -r);
            EXPECT_TRUE(same(poi, of(back->Value(u, v)), 1e-10)) << n;
            t_v pr;
            ASSERT_EQ(su_evl_ray(&soi, -r, u, v, &pr), 0);  // the radius given, not the view's
            EXPECT_TRUE(same(pr, po, 1e-12));
            // The offset form: the offset point, the patch normal.
            t_v xo, duo, dvo, vno;
            ASSERT_EQ(su_derivee(&so, u, v, &xo, &duo, &dvo, &vno), 0);
            EXPECT_TRUE(same(xo, po, 1e-12));
            EXPECT_TRUE(same(vno, vn));
        }
    }
}

TEST_F(PatchView, PlaneOffsetsAreExact)
{
    Patch p = plane(v3(-2, -2, 0), v3(1, 0, 0), v3(0, 1, 0));
    t_surface s = p.view();
    t_v x;
    ASSERT_EQ(su_evl(&s, 0.25, 0.75, &x), 0);
    double direct[3];
    point_carreau(p.c, 0.25, 0.75, direct);
    EXPECT_TRUE(same(x, v3(direct[0], direct[1], direct[2])));
    s.rp = 2;
    su_evl(&s, 0.25, 0.75, &x);
    EXPECT_TRUE(same(x, v3(-1, 1, 2), 1e-15));
    s.inv = 1;
    su_evl(&s, 0.25, 0.75, &x);
    EXPECT_TRUE(same(x, v3(-1, 1, -2), 1e-15));
    // A flat patch has no curvature: the offset derivatives are the patch's.
    t_v du, dv, n;
    ASSERT_EQ(su_derivee(&s, 0.3, 0.6, &x, &du, &dv, &n), 0);
    EXPECT_TRUE(same(du, v3(4, 0, 0), 1e-14));
    EXPECT_TRUE(same(dv, v3(0, 4, 0), 1e-14));
    EXPECT_TRUE(same(n, v3(0, 0, -1)));
}

// The sphere of the patch kinds: centre p0, radius |p2 - p0|, frame X along p2 - p0, Z normal to
// the three points; in Open CASCADE's parameters (2 pi v, pi u - pi / 2).
TEST_F(PatchView, SphereAndCylinderOffsetsAreExact)
{
    const double R = 1.5;
    Patch sph = analytic(11, v3(1, 2, 3), v3(1, 3, 3), v3(1 + R, 2, 3));
    Handle(Geom_SphericalSurface) occ_s = new Geom_SphericalSurface(gp_Ax3(gp_Pnt(1, 2, 3), gp::DZ(), gp::DX()), R);
    const double L = 4;
    Patch cyl = analytic(12, v3(0, 0, -2), v3(0, L, -2), v3(R, 0, -2));
    Handle(Geom_CylindricalSurface) occ_c = new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, -2), gp::DZ(), gp::DX()), R);
    for (int n = 0; n < 200; n++) {
        const double u = uniform(0.05, 0.95), v = uniform(0, 1), r = uniform(0.1, 1.2);
        for (int inv : {0, 1}) {
            // Sphere: our normal Su x Sv against Open CASCADE's D1U x D1V gives the offset's sign.
            t_surface s = sph.view(r, inv);
            t_v x, du, dv, vn;
            ASSERT_EQ(su_derivee_interne(&s, u, v, &x, &du, &dv, &vn), 0);
            const double U = 2 * M_PI * v, V = M_PI * u - M_PI / 2;
            gp_Pnt q;
            gp_Vec d1u, d1v;
            occ_s->D1(U, V, q, d1u, d1v);
            EXPECT_TRUE(same(x, of(q), 1e-12));
            const double sign = vps(vn, of(d1u.Crossed(d1v))) > 0 ? 1 : -1;
            t_v po;
            ASSERT_EQ(su_evl(&s, u, v, &po), 0);
            Handle(Geom_OffsetSurface) off = new Geom_OffsetSurface(occ_s, sign * r);
            EXPECT_TRUE(same(po, of(off->Value(U, V)), 1e-10)) << n;
            EXPECT_NEAR(vdistance(po, v3(1, 2, 3)), R + (inv ? r : -r), 1e-12);  // Su x Sv points inwards

            // Cylinder: (2 pi v, L u) in Open CASCADE; the circumferential derivative is scaled
            // by 1 - r / R toward the axis and 1 + r / R away from it, the axial one unchanged.
            t_surface c = cyl.view(r, inv);
            ASSERT_EQ(su_derivee(&c, u, v, &x, &du, &dv, &vn), 0);
            gp_Vec cu, cv;
            occ_c->D1(2 * M_PI * v, L * u, q, cu, cv);
            const double csign = vps(vn, of(cu.Crossed(cv))) > 0 ? 1 : -1;
            Handle(Geom_OffsetSurface) coff = new Geom_OffsetSurface(occ_c, csign * r);
            gp_Pnt oq;
            gp_Vec ou, ov;
            coff->D1(2 * M_PI * v, L * u, oq, ou, ov);
            EXPECT_TRUE(same(x, of(oq), 1e-10)) << n;
            EXPECT_TRUE(same(dv, of(ou * (2 * M_PI)), 1e-9)) << n;
            EXPECT_TRUE(same(du, of(ov * L), 1e-9)) << n;
            EXPECT_NEAR(v_norme(dv), 2 * M_PI * R * (1 + (inv ? r : -r) / R), 1e-9);
        }
    }
}

// On a sphere the parallels' curvature, not the normal curvature, scales the v derivative: the
// offset derivatives are an approximation there, and stay as they are.
TEST_F(PatchView, OffsetDerivativesOfASphereScaleByTheIsoCurvatures)
{
    const double R = 2, r = 0.5;
    Patch sph = analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(R, 0, 0));
    t_surface s = sph.view(r, 1);  // away from the centre
    for (int n = 0; n < 50; n++) {
        const double u = uniform(0.1, 0.9), v = uniform(0, 1);
        t_v x, du, dv, vn, x0, du0, dv0, vn0;
        ASSERT_EQ(su_derivee(&s, u, v, &x, &du, &dv, &vn), 0);
        ASSERT_EQ(su_derivee_interne(&s, u, v, &x0, &du0, &dv0, &vn0), 0);
        EXPECT_NEAR(v_norme(x), R + r, 1e-12);
        EXPECT_NEAR(v_norme(du) / v_norme(du0), 1 + r / R, 1e-12);
        EXPECT_NEAR(v_norme(dv) / v_norme(dv0), 1 + r / (R * std::sin(M_PI * u)), 1e-12);
    }
}

// The four analytic kinds against Open CASCADE's surfaces in their own parameters: points,
// first derivatives through the change of parameters, the unit normal, and offset points.
TEST_F(PatchView, AnalyticKindsAgainstOpenCascade)
{
    const double R = 1.5, L = 0.5, H = 3;
    const gp_Ax3 frame(gp_Pnt(1, -2, 0.5), gp::DZ(), gp::DX());
    struct Kind {
        const char* name;
        Patch p;
        Handle(Geom_Surface) occ;
        // Open CASCADE's (U, V) of (u, v), and dU/du, dV/du, dU/dv, dV/dv.
        std::function<void(double, double, double*, double*)> map;
    };
    const double pi = M_PI;
    Kind kinds[] = {
        {"sphere", analytic(11, v3(1, -2, 0.5), v3(1, -1, 0.5), v3(1 + R, -2, 0.5)), new Geom_SphericalSurface(frame, R),
         [=](double u, double v, double* uv, double* j) {
             uv[0] = 2 * pi * v, uv[1] = pi * u - pi / 2;
             j[0] = 0, j[1] = pi, j[2] = 2 * pi, j[3] = 0;
         }},
        {"cylinder", analytic(12, v3(1, -2, 0.5), v3(1, -2 + H, 0.5), v3(1 + R, -2, 0.5)), new Geom_CylindricalSurface(frame, R),
         [=](double u, double v, double* uv, double* j) {
             uv[0] = 2 * pi * v, uv[1] = H * u;
             j[0] = 0, j[1] = H, j[2] = 2 * pi, j[3] = 0;
         }},
        {"cone", analytic(13, v3(1, -2, 0.5), v3(1, -2 + H, 0.5), v3(1 + R, -2, 0.5)),
         new Geom_ConicalSurface(frame, -std::atan(R / H), R),
         [=](double u, double v, double* uv, double* j) {
             const double c = std::cos(std::atan(R / H));
             uv[0] = 2 * pi * v, uv[1] = H * u / c;
             j[0] = 0, j[1] = H / c, j[2] = 2 * pi, j[3] = 0;
         }},
        {"torus", analytic(14, v3(1, -2, 0.5), v3(1, -2 + L, 0.5), v3(1 + R, -2, 0.5)), new Geom_ToroidalSurface(frame, R, L),
         [=](double u, double v, double* uv, double* j) {
             uv[0] = 2 * pi * v, uv[1] = pi / 2 - 2 * pi * u;
             j[0] = 0, j[1] = -2 * pi, j[2] = 2 * pi, j[3] = 0;
         }},
    };
    for (auto& k : kinds)
        for (int n = 0; n < 100; n++) {
            const double u = uniform(0.05, 0.95), v = uniform(0, 1), r = uniform(0.05, 0.3);
            double uv[2], j[4];
            k.map(u, v, uv, j);
            gp_Pnt q;
            gp_Vec dU, dV;
            k.occ->D1(uv[0], uv[1], q, dU, dV);
            t_surface s = k.p.view(r);
            t_v x, du, dv, vn;
            ASSERT_EQ(su_derivee_interne(&s, u, v, &x, &du, &dv, &vn), 0) << k.name;
            EXPECT_TRUE(same(x, of(q), 1e-12)) << k.name;
            EXPECT_TRUE(same(du, of(dU * j[0] + dV * j[1]), 1e-9)) << k.name;
            EXPECT_TRUE(same(dv, of(dU * j[2] + dV * j[3]), 1e-9)) << k.name;
            gp_Vec nn = dU.Crossed(dV);
            nn.Normalize();
            const double sign = vps(vn, of(nn)) > 0 ? 1 : -1;
            EXPECT_TRUE(same(vn, of(nn * sign), 1e-12)) << k.name;
            Handle(Geom_OffsetSurface) off = new Geom_OffsetSurface(k.occ, sign * r);
            t_v po;
            ASSERT_EQ(su_evl(&s, u, v, &po), 0);
            EXPECT_TRUE(same(po, of(off->Value(uv[0], uv[1])), 1e-10)) << k.name;
        }
}

TEST_F(PatchView, RecordsAndQueries)
{
    Patch p = plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
    t_surface s = p.view(5);
    su_set_offset(&s, 0.000001);
    EXPECT_EQ(s.rp, 5);
    su_set_offset(&s, 0.5);
    EXPECT_EQ(s.rp, 0.5);
    t_surface* copie = su_copie(&s);
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(std::memcmp(copie, &s, sizeof s), 0);
    EXPECT_EQ(copie->c.adrpts, p.poles.data());
    t_surface* sous = nullptr;
    su_sous(copie, 0.2, 0.4, 0.1, 0.9, &sous);
    EXPECT_EQ(sous, copie);
    su_dispose(&copie);
    EXPECT_EQ(copie, nullptr);
    {
        bdtest::Exhaust dry(0);
        EXPECT_EQ(su_copie(&s), nullptr);
    }
    // A rational pole is divided by its weight unless the weight is small.
    Patch r = bezier(2, 2, {v3(1, 2, 3), v3(0, 0, 0), v3(0, 0, 0), v3(0, 0, 0)}, {2, 1, 1, 1});
    t_surface sr = r.view();
    t_v pole;
    su_pole(&sr, 0, 0, &pole);
    EXPECT_TRUE(same(pole, v3(1, 2, 3)));
    double w = 0;
    su_poid(&sr, 0, 0, &w);
    EXPECT_EQ(w, 2);
    r.poles[0] = 2, r.poles[1] = 4, r.poles[2] = 6, r.poles[3] = 0.000001;
    su_pole(&sr, 0, 0, &pole);
    EXPECT_TRUE(same(pole, v3(2, 4, 6)));
    w = 7;
    su_poid(&s, 0, 0, &w);
    EXPECT_EQ(w, 7);
    EXPECT_TRUE(su_rat(&sr));
    EXPECT_FALSE(su_rat(&s));
    t_surface bs{};
    bs.c.cas = 3;
    EXPECT_TRUE(presence_bspline(&bs, &s));
    EXPECT_FALSE(presence_bspline(&s, &bs));
    t_v n = v3(0, 0, 1);
    s.inv = 1;
    gere_vect_normal(&s, &n);
    EXPECT_TRUE(same(n, v3(0, 0, -1)));
    // The stored box, without the offset.
    t_cube cube;
    s.rp = 10;
    cube_surface(&s, &cube);
    EXPECT_TRUE(same(cube.v[0], v3(0, 0, 0)) && same(cube.v[1], v3(4, 4, 0)));
}

TEST_F(PatchView, FailedPatchesReportAndKeepTheirOutputs)
{
    Patch bad = plane(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
    bad.c.cas = 9;  // a kind no evaluator handles
    t_surface s = bad.view();
    t_v x = v3(7, 7, 7), du, dv, n;
    testing::internal::CaptureStdout();
    EXPECT_NE(su_evl(&s, 0.5, 0.5, &x), 0);
    EXPECT_TRUE(same(x, v3(7, 7, 7)));  // never the origin
    s.rp = 2;
    EXPECT_NE(su_evl(&s, 0.5, 0.5, &x), 0);
    EXPECT_TRUE(same(x, v3(7, 7, 7)));
    EXPECT_NE(su_derivee_interne(&s, 0.5, 0.5, &x, &du, &dv, &n), 0);
    EXPECT_TRUE(same(x, vzero) && same(du, vzero) && same(n, vzero));
    // A sphere beyond its parameter range fails in its derivatives.
    Patch sph = analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(1, 0, 0));
    t_surface ss = sph.view(0.5);
    t_v ddu, duv, ddv;
    EXPECT_NE(su_derivee(&ss, 1.5, 0.5, &x, &du, &dv, &n), 0);
    EXPECT_NE(su_derivee_2(&ss, 1.5, 0.5, &x, &du, &dv, &n, &ddu, &duv, &ddv), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Ier derivee interne ="), std::string::npos);
    EXPECT_NE(out.find("Ier derivee 2 interne ="), std::string::npos);
    EXPECT_FALSE(abort_consulte());
}

}  // namespace
