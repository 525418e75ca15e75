// Reference patch lists of the supports, the engine's result arrays, and the result traces made
// from them: thinned, rid of degenerate iso traces and chained into the longest curves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "su_cal_f.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "zvsu.h"

// The surface commands' tolerances: in the parameter square, and in model space.
double epsuv = 0.001;
double epsxyz = 0.1;

namespace {

// Null means either a failed allocation or n <= 0; callers that accept an empty size must test n
// as well.
template <typename T>
T* prend(int n)
{
    return n > 0 ? static_cast<T*>(mallocC((unsigned)(n * sizeof(T)))) : nullptr;
}

// n must be the count given to prend, because freeC takes the size. Null and empty arrays are
// passed over, as prend made nothing for them.
template <typename T>
void rend(T* p, int n)
{
    if (p && n > 0) freeC(p, (unsigned)(n * sizeof(T)));
}

// Doubles per point: 3 for cas 0, 12 for cas 1. The last three, at offset 9 * cas, are the
// position used for distances and end points.
int largeur(int cas) { return 9 * cas + 3; }

double distance3(const double* a, const double* b) { return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])); }

// Every leaf of one branch table back to the allocator with the engine's sizes.
void rend_feuille(int cas, int n, int* nbp, double** pts, double** tgt, double** uv1, double** uv2)
{
    // The block sizes follow from nbp[m], so nbp itself is released only after this loop. A joint
    // has a single parameter array and passes uv2 null.
    for (int m = 0; m < n; m++) {
        const int p = nbp[m];
        if (pts && pts[m]) freeC(pts[m], mtl_taille_points(p, cas));
        if (tgt && tgt[m]) freeC(tgt[m], mtl_taille_tangentes(p));
        if (uv1 && uv1[m]) freeC(uv1[m], mtl_taille_uv(p));
        if (uv2 && uv2[m]) freeC(uv2[m], mtl_taille_uv(p));
    }
    if (nbp) freeC(nbp, mtl_taille_nbp(n));
    for (double** t : {pts, tgt, uv1, uv2})
        if (t) freeC(t, mtl_taille_branches(n));
}

// The four levels [a][b][c][d] of leaves T, the leaves zero; null when an allocation fails.
template <typename T>
T**** niveaux(int a, int b, int c, int d)
{
    T**** t = prend<T***>(a);
    if (!t) return nullptr;
    // Each level is nulled before it is filled, so that the unwinding below can tell what was
    // allocated from what was not.
    for (int i = 0; i < a; i++) t[i] = nullptr;
    bool ok = true;
    for (int i = 0; i < a && ok; i++) {
        t[i] = prend<T**>(b);
        ok = t[i] != nullptr;
        for (int j = 0; ok && j < b; j++) t[i][j] = nullptr;
        for (int j = 0; ok && j < b; j++) {
            t[i][j] = prend<T*>(c);
            ok = t[i][j] != nullptr;
            for (int k = 0; ok && k < c; k++) t[i][j][k] = nullptr;
            for (int k = 0; ok && k < c; k++) {
                t[i][j][k] = prend<T>(d);
                ok = t[i][j][k] != nullptr;
                // A zero leaf is a branch count of 0 or a null pointer, so a table that was never
                // filled can be released as it is.
                if (ok) std::memset(static_cast<void*>(t[i][j][k]), 0, (size_t)d * sizeof(T));
            }
        }
    }
    if (ok) return t;
    // Allocation stopped at the first failure, so the first null at a level ends the filled part.
    // Inside the innermost array nulls may remain, and rend ignores them.
    for (int i = 0; i < a && t[i]; i++) {
        for (int j = 0; j < b && t[i][j]; j++) {
            for (int k = 0; k < c; k++) rend(t[i][j][k], d);
            rend(t[i][j], c);
        }
        rend(t[i], b);
    }
    rend(t, a);
    return nullptr;
}

// Two levels [a][b] of leaves T, the leaves zero; null when an allocation fails.
template <typename T>
T** deux_niveaux(int a, int b)
{
    T** t = prend<T*>(a);
    if (!t && a > 0) return nullptr;
    for (int i = 0; i < a; i++) {
        t[i] = prend<T>(b);
        // With b = 0 a null row is normal. Otherwise rows 0 to i - 1 are complete and are given
        // back before the outer array.
        if (!t[i] && b > 0) {
            for (int k = 0; k < i; k++) rend(t[k], b);
            rend(t, a);
            return nullptr;
        }
        if (b > 0) std::memset(static_cast<void*>(t[i]), 0, (size_t)b * sizeof(T));
    }
    return t;
}

template <typename T>
void rend_deux(T** t, int a, int b)
{
    if (!t) return;
    for (int i = 0; i < a; i++) rend(t[i], b);
    rend(t, a);
}

