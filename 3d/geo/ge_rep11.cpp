// The point-to-point construction: its entries and dialogue, the steps it builds from hidden
// construction lines, re-passes, dimensions and blocks, and the change of one of its dimensions.
#include "ge_rep11.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_dmo.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_cotang.h"
#include "ge_ecr.h"
#include "ge_int.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_rep.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

GE_INTERNE int hori(double* elt);
GE_INTERNE int vert(double* elt);
// The dimension change of the dialogue: the answer as moni_modif_point_a_point_geom gives it,
// *erreur the error of the recomputation that followed it (0 when it went through).
GE_INTERNE int modifie_cote_pap(int ind, int* erreur);

namespace {

// Return code of the input calls that asks for an undo. Once a step has been attempted it leaves
// the dialogue, and quitte then arms Dmoins so that the next run undoes the step and resumes.
constexpr int DEFAIRE = 36;
constexpr int NOFO_DROITE = 210, NOFO_REPASSE = 242, NOFO_SEGMENT = 212, NOFO_COTE_LIN = 490;

// Resume state across two runs, written just before every step: the state before it. The
// element references are kept as record numbers, which the compactions of the undo keep.
int Dmoins = 0;
// Record numbers, not element numbers, for the five references; -1 stands for none. numques_old is
// 2 only if a step had already been attempted in the run, otherwise the resumed run starts from
// step 1.
int p0_old = -1, p1_old = -1, typemire_old = 0, nplan0_old = -1, prefv_old = -1, prefh_old = -1;
int pbloc_old = -1, numques_old = 1;

// Checks the range only: the element may still be deleted or lie past the end of the table, so
// callers add valid_elt or fin_elt where that matters.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
bool cote(int type) { return type >= 20 && type <= 25; }
double deg(double a) { return a * piC / 180; }

int enr_de(int e) { return est_elt(e) && !fin_elt(e) ? std::abs(noenr_elt(e)) : -1; }
int elt_de(int enr)
{
    // A record that no longer leads to a valid element gives -1, so a reference removed by the
    // undo comes back as "none" and not as some other line.
    if (enr < 0) return -1;
    const int n = std::abs(posno_elt(enr));
    return n < MAXELT_gen && valid_elt(n) ? n : -1;
}

void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// The state of one run of the dialogue.
struct MONI_PAP {
    int nofo = 0, bbloc = 0;
    // numques is the step to run: 1 asks for the start, 2 for the next point, 3 changes the picked
    // dimension. typemire decides how step 2 reads its input: 122 starts from a picked line and
    // has no p1 yet, 141 moves along the direction held in mire.e2, 192 takes a free point. A
    // non-zero inter ends the loop and becomes the return value.
    int numques = 1, typemire = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    int f1 = 0, plan_saisie = -1;
    // p0 and p1 are the two lines whose crossing is the current point. p2 and p3, with their point
    // numbers m2 and m3, hold the elements of the latest pick.
    int p0 = -1, p1 = -1, p2 = -1, p3 = -1, m0 = 0, m1 = 0, m2 = 0, m3 = 0;
    // prefv and prefh are the vertical and horizontal lines that absolute distances are measured
    // from. pbloc is the last block of the chain, -1 before the first. no is the first uncommitted
    // element, and passage becomes 1 once a step has been attempted.
    int prefv = -1, prefh = -1, pbloc = -1, nplan0 = -1, no = 0, passage = 0;
    int genre_prec = 0, imodif = -1;
    double x = 0, y = 0;
    double pt1[3] = {0, 0, 0}, pt2[3] = {0, 0, 0}, elt[9] = {0};
    double trnum[NB_VAL_ENTREE] = {0};
    int iclav = 0;
};

void dessine(int f, int e) { pleltgeo_c(f, e, 0, 0); }
void efface(int f, int e)
{
    // The trace mode must go back to 0 after the call, otherwise the drawings that follow would be
    // made in mode -4 as well.
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(f, e, 0, 0);
    istate[IS_MODE_TRACE] = 0;
}

// Erases and deletes the elements from premier to the end.
void supprime_depuis(MONI_PAP& m, int premier)
{
    istate[IS_MODE_TRACE] = -4;
    // The elements are erased from the screen first, while they can still be read; only then does
    // supprime_crees_geo remove them.
    for (int e = premier; !fin_elt(e); e++)
        if (valid_elt(e)) pleltgeo_c(m.f1, e, 0, 0);
    istate[IS_MODE_TRACE] = 0;
    supprime_crees_geo(premier);
}

// Erases and deletes the uncommitted elements, from m.no to the end.
void supprime_etape(MONI_PAP& m)
{
    supprime_depuis(m, m.no);
    m.no = dernier_elt() + 1;
}

void surligne_refs(MONI_PAP& m)
{
    for (int e : {m.prefv, m.prefh})
        if (est_elt(e) && valid_elt(e)) e_manip(e), dessine(m.f1, e);
}
void eteint_refs(MONI_PAP& m)
{
    // The order counts: the line is erased as it was highlighted, then its state changes through
    // a_manip, then it is drawn again in its normal look.
    for (int e : {m.prefv, m.prefh})
        if (est_elt(e) && valid_elt(e)) efface(m.f1, e), a_manip(e), dessine(m.f1, e);
}

// The current point, the crossing of p0 and p1, into e1; false when they do not cross.
bool point_courant(MONI_PAP& m)
{
    int a = 1, b = 1;
    double p[3] = {0, 0, 0};
    // The crossing is computed into a local array, so mire.e1 keeps its old value when a line is
    // missing or the two do not cross.
    if (!est_elt(m.p0) || !est_elt(m.p1) || point_inter2elts(0, m.nplan0, m.p0, &a, m.p1, &b, p))
        return false;
    copie3(m.mire.e1, p);
    return true;
}

void ecrit_reprise(const MONI_PAP& m)
{
    // The references are turned into record numbers here, before the step runs, because
    // cree_point_a_point replaces p0, p1, the reference lines and pbloc.
    p0_old = enr_de(m.p0);
    p1_old = enr_de(m.p1);
    prefv_old = enr_de(m.prefv);
    prefh_old = enr_de(m.prefh);
    pbloc_old = enr_de(m.pbloc);
    typemire_old = m.typemire;
    nplan0_old = m.nplan0;
    numques_old = m.passage ? 2 : 1;
}

void lit_reprise(MONI_PAP& m)
{
    m.p0 = elt_de(p0_old);
    m.p1 = elt_de(p1_old);
    m.prefv = elt_de(prefv_old);
    m.prefh = elt_de(prefh_old);
    m.pbloc = elt_de(pbloc_old);
    m.typemire = typemire_old;
    m.nplan0 = nplan0_old;
    m.numques = numques_old;
}

// The start lines through pt1 (free or typed point): horizontal into p0, vertical into p1.
int lignes_volees(MONI_PAP& m)
{
    int r = cree_droite_volee_angle(m.nplan0, m.pt1, 0, &m.p0);
    // The second line is tried only if the first was made, and each is drawn as soon as it exists.
    // On an error the first line stays in the table; depart_refuse removes it.
    if (!r) dessine(m.f1, m.p0), r = cree_droite_volee_angle(m.nplan0, m.pt1, 90, &m.p1);
    if (!r) dessine(m.f1, m.p1);
    return r;
}

// The start lines at the crossing of p2 and p3, the existing horizontal or vertical one reused.
int lignes_croisement(MONI_PAP& m)
{
    // etape1 has already set p0 to p2 and p1 to p3. A horizontal p2 with a vertical p3 therefore
    // needs nothing more, a vertical p2 with a horizontal p3 only exchanges the two, and two
    // oblique lines get two new lines through their crossing, at 0 and 90 degrees.
    double a[9], b[9];
    fca_elt(m.p2, a);
    fca_elt(m.p3, b);
    int r = 0;
    if (!hori(a)) {
        if (!vert(a)) {
            r = cree_droite_inter_angle(m.nplan0, m.p2, m.p3, 0, &m.p0);
            if (r) return r;
            dessine(m.f1, m.p0);
        } else {
            m.p1 = m.p2;
        }
    }
    if (!vert(b)) {
        if (!hori(b)) {
            r = cree_droite_inter_angle(m.nplan0, m.p2, m.p3, 90, &m.p1);
            if (r) return r;
            dessine(m.f1, m.p1);
        } else {
            m.p0 = m.p3;
        }
    }
    return 0;
}

int lignes_point_elt(MONI_PAP& m, int e, int me)
{
    // Same pair as for a free point, but tied to point me of element e, so the lines follow that
    // element when they are recomputed.
    int r = cree_droite_point_angle(m.nplan0, e, me, 0, &m.p0);
    if (!r) dessine(m.f1, m.p0), r = cree_droite_point_angle(m.nplan0, e, me, 90, &m.p1);
    if (!r) dessine(m.f1, m.p1);
    return r;
}

// A start line that cannot be written: the lines already made go, the error is shown and the
// start is asked again (a system error ends the dialogue).
void depart_refuse(MONI_PAP& m, int err)
{
    // Relies on m.no having been set just before the start lines were written: everything from
    // there on is removed. numques stays at 1, which makes the main loop ask for the start again.
    supprime_etape(m);
    m.p0 = m.p1 = -1;
    affiche_erreur_geo(err);
    if (err < 0) m.inter = ANNULE;
}

void depart_accepte(MONI_PAP& m)
{
    // The start lines also serve as the first references for absolute distances: p0 is the
    // horizontal one and p1 the vertical one. mire.e2 takes p1, so the first step runs along the
    // vertical until the user picks p0.
    m.prefh = m.p0;
    m.prefv = m.p1;
    copie3(m.mire.e1, m.pt1);
    fca_elt(m.p1, m.mire.e2);
    m.typemire = 141;
    m.numques = 2;
}

void etape1(MONI_PAP& m)
{
    m.mire.t = 0;
    m.mire.fen = m.plan_saisie;
    init_mask_flying_enculator(m.nofo, 1, 5, -1, 0, 1);
    const int r = entreedvnm(229, 0, &m.mire, &m.f1, &m.x, &m.y, m.trnum, &m.iclav);
    annule_mask_flying_enculator();
    // Nothing has changed at this point, so returning with numques still 1 just asks the question
    // again.
    if (r == RETOUR) return;
    if (r) {
        m.inter = r;
        return;
    }
    // Marks where the uncommitted elements begin; it has to be set before any start line is
    // created, since both the removal of a refused start and the undo count from here.
    m.no = dernier_elt() + 1;
    if (m.iclav > 0) {
        if (!point_clavier(m.iclav, m.trnum, m.pt1)) return;
        m.nplan0 = istate[IS_PLAN_ACTIF];
        if (const int e = lignes_volees(m)) return depart_refuse(m, e);
        return depart_accepte(m);
    }
    if (m.f1 <= 0) return;
    int a = -1, b = -1, ma = 0, mb = 0, type = 0, nb = 0;
    // A non-zero result means a point was found, and nb tells what it rests on: two elements for a
    // crossing, one for a point of an element, none for a free point. With a zero result and nb at
    // 1, a is an element picked as a whole.
    const int ok = point_digit(bstate[BS_ATTACHE], 5, m.f1, MAXELT_gen, m.x, m.y, m.pt1, &m.nplan0, &a, &ma, &b,
                               &mb, &type, &nb);
    if (ok) {
        int err = 0;
        if (nb == 2) {
            m.p0 = m.p2 = a, m.m2 = ma;
            m.p1 = m.p3 = b, m.m3 = mb;
            err = lignes_croisement(m);
        } else if (nb == 1) {
            err = lignes_point_elt(m, a, ma);
        } else {
            err = lignes_volees(m);
        }
        if (err) return depart_refuse(m, err);
        return depart_accepte(m);
    }
    if (nb != 1 || !est_elt(a)) return;
    const int t = l_type(a);
    if (cote(t)) {
        m.imodif = a;
        m.numques = 3;
        return;
    }
    if (t != 2 && t != 5) return;
    double f[9];
    fca_elt(a, f);
    // Only a line parallel to an axis can be a start: from (0,0) to (10,0) it is accepted, from
    // (0,0) to (10,3) both differences exceed tolC and the start is asked again.
    if (std::fabs(f[3] - f[0]) > tolC && std::fabs(f[4] - f[1]) > tolC) return;
    std::memcpy(m.mire.e1, f, sizeof f);
    m.nplan0 = l_plan(a);
    m.typemire = 122;
    m.p0 = a;
    // With a single line there is no current point yet. The first step, of kind 1, creates the two
    // lines that cross at its end.
    m.p1 = -1;
    if (vert(f)) m.prefv = a;
    if (hori(f)) m.prefh = a;
    m.numques = 2;
}

// What the step-2 input gave beyond its point: the one element it involved, whether that was a
// point of it, and its modifier.
struct SAISIE {
    int elt = -1, mode = 0;
    bool point = false;
};

// Length in the plane of the sketch; the z values are left out.
double longueur2(const double* e) { return std::hypot(e[3] - e[0], e[4] - e[1]); }

// Step-2 typed values into pt2; false to ask again.
bool valeurs_etape2(MONI_PAP& m)
{
    const double* e1 = m.mire.e1;
    const double V1 = m.trnum[0], V2 = m.trnum[1];
    if (m.typemire == 122) {
        // Each typemire expects a fixed number of typed values; another number shows message 99
        // and the step is asked again.
        if (m.iclav != 2) return dispe(99, 0, 1), false;
        m.pt2[0] = V1, m.pt2[1] = V2;
        // The two values are coordinates, not a distance. Clearing iclav makes cree_point_a_point
        // measure the distance from the computed point instead of taking trnum[0] for it.
        m.iclav = 0;
        return true;
    }
    if (m.typemire == 141) {
        if (m.iclav != 1) return dispe(99, 0, 1), false;
        if (hori(m.mire.e2)) {
            // In relative mode the value counts from the current point, otherwise from the
            // vertical reference. With the current point at x = 40, the reference at x = 10 and 15
            // typed, the end is at 55 in the first case and at 25 in the second.
            double b = e1[0];
            if (!bstate[BS_POINT_A_POINT_RELATIF]) {
                double f[9];
                fca_elt(m.prefv, f);
                b = f[0];
            }
            m.pt2[0] = b + V1, m.pt2[1] = e1[1];
        } else {
            // Along the vertical the value is the ordinate itself, whatever the relative flag
            // says. In diameter mode it is halved: 40 typed gives y = 20.
            if (bstate[BS_MODE_DIAMETRE]) m.trnum[0] /= 2;
            m.pt2[0] = e1[0], m.pt2[1] = m.trnum[0];
        }
        return true;
    }
    // A zero angle is asked again without a message.
    if (std::fabs(V2) < tolC) return false;
    if (m.iclav != 2) return dispe(99, 0, 1), false;
    // Length and angle in degrees from the current point: 20 and 30 move it by about 17.32 in x
    // and 10 in y.
    m.pt2[0] = e1[0] + V1 * std::cos(deg(V2));
    m.pt2[1] = e1[1] + V1 * std::sin(deg(V2));
    return true;
}

// Step-2 pick into pt2; false to ask again (or when the dialogue moved to another step).
bool pick_etape2(MONI_PAP& m, SAISIE& s)
{
    if (m.f1 <= 0) return false;
    int plan = m.nplan0, type = 0, nb = 0;
    // Cleared before the pick so that elements left from an earlier input cannot be taken for the
    // new ones.
    m.p2 = m.p3 = -1;
    const int ok = point_digit(bstate[BS_ATTACHE], 5, m.f1, MAXELT_gen, m.x, m.y, m.pt2, &plan, &m.p2, &m.m2, &m.p3,
                               &m.m3, &type, &nb);
    double* e1 = m.mire.e1;
    double* e2 = m.mire.e2;
    if (!ok) {
        if (nb != 1 || !est_elt(m.p2)) return false;
        const int e = m.p2;
        // The whole chain stays in one plane, so an element picked as a whole in another plane is
        // refused with message 117.
        if (l_plan(e) != m.nplan0) return dispe(117, 0, 1), false;
        const int t = l_type(e);
        if (cote(t)) {
            m.imodif = e;
            m.numques = 3;
            return false;
        }
        if (t != 2 && t != 5) return false;
        double L[9];
        fca_elt(e, L);
        m.nplan0 = l_plan(e);
        if (m.typemire == 192) {
            if (!hori(L) && !vert(L)) return false;
            // In free mode, picking a horizontal or vertical line gives no end point. It only sets
            // the direction and returns to 141: with the current point at (5,5), a horizontal line
            // makes e2 run from (5,5) to (6,5).
            m.typemire = 141;
            copie3(e2, e1);
            copie3(e2 + 3, e1);
            e2[3] += hori(L) ? 1 : 0;
            e2[4] += hori(L) ? 0 : 1;
            return false;
        }
        if (m.typemire != 141) return false;
        if (e == m.p0) {
            // Picking the other line of the current point turns the step onto it: p0 and p1 change
            // places and e2 takes the picked line. The step is then asked again with the new
            // direction.
            m.p0 = m.p1;
            m.p1 = e;
            std::memcpy(e2, L, sizeof L);
            return false;
        }
        // The picked line limits the step only if it is perpendicular to the current direction,
        // hence the zero scalar product. The end is then the crossing of the two: a horizontal
        // direction at y = 20 and a vertical line at x = 50 give (50,20).
        const double scal = (e2[3] - e2[0]) * (L[3] - L[0]) + (e2[4] - e2[1]) * (L[4] - L[1]);
        if (longueur2(e2) < tolC || std::fabs(scal) > tolC) return false;
        if (hori(L))
            m.pt2[0] = e2[0], m.pt2[1] = L[1];
        else
            m.pt2[0] = L[0], m.pt2[1] = e2[1];
        s.elt = e;
        return true;
    }
    if (nb == 1) {
        s.elt = m.p2, s.mode = m.m2, s.point = true;
        return true;
    }
    // A point that rests on two elements or on none counts by its coordinates alone, so s stays
    // empty. In mode 141 it still needs a direction of some length to be projected on.
    return !(m.typemire == 141 && longueur2(e2) < tolC);
}

// The step's segment from the input and its kind; 0 or the error.
int segment_etape(MONI_PAP& m, const SAISIE& s, int* genre, int* pfin0, int* mfin0)
{
    double* e1 = m.mire.e1;
    double* e2 = m.mire.e2;
    if (m.typemire == 122) {
        *genre = 1;
        return dro_pt_dr(m.pt2, e1, 0, m.elt);
    }
    if (m.typemire == 141) {
        // An element of type 5 becomes the end line itself, and a kind 2 step then creates no
        // parallel. For any other type just the coordinates of the point are used.
        if (est_elt(s.elt) && l_type(s.elt) == 5) *pfin0 = s.elt;
        *genre = m.genre_prec == 3 ? 4 : 2;
        const double n = longueur2(e2);
        if (n <= tolC) return 66;
        const double ux = (e2[3] - e2[0]) / n, uy = (e2[4] - e2[1]) / n;
        // The input point is projected onto the current direction, so a point beside the line is
        // accepted. With e1 at (10,0), a horizontal direction and pt2 at (35,8), d is 25 and the
        // step ends at (35,0).
        const double d = (m.pt2[0] - e1[0]) * ux + (m.pt2[1] - e1[1]) * uy;
        copie3(m.elt, e1);
        m.elt[3] = e1[0] + d * ux, m.elt[4] = e1[1] + d * uy, m.elt[5] = e1[2];
        return 0;
    }
    copie3(m.elt, e1);
    copie3(m.elt + 3, m.pt2);
    // A free step that lands on a point of an element is tied to that point and closes the chain;
    // elsewhere it becomes an oblique step with its own lines.
    if (s.point) {
        *genre = 5;
        *pfin0 = s.elt, *mfin0 = s.mode;
    } else {
        *genre = 3;
    }
    return 0;
}

// Builds the step; on failure the elements it wrote go and the current and reference lines come
// back as they were before it, the start lines of a first step staying uncommitted.
int construit_etape(MONI_PAP& m, const SAISIE& s)
{
    int genre = 0, pfin0 = -1, mfin0 = 0;
    int err = segment_etape(m, s, &genre, &pfin0, &mfin0);
    if (!err) {
        eteint_refs(m);
        ecrit_reprise(m);
        // These copies are needed because cree_point_a_point may already have replaced the lines
        // when a later part, such as the dimension or the re-pass, fails.
        const int p0 = m.p0, p1 = m.p1, prefv = m.prefv, prefh = m.prefh, pbloc = m.pbloc;
        // On a first step debut lies after the start lines, which begin at m.no. A failure
        // therefore removes the step alone and the start can be used again.
        const int debut = dernier_elt() + 1;
        int nouv = MAXELT_gen;
        err = cree_point_a_point(genre, m.bbloc, m.f1, m.nplan0, m.iclav, bstate[BS_POINT_A_POINT_RELATIF], &m.p0, &m.p1, pfin0,
                                 mfin0, &m.prefv, &m.prefh, &m.pbloc, m.trnum, m.elt, &nouv);
        if (!err) {
            // Called with m.no before it moves on, so that a first step is prepared for undo
            // together with its start lines.
            prep_dmoins(m.nofo, 150, m.f1, m.no);
            for (int e = m.no; !fin_elt(e); e++) dessine(m.f1, e);
            double* e1 = m.mire.e1;
            double* e2 = m.mire.e2;
            // The end of the step becomes the current point. elt is read after the call because
            // cree_point_a_point refreshes it from the re-pass it has computed.
            copie3(e1, m.elt + 3);
            if (m.typemire != 192) {
                copie3(e2, m.elt + 3);
                // The next direction is the step turned by 90 degrees: after (0,0) to (30,0), e2
                // runs from (30,0) to (30,30). It matches the new p1, which lies across the step
                // just made.
                e2[3] = e2[0] - (m.elt[4] - m.elt[1]);
                e2[4] = e2[1] + (m.elt[3] - m.elt[0]);
                e2[5] = e2[2];
                m.typemire = 141;
            }
            // Kept for segment_etape: after an oblique step (3) the current point has no vertical
            // line, so the next straight step must be of kind 4, which creates it.
            m.genre_prec = genre;
            m.no = dernier_elt() + 1;
        } else {
            supprime_depuis(m, debut);
            m.p0 = p0, m.p1 = p1, m.prefv = prefv, m.prefh = prefh, m.pbloc = pbloc;
        }
        m.passage = 1;
        // Kind 5 ends on an existing point and leaves no pair of lines to continue from, so a new
        // start is asked.
        m.numques = genre == 5 ? 1 : 2;
        Dmoins = 0;
    }
    // A positive error is shown and the dialogue goes on; a negative one ends it through ANNULE.
    if (err > 0) dispe(err, 0, 0);
    if (err < 0) xerreur(err), m.inter = ANNULE;
    return err;
}

void etape2(MONI_PAP& m)
{
    m.mire.t = m.typemire;
    m.mire.fen = m.nplan0;
    surligne_refs(m);
    const int invite = m.typemire == 122 ? 229 : m.typemire == 141 ? 1090 : 1091;
    // Values that are not typed must read as zero and not as those of the previous step.
    std::memset(m.trnum, 0, sizeof m.trnum);
    attend_double_clic();
    init_mask_flying_enculator(m.nofo, 0, 69, 0, 0, 1);
    const int r = entreedvnm(invite, 0, &m.mire, &m.f1, &m.x, &m.y, m.trnum, &m.iclav);
    annule_mask_flying_enculator();
    // The wait for a double click is cancelled before r is examined, so that every way out of the
    // step leaves it off.
    annule_double_clic();
    if (r == RETOUR) return;
    if (r) {
        supprime_etape(m);
        // Undo before any step only gives up the start: its lines were deleted just above, and the
        // dialogue goes back to step 1 instead of ending.
        if (r == DEFAIRE && !m.passage) {
            eteint_refs(m);
            m.numques = 1;
            return;
        }
        m.inter = r;
        return;
    }
    int k = 0;
    if (m.typemire == 141 && traitement_infos_clic(5, &k, 0)) {
        // Switches from a step along the current direction to a free point; the question is put
        // again in that mode. Picking a horizontal or vertical line switches back.
        m.typemire = 192;
        return;
    }
    // Remembered so that the next start is asked in the plane of the latest step.
    m.plan_saisie = m.nplan0;
    SAISIE s;
    if (m.iclav > 0 ? !valeurs_etape2(m) : !pick_etape2(m, s)) return;
    construit_etape(m, s);
}

void etape3(MONI_PAP& m)
{
    int err = 0;
    const int r = modifie_cote_pap(m.imodif, &err);
    if (r) {
        m.inter = r;
        return;
    }
    if (err < 0) {
        m.inter = ANNULE;
        return;
    }
    // Without a chain to go on with, the start is asked again.
    if (!point_courant(m)) {
        m.numques = 1;
        return;
    }
    // The change may have moved the lines, so the current point and the direction are read again
    // from p0 and p1 rather than kept.
    fca_elt(m.p1, m.mire.e2);
    m.numques = 2;
}

int quitte(MONI_PAP& m)
{
    // Dmoins outlives the run: it tells the next call of the dialogue to undo the last step and
    // take up the saved state.
    Dmoins = m.inter == DEFAIRE ? 1 : 0;
    eteint_refs(m);
    allumefctm(m.nofo, 15);
    return m.inter == ANNULE ? 0 : m.inter;
}

// Side and distance of T from line X.
int cote_de(int X, const double* T, int* s, double* d)
{
    double f[9];
    fca_elt(X, f);
    *s = 1, *d = 0;
    // The pair found here is what a parallel needs: passed on to par, it gives the line parallel
    // to X through T.
    return calcul_modf(f, T, X, s, d);
}

int par(int nplan, int X, int s, double d, int* n) { return cree_droite_parallele(nplan, X, s, d, n); }

// The block join flags forced around a block step, put back on every way out.
struct DRAPEAUX_BLOC {
    // The flags are read when the object is created and written back by its destructor, so the
    // early returns on error restore them too.
    int b11 = bstate[BS_SUITE], b73 = bstate[BS_JOINT_AUTO_BLOC], i11 = istate[IS_ELEMENT_SUITE];
    ~DRAPEAUX_BLOC() { bstate[BS_SUITE] = b11, bstate[BS_JOINT_AUTO_BLOC] = b73, istate[IS_ELEMENT_SUITE] = i11; }
};

double zeros_[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
// The same shared array is cleared and returned at each call, so it is good only as an argument of
// zeros; nothing left in it survives the next call.
double* zeros() { return std::memset(zeros_, 0, sizeof zeros_), zeros_; }

int bloc_entre(int typdef, int p0, int p1, int p2, int p3, int* noelt)
{
    double a[9] = {0}, b[9] = {0}, c[9] = {0}, d[9] = {0}, dr[9] = {0};
    return creation_bloc(MAXELT_gen, 701, istate[IS_FENETRE_ACTIVE], 0, typdef, 3, dr, p0, p1, p2, p3, 1, 1, 1, 1, a, b, c,
                         d, rstate[RS_ALTITUDE], rstate[RS_ALTITUDE], noelt);
}

// Kind 5: the segment, or block, from the current point to point mfin0 of pfin0.
int etape_segment(int bbloc, int p0, int p1, int pfin0, int mfin0, int* pbloc, int* noelt)
{
    if (!bbloc) {
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0}, d[3] = {0, 0, 0};
        int r = ecrit_segmentgeom(1, 1456, 2, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                                  istate[IS_PLAN_ACTIF], 0, 0, 0, 0, 0, 0, p0, p1, pfin0, -1, 1, 1, mfin0, 0, a, b, c, d,
                                  rstate[RS_DECALAGE_BLOC_DEPART], rstate[RS_DECALAGE_BLOC_ARRIVEE], noelt);
        if (!r) r = exec_segmentgeom(NOFO_SEGMENT, *noelt);
        return r;
    }
    DRAPEAUX_BLOC garde;
    // The join flags are off while the block itself is created, then set to 1 for the explicit
    // join with the previous block.
    bstate[BS_SUITE] = bstate[BS_JOINT_AUTO_BLOC] = 0;
    int r = bloc_entre(56, p0, p1, pfin0, -1, noelt);
    if (r) return r;
    // The first block of a chain has nothing to join. Later ones are joined to *pbloc, and the
    // last element of the table then stands for the chain's end.
    if (*pbloc != -1) {
        bstate[BS_SUITE] = bstate[BS_JOINT_AUTO_BLOC] = 1;
        istate[IS_ELEMENT_SUITE] = *pbloc;
        r = calcul_raccord_automatique(76, *pbloc, 0, zeros(), pfin0, 0, zeros(), *noelt);
        if (r) return r;
        *pbloc = dernier_elt();
    } else {
        *pbloc = *noelt;
    }
    return 0;
}

}  // namespace

