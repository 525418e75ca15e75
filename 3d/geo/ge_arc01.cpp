// Circles and arcs: the panel state of their dialogues (items, loaders, write-backs, canonical
// panels), the circle command, the arc command and the arc by centre.
#include "ge_arc01.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_dra.h"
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
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_ecr_arc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_sgg.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Set while a circle, arc or arc by centre is being modified: panel changes then do not restart
// the command.
bool Recree = false;

// The arc's first prompt: a free start, or the end while continuation starts the arc at the last
// end.
constexpr int MESS_POINT = 229, MESS_SUITE = 1401, MESS_POINT_SANS_SUITE = 1402;
// The side of the arc's centre, once its radius is known.
constexpr int MESS_COTE_CENTRE = 1457;
// Item families passed to the panel calls. Family 2 holds the switches 127, 128, 136 and 137, kept
// in bstate; family 4 holds the numbers 44, 76, 140, 141, 152 and 153, kept in rstate. They differ
// from the genre given to maj_state_cercle_arc, which is 1 and 3 for the same items.
constexpr int ITEM_B = 2, ITEM_R = 4;

// MAXELT_gen stands for "no element": the creation commands pass it as indelt, so this test is
// what separates a modification from a creation. Negative references are rejected as well.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// Distance in x and y only; z is ignored, so both points must already be in the same plane.
double dist2d(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Brings n points of v from plane b into plane a; 0 or the projection error.
int projette(int a, int b, int n, double* v)
{
    // proj_3d is given neither plane, so validite_projection must be called just before it for the
    // same pair. When that answers false the points stay untouched, and the caller learns of a
    // failure only through err.
    int err = 0;
    if (validite_projection(a, b, &err)) proj_3d(n, v);
    return err;
}

void active(int famille, int item, int on) { change_activite_un_item_panels(famille, item, on ? 1 : 0); }

// Radius and diameter are two views of one value and must be stored together, or the two panel
// fields would disagree. The arc pair below follows the same rule with its own two cells.
void pose_rayon_cercle(double r)
{
    rstate[RS_RAYON] = r;
    rstate[RS_DIAMETRE] = 2 * r;
}

void pose_rayon_arc(double r)
{
    rstate[RS_RAYON_ARC] = r;
    rstate[RS_DIAMETRE_ARC] = 2 * r;
}

// The nine values of an element's canonical form, missing values 0.
void forme9(int ind, double* v)
{
    // The form holds three points: v[0..2] the start, v[3..5] the end, v[6..8] the centre. Code
    // below therefore gets the radius as the distance from v to v + 6.
    std::memset(v, 0, 9 * sizeof(double));
    int32_t n = 3;
    l_tabfca(3, &n, v, ind);
}

}  // namespace

bool ge_arc_recree() { return Recree; }
void ge_arc_fin_recree() { Recree = false; }

// ---- Panel state.

int maj_state_cercle_arc(int genre, int item, int valeur, double reel, char*, int, int* resultat)
{
    // This is the one place that writes *resultat, so the caller's value survives a change that
    // does not restart the command, such as items 140, 141, 152 and 153.
    auto relance = [&] {
        if (!Recree) *resultat = get_nofo_courant();
    };
    // For these switches the item number is itself the index into bstate. Each one then opens or
    // closes the number fields it governs: 127 the circle's radius and diameter, 128 the arc's,
    // 136 the radius and 137 the angle of the arc by centre.
    if (genre == 1 && (item == 127 || item == 128 || item == 136 || item == 137)) {
        bstate[item] = valeur;
        const bool on = valeur != 0;
        if (item == 127) active(ITEM_R, 44, on), active(ITEM_R, 76, on);
        if (item == 128) active(ITEM_R, 152, on), active(ITEM_R, 153, on);
        if (item == 136) active(ITEM_R, 140, on);
        if (item == 137) active(ITEM_R, 141, on);
        relance();
        return 1;
    }
    if (genre != 3) return 0;
    switch (item) {
    case 44:
        // A radius of tolC or less is ignored: the stored value stays, but the answer is still 1
        // because the item belongs to this module.
        if (reel > tolC) pose_rayon_cercle(reel), relance();
        return 1;
    case 76:
        // The field holds a diameter while the pair is set from a radius: 50 typed here stores the
        // radius 25 and the diameter 50.
        if (reel > tolC) pose_rayon_cercle(reel / 2), rstate[RS_DIAMETRE] = reel, relance();
        return 1;
    case 140:
        if (reel > tolC) rstate[RS_RAYON_ARC_CENTRE] = reel;
        return 1;
    case 141:
        // Unlike the radii, the angle is taken as it comes, zero and negative values included; a
        // sweep of nothing is refused later, in exec_arc2centregeom.
        rstate[RS_ANGLE_ARC] = reel;
        return 1;
    case 152:
        if (reel > tolC) pose_rayon_arc(reel);
        return 1;
    case 153:
        if (reel > tolC) pose_rayon_arc(reel / 2), rstate[RS_DIAMETRE_ARC] = reel;
        return 1;
    default:
        return 0;
    }
}

// Loads an existing circle or arc into the panel state and answers its definition number.
// Definitions from 1800 up are arcs, the others are handled as circles. The "radius given" switch
// is cleared and its item closed, so the commands that modify an element must reopen that item
// after this call.
int affecte_state_cercle_arc(int ind)
{
    Recree = true;
    const int typdef = affecte_state_generales(ind);
    bstate[BS_HORAIRE] = l_sarc(ind) ? 1 : 0;
    double v[9];
    forme9(ind, v);
    const double r = dist2d(v, v + 6);
    if (typdef >= 1800) {
        bstate[BS_RAYON_ARC_DONNE] = 0;
        reaffiche_un_item_panels(ITEM_B, 128);
        active(ITEM_B, 128, 0);
        pose_rayon_arc(r);
        for (int item : {152, 153}) reaffiche_un_item_panels(ITEM_R, item), active(ITEM_R, item, 1);
        // Definitions from 1900 up take their radius from a reference element (arc_fin adds 100
        // for that), so a radius typed in the panel would have no effect and both fields are
        // closed.
        if (typdef >= 1900) active(ITEM_R, 152, 0), active(ITEM_R, 153, 0);
    } else {
        bstate[BS_RAYON_CERCLE_DONNE] = 0;
        reaffiche_un_item_panels(ITEM_B, 127);
        active(ITEM_B, 127, 0);
        double offset = r;
        // A circle built as an offset from another one stores the offset in its history, not its
        // radius. The panel must show that stored value, since reinjecte_state_cercle_arc writes
        // the field back to the same place.
        if (typdef == 1640 || typdef == 1641) l_dou_his(0, &offset, ind);
        pose_rayon_cercle(offset);
        for (int item : {44, 76}) reaffiche_un_item_panels(ITEM_R, item), active(ITEM_R, item, 1);
    }
    return typdef;
}

// Writes the panel state back into the element and ends the modification state. The sense is
// applied even when there is no definition number; the history value is written only if there is
// one and the element has such a value.
int reinjecte_state_cercle_arc(int ind)
{
    const int typdef = reinjecte_state_generales_elt(ind);
    Recree = false;
    if (bstate[BS_HORAIRE])
        e_sarc(ind);
    else
        a_sarc(ind);
    // The hundreds of the definition select the field: 1640 / 100 is 16, a circle, so RS_RAYON is
    // stored; 1855 / 100 is 18, so RS_RAYON_ARC is.
    if (typdef && tes_dou_his(ind) > 0) e_dou_his(0, typdef / 100 == 16 ? rstate[RS_RAYON] : rstate[RS_RAYON_ARC], ind);
    return typdef;
}

int affecte_state_arc2centremoni(int ind)
{
    Recree = true;
    const int typdef = affecte_state_generales(ind);
    bstate[BS_HORAIRE] = l_sarc(ind) ? 1 : 0;
    double v[9];
    forme9(ind, v);
    rstate[RS_RAYON_ARC_CENTRE] = dist2d(v, v + 6);
    // Sweep between the two ends as seen from the centre, turned from radians into the degrees
    // that the panel and the history use.
    rstate[RS_ANGLE_ARC] = (angle(v[3] - v[6], v[4] - v[7]) - angle(v[0] - v[6], v[1] - v[7])) * 180 / piC;
    bstate[BS_RAYON_ARC_IMPOSE] = bstate[BS_ANGLE_ARC_IMPOSE] = 0;
    int r = 0;
    if (typdef) {
        // The last two digits say what was imposed: a 4 in the units is the radius, a 4 in the
        // tens is the angle. 1744 gives 44, so both switches are set; 1740 gives 40, the angle
        // alone; 1700 gives 0, neither. The function answers this remainder, not the full number.
        r = typdef - 1700;
        bstate[BS_RAYON_ARC_IMPOSE] = r % 10 == 4;
        bstate[BS_ANGLE_ARC_IMPOSE] = r / 10 == 4;
    }
    reaffiche_un_item_panels(ITEM_B, 136);
    reaffiche_un_item_panels(ITEM_R, 140);
    reaffiche_un_item_panels(ITEM_B, 137);
    reaffiche_un_item_panels(ITEM_R, 141);
    return r;
}