template <typename T>
void rend_niveaux(T**** t, int a, int b, int c, int d)
{
    if (!t) return;
    for (int i = 0; i < a; i++) {
        for (int j = 0; j < b; j++) {
            for (int k = 0; k < c; k++) rend(t[i][j][k], d);
            rend(t[i][j], c);
        }
        rend(t[i], b);
    }
    rend(t, a);
}

// Distance thinning: a run of points close to its reference keeps its last point, the first point
// of the branch is always kept. pts holds 2 numbers a point in the parameter spaces, else 9k + 3.
int trie_reference_longueur(int cas, int espace, const double* pts, int n, double* longueurs, int* garde,
                            int* nb_garde)
{
    // In space 0 the distance is taken between positions, behind the 9 * cas leading numbers; in a
    // parameter space between the (u, v) pairs.
    const int w = espace == 0 ? largeur(cas) : 2, o = espace == 0 ? 9 * cas : 0;
    const double tol = espace == 0 ? tolC : epsuv;
    for (int i = 0; i < n; i++) garde[i] = 1;
    if (n > 0) longueurs[0] = 0;
    int ref = 0;
    for (int i = 1; i < n; i++) {
        const double* a = pts + (size_t)i * w + o;
        const double* r = pts + (size_t)ref * w + o;
        double pa[2] = {a[0], a[1]}, pr[2] = {r[0], r[1]};
        const double d = espace == 0 ? distance3(a, r) : dist_2pts_uv(pa, pr);
        longueurs[i] = d;
        // The reference moves only when a point is far enough; a close point drops its predecessor
        // instead of itself, except point 1, as point 0 must stay. With u = 0, 0.0005, 0.0008, 0.5
        // and a tolerance of 0.001, i = 1 and i = 2 both clear garde[1], and points 0, 2 and 3 are
        // kept.
        if (d > tol)
            ref = i;
        else
            garde[i == 1 ? 1 : i - 1] = 0;
    }
    *nb_garde = 0;
    for (int i = 0; i < n; i++) *nb_garde += garde[i];
    return 0;
}

// Chord thinning on the positions, or on the starts of the section arcs for blend points.
int trie_reference_fleche(int cas, const double* pts, int n, int* garde, double tol, int* nb_garde)
{
    // Points of cas 0 are already packed by threes. Wider ones have their first three numbers
    // gathered: for cas 1, numbers 0 to 2, 12 to 14, 24 to 26 and so on.
    if (cas == 0) return trie_liste_pts_fleche(pts, n, tol, garde, nb_garde);
    std::vector<double> debuts((size_t)3 * n);
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) debuts[(size_t)3 * i + k] = pts[(size_t)largeur(cas) * i + k];
    return trie_liste_pts_fleche(debuts.data(), n, tol, garde, nb_garde);
}

// Releases the arrays but not the record. The sizes come from nbp, which must therefore still be
// the allocated count; afterwards the trace is empty and a second call does nothing.
void libere_trace(t_intersur* t, int cas)
{
    if (!t) return;
    rend(t->pt, t->nbp * largeur(cas));
    rend(t->tg, t->nbp * 3);
    rend(t->u1, t->nbp * 2);
    rend(t->u2, t->nbp * 2);
    t->pt = t->tg = t->u1 = t->u2 = nullptr;
    t->nbp = 0;
}

// The kept points of a source into the trace's own arrays; false when an allocation fails.
bool remplit(t_intersur* t, int cas, int n, const int* garde, int nb, const double* pt, const double* tg,
             const double* u1, const double* u2)
{
    // The array pointers are overwritten, so t must not own arrays on entry. nb must equal the
    // number of nonzero entries in garde, since the copy loop below is bounded by garde alone.
    const int w = largeur(cas);
    t->pt = prend<double>(nb * w), t->tg = prend<double>(nb * 3);
    t->u1 = prend<double>(nb * 2), t->u2 = prend<double>(nb * 2);
    // Set before the test because libere_trace computes its sizes from it when only some arrays
    // were obtained.
    t->nbp = nb;
    // No kept point is not a failure: the trace is then empty, with four null arrays.
    if (nb > 0 && !(t->pt && t->tg && t->u1 && t->u2)) {
        libere_trace(t, cas);
        return false;
    }
    int q = 0;
    for (int i = 0; i < n; i++) {
        if (!garde[i]) continue;
        std::memcpy(t->pt + (size_t)q * w, pt + (size_t)i * w, sizeof(double) * w);
        std::memcpy(t->tg + (size_t)q * 3, tg + (size_t)i * 3, sizeof(double) * 3);
        std::memcpy(t->u1 + (size_t)q * 2, u1 + (size_t)i * 2, sizeof(double) * 2);
        std::memcpy(t->u2 + (size_t)q * 2, u2 + (size_t)i * 2, sizeof(double) * 2);
        q++;
    }
    return true;
}

// Compares the four patch indexes themselves and not the code c, in which an index above 9 runs
// into the next digit.
bool meme_paire(const t_intersur* a, const t_intersur* b)
{
    for (int k = 0; k < 4; k++)
        if (a->paire[k] != b->paire[k]) return false;
    return true;
}

