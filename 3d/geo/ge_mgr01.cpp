// The group manipulation command (an array of the selection kept as one group element), the
// writing of that element, the decomposition of group elements, and the boxes of elements.
#include "ge_man.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_maj_svc.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bdd.h"
#include "ge_pla.h"
#include "gr_gfx.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Builds an array of the selected elements as one group element, breaks such groups into separate
// elements, and computes bounding boxes. manipulation_groupe draws the box of the selection,
// obtains the plane and three frame points, has ecrit_manipulation_groupe record them with the
// source list in a new element, then calls exec_manipulation_groupe on it. decompose_groupe goes
// the other way, copying a group's contents out before deleting it. Both work on the elements
// marked by l_manip, need test_manip to succeed first, and remove what they added when a step
// fails.
constexpr int PANEL_GROUPE = 200, NOFO_GROUPE = 570, NOFO_EXEC_GROUPE = 571, TYPE_GROUPE = 50;

void affiche_erreur(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

// box holds the minima in 0 to 2 and the maxima in 3 to 5. It can only grow here, so a fresh box
// must start at infiniC and -infiniC.
void etend(double* box, const double* p)
{
    for (int k = 0; k < 3; ++k) {
        box[k] = minimum(box[k], p[k]);
        box[3 + k] = maximum(box[3 + k], p[k]);
    }
}

void redessine_tout()
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        redessine_c(ordfen[k], 1);
}

// A frame point as the dialogue left it; a reference that names no element is MAXELT_gen (the
// first free number would name the group element itself once written).
TRIPLET point_cadre(int p0, int m0, int p1, int m1, const double* pt)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0 < 0 ? MAXELT_gen : p0;
    t.m0 = m0;
    t.p1 = p1 < 0 ? MAXELT_gen : p1;
    t.m1 = m1;
    memcpy(t.pt, pt, sizeof t.pt);
    return t;
}

// The three frame points: 0 when given, else the answer that ended the dialogue.
int demande_cadre(int* nplan, TRIPLET* t)
{
    for (;;) {
        int p[8], m[8], f1 = 0, pplan = 0, modf = 0, sortie = 0;
        double ori[3], pt[3][3];
        // -1 marks a reference the dialogue does not fill, which point_cadre turns into
        // MAXELT_gen. The reset sits inside the loop, so a RETOUR starts again without the earlier
        // references.
        for (int k = 0; k < 8; ++k)
            p[k] = -1, m[k] = 0;
        const int r = moniteur_base_plan3points(0, 0, nplan, &f1, 12, 1141, 1142, &p[0], &p[1], &p[2], &p[3], &p[4],
                                                &p[5], &p[6], &p[7], &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6],
                                                &m[7], &pplan, &modf, ori, pt[0], pt[1], pt[2], &sortie);
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        for (int k = 0; k < 3; ++k)
            t[k] = point_cadre(p[2 * k + 2], m[2 * k + 2], p[2 * k + 3], m[2 * k + 3], pt[k]);
        return 0;
    }
}

}  // namespace

// Extends box by one element without initialising it, so calls can be chained over a selection.
// The return is 0 in every case; an element whose values cannot be reached leaves box as it was.
int calcul_boite_elt(int ind, double* box)
{
    int32_t nb = 0;
    double* f = nullptr;
    if (!l_adrfca(3, &nb, &f, ind) || !f || nb < 1)
        return 0;
    const int type = l_type(ind);
    // An arc counts as its whole circle, so the box may be larger than the arc: centre 10,10 and
    // radius 5 give 5 to 15 on both axes. The height comes from the centre alone.
    if ((type == 3 || type == 6) && nb >= 3) {
        const double* c = f + 6;
        const double r = std::hypot(f[0] - c[0], f[1] - c[1]);
        const double a[3] = {c[0] - r, c[1] - r, c[2]}, b[3] = {c[0] + r, c[1] + r, c[2]};
        etend(box, a);
        etend(box, b);
    } else if (type == 1 || nb < 2) {
        etend(box, f);
    } else {
        etend(box, f);
        etend(box, f + 3);
    }
    return 0;
}

int trace_boite(int nplan, int couleur, const double* box)
{
    sysattribut_tracer_couleur(couleur);
    const double c[4][2] = {{box[0], box[1]}, {box[3], box[1]}, {box[3], box[4]}, {box[0], box[4]}};
    char vide[1] = "";
    for (int k = 0; k < 4; ++k) {
        double seg[9] = {c[k][0], c[k][1], box[2], c[(k + 1) % 4][0], c[(k + 1) % 4][1], box[2], 0, 0, 0};
        plelement(2, 0, nplan, seg, vide);
    }
    return 0;
}

int raj_boite(double ang, const double* centre, double* box)
{
    // Two corners carry the lowest z and two the highest, so these four points keep the height
    // range while the turn changes x and y.
    double coins[12] = {box[0], box[1], box[2], box[0], box[4], box[2],
                        box[3], box[4], box[5], box[3], box[1], box[5]};
    for (int k = 0; k < 4; ++k)
        rotat2d(centre, ang, 1, coins + 3 * k);
    // The corners are already copied, so box can be emptied and rebuilt around them. A box of 0 to
    // 2 by 0 to 1, given a quarter turn counter-clockwise about the origin, becomes -1 to 0 by 0
    // to 2.
    for (int k = 0; k < 3; ++k) {
        box[k] = infiniC;
        box[3 + k] = -infiniC;
    }
    for (int k = 0; k < 4; ++k)
        etend(box, coins + 3 * k);
    return 0;
}

