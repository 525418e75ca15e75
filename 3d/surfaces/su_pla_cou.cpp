// Topological curves: curve elements lying on a surface along the profiles drawn in its
// topological plane, sampled on the patch every epsuv in (u, v), thinned to a sag and fitted
// with cubic pieces joined into one curve.
#include "su_pla.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ba_mem.h"
#include "ba_svc.h"
#include "gr_fen.h"
#include "gr_uti.h"
#include "x11_fen.h"
#include "io_fer.h"
#include "su_cal_f.h"
#include "su_pla_int.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

constexpr int BASE_TOPO = 2, TABLE_PLEINE = 6, SANS_RESULTAT = 100, SANS_HISTOIRE = 119, ABSENT = 158;
// However small epsuv is, a contour gives at most this many samples: the step grows instead.
constexpr long MAX_ECHANTILLONS = 20000;

using Points = std::vector<double>;

// Samples of the polyline P (n points (u, v)) with step e: its first point, then for every
// segment longer than 2e the points at k / m (m = trunc(d / e)) and its end. Only counted when
// S is null.
long echantillons(const double* P, int n, double e, const CARREAU* c, Points* S)
{
    long compte = 1;
    auto ajoute = [&](double u, double v) {
        double p[3] = {0, 0, 0};
        point_carreau(*c, u, v, p);
        S->insert(S->end(), p, p + 3);
    };
    if (S) ajoute(P[0], P[1]);
    for (int j = 1; j < n; j++) {
        const double* a = P + 2 * (j - 1);
        const double* b = P + 2 * j;
        const double d = std::hypot(b[0] - a[0], b[1] - a[1]);
        if (!(d > 2 * e)) continue;
        const long m = long(d / e);
        compte += m;
        if (!S) continue;
        for (long k = 1; k < m; k++) {
            const double t = double(k) / double(m);
            ajoute((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]);
        }
        ajoute(b[0], b[1]);
    }
    return compte;
}

// The thinned samples fitted with cubic pieces joined into curve k, and their pole box.
int ajuste(Points& S, double fleche, bool projette, double* boite, COURBE* k)
{
    const int n = int(S.size() / 3);
    std::vector<int> garde(size_t(n), 0);
    int m = 0;
    trie_liste_pts_fleche(S.data(), n, fleche, garde.data(), &m);
    Points Q;
    for (int i = 0; i < n; i++)
        if (garde[i]) Q.insert(Q.end(), S.begin() + 3 * i, S.begin() + 3 * i + 3);
    m = int(Q.size() / 3);
    // One sample gives no piece to fit.
    if (m < 2) return SANS_RESULTAT;
    if (projette) proj_3d(m, Q.data());
    Points T(Q.size(), 0);
    for (int k2 = 1; k2 < m; k2++) {
        double* t = &T[3 * (k2 - 1)];
        for (int c = 0; c < 3; c++) t[c] = Q[3 * k2 + c] - Q[3 * (k2 - 1) + c];
        const double l = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        if (l > tolC)
            for (int c = 0; c < 3; c++) t[c] /= l;
    }
    const double fermeture = std::hypot(Q[0] - Q[3 * (m - 1)], Q[1] - Q[3 * (m - 1) + 1], Q[2] - Q[3 * (m - 1) + 2]);
    std::memcpy(&T[3 * (m - 1)], fermeture < tolC ? &T[0] : &T[3 * (m - 2)], 3 * sizeof(double));
    std::vector<int> tous(size_t(m), 1);
    std::vector<double> poles(size_t(16) * (m - 1), 0);
    int genre = 0;
    if (const int r = calcul_poles_beziers(m, Q.data(), tous.data(), T.data(), &genre, poles.data(), 1.0)) return r;
    // The joining takes a shared pole from the piece before: each rational piece is scaled to
    // start with the weight the one before ends with (its curve stays as it is).
    for (int s = 0; s < m - 1; s++) {
        double* h = &poles[16 * s];
        const double f = s > 0 && std::fabs(h[3]) > tolmC ? poles[16 * (s - 1) + 15] / h[3] : 1.0;
        for (int q = 0; q < 16; q++) h[q] *= f;
    }
    int rat = 0;
    for (int s = 0; s < m - 1; s++)
        for (int p = 0; p < 4; p++)
            if (std::fabs(poles[16 * s + 4 * p + 3] - 1) > tolC) rat = 1;
    const int w = rat + 3;
    std::vector<COURBE> segments(size_t(m - 1));
    int r = 0;
    for (int s = 0; s < m - 1; s++) {
        COURBE& g = segments[s];
        init_courbe(&g);
        g.rat = rat, g.cas = rat + 1, g.nbp = 4, g.deg = 3;
        g.adrpts = static_cast<double*>(mallocC(unsigned(4 * w * sizeof(double))));
        if (!g.adrpts) {
            r = 83;
            continue;
        }
        for (int p = 0; p < 4; p++) {
            const double* h = &poles[16 * s + 4 * p];
            for (int c = 0; c < 3; c++) g.adrpts[w * p + c] = rat ? h[c] : h[c] / h[3];
            if (rat) g.adrpts[w * p + 3] = h[3];
        }
    }
    if (r == 0) r = recompose_courbe(segments.data(), m - 1, k);
    if (r == 0) agm_min_max_liste_pts(k->rat + 3, k->nbp, k->adrpts, boite, boite + 3);
    for (COURBE& g : segments) libere_courbe(g);
    return r;
}