int reinjecte_state_arc2centremoni(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    Recree = false;
    if (bstate[BS_HORAIRE])
        e_sarc(ind);
    else
        a_sarc(ind);
    if (!r) return 0;
    // Rebuilds the definition from the two switches, the reverse of affecte_state_arc2centremoni:
    // both set gives 1700 + 40 + 4 = 1744. exec_arc2centregeom decodes the same digits, so the two
    // must change together.
    const int typdef = 1700 + 40 * (bstate[BS_ANGLE_ARC_IMPOSE] ? 1 : 0) + 4 * (bstate[BS_RAYON_ARC_IMPOSE] ? 1 : 0);
    e_ent_his(0, typdef, ind);
    e_dou_his(0, rstate[RS_RAYON_ARC_CENTRE], ind);
    // An imposed angle lives in degrees in pt[0] of the third reference record. The record is read
    // first so that its other fields are written back unchanged.
    if (bstate[BS_ANGLE_ARC_IMPOSE]) {
        TRIPLET t;
        l_tri_his(2, &t, ind);
        t.pt[0] = rstate[RS_ANGLE_ARC];
        e_tri_his(2, t, ind);
    }
    return typdef;
}

int affecte_state_arc3points(int ind)
{
    return affecte_state_generales_geo(affecte_state_generales(ind), ind);
}

int reinjecte_state_arc3points(int ind)
{
    return reinjecte_state_generales_geo(reinjecte_state_generales_elt(ind), ind);
}

