// The three-point arc command: the dialogue that collects three inputs (points, lines or
// circles to touch), chooses the solver's modifiers from the picks, writes the record and
// computes the element from it; its creation and modification entries.
#include "ge_arc32.h"

#include <cmath>
#include <cstring>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "fi_abs.h"
#include "ge_arc01.h"
#include "ge_arc31.h"
#include "ge_cmd.h"
#include "ge_ecr.h"
#include "ge_ecr_arc.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Runs the three-input arc command as a small state machine, then records and computes the
// element. arc3moni loops over the step number in D3: steps 1 to 3 collect the inputs, 99 brings
// them into one plane, and 4 solves the construction to find the sides and the choice that lead
// back to the picked circle. fin then writes these through ecrit_arc3geom and has exec_arc3geom
// compute the geometry from the record. Going back pops the step stack, while a failed solution
// clears the inputs and starts again at step 1.
constexpr int OBSTACLE = 236, ITEM_B = 2;
// The prompts of the three inputs; while continuation takes the last end as the first input, the
// first answer is the second input.
constexpr int MESS_PREMIER = 246, MESS_SUITE = 1349, MESS_SECOND = 1350, MESS_TROISIEME = 316;

// arc3geom passes MAXELT_gen, which is refused here, and fin takes that as a creation.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// Brings n points of v from plane b into plane a; 0 or the projection error.
int projette(int a, int b, int n, double* v)
{
    // A negative plane means none: the points stay as they are and 0 is returned.
    // validite_projection has to come first, as proj_3d is not given the planes.
    int err = 0;
    if (a >= 0 && b >= 0 && validite_projection(a, b, &err)) proj_3d(n, v);
    return err;
}

// One input: its point, its element form (a point in the first three values, or a line's or a
// circle's canonical form), the copy of its point, plane, references and typed values.
struct ENTREE3 {
    // pt goes into the record, while forme and copie are projected for solving and so may end up
    // in another plane than pt.
    double pt[3] = {0, 0, 0};
    double forme[9] = {0};
    double copie[3] = {0, 0, 0};
    // A reference left at -1 is skipped when ecrit_arc3geom writes the record.
    int nplan = -1, p0 = -1, p1 = -1, m0 = 0, m1 = 0, kind = -1;
    double val[NB_VAL_ENTREE] = {0};
    int tape = 0;
    // Kept apart from pt until fin stores it as the point's third coordinate.
    double alt = 0;
};

struct SAISIE3 {
    // r is 0 for an entry, RETOUR to go back a step, and any other value leaves the dialogue;
    // count is above zero when values were typed.
    int r = 0, fen = 0, count = 0;
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
};

// The dialogue record, local to one run.
struct D3 {
    int nofo = 0, indelt = 0;
    // numques is the step to run and tq the steps to return to, with iq their number. A nonzero
    // inter or sortie ends the loop, the first without an element.
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    ENTREE3 e[3];
    // oldplan is the element plane before the last accepted input, put back when the user returns.
    int nplan_e = -1, oldplan = -1, nplan_f = -1, fen = 0;
    // typdef gathers the kinds as digits: 3, 4 and 0 make 340. typdef_sauve is its value before
    // the latest digit.
    int typdef = 0, typdef_sauve = 0;
    int balt = 0, side[3] = {1, 1, 1}, choix = 1;
    // classe1 is 2 for a line and 3 otherwise; classe3 is 1 for a point, 2 for a line and 3 for a
    // circle.
    int classe1 = 0, classe3 = 0, icode = 0, sub = 0;
    double cercle[9] = {0};
    int ajoutbdd = 1, elt = 0;
};

void raz(D3& d)
{
    // nofo and indelt are left alone, so a restart still serves the same command and element.
    for (ENTREE3& e : d.e) e = ENTREE3{};
    d.nplan_e = d.oldplan = -1;
    d.typdef = d.typdef_sauve = 0;
    d.balt = 0;
    d.side[0] = d.side[1] = d.side[2] = 1;
    d.choix = 1;
    d.classe1 = d.classe3 = d.icode = d.sub = 0;
    d.iq = 0;
    d.numques = 1;
}

