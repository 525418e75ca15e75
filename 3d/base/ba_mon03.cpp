// Around a pick: the questions about the last click, the automatic middle and centre, the plane
// check of a construction, the continuation of the last element and window-to-plane points.
#include "ba_mon.h"

#include "agc.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_poi.h"
#include "ge_pts.h"
#include "ge_tgt.h"
#include "io_fer.h"
#include "io_pan.h"
#include "x11_evt.h"

#include <cstdint>
#include <cstring>

namespace {

// Answers the questions that surround a pick: which button and modifier keys were used, whether a
// middle or centre is wanted, whether planes agree, where the last element can be continued, and
// how window points map to a plane. The middle and centre routines put their questions to the
// click or keyboard routine, then build a point element from the answer. The projection routines
// share one current frame: a validity or frame call sets it, and lecture_repere_3d, proj_3d or
// invproj_3d uses it next, so those calls must stay together and in that order.
constexpr int ITEM_BOOLEEN = 2, ITEM_REEL = 4;
// Bits of caracs_entree.etat, tested with a mask: a state of 6 has both.
constexpr int SHIFT = 2, CONTROL = 4;

bool cercle(int type) { return type == 3 || type == 6 || type == 63 || type == 66; }

// A window number that indexes the per-window tables.
bool fenetre_connue(int f) { return f >= 0 && f < NB_FENETRES_STATE; }

// Continuable types: cas 0 lines, arcs and curves, cas 1 blocks.
bool continuable(int cas, int type)
{
    if (cas == 1) return type == 200;
    if (cas == 0)
        return type == 2 || type == 3 || type == 63 || type_courbe(type) ||
               (type >= 1011 && type <= 1013);
    return false;
}

// A plain middle click: what each request makes of it; -1 when the request takes none.
int clic_milieu(int cas, int* modf)
{
    switch (cas) {
    case 0:
        agu_exec_fonction(56, 0);
        // The panel item is redrawn after the command has run, so that it shows the resulting
        // value.
        reaffiche_un_item_panels(ITEM_BOOLEEN, 11);
        return 1;
    case 1:
        agu_exec_fonction(53, 0);
        reaffiche_un_item_panels(ITEM_BOOLEEN, 2);
        return 1;
    case 3:
        *modf = recode_modificateur_increment_face(*modf);
        return 1;
    case 11:
        *modf = recode_modificateur_increment_face_ss_haut(1, *modf);
        return 1;
    case 5:
        return 1;
    default:
        return -1;
    }
}

// A Shift click; -1 when the request takes none.
int clic_shift(int cas, int* modf)
{
    switch (cas) {
    case 2:
        *modf = 1;
        return 1;
    case 6:
        return 1;
    case 8:
        incremente_cote_bloc_pilote();
        return 1;
    case 9:
        incremente_cote_symbole_pilote();
        return 1;
    case 10:
        incremente_cote_ouverture_pilote();
        return 1;
    default:
        return -1;
    }
}

// The centre of circle-shaped element itab in the current plane; 1, or 0 when unreadable.
int centre_element(int itab, double* pt)
{
    double pts[9] = {0};
    if (lit_extrema_eltgeo(pts, itab) != 0) return 0;
    const int type = l_type(itab);
    // These two types need their centre computed first; for types 3 and 6 the values read already
    // hold it at index 6.
    if (type == 63 || type == 66) {
        double mat[9];
        if (!affecte_centre_cercle_3d(pts, mat)) return 0;
    }
    std::memcpy(pt, pts + 6, 3 * sizeof(double));
    int ier = 0;
    // proj_3d is given no plane and relies on the validity call just before it. On an error, or a
    // result other than 1, the centre stays as read.
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(itab), &ier) == 1 && ier == 0) proj_3d(1, pt);
    return 1;
}

}  // namespace

// Tells whether the last click answers request cas, and for some requests also acts on it or
// changes modf. Asking can therefore have effects, and asking twice is not the same as asking
// once.
int traitement_infos_clic(int cas, int* modf, int)
{
    // Request 2 reports through modf: 0 here, turned into 1 only by a Shift click.
    if (cas == 2) *modf = 0;
    const int etat = caracs_entree.etat, bouton = caracs_entree.etatbouton;
    if (etat == 0 && bouton == 2) {
        const int r = clic_milieu(cas, modf);
        if (r >= 0) return r;
    } else if (etat == 0) {
        return 0;
    } else if (etat == 1) {
        if (bouton == 3) return 0;
        // The state is consumed whatever the request, so the next question sees a click without
        // modifiers.
        caracs_entree.etat = 0;
        return cas == 4 || cas == 200 ? 1 : 0;
    }
    // With both bits set, a request that Shift refuses still reaches the Control test: state 6
    // with request 7 returns 1.
    if (etat & SHIFT) {
        const int r = clic_shift(cas, modf);
        if (r >= 0) return r;
    }
    if ((etat & CONTROL) && cas == 7) return 1;
    return 0;
}