// The projection test of plane against the patch's plane: its error, and whether to project.
int projection(int plan, const CARREAU& c, bool* projette)
{
    int err = 0;
    *projette = validite_projection(plan, c.nplan, &err) != 0;
    return err;
}

// Sampling along a profile of the current database from element premier, as the executor
// does it: each element's first point written without advancing.
Points echantillons_profil(int premier, const CARREAU& c)
{
    const double e = epsuv;
    Points S;
    long pos = 0;
    auto ecrit = [&](double u, double v) {
        double p[3] = {0, 0, 0};
        point_carreau(c, u, v, p);
        if (size_t(3 * pos + 3) > S.size()) S.resize(size_t(3 * pos + 3));
        std::memcpy(&S[size_t(3 * pos)], p, sizeof p);
    };
    for (int m = premier, pas = 0; m > 0 && !fin_elt(m) && pas <= MAXELT_gen; m = l_prosu(m), pas++) {
        int n = 0;
        double* xy = nullptr;
        polygonise_elt(m, &n, &xy);
        if (n > 0) {
            std::vector<double> P(xy, xy + 2 * size_t(n));
            freeC(xy, unsigned(16 * n));
            for (double& x : P) x /= 100;
            if (pos < MAX_ECHANTILLONS) ecrit(P[0], P[1]);
            for (int j = 1; j < n && pos < MAX_ECHANTILLONS; j++) {
                const double* a = &P[2 * (j - 1)];
                const double* b = &P[2 * j];
                const double d = std::hypot(b[0] - a[0], b[1] - a[1]);
                if (d > 2 * e) {
                    const long mm = std::min(long(d / e), MAX_ECHANTILLONS - pos);
                    for (long k = 0; k < mm; k++) {
                        const double t = double(k) / double(mm + 1);
                        ecrit((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]);
                        pos++;
                    }
                }
                ecrit(b[0], b[1]);
                pos++;
            }
        }
        if (l_prosu(m) == m) break;
    }
    S.resize(size_t(3 * pos));
    return S;
}

int calcul_courbe_topologique(int premier, CARREAU c, double fleche, int plan, double* boite, COURBE* k)
{
    bool projette = false;
    if (const int err = projection(plan, c, &projette)) return err;
    Points S = echantillons_profil(premier, c);
    return ajuste(S, fleche, projette, boite, k);
}

}  // namespace

int calcul_effectif_courbe_topologique(CARREAU* c, int i, double fleche, int plan, double* boite, COURBE* k)
{
    if (!c || i < 0 || i >= c->nbcl || !c->adrnbp || !c->adrlim) return SANS_RESULTAT;
    const int n = c->adrnbp[i];
    const double* P = c->adrlim[i];
    bool projette = false;
    if (const int err = projection(plan, *c, &projette)) return err;
    if (n < 1 || !P) return SANS_RESULTAT;
    double e = epsuv > 0 ? epsuv : 0.001;
    while (echantillons(P, n, e, nullptr, nullptr) > MAX_ECHANTILLONS) e *= 2;
    Points S;
    echantillons(P, n, e, c, &S);
    return ajuste(S, fleche, projette, boite, k);
}

