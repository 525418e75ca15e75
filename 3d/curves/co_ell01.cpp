// The ellipse command: a centre picked, semi-axes and angle from the panel, the exact ellipse
// as a rational quadratic of nine poles; its history, re-execution and panel transfers.
#include "zvco.h"
#include "co_int.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "ba_cnv.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_pan.h"

namespace {

// MAXELT_gen stands for "no element" in the history; exec_ellipse tests references against it.
int reference(int e) { return e < 0 ? MAXELT_gen : e; }

struct Centre {
    double pt[3] = {};
    int e1 = -1, e2 = -1, m1 = 0, m2 = 0;
};

// The centre picked (0), or the answer that ends the dialogue.
int demande_centre(int element, int* fen, int* plan, Centre& c)
{
    // Asks again after RETOUR or when no point is found; another non-zero answer goes back to the
    // caller.
    for (;;) {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = 0;
        int nv = 0;
        double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
        init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
        const int r = entreedvnm(90, 4, &m, fen, &x, &y, vals, &nv);
        // Cancelled straight after the entry and before any test, so no way out of the loop leaves
        // the mask set.
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r != 0) return r;
        // Reset on each round, so a failed attempt leaves no references behind.
        init_parametres_courbe(&c.e1, &c.e2, &c.m1, &c.m2);
        int trouve = 0, typdef = 0, nbelt = 0;
        if (!point_commun(bstate[BS_ATTACHE], *fen, element, x, y, nv, vals, c.pt, &trouve, plan, &c.e1, &c.m1, &c.e2, &c.m2,
                          &typdef, &nbelt) ||
            trouve == 0)
            continue;
        if (c.e1 == 0) c.e1 = -1;
        return 0;
    }
}

// The nine poles (weighted) of the ellipse of semi-axes a, b turned by th about its centre.
void poles_ellipse(double a, double b, double th, const double* centre, double* poles)
{
    // Even poles lie on the ellipse, odd ones at the corners of its enclosing rectangle. With a =
    // 2 and b = 1 the first arc has poles (2, 0), (2, 1), (0, 1). The last pole repeats the first
    // and closes the curve.
    const double x[9] = {a, a, 0, -a, -a, -a, 0, a, a}, y[9] = {0, b, b, b, 0, -b, -b, -b, 0};
    const double mat[9] = {std::cos(th), std::sin(th), 0, -std::sin(th), std::cos(th), 0, 0, 0, 1};
    for (int i = 0; i < 9; i++) {
        // The corner weight, the cosine of 45 degrees, makes the quadratic arcs exact: for a = 2
        // the middle of the first arc has X = (2 + 2.828) / 3.414 = 1.414, which is 2 cos 45.
        const double w = i % 2 ? std::sqrt(2.0) / 2 : 1.0;
        const double p[3] = {x[i], y[i], 0};
        double q[3];
        mat_coo(mat, p, q);
        // The centre is added before the weight is applied, since the poles are stored multiplied
        // by their weight. Added afterwards, it would move the corners too far.
        for (int k = 0; k < 3; k++) poles[4 * i + k] = w * (q[k] + centre[k]);
        poles[4 * i + 3] = w;
    }
}

}  // namespace

// Writes the history that exec_ellipse reads back: centre in slot 0, direction in slot 1,
// semi-axes in slot 2. A change of slot must be made there and in the two state transfers as well.
int ecrit_ellipse(int nouveau, int trait, int couche, int couleur, int segments, int plan, int modalt, double* centre,
                  double* direction, int e1, int e2, int e_dir, int m1, int m2, int m_dir, double a, double b,
                  int* element)
{
    int supprime = 0, err = 0;
    ouvre_ecriture_co(nouveau, *element, &supprime);
    if (!e_touthys(0, centre, reference(e1), reference(e2), m1, m2)) return -1640;
    if (!e_touthys(1, direction, reference(e_dir), MAXELT_gen, m_dir, 0)) return -1640;
    e_rhys(2, 0, a, &err);
    e_rhys(2, 1, b, &err);
    if (err) return -1620;
    const int32_t ent[3] = {20008, 20008, 3};
    for (int i = 0; i < 3; i++) {
        e_lhys(i, ent[i], &err);
        if (err) return -1610;
    }
    e_long(1, plan, &err);
    e_mhys(1, modalt);
    return ferme_ecriture_co(nouveau, supprime, 103, trait, couche, couleur, segments, element);
}

