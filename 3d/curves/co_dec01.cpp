// Knot insertion, decomposition of curves into Bezier segments, adaptive and chord-length
// subdivision of the segments, and recomposition of segments into one clamped curve.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "co_int.h"
#include "zvco.h"

// Doubles knot r by Boehm's insertion. The knots are shifted in place, so the array needs room for
// one more entry. new_poles must not overlap poles, because new pole i blends old poles i - 1 and
// i. With degree 2, knots 0 0 0 1 2 2 2 and r = 3, the result is P0, P1, (P1 + P2) / 2, P2, P3.
int insert_noeud(double* poles, int npoles, int degree, int kind, double* knots, int* nknots, int r,
                 double* new_poles, int* new_npoles)
{
    const int nk = *nknots;
    for (int i = nk; i >= r + 2; i--)
        knots[i] = knots[i - 1];
    knots[r + 1] = knots[r];
    const double u = knots[r];
    const int k = degree + 1;
    const int d = kind == 3 ? 3 : 4;
    for (int i = 0; i <= npoles; i++) {
        double a;
        if (i < r - k + 2)
            a = 1.0;
        else if (i > r)
            a = 0.0;
        else {
            // The knots are already shifted here, so index i + k reads what was knot i + degree
            // before the insertion. In the degree 2 example, i = 2 gives 2 - 0 and a = 1/2.
            const double dd = knots[i + k] - knots[i];
            if (dd < tolmC)
                return 1;
            a = (u - knots[i]) / dd;
        }
        for (int c = 0; c < d; c++) {
            // At i = npoles there is no old pole i to read, and at i = 0 no pole i - 1, so the
            // blend is cut down to the term that exists.
            if (a == 0.0)
                new_poles[i * d + c] = poles[(i - 1) * d + c];
            else if (i == 0)
                new_poles[c] = a * poles[c];
            else if (i == npoles)
                new_poles[i * d + c] = (1 - a) * poles[(i - 1) * d + c];
            else
                new_poles[i * d + c] = a * poles[i * d + c] + (1 - a) * poles[(i - 1) * d + c];
        }
    }
    *nknots = nk + 1;
    *new_npoles = npoles + 1;
    return 0;
}

// Pole i of the Bezier segment of span r (knots u[r - 1], u[r]) of a spline: its blossom at
// (a, ..., a, b, ..., b), degree - i arguments a = u[r - 1] and i arguments b = u[r], by de Boor
// with one parameter a level. The segment is the one that knot insertion up to multiplicity
// degree would give; false on a knot gap below tolmC.
bool segment_bezier_co(const double* poles, int degree, const double* u, int r, int d, double* seg)
{
    const int k = degree + 1;
    std::vector<double> q((size_t)k * d);
    for (int i = 0; i <= degree; i++) {
        // The degree + 1 poles that act on span r start at r - k, so r must be at least k. Knots r
        // - degree to r + degree - 1 are read.
        std::memcpy(q.data(), poles + (size_t)(r - k) * d, sizeof(double) * k * d);
        for (int lv = 1; lv <= degree; lv++) {
            const double t = lv <= degree - i ? u[r - 1] : u[r];
            // Going down in j keeps q[j - 1] at the previous level until it has been used; going
            // up would mix two levels.
            for (int j = degree; j >= lv; j--) {
                const double a = u[r + j - k], b = u[r + j - lv];
                if (b - a < tolmC)
                    return false;
                const double al = (t - a) / (b - a);
                for (int c = 0; c < d; c++)
                    q[(size_t)j * d + c] = al * q[(size_t)j * d + c] + (1 - al) * q[(size_t)(j - 1) * d + c];
            }
        }
        // After the last level the blossom value sits in the last row. For degree 2, knots 0 0 0 1
        // 2 2 2, r = 3 and i = 2, that row is (P1 + P2) / 2, the same pole that insertion gives.
        std::memcpy(seg + (size_t)i * d, q.data() + (size_t)degree * d, sizeof(double) * d);
    }
    return true;
}

int produit_vectoriel(double* a, double* b, double* out)
{
    // The three components are held in locals first, so out may be the same array as a or b.
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return 0;
}

