// Profile properties: the point and direction at an element end, rational elements, tangency
// at the junctions and the length of a profile or outline.
#include "bd_geo.h"
#include "ge_pro.h"

#include "ba_cal.h"
#include "bdd.h"
#include "zvco.h"
#include "ge_tgt.h"

#include <cmath>

namespace {

bool dans_chaine(int e) { return e >= 0 && e < MAXELT_gen; }

// The first element of the profile of elt (elt itself when in no chain or closed on itself).
int premier(int elt)
{
    const int p = pre_pro(elt);
    return p < 0 ? -p : p;
}

// A bound on the steps of a walk along a chain.
int pas_max() { return pos_fin_elt_gen + 2; }

double longueur_arc(const double* f)
{
    const double* c = f + 6;
    const double r = std::hypot(f[0] - c[0], f[1] - c[1]);
    if (!(r > tolC))
        return 0.0;
    const double a0 = angle(f[0] - c[0], f[1] - c[1]);
    double a1 = angle(f[3] - c[0], f[4] - c[1]);
    if (a1 < a0 + tolC / r)
        a1 += 2 * piC;
    return std::hypot(r * (a1 - a0), f[5] - f[2]);
}

double longueur_element(int e, double upto)
{
    const int t = l_type(e);
    int32_t nb = 0;
    double* f = nullptr;
    if (t == 2 || t == 1011 || t == 1012) {
        if (!l_adrfca(1, &nb, &f, e) || !f || nb < 6)
            return 0.0;
        return dist_2pts_3d(f, f + 3);
    }
    if (t == 3 || t == 1013) {
        if (!l_adrfca(1, &nb, &f, e) || !f || nb < 9)
            return 0.0;
        return longueur_arc(f);
    }
    if (t == 4) {
        if (!l_adrelt(3, &nb, &f, e) || !f)
            return 0.0;
        double l = 0;
        for (int32_t i = 0; i + 1 < nb; i++)
            l += dist_2pts_3d(f + 3 * i, f + 3 * (i + 1));
        return l;
    }
    if (type_courbe(t) || t == 63 || t == 66) {
        COURBE c{};
        l_struct_courbe(&c, e);
        if (!c.adrpts)
            return 0.0;
        double l = 0;
        calcul_longueur_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 1, upto, &l);
        return l;
    }
    return 0.0;
}

}  // namespace

int caracs_elt_profil(int elt, int inv, int side, double pt[3], double vec[3], int* plan)
{
    if (!valid_elt(elt))
        return 5;
    *plan = l_plan(elt);
    const int t = l_type(elt);
    const int at_end = inv == side ? 0 : 1;
    int r;
    if (type_courbe(t) || t == 63) {
        COURBE c{};
        l_struct_courbe(&c, elt);
        if (!c.adrpts)
            return 3;
        r = vecteur_tgt(at_end, 0, t, c.nbp, c.rat, c.adrpts, vec, pt);
    } else {
        double p[9] = {};
        lit_extrema_eltgeo(p, elt);
        r = vecteur_tgt(at_end, 0, t, 3, 0, p, vec, pt);
    }
    if (r == 0 && inv == 1)
        for (int i = 0; i < 3; i++)
            vec[i] = -vec[i];
    return r;
}

int teste_rati_profil(int elt)
{
    if (!l_prof(elt))
        return 0;
    int e = premier(elt);
    for (int n = 0; dans_chaine(e) && n < pas_max(); n++, e = l_prosu(e)) {
        const int t = l_type(e);
        if (t == 3 || t == 6 || t == 19 || t == 63 || t == 101 || t == 103)
            return 1;
    }
    return 0;
}

int teste_tgce_profil(int elt)
{
    if (!l_prof(elt))
        return 0;
    int a = premier(elt);
    bool erreur = false;
    for (int n = 0; n < pas_max(); n++) {
        const int b = l_prosu(a);
        if (!dans_chaine(b) || b == premier(elt))
            break;
        double p1[3], t1[3], p2[3], t2[3];
        int pa = 0, pb = 0;
        if (caracs_elt_profil(a, l_sinv(a), 1, p1, t1, &pa) != 0 ||
            caracs_elt_profil(b, l_sinv(b), 0, p2, t2, &pb) != 0)
            return 0;
        if (!erreur && pa != pb) {
            int err = 0;
            const int k = validite_projection(pa, pb, &err);
            if (err != 0)
                erreur = true;
            else if (k != 0) {
                proj_3d(1, p2);
                rotproj_3d(1, t2);
            }
        }
        if (!test_pts_confondu(p1, p2) || !test_elts_tangent(t1, t2))
            return 0;
        a = b;
    }
    return 1;
}

int calcul_long_profil(int elt, int type, double upto, double* len, int* found, double* shortest)
{
    *len = 0;
    *shortest = 0;
    *found = 0;
    if (type == 6 || type == 9 || type == 19) {
        int32_t nb = 0;
        double* f = nullptr;
        if (!l_adrfca(1, &nb, &f, elt) || !f || nb < 9)
            return 0;
        const double *A = f, *B = f + 3, *C = f + 6;
        if (type == 6)
            *len = 2 * piC * dist_2pts_3d(A, C);
        else if (type == 9)
            *len = 2 * dist_2pts_3d(A, C) + 2 * dist_2pts_3d(B, C);
        else
            *len = 2 * dist_2pts_3d(A, C) + piC * dist_2pts_3d(B, C);
        return 0;
    }
    *shortest = infiniC;
    int e = premier(elt);
    for (int n = 0; dans_chaine(e) && n < pas_max(); n++) {
        if (valid_elt(e)) {
            *found = 1;
            const double l = longueur_element(e, upto);
            if (l < *shortest)
                *shortest = l;
            *len += l;
        }
        const int s = l_prosu(e);
        if (s == premier(elt))
            break;
        e = s;
    }
    return 0;
}
