// Sample density of the patch faceting: where the rows and columns of the facet grid go.
#include "fa_den.h"
#include "fa_facin.h"

#include "ba_cal.h"
#include "fa_nor.h"
#include "fa_pde.h"
#include "tk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double ECART = 0.001;   // evaluation shift and smallest gap between cut values

struct Echantillon {
    double s;      // parameter value
    double m;      // step bound
    int drapeau;   // -1 where the iso-curve turns the other way
};

// Samples of one direction: knots of a spline patch inside (min, max], or n even values.
std::vector<Echantillon> echantillons(bool noeuds, const double* k, int nk, int n, double a, double b)
{
    std::vector<Echantillon> e;
    if (noeuds) {
        e.push_back({a, 1, 0});
        for (int i = 0; i < nk; i++)
            if (k[i] > e.back().s && k[i] <= b)
                e.push_back({k[i], 1, 0});
        if (e.back().s != b)
            e.push_back({b, 1, 0});
        if (e.size() < 2)
            e = {{a, 1, 0}, {b, 1, 0}};
        return e;
    }
    for (int i = 0; i < n; i++)
        e.push_back({a + i * (b - a) / (n - 1), 1, 0});
    return e;
}

double borne_pas(double R, double L, double tol)
{
    if (R > tol)
        return 1.5 * std::sqrt(2 * R * tol - tol * tol) / L;
    if (L > tolmC)
        return tol / L;
    return 1;
}

bool nul(const double* k) { return std::fabs(k[0]) < tolmC && std::fabs(k[1]) < tolmC && std::fabs(k[2]) < tolmC; }

// Cut values of one direction from its samples, bounds and growth ratios.
int liste(const std::vector<Echantillon>& e, const std::vector<double>& r, double a, double b, LD* out)
{
    const int n = (int)e.size();
    double dernier = a;
    if (int c = Tldappend(a, out))
        return c;
    auto ajoute = [&](double x) {
        dernier = x;
        return Tldappend(x, out);
    };
    int i = 0;
    for (;;) {
        const double debut = e[i].s;
        double h = e[i].m;
        const double portee = e[i].s + h;
        bool milieu = false;
        double m = 0;
        int k = i + 1;
        for (; k < n && e[k].s < portee; k++) {
            if (e[k].drapeau == -1) {
                milieu = true;
                m = (e[k - 1].s + e[k].s) / 2;
                break;
            }
            if (e[k].m < h || r[k] > 2) {
                h = (e[k].m + h) / 2;
                break;
            }
        }
        const bool fin = k >= n - 1;
        const double limite = fin ? b : e[k].s;
        for (double x = debut;;) {
            x += h;
            if (milieu && x > m && m > dernier + ECART)
                if (int c = ajoute(m))
                    return c;
            if (x > limite || h < ECART)
                break;
            if (x > dernier + ECART)
                if (int c = ajoute(x))
                    return c;
        }
        if (limite > dernier + ECART) {
            if (int c = ajoute(limite))
                return c;
        } else if (fin && limite > dernier && out->n > 1) {
            // The last step landed within the smallest gap of the end: the end takes its place,
            // so that the facets reach the border.
            out->l[out->n - 1] = limite;
            dernier = limite;
        }
        if (fin)
            return 0;
        i = k;
    }
}

struct Mesure {
    double R, L, h;
    double K[3];
};

}  // namespace

int def_nu_nv(CARREAU car, int* nu, int* nv)
{
    switch (car.cas) {
    case 11:
    case 14:
        *nu = *nv = 15;
        break;
    case 12:
    case 13:
        *nu = 15;
        *nv = 3;
        break;
    case 5:
        *nu = *std::max_element(car.nbpi, car.nbpi + 4);
        *nv = *nu;
        break;
    default:
        *nu = car.nbpu;
        *nv = car.nbpv;
    }
    *nu = std::max(*nu, 2);
    *nv = std::max(*nv, 2);
    return 0;
}

int rayon_courbure(double d1[3], double d2[3], double* radius, double* length, double k[3])
{
    k[0] = d2[1] * d1[2] - d2[2] * d1[1];
    k[1] = d2[2] * d1[0] - d2[0] * d1[2];
    k[2] = d2[0] * d1[1] - d2[1] * d1[0];
    *length = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
    const double k2 = k[0] * k[0] + k[1] * k[1] + k[2] * k[2];
    if (k2 > 1e-35)
        *radius = *length * *length * *length / std::sqrt(k2);
    else if (*length > 1e-35)
        *radius = infiniC;
    else
        *radius = 0;
    return 0;
}