// Compares the y values of the two ends within tolC. A segment of no length is both horizontal and
// vertical, so code that tests hori first treats it as horizontal.
int hori(double* elt) { return std::fabs(elt[4] - elt[1]) < tolC ? 1 : 0; }
int vert(double* elt) { return std::fabs(elt[3] - elt[0]) < tolC ? 1 : 0; }

int fca_elt(int elt, double* fca)
{
    // The caller's array must hold nine doubles. It is cleared first and the result is always 0,
    // so an element number out of range shows up only as a line of zeros.
    std::memset(fca, 0, 9 * sizeof(double));
    if (!est_elt(elt)) return 0;
    if (l_type(elt) == 200) {
        double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 0}, b0[3] = {0, 0, 0}, b1[3] = {0, 0, 0};
        lit_points_arete(elt, 0, a0, a1);
        lit_points_arete(elt, 4, b0, b1);
        copie3(fca, a0);
        copie3(fca + 3, a1);
        // An element of type 200 is reduced to the line midway between its edges 0 and 4: x comes
        // from edge 0 and y is the mean, so edges at y = 10 and y = 30 give 20.
        fca[1] = (a0[1] + b0[1]) / 2;
        fca[4] = (a1[1] + b1[1]) / 2;
        return 0;
    }
    int32_t nb = 3;
    l_tabfca(3, &nb, fca, elt);
    return 0;
}

