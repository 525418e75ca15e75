// First and second derivatives of curves and their moving frames (Frenet).
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "co_int.h"
#include "zvco.h"

namespace {

// Scalar de Casteljau on n values.
int pt_coordhom(const double* v, int n, double t, double* out)
{
    // An empty input gives an empty vector: both loops are skipped and *out becomes 0, so a caller
    // may pass the weights of a curve that has run out of poles.
    std::vector<double> q(v, v + n);
    for (int i = 1; i < n; i++)
        for (int j = 0; j < n - i; j++)
            q[j] = (1 - t) * q[j] + t * q[j + 1];
    *out = n > 0 ? q[0] : 0.0;
    return 0;
}

// The order-th differences of a Bezier (3 values a pole, from stride-d poles), as a Bezier of
// n - order poles.
std::vector<double> differences_co(const double* poles, int n, int d, int order)
{
    std::vector<double> p((size_t)n * 3);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            p[3 * i + c] = poles[(size_t)i * d + c];
    // Done in place, which works because i rises: p[i + 1] is read before it is replaced. X values
    // 0, 1, 4 become 1, 3 after one pass and 2 after two. The degree factors are left out, so the
    // callers multiply by them.
    for (int o = 0; o < order; o++, n--)
        for (int i = 0; i + 1 < n; i++)
            for (int c = 0; c < 3; c++)
                p[3 * i + c] = p[3 * (i + 1) + c] - p[3 * i + c];
    // Keeps room for at least one pole when the order uses them up; n < 1 is then caught in
    // valeur_co.
    p.resize((size_t)std::max(n, 1) * 3);
    return p;
}

// Same differences as differences_co, for the fourth value of poles of stride 4. The factors of
// the degree are left out here too.
std::vector<double> poids_co(const double* poles, int n, int order)
{
    std::vector<double> w(n);
    for (int i = 0; i < n; i++)
        w[i] = poles[4 * i + 3];
    for (int o = 0; o < order; o++, n--)
        for (int i = 0; i + 1 < n; i++)
            w[i] = w[i + 1] - w[i];
    w.resize(std::max(n, 1));
    return w;
}

// Value of the Bezier of n poles (3 values) at t.
int valeur_co(std::vector<double>& p, int n, double t, double* out)
{
    if (n < 1) {
        out[0] = out[1] = out[2] = 0.0;
        return 0;
    }
    // Kind 1 even for the numerator of a rational curve, whose weights are evaluated apart. A
    // single pole is handed back as it is by pt_courbe.
    return pt_courbe(p.data(), n, n - 1, nullptr, 0, 1, t, out);
}

// The derivative is (npoles - 1) times the Bezier of the first differences. With X poles 0, 1, 4
// at t = 0.5, the differences 1, 3 give 2, and the factor 2 makes 4.
int deriv_bz(const double* poles, int npoles, double t, double* out)
{
    out[0] = out[1] = out[2] = 0.0;
    if (npoles < 2)
        return 0;
    std::vector<double> d = differences_co(poles, npoles, 3, 1);
    const int r = valeur_co(d, npoles - 1, t, out);
    for (int c = 0; c < 3; c++)
        out[c] *= npoles - 1;
    return r;
}

// For X poles 0, 1, 4 the second difference is 2 and the factor 2 * 1 makes 4 at any t. Two poles
// or fewer give the null vector with status 0, so callers must test the length and not just the
// status.
int d2_bz(const double* poles, int npoles, double t, double* out)
{
    out[0] = out[1] = out[2] = 0.0;
    if (npoles <= 2)
        return 0;
    std::vector<double> d = differences_co(poles, npoles, 3, 2);
    const int r = valeur_co(d, npoles - 2, t, out);
    for (int c = 0; c < 3; c++)
        out[c] *= (double)(npoles - 1) * (npoles - 2);
    return r;
}

// A(t), W(t) and the first (and second) differences of a rational Bezier at t; false when
// W(t) is below tolmC.
struct RationnelCo {
    double a[3], w, da[3], dw, d2a[3], d2w;
};

// Returns 0 when r is filled and 1 when it cannot be. The weight is tested first because the
// callers divide by w, w squared and w cubed.
int rationnel_co(const double* poles, int npoles, double t, int order, RationnelCo& r)
{
    std::vector<double> a = differences_co(poles, npoles, 4, 0);
    std::vector<double> w = poids_co(poles, npoles, 0);
    if (valeur_co(a, npoles, t, r.a) != 0)
        return 1;
    pt_coordhom(w.data(), npoles, t, &r.w);
    if (std::fabs(r.w) < tolmC)
        return 1;
    std::vector<double> da = differences_co(poles, npoles, 4, 1), dw = poids_co(poles, npoles, 1);
    valeur_co(da, npoles - 1, t, r.da);
    pt_coordhom(dw.data(), npoles - 1, t, &r.dw);
    // With two poles the second differences stay null, so the second derivative keeps just its
    // terms in da and dw.
    r.d2a[0] = r.d2a[1] = r.d2a[2] = r.d2w = 0.0;
    if (order == 2 && npoles > 2) {
        std::vector<double> d2a = differences_co(poles, npoles, 4, 2), d2w = poids_co(poles, npoles, 2);
        valeur_co(d2a, npoles - 2, t, r.d2a);
        pt_coordhom(d2w.data(), npoles - 2, t, &r.d2w);
    }
    return 0;
}

int deriv_bz_rat(const double* poles, int npoles, double t, double* out)
{
    out[0] = out[1] = out[2] = 0.0;
    if (npoles < 2)
        return 0;
    RationnelCo r;
    if (rationnel_co(poles, npoles, t, 1, r) != 0)
        return 1;
    const int n = npoles - 1;
    // Quotient rule on A / W, with A' = n * da and W' = n * dw. Weighted X values 0, 2 and weights
    // 1, 2 at t = 0 give a = 0, w = 1, da = 2, dw = 1, hence 2.
    for (int c = 0; c < 3; c++)
        out[c] = n * (r.da[c] / r.w - r.a[c] * r.dw / (r.w * r.w));
    return 0;
}

// A rational segment of two poles is straight but not run at constant speed: its second
// derivative is along it, not zero.
int d2_bz_rat(const double* poles, int npoles, double t, double* out)
{
    out[0] = out[1] = out[2] = 0.0;
    if (npoles < 2)
        return 0;
    RationnelCo r;
    if (rationnel_co(poles, npoles, t, 2, r) != 0)
        return 1;
    const double n = npoles - 1, w = r.w;
    // Quotient rule applied twice, with one factor n taken out: the second differences carry n - 1
    // and the products of first differences carry n. Weighted X values 0, 2 and weights 1, 2 at t
    // = 0 give -4.
    for (int c = 0; c < 3; c++)
        out[c] = n * ((n - 1) * r.d2a[c] / w - (n - 1) * r.a[c] * r.d2w / (w * w) - 2 * n * r.da[c] * r.dw / (w * w) +
                      2 * n * r.a[c] * r.dw * r.dw / (w * w * w));
    return 0;
}

}  // namespace

