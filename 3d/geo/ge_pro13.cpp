// Profile-on-profile move: the dialogue asking the object and the guide, the head's record and
// the panel items of the positions.
#include "ge_pps.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_cmd.h"
#include "ge_cyc.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "tk_lis.h"

namespace {

constexpr int CODE_EXEC = 1225, UNDO_CYCLE = 166;

// Called before each try at a question, so it releases what the last try selected before the
// fields are reset; the struct must have been initialised once already.
void prepare(AGC_SAISIE_PROFIL* p, int masq, int nomess)
{
    agc_desalloue_saisie_profil(p);
    agc_init_cree_profil(p);
    p->masq = masq;
    p->nomess = nomess;
    p->nover = 4;
    p->plan = 1;
    p->lasso = 0;
    p->ouvert = 1;
    p->altitude = 0;
    p->profon = 0;
}

// With the count chosen the count item is active, else the distance item.
void active_items(bool nombre)
{
    change_activite_un_item_panels(3, 328, nombre ? 1 : 0);
    change_activite_un_item_panels(4, 135, nombre ? 0 : 1);
}

// The orientation case: ent[3], or pnt[1] in records of the older form.
bool lit_casori(int ind, int* cas)
{
    // Slot 3 exists only with at least four integers; when it is absent or cannot be read, the
    // older place is tried.
    if (tes_ent_his(ind) > 3 && l_ent_his(3, cas, ind))
        return true;
    return tes_pnt_his(ind) > 1 && l_pnt_his(1, cas, ind);
}

// Follows the layout the record already has, so that lit_casori finds the value again; a record
// with neither slot is left as it is.
void ecrit_casori(int ind, int cas)
{
    if (tes_ent_his(ind) > 3)
        e_ent_his(3, cas, ind);
    else if (tes_pnt_his(ind) > 1)
        e_pnt_his(1, cas, ind);
}

// Only the first profile of the selection counts, with the direction flag of each end; an empty
// selection gives the triplet as init_triplet leaves it.
TRIPLET reference(const AGC_SAISIE_PROFIL* p)
{
    TRIPLET t;
    init_triplet(&t);
    if (p && p->nbprof > 0 && p->lprof) {
        t.p0 = p->lprof[0].debut;
        t.m0 = p->lprof[0].invdeb;
        t.p1 = p->lprof[0].fin;
        t.m1 = p->lprof[0].invfin;
    }
    return t;
}

}  // namespace

int deplace_prof_sur_prof(int nofo, int)
{
    return profil_sur_profil_moni(nofo, MAXELT_gen);
}

// Triplet 0 is the object and triplet 1 the guide. The single double holds a distance, or a number
// of positions when casori is 10 or more; exec_deplace_prof_sur_prof and
// affecte_state_profil_sur_profil decode the pair on that rule. A return of 6 can come with *noelt
// already set.
int ecrit_deplace_prof_sur_prof(int ajoutbdd, int typdef, int nofo, int couleur, int trait, double pas,
                                int casori, AGC_SAISIE_PROFIL* prof1, AGC_SAISIE_PROFIL* prof2, int numplan,
                                int couche, int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int e = *noelt;
    if (!cre_his(e) || !all_tri_his(2, e))
        return 6;
    e_tri_his(0, reference(prof1), e);
    e_tri_his(1, reference(prof2), e);
    if (!all_pnt_his(1, e) || !all_ent_his(4, e) || !all_dou_his(1, e))
        return 6;
    e_pnt_his(0, MAXELT_gen, e);
    const int ent[4] = {typdef, nofo, 2, casori};
    for (int i = 0; i < 4; i++)
        e_ent_his(i, ent[i], e);
    e_dou_his(0, pas, e);
    if (!cre_eta_elt(e))
        return 6;
    if (prof1)
        e_struct_eta_elt(&prof1->eta, e);
    e_type(1, e);
    e_color(couleur, e);
    e_trait(trait, e);
    e_plan(numplan, e);
    e_couche(couche, e);
    return 0;
}