namespace {

// One construction line written with its record and computed; it is kept hidden.
int droite(int typdef, int nplan, int p0, int p1, int m0, const double* pt, double rval, int* noelt)
{
    const double z[3] = {0, 0, 0};
    const double* p = pt ? pt : z;
    // rval goes into the record as its value, an angle in degrees or a distance depending on
    // typdef. modifie_cote_pap later reads and rewrites that value to change the construction.
    int r = ecrit_droitegeom(1, typdef, 5, istate[IS_TRAIT], istate[IS_COUCHE], 0, istate[IS_GROUPE], istate[IS_COULEUR], nplan, 0, p0, p1,
                             -1, -1, m0, 1, 1, 1, p, p, p, rval, 0, noelt);
    if (r) return r;
    r = agu_exec_fonction(NOFO_DROITE, *noelt);
    // Hidden only once it has been computed. If the computation fails, the written element stays
    // in the table and its removal is left to the caller.
    if (!r) a_visu(*noelt);
    return r;
}

}  // namespace

int cree_droite_volee_angle(int nplan, double* pt, double ang, int* noelt)
{
    return droite(1200, nplan, -1, -1, 1, pt, ang, noelt);
}

int cree_droite_point_angle(int nplan, int p0, int m0, double ang, int* noelt)
{
    return droite(1220, nplan, p0, -1, m0, nullptr, ang, noelt);
}

