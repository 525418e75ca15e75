// The break command: a line or an arc cut at a point into two pieces derived from it.
#include "ge_man11.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int TYPDEF_CASSE = 3380, NOFO_EXEC_CASSE = 256, UNDO_CASSE = 153;
constexpr int FIN_PICKS = 99;

bool sans_elt(int e) { return e < 0 || e >= MAXELT_gen; }

// The break point of a record, in the piece's plane; 0 or the error.
int point_de_casse(int typdef, int plan, TRIPLET& t, double* P)
{
    switch (typdef - TYPDEF_CASSE) {
    case 0:
        if (sans_elt(t.p1)) {
            std::memcpy(P, t.pt, 3 * sizeof(double));
            return 0;
        }
        // The designated point of p1 itself (an end, a middle or a centre).
        return point_extrem1elt(1, plan, t.p1, &t.m1, P);
    case 1: {
        const double a = t.pt[1] * piC / 180;
        P[0] = t.pt[0] * std::cos(a);
        P[1] = t.pt[0] * std::sin(a);
        P[2] = t.pt[2];
        return 0;
    }
    case 2:
        if (sans_elt(t.p1))
            return 158;
        if (l_type(t.p1) == 1)
            return point_extrem1elt(1, plan, t.p1, &t.m1, P);
        return point_inter2elts(1, plan, t.p0, &t.m0, t.p1, &t.m1, P);
    default:
        return -30003;
    }
}

int sens_elt(int e) { return l_sarc(e) ? -1 : 1; }

// The working state of one run.
struct PICKS_CASSE {
    int nofo = 0, inter = 0, fen = 0;
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0, plan = -1, variante = 0, type_digit = 0, sens = 1;
    double elt[9] = {0}, pt[3] = {0};
    int pile[4] = {0}, np = 0;
    PARAM_MIRE mire{};
};

int depile(PICKS_CASSE& d) { return d.np > 0 ? d.pile[--d.np] : 1; }

// Step 1: the line or the arc. The next step (0 to leave).
int etape_element(PICKS_CASSE& d)
{
    d.mire.t = 100;
    d.mire.fen = d.plan;
    int fen = 0;
    double x = 0, y = 0;
    if (!clic_etape_geo(d, 1, 3, 1, 0, 1, 2, &fen, &x, &y, [](PICKS_CASSE&) {}))
        return d.inter ? 0 : 1;
    double pt[3] = {0, 0, 0};
    int plan = -1, a = -1, ma = 0, b = -1, mb = 0, type = 0, nb = 0;
    point_digit(1, 3, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type, &nb);
    if (nb != 1 || sans_elt(a))
        return 1;
    const int t = l_type(a);
    if (t != 2 && t != 3) {
        dispe(71, 0, 0);
        return 1;
    }
    d.mire.fen = plan;
    d.p0 = a;
    d.m0 = ma;
    d.type_digit = type;
    lit_fca9(d.elt, -1, a);
    d.plan = l_plan(a);
    d.sens = sens_elt(a);
    d.pile[d.np++] = 1;
    return 2;
}

// Step 2: the break point, typed or picked. The next step (0 to leave).
int etape_point(PICKS_CASSE& d)
{
    d.mire.t = 106;
    std::memcpy(d.mire.e1, d.elt, sizeof d.elt);
    d.mire.e2[0] = d.type_digit;
    d.mire.e2[1] = d.sens;
    init_mask_flying_enculator(d.nofo, 1, 0, -1, 0, 1);
    int fen = 0, nb = 0;
    double x = 0, y = 0, val[9] = {0};
    const int r = entreedvnm(229, 0, &d.mire, &fen, &x, &y, val, &nb);
    annule_mask_flying_enculator();
    if (r == RETOUR)
        return depile(d);
    if (r) {
        d.inter = r;
        return 0;
    }
    if (nb > 0) {
        if (nb != 2 && nb != 3) {
            dispe(253, 0, 0);
            return 2;
        }
        // Polar values are kept as typed; the re-execution converts them.
        d.variante = bstate[BS_POLAIRE] ? 1 : 0;
        d.pt[0] = val[0];
        d.pt[1] = val[1];
        d.pt[2] = nb == 3 ? val[2] : rstate[RS_ALTITUDE];
        d.p1 = -1, d.m1 = 0;
        d.fen = fen;
        d.pile[d.np++] = 2;
        return FIN_PICKS;
    }
    if (fen <= 0)
        return 2;
    // A free point takes the z of the element's start.
    const double z = rstate[RS_ALTITUDE];
    rstate[RS_ALTITUDE] = d.elt[2];
    double pt[3] = {0, 0, 0};
    int plan = d.plan, a = -1, ma = 0, b = -1, mb = 0, type = 0, n = 0;
    const int ok = point_digit(bstate[BS_ATTACHE], 0, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type, &n);
    rstate[RS_ALTITUDE] = z;
    if (ok) {
        d.variante = 0;
        std::memcpy(d.pt, pt, sizeof pt);
        d.p1 = sans_elt(a) ? -1 : a;
        d.m1 = sans_elt(a) ? 0 : ma;
    } else if (n == 1 && !sans_elt(a)) {
        d.variante = 2;
        d.p1 = a;
        d.m1 = ma;
        d.pt[0] = x, d.pt[1] = y, d.pt[2] = 0;
        // Its error is reported by the first re-execution.
        point_inter2eltspoint(np[fen], d.plan, d.p0, &d.m0, d.p1, &d.m1, d.pt);
    } else {
        return 2;
    }
    d.fen = fen;
    d.pile[d.np++] = 2;
    return FIN_PICKS;
}