int derive_spline(int order, double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                  double* out)
{
    // Refuses knot vectors that would call for more poles than the array holds: nknots - (degree +
    // 1) of them take part.
    if (kind < 3 || kind > 4 || degree < 1 || !knots || nknots < 2 * (degree + 1) ||
        nknots - (degree + 1) > npoles)
        return 1;
    const int k = degree + 1;
    const double* u = knots;
    int r = std::fabs(t - u[0]) < tolmC ? k : 0;
    // Stops at the first knot not below t, so a t on an interior knot belongs to the span on its
    // left. For degree 2, knots 0 0 0 0.5 1 1 1 and t = 0.75 give r = 4.
    if (u[0] < t && t < u[nknots - 1] && u[r] < t)
        do
            r++;
        while (r < nknots - 1 && u[r] < t);
    if (std::fabs(t - u[nknots - 1]) < tolmC)
        r = nknots - k;
    // A span needs k poles, so r must lie in k .. nknots - k before it selects any.
    if (r < k)
        r = k;
    if (r > nknots - k)
        r = nknots - k;
    const double h = u[r] - u[r - 1];
    // A null span has no local parameter, since s divides by h.
    if (std::fabs(h) < tolmC)
        return 1;
    // Position inside the span, 0 at u[r - 1] and 1 at u[r]: t = 0.75 in the span 0.5 to 1 gives s
    // = 0.5. The extracted Bezier segment is read at s, not at t.
    const double s = (t - u[r - 1]) / h;
    const int d = kind == 3 ? 3 : 4;
    std::vector<double> seg((size_t)k * d);
    if (!segment_bezier_co(poles, degree, u, r, d, seg.data()))
        return 1;
    if (kind == 3)
        return (order == 1 ? deriv_bz(seg.data(), k, s, out) : d2_bz(seg.data(), k, s, out)) == 1 ? 1 : 0;
    return (order == 1 ? deriv_bz_rat(seg.data(), k, s, out) : d2_bz_rat(seg.data(), k, s, out)) == 1 ? 1 : 0;
}

