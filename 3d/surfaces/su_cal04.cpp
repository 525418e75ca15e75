// Partial derivatives and local frames of patches: first and second derivatives through the
// iso-curve, cross derivatives through derived pole nets, unit tangents and normals.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Gives derivatives, tangents and normals of a patch by sending each request to the method that
// suits c.cas. Kinds 1 to 4 use an iso-curve for derivatives along one direction and differenced
// pole nets for the cross derivative; kind 5 uses the Coons functions, and 11 to 14 the closed
// formulas. The tangent and normal functions build on these and stop at the first step that fails.
// pt_du_dv_carreau_poles works apart, reading the point and both directions from interpolation
// runs stopped one level early. Derivative functions return 0 when done, whereas point_carreau and
// pt_carreau_poles return 1.
void zero(double* d) { d[0] = d[1] = d[2] = 0.0; }

using courbe_fn = int (*)(double*, int, int, double*, int, int, double, double*);

// The derivative of the whole iso-curve through (u, v), in the patch's own parameter.
int par_iso(CARREAU c, int direction, double u, double v, bool seconde, double* d)
{
    double* poles = nullptr;
    double* noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, cas = 0;
    const double fixe = direction == 0 ? v : u, courant = direction == 0 ? u : v;
    // The range 0 to 1 asks for the full curve. A piece running over its own 0 to 1 would give
    // derivatives scaled by the length of the piece.
    int r = isoparam(c, direction, fixe, 0.0, 1.0, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &cas);
    if (r != 0)
        return r;
    r = su_derivee_courbe(seconde ? 2 : 1, poles, nbp, deg, noeuds, nbn, cas, courant, d);
    su_libere(noeuds, (size_t)nbn);
    su_libere(poles, (size_t)nbp * su_largeur(cas));
    return r;
}

using coons_fn = int (*)(double*, int, int, double*, int, int, double*, int, int, double*, int, int, double*, int,
                         int, double*, int, int, double*, int, int, double*, int, int, double, double, double*);
using simple_fn = int (*)(int, double*, double, double, double*);

// direction and seconde steer only the iso-curve route, so the two function pointers must name the
// same derivative; nothing here checks that they agree. An unhandled kind returns -1 with d
// unwritten.
int derivee(CARREAU c, double u, double v, double* d, int direction, bool seconde, coons_fn coons,
            simple_fn simple)
{
    if (c.cas >= 1 && c.cas <= 4) {
        zero(d);
        return par_iso(c, direction, u, v, seconde, d);
    }
    if (c.cas == 5) {
        SU_BORDS b(c);
        return coons(SU_BORD(b, 0), SU_BORD(b, 1), SU_BORD(b, 2), SU_BORD(b, 3), u, v, d);
    }
    if (c.cas >= 11 && c.cas <= 14)
        return simple(c.cas, c.adrpts, u, v, d);
    return -1;
}

// A polynomial net of 3 doubles a pole with its degrees and knots (no knots for Bezier).
struct NET {
    SU_BLOC p;
    int nbpu, nbpv, degu, degv;
    SU_BLOC ku, kv;
    bool spline;
    NET(int nu, int nv, bool sp) : p((size_t)(nu > 0 ? nu : 0) * (nv > 0 ? nv : 0) * 3), nbpu(nu), nbpv(nv),
                                     degu(0), degv(0), ku(0), kv(0), spline(sp) {}
    // 1 done; a net with no poles is the zero vector.
    int evalue(double u, double v, double* pt)
    {
        // Differencing a direction that has a single pole leaves no poles: the net was constant
        // there, so its derivative is zero and counts as done.
        if (nbpu < 1 || nbpv < 1) {
            zero(pt);
            return 1;
        }
        return pt_carreau_poles(p.p, nbpu, nbpv, degu, degv, ku.p, kv.p, (int)ku.n, (int)kv.n, spline ? 3 : 1, u, v,
                                pt);
    }
};

