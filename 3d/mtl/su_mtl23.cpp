// Smoothing tables (the point store of one branch), branch tables of evolving blends, the
// engine's trace plots, and the export of a branch as an intersection curve or blend sections.
#include <cmath>
#include <cstdio>
#include <utility>

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "gr_uti.h"
#include "su_mtl_f.h"
#include "su_mtl_i.h"
#include "zvsu.h"

namespace {

const char* const MODULE = "su_mtl23";
// Marks a live table: liss_table_cree writes it into lis_is_a, liss_table_detruit resets the field
// to 0, and liss_is_a compares against it.
const int32_t LISS_IS_A = 1230;

// The caller passes the byte size again, so each release has to repeat the size expression used at
// allocation.
void liberer(void* bloc, size_t taille) { ads_dispose(static_cast<char*>(bloc), (unsigned)taille); }

void requis_table(t_liss_table* t) { MTL_REQUIS(liss_is_a(t), "liss_is_a( les_pts)", MODULE); }

t_v point_de(const t_liss_table* t, int i) { return t->lis_pts[i].pt.v; }

// Sets the drawing colour, and the intensity when given, for the next drawing.
void attributs(int couleur, int intensite)
{
    istate[IS_ATTR_COULEUR] = couleur;
    // A negative intensity leaves the istate entry as it stands, so the value set by an earlier
    // call is still there.
    if (intensite >= 0) istate[IS_ATTR_INTENSITE] = intensite;
    init_attribut_tracer();
}

}  // namespace

// ---- Smoothing tables -----------------------------------------------------------------------

boolean_mtl liss_is_a(t_liss_table* les_pts) { return les_pts && les_pts->lis_is_a == LISS_IS_A; }

// Returns an empty table with room for LISS_CAPACITE points and nb_transpo support tracks (0 to
// 2), or null when memory runs out. The caller owns it and gives it back through
// liss_table_detruit.
t_liss_table* liss_table_cree(long nb_transpo)
{
    MTL_REQUIS(nb_transpo >= 0, "nb_transpo >= 0", MODULE);
    MTL_REQUIS(nb_transpo <= 2, "nb_transpo <= 2", MODULE);
    t_liss_table* t = static_cast<t_liss_table*>(ads_alloc(sizeof(t_liss_table)));
    if (!t) return nullptr;
    *t = t_liss_table{};
    t->lis_mod_lis = lis_bz;
    t->lis_mod_param = 1;
    t->nb_tps = (int32_t)nb_transpo;
    t->lis_deg_min = 2;
    t->lis_deg_max = 12;
    for (t_liss_extr& e : t->lis_extr) e = t_liss_extr{lis_fixe, vzero, vzero};
    // The arrays are sized once for the full capacity and do not grow, which is why both add
    // methods test lis_niv before they write.
    t->lis_pts = static_cast<t_q*>(ads_alloc(LISS_CAPACITE * sizeof(t_q)));
    t->lis_tgt = static_cast<t_v*>(ads_alloc(LISS_CAPACITE * sizeof(t_v)));
    bool complet = t->lis_pts && t->lis_tgt;
    for (int k = 0; k < t->nb_tps; k++) {
        t->lis_tps[k].point = static_cast<t_q*>(ads_alloc(LISS_CAPACITE * sizeof(t_q)));
        complet = complet && t->lis_tps[k].point;
    }
    t->lis_avec_tps = t->nb_tps > 0;
    // The tag has to be in place before the completeness test, because liss_table_detruit requires
    // a tagged table even when it cleans up a partial one.
    t->lis_is_a = LISS_IS_A;
    if (!complet) {
        liss_table_detruit(&t);
        return nullptr;
    }
    MTL_REQUIS(liss_is_a(t), "liss_is_a( result)", MODULE);
    return t;
}

// Releases the arrays, then the table, and nulls the caller's pointer. It also accepts a table
// whose allocation stopped halfway, since each array is tested first.
void liss_table_detruit(t_liss_table** les_pts)
{
    MTL_REQUIS(liss_is_a(*les_pts), "liss_is_a( *les_pts)", MODULE);
    t_liss_table* t = *les_pts;
    if (t->lis_pts) liberer(t->lis_pts, LISS_CAPACITE * sizeof(t_q));
    if (t->lis_tgt) liberer(t->lis_tgt, LISS_CAPACITE * sizeof(t_v));
    // Walks all entries of lis_tps rather than the first nb_tps; the entries without a track still
    // hold the null pointer from the initialisation.
    for (t_liss_tps& s : t->lis_tps)
        if (s.point) liberer(s.point, LISS_CAPACITE * sizeof(t_q));
    t->lis_is_a = 0;
    liberer(t, sizeof(t_liss_table));
    *les_pts = nullptr;
}

void liss_dump(t_liss_table*) {}
boolean_mtl liss_invariant(t_liss_table*) { return 1; }

void liss_set_err(t_liss_table* les_pts, double err_max, double err_moy)
{
    requis_table(les_pts);
    les_pts->lis_err_max = err_max;
    les_pts->lis_err_moy = err_moy;
}

// The accepted range 2 to 12 matches the defaults set at creation. Equal bounds are allowed and
// fix the degree.
void liss_set_degre(t_liss_table* les_pts, long deg_min, long deg_max)
{
    requis_table(les_pts);
    MTL_REQUIS(2 <= deg_min, "2 <= deg_min", MODULE);
    MTL_REQUIS(deg_min <= deg_max, "deg_min <= deg_max", MODULE);
    MTL_REQUIS(deg_max <= 12, "deg_max <= 12", MODULE);
    les_pts->lis_deg_min = (int32_t)deg_min;
    les_pts->lis_deg_max = (int32_t)deg_max;
}

void liss_set_mod_liss(t_liss_table* les_pts, t_mod_liss mode)
{
    requis_table(les_pts);
    les_pts->lis_mod_lis = mode;
}

