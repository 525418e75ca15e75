// Profiles of the piece as kit edges, and curve records to kit splines and back.
#include "ai_att.h"
#include "ai_err.h"
#include "ai_pro.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_tgt.h"
#include "zvco.h"

#include <unordered_set>
#include <vector>

namespace {

// The edge array of a profile: grows by one slot per edge from the tracked allocator.
struct Aretes {
    EDGE** t = nullptr;
    int n = 0;
    bool ajoute(EDGE* e)
    {
        auto* plus = static_cast<EDGE**>(reallocC(t, n * sizeof(EDGE*), (n + 1) * sizeof(EDGE*)));
        if (!plus) return false;
        t = plus;
        t[n++] = e;
        return true;
    }
};

position pos(const double* p) { return position(p[0], p[1], p[2]); }

// One kit call's edge into the array; false when the kit failed (no edge is added then) or the
// array cannot grow (the edge is deleted).
bool range(Aretes& a, const outcome& o, EDGE* e)
{
    if (!o.ok() || !e) return false;
    if (a.ajoute(e)) return true;
    api_del_entity(e);
    return false;
}

bool ligne(Aretes& a, const double* p, const double* q)
{
    EDGE* e = nullptr;
    const outcome o = api_curve_line(pos(p), pos(q), e);
    return range(a, o, e);
}

bool arc3(Aretes& a, const double* p, const double* m, const double* q, int plein)
{
    EDGE* e = nullptr;
    const outcome o = api_curve_arc_3pt(pos(p), pos(m), pos(q), plein, e);
    return range(a, o, e);
}

// The half circle of an oblong from s to f about c, bulging away from the oblong's middle o;
// n: the normal of the oblong's turn.
bool demi_cercle(Aretes& a, const double* c, const double* s, const double* f, const double* o, vector n)
{
    const position centre = pos(c);
    if (dot(cross(n, pos(s) - centre), centre - pos(o)) < 0) n = -n;
    const unit_vector u(n);
    EDGE* e = nullptr;
    const outcome r = api_curve_arc_center_edge(centre, pos(s), pos(f), u.len() > 0 ? &u : nullptr, e);
    return range(a, r, e);
}

void projette(bool proj, int n, double* p)
{
    if (proj) proj_3d(n, p);
}

bool segment(Aretes& a, int e, double* pts, bool proj)
{
    projette(proj, 2, pts);
    return l_sinv(e) ? ligne(a, pts + 3, pts) : ligne(a, pts, pts + 3);
}

bool arc(Aretes& a, int e, const double* pts, bool proj, bool cercle)
{
    double p[9];  // start, middle, end
    inv_cerc_3pts(pts, p, p + 6, p + 3);
    projette(proj, 3, p);
    if (cercle) return arc3(a, p, p + 3, p + 6, 1);
    return l_sinv(e) ? arc3(a, p + 6, p + 3, p, 0) : arc3(a, p, p + 3, p + 6, 0);
}

// Corners P0..P3 (P3 = P0 + P1 - P2) and, for an oblong, the centres of its two half circles
// at P2's height, computed in the element's own plane and brought into the target once.
bool quadrilatere(Aretes& a, const double* pts, bool proj, bool oblong)
{
    double p[18];
    for (int i = 0; i < 9; ++i) p[i] = pts[i];
    double* P0 = p;
    double* P1 = p + 3;
    double* P2 = p + 6;
    double* P3 = p + 9;
    double* C1 = p + 12;
    double* C2 = p + 15;
    for (int i = 0; i < 3; ++i) P3[i] = P0[i] + P1[i] - P2[i];
    C1[0] = (P2[0] + P1[0]) / 2, C1[1] = (P2[1] + P1[1]) / 2, C1[2] = P2[2];
    C2[0] = (P3[0] + P0[0]) / 2, C2[1] = (P3[1] + P0[1]) / 2, C2[2] = P2[2];
    projette(proj, 6, p);
    if (!oblong) return ligne(a, P0, P2) && ligne(a, P2, P1) && ligne(a, P1, P3) && ligne(a, P3, P0);
    double milieu[3];
    for (int i = 0; i < 3; ++i) milieu[i] = (P0[i] + P1[i]) / 2;
    const vector tour = cross(pos(P2) - pos(P0), pos(P1) - pos(P2));
    return ligne(a, P0, P2) && demi_cercle(a, C1, P2, P1, milieu, tour) && ligne(a, P1, P3) &&
           demi_cercle(a, C2, P3, P0, milieu, tour);
}

// A curve element: its poles with the weights divided out, in the target frame, as one
// rational interpolated edge.
bool courbe(Aretes& a, int e, bool proj)
{
    // The record lends the database's own arrays.
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, e);
    double *poles = nullptr, *noeuds = nullptr;
    int n = 0, deg = 0, nn = 0;
    alloc_transforme_courbe_nurb(c.cas, c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, &poles, &n, &deg, &noeuds, &nn);
    bool fait = false;
    auto* poids = n > 0 ? static_cast<double*>(mallocC(n * sizeof(double))) : nullptr;
    if (poids) {
        std::vector<position> points(n);
        for (int i = 0; i < n; ++i) {
            double* p = poles + 4 * i;
            const double w = p[3];
            poids[i] = w;
            double q[3] = {p[0], p[1], p[2]};
            if (std::fabs(w) > tolmC)
                for (double& x : q) x /= w;
            projette(proj, 1, q);
            points[i] = pos(q);
        }
        EDGE* arete = nullptr;
        const outcome o = api_mk_ed_int_ctrlpts(deg, 1, 0, 0, n, points.data(), poids, tolC, nn, noeuds, tolC, arete);
        fait = range(a, o, arete);
        freeC(poids, n * sizeof(double));
    }
    if (noeuds) freeC(noeuds, nn * sizeof(double));
    if (poles) freeC(poles, n * 4 * sizeof(double));
    return fait;
}