bool pres(const double* a, const double* b)
{
    double x[2] = {a[0], a[1]}, y[2] = {b[0], b[1]};
    return dist_2pts_uv(x, y) < epsuv;
}

// The iso form of a trace's parameter line on one surface; an empty form when it cannot be made.
std::vector<double> forme_iso(const t_intersur* t, int s)
{
    int nb = 0;
    double* r = nullptr;
    std::vector<double> f;
    // Simplified but, with sens 0, not closed. A straight iso line comes back as its two ends,
    // each doubled: (0, 0), (0.5, 0), (1, 0) gives (0, 0), (0, 0), (1, 0), (1, 0), which is 8
    // numbers.
    if (iso_ferme_uv(t->nbp, s == 1 ? t->u1 : t->u2, 1, 0, &nb, &r) != 0) return f;
    f.assign(r, r + 2 * nb);
    if (nb > 0) freeC(r, (unsigned)(nb * 2 * sizeof(double)));
    return f;
}

// Whether A's iso form, one doubled segment P, lies along the iso form Q of another trace.
bool segment_sur(const std::vector<double>& p, const std::vector<double>& q)
{
    const int n = (int)q.size() / 2;
    // P's points are doubled, so points 0 and 2 are its two ends.
    const double* P0 = &p[0];
    const double* P2 = &p[4];
    auto Q = [&](int m) { return &q[(size_t)2 * m]; };
    for (int m = 0; m + 1 < n; m++) {
        if (!(pres(P0, Q(m)) && pres(P0, Q(m + 1)))) continue;
        // Once P's start is found as a doubled point at m and m + 1, its other end is sought in
        // the neighbouring pair: points m - 2 and m - 1 for sens -1, points m + 2 and m + 3 for
        // sens 1.
        int sens = 0;
        if (m > 0 && pres(P2, Q(m - 1))) sens = -1;
        if (m + 2 < n - 1 && pres(P2, Q(m + 2))) sens = 1;
        if (sens == -1 && m >= 2 && pres(P2, Q(m - 2))) return true;
        if (sens == 1 && m + 3 < n - 1 && pres(P2, Q(m + 3))) return true;
    }
    return false;
}

// Traces that only retrace, along an iso line, a part of another trace are dropped; the array is
// replaced by the survivors in their order (one slot more), the others freed.
void supprime_courbes_nulles_iso(int cas, int espace, t_intersur*** tab, int* n)
{
    t_intersur** t = *tab;
    std::vector<int> garde1(*n, 1), garde2(*n, 1);
    for (int s = 1; s <= 2; s++) {
        if (espace != 0 && espace != s) continue;
        std::vector<int>& g = s == 1 ? garde1 : garde2;
        std::vector<std::vector<double>> formes(*n);
        for (int i = 0; i < *n; i++) {
            formes[i] = forme_iso(t[i], s);
            if (espace != 0) {
                // At least one element, so that data() is a usable pointer even for a trace
                // without points.
                std::vector<double> l(std::max(1, t[i]->nbp));
                std::vector<int> k(std::max(1, t[i]->nbp));
                int nb = 0;
                trie_reference_longueur(cas, s, s == 1 ? t[i]->u1 : t[i]->u2, t[i]->nbp, l.data(), k.data(), &nb);
                if (nb < 2) g[i] = 0;
            }
        }
        for (int a = 0; a < *n; a++) {
            const std::vector<double>& p = formes[a];
            // Only a form of exactly four points, doubled two by two, is a candidate. A trace
            // already dropped neither is tested again nor can justify dropping another, so two
            // traces lying on each other do not both vanish.
            if (!g[a] || p.size() != 8) continue;
            if (!(pres(&p[0], &p[2]) && pres(&p[4], &p[6]))) continue;
            for (int b = 0; b < *n && g[a]; b++)
                if (b != a && g[b] && formes[b].size() > 6 && segment_sur(p, formes[b])) g[a] = 0;
        }
    }
    t_intersur** r = prend<t_intersur*>(*n + 1);
    // Without the new array nothing has been released yet, and the caller's traces stay as they
    // were.
    if (!r) return;
    int k = 0;
    for (int i = 0; i < *n; i++) {
        // In space 0 a trace goes only when it is degenerate on both surfaces; in a parameter
        // space that surface alone decides.
        const bool vit = espace == 1 ? garde1[i] : espace == 2 ? garde2[i] : (garde1[i] || garde2[i]);
        if (vit) {
            r[k++] = t[i];
        } else {
            libere_trace(t[i], cas);
            rend(t[i], 1);
        }
    }
    for (int i = k; i <= *n; i++) r[i] = nullptr;
    rend(t, *n + 1);
    *tab = r;
    *n = k;
}

