// Solids as polylines for the display cache: the body's edges, with iso-curves on curved faces
// (on every face of a section body and of slices, wire elevations and face coverings).
#include "ai_att.h"
#include "ai_dra.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "zvacis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MAX_POINTS = 500, MAX_POINTS_GROSSIER = 100;
constexpr double TOL_GROSSIER = 0.1;

// The growing arrays of a decomposition, from the tracked allocator; freed unless handed over.
// The counts array holds place for nb_place entries: one more than n when the points of the
// last polyline could not be had.
struct Polylignes {
    int n = 0, total = 0, nb_place = 0;
    int* nbp = nullptr;
    double* pts = nullptr;
    bool ok = true;

    ~Polylignes()
    {
        if (nbp) freeC(nbp, nb_place * sizeof(int));
        if (pts) freeC(pts, total * 3 * sizeof(double));
    }
    void ajoute(int k, const std::vector<position>& p)
    {
        if (!ok) return;
        auto* c = static_cast<int*>(reallocC(nbp, n * sizeof(int), (n + 1) * sizeof(int)));
        if (!c) {
            ok = false;
            return;
        }
        nbp = c;
        nb_place = n + 1;
        if (k > 0) {
            auto* q = static_cast<double*>(reallocC(pts, total * 3 * sizeof(double), (total + k) * 3 * sizeof(double)));
            if (!q) {
                ok = false;
                return;
            }
            pts = q;
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < 3; ++j) pts[3 * (total + i) + j] = p[i].coordinate(j);
        }
        nbp[n++] = k;
        total += k;
    }
    // Hands the arrays over (null when there is no polyline).
    void rend(int* nbc, int** pnbp, double** ppts)
    {
        *nbc = n;
        *pnbp = nbp;
        *ppts = pts;
        nbp = nullptr;
        pts = nullptr;
        n = total = nb_place = 0;
    }
};

// One edge as a polyline within tol, at most max points (pts holds them); 0 points without a
// curve or when the faceting fails.
void facette(Polylignes& p, EDGE* e, double tol, int max, std::vector<position>& pts)
{
    int k = 0;
    // Each query once: in a failed frame a later one may give nothing.
    CURVE* courbe = e->geometry();  // none for a degenerate edge
    if (courbe) {
        double a = e->start_param(), b = e->end_param();
        if (e->sense() == REVERSED) std::tie(a, b) = std::make_pair(-b, -a);
        if (!api_facet_curve(courbe->equation(), a, b, tol, max, k, pts.data(), nullptr).ok()) k = 0;
    }
    p.ajoute(k, pts);
}

BODY* corps_de(int nch, int ind)
{
    ACISBODY a;
    init_acisbody(&a);
    if (nch < 0)
        l_struct_aci_elt(&a, ind);
    else
        l_struct_aci_elt_grp(&a, nch, ind);
    return static_cast<BODY*>(a.pnt);
}

// The window points of the polylines handed over: one per point, not filled. When they cannot
// be had, the polylines go too: n = 0 and nothing handed over.
void points_fenetre(int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    *pol = nullptr;
    if (*nbc <= 0) return;
    int total = 0;
    for (int i = 0; i < *nbc; ++i) total += (*nbp)[i];
    if (total == 0) return;
    *pol = static_cast<GRX_POINT_POLY*>(mallocC(total * sizeof(GRX_POINT_POLY)));
    if (*pol) return;
    freeC(*nbp, *nbc * sizeof(int));
    freeC(*pts, total * 3 * sizeof(double));
    *nbc = 0;
    *nbp = nullptr;
    *pts = nullptr;
}

