// Newton solvers: determinants and elimination against Open CASCADE's, the documented iteration
// cases, Jacobians against finite differences, and corrections from perturbed starts that land
// on known intersection curves and blend spines.
#include <Geom_SphericalSurface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Mat.hxx>
#include <math_Matrix.hxx>

#include <cmath>
#include <cstring>

#include "su_mtl_patches.h"
#include "su_mtl_test.h"

namespace {

using namespace mtltest;

class Newton : public Engine {
protected:
    t_mq random_mq()
    {
        t_mq m;
        for (auto& q : m.q)
            for (double& x : q.q.q) x = uniform(-2, 2);
        return m;
    }
};

TEST_F(Newton, DeterminantsAndEliminationAgainstOpenCascade)
{
    for (int n = 0; n < 500; n++) {
        t_mq m = random_mq();
        math_Matrix a(1, 4, 1, 4);
        for (int k = 0; k < 4; k++)
            for (int r = 0; r < 4; r++) a(r + 1, k + 1) = m.q[k].q.q[r];
        EXPECT_NEAR(det4(&m), a.Determinant(), 1e-11);

        t_l s{{random_v(2), random_v(2), random_v(2), random_v(2)}};
        gp_Mat g;
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++) g.SetValue(r + 1, k + 1, s.l[k].x[r]);
        if (std::fabs(g.Determinant()) < 0.05) continue;
        t_v sol;
        ASSERT_TRUE(lpivot(s, &sol)) << n;
        gp_XYZ x = g.Inverted() * gp_XYZ(s.l[3].x[0], s.l[3].x[1], s.l[3].x[2]);
        EXPECT_TRUE(same(sol, v3(-x.X(), -x.Y(), -x.Z()), 1e-9)) << n;
    }
    // Two equal columns: a zero determinant.
    t_mq m = random_mq();
    m.q[2] = m.q[1];
    EXPECT_NEAR(det4(&m), 0, 1e-13);
    // The largest coefficient of equation 0 belongs to variable 2: the answer is still in order.
    t_l p{{v3(1, 0, 0), v3(0, 2, 0), v3(5, 0, 3), v3(1, 2, 3)}};
    t_v sol;
    ASSERT_TRUE(lpivot(p, &sol));
    EXPECT_TRUE(same(sol, v3(-(1 - 5.0) , -1, -1), 1e-12));
    // A zero row: no solution.
    t_l z{{v3(1, 0, 0), v3(0, 0, 0), v3(0, 1, 0), v3(1, 1, 1)}};
    z.l[0].x[2] = 0;
    EXPECT_FALSE(lpivot(z, &sol));
}

struct Step {
    t_q ui;
    long cpt;
    double s_erreur;
    char divergence;
    int choix;
    t_q maxui, minui;
};