int def_du_dv(CARREAU car, double tol, double umin, double umax, double vmin, double vmax, LD* lu, LD* lv,
              P3* pmin, P3* pmax)
{
    *lu = Tld0;
    *lv = Tld0;
    *pmin = {infiniC, infiniC, infiniC};
    *pmax = {-infiniC, -infiniC, -infiniC};
    const bool spline = car.cas == 3 || car.cas == 4;
    int nu = 2, nv = 2;
    def_nu_nv(car, &nu, &nv);
    std::vector<Echantillon> eu = echantillons(spline, car.adrnou, car.nbnu, nu, umin, umax);
    std::vector<Echantillon> ev = echantillons(spline, car.adrnov, car.nbnv, nv, vmin, vmax);
    nu = (int)eu.size();
    nv = (int)ev.size();
    std::vector<Mesure> gu((size_t)nu * nv), gv((size_t)nu * nv);
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            Mesure& a = gu[(size_t)i * nv + j];
            Mesure& b = gv[(size_t)i * nv + j];
            double P[3], Du[3], Dv[3], Duu[3], Dvv[3], Duv[3];
            if (point_derivees_carreau(2, car, std::min(eu[i].s + ECART, umax), std::min(ev[j].s + ECART, vmax), P,
                                       Du, Dv, Duu, Dvv, Duv)) {
                a = b = {infiniC, infiniC, 1, {0, 0, 0}};
                continue;
            }
            pmin->x = std::min(pmin->x, P[0]), pmin->y = std::min(pmin->y, P[1]), pmin->z = std::min(pmin->z, P[2]);
            pmax->x = std::max(pmax->x, P[0]), pmax->y = std::max(pmax->y, P[1]), pmax->z = std::max(pmax->z, P[2]);
            rayon_courbure(Du, Duu, &a.R, &a.L, a.K);
            rayon_courbure(Dv, Dvv, &b.R, &b.L, b.K);
            a.h = borne_pas(a.R, a.L, tol);
            b.h = borne_pas(b.R, b.L, tol);
        }
    for (int i = 0; i < nu; i++) {
        eu[i].m = 1;
        for (int j = 0; j < nv; j++)
            eu[i].m = std::min(eu[i].m, gu[(size_t)i * nv + j].h);
    }
    for (int j = 0; j < nv; j++) {
        ev[j].m = 1;
        for (int i = 0; i < nu; i++)
            ev[j].m = std::min(ev[j].m, gv[(size_t)i * nv + j].h);
    }
    // Inflections and growth between neighbouring samples.
    auto compare = [](const Mesure& p, const Mesure& q, int* drapeau, double* ratio) {
        const bool np = nul(p.K), nq = nul(q.K);
        if (np != nq || p.K[0] * q.K[0] + p.K[1] * q.K[1] + p.K[2] * q.K[2] < -tolmC)
            *drapeau = -1;
        *ratio = std::max(*ratio, p.L > tolmC ? q.L / p.L : 10.0);
    };
    std::vector<double> ru(nu, 0), rv(nv, 0);
    for (int i = 1; i < nu; i++)
        for (int j = 0; j < nv; j++)
            compare(gu[(size_t)(i - 1) * nv + j], gu[(size_t)i * nv + j], &eu[i].drapeau, &ru[i]);
    for (int j = 1; j < nv; j++)
        for (int i = 0; i < nu; i++)
            compare(gv[(size_t)i * nv + j - 1], gv[(size_t)i * nv + j], &ev[j].drapeau, &rv[j]);
    if (int c = liste(eu, ru, umin, umax, lu))
        return c;
    return liste(ev, rv, vmin, vmax, lv);
}

