// Point commands: the point, the intersection, middle, extremity and coefficient points and the
// grid origin; their monitors, the point record's writer and executor, state functions and
// canonical form.
#include "ge_poi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_trc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_pfi.h"
#include "ge_pts.h"
#include "ge_sgg.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Function code that recomputes a point record; base of the point kinds.
constexpr int NOFO_EXEC_POINT = 202;
// Monitors work with short kinds, and fin or cree_points_fichier adds this base: 20 is written as
// 1020, a value exec_pointgeom switches on.
constexpr int BASE_POINT = 1000;

// The creation commands pass MAXELT_gen as the element, which fails this test; that is how a run
// tells creation from modification.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// The working state of one monitor run.
struct MONIT {
    int nofo = 0, indelt = 0, ajoutbdd = 1;
    // numques is the step to run and tq the stack of steps to go back to, i deep. inter holds a
    // code that breaks off the run, while sortie says that the inputs are complete; the monitor
    // loops stop on either.
    int numques = 1, tq[10] = {0}, i = 0, inter = 0, sortie = 0;
    int f1 = 0, iclavier = 0;
    double xref = 0, yref = 0, trnum[NB_VAL_ENTREE] = {0};
    // A reference of -1 means none, and ecrit_pointgeom then keeps the triplet's initial value.
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    // The window's plane, the plane of the picked point and the plane to be written to the
    // element.
    int nplan = -1, nplan0 = -1, nplan_e = -1;
    int typdef = 0, oldtypdef = 0, balt = 0;
    double pt[3] = {0, 0, 0}, pt1[3] = {0, 0, 0};
    PARAM_MIRE mire;
    bool tampon = false;
};

// A buffer allocated here is released by sortie, so a monitor has to leave through sortie on every
// path, errors included.
void debut(MONIT& m, int nofo, int indelt, bool tampon)
{
    m.nofo = nofo;
    m.indelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    trouve_plan_fenetre(&m.f1, &m.nplan);
    init_param_mire(&m.mire);
    if (tampon) {
        ba_alloc_tampon_bdd();
        m.tampon = true;
    }
}

// A cancelled run comes out as 0, like one that has nothing more to ask.
int sortie(MONIT& m, int res)
{
    if (m.tampon) ba_desalloc_tampon_bdd();
    allumefctm(m.nofo, 15);
    return res == ANNULE ? 0 : res;
}

// A relative point leaves step 1 for step 2 and then step 99, so the stack holds 1, 2. Going back
// at step 99 takes 2 off and asks for the second point again.
void empile(MONIT& m, int suivante)
{
    if (m.i < 10) m.tq[m.i++] = m.numques;
    m.oldtypdef = m.typdef;
    m.numques = suivante;
}

void depile(MONIT& m)
{
    if (m.i > 0) m.numques = m.tq[--m.i];
}

// Step 99: the element takes the work plane in force; the front window when none is known.
void etape_99(MONIT& m)
{
    // The window and plane are handed over as copies, so going back leaves m.f1 as it was.
    int w = m.f1, plan = istate[IS_PLAN_ACTIF];
    if (caracteristiques_plan_fenetre(&w, &plan) == RETOUR) {
        depile(m);
        m.typdef = m.oldtypdef;
        return;
    }
    m.f1 = w;
    // The active plane replaces the one filtre_plan had put in nplan_e.
    m.nplan_e = istate[IS_PLAN_ACTIF];
    m.sortie = 1;
}

// Option and altitude of a point built on elements.
void altitude_courante(MONIT& m)
{
    // The option is recorded with the altitude because exec_pointgeom applies pt[2] to a point
    // built on elements only when decode_modalt accepts it.
    m.balt = bstate[BS_ALTITUDE];
    m.pt[2] = rstate[RS_ALTITUDE];
}

