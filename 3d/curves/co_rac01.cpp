// Blends between two plane curves: where they meet, a segment tangent to both, a fillet arc of a
// given radius, and the cutting of a curve at its blend parameter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "su_cal_f.h"
#include "zvco.h"

namespace {

// Room of a crossing table, in pairs; the intersection service holds at most 100.
constexpr int PAIRES_MAX = 150;
// Phase 1 when a crossing search was abandoned (too many crossings): not the same as none.
constexpr int CROISEMENTS_ABANDON = 101;

// A curve tuple passed by value: the arrays stay the caller's.
struct Cb {
    double* p;
    int np, deg;
    double* k;
    int nk, kind;
};

int point_cb(const Cb& c, double t, double* pt) { return pt_courbe(c.p, c.np, c.deg, c.k, c.nk, c.kind, t, pt); }
int tangente_cb(const Cb& c, double t, double* pt, double* tg)
{
    return carac_courbe_a_u(c.p, c.np, c.deg, c.k, c.nk, c.kind, t, pt, tg);
}


// Crossings of a and b into table; false when the search was abandoned.
bool croise(const Cb& a, const Cb& b, double* table, int* n)
{
    return inter_courbe(a.p, a.np, a.deg, a.k, a.nk, a.kind, b.p, b.np, b.deg, b.k, b.nk, b.kind, table, n) == 0;
}

// The pair whose component (0 s, 1 t) is strictly nearest the reference; ties keep the first.
int plus_proche(const double* table, int n, int composante, double ref)
{
    int best = -1;
    double d = infiniC;
    for (int i = 0; i < n; i++) {
        const double e = std::fabs(table[2 * i + composante] - ref);
        if (e < d) d = e, best = i;
    }
    return best;
}

// An array of Bezier pieces of a curve: kind 1 or 2, each of `par` poles; the curve itself when
// it is already one piece.
struct Morceaux {
    double** seg = nullptr;
    int n = 0, par = 0, kind = 0, dim = 0;
    bool decoupe = false;
    double* seul = nullptr;
    bool prepare(const Cb& c)
    {
        if (c.kind <= 2) {
            n = 1, par = c.np, kind = c.kind, dim = dim_pole_co(c.kind), seul = c.p;
            return true;
        }
        decoupe = true;
        kind = c.kind - 2;
        dim = dim_pole_co(c.kind);
        return decomp_courbe(c.p, c.np, c.deg, c.k, c.nk, c.kind, 0, 0, &seg, &n, &par) == 1;
    }
    const double* morceau(int i) const { return decoupe ? seg[i] : seul; }
    // The box of each piece's poles (Cartesian), widened by tol: a curve lies in the hull of its
    // poles, so that pieces whose boxes are apart cannot cross.
    std::vector<double> boites;
    void encadre(double tol)
    {
        boites.assign(size_t(n) * 6, 0);
        for (int i = 0; i < n; i++) {
            double* b = &boites[size_t(i) * 6];
            for (int j = 0; j < 3; j++) b[j] = infiniC, b[3 + j] = -infiniC;
            for (int k = 0; k < par; k++) {
                const double* q = morceau(i) + size_t(k) * dim;
                const double w = dim == 4 && std::fabs(q[3]) > tolmC ? q[3] : 1;
                for (int j = 0; j < 3; j++) b[j] = std::min(b[j], q[j] / w), b[3 + j] = std::max(b[3 + j], q[j] / w);
            }
            for (int j = 0; j < 3; j++) b[j] -= tol, b[3 + j] += tol;
        }
    }
    bool disjoint(int i, const Morceaux& o, int j) const
    {
        const double *a = &boites[size_t(i) * 6], *b = &o.boites[size_t(j) * 6];
        for (int k = 0; k < 3; k++)
            if (a[k] > b[3 + k] || b[k] > a[3 + k]) return true;
        return false;
    }
    ~Morceaux()
    {
        if (!seg) return;
        for (int i = 0; i < n; i++) libere_reels_co(seg[i], size_t(par) * dim);
        freeC(seg, unsigned(n * sizeof(double*)));
    }
};

// The blend points of mode 1 and the pair chosen.
int phase1_jonction(const Cb& c1, const Cb& c2, double u2, double* u1o, double* u2o, double* pts)
{
    double table[2 * PAIRES_MAX];
    int n = 0;
    if (!croise(c1, c2, table, &n)) return CROISEMENTS_ABANDON;
    if (n == 0) return 1;
    const int i = plus_proche(table, n, 1, u2);
    *u1o = table[2 * i], *u2o = table[2 * i + 1];
    point_cb(c1, *u1o, pts);
    point_cb(c2, *u2o, pts + 3);
    return 0;
}

int phase1_segment(const Cb& c1, const Cb& c2, double u1, double u2, double* u1o, double* u2o, double* pts)
{
    if (calcul_segment_raccord_courbe(c1.p, c1.np, c1.deg, c1.k, c1.nk, c1.kind, c2.p, c2.np, c2.deg, c2.k, c2.nk,
                                      c2.kind, u1, u2, u1o, u2o) != 0)
        return 100;
    if (const int r = point_cb(c1, *u1o, pts)) return r;
    return point_cb(c2, *u2o, pts + 3);
}

// An offset curve owned here, freed with its sizes.
struct Offset {
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, kind = 0;
    Cb cb() const { return {p, np, deg, k, nk, kind}; }
    ~Offset()
    {
        libere_reels_co(p, size_t(np) * dim_pole_co(kind));
        libere_reels_co(k, size_t(nk));
    }
};

// Spans whose end tangents meet at distances equal to within 1e-9 are joined as conic arcs, so
// that the offset of an arc is an arc (a ratio of 1 would refuse them on rounding alone).
int decale(const Cb& c, double d, Offset& o)
{
    return offset_courbe_mem(c.p, c.np, c.deg, c.k, c.nk, c.kind, 0, 1, 0, d, 1.0 - 1e-9, &o.p, &o.np, &o.deg, &o.k,
                             &o.nk, &o.kind);
}

// The normal of a unit tangent pointing back from the centre to the curve offset on side s.
void normale_retour(const double* t, int s, double* n)
{
    if (s == -1)
        n[0] = -t[1], n[1] = t[0];
    else
        n[0] = t[1], n[1] = -t[0];
    n[2] = t[2];
}

// The parameter on c where the radial line of length 1.5 R from the centre along n meets it,
// nearest ref; 0, 100 when it misses.
int pied_rayon(const Cb& c, const double* centre, const double* n, double r, double ref, double* t)
{
    double ligne[12];
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 3; j++) ligne[3 * k + j] = centre[j] + (k / 2.0) * r * n[j];
    double table[2 * PAIRES_MAX];
    int nb = 0;
    if (!croise(c, {ligne, 4, 0, nullptr, 0, 1}, table, &nb)) return CROISEMENTS_ABANDON;
    if (nb == 0) return 100;
    *t = table[2 * plus_proche(table, nb, 0, ref)];
    return 0;
}

