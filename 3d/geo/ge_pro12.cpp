// Parallel profile: the dialogue, the head's record, and the re-execution that projects the
// profile into the buffer table, offsets it and stores the result as the head's cycle.
#include "ge_ppa.h"

#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_dmo.h"
#include "ba_tam.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_cmd.h"
#include "ge_cyc.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "tk_lis.h"
#include "po_con.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int CODE_EXEC = 1141, UNDO_CYCLE = 166;
constexpr int SANS_PROFIL = 120, SANS_HISTOIRE = 119, PROFIL_PERDU = -9997, PLEIN = 6;

}  // namespace

// MAXELT_gen stands for no element, which profil_parallele_moni takes as a creation instead of the
// edit of an existing head.
int cree_cnt_geo(int nofo, int)
{
    return profil_parallele_moni(nofo, MAXELT_gen);
}

// The slot numbers are a contract with exec_cnt_geo and the two state functions below: triplet 0
// holds the profile's ends, integers 3 to 5 the join, side and cut choices, doubles 0 and 1 the
// offset and tolerance. PLEIN can be returned after *noelt has been given its element, so the
// caller has to look at noelt to clean up.
int ecrit_cnt_geo(int ajoutbdd, int typdef, int nofo, int couleur, int trait, int raccord, int cote,
                  int decoupe, double decal, double toler, int indprof, AGC_SAISIE_PROFIL* profil,
                  int numplan, int couche, int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return PLEIN;
    const int e = *noelt;
    if (!cre_his(e) || !all_tri_his(1, e))
        return PLEIN;
    TRIPLET t;
    init_triplet(&t);
    if (profil && indprof >= 0 && indprof < profil->nbprof) {
        const AGC_REF_PROFIL& r = profil->lprof[indprof];
        t.p0 = r.debut;
        t.m0 = r.invdeb;
        t.p1 = r.fin;
        t.m1 = r.invfin;
    }
    e_tri_his(0, t, e);
    if (!all_pnt_his(1, e) || !all_ent_his(6, e) || !all_dou_his(2, e))
        return PLEIN;
    // Slot 0 starts at the none value; the edit branch of profil_parallele_moni reads it back
    // after the execution and passes it to ge_trace_geo.
    e_pnt_his(0, MAXELT_gen, e);
    const int ent[6] = {typdef, nofo, 1, raccord, cote, decoupe};
    for (int i = 0; i < 6; i++)
        e_ent_his(i, ent[i], e);
    e_dou_his(0, decal, e);
    e_dou_his(1, toler, e);
    if (!cre_eta_elt(e))
        return PLEIN;
    if (profil)
        e_struct_eta_elt(&profil->eta, e);
    e_type(1, e);
    e_color(couleur, e);
    e_trait(trait, e);
    e_plan(numplan, e);
    e_couche(couche, e);
    return 0;
}

// Everything is read from the head's record, so this can run again without the dialogue. The
// profile is projected into buffer entries dtam1 to itam - 1, the offset gives dtam2 to ftam2, and
// that second range becomes the head's cycle.
int exec_cnt_geo(int, int ind)
{
    int err = allocation_tampon(nullptr);
    if (err != 0)
        return err;
    bool stocke = false;
    // The lambda lets a failing step return early and still reach the clean-up and the release of
    // the buffer table below.
    [&] {
        if (!tes_his(ind)) {
            err = SANS_HISTOIRE;
            return;
        }
        int typdef = 0, raccord = 0, cote = 1, decoupe = 1;
        l_ent_his(0, &typdef, ind);
        l_ent_his(3, &raccord, ind);
        l_ent_his(4, &cote, ind);
        l_ent_his(5, &decoupe, ind);
        double decal = 0, toler = 0;
        l_dou_his(0, &decal, ind);
        l_dou_his(1, &toler, ind);
        const int couleur = l_color(ind), couche = l_couche(ind), plan = l_plan(ind);
        // The stored choices become flags for the geometry calls: raccord 0 gives joint 1, a cote
        // other than 1 gives -1, a decoupe other than 1 gives 2. A record holding 1, 2, 2
        // therefore runs with joint 0, cote_dec -1 and mode 2.
        const int joint = raccord == 0 ? 1 : 0, cote_dec = cote == 1 ? 1 : -1, mode = decoupe == 1 ? 1 : 2;
        TRIPLET t;
        init_triplet(&t);
        l_tri_his(0, &t, ind);
        const int p0 = std::abs(t.p0);
        if (p0 >= MAXELT_gen || !valid_elt(p0)) {
            err = PROFIL_PERDU;
            return;
        }
        const int dtam1 = ajoute_tam();
        if (dtam1 < 0 || dtam1 >= MAXTAM) {
            err = PLEIN;
            return;
        }
        // itam enters as the first entry and comes back one past the last one written, hence itam
        // - 1 in the offset call.
        int itam = dtam1, ouvert = 0;
        err = projete_profil_ds_tam(mode, 0, toler, 0, cote_dec, p0, 0, plan, plan, couche, couleur, &ouvert, &itam);
        if (err != 0)
            return;
        int dtam2 = 0, ftam2 = -1;
        err = decalee_contour_eba_tam(cote_dec, joint, 0, decal, 0.0, ouvert, dtam1, itam - 1, &dtam2, &ftam2);
        if (err != 0)
            return;
        err = ge_stocke_cycle_tam_geo(ind, typdef, dtam2, ftam2, false, couche, couleur, plan);
        // Set whatever the store call returned: once storing has been tried, the abandon step
        // below is skipped.
        stocke = true;
    }();
    // A run that failed before storing leaves no element outside the head's ring either.
    if (err != 0 && !stocke) {
        LI li = Tli0;
        ge_abandonne_cycle_geo(ind, {}, false, &li);
    }
    desallocation_tampon(nullptr);
    return err;
}

