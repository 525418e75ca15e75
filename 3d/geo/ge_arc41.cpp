// Corner records: the writers of a fillet's or chamfer's corner record and of the limited
// elements that replace the trimmed elements, the fillet's recomputation and the trimming.
#include "ge_coin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "ba_cnv.h"
#include "ba_sta.h"
#include "bd_olg.h"

// Nothing is changed in place: corner F, then the limited elements F + 1 (element 1's, or
// element 2's when only element 2 is trimmed) and F + 2. A limited element names the element it
// replaces, which is marked deleted and keeps its geometry as the source of the trimming.

namespace {

constexpr int NOFO_CONGE = 220, NOFO_CHANFREIN = 217, NOFO_LIM = 244, TYPDEF_LIM = 3390;
constexpr int PLEIN = 6, DEGENERE = 100, TYPE_INCONNU = -30003;

int variante(int typdef) { return typdef > 3000 ? typdef - 3000 : typdef - 1300; }

// Whether the variant trims element 1 (x81, x83, ...) or element 2 (x82, x83, ...).
bool coupe1(int v) { return v % 10 == 1 || v % 10 == 3; }
bool coupe2(int v) { return v % 10 == 2 || v % 10 == 3; }
bool variante_coin(int v) { return v >= 180 && v <= 213 && v % 10 <= 3; }

// A new element, or the no-element value when the table is full.
int nouvel_elt()
{
    const int n = aj_bdd_elt();
    return n > 0 && n < MAXELT_gen ? n : MAXELT_gen;
}

void attributs(int n, int plan, int niveau, int type, int trait, int couche, int groupe,
               int couleur)
{
    e_plan(plan, n);
    e_ngda(niveau, n);
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
}

// The record of a limited element; false when a slot cannot be given.
bool record_lim(int n, int trimme, int mtrimme, int coin, int mcoin, int index)
{
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n) || !all_mod_his(1, n)) return false;
    e_ent_his(0, TYPDEF_LIM, n);
    e_ent_his(1, NOFO_LIM, n);
    e_ent_his(2, 1, n);
    const double zero[3] = {0, 0, 0};
    TRIPLET t;
    reference_geo(&t, trimme, mtrimme, coin, mcoin, zero);
    e_tri_his(0, t, n);
    e_mod_his(0, index, n);
    return true;
}

// Writes the limited element of trimme after corner *noelt; 0 or 6 (*noelt kept either way).
int ecrit_lim(int type, int trait, int couche, int niveau, int groupe, int couleur, int nplan,
              int trimme, int mtrimme, int mcoin, int index, const int* noelt)
{
    const int n = nouvel_elt();
    if (n == MAXELT_gen) return PLEIN;
    if (!record_lim(n, trimme, mtrimme, *noelt, mcoin, index)) {
        sup_bdd_elt(n);
        return PLEIN;
    }
    attributs(n, nplan, niveau, type, trait, couche, groupe, couleur);
    return 0;
}

}  // namespace

int ecrit_ch_co_geom(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                     int nplan, int p0, int p1, int p2, int m0, int m1, double valeur1,
                     double valeur2, int modf1, int modf2, int modf3, int modf4, int* noelt)
{
    const int n = nouvel_elt();
    *noelt = n;
    if (n == MAXELT_gen) return PLEIN;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n) || !all_dou_his(6, n) ||
        !all_pnt_his(1, n)) {
        sup_bdd_elt(n);
        *noelt = MAXELT_gen;
        return PLEIN;
    }
    e_ent_his(0, typdef, n);
    e_ent_his(1, typdef >= 3000 ? NOFO_CONGE : NOFO_CHANFREIN, n);
    e_ent_his(2, 2, n);
    const double zero[3] = {0, 0, 0};
    TRIPLET t;
    reference_geo(&t, p0, m0, p1, m1, zero);
    e_tri_his(0, t, n);
    const double dou[6] = {valeur1, valeur2, (double)modf1, (double)modf2, (double)modf3,
                           (double)modf4};
    for (int i = 0; i < 6; i++) e_dou_his(i, dou[i], n);
    e_pnt_his(0, p2, n);
    attributs(n, nplan, niveau, typdef > 3000 ? 3 : 2, trait, couche, groupe, couleur);
    return 0;
}