namespace {

// The nine values of element ind in the current plane; false for a 3D one whose three points
// give no circle.
bool forme_plan_courant(int ind, double* v)
{
    forme9(ind, v);
    const int type = l_type(ind);
    // These two types need their centre worked out from their three points before the projection,
    // which then carries start, end and centre together into the current plane.
    if (type == 63 || type == 66) {
        double m[16];
        if (!affecte_centre_cercle_3d(v, m)) return false;
    }
    projette(istate[IS_PLAN_ACTIF], l_plan(ind), 3, v);
    return true;
}

void label(int item, double v, int quantite)
{
    char texte[80] = "";
    clc_convert_to_string(v, texte, quantite, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(item, texte);
}

void titre(int panel, int message)
{
    char texte[256] = "";
    int lg = 0;
    f_mess_fcan_lire(0, message, texte, &lg);
    change_titre_panel(panel, texte);
}

}  // namespace

// Fills the arc's canonical panel: labels 10 to 18 take the nine values, 20 and 21 the angles of
// start and end about the centre, 22 the radius, 23 the length. Type 63 gets its title before the
// form is computed, so the title is right even when no circle can be found and the labels are left
// alone. The answer is 0 in both cases.
int formes_canonique_arc(int ind)
{
    const int type = l_type(ind), panel = recup_panel_fcan() + 4;
    const bool sens = l_sarc(ind) != 0;
    if (type == 63) titre(panel, sens ? 53 : 54);
    double v[9];
    if (!forme_plan_courant(ind, v)) return 0;
    if (type == 3) titre(panel, sens ? 51 : 52);
    for (int k = 0; k < 9; k++) label(10 + k, v[k], 0);
    // The last argument picks the kind of quantity for the conversion to text: 0 for coordinates,
    // 1 for lengths, 2 for angles in degrees.
    label(20, angle(v[0] - v[6], v[1] - v[7]) * 180 / piC, 2);
    label(21, angle(v[3] - v[6], v[4] - v[7]) * 180 / piC, 2);
    label(22, dist2d(v, v + 6), 1);
    label(23, longueur_3d(3, v), 1);
    return 0;
}

int formes_canonique_cercle(int ind)
{
    if (l_type(ind) == 66) titre(recup_panel_fcan() + 5, 55);
    double v[9];
    if (!forme_plan_courant(ind, v)) return 0;
    // Only the centre is shown, which starts at v[6]; the radius follows in label 20.
    for (int k = 0; k < 3; k++) label(10 + k, v[6 + k], 0);
    label(20, dist2d(v, v + 6), 1);
    return 0;
}

// ---- The step machines' common parts.

namespace {

// One input of a dialogue: the prompt's answer and what came with it.
struct SAISIE {
    // r is 0 for a real input, RETOUR for one step back, and another value ends the dialogue.
    // count is the number of typed values in val; 0 means a click at x, y in window fen.
    int r = 0, fen = 0, count = 0;
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
};

SAISIE demande(int prompt, int masque, PARAM_MIRE* mire)
{
    SAISIE s;
    // The mask covers just this one input and is taken off whatever the answer, so that the next
    // step can set its own.
    init_mask_flying_enculator(masque, 1, 0, -1, 0, 1);
    s.r = entreedvnm(prompt, 0, mire, &s.fen, &s.x, &s.y, s.val, &s.count);
    annule_mask_flying_enculator();
    return s;
}

// An input made into a point and references.
struct POINT_ENTREE {
    // pt has room for nine values because a picked line or circle brings its whole form. kind
    // tells what the input was: 3 a line, 4 a circle, 5 the intersection of elements p0 and p1
    // with modes m0 and m1, 7 the continuation of the last arc; 0 and 1 carry their own altitude
    // in pt[2], and 1 has its typed x and y put back before writing.
    double pt[9] = {0};
    int nplan = -1, p0 = -1, p1 = -1, m0 = 0, m1 = 0, kind = -1;
    double alt = 0;
};

bool commun(const SAISIE& s, int limite, POINT_ENTREE& e)
{
    int n = 0;
    double val[NB_VAL_ENTREE];
    // commun_point gets a working copy of the typed values, so the input s stays as it was for
    // callers that read it again. The references are reset first to keep nothing from an earlier
    // try.
    std::memcpy(val, s.val, sizeof val);
    e.nplan = -1;
    e.p0 = e.p1 = -1;
    e.m0 = e.m1 = 0;
    return commun_point(bstate[BS_ATTACHE], s.fen, limite, s.x, s.y, s.count, val, e.pt, &e.nplan, &e.p0,
                        &e.m0, &e.p1, &e.m1, &e.kind, &n) != 0;
}

// Windows are numbered from 1; without a window or without the table nn the level is 0.
int niveau_fenetre(int f) { return f >= 1 && nn ? nn[f] : 0; }

// The end of a run: the element(s) drawn and an undo mark on creation; on failure what the run
// made is taken back. The answer: 0 or the error.
struct FIN_RUN {
    int nofo = 0, fen = 0, indelt = 0;
    bool creation = true;
    int premier = 0;
    GE_SAUVE_ELT ancien;
    FIN_RUN(int n, int f, int i) : nofo(n), fen(f), indelt(i) {}
};

// Must run before the element is written. It notes the first number a creation can take, so that a
// failure can remove what follows, or it saves the element being modified and draws it once in
// trace mode -4 while its old shape can still be read. The trace mode then goes back to 0.
void debut_ecriture(FIN_RUN& f)
{
    f.creation = !est_elt(f.indelt);
    f.premier = dernier_elt() + 1;
    if (!f.creation) {
        sauve_elt_geo(f.indelt, &f.ancien);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(f.fen, f.indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
}

int fin_ecriture(FIN_RUN& f, int err, int noelt)
{
    if (!err) {
        if (f.creation) {
            prep_dmoins(f.nofo, 150, f.fen, noelt);
            // One run may create several circles. noelt is the first of them, and the loop goes on
            // from there to the last element so that each gets drawn.
            for (int e = noelt; !fin_elt(e); e++) pleltgeo_c(f.fen, e, 0, 0);
        } else {
            pleltgeo_c(f.fen, f.indelt, 0, 0);
        }
        return 0;
    }
    // A failed creation removes everything from premier on, including circles of the run that had
    // succeeded. A failed modification restores the saved element first and draws it afterwards,
    // so the screen shows the restored shape.
    if (f.creation) {
        supprime_crees_geo(f.premier);
    } else {
        restaure_elt_geo(&f.ancien);
        pleltgeo_c(f.fen, f.indelt, 0, 0);
    }
    affiche_erreur_geo(err);
    return err;
}

// The result of a recomputation: a circle or arc that came out without existing (its radius
// below tolC) fails with 44.
int resultat_exec(int r, int elt)
{
    if (!r && !l_exis(elt)) return 44;
    return r;
}

// ---- The circle command.

struct DCERCLE {
    int nofo = 0, indelt = 0;
    // numques is the current step and tq the steps passed, iq deep. The loop in cerclemoni runs
    // until inter holds an answer that ends the dialogue or sortie marks it complete.
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    int f1 = 0;
    POINT_ENTREE e0, e2;  // first and second input
    // typdef collects the definition: the first input's kind in the tens, the second's in the
    // units. nplan_f is the window's plane, nplan_e the construction plane once known, oldplan the
    // one to return to on a step back. In balt, bit 0 is the altitude of the first input and bit 1
    // that of the second.
    int typdef = 0, nplan_f = -1, nplan_e = -1, oldplan = -1, balt = 0;
    double rayon = 0, r = 0;
    int absolu = 0;
    double trnum1[NB_VAL_ENTREE] = {0}, trnum[NB_VAL_ENTREE] = {0};
    int iclav1 = 0, iclav2 = 0, iclav3 = 0, ray_clav = 0;
    double ptsav[3] = {0, 0, 0};
};

// The circle and arc dialogues keep the same step stack, planes and altitude bits.
template <class D>
void pousse(D& d, int suivante)
{
    // Past ten entries the step is no longer remembered but the dialogue still moves on; the
    // longest path here pushes only a few.
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

template <class D>
void recule(D& d)
{
    // The construction plane goes back with the step, since the pick being undone may have been
    // what fixed it.
    d.nplan_e = d.oldplan;
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

template <class D>
void bit(D& d, int n, int on)
{
    encode_modalt(n, on, &d.balt);
}

// The answer of an input that is not 0: back, or the end of the dialogue. True when handled.
bool reponse_autre(DCERCLE& d, int r)
{
    if (r == RETOUR) {
        recule(d);
        return true;
    }
    if (r) {
        d.inter = r;
        return true;
    }
    return false;
}

// commun_point then the plane filter of a pick of the circle dialogue.
bool entree_cercle(DCERCLE& d, const SAISIE& s, POINT_ENTREE& e, bool filtre = true)
{
    if (!commun(s, d.indelt, e)) return false;
    // The old plane must be noted before the filter, which may change nplan_e.
    d.oldplan = d.nplan_e;
    if (!filtre) return true;
    return filtre_plan(e.kind, &e.nplan, d.nplan_f, &d.nplan_e) != 0;
}

void cercle_etape_1(DCERCLE& d)
{
    init_param_mire(&d.mire);
    // With a radius given in the panel the first input is enough: the picker already gets the
    // radius, and the dialogue goes straight from here to step 99.
    d.absolu = bstate[BS_RAYON_CERCLE_DONNE];
    if (d.absolu) {
        d.mire.t = 197;
        d.mire.e1[0] = rstate[RS_RAYON];
    } else {
        d.mire.t = 100;
    }
    d.mire.fen = d.nplan_f;
    d.f1 = 0;
    SAISIE s = demande(246, d.nofo, &d.mire);
    // There is no earlier step to return to, so only the plane is put back and the same question
    // is asked again.
    if (s.r == RETOUR) {
        d.nplan_e = d.oldplan;
        return;
    }
    if (reponse_autre(d, s.r)) return;
    d.f1 = s.fen;
    std::memcpy(d.trnum1, s.val, sizeof d.trnum1);
    d.iclav1 = s.count;
    POINT_ENTREE e;
    if (!entree_cercle(d, s, e)) return;
    const int kind = e.kind;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        if (kind <= 1) {
            bit(d, 0, 1);
            e.alt = e.pt[2];
        } else {
            bit(d, 0, bstate[BS_ALTITUDE]);
            e.alt = rstate[RS_ALTITUDE];
        }
        d.e0 = e;
        // A first input of kind 5 gives 50; a second input of kind 6 later makes it 56, and
        // cercle_fin writes 1656.
        d.typdef = 10 * kind;
        pousse(d, 2);
        // The panel's radius is treated like one typed value. pousse has stored step 1 and only
        // the current step is then replaced by 99, so a failure there returns to the first
        // question and not to step 2, which was never asked.
        if (d.absolu) {
            d.iclav2 = 1;
            d.rayon = d.trnum[0] = rstate[RS_RAYON];
            d.ray_clav = 1;
            bit(d, 1, 0);
            d.numques = 99;
        }
        return;
    case 3:
        if (!carac_1elt(0, istate[IS_PLAN_ACTIF], e.p0, e.m0, e.pt)) return;
        bit(d, 0, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
        d.e0 = e;
        d.typdef = 30;
        pousse(d, 3);
        return;
    case 4: {
        double c[9] = {0};
        if (!carac_1elt(0, istate[IS_PLAN_ACTIF], e.p0, e.m0, c)) return;
        const double r = std::sqrt((c[0] - c[6]) * (c[0] - c[6]) + (c[1] - c[7]) * (c[1] - c[7]) +
                                   (c[2] - c[8]) * (c[2] - c[8]));
        if (r < tolC) return;
        d.r = r;
        std::memcpy(e.pt, c, sizeof c);
        // The centre overwrites the first point, so pt[0..2] and pt[6..8] are now both the centre.
        // Step 4 relies on this when it measures the distance of a click from e0.pt.
        std::memcpy(e.pt, c + 6, 3 * sizeof(double));
        bit(d, 0, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
        d.e0 = e;
        d.typdef = 40;
        pousse(d, 4);
        if (d.absolu) {
            d.iclav3 = 1;
            d.rayon = d.trnum[0] = rstate[RS_RAYON];
            d.ray_clav = 1;
            bit(d, 1, 0);
            d.numques = 99;
        }
        return;
    }
    default:
        return;
    }
}

// Picker of the steps after the first: the centre (or the first element's points) in the
// construction plane when one is fixed. False after a projection error (one step back).
bool mire_suite(DCERCLE& d, int t, int npts)
{
    init_param_mire(&d.mire);
    d.mire.t = t;
    // The picked element's points follow one another in e1, where the picker reads them.
    std::memcpy(d.mire.e1, d.e0.pt, 3 * size_t(npts) * sizeof(double));
    // Cell 7 of e3 carries the imposed altitude to the picker; infiniC means that none is imposed.
    d.mire.e3[7] = decode_modalt(0, d.balt) ? d.e0.alt : infiniC;
    if (d.nplan_e >= 0) {
        d.mire.fen = d.nplan_e;
        // Only the picker's copy is projected. e0.pt keeps its own plane, because step 99 projects
        // it from there later.
        int err = projette(d.nplan_e, d.e0.nplan, npts, d.mire.e1);
        if (err) {
            dispe(err, 0, 0);
            recule(d);
            return false;
        }
    } else {
        d.mire.fen = d.e0.nplan;
    }
    return true;
}

// The second point brought into the first input's plane; false after a projection error.
bool vers_plan1(DCERCLE& d, POINT_ENTREE& e)
{
    return projette(d.e0.nplan, e.nplan, 1, e.pt) == 0;
}

void cercle_etape_2(DCERCLE& d)
{
    if (!mire_suite(d, 110, 1)) return;
    d.ray_clav = 0;
    SAISIE s = demande(44, 230, &d.mire);
    if (reponse_autre(d, s.r)) return;
    d.f1 = s.fen > 0 ? s.fen : d.f1;
    if (s.count > 0) {
        d.iclav2 = 0;
        // One value below tolC refuses the whole list before anything is stored, and the step is
        // asked again.
        for (int k = 0; k < s.count; k++)
            if (s.val[k] < tolC) {
                dispe(44, 0, 0);
                return;
            }
        std::memcpy(d.trnum, s.val, sizeof d.trnum);
        // Several radii may be typed at once: 10, 20 and 30 leave iclav2 at 3, and cercle_fin then
        // creates three circles around the same centre.
        d.iclav2 = s.count;
        bit(d, 1, 0);
        d.e2.alt = rstate[RS_ALTITUDE];
        d.ray_clav = 1;
        d.rayon = d.trnum[0];
        pousse(d, 99);
        return;
    }
    POINT_ENTREE e;
    if (!commun(s, d.indelt, e)) return;
    d.oldplan = d.nplan_e;
    // A circle picked as second element skips the plane filter, so it does not fix the
    // construction plane; its points stay in their own plane until step 99 projects them.
    if (!(e.kind == 4 && d.typdef / 10 != 4) && !filtre_plan(e.kind, &e.nplan, d.nplan_f, &d.nplan_e))
        return;
    const double* c = d.e0.pt;
    switch (e.kind) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6: {
        // dist2d compares x and y only, so the second point has to be in the first one's plane
        // before the radius is measured.
        if (!vers_plan1(d, e)) return;
        const double r = dist2d(c, e.pt);
        if (r < tolC) {
            dispe(44, 0, 0);
            return;
        }
        d.rayon = r;
        if (e.kind <= 1) {
            bit(d, 1, 0);
        } else {
            bit(d, 1, bstate[BS_ALTITUDE]);
            d.typdef += e.kind;
        }
        e.alt = rstate[RS_ALTITUDE];
        break;
    }
    case 3: {
        if (!lit_elt(e.p0)) return;
        l_fca(e.pt);
        // The centre is copied so that it can be taken into the line's plane without moving the
        // first input. A line passing through the centre is refused with 44, because a circle
        // tangent to it would have no radius.
        double centre[3] = {c[0], c[1], c[2]};
        projette(e.nplan, d.e0.nplan, 1, centre);
        if (pdistd(centre, e.pt, 0) < tolC) {
            dispe(44, 0, 0);
            return;
        }
        d.typdef += 3;
        bit(d, 1, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
        break;
    }
    case 4:
        if (!lit_elt(e.p0)) return;
        l_fca(e.pt);
        d.typdef += 4;
        bit(d, 1, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
        break;
    default:
        return;
    }
    d.e2 = e;
    pousse(d, 99);
}

// A line picked first: the centre of a circle tangent to it.
void cercle_etape_3(DCERCLE& d)
{
    if (!mire_suite(d, 129, 3)) return;
    SAISIE s = demande(227, 234, &d.mire);
    if (reponse_autre(d, s.r)) return;
    d.f1 = s.fen > 0 ? s.fen : d.f1;
    if (s.count > 0) {
        std::memcpy(d.trnum, s.val, sizeof d.trnum);
        d.iclav2 = s.count;
    }
    POINT_ENTREE e;
    if (!entree_cercle(d, s, e)) return;
    // The second input must be a point that can serve as centre; a line or a circle is ignored and
    // the question comes back.
    if (e.kind == 3 || e.kind == 4 || e.kind < 0 || e.kind > 6) return;
    if (!vers_plan1(d, e)) return;
    // A centre lying on the line would give a radius of zero.
    if (pdistd(e.pt, d.e0.pt, 0) < tolC) {
        dispe(44, 0, 0);
        return;
    }
    if (e.kind <= 1) {
        bit(d, 1, 1);
        e.alt = e.pt[2];
    } else {
        bit(d, 1, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
    }
    d.typdef += e.kind;
    d.e2 = e;
    pousse(d, 99);
}

// A circle picked first: the offset of a concentric circle.
void cercle_etape_4(DCERCLE& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 128;
    std::memcpy(d.mire.e1, d.e0.pt, sizeof d.mire.e1);
    d.mire.e3[7] = decode_modalt(0, d.balt) ? d.e0.alt : infiniC;
    d.mire.fen = d.e0.nplan;
    d.ray_clav = 0;
    SAISIE s = demande(53, 233, &d.mire);
    if (reponse_autre(d, s.r)) return;
    d.f1 = s.fen > 0 ? s.fen : d.f1;
    if (s.count > 0) {
        std::memcpy(d.trnum, s.val, sizeof d.trnum);
        d.iclav3 = s.count;
        d.rayon = d.trnum[0];
        bit(d, 1, 0);
        d.e2.alt = rstate[RS_ALTITUDE];
        d.ray_clav = 1;
        pousse(d, 99);
        return;
    }
    POINT_ENTREE e;
    if (!entree_cercle(d, s, e)) return;
    switch (e.kind) {
    case 0:
    case 1:
        if (!vers_plan1(d, e)) return;
        // The value is an offset from the picked circle and may be negative. With a radius of 30,
        // a click 45 from the centre gives 15, a larger circle; a click at 20 gives -10, a smaller
        // one.
        d.rayon = dist2d(d.e0.pt, e.pt) - d.r;
        break;
    case 2:
    case 5:
    case 6:
        d.typdef += e.kind;
        break;
    case 3:
    case 4:
        // The place of the click is kept apart, because carac_1elt replaces e.pt with the
        // element's own points and step 99 still needs to know the side that was chosen.
        std::memcpy(d.ptsav, e.pt, sizeof d.ptsav);
        if (!carac_1elt(0, istate[IS_PLAN_ACTIF], e.p0, e.m0, e.pt)) return;
        d.typdef += e.kind;
        break;
    default:
        return;
    }
    e.alt = rstate[RS_ALTITUDE];
    d.e2 = e;
    pousse(d, 99);
}

// Last step: both inputs are brought into one construction plane, which is settled here from the
// window if no pick has fixed it. Both sets of points are saved first, because the first may
// already be projected when the second fails.
void cercle_etape_99(DCERCLE& d)
{
    int plan = d.nplan_e;
    caracteristiques_plan_fenetre(&d.f1, &plan);
    d.nplan_e = plan;
    POINT_ENTREE* entrees[2] = {&d.e0, &d.e2};
    double sauve[2][9];
    for (int k = 0; k < 2; k++) std::memcpy(sauve[k], entrees[k]->pt, sizeof sauve[k]);
    for (POINT_ENTREE* e : entrees) {
        // An input without a plane of its own is taken as lying in the construction plane.
        if (e->nplan < 0) e->nplan = d.nplan_e;
        int err = projette(d.nplan_e, e->nplan, 3, e->pt);
        if (err) {
            for (int k = 0; k < 2; k++) std::memcpy(entrees[k]->pt, sauve[k], sizeof sauve[k]);
            dispe(err, 0, 0);
            recule(d);
            return;
        }
        e->nplan = d.nplan_e;
    }
    if (d.typdef == 44) {
        projette(d.nplan_e, d.e2.nplan, 1, d.ptsav);
        const double* c1 = d.e0.pt + 6;
        const double* c2 = d.e2.pt + 6;
        // The sign tells whether the click lies beyond the second centre as seen from the first.
        // With centres at x = 0 and x = 100, a click at x = 120 gives 100 * 20 = 2000 and mode -1;
        // a click at x = 80 gives -2000 and mode 1.
        const double sc = (c2[0] - c1[0]) * (d.ptsav[0] - c2[0]) + (c2[1] - c1[1]) * (d.ptsav[1] - c2[1]);
        d.e2.m0 = sc > tolmC ? -1 : 1;
    }
    d.sortie = 1;
}

// The circles of a complete dialogue written and computed; 0 or the error.
int cercle_fin(DCERCLE& d)
{
    if (bstate[BS_ALTITUDE]) {
        bit(d, 0, 1);
        if (!d.iclav1) d.e0.alt = rstate[RS_ALTITUDE];
        if (!d.ray_clav && !d.iclav1) bit(d, 1, 1);
        if (!d.iclav2) d.e2.alt = rstate[RS_ALTITUDE];
    }
    // Typed coordinates replace the computed ones just before writing, so that the history holds
    // the numbers as they were entered.
    if (d.e0.kind == 1) d.e0.pt[0] = d.trnum1[0], d.e0.pt[1] = d.trnum1[1];
    if (d.e2.kind == 1 && d.iclav2 >= 2) d.e2.pt[0] = d.trnum[0], d.e2.pt[1] = d.trnum[1];
    d.e0.pt[2] = d.e0.alt;
    d.e2.pt[2] = d.e2.alt;
    const int typdef = 1600 + d.typdef;
    FIN_RUN f(d.nofo, d.f1, d.indelt);
    debut_ecriture(f);
    int n = d.iclav3 > 0 ? d.iclav3 : d.iclav2 > 0 ? d.iclav2 : 1;
    // Unless offsets were typed at step 4, the first value is the radius found by the dialogue;
    // for typed radii this is the first of the list already.
    if (d.iclav3 <= 0) d.trnum[0] = d.rayon;
    // A modification rewrites one existing element, so only the first value counts.
    if (!f.creation) n = 1;
    int err = 0, noelt = MAXELT_gen;
    // The loop stops at the first error, and fin_ecriture then takes back the circles already
    // made. noelt keeps the first number, where drawing and the undo mark begin.
    for (int i = 0; i < n && !err; i++) {
        int no = f.creation ? MAXELT_gen : d.indelt;
        err = ecrit_cerclegeom(f.creation ? 1 : 0, typdef, istate[IS_TRAIT], istate[IS_COUCHE], niveau_fenetre(d.f1),
                               istate[IS_GROUPE], istate[IS_COULEUR], d.nplan_e, d.balt, d.e0.p0, d.e0.p1, d.e2.p0,
                               d.e2.p1, d.e0.m0, d.e0.m1, d.e2.m0, d.e2.m1, d.e0.pt, d.e2.pt,
                               d.trnum[i], &no);
        if (!err) err = resultat_exec(exec_cerclegeom(d.nofo, no), no);
        if (i == 0) noelt = no;
    }
    return fin_ecriture(f, err, noelt);
}

}  // namespace

// Runs the steps until the dialogue is complete or interrupted. The answer is nofo when the circle
// was made, 0 on cancellation or failure, and otherwise the input's answer that ended the
// dialogue.
int cerclemoni(int nofo, int indelt)
{
    DCERCLE d;
    d.nofo = nofo;
    d.indelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    trouve_plan_fenetre(&d.f1, &d.nplan_f);
    init_param_mire(&d.mire);
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1:
            cercle_etape_1(d);
            break;
        case 2:
            cercle_etape_2(d);
            break;
        case 3:
            cercle_etape_3(d);
            break;
        case 4:
            cercle_etape_4(d);
            break;
        default:
            cercle_etape_99(d);
            break;
        }
    }
    int r = d.inter;
    if (!r) r = cercle_fin(d) ? 0 : nofo;
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int cerclegeom(int nofo, int)
{
    Recree = false;
    active(ITEM_B, 127, 1);
    active(ITEM_R, 44, bstate[BS_RAYON_CERCLE_DONNE]);
    active(ITEM_R, 76, bstate[BS_RAYON_CERCLE_DONNE]);
    return cerclemoni(nofo, MAXELT_gen);
}

int cerclemodif(int nofo, int ind)
{
    // Has to come before the activations below: it closes item 127 and clears the "radius given"
    // switch, so the item must be reopened afterwards, and the fields 44 and 76 then follow the
    // cleared switch.
    affecte_state_cercle_arc(ind);
    active(ITEM_B, 127, 1);
    active(ITEM_R, 44, bstate[BS_RAYON_CERCLE_DONNE]);
    active(ITEM_R, 76, bstate[BS_RAYON_CERCLE_DONNE]);
    Recree = true;
    const int r = cerclemoni(nofo, ind);
    Recree = false;
    return r;
}

// ---- The arc command.

namespace {

struct DARC {
    int nofo = 0, indelt = 0;
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    POINT_ENTREE e0, e2;
    double trnum0[NB_VAL_ENTREE] = {0}, trnum2[NB_VAL_ENTREE] = {0};
    // typemire2 is chosen from typdef at step 3 and does two jobs: it selects the picker, and less
    // 100 it selects the computation in step 99, so 111 stands for computation 11.
    int typdef = 0, typemire2 = 111;
    double pt[3] = {0, 0, 0};
    int nplan_b = -1, itab1 = -1, itab2 = -1, modf1 = 0, modf2 = 0;
    int fene = 0, nplan_f = -1, nplan_e = -1, oldplan = -1, balt = 0;
    // When the radius is taken from an existing element, p4 is that element and rayref is 1. m4,
    // m5 and m6 are the solution modes that calcul_mod2ray returns and the history stores.
    int p4 = -1, rayref = 0, absolu = 0;
    int m4 = 1, m5 = 1, m6 = 1;
    double rayon = 0;
};

// Drops both ends, the plane and the step stack, so that the next question is the start again
// whatever step was under way.
void oublie_depart(DARC& d)
{
    d.e0 = POINT_ENTREE{};
    d.e2 = POINT_ENTREE{};
    d.nplan_e = -1;
    d.oldplan = -1;
    d.typdef = 0;
    d.balt = 0;
    d.iq = 0;
    d.numques = 1;
}

// The input kinds the arc's recomputation reads; an element picked away from its points that is
// neither line- nor circle-like gives none of them.
bool accepte_kind(int k) { return k >= 0 && k <= 6; }

// An end that is the start's intersection again: the same two elements with the same modes.
bool meme_intersection(const POINT_ENTREE& a, const POINT_ENTREE& b)
{
    if (a.kind != 5 || b.kind != 5) return false;
    return (a.p0 == b.p0 && a.m0 == b.m0 && a.p1 == b.p1 && a.m1 == b.m1) ||
           (a.p0 == b.p1 && a.m0 == b.m1 && a.p1 == b.p0 && a.m1 == b.m0);
}

// The end of the arc: steps 1 (with continued drawing) and 2.
void arc_fin_pick(DARC& d, const SAISIE& s)
{
    POINT_ENTREE e;
    std::memcpy(d.trnum2, s.val, sizeof d.trnum2);
    if (!commun(s, d.indelt, e) || !accepte_kind(e.kind)) return;
    // Two different points are needed. The same two elements with the same modes name the same
    // intersection in either order, so this end would fall on the start.
    if (meme_intersection(e, d.e0)) {
        dispe(49, 0, 1);
        return;
    }
    const int old = d.nplan_e;
    if (!filtre_plan(e.kind, &e.nplan, d.nplan_f, &d.nplan_e)) return;
    // Recorded only once the filter has accepted the pick, so a refused end leaves the plane to
    // return to as it was.
    d.oldplan = old;
    d.mire.e3[3] = e.pt[0];
    d.mire.e3[4] = e.pt[1];
    d.mire.e3[5] = 0;
    if (e.kind <= 1) {
        e.p0 = lire_pos_pla(e.nplan);
        e.m0 = 0;
        bit(d, 1, 1);
        e.alt = e.pt[2];
    } else {
        e.alt = rstate[RS_ALTITUDE];
        bit(d, 1, bstate[BS_ALTITUDE]);
    }
    // Lines and circles need their full nine values for the later steps, whereas the pick left
    // only a point. The start is completed here too, now that both ends are known.
    if (d.e0.kind == 3 || d.e0.kind == 4) carac_1elt(0, istate[IS_PLAN_ACTIF], d.e0.p0, d.e0.m0, d.e0.pt);
    if (e.kind == 3 || e.kind == 4) carac_1elt(0, istate[IS_PLAN_ACTIF], e.p0, e.m0, e.pt);
    d.e2 = e;
    pousse(d, 3);
    // Start kind in the tens, end kind in the units: a continued start (7) with an intersection as
    // end (5) gives 75.
    d.typdef = 10 * d.e0.kind + d.e2.kind;
}

// Asks for the start or the end of the arc. With continuation on, the start comes from the last
// element and the single input of step 1 already serves as the end, which takes the dialogue
// directly to step 3.
void arc_etape_12(DARC& d)
{
    const bool depart = d.numques == 1;
    init_param_mire(&d.mire);
    if (depart) {
        d.mire.t = bstate[BS_RAYON_ARC_DONNE] ? 232 : 130;
        if (bstate[BS_RAYON_ARC_DONNE]) d.mire.e2[0] = rstate[RS_RAYON_ARC];
        d.mire.fen = istate[IS_PLAN_ACTIF];
    } else {
        d.mire.t = 192;
        std::memcpy(d.mire.e1, d.e0.pt, sizeof d.mire.e1);
        if (d.nplan_e >= 0) {
            d.mire.fen = d.nplan_e;
            if (const int err = projette(d.nplan_e, d.e0.nplan, 3, d.mire.e1)) {
                dispe(err, 0, 0);
                oublie_depart(d);
                return;
            }
        } else {
            d.mire.fen = d.e0.nplan;
        }
        d.mire.e3[0] = d.e0.pt[0];
        d.mire.e3[1] = d.e0.pt[1];
    }
    int e_suite = -1, m_suite = 0;
    double p_suite[3] = {0, 0, 0};
    // This first question only selects the prompt. Continuation is tested again after the input,
    // and that second answer decides how the input is used.
    const bool suite = depart && suite_digit(0, &e_suite, &m_suite, p_suite);
    SAISIE s = demande(suite ? MESS_SUITE : depart && suite_coupee(0) ? MESS_POINT_SANS_SUITE : MESS_POINT, d.nofo,
                       &d.mire);
    if (s.r == RETOUR) {
        oublie_depart(d);
        return;
    }
    if (s.r) {
        d.inter = s.r;
        return;
    }
    d.absolu = bstate[BS_RAYON_ARC_DONNE];
    d.fene = s.fen > 0 ? s.fen : d.fene;
    if (!depart) {
        arc_fin_pick(d, s);
        return;
    }
    int v = 0;
    if (traitement_infos_clic(0, &v, s.fen)) return;
    POINT_ENTREE e;
    e.alt = infiniC;
    std::memcpy(d.trnum0, s.val, sizeof d.trnum0);
    int elt = -1, mode = 0;
    double p[3] = {0, 0, 0};
    if (suite_digit(0, &elt, &mode, p)) {
        e.kind = 7;
        e.p0 = elt;
        e.m0 = mode;
        std::memcpy(e.pt, p, sizeof p);
        e.nplan = l_plan(elt);
        e.alt = p[2];
        d.e0 = e;
        d.mire.e1[0] = p[0], d.mire.e1[1] = p[1], d.mire.e1[2] = p[2];
        d.mire.e3[0] = p[0], d.mire.e3[1] = p[1], d.mire.e3[2] = 0;
        // Step 2 is entered before the end is handled, so a step back from step 3 asks for the end
        // alone and keeps the continued start.
        pousse(d, 2);
        arc_fin_pick(d, s);
        if (d.numques == 2) d.iq = 0, d.numques = 1;  // the end was refused: ask the start again
        return;
    }
    if (!commun(s, d.indelt, e) || !accepte_kind(e.kind) || e.kind == 7) return;
    const int old = d.nplan_e;
    if (!filtre_plan(e.kind, &e.nplan, d.nplan_f, &d.nplan_e)) return;
    d.oldplan = old;
    d.mire.e3[0] = e.pt[0];
    d.mire.e3[1] = e.pt[1];
    d.mire.e3[2] = 0;
    if (e.kind <= 1) {
        e.p0 = lire_pos_pla(e.nplan);
        e.m0 = 0;
        bit(d, 0, 1);
        e.alt = e.pt[2];
    } else {
        bit(d, 0, bstate[BS_ALTITUDE]);
        e.alt = rstate[RS_ALTITUDE];
        if (bstate[BS_ALTITUDE]) e.pt[2] = rstate[RS_ALTITUDE];
    }
    d.e0 = e;
    pousse(d, 2);
}

// These three pickers take the two ends in reverse order. Step 3 and step 99 must both apply the
// swap, or the arc computed would differ from the one shown; the stored ends and typdef keep their
// own order.
bool paire_echangee(int t) { return t == 114 || t == 116 || t == 119; }

void arc_etape_3(DARC& d)
{
    // Altitudes and projections are applied to copies made for the picker; the inputs stay in
    // their own planes until step 99.
    double e1[9], e2[9];
    std::memcpy(e1, d.e0.pt, sizeof e1);
    std::memcpy(e2, d.e2.pt, sizeof e2);
    const bool b0 = decode_modalt(0, d.balt), b1 = decode_modalt(1, d.balt);
    d.mire.e3[7] = b0 ? d.e0.alt : infiniC;
    d.mire.e3[8] = b1 ? d.e2.alt : infiniC;
    if (b0) e1[2] = d.e0.alt;
    if (b1) e2[2] = d.e2.alt;
    int fen = -1;
    if (d.nplan_e >= 0) {
        projette(d.nplan_e, d.e0.nplan, 3, e1);
        projette(d.nplan_e, d.e2.nplan, 3, e2);
        fen = d.nplan_e;
    } else if (d.e0.nplan >= 0 && d.e2.nplan >= 0) {
        // Without a construction plane, the second end is brought into the plane of the first so
        // that the picker can show both together.
        projette(d.e0.nplan, d.e2.nplan, 3, e2);
        fen = d.e0.nplan;
    } else {
        fen = d.e0.nplan >= 0 ? d.e0.nplan : d.e2.nplan;
    }
    trouve_typemire_arc(d.typdef, &d.typemire2);
    d.mire.t = d.typemire2;
    d.mire.fen = fen;
    const bool ech = paire_echangee(d.typemire2);
    std::memcpy(d.mire.e1, ech ? e2 : e1, sizeof e1);
    std::memcpy(d.mire.e2, ech ? e1 : e2, sizeof e2);
    SAISIE s;
    // A usable radius from the panel stands in for a typed one, so nothing is asked and the
    // dialogue goes on to the side of the centre.
    if (bstate[BS_RAYON_ARC_DONNE] && rstate[RS_RAYON_ARC] > tolC) {
        s.count = 1;
        s.val[0] = rstate[RS_RAYON_ARC];
    } else {
        // A given radius too small to use is shown and asked for.
        if (bstate[BS_RAYON_ARC_DONNE]) dispe(44, 0, 0);
        init_mask_flying_enculator(232, 1, 0, 0, 0, 1);
        s.r = entreedvnm(44, 0, &d.mire, &s.fen, &s.x, &s.y, s.val, &s.count);
        annule_mask_flying_enculator();
    }
    if (s.r == RETOUR) {
        d.nplan_e = d.oldplan;
        if (d.iq > 0) d.numques = d.tq[--d.iq];
        return;
    }
    if (s.r) {
        d.inter = s.r;
        return;
    }
    int v = 0;
    if (s.count == 0 && traitement_infos_clic(1, &v, s.fen)) return;
    if (s.count > 0) {
        if (s.val[0] < tolC) {
            dispe(44, 0, 0);
            return;
        }
        // Cell 6 of e3 carries the radius to step 4 and to the computation. It is set to 0 further
        // down when a click is to determine the radius instead.
        d.mire.e3[6] = s.val[0];
        pousse(d, 4);
        return;
    }
    if (s.fen <= 0) return;
    d.fene = s.fen;
    double pick[3] = {0, 0, 0};
    int plan = -1, a = -1, ma = 0, b = -1, mb = 0, type = 0, n = 0;
    point_digit(0, 0, s.fen, d.indelt, s.x, s.y, pick, &plan, &a, &ma, &b, &mb, &type, &n);
    // A click on exactly one element of type 3 or 6 borrows its radius. The element is kept as a
    // reference, not just its value, so the arc's definition refers to it.
    if (n == 1 && est_elt(a) && (l_type(a) == 3 || l_type(a) == 6)) {
        double c[9] = {0};
        if (carac_1elt(0, istate[IS_PLAN_ACTIF], a, ma, c)) {
            d.rayref = 1;
            d.p4 = a;
            d.mire.e3[6] = dist2d(c, c + 6);
            pousse(d, 4);
            return;
        }
    }
    if (n == 0 && plan < 0 && !est_elt(a)) plan = -1;
    if (!filtre_plan(0, &plan, d.nplan_f, &d.nplan_e)) return;
    std::memcpy(d.pt, pick, sizeof d.pt);
    d.nplan_b = plan;
    d.mire.e3[6] = 0;
    pousse(d, 99);
}

void arc_etape_4(DARC& d)
{
    int fen = 0;
    double x = 0, y = 0;
    // Only a click is possible here, since the radius is known and the side of the centre is all
    // that remains open. Going back clears the radius and its reference so that step 3 begins
    // afresh.
    const int r = entreed(MESS_COTE_CENTRE, 0, &d.mire, &fen, &x, &y);
    if (r == RETOUR) {
        d.nplan_e = d.oldplan;
        d.mire.e3[6] = 0;
        d.rayref = 0;
        d.p4 = -1;
        if (d.iq > 0) d.numques = d.tq[--d.iq];
        return;
    }
    if (r) {
        d.inter = r;
        return;
    }
    int v = 0;
    if (traitement_infos_clic(1, &v, fen)) return;
    // The panel's radius is read again after the click, so a value changed while the prompt was
    // open is the one used.
    if (d.absolu && rstate[RS_RAYON_ARC] > tolC) d.mire.e3[6] = rstate[RS_RAYON_ARC];
    if (fen <= 0) return;
    d.fene = fen;
    int plan = -1, type = 0, n = 0;
    double pick[3] = {0, 0, 0};
    d.itab1 = d.itab2 = -1;
    point_digit(bstate[BS_ATTACHE], 0, fen, d.indelt, x, y, pick, &plan, &d.itab1, &d.modf1, &d.itab2,
                &d.modf2, &type, &n);
    if (!filtre_plan(0, &plan, d.nplan_f, &d.nplan_e)) return;
    std::memcpy(d.pt, pick, sizeof d.pt);
    d.nplan_b = plan;
    pousse(d, 99);
}

void arc_etape_99(DARC& d)
{
    int plan = d.nplan_e;
    caracteristiques_plan_fenetre(&d.fene, &plan);
    d.nplan_e = plan;
    if (d.e0.nplan < 0) d.e0.nplan = d.nplan_e;
    if (d.e2.nplan < 0) d.e2.nplan = d.nplan_e;
    if (d.nplan_b < 0) d.nplan_b = d.nplan_e;
    double s0[9], s2[9], e3[9];
    std::memcpy(s0, d.e0.pt, sizeof s0);
    std::memcpy(s2, d.e2.pt, sizeof s2);
    std::memcpy(e3, d.mire.e3, sizeof e3);
    // Undoes the projections, which work in place, before going one step back; otherwise the next
    // try would project points that had already moved. Negative errors are shown through xerreur,
    // the others through dispe.
    auto echec = [&](int err) {
        std::memcpy(d.e0.pt, s0, sizeof s0);
        std::memcpy(d.e2.pt, s2, sizeof s2);
        std::memcpy(d.mire.e3, e3, sizeof e3);
        if (err < 0)
            xerreur(err);
        else
            dispe(err, 0, 1);
        recule(d);
    };
    int err = projette(d.nplan_e, d.e0.nplan, 3, d.e0.pt);
    if (!err) err = projette(d.nplan_e, d.e2.nplan, 3, d.e2.pt);
    // The pick positions of the two ends, in cells 0 and 3 of e3, must follow their ends into the
    // construction plane, because the computation reads them as well.
    if (!err) err = projette(d.nplan_e, d.e0.nplan, 1, d.mire.e3);
    if (!err) err = projette(d.nplan_e, d.e2.nplan, 1, d.mire.e3 + 3);
    if (!err && d.rayref) {
        double c[9] = {0};
        if (carac_1elt(0, istate[IS_PLAN_ACTIF], d.p4, 0, c)) d.mire.e3[6] = dist2d(c, c + 6);
        d.nplan_b = l_plan(d.p4);
    }
    double pick[3] = {d.pt[0], d.pt[1], d.pt[2]};
    if (!err) err = projette(d.nplan_e, d.nplan_b, 1, pick);
    if (err) {
        echec(err);
        return;
    }
    const bool ech = paire_echangee(d.typemire2);
    double a[9], b[9];
    std::memcpy(a, ech ? d.e2.pt : d.e0.pt, sizeof a);
    std::memcpy(b, ech ? d.e0.pt : d.e2.pt, sizeof b);
    // The modes are worked on as copies and stored in d only after success, so a failed
    // computation does not affect the next one.
    int m4 = d.m4, m5 = d.m5, m6 = d.m6;
    double rayon = 0;
    err = calcul_mod2ray(d.typemire2 - 100, d.nplan_e, d.nplan_e, a, b, d.mire.e3, pick, &m4, &m5,
                         &m6, &rayon);
    if (!err && rayon < tolC) err = 44;
    if (err) {
        echec(err);
        return;
    }
    d.m4 = m4, d.m5 = m5, d.m6 = m6;
    d.rayon = rayon;
    d.sortie = 1;
}

int arc_fin(DARC& d)
{
    if (d.e0.kind == 1) d.e0.pt[0] = d.trnum0[0], d.e0.pt[1] = d.trnum0[1];
    if (d.e2.kind == 1) d.e2.pt[0] = d.trnum2[0], d.e2.pt[1] = d.trnum2[1];
    // A start of kind 7, an end of kind 5 and a borrowed radius give 1800 + 75 + 100 = 1975.
    // affecte_state_cercle_arc recognises the borrowed radius by this extra hundred.
    const int typdef = 1800 + d.typdef + (d.rayref ? 100 : 0);
    d.e0.pt[2] = d.e0.alt;
    d.e2.pt[2] = d.e2.alt;
    FIN_RUN f(d.nofo, d.fene, d.indelt);
    debut_ecriture(f);
    int noelt = f.creation ? MAXELT_gen : d.indelt;
    // The switch chooses the type on creation only; a modified arc keeps the type it has.
    const int itype = f.creation ? (bstate[BS_ILLIMITE] ? 3 : 6) : l_type(d.indelt);
    int err = ecrit_arcgeom(f.creation ? 1 : 0, typdef, itype, istate[IS_TRAIT], istate[IS_COUCHE],
                            niveau_fenetre(d.fene), istate[IS_GROUPE], istate[IS_COULEUR], d.nplan_e, d.balt,
                            bstate[BS_HORAIRE], d.e0.p0, d.e0.p1, d.e2.p0, d.e2.p1, d.rayref ? d.p4 : -1,
                            d.e0.m0, d.e0.m1, d.e2.m0, d.e2.m1, d.m4, d.m5, d.m6, d.e0.pt, d.e2.pt,
                            d.rayon, &noelt);
    if (!err) err = resultat_exec(exec_arcgeom(d.nofo, noelt), noelt);
    err = fin_ecriture(f, err, noelt);
    if (!err) {
        // The new arc becomes the one that continuation starts from, with a mode that depends on
        // the sense. A failed run leaves the earlier element in place.
        istate[IS_ELEMENT_SUITE] = noelt;
        istate[IS_MODIF_SUITE] = bstate[BS_HORAIRE] ? 2 : 1;
    }
    return err;
}

}  // namespace

int arcmoni(int nofo, int indelt)
{
    DARC d;
    d.nofo = nofo;
    d.indelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    trouve_plan_fenetre(&d.fene, &d.nplan_f);
    init_param_mire(&d.mire);
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1:
        case 2:
            arc_etape_12(d);
            break;
        case 3:
            arc_etape_3(d);
            break;
        case 4:
            arc_etape_4(d);
            break;
        default:
            arc_etape_99(d);
            break;
        }
    }
    int r = d.inter;
    if (!r) r = arc_fin(d) ? 0 : nofo;
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int arcgeom(int nofo, int)
{
    // Two command numbers force BS_ILLIMITE for the length of the run, and its former value comes
    // back at the end whatever the result. BS_SUITE, cleared for 30506, stays at 0.
    const int memo0 = bstate[BS_ILLIMITE];
    Recree = false;
    if (nofo == 30503) bstate[BS_ILLIMITE] = 1;
    if (nofo == 30506) bstate[BS_ILLIMITE] = 0, bstate[BS_SUITE] = 0;
    active(ITEM_B, 128, 1);
    active(ITEM_R, 152, bstate[BS_RAYON_ARC_DONNE]);
    active(ITEM_R, 153, bstate[BS_RAYON_ARC_DONNE]);
    const int r = arcmoni(nofo, MAXELT_gen);
    bstate[BS_ILLIMITE] = memo0;
    return r;
}

int arcmodif(int nofo, int ind)
{
    affecte_state_cercle_arc(ind);
    active(ITEM_B, 128, 1);
    active(ITEM_R, 152, bstate[BS_RAYON_ARC_DONNE]);
    active(ITEM_R, 153, bstate[BS_RAYON_ARC_DONNE]);
    Recree = true;
    const int r = arcmoni(nofo, ind);
    Recree = false;
    return r;
}

// ---- The arc by centre.

namespace {

constexpr int NOFO_EXEC_A2C = 297, BASE_A2C = 1700;

struct DA2C {
    int nofo = 0, indelt = 0;
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    // tri0 is the centre, tri1 the start and tri2 the end. With an imposed angle tri2 holds no
    // point: its pt[0] is then the sweep in degrees.
    TRIPLET tri0, tri1, tri2;
    int nplan = -1, f1 = 0, f2 = 0, f3 = 0;
    double xref = 0, yref = 0, trnum[NB_VAL_ENTREE] = {0};
    int iclavier1 = 0, irayon = 0, iclavier = 0;
    double rayon = 0, deang = 0;
    int typdef0 = 0, typdef1 = 0, typdef2 = 0, nbelt = 0, balt = 0;
    double memor30 = 0, memor31 = 0;
    int noelt = 0, ier = 0;
};

void a2c_pousse(DA2C& d, int suivante)
{
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

void a2c_recule(DA2C& d)
{
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

// Negative references of a pick stand for no element.
void sans_negatif(TRIPLET& t)
{
    // a2c_point takes a reference below MAXELT_gen for an element, so a -1 left as it is would be
    // looked up instead of the stored point being used.
    if (t.p0 < 0) t.p0 = MAXELT_gen;
    if (t.p1 < 0) t.p1 = MAXELT_gen;
}

void a2c_marque(const DA2C& d, int fen, const double* pt)
{
    istate[IS_ATTR_COULEUR] = 7;
    init_attribut_tracer();
    double p[3] = {pt[0], pt[1], pt[2]};
    plinter_3d(3, fen, d.nplan, p);
}

// A pick made into the reference t; picks see only elements older than the arc being modified.
bool a2c_pick(DA2C& d, int fen, TRIPLET& t)
{
    if (fen <= 0) return false;
    init_triplet(&t);
    if (!point_digit(bstate[BS_ATTACHE], 0, fen, d.indelt, d.xref, d.yref, t.pt, &d.nplan, &t.p0, &t.m0,
                     &t.p1, &t.m1, &d.typdef0, &d.nbelt))
        return false;
    sans_negatif(t);
    return true;
}

// One input between the masks, the centre as the origin of relative input during steps 2 and 4.
int a2c_entree(DA2C& d, int prompt, int* fen, double* valeur, int* nombre, bool origine)
{
    if (origine) {
        // The grid origin moves to the centre only while the input is open and is put back
        // whatever the answer; otherwise later inputs would count from this centre.
        d.memor30 = rstate[RS_ORIGINE_GRILLE_X], d.memor31 = rstate[RS_ORIGINE_GRILLE_Y];
        rstate[RS_ORIGINE_GRILLE_X] = d.tri0.pt[0], rstate[RS_ORIGINE_GRILLE_Y] = d.tri0.pt[1];
    }
    init_mask_flying_enculator(d.nofo, 1, 0, -1, 0, 1);
    const int r = entreedvn(prompt, 0, &d.mire, fen, &d.xref, &d.yref, valeur, nombre);
    annule_mask_flying_enculator();
    if (origine) rstate[RS_ORIGINE_GRILLE_X] = d.memor30, rstate[RS_ORIGINE_GRILLE_Y] = d.memor31;
    return r;
}

// The answer of an input: back, the end of the dialogue, an alternate click; true when handled.
bool a2c_reponse(DA2C& d, int r, int typed, int fen)
{
    if (r == RETOUR) {
        a2c_recule(d);
        return true;
    }
    if (r) {
        d.inter = r;
        return true;
    }
    int v = 0;
    // The alternate click is examined only when nothing was typed. When it is handled, the step
    // does not change and the question is asked again.
    return !typed && traitement_infos_clic(1, &v, fen) != 0;
}

void a2c_mire(DA2C& d, int t)
{
    init_param_mire(&d.mire);
    d.mire.t = t;
    d.mire.fen = d.nplan;
    std::memcpy(d.mire.e1, d.tri0.pt, 3 * sizeof(double));
}

void a2c_etape_1(DA2C& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 0;
    int count = 0;
    init_mask_flying_enculator(d.nofo, 1, 0, -1, 0, 1);
    const int r = entreedvnm(296, 0, &d.mire, &d.f1, &d.xref, &d.yref, d.trnum, &count);
    annule_mask_flying_enculator();
    d.iclavier1 = count;
    if (r == RETOUR) return;
    if (r) {
        d.inter = r;
        return;
    }
    // One number cannot place a centre, so the question comes back. Two give x and y with the
    // panel's altitude, three give z as well.
    if (count == 1) return;
    d.nplan = -1;
    init_triplet(&d.tri0);
    init_triplet(&d.tri1);
    init_triplet(&d.tri2);
    if (count >= 2) {
        d.nplan = istate[IS_PLAN_ACTIF];
        d.tri0.pt[0] = d.trnum[0];
        d.tri0.pt[1] = d.trnum[1];
        d.tri0.pt[2] = count >= 3 ? d.trnum[2] : rstate[RS_ALTITUDE];
    } else if (!a2c_pick(d, d.f1, d.tri0)) {
        return;
    }
    a2c_marque(d, d.f1, d.tri0.pt);
    encode_modalt(0, bstate[BS_ALTITUDE], &d.balt);
    d.rayon = rstate[RS_RAYON_ARC_CENTRE];
    d.deang = rstate[RS_ANGLE_ARC];
    // With an imposed radius only the direction of the start is missing, asked at step 4.
    // Otherwise step 2 takes either a typed radius or the start point itself.
    a2c_pousse(d, bstate[BS_RAYON_ARC_IMPOSE] ? 4 : 2);
}

double alt_mire(const DA2C& d) { return decode_modalt(0, d.balt) ? rstate[RS_ALTITUDE] : infiniC; }

void a2c_etape_2(DA2C& d)
{
    a2c_mire(d, 110);
    d.mire.e3[7] = alt_mire(d);
    const int r = a2c_entree(d, 44, &d.f2, &d.rayon, &d.irayon, true);
    if (a2c_reponse(d, r, d.irayon, d.f2)) return;
    if (d.irayon) {
        // A typed radius that no arc can have is refused at once.
        if (!(d.rayon > tolC)) {
            d.irayon = 0;
            dispe(44, 0, 0);
            return;
        }
        // A typed radius turns on the panel's switch for this run only; arc2centremoni turns it
        // off again at the end because irayon is set.
        bstate[BS_RAYON_ARC_IMPOSE] = 1;
        rstate[RS_RAYON_ARC_CENTRE] = d.rayon;
        active(ITEM_B, 136, 1);
        active(ITEM_R, 140, 1);
        a2c_pousse(d, 4);
        return;
    }
    if (!a2c_pick(d, d.f2, d.tri1)) return;
    if (test_pts_confondu(d.tri0.pt, d.tri1.pt)) {
        dispe(49, 0, 0);
        return;
    }
    a2c_marque(d, d.f2, d.tri1.pt);
    d.rayon = dist2d(d.tri0.pt, d.tri1.pt);
    d.deang = rstate[RS_ANGLE_ARC];
    a2c_pousse(d, 3);
    // An imposed angle replaces the end point, so the dialogue is complete. sortie doubles as the
    // definition number: 1740 means radius from the points, sweep in degrees in tri2.
    if (bstate[BS_ANGLE_ARC_IMPOSE]) {
        d.tri2.pt[0] = d.deang;
        d.typdef1 = 0;
        d.typdef2 = 4;
        d.sortie = 1740;
    }
}

void a2c_etape_4(DA2C& d)
{
    a2c_mire(d, 234);
    const int r = a2c_entree(d, 494, &d.f2, &d.deang, &d.iclavier, true);
    if (a2c_reponse(d, r, d.iclavier, d.f2)) return;
    if (d.iclavier) {
        init_triplet(&d.tri1);
        // A typed angle gives the start's direction from the centre: with a radius of 10, 90
        // degrees puts the start 10 above the centre.
        const double a = d.deang * piC / 180;
        d.tri1.pt[0] = d.tri0.pt[0] + d.rayon * std::cos(a);
        d.tri1.pt[1] = d.tri0.pt[1] + d.rayon * std::sin(a);
        d.tri1.pt[2] = d.tri0.pt[2];
    } else if (!a2c_pick(d, d.f2, d.tri1)) {
        return;
    }
    if (test_pts_confondu(d.tri0.pt, d.tri1.pt)) {
        dispe(49, 0, 0);
        return;
    }
    a2c_marque(d, d.f2, d.tri1.pt);
    if (!d.iclavier) d.rayon = dist2d(d.tri0.pt, d.tri1.pt);
    d.deang = rstate[RS_ANGLE_ARC];
    a2c_pousse(d, 5);
    if (bstate[BS_ANGLE_ARC_IMPOSE]) {
        d.rayon = rstate[RS_RAYON_ARC_CENTRE];
        d.typdef1 = 4;
        d.typdef2 = 4;
        d.tri2.pt[0] = d.deang;
        d.sortie = 1744;
    }
}

// Serves steps 3 and 5, which differ only in how the start was found. It asks for the end and
// leaves 1700 or, with a radius imposed or typed, 1704 as the definition.
void a2c_etape_fin(DA2C& d)
{
    a2c_mire(d, 215);
    std::memcpy(d.mire.e1 + 3, d.tri1.pt, 3 * sizeof(double));
    d.mire.e1[6] = d.rayon;
    d.mire.e3[7] = alt_mire(d);
    const int r = a2c_entree(d, 495, &d.f3, &d.deang, &d.iclavier, false);
    if (a2c_reponse(d, r, d.iclavier, d.f3)) return;
    if (d.iclavier) {
        // Only the direction of the end matters to the recomputation.
        init_triplet(&d.tri2);
        const double a = d.deang * piC / 180;
        d.tri2.pt[0] = d.tri0.pt[0] + d.rayon * std::cos(a);
        d.tri2.pt[1] = d.tri0.pt[1] + d.rayon * std::sin(a);
        d.tri2.pt[2] = d.tri0.pt[2];
    } else if (!a2c_pick(d, d.f3, d.tri2)) {
        return;
    }
    d.typdef2 = 0;
    d.rayon = rstate[RS_RAYON_ARC_CENTRE];
    d.typdef1 = bstate[BS_RAYON_ARC_IMPOSE] || d.irayon ? 4 : 0;
    d.sortie = BASE_A2C + 10 * d.typdef2 + d.typdef1;
}

int a2c_fin(DA2C& d)
{
    const bool creation = !est_elt(d.indelt);
    d.noelt = MAXELT_gen;
    if (!creation) {
        d.noelt = d.indelt;
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(0, d.noelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    // The centre's third coordinate is the altitude that exec_arc2centregeom uses when one is
    // imposed, so a picked centre takes the panel's value while a typed centre keeps its own.
    if (d.iclavier1 == 0) d.tri0.pt[2] = rstate[RS_ALTITUDE];
    d.ier = ecrit_arc2centregeom(creation ? 1 : 0, d.sortie, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU],
                                 istate[IS_GROUPE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], d.balt, bstate[BS_HORAIRE], d.tri0,
                                 d.tri1, d.tri2, d.rayon, &d.noelt);
    if (!d.ier) d.ier = exec_arc2centregeom(d.nofo, d.noelt);
    if (!d.ier) {
        if (creation) prep_dmoins(d.nofo, 150, 0, d.noelt);
        pleltgeo_c(0, d.noelt, 0, 0);
        // Unlike cercle_fin and arc_fin, success is the command number here and 0 is failure, so
        // arc2centremoni passes the answer on directly.
        return d.nofo;
    }
    // If the write failed early, noelt may still be MAXELT_gen, and then there is nothing to
    // delete.
    if (creation && est_elt(d.noelt)) sup_bdd_elt(d.noelt);
    affiche_erreur_geo(d.ier);
    return 0;
}

// A point of a reference record: the intersection of its two elements, the point of its one
// element, or the stored point.
int a2c_point(int nplan, TRIPLET& t, double* pt)
{
    if (t.p0 < MAXELT_gen && t.p1 < MAXELT_gen)
        return point_inter2elts(1, nplan, t.p0, &t.m0, t.p1, &t.m1, pt);
    if (t.p0 < MAXELT_gen) return point_extrem1elt(1, nplan, t.p0, &t.m0, pt);
    std::memcpy(pt, t.pt, 3 * sizeof(double));
    return 0;
}

}  // namespace

int arc2centremoni(int nofo, int indelt)
{
    DA2C d;
    d.nofo = nofo;
    d.indelt = indelt;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    init_triplet(&d.tri0);
    init_triplet(&d.tri1);
    init_triplet(&d.tri2);
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1:
            a2c_etape_1(d);
            break;
        case 2:
            a2c_etape_2(d);
            break;
        case 4:
            a2c_etape_4(d);
            break;
        default:
            a2c_etape_fin(d);
            break;
        }
    }
    // Can be done before a2c_fin, because the typed radius is already part of d.sortie and
    // RS_RAYON_ARC_CENTRE and no longer depends on the switch.
    if (d.irayon) {
        bstate[BS_RAYON_ARC_IMPOSE] = 0;
        active(ITEM_B, 136, 0);
        active(ITEM_R, 140, 0);
    }
    int r = d.inter;
    if (!r) r = a2c_fin(d);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

namespace {

void a2c_items()
{
    active(ITEM_B, 136, 1);
    active(ITEM_R, 140, bstate[BS_RAYON_ARC_IMPOSE]);
    active(ITEM_B, 137, 1);
    active(ITEM_R, 141, bstate[BS_ANGLE_ARC_IMPOSE]);
}

}  // namespace

int arc2centregeom(int nofo, int)
{
    a2c_items();
    return arc2centremoni(nofo, MAXELT_gen);
}

int arc2centremodif(int nofo, int ind)
{
    Recree = true;
    // Has to precede a2c_items, which opens the number fields according to the switches this call
    // sets from the element's definition.
    affecte_state_arc2centremoni(ind);
    a2c_items();
    const int r = arc2centremoni(nofo, ind);
    Recree = false;
    return r;
}

// Stores the definition and the attributes of an arc by centre, but no geometry:
// exec_arc2centregeom must follow to compute the form. 6 is returned when the element or its
// history cannot be created; otherwise *noelt is the element written.
int ecrit_arc2centregeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                         int couleur, int nplan, int balt, int isens, TRIPLET tri0, TRIPLET tri1,
                         TRIPLET tri2, double rayon, int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n)) return 6;
    // Each group of history values is allocated before it is filled. The positions are a contract
    // with exec_arc2centregeom and the panel loaders: integer 0 the definition, records 0 to 2
    // centre, start and end, mode 1 the altitude bits, double 0 the radius.
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_A2C, n);
    e_ent_his(2, 3, n);
    all_tri_his(3, n);
    e_tri_his(0, tri0, n);
    e_tri_his(1, tri1, n);
    e_tri_his(2, tri2, n);
    all_mod_his(2, n);
    e_mod_his(1, balt, n);
    all_dou_his(1, n);
    e_dou_his(0, rayon, n);
    if (isens)
        e_sarc(n);
    else
        a_sarc(n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_type(3, n);
    return 0;
}

// Recomputes the arc from its stored definition and the present state of the elements it refers
// to. 0 means the form was written; otherwise the error is returned and, if a history was found,
// the arc is marked as not existing.
int exec_arc2centregeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int nplan = l_plan(ind);
    int typdef = 0, balt = 0;
    double rayon = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    l_dou_his(0, &rayon, ind);
    TRIPLET t[3];
    for (int i = 0; i < 3; i++) {
        l_tri_his(i, &t[i], ind);
        t[i].p0 = std::abs(t[i].p0);
        t[i].p1 = std::abs(t[i].p1);
    }
    // 1704 gives 4 and 0: stored radius, end taken from a point. 1740 gives 0 and 4: radius from
    // the two points, sweep from the angle.
    const int k = typdef - BASE_A2C, typdef1 = k % 10, typdef2 = k / 10;
    const double alt_force = t[0].pt[2];
    double dangle = t[2].pt[0] * piC / 180;
    double elt[9] = {0};
    double C[3] = {0, 0, 0}, P[3] = {0, 0, 0}, E[3] = {0, 0, 0};
    double angdep = 0, angarr = 0;
    int ier = a2c_point(nplan, t[0], C);
    if (!ier) ier = a2c_point(nplan, t[1], P);
    if (!ier) {
        // With an imposed radius the stored value stands, and the start point P supplies only a
        // direction from the centre.
        if (typdef1 == 0) rayon = dist2d(C, P);
        angdep = angle(P[0] - C[0], P[1] - C[1]);
        if (std::fabs(rayon) < tolC) ier = 44;
    }
    if (!ier) {
        if (typdef2 == 0) {
            ier = a2c_point(nplan, t[2], E);
            angarr = angle(E[0] - C[0], E[1] - C[1]);
        } else {
            // The sweep follows the arc's sense: a start at 30 degrees with an angle of 90 ends at
            // 120 degrees one way and at -60 the other.
            angarr = l_sarc(ind) ? angdep + dangle : angdep - dangle;
        }
    }
    if (!ier) {
        // Whole turns, however many, sweep nothing.
        dangle = std::fmod(angarr - angdep, 2 * piC);
        if (dangle > 2 * piC - tolC) dangle -= 2 * piC;
        // Brings the difference into a single turn for the test below: a start at 350 degrees and
        // an end at 10 give -340, then 20. Only the test uses it; the end itself still comes from
        // angarr.
        if (dangle < -tolC) dangle += 2 * piC;
        if (std::fabs(dangle) < tolC) ier = 360;
    }
    if (ier) {
        a_exis(ind);
        return ier;
    }
    const double q1[2] = {C[0] + rayon * std::cos(angdep), C[1] + rayon * std::sin(angdep)};
    const double q2[2] = {C[0] + rayon * std::cos(angarr), C[1] + rayon * std::sin(angarr)};
    const bool sens = l_sarc(ind) != 0;
    // The form is stored so that the angle grows from its first point to its second. When the
    // sense is not set the ends are exchanged: a start at 30 and an end at -60 degrees are written
    // as -60 to 30.
    const double* debut = sens ? q1 : q2;
    const double* fin = sens ? q2 : q1;
    // The centre, start and end share one z, either the imposed altitude or the centre's own, so
    // the arc lies flat in its plane.
    const double z = decode_modalt(0, balt) ? alt_force : C[2];
    elt[0] = debut[0], elt[1] = debut[1], elt[2] = z;
    elt[3] = fin[0], elt[4] = fin[1], elt[5] = z;
    elt[6] = C[0], elt[7] = C[1], elt[8] = z;
    e_tabfca(3, 3, elt, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}