// An indelt other than MAXELT_gen rewrites that head in place; otherwise one new head is made per
// selected profile until one fails. Once the selection succeeds the result is nofo even if the
// execution failed, the error having been displayed; a cancelled dialogue gives 0.
int profil_parallele_moni(int nofo, int indelt)
{
    const bool modif = indelt != MAXELT_gen;
    int ajoutbdd = modif ? 0 : 1, noelt = indelt;
    LI li = Tli0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affiche_panel_nofo(nofo);
    AGC_SAISIE_PROFIL profil{};
    agc_init_cree_profil(&profil);
    profil.masq = 2;
    profil.ouvert = 1;
    profil.altitude = 0;
    profil.profon = 0;
    profil.plan = 0;
    int rep = agc_alloue_saisie_profil(&profil);
    if (rep == 0) {
        int ier = 0;
        if (profil.nbprof == 0) {
            ier = SANS_PROFIL;
        } else {
            const int raccord = bstate[BS_RACCORD_PROFIL_PARALLELE], cote = istate[IS_COTE_PROFIL_PARALLELE], decoupe = istate[IS_DECOUPE_PROFIL_PARALLELE];
            const double decal = rstate[RS_DECALAGE_PROFIL_PARALLELE], tolerance = rstate[RS_TOLERANCE_COURBE];
            // The head is handed to pleltgeo_c while its record still describes the old result, so
            // this comes before ecrit_cnt_geo. IS_MODE_TRACE ends at 0, whatever it held before.
            if (modif) {
                istate[IS_MODE_TRACE] = -4;
                pleltgeo_c(0, indelt, 0, 0);
                istate[IS_MODE_TRACE] = 0;
            }
            for (int indprof = 0; indprof < profil.nbprof && ier == 0; indprof++) {
                ier = ecrit_cnt_geo(ajoutbdd, GE_CYCLE, CODE_EXEC, istate[IS_COULEUR], istate[IS_TRAIT], raccord, cote, decoupe,
                                    decal, tolerance, indprof, &profil, istate[IS_PLAN_ACTIF], istate[IS_COUCHE], &noelt);
                if (ier == 0) {
                    // Listed before it is executed, so that a head whose execution fails is found
                    // by the clean-up.
                    if (!modif)
                        Tliappend(noelt, &li);
                    ier = exec_cnt_geo(nofo, noelt);
                }
            }
            if (ier == 0 && !modif) {
                prep_dmoins(nofo, UNDO_CYCLE, 0, li.l[0]);
                ge_trace_elts_geo(&li);
            } else if (ier == 0) {
                ge_trace_geo(indelt, [&] {
                    int v = MAXELT_gen;
                    l_pnt_his(0, &v, indelt);
                    return v;
                }());
            }
        }
        if (ier != 0) {
            if (!modif) {
                for (int i = 0; i < li.n; i++)
                    ge_supprime_cycle_geo(li.l[i]);
                // A head written but not listed (its writer failed after adding it).
                if (noelt != MAXELT_gen && Tlifind(noelt, &li) < 0 && valid_elt(noelt))
                    sup_bdd_elt(noelt);
            }
            affiche_erreur_geo(ier);
        }
        if (bstate[BS_SUPPRO])
            a_profil();
        rep = nofo;
    }
    agc_desalloue_saisie_profil(&profil);
    allumefctm(nofo, 15);
    Tlifree(&li);
    return rep == ANNULE ? 0 : rep;
}

// A setting changes only when its slot could be read, so a record lacking one keeps the panel's
// present value.
int affecte_state_profil_parallele(int ind)
{
    const int r = affecte_state_generales(ind);
    int v = 0;
    double d = 0;
    if (l_ent_his(3, &v, ind))
        bstate[BS_RACCORD_PROFIL_PARALLELE] = v;
    if (l_ent_his(4, &v, ind))
        istate[IS_COTE_PROFIL_PARALLELE] = v;
    if (l_ent_his(5, &v, ind))
        istate[IS_DECOUPE_PROFIL_PARALLELE] = v;
    if (l_dou_his(0, &d, ind))
        rstate[RS_DECALAGE_PROFIL_PARALLELE] = d;
    if (l_dou_his(1, &d, ind))
        rstate[RS_TOLERANCE_COURBE] = d;
    return r;
}

// The reverse of affecte_state_profil_parallele: it overwrites slots that ecrit_cnt_geo allocated,
// and neither allocates nor re-executes.
int reinjecte_state_profil_parallele(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    e_ent_his(3, bstate[BS_RACCORD_PROFIL_PARALLELE], ind);
    e_ent_his(4, istate[IS_COTE_PROFIL_PARALLELE], ind);
    e_ent_his(5, istate[IS_DECOUPE_PROFIL_PARALLELE], ind);
    e_dou_his(0, rstate[RS_DECALAGE_PROFIL_PARALLELE], ind);
    e_dou_his(1, rstate[RS_TOLERANCE_COURBE], ind);
    return r;
}