void liss_set_mod_param(t_liss_table* les_pts, t_mod_param mode)
{
    requis_table(les_pts);
    // The stored codes do not follow a name order: calc gives 0, absc 1, uni 2. Code 0 is the one
    // liss_table_retourne and liss_table_unif_param test before they rework the parameter in pt.a.
    // An unknown mode leaves the old code.
    switch (mode) {
    case lis_pa_calc: les_pts->lis_mod_param = 0; break;
    case lis_pa_uni: les_pts->lis_mod_param = 2; break;
    case lis_pa_absc: les_pts->lis_mod_param = 1; break;
    default: break;
    }
}

void liss_set_mod_tps(t_liss_table* les_pts, char avec_ou_sans)
{
    requis_table(les_pts);
    les_pts->lis_avec_tps = avec_ou_sans ? 1 : 0;
}

boolean_mtl liss_giv_mod_tps(t_liss_table* les_pts)
{
    requis_table(les_pts);
    return les_pts->lis_avec_tps;
}

// The support number i is 1-based, and 2 is accepted only for a table with two tracks.
void liss_set_surf(t_liss_table* les_pts, long i, t_surface* surf)
{
    requis_table(les_pts);
    MTL_REQUIS((i == 1 && les_pts->nb_tps > 0) || (i == 2 && les_pts->nb_tps == 2),
               "(( i == 1) && ( les_pts->nb_tps > 0)) || (( i == 2) && ( les_pts->nb_tps == 2))", MODULE);
    // Changing a support empties the table, because the stored (u, v) pairs belong to the former
    // surface. Supports must therefore be set before points are added.
    les_pts->lis_niv = 0;
    les_pts->lis_tps[i - 1].supp = surf;
}

int liss_table_nb_pts(t_liss_table* les_pts)
{
    requis_table(les_pts);
    MTL_REQUIS(les_pts->lis_niv >= 0, "result >= 0", MODULE);
    return les_pts->lis_niv;
}

// Keeps the first num points and drops the rest by lowering the count; the arrays are not touched.
// With num equal to the current count nothing changes.
void liss_annule_pts(t_liss_table* les_pts, long num)
{
    requis_table(les_pts);
    MTL_REQUIS(num >= 0, "num >= 0", MODULE);
    MTL_REQUIS(num <= les_pts->lis_niv, "num <= les_pts->lis_niv", MODULE);
    les_pts->lis_niv = (int32_t)num;
}

// Reserved for tables without support tracks, since it has no (u, v) values to store. On a full
// table it raises the abort and the point is not added.
void liss_table_add_3d(t_liss_table* les_pts, t_q le_point)
{
    requis_table(les_pts);
    MTL_REQUIS(les_pts->nb_tps == 0, "les_pts->nb_tps == 0", MODULE);
    if (les_pts->lis_niv >= LISS_CAPACITE) {
        gen_abort(1230, 1);
        return;
    }
    les_pts->lis_pts[les_pts->lis_niv] = le_point;
    les_pts->lis_tgt[les_pts->lis_niv] = vzero;
    les_pts->lis_niv++;
}

// Adds a point with its position on each support. les_points_tps packs (u1, v1, u2, v2): from
// (0.1, 0.2, 0.3, 0.4) the first track stores (0, 0.1, 0.2, 0) and the second (0, 0.3, 0.4, 0).
// With one track the last pair is ignored.
void liss_table_add_tps(t_liss_table* les_pts, t_q le_point, t_q les_points_tps)
{
    requis_table(les_pts);
    if (les_pts->lis_niv >= LISS_CAPACITE) {
        gen_abort(1230, 2);
        return;
    }
    const int n = les_pts->lis_niv;
    les_pts->lis_pts[n] = le_point;
    // The tangent starts as the null vector and stays so until liss_table_set_tgt fills it in.
    les_pts->lis_tgt[n] = vzero;
    for (int k = 0; k < les_pts->nb_tps; k++)
        les_pts->lis_tps[k].point[n].q = t_q_q{{0.0, les_points_tps.q.q[2 * k], les_points_tps.q.q[2 * k + 1], 0.0}};
    les_pts->lis_niv++;
}

// Here num counts from 0, unlike the two giv methods below, where the first point is number 1.
void liss_table_set_tgt(t_liss_table* les_pts, long num, t_v v_tgt)
{
    requis_table(les_pts);
    MTL_REQUIS(num < les_pts->lis_niv, "num <les_pts->lis_niv", MODULE);
    MTL_REQUIS(num >= 0, "num >= 0", MODULE);
    les_pts->lis_tgt[num] = v_tgt;
}

void liss_table_giv_pt_3d(t_liss_table* les_pts, long num, t_q* result)
{
    requis_table(les_pts);
    MTL_REQUIS(num > 0, "num > 0", MODULE);
    MTL_REQUIS(num <= les_pts->lis_niv, "num <= les_pts->lis_niv", MODULE);
    *result = les_pts->lis_pts[num - 1];
}

// Reverses the packing of liss_table_add_tps. The pairs of absent tracks stay zero because the
// result starts from qzero.
void liss_table_giv_pt_tps(t_liss_table* les_pts, long num, t_q* le_point, t_q* les_points_tps)
{
    requis_table(les_pts);
    MTL_REQUIS(num > 0, "num > 0", MODULE);
    MTL_REQUIS(num <= les_pts->lis_niv, "num <= les_pts->lis_niv", MODULE);
    *le_point = les_pts->lis_pts[num - 1];
    *les_points_tps = qzero;
    for (int k = 0; k < les_pts->nb_tps; k++) {
        les_points_tps->q.q[2 * k] = les_pts->lis_tps[k].point[num - 1].q.q[1];
        les_points_tps->q.q[2 * k + 1] = les_pts->lis_tps[k].point[num - 1].q.q[2];
    }
}

