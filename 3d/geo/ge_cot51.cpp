// The profile dimension: command entries, monitor, the profile and position questions, history
// values, writing, and the built drawing (the length or area as a text).
#include "ge_cotpro.h"

#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_cotcon.h"
#include "ge_cotmon.h"
#include "ge_mes_pro.h"
#include "ge_pro.h"
#include "gr_ent.h"
#include "gr_uti.h"

namespace {

// Returned by construit_cote_pro when the measured profile no longer exists as a valid element.
enum { ELT_INVALIDE = -9997 };

// The plane of window fen into nplan_f.
void plan_de(COTATION_PROFIL* c, int fen)
{
    // fen is a local copy, so whatever the call writes through its address does not reach the
    // profile input.
    trouve_plan_fenetre(&fen, &c->nplan_f);
}

void question_profil(COTATION_PROFIL* c)
{
    // The input fills c->profil, which stays allocated through the position question because
    // cree_historique_cote_pro reads its first profile.
    c->inter = agc_alloue_saisie_profil(&c->profil);
    if (c->inter == RETOUR) {
        // The input is released before the restart, so the question begins again from nothing.
        agc_desalloue_saisie_profil(&c->profil);
        c->inter = 0;
        return recommence(c);
    }
    if (c->inter) return;
    // An empty input does not advance numques, and the profile is asked again.
    if (c->profil.nbprof <= 0 || !c->profil.lprof) return;
    maj_state_cote_pro(c);
    plan_de(c, c->profil.fen);
    empile(c, 1);
    c->numques = 102;
}

void question_position(COTATION_PROFIL* c)
{
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    pose(c, COT_PRO_MSG_POSITION, 1);
    annule_mask_flying_enculator();
    if (c->inter == RETOUR) {
        // Back to the profile, asked again from an empty input.
        recule(c);
        if (c->numques == 101) agc_desalloue_saisie_profil(&c->profil);
        return;
    }
    if (c->inter) return;
    ELT_COTATION p;
    if (!lit_clic_cote(c, 2, maj_state_cote_pro, &p)) return;
    if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
    c->elt = p;
    // The history values are built through this callback, while the profile is still allocated.
    termine_saisie_cote(c, 2, c->nplan_e, cree_historique_cote_pro);
}

// Runs the steps until an interruption or the end of input, then writes. Cancelling returns 0,
// another interruption its own code, and a completed dimension nofo.
int cote_pro_moni(int nofo, int indelt)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    COTATION_PROFIL cot;
    initialise_cote_pro(nofo, indelt, &cot);
    // A modification starts from the settings of the existing dimension, and the panels are
    // redrawn to show them; a new one keeps the current state.
    if (indelt != MAXELT_gen) {
        affecte_state_cotation(indelt);
        reaffiche_panels_complets();
    }
    while (cot.inter == 0) {
        while (cot.inter == 0 && cot.sortie == 0) traitement_cote_pro(&cot);
        // Released on every way out of the input loop, before the test for interruption. Writing
        // can follow because the profile's references have already been copied into scot.
        agc_desalloue_saisie_profil(&cot.profil);
        if (cot.inter != 0) break;
        creation_cote_pro(&cot);
        if (bstate[BS_SUPPRO]) a_profil();
        // A non-zero inter ends the outer loop after one dimension and tells the caller which
        // function ran.
        cot.inter = nofo;
    }
    allumefctm(nofo, 15);
    return cot.inter == ANNULE ? 0 : cot.inter;
}

}  // namespace

int cote_pro(int nofo, int)
{
    return cote_pro_moni(nofo, MAXELT_gen);
}

int cote_pro_modif(int nofo, int ind)
{
    return cote_pro_moni(nofo, ind);
}

int initialise_cote_pro(int nofo, int indelt, COTATION_PROFIL* cot)
{
    initialise_saisie_cote(cot, nofo, indelt, 24, 0);
    agc_init_cree_profil(&cot->profil);
    initialise_elt_cotation(&cot->elt);
    cot->nplan_f = -1;
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    // Skipped for a modification, so the settings loaded by the monitor are not taken into scot
    // here.
    if (indelt == MAXELT_gen) maj_state_cote_pro(cot);
    return 0;
}

int maj_state_cote_pro(COTATION_PROFIL* cot)
{
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    init_state_cotation(&cot->scot);
    return 0;
}

// Set again at step 101, hence also after a restart. One profile at most is accepted, in keeping
// with the history, which reads lprof[0] alone.
int set_param_saisie_profil(COTATION_PROFIL* cot)
{
    AGC_SAISIE_PROFIL& p = cot->profil;
    p.masq = 2;
    p.ouvert = 1;
    p.altitude = 0;
    p.profon = 0;
    p.plan = 0;
    p.maxpro = 1;
    return 0;
}

