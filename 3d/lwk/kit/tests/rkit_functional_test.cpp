// Functional surfaces of the kit: a torus given by its callbacks tessellated on its closed form,
// its normals from each way of giving them, a hole cut by a loop of face edges against the
// circle it follows, the data's copy and destroy, and refused classes leaving the kit as it was.
#include <gtest/gtest.h>

#include "rkit.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

// A torus of radii 3 and 1 about z: u the angle about the axis, v the tube angle.
struct Torus {
    double major = 3, minor = 1;
    int copies = 0, destroyed = 0;
};
void torus_at(const Torus& t, double u, double v, double* p)
{
    const double r = t.major + t.minor * std::cos(v);
    p[0] = r * std::cos(u), p[1] = r * std::sin(u), p[2] = t.minor * std::sin(v);
}
int point(void* d, double* uv, double* p)
{
    torus_at(*static_cast<Torus*>(d), uv[0], uv[1], p);
    return 0;
}
int normal(void* d, double* uv, double* n)
{
    // Su x Sv of the closed form, scaled by 1 / minor.
    const Torus& t = *static_cast<Torus*>(d);
    const double r = t.major + t.minor * std::cos(uv[1]);
    n[0] = r * std::cos(uv[0]) * std::cos(uv[1]), n[1] = r * std::sin(uv[0]) * std::cos(uv[1]);
    n[2] = r * std::sin(uv[1]);
    return 0;
}
int derivs(void* d, double* uv, double* p, double* du, double* dv)
{
    const Torus& t = *static_cast<Torus*>(d);
    torus_at(t, uv[0], uv[1], p);
    const double r = t.major + t.minor * std::cos(uv[1]);
    du[0] = -r * std::sin(uv[0]), du[1] = r * std::cos(uv[0]), du[2] = 0;
    dv[0] = -t.minor * std::sin(uv[1]) * std::cos(uv[0]), dv[1] = -t.minor * std::sin(uv[1]) * std::sin(uv[0]);
    dv[2] = t.minor * std::cos(uv[1]);
    return 0;
}
int bound(void*, double* range, double*)
{
    range[0] = 0, range[1] = 2 * pi, range[2] = -pi, range[3] = pi;
    return 0;
}
int empty_bound(void*, double* range, double*)
{
    range[0] = range[1] = 0, range[2] = 0, range[3] = 1;
    return 0;
}
Torus* kept = nullptr;
void* copy(void* d)
{
    static_cast<Torus*>(d)->copies++;
    return kept;
}
int destroy(void* d)
{
    static_cast<Torus*>(d)->destroyed++;
    return 0;
}

// A circle in (u, v) about (pi, 0) of radius 0.5.
struct Circle {
    double cu = pi, cv = 0, r = 0.5;
};
int circle_point(void* d, double t, double* uv)
{
    const Circle& c = *static_cast<Circle*>(d);
    uv[0] = c.cu + c.r * std::cos(t), uv[1] = c.cv + c.r * std::sin(t);
    return 0;
}

class Functional : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
    }
    void TearDown() override { LiTerminate(); }
    LiSurfaceClass torus_class(bool with_normal, bool with_derivs)
    {
        const LiSurfaceClass c = LiSurfaceClassCreate("torus");
        EXPECT_NE(c, 0u);
        EXPECT_EQ(LiSurfaceClassSetCallBack(c, LI_SURFACE_POINT, reinterpret_cast<LiFunction>(point)), LI_STATUS_OK);
        EXPECT_EQ(LiSurfaceClassSetCallBack(c, LI_SURFACE_BOUND, reinterpret_cast<LiFunction>(bound)), LI_STATUS_OK);
        if (with_normal)
            LiSurfaceClassSetCallBack(c, LI_SURFACE_NORMAL, reinterpret_cast<LiFunction>(normal));
        if (with_derivs)
            LiSurfaceClassSetCallBack(c, LI_SURFACE_DERIVS1, reinterpret_cast<LiFunction>(derivs));
        return c;
    }
};

