// Exact surfaces: their evaluation, tessellation within a chordal tolerance, B-spline patches,
// and trimming by loops of their parameters.
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using rkit::state;
using rkit::status;
using rkit::Surface;

namespace {

const double pi = std::acos(-1.0);
// The stack arrays of basis and bspline_point are sized by this, so LiPrimitiveCreateBSplinePatch
// must go on refusing larger orders, or they overflow.
constexpr int MAX_ORDER = 32;
// A tessellation holds at most this many segments along a parameter, and vertices in all.
constexpr size_t MOST_SEGMENTS = 4096, MOST_VERTICES = size_t(1) << 22;

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v to length 1 in place. A zero, infinite or NaN length returns false and leaves v
// untouched, which is how surface_point learns that a point has no usable normal.
bool unit(double* v)
{
    const double l = std::sqrt(dot(v, v));
    if (!(l > 0) || !std::isfinite(l))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= l;
    return true;
}

// The span of t among knots k of a curve of n poles and degree p: k[s] <= t < k[s + 1].
int find_span(int n, int p, double t, const double* k)
{
    // The span holding the end of the range is closed on the right: without this case t = k[n]
    // would belong to no span the poles cover.
    if (t >= k[n])
        return n - 1;
    if (t <= k[p])
        return p;
    // Halving keeps k[lo] <= t < k[hi]. With p = 1, n = 4, knots 0 0 1 2 3 3 and t = 1.5, lo and
    // hi go from 1, 4 to 2, 4 and then 2, 3, so the span is 2, from knot 1 to knot 2.
    int lo = p, hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (t < k[mid] ? hi : lo) = mid;
    }
    while (lo > p && k[lo] == k[lo + 1])
        lo--;
    return lo;
}

