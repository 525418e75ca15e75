// Circle and arc history records: their writers and their re-execution from the record alone.
#include "ge_ecr_arc.h"
#include "ge_cmd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bdd.h"
#include "ge_err.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

constexpr int NOFO_EXEC_CERCLE = 230, NOFO_EXEC_ARC = 232;
constexpr int BASE_CERCLE = 1600, BASE_ARC = 1800;

// A reference record from init_triplet, filled with what is given: a reference and its mode only
// when the reference is 0 or more.
TRIPLET triplet(int p0, int m0, int p1, int m1, const double* pt)
{
    TRIPLET t;
    init_triplet(&t);
    if (p0 >= 0) {
        t.p0 = p0;
        t.m0 = m0;
    }
    if (p1 >= 0) {
        t.p1 = p1;
        t.m1 = m1;
    }
    if (pt)
        for (int c = 0; c < 3; c++) t.pt[c] = pt[c];
    return t;
}

// Step 1 of both writers: the element to write into, or 6 with *noelt = no element.
int prepare(int ajoutbdd, int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    return cre_his(*noelt) ? 0 : 6;
}

void attributs(int n, int nplan, int niveau, int type, int trait, int couche, int groupe,
               int couleur)
{
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
}

void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// The reference records as re-execution sees them: the references made absolute, with a note
// of a reference that read back negated (its element was deleted since).
struct Ref {
    TRIPLET t;
    int p0 = 0, p1 = 0, m0 = 0, m1 = 0;
    bool sup0 = false, sup1 = false;
};

Ref lit_ref(int i, int ind)
{
    Ref r;
    l_tri_his(i, &r.t, ind);
    r.sup0 = r.t.p0 < 0;
    r.sup1 = r.t.p1 < 0;
    r.p0 = std::abs(r.t.p0);
    r.p1 = std::abs(r.t.p1);
    r.m0 = r.t.m0;
    r.m1 = r.t.m1;
    return r;
}

// The canonical form of the record's first element in plan; 158 when it cannot be read (a
// deleted element included).
int forme(const Ref& r, int plan, double* f)
{
    if (r.sup0) return ERR_REFERENCE_ABSENTE;
    return carac_1elt(1, plan, r.p0, r.m0, f) ? 0 : ERR_REFERENCE_ABSENTE;
}

int inter(Ref& r, int plan, double* pt)
{
    if (r.sup0 || r.sup1) return ERR_REFERENCE_ABSENTE;
    return point_inter2elts(1, plan, r.p0, &r.m0, r.p1, &r.m1, pt);
}

int extremite(Ref& r, int plan, double* pt)
{
    if (r.sup0) return ERR_REFERENCE_ABSENTE;
    return point_extrem1elt(1, plan, r.p0, &r.m0, pt);
}

// The point of a point input of kind k (0, 1, 2, 5, 6; 7 as 6); -30003 for another kind.
int point_saisi(int k, Ref& r, int plan, double c1, double c2, double* pt)
{
    switch (k) {
    case 0:
    case 1:
        point_sanselt(1, k == 1, c1, c2, r.t.pt, pt);
        return 0;
    case 2: {
        double f[9];
        const int e = forme(r, plan, f);
        if (!e) copie3(pt, f);
        return e;
    }
    case 5:
        return inter(r, plan, pt);
    case 6:
    case 7:
        return extremite(r, plan, pt);
    default:
        return ERR_GENRE;
    }
}

double rayon_forme(const double* f) { return dist_2pts_2d(f, f + 6); }

}  // namespace

int ecrit_cerclegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int balt, int p0, int p1, int p2, int p3, int m0,
                     int m1, int m2, int m3, double pt1[3], double pt2[3], double rayon,
                     int* noelt)
{
    if (const int r = prepare(ajoutbdd, noelt)) return r;
    const int n = *noelt;
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_CERCLE, n);
    e_ent_his(2, 2, n);
    all_tri_his(2, n);
    e_tri_his(0, triplet(p0, m0, p1, m1, pt1), n);
    e_tri_his(1, triplet(p2, m2, p3, m3, pt2), n);
    all_mod_his(2, n);
    e_mod_his(1, balt, n);
    all_dou_his(1, n);
    e_dou_his(0, rayon, n);
    attributs(n, nplan, niveau, 6, trait, couche, groupe, couleur);
    return 0;
}

