// Point digitising: typed values and picks into points with the elements that define them.
#include "ba_mon.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_tra.h"
#include "bdd.h"
#include "fi_abs.h"
#include "ge_int.h"
#include "ge_poi.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tgt.h"
#include "gr_ent.h"
#include "io_fer.h"

#include "zvacis.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "zvsu.h"

#include <cstdint>

// Turns a typed value or a click in a window into a 3D point, together with the elements and
// modifiers that define it. point_commun_glb is the common way in: it sends typed input to
// point_clavier and clicks to point_digit, then maps the code and element count it gets back to
// its own definition codes. When point_digit ends with one element but no point, autre_digit can
// take the second pick, reading that element from itab1 and modf1. Both search through the
// recherche functions, which in usi mode create an element from a trajectory. A function set in
// script_digit replaces the matching digit routine entirely.
SCRIPT_DIGIT script_digit = {nullptr, nullptr};

namespace {

bool bloc(int type) { return type >= 200 && type <= 202; }

// Whether the modifier of element e designates one of its points; premier is the type of the
// first element found (a kind 29 counts every modifier of 3 or more as an extremity).
bool designe_point(int e, int modif, int premier)
{
    const int type = l_type(e);
    // For type 66 the modifier does not matter: the element counts as a point however it was
    // picked.
    if (type == 66) return true;
    if (bloc(type)) {
        int face = 0, index = 0, coin = 0;
        decode_modificateur_bloc(modif, &face, &index, &coin);
        // Corners are numbered 0 to 7, so a decoded corner of 8 or more means that the pick fell
        // elsewhere on the block.
        return coin < 8;
    }
    if (type_solide(type)) {
        int entite = 0, sorte = 0;
        a6_decode_modificateur(modif, &entite, &sorte);
        return sorte != 0;
    }
    // With premier 29, a modifier of 5 becomes 1 and designates a point; with premier 2 the same 5
    // is kept and does not. The type tested is that of the first element, even when e is the
    // second one.
    const int m = premier == 29 && modif >= 3 ? 1 : modif;
    return m == 1 || m == 2;
}

// The type code a pick reports for an element: blocks 2, solid entities the type of the
// designated face, edge or vertex.
int code_type(int e, int modif)
{
    const int type = l_type(e);
    if (bloc(type)) return 2;
    if (type_solide(type)) {
        // Preset to the element's own type, which remains the answer if a6_lit_type leaves it
        // untouched.
        int t = type;
        a6_lit_type(e, modif, &t);
        return t;
    }
    return type;
}

// The cursor point on the plane (the current one when none is fixed); 1, or 0 after 254.
int point_curseur(int f1, double x, double y, double* pt, int* nplan)
{
    pt[0] = x;
    pt[1] = y;
    pt[2] = rstate[RS_ALTITUDE];
    // A plane number of 0 or less counts as not chosen. The active plane is written back through
    // nplan, so the caller learns which plane the point belongs to.
    if (*nplan <= 0) *nplan = istate[IS_PLAN_ACTIF];
    // The projection works in place: pt is both the cursor point at the current altitude and the
    // result.
    if (!point_projete_fen_forcee(f1, *nplan, pt, pt)) {
        dispe(254, 0, 0);
        return 0;
    }
    double c0 = 0, c1 = 0;
    lire_coe_pla(*nplan, &c0, &c1);
    return 1;
}

// A window number that indexes the per-window tables.
bool fenetre_connue(int f) { return f >= 0 && f < NB_FENETRES_STATE; }

// The plane fixed so far must project into the window's plane; 1, or 0 after the error.
bool plan_projetable(int nplan, int f1)
{
    // A negative number means that no plane is fixed yet, so there is nothing to compare with the
    // window.
    if (nplan < 0) return true;
    int ier = 0;
    // f1 indexes np directly, so callers must have passed it through fenetre_connue first.
    validite_projection(nplan, np[f1], &ier);
    if (ier != 0) {
        dispe(ier, 0, 0);
        return false;
    }
    return true;
}

}  // namespace

