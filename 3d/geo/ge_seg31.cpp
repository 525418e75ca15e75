// The chamfer command (218, 219, 9097) with its panel state and its recomputation (217): a
// segment across the corner of two elements, which are trimmed to its ends.
#include "ge_coin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Kept between runs for function code 219: the two values, the variant base (180, 190, 200 or
// 210), the line whose angle gave the second value and the two prompts.
double val1 = 0.0, val2 = 0.0;
// A run under SUITE skips the value steps and uses val1, val2 and point_ref as the last run left
// them, whereas ioption is set again from the mode at each start.
int ioption = 180, point_ref = 0, imes1 = 281, imes2 = 282;

// chanfreingeom answers SUITE after a creation; given back as nofo, it makes the next run start at
// the element pick.
constexpr int NOFO = 218, SUITE = 219;
constexpr int MESS_SECONDE_LIGNE = 1455;  // the second pick's prompt

// Types with two ends, the segment and the arc, which can be trimmed; this decides the last digit
// of the variant and whether an end is looked for at all.
bool coupe(int type) { return type == 2 || type == 3; }
bool ligne(int type) { return type == 2 || type == 5; }

// Squared distance in the plane, enough for telling which of two points is nearer; z is ignored.
double d2(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// An angle in degrees brought into [-tolmC, 360 + tolmC] as whole turns added or taken away
// would bring it, 360 kept for a positive multiple of a turn.
double dans_tour(double v)
{
    // fmod of an infinity would give NaN, so such values go back unchanged and the callers test
    // for them.
    if (!std::isfinite(v)) return v;
    double r = std::fmod(v, 360.0);
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 here.
    if (r < -tolmC) r += 360.0;
    // 720 leaves a remainder of 0 and is returned as 360, while an input of 0 stays 0.
    if (v > tolmC && r <= tolmC) r += 360.0;
    return r;
}

// State of one run of the command. The loop in chanfreingeom goes on until inter holds an input
// answer, which abandons the run, or sortie is set, which leads to the creation.
struct DCHANF {
    int nofo = 0, mode = 1;
    // numques is the current step and tq the stack of steps to go back to, iq being its depth;
    // test_plan tells that the planes of both elements were already compared.
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0, test_plan = 0;
    PARAM_MIRE mire;
    int plan = -1, fen = 0;
    int e1 = -1, e2 = -1, m0 = 0, m1 = 0;
    double C[3] = {0, 0, 0};
    // modf1 and modf2 are signs, 1 or -1, placing the chamfer about the corner; modf3 and modf4
    // are 1 when the corner is at the second end of the element, otherwise 0.
    int modf1 = 0, modf2 = 0, modf3 = 0, modf4 = 0, variante = 0;
};

// Remembers the current step before moving on. With ten steps stored the move still takes place,
// only without a way back to this step.
void pousse(DCHANF& d, int suivante)
{
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

// With an empty stack the step stays as it is, so the same prompt comes again.
void recule(DCHANF& d)
{
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

void mire(DCHANF& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 100;
    d.mire.fen = d.plan;
}

void forme(int plan, int e, double* F)
{
    std::memset(F, 0, 9 * sizeof(double));
    carac_1elt(0, plan, e, 0, F);
}

// Adds 1 if the first element has ends and 2 if the second has: base 190 with a segment and a
// whole line gives 191, with two segments 193.
int calc_variante(int e1, int e2)
{
    return ioption + (coupe(l_type(e1)) ? 1 : 0) + (coupe(l_type(e2)) ? 2 : 0);
}

// Tells whether swapping the two elements would change the chamfer. It would for a distance with
// an angle, and for two distances that differ; then the first pick has to name one element and not
// a corner.
bool asymetrique()
{
    return ioption == 180 || (ioption == 190 && std::fabs(val1 - val2) > tolC);
}

// Takes the variant base and both prompts from the row of the mode, which chanfreingeom has
// limited to 1 to 3. It asks nothing and passes straight on to step 2.
void etape_mode(DCHANF& d)
{
    static const int mes[3][3] = {{180, 281, 282}, {190, 281, 283}, {200, 284, 285}};
    const int* m = mes[d.mode - 1];
    ioption = m[0], imes1 = m[1], imes2 = m[2];
    pousse(d, 2);
}

void etape_valeur1(DCHANF& d)
{
    mire(d);
    int fen = 0;
    const int r = entreevn(imes1, 0, &d.mire, &fen, &val1);
    // The step before this one asks no question, so going back would only lead here again; the
    // prompt is repeated instead.
    if (r == RETOUR) return;
    if (r) {
        d.inter = r;
        return;
    }
    if (val1 < tolC) {
        dispe(3, 0, 1);
        return;
    }
    if (val1 > tolC) {
        pousse(d, 3);
        return;
    }
    val2 = 0.0;
    point_ref = 0;
    pousse(d, 4);
}

// Accepts a typed value or, with base 200, a click on a straight element whose direction gives the
// angle.
void etape_valeur2(DCHANF& d)
{
    // Forgets a line chosen earlier, since the answer to this prompt replaces it.
    point_ref = 0;
    mire(d);
    int fen = 0, n = 0;
    double x = 0, y = 0, v = 0;
    init_mask_flying_enculator(d.nofo, 1, 0, 0, 0, 1);
    int r;
    if (ioption == 200) {
        r = entreedvn(imes2, 0, &d.mire, &fen, &x, &y, &v, &n);
    } else {
        r = entreevn(imes2, 0, &d.mire, &fen, &v);
        // This input has no click form, so n is set to 1 to take the typed branch below.
        n = 1;
    }
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        recule(d);
        return;
    }
    if (r) {
        d.inter = r;
        return;
    }
    if (n > 0) {
        if (!std::isfinite(v)) return;
        // A distance loses its sign, an angle is brought into one turn, and base 210 keeps the
        // value as typed.
        val2 = ioption == 190 ? std::fabs(v) : ioption == 210 ? v : dans_tour(v);
        pousse(d, 4);
        return;
    }
    if (fen <= 0) return;
    double pt[3] = {0, 0, 0};
    int a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    point_digit(bstate[BS_ATTACHE], 1, fen, MAXELT_gen, x, y, pt, &d.plan, &a, &ma, &b, &mb, &type, &count);
    // Exactly one straight element must be caught, and it has to be loaded before l_fca reads its
    // coordinates.
    if (count != 1 || a < 0 || a >= MAXELT_gen || !ligne(l_type(a)) || !lit_elt(a)) return;
    double F[9] = {0};
    l_fca(F);
    double ang = angle(F[3] - F[0], F[4] - F[1]) / piC * 180;
    // A direction along +x gives 0 and is kept as 360.
    if (ang < tolC) ang += 360;
    if (ang - 360 > tolmC) ang -= 360;
    // Base 210 with point_ref ties the chamfer to the line: exec_chanfr_geom reads the angle from
    // it again at each recomputation, and val2 serves when that is not possible.
    ioption = 210;
    point_ref = a;
    val2 = ang;
    pousse(d, 4);
}

// The colour and intensity must be in place before init_attribut_tracer, and that call before the
// drawing.
void marque_coin(int fen, int plan, double* c)
{
    istate[IS_ATTR_COULEUR] = 7;
    istate[IS_ATTR_INTENSITE] = 8;
    init_attribut_tracer();
    plinter_3d(1, fen, plan, c);
}

// After the corner point C of elements 1 and 2 was found (premier: in the first element pick).
void completion(DCHANF& d, bool premier)
{
    marque_coin(d.fen, d.plan, d.C);
    double A[9], B[9];
    forme(d.plan, d.e1, A);
    forme(d.plan, d.e2, B);
    // Finds which end of each element lies at the corner. With a segment from (0,0) to (10,0) and
    // the corner at (10,0), modf3 is 1; an element without ends gives 0.
    d.modf3 = coupe(l_type(d.e1)) && d2(d.C, A + 3) < d2(d.C, A) ? 1 : 0;
    d.modf4 = coupe(l_type(d.e2)) && d2(d.C, B + 3) < d2(d.C, B) ? 1 : 0;
    // A chamfer of no size is the corner itself, so no side has to be asked for.
    if (val1 <= tolC) {
        d.variante = calc_variante(d.e1, d.e2);
        // Set directly and not through pousse, because the pick step that led here has already
        // been stacked by the caller.
        d.numques = 99;
        return;
    }
    // Two segments show by their far ends where the chamfer goes, so the side point of step 6 is
    // needed only in the other cases.
    if (l_type(d.e1) == 2 && l_type(d.e2) == 2 && d.mode <= 2) {
        // The sign is -1 when the chamfer lies back towards the start of the segment, as it does
        // with the corner at its second end; equal distances also give -1.
        d.modf1 = d2(d.C, A) - d2(d.C, A + 3) > -tolmC ? -1 : 1;
        if (d.mode == 1) {
            // Q is the far end of the second segment. With the first from (0,0) to (10,0), the
            // corner at (10,0) and Q at (10,5), the cross product is 50 and modf2 is 1, the left
            // side.
            const double* Q = d2(d.C, B) - d2(d.C, B + 3) > -tolmC ? B : B + 3;
            d.modf2 = signe((A[3] - A[0]) * (Q[1] - d.C[1]) - (A[4] - A[1]) * (Q[0] - d.C[0]));
        } else {
            const double a = premier ? d2(d.C, B) : dist_2pts_2d(d.C, B);
            const double b = premier ? d2(d.C, B + 3) : dist_2pts_2d(d.C, B + 3);
            d.modf2 = a - b > -tolmC ? -1 : 1;
        }
        d.variante = calc_variante(d.e1, d.e2);
        d.numques = 99;
        return;
    }
    d.numques = 6;
}

// Both types are packed in one number, the first times 1000 plus the second; these are the four
// pairs of segment and whole line.
bool deux_lignes(int t) { return t == 2002 || t == 2005 || t == 5002 || t == 5005; }

// A click on a corner gives both elements and goes on to completion; a click on a single element
// stores it and leads to step 5.
void etape_premier(DCHANF& d)
{
    mire(d);
    int fen = 0;
    double x = 0, y = 0;
    const bool prompt55 = ioption == 180 || (ioption == 190 && std::fabs(val2 - val1) > tolmC);
    if (!clic_etape_geo(d, 1, 8, 0, 0, 1, prompt55 ? 55 : 287, &fen, &x, &y, recule)) return;
    double pt[3] = {0, 0, 0};
    int a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    point_digit(bstate[BS_ATTACHE], 8, fen, MAXELT_gen, x, y, pt, &d.plan, &a, &ma, &b, &mb, &type, &count);
    if (count == 0) return;
    d.fen = fen;
    // When the order matters, a corner click is refused, as it would not tell which element takes
    // the first value.
    if (asymetrique() || count == 1) {
        if (count != 1 || a < 0 || a >= MAXELT_gen) return;
        if ((asymetrique() || d.mode == 2) && !ligne(l_type(a))) return;
        d.e1 = a, d.m0 = ma;
        pousse(d, 5);
        return;
    }
    if (count != 2 || (d.mode == 2 && !deux_lignes(type))) return;
    d.e1 = a, d.m0 = ma, d.e2 = b, d.m1 = mb;
    std::memcpy(d.C, pt, sizeof pt);
    // Stacked by hand because completion chooses the next step, 6 or 99.
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    completion(d, true);
}

// Finds the corner of the stored first element and the one clicked now. Everything is read into
// locals first, so a refused click leaves the state of the first pick untouched.
void etape_second(DCHANF& d)
{
    mire(d);
    int fen = 0;
    double x = 0, y = 0;
    if (!clic_etape_geo(d, 2, 2, 0, 0, 0, MESS_SECONDE_LIGNE, &fen, &x, &y, recule)) return;
    double pt[3] = {0, 0, 0};
    int a = d.e1, ma = d.m0, b = -1, mb = 0, type = 0, count = 0, plan = d.plan;
    if (!autre_digit(bstate[BS_ATTACHE], 2, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type,
                     &count) ||
        count != 2 || b < 0 || b >= MAXELT_gen)
        return;
    const int t = l_type(b);
    // Two distances need two straight elements; the other modes also take types 3 and 6.
    if (d.mode == 2 ? !ligne(t) : !(ligne(t) || t == 3 || t == 6)) return;
    d.plan = plan;
    d.e2 = b, d.m0 = ma, d.m1 = mb;
    std::memcpy(d.C, pt, sizeof pt);
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    completion(d, false);
}

// The two elements on one work plane; false after message 117 and the return to the first pick.
bool meme_plan(DCHANF& d)
{
    if (l_plan(d.e1) != l_plan(d.e2)) {
        d.plan = -1;
        dispe(117, 0, 0);
        // Rebuilds the history as if the values had just been entered, so going back from the
        // first pick leads to the second value.
        d.iq = 3;
        d.tq[0] = 1, d.tq[1] = 2, d.tq[2] = 3;
        d.numques = 4;
        return false;
    }
    d.plan = l_plan(d.e1);
    return true;
}

// Turns a clicked side point into the signs that completion could not infer from the elements.
void etape_cote(DCHANF& d)
{
    if (!meme_plan(d)) return;
    // Tells etape_plan that the comparison has been made.
    d.test_plan = 1;
    int fen = 0;
    double x = 0, y = 0;
    mire(d);
    if (!clic_etape_geo(d, 1, 4, 0, 0, 1, 51, &fen, &x, &y, recule)) return;
    double S[3] = {0, 0, 0};
    int a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0, plan = d.plan;
    if (!point_digit(bstate[BS_ATTACHE], 4, fen, MAXELT_gen, x, y, S, &plan, &a, &ma, &b, &mb, &type, &count))
        return;
    double A[9], B[9];
    forme(d.plan, d.e1, A);
    forme(d.plan, d.e2, B);
    const double* C = d.C;
    const double sx = S[0] - C[0], sy = S[1] - C[1];
    if (d.mode <= 2) {
        // A dot product: 1 when the side point lies forward along the first element, seen from the
        // corner. The cross product below gives its left or right, with the same meaning of modf2
        // as in completion.
        d.modf1 = signe((A[3] - A[0]) * sx + (A[4] - A[1]) * sy);
        if (d.mode == 1)
            d.modf2 = signe((A[3] - A[0]) * sy - (A[4] - A[1]) * sx);
        else
            d.modf2 = signe((B[3] - B[0]) * sx + (B[4] - B[1]) * sy);
    } else {
        const double a = val2 * piC / 180;
        // The angle is absolute here, so the sign tells on which side of the line through the
        // corner at that angle the point lies. exec_chanfr_geom shifts the chamfer line to that
        // side.
        d.modf1 = signe(std::cos(a) * sy - std::sin(a) * sx);
    }
    d.variante = calc_variante(d.e1, d.e2);
    pousse(d, 99);
}

// Last step before the creation. The planes are compared here when step 6 was skipped; if they
// differ, meme_plan has already set the dialogue back to the first pick.
void etape_plan(DCHANF& d)
{
    if (d.test_plan || meme_plan(d)) d.sortie = 1;
}

// Writes the record, computes it, then trims the two elements. The trimming comes last because it
// needs the ends of the computed chamfer.
void creation(DCHANF& d)
{
    // Panel values are read again here, so a change made during the picks still counts.
    if (bstate[BS_CHANFREIN_PAR_VALEURS]) val1 = rstate[RS_CHANFREIN_VALEUR1], val2 = rstate[RS_CHANFREIN_VALEUR2];
    int F = MAXELT_gen;
    int err = ecrit_ch_co_geom(1300 + d.variante, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                               istate[IS_COULEUR], d.plan, d.e1, d.e2, point_ref, d.m0, d.m1, val1, val2,
                               d.modf1, d.modf2, d.modf3, d.modf4, &F);
    int bite = 0;
    if (!err) {
        err = lit_elt(F) ? exec_chanfr_geom(d.nofo, F) : 158;
        if (lit_elt(F)) bite = l_bite();
        if (err) supprime_crees_geo(F);
    }
    if (!err) err = limite_coin(d.nofo, d.fen, F, d.plan, d.e1, d.e2, d.modf3, d.modf4);
    if (err) {
        affiche_erreur_geo(err);
        return;
    }
    // A chamfer of zero size is a point corner: the trimmed elements keep referring to it.
    const bool point = l_type(F) == 1;
    if (point) supprime_elt(F);
    prep_dmoins(d.nofo, 153, d.fen, F);
    for (int e = F + 1; !fin_elt(e); e++) pleltgeo_c(d.fen, e, 0, 0);
    if (point) return;
    if (bite) {
        pleltgeo_c(d.fen, F, 1, 0);
        istate[IS_ELEMENT_SUITE] = F;
        istate[IS_MODIF_SUITE] = 2;
    } else {
        pleltgeo_c(d.fen, F, 0, 0);
    }
}

}  // namespace

// Runs the steps until an answer or the exit, then creates the chamfer. SUITE is returned after
// the creation even if it reported an error, so the command goes on with the same values; ANNULE
// becomes 0.
int chanfreingeom(int nofo, int)
{
    allumefctm(NOFO, istate[IS_COULEUR_FONCTION]);
    change_activite_un_item_panels(3, 231, 1);
    change_activite_un_item_panels(2, 450, 1);
    int ignore = 0;
    maj_state_chanfrein(2, 231, istate[IS_MODE_CHANFREIN], 0.0, nullptr, 0, &ignore);
    DCHANF d;
    d.nofo = nofo;
    d.mode = istate[IS_MODE_CHANFREIN] >= 1 && istate[IS_MODE_CHANFREIN] <= 3 ? istate[IS_MODE_CHANFREIN] : 1;
    // Modes 1, 2 and 3 give the bases 180, 190 and 200; 210 arises only from clicking a line in
    // etape_valeur2.
    ioption = 10 * d.mode + 170;
    bool suite = nofo == SUITE;
    if (bstate[BS_CHANFREIN_PAR_VALEURS]) {
        val1 = rstate[RS_CHANFREIN_VALEUR1], val2 = rstate[RS_CHANFREIN_VALEUR2];
        suite = true;
    }
    if (suite) {
        // Stacks the two value steps that were skipped, so that going back from the first pick
        // still reaches them.
        d.tq[0] = 2, d.tq[1] = 3;
        d.iq = 2;
        d.numques = 4;
    } else {
        point_ref = 0;
    }
    init_param_mire(&d.mire);
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1:
            etape_mode(d);
            break;
        case 2:
            etape_valeur1(d);
            break;
        case 3:
            etape_valeur2(d);
            break;
        case 4:
            etape_premier(d);
            break;
        case 5:
            etape_second(d);
            break;
        case 6:
            etape_cote(d);
            break;
        default:
            etape_plan(d);
            break;
        }
    }
    int r = d.inter;
    if (!r) {
        creation(d);
        r = SUITE;
    }
    if (r == ANNULE) r = 0;
    allumefctm(NOFO, 15);
    return r;
}

