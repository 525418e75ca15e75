// Facet intersection against an exact computation: the chord two parallelograms share, found by
// cutting each one's edges with the other's plane; coplanar, touching and parallel facets.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "su_mtl_test.h"

namespace {

using mtltest::c2;
using mtltest::same;
using mtltest::v3;

class FacetIntersection : public mtltest::Engine {};

// A facet of corners O, O + U, O + V, O + U + V, with its box and frame, as the grid gives it.
t_su_face facet(t_v o, t_v u, t_v v)
{
    t_su_face f{};
    f.p.l[0] = o;
    vadd(o, u, &f.p.l[1]);
    vadd(o, v, &f.p.l[2]);
    vadd(f.p.l[1], v, &f.p.l[3]);
    cube_ini(&f.cube);
    for (int k = 0; k < 4; k++) cube_contient(f.p.l[k], &f.cube);
    face_evl_pl(&f);
    return f;
}

t_v at(const t_su_face& f, double a, double b)
{
    t_v r;
    vcomblin(f.p.l[0], f.p.l[1], a, b, &r);
    vadd(f.p.l[3], r, &r);
    return r;
}

// The interval of the line p + t d inside the parallelogram f, from the crossings of its
// edges with the other plane (normal n through p): long double throughout.
std::optional<std::pair<long double, long double>> span(const t_su_face& f, t_v p, t_v d, t_v n)
{
    const t_v c[4] = {at(f, 0, 0), at(f, 1, 0), at(f, 1, 1), at(f, 0, 1)};
    auto h = [&](t_v x) {
        long double s = 0;
        for (int k = 0; k < 3; k++) s += ((long double)x.x[k] - p.x[k]) * n.x[k];
        return s;
    };
    std::optional<std::pair<long double, long double>> r;
    for (int e = 0; e < 4; e++) {
        const t_v a = c[e], b = c[(e + 1) % 4];
        const long double ha = h(a), hb = h(b);
        if ((ha > 0) == (hb > 0)) continue;
        const long double w = ha / (ha - hb);
        long double t = 0;
        for (int k = 0; k < 3; k++) t += ((long double)a.x[k] + w * ((long double)b.x[k] - a.x[k]) - p.x[k]) * d.x[k];
        if (!r)
            r = std::make_pair(t, t);
        else
            r = std::make_pair(std::min(r->first, t), std::max(r->second, t));
    }
    return r;
}

TEST_F(FacetIntersection, RandomPairsAgainstEdgeCuts)
{
    int met = 0, missed = 0;
    for (int n = 0; n < 3000; n++) {
        t_su_face f1 = facet(random_v(1), random_v(1.5), random_v(1.5));
        t_su_face f2 = facet(random_v(1), random_v(1.5), random_v(1.5));
        t_v od, vd;
        if (siplpl(f1.p.l[3], f1.p.l[2], f2.p.l[3], f2.p.l[2], &od, &vd) != 1) continue;
        t_v n1 = f1.p.l[2], n2 = f2.p.l[2], c;
        vectoriel(n1, n2, &c);
        if (v_norme(c) < 0.05) continue;  // nearly parallel planes: no exact reference
        auto s1 = span(f1, od, vd, n2), s2 = span(f2, od, vd, n1);
        const bool meets = s1 && s2 && std::max(s1->first, s2->first) <= std::min(s1->second, s2->second);
        if (s1 && s2 && std::fabs((double)(std::max(s1->first, s2->first) - std::min(s1->second, s2->second))) < 1e-6)
            continue;  // touching within rounding
        t_v xi, a, b;
        t_q uq, uq2;
        const int r = i_faces(f1, f2, 0.1, &xi, &uq);
        const int r2 = i_faces_donne_2_pts(f1, f2, 0.1, &a, &b, &uq2);
        ASSERT_EQ(r > 0, meets) << n << " code " << r;
        EXPECT_EQ(r, r2);
        if (!meets) {
            EXPECT_GE(r, -4);
            missed++;
            continue;
        }
        met++;
        const double lo = (double)std::max(s1->first, s2->first), hi = (double)std::min(s1->second, s2->second);
        t_v e1, e2, m;
        vcomblin(od, vd, 1, lo, &e1);
        vcomblin(od, vd, 1, hi, &e2);
        vmilieu(e1, e2, &m);
        EXPECT_TRUE(same(xi, m, 1e-7)) << n;
        EXPECT_TRUE(same(a, e1, 1e-7)) << n;
        EXPECT_TRUE(same(b, e2, 1e-7)) << n;
        // The facet coordinates, f1 first, give the same point on each facet.
        EXPECT_TRUE(same(at(f1, uq.q.q[0], uq.q.q[1]), xi, 1e-7)) << n;
        EXPECT_TRUE(same(at(f2, uq.q.q[2], uq.q.q[3]), xi, 1e-7)) << n;
        EXPECT_EQ(std::memcmp(&uq, &uq2, sizeof uq), 0);
        for (double w : uq.q.q) {
            EXPECT_GE(w, -1e-7);
            EXPECT_LE(w, 1 + 1e-7);
        }
    }
    EXPECT_GT(met, 200);
    EXPECT_GT(missed, 200);
}

TEST_F(FacetIntersection, CrossAndTouch)
{
    // Two unit squares crossing like an X: z = 0 and x = 0.5.
    t_su_face flat = facet(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0));
    t_su_face wall = facet(v3(0.5, -0.5, -0.5), v3(0, 1, 0), v3(0, 0, 1));
    t_v xi, a, b;
    t_q uq;
    ASSERT_EQ(i_faces(flat, wall, 0.1, &xi, &uq), 1);
    EXPECT_TRUE(same(xi, v3(0.5, 0.25, 0), 1e-12));
    EXPECT_NEAR(uq.q.q[0], 0.5, 1e-12);
    EXPECT_NEAR(uq.q.q[1], 0.25, 1e-12);
    EXPECT_NEAR(uq.q.q[2], 0.75, 1e-12);
    EXPECT_NEAR(uq.q.q[3], 0.5, 1e-12);
    ASSERT_EQ(i_faces_donne_2_pts(flat, wall, 0.1, &a, &b, &uq), 1);
    t_v lo = a.x[1] < b.x[1] ? a : b, hi = a.x[1] < b.x[1] ? b : a;
    EXPECT_TRUE(same(lo, v3(0.5, 0, 0), 1e-12));
    EXPECT_TRUE(same(hi, v3(0.5, 0.5, 0), 1e-12));

