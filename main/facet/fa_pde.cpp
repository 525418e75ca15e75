// Point and partial derivatives of a patch: pole kinds by one pass of de Casteljau or de Boor
// per row and one in v, other kinds through the surface library.
#include "fa_pde.h"

#include "ba_cal.h"
#include "su_cal_f.h"

#include <cmath>
#include <cstring>

namespace {

// Work arrays for the whole run: a row of poles, then the row points, their u-derivatives and
// second u-derivatives, each of up to 1200 points of 3 doubles (900 of 4).
constexpr int FA_TAILLE_LISTE = 3600;
double listeu[FA_TAILLE_LISTE];
double listev[FA_TAILLE_LISTE];
double listev1[FA_TAILLE_LISTE];
double listev2[FA_TAILLE_LISTE];

void zero3(double* d) { d[0] = d[1] = d[2] = 0.0; }

// One pass over the p + 1 points of width w in Q (de Casteljau, or de Boor on span L of kn): the
// point in pt, and by level the derivative before the last level in d1, the second derivative
// before the level before it in d2. False for a knot span below tolmC.
bool passe(double* Q, int p, int w, const double* kn, int L, double t, bool spline, int niveau, double* pt,
           double* d1, double* d2)
{
    const int ordre = p + 1;
    if (spline && p >= 1 && kn[L] - kn[L - 1] < tolmC)
        return false;
    for (int s = 1; s <= p; s++) {
        const int b = spline ? s - 1 : 0;  // first point still in play
        const double* q0 = Q + b * w;
        if (s == p && niveau >= 1 && d1) {
            const double f = spline ? p / (kn[L] - kn[L - 1]) : p;
            for (int c = 0; c < w; c++)
                d1[c] = f * (q0[w + c] - q0[c]);
        }
        if (s == p - 1 && niveau >= 2 && d2) {
            if (spline) {
                const double f = p * (p - 1) / (kn[L] - kn[L - 1]);
                const double a = kn[L + 1] - kn[L - 1], e = kn[L] - kn[L - 2];
                for (int c = 0; c < w; c++)
                    d2[c] = f * ((q0[2 * w + c] - q0[w + c]) / a - (q0[w + c] - q0[c]) / e);
            } else {
                for (int c = 0; c < w; c++)
                    d2[c] = p * (p - 1) * (q0[2 * w + c] - 2 * q0[w + c] + q0[c]);
            }
        }
        if (spline) {
            for (int k = p; k >= s; k--) {
                const double t0 = kn[L + k - ordre], t1 = kn[L + k - s];
                if (t1 - t0 < tolmC)
                    return false;
                const double al = (t - t0) / (t1 - t0);
                for (int c = 0; c < w; c++)
                    Q[k * w + c] = al * Q[k * w + c] + (1 - al) * Q[(k - 1) * w + c];
            }
        } else {
            for (int k = 0; k <= p - s; k++)
                for (int c = 0; c < w; c++)
                    Q[k * w + c] = (1 - t) * Q[k * w + c] + t * Q[(k + 1) * w + c];
        }
    }
    std::memcpy(pt, Q + (spline ? p : 0) * w, sizeof(double) * w);
    return true;
}

// The span of t: [kn[L - 1], kn[L]] with ordre <= L <= nbn - ordre.
int travee(double t, const double* kn, int nbn, int ordre)
{
    int L = ordre;
    if (kn[0] < t && t < kn[nbn - 1]) {
        while (L < nbn - 1 && kn[L] < t)
            L++;
    } else if (std::fabs(t - kn[nbn - 1]) < tolmC) {
        L = nbn - ordre;
    }
    return L > nbn - ordre ? nbn - ordre : L;
}

// P = X / W and its derivatives by the quotient rule, from homogeneous 4-vectors.
int quotient(int niveau, const double* X, const double* Xu, const double* Xv, const double* Xuu,
             const double* Xvv, const double* Xuv, double* P, double* Pu, double* Pv, double* Puu, double* Pvv,
             double* Puv)
{
    const double W = X[3];
    if (std::fabs(W) < tolmC)
        return FA_POINT_NUL;
    double p[3], pu[3], pv[3];
    for (int c = 0; c < 3; c++)
        p[c] = X[c] / W;
    if (niveau >= 1)
        for (int c = 0; c < 3; c++) {
            pu[c] = (Xu[c] - p[c] * Xu[3]) / W;
            pv[c] = (Xv[c] - p[c] * Xv[3]) / W;
        }
    if (niveau >= 2)
        for (int c = 0; c < 3; c++) {
            Puu[c] = (Xuu[c] - 2 * pu[c] * Xu[3] - p[c] * Xuu[3]) / W;
            Pvv[c] = (Xvv[c] - 2 * pv[c] * Xv[3] - p[c] * Xvv[3]) / W;
            Puv[c] = (Xuv[c] - pu[c] * Xv[3] - pv[c] * Xu[3] - p[c] * Xuv[3]) / W;
        }
    std::memcpy(P, p, sizeof p);
    if (niveau >= 1) {
        std::memcpy(Pu, pu, sizeof pu);
        std::memcpy(Pv, pv, sizeof pv);
    }
    return 0;
}

}  // namespace