// The net of one direction's derivative (du: along u) of a polynomial net; false for a knot
// span below tolmC.
bool derive(const NET& s, bool du, NET& r)
{
    const int n = du ? s.nbpu - 1 : s.nbpu, m = du ? s.nbpv : s.nbpv - 1;
    r.nbpu = n;
    r.nbpv = m;
    r.degu = s.degu - (du && s.spline ? 1 : 0);
    r.degv = s.degv - (!du && s.spline ? 1 : 0);
    if (n < 1 || m < 1)
        return true;
    r.p.alloue((size_t)n * m * 3);
    if (s.spline) {
        const SU_BLOC& k = du ? s.ku : s.kv;
        SU_BLOC& kr = du ? r.ku : r.kv;
        // Dropping the first and last knot keeps the count at poles + degree + 1: 4 poles, degree
        // 2 and 7 knots become 3 poles, degree 1 and 5 knots.
        kr.alloue(k.n - 2);
        std::memcpy(kr.p, k.p + 1, (k.n - 2) * sizeof(double));
        const SU_BLOC& ko = du ? s.kv : s.ku;
        SU_BLOC& kro = du ? r.kv : r.ku;
        kro.alloue(ko.n);
        std::memcpy(kro.p, ko.p, ko.n * sizeof(double));
    }
    // A Bezier degree is read from the pole count, because degu and degv are not lowered for
    // Bezier nets.
    const int deg = du ? (s.spline ? s.degu : s.nbpu - 1) : (s.spline ? s.degv : s.nbpv - 1);
    for (int j = 0; j < m; j++)
        for (int i = 0; i < n; i++) {
            const int i1 = du ? i + 1 : i, j1 = du ? j : j + 1;
            double f = deg;
            if (s.spline) {
                const SU_BLOC& k = du ? s.ku : s.kv;
                const int a = du ? i : j;
                const double e = k.p[a + deg + 1] - k.p[a + 1];
                if (std::fabs(e) < tolmC)
                    return false;
                // The factor is the degree over the knot width that the pole pair covers. For
                // degree 2 and knots 0 0 0 0.5 1 1 1, pair 0 has k[3] - k[1] = 0.5 and factor 4,
                // and pair 1 has k[4] - k[2] = 1 and factor 2.
                f = deg / e;
            }
            for (int c = 0; c < 3; c++)
                r.p[((size_t)j * n + i) * 3 + c] =
                    f * (s.p.p[((size_t)j1 * s.nbpu + i1) * 3 + c] - s.p.p[((size_t)j * s.nbpu + i) * 3 + c]);
        }
    return true;
}

// Cross derivative of a rational net (kind 2 or 4) by the quotient rule on the weighted
// coordinates A and the weight w.
int crois_rationnel(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                    int nbnv, bool spline, double u, double v, double* d)
{
    NET A(nbpu, nbpv, spline), W(nbpu, nbpv, spline);
    if (!A.p.p || !W.p.p)
        return 1;
    for (NET* x : {&A, &W}) {
        x->degu = degu;
        x->degv = degv;
        if (spline) {
            x->ku.alloue((size_t)nbnu);
            x->kv.alloue((size_t)nbnv);
            std::memcpy(x->ku.p, ku, nbnu * sizeof(double));
            std::memcpy(x->kv.p, kv, nbnv * sizeof(double));
        }
    }
    // The weight travels as the x of a net with 3 doubles a pole, y and z being zero, so derive
    // and evalue serve it unchanged. Only component 0 of its results is read later.
    for (int i = 0; i < nbpu * nbpv; i++) {
        std::memcpy(A.p.p + (size_t)i * 3, poles + (size_t)i * 4, 3 * sizeof(double));
        W.p[(size_t)i * 3] = poles[(size_t)i * 4 + 3];
        W.p[(size_t)i * 3 + 1] = W.p[(size_t)i * 3 + 2] = 0.0;
    }
    NET Au(0, 0, spline), Av(0, 0, spline), Auv(0, 0, spline), Wu(0, 0, spline), Wv(0, 0, spline),
        Wuv(0, 0, spline);
    // The order matters: Auv and Wuv are differenced from Au and Wu, which must be filled first.
    if (!derive(A, true, Au) || !derive(A, false, Av) || !derive(Au, false, Auv) || !derive(W, true, Wu) ||
        !derive(W, false, Wv) || !derive(Wu, false, Wuv))
        return 1;
    double a[3], w[3], au[3], av[3], auv[3], wu[3], wv[3], wuv[3];
    NET* nets[8] = {&A, &W, &Au, &Av, &Auv, &Wu, &Wv, &Wuv};
    double* vals[8] = {a, w, au, av, auv, wu, wv, wuv};
    for (int k = 0; k < 8; k++)
        if (nets[k]->evalue(u, v, vals[k]) != 1)
            return 1;
    const double p = w[0];
    if (std::fabs(p) <= tolmC)
        return 1;
    // This is A / w differentiated by u and then by v. With a constant weight of 2 the derivatives
    // of w vanish and only auv / 2 remains.
    for (int k = 0; k < 3; k++)
        d[k] = auv[k] / p - (wv[0] * au[k] + wu[0] * av[k] + wuv[0] * a[k]) / (p * p) +
               2 * wu[0] * wv[0] * a[k] / (p * p * p);
    return 0;
}

}  // namespace

