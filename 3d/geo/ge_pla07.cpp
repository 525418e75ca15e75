// The Frenet plane command, the plane deletion command and the deletion of a plane by number.
#include "ge_pla.h"

#include <cstring>

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "fi_abs.h"
#include "ge_cmd.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

bool trop_de_plans()
{
    if (lit_max_pla() < MAXPLA_gen - 1)
        return false;
    dispe(240, 0, 1);
    return true;
}

bool genre_plan(int type) { return type >= 10 && type <= 14; }

// A trajectory sub-record of a cycle lies in plane p: by the plane of its trajectory, or by the
// plane the record itself names.
bool trajectoire_dans(const CYCTRAJET& t, int p)
{
    return t.npla == p || (t.dtra >= 0 && t.dtra < MAXTRA_gen && l_plantra(t.dtra) == p);
}

// Rule 1: the cycles with a trajectory in plane p. With `toutes`, message 202 is shown once for
// each such cycle; otherwise the search stops at the first. Whether one was found.
bool plan_de_trajectoire(int p, bool toutes)
{
    bool trouve = false;
    for (int pr = 1; pr <= dernier_pro(); ++pr) {
        if (!valid_pro(pr))
            continue;
        for (int i = 0, c = tes_cyc_pro(pr); i < c; ++i)
            for (int j = 0, s = l_nbscy_pro(i, pr); j < s; ++j) {
                CYCTRAJET t;
                if (!l_struct_cyc_tra_pro(&t, j, i, pr) || !trajectoire_dans(t, p))
                    continue;
                trouve = true;
                if (!toutes)
                    return true;
                dispe(202, 0, 0);
                break;
            }
    }
    return trouve;
}

// The plane that plane element e was made on, 0 for none.
int plan_reference(int e)
{
    int ref = MAXELT_gen;
    if (!tes_his(e) || !l_pnt_his(0, &ref, e))
        return 0;
    ref = ref < 0 ? -ref : ref;
    return ref > 0 && ref < MAXELT_gen && valid_elt(ref) ? l_plan(ref) : 0;
}

// Rule 2: an element other than the plane's own five lies in plane p, or another plane was
// made on it.
bool plan_occupe(int p)
{
    for (int e = 0; !fin_elt(e); ++e) {
        if (!valid_elt(e))
            continue;
        if (genre_plan(l_type(e))) {
            if (l_plan(e) != p && plan_reference(e) == p)
                return true;
        } else if (l_plan(e) == p && test_axe_plan(e, p) < 0) {
            return true;
        }
    }
    return false;
}

// Plane p's element and axes group; an undo save is made before the first deletion.
void supprime_cinq(int pplan, bool* sauve)
{
    if (!*sauve)
        *sauve = sauv_bdd_dmoins(0, 0) == 1;
    for (int e = pplan; e < pplan + 5 && !fin_elt(e); ++e)
        sup_bdd_elt(e);
}

// The plane element of plane p, 0 when no valid plane element holds that number.
int element_du_plan(int p)
{
    if (p < 1 || p >= MAXPLA_gen)
        return 0;
    const int pos = lire_pos_pla(p);
    return pos > 0 && !fin_elt(pos) && valid_elt(pos) && genre_plan(l_type(pos)) && l_plan(pos) == p ? pos : 0;
}

}  // namespace