// Rational kinds take the quotient rule for the second derivatives at every degree: a rational
// patch of degree 1 still bends in its parameter.
int point_derivees_carreau_poles(int niveau, double* poles, int nbpu, int nbpv, int degu, int degv,
                                 double* noeuds_u, double* noeuds_v, int nbnu, int nbnv, int cas, double u, double v,
                                 double* P, double* Pu, double* Pv, double* Puu, double* Pvv, double* Puv)
{
    if (niveau >= 2) {
        zero3(Puu);
        zero3(Pvv);
        zero3(Puv);
    }
    if (niveau >= 1) {
        zero3(Pu);
        zero3(Pv);
    }
    if (cas < 1 || cas > 4)
        return FA_CAS_INCONNU;
    const bool spline = cas >= 3;
    const int w = cas == 2 || cas == 4 ? 4 : 3;
    const int p = spline ? degu : nbpu - 1, q = spline ? degv : nbpv - 1;
    if (!poles || nbpu < 1 || nbpv < 1 || p < 0 || q < 0 || (p + 1) * w > FA_TAILLE_LISTE ||
        (q + 1) * w > FA_TAILLE_LISTE)
        return FA_TROP_GRAND;
    if (spline && (!noeuds_u || !noeuds_v || nbnu != nbpu + p + 1 || nbnv != nbpv + q + 1))
        return FA_TROP_GRAND;
    const int L = spline ? travee(u, noeuds_u, nbnu, p + 1) : 0;
    const int M = spline ? travee(v, noeuds_v, nbnv, q + 1) : 0;
    const int col0 = spline ? L - p - 1 : 0, rang0 = spline ? M - q - 1 : 0;
    std::memset(listev2, 0, sizeof(double) * (q + 1) * w);
    for (int r = 0; r <= q; r++) {
        std::memcpy(listeu, poles + ((size_t)(rang0 + r) * nbpu + col0) * w, sizeof(double) * (p + 1) * w);
        if (!passe(listeu, p, w, noeuds_u, L, u, spline, niveau, listev + r * w, listev1 + r * w, listev2 + r * w))
            return FA_NOEUDS_NULS;
    }
    double X[4], Xu[4] = {0, 0, 0, 0}, Xv[4] = {0, 0, 0, 0}, Xuu[4] = {0, 0, 0, 0}, Xvv[4] = {0, 0, 0, 0},
                 Xuv[4] = {0, 0, 0, 0};
    if (!passe(listev, q, w, noeuds_v, M, v, spline, niveau, X, Xv, Xvv))
        return FA_NOEUDS_NULS;
    if (niveau >= 1 && !passe(listev1, q, w, noeuds_v, M, v, spline, niveau >= 2 ? 1 : 0, Xu, Xuv, nullptr))
        return FA_NOEUDS_NULS;
    if (niveau >= 2 && !passe(listev2, q, w, noeuds_v, M, v, spline, 0, Xuu, nullptr, nullptr))
        return FA_NOEUDS_NULS;
    if (w == 4)
        return quotient(niveau, X, Xu, Xv, Xuu, Xvv, Xuv, P, Pu, Pv, Puu, Pvv, Puv);
    std::memcpy(P, X, sizeof(double) * 3);
    if (niveau >= 1) {
        std::memcpy(Pu, Xu, sizeof(double) * 3);
        std::memcpy(Pv, Xv, sizeof(double) * 3);
    }
    if (niveau >= 2) {
        std::memcpy(Puu, Xuu, sizeof(double) * 3);
        std::memcpy(Pvv, Xvv, sizeof(double) * 3);
        std::memcpy(Puv, Xuv, sizeof(double) * 3);
    }
    return 0;
}

// The surface library's point gives 1 when done: here that is 0, and a point it cannot give is
// reported rather than taken as done.
int point_derivees_carreau(int niveau, CARREAU c, double u, double v, double* P, double* Pu, double* Pv,
                           double* Puu, double* Pvv, double* Puv)
{
    if (c.cas >= 1 && c.cas <= 4)
        return point_derivees_carreau_poles(niveau, c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov,
                                            c.nbnu, c.nbnv, c.cas, u, v, P, Pu, Pv, Puu, Pvv, Puv);
    int r = 0;
    if (niveau >= 2 && ((r = point_derivee_seconde_u(c, u, v, Puu)) || (r = point_derivee_seconde_v(c, u, v, Pvv)) ||
                        (r = point_derivee_croisee(c, u, v, Puv))))
        return r;
    if (niveau >= 1 && ((r = point_derivee_u(c, u, v, Pu)) || (r = point_derivee_v(c, u, v, Pv))))
        return r;
    r = point_carreau(c, u, v, P);
    return r == 1 ? 0 : r == 0 ? FA_POINT_NUL : r;
}