void pousse(D3& d, int suivante)
{
    // With ten steps stacked the current one is not saved, but the move to the next still happens.
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

void depile(D3& d)
{
    // With nothing stacked the current step is simply asked again.
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

SAISIE3 demande(D3& d, int prompt)
{
    SAISIE3 s;
    init_mask_flying_enculator(d.nofo, 1, 0, -1, 0, 1);
    s.r = entreedvnm(prompt, 0, &d.mire, &s.fen, &s.x, &s.y, s.val, &s.count);
    annule_mask_flying_enculator();
    return s;
}

// The pick or typed values made an input and checked against the element plane; false asks the
// same step again.
bool entree(D3& d, const SAISIE3& s, ENTREE3& e)
{
    double val[NB_VAL_ENTREE];
    // commun_point works on a copy; the values as typed are kept in e.val for fin.
    std::memcpy(val, s.val, sizeof val);
    int n = 0;
    e.nplan = -1;
    e.p0 = e.p1 = -1;
    e.m0 = e.m1 = 0;
    if (!commun_point(bstate[BS_ATTACHE], s.fen, d.indelt, s.x, s.y, s.count, val, e.pt, &e.nplan, &e.p0,
                      &e.m0, &e.p1, &e.m1, &e.kind, &n))
        return false;
    // Kind 7 is not accepted from a pick: etape_1 builds it itself from the element being
    // continued.
    if (e.kind < 0 || e.kind > 6) return false;
    // The plane is saved before filtre_plan may change it, and reaches oldplan once the input is
    // accepted.
    const int sauve = d.nplan_e;
    if (!filtre_plan(e.kind, &e.nplan, d.nplan_f, &d.nplan_e)) return false;
    d.oldplan = sauve;
    e.tape = s.count > 0;
    std::memcpy(e.val, s.val, sizeof e.val);
    d.fen = s.fen;
    return true;
}

// What an input of kind 0 to 6 keeps: its form, copy, altitude bit and altitude. plan_ref: a
// free point records the position number of its plane.
void garde(D3& d, int i, ENTREE3& e, bool plan_ref)
{
    std::memset(e.forme, 0, sizeof e.forme);
    std::memcpy(e.forme, e.pt, sizeof e.pt);
    std::memcpy(e.copie, e.pt, sizeof e.pt);
    if (e.kind <= 1) {
        // A free point has no element to give its altitude, so its bit is set whatever the
        // altitude option says.
        encode_modalt(i, 1, &d.balt);
        if (!e.tape) {
            e.alt = rstate[RS_ALTITUDE];
            if (plan_ref) {
                e.p0 = lire_pos_pla(e.nplan);
                e.m0 = 0;
            }
        } else {
            e.alt = e.pt[2];
        }
        return;
    }
    encode_modalt(i, bstate[BS_ALTITUDE], &d.balt);
    e.alt = rstate[RS_ALTITUDE];
    // For these kinds the picked point in forme gives way to the element's own form; copie still
    // holds the pick.
    if (e.kind >= 2 && e.kind <= 4) carac_1elt(0, istate[IS_PLAN_ACTIF], e.p0, e.m0, e.forme);
}

// The second input, at step 2 or taken from the pick of step 1 when the dialogue continues.
bool deuxieme(D3& d, const SAISIE3& s)
{
    // Filled in a local, so a refused pick leaves the stored second input untouched.
    ENTREE3 e;
    if (!entree(d, s, e)) return false;
    garde(d, 1, e, true);
    d.e[1] = e;
    d.typdef_sauve = d.typdef;
    // Kind 3 after a continued element takes typdef from 700 to 730.
    d.typdef += 10 * e.kind;
    pousse(d, 3);
    return true;
}

// The window's current plane, and the click taken by the panel choice when it is one.
bool clic_pris(D3& d, const SAISIE3& s, int genre)
{
    int fen = s.fen;
    // Done for each entry, even with a negative genre, because entree checks the input's plane
    // against nplan_f.
    trouve_plan_fenetre(&fen, &d.nplan_f);
    if (genre < 0) return false;
    int v = 0;
    if (!traitement_infos_clic(genre, &v, s.fen)) return false;
    exec_fonction(genre ? 53 : 56, 0);
    reaffiche_un_item_panels(ITEM_B, genre ? 2 : 11);
    return true;
}

void etape_1(D3& d)
{
    init_param_mire(&d.mire);
    d.mire.t = d.nofo == OBSTACLE ? 160 : 130;
    d.mire.fen = d.nplan_f;
    int e_suite = -1, m_suite = 0;
    double p_suite[3] = {0, 0, 0};
    const bool suite = suite_digit(0, &e_suite, &m_suite, p_suite) != 0;
    const SAISIE3 s = demande(d, suite ? MESS_SUITE : MESS_PREMIER);
    // Step 1 has nothing before it, so going back clears the first input and asks again.
    if (s.r == RETOUR) {
        d.e[0] = ENTREE3{};
        d.nplan_e = -1;
        d.typdef = d.typdef_sauve;
        return;
    }
    if (s.r) {
        d.inter = s.r;
        return;
    }
    if (clic_pris(d, s, 0)) return;
    int elt = -1, mode = 0;
    double p[3] = {0, 0, 0};
    // The earlier answer chose the prompt; this one, taken after the entry, decides whether the
    // pick is the first or the second input.
    if (suite_digit(0, &elt, &mode, p)) {
        ENTREE3& e = d.e[0];
        e = ENTREE3{};
        e.kind = 7;
        e.p0 = elt;
        e.m0 = mode;
        std::memcpy(e.pt, p, sizeof p);
        std::memcpy(e.forme, p, sizeof p);
        std::memcpy(e.copie, p, sizeof p);
        d.classe1 = l_type(elt) == 2 ? 2 : 3;
        trouve_plan_elt(elt, &e.nplan);
        encode_modalt(0, bstate[BS_ALTITUDE], &d.balt);
        e.alt = rstate[RS_ALTITUDE];
        d.typdef = 700;
        // Step 2 is made current before deuxieme pushes it, so going back from step 3 leads to
        // step 2 although it was not shown.
        pousse(d, 2);
        d.typdef_sauve = d.typdef;
        if (!deuxieme(d, s)) {
            // The second input was refused: the dialogue starts again.
            raz(d);
        }
        return;
    }
    ENTREE3 e;
    if (!entree(d, s, e)) return;
    d.classe1 = e.kind == 3 ? 2 : 3;
    garde(d, 0, e, true);
    d.e[0] = e;
    // A new first digit drops whatever an abandoned attempt left in the lower digits.
    d.typdef = 100 * e.kind;
    d.typdef_sauve = 0;
    pousse(d, 2);
}

void etape_2(D3& d)
{
    init_param_mire(&d.mire);
    d.mire.t = d.nofo == OBSTACLE ? 159 : 192;
    std::memcpy(d.mire.e1, d.e[0].copie, 3 * sizeof(double));
    if (decode_modalt(0, d.balt)) d.mire.e1[2] = d.e[0].alt;
    if (d.nplan_e >= 0) {
        // Once the element plane is known the first point is projected into it; until then the
        // display uses that input's own plane.
        d.mire.fen = d.nplan_e;
        projette(d.nplan_e, d.e[0].nplan, 1, d.mire.e1);
    } else {
        d.mire.fen = d.e[0].nplan;
    }
    const SAISIE3 s = demande(d, MESS_SECOND);
    if (s.r == RETOUR) {
        d.e[1] = ENTREE3{};
        d.nplan_e = d.oldplan;
        d.typdef = d.typdef_sauve;
        depile(d);
        return;
    }
    if (s.r) {
        d.inter = s.r;
        return;
    }
    // The negative genre makes this refresh the window's plane alone, so there is no answer to
    // test.
    clic_pris(d, s, -1);
    deuxieme(d, s);
}

void etape_3(D3& d)
{
    init_param_mire(&d.mire);
    d.mire.t = d.nofo == OBSTACLE ? 161 : 112;
    double f1[9], f2[9], c1[3], c2[3];
    // Copies are projected for the display; the stored inputs are converted once, in etape_99.
    std::memcpy(f1, d.e[0].forme, sizeof f1);
    std::memcpy(f2, d.e[1].forme, sizeof f2);
    std::memcpy(c1, d.e[0].copie, sizeof c1);
    std::memcpy(c2, d.e[1].copie, sizeof c2);
    const int p1 = d.e[0].nplan, p2 = d.e[1].nplan;
    if (d.nplan_e >= 0) {
        d.mire.fen = d.nplan_e;
        projette(d.nplan_e, p1, 3, f1);
        projette(d.nplan_e, p1, 1, c1);
        projette(d.nplan_e, p2, 3, f2);
        projette(d.nplan_e, p2, 1, c2);
    } else if (p1 >= 0) {
        // Without an element plane the first input's plane serves as reference and the second is
        // projected into it.
        d.mire.fen = p1;
        if (p2 >= 0) projette(p1, p2, 3, f2), projette(p1, p2, 1, c2);
    } else {
        d.mire.fen = p2;
    }
    std::memcpy(d.mire.e1, f1, sizeof f1);
    std::memcpy(d.mire.e2, f2, sizeof f2);
    std::memcpy(d.mire.e3, c1, sizeof c1);
    std::memcpy(d.mire.e3 + 3, c2, sizeof c2);
    d.mire.e3[6] = d.typdef;
    // infiniC tells the display that the input has no altitude of its own.
    d.mire.e3[7] = decode_modalt(0, d.balt) ? d.e[0].alt : infiniC;
    d.mire.e3[8] = decode_modalt(1, d.balt) ? d.e[1].alt : infiniC;
    const SAISIE3 s = demande(d, MESS_TROISIEME);
    if (s.r == RETOUR) {
        d.e[2] = ENTREE3{};
        d.nplan_e = d.oldplan;
        d.typdef = d.typdef_sauve;
        depile(d);
        return;
    }
    if (s.r) {
        d.inter = s.r;
        return;
    }
    if (clic_pris(d, s, 1)) return;
    ENTREE3 e;
    const int sauve = d.oldplan;
    if (!entree(d, s, e)) return;
    // The third input's check keeps the copy of the second one.
    d.oldplan = sauve;
    garde(d, 2, e, false);
    d.e[2] = e;
    // Kinds 2, 3 and 4 give classes 1, 2 and 3; the remaining kinds count as points.
    d.classe3 = e.kind >= 2 && e.kind <= 4 ? e.kind - 1 : 1;
    d.typdef_sauve = d.typdef;
    d.typdef += e.kind;
    pousse(d, 99);
}

void etape_99(D3& d)
{
    int fen = d.fen, plan = d.nplan_e;
    caracteristiques_plan_fenetre(&fen, &plan);
    // The active plane is read after the call above, which receives copies of the window and
    // plane.
    d.nplan_e = istate[IS_PLAN_ACTIF];
    for (ENTREE3& e : d.e) {
        // An input without a plane is taken to lie in the element's, so its projection source is
        // valid.
        if (e.nplan < 0) e.nplan = d.nplan_e;
        projette(d.nplan_e, e.nplan, 1, e.copie);
        projette(d.nplan_e, e.nplan, 3, e.forme);
    }
    pousse(d, 4);
}

// The circle of two candidates whose circle passes nearer to the pick q; the choice that names
// it again.
int choix_plus_proche(const double* c1, const double* c2, const double* q)
{
    // Distance from the pick to the circumference, not to the centre: a pick 10 from the centre of
    // a circle of radius 4 counts as 6.
    const double d1 = std::fabs(std::hypot(q[0] - c1[0], q[1] - c1[1]) - c1[2]);
    const double d2 = std::fabs(std::hypot(q[0] - c2[0], q[1] - c2[1]) - c2[2]);
    const double* c = d2 < d1 ? c2 : c1;
    if (std::fabs(c2[0] - c1[0]) <= tolmC || std::fabs(c2[1] - c1[1]) <= tolmC) return 1;
    // The sign tells on which side of the centres' perpendicular bisector the kept centre lies.
    // With centres (0, 0) and (6, 8) the expression is 5 for the first and -5 for the second, so
    // the choices are 1 and -1.
    const double a = angle(c2[0] - c1[0], c2[1] - c1[1]) + piC / 2;
    const double mx = (c1[0] + c2[0]) / 2, my = (c1[1] + c2[1]) / 2;
    return signe(std::cos(a) * (c[1] - my) - std::sin(a) * (c[0] - mx));
}

// The construction solved again with the real third element; the solver's answer.
int resout_reel(D3& d, double* F1, double* F2, double* F3, double* P1, double* P2, double* P3)
{
    double O[3][9], OQ[3][3], s1[3], s2[3];
    find_icode(d.typdef, F1, F2, F3, P1, P2, P3, &d.icode, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2]);
    const int* k = d.side;
    // A line in third place is solved ahead of the two others, so its side is passed first. This
    // is the order find reaches when it sorts classes 3, 3, 2 into 2, 3, 3.
    const int err = d.classe3 == 3 ? trait_cer3(d.icode, O[0], O[1], O[2], k[0], k[1], k[2], d.cercle, s1, s2)
                                   : trait_cer3(d.icode, O[0], O[1], O[2], k[2], k[0], k[1], d.cercle, s1, s2);
    if (err) return err;
    if (d.classe3 == 3)
        d.choix = choix_plus_proche(s1, s2, OQ[2]);
    else
        choix_modf4(d.icode, d.sub, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2], s1, s2, &d.choix);
    choix_cercle(s1, s2, d.choix, d.cercle);
    return 0;
}