// Serves the Coons boundaries as well as the iso-curves, so both get the same scaling. Any ordre
// other than 2 means the first derivative.
int su_derivee_courbe(int ordre, double* poles, int nbp, int deg, double* noeuds, int nbn, int cas, double t,
                      double* d)
{
    const int r = ordre == 2 ? d2_courbe(poles, nbp, deg, noeuds, nbn, cas, t, d)
                             : d1_courbe(poles, nbp, deg, noeuds, nbn, cas, t, d);
    if (r == 0 && (cas == 3 || cas == 4) && noeuds && nbn > deg + 1) {
        // For spline kinds the derivative is converted from the unit of the knot span holding t to
        // the unit of t, by one division by the span width h per order. A span from 0.25 to 0.5
        // multiplies a first derivative by 4 and a second by 16. A width of tolmC or less is not
        // divided by.
        const int idx = su_travee(t, noeuds, nbn, deg + 1);
        const double h = noeuds[idx] - noeuds[idx - 1];
        if (h > tolmC)
            for (int k = 0; k < 3; k++)
                d[k] /= ordre == 2 ? h * h : h;
    }
    return r;
}

int point_derivee_u(CARREAU c, double u, double v, double* d)
{
    return derivee(c, u, v, d, 0, false, d1_u_carreau_coons, d1_u_carreau_simple);
}

int point_derivee_v(CARREAU c, double u, double v, double* d)
{
    return derivee(c, u, v, d, 1, false, d1_v_carreau_coons, d1_v_carreau_simple);
}

int point_derivee_seconde_u(CARREAU c, double u, double v, double* d)
{
    return derivee(c, u, v, d, 0, true, d2_u_u_carreau_coons, d2_u_u_carreau_simple);
}

int point_derivee_seconde_v(CARREAU c, double u, double v, double* d)
{
    return derivee(c, u, v, d, 1, true, d2_v_v_carreau_coons, d2_v_v_carreau_simple);
}

int point_derivee_croisee(CARREAU c, double u, double v, double* d)
{
    if (c.cas >= 1 && c.cas <= 4) {
        // When a pole routine gives up before writing, d reads as zero.
        zero(d);
        return derivee_croisee_poles(c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov, c.nbnu, c.nbnv,
                                     c.cas, u, v, d);
    }
    if (c.cas == 5) {
        SU_BORDS b(c);
        return d2_u_v_carreau_coons(SU_BORD(b, 0), SU_BORD(b, 1), SU_BORD(b, 2), SU_BORD(b, 3), u, v, d);
    }
    if (c.cas >= 11 && c.cas <= 14)
        return d2_u_v_carreau_simple(c.cas, c.adrpts, u, v, d);
    return -1;
}

// NURBS nets take the quotient rule on their weighted net, as rational Bezier nets do, instead
// of a zero vector.
int derivee_croisee_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                          int nbnv, int cas, double u, double v, double* d)
{
    switch (cas) {
    case 1: return pt_deriv_crois_bz(poles, nbpu, nbpv, u, v, d);
    case 2: return pt_deriv_crois_bz_rat(poles, nbpu, nbpv, u, v, d);
    case 3: return pt_deriv_crois_bsp(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, u, v, d);
    case 4: return crois_rationnel(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, true, u, v, d);
    default: return 1;
    }
}