// Reverses the direction of the branch in place: points, tangents and support positions change
// ends together, so one index still describes one point. Fewer than two points are left alone.
void liss_table_retourne(t_liss_table* les_pts)
{
    const int n = les_pts->lis_niv;
    if (n < 2) return;
    // With computed parameters the values are mirrored about the last one before the swap, so they
    // still increase if they did: 0, 2, 5 becomes 5, 3, 0 and, once swapped, 0, 3, 5.
    if (les_pts->lis_mod_param == 0) {
        const real a = les_pts->lis_pts[n - 1].pt.a;
        for (int i = 0; i < n; i++) les_pts->lis_pts[i].pt.a = a - les_pts->lis_pts[i].pt.a;
    }
    for (int i = 0; i < n; i++) vopp(&les_pts->lis_tgt[i]);
    // The bound stops at the middle: for n = 5, j takes 0 and 1 and point 2 stays; for n = 4 it
    // takes 0 and 1 and all four points move. Going further would swap pairs back.
    for (int j = 0; j <= (n - 2) / 2; j++) {
        std::swap(les_pts->lis_pts[j], les_pts->lis_pts[n - 1 - j]);
        std::swap(les_pts->lis_tgt[j], les_pts->lis_tgt[n - 1 - j]);
        for (int k = 0; k < les_pts->nb_tps; k++)
            std::swap(les_pts->lis_tps[k].point[j], les_pts->lis_tps[k].point[n - 1 - j]);
    }
}

// Maps the parameters linearly onto [0, 1], for tables in computed mode (code 0).
void liss_table_unif_param(t_liss_table* les_pts)
{
    requis_table(les_pts);
    MTL_REQUIS(les_pts->lis_mod_param == 0, "les_pts->lis_mod_param == 0", MODULE);
    const int n = les_pts->lis_niv;
    if (n < 1 || petit(les_pts->lis_pts[n - 1].pt.a)) {
        // A branch that has not moved: nothing to map onto [0, 1].
        gen_abort(1230, 3);
        return;
    }
    const real d = les_pts->lis_pts[n - 1].pt.a - les_pts->lis_pts[0].pt.a;
    // When first and last parameters coincide, the division has no meaning and the values are left
    // as they are.
    if (std::fabs(d) < eps) return;
    // Runs backwards because entry 0 is the offset subtracted from all the others and must be
    // overwritten last. Parameters 2, 4, 6 give d = 4 and become 0, 0.5, 1.
    for (int i = n - 1; i >= 0; i--)
        les_pts->lis_pts[i].pt.a = (les_pts->lis_pts[i].pt.a - les_pts->lis_pts[0].pt.a) / d;
}

// Copies the first and last 3D points into deb and fin, three doubles each. The table must hold at
// least one point.
int get_deb_fin_branche(t_liss_table* les_pts, double* deb, double* fin)
{
    const t_v a = point_de(les_pts, 0), b = point_de(les_pts, les_pts->lis_niv - 1);
    for (int k = 0; k < 3; k++) {
        deb[k] = a.x[k];
        fin[k] = b.x[k];
    }
    return 0;
}

// Straightens a four-point branch: the point farthest from point 0 becomes the end, and points 1
// to 3 are spread evenly on the segment towards it, in space and on each support. Any other count
// is left unchanged.
int reclasse_point_branche(t_liss_table* les_pts)
{
    if (les_pts->lis_niv != 4) return 0;
    const t_v p0 = point_de(les_pts, 0);
    real meilleur = -infiniC;
    int f = 1;
    for (int i = 1; i < 4; i++) {
        const real d = vdistance(point_de(les_pts, i), p0);
        // The tolmC margin makes near ties keep the lower index.
        if (d > meilleur + tolmC) {
            meilleur = d;
            f = i;
        }
    }
    t_v d;
    vsub(point_de(les_pts, f), p0, &d);
    // The support differences are saved before the rewriting loop, which overwrites point f
    // itself.
    t_c dk[2] = {};
    for (int k = 0; k < les_pts->nb_tps; k++) {
        const t_q* s = les_pts->lis_tps[k].point;
        dk[k] = t_c{{s[f].q.q[1] - s[0].q.q[1], s[f].q.q[2] - s[0].q.q[2]}};
    }
    // With d = (3, 0, 0) the three points land 1, 2 and 3 along x from point 0, so point 3 takes
    // the place of the farthest one.
    for (int i = 1; i < 4; i++) {
        vcomblin(p0, d, 1, i / 3.0, &les_pts->lis_pts[i].pt.v);
        for (int k = 0; k < les_pts->nb_tps; k++) {
            t_q* s = les_pts->lis_tps[k].point;
            s[i].q.q[1] = s[0].q.q[1] + i * dk[k].x[0] / 3;
            s[i].q.q[2] = s[0].q.q[2] + i * dk[k].x[1] / 3;
        }
    }
    // All four tangents become the unit direction of the segment; when its length is within tolmC
    // there is no usable direction and the old tangents stay.
    const real l = v_norme(d);
    if (l > tolmC)
        for (int i = 0; i < 4; i++) vscalaire(1 / l, d, &les_pts->lis_tgt[i]);
    return 0;
}

// Tells whether the last point should go, without removing it: true when it coincides with the one
// before, or when the last two tangents differ sharply.
boolean_mtl ote_dernier_point_branche(t_liss_table* les_pts)
{
    const int n = les_pts->lis_niv;
    if (n < 2) return 0;
    if (vdistance(point_de(les_pts, n - 2), point_de(les_pts, n - 1)) < eps) return 1;
    t_v c;
    vectoriel(les_pts->lis_tgt[n - 2], les_pts->lis_tgt[n - 1], &c);
    // For unit tangents the cross product has the length of the sine, so 0.5 means an angle
    // between 30 and 150 degrees; an exact reversal gives 0 and is not reported here.
    return v_norme(c) > 0.5;
}

