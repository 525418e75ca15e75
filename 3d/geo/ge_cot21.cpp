// The diameter and fillet-radius dimension command: entries, monitor, step machine, automatic
// placement of the following dimensions, history values and writing.
#include "ge_cotdia.h"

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
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fmn.h"

namespace {

enum { ARC = 3, CERCLE = 6 };

bool creation_de(const COTATION_DIAM_CONGE* c) { return c->indelt == MAXELT_gen; }

// Formats 1 and 3 draw a horizontal shelf: two positions, the arrow leader then its end.
bool etagere(const COTATION_DIAM_CONGE* c)
{
    return c->scot.type_cote_format == 1 || c->scot.type_cote_format == 3;
}

double rayon(const double* f) { return std::hypot(f[0] - f[6], f[1] - f[7]); }

// Back from the circle: the dialogue starts over with an empty stack. Back from a position:
// its preparation is done again (the position is asked again); from the shelf end, the leader
// point is asked again.
void recule(COTATION_DIAM_CONGE* c, int q)
{
    c->inter = 0;
    if (q == 1) return recommence(c);
    if (q == 4 && c->iq > 0 && c->tq[c->iq - 1] == 3) {
        c->iq--;
        c->numques = 103;
        return;
    }
    c->numques = 100 + q;
}

// The point of e into fcaproj, projected into plane plan when the planes allow it; 0 or the
// projection's error.
int point_projete(ELT_COTATION* e, int plan)
{
    std::memcpy(e->fcaproj, e->trip.pt, 3 * sizeof(double));
    int err = 0;
    if (validite_projection(plan, e->nplan, &err) && err == 0) proj_3d(1, e->fcaproj);
    return err;
}

void mire(COTATION_DIAM_CONGE* c, int t, bool dialogue)
{
    c->entree.mire.t = t;
    c->entree.mire.fen = c->elt[0].nplan;
    c->entree.mire.ptr = dialogue ? reinterpret_cast<char*>(c) : nullptr;
}

void question_cercle(COTATION_DIAM_CONGE* c)
{
    init_mask_flying_enculator(0, 0, 21, -1, 0, 1);
    pose(c, COT_DIA_MSG_CERCLE, 0);
    annule_mask_flying_enculator();
    if (c->inter == RETOUR) return recule(c, 1);
    if (c->inter) return;
    int k = 0;
    if (traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return;
    maj_state_cote_diam_conge(c);
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    int nplan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, count = 0;
    const int r = point_digit(0, 0, c->entree.fen, c->indelt, c->entree.xut, c->entree.yut, e.trip.pt, &nplan, &p0,
                              &m0, &p1, &m1, &type, &count);
    const bool arc_admis = c->scot.type_cote_specif == 1 || etagere(c);
    if (r != 0 || count != 1 || !(type == CERCLE || (type == ARC && arc_admis))) return;
    if (!lit_elt(p0)) return;
    l_fca(e.fca);
    e.typdef = type;
    e.nplan = nplan;
    e.trip.p0 = p0;
    e.trip.m0 = m0;
    e.trip.p1 = p1;
    e.trip.m1 = m1;
    c->elt[0] = e;
    empile(c, 1);
    c->numques = etagere(c) ? 103 : 102;
}

// The position of a following dimension from the previous one: its offset from the previous
// circle's centre, moved for the stacking mode or grown by the change of radius, laid from the
// new centre. A zero offset has no direction: the stacking leaves it as it is.
void place_auto(COTATION_DIAM_CONGE* c, int q, ELT_COTATION* e)
{
    const double* o = c->origin.fca;
    const double* f = c->elt[0].fca;
    double dx = e->trip.pt[0] - o[6], dy = e->trip.pt[1] - o[7];
    const double dr = rayon(f) - rayon(o), h = c->scot.hautc;
    if (c->mode == 2) {
        if (q == 2) {
            if (std::hypot(dx, dy) > tolmC) {
                const double a = std::atan2(dy, dx);
                dx += 3 * h * -std::sin(a);
                dy += 3 * h * std::cos(a);
            }
        } else {
            dy += 2 * h;
        }
    } else if (q != 3) {
        dx += dr;
        dy += dr;
    }
    e->trip.pt[0] = f[6] + dx;
    e->trip.pt[1] = f[7] + dy;
    std::memcpy(e->fca, e->trip.pt, 3 * sizeof(double));
}

// Reads the position of question q into e; false when the question stays or the step ends.
bool lit_position(COTATION_DIAM_CONGE* c, int q, int message, ELT_COTATION* e)
{
    if (c->debut == 0 && c->posit_manu == 0) {
        place_auto(c, q, e);
        return true;
    }
    pose(c, message, 1);
    if (c->inter == RETOUR) {
        recule(c, q);
        return false;
    }
    if (c->inter) return false;
    int k = 0;
    if (traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return false;
    maj_state_cote_diam_conge(c);
    ELT_COTATION p;
    initialise_elt_cotation(&p);
    if (!commun_point_cote(2, c->entree.fen, c->indelt, c->entree, &p)) return false;
    *e = p;
    return true;
}

// Questions 2 and 4: the last position; the history follows.
void question_fin(COTATION_DIAM_CONGE* c, int q)
{
    ELT_COTATION* e = &c->elt[q == 2 ? 1 : 2];
    if (!lit_position(c, q, q == 2 ? COT_DIA_MSG_POSITION : COT_DIA_MSG_PALIER, e)) return;
    termine_saisie_cote(c, q, c->elt[0].nplan, cree_historique_cote_diam_conge);
}

// Question 3: the point where the leader leaves the dimension line; a point that leaves no
// line angle is asked again without a message.
void question_attache(COTATION_DIAM_CONGE* c)
{
    if (!lit_position(c, 3, COT_DIA_MSG_ATTACHE, &c->elt[1])) return;
    ELT_COTATION* e0 = &c->elt[0];
    ELT_COTATION* e1 = &c->elt[1];
    if (point_projete(e1, e0->nplan) != 0) return;
    double leader[9];
    if (calcul_ang_diam_conge(e0->typdef, e0->fca, 0.0, e1->fcaproj[0], e1->fcaproj[1], &c->scot.dou[0],
                              &c->scot.dx) != 1)
        return;
    struct_ang_conge(e0->typdef, e0->fca, 0, &c->scot.dou[0], 0.0, c->scot.dx, leader);
    c->f1 = c->entree.fen;
    empile(c, 3);
    c->numques = 104;
}

}  // namespace

int cote_diam_conge(int nofo, int)
{
    return cote_diam_conge_moni(nofo, MAXELT_gen);
}

int cote_diam_conge_modif(int nofo, int ind)
{
    return cote_diam_conge_moni(nofo, ind);
}

int cote_diam_conge_moni(int nofo, int indelt)
{
    return moniteur_cote(nofo, indelt, initialise_cote_diam_conge, traitement_cote_diam_conge, creation_cote_diam_conge, maj_state_cote_diam_conge);
}

int initialise_cote_diam_conge(int nofo, int indelt, COTATION_DIAM_CONGE* cot)
{
    initialise_saisie_cote(cot, nofo, indelt, 21, 1);
    initialise_placement_cote(cot);
    if (creation_de(cot)) {
        bstate[BS_COTE_RAYON_CONGE] = nofo == 425 ? 0 : 1;
        maj_state_cote_diam_conge(cot);
    }
    return 0;
}

int maj_state_cote_diam_conge(COTATION_DIAM_CONGE* cot)
{
    maj_placement_cote(cot);
    return 0;
}

int traitement_cote_diam_conge(COTATION_DIAM_CONGE* cot)
{
    switch (cot->numques) {
    case 101:
        cot->entree.mire.t = 100;
        cot->entree.mire.fen = -1;
        cot->entree.mire.ptr = nullptr;
        cot->numques = 1;
        break;
    case 1:
        question_cercle(cot);
        break;
    case 102:
        mire(cot, 148, true);
        cot->numques = 2;
        break;
    case 2:
        question_fin(cot, 2);
        break;
    case 103: {
        mire(cot, 200, false);
        std::memcpy(cot->entree.mire.e1, cot->elt[0].fca, 9 * sizeof(double));
        cot->entree.mire.e1[2] = cot->elt[0].typdef;
        cot->entree.mire.e1[5] = rayon(cot->elt[0].fca);
        cot->numques = 3;
        break;
    }
    case 3:
        question_attache(cot);
        break;
    case 104:
        mire(cot, 201, true);
        cot->numques = 4;
        break;
    case 4:
        question_fin(cot, 4);
        break;
    default:
        recommence(cot);
        break;
    }
    return cot->inter;
}

int cree_historique_cote_diam_conge(COTATION_DIAM_CONGE* cot, int, int plan)
{
    COTATION& s = cot->scot;
    ELT_COTATION* e = cot->elt;
    double* fca = e[0].fca;
    s.nb_triplets = 1;
    s.t0 = e[0].trip;
    s.nplan = plan;
    s.nofo_exec = 491;
    int ier = point_projete(&e[1], plan);
    if (ier == 0 && etagere(cot)) ier = point_projete(&e[2], plan);
    if (ier != 0) return ier;
    const double x1 = e[1].fcaproj[0], y1 = e[1].fcaproj[1];
    double len = 0;
    if (!etagere(cot)) {
        if (cot->dtext == 0) {
            if (calcul_ang_diam_conge(e[0].typdef, fca, s.dy, x1, y1, &s.dou[0], &len) != 1)
                return COT_DIA_ERR_PLACEMENT;
        } else {
            s.dou[0] = rstate[RS_COTE_DOU0];
            calcul_dy_diam_conge(x1, y1, s.dou[0], fca, &len, &s.dy);
        }
        s.dou[1] = 0;
    } else {
        const double x2 = e[2].fcaproj[0], y2 = e[2].fcaproj[1];
        if (cot->dtext == 0) {
            if (calcul_ang_diam_conge(e[0].typdef, fca, 0.0, x1, y1, &s.dou[0], &len) != 1)
                return COT_DIA_ERR_PLACEMENT;
        } else {
            s.dou[0] = rstate[RS_COTE_DOU0];
            calcul_dy_diam_conge(x1, y1, s.dou[0], fca, &len, &s.dy);
            len = rstate[RS_COTE_DX];
            s.dy = (y2 - fca[7]) - std::sin(s.dou[0]) * len - rstate[RS_HAUTEUR_TEXTE_COTE] / 2;
        }
        double leader[9];
        struct_ang_conge(e[0].typdef, fca, 0, &s.dou[0], 0.0, len, leader);
        calcul_lhori_diam_conge(fca[6], fca[7], s.dou[0], s.dy, x2, y2, &s.dou[1], &len);
    }
    cot->origin = e[0];
    s.dx = len;
    s.typdef = s.type_cote_specif == 0 ? 7910 : 7920;
    return 0;
}

int creation_cote_diam_conge(COTATION_DIAM_CONGE* cot)
{
    return ecrit_cote_dialogue(cot);
}
