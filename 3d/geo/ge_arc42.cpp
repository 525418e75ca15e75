// The fillet command (221, 222, 264) with its modification (9082) and panel state: the dialogue
// that picks the two elements of a corner, the corner record and the trimming of the elements,
// one corner or every corner of a profile chain.
#include "ge_coin.h"

#include <cmath>
#include <cstring>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ge_rch.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_ecr_arc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Kept between runs for function code 222: the radius, its source (180 typed or from the panel,
// 190 from a picked circle or arc) and that circle (0: none).
double val1 = 0.0;
// calc_variante adds to this base 1 when element 1 is trimmed and 2 when element 2 is, so the
// corner's variant runs from 180 to 183 or from 190 to 193.
int ioption = 180, point_ref = 0;
constexpr double val2 = 0.0;
// Set while a fillet is modified: a panel change then does not restart the command.
bool Recree = false;

constexpr int NOFO = 221, NOFO_COIN = 264, PANEL_CONGE = 14;
// The prompts of the two picks, the fillet's and the corner's.
constexpr int ERR_COIN_SANS_COUPE = 12151;
constexpr int MESS_PREMIER = 753, MESS_SECOND = 1452, MESS_COIN_PREMIER = 1453, MESS_COIN_SECOND = 1454;

// Types 2 and 3 have ends that a corner can move; their unlimited counterparts 5 and 6 are left
// whole.
bool coupe(int type) { return type == 2 || type == 3; }
bool est_ligne(int type) { return type == 2 || type == 5; }

