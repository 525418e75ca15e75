// Topological planes: the parameter square of a one-patch surface drawn in annex database 2
// (x = 100 u, y = 100 v), whose profiles become the limitation contours of the surface.
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_svc.h"
#include "gr_uti.h"
#include "ba_vue.h"
#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_ecr.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "su_cal_f.h"
#include "su_cal_int.h"
#include "su_pla_int.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "zvco.h"
#include "zvob.h"

namespace {

constexpr int BASE_TOPO = 2, GROUPE = 4, FILTRE_SURFACE = 61;
constexpr int MSG_SURFACE = 26, MSG_CONFIRME = 92, MSG_CALCUL = 134, MSG_SANS_MARQUE = 280,
              MSG_SANS_PLAN = 385;
// Name given to the last construction line, which separates the fixed lines from what follows.
// test_existence_topologique looks for it with strstr, so a longer name that contains it matches
// too.
constexpr const char* MARQUE = "FIN TOPOLOGIE";

// The surface whose plane is open, for as long as the program runs.
int surface_topologique = 0;

using Contours = SU_CONTOURS;

void libere_contours(int nb, int32_t* nbp, double** lim) { su_libere_contours(nb, nbp, lim); }

// Length of adrnou. With cas 5 the array also holds the four nbni lists after the nbnu nodes: nbnu
// 10 and four lists of 3 give 22. A copy sized on nbnu alone would be too short.
int noeuds_u(const CARREAU& c)
{
    return c.nbnu + (c.cas == 5 ? c.nbni[0] + c.nbni[1] + c.nbni[2] + c.nbni[3] : 0);
}

// A patch owning all its arrays, freed with it.
struct Carreau {
    CARREAU c;
    Carreau() { init_carreau(&c); }
    ~Carreau() { vide(); }
    // Two holders of the same pointers would free them twice, so a patch is duplicated through
    // copie, which allocates.
    Carreau(const Carreau&) = delete;
    Carreau& operator=(const Carreau&) = delete;
    void vide()
    {
        libere_carreau(c);
        libere_contours(c.nbcl, c.adrnbp, c.adrlim);
        // The reset to an empty patch makes a second vide harmless, as when the destructor runs
        // after echec.
        init_carreau(&c);
    }
    // Takes a copy of patch s (contours with it when avec_contours); false when memory ran out.
    bool copie(const CARREAU& s, bool avec_contours)
    {
        vide();
        c = s;
        // The assignment above has just shared the arrays of s. They are dropped before the first
        // allocation, otherwise echec would free arrays that still belong to s.
        c.adrpts = c.adrnou = c.adrnov = nullptr;
        c.nbcl = 0, c.adrnbp = nullptr, c.adrlim = nullptr;
        // A pole takes rat + 3 numbers: with rat 1, 4 by 4 poles need 4 * 16 = 64 doubles.
        const size_t poles = size_t(s.rat + 3) * s.nbpu * s.nbpv;
        if (poles && !(c.adrpts = su_copie(s.adrpts, poles))) return echec();
        if (noeuds_u(s) && !(c.adrnou = su_copie(s.adrnou, size_t(noeuds_u(s))))) return echec();
        if (s.nbnv && !(c.adrnov = su_copie(s.adrnov, size_t(s.nbnv)))) return echec();
        if (avec_contours) {
            Contours k;
            if (!su_copie_contours(s.nbcl, s.adrnbp, s.adrlim, &k)) return echec();
            c.nbcl = k.nb, c.adrnbp = k.nbp, c.adrlim = k.lim;
        }
        return true;
    }
    bool echec()
    {
        vide();
        return false;
    }
    // Replaces the contours by k (taken over).
    void contours(const Contours& k)
    {
        libere_contours(c.nbcl, c.adrnbp, c.adrlim);
        c.nbcl = k.nb, c.adrnbp = k.nbp, c.adrlim = k.lim;
    }
};

// Patch (0, 0) of surface e with the header's kind; false when it cannot be read.
bool lit_carreau(int e, CARREAU* c)
{
    init_carreau(c);
    if (e <= 0 || !valid_elt(e) || l_carreau_surface(c, 0, 0, e) != 1 || !c->adrpts) return false;
    SURF s;
    init_surface(&s);
    l_struct_surface(&s, e);
    // The kind comes from the surface header, not from the patch. Carreau::copie depends on both
    // values, rat for the size of the poles and cas for that of the u nodes.
    c->cas = s.cas, c->rat = s.rat;
    return true;
}

// Writes a copy of patch p to surface e and refreshes its display; false when refused.
bool ecrit_carreau(const CARREAU& p, int e)
{
    // The surface gets its own duplicate, so p stays usable; recree_surface_limitee writes the
    // same patch again on each pass of its loop.
    Carreau k;
    if (!k.copie(p, true)) return false;
    if (e_carreau_surface(&k.c, 0, 0, e) != 1) return false;
    // After a successful write the arrays belong to the surface. Clearing the pointers without
    // freeing keeps the destructor of k away from them; on a refused write the destructor does
    // free them.
    init_carreau(&k.c);
    traitebdddra(e);
    return true;
}

}  // namespace