boolean_mtl gere_point_inversion_branche(t_liss_table* les_pts)
{
    const int n = les_pts->lis_niv;
    if (n < 5) return 1;
    // Looks in the second half for the first point where the path stops or turns back, and keeps
    // the points up to and including it. With n = 10 the scan starts at 5; a reversal at i = 7
    // leaves 8 points. As n is at least 5, i starts at 2 or more and three points or more remain.
    for (int i = n / 2; i < n - 1; i++) {
        t_v a, b;
        vsub(point_de(les_pts, i), point_de(les_pts, i - 1), &a);
        vsub(point_de(les_pts, i + 1), point_de(les_pts, i), &b);
        if (norme_3d(b.x) < tolmC || vps(a, b) < 0) {
            liss_annule_pts(les_pts, i + 1);
            break;
        }
    }
    // The count is read again because the loop may have shortened the table. The last tangent is
    // then turned to agree with the last chord, unless that chord is too short to give a
    // direction.
    const int m = les_pts->lis_niv - 1;
    t_v c;
    vsub(point_de(les_pts, m), point_de(les_pts, m - 1), &c);
    if (norme_3d(c.x) > tolmC && vps(les_pts->lis_tgt[m], c) < 0) vopp(&les_pts->lis_tgt[m]);
    return les_pts->lis_niv > 2;
}

// Draws the points when traces are on: the ends in their own colours, the inner ones in colour 4
// when couleur is -1, and otherwise cycling through 1 to 6 by index.
void debug_branche(t_liss_table* les_pts, int couleur)
{
    if (!mtl_traces) return;
    const int n = les_pts->lis_niv;
    for (int i = 0; i < n; i++) {
        if (i == 0)
            attributs(2, 8);
        else if (i == n - 1)
            attributs(6, 8);
        else
            attributs(couleur == -1 ? 4 : i % 6 + 1, -1);
        t_v p = point_de(les_pts, i);
        plelement(1, 0, rc_plan_cre, p.x, nullptr);
        gfx_buffer_flush();
    }
}

// ---- Branch tables --------------------------------------------------------------------------

int ajoute_une_branche(int surf1, int surf2, int i, int j, int k, int l, double longueur_totale,
                       double* deb, double* fin, type_branche*** t_tab_bra, int* nb_branche)
{
    // The links and the chain number start at -1, read later as not set, and the total length
    // starts at 0, which donne_parts reads as not visited.
    type_branche* b = static_cast<type_branche*>(mallocC(sizeof(type_branche)));
    if (!b) return -1;
    *b = type_branche{surf1, surf2, {i, j}, {k, l}, longueur_totale, 0, 0, 0,
                      {deb[0], deb[1], deb[2]}, {fin[0], fin[1], fin[2]}, -1, -1, -1, 0, 0};
    // The pointer array grows by one slot per branch. The caller's table and count are written
    // only after both allocations have succeeded; on failure the new record is released and -1
    // returned.
    const unsigned n = (unsigned)*nb_branche;
    type_branche** t = static_cast<type_branche**>(
        n == 0 ? mallocC(sizeof(type_branche*))
               : reallocC(*t_tab_bra, n * sizeof(type_branche*), (n + 1) * sizeof(type_branche*)));
    if (!t) {
        freeC(b, sizeof(type_branche));
        return -1;
    }
    t[n] = b;
    *t_tab_bra = t;
    *nb_branche = (int)n + 1;
    return 0;
}

namespace {

// Moves both points to their common midpoint, leaving them with identical coordinates.
void milieu(double* a, double* b)
{
    for (int k = 0; k < 3; k++) a[k] = b[k] = (a[k] + b[k]) / 2;
}

// The end of another branch nearest to p within 0.1, deb before fin; null when none.
double* extremite_proche(int n, type_branche** t, int i, double* p)
{
    // The result points into the other branch's record, so that milieu can move that end too. A
    // branch is not compared with itself, and the strict comparison keeps the first end found
    // among equals.
    double meilleure = infiniC;
    double* r = nullptr;
    for (int j = 0; j < n; j++) {
        if (j == i) continue;
        for (double* e : {t[j]->deb, t[j]->fin}) {
            const double d = dist_2pts_3d(p, e);
            if (d < 0.1 && d < meilleure) {
                meilleure = d;
                r = e;
            }
        }
    }
    return r;
}

// Closes small gaps between branches: ends at x = 1.00 and 1.04 both move to 1.02. The moves are
// made in place, so later branches search among ends already moved.
void recolle_extremites(int n, type_branche** t)
{
    for (int i = 0; i < n; i++) {
        double* pd = extremite_proche(n, t, i, t[i]->deb);
        double* pf = extremite_proche(n, t, i, t[i]->fin);
        if (pd) milieu(t[i]->deb, pd);
        if (pf) milieu(t[i]->fin, pf);
    }
}

// Links ends that coincide within tolmC, which is why the gaps are closed first. Type 1 joins a
// fin to a deb, so both branches run the same way; type 2 joins two like ends, so the direction
// flips. The first match found is kept.
void relie_branches(int n, type_branche** t)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            if (j == i) continue;
            type_branche* b = t[i];
            if (b->prec == -1) {
                if (dist_2pts_3d(b->deb, t[j]->deb) < tolmC)
                    b->prec = j, b->typprec = 2;
                else if (dist_2pts_3d(b->deb, t[j]->fin) < tolmC)
                    b->prec = j, b->typprec = 1;
            }
            if (b->suiv == -1) {
                if (dist_2pts_3d(b->fin, t[j]->deb) < tolmC)
                    b->suiv = j, b->typsuiv = 1;
                else if (dist_2pts_3d(b->fin, t[j]->fin) < tolmC)
                    b->suiv = j, b->typsuiv = 2;
            }
        }
}

