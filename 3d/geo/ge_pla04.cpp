// The revolution and developed plane commands and the edit hooks of a revolution plane.
#include "ge_pla.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

constexpr int ITEM_R = 4;

// One point reference: two element references, their modes and the point.
struct REF_POINT {
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    double pt[3] = {0, 0, 0};
};

// What the steps of a revolution or developed plane gather for the writer.
struct SAISIE_REVOL {
    char nom[LONG_SSTATE] = "";
    REF_POINT r[2];
    int typdef = 0, pplan = 0, sens = 0, f1 = 0;
};

bool trop_de_plans()
{
    if (lit_max_pla() < MAXPLA_gen - 1)
        return false;
    dispe(240, 0, 1);
    return true;
}

// The current plane as reference of kind 10, 11 or 13; only pplan is taken (nothing is asked).
int reference_courante(int* pplan)
{
    PARAM_MIRE mire{};
    double ori[3];
    int p0, p1, m0, m1, f = 0, typlan = 0, nplan = 0;
    return moni_ref_plan(0, 0, &mire, ori, &p0, &p1, pplan, &m0, &m1, &f, &typlan, &nplan);
}

// Writes and computes the plane, then makes it current and draws it with its coefficients, or
// removes everything it added and shows the error. The command's own code.
int ecrit_revol(int nofo, const SAISIE_REVOL& s, int genre)
{
    static const double ZERO[3] = {0, 0, 0};
    int iplan = lit_max_pla(), elt = MAXELT_gen;
    const REF_POINT* r = s.r;
    int code = ecrit_plan(s.typdef, &iplan, s.sens, istate[IS_COUCHE], r[0].p0, r[0].p1, r[1].p0, r[1].p1, -1, -1, -1, -1,
                          s.pplan, r[0].m0, r[0].m1, r[1].m0, r[1].m1, 0, 0, 0, 0, 0, ZERO, r[0].pt, r[1].pt, ZERO,
                          ZERO, s.nom, &elt);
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
    if (genre == 11) {
        trace_plan(bstate[BS_TRACE_PLAN], s.f1, iplan, 11, 1.0, 1.0);
    } else {
        int32_t n = 14;
        double t[14] = {};
        l_tabfca(1, &n, t, elt);
        trace_plan(1, s.f1, iplan, 12, t[12], t[13]);
    }
    return nofo;
}

// A click of the developed plane turned into a point of plane *plan; false when it gives none.
bool point_clique(int f1, double x, double y, int* plan, REF_POINT& r)
{
    int type = 0, nb = 0;
    REF_POINT n;
    if (f1 <= 0 || !point_digit(1, 0, f1, MAXELT_gen, x, y, n.pt, plan, &n.p0, &n.m0, &n.p1, &n.m1, &type, &nb))
        return false;
    r = n;
    return true;
}

// The development sense question: 0 with *sens 1 (positive) or 2 (negative), or the answer.
int sens_developpement(int* sens)
{
    for (;;) {
        int f = 0, rep = 0;
        const int r = question_mess(1300, 0, &f, &rep);
        if (r != 0)
            return r;
        if (rep == 2 || rep == 3) {
            *sens = rep - 1;
            return 0;
        }
    }
}

}  // namespace

int planrev(int nofo, int)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    SAISIE_REVOL s;
    moni_nom_plan(0, s.nom);
    int r = reference_courante(&s.pplan);
    // Nothing is asked before the reference, so a refused one ends the command.
    if (r == 0 && teste_plan(s.pplan, 11, -1) == 0) {
        dispe(102, 0, 1);
        r = 17;
    }
    if (r == 0) {
        s.typdef = PLA_ORIGINE_TAPEE + 11;
        s.f1 = ordfen[1];
        r = ecrit_revol(nofo, s, 11);
    }
    return fin_commande(nofo, r);
}

int plandev(int nofo, int)
{
    if (trop_de_plans())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    SAISIE_REVOL s;
    moni_nom_plan(1, s.nom);
    int plan = istate[IS_PLAN_ACTIF], etape = 2, r = 0;
    std::vector<int> pile;
    bool ecrire = false;
    while (r == 0 && !ecrire) {
        int suite = etape;
        PARAM_MIRE mire{};
        double x = 0, y = 0;
        int f = 0;
        switch (etape) {
        case 2: {
            double val[NB_VAL_ENTREE] = {0};
            int clavier = 0;
            init_mask_flying_enculator(nofo, 1, 0, -1, 0, 1);
            r = entreedvn(1298, 0, &mire, &f, &x, &y, val, &clavier);
            annule_mask_flying_enculator();
            if (r != 0)
                break;
            if (clavier != 0) {
                if (std::fabs(val[0]) < tolC) {
                    dispe(43, 0, 1);
                    break;
                }
                s.r[0] = REF_POINT{};
                s.r[0].pt[1] = val[0];
                s.f1 = ordfen[1];
                suite = 4;
            } else {
                plan = istate[IS_PLAN_ACTIF];
                if (point_clique(f, x, y, &plan, s.r[0])) {
                    s.f1 = f;
                    s.pplan = lire_pos_pla(plan);
                    suite = 3;
                }
            }
            break;
        }
        case 3:
            init_mask_flying_enculator(nofo, 1, 0, -1, 0, 1);
            r = entreed(1299, 0, &mire, &f, &x, &y);
            annule_mask_flying_enculator();
            if (r == 0 && point_clique(f, x, y, &plan, s.r[1])) {
                s.f1 = f;
                suite = 5;
            }
            break;
        case 4:
        case 5:
            r = sens_developpement(&s.sens);
            if (r == 0 && etape == 5) {
                s.pplan = lire_pos_pla(plan);
                s.typdef = PLA_ORIGINE_ELT + 12;
                ecrire = true;
            } else if (r == 0) {
                suite = 6;
            }
            break;
        default:
            r = reference_courante(&s.pplan);
            if (r == 0) {
                s.typdef = PLA_ORIGINE_TAPEE + 12;
                s.r[1] = REF_POINT{};
                ecrire = true;
            }
            break;
        }
        if (r == RETOUR) {
            r = 0;
            if (!pile.empty()) {
                suite = pile.back();
                pile.pop_back();
            }
        } else if (r == 0 && suite != etape) {
            pile.push_back(etape);
        }
        etape = suite;
    }
    if (ecrire)
        r = ecrit_revol(nofo, s, 12);
    return fin_commande(nofo, r);
}

int plan_revol_modif(int, int) { return 0; }

int affecte_state_plan_revol(int ind)
{
    const int r = affecte_state_generales(ind);
    if (r == 0 || !tes_his(ind))
        return r;
    int pplan = MAXELT_gen;
    l_pnt_his(0, &pplan, ind);
    istate[IS_PLAN_REFERENCE] = pplan > 0 && pplan < MAXELT_gen ? l_plan(pplan) : 0;
    l_dou_his(0, &rstate[RS_POINTS_PLAN_X1], ind);
    change_activite_un_item_panels(ITEM_R, 298, 1);
    return r;
}

int reinjecte_state_plan_revol(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    if (r != 0 && tes_his(ind))
        e_dou_his(0, rstate[RS_POINTS_PLAN_X1], ind);
    return r;
}