int chanfreingeom_modif(int, int) { return 0; }

// Loads the mode and both values of an existing chamfer into the panel state. The type codes are
// 1300 plus the variant, so 1500 to 1513 covers the typed angle and the one taken from a line.
// Returns 0 if the general part yields no type.
int affecte_state_chanfrein(int ind)
{
    const int typdef = affecte_state_generales(ind);
    if (!typdef) return 0;
    if (typdef >= 1480 && typdef <= 1483)
        istate[IS_MODE_CHANFREIN] = 1;
    else if (typdef >= 1490 && typdef <= 1493)
        istate[IS_MODE_CHANFREIN] = 2;
    else if (typdef >= 1500 && typdef <= 1513)
        istate[IS_MODE_CHANFREIN] = 3;
    int ignore = 0;
    maj_state_chanfrein(2, 231, istate[IS_MODE_CHANFREIN], 0.0, nullptr, 0, &ignore);
    change_activite_un_item_panels(3, 231, 0);
    bstate[BS_CHANFREIN_PAR_VALEURS] = 1;
    change_activite_un_item_panels(2, 450, 0);
    l_dou_his(0, &rstate[RS_CHANFREIN_VALEUR1], ind);
    l_dou_his(1, &rstate[RS_CHANFREIN_VALEUR2], ind);
    return typdef;
}