int traitement_infos_clavier(int cas)
{
    const int touche = grx_recup_etat_clavier();
    return (cas == 6 && touche == 1) || (cas == 7 && touche == 2) || (cas == 4 && touche == 3);
}

// Returns 1080 for a middle, 1040 for a centre and 0 for neither. The middle is tried first; if it
// cannot be computed, the centre is still asked for.
int teste_point_digit_milieu_centre(int cas, int mask, int itab, int modf, double* pt)
{
    if (mask == 7 || mask == 13 || itab < 0) return 0;
    auto demande = [cas](int q) {
        // Receives the modifier that a click request may rewrite, so the caller's own stays
        // untouched.
        int m = 0;
        return cas == 1 ? traitement_infos_clavier(q) : traitement_infos_clic(q, &m, 0);
    };
    if (demande(7) && milieu_1elt(0, istate[IS_PLAN_ACTIF], itab, modf, pt)) return 1080;
    if (demande(6) && cercle(l_type(itab)) && centre_element(itab, pt)) return 1040;
    return 0;
}

int cree_automatique_milieu_centre(int mask, int* itab1, int* modf1, double* pt)
{
    // Works on a copy, so pt keeps its value if no point is created.
    double p[3] = {pt[0], pt[1], pt[2]};
    const int kind = teste_point_digit_milieu_centre(0, mask, *itab1, *modf1, p);
    if (kind != 1080 && kind != 1040) return 0;
    int n = MAXELT_gen;
    if (ecrit_pointgeom(1, kind, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                        istate[IS_PLAN_ACTIF], 0, *itab1, -1, *modf1, 0, p, p, &n) != 0)
        return 0;
    // If the point cannot be computed, the element just written is removed again and itab1 still
    // names the original pick.
    if (exec_pointgeom(0, n) != 0) {
        sup_bdd_elt(n);
        return 0;
    }
    *itab1 = n;
    *modf1 = 1;
    int32_t nb = 1;
    // pt is read back from the new element rather than taken from p, so it matches what was
    // stored.
    l_tabfca(3, &nb, pt, n);
    // Kept as a hidden construction point that the new element's history names.
    sup_bdd_elt(n);
    return 1;
}

// Checks that the element, the window and the construction agree on a plane, a negative number
// meaning not known. Definitions 0 and 1 have no plane of their own and take one from the context.
// A disagreement gives error 117.
int filtre_plan(int typdef, int* nplan_elt, int nplan_fen, int* nplan_fin)
{
    const bool libre = typdef == 0 || typdef == 1;
    bool ok = true;
    if (*nplan_fin >= 0) {
        if (nplan_fen >= 0 && nplan_fen != *nplan_fin) {
            ok = false;
        } else {
            if (libre && *nplan_elt < 0) *nplan_elt = *nplan_fin;
            // Outside 3D, an element on plane 5 is refused when the construction is on plane 3. In
            // 3D only definition 4 is held to the same plane, so definition 3 passes.
            if (!bstate[BS_OUI_3D])
                ok = !(*nplan_elt >= 0 && *nplan_elt != *nplan_fin);
            else
                ok = !(typdef == 4 && *nplan_elt != *nplan_fin);
        }
    } else if (!bstate[BS_OUI_3D]) {
        // Nothing is fixed yet: the window and the element must agree if both are known, and the
        // window's plane is preferred.
        if (nplan_fen >= 0 && *nplan_elt >= 0 && nplan_fen != *nplan_elt) {
            ok = false;
        } else {
            *nplan_fin = nplan_fen >= 0 ? nplan_fen : *nplan_elt;
            if (libre && *nplan_elt < 0) *nplan_elt = nplan_fen;
        }
    } else {
        if (libre && *nplan_elt < 0) *nplan_elt = nplan_fen;
        // In 3D only definition 4 fixes the construction plane; the others leave it open for a
        // later pick.
        if (typdef == 4) {
            if (nplan_fen >= 0 && nplan_fen != *nplan_elt)
                ok = false;
            else
                *nplan_fin = *nplan_elt;
        }
    }
    if (!ok) dispe(117, 0, 0);
    return ok ? 1 : 0;
}

int trouve_plan_fenetre(int*, int* nplan)
{
    *nplan = istate[IS_PLAN_ACTIF];
    return 0;
}

int caracteristiques_plan_fenetre(int* fen, int* nplan)
{
    *nplan = istate[IS_PLAN_ACTIF];
    // A window number of 0 or less means none was given, and the one at ordfen[1] is used.
    if (*fen <= 0) *fen = ordfen[1];
    return 0;
}