    // A wall through one corner of the square only: that corner, code 1.
    t_su_face corner = facet(v3(1, 1, -0.5), v3(1, -1, 0), v3(0, 0, 1));
    ASSERT_EQ(i_faces(flat, corner, 0.1, &xi, &uq), 1);
    EXPECT_TRUE(same(xi, v3(1, 1, 0), 1e-9));
    EXPECT_NEAR(uq.q.q[0], 1, 1e-9);
    EXPECT_NEAR(uq.q.q[1], 1, 1e-9);

    // Boxes that overlap, parallelograms that do not: the second facet's square is missed.
    t_su_face slant = facet(v3(0, 0, -1), v3(1, 0, 2), v3(0, 0.2, 0));
    t_su_face off = facet(v3(0.2, 0.5, -1), v3(0, 0.4, 0), v3(0, 0, 2));
    EXPECT_LT(i_faces(slant, off, 0.1, &xi, &uq), 0);
    // Parallel planes a distance apart.
    t_su_face above = facet(v3(0, 0, 1), v3(1, 0, 0), v3(0, 1, 0));
    EXPECT_EQ(i_faces(flat, above, 0.1, &xi, &uq), -6);
    EXPECT_EQ(i_faces_donne_2_pts(flat, above, 0.1, &a, &b, &uq), -6);
    // Boxes apart along the line.
    t_su_face far = facet(v3(0.5, 3, -0.5), v3(0, 1, 0), v3(0, 0, 1));
    const int r = i_faces(flat, far, 0.1, &xi, &uq);
    EXPECT_TRUE(r == -4 || r == -3) << r;
}