// Question 1 asks for the object and question 2 for the guide; the loop ends when both are held or
// a dialogue returns another command. RETOUR repeats question 1, or goes from 2 back to 1. Once
// both are taken the result is nofo, even after a failed execution.
int profil_sur_profil_moni(int nofo, int indelt)
{
    const bool modif = indelt != MAXELT_gen;
    int noelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGC_SAISIE_PROFIL prof1{}, prof2{};
    agc_init_cree_profil(&prof1);
    agc_init_cree_profil(&prof2);
    int numques = 1, inter = 0;
    bool sortie = false;
    while (!sortie && inter == 0) {
        if (numques == 1) {
            prepare(&prof1, 9, 32);
            inter = agc_alloue_saisie_profil(&prof1);
            if (inter == RETOUR) {
                inter = 0;
            } else if (inter != 0) {
                agc_desalloue_saisie_profil(&prof1);
            } else if (prof1.nbprof == 1) {
                // Any number of profiles other than one asks the same question again.
                numques = 2;
            }
        } else {
            prepare(&prof2, 2, 30);
            inter = agc_alloue_saisie_profil(&prof2);
            if (inter == RETOUR) {
                agc_desalloue_saisie_profil(&prof2);
                inter = 0;
                numques = 1;
            } else if (inter != 0) {
                agc_desalloue_saisie_profil(&prof1);
                agc_desalloue_saisie_profil(&prof2);
            } else if (prof2.nbprof == 1) {
                sortie = true;
            }
        }
    }
    if (sortie && inter == 0) {
        // The panel counts cases from 1 and the record from 0, with 10 added in count mode: panel
        // case 2 with 5 positions is stored as casori 11 and pas 5.
        int cas = istate[IS_CAS_PROFIL_SUR_PROFIL] - 1;
        double pas = rstate[RS_PAS_PROFIL_SUR_PROFIL];
        if (bstate[BS_PROFIL_SUR_PROFIL_NOMBRE]) {
            pas = istate[IS_PAS_PROFIL_SUR_PROFIL];
            cas += 10;
        }
        if (modif) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, indelt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        int ier = ecrit_deplace_prof_sur_prof(modif ? 0 : 1, GE_CYCLE, CODE_EXEC, istate[IS_COULEUR], istate[IS_TRAIT], pas, cas,
                                              &prof1, &prof2, istate[IS_PLAN_ACTIF], istate[IS_COUCHE], &noelt);
        if (ier == 0)
            ier = exec_deplace_prof_sur_prof(nofo, noelt);
        if (ier == 0) {
            LI li = Tli0;
            Tliappend(noelt, &li);
            if (!modif)
                prep_dmoins(nofo, UNDO_CYCLE, 0, noelt);
            ge_trace_elts_geo(&li);
            Tlifree(&li);
        } else {
            // Only a creation removes the head on failure; noelt still at MAXELT_gen means that
            // none was obtained.
            if (!modif && noelt != MAXELT_gen)
                ge_supprime_cycle_geo(noelt);
            affiche_erreur_geo(ier);
        }
        if (bstate[BS_SUPPRO])
            a_profil();
        inter = nofo;
    }
    agc_desalloue_saisie_profil(&prof1);
    agc_desalloue_saisie_profil(&prof2);
    allumefctm(nofo, 15);
    return inter == ANNULE ? 0 : inter;
}

// Returns 1 for the three items handled here and 0 for others. A non-zero lect leaves the count
// switch untouched.
int maj_state_prof_s_prof(int type, int ind, int ival, double rval, char*, int lect, int*)
{
    if (type == 1 && ind == 541) {
        if (!lect) {
            bstate[BS_PROFIL_SUR_PROFIL_NOMBRE] = ival;
            active_items(ival != 0);
        }
        return 1;
    }
    if (type == 2 && ind == 328) {
        // Below 2 the old count stays: a count of 1 on an open guide would divide by 1 - 1 when
        // exec_deplace_prof_sur_prof works out the step.
        if (ival >= 2)
            istate[IS_PAS_PROFIL_SUR_PROFIL] = ival;
        return 1;
    }
    if (type == 3 && ind == 135) {
        rstate[RS_PAS_PROFIL_SUR_PROFIL] = rval < tolmC ? rstate[RS_TOLERANCE_COURBE] : rval;
        return 1;
    }
    return 0;
}

// Both step settings are first put back to 1, then only the one the record uses is loaded, so a
// value from an earlier element does not linger in the other.
int affecte_state_profil_sur_profil(int ind)
{
    const int r = affecte_state_generales(ind);
    istate[IS_PAS_PROFIL_SUR_PROFIL] = 1;
    rstate[RS_PAS_PROFIL_SUR_PROFIL] = 1.0;
    double pasnb = 0;
    l_dou_his(0, &pasnb, ind);
    int cas = 0;
    lit_casori(ind, &cas);
    if (cas >= 10) {
        cas -= 10;
        bstate[BS_PROFIL_SUR_PROFIL_NOMBRE] = 1;
        // The count was stored as a double; adding 0.1 before truncation turns 4.9999999 into 5.
        istate[IS_PAS_PROFIL_SUR_PROFIL] = int(pasnb + 0.1);
        active_items(true);
    } else {
        bstate[BS_PROFIL_SUR_PROFIL_NOMBRE] = 0;
        rstate[RS_PAS_PROFIL_SUR_PROFIL] = pasnb;
        active_items(false);
    }
    istate[IS_CAS_PROFIL_SUR_PROFIL] = cas + 1;
    return r;
}

// Rebuilds casori and the step with the same coding as profil_sur_profil_moni, in a record that
// already exists.
int reinjecte_state_profil_sur_profil(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    int cas = istate[IS_CAS_PROFIL_SUR_PROFIL] - 1;
    double pasnb = rstate[RS_PAS_PROFIL_SUR_PROFIL];
    if (bstate[BS_PROFIL_SUR_PROFIL_NOMBRE]) {
        pasnb = istate[IS_PAS_PROFIL_SUR_PROFIL];
        cas += 10;
    }
    e_dou_his(0, pasnb, ind);
    ecrit_casori(ind, cas);
    return r;
}