// The neighbour of k by one link, tried in the given order, when it is not numbered yet.
int voisin_libre(type_branche** t, int k, bool suiv_d_abord)
{
    const int a = suiv_d_abord ? t[k]->suiv : t[k]->prec;
    const int b = suiv_d_abord ? t[k]->prec : t[k]->suiv;
    if (a != -1 && t[a]->nocourbe == -1) return a;
    if (b != -1 && t[b]->nocourbe == -1) return b;
    return -1;
}

// Gives each connected chain one number, from 0, and returns how many chains there are.
int numerote_courbes(int n, type_branche** t)
{
    int nbcourbe = -1;
    for (int i = 0; i < n; i++) {
        if (t[i]->nocourbe != -1) continue;
        t[i]->nocourbe = ++nbcourbe;
        // The first walk from branch i leaves through one side; the second starts at i again and
        // picks up the other side, since numbered branches are skipped. Each step numbers one more
        // branch, so the walks end.
        for (bool avant : {true, false})
            for (int k = voisin_libre(t, i, avant); k != -1; k = voisin_libre(t, k, avant))
                t[k]->nocourbe = nbcourbe;
    }
    return nbcourbe + 1;
}

// A chain without a free end is cut before its first branch f, on the link of f's prec
// neighbour that meets f: its prec when it meets f's deb with its own deb, else its suiv.
void ouvre_anneaux(int n, type_branche** t, int nb_courbes)
{
    for (int c = 0; c < nb_courbes; c++) {
        int f = -1;
        bool libre = false;
        for (int i = 0; i < n; i++) {
            if (t[i]->nocourbe != c) continue;
            if (f == -1) f = i;
            if (t[i]->prec == -1 || t[i]->suiv == -1) libre = true;
        }
        // Without a free end every link in the chain is set, so the prec of f is a valid index
        // below. The cut gives bornes_courbes the two ends it looks for.
        if (f == -1 || libre) continue;
        type_branche* p = t[t[f]->prec];
        if (t[f]->typprec == 2)
            p->prec = -1;
        else
            p->suiv = -1;
        t[f]->prec = -1;
    }
}

// Finds the two end branches of each chain and sums the chain length. Two free ends of the same
// kind are possible when branches run against each other, so the second one fills whichever slot
// is empty. A lone branch is both start and end.
void bornes_courbes(int n, type_branche** t, int* deb, int* fin, double* lg)
{
    for (int i = 0; i < n; i++) {
        const int c = t[i]->nocourbe;
        if (t[i]->prec == -1) {
            if (deb[c] == -1)
                deb[c] = i;
            else if (fin[c] == -1)
                fin[c] = i;
        }
        if (t[i]->suiv == -1) {
            if (fin[c] == -1)
                fin[c] = i;
            else if (deb[c] == -1)
                deb[c] = i;
        }
        lg[c] += t[i]->long_unit;
    }
}

// Walks a chain from debut and gives each branch its share of the total length L: pour_deb is the
// position at its deb, pour_tot the signed extent towards its fin.
void donne_parts(type_branche** t, int debut, int fin, double L)
{
    // long_tota doubles as the visited mark, as it is 0 until the walk writes L into it.
    auto vu = [&](int k) { return t[k]->long_tota >= tolmC; };
    double ltmp = 0;
    // inverse is 1 while branches are crossed from fin to deb; a start branch without suiv is
    // entered by its fin.
    int inverse = t[debut]->suiv == -1 ? 1 : -1;
    int k = debut;
    for (;;) {
        type_branche* b = t[k];
        b->pour_tot = b->long_unit / L;
        b->pour_deb = ltmp / L;
        // For lengths 1 and 3, L = 4: the first branch, run forwards, gets 0 and 0.25. The second
        // gets 0.25 and 0.75 when run forwards, but 1 and -0.75 when run backwards.
        if (inverse == 1) {
            b->pour_deb += b->pour_tot;
            b->pour_tot = -b->pour_tot;
        }
        b->long_tota = L;
        if (k == fin) return;
        ltmp += b->long_unit;
        // Goes on through suiv if it leads to an unvisited branch, otherwise through prec. A type
        // 2 link flips the direction of travel. This also ends the walk when no fin was found and
        // fin is -1.
        if (b->suiv == -1 || vu(b->suiv)) {
            if (b->prec == -1 || vu(b->prec)) return;
            if (b->typprec == 2) inverse = -inverse;
            k = b->prec;
        } else {
            if (b->typsuiv == 2) inverse = -inverse;
            k = b->suiv;
        }
    }
}

}  // namespace

// Assembles loose branches into chains and gives each branch its share of its chain. Returns 0,
// also for an empty table, or -1 without touching the branches when memory runs out.
int traite_tableau_branche(int nb_branche, type_branche** tab_bra)
{
    if (nb_branche <= 0) return 0;
    // There are never more chains than branches: the work arrays are taken before anything moves.
    const unsigned ti = (unsigned)nb_branche * sizeof(int), td = (unsigned)nb_branche * sizeof(double);
    int* indice_deb = static_cast<int*>(mallocC(ti));
    int* indice_fin = static_cast<int*>(mallocC(ti));
    double* lg_courbe = static_cast<double*>(mallocC(td));
    if (!indice_deb || !indice_fin || !lg_courbe) {
        freeC(lg_courbe, td);
        freeC(indice_fin, ti);
        freeC(indice_deb, ti);
        return -1;
    }
    // The order matters: linking relies on joined ends, numbering on the links, and the search for
    // chain ends on rings having been opened.
    recolle_extremites(nb_branche, tab_bra);
    relie_branches(nb_branche, tab_bra);
    const int nb_courbes = numerote_courbes(nb_branche, tab_bra);
    ouvre_anneaux(nb_branche, tab_bra, nb_courbes);
    for (int c = 0; c < nb_courbes; c++) {
        indice_deb[c] = indice_fin[c] = -1;
        lg_courbe[c] = 0;
    }
    bornes_courbes(nb_branche, tab_bra, indice_deb, indice_fin, lg_courbe);
    for (int c = 0; c < nb_courbes; c++)
        if (indice_deb[c] != -1) donne_parts(tab_bra, indice_deb[c], indice_fin[c], lg_courbe[c]);
    freeC(lg_courbe, td);
    freeC(indice_fin, ti);
    freeC(indice_deb, ti);
    return 0;
}

