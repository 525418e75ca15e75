// Iso-parametric curves of patches: exact for pole nets, interpolated samples for Coons patches,
// lines and arcs for the analytic kinds.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Samples of a Coons iso-curve: t1 to t2 inclusive.
constexpr int ISO_ECHANTILLONS = 1000;

// The iso-curve of a net of kind `kind`: rows (direction other than 0) or columns evaluated at t,
// then the curve restricted to [t1, t2].
int iso_net(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu, int nbnv,
            int kind, int direction, double t, double t1, double t2, double** out_poles, int* out_nbp,
            int* out_deg, double** out_knots, int* out_nbn)
{
    // Each pole takes w doubles: su_largeur gives the width for the kind, and a width of 4 selects
    // the homogeneous evaluator below.
    const int w = su_largeur(kind);
    const bool spline = kind >= 3;
    // Direction 0 holds v at t and lets the curve run along u, so it has nbpu poles; any other
    // direction holds u and gives nbpv poles.
    const bool col = direction == 0;
    const int n = col ? nbpu : nbpv;            // poles of the iso-curve
    const int m = col ? nbpv : nbpu;            // poles of each evaluated row or column
    // The Bezier kinds (below 3) carry no knots, so the evaluator gets degree 0 and a null vector
    // for them.
    const int deg_e = spline ? (col ? degv : degu) : 0;
    double* k_e = spline ? (col ? kv : ku) : nullptr;
    const int nbn_e = spline ? (col ? nbnv : nbnu) : 0;
    SU_BLOC travail((size_t)m * w), iso((size_t)n * w);
    if (!travail.p || !iso.p)
        return 1;
    // Pole i of the iso-curve is the cross row or column i evaluated at t. In the net u runs
    // fastest: with nbpu = 4, nbpv = 3 and direction 0, pole 1 is built from net poles 1, 5 and 9.
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < m; j++) {
            const size_t ix = col ? (size_t)j * nbpu + i : (size_t)i * nbpu + j;
            std::memcpy(travail.p + (size_t)j * w, poles + ix * w, w * sizeof(double));
        }
        // The homogeneous evaluator writes all four coordinates, so the weight of each new pole is
        // kept and the iso-curve stays rational.
        const int r = w == 4 ? pt_courbehmg(travail.p, m, deg_e, k_e, nbn_e, kind, t, iso.p + (size_t)i * w)
                             : pt_courbe(travail.p, m, deg_e, k_e, nbn_e, kind, t, iso.p + (size_t)i * w);
        if (r != 0)
            return r;
    }
    // The curve runs in the other direction from the evaluation, so its degree and knots are those
    // not used above.
    const int deg_i = spline ? (col ? degu : degv) : 0;
    double* k_i = spline ? (col ? ku : kv) : nullptr;
    const int nbn_i = spline ? (col ? nbnu : nbnv) : 0;
    // A Bezier restriction keeps the pole count, hence n is reported. Only the poles and their
    // count are written here; the degree and knot outputs stay as the caller set them.
    if (!spline) {
        double* p = nullptr;
        int np = 0;
        const int r = reparam_courbe(iso.p, n, t1, t2, kind, &p, &np);
        if (r != 0)
            return r;
        *out_poles = p;
        *out_nbp = n;
        return 0;
    }
    // For splines repar_cb is given all five outputs, since a restriction to [t1, t2] can change
    // the poles and the knots together.
    return repar_cb(iso.p, n, deg_i, k_i, nbn_i, t1, t2, kind, out_poles, out_nbp, out_deg, out_knots, out_nbn);
}

}  // namespace

int iso_bz(double* poles, int nbpu, int nbpv, int direction, double t, double t1, double t2, double** out_poles,
           int* out_nbp)
{
    // These only fill the degree and knot arguments of iso_net, which its Bezier branch does not
    // write.
    int d = 0, nn = 0;
    double* k = nullptr;
    return iso_net(poles, nbpu, nbpv, 0, 0, nullptr, nullptr, 0, 0, 1, direction, t, t1, t2, out_poles, out_nbp,
                   &d, &k, &nn);
}

int iso_bz_rat(double* poles, int nbpu, int nbpv, int direction, double t, double t1, double t2,
               double** out_poles, int* out_nbp)
{
    int d = 0, nn = 0;
    double* k = nullptr;
    return iso_net(poles, nbpu, nbpv, 0, 0, nullptr, nullptr, 0, 0, 2, direction, t, t1, t2, out_poles, out_nbp,
                   &d, &k, &nn);
}

int iso_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu, int nbnv,
            int direction, double t, double t1, double t2, double** out_poles, int* out_nbp, int* out_deg,
            double** out_knots, int* out_nbn)
{
    return iso_net(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, 3, direction, t, t1, t2, out_poles, out_nbp,
                   out_deg, out_knots, out_nbn);
}

int iso_nurbs(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu, int nbnv,
              int direction, double t, double t1, double t2, double** out_poles, int* out_nbp, int* out_deg,
              double** out_knots, int* out_nbn)
{
    return iso_net(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, 4, direction, t, t1, t2, out_poles, out_nbp,
                   out_deg, out_knots, out_nbn);
}

