// Limitation of the supports of an intersection or a blend by the result traces: each trace is
// closed along the border of the parameter square on the side that the other support's normal
// keeps, and the closed contours are combined with the present limitation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_tam.h"
#include "bd_cou.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bd_olt.h"
#include "bd_pla.h"
#include "bd_tam.h"
#include "fa_lim.h"
#include "su_cal_f.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

using Contour = std::vector<double>;  // (u, v) pairs
using Liste = std::vector<Contour>;

// A global tolerance put back when the scope ends, whatever the path.
struct Garde {
    // Held by reference, so the guard has to be built before the global is changed: the value read
    // at construction is the one put back.
    double& v;
    double avant;
    explicit Garde(double& x) : v(x), avant(x) {}
    ~Garde() { v = avant; }
};

// Number of (u, v) pairs, not of doubles: a contour of 8 values has 4 points.
int points(const Contour& c) { return (int)(c.size() / 2); }

// Closure is judged with the current epsuv, which several functions here change for a while, so
// one contour can be closed in one scope and open in another. Fewer than two points never count as
// closed.
bool ferme(const Contour& c)
{
    const int n = points(c);
    if (n < 2) return false;
    double a[2] = {c[0], c[1]}, b[2] = {c[2 * n - 2], c[2 * n - 1]};
    return dist_2pts_uv_2d(a, b) < epsuv;
}

Liste liste_de(int nb, const int32_t* nbp, double* const* lim)
{
    // The points are copied, so the lists can be merged and erased without touching the caller's
    // arrays. A negative count gives an empty contour.
    Liste l;
    for (int i = 0; i < nb; i++) l.emplace_back(lim[i], lim[i] + 2 * (size_t)std::max(0, (int)nbp[i]));
    return l;
}

// The unit square, every corner twice, up the u = 0 side first.
void carreau_entier(Liste* l)
{
    // Ten points, ending on the starting corner, so ferme accepts it. The doubled corners make
    // steps of zero length, which test_exterieur_uv and cherche_tolerance have to skip.
    l->push_back({0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0});
}

// Closed along the border in direction sens; false when the closing fails.
bool ferme_bord(const Contour& c, int sens, Contour* out)
{
    int nb = 0;
    double* r = nullptr;
    // iso_ferme_uv takes a writable array, hence the working copy; the contour passed in stays as
    // it was.
    std::vector<double> w(c);
    if (iso_ferme_uv(points(c), w.data(), 1, sens, &nb, &r) != 0 || !r) return false;
    out->assign(r, r + 2 * (size_t)nb);
    // The result is copied before its buffer is released, and the size is 16 bytes per point, two
    // doubles. On failure out is left untouched.
    freeC(r, (unsigned)(nb * 16));
    return true;
}

// 1 outside, 0 inside (swapped when inverse), 6 when the segment buffer cannot take the contour.
int test_exterieur_uv(const double* t, int inverse, const Contour& c)
{
    // Both tolerances are forced for the length of the test and come back on each return,
    // including the early one below.
    Garde ge(epsuv), gt(tolC);
    epsuv = 0.0001;
    if (allocation_tampon(nullptr) != 0) return 6;
    // The buffer may already hold segments. Only the range debut to fin belongs to this test, and
    // fin = debut - 1 means that nothing has been added yet.
    const int debut = dernier_tam() + 1;
    int fin = debut - 1, err = 0;
    for (int i = 0; i + 1 < points(c) && !err; i++) {
        double a[2] = {c[2 * i], c[2 * i + 1]}, b[2] = {c[2 * i + 2], c[2 * i + 3]};
        // Repeated points, such as the doubled corners of the square, would give segments without
        // length.
        if (dist_2pts_uv_2d(a, b) <= epsuv) continue;
        // The contour is laid in the plane z = 0: start point, end point, then three unused zeros.
        const double v[9] = {a[0], a[1], 0, b[0], b[1], 0, 0, 0, 0};
        raz_tam();
        e_fcatam(v);
        const int n = ajoute_tam();
        if (n < 0 || n >= MAXTAM || !e_typetam(2, n))
            err = 6;
        else
            fin = n;
    }
    // -1 stands for outside. It also remains when no segment was long enough to be added or when
    // the point test fails.
    int position = -1;
    if (!err && fin >= debut) {
        tolC = epsuv;
        const double p[3] = {t[0], t[1], 0};
        if (point_contour_tam(p, debut, fin, &position) != 0) position = -1;
    }
    // Removal runs from the last segment down and comes before the error return, so the buffer is
    // given back in the refusal case too.
    for (int n = fin; n >= debut; n--) sup_bdd_tam(n);
    compact_tam();
    desallocation_tampon(nullptr);
    if (err) return err;
    const int dehors = position == -1 ? 1 : 0;
    // With inverse = 1 a point found outside (dehors = 1) gives 0, and one found inside gives 1.
    return inverse ? 1 - dehors : dehors;
}