// Writes and computes one point of the run into *elt; 0 or the error.
int ecrit_calcule(MONIT& m, int typdef, const double* pt, int* elt)
{
    // ecrit_pointgeom takes a pointer it could write through, so it gets a copy and the caller's
    // point stays as it was.
    double p[3] = {pt[0], pt[1], pt[2]};
    int r = ecrit_pointgeom(m.ajoutbdd, typdef, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE],
                            istate[IS_COULEUR], m.nplan_e, m.balt, m.p0, m.p1, m.m0, m.m1, p, m.trnum, elt);
    if (!r) r = exec_pointgeom(m.nofo, *elt);
    return r;
}

// The end of a run that gave its inputs: the element written and computed; a creation records
// its undo and is drawn, a failure removes what the run made (a modification gets its old record
// and geometry back) and shows the error. paire: the second point of a coefficient pair. The
// error, or 0.
int fin(MONIT& m, bool paire, double coef2)
{
    const int typdef = m.typdef + BASE_POINT;
    m.typdef = typdef;
    GE_SAUVE_ELT ancien;
    int elt = m.indelt;
    if (est_elt(m.indelt)) {
        m.ajoutbdd = 0;
        // The copy has to be taken before the record is rewritten; restaure_elt_geo needs it if
        // the new inputs cannot be computed.
        sauve_elt_geo(m.indelt, &ancien);
        // The element is traced in mode -4 while the base still holds its old geometry, then the
        // mode goes back to 0 for the new one.
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(m.f1, m.indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    // Elements from this number on belong to the run, which is what the undo, the drawing and the
    // removal after an error rely on.
    const int premier = dernier_elt() + 1;
    int r = ecrit_calcule(m, typdef, m.pt, &elt);
    // Only a creation makes the pair; modifying one of its points leaves the other alone. A
    // coefficient of 30 gives points at 30 and 70, with the same references and altitude.
    if (!r && m.ajoutbdd && paire) {
        double p[3] = {coef2, m.pt[1], m.pt[2]};
        int second = MAXELT_gen;
        r = ecrit_calcule(m, typdef, p, &second);
    }
    if (!r) {
        if (m.ajoutbdd) {
            prep_dmoins(m.nofo, 150, m.f1, premier);
            for (int e = premier; !fin_elt(e); e++) pleltgeo_c(m.f1, e, 0, 0);
        } else {
            pleltgeo_c(m.f1, m.indelt, 0, 0);
        }
        return 0;
    }
    if (m.ajoutbdd) {
        // Removes the first point too when only the second of a pair failed.
        supprime_crees_geo(premier);
    } else {
        restaure_elt_geo(&ancien);
        pleltgeo_c(m.f1, m.indelt, 0, 0);
    }
    affiche_erreur_geo(r);
    return r;
}

// One pick or typed values of the point monitor into pt (or pt1) and its references; false to
// ask again.
bool saisie_point(MONIT& m, double* pt, int* p0, int* m0, int* p1, int* m1, int* cas)
{
    int kind = 0;
    // The pick may have been made in another window, so the window's plane is looked up again
    // before filtre_plan compares it.
    trouve_plan_fenetre(&m.f1, &m.nplan);
    m.nplan0 = -1;
    if (!commun_point(bstate[BS_ATTACHE], m.f1, m.indelt, m.xref, m.yref, m.iclavier, m.trnum, pt,
                      &m.nplan0, p0, m0, p1, m1, cas, &kind))
        return false;
    return filtre_plan(*cas, &m.nplan0, m.nplan, &m.nplan_e) != 0;
}

void etape_1(MONIT& m)
{
    m.mire.t = 100;
    m.mire.fen = m.nplan;
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    // Cleared before the entry so that the test further down can tell that neither a window nor
    // the keyboard gave anything.
    m.f1 = 0;
    m.iclavier = 0;
    int r = entreedvnm(246, 0, &m.mire, &m.f1, &m.xref, &m.yref, m.trnum, &m.iclavier);
    annule_mask_flying_enculator();
    // Going back at the first step just starts it again with an empty stack.
    if (r == RETOUR) {
        m.i = 0;
        m.numques = 1;
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (m.f1 <= 0 && m.iclavier == 0) return;
    int cas = -1;
    // A refused pick may have left references behind, and they must not reach the next point.
    m.p0 = m.p1 = -1;
    m.m0 = m.m1 = 0;
    if (!saisie_point(m, m.pt, &m.p0, &m.m0, &m.p1, &m.m1, &cas)) return;
    // cas decides the kind and whether more is needed. Case 2 alone asks for a second point; the
    // other known cases go to the plane step, and an unknown one leaves the step unchanged, so the
    // question comes back.
    switch (cas) {
    case 0:
        m.typdef = 0;
        empile(m, 99);
        break;
    case 1:
        m.typdef = 10;
        empile(m, 99);
        break;
    case 2:
        m.typdef = 20;
        empile(m, 2);
        break;
    case 3: {
        const int pos = lire_pos_pla(m.nplan0);
        m.typdef = 0;
        // Refers to the element just after the plane's: a plane at 40 gives 41, and no plane gives
        // 0. exec_pointgeom computes kind 1000 from the coordinates and does not read this
        // reference.
        m.p0 = pos ? pos + 1 : 0;
        m.m0 = 0;
        empile(m, 99);
        break;
    }
    case 4:
        m.typdef = 40;
        // Kinds 40, 70 and 90 are computed from elements, so their altitude is recorded apart from
        // the picked coordinates.
        altitude_courante(m);
        empile(m, 99);
        break;
    case 5:
        m.typdef = 70;
        altitude_courante(m);
        empile(m, 99);
        break;
    case 6:
        m.typdef = 90;
        altitude_courante(m);
        empile(m, 99);
        break;
    default:
        break;
    }
}

// The point relative to the first point: typed values are the offset, a pick gives it as the
// difference of the two points.
void etape_2(MONIT& m)
{
    m.mire.t = 127;
    // The plane of the first point serves when the window has none.
    m.mire.fen = m.nplan > 0 ? m.nplan : m.nplan0;
    std::memcpy(m.mire.e1, m.pt, sizeof m.pt);
    int err = 0;
    // The first point is expressed in the entry plane only when a projection between the two
    // planes is valid; otherwise it is used as it stands.
    if (validite_projection(m.mire.fen, m.nplan0, &err)) proj_3d(1, m.mire.e1);
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    // The grid is moved to the first point for the length of the entry. The old origin goes back
    // right after the call, before any return, or a cancelled entry would leave the grid
    // displaced.
    const double gx = rstate[RS_ORIGINE_GRILLE_X], gy = rstate[RS_ORIGINE_GRILLE_Y];
    rstate[RS_ORIGINE_GRILLE_X] = m.pt[0];
    rstate[RS_ORIGINE_GRILLE_Y] = m.pt[1];
    m.f1 = 0;
    m.iclavier = 0;
    int r = entreedvnm(230, 0, &m.mire, &m.f1, &m.xref, &m.yref, m.trnum, &m.iclavier);
    rstate[RS_ORIGINE_GRILLE_X] = gx;
    rstate[RS_ORIGINE_GRILLE_Y] = gy;
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        m.i = 0;
        m.numques = 1;
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (m.f1 <= 0 && m.iclavier == 0) return;
    const int tape = m.iclavier;
    // Kept before saisie_point, which hands trnum on to commun_point.
    const double z_tape = m.trnum[2];
    // The second point gets references of its own, because the record must keep those of the
    // first, from which exec_pointgeom starts.
    int q0 = -1, n0 = 0, q1 = -1, n1 = 0, cas = -1;
    const int plan0 = m.nplan0;
    // Only plain or polar coordinates are accepted here. After a refusal the first point's plane
    // is put back, since saisie_point has reset it.
    if (!saisie_point(m, m.pt1, &q0, &n0, &q1, &n1, &cas) || (cas != 0 && cas != 1)) {
        m.nplan0 = plan0;
        return;
    }
    m.balt = bstate[BS_ALTITUDE];
    if (tape > 0) {
        // Typed values are already the offset: kind 20 for plain ones, 21 for polar ones.
        m.typdef = 20 + cas;
        std::memcpy(m.pt, m.pt1, sizeof m.pt);
        // With three typed values the third is used; with fewer, the current altitude if that
        // option is on, else 0.
        m.pt[2] = tape == 3 ? z_tape : bstate[BS_ALTITUDE] ? rstate[RS_ALTITUDE] : 0;
        // Kind 1021 is written from trnum instead of pt, so both must carry the same third value.
        m.trnum[2] = m.pt[2];
    } else {
        // From (10, 20, 0) to (15, 18, 0) the offset kept is (5, -2, 0).
        for (int c = 0; c < 3; c++) m.pt[c] = m.pt1[c] - m.pt[c];
        if (bstate[BS_ALTITUDE]) m.pt[2] = m.trnum[2] = rstate[RS_ALTITUDE];
    }
    m.nplan0 = plan0;
    empile(m, 99);
}

// Extends point elt's coordinates to 13 values: the point, nine zeros and the depth.
bool ecrit_profondeur(int elt, double prof)
{
    double v[13] = {0};
    // exec_pointgeom stored one triple, which is read back here as three single values.
    int32_t nb = 3;
    if (!l_tabfca(1, &nb, v, elt)) return false;
    v[12] = prof;
    return e_tabfca(1, 13, v, elt) != 0;
}

// The file points of the store, one element each; 0, or the error after removing them all.
int cree_points_fichier(MONIT& m, int nb)
{
    // The plane is the same for the whole file, so its reference is worked out once.
    const int pos = lire_pos_pla(m.nplan_e);
    const int p0 = pos ? pos + 1 : 0;
    const int typdef = m.typdef + BASE_POINT;
    const int premier = dernier_elt() + 1;
    int r = 0;
    for (int i = 0; i < nb && !r; i++) {
        double v[NB_VAL_ENTREE] = {0};
        // Four values per point: the three coordinates and the depth.
        ba_lit_tampon_bdd(i, 4, v);
        int elt = MAXELT_gen;
        // v is given both as the point and as the typed values, so plain and polar files go
        // through the same call.
        r = ecrit_pointgeom(1, typdef, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                            m.nplan_e, 0, p0, -1, 0, 0, v, v, &elt);
        if (!r) r = exec_pointgeom(m.nofo, elt);
        if (!r) pleltgeo_c(m.f1, elt, 0, 0);
        // Has to come after exec_pointgeom, which writes the coordinates as a single triple. A
        // depth within tolC of zero leaves the point at three values.
        if (!r && std::fabs(v[3]) > tolC && !ecrit_profondeur(elt, v[3])) r = 6;
    }
    if (!r) {
        prep_dmoins(m.nofo, 150, m.f1, premier);
        pleltgeo_c(m.f1, premier, 0, 0);
        return 0;
    }
    // The import is all or nothing: an error at the fifth point also removes the first four.
    supprime_crees_geo(premier);
    affiche_erreur_geo(r);
    return r;
}

// Input modes 2 (file order) and 3 (sorted): the file of sstate item 36 read, then the plane.
int fichier_points(MONIT& m)
{
    int nb = 0;
    // Modes 2 and 3 are passed on as 1 and 2.
    const int r = traite_fic_points(sstate[36], istate[IS_ENTREE_SPLINE] - 1, &nb);
    // Negative results go to xerreur and positive ones to dispe; in both cases the run ends with 0
    // and creates nothing.
    if (r < 0) xerreur(r);
    if (r > 0) dispe(r, 0, 0);
    if (r) return 0;
    m.typdef = bstate[BS_POLAIRE] ? 10 : 0;
    // A file needs no pick, so the run goes straight to the plane step. With the stack empty,
    // going back there ends the command.
    m.numques = 99;
    etape_99(m);
    if (!m.sortie) return 0;  // taken back: nothing made
    cree_points_fichier(m, nb);
    return 0;
}

int pointmoni(int nofo, int indelt)
{
    MONIT m;
    debut(m, nofo, indelt, true);
    // A modification ignores the file modes and asks for its point as usual.
    if (istate[IS_ENTREE_SPLINE] >= 2 && !est_elt(indelt)) return sortie(m, fichier_points(m));
    while (!m.inter && !m.sortie) {
        if (m.numques == 1)
            etape_1(m);
        else if (m.numques == 2)
            etape_2(m);
        else
            etape_99(m);
    }
    if (m.inter) return sortie(m, m.inter);
    const int r = fin(m, false, 0);
    // The function's own code comes back only in mode 1 and after a success;
    // modifie_origine_grille takes it as the sign that a point was made.
    return sortie(m, r ? 0 : istate[IS_ENTREE_SPLINE] == 1 ? nofo : 0);
}

// One pick on one element (the extremity and coefficient monitors): point_digit's result and
// kind; false to ask again.
bool pick_un_elt(MONIT& m, int message, int ends, int mode, bool sans_point)
{
    m.mire.t = 100;
    m.mire.fen = m.nplan;
    init_mask_flying_enculator(m.nofo, 1, 1, ends, 0, 1);
    m.f1 = 0;
    int r = entreed(message, 0, &m.mire, &m.f1, &m.xref, &m.yref);
    annule_mask_flying_enculator();
    if (r == RETOUR) return false;
    // The caller's loop sees inter and stops, so false here does not ask again.
    if (r) {
        m.inter = r;
        return false;
    }
    if (m.f1 <= 0) return false;
    trouve_plan_fenetre(&m.f1, &m.nplan);
    int type = 0, kind = 0;
    m.nplan0 = -1;
    m.p0 = m.p1 = -1;
    m.m0 = m.m1 = 0;
    const int ok = point_digit(mode, 1, m.f1, m.indelt, m.xref, m.yref, m.pt, &m.nplan0, &m.p0,
                               &m.m0, &m.p1, &m.m1, &type, &kind);
    // Two elements under the pick are refused with a message, since these points are defined on
    // one.
    if (kind == 2) {
        dispe(231, 0, 0);
        return false;
    }
    // The coefficient points accept a pick that gives no point of its own, because exec_pointgeom
    // computes theirs from the element.
    if (kind != 1 || (!ok && !sans_point)) return false;
    if (!filtre_plan(6, &m.nplan0, m.nplan, &m.nplan_e)) return false;
    altitude_courante(m);
    return true;
}

// The one-pick dialogue of the point on one element: the pick, then the window's plane.
void un_elt(MONIT& m, int ends, int mode, bool sans_point, int typdef)
{
    // Going back at the plane step takes step 1 off the stack, so the element is picked again.
    while (!m.inter && !m.sortie) {
        if (m.numques == 1) {
            if (pick_un_elt(m, 2, ends, mode, sans_point)) {
                m.typdef = typdef;
                empile(m, 99);
            }
        } else {
            etape_99(m);
        }
    }
}

int extremitemoni(int nofo, int indelt)
{
    MONIT m;
    debut(m, nofo, indelt, false);
    un_elt(m, 2, 2, false, 90);
    if (m.inter) return sortie(m, m.inter);
    const int r = fin(m, false, 0);
    return sortie(m, r ? 0 : nofo);
}

int pointcoefmoni(int cas, int nofo, int indelt)
{
    MONIT m;
    debut(m, nofo, indelt, false);
    un_elt(m, 1, 1, true, 80);
    if (m.inter) return sortie(m, m.inter);
    bool paire = false;
    // At 50 the kind stays 80, the middle, and one point is made; a pair would put both on the
    // same spot.
    if (cas != 0 && std::fabs(rstate[RS_POURCENT_POINT] - 50) >= tolC) {
        m.typdef = 81;
        // The percentage takes the place of the first coordinate; pt[2] keeps the altitude set at
        // the pick.
        m.pt[0] = rstate[RS_POURCENT_POINT];
        paire = true;
    }
    const int r = fin(m, paire, 100 - rstate[RS_POURCENT_POINT]);
    return sortie(m, r ? 0 : nofo);
}

int intermoni(int nofo, int indelt)
{
    MONIT m;
    debut(m, nofo, indelt, false);
    while (!m.inter && !m.sortie) {
        // Step 1 picks the first element, step 51 the second, and any other value is the plane
        // step.
        if (m.numques == 1 || m.numques == 51) {
            const bool second = m.numques == 51;
            m.mire.t = 100;
            m.mire.fen = m.nplan;
            if (second)
                init_mask_flying_enculator(nofo, 2, 1, 0, m.p0, 0);
            else
                init_mask_flying_enculator(nofo, 1, 1, 0, 0, 1);
            m.f1 = 0;
            int r = entreed(second ? 56 : 54, 0, &m.mire, &m.f1, &m.xref, &m.yref);
            annule_mask_flying_enculator();
            if (r == RETOUR) {
                // Going back at the second pick returns to the first; at the first it just asks
                // again.
                if (second) depile(m);
                continue;
            }
            if (r) {
                m.inter = r;
                break;
            }
            if (m.f1 <= 0) continue;
            trouve_plan_fenetre(&m.f1, &m.nplan);
            int type = 0, kind = 0;
            // Cleared for the first pick only: the second completes the references that the first
            // left in p0 and m0.
            if (!second) {
                m.nplan0 = -1;
                m.p0 = m.p1 = -1;
                m.m0 = m.m1 = 0;
            }
            const int ok =
                second ? autre_digit(0, 1, m.f1, m.indelt, m.xref, m.yref, m.pt, &m.nplan0, &m.p0,
                                     &m.m0, &m.p1, &m.m1, &type, &kind)
                       : point_digit(0, 1, m.f1, m.indelt, m.xref, m.yref, m.pt, &m.nplan0,
                                     &m.p0, &m.m0, &m.p1, &m.m1, &type, &kind);
            // Reached from either pick, as the first may already fall on two elements that cross.
            if (kind == 2 && ok) {
                if (!filtre_plan(5, &m.nplan0, m.nplan, &m.nplan_e)) continue;
                m.typdef = 70;
                altitude_courante(m);
                empile(m, 99);
            } else if (!second && !ok && kind == 1) {
                // One element without a crossing: a second one is needed.
                empile(m, 51);
            } else if (second && !ok) {
                // The second pick gave no intersection, so both elements are asked for again.
                m.i = 0;
                m.numques = 1;
            }
        } else {
            etape_99(m);
        }
    }
    if (m.inter) return sortie(m, m.inter);
    const int r = fin(m, false, 0);
    return sortie(m, r ? 0 : nofo);
}

// The error of a point service that answers only success or failure: 158 when the element is
// not there to be used, 71 when its type has no such point.
int erreur_service(int elt) { return refer_elt(elt) ? 71 : 158; }

}  // namespace

int pointgeom(int nofo, int) { return pointmoni(nofo, MAXELT_gen); }
// Same monitor as pointgeom; the entry mode in the state, not the command, decides whether a file
// is read.
int pointfichier(int nofo, int) { return pointmoni(nofo, MAXELT_gen); }
int intergeom(int nofo, int) { return intermoni(nofo, MAXELT_gen); }
int milieugeom(int nofo, int) { return pointcoefmoni(0, nofo, MAXELT_gen); }
int extremitegeom(int nofo, int) { return extremitemoni(nofo, MAXELT_gen); }
int point_coefgeom(int nofo, int) { return pointcoefmoni(1, nofo, MAXELT_gen); }

// The record fills the state before the panels are redrawn and the monitor starts, so the dialogue
// opens with the element's own settings.
int pointmodif(int nofo, int ind)
{
    affecte_state_point(ind);
    reaffiche_panels_complets();
    return pointmoni(nofo, ind);
}

int intermodif(int nofo, int ind)
{
    affecte_state_point(ind);
    reaffiche_panels_complets();
    return intermoni(nofo, ind);
}

int milieumodif(int nofo, int ind)
{
    affecte_state_point(ind);
    reaffiche_panels_complets();
    return pointcoefmoni(0, nofo, ind);
}

int extremitemodif(int nofo, int ind)
{
    affecte_state_point(ind);
    reaffiche_panels_complets();
    return extremitemoni(nofo, ind);
}

int point_coefmodif(int nofo, int ind)
{
    // Unlike the other modifications, this one also needs the percentage in the state, as
    // pointcoefmoni reads it from there.
    affecte_state_point_coef(ind);
    reaffiche_panels_complets();
    return pointcoefmoni(1, nofo, ind);
}

int modifie_origine_grille(int nofo, int)
{
    istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    int r = pointmoni(nofo, MAXELT_gen);
    // Any other result means no point to use, and the origin stays where it was.
    if (r == nofo) {
        const int e = dernier_elt();
        double p[3] = {0, 0, 0};
        int32_t n = 1;
        // The point was just appended, so it is the last element; its first two coordinates become
        // the origin.
        l_tabfca(3, &n, p, e);
        rstate[RS_ORIGINE_GRILLE_X] = p[0];
        rstate[RS_ORIGINE_GRILLE_Y] = p[1];
        bstate[BS_SUITE] = 1;
        istate[IS_ELEMENT_SUITE] = e;
        r = 0;
    }
    return r == ANNULE ? 0 : r;
}

int ecrit_pointgeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                    int couleur, int nplan, int balt, int p0, int p1, int m0, int m1, double* pt,
                    double* trnum, int* noelt)
{
    // Gives a new element or the one already in *noelt, depending on ajoutbdd.
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n)) return 6;
    all_ent_his(3, n);
    // Entry 0 tells how the point is defined, entry 1 which function recomputes it.
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_POINT, n);
    e_ent_his(2, 1, n);
    all_tri_his(1, n);
    TRIPLET t;
    init_triplet(&t);
    // Negative references are skipped, so the values set by init_triplet remain.
    if (p0 >= 0) {
        t.p0 = p0;
        t.m0 = m0;
    }
    if (p1 >= 0) {
        t.p1 = p1;
        t.m1 = m1;
    }
    // Polar kinds keep the values as typed, because exec_pointgeom converts them each time it
    // runs.
    const bool tape = typdef == 1010 || typdef == 1021 || typdef == 1051 || typdef == 1061;
    const double* src = tape ? trnum : pt;
    for (int c = 0; c < 3; c++) t.pt[c] = src[c];
    e_tri_his(0, t, n);
    all_mod_his(2, n);
    // exec_pointgeom reads this place back to decide whether the stored altitude applies.
    e_mod_his(1, balt, n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(1, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

int exec_pointgeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    // The characteristic points are nine values; the tenth is room for a service that clears ten.
    double res[3] = {0, 0, 0}, car[10] = {0};
    const int plan = l_plan(ind);
    double c1 = 0, c2 = 0;
    lire_coe_pla(plan, &c1, &c2);
    int typdef = 0, balt = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    // References may carry a sign; the services get the plain index.
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    // Local copies, since some services take their address and the stored record must not change.
    int m0 = t.m0, m1 = t.m1;
    double pt[3] = {t.pt[0], t.pt[1], t.pt[2]};
    const bool polaire = typdef == 1010 || typdef == 1021 || typdef == 1051 || typdef == 1061;
    int r = 0;
    switch (typdef) {
    case 1000:
    case 1010:
        point_sanselt(1, polaire, c1, c2, t.pt, res);
        break;
    case 1020:
    case 1021:
    case 1060:
    case 1061:
    case 1050:
    case 1051: {
        // The offset is converted by itself and then added to a point recomputed from the
        // references, so the result follows the elements it hangs on. A base of (10, 20, 0) and an
        // offset of (5, -2, 0) give (15, 18, 0).
        double off[3];
        point_sanselt(1, polaire, c1, c2, t.pt, off);
        std::memcpy(pt, off, sizeof pt);
        r = typdef == 1050 || typdef == 1051
                ? point_inter2elts(1, plan, p0, &m0, p1, &m1, res)
                : point_extrem1elt(1, plan, p0, &m0, res);
        for (int c = 0; c < 3; c++) res[c] += off[c];
        break;
    }
    case 1040:
        // The third of the characteristic points: only an element that has one serves.
        if (carac_1elt(1, plan, p0, m0, car) == 3)
            std::memcpy(res, car + 6, sizeof res);
        else
            r = erreur_service(p0);
        break;
    case 1070:
        r = point_inter2elts(1, plan, p0, &m0, p1, &m1, res);
        break;
    case 1080:
        if (!milieu_1elt(1, plan, p0, m0, res)) r = erreur_service(p0);
        break;
    case 1081:
        // The record holds a percentage and the service takes a fraction: 30 becomes 0.3.
        if (!point_coef_1elt(1, plan, p0, m0, t.pt[0] / 100, res)) r = erreur_service(p0);
        break;
    case 1090:
        r = point_extrem1elt(1, plan, p0, &m0, res);
        break;
    default:
        r = -30003;
        break;
    }
    // On an error the new coordinates are not written; only the element's existence mark changes.
    if (r) {
        a_exis(ind);
        return r;
    }
    // Kinds 1000 and 1010 carry their third coordinate in the point itself, so the altitude option
    // is for the kinds built on elements.
    if (typdef != 1000 && typdef != 1010 && decode_modalt(0, balt)) res[2] = t.pt[2];
    e_tabfca(3, 1, res, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int affecte_state_point(int ind)
{
    return affecte_state_generales_geo(affecte_state_generales(ind), ind);
}

int reinjecte_state_point(int ind)
{
    return reinjecte_state_generales_geo(reinjecte_state_generales_elt(ind), ind);
}

int affecte_state_point_coef(int ind)
{
    const int typdef = affecte_state_generales(ind);
    TRIPLET t;
    // The percentage sits in the triplet's first coordinate, where pointcoefmoni put it. A result
    // of 0 from the general part leaves the state alone.
    if (typdef && l_tri_his(0, &t, ind)) rstate[RS_POURCENT_POINT] = t.pt[0];
    return typdef;
}

int reinjecte_state_point_coef(int ind)
{
    const int typdef = reinjecte_state_generales_elt(ind);
    TRIPLET t;
    // The triplet is read, changed in one value and written back, so the references and the
    // altitude survive.
    if (typdef && l_tri_his(0, &t, ind)) {
        t.pt[0] = rstate[RS_POURCENT_POINT];
        e_tri_his(0, t, ind);
    }
    return typdef;
}

int formes_canonique_point(int ind)
{
    double p[3] = {0, 0, 0};
    int32_t n = 1;
    l_tabfca(3, &n, p, ind);
    int err = 0;
    // The coordinates are shown in the active plane when the projection is valid, otherwise as
    // they are stored.
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(ind), &err)) proj_3d(1, p);
    for (int c = 0; c < 3; c++) {
        char texte[80] = "";
        clc_convert_to_string(p[c], texte, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        // The three coordinates go to fields 10, 11 and 12.
        change_champ_un_item_label(10 + c, texte);
    }
    return 0;
}

int cree_point(int nplan, double fca[3])
{
    // The new point is a copy of an existing element, so it inherits whatever is not replaced
    // below. MAXELT_gen is returned when there is no model or no room.
    const int o = lire_pos_ori(1);
    if (o < 0 || o >= MAXELT_gen) return MAXELT_gen;
    const int n = aj_cpy_bdd_elt(0, o);
    if (n <= 0 || n >= MAXELT_gen) return MAXELT_gen;
    // Name, plane and coordinates are replaced so that the copy does not keep the model's.
    e_snom("", n);
    e_plan(nplan, n);
    e_tabfca(3, 1, fca, n);
    traitebdddra(n);
    return n;
}
