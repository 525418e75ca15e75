// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvsu.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"
#include "zvogl.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>

// Interim commands of the surface library until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Surface construction and topological elements.
int affiche_pref_surf(int, int) { return interim_commande("affiche_pref_surf"); }
int creation_plan_topologique(int, int) { return interim_commande("creation_plan_topologique"); }
int cree_courbe_topologique(int, int) { return interim_commande("cree_courbe_topologique"); }
int cree_surf_base(int, int) { return interim_commande("cree_surf_base"); }
int cree_surf_gauches(int, int) { return interim_commande("cree_surf_gauches"); }
int cree_surf_isoparam(int, int) { return interim_commande("cree_surf_isoparam"); }
int cree_surf_lien(int, int) { return interim_commande("cree_surf_lien"); }
int cree_surf_parallele(int, int) { return interim_commande("cree_surf_parallele"); }
int cree_surf_standards(int, int) { return interim_commande("cree_surf_standards"); }
int cree_surf_unique(int, int) { return interim_commande("cree_surf_unique"); }
int exec_surf_base(int, int) { return interim_commande("exec_surf_base"); }
int exec_surf_gauches(int, int) { return interim_commande("exec_surf_gauches"); }
int exec_surf_isoparam(int, int) { return interim_commande("exec_surf_isoparam"); }
int exec_surf_lien(int, int) { return interim_commande("exec_surf_lien"); }
int exec_surf_parallele(int, int) { return interim_commande("exec_surf_parallele"); }
int exec_surf_standards(int, int) { return interim_commande("exec_surf_standards"); }
int exec_surf_unique(int, int) { return interim_commande("exec_surf_unique"); }
int geometrie_plan_topologique(int, int) { return interim_commande("geometrie_plan_topologique"); }
int moni_modif_limitation(int, int) { return interim_commande("moni_modif_limitation"); }
int recree_surface_limitee(int, int) { return interim_commande("recree_surface_limitee"); }
int surfaces_modif(int, int) { return interim_commande("surfaces_modif"); }
int verifie_continuite_bord_surf(int, int)
{
    return interim_commande("verifie_continuite_bord_surf");
}

// Surface intersection, blend and joint-plane commands.
int cree_surf_intersection(int, int) { return interim_commande("cree_surf_intersection"); }
int cree_surf_intersection_multi(int, int)
{
    return interim_commande("cree_surf_intersection_multi");
}
int cree_surf_planjoint(int, int) { return interim_commande("cree_surf_planjoint"); }
int cree_surf_planjoint_multi(int, int) { return interim_commande("cree_surf_planjoint_multi"); }
int cree_surf_raccord(int, int) { return interim_commande("cree_surf_raccord"); }
int cree_surf_raccord_courbe(int, int) { return interim_commande("cree_surf_raccord_courbe"); }
int cree_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("cree_surf_raccord_courbe_multi");
}
int cree_surf_raccord_multi(int, int) { return interim_commande("cree_surf_raccord_multi"); }
int exec_surf_intersection(int, int) { return interim_commande("exec_surf_intersection"); }
int exec_surf_intersection_multi(int, int)
{
    return interim_commande("exec_surf_intersection_multi");
}
int exec_surf_planjoint(int, int) { return interim_commande("exec_surf_planjoint"); }
int exec_surf_planjoint_multi(int, int) { return interim_commande("exec_surf_planjoint_multi"); }
int exec_surf_raccord(int, int) { return interim_commande("exec_surf_raccord"); }
int exec_surf_raccord_courbe(int, int) { return interim_commande("exec_surf_raccord_courbe"); }
int exec_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("exec_surf_raccord_courbe_multi");
}
int exec_surf_raccord_multi(int, int) { return interim_commande("exec_surf_raccord_multi"); }