// Half the shortest step longer than tolmC in every contour of both lists.
double cherche_tolerance(const Liste& a, const Liste& b)
{
    // When no step qualifies the result stays huge, and raj_limites, which only ever lowers epsuv,
    // keeps its present value.
    double t = infiniC;
    for (const Liste* l : {&a, &b})
        for (const Contour& c : *l)
            for (int i = 0; i + 1 < points(c); i++) {
                double p[2] = {c[2 * i], c[2 * i + 1]}, q[2] = {c[2 * i + 2], c[2 * i + 3]};
                const double d = dist_2pts_uv_2d(p, q);
                // Doubled points are ignored, otherwise they would bring the tolerance to zero.
                // Steps of 0, 0.02 and 0.5 give 0.02, so 0.01 is returned.
                if (d > tolmC) t = std::min(t, d);
            }
    return t / 2;
}

// C joined with Q at the first pair of ends within epsuv; false when none meets.
bool continuite_2_courbes(Contour* c, const Contour& q)
{
    // The four pairings of ends are tried in a fixed order: end to start, start to end, end to
    // end, start to start. The last two need Q reversed, and Q goes in front when it meets the
    // start of C.
    const int n = points(*c), m = points(q);
    if (n < 1 || m < 1) return false;
    auto pt = [](const Contour& k, int i) { return std::array<double, 2>{k[2 * i], k[2 * i + 1]}; };
    auto pres = [](std::array<double, 2> a, std::array<double, 2> b) { return dist_2pts_uv_2d(a.data(), b.data()) < epsuv; };
    Contour r = *c, s = q;
    bool q_avant = false;
    if (pres(pt(*c, n - 1), pt(q, 0))) {
    } else if (pres(pt(*c, 0), pt(q, m - 1))) {
        q_avant = true;
    } else if (pres(pt(*c, n - 1), pt(q, m - 1))) {
        for (int i = 0; i < m; i++) s[2 * i] = q[2 * (m - 1 - i)], s[2 * i + 1] = q[2 * (m - 1 - i) + 1];
    } else if (pres(pt(*c, 0), pt(q, 0))) {
        for (int i = 0; i < m; i++) s[2 * i] = q[2 * (m - 1 - i)], s[2 * i + 1] = q[2 * (m - 1 - i) + 1];
        q_avant = true;
    } else {
        return false;
    }
    // These refer to the local copies r and s, so C can be overwritten once the joined contour is
    // built.
    const Contour& premier = q_avant ? s : r;
    const Contour& second = q_avant ? r : s;
    const int n1 = points(premier), n2 = points(second);
    // The joint exists in both curves and must be kept once, so the first point of the second
    // curve is dropped. Joining 5 and 4 points gives 8.
    int saute = 1;
    if (n1 >= 2 && n2 >= 2) {
        const bool court1 = dist_2pts_uv_2d(std::array<double, 2>{premier[2 * n1 - 4], premier[2 * n1 - 3]}.data(),
                                            std::array<double, 2>{premier[2 * n1 - 2], premier[2 * n1 - 1]}.data()) < epsuv;
        const bool court2 = dist_2pts_uv_2d(std::array<double, 2>{second[0], second[1]}.data(),
                                            std::array<double, 2>{second[2], second[3]}.data()) < epsuv;
        // When both curves double their point at the joint, two are dropped: the joint stays
        // doubled instead of being repeated four times. Here 5 and 4 points give 7.
        if (court1 && court2) saute = 2;
    }
    saute = std::min(saute, n2);
    Contour j(premier);
    j.insert(j.end(), second.begin() + 2 * saute, second.end());
    *c = std::move(j);
    return true;
}