// Mode 2 puts every window in view 1, for work in the plane; other modes take the view given by
// test_axonometrique. Windows are initialised from the last in ordfen to the first, then all
// redrawn together.
int retrace_fenetre_topo_normale(int mode)
{
    traite_fenetre_bdd_quelconque_ssredess(mode);
    const int vue = mode == 2 ? 1 : test_axonometrique();
    istate[IS_FENETRE_ACTIVE] = ordfen[1];
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) {
        const int w = ordfen[k];
        np[w] = vue;
        initialise_vue_fenetre(w, vue);
    }
    redessine_toutes_fenetres();
    return 1;
}

namespace {

// Element of the plane from parameter points: a point, a segment or a polyline (see kind).
int element_topologique(int genre, int couleur, int n, const double* uv, int plan, int* elt)
{
    const int e = aj_bdd_elt();
    if (e <= 0 || e >= MAXELT_gen) {
        *elt = MAXELT_gen;
        return 6;
    }
    *elt = e;
    std::vector<double> p(size_t(3) * n);
    // Parameters become plane coordinates: (0.25, 0.5) is stored as (25, 50, 0).
    // determine_limites_manuelles divides by the same 100 on the way back.
    for (int i = 0; i < n; i++) p[3 * i] = 100 * uv[2 * i], p[3 * i + 1] = 100 * uv[2 * i + 1], p[3 * i + 2] = 0;
    int type = 4;
    // Genre is the type of the source element. Arcs, circles and curves arrive here already cut
    // into points, so they fall to the last branch with the polylines, as does a segment reduced
    // to one point.
    if (genre == 1 && n >= 1) {
        type = 1;
        e_tabfca(3, 1, p.data(), e);
    } else if (genre == 2 && n >= 2) {
        type = 2;
        e_tabfca(3, 2, p.data(), e);
    } else {
        // The box starts reversed at the infinities so that the first point sets both its corners;
        // its z stays 0. A polyline keeps this box in its coordinate table and its points in the
        // element table, where points_elt reads them.
        double boite[6] = {infiniC, infiniC, 0, -infiniC, -infiniC, 0};
        for (int i = 0; i < n; i++)
            for (int c = 0; c < 2; c++)
                boite[c] = std::fmin(boite[c], p[3 * i + c]), boite[3 + c] = std::fmax(boite[3 + c], p[3 * i + c]);
        e_tabfca(3, 2, boite, e);
        e_tabelt(3, n, p.data(), e);
    }
    e_plan(plan, e);
    e_type(type, e);
    e_color(couleur, e);
    traitebdddra(e);
    i_compt(e);
    return 0;
}

// Construction line i: through its point at its angle, standing for one border.
int droite_topologique(int i, int plan, int ref, int* elt)
{
    static const double pts[4][2] = {{0, 0}, {100, 0}, {0, 100}, {0, 0}};
    static const double angles[4] = {0, 90, 0, 90};
    const double p[3] = {pts[i][0], pts[i][1], 0}, z[3] = {0, 0, 0};
    *elt = MAXELT_gen;
    int r = ecrit_droitegeom(1, 1200, 5, 0, 0, 0, 0, recup_couleur_contrastee(), plan, 0, ref, MAXELT_gen,
                             MAXELT_gen, MAXELT_gen, 0, 0, 0, 0, p, z, z, angles[i], 0, elt);
    // The line is first recorded, then computed from its record, so the second step is skipped
    // when the first fails.
    if (!r) r = exec_droitegeom(210, *elt);
    return r;
}

// Frame segment i of the square from -5 to 105, each side in its border's colour.
int segment_topologique(int i, int plan, int ref, int* elt)
{
    // Side 1 runs from (105, 105) to (105, -5) in colour 21, 5 units outside the border u = 1.
    static const double de[4][2] = {{-5, -5}, {105, 105}, {105, 105}, {-5, -5}};
    static const double a[4][2] = {{105, -5}, {105, -5}, {-5, 105}, {-5, 105}};
    static const int couleurs[4] = {18, 21, 20, 22};
    const double p0[3] = {de[i][0], de[i][1], 0}, p1[3] = {a[i][0], a[i][1], 0}, z[3] = {0, 0, 0};
    *elt = MAXELT_gen;
    int r = ecrit_segmentgeom(1, 1400, 2, 0, 0, 0, 0, couleurs[i], plan, 0, 0, 0, 0, 0, 0, ref, MAXELT_gen,
                              MAXELT_gen, MAXELT_gen, 0, 0, 0, 0, p0, p1, z, z, 0, 0, elt);
    if (!r) r = exec_segmentgeom(212, *elt);
    return r;
}

int elts_de_base_topologique(int couleur, const CARREAU& c, int* dernier)
{
    const int ref = lire_pos_pla(1) + 1;
    int r = 0, e = MAXELT_gen;
    std::vector<int> faits;
    // Dernier follows the construction lines alone, not the frame segments or contours drawn after
    // them. The caller puts the mark on that element, so moving this assignment would shift the
    // start of the profile search.
    for (int i = 0; i < 4 && !r; i++)
        if (!(r = droite_topologique(i, 1, ref, &e))) faits.push_back(e), *dernier = e;
    for (int i = 0; i < 4 && !r; i++)
        if (!(r = segment_topologique(i, 1, ref, &e))) faits.push_back(e);
    // Counting waits until all eight elements exist; an error on any of them leaves none counted.
    if (!r)
        for (int k : faits) i_compt(k);
    // Limits the surface already has are drawn as polylines, so they can be edited and read back
    // as profiles. Contour i takes colour couleur + i.
    for (int i = 0; i < c.nbcl && !r && c.adrnbp && c.adrlim; i++)
        r = element_topologique(4, couleur + i, c.adrnbp[i], c.adrlim[i], 1, &e);
    return r;
}

}  // namespace

