// The axial dimension command: entries, monitor, step machine over the axis, the point and the
// position, the spacing of baseline chains along the axis, history values and writing.
#include "ge_cotaxe.h"

#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_cotang.h"
#include "ge_cotlin.h"
#include "ge_cotmon.h"
#include "gr_ent.h"
#include "gr_uti.h"

namespace {

// CENTRE is a type of picked entity while TRAVERS is a measuring mode of the linear dimension;
// their equal values have no link.
enum { DROITE = 3, CENTRE = 4, TRAVERS = 4 };

// n points of src into dst, projected into plane plan when the planes allow it; 0 or the
// projection's error.
int projette(const double* src, int n, int nplan, int plan, double* dst)
{
    // The copy comes first, so dst holds the unprojected points when the planes do not allow
    // projection or an error is returned.
    std::memcpy(dst, src, 3 * n * sizeof(double));
    int err = 0;
    if (validite_projection(plan, nplan, &err) && err == 0) proj_3d(n, dst);
    return err;
}

// Questions 1 and 2: the axis, or the measured point.
void question_reference(COTATION_AXIALE* c)
{
    const int q = c->numques;
    const bool chaine = en_chaine(c);
    // A chain keeps its axis, so its question 1 already asks for the next point and goes on to
    // step 103.
    const bool axe = q == 1 && !chaine;
    init_mask_flying_enculator(0, 0, 153, -1, 0, 1);
    pose(c, axe ? COT_AXE_MSG_AXE : COT_AXE_MSG_POINT);
    annule_mask_flying_enculator();
    if (c->inter == RETOUR) {
        c->inter = 0;
        return recommence(c);
    }
    if (c->inter) return;
    ELT_COTATION p;
    if (!lit_clic_cote(c, axe ? 1 : 0, maj_state_cote_axe, &p)) return;
    // A line is refused as the measured point. This and the refusals below leave numques as it is,
    // so the next call of the step machine asks the same question again.
    if (!axe && p.typdef == DROITE) return;
    if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
    if (!traite_typdef_cote_axe(&p)) return;
    // Recorded once the answer has passed the filters and before numques changes, so a refused
    // pick leaves nothing to step back over.
    empile(c, q);
    if (axe) {
        c->elt[0] = p;
        c->numques = 102;
    } else {
        c->elt[1] = p;
        c->numques = 103;
    }
}

// Baseline chains step the previous position along the axis by |rstate 119|, on the side of
// the last asked position.
void place_auto(COTATION_AXIALE* c)
{
    if (c->mode != 2) return;
    const double* a = c->elt[0].fcaproj;
    // (ux, uy) is the normal of the axis, made unit below; the shift uses its perpendicular, which
    // runs along the axis. A null axis or a failed projection leaves the position where it was.
    double ux = a[1] - a[4], uy = a[3] - a[0];
    const double l = std::hypot(ux, uy);
    if (l <= tolmC) return;
    ux /= l, uy /= l;
    double p[3];
    if (projette(c->elt[1].trip.pt, 1, c->elt[1].nplan, c->nplan_e, p) != 0) return;
    const double vx = c->origin.fcaproj[0] - p[0], vy = c->origin.fcaproj[1] - p[1];
    // The sign tells on which side of the measured point the last asked position lies. With the
    // axis along x, the point at (3, 5), the origin at (8, 5) and a spacing of 7, d is -7 and the
    // position moves by +7 in x.
    const double d = signe(ux * vy - uy * vx) * std::fabs(rstate[RS_DECALAGE_COTE]);
    c->elt[2].trip.pt[0] -= d * uy;
    c->elt[2].trip.pt[1] += d * ux;
}

void question_position(COTATION_AXIALE* c)
{
    // The first dimension and manual placement ask for the position; the others derive it from the
    // previous one still held in elt[2].
    if (c->debut == 1 || c->posit_manu == 1) {
        init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
        pose(c, COT_AXE_MSG_POSITION);
        annule_mask_flying_enculator();
        if (c->inter == RETOUR) return recule(c);
        if (c->inter) return;
        ELT_COTATION p;
        if (!lit_clic_cote(c, 2, maj_state_cote_axe, &p)) return;
        if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
        c->elt[2] = p;
    } else {
        place_auto(c);
    }
    termine_saisie_cote(c, 3, c->nplan_e, cree_historique_cote_axe);
}

}  // namespace

int cote_axe(int nofo, int)
{
    // MAXELT_gen in place of an element index means a new dimension; cote_axe_modif passes the
    // index of an existing one.
    return cote_axe_moni(nofo, MAXELT_gen);
}

int cote_axe_modif(int nofo, int ind)
{
    return cote_axe_moni(nofo, ind);
}

int cote_axe_moni(int nofo, int indelt)
{
    return moniteur_cote(nofo, indelt, initialise_cote_axe, traitement_cote_axe, creation_cote_axe,
                         maj_state_cote_axe);
}