int cree_droite_parallele(int nplan, int p0, int m0, double dist, int* noelt)
{
    // For a parallel, m0 carries the side (1 or -1) and the value is the distance from p0.
    return droite(1230, nplan, p0, -1, m0, nullptr, dist, noelt);
}

int cree_droite_inter_angle(int nplan, int p0, int p1, double angle, int* noelt)
{
    return droite(1250, nplan, p0, p1, 1, nullptr, angle, noelt);
}

// The re-pass is a copy of its hidden base line: it is made visible.
int cree_repasse(int nplan, int p0, int p1, int p2, int p3, int p4, int* noelt)
{
    int r = ecrit_repassage(3355, istate[IS_TRAIT], istate[IS_COUCHE], 0, istate[IS_GROUPE], istate[IS_COULEUR], bstate[BS_HORAIRE], nplan, 0, p0, p1,
                            p2, p3, p4, 1, 1, 1, 1, rstate[RS_ALTITUDE], rstate[RS_ALTITUDE], noelt);
    if (r) return r;
    e_visu(*noelt);
    return agu_exec_fonction(NOFO_REPASSE, *noelt);
}

namespace {

void reference_cote(ELT_COTATION& e, int typdef, int nplan, int p0, int p1, const double* pt)
{
    e.typdef = typdef;
    e.nplan = nplan;
    init_triplet(&e.trip);
    // A negative reference or a null point leaves what init_triplet has put there.
    if (p0 >= 0) e.trip.p0 = p0;
    if (p1 >= 0) e.trip.p1 = p1;
    if (pt) copie3(e.trip.pt, pt);
}

// Writes and computes the dimension; it is deleted when either fails.
int ecrit_exec_cote(COTATION* c, int nofo, int* noelt)
{
    int n = MAXELT_gen;
    int r = ecrit_cote(1, c, &n);
    if (!r) r = exec_cote(nofo, n);
    if (r) {
        // n starts at MAXELT_gen, so if the writing failed before giving a number, est_elt is
        // false and nothing is deleted.
        if (est_elt(n)) sup_bdd_elt(n);
        return r;
    }
    *noelt = n;
    return 0;
}

}  // namespace