// Mode 1 also requires the first window of ordfen to show database 0. On success mode 1 leaves
// database 0 current and mode 2 leaves the plane's database current; callers rely on this for
// their next reads. A refusal after the databases were switched ends in database 0.
int test_existence_topologique(int mode, int* plan, CARREAU* c, int* premier)
{
    *premier = MAXELT_gen;
    if ((mode == 1 && bd[ordfen[1]] != 0) || !test_passerelle_bdd(BASE_TOPO)) {
        bufi[1] = GROUPE;
        agt_erreur(MSG_SANS_PLAN);
        return 0;
    }
    passerelle_bdd(BASE_TOPO);
    int marque = MAXELT_gen;
    for (int e = 8; !fin_elt(e) && marque == MAXELT_gen; e++) {
        if (!valid_elt(e)) continue;
        char nom[256] = "";
        if (l_snom(nom, e) > 0 && std::strstr(nom, MARQUE)) marque = e;
    }
    const int apres = marque == MAXELT_gen ? MAXELT_gen : marque + 1;
    // The surface lives in database 0, so the switch back must come before lit_carreau and l_plan.
    passerelle_bdd(0);
    if (marque == MAXELT_gen || !lit_carreau(surface_topologique, c)) {
        bufi[1] = GROUPE;
        agt_erreur(MSG_SANS_MARQUE);
        return 0;
    }
    *premier = apres;
    *plan = l_plan(surface_topologique);
    if (mode == 2) passerelle_bdd(BASE_TOPO);
    return 1;
}

namespace {

// The polygon of element e of the current database; empty for a type without one.
std::vector<double> polygone(int e)
{
    std::vector<double> xy;
    int n = 0;
    double* pts = nullptr;
    (void)polygonise_elt(e, &n, &pts);
    if (pts) {
        xy.assign(pts, pts + 2 * size_t(n));
        // polygonise_elt allocates two doubles, 16 bytes, per point, and the size given back must
        // match.
        freeC(pts, unsigned(16 * n));
    }
    return xy;
}

}  // namespace

