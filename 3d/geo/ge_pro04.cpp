// Profile decomposition: a profile or an outline element as one point list, or as segment and
// arc records, in the frame of a working plane and in the order of travel.
#include "bd_geo.h"
#include "ge_pro.h"

#include "ba_cal.h"
#include "bdd.h"
#include "zvco.h"
#include "ge_tgt.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool dans_chaine(int e) { return e >= 0 && e < MAXELT_gen; }
int pas_max() { return pos_fin_elt_gen + 2; }

int premier(int elt)
{
    const int p = pre_pro(elt);
    return p < 0 ? -p : p;
}

// A tracked list of records of `taille` doubles, grown once per element.
class Liste {
public:
    explicit Liste(int taille) : taille_(size_t(taille)) {}
    ~Liste() { libere(); }
    Liste(const Liste&) = delete;
    Liste& operator=(const Liste&) = delete;
    bool ajoute(const double* v, size_t nb)
    {
        if (nb == 0)
            return true;
        const size_t nouveau = n_ + nb;
        if (nouveau * taille_ * sizeof(double) > UINT_MAX)
            return false;
        const unsigned octets = unsigned(nouveau * taille_ * sizeof(double));
        void* q = p_ ? reallocC(p_, octets_(), octets) : mallocC(octets);
        if (!q)
            return false;
        p_ = static_cast<double*>(q);
        std::memcpy(p_ + n_ * taille_, v, nb * taille_ * sizeof(double));
        n_ = nouveau;
        return true;
    }
    double* cede()
    {
        double* p = p_;
        p_ = nullptr;
        return p;
    }
    size_t n() const { return n_; }

private:
    unsigned octets_() const { return unsigned(n_ * taille_ * sizeof(double)); }
    void libere()
    {
        if (p_)
            freeC(p_, octets_());
        p_ = nullptr;
    }
    size_t taille_;
    double* p_ = nullptr;
    size_t n_ = 0;
};

// Whether points of e must be converted into plan (the frame is then set).
bool conversion(int plan, int e)
{
    int err = 0;
    return validite_projection(plan, l_plan(e), &err) != 0 && err == 0;
}

void convertit(int plan, int e, std::vector<double>& v)
{
    if (!v.empty() && conversion(plan, e))
        proj_3d(int(v.size() / 3), v.data());
}

void fca9(int e, double* p)
{
    int32_t nb = 0;
    double* f = nullptr;
    l_adrfca(1, &nb, &f, e);
    for (int i = 0; i < 9; i++)
        p[i] = f && i < nb ? f[i] : 0.0;
}

// The points of an arc (or the full circle) into v; false when the subdivision fails.
bool arc_points(int by_deviation, int full, const double* arc, int reverse, double tol, int count,
                std::vector<double>& v)
{
    double* l = nullptr;
    int n = count;
    if (!segmente_arc_cercle(by_deviation, full, arc, reverse, tol, &n, &l) || !l || n <= 0)
        return false;
    v.assign(l, l + 3 * size_t(n));
    freeC(l, 24u * unsigned(n));
    return true;
}

bool courbe_points(int by_deviation, int e, int reverse, double tol, int count, std::vector<double>& v)
{
    COURBE c{};
    l_struct_courbe(&c, e);
    if (!c.adrpts)
        return false;
    double* l = nullptr;
    int n = count;
    if (segmente_courbe(by_deviation, c, reverse, tol, &n, &l) != 0 || !l || n <= 0)
        return false;
    v.assign(l, l + 3 * size_t(n));
    freeC(l, 24u * unsigned(n));
    return true;
}

bool polygone_points(int e, int reverse, std::vector<double>& v)
{
    int32_t nb = 0;
    double* f = nullptr;
    if (!l_adrelt(3, &nb, &f, e) || !f || nb < 1)
        return false;
    v.assign(f, f + 3 * size_t(nb));
    if (reverse)
        inversion_tab_pole(nb, 3, v.data());
    return true;
}

// The outline order of a rectangle or oblong: A, C, B, D = A + B - C.
void coins(const double* f, double* A, double* B, double* C, double* D)
{
    for (int i = 0; i < 3; i++) {
        A[i] = f[i], B[i] = f[3 + i], C[i] = f[6 + i];
        D[i] = A[i] + B[i] - C[i];
    }
}