// nb_branche must be the count the table was built with, as it sets both the number of records
// released and the size of the pointer array.
int desalloue_tableau_branche(int nb_branche, type_branche** tab_bra)
{
    for (int i = 0; i < nb_branche; i++) freeC(tab_bra[i], sizeof(type_branche));
    freeC(tab_bra, (unsigned)nb_branche * sizeof(type_branche*));
    return 0;
}

// ---- Trace plots ----------------------------------------------------------------------------

int plot_vect(t_v p, t_v vn, int couleur)
{
    if (!mtl_traces) return 0;
    attributs(couleur, -1);
    plelement(1, 0, rc_plan_cre, p.x, nullptr);
    attributs(couleur, -1);
    plvecteur_3d(0, rc_plan_cre, p.x, vn.x);
    std::printf("point = (%3.4lf,%3.4lf,%3.4lf)  Vec = (%3.4lf,%3.4lf,%3.4lf)\n", p.x[0], p.x[1], p.x[2], vn.x[0],
                vn.x[1], vn.x[2]);
    return 0;
}

int plot_point(t_v p, int couleur)
{
    if (!mtl_traces) return 0;
    attributs(couleur, -1);
    plelement(1, 0, rc_plan_cre, p.x, nullptr);
    return 0;
}

int plot_point_a_point(t_v p1, t_v p2, int couleur)
{
    if (!mtl_traces) return 0;
    double segment[9] = {p1.x[0], p1.x[1], p1.x[2], p2.x[0], p2.x[1], p2.x[2], 0, 0, 0};
    attributs(couleur, -1);
    plelement(2, 0, rc_plan_cre, segment, nullptr);
    return 0;
}

// Compares two patches along a shared line by plotting their first derivatives at 21 positions.
// With diruv 0 the first parameter is held at val1 and val2 and the second runs; otherwise the
// roles are exchanged.
int traite_analyse_surface(int diruv, double val1, double val2, CARREAU car1, CARREAU car2)
{
    t_surface s1{0.0, car1, 1}, s2{0.0, car2, 1};
    const int nbpas = 20;
    const double pasuv = 1.0 / nbpas;
    double uv = 0.0;
    // The integer counter fixes the number of samples, so rounding in the accumulated uv cannot
    // add or lose one.
    for (int i = 0; i <= nbpas; i++, uv += pasuv) {
        t_v x1, du1, dv1, vn1, x2, du2, dv2, vn2;
        if (diruv == 0) {
            su_derivee_interne(&s1, val1, uv, &x1, &du1, &dv1, &vn1);
            su_derivee_interne(&s2, val2, uv, &x2, &du2, &dv2, &vn2);
        } else {
            su_derivee_interne(&s1, uv, val1, &x1, &du1, &dv1, &vn1);
            su_derivee_interne(&s2, uv, val2, &x2, &du2, &dv2, &vn2);
        }
        // The four vectors are drawn in their colours, then once more in colour 0.
        for (int couleurs : {1, 0}) {
            plot_vect(x1, du1, couleurs ? 2 : 0);
            plot_vect(x2, du2, couleurs ? 3 : 0);
            plot_vect(x1, dv1, couleurs ? 4 : 0);
            plot_vect(x2, dv2, couleurs ? 5 : 0);
        }
    }
    return 0;
}

// Goes through the neighbouring pairs of a patch grid indexed [v row][u column]. A grid with nbcu
// = 3 and nbcv = 2 gives 4 pairs along u and 3 along v; a single patch has no neighbour.
int analyse_surface(int nbcu, int nbcv, CARREAU** liscar)
{
    if (nbcu < 2 && nbcv < 2) return 0;
    if (nbcu >= 2)
        for (int i = 0; i <= nbcu - 2; i++)
            for (int j = 0; j < nbcv; j++) traite_analyse_surface(0, 0.0, 1.0, liscar[j][i], liscar[j][i + 1]);
    if (nbcv >= 2)
        for (int j = 0; j <= nbcv - 2; j++)
            for (int i = 0; i < nbcu; i++) traite_analyse_surface(1, 1.0, 0.0, liscar[j][i], liscar[j + 1][i]);
    return 0;
}

// ---- Branch export --------------------------------------------------------------------------