// The curve merged with the open contours of a that it meets, closed where it can be; appended
// to b. 0, or 6 from the outside test.
int raj_limites(Contour courbe, const double* t, int sens, int inverse, Liste* a, Liste* b)
{
    Garde g(epsuv);
    // Below half the shortest real step, two neighbouring points of a contour cannot be taken for
    // the same end. The tolerance is only tightened: with 0.01 found, an epsuv of 0.05 drops to
    // 0.01 and one of 0.001 stays.
    const double tol = cherche_tolerance(*a, *b);
    if (tol < epsuv) epsuv = tol;
    if (!ferme(courbe))
        for (size_t i = 0; i < a->size();) {
            if (ferme((*a)[i]) || !continuite_2_courbes(&courbe, (*a)[i])) {
                i++;
                continue;
            }
            // A merged contour leaves a, since it now lives on inside the curve. The index does
            // not move, because the next contour has slid into its place.
            a->erase(a->begin() + (long)i);
            if (ferme(courbe)) {
                // The curve has closed on itself without following the border. If the kept side
                // lies outside it, the whole square goes in first as the outer boundary and the
                // curve cuts a hole in it.
                const int r = test_exterieur_uv(t, inverse, courbe);
                if (r == 6) return 6;
                if (r == 1) carreau_entier(b);
                break;
            }
            // Still open after the merge: it is closed along the border in direction sens. If that
            // fails the curve stays open and the search goes on with the remaining contours.
            Contour c;
            if (ferme_bord(courbe, sens, &c)) courbe = std::move(c);
            if (ferme(courbe)) break;
        }
    // The curve is added even when it is still open; affecte_limites passes open contours through
    // without combining them.
    b->push_back(std::move(courbe));
    return 0;
}