int ecrit_manipulation_groupe(int nplan, int n, const int* liste, TRIPLET t0, TRIPLET t1, TRIPLET t2, int* noelt)
{
    *noelt = MAXELT_gen;
    const int g = aj_bdd_elt();
    if (g < 1)
        return 6;
    // All the room is obtained before anything is written, so a failure has just the new element
    // to delete, and *noelt stays at MAXELT_gen.
    if (!cre_his(g) || !all_ent_his(3, g) || !all_dou_his(3, g) || !all_pnt_his(n, g) || !all_tri_his(3, g)) {
        sup_bdd_elt(g);
        return 6;
    }
    // Array mode and orientation switch share one integer: mode 2 with the orientation kept gives
    // 4612.
    e_ent_his(0, 4600 + istate[IS_MODE_RESEAU] + 10 * (bstate[BS_RESEAU_GARDE_ORIENTATION] ? 1 : 0), g);
    e_ent_his(1, NOFO_EXEC_GROUPE, g);
    e_ent_his(2, 3, g);
    for (int k = 0; k < 3; ++k)
        e_dou_his(k, rstate[RS_RESEAU_X + k], g);
    for (int i = 0; i < n; ++i)
        e_pnt_his(i, liste[i], g);
    e_tri_his(0, t0, g);
    e_tri_his(1, t1, g);
    e_tri_his(2, t2, g);
    e_type(TYPE_GROUPE, g);
    e_plan(nplan, g);
    e_couche(istate[IS_COUCHE], g);
    e_color(istate[IS_COULEUR], g);
    e_trait(istate[IS_TRAIT], g);
    if (n > 0) {
        e_groupe(l_groupe(liste[0]), g);
        e_ngda(l_ngda(liste[0]), g);
    }
    e_stock(g);
    *noelt = g;
    return 0;
}

int manipulation_groupe(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip(&fen, &dernier, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (recup_fenetre_ref() == 0)
        affecte_fenetre_ref(fen);
    if (!panel_ouvert_ref(PANEL_GROUPE)) {
        affiche_panel_ref(PANEL_GROUPE);
        int suite = 0;
        maj_state_manipulation(2, 216, istate[IS_MODE_RESEAU], 0, nullptr, 0, &suite);
    }
    double box[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int e = 4; !fin_elt(e); ++e)
        if (l_manip(e) && valid_elt(e))
            calcul_boite_elt(e, box);
    trace_boite(istate[IS_PLAN_ACTIF], istate[IS_COULEUR], box);
    int nplan = istate[IS_PLAN_ACTIF];
    TRIPLET t[3];
    int r = demande_cadre(&nplan, t);
    if (r == 0) {
        sauv_bdd_dmoins(0, 0);
        istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
        // The sources are listed before the group element is created, so neither it nor its copies
        // can end up among its own sources.
        std::vector<int> liste;
        for (int e = 4; e <= dernier; ++e)
            if (l_manip(e) && valid_elt(e))
                liste.push_back(e);
        if (!liste.empty()) {
            int g = MAXELT_gen;
            int err = ecrit_manipulation_groupe(nplan, (int)liste.size(), liste.data(), t[0], t[1], t[2], &g);
            if (err == 0)
                err = exec_manipulation_groupe(nofo, g);
            if (err == 0) {
                prep_dmoins(nofo, 198, 0, 0);
                redessine_tout();
            } else {
                // Elements from g onwards were added by this command, so deleting to the end
                // removes the group and whatever its execution produced. If the writing itself
                // failed, g is still MAXELT_gen and there is nothing to delete.
                if (g < MAXELT_gen)
                    for (int e = g; !fin_elt(e); ++e)
                        sup_bdd_elt(e);
                affiche_erreur(err);
            }
        }
        sup_elts_manipes(recup_fenetre_ref(), 0);
        nofo_select = 0;
    }
    if (r == ANNULE)
        r = 0;
    // The panel stays open only when the dialogue was ended by the number NOFO_GROUPE.
    if (r != NOFO_GROUPE)
        supprime_panel_ref(PANEL_GROUPE);
    allumefctm(nofo, 15);
    return r;
}

int decompose_groupe(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip(&fen, &dernier, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    sauv_bdd_dmoins(0, 0);
    istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
    const int premier = dernier_elt() + 1;
    // The groups broken so far, brought back when a later one fails.
    std::vector<int> casses;
    int err = 0;
    for (int g = 12; g <= dernier && err == 0; ++g) {
        if (!l_manip(g) || !valid_elt(g) || l_type(g) != TYPE_GROUPE)
            continue;
        const int n = tes_grp(g);
        for (int i = 0; i < n && err == 0; ++i) {
            const int e = aj_cpy_grp_elt(i, g);
            if (e < 1)
                err = 6;
            else
                traitebdddra(e);
        }
        if (err == 0) {
            // The group goes only after all its elements have been copied, since aj_cpy_grp_elt
            // reads them from g.
            sup_bdd_elt(g);
            casses.push_back(g);
        }
    }
    if (err == 0) {
        prep_dmoins(0, 198, 0, 0);
    } else {
        affiche_erreur(err);
        // The copies of all groups go, not just those of the failing one. If group 20 was broken
        // and group 30 then fails, 20 is recovered from casses, while 30 was never deleted and
        // needs nothing.
        for (int e = premier; !fin_elt(e); ++e)
            sup_bdd_elt(e);
        for (int g : casses)
            recup_bdd_elt(g);
    }
    redessine_tout();
    sup_elts_manipes(recup_fenetre_ref(), 0);
    nofo_select = 0;
    allumefctm(nofo, 15);
    return 0;
}
