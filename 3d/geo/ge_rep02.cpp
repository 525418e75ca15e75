// Records of derived elements: the unlimited line or circle of a limited element, the pieces of
// a circle, rectangle or oblong and the re-passed piece of an element; writers and executors.
#include "ge_rep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

constexpr int NOFO_ILLIM = 243, NOFO_PIECE = 246, NOFO_REPASSE = 242;

void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// Step 1 and 2 of every writer: the copy of the source with the head of its record and nbtri
// cleared references; the copy is deleted again when the record cannot be made.
int nouvelle_copie(int source, int typdef, int nofo, int nbtri, int nbmod, int* noelt)
{
    *noelt = MAXELT_gen;
    const int n = aj_cpy_bdd_elt(0, source);
    if (n <= 0 || n >= MAXELT_gen) return 6;
    bool ok = cre_his(n) && all_ent_his(3, n) && all_tri_his(nbtri, n) && (nbmod == 0 || all_mod_his(nbmod, n));
    if (ok) {
        e_ent_his(0, typdef, n);
        e_ent_his(1, nofo, n);
        e_ent_his(2, nbtri, n);
        TRIPLET t;
        init_triplet(&t);
        for (int i = 0; i < nbtri; i++) e_tri_his(i, t, n);
    }
    if (!ok) {
        sup_bdd_elt(n);
        return 6;
    }
    *noelt = n;
    return 0;
}

void attributs(int n, int nplan, int niveau, int type, int couche, int groupe, int couleur)
{
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(type, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
}

// The source of a record: the absolute value of p0 of reference 0.
int source_his(int ind)
{
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, ind);
    return std::abs(t.p0);
}

// The canonical form of s in plane plan (nine doubles, zeros first); false when s cannot be read.
bool forme_source(int plan, int s, double* f)
{
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bool ok = carac_1elt(1, plan, s, 0, p) > 0;
    std::memcpy(f, p, sizeof p);
    return ok;
}

// ind takes src's canonical form and sub-records, keeping its own draft-order record when it has
// one.
void copie_garde_edm(int src, int ind)
{
    EDM edm;
    init_triedm(&edm);
    const bool garde = tes_edm_elt(ind) && l_struct_edm_elt(&edm, ind);
    copie_bdd_elt(src, ind);
    if (garde) {
        if (!tes_edm_elt(ind)) cre_edm_elt(ind);
        e_struct_edm_elt(&edm, ind);
    }
}

int echec(int ind, int err)
{
    a_exis(ind);
    return err;
}