// Both pieces written and computed; their first element in *premier (MAXELT_gen when none
// was added). 0 or the error.
int cree_morceaux(const PICKS_CASSE& d, int* premier)
{
    *premier = MAXELT_gen;
    double pt[3];
    std::memcpy(pt, d.pt, sizeof pt);
    for (int m = 0; m < 2; m++) {
        int n = MAXELT_gen;
        int err = ecrit_casse_elt(TYPDEF_CASSE + d.variante, d.plan, d.p0, d.p1, m, d.m0, d.m1, pt, &n);
        if (m == 0 && !sans_elt(n))
            *premier = n;
        if (!err)
            err = exec_casse_elt(NOFO_EXEC_CASSE, n);
        if (err)
            return err;
    }
    return 0;
}

}  // namespace

int ecrit_casse_elt(int typdef, int nplan, int p0, int p1, int m, int m0, int m1, double* pt, int* noelt)
{
    const int type = l_type(p0), couche = l_couche(p0), groupe = l_groupe(p0), couleur = l_color(p0),
              trait = l_trait(p0);
    if (!element_a_ecrire_geo(1, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n))
        return 8;
    all_ent_his(8, n);
    for (int i = 0; i < 8; i++)
        e_ent_his(i, 0, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_CASSE, n);
    e_ent_his(2, 1, n);
    all_tri_his(1, n);
    TRIPLET t;
    reference_geo(&t, p0, m0, p1, m1, pt);
    e_tri_his(0, t, n);
    all_mod_his(2, n);
    e_mod_his(0, m, n);
    e_mod_his(1, 0, n);
    e_plan(nplan, n);
    e_type(type, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_trait(trait, n);
    return 0;
}

int exec_casse_elt(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    const int plan = l_plan(ind);
    int typdef = 0, morceau = 0;
    l_ent_his(0, &typdef, ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    l_mod_his(0, &morceau, ind);
    t.p0 = std::abs(t.p0);
    t.p1 = std::abs(t.p1);
    double E[9] = {0}, P[3] = {0, 0, 0}, e1[9] = {0}, e2[9] = {0};
    int err = carac_ref_geo(plan, t.p0, t.m0, E);
    if (!err)
        err = point_de_casse(typdef, plan, t, P);
    if (err) {
        a_exis(ind);
        return err;
    }
    const int type = l_type(t.p0);
    err = coupe_elt(type, 1, sens_elt(t.p0), 0, P[0], P[1], E, e1, e2);
    // The cut of an arc takes either crossing of the line through the centre: only the one on
    // the ray towards the point is the break point.
    if (!err && type == 3 &&
        (e1[0] - E[6]) * (P[0] - E[6]) + (e1[1] - E[7]) * (P[1] - E[7]) <= 0)
        err = 100;
    if (err) {
        a_exis(ind);
        return err;
    }
    // coupe_elt gives the point-to-end part first.
    double* piece = morceau == 0 ? e2 : e1;
    if (type == 3)
        piece[8] = (piece[2] + piece[5]) / 2;
    e_tabfca(3, type == 3 ? 3 : 2, piece, ind);
    e_ngda(l_ngda(t.p0), ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int casse_elt(int nofo, int)
{
    const int mode = istate[IS_MODE_TRACE];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    PICKS_CASSE d;
    d.nofo = nofo;
    int etape = 1;
    while (etape != 0 && etape != FIN_PICKS)
        etape = etape == 1 ? etape_element(d) : etape_point(d);
    int r = d.inter;
    if (etape == FIN_PICKS) {
        int premier = MAXELT_gen;
        const int err = cree_morceaux(d, &premier);
        if (!err) {
            prep_dmoins(nofo, UNDO_CASSE, d.fen, premier);
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(d.fen, d.p0, 0, 0);
            istate[IS_MODE_TRACE] = mode;
            sup_bdd_elt(d.p0);
            pleltgeo_c(d.fen, premier, 0, 0);
            pleltgeo_c(d.fen, premier + 1, 0, 0);
        } else {
            if (!sans_elt(premier))
                supprime_crees_geo(premier);
            affiche_erreur_geo(err);
        }
        r = nofo;
    }
    istate[IS_MODE_TRACE] = mode;
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
