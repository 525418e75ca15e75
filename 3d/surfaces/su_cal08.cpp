// Point inversion on a patch by subdivision into quarters whose pole boxes hold the point, and
// the mapping of Bezier sub-patch parameters back to their spline patch.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvsu.h"

#include <cmath>

namespace {

// Quarters of side 2^-40 are far below any length the modeller tells apart.
constexpr int PROFONDEUR_MAX = 40;

// State shared by the whole recursion: the smallest squared distance so far, with its parameters,
// and a flag raised once the descent reaches its end.
struct ETAT {
    double dist2, u, v;
    int trouve;
};

// Frees the poles and knots with sizes taken from the patch, so its counts must still be those of
// the allocation. The structure itself belongs to the caller.
int desalloue_carreau_cpc(CARREAU* c)
{
    su_libere(c->adrpts, (size_t)c->nbpu * c->nbpv * (3 + c->rat));
    su_libere(c->adrnou, (size_t)c->nbnu);
    su_libere(c->adrnov, (size_t)c->nbnv);
    c->adrpts = c->adrnou = c->adrnov = nullptr;
    return 0;
}

// Writes the minimum corner of the poles to b[0..2] and the maximum corner to b[3..5].
void boite(const CARREAU& c, double* b)
{
    min_max_liste_pts(3 + c.rat, c.nbpu * c.nbpv, c.adrpts, b, b + 3);
}

// Measures to the minimum corner, not to the nearest point of the box, so it approximates the
// distance to the patch only once the box is small.
double dist2_coin(const double* b, const double* p)
{
    double s = 0.0;
    for (int k = 0; k < 3; k++)
        s += (p[k] - b[k]) * (p[k] - b[k]);
    return s;
}

// Returns 1 when every side of the pole box is below tol. The box is written in both cases, the
// distance only with 1.
int det_boite_englo_carreau(CARREAU c, double tol, double* b, double* point, double* dist2)
{
    boite(c, b);
    for (int k = 0; k < 3; k++)
        if (b[k + 3] - b[k] >= tol)
            return 0;
    *dist2 = dist2_coin(b, point);
    return 1;
}

// Tests the point against the box widened by tolmC on each side; the negated form also turns away
// a NaN.
int boite_valide(const double* b, const double* p)
{
    for (int k = 0; k < 3; k++)
        if (!(b[k] - p[k] < tolmC && p[k] - b[k + 3] < tolmC))
            return 0;
    return 1;
}

bool coupe(const CARREAU& c, double u0, double u1, double v0, double v1, CARREAU* q)
{
    agm_isoparacarreau(c, u0, u1, v0, v1, q);
    return q->adrpts != nullptr;
}

// Cuts c into quarters and descends into those whose box holds the point. us and vs are the
// parameters of its lower corner. The answer comes back through e, as the return value is 0 in all
// cases.
int cherche_pt_uv(CARREAU c, double* point, double us, double vs, double tol, ETAT* e, int depth)
{
    static const double coins[4][2] = {{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}};
    CARREAU q[4];
    int coupes = 0;
    // Stops at the first cut that fails; coupes then tells how many quarters exist and must be
    // freed.
    while (coupes < 4 && coupe(c, coins[coupes][0], coins[coupes][0] + 0.5, coins[coupes][1],
                               coins[coupes][1] + 0.5, &q[coupes]))
        coupes++;
    double b[4][6];
    bool petit = coupes < 4 || depth >= PROFONDEUR_MAX;
    // Ends at the first small quarter, so all four boxes are known only when petit stays false,
    // which is the branch that reads them.
    for (int k = 0; !petit && k < 4; k++)
        petit = det_boite_englo_carreau(q[k], tol, b[k], point, &e->dist2) != 0;
    if (petit) {
        // No quarter was measured as small in this case, so the corner of c itself is used. That
        // is why mincar is filled before each descent.
        if (coupes < 4 || depth >= PROFONDEUR_MAX)
            e->dist2 = std::fmin(e->dist2, dist2_coin(c.mincar, point));
        e->trouve = 1;
        e->u = us;
        e->v = vs;
    } else {
        // The step halves at each level: the second quarter in u starts 0.5 further at depth 1 and
        // 0.25 further at depth 2.
        const double s = std::ldexp(1.0, -depth);
        for (int k = 0; k < 4; k++) {
            const double qu = us + 2 * coins[k][0] * s, qv = vs + 2 * coins[k][1] * s;
            // Once a quarter has succeeded, the later ones are not entered.
            if (boite_valide(b[k], point) && (k == 0 || !e->trouve)) {
                for (int a = 0; a < 3; a++) {
                    q[k].mincar[a] = b[k][a];
                    q[k].maxcar[a] = b[k][a + 3];
                }
                cherche_pt_uv(q[k], point, qu, qv, tol, e, depth + 1);
            } else {
                // A quarter not entered still offers its corner, which replaces the stored
                // parameters if it is nearer but does not raise trouve.
                const double d = dist2_coin(b[k], point);
                if (d < e->dist2) {
                    e->dist2 = d;
                    e->u = qu;
                    e->v = qv;
                }
            }
        }
    }
    for (int k = 0; k < coupes; k++)
        desalloue_carreau_cpc(&q[k]);
    return 0;
}

}  // namespace