// Gives two search masks for a kind of pick: mask1 for the first, narrower attempt and mask2 for
// the fallback. A kind absent from the table keeps 74 for both; kind 0, which point_commun uses,
// is such a case, while kind 7 gives 40 and 28.
int mask_point_digit(int mask, int* mask1, int* mask2)
{
    struct Masques {
        int kind, m1, m2;
    };
    static constexpr Masques table[] = {{1, 66, 75},   {8, 66, 75},   {2, 74, 39},   {3, 71, 71},
                                        {4, 74, 74},   {5, 69, 69},   {6, 66, 66},   {7, 40, 28},
                                        {9, 76, 75},   {10, 152, 152}, {13, 152, 152}, {11, 150, 150},
                                        {12, 153, 153}};
    *mask1 = *mask2 = 74;
    // Each kind appears once in the table, so going on after a match cannot overwrite the result.
    for (const Masques& m : table)
        if (m.kind == mask) {
            *mask1 = m.m1;
            *mask2 = m.m2;
        }
    return 0;
}

// The same pair of masks for the second pick, with its own choices: kind 3 gives 153 twice, and a
// kind other than 1, 2 or 3 gives 71, then 74.
int mask_autre_digit(int mask, int* mask1, int* mask2)
{
    if (mask == 1 || mask == 2) {
        *mask1 = 66;
        *mask2 = 75;
    } else if (mask == 3) {
        *mask1 = *mask2 = 153;
    } else {
        *mask1 = 71;
        *mask2 = 74;
    }
    return 0;
}

// Computes the point from typed values; only modes 2 and 3 are accepted, others report 253 and
// leave elt unwritten.
int point_clavier(int iclavier, double* trnum, double* elt)
{
    if (iclavier != 2 && iclavier != 3) {
        dispe(253, 0, 0);
        return 0;
    }
    // Mode 2 supplies just two coordinates, so the current altitude replaces trnum[2]; mode 3
    // keeps the typed third value.
    if (iclavier == 2) trnum[2] = rstate[RS_ALTITUDE];
    point_sanselt(0, bstate[BS_POLAIRE] ? 1 : 0, 0, 0, trnum, elt);
    // Set after point_sanselt, so that the height is the one in trnum whatever that call put
    // there.
    elt[2] = trnum[2];
    return 1;
}

// Copies the trajectory under the cursor into a new element, so that the digit routines can treat
// it as an ordinary pick. Returns 1 when created, 0 when nothing suitable is found and 6 when no
// element can be added. In that last case itab1 is still -1, which makes point_digit fall back to
// the cursor point although the result is not zero.
int cree_elt_trajectoire(int bext, double x, double y, int, int, int fen, int* itype1, int* itype2,
                         int* itab1, int* itab2, int* modf1, int* modf2)
{
    *itype1 = *itype2 = 0;
    *itab1 = *itab2 = -1;
    *modf1 = *modf2 = 0;
    int nopro = 0, nocyc = 0, noscyc = 0, itype = 0, itab = 0, iext = 0;
    if (!seatra(0, bext, x, y, 0, 0, fen, &nopro, &nocyc, &noscyc, &itype, &itab, &iext)) return 0;
    const int genre = l_typetra(itab);
    if (genre < 1 || genre > 3) return 0;
    int pro = 0, cyc = 0, scyc = 0;
    // Once a set of three indices is recorded, a trajectory with a different set is refused. With
    // none recorded, this one's set is recorded below and binds the following picks.
    if (recup_indices_mode_usi(&pro, &cyc, &scyc) &&
        (pro != nopro || cyc != nocyc || scyc != noscyc))
        return 0;
    affecte_indices_mode_usi(nopro, nocyc, noscyc);
    double fca[9] = {0};
    // Room for three triplets, matching the nine doubles of fca.
    int32_t nb = 3;
    l_tabfcatra(3, &nb, fca, itab);
    const int n = aj_bdd_elt();
    if (n <= 0) return 6;
    e_tabfca(3, 3, fca, n);
    e_plan(l_plantra(itab), n);
    e_couche(0, n);
    e_color(10, n);
    e_type(itype, n);
    // The new element is named after the number of the trajectory it copies.
    char nom[32];
    str_ftoa(nom, itab, 8, 0);
    e_snom(nom, n);
    e_exis(n);
    // Called last, when geometry, plane, layer, colour, type and name have all been written to the
    // element.
    traitebdddra(n);
    *itype1 = itype;
    *itab1 = n;
    *modf1 = iext;
    return 1;
}