// Direction d, inversion mark and test point t of a curve at m (tangent du, dv) on patch c,
// from the other patch's normal at m2. 0, 285 or 286; the decision is made in every case but 286.
int determine_direction_uv(const CARREAU& c, const double* m, double du, double dv, const CARREAU& autre, double* m2,
                           bool renverse, int* sens, int* inverse, double* t)
{
    // The factor makes the offset 5 epsuv long whatever the step. With a step of (0.02, 0) and
    // epsuv = 0.001, f = 0.25 and the test point lies 0.005 above m in v.
    const double l = std::hypot(du, dv);
    const double f = l > tolmC ? 5 * epsuv / l : 5.0;
    auto borne = [](double x) { return x < -tolmC ? 0.0 : x > 1 + tolmC ? 1.0 : x; };
    *sens = 1;
    // First try on the left of the tangent, direction (-dv, du).
    t[0] = m[0] - f * dv, t[1] = m[1] + f * du;
    auto dehors = [](double x) { return x < -tolmC || x > 1 + tolmC; };
    if (dehors(t[0]) || dehors(t[1])) {
        *sens = -1;
        // The left side leaves the square, so the right side is taken, brought back onto the
        // border if necessary.
        t[0] = borne(m[0] + f * dv), t[1] = borne(m[1] - f * du);
        // Clamping has brought the point back onto m, as can happen in a corner. The left side is
        // then taken again, clamped this time.
        if (std::fabs(t[0] - m[0]) < tolmC && std::fabs(t[1] - m[1]) < tolmC) {
            *sens = 1;
            t[0] = borne(m[0] - f * dv), t[1] = borne(m[1] + f * du);
        }
    }
    // Unit normal of the other patch, turned round when that support is taken reversed. It fails
    // where the normal vanishes, since no direction could be drawn from it.
    auto normale = [&](const double* p, double* n) {
        double q[3];
        if (point_normale_carreau(autre, p[0], p[1], q, n) != 0) return false;
        if (renverse)
            for (int k = 0; k < 3; k++) n[k] = -n[k];
        const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (ln < tolmC) return false;
        for (int k = 0; k < 3; k++) n[k] /= ln;
        return true;
    };
    double nn[3];
    if (!normale(m2, nn)) return 285;
    double sm[3], st[3];
    point_carreau(c, m[0], m[1], sm);
    point_carreau(c, t[0], t[1], st);
    // The choice is made in space: the step from m to the test point is compared with the other
    // support's normal. If both points have the same image there is no direction to compare, hence
    // 286.
    double d[3] = {st[0] - sm[0], st[1] - sm[1], st[2] - sm[2]};
    const double ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (ld < tolmC) return 286;
    for (double& x : d) x /= ld;
    int statut = 0;
    double cs = d[0] * nn[0] + d[1] * nn[1] + d[2] * nn[2];
    if (std::fabs(cs) < tolmC) {
        // The step is almost perpendicular to the normal, so its sign means nothing. The normal is
        // taken again slightly nearer the parameter origin, which changes the caller's m2.
        m2[0] *= 0.99, m2[1] *= 0.99;
        if (normale(m2, nn)) cs = d[0] * nn[0] + d[1] * nn[1] + d[2] * nn[2];
        if (std::fabs(cs) < tolmC) statut = 285;
    }
    *inverse = 0;
    // The test point is not moved when the side is rejected; inverse records that it lies on the
    // discarded side, so that test_exterieur_uv swaps its answer. A cosine of -0.8 turns sens from
    // 1 to -1 and sets inverse to 1, while 0.8 changes nothing.
    if (cs < tolmC) *sens = -*sens, *inverse = 1;
    return statut;
}

// Start and end tangents of one uv trace; false when either is missing.
bool calcul_tg_uv(const double* uv, int n, double* td, double* tf)
{
    // Walks from an end until a point is far enough away to give a direction, so doubled end
    // points do no harm.
    auto cherche = [&](int depart, int pas, double* t) {
        for (int i = depart + pas; i >= 0 && i < n; i += pas) {
            const double a = uv[2 * i] - uv[2 * depart], b = uv[2 * i + 1] - uv[2 * depart + 1];
            if (std::hypot(a, b) > epsuv / 10) {
                const double l = std::hypot(a, b);
                if (l <= tolmC) return false;
                t[0] = a / l, t[1] = b / l, t[2] = 0;
                return true;
            }
        }
        return false;
    };
    // The search for tf goes backwards from the last point, so both tangents point from their end
    // into the trace.
    return n > 1 && cherche(0, 1, td) && cherche(n - 1, -1, tf);
}

double calcul_toler_uv(bool trouve, double tu, double tv, const double* t1, const double* t2)
{
    if (!trouve) return tu;
    const double c = t1[0] * t2[0] + t1[1] * t2[1] + t1[2] * t2[2];
    return ((1 + c) * tu + (1 - c) * tv) / 2;
}

