// The infinite line command: entries, its monitor over one or two inputs, the writing of lines,
// segments, parallels, point blocks and symbols, the panel handler and the state functions.
#include "ge_seg11.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_fca.h"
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
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "zvob.h"
#include "x11_ini.h"

namespace {

// Set while an infinite line is being modified: switching the by-value option then does not
// restart the command.
bool Recree = false;

// Not a case of its own in droitemoni: it reaches the default branch of the switch, which runs
// etape99.
constexpr int FIN = 99;
// The second input of a line after a point: a point picked, or an angle typed.
constexpr int MESS_SECOND = 1400;
constexpr int ITEM_B = 2, ITEM_R = 4;

// MAXELT_gen doubles as the "no element" value: the creating commands pass it as indelt, and this
// test then tells creation from modification.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
// First inputs that depend on existing elements. For these ecrit_construction stores the relative
// offset in pt0 instead of the point itself.
bool sur_element(int k) { return k == 2 || k == 5 || k == 6; }

// Offsets of the parallel variants are kept in rstate 55, angles in rstate 54.
int item_valeur(int typdef) { return (typdef - 1200) / 10 == 3 ? 55 : 54; }

// The two value fields can be edited while the by-value option is on. maj_state_droite repeats the
// same switch when the option changes during the dialogue.
void active_valeurs()
{
    change_activite_un_item_panels(ITEM_B, 74, 1);
    change_activite_un_item_panels(ITEM_R, 54, bstate[BS_ABSOLU_SEGMENT] ? 1 : 0);
    change_activite_un_item_panels(ITEM_R, 55, bstate[BS_ABSOLU_SEGMENT] ? 1 : 0);
}

// The state of one run of the dialogue.
struct MONI_DROITE {
    // indelt is the element to rewrite, or MAXELT_gen to create. bloc is 0 for a line, 1 for a
    // block, 2 for a symbol. segme = 1 turns the written type from 5 (infinite line) into 2
    // (segment).
    int nofo = 0, indelt = 0, bloc = 0, segme = 0, multi = 0;
    // numques is the current step and tq, with its depth iq, the steps to go back to. A non-zero
    // inter ends the loop without writing; sortie ends it once etape99 has run, and ier then
    // decides whether anything is written.
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0, ier = 0;
    PARAM_MIRE mire;
    int typemire = 0, f1 = 0;
    // Planes of the first input, the second input, the window and the construction; -1 means not
    // known yet. oldplan is the construction plane before the latest filtre_plan, kept for going
    // back a step.
    int nplan0 = -1, nplan2 = -1, nplan_f = -1, nplan_e = -1, oldplan = -1;
    // p0, p1 with m0, m1 describe the elements behind the first input, p2, p3 with m2, m3 those
    // behind the second.
    int p0 = -1, p1 = -1, p2 = -1, p3 = -1, m0 = 0, m1 = 0, m2 = 0, m3 = 0;
    double xref1 = 0, yref1 = 0, xref2 = 0, yref2 = 0;
    // A point fills the first three doubles; a picked line or circle replaces them with its
    // canonical form. The altitudes stay apart until ecrit_construction puts them into the z
    // slots.
    double pt0[9] = {0}, pt2[9] = {0}, alt0 = 0, alt2 = 0;
    // taba holds the typed angles in degrees or the typed offsets, one per element to create.
    // etape99 fills taba[0] itself when the second input was picked.
    double trnum[9] = {0}, taba[9] = {0};
    // Zero means picked; for the second input a positive value is also the number of values in
    // taba.
    int iclavier1 = 0, iclavier2 = 0;
    // balt packs two altitude modes through encode_modalt, rank 0 for the first input and rank 1
    // for the second. b_tog is the by-value option as it stood before the prompt.
    int balt = 0, absolu = 0, b_tog = 0, bdiam = 0;
    // Tens digit from the first input, units digit from the second: a circle (4) and then a line
    // (3) give 43, stored in the record as 1243.
    int typdef1 = 0, typdef2 = 0, variante1 = 0, variante = 0;
};

// With ten steps already stacked the current one is not remembered, but the dialogue still moves
// on.
void empile(MONI_DROITE& m, int suivante)
{
    if (m.iq < 10) m.tq[m.iq++] = m.numques;
    m.numques = suivante;
}

// Undoes the plane choice of the step being left. Leaving step 2 also drops the elements of the
// first input, because step 1 is about to ask for them again. With an empty stack the step does
// not change.
void depile(MONI_DROITE& m)
{
    m.nplan_e = m.oldplan;
    if (m.numques == 2) m.p0 = m.p1 = -1;
    if (m.iq > 0) m.numques = m.tq[--m.iq];
}

int plan_fenetre(int f)
{
    // The callee receives addresses, so it works on a copy of the window number; the active plane
    // is the value it starts from.
    int fen = f, plan = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&fen, &plan);
    return plan;
}