// Counterpart of affecte_state_chanfrein: switches the two panel items on again and writes the
// values to the history if the general part succeeded.
int reinjecte_state_chanfrein(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    change_activite_un_item_panels(3, 231, 1);
    change_activite_un_item_panels(2, 450, 1);
    if (r) {
        e_dou_his(0, rstate[RS_CHANFREIN_VALEUR1], ind);
        e_dou_his(1, rstate[RS_CHANFREIN_VALEUR2], ind);
    }
    return r;
}

// Handles one panel event, chosen by item type and number, and returns 1 if it belongs to the
// chamfer, otherwise 0. A value out of range is ignored but still counts as handled.
int maj_state_chanfrein(int type, int ind, int ival, double rval, char*, int, int* inter)
{
    if (type == 1 && ind == 450) {
        bstate[BS_CHANFREIN_PAR_VALEURS] = ival;
        *inter = get_nofo_courant();
        return 1;
    }
    if (type == 2 && ind == 231) {
        istate[IS_MODE_CHANFREIN] = ival;
        char t824[256] = "", t825[256] = "";
        int l = 0;
        f_mess_pane_lire(0, 824, t824, &l);
        f_mess_pane_lire(0, 825, t825, &l);
        // The second value is a distance in mode 2 and an angle in the others, so its field
        // changes attribute and title with the mode.
        if (ival == 2) {
            change_attribut_un_item_panels(4, 220, 1);
            change_titre_un_item_panels(4, 220, t824);
        } else {
            change_attribut_un_item_panels(4, 220, 2);
            change_titre_un_item_panels(4, 220, t825);
        }
        *inter = get_nofo_courant();
        return 1;
    }
    if (type == 3 && ind == 219) {
        if (rval > -tolC) rstate[RS_CHANFREIN_VALEUR1] = rval;
        return 1;
    }
    if (type == 3 && ind == 220) {
        if (istate[IS_MODE_CHANFREIN] == 2) {
            if (rval > -tolC) rstate[RS_CHANFREIN_VALEUR2] = rval;
        } else if (std::isfinite(rval)) {
            rstate[RS_CHANFREIN_VALEUR2] = dans_tour(rval);
        }
        return 1;
    }
    return 0;
}