int recherche2_general(int iext, double x, double y, int mask, int ideb, int fen, int* itype1,
                       int* itype2, int* itab1, int* itab2, int* modf1, int* modf2)
{
    // In this mode iext is not used: the trajectory search gets 2 in its place.
    if (mode_usi())
        return cree_elt_trajectoire(2, x, y, mask, ideb, fen, itype1, itype2, itab1, itab2, modf1,
                                    modf2);
    return search2_3d_c(iext, x, y, mask, ideb, fen, itype1, itype2, itab1, itab2, modf1, modf2);
}

int recherche_general(int, double x, double y, int mask, int ideb, int fen, int* itype, int* itab,
                      int* modf)
{
    if (mode_usi()) {
        // The creation routine reports two elements; this single search has room for one, so the
        // second goes into locals and is dropped.
        int t2 = 0, e2 = -1, m2 = 0;
        const int r = cree_elt_trajectoire(2, x, y, mask, ideb, fen, itype, &t2, itab, &e2, modf, &m2);
        return r;
    }
    return search_3d_c(0, x, y, mask, ideb, fen, itype, itab, modf);
}

// Resolves a click in a fixed order: automatic middle or centre, a point of one element, the
// intersection of two elements, then the cursor point. It returns 1 with a point. It also returns
// 0 with nbelt at 1 when one element was picked without a point, so callers must look at nbelt
// before treating 0 as a failure.
int point_digit(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan,
                int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt)
{
    if (script_digit.point_digit)
        return script_digit.point_digit(iext, mask, f1, itaref, x, y, pt, nplan, itab1, modf1,
                                        itab2, modf2, typdef, nbelt);
    *typdef = 0;
    *nbelt = 0;
    // Must precede the plane test and the intersection, both of which read np[f1].
    if (!fenetre_connue(f1)) return 0;
    int mask1 = 74, mask2 = 74;
    mask_point_digit(mask, &mask1, &mask2);
    if (!plan_projetable(*nplan, f1)) return 0;

    int t1 = 0, t2 = 0, trouve = 0;
    *itab1 = *itab2 = -1;
    *modf1 = *modf2 = 0;
    // Kind 7 makes a single search with its second mask, and kind 4 makes none and goes straight
    // to the cursor point. The others try mask1 first only if iext is set or the kind is 8 or 9.
    if (mask == 7) {
        trouve = recherche2_general(0, x, y, mask2, 0, f1, &t1, &t2, itab1, itab2, modf1, modf2);
    } else if (mask != 4) {
        if (iext != 0 || mask == 8 || mask == 9)
            trouve = recherche2_general(iext, x, y, mask1, 0, f1, &t1, &t2, itab1, itab2, modf1,
                                        modf2);
        if (!trouve)
            trouve = recherche2_general(0, x, y, mask2, 0, f1, &t1, &t2, itab1, itab2, modf1,
                                        modf2);
    }
    if (!trouve || *itab1 < 0) {
        *itab1 = *itab2 = -1;
        return point_curseur(f1, x, y, pt, nplan);
    }
    // Elements numbered itaref or higher may not be used as references: with itaref 500, element
    // 499 is accepted and element 500 gives error 257.
    if (*itab1 >= itaref || (*itab2 >= 0 && *itab2 >= itaref)) {
        dispe(257, 0, 0);
        return 0;
    }
    if (*nplan <= 0) *nplan = istate[IS_PLAN_ACTIF];

    const int premier = l_type(*itab1);
    const bool deux = *itab2 >= 0;
    const bool typ1 = designe_point(*itab1, *modf1, premier);
    const bool typ2 = deux && designe_point(*itab2, *modf2, premier);

    // On success itab1 already names the newly created point, so the second element is dropped and
    // code 1000 marks the definition as automatic.
    if (cree_automatique_milieu_centre(mask, itab1, modf1, pt)) {
        *itab2 = -1;
        *modf2 = 0;
        *typdef = 1000;
        *nbelt = 1;
        return 1;
    }

    const bool k66 = premier == 66 || (deux && l_type(*itab2) == 66);
    // Kinds 8 and 9 want the elements themselves, so they skip this branch even if an end was
    // picked.
    if (mask != 8 && mask != 9 && (typ1 || typ2 || k66)) {
        // Results are returned in the first slot: if only the second element designates a point,
        // it moves there.
        if (!typ1 && premier != 66) {
            *itab1 = *itab2;
            *modf1 = *modf2;
        }
        *itab2 = -1;
        *modf2 = 0;
        if (l_type(*itab1) == 66) *modf1 = 4;
        const int err = point_extrem1elt(0, *nplan, *itab1, modf1, pt);
        if (err != 0) {
            dispe(err, 0, 0);
            return 0;
        }
        *typdef = code_type(*itab1, *modf1);
        *nbelt += 1;
        return 1;
    }

    // Neither element designates a point, so their intersection is taken, with the cursor position
    // passed in through pt. The code packs both types: a line of type 2 with a circle of type 3
    // gives 2 + 3 * 1000 = 3002.
    if (deux) {
        pt[0] = x;
        pt[1] = y;
        pt[2] = rstate[RS_ALTITUDE];
        const int err = point_inter2eltspoint(np[f1], *nplan, *itab1, modf1, *itab2, modf2, pt);
        if (err != 0) {
            dispe(err, 0, 0);
            return 0;
        }
        *typdef = code_type(*itab1, *modf1) + code_type(*itab2, *modf2) * 1000;
        *nbelt += 2;
        return 1;
    }

    // One element designated without a point: the cursor point goes with it.
    *typdef = code_type(*itab1, *modf1);
    *nbelt += 1;
    *itab2 = -1;
    // The outcome of the cursor projection does not change the return value; nbelt and itab1 carry
    // the answer.
    point_curseur(f1, x, y, pt, nplan);
    return 0;
}