// Interim patch services until the surface mathematics are written: iso-curves and sub-patches
// of Bezier patches (kinds 1 and 2), a Bezier patch as its own decomposition and a single Bezier
// patch joined into a one-span spline patch; grids of spline patches are not split or joined yet.
namespace {

bool bezier(int cas) { return cas == 1 || cas == 2; }
int largeur(int cas) { return cas == 2 || cas == 4 ? 4 : 3; }

// De Casteljau on n points of w doubles (homogeneous when rational).
void evalue(const double* p, int n, int w, double t, double* r)
{
    std::vector<double> q(p, p + (size_t)n * w);
    for (int k = n - 1; k > 0; k--)
        for (int i = 0; i < k; i++)
            for (int d = 0; d < w; d++)
                q[(size_t)i * w + d] = (1 - t) * q[(size_t)i * w + d] + t * q[(size_t)(i + 1) * w + d];
    std::memcpy(r, q.data(), sizeof(double) * w);
}

// One level of de Casteljau at t on the first k + 1 points of w doubles.
void niveau(double* q, int k, int w, double t)
{
    for (int i = 0; i < k; i++)
        for (int d = 0; d < w; d++)
            q[(size_t)i * w + d] = (1 - t) * q[(size_t)i * w + d] + t * q[(size_t)(i + 1) * w + d];
}

// The control points of the part [a, b] of a Bezier segment of n points of w doubles, in place:
// the left part at b holds the first point of every level, and the right part of that at a / b
// the last one.
void restreint(double* p, int n, int w, double a, double b)
{
    std::vector<double> q(p, p + (size_t)n * w), gauche((size_t)n * w);
    for (int k = 0; k < n; k++) {
        std::memcpy(&gauche[(size_t)k * w], &q[0], sizeof(double) * w);
        niveau(q.data(), n - 1 - k, w, b);
    }
    const double s = b != 0.0 ? a / b : 0.0;
    for (int k = 0; k < n; k++) {
        std::memcpy(p + (size_t)(n - 1 - k) * w, &gauche[(size_t)(n - 1 - k) * w], sizeof(double) * w);
        niveau(gauche.data(), n - 1 - k, w, s);
    }
}

double* nouveau(size_t nb)
{
    return nb ? static_cast<double*>(mallocC((unsigned)(nb * sizeof(double)))) : nullptr;
}

double* copie(const double* p, size_t nb)
{
    double* r = nouveau(nb);
    if (r)
        std::memcpy(r, p, nb * sizeof(double));
    return r;
}

}  // namespace

int isoparam(CARREAU c, int direction, double t, double t1, double t2, double, double** poles, int* nbp,
             int* deg, double** noeuds, int* nbn, int* cas)
{
    if (!bezier(c.cas) || !c.adrpts || c.nbpu < 1 || c.nbpv < 1)
        return -1;
    const int w = largeur(c.cas);
    const int n = direction == 0 ? c.nbpu : c.nbpv;
    const int m = direction == 0 ? c.nbpv : c.nbpu;
    double* r = nouveau((size_t)n * w);
    if (!r)
        return -1;
    std::vector<double> ligne((size_t)m * w);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < m; j++) {
            const size_t k = direction == 0 ? (size_t)j * c.nbpu + i : (size_t)i * c.nbpu + j;
            std::memcpy(&ligne[(size_t)j * w], c.adrpts + k * w, sizeof(double) * w);
        }
        evalue(ligne.data(), m, w, t, r + (size_t)i * w);
    }
    restreint(r, n, w, t1, t2);
    *poles = r;
    *nbp = n;
    *deg = n - 1;
    *noeuds = nullptr;
    *nbn = 0;
    *cas = c.cas;
    return 0;
}

int repar_surf(double* poles, int nu, int nv, int dgu, int dgv, double*, double*, int, int, int type,
               double ui, double uf, double vi, double vf, double** poles_sort, int* nu_sort, int* nv_sort,
               int* dgu_sort, int* dgv_sort, double** ndu_sort, double** ndv_sort, int* nbndu_sort,
               int* nbndv_sort)
{
    if (!bezier(type) || !poles || nu < 1 || nv < 1)
        return -1;
    const int w = largeur(type);
    double* r = copie(poles, (size_t)nu * nv * w);
    if (!r)
        return 1;
    for (int j = 0; j < nv; j++)
        restreint(r + (size_t)j * nu * w, nu, w, ui, uf);
    std::vector<double> colonne((size_t)nv * w);
    for (int i = 0; i < nu; i++) {
        for (int j = 0; j < nv; j++)
            std::memcpy(&colonne[(size_t)j * w], r + ((size_t)j * nu + i) * w, sizeof(double) * w);
        restreint(colonne.data(), nv, w, vi, vf);
        for (int j = 0; j < nv; j++)
            std::memcpy(r + ((size_t)j * nu + i) * w, &colonne[(size_t)j * w], sizeof(double) * w);
    }
    *poles_sort = r;
    *nu_sort = nu;
    *nv_sort = nv;
    *dgu_sort = dgu;
    *dgv_sort = dgv;
    *ndu_sort = *ndv_sort = nullptr;
    *nbndu_sort = *nbndv_sort = 0;
    return 0;
}