// Ends of the traces within the tolerance of each other on support s snapped to their middles.
void maj_extrem_courbe_uv_tol(int cas, int s, double tu, double tv, int nb, t_intersur** c)
{
    // Doubles per point in pt: 3 for cas 0, 12 for cas 1. The position takes the first three.
    const int w = 9 * cas + 3;
    for (int i = 0; i + 1 < nb; i++) {
        t_intersur* a = c[i];
        if (a->nbp < 1) continue;
        double t1d[3], t1f[3], t2d[3], t2f[3];
        const bool trouve = calcul_tg_uv(a->u1, a->nbp, t1d, t1f) && calcul_tg_uv(a->u2, a->nbp, t2d, t2f);
        double best[2] = {infiniC, infiniC};
        int partenaire[2] = {-1, -1}, bout[2] = {0, 0};
        // Only later traces are examined, so each pair is seen once.
        for (int j = i + 1; j < nb; j++) {
            t_intersur* b = c[j];
            if (b->nbp < 1) continue;
            const double* ua = s == 0 ? a->u1 : a->u2;
            const double* ub = s == 0 ? b->u1 : b->u2;
            const double* ea[2] = {ua, ua + 2 * (a->nbp - 1)};
            const double* eb[2] = {ub, ub + 2 * (b->nbp - 1)};
            for (int x = 0; x < 2; x++)
                for (int y = 0; y < 2; y++) {
                    const double t = calcul_toler_uv(trouve, tu, tv, x == 0 ? t1d : t1f, y == 0 ? t2d : t2f);
                    double p[2] = {ea[x][0], ea[x][1]}, q[2] = {eb[y][0], eb[y][1]};
                    const double d = dist_2pts_uv_2d(p, q);
                    // Each end of the trace keeps its nearest partner within tolerance. Nothing is
                    // moved until the search over the others is over, so the distances compared
                    // are those before this trace's own snapping.
                    if (d < t && d < best[x]) best[x] = d, partenaire[x] = j, bout[x] = y;
                }
        }
        for (int x = 0; x < 2; x++) {
            if (partenaire[x] < 0) continue;
            t_intersur* b = c[partenaire[x]];
            double* ua = (s == 0 ? a->u1 : a->u2) + (x == 0 ? 0 : 2 * (a->nbp - 1));
            double* ub = (s == 0 ? b->u1 : b->u2) + (bout[x] == 0 ? 0 : 2 * (b->nbp - 1));
            double* pa = a->pt + (x == 0 ? 0 : (size_t)w * (a->nbp - 1));
            double* pb = b->pt + (bout[x] == 0 ? 0 : (size_t)w * (b->nbp - 1));
            // Both ends receive the same middle, in the parameters and then in space: 0.40 and
            // 0.42 both become 0.41. The end data are refreshed only after that.
            for (int k = 0; k < 2; k++) ua[k] = ub[k] = (ua[k] + ub[k]) / 2;
            for (int k = 0; k < 3; k++) pa[k] = pb[k] = (pa[k] + pb[k]) / 2;
            maj_extremites(cas, a);
            maj_extremites(cas, b);
        }
    }
}

// The sizes given to freeC are rebuilt from nbp, so the counts must still be those of the
// allocation and the contours must go before the arrays. Null entries are skipped.
void libere_limites(int nb, int* nbp, double** lim)
{
    for (int i = 0; i < nb; i++)
        if (lim && lim[i]) freeC(lim[i], (unsigned)(16 * nbp[i]));
    if (nbp) freeC(nbp, (unsigned)(nb * sizeof(int)));
    if (lim) freeC(lim, (unsigned)(nb * sizeof(double*)));
}

// Count and pointer arrays in the form the C-style functions expect. The pointers lead into the
// contours themselves, so the list must outlive this object and not change meanwhile.
struct Tableaux {
    std::vector<int> nbp;
    std::vector<double*> lim;
    explicit Tableaux(Liste& l)
    {
        for (Contour& c : l) nbp.push_back(points(c)), lim.push_back(c.data());
    }
};

}  // namespace