// Leaves in *s the cosine between the tangents, negated when inverse is set, and accepts angles up
// to about 90 degrees. For (1, 0, 0) and (1, 1, 0) it is 0.707; for (1, 0, 0) and (-1, 0, 0) it is
// 1 with inverse and refused without. A tangent shorter than tolC has no usable direction and is
// refused.
bool test_angle_courbe(bool inverse, const double* t1, const double* t2, double* s)
{
    const double l1 = std::sqrt(t1[0] * t1[0] + t1[1] * t1[1] + t1[2] * t1[2]);
    const double l2 = std::sqrt(t2[0] * t2[0] + t2[1] * t2[1] + t2[2] * t2[2]);
    if (l1 < tolC || l2 < tolC) return false;
    *s = (t1[0] * t2[0] + t1[1] * t2[1] + t1[2] * t2[2]) / (l1 * l2);
    if (inverse) *s = -*s;
    return *s >= -tolC;
}

// Reads the stored end fields, so maj_extremites must have run since the points last changed. The
// parameter tolerance is half the one used for joining.
bool courbe_fermee(int espace, t_intersur* t)
{
    if (espace == 0) return distance3(t->deb, t->fin) < epsxyz;
    return espace == 1 ? dist_2pts_uv(t->u1d, t->u1f) < epsuv / 2 : dist_2pts_uv(t->u2d, t->u2f) < epsuv / 2;
}

// Tests whether B can be joined at one end of A. On entry a->inv selects that end, 1 for the start
// and any other value for the end. On success b->inv tells which end of B touches it: 2 for its
// start, 1 for its end.
bool validite_continuite(int espace, t_intersur* a, t_intersur* b, double* s)
{
    const bool debut = a->inv == 1;
    if (espace != 0) {
        *s = 0;
        const double* bout = espace == 1 ? (debut ? a->u1d : a->u1f) : (debut ? a->u2d : a->u2f);
        const double* bd = espace == 1 ? b->u1d : b->u2d;
        const double* bf = espace == 1 ? b->u1f : b->u2f;
        if (pres(bout, bd)) {
            b->inv = 2;
            return true;
        }
        if (pres(bout, bf)) {
            b->inv = 1;
            return true;
        }
        return false;
    }
    const double* p = debut ? a->deb : a->fin;
    // Two starts or two ends that meet need opposite tangents, since one curve will be walked
    // backwards; a start meeting an end needs tangents of like direction. Hence debut for B's
    // start and !debut for B's end.
    const double* t = debut ? a->tgd : a->tgf;
    // From A's start both joins turn B's direction against A's; from its end, along it.
    if (distance3(p, b->deb) < epsxyz && test_angle_courbe(debut, t, b->tgd, s)) {
        b->inv = 2;
        return true;
    }
    if (distance3(p, b->fin) < epsxyz && test_angle_courbe(!debut, t, b->tgf, s)) {
        b->inv = 1;
        return true;
    }
    return false;
}

// Copies a trace whole into a fresh record; false when an allocation fails.
bool copie_trace(int cas, const t_intersur* a, t_intersur* r)
{
    *r = *a;
    // The assignment brought A's pointers along; they are cleared so that the two records do not
    // share arrays.
    r->pt = r->tg = r->u1 = r->u2 = nullptr;
    std::vector<int> tous(std::max(1, a->nbp), 1);
    if (!remplit(r, cas, a->nbp, tous.data(), a->nbp, a->pt, a->tg, a->u1, a->u2)) return false;
    maj_extremites(cas, r);
    return true;
}

// A's points, reversed when it joins by its start, then B's without the joining point.
bool ajoute_structure_courbe(int cas, t_intersur* a, t_intersur* b)
{
    // The joining point is stored once: 4 points and 3 points make 6.
    const int w = largeur(cas), n = a->nbp + b->nbp - 1;
    t_intersur m = *a;
    m.pt = prend<double>(n * w), m.tg = prend<double>(n * 3), m.u1 = prend<double>(n * 2), m.u2 = prend<double>(n * 2);
    m.nbp = n;
    if (!(m.pt && m.tg && m.u1 && m.u2)) {
        // m.nbp is already n, so the arrays that were obtained go back with the right size. A and
        // B are untouched.
        libere_trace(&m, cas);
        return false;
    }
    int q = 0;
    auto pose = [&](const t_intersur* s, int i, bool envers) {
        std::memcpy(m.pt + (size_t)q * w, s->pt + (size_t)i * w, sizeof(double) * w);
        // A curve walked backwards runs against its stored tangents, so they change sign along
        // with the order.
        for (int k = 0; k < 3; k++) m.tg[3 * q + k] = envers ? -s->tg[3 * i + k] : s->tg[3 * i + k];
        std::memcpy(m.u1 + 2 * q, s->u1 + 2 * i, sizeof(double) * 2);
        std::memcpy(m.u2 + 2 * q, s->u2 + 2 * i, sizeof(double) * 2);
        q++;
    };
    // ine = 1 means A joins by its start and is reversed to bring that point last. inr = 1 means
    // B's end touches, so B is read backwards from its last point but one.
    const bool a_envers = a->ine == 1, b_envers = a->inr == 1;
    for (int i = 0; i < a->nbp; i++) pose(a, a_envers ? a->nbp - 1 - i : i, a_envers);
    if (b_envers)
        for (int i = b->nbp - 2; i >= 0; i--) pose(b, i, true);
    else
        for (int i = 1; i < b->nbp; i++) pose(b, i, false);
    // A's old arrays were the source of the copy above and can go only now.
    libere_trace(a, cas);
    a->pt = m.pt, a->tg = m.tg, a->u1 = m.u1, a->u2 = m.u2, a->nbp = n;
    // The next search for a partner works on the stored ends, which have just moved.
    maj_extremites(cas, a);
    // Marks B as absorbed. Its arrays stay with its own record and are released with the other
    // copies.
    b->bit = 1;
    return true;
}

}  // namespace