int cree_cote_lineaire(int itype, int nplan, int p1, int p2, int p3, int p4, double* elt, int* noelt)
{
    *noelt = MAXELT_gen;
    COTATION_LIN c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    initialise_cote_lin(420, MAXELT_gen, &c);
    maj_state_cote_lin(&c);
    // 1 measures along the horizontal and 2 along the vertical. Any other value, as for an oblique
    // step, keeps the type set by the initialisation.
    if (itype == 1 || itype == 2) c.scot.type_cote_specif = itype;
    const double* S = elt;
    const double* T = elt + 3;
    const double mil[3] = {(S[0] + T[0]) / 2, (S[1] + T[1]) / 2, (S[2] + T[2]) / 2};
    reference_cote(c.elt[0], 5, nplan, p1, p2, S);
    reference_cote(c.elt[1], 5, nplan, p3, p4, T);
    reference_cote(c.elt[3], 2, nplan, -1, -1, mil);
    if (const int r = cree_historique_cote_lin(&c, 0, nplan)) return r;
    // The value is a tenth of the segment's length, so it grows with the step: from (0,0) to
    // (30,40) the length is 50 and it is 5.
    c.scot.dou[0] = std::hypot(T[0] - S[0], T[1] - S[1]) / 10;
    c.scot.justif = 4;
    c.scot.couleur = 7;
    c.scot.couche = istate[IS_COUCHE];
    // The arrow types depend on the direction of travel: left to right, or upwards when the
    // segment is vertical, gives 4 then 0, and the opposite way gives 0 then 4.
    const bool montant = std::fabs(T[0] - S[0]) < tolC ? S[1] < T[1] : S[0] < T[0];
    c.scot.typfleche1 = montant ? 4 : 0;
    c.scot.typfleche2 = montant ? 0 : 4;
    return ecrit_exec_cote(&c.scot, NOFO_COTE_LIN, noelt);
}