// Whichever callbacks give the normal, every vertex lies on the torus within the tessellation's
// tolerance, its normal is the closed form's unit normal, and the (u, v) of random points give
// the closed form's point.
TEST_F(Functional, ATorusByItsCallbacksIsTessellatedOnItsClosedForm)
{
    Torus t;
    struct Case {
        bool normal, derivs;
        double normal_error;
    };
    const Case cases[] = {{true, false, 1e-12}, {false, true, 1e-12}, {false, false, 1e-4}};
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0, 2 * pi), v(-pi, pi);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.normal * 2 + k.derivs);
        const LiPrimitive p = LiPrimitiveCreateSurface(torus_class(k.normal, k.derivs), &t);
        ASSERT_NE(p, 0u);
        const int32_t n = rkit_primitive_vertices(p, nullptr, 0);
        ASSERT_GT(n, 16);
        std::vector<double> pos(3 * size_t(n)), nor(3 * size_t(n)), uv(2 * size_t(n));
        rkit_primitive_vertices(p, pos.data(), n);
        rkit_primitive_normals(p, nor.data(), n);
        rkit_primitive_uv(p, uv.data(), n);
        for (int32_t i = 0; i < n; i++) {
            double q[3];
            torus_at(t, uv[2 * i], uv[2 * i + 1], q);
            for (int c = 0; c < 3; c++)
                ASSERT_NEAR(pos[3 * i + c], q[c], 1e-12);
            const double e[3] = {std::cos(uv[2 * i]) * std::cos(uv[2 * i + 1]),
                                 std::sin(uv[2 * i]) * std::cos(uv[2 * i + 1]), std::sin(uv[2 * i + 1])};
            for (int c = 0; c < 3; c++)
                ASSERT_NEAR(nor[3 * i + c], e[c], k.normal_error);
        }
        // The triangles' mid-edges stray from the torus by no more than the tolerance.
        const int32_t nt = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<uint32_t> tri(3 * size_t(nt));
        rkit_primitive_triangles(p, tri.data(), nt);
        const double tol = rkit_primitive_tolerance(p);
        EXPECT_GT(tol, 0);
        for (size_t i = 0; i < tri.size(); i += 3) {
            double m[3];
            for (int c = 0; c < 3; c++)
                m[c] = (pos[3 * tri[i] + c] + pos[3 * tri[i + 1] + c] + pos[3 * tri[i + 2] + c]) / 3;
            const double ring = std::hypot(m[0], m[1]) - t.major;
            ASSERT_LE(std::fabs(std::hypot(ring, m[2]) - t.minor), tol * 1.01);
        }
        for (int i = 0; i < 50; i++) {
            const double a = u(g), b = v(g);
            double q[3], e[3], nn[3];
            ASSERT_EQ(rkit_surface_point(p, a, b, q, nn), LI_STATUS_OK);
            torus_at(t, a, b, e);
            for (int c = 0; c < 3; c++)
                ASSERT_NEAR(q[c], e[c], 1e-12);
        }
        _data d{};
        ASSERT_EQ(LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d), LI_STATUS_OK);
        const double* r = static_cast<const double*>(d.value.p);
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[1], 2 * pi);
        EXPECT_EQ(r[2], -pi);
        EXPECT_EQ(r[3], pi);
        LiPrimitiveDestroy(p);
    }
}