namespace {

void requis_supports(t_liss_table* t)
{
    MTL_REQUIS(t->nb_tps == 2, "les_pts->nb_tps==2", MODULE);
    MTL_REQUIS(t->lis_tps[0].supp != nullptr, "!((les_pts->lis_tps[0].supp)==0)", MODULE);
    MTL_REQUIS(t->lis_tps[1].supp != nullptr, "!((les_pts->lis_tps[1].supp)==0)", MODULE);
}

// Entry *nbc ready for n points, or false (abort raised) at the capacity or without memory.
bool prepare_courbe(int cas, int n, int* nbc, int* tabnbp, double** tabpts, double** tabtgt, double** tabuv1,
                    double** tabuv2)
{
    // The capacity is tested first so that the allocation below is not asked for an entry beyond
    // the arrays. The count is left to the caller, which raises it once the entry is filled.
    if (*nbc >= MAXELT_gen) {
        gen_abort(1230, 5);
        return false;
    }
    if (affecte_brouil_inter(cas, *nbc, n, tabnbp, tabpts, tabtgt, tabuv1, tabuv2) != 0) {
        gen_abort(1230, 6);
        return false;
    }
    return true;
}

// Slots 1 and 2 of a track entry hold u and v, as liss_table_add_tps stored them; the export
// arrays hold them in consecutive pairs.
void copie_uv(const t_liss_table* t, int i, double* uv1, double* uv2)
{
    const t_q& a = t->lis_tps[0].point[i];
    const t_q& b = t->lis_tps[1].point[i];
    uv1[2 * i] = a.q.q[1], uv1[2 * i + 1] = a.q.q[2];
    uv2[2 * i] = b.q.q[1], uv2[2 * i + 1] = b.q.q[2];
}

void ecrit_v(double* d, t_v v)
{
    for (int k = 0; k < 3; k++) d[k] = v.x[k];
}

// The length of t1 x t2, 0 below tolmC.
real sinus(t_v a, t_v b)
{
    t_v c;
    vectoriel(a, b, &c);
    const real s = v_norme(c);
    return s < tolmC ? 0 : s;
}

// Running mean of the cross products of the pairs handed in order; the index where one departs
// from the mean by more than the mean, or -1.
struct Moyenne {
    // The cross product lengths are not negative, so a departure means a value above twice the
    // mean. After 0.1 and 0.1, 0.25 departs and is left out of the mean. The first value is
    // accepted whatever it is.
    real m = 0;
    int n = 0;
    bool ecarte(real s)
    {
        if (n > 0 && std::fabs(s - m) > m) return true;
        m = (m * n + s) / (n + 1);
        n++;
        return false;
    }
};

// One cross-section of the blend: p1 and p2 on the two supports, m between them on the arc, and c
// the centre.
struct Section {
    t_v p1, p2, m, c;
};

// P1, P2, M of a section about C, keeping the running R and M where a contact point is C.
void geometrie(Section& s, real& R, t_v& M)
{
    t_v d1, d2;
    vsub(s.p1, s.c, &d1);
    vsub(s.p2, s.c, &d2);
    if (!vnul(d1) && !vnul(d2)) {
        // R is the mean distance from the centre to the contact points, and M is the chord
        // midpoint pushed out to that distance. With c at the origin, p1 = (1, 0, 0) and p2 = (0,
        // 1, 0), R is 1 and M about (0.707, 0.707, 0).
        R = (v_norme(d1) + v_norme(d2)) / 2;
        vmilieu(s.p1, s.p2, &M);
        t_v w;
        vsub(M, s.c, &w);
        // When the chord passes through the centre there is no direction to push along, and M
        // stays at the chord midpoint.
        if (!vnul(w)) vcomblin(s.c, w, 1, R / v_norme(w), &M);
    }
    s.m = M;
}

// A section takes 12 doubles: p1, p2, m, c. dessine_sections relies on the two contact points
// coming first.
void ecrit_section(double* pts, int i, const Section& s)
{
    ecrit_v(pts + 12 * i, s.p1);
    ecrit_v(pts + 12 * i + 3, s.p2);
    ecrit_v(pts + 12 * i + 6, s.m);
    ecrit_v(pts + 12 * i + 9, s.c);
}

// Coordinates of section `cible` extrapolated from sections a (nearer) and b; a coordinate is
// moved only onto the bound it would cross.
void extrapole(double* uv, int cible, int a, int b)
{
    for (int c = 0; c < 2; c++) {
        // With a at 0.1 and b at 0.3, x is -0.1 and the coordinate becomes 0. With 0.4 and 0.5, x
        // is 0.3, inside the range, and the stored value is kept.
        const double x = 2 * uv[2 * a + c] - uv[2 * b + c];
        if (x < 0) uv[2 * cible + c] = 0;
        if (x > 1) uv[2 * cible + c] = 1;
    }
}

// Section i evaluated again at its (possibly moved) positions, its centre between the two
// offset points at R.
void reevalue(t_liss_table* t, int i, double* pts, const double* uv1, const double* uv2, real& R, t_v& M)
{
    t_surface* s1 = t->lis_tps[0].supp;
    t_surface* s2 = t->lis_tps[1].supp;
    Section s;
    t_v o1, o2;
    su_evl(s1, uv1[2 * i], uv1[2 * i + 1], &s.p1);
    su_evl(s2, uv2[2 * i], uv2[2 * i + 1], &s.p2);
    // R still comes from the section handled before this one; geometrie replaces it afterwards.
    // The export array is rewritten, not the point in the table.
    su_evl_ray(s1, R, uv1[2 * i], uv1[2 * i + 1], &o1);
    su_evl_ray(s2, R, uv2[2 * i], uv2[2 * i + 1], &o2);
    vmilieu(o1, o2, &s.c);
    geometrie(s, R, M);
    ecrit_section(pts, i, s);
}

// Start tangents of a narrow first section: the first ones turning unlike those after them
// take the tangent where the scan stopped. The scan reads only the points present.
void repare_tangentes_debut(t_liss_table* t)
{
    const int n = t->lis_niv;
    Moyenne moy;
    int k = 0;
    // Runs from at most point 10 back towards the start, so the mean is formed on the inner
    // tangents before the doubtful first ones are judged. If none departs, k stays 0 and nothing
    // is replaced.
    for (int j = n - 1 < 10 ? n - 1 : 10; j >= 1; j--)
        if (moy.ecarte(sinus(t->lis_tgt[j], t->lis_tgt[j - 1]))) {
            k = j;
            break;
        }
    for (int q = 0; q < k; q++) t->lis_tgt[q] = t->lis_tgt[k];
}

// Repairs the end of a branch whose last section is narrow. The new tangents go into the export
// array, while the table keeps its own. At least two points are needed, since tangent j - 1 is
// read.
void repare_fin(t_liss_table* t, double* pts, double* tgt, double* uv1, double* uv2, real& R, t_v& M)
{
    const int n = t->lis_niv;
    Moyenne moy;
    int j = n - 1;
    // Covers at most the ten pairs before the last tangent; for n = 30, q runs from 19 to 28. The
    // last tangent is not judged but is replaced in any case, by its predecessor when no earlier
    // one departs.
    for (int q = n - 11 < 1 ? 1 : n - 11; q <= n - 2; q++)
        if (moy.ecarte(sinus(t->lis_tgt[q - 1], t->lis_tgt[q]))) {
            j = q;
            break;
        }
    for (int q = j; q < n; q++) ecrit_v(tgt + 3 * q, t->lis_tgt[j - 1]);
    // Extrapolating the last position needs two sections before it.
    if (n < 3) return;
    extrapole(uv1, n - 1, n - 2, n - 3);
    extrapole(uv2, n - 1, n - 2, n - 3);
    reevalue(t, n - 1, pts, uv1, uv2, R, M);
}

void dessine_sections(int n, const double* pts, const double* tgt)
{
    if (!mtl_traces) return;
    for (int i = 0; i < n; i++) {
        int couleur = 4, intensite = -1;
        if (i == 0)
            couleur = 2, intensite = 8;
        else if (i == n - 1)
            couleur = 6, intensite = 8;
        // Tangents are drawn at both ends and at each twentieth section, while the contact points
        // are drawn for all sections.
        const bool vecteurs = i == 0 || i == n - 1 || i % 20 == 0;
        double v[3] = {tgt[3 * i], tgt[3 * i + 1], tgt[3 * i + 2]};
        for (int bout = 0; bout < 2; bout++) {
            double p[3] = {pts[12 * i + 3 * bout], pts[12 * i + 3 * bout + 1], pts[12 * i + 3 * bout + 2]};
            attributs(couleur, intensite);
            plelement(1, 0, rc_plan_cre, p, nullptr);
            if (vecteurs) {
                attributs(couleur, intensite);
                plvecteur_3d(0, rc_plan_cre, p, v);
            }
        }
    }
    gfx_buffer_flush();
}

}  // namespace