// Each profile found from premier on becomes one contour in parameters, taken once, when the scan
// meets its first element. With no profile the result is true with k empty, which gives the
// surface back without limits.
bool determine_limites_manuelles(int premier, Contours* k)
{
    *k = {};
    type_progression_bdd = 3;
    demarre_alarme(1);
    std::vector<std::vector<double>> res;
    for (int e = premier; !fin_elt(e); e++) {
        if (!valid_elt(e) || !l_exis(e) || !l_prof(e) || pre_pro(e) != e) continue;
        reel_progression_bdd = (double(res.size() + 1));
        int f = pre_pro(e), l = der_pro(e);
        int finv = l_sinv(f), linv = l_sinv(l);
        double pf[9] = {}, pl[9] = {};
        lit_extrema_eltgeo(pf, f);
        lit_extrema_eltgeo(pl, l);
        // An inverted element is travelled from its second end to its first, so the start of the
        // profile and its finish are chosen by the inversion flags.
        const double* a = finv ? pf + 3 : pf;
        const double* b = linv ? pl : pl + 3;
        const double dx = a[0] - b[0], dy = a[1] - b[1];
        // A profile is closed when it is a circle or when its two ends are closer than epsuv in x
        // and y. Closed ones are oriented first, which may change the first and last elements;
        // hence the new pre_pro.
        if (l_type(f) == 6 || dx * dx + dy * dy < epsuv * epsuv) {
            int cote = 1;
            oriente_trigo_profil_ferme(0, 1, &f, &finv, &l, &linv, &cote);
            f = pre_pro(f);
        }
        std::vector<double> c;
        int compte = 0;
        bool premier_vide = false;
        // The walk normally stops at l; the count bounds it should the chain loop without meeting
        // that element.
        for (int m = f; !fin_elt(m) && compte <= MAXELT_gen; m = l_prosu(m), compte++) {
            std::vector<double> xy = polygone(m);
            if (compte == 0) premier_vide = xy.empty();
            // Each element after the first starts where the previous one ended, so its first point
            // is dropped: three segments give 2 + 1 + 1 = 4 points.
            if (!xy.empty()) c.insert(c.end(), c.empty() ? xy.begin() : xy.begin() + 2, xy.end());
            if (m == l) break;
        }
        if (compte == 0 && c.empty()) continue;
        if (premier_vide || c.empty()) continue;
        for (double& x : c) x /= 100;
        res.push_back(std::move(c));
    }
    arrete_alarme();
    if (res.empty()) return true;
    const int nb = int(res.size());
    std::vector<int32_t> nbp(nb);
    std::vector<double*> lim(nb);
    for (int i = 0; i < nb; i++) nbp[i] = int32_t(res[i].size() / 2), lim[i] = res[i].data();
    // The pointers in lim refer to the local vectors, which die on return, so k receives allocated
    // copies.
    return su_copie_contours(nb, nbp.data(), lim.data(), k);
}