// The edges of one element; false when an edge could not be made.
bool aretes_element(Aretes& a, int e, double* pts, bool proj)
{
    switch (l_type(e)) {
    case 2: return segment(a, e, pts, proj);
    case 3: return arc(a, e, pts, proj, false);
    case 6: return arc(a, e, pts, proj, true);
    case 9: return quadrilatere(a, pts, proj, false);
    case 19: return quadrilatere(a, pts, proj, true);
    case 63: case 66: case 100: case 101: case 102: case 103: return courbe(a, e, proj);
    default: return true;
    }
}

}  // namespace

int cree_profil_edges(int plan, int premier, EDGE*** aretes, int* nb)
{
    *nb = 0;
    Aretes a;
    int res = 0;
    // A chain that comes back on itself ends where it repeats.
    std::unordered_set<int> vus;
    for (int e = premier; e >= 0 && e < MAXELT_gen && res == 0 && vus.insert(e).second; e = l_prosu(e)) {
        double pts[9] = {0};
        lit_extrema_eltgeo(pts, e);
        const bool proj = validite_projection(plan, l_plan(e), &res) != 0;
        if (res != 0) {
            res = ERR_PLAN;
            break;
        }
        if (!aretes_element(a, e, pts, proj)) res = ERR_ARETES;
    }
    *aretes = a.t;
    *nb = a.n;
    return res;
}

int transforme_courbe_bs3(COURBE* c, bs3_curve* res)
{
    cadre_api cadre;
    double *poles = nullptr, *noeuds = nullptr;
    int n = 0, deg = 0, nn = 0;
    if (const int r = alloc_transforme_courbe_nurb(c->cas, c->adrpts, c->nbp, c->deg, c->adrnod, c->nbn, &poles, &n,
                                                   &deg, &noeuds, &nn))
        return r;
    auto* poids = static_cast<double*>(mallocC(n * sizeof(double)));
    int r = 1;
    if (poids) {
        std::vector<position> points(n);
        for (int i = 0; i < n; ++i) {
            const double* p = poles + 4 * i;
            poids[i] = p[3];
            points[i] = position(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
        }
        bs3_curve b = bs3_curve_from_ctrlpts(deg, 1, 0, 0, n, points.data(), poids, resabs, nn, noeuds, resabs, NULL_REF);
        if (cadre.erreur() == 0) *res = b;
        freeC(poids, n * sizeof(double));
        r = 0;
    }
    freeC(poles, n * 32);
    freeC(noeuds, nn * 8);
    return r;
}

int transforme_bs3_courbe(bs3_curve b, COURBE* c)
{
    cadre_api cadre;
    int dim = 0, deg = 0, n = 0, nn = 0;
    logical rat = 0;
    position* points = nullptr;
    double *poids = nullptr, *noeuds = nullptr;
    bs3_curve_to_array(b, dim, deg, rat, n, points, poids, nn, noeuds);
    if (cadre.erreur() != 0) return 0;
    c->nb = 20;
    c->rat = 1;
    c->cas = 4;
    c->nbp = n;
    c->deg = deg;
    c->nbn = nn;
    c->adrpts = static_cast<double*>(mallocC(n * 32));
    c->adrnod = static_cast<double*>(mallocC(nn * 8));
    if (c->adrpts)
        for (int i = 0; i < n; ++i) {
            const double w = rat && poids ? poids[i] : 1.0;
            double* p = c->adrpts + 4 * i;
            p[0] = points[i].x() * w, p[1] = points[i].y() * w, p[2] = points[i].z() * w, p[3] = w;
        }
    if (c->adrnod) {
        double kmin = infiniC, kmax = -infiniC;
        for (int i = 0; i < nn; ++i) kmin = std::min(kmin, noeuds[i]), kmax = std::max(kmax, noeuds[i]);
        for (int i = 0; i < nn; ++i) c->adrnod[i] = (noeuds[i] - kmin) / (kmax - kmin);
    }
    return 0;
}