// Steps run 101, 1, 102, 2: the ones above 100 prepare the input or the mire, the others ask. An
// unknown step starts again.
int traitement_cote_pro(COTATION_PROFIL* cot)
{
    switch (cot->numques) {
    case 101:
        set_param_saisie_profil(cot);
        cot->entree.mire.t = 0;
        cot->entree.mire.fen = -1;
        cot->entree.mire.ptr = nullptr;
        cot->numques = 1;
        break;
    case 1:
        question_profil(cot);
        break;
    case 102:
        mire_position(cot, 172);
        cot->numques = 2;
        break;
    case 2:
        question_position(cot);
        break;
    default:
        recommence(cot);
        break;
    }
    return cot->inter;
}

int cree_historique_cote_pro(COTATION_PROFIL* cot, int, int plan)
{
    COTATION& s = cot->scot;
    ELT_COTATION& e = cot->elt;
    s.nb_triplets = 2;
    // Without a captured profile t0 keeps its present references.
    if (cot->profil.nbprof > 0 && cot->profil.lprof) {
        const AGC_REF_PROFIL& r = cot->profil.lprof[0];
        s.t0.p0 = r.debut;
        s.t0.m0 = r.invdeb;
        s.t0.p1 = r.fin;
        s.t0.m1 = r.invfin;
    }
    s.t1 = e.trip;
    s.nb_etats = 1;
    s.etat = cot->profil.eta;
    std::memcpy(e.fcaproj, e.trip.pt, 3 * sizeof(double));
    s.nplan = plan;
    int ier = 0;
    // When the planes allow no projection and report no error, the position is used as picked.
    if (validite_projection(plan, e.nplan, &ier) && ier == 0) proj_3d(1, e.fcaproj);
    if (ier != 0) return ier;
    // The projected position is what construit_cote_pro later reads back as the place of the text.
    s.dou[0] = e.fcaproj[0];
    s.dou[1] = e.fcaproj[1];
    s.typdef = 9000 + e.typdef;
    s.nofo_exec = 431;
    return 0;
}

int creation_cote_pro(COTATION_PROFIL* cot)
{
    return ecrit_cote_dialogue(cot);
}

// Measures the profile afresh at each build, so the text follows changes made to it. Returns 6
// when memory is lacking.
int construit_cote_pro(COTATION* cot)
{
    if (!alloue_pnt_cote_geo(cot, 11)) return 6;
    const int e = cot->t0.p0;
    // Tested before l_type and the measuring calls, which all take the element number.
    if (!valid_elt(e)) return ELT_INVALIDE;
    double valeur = 0;
    int r;
    if (cot->type_cote_specif == 0) {
        int trouve = 0;
        double court = 0;
        r = calcul_long_profil(e, l_type(e), 1.0, &valeur, &trouve, &court);
    } else {
        r = calcul_surf(e, &valeur);
        // The sign of the area carries no meaning for the text, so it is dropped.
        valeur = std::fabs(valeur);
    }
    double P[3] = {cot->dou[0], cot->dou[1], cot->altitude};
    // A failed measure does not stop the build: the text shows 0 at the stored position.
    if (r != 0) {
        valeur = 0;
    } else if (cot->justif != 0) {
        double x = 0, y = 0;
        // A justified text goes to the centre of gravity; if that cannot be computed, it stays at
        // the stored position.
        if (calcul_grav(e, &x, &y) == 0) P[0] = x, P[1] = y;
    }
    double x = 0, y = 0;
    // There is no dimension line, so the same point serves as both ends and middle, with angle 0
    // (cosine 1, sine 0) and no arc.
    construit_texte_cote(cot, valeur, 0, P, P, P, 0, 1, 0, nullptr, &x, &y);
    cot->nb_seg = cot->nb_arc = 0;
    cot->tab_reel[0] = cot->altitude;
    // With no strokes to pass, the table is null and its count zero.
    calc_maxi_mini_cote(cot, 0, nullptr);
    cot->tab_bit[3] = static_cast<char>(cot->typfleche1 & 0xff);
    cot->tab_bit[4] = static_cast<char>(cot->typfleche2 & 0xff);
    cot->tab_bit[5] = (cot->flag_texte & 1) ? 1 : 0;
    cot->tab_pnt[16] = cot->tab_pnt[17] = 0;
    cot->tab_reel[2] = cot->tailfleche;
    return 0;
}