TEST_F(Newton, IterationCasesOfTheStepSystem)
{
    t_mq identity{};
    for (int k = 0; k < 4; k++) identity.q[k].q.q[k] = 1;
    auto call = [&](Step& s, t_q fx, t_mq jx) {
        return newton4(&s.ui, fx, jx, &s.cpt, &s.s_erreur, 1e-6, &s.divergence, &s.choix, &s.maxui, &s.minui);
    };
    auto fresh = [] { return Step{q4(0.3, 0.4, 0.5, 0.5), 0, 0, 0, 9, q4(1, 1, 1, 1), qzero}; };
    const Step start = fresh();

    // Converged at once.
    Step s = fresh();
    EXPECT_TRUE(call(s, q4(1e-7, 0, 0, 0), identity));
    EXPECT_EQ(s.cpt, 1);
    EXPECT_FALSE(s.divergence);
    EXPECT_EQ(std::memcmp(&s.ui, &start.ui, sizeof s.ui), 0);
    EXPECT_EQ(s.choix, 0);
    // Too large a first residual.
    s = fresh();
    EXPECT_TRUE(call(s, q4(2e4, 0, 0, 0), identity));
    EXPECT_TRUE(s.divergence);
    EXPECT_EQ(std::memcmp(&s.ui, &start.ui, sizeof s.ui), 0);
    // A residual that grows.
    s = fresh();
    EXPECT_FALSE(call(s, q4(0.01, 0, 0, 0), identity));
    EXPECT_TRUE(call(s, q4(0.02, 0, 0, 0), identity));
    EXPECT_TRUE(s.divergence);
    // A singular Jacobian.
    s = fresh();
    t_mq twin = identity;
    twin.q[3] = twin.q[2];
    EXPECT_TRUE(call(s, q4(0.01, 0, 0, 0), twin));
    EXPECT_TRUE(s.divergence);
    EXPECT_EQ(std::memcmp(&s.ui, &start.ui, sizeof s.ui), 0);
    // Updates leaving the square are clipped by the 0.5 rule; the later parameter decides.
    s = fresh();
    EXPECT_FALSE(call(s, q4(0.5, 0, 0, 0), identity));
    EXPECT_EQ(s.ui.q.q[0], 0.0);
    EXPECT_EQ(s.choix, 1);
    s = fresh();
    EXPECT_FALSE(call(s, q4(0, 0, 0, -0.8), identity));
    EXPECT_EQ(s.ui.q.q[3], 1.0);
    EXPECT_EQ(s.choix, 2);
    s = fresh();
    EXPECT_FALSE(call(s, q4(0.5, 0, 0, -0.8), identity));
    EXPECT_EQ(s.ui.q.q[0], 0.0);
    EXPECT_EQ(s.ui.q.q[3], 1.0);
    EXPECT_EQ(s.choix, 2);
    // A finished iteration on the border u2 = 1: the first patch's parameters are bounded in the
    // direction of the plane row.
    s = fresh();
    s.ui = q4(0.4, 0.6, 1.0, 0.5);
    t_mq j = identity;
    j.q[0].pt.a = 1, j.q[1].pt.a = -1;
    EXPECT_TRUE(call(s, qzero, j));
    EXPECT_EQ(s.choix, 2);
    EXPECT_EQ(s.maxui.q.q[0], 0.4);
    EXPECT_EQ(s.minui.q.q[1], 0.6);
    EXPECT_EQ(s.maxui.q.q[1], 1);
    // The thirtieth call ends the iteration and its update is applied.
    s = fresh();
    s.cpt = 29, s.s_erreur = 1;
    EXPECT_TRUE(call(s, q4(0.01, 0, 0, 0), identity));
    EXPECT_DOUBLE_EQ(s.ui.q.q[0], 0.29);
}

TEST_F(Newton, IterationCasesOfTheBorderSystem)
{
    t_l j{{v3(2, 0, 0), v3(0, 4, 0), v3(0, 0, 1), v3(0.2, 0.4, 0.1)}};
    t_v ui = v3(0.5, 0.5, 0.5);
    long cpt = 0;
    double err = 0;
    char div = 0;
    EXPECT_FALSE(newton3(&ui, j, &cpt, &err, 1e-6, &div));
    EXPECT_TRUE(same(ui, v3(0.4, 0.4, 0.4), 1e-15));
    EXPECT_FALSE(div);
    // Converged: nothing moves.
    j.l[3] = v3(0, 0, 1e-8);
    EXPECT_TRUE(newton3(&ui, j, &cpt, &err, 1e-6, &div));
    EXPECT_TRUE(same(ui, v3(0.4, 0.4, 0.4), 1e-15));
    // A singular system after a decrease: divergence, no update.
    cpt = 0, err = 0;
    t_l sing{{v3(1, 0, 0), v3(1, 0, 0), v3(0, 0, 1), v3(0.1, 0, 0)}};
    EXPECT_TRUE(newton3(&ui, sing, &cpt, &err, 1e-6, &div));
    EXPECT_TRUE(div);
    EXPECT_TRUE(same(ui, v3(0.4, 0.4, 0.4)));
    // First residual above aleph.
    cpt = 0;
    j.l[3] = v3(2e4, 0, 0);
    EXPECT_TRUE(newton3(&ui, j, &cpt, &err, 1e-6, &div));
    EXPECT_TRUE(div);
}

// ---- Corrections on real patches ------------------------------------------------------------

