// Curves cut into polylines within a chord tolerance or at equal parameter steps, into chains of
// tangent arcs in the x-y plane, and the characteristic points of curve elements.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "zvco.h"

namespace {

// The curve of a call, evaluated with the library's point.
struct CourbeCo {
    double* poles;
    int npoles, degree;
    double* knots;
    int nknots, kind;
    int at(double t, double* p) const { return pt_courbe(poles, npoles, degree, knots, nknots, kind, t, p); }
};

// A point list of n points in a new exact-size block; null without memory.
double* liste_co(const std::vector<double>& v) { return v.empty() ? nullptr : copie_reels_co(v.data(), v.size()); }

// The poles and knots of a curve to cut are finite: an infinite or NaN value would give points
// that stop every march.
bool finie_co(const CourbeCo& c)
{
    if (!c.poles || c.npoles < 1)
        return false;
    const size_t n = (size_t)c.npoles * dim_pole_co(c.kind);
    for (size_t i = 0; i < n; i++)
        if (!std::isfinite(c.poles[i]))
            return false;
    if (c.knots)
        for (int i = 0; i < c.nknots; i++)
            if (!std::isfinite(c.knots[i]))
                return false;
    return true;
}

}  // namespace

// The largest distance of the curve on [a, b] from its chord, the segment C(a) C(b): sampled at
// 31 points inside, or one every 0.0005 of the parameter on a longer span, at the knots inside,
// where a B-spline turns sharpest, and along each short knot span; then each sample that stands
// above its neighbours is followed up to its peak by golden sections between them, so that a
// chord's deviation is not taken from its samples alone. A piece that turns back beyond an end
// is seen too.
static double ecart_corde(const CourbeCo& c, double a, double b)
{
    double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0};
    c.at(a, pa);
    c.at(b, pb);
    const double ab[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    auto en = [&](double t) {
        double p[3] = {0, 0, 0};
        c.at(t, p);
        const double ap[3] = {p[0] - pa[0], p[1] - pa[1], p[2] - pa[2]};
        const double s = l2 > 0 ? std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(ap[0] - s * ab[0], ap[1] - s * ab[1], ap[2] - s * ab[2]);
    };
    const int n = std::max(32, int(std::ceil((b - a) / 0.0005)));
    std::vector<double> ts;
    ts.reserve(n + 1);
    for (int i = 0; i <= n; i++) ts.push_back(a + (b - a) * i / n);
    if (c.kind >= 3 && c.knots) {
        // Each knot span inside takes 16 samples of its own: crowded knots hold much of the
        // curve in little of the parameter.
        for (int i = 0; i + 1 < c.nknots; i++) {
            const double k0 = std::max(a, c.knots[i]), k1 = std::min(b, c.knots[i + 1]);
            if (c.knots[i] > a && c.knots[i] < b) ts.push_back(c.knots[i]);
            if (k1 > k0 && c.knots[i + 1] - c.knots[i] < (b - a) / 2)
                for (int j = 1; j < 16; j++) ts.push_back(k0 + (k1 - k0) * j / 16);
        }
        std::sort(ts.begin(), ts.end());
    }
    std::vector<double> f(ts.size(), 0.0);
    double m = 0;
    for (size_t i = 1; i + 1 < ts.size(); i++) m = std::max(m, f[i] = en(ts[i]));
    constexpr double or_ = 0.6180339887498949;
    for (size_t i = 1; i + 1 < ts.size(); i++) {
        if (f[i] < f[i - 1] || f[i] < f[i + 1] || f[i] <= 0)
            continue;
        double x0 = ts[i - 1], x3 = ts[i + 1];
        double x1 = x3 - or_ * (x3 - x0), x2 = x0 + or_ * (x3 - x0);
        double f1 = en(x1), f2 = en(x2);
        for (int k = 0; k < 40 && x3 - x0 > 1e-15; k++) {
            if (f1 > f2) {
                x3 = x2, x2 = x1, f2 = f1;
                x1 = x3 - or_ * (x3 - x0);
                f1 = en(x1);
            } else {
                x0 = x1, x1 = x2, f1 = f2;
                x2 = x0 + or_ * (x3 - x0);
                f2 = en(x2);
            }
            m = std::max(m, std::max(f1, f2));
        }
        m = std::max(m, std::max(f1, f2));
    }
    return m;
}