namespace {

// Pole i in Cartesian form (rational poles divided by their weight).
void cartesien_co(const double* poles, int i, int rational, double* p)
{
    const int d = rational ? 4 : 3;
    const double w = rational ? poles[i * d + 3] : 1.0;
    for (int c = 0; c < 3; c++)
        p[c] = rational ? poles[i * d + c] / w : poles[i * d + c];
}

// Returns 1 for a vector shorter than tolmC and then leaves out as it was, though length is still
// set. variation relies on this to carry the last good normal forward.
int vecteur_norme(const double* v, double* out, double* length)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    *length = l;
    if (l < tolmC)
        return 1;
    for (int c = 0; c < 3; c++)
        out[c] = v[c] / l;
    return 0;
}

// Inflection count of the control polygon, else 1 when its last turn sharper than a right angle
// is not null, else 0.
int variation(const double* poles, int npoles, int rational, int* flag)
{
    *flag = 0;
    if (npoles < 4)
        return 0;
    std::vector<double> p((size_t)npoles * 3), v((size_t)(npoles - 1) * 3), nrm((size_t)(npoles - 2) * 3, 0.0);
    for (int i = 0; i < npoles; i++)
        cartesien_co(poles, i, rational, &p[3 * i]);
    for (int i = 0; i + 1 < npoles; i++)
        for (int c = 0; c < 3; c++)
            v[3 * i + c] = p[3 * (i + 1) + c] - p[3 * i + c];
    double last[3] = {0, 0, 0};
    for (int i = 0; i + 2 < npoles; i++) {
        double x[3], l;
        produit_vectoriel(&v[3 * i], &v[3 * (i + 1)], x);
        if (vecteur_norme(x, last, &l) != 0) {
            // keeps the normal before
        }
        // A turn with no normal of its own takes the one before it. Normals +z, none, -z are
        // stored as +z, +z, -z, so the reversal after a straight stretch is still found.
        std::memcpy(&nrm[3 * i], last, sizeof last);
    }
    int count = 0;
    for (int i = 1; i <= npoles - 3; i++) {
        // Two unit normals are opposite when their sum vanishes in x, y and z. A planar S of four
        // poles has normals +z and -z and counts one inflection.
        bool reverses = true;
        for (int c = 0; c < 3; c++)
            reverses = reverses && std::fabs(nrm[3 * (i - 1) + c] + nrm[3 * i + c]) < tolmC;
        count += reverses;
    }
    if (count) {
        *flag = count;
        return 0;
    }
    double stored = 0.0;
    for (int i = 0; i + 2 < npoles; i++) {
        double a = 0.0;
        int n = 0;
        if (!determine_angle(&p[3 * i], &p[3 * (i + 2)], &p[3 * (i + 1)], &a, &n))
            a = 0.0;
        // The value is overwritten, not maximised, so the last angle below the limit decides.
        // Angles 0.5 then 0 leave the flag at 0, and a failed call enters as 0.
        if (std::fabs(a) < piC / 2)
            stored = std::fabs(a);
    }
    *flag = stored > 0 ? 1 : 0;
    return 0;
}

// Chord-length parameters of the polygon; 1 on a weight below tolmC. A polygon of no length
// gets equal steps.
int nombre_decoupe(const double* poles, int npoles, int rational, double* params)
{
    std::vector<double> acc(npoles, 0.0);
    for (int i = 1; i < npoles; i++) {
        if (rational && (std::fabs(poles[4 * i + 3]) < tolmC || std::fabs(poles[4 * (i - 1) + 3]) < tolmC))
            return 1;
        double a[3], b[3];
        cartesien_co(poles, i - 1, rational, a);
        cartesien_co(poles, i, rational, b);
        acc[i] = acc[i - 1] + std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                        (b[2] - a[2]) * (b[2] - a[2]));
    }
    const double total = acc[npoles - 1];
    // Chords of length 1 and 3 give the parameters 0, 0.25 and 1.
    for (int i = 0; i < npoles; i++)
        params[i] = total > 0 ? acc[i] / total : (double)i / (npoles - 1);
    params[0] = 0.0;
    params[npoles - 1] = 1.0;
    return 0;
}