namespace {

// For each point, the parameters of the nearest node of the grid of step rstate 294 (the first
// node reached wins ties).
bool points_uv_distance_surface_minimum(int n, const double* pts, const CARREAU& c, double* uv)
{
    // All points are handled in a single sweep, so the surface is evaluated once per node whatever
    // n is; with h = 0.01 that is 101 by 101 nodes. The parameters found are grid values, no finer
    // than the step.
    std::vector<double> best(n, infiniC);
    type_progression_bdd = 1;
    demarre_alarme(1);
    const double h = rstate[RS_PAS_BALAYAGE_UV];
    // The half step of margin keeps the border at 1 in the sweep when the repeated additions land
    // slightly above it.
    for (double u = 0; u <= 1 + h / 2; u += h)
        for (double v = 0; v <= 1 + h / 2; v += h) {
            reel_progression_bdd = (u + v / 100);
            double s[3];
            point_carreau(c, u, v, s);
            for (int i = 0; i < n; i++) {
                const double* p = pts + 3 * i;
                const double d = (p[0] - s[0]) * (p[0] - s[0]) + (p[1] - s[1]) * (p[1] - s[1]) +
                                 (p[2] - s[2]) * (p[2] - s[2]);
                if (d < best[i]) best[i] = d, uv[2 * i] = u, uv[2 * i + 1] = v;
            }
        }
    arrete_alarme();
    return true;
}

// The points of element e by type at chord tolerance corde: its coordinates (points and
// segments), its point array, its arc or circle, its curve; empty for any other type.
std::vector<double> points_elt(int e, int type, double corde)
{
    std::vector<double> p;
    int32_t nb = 0;
    double* f = nullptr;
    double* l = nullptr;
    int n = 0;
    if (type == 1 || type == 2) {
        l_adrfca(3, &nb, &f, e);
        // The type doubles as the number of points expected: one for a point, two for a segment. A
        // shorter table yields nothing.
        if (f && nb >= type) p.assign(f, f + 3 * size_t(type));
    } else if (type == 4) {
        l_adrelt(3, &nb, &f, e);
        if (f && nb > 0) p.assign(f, f + 3 * size_t(nb));
    } else if (type == 3 || type == 6) {
        double arc[9] = {};
        l_adrfca(1, &nb, &f, e);
        // A short table is completed with zeros, so the nine values are all defined before the arc
        // is cut.
        for (int i = 0; i < 9; i++) arc[i] = f && i < nb ? f[i] : 0.0;
        if (!segmente_arc_cercle(1, type == 6, arc, 0, corde, &n, &l)) l = nullptr;
    } else if (type_courbe(type)) {
        COURBE k{};
        l_struct_courbe(&k, e);
        // On failure l is cleared, so the common end below neither copies nor frees it.
        if (!k.adrpts || segmente_courbe(1, k, 0, corde, &n, &l) != 0) l = nullptr;
    }
    if (l && n > 0) p.assign(l, l + 3 * size_t(n));
    if (l && n > 0) freeC(l, 24u * unsigned(n));
    return p;
}

// The selected elements of the piece in parameter space: (count, type) pairs and their points.
bool liste_uv_elts_polygonises(int plan, const CARREAU& c, std::vector<std::pair<int, int>>* liste,
                               std::vector<double>* uv)
{
    std::vector<double> xyz;
    for (int e = 1; !fin_elt(e); e++) {
        if (!valid_elt(e) || !l_manip(e)) continue;
        const int type = l_type(e);
        std::vector<double> p = points_elt(e, type, rstate[RS_FLECHE_LISSAGE]);
        if (p.empty()) continue;
        int err = 0;
        if (validite_projection(plan, l_plan(e), &err)) proj_3d(int(p.size() / 3), p.data());
        // Points of every element go into one array, in the order of liste, so that one sweep of
        // the surface serves them all. The counts in liste are what later separates them.
        xyz.insert(xyz.end(), p.begin(), p.end());
        liste->push_back({int(p.size() / 3), type});
    }
    if (xyz.empty()) return false;
    uv->assign(xyz.size() / 3 * 2, 0);
    return points_uv_distance_surface_minimum(int(xyz.size() / 3), xyz.data(), c, uv->data());
}

// Shows an error of the plane's creation.
void montre(int r)
{
    if (r < 0)
        xerreur(r);
    else
        dispe(r, 0, 1);
}

// The four borders drawn in their colours, or all in the surface's colour.
void frontieres(const CARREAU& c, int allume, int couleur)
{
    if (allume)
        plfrontieres(1, c, 18, 20, 21, 22);
    else
        plfrontieres(0, c, couleur, couleur, couleur, couleur);
}

}  // namespace

// The cursor is changed here and not restored; callers that put it back read its shape before the
// call.
void su_occupe(int code)
{
    agt_allumefctm(code, 2);
    change_curseur_graphique(2);
    dispm(MSG_CALCUL, 0);
    grx_flush_tous_evenements();
}

int su_surface_topologique() { return surface_topologique; }

void su_libere_contours(int nb, int32_t* nbp, double** lim)
{
    // The counts give the size of each block freed, so nbp has to outlive this loop.
    if (lim && nbp)
        for (int i = 0; i < nb; i++) su_libere(lim[i], size_t(2) * nbp[i]);
    if (nbp) freeC(nbp, unsigned(nb * sizeof(int32_t)));
    if (lim) freeC(lim, unsigned(nb * sizeof(double*)));
}