int deriv_crois_bz(double* poles, int nbpu, int nbpv, double** out, int* out_nbpu, int* out_nbpv)
{
    const int n = nbpu - 1, m = nbpv - 1;
    SU_BLOC q((size_t)(n > 0 ? n : 0) * (m > 0 ? m : 0) * 3);
    for (int j = 0; j < m; j++)
        for (int i = 0; i < n; i++)
            for (int c = 0; c < 3; c++) {
                auto P = [&](int a, int b) { return poles[((size_t)b * nbpu + a) * 3 + c]; };
                // A difference in u and one in v combined, times both degrees. A 2 by 2 net whose
                // values are 0 except for 1 at the corner (1, 1) is the function u v, and its
                // single derived pole is 1. The net goes to the caller, who frees n * m * 3
                // doubles.
                q.p[((size_t)j * n + i) * 3 + c] = n * m * (P(i, j) + P(i + 1, j + 1) - P(i + 1, j) - P(i, j + 1));
            }
    *out = q.cede();
    *out_nbpu = n;
    *out_nbpv = m;
    return 0;
}

int pt_deriv_crois_bz(double* poles, int nbpu, int nbpv, double u, double v, double* d)
{
    // A single pole in a direction means no change along it, so the zero vector is the true answer
    // and is returned as success.
    if (nbpu < 2 || nbpv < 2) {
        zero(d);
        return 0;
    }
    double* q = nullptr;
    int n = 0, m = 0;
    deriv_crois_bz(poles, nbpu, nbpv, &q, &n, &m);
    if (!q)
        return 1;
    const int r = pt_carreau_poles(q, n, m, 0, 0, nullptr, nullptr, 0, 0, 1, u, v, d);
    su_libere(q, (size_t)n * m * 3);
    return r == 1 ? 0 : 1;
}

int pt_deriv_crois_bz_rat(double* poles, int nbpu, int nbpv, double u, double v, double* d)
{
    return crois_rationnel(poles, nbpu, nbpv, nbpu - 1, nbpv - 1, nullptr, nullptr, 0, 0, false, u, v, d);
}

int deriv_crois_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                    int nbnv, double** out, int* out_nbpu, int* out_nbpv, int* out_degu, int* out_degv,
                    double** out_ku, double** out_kv, int* out_nbnu, int* out_nbnv)
{
    const int n = nbpu - 1, m = nbpv - 1;
    SU_BLOC q((size_t)n * m * 3), dku((size_t)nbnu - 2), dkv((size_t)nbnv - 2);
    if (!q.p || !dku.p || !dkv.p)
        return 1;
    std::memcpy(dku.p, ku + 1, (nbnu - 2) * sizeof(double));
    std::memcpy(dkv.p, kv + 1, (nbnv - 2) * sizeof(double));
    for (int j = 0; j < m; j++)
        for (int i = 0; i < n; i++) {
            // dku starts one knot later than ku, so this width is ku[i + degu + 1] - ku[i + 1],
            // the same as in derive. With degrees 2 and knots 0 0 0 1 1 1 both ways, D is 1 and
            // the difference is multiplied by 4. The test is on the product of both widths and
            // returns before any output is set.
            const double D = (dku[i + degu] - dku[i]) * (dkv[j + degv] - dkv[j]);
            if (std::fabs(D) < tolmC)
                return 1;
            for (int c = 0; c < 3; c++) {
                auto P = [&](int a, int b) { return poles[((size_t)b * nbpu + a) * 3 + c]; };
                q.p[((size_t)j * n + i) * 3 + c] =
                    degu * degv * (P(i, j) + P(i + 1, j + 1) - P(i + 1, j) - P(i, j + 1)) / D;
            }
        }
    *out = q.cede();
    *out_ku = dku.cede();
    *out_kv = dkv.cede();
    *out_nbpu = n;
    *out_nbpv = m;
    *out_degu = degu - 1;
    *out_degv = degv - 1;
    *out_nbnu = nbnu - 2;
    *out_nbnv = nbnv - 2;
    return 0;
}

int pt_deriv_crois_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                       int nbnv, double u, double v, double* d)
{
    // deriv_crois_bsp counts on degrees of at least 1 and at least 2 poles each way, so these
    // cases must be answered before the call.
    if (degu < 1 || degv < 1 || nbpu < 2 || nbpv < 2) {
        zero(d);
        return 0;
    }
    double *q = nullptr, *qu = nullptr, *qv = nullptr;
    int n = 0, m = 0, du = 0, dv = 0, nu = 0, nv = 0;
    if (deriv_crois_bsp(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, &q, &n, &m, &du, &dv, &qu, &qv, &nu,
                        &nv) != 0)
        return 1;
    const int r = pt_carreau_poles(q, n, m, du, dv, qu, qv, nu, nv, 3, u, v, d);
    // The three blocks were handed over by deriv_crois_bsp and are freed whether or not the
    // evaluation succeeded.
    su_libere(q, (size_t)n * m * 3);
    su_libere(qu, (size_t)nu);
    su_libere(qv, (size_t)nv);
    return r == 1 ? 0 : 1;
}