int libere_liste_carreau(CARREAU** liste, int nu, int nv)
{
    if (nu * nv == 0 || !liste)
        return 0;
    for (int j = 0; j < nv; j++) {
        for (int i = 0; i < nu; i++)
            libere_carreau(liste[j][i]);
        freeC(liste[j], (unsigned)(nu * sizeof(CARREAU)));
    }
    freeC(liste, (unsigned)(nv * sizeof(CARREAU*)));
    return 1;
}

int decompose_surface(CARREAU c, CARREAU*** liste, int* nu, int* nv)
{
    *liste = nullptr;
    *nu = *nv = 0;
    if (c.cas == 3 || c.cas == 4)
        return 1;
    const int w = 3 + c.rat;
    size_t nbp = (size_t)c.nbpu * c.nbpv, nbn = (size_t)c.nbnu;
    if (c.cas == 5) {
        nbp = nbn = 0;
        for (int k = 0; k < 4; k++) {
            nbp += (size_t)c.nbpi[k];
            nbn += (size_t)c.nbni[k];
        }
    }
    auto** l = static_cast<CARREAU**>(mallocC(sizeof(CARREAU*)));
    auto* rangee = static_cast<CARREAU*>(mallocC(sizeof(CARREAU)));
    CARREAU d = c;
    if (bezier(c.cas)) {
        init_carreau(&d);
        d.nplan = c.nplan;
        d.nb = c.nb;
        d.nbu = c.nbu;
        d.nbv = c.nbv;
        d.rat = c.rat;
        d.cas = c.rat + 1;
        d.nbpu = c.nbpu;
        d.nbpv = c.nbpv;
        d.adrpts = copie(c.adrpts, nbp * w);
    } else {
        d.adrpts = copie(c.adrpts, nbp * w);
        d.adrnou = nbn ? copie(c.adrnou, nbn) : nullptr;
        d.adrnov = c.nbnv ? copie(c.adrnov, (size_t)c.nbnv) : nullptr;
    }
    if (!l || !rangee || (nbp && !d.adrpts)) {
        libere_carreau(d);
        freeC(rangee, sizeof(CARREAU));
        freeC(l, sizeof(CARREAU*));
        return 1;
    }
    rangee[0] = d;
    l[0] = rangee;
    *liste = l;
    *nu = *nv = 1;
    return 0;
}

int recompose_surface(CARREAU** liste, int nu, int nv, CARREAU* c)
{
    init_carreau(c);
    if (!liste || nu < 1 || nv < 1)
        return -1;
    const CARREAU& p = liste[0][0];
    if (p.cas < 1 || p.cas > 4)
        return -1;
    if (!bezier(p.cas))
        return -1;
    if (nu != 1 || nv != 1)
        return 1;
    c->nplan = p.nplan;
    c->nb = p.nb;
    c->nbu = p.nbu;
    c->nbv = p.nbv;
    c->rat = p.rat;
    const int w = 3 + p.rat;
    double* poles = copie(p.adrpts, (size_t)p.nbpu * p.nbpv * w);
    double* ku = nouveau(2 * (size_t)p.nbpu);
    double* kv = nouveau(2 * (size_t)p.nbpv);
    if (!poles || !ku || !kv) {
        freeC(poles, (unsigned)((size_t)p.nbpu * p.nbpv * w * sizeof(double)));
        freeC(ku, (unsigned)(2 * (size_t)p.nbpu * sizeof(double)));
        freeC(kv, (unsigned)(2 * (size_t)p.nbpv * sizeof(double)));
        return 1;
    }
    for (int i = 0; i < 2 * p.nbpu; i++)
        ku[i] = i < p.nbpu ? 0.0 : 1.0;
    for (int i = 0; i < 2 * p.nbpv; i++)
        kv[i] = i < p.nbpv ? 0.0 : 1.0;
    c->adrpts = poles;
    c->nbpu = p.nbpu;
    c->nbpv = p.nbpv;
    c->degu = p.nbpu - 1;
    c->degv = p.nbpv - 1;
    c->adrnou = ku;
    c->adrnov = kv;
    c->nbnu = 2 * p.nbpu;
    c->nbnv = 2 * p.nbpv;
    c->cas = w;
    min_max_liste_pts(w, c->nbpu * c->nbpv, c->adrpts, c->mincar, c->maxcar);
    return 0;
}

