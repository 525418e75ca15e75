// Programming interface: the element and trajectory search at a point, the reference picks and
// the common point.
#include "ag_dia.h"
#include "ba_mon.h"

#include "ba_trc.h"
#include "zvco.h"
#include "zvsu.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_uti.h"

// Runs the interface's picks: a search at a given point, a monitored pick of a reference, and the
// input of a common point. Apart from the plain type test agt_elt_illimite, an entry point resets
// the caller's AGT_RECHERCHE with init_recherche, takes its options from the shared bufi slots,
// runs the search or the input, and calls ag_raz_buffers last. The options must therefore be in
// bufi before the call. The element search and the reference pick share regle_extremite, so both
// give end indicators by the same rule.
int agt_elt_illimite(int elt)
{
    switch (l_type(elt)) {
    case 5:
    case 6:
    case 9:
    case 19:
    case 66:
        return 1;
    }
    return 0;
}

// typdef, trouve, valid and pt are the caller's.
int init_recherche(AGT_RECHERCHE* r)
{
    // MAXELT_gen stands for no element; pick_reference compares pos1 with it after the monitor, so
    // this reset must come first.
    r->pos1 = r->pos2 = MAXELT_gen;
    r->typ1 = r->typ2 = 0;
    r->ext1 = r->ext2 = 0;
    r->npl1 = r->npl2 = 0;
    r->sup1 = r->sup2 = 0;
    r->cact = 0;
    r->nbelt = 0;
    return 0;
}

namespace {

// With a search mode, an element that is not a block keeps the end indicator 2 and any other
// becomes 1.
void regle_extremite(int mode, int type, int* ext)
{
    // With mode 0, or a type from 200 to 202, the indicator stays as the search gave it. With mode
    // 1, type 5 turns 0 into 1, while type 201 keeps 0.
    if (mode != 0 && (type < 200 || type > 202) && *ext != 2)
        *ext = 1;
}

// The plane of an element, 0 for a number that names none.
int plan_elt(int elt) { return fin_elt(elt) ? 0 : l_plan(elt); }

int recherche_elements(int fen, double x, double y, AGT_RECHERCHE* r)
{
    const int mode = bufi[5];
    int n;
    // bufi[6] chooses between the search for one element and the search that can also fill the
    // second half of the record.
    if (bufi[6] == 0)
        n = search_3d_c(mode, x, y, bufi[2], bufi[3], fen, &r->typ1, &r->pos1, &r->ext1);
    else
        n = search2_3d_c(mode, x, y, bufi[2], bufi[3], fen, &r->typ1, &r->typ2, &r->pos1, &r->pos2, &r->ext1,
                         &r->ext2);
    // The current layer is recorded even when nothing is found.
    r->cact = istate[IS_COUCHE];
    if (n == 2) {
        r->npl1 = plan_elt(r->pos1);
        r->npl2 = plan_elt(r->pos2);
        regle_extremite(mode, r->typ2, &r->ext2);
        regle_extremite(mode, r->typ1, &r->ext1);
    } else if (n == 1) {
        r->npl1 = plan_elt(r->pos1);
        regle_extremite(mode, r->typ1, &r->ext1);
        // The two-element search receives the address of pos2, so with a single hit pos2 is put
        // back to no element.
        r->pos2 = MAXELT_gen;
    }
    return n;
}

int recherche_trajectoires(int fen, double x, double y, AGT_RECHERCHE* r)
{
    // Trajectory results have their own limits as empty values, so MAXELT_gen from init_recherche
    // is not the value to test here.
    r->pos1 = MAXPRO_gen;
    r->pos2 = MAXTRA_gen;
    int n = seatra(0, bufi[5], x, y, bufi[2], 0, fen, &r->pos1, &r->ext1, &r->typ1, &r->typ2, &r->pos2, &r->ext2);
    // ext1 is no end indicator here: together with pos1 it gives l_polab_pro the element whose
    // plane goes to npl2. npl1 and cact keep their reset values.
    if (n != 0)
        r->npl2 = plan_elt(l_polab_pro(r->ext1, r->pos1));
    return n;
}

// The reference monitor with the pick mask armed around it: mode 0 an element, 1 an element or a
// free point; the request, when there is one, receives the window, the input mode and the point.
int pick_reference(int mode, AGT_ENTREE* e, AGT_RECHERCHE* r)
{
    const int message = bufi[0] ? bufi[0] : 2;
    const int groupe = bufi[1], nofo = bufi[2], recherche = bufi[5];
    PARAM_MIRE mire;
    init_param_mire(&mire);
    // Without a request, a local cursor record with default settings serves for the call.
    PARAM_MIRE* m = e ? &e->mire : &mire;
    int fen = 0, iclav = 0, drapeau = 0;
    int pos2 = 0, profil = 0, cycle = 0, typ2 = 0, ext2 = 0;
    double point[3] = {0, 0, 0};
    init_mask_flying_enculator(bufi[9], 0, nofo, -1, 0, 0);
    int res = moni_elt_refnew_general(mode, message, groupe, nofo, m, &fen, point, &iclav, &r->pos1, &pos2,
                                      &profil, &cycle, &r->typ1, &typ2, &r->ext1, &ext2, &r->sup1, &drapeau);
    // The mask is removed before res is tested, so a refused or abandoned input does not leave it
    // armed.
    annule_mask_flying_enculator();
    // The request gets the window, key and point whatever res is; the record's plane and layer are
    // filled only when res is 0.
    if (e) {
        e->fen = fen;
        e->iclav = iclav;
        e->xut = point[0];
        e->yut = point[1];
    }
    if (res == 0) {
        r->cact = istate[IS_COUCHE];
        // A free point leaves pos1 at MAXELT_gen, so npl1 stays 0 and no end rule applies.
        if (r->pos1 != MAXELT_gen && !fin_elt(r->pos1)) {
            r->npl1 = l_plan(r->pos1);
            regle_extremite(recherche, r->typ1, &r->ext1);
        }
    }
    ag_raz_buffers();
    return res;
}

}  // namespace

