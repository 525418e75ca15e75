// Splitting of spline curves at a parameter and restriction of pole patches to a parameter
// rectangle, reparametrised to the unit square.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>

namespace {

bool egal(double a, double b) { return std::fabs(a - b) < tolmC; }

// The first knot index not below t (within tolmC) and the multiplicity of t there.
void cherche(const double* k, int nbn, double t, int* i, int* mult)
{
    // On knots 0, 0, 0, 0, 0.5, 1, 1, 1, 1 with t = 0.5 this gives i = 4 and multiplicity 1. A t
    // beyond the last knot gives i = nbn and multiplicity 0.
    int a = 0;
    while (a < nbn && k[a] < t - tolmC)
        a++;
    int m = 0;
    while (a + m < nbn && egal(k[a + m], t))
        m++;
    *i = a;
    *mult = m;
}

// One knot by Boehm's rule into new arrays; 0, or 1 with nothing set.
int insert_valeur_noeud(const double* liste, int nbr_point, int degre, int nbr_noeud, const double* noeud,
                        int type, double t, double** liste_sort, int* nbr_point_sort, int* degre_sort,
                        int* nbr_noeud_sort, double** noeud_sort)
{
    // Types below 3 come without knots, so there is nothing to insert into.
    if (type < 3)
        return 1;
    int i = 0, k = 0;
    cherche(noeud, nbr_noeud, t, &i, &k);
    // A knot repeated degre + 1 times already breaks the curve in two; one more copy is refused.
    if (k > degre)
        return 1;
    const int w = su_largeur(type);
    SU_BLOC U((size_t)nbr_noeud + 1), P((size_t)(nbr_point + 1) * w);
    if (!U.p || !P.p)
        return 1;
    std::memcpy(U.p, noeud, i * sizeof(double));
    // The new knot goes in front of any equal ones, because i is the first index not below t.
    U[i] = t;
    std::memcpy(U.p + i + 1, noeud + i, (nbr_noeud - i) * sizeof(double));
    for (int m = 0; m < nbr_point; m++) {
        // The weight al is the share of the old pole m, the rest coming from pole m - 1. Poles
        // before i - degre stay as they are, poles from i on are the old ones moved up by one, and
        // the degre poles between are blended. On a line with knots 0, 0, 1, 1 and t = 0.5, i is 2
        // and pole 1 gets al = 0.5, the midpoint.
        double al;
        if (m < i - degre)
            al = 1.0;
        else if (m > i - 1)
            al = 0.0;
        else {
            // U already contains t, so U[m + degre + 1] is the old knot m + degre; in this range
            // U[m] is still the old knot m.
            const double d = U[m + degre + 1] - U[m];
            if (d < tolmC)
                return 1;
            al = (t - U[m]) / d;
        }
        // Pole 0 is copied directly, since the blend would read a pole before the start of the
        // list.
        for (int c = 0; c < w; c++)
            P[(size_t)m * w + c] = m == 0 ? liste[c] : al * liste[(size_t)m * w + c] + (1 - al) * liste[(size_t)(m - 1) * w + c];
    }
    // The loop wrote nbr_point poles; the extra one at the end is the old last pole.
    std::memcpy(P.p + (size_t)nbr_point * w, liste + (size_t)(nbr_point - 1) * w, w * sizeof(double));
    *liste_sort = P.cede();
    *noeud_sort = U.cede();
    *nbr_point_sort = nbr_point + 1;
    *nbr_noeud_sort = nbr_noeud + 1;
    *degre_sort = degre;
    return 0;
}

}  // namespace