// A point that cannot be evaluated (degenerate or of a kind not handled) stops the frame.
int point_tangent_carreau(CARREAU c, double u, double v, double* pt, double* tu, double* tv)
{
    if (point_carreau(c, u, v, pt) != 1) {
        zero(tu);
        zero(tv);
        return -1;
    }
    if (point_derivee_u(c, u, v, tu) != 0)
        return 1;
    const double lu = norme_3d(tu);
    if (lu < tolC)
        return 2;
    if (point_derivee_v(c, u, v, tv) != 0)
        return 3;
    const double lv = norme_3d(tv);
    // A collapsed edge is caught here: at u = 0 a kind 11 patch has a zero v derivative, so the
    // result is 4 and tu has not been normalised.
    if (lv < tolC)
        return 4;
    // Both vectors are scaled only after both lengths have passed, so unit tangents come only with
    // code 0.
    for (int k = 0; k < 3; k++) {
        tu[k] /= lu;
        tv[k] /= lv;
    }
    return 0;
}

int point_triedre_carreau(CARREAU c, double u, double v, double* pt, double* tu, double* tv, double* n)
{
    const int r = point_tangent_carreau(c, u, v, pt, tu, tv);
    if (r != 0) {
        // n is zeroed only when the point itself failed; codes 1 to 4 leave it unwritten.
        if (r < 0)
            zero(n);
        return r;
    }
    // tu and tv are unit vectors, so l is the sine of the angle between them: 30 degrees gives
    // 0.5. Near-parallel tangents return 5, with n not normalised.
    const double l = vect_3d(tu, tv, n);
    if (l < tolC)
        return 5;
    for (int k = 0; k < 3; k++)
        n[k] /= l;
    return 0;
}

int point_normale_carreau(CARREAU c, double u, double v, double* pt, double* n)
{
    double tu[3], tv[3];
    return point_triedre_carreau(c, u, v, pt, tu, tv, n);
}

namespace {

// The last two points of a pass before its final level, as Cartesian points.
void difference(const double* q, int w, double* d)
{
    // Both weights are divided by, so poids_nul has to be asked first.
    double a[3], b[3];
    for (int c = 0; c < 3; c++) {
        a[c] = w == 4 ? q[c] / q[3] : q[c];
        b[c] = w == 4 ? q[w + c] / q[w + 3] : q[w + c];
        d[c] = b[c] - a[c];
    }
}

bool poids_nul(const double* q, int w) { return w == 4 && (std::fabs(q[3]) < tolmC || std::fabs(q[7]) < tolmC); }

// One pass stopped before its last level: Bezier on n points, or de Boor on the order p + 1
// window of span idx; the two remaining points then sit at 0 and w (Bezier) or (p - 1) w and
// p w (de Boor). false for a knot span below tolmC.
bool avant_dernier(double* q, int n, int w, bool spline, int p, const double* k, int idx, double t)
{
    if (!spline) {
        // Going up in j lets each point read its right neighbour from the previous level. With n =
        // 4 the two rounds leave 3 points, then 2.
        for (int r = 1; r < n - 1; r++)
            for (int j = 0; j < n - r; j++)
                for (int c = 0; c < w; c++)
                    q[j * w + c] = (1 - t) * q[j * w + c] + t * q[(j + 1) * w + c];
        return true;
    }
    const int o = p + 1;
    // Here j goes down, since each point reads its left neighbour from the previous level. Degree
    // 3 runs rounds 1 and 2 and leaves q[2] and q[3].
    for (int r = 1; r < p; r++)
        for (int j = p; j >= r; j--) {
            const double a = k[idx - o + j], b = k[idx + j - r];
            if (b - a < tolmC)
                return false;
            const double al = (t - a) / (b - a);
            for (int c = 0; c < w; c++)
                q[j * w + c] = al * q[j * w + c] + (1 - al) * q[(j - 1) * w + c];
        }
    return true;
}

// The last level on the two remaining points (at offset `deux`), result at `deux`.
bool dernier(double* q, int w, bool spline, int p, const double* k, int idx, double t, int deux)
{
    // Bezier blends with t itself, de Boor with the place of t inside its span: 0.7 between 0.5
    // and 1 gives 0.4.
    double al = t;
    if (spline) {
        const double a = k[idx - 1], b = k[idx];
        if (b - a < tolmC)
            return false;
        al = (t - a) / (b - a);
    }
    (void)p;
    for (int c = 0; c < w; c++)
        q[deux * w + c] = (1 - al) * q[deux * w + c] + al * q[(deux + 1) * w + c];
    return true;
}

}  // namespace

