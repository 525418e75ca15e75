// The section plane command: a vertical plane at an angle through an origin, and its edit hooks.
#include "ge_pla.h"

#include <cmath>
#include <vector>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

constexpr int ITEM_E = 3, ITEM_R = 4;

// What the steps of a section plane gather for the writer.
struct SAISIE_COUPE {
    char nom[LONG_SSTATE] = "";
    double ang[3] = {0, 90.0, 0}, ori[3] = {0, 0, 0};
    int p0 = -1, p1 = -1, pplan = 0, modf0 = 0, modf1 = 0, f1 = 0, typlan = PLA_ORIGINE_TAPEE, nplan = 0;
    PARAM_MIRE mire{};
};

bool trop_de_plans()
{
    if (lit_max_pla() < MAXPLA_gen - 1)
        return false;
    dispe(240, 0, 1);
    return true;
}

// The angle of the plane, in degrees; a value beyond a turn is asked again. 0 or the answer.
int angle_coupe(double* angc)
{
    for (;;) {
        PARAM_MIRE mire{};
        int f = 0;
        double v = 0.0;
        const int r = entreevn(510, 0, &mire, &f, &v);
        if (r != 0)
            return r;
        if (std::fabs(v) - tolmC <= 360.0) {
            *angc = v;
            return 0;
        }
    }
}

// Writes and computes the plane, or removes what it added and shows the error. nofo in both.
int ecrit_coupe(int nofo, const SAISIE_COUPE& s)
{
    static const double ZERO[3] = {0, 0, 0};
    int iplan = lit_max_pla(), elt = MAXELT_gen;
    int code = ecrit_plan(s.typlan + 14, &iplan, 0, istate[IS_COUCHE], s.p0, s.p1, -1, -1, -1, -1, -1, -1, s.pplan,
                          s.modf0, s.modf1, 0, 0, 0, 0, 0, 0, 0, s.ang, s.ori, ZERO, ZERO, ZERO, s.nom, &elt);
    if (code == 0)
        code = exec_plan(nofo, elt);
    if (code != 0) {
        if (elt > 0 && elt < MAXELT_gen)
            supprime_crees_geo(elt);
        affiche_erreur_geo(code);
        return nofo;
    }
    // The plane's own number: after a deletion it is not the count of planes.
    if (bstate[BS_TRACE_PLAN])
        istate[IS_PLAN_ACTIF] = iplan;
    maj_tab_pla();
    prep_dmoins(nofo, 150, s.f1, elt);
    trace_plan(bstate[BS_TRACE_PLAN], s.f1, iplan, 14, 1.0, 1.0);
    return nofo;
}

}  // namespace

int plancou(int nofo, int)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    SAISIE_COUPE s;
    moni_nom_plan(2, s.nom);
    int etape = 3, r = 0;
    bool ecrire = false;
    while (r == 0 && !ecrire) {
        if (etape == 3) {
            r = angle_coupe(&s.ang[0]);
            if (r == 0)
                etape = 4;
        } else {
            r = moni_ref_plan(1, 0, &s.mire, s.ori, &s.p0, &s.p1, &s.pplan, &s.modf0, &s.modf1, &s.f1, &s.typlan,
                              &s.nplan);
            if (r == RETOUR) {
                r = 0;
                etape = 3;
            } else if (r == 0) {
                ecrire = true;
            }
        }
        // Back from the angle there is no earlier step: the angle is asked again.
        if (r == RETOUR && etape == 3)
            r = 0;
    }
    if (ecrire)
        r = ecrit_coupe(nofo, s);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int plan_coupe_modif(int, int) { return 0; }

int affecte_state_plan_coupe(int ind)
{
    const int r = affecte_state_generales(ind);
    if (r == 0 || !tes_his(ind))
        return r;
    int pplan = MAXELT_gen;
    l_pnt_his(0, &pplan, ind);
    istate[IS_PLAN_REFERENCE] = pplan > 0 && pplan < MAXELT_gen ? l_plan(pplan) : 0;
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, ind);
    istate[IS_ELEMENT_MEMO_1] = t.p0;
    istate[IS_ELEMENT_MEMO_2] = t.p1;
    for (int i = 0; i < 3; ++i)
        rstate[RS_POINTS_PLAN_X1 + i] = t.pt[i];
    const bool sur_elt = t.p0 >= 0 && t.p0 < MAXELT_gen;
    change_activite_un_item_panels(ITEM_E, 298, t.p1 >= 0 && t.p1 < MAXELT_gen ? 1 : 0);
    change_activite_un_item_panels(ITEM_E, 297, sur_elt ? 1 : 0);
    for (int i = 298; i <= 300; ++i)
        change_activite_un_item_panels(ITEM_R, i, sur_elt ? 0 : 1);
    l_dou_his(0, &rstate[RS_ANGC_PLAN], ind);
    return r;
}

int reinjecte_state_plan_coupe(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    if (r == 0 || !tes_his(ind))
        return r;
    TRIPLET t;
    // A picked origin follows its elements: only a typed one takes the coordinates.
    if (l_tri_his(0, &t, ind) && t.p0 == MAXELT_gen) {
        for (int i = 0; i < 3; ++i)
            t.pt[i] = rstate[RS_POINTS_PLAN_X1 + i];
        e_tri_his(0, t, ind);
    }
    e_dou_his(0, rstate[RS_ANGC_PLAN], ind);
    return r;
}
