// Undo of creations and deletions: the elements made since the undo mark are erased and deleted,
// and what the change had removed is restored and drawn again, as the undo code and the history
// kinds of the created elements say.
#include "bd_geo.h"
#include "ge_err.h"
#include "ge_und.h"

#include <cstdlib>

#include "ba_att.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bdd.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "gr_fen.h"
#include "io_fer.h"

namespace {

// Erasing uses the same drawing call as displaying, under trace mode -4. The caller's mode is put
// back at once, so a reaffiche that follows draws normally.
void efface(int e, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

// Unlike efface, this draws in whatever trace mode is current, after traitebdddra has run on the
// element.
void reaffiche(int e, int fen)
{
    traitebdddra(e);
    pleltgeo_c(fen, e, 0, 0);
}

// Restores e; err becomes -9996 when it cannot be restored. Whether it was.
bool restaure(int e, int* err)
{
    // Success leaves err as it was, so an earlier failure stays recorded through later
    // restorations.
    if (recup_bdd_elt(e)) return true;
    *err = ERR_RESTAURE;
    return false;
}

// A reference to a deleted element reads back negated: -12 still designates element 12.
int ref_abs(int p) { return std::abs(p); }

// nb counts entries, not bytes, hence the sizeof quotients in the calls.
bool dans(int k, const int* liste, int nb)
{
    for (int i = 0; i < nb; i++)
        if (liste[i] == k) return true;
    return false;
}

// The created element at the mark's first reference becomes the current element.
void element_courant_apres(int m)
{
    TRIPLET t;
    l_tri_his(0, &t, m);
    const int a = ref_abs(t.p0);
    // The range tests come first so that l_plan and valid_elt are not asked about 0 or the "no
    // element" limit.
    if (a <= 0 || a >= MAXELT_gen || test_axe_plan(a, l_plan(a)) >= 0 || !valid_elt(a)) return;
    const int type = l_type(a);
    const bool servi = type == 1 || type == 2 || type == 3 || type == 63 ||
                       type_courbe(type) || type == 200 || type == 1012 ||
                       type == 1013;
    if (!servi) return;
    istate[IS_ELEMENT_SUITE] = a;
    if (type == 1) {
        istate[IS_MODIF_SUITE] = 1;
    } else if (type == 200) {
        // Choices 3, 2 and 1 encode the last argument as 1, 4 and 0. With another choice the
        // previous modifier stays.
        const int coin = istate[IS_CHOIX_224_226];
        if (coin == 3 || coin == 2 || coin == 1)
            istate[IS_MODIF_SUITE] = encode_modificateur_bloc(3, 8, coin == 3 ? 1 : coin == 2 ? 4 : 0);
    } else {
        // The modifier is the direction flag plus one: flag 0 gives 1, flag 1 gives 2.
        istate[IS_MODIF_SUITE] = l_sarc(a) + 1;
    }
}

// Code 164: the draft-order marker of the element at the mark is taken off.
void undo_marqueur(int m, int fen)
{
    if (!valid_elt(m) || !tes_edm_elt(m)) return;
    const int plan = l_plan(m);
    double ext[9] = {0};
    lit_extrema_eltgeo(ext, m);
    EDM edm{};
    l_struct_edm_elt(&edm, m);
    istate[IS_ATTR_COULEUR] = 0;
    init_attribut_tracer();
    // The marker is drawn at the first extremity when the inversion flag is set, at the second
    // otherwise.
    double* pt = l_sinv(m) ? ext : ext + 3;
    // One undo takes off one marker, mar2 before mar1. With both set, mar2 is cleared and mar1
    // waits for another call.
    if (edm.mar2) {
        edm.mar2 = 0;
        plinter_3d(12, fen, plan, pt);
    } else if (edm.mar1) {
        edm.mar1 = 0;
        plinter_3d(11, fen, plan, pt);
    }
    e_struct_edm_elt(&edm, m);
}

// For these kinds, point reference 0 of each walked element is brought back. The second table is
// consulted for the element at the mark only, and there references 0 and 1 are both used.
const int kinds_pnt[] = {703, 705, 707, 708, 710, 717, 30510};
// Solid commands that replace their solids: the undo gives them back. The sweep and the blend
// instruction replace theirs too, so they are listed with the others.
const int kinds_pnt2[] = {30110, 30111, 30112, 30113, 30114, 30115, 30120, 30121, 30124, 30126, 30127,
                          30128, 30129, 30134, 30135, 30140, 30141, 30142, 30143, 30144};

}  // namespace

// Code 164 only touches a marker and leaves early. The other codes take two passes from the mark
// to the last element: the first erases, the second reads each history, restores what it refers
// to, then deletes the element. Failures gather in err and are reported once by xerreur; the
// return value is 0 even then.
int undo_creelt(int nofo, int fen)
{
    const int m = noel_dmoins;
    if (nofo == 164) {
        undo_marqueur(m, fen);
        return 0;
    }
    const int mode = istate[IS_MODE_TRACE];
    int err = 0, t_switch = 1;
    int k = 0, a0 = MAXELT_gen, b0 = MAXELT_gen, p_prec = MAXELT_gen, n_suiv = MAXELT_gen;
    bool his_m = false;
    // The whole run is erased before the second pass redraws anything, so a late erasure cannot
    // cut into an element just restored.
    for (int e = m; !fin_elt(e); e++) {
        recup_bdd_elt(e);
        efface(e, fen);
        // The current element must not stay on one about to be deleted.
        if (istate[IS_ELEMENT_SUITE] == e) istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    // m stays fixed while noel_dmoins may move below. After a failure the current element is still
    // deleted, then the walk stops.
    for (int e = m; !fin_elt(e) && err == 0; e++) {
        if (tes_his(e)) {
            if (e == m) his_m = true;
            l_ent_his(0, &k, e);
            TRIPLET t;
            l_tri_his(0, &t, e);
            int a = ref_abs(t.p0), b = ref_abs(t.p1);
            if (e == m) {
                a0 = a;
                b0 = b;
            }
            // With its point reference blanked, the record no longer leads the kinds_pnt step to
            // an element older than the mark.
            if (nofo == 166) e_pnt_his(0, MAXELT_gen, e);
            if (nofo == 161 && e == m) {
                // m and m + 1 are neighbours in the profile, in either order. The outer neighbours
                // are noted while both still exist: for 10, m, m + 1, 20 they are 10 and 20.
                if (l_propr(e + 1) == e) {
                    p_prec = l_propr(e);
                    n_suiv = l_prosu(e + 1);
                } else {
                    p_prec = l_propr(e + 1);
                    n_suiv = l_prosu(e);
                }
            }
            int c = 0;
            if (nofo == 153) {
                l_ent_his(1, &c, e);
                // With m = 100, 101 restores its reference. If 102 carries 220, it becomes the new
                // mark and sets t_switch to 0, so 103 restores nothing but sets it back to 1, and
                // 104 restores again unless its reference is 101.
                if (e != noel_dmoins) {
                    if (c == 220)
                        noel_dmoins = e;
                    else if (e > m + 2 && a == m + 1)
                        t_switch = 0;
                }
            }
            const bool premier_ref =
                nofo == 159 || ((nofo == 153 || nofo == 161) && e != noel_dmoins && t_switch == 1);
            if (premier_ref) {
                if (restaure(a, &err)) {
                    // The restored element goes back between the noted neighbours. Each call keeps
                    // the outer link and replaces the inner one: 10 gets a as next, a gets 10 and
                    // 20, 20 gets a as previous.
                    if (nofo == 161 && e == noel_dmoins + 1) {
                        e_prof(p_prec, l_propr(p_prec), a);
                        e_prof(a, p_prec, n_suiv);
                        e_prof(n_suiv, a, l_prosu(n_suiv));
                    }
                    reaffiche(a, fen);
                }
            } else if (nofo == 153) {
                t_switch = (c == 220 && e != m) ? 0 : 1;
            }
            // A failed recovery is tolerated here: nothing is drawn and err is unchanged.
            if (nofo == 157 && recup_bdd_elt(a)) reaffiche(a, fen);
            if (nofo == 154 || nofo == 156) {
                // Code 154 finds its element in the point reference instead of the triplet.
                if (nofo == 154) {
                    int p = MAXELT_gen;
                    l_pnt_his(0, &p, e);
                    a = ref_abs(p);
                }
                if (recup_bdd_elt(a)) {
                    e_manip(a);
                    // For code 156, nofo_dapp holds the window to draw in; it is reset to 0 after
                    // the loop if nothing failed.
                    if (err == 0) reaffiche(a, nofo == 156 ? nofo_dapp : fen);
                }
            }
            if (k == 20257 || k == 20259) {
                if (restaure(a, &err)) reaffiche(a, fen);
                if (restaure(b, &err)) reaffiche(b, fen);
            }
            if (k == 20266 || k == 20268) {
                // The list ends at the first missing triplet or at a reference equal to the limit.
                for (int i = 0; err == 0; i++) {
                    TRIPLET u;
                    if (!l_tri_his(i, &u, e)) break;
                    const int x = ref_abs(u.p0);
                    if (x >= MAXELT_gen) break;
                    if (restaure(x, &err)) reaffiche(x, fen);
                }
            }
            // Triplets go in pairs: the odd one names two elements to remove, the even one an
            // element to restore. Round 1 deletes both references of triplet 3, then restores the
            // first of triplet 2.
            if (k == 20267 || k == 20269) {
                for (int i = 0; err == 0; i++) {
                    TRIPLET u, v;
                    if (l_tri_his(2 * i + 1, &v, e)) {
                        const int x = ref_abs(v.p0), y = ref_abs(v.p1);
                        if (x < MAXELT_gen) {
                            // Both are recovered first so that they are present when erased and
                            // deleted; a zero from sup_bdd_elt is an error.
                            recup_bdd_elt(x);
                            recup_bdd_elt(y);
                            traitebdddra(x);
                            traitebdddra(y);
                            efface(x, fen);
                            efface(y, fen);
                            if (!sup_bdd_elt(x)) err = ERR_SUPPRIME;
                            if (!sup_bdd_elt(y)) err = ERR_SUPPRIME;
                        }
                    }
                    if (!l_tri_his(2 * i, &u, e)) break;
                    const int x = ref_abs(u.p0);
                    if (x >= MAXELT_gen) break;
                    if (err == 0 && restaure(x, &err)) reaffiche(x, fen);
                }
            }
            if (nofo == 158 && e == m) {
                int pa = MAXELT_gen, pb = MAXELT_gen, n = 0;
                l_pnt_his(0, &pa, e);
                l_pnt_his(1, &pb, e);
                // Integer 2 of the history counts the triplets, each naming two elements to redraw
                // besides the two point references.
                l_ent_his(2, &n, e);
                pa = ref_abs(pa);
                pb = ref_abs(pb);
                recup_bdd_elt(pa);
                recup_bdd_elt(pb);
                reaffiche(pa, fen);
                reaffiche(pb, fen);
                for (int i = 0; i < n; i++) {
                    TRIPLET u;
                    l_tri_his(i, &u, e);
                    const int x = ref_abs(u.p0), y = ref_abs(u.p1);
                    recup_bdd_elt(x);
                    recup_bdd_elt(y);
                    reaffiche(x, fen);
                    reaffiche(y, fen);
                }
            }
            if (dans(k, kinds_pnt, sizeof kinds_pnt / sizeof *kinds_pnt)) {
                int p = MAXELT_gen;
                // Only an element older than the mark is revived; a newer one is itself being
                // deleted by this loop.
                if (l_pnt_his(0, &p, e) && ref_abs(p) < m) {
                    p = ref_abs(p);
                    recup_bdd_elt(p);
                    e_util(p);
                    reaffiche(p, fen);
                }
            } else if (e == m && dans(k, kinds_pnt2, sizeof kinds_pnt2 / sizeof *kinds_pnt2)) {
                for (int i = 0; i < 2; i++) {
                    int p = MAXELT_gen;
                    if (!l_pnt_his(i, &p, e) || ref_abs(p) >= MAXELT_gen) continue;
                    p = ref_abs(p);
                    recup_bdd_elt(p);
                    e_util(p);
                    reaffiche(p, fen);
                }
            }
            if (l_type(e) == 50 && e == m)
                for (int w = istate[IS_NB_FENETRES]; w >= 1; w--) redessine_c(ordfen[w], 1);
        }
        // Deletion comes last because the steps above read the element's history and links.
        sup_bdd_elt(e);
    }
    // This waits for the loop's end, since the reference is accepted only once it is valid again.
    element_courant_apres(m);
    // k is the kind of the last walked element that had a history, whereas a0 and b0 come from the
    // mark, hence his_m. A missing b0 is not an error.
    if (nofo == 162 && his_m && !(k >= 20266 && k <= 20272)) {
        if (restaure(a0, &err) && err == 0) {
            traitebdddra(a0);
            pleltgeo_c(fen, a0, 0, 0);
        }
        if (recup_bdd_elt(b0)) reaffiche(b0, fen);
    }
    if (nofo == 156 && err == 0) nofo_dapp = 0;
    istate[IS_MODE_TRACE] = mode;
    if (err) xerreur(err);
    return 0;
}

int undo_supelt(int, int fen)
{
    const int m = noel_dmoins;
    int err = 0;
    if (restaure(m, &err)) pleltgeo_c(fen, m, 0, 0);
    // An element of type 25 goes with the one numbered just before it: mark 41 also restores 40.
    if (l_type(m) == 25 && restaure(m - 1, &err)) pleltgeo_c(fen, m - 1, 0, 0);
    maj_occupations_listes(2);
    if (err) xerreur(err);
    return 0;
}

int undo_supelt_manip(int nofo, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    if (fen > 0) select_fenetre(fen);
    // For 163 the created elements go first, so the scan below does not meet them as live
    // elements.
    if (nofo == 163)
        for (int e = noel_dmoins; !fin_elt(e); e++) {
            efface(e, fen);
            sup_bdd_elt(e);
        }
    int err = 0;
    for (int d = 12; !fin_elt(d); d++) {
        if (!l_manip(d)) continue;
        // Live elements are passed over except for 163, which also has to clear their flag and
        // redraw them.
        if (valid_elt(d) && nofo != 163) continue;
        restaure(d, &err);
        if (nofo == 160 || nofo == 163) a_manip(d);
        // After one failure the scan goes on restoring but draws nothing more.
        if (err == 0) pleltgeo_c(fen, d, 0, 0);
    }
    istate[IS_MODE_TRACE] = mode;
    maj_occupations_listes(2);
    if (err) xerreur(err);
    return 0;
}

// Unlike undo_supelt_manip, this deletes the created elements whatever the code, scans from 4, and
// clears the flag of each flagged element, live or not.
int undo_supelt_repet(int, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    if (fen > 0) select_fenetre(fen);
    for (int e = noel_dmoins; !fin_elt(e); e++) {
        efface(e, fen);
        sup_bdd_elt(e);
    }
    int err = 0;
    for (int d = 4; !fin_elt(d); d++) {
        if (!l_manip(d)) continue;
        restaure(d, &err);
        a_manip(d);
        if (err == 0) pleltgeo_c(fen, d, 0, 0);
    }
    istate[IS_MODE_TRACE] = mode;
    maj_occupations_listes(2);
    if (err) xerreur(err);
    return 0;
}
