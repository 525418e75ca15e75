// Copying and transforming the bodies of solid elements for the element manipulations.
#include "ai_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "zvacis.h"

#include <cmath>
#include <vector>

namespace {

constexpr int ECHEC = 3;
// A failed first change of frame: 3, the element left as it was.
constexpr int ECHEC_ENTREE = -3;

BODY* corps_de(int elt)
{
    ACISBODY a;
    init_acisbody(&a);
    if (!tes_aci_elt(elt)) return nullptr;
    l_struct_aci_elt(&a, elt);
    return static_cast<BODY*>(a.pnt);
}

void range_corps(int elt, BODY* b)
{
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = b;
    cre_aci_elt(elt);
    e_struct_aci_elt(&a, elt);
}

// The move from the frame computed last (source to destination) as a kit transform: the matrix
// rows are the columns of the inverse of the rotation, the translation PTTRA. False when the
// rotation cannot be inverted.
bool transf_repere(transf& t)
{
    double m[9], v[3], inv[9];
    lecture_matrice_3d(m, v);
    int err = 0;
    mat_moins1(m, inv, &err);
    if (err) return false;
    const matrix rot(vector(inv[0], inv[3], inv[6]), vector(inv[1], inv[4], inv[7]),
                     vector(inv[2], inv[5], inv[8]));
    t = restore_transf(rot, vector(v[0], v[1], v[2]), 1.0, 1, 0, 0);
    return true;
}

// The transforms of a kind, in the order they apply; m holds the 3x3 matrix row by row, then V.
std::vector<transf> transforms_du_genre(int genre, const double* m)
{
    const matrix mat(vector(m[0], m[1], m[2]), vector(m[3], m[4], m[5]), vector(m[6], m[7], m[8]));
    const vector v(m[9], m[10], m[11]);
    const vector nul(0, 0, 0);
    const transf C = translate_transf(v), D = translate_transf(-v);
    switch (genre) {
    case 1: return {C};
    case 2: return {C, restore_transf(mat, nul, 1.0, 0, 1, 0), D};
    case 3: {
        // The cosine and sine of the turn; a cosine out of range turns by nothing.
        double a = (m[0] >= -1 && m[0] <= 1) ? std::acos(m[0]) : 0.0;
        if (std::asin(std::fmax(-1.0, std::fmin(1.0, m[1]))) < 0) a = -a;
        return {D, rotate_transf(a, vector(0, 0, 1)), C};
    }
    case 4: return {C, restore_transf(matrix(), nul, m[0], 1, 0, 0)};
    case 12: return {restore_transf(mat, v, 1.0, 0, 1, 0)};
    case 13: return {D, restore_transf(mat, nul, 1.0, 1, 0, 0), C};
    case 14: return {D, scale_transf(m[0], m[4], m[8]), C};
    case 20: return {restore_transf(mat, v, 1.0, 1, 0, 0)};
    default: return {};
    }
}

// The copy moved by the kind in the reference plane's frame; 0, 3, 117 or ECHEC_ENTREE.
int transforme_copie(BODY* copie, int genre, int plan_ref, int plan, const double* m)
{
    cadre_api cadre;
    int err = 0;
    if (validite_projection(plan_ref, plan, &err) != 0) {
        transf t;
        if (err || !transf_repere(t) || !api_apply_transf(copie, t).ok()) {
            cadre.fin();
            return err ? ERR_PROJECTION_BDD : ECHEC_ENTREE;
        }
    }
    int r = 0;
    for (const transf& t : transforms_du_genre(genre, m))
        if (!api_apply_transf(copie, t).ok()) {
            r = ECHEC;
            break;
        }
    if (r == 0 && genre != 16 && genre != 17) {
        err = 0;
        if (validite_projection(plan, plan_ref, &err) != 0) {
            transf t;
            if (err) r = ERR_PROJECTION_BDD;
            else if (transf_repere(t)) api_apply_transf(copie, t);
        }
    }
    if (cadre.fin() != 0 && r == 0) r = ECHEC;
    return r;
}

}  // namespace

int ecrit_struct_acis(int ind, int p0)
{
    BODY* source = corps_de(p0);
    BODY* ancien = corps_de(ind);
    // The element's own body stays its own; another element's body goes, unless the target
    // still shares the source's (a fresh copy of the element).
    if (ind == p0 && source) return ind;
    BODY* copie = nullptr;
    if (source && !api_copy_body(source, copie).ok()) copie = nullptr;
    if (ancien && ancien != source) api_delent(ancien);
    range_corps(ind, copie);
    return ind;
}

int manip_objet_acis(int ind, int manip, int nplan_ref, int np, double* mat)
{
    BODY* corps = corps_de(ind);
    if (!corps) return ECHEC;
    BODY* copie = nullptr;
    if (!api_copy_body(corps, copie).ok() || !copie) return ECHEC;
    int r = transforme_copie(copie, manip, nplan_ref, np, mat);
    if (r == 0 && !api_change_body_trans(copie, nullptr, 0).ok()) r = ECHEC;
    if (r == 0) cree_attrib_body(copie);
    if (r == ECHEC_ENTREE) {
        api_delent(copie);
        return ECHEC;
    }
    if (r != 0) {
        a_exis(ind);
        api_delent(copie);
        return r;
    }
    api_delent(corps);
    range_corps(ind, copie);
    double boite[6] = {0, 0, 0, 0, 0, 0};
    lecture_boite_body(copie, boite);
    e_exis(ind);
    e_tabfca(3, 2, boite, ind);
    traitebdddra(ind);
    return 0;
}