int cree_cote_angulaire(int nplan, int p1, int p2, double* pt, double*, int* noelt)
{
    *noelt = MAXELT_gen;
    COTATION_ANGLE c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    initialise_cote_angle(427, MAXELT_gen, &c);
    c.scot.type_cote_specif = 1;
    reference_cote(c.elt[0], 3, nplan, p1, -1, nullptr);
    fca_elt(p1, c.elt[0].fca);
    reference_cote(c.elt[2], 3, nplan, p2, -1, nullptr);
    fca_elt(p2, c.elt[2].fca);
    // The third reference is a bare point, which places the dimension; the first two are the lines
    // that form the angle.
    reference_cote(c.elt[3], 0, nplan, -1, -1, pt);
    if (const int r = cree_historique_cote_angle(&c, 0, nplan)) return r;
    c.scot.couleur = 7;
    c.scot.couche = istate[IS_COUCHE];
    return ecrit_exec_cote(&c.scot, c.scot.nofo_exec, noelt);
}

int cree_point_a_point(int typdef, int bbloc, int, int nplan, int iclav, int relatif, int* p0, int* p1,
                       int pfin0, int mfin0, int* prefv, int* prefh, int* pbloc, double* trnum, double* elt,
                       int* noelt)
{
    if (typdef == 5) return etape_segment(bbloc, *p0, *p1, pfin0, mfin0, pbloc, noelt);
    double* T = elt + 3;
    // Taken from the segment as received, before any line is created; h is tested first, so it
    // wins for a segment of no length.
    const bool h = hori(elt), v = vert(elt);
    // B is the line the re-pass follows, A1 and A2 cross at the start of the step, C1 and C2 at
    // its end. N1 and N2 are the end lines or base lines found or created by the step.
    int B = -1, A1 = -1, A2 = -1, C1 = -1, C2 = -1, N1 = -1, N2 = -1, r = 0;
    int s0 = 1, s1 = 1;
    double d0 = 0, d1 = 0;
    switch (typdef) {
    case 1: {
        const int pos = lire_pos_pla(nplan);
        int X, Y;
        if (h) {
            X = relatif ? *p0 : *prefv;
            if ((r = cote_de(X, T, &s0, &d0))) return r;
            // Y is a line of the plane itself, chosen by the plane's position in the table, and N2
            // is its parallel through T. The side follows the sign of T: at position 0, a
            // horizontal step ending at (40,-15) uses element 1, side -1 and distance 15.
            Y = pos == 0 ? 1 : pos + 2;
            s1 = T[1] > 0 ? 1 : -1, d1 = std::fabs(T[1]);
        } else {
            X = *prefh;
            if ((r = cote_de(X, T, &s0, &d0))) return r;
            if (iclav > 0) d0 = std::fabs(trnum[0]);
            Y = pos == 0 ? 2 : pos + 3;
            // The sides are reversed for a vertical step: a positive x gives -1 and a negative one
            // 1.
            s1 = T[0] > 0 ? -1 : 1, d1 = std::fabs(T[0]);
        }
        if ((r = par(nplan, X, s0, d0, &N1)) || (r = par(nplan, Y, s1, d1, &N2))) return r;
        (h ? *prefh : *prefv) = N2;
        B = N2, A1 = *p0, A2 = N2, C1 = N1, C2 = N2;
        *p0 = N2, *p1 = N1;
        break;
    }
    case 2: {
        double E[9];
        fca_elt(*p0, E);
        int X;
        // After this p0 lies across the step and p1 along it. A horizontal step with a horizontal
        // p0 exchanges them; the base line and the dimension below depend on this order.
        if ((h && !vert(E)) || (!h && !hori(E))) std::swap(*p0, *p1);
        // The line the end is measured from: the current one in relative mode for a horizontal
        // step, otherwise the reference line of that direction.
        X = h && relatif ? *p0 : h ? *prefv : *prefh;
        if (pfin0 != -1) {
            N1 = pfin0;
        } else {
            if ((r = cote_de(X, T, &s0, &d0)) || (r = par(nplan, X, s0, d0, &N1))) return r;
        }
        // In relative mode the end line becomes the vertical reference for what follows.
        if (h && relatif) *prefv = N1;
        B = *p1, A1 = *p0, A2 = *p1, C1 = N1, C2 = *p1;
        *p0 = *p1, *p1 = N1;
        break;
    }
    case 3: {
        double E[9];
        fca_elt(*p0, E);
        // N1 is the horizontal through the end point, so the height of an oblique step is held by
        // a parallel and its slope by N2.
        const int X = hori(E) ? *p0 : *p1;
        if ((r = cote_de(X, T, &s0, &d0)) || (r = par(nplan, X, s0, d0, &N1))) return r;
        const double dx = T[0] - elt[0], dy = T[1] - elt[1];
        // A step of almost no length has no direction, and its angle is taken as 0.
        const double a = std::fabs(dx) > tolmC || std::fabs(dy) > tolmC ? angle(dx, dy) / piC * 180 : 0;
        // N2 has to be written straight after N1: modifie_cote_pap looks for the parallel of an
        // angle in the element just before the angled line.
        if ((r = cree_droite_inter_angle(nplan, *p0, *p1, a, &N2))) return r;
        const double L = std::hypot(dx, dy);
        // Places the angle dimension past the end, at half the length and half the angle. For a =
        // 60, L = 20 and T at (10,17.32), the point is about (18.66,22.32).
        double P[3] = {T[0] + L / 2 * std::cos(deg(a / 2)), T[1] + L / 2 * std::sin(deg(a / 2)), T[2]};
        int nc = MAXELT_gen;
        if ((r = cree_cote_angulaire(nplan, N1, N2, P, elt, &nc))) return r;
        B = N2, A1 = *p0, A2 = *p1, C1 = N1, C2 = N2;
        *p0 = N1, *p1 = N2;
        break;
    }
    case 4: {
        // After an oblique step the current point has a horizontal and an oblique line. The
        // missing vertical is created through their crossing, then serves as base line for a
        // vertical step or as origin for a horizontal one.
        if ((r = cree_droite_inter_angle(nplan, *p0, *p1, 90, &N1))) return r;
        int X, K;
        if (h) {
            X = N1, K = *p0;
            if ((r = cote_de(X, T, &s0, &d0))) return r;
            if (iclav > 0) d0 = std::fabs(trnum[0]);
        } else {
            K = N1, X = *p0;
            if ((r = cote_de(X, T, &s0, &d0))) return r;
        }
        if ((r = par(nplan, X, s0, d0, &N2))) return r;
        B = K, A1 = *p0, A2 = *p1, C1 = N2, C2 = K;
        *p0 = K, *p1 = N2;
        break;
    }
    default:
        // Negative, so construit_etape treats an unknown kind as a system error and ends the
        // dialogue.
        return -30003;
    }
    // An end that rests on an existing line is fixed by that line, so it gets no dimension.
    if (pfin0 == -1) {
        // A step along the current line is dimensioned from the reference of its direction.
        int D1 = A1, D2 = A2;
        if (typdef == 2) {
            double F[9];
            fca_elt(A1, F);
            // Whichever start line is parallel to the reference is replaced by it, so the
            // dimension shows the distance the end line was built with, not the length of the
            // step.
            if (h && !relatif) (vert(F) ? D1 : D2) = *prefv;
            if (!h) (hori(F) ? D1 : D2) = *prefh;
        }
        int nc = MAXELT_gen;
        if ((r = cree_cote_lineaire(h ? 1 : v ? 2 : 0, nplan, D1, D2, C1, C2, elt, &nc))) return r;
    }
    if (!bbloc) {
        if ((r = cree_repasse(nplan, B, A1, A2, C1, C2, noelt))) return r;
        // The computed ends replace the requested ones, so the next step starts from the geometry
        // as it really is.
        fca_elt(*noelt, elt);
        return 0;
    }
    if ((r = bloc_entre(55, A1, A2, C1, C2, noelt))) return r;
    if (*pbloc != -1) {
        DRAPEAUX_BLOC garde;
        // Unlike the closing segment, this join keeps BS_JOINT_AUTO_BLOC at 0; the flags return to
        // their values when garde goes out of scope.
        bstate[BS_SUITE] = 1, bstate[BS_JOINT_AUTO_BLOC] = 0, istate[IS_ELEMENT_SUITE] = *pbloc;
        r = calcul_raccord_automatique(70, *pbloc, 0, zeros(), *noelt, 0, zeros(), *noelt);
        if (r) return r;
        *pbloc = dernier_elt();
    } else {
        *pbloc = *noelt;
    }
    return 0;
}