// ---- The recomputation.

namespace {

constexpr int DEGENERE = 100, TYPE_INCONNU = -30003;

// The intersection of the line through S with direction (c, s) and element e of type t (a
// segment taken as its whole line), the one nearer N; false when there is none.
bool coupe_ligne(const double* S, double c, double s, int t, const double* E, const double* N,
                 double* out)
{
    // The second point lies one direction vector further on, which makes the ray a whole line of
    // type 5.
    const double L[9] = {S[0], S[1], 0, S[0] + c, S[1] + s, 0, 0, 0, 0};
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    int n = 0;
    intersec(5, t == 2 ? 5 : t, L, E, p, q, &n);
    if (n <= 0) return false;
    const double* r = n >= 2 && d2(q, N) < d2(p, N) ? q : p;
    out[0] = r[0], out[1] = r[1];
    return true;
}

bool unitaire(const double* F, double* u)
{
    const double x = F[3] - F[0], y = F[4] - F[1], l = std::hypot(x, y);
    if (l <= tolmC) return false;
    u[0] = x / l, u[1] = y / l;
    return true;
}

}  // namespace

// Recomputes the chamfer from its record: references, two values, two signs and two end flags. It
// finds the corner P, then the ends S and E on the two elements, and returns 0 or an error code.
int exec_chanfr_geom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int plan = l_plan(ind);
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    const int v = typdef - 1300;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int e1 = std::abs(t.p0), e2 = std::abs(t.p1);
    int R = MAXELT_gen;
    l_pnt_his(0, &R, ind);
    R = std::abs(R);
    double dou[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; i++) l_dou_his(i, &dou[i], ind);
    const double d1 = dou[0];
    double dd2 = dou[1];
    const int s1 = (int)dou[2], s2 = (int)dou[3], f1 = (int)dou[4], f2 = (int)dou[5];
    double X[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // With a reference line the stored angle is replaced by the present one, so the chamfer
    // follows the line when it turns.
    if (v >= 210 && v <= 213 && R < MAXELT_gen && ligne(l_type(R))) {
        double r[9] = {0};
        if (carac_1elt(1, plan, R, 0, r)) {
            dd2 = angle(r[3] - r[0], r[4] - r[1]) * 180 / piC;
            if (dd2 < 0) dd2 += 360;
            if (dd2 > 360) dd2 -= 360;
        }
    }
    const bool point = d1 < tolC || (v >= 190 && v <= 193 && dd2 < tolC);
    double A[9] = {0}, B[9] = {0}, P[3] = {0, 0, 0};
    int err = 0;
    if (!carac_1elt(1, plan, e1, 0, A) || !carac_1elt(1, plan, e2, 0, B)) err = 158;
    int m0 = 0, m1 = 0;
    if (!err) err = point_inter2elts(1, plan, e1, &m0, e2, &m1, P);
    const int t2 = l_type(e2), t1 = l_type(e1);
    double u[2] = {0, 0}, w[2] = {0, 0};
    if (!err && !point) {
        const bool bu = ligne(t1) && unitaire(A, u), bv = ligne(t2) && unitaire(B, w);
        double S[3] = {0, 0, 0}, E[3] = {0, 0, 0};
        if (v >= 180 && v <= 183) {
            if (!bu) err = DEGENERE;
            S[0] = P[0] + s1 * d1 * u[0], S[1] = P[1] + s1 * d1 * u[1];
            // From S the direction back to the corner is turned by the angle. With P (10,0), u
            // (1,0), s1 -1, d1 2, s2 1 and 45 degrees, S is (8,0) and the ray rises at 45 degrees,
            // meeting a second element on x = 10 at (10,2).
            const double a = angle(-s1 * u[0], -s1 * u[1]) + (-s1 * s2) * dd2 * piC / 180;
            if (!err && !coupe_ligne(S, std::cos(a), std::sin(a), t2, B, S, E)) err = DEGENERE;
        } else if (v >= 190 && v <= 193) {
            if (!bu || !bv) err = DEGENERE;
            S[0] = P[0] + s1 * d1 * u[0], S[1] = P[1] + s1 * d1 * u[1];
            E[0] = P[0] + s2 * dd2 * w[0], E[1] = P[1] + s2 * dd2 * w[1];
        } else if (v >= 200 && v <= 213) {
            const double a = dd2 * piC / 180, c = std::cos(a), s = std::sin(a);
            // O lies at distance d1 from the corner, square to the chamfer's direction, so here
            // the first value is the distance from the corner to the chamfer line. Where that line
            // meets an element twice, the point nearer P is taken.
            const double O[3] = {P[0] - s1 * d1 * s, P[1] + s1 * d1 * c, 0};
            if (!coupe_ligne(O, c, s, t1, A, P, S) || !coupe_ligne(O, c, s, t2, B, P, E))
                err = DEGENERE;
        } else {
            err = TYPE_INCONNU;
        }
        // Each end takes its z from the end of the element that lies at the corner, index 2 or 5
        // according to the flag.
        X[0] = S[0], X[1] = S[1], X[2] = A[3 * (f1 ? 1 : 0) + 2];
        X[3] = E[0], X[4] = E[1], X[5] = B[3 * (f2 ? 1 : 0) + 2];
    }
    if (!err && point) {
        // A chamfer of zero size is the corner point, as a fillet of radius 0 is.
        X[0] = P[0], X[1] = P[1];
        X[2] = (A[3 * (f1 ? 1 : 0) + 2] + B[3 * (f2 ? 1 : 0) + 2]) / 2;
    }
    // The type may change between point and segment from one recomputation to the next, so it is
    // set again before the coordinates are stored; creation relies on it to recognise a point
    // corner.
    e_type(point ? 1 : 2, ind);
    if (err) {
        a_exis(ind);
        return err;
    }
    e_tabfca(3, point ? 1 : 2, X, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
