// Perpendicular and angle bisectors: the line through the middle of a chord, square to it, and
// the line from the meeting of two straight elements into the sector of a side point.
#include "ge_seg21.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_ecr.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// Builds two kinds of construction line, the perpendicular bisector of one element's chord and the
// bisector of two straight elements, as history records that can be recomputed. Each dialogue
// gathers references, signs and an altitude; ecrit_et_trace then writes the record, has
// exec_med_bisgeom turn it into coordinates and draws the result. The recomputation works from the
// record, so what the dialogue learns from a click, such as the sector, has to be coded there. An
// index of MAXELT_gen stands for a new element, a smaller one for the element being rewritten.
constexpr int MEDIATRICE_SEGMENT = 1283, MEDIATRICE_ARC = 1284, BISSECTRICE = 1290;

bool droit(int type) { return type == 2 || type == 5; }

// Chord of the characteristic form C: its middle M and the line's end one unit to its left.
// False when the chord is not longer than tolC.
bool mediatrice(const double* C, double* elt)
{
    const double dx = C[3] - C[0], dy = C[4] - C[1];
    const double d = std::sqrt(dx * dx + dy * dy);
    // Tested before the divisions by d below, which a chord of no length would turn into NaN.
    if (d <= tolC) return false;
    const double z = C[2] + (C[5] - C[2]) / 2;
    elt[0] = (C[0] + C[3]) / 2, elt[1] = (C[1] + C[4]) / 2, elt[2] = z;
    // Turns the unit chord direction a quarter turn to the left: a chord from (0,0) to (4,0) gives
    // the middle (2,0) and the end (2,1).
    elt[3] = elt[0] - dy / d, elt[4] = elt[1] + dx / d, elt[5] = z;
    return true;
}

// Writes, recomputes and draws the line (steps common to both dialogues); the answer.
int ecrit_et_trace(int nofo, int indelt, int f1, int typdef, int nplan, int balt, int p0, int p1,
                   int m0, int m1, const double* pt)
{
    const bool modif = indelt != MAXELT_gen;
    int noelt = MAXELT_gen;
    if (modif) {
        noelt = indelt;
        // The former drawing is dealt with in trace mode -4 before the record changes, while the
        // element still has its old coordinates; the mode is then set to 0, not back to its
        // previous value.
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(f1, indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    const double zeros[9] = {0};
    int ier = ecrit_droitegeom(modif ? 0 : 1, typdef, 5, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU],
                               istate[IS_GROUPE], istate[IS_COULEUR], nplan, balt, p0, p1, -1, -1, m0, m1, 0, 0,
                               pt, pt, zeros, 0.0, 0.0, &noelt);
    if (!ier) ier = exec_med_bisgeom(nofo, noelt);
    if (!ier) {
        if (!modif) prep_dmoins(nofo, 150, f1, noelt);
        pleltgeo_c(f1, noelt, 1, 1);
        return nofo;
    }
    // Only an element added by this call is withdrawn; a rewritten one existed before the command.
    if (!modif) supprime_crees_geo(noelt);
    affiche_erreur_geo(ier);
    return 0;
}

// A prompt with its pick mask; the input answer, window and position.
int demande(int nofo, int message, PARAM_MIRE* mire, const int* masque, int* f, double* x,
            double* y)
{
    // The mask is cancelled before the answer is looked at, so no exit of the two dialogues can
    // leave it active.
    init_mask_flying_enculator(nofo, masque[0], masque[1], masque[2], masque[3], masque[4]);
    const int r = entreed(message, 0, mire, f, x, y);
    annule_mask_flying_enculator();
    return r;
}

// A modification references only elements older than the one it rewrites.
bool plus_ancien(int e, int indelt) { return e >= 0 && e < indelt; }

}  // namespace

// With MAXELT_gen, plus_ancien accepts any index from 0 up to that limit; the two modification
// entries narrow the choice to elements before ind.
int mediatgeom(int nofo, int) { return mediatmoni(nofo, MAXELT_gen); }
int bissectgeom(int nofo, int) { return bissectmoni(nofo, MAXELT_gen); }
int mediatmodif(int nofo, int ind) { return mediatmoni(nofo, ind); }
int bissectmodif(int nofo, int ind) { return bissectmoni(nofo, ind); }