// Raises the multiplicity of t to degre + 1, so that the curve falls into two independent pieces,
// then copies one of them: the part before t for cote 1, the part after it for any other value.
// The input arrays are only read, and the results are new arrays that the caller must release. The
// knots keep their values, so a second cut can use the same parametrisation.
int separe_courbe(double* liste, int nbr_point, int degre, int nbr_noeud, double* noeud, int type, double t,
                  int cote, double** liste_sort, int* nbr_point_sort, int* degre_sort, int* nbr_noeud_sort,
                  double** noeud_sort)
{
    const int w = su_largeur(type);
    // A cut at the very end that is to be kept removes nothing, so the whole curve is copied. This
    // must come before the multiplicity test, which would refuse a clamped end knot.
    if ((cote == 2 && egal(t, noeud[0])) || (cote == 1 && egal(t, noeud[nbr_noeud - 1]))) {
        *liste_sort = su_copie(liste, (size_t)nbr_point * w);
        *noeud_sort = su_copie(noeud, (size_t)nbr_noeud);
        *nbr_point_sort = nbr_point;
        *nbr_noeud_sort = nbr_noeud;
        *degre_sort = degre;
        return 0;
    }
    int i = 0, k = 0;
    cherche(noeud, nbr_noeud, t, &i, &k);
    if (k > degre || type < 3)
        return 1;
    double* p = su_copie(liste, (size_t)nbr_point * w);
    double* u = su_copie(noeud, (size_t)nbr_noeud);
    int np = nbr_point, nn = nbr_noeud, dg = degre;
    // A cubic with a simple knot at t needs 3 insertions to reach multiplicity 4, one without a
    // knot there needs 4.
    for (int n = 0; n < degre - k + 1; n++) {
        double *p2 = nullptr, *u2 = nullptr;
        int np2 = 0, nn2 = 0, dg2 = 0;
        const int r = insert_valeur_noeud(p, np, dg, nn, u, type, t, &p2, &np2, &dg2, &nn2, &u2);
        // The previous arrays go after each pass, failed or not, so the error return holds
        // nothing.
        su_libere(p, (size_t)np * w);
        su_libere(u, (size_t)nn);
        if (r != 0)
            return 1;
        p = p2, u = u2, np = np2, nn = nn2, dg = dg2;
    }
    // Now i is the first of the degre + 1 copies of t and j is one past the last. Both pieces take
    // the whole run of copies, which clamps each of them at t.
    cherche(u, nn, t, &i, &k);
    const int j = i + degre + 1;
    SU_BLOC P(0), U(0);
    if (cote == 1) {
        // The knot count must equal poles + degre + 1. A single cubic span cut at 0.5 has grown to
        // 8 poles and 12 knots, with i = 4 and j = 8: the first piece takes 4 poles and 8 knots,
        // the second the other 4 poles and the last 8 knots.
        P.alloue((size_t)(j - degre - 1) * w);
        U.alloue((size_t)j);
        std::memcpy(P.p, p, P.n * sizeof(double));
        std::memcpy(U.p, u, U.n * sizeof(double));
        *nbr_point_sort = j - degre - 1;
        *nbr_noeud_sort = j;
    } else {
        P.alloue((size_t)(np - (j - degre - 1)) * w);
        U.alloue((size_t)(nn - i));
        std::memcpy(P.p, p + (size_t)(j - degre - 1) * w, P.n * sizeof(double));
        std::memcpy(U.p, u + i, U.n * sizeof(double));
        *nbr_point_sort = np - (j - degre - 1);
        *nbr_noeud_sort = nn - i;
    }
    su_libere(p, (size_t)np * w);
    su_libere(u, (size_t)nn);
    *degre_sort = degre;
    *liste_sort = P.cede();
    *noeud_sort = U.cede();
    return 0;
}

namespace {

// The curve split at a (side 2) then at b (side 1) into new arrays.
int coupe(const double* p, int np, int deg, const double* k, int nk, int type, double a, double b, double** po,
          int* npo, double** ko, int* nko)
{
    const int w = su_largeur(type);
    double *p1 = nullptr, *k1 = nullptr;
    int np1 = 0, nk1 = 0, d1 = 0, d2 = 0;
    // The casts are harmless because separe_courbe copies its input before changing anything. The
    // first cut leaves the knot values alone, so b still means the same point in the second one.
    if (separe_courbe(const_cast<double*>(p), np, deg, nk, const_cast<double*>(k), type, a, 2, &p1, &np1, &d1, &nk1,
                      &k1) != 0)
        return 1;
    const int r = separe_courbe(p1, np1, deg, nk1, k1, type, b, 1, po, npo, &d2, nko, ko);
    // The intermediate curve is released whether or not the second cut succeeded.
    su_libere(p1, (size_t)np1 * w);
    su_libere(k1, (size_t)nk1);
    return r;
}

// Splits each of n curves of m poles (stride between poles `pas`, between curves `saut`) of
// a net; the results go into the net `sortie` with its own strides; the first curve's
// normalised knots are returned. 0, or 1.
int coupe_net(const double* net, int n, int m, size_t pas, size_t saut, int deg, const double* k, int nk, int type,
              double a, double b, SU_BLOC& sortie, int* m_sort, SU_BLOC& noeuds, bool lignes)
{
    const int w = su_largeur(type);
    // One curve at a time is gathered here into consecutive poles, since the splitting code knows
    // nothing of strides.
    SU_BLOC c((size_t)m * w);
    if (!c.p)
        return 1;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < m; j++)
            std::memcpy(c.p + (size_t)j * w, net + (i * saut + j * pas) * w, w * sizeof(double));
        double *po = nullptr, *ko = nullptr;
        int npo = 0, nko = 0;
        if (coupe(c.p, m, deg, k, nk, type, a, b, &po, &npo, &ko, &nko) != 0)
            return 1;
        bool ok = true;
        // All the curves share one knot vector, so the first one settles the new pole count, the
        // knots and the size of the output net for the rest.
        if (i == 0) {
            const double span = ko[nko - 1] - ko[0];
            // The knots are divided by this span, so a rectangle of almost no width is refused.
            ok = span >= tolmC;
            if (ok) {
                noeuds.alloue((size_t)nko);
                // Maps the kept range to 0..1: after a cut to 0.2..0.6, a knot at 0.3 becomes
                // 0.25.
                for (int q = 0; q < nko; q++)
                    noeuds[q] = (ko[q] - ko[0]) / span;
                *m_sort = npo;
                sortie.alloue((size_t)n * npo * w);
            }
        } else {
            // A different pole count would break the rectangular net.
            ok = npo == *m_sort;
        }
        if (ok && sortie.p)
            for (int j = 0; j < npo; j++) {
                // Rows (lignes) keep u fastest: curve i is row i; columns write stride n.
                const size_t ix = lignes ? (size_t)i * npo + j : (size_t)j * n + i;
                std::memcpy(sortie.p + ix * w, po + (size_t)j * w, w * sizeof(double));
            }
        su_libere(po, (size_t)npo * w);
        su_libere(ko, (size_t)nko);
        if (!ok || !sortie.p)
            return 1;
    }
    return 0;
}

}  // namespace

