// The angular dimension command: entries, monitor, step machine over two lines or three points,
// automatic placement of the following dimensions, history values and writing.
#include "ge_cotang.h"

#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "gr_ent.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_cotmon.h"
#include "zvco.h"
#include "gr_uti.h"

namespace {

enum { DROITE = 3, CENTRE = 4 };

// flag_point is -1 before the first pick, 0 for two lines and 1 for three points.
bool trois_points(const COTATION_ANGLE* c) { return c->flag_point == 1; }

// n points of src into dst, projected into plane plan when the planes allow it; 0 or the
// projection's error.
int projette(const double* src, int n, int nplan, int plan, double* dst)
{
    // The copy comes first, so dst holds the points unprojected when the planes do not allow a
    // projection. A result of 0 therefore does not prove that one took place.
    std::memcpy(dst, src, 3 * n * sizeof(double));
    int err = 0;
    if (validite_projection(plan, nplan, &err) && err == 0) proj_3d(n, dst);
    return err;
}

// The two lines of the dimension: line 1 from the vertex to the first side point and line 2 to
// the second in three-point mode, else the two picked lines.
struct Lignes {
    double l1[6], l2[6];
    bool trois;
};
// From the references' fca, projected into plane plan; 0 or the projection's error.
int lignes(const COTATION_ANGLE* c, int plan, Lignes* l)
{
    // In three-point mode elements 0, 1 and 2 are the vertex and the two side points; with two
    // lines they are 0 and 2, and 1 is not read. Element 3 is the position.
    const ELT_COTATION* e = c->elt;
    l->trois = trois_points(c);
    int err = 0;
    if (l->trois) {
        err = projette(e[0].fca, 1, e[0].nplan, plan, l->l1);
        if (err == 0) err = projette(e[1].fca, 1, e[1].nplan, plan, l->l1 + 3);
        if (err == 0) err = projette(e[2].fca, 1, e[2].nplan, plan, l->l2 + 3);
        // Copied after the projection, so both lines start from the same projected vertex.
        std::memcpy(l->l2, l->l1, 3 * sizeof(double));
    } else {
        err = projette(e[0].fca, 2, e[0].nplan, plan, l->l1);
        if (err == 0) err = projette(e[2].fca, 2, e[2].nplan, plan, l->l2);
    }
    return err;
}
// From the references' fcaproj, already in the plane of the dimension.
Lignes lignes_projetees(const COTATION_ANGLE* c)
{
    // Needs the fcaproj values that cree_historique_cote_angle fills; before that step they do not
    // match the current picks.
    const ELT_COTATION* e = c->elt;
    Lignes l;
    l.trois = trois_points(c);
    if (l.trois) {
        std::memcpy(l.l1, e[0].fcaproj, 3 * sizeof(double));
        std::memcpy(l.l1 + 3, e[1].fcaproj, 3 * sizeof(double));
        std::memcpy(l.l2, e[0].fcaproj, 3 * sizeof(double));
        std::memcpy(l.l2 + 3, e[2].fcaproj, 3 * sizeof(double));
    } else {
        std::memcpy(l.l1, e[0].fcaproj, 6 * sizeof(double));
        std::memcpy(l.l2, e[2].fcaproj, 6 * sizeof(double));
    }
    return l;
}

// The vertex and the angles of the first and second side seen from it; false when the two
// lines have no single intersection.
bool cotes_du_sommet(const Lignes& l, double* I, double* a1, double* a2)
{
    double p2[3] = {};
    int nb = 0;
    if (l.trois) {
        std::memcpy(I, l.l1, 2 * sizeof(double));
    } else {
        intersec(5, 5, l.l1, l.l2, I, p2, &nb);
        // Parallel lines have no vertex; the angles are then left unset and the caller must not
        // use them.
        if (nb != 1) return false;
    }
    auto cote = [I](const double* ligne) {
        const double* p = ligne;
        // A line may start at the vertex itself, where it has no direction, so its other end is
        // taken: with the vertex at (0, 0), the line (0, 0) to (10, 0) is seen at angle 0 through
        // (10, 0).
        if (std::fabs(p[0] - I[0]) <= tolC && std::fabs(p[1] - I[1]) <= tolC) p = ligne + 3;
        return angle(p[0] - I[0], p[1] - I[1]);
    };
    *a1 = l.trois ? angle(l.l1[3] - I[0], l.l1[4] - I[1]) : cote(l.l1);
    *a2 = l.trois ? angle(l.l2[3] - I[0], l.l2[4] - I[1]) : cote(l.l2);
    return true;
}

// The previous position turned to the kept ratio of the sides' mid-angle, one spacing further
// out in baseline mode; it stays when the lines have no single intersection.
void place_auto(COTATION_ANGLE* c)
{
    ELT_COTATION* pos = &c->elt[3];
    double p[3];
    Lignes l;
    // On entry the position still holds the previous dimension's point. The three early returns
    // leave it as it was, and the command goes on with it.
    if (projette(pos->trip.pt, 1, pos->nplan, c->nplan_e, p) != 0) return;
    if (lignes(c, c->nplan_e, &l) != 0) return;
    double I[2], a1 = 0, a2 = 0;
    if (!cotes_du_sommet(l, I, &a1, &a2)) return;
    // If the previous sides were at 0 and pi / 2 with the text at pi / 8, the ratio is 0.5; new
    // sides at pi / 2 and pi have their middle at 3 pi / 4, so the text goes to 3 pi / 8.
    const double m = c->pcent_ang * (a2 + a1) / 2;
    double R = std::hypot(p[0] - I[0], p[1] - I[1]);
    if (c->mode == 2) R += std::fabs(rstate[RS_DECALAGE_COTE]);
    pos->trip.pt[0] = I[0] + R * std::cos(m);
    pos->trip.pt[1] = I[1] + R * std::sin(m);
    pos->trip.pt[2] = p[2];
    // The point is now expressed in this plane; keeping the old plane would make the later
    // projection start from the wrong one.
    pos->nplan = c->nplan_e;
    std::memcpy(pos->fca, pos->trip.pt, 3 * sizeof(double));
}

// Reads the answer of a pick question into p: false when the question stays.
bool lit_reponse(COTATION_ANGLE* c, ELT_COTATION* p, int mask)
{
    if (c->entree.fen <= 0) return false;
    // This refresh resets nplan_e to the active plane, so it must come before filtre_plan, which
    // receives nplan_e by address and may change it.
    maj_state_cote_angle(c);
    int fen = c->entree.fen;
    trouve_plan_fenetre(&fen, &c->nplan_f);
    initialise_elt_cotation(p);
    if (!commun_point_cote(mask, c->entree.fen, c->indelt, c->entree, p)) return false;
    if (!filtre_plan(p->typdef, &p->nplan, c->nplan_f, &c->nplan_e)) return false;
    // Mask 2 is the position question, where the kind of point does not matter; references must
    // also suit the mode.
    return mask == 2 || traite_typdef_cote_angle(c->flag_point, p);
}

// Questions 1 to 3: a line or a point of the angle.
void question_reference(COTATION_ANGLE* c)
{
    // Kept in a local because numques is overwritten below to name the next step.
    const int q = c->numques;
    // In a chain the first question stands for all the references: one pick gives the second side,
    // the rest comes from the previous dimension, and the step goes straight to 104.
    const bool chaine = q == 1 && en_chaine(c);
    int message = COT_ANG_MSG_PREMIER;
    if (q == 2)
        message = COT_ANG_MSG_POINT1;
    else if (q == 3 || chaine)
        message = trois_points(c) ? COT_ANG_MSG_POINT2 : COT_ANG_MSG_LIGNE2;
    if (q == 3 && !trois_points(c))
        init_mask_flying_enculator(0, 0, 153, -1, 0, 1);
    else
        init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    pose(c, message, 1);
    // Lifted before any return, so the pick filter does not outlive this question.
    annule_mask_flying_enculator();
    if (c->inter == RETOUR) return recule(c);
    if (c->inter) return;
    int k = 0;
    // numques is unchanged here, so the same question comes again; a refused answer below does the
    // same.
    if (traitement_infos_clic(0, &k, c->entree.fen)) return;
    ELT_COTATION p;
    if (!lit_reponse(c, &p, 0)) return;
    empile(c, q);
    if (chaine) {
        const int i = trois_points(c) ? 1 : 0;
        // After a dimension from A to B, picking C gives B to C in mode 1 and A to C otherwise.
        // With three points the vertex in element 0 stays.
        c->elt[i] = c->mode == 1 ? c->point2 : c->point1;
        c->point1 = c->elt[i];
        c->elt[2] = c->point2 = p;
        c->numques = 104;
    } else if (q == 1) {
        c->elt[0] = c->point1 = p;
        // The first pick fixes the mode: a line leads directly to the second line, a point first
        // asks for the first side point.
        c->flag_point = p.typdef == DROITE ? 0 : 1;
        c->numques = trois_points(c) ? 102 : 103;
    } else if (q == 2) {
        c->elt[1] = c->point1 = p;
        c->numques = 103;
    } else {
        c->elt[2] = c->point2 = p;
        c->numques = 104;
    }
}

void question_position(COTATION_ANGLE* c)
{
    // The user places the first dimension, and the following ones if manual placing is on;
    // otherwise the position is computed. Both ways end in the same history step.
    if (c->debut == 1 || c->posit_manu == 1) {
        pose(c, COT_ANG_MSG_POSITION, 1);
        if (c->inter == RETOUR) return recule(c);
        if (c->inter) return;
        ELT_COTATION p;
        if (!lit_reponse(c, &p, 2)) return;
        c->elt[3] = p;
    } else {
        place_auto(c);
    }
    termine_saisie_cote(c, 4, c->nplan_e, cree_historique_cote_angle);
}

void mire_plan(COTATION_ANGLE* c, int t)
{
    c->entree.mire.t = t;
    c->entree.mire.fen = c->nplan_e;
    c->entree.mire.ptr = nullptr;
}

}  // namespace