// The pilot-dimension channels of blocks and symbols, and at later steps the alternate click;
// true when the click was consumed.
bool clic_consomme(MONI_DROITE& m, int etape)
{
    int valeur = 0;
    if (m.bloc == 1 && traitement_infos_clic(8, &valeur, m.f1)) return true;
    if (m.bloc == 2) {
        if (etape == 3 && traitement_infos_clic(8, &valeur, m.f1)) return true;
        if (traitement_infos_clic(9, &valeur, m.f1)) return true;
    }
    // The click counts as consumed even without multiple lines; the offsets change sign in that
    // mode alone. Callers then return with numques untouched, so the same step prompts again.
    if (etape >= 2 && traitement_infos_clic(5, &valeur, m.f1)) {
        if (m.multi) inverse_valeurs_decalages_droites_multiples();
        return true;
    }
    return false;
}

// The picker of steps 2, 3 and 5 from the first input (npts points of e1 brought into the
// construction plane).
void prepare_mire(MONI_DROITE& m, int npts)
{
    std::memcpy(m.mire.e1, m.pt0, sizeof m.pt0);
    if (m.numques == 5) std::memcpy(m.mire.e2, m.pt2, sizeof m.pt2);
    // With no altitude imposed on the first input, infiniC is passed in its place.
    if (m.numques != 5) m.mire.e3[7] = decode_modalt(0, m.balt) ? m.alt0 : infiniC;
    if (m.nplan_e >= 0) {
        m.mire.fen = m.nplan_e;
        int err = 0;
        // The copy in mire.e1 is projected, not pt0 itself, which stays in its own plane until
        // etape99.
        if (validite_projection(m.nplan_e, m.nplan0, &err)) proj_3d(npts, m.mire.e1);
    } else {
        m.mire.fen = m.nplan0;
    }
}

// Returning without empile, inter or sortie leaves numques at 1, so every rejected pick simply
// prompts again. On success the step sets the tens digit of the variant and stacks itself.
void etape1(MONI_DROITE& m)
{
    // The step can be entered again by going back, so whatever an earlier pass left here must be
    // cleared.
    m.absolu = m.balt = m.bdiam = 0;
    m.mire.t = 100;
    m.mire.fen = m.nplan_f;
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    const int r = entreedvnm(229, 0, &m.mire, &m.f1, &m.xref1, &m.yref1, m.trnum, &m.iclavier1);
    // The mask is cancelled straight after the entry, ahead of the tests on r, so that no early
    // return leaves it in place.
    annule_mask_flying_enculator();
    if (r == RETOUR) return;
    if (r) {
        m.inter = r;
        return;
    }
    if (clic_consomme(m, 1)) return;
    if (istate[IS_MODE_SAISIE_BLOC] == 2 && indice_passerelle_bdd() != 0) {
        dispe(385, 0, 1);
        m.inter = ANNULE;
        return;
    }
    // Lines and blocks each have their own by-value option; symbols have none and go through the
    // second prompt.
    m.absolu = m.bloc == 0 ? bstate[BS_ABSOLU_SEGMENT] : m.bloc == 1 ? bstate[BS_ABSOLU_BLOC] : 0;
    m.nplan_f = plan_fenetre(m.f1);
    m.nplan0 = -1;
    int nb = 0;
    if (!commun_point(bstate[BS_ATTACHE], m.f1, m.indelt, m.xref1, m.yref1, m.iclavier1, m.trnum, m.pt0,
                      &m.nplan0, &m.p0, &m.m0, &m.p1, &m.m1, &m.typdef1, &nb))
        return;
    // Must come before filtre_plan, which may change nplan_e; depile restores from this copy.
    m.oldplan = m.nplan_e;
    if (!filtre_plan(m.typdef1, &m.nplan0, m.nplan_f, &m.nplan_e)) return;
    const int k = m.typdef1;
    switch (k) {
    case 0:
    case 1:
        // A typed point brings its own altitude, which is then imposed; a picked one follows the
        // altitude option and its panel value.
        if (m.iclavier1 > 0) {
            encode_modalt(0, 1, &m.balt);
            m.alt0 = m.pt0[2];
        } else {
            encode_modalt(0, bstate[BS_ALTITUDE], &m.balt);
            m.alt0 = rstate[RS_ALTITUDE];
            const int pos = lire_pos_pla(m.nplan0);
            m.p0 = pos ? pos + 1 : 0;
        }
        m.typemire = 121;
        break;
    case 2:
    case 5:
    case 6:
        encode_modalt(0, bstate[BS_ALTITUDE], &m.balt);
        m.alt0 = rstate[RS_ALTITUDE];
        if (k == 6) {
            istate[IS_ATTR_COULEUR] = 7;
            istate[IS_ATTR_INTENSITE] = 8;
            init_attribut_tracer();
            plinter_3d(1, m.f1, m.nplan0, m.pt0);
        }
        m.typemire = 217;
        break;
    case 3:
        encode_modalt(0, bstate[BS_ALTITUDE], &m.balt);
        m.alt0 = rstate[RS_ALTITUDE];
        carac_1elt(0, istate[IS_PLAN_ACTIF], m.p0, m.m0, m.pt0);
        // Diameter entry needs all of these: the line is an axis of its plane, the option is on,
        // and that plane is the plane of revolution.
        m.bdiam = m.nplan0 != 0 && test_axe_plan(m.p0, m.nplan0) == 2 && bstate[BS_MODE_DIAMETRE] &&
                  test_revolution() == m.nplan0;
        m.typemire = 123;
        break;
    case 4:
        encode_modalt(0, bstate[BS_ALTITUDE], &m.balt);
        m.alt0 = rstate[RS_ALTITUDE];
        // The picked point is saved before the circle's canonical form overwrites pt0. If an angle
        // is typed next, etape99 uses this point to choose between the two tangents.
        std::memcpy(m.pt2, m.pt0, 3 * sizeof(double));
        carac_1elt(0, istate[IS_PLAN_ACTIF], m.p0, m.m0, m.pt0);
        m.typemire = 125;
        break;
    default:
        return;
    }
    // variante1 is kept apart because steps 2 and 3 restart from it: a second pick rejected after
    // adding its digit would otherwise be counted twice.
    m.variante1 = m.variante = 10 * k;
    // By-value entry skips the second prompt: the panel value takes the place of a typed one,
    // hence iclavier2 = 1.
    if (m.absolu) {
        m.iclavier2 = 1;
        const bool bloc1 = m.bloc == 1;
        m.taba[0] = k == 3 ? rstate[bloc1 ? 155 : 55] : rstate[bloc1 ? 154 : 54];
        encode_modalt(1, 0, &m.balt);
        // No click will choose the side of the parallel, so pt2 is placed to the left of the line:
        // for (0,0)-(10,0) it becomes (0,10), and calcul_modf finds side 1.
        if (k == 3) {
            m.pt2[0] = m.pt0[0] - (m.pt0[4] - m.pt0[1]);
            m.pt2[1] = m.pt0[1] + (m.pt0[3] - m.pt0[0]);
            m.pt2[2] = m.pt0[2];
        }
        empile(m, FIN);
        return;
    }
    empile(m, k == 3 ? 3 : 2);
}

