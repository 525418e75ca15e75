// Direction vectors: tangents of elements at their start, end and middle against finite
// differences, and vectors between referenced points with their numeric fallback.
#include "ge_test.h"

#include "ge_vec.h"

#include <random>

namespace getest {

class Vecteur : public Base {};

// The rows follow the units digit of the modifier for the point: 2 gives the end, 3 the middle,
// anything else the start. Above 9 the direction is reversed, so 25 gives the start with (-0.6,
// -0.8, 0).
TEST_F(Vecteur, TangentOfASegmentByModifier)
{
    // A 3-4-5 triangle: length 5, so the unit tangent is (3/5, 4/5, 0) and the middle (1.5, 2, 0).
    const int s = element(2, {0, 0, 0, 3, 4, 0, 0, 0, 0});
    const int plan = element(10, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    struct K {
        int elt, vmod;
        P3 vec, pt;
    } cas[] = {
        {s, 1, {0.6, 0.8, 0}, {0, 0, 0}},     {s, 12, {-0.6, -0.8, 0}, {3, 4, 0}},
        {s, 2, {0.6, 0.8, 0}, {3, 4, 0}},     {s, 3, {0.6, 0.8, 0}, {1.5, 2, 0}},
        {s, 13, {-0.6, -0.8, 0}, {1.5, 2, 0}}, {s, 11, {-0.6, -0.8, 0}, {0, 0, 0}},
        {s, 0, {0.6, 0.8, 0}, {0, 0, 0}},     {s, 7, {0.6, 0.8, 0}, {0, 0, 0}},
        {s, 25, {-0.6, -0.8, 0}, {0, 0, 0}},
        // A work-plane element, and element 0, whatever the modifier.
        {plan, 1, {0, 0, 1}, {0, 0, 0}},      {plan, 12, {0, 0, 1}, {0, 0, 0}},
        {0, 2, {0, 0, 1}, {0, 0, 0}},
    };
    for (const K& k : cas) {
        // No expected component is 9, so an output that the call leaves unwritten fails the
        // comparisons below.
        P3 v{9, 9, 9}, p{9, 9, 9};
        ASSERT_EQ(calcul_vecteur(k.elt, k.vmod, 0, v.data(), p.data()), 0) << k.elt << " " << k.vmod;
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(v[i], k.vec[i], 1e-12) << k.elt << " " << k.vmod;
            EXPECT_NEAR(p[i], k.pt[i], 1e-12) << k.elt << " " << k.vmod;
        }
    }
}

TEST_F(Vecteur, NoElementAndTypesWithoutTangent)
{
    // No element: vec and pt stay as passed.
    P3 v{1, 2, 3}, p{4, 5, 6};
    // The return is 0 here as for a computed tangent, so the code alone doesn't tell a caller that
    // nothing was written.
    EXPECT_EQ(calcul_vecteur(MAXELT_gen, 1, 0, v.data(), p.data()), 0);
    EXPECT_EQ(v, (P3{1, 2, 3}));
    EXPECT_EQ(p, (P3{4, 5, 6}));
    // A zero-length segment and a text have no tangent: 233.
    const int nul = element(2, {1, 1, 0, 1, 1, 0, 0, 0, 0});
    const int texte = element(26, {0, 0, 0, 1, 0, 0, 0, 0, 0});
    for (int e : {nul, texte})
        EXPECT_EQ(calcul_vecteur(e, 1, 0, v.data(), p.data()), 233) << e;
}

// Arcs and helical arcs: the tangent at the start, end and middle is the normalised central
// difference of the arc's own parametrisation, reversed for modifiers above 9.
TEST_F(Vecteur, ArcTangentsAgainstFiniteDifferences)
{
    // The fixed seed repeats the same arcs on every run with a given standard library, so the k
    // printed on failure identifies the arc.
    std::mt19937 g(1031);
    // The sweep stays between 0.2 and 6.0, below a full turn of about 6.283, so start and end
    // never coincide and the tangent is defined.
    std::uniform_real_distribution<double> u(-50, 50), ur(0.5, 20), ua(0, 2 * M_PI), uw(0.2, 6.0);
    for (int k = 0; k < 200; k++) {
        const double cx = u(g), cy = u(g), r = ur(g), a0 = ua(g), w = uw(g), z0 = u(g) / 10, z1 = u(g) / 10;
        auto at = [&](double t) {
            const double a = a0 + t * w;
            return L3{cx + r * std::cos(a), cy + r * std::sin(a), z0 + t * (z1 - z0)};
        };
        const L3 s = at(0), e = at(1);
        // The sweep isn't passed: only start, end and centre are. Since w is positive and under a
        // full turn, the counterclockwise path between the two ends is unique.
        const int arc = element(3, {double(s[0]), double(s[1]), z0, double(e[0]), double(e[1]), z1, cx, cy, z0});
        struct M {
            int vmod;
            double t;
            int sens;
        } ms[] = {{1, 0, 1}, {2, 1, 1}, {3, 0.5, 1}, {11, 0, -1}, {12, 1, -1}, {13, 0.5, -1}};
        for (const M& m : ms) {
            // At t = 0 and t = 1 the difference steps slightly outside the arc, which works
            // because the lambda accepts any t. Rounding divided by so small a step explains the
            // 1e-6 tolerance on directions, against 1e-9 on points.
            const long double h = 1e-6L;
            const L3 a = at(double(m.t - h)), b = at(double(m.t + h));
            L3 d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const long double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            P3 v, p;
            ASSERT_EQ(calcul_vecteur(arc, m.vmod, 0, v.data(), p.data()), 0);
            // The sign applies to the direction only; a reversed modifier keeps the same point.
            const L3 q = at(m.t);
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(v[i], double(m.sens * d[i] / n), 1e-6) << k << " " << m.vmod;
                EXPECT_NEAR(p[i], double(q[i]), 1e-9) << k << " " << m.vmod;
            }
            EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1.0, 1e-12);
        }
    }
}