// Asks again after each refused click; the first accepted one ends the dialogue whether or not the
// writing succeeds. Returns nofo on success, 0 on failure or ANNULE, and any other input answer
// unchanged.
int mediatmoni(int nofo, int indelt)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    static const int masque[5] = {0, 156, 0, 0, 0};
    int inter = 0;
    for (;;) {
        mire.t = 100;
        mire.fen = 0;
        int f1 = 0;
        double xref = 0, yref = 0;
        const int r = demande(nofo, 279, &mire, masque, &f1, &xref, &yref);
        if (r == RETOUR) continue;
        if (r) {
            inter = r;
            break;
        }
        if (f1 <= 0) continue;
        int type = 0, p0 = -1, m0 = 0;
        if (!search_3d_c(0, xref, yref, 156, 0, f1, &type, &p0, &m0) || !plus_ancien(p0, indelt))
            continue;
        // A chord of no length gives no direction: the pick is refused.
        double C[9] = {0}, elt[6];
        carac_1elt(0, istate[IS_PLAN_ACTIF], p0, m0, C);
        if (!mediatrice(C, elt)) {
            dispe(100, 0, 1);
            continue;
        }
        // Type 3 gets 1281 + 3 = 1284 and the rest 1281 + 2 = 1283, the two codes exec_med_bisgeom
        // takes for this line.
        if (type != 3) type = 2;
        const double pt[3] = {xref, yref, rstate[RS_ALTITUDE]};
        int balt = 0;
        encode_modalt(0, bstate[BS_ALTITUDE], &balt);
        inter = ecrit_et_trace(nofo, indelt, f1, 1281 + type, istate[IS_PLAN_ACTIF], balt, p0, -1, m0, 0, pt);
        break;
    }
    allumefctm(nofo, 15);
    return inter == ANNULE ? 0 : inter;
}

// Runs as steps held in numques: 1 takes a corner or a first element, 51 the second element if
// step 1 gave only one, and 2 the side point. RETOUR or a refused click repeats the current step.
int bissectmoni(int nofo, int indelt)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int nplan = -1, numques = 1, inter = 0, f1 = 0;
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    double pt[3] = {0, 0, 0};
    while (!inter) {
        if (numques == 1 || numques == 51) {
            static const int m1q[5] = {1, 12, 0, 0, 1}, m51[5] = {2, 3, 0, 0, 0};
            mire.t = numques == 1 ? 100 : 0;
            if (numques == 1) mire.fen = nplan;
            double x = 0, y = 0;
            int f = 0;
            const int r = demande(nofo, numques == 1 ? 277 : 278, &mire,
                                  numques == 1 ? m1q : m51, &f, &x, &y);
            if (r == RETOUR) continue;
            if (r) {
                inter = r;
                break;
            }
            if (f <= 0) continue;
            // Starts from p0 and m0 so that autre_digit knows the element already chosen; at step
            // 1 they are still -1 and 0.
            int itab1 = p0, modf1 = m0, itab2 = -1, modf2 = 0, typdef = 0, nbelt = 0;
            const int ok =
                numques == 1
                    ? point_digit(0, 12, f, indelt, x, y, pt, &nplan, &itab1, &modf1, &itab2,
                                  &modf2, &typdef, &nbelt)
                    : autre_digit(0, 3, f, indelt, x, y, pt, &nplan, &itab1, &modf1, &itab2,
                                  &modf2, &typdef, &nbelt);
            // One element without a corner is not a failure here: it is kept as the first and step
            // 51 asks for the other.
            if (numques == 1 && !ok) {
                if (plus_ancien(itab1, indelt)) {
                    p0 = itab1, m0 = modf1, f1 = f;
                    numques = 51;
                }
                continue;
            }
            // typdef packs both element types, the first times 1000 plus the second, so 2005 means
            // types 2 and 5.
            if (!ok || nbelt != 2 || !droit(typdef / 1000) || !droit(typdef % 1000) ||
                !plus_ancien(itab1, indelt) || !plus_ancien(itab2, indelt))
                continue;
            p0 = itab1, m0 = modf1, p1 = itab2, m1 = modf2, f1 = f;
            numques = 2;
            continue;
        }
        // Step 2: the side point, in the first element's plane.
        const int nplan1 = l_plan(p0), nplan2 = l_plan(p1);
        double elt1[9] = {0}, elt2[9] = {0};
        carac_1elt(0, nplan1, p0, m0, elt1);
        carac_1elt(0, nplan1, p1, m1, elt2);
        mire.t = 131;
        mire.fen = nplan1;
        std::memcpy(mire.e1, elt1, sizeof elt1);
        std::memcpy(mire.e2, elt2, sizeof elt2);
        std::memset(mire.e3, 0, sizeof mire.e3);
        mire.e3[0] = p0, mire.e3[1] = m0, mire.e3[2] = p1, mire.e3[3] = m1;
        static const int masque[5] = {1, 4, 0, 0, 1};
        double x = 0, y = 0, pt1[3] = {0, 0, 0};
        int f = 0;
        const int r = demande(nofo, 51, &mire, masque, &f, &x, &y);
        if (r == RETOUR) continue;
        if (r) {
            inter = r;
            break;
        }
        if (f <= 0) continue;
        int plan = -1, a = -1, ma = 0, b = -1, mb = 0, typdef = 0, nbelt = 0;
        // The side point must be a free position: a click that catches an element is refused.
        if (!point_digit(0, 4, f, indelt, x, y, pt1, &plan, &a, &ma, &b, &mb, &typdef, &nbelt) ||
            nbelt != 0)
            continue;
        if (np[f] != np[f1]) {
            dispe(102, 0, 1);
            continue;
        }
        int err = 0;
        // The side point may come from another plane, and the cross products below make sense only
        // within nplan1.
        if (validite_projection(nplan1, plan, &err)) proj_3d(1, pt1);
        if (validite_projection(nplan1, nplan2, &err)) proj_3d(2, elt2);
        // The sign of m0 and m1 records on which side of each element the point lies, positive on
        // the left. With the corner at (0,0), elements along +x and +y and the point (1,1), m0 is
        // multiplied by 1 and m1 by -1.
        m0 *= signe((elt1[3] - elt1[0]) * (pt1[1] - pt[1]) - (elt1[4] - elt1[1]) * (pt1[0] - pt[0]));
        m1 *= signe((elt2[3] - elt2[0]) * (pt1[1] - pt[1]) - (elt2[4] - elt2[1]) * (pt1[0] - pt[0]));
        int balt = 0;
        encode_modalt(0, bstate[BS_ALTITUDE], &balt);
        pt[2] = rstate[RS_ALTITUDE];
        inter = ecrit_et_trace(nofo, indelt, f1, BISSECTRICE, nplan1, balt, p0, p1, m0, m1, pt);
        // A failed writing also ends the loop, so m0 and m1 cannot be given their signs twice.
        if (!inter) inter = ANNULE;
    }
    allumefctm(nofo, 15);
    return inter == ANNULE ? 0 : inter;
}