int phase1_conge(const Cb& c1, const Cb& c2, double u1, double u2, double rayon, double* u1o, double* u2o,
                 double* pts)
{
    // Corner and tangents: the crossing nearest u2, else the crossing of the tangent lines.
    double table[2 * PAIRES_MAX];
    int n = 0;
    if (rayon < tolC) return 100;
    if (!croise(c1, c2, table, &n)) return CROISEMENTS_ABANDON;
    double t1[3], t2[3], coin[3] = {}, q[3];
    if (n > 0) {
        const int i = plus_proche(table, n, 1, u2);
        tangente_cb(c1, table[2 * i], q, t1);
        tangente_cb(c2, table[2 * i + 1], coin, t2);
    } else {
        double a[3], b[3];
        tangente_cb(c1, u1, a, t1);
        tangente_cb(c2, u2, b, t2);
        double l1[12] = {a[0], a[1], a[2], a[0] + t1[0], a[1] + t1[1], a[2] + t1[2]};
        double l2[12] = {b[0], b[1], b[2], b[0] + t2[0], b[1] + t2[1], b[2] + t2[2]};
        if (dintd(l1, l2, coin) != 0) return 100;
    }
    double p1[3], p2[3], v1[3], v2[3];
    point_cb(c1, u1, p1);
    point_cb(c2, u2, p2);
    for (int j = 0; j < 3; j++) v1[j] = p2[j] - coin[j], v2[j] = p1[j] - coin[j];
    normalise(v1);
    normalise(v2);
    const int s1 = signe(t1[0] * v1[1] - t1[1] * v1[0]);
    const int s2 = signe(t2[0] * v2[1] - t2[1] * v2[0]);
    Offset o1, o2;
    int r = decale(c1, rayon * s1, o1);
    if (r != 0) return r;
    if ((r = decale(c2, rayon * s2, o2)) != 0) return r;
    // Centre: where the two offsets cross, nearest u2.
    const Cb b1 = o1.cb(), b2 = o2.cb();
    if (!croise(b1, b2, table, &n)) return CROISEMENTS_ABANDON;
    if (n == 0) return 100;
    const int i = plus_proche(table, n, 1, u2);
    double to1[3], to2[3], centre[3], n1[3], n2[3];
    tangente_cb(b1, table[2 * i], q, to1);
    tangente_cb(b2, table[2 * i + 1], centre, to2);
    normale_retour(to1, s1, n1);
    normale_retour(to2, s2, n2);
    double v1o = 0, v2o = 0;
    if ((r = pied_rayon(c1, centre, n1, rayon, u1, &v1o)) != 0) return r;
    if ((r = pied_rayon(c2, centre, n2, rayon, u2, &v2o)) != 0) return r;
    *u1o = v1o, *u2o = v2o;
    point_cb(c1, v1o, pts);
    point_cb(c2, v2o, pts + 3);
    std::memcpy(pts + 6, centre, sizeof centre);
    return 0;
}

