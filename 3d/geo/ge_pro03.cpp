// Closed profiles: signed area, reversal, counterclockwise orientation, and the section markers
// of several profiles.
#include "bd_geo.h"
#include "ge_pro.h"

#include "ba_cal.h"
#include "bdd.h"
#include "ge_tgt.h"

#include <cmath>
#include <vector>

namespace {

bool dans_chaine(int e) { return e >= 0 && e < MAXELT_gen; }
int pas_max() { return pos_fin_elt_gen + 2; }

// Brings n points of element e into plan when it lies on another plane.
void dans_plan(int plan, int e, int n, double* p)
{
    int err = 0;
    if (validite_projection(plan, l_plan(e), &err) != 0 && err == 0)
        proj_3d(n, p);
}

double aire_element(int plan, int e)
{
    const int t = l_type(e);
    const int sign = l_sinv(e) ? -1 : 1;
    double s = 0, a = 0;
    int32_t nb = 0;
    double* f = nullptr;
    if (t == 2 || t == 1011 || t == 1012) {
        double p[9] = {};
        lit_extrema_eltgeo(p, e);
        dans_plan(plan, e, 2, p);
        surf_seg(p, sign, &s);
        return s;
    }
    if (t == 3 || t == 1013) {
        double p[9] = {};
        lit_extrema_eltgeo(p, e);
        dans_plan(plan, e, 3, p);
        surf_arc(p, sign, &s);
        return s;
    }
    std::vector<double> pts;
    if (t == 4) {
        if (!l_adrelt(3, &nb, &f, e) || !f)
            return 0;
        pts.assign(f, f + 3 * size_t(nb));
    } else if (type_courbe(t)) {
        COURBE c{};
        l_struct_courbe(&c, e);
        if (!c.adrpts || c.nbp <= 0)
            return 0;
        const int d = c.rat ? 4 : 3;
        for (int i = 0; i < c.nbp; i++) {
            const double* q = c.adrpts + size_t(i) * d;
            const double w = c.rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
            for (int k = 0; k < 3; k++)
                pts.push_back(q[k] / w);
        }
    } else {
        return 0;
    }
    const int n = int(pts.size() / 3);
    dans_plan(plan, e, n, pts.data());
    for (int i = 0; i + 1 < n; i++) {
        double seg[6] = {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], pts[3 * i + 3], pts[3 * i + 4], pts[3 * i + 5]};
        surf_seg(seg, sign, &s);
        a += s;
    }
    return a;
}

}  // namespace

double calcul_surf_profil_ferme(int plan, int elt)
{
    const int t = l_type(elt);
    if (t == 6) {
        double p[9] = {};
        lit_extrema_eltgeo(p, elt);
        double q[6] = {p[0], p[1], p[2], p[6], p[7], p[8]};
        dans_plan(plan, elt, 2, q);
        const double r = dist_2pts_2d(q, q + 3);
        return -piC * r * r;
    }
    if (t == 9 || t == 19) {
        double p[9] = {};
        lit_extrema_eltgeo(p, elt);
        dans_plan(plan, elt, 3, p);
        const double a = dist_2pts_2d(p, p + 6), d = dist_2pts_2d(p + 3, p + 6);
        return t == 9 ? -a * d : -a * d - piC * d * d / 4;
    }
    double aire = 0;
    int e = elt;
    for (int n = 0; dans_chaine(e) && n < pas_max(); n++, e = l_prosu(e))
        aire += aire_element(plan, e);
    return aire;
}

int inverse_tout_profil(int elt)
{
    int p = pre_pro(elt);
    p = p < 0 ? -p : p;
    std::vector<int> chaine;
    for (int e = p; dans_chaine(e) && int(chaine.size()) < pas_max(); e = l_prosu(e)) {
        chaine.push_back(e);
        if (l_prosu(e) == p)
            break;
    }
    // Read every link first: each rewrite changes what the next step would read.
    const size_t m = chaine.size();
    std::vector<int> prec(m), suiv(m);
    for (size_t i = 0; i < m; i++) {
        prec[i] = l_propr(chaine[i]);
        suiv[i] = l_prosu(chaine[i]);
    }
    for (size_t i = 0; i < m; i++) {
        const int e = chaine[i];
        e_prof(e, suiv[i] >= MAXELT_gen ? 0 : suiv[i], prec[i] >= MAXELT_gen ? 0 : prec[i]);
        if (l_sinv(e))
            a_sinv(e);
        else
            e_sinv(e);
    }
    return 1;
}

int oriente_trigo_profil_ferme(int oui_3d, int plan, int* first, int* first_inv, int* last, int* last_inv,
                               int* side)
{
    double a[9] = {}, b[9] = {};
    lit_extrema_eltgeo(a, *first);
    lit_extrema_eltgeo(b, *last);
    const double* debut = *first_inv == 1 ? a + 3 : a;
    const double* fin = *last_inv == 1 ? b : b + 3;
    const double d = oui_3d ? dist_2pts_3d(debut, fin) : dist_2pts_2d(debut, fin);
    if (d > tolC)
        return 0;
    const double s = calcul_surf_profil_ferme(plan, *first);
    if (std::fabs(s) < tolC)
        return 0;
    if (s > tolC) {
        inverse_tout_profil(*first);
        *last = der_pro(*first);
        *last = *last < 0 ? -*last : *last;
        *last_inv = l_sinv(*last);
        *first = pre_pro(*first);
        *first = *first < 0 ? -*first : *first;
        *first_inv = l_sinv(*first);
        if (*side == 2)
            *side = 3;
        else if (*side == 3)
            *side = 2;
    }
    return 1;
}

int test_validite_marqueurs_multi(int n, int* firsts)
{
    if (n <= 0)
        return 0;
    auto* compte = static_cast<int*>(mallocC(unsigned(n) * sizeof(int)));
    if (!compte)
        return 0;
    int res = 0;
    for (int i = 0; i < n && res == 0; i++) {
        compte[i] = 0;
        const int dernier = der_pro(firsts[i]);
        if (dernier == firsts[i])
            continue;
        int e = firsts[i];
        for (int k = 0; dans_chaine(e) && e != dernier && k < pas_max(); k++, e = l_prosu(e)) {
            int m1 = 0, m2 = 0;
            if (!l_marqueurs_edm_elt(&m1, &m2, e))
                continue;
            if (m1)
                compte[i]++;
            if (m2)
                res = 300;
        }
    }
    for (int i = 0; i + 1 < n && res == 0; i++)
        if (compte[i] != compte[i + 1])
            res = 301;
    freeC(compte, unsigned(n) * sizeof(int));
    return res;
}