int exec_courbe_topologique(int, int elt)
{
    if (!tes_his(elt)) return SANS_HISTOIRE;
    double fleche = 0;
    l_dou_his(10, &fleche, elt);
    int surface = MAXELT_gen;
    l_pnt_his(0, &surface, elt);
    TRIPLET t;
    l_tri_his(0, &t, elt);
    surface = std::abs(surface);
    const int premier = std::abs(t.p0);
    if (surface >= MAXELT_gen || premier >= MAXELT_gen || !refer_elt(surface) || !refer_elt(premier)) return ABSENT;
    CARREAU c;
    init_carreau(&c);
    if (l_carreau_surface(&c, 0, 0, surface) != 1) return ABSENT;
    SURF s;
    init_surface(&s);
    l_struct_surface(&s, surface);
    c.cas = s.cas, c.rat = s.rat;
    COURBE present;
    init_courbe(&present);
    l_struct_courbe(&present, elt);
    COURBE k;
    init_courbe(&k);
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    const int r = calcul_courbe_topologique(premier, c, fleche, l_plan(elt), boite, &k);
    if (r) {
        libere_courbe(k);
        a_exis(elt);
        return r;
    }
    k.nb = present.nb;
    sup_cou(elt);
    cre_cou(elt);
    e_struct_courbe(&k, elt);
    e_type(99 + k.cas, elt);
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}

int cree_courbe_topologique(int code, int)
{
    const int curseur = grx_recup_curseur_graphique();
    int plan = 0, premier = 0;
    CARREAU lu;
    if (!test_existence_topologique(2, &plan, &lu, &premier)) return 0;
    su_occupe(code);
    // A copy of the patch header with the contours of the plane; the surface is not changed.
    CARREAU c = lu;
    passerelle_bdd(BASE_TOPO);
    SU_CONTOURS k;
    if (!determine_limites_manuelles(premier, &k)) k = {};
    c.nbcl = k.nb, c.adrnbp = k.nbp, c.adrlim = k.lim;
    passerelle_bdd(0);
    change_curseur_graphique(curseur);
    if (k.nb > 0) {
        int r = 0, debut = MAXELT_gen;
        for (int i = 0; i < k.nb && !r; i++) {
            const int e = aj_bdd_elt();
            if (e <= 0 || e >= MAXELT_gen) {
                r = TABLE_PLEINE;
                break;
            }
            if (debut == MAXELT_gen) debut = e;
            e_plan(istate[IS_PLAN_ACTIF], e);
            e_ngda(istate[IS_MATERIAU], e);
            e_trait(istate[IS_TRAIT], e);
            e_couche(istate[IS_COUCHE], e);
            e_color(istate[IS_COULEUR], e);
            cre_cou(e);
            COURBE courbe;
            init_courbe(&courbe);
            double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
            r = calcul_effectif_courbe_topologique(&c, i, rstate[RS_FLECHE_LISSAGE], istate[IS_PLAN_ACTIF], boite, &courbe);
            if (r) {
                libere_courbe(courbe);
                break;
            }
            courbe.nb = istate[IS_NB_COURBES];
            e_struct_courbe(&courbe, e);
            e_tabfca(3, 2, boite, e);
            e_type(99 + courbe.cas, e);
            e_exis(e);
            traitebdddra(e);
        }
        if (r) {
            if (debut != MAXELT_gen)
                for (int e = debut; !fin_elt(e); e++) sup_bdd_elt(e);
            if (r < 0) agt_error(r);
            else bufi[1] = 0, agt_erreur(r);
        } else {
            prep_dmoins(code, 150, 0, debut);
        }
        su_libere_contours(k.nb, k.nbp, k.lim);
        retrace_fenetre_topo_normale(0);
    }
    agt_allumefctm(code, 15);
    return 0;
}