int planfrenet(int nofo, int)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    char nom[LONG_SSTATE] = "";
    moni_nom_plan(4, nom);
    int r = 0, f1 = 0, plan = 0;
    int p0 = -1, p1 = -1, m0 = 0, m1 = 0;
    double ori[3] = {0, 0, 0};
    for (;;) {
        PARAM_MIRE mire{};
        double x = 0, y = 0;
        init_mask_flying_enculator(nofo, 1, 6, 1, 0, 1);
        r = entreed(2, 0, &mire, &f1, &x, &y);
        annule_mask_flying_enculator();
        if (r == RETOUR) {
            moni_nom_plan(4, nom);
            continue;
        }
        if (r != 0)
            break;
        if (f1 <= 0 || f1 >= NB_FENETRES_STATE || !genre_plan(tp[f1]) || tp[f1] == 12)
            continue;
        int type = 0, nb = 0;
        plan = istate[IS_PLAN_ACTIF];
        if (point_digit(1, 6, f1, MAXELT_gen, x, y, ori, &plan, &p0, &m0, &p1, &m1, &type, &nb) && nb >= 1)
            break;
    }
    if (r == 0) {
        int kind = 0;
        plan_specifique(plan, &plan, &kind);
        const int pplan = lire_pos_pla(plan);
        static const double ZERO[3] = {0, 0, 0};
        int iplan = lit_max_pla(), elt = MAXELT_gen;
        // Both references on the picked point: the origin, and the point the frame is taken at.
        int code = ecrit_plan(PLA_POINTS_RECALC + 110, &iplan, 1, istate[IS_COUCHE], p0, p1, p0, p1, -1, -1, -1, -1, pplan,
                              m0, m1, m0, m1, 0, 0, 0, 0, 1, ZERO, ori, ori, ZERO, ZERO, nom, &elt);
        if (code == 0)
            code = exec_plan(nofo, elt);
        if (code == 0) {
            if (bstate[BS_TRACE_PLAN])
                istate[IS_PLAN_ACTIF] = iplan;
            maj_tab_pla();
            prep_dmoins(nofo, 150, f1, elt);
            trace_plan(bstate[BS_TRACE_PLAN], f1, iplan, 10, 1.0, 1.0);
        } else {
            if (elt > 0 && elt < MAXELT_gen)
                supprime_crees_geo(elt);
            affiche_erreur_geo(code);
        }
        r = nofo;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int supprime_plan(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int taille = lit_max_pla() + 1;
    int* table = static_cast<int*>(mallocC(unsigned(taille) * unsigned(sizeof(int))));
    if (!table) {
        allumefctm(nofo, 15);
        return 0;
    }
    for (int k = 0; k < taille; ++k)
        table[k] = -1;
    PARAM_MIRE mire{};
    double ori[3];
    int p0, p1, m0, m1, f = 0, typlan = 0, nplan = 0, pplan = 0;
    moni_ref_plan(0, -1, &mire, ori, &p0, &p1, &pplan, &m0, &m1, &f, &typlan, &nplan);
    if (pplan == 0)
        tableau_plans(taille, table);
    else
        table[0] = l_plan(pplan);
    bool sauve = false, supprime = false;
    for (int k = 0; k < taille; ++k) {
        const int p = table[k];
        if (p <= 1)
            continue;
        const int pos = element_du_plan(p);
        if (pos != 0 && !plan_de_trajectoire(p, true)) {
            if (plan_occupe(p)) {
                dispe(202, 0, 0);
            } else {
                supprime_cinq(pos, &sauve);
                supprime = true;
            }
        }
        if (p == istate[IS_PLAN_ACTIF])
            istate[IS_PLAN_ACTIF] = 1;
    }
    annule_dmoins();
    if (supprime) {
        // The plane table keeps no deleted plane; the deletion can be undone.
        maj_pla();
        if (sauve)
            prep_dmoins(nofo, 198, 0, 0);
    }
    freeC(table, unsigned(taille) * unsigned(sizeof(int)));
    allumefctm(nofo, 15);
    return nofo == ANNULE ? 0 : nofo;
}

int supprime_physiquement_plan(int noplan)
{
    const int pplan = noplan >= 2 ? element_du_plan(noplan) : 0;
    if (pplan == 0 || plan_de_trajectoire(noplan, false) || plan_occupe(noplan)) {
        dispe(202, 0, 0);
        return 0;
    }
    // Saved only now: a refused deletion keeps the undo of the command before.
    bool sauve = false;
    supprime_cinq(pplan, &sauve);
    if (noplan <= istate[IS_PLAN_ACTIF]) {
        const int revolution = istate[IS_GENRE_TRAVAIL] == 1 ? test_revolution() : 0;
        istate[IS_PLAN_ACTIF] = revolution > 0 ? revolution : 1;
    }
    annule_dmoins();
    maj_pla();
    if (sauve)
        prep_dmoins(0, 198, 0, 0);
    return 1;
}