TEST_F(FacetIntersection, CoplanarFacetsGiveAWorldPoint)
{
    struct {
        const char* name;
        t_su_face f1, f2;
        int code;
    } cases[] = {
        {"overlapping", facet(v3(0, 0, 0), v3(2, 0, 0), v3(0, 2, 0)), facet(v3(1, 1, 0), v3(2, 0, 0), v3(0, 3, 0)), 2},
        {"second inside first, skew frame", facet(v3(3, 1, 2), v3(2, 1, 0), v3(-1, 2, 0)),
         facet(v3(3.2, 1.9, 2), v3(0.3, 0.1, 0), v3(0.1, 0.4, 0)), 2},
        {"first inside second", facet(v3(5.4, 5.4, 7), v3(0.1, 0, 0), v3(0, 0.1, 0)),
         facet(v3(5, 5, 7), v3(1, 0, 0), v3(0, 1, 0)), 2},
        {"touching at a corner", facet(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0)), facet(v3(1, 1, 0), v3(1, 0, 0), v3(0, 1, 0)), 2},
        {"apart", facet(v3(0, 0, 0), v3(1, 0, 0), v3(0, 1, 0)), facet(v3(3, 3, 0), v3(1, 0, 0), v3(0, 1, 0)), -5},
    };
    for (auto& k : cases) {
        t_v xi = v3(99, 99, 99), a, b;
        t_q uq = mtltest::q4(9, 9, 9, 9), uq2;
        ASSERT_EQ(i_faces(k.f1, k.f2, 0.1, &xi, &uq), k.code) << k.name;
        EXPECT_EQ(i_faces_donne_2_pts(k.f1, k.f2, 0.1, &a, &b, &uq2), k.code) << k.name;
        if (k.code < 0) {
            EXPECT_TRUE(same(xi, v3(99, 99, 99))) << k.name;
            continue;
        }
        // A point of the common plane, on both facets (within the margin), with the
        // coordinates of f1 then f2.
        EXPECT_NEAR(xi.x[2], k.f1.p.l[3].x[2], 1e-12) << k.name;
        EXPECT_TRUE(same(at(k.f1, uq.q.q[0], uq.q.q[1]), xi, 1e-9)) << k.name;
        EXPECT_TRUE(same(at(k.f2, uq.q.q[2], uq.q.q[3]), xi, 1e-9)) << k.name;
        for (double w : uq.q.q) EXPECT_TRUE(zero_un(w, 0.1)) << k.name;
        EXPECT_TRUE(same(a, xi) && same(b, xi)) << k.name;
    }
}

TEST_F(FacetIntersection, SquareClipping)
{
    t_c e, s, t = c2(-aleph, aleph);
    // A diagonal through two corners gives each corner once.
    ASSERT_TRUE(i2d_carre_seg(c2(0, 0), c2(1, 1), &e, &s, &t));
    EXPECT_EQ(t.x[0], 0);
    EXPECT_EQ(t.x[1], 1);
    EXPECT_EQ(e.x[0], 0);
    EXPECT_EQ(s.x[0], 1);
    // Parallel to x = 0: cut by y = 0 and y = 1 only.
    t = c2(-aleph, aleph);
    ASSERT_TRUE(i2d_carre_seg(c2(0.3, -1), c2(0, 2), &e, &s, &t));
    EXPECT_DOUBLE_EQ(t.x[0], 0.5);
    EXPECT_DOUBLE_EQ(t.x[1], 1.0);
    // A miss leaves the interval empty, upper = lower - 1.
    t = c2(-3, 7);
    EXPECT_FALSE(i2d_carre_seg(c2(2, 2), c2(1, 0.2), &e, &s, &t));
    EXPECT_EQ(t.x[0], -3);
    EXPECT_EQ(t.x[1], -4);
    // Random lines against Liang-Barsky in long double.
    for (int n = 0; n < 2000; n++) {
        t_c o = c2(uniform(-2, 3), uniform(-2, 3)), d = c2(uniform(-2, 2), uniform(-2, 2));
        if (std::fabs(d.x[0]) < 1e-3 || std::fabs(d.x[1]) < 1e-3) continue;
        long double lo = -aleph, hi = aleph;
        for (int k = 0; k < 2; k++) {
            long double t0 = (0 - (long double)o.x[k]) / d.x[k], t1 = (1 - (long double)o.x[k]) / d.x[k];
            if (t1 < t0) std::swap(t0, t1);
            lo = std::max(lo, t0), hi = std::min(hi, t1);
        }
        if (std::fabs((double)(hi - lo)) < 1e-3) continue;
        t_c lam = c2(-aleph, aleph);
        ASSERT_EQ(i2d_carre_seg(o, d, &e, &s, &lam), lo <= hi) << n;
        if (lo > hi) continue;
        EXPECT_NEAR(lam.x[0], (double)lo, 1e-9);
        EXPECT_NEAR(lam.x[1], (double)hi, 1e-9);
        EXPECT_NEAR(e.x[0], o.x[0] + lam.x[0] * d.x[0], 1e-9);
        EXPECT_NEAR(s.x[1], o.x[1] + lam.x[1] * d.x[1], 1e-9);
    }
}

}  // namespace
