// The offset curve command: a curve picked, the signed distance, mode and tolerance from the
// panel; the offset element's history, re-execution from its base curve and panel transfers.
#include "zvco.h"
#include "co_int.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_cnv.h"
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
#include "bd_pla.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_pan.h"
#include "io_fmn.h"

namespace {

// What the dialogue hands on to the command. After demande_courbe returns 0, d is positive and
// beyond tolC, and cote alone carries the sign: 0 for a positive panel distance, 1 for a negative
// one.
struct Choix {
    int fen = 0, courbe = 0, cote = 0;
    double d = 0;
};

// The base curve and the side (0), or the answer that ends the dialogue.
int demande_courbe(Choix& c)
{
    for (;;) {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = 0;
        double x = 0, y = 0;
        init_mask_flying_enculator(0, 0, 60, 0, 0, 0);
        const int r = entreed(7, 4, &m, &c.fen, &x, &y);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r != 0) return r;
        int type = 0, elt = 0, ext = 0;
        if (c.fen <= 0 || search_3d_c(1, x, y, 60, 4, c.fen, &type, &elt, &ext) <= 0) continue;
        // The panel value is read again after each pick, so a refused distance can be changed
        // before the next one. A panel value of -5 gives cote 1 and d 5; a value within tolC of
        // zero names no side, so message 266 is shown and the pick starts over.
        c.d = rstate[RS_DISTANCE_PARALLELE];
        if (c.d > tolC) {
            c.cote = 0;
        } else if (c.d < -tolC) {
            c.cote = 1;
            c.d = -c.d;
        } else {
            dispe(266, 0, 1);
            continue;
        }
        c.courbe = elt;
        return 0;
    }
}

// The offset's arrays as the element's curve record: three doubles a pole (kind 3) when every
// weight is within tolC of 1, else weighted (kind 4). Takes over and frees the offset's arrays.
int en_courbe(double* p, int np, int deg, double* k, int nk, COURBE* c)
{
    bool poids_un = true;
    for (int i = 0; i < np && poids_un; i++) poids_un = std::fabs(p[4 * i + 3] - 1) <= tolC;
    c->rat = poids_un ? 0 : 1;
    c->cas = poids_un ? 3 : 4;
    c->nbp = np, c->deg = deg, c->nbn = nk;
    // The knots are allocated only once the poles are. A failure of either gives -12010 and still
    // reaches the two frees below, so the caller must not use or free p and k after this call,
    // whatever it returns.
    int r = alloue_adpts_cou(np, c->rat, &c->adrpts) && alloue_adnod_cou(nk, &c->adrnod) ? 0 : -12010;
    if (r == 0) {
        const int dim = 3 + c->rat;
        // The offset's poles are always 4 doubles apart, the record's 3 or 4. With rat 0, pole 2
        // is copied from p + 8 to adrpts + 6 and its weight, within tolC of 1, is left behind.
        for (int i = 0; i < np; i++) std::memcpy(c->adrpts + dim * i, p + 4 * i, dim * sizeof(double));
        std::memcpy(c->adrnod, k, nk * sizeof(double));
    }
    libere_reels_co(p, 4 * size_t(np));
    libere_reels_co(k, size_t(nk));
    return r;
}

}  // namespace