int moni_point_a_point_geom(int nofo, int, int bbloc)
{
    MONI_PAP m;
    std::memset(&m.mire, 0, sizeof m.mire);
    m.nofo = nofo;
    m.bbloc = bbloc;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (Dmoins) {
        // The undo compacted the table: the held lines are found again by their records.
        annule_dmoins();
        // Must follow annule_dmoins, since the record numbers are looked up in the table as the
        // undo has left it.
        lit_reprise(m);
        Dmoins = 0;
        // If the saved lines are gone or no longer cross, there is no point to resume from and the
        // start is asked.
        if (m.numques == 2 && !point_courant(m)) m.numques = 1;
        if (m.numques == 2) fca_elt(m.p1, m.mire.e2);
    }
    // Set after the undo, so that the uncommitted range starts at the end of the restored table.
    m.no = dernier_elt() + 1;
    while (!m.inter) {
        if (m.numques == 1)
            etape1(m);
        else if (m.numques == 2)
            etape2(m);
        else
            etape3(m);
        // With no step attempted there is nothing to undo, so the request is dropped and the
        // dialogue goes on.
        if (m.inter == DEFAIRE && !m.passage) m.inter = 0;
    }
    return quitte(m);
}

int point_a_point_geom(int nofo, int fen) { return moni_point_a_point_geom(nofo, fen, 0); }
int point_a_point_bloc(int nofo, int fen) { return moni_point_a_point_geom(nofo, fen, 1); }