bool su_copie_contours(int nb, const int32_t* nbp, double* const* lim, SU_CONTOURS* c)
{
    *c = {};
    // Nothing to copy is a success with c empty; false is kept for lack of memory.
    if (nb <= 0 || !nbp || !lim) return true;
    c->nbp = static_cast<int32_t*>(mallocC(unsigned(nb * sizeof(int32_t))));
    c->lim = static_cast<double**>(mallocC(unsigned(nb * sizeof(double*))));
    if (!c->nbp || !c->lim) {
        if (c->nbp) freeC(c->nbp, unsigned(nb * sizeof(int32_t)));
        if (c->lim) freeC(c->lim, unsigned(nb * sizeof(double*)));
        *c = {};
        return false;
    }
    c->nb = nb;
    std::memcpy(c->nbp, nbp, nb * sizeof(int32_t));
    bool ok = true;
    for (int i = 0; i < nb; i++) {
        // The loop goes on after a failed allocation so that every entry of lim is set, to a block
        // or to null, before libere_contours reads them all.
        c->lim[i] = nbp[i] > 0 ? su_copie(lim[i], size_t(2) * nbp[i]) : nullptr;
        ok = ok && (nbp[i] <= 0 || c->lim[i]);
    }
    if (!ok) {
        libere_contours(c->nb, c->nbp, c->lim);
        *c = {};
    }
    return ok;
}

// Returns 0 for an invalid element alone. An unsupported type, such as a point, or a lack of
// memory returns 1 with n at 0 and pts null, so callers test pts. The array belongs to the caller.
int polygonise_elt(int elt, int* n, double** pts)
{
    *n = 0;
    *pts = nullptr;
    if (!valid_elt(elt)) return 0;
    const int type = l_type(elt);
    if (type != 2 && type != 3 && type != 4 && type != 6 && !type_courbe(type)) return 1;
    const std::vector<double> p = points_elt(elt, type, epsuv);
    const int m = int(p.size() / 3);
    if (m == 0) return 1;
    auto* xy = static_cast<double*>(mallocC(unsigned(16 * m)));
    if (!xy) return 1;
    for (int i = 0; i < m; i++) {
        for (int c = 0; c < 2; c++) {
            double x = p[3 * i + c];
            // Coordinates outside the square are brought back to its border: 103 becomes 100 and
            // -2 becomes 0. Overshoots within epsuv are kept as they are.
            if (x > 100 + epsuv) x = 100;
            if (x < -epsuv) x = 0;
            xy[2 * i + c] = x;
        }
    }
    // Points follow the direction of travel of the profile, which is what lets
    // determine_limites_manuelles join elements end to start.
    if (l_sinv(elt)) inversion_tab_pole(m, 2, xy);
    *n = m;
    *pts = xy;
    return 1;
}

// Step 1 picks the surface, step 2 shows its borders and asks for confirmation. Answer 2 accepts,
// answer 1 asks again, and RETOUR or another answer goes back to the pick; a nonzero code
// otherwise ends the command.
int creation_plan_topologique(int code, int)
{
    agt_allumefctm(code, 2);
    int r = 0, surface = 0, couleur = 0;
    bool accepte = false;
    CARREAU c;
    init_carreau(&c);
    for (int etape = 1; !accepte && r == 0;) {
        if (etape == 1) {
            AGT_ENTREE e{};
            AGT_RECHERCHE s{};
            bufi[0] = MSG_SURFACE, bufi[1] = GROUPE, bufi[2] = FILTRE_SURFACE;
            r = agt_ref_volee_ret(&e, &s);
            if (r != 0) break;
            // A surface whose patch cannot be read leaves the step unchanged, and the pick is
            // asked again.
            if (!lit_carreau(s.pos1, &c)) continue;
            surface = s.pos1;
            couleur = l_color(surface);
            etape = 2;
        } else {
            AGT_ENTREE e{};
            init_entrees(&e);
            frontieres(c, 1, couleur);
            bufi[0] = MSG_CONFIRME, bufi[1] = GROUPE;
            r = agt_entree(10, &e);
            frontieres(c, 0, couleur);
            if (r == RETOUR) {
                r = 0, etape = 1;
            } else if (r == 0 && e.ires == 2) {
                accepte = true;
            } else if (r == 0 && e.ires != 1) {
                etape = 1;
            }
        }
    }
    if (accepte) {
        annule_dmoins();
        // One plane exists at a time: the former one is closed, with what was drawn in it, before
        // the database is opened afresh and made current for the new elements.
        if (test_passerelle_bdd(BASE_TOPO)) ferme_multi_bdd_annexe(BASE_TOPO);
        ouvre_multi_bdd_annexe(BASE_TOPO);
        passerelle_bdd(BASE_TOPO);
        int dernier = MAXELT_gen;
        const int err = elts_de_base_topologique(couleur, c, &dernier);
        if (err) {
            montre(err);
            passerelle_bdd(0);
            ferme_multi_bdd_annexe(BASE_TOPO);
        } else {
            // The mark and the surface are recorded once everything is drawn. After an error the
            // database is closed instead, so the other commands find no plane.
            e_snom(MARQUE, dernier);
            retrace_fenetre_topo_normale(2);
            surface_topologique = surface;
        }
        r = 0;
    }
    agt_allumefctm(code, 15);
    return r;
}