int suite_digit(int cas, int* p0, int* m0, double* pt0)
{
    if (!bstate[BS_SUITE]) return 0;
    const int e = istate[IS_ELEMENT_SUITE];
    // The range is tested first, because the number remembered may be out of bounds or name an
    // element that no longer exists.
    if (e < 0 || e >= MAXELT_gen || !valid_elt(e) || !l_exis(e)) return 0;
    if (!continuable(cas, l_type(e))) return 0;
    // A local copy, since point_extrem1elt takes the modifier by pointer; the caller gets the
    // remembered value.
    int m = istate[IS_MODIF_SUITE];
    double p[3] = {0, 0, 0};
    // An end that cannot be computed gives no continuation.
    if (point_extrem1elt(0, istate[IS_PLAN_ACTIF], e, &m, p) != 0) return 0;
    *p0 = e;
    *m0 = istate[IS_MODIF_SUITE];
    std::memcpy(pt0, p, sizeof p);
    return 1;
}

// Tells whether a continuation would be possible while the option is off. The option is switched
// on just for the call and must be put back before returning.
int suite_coupee(int cas)
{
    if (bstate[BS_SUITE]) return 0;
    bstate[BS_SUITE] = 1;
    int p = -1, m = 0;
    double pt[3] = {0, 0, 0};
    const int r = suite_digit(cas, &p, &m, pt);
    bstate[BS_SUITE] = 0;
    return r;
}

int point_projete_fen_forcee(int fen, int np1, double* pd, double* pt)
{
    if (!fenetre_connue(fen)) return 0;
    if (pt != pd) std::memcpy(pt, pd, 3 * sizeof(double));
    int ier = 0;
    const int v = validite_projection_fen_forcee(ma[fen], np[fen], np1, &ier);
    if (ier != 0 || (v != 0 && v != 1)) return 0;
    // A validity of 0 means that no conversion is needed, so the copied point is already the
    // answer; 1 means that it must be converted.
    if (v == 0) return 1;
    const double altitude = rstate[RS_ALTITUDE];
    double mat1[9], pt1[3], mat2[9], pt2[3];
    lecture_repere_3d(mat1, pt1, mat2, pt2);
    double x = pd[0], y = pd[1], z = 0;
    // The result goes to x and y first, because pt and pd may be the same array. If this
    // calculation fails, the inverse projection takes over.
    if (calcul_x1_y1_z2_3d(pd[0], pd[1], altitude, &x, &y, &z, mat1, pt1, mat2, pt2)) {
        pt[0] = x;
        pt[1] = y;
        pt[2] = altitude;
    } else {
        pt[0] = pd[0];
        pt[1] = pd[1];
        pt[2] = altitude;
        invproj_3d(1, pt);
    }
    return 1;
}

int validite_point_fen_forcee(int fen, int np1, int nbpt, double* eld, double* elt)
{
    if (!fenetre_connue(fen)) return 0;
    int ier = 0;
    const int v = validite_projection_fen_forcee(ma[fen], np[fen], np1, &ier);
    if ((v != 0 && v != 1) || ier != 0) return 0;
    // memmove allows the two arrays to overlap, and a negative count copies nothing. Two points
    // take 2 * 3 = 6 doubles.
    if (elt != eld) std::memmove(elt, eld, 3 * sizeof(double) * (nbpt > 0 ? nbpt : 0));
    if (v == 1) proj_3d(nbpt, elt);
    return 1;
}

int point_planref_fen_forcee(int oui_3d, int fen, double* pd, double* pt, int nplan)
{
    if (!fenetre_connue(fen)) return 0;
    if (pt != pd) std::memcpy(pt, pd, 3 * sizeof(double));
    int ref = nplan;
    // A result of 0 means that the view needs no change of frame, so the plain copy stands.
    if (reference_vue(oui_3d, np[fen], &ref) == 0) return 1;
    const double altitude = rstate[RS_ALTITUDE];
    // The frame must be computed before lecture_repere_3d reads it.
    calcule_repere_fen_forcee_3d(ma[fen], np[fen], nplan);
    double mat1[9], pt1[3], mat2[9], pt2[3];
    lecture_repere_3d(mat1, pt1, mat2, pt2);
    double x = 0, y = 0, z = 0;
    if (!calcul_x1_y1_z2_3d(pd[0], pd[1], altitude, &x, &y, &z, mat1, pt1, mat2, pt2)) return 0;
    pt[0] = x;
    pt[1] = y;
    pt[2] = altitude;
    return 1;
}

int raz_globales_geometriques_relatives(void)
{
    // Both bounds are included: six values are cleared, and each is redrawn in its panel.
    for (int i = 101; i <= 106; i++) {
        rstate[i] = 0;
        reaffiche_un_item_panels(ITEM_REEL, i);
    }
    return 0;
}

int affecte_tableau_triplets(int nb, double* tabe, double* tabs)
{
    // Overlapping arrays are allowed, and a count of 0 or less leaves tabs unchanged.
    if (nb > 0 && tabe != tabs) std::memmove(tabs, tabe, 3 * sizeof(double) * nb);
    return 0;
}