// Sends a pole net to the iso function of its kind and passes its return code on. The counts are
// zeroed first, so a Bezier result reads as degree 0 with no knots; *out_knots is not written for
// kinds 1 and 2, so go by *out_nbn before reading it. A kind outside 1 to 4 returns 1.
int isopara_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                  int nbnv, int kind, int direction, double t, double t1, double t2, double** out_poles,
                  int* out_nbp, int* out_deg, double** out_knots, int* out_nbn)
{
    *out_nbp = *out_deg = *out_nbn = 0;
    switch (kind) {
    case 1: return iso_bz(poles, nbpu, nbpv, direction, t, t1, t2, out_poles, out_nbp);
    case 2: return iso_bz_rat(poles, nbpu, nbpv, direction, t, t1, t2, out_poles, out_nbp);
    case 3:
        return iso_bsp(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, direction, t, t1, t2, out_poles, out_nbp,
                       out_deg, out_knots, out_nbn);
    case 4:
        return iso_nurbs(poles, nbpu, nbpv, degu, degv, ku, kv, nbnu, nbnv, direction, t, t1, t2, out_poles,
                         out_nbp, out_deg, out_knots, out_nbn);
    default: return 1;
    }
}

// The samples run from t1 to t2 inclusive, so that the curve ends where the iso-curve does.
int isopar_general(CARREAU c, int direction, double t, double t1, double t2, double tol, double** poles,
                   int* nbp, int* deg, double** noeuds, int* nbn, int* cas)
{
    // The interval must run forward: t2 equal to t1 or below it gives a step under tolmC and is
    // refused, as is a very short one. From 0 to 1 the step is 0.001.
    const double pas = (t2 - t1) / ISO_ECHANTILLONS;
    if (pas < tolmC)
        return 1;
    // 1000 steps need 1001 points, both ends counted.
    const int n = ISO_ECHANTILLONS + 1;
    SU_BLOC pts((size_t)n * 3);
    if (!pts.p)
        return 1;
    for (int i = 0; i < n; i++) {
        // The last sample takes t2 itself, because t1 + 1000 * pas may differ from it by rounding.
        const double s = i == ISO_ECHANTILLONS ? t2 : t1 + i * pas;
        double* p = pts.p + (size_t)i * 3;
        if (direction == 0)
            point_carreau(c, s, t, p);
        else
            point_carreau(c, t, s, p);
    }
    // The sorting routine marks in garde the samples to keep for the tolerance and counts them in
    // nk; the others take no part in the interpolation.
    std::vector<int> garde(n, 0);
    int nk = 0;
    trie_liste_pts_fleche(pts.p, n, tol, garde.data(), &nk);
    // Room for one point at least, so that the block is never asked for with size zero.
    SU_BLOC gardes((size_t)(nk > 0 ? nk : 1) * 3);
    if (!gardes.p)
        return 1;
    // The kept points are packed in order along the curve; the test on nk keeps the copy inside
    // the block, and k ends as the number really copied.
    int k = 0;
    for (int i = 0; i < n && k < nk; i++)
        if (garde[i])
            std::memcpy(gardes.p + (size_t)3 * k++, pts.p + (size_t)3 * i, 3 * sizeof(double));
    COURBE iso;
    init_courbe(&iso);
    double debut[3] = {0, 0, 0}, fin[3] = {0, 0, 0};
    // An interpolation needs two distinct kept points at least. On success the pole and knot
    // arrays of iso are handed to the caller as they are, not copied.
    if (k >= 2 && interpol_spl(k, gardes.p, debut, 1, fin, 1, &iso, 1.0) == 0) {
        *cas = iso.cas;
        *nbp = iso.nbp;
        *deg = iso.deg;
        *nbn = iso.nbn;
        *poles = iso.adrpts;
        *noeuds = iso.adrnod;
        return 0;
    }
    // A border collapsed to a point: a line of two equal poles.
    SU_BLOC l(6);
    if (!l.p)
        return 1;
    // Both poles are the first sample, and the result is described like any Bezier curve here:
    // kind 1, degree 0, no knots.
    std::memcpy(l.p, pts.p, 3 * sizeof(double));
    std::memcpy(l.p + 3, pts.p, 3 * sizeof(double));
    *cas = 1;
    *nbp = 2;
    *deg = 0;
    *nbn = 0;
    *poles = l.cede();
    *noeuds = nullptr;
    return 0;
}

// Chooses the method from the patch kind. Returns 0 with the curve in the outputs, -1 for a kind
// it does not handle, -2 for parameters out of range, or the code of the function called. Only the
// sampled kind 5 uses tol.
int isoparam(CARREAU c, int direction, double t, double t1, double t2, double tol, double** poles, int* nbp,
             int* deg, double** noeuds, int* nbn, int* cas)
{
    // Parameters far outside any patch domain give no curve: -2, nothing made.
    constexpr double PARAM_MAX = 1e6;
    // The negated test also refuses a NaN, for which every comparison is false; exactly 1e6 is
    // still accepted.
    for (double p : {t, t1, t2})
        if (!(std::fabs(p) <= PARAM_MAX))
            return -2;
    if (c.cas >= 1 && c.cas <= 4) {
        *cas = c.cas;
        // The iso-curve of a pole net has the kind of the net itself, so *cas is already set
        // above.
        return isopara_poles(c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov, c.nbnu, c.nbnv, c.cas,
                             direction, t, t1, t2, poles, nbp, deg, noeuds, nbn);
    }
    if (c.cas == 5)
        return isopar_general(c, direction, t, t1, t2, tol, poles, nbp, deg, noeuds, nbn, cas);
    if (c.cas >= 11 && c.cas <= 14)
        return isopara_simple(c.cas, c.adrpts, direction, t, t1, t2, poles, nbp, deg, noeuds, nbn, cas);
    return -1;
}