// The edges alone at the coarse tolerance; nothing for a group member.
int lecture_bdg_objet_acis_blend(int nch, int ind, int* nbc, int** nbp, double** pts)
{
    *nbc = 0;
    *nbp = nullptr;
    *pts = nullptr;
    if (nch >= 0) return 0;
    BODY* b = corps_de(nch, ind);
    if (!b) return 0;
    Polylignes p;
    cadre_api cadre;
    ENTITY_LIST aretes;
    api_get_edges(b, aretes);
    std::vector<position> pts_(MAX_POINTS_GROSSIER);
    for (int i = 0; i < aretes.count() && p.ok; ++i)
        facette(p, static_cast<EDGE*>(aretes[i]), TOL_GROSSIER, MAX_POINTS_GROSSIER, pts_);
    if (cadre.fin() == 0 && p.ok) p.rend(nbc, nbp, pts);
    return 0;
}

}  // namespace

namespace {

// The section test on faces already gathered.
int coupe(const ENTITY_LIST& faces)
{
    if (faces.count() == 0) return 0;
    unit_vector n0;
    for (int i = 0; i < faces.count(); ++i) {
        SURFACE* s = static_cast<FACE*>(faces[i])->geometry();
        if (!s || s->equation().type() != 1) return 0;
        const unit_vector n = s->equation().eval_normal(par_pos(0, 0));
        if (i == 0) {
            n0 = n;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            if (std::fabs(n.component(c) - n0.component(c)) > tolmC) return 0;
    }
    return 1;
}

}  // namespace

int ai_est_une_coupe(ENTITY* entite)
{
    ENTITY_LIST faces;
    api_get_faces(entite, faces);
    return coupe(faces);
}

int decompose_objet_acis_pts(int nch, int ind, int* nbc, int** nbp, double** pts)
{
    const int nu = istate[IS_NBU_SURFACES], nv = istate[IS_NBV_SURFACES];
    BODY* b = corps_de(nch, ind);
    if (!b) return -1;
    const double tol = std::max(tolC, rstate[RS_CACHE_AFFICHAGE_REGLAGE]);
    const int type = nch < 0 ? l_type(ind) : l_type_grp(nch, ind);
    *nbc = 0;
    *nbp = nullptr;
    *pts = nullptr;
    Polylignes p;
    cadre_api cadre;
    ENTITY_LIST aretes, faces, isos;
    api_get_edges(b, aretes);
    api_get_faces(b, faces);
    const bool partout = type == 156 || type == 158 || type == 159 || coupe(faces);
    const int propres = aretes.count();
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        SURFACE* surface = f->geometry();
        if (!surface) continue;
        const int k = surface->equation().type();
        outcome o(1);
        if (k == 3 || k == 4 || partout)
            o = api_face_nu_nv_isolines(nu, nv, f, nullptr, isos);
        else if (k == 2)
            o = api_face_nu_nv_isolines(2 * nu, 0, f, nullptr, isos);
        else
            continue;
        if (o.ok())
            for (int j = 0; j < isos.count(); ++j) aretes.add(isos[j]);
    }
    std::vector<position> points(MAX_POINTS);
    for (int i = 0; i < aretes.count() && p.ok; ++i) facette(p, static_cast<EDGE*>(aretes[i]), tol, MAX_POINTS, points);
    // The iso-curves serve this decomposition only.
    for (int i = propres; i < aretes.count(); ++i) api_del_entity(aretes[i]);
    if (cadre.fin() == 0 && p.ok) p.rend(nbc, nbp, pts);
    return 0;
}

int decompose_objetacis_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    *nbc = 0;
    *pol = nullptr;
    if (decompose_objet_acis_pts(nch, ind, nbc, nbp, pts) != 0) {
        *nbc = 0;
        return 0;
    }
    points_fenetre(nbc, nbp, pts, pol);
    return 0;
}

int decompose_objetacis_blend_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    lecture_bdg_objet_acis_blend(nch, ind, nbc, nbp, pts);
    points_fenetre(nbc, nbp, pts, pol);
    return 0;
}

int decompose_objetacis_coins_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    return decompose_objetacis_blend_bdd_dra(nch, ind, nbc, nbp, pts, pol);
}