int cote_angle(int nofo, int)
{
    // MAXELT_gen in place of an element index marks a creation; cote_angle_modif passes the index
    // of the dimension to change.
    return cote_angle_moni(nofo, MAXELT_gen);
}

int cote_angle_modif(int nofo, int ind)
{
    return cote_angle_moni(nofo, ind);
}

int cote_angle_moni(int nofo, int indelt)
{
    return moniteur_cote(nofo, indelt, initialise_cote_angle, traitement_cote_angle, creation_cote_angle,
                         maj_state_cote_angle);
}

int initialise_cote_angle(int nofo, int indelt, COTATION_ANGLE* cot)
{
    initialise_saisie_cote(cot, nofo, indelt, 22, 0);
    initialise_placement_cote(cot);
    initialise_elt_cotation(&cot->point1);
    initialise_elt_cotation(&cot->point2);
    cot->nplan_f = -1;
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    // Neither mode yet: traite_typdef_cote_angle refuses lines on 1 and points on 0, so -1 lets
    // the first pick be either.
    cot->flag_point = -1;
    // A ratio of 1 places a text on the middle of the two sides.
    cot->pcent_ang = 1.0;
    if (cot->indelt == MAXELT_gen) maj_state_cote_angle(cot);
    return 0;
}

int maj_state_cote_angle(COTATION_ANGLE* cot)
{
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    maj_placement_cote(cot);
    return 0;
}