void echange_12(D3& d)
{
    // The sides were found in solver order, but the record keeps them in input order, since find
    // moves them again with the forms. When the first input is not of the solver's leading class,
    // the first two are exchanged.
    const int s = d.side[0];
    d.side[0] = d.side[1];
    d.side[1] = s;
}

void etape_4(D3& d)
{
    double F[3][9], P[3][3], F3copie[9];
    for (int i = 0; i < 3; i++) {
        std::memcpy(F[i], d.e[i].forme, sizeof F[i]);
        std::memcpy(P[i], d.e[i].copie, sizeof P[i]);
    }
    std::memcpy(F3copie, F[2], sizeof F3copie);
    int cas = d.typdef;
    const int k3 = d.typdef % 10;
    if (k3 == 3 || k3 == 4) {
        // A third line or circle is first replaced by its picked point, giving a trial circle
        // through the pick: 343 is solved as 340. The real form waits in F3copie.
        for (int j = 0; j < 9; j++) F[2][j] = P[2][j % 3];
        cas -= k3;
    }
    double O[3][9], OQ[3][3], s1[3], s2[3];
    find_icode(cas, F[0], F[1], F[2], P[0], P[1], P[2], &d.icode, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2]);
    int err = 0;
    int* k = d.side;
    const bool reel = d.classe3 == 2 || d.classe3 == 3;
    if (d.icode == 111) {
        err = trait_cer3(111, O[0], O[1], O[2], k[0], k[1], k[2], d.cercle, s1, s2);
        // The trial circle and the real third element together settle that element's side, which
        // the second solution needs.
        if (!err) choix(d.cercle, F3copie, P[2], &d.classe3, &k[2]);
        if (!err && reel)
            err = resout_reel(d, F[0], F[1], F3copie, P[0], P[1], P[2]);
        else if (!err && d.classe1 != d.icode / 100)
            echange_12(d);
    } else {
        // Kept locally because resout_reel overwrites d.icode.
        const int icode = d.icode;
        // The sides must be known before trait_cer3, and the choice between its two circles can be
        // made only after it.
        calcul_mod_cr3(icode, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2], &k[0], &k[1], &k[2], &d.sub);
        err = trait_cer3(icode, O[0], O[1], O[2], k[0], k[1], k[2], d.cercle, s1, s2);
        if (!err && icode != 222) {
            choix_modf4(icode, d.sub, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2], s1, s2, &d.choix);
            choix_cercle(s1, s2, d.choix, d.cercle);
        } else if (!err) {
            choix_modf4(icode, d.sub, O[0], O[1], O[2], OQ[0], OQ[1], OQ[2], s1, s2, &d.choix);
        }
        if (!err && icode != 222) {
            choix(d.cercle, F3copie, P[2], &d.classe3, &k[2]);
            if (icode == 333 && reel)
                err = resout_reel(d, F[0], F[1], F3copie, P[0], P[1], P[2]);
            else if (icode == 333 && d.classe1 != 3)
                echange_12(d);
            else if (icode != 333 && d.classe1 != icode / 100)
                echange_12(d);
        }
    }
    // sortie stays 0, so the loop in arc3moni goes on from step 1 with empty inputs.
    if (err) {
        dispe(100, 0, 1);
        raz(d);
        return;
    }
    d.sortie = 1;
}