int geometrie_plan_topologique(int code, int)
{
    const int couleur = surface_topologique > 0 && valid_elt(surface_topologique) ? l_color(surface_topologique) : 0;
    const int curseur = grx_recup_curseur_graphique();
    int plan = 0, premier = 0;
    CARREAU c;
    if (!test_existence_topologique(1, &plan, &c, &premier)) return 0;
    su_occupe(code);
    std::vector<std::pair<int, int>> liste;
    std::vector<double> uv;
    // The selection is read while database 0 is still current, as mode 1 left it; the switch to
    // the plane comes after. A failure empties the list, and the plane is redrawn with nothing
    // added.
    if (!liste_uv_elts_polygonises(plan, c, &liste, &uv)) liste.clear();
    passerelle_bdd(BASE_TOPO);
    size_t debut = 0;
    for (size_t k = 0; k < liste.size(); k++) {
        int e = MAXELT_gen;
        const int err = element_topologique(liste[k].second, couleur + int(k), liste[k].first, uv.data() + debut, 1, &e);
        if (err) {
            agt_erreur(err);
            break;
        }
        // Two numbers per point: after elements of 2 and 5 points, the third starts at index 14 of
        // uv.
        debut += size_t(2) * liste[k].first;
    }
    change_curseur_graphique(curseur);
    retrace_fenetre_topo_normale(2);
    agt_allumefctm(code, 15);
    return 0;
}

int recree_surface_limitee(int code, int)
{
    const int curseur = grx_recup_curseur_graphique();
    int plan = 0, premier = 0;
    CARREAU lu;
    if (!test_existence_topologique(2, &plan, &lu, &premier)) return 0;
    su_occupe(code);
    const int surface = surface_topologique;
    // Mode 2 left the plane current, but the patch has to be read in database 0; the plane is
    // selected again further down to read the profiles.
    passerelle_bdd(0);
    Carreau ancien, nouveau;
    CARREAU present;
    lit_carreau(surface, &present);
    // Two separate copies: ancien keeps the present contours for a refusal, nouveau starts without
    // any and receives those of the profiles.
    const bool copie = ancien.copie(present, true) && nouveau.copie(present, false);
    passerelle_bdd(BASE_TOPO);
    Contours k;
    if (copie && determine_limites_manuelles(premier, &k)) nouveau.contours(k);
    change_curseur_graphique(curseur);
    int r = copie ? 0 : 6;
    // Each pass writes and shows the new surface, then asks. RETOUR and answer 1 start over,
    // answer 3 or an error restores the old patch, and any other answer keeps the new one.
    while (r == 0) {
        passerelle_bdd(0);
        ecrit_carreau(nouveau.c, surface);
        retrace_fenetre_topo_normale(0);
        AGT_ENTREE e{};
        init_entrees(&e);
        bufi[0] = MSG_CONFIRME, bufi[1] = GROUPE;
        r = agt_entree(10, &e);
        if (r == RETOUR) {
            r = 0;
            continue;
        }
        if (r != 0 || e.ires == 3) {
            // This first drawing runs while the surface still has its new contours, the second
            // once the old ones are back. The trace mode returns to 0 in between, so it affects
            // the first alone.
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, surface, 0, 0);
            istate[IS_MODE_TRACE] = 0;
            ecrit_carreau(ancien.c, surface);
            pleltgeo_c(0, surface, 0, 0);
            // Refusing with answer 3 returns to the plane, its profiles intact, for further
            // editing. When the dialogue ended with a code, database 0 stays current.
            if (r == 0) {
                passerelle_bdd(BASE_TOPO);
                retrace_fenetre_topo_normale(2);
            }
            break;
        }
        if (e.ires != 1) break;
    }
    if (r == 6) montre(6);
    agt_allumefctm(code, 15);
    // Cancelling is reported to the caller as a normal end; other codes pass through.
    return r == ANNULE ? 0 : r;
}