// The second point of steps 2 and 3, read and filtered; false to ask again.
bool lit_second(MONI_DROITE& m)
{
    m.nplan_f = plan_fenetre(m.f1);
    // Left at -1 when the second input brings no plane; etape99 then gives it the construction
    // plane.
    m.nplan2 = -1;
    int nb = 0;
    double zero[9] = {0};
    if (!commun_point(bstate[BS_ATTACHE], m.f1, m.indelt, m.xref2, m.yref2, 0, zero, m.pt2, &m.nplan2,
                      &m.p2, &m.m2, &m.p3, &m.m3, &m.typdef2, &nb))
        return false;
    m.oldplan = m.nplan_e;
    return filtre_plan(m.typdef2, &m.nplan2, m.nplan_f, &m.nplan_e) != 0;
}

// The answer of a prompt of steps 2 and 3 other than a pick; true when handled.
bool reponse_non_clic(MONI_DROITE& m, int r, double panneau, int suivante)
{
    if (r == RETOUR) {
        depile(m);
        return true;
    }
    // Switching the by-value option during the prompt makes maj_state_droite end the entry with
    // the command number. If the option has just been turned on, the panel value is taken as the
    // answer; if turned off, the test below returns the number and the command ends with it.
    if (r == m.nofo && m.bloc == 0 && bstate[BS_ABSOLU_SEGMENT] && bstate[BS_ABSOLU_SEGMENT] != m.b_tog) {
        m.iclavier2 = 1;
        m.taba[0] = panneau;
        empile(m, suivante);
        return true;
    }
    if (r) {
        m.inter = r;
        return true;
    }
    return false;
}