// The p + 1 basis functions non-zero at t and their first derivatives.
void basis(int span, double t, int p, const double* k, double* value, double* derivative)
{
    double left[MAX_ORDER + 1], right[MAX_ORDER + 1], ndu[MAX_ORDER + 1][MAX_ORDER + 1];
    // ndu holds two triangles in one array: ndu[r][j] with r <= j is the r-th function of degree
    // j, and ndu[j][r] with r < j is the knot difference it was divided by. The derivatives need
    // both. With p = 1, knots 0 0 1 1, span 1 and t = 0.25, the values come out as 0.75 and 0.25
    // and the derivatives as -1 and 1.
    ndu[0][0] = 1;
    for (int j = 1; j <= p; j++) {
        left[j] = t - k[span + 1 - j];
        right[j] = k[span + j] - t;
        double saved = 0;
        for (int r = 0; r < j; r++) {
            ndu[j][r] = right[r + 1] + left[j - r];
            // Repeated knots can make a difference zero. Such a term counts as 0, the usual rule
            // for B-splines, where dividing would give NaN and spoil the whole point.
            const double temp = ndu[j][r] != 0 ? ndu[r][j - 1] / ndu[j][r] : 0;
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    // A derivative is p times the difference of two neighbouring functions of degree p - 1, each
    // over its knot difference. The first and last functions have only one such neighbour, hence
    // the tests on r.
    for (int r = 0; r <= p; r++) {
        value[r] = ndu[r][p];
        double d = 0;
        if (p > 0) {
            if (r >= 1 && ndu[p][r - 1] != 0)
                d += ndu[r - 1][p - 1] / ndu[p][r - 1];
            if (r <= p - 1 && ndu[p][r] != 0)
                d -= ndu[r][p - 1] / ndu[p][r];
        }
        derivative[r] = d * p;
    }
}

// A patch parameter in its range as a knot value, and the knots per unit of the range.
double to_knot(const std::vector<double>& k, int n, int order, double lo, double hi, double s, double* scale)
{
    // Only the knots from k[order - 1] to k[n] carry the surface, and the caller's range is laid
    // linearly over them. With knots 0 to 1 there and a range of 0 to 4, s = 3 gives the knot
    // value 0.75 and the scale 0.25.
    const double k0 = k[size_t(order - 1)], k1 = k[size_t(n)];
    *scale = (k1 - k0) / (hi - lo);
    return k0 + (s - lo) * *scale;
}

// The point of a patch and its two tangents.
void bspline_point(const Surface& s, double u, double v, double* p, double* du, double* dv)
{
    double su, sv;
    const double tu = to_knot(s.ku, s.nu, s.ou, s.range[0], s.range[1], u, &su);
    const double tv = to_knot(s.kv, s.nv, s.ov, s.range[2], s.range[3], v, &sv);
    const int pu = s.ou - 1, pv = s.ov - 1;
    const int iu = find_span(s.nu, pu, tu, s.ku.data()), iv = find_span(s.nv, pv, tv, s.kv.data());
    double nu[MAX_ORDER], nu1[MAX_ORDER], nv[MAX_ORDER], nv1[MAX_ORDER];
    basis(iu, tu, pu, s.ku.data(), nu, nu1);
    basis(iv, tv, pv, s.kv.data(), nv, nv1);
    // The sums run over homogeneous poles, whose first three numbers already contain the weight: a
    // is the point before division, au and av its derivatives by the knot values.
    double a[4] = {}, au[4] = {}, av[4] = {};
    for (int j = 0; j <= pv; j++) {
        // Poles are stored with u running fastest, four numbers each. Only the ou by ov poles that
        // end at the two spans have any influence here.
        const size_t row = size_t(iv - pv + j) * size_t(s.nu);
        for (int i = 0; i <= pu; i++) {
            const double* q = &s.poles[4 * (row + size_t(iu - pu + i))];
            const double w = nu[i] * nv[j], wu = nu1[i] * nv[j], wv = nu[i] * nv1[j];
            for (int c = 0; c < 4; c++)
                a[c] += w * q[c], au[c] += wu * q[c], av[c] += wv * q[c];
        }
    }
    const double w = a[3];
    for (int c = 0; c < 3; c++) {
        p[c] = a[c] / w;
        // This is the quotient rule for a / w, written with the point already divided. The factor
        // su turns a derivative by knot value into one by the caller's parameter, and sv does the
        // same for v.
        du[c] = (au[c] - au[3] * p[c]) / w * su;
        dv[c] = (av[c] - av[3] * p[c]) / w * sv;
    }
}

// The direction about the axis at a share u of the sweep.
void radial(const Surface& s, double u, double* e)
{
    double t[3];
    cross(s.axis, s.start, t);
    // A whole turn ends exactly where it starts, so that its seam closes.
    const double deg = u * s.sweep == 360 ? 0 : u * s.sweep;
    const double a = deg * pi / 180, c = std::cos(a), n = std::sin(a);
    for (int i = 0; i < 3; i++)
        e[i] = c * s.start[i] + n * t[i];
}

// In u each quadric runs over 0 to 1 of its sweep, but v differs by kind: degrees of latitude for
// the sphere, degrees round the tube for the torus, a share of the height for cylinder and cone,
// and a share of the way from rim to centre for the disk.
void quadric_point(const Surface& s, double u, double v, double* p, double* n)
{
    double e[3];
    radial(s, u, e);
    const double* o = s.origin;
    const double* ax = s.axis;
    switch (s.kind) {
    case rkit::SURFACE_SPHERE: {
        const double lat = v * pi / 180;
        // The cosine of a rounded pi / 2 is not quite zero, so a pole would become a tiny ring of
        // separate points. Exact values at 90 and -90 degrees put the whole grid row on one point.
        const double c = std::fabs(v) == 90 ? 0 : std::cos(lat), sn = std::fabs(v) == 90 ? (v > 0 ? 1 : -1) : std::sin(lat);
        for (int i = 0; i < 3; i++) {
            n[i] = c * e[i] + sn * ax[i];
            p[i] = o[i] + s.a * n[i];
        }
        return;
    }
    case rkit::SURFACE_CYLINDER:
        for (int i = 0; i < 3; i++) {
            p[i] = o[i] + s.a * e[i] + v * s.height * ax[i];
            n[i] = e[i];
        }
        return;
    case rkit::SURFACE_CONE: {
        // The radius goes from a at v = 0 to b at v = 1. The normal below is square to the slant
        // (b - a) e + height * axis, as the two products cancel. With a = 2, b = 0 and height 2 it
        // is 2 e + 2 axis before unit shortens it.
        const double r = s.a + (s.b - s.a) * v;
        for (int i = 0; i < 3; i++) {
            p[i] = o[i] + r * e[i] + v * s.height * ax[i];
            n[i] = s.height * e[i] - (s.b - s.a) * ax[i];
        }
        unit(n);
        return;
    }
    case rkit::SURFACE_TORUS: {
        // Whole turns of the tube are taken as angle 0, so that its first and last grid rows
        // coincide exactly, as radial does for the sweep. Here b is the distance of the tube's
        // centre from the axis and a the tube's own radius.
        const double turn = std::fmod(v, 360.0) == 0 ? 0 : v, t = turn * pi / 180, c = std::cos(t), sn = std::sin(t);
        for (int i = 0; i < 3; i++) {
            n[i] = c * e[i] + sn * ax[i];
            p[i] = o[i] + s.b * e[i] + s.a * n[i];
        }
        return;
    }
    default: // disk, v from the rim in, so that the right-hand rule faces its normal
        for (int i = 0; i < 3; i++) {
            p[i] = o[i] + (1 - v) * s.a * e[i];
            n[i] = ax[i];
        }
    }
}

// The parameter values at which a grid must have a line: a patch's knots, the range's ends.
std::vector<double> breaks(const Surface& s, bool along_u)
{
    if (s.kind == rkit::SURFACE_FUNCTION)
        return along_u ? std::vector<double>{s.range[0], s.range[1]} : std::vector<double>{s.range[2], s.range[3]};
    if (s.kind != rkit::SURFACE_BSPLINE)
        return along_u ? std::vector<double>{0.0, 1.0} : std::vector<double>{s.vlo, s.vhi};
    const std::vector<double>& k = along_u ? s.ku : s.kv;
    const int n = along_u ? s.nu : s.nv, order = along_u ? s.ou : s.ov;
    const double lo = s.range[along_u ? 0 : 2], hi = s.range[along_u ? 1 : 3];
    const double k0 = k[size_t(order - 1)], k1 = k[size_t(n)];
    std::vector<double> out{lo};
    // Interior knots are taken once each and mapped into the range, so no span has zero length. A
    // patch may bend sharply at a knot, and a grid line there keeps triangles from straddling the
    // bend. With order 3, five poles, knots 0 0 0 1 2 3 3 3 and range 0 to 6, the result is 0 2 4
    // 6.
    for (int i = order; i < n; i++)
        if (k[size_t(i)] > k0 && k[size_t(i)] < k1 && k[size_t(i)] != k[size_t(i - 1)])
            out.push_back(lo + (k[size_t(i)] - k0) / (k1 - k0) * (hi - lo));
    out.push_back(hi);
    return out;
}

// Segments of an arc of radius r over angle a (radians) with a sagitta within tol.
size_t arc_segments(double r, double a, double tol)
{
    // An arc whose radius is within the tolerance needs no cutting, and the test also keeps a zero
    // radius out of the division below.
    if (!(r > tol))
        return 1;
    // A chord over the angle step strays r * (1 - cos(step / 2)) from its arc, and this solves
    // that for tol. With r = 1, tol = 0.01 and a full turn, step is about 0.283, and 6.283 / 0.283
    // rounds up to 23 segments.
    const double step = 2 * std::acos(1 - tol / r);
    return size_t(std::clamp(std::ceil(std::fabs(a) / step), 1.0, double(MOST_SEGMENTS)));
}

// First guess of the segments along u and v of a quadric; per knot span for a patch.
void first_guess(const Surface& s, double tol, size_t* nu, size_t* nv)
{
    // 0.3 of the tolerance lies just below the third that tessellate allows along edges, so that a
    // grid of circular arcs starts out fine enough there. Each arc is measured at the widest
    // circle of its direction, such as a + b for the torus, and straight directions get one
    // segment.
    const double sweep = s.sweep * pi / 180, budget = 0.3 * tol;
    switch (s.kind) {
    case rkit::SURFACE_SPHERE:
        *nu = arc_segments(s.a, sweep, budget);
        *nv = arc_segments(s.a, (s.vhi - s.vlo) * pi / 180, budget);
        return;
    case rkit::SURFACE_CYLINDER: *nu = arc_segments(s.a, sweep, budget), *nv = 1; return;
    case rkit::SURFACE_CONE: *nu = arc_segments(std::max(s.a, s.b), sweep, budget), *nv = 1; return;
    case rkit::SURFACE_TORUS:
        *nu = arc_segments(s.a + s.b, sweep, budget);
        *nv = arc_segments(s.a, (s.vhi - s.vlo) * pi / 180, budget);
        return;
    case rkit::SURFACE_DISK: *nu = arc_segments(s.a, sweep, budget), *nv = 1; return;
    case rkit::SURFACE_FUNCTION: *nu = 8, *nv = 8; return;
    // A patch gets as many segments per knot span as its order, since a higher degree can bend
    // more within a span. This is only a start, and grid_error decides about the rest.
    default: *nu = size_t(s.ou), *nv = size_t(s.ov);
    }
}

// The grid values of each span of b cut into its own count of segments, and the span of each
// segment.
std::vector<double> split(const std::vector<double>& b, const std::vector<size_t>& per_span,
                          std::vector<size_t>* span_of = nullptr)
{
    std::vector<double> out;
    if (span_of)
        span_of->clear();
    for (size_t i = 0; i + 1 < b.size(); i++)
        for (size_t k = 0; k < per_span[i]; k++) {
            // At k = 0 this gives b[i] exactly, and the last break is appended as it is, so grid
            // lines fall on the breaks without rounding. Breaks 0 1 3 cut into 2 and 1 segments
            // give 0, 0.5, 1, 3 and the spans 0, 0, 1: one value more than there are segments.
            out.push_back(b[i] + (b[i + 1] - b[i]) * double(k) / double(per_span[i]));
            if (span_of)
                span_of->push_back(i);
        }
    out.push_back(b.back());
    return out;
}

double distance(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(dot(d, d));
}

// How far the grid's triangles stray from the surface, per span of u and of v: at the middles
// of the u edges (eu), of the v edges (ev), and of the diagonals and the triangles' centres
// (ed, given to the spans of both).
void grid_error(const Surface& s, const std::vector<double>& us, const std::vector<double>& vs,
                const std::vector<size_t>& span_u, const std::vector<size_t>& span_v, const std::vector<double>& at,
                std::vector<double>& eu, std::vector<double>& ev, std::vector<double>& edu, std::vector<double>& edv)
{
    // The four result arrays are reused from one pass of tessellate to the next, and since only
    // maxima are collected, old errors must be cleared first.
    std::fill(eu.begin(), eu.end(), 0.0);
    std::fill(ev.begin(), ev.end(), 0.0);
    std::fill(edu.begin(), edu.end(), 0.0);
    std::fill(edv.begin(), edv.end(), 0.0);
    const size_t nu = us.size();
    double p[3], n[3];
    auto pt = [&](size_t i, size_t j) { return &at[3 * (j * nu + i)]; };
    for (size_t j = 0; j + 1 < vs.size(); j++)
        for (size_t i = 0; i + 1 < nu; i++) {
            const double um = 0.5 * (us[i] + us[i + 1]), vm = 0.5 * (vs[j] + vs[j + 1]);
            // The corners a, b, c, d and the diagonal from a to c must match the triangles that
            // tessellate writes and mesh_point reads; with the other diagonal the errors would be
            // those of a different mesh.
            const double *a = pt(i, j), *b = pt(i + 1, j), *c = pt(i + 1, j + 1), *d = pt(i, j + 1);
            double m[3], e;
            const size_t su = span_u[i], sv = span_v[j];
            // Each distance is taken between the surface and the flat triangle at the same (u, v).
            // The triangle's nearest point can only be closer, so the figure errs on the large
            // side.
            surface_point(s, um, vs[j], p, n);
            for (int k = 0; k < 3; k++)
                m[k] = 0.5 * (a[k] + b[k]);
            eu[su] = std::max(eu[su], distance(p, m));
            surface_point(s, us[i], vm, p, n);
            for (int k = 0; k < 3; k++)
                m[k] = 0.5 * (a[k] + d[k]);
            ev[sv] = std::max(ev[sv], distance(p, m));
            surface_point(s, um, vm, p, n);
            for (int k = 0; k < 3; k++)
                m[k] = 0.5 * (a[k] + c[k]);
            e = distance(p, m);
            // The mean of the parameters of a, b and c, compared with the mean of their positions:
            // u counts us[i + 1] twice and v counts vs[j] twice. The triangle a, c, d below has
            // the weights the other way round.
            surface_point(s, (us[i] + 2 * us[i + 1]) / 3, (2 * vs[j] + vs[j + 1]) / 3, p, n);
            for (int k = 0; k < 3; k++)
                m[k] = (a[k] + b[k] + c[k]) / 3;
            e = std::max(e, distance(p, m));
            surface_point(s, (2 * us[i] + us[i + 1]) / 3, (vs[j] + 2 * vs[j + 1]) / 3, p, n);
            for (int k = 0; k < 3; k++)
                m[k] = (a[k] + c[k] + d[k]) / 3;
            e = std::max(e, distance(p, m));
            edu[su] = std::max(edu[su], e);
            edv[sv] = std::max(edv[sv], e);
        }
}

// Evaluates every pair of grid values, with u running fastest: vertex (i, j) is number j *
// us.size() + i, a layout that grid_error, mesh_point and the triangle indices rely on. Without a
// normals array, each normal goes to a scratch vector.
std::vector<double> grid_points(const Surface& s, const std::vector<double>& us, const std::vector<double>& vs,
                                std::vector<double>* normals)
{
    std::vector<double> at(3 * us.size() * vs.size());
    if (normals)
        normals->assign(at.size(), 0);
    double n[3];
    for (size_t j = 0; j < vs.size(); j++)
        for (size_t i = 0; i < us.size(); i++)
            rkit::surface_point(s, us[i], vs[j], &at[3 * (j * us.size() + i)],
                                normals ? &(*normals)[3 * (j * us.size() + i)] : n);
    return at;
}

// The box diagonal of a 17 x 17 sample of the surface.
double sample_diagonal(const Surface& s)
{
    const std::vector<double> us = breaks(s, true), vs = breaks(s, false);
    std::vector<double> u2, v2;
    for (int i = 0; i <= 16; i++) {
        u2.push_back(us.front() + (us.back() - us.front()) * i / 16);
        v2.push_back(vs.front() + (vs.back() - vs.front()) * i / 16);
    }
    const std::vector<double> at = grid_points(s, u2, v2, nullptr);
    // The box starts inside out, and a NaN coordinate never replaces a bound. If every sample is
    // NaN the diagonal is therefore infinite, which create_surface refuses along with zero.
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t q = 0; q < at.size(); q += 3)
        for (int c = 0; c < 3; c++)
            lo[c] = std::min(lo[c], at[q + size_t(c)]), hi[c] = std::max(hi[c], at[q + size_t(c)]);
    const double d[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    return std::sqrt(dot(d, d));
}

// Brings bounds, in the order low u, high u, low v, high v, into line with the fields they are
// derived from. It must run again whenever the range, vlo or vhi changes, which is why
// surface_changed calls it too.
void set_bounds(Surface& s)
{
    if (s.kind == rkit::SURFACE_BSPLINE || s.kind == rkit::SURFACE_FUNCTION)
        std::memcpy(s.bounds, s.range, sizeof s.bounds);
    else
        s.bounds[0] = 0, s.bounds[1] = 1, s.bounds[2] = s.vlo, s.bounds[3] = s.vhi;
}

} // namespace

namespace rkit {

void surface_point(const Surface& s, double u, double v, double* point, double* normal)
{
    if (s.kind == SURFACE_FUNCTION) {
        // The loop below uses unit both to test the normal and to scale it, so function_point need
        // not return it with length 1. The point itself stays where it was asked for: the shifted
        // position goes to p2 and is dropped.
        function_point(s, u, v, point, normal);
        // Where the surface has no tangent plane the normal is taken a little inside.
        for (int tries = 1; tries <= 4 && !unit(normal); tries++) {
            const double f = 1e-6 * std::pow(10.0, tries);
            double p2[3];
            function_point(s, u + f * (0.5 * (s.range[0] + s.range[1]) - u),
                           v + f * (0.5 * (s.range[2] + s.range[3]) - v), p2, normal);
        }
        return;
    }
    if (s.kind != SURFACE_BSPLINE) {
        quadric_point(s, u, v, point, normal);
        return;
    }
    double du[3], dv[3];
    bspline_point(s, u, v, point, du, dv);
    cross(du, dv, normal);
    // A collapsed edge has no tangent plane: the normal is taken a little inside.
    for (int tries = 1; tries <= 4 && !unit(normal); tries++) {
        // The first retry moves 1e-5 of the way towards the middle of the range, and each later
        // one ten times as far. At u = 0 in a range of 0 to 2 the first step is to u = 0.00001.
        const double f = 1e-6 * std::pow(10.0, tries);
        const double u2 = u + f * (0.5 * (s.range[0] + s.range[1]) - u), v2 = v + f * (0.5 * (s.range[2] + s.range[3]) - v);
        double p2[3];
        bspline_point(s, u2, v2, p2, du, dv);
        cross(du, dv, normal);
    }
}

// Gives the point of the triangles, not of the exact surface, at (u, v). It needs the grid that
// tessellate stored: u values are read from the first row of uv and v values from the first
// column. Parameters outside the grid are clamped to its border.
void mesh_point(const Primitive& p, double u, double v, double* point)
{
    const size_t nu = p.rare->surface->grid_u, nv = p.rare->surface->grid_v;
    auto uat = [&](size_t i) { return p.rare->uv[2 * i]; };
    auto vat = [&](size_t j) { return p.rare->uv[2 * j * nu + 1]; };
    size_t i = 0, j = 0;
    // The search stops at the last cell at the latest, so that i + 1 is still a grid line even
    // when u lies beyond the end.
    while (i + 2 < nu && u > uat(i + 1))
        i++;
    while (j + 2 < nv && v > vat(j + 1))
        j++;
    const double s = std::clamp((u - uat(i)) / (uat(i + 1) - uat(i)), 0.0, 1.0);
    const double t = std::clamp((v - vat(j)) / (vat(j + 1) - vat(j)), 0.0, 1.0);
    const double* a = &p.positions[3 * (j * nu + i)];
    const double* b = a + 3;
    const double* c = &p.positions[3 * ((j + 1) * nu + i + 1)];
    const double* d = c - 3;
    // The diagonal from a to c splits the cell where s equals t, and each side is linear over its
    // own triangle. At s = 0.75, t = 0.25 the point is 0.25 a + 0.5 b + 0.25 c.
    for (int k = 0; k < 3; k++)
        point[k] = s >= t ? a[k] + s * (b[k] - a[k]) + t * (c[k] - b[k]) : a[k] + t * (d[k] - a[k]) + s * (c[k] - d[k]);
}

double surface_size(const Surface& s) { return s.kind == SURFACE_NONE ? 0 : sample_diagonal(s); }

// Starts from first_guess, then builds the grid, measures it with grid_error and doubles the
// segments of each span that strays too far, until nothing strays or the limits are reached. Only
// the last grid gets normals and triangles. It does not raise the epoch; that is left to the
// callers.
bool tessellate(Primitive& p, double tol)
{
    const Surface& s = *p.rare->surface;
    // Written as !(tol > 0) so that a NaN tolerance is refused as well as zero and negative ones.
    if (s.kind == SURFACE_NONE || !(tol > 0) || !std::isfinite(tol))
        return false;
    const std::vector<double> bu = breaks(s, true), bv = breaks(s, false);
    size_t gu, gv;
    first_guess(s, tol, &gu, &gv);
    std::vector<size_t> ku(bu.size() - 1, gu), kv(bv.size() - 1, gv), span_u, span_v;
    std::vector<double> eu(ku.size()), ev(kv.size()), edu(ku.size()), edv(kv.size());
    std::vector<double> us, vs, at;
    // The points checked are not the worst of a triangle: a third of the tolerance along an
    // edge, two across a diagonal, keep room for what lies between them. Each span whose
    // triangles stray further is cut twice as fine, until the grid would grow too large.
    const double ok = tol / 3, across = 2 * tol / 3;
    for (;;) {
        us = split(bu, ku, &span_u), vs = split(bv, kv, &span_v);
        at = grid_points(s, us, vs, nullptr);
        grid_error(s, us, vs, span_u, span_v, at, eu, ev, edu, edv);
        std::vector<size_t> nu2(ku), nv2(kv);
        bool more = false;
        for (size_t i = 0; i < ku.size(); i++)
            if (eu[i] > ok)
                nu2[i] *= 2, more = true;
        for (size_t j = 0; j < kv.size(); j++)
            if (ev[j] > ok)
                nv2[j] *= 2, more = true;
        // Straying only inside the cells is the product of both steps: the direction cut
        // more coarsely is cut finer.
        if (!more) {
            // Edges come first: only when they all pass are the cells' insides looked at, and then
            // a single direction is cut per pass. With 9 values in v and 33 in u it is v that gets
            // finer, which keeps cells from growing ever more lopsided.
            const bool along_v = vs.size() < us.size();
            for (size_t i = 0; !along_v && i < ku.size(); i++)
                if (edu[i] > across)
                    nu2[i] *= 2, more = true;
            for (size_t j = 0; along_v && j < kv.size(); j++)
                if (edv[j] > across)
                    nv2[j] *= 2, more = true;
        }
        // tu and tv count the grid lines of the proposed finer grid. If it is too large the
        // proposal is dropped and the grid already in us and vs is used, even though some spans
        // still stray.
        size_t tu = 1, tv = 1;
        for (size_t k : nu2)
            tu += k;
        for (size_t k : nv2)
            tv += k;
        if (!more || tu > MOST_SEGMENTS || tv > MOST_SEGMENTS || tu * tv > MOST_VERTICES)
            break;
        ku = std::move(nu2), kv = std::move(nv2);
    }
    std::vector<double> normals;
    at = grid_points(s, us, vs, &normals);
    const size_t nu = us.size();
    // Triangles that collapse at a pole or an apex are kept, so that the triangles' (u, v)
    // cover the whole parameter range; no ray ever hits them.
    std::vector<uint32_t> tris;
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) { tris.insert(tris.end(), {a, b, c}); };
    for (size_t j = 0; j + 1 < vs.size(); j++)
        for (size_t i = 0; i + 1 < nu; i++) {
            // Both triangles go round from u towards v, so their front side is that of the cross
            // product of the u and v tangents.
            const uint32_t a = uint32_t(j * nu + i), b = a + 1, c = uint32_t((j + 1) * nu + i + 1), d = c - 1;
            add(a, b, c);
            add(a, c, d);
        }
    if (tris.empty())
        return false;
    // Nothing in p is written before this point, so a refusal above leaves its earlier triangles
    // and grid whole.
    p.positions = std::move(at);
    p.rare.edit().normals = std::move(normals);
    p.rare.edit().uv.resize(2 * nu * vs.size());
    for (size_t j = 0; j < vs.size(); j++)
        for (size_t i = 0; i < nu; i++)
            p.rare.edit().uv[2 * (j * nu + i)] = us[i], p.rare.edit().uv[2 * (j * nu + i) + 1] = vs[j];
    p.triangles = std::move(tris);
    // This is the tolerance asked for, even where the limits ended the cutting early.
    // refine_surfaces compares it with what the scene wants, and so does not cut such a surface
    // again and again.
    p.rare.edit().surface.edit().tolerance = tol;
    p.rare.edit().surface.edit().grid_u = uint32_t(nu), p.rare.edit().surface.edit().grid_v = uint32_t(vs.size());
    return true;
}

// Measures the box round all vertices in the scene, each moved by its primitive's matrix where it
// has one. It returns 0 when there is no scene or no vertex. Surfaces count with their present
// triangles, not their exact shape.
double scene_diagonal()
{
    State& k = state();
    if (!k.references.find(k.scene))
        return 0;
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    LiReference q = k.scene;
    // The references form a ring that leads back to the scene's own handle, so the loop tests at
    // its end; a test at the start would stop it before the first one.
    do {
        const Reference* r = k.references.find(q);
        if (const Primitive* p = k.primitives.find(r->primitive))
            for (size_t v = 0; v + 2 < p->positions.size(); v += 3) {
                double at[3];
                if (p->transformed)
                    transform_point(p->matrix(), &p->positions[v], at);
                else
                    std::memcpy(at, &p->positions[v], sizeof at);
                for (int c = 0; c < 3; c++)
                    lo[c] = std::min(lo[c], at[c]), hi[c] = std::max(hi[c], at[c]);
            }
        q = r->next;
    } while (q != k.scene);
    // With no vertex found, lo is still above hi, and the difference would come out infinite.
    if (!(lo[0] <= hi[0]))
        return 0;
    const double d[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    return std::sqrt(dot(d, d));
}

// Brings the surfaces of the current scene to a tolerance that is a share of the scene's diagonal,
// so they get finer or coarser as the scene shrinks or grows.
void refine_surfaces()
{
    State& k = state();
    // Nothing moved since the last pass: every surface still holds its tolerance.
    if (k.refined_epoch == k.epoch && k.refined_scene == k.scene)
        return;
    // Recorded before the early returns, so that a scene with no surfaces or no size is not
    // searched again until something changes.
    k.refined_epoch = k.epoch;
    k.refined_scene = k.scene;
    if (!k.references.find(k.scene))
        return;
    // A first walk only looks for a surface, since scene_diagonal visits every vertex and would be
    // wasted on a scene without one.
    bool any = false;
    LiReference at = k.scene;
    do {
        const Reference* r = k.references.find(at);
        const Primitive* p = k.primitives.find(r->primitive);
        any = any || (p && p->rare->surface->kind != SURFACE_NONE);
        at = r->next;
    } while (!any && at != k.scene);
    if (!any)
        return;
    const double diag = scene_diagonal();
    if (!(diag > 0))
        return;
    LiReference q = k.scene;
    do {
        const Reference* r = k.references.find(q);
        if (Primitive* p = k.primitives.find(r->primitive); p && p->rare->surface->kind != SURFACE_NONE) {
            const double held = p->rare->surface->tolerance, tol = share_of(*p->rare->surface) * diag;
            // A tolerance within a factor of 1.5 of the wanted one is kept, so small movements do
            // not cause new triangles: 0.01 held against 0.012 wanted stays, against 0.02 it is
            // cut anew. A primitive referenced twice is cut once, as it then holds tol exactly.
            if ((held > 1.5 * tol || held < tol / 1.5) && tessellate(*p, tol))
                k.epoch++;
        }
        q = r->next;
    } while (q != k.scene);
    // Tessellating raised the epoch itself. Taking the new value keeps the next call from treating
    // this pass's own work as a change.
    k.refined_epoch = k.epoch;
}

// Takes over a filled-in surface and makes a primitive of it. The first tolerance is a share of
// the surface's own size, as it belongs to no scene yet; refine_surfaces adapts it later. A
// surface with no extent, or one that is not finite, sets a bad argument status and gives 0.
LiPrimitive create_surface(Surface&& s)
{
    Primitive p;
    p.type = 3;
    set_bounds(s);
    p.rare.edit().surface = std::move(s);
    const double d = sample_diagonal(*p.rare->surface);
    if (!(d > 0) || !std::isfinite(d) || !tessellate(p, share_of(*p.rare->surface) * d)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    return add_primitive(std::move(p));
}

// Hands out the surface for writing. Bounds and triangles do not follow such writes by themselves,
// so the caller has to finish with surface_changed. SURFACE_NONE is refused even when it matches,
// since there is then nothing to edit.
Surface* surface_of(LiPrimitive primitive, int32_t kind)
{
    Primitive* p = state().primitives.find(primitive);
    if (!p) {
        status(LI_STATUS_BAD_HANDLE);
        return nullptr;
    }
    if (p->rare->surface->kind != kind || kind == SURFACE_NONE) {
        status(LI_STATUS_BAD_ARGUMENT);
        return nullptr;
    }
    return &p->rare.edit().surface.edit();
}

// Rebuilds what is derived from an edited surface, at the tolerance it already held if there was
// one. The handle must be live, as surface_of has checked: the pointer found here is used
// untested.
LiStatus surface_changed(LiPrimitive primitive)
{
    Primitive* p = state().primitives.find(primitive);
    set_bounds(p->rare.edit().surface.edit());
    const double tol = p->rare->surface->tolerance > 0 ? p->rare->surface->tolerance : share_of(*p->rare->surface) * sample_diagonal(*p->rare->surface);
    if (!tessellate(*p, tol))
        return status(LI_STATUS_BAD_ARGUMENT);
    state().epoch++;
    return status(LI_STATUS_OK);
}

void TrimTest::build(const std::vector<std::vector<double>>& loops)
{
    edges.clear();
    bands.clear();
    vmin = INFINITY, vmax = -INFINITY;
    for (const std::vector<double>& l : loops) {
        const size_t n = l.size() / 2;
        for (size_t i = 0; i < n; i++) {
            // The last point joins up with the first, so loops are given without repeating it. A
            // repeated one does no harm: it makes an edge of no length, which is dropped as level.
            const size_t j = (i + 1) % n;
            if (l[2 * i + 1] == l[2 * j + 1])
                continue; // level edges never cross the test's line
            edges.insert(edges.end(), {l[2 * i], l[2 * i + 1], l[2 * j], l[2 * j + 1]});
            vmin = std::min({vmin, l[2 * i + 1], l[2 * j + 1]});
            vmax = std::max({vmax, l[2 * i + 1], l[2 * j + 1]});
        }
    }
    const size_t ne = edges.size() / 4;
    if (ne == 0)
        return;
    // Edges are sorted into bands of v so that inside looks at only a few of them: 40 edges get 10
    // bands. Dropping level edges guarantees vmax > vmin, so the band height is above zero.
    const size_t nb = std::clamp<size_t>(ne / 4, 1, 1024);
    band_height = (vmax - vmin) / double(nb);
    bands.resize(nb);
    for (size_t e = 0; e < ne; e++) {
        const double a = std::min(edges[4 * e + 1], edges[4 * e + 3]), b = std::max(edges[4 * e + 1], edges[4 * e + 3]);
        // An edge is entered in every band its v range touches. At v = vmax the quotient is nb
        // itself, one past the end, hence the min.
        const size_t b0 = std::min(nb - 1, size_t((a - vmin) / band_height));
        const size_t b1 = std::min(nb - 1, size_t((b - vmin) / band_height));
        for (size_t q = b0; q <= b1; q++)
            bands[q].push_back(uint32_t(e));
    }
}

// Counts the edges crossed to the right of the point, over all loops together: an odd count is
// inside. A loop within another therefore cuts a hole, whichever way either one runs. With no
// bands nothing is inside, so callers must handle an untrimmed surface themselves.
bool TrimTest::inside(double u, double v) const
{
    if (bands.empty() || !(v >= vmin) || !(v < vmax))
        return false;
    const size_t b = std::min(bands.size() - 1, size_t((v - vmin) / band_height));
    bool in = false;
    for (uint32_t e : bands[b]) {
        const double* q = &edges[4 * size_t(e)];
        // One end must be above v and the other not, so a corner shared by a rising pair of edges
        // counts once, and the division never meets equal ends. In the square from (0, 0) to (1,
        // 1), the point (0.5, 0.5) crosses only the edge at u = 1 and is inside.
        if ((q[1] > v) != (q[3] > v) && u < q[0] + (v - q[1]) * (q[2] - q[0]) / (q[3] - q[1]))
            in = !in;
    }
    return in;
}

} // namespace rkit

LiPrimitive LiPrimitiveCreateBSplinePatch(int32_t rational, int32_t u_count, int32_t u_order, const double* u_knots,
                                          double u_low, double u_high, int32_t v_count, int32_t v_order,
                                          const double* v_knots, double v_low, double v_high, const double* poles)
{
    if (!rkit::ready("LiPrimitiveCreateBSplinePatch"))
        return 0;
    auto bad = [] {
        status(LI_STATUS_BAD_ARGUMENT);
        return LiPrimitive(0);
    };
    // The product of the counts is taken in 64 bits, since 100000 * 100000 does not fit in 32. The
    // comparisons of the range are negated so that NaN fails them.
    if ((rational != 0 && rational != 1) || !u_knots || !v_knots || !poles || u_order < 2 || v_order < 2 ||
        u_order > MAX_ORDER || v_order > MAX_ORDER || u_count < u_order || v_count < v_order || u_count > 100000 ||
        v_count > 100000 || int64_t(u_count) * v_count > (int64_t(1) << 24) || !(u_high > u_low) ||
        !(v_high > v_low) || !std::isfinite(u_high - u_low) || !std::isfinite(v_high - v_low))
        return bad();
    Surface s;
    s.kind = rkit::SURFACE_BSPLINE;
    s.rational = rational;
    s.nu = u_count, s.ou = u_order, s.nv = v_count, s.ov = v_order;
    s.ku.assign(u_knots, u_knots + u_count + u_order);
    s.kv.assign(v_knots, v_knots + v_count + v_order);
    for (const std::vector<double>* k : {&s.ku, &s.kv}) {
        for (size_t i = 0; i < k->size(); i++)
            if (!std::isfinite((*k)[i]) || (i > 0 && (*k)[i] < (*k)[i - 1]))
                return bad();
    }
    // The knots that carry the surface must span more than a point, because breaks divides by this
    // difference and to_knot would otherwise give a scale of zero.
    if (!(s.ku[size_t(u_count)] > s.ku[size_t(u_order - 1)]) || !(s.kv[size_t(v_count)] > s.kv[size_t(v_order - 1)]))
        return bad();
    // Poles come as three numbers, or four when rational, and are always stored as four. A plain
    // pole gets weight 1, so bspline_point has a single path for both; rational poles are taken as
    // already multiplied by their weight.
    const size_t n = size_t(u_count) * size_t(v_count), w = rational ? 4 : 3;
    s.poles.resize(4 * n);
    for (size_t i = 0; i < n; i++) {
        for (size_t c = 0; c < w; c++)
            s.poles[4 * i + c] = poles[w * i + c];
        if (!rational)
            s.poles[4 * i + 3] = 1;
        for (size_t c = 0; c < 4; c++)
            if (!std::isfinite(s.poles[4 * i + c]))
                return bad();
        // bspline_point divides by a blend of these weights, so zero and negative ones are refused
        // here.
        if (!(s.poles[4 * i + 3] > 0))
            return bad();
    }
    s.range[0] = u_low, s.range[1] = u_high, s.range[2] = v_low, s.range[3] = v_high;
    return rkit::create_surface(std::move(s));
}

// Replaces all trimming loops of a surface, and a count of 0 removes them. The triangles stay as
// they are. Each loop is a run of (u, v) pairs in points, one loop after the other, with its
// length in counts.
LiStatus LiPrimitiveLinearTrimming(LiPrimitive surface, int32_t count, const int32_t* counts, const double* points)
{
    if (!rkit::ready("LiPrimitiveLinearTrimming"))
        return state().last;
    rkit::Primitive* p = state().primitives.find(surface);
    if (!p)
        return status(LI_STATUS_BAD_HANDLE);
    if (p->rare->surface->kind == rkit::SURFACE_NONE || count < 0 || (count > 0 && (!counts || !points)) || count > (1 << 20))
        return status(LI_STATUS_BAD_ARGUMENT);
    std::vector<std::vector<double>> loops;
    size_t at = 0;
    for (int32_t k = 0; k < count; k++) {
        if (counts[k] < 3 || counts[k] > (1 << 24) || at + size_t(counts[k]) > (size_t(1) << 26))
            return status(LI_STATUS_BAD_ARGUMENT);
        loops.emplace_back(points + 2 * at, points + 2 * (at + size_t(counts[k])));
        at += size_t(counts[k]);
        for (double x : loops.back())
            if (!std::isfinite(x))
                return status(LI_STATUS_BAD_ARGUMENT);
    }
    // The loops are stored only once every one has passed, so a bad loop leaves the earlier
    // trimming in force.
    p->rare.edit().surface.edit().loops = std::move(loops);
    state().epoch++;
    return status(LI_STATUS_OK);
}

double rkit_primitive_tolerance(LiPrimitive primitive)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    return p ? p->rare->surface->tolerance : 0;
}

double rkit_tessellation_tolerance(void) { return rkit::chord_share * rkit::scene_diagonal(); }

LiStatus rkit_tessellate(LiPrimitive primitive, double tolerance)
{
    rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return LI_STATUS_BAD_HANDLE;
    if (!rkit::tessellate(*p, tolerance))
        return LI_STATUS_BAD_ARGUMENT;
    // The raised epoch makes the next refine_surfaces look again. If the primitive is in the scene
    // and this tolerance is more than a factor of 1.5 from the scene's, that pass replaces these
    // triangles.
    state().epoch++;
    return LI_STATUS_OK;
}

LiStatus rkit_surface_point(LiPrimitive primitive, double u, double v, double point[3], double normal[3])
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return LI_STATUS_BAD_HANDLE;
    if (p->rare->surface->kind == rkit::SURFACE_NONE)
        return LI_STATUS_BAD_ARGUMENT;
    rkit::surface_point(*p->rare->surface, u, v, point, normal);
    return LI_STATUS_OK;
}

// Answers 1 for kept, 0 for trimmed away and -1 for an unknown handle. The test is built afresh on
// every call, so this suits single queries rather than many points.
int32_t rkit_surface_keeps(LiPrimitive primitive, double u, double v)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    if (p->rare->surface->loops.empty())
        return 1;
    rkit::TrimTest t;
    t.build(p->rare->surface->loops);
    return t.inside(u, v) ? 1 : 0;
}

// Returns the number of (u, v) pairs the primitive has, whatever the room, and copies at most room
// of them. A call with a null uv thus tells how large the array must be.
int32_t rkit_primitive_uv(LiPrimitive primitive, double* uv, int32_t room)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    // uv_of may fill this with pairs for a type 1 primitive that stores none, so it has to live
    // until the copy is done.
    std::vector<double> made;
    const double* at = rkit::uv_of(*p, made);
    const int32_t n = int32_t(p->type == 1 && p->rare->uv.empty() ? made.size() / 2 : p->rare->uv.size() / 2);
    if (uv && n > 0)
        std::memcpy(uv, at, size_t(std::max(0, std::min(n, room))) * 2 * sizeof(double));
    return n;
}
