// Blend surface of two supports: the rolling fillet marched by the engine, each chained trace
// turned into circular sections, one surface lofted through them per trace, and for 20259 the
// supports limited along the fillet.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_tra.h"
#include "su_cmd_int.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

constexpr int RACCORD_LIMITE = 20259;
constexpr int LARGEUR = 12;  // numbers of a blend trace point: three section points, the spine point

// A temporary curve element holding the arc through the three section points of point i:
// rational (type 103) or, when cercles is not 0, a B-spline within tol (type 102). 0 with *e, or
// the conversion's error with no element left.
int section(const double* p, int cercles, double tol, int plan, int* e)
{
    *e = MAXELT_gen;
    double trois[9];
    std::copy(p, p + 9, trois);
    COURBE k;
    init_courbe(&k);
    const int r = cercles == 0 ? chge_cercle_3d_nurbs(trois, 0, &k.adrpts, &k.nbp, &k.deg, &k.adrnod, &k.nbn)
                               : chge_cercle_3d_bspline(trois, 0, tol, &k.adrpts, &k.nbp, &k.deg, &k.adrnod, &k.nbn);
    if (r != 0) {
        if (k.adrpts) libere_courbe(k);
        return r;
    }
    const int type = cercles == 0 ? 103 : 102;
    // The poles of the rational arc are homogeneous, four numbers each.
    k.rat = cercles == 0;
    k.cas = type - 99;
    k.nb = 20;
    const int n = aj_bdd_elt();
    if (n <= 0 || n >= MAXELT_gen) {
        libere_courbe(k);
        return 6;
    }
    e_plan(plan, n);
    e_type(type, n);
    e_prof(n, MAXELT_gen, MAXELT_gen);
    if (!cre_cou(n) || !e_struct_courbe(&k, n)) {
        libere_courbe(k);
        sup_bdd_elt(n);
        return 6;
    }
    *e = n;
    return 0;
}

struct Valeurs {
    double coef = 0;
    int cercles = 0;
    double tol_cercle = 0;
    int mode = 0;
    double tol = 0;
};

// One chained trace into result element e: the sections chosen by the section mode, the loft
// through them, the surface stored with the command's display values. 0 or the error met (the
// element then marked not computed).
int stocke_surface(const t_intersur* t, const Valeurs& v, int plan, const SURF& tete, int e)
{
    const int n = t->nbp;
    std::vector<int> garde(n, 1);
    if (v.mode == 0) {
        std::vector<double> epine(3 * (size_t)n);
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++) epine[3 * i + k] = t->pt[LARGEUR * i + 9 + k];
        std::fill(garde.begin(), garde.end(), 0);
        int nb = 0;
        trie_liste_pts_fleche(epine.data(), n, v.tol, garde.data(), &nb);
        garde[0] = garde[n - 1] = 1;
    }
    // A section whose three points make no arc is left out, with its tangent.
    std::vector<int> sections;
    std::vector<double> tangentes;
    int r = 0;
    for (int i = 0; i < n && r == 0; i++) {
        if (!garde[i]) continue;
        int s = MAXELT_gen;
        const int c = section(t->pt + LARGEUR * i, v.cercles, v.tol_cercle, plan, &s);
        if (c == 6) r = 6;
        if (c != 0) continue;
        sections.push_back(s);
        tangentes.insert(tangentes.end(), t->tg + 3 * i, t->tg + 3 * i + 3);
    }
    const int ns = (int)sections.size();
    if (r == 0 && ns < 2) r = 100;
    int nu = 0, nv = 0, type = 0;
    CARREAU** carreaux = nullptr;
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    if (r == 0) {
        double* vecteurs = nullptr;
        int nbv = 0;
        std::vector<double> bouts;
        if (v.mode == 1) {
            vecteurs = tangentes.data(), nbv = ns;
        } else if (v.mode == 2) {
            bouts.assign(tangentes.begin(), tangentes.begin() + 3);
            bouts.insert(bouts.end(), tangentes.end() - 3, tangentes.end());
            vecteurs = bouts.data(), nbv = 2;
        }
        r = exec_surf_multi(1, v.mode == 0 ? 1 : 10, v.cercles, v.tol_cercle, v.coef, v.mode, vecteurs, nbv, plan, ns,
                            sections.data(), 0, 0, &nu, &nv, &carreaux, boite, boite + 3, &type);
    }
    for (int s : sections) sup_bdd_elt(s);
    if (r != 0) {
        if (carreaux) desalloue_liste_carreau_surface(nu, nv, carreaux);
        a_exis(e);
        return r;
    }
    bool vide = false;
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++) vide = vide || carreaux[i][j].nbpu * carreaux[i][j].nbpv <= 0;
    SURF h;
    init_surface(&h);
    h.nbcu = nu, h.nbcv = nv;
    h.nb = tete.nb, h.nbu = tete.nbu, h.nbv = tete.nbv;
    sup_sur(e);
    cre_sur(e);
    e_struct_surface(&h, e);
    su_stocke(e, nu, nv, carreaux, type, type - 109, type == 111 || type == 113, boite);
    if (vide) a_exis(e);
    return 0;
}

}  // namespace