// Writes the computed form of ind (npts points), or marks it not existing when it is shorter
// than tolC.
int termine(int ind, int npts, const double* f, double longueur)
{
    if (longueur < tolC) {
        a_exis(ind);
        return 0;
    }
    e_tabfca(3, npts, f, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// The piece typdef of source points B (P0, P1, P2) into E (nine zeros first); its kind (2 or 3),
// or 0 for a code outside the table.
int piece_illim(int typdef, const double* B, double* E)
{
    const double *P0 = B, *P1 = B + 3, *P2 = B + 6;
    const double Q[2] = {P0[0] + P1[0] - P2[0], P0[1] + P1[1] - P2[1]};
    const double A[2] = {2 * P2[0] - P0[0], 2 * P2[1] - P0[1]};
    std::memset(E, 0, 9 * sizeof(double));
    auto pt = [](double* d, double x, double y, double z) { d[0] = x, d[1] = y, d[2] = z; };
    switch (typdef - 3200) {
    case 70: case 74:
        copie3(E, P0), copie3(E + 3, P2);
        return 2;
    case 71:
        copie3(E, P2), copie3(E + 3, P1);
        return 2;
    case 72:
        copie3(E, P1), pt(E + 3, Q[0], Q[1], P1[2]);
        return 2;
    case 73:
        pt(E, Q[0], Q[1], P1[2]), copie3(E + 3, P0);
        return 2;
    case 75:
        copie3(E, P2), copie3(E + 3, P1);
        pt(E + 6, (P2[0] + P1[0]) / 2, (P2[1] + P1[1]) / 2, P0[2]);
        return 3;
    case 76:
        copie3(E, P1), pt(E + 3, Q[0], Q[1], P1[2]);
        return 2;
    case 77:
        pt(E, Q[0], Q[1], P0[2]), pt(E + 3, P0[0], P0[1], P1[2]);
        pt(E + 6, (Q[0] + P0[0]) / 2, (Q[1] + P0[1]) / 2, P2[2]);
        return 3;
    case 78:
        pt(E, A[0], A[1], P0[2]), copie3(E + 3, P0), copie3(E + 6, P2);
        return 3;
    case 79:
        copie3(E, P0), pt(E + 3, A[0], A[1], P0[2]), copie3(E + 6, P2);
        return 3;
    default: return 0;
    }
}

// One end of a re-pass from its reference record by its input-kind digit: 0 or the error.
int extremite(int chiffre, int plan, const TRIPLET& t, double* pt)
{
    const int a = std::abs(t.p0), b = std::abs(t.p1);
    int ma = t.m0, mb = t.m1;
    switch (chiffre) {
    case 2: {
        double c[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (carac_1elt(1, plan, a, ma, c) <= 0) return refer_elt(a) ? 71 : 158;
        copie3(pt, c);
        return 0;
    }
    case 5: return point_inter2elts(1, plan, a, &ma, b, &mb, pt);
    case 6: return point_extrem1elt(1, plan, a, &ma, pt);
    default: return -30003;
    }
}

}  // namespace

int pappae_2d(double* ptfca, double* elt, int itype, int limite)
{
    if (itype == 2 || itype == 5) return pappad(ptfca, elt, limite);
    if (itype == 3 || itype == 6) return pappac(ptfca, elt, limite);
    return 0;
}

int ecrit_lim_illim(int couche, int niveau, int groupe, int couleur, int nplan, int p0, int* noelt)
{
    const int r = nouvelle_copie(p0, 3370, NOFO_ILLIM, 1, 0, noelt);
    if (r) return r;
    const int n = *noelt;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    e_tri_his(0, t, n);
    attributs(n, nplan, niveau, l_type(p0) == 2 ? 5 : 6, couche, groupe, couleur);
    return 0;
}

int ecrit_illim_2_lim(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                      int nplan, int p0, int balt, double ralt, int* noelt)
{
    const int r = nouvelle_copie(p0, typdef, NOFO_PIECE, 1, 2, noelt);
    if (r) return r;
    const int n = *noelt;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    t.pt[2] = ralt;
    e_tri_his(0, t, n);
    e_mod_his(1, balt, n);
    const int k = typdef - 3200;
    const bool arc = k == 75 || k == 77 || k == 78 || k == 79;
    attributs(n, nplan, niveau, arc ? 3 : 2, couche, groupe, couleur);
    e_trait(trait, n);
    return 0;
}

int ecrit_repassage(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                    int isens, int nplan, int balt, int p0, int p2, int p3, int p4, int p5,
                    int m2, int m3, int m4, int m5, double alt1, double alt2, int* noelt)
{
    const int r = nouvelle_copie(p0, typdef, NOFO_REPASSE, 3, 2, noelt);
    if (r) return r;
    const int n = *noelt;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    e_tri_his(0, t, n);
    auto bout = [n](int i, int a, int ma, int b, int mb, double z) {
        TRIPLET u;
        init_triplet(&u);
        if (a >= 0) u.p0 = a, u.m0 = ma;
        if (b >= 0) u.p1 = b, u.m1 = mb;
        u.pt[2] = z;
        e_tri_his(i, u, n);
    };
    bout(1, p2, m2, p3, m3, alt1);
    bout(2, p4, m4, p5, m5, alt2);
    e_mod_his(1, balt, n);
    int type = l_type(p0);
    if (type == 5) type = 2;
    if (type == 6) type = 3;
    attributs(n, nplan, niveau, type, couche, groupe, couleur);
    e_trait(trait, n);
    if (isens == 0 && type == 3)
        a_sarc(n);
    else
        e_sarc(n);
    return 0;
}

// The element keeps its geometry until its new form is known: a failure changes only its
// existence flag.
int exec_lim_illim(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int src = source_his(ind);
    if (!l_exis(src)) return echec(ind, 158);
    double F[9];
    const bool lu = forme_source(l_plan(ind), src, F);
    // The source stays deleted after every recomputation.
    sup_bdd_elt(src);
    if (!lu) return echec(ind, 158);
    const int type = l_type(ind);
    if (type != 5 && type != 6) return echec(ind, -30003);
    copie_bdd_elt(src, ind);
    if (type == 6) F[2] = F[8] = F[5];
    e_tabfca(3, type - 3, F, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int exec_illim_lim(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int src = source_his(ind);
    int typdef = 0, balt = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, ind);
    if (!l_exis(src)) return echec(ind, 158);
    double B[9], E[9];
    if (!forme_source(l_plan(ind), src, B)) return echec(ind, 158);
    const int kind = piece_illim(typdef, B, E);
    if (kind == 0) return echec(ind, -30003);
    if (decode_modalt(0, balt)) E[2] = E[5] = E[8] = t.pt[2];
    copie_garde_edm(src, ind);
    return termine(ind, kind, E, longueur_elt(kind, E));
}

int exec_repassage(int, int ind)
{
    if (!tes_his(ind)) return 119;
    int typdef = 0, balt = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    const int a = (typdef - 3300) / 10, b = (typdef - 3300) % 10;
    const int plan = l_plan(ind);
    const bool direct = l_sarc(ind) != 0;
    const int base = source_his(ind);
    TRIPLET t1, t2;
    init_triplet(&t1);
    init_triplet(&t2);
    l_tri_his(1, &t1, ind);
    l_tri_his(2, &t2, ind);
    const double alt1 = t1.pt[2], alt2 = t2.pt[2];
    double F[9];
    if (!forme_source(plan, base, F)) return echec(ind, 158);
    double E1[3] = {0, 0, 0}, E2[3] = {0, 0, 0};
    int r = extremite(a, plan, t1, E1);
    if (!r) r = extremite(b, plan, t2, E2);
    const int tb = l_type(base);
    if (!r && (!pappae_2d(E1, F, tb, 0) || !pappae_2d(E2, F, tb, 0))) r = 101;
    if (r) return echec(ind, r);
    double* deb = F;
    double* fin = F + 3;
    copie3(direct ? deb : fin, E1);
    copie3(direct ? fin : deb, E2);
    if (decode_modalt(0, balt)) (direct ? deb : fin)[2] = alt1;
    if (decode_modalt(1, balt)) (direct ? fin : deb)[2] = alt2;
    F[8] = (deb[2] + fin[2]) / 2;
    copie_garde_edm(base, ind);
    const int type = l_type(ind);
    return termine(ind, type == 3 ? 3 : 2, F, longueur_3d(type, F));
}
