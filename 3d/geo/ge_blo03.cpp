// Four-points blocks: a slab or skewed block on a quadrilateral of four picked points and a
// height, its monitor, its history record and its replay from the elements the points were
// picked on.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_err.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rbc.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "po_bpl.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// MAXELT_gen is one past the last usable number, so it doubles as the value for "no element" in
// the references and in indelt.
bool valide(int e) { return e >= 0 && e < MAXELT_gen; }

// State of one run of the dialogue. numques is 1 to 4 for the points and 5 for the off-plane
// question; pile holds the steps already passed. The run ends when inter takes a non-zero code or
// fini becomes true. t keeps what the history will store, P the same coordinates for the geometry
// tests.
struct MONI_4P {
    int nofo = 0, indelt = 0;
    PARAM_MIRE mire{};
    int numques = 1, inter = 0, balt = 0, fen1 = 0;
    std::vector<int> pile;
    TRIPLET t[4];
    double P[4][3] = {};
    bool fini = false;
};

// With nothing on the stack the step stays as it is, so going back can't leave the dialogue.
void recule(MONI_4P& m)
{
    if (m.pile.empty()) return;
    m.numques = m.pile.back();
    m.pile.pop_back();
}

void avance(MONI_4P& m, int suivante)
{
    m.pile.push_back(m.numques);
    m.numques = suivante;
}