// Combines the closed contours of both limitations and lets the open ones through. The arrays
// returned come from mallocC and belong to the caller; an empty result gives a count of 0 and null
// pointers.
int affecte_limites(int nb1, int* nbp1, double** lim1, int nb2, int* nbp2, double** lim2, int* nb, int** nbp,
                    double*** lim)
{
    Liste a = liste_de(nb1, nbp1, lim1), b = liste_de(nb2, nbp2, lim2);
    Liste fa, fb, resultat;
    // Open contours go straight to the result, those of the first list ahead of those of the
    // second.
    for (const Contour& c : a) (ferme(c) ? fa : resultat).push_back(c);
    for (const Contour& c : b)
        if (!ferme(c)) resultat.push_back(c);
    for (const Contour& c : b)
        if (ferme(c)) fb.push_back(c);
    if (!fb.empty()) {
        Tableaux ta(fa), tb(fb);
        int n = 0, *np = nullptr;
        double** l = nullptr;
        const int err = traite_limitation_weiler((int)fa.size(), ta.nbp.data(), ta.lim.data(), (int)fb.size(),
                                                 tb.nbp.data(), tb.lim.data(), &n, &np, &l);
        if (err != 0) return err;
        for (int i = 0; i < n; i++) resultat.emplace_back(l[i], l[i] + 2 * (size_t)np[i]);
        libere_limites(n, np, l);
    } else {
        // With no closed contour to apply, the present closed ones are kept as they are. Two
        // closed and one open in the first list with one open in the second give four contours.
        resultat.insert(resultat.end(), fa.begin(), fa.end());
    }
    const int n = (int)resultat.size();
    *nb = n;
    *nbp = n ? static_cast<int*>(mallocC((unsigned)(n * sizeof(int)))) : nullptr;
    *lim = n ? static_cast<double**>(mallocC((unsigned)(n * sizeof(double*)))) : nullptr;
    if (n && (!*nbp || !*lim)) {
        if (*nbp) freeC(*nbp, (unsigned)(n * sizeof(int)));
        if (*lim) freeC(*lim, (unsigned)(n * sizeof(double*)));
        *nb = 0, *nbp = nullptr, *lim = nullptr;
        return -12350;
    }
    for (int i = 0; i < n; i++) {
        (*nbp)[i] = points(resultat[i]);
        (*lim)[i] = static_cast<double*>(mallocC((unsigned)(16 * (*nbp)[i])));
        if (!(*lim)[i]) {
            // The entries not yet allocated are set to null and zero first, so that the release
            // touches only what exists.
            for (int k = i; k < n; k++) (*lim)[k] = nullptr, (*nbp)[k] = 0;
            libere_limites(n, *nbp, *lim);
            *nb = 0, *nbp = nullptr, *lim = nullptr;
            return -12350;
        }
        std::memcpy((*lim)[i], resultat[i].data(), resultat[i].size() * sizeof(double));
    }
    return 0;
}