void demi_cercle(const double* de, const double* a, double* arc)
{
    for (int i = 0; i < 3; i++) {
        arc[i] = de[i];
        arc[3 + i] = a[i];
        arc[6 + i] = (de[i] + a[i]) / 2;
    }
}

int points_profil(int by_deviation, int elt, int plan, double tol, int* n, double** pts)
{
    const int c = by_deviation == 1 ? *n : 0;
    *n = 0;
    const int e0 = premier(elt);
    const int t0 = l_type(e0);
    double f[9];
    std::vector<double> v;
    if (t0 == 6 || t0 == 9 || t0 == 19) {
        fca9(e0, f);
        if (t0 == 6) {
            if (!arc_points(by_deviation, 1, f, 0, tol, c, v))
                return 0;
        } else if (t0 == 9) {
            double A[3], B[3], C[3], D[3];
            coins(f, A, B, C, D);
            v = {A[0], A[1], A[2], C[0], C[1], C[2], B[0], B[1], B[2], D[0], D[1], D[2], A[0], A[1], A[2]};
        } else {
            double A[3], B[3], C[3], D[3], a1[9], a2[9];
            coins(f, A, B, C, D);
            demi_cercle(C, B, a1);
            demi_cercle(D, A, a2);
            std::vector<double> h1, h2;
            if (!arc_points(by_deviation, 0, a1, 0, tol, c, h1) || !arc_points(by_deviation, 0, a2, 0, tol, c, h2))
                return 0;
            v.assign(A, A + 3);
            v.insert(v.end(), h1.begin(), h1.end());
            v.insert(v.end(), h2.begin(), h2.end());
        }
        convertit(plan, e0, v);
        Liste l(3);
        if (!l.ajoute(v.data(), v.size() / 3))
            return 0;
        *n = int(l.n());
        *pts = l.cede();
        return 1;
    }
    Liste l(3);
    {
        double p[9] = {};
        lit_extrema_eltgeo(p, e0);
        v.assign(p + (l_sinv(e0) ? 3 : 0), p + (l_sinv(e0) ? 6 : 3));
        convertit(plan, e0, v);
        if (!l.ajoute(v.data(), 1))
            return 0;
    }
    int e = e0;
    for (int k = 0; dans_chaine(e) && k < pas_max(); k++, e = l_prosu(e)) {
        const int t = l_type(e);
        const int inv = l_sinv(e);
        v.clear();
        if (t == 2 || t == 1011 || t == 1012) {
            fca9(e, f);
            v.assign(f + (inv ? 0 : 3), f + (inv ? 3 : 6));
        } else if (t == 3 || t == 1013) {
            fca9(e, f);
            if (!arc_points(by_deviation, 0, f, inv, tol, c, v))
                return 0;
            v.erase(v.begin(), v.begin() + 3);
        } else if (t == 4) {
            if (polygone_points(e, inv, v))
                v.erase(v.begin(), v.begin() + 3);
        } else if (type_courbe(t)) {
            if (!courbe_points(by_deviation, e, inv, tol, c, v))
                return 0;
            v.erase(v.begin(), v.begin() + 3);
        }
        convertit(plan, e, v);
        if (!l.ajoute(v.data(), v.size() / 3))
            return 0;
    }
    *n = int(l.n());
    *pts = l.cede();
    return 1;
}

// The records of element e appended to kinds and recs.
struct Records {
    std::vector<int> kinds;
    std::vector<double> recs;
    void segment(const double* a, const double* b)
    {
        kinds.push_back(2);
        recs.insert(recs.end(), {a[0], a[1], a[2], b[0], b[1], b[2], 0.0, 0.0, 0.0});
    }
    void arc(const double* r, int kind)
    {
        kinds.push_back(kind);
        recs.insert(recs.end(), r, r + 9);
    }
    void polyligne(const std::vector<double>& p)
    {
        for (size_t i = 0; i + 1 < p.size() / 3; i++)
            segment(&p[3 * i], &p[3 * i + 3]);
    }
};

}  // namespace

int decompositionprofil(int by_deviation, int elt, int plan, double tol, int* n, double** pts)
{
    const int r = points_profil(by_deviation, elt, plan, tol, n, pts);
    if (!r)
        *n = 0;
    return r;
}