// Takes the second pick of a construction, with the first element coming in through itab1 and
// modf1. If the new pick designates a point, it replaces the first element and stands alone with
// nbelt 1. Otherwise the two are intersected and nbelt is 2. With no element found, the cursor
// point is returned with nbelt 0.
int autre_digit(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan,
                int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt)
{
    if (script_digit.autre_digit)
        return script_digit.autre_digit(iext, mask, f1, itaref, x, y, pt, nplan, itab1, modf1,
                                        itab2, modf2, typdef, nbelt);
    *typdef = 0;
    *nbelt = 0;
    if (!fenetre_connue(f1)) return 0;
    // Read before the intersection, which receives modf1 by pointer; it becomes the low part of
    // the packed code.
    const int type1 = *itab1 >= 0 ? code_type(*itab1, *modf1) : 0;
    int mask1 = 71, mask2 = 74;
    mask_autre_digit(mask, &mask1, &mask2);
    if (!plan_projetable(*nplan, f1)) return 0;

    int t2 = 0, trouve = 0;
    *itab2 = -1;
    *modf2 = 0;
    if (iext != 0 || mask == 2) trouve = recherche_general(0, x, y, mask1, *itab1, f1, &t2, itab2, modf2);
    if (!trouve) trouve = recherche_general(0, x, y, mask2, *itab1, f1, &t2, itab2, modf2);
    if (!trouve || *itab2 < 0) {
        *itab2 = -1;
        return point_curseur(f1, x, y, pt, nplan);
    }
    if (*itab2 >= itaref) {
        dispe(257, 0, 0);
        return 0;
    }
    const int type2 = l_type(*itab2);
    bool designe = *modf2 == 1 || *modf2 == 2 || type2 == 1;
    if (bloc(type2)) {
        int face = 0, index = 0, coin = 0;
        decode_modificateur_bloc(*modf2, &face, &index, &coin);
        // For blocks the corner alone decides, replacing the answer drawn from the raw modifier.
        designe = coin < 8;
    }
    // An unset plane is taken here from the element found, whereas point_digit takes the active
    // plane.
    if (*nplan <= 0) *nplan = l_plan(*itab2);

    // Kind 2 skips this branch and goes on to an intersection even if an end was picked.
    if (mask != 2 && designe) {
        const int err = point_extrem1elt(0, *nplan, *itab2, modf2, pt);
        if (err != 0) {
            dispe(err, 0, 0);
            return 0;
        }
        *itab1 = *itab2;
        *modf1 = *modf2;
        *itab2 = -1;
        *nbelt += 1;
        *typdef = code_type(*itab1, *modf1);
        return 1;
    }
    // An element cannot be intersected with itself, so picking the same one again gives error 84.
    if (*itab2 == *itab1) {
        dispe(84, 0, 0);
        return 0;
    }
    pt[0] = x;
    pt[1] = y;
    pt[2] = rstate[RS_ALTITUDE];
    const int err = point_inter2eltspoint(np[f1], *nplan, *itab1, modf1, *itab2, modf2, pt);
    if (err != 0) {
        dispe(err, 0, 0);
        return 0;
    }
    *typdef = type1 + code_type(*itab2, *modf2) * 1000;
    *nbelt += 2;
    return 1;
}

