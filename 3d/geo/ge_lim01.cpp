// Elements made from others: the pieces of a rectangle or an oblong, the unlimited line or circle
// of a limited element and a re-passed element; their writers and executors.
#include "ge_lim.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

constexpr int NOFO_PIECE = 246, NOFO_ILLIM = 243, NOFO_REPASSE = 242;

// The attributes that a copy of another element must not take from it.
struct ATTRIBUTS {
    int type, plan, trait, couche, groupe, couleur, ngda, sarc;
};

ATTRIBUTS lit_attributs(int e)
{
    return {l_type(e), l_plan(e), l_trait(e), l_couche(e), l_groupe(e), l_color(e), l_ngda(e), l_sarc(e)};
}

void ecrit_attributs(const ATTRIBUTS& a, int e)
{
    e_type(a.type, e);
    e_plan(a.plan, e);
    e_trait(a.trait, e);
    e_couche(a.couche, e);
    e_groupe(a.groupe, e);
    e_color(a.couleur, e);
    e_ngda(a.ngda, e);
    if (a.sarc)
        e_sarc(e);
    else
        a_sarc(e);
}

// Copies source into e, which keeps its attributes, history and draft-order record.
void copie_source(int source, int e)
{
    const ATTRIBUTS a = lit_attributs(e);
    EDM edm{};
    const bool garde_edm = tes_edm_elt(e) && l_struct_edm_elt(&edm, e);
    copie_bdd_elt(source, e);
    ecrit_attributs(a, e);
    if (garde_edm) e_struct_edm_elt(&edm, e);
}

// A new copy of source without its history: its number, or MAXELT_gen when the table is full.
int nouvelle_copie(int source)
{
    const int n = aj_cpy_bdd_elt(0, source);
    if (n <= 0 || n >= MAXELT_gen) return MAXELT_gen;
    sup_his(n);
    a_prof(n);
    return n;
}

// The head of a record and its references, all cleared.
bool tete(int n, int typdef, int nofo, int nbtri)
{
    if (!cre_his(n) || !all_ent_his(3, n)) return false;
    e_ent_his(0, typdef, n);
    e_ent_his(1, nofo, n);
    e_ent_his(2, nbtri, n);
    if (!all_tri_his(nbtri, n)) return false;
    return true;
}

// A source slot still in the table (a deleted source is still read).
bool source_presente(int s) { return s >= 0 && s < MAXELT_gen && !fin_elt(s) && l_type(s) != 0; }

// The stored points of source s in the frame of plane plan, 9 doubles.
void points_source(int s, int plan, double* p)
{
    std::memset(p, 0, 9 * sizeof(double));
    int32_t nb = 3;
    l_tabfca(3, &nb, p, s);
    int err = 0;
    if (validite_projection(plan, l_plan(s), &err)) proj_3d(3, p);
}

void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

}  // namespace