// Runs the step system from ui until the solver finishes; true when it converged.
bool correct(t_surface* s1, t_surface* s2, t_v p0, t_v direct, double h, t_q* ui, t_v* p)
{
    long cpt = 0;
    double err = 0;
    char div = 0;
    int choix = 0;
    t_q maxui = q4(1, 1, 1, 1), minui = qzero, fx;
    t_mq jx;
    for (;;) {
        if (su_su_jacobien(s1, s2, choix, p0, direct, h, *ui, p, &fx, &jx) != 0) return false;
        if (newton4(ui, fx, jx, &cpt, &err, 1e-11, &div, &choix, &maxui, &minui)) break;
    }
    return !div && err <= 1e-11;
}

double angle01(double y, double x)
{
    double a = std::atan2(y, x) / (2 * M_PI);
    return a < 0 ? a + 1 : a;
}

// Two unit cylinders, one about z and one about x, both 4 long and centred: they meet on the
// ellipses x = z and x = -z. Offset outwards by r, they meet where the blend of radius r rolls.
TEST_F(Newton, TwoCylindersFromPerturbedStarts)
{
    Patch a = analytic(12, v3(0, 0, -2), v3(0, 4, -2), v3(1, 0, -2));
    Patch b = analytic(12, v3(-2, 0, 0), v3(-2, 0, 4), v3(-2, 1, 0));
    int landed = 0;
    for (int n = 0; n < 200; n++) {
        const double r = n % 2 ? uniform(0.05, 0.5) : 0, R = 1 + r;
        // Su x Sv points to the axis: the inverted view offsets away from it.
        t_surface s1 = a.view(r, r > 0), s2 = b.view(r, r > 0);
        const double t = uniform(0.3, 1.2), h = uniform(0.01, 0.1);
        const t_v p0 = v3(R * std::cos(t), R * std::sin(t), R * std::cos(t));
        t_v direct = v3(-std::sin(t), std::cos(t), -std::sin(t));
        vnormalise(&direct);
        auto d = [&] { return uniform(-0.01, 0.01); };
        t_q ui = q4((p0.x[2] + 2) / 4 + d(), angle01(p0.x[1], p0.x[0]) + d(), (p0.x[0] + 2) / 4 + d(),
                    angle01(p0.x[2], p0.x[1]) + d());
        t_v p;
        ASSERT_TRUE(correct(&s1, &s2, p0, direct, h, &ui, &p)) << n;
        landed++;
        t_v p1, p2;
        ASSERT_EQ(su_evl(&s1, ui.q.q[0], ui.q.q[1], &p1), 0);
        ASSERT_EQ(su_evl(&s2, ui.q.q[2], ui.q.q[3], &p2), 0);
        EXPECT_TRUE(same(p1, p2, 1e-9)) << n;
        EXPECT_NEAR(p1.x[0] * p1.x[0] + p1.x[1] * p1.x[1], R * R, 1e-9) << n;
        EXPECT_NEAR(p1.x[1] * p1.x[1] + p1.x[2] * p1.x[2], R * R, 1e-9) << n;
        EXPECT_NEAR(p1.x[0], p1.x[2], 1e-9) << n;  // the branch it started on
        t_v w;
        vsub(p, p0, &w);
        EXPECT_NEAR(vps(w, direct), h, 1e-9) << n;
    }
    EXPECT_EQ(landed, 200);
}

// A plane z = 0.3 across the unit sphere: the circle of radius sqrt(0.91).
TEST_F(Newton, PlaneAndSphereFromPerturbedStarts)
{
    Patch pl = plane(v3(-2, -2, 0.3), v3(1, 0, 0), v3(0, 1, 0));
    Patch sph = analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(1, 0, 0));
    const double rho = std::sqrt(0.91);
    for (int n = 0; n < 200; n++) {
        t_surface s1 = pl.view(), s2 = sph.view();
        const double t = uniform(0.5, 5.5), h = uniform(0.01, 0.1);
        const t_v p0 = v3(rho * std::cos(t), rho * std::sin(t), 0.3);
        const t_v direct = v3(-std::sin(t), std::cos(t), 0);
        auto d = [&] { return uniform(-0.01, 0.01); };
        t_q ui = q4((p0.x[0] + 2) / 4 + d(), (p0.x[1] + 2) / 4 + d(), std::acos(-0.3) / M_PI + d(), t / (2 * M_PI) + d());
        t_v p;
        ASSERT_TRUE(correct(&s1, &s2, p0, direct, h, &ui, &p)) << n;
        EXPECT_NEAR(p.x[2], 0.3, 1e-9);
        EXPECT_NEAR(std::hypot(p.x[0], p.x[1]), rho, 1e-9);
        t_v w;
        vsub(p, p0, &w);
        EXPECT_NEAR(vps(w, direct), h, 1e-9);
    }
}

