// Patches built in memory for the engine's tests, and the same surfaces in Open CASCADE.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "su_cal_f.h"
#include "su_mtl_f.h"

namespace mtltest {

// A patch whose arrays live in the object; the patch view copies the record, not the arrays.
struct Patch {
    std::vector<double> poles;
    CARREAU c{};
    t_surface view(double rp = 0, int inv = 0) const { return t_surface{rp, c, inv}; }
};

inline void box_of(Patch& p, int w)
{
    for (int k = 0; k < 3; k++) p.c.mincar[k] = 1e300, p.c.maxcar[k] = -1e300;
    for (size_t i = 0; i + w <= p.poles.size(); i += w)
        for (int k = 0; k < 3; k++) {
            const double x = p.poles[i + k] / (w == 4 ? p.poles[i + 3] : 1);
            p.c.mincar[k] = std::min(p.c.mincar[k], x), p.c.maxcar[k] = std::max(p.c.maxcar[k], x);
        }
}

// A Bezier net of nu x nv Cartesian poles (u index fastest) with weights when given.
inline Patch bezier(int nu, int nv, const std::vector<t_v>& pts, const std::vector<double>& weights = {})
{
    Patch p;
    init_carreau(&p.c);
    const bool rat = !weights.empty();
    p.c.cas = rat ? 2 : 1, p.c.rat = rat, p.c.nbpu = nu, p.c.nbpv = nv, p.c.degu = nu - 1, p.c.degv = nv - 1;
    for (size_t i = 0; i < pts.size(); i++) {
        const double w = rat ? weights[i] : 1;
        for (int k = 0; k < 3; k++) p.poles.push_back(pts[i].x[k] * w);
        if (rat) p.poles.push_back(w);
    }
    p.c.adrpts = p.poles.data();
    box_of(p, rat ? 4 : 3);
    return p;
}

// A random net over the unit square of the xy plane, heights and weights random.
inline Patch random_bezier(std::mt19937& rng, int nu, int nv, bool rat)
{
    std::uniform_real_distribution<double> h(-0.5, 0.5), w(0.5, 2.0), d(-0.1, 0.1);
    std::vector<t_v> pts;
    std::vector<double> ws;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            pts.push_back(t_v{{(double)i / (nu - 1) + d(rng), (double)j / (nv - 1) + d(rng), h(rng)}});
            if (rat) ws.push_back(w(rng));
        }
    return bezier(nu, nv, pts, ws);
}

// The flat patch o + 4u a + 4v b.
inline Patch plane(t_v o, t_v a, t_v b)
{
    std::vector<t_v> pts;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            t_v q;
            for (int k = 0; k < 3; k++) q.x[k] = o.x[k] + 4 * i * a.x[k] + 4 * j * b.x[k];
            pts.push_back(q);
        }
    return bezier(2, 2, pts);
}

// An analytic patch (11 sphere, 12 cylinder, ...) of its three definition points.
inline Patch analytic(int cas, t_v p0, t_v p1, t_v p2)
{
    Patch p;
    init_carreau(&p.c);
    p.c.cas = cas;
    for (const t_v& q : {p0, p1, p2})
        for (int k = 0; k < 3; k++) p.poles.push_back(q.x[k]);
    p.c.adrpts = p.poles.data();
    box_of(p, 3);
    return p;
}

// The box of a patch from a 41 x 41 grid of its points, widened a little: analytic patches
// carry only their definition points.
inline void fit_box(Patch& p)
{
    for (int k = 0; k < 3; k++) p.c.mincar[k] = 1e300, p.c.maxcar[k] = -1e300;
    for (int i = 0; i <= 40; i++)
        for (int j = 0; j <= 40; j++) {
            double x[3];
            if (point_carreau(p.c, i / 40.0, j / 40.0, x) != 1) continue;
            for (int k = 0; k < 3; k++) p.c.mincar[k] = std::min(p.c.mincar[k], x[k]), p.c.maxcar[k] = std::max(p.c.maxcar[k], x[k]);
        }
    double d = 0;
    for (int k = 0; k < 3; k++) d = std::max(d, p.c.maxcar[k] - p.c.mincar[k]);
    for (int k = 0; k < 3; k++) p.c.mincar[k] -= 0.02 * d + 1e-3, p.c.maxcar[k] += 0.02 * d + 1e-3;
}