double dist_2pts_u(double* a, double* b) { return std::fabs(a[0] - b[0]); }
double dist_2pts_v(double* a, double* b) { return std::fabs(a[1] - b[1]); }
// The larger of the two differences, not the Euclidean length: with differences of 0.0008 and
// 0.0009 the distance is 0.0009, below epsuv, where the length would be about 0.0012.
double dist_2pts_uv(double* a, double* b) { return std::max(dist_2pts_u(a, b), dist_2pts_v(a, b)); }

// Refreshes the end positions, tangents and parameters from the arrays, and has to follow any
// change of them. A trace without points keeps its old fields. For cas 1 and 5 points the end
// position starts at 4 * 12 + 9 = 57.
int maj_extremites(int cas, t_intersur* t)
{
    if (t->nbp <= 0) return 0;
    const int w = largeur(cas), l = t->nbp - 1;
    std::memcpy(t->deb, t->pt + 9 * cas, sizeof t->deb);
    std::memcpy(t->fin, t->pt + (size_t)l * w + 9 * cas, sizeof t->fin);
    std::memcpy(t->tgd, t->tg, sizeof t->tgd);
    std::memcpy(t->tgf, t->tg + 3 * l, sizeof t->tgf);
    std::memcpy(t->u1d, t->u1, sizeof t->u1d);
    std::memcpy(t->u1f, t->u1 + 2 * l, sizeof t->u1f);
    std::memcpy(t->u2d, t->u2, sizeof t->u2d);
    std::memcpy(t->u2f, t->u2 + 2 * l, sizeof t->u2f);
    return 0;
}

int alloue_structure_origine(t_intersur*** tab, int n)
{
    *tab = prend<t_intersur*>(n + 1);
    if (!*tab) return -1;
    // The slots are nulled first, so that a failure midway can release the whole table, empty
    // slots included. The extra slot stays null.
    for (int i = 0; i <= n; i++) (*tab)[i] = nullptr;
    for (int i = 0; i < n; i++) {
        t_intersur* t = prend<t_intersur>(1);
        if (!t) {
            desalloue_structure_complete(*tab, n, 0);
            *tab = nullptr;
            return -1;
        }
        *t = t_intersur{};
        // -1 is no partner, and a psc of -1.0 lies below any cosine that test_angle_courbe
        // accepts, so the first valid join beats it.
        t->ref = -1, t->psc = -1.0;
        for (int& k : t->paire) k = -1;
        (*tab)[i] = t;
    }
    return 0;
}

int desalloue_structure_complete(t_intersur** tab, int n, int cas)
{
    if (!tab) return 0;
    // Null slots are allowed: libere_trace returns at once and rend ignores them.
    for (int i = 0; i < n; i++) {
        libere_trace(tab[i], cas);
        rend(tab[i], 1);
    }
    rend(tab, n + 1);
    return 0;
}