// Squared distance in the plane, z ignored: enough for comparing two distances, but not to be set
// against a length.
double d2(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// 1 when the corner c is strictly nearer the element's end than its start; 0 for an element
// that is not trimmed.
int drapeau_coin(int type, const double* F, const double* c)
{
    // exec_lim_elt overwrites the start of the element for 0 and its end for 1. For a line from
    // (0,0) to (10,0) and a corner at (9,0), 1 < 81 gives 1: the end moves. Equal distances give
    // 0.
    return coupe(type) && d2(c, F + 3) < d2(c, F) ? 1 : 0;
}

// The side of the fillet's centre relative to an element: Q is a point inside the corner.
int cote(int type, const double* F, const double* Q, const double* C)
{
    // Sign of the cross product of the line's direction with C to Q: positive when Q lies left of
    // the line. With the line (0,0) to (10,0), C at (0,0) and Q at (5,3), 10 * 3 - 0 * 5 = 30, so
    // the side is 1.
    if (est_ligne(type))
        return signe((F[3] - F[0]) * (Q[1] - C[1]) - (F[4] - F[1]) * (Q[0] - C[0]));
    // F is a point of the circle, so its distance to the centre is the radius: -1 for Q outside, 1
    // for Q inside or on the circle.
    return d2(F + 6, Q) > d2(F + 6, F) ? -1 : 1;
}

// The extremity of F farther from C.
const double* lointaine(const double* F, const double* C)
{
    // Within the tolerance the start wins, so an element whose ends are equally far from C still
    // gives a definite answer.
    return d2(C, F) - d2(C, F + 3) > -tolmC ? F : F + 3;
}

void marque_coin(int fen, int plan, double* c)
{
    istate[IS_ATTR_COULEUR] = 7;
    istate[IS_ATTR_INTENSITE] = 8;
    init_attribut_tracer();
    plinter_3d(1, fen, plan, c);
}

// State of one run of the dialogue. numques is the current step and tq, with its depth iq, the
// steps to go back to. A nonzero inter abandons the command; sortie ends the dialogue, 1 for a
// single corner and 2 for a whole chain. modf1 and modf2 are the sides of the centre, modf3 and
// modf4 the ends nearest the corner, stored with the fillet, and modf33 and modf44 the ends that
// the trimming really moves.
struct DCONGE {
    int nofo = 0;
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0, test_plan = 0;
    PARAM_MIRE mire;
    bool panneau = false;
    int plan = -1, fen = 0;
    int e1 = -1, e2 = -1, m0 = 0, m1 = 0;
    double inter_pt[3] = {0, 0, 0}, pick1[3] = {0, 0, 0}, pick2[3] = {0, 0, 0};
    int modf1 = 0, modf2 = 0, modf3 = 0, modf4 = 0, modf33 = 0, modf44 = 0, variante = 0;
};

// Beyond ten remembered steps the dialogue still advances, but the step left is no longer recorded
// for going back.
void pousse(DCONGE& d, int suivante)
{
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

// With nothing remembered the current step stays and is asked again.
void recule(DCONGE& d)
{
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

// The units digit carries the choice that coupe1 and coupe2 read back: two limited elements with a
// typed radius give 180 + 1 + 2 = 183, while a limited second element with a radius taken from a
// circle gives 190 + 2 = 192.
int calc_variante(int e1, int e2)
{
    return ioption + (coupe(l_type(e1)) ? 1 : 0) + (coupe(l_type(e2)) ? 2 : 0);
}

// F receives nine values: start, end and centre. They are cleared first because a line has no
// centre to fill in.
void forme(int plan, int e, double* F)
{
    std::memset(F, 0, 9 * sizeof(double));
    carac_1elt(0, plan, e, 0, F);
}

void mire_elements(DCONGE& d, double second)
{
    init_param_mire(&d.mire);
    d.mire.t = d.panneau ? 213 : 197;
    d.mire.fen = d.plan;
    d.mire.e1[0] = val1;
    d.mire.e1[1] = second;
}

// Takes the radius either as a typed value or from a picked circle or arc. A return without pousse
// leaves numques at 1, so the main loop asks the question again.
void etape_rayon(DCONGE& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 100;
    d.mire.fen = d.plan;
    int fen = 0, n = 0;
    double x = 0, y = 0, v = 0;
    init_mask_flying_enculator(d.nofo, 1, 1, 0, 0, 1);
    const int r = entreedvn(286, 0, &d.mire, &fen, &x, &y, &v, &n);
    annule_mask_flying_enculator();
    if (r == RETOUR) return;
    if (r) {
        d.inter = r;
        return;
    }
    if (n > 0) {
        // Zero is accepted: a radius under tolC later makes a point corner instead of an arc.
        if (v < -tolmC) {
            dispe(44, 0, 1);
            return;
        }
        val1 = v;
        ioption = 180;
        point_ref = 0;
        pousse(d, 2);
        return;
    }
    if (fen <= 0) return;
    double pt[3] = {0, 0, 0};
    int plan = -1, a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    point_digit(bstate[BS_ATTACHE], 1, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type, &count);
    if (count != 1 || a < 0 || a >= MAXELT_gen || (l_type(a) != 3 && l_type(a) != 6)) return;
    double F[9] = {0};
    int32_t nb = 3;
    l_tabfca(3, &nb, F, a);
    // The start lies on the circle, so its distance to the centre is the radius. The element is
    // remembered too, because lit_conge reads the radius from it again whenever the fillet is
    // recomputed.
    val1 = dist_2pts_2d(F, F + 6);
    point_ref = a;
    ioption = 190;
    pousse(d, 2);
}

// The sides of a corner picked at once: each element's side is read from the far end of the
// other.
void cotes_coin(DCONGE& d)
{
    // A point corner has no centre, and exec_conge_geom never reaches arc_conge for it, so the
    // sides are not needed.
    if (val1 < tolC) {
        d.modf1 = d.modf2 = 0;
        return;
    }
    double A[9], B[9];
    forme(d.plan, d.e1, A);
    forme(d.plan, d.e2, B);
    // Example: A from (0,0) to (10,0), B from (10,0) to (10,5), corner (10,0). The far end of A is
    // (0,0), left of B, so modf2 is 1; the far end of B is (10,5), left of A, so modf1 is 1.
    d.modf2 = cote(l_type(d.e2), B, lointaine(A, d.inter_pt), d.inter_pt);
    d.modf1 = cote(l_type(d.e1), A, lointaine(B, d.inter_pt), d.inter_pt);
}

// A click that finds one element leads to the second pick; one that finds two, at their
// intersection, settles the whole corner at once. An element belonging to a profile ends the
// dialogue straight away and has its whole chain treated.
void etape_premier(DCONGE& d)
{
    mire_elements(d, 0.0);
    int fen = 0;
    double x = 0, y = 0;
    if (!clic_etape_geo(d, 1, 8, 0, 0, 1, d.nofo == NOFO_COIN ? MESS_COIN_PREMIER : MESS_PREMIER, &fen, &x, &y, recule))
        return;
    if (d.panneau) val1 = rstate[RS_RAYON_CONGE];
    double pt[3] = {0, 0, 0};
    int a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    const int ok = point_digit(bstate[BS_ATTACHE], 8, fen, MAXELT_gen, x, y, pt, &d.plan, &a, &ma, &b, &mb,
                               &type, &count);
    d.fen = fen;
    if (!ok && count == 1) {
        std::memcpy(d.pick1, pt, sizeof pt);
        d.e1 = a;
        d.m0 = ma;
        if (l_prof(a)) {
            d.sortie = 2;
            return;
        }
        pousse(d, 52);
        return;
    }
    if (!ok || count != 2) return;
    if (l_prof(a) || l_prof(b)) {
        d.e1 = l_prof(a) ? a : b;
        d.sortie = 2;
        return;
    }
    d.e1 = a, d.m0 = ma, d.e2 = b, d.m1 = mb;
    std::memcpy(d.inter_pt, pt, sizeof pt);
    marque_coin(fen, d.plan, d.inter_pt);
    double A[9], B[9];
    forme(d.plan, a, A);
    forme(d.plan, b, B);
    // Picking the corner itself tells nothing about which part to keep, so the trimming moves the
    // end nearest the corner on both elements.
    d.modf33 = d.modf3 = drapeau_coin(l_type(a), A, pt);
    d.modf44 = d.modf4 = drapeau_coin(l_type(b), B, pt);
    cotes_coin(d);
    d.variante = calc_variante(a, b);
    pousse(d, 99);
}

// The first element is handed to autre_digit, which finds the second and their intersection. The
// click is also projected onto the plane, because its position, and not only the element hit,
// decides which part is kept.
void etape_second(DCONGE& d)
{
    mire_elements(d, 1.0);
    int fen = 0;
    double x = 0, y = 0;
    if (!clic_etape_geo(d, 2, 2, 0, 0, 0, d.nofo == NOFO_COIN ? MESS_COIN_SECOND : MESS_SECOND, &fen, &x, &y, recule))
        return;
    double pt[3] = {0, 0, 0};
    int a = d.e1, ma = d.m0, b = -1, mb = 0, type = 0, count = 0, plan = d.plan;
    if (!autre_digit(bstate[BS_ATTACHE], 2, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type,
                     &count) ||
        count != 2)
        return;
    double clic[3] = {x, y, rstate[RS_ALTITUDE]};
    if (!point_projete_fen_forcee(fen, plan, clic, d.pick2)) {
        dispe(254, 0, 1);
        return;
    }
    d.plan = plan;
    d.e2 = b, d.m0 = ma, d.m1 = mb;
    if (d.panneau) val1 = rstate[RS_RAYON_CONGE];
    std::memcpy(d.inter_pt, pt, sizeof pt);
    marque_coin(fen, d.plan, d.inter_pt);
    double A[9], B[9];
    forme(d.plan, d.e1, A);
    forme(d.plan, d.e2, B);
    d.modf3 = drapeau_coin(l_type(d.e1), A, pt);
    d.modf4 = drapeau_coin(l_type(d.e2), B, pt);
    // The nearest end is the default; for an element that is trimmed, the place of the click may
    // replace it.
    d.modf33 = d.modf3, d.modf44 = d.modf4;
    if (coupe(l_type(d.e1))) calcul_modifieur_sup(d.e1, d.modf3, d.inter_pt, d.pick1, &d.modf33);
    if (coupe(l_type(d.e2))) calcul_modifieur_sup(d.e2, d.modf4, d.inter_pt, d.pick2, &d.modf44);
    // Step 3 is skipped since no side is needed. The plane check it would have made is left to
    // etape_plan, where test_plan is still 0.
    if (val1 < tolC) {
        d.modf1 = d.modf2 = 0;
        d.variante = calc_variante(d.e1, d.e2);
        pousse(d, 99);
        return;
    }
    pousse(d, 3);
}

// The two elements on one work plane; false after message 117 and the return to the first pick.
bool meme_plan(DCONGE& d)
{
    // The step stack is rebuilt to hold only the radius step, so going back from the first pick
    // still leads there.
    if (l_plan(d.e1) != l_plan(d.e2)) {
        d.plan = -1;
        dispe(117, 0, 0);
        d.iq = 1;
        d.tq[0] = 1;
        d.numques = 2;
        return false;
    }
    d.plan = l_plan(d.e1);
    return true;
}

void etape_cotes(DCONGE& d)
{
    if (!meme_plan(d)) return;
    d.test_plan = 1;
    // The middle of the two picks stands for the inside of the corner: with picks at (4,0) and
    // (0,4) on lines crossing at the origin, Q is (2,2), in the quadrant the user pointed at.
    const double Q[3] = {(d.pick1[0] + d.pick2[0]) / 2, (d.pick1[1] + d.pick2[1]) / 2, 0};
    double A[9], B[9];
    forme(d.plan, d.e1, A);
    forme(d.plan, d.e2, B);
    d.modf1 = cote(l_type(d.e1), A, Q, d.inter_pt);
    d.modf2 = cote(l_type(d.e2), B, Q, d.inter_pt);
    d.variante = calc_variante(d.e1, d.e2);
    pousse(d, 99);
}

void etape_plan(DCONGE& d)
{
    if (d.test_plan || meme_plan(d)) d.sortie = 1;
}

// ---- Writing a corner.

// One corner on plane plan: the fillet F and the limited elements of the trimmed elements,
// computed and (on success) drawn. What it made is taken back on failure, the trimmed
// elements restored and drawn. 0 or the error; *f the fillet.
struct COIN {
    int plan, e1, e2, m0, m1, modf1, modf2, modf3, modf4, modf33, modf44, variante;
};

// The order matters: limite_coin reads the ends of the computed fillet to trim the elements, so
// exec_conge_geom must have succeeded first.
int ecrit_coin(int nofo, int fen, const COIN& c, int* f)
{
    int F = MAXELT_gen;
    int err = ecrit_ch_co_geom(3000 + c.variante, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                               istate[IS_COULEUR], c.plan, c.e1, c.e2, point_ref, c.m0, c.m1, val1, val2,
                               c.modf1, c.modf2, c.modf3, c.modf4, &F);
    *f = F;
    if (err) return err;
    err = valid_elt(F) ? exec_conge_geom(nofo, F) : 158;
    if (err) {
        supprime_crees_geo(F);
        return err;
    }
    // On failure limite_coin has already removed the fillet and restored the elements, so nothing
    // is undone here.
    err = limite_coin(nofo, fen, F, c.plan, c.e1, c.e2, c.modf33, c.modf44);
    // A point corner was needed only as the place where the trimmed elements meet; it is not kept
    // as an element.
    if (!err && l_type(F) == 1) supprime_elt(F);
    return err;
}

void dessine_depuis(int fen, int F)
{
    // Runs to the end of the element table, so it must be called while the corner's elements are
    // the last ones created.
    for (int e = F; !fin_elt(e); e++) pleltgeo_c(fen, e, 0, 0);
}

int coin_simple(DCONGE& d)
{
    const COIN c{d.plan, d.e1, d.e2, d.m0, d.m1, d.modf1, d.modf2, d.modf3, d.modf4, d.modf33,
                 d.modf44, d.variante};
    int F = MAXELT_gen;
    const int err = ecrit_coin(d.nofo, d.fen, c, &F);
    if (err) {
        affiche_erreur_geo(err);
        return err;
    }
    prep_dmoins(d.nofo, 153, d.fen, F);
    dessine_depuis(d.fen, F);
    return 0;
}

// ---- Every corner of a profile chain.

// The canonical form of e in chain direction, an arc replaced by its tangent line at the end
// that meets the corner (fin: its end in chain direction).
void forme_chaine(int plan, int e, bool inverse, bool fin, double* L)
{
    double F[9] = {0};
    carac_1elt(0, plan, e, 0, F);
    if (inverse) {
        for (int k = 0; k < 3; k++) std::swap(F[k], F[3 + k]);
    }
    if (l_type(e) == 3) {
        double brut[9] = {0};
        carac_1elt(0, plan, e, 0, brut);
        double t[3] = {0, 0, 0}, p[3] = {0, 0, 0};
        // vecteur_tgt works on the stored arc, so the end is named in stored order: the chain end
        // of a reversed arc is its stored start, 0.
        const int bout = (fin != inverse) ? 1 : 0;
        vecteur_tgt(bout, 0, 3, 0, 0, brut, t, p);
        // The tangent follows the stored direction and must be turned round to follow the chain.
        if (inverse) t[0] = -t[0], t[1] = -t[1], t[2] = -t[2];
        const double l[9] = {p[0], p[1], p[2], p[0] + t[0], p[1] + t[1], p[2] + t[2], 0, 0, 0};
        std::memcpy(F, l, sizeof l);
    }
    std::memcpy(L, F, sizeof F);
}

// Walks the chain by pairs X, Y of neighbours, with sx and sy telling whether each is stored
// against the chain direction. Every corner made replaces both elements, so the next pair starts
// from the replacement of Y. A closed chain ends with a corner between the last element and the
// replacement of the first.
int coins_profil(DCONGE& d)
{
    // A ring of links has no first element: it starts at the element picked and is closed.
    const bool anneau = pre_pro(d.e1) < 0;
    const int first = anneau ? d.e1 : pre_pro(d.e1), last = anneau ? l_propr(d.e1) : der_pro(d.e1);
    const bool ouvert = !anneau && profil_ouvert(first, l_sinv(first), last, l_sinv(last)) != 0;
    sup_elts_manipes(1, 0);
    // The chain is listed before any corner is written, because the trimming then replaces its
    // elements.
    for (int e = first; e >= 0 && e < MAXELT_gen;) {
        e_manip(e);
        if (e == last) break;
        const int s = l_prosu(e);
        if (s == first) break;
        e = s;
    }
    int X = first, sx = l_sinv(first);
    int Y = l_prosu(first), sy = Y >= 0 && Y < MAXELT_gen ? l_sinv(Y) : 0;
    int remplace_premier = MAXELT_gen, s_premier = sx, resultat = 0;
    bool premier_coin = true, dernier = false;
    // The bound on the count ends the walk even if the links never lead back to the first element.
    for (int garde = 0; garde < MAXELT_gen && !dernier; garde++) {
        int suivant = MAXELT_gen;
        if (Y < 0 || Y >= MAXELT_gen || Y == first) {
            if (ouvert || remplace_premier == MAXELT_gen) break;
            Y = remplace_premier, sy = s_premier;
            dernier = true;
        } else {
            // Read before the corner is written, since the trimming deletes Y.
            suivant = l_prosu(Y);
        }
        const int plan = l_plan(X);
        double A[9], B[9];
        forme_chaine(plan, X, sx, true, A);
        forme_chaine(plan, Y, sy, false, B);
        COIN c{};
        c.plan = plan;
        c.e1 = X, c.e2 = Y;
        // In chain direction the corner is the end of X and the start of Y; for an element stored
        // in reverse these are its stored start (0) and stored end (1).
        c.modf3 = c.modf33 = sx ? 0 : 1;
        c.modf4 = c.modf44 = sy ? 1 : 0;
        // The cross product of the two chain directions gives the turn: (10,0) followed by (0,5)
        // gives 50, a left turn, so the centre is on the left, side 1. Sides are relative to the
        // stored direction, hence the change of sign for reversed elements. On a counter-clockwise
        // arc left is the inside, which agrees with cote.
        const double w = (A[3] - A[0]) * (B[4] - B[1]) - (A[4] - A[1]) * (B[3] - B[0]);
        c.modf1 = c.modf2 = w > tolmC ? 1 : -1;
        if (sx) c.modf1 = -c.modf1;
        if (sy) c.modf2 = -c.modf2;
        double pt[3] = {0, 0, 0};
        {
            // The real end of X is taken here, not the tangent line of forme_chaine, as the point
            // near which the intersection is looked for.
            double F[9] = {0};
            carac_1elt(0, plan, X, 0, F);
            std::memcpy(pt, sx ? F : F + 3, sizeof pt);
        }
        c.m0 = c.m1 = 0;
        point_inter2eltspoint(plan, l_plan(Y), X, &c.m0, Y, &c.m1, pt);
        c.variante = ioption == 190 ? 193 : 183;
        int F = MAXELT_gen;
        const int err = ecrit_coin(d.nofo, d.fen, c, &F);
        int Ynew = MAXELT_gen;
        if (!err) {
            if (premier_coin) {
                // Both elements are trimmed, so F + 1 replaces the first element and the last
                // element created replaces Y.
                remplace_premier = F + 1;
                s_premier = sx;
                prep_dmoins(d.nofo, 163, d.fen, F);
            }
            Ynew = dernier_elt();
            dessine_depuis(d.fen, F);
        } else if (!resultat) {
            // Only the first error is kept for the message; the walk goes on with the remaining
            // corners.
            resultat = err;
        }
        premier_coin = false;
        // A failed corner leaves Y itself in place, so it is Y that meets the next element.
        X = err ? Y : Ynew;
        sx = sy;
        Y = suivant;
        sy = Y >= 0 && Y < MAXELT_gen ? l_sinv(Y) : 0;
    }
    affiche_erreur_geo(resultat);
    if (bstate[BS_SUPPRO]) a_profil();
    return resultat;
}

}  // namespace

// Chooses the end to move so that the part clicked is kept: 0 when the click is nearer the end,
// otherwise 1. When the intersection is off the element, or at one of its ends, there are no two
// parts to choose from and the nearest-end flag modf stands.
int calcul_modifieur_sup(int ind, int modf, double* pinter, double* pclic, int* modfs)
{
    double F[9] = {0};
    int32_t nb = 3;
    l_tabfca(3, &nb, F, ind);
    const double *S = F, *E = F + 3;
    *modfs = d2(pclic, E) < d2(pclic, S) ? 0 : 1;
    if (!pappa_elt(pinter, l_type(ind), 1, F) || dist_2pts_2d(pinter, S) < tolC ||
        dist_2pts_2d(pinter, E) < tolC) {
        *modfs = modf;
        return 0;
    }
    const double M[3] = {(S[0] + E[0]) / 2, (S[1] + E[1]) / 2, 0};
    const double dc = d2(S, pinter), dm = d2(S, M), dp = d2(S, pclic);
    // The nearest end misleads when the click falls between the middle and the intersection. On a
    // line from 0 to 10 cut at 8 and clicked at 6, the click is nearer the end and would give 0,
    // yet it lies in the part from 0 to 8. As 36 is between 25 and 64, modf, here 1, is restored
    // and the end moves. The other branch is the mirror case.
    if (dc > dm) {
        if (dp > dm && dp < dc) *modfs = modf;
    } else if (dp < dm && dp > dc) {
        *modfs = modf;
    }
    return 0;
}

int congegeom(int nofo, int)
{
    // The corner is lit and named as itself, the fillet's runs as the fillet.
    const int lu = nofo == NOFO_COIN ? NOFO_COIN : NOFO;
    allumefctm(lu, istate[IS_COULEUR_FONCTION]);
    if (nofo == NOFO && !panel_ouvert_ref(PANEL_CONGE)) affiche_panel_ref(PANEL_CONGE);
    DCONGE d;
    d.nofo = nofo;
    init_param_mire(&d.mire);
    // The radius is already known here, so the dialogue opens at the first pick, with the radius
    // step on the stack for going back. For 222 without the panel radius val1 keeps its last
    // value, but the link to a picked circle is dropped.
    if (nofo == 222 || nofo == NOFO_COIN || bstate[BS_RAYON_CONGE_PANEL]) {
        if (nofo == NOFO_COIN) {
            val1 = 0.0;
        } else if (bstate[BS_RAYON_CONGE_PANEL]) {
            val1 = rstate[RS_RAYON_CONGE];
            d.panneau = true;
        }
        ioption = 180;
        point_ref = 0;
        d.tq[0] = 1;
        d.iq = 1;
        d.numques = 2;
    }
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1:
            etape_rayon(d);
            break;
        case 2:
            etape_premier(d);
            break;
        case 52:
            etape_second(d);
            break;
        case 3:
            etape_cotes(d);
            break;
        default:
            etape_plan(d);
            break;
        }
    }
    int r = d.inter;
    if (!r) {
        if (d.sortie == 2)
            coins_profil(d);
        else if (nofo == NOFO_COIN && !coupe(l_type(d.e1)) && !coupe(l_type(d.e2)))
            dispe(ERR_COIN_SANS_COUPE, 0, 1);  // a corner of radius 0 trims; unlimited lines have no end
        else
            coin_simple(d);
        // Code 222 starts at the first pick with the radius just used, whereas 221 asks for it
        // again unless the panel supplies it.
        r = nofo == NOFO ? 222 : nofo;
    }
    allumefctm(lu, 15);
    return r;
}