// Halvings stop at this depth whatever the polygon says: 2^20 pieces of a segment at most.
constexpr int PROFONDEUR_MAX_CO = 20;

// Appends to `pieces` the halves of `poles` (taken over) while they inflect or turn sharply
// and are long enough.
void mult_subdiv(double* poles, int npoles, int type, double ratio, double total, std::vector<double*>& pieces,
                 int depth)
{
    int flag = 0;
    double len = 0;
    variation(poles, npoles, type - 1, &flag);
    longueur_polygone(poles, npoles, type - 1, &len);
    // The length test compares a piece with the polygon of the whole segment it came from, not
    // with its parent. With ratio 0.125, a piece shorter than an eighth of that total is kept as
    // it is.
    if (flag <= 0 || len < ratio * total || depth >= PROFONDEUR_MAX_CO) {
        pieces.push_back(poles);
        return;
    }
    double *l = nullptr, *r = nullptr;
    // On success the call has released poles and the halves replace it. On failure poles is still
    // owned here, so it is kept undivided.
    if (subdivise_poly(poles, npoles, type, &l, &r, 0.5) != 0 || !l || !r) {
        pieces.push_back(poles);
        return;
    }
    // Left before right keeps the pieces in the order they follow along the curve.
    mult_subdiv(l, npoles, type, ratio, total, pieces, depth + 1);
    mult_subdiv(r, npoles, type, ratio, total, pieces, depth + 1);
}

// Splits each entry of `pieces` at the chord-length parameters of its polygon, freeing it.
bool coupe_cordes_co(std::vector<double*>& pieces, int nbps, int rational)
{
    const int d = rational ? 4 : 3;
    std::vector<double*> out;
    std::vector<double> params(nbps);
    for (double* seg : pieces) {
        nombre_decoupe(seg, nbps, rational, params.data());
        for (int j = 0; j + 1 < nbps; j++) {
            double* q = nullptr;
            int nq = 0;
            if (reparam_courbe(seg, nbps, params[j], params[j + 1], rational + 1, &q, &nq) != 0) {
                // Only the new pieces are released. The entries of pieces are untouched, so the
                // caller still owns a complete set after false.
                for (double* o : out)
                    libere_reels_co(o, (size_t)nbps * d);
                return false;
            }
            out.push_back(q);
        }
    }
    // The sources are freed only once every cut has succeeded, which is what makes the early
    // return above possible.
    for (double* seg : pieces)
        libere_reels_co(seg, (size_t)nbps * d);
    pieces.swap(out);
    return true;
}

// Takes over poles and appends what it becomes to pieces, in curve order. total is measured once
// here so that every halving is judged against the same length.
void exec_mult_subdiv(int mode, double* poles, int npoles, int type, double ratio, std::vector<double*>& pieces)
{
    std::vector<double*> mine;
    double total = 0;
    longueur_polygone(poles, npoles, type - 1, &total);
    mult_subdiv(poles, npoles, type, ratio, total, mine, 0);
    // The chord cut turns a piece into npoles - 1 pieces, so it runs only if the resulting count
    // stays within 1 / ratio. With four poles and ratio 0.125, two pieces become 6, within 8, but
    // three would give 9 and are left. If the cut fails, mine is still whole.
    if (mode == 2 && (double)mine.size() * (npoles - 1) <= 1 / ratio)
        coupe_cordes_co(mine, npoles, type - 1);
    pieces.insert(pieces.end(), mine.begin(), mine.end());
}

// A table of mallocC pointers holding the entries of v; null when it cannot be had.
double** table_co(const std::vector<double*>& v)
{
    auto** t = static_cast<double**>(mallocC((unsigned)(v.size() * sizeof(double*))));
    if (t)
        std::memcpy(t, v.data(), v.size() * sizeof(double*));
    return t;
}

}  // namespace