// A point step (1 to 4): false when the step must be asked again or the command ends.
bool pique(MONI_4P& m, int i)
{
    static constexpr int PIQUEUR[4] = {0, 101, 108, 223}, MESSAGE[4] = {12, 13, 571, 178};
    m.mire.t = PIQUEUR[i];
    // The points already fixed go to the cursor, so that its shape follows them.
    for (int k = 0; k < i && k < 3; k++) std::memcpy(m.mire.e1 + 3 * k, m.P[k], 3 * sizeof(double));
    init_mask_flying_enculator(m.nofo, 1, 0, -1, 0, 1);
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(MESSAGE[i], 0, &m.mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    // Going back on the first point just asks for it again, since neither inter nor fini is set.
    if (r == RETOUR) {
        if (i > 0) recule(m);
        return false;
    }
    // Any other non-zero code ends the loop and becomes the command's answer; nothing is written
    // then.
    if (r) {
        m.inter = r;
        return false;
    }
    if (fen <= 0) return false;
    double pt[3] = {x, y, rstate[RS_ALTITUDE]};
    int plan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, nb = 0;
    if (!point_digit(0, 0, fen, MAXELT_gen, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &nb)) return false;
    // Missing references come back negative and are stored as MAXELT_gen, the value valide
    // refuses.
    if (p0 < 0) p0 = MAXELT_gen;
    if (p1 < 0) p1 = MAXELT_gen;
    if (valide(p0) && !fin_elt(p0) && l_type(p0) == 200) recode_modif_bloc_point_dessus_si_confondus(fen, plan, p0, &m0, pt);
    // balt remembers, point by point, whether the altitude was imposed here.
    // exec_bloc_4_pointsgeom decodes it to choose between the stored z and the z of the reference.
    encode_modalt(i, bstate[BS_TYPE_ALTITUDE], &m.balt);
    if (bstate[BS_TYPE_ALTITUDE]) pt[2] = rstate[RS_ALTITUDE];
    TRIPLET& t = m.t[i];
    init_triplet(&t);
    t.p0 = p0, t.m0 = m0, t.p1 = p1, t.m1 = m1;
    std::memcpy(t.pt, pt, sizeof pt);
    std::memcpy(m.P[i], pt, sizeof pt);
    if (i == 0) m.fen1 = fen;
    istate[IS_ATTR_COULEUR] = 7;
    plinter_3d(1, fen, plan < 0 ? istate[IS_PLAN_ACTIF] : plan, pt);
    istate[IS_ATTR_COULEUR] = 0;
    return true;
}

// One pass of the loop. A refused point leaves numques unchanged, so the same question returns and
// the next pick overwrites t[i] and P[i].
void etape(MONI_4P& m)
{
    const int i = m.numques - 1;
    if (m.numques <= 4) {
        if (!pique(m, i)) return;
        double n[3];
        if ((i == 1 && test_pts_confondu(m.P[1], m.P[0])) ||
            (i == 2 && (test_pts_confondu(m.P[2], m.P[0]) || test_pts_confondu(m.P[2], m.P[1]))) ||
            (i == 3 && test_pts_confondu(m.P[3], m.P[1]))) {
            dispe(ERR_CONFONDUS, 0, 0);
            return;
        }
        // The first three points carry the plane of the base, so they must not be aligned. The
        // normal itself is not kept.
        if (i == 2 && !calcule_normale_normee(m.P[0], m.P[1], m.P[2], n)) {
            dispe(ERR_ALIGNES, 0, 0);
            return;
        }
        if (i < 3) {
            avance(m, m.numques + 1);
            return;
        }
        double q[3];
        // Zero means that point 4 already lies in the plane and step 5 is skipped.
        if (!calcul_coplanearite_4_points(m.P[0], m.P[1], m.P[2], m.P[3], q)) m.fini = true;
        else avance(m, 5);
        return;
    }
    // Step 5: point 4 off the plane of the first three, shown with its projection.
    m.mire.t = 224;
    for (int k = 0; k < 3; k++) std::memcpy(m.mire.e1 + 3 * k, m.P[k], 3 * sizeof(double));
    std::memcpy(m.mire.e2, m.P[3], 3 * sizeof(double));
    calcul_coplanearite_4_points(m.P[0], m.P[1], m.P[2], m.P[3], m.mire.e2 + 3);
    int fen = 0, rep = 1, drapeau = 0;
    double x = 0, y = 0;
    const int r = quesmire_mess(1044, 0, &m.mire, &fen, &x, &y, &rep, &drapeau);
    // Reply 3 goes back to point 4 and reply 1 asks the question again; another reply accepts.
    // P[3] keeps the picked position, as coins_bloc_4_points projects it at each replay.
    if (r == RETOUR || (!r && rep == 3)) {
        recule(m);
        return;
    }
    if (r) {
        m.inter = r;
        return;
    }
    if (rep != 1) m.fini = true;
}

// Writes and replays the block; the command's answer.
int ecrit(MONI_4P& m)
{
    const bool nouveau = !valide(m.indelt) || fin_elt(m.indelt);
    // First number a new element can take; on failure the elements created from there on are
    // removed.
    const int premier = dernier_elt() + 1;
    int elt = nouveau ? MAXELT_gen : m.indelt;
    // The old shape must leave the screen before the replay changes its corners.
    if (!nouveau) {
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(m.fen1, elt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    int r = ecrit_bloc_4_pointsgeom(nouveau, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF],
                                    m.balt, m.t[0], m.t[1], m.t[2], m.t[3], rstate[RS_HAUTEUR_BLOC_DEPART], &elt);
    if (!r) r = exec_bloc_4_pointsgeom(m.nofo, elt);
    if (r) {
        if (nouveau) supprime_crees_geo(premier);
        affiche_erreur_geo(r);
        return m.nofo;
    }
    if (nouveau) prep_dmoins(m.nofo, 150, m.fen1, elt);
    pleltgeo_c(m.fen1, elt, 1, 1);
    return m.nofo;
}

}  // namespace

int bloc_4_pointsgeom(int nofo, int) { return point_bloc_4_pointsmoni(nofo, MAXELT_gen); }

// The element's settings are loaded before the panels are redrawn, so that they show its values
// and the height written back starts from its own.
int bloc_4_pointsmodif(int nofo, int ind)
{
    affecte_state_bloc_4_points(ind);
    reaffiche_panels_complets();
    return point_bloc_4_pointsmoni(nofo, ind);
}

// Runs the steps, then writes the block if no code interrupted them. ANNULE is turned into 0 for
// the caller.
int point_bloc_4_pointsmoni(int nofo, int indelt)
{
    MONI_4P m;
    m.nofo = nofo, m.indelt = indelt;
    init_param_mire(&m.mire);
    for (TRIPLET& t : m.t) init_triplet(&t);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    while (!m.inter && !m.fini) etape(m);
    int reponse = m.inter;
    if (!reponse) reponse = ecrit(m);
    allumefctm(nofo, 15);
    return reponse == ANNULE ? 0 : reponse;
}

int ecrit_bloc_4_pointsgeom(int ajoutbdd, int trait, int couche, int niveau, int groupe, int couleur, int nplan,
                            int balt, TRIPLET tri0, TRIPLET tri1, TRIPLET tri2, TRIPLET tri3, double ang_pente,
                            int* noelt)
{
    // The number in noelt may be set here for a new element, so it is read afterwards. Refusal
    // gives 6, and a failed history allocation 8.
    if (!element_a_ecrire_geo(ajoutbdd, noelt)) return 6;
    const int n = *noelt;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(4, n) || !all_dou_his(1, n) || !all_mod_his(2, n))
        return 8;
    e_ent_his(0, 721, n);
    e_ent_his(1, 721, n);
    e_ent_his(2, 4, n);
    const TRIPLET t[4] = {tri0, tri1, tri2, tri3};
    for (int i = 0; i < 4; i++) e_tri_his(i, t[i], n);
    // ang_pente carries the block's height: ecrit passes the height setting and the replay reads
    // this value as h.
    e_dou_his(0, ang_pente, n);
    e_mod_his(0, 0, n);
    e_mod_his(1, balt, n);
    e_type(200, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_ngda(niveau, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_plan(nplan, n);
    return 0;
}

// Fills c with eight corners, 0 to 3 below and 4 to 7 above them. P[3] is changed in place when it
// is off the plane. Aligned points or a base that isn't convex and plane give an error code.
int coins_bloc_4_points(double (*P)[3], double h, double* c)
{
    double n[3] = {0, 0, 0};
    if (!calcule_normale_normee(P[0], P[1], P[2], n)) return ERR_ALIGNES;
    double q[3];
    if (calcul_coplanearite_4_points(P[0], P[1], P[2], P[3], q)) std::memcpy(P[3], q, sizeof q);
    // The base runs clockwise seen from above, from the first point.
    const int ordre[2][4] = {{0, 3, 2, 1}, {0, 1, 2, 3}};
    // For points (0,0), (4,0), (4,3), (0,3) the normal points up and the order becomes 0, 3, 2, 1.
    // A vertical plane falls in the same case through the tolerance.
    const int* o = ordre[n[2] > -tolC ? 0 : 1];
    // A negative height puts the picked points on top: with h = -2.5 and z = 0, corner 4 gets z =
    // 0 and corner 0 gets z = -2.5. The height is added along z, even on a sloping base.
    const bool haut = h > tolC;
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 3; j++) {
            const double v = P[o[k]][j], dz = j == 2 ? h : 0;
            c[3 * (haut ? k : k + 4) + j] = v;
            c[3 * (haut ? k + 4 : k) + j] = v + dz;
        }
    double base[12];
    // The test takes the picked side, which is the lower one for a positive height and the upper
    // one otherwise.
    std::memcpy(base, c + (haut ? 0 : 12), sizeof base);
    int convexe = 0, plane = 0;
    test_pg_convexe_plane(4, base, &convexe, &plane);
    return convexe && plane ? 0 : ERR_CONCAVE;
}

// Recomputes the block from its history, so it serves creation, modification and replay alike. A
// failure after the history test goes through a_exis, and success ends with e_exis.
int exec_bloc_4_pointsgeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int plan = l_plan(ind);
    double h = 0;
    l_dou_his(0, &h, ind);
    int balt = 0;
    l_mod_his(1, &balt, ind);
    double P[4][3] = {};
    int r = 0;
    for (int i = 0; i < 4 && !r; i++) {
        TRIPLET t;
        l_tri_his(i, &t, ind);
        // The point is found again from the elements it refers to, so the block follows them when
        // they move.
        r = point_reference_geo(plan, t, P[i]);
        if (!r && decode_modalt(i, balt)) P[i][2] = t.pt[2];
    }
    double c[24];
    if (!r) r = coins_bloc_4_points(P, h, c);
    if (r) {
        a_exis(ind);
        return r;
    }
    // The record is reused when it has the plain block shape; otherwise a new one is built from
    // corners on the heap.
    if (!reecrit_coins_bloc(c, ind)) {
        auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
        if (!coins) {
            a_exis(ind);
            return 8;
        }
        std::memcpy(coins, c, sizeof c);
        // The call takes over coins whether it succeeds or fails, so they must not be freed here.
        if ((r = ecrit_specifiques_aretes_faces(coins, ind))) {
            a_exis(ind);
            return r;
        }
    }
    e_util(ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Non-zero means success here, unlike the writers above. The height is read only if the general
// settings were.
int affecte_state_bloc_4_points(int ind)
{
    const int r = affecte_state_generales(ind);
    if (r) l_dou_his(0, &rstate[RS_HAUTEUR_BLOC_DEPART], ind);
    return r;
}

// Writes the height to the history alone; the corners change at the next replay.
int reinjecte_state_bloc_4_points(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    if (r) e_dou_his(0, rstate[RS_HAUTEUR_BLOC_DEPART], ind);
    return r;
}