// Interim canonical-form filler of surfaces, until its family is written; listed in
// doc/interim.md.
namespace {

// Notes the call in the start-up journal: nothing is filled.
int note(const char* nom, int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%s %d", nom, elt);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace

int formes_canonique_surface(int elt) { return note("formes_canonique_surface", elt); }

// Interim display polylines and pole nets of surfaces until the patch library has them: nothing
// to draw.
int decompose_surface_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int redessinepoles_c(int) { return 0; }

// Interim pole drawing of one element until the patch library has it: nothing to draw; listed
// in doc/interim.md.
int trace_eltpol(int, int) { return 0; }

// Interim body of the surface drawing: the patch library is not written yet, nothing is drawn.
int plsur_3d(int, double*, int, int, int) { return 0; }

// Interim panel transfers of surfaces: nothing changes.
int affecte_state_surfaces(int) { return 0; }
int reinjecte_state_surfaces(int) { return 0; }

// Interim curve split until the patch and surface mathematics write theirs: the knot t is
// inserted until its multiplicity is the degree (Boehm), then the poles and knots on the asked
// side are copied out with t once more as their clamped end.
namespace {

// Inserts u once into the p-th degree curve of n poles of d values held in `poles` and `knots`
// (vectors), by Boehm's rule.
void insere_une_fois_su(std::vector<double>& poles, std::vector<double>& knots, int degree, int d, double u)
{
    const int n = (int)poles.size() / d;
    int l = degree;
    while (l + 1 < n && knots[l + 1] <= u)
        l++;
    std::vector<double> q((size_t)(n + 1) * d);
    for (int i = 0; i <= n; i++) {
        double a;
        if (i <= l - degree)
            a = 1.0;
        else if (i > l)
            a = 0.0;
        else
            a = (u - knots[i]) / (knots[i + degree] - knots[i]);
        for (int c = 0; c < d; c++) {
            const double pi = i < n ? poles[(size_t)i * d + c] : 0.0;
            const double pm = i > 0 ? poles[(size_t)(i - 1) * d + c] : 0.0;
            q[(size_t)i * d + c] = a * pi + (1 - a) * pm;
        }
    }
    knots.insert(knots.begin() + l + 1, u);
    poles.swap(q);
}

bool copie_su(const std::vector<double>& v, size_t from, size_t count, double** out)
{
    *out = static_cast<double*>(mallocC((unsigned)(count * sizeof(double))));
    if (!*out)
        return false;
    std::memcpy(*out, v.data() + from, count * sizeof(double));
    return true;
}

}  // namespace

int separe_courbe(double* poles, int npoles, int degree, int nknots, double* knots, int kind, double t, int side,
                  double** out_poles, int* out_npoles, int* out_degree, int* out_nknots, double** out_knots)
{
    if ((kind != 3 && kind != 4) || degree < 1 || nknots != npoles + degree + 1)
        return 1;
    const int d = kind == 3 ? 3 : 4;
    std::vector<double> p(poles, poles + (size_t)npoles * d), k(knots, knots + nknots);
    const bool whole = (side == 2 && std::fabs(t - k.front()) < tolmC) || (side == 1 && std::fabs(t - k.back()) < tolmC);
    if (!whole) {
        if (t <= k.front() + tolmC || t >= k.back() - tolmC)
            return 1;
        int s = 0;
        for (double x : k)
            if (std::fabs(x - t) < tolmC) {
                t = x;
                s++;
            }
        if (s > degree)
            return 1;
        for (int i = s; i < degree; i++)
            insere_une_fois_su(p, k, degree, d, t);
        const int n = (int)p.size() / d;
        int a = 0;
        while (k[a] != t)
            a++;
        std::vector<double> kp, pp;
        if (side == 1) {
            kp.assign(k.begin(), k.begin() + a + degree);
            kp.push_back(t);
            pp.assign(p.begin(), p.begin() + (size_t)a * d);
        } else {
            kp.push_back(t);
            kp.insert(kp.end(), k.begin() + a, k.end());
            pp.assign(p.begin() + (size_t)(a - 1) * d, p.end());
        }
        (void)n;
        p.swap(pp);
        k.swap(kp);
    }
    double *op = nullptr, *ok = nullptr;
    if (!copie_su(p, 0, p.size(), &op) || !copie_su(k, 0, k.size(), &ok)) {
        if (op)
            freeC(op, (unsigned)(p.size() * sizeof(double)));
        return 1;
    }
    *out_poles = op;
    *out_knots = ok;
    *out_npoles = (int)p.size() / d;
    *out_degree = degree;
    *out_nknots = (int)k.size();
    return 0;
}
