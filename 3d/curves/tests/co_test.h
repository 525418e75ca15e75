// Shared pieces of the curve library's tests: the allocator and tolerances, random curves of
// every kind, an independent Cox-de Boor evaluator and the same curves built in Open CASCADE.
#pragma once

#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "../../../bdd/tests/bd_test.h"

namespace cotest {

using Pt3 = std::array<double, 3>;

// A curve in the library's array form, owning its arrays.
struct Curve {
    int kind = 1;
    int degree = 1;
    std::vector<double> poles;  // 3 or 4 (weighted) doubles a pole
    std::vector<double> knots;
    int dim() const { return (kind == 2 || kind == 4) ? 4 : 3; }
    int npoles() const { return (int)poles.size() / dim(); }
    int nknots() const { return (int)knots.size(); }
    double* p() { return poles.data(); }
    double* k() { return knots.empty() ? nullptr : knots.data(); }
};

// The tracked allocator and the modeller's tolerances for each test.
class CurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    }
    void TearDown() override { desalloue_allocC(); }

    std::mt19937 rng_{20261229};
    double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int ui(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    // Kinds 1-4, degrees 1-7, up to 60 poles (26 for Bezier, the oracle's limit, or fewer),
    // weights 0.2-5, interior knots repeated up to the degree.
    Curve random_curve(int kind, int max_bezier = 26)
    {
        Curve c;
        c.kind = kind;
        int n;
        if (kind <= 2) {
            n = ui(2, max_bezier);
            c.degree = n - 1;
        } else {
            c.degree = ui(1, 7);
            n = ui(c.degree + 1, 60);
        }
        for (int i = 0; i < n; i++) {
            const double w = c.dim() == 4 ? u(0.2, 5) : 1.0;
            for (int d = 0; d < 3; d++)
                c.poles.push_back(u(-10, 10) * (c.dim() == 4 ? w : 1.0));
            if (c.dim() == 4)
                c.poles.push_back(w);
        }
        if (kind >= 3) {
            const int interior = n - c.degree - 1;
            std::vector<double> values;
            for (int left = interior; left > 0;) {
                const int m = std::min(left, ui(1, c.degree));
                const double v = u(0.02, 0.98);
                bool near = false;
                for (double x : values)
                    near = near || std::fabs(x - v) < 1e-3;
                if (near)
                    continue;
                for (int j = 0; j < m; j++)
                    values.push_back(v);
                left -= m;
            }
            std::sort(values.begin(), values.end());
            c.knots.assign(c.degree + 1, 0.0);
            c.knots.insert(c.knots.end(), values.begin(), values.end());
            c.knots.insert(c.knots.end(), c.degree + 1, 1.0);
        }
        return c;
    }
};

// The Cox-de Boor basis functions N(i, p) at t on knots u, built up degree by degree from the
// indicator functions; the last non-empty span is closed at its right.
inline std::vector<double> basis(const std::vector<double>& u, int p, double t)
{
    const int m = (int)u.size() - 1;
    std::vector<double> n(m, 0.0);
    const double last = u.back();
    for (int i = 0; i < m; i++)
        n[i] = t == last ? ((u[i] < t && u[i + 1] == last) ? 1.0 : 0.0) : ((u[i] <= t && t < u[i + 1]) ? 1.0 : 0.0);
    for (int q = 1; q <= p; q++)
        for (int i = 0; i + q < m; i++) {
            double r = 0.0;
            const double d1 = u[i + q] - u[i], d2 = u[i + q + 1] - u[i + 1];
            if (d1 > 0)
                r += (t - u[i]) / d1 * n[i];
            if (d2 > 0)
                r += (u[i + q + 1] - t) / d2 * n[i + 1];
            n[i] = r;
        }
    return n;
}

// The point of any kind by its basis functions: Bernstein for kinds 1, 2 (written as the basis
// on the knots 0^n 1^n), B-spline basis for 3, 4.
inline Pt3 reference_point(const Curve& c, double t)
{
    std::vector<double> u = c.knots;
    int p = c.degree;
    if (c.kind <= 2) {
        p = c.npoles() - 1;
        u.assign(p + 1, 0.0);
        u.insert(u.end(), p + 1, 1.0);
    }
    double h[4] = {0, 0, 0, 0};
    const std::vector<double> n = basis(u, p, t);
    for (int i = 0; i < c.npoles(); i++) {
        const double b = n[i];
        for (int d = 0; d < c.dim(); d++)
            h[d] += b * c.poles[(size_t)i * c.dim() + d];
    }
    if (c.dim() == 4)
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    return {h[0], h[1], h[2]};
}

inline double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
inline double norm(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Relative closeness of two points or vectors.
inline bool near(const double* a, const double* b, double rel)
{
    return dist(a, b) <= rel * std::max(1.0, std::max(norm(a), norm(b)));
}

// The same curve in Open CASCADE: a Bezier curve, or a B-spline with knots and multiplicities.
inline Handle(Geom_BSplineCurve) oracle(const Curve& c)
{
    const int n = c.npoles();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; i++) {
        const double* q = &c.poles[(size_t)i * c.dim()];
        const double w = c.dim() == 4 ? q[3] : 1.0;
        poles.SetValue(i + 1, gp_Pnt(q[0] / w, q[1] / w, q[2] / w));
        weights.SetValue(i + 1, w);
    }
    std::vector<double> u = c.knots;
    int p = c.degree;
    if (c.kind <= 2) {
        p = n - 1;
        u.assign(p + 1, 0.0);
        u.insert(u.end(), p + 1, 1.0);
    }
    std::vector<double> values;
    std::vector<int> mults;
    for (double x : u) {
        if (!values.empty() && x == values.back())
            mults.back()++;
        else {
            values.push_back(x);
            mults.push_back(1);
        }
    }
    TColStd_Array1OfReal k(1, (int)values.size());
    TColStd_Array1OfInteger m(1, (int)values.size());
    for (size_t i = 0; i < values.size(); i++) {
        k.SetValue((int)i + 1, values[i]);
        m.SetValue((int)i + 1, mults[i]);
    }
    if (c.dim() == 4)
        return new Geom_BSplineCurve(poles, weights, k, m, p);
    return new Geom_BSplineCurve(poles, k, m, p);
}

// The arc of centre (cx, cy) and radius r in the x-y plane, counter-clockwise from angle a0 to
// a1 (a whole turn: the full circle), as the library's rational quadratic.
inline Curve arc_cercle(double cx, double cy, double r, double a0, double a1)
{
    double a[9] = {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1), cy + r * std::sin(a1), 0,
                   cx, cy, 0};
    if (a1 - a0 >= 2 * M_PI - 1e-12) std::memcpy(a + 3, a, 3 * sizeof(double));
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, type = 0;
    EXPECT_EQ(cercle2nurbs(a, &p, &np, &deg, &k, &nk, &type), 0);
    Curve c;
    c.kind = type - 99;
    c.degree = deg;
    c.poles.assign(p, p + 4 * np);
    if (k) c.knots.assign(k, k + nk);
    freeC(p, unsigned(4 * np * sizeof(double)));
    if (k) freeC(k, unsigned(nk * sizeof(double)));
    return c;
}

}  // namespace cotest