// Returns -1 when the traces cannot be chained, 100 or the last refusal when no trace serves the
// first side, 158 when an element cannot be read or rebuilt, and -12350 when memory runs out.
int raj_surface(int a, int s, int autre, int nb, t_intersur** courbes, CARREAU* supports, double* poles,
                int indicateur, int* cotes, int deux, int* limites)
{
    int nc = 0;
    t_intersur** ch = nullptr;
    if (reajuste_resultat(a, s + 1, 0.0, nb, courbes, &nc, &ch) != 0) return -1;
    // With deux set both sides of the traces are kept, each in its own element of limites.
    const int nk = deux ? 2 : 1;
    const CARREAU& c = supports[s];
    const CARREAU& o = supports[autre];
    Liste la[2], lb[2];
    int retenues[2] = {0, 0}, statut = 0;
    for (int k = 0; k < nk; k++) {
        // Each side starts from a fresh copy of the present limitation, because raj_limites
        // removes the contours it merges.
        la[k] = liste_de(c.nbcl, c.adrnbp, c.adrlim);
        for (int i = 0; i < nc; i++) {
            const t_intersur* t = ch[i];
            if (t->nbp < 2) continue;  // a single point splits nothing
            const double* uv = s == 0 ? t->u1 : t->u2;
            const double* uv2 = s == 0 ? t->u2 : t->u1;
            // The side is decided at the middle of the trace, away from its ends. The index is at
            // least 1 because the tangent uses the preceding point: 2 points give 1, 9 points give
            // 4.
            const int m = std::max(1, (t->nbp - 1) / 2);
            double p[2] = {uv[2 * m], uv[2 * m + 1]}, p2[2] = {uv2[2 * m], uv2[2 * m + 1]};
            int sens = 1, inverse = 0;
            double tp[2];
            const int e = determine_direction_uv(c, p, uv[2 * m] - uv[2 * m - 2], uv[2 * m + 1] - uv[2 * m - 1], o, p2,
                                                 cotes[autre] != 0, &sens, &inverse, tp);
            if (e != 0) {
                // A refused trace is left out and the others go on. The status is returned only if
                // the first side ends up with no trace at all.
                statut = e;
                continue;
            }
            // The second side is the complement: the closing direction and the meaning of the test
            // point are both turned round.
            if (k == 1) sens = -sens, inverse = 1 - inverse;
            Contour trace(uv, uv + 2 * (size_t)t->nbp), poly;
            if (!ferme_bord(trace, sens, &poly)) {
                statut = -1;
                continue;
            }
            // Only a trace closed by itself can enclose a hole without touching the border. It
            // needs the whole square around it when the kept side is outside.
            if (ferme(trace)) {
                const int r = test_exterieur_uv(tp, inverse, poly);
                if (r == 6) {
                    statut = 6;
                    continue;
                }
                if (r == 1) carreau_entier(&lb[k]);
            }
            const int r = raj_limites(std::move(poly), tp, sens, inverse, &la[k], &lb[k]);
            if (r != 0) {
                statut = r;
                continue;
            }
            retenues[k]++;
        }
    }
    desalloue_structure_complete(ch, nb, a);  // the chains come in an array of nb
    if (retenues[0] == 0) return statut ? statut : 100;
    int err = 0;
    for (int k = 0; k < nk && !err; k++) {
        const int elt = limites[k];
        if (litout_elt(elt) != 1) {
            err = 158;
            break;
        }
        Tableaux ta(la[k]), tb(lb[k]);
        int n = 0, *np = nullptr;
        double** l = nullptr;
        err = affecte_limites((int)la[k].size(), ta.nbp.data(), ta.lim.data(), (int)lb[k].size(), tb.nbp.data(),
                              tb.lim.data(), &n, &np, &l);
        if (err) break;
        // The element takes over every array it is given: copies of the poles and knots.
        CARREAU p = c;
        p.nbcl = n, p.adrnbp = reinterpret_cast<int32_t*>(np), p.adrlim = l;
        // The copied struct still points to the support's own arrays. Clearing these pointers
        // ensures that the error path frees only what is allocated below.
        p.adrpts = nullptr, p.adrnou = p.adrnov = nullptr;
        // A negative indicator selects the poles passed by the caller; otherwise those now held by
        // the support are used, which limite_surface may have projected.
        const double* source = indicateur < 0 ? poles : c.adrpts;
        bool pris = alloue_adpts_car(c.nbpu, c.nbpv, c.rat, &p.adrpts) == 1;
        if (pris) std::memcpy(p.adrpts, source, sizeof(double) * (c.rat + 3) * c.nbpu * c.nbpv);
        if (pris && c.nbnu > 0 && c.adrnou) {
            pris = alloue_adnod_car(c.nbnu, &p.adrnou) == 1;
            if (pris) std::memcpy(p.adrnou, c.adrnou, sizeof(double) * c.nbnu);
        }
        if (pris && c.nbnv > 0 && c.adrnov) {
            pris = alloue_adnod_car(c.nbnv, &p.adrnov) == 1;
            if (pris) std::memcpy(p.adrnov, c.adrnov, sizeof(double) * c.nbnv);
        }
        SURF sf{};
        // The old structure is read before the element is deleted and created again under the same
        // number; in the reverse order there would be nothing left to read.
        if (!pris)
            err = -12350;
        else if (l_struct_surface(&sf, elt) != 1 || !sup_sur(elt) || !cre_sur(elt))
            err = 158;
        // The rebuilt surface has a single patch, written at position 0, 0.
        sf.nbcu = sf.nbcv = 1;
        if (!err && (!e_struct_surface(&sf, elt) || !e_carreau_surface(&p, 0, 0, elt))) err = 158;
        // The element has not taken the arrays over, so they are released here, limits included.
        if (err) {
            if (p.adrpts) desalloue_adpts_car(c.nbpu, c.nbpv, c.rat, p.adrpts);
            if (p.adrnou) desalloue_adnod_car(c.nbnu, p.adrnou);
            if (p.adrnov) desalloue_adnod_car(c.nbnv, p.adrnov);
            libere_limites(n, np, l);
            break;
        }
        ecrit_elt(elt);
    }
    return err;
}