// bufi[7] at 0 searches elements, any other value trajectories. The result is the number found by
// the search.
int agt_recherche(int fen, double x, double y, AGT_RECHERCHE* r)
{
    init_recherche(r);
    int n = bufi[7] == 0 ? recherche_elements(fen, x, y, r) : recherche_trajectoires(fen, x, y, r);
    ag_raz_buffers();
    return n;
}

int agt_elt_reference(AGT_RECHERCHE* r)
{
    init_recherche(r);
    return pick_reference(0, nullptr, r);
}

int agt_ref_volee_ret(AGT_ENTREE* e, AGT_RECHERCHE* r)
{
    init_recherche(r);
    init_entrees(e);
    return pick_reference(1, e, r);
}

int agt_point_commun(AGT_RECHERCHE* r)
{
    init_recherche(r);
    const int message = bufi[0] ? bufi[0] : 2;
    const int groupe = bufi[1], mode = bufi[5];
    // A zero in bufi[8] means no starting element, so element 0 cannot be passed as one.
    const int debut = bufi[8] ? bufi[8] : MAXELT_gen;
    init_mask_flying_enculator(bufi[9], 1, 0, bufi[5], bufi[8], 1);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 0;
    int fen = 0, iclav = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    int res = entreedvnm(message, groupe, &mire, &fen, &x, &y, valeurs, &iclav);
    annule_mask_flying_enculator();
    if (res == 0) {
        r->cact = istate[IS_COUCHE];
        r->npl1 = -1;
        // The outcome of the calculation goes to r->valid, while the function returns only the
        // result of the input. A caller must test both.
        r->valid = point_commun(mode, fen, debut, x, y, iclav, valeurs, r->pt, &r->trouve, &r->npl1, &r->pos1,
                                &r->ext1, &r->pos2, &r->ext2, &r->typdef, &r->nbelt);
        if (r->valid) {
            if (r->nbelt != 0)
                r->typ1 = l_type(r->pos1);
            // nbelt says how many positions count: 0 leaves both types at 0, 1 sets typ1, 2 sets
            // both, the second element taking the plane found for the first.
            if (r->nbelt == 2) {
                r->typ2 = l_type(r->pos2);
                r->npl2 = r->npl1;
            }
        }
    }
    ag_raz_buffers();
    return res;
}