int exec_surf_raccord(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    const int plan = l_plan(elt);
    rc_plan_cre = plan;
    int code = 0, loi = 0;
    l_ent_his(0, &code, elt);
    l_mod_his(0, &loi, elt);
    double d[11] = {0};
    for (int i = 6; i <= 10; i++) l_dou_his(i, &d[i], elt);
    Valeurs v;
    v.coef = d[6];
    v.cercles = std::isfinite(d[7]) ? (int)d[7] : 0;
    v.tol_cercle = d[8];
    v.mode = std::isfinite(d[9]) ? (int)d[9] : 0;
    if (v.mode < 0 || v.mode > 2) v.mode = 0;
    v.tol = std::isfinite(d[10]) && d[10] > 0 ? d[10] : tolC;
    TRIPLET t[3];
    for (TRIPLET& x : t) init_triplet(&x);
    l_tri_his(0, &t[0], elt);
    const bool limitee = code == RACCORD_LIMITE;
    int copies[4] = {MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen};
    if (limitee) {
        l_tri_his(1, &t[1], elt);
        l_tri_his(2, &t[2], elt);
        copies[0] = t[1].p0, copies[2] = t[2].p0;
    }
    const int surf1 = std::abs(t[0].p0), surf2 = std::abs(t[0].p1);
    int cotes[2] = {t[0].m0 - 1, t[0].m1 - 1};
    if (surf1 >= MAXELT_gen || surf2 >= MAXELT_gen) {
        a_exis(elt);
        return -1641;
    }
    SU_SUPPORTS s;
    int r = su_charge_supports(plan, surf1, surf2, s);
    if (r != 0) {
        a_exis(elt);
        return r;
    }
    int total = 0;
    double toler[4] = {epsuv, epsuv, epsuv, epsuv};
    r = calcul_raccord_surface(t[0].pt[0], t[0].pt[1], loi, s.l1, cotes[0], s.l2, cotes[1], s.nu1, s.nv1, s.nu2, s.nv2,
                               s.nbc, s.nbp, s.pts, s.tgt, s.uv1, s.uv2, &total, toler);
    if (r == 0 && total <= 0) r = 100;
    if (r == 0) {
        t_intersur** traces = nullptr;
        t_intersur** chaines = nullptr;
        int nt = 0, nc = 0;
        r = affecte_structure(plan, 1, 0, total, &nt, 0, s.c, s.nv1, s.nu1, s.nv2, s.nu2, s.nbc, s.nbp, s.pts, s.tgt,
                              s.uv1, s.uv2, &traces);
        if (r == 0) r = reajuste_resultat(1, 0, v.mode == 0 ? v.tol / 2 : v.tol, nt, traces, &nc, &chaines);
        if (r == 0 && nc == 0) r = 100;
        int* elts = nullptr;
        if (r == 0) r = alloue_tableaux_elts(1, plan, elt, &elts, nc);
        SURF tete;
        init_surface(&tete);
        l_struct_surface(&tete, elt);
        for (int i = 0; i < nc && r == 0; i++) r = stocke_surface(chaines[i], v, plan, tete, elts[i]);
        desalloue_tableaux_elts(elts, nc);
        if (chaines) desalloue_structure_complete(chaines, nt, 1);
        if (traces) desalloue_structure_complete(traces, nt, 1);
    }
    if (r == 0 && limitee)
        r = limite_surface(plan, 1, total, toler, s.c, s.nv1, s.nu1, s.nv2, s.nu2, s.nbc, s.nbp, s.pts, s.tgt, s.uv1,
                           s.uv2, s.flags, cotes, copies);
    su_libere_supports(1, s);
    if (r != 0) a_exis(elt);
    return r;
}