int affecte_surface_reference(int plan, int elt, int* nu, int* nv, CARREAU* c, int* flag, CARREAU*** liste)
{
    if (litout_elt(elt) == 0) return 158;
    const int plan_surface = l_plan(elt);
    SURF s{};
    if (l_struct_surface(&s, elt) != 1) return 158;
    // Only a surface made of a single patch is accepted; that patch is then decomposed into the
    // list, indexed [v][u].
    if (s.nbcu * s.nbcv >= 2 || s.nbcu < 1 || s.nbcv < 1) return 280;
    if (l_carreau_surface(c, 0, 0, elt) != 1) return 280;
    *flag = -1;
    if (decompose_surface(*c, liste, nu, nv) != 0 || !*liste) return 280;
    int err = 0;
    // The error is returned at the end, after the patches have been processed whatever its value.
    const int deplace = validite_projection(plan, plan_surface, &err);
    for (int i = 0; i < *nv; i++)
        for (int j = 0; j < *nu; j++) {
            CARREAU& p = (*liste)[i][j];
            // An inverted box, which the first point replaces on both sides.
            for (int k = 0; k < 3; k++) p.mincar[k] = infiniC, p.maxcar[k] = -infiniC;
            p.nplan = plan;
            const int w = p.rat ? 4 : 3;
            for (int q = 0; q < p.nbpu * p.nbpv; q++) {
                double* x = p.adrpts + (size_t)q * w;
                const double wt = p.rat ? x[3] : 1;
                // Rational points are stored multiplied by their weight: with weight 2 and a
                // stored x of 6, the box receives 3, and 6 is stored again if nothing is moved. A
                // point whose weight is almost zero cannot be divided; it is neither moved nor
                // counted in the box.
                if (p.rat && !(std::fabs(wt) > tolC)) continue;
                for (int k = 0; k < 3; k++) x[k] /= wt;
                if (deplace) proj_3d(1, x);
                for (int k = 0; k < 3; k++) {
                    p.mincar[k] = std::min(p.mincar[k], x[k]);
                    p.maxcar[k] = std::max(p.maxcar[k], x[k]);
                    x[k] *= wt;
                }
            }
        }
    // For these values of cas the first patch takes the box of the whole patch c instead of the
    // one computed from its points.
    if (*nu > 0 && *nv > 0 && (*liste)[0][0].cas >= 11 && (*liste)[0][0].cas <= 14) {
        std::memcpy((*liste)[0][0].mincar, c->mincar, sizeof c->mincar);
        std::memcpy((*liste)[0][0].maxcar, c->maxcar, sizeof c->maxcar);
    }
    return err;
}

int alloue_surface_reference(int***** nbc, int****** nbp, double******* pts, double******* tgt, double******* uv1,
                             double******* uv2, int nu1, int nv1, int nu2, int nv2)
{
    *nbc = niveaux<int>(nv1, nu1, nv2, nu2);
    *nbp = niveaux<int*>(nv1, nu1, nv2, nu2);
    *pts = niveaux<double**>(nv1, nu1, nv2, nu2);
    *tgt = niveaux<double**>(nv1, nu1, nv2, nu2);
    *uv1 = niveaux<double**>(nv1, nu1, nv2, nu2);
    *uv2 = niveaux<double**>(nv1, nu1, nv2, nu2);
    // All six tables or none: one failure releases the others and nulls the results. A dimension
    // of zero also ends here, since niveaux then returns null.
    if (*nbc && *nbp && *pts && *tgt && *uv1 && *uv2) return 0;
    rend_niveaux(*nbc, nv1, nu1, nv2, nu2), rend_niveaux(*nbp, nv1, nu1, nv2, nu2);
    for (double******* t : {pts, tgt, uv1, uv2}) rend_niveaux(*t, nv1, nu1, nv2, nu2);
    *nbc = nullptr, *nbp = nullptr, *pts = *tgt = *uv1 = *uv2 = nullptr;
    return -1;
}

int desalloue_surface_reference(int cas, int**** nbc, int***** nbp, double****** pts, double****** tgt,
                                double****** uv1, double****** uv2, int nu1, int nv1, int nu2, int nv2,
                                CARREAU** liste1, CARREAU** liste2)
{
    // The leaves go before the tables that lead to them, and only when the whole set exists, since
    // the counts, sizes and pointers sit in different tables. The four dimensions must be those of
    // the allocation.
    if (nbc && nbp && pts && tgt && uv1 && uv2)
        for (int i = 0; i < nv1; i++)
            for (int j = 0; j < nu1; j++)
                for (int k = 0; k < nv2; k++)
                    for (int l = 0; l < nu2; l++) {
                        const int n = nbc[i][j][k][l];
                        if (n > 0)
                            rend_feuille(cas, n, nbp[i][j][k][l], pts[i][j][k][l], tgt[i][j][k][l],
                                         uv1[i][j][k][l], uv2[i][j][k][l]);
                    }
    rend_niveaux(nbc, nv1, nu1, nv2, nu2), rend_niveaux(nbp, nv1, nu1, nv2, nu2);
    for (double****** t : {pts, tgt, uv1, uv2}) rend_niveaux(t, nv1, nu1, nv2, nu2);
    if (liste1) desalloue_structure_lisscar(liste1, nu1, nv1);
    if (liste2) desalloue_structure_lisscar(liste2, nu2, nv2);
    return 0;
}

