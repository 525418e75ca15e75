// Stretched elements: a copy of a source whose start, end or both follow a vector element.
#include "ge_seg42.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvogl.h"
#include "ge_pts.h"
#include "ge_tgt.h"

namespace {

// Builds an element that follows its source, with its start, its end or both shifted by a vector
// element. ecrit_stretchinggeom makes the copy and stores source, vector and mode in its history;
// exec_stretchinggeom reads them back, copies the source again and applies the shift. Mode 1 moves
// the start, 2 the end and 3 both, except for the types of translation_seule, which move whole
// whatever the mode.
constexpr int NOFO_EXEC_STRETCHING = 273;

// Elements whose every stored point moves with the vector: points, arcs, full circles and the
// arcs and circles through three points in space (moving only an end would break them).
bool translation_seule(int type)
{
    return type == 1 || type == 3 || type == 6 || type == 63 || type == 66;
}

void deplace(double* p, const double* d)
{
    for (int c = 0; c < 3; c++) p[c] += d[c];
}

}  // namespace

int ecrit_stretchinggeom(int nouveau, int typdef, TRIPLET tri, int* elt)
{
    if (nouveau == 1) {
        const int n = aj_cpy_bdd_elt(0, tri.p0);
        if (n <= 0) {
            *elt = MAXELT_gen;
            // With code 6 the caller gets MAXELT_gen, no element; with code 8 *elt still names the
            // copy, which the caller has to deal with.
            return 6;
        }
        *elt = n;
    } else {
        sup_his(*elt);
    }
    const int n = *elt;
    if (!cre_his(n)) return 8;
    if (!all_ent_his(2, n)) return 8;
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_STRETCHING, n);
    if (!all_pnt_his(2, n)) return 8;
    e_pnt_his(0, tri.p0, n);
    e_pnt_his(1, tri.p1, n);
    if (!all_mod_his(1, n)) return 8;
    e_mod_his(0, tri.m0, n);
    return 0;
}

int exec_stretchinggeom(int, int elt)
{
    if (!tes_his(elt)) return 119;
    int source = MAXELT_gen, mode = 0, vecteur = MAXELT_gen;
    // The history may hold a triplet or the separate references and mode that ecrit_stretchinggeom
    // writes; both give the same three values.
    if (tes_tri_his(elt) > 0) {
        TRIPLET t;
        l_tri_his(0, &t, elt);
        source = t.p0, mode = t.m0, vecteur = t.p1;
    } else {
        l_pnt_his(0, &source, elt);
        l_mod_his(0, &mode, elt);
        l_pnt_his(1, &vecteur, elt);
    }
    source = std::abs(source), vecteur = std::abs(vecteur);
    if (source >= MAXELT_gen || fin_elt(source)) {
        a_exis(elt);
        return 158;
    }
    // A source in range that no longer exists does not stop the run here: the copy is still
    // refreshed, and 158 is returned just before the coordinates would be written.
    int r = l_exis(source) ? 0 : 158;

    EDM edm;
    const bool a_edm = tes_edm_elt(elt) && l_struct_edm_elt(&edm, elt);
    copie_bdd_elt(source, elt);
    if (a_edm && cre_edm_elt(elt)) e_struct_edm_elt(&edm, elt);

    double V[9] = {0};
    carac_1elt(1, l_plan(source), vecteur, 0, V);
    // The shift is the vector's second point less its first: (1,2,0) to (4,6,0) gives (3,4,0).
    const double D[3] = {V[3] - V[0], V[4] - V[1], V[5] - V[2]};
    double P[9] = {0};
    lit_extrema_eltgeo(P, source);

    const int type = l_type(elt);
    int32_t nb = 2;
    std::vector<double> tous;
    if (translation_seule(type)) {
        // Every stored point of the copy moves, so a curve-held arc or circle stays whole.
        int32_t n = 0;
        double* f = nullptr;
        // The points are shifted in a private copy, not in the element's table. Without a table,
        // the values read from the source serve: one point for type 1, three for the others.
        if (l_adrfca(3, &n, &f, elt) && f && n > 0) tous.assign(f, f + 3 * n);
        if (tous.empty()) tous.assign(P, P + (type == 1 ? 3 : 9));
        nb = (int32_t)(tous.size() / 3);
        for (int32_t i = 0; i < nb; i++) deplace(tous.data() + 3 * i, D);
    } else if (type >= 200 && type <= 202) {
        int n = 0;
        double* coins = nullptr;
        if (lit_adr_liste_points_matiere_bloc(&n, &coins, elt) && coins && n >= 8) {
            // Corners on the start side and on the end side of the box. Mode 2 shifts only 1, 2, 5
            // and 6, which stretches the box; mode 3 shifts all eight, which translates it.
            static const int debut[4] = {0, 3, 4, 7}, fin[4] = {1, 2, 5, 6};
            for (int i = 0; i < 4; i++) {
                if (mode == 1 || mode == 3) deplace(coins + 3 * debut[i], D);
                if (mode == 2 || mode == 3) deplace(coins + 3 * fin[i], D);
            }
            determine_extrema_boite8points(coins, P);
        }
    } else {
        // P holds the start, then the end. From (0,0,0) to (10,0,0) with a shift of (3,4,0), mode
        // 2 leaves the start and puts the end at (13,4,0).
        if (mode == 1 || mode == 3) deplace(P, D);
        if (mode == 2 || mode == 3) deplace(P + 3, D);
    }
    if (r) {
        a_exis(elt);
        return r;
    }
    e_tabfca(3, nb, tous.empty() ? P : tous.data(), elt);
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}