// Splits a Bezier segment at its middle by de Casteljau; the last argument is not used. Success
// frees poles and hands over two new arrays, while a return of 1 leaves poles with the caller.
// Type 1 has three doubles a pole and type 2 has four, with the weight averaged like the
// coordinates.
int subdivise_poly(double* poles, int npoles, int type, double** left, double** right, double)
{
    if (type != 1 && type != 2)
        return 1;
    const int d = type + 2;
    const size_t len = (size_t)npoles * d;
    double* l = copie_reels_co(poles, len);
    double* r = copie_reels_co(poles, len);
    if (!l || !r) {
        libere_reels_co(l, len);
        libere_reels_co(r, len);
        return 1;
    }
    const int n = npoles;
    // Each pass averages neighbours from the end down, so l[j] stops changing after j passes and
    // the left half is built in place. Values 0, 4, 0 become 0, 2, 2.
    for (int i = 0; i <= n - 2; i++)
        for (int j = n - 1; j >= i + 1; j--)
            for (int c = 0; c < d; c++)
                l[j * d + c] = (l[j * d + c] + l[(j - 1) * d + c]) / 2;
    // The mirror image, running upwards: 0, 4, 0 becomes 2, 2, 0, whose first pole equals the last
    // pole of the left half.
    for (int i = 1; i <= n - 1; i++)
        for (int j = 0; j <= n - 1 - i; j++)
            for (int c = 0; c < d; c++)
                r[j * d + c] = (r[j * d + c] + r[(j + 1) * d + c]) / 2;
    libere_reels_co(poles, len);
    *left = l;
    *right = r;
    return 0;
}

// Sums the chords between Cartesian poles, so weights are divided out first. A single pole gives
// 0.
int longueur_polygone(double* poles, int npoles, int rational, double* length)
{
    *length = 0.0;
    for (int i = 1; i < npoles; i++) {
        double a[3], b[3];
        cartesien_co(poles, i - 1, rational, a);
        cartesien_co(poles, i, rational, b);
        *length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    }
    return 0;
}

// Replaces every segment by its nbps - 1 chord-length pieces and updates the table and the count.
int nbpt_subdiv(double*** segments, int nbps, int rational, int* nseg)
{
    // The cut works on a copy of the pointers, so if it fails *segments and *nseg still describe
    // the old segments.
    std::vector<double*> pieces(*segments, *segments + *nseg);
    const int old = *nseg;
    if (!coupe_cordes_co(pieces, nbps, rational))
        return 1;
    double** t = table_co(pieces);
    if (!t) {
        for (double* p : pieces)
            libere_reels_co(p, (size_t)nbps * (rational ? 4 : 3));
        return 1;
    }
    freeC(*segments, (unsigned)(old * sizeof(double*)));
    *segments = t;
    *nseg = (int)pieces.size();
    return 0;
}

// Returns 1 on success and 0 on failure, the reverse of most functions here. Kinds 1 and 2 are
// taken as one Bezier segment, without reading degree or knots; kinds 3 and 4 are cut at their
// knots. The input poles are copied, never taken over. Mode 0 stops there, any other mode
// subdivides, and mode 2 may add the chord cut.
int decomp_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int homogeneous,
                  int mode, double*** segments, int* nseg, int* nbps)
{
    if (kind < 1 || kind > 4)
        return 0;
    const int din = dim_pole_co(kind);
    const int dout = (kind == 2 || kind == 4 || homogeneous) ? 4 : 3;
    std::vector<double*> pieces;
    int per = 0;
    auto copie_segment = [&](const double* src, int n) -> bool {
        double* s = alloue_reels_co((size_t)n * dout);
        if (!s)
            return false;
        for (int i = 0; i < n; i++) {
            std::memcpy(s + (size_t)i * dout, src + (size_t)i * din, sizeof(double) * din);
            // A pole without a weight gets weight 1 when the output is homogeneous.
            if (dout > din)
                s[(size_t)i * dout + 3] = 1.0;
        }
        pieces.push_back(s);
        return true;
    };
    bool ok = true;
    if (kind <= 2) {
        per = npoles;
        ok = copie_segment(poles, npoles);
    } else {
        // Each segment straight from its span: the poles that inserting every interior knot up to
        // multiplicity degree gives, at the cost of one span each.
        per = degree + 1;
        std::vector<double> seg((size_t)per * din);
        // The bounds skip the clamped ends and keep the knots read by segment_bezier_co in range.
        // Degree 2 with 7 knots visits r = 3 and 4.
        for (int r = degree + 1; r < nknots - degree && ok; r++) {
            // A repeated knot gives a span of no length, which has no segment.
            if (std::fabs(knots[r] - knots[r - 1]) <= tolmC)
                continue;
            ok = segment_bezier_co(poles, degree, knots, r, din, seg.data()) && copie_segment(seg.data(), per);
        }
    }
    if (ok && mode != 0) {
        const int type = dout == 4 ? 2 : 1;
        const double ratio = 0.5 / per;
        std::vector<double*> all;
        for (double* s : pieces)
            exec_mult_subdiv(mode, s, per, type, ratio, all);
        // The old pointers were taken over by exec_mult_subdiv, so they are dropped here without
        // being freed.
        pieces.swap(all);
    }
    double** t = ok ? table_co(pieces) : nullptr;
    if (!t) {
        for (double* s : pieces)
            libere_reels_co(s, (size_t)per * dout);
        *segments = nullptr;
        *nseg = 0;
        *nbps = 0;
        return 0;
    }
    *segments = t;
    *nseg = (int)pieces.size();
    *nbps = per;
    return 1;
}