int pt_du_dv_carreau_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv,
                           int nbnu, int nbnv, int cas, double u, double v, double* pt, double* du, double* dv)
{
    if (cas < 1 || cas > 4)
        return -1;
    const int w = su_largeur(cas);
    const bool spline = cas >= 3;
    if (!spline) {
        // Bezier degrees follow from the pole counts and replace the values passed in.
        degu = nbpu - 1;
        degv = nbpv - 1;
    } else if (nbnu != nbpu + degu + 1 || nbnv != nbpv + degv + 1) {
        return 1;
    }
    if (degu < 1 || degv < 1 || !poles)
        return 1;
    const int n = degu + 1, m = degv + 1;
    const int idx = spline ? su_travee(u, ku, nbnu, n) : n;
    const int idy = spline ? su_travee(v, kv, nbnv, m) : m;
    // idx is the upper end of the knot span, so the window starts at pole idx - n. For degree 2,
    // knots 0 0 0 0.5 1 1 1 and u = 0.7, idx is 4 and poles 1 to 3 of each row are read.
    const int c0 = spline ? idx - n : 0, r0 = spline ? idy - m : 0;
    SU_BLOC ligne((size_t)n * w), colonne((size_t)m * w), dcol((size_t)m * 3);
    if (!ligne.p || !colonne.p || !dcol.p)
        return 1;
    // The two remaining points of a pass: 0 and 1 for Bezier, p - 1 and p for de Boor.
    const int a_u = spline ? degu - 1 : 0, a_v = spline ? degv - 1 : 0;
    for (int r = 0; r < m; r++) {
        std::memcpy(ligne.p, poles + ((size_t)(r0 + r) * nbpu + c0) * w, sizeof(double) * n * w);
        if (!avant_dernier(ligne.p, n, w, spline, degu, ku, idx, u))
            return 1;
        if (poids_nul(ligne.p + (size_t)a_u * w, w))
            return 1;
        // The difference must be taken before dernier, which overwrites the first of the two
        // points.
        difference(ligne.p + (size_t)a_u * w, w, dcol.p + (size_t)r * 3);
        dernier(ligne.p, w, spline, degu, ku, idx, u, a_u);
        // The row's point keeps its weight, so the v pass blends weighted coordinates and the
        // division waits until the end.
        std::memcpy(colonne.p + (size_t)r * w, ligne.p + (size_t)a_u * w, sizeof(double) * w);
    }
    if (!avant_dernier(colonne.p, m, w, spline, degv, kv, idy, v) || poids_nul(colonne.p + (size_t)a_v * w, w))
        return 1;
    double ddv[3];
    difference(colonne.p + (size_t)a_v * w, w, ddv);
    dernier(colonne.p, w, spline, degv, kv, idy, v, a_v);
    const double* res = colonne.p + (size_t)a_v * w;
    if (w == 4 && std::fabs(res[3]) < tolmC)
        return 1;
    // The u differences blend in v with the coefficients of the points.
    if (spline ? !su_de_boor(dcol.p, degv, 3, kv, idy, v) : (su_casteljau(dcol.p, m, 3, v), false))
        return 1;
    // The de Boor result sits in the last slot, the Casteljau one in the first.
    const double* rdu = spline ? dcol.p + (size_t)degv * 3 : dcol.p;
    // du and dv are plain differences, without the factor of degree over span: on a cubic
    // polynomial Bezier patch du is a third of the u derivative. The three outputs are written
    // only here, so an earlier return leaves them alone.
    for (int c = 0; c < 3; c++) {
        pt[c] = w == 4 ? res[c] / res[3] : res[c];
        du[c] = rdu[c];
        dv[c] = ddv[c];
    }
    return 0;
}