int point_uv_3d(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double u, double v,
                double* out)
{
    if (mode == 1) {
        double P[3], d[3];
        const int c = point_derivees_carreau(0, car, u, v, P, d, d, d, d, d);
        if (c == 0)
            out[0] = P[0], out[1] = P[1], out[2] = P[2];
        return c;
    }
    if (mode != 2)
        return 0;
    double P[3], N[3], Du[3], Dv[3], Q[3], s[3];
    int status = 0;
    const double L = normale_ca(1, bs, bs, car, u, v, P, N, Du, Dv, &status);
    if (L > tolmC) {
        for (double& x : N)
            x /= L;
        D3ZBOPESpntoffset(0, 0, 0.0, Du, P, side, 1, r1, r2, r3, N, N, Q, s);
        out[0] = Q[0], out[1] = Q[1], out[2] = Q[2];
    }
    return status;
}

int point_uv_3d_repli(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double u,
                      double v, double* out)
{
    for (int essai = 0; essai < 2; essai++) {
        double p[3] = {NAN, NAN, NAN};
        const int r = point_uv_3d(mode, side, r1, r2, r3, bs, car, u, v, p);
        if (r == 0 && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
            out[0] = p[0], out[1] = p[1], out[2] = p[2];
            return 0;
        }
        u += u < 0.5 ? 1e-6 : -1e-6;
        v += v < 0.5 ? 1e-6 : -1e-6;
    }
    return FA_POINT_NUL;
}

std::vector<double> noeuds_anguleux(const CARREAU& car, int dir, double min, double max)
{
    std::vector<double> r;
    if (car.cas != 3 && car.cas != 4)
        return r;
    const double* k = dir == 0 ? car.adrnou : car.adrnov;
    const int n = dir == 0 ? car.nbnu : car.nbnv, deg = dir == 0 ? car.degu : car.degv;
    for (int i = 0; k && i < n;) {
        int m = 1;
        while (i + m < n && k[i + m] == k[i])
            m++;
        if (m >= deg && k[i] > min + ECART && k[i] < max - ECART)
            r.push_back(k[i]);
        i += m;
    }
    return r;
}

