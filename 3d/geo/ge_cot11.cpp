// The dimension dialogue on the linear dimension: command entries, monitor, step machine,
// history values, writing, and the text centre of a dimension.
#include "ge_cot11.h"

#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "ge_cotmon.h"
#include "ge_cot91.h"
#include "ge_cotlin.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fmn.h"

namespace {

// cote_lin passes MAXELT_gen where cote_lin_modif passes the index of an existing element, so this
// test separates a new dimension from a modified one.
bool creation_de(const COTATION_LIN* c) { return c->indelt == MAXELT_gen; }

// n points of reference e (its point, or the two points of its fca for a direction) into
// fcaproj, projected into plane plan when the planes differ. 0 or the projection's error.
int projette(ELT_COTATION* e, int n, int plan)
{
    // The points are projected in place, so the caller must have filled fcaproj first. When no
    // projection is called for, or on an error, fcaproj keeps the coordinates it was given.
    int err = 0;
    if (validite_projection(plan, e->nplan, &err) && err == 0) proj_3d(n, e->fcaproj);
    return err;
}

// Unlike projette, this starts from the stored 3D point and can be repeated without projecting a
// point twice.
void point_projete(ELT_COTATION* e, int plan)
{
    std::memcpy(e->fcaproj, e->trip.pt, 3 * sizeof(double));
    if (e->nplan != plan) projette(e, 1, plan);
}

// Rubber band 101 from the first point of the dimension.
void mire_depuis_premier(COTATION_LIN* c)
{
    // The point must be brought into the plane of the dimension before the copy below, since e1
    // takes fcaproj and not the stored point.
    point_projete(&c->elt[0], c->nplan_e);
    c->entree.mire.t = 101;
    c->entree.mire.fen = c->nplan_e;
    std::memcpy(c->entree.mire.e1, c->elt[0].fcaproj, 3 * sizeof(double));
}

// The window of the answer and the plane shown there.
int fenetre_reponse(COTATION_LIN* c)
{
    // trouve_plan_fenetre takes the window by address, so it works on a copy; the window returned
    // is the one of the answer.
    int fen = c->entree.fen;
    trouve_plan_fenetre(&fen, &c->nplan_f);
    return c->entree.fen;
}

// Asks for a point and advances the step after a full acceptance. A refused pick returns with
// numques unchanged, so the next pass of the monitor asks the same question. In a chain question 1
// already asks for the second point, because the first comes from the previous dimension.
void question_point(COTATION_LIN* c)
{
    const int q = c->numques;
    const bool chaine = en_chaine(c);
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    pose(c, q == 1 && !chaine ? COT_LIN_MSG_POINT1 : COT_LIN_MSG_POINT2);
    annule_mask_flying_enculator();
    // Going back is handled here; any other interruption just leaves, and traitement_cote_lin
    // hands inter to the monitor.
    if (c->inter == RETOUR) return recule(c);
    if (c->inter) return;
    int k = 0;
    if (traitement_infos_clic(0, &k, c->entree.fen)) {
        // Steps 101 and 102 prepare questions 1 and 2, so adding 100 runs the preparation again
        // and rebuilds the rubber band before asking.
        c->numques = q + 100;
        return;
    }
    if (c->entree.fen <= 0) return;
    maj_state_cote_lin(c);
    const int fen = fenetre_reponse(c);
    ELT_COTATION p;
    initialise_elt_cotation(&p);
    if (!commun_point_cote(0, fen, c->indelt, c->entree, &p)) return;
    if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
    if (!traite_typdef_cote_lin(&p)) return;
    // The step is stacked after every test has passed, so a refused pick leaves nothing for recule
    // to return to.
    empile(c, q);
    if (chaine) {
        // Mode 1 continues from the last point, the other chain mode keeps the first. After A-B,
        // picking C gives B-C in mode 1 and A-C otherwise; point1 and point2 are then updated so
        // that a next pick D gives C-D or A-D.
        c->elt[0] = c->mode == 1 ? c->point2 : c->point1;
        c->elt[1] = p;
        c->point1 = c->elt[0];
        c->point2 = p;
        c->numques = 103;
    } else if (q == 1) {
        c->elt[0] = c->point1 = p;
        c->numques = 102;
    } else {
        c->elt[1] = c->point2 = p;
        c->numques = 103;
    }
}

// The reference line of a dimension measured along or across a picked line; a following
// dimension of a chain keeps the previous one.
void question_direction(COTATION_LIN* c)
{
    const int sp = c->scot.type_cote_specif;
    // Types 3 and 4 alone need a picked line. The others get their reference in
    // cree_historique_cote_lin, so the question is passed over without being stacked.
    if ((sp != 3 && sp != 4) || (c->debut == 0 && c->mode != 0)) {
        c->numques = 104;
        return;
    }
    init_mask_flying_enculator(0, 0, 153, -1, 0, 1);
    pose(c, COT_LIN_MSG_DIRECTION);
    annule_mask_flying_enculator();
    if (c->inter == RETOUR) return recule(c);
    if (c->inter || c->entree.fen <= 0) return;
    const int fen = fenetre_reponse(c);
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    if (!commun_point_cote(1, fen, c->indelt, c->entree, &e)) return;
    if (!filtre_plan(e.typdef, &e.nplan, c->nplan_f, &c->nplan_e)) return;
    // Whatever kind of line was picked, it is recorded as a direction held by the two points of
    // fca.
    e.typdef = 3;
    c->elt[2] = e;
    empile(c, 3);
    c->numques = 104;
}

// Baseline chains step out by |rstate 119| across the dimension line, towards the side of origin.
void decale_ligne_base(COTATION_LIN* c)
{
    const double* r = c->elt[2].fcaproj;
    double ux = r[3] - r[0], uy = r[4] - r[1];
    const double l = std::hypot(ux, uy);
    // Without a usable reference direction the position stays where it is.
    if (l <= tolmC) return;
    ux /= l, uy /= l;
    // Type -1 leaves the choice to the program; typecot then holds the case found for the first
    // dimension of the chain.
    const int cas = c->scot.type_cote_specif == -1 ? c->typecot : c->scot.type_cote_specif;
    // Cases 2 and 4 measure across the reference, so the unit vector is turned by a quarter turn
    // to run along the dimension line.
    if (cas == 2 || cas == 4) {
        const double t = ux;
        ux = -uy, uy = t;
    }
    // The first point as the dimension's plane sees it: the chain copied it from a kept point.
    point_projete(&c->elt[0], c->nplan_e);
    const double vx = c->origin.fcaproj[0] - c->elt[0].fcaproj[0];
    const double vy = c->origin.fcaproj[1] - c->elt[0].fcaproj[1];
    // The sign of the cross product tells on which side of the dimension line direction the origin
    // lies, seen from the first point. With u = (1, 0), an origin 10 above that point and a step
    // of 8, the position moves up by 8; with the origin below, it moves down by 8.
    const double d = signe(ux * vy - uy * vx) * std::fabs(rstate[RS_DECALAGE_COTE]);
    c->elt[3].trip.pt[0] -= d * uy;
    c->elt[3].trip.pt[1] += d * ux;
}

// Gets the position of the dimension line, then ends the input. A following dimension with
// automatic placement asks nothing and reuses elt[3], stepped out first in a baseline chain.
void question_position(COTATION_LIN* c)
{
    if (c->debut == 0 && c->posit_manu == 0) {
        if (c->mode == 2 && c->scot.type_cote_format != 2) decale_ligne_base(c);
    } else {
        pose(c, COT_LIN_MSG_POSITION);
        if (c->inter == RETOUR) return recule(c);
        if (c->inter) return;
        int k = 0;
        if (traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return;
        // This clears flag_align and pcot, so it has to come before the search below, which sets
        // them for the present click.
        maj_state_cote_lin(c);
        const int fen = fenetre_reponse(c);
        ELT_COTATION p;
        initialise_elt_cotation(&p);
        if (!commun_point_cote(2, fen, c->indelt, c->entree, &p)) return;
        if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
        c->elt[3] = p;
        int type = 0, e = -1, ext = 0;
        if (search_3d_c(0, c->entree.xut, c->entree.yut, 34, 4, fen, &type, &e, &ext) && type == 20) {
            c->pcot = e;
            c->flag_align = 1;
            // A non-zero justif makes cree_historique_cote_lin set dx to 0 instead of keeping the
            // shift of the click along the line.
            if (c->scot.justif == 0) c->scot.justif = 4;
        }
    }
    termine_saisie_cote(c, 4, c->nplan_e, cree_historique_cote_lin);
}

}  // namespace

int cote_lin(int nofo, int)
{
    return cote_lin_moni(nofo, MAXELT_gen);
}

int cote_lin_modif(int nofo, int ind)
{
    return cote_lin_moni(nofo, ind);
}

int cote_lin_moni(int nofo, int indelt)
{
    // The four functions are the hooks of the shared monitor: initialisation, one step of the
    // dialogue, writing, and refreshing from the current settings.
    return moniteur_cote(nofo, indelt, initialise_cote_lin, traitement_cote_lin, creation_cote_lin, maj_state_cote_lin);
}

int initialise_cote_lin(int nofo, int indelt, COTATION_LIN* cot)
{
    initialise_saisie_cote(cot, nofo, indelt, 20, 0);
    initialise_placement_cote(cot);
    cot->typecot = 0;
    cot->flag_align = 0;
    cot->pcot = 0;
    initialise_elt_cotation(&cot->point1);
    initialise_elt_cotation(&cot->point2);
    // No plane is known for the window until fenetre_reponse has looked one up.
    cot->nplan_f = -1;
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    if (creation_de(cot)) {
        // The flag depends on the command number and is set for a new dimension alone; modifying
        // one leaves it as it was.
        bstate[BS_COTE_LIN_REFERENCE] = nofo == 420 ? 0 : 1;
        maj_state_cote_lin(cot);
    }
    return 0;
}

// Run again at each click on a point or position, so that a change of active plane during the
// dialogue is followed. It also drops the dimension picked for alignment.
int maj_state_cote_lin(COTATION_LIN* cot)
{
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    cot->flag_align = 0;
    cot->pcot = 0;
    maj_placement_cote(cot);
    return 0;
}

// One call runs one step. Numbers above 100 prepare the question that follows: 101, 1, 102, 2,
// 103, 3, 104, 4 for a single dimension, while a chain goes from 1 straight to 103.
int traitement_cote_lin(COTATION_LIN* cot)
{
    switch (cot->numques) {
    case 101:
        if (!en_chaine(cot)) {
            cot->entree.mire.t = 0;
            cot->entree.mire.fen = -1;
        } else {
            // The same choice as in question_point, made earlier here so that the rubber band
            // starts from the point the chain will use.
            cot->elt[0] = cot->mode == 1 ? cot->point2 : cot->point1;
            mire_depuis_premier(cot);
        }
        cot->numques = 1;
        break;
    case 102:
        mire_depuis_premier(cot);
        cot->numques = 2;
        break;
    case 1:
    case 2:
        question_point(cot);
        break;
    case 103:
        cot->entree.mire.t = 100;
        cot->numques = 3;
        break;
    case 3:
        question_direction(cot);
        break;
    case 104:
        mire_position(cot, 145);
        cot->numques = 4;
        break;
    case 4:
        question_position(cot);
        break;
    default:
        recommence(cot);
        break;
    }
    return cot->inter;
}

int traite_typdef_cote_lin(ELT_COTATION* elt)
{
    switch (elt->typdef) {
    case 2:
    case 5:
    case 6:
        return 1;
    case 4:
        // This kind of element is usable if a centre can be taken from it; otherwise it is refused
        // and the point is asked again.
        return prend_centre_cote(elt) ? 1 : 0;
    default:
        return 0;
    }
}

// Turns the four picked elements into the stored values of the dimension. elt[0] and elt[1] are
// the measured points, elt[2] the reference direction and elt[3] the position. It returns 0, a
// projection error or COT_LIN_ERR_PLACEMENT.
int cree_historique_cote_lin(COTATION_LIN* cot, int, int plan)
{
    COTATION& s = cot->scot;
    ELT_COTATION* e = cot->elt;
    int ier = 0;
    // Kept as a copy because type_cote_specif is replaced further down when it is -1, while the
    // tests on elt[2] need the value it came in with.
    const int sp = s.type_cote_specif;
    if (sp >= 0 && sp <= 2) {
        initialise_elt_cotation(&e[2]);
        if (sp == 0) {
            std::memcpy(e[2].fca, e[0].trip.pt, 3 * sizeof(double));
            std::memcpy(e[2].fca + 3, e[1].trip.pt, 3 * sizeof(double));
        } else {
            // Types 1 and 2 share the x direction as reference; calc_ang_cot_lin adds the quarter
            // turn for type 2.
            e[2].fca[3] = 1;
        }
        e[2].nplan = plan;
    }
    // A third triplet counts when a line was really picked; for types 0 to 2 the reference can be
    // rebuilt from the type.
    s.nb_triplets = sp == 3 || sp == 4 ? 3 : 2;
    s.t0 = e[0].trip;
    s.t1 = e[1].trip;
    if (sp != -1) s.t2 = e[2].trip;
    // Fresh copies are needed before projette, which works in place; projecting an earlier result
    // again would give wrong coordinates.
    for (int i : {0, 1, 3}) std::memcpy(e[i].fcaproj, e[i].trip.pt, 3 * sizeof(double));
    if (sp != -1) std::memcpy(e[2].fcaproj, e[2].fca, 6 * sizeof(double));
    s.nplan = plan;
    for (int i : {0, 1, 3})
        if (ier == 0) ier = projette(&e[i], 1, plan);
    if (ier == 0 && sp != -1) ier = projette(&e[2], 2, plan);
    if (ier != 0) return ier;

    // A following dimension of a chain takes over the case of the first, so the whole chain
    // measures in one direction wherever its points lie. For the first one, determine_cas_cote_lin
    // also fills the projected reference.
    if (s.type_cote_specif == -1) {
        if (cot->debut == 0 && cot->mode != 0) {
            s.type_cote_specif = cot->typecot;
        } else {
            int cas = 0;
            determine_cas_cote_lin(e[0].fcaproj, e[1].fcaproj, e[3].fcaproj, &cas, e[2].fcaproj);
            s.type_cote_specif = cot->typecot = cas;
        }
    }
    const double x = e[3].fcaproj[0], y = e[3].fcaproj[1];
    double dx = 0;
    int r;
    // Two unknowns share one click. With dtext at 0 the text offset dy is given and the line
    // distance dou[0] is computed; otherwise the distance comes from the settings and dy is
    // computed.
    if (cot->dtext == 0) {
        int sens = 0;
        r = calcul_distmod_cot(s.type_cote_specif, x, y, s.dy, e[0].fcaproj, e[1].fcaproj, e[2].fcaproj, &s.dou[0],
                               &dx, &sens);
    } else {
        s.dou[0] = rstate[RS_COTE_DOU0];
        r = calcul_dymod_cot(s.type_cote_specif, x, y, s.dou[0], e[0].fcaproj, e[1].fcaproj, e[2].fcaproj, &dx,
                             &s.dy);
    }
    if (r != 0) return COT_LIN_ERR_PLACEMENT;
    // dx follows the click for a free text placed by hand, and that click becomes the origin used
    // by decale_ligne_base. With automatic placement and justif 0, dx is left alone.
    if (s.justif == 0 && cot->posit_manu == 1) {
        s.dx = dx;
        cot->origin = e[3];
    } else if (s.justif != 0) {
        s.dx = 0;
    }
    calcul_distmin(s.type_cote_specif, x, y, s.dy, e[0].fcaproj, e[1].fcaproj, e[2].fcaproj, &s.dou[1]);
    // The kinds of both points are packed into one number: kinds 2 and 5 give 7925.
    s.typdef = 7900 + 10 * e[0].typdef + e[1].typdef;
    s.nofo_exec = 490;
    return 0;
}

int creation_cote_lin(COTATION_LIN* cot)
{
    // A dimension picked at the position is aligned with it, or stacked on it; a stacked one
    // gives its text centre as the origin of the next.
    return ecrit_cote_dialogue(cot, [](COTATION_LIN* c) {
        if (!c->flag_align) return;
        const int superpose = bstate[BS_SERIEPARALLEL] ? 1 : 0;
        const int r = aligne_superpose_deux_cotes(c->pcot, c->noelt, superpose);
        affiche_erreur_geo(r);
        // The origin moves on if stacking succeeded and the text centre could be read; otherwise
        // it keeps its previous value.
        if (r == 0 && superpose && centre_du_texte(c->noelt, &c->elt[3]) == 0) c->origin = c->elt[3];
    });
}

// Takes the middle of the first two drawing points, with the altitude as z: (10, 4) and (30, 4) at
// altitude 2 give (20, 4, 2). On failure it returns 1 and leaves pt untouched.
int centre_du_texte(int ind, ELT_COTATION* pt)
{
    double fca[6];
    unsigned char* ent = nullptr;
    int nb_seg = 0, nb_arc = 0, nb_pnt = 0;
    double *seg = nullptr, *arc = nullptr, *pnt = nullptr, *reel = nullptr;
    CH80* c80 = nullptr;
    CH20* c20 = nullptr;
    if (lit_fca_cote(ind, fca, &ent, &nb_seg, &seg, &nb_arc, &arc, &nb_pnt, &pnt, &reel, &c80, &c20) != 0 ||
        nb_pnt < 2 || !pnt)
        return 1;
    const double p[3] = {(pnt[0] + pnt[2]) / 2, (pnt[1] + pnt[3]) / 2, reel ? reel[0] : 0};
    // The stored, plain and projected coordinates all receive the same point, so later steps find
    // it whichever they read.
    std::memcpy(pt->trip.pt, p, sizeof p);
    std::memcpy(pt->fca, p, sizeof p);
    std::memcpy(pt->fcaproj, p, sizeof p);
    return 0;
}
