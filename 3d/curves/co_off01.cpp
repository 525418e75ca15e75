// Offset of a plane curve: samples moved sideways along the normal of the tangent, the loops
// and reversals of an inner offset cut away, the rest joined by cubic rational Bezier spans.
#include "zvco.h"
#include "co_int.h"

#include <cmath>
#include <initializer_list>
#include <vector>
#include <cstring>

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"

namespace {

// Working arrays of n samples: base points P, unit tangents D, offset points Q (3 doubles each)
// and a kept flag; all from the tracked allocator, given back by the destructor.
struct Echantillons {
    int n = 0;
    double *P = nullptr, *D = nullptr, *Q = nullptr;
    int* garde = nullptr;
    explicit Echantillons(int nb) : n(nb)
    {
        P = alloue_reels_co(3 * size_t(n));
        D = alloue_reels_co(3 * size_t(n));
        Q = alloue_reels_co(3 * size_t(n));
        garde = static_cast<int*>(mallocC(unsigned(n * sizeof(int))));
    }
    bool ok() const { return P && D && Q && garde; }
    ~Echantillons()
    {
        libere_reels_co(P, 3 * size_t(n));
        libere_reels_co(D, 3 * size_t(n));
        libere_reels_co(Q, 3 * size_t(n));
        if (garde) freeC(garde, unsigned(n * sizeof(int)));
    }
};

struct Segments {
    double** s = nullptr;
    int nseg = 0, nbps = 0;
    ~Segments()
    {
        for (int i = 0; i < nseg; i++) libere_reels_co(s[i], 4 * size_t(nbps));
        if (s) freeC(s, unsigned(nseg * sizeof(double*)));
    }
};

// (a1 - a0) . (b1 - b0) in x-y.
double scal_xy(const double* a0, const double* a1, const double* b0, const double* b1)
{
    return (a1[0] - a0[0]) * (b1[0] - b0[0]) + (a1[1] - a0[1]) * (b1[1] - b0[1]);
}

int suivant_garde(const int* f, int n, int k)
{
    for (int l = k + 1; l < n; l++)
        if (f[l]) return l;
    return -1;
}

int precedent_garde(const int* f, int k)
{
    for (int m = k - 1; m >= 0; m--)
        if (f[m]) return m;
    return -1;
}

// The kept sample nearest to b from which the offset runs forwards: a middle sample that falls
// in a loop (the offset running back there) would cut away everything on both sides of it.
// b itself when none does.
int part_en_avant(int n, const double* P, const double* Q, const int* f, int b)
{
    for (int e = 0; e < n; e++)
        for (int k : {b + e, b - e}) {
            if (k <= 0 || k >= n || !f[k]) continue;
            const int l = suivant_garde(f, n, k);
            if (l >= 0 && scal_xy(P + 3 * k, P + 3 * l, Q + 3 * k, Q + 3 * l) >= -tolmC) return k;
        }
    return b;
}

// From the middle sample outwards, the first step where the offset runs against the curve
// drops everything beyond it: that is where an inner offset turns back on itself.
void coupe_retours(int n, const double* P, const double* Q, int* f, int b)
{
    for (int k = b;;) {
        const int l = suivant_garde(f, n, k);
        if (l < 0) break;
        if (scal_xy(P + 3 * k, P + 3 * l, Q + 3 * k, Q + 3 * l) < -tolmC) {
            for (int i = l; i < n; i++) f[i] = 0;
            break;
        }
        k = l;
    }
    for (int k = b;;) {
        const int m = precedent_garde(f, k);
        if (m < 0) break;
        if (scal_xy(P + 3 * k, P + 3 * m, Q + 3 * k, Q + 3 * m) < -tolmC) {
            for (int i = m; i >= 0; i--) f[i] = 0;
            break;
        }
        k = m;
    }
}

// The segments (a, b) and (c, d) cross in x-y, away from their ends.
bool croisent(const double* a, const double* b, const double* c, const double* d)
{
    auto o = [](const double* p, const double* q, const double* r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}

// A closed curve whose closure falls in a loop keeps two ends that run past each other: both
// are cut back, as little as can be, to where their pieces no longer cross.
void coupe_bouts_croises(int n, const double* Q, int* f)
{
    std::vector<int> k;
    for (int i = 0; i < n; i++)
        if (f[i]) k.push_back(i);
    const int m = int(k.size());
    for (int s = 0; s + 4 <= m; s++)
        for (int a = 0; a <= s; a++) {
            const int z = m - 1 - (s - a);
            if (z - 1 <= a + 1) continue;
            if (!croisent(Q + 3 * k[a], Q + 3 * k[a + 1], Q + 3 * k[z - 1], Q + 3 * k[z])) continue;
            for (int i = 0; i <= a; i++) f[k[i]] = 0;
            for (int i = z; i < m; i++) f[k[i]] = 0;
            return;
        }
}

// Flags of the offset points kept, the first kept one, the count up to the last kept one, and
// a table for count - 1 spans of 16 doubles. 0, 245 fewer than 2 points left, 83 no memory.
int traite_collision_2d(int n, const double* P, const double* Q, int* f, int* first, double** table, int* count)
{
    for (int i = 0; i < n; i++) f[i] = 1;
    bool plan = true;
    for (int i = 0; i + 1 < n && plan; i++) plan = std::fabs(Q[3 * i + 5] - Q[3 * i + 2]) <= tolC;
    if (plan) gestion_collision_2d(n, Q, f);
    int b = n / 2;
    while (b < n - 1 && !f[b]) b++;
    if (b >= n - 1)
        for (b = n / 2; b > 0 && !f[b];) b--;
    if (b > 0 && plan) coupe_retours(n, P, Q, f, part_en_avant(n, P, Q, f, b));
    const bool ferme = std::fabs(P[0] - P[3 * (n - 1)]) <= tolC && std::fabs(P[1] - P[3 * (n - 1) + 1]) <= tolC;
    if (plan && ferme) coupe_bouts_croises(n, Q, f);
    int premier = 0;
    while (premier < n && !f[premier]) premier++;
    int dernier = n - 1;
    while (dernier >= 0 && !f[dernier]) dernier--;
    *first = premier;
    *count = dernier >= premier ? dernier - premier + 1 : 0;
    if (*count < 2) return 245;
    *table = alloue_reels_co(16 * size_t(*count - 1));
    return *table ? 0 : 83;
}

// The spans that start at a kept sample, in order, into a new table; the old one is freed.
int raj_courbe_traitee_2d(int count, const int* f, int first, double** table, int* nouveau)
{
    int m = 0;
    for (int j = 0; j + 1 < count; j++) m += f[first + j] ? 1 : 0;
    double* t = alloue_reels_co(16 * size_t(m));
    if (!t) return 83;
    for (int j = 0, k = 0; j + 1 < count; j++)
        if (f[first + j]) std::memcpy(t + 16 * size_t(k++), *table + 16 * size_t(j), 16 * sizeof(double));
    libere_reels_co(*table, 16 * size_t(count - 1));
    *table = t;
    *nouveau = m;
    return 0;
}

// Point and unit tangent of every sample of every Bezier segment into s; 233 a tangent
// shorter than tolC. With project set the point goes into the plane's frame and the tangent,
// a direction, through the rotation only.
int echantillonne(const Segments& g, int project, double distance, Echantillons& s)
{
    int k = 0;
    for (int i = 0; i < g.nseg; i++)
        for (int j = 0; j < g.nbps; j++) {
            const double t = double(j) / (g.nbps - 1);
            double* P = s.P + 3 * k;
            double* D = s.D + 3 * k;
            pt_courbe(g.s[i], g.nbps, g.nbps - 1, nullptr, 0, 2, t, P);
            d1_courbe(g.s[i], g.nbps, g.nbps - 1, nullptr, 0, 2, t, D);
            double l = norme_3d(D);
            if (l < tolC) return 233;
            for (int c = 0; c < 3; c++) D[c] /= l;
            if (project) {
                proj_3d(1, P);
                rotproj_3d(1, D);
                l = norme_3d(D);
                if (l < tolC) return 233;
                for (int c = 0; c < 3; c++) D[c] /= l;
            }
            double* Q = s.Q + 3 * k;
            Q[0] = P[0] - distance * D[1];
            Q[1] = P[1] + distance * D[0];
            Q[2] = P[2];
            if (j + 1 < g.nbps || i + 1 == g.nseg) k++;
        }
    return 0;
}

// The m spans (4 weighted poles each) joined into one curve. Each span is scaled to start with
// the weight the span before ends with, since the joining takes the shared pole from the span
// before; the scaling leaves its curve as it is.
int joint(double* table, int m, int homogeneous, double** out_poles, int* out_npoles, int* out_degree,
          double** out_knots, int* out_nknots, int* out_kind)
{
    double prec = 1.0;
    for (int j = 0; j < m; j++) {
        double* s = table + 16 * size_t(j);
        const double f = std::fabs(s[3]) > tolmC ? prec / s[3] : 1.0;
        for (int q = 0; q < 16; q++) s[q] *= f;
        prec = s[15];
    }
    double** segs = static_cast<double**>(mallocC(unsigned(m * sizeof(double*))));
    int* nb = static_cast<int*>(mallocC(unsigned(2 * m * sizeof(int))));
    int r = segs && nb ? 0 : 83;
    if (r == 0) {
        for (int j = 0; j < m; j++) segs[j] = table + 16 * size_t(j), nb[j] = 4, nb[m + j] = 2;
        recomp_courbe(segs, m, nb, nb + m, homogeneous, out_poles, out_npoles, out_degree, out_knots, out_nknots,
                      out_kind);
    }
    if (segs) freeC(segs, unsigned(m * sizeof(double*)));
    if (nb) freeC(nb, unsigned(2 * m * sizeof(int)));
    return r;
}

}  // namespace

int offset_courbe_mem(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int project,
                      int homogeneous, int mode, double distance, double tol, double** out_poles, int* out_npoles,
                      int* out_degree, double** out_knots, int* out_nknots, int* out_kind)
{
    Segments g;
    decomp_courbe(poles, npoles, degree, knots, nknots, kind, homogeneous, mode, &g.s, &g.nseg, &g.nbps);
    if (!g.s || g.nseg < 1 || g.nbps < 2) return 1;
    const int n = g.nseg * (g.nbps - 1) + 1;
    Echantillons s(n);
    if (!s.ok()) return 83;
    int r = echantillonne(g, project, distance, s);
    if (r != 0) return r;
    int first = 0, count = 0, m = 0, genre = 0;
    double* table = nullptr;
    r = traite_collision_2d(n, s.P, s.Q, s.garde, &first, &table, &count);
    if (r != 0) return r;
    size_t taille = 16 * size_t(count - 1);
    r = calcul_poles_beziers(count, s.Q + 3 * first, s.garde + first, s.D + 3 * first, &genre, table, tol);
    if (r == 0) r = raj_courbe_traitee_2d(count, s.garde, first, &table, &m);
    if (r == 0) taille = 16 * size_t(m);
    if (r == 0) r = joint(table, m, homogeneous, out_poles, out_npoles, out_degree, out_knots, out_nknots, out_kind);
    libere_reels_co(table, taille);
    return r;
}