void etape2(MONI_DROITE& m)
{
    m.mire.t = m.typemire;
    prepare_mire(m, 3);
    // Read before the entry, because the panel handler can change the option while the prompt is
    // waiting.
    m.b_tog = bstate[BS_ABSOLU_SEGMENT];
    init_mask_flying_enculator(m.nofo, 1, 214, -1, 0, 1);
    const int r = entreedvnm(MESS_SECOND, 0, &m.mire, &m.f1, &m.xref2, &m.yref2, m.taba, &m.iclavier2);
    annule_mask_flying_enculator();
    if (reponse_non_clic(m, r, rstate[RS_ANGLE_DEPART_BLOC], FIN)) return;
    if (clic_consomme(m, 2)) return;
    m.variante = m.variante1;
    if (m.iclavier2 > 0) {
        encode_modalt(1, 0, &m.balt);
        empile(m, FIN);
        return;
    }
    if (m.f1 <= 0 || !lit_second(m)) return;
    const int t2 = est_elt(m.p2) ? l_type(m.p2) : 0;
    // The first point lies on an element and the same element is picked again: the user means its
    // direction, so the pick is treated as a line and the angle is measured from it.
    if ((t2 == 2 || t2 == 5 || (t2 >= 200 && t2 <= 202)) && (m.p2 == m.p0 || m.p2 == m.p1) &&
        sur_element(m.typdef1))
        m.typdef2 = 3;
    switch (m.typdef2) {
    // The units digit stays 0: the direction through the second point is turned into an angle by
    // etape99 and stored like a typed one.
    case 0:
        encode_modalt(1, 1, &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        empile(m, FIN);
        return;
    // Accepted after a circle alone, giving 42, the tangent at a point. The point is first brought
    // into the circle's plane, and pappac must then accept it against the circle.
    case 2: {
        if (m.typdef1 != 4) return;
        if (validite_projection(m.nplan0, m.nplan2, &m.ier)) proj_3d(1, m.pt2);
        if (m.ier || !pappac(m.pt2, m.pt0, 0)) return;
        m.variante += 2;
        encode_modalt(1, 1, &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        empile(m, FIN);
        return;
    }
    // A reference line needs one more answer, the angle to it, which step 5 asks for.
    case 3:
        encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        m.variante += 3;
        carac_1elt(0, istate[IS_PLAN_ACTIF], m.p2, m.m2, m.pt2);
        empile(m, 5);
        return;
    // Tangent to an element at its own end (64): both inputs must be the same element, and the
    // first must be of kind 6.
    case 4:
    case 6:
        if (m.typdef1 != 6 || m.p2 != m.p0) return;
        encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        m.variante += 4;
        empile(m, FIN);
        return;
    default:
        return;
    }
}

void etape3(MONI_DROITE& m)
{
    m.mire.t = 123;
    prepare_mire(m, 2);
    m.b_tog = bstate[BS_ABSOLU_SEGMENT];
    init_mask_flying_enculator(m.nofo, 1, 210, -1, 0, 1);
    const int r = entreedvnm(m.bdiam ? 891 : 50, 0, &m.mire, &m.f1, &m.xref2, &m.yref2, m.taba,
                             &m.iclavier2);
    annule_mask_flying_enculator();
    // An offset taken from the panel has no side yet, so it goes on to step 4 like a typed one.
    if (reponse_non_clic(m, r, rstate[RS_DISTANCE_DROITE_PARALLELE], 4)) return;
    if (clic_consomme(m, 3)) return;
    m.variante = m.variante1;
    if (m.iclavier2 > 0) {
        encode_modalt(1, 0, &m.balt);
        // A single offset of zero gives the line itself, which has no side to choose, so step 4 is
        // skipped. Several typed offsets share the one side clicked there.
        if (m.iclavier2 == 1 && std::fabs(m.taba[0]) < tolC) {
            empile(m, FIN);
        } else if (m.bdiam) {
            // In diameter mode the side is not asked either: the fixed point (0,1,0) stands in for
            // the click.
            m.pt2[0] = 0, m.pt2[1] = 1, m.pt2[2] = 0;
            empile(m, FIN);
        } else {
            empile(m, 4);
        }
        return;
    }
    if (m.f1 <= 0 || !lit_second(m)) return;
    switch (m.typdef2) {
    case 0:
        encode_modalt(1, 1, &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        break;
    case 2:
    case 5:
    case 6:
        encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        m.variante += m.typdef2;
        break;
    // Tangent to a circle and parallel to the first line: pt2 receives the circle, while the click
    // stays in xref2, yref2 for choosing the side.
    case 4:
        encode_modalt(1, bstate[BS_ALTITUDE], &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
        m.variante += 4;
        carac_1elt(0, istate[IS_PLAN_ACTIF], m.p2, m.m2, m.pt2);
        break;
    default:
        return;
    }
    empile(m, FIN);
}

void etape4(MONI_DROITE& m)
{
    m.mire.t = 100;
    m.mire.fen = -1;
    const int r = entreed(51, 0, &m.mire, &m.f1, &m.xref2, &m.yref2);
    if (r == RETOUR) {
        depile(m);
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (clic_consomme(m, 4)) return;
    m.nplan_e = istate[IS_PLAN_ACTIF];
    m.nplan2 = -1;
    // The click matters for its position alone, so what it touched goes into locals and the
    // references of the record stay unchanged.
    int a = -1, ma = 0, b = -1, mb = 0, nb = 0;
    if (!point_digit(0, 4, m.f1, m.indelt, m.xref2, m.yref2, m.pt2, &m.nplan2, &a, &ma, &b, &mb,
                     &m.typdef2, &nb))
        return;
    m.oldplan = m.nplan_e;
    if (filtre_plan(0, &m.nplan2, m.nplan_f, &m.nplan_e)) empile(m, FIN);
}

void etape5(MONI_DROITE& m)
{
    prepare_mire(m, 3);
    const int r = entreedvnm(390, 0, &m.mire, &m.f1, &m.xref2, &m.yref2, m.taba, &m.iclavier2);
    if (r == RETOUR) {
        depile(m);
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (clic_consomme(m, 5)) return;
    // An angle is required here; a click leaves the step as it is and the prompt comes back.
    if (m.iclavier2 > 0) empile(m, FIN);
}

// Settles planes, side and value, after which the record can be written. sortie is set even on
// error; droitemoni then sees ier and writes nothing.
void etape99(MONI_DROITE& m)
{
    int fen = m.f1, plan = m.nplan_e >= 0 ? m.nplan_e : istate[IS_PLAN_ACTIF];
    caracteristiques_plan_fenetre(&fen, &plan);
    m.nplan_e = plan;
    // An input that brought no plane of its own refers to the construction plane and its origin.
    if (m.nplan0 == -1) m.nplan0 = m.nplan_e, m.p0 = lire_pos_ori(m.nplan_e);
    if (m.nplan2 == -1) m.nplan2 = m.nplan_e, m.p2 = lire_pos_ori(m.nplan_e);
    int err = 0;
    // Both inputs must be in the same plane before the calcul_ functions run, since these compare
    // x and y directly.
    if (validite_projection(m.nplan_e, m.nplan0, &err)) proj_3d(3, m.pt0);
    if (validite_projection(m.nplan_e, m.nplan2, &err)) proj_3d(3, m.pt2);
    const bool tape = m.iclavier2 > 0;
    const int v = m.variante;
    double dist = 0;
    m.ier = 0;
    if (v == 34) {
        m.ier = calcul_mod_dc(m.p0, m.p2, m.xref2, m.yref2, &m.m0);
    } else if (v == 30 && !tape) {
        // The parallel passes through the picked point, so the measured distance itself becomes
        // the offset to store.
        m.ier = calcul_modf(m.pt0, m.pt2, m.p0, &m.m0, m.taba);
    } else if (v / 10 == 3) {
        // The distance goes into a local here: taba[0] may hold a typed offset, which must not be
        // overwritten.
        m.ier = calcul_modf(m.pt0, m.pt2, m.p0, &m.m0, &dist);
    } else if (v == 43) {
        // The arguments are swapped with respect to 34: calcul_mod_dc wants the line first and the
        // circle second, and here the circle was the first pick.
        m.ier = calcul_mod_dc(m.p2, m.p0, m.xref1, m.yref1, &m.m0);
    } else if (v == 42) {
        m.ier = pappac(m.pt2, m.pt0, 0) ? 0 : 100;
    } else if (v == 40 && tape) {
        m.ier = calcul_mod_ca(m.pt0, m.pt2, m.taba[0] * piC / 180, &m.m0);
    } else if (v == 40) {
        // taba serves as room for the tangent line. Its angle is read in full before taba[0] is
        // overwritten, used in radians for the side, and stored in degrees.
        m.ier = dro_pt_cr(m.pt2, m.pt0, 1, 1, m.taba);
        const double a = angle(m.taba[3] - m.taba[0], m.taba[4] - m.taba[1]);
        m.taba[0] = a;
        if (!m.ier) m.ier = calcul_mod_ca(m.pt0, m.pt2, a, &m.m0);
        m.taba[0] = a * 180 / piC;
    } else if (!tape) {
        // From (0,0) to (1,1) this stores 45.
        m.taba[0] = angle(m.pt2[0] - m.pt0[0], m.pt2[1] - m.pt0[1]) * 180 / piC;
    }
    if (m.ier > 0)
        dispe(m.ier, 0, 1);
    else if (m.ier < 0)
        xerreur(m.ier);
    m.sortie = 1;
}

// Writes one block or symbol of the construction into *no; 0 or the error.
int ecrit_bloc(const MONI_DROITE& m, int typdef, double angle, int* no)
{
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    auto pose = [](TRIPLET& t, int a, int ma, int b, int mb, const double* pt) {
        // References outside the table leave the triplet as init_triplet made it; the coordinates
        // are copied in either case.
        if (a >= 0 && a < MAXELT_gen) t.p0 = a, t.m0 = ma;
        if (b >= 0 && b < MAXELT_gen) t.p1 = b, t.m1 = mb;
        std::memcpy(t.pt, pt, 3 * sizeof(double));
    };
    pose(t0, m.p0, m.m0, m.p1, m.m1, m.pt0);
    pose(t1, m.p2, m.m2, m.p3, m.m3, m.pt2);
    double trnum[9];
    std::memcpy(trnum, m.trnum, sizeof trnum);
    const int ajout = est_elt(m.indelt) ? 0 : 1;
    if (m.bloc == 1) {
        // Three choices in one number: choice 2, placed at the point, with a single width, gives 2
        // + 100 + 1000 = 1102.
        const int just = istate[IS_CHOIX_224_226] + 100 * bstate[BS_BLOC_AU_POINT] + (bstate[BS_LARGEUR_BLOC_UNIQUE] ? 1000 : 0);
        const double l1 = bstate[BS_LARGEUR_BLOC_UNIQUE] ? rstate[RS_LARGEUR_BLOC_UNIQUE] : rstate[RS_LARGEUR_BLOC_DEPART], l2 = bstate[BS_LARGEUR_BLOC_UNIQUE] ? rstate[RS_LARGEUR_BLOC_UNIQUE] : rstate[RS_LARGEUR_BLOC_ARRIVEE];
        double quatre[4] = {rstate[RS_ANGLE_BLOC_1], rstate[RS_ANGLE_BLOC_2], rstate[RS_ANGLE_BLOC_3], rstate[RS_ANGLE_BLOC_4]};
        return ecrit_blocgeom(ajout, typdef, 200, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                              istate[IS_COULEUR], istate[IS_PLAN_ACTIF], m.balt, bstate[BS_RHUIS_BLOC], t0, t1, trnum, trnum,
                              angle, rstate[RS_DECALAGE_BLOC_DEPART], rstate[RS_DECALAGE_BLOC_ARRIVEE], just, l1, l2, rstate[RS_HAUTEUR_BLOC_DEPART], rstate[RS_HAUTEUR_BLOC_ARRIVEE],
                              rstate[RS_LONGUEUR_BLOC], quatre, no);
    }
    double zeros[4] = {0, 0, 0, 0};
    return ecrit_blocgeom(ajout, typdef, 202, 0, istate[IS_COUCHE], istate[IS_MATERIAU], 0, recup_couleur_neutre(),
                          istate[IS_PLAN_ACTIF], m.balt, istate[IS_INDICE_SYMBOLE] - 1, t0, t1, trnum, trnum, angle, 0, 0,
                          istate[IS_JUSTIFICATION_SYMBOLE] + 100 * bstate[BS_SYMBOLE_AU_POINT], rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_HAUTEUR],
                          rstate[RS_BLOC_HAUTEUR], rstate[RS_BLOC_LONGUEUR], zeros, no);
}

// The construction written, recomputed and drawn; the command's answer.
int ecrit_construction(MONI_DROITE& m)
{
    const int libre = MAXELT_gen;
    const bool modif = est_elt(m.indelt);
    int typdef = 1200 + m.variante;
    // 1238 marks a typed value as a diameter; construit halves it. The axis conditions are tested
    // again against the final construction plane.
    if (typdef == 1230 && m.iclavier2 > 0 && bstate[BS_MODE_DIAMETRE] && est_elt(m.p0)) {
        const int pl = l_plan(m.p0);
        if (test_axe_plan(m.p0, pl) == 2 && test_revolution() == pl && pl == m.nplan_e) typdef = 1238;
    }
    // The altitude option overrides what the steps recorded, except that a typed first point keeps
    // its own altitude and the second rank is then not imposed.
    if (bstate[BS_ALTITUDE]) {
        encode_modalt(0, 1, &m.balt);
        if (m.iclavier1 == 0)
            m.alt0 = rstate[RS_ALTITUDE];
        else
            encode_modalt(1, 0, &m.balt);
        m.alt2 = rstate[RS_ALTITUDE];
    }
    // The altitudes travel in the z of the two points: the record stores them there, and its
    // re-execution reads them back.
    m.pt0[2] = m.alt0;
    m.pt2[2] = m.alt2;
    int no = libre;
    if (modif) {
        no = m.indelt;
        istate[IS_MODE_TRACE] = -4;
        // The old shape is drawn in trace mode -4 while its geometry is still stored; the rewrite
        // below replaces it.
        pleltgeo_c(m.f1, m.indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    // Each typed value makes one element, so three angles give three lines. A modification
    // rewrites one element and uses the first value.
    const int nombre = modif ? 1 : std::max(1, m.iclavier2);
    if (sur_element(m.typdef1)) {
        // On an element, x and y of the record carry the offset from it rather than a position; z
        // adds to the altitude set above.
        m.pt0[0] = rstate[RS_DECALAGE_DEPART_X];
        m.pt0[1] = rstate[RS_DECALAGE_DEPART_Y];
        m.pt0[2] += rstate[RS_DECALAGE_DEPART_Z];
    }
    // What this construction writes starts after the last element: a failure removes exactly it.
    const int premier = dernier_elt() + 1;
    int noelt = modif ? m.indelt : libre;
    int ier = 0;
    bool rien = false;
    for (int j = 0; j < nombre && !ier; j++) {
        if (m.bloc == 0) {
            if (!modif) no = libre;
            ier = ecrit_droitegeom(modif ? 0 : 1, typdef, 5 - 3 * m.segme, istate[IS_TRAIT], istate[IS_COUCHE],
                                   istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR], m.nplan_e, m.balt, m.p0,
                                   m.p1, m.p2, m.p3, m.m0, m.m1, m.m2, m.m3, m.pt0, m.pt2,
                                   m.trnum, m.taba[j], rstate[RS_LONGUEUR_SEGMENT], &no);
            // The first element written is remembered: the parallels below refer to it and drawing
            // starts from it.
            if (j == 0 && !ier) noelt = no;
            if (!ier) ier = exec_droitegeom(m.nofo, no);
            continue;
        }
        // A symbol without a name ends the command without an error and without writing anything.
        if (m.bloc == 2 && sstate[64][0] == 0) {
            rien = true;
            break;
        }
        if (!modif) no = libre;
        ier = ecrit_bloc(m, typdef, m.taba[j], &no);
        if (!ier && m.bloc == 2) {
            char nom[LONG_NOM_MAX + 1] = "";
            encode_indice_huisserie_symbole(sstate[64], 0, nom);
            e_snom(nom, no);
        }
        if (!ier && no < libre) ier = exec_blocgeom(m.nofo, no);
        if (j == 0 && !ier && no < libre) noelt = no;
    }
    if (m.multi && !ier && !rien) {
        TRIPLET tri, tri1;
        init_triplet(&tri);
        init_triplet(&tri1);
        // Each parallel refers to the first line, not to the one before it, so the offsets are all
        // measured from the same place.
        tri.p0 = noelt, tri.m0 = 1;
        const int base = m.variante;
        for (int j = 0; j < istate[IS_NB_DECALAGES_SEGMENT] && j < 4 && !ier; j++) {
            double dec = rstate[RS_DECALAGE_SEGMENT_1 + j];
            // Tangents to a circle take the opposite sign for their parallels.
            if (base >= 40 && base <= 49) dec = -dec;
            no = libre;
            ier = ecrit_droitegeom(1, 1230, 5 - 3 * m.segme, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU],
                                   istate[IS_GROUPE], istate[IS_COULEUR], m.nplan_e, m.balt, tri.p0, tri.p1,
                                   tri1.p0, tri1.p1, tri.m0, tri.m1, tri1.m0, tri1.m1, tri.pt,
                                   tri1.pt, tri.pt, dec, rstate[RS_LONGUEUR_SEGMENT], &no);
            if (!ier) ier = exec_droitegeom(m.nofo, no);
        }
    }
    int inter = m.nofo;
    if (rien) {
        inter = m.nofo;
    } else if (!ier) {
        if (!modif) {
            prep_dmoins(m.nofo, 150, m.f1, noelt);
            // Drawing runs to the end of the table, so it covers the further values and the
            // parallels as well as the first element.
            for (int e = noelt; !fin_elt(e); e++) pleltgeo_c(m.f1, e, 0, 0);
        } else {
            pleltgeo_c(m.f1, noelt, 0, 0);
        }
    } else {
        // Elements created before the failure go too. A modified element is not removed.
        if (!modif) supprime_crees_geo(premier);
        affiche_erreur_geo(ier);
        inter = 0;
    }
    raz_globales_geometriques_relatives();
    return inter;
}

}  // namespace

int droitemoni(int nofo, int indelt, int bloc, int segme, int multi)
{
    MONI_DROITE m;
    m.nofo = nofo, m.indelt = indelt, m.bloc = bloc, m.segme = segme, m.multi = multi;
    init_param_mire(&m.mire);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int f = 0;
    m.nplan_f = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&f, &m.nplan_f);
    while (!m.inter && !m.sortie) {
        switch (m.numques) {
        case 1:
            etape1(m);
            break;
        case 2:
            etape2(m);
            break;
        case 3:
            etape3(m);
            break;
        case 4:
            etape4(m);
            break;
        case 5:
            etape5(m);
            break;
        default:
            etape99(m);
            break;
        }
    }
    int inter = m.inter;
    // Nothing is written after an interruption or a failed calculation; in the second case inter
    // is still 0 and the command returns 0.
    if (!inter && !m.ier) inter = ecrit_construction(m);
    allumefctm(nofo, 15);
    return inter == ANNULE ? 0 : inter;
}

int droitegeom(int nofo, int)
{
    Recree = false;
    active_valeurs();
    return droitemoni(nofo, MAXELT_gen, 0, 0, 0);
}

int droitemultigeom(int nofo, int)
{
    Recree = false;
    // The option is on for the length of the run, so every exit from the dialogue must come back
    // through the reset below.
    bstate[BS_DROITES_MULTIPLES] = 1;
    active_valeurs();
    const int r = droitemoni(nofo, MAXELT_gen, 0, 0, 1);
    bstate[BS_DROITES_MULTIPLES] = 0;
    return r;
}

int segmentunpointgeom(int nofo, int)
{
    istate[IS_MODE_SAISIE_BLOC] = 3;
    const int r = droitemoni(nofo, MAXELT_gen, 0, 1, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int droitemodif(int nofo, int ind)
{
    active_valeurs();
    // Stops the by-value option from restarting the command, which would turn the modification
    // into a new creation.
    Recree = true;
    const int r = droitemoni(nofo, ind, 0, 0, 0);
    Recree = false;
    return r;
}

int segmentunpointmodif(int nofo, int ind)
{
    istate[IS_MODE_SAISIE_BLOC] = 3;
    // The element's values go into the state before the panels are redrawn, and both come before
    // the dialogue, which reads them.
    affecte_state_segment(ind);
    reaffiche_panels_complets();
    const int r = droitemoni(nofo, ind, 0, 1, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

// Returns 1 when the item was dealt with here. With lect set, the by-value option is stored
// without touching the panels or the running command.
int maj_state_droite(int genre, int item, int valeur, double reel, char*, int lect, int* resultat)
{
    if (genre == 1 && item == 74) {
        bstate[BS_ABSOLU_SEGMENT] = valeur;
        if (lect) return 1;
        change_activite_un_item_panels(ITEM_R, 54, bstate[BS_ABSOLU_SEGMENT] ? 1 : 0);
        change_activite_un_item_panels(ITEM_R, 55, bstate[BS_ABSOLU_SEGMENT] ? 1 : 0);
        if (!Recree) *resultat = get_nofo_courant();
        return 1;
    }
    if (genre == 1 && item == 393) return inverse_valeurs_decalages_droites_multiples();
    if (genre == 2 && item == 25) {
        istate[IS_NB_DECALAGES_SEGMENT] = valeur;
        // Offsets beyond the first are enabled by count: 3 enables items 253 and 254 and disables
        // 255.
        const int n = valeur == 1 ? 0 : valeur == 2 ? 1 : valeur == 3 ? 2 : 3;
        for (int i = 0; i < 3; i++) change_activite_un_item_panels(ITEM_R, 253 + i, i < n ? 1 : 0);
        return 0;
    }
    if (genre == 3 && (item == 54 || item == 55)) {
        rstate[item] = reel;
        return 1;
    }
    return 0;
}

// Changing all four signs moves the whole set of parallels to the other side of the line.
int inverse_valeurs_decalages_droites_multiples(void)
{
    for (int i = 252; i <= 255; i++) {
        rstate[i] = -rstate[i];
        reaffiche_un_item_panels(ITEM_R, i);
    }
    reaffiche_un_item_panels(ITEM_B, 393);
    return 1;
}

// Pairs with reinjecte_state_droite: Recree stays true between the two calls. A typdef of 0 leaves
// the value fields alone.
int affecte_state_droite(int ind)
{
    const int typdef = affecte_state_generales(ind);
    Recree = true;
    if (typdef) {
        // The first double of the record is an offset for the 123x variants and an angle
        // otherwise, so the slot depends on typdef.
        l_dou_his(0, &rstate[item_valeur(typdef)], ind);
        l_dou_his(1, &rstate[RS_LONGUEUR_SEGMENT], ind);
    }
    return typdef;
}

int reinjecte_state_droite(int ind)
{
    const int typdef = reinjecte_state_generales_elt(ind);
    if (typdef) {
        e_dou_his(0, rstate[item_valeur(typdef)], ind);
        e_dou_his(1, rstate[RS_LONGUEUR_SEGMENT], ind);
    }
    Recree = false;
    return typdef;
}

int formes_canonique_droite(int ind)
{
    double p[6] = {0, 0, 0, 0, 0, 0};
    int32_t n = 2;
    l_tabfca(3, &n, p, ind);
    int err = 0;
    // The stored points are in the element's plane; they are projected so that the panel shows
    // them in the active one.
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(ind), &err)) proj_3d(2, p);
    char texte[80];
    for (int i = 0; i < 3; i++) {
        texte[0] = 0;
        clc_convert_to_string(p[i], texte, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        change_champ_un_item_label(10 + i, texte);
    }
    texte[0] = 0;
    clc_convert_to_string(angle(p[3] - p[0], p[4] - p[1]) * 180 / piC, texte, 2, istate[IS_UNITES_NOMBRES], 8,
                          istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(20, texte);
    return 0;
}