// Frees the poles and knots of each patch as well as the list, as needed after decompose_surface;
// nu and nv must be those of the list.
int desalloue_structure_lisscar(CARREAU** liste, int nu, int nv)
{
    if (!liste)
        return 0;
    for (int j = 0; j < nv; j++) {
        for (int i = 0; i < nu; i++)
            desalloue_carreau_cpc(&liste[j][i]);
        freeC(liste[j], (unsigned)(nu * sizeof(CARREAU)));
    }
    freeC(liste, (unsigned)(nv * sizeof(CARREAU*)));
    return 0;
}

namespace {

// Interval `indice` of a knot vector as [start, end]; false when there is none.
bool intervalle(const double* k, int nbn, int indice, double* a, double* b)
{
    // Only spans that are not empty are numbered. With knots 0, 0, 0, 0.4, 1, 1, 1, index 0 is [0,
    // 0.4] and index 1 is [0.4, 1].
    double debut = k[0];
    int n = 0;
    for (int i = 1; i < nbn; i++)
        if (std::fabs(k[i] - debut) > tolmC) {
            if (n++ == indice) {
                *a = debut;
                *b = k[i];
                return true;
            }
            debut = k[i];
        }
    return false;
}

}  // namespace

// Converts n parameter pairs in place from [0, 1] on a piece to the knot span (iu, iv) of c. On
// the span [0.4, 1] a value of 0.5 becomes 0.7. A direction without degree, knots or such a span
// is left unchanged.
int raj_uv(int iu, int iv, double* uv, int n, CARREAU c)
{
    double a, b;
    if (c.degu != 0 && c.nbnu != 0 && c.adrnou && intervalle(c.adrnou, c.nbnu, iu, &a, &b))
        for (int i = 0; i < n; i++)
            uv[2 * i] = uv[2 * i] * (b - a) + a;
    if (c.degv != 0 && c.nbnv != 0 && c.adrnov && intervalle(c.adrnov, c.nbnv, iv, &a, &b))
        for (int i = 0; i < n; i++)
            uv[2 * i + 1] = uv[2 * i + 1] * (b - a) + a;
    return 0;
}

// A tolerance not above 0 is refused (the quarters would never be small enough); a point not
// located leaves *dist as it was.
int cherche_pt_uv_carreau(CARREAU c, double* point, double us, double vs, double cote, double tol, double* dist,
                          double* u, double* v)
{
    // Written as a negation so that a NaN tolerance is refused too.
    if (!(tol > 0.0))
        return 0;
    // Starting from infiniC lets the first measured distance replace it.
    ETAT e = {infiniC, 0.0, 0.0, 0};
    if (c.cas == 1 || c.cas == 2) {
        CARREAU part;
        if (!coupe(c, us, us + cote, vs, vs + cote, &part))
            return 0;
        double b[6], d2 = 0.0;
        // The search starts only if the part is at least tol wide in some direction and its box
        // holds the point.
        if (!det_boite_englo_carreau(part, tol, b, point, &d2) && boite_valide(b, point)) {
            for (int a = 0; a < 3; a++) {
                part.mincar[a] = b[a];
                part.maxcar[a] = b[a + 3];
            }
            cherche_pt_uv(part, point, us, vs, tol, &e, 1);
        }
        desalloue_carreau_cpc(&part);
    } else if (c.cas == 3 || c.cas == 4) {
        CARREAU** l = nullptr;
        int nu = 0, nv = 0;
        if (decompose_surface(c, &l, &nu, &nv) != 0)
            return 0;
        // Pieces are tried row by row, and the first to locate the point ends both loops.
        for (int j = 0; j < nv && !e.trouve; j++)
            for (int i = 0; i < nu && !e.trouve; i++) {
                CARREAU& p = l[j][i];
                p.rat = c.rat;
                double b[6];
                boite(p, b);
                // The descent reads mincar when it can cut no further, so the box is stored first.
                for (int a = 0; a < 3; a++) {
                    p.mincar[a] = b[a];
                    p.maxcar[a] = b[a + 3];
                }
                if (!boite_valide(b, point))
                    continue;
                cherche_pt_uv(p, point, us, vs, tol, &e, 1);
                if (e.trouve) {
                    double uv[2] = {e.u, e.v};
                    // The recursion knows only the piece's own parameters; i and j number the
                    // spans of c in the order decompose_surface made them.
                    raj_uv(i, j, uv, 1, c);
                    e.u = uv[0];
                    e.v = uv[1];
                }
            }
        desalloue_structure_lisscar(l, nu, nv);
    }
    // Also reached for kinds other than 1 to 4, which are not searched; *u and *v then stay
    // unwritten like *dist.
    if (!e.trouve)
        return 0;
    *dist = std::sqrt(e.dist2);
    *u = e.u;
    *v = e.v;
    return 1;
}
