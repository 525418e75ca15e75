// Moving a dimension or its text through a new position with the dialogue record of the
// dimension's own kind, and scaling the size settings of the selected dimensions.
#include "ge_cotdep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "agc_dia.h"
#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_ref.h"
#include "ge_cmd.h"
#include "ge_cot11.h"
#include "ge_cotang.h"
#include "ge_cotaxe.h"
#include "ge_cotdia.h"
#include "ge_cotpro.h"
#include "ge_man.h"
#include "ge_pro.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

enum { SELECTION = 500 };
constexpr int MSG_COTE = 204, MSG_POSITION = 202, MSG_TAILLE = 320;
constexpr int PANEL_TAILLE = 303;
constexpr int REECRITS = 198;
constexpr int COTE_LIN = 20, COTE_DIAM = 21, COTE_ANGLE = 22, COTE_AXE = 23, COTE_PRO = 24, COTE_TEXTE_34 = 25;

// Erases (efface) or draws element n in window fen.
void trace(int fen, int n, bool efface)
{
    const int mode = istate[IS_MODE_TRACE];
    if (efface) istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, n, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

// The move dialogue: the picked dimension, the record of its kind and the question state. A
// dimension of kind 25 can be picked but takes no new position.
struct Deplacement {
    int nofo = 0;
    int iq = 0, numques = 101, inter = 0, fin = 0;
    int tq[10] = {};
    int pcot = -1, tcot = 0, nofo_cote = 0;
    int nplan_e = -1, nplan_f = -1, color = 2, ier = 0;
    int fen = -1;
    bool prepare = false;  // a record of the kind is ready for the position
    bool deja_charge = false;  // a dimension was loaded in this run
    COTATION scot{};
    ELT_COTATION elt[3];
    ELT_COTATION pnt;
    COTATION_LIN cotlin;
    COTATION_DIAM_CONGE cotcir;
    COTATION_ANGLE cotang;
    COTATION_AXIALE cotaxe;
    COTATION_PROFIL cotpro;
    bool flag_profil = false;  // cotpro holds a profile table
    AGT_ENTREE entree{};
};

void retablit(Deplacement& d)
{
    e_color(d.color, d.pcot);
    trace(-1, d.pcot, false);
}

// Step 1: the dimension under the cursor.
void question_cote(Deplacement& d)
{
    bufi[0] = MSG_COTE;
    bufi[9] = d.nofo;
    d.inter = agt_entree(2, &d.entree);
    if (d.inter == RETOUR) {
        d.inter = 0;
        d.iq = 0;
        d.numques = 101;
        return;
    }
    if (d.inter != 0 || d.entree.fen <= 0) return;
    int type = 0, n = -1, ext = 0;
    if (!search_3d_c(0, d.entree.xut, d.entree.yut, 34, 4, d.entree.fen, &type, &n, &ext) || type < COTE_LIN ||
        type > COTE_TEXTE_34)
        return;
    d.pcot = n;
    d.tcot = type;
    d.fen = d.entree.fen;
    if (d.iq < 10) d.tq[d.iq++] = 1;
    d.numques = 102;
}

// Record c of the picked dimension's kind as its own modification starts it (nofo_cote); a
// text move moves the text alone.
template <class Cote>
void initialise_record(Deplacement& d, Cote& c, int (*initialise)(int, int, Cote*), int (*maj_state)(Cote*))
{
    initialise(d.nofo_cote, d.pcot, &c);
    maj_state(&c);
    if (d.nofo != 451) c.dtext = 1;
}

// The first n references as read back, ready for a new history; the picker t draws c moving.
template <class Cote>
void pose_record(Deplacement& d, Cote& c, int n, int t)
{
    for (int i = 0; i < n; i++) {
        prepa_cree_histo(&d.elt[i]);
        c.elt[i] = d.elt[i];
    }
    c.nplan_e = d.nplan_e;
    c.noelt = d.pcot;
    d.entree.mire.t = t;
    d.entree.mire.ptr = reinterpret_cast<char*>(&c);
}

// The linear record as its own modification fills it, the references where it reads them.
void prepare_lin(Deplacement& d)
{
    d.nofo_cote = bstate[BS_COTE_LIN_REFERENCE] ? 423 : 420;
    initialise_record(d, d.cotlin, initialise_cote_lin, maj_state_cote_lin);
    pose_record(d, d.cotlin, 3, 145);
}

// The diameter record; a fillet radius keeps its direction through a point 10 units from the
// centre along the stored angle, and the new position ends its shelf.
void prepare_diam(Deplacement& d)
{
    COTATION_DIAM_CONGE& c = d.cotcir;
    d.nofo_cote = bstate[BS_COTE_RAYON_CONGE] ? 426 : 425;
    initialise_record(d, c, initialise_cote_diam_conge, maj_state_cote_diam_conge);
    c.elt[0] = d.elt[0];
    if (bstate[BS_COTE_RAYON_CONGE]) {
        ELT_COTATION& e = c.elt[1];
        initialise_elt_cotation(&e);
        e.typdef = 2;
        e.nplan = d.nplan_e;
        const double* f = d.elt[0].fca;
        e.trip.pt[0] = f[6] + 10 * std::cos(d.scot.dou[0]);
        e.trip.pt[1] = f[7] + 10 * std::sin(d.scot.dou[0]);
        e.trip.pt[2] = d.scot.altitude;
    }
    c.noelt = d.pcot;
    d.entree.mire.t = bstate[BS_COTE_RAYON_CONGE] ? 201 : 148;
    d.entree.mire.ptr = reinterpret_cast<char*>(&c);
}

// The angular record: two lines or three points as read back.
void prepare_angle(Deplacement& d)
{
    COTATION_ANGLE& c = d.cotang;
    d.nofo_cote = 427;
    if (!(d.scot.dou[0] >= 0 && d.scot.dou[0] < M_PI)) rstate[RS_DECALAGE_TEXTE_COTE] = -rstate[RS_DECALAGE_TEXTE_COTE];
    initialise_record(d, c, initialise_cote_angle, maj_state_cote_angle);
    c.flag_point = d.scot.nb_triplets == 3 ? 1 : 0;
    pose_record(d, c, 3, 168);
}

// The axial record: the axis and the measured point as read back.
void prepare_axe(Deplacement& d)
{
    d.nofo_cote = 417;
    initialise_record(d, d.cotaxe, initialise_cote_axe, maj_state_cote_axe);
    pose_record(d, d.cotaxe, 2, 203);
}

// The profile record: the profile rebuilt from the history, handed to the record's input as
// its only profile. A failed rebuild is left to the history computation; false when the table
// cannot be allocated.
bool prepare_pro(Deplacement& d)
{
    COTATION_PROFIL& c = d.cotpro;
    if (d.flag_profil) agc_desalloue_saisie_profil(&c.profil);
    d.flag_profil = false;
    d.nofo_cote = 430;
    initialise_record(d, c, initialise_cote_pro, maj_state_cote_pro);
    REFPROFIL prf;
    init_refprofil(&prf);
    prf.eta = d.scot.etat;
    prf.deb = std::abs(d.scot.t0.p0);
    prf.invdeb = d.scot.t0.m0;
    prf.fin = std::abs(d.scot.t0.p1);
    prf.invfin = d.scot.t0.m1;
    prf.eta.plan = -1;
    char nom[LONG_NOM_MAX + 1] = {};
    l_snom(nom, d.pcot);
    int debpro = 0, finpro = 0, annule = 0;
    d.ier = recree_profil1(d.pcot, -1, 0, &debpro, &finpro, nom, &prf, &annule);
    auto* l = static_cast<AGC_REF_PROFIL*>(mallocC(sizeof(AGC_REF_PROFIL)));
    if (!l) return false;
    l->debut = prf.deb;
    l->invdeb = prf.invdeb;
    l->fin = prf.fin;
    l->invfin = prf.invfin;
    c.profil.nbprof = 1;
    c.profil.lprof = l;
    d.flag_profil = true;
    c.profil.eta = d.scot.etat;
    set_param_saisie_profil(&c);
    c.nplan_e = d.nplan_e;
    c.noelt = d.pcot;
    d.entree.mire.t = 172;
    d.entree.mire.ptr = reinterpret_cast<char*>(&c);
    return true;
}

// Step 102: the dimension's history into the records and the panels; it is erased and shown
// in the neutral colour while it moves.
void charge(Deplacement& d)
{
    // A dimension loaded before gave its settings to the panels: they are given back first, so
    // that the end restores what they showed before any dimension was loaded.
    if (d.deja_charge) reinjecte_state();
    d.deja_charge = true;
    memorise_state();
    initialise_cotation(&d.scot);
    if (lit_param_cote(d.pcot, &d.scot, &d.elt[0], &d.elt[1], &d.elt[2]) != 0) {
        if (d.iq > 0) d.iq--;
        d.numques = 101;
        d.inter = 0;
        return;
    }
    affecte_state_generales_attributs(d.pcot);
    transfert_state_cotation(&d.scot);
    d.nplan_e = d.scot.nplan;
    d.prepare = true;
    d.entree.mire.ptr = nullptr;
    d.entree.mire.t = 0;
    if (d.tcot == COTE_LIN)
        prepare_lin(d);
    else if (d.tcot == COTE_DIAM)
        prepare_diam(d);
    else if (d.tcot == COTE_ANGLE)
        prepare_angle(d);
    else if (d.tcot == COTE_AXE)
        prepare_axe(d);
    else if (d.tcot == COTE_PRO) {
        if (!prepare_pro(d)) {
            affiche_erreur_geo(6);
            if (d.iq > 0) d.iq--;
            d.numques = 101;
            d.inter = 0;
            return;
        }
    } else
        d.prepare = false;
    trace(-1, d.pcot, true);
    d.color = l_color(d.pcot);
    e_color(0, d.pcot);
    d.entree.mire.fen = d.nplan_e;
    d.numques = 2;
}

// The new position (into pos, a member of c) and the history of record c; on success the
// written dimension's settings. 0 or the error.
template <class Cote>
int historique_record(Deplacement& d, Cote& c, int (*maj_state)(Cote*), ELT_COTATION& pos,
                      int (*cree)(Cote*, int, int), int fen)
{
    maj_state(&c);
    pos = d.pnt;
    if constexpr (requires { c.nplan_f; }) {
        c.nplan_e = d.nplan_e;
        c.nplan_f = d.nplan_f;
    }
    const int ier = cree(&c, fen, d.nplan_e);
    if (ier == 0) d.scot = c.scot;
    return ier;
}

// The new position into the kind's record and its history computation; 0 or the error.
int historique(Deplacement& d, int fen)
{
    switch (d.tcot) {
    case COTE_LIN:
        return historique_record(d, d.cotlin, maj_state_cote_lin, d.cotlin.elt[3], cree_historique_cote_lin, fen);
    case COTE_ANGLE:
        return historique_record(d, d.cotang, maj_state_cote_angle, d.cotang.elt[3], cree_historique_cote_angle,
                                 fen);
    case COTE_AXE:
        return historique_record(d, d.cotaxe, maj_state_cote_axe, d.cotaxe.elt[2], cree_historique_cote_axe, fen);
    case COTE_PRO:
        return historique_record(d, d.cotpro, maj_state_cote_pro, d.cotpro.elt, cree_historique_cote_pro, fen);
    default:
        return historique_record(d, d.cotcir, maj_state_cote_diam_conge, d.cotcir.elt[bstate[BS_COTE_RAYON_CONGE] ? 2 : 1],
                                 cree_historique_cote_diam_conge, fen);
    }
}

// Step 2: the new position.
void question_position(Deplacement& d)
{
    bufi[2] = 1;
    reaffiche_couleur_trait();
    affiche_panel_nofo(d.nofo_cote);
    bufi[0] = MSG_POSITION;
    bufi[9] = d.nofo;
    d.inter = agt_entree(2, &d.entree);
    supprime_panel_nofo(d.nofo_cote);
    if (d.inter == RETOUR) {
        retablit(d);
        if (d.iq > 0) d.iq--;
        d.numques = 101;
        d.inter = 0;
        return;
    }
    if (d.inter != 0 || d.entree.fen <= 0 || !d.prepare) return;
    int fen = d.entree.fen;
    trouve_plan_fenetre(&fen, &d.nplan_f);
    initialise_elt_cotation(&d.pnt);
    if (!commun_point_cote(2, d.entree.fen, d.pcot, d.entree, &d.pnt)) return;
    if (!filtre_plan(d.pnt.typdef, &d.pnt.nplan, d.nplan_f, &d.nplan_e)) return;
    d.fen = d.entree.fen;
    d.ier = historique(d, d.entree.fen);
    d.entree.mire.fen = d.scot.nplan;
    if (d.ier == 0) {
        d.fin = 1;
        return;
    }
    affiche_erreur_geo(d.ier);
}

// The moved dimension written in place and rebuilt. A failure shows its error and gives the
// element back as it was, with no undo left for it.
void reecrit(Deplacement& d)
{
    e_color(d.color, d.pcot);
    GE_SAUVE_ELT avant;
    sauve_elt_geo(d.pcot, &avant);
    sauv_bdd_dmoins(0, 0);
    int n = d.pcot;
    int ier = ecrit_cote(0, &d.scot, &n);
    if (ier == 0) ier = exec_cote(d.nofo_cote, d.pcot);
    if (ier == 0) {
        istate[IS_ELEMENT_SUITE] = d.pcot;
        trace(d.fen, d.pcot, false);
        d.inter = d.nofo;
        prep_dmoins(d.nofo, REECRITS, 0, 0);
        return;
    }
    restaure_elt_geo(&avant);
    annule_dmoins();
    trace(d.fen, d.pcot, false);
    affiche_erreur_geo(ier);
}

int deplace_cote_et_texte_moni(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    memorise_state();
    Deplacement d;
    d.nofo = nofo;
    for (ELT_COTATION& e : d.elt) initialise_elt_cotation(&e);
    initialise_elt_cotation(&d.pnt);
    std::memset(&d.entree, 0, sizeof d.entree);
    init_entrees(&d.entree);
    while (d.inter == 0 && d.fin == 0) {
        switch (d.numques) {
        case 101:
            d.entree.mire.t = 0;
            d.entree.mire.fen = -1;
            d.entree.mire.ptr = nullptr;
            d.numques = 1;
            break;
        case 1:
            question_cote(d);
            break;
        case 102:
            charge(d);
            break;
        default:
            question_position(d);
            break;
        }
    }
    if (d.inter == 0 && d.ier == 0 && d.fin)
        reecrit(d);
    else if (d.numques >= 2 && d.numques < 100)
        retablit(d);
    if (d.flag_profil) agc_desalloue_saisie_profil(&d.cotpro.profil);
    reinjecte_state();
    reaffiche_couleur_trait();
    allumefctm(nofo, 15);
    return d.inter == ANNULE ? 0 : d.inter;
}

// The size settings of record s multiplied by coef, with the distances of its kind.
void multiplie(COTATION& s, int type, double coef)
{
    for (double* v : {&s.offset_attache, &s.offset_ligne_cote, &s.offset_retrait, &s.tailfleche, &s.dx, &s.dy,
                      &s.hautc})
        *v *= coef;
    if (type == 20) {
        s.dou[0] *= coef;
        s.dou[1] *= coef;
    } else if (type == 21 || type == 22) {
        s.dou[1] *= coef;
    } else if (type == 23) {
        s.dou[0] *= coef;
    }
}

// Waits for the size panel to be validated, or for another answer; 0 once validated.
int attend_validation()
{
    int inter = 0;
    do {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        mire.t = 0;
        int f1 = 0, iclavier = 0;
        double xref = 0, yref = 0, trnum = 0;
        inter = entreedvn(MSG_TAILLE, 0, &mire, &f1, &xref, &yref, &trnum, &iclavier);
        if (inter == 0 && iclavier != 0 && recup_panel_validation() == PANEL_TAILLE) break;
    } while (inter == 0);
    return inter;
}

}  // namespace