// Writes the history that exec_courbe_parallele rebuilds from, so the slots of the two must agree:
// base curve and side in entry 0, distance in real 1 of that entry, tolerance in value 6, mode in
// integer 3. The distance is stored without a sign, its side apart. *element is passed to the
// opening as it comes in and may be set by the closing.
int ecrit_courbe_parallele(int nouveau, int trait, int couche, int couleur, int segments, int plan, int mode,
                           double r16, int courbe, int cote, double tolerance, double distance, double r23,
                           int* element)
{
    int supprime = 0, err = 0;
    ouvre_ecriture_co(nouveau, *element, &supprime);
    e_poihys(0, 0, courbe);
    e_modhys(0, 0, cote);
    e_rhys(0, 0, r16, &err);
    if (!err) e_rhys(0, 1, distance, &err);
    if (err) return -1620;
    e_vhys(6, tolerance, &err);
    if (!err) e_vhys(10, r23, &err);
    if (err) return -1660;
    const int32_t ent[4] = {20301, 20301, 1, mode};
    for (int i = 0; i < 4; i++) {
        e_lhys(i, ent[i], &err);
        if (err) return -1610;
    }
    const int r = ferme_ecriture_co(nouveau, supprime, 103, trait, couche, couleur, segments, element);
    // The plane goes on last because the element's number is settled only when ferme_ecriture_co
    // has succeeded.
    if (r == 0) e_plan(plan, *element);
    return r;
}

// Rebuilds the offset from the element's history and its base curve. The history must be current
// on entry, else 119. Its values are copied into locals first, before the base curve is loaded by
// litout_elt and the element itself by litact_elt.
int exec_courbe_parallele(int, int element)
{
    if (!test_hys()) return 119;
    int err = 0, erreur = 0;
    const int courbe = std::abs(l_poihys(0, 0));
    const int cote = l_modhys(0, 0);
    int32_t mode = 0;
    double tol = 0, d = 0;
    l_lhys(3, &mode, &err);
    l_vhys(6, &tol, &err);
    l_rhys(0, 1, &d, &err);
    if (courbe >= MAXELT_gen) erreur = -1641;
    // The sampling moves a point by d times (-Dy, Dx). For a tangent (1, 0) and d 5 that is (0,
    // 5), to the left of the curve; side 1 turns it into (0, -5), to the right.
    if (cote != 0) d = -d;
    double fca[9] = {};
    int plan_base = 0;
    COURBE base;
    init_courbe(&base);
    if (!erreur) {
        if (litout_elt(courbe) != 1) erreur = 158;
        if (!erreur) {
            l_fca(fca);
            plan_base = l_plan(courbe);
            if (!l_struct_courbe(&base, courbe) || !base.adrpts) erreur = 158;
        }
    }
    const int supprime = litact_elt(element, &err) == 1;
    if (!erreur && err) erreur = err;
    // Up to here the element's own curve is untouched, so a bad reference or an unreadable base
    // leaves its record as it was.
    if (erreur) return erreur;
    COURBE ancienne;
    init_courbe(&ancienne);
    // nb is the one value carried over from the old record, and it has to be read before sup_cou
    // removes that record. It is 0 when the element has no curve yet.
    const int nb = l_struct_courbe(&ancienne, element) ? ancienne.nb : 0;
    sup_cou(element);
    cre_cou(element);
    int e_proj = 0;
    const int proj = validite_projection(l_plan(element), plan_base, &e_proj);
    erreur = e_proj;
    COURBE k;
    init_courbe(&k);
    if (!erreur) {
        double *p = nullptr, *u = nullptr;
        int np = 0, deg = 0, nk = 0, genre = 0;
        // The homogeneous argument is 1, so the poles come back as 4 doubles each, which en_courbe
        // relies on both to read the weights and to free the array.
        erreur = offset_courbe_mem(base.adrpts, base.nbp, base.deg, base.adrnod, base.nbn, base.cas, proj, 1, mode, d,
                                   tol, &p, &np, &deg, &u, &nk, &genre);
        if (!erreur) erreur = en_courbe(p, np, deg, u, nk, &k);
    }
    if (!erreur) {
        k.nb = nb;
        // The type follows the form en_courbe chose: cas 3 gives 102, cas 4 gives 103. A rebuild
        // can therefore change the element's type when the weights change.
        e_type(99 + k.cas, element);
        if (!e_struct_courbe(&k, element)) erreur = 324;
    }
    if (erreur) {
        if (k.adrpts) desalloue_adpts_cou(k.nbp, k.rat, k.adrpts);
        if (k.adrnod) desalloue_adnod_cou(k.nbn, k.adrnod);
        a_bite();
    } else {
        cal_max_min_liste_points(k.nbp, k.adrpts, k.rat, fca);
        e_fca(fca);
        e_bite();
    }
    // The element is written after a failure too, and a write error is reported only when there is
    // no earlier one to hide.
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(element);
    return erreur;
}