// Weighted pole i of a rational curve into Cartesian form and back, each when |w| > tolmC.
void cartesien(double* q)
{
    if (std::fabs(q[3]) > tolmC)
        for (int j = 0; j < 3; j++) q[j] /= q[3];
}
void pondere(double* q)
{
    if (std::fabs(q[3]) > tolmC)
        for (int j = 0; j < 3; j++) q[j] *= q[3];
}

}  // namespace

int normalise(double* v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > tolmC)
        for (int j = 0; j < 3; j++) v[j] /= l;
    return 0;
}

int angle_local(double* a, double* b, double* angle)
{
    const double la = std::sqrt(scal_3d(a, a)), lb = std::sqrt(scal_3d(b, b));
    if (la < tolmC || lb < tolmC) return 1;
    const double c = scal_3d(a, b) / (la * lb);
    if (1 < std::fabs(c) + tolmC) return 1;
    *angle = std::acos(c);
    return 0;
}

int carac_courbe_a_u(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                     double* point, double* tangent)
{
    pt_courbe(poles, npoles, degree, knots, nknots, kind, t, point);
    const int r = d1_courbe(poles, npoles, degree, knots, nknots, kind, t, tangent);
    normalise(tangent);
    return r;
}

int raj_uv_cb(int piece, int degree, int nknots, double* knots, double* param)
{
    if (degree == 0 || nknots == 0) return 0;
    double a = knots[0];
    for (int j = 1, c = 0; j < nknots; j++) {
        if (std::fabs(a - knots[j]) <= tolmC) continue;
        if (c == piece) {
            *param = a + *param * (knots[j] - a);
            return 0;
        }
        a = knots[j];
        c++;
    }
    return 0;
}