int deplace_cote(int nofo, int fen) { return deplace_cote_et_texte_moni(nofo, fen); }

int deplace_text_cote(int nofo, int fen) { return deplace_cote_et_texte_moni(nofo, fen); }

int prepa_cree_histo(ELT_COTATION* e1)
{
    switch (e1->typdef) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
        std::memcpy(e1->trip.pt, e1->fcaproj, 3 * sizeof(double));
        break;
    case 3:
        std::memcpy(e1->fca, e1->fcaproj, 6 * sizeof(double));
        break;
    default:
        break;
    }
    return 0;
}

int cote_taille(int nofo, int)
{
    CREATION_BOITE box;
    init_moni_manip(&box);
    int ifin = 0, plan_ref = 0;
    if (test_manip_valid(&box.f1, &ifin, &plan_ref) != 0) {
        nofo_select = nofo;
        return SELECTION;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affiche_panel_ref(PANEL_TAILLE);
    if (attend_validation() == 0) {
        sauv_bdd_dmoins(0, 0);
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        const double coef = rstate[RS_COEF_COTES_SELECTION];
        for (int ind = 12; ind <= ifin && !fin_elt(ind); ind++) {
            const int type = l_type(ind);
            if (!l_manip(ind) || !valid_elt(ind) || type < 20 || type > 25) continue;
            COTATION s{};
            initialise_cotation(&s);
            ELT_COTATION e1, e2, e3;
            if (lit_histo_cote(ind, &s, &e1, &e2, &e3) != 0) continue;
            multiplie(s, type, coef);
            GE_SAUVE_ELT avant;
            sauve_elt_geo(ind, &avant);
            trace(1, ind, true);
            int n = ind;
            int ier = ecrit_cote(0, &s, &n);
            if (ier == 0) ier = exec_cote(nofo, ind);
            // A dimension that cannot be rewritten or rebuilt stays as it was.
            if (ier != 0) restaure_elt_geo(&avant);
            trace(1, ind, false);
            prep_dmoins(nofo, REECRITS, 0, 0);
            affiche_erreur_geo(ier);
        }
    }
    supprime_panel_ref(PANEL_TAILLE);
    sup_elts_manipes(box.f1, 0);
    allumefctm(nofo, 15);
    return 0;
}