namespace {

// One branch into the next record: its points thinned (positions in space 0, else the mapped
// parameters of that surface), the pair and its code set; false when a copy fails.
bool pose_branche(t_intersur* t, int cas, int espace, const int paire[4], int n, const double* pts, const double* tgt,
                  const double* a, const double* b)
{
    std::vector<double> longueurs(std::max(1, n));
    std::vector<int> garde(std::max(1, n));
    int kept = 0;
    trie_reference_longueur(cas, espace, espace == 0 ? pts : espace == 1 ? a : b, n, longueurs.data(), garde.data(),
                            &kept);
    std::memcpy(t->paire, paire, sizeof t->paire);
    // Decimal code of the pair: 1, 2, 3, 4 gives 1234. A joint has no second surface, its last two
    // indexes are -1, and 1, 2 gives 1200.
    t->c = 1000 * paire[0] + 100 * paire[1] + (paire[2] < 0 ? 0 : 10 * paire[2] + paire[3]);
    if (!remplit(t, cas, n, garde.data(), kept, pts, tgt, a, b)) return false;
    maj_extremites(cas, t);
    return true;
}

// The records filled kept in an array of their own size, the degenerate iso traces removed.
void retient(int cas, int espace, int remplis, int total, t_intersur*** traces, int* nb)
{
    // The records behind the filled ones own no arrays, so only the records themselves are
    // released.
    for (int i = remplis; i < total; i++) {
        rend((*traces)[i], 1);
        (*traces)[i] = nullptr;
    }
    int n = remplis;
    t_intersur** r = prend<t_intersur*>(n + 1);
    *nb = 0;
    if (!r) {
        for (int i = 0; i < remplis; i++) libere_trace((*traces)[i], cas), rend((*traces)[i], 1);
        rend(*traces, total + 1);
        *traces = nullptr;
        return;
    }
    for (int i = 0; i <= n; i++) r[i] = i < n ? (*traces)[i] : nullptr;
    rend(*traces, total + 1);
    *traces = r;
    // Lowers n to the number of survivors, so the count is handed out only afterwards.
    supprime_courbes_nulles_iso(cas, espace, traces, &n);
    *nb = n;
}

}  // namespace

int affecte_structure(int, int cas, int espace, int nb_total, int* nb, int, CARREAU* c, int nv1, int nu1, int nv2,
                      int nu2, int**** nbc, int***** nbp, double****** pts, double****** tgt, double****** uv1,
                      double****** uv2, t_intersur*** traces)
{
    *nb = 0;
    // nb_total is the room available; branches beyond it are left out by the loop condition.
    if (alloue_structure_origine(traces, nb_total) != 0) return -1;
    int suivant = 0;
    for (int i = 0; i < nv1; i++)
        for (int j = 0; j < nu1; j++)
            for (int k = 0; k < nv2; k++)
                for (int l = 0; l < nu2; l++)
                    for (int m = 0; m < nbc[i][j][k][l] && suivant < nb_total; m++) {
                        const int n = nbp[i][j][k][l][m];
                        // Copies, because raj_uv works in place and the engine's arrays must stay
                        // as they are. It takes the u index before the v index, the reverse of the
                        // table order.
                        std::vector<double> a(uv1[i][j][k][l][m], uv1[i][j][k][l][m] + 2 * n);
                        std::vector<double> b(uv2[i][j][k][l][m], uv2[i][j][k][l][m] + 2 * n);
                        raj_uv(j, i, a.data(), n, c[0]);
                        raj_uv(l, k, b.data(), n, c[1]);
                        const int paire[4] = {i, j, k, l};
                        // suivant moves on only after success; a failed record is left empty and
                        // is reused by the next branch.
                        if (pose_branche((*traces)[suivant], cas, espace, paire, n, pts[i][j][k][l][m],
                                         tgt[i][j][k][l][m], a.data(), b.data()))
                            suivant++;
                    }
    retient(cas, espace, suivant, nb_total, traces, nb);
    return 0;
}

int alloue_surface_reference_joint(int*** nbc, int**** nbp, double***** pts, double***** tgt, double***** uv, int nu,
                                   int nv)
{
    *nbc = deux_niveaux<int>(nv, nu), *nbp = deux_niveaux<int*>(nv, nu);
    *pts = deux_niveaux<double**>(nv, nu), *tgt = deux_niveaux<double**>(nv, nu), *uv = deux_niveaux<double**>(nv, nu);
    // Same all or nothing rule as for two surfaces, with two levels [v][u] and one parameter
    // table.
    if (*nbc && *nbp && *pts && *tgt && *uv) return 0;
    rend_deux(*nbc, nv, nu), rend_deux(*nbp, nv, nu), rend_deux(*pts, nv, nu), rend_deux(*tgt, nv, nu);
    rend_deux(*uv, nv, nu);
    *nbc = nullptr, *nbp = nullptr, *pts = *tgt = *uv = nullptr;
    return -1;
}

int desalloue_surface_reference_joint(int cas, int** nbc, int*** nbp, double**** pts, double**** tgt, double**** uv,
                                      int nu, int nv, CARREAU** liste)
{
    if (nbc && nbp && pts && tgt && uv)
        for (int i = 0; i < nv; i++) {
            for (int j = 0; j < nu; j++)
                if (nbc[i][j] > 0) rend_feuille(cas, nbc[i][j], nbp[i][j], pts[i][j], tgt[i][j], uv[i][j], nullptr);
        }
    rend_deux(nbc, nv, nu), rend_deux(nbp, nv, nu), rend_deux(pts, nv, nu), rend_deux(tgt, nv, nu);
    rend_deux(uv, nv, nu);
    if (liste) desalloue_structure_lisscar(liste, nu, nv);
    return 0;
}