// Rebuilds the curve from the history alone, so it serves both a new ellipse and a later
// re-execution.
int exec_ellipse(int, int element)
{
    if (!test_hys()) return 119;
    int err = 0, erreur = 0;
    int32_t plan = 0;
    double a = 0, b = 0;
    l_long(1, &plan, &err);
    l_rhys(2, 0, &a, &err);
    l_rhys(2, 1, &b, &err);
    Centre c;
    if (!l_touthys(0, c.pt, &c.e1, &c.e2, &c.m1, &c.m2)) erreur = -1641;
    // Kept because the construction below may replace the point; it is put back if decode_modalt
    // asks for it.
    const double z = c.pt[2];
    c.e1 = std::abs(c.e1), c.e2 = std::abs(c.e2);
    // A second reference without a first one is inconsistent.
    if (!erreur && c.e2 < MAXELT_gen && c.e1 >= MAXELT_gen) erreur = -1651;
    double dir[3] = {1, 0, 0};
    int e_dir = 0, m_dir = 0, p1 = 0, m1 = 0;
    if (!erreur && !l_touthys(1, dir, &e_dir, &p1, &m_dir, &m1)) erreur = -1641;
    const int modalt = l_mhys(1);
    double th = 0;
    if (!erreur) {
        // Copies, because the calls receive addresses and the values read from the history must
        // not change.
        int a1 = c.m1, a2 = c.m2;
        // Two references give an intersection and one gives a point of that element; with none the
        // stored coordinates are used.
        if (c.e2 < MAXELT_gen)
            erreur = point_inter2elts(1, plan, c.e1, &a1, c.e2, &a2, c.pt);
        else if (c.e1 < MAXELT_gen)
            erreur = point_extrem1elt(1, plan, c.e1, &a1, c.pt);
    }
    if (!erreur) {
        double pt[3];
        // Works on a copy so that the centre cannot be altered by the direction calculation.
        std::memcpy(pt, c.pt, sizeof pt);
        erreur = calcul_vecteur(std::abs(e_dir), m_dir, plan, dir, pt);
        th = angle(dir[0], dir[1]);
        if (m_dir > 10) th += M_PI / 2;
    }
    if (decode_modalt(0, modalt)) c.pt[2] = z;
    const int supprime = litact_elt(element, &err) == 1;
    // Leaves before the old curve is removed. With erreur set the function goes on instead, and
    // the element ends up written without a curve.
    if (err && !erreur) return err;
    COURBE ancienne;
    init_courbe(&ancienne);
    // The segment count must be read before sup_cou removes the old curve, as the new one inherits
    // it.
    const int nb = l_struct_courbe(&ancienne, element) ? ancienne.nb : 0;
    sup_cou(element);
    COURBE k;
    init_courbe(&k);
    if (!erreur) {
        // Kind 4, a rational spline: 9 poles of degree 2 need 9 + 2 + 1 = 12 knots.
        k.cas = 4, k.rat = 1, k.nbp = 9, k.deg = 2, k.nbn = 12, k.nb = nb;
        if (!alloue_adpts_cou(9, 1, &k.adrpts) || !alloue_adnod_cou(12, &k.adrnod)) erreur = -12010;
    }
    if (!erreur) {
        poles_ellipse(a, b, th, c.pt, k.adrpts);
        // Doubled interior knots make four separate quadratic arcs, a quarter of the parameter
        // range each.
        const double u[12] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
        std::memcpy(k.adrnod, u, sizeof u);
        cre_cou(element);
        if (!e_struct_courbe(&k, element)) erreur = 324;
    }
    if (erreur) {
        // The arrays are freed here on failure alone; after a success they are left in place.
        if (k.adrpts) desalloue_adpts_cou(k.nbp, k.rat, k.adrpts);
        if (k.adrnod) desalloue_adnod_cou(k.nbn, k.adrnod);
        a_bite();
    } else {
        // The larger semi-axis is used in both directions, so the box holds at any angle: a = 3, b
        // = 1 at (10, 5) gives X 7 to 13 and Y 2 to 8. It can be wider than the ellipse.
        const double r = std::max(a, b);
        const double ext[6] = {c.pt[0] - r, c.pt[1] - r, c.pt[2], c.pt[0] + r, c.pt[1] + r, c.pt[2]};
        for (int i = 0; i < 6; i++) e_reel(i, ext[i], &err);
        e_bite();
    }
    // Written even after an error, and the first error is the one returned.
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(element);
    return erreur;
}