namespace {

constexpr int PASSES_GRILLE = 10;   // rounds of the grid measure
constexpr int COUPES_MAX = 64;      // most pieces one interval is cut into at a round
constexpr int VALEURS_MAX = 4096;   // most values of a refined list
constexpr double VISEE = 1.0;       // share of the tolerance the first layout of the lists aims at
constexpr double ELARGI = 1.0 / 3;  // fewest new intervals per measured one (widest widening)
constexpr double BAISSE = 0.85;     // aim of each further layout against the one before
constexpr int MISES_EN_PLACE = 2;   // layouts of the lists at most
constexpr double PRECIS = 0.4;      // share of the tolerance above which a distance is projected
constexpr int PAS_PROJECTION = 1;   // Gauss-Newton steps at most of one distance

double dist(const P3& a, const P3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The distance from m to the segment p q.
double dist_segment(const P3& m, const P3& p, const P3& q)
{
    const double d[3] = {q.x - p.x, q.y - p.y, q.z - p.z}, w[3] = {m.x - p.x, m.y - p.y, m.z - p.z};
    const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = l2 > 0 ? std::clamp((w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / l2, 0.0, 1.0) : 0.0;
    return dist(m, {p.x + t * d[0], p.y + t * d[1], p.z + t * d[2]});
}

// The point at barycentric weights (a, b, c) of three points.
P3 bary(const P3& p, const P3& q, const P3& r, double a, double b, double c)
{
    return {a * p.x + b * q.x + c * r.x, a * p.y + b * q.y + c * r.y, a * p.z + b * q.z + c * r.z};
}

int coupes(double e, double tol)
{
    if (!(e > tol))
        return 1;
    return std::min(COUPES_MAX, (int)std::ceil(std::sqrt(e / tol) * 1.05));
}

// Each interval of w cut evenly into its factor's pieces.
std::vector<double> recoupe(const std::vector<double>& w, const std::vector<int>& f)
{
    std::vector<double> r{w[0]};
    for (size_t i = 0; i + 1 < w.size(); i++) {
        const int k = (w[i + 1] - w[i]) / f[i] > ECART ? f[i] : std::max(1, (int)((w[i + 1] - w[i]) / ECART));
        for (int s = 1; s < k; s++)
            r.push_back(w[i] + (w[i + 1] - w[i]) * s / k);
        r.push_back(w[i + 1]);
    }
    return r;
}

// Values from w[0] to w.back() spread so that each interval of w holds about c[i] of the new
// intervals; every value of w within ECART of a crease stays, and no gap is below ECART.
std::vector<double> repartit(const std::vector<double>& w, const std::vector<double>& c,
                             const std::vector<double>& plis)
{
    std::vector<size_t> fixes{0};
    for (size_t i = 1; i + 1 < w.size(); i++)
        for (double x : plis)
            if (std::fabs(w[i] - x) < ECART) {
                fixes.push_back(i);
                break;
            }
    fixes.push_back(w.size() - 1);
    std::vector<double> r{w[0]};
    for (size_t f = 0; f + 1 < fixes.size(); f++) {
        const size_t p = fixes[f], q = fixes[f + 1];
        double total = 0;
        for (size_t i = p; i < q; i++)
            total += c[i];
        const int n = std::max(1, (int)std::ceil(total - 1e-9));
        const double pas = total / n;
        double cumul = 0, cible = pas;
        for (size_t i = p; i < q; i++) {
            while (cible < cumul + c[i] - 1e-9 && cible < total - 1e-9) {
                const double x = w[i] + (w[i + 1] - w[i]) * (cible - cumul) / c[i];
                if (x > r.back() + ECART && x < w[q] - ECART)
                    r.push_back(x);
                cible += pas;
            }
            cumul += c[i];
        }
        r.push_back(w[q]);
    }
    return r;
}

}  // namespace

int raffine_grille(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double tol,
                   int diagonales, LD* lu, LD* lv)
{
    if (lu->n < 2 || lv->n < 2 || !(tol > 0))
        return 0;
    std::vector<double> us(lu->l, lu->l + lu->n), vs(lv->l, lv->l + lv->n);
    EvaluateurPoles rapide(car);
    const bool poles = mode == 1 && rapide.pret();
    auto point = [&](double u, double v, bool retenu = true) {
        double p[3] = {0, 0, 0};
        if (poles && rapide.point(u, v, p, retenu) == 0 && std::isfinite(p[0]) && std::isfinite(p[1]) &&
            std::isfinite(p[2]))
            return P3{p[0], p[1], p[2]};
        point_uv_3d_repli(mode, side, r1, r2, r3, bs, car, u, v, p);
        return P3{p[0], p[1], p[2]};
    };
    // The distance of m to the patch, bounded from above by its distance to the patch point at
    // (u, v) and to those Gauss-Newton steps from there reach (the patch's own tangents, or
    // differences on an offset). A distance below the tolerance is projected too: the layouts
    // widen the lists where the measure is small, and where the patch's speed varies (rational
    // weights) the point at (u, v) can be far from the nearest one.
    auto ecart = [&](const P3& m, double u, double v) {
        P3 S = point(u, v);
        double d = dist(m, S);
        for (int pas = 0; pas < PAS_PROJECTION && d > PRECIS * tol; pas++) {
            double a[3], b[3], P[3], d2[3];
            const int derivees = mode != 1 ? 1
                                 : poles   ? rapide.derivees(u, v, P, a, b)
                                           : point_derivees_carreau(1, car, u, v, P, a, b, d2, d2, d2);
            if (derivees != 0) {
                const double du = u < 0.5 ? 1e-7 : -1e-7, dv = v < 0.5 ? 1e-7 : -1e-7;
                const P3 Su = point(u + du, v, false), Sv = point(u, v + dv, false);
                a[0] = (Su.x - S.x) / du, a[1] = (Su.y - S.y) / du, a[2] = (Su.z - S.z) / du;
                b[0] = (Sv.x - S.x) / dv, b[1] = (Sv.y - S.y) / dv, b[2] = (Sv.z - S.z) / dv;
            }
            const double r[3] = {m.x - S.x, m.y - S.y, m.z - S.z};
            const double g11 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], g12 = a[0] * b[0] + a[1] * b[1] + a[2] * b[2],
                         g22 = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
            const double h1 = a[0] * r[0] + a[1] * r[1] + a[2] * r[2], h2 = b[0] * r[0] + b[1] * r[1] + b[2] * r[2];
            const double det = g11 * g22 - g12 * g12;
            if (!(det > 1e-12 * g11 * g22))
                break;
            const double u1 = std::clamp(u + (h1 * g22 - h2 * g12) / det, 0.0, 1.0);
            const double v1 = std::clamp(v + (g11 * h2 - g12 * h1) / det, 0.0, 1.0);
            const P3 S1 = point(u1, v1, false);
            const double d1 = dist(m, S1);
            if (!(d1 < d))
                break;
            u = u1, v = v1, S = S1, d = d1;
        }
        return d;
    };
    // The grid's points, and the deviation at the middle of each side: along u at every v value,
    // along v at every u value.
    struct Grille {
        size_t b;
        std::vector<P3> P;
        std::vector<double> eu, ev;
        P3 at(size_t i, size_t j) const { return P[i * b + j]; }
    };
    // A side on the border of the domain is read both ways: the border curve has nothing beyond
    // it to come near, so its own points are measured to the chord as well.
    auto bord = [&](const P3& p, const P3& q, double u0, double v0, double u1, double v1) {
        double e = 0;
        for (double t : {0.25, 0.5, 0.75})
            e = std::max(e, dist_segment(point(u0 + t * (u1 - u0), v0 + t * (v1 - v0)), p, q));
        return e;
    };
    auto mesure = [&](const std::vector<double>& us, const std::vector<double>& vs) {
        const size_t a = us.size(), b = vs.size();
        Grille g{b, std::vector<P3>(a * b), std::vector<double>((a - 1) * b), std::vector<double>(a * (b - 1))};
        for (size_t i = 0; i < a; i++)
            for (size_t j = 0; j < b; j++)
                g.P[i * b + j] = point(us[i], vs[j]);
        for (size_t i = 0; i + 1 < a; i++)
            for (size_t j = 0; j < b; j++) {
                const P3 p = g.at(i, j), q = g.at(i + 1, j);
                double e = ecart(bary(p, q, p, 0.5, 0.5, 0), (us[i] + us[i + 1]) / 2, vs[j]);
                if (j == 0 || j + 1 == b)
                    e = std::max(e, bord(p, q, us[i], vs[j], us[i + 1], vs[j]));
                g.eu[i * b + j] = e;
            }
        for (size_t i = 0; i < a; i++)
            for (size_t j = 0; j + 1 < b; j++) {
                const P3 p = g.at(i, j), q = g.at(i, j + 1);
                double e = ecart(bary(p, q, p, 0.5, 0.5, 0), us[i], (vs[j] + vs[j + 1]) / 2);
                if (i == 0 || i + 1 == a)
                    e = std::max(e, bord(p, q, us[i], vs[j], us[i], vs[j + 1]));
                g.ev[i * (b - 1) + j] = e;
            }
        return g;
    };
    // The worst deviation inside cell (i, j): the grid splits along B-D; a limited cell may take
    // either diagonal.
    auto interieur = [&](const Grille& g, const std::vector<double>& us, const std::vector<double>& vs, size_t i,
                         size_t j) {
        const double u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
        const P3 A = g.at(i, j), B = g.at(i + 1, j), C = g.at(i + 1, j + 1), D = g.at(i, j + 1);
        const double uc = (u0 + u1) / 2, vc = (v0 + v1) / 2;
        double ed = ecart(bary(B, D, B, 0.5, 0.5, 0), uc, vc);
        ed = std::max(ed, ecart(bary(A, B, D, 1.0 / 3, 1.0 / 3, 1.0 / 3), (2 * u0 + u1) / 3, (2 * v0 + v1) / 3));
        ed = std::max(ed, ecart(bary(B, C, D, 1.0 / 3, 1.0 / 3, 1.0 / 3), (u0 + 2 * u1) / 3, (v0 + 2 * v1) / 3));
        if (diagonales == 2) {
            ed = std::max(ed, ecart(bary(A, C, A, 0.5, 0.5, 0), uc, vc));
            ed = std::max(ed, ecart(bary(A, B, C, 1.0 / 3, 1.0 / 3, 1.0 / 3), (u0 + 2 * u1) / 3, (2 * v0 + v1) / 3));
            ed = std::max(ed, ecart(bary(A, C, D, 1.0 / 3, 1.0 / 3, 1.0 / 3), (2 * u0 + u1) / 3, (v0 + 2 * v1) / 3));
        }
        return ed;
    };
    bool change = false;
    // The lists laid out afresh from what their grid measures, each direction's values spread by
    // the cuts its worst cells ask for (finer where the patch bends, wider where it is flat,
    // creases kept), aiming lower at each layout that still strays; the rounds below only cut.
    double visee = VISEE * tol;
    std::vector<double> bu, bv;  // the grid of fewest cells measured within tol
    for (int essai = 0; essai <= MISES_EN_PLACE; essai++) {
        const size_t a = us.size(), b = vs.size();
        const Grille g = mesure(us, vs);
        const std::vector<double>&eu = g.eu, &ev = g.ev;
        double pire = 0;
        std::vector<double> du(a - 1, 0), dv(b - 1, 0);
        for (size_t i = 0; i + 1 < a; i++)
            for (size_t j = 0; j + 1 < b; j++) {
                const double ed = interieur(g, us, vs, i, j);
                const double su = std::max(eu[i * b + j], eu[i * b + j + 1]);
                const double sv = std::max(ev[i * (b - 1) + j], ev[(i + 1) * (b - 1) + j]);
                pire = std::max({pire, su, sv, ed});
                // Cuts per interval: a side falls with the square of its own step, what the inside
                // adds beyond the sides with the product of both.
                double cu = std::max(ELARGI, std::sqrt(su / visee)), cv = std::max(ELARGI, std::sqrt(sv / visee));
                const double k = std::sqrt(ed / visee) / std::sqrt(cu * cv);
                if (k > 1)
                    cu *= k, cv *= k;
                du[i] = std::max(du[i], cu);
                dv[j] = std::max(dv[j], cv);
            }
        if (pire <= tol && (bu.empty() || (a - 1) * (b - 1) < (bu.size() - 1) * (bv.size() - 1)))
            bu = us, bv = vs;
        else if (essai > 0 && pire > tol)
            visee *= BAISSE;
        if (essai == MISES_EN_PLACE)
            break;
        std::vector<double> nu = repartit(us, du, noeuds_anguleux(car, 0, us.front(), us.back()));
        std::vector<double> nv = repartit(vs, dv, noeuds_anguleux(car, 1, vs.front(), vs.back()));
        if (nu.size() > VALEURS_MAX || nv.size() > VALEURS_MAX || (nu == us && nv == vs))
            break;
        us = nu;
        vs = nv;
        change = true;
    }
    if (!bu.empty())
        us = bu, vs = bv;
    for (int passe = 0; passe < PASSES_GRILLE && bu.empty(); passe++) {
        const size_t a = us.size(), b = vs.size();
        const Grille g = mesure(us, vs);
        const std::vector<double>&eu = g.eu, &ev = g.ev;
        std::vector<int> fu(a - 1, 1), fv(b - 1, 1);
        for (size_t i = 0; i + 1 < a; i++)
            for (size_t j = 0; j + 1 < b; j++) {
                const int ku = coupes(std::max(eu[i * b + j], eu[i * b + j + 1]), tol);
                const int kv = coupes(std::max(ev[i * (b - 1) + j], ev[(i + 1) * (b - 1) + j]), tol);
                const double ed = interieur(g, us, vs, i, j);
                fu[i] = std::max(fu[i], ku);
                fv[j] = std::max(fv[j], kv);
                // What the sides' cuts leave of the inner deviation: the twist falls with both steps.
                const int kd = coupes(ed / (ku * kv), tol);
                if (kd > 1) {
                    fu[i] = std::max(fu[i], ku * kd);
                    fv[j] = std::max(fv[j], kv * kd);
                }
            }
        if (std::all_of(fu.begin(), fu.end(), [](int k) { return k == 1; }) &&
            std::all_of(fv.begin(), fv.end(), [](int k) { return k == 1; }))
            break;
        std::vector<double> nu = recoupe(us, fu), nv = recoupe(vs, fv);
        if (nu.size() > VALEURS_MAX || nv.size() > VALEURS_MAX || (nu.size() == a && nv.size() == b))
            break;
        us = nu;
        vs = nv;
        change = true;
    }
    if (!change)
        return 0;
    LD nu = Tld0, nv = Tld0;
    for (double x : us)
        if (Tldappend(x, &nu)) {
            Tldfree(&nu);
            return TK_MEMOIRE;
        }
    for (double x : vs)
        if (Tldappend(x, &nv)) {
            Tldfree(&nu);
            Tldfree(&nv);
            return TK_MEMOIRE;
        }
    Tldfree(lu);
    Tldfree(lv);
    *lu = nu;
    *lv = nv;
    return 0;
}