namespace {

// Each pair of crossing parameters polished by Newton's method on the two curves in the plane,
// kept as found when the iteration does not come nearer; pairs that then coincide count once.
void affine_paires(const Cb& c1, const Cb& c2, double* table, int* count, bool fusionne)
{
    // The derivative along the whole curve's parameter, by central differences.
    auto derivee = [](const Cb& c, double u, double* d) {
        const double h = 1e-7, a = std::max(0.0, u - h), b = std::min(1.0, u + h);
        double p[3], q[3];
        pt_courbe(c.p, c.np, c.deg, c.k, c.nk, c.kind, a, p);
        pt_courbe(c.p, c.np, c.deg, c.k, c.nk, c.kind, b, q);
        for (int k = 0; k < 3; k++) d[k] = (q[k] - p[k]) / (b - a);
    };
    auto ecart = [&](double s, double t, double* f, double* d1, double* d2) {
        double a[3], b[3];
        pt_courbe(c1.p, c1.np, c1.deg, c1.k, c1.nk, c1.kind, s, a);
        pt_courbe(c2.p, c2.np, c2.deg, c2.k, c2.nk, c2.kind, t, b);
        if (d1) derivee(c1, s, d1);
        if (d2) derivee(c2, t, d2);
        for (int k = 0; k < 3; k++) f[k] = a[k] - b[k];
        return std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    };
    for (int q = 0; q < *count; q++) {
        double s = table[2 * q], t = table[2 * q + 1], f[3], da[3], db[3];
        const double depart = ecart(s, t, f, nullptr, nullptr);
        double e = depart;
        bool converge = false;
        for (int it = 0; it < 30 && !converge; it++) {
            ecart(s, t, f, da, db);
            const double det = db[0] * da[1] - da[0] * db[1];
            if (std::fabs(det) < 1e-300) break;
            const double ds = (f[0] * db[1] - db[0] * f[1]) / det, dt = (da[1] * f[0] - da[0] * f[1]) / det;
            s += ds, t += dt;
            if (s < -1e-12 || s > 1 + 1e-12 || t < -1e-12 || t > 1 + 1e-12) break;
            s = std::clamp(s, 0.0, 1.0), t = std::clamp(t, 0.0, 1.0);
            e = ecart(s, t, f, nullptr, nullptr);
            converge = std::fabs(ds) + std::fabs(dt) < 1e-13;
        }
        if (converge && e <= depart) table[2 * q] = s, table[2 * q + 1] = t;
    }
    if (!fusionne) return;
    int n = 0;
    for (int q = 0; q < *count; q++) {
        bool double_ = false;
        for (int r = 0; r < n && !double_; r++)
            double_ = std::fabs(table[2 * r] - table[2 * q]) < 1e-12 && std::fabs(table[2 * r + 1] - table[2 * q + 1]) < 1e-12;
        if (double_) continue;
        table[2 * n] = table[2 * q], table[2 * n + 1] = table[2 * q + 1];
        n++;
    }
    *count = n;
}

}  // namespace

int inter_courbe(double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2, int deg2,
                 double* k2, int nk2, int kind2, double* table, int* count)
{
    *count = 0;
    const double tol = 1000 * tolmC;
    Morceaux m1, m2;
    if (!m1.prepare({p1, np1, deg1, k1, nk1, kind1}) || !m2.prepare({p2, np2, deg2, k2, nk2, kind2})) return 0;
    const size_t l1 = size_t(m1.par) * m1.dim, l2 = size_t(m2.par) * m2.dim;
    m1.encadre(tol);
    m2.encadre(tol);
    for (int i = 0; i < m1.n; i++)
        for (int j = 0; j < m2.n; j++) {
            if (m1.disjoint(i, m2, j)) continue;
            double* a = copie_reels_co(m1.morceau(i), l1);
            double* b = copie_reels_co(m2.morceau(j), l2);
            const int avant = *count;
            const int r = a && b ? courbe_int_courbe(m1.par, a, m1.kind, m2.par, b, m2.kind, tol, count, table) : 0;
            libere_reels_co(a, l1);
            libere_reels_co(b, l2);
            for (int q = avant; q < *count; q++) {
                if (m1.decoupe) raj_uv_cb(i, deg1, nk1, k1, &table[2 * q]);
                if (m2.decoupe) raj_uv_cb(j, deg2, nk2, k2, &table[2 * q + 1]);
            }
            // An overflowing search keeps the pairs it found and says so.
            if (r != 0) {
                affine_paires({p1, np1, deg1, k1, nk1, kind1}, {p2, np2, deg2, k2, nk2, kind2}, table, count, false);
                return r;
            }
        }
    affine_paires({p1, np1, deg1, k1, nk1, kind1}, {p2, np2, deg2, k2, nk2, kind2}, table, count, true);
    return 0;
}

int calcul_nouveau_pas(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double u, double s,
                       double* direction, double* step)
{
    const Cb c{poles, npoles, degree, knots, nknots, kind};
    const double d = std::fabs(*step);
    double pt[3], t[3];
    tangente_cb(c, u + d, pt, t);
    double cs = std::fabs(scal_3d(direction, t));
    double h = 0;
    if (cs >= 0.5) {
        if (cs == s) return 1;
        h = (1 - s) * d / (cs - s);
    } else {
        // Far from alignment: step towards the tighter bending.
        double rayon[2], tg[2][3];
        for (int k = 0; k < 2; k++) {
            const double v = k == 0 ? u - d : u + d;
            double a[3];
            tangente_cb(c, v, pt, tg[k]);
            d2_courbe(poles, npoles, degree, knots, nknots, kind, v, a);
            const double courbure = (tg[k][0] * a[1] - tg[k][1] * a[0]) /
                                    std::pow(tg[k][0] * tg[k][0] + tg[k][1] * tg[k][1], 1.5);
            rayon[k] = std::fabs(1 / courbure);
        }
        double sens = 1;
        if (rayon[0] < rayon[1]) cs = std::fabs(scal_3d(direction, tg[0])), sens = -1;
        if (cs == s) return 1;
        h = sens * std::fabs((1 - s) * d / (cs - s));
    }
    if (std::fabs(h) > 0.05) h = 0.05 * signe(h);
    *step = h / 1.2;
    return 0;
}

