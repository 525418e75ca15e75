// Point and partial derivatives of a patch: pole kinds by one pass of de Casteljau or de Boor
// per row and one in v, other kinds through the surface library; for measures, pole kinds by sums
// of their basis functions.
#include "fa_pde.h"
#include "fa_facin.h"

#include "ba_cal.h"
#include "su_cal_f.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Work arrays for the whole run: a row of poles, then the row points, their u-derivatives and
// second u-derivatives, each of up to 1200 points of 3 doubles (900 of 4).
constexpr int FA_TAILLE_LISTE = 3600;
// Scratch space shared by every call of point_derivees_carreau_poles, so two calls must not
// overlap. listeu holds the copy of one row of poles, which passe overwrites. The other three
// collect one result per row and then serve as the poles of the passes in v.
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
    // The last level divides by this span, for the point and for the derivatives. Degree 0 has no
    // level to run, so its span is not tested.
    if (spline && p >= 1 && kn[L] - kn[L - 1] < tolmC)
        return false;
    // Before level s, p + 2 - s points are still in play. They end up at the back of Q for a
    // spline and at the front for a Bezier row, because the two blends overwrite Q in opposite
    // directions.
    for (int s = 1; s <= p; s++) {
        const int b = spline ? s - 1 : 0;  // first point still in play
        const double* q0 = Q + b * w;
        // Two points are left before the last level, and their scaled difference is the
        // derivative, so it must be read before the blend destroys them. With Bezier values 0, 1,
        // 4 at t = 0.5, level 1 leaves 0.5 and 2.5: the derivative is 2 * 2 = 4 and the point 1.5.
        if (s == p && niveau >= 1 && d1) {
            const double f = spline ? p / (kn[L] - kn[L - 1]) : p;
            for (int c = 0; c < w; c++)
                d1[c] = f * (q0[w + c] - q0[c]);
        }
        // Three points are left here. Below degree 2 this level is never reached and d2 is not
        // written, so the caller must have zeroed it.
        if (s == p - 1 && niveau >= 2 && d2) {
            if (spline) {
                const double f = p * (p - 1) / (kn[L] - kn[L - 1]);
                // These are the knot spans that the blends of this same level use for the upper
                // and lower pair. With ascending knots both contain [kn[L - 1], kn[L]], tested on
                // entry, so neither can be zero.
                const double a = kn[L + 1] - kn[L - 1], e = kn[L] - kn[L - 2];
                for (int c = 0; c < w; c++)
                    d2[c] = f * ((q0[2 * w + c] - q0[w + c]) / a - (q0[w + c] - q0[c]) / e);
            } else {
                for (int c = 0; c < w; c++)
                    d2[c] = p * (p - 1) * (q0[2 * w + c] - 2 * q0[w + c] + q0[c]);
            }
        }
        if (spline) {
            // Runs downwards because Q[k] needs Q[k - 1] as the previous level left it; going
            // upwards would blend values already replaced.
            for (int k = p; k >= s; k--) {
                const double t0 = kn[L + k - ordre], t1 = kn[L + k - s];
                if (t1 - t0 < tolmC)
                    return false;
                const double al = (t - t0) / (t1 - t0);
                for (int c = 0; c < w; c++)
                    Q[k * w + c] = al * Q[k * w + c] + (1 - al) * Q[(k - 1) * w + c];
            }
        } else {
            // Runs upwards for the mirrored reason: Q[k] needs Q[k + 1] from the previous level.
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
    // Stops at the first knot not below t, so a t on an interior knot belongs to the span that
    // ends there. With knots 0 0 0 1 2 2 2 and order 3, t = 1 gives L = 3, the span [0, 1], and t
    // = 1.5 gives L = 4, the span [1, 2].
    if (kn[0] < t && t < kn[nbn - 1]) {
        while (L < nbn - 1 && kn[L] < t)
            L++;
    } else if (std::fabs(t - kn[nbn - 1]) < tolmC) {
        // At the end of the knots the search would run into the repeated last knot and find an
        // empty span, so the last span is taken directly.
        L = nbn - ordre;
    }
    // nbn - ordre is the number of poles. The poles in play are L - ordre to L - 1, so the cap
    // keeps the last of them inside the row.
    return L > nbn - ordre ? nbn - ordre : L;
}

// P = X / W and its derivatives by the quotient rule, from homogeneous 4-vectors.
int quotient(int niveau, const double* X, const double* Xu, const double* Xv, const double* Xuu,
             const double* Xvv, const double* Xuv, double* P, double* Pu, double* Pv, double* Puu, double* Pvv,
             double* Puv)
{
    const double W = X[3];
    // Tested before anything is written, so a vanishing weight leaves the outputs as they were.
    if (std::fabs(W) < tolmC)
        return FA_POINT_NUL;
    // The results are built in locals because EvaluateurPoles::point passes the same P for every
    // output. Only the outputs of the requested level are then written.
    double p[3], pu[3], pv[3];
    for (int c = 0; c < 3; c++)
        p[c] = X[c] / W;
    if (niveau >= 1)
        for (int c = 0; c < 3; c++) {
            // From X = W * P follows Xu = Wu * P + W * Pu, solved for Pu. With X = 6, W = 2, Xu =
            // 4 and Wu = 1, P is 3 and Pu is (4 - 3) / 2 = 0.5.
            pu[c] = (Xu[c] - p[c] * Xu[3]) / W;
            pv[c] = (Xv[c] - p[c] * Xv[3]) / W;
        }
    if (niveau >= 2)
        for (int c = 0; c < 3; c++) {
            // The product rule applied once more. It needs the first derivatives already divided
            // by W, hence pu and pv and not Xu and Xv.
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

constexpr int DEGRE_BASE = EvaluateurPoles::DEGRE_BASE;

// The p + 1 basis functions of degree p that act on span [kn[s], kn[s + 1]] at t and their
// derivatives up to n: N[k][j] for derivative k of function s - p + j.
void bases(int p, const double* kn, int s, double t, int n, double N[3][DEGRE_BASE + 1])
{
    // ndu keeps two things: column j, down to the diagonal, holds the basis functions of degree j,
    // and below the diagonal lie the knot differences they were divided by. The derivative loop
    // reads both.
    double ndu[DEGRE_BASE + 1][DEGRE_BASE + 1], gauche[DEGRE_BASE + 1], droite[DEGRE_BASE + 1];
    ndu[0][0] = 1;
    for (int j = 1; j <= p; j++) {
        gauche[j] = t - kn[s + 1 - j];
        droite[j] = kn[s + j] - t;
        double reste = 0;
        for (int r = 0; r < j; r++) {
            // This difference of two knots spans at least [kn[s], kn[s + 1]], so it is nonzero as
            // long as the caller has refused empty spans.
            ndu[j][r] = droite[r + 1] + gauche[j - r];
            const double x = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = reste + droite[r + 1] * x;
            // The right-hand share of each quotient is carried into the next function, so no term
            // is computed twice. For degree 1 on [0, 1] at t = 0.25 the functions come out as 0.75
            // and 0.25.
            reste = gauche[j - r] * x;
        }
        ndu[j][j] = reste;
    }
    for (int j = 0; j <= p; j++) {
        N[0][j] = ndu[j][p];
        // Derivatives above the degree are zero, and the loops below stop at k = p, so they have
        // to be set here.
        for (int k = 1; k <= n; k++)
            N[k][j] = 0;
    }
    for (int r = 0; r <= p; r++) {
        // Coefficients of derivative k in terms of the functions of degree p - k, built from those
        // of k - 1; the two rows swap roles at each step. Three columns are enough because N has
        // room for derivatives up to 2 only.
        double a[2][3] = {{1, 0, 0}, {0, 0, 0}};
        int s1 = 0, s2 = 1;
        for (int k = 1; k <= n && k <= p; k++) {
            double d = 0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            // Limits j to functions of degree p - k that exist. For p = 2, r = 0, k = 2 the range
            // is empty and only the last term counts: it gives 1, and the factor 2 below makes it
            // 2, the second derivative of (1 - t)^2.
            const int j1 = rk >= -1 ? 1 : -rk, j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; j++) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            N[k][r] = d;
            std::swap(s1, s2);
        }
    }
    // The factor left out above, p for the first derivative and p * (p - 1) for the second: 3 and
    // then 6 for a cubic.
    double f = p;
    for (int k = 1; k <= n && k <= p; k++) {
        for (int j = 0; j <= p; j++)
            N[k][j] *= f;
        f *= p - k;
    }
}

// The homogeneous point and derivatives as sums of the poles of rows rang0.. and columns col0..
// weighted by the basis functions of both directions.
void sommes(int niveau, const double* poles, int nbpu, int w, int p, int q, int col0, int rang0,
            const double Nu[3][DEGRE_BASE + 1], const double Nv[3][DEGRE_BASE + 1], double* X, double* Xu,
            double* Xv, double* Xuu, double* Xvv, double* Xuv)
{
    // All four components are cleared, although only w of them are summed below.
    for (int c = 0; c < 4; c++)
        X[c] = Xu[c] = Xv[c] = Xuu[c] = Xvv[c] = Xuv[c] = 0;
    for (int j = 0; j <= q; j++) {
        const double* ligne = poles + ((size_t)(rang0 + j) * nbpu + col0) * w;
        // Each row is first summed in u, once per derivative order, and the three sums are then
        // weighted in v. The mixed derivative pairs the first-order sum in u with the first-order
        // weights in v.
        double R0[4] = {0, 0, 0, 0}, R1[4] = {0, 0, 0, 0}, R2[4] = {0, 0, 0, 0};
        for (int i = 0; i <= p; i++)
            for (int c = 0; c < w; c++)
                R0[c] += Nu[0][i] * ligne[i * w + c];
        if (niveau >= 1)
            for (int i = 0; i <= p; i++)
                for (int c = 0; c < w; c++)
                    R1[c] += Nu[1][i] * ligne[i * w + c];
        if (niveau >= 2)
            for (int i = 0; i <= p; i++)
                for (int c = 0; c < w; c++)
                    R2[c] += Nu[2][i] * ligne[i * w + c];
        for (int c = 0; c < w; c++) {
            X[c] += Nv[0][j] * R0[c];
            if (niveau >= 1) {
                Xu[c] += Nv[0][j] * R1[c];
                Xv[c] += Nv[1][j] * R0[c];
            }
            if (niveau >= 2) {
                Xuu[c] += Nv[0][j] * R2[c];
                Xvv[c] += Nv[2][j] * R0[c];
                Xuv[c] += Nv[1][j] * R1[c];
            }
        }
    }
}

}  // namespace

// Rational kinds take the quotient rule for the second derivatives at every degree: a rational
// patch of degree 1 still bends in its parameter.
int point_derivees_carreau_poles(int niveau, double* poles, int nbpu, int nbpv, int degu, int degv,
                                 double* noeuds_u, double* noeuds_v, int nbnu, int nbnv, int cas, double u, double v,
                                 double* P, double* Pu, double* Pv, double* Puu, double* Pvv, double* Puv)
{
    // The derivatives are cleared before any check, so a refused call returns zeros in them. P is
    // written only on success.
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
    // A Bezier patch takes its degree from its pole counts and ignores degu and degv.
    const int p = spline ? degu : nbpu - 1, q = spline ? degv : nbpv - 1;
    if (!poles || nbpu < 1 || nbpv < 1 || p < 0 || q < 0 || (p + 1) * w > FA_TAILLE_LISTE ||
        (q + 1) * w > FA_TAILLE_LISTE)
        return FA_TROP_GRAND;
    // The knot count must be poles + degree + 1, for example 9 knots for 5 poles of degree 3;
    // travee relies on it when it caps the span.
    if (spline && (!noeuds_u || !noeuds_v || nbnu != nbpu + p + 1 || nbnv != nbpv + q + 1))
        return FA_TROP_GRAND;
    const int L = spline ? travee(u, noeuds_u, nbnu, p + 1) : 0;
    const int M = spline ? travee(v, noeuds_v, nbnv, q + 1) : 0;
    const int col0 = spline ? L - p - 1 : 0, rang0 = spline ? M - q - 1 : 0;
    // passe does not write second derivatives below degree 2, and this array would otherwise still
    // hold those of an earlier call.
    std::memset(listev2, 0, sizeof(double) * (q + 1) * w);
    for (int r = 0; r <= q; r++) {
        // passe destroys its points, so it works on a copy and the patch's poles stay intact.
        std::memcpy(listeu, poles + ((size_t)(rang0 + r) * nbpu + col0) * w, sizeof(double) * (p + 1) * w);
        if (!passe(listeu, p, w, noeuds_u, L, u, spline, niveau, listev + r * w, listev1 + r * w, listev2 + r * w))
            return FA_NOEUDS_NULS;
    }
    double X[4], Xu[4] = {0, 0, 0, 0}, Xv[4] = {0, 0, 0, 0}, Xuu[4] = {0, 0, 0, 0}, Xvv[4] = {0, 0, 0, 0},
                 Xuv[4] = {0, 0, 0, 0};
    // The row points are now the poles of a curve in v, which yields the point, Xv and Xvv. The
    // row derivatives get the same treatment below: their point is Xu and their derivative Xuv.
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
    // The first nonzero code stops the chain and is returned. The point comes last, so P is not
    // computed when a derivative fails.
    if (niveau >= 2 && ((r = point_derivee_seconde_u(c, u, v, Puu)) || (r = point_derivee_seconde_v(c, u, v, Pvv)) ||
                        (r = point_derivee_croisee(c, u, v, Puv))))
        return r;
    if (niveau >= 1 && ((r = point_derivee_u(c, u, v, Pu)) || (r = point_derivee_v(c, u, v, Pv))))
        return r;
    r = point_carreau(c, u, v, P);
    return r == 1 ? 0 : r == 0 ? FA_POINT_NUL : r;
}

EvaluateurPoles::EvaluateurPoles(const CARREAU& c) : c_(c)
{
    if (c.cas < 1 || c.cas > 4 || !c.adrpts || c.nbpu < 1 || c.nbpv < 1)
        return;
    spline_ = c.cas >= 3;
    w_ = c.cas == 2 || c.cas == 4 ? 4 : 3;
    p_ = spline_ ? c.degu : c.nbpu - 1;
    q_ = spline_ ? c.degv : c.nbpv - 1;
    // The basis tables have DEGRE_BASE + 1 entries per direction, so a higher degree would write
    // past them.
    if (p_ < 0 || q_ < 0 || p_ > DEGRE_BASE || q_ > DEGRE_BASE || c.nbpv > LIGNES_MAX)
        return;
    if (spline_ && (!c.adrnou || !c.adrnov || c.nbnu != c.nbpu + p_ + 1 || c.nbnv != c.nbpv + q_ + 1))
        return;
    // As many zeros as ones, enough for the highest degree; base takes a window around the step
    // for lower ones.
    for (int i = 0; i <= DEGRE_BASE; i++)
        bezier_[i] = 0, bezier_[DEGRE_BASE + 1 + i] = 1;
    // Set only once every check has passed. point and derivees do not test it, yet they index
    // poles and knots directly, so it has to hold before they are called.
    pret_ = true;
}

// The span of t in one direction and its basis functions, up to derivative n; false for a span
// below tolmC.
bool EvaluateurPoles::base(int dir, double t, int n, int* debut, double N[3][DEGRE_BASE + 1]) const
{
    const int p = dir == 0 ? p_ : q_;
    if (!spline_) {
        *debut = 0;
        if (n > 0) {
            // The shifted start gives p + 1 zeros followed by ones, the knots of a Bezier curve,
            // and span p of them is [0, 1].
            bases(p, bezier_ + DEGRE_BASE - p, p, t, n, N);
            return true;
        }
        // Bernstein polynomials, degree by degree.
        const double s = 1 - t;
        // Only N[0] is filled on this path. For p = 2 and t = 0.25 the values go from 0.75, 0.25
        // to 0.5625, 0.375, 0.0625.
        N[0][0] = 1;
        for (int j = 1; j <= p; j++) {
            double reste = 0;
            for (int r = 0; r < j; r++) {
                const double x = N[0][r];
                N[0][r] = reste + s * x;
                reste = t * x;
            }
            N[0][j] = reste;
        }
        return true;
    }
    const double* kn = dir == 0 ? c_.adrnou : c_.adrnov;
    const int L = travee(t, kn, dir == 0 ? c_.nbnu : c_.nbnv, p + 1);
    if (p >= 1 && kn[L] - kn[L - 1] < tolmC)
        return false;
    *debut = L - p - 1;
    // travee names a span by its right end and bases by its left one, hence L - 1.
    bases(p, kn, L - 1, t, n, N);
    return true;
}

// With retenu, the poles summed in u are kept for this u, so further points at the same u cost
// only the sum in v. A row already kept is used even without retenu.
int EvaluateurPoles::point(double u, double v, double* P, bool retenu)
{
    Ligne* l = nullptr;
    for (Ligne& x : lignes_)
        if (x.valide && x.u == u)
            l = &x;
    if (!l && !retenu) {
        double Nu[3][DEGRE_BASE + 1], Nv[3][DEGRE_BASE + 1];
        int col0 = 0, rang0 = 0;
        if (!base(0, u, 0, &col0, Nu) || !base(1, v, 0, &rang0, Nv))
            return FA_NOEUDS_NULS;
        double X[4], d[4];
        sommes(0, c_.adrpts, c_.nbpu, w_, p_, q_, col0, rang0, Nu, Nv, X, d, d, d, d, d);
        if (w_ == 3) {
            std::copy(X, X + 3, P);
            return 0;
        }
        // Level 0 reads X and writes P only; the other arguments just fill the places.
        return quotient(0, X, X, X, X, X, X, P, P, P, P, P, P);
    }
    if (!l) {
        l = &lignes_[suivante_];
        // Rows are replaced in turn, so the one filled longest ago goes first.
        suivante_ = (suivante_ + 1) % LIGNES;
        l->R.resize((size_t)c_.nbpv * w_);
        double N[3][DEGRE_BASE + 1];
        int col0 = 0;
        // Invalid until completely filled, so a failure in base cannot leave a row that a later
        // call would match.
        l->valide = false;
        if (!base(0, u, 0, &col0, N))
            return FA_NOEUDS_NULS;
        // Every row of poles is summed, not just the q_ + 1 needed now, because a later v may fall
        // in another span.
        for (int j = 0; j < c_.nbpv; j++) {
            const double* ligne = c_.adrpts + ((size_t)j * c_.nbpu + col0) * w_;
            double R[4] = {0, 0, 0, 0};
            for (int i = 0; i <= p_; i++)
                for (int k = 0; k < w_; k++)
                    R[k] += N[0][i] * ligne[i * w_ + k];
            std::copy(R, R + w_, l->R.begin() + (size_t)j * w_);
        }
        l->u = u;
        l->valide = true;
    }
    double N[3][DEGRE_BASE + 1];
    int rang0 = 0;
    if (!base(1, v, 0, &rang0, N))
        return FA_NOEUDS_NULS;
    double X[4] = {0, 0, 0, 0};
    for (int j = 0; j <= q_; j++)
        for (int k = 0; k < w_; k++)
            X[k] += N[0][j] * l->R[(size_t)(rang0 + j) * w_ + k];
    if (w_ == 3) {
        std::copy(X, X + 3, P);
        return 0;
    }
    return quotient(0, X, X, X, X, X, X, P, P, P, P, P, P);
}

int EvaluateurPoles::derivees(double u, double v, double* P, double* Pu, double* Pv)
{
    double Nu[3][DEGRE_BASE + 1], Nv[3][DEGRE_BASE + 1];
    int col0 = 0, rang0 = 0;
    if (!base(0, u, 1, &col0, Nu) || !base(1, v, 1, &rang0, Nv))
        return FA_NOEUDS_NULS;
    double X[4], Xu[4], Xv[4], Xuu[4], Xvv[4], Xuv[4];
    sommes(1, c_.adrpts, c_.nbpu, w_, p_, q_, col0, rang0, Nu, Nv, X, Xu, Xv, Xuu, Xvv, Xuv);
    if (w_ == 3) {
        std::copy(X, X + 3, P);
        std::copy(Xu, Xu + 3, Pu);
        std::copy(Xv, Xv + 3, Pv);
        return 0;
    }
    // Receives nothing: quotient writes no second derivatives at level 1.
    double d[3];
    return quotient(1, X, Xu, Xv, Xuu, Xvv, Xuv, P, Pu, Pv, d, d, d);
}