// Asks for a new radius and stores it in the fillet's record; the geometry is not recomputed here.
// The radius may be typed, taken from the panel or derived from a click. The result is 9082 when a
// radius was accepted, otherwise the code that interrupted the entry.
int congemodif(int nofo, int ind)
{
    Recree = true;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    int refs[2] = {t.p0, t.p1};
    bool repris[2] = {false, false};
    for (int i = 0; i < 2; i++) {
        // A negative reference is recovered for the length of the dialogue, as its shape is
        // needed; repris notes which ones must be deleted again at the end.
        if (refs[i] < 0) {
            refs[i] = -refs[i];
            repris[i] = recup_bdd_elt(refs[i]) != 0;
        }
    }
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 117;
    mire.fen = l_plan(ind);
    double A[9] = {0}, B[9] = {0};
    carac_1elt(1, mire.fen, refs[0], 0, A);
    carac_1elt(1, mire.fen, refs[1], 0, B);
    std::memcpy(mire.e1, A, sizeof A);
    std::memcpy(mire.e2, B, sizeof B);
    // Switched off while the dialogue runs and put back after the loop, whichever way it ends.
    const int memo3 = bstate[BS_ILLIMITE];
    bstate[BS_ILLIMITE] = 0;
    int r = 0;
    bool accepte = false;
    double rayon = 0;
    while (!accepte && !r) {
        int fen = 0, n = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
        init_mask_flying_enculator(nofo, 1, 0, 0, 0, 1);
        const int s = entreedvnm(44, 0, &mire, &fen, &x, &y, val, &n);
        annule_mask_flying_enculator();
        if (s == 9050) {
            rayon = rstate[RS_RAYON_CONGE];
            accepte = true;
        } else if (s) {
            r = s;
        } else if (n > 0) {
            rayon = val[0];
            accepte = true;
        } else if (fen > 0) {
            double pt[3] = {0, 0, 0};
            int plan = -1, a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
            point_digit(bstate[BS_ATTACHE], 0, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type,
                        &count);
            // Only a click on empty space defines a radius; one that hits an element is ignored
            // and the entry is asked again.
            if (count != 0 || (a >= 0 && a < MAXELT_gen)) continue;
            double e1[9] = {pt[0], pt[1], pt[2], A[3], A[4], A[5], A[6], A[7], A[8]};
            double e3[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            int k1 = 1, k2 = 1, k3 = 1;
            double ray = 0;
            if (!calcul_mod2ray(17, plan, plan, e1, B, e3, e1, &k1, &k2, &k3, &ray)) {
                rayon = ray;
                accepte = true;
            }
        }
    }
    bstate[BS_ILLIMITE] = memo3;
    for (int i = 0; i < 2; i++)
        if (repris[i]) supprime_elt(refs[i]);
    if (accepte) {
        e_dou_his(0, rayon, ind);
        r = 9082;
    }
    Recree = false;
    return r;
}

int affecte_state_conge(int ind)
{
    const int r = affecte_state_generales(ind);
    if (r) {
        bstate[BS_RAYON_CONGE_PANEL] = 1;
        change_activite_un_item_panels(4, 69, 1);
        rstate[RS_RAYON_CONGE] = 0.0;
        l_dou_his(0, &rstate[RS_RAYON_CONGE], ind);
    }
    return r;
}

// The reverse of affecte_state_conge: the panel radius goes back into value 0 of the record, the
// one lit_conge reads as the radius.
int reinjecte_state_conge(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    if (r) e_dou_his(0, rstate[RS_RAYON_CONGE], ind);
    return r;
}

// Returns 1 when the change concerned the fillet's panel items and 0 otherwise. Setting *inter to
// the current command makes the change interrupt it, except under command 9051.
int maj_state_conge(int type, int ind, int ival, double rval, char*, int, int* inter)
{
    if (type == 1 && ind == 126) {
        bstate[BS_RAYON_CONGE_PANEL] = ival;
        change_activite_un_item_panels(4, 69, ival ? 1 : 0);
        if (get_nofo_courant() != 9051 && !Recree) *inter = get_nofo_courant();
        return 1;
    }
    if (type == 3 && ind == 69) {
        // A negative radius beyond the tolerance is not stored: the previous one stays.
        if (rval > -tolC) rstate[RS_RAYON_CONGE] = rval;
        if (get_nofo_courant() != 9051) *inter = get_nofo_courant();
        return 1;
    }
    return 0;
}