int calcul_segment_raccord_courbe(double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2,
                                  int deg2, double* k2, int nk2, int kind2, double u1, double u2, double* u1_out,
                                  double* u2_out)
{
    const Cb a{p1, np1, deg1, k1, nk1, kind1}, b{p2, np2, deg2, k2, nk2, kind2};
    double h1 = 0.001, h2 = 0.001;
    int resultat = 1;
    for (int iter = 0;;) {
        double q1[3], t1[3], q2[3], t2[3], d[3];
        tangente_cb(a, u1, q1, t1);
        tangente_cb(b, u2, q2, t2);
        for (int j = 0; j < 3; j++) d[j] = q2[j] - q1[j];
        normalise(d);
        const double c1 = std::fabs(scal_3d(d, t1)), c2 = std::fabs(scal_3d(d, t2));
        const bool aligne = 1 < c1 + tolmC && 1 < c2 + tolmC;
        const int r = c1 < c2 ? calcul_nouveau_pas(p1, np1, deg1, k1, nk1, kind1, u1, c1, d, &h1)
                              : calcul_nouveau_pas(p2, np2, deg2, k2, nk2, kind2, u2, c2, d, &h2);
        if (r == 0 && c1 < c2) u1 += h1;
        if (r == 0 && !(c1 < c2)) u2 += h2;
        if (aligne) {
            resultat = 0;
            break;
        }
        if (r != 0 || u1 < 0 || u1 > 1 || u2 < 0 || u2 > 1 || ++iter > 1000) break;
    }
    *u1_out = u1, *u2_out = u2;
    return resultat;
}

int phase1_raccord_courbe(int mode, double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2,
                          int deg2, double* k2, int nk2, int kind2, double u1, double u2, double rayon, double* u1_out,
                          double* u2_out, double* points)
{
    const Cb a{p1, np1, deg1, k1, nk1, kind1}, b{p2, np2, deg2, k2, nk2, kind2};
    switch (mode) {
    case 1: return phase1_jonction(a, b, u2, u1_out, u2_out, points);
    case 2: return phase1_segment(a, b, u1, u2, u1_out, u2_out, points);
    case 3: return phase1_conge(a, b, u1, u2, rayon, u1_out, u2_out, points);
    default: return 1;
    }
}

int phase2_raccord_courbe(int mode, int cote, double* poles, int npoles, int degree, double* knots, int nknots,
                          int kind, double u, double** new_poles, int* new_npoles, int* new_degree, double** new_knots,
                          int* new_nknots, double* points)
{
    const bool debut = cote / 10 == 0;  // [0, u] kept: the cut end is the last pole
    if (const int r = repar_cb(poles, npoles, degree, knots, nknots, debut ? 0 : u, debut ? u : 1, kind, new_poles,
                               new_npoles, new_degree, new_knots, new_nknots))
        return r;
    if (mode != 2) return 0;
    if (dist_2pts_3d(points, points + 3) < tolC) return 1;
    const int dim = dim_pole_co(kind);
    double* e = *new_poles + size_t(debut ? *new_npoles - 1 : 0) * dim;
    double* q = *new_poles + size_t(debut ? *new_npoles - 2 : 1) * dim;
    if (dim == 4) cartesien(e), cartesien(q);
    const double l = dist_2pts_3d(q, e);
    const int bout = dist_2pts_3d(e, points) < dist_2pts_3d(e, points + 3) ? 0 : 1;
    double dir[3], pt[3];
    if (const int r = vecteur_tgt(bout, 0, mode, 0, 0, points, dir, pt)) {
        if (dim == 4) pondere(e), pondere(q);
        return r;
    }
    if (bout == 0)
        for (double& v : dir) v = -v;
    for (int j = 0; j < 3; j++) e[j] = pt[j], q[j] = pt[j] + l * dir[j];
    if (dim == 4) pondere(e), pondere(q);
    return 0;
}