int ecrit_arcgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                  int groupe, int couleur, int nplan, int balt, int isens, int p0, int p1, int p2,
                  int p3, int p4, int m0, int m1, int m2, int m3, int m4, int m5, int m6,
                  double pt0[3], double pt1[3], double rayon, int* noelt)
{
    if (const int r = prepare(ajoutbdd, noelt)) return r;
    const int n = *noelt;
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_ARC, n);
    e_ent_his(2, 3, n);
    all_tri_his(3, n);
    e_tri_his(0, triplet(p0, m0, p1, m1, pt0), n);
    e_tri_his(1, triplet(p2, m2, p3, m3, pt1), n);
    TRIPLET t = triplet(p4, 0, -1, 0, nullptr);
    t.m0 = m4;
    t.m1 = m5;
    e_tri_his(2, t, n);
    all_mod_his(2, n);
    e_mod_his(0, m6, n);
    e_mod_his(1, balt, n);
    all_dou_his(1, n);
    e_dou_his(0, rayon, n);
    if (isens)
        e_sarc(n);
    else
        a_sarc(n);
    attributs(n, nplan, niveau, itype, trait, couche, groupe, couleur);
    return 0;
}

int trouve_typemire_arc(int t, int* kind)
{
    const int k1 = t / 10, k2 = t % 10;
    if (t == 33) *kind = 117;
    else if (t == 34) *kind = 118;
    else if (t == 43) *kind = 119;
    else if (t == 44) *kind = 120;
    else if (k2 == 3) *kind = 113;
    else if (k1 == 3) *kind = 114;
    else if (k2 == 4) *kind = 115;
    else if (k1 == 4) *kind = 116;
    else *kind = 111;
    return 0;
}

namespace {

// Circle step 1: the centre C, the working altitude a, and for k1 = 4 the referenced radius r0;
// for k1 = 3 also the radius (*fait set: step 2 is skipped).
int centre_cercle(int k1, int k2, Ref& r0, Ref& r1, int plan, double c1, double c2, double* C,
                  double* a, double* rr0, double* R, bool* fait)
{
    double f[9] = {0};
    int e = 0;
    switch (k1) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        e = point_saisi(k1, r0, plan, c1, c2, C);
        break;
    case 4:
        e = forme(r0, plan, f);
        if (!e) {
            copie3(C, f + 6);
            *rr0 = dist_2pts_2d(f, f + 6);
            C[2] = (f[2] + f[5]) / 2;
        }
        break;
    case 3:
        if (k2 != 0 && k2 != 1 && k2 != 2 && k2 != 5 && k2 != 6) return ERR_GENRE;
        e = point_saisi(k2, r1, plan, c1, c2, C);
        if (!e) e = forme(r0, plan, f);
        if (!e) *R = pdistd(C, f, 0);
        *fait = true;
        break;
    default:
        return ERR_GENRE;
    }
    *a = C[2];
    return e;
}

// Circle step 2: the radius from the second input.
int rayon_cercle(int k1, int k2, Ref& r1, int plan, const double* C, double dou, double rr0,
                 double* a, double* R, int* balt)
{
    double q[9] = {0};
    int e = 0;
    switch (k2) {
    case 0:
    case 1:
        *R = k1 == 4 ? rr0 + dou : dou;
        return 0;
    case 2:
    case 6:
    case 5:
        e = k2 == 5 ? inter(r1, plan, q) : extremite(r1, plan, q);
        if (!e) {
            *R = dist_2pts_2d(C, q);
            *a = q[2];
        }
        return e;
    case 3:
        e = forme(r1, r1.sup0 ? plan : l_plan(r1.p0), q);
        if (!e) {
            *R = pdistd(C, q, 0);
            *a = q[2];
        }
        return e;
    case 4:
        *balt &= ~2;
        e = forme(r1, r1.sup0 ? plan : l_plan(r1.p0), q);
        if (e) return e;
        if (k1 != 4)
            *R = rayon_forme(q);
        else if (r1.m0 == -1)
            // The far side: the circle that encloses the other one.
            *R = dist_2pts_2d(C, q + 6) + rayon_forme(q);
        else
            *R = pdistc(C, q, 0);
        return 0;
    default:
        return ERR_GENRE;
    }
}

}  // namespace