// The span loop runs at least once and goes on after a halved first step, so that a tolerance
// of 0 still moves on by one step a span. The march looks at the middle of the chord only; each
// span found is then measured along its length and halved until it keeps the tolerance, and the
// last one, up to t = 1, likewise. The deviation reported is the largest along the chords; a
// curve of one chord reports -infiniC. A curve whose values are not finite, a tolerance that is
// not a number, or a span that does not move on (points that cannot be computed) gives 7, and so
// does a polyline of more than POINTS_MAX points.
// A polyline of more points than a display or an export can use is refused.
constexpr size_t POINTS_MAX = 50000;

int segmente_courb(int npoles, int degree, int nknots, double* poles, double* knots, int kind, int reverse, double,
                   double tol, int* npts, double** points, double* maxdev)
{
    const CourbeCo c{poles, npoles, degree, knots, nknots, kind};
    *npts = 0;
    *points = nullptr;
    std::vector<double> out;
    out.reserve(500 * 3);
    *maxdev = -infiniC;
    if (!finie_co(c) || std::isnan(tol))
        return 7;
    double t0 = 0;
    double p[3] = {0, 0, 0};
    c.at(0.0, p);
    out.insert(out.end(), p, p + 3);
    for (;;) {
        double p0[3] = {0, 0, 0};
        c.at(t0, p0);
        double step = 0.001, t = t0, dev = 0, tprev = t0;
        bool halved;
        do {
            halved = false;
            tprev = t;
            t += step;
            double pm[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
            c.at(t0 + (t - t0) / 2, pm);
            c.at(t, p1);
            dev = dist_3pts_courbe(p0, pm, p1);
            if (dev > tol && std::fabs(t0 - tprev) < tolmC && t < 1) {
                step /= 2;
                dev = 0;
                halved = true;
            }
        } while ((dev < tol || halved) && t < 1);
        const bool fin = t >= 1;
        double t1 = fin ? 1.0 : tprev;
        // With a tolerance of about 0 the march's spans stay as they are. A span is halved down to
        // 1e-12 of the parameter: crowded knots make a curve run fast.
        const bool verifie = tol > tolmC;
        double e = verifie ? ecart_corde(c, t0, t1) : 0;
        while (verifie && e > tol && t1 - t0 > 1e-12) {
            t1 = t0 + (t1 - t0) / 2;
            e = ecart_corde(c, t0, t1);
        }
        if (fin && t1 == 1.0) {
            if (*maxdev > -infiniC && e > *maxdev)
                *maxdev = e;
            break;
        }
        if (!(t1 > t0))
            return 7;
        t0 = t1;
        if (e > *maxdev)
            *maxdev = e;
        c.at(t0, p);
        out.insert(out.end(), p, p + 3);
        if (out.size() > 3 * POINTS_MAX)
            return 7;
    }
    c.at(1.0, p);
    out.insert(out.end(), p, p + 3);
    // Finite poles whose points overflow give no polyline either.
    if (!std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); }))
        return 7;
    double* r = liste_co(out);
    if (!r)
        return 6;
    const int n = (int)out.size() / 3;
    if (reverse)
        inversion_tab_pole(n, 3, r);
    *points = r;
    *npts = n;
    return 0;
}

int segmente_courbe(int mode, COURBE c, int reverse, double tol, int* npts, double** points)
{
    if (mode == 1) {
        double maxdev = 0;
        return segmente_courb(c.nbp, c.deg, c.nbn, c.adrpts, c.adrnod, c.cas, reverse, 0.0, tol, npts, points, &maxdev);
    }
    const int n = *npts < 2 ? 2 : *npts;
    const CourbeCo k{c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas};
    std::vector<double> out;
    const double s = 1.0 / (n - 1);
    int i = 0;
    for (double t = 0; t <= 1 + s / 2 && i < n; t += s, i++) {
        double p[3] = {0, 0, 0};
        k.at(std::min(t, 1.0), p);
        out.insert(out.end(), p, p + 3);
    }
    *points = liste_co(out);
    *npts = n;
    return *points ? 0 : 6;
}