TEST_F(Vecteur, BetweenTwoReferencedPoints)
{
    // The three segments all pass through (5, 0): a along y = 0, b along x = 5, c along y = x - 5.
    // Any two of them therefore cross there, and the end of a to that crossing is (5 - 10, 0) =
    // (-5, 0).
    const int a = element(2, {0, 0, 0, 10, 0, 0, 0, 0, 0});
    const int b = element(2, {5, -5, 0, 5, 5, 0, 0, 0, 0});
    const int c = element(2, {2, -3, 0, 8, 3, 0, 0, 0, 0});
    const int aucun = MAXELT_gen;
    struct K {
        const char* quoi;
        int kind;  // 0 valnum, 1 extremities, 2 points required
        // e0 and e1 define the first point, e2 and e3 the second; with aucun as the partner, the
        // modifier picks an extremity instead of a crossing.
        int e0, m0, e1, m1, e2, m2, e3, m3;
        P3 entree;
        int attendu;
        P3 vec;
    } cas[] = {
        {"end of a to the crossing of b and c", 2, a, 2, aucun, 0, b, 1, c, 1, {0, 0, 0}, 0, {-5, 0, 0}},
        {"start of c to the crossing of a and b", 0, c, 1, aucun, 0, a, 1, b, 1, {0, 0, 0}, 0, {3, 3, 0}},
        {"negative numbers are read by their absolute value", 2, -a, 1, aucun, 0, -c, 2, aucun, 0, {0, 0, 0}, 0,
         {8, 3, 0}},
        {"extremities only: the second element of a point is not used", 1, a, 1, b, 1, c, 2, b, 1, {0, 0, 0}, 0,
         {8, 3, 0}},
        {"no first element, points required: 388", 2, aucun, 0, aucun, 0, c, 2, aucun, 0, {1, 1, 1}, 388, {1, 1, 1}},
        {"no first element: the vector passed in", 0, aucun, 0, aucun, 0, c, 2, aucun, 0, {1, 2, 3}, 0, {1, 2, 3}},
        {"no second element: the vector passed in", 0, a, 1, aucun, 0, aucun, 0, aucun, 0, {4, 0, 0}, 0,
         {4, 0, 0}},
        {"no element and a null vector: 388", 0, a, 1, aucun, 0, aucun, 0, aucun, 0, {0, 0, 0}, 388, {0, 0, 0}},
        {"extremities, no second element", 1, a, 1, aucun, 0, aucun, 0, aucun, 0, {0, 5, 0}, 0, {0, 5, 0}},
        {"two coinciding points: 388", 2, a, 1, aucun, 0, a, 1, aucun, 0, {0, 0, 0}, 388, {0, 0, 0}},
    };
    for (const K& k : cas) {
        // The copy supplies the numeric fallback and receives the result, so the fallback rows
        // expect their input back.
        P3 v = k.entree;
        int r = 0;
        if (k.kind == 2)
            r = calcul_vecteur_2points(0, 0, k.e0, k.m0, k.e1, k.m1, k.e2, k.m2, k.e3, k.m3, v.data());
        else if (k.kind == 0)
            r = calcul_vecteur_2points_valnum(0, 0, k.e0, k.m0, k.e1, k.m1, k.e2, k.m2, k.e3, k.m3, v.data());
        else
            r = calcul_vecteur_2extremites_valnum(0, 0, k.e0, k.m0, k.e2, k.m2, v.data());
        // Kind 1 never passes e1 and e3, so b in its row cannot affect the result: (8, 3, 0) is
        // the end of c from the origin.
        EXPECT_EQ(r, k.attendu) << k.quoi;
        // Each row of the table has one of these two codes; a row added with another would have
        // only its return value checked.
        if (k.attendu == 0 || k.attendu == 388) {
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(v[i], k.vec[i], 1e-9) << k.quoi;
        }
    }
}

}  // namespace getest