// Shared by creation and modification: element equal to MAXELT_gen asks for a new one, any other
// number is rewritten in place. Once a curve is picked the result is code, whether the offset
// worked or not, since conclut_commande_co has been given the error.
int courbe_parallele_moni(int code, int element)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    // The panel of the values the command takes, where it has one.
    affiche_panel_nofo(code);
    Choix c;
    int r = demande_courbe(c);
    if (r == 0) {
        int plan = 0;
        caracteristiques_plan_fenetre(&c.fen, &plan);
        const bool nouveau = element == MAXELT_gen;
        const bool sauve = prepare_modification_co(nouveau, c.fen, element);
        dispm(134, 0);
        brkkbd();
        int e = element;
        r = ecrit_courbe_parallele(nouveau, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_NB_COURBES], plan, istate[IS_DECOMPOSITION] - 1,
                                   rstate[RS_TOLERANCE_COURBE], c.courbe, c.cote, rstate[RS_COEFF_CONICITE], c.d, rstate[RS_FLECHE_LISSAGE], &e);
        if (r == 0) r = exec_courbe_parallele(code, e);
        // A failure removes only the element this run made; the piece keeps everything else.
        conclut_commande_co(code, r, nouveau, sauve, c.fen, element, e);
        // Drawing runs from e to the end of the element table, not just e itself.
        if (r == 0)
            for (int i = e; !fin_elt(i); i++) pleltgeo_c(c.fen, i, 0, 0);
        r = code;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int cree_courbe_parallele(int code, int) { return courbe_parallele_moni(code, MAXELT_gen); }

int courbe_parallele_modif(int code, int element)
{
    // The state has to be filled from the element before the panels are shown again, or they would
    // show the values of the last command.
    affecte_state_courbe_parallele(element);
    reaffiche_panels_complets();
    return courbe_parallele_moni(code, element);
}

// The panel shows the distance signed by its side, so that an unchanged distance keeps it.
int affecte_state_courbe_parallele(int element)
{
    const int r = affecte_state_generales(element);
    TRIPLET t;
    // Entry 0 as ecrit_courbe_parallele wrote it: pt[0] the first real, pt[1] the distance, m0 the
    // side. Side 1 with distance 5 shows as -5.
    if (l_tri_his(0, &t, element)) {
        rstate[RS_TOLERANCE_COURBE] = t.pt[0];
        rstate[RS_DISTANCE_PARALLELE] = t.m0 != 0 ? -t.pt[1] : t.pt[1];
    }
    l_dou_his(6, &rstate[RS_COEFF_CONICITE], element);
    l_dou_his(10, &rstate[RS_FLECHE_LISSAGE], element);
    return r;
}

// The signed panel distance back as a positive distance and its side.
int reinjecte_state_courbe_parallele(int element)
{
    const int r = reinjecte_state_generales_elt(element);
    if (r == 0) return r;
    TRIPLET t;
    if (l_tri_his(0, &t, element)) {
        t.pt[0] = rstate[RS_TOLERANCE_COURBE];
        t.pt[1] = std::fabs(rstate[RS_DISTANCE_PARALLELE]);
        t.m0 = rstate[RS_DISTANCE_PARALLELE] < 0 ? 1 : 0;
        e_tri_his(0, t, element);
    }
    e_dou_his(6, rstate[RS_COEFF_CONICITE], element);
    e_dou_his(10, rstate[RS_FLECHE_LISSAGE], element);
    return r;
}