namespace {

// The centre O (z 0) and x-y radius of the circle through A and B whose radius at A is
// perpendicular to T; 0, 1 when there is none.
int centre_cer_point_tangente(const double* a, const double* b, const double* t, double* o, double* r)
{
    if (dist_2pts_3d(a, b) < tolmC) {
        *r = 0;
        o[0] = a[0];
        o[1] = a[1];
        o[2] = 0;
        return 0;
    }
    const double h = 2 * (a[0] - b[0]), l = 2 * (a[1] - b[1]);
    const double m = h * t[1] - t[0] * l;
    if (std::fabs(m) < tolmC)
        return 1;
    const double c = a[0] * a[0] + a[1] * a[1] - b[0] * b[0] - b[1] * b[1];
    const double bb = a[0] * t[0] + a[1] * t[1];
    o[0] = (c * t[1] - bb * l) / m;
    o[1] = (h * bb - c * t[0]) / m;
    o[2] = 0;
    *r = std::hypot(a[0] - o[0], a[1] - o[1]);
    return 0;
}

// Distance in x-y of P from the circle (O, r): the arcs of a chain lie in that plane whatever
// the height of the curve. 0, 1 when P sits on the centre.
int inter_cercle_droite(const double* o, double r, const double* p, double* dev)
{
    const double d = std::hypot(p[0] - o[0], p[1] - o[1]);
    if (std::fabs(d * d - r * r) < tolmC) {
        *dev = 0;
        return 0;
    }
    if (std::fabs(p[0] - o[0]) < tolmC && std::fabs(p[1] - o[1]) < tolmC)
        return 1;
    *dev = std::fabs(d - r);
    return 0;
}

int sens_co(const double* s, const double* e, const double* o)
{
    const double z = (s[0] - o[0]) * (e[1] - o[1]) - (s[1] - o[1]) * (e[0] - o[0]);
    return z >= tolmC ? 1 : -1;
}

int verifie_arc(const CourbeCo& c, const double* t, std::vector<double>& arcs, std::vector<int>& dirs)
{
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0}, q[3] = {0, 0, 0}, o[3] = {0, 0, 0};
    c.at(0.0, p0);
    c.at(1.0, p1);
    c.at(0.1, q);
    double ref = 0;
    if (centre_cer_point_tangente(p0, q, t, o, &ref) != 0)
        return 0;
    for (double s = 0.2; s + tolmC < 1; s += 0.1) {
        double r = ref, oo[3];
        c.at(s, q);
        if (centre_cer_point_tangente(p0, q, t, oo, &r) != 0)
            continue;
        std::memcpy(o, oo, sizeof oo);
        if (std::fabs(r - ref) > 0.0001)
            return 0;
    }
    arcs.assign(p0, p0 + 3);
    arcs.insert(arcs.end(), p1, p1 + 3);
    arcs.insert(arcs.end(), o, o + 3);
    const double z = (p0[0] - o[0]) * t[1] - (p0[1] - o[1]) * t[0];
    dirs.assign(1, z < tolmC ? -1 : 1);
    return 1;
}

// Unit tangent at P of the circle of centre O, in x-y; false when P is on the centre.
bool tangente_joint_co(const double* o, const double* p, double* t)
{
    const double r = std::hypot(o[0] - p[0], o[1] - p[1]);
    if (r < tolmC)
        return false;
    t[0] = (o[1] - p[1]) / r;
    t[1] = -(o[0] - p[0]) / r;
    t[2] = 0;
    return true;
}

double clamp1_co(double t) { return t > 1 + tolmC ? 1.0 : t; }

}  // namespace

