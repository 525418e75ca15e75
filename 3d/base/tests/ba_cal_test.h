// Shared set-up of the geometry tests: the start-up tolerances and small record builders.
#pragma once

#include "ba_cal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace caltest {

constexpr double kTol = 0.0001;

inline void start_up_tolerances()
{
    affecte_tolc(kTol, 1e-8, 4.0 * std::atan(1.0), 999999999.9);
}

// Every geometry test starts from the tolerances the modeller sets at start-up.
class Cal : public ::testing::Test {
protected:
    void SetUp() override { start_up_tolerances(); }
};

struct Rec {
    double v[9] = {};
    operator double*() { return v; }
    operator const double*() const { return v; }
    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }
};

inline Rec seg(double x0, double y0, double x1, double y1, double z0 = 0, double z1 = 0)
{
    Rec r;
    r.v[0] = x0, r.v[1] = y0, r.v[2] = z0, r.v[3] = x1, r.v[4] = y1, r.v[5] = z1;
    return r;
}

inline Rec line3(double x0, double y0, double z0, double x1, double y1, double z1)
{
    Rec r;
    r.v[0] = x0, r.v[1] = y0, r.v[2] = z0, r.v[3] = x1, r.v[4] = y1, r.v[5] = z1;
    return r;
}

inline Rec seg3(const double* a, const double* b)
{
    Rec r;
    for (int c = 0; c < 3; c++)
        r.v[c] = a[c], r.v[3 + c] = b[c];
    return r;
}

// Arc of centre (xc, yc) and radius r from angle a0 to a1 counter-clockwise (radians).
inline Rec arc(double xc, double yc, double r, double a0, double a1)
{
    Rec e;
    e.v[0] = xc + r * std::cos(a0), e.v[1] = yc + r * std::sin(a0);
    e.v[3] = xc + r * std::cos(a1), e.v[4] = yc + r * std::sin(a1);
    e.v[6] = xc, e.v[7] = yc;
    return e;
}

// Full circle in the modeller's form: start and end above the centre.
inline Rec circle(double xc, double yc, double r)
{
    Rec e;
    e.v[0] = e.v[3] = xc, e.v[1] = e.v[4] = yc + r;
    e.v[6] = xc, e.v[7] = yc;
    return e;
}

inline double deg(double d)
{
    return d * 4.0 * std::atan(1.0) / 180.0;
}

// Signed distance of a point from a line, positive on its left.
inline double side_dist(const double* line, double x, double y)
{
    double ux = line[3] - line[0], uy = line[4] - line[1];
    double l = std::hypot(ux, uy);
    return (ux * (y - line[1]) - uy * (x - line[0])) / l;
}

inline double radius(const double* c)
{
    return std::hypot(c[0] - c[6], c[1] - c[7]);
}

#define EXPECT_PT2(p, x, y, tol)       \
    do {                               \
        EXPECT_NEAR((p)[0], (x), (tol)); \
        EXPECT_NEAR((p)[1], (y), (tol)); \
    } while (0)

#define EXPECT_PT3(p, x, y, z, tol)    \
    do {                               \
        EXPECT_NEAR((p)[0], (x), (tol)); \
        EXPECT_NEAR((p)[1], (y), (tol)); \
        EXPECT_NEAR((p)[2], (z), (tol)); \
    } while (0)

}  // namespace caltest
