// The segment's history record: its writers and its re-execution (code 212).
#include "ge_ecr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

constexpr int NOFO_EXEC_SEGMENT = 212, BASE_SEGMENT = 1400;

bool obstacle(int type) { return type == 1011 || type == 1012; }

bool fin_arc(int type, int elt)
{
    if (type == 2 || type == 4 || type_courbe(type) || obstacle(type)) return true;
    return (type == 3 || type == 1013) && l_sarc(elt);
}

// The z of line D at the projection of point P on it (D's start z when D is too short).
double altitude_sur_droite(const double* D, const double* P, double z)
{
    const double dx = D[3] - D[0], dy = D[4] - D[1], n = std::hypot(dx, dy);
    if (n <= tolC) return z;
    const double t = (dx * (P[0] - D[0]) + dy * (P[1] - D[1])) / n;
    return D[2] + (t / n) * (D[5] - D[2]);
}

struct SEGMENT {
    int plan, ks, ke, balt, nbpts;
    TRIPLET t0, t1, t2;
    double S[9], E[9], L[9];
    int deux_points;  // the answer of the two-point construction
};

// The start point or element S; 0 or the error.
int depart(SEGMENT& s)
{
    double* S = s.S;
    const TRIPLET& t = s.t0;
    int m0 = t.m0, m1 = t.m1, r = 0;
    switch (s.ks) {
    case 0:
        std::memcpy(S, t.pt, 3 * sizeof(double));
        return 0;
    case 1:
        point_sanselt(1, 1, 0, 0, t.pt, S);
        return 0;
    case 2:
        if ((r = carac_ref_geo(s.plan, t.p0, t.m0, S))) return r;
        S[0] += t.pt[0], S[1] += t.pt[1];
        return 0;
    case 3:
    case 4:
        return carac_ref_geo(s.plan, t.p0, t.m0, S);
    case 5:
        if ((r = point_inter2elts(1, s.plan, t.p0, &m0, t.p1, &m1, S))) return r;
        S[0] += t.pt[0], S[1] += t.pt[1];
        return 0;
    case 6: {
        double p[3];
        if ((r = point_extrem1elt(1, s.plan, t.p0, &m0, p))) return r;
        offset_point_depart_arrivee(s.plan, p, t.p0, t.m0, t.pt, S);
        return 0;
    }
    case 7: {
        if (t.p0 < MAXELT_gen && l_type(t.p0) >= 200 && l_type(t.p0) <= 202)
            return point_extrem1elt(1, s.plan, t.p0, &m0, S);
        if ((r = carac_ref_geo(s.plan, t.p0, t.m0, S))) return r;
        if (t.m0 != 0 && fin_arc(l_type(t.p0), t.p0)) std::memcpy(S, S + 3, 3 * sizeof(double));
        return 0;
    }
    default:
        return -30003;
    }
}

// The construction that closes the segment once E is known.
int ferme(SEGMENT& s)
{
    if (s.ks == 3) return dro_pt_dr(s.E, s.S, 0, s.L);
    if (s.ks == 4) return dro_pt_cr(s.E, s.S, 0, s.t0.m0, s.L);
    s.deux_points = dro_pt_pt_3d(s.S, s.E, s.L);
    return 0;
}