// Returns code after a success and 0 after a failed construction or ANNULE; other answers from the
// dialogue pass through.
int ellipsemoni(int code, int element)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    // The panel of the values the command takes, where it has one.
    affiche_panel_nofo(code);
    int fen = 0, plan = -1;
    Centre c;
    int r = demande_centre(element, &fen, &plan, c);
    if (r == 0) {
        // The panel holds the angle in degrees; the history stores it as a unit direction.
        const double a = rstate[RS_ELLIPSE_A], b = rstate[RS_ELLIPSE_B], th = rstate[RS_ELLIPSE_ANGLE] * M_PI / 180;
        double dir[3] = {std::cos(th), std::sin(th), 0};
        int plan_travail = 0;
        caracteristiques_plan_fenetre(&fen, &plan_travail);
        const bool nouveau = element == MAXELT_gen;
        const bool sauve = prepare_modification_co(nouveau, fen, element);
        int modalt = 0;
        encode_modalt(0, bstate[BS_ALTITUDE], &modalt);
        // A separate variable, because conclut_commande_co needs both the element given at the
        // start and the one written.
        int e = element;
        r = ecrit_ellipse(nouveau, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_NB_COURBES], plan_travail, modalt, c.pt, dir, c.e1,
                          c.e2, -1, c.m1, c.m2, 0, a, b, &e);
        if (r == 0) r = exec_ellipse(code, e);
        conclut_commande_co(code, r, nouveau, sauve, fen, element, e);
        if (r == 0) pleltgeo_c(fen, e, 0, 0);
        r = r == 0 ? code : 0;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int cree_ellipse(int code, int) { return ellipsemoni(code, MAXELT_gen); }

int ellipsemodif(int code, int element)
{
    // The element's own values go into the panel state first, since ellipsemoni reads its axes and
    // angle from there.
    affecte_state_ellipse(element);
    reaffiche_panels_complets();
    return ellipsemoni(code, element);
}

int affecte_state_ellipse(int element)
{
    const int r = affecte_state_generales(element);
    TRIPLET dir, axes;
    // A slot that cannot be read leaves the current panel value in place.
    if (l_tri_his(1, &dir, element)) rstate[RS_ELLIPSE_ANGLE] = angle(dir.pt[0], dir.pt[1]) * 180 / M_PI;
    if (l_tri_his(2, &axes, element)) rstate[RS_ELLIPSE_A] = axes.pt[0], rstate[RS_ELLIPSE_B] = axes.pt[1];
    return r;
}

int reinjecte_state_ellipse(int element)
{
    const int r = reinjecte_state_generales_elt(element);
    if (r == 0) return r;
    TRIPLET dir, axes;
    // Read before being written, so that whatever else the triplet holds is kept. This changes the
    // history; the poles follow when exec_ellipse runs.
    if (l_tri_his(1, &dir, element)) {
        const double th = rstate[RS_ELLIPSE_ANGLE] * M_PI / 180;
        dir.pt[0] = std::cos(th), dir.pt[1] = std::sin(th);
        e_tri_his(1, dir, element);
    }
    if (l_tri_his(2, &axes, element)) {
        axes.pt[0] = rstate[RS_ELLIPSE_A], axes.pt[1] = rstate[RS_ELLIPSE_B];
        e_tri_his(2, axes, element);
    }
    return r;
}