int limite_surface(int plan, int a, int b, double* tol, CARREAU* supports, int nv1, int nu1, int nv2, int nu2,
                   int**** nbc, int***** nbp, double****** pts, double****** tgt, double****** uv1, double****** uv2,
                   int* indicateurs, int* cotes, int* limites)
{
    Garde g(epsuv);
    // The supports work on copies of their poles during the computation. The original addresses
    // are kept here and put back at the end, after an error as well.
    double* propres[2] = {supports[0].adrpts, supports[1].adrpts};
    std::vector<double> copies[2];
    int err = 0;
    for (int s = 0; s < 2 && !err; s++) {
        CARREAU& c = supports[s];
        const int w = c.rat + 3;
        copies[s].assign(propres[s], propres[s] + (size_t)w * c.nbpu * c.nbpv);
        int refus = 0;
        const int proj = validite_projection(plan, c.nplan, &refus);
        if (refus) {
            err = refus;
            break;
        }
        if (proj) {
            if (!c.rat) {
                proj_3d(c.nbpu * c.nbpv, copies[s].data());
            } else {
                // Rational poles are stored multiplied by their weight, so they are divided,
                // projected and multiplied again: (2, 4, 6, 2) is projected as the point (1, 2,
                // 3), then scaled by 2. A pole of almost zero weight cannot be divided and stays
                // as it is.
                for (int i = 0; i < c.nbpu * c.nbpv; i++) {
                    double* q = copies[s].data() + 4 * i;
                    if (std::fabs(q[3]) <= tolC) continue;
                    double x[3] = {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
                    proj_3d(1, x);
                    for (int k = 0; k < 3; k++) q[k] = x[k] * q[3];
                }
            }
        }
        c.adrpts = copies[s].data();
    }
    // A second loop, because the work on one support also reads the other, whose poles must
    // already be in place.
    for (int s = 0; s < 2 && !err; s++) {
        // The stricter of the support's two tolerances governs closure and joining: 0.01 and 0.004
        // give 0.004.
        epsuv = std::min(tol[2 * s], tol[2 * s + 1]);
        int n = 0;
        t_intersur** traces = nullptr;
        err = affecte_structure(plan, a, s + 1, b, &n, 0, supports, nv1, nu1, nv2, nu2, nbc, nbp, pts, tgt, uv1, uv2,
                                &traces);
        if (err) break;
        int deux = 0;
        // A value of 1 asks for both sides and is then cleared in the caller's array, so it no
        // longer counts as a reversed normal.
        if (cotes[s] == 1) deux = 1, cotes[s] = 0;
        // Neighbouring ends are made to coincide before raj_surface chains the traces.
        maj_extrem_courbe_uv_tol(a, s, tol[2 * s], tol[2 * s + 1], n, traces);
        // Each support has two element slots in limites: 0 and 1 for the first, 2 and 3 for the
        // second.
        err = raj_surface(a, s, 1 - s, n, traces, supports, propres[s], indicateurs[s], cotes, deux, limites + 2 * s);
        desalloue_structure_complete(traces, n, a);
    }
    supports[0].adrpts = propres[0];
    supports[1].adrpts = propres[1];
    return err;
}