int courbe2arc(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double tol, double step,
               double minstep, int* narcs, double** arcs, int** directions)
{
    const CourbeCo c{poles, npoles, degree, knots, nknots, kind};
    *narcs = 0;
    if (std::fabs(step) < tolmC || step < 0.005 || step > 0.5)
        step = 0.01;
    if (std::fabs(minstep) < 0.0001)
        minstep = 0.001;
    const int d = dim_pole_co(kind);
    auto cart = [&](int i, double* p) {
        const double w = d == 4 ? poles[(size_t)i * d + 3] : 1.0;
        for (int k = 0; k < 3; k++)
            p[k] = poles[(size_t)i * d + k] / w;
    };
    if (npoles < 2 || !finie_co(c) || std::isnan(tol))
        return 1;
    double t[3], q0[3], q1[3];
    cart(0, q0);
    cart(1, q1);
    for (int k = 0; k < 3; k++)
        t[k] = q1[k] - q0[k];
    const double lt = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (lt < tolmC)
        return 1;
    for (double& v : t)
        v /= lt;
    const double t_depart[3] = {t[0], t[1], t[2]};
    std::vector<double> a;
    std::vector<int> dirs;
    auto rend = [&]() {
        *arcs = liste_co(a);
        *directions = static_cast<int*>(mallocC((unsigned)(dirs.size() * sizeof(int))));
        if (*directions)
            std::memcpy(*directions, dirs.data(), dirs.size() * sizeof(int));
        *narcs = (int)dirs.size();
        return 0;
    };
    if (verifie_arc(c, t, a, dirs))
        return rend();
    const int ntab = MAXELT_gen / 10;
    double ts = 0, te = step, tp = 0;
    int n = 0, bis = 0, last = 0;
    double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0}, o[3] = {0, 0, 0};
    if (c.at(ts, ps) != 0)
        return 2;
    while (te < 1 + tolmC) {
        n += 5;
        if (c.at(te, pe) != 0)
            return 3;
        double r = 0;
        if (centre_cer_point_tangente(ps, pe, t, o, &r) != 0)
            return 11;
        const double dt = (te - ts) / (n - 1);
        double s = ts, maxdev = 0;
        for (int i = 0; i < n; i++) {
            s = clamp1_co(s + dt);
            double p[3] = {0, 0, 0}, dv = 0;
            if (c.at(s, p) != 0)
                return 4;
            if (inter_cercle_droite(o, r, p, &dv) != 0)
                return 12;
            maxdev = std::max(maxdev, dv);
        }
        const double mid = clamp1_co((te + tp) / 2);
        if (maxdev > tol && std::fabs(te - mid) > minstep && mid > ts) {
            te = mid;
            bis = 1;
            n = 0;
        } else if (!bis && std::fabs(te - 1) > 0.01) {
            tp = te;
            te = clamp1_co(te + step);
        } else {
            bis = 0;
            n = 0;
            if (std::fabs(te - 1) < 0.01) {
                last = 1;
                te = 2;
            }
            a.insert(a.end(), ps, ps + 3);
            a.insert(a.end(), pe, pe + 3);
            a.insert(a.end(), o, o + 3);
            dirs.push_back(sens_co(ps, pe, o));
            std::memcpy(ps, pe, sizeof ps);
            if (!last) {
                tp = ts = te;
                te = clamp1_co(te + step);
                if (c.at(te, pe) != 0)
                    return 5;
                if (!tangente_joint_co(o, ps, t))
                    return 13;
            }
            if ((int)dirs.size() > ntab) {
                std::printf("augmenter valeur de NTAB \n");
                return 1;
            }
        }
    }
    // The last arc ends on the last pole, tangent at its start to the arc before it (to the
    // first side of the polygon when it is the only one).
    const size_t k = dirs.size() - 1;
    double* rec = &a[9 * k];
    double pend[3];
    cart(npoles - 1, pend);
    double tt[3];
    if (k == 0)
        std::memcpy(tt, t_depart, sizeof tt);
    else if (!tangente_joint_co(&a[9 * (k - 1) + 6], rec, tt))
        return 14;
    double r = 0, oo[3];
    if (centre_cer_point_tangente(rec, pend, tt, oo, &r) != 0)
        return 14;
    std::memcpy(rec + 3, pend, sizeof pend);
    std::memcpy(rec + 6, oo, sizeof oo);
    dirs[k] = sens_co(rec, pend, oo);
    return rend();
}

int decoupe_courbe(int mode, int npoles, int degree, int nknots, double* poles, double* knots, int kind, double tol,
                   int* count, double** data, int** directions, double* maxdev)
{
    *maxdev = 0;
    if (mode == 2)
        return courbe2arc(poles, npoles, degree, knots, nknots, kind, tol, 0, 0, count, data, directions);
    return segmente_courb(npoles, degree, nknots, poles, knots, kind, 0, 0, tol, count, data, maxdev);
}

namespace {

// An element whose curve record cannot be read answers 71 with the points untouched, as the
// callers of the element's extremities expect of a curve they cannot read.
int lit_extrema_courbe_glb(double* pts, int member, int elt)
{
    COURBE c;
    init_courbe(&c);
    int type, lu;
    if (member < 0) {
        type = l_type(elt);
        lu = l_struct_courbe(&c, elt);
    } else {
        type = l_type_grp(member, elt);
        lu = l_struct_courbe_grp(&c, member, elt);
    }
    if (!lu || !c.adrpts || c.nbp < 1)
        return 71;
    const double t[3] = {0, type == 66 ? 1.0 / 3 : 1.0, type == 66 ? 2.0 / 3 : 0.5};
    for (int i = 0; i < 3; i++)
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t[i], pts + 3 * i);
    return 0;
}

}  // namespace

int lit_extrema_courbe(double* pts, int elt) { return lit_extrema_courbe_glb(pts, -1, elt); }

int lit_extrema_courbe_grp(double* pts, int member, int group) { return lit_extrema_courbe_glb(pts, member, group); }