int affecte_structure_joint(int, int cas, int espace, int nb_total, int* nb, int, CARREAU c, int nv, int nu,
                            int** nbc, int*** nbp, double**** pts, double**** tgt, double**** uv, t_intersur*** traces)
{
    *nb = 0;
    if (alloue_structure_origine(traces, nb_total) != 0) return -1;
    int suivant = 0;
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++)
            for (int m = 0; m < nbc[i][j] && suivant < nb_total; m++) {
                const int n = nbp[i][j][m];
                std::vector<double> a(uv[i][j][m], uv[i][j][m] + 2 * n);
                raj_uv(j, i, a.data(), n, c);
                const int paire[4] = {i, j, -1, -1};
                // There is only one surface, so its parameters fill both u1 and u2 of the trace.
                if (pose_branche((*traces)[suivant], cas, espace, paire, n, pts[i][j][m], tgt[i][j][m], a.data(),
                                 a.data()))
                    suivant++;
            }
    retient(cas, espace, suivant, nb_total, traces, nb);
    return 0;
}

// Chains the traces greedily on thinned copies, leaving the input untouched. The trace at p takes
// in its best partner among the later ones and is tried again, longer, until none fits; then it is
// copied to the output and p advances.
int reajuste_resultat(int cas, int espace, double tol, int nb, t_intersur** traces, int* nb_chaine,
                      t_intersur*** chaines)
{
    *nb_chaine = 0;
    *chaines = nullptr;
    t_intersur** copies = nullptr;
    if (alloue_structure_origine(&copies, nb) != 0) return -1;
    for (int i = 0; i < nb; i++) {
        const t_intersur* s = traces[i];
        std::vector<int> garde(std::max(1, s->nbp));
        std::vector<double> l(std::max(1, s->nbp));
        int kept = 0;
        // tol bounds the chord thinning in space 0 only; the parameter spaces use the fixed epsuv
        // through distance thinning.
        if (espace == 0)
            trie_reference_fleche(cas, s->pt, s->nbp, garde.data(), tol, &kept);
        else
            trie_reference_longueur(cas, espace, espace == 1 ? s->u1 : s->u2, s->nbp, l.data(), garde.data(), &kept);
        t_intersur* t = copies[i];
        t->c = s->c;
        std::memcpy(t->paire, s->paire, sizeof t->paire);
        // If the arrays cannot be had, the copy keeps nbp = 0 and the chaining loop passes over
        // it.
        if (remplit(t, cas, s->nbp, garde.data(), kept, s->pt, s->tg, s->u1, s->u2)) maj_extremites(cas, t);
        t->bit = 0;
    }
    t_intersur** sortie = nullptr;
    if (alloue_structure_origine(&sortie, nb) != 0) {
        desalloue_structure_complete(copies, nb, cas);
        return -1;
    }
    int p = 0, n_sortie = 0;
    while (p < nb) {
        // The search state is cleared on every pass, as the ends of the trace at p may have
        // changed through a join.
        for (int i = p; i < nb; i++) copies[i]->inv = 0, copies[i]->ref = -1, copies[i]->psc = -1.0;
        t_intersur* a = copies[p];
        if (a->bit || a->nbp == 0) {
            p++;
            continue;
        }
        // A closed curve has no free end to extend. Starting at p + 1 is enough, since earlier
        // traces are already output, absorbed or empty.
        if (!courbe_fermee(espace, a))
            for (int b = p + 1; b < nb; b++) {
                t_intersur* q = copies[b];
                // Branches of the same patch pair are not joined to each other. A keeps its own
                // pair while it grows, so the test always uses the pair it started with.
                if (q->bit || q->nbp == 0 || meme_paire(a, q)) continue;
                for (int bout = 0; bout < 2; bout++) {
                    a->inv = bout;
                    double s = 0;
                    // The best aligned join wins: cosines of 0.7 and 0.98 select the second. In a
                    // parameter space s is 0 for each match, so the first one found stays, with
                    // A's end tried before its start.
                    if (validite_continuite(espace, a, q, &s) && s > a->psc) {
                        // q->inv is copied at once because the next try may overwrite it.
                        a->psc = s, a->ref = b, a->ine = bout, a->inr = q->inv;
                    }
                }
            }
        // Reached with no partner or with a failed join; in both cases A is output as it stands.
        // Otherwise p does not move, and each join uses up one trace, so the loop ends.
        if (a->ref < 0 || !ajoute_structure_courbe(cas, a, copies[a->ref])) {
            if (!copie_trace(cas, a, sortie[n_sortie])) break;
            n_sortie++;
            p++;
        }
    }
    // The output holds arrays of its own, so the working copies can go, absorbed ones included.
    desalloue_structure_complete(copies, nb, cas);
    *nb_chaine = n_sortie;
    *chaines = sortie;
    return 0;
}