// Writes the record and computes the element; 0 or the error (shown, the run taken back).
int fin(D3& d)
{
    // The same base that exec_arc3geom subtracts: 340 is recorded as 2340.
    d.typdef += 2000;
    if (bstate[BS_ALTITUDE]) {
        // The altitude option sets the bit of each input, so re-execution takes the recorded
        // altitudes rather than those of the elements; typed inputs keep their own.
        for (int i = 0; i < 3; i++) encode_modalt(i, 1, &d.balt);
        for (ENTREE3& e : d.e)
            if (!e.tape) e.alt = rstate[RS_ALTITUDE];
    }
    for (ENTREE3& e : d.e) {
        e.pt[2] = e.alt;
        // A typed input is recorded with the values as entered, in place of the point made from
        // them.
        if (e.tape) e.pt[0] = e.val[0], e.pt[1] = e.val[1];
    }
    const int niveau = d.fen >= 1 && nn ? nn[d.fen] : 0;
    const bool creation = !est_elt(d.indelt);
    GE_SAUVE_ELT ancien;
    d.ajoutbdd = creation ? 1 : 0;
    // For a creation the number stays invalid until ecrit_arc3geom assigns one, which the cleanup
    // below relies on.
    d.elt = creation ? MAXELT_gen : d.indelt;
    if (!creation) {
        // The copy and the drawing in mode -4 must both come before the record is rewritten, while
        // the element still has its old geometry.
        sauve_elt_geo(d.indelt, &ancien);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(d.fen, d.indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    int type = creation ? (bstate[BS_ILLIMITE] ? 3 : 6) : l_type(d.indelt);
    if (d.nofo == OBSTACLE) {
        double pts[9];
        const double* c = d.cercle;
        const bool trig = bstate[BS_HORAIRE] != 0;
        // The ends are passed in the direction of travel, so they change places when the direction
        // option is off.
        std::memcpy(pts, trig ? c : c + 3, 3 * sizeof(double));
        std::memcpy(pts + 3, trig ? c + 3 : c, 3 * sizeof(double));
        std::memcpy(pts + 6, c + 6, 3 * sizeof(double));
        int reponse = 0;
        pr_traite_obstacle_srf(3, bstate[BS_HORAIRE], pts, &reponse);
        type = 1013;
    }
    const ENTREE3* e = d.e;
    int err = ecrit_arc3geom(d.ajoutbdd, type, d.typdef, istate[IS_TRAIT], istate[IS_COUCHE], niveau, istate[IS_GROUPE],
                             istate[IS_COULEUR], d.nplan_e, bstate[BS_HORAIRE], e[0].p0, e[0].p1, e[1].p0, e[1].p1,
                             e[2].p0, e[2].p1, e[0].m0, e[0].m1, e[1].m0, e[1].m1, e[2].m0,
                             e[2].m1, d.side[0], d.side[1], d.side[2], d.choix, rstate[RS_SURFACAGE] / 2, 0,
                             0, 0, 0, d.e[0].pt, d.e[1].pt, d.e[2].pt, d.balt, &d.elt);
    // Must follow the writing directly, since it reads the record from the element buffer.
    if (!err) err = exec_arc3geom(d.nofo, d.elt);
    if (!err) {
        if (creation) prep_dmoins(d.nofo, 150, d.fen, d.elt);
        pleltgeo_c(d.fen, d.elt, 0, 0);
        // Leaves the new element and its direction in the shared state for a following command.
        istate[IS_ELEMENT_SUITE] = d.elt;
        istate[IS_MODIF_SUITE] = bstate[BS_HORAIRE] ? 2 : 1;
        return 0;
    }
    if (creation) {
        // If the writing failed before a number was given, there is nothing to remove.
        if (est_elt(d.elt)) supprime_elt(d.elt);
    } else {
        // A failed modification gives the element back as it was.
        restaure_elt_geo(&ancien);
        pleltgeo_c(d.fen, d.indelt, 0, 0);
    }
    affiche_erreur_geo(err);
    return err;
}

}  // namespace

int arc3moni(int nofo, int indelt)
{
    D3 d;
    d.nofo = nofo;
    d.indelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    init_param_mire(&d.mire);
    raz(d);
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1: etape_1(d); break;
        case 2: etape_2(d); break;
        case 3: etape_3(d); break;
        case 99: etape_99(d); break;
        default: etape_4(d); break;
        }
    }
    // Success returns nofo. A failure in fin or a cancel returns 0, and any other interruption
    // code goes back to the caller.
    int r = d.inter;
    if (!r) r = fin(d) ? 0 : nofo;
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int arc3geom(int nofo, int)
{
    // The option is forced for the length of the command and then put back, so the user's setting
    // survives.
    const int memo = bstate[BS_ILLIMITE];
    if (nofo == 30504) bstate[BS_ILLIMITE] = 1;
    if (nofo == 30507) bstate[BS_ILLIMITE] = 0, bstate[BS_SUITE] = 0;
    const int r = arc3moni(nofo, MAXELT_gen);
    bstate[BS_ILLIMITE] = memo;
    return r;
}

int arc3modif(int nofo, int ind)
{
    // The states are loaded from the element before the dialogue, because fin takes the attributes
    // and direction from them.
    affecte_state_cercle_arc(ind);
    reaffiche_panels_complets();
    const int r = arc3moni(nofo, ind);
    // The panels no longer belong to the element once the modification ends.
    ge_arc_fin_recree();
    return r;
}
