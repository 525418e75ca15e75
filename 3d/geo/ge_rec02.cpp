// Rectangle and oblong commands: the entry shared by creation and modification, the two-corner,
// centred and three-point monitors, the finishing step, the panel handler, the state functions
// and the canonical forms.
#include "ge_rec.h"

#include <cmath>
#include <cstring>

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_prj.h"
#include "ge_lim.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Panel item kinds. maj_state_rect_oblo receives its kinds numbered one lower: 1, 2 and 3 for the
// same three.
constexpr int BOOL = 2, ENTIER = 3, REEL = 4;

// Set only while rectanglemodif runs the entry: panel changes are stored without side effects.
unsigned char modification_en_cours = 0;

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// One point of a monitor with its references, mode and typed values.
struct POINT_SAISI {
    // Working coordinates, which may be projected into another plane before the end; val keeps the
    // typed values as entered. nbval above 0 tells that the point was typed.
    double pt[3] = {0, 0, 0};
    int plan = -1;
    // Here -1 means no reference, whereas the stored triplets use MAXELT_gen. ecrit_rectanglegeom
    // accepts both.
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    int mode = 0;
    int nbval = 0;
    double val[NB_VAL_ENTREE] = {0};
    // Drops the references only; the coordinates, mode and typed values stay.
    void sans_refs() { p0 = p1 = -1, m0 = m1 = 0; }
};

// The step machine shared by the monitors.
struct PAS {
    // numques is the current step, and tq holds the steps to return to. From step 1, empile(2)
    // then empile(3) leaves 1 and 2 in tq, and depile goes back to 2.
    int numques = 1, tq[10] = {0}, i = 0;
    void empile(int suivante)
    {
        // With a full stack the step still changes, but the one being left is not remembered.
        if (i < 10) tq[i++] = numques;
        numques = suivante;
    }
    void depile()
    {
        if (i > 0) numques = tq[--i];
    }
    void premier() { i = 0, numques = 1; }
};

// One input: the answer, the window, the cursor point and the typed values.
struct SAISIE {
    // r is 0 when there is something to read; RETOUR asks to go back, and other values end the
    // monitor. fen at 0 or below means no window was picked, and nb counts the typed values.
    int r = 0, fen = 0, nb = 0;
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
};

// Routine 0 or 1 can return typed values; any other leaves nb at 0, so the caller must rely on the
// window pick. troisieme only changes how the flying input mask is set up.
SAISIE demande(int routine, int message, int nofo, PARAM_MIRE* mire, bool masque, bool troisieme = false)
{
    SAISIE s;
    if (masque) {
        if (troisieme)
            init_mask_flying_enculator(nofo, 1, 1, 0, 0, 1);
        else
            init_mask_flying_enculator(nofo, 1, 0, -1, 0, 1);
    }
    switch (routine) {
    case 0: s.r = entreedvnm(message, 0, mire, &s.fen, &s.x, &s.y, s.val, &s.nb); break;
    case 1: s.r = entreedvn(message, 0, mire, &s.fen, &s.x, &s.y, s.val, &s.nb); break;
    default: s.r = entreed(message, 0, mire, &s.fen, &s.x, &s.y); break;
    }
    // The mask is taken down before the answer is looked at, so it goes away on every outcome,
    // including a cancel.
    if (masque) annule_mask_flying_enculator();
    return s;
}

// A pick or typed values into point q (the two-corner and centred monitors); chosen: the plane
// fixed so far. false to ask again.
bool lit_point(const SAISIE& s, int e, int* chosen, POINT_SAISI* q)
{
    int w = s.fen, wplan = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&w, &wplan);
    // The work is done on a local point and copied to *q at the very end, so a refused input
    // leaves the caller's point as it was.
    POINT_SAISI n;
    n.nbval = s.nb;
    std::memcpy(n.val, s.val, sizeof n.val);
    int kind = 0;
    if (!commun_point(bstate[BS_ATTACHE], s.fen, e, s.x, s.y, n.nbval, n.val, n.pt, &n.plan, &n.p0, &n.m0,
                      &n.p1, &n.m1, &n.mode, &kind))
        return false;
    // Modes 3 and 4 become a free point of mode 0, placed by point_planref and attached to the
    // plane that it returns, if any. This keeps 3 and 4 out of typdef, since point_mode would
    // refuse them.
    if (n.mode == 3 || n.mode == 4) {
        n.mode = 0;
        int ref = -1;
        // The plane table may be null; the active plane then stands in for that of the window.
        const int fplan = s.fen > 0 && np ? np[s.fen] : istate[IS_PLAN_ACTIF];
        double dst[3];
        point_planref(bstate[BS_OUI_3D], fplan, n.pt, dst, &ref);
        copie3(n.pt, dst);
        if (ref >= 0) n.plan = ref;
    }
    // The plane of this point is checked against the one fixed by earlier points, and chosen is
    // passed by address so that it can be updated for the next ones.
    if (!filtre_plan(n.mode, &n.plan, wplan, chosen)) return false;
    if (n.mode == 0 || n.mode == 1) {
        // A free or typed point refers to its plane's element. point_mode adds the first three
        // values of this reference when the record is recomputed.
        n.p0 = lire_pos_pla(n.plan);
        n.m0 = 0;
    }
    *q = n;
    return true;
}

// The point of q as a record stores it: its typed values when it was typed.
const double* point_stocke(const POINT_SAISI& q) { return q.nbval > 0 ? q.val : q.pt; }

// q into plane plan when the conversion is possible.
void projette(POINT_SAISI* q, int plan, double* pt)
{
    int err = 0;
    // proj_3d is given no plane, so it depends on the validite_projection call just before it; the
    // two must stay together. When the conversion is refused, pt keeps its coordinates.
    if (q->plan >= 0 && validite_projection(plan, q->plan, &err)) proj_3d(1, pt);
}