// Two planes through the x axis at an angle theta, offset by r into the wedge: the blend spine
// at r from both, on the bisector.
TEST_F(Newton, BlendSpineOfTwoPlanes)
{
    for (int n = 0; n < 100; n++) {
        const double theta = uniform(0.4, 2.6), r = uniform(0.05, 0.4);
        const t_v w = v3(0, std::cos(theta), std::sin(theta));
        Patch p1 = plane(v3(-2, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
        Patch p2 = plane(v3(-2, 0, 0), v3(1, 0, 0), w);
        t_surface s1 = p1.view(r, 0), s2 = p2.view(r, 1);  // both normals into the wedge
        const double dist = r / std::sin(theta / 2), x = uniform(-1.5, 1.5), h = uniform(0.01, 0.1);
        const t_v p0 = v3(x, dist * std::cos(theta / 2), dist * std::sin(theta / 2));
        // Parameters of the feet of p0 on each plane, perturbed.
        const double along1 = p0.x[1], along2 = p0.x[1] * w.x[1] + p0.x[2] * w.x[2];
        auto d = [&] { return uniform(-0.02, 0.02); };
        t_q ui = q4((x + 2) / 4 + d(), along1 / 4 + d(), (x + 2) / 4 + d(), along2 / 4 + d());
        t_v p;
        ASSERT_TRUE(correct(&s1, &s2, p0, v3(1, 0, 0), h, &ui, &p)) << n;
        EXPECT_NEAR(p.x[2], r, 1e-9);                                   // from z = 0
        EXPECT_NEAR(p.x[1] * w.x[2] - p.x[2] * w.x[1], r, 1e-9);        // from the second plane
        EXPECT_NEAR(std::atan2(p.x[2], p.x[1]), theta / 2, 1e-9);        // on the bisector
        EXPECT_NEAR(p.x[0], x + h, 1e-9);
    }
}

// Central differences of the residuals.
t_q residual(t_surface* s1, t_surface* s2, int choix, t_v p0, t_v d, double h, t_q ui)
{
    t_v p;
    t_q fx;
    t_mq jx;
    su_su_jacobien(s1, s2, choix, p0, d, h, ui, &p, &fx, &jx);
    return fx;
}

void jacobians_against_differences(t_surface* s1, t_surface* s2, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.1, 0.9);
    const double step = 1e-6;
    for (int n = 0; n < 50; n++) {
        t_q ui = q4(u(rng), u(rng), u(rng), u(rng));
        t_v p0 = v3(u(rng), u(rng), u(rng)), d = v3(u(rng), -u(rng), u(rng));
        vnormalise(&d);
        t_v p;
        t_q fx;
        t_mq jx[3];
        for (int choix = 0; choix < 3; choix++) su_su_jacobien(s1, s2, choix, p0, d, 0.05, ui, &p, &fx, &jx[choix]);
        for (int k = 0; k < 4; k++) {
            t_q a = ui, b = ui;
            a.q.q[k] += step, b.q.q[k] -= step;
            const t_q fa = residual(s1, s2, 0, p0, d, 0.05, a), fb = residual(s1, s2, 0, p0, d, 0.05, b);
            for (int r = 0; r < 4; r++) {
                const double fd = (fa.q.q[r] - fb.q.q[r]) / (2 * step);
                EXPECT_NEAR(jx[0].q[k].q.q[r], fd, 1e-5 * (1 + std::fabs(fd))) << n << " " << k << " " << r;
            }
        }
        // The plane row stays halved whichever point it constrains.
        EXPECT_EQ(std::memcmp(&jx[0], &jx[1], sizeof(t_mq)), 0);
        EXPECT_EQ(std::memcmp(&jx[0], &jx[2], sizeof(t_mq)), 0);
        // The border system: the residual P - Q against its columns, every border.
        for (short bord = 0; bord < 8; bord++) {
            t_v v = v3(u(rng), u(rng), u(rng));
            t_l j;
            ASSERT_EQ(su_su_jacobien_bord(s1, s2, bord, v, &j), 0);
            for (int k = 0; k < 3; k++) {
                t_v a = v, b = v;
                a.x[k] += step, b.x[k] -= step;
                t_l ja, jb;
                su_su_jacobien_bord(s1, s2, bord, a, &ja);
                su_su_jacobien_bord(s1, s2, bord, b, &jb);
                for (int r = 0; r < 3; r++) {
                    const double fd = (ja.l[3].x[r] - jb.l[3].x[r]) / (2 * step);
                    EXPECT_NEAR(j.l[k].x[r], fd, 1e-5 * (1 + std::fabs(fd))) << bord << " " << k;
                }
            }
        }
    }
}

TEST_F(Newton, JacobiansOfAnalyticPatchesAgainstDifferences)
{
    Patch a = analytic(12, v3(0, 0, -2), v3(0, 4, -2), v3(1, 0, -2));
    Patch b = analytic(11, v3(0.5, 0, 0), v3(0.5, 1, 0), v3(1.7, 0, 0));
    Patch c = analytic(12, v3(-2, 0, 0), v3(-2, 0, 4), v3(-2, 1.5, 0));
    // The offset derivatives of cylinders are exact: their iso-curves are lines and circles
    // about the axis.
    t_surface s1 = a.view(0.3, 1), s2 = c.view(0.2, 0);
    jacobians_against_differences(&s1, &s2, rng);
    t_surface t1 = a.view(), t2 = b.view();
    jacobians_against_differences(&t1, &t2, rng);
    t_v v;
    t_l j;
    EXPECT_EQ(su_su_jacobien_bord(&t1, &t2, 8, v3(0.5, 0.5, 0.5), &j), -1);
    (void)v;
}

TEST_F(Newton, JacobiansOfPoleNetsAgainstDifferences)
{
    Patch a = random_bezier(rng, 4, 4, false), b = random_bezier(rng, 3, 5, true);
    t_surface s1 = a.view(), s2 = b.view();
    jacobians_against_differences(&s1, &s2, rng);
}

// The second fundamental form of a sphere of radius R against the unit normal: L = -pi^2 R,
// M = 0, N = -4 pi^2 R sin^2(pi u) for the outward normal, against Open CASCADE's D2.
TEST_F(Newton, SecondFundamentalFormOfASphere)
{
    const double R = 2;
    Patch sph = analytic(11, v3(0, 0, 0), v3(0, 1, 0), v3(R, 0, 0));
    Handle(Geom_SphericalSurface) occ = new Geom_SphericalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), R);
    t_surface s = sph.view();
    for (int n = 0; n < 100; n++) {
        const double u = uniform(0.05, 0.95), v = uniform(0, 1);
        gp_Pnt q;
        gp_Vec d1u, d1v, d2u, d2v, d2uv;
        occ->D2(2 * M_PI * v, M_PI * u - M_PI / 2, q, d1u, d1v, d2u, d2v, d2uv);
        t_v out = of(gp_Vec(gp::Origin(), q) / R);
        t_v du, dv;
        t_carre form;
        ASSERT_EQ(su_local_precis(&s, u, v, out, &du, &dv, &form), 0);
        EXPECT_TRUE(same(du, of(d1v * M_PI), 1e-9));
        EXPECT_TRUE(same(dv, of(d1u * (2 * M_PI)), 1e-9));
        EXPECT_NEAR(form.v[0].x[0], vps(out, of(d2v * (M_PI * M_PI))), 1e-9);
        EXPECT_NEAR(form.v[0].x[0], -M_PI * M_PI * R, 1e-9);
        EXPECT_NEAR(form.v[0].x[1], 0, 1e-9);
        EXPECT_EQ(form.v[0].x[1], form.v[1].x[0]);
        EXPECT_NEAR(form.v[1].x[1], -4 * M_PI * M_PI * R * std::pow(std::sin(M_PI * u), 2), 1e-9);
    }
}

}  // namespace