// Returns 2 for a kind outside 1 to 4, and d1 is then not written.
int d1_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* d1)
{
    switch (kind) {
    case 1:
        return deriv_bz(poles, npoles, t, d1);
    case 2:
        return deriv_bz_rat(poles, npoles, t, d1);
    case 3:
    case 4:
        return derive_spline(1, poles, npoles, degree, knots, nknots, kind, t, d1);
    default:
        return 2;
    }
}

int d2_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* d2)
{
    switch (kind) {
    case 1:
        return d2_bz(poles, npoles, t, d2);
    case 2:
        return d2_bz_rat(poles, npoles, t, d2);
    case 3:
    case 4:
        return derive_spline(2, poles, npoles, degree, knots, nknots, kind, t, d2);
    default:
        return 2;
    }
}

// Returns 1 when frame is filled, 0 when no frame exists. *degenere can be 1 with either result,
// so test the return value before reading frame.
int triedre_frenet(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                   double* point, double* d1, double* d2, double* frame, int* degenere)
{
    *degenere = 0;
    pt_courbe(poles, npoles, degree, knots, nknots, kind, t, point);
    if (d1_courbe(poles, npoles, degree, knots, nknots, kind, t, d1) != 0)
        return 0;
    const double l = norme_3d(d1);
    if (l < tolC)
        return 0;
    double tt[3] = {d1[0] / l, d1[1] / l, d1[2] / l};
    double n0[3] = {0, 0, 0}, b0[3] = {0, 0, 0};
    // Two poles skip the second derivative: it is null, or for a rational segment runs along the
    // tangent, and gives no normal.
    bool droit = npoles == 2;
    if (!droit) {
        // The status is tested first so that the length of d2 is not read after a failure.
        droit = d2_courbe(poles, npoles, degree, knots, nknots, kind, t, d2) != 0 || norme_3d(d2) < tolC;
        if (!droit) {
            const double l2 = norme_3d(d2);
            for (int c = 0; c < 3; c++)
                n0[c] = d2[c] / l2;
            droit = vect_3d(tt, n0, b0) < tolC;
        }
    }
    if (droit) {
        *degenere = 1;
        d2[0] = -d1[1];
        d2[1] = d1[0];
        d2[2] = 0.0;
        if (norme_3d(d2) < tolC)
            d2[0] = d1[2];
        const double l2 = norme_3d(d2);
        if (l2 < tolC)
            return 0;
        for (int c = 0; c < 3; c++)
            n0[c] = d2[c] / l2;
        if (vect_3d(tt, n0, b0) < tolC)
            return 0;
    }
    // tt and n0 are unit vectors but not always perpendicular, so b0 can be shorter than 1 and
    // must be scaled.
    const double lb = norme_3d(b0);
    double b[3] = {b0[0] / lb, b0[1] / lb, b0[2] / lb};
    double nn[3];
    // Taken again from b and tt, because n0 may lean along the tangent.
    vect_3d(b, tt, nn);
    // Order of the frame: normal, binormal, tangent, three values each.
    std::memcpy(frame, nn, sizeof nn);
    std::memcpy(frame + 3, b, sizeof b);
    std::memcpy(frame + 6, tt, sizeof tt);
    return 1;
}