int exec_cerclegeom(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    const int plan = l_plan(ind);
    double c1 = 0, c2 = 0;
    lire_coe_pla(plan, &c1, &c2);
    int typdef = 0, balt = 0;
    double R = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    l_dou_his(0, &R, ind);
    const double dou = R;
    Ref r0 = lit_ref(0, ind), r1 = lit_ref(1, ind);
    const double z0 = r0.t.pt[2], z1 = r1.t.pt[2];
    const int t = typdef - BASE_CERCLE;
    int e = 0;
    double C[3] = {0, 0, 0}, a = 0, rr0 = 0;
    if (t < 0 || t > 99) {
        e = ERR_GENRE;
    } else {
        const int k1 = t / 10, k2 = t % 10;
        bool fait = false;
        e = centre_cercle(k1, k2, r0, r1, plan, c1, c2, C, &a, &rr0, &R, &fait);
        if (!e && !fait) e = rayon_cercle(k1, k2, r1, plan, C, dou, rr0, &a, &R, &balt);
    }
    const double z = decode_modalt(1, balt) ? z1 : decode_modalt(0, balt) ? z0 : a;
    if (e || R < tolC) {
        a_exis(ind);
        return e;
    }
    const double f[9] = {C[0], C[1] + R, z, C[0], C[1] + R, z, C[0], C[1], z};
    e_tabfca(3, 3, f, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

namespace {

// The z along a circle or arc K at the point p of it, by angle from K's start to K's end.
double z_sur_cercle(const double* K, const double* p)
{
    const double a1 = angle(K[0] - K[6], K[1] - K[7]);
    double a2 = angle(K[3] - K[6], K[4] - K[7]);
    double a3 = angle(p[0] - K[6], p[1] - K[7]);
    if (a2 < a1) a2 += 2 * piC;
    if (a3 < a1) a3 += 2 * piC;
    if (std::fabs(a2 - a1) > tolC) return K[2] + (a3 - a1) / (a2 - a1) * (K[5] - K[2]);
    return K[2];
}

double longueur_plan(const double* L) { return dist_2pts_2d(L, L + 3); }

// The z along line L (longer than tolC in the plane) at the point p of it.
double z_sur_droite(const double* L, const double* p)
{
    const double lg = longueur_plan(L);
    const double ux = (L[3] - L[0]) / lg, uy = (L[4] - L[1]) / lg;
    const double f = ((p[0] - L[0]) * ux + (p[1] - L[1]) * uy) / lg;
    return L[2] + f * (L[5] - L[2]);
}

// The first (k 1) or second input of an arc into its 9 doubles.
int entree_arc(int k, bool premiere, Ref& r, int plan, double c1, double c2, double* X)
{
    if (k == 3 || k == 4) return forme(r, plan, X);
    if (k == 7 && !premiere) return ERR_GENRE;
    if (k == 2 && !premiere) return extremite(r, plan, X);
    return point_saisi(k, r, plan, c1, c2, X);
}

int classe_arc(int k) { return k == 3 ? 2 : k == 4 ? 3 : 1; }

// Step 4: the tangent arc of radius R between A and B; A, B and s may be exchanged.
int construit_arc(int c1, int c2, double* A, double* B, int* s, int m0, int m1, int mod0,
                  double R, double* F)
{
    int kind = 0;
    if (c2 < c1) {
        double w[9];
        std::memcpy(w, A, sizeof w);
        std::memcpy(A, B, sizeof w);
        std::memcpy(B, w, sizeof w);
        *s = -*s;
        std::swap(c1, c2);
    }
    if (c1 == 1 && c2 == 1) return cerc_2pts(A, B, R, *s, m0, F);
    if (c1 == 1 && c2 == 2) return cracc_pt_dr(A, B, 1, *s, m0, R, F, &kind);
    if (c1 == 1 && c2 == 3) return cracc_pt_cr(A, B, 1, *s, m0, m1, R, F, &kind);
    if (c1 == 2 && c2 == 2) return cracc_dr_dr(A, B, 1, *s, m0, m1, R, F, &kind);
    if (c1 == 2 && c2 == 3) return cracc_dr_cr(A, B, 1, *s, m0, m1, mod0, R, F, &kind);
    return cracc_cr_cr(A, B, 1, *s, m0, m1, mod0, R, F, &kind);
}

// Step 5: the altitudes of F's ends and centre. s is the direction after the exchange, s0 the
// recorded one.
void altitudes_arc(int paire, const double* A, const double* B, int s, int s0, int balt,
                   double z0, double z1, int type, double* F)
{
    double* surA = s == 1 ? F : F + 3;
    double* surB = s == 1 ? F + 3 : F;
    surA[2] = A[2];
    surB[2] = B[2];
    switch (paire) {
    case 113:
    case 114:
        if (longueur_plan(B) > tolC) surB[2] = z_sur_droite(B, surB);
        break;
    case 115:
    case 116:
        surB[2] = z_sur_cercle(B, surB);
        break;
    case 117:
        if (longueur_plan(A) > tolC && longueur_plan(B) > tolC) {
            surA[2] = z_sur_droite(A, surA);
            surB[2] = z_sur_droite(B, surB);
        }
        break;
    case 118:
    case 119:
        if (longueur_plan(A) > tolC) {
            surA[2] = z_sur_droite(A, surA);
            surB[2] = B[2];
        }
        surB[2] = z_sur_cercle(B, surB);
        break;
    case 120:
        surA[2] = z_sur_cercle(A, surA);
        surB[2] = z_sur_cercle(B, surB);
        break;
    default:
        break;
    }
    // The bits name the ends at the record's first and second inputs: with the recorded
    // direction +1 the arc starts at the first input.
    if (decode_modalt(0, balt)) (s0 == 1 ? F : F + 3)[2] = z0;
    if (decode_modalt(1, balt)) (s0 == 1 ? F + 3 : F)[2] = z1;
    if (type == 6) F[2] = F[5];
    F[8] = (F[2] + F[5]) / 2;
}

}  // namespace

int exec_arcgeom(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    const int plan = l_plan(ind), type = l_type(ind);
    double c1 = 0, c2 = 0;
    lire_coe_pla(plan, &c1, &c2);
    int typdef = 0, balt = 0, mod0 = 0;
    double dou = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(0, &mod0, ind);
    l_mod_his(1, &balt, ind);
    l_dou_his(0, &dou, ind);
    Ref r0 = lit_ref(0, ind), r1 = lit_ref(1, ind), r2 = lit_ref(2, ind);
    const double z0 = r0.t.pt[2], z1 = r1.t.pt[2];
    const int s0 = l_sarc(ind) ? 1 : -1;
    int s = s0;
    double F[9] = {0}, A[9] = {0}, B[9] = {0};
    int t = typdef - BASE_ARC, e = 0;
    double R = 0;
    if (t >= 100) {
        double K[9];
        if (!r2.sup0 && carac_1elt(1, l_plan(r2.p0), r2.p0, 0, K)) R = rayon_forme(K);
        t -= 100;
    } else {
        R = dou;
    }
    const int k1 = t / 10, k2 = t % 10;
    if (t < 0 || t > 99) {
        e = ERR_GENRE;
    } else if (R < tolC) {
        e = ERR_ARC;
    } else {
        e = entree_arc(k1, true, r0, plan, c1, c2, A);
        if (!e) e = entree_arc(k2, false, r1, plan, c1, c2, B);
        if (!e)
            e = construit_arc(classe_arc(k1), classe_arc(k2), A, B, &s, r2.m0, r2.m1, mod0, R, F);
    }
    int paire = 111;
    if (t >= 0 && t <= 99) trouve_typemire_arc(t, &paire);
    altitudes_arc(paire, A, B, s, s0, balt, z0, z1, type, F);
    if (type == 3 && dist_2pts_3d(F, F + 3) < tolC) e = ERR_ARC;
    if (e || dist_2pts_2d(F, F + 6) < tolC) {
        a_exis(ind);
        return e;
    }
    e_tabfca(3, 3, F, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