namespace {

int typdef_de(int e)
{
    int t = 0;
    // Returns 0 for an element without a record, which matches none of the definition types tested
    // by modifie_cote_pap.
    if (est_elt(e) && tes_his(e)) l_ent_his(0, &t, e);
    return t;
}

double dou0(int e)
{
    double v = 0;
    l_dou_his(0, &v, e);
    return v;
}

// The angle brought into 0 to 90 degrees.
double angle_aigu(double v)
{
    // Examples: 150, 210 and 330 all give 30. Values outside 0 to 360 come back unchanged.
    if (v > 90 && v <= 180) return 180 - v;
    if (v > 180 && v <= 270) return v - 180;
    if (v > 270 && v <= 360) return 360 - v;
    return v;
}

// The new angle v (0 to 90) in the quadrant of ang.
double meme_quadrant(double ang, double v)
{
    // Inverse of angle_aigu for a known quadrant: with v = 40, an angle of 150 becomes 140, 210
    // becomes 220 and 330 becomes 320. An angle of 0 or out of range is returned as it was,
    // without v.
    if (ang > 0 && ang <= 90) return v;
    if (ang > 90 && ang <= 180) return 180 - v;
    if (ang > 180 && ang <= 270) return 180 + v;
    if (ang > 270 && ang <= 360) return 360 - v;
    return ang;
}

// Every element from r to the last recomputed from its record, deleted ones left; 0 or the first
// error.
int reexecute_depuis(int r)
{
    // Goes in table order, so a line is recomputed before the lines, dimensions and re-passes
    // written after it that rest on it.
    for (int e = r; !fin_elt(e); e++) {
        int err = 0;
        const int lu = litact_elt(e, &err);
        if (lu < 0 || err) return 0;
        if (lu != 0) continue;
        int code = 0;
        if (!tes_his(e) || !l_ent_his(1, &code, e) || code == 0) continue;
        if (const int res = exec_fonction(code, e)) return res;
    }
    return 0;
}

}  // namespace

// Only the lines this construction writes are changed: the line that carries the value is a
// parallel (1230) for a length, an angled line (1250) for an angle, the parallel of an angle
// being the element just before it.
int modifie_cote_pap(int ind, int* erreur)
{
    *erreur = 0;
    int ent0 = typdef_de(ind);
    int genre = 3;
    // Below 8001 the kind comes from the record: 0 is handled as an oblique length, 1 and 2 as
    // plain distances. From 8001 on, genre stays 3, an angle.
    if (ent0 < 8001) {
        unsigned char b = 0;
        l_bit_his(0, &b, ind);
        if (b > 2) return 0;
        genre = b;
    }
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(1, &t, ind);
    // The first reference at the measured end is the line that carries the value; for an oblique
    // length the second one is the angled line.
    int r = std::abs(t.p0);
    if (!est_elt(r)) return 0;
    const int a = std::abs(t.p1);
    // A dimension that does not rest on the expected kind of line is left alone, without a
    // question or a message.
    if (typdef_de(r) != (genre == 3 ? 1250 : 1230)) return 0;
    if (genre == 0 && (!est_elt(a) || typdef_de(a) != 1250)) return 0;
    if (genre == 3 && (r - 1 < 0 || typdef_de(r - 1) != 1230)) return 0;
    double v = dou0(r);
    double ang = 0;
    if (genre == 0) {
        ang = dou0(a);
        const double s = std::sin(deg(ang));
        // The record holds the height of the oblique step, while the user sees its length: height
        // 10 at 30 degrees is shown as 20. A nearly horizontal line has no usable ratio and shows
        // 0.
        v = std::fabs(s) > tolmC ? std::fabs(v / s) : 0;
    } else if (genre == 3) {
        v = angle_aigu(v);
    }
    char texte[64] = "";
    str_ftoa(texte, v, 8, istate[IS_DECIMALES_NOMBRES]);
    PARAM_MIRE mire;
    std::memset(&mire, 0, sizeof mire);
    int nb = 0;
    double val = 0, x = 0, y = 0;
    int f = 0;
    // Repeats until a value is typed. Leaving the question returns before anything is written,
    // with ANNULE turned into 0.
    do {
        entree_default(texte);
        const int rep = entreedvn(genre == 3 ? 49 : 50, 0, &mire, &f, &x, &y, &val, &nb);
        if (rep) return rep == ANNULE ? 0 : rep;
    } while (nb < 1);
    v = val;
    if (genre == 0) {
        ang = dou0(a);
        // Turns the typed length back into the height kept by the parallel: 40 at 30 degrees
        // stores 20. The slope does not change.
        e_dou_his(0, std::fabs(v * std::sin(deg(ang))), r);
    } else if (genre == 3) {
        if (v < 0 || v > 90) return 0;
        const double dist = dou0(r - 1);
        ang = dou0(r);
        const double s = std::sin(deg(ang));
        if (std::fabs(s) < tolmC) return 0;
        // Changing the angle keeps the length: distance 10 at 30 degrees is a length of 20, and 45
        // degrees then stores about 14.14. At 210 degrees both sines are negative, so the stored
        // distance stays positive.
        const double len = dist / s;
        const double nouv = meme_quadrant(ang, v);
        e_dou_his(0, nouv, r);
        e_dou_his(0, len * std::sin(deg(nouv)), r - 1);
        // The parallel comes before the angled line and has changed too, so the recomputation must
        // start from it.
        r = r - 1;
    } else {
        e_dou_his(0, v, r);
    }
    *erreur = reexecute_depuis(r);
    // The windows are redrawn even after an error, since part of the elements may already have
    // been recomputed.
    for (int w = istate[IS_NB_FENETRES]; w >= 1; w--) redessine_c(ordfen[w], 1);
    if (*erreur) affiche_erreur_geo(*erreur);
    return 0;
}

int moni_modif_point_a_point_geom(int ind)
{
    int err = 0;
    // The recomputation error is not passed on here; modifie_cote_pap has already shown it.
    return modifie_cote_pap(ind, &err);
}