// A loop of two face edges, the two halves of a circle of the parameters, cuts a hole: points of
// the parameters inside the circle are dropped, those outside kept; an empty loop trims nothing.
TEST_F(Functional, ALoopOfFaceEdgesCutsTheHoleItFollows)
{
    Torus t;
    const LiPrimitive p = LiPrimitiveCreateSurface(torus_class(true, false), &t);
    ASSERT_NE(p, 0u);
    const LiSurfaceCurveClass cc = LiSurfaceCurveClassCreate("circle");
    ASSERT_EQ(LiSurfaceCurveClassSetCallBack(cc, LI_CURVE_POINT, reinterpret_cast<LiFunction>(circle_point)),
              LI_STATUS_OK);
    Circle c;
    const LiFaceLoop empty = LiPrimitiveAddFaceLoop(p);
    ASSERT_NE(empty, 0u);
    EXPECT_EQ(rkit_surface_keeps(p, pi, 0), 1);
    // The outer loop round the whole range, then the hole.
    const LiFaceLoop outer = LiPrimitiveAddFaceLoop(p);
    Circle big{pi, 0, 10};
    ASSERT_EQ(LiFaceLoopAddFaceEdge(outer, LiFaceEdgeCreate(cc, &big, 0, 2 * pi)), LI_STATUS_OK);
    const LiFaceLoop hole = LiPrimitiveAddFaceLoop(p);
    ASSERT_EQ(LiFaceLoopAddFaceEdge(hole, LiFaceEdgeCreate(cc, &c, 0, pi)), LI_STATUS_OK);
    ASSERT_EQ(LiFaceLoopAddFaceEdge(hole, LiFaceEdgeCreate(cc, &c, pi, 2 * pi)), LI_STATUS_OK);
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(0, 2 * pi), v(-pi, pi);
    int in = 0;
    for (int i = 0; i < 2000; i++) {
        const double a = u(g), b = v(g), d = std::hypot(a - c.cu, b - c.cv);
        if (std::fabs(d - c.r) < 2e-3)
            continue; // the chords of the loop
        EXPECT_EQ(rkit_surface_keeps(p, a, b), d < c.r ? 0 : 1) << a << " " << b;
        in += d < c.r;
    }
    EXPECT_GT(in, 10);
}

// The primitive keeps the data its class's copy callback gives and hands that to the destroy
// callback once, when the primitive goes.
TEST_F(Functional, TheCopiedDataIsDestroyedOnceWithItsPrimitive)
{
    Torus given, own;
    kept = &own;
    const LiSurfaceClass c = torus_class(true, false);
    LiSurfaceClassSetCallBack(c, LI_SURFACE_COPY, reinterpret_cast<LiFunction>(copy));
    LiSurfaceClassSetCallBack(c, LI_SURFACE_DESTROY, reinterpret_cast<LiFunction>(destroy));
    own.major = 5;
    const LiPrimitive p = LiPrimitiveCreateSurface(c, &given);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(given.copies, 1);
    double q[3], n[3];
    rkit_surface_point(p, 0, 0, q, n);
    EXPECT_DOUBLE_EQ(q[0], 6); // the copy's torus
    EXPECT_EQ(own.destroyed, 0);
    EXPECT_EQ(LiPrimitiveDestroy(p), LI_STATUS_OK);
    EXPECT_EQ(own.destroyed, 1);
    EXPECT_EQ(given.destroyed, 0);
    kept = nullptr;
}

// A class without its point or bound, one whose bound is empty, a curve class given as a
// surface class and a loop of another primitive's kind are refused; the kit's objects stay.
TEST_F(Functional, RefusedSurfacesAndLoopsChangeNothing)
{
    Torus t;
    const LiSurfaceClass none = LiSurfaceClassCreate("none");
    const LiSurfaceClass flat = torus_class(true, false);
    LiSurfaceClassSetCallBack(flat, LI_SURFACE_BOUND, reinterpret_cast<LiFunction>(empty_bound));
    const LiSurfaceCurveClass curves = LiSurfaceCurveClassCreate("c");
    const double c[3] = {0, 0, 0};
    const LiPrimitive sphere = LiPrimitiveCreateSphere(c, 1);
    const int32_t before = rkit_live(LI_KIND_PRIMITIVE), loops = rkit_live(LI_KIND_FACE_LOOP);
    EXPECT_EQ(LiPrimitiveCreateSurface(none, &t), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiPrimitiveCreateSurface(flat, &t), 0u);
    EXPECT_EQ(LiPrimitiveCreateSurface(curves, &t), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiSurfaceClassSetCallBack(none, 8, nullptr), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiFaceEdgeCreate(curves, &t, 0, 1), 0u); // no point callback
    EXPECT_EQ(LiPrimitiveAddFaceLoop(sphere), 0u);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), before);
    EXPECT_EQ(rkit_live(LI_KIND_FACE_LOOP), loops);
    EXPECT_EQ(t.copies + t.destroyed, 0);
}

} // namespace