// The end and the segment; 0 or the error.
int arrivee(SEGMENT& s)
{
    double* S = s.S;
    double* E = s.E;
    double* L = s.L;
    const TRIPLET& t = s.t1;
    int m0 = t.m0, m1 = t.m1, r = 0;
    switch (s.ke) {
    case 0:
    case 7:
    case 1:
    case 9:
        if (s.ke == 0 || s.ke == 7)
            std::memcpy(E, t.pt, 3 * sizeof(double));
        else
            point_sanselt(1, 1, 0, 0, t.pt, E);
        if (s.ks == 3 || s.ks == 4) {
            L[2] = L[5] = E[2];
            return ferme(s);
        }
        if (s.ke == 7) E[0] += S[0], E[1] += S[1];
        if (s.ke == 9)
            for (int c = 0; c < 3; c++) E[c] += S[c];
        s.deux_points = dro_pt_pt_3d(S, E, L);
        return 0;
    case 2:
        if ((r = point_extrem1elt(1, s.plan, t.p0, &m0, E))) return r;
        E[0] += t.pt[0], E[1] += t.pt[1];
        return ferme(s);
    case 3:
        if ((r = carac_ref_geo(s.plan, t.p0, t.m0, E))) return r;
        if (s.ks == 4) return dro_dr_cr(E, S, 1, s.t0.m0, L);
        if (s.ks == 3) return 100;
        return dro_pt_dr(S, E, 1, L);
    case 4:
        if ((r = carac_ref_geo(s.plan, t.p0, t.m0, E))) return r;
        if (s.ks == 3) return dro_dr_cr(S, E, 0, s.t0.m0, L);
        if (s.ks == 4) return dro_cr_cr(S, E, s.t0.m0, t.m0, L);
        return dro_pt_cr(S, E, 1, t.m0, L);
    case 5:
        if ((r = point_inter2elts(1, s.plan, t.p0, &m0, t.p1, &m1, E))) return r;
        E[0] += t.pt[0], E[1] += t.pt[1];
        return ferme(s);
    case 6: {
        double p[3];
        if ((r = point_extrem1elt(1, s.plan, t.p0, &m0, p))) return r;
        offset_point_depart_arrivee(s.plan, p, t.p0, t.m0, t.pt, E);
        return ferme(s);
    }
    case 8: {
        const double rr = s.t2.pt[1];
        const bool arc0 = t.p0 < MAXELT_gen && l_type(t.p0) == 3;
        double C[9] = {0};
        if (t.p0 < MAXELT_gen && t.p1 < MAXELT_gen) {
            double pres[3] = {S[0], S[1], S[2]};
            if (arc0 && carac_1elt(1, s.plan, t.p0, t.m0, C) > 0) {
                const double b = angle(S[0] - C[6], S[1] - C[7]);
                pres[0] = S[0] - rr * std::cos(b);
                pres[1] = S[1] - rr * std::sin(b);
            }
            r = point_inter2eltsdec(1, s.plan, 1, pres, 0, pres, rr * s.t2.m0, rr * s.t2.m1, t.p0,
                                    &m0, t.p1, &m1, E);
            if (r) return r;
        } else if (t.p0 < MAXELT_gen) {
            if ((r = carac_ref_geo(s.plan, t.p0, t.m0, E))) return r;
            const double d = s.t2.pt[2];
            double b = angle(E[3] - E[0], E[4] - E[1]);
            if (arc0) b = angle(S[0] - E[6], S[1] - E[7]) + piC / 2;
            E[0] = S[0] + d * std::cos(b);
            E[1] = S[1] + d * std::sin(b);
        } else {
            return 158;
        }
        return ferme(s);
    }
    default:
        return -30003;
    }
}

}  // namespace