// Exports the branch as a plain curve with 3 doubles per point, its tangents, and its positions on
// both supports. Both supports must be set. If the entry cannot be prepared, nbc is unchanged.
void liss_table_add_curve(t_liss_table* les_pts, int* nbc, int* tabnbp, double** tabpts, double** tabtgt,
                          double** tabuv1, double** tabuv2)
{
    requis_supports(les_pts);
    const int n = les_pts->lis_niv;
    if (!prepare_courbe(0, n, nbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2)) return;
    double* pts = tabpts[*nbc];
    double* tgt = tabtgt[*nbc];
    for (int i = 0; i < n; i++) {
        ecrit_v(pts + 3 * i, point_de(les_pts, i));
        ecrit_v(tgt + 3 * i, les_pts->lis_tgt[i]);
        copie_uv(les_pts, i, tabuv1[*nbc], tabuv2[*nbc]);
    }
    (*nbc)++;
}

// Exports the branch as blend sections, taking the table's points as the centres and evaluating
// the contact points on the supports. Narrow end sections are repaired on the way, which can also
// change the first tangents in the table.
void liss_table_add_cercle3(t_liss_table* les_pts, int* nbc, int* tabnbp, double** tabpts, double** tabtgt,
                            double** tabuv1, double** tabuv2)
{
    requis_supports(les_pts);
    const int n = les_pts->lis_niv;
    if (!prepare_courbe(1, n, nbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2)) return;
    double* pts = tabpts[*nbc];
    double* tgt = tabtgt[*nbc];
    double* uv1 = tabuv1[*nbc];
    double* uv2 = tabuv2[*nbc];
    // R and M carry over from one section to the next, so that geometrie has values to reuse when
    // a contact point coincides with the centre.
    real R = 0.0;
    t_v M = vzero;
    bool reajuste_debut = false;
    for (int i = 0; i < n; i++) {
        copie_uv(les_pts, i, uv1, uv2);
        Section s;
        su_evl(les_pts->lis_tps[0].supp, uv1[2 * i], uv1[2 * i + 1], &s.p1);
        su_evl(les_pts->lis_tps[1].supp, uv2[2 * i], uv2[2 * i + 1], &s.p2);
        s.c = point_de(les_pts, i);
        geometrie(s, R, M);
        ecrit_section(pts, i, s);
        ecrit_v(tgt + 3 * i, les_pts->lis_tgt[i]);
        const real distance = vdistance(s.p1, s.p2);
        // The first section can be corrected only once the positions of sections 1 and 2 have been
        // copied, hence the flag raised at i = 0 and used here. With fewer than three sections the
        // correction does not take place.
        if (reajuste_debut && i == 2) {
            extrapole(uv1, 0, 1, 2);
            extrapole(uv2, 0, 1, 2);
            reevalue(les_pts, 0, pts, uv1, uv2, R, M);
            reajuste_debut = false;
        }
        // Contact points closer than 0.02 make a section narrow. This matters at the two ends
        // only; narrow sections in between are exported as computed.
        if (distance < 0.02) {
            if (i == 0) {
                repare_tangentes_debut(les_pts);
                // Tangent 0 was exported before the repair and has to be written again; the later
                // ones are copied from the repaired table as the loop reaches them.
                ecrit_v(tgt, les_pts->lis_tgt[0]);
                reajuste_debut = true;
            } else if (i == n - 1) {
                repare_fin(les_pts, pts, tgt, uv1, uv2, R, M);
            }
        }
    }
    dessine_sections(n, pts, tgt);
    (*nbc)++;
}