// The Bezier net of a patch restricted to [u0, u1] x [v0, v1], by de Casteljau on rows then
// columns (Cartesian poles, u index fastest).
inline std::vector<t_v> restrict_net(const std::vector<t_v>& net, int nu, int nv, double u0, double u1, double v0, double v1)
{
    auto cut = [](std::vector<t_v> c, double a, double b) {
        const int n = (int)c.size();
        // Left part [0, b], then its right part from a / b.
        auto split = [n](std::vector<t_v>& q, double t, bool left) {
            std::vector<t_v> l(n), r(n);
            std::vector<t_v> w = q;
            for (int k = 0; k < n; k++) {
                l[k] = w[0], r[n - 1 - k] = w[n - 1 - k];
                for (int i = 0; i + 1 < n - k; i++) vcomblin(w[i], w[i + 1], 1 - t, t, &w[i]);
            }
            q = left ? l : r;
        };
        split(c, b, true);
        if (b > 0) split(c, a / b, false);
        return c;
    };
    std::vector<t_v> rows(net.size()), out(net.size());
    for (int j = 0; j < nv; j++) {
        std::vector<t_v> r(net.begin() + j * nu, net.begin() + (j + 1) * nu);
        r = cut(r, u0, u1);
        for (int i = 0; i < nu; i++) rows[j * nu + i] = r[i];
    }
    for (int i = 0; i < nu; i++) {
        std::vector<t_v> c(nv);
        for (int j = 0; j < nv; j++) c[j] = rows[j * nu + i];
        c = cut(c, v0, v1);
        for (int j = 0; j < nv; j++) out[j * nu + i] = c[j];
    }
    return out;
}

// A bicubic B-spline sheet of 8 x 8 poles over the unit square, a dome or a tilted sheet, and
// the same surface in Open CASCADE. The patch reads the sheet's knots.
struct Sheet {
    std::vector<double> poles, knots{0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
    Handle(Geom_BSplineSurface) occ;
    explicit Sheet(bool dome)
    {
        std::mt19937 rng(dome ? 11 : 12);
        std::uniform_real_distribution<double> d(-0.02, 0.02);
        TColgp_Array2OfPnt net(1, 8, 1, 8);
        for (int j = 0; j < 8; j++)
            for (int i = 0; i < 8; i++) {
                const double x = i / 7.0, y = j / 7.0;
                const double z = dome ? std::sin(M_PI * x) * std::sin(M_PI * y) * 0.8 + d(rng) : -0.1 + 0.6 * x + d(rng);
                poles.insert(poles.end(), {x, y, z});
                net(i + 1, j + 1) = gp_Pnt(x, y, z);
            }
        TColStd_Array1OfReal k(1, 6);
        TColStd_Array1OfInteger m(1, 6);
        for (int i = 0; i < 6; i++) k(i + 1) = i / 5.0, m(i + 1) = (i == 0 || i == 5) ? 4 : 1;
        occ = new Geom_BSplineSurface(net, k, k, m, m, 3, 3);
    }
    Patch patch()
    {
        Patch p;
        p.poles = poles;
        init_carreau(&p.c);
        p.c.cas = 3, p.c.nbpu = p.c.nbpv = 8, p.c.degu = p.c.degv = 3, p.c.nbnu = p.c.nbnv = 12;
        p.c.adrnou = p.c.adrnov = knots.data();
        p.c.adrpts = p.poles.data();
        fit_box(p);
        return p;
    }
};

// The same Bezier surface in Open CASCADE.
inline Handle(Geom_BezierSurface) occ_bezier(const Patch& p)
{
    const int nu = p.c.nbpu, nv = p.c.nbpv, w = p.c.rat ? 4 : 3;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const double* q = &p.poles[(size_t)(j * nu + i) * w];
            const double wt = p.c.rat ? q[3] : 1;
            poles(i + 1, j + 1) = gp_Pnt(q[0] / wt, q[1] / wt, q[2] / wt);
            weights(i + 1, j + 1) = wt;
        }
    return p.c.rat ? new Geom_BezierSurface(poles, weights) : new Geom_BezierSurface(poles);
}

inline t_v of(const gp_Pnt& q) { return t_v{{q.X(), q.Y(), q.Z()}}; }
inline t_v of(const gp_Vec& q) { return t_v{{q.X(), q.Y(), q.Z()}}; }

}  // namespace mtltest