int traitement_cote_angle(COTATION_ANGLE* cot)
{
    // Steps 101 to 104 prepare the cursor and pass to questions 1 to 4; an accepted answer sets
    // the next preparation step. An unknown step starts the dialogue over.
    switch (cot->numques) {
    case 101:
        cot->entree.mire.t = 100;
        cot->entree.mire.fen = -1;
        cot->entree.mire.ptr = nullptr;
        cot->numques = 1;
        break;
    case 102:
        projette(cot->elt[0].fca, 2, cot->elt[0].nplan, cot->nplan_e, cot->elt[0].fcaproj);
        mire_plan(cot, 101);
        std::memcpy(cot->entree.mire.e1, cot->elt[0].fcaproj, 9 * sizeof(double));
        cot->numques = 2;
        break;
    case 2:
        // A following dimension already has its first side, so this question is passed over.
        if (cot->debut == 0) {
            cot->numques = 103;
            break;
        }
        [[fallthrough]];
    case 1:
    case 3:
        question_reference(cot);
        break;
    case 103:
        if (trois_points(cot)) {
            mire_plan(cot, 173);
            // The vertex and the first side point, one after the other.
            projette(cot->elt[0].fca, 1, cot->elt[0].nplan, cot->nplan_e, cot->entree.mire.e1);
            projette(cot->elt[1].fca, 1, cot->elt[1].nplan, cot->nplan_e, cot->entree.mire.e1 + 3);
        } else {
            mire_plan(cot, 137);
            projette(cot->elt[0].fca, 2, cot->elt[0].nplan, cot->nplan_e, cot->entree.mire.e1);
        }
        cot->numques = 3;
        break;
    case 104:
        mire_position(cot, 168);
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

// Turns the pick into the coordinates that the angle uses, in p->fca: two points for a line, one
// otherwise. Returns 0 for a kind the mode does not accept or an element that cannot be read.
int traite_typdef_cote_angle(int flag_point, ELT_COTATION* p)
{
    switch (p->typdef) {
    case DROITE: {
        if (flag_point == 1) return 0;
        const int e = p->trip.p0;
        // The line is an edge of the element here: its number is decoded from the modifier, and
        // its two ends are read into fca.
        if (l_type(e) == 200) {
            int face = 0, arete = 0, coin = 0;
            decode_modificateur_bloc(p->trip.m0, &face, &arete, &coin);
            return lit_points_arete(e, arete, p->fca, p->fca + 3) ? 1 : 0;
        }
        if (!lit_elt(e)) return 0;
        l_fca(p->fca);
        // For this type the line is rebuilt from its first point and the direction to its second.
        if (l_type(e) == 5) {
            const double* f = p->fca;
            rend_seg_infini(f[0], f[1], f[3] - f[0], f[4] - f[1], p->fca);
        }
        return 1;
    }
    case 2:
    case CENTRE:
    case 5:
    case 6:
        if (flag_point == 0) return 0;
        if (p->typdef == CENTRE) {
            // The centre is the third point of the element's nine values, so they are read into a
            // local and one point is kept.
            double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            if (!lit_elt(p->trip.p0)) return 0;
            l_fca(v);
            std::memcpy(p->fca, v + 6, 3 * sizeof(double));
        } else {
            std::memcpy(p->fca, p->trip.pt, 3 * sizeof(double));
        }
        return 1;
    default:
        return 0;
    }
}

double calc_pcent_ang(COTATION_ANGLE* cot)
{
    const Lignes l = lignes_projetees(cot);
    double I[2], a1 = 0, a2 = 0;
    if (!cotes_du_sommet(l, I, &a1, &a2)) return 1.0;
    const double milieu = (a1 + a2) / 2;
    // A zero mid-angle leaves no ratio: following dimensions keep the angle of the position.
    if (std::fabs(milieu) <= tolmC) return 1.0;
    const double* p = cot->elt[3].fcaproj;
    // The ratio that place_auto applies to the next pair of sides: sides at 0 and pi / 2 with the
    // position at pi / 8 give 0.5.
    return angle(p[0] - I[0], p[1] - I[1]) / milieu;
}

int cree_historique_cote_angle(COTATION_ANGLE* cot, int, int plan)
{
    COTATION& s = cot->scot;
    ELT_COTATION* e = cot->elt;
    s.nb_modif = 2;
    s.nplan = plan;
    const bool trois = trois_points(cot);
    int ier = 0;
    if (trois) {
        s.nb_triplets = 3;
        s.t0 = e[0].trip;
        s.t1 = e[1].trip;
        s.t2 = e[2].trip;
        for (int i = 0; i < 3 && ier == 0; i++) ier = projette(e[i].fca, 1, e[i].nplan, plan, e[i].fcaproj);
    } else {
        // The second line is element 2 but is stored as the second triplet, since element 1 has no
        // part in this mode.
        s.nb_triplets = 2;
        s.t0 = e[0].trip;
        s.t1 = e[2].trip;
        for (int i : {0, 2})
            if (ier == 0) ier = projette(e[i].fca, 2, e[i].nplan, plan, e[i].fcaproj);
    }
    // Taken from trip.pt, which holds the position whether it was picked or computed by
    // place_auto.
    if (ier == 0) ier = projette(e[3].trip.pt, 1, e[3].nplan, plan, e[3].fcaproj);
    if (ier != 0) return ier;

    Lignes l = lignes_projetees(cot);
    const double x = e[3].fcaproj[0], y = e[3].fcaproj[1];
    double t = 0;
    if (cot->dtext == 0) {
        int m0 = 0, m1 = 0;
        // s.dy goes in as the wanted offset and may come back changed; the modes pass through
        // local integers.
        if (calcul_distmod_ang(x, y, s.dy, l.l1, l.l2, &s.dou[1], &s.dou[0], &s.dy, &t, &m0, &m1) != 0)
            return COT_ANG_ERR_PLACEMENT;
        s.mod0 = m0;
        s.mod1 = m1;
    } else {
        double I[3] = {};
        // With the text values imposed, the vertex is still needed for the angle and distance, so
        // lines without an intersection are refused.
        if (dintd(l.l1, l.l2, I) != 0) return COT_ANG_ERR_PLACEMENT;
        s.dou[1] = rstate[RS_COTE_DOU1];
        s.mod0 = istate[IS_COTE_MOD0];
        s.mod1 = istate[IS_COTE_MOD1];
        s.dou[0] = angle(x - I[0], y - I[1]);
        // The arc distance is imposed, so the offset takes the rest: a position 50 from the vertex
        // with an arc at 40 gives 10.
        s.dy = std::hypot(x - I[0], y - I[1]) - rstate[RS_COTE_DOU1];
        // The text lies across the radius and reads the same way on opposite sides: pi / 4 gives
        // -pi / 4, and 5 pi / 4 gives 7 pi / 4, the same direction.
        t = s.dou[0] >= 0 && s.dou[0] < piC ? s.dou[0] - piC / 2 : s.dou[0] + piC / 2;
    }
    // Taken from the first dimension and kept for the following ones; it needs the projected
    // references and position from above.
    if (cot->debut == 1) cot->pcent_ang = calc_pcent_ang(cot);
    // With bit 2 set, the text angle already in the dimension is kept.
    if ((s.flag_texte & 2) == 0) s.anglet = t;
    // The reference kinds become digits: a centre and two points of kind 2 give 8422, two lines
    // give 8033.
    s.typdef = trois ? 8000 + 100 * e[0].typdef + 10 * e[1].typdef + e[2].typdef
                     : 8000 + 10 * e[0].typdef + e[2].typdef;
    s.nofo_exec = 499;
    return 0;
}

int creation_cote_angle(COTATION_ANGLE* cot)
{
    return ecrit_cote_dialogue(cot);
}