// Rebuilds the line from its record and returns 0 or an error code. The coordinates are stored
// only on success.
int exec_med_bisgeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int nplan = l_plan(ind);
    int typdef = 0, balt = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    t.p0 = std::abs(t.p0), t.p1 = std::abs(t.p1);
    const double alt_force = t.pt[2];
    double elt[6] = {0, 0, 0, 0, 0, 0};
    int r = 0;
    if (typdef == MEDIATRICE_SEGMENT || typdef == MEDIATRICE_ARC) {
        double C[9] = {0};
        r = carac_ref_geo(nplan, t.p0, t.m0, C);
        if (!r && !mediatrice(C, elt)) r = 100;
    } else if (typdef == BISSECTRICE) {
        // Undoes the dialogue's coding: the sign is the side and the absolute value the element's
        // own modifier, which the intersection call receives by address.
        int modf0 = signe(t.m0), modf1 = signe(t.m1);
        int m0 = std::abs(t.m0), m1 = std::abs(t.m1);
        double pt[9] = {0};
        r = point_inter2elts(1, nplan, t.p0, &m0, t.p1, &m1, pt);
        double A[9] = {0}, B[9] = {0};
        if (!r) r = carac_ref_geo(nplan, t.p0, m0, A);
        if (!r) r = carac_ref_geo(nplan, t.p1, m1, B);
        if (!r) {
            const double ax = A[3] - A[0], ay = A[4] - A[1], bx = B[3] - B[0], by = B[4] - B[1];
            const double d1 = std::hypot(ax, ay), d2 = std::hypot(bx, by);
            if (d1 <= tolC || d2 <= tolC) {
                r = 100;
            } else {
                // k allows for the second element turning left or right of the first. In the
                // example of sides 1 and -1 with directions +x and +y, k is 1, both factors become
                // 1 and the line runs from the corner by (2,2), towards (1,1).
                const int k = signe(ax * by - ay * bx);
                modf0 *= k;
                modf1 = -(modf1 * k);
                elt[0] = pt[0], elt[1] = pt[1], elt[2] = pt[2];
                elt[3] = pt[0] + 2 * (signe(modf1) * ax / d1 + signe(modf0) * bx / d2);
                elt[4] = pt[1] + 2 * (signe(modf1) * ay / d1 + signe(modf0) * by / d2);
                elt[5] = pt[2];
            }
        }
    } else {
        r = -30003;
    }
    // A forced altitude replaces the computed z at both ends, which keeps the line level.
    if (decode_modalt(0, balt)) elt[2] = elt[5] = alt_force;
    if (r) {
        a_exis(ind);
        return r;
    }
    e_tabfca(3, 2, elt, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