// Joins Bezier segments, raised to the largest pole count m, into one spline of degree m - 1. The
// outputs are written only on success, and the input segments stay with the caller.
int recomp_courbe(double** segments, int nseg, int* counts, int* kinds, int rational, double** out_poles,
                  int* out_npoles, int* out_degree, double** out_knots, int* out_nknots, int* out_kind)
{
    bool rat = rational != 0;
    int m = 0;
    for (int s = 0; s < nseg; s++) {
        rat = rat || kinds[s] == 2;
        m = std::max(m, counts[s]);
    }
    const int d = rat ? 4 : 3;
    std::vector<double*> raised(nseg, nullptr);
    int res = 0;
    for (int s = 0; s < nseg && res == 0; s++)
        res = insere_poles_bezier(kinds[s] == 2, segments[s], &raised[s], counts[s], m);
    const int np = nseg * (m - 1) + 1;
    // This equals np + m, poles plus degree plus one. Two segments of four poles give 7 poles and
    // 11 knots: 0 four times, 0.5 three times, 1 four times.
    const int nk = (nseg + 1) * m - nseg + 1;
    double* p = res == 0 ? alloue_reels_co((size_t)np * d) : nullptr;
    double* k = res == 0 ? alloue_reels_co((size_t)nk) : nullptr;
    if (res == 0 && (!p || !k))
        res = 1;
    if (res == 0) {
        int at = 0;
        for (int s = 0; s < nseg; s++) {
            const int ds = kinds[s] == 2 ? 4 : 3;
            // Later segments skip their first pole, which is taken to coincide with the last pole
            // of the segment before.
            for (int i = s == 0 ? 0 : 1; i < m; i++, at++) {
                std::memcpy(p + (size_t)at * d, raised[s] + (size_t)i * ds, 3 * sizeof(double));
                if (d == 4)
                    p[(size_t)at * d + 3] = ds == 4 ? raised[s][(size_t)i * ds + 3] : 1.0;
            }
        }
        int i = 0;
        for (int j = 0; j < m; j++)
            k[i++] = 0.0;
        // Inner knots are evenly spaced whatever the segment lengths, and repeated degree times so
        // that each segment keeps its own Bezier poles.
        for (int s = 1; s < nseg; s++)
            for (int j = 0; j < m - 1; j++)
                k[i++] = (double)s / nseg;
        for (int j = 0; j < m; j++)
            k[i++] = 1.0;
        *out_poles = p;
        *out_npoles = np;
        *out_degree = m - 1;
        *out_knots = k;
        *out_nknots = nk;
        *out_kind = rat ? 4 : 3;
    } else {
        libere_reels_co(p, (size_t)np * d);
        libere_reels_co(k, (size_t)nk);
    }
    // The raised copies are temporary and go on both paths; entries after a failed raise are still
    // null.
    for (int s = 0; s < nseg; s++)
        if (raised[s])
            libere_reels_co(raised[s], (size_t)m * (kinds[s] == 2 ? 4 : 3));
    return res;
}
