// The plane-plane intersection command: the line two work planes share, kept derived from both.
#include "ge_man11.h"

#include <cstdlib>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int TYPDEF_INTER = 1288, NOFO_EXEC_INTER = 248, TYPE_LIGNE = 5;

bool plan_elt(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e) && l_type(e) >= 10 && l_type(e) <= 14; }

// A plane is referenced through its plane element, so that the reference follows the
// renumbering of a compaction and of a plane deletion; a value that names no plane element is
// the plane number itself.
int ref_plan(int plan) { return plan < 0 ? -1 : lire_pos_pla(plan); }
int plan_ref(int ref) { return plan_elt(ref) ? l_plan(ref) : ref; }

// The common line of plan1 and plan2 in plan2's frame: the start is the point of the line
// nearest to plan2's origin (z 0), the end the start plus the cross product of the two normals
// expressed in plan2's frame. 0, the projection's error, or 258 for parallel planes.
int ligne_commune(int plan1, int plan2, double* dro)
{
    int err = 0;
    validite_projection(plan1, plan2, &err);
    if (err)
        return err;
    // Frames as rows of axes in base coordinates, then the origin.
    double m1[9], o1[3], m2[9], o2[3], c0 = 0, c1 = 0;
    int pos = 0, kind = 0;
    caracs_plan_ref(-1, plan1, &pos, &kind, m1, o1, &c0, &c1);
    caracs_plan_ref(-1, plan2, &pos, &kind, m2, o2, &c0, &c1);
    const double* n1 = m1 + 6;
    double d[3];
    if (vect_3d(m2 + 6, n1, d) < tolC)
        return 258;
    auto scal = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // In plan2's frame the first plane is a x + b y = c at z 0.
    const double a = scal(m2, n1), b = scal(m2 + 3, n1);
    const double oo[3] = {o1[0] - o2[0], o1[1] - o2[1], o1[2] - o2[2]};
    const double c = scal(oo, n1), k = c / (a * a + b * b);
    dro[0] = a * k;
    dro[1] = b * k;
    dro[2] = 0;
    dro[3] = dro[0] + scal(d, m2);
    dro[4] = dro[1] + scal(d, m2 + 3);
    dro[5] = 0;
    return 0;
}

}  // namespace

int ecrit_plan_inter_plan_geom(int typdef, int, int plan_ref1, int plan_ref2, int* noelt)
{
    if (!element_a_ecrire_geo(1, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n))
        return 8;
    all_ent_his(8, n);
    for (int i = 0; i < 8; i++)
        e_ent_his(i, 0, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_INTER, n);
    e_ent_his(2, 1, n);
    all_tri_his(1, n);
    TRIPLET t;
    const double zero[3] = {0, 0, 0};
    reference_geo(&t, ref_plan(plan_ref1), 0, ref_plan(plan_ref2), 0, zero);
    e_tri_his(0, t, n);
    all_mod_his(2, n);
    e_mod_his(0, 0, n);
    e_mod_his(1, 0, n);
    e_plan(plan_ref2, n);
    e_type(TYPE_LIGNE, n);
    e_couche(istate[IS_COUCHE], n);
    e_color(istate[IS_COULEUR], n);
    e_trait(istate[IS_TRAIT], n);
    return 0;
}

int exec_plan_inter_plan_geom(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int plan1 = plan_ref(std::abs(t.p0)), plan2 = plan_ref(std::abs(t.p1));
    double dro[9] = {0};
    const int err = ligne_commune(plan1, plan2, dro);
    if (err)
        return err;
    e_tabfca(3, 2, dro, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int plan_inter_plan_geom(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, plan1 = -1, fen = 0, r = 0;
    while (etape != 0) {
        int f = 0, plan = -1;
        r = demande_toujours_plan(&f, &plan);
        if (r == RETOUR) {
            etape = 1;
            r = 0;
            continue;
        }
        if (r)
            break;
        fen = f;
        if (etape == 1) {
            plan1 = plan;
            etape = 2;
            continue;
        }
        if (plan == plan1) {
            dispe(258, 0, 0);
            continue;
        }
        double dro[9] = {0};
        const int err = ligne_commune(plan1, plan, dro);
        if (err) {
            // Both planes are asked again.
            dispe(err == 258 ? 258 : 117, 0, 0);
            etape = 1;
            continue;
        }
        int n = MAXELT_gen;
        int e = ecrit_plan_inter_plan_geom(TYPDEF_INTER, fen, plan1, plan, &n);
        const bool ajoute = n > 0 && n < MAXELT_gen;
        if (!e)
            e = exec_plan_inter_plan_geom(NOFO_EXEC_INTER, n);
        if (!e) {
            prep_dmoins(nofo, 150, fen, n);
            pleltgeo_c(fen, n, 1, 1);
        } else {
            if (ajoute)
                supprime_crees_geo(n);
            affiche_erreur_geo(e);
        }
        r = nofo;
        etape = 0;
    }
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 11 : 15);
    return r == ANNULE ? 0 : r;
}