// The working copy of a point as the recomputation reads it: a mode 0 or 1 point through the
// plane's coefficients (typed values in their own mode), any other as it stands.
void copie_travail(const POINT_SAISI& q, double c1, double c2, double* out)
{
    copie3(out, q.pt);
    if (q.mode != 0 && q.mode != 1) return;
    double v[3];
    copie3(v, point_stocke(q));
    // A picked point has no typed form, so it goes through as mode 0 even if q says otherwise.
    point_sanselt(1, q.nbval > 0 ? q.mode : 0, c1, c2, v, out);
}

// The end of the two-corner and centred monitors: the record written and recomputed, then the
// finishing step; a failed new element and what follows it are removed. 0 or the error.
int fin_deux_points(int a, int e, int fen, int typdef, int type, int plan, const POINT_SAISI& q1,
                    const POINT_SAISI& q2, int elt_val, double valeur)
{
    int nouveau = 1, elt = MAXELT_gen;
    if (est_elt(e)) {
        nouveau = 0;
        elt = e;
        // The old shape is drawn in trace mode -4 while its points are still stored. After the
        // record is rewritten and recomputed, they would be gone.
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fen, e, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    // Read before anything is written: on failure, all elements from this number on belong to this
    // run and can be removed.
    const int premier = dernier_elt() + 1;
    const int niveau = fen >= 1 && nn ? nn[fen] : 0;
    int r = ecrit_rectanglegeom(nouveau, typdef, type, istate[IS_TRAIT], istate[IS_COUCHE], niveau, istate[IS_GROUPE],
                                istate[IS_COULEUR], plan, bstate[BS_ALTITUDE], rstate[RS_ALTITUDE], q1.p0, q1.p1, q2.p0, q2.p1,
                                elt_val, q1.m0, q1.m1, q2.m0, q2.m1, point_stocke(q1),
                                point_stocke(q2), valeur, &elt);
    if (!r) r = exec_rectanglegeom(223, elt);
    if (!r) r = finition_rectangle_oblong(nouveau, a, fen, elt);
    if (r) {
        // Only a new element is removed. An existing one stays in the base, with whatever the
        // writer had already put in its record.
        if (nouveau)
            for (int n = premier; !fin_elt(n); n++) supprime_elt(n);
        // Errors below 1, such as -30003, go to xerreur; positive ones, such as 71 or 158, are
        // message numbers for dispe.
        if (r < 1)
            xerreur(r);
        else
            dispe(r, 0, 0);
    }
    return r;
}

// The two-corner monitor: two corners (rectangle) or the two half-circle centres (oblong), then
// the direction or the radius.
int rectanglemoni(int a, int e)
{
    // Any other code runs the oblong variant, where the two points are half-circle centres and
    // valeur is a radius instead of an angle.
    const bool rect = a == 224 || a == 9071;
    PAS pas;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int chosen = -1, elt_val = MAXELT_gen, fen = 0, digits = 0;
    POINT_SAISI q1, q2, q3;
    double valeur = 0;
    bool valeur_pick = false;
    int inter = 0;
    while (!inter && pas.numques != 99) {
        if (pas.numques == 1 || pas.numques == 2) {
            const bool second = pas.numques == 2;
            mire.t = second ? 192 : 100;
            mire.fen = second ? q1.plan : chosen;
            if (second) copie3(mire.e1, q1.pt);
            const double gx = rstate[RS_ORIGINE_GRILLE_X], gy = rstate[RS_ORIGINE_GRILLE_Y];
            // While the second point is being entered, the grid starts at the first one. The old
            // origin is put back right after the input, before any continue or break can skip it.
            if (second) rstate[RS_ORIGINE_GRILLE_X] = q1.pt[0], rstate[RS_ORIGINE_GRILLE_Y] = q1.pt[1];
            SAISIE s = demande(0, second ? 247 : 246, a, &mire, true);
            if (second) rstate[RS_ORIGINE_GRILLE_X] = gx, rstate[RS_ORIGINE_GRILLE_Y] = gy;
            // Going back from either of these steps restarts at the first point.
            if (s.r == RETOUR) {
                digits = 0;
                pas.premier();
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            if (s.fen <= 0 && s.nb == 0) continue;
            POINT_SAISI q;
            if (!lit_point(s, e, &chosen, &q)) continue;
            if (!second) {
                q1 = q;
                fen = s.fen;
                pas.empile(2);
                continue;
            }
            // With the grid shift on, typed values are offsets that have not been added yet, so
            // comparing the two points here would mean nothing for them.
            if (!bstate[BS_DECALAGE_ORIGINE_GRILLE] && test_pts_confondu(q1.pt, q.pt)) {
                dispe(66, 0, 0);
                continue;
            }
            // Typed values become absolute by adding the first point: (20, 10) after (100, 50)
            // gives (120, 60). Both pt and val move, because the record stores val and the preview
            // uses pt.
            if (bstate[BS_DECALAGE_ORIGINE_GRILLE] && q.nbval > 0) {
                const double* o = q1.nbval > 0 ? q1.val : q1.pt;
                const double dx = o[0], dy = o[1];
                q.pt[0] += dx, q.pt[1] += dy;
                q.val[0] += dx, q.val[1] += dy;
            }
            q2 = q;
            if (s.fen > 0) fen = s.fen;
            // One decimal digit per mode: modes 2 and 6 give 26, stored as typdef 3226, which
            // exec_rectanglegeom splits again.
            digits = 10 * q1.mode + q2.mode;
            pas.empile(3);
        } else {
            // Cleared on each pass, so a reference or pick from a refused attempt cannot reach the
            // record.
            valeur_pick = false;
            elt_val = MAXELT_gen;
            if (rect && bstate[BS_ANGLE_RECT_IMPOSE]) {
                valeur = rstate[RS_ANGLE_RECTANGLE];
                pas.empile(99);
                continue;
            }
            if (!rect && bstate[BS_LONGUEUR2_RECT_IMPOSEE]) {
                // The panel holds the full width of the oblong and the record its radius: 20
                // becomes 10.
                valeur = rstate[RS_LONGUEUR2_RECTANGLE] / 2;
                pas.empile(99);
                continue;
            }
            mire.t = 132;
            copie3(mire.e1, q1.pt);
            copie3(mire.e1 + 3, q2.pt);
            mire.e2[0] = rect ? 9 : 19;
            int err = 0;
            // Both points must be in one plane for the cursor preview: the chosen plane if there
            // is one, else that of the second point, else that of the first. Only the copies in
            // mire.e1 are projected.
            if (chosen >= 0) {
                mire.fen = chosen;
                if (q1.plan >= 0 && validite_projection(chosen, q1.plan, &err)) proj_3d(1, mire.e1);
                if (q2.plan >= 0 && validite_projection(chosen, q2.plan, &err)) proj_3d(1, mire.e1 + 3);
            } else if (q2.plan >= 0) {
                mire.fen = q2.plan;
                if (q1.plan >= 0 && q1.plan != q2.plan && validite_projection(q2.plan, q1.plan, &err))
                    proj_3d(1, mire.e1);
            } else {
                mire.fen = q1.plan;
            }
            SAISIE s = demande(0, rect ? 49 : 327, a, &mire, true, true);
            if (s.r == RETOUR) {
                // The restart goes to step 1, not step 2, so neither point may keep a reference.
                q1.sans_refs();
                q2.sans_refs();
                pas.premier();
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            if (s.nb > 0) {
                // A typed value is stored unchanged: degrees for a rectangle, a radius for an
                // oblong. exec_rectanglegeom makes the conversion to radians.
                valeur = s.val[0];
                pas.empile(99);
                continue;
            }
            if (s.fen <= 0) continue;
            POINT_SAISI q;
            int type = 0, kind = 0;
            point_digit(0, 1, s.fen, e, s.x, s.y, q.pt, &q.plan, &q.p0, &q.m0, &q.p1, &q.m1, &type, &kind);
            if (kind != 0 && kind != 1) continue;
            if (!filtre_plan(kind == 0 ? 0 : 6, &q.plan, istate[IS_PLAN_ACTIF], &chosen)) continue;
            if (kind == 1) {
                // The direction of a rectangle can come from element types 2 and 5, the radius of
                // an oblong from types 3 and 6. Other elements are refused and the question is
                // asked again.
                const bool ok = rect ? (type == 2 || type == 5) : (type == 3 || type == 6);
                if (!ok) continue;
                // With this reference in the record, exec_rectanglegeom reads the value from the
                // element at each recomputation and ignores the valeur computed below.
                elt_val = q.p0;
            }
            q.mode = kind == 0 ? 0 : 6;
            q3 = q;
            valeur_pick = true;
            pas.empile(99);
        }
    }
    if (inter) return inter;
    // Step 99: the element in the current plane.
    int w = fen, plan = istate[IS_PLAN_ACTIF];
    caracteristiques_plan_fenetre(&w, &plan);
    if (fen <= 0) fen = w;
    // The plane is read again after caracteristiques_plan_fenetre, so the points and the record
    // use the active plane and not the value returned in plan.
    plan = istate[IS_PLAN_ACTIF];
    projette(&q1, plan, q1.pt);
    projette(&q2, plan, q2.pt);
    if (valeur_pick) {
        projette(&q3, plan, q3.pt);
        double c1 = 1, c2 = 1;
        lire_coe_pla(plan, &c1, &c2);
        double w1[3], w2[3], w3[3];
        // The angle or radius is measured on points converted the way exec_rectanglegeom will
        // convert them, not on the raw coordinates.
        copie_travail(q1, c1, c2, w1);
        copie_travail(q3, c1, c2, w3);
        copie3(w2, q2.pt);
        if (!rect) copie_travail(q2, c1, c2, w2);
        if (rect) {
            valeur = angle(w3[0] - w1[0], w3[1] - w1[1]) * 180 / piC;
        } else {
            double u[3];
            // u is the unit direction between the two centres. It does not exist when they
            // coincide, and the command then ends with message 100 before anything is written.
            if (!vect_norme_2d(w1, w2, u)) {
                dispe(100, 0, 0);
                return a;
            }
            // Distance from the third point to the axis: with w1 (0, 0), u (1, 0) and w3 (7, 4),
            // |7 * 0 - 4 * 1| gives a radius of 4.
            valeur = std::fabs((w3[0] - w1[0]) * u[1] - (w3[1] - w1[1]) * u[0]);
        }
    }
    // A modified element keeps its type, whatever command was used to reach it.
    const int type = est_elt(e) ? l_type(e) : rect ? 9 : 19;
    const int r = fin_deux_points(a, e, fen, 3200 + digits, type, plan, q1, q2, elt_val, valeur);
    // fin_deux_points has already shown the error, so 0 only ends the command; on success the
    // function code comes back.
    return r ? 0 : a;
}

// The centred monitor: the centre, then direction and both side lengths (from the panel).
int rectanglemoni_simple(int a, int e)
{
    const bool rect = a == 267;
    PAS pas;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int chosen = -1, fen = 0, digits = 0, inter = 0;
    POINT_SAISI p;
    double theta = 0, L1 = 0, L2 = 0;
    while (!inter && pas.numques != 99) {
        mire.t = 100;
        mire.fen = chosen;
        if (pas.numques == 1) {
            SAISIE s = demande(0, 227, a, &mire, true);
            if (s.r == RETOUR) {
                digits = 0;
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            if (s.fen <= 0 && s.nb == 0) continue;
            if (!lit_point(s, e, &chosen, &p)) continue;
            fen = s.fen;
            // The units digit stays 0 because the second point is computed below and stored as a
            // mode 0 point, not picked.
            digits = 10 * p.mode;
            pas.empile(2);
        } else {
            // creation_modif_rectangle_oblong turns the three switches on before calling, so this
            // is the usual way through. If one of them is switched off meanwhile, all three values
            // are asked for together.
            if (bstate[BS_LONGUEUR1_RECT_IMPOSEE] && bstate[BS_LONGUEUR2_RECT_IMPOSEE] && bstate[BS_ANGLE_RECT_IMPOSE]) {
                theta = rstate[RS_ANGLE_RECTANGLE], L1 = rstate[RS_LONGUEUR1_RECTANGLE], L2 = rstate[RS_LONGUEUR2_RECTANGLE];
                pas.empile(99);
                continue;
            }
            SAISIE s = demande(0, 936, a, &mire, false);
            if (s.r == RETOUR) {
                pas.premier();
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            // The answer must hold exactly the angle in degrees, the first length and the second
            // length, in that order.
            if (s.nb != 3) {
                dispe(99, 0, 0);
                continue;
            }
            theta = s.val[0], L1 = s.val[1], L2 = s.val[2];
            pas.empile(99);
        }
    }
    if (inter) return inter;
    int w = fen, plan = istate[IS_PLAN_ACTIF];
    caracteristiques_plan_fenetre(&w, &plan);
    if (fen <= 0) fen = w;
    plan = istate[IS_PLAN_ACTIF];
    projette(&p, plan, p.pt);
    const double t = theta * piC / 180, c = std::cos(t), s = std::sin(t);
    // Turns an offset by theta and adds it to the centre. With theta 90, centre (0, 0) and offset
    // (4, 2), the result is (-2, 4).
    auto tourne = [&](double x, double y, double* out) {
        out[0] = p.pt[0] + c * x - s * y;
        out[1] = p.pt[1] + s * x + c * y;
        out[2] = p.pt[2];
    };
    POINT_SAISI k1;
    double K2[3], Q[3];
    // The record needs only the centre and this one point, a corner or a half-circle centre.
    // exec_rectanglegeom finds the opposite one by mirroring it through the centre.
    if (rect)
        tourne(L1 / 2, L2 / 2, k1.pt);
    else
        tourne(L1 / 2, 0, k1.pt);
    tourne(L1 / 2, -L2 / 2, K2);
    tourne(-L1 / 2, -L2 / 2, Q);
    k1.plan = plan;
    if (p.mode == 0 || p.mode == 1) {
        double c1 = 1, c2 = 1;
        lire_coe_pla(plan, &c1, &c2);
        double v[3];
        copie3(v, Q);
        point_sanselt(1, 0, c1, c2, v, Q);
    }
    const double valeur = rect ? angle(K2[0] - Q[0], K2[1] - Q[1]) * 180 / piC : L2 / 2;
    const int type = est_elt(e) ? l_type(e) : rect ? 9 : 19;
    const int r = fin_deux_points(a, e, fen, 3700 + digits, type, plan, p, k1, MAXELT_gen, valeur);
    return r ? 0 : a;
}

// A pick of the three-point monitor into t; false to ask again.
bool pick_triplet(const SAISIE& s, TRIPLET* t, double* pt, int* plan)
{
    init_triplet(t);
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, kind = 0;
    *plan = -1;
    if (!point_digit(bstate[BS_ATTACHE], 0, s.fen, MAXELT_gen, s.x, s.y, pt, plan, &p0, &m0, &p1, &m1,
                     &type, &kind))
        return false;
    // point_digit reports a missing reference as a negative number, but rafraichit tests against
    // MAXELT_gen. A negative one left here would read as an element.
    t->p0 = p0 < 0 ? MAXELT_gen : p0;
    t->m0 = m0;
    t->p1 = p1 < 0 ? MAXELT_gen : p1;
    t->m1 = m1;
    copie3(t->pt, pt);
    return true;
}

void marque(int fen, int plan, const double* pt)
{
    istate[IS_ATTR_COULEUR] = 7;
    init_attribut_tracer();
    double p[3];
    // The drawing call gets its own copy, so the caller's constant point cannot be changed.
    copie3(p, pt);
    plinter_3d(3, fen, plan, p);
}

// The three-point monitor: first corner, a point on (or the direction of) the first side, then
// the height.
int rectanglemoni_new(int a, int e)
{
    // Step 1 asks for the first corner. Step 2 takes the end of the first side, or step 4 just its
    // direction when the length is imposed, and steps 3 and 5 ask for the height.
    const bool rect = a == 294 || a == 9071;
    PAS pas;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    TRIPLET t[3];
    for (auto& x : t) init_triplet(&x);
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0}, L = 0;
    int plan0 = -1, plan1 = -1, fen = 0, option = 0, w = 0, h = 0, inter = 0;
    bool fini = false;
    while (!inter && !fini) {
        const int q = pas.numques;
        if (q == 1) {
            mire.t = 0;
            SAISIE s = demande(0, 229, a, &mire, true);
            if (s.r == RETOUR) continue;
            if (s.r) {
                inter = s.r;
                break;
            }
            if (s.fen <= 0 && s.nb == 0) continue;
            // Going back to step 1 may leave triplets from an earlier pass; all three are reset so
            // that no old reference stays.
            for (auto& x : t) init_triplet(&x);
            if (s.nb > 0) {
                if (s.nb < 2) continue;
                // Two typed values take the current altitude as height; a single one is not enough
                // for a point and the question is asked again.
                p0[0] = s.val[0], p0[1] = s.val[1], p0[2] = s.nb == 2 ? rstate[RS_ALTITUDE] : s.val[2];
                plan0 = istate[IS_PLAN_ACTIF];
                copie3(t[0].pt, p0);
            } else if (!pick_triplet(s, &t[0], p0, &plan0)) {
                continue;
            }
            if (s.fen > 0) fen = s.fen;
            marque(fen, plan0, p0);
            option = 0;
            // The altitude switch is frozen in option at the first corner. The cursor preview and
            // the record both use option, so a later change of the switch has no effect on this
            // element.
            encode_modalt(0, bstate[BS_ALTITUDE], &option);
            pas.empile(bstate[BS_LONGUEUR1_RECT_IMPOSEE] ? 4 : 2);
        } else if (q == 2 || q == 4) {
            mire.t = 127;
            mire.fen = plan0;
            copie3(mire.e1, p0);
            const double gx = rstate[RS_ORIGINE_GRILLE_X], gy = rstate[RS_ORIGINE_GRILLE_Y];
            if (q == 2) rstate[RS_ORIGINE_GRILLE_X] = p0[0], rstate[RS_ORIGINE_GRILLE_Y] = p0[1];
            SAISIE s = demande(q == 2 ? 0 : 2, q == 2 ? 229 : 494, a, &mire, true);
            if (q == 2) rstate[RS_ORIGINE_GRILLE_X] = gx, rstate[RS_ORIGINE_GRILLE_Y] = gy;
            if (s.r == RETOUR) {
                pas.depile();
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            // Step 4 wants a pick, since its input routine returns no typed values.
            if (s.fen <= 0 && (q == 4 || s.nb == 0)) continue;
            TRIPLET n;
            init_triplet(&n);
            double pt[3];
            int pl = -1;
            if (q == 2 && s.nb > 0) {
                if (s.nb < 2) continue;
                pt[0] = s.val[0], pt[1] = s.val[1], pt[2] = s.nb == 2 ? rstate[RS_ALTITUDE] : s.val[2];
                if (bstate[BS_DECALAGE_ORIGINE_GRILLE] && !bstate[BS_LONGUEUR2_RECT_IMPOSEE]) pt[0] += p0[0], pt[1] += p0[1];
                pl = istate[IS_PLAN_ACTIF];
                copie3(n.pt, pt);
            } else if (!pick_triplet(s, &n, pt, &pl)) {
                continue;
            }
            // With the grid shift on, a coincident point gets through. If the length is measured,
            // it is then 0 and exec_rectanglegeom_new answers 358.
            if (test_pts_confondu(p0, pt) && !bstate[BS_DECALAGE_ORIGINE_GRILLE]) {
                dispe(49, 0, 0);
                continue;
            }
            t[1] = n;
            copie3(p1, pt);
            plan1 = pl;
            marque(s.fen > 0 ? s.fen : fen, plan1, p1);
            // w and h become the last two digits of typdef: 0 for a measured size, 4 for an
            // imposed one.
            if (q == 2)
                L = dist_2pts_2d(p0, p1), w = 0;
            else
                L = rstate[RS_LONGUEUR1_RECTANGLE], w = 4;
            if (bstate[BS_LONGUEUR2_RECT_IMPOSEE]) {
                init_triplet(&t[2]);
                // An imposed height needs no third point, so the first coordinate of the triplet
                // carries the number itself. exec_rectanglegeom_new reads it there when h is 4.
                t[2].pt[0] = rstate[RS_LONGUEUR2_RECTANGLE];
                h = 4;
                fini = true;
            } else {
                // Steps 3 and 5 run the same code; the stack is what brings a return back to step
                // 2 or step 4.
                pas.empile(q == 2 ? 3 : 5);
            }
        } else {
            mire.t = 221;
            copie3(mire.e1, p0);
            copie3(mire.e1 + 3, p1);
            mire.e1[6] = L;
            mire.e2[0] = rect ? 9 : 19;
            // infiniC tells the cursor preview that there is no imposed altitude.
            mire.e3[7] = decode_modalt(0, option) ? rstate[RS_ALTITUDE] : infiniC;
            SAISIE s = demande(1, 852, a, &mire, true);
            if (s.r == RETOUR) {
                pas.depile();
                continue;
            }
            if (s.r) {
                inter = s.r;
                break;
            }
            if (s.nb > 0) {
                // A typed height may be negative: exec_rectanglegeom_new then builds the shape on
                // the other side of the first side.
                t[2].pt[0] = s.val[0];
                h = 4;
            } else {
                if (s.fen <= 0) continue;
                double pt[3];
                int pl = -1;
                if (!pick_triplet(s, &t[2], pt, &pl)) continue;
                h = 0;
            }
            // The switch is read again after the last input and replaces the choice made at step 2
            // or 4. With w 0 the stored L has no effect, because the recomputation measures the
            // first side again.
            w = bstate[BS_LONGUEUR1_RECT_IMPOSEE] ? 4 : 0;
            L = rstate[RS_LONGUEUR1_RECTANGLE];
            fini = true;
        }
    }
    if (inter) return inter;
    // For example, a measured length with an imposed height gives 3440, and both imposed give
    // 3444.
    const int typdef = 3400 + 10 * h + w;
    // exec_rectanglegeom_new saves this height before refreshing the first point and uses it when
    // option asks for the altitude. A first corner without references has this height in either
    // case.
    t[0].pt[2] = rstate[RS_ALTITUDE];
    const int type = rect ? 9 : 19;
    int nouveau = 1, elt = MAXELT_gen;
    if (est_elt(e)) {
        nouveau = 0;
        elt = e;
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fen, e, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    const int premier = dernier_elt() + 1;
    int r = ecrit_rectanglegeom_new(nouveau, typdef, type, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU],
                                    istate[IS_GROUPE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], option, t[0], t[1], t[2], L,
                                    &elt);
    if (!r) r = exec_rectanglegeom_new(289, elt);
    if (!r) r = finition_rectangle_oblong(nouveau, a, fen, elt);
    if (r) {
        if (nouveau)
            for (int n = premier; !fin_elt(n); n++) supprime_elt(n);
        if (r < 1)
            xerreur(r);
        else
            dispe(r, 0, 0);
        return 0;
    }
    return a;
}

// The items that the entry turns on for its monitor, saved and put back after it.
struct SAUVE_BOOL {
    int item, valeur;
};

void pose_bool(int item, int v)
{
    // Written straight into the state, not through maj_state_rect_oblo, so forcing a switch
    // neither activates fields nor asks for a new function.
    bstate[item] = v;
    reaffiche_un_item_panels(BOOL, item);
}

// Next function code after a stored change.
int suivant(int f) { return f == 224 || f == 294 || f == 267 ? 224 : f == 9050 ? 0 : 228; }

void active(int genre, int item, int on) { change_activite_un_item_panels(genre, item, on); }

// Each switch goes with its value field: 138 with 142, 139 with 143, 362 with 221. The three-point
// functions open both lengths, 224 only the angle, 228 only the second length and the centred ones
// everything; other functions leave the panel alone.
void active_mode(int f)
{
    struct Ligne {
        int a138, a142, a139, a143, a362, a221;
    };
    Ligne l;
    if (f == 294 || f == 299)
        l = {1, 1, 1, 1, 0, 0};
    else if (f == 224)
        l = {0, 0, 0, 0, 1, 1};
    else if (f == 228)
        l = {0, 0, 1, 1, 0, 0};
    else if (f == 267 || f == 268)
        l = {1, 1, 1, 1, 1, 1};
    else
        return;
    active(BOOL, 138, l.a138);
    active(REEL, 142, l.a142);
    active(BOOL, 139, l.a139);
    active(REEL, 143, l.a143);
    active(BOOL, 362, l.a362);
    active(REEL, 221, l.a221);
}

}  // namespace

// MAXELT_gen fails est_elt in the monitors, which makes them create an element instead of
// modifying one.
int rectanglegeom(int nofo, int) { return creation_modif_rectangle_oblong(nofo, MAXELT_gen); }

int creation_modif_rectangle_oblong(int c, int e)
{
    allumefctm(c, istate[IS_COULEUR_FONCTION]);
    const int mode = istate[IS_GENRE_RECTANGLE];
    int courant;
    // Kind 1 selects the three-point monitor and 3 the centred one; any other value runs the
    // two-corner monitor.
    if (c == 224)
        courant = mode == 1 ? 294 : mode == 3 ? 267 : 224;
    else
        courant = mode == 1 ? 299 : mode == 3 ? 268 : 228;
    // Must come before maj_state_rect_oblo, which looks up the current function to decide which
    // fields to open.
    set_nofo_courant(courant);
    if (!modification_en_cours) active(ENTIER, 232, 1);
    int inutile = 0;
    char vide[1] = "";
    maj_state_rect_oblo(2, 232, mode, 0.0, vide, 0, &inutile);
    int r;
    // The switches are saved before a monitor forces them. The monitors end by returning, so the
    // restore in each branch below runs after a cancel or an error too.
    const SAUVE_BOOL sauve[3] = {{138, bstate[BS_LONGUEUR1_RECT_IMPOSEE]}, {139, bstate[BS_LONGUEUR2_RECT_IMPOSEE]}, {362, bstate[BS_ANGLE_RECT_IMPOSE]}};
    if (mode == 3) {
        for (const auto& s : sauve) pose_bool(s.item, 1);
        r = rectanglemoni_simple(courant, e);
        if (r == 267) r = 224;
        if (r == 268) r = 228;
        for (const auto& s : sauve) pose_bool(s.item, s.valeur);
    } else if (mode == 1) {
        pose_bool(362, 0);
        r = rectanglemoni_new(courant, e);
        if (r == 294) r = 224;
        if (r == 299) r = 228;
        pose_bool(362, sauve[2].valeur);
    } else if (courant == 224) {
        // A switch left on here would make no sense for two corners, which already fix the size;
        // the angle switch stays as the user set it and can skip the third question.
        pose_bool(138, 0);
        pose_bool(139, 0);
        r = rectanglemoni(224, e);
        pose_bool(138, sauve[0].valeur);
        pose_bool(139, sauve[1].valeur);
    } else {
        pose_bool(138, 0);
        pose_bool(362, 0);
        r = rectanglemoni(228, e);
        pose_bool(138, sauve[0].valeur);
        pose_bool(362, sauve[2].valeur);
    }
    allumefctm(c, 15);
    // A cancel becomes 0, and other answers go back to the caller unchanged.
    return r == ANNULE ? 0 : r;
}

int finition_rectangle_oblong(int nouveau, int, int fen, int e)
{
    const bool rect = l_type(e) == 9;
    const int u = rect ? 224 : 228;
    // An element being modified is never split: the undo of a creation would remove it.
    if (!bstate[BS_RECT_DECOMPOSE] || !nouveau) {
        if (nouveau) prep_dmoins(u, 150, fen, e);
        pleltgeo_c(fen, e, 1, 1);
        return 0;
    }
    // Four consecutive definition codes, one per side: 3270 to 3273 for a rectangle, 3274 to 3277
    // for an oblong.
    const int base = rect ? 3270 : 3274;
    const int premier = dernier_elt() + 1;
    int r = 0;
    for (int i = 0; i < 4 && !r; i++) {
        int piece = MAXELT_gen;
        // Each piece is defined from e, so e must exist, already recomputed, until the last piece
        // is done.
        r = ecrit_illim_2_lim(base + i, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                              istate[IS_PLAN_ACTIF], e, bstate[BS_ALTITUDE], rstate[RS_ALTITUDE], &piece);
        if (!r) r = exec_illim_lim(246, piece);
    }
    if (r) {
        // Every piece of the run goes, not only the one that failed.
        for (int n = premier; !fin_elt(n); n++) supprime_elt(n);
        // The outline e itself is left in place; the caller sees the error and removes it with its
        // own loop.
        return r;
    }
    prep_dmoins(u, 150, fen, e);
    // Counts on the pieces being numbered right after e. They are drawn first, and the outline
    // leaves the base last.
    for (int n = e + 1; !fin_elt(n); n++) pleltgeo_c(fen, n, 0, 0);
    sup_bdd_elt(e);
    return 0;
}

// Runs the creation entry on an existing element, with the panel set for it. The user's drawing
// kind is saved first and put back at the end, and its selector, item 232, is locked in between
// because the record decides the monitor.
int rectanglemodif(int code, int e)
{
    const int mode = istate[IS_GENRE_RECTANGLE];
    int typdef = 0;
    l_ent_his(0, &typdef, e);
    istate[IS_GENRE_RECTANGLE] = typdef < 3400 ? 2 : 1;
    reaffiche_un_item_panels(ENTIER, 232);
    active(ENTIER, 232, 0);
    for (const auto& [g, i] : {std::pair{BOOL, 138}, {REEL, 142}, {BOOL, 139}, {REEL, 143}, {BOOL, 362}, {REEL, 221}})
        active(g, i, 1);
    // Must be cleared as soon as the entry returns; left set, it would stop later panel changes
    // from opening or closing their fields.
    modification_en_cours = 1;
    int r = creation_modif_rectangle_oblong(code == 9071 ? 224 : 228, e);
    modification_en_cours = 0;
    // A monitor that succeeds returns a creation code. Mapping it to code keeps the modification
    // command running, while 0 and interruptions pass through.
    if (r == 224 || r == 228 || r == 267 || r == 268 || r == 294 || r == 299) r = code;
    istate[IS_GENRE_RECTANGLE] = mode;
    active(ENTIER, 232, 1);
    reaffiche_un_item_panels(ENTIER, 232);
    return r;
}

// Returns 1 when the item belongs to these commands, even if the change is refused, and 0 to let
// another handler look at it. *resultat is written only when a function should be started again.
int maj_state_rect_oblo(int genre, int item, int valeur, double reel, char*, int silencieux, int* resultat)
{
    const int f = get_nofo_courant();
    const bool libre = silencieux || modification_en_cours;
    auto range = [&](int* bloc) {
        // The item number is also the index in the state table.
        bloc[item] = valeur;
        if (!silencieux) *resultat = suivant(f);
    };
    if (genre == 1 && (item == 138 || item == 139)) {
        if (libre) {
            range(bstate);
        } else if (f != 267 && f != 268) {
            range(bstate);
            active(REEL, item == 138 ? 142 : 143, valeur != 0);
        }
        return 1;
    }
    if (genre == 1 && item == 362) {
        if (libre) {
            // The angle switch counts only for the two-corner rectangle and the centred functions;
            // elsewhere it is ignored.
            range(bstate);
        } else if (f == 224 || f == 267 || f == 268) {
            range(bstate);
            active(REEL, 221, valeur != 0);
        }
        return 1;
    }
    if (genre == 1 && item == 140) {
        range(bstate);
        return 1;
    }
    if (genre == 2 && item == 232) {
        istate[IS_GENRE_RECTANGLE] = valeur;
        // During a modification the kind is stored, but no field changes and no function is
        // started.
        if (libre) return 1;
        active_mode(f);
        *resultat = suivant(f);
        return 1;
    }
    if (genre == 3 && (item == 142 || item == 143)) {
        // A zero, negative or tiny length is dropped and the old one kept. The angle below has no
        // such limit.
        if (reel > tolC) {
            rstate[item] = reel;
            if (!silencieux) *resultat = suivant(f);
        }
        return 1;
    }
    if (genre == 3 && item == 221) {
        rstate[RS_ANGLE_RECTANGLE] = reel;
        if (!silencieux) *resultat = suivant(f);
        return 1;
    }
    return 0;
}

int affecte_state_rectangle_oblong(int e)
{
    const int typdef = affecte_state_generales(e);
    double p[9] = {0};
    int32_t nb = 3;
    l_tabfca(3, &nb, p, e);
    const double *A = p, *B = p + 3, *C = p + 6;
    // A to C is the first side and C to B the second: A (0, 0), C (4, 0), B (4, 3) give lengths 4
    // and 3 and an angle of 0.
    rstate[RS_LONGUEUR1_RECTANGLE] = dist_2pts_2d(A, C);
    rstate[RS_LONGUEUR2_RECTANGLE] = dist_2pts_2d(C, B);
    rstate[RS_ANGLE_RECTANGLE] = angle(C[0] - A[0], C[1] - A[1]) * 180 / piC;
    auto montre = [](int genre, int item, int on) {
        reaffiche_un_item_panels(genre, item);
        active(genre, item, on);
    };
    int ref = MAXELT_gen;
    l_pnt_his(0, &ref, e);
    // When a reference element supplies the angle or radius, the matching field is closed below,
    // since a typed value would be overridden at recomputation.
    const bool elt_val = ref >= 1 && ref < MAXELT_gen;
    if (typdef >= 3400 && typdef < 3700) {
        // 3404 has only the first length imposed, 3440 only the second. Each value field is opened
        // just for an imposed length.
        bstate[BS_LONGUEUR1_RECT_IMPOSEE] = (typdef - 3400) % 10 == 4;
        bstate[BS_LONGUEUR2_RECT_IMPOSEE] = (typdef - 3400) / 10 % 10 == 4;
        istate[IS_GENRE_RECTANGLE] = 1;
        montre(ENTIER, 232, 0);
        bstate[BS_ANGLE_RECT_IMPOSE] = 0;
        montre(BOOL, 362, 0);
        active(REEL, 221, 0);
        montre(BOOL, 138, 0);
        montre(BOOL, 139, 0);
        montre(REEL, 142, bstate[BS_LONGUEUR1_RECT_IMPOSEE]);
        montre(REEL, 143, bstate[BS_LONGUEUR2_RECT_IMPOSEE]);
    } else {
        istate[IS_GENRE_RECTANGLE] = 2;
        montre(ENTIER, 232, 0);
        bstate[BS_LONGUEUR1_RECT_IMPOSEE] = 0;
        montre(BOOL, 138, 0);
        active(REEL, 142, 0);
        if (l_type(e) == 9) {
            bstate[BS_LONGUEUR2_RECT_IMPOSEE] = 0;
            montre(BOOL, 139, 0);
            active(REEL, 143, 0);
            // A two-corner or centred rectangle can have its angle edited here, an oblong its
            // width; the other values follow from the points.
            bstate[BS_ANGLE_RECT_IMPOSE] = elt_val ? 0 : 1;
            montre(BOOL, 362, 0);
            active(REEL, 221, !elt_val);
        } else {
            bstate[BS_LONGUEUR2_RECT_IMPOSEE] = elt_val ? 0 : 1;
            montre(BOOL, 139, 0);
            active(REEL, 143, !elt_val);
            bstate[BS_ANGLE_RECT_IMPOSE] = 0;
            montre(BOOL, 362, 0);
            active(REEL, 221, 0);
        }
    }
    // What is left is the pair of mode digits or size digits: 3226 and 3726 both give 26.
    if (typdef >= 3700) return typdef - 3700;
    if (typdef < 3400) return typdef - 3200;
    return typdef - 3400;
}

int reinjecte_state_rectangle_oblong(int e)
{
    int typdef = reinjecte_state_generales_elt(e);
    // Undoes the locking of affecte_state_rectangle_oblong. It comes before the early return, so
    // the panel is freed even when there is no definition code.
    for (const auto& [g, i] : {std::pair{ENTIER, 232}, {BOOL, 362}, {REEL, 221}, {BOOL, 138}, {REEL, 142}, {BOOL, 139}, {REEL, 143}})
        active(g, i, 1);
    if (!typdef) return 0;
    if (typdef >= 3400 && typdef < 3700) {
        // Rebuilds both digits from the switches: both on give 3444, both off 3400. Only the
        // record is updated; the points are not recomputed here.
        typdef = 3400 + 40 * (bstate[BS_LONGUEUR2_RECT_IMPOSEE] ? 1 : 0) + 4 * (bstate[BS_LONGUEUR1_RECT_IMPOSEE] ? 1 : 0);
        e_ent_his(0, typdef, e);
        e_dou_his(0, rstate[RS_LONGUEUR1_RECTANGLE], e);
        // Without an imposed height, this coordinate belongs to the picked third point and must
        // not be overwritten.
        if (bstate[BS_LONGUEUR2_RECT_IMPOSEE]) {
            TRIPLET t;
            if (l_tri_his(2, &t, e)) {
                t.pt[0] = rstate[RS_LONGUEUR2_RECTANGLE];
                e_tri_his(2, t, e);
            }
        }
    } else {
        int ref = MAXELT_gen;
        l_pnt_his(0, &ref, e);
        // Slot 0 holds degrees for a rectangle and the radius, half the panel width, for an
        // oblong. With a reference element the slot is not used, so it is left alone.
        if (!(ref >= 1 && ref < MAXELT_gen))
            e_dou_his(0, l_type(e) == 9 ? rstate[RS_ANGLE_RECTANGLE] : rstate[RS_LONGUEUR2_RECTANGLE] / 2, e);
    }
    return typdef;
}

namespace {

int formes_canonique(int e, bool oblong)
{
    double p[9] = {0};
    int32_t nb = 3;
    l_tabfca(3, &nb, p, e);
    int err = 0;
    // The three points are shown in the active plane. If the projection is refused, they stay in
    // the coordinates of the element's own plane.
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(e), &err)) proj_3d(3, p);
    auto label = [](int item, double v, int genre) {
        char texte[80] = "";
        clc_convert_to_string(v, texte, genre, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        change_champ_un_item_label(item, texte);
    };
    // Labels 10 to 15 show the coordinates of A and B, the two opposite points of the shape; C
    // serves only for the angle and lengths.
    for (int k = 0; k < 6; k++) label(10 + k, p[k], 0);
    const double *A = p, *B = p + 3, *C = p + 6;
    label(20, angle(C[0] - A[0], C[1] - A[1]) * 180 / piC, 2);
    label(21, dist_2pts_2d(A, C), 1);
    const double cb = dist_2pts_2d(C, B);
    // The distance from C to B is the full width, so an oblong shows half of it as its radius.
    label(22, oblong ? cb / 2 : cb, 1);
    return 0;
}

}  // namespace

int formes_canonique_rectangle(int e) { return formes_canonique(e, false); }
int formes_canonique_oblong(int e) { return formes_canonique(e, true); }
