// Segment joins: a joined segment is a copy of its source with one end moved to the meeting of
// the source with another element; the source stays, deleted, as the join's reference.
#include "ge_seg41.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

// Moves the end of a segment to where it meets another element, and keeps the result replayable
// from its history. Both entry points go through ajoute_raccord: ecrit_raclseggeom makes the copy
// and stores the references and end codes, then exec_raclseggeom reads them back and computes the
// coordinates. termine closes the call, removing the new copies on failure or deleting the sources
// on success. The sources must exist until then, because exec_raclseggeom refuses a reference that
// l_exis rejects.
constexpr int KIND_RACCORD = 30510;

void trace(int elt, int mode)
{
    bufi[0] = 0;
    bufi[1] = mode;
    agt_trace_elt(elt);
    bufi[1] = 0;
    istate[IS_MODE_TRACE] = 0;
}

// The joins written by one call; a failure deletes exactly them.
struct RACCORDS {
    int elt[2] = {0, 0};
    int nb = 0;
};

int ajoute_raccord(RACCORDS& j, int nofo, int nplan, int a, int fin_a, int b, int mode_b)
{
    int e = MAXELT_gen;
    int r = ecrit_raclseggeom(1, nplan, a, fin_a, b, mode_b, &e);
    // The copy is recorded even when its history could not be created (code 8), so that termine
    // can delete it. After code 6, e is MAXELT_gen and there is nothing to record.
    if (e < MAXELT_gen && e > 0) j.elt[j.nb++] = e;
    if (!r) r = exec_raclseggeom(nofo, e);
    return r;
}

int termine(const RACCORDS& j, int r, int nofo, int rapport, int a, int b)
{
    if (r) {
        for (int i = j.nb - 1; i >= 0; i--) sup_bdd_elt(j.elt[i]);
        if (rapport) {
            if (r > 0)
                agt_erreur(r);
            else
                agt_error(r);
        }
        return r;
    }
    // A source is traced with mode -4 while it still exists, then deleted; -1 stands for no second
    // source.
    for (int s : {a, b}) {
        if (s < 0) continue;
        trace(s, -4);
        sup_bdd_elt(s);
    }
    for (int i = 0; i < j.nb; i++) trace(j.elt[i], 0);
    if (rapport) prep_dmoins(nofo, 150, 0, j.elt[0]);
    return 0;
}

}  // namespace

int encode_modificateur_segment(int extremite)
{
    if (extremite == 2) return 1;
    if (extremite == 1) return 0;
    // Codes from 5000 up select end 1 and the remaining ones end 0: 5000 gives 1, 4999 gives 0.
    return extremite >= 5000 ? 1 : 0;
}

int appel_executable_raclseggeom(int nplan, int nofo, int a, int ext_a, int b, int ext_b,
                                 int rapport)
{
    const int fa = encode_modificateur_segment(ext_a), fb = encode_modificateur_segment(ext_b);
    RACCORDS j;
    int r = ajoute_raccord(j, nofo, nplan, a, fa, b, fb);
    // Both joins start from the sources, with the roles swapped, so the second does not build on
    // the first. If it fails, both copies are removed.
    if (!r) r = ajoute_raccord(j, nofo, nplan, b, fb, a, fa);
    return termine(j, r, nofo, rapport, a, b);
}

int appel_executable_ractseggeom(int nplan, int nofo, int a, int ext_a, int b, int mode_b,
                                 int rapport)
{
    RACCORDS j;
    const int r = ajoute_raccord(j, nofo, nplan, a, encode_modificateur_segment(ext_a), b, mode_b);
    return termine(j, r, nofo, rapport, a, -1);
}

int ecrit_raclseggeom(int nouveau, int nplan, int a, int fin_a, int b, int mode_b, int* elt)
{
    if (nouveau == 1) {
        const int n = aj_cpy_bdd_elt(0, a);
        if (n <= 0) {
            *elt = MAXELT_gen;
            return 6;
        }
        *elt = n;
    } else {
        sup_his(*elt);
    }
    const int n = *elt;
    if (!cre_his(n)) return 8;
    all_ent_his(3, n);
    e_ent_his(0, KIND_RACCORD, n);
    e_ent_his(1, KIND_RACCORD, n);
    e_ent_his(2, 0, n);
    all_pnt_his(2, n);
    e_pnt_his(0, a, n);
    e_pnt_his(1, b, n);
    all_mod_his(2, n);
    e_mod_his(0, fin_a, n);
    e_mod_his(1, mode_b, n);
    e_plan(nplan, n);
    return 0;
}

int calcule_raccord_segment(int nplan, int a, int fin_a, int b, int mode_b, double* pts)
{
    double I[9] = {0};
    int ma = 0, mb = mode_b;
    const int r = point_inter2elts(1, nplan, a, &ma, b, &mb, I);
    if (r) return r;
    double C[9] = {0};
    carac_1elt(1, nplan, a, ma, C);
    std::memcpy(pts, C, 6 * sizeof(double));
    double s1 = 0, s2 = 0;
    for (int c = 0; c < 3; c++) {
        const double d = C[3 + c] - C[c];
        s1 += (I[c] - C[c]) * d;
        s2 += (I[c] - C[3 + c]) * d;
    }
    int fin = fin_a;
    if (s1 > tolC && s2 > tolC)
        fin = 1;
    else if (s1 < tolC && s2 < tolC)
        fin = 0;
    std::memcpy(pts + 3 * fin, I, 3 * sizeof(double));
    return 0;
}

int exec_raclseggeom(int, int elt)
{
    if (!tes_his(elt)) return 119;
    int a = MAXELT_gen, b = MAXELT_gen;
    l_pnt_his(0, &a, elt);
    l_pnt_his(1, &b, elt);
    a = std::abs(a), b = std::abs(b);
    const bool valide = a < MAXELT_gen && b < MAXELT_gen && !fin_elt(a) && !fin_elt(b);
    if (!valide || !l_exis(a) || !l_exis(b)) {
        a_exis(elt);
        return 158;
    }
    int fin_a = 0, mode_b = 0;
    l_mod_his(0, &fin_a, elt);
    l_mod_his(1, &mode_b, elt);
    // The join's own EDM is read before the source is copied over it and written back afterwards,
    // so a replay keeps it.
    EDM edm;
    const bool a_edm = tes_edm_elt(elt) && l_struct_edm_elt(&edm, elt);
    copie_bdd_elt(a, elt);
    if (a_edm && cre_edm_elt(elt)) e_struct_edm_elt(&edm, elt);
    double P[6] = {0};
    const int r = calcule_raccord_segment(l_plan(elt), a, fin_a, b, mode_b, P);
    if (r) {
        a_exis(elt);
        return r;
    }
    a_util(a);
    e_tabfca(3, 2, P, elt);
    e_util(elt);
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}
