// Walls of the block tests and benchmark: eight corners in the block numbering, openings
// through them, and the vector helpers they use.
#pragma once

#include <array>
#include <cmath>

namespace lwtest::geo {

using V3 = std::array<double, 3>;
using Coins = std::array<double, 24>;

inline V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V3 mul(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double len(const V3& a) { return std::sqrt(dot(a, a)); }
inline V3 pt(const double* p, int k) { return {p[3 * k], p[3 * k + 1], p[3 * k + 2]}; }

// A planar quadrilateral's area.
inline double aire4(const V3& a, const V3& b, const V3& c, const V3& d)
{
    return 0.5 * len(add(cross(sub(b, a), sub(c, a)), cross(sub(c, a), sub(d, a))));
}

// A wall in its own frame: x along its length L, y across (thickness t0 at x = 0, t1 at the
// end, front at y = 0), z up (height h0 at x = 0, h1 at the end); corners 0 to 3 at the
// bottom (3 and 2 on the front), k + 4 above k; then turned by angle about z and moved.
struct Mur {
    double L, t0, t1, h0, h1;
    double angle;
    V3 o;
    V3 monde(double x, double y, double z) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return {o[0] + c * x - s * y, o[1] + s * x + c * y, o[2] + z};
    }
    double ep(double x) const { return t0 + (t1 - t0) * x / L; }
    Coins coins() const
    {
        const V3 c[8] = {monde(0, t0, 0),  monde(L, t1, 0),  monde(L, 0, 0),  monde(0, 0, 0),
                         monde(0, t0, h0), monde(L, t1, h1), monde(L, 0, h1), monde(0, 0, h0)};
        Coins r{};
        for (int k = 0; k < 8; k++)
            for (int q = 0; q < 3; q++)
                r[size_t(3 * k + q)] = c[k][size_t(q)];
        return r;
    }
    // An opening from x0 to x1, z0 to z1: corners 0 to 3 on the front, 4 to 7 on the back.
    Coins ouverture(double x0, double x1, double z0, double z1) const
    {
        const double x[4] = {x0, x1, x1, x0}, z[4] = {z0, z0, z1, z1};
        Coins r{};
        for (int k = 0; k < 4; k++) {
            const V3 f = monde(x[k], 0, z[k]), b = monde(x[k], ep(x[k]), z[k]);
            for (int q = 0; q < 3; q++)
                r[size_t(3 * k + q)] = f[size_t(q)], r[size_t(3 * (k + 4) + q)] = b[size_t(q)];
        }
        return r;
    }
};

}  // namespace lwtest::geo