int decompositionprofil_segments_arcs(int elt, int plan, double tol, int* n, int** kinds, double** recs)
{
    *n = 0;
    const int e0 = premier(elt);
    const int t0 = l_type(e0);
    std::vector<double> v;
    double f[9];
    Records out;
    // Arcs of an element that needs converting come out as segments: a circle stays a circle
    // in the working plane only when both planes are the same.
    auto en_segments = [plan](int e) { return conversion(plan, e); };
    auto fini = [&](int e, size_t debut) {
        if (conversion(plan, e)) {
            const size_t nb = (out.recs.size() - debut) / 3;
            proj_3d(int(nb), out.recs.data() + debut);
        }
    };
    if (t0 == 6 || t0 == 9 || t0 == 19) {
        fca9(e0, f);
        if (t0 == 6) {
            if (en_segments(e0)) {
                if (!arc_points(1, 1, f, 0, tol, 0, v))
                    return 0;
                out.polyligne(v);
            } else {
                const double r = std::hypot(f[0] - f[6], f[1] - f[7]);
                const double cx = f[6], cy = f[7], cz = f[8];
                const double a1[9] = {cx + r, cy, cz, cx - r, cy, cz, cx, cy, cz};
                const double a2[9] = {cx - r, cy, cz, cx + r, cy, cz, cx, cy, cz};
                out.arc(a1, 3);
                out.arc(a2, 3);
            }
        } else {
            double A[3], B[3], C[3], D[3];
            coins(f, A, B, C, D);
            if (t0 == 9) {
                out.segment(A, C);
                out.segment(C, B);
                out.segment(B, D);
                out.segment(D, A);
            } else {
                double h1[9], h2[9];
                demi_cercle(C, B, h1);
                demi_cercle(D, A, h2);
                if (en_segments(e0)) {
                    std::vector<double> p1, p2;
                    if (!arc_points(1, 0, h1, 0, tol, 0, p1) || !arc_points(1, 0, h2, 0, tol, 0, p2))
                        return 0;
                    out.segment(A, C);
                    out.polyligne(p1);
                    out.segment(B, D);
                    out.polyligne(p2);
                } else {
                    out.segment(A, C);
                    out.arc(h1, 3);
                    out.segment(B, D);
                    out.arc(h2, 3);
                }
            }
        }
        fini(e0, 0);
    } else {
        int e = e0;
        for (int k = 0; dans_chaine(e) && k < pas_max(); k++, e = l_prosu(e)) {
            const int t = l_type(e);
            const int inv = l_sinv(e);
            const size_t debut = out.recs.size();
            if (t == 2 || t == 1011 || t == 1012) {
                fca9(e, f);
                out.segment(inv ? f + 3 : f, inv ? f : f + 3);
            } else if (t == 3 || t == 1013) {
                fca9(e, f);
                if (en_segments(e)) {
                    if (!arc_points(1, 0, f, inv, tol, 0, v))
                        return 0;
                    out.polyligne(v);
                } else {
                    out.arc(f, inv ? -3 : 3);
                }
            } else if (t == 4) {
                if (polygone_points(e, inv, v))
                    out.polyligne(v);
            } else if (type_courbe(t)) {
                if (!courbe_points(1, e, inv, tol, 0, v))
                    return 0;
                out.polyligne(v);
            }
            fini(e, debut);
        }
    }
    const size_t nb = out.kinds.size();
    if (nb == 0) {
        *kinds = nullptr;
        *recs = nullptr;
        return 1;
    }
    if (nb * 72 > UINT_MAX)
        return 0;
    auto* k = static_cast<int*>(mallocC(unsigned(nb * sizeof(int))));
    auto* r = static_cast<double*>(mallocC(unsigned(nb * 72)));
    if (!k || !r) {
        if (k)
            freeC(k, unsigned(nb * sizeof(int)));
        if (r)
            freeC(r, unsigned(nb * 72));
        return 0;
    }
    std::memcpy(k, out.kinds.data(), nb * sizeof(int));
    std::memcpy(r, out.recs.data(), nb * 72);
    *n = int(nb);
    *kinds = k;
    *recs = r;
    return 1;
}