int ecrit_ch_co_geom_ref1(int typdef, int couche, int niveau, int groupe, int couleur, int nplan,
                          int p0, int p1, int, int, int, double, double, int modf1, int modf2,
                          int modf3, int modf4, int* noelt)
{
    const int v = variante(typdef);
    if (!variante_coin(v) || (!coupe1(v) && !coupe2(v))) return 0;
    const bool un = coupe1(v);
    const int trimme = un ? p0 : p1;
    return ecrit_lim(l_type(trimme), l_trait(trimme), couche, niveau, groupe, couleur, nplan,
                     trimme, modf1, modf2, un ? modf3 : modf4, noelt);
}

int ecrit_ch_co_geom_ref2(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                          int nplan, int, int p1, int, int, int, double, double, int modf1,
                          int modf2, int, int modf4, int* noelt)
{
    const int v = variante(typdef);
    if (!variante_coin(v) || !coupe2(v)) return 0;
    return ecrit_lim(l_type(p1), trait, couche, niveau, groupe, couleur, nplan, p1, modf1, modf2,
                     modf4, noelt);
}

// ---- The fillet's recomputation.

namespace {

bool est_ligne(int type) { return type == 2 || type == 5; }
bool est_cercle(int type) { return type == 3 || type == 6; }

// The unit tangent at P of a line (its direction) or a circle (counter-clockwise); 0, 100 for a
// null direction, -30003 for another type.
int tangente(int type, const double* F, const double* P, double* t)
{
    double v[2];
    if (est_ligne(type)) {
        v[0] = F[3] - F[0], v[1] = F[4] - F[1];
    } else if (est_cercle(type)) {
        v[0] = P[0] - F[6], v[1] = P[1] - F[7];
    } else {
        return TYPE_INCONNU;
    }
    const double l = std::hypot(v[0], v[1]);
    if (l <= tolmC) return DEGENERE;
    if (est_ligne(type)) {
        t[0] = v[0] / l, t[1] = v[1] / l;
    } else {
        t[0] = -v[1] / l, t[1] = v[0] / l;
    }
    return 0;
}

// The tangent of circle F taken 0.02 rad away from P, on the side that lies on the element.
void tangente_decalee(const double* F, const double* P, double* t)
{
    const double a = angle(P[0] - F[6], P[1] - F[7]), r = dist_2pts_2d(F, F + 6);
    double Q[3] = {F[6] + r * std::cos(a + 0.02), F[7] + r * std::sin(a + 0.02), 0};
    if (!pappac(Q, F, 1)) Q[0] = F[6] + r * std::cos(a - 0.02), Q[1] = F[7] + r * std::sin(a - 0.02);
    const double vx = Q[0] - F[6], vy = Q[1] - F[7], l = std::hypot(vx, vy);
    if (l <= tolmC) return;
    t[0] = -vy / l, t[1] = vx / l;
}

double z_extremite(const double* F, int f) { return F[3 * (f ? 1 : 0) + 2]; }

struct CONGE {
    int plan = 0, e1 = 0, e2 = 0, m0 = 0, m1 = 0, ref = 0;
    int s1 = 0, s2 = 0, f1 = 0, f2 = 0;
    double rayon = 0;
};

int lit_conge(int ind, CONGE& c)
{
    c.plan = l_plan(ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    c.e1 = std::abs(t.p0), c.m0 = t.m0;
    c.e2 = std::abs(t.p1), c.m1 = t.m1;
    int r = MAXELT_gen;
    l_pnt_his(0, &r, ind);
    c.ref = std::abs(r);
    double d[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; i++) l_dou_his(i, &d[i], ind);
    c.s1 = (int)d[2], c.s2 = (int)d[3], c.f1 = (int)d[4], c.f2 = (int)d[5];
    c.rayon = d[0];
    if (c.ref < MAXELT_gen && est_cercle(l_type(c.ref))) {
        double k[9] = {0};
        if (!carac_1elt(1, c.plan, c.ref, 0, k)) return 158;
        c.rayon = dist_2pts_3d(k, k + 6);
    }
    return 0;
}

// The tangent arc into C (start, end, centre) from the corner P of A and B.
int arc_conge(const CONGE& c, int m, const double* A, const double* B, const double* P, double* C)
{
    const int ta = l_type(c.e1), tb = l_type(c.e2);
    double t1[2], t2[2];
    int err = tangente(ta, A, P, t1);
    if (!err) err = tangente(tb, B, P, t2);
    if (err) return err;
    const int cas = (est_ligne(ta) ? 10 : 20) + (est_ligne(tb) ? 1 : 2);
    double w = t1[0] * t2[1] - t1[1] * t2[0];
    if (std::fabs(w) < tolmC) {
        // The elements touch at the corner: the side is read a little way along the arc.
        if (est_cercle(ta))
            tangente_decalee(A, P, t1);
        else if (est_cercle(tb))
            tangente_decalee(B, P, t2);
        w = t1[0] * t2[1] - t1[1] * t2[0];
        if (cas == 12)
            m = -signe(w);
        else if (cas == 21)
            m = signe(w);
        else if (signe(w) * c.s1 * c.s2 == -1)
            m = -m;
    }
    const int g = signe(w) * c.s1 * c.s2;
    int n = 3;
    switch (cas) {
    case 11:
        err = cracc_dr_dr(A, B, 1, g, c.s1, c.s2, c.rayon, C, &n);
        break;
    case 12:
        err = cracc_dr_cr(A, B, 1, g, c.s2, m, c.s1, c.rayon, C, &n);
        break;
    case 21:
        err = cracc_dr_cr(B, A, 1, -g, c.s1, m, c.s2, c.rayon, C, &n);
        break;
    case 22:
        err = cracc_cr_cr(A, B, 1, g, c.s1, c.s2, -m, c.rayon, C, &n);
        break;
    default:
        return TYPE_INCONNU;
    }
    if (err) return err;
    if (n == 6) return DEGENERE;
    const double za = z_extremite(A, c.f1), zb = z_extremite(B, c.f2);
    C[2] = g == 1 ? za : zb;
    C[5] = g == 1 ? zb : za;
    C[8] = (C[2] + C[5]) / 2;
    return 0;
}

}  // namespace

int exec_conge_geom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    CONGE c;
    int err = lit_conge(ind, c);
    const bool point = c.rayon < tolC;
    double C[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, A[9] = {0}, B[9] = {0}, P[3] = {0, 0, 0};
    if (!err && (!carac_1elt(1, c.plan, c.e1, c.m0, A) || !carac_1elt(1, c.plan, c.e2, c.m1, B)))
        err = 158;
    int m0 = c.m0, m1 = c.m1;
    if (!err) err = point_inter2elts(1, c.plan, c.e1, &m0, c.e2, &m1, P);
    if (!err && point) {
        // A point corner lies at the altitude of the two corner ends, not on the plane's floor.
        C[0] = P[0], C[1] = P[1];
        C[2] = (z_extremite(A, c.f1) + z_extremite(B, c.f2)) / 2;
    } else if (!err) {
        err = arc_conge(c, m0, A, B, P, C);
    }
    e_type(point ? 1 : 3, ind);
    if (err) {
        a_exis(ind);
        return err;
    }
    e_tabfca(3, point ? 1 : 3, C, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// ---- The trimming.

int exec_lim_elt(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int plan = l_plan(ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int O = std::abs(t.p0), K = std::abs(t.p1);
    int m0 = t.m0, m1 = t.m1, k = 0;
    l_mod_his(0, &k, ind);
    double W[9] = {0}, Kp[9] = {0}, T[3] = {0, 0, 0};
    const int npts = carac_1elt(1, plan, O, m0, W);
    if (!npts || !carac_1elt(1, plan, K, m1, Kp)) return 158;
    double W0[9];
    std::memcpy(W0, W, sizeof W);
    const bool point = l_type(K) == 1;
    if (point) {
        std::memcpy(T, Kp, sizeof T);
    } else if (const int err = point_inter2elts(1, plan, O, &m0, K, &m1, T)) {
        return err;
    }
    e_exis(ind);
    std::memcpy(W + 3 * (k ? 1 : 0), T, sizeof T);
    int err = 0;
    if (l_type(ind) == 2 && !point) {
        const double u[3] = {W[3] - W[0], W[4] - W[1], W[5] - W[2]};
        const double u0[3] = {W0[3] - W0[0], W0[4] - W0[1], W0[5] - W0[2]};
        if (scal_3d(u, u0) < -tolmC) {
            err = DEGENERE;
            a_exis(ind);
        }
    }
    const double dx = W[3] - W[0], dy = W[4] - W[1], dz = W[5] - W[2];
    if (dx * dx + dy * dy + dz * dz < tolC * tolC) a_exis(ind);
    sup_bdd_elt(O);
    if (!err) {
        e_tabfca(3, npts >= 3 ? 3 : 2, W, ind);
        traitebdddra(ind);
    }
    return err;
}

// ---- Trimming the elements of a new corner.

namespace {

void efface_coin(int fen, int e)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e, 1, 0);
    istate[IS_MODE_TRACE] = mode;
}

// The limited element of element 1 (un) or 2 of corner F; *lim its number. 0 or the error.
int limite_elt(int nofo, int fen, int F, int plan, int e1, int e2, int idx1, int idx2, bool un,
               int* lim)
{
    const int e = un ? e1 : e2;
    double Fp[9] = {0};
    int32_t nb = 3;
    l_tabfca(3, &nb, Fp, F);
    double pt[3] = {0, 0, 0};
    std::memcpy(pt, un ? Fp : Fp + 3, sizeof pt);
    int me = 0, mf = 0;
    // A point corner is met at its own point: no intersection to choose.
    if (l_type(F) != 1)
        if (const int err = point_inter2eltspoint(plan, plan, e, &me, F, &mf, pt)) return err;
    int typdef = 0, coin = F;
    l_ent_his(0, &typdef, F);
    const int err = un ? ecrit_ch_co_geom_ref1(typdef, istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                                               istate[IS_COULEUR], plan, e1, e2, 0, 0, 0, 0.0, 0.0, me, mf,
                                               idx1, idx2, &coin)
                       : ecrit_ch_co_geom_ref2(typdef, l_trait(e2), istate[IS_COUCHE], istate[IS_MATERIAU],
                                               istate[IS_GROUPE], istate[IS_COULEUR], plan, e1, e2, 0, 0, 0, 0.0,
                                               0.0, me, mf, idx1, idx2, &coin);
    if (err) return err;
    *lim = dernier_elt();
    efface_coin(fen, e);
    return valid_elt(*lim) ? exec_lim_elt(nofo, *lim) : 158;
}

}  // namespace

void restaure_coin(int fen, int e)
{
    // Taken back as it was: its stored form is not rewritten from the element buffer.
    if (!valid_elt(e) && recup_bdd_elt(e)) traitebdddra(e);
    pleltgeo_c(fen, e, 0, 0);
}

int limite_coin(int nofo, int fen, int F, int plan, int e1, int e2, int idx1, int idx2)
{
    int typdef = 0;
    l_ent_his(0, &typdef, F);
    const int v = variante(typdef);
    bool t1 = false, t2 = false;
    int err = 0, lim = MAXELT_gen;
    if (coupe1(v)) {
        t1 = true;
        err = limite_elt(nofo, fen, F, plan, e1, e2, idx1, idx2, true, &lim);
    }
    if (!err && coupe2(v)) {
        t2 = true;
        err = limite_elt(nofo, fen, F, plan, e1, e2, idx1, idx2, false, &lim);
    }
    if (err) {
        if (t1) restaure_coin(fen, e1);
        if (t2) restaure_coin(fen, e2);
        supprime_crees_geo(F);
    }
    return err;
}
