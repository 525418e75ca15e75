// Walls of the block tests and benchmark: eight corners in the block numbering, openings
// through them, and the vector helpers they use; the block and opening elements made of them
// in the current database, and window 1 showing them.
#pragma once

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

// An element of type 200 or 201 on plane 0 with the eight corners as its material; its number,
// or -1 when the record was not written.
inline int element(int type, const Coins& c)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_exis(n);
    e_visu(n);
    e_plan(0, n);
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    std::copy(c.begin(), c.end(), p);
    if (ecrit_specifiques_aretes_faces(p, n) != 0)
        return -1;
    ecrit_specifiques_minima_maxima_aretes(const_cast<double*>(c.data()), n);
    return n;
}

// Window 1 shows every block and opening of plane 0, from above.
inline void fenetre_des_blocs()
{
    std::memset(ma[1], 0, sizeof ma[1]);
    ma[1][0] = ma[1][4] = ma[1][8] = 1;
    np[1] = 0;
    bf[1] = gl[1] = gi[1] = di[1] = cl[1] = ax[1] = 1;
    ba[1] = 0;
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    bstate[BS_FILTRE_FENETRES] = 0;
}

}  // namespace lwtest::geo
