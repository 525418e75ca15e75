// Automatic dimensioning: the dialogue, the characteristic points of the selection sorted and
// thinned along the measured axis, and the row of linear dimensions written between them.
#include "ge_cotaut.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "agc_bdd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ge_blo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "ge_cot11.h"
#include "ge_cotmon.h"
#include "ge_man.h"
#include "ge_pts.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "ge_err.h"

namespace {

// Writes a row of linear dimensions between the characteristic points of the selected elements.
// cote_lin_auto runs the question steps on one COTATION_AUTO record until a position is accepted
// or the dialogue is left, then hands the record to creation_cote_auto. There the points are
// collected into a table, sorted along the measured axis, stripped of duplicates and walked to
// write the dimensions. For variants 3 and 4 this work is done in a frame turned onto a reference
// line, and coordinates are turned back as the dimensions are filled in. The sort must come before
// the later steps, because they compare neighbouring entries.
enum { SELECTION = 500, LINEAIRE = 420, CREES = 150 };
constexpr int MIRE_AUTO = 202;

// Only variants 3 and 4 use a reference line. This test decides whether it is asked for, whether
// points are rotated and whether elt[2] of a dimension is filled.
bool tourne(const COTATION_AUTO* c) { return c->type_cote_saisie == 3 || c->type_cote_saisie == 4; }

// Along the measured axis (x for 1, y for 2) and across it.
double le_long(const PT_EXT& p, int cote) { return cote == 1 ? p.x : p.y; }

// -1, 0 or 1 for a and b compared with the tolC tolerance.
int compare_tol(double a, double b)
{
    if (std::fabs(a - b) < tolC) return 0;
    return a > b ? 1 : -1;
}

// The sort keys of cmp_x and its kin: first key (descending when inv), then the cross key
// nearer the row first, then z.
int compare_axe(const PT_EXT* a, const PT_EXT* b, int cote, bool inv)
{
    // Comparing with inv swaps the sign: for 10 against 5 the result is 1 in ascending order and
    // -1 in descending order.
    const double a1 = le_long(*a, cote), b1 = le_long(*b, cote);
    if (std::fabs(a1 - b1) >= tolC) return (a1 > b1) != inv ? 1 : -1;
    const double a2 = cote == 1 ? a->y : a->x, b2 = cote == 1 ? b->y : b->x;
    if (std::fabs(a2 - b2) >= tolC) {
        const int asc = a2 > b2 ? 1 : -1;
        // A negative min_max means the point lies beyond the row, so the smaller cross value is
        // nearer. With yref = 0, y = 3 comes before y = 8; with yref = 20, y = 8 comes before y =
        // 3.
        return a->min_max < 0 ? asc : -asc;
    }
    if (std::fabs(a->z - b->z) < tolC) return 0;
    return a->z > b->z ? 1 : -1;
}

// The point on the work frame's side turned back into the drawing when the frame is turned.
void vers_dessin(const COTATION_AUTO* c, double* p)
{
    if (tourne(c)) rotation_repere(-1, const_cast<double*>(c->elt_ref.fcaproj), c->alpha, p);
}

// Inverse of vers_dessin. Both rely on elt_ref.fcaproj and alpha, so for variants 3 and 4
// repere_de_travail must have run first.
void vers_repere(const COTATION_AUTO* c, double* p)
{
    if (tourne(c)) rotation_repere(1, const_cast<double*>(c->elt_ref.fcaproj), c->alpha, p);
}

// The question of the reference line (variants 3 and 4).
void question_reference(COTATION_AUTO* c)
{
    if (!tourne(c)) {
        c->numques = 102;
        return;
    }
    pose(c, COT_AUTO_MSG_DIRECTION);
    if (c->inter == RETOUR) {
        c->numques = 101;
        c->inter = 0;
        return;
    }
    int k = 0;
    // A click handled by traitement_infos_clic, or one outside a window, leaves numques alone and
    // the question is put again.
    if (c->inter != 0 || traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return;
    maj_state_cote_auto(c);
    int fen = c->entree.fen;
    trouve_plan_fenetre(&fen, &c->nplan_f);
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    if (!commun_point_cote(1, c->entree.fen, MAXELT_gen, c->entree, &e)) return;
    if (!filtre_plan(e.typdef, &e.nplan, c->nplan_f, &c->nplan_e)) return;
    // Stored as the reference direction of a linear dimension.
    e.typdef = 3;
    c->elt_ref = e;
    // Stacking 1 lets the position question come back here, through step 101.
    empile(c, 1);
    c->numques = 102;
}

// The rubber band of the row over the box of the selection.
void prepare_mire(COTATION_AUTO* c)
{
    // The box must be computed first, because cadre_elt is copied into the rubber band just below.
    // creation_cote_auto uses it again to choose the direction.
    calc_max_min_elt_select(c);
    PARAM_MIRE& m = c->entree.mire;
    m.t = MIRE_AUTO;
    m.fen = -1;
    std::memcpy(m.e1, c->cadre_elt, 6 * sizeof(double));
    m.e2[0] = 0;
    if (tourne(c)) {
        const double* f = c->elt_ref.fca;
        m.e2[0] = angle(f[3] - f[0], f[4] - f[1]);
    }
    char exemple[] = "!100.0!";
    m.e3[0] = calc_long_cote(exemple, 0, 0, rstate[RS_HAUTEUR_TEXTE_COTE], rstate[RS_RAPPORT_TEXTE_COTE], istate[IS_DECIMALES_COTE], 0, bstate[BS_COTE_TEXTE_BIT4], 0, sstate[14]);
    bufi[0] = MIRE_AUTO;
    c->numques = 2;
}

void question_position(COTATION_AUTO* c)
{
    pose(c, COT_AUTO_MSG_POSITION);
    // The settings are read again after the answer, so a change made while the question was open
    // counts.
    maj_state_cote_auto(c);
    if (c->inter == RETOUR) {
        // Back to the reference line when it was asked; else this question again.
        c->inter = 0;
        // The stack holds the question's number, and adding 100 gives its preparation step: 1
        // becomes 101.
        if (c->iq > 0) c->numques = c->tq[--c->iq] + 100;
        return;
    }
    int k = 0;
    if (c->inter != 0 || traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return;
    ELT_COTATION p;
    initialise_elt_cotation(&p);
    if (!commun_point_cote(2, c->entree.fen, 0, c->entree, &p)) return;
    int fen = c->entree.fen;
    trouve_plan_fenetre(&fen, &c->nplan_f);
    if (!filtre_plan(p.typdef, &p.nplan, c->nplan_f, &c->nplan_e)) return;
    // These are still drawing coordinates. repere_de_travail turns them into the work frame for
    // variants 3 and 4.
    c->xref = p.trip.pt[0];
    c->yref = p.trip.pt[1];
    c->f1 = c->entree.fen;
    c->sortie = 1;
}

// The reference line of variants 3 and 4 in the plane of the dimensions, and the frame turned
// onto it; 0 or the projection's error.
int repere_de_travail(COTATION_AUTO* c)
{
    // The projected copy goes in fcaproj and fca keeps the line as picked. The angle is taken from
    // the projected line, and the row position is rotated last because it needs that angle.
    ELT_COTATION& r = c->elt_ref;
    std::memcpy(r.fcaproj, r.fca, 6 * sizeof(double));
    int err = 0;
    if (validite_projection(c->nplan_e, r.nplan, &err) && err == 0) proj_3d(2, r.fcaproj);
    if (err != 0) return err;
    calcul_angle_rota(r.fcaproj, &c->alpha);
    double p[3] = {c->xref, c->yref, 0};
    rotation_repere(1, r.fcaproj, c->alpha, p);
    c->xref = p[0];
    c->yref = p[1];
    return 0;
}

// The points of every selected element into the table; whether the table filled up.
bool collecte(COTATION_AUTO* c, PT_EXT* table, int* n, double* dist_min)
{
    bool plein = false;
    for (int e = 4; !fin_elt(e); e++) {
        if (!l_manip(e) || !valid_elt(e)) continue;
        // Elements of type 201 take part only when the opening setting asks for them.
        if (l_type(e) == 201 && c->flag_ouverture <= 0) continue;
        // A full table does not discard what was read: the points already stored still make a row,
        // and the caller reports the overflow afterwards.
        if (lit_points_entites(c, e, &table, n, dist_min) == 1) plein = true;
    }
    return plein;
}

void reference_point(const COTATION_AUTO* c, const PT_EXT& p, ELT_COTATION* e)
{
    e->typdef = traite_typdef(p);
    e->nplan = c->nplan_e;
    e->trip.p0 = p.indbdd;
    e->trip.m0 = p.modf;
    // Kind 9 stands on two block points, so the second pair of references is needed as well. The
    // other kinds use the first pair alone.
    if (e->typdef == 9) {
        e->trip.p1 = p.indbdd2;
        e->trip.m1 = p.modf2;
    }
    double q[3] = {p.x, p.y, 0};
    // The table is in the work frame, whereas the dimension stores drawing coordinates.
    vers_dessin(c, q);
    e->trip.pt[0] = q[0];
    e->trip.pt[1] = q[1];
    e->trip.pt[2] = 0;
}

// One dimension of the row from s to q (index i of n); its element number, or MAXELT_gen when
// it could not be made (nothing of it is left).
int une_cote(COTATION_AUTO* c, const PT_EXT& s, const PT_EXT& q, int i, int n, int btrait_precedent,
             double dist_min, const PT_EXT& premier, double decal, bool suivante)
{
    COTATION_LIN cl;
    initialise_cote_lin(LINEAIRE, MAXELT_gen, &cl);
    maj_state_cote_lin(&cl);
    // A variant fixed by the settings is passed on as it is, including 3 and 4. With -1 the
    // direction worked out from the row's position is used.
    cl.scot.type_cote_specif = c->type_cote_saisie == -1 ? c->type_cote : c->type_cote_saisie;
    if (cl.scot.justif == 0) cl.scot.justif = 4;
    traite_ligne_attache_superpose(btrait_precedent, i, n, c, &cl);
    if (bstate[BS_COTE_TRAIT_BIT16]) {
        // The nearer of the two points sets the extra offset, measured from the nearest point of
        // the whole selection. With dist_min 10 and points at 25 and 14, the offset grows by 14 -
        // 10 = 4.
        const PT_EXT& p = std::fabs(q.min_max) < std::fabs(s.min_max) ? q : s;
        cl.scot.offset_retrait += std::fabs(p.min_max - dist_min);
    }
    if (c->type_pose == 2 && suivante && cl.scot.type_cote_format != 2) {
        // Baseline dimensions are stepped away from the points, and the shift stays in c so that
        // it adds up along the row. With yref = 50, a first point at y = 20 and a step of 8, the
        // second dimension lies at 58 and the third at 66.
        double& ref = c->type_cote == 1 ? c->yref : c->xref;
        ref += premier.min_max > 0 ? decal : -decal;
    }
    reference_point(c, s, &cl.elt[0]);
    reference_point(c, q, &cl.elt[1]);
    if (tourne(c)) cl.elt[2] = c->elt_ref;
    cl.elt[3].typdef = 2;
    cl.elt[3].nplan = c->nplan_e;
    // A copy is turned back, since xref and yref must stay in the work frame for the next
    // dimension.
    double pos[3] = {c->xref, c->yref, 0};
    vers_dessin(c, pos);
    cl.elt[3].trip.pt[0] = pos[0];
    cl.elt[3].trip.pt[1] = pos[1];
    cl.f1 = c->f1;
    if (cree_historique_cote_lin(&cl, c->f1, c->nplan_e) != 0) return MAXELT_gen;
    cl.noelt = MAXELT_gen;
    if (ecrit_cote(1, &cl.scot, &cl.noelt) != 0) {
        // A failed write may already have given the element a number, so it is removed if it is
        // valid.
        if (cl.noelt != MAXELT_gen && valid_elt(cl.noelt)) supprime_elt(cl.noelt);
        return MAXELT_gen;
    }
    if (exec_cote(c->nofo, cl.noelt) != 0) {
        // As a failed linear creation: the element written without its drawing goes.
        supprime_elt(cl.noelt);
        return MAXELT_gen;
    }
    istate[IS_ELEMENT_SUITE] = cl.noelt;
    istate[IS_MODIF_SUITE] = 2;
    pleltgeo_c(c->f1, cl.noelt, 0, 0);
    return cl.noelt;
}

// The walk over the sorted points: chain or baseline dimensions, close points passed over.
void ecrit_rangee(COTATION_AUTO* c, PT_EXT* t, int n, double dist_min)
{
    const double decal = std::fabs(rstate[RS_DECALAGE_COTE]);
    const bool chaine = c->type_pose == 1;
    // iold is the start of the next dimension: it moves along in a chain and stays at 0 for a
    // baseline. idern is the last point dimensioned, against which a baseline judges closeness.
    int iold = 0, idern = 0, btrait_precedent = 0, prem_elt = -1;
    for (int i = 1; i < n; i++) {
        const PT_EXT& s = t[chaine ? iold : idern];
        const double d = std::fabs(le_long(t[i], c->type_cote) - le_long(s, c->type_cote));
        if (d < tolC) continue;
        // A point closer than the tolerance gets no dimension, and in a chain it becomes the new
        // start. With tolerance 5 and points at 0, 3 and 20, a chain writes 3 to 20 and a baseline
        // 0 to 20. Clearing btrait_precedent makes the next chain dimension keep its first
        // extension line, as no dimension ended there.
        if (d < c->tolercot) {
            if (chaine) iold = i;
            btrait_precedent = 0;
            continue;
        }
        const int e = une_cote(c, t[iold], t[i], i, n, btrait_precedent, dist_min, t[0], decal, prem_elt > 0);
        // The undo is prepared once, with the first dimension really made. From then on prem_elt
        // is positive, which also tells une_cote to shift a baseline.
        if (e != MAXELT_gen && prem_elt < 0) {
            prem_elt = e;
            prep_dmoins(c->nofo, CREES, c->f1, e);
        }
        idern = i;
        if (chaine) iold = i;
        btrait_precedent = 1;
    }
}

// Whether the entries from debut to the end of the table are those of a block with at least
// three distinct points; the block's points sorted nearest the row first and thinned.
bool affine_bloc(COTATION_AUTO* c, PT_EXT* t, int debut, int* n)
{
    int nb = *n - debut;
    // Sorting brings coinciding points together, which elimine_pts_confondus needs.
    std::qsort(t + debut, size_t(nb), sizeof(PT_EXT), cmp_min_max);
    elimine_pts_confondus(t + debut, &nb);
    *n = debut + nb;
    if (nb < 3) return false;
    if (c->flag_contour == 1) {
        PT_EXT &p0 = t[debut], &p1 = t[debut + 1];
        const PT_EXT& p2 = t[debut + 2];
        const double d1x = p1.x - p0.x, d1y = p1.y - p0.y, d2x = p2.x - p0.x, d2y = p2.y - p0.y;
        // The contour setting keeps the nearest point and one partner, normally whichever of the
        // next two is farther from it. The second is kept when it lies along the measured axis and
        // the third straight across: measuring x with (0, 0), (10, 0) and (0, 40), the third would
        // give a zero length.
        const bool garde = (c->type_cote == 1 && std::fabs(d1y) < tolC && std::fabs(d2x) < tolC) ||
                           (c->type_cote == 2 && std::fabs(d1x) < tolC && std::fabs(d2y) < tolC) ||
                           d2x * d2x + d2y * d2y < d1x * d1x + d1y * d1y;
        if (!garde) p1 = p2;
        *n = debut + 2;
    }
    return true;
}

}  // namespace

int cote_lin_auto(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    COTATION_AUTO cot;
    initialise_cote_auto(nofo, &cot);
    while (cot.inter == 0 && cot.sortie == 0) traitement_cote_auto(&cot);
    if (cot.inter == 0) {
        cot.inter = creation_cote_auto(&cot);
    } else if (cot.inter != SELECTION) {
        // Leaving at a question drops the selection: no later command takes it over.
        sup_elts_manipes(cot.box.f1, 1);
        // Clearing nofo_select goes with releasing the selection. When initialise_cote_auto itself
        // asks for a selection, this branch is skipped and nofo_select stays set.
        nofo_select = 0;
    }
    if (cot.inter == ANNULE) cot.inter = 0;
    allumefctm(nofo, 15);
    return cot.inter;
}

int initialise_cote_auto(int nofo, COTATION_AUTO* cot)
{
    // Zeroing comes first, as the later calls fill parts of the record and the dialogue relies on
    // inter, sortie, iq and ier starting at 0.
    std::memset(cot, 0, sizeof *cot);
    init_entrees(&cot->entree);
    cot->entree.mire.fen = -1;
    maj_state_cote_auto(cot);
    cot->nofo = nofo;
    cot->numques = 101;
    cot->flag_init = 1;
    cot->f1 = -1;
    cot->nplan_f = -1;
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    initialise_elt_cotation(&cot->elt_ref);
    init_moni_manip(&cot->box);
    int last = 0;
    if (test_manip_valid(&cot->box.f1, &last, &cot->nplan_f) == 0) {
        cot->bmarq = 1;
        if (recup_fenetre_ref() == 0) affecte_fenetre_ref(cot->box.f1);
    } else {
        nofo_select = nofo;
        // A non-zero inter keeps the question loop from starting, so the command returns at once.
        cot->inter = SELECTION;
    }
    return 0;
}

int maj_state_cote_auto(COTATION_AUTO* cot)
{
    cot->nplan_e = istate[IS_PLAN_ACTIF];
    const int v = istate[IS_CAS_COTE_REFERENCE];
    // Settings 2 to 5 become variants 1 to 4; any other value gives -1, meaning that the direction
    // follows from where the row is placed.
    cot->type_cote_saisie = v >= 2 && v <= 5 ? v - 1 : -1;
    // 1 is a chain, 2 a baseline in which the dimensions share their first point.
    cot->type_pose = bstate[BS_POSE_COTE] == 1 ? 2 : 1;
    cot->type_origine = bstate[BS_TYPE_ORIGINE_COTE] + 1;
    const int o = istate[IS_OUVERTURE_COTE];
    cot->flag_ouverture = o == 2 ? 1 : o == 3 ? 2 : 0;
    cot->flag_contour = bstate[BS_CONTOUR_COTE];
    cot->tolercot = rstate[RS_TOLERANCE_COTE];
    return 0;
}

int traitement_cote_auto(COTATION_AUTO* cot)
{
    // Steps 101 and 102 prepare the questions 1 and 2. Each step sets numques itself, and leaving
    // it unchanged repeats the question.
    switch (cot->numques) {
    case 101:
        cot->entree.mire.t = 0;
        cot->numques = 1;
        break;
    case 1:
        question_reference(cot);
        break;
    case 102:
        prepare_mire(cot);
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

int creation_cote_auto(COTATION_AUTO* cot)
{
    auto* table = static_cast<PT_EXT*>(mallocC(PT_EXT_MAX * sizeof(PT_EXT)));
    if (!table) {
        // Nothing is made: the selection stays for another try.
        xerreur(ERR_ALLOCATION);
        affiche_erreur_geo(COT_AUTO_ERR_TABLE);
        nofo_select = 0;
        return cot->inter = cot->nofo;
    }
    maj_state_cote_auto(cot);
    cot->type_cote = cot->type_cote_saisie;
    if (tourne(cot)) {
        // In the turned frame the variants reduce to the plain cases: 3 measures along x and 4
        // along y.
        cot->type_cote = cot->type_cote_saisie == 3 ? 1 : 2;
        if (int err = repere_de_travail(cot)) {
            // The row is not made in a plane that does not see the reference line.
            freeC(table, PT_EXT_MAX * sizeof(PT_EXT));
            affiche_erreur_geo(err);
            nofo_select = 0;
            return cot->inter = cot->nofo;
        }
    } else if (cot->type_cote_saisie == -1) {
        // Must be settled before the points are collected, because min_max is computed across this
        // axis.
        cot->type_cote = determine_cas_cote(cot->cadre_elt, cot->xref, cot->yref) == 1 ? 2 : 1;
    }
    double dist_min = infiniC;
    int n = 0;
    const bool plein = collecte(cot, table, &n, &dist_min);
    if (n > 0) {
        // Duplicates are removed only after the sort, as just neighbours are compared. The first
        // entry of the sorted table is also the common origin of a baseline.
        tri_pts_cote(cot->type_pose, cot->type_origine, cot->type_cote, table, n);
        elimine_pts_confondus(table, &n);
        ecrit_rangee(cot, table, n, dist_min);
    }
    freeC(table, PT_EXT_MAX * sizeof(PT_EXT));
    sup_elts_manipes(cot->box.f1, 0);
    // The overflow is reported only if no other error is held. The row has by then been made from
    // the points that fitted.
    if (cot->ier == 0 && plein) cot->ier = COT_AUTO_ERR_TROP_POINTS;
    affiche_erreur_geo(cot->ier);
    cot->inter = cot->nofo;
    nofo_select = 0;
    return cot->inter;
}

int calc_max_min_elt_select(COTATION_AUTO* cot)
{
    double* c = cot->cadre_elt;
    // The minimum is in entries 0 and 1, the maximum in 3 and 4. If no element contributes, the
    // box stays reversed.
    c[0] = c[1] = infiniC;
    c[3] = c[4] = -infiniC;
    c[2] = c[5] = 0;
    const int plan = istate[IS_PLAN_ACTIF];
    for (int e = 4; !fin_elt(e); e++) {
        if (!l_manip(e) || !valid_elt(e)) continue;
        double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (lit_extrema_eltgeo(p, e) != 0) continue;
        const int type = l_type(e);
        const int nb = type == 1 ? 1 : 2;
        int err = 0;
        const bool projete = validite_projection(plan, l_plan(e), &err);
        // An element that cannot be projected into the active plane does not enlarge the box.
        if (err != 0) continue;
        if (projete) proj_3d(nb, p);
        for (int k = 0; k < nb; k++) {
            c[0] = minimum(c[0], p[3 * k]);
            c[1] = minimum(c[1], p[3 * k + 1]);
            c[3] = maximum(c[3], p[3 * k]);
            c[4] = maximum(c[4], p[3 * k + 1]);
        }
    }
    return 0;
}

int lit_points_entites(COTATION_AUTO* cot, int ind, PT_EXT** tab_pts, int* index_pt, double* dist_min)
{
    const int type = l_type(ind);
    int ni = 0, nj = 0;
    if (type == 1) {
        ni = 1, nj = 1;
    } else if (int_in(type, "2..3,100..103")) {
        ni = 1, nj = 2;
    } else if (type == 6) {
        ni = 1, nj = 1;
    } else if (type >= 200 && type <= 202) {
        ni = 2, nj = 4;
    }
    const bool bloc = type >= 200 && type <= 202;
    PT_EXT* t = *tab_pts;
    const int index_debut = *index_pt;
    for (int i = 0; i < ni; i++) {
        for (int j = 0; j < nj; j++) {
            int modf = bloc ? encode_modificateur_bloc(i, 0, j) : j + 1;
            double p[3] = {0, 0, 0};
            if (type == 6) {
                double f[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
                if (!lit_elt(ind)) return 158;
                l_fca(f);
                // Type 6 contributes its centre, stored from f[6] on, with modifier 0 in place of
                // an end number.
                std::memcpy(p, f + 6, sizeof p);
                modf = 0;
            } else if (int r = point_extrem1elt(0, cot->nplan_e, ind, &modf, p)) {
                return r;
            }
            vers_repere(cot, p);
            PT_EXT& e = t[*index_pt];
            e.indbdd = ind;
            e.modf = int16_t(modf);
            e.typel = int16_t(type);
            e.indbdd2 = -1;
            e.modf2 = 0;
            e.x = p[0], e.y = p[1], e.z = p[2];
            // Signed distance from the point to the row, so the point must already be in the work
            // frame. With yref = 50 a point at y = 20 gives 30, and one at y = 60 gives -10.
            e.min_max = cot->type_cote == 1 ? cot->yref - e.y : cot->xref - e.x;
            if (std::fabs(e.min_max) < std::fabs(*dist_min)) *dist_min = e.min_max;
            // The last slot is written but not counted, so the index stays within the table even
            // if further elements are read. At most PT_EXT_MAX - 1 points are used.
            if (*index_pt + 1 >= PT_EXT_MAX) return 1;
            ++*index_pt;
        }
    }
    // affine_bloc comes early in the condition because it must run for all block types. Only type
    // 201 with opening mode 1 goes on to merge two points.
    if (bloc && affine_bloc(cot, t, index_debut, index_pt) && type == 201 && cot->flag_ouverture == 1) {
        PT_EXT& a = t[index_debut];
        const PT_EXT& b = t[index_debut + 1];
        // The entry becomes the midpoint and keeps both references: (0, 0) and (10, 0) give (5,
        // 0). A second reference other than -1 is what makes traite_typdef answer 9.
        a.x = (a.x + b.x) / 2, a.y = (a.y + b.y) / 2, a.z = (a.z + b.z) / 2;
        a.indbdd2 = b.indbdd;
        a.modf2 = b.modf;
        --*index_pt;
    }
    return 0;
}

int tri_pts_cote(int pose, int origine, int cote, PT_EXT* tab_pts, int nb)
{
    // Descending order is used only for a baseline with the second origin, so that the row starts
    // from the largest coordinate.
    const bool monte = pose == 1 || origine == 1;
    int (*cmp)(const void*, const void*) = cote == 1 ? (monte ? cmp_x : cmp_x_inv) : (monte ? cmp_y : cmp_y_inv);
    std::qsort(tab_pts, size_t(nb), sizeof(PT_EXT), cmp);
    return 0;
}

int cmp_x(const void* a, const void* b)
{
    return compare_axe(static_cast<const PT_EXT*>(a), static_cast<const PT_EXT*>(b), 1, false);
}

int cmp_y(const void* a, const void* b)
{
    return compare_axe(static_cast<const PT_EXT*>(a), static_cast<const PT_EXT*>(b), 2, false);
}

int cmp_x_inv(const void* a, const void* b)
{
    return compare_axe(static_cast<const PT_EXT*>(a), static_cast<const PT_EXT*>(b), 1, true);
}

int cmp_y_inv(const void* a, const void* b)
{
    return compare_axe(static_cast<const PT_EXT*>(a), static_cast<const PT_EXT*>(b), 2, true);
}

// Nearest to the row first. Points at the same distance are ordered by x, y and z, which puts
// coinciding ones side by side.
int cmp_min_max(const void* pa, const void* pb)
{
    const auto* a = static_cast<const PT_EXT*>(pa);
    const auto* b = static_cast<const PT_EXT*>(pb);
    if (std::fabs(a->min_max - b->min_max) >= tolC) return std::fabs(b->min_max) < std::fabs(a->min_max) ? 1 : -1;
    if (int r = compare_tol(a->x, b->x)) return r;
    if (int r = compare_tol(a->y, b->y)) return r;
    return compare_tol(a->z, b->z);
}

int elimine_pts_confondus(PT_EXT* tab_pts, int* nb)
{
    // Of three coinciding points the third stays: the entry after a removal is not compared.
    for (int i = 0; i < *nb - 1; i++) {
        const PT_EXT &a = tab_pts[i], &b = tab_pts[i + 1];
        // z is left out, so points one above the other count as one. The earlier entry stays,
        // which after the sorts used here is the preferred one.
        if (std::fabs(a.x - b.x) < tolC && std::fabs(a.y - b.y) < tolC) {
            std::memmove(tab_pts + i + 1, tab_pts + i + 2, size_t(*nb - i - 2) * sizeof(PT_EXT));
            --*nb;
        }
    }
    return 0;
}

int traite_ligne_attache_superpose(int btrait_precedent, int ind, int index_pt, COTATION_AUTO* cot,
                                   COTATION_LIN* cotlin)
{
    // flag_trait: bit 1 the extension line at the second point, bit 2 at the first.
    if (ind >= index_pt - 2) return 0;
    int32_t& f = cotlin->scot.flag_trait;
    if (cot->type_pose == 1) {
        // The previous dimension of the chain has already drawn the line at the shared point, so
        // the first one is dropped. After a gap btrait_precedent is 0 and it stays. With six
        // points, the dimensions ending at indices 4 and 5 are left untouched.
        if (btrait_precedent == 1) f &= ~2;
    } else if (cot->type_origine == 1) {
        f &= ~2;
    } else {
        f &= ~1;
    }
    return 0;
}

int rotation_repere(int sens, double* ptcentre, double alpha, double* poi)
{
    rotat2d(ptcentre, sens == 1 ? alpha : -alpha, 1, poi);
    return 0;
}

int calcul_angle_rota(double* elt, double* alpha)
{
    // Turns the line onto the x axis by a quarter turn at most, without regard to its sense. A
    // line at 3π/4 gives π/4 and ends up pointing along -x; one at 7π/4 also gives π/4 and points
    // along +x.
    const double a = angle(elt[3] - elt[0], elt[4] - elt[1]);
    if (a >= 3 * M_PI / 2)
        *alpha = 2 * M_PI - a;
    else if (a >= M_PI / 2)
        *alpha = M_PI - a;
    else
        *alpha = -a;
    return 0;
}

int determine_cas_cote(double* cad, double xref, double yref)
{
    const double cx = (cad[0] + cad[3]) / 2, cy = (cad[1] + cad[4]) / 2;
    const double d1x = cad[3] - cx, d1y = cad[4] - cy, d2x = cad[0] - cx, d2y = cad[4] - cy;
    const double px = xref - cx, py = yref - cy;
    // Cross products with the two diagonals of the box; equal signs mean the position is to the
    // left or right. For a box from (0, 0) to (10, 4), position (20, 2) gives -30 and -30, so 1;
    // (5, 10) gives 40 and -40, so 0. A position on a diagonal gives 0.
    const double s1 = d1x * py - d1y * px, s2 = d2x * py - d2y * px;
    return s1 * s2 > 0 ? 1 : 0;
}

int traite_typdef(PT_EXT pt)
{
    if (pt.typel == 1) return 2;
    if (pt.typel == 6) return 4;
    // indbdd2 is set only for a merged midpoint, so other points of type 201 fall through to 6.
    if (pt.typel == 201 && pt.indbdd2 != -1) return 9;
    return 6;
}

int trace_point(PT_EXT pt, int flag)
{
    init_attribut_tracer();
    // Despite its name, couleur holds the trace mode, which is forced to 1 for this point and put
    // back afterwards.
    const int couleur = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = 1;
    istate[IS_ATTR_COULEUR] = flag ? 20 : 18;
    double p[3] = {pt.x, pt.y, pt.z};
    char vide[1] = "";
    plelement(1, 0, 1, p, vide);
    istate[IS_MODE_TRACE] = couleur;
    return 0;
}