int ecrit_segmentgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                      int groupe, int couleur, int nplan, int balt, double xobs, double yobs,
                      double zobs, int mobs0, int mobs1, int p0, int p1, int p2, int p3, int m0,
                      int m1, int m2, int m3, const double* pt0, const double* pt1,
                      const double* trnum0, const double* trnum1, double ajust0, double ajust1,
                      int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n)) return 8;
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_SEGMENT, n);
    TRIPLET t;
    if (obstacle(itype)) {
        e_ent_his(2, 3, n);
        all_tri_his(3, n);
        const double obs[3] = {xobs, yobs, zobs};
        reference_geo(&t, -1, 0, -1, 0, obs);
        t.m0 = mobs0;
        t.m1 = mobs1;
        e_tri_his(2, t, n);
    } else {
        e_ent_his(2, 2, n);
        all_tri_his(2, n);
    }
    const int ks = (typdef - BASE_SEGMENT) / 10, ke = (typdef - BASE_SEGMENT) % 10;
    reference_geo(&t, p0, m0, p1, m1, ks == 1 ? trnum0 : pt0);
    e_tri_his(0, t, n);
    reference_geo(&t, p2, m2, p3, m3, ke == 1 || ke == 9 ? trnum1 : pt1);
    e_tri_his(1, t, n);
    all_mod_his(2, n);
    e_mod_his(1, balt, n);
    all_dou_his(2, n);
    e_dou_his(0, ajust0, n);
    e_dou_his(1, ajust1, n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(itype, n);
    e_trait(itype == 1011 ? 2 : trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

int ecrit_segmentgeom_s(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                        int couleur, int nplan, int balt, int p0, int p1, int m0, int m1,
                        const double* pt0, const double* pt1, int* noelt)
{
    const double zero[3] = {0, 0, 0};
    return ecrit_segmentgeom(ajoutbdd, typdef, 2, trait, couche, niveau, groupe, couleur, nplan,
                             balt, 0, 0, 0, 0, 0, p0, p1, MAXELT_gen, MAXELT_gen, m0, m1, 0, 0,
                             pt0, pt1, zero, zero, 0, 0, noelt);
}

int exec_segmentgeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    SEGMENT s;
    std::memset(s.S, 0, sizeof s.S);
    std::memset(s.E, 0, sizeof s.E);
    std::memset(s.L, 0, sizeof s.L);
    s.deux_points = 0;
    s.plan = l_plan(ind);
    // The definition, the number of points and the adjustments, each array read at once.
    int ent[3];
    l_tab_ent_his(0, 3, ent, ind);
    const int typdef = ent[0];
    s.ks = (typdef - BASE_SEGMENT) / 10;
    s.ke = (typdef - BASE_SEGMENT) % 10;
    double ajust[2];
    l_tab_dou_his(0, 2, ajust, ind);
    s.balt = 0;
    l_mod_his(1, &s.balt, ind);
    s.nbpts = ent[2];
    TRIPLET t[3];
    init_triplet(&t[2]);
    l_tab_tri_his(0, s.nbpts >= 3 ? 3 : 2, t, ind);
    s.t0 = t[0], s.t1 = t[1], s.t2 = t[2];
    for (TRIPLET* u : {&s.t0, &s.t1}) u->p0 = std::abs(u->p0), u->p1 = std::abs(u->p1);
    int r = typdef < BASE_SEGMENT || typdef >= BASE_SEGMENT + 100 ? -30003 : depart(s);
    const double z_depart = s.S[2];
    double z_arrivee = 0;
    if (!r) {
        r = arrivee(s);
        z_arrivee = s.E[2];
    }
    double* L = s.L;
    if (decode_modalt(0, s.balt))
        L[2] = s.t0.pt[2];
    else if (s.ks == 3)
        L[2] = altitude_sur_droite(s.S, L, L[2]);
    else
        L[2] = z_depart;
    if (decode_modalt(1, s.balt))
        L[5] = s.t1.pt[2];
    else if (s.ke == 3)
        L[5] = altitude_sur_droite(s.E, L, L[5]);
    else
        L[5] = z_arrivee;
    if (!r && s.deux_points) {
        if (std::fabs(L[5] - L[2]) > tolC) {
            L[0] = s.S[0], L[1] = s.S[1], L[3] = s.E[0], L[4] = s.E[1];
        } else {
            r = s.deux_points;
        }
    }
    if (obstacle(l_type(ind))) L[8] = s.t2.pt[0];
    if (!r && longueur_3d(2, L) < tolC) r = 100;
    if (!r && (std::fabs(ajust[0]) > tolC || std::fabs(ajust[1]) > tolC)) {
        double u[3], v[3];
        if (!vect_norme_3d(L, L + 3, u)) {
            r = 100;
        } else {
            for (int c = 0; c < 3; c++) {
                if (std::fabs(ajust[0]) > tolC) L[c] += ajust[0] * u[c];
                if (std::fabs(ajust[1]) > tolC) L[3 + c] -= ajust[1] * u[c];
            }
            if (longueur_3d(2, L) < tolC || !vect_norme_3d(L, L + 3, v) ||
                u[0] * v[0] + u[1] * v[1] + u[2] * v[2] < tolC)
                r = 100;
        }
    }
    if (r) {
        a_exis(ind);
        return r;
    }
    e_tabfca(3, s.nbpts >= 3 ? 3 : 2, L, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
