// The first three point references of a record in the panel items of the modification dialogue,
// the items that may be edited enabled, and the edited coordinates written back.
#include "ge_sgg.h"

#include <cstdlib>

#include "ba_sta.h"
#include "bdd.h"
#include "io_pan.h"

namespace {

// Item kinds of the panel services: 3 an istate item, 4 an rstate item.
constexpr int ITEM_I = 3, ITEM_R = 4;

bool est_elt(int p) { return p >= 0 && p < MAXELT_gen; }

// Coordinates of reference k may be edited: no element, an axis 0 or 1 of its plane, or the
// offset of a point relative to a point element.
bool point_editable(int k, int typdef, const TRIPLET& t)
{
    if (t.p0 >= MAXELT_gen) return true;
    const int e = std::abs(t.p0);
    const int axe = test_axe_plan(e, l_plan(e));
    if (axe == 0 || axe == 1) return true;
    return k == 0 && (typdef == 1020 || typdef == 1021);
}

}  // namespace

int affecte_state_generales_geo(int typdef, int ind)
{
    if (!typdef) return 0;
    int type = l_type(ind);
    istate[IS_TYPE_ELEMENT_CHARGE] = type == 5 ? 4 : type == 6 ? 5 : type;
    for (int item = 297; item <= 304; item++) {
        istate[item] = MAXELT_gen;
        change_activite_un_item_panels(ITEM_I, item, 0);
    }
    for (int item = 298; item <= 309; item++) {
        rstate[item] = 0;
        change_activite_un_item_panels(ITEM_R, item, 0);
    }
    TRIPLET t;
    for (int k = 0; k < 3 && l_tri_his(k, &t, ind); k++) {
        istate[IS_ELEMENT_MEMO_1 + 2 * k] = t.p0;
        istate[IS_ELEMENT_MEMO_2 + 2 * k] = t.p1;
        for (int c = 0; c < 3; c++) rstate[RS_POINTS_PLAN_X1 + 3 * k + c] = t.pt[c];
        if (est_elt(t.p1)) change_activite_un_item_panels(ITEM_I, 298 + 2 * k, 1);
        if (est_elt(t.p0)) change_activite_un_item_panels(ITEM_I, 297 + 2 * k, 1);
        if (point_editable(k, typdef, t))
            for (int c = 0; c < 3; c++) change_activite_un_item_panels(ITEM_R, 298 + 3 * k + c, 1);
    }
    return typdef;
}

int reinjecte_state_generales_geo(int typdef, int ind)
{
    if (!typdef) return 0;
    TRIPLET t;
    for (int k = 0; k < 3 && l_tri_his(k, &t, ind); k++) {
        if (!point_editable(k, typdef, t)) continue;
        for (int c = 0; c < 3; c++) t.pt[c] = rstate[RS_POINTS_PLAN_X1 + 3 * k + c];
        e_tri_his(k, t, ind);
    }
    return typdef;
}