int initialise_cote_axe(int nofo, int indelt, COTATION_AXIALE* cot)
{
    initialise_saisie_cote(cot, nofo, indelt, 23, 0);
    initialise_placement_cote(cot);
    initialise_elt_cotation(&cot->point1);
    cot->nplan_f = -1;
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    // Only a new dimension takes the current placement state here.
    if (cot->indelt == MAXELT_gen) maj_state_cote_axe(cot);
    return 0;
}

int maj_state_cote_axe(COTATION_AXIALE* cot)
{
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    maj_placement_cote(cot);
    return 0;
}

// Steps run 101, 1, 102, 2, 103, 3. Those above 100 prepare the mire and set the next question
// without waiting for input; an unknown step starts again.
int traitement_cote_axe(COTATION_AXIALE* cot)
{
    switch (cot->numques) {
    case 101:
        cot->entree.mire.t = 0;
        cot->entree.mire.fen = -1;
        cot->entree.mire.ptr = nullptr;
        cot->numques = 1;
        break;
    case 1:
    case 2:
        question_reference(cot);
        break;
    case 102:
        // The result is not tested because this projection only feeds the mire;
        // cree_historique_cote_axe projects again and reports the error.
        projette(cot->elt[0].fca, 2, cot->elt[0].nplan, cot->nplan_e, cot->elt[0].fcaproj);
        cot->entree.mire.t = 137;
        cot->entree.mire.fen = cot->nplan_e;
        cot->entree.mire.ptr = nullptr;
        std::memcpy(cot->entree.mire.e1, cot->elt[0].fcaproj, 9 * sizeof(double));
        cot->numques = 2;
        break;
    case 103:
        mire_position(cot, 203);
        cot->numques = 3;
        break;
    case 3:
        question_position(cot);
        break;
    default:
        recommence(cot);
        break;
    }
    return cot->inter;
}

// Prepares a pick for use as a reference and returns 1, or 0 to have it refused.
int traite_typdef_cote_axe(ELT_COTATION* p)
{
    switch (p->typdef) {
    case DROITE: {
        const double* f = p->fca;
        // The axis counts as an unlimited line, so the foot of the point need not fall within the
        // picked segment. Writing back into p->fca works because the arguments are computed before
        // the call.
        rend_seg_infini(f[0], f[1], f[3] - f[0], f[4] - f[1], p->fca);
        return 1;
    }
    case 2:
    case 5:
    case 6:
        return 1;
    case CENTRE:
        return prend_centre_cote(p) ? 1 : 0;
    default:
        return 0;
    }
}

// Turns the three answers into stored values. The first projection that fails stops the sequence
// and its code is returned, before the placement is computed.
int cree_historique_cote_axe(COTATION_AXIALE* cot, int, int plan)
{
    COTATION& s = cot->scot;
    ELT_COTATION* e = cot->elt;
    s.nb_triplets = 2;
    s.t0 = e[0].trip;
    s.t1 = e[1].trip;
    s.nplan = plan;
    int ier = projette(e[0].fca, 2, e[0].nplan, plan, e[0].fcaproj);
    if (ier == 0) ier = projette(e[1].trip.pt, 1, e[1].nplan, plan, e[1].fcaproj);
    if (ier == 0) ier = projette(e[2].trip.pt, 1, e[2].nplan, plan, e[2].fcaproj);
    if (ier != 0) return ier;
    double q[3] = {0, 0, 0};
    proj_pt_drt(e[1].fcaproj, e[0].fcaproj, q);
    const double x = e[2].fcaproj[0], y = e[2].fcaproj[1];
    double dx = 0;
    int r;
    // The position fixes two values out of three: with dtext null the text offset dy is given and
    // the line's place dou[0] is computed; otherwise dou[0] comes from the state and dy is
    // computed.
    if (cot->dtext == 0) {
        int sens = 0;
        r = calcul_distmod_cot(TRAVERS, x, y, s.dy, q, e[1].fcaproj, e[0].fcaproj, &s.dou[0], &dx, &sens);
    } else {
        s.dou[0] = rstate[RS_COTE_DOU0];
        r = calcul_dymod_cot(TRAVERS, x, y, s.dou[0], q, e[1].fcaproj, e[0].fcaproj, &dx, &s.dy);
    }
    if (r != 0) return COT_AXE_ERR_PLACEMENT;
    // The shift along the line is kept only for a manually placed text without justification. That
    // position also becomes the origin from which place_auto takes the side of the next ones.
    if (s.justif == 0 && cot->posit_manu == 1) {
        s.dx = dx;
        cot->origin = e[2];
    } else if (s.justif != 0) {
        s.dx = 0;
    }
    // The type of the measured point stays readable in the last digit: a point of type 4 gives
    // 8904.
    s.typdef = 8900 + e[1].typdef;
    s.nofo_exec = 416;
    return 0;
}

int creation_cote_axe(COTATION_AXIALE* cot)
{
    return ecrit_cote_dialogue(cot);
}