// Sets trouve to 2 for a typed point, 1 for a clicked one and 0 if there is none. A return of 1
// with trouve at 0 means that a single element was designated without a point, and typdef then
// describes that element.
int point_commun_glb(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier,
                     double* trnum, double* pt, int* trouve, int* nplan, int* itab1, int* m0,
                     int* itab2, int* m1, int* typdef, int* nbelt)
{
    *trouve = 0;
    if (iclavier != 0) {
        *typdef = 0;
        if (!point_clavier(iclavier, trnum, pt)) return 0;
        *typdef = bstate[BS_POLAIRE] ? 1 : 0;
        *nbelt = 0;
        if (*nplan <= 0) *nplan = istate[IS_PLAN_ACTIF];
        *trouve = 2;
        return 1;
    }
    if (f1 <= 0) return 0;
    int code = 0;
    if (point_digit(bext, mask, f1, irech, xref, yref, pt, nplan, itab1, m0, itab2, m1, &code,
                    nbelt)) {
        // A clicked point gets definition 0 from the cursor alone, 2 from an element of code 1, 6
        // from another single element and 5 from an intersection.
        switch (*nbelt) {
        case 0:
            *typdef = 0;
            break;
        case 1:
            *typdef = code == 1 ? 2 : 6;
            break;
        case 2:
            *typdef = 5;
            // The colour must be set before init_attribut_tracer, and both before the intersection
            // is drawn.
            istate[IS_ATTR_COULEUR] = 8;
            init_attribut_tracer();
            plinter_3d(1, f1, *nplan, pt);
            break;
        default:
            return 0;
        }
        *trouve = 1;
        return 1;
    }
    *typdef = code;
    // Reached when point_digit gave no point. Errors leave nbelt at 0 and end here, as do curves
    // and the types type_carreau accepts. A circle of code 3 then becomes 4, a block of code 2
    // becomes 3, and a code in neither list is returned unchanged.
    if (*nbelt != 1 || type_courbe(code) || type_carreau(code)) return 0;
    if (code == 3 || code == 6 || code == 63 || code == 66 || code == 1013)
        *typdef = 4;
    else if (code == 200 || code == 2 || code == 5 || code == 1011 || code == 1012)
        *typdef = 3;
    return 1;
}

int point_commun(int bext, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                 double* pt, int* trouve, int* nplan, int* itab1, int* m0, int* itab2, int* m1,
                 int* typdef, int* nbelt)
{
    return point_commun_glb(bext, 0, f1, irech, xref, yref, iclavier, trnum, pt, trouve, nplan,
                            itab1, m0, itab2, m1, typdef, nbelt);
}

// Drops trouve, so a caller that must tell a typed point from a clicked one, or from a bare
// element, needs point_commun instead.
int commun_point(int bext, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                 double* pt, int* nplan, int* itab1, int* m0, int* itab2, int* m1, int* typdef,
                 int* nbelt)
{
    int trouve = 0;
    return point_commun_glb(bext, 0, f1, irech, xref, yref, iclavier, trnum, pt, &trouve, nplan,
                            itab1, m0, itab2, m1, typdef, nbelt);
}

int commun_point_mask(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier,
                      double* trnum, double* pt, int* trouve, int* nplan, int* itab1, int* m0,
                      int* itab2, int* m1, int* typdef, int* nbelt)
{
    return point_commun_glb(bext, mask, f1, irech, xref, yref, iclavier, trnum, pt, trouve, nplan,
                            itab1, m0, itab2, m1, typdef, nbelt);
}
