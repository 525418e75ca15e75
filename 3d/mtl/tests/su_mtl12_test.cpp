// The engine algebra: the documented cases in one table, and random maps, planes and systems
// against Open CASCADE's own matrix algebra.
#include <gp_Mat.hxx>
#include <gp_XYZ.hxx>

#include <cmath>
#include <functional>
#include <string>

#include "ba_cal.h"
#include "su_mtl_test.h"

namespace {

using mtltest::v3;

// Read before main: the constants as the library is loaded.
const real eps_at_load = eps;
// Copied during static initialisation, so a later int_su_su_init cannot alter what the first test
// compares.
const real aleph_at_load = aleph;
const real un_at_load = r_un;

// The fixture has to set the constants before a test body runs: the first test reads eps as
// 0.00001 ahead of its own call to int_su_su_init.
class Algebra : public mtltest::Engine {};

using mtltest::same;

// The first three arguments are columns, the images of the axes, and t is the translation.
t_l map_of(t_v c0, t_v c1, t_v c2, t_v t) { return t_l{{c0, c1, c2, t}}; }

TEST_F(Algebra, ConstantsAreZeroAtLoadAndSetByInit)
{
    EXPECT_EQ(eps_at_load, 0.0);
    EXPECT_EQ(aleph_at_load, 0.0);
    EXPECT_EQ(un_at_load, 0.0);
    EXPECT_EQ(eps, 0.00001);
    EXPECT_EQ(aleph, 10000.0);
    EXPECT_EQ(r_un, 1.0);
    EXPECT_EQ(r_deux, 2.0);
    // A repeated initialisation must leave the constants as they were.
    int_su_su_init();
    EXPECT_EQ(eps, 0.00001);
}

// holds runs the check and name identifies it in the failure message.
struct Case {
    const char* name;
    std::function<bool()> holds;
};

TEST_F(Algebra, DocumentedCases)
{
    const double pi = piC;
    // Several entries pin down limits that callers could easily get wrong: petit is strict at eps,
    // zero_un includes its bounds, and angle_mtel returns 2 pi rather than 0 for (1, 0) and pi / 2
    // for (0, 0).
    const Case cases[] = {
        {"petit(eps) false", [] { return !petit(eps); }},
        {"petit(-eps) false", [] { return !petit(-eps); }},
        {"petit(0.99999 eps) true", [] { return petit(0.99999 * eps) == 1; }},
        {"rmax(2,2) second", [] { double a = 2, b = 2; return &a != &b && rmax(a, b) == 2; }},
        {"rmax(3,1)", [] { return rmax(3, 1) == 3; }},
        {"rmin(3,1)", [] { return rmin(3, 1) == 1; }},
        {"signe_loc(0)", [] { return signe_loc(0) == 1.0 && signe_loc(-0.1) == -1.0; }},
        {"angle(1,0) 2pi", [=] { return std::fabs(angle_mtel(1, 0) - 2 * pi) < 1e-15; }},
        {"angle(0,0) pi/2", [=] { return std::fabs(angle_mtel(0, 0) - pi / 2) < 1e-15; }},
        {"angle(0,-1) 3pi/2", [=] { return std::fabs(angle_mtel(0, -1) - 1.5 * pi) < 1e-15; }},
        {"angle(-1,0) pi", [=] { return std::fabs(angle_mtel(-1, 0) - pi) < 1e-15; }},
        {"angle(1,1) pi/4", [=] { return std::fabs(angle_mtel(1, 1) - pi / 4) < 1e-15; }},
        {"zero_un bounds inclusive", [] { return zero_un(-0.1, 0.1) && zero_un(1.1, 0.1) && !zero_un(1.2, 0.1); }},
        {"borne_zero_un 1.2", [] { double x = 1.2; return !borne_zero_un(&x, 0) && x == 1.0; }},
        {"borne_zero_un -0.5 m 0.1", [] { double x = -0.5; return !borne_zero_un(&x, 0.1) && x == -0.1; }},
        {"borne_zero_un 0.5", [] { double x = 0.5; return borne_zero_un(&x, 0) && x == 0.5; }},
        {"tf", [] { return tf(0) == 0 && tf(2) == 2 && tf(3) == 0 && tf(4) == 1; }},
        {"vnormalise small",
         [] {
             // The norm is about 0.0000087, below eps, so the vector is zeroed and -1 returned
             // instead of dividing by a tiny length.
             t_v v = v3(0.000005, 0.000005, 0.000005);
             return vnormalise(&v) == -1 && v.x[0] == 0 && v.x[1] == 0 && v.x[2] == 0;
         }},
        {"vnormalise (3,0,4)",
         [] {
             t_v v = v3(3, 0, 4);
             return vnormalise(&v) == 1 && same(v, v3(0.6, 0, 0.8), 1e-15);
         }},
        {"vmixte order", [] { return vmixte(v3(1, 0, 0), v3(0, 1, 0), v3(0, 0, 1)) == 1; }},
        {"vmixte swapped", [] { return vmixte(v3(0, 1, 0), v3(1, 0, 0), v3(0, 0, 1)) == -1; }},
        {"vnul by components", [] { return vnul(v3(0.9e-5, -0.9e-5, 0.9e-5)) && !vnul(v3(0, 1e-5, 0)); }},
        {"vegal", [] { return vegal(v3(1, 2, 3), v3(1 + 0.9e-5, 2, 3)) && !vegal(v3(1, 2, 3), v3(1, 2, 3.1)); }},
        {"vsub over its operand",
         [] {
             // The result overwrites an operand, a use the solvers rely on when they add a step to
             // ui in place.
             t_v a = v3(5, 6, 7);
             vsub(a, v3(1, 2, 3), &a);
             return same(a, v3(4, 4, 4), 0);
         }},
        {"vectoriel over its operand",
         [] {
             // Writing x[0] before it had been read for the last component would give 0 there
             // instead of 1.
             t_v a = v3(1, 0, 0);
             vectoriel(a, v3(0, 1, 0), &a);
             return same(a, v3(0, 0, 1), 0);
         }},
        {"linv diagonal",
         [] {
             // The determinant is 4 and every value a power of two, so the comparison can be
             // exact.
             t_l m = map_of(v3(2, 0, 0), v3(0, 4, 0), v3(0, 0, 0.5), v3(0, 0, 0)), r;
             return linv(m, &r) == 1 && same(r.l[0], v3(0.5, 0, 0), 0) && same(r.l[1], v3(0, 0.25, 0), 0) &&
                    same(r.l[2], v3(0, 0, 2), 0);
         }},
        {"linv small determinant",
         [] {
             // The determinant is 0.000001, below eps. linv then returns -1 but still fills r with
             // the undivided cofactors, here 0.01 * 0.01 = 0.0001, so the return code must be
             // tested before r is used.
             t_l m = map_of(v3(0.01, 0, 0), v3(0, 0.01, 0), v3(0, 0, 0.01), v3(0, 0, 0)), r;
             return linv(m, &r) == -1 && same(r.l[0], v3(0.0001, 0, 0), 1e-18);
         }},
        {"ainverse translation",
         [] {
             // With an identity linear part, the inverse only negates the translation.
             t_l m = map_of(v3(1, 0, 0), v3(0, 1, 0), v3(0, 0, 1), v3(1, 2, 3)), r;
             return ainverse(m, &r) == 1 && same(r.l[0], v3(1, 0, 0), 0) && same(r.l[3], v3(-1, -2, -3), 0);
         }},
        {"bv_decompose",
         [] {
             double a = 0, b = 0;
             bv_decompose(v3(2, 3, 0), v3(1, 0, 0), v3(0, 1, 0), &a, &b);
             return a == 2 && b == 3 && !abort_consulte();
         }},
        {"bv_decompose parallel raises the flag",
         [] {
             // Parallel vectors leave a and b at their old values, so 7 and 8 show that nothing
             // was written.
             double a = 7, b = 8;
             bv_decompose(v3(2, 3, 0), v3(1, 0, 0), v3(1, 0, 0), &a, &b);
             bool ok = a == 7 && b == 8 && abort_consulte();
             // The flag stays up until reset, and would otherwise carry over into the checks that
             // expect it down.
             reset_abort_consulte();
             return ok;
         }},
        {"siplpl z=0 x=1",
         [] {
             // The direction is the first normal times the second, (0, 0, 1) x (1, 0, 0) = (0, 1,
             // 0), and the point is the one nearest the origin, (1, 0, 0).
             t_v od = v3(9, 9, 9), vd;
             int r = siplpl(v3(0, 0, 0), v3(0, 0, 1), v3(1, 0, 0), v3(1, 0, 0), &od, &vd);
             return r == 1 && same(vd, v3(0, 1, 0), 1e-15) && same(od, v3(1, 0, 0), 1e-15);
         }},
        {"siplpl parallel distinct",
         [] {
             // Parallel distinct planes give -1 and leave od alone, while the coincident planes of
             // the next case give 0. i_faces depends on the difference: it turns the first into -6
             // and sends the second to the coplanar search.
             t_v od = v3(9, 9, 9), vd;
             return siplpl(v3(0, 0, 0), v3(0, 0, 1), v3(0, 0, 1), v3(0, 0, 1), &od, &vd) == -1 &&
                    same(od, v3(9, 9, 9), 0);
         }},
        {"siplpl coincident",
         [] {
             t_v od, vd;
             return siplpl(v3(0, 0, 0), v3(0, 0, 1), v3(3, 4, 0), v3(0, 0, 1), &od, &vd) == 0;
         }},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide those after it.
    for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.name;
}

// gp_Mat counts rows and columns from 1, and l[k] is column k. The translation has no place in a 3
// x 3 matrix and is dropped.
gp_Mat gp_of(const t_l& m)
{
    gp_Mat g;
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++) g.SetValue(r + 1, k + 1, m.l[k].x[r]);
    return g;
}

TEST_F(Algebra, RandomInversesAgreeWithOpenCascade)
{
    for (int n = 0; n < 500; n++) {
        t_l m = map_of(random_v(3), random_v(3), random_v(3), random_v(10));
        gp_Mat g = gp_of(m);
        const double det = g.Determinant();
        // Checked before the skip below, so nearly singular maps are covered too.
        EXPECT_NEAR(ldet(m), det, 1e-12 * (1 + std::fabs(det)));
        // The cutoff lies well above eps, so linv has to return 1 for every map that remains, and
        // the error of the inverse stays within the tolerance.
        if (std::fabs(det) < 1e-3) continue;
        t_l inv;
        ASSERT_EQ(linv(m, &inv), 1);
        gp_Mat gi = g.Inverted();
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(inv.l[k].x[r], gi.Value(r + 1, k + 1), 1e-9 * (1 + std::fabs(gi.Value(r + 1, k + 1))));
        // The affine inverse takes the image of a point back to it.
        t_l ai;
        // ainverse must also undo the translation, which the comparison of the linear parts above
        // does not cover.
        ASSERT_EQ(ainverse(m, &ai), 1);
        t_v p = random_v(5), q, back;
        affine(m, p, &q);
        affine(ai, q, &back);
        EXPECT_TRUE(same(back, p, 1e-8)) << n;
    }
}

TEST_F(Algebra, RandomPlaneIntersections)
{
    for (int n = 0; n < 500; n++) {
        t_v p1 = random_v(10), n1 = random_v(2), p2 = random_v(10), n2 = random_v(2);
        gp_XYZ a(n1.x[0], n1.x[1], n1.x[2]), b(n2.x[0], n2.x[1], n2.x[2]);
        gp_XYZ dir = a.Crossed(b);
        // Nearly parallel normals are left out, since the direction and point of the line become
        // ill-conditioned there.
        if (dir.Modulus() < 1e-3) continue;
        t_v od, vd;
        ASSERT_EQ(siplpl(p1, n1, p2, n2, &od, &vd), 1);
        // On both planes, along the cross product of the normals, and the point of the line
        // nearest the origin.
        t_v w;
        vsub(od, p1, &w);
        EXPECT_NEAR(vps(w, n1), 0, 1e-9);
        vsub(od, p2, &w);
        EXPECT_NEAR(vps(w, n2), 0, 1e-9);
        // The normals are not unit vectors but vd must be. The sign is compared as well, so the
        // order of the two planes matters to callers.
        dir.Normalize();
        EXPECT_TRUE(same(vd, v3(dir.X(), dir.Y(), dir.Z()), 1e-12));
        // The point of a line nearest the origin is the one whose position is perpendicular to the
        // direction.
        EXPECT_NEAR(vps(od, vd), 0, 1e-9);
    }
}

TEST_F(Algebra, RandomDecompositions)
{
    for (int n = 0; n < 300; n++) {
        // y and t are generally not perpendicular, so plain projections on them would not recover
        // the coefficients.
        t_v y = random_v(3), t = random_v(3);
        t_v c;
        vectoriel(y, t, &c);
        // Nearly parallel pairs are skipped: they have no stable decomposition, and a parallel
        // pair raises the abort flag.
        if (v_norme(c) < 1e-2) continue;
        const double a0 = uniform(-5, 5), b0 = uniform(-5, 5);
        t_v x;
        // Building x from known a0 and b0 keeps it in the plane of y and t and supplies the
        // expected answer.
        vcomblin(y, t, a0, b0, &x);
        double a = 0, b = 0;
        bv_decompose(x, y, t, &a, &b);
        EXPECT_NEAR(a, a0, 1e-8);
        EXPECT_NEAR(b, b0, 1e-8);
    }
    // No accepted pair may have raised the flag during the loop.
    EXPECT_FALSE(abort_consulte());
}

TEST_F(Algebra, HooksAndStatistics)
{
    // A message alone does not raise the flag, whereas gen_erreur, gen_abort and abort_declenche
    // each do.
    gen_message(1204, 1, 86);
    EXPECT_FALSE(abort_consulte());
    gen_erreur(1, 2, 3);
    EXPECT_TRUE(abort_consulte());
    // Read twice because reading must not clear the flag; only the reset does. A later gen_message
    // must not clear it either.
    EXPECT_TRUE(abort_consulte());
    reset_abort_consulte();
    gen_abort(99, 7);
    EXPECT_TRUE(abort_consulte());
    gen_message(0, 0, 0);
    EXPECT_TRUE(abort_consulte());
    reset_abort_consulte();
    abort_declenche();
    EXPECT_TRUE(abort_consulte());
    reset_abort_consulte();
    EXPECT_FALSE(abort_consulte());

    // A nonzero count is set first, so that the 0 read below cannot just be a starting value.
    nb_branches = 9;
    void* h = inter_stat_cree();
    // The handle is null by design, and the calls below must accept it. Ten rounds of recording
    // still leave the branch count at 0.
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(inter_stat_is_a(h), 1);
    for (int i = 0; i < 10; i++) {
        inter_stat_point(h, 0.5);
        inter_stat_point_part(h, 1, 0, 1);
        inter_stat_boucle(h, 1);
    }
    EXPECT_EQ(inter_stat_nb_branche(h), 0);
    // Set again so that the 0 after inter_stat_re_init is tested against a nonzero count too.
    nb_branches = 4;
    inter_stat_re_init(h);
    EXPECT_EQ(inter_stat_nb_branche(h), 0);
    inter_stat_detruit(&h);
}

}  // namespace