int ecrit_illim_2_lim(int typdef, int trait, int couche, int ngda, int groupe, int couleur,
                      int plan, int source, int option, double altitude, int* elt)
{
    const int n = nouvelle_copie(source);
    *elt = n;
    if (n >= MAXELT_gen) return 6;
    if (!tete(n, typdef, NOFO_PIECE, 1)) return 6;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = source;
    t.pt[2] = altitude;
    e_tri_his(0, t, n);
    if (!all_mod_his(2, n)) return 6;
    e_mod_his(1, option, n);
    const bool arc = typdef == 3275 || typdef == 3277 || typdef == 3278 || typdef == 3279;
    e_type(arc ? 3 : 2, n);
    e_plan(plan, n);
    e_ngda(ngda, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_trait(trait, n);
    return 0;
}

int exec_illim_lim(int, int e)
{
    if (!tes_his(e)) return 119;
    int typdef = 0, option = 0;
    l_ent_his(0, &typdef, e);
    l_mod_his(1, &option, e);
    TRIPLET t;
    l_tri_his(0, &t, e);
    const int s = std::abs(t.p0);
    if (!source_presente(s)) {
        a_exis(e);
        return 158;
    }
    double p[9];
    points_source(s, l_plan(e), p);
    const double *A = p, *B = p + 3, *C = p + 6;
    double D[3], out[9] = {0};
    for (int k = 0; k < 3; k++) D[k] = A[k] + B[k] - C[k];
    // A half circle from u to v about their middle, or about w.
    auto demi = [&](const double* u, const double* v, const double* w) {
        copie3(out, u);
        copie3(out + 3, v);
        if (w)
            copie3(out + 6, w);
        else
            for (int k = 0; k < 3; k++) out[6 + k] = (u[k] + v[k]) / 2;
    };
    auto cote = [&](const double* u, const double* v) {
        copie3(out, u);
        copie3(out + 3, v);
    };
    double sym[3];
    for (int k = 0; k < 3; k++) sym[k] = 2 * C[k] - A[k];
    int npts = 2;
    switch (typdef) {
    case 3270: case 3274: cote(A, C); break;
    case 3271: cote(C, B); break;
    case 3272: case 3276: cote(B, D); break;
    case 3273: cote(D, A); break;
    case 3275: demi(C, B, nullptr), npts = 3; break;
    case 3277: demi(D, A, nullptr), npts = 3; break;
    case 3278: demi(sym, A, C), npts = 3; break;
    case 3279: demi(A, sym, C), npts = 3; break;
    default: a_exis(e); return -30003;
    }
    if (decode_modalt(0, option))
        for (int q = 0; q < npts; q++) out[3 * q + 2] = t.pt[2];
    e_tabfca(3, npts, out, e);
    const double lg = npts == 2 ? dist_2pts_3d(out, out + 3) : piC * dist_2pts_2d(out, out + 6);
    if (lg < tolC)
        a_exis(e);
    else
        e_exis(e);
    traitebdddra(e);
    return 0;
}

int ecrit_lim_illim(int couche, int ngda, int groupe, int couleur, int plan, int source, int* elt)
{
    const int n = nouvelle_copie(source);
    *elt = n;
    if (n >= MAXELT_gen) return 6;
    if (!tete(n, 3370, NOFO_ILLIM, 1)) return 6;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = source;
    e_tri_his(0, t, n);
    e_type(l_type(source) == 2 ? 5 : 6, n);
    e_plan(plan, n);
    e_ngda(ngda, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

int exec_lim_illim(int, int e)
{
    if (!tes_his(e)) return 119;
    TRIPLET t;
    l_tri_his(0, &t, e);
    const int s = std::abs(t.p0);
    if (!source_presente(s)) {
        a_exis(e);
        return 158;
    }
    const int plan = l_plan(e);
    copie_source(s, e);
    // The source is read whether or not it was already deleted by an earlier run.
    double p[10] = {0};
    const bool supprimee = !valid_elt(s);
    if (supprimee) recup_bdd_elt(s);
    const int nb = carac_1elt(1, plan, s, 0, p);
    sup_bdd_elt(s);
    if (nb <= 0) {
        a_exis(e);
        return 158;
    }
    if (l_type(e) == 5) {
        e_tabfca(3, 2, p, e);
    } else {
        p[2] = p[8] = p[5];
        e_tabfca(3, 3, p, e);
    }
    e_exis(e);
    traitebdddra(e);
    return 0;
}

int ecrit_repassage(int typdef, int trait, int couche, int ngda, int groupe, int couleur, int sens,
                    int plan, int option, int p0, int p2, int p3, int p4, int p5, int m2, int m3,
                    int m4, int m5, double alt1, double alt2, int* elt)
{
    const int n = nouvelle_copie(p0);
    *elt = n;
    if (n >= MAXELT_gen) return 6;
    if (!tete(n, typdef, NOFO_REPASSE, 3)) return 6;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    e_tri_his(0, t, n);
    auto extremite = [&](int i, int a, int ma, int b, int mb, double z) {
        TRIPLET r;
        init_triplet(&r);
        if (a >= 0) r.p0 = a, r.m0 = ma;
        if (b >= 0) r.p1 = b, r.m1 = mb;
        r.pt[2] = z;
        e_tri_his(i, r, n);
    };
    extremite(1, p2, m2, p3, m3, alt1);
    extremite(2, p4, m4, p5, m5, alt2);
    if (!all_mod_his(2, n)) return 6;
    e_mod_his(1, option, n);
    int type = l_type(p0);
    if (type == 5) type = 2;
    if (type == 6) type = 3;
    if (sens || type != 3)
        e_sarc(n);
    else
        a_sarc(n);
    e_plan(plan, n);
    e_ngda(ngda, n);
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

namespace {

// One end of a re-passed element by its digit: 0 or the error.
int extremite_repasse(int chiffre, int plan, TRIPLET t, double* pt)
{
    const int a = std::abs(t.p0), b = std::abs(t.p1);
    int ma = t.m0, mb = t.m1;
    switch (chiffre) {
    case 2: {
        double c[10] = {0};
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

int exec_repassage(int, int e)
{
    if (!tes_his(e)) return 119;
    int typdef = 0, option = 0;
    l_ent_his(0, &typdef, e);
    l_mod_his(1, &option, e);
    TRIPLET t0, t1, t2;
    l_tri_his(0, &t0, e);
    l_tri_his(1, &t1, e);
    l_tri_his(2, &t2, e);
    const int s = std::abs(t0.p0);
    if (!source_presente(s)) {
        a_exis(e);
        return 158;
    }
    const int plan = l_plan(e);
    const int sens = l_sarc(e);
    double sup[9];
    points_source(s, plan, sup);
    const int digits = typdef - 3300;
    double deb[3] = {0, 0, 0}, fin[3] = {0, 0, 0};
    int r = extremite_repasse(digits / 10 % 10, plan, t1, deb);
    if (!r) r = extremite_repasse(digits % 10, plan, t2, fin);
    if (!r) {
        const int ts = l_type(s);
        const bool droit = ts == 2 || ts == 5;
        auto sur = [&](const double* p) { return droit ? pappad(p, sup, 0) : pappac(p, sup, 0); };
        if ((droit || ts == 3 || ts == 6) && (!sur(deb) || !sur(fin))) r = 101;
    }
    if (r) {
        a_exis(e);
        return r;
    }
    // Copied only once both ends are known: a failure leaves e as it was but its existence.
    copie_source(s, e);
    if (decode_modalt(0, option)) deb[2] = t1.pt[2];
    if (decode_modalt(1, option)) fin[2] = t2.pt[2];
    double out[9];
    if (sens) {
        copie3(out, deb);
        copie3(out + 3, fin);
    } else {
        copie3(out, fin);
        copie3(out + 3, deb);
    }
    copie3(out + 6, sup + 6);
    out[8] = (deb[2] + fin[2]) / 2;
    e_tabfca(3, 3, out, e);
    if (dist_2pts_3d(deb, fin) < tolC)
        a_exis(e);
    else
        e_exis(e);
    traitebdddra(e);
    return 0;
}