int repar_surf(double* poles, int nu, int nv, int dgu, int dgv, double* ndu, double* ndv, int nbndu, int nbndv,
               int type, double ui, double uf, double vi, double vf, double** poles_sort, int* nu_sort,
               int* nv_sort, int* dgu_sort, int* dgv_sort, double** ndu_sort, double** ndv_sort, int* nbndu_sort,
               int* nbndv_sort)
{
    // An unknown type gives -1, while ranges that cannot be used and failed steps give 1.
    if (type < 1 || type > 4)
        return -1;
    // Only types 3 and 4 are held to the unit square here; types 1 and 2 hand their range on to
    // repar_cb.
    if (type >= 3 && (ui < -tolmC || vi < -tolmC || uf > 1 + tolmC || vf > 1 + tolmC))
        return 1;
    if (ui > uf || vi > vf)
        return 1;
    const int w = su_largeur(type);
    // Without knots the restriction keeps the number of poles, so inter and res have the size of
    // the input. The first pass works on the nv rows in u, the second on the nu columns of the
    // first pass's result.
    if (type <= 2) {
        SU_BLOC inter((size_t)nu * nv * w), res((size_t)nu * nv * w), c((size_t)(nu > nv ? nu : nv) * w);
        if (!inter.p || !res.p || !c.p)
            return 1;
        for (int pass = 0; pass < 2; pass++) {
            const int n = pass == 0 ? nv : nu, m = pass == 0 ? nu : nv;
            const double* src = pass == 0 ? poles : inter.p;
            double* dst = pass == 0 ? inter.p : res.p;
            for (int i = 0; i < n; i++) {
                for (int j = 0; j < m; j++) {
                    // Both forms address v * nu + u: in the first pass i is the row and j the pole
                    // in it, in the second they change roles.
                    const size_t ix = pass == 0 ? (size_t)i * nu + j : (size_t)j * nu + i;
                    std::memcpy(c.p + (size_t)j * w, src + ix * w, w * sizeof(double));
                }
                double *po = nullptr, *ko = nullptr;
                int npo = 0, dgo = 0, nko = 0;
                // A curve of m poles without knots has degree m - 1, hence the null knot array and
                // the zero count.
                if (repar_cb(c.p, m, m - 1, nullptr, 0, pass == 0 ? ui : vi, pass == 0 ? uf : vf, type, &po, &npo, &dgo,
                             &ko, &nko) != 0)
                    return 1;
                for (int j = 0; j < m; j++) {
                    const size_t ix = pass == 0 ? (size_t)i * nu + j : (size_t)j * nu + i;
                    std::memcpy(dst + ix * w, po + (size_t)j * w, w * sizeof(double));
                }
                su_libere(po, (size_t)npo * w);
                su_libere(ko, (size_t)nko);
            }
        }
        *poles_sort = res.cede();
        *nu_sort = nu;
        *nv_sort = nv;
        *dgu_sort = dgu;
        *dgv_sort = dgv;
        *ndu_sort = *ndv_sort = nullptr;
        *nbndu_sort = *nbndv_sort = 0;
        return 0;
    }
    SU_BLOC inter(0), res(0), ku(0), kv(0);
    int nus = 0, nvs = 0;
    // Rows (nu poles each, stride 1, nu apart), then the columns of the intermediate net.
    if (coupe_net(poles, nv, nu, 1, (size_t)nu, dgu, ndu, nbndu, type, ui, uf, inter, &nus, ku, true) != 0)
        return 1;
    // The first step changed the row length from nu to nus, so poles along v are now nus apart and
    // neighbouring columns 1 apart.
    if (coupe_net(inter.p, nus, nv, (size_t)nus, 1, dgv, ndv, nbndv, type, vi, vf, res, &nvs, kv, false) != 0)
        return 1;
    *poles_sort = res.cede();
    *nu_sort = nus;
    *nv_sort = nvs;
    *dgu_sort = dgu;
    *dgv_sort = dgv;
    *nbndu_sort = (int)ku.n;
    *nbndv_sort = (int)kv.n;
    *ndu_sort = ku.cede();
    *ndv_sort = kv.cede();
    return 0;
}
