// Pole count increase (each Bezier piece of a curve raised to more poles, the same shape) and
// the conversion of the selected arcs and circles into B-splines; the new elements' histories
// and their rebuilds from the deleted sources.
#include "zvco.h"
#include "co_int.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "zvsu.h"

namespace {

// Opens the history of a new element holding code, code_exec and one entry naming source.
int ouvre_histoire(int code, int code_exec, int source)
{
    // The element and its history are cleared before anything is written, so nothing of the
    // element loaded before gets into the new one. A negative source writes no reference.
    raz_elt();
    cree_hys();
    if (!test_hys()) return -9900;
    raz_hys();
    int err = 0;
    const int32_t ent[3] = {code, code_exec, 1};
    for (int i = 0; i < 3; i++) {
        e_lhys(i, ent[i], &err);
        if (err) return err;
    }
    if (source >= 0) e_poihys(0, 0, source);
    return 0;
}

// Adds the element with the source's type, layer, colour and line style.
int ajoute_comme(int source, int* nouveau)
{
    // The source's attributes are read before ajoute_elt adds the new element.
    const int type = l_type(source), couche = l_couche(source), couleur = l_color(source), trait = l_trait(source);
    *nouveau = ajoute_elt();
    // A count of zero or less means that no element was added. Past this point *nouveau is a real
    // element even when r reports a failed attribute, so the caller has to remove it.
    if (*nouveau == 0) return 6;
    if (*nouveau < 0) return *nouveau;
    int r = 0;
    if (!e_type(type, *nouveau)) r = -9003;
    if (!e_couche(couche, *nouveau)) r = -9005;
    if (!e_color(couleur, *nouveau) || !e_trait(trait, *nouveau)) r = -9007;
    return r;
}

// The source loaded, deleted or not: 0, or the failure (a source that cannot be read at all is
// one too, 158).
int lit_source(int source)
{
    const int r = litout_elt(source);
    return r == 1 ? 0 : r == 0 ? 158 : r;
}

// The pole count of one Bezier piece of the curve.
int poles_par_piece(int type, COURBE& c)
{
    // Types 100 and 101 are a single Bezier piece, so the pole count is the answer. The others are
    // split: type - 99 turns 102 into kind 3 and 103 into kind 4, and the pieces are freed once
    // their common count is known.
    if (type == 100 || type == 101) return c.nbp;
    double** s = nullptr;
    int nseg = 0, nbps = 0;
    decomp_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, type - 99, c.rat, 0, &s, &nseg, &nbps);
    for (int i = 0; i < nseg; i++) libere_reels_co(s[i], size_t(nbps) * (3 + c.rat));
    if (s) freeC(s, unsigned(nseg * sizeof(double*)));
    return nbps;
}

// The B-spline c with each Bezier piece raised to *n poles (at least its own) into k.
int eleve_spline(int type, COURBE& c, int* n, COURBE* k)
{
    double** s = nullptr;
    int nseg = 0, nbps = 0;
    if (!decomp_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, type - 99, c.rat, 0, &s, &nseg, &nbps)) return 1;
    *n = std::max(*n, nbps);
    const int dim = 3 + c.rat;
    // The raised pieces start as null so that the clean-up loop can run over all nseg entries,
    // even when the raising stops at the first failure.
    std::vector<double*> hautes(nseg, nullptr);
    // The kind given for each piece is 1 for type 102 and 2 for type 103, the value the offset
    // code also gives for its weighted pieces. All pieces have the same count *n.
    std::vector<int> nb(nseg, *n), genres(nseg, type - 101);
    int r = 0;
    for (int i = 0; i < nseg && r == 0; i++) r = insere_poles_bezier(c.rat, s[i], &hautes[i], nbps, *n);
    int genre = 0;
    if (r == 0)
        r = recomp_courbe(hautes.data(), nseg, nb.data(), genres.data(), c.rat, &k->adrpts, &k->nbp, &k->deg,
                          &k->adrnod, &k->nbn, &genre);
    // The kind that comes back decides the record: 4 is weighted, with 4 doubles a pole, anything
    // else has 3. Whoever frees k's poles needs this rat to be right.
    if (r == 0) k->cas = genre, k->rat = genre == 4 ? 1 : 0;
    for (int i = 0; i < nseg; i++) {
        libere_reels_co(s[i], size_t(nbps) * dim);
        libere_reels_co(hautes[i], size_t(*n) * dim);
    }
    freeC(s, unsigned(nseg * sizeof(double*)));
    return r;
}

// The element's curve record replaced by k (nb 100): 324 when it cannot be stored.
int pose_courbe(int element, COURBE& k)
{
    // The old record goes before the new one is stored. On 324 the arrays of k are still the
    // caller's to free.
    sup_cou(element);
    cre_cou(element);
    k.nb = 100;
    return e_struct_courbe(&k, element) ? 0 : 324;
}

}  // namespace

// Writes the history, with the wanted count in slot 0, then adds the element. After an error
// *nouveau may still name an added element, so callers should set it to 0 beforehand and remove it
// when it is positive.
int ecrit_incre_nb_pole(int code, int n, int source, int* nouveau)
{
    int r = ouvre_histoire(code, 20029, source);
    if (r != 0) return r;
    e_mhys(0, n);
    return ajoute_comme(source, nouveau);
}

// Rebuilds the raised curve from the source named in the history. The source may be deleted by
// then, as moni_incre_nb_pole deletes it after the first run, hence lit_source. Reference and
// count are read before the source is loaded.
int exec_incre_nb_pole(int, int element)
{
    if (!test_hys()) return 119;
    const int source = std::abs(l_poihys(0, 0));
    int n = l_mhys(0);
    int erreur = lit_source(source);
    if (erreur) return erreur;
    double fca[9];
    // The source's extents are kept and given to the new element as they are, because raising the
    // pole count does not change the shape.
    l_fca(fca);
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, source);
    const int type = l_type(source);
    COURBE k;
    init_courbe(&k);
    if (!type_courbe(type)) {
        erreur = 3003;
    } else if (!c.adrpts) {
        erreur = 158;
    } else if (type == 100 || type == 101) {
        // The count never falls below the source's own. A source of 4 poles with 6 in the history
        // becomes degree 5; if the source has since grown to 8 poles, 8 is used.
        n = std::max(n, c.nbp);
        k = c;
        k.nbp = n;
        // The degree of a Bezier curve follows from its pole count.
        k.deg = n - 1;
        // k began as a copy of c and shares its arrays. The knots are let go here and the poles
        // are replaced by the next call or set to null on failure, so that the clean-up below
        // cannot free the source's own arrays.
        k.adrnod = nullptr, k.nbn = 0;
        erreur = insere_poles_bezier(c.rat, c.adrpts, &k.adrpts, c.nbp, n);
        if (erreur) k.adrpts = nullptr;
    } else {
        erreur = eleve_spline(type, c, &n, &k);
    }
    int err = 0;
    const int supprime = litact_elt(element, &err) == 1;
    if (!erreur && err) return err;
    if (!erreur) erreur = pose_courbe(element, k);
    if (erreur) {
        if (k.adrpts) desalloue_adpts_cou(k.nbp, k.rat, k.adrpts);
        if (k.adrnod) desalloue_adnod_cou(k.nbn, k.adrnod);
        a_bite();
    } else {
        e_type(99 + k.cas, element);
        e_fca(fca);
        // The count really used goes back into the history, as it may have been raised above the
        // one asked for.
        e_mhys(0, n);
        e_bite();
    }
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    // An element that was deleted when it was loaded is deleted again after the write, so a
    // rebuild does not bring it back.
    if (supprime) supprime_elt(element);
    return erreur;
}

int ecrit_chge_cercle_bspline(int code, int source, int plan, double tolerance, int* nouveau)
{
    int r = ouvre_histoire(code, 20035, source);
    if (r != 0) return r;
    int err = 0;
    e_vhys(0, tolerance, &err);
    if (err) return err;
    e_long(1, plan, &err);
    return ajoute_comme(source, nouveau);
}

// Rebuilds the B-spline from the arc or circle named in the history, with the tolerance from value
// 0. Only source types 3 and 6 are taken, else 3003.
int exec_chge_cercle_bspline(int, int element)
{
    if (!test_hys()) return 119;
    const int source = std::abs(l_poihys(0, 0));
    int err = 0;
    double tol = 0;
    l_vhys(0, &tol, &err);
    int erreur = lit_source(source);
    if (erreur) return erreur;
    const int type_source = l_type(source);
    COURBE k;
    init_courbe(&k);
    int type = 0;
    if (type_source == 3 || type_source == 6) {
        double arc[9];
        l_fca(arc);
        erreur = cercle_bspline_3d(arc, tol, &k.adrpts, &k.nbp, &k.deg, &k.adrnod, &k.nbn, &type);
        // The type returned fixes the record: 101 and 103 are weighted, and type 103 gives rat 1
        // and cas 4. pose_courbe and the frees depend on both.
        k.rat = type == 101 || type == 103 ? 1 : 0;
        k.cas = type - 99;
    } else {
        erreur = 3003;
    }
    const int supprime = litact_elt(element, &err) == 1;
    if (!erreur && err) return err;
    if (erreur) {
        a_bite();
    } else {
        e_type(type, element);
        double fca[9] = {};
        // Unlike the pole increase, the extents cannot be copied: the source's nine values are the
        // arc that was converted, so they are worked out from the new poles.
        cal_max_min_liste_points(k.nbp, k.adrpts, k.rat, fca);
        e_fca(fca);
        erreur = pose_courbe(element, k);
        if (erreur) a_bite();
        else e_bite();
    }
    if (erreur) {
        if (k.adrpts) desalloue_adpts_cou(k.nbp, k.rat, k.adrpts);
        if (k.adrnod) desalloue_adnod_cou(k.nbn, k.adrnod);
    }
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(element);
    return erreur;
}

namespace {

// Step 1 of the pole count: the curve, picked or typed by number (0), or the ending answer.
int demande_courbe(int* fen, int* courbe)
{
    for (;;) {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = 0;
        double x = 0, y = 0, v = 0;
        int nv = 0;
        init_mask_flying_enculator(0, 0, 60, 0, 0, 0);
        const int r = entreedvn(7, 4, &m, fen, &x, &y, &v, &nv);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r != 0) return r;
        if (nv > 0) {
            // The typed number arrives as a double; 0.1 is added so that one slightly under a
            // whole number, such as 11.99, is cut to 12 and not to 11.
            const int e = int(v + 0.1);
            // The range is tested before the element is looked up. A number that fails any test
            // gets type 0 and is refused like an element that is not a curve.
            const int t = e >= 0 && !fin_elt(e) && valid_elt(e) ? l_type(e) : 0;
            if (!type_courbe(t)) {
                dispe(5, 0, 0);
                continue;
            }
            *courbe = e;
            return 0;
        }
        int type = 0, ext = 0;
        if (*fen > 0 && search_3d_c(0, x, y, 60, 4, *fen, &type, courbe, &ext) > 0) return 0;
    }
}

// Step 2: the new count, above the present one (0), back to step 1 (35), or the ending answer.
int demande_nombre(int courbe, int* n)
{
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, courbe);
    const int present = poles_par_piece(l_type(courbe), c);
    for (;;) {
        trace_eltpol(0, courbe);
        char texte[32] = "";
        str_ftoa(texte, present, 4, 0);
        entree_default(texte);
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = 0;
        int fen = 0, nv = 0;
        double x = 0, y = 0, v = 0;
        const int r = entreedvn(716, 0, &m, &fen, &x, &y, &v, &nv);
        istate[IS_MODE_TRACE] = -4;
        // The poles are drawn again in mode -4 before the answer is looked at, and the mode is set
        // back to 0, so every way out of the loop leaves the drawing state the same.
        trace_eltpol(0, courbe);
        istate[IS_MODE_TRACE] = 0;
        if (r != 0) return r;
        if (nv <= 0) continue;
        // The count must be strictly greater: with 4 poles present, 4 is refused with message 283
        // and 5 is accepted. Accepting the default text unchanged is therefore refused as well.
        if (present < int(v)) {
            *n = int(v);
            return 0;
        }
        dispe(283, 0, 0);
    }
}

}  // namespace

int moni_incre_nb_pole(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    int fen = 0, courbe = 0, n = 0, r = 0;
    for (;;) {
        r = demande_courbe(&fen, &courbe);
        if (r != 0) break;
        r = demande_nombre(courbe, &n);
        // Only RETOUR from the second step goes round again to pick another curve. Any other
        // answer, a valid count included, ends the dialogue.
        if (r != RETOUR) break;
    }
    if (r == 0) {
        int nouveau = 0;
        int erreur = ecrit_incre_nb_pole(20028, n, courbe, &nouveau);
        if (!erreur) {
            // The rebuild works on the history that ecrit_incre_nb_pole has just opened. The
            // source is deleted only once it has succeeded, so a failure leaves the picked curve
            // in place.
            erreur = exec_incre_nb_pole(code, nouveau);
            if (!erreur) {
                prep_dmoins(code, 157, fen, nouveau);
                sup_bdd_elt(courbe);
                pleltgeo_c(fen, nouveau, 0, 0);
                trace_eltpol(0, nouveau);
            } else {
                // Only the element this run made goes.
                sup_bdd_elt(nouveau);
            }
        } else if (nouveau > 0) {
            sup_bdd_elt(nouveau);
        }
        montre_erreur_co(erreur);
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int moni_chge_cercle_bspline(int code, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    int fen = 0, dernier = 0, plan = 0;
    // When test_manip returns non-zero, nothing is converted: the code is left in nofo_select and
    // 500 is returned.
    if (test_manip(&fen, &dernier, &plan)) {
        nofo_select = code;
        allumefctm(code, 15);
        return 500;
    }
    if (recup_fenetre_ref() == 0) affecte_fenetre_ref(fen);
    std::vector<int> crees, sources;
    int erreur = 0;
    for (int e = 0; !fin_elt(e) && !erreur; e++) {
        if (!l_manip(e) || !valid_elt(e)) continue;
        const int t = l_type(e);
        // A selected element that is neither an arc nor a circle is not an error. It leaves the
        // selection, is redrawn without it, and the walk goes on.
        if (t != 3 && t != 6) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(fen, e, 0, 0);
            istate[IS_MODE_TRACE] = 0;
            a_manip(e);
            pleltgeo_c(fen, e, 0, 0);
            continue;
        }
        lit_elt(e);
        int nouveau = 0;
        erreur = ecrit_chge_cercle_bspline(20035, e, l_plan(e), rstate[RS_TOLERANCE_COURBE], &nouveau);
        // Noted before the error is tested, since the element may have been added even though its
        // writing failed, and the take-back below must remove it too.
        if (nouveau > 0) crees.push_back(nouveau);
        if (erreur) break;
        // Called for the first curve only, so that a run over many arcs is prepared once.
        if (crees.size() == 1) prep_dmoins(code, 157, 0, nouveau);
        erreur = lit_elt(nouveau) == 1 ? exec_chge_cercle_bspline(code, nouveau) : 158;
        if (erreur) break;
        istate[IS_MODE_TRACE] = -4;
        // The arc is drawn in mode -4 while it still exists, then deleted. It enters sources only
        // after that, so the take-back restores just the elements really deleted.
        pleltgeo_c(fen, e, 0, 0);
        istate[IS_MODE_TRACE] = 0;
        sup_bdd_elt(e);
        sources.push_back(e);
        pleltgeo_c(fen, nouveau, 0, 0);
        trace_eltpol(fen, nouveau);
    }
    if (erreur) {
        montre_erreur_co(erreur);
        // The run is taken back whole: its new curves go, the arcs and circles it deleted return.
        for (int n : crees) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(fen, n, 0, 0);
            istate[IS_MODE_TRACE] = 0;
            sup_bdd_elt(n);
        }
        for (int s : sources) {
            recup_bdd_elt(s);
            pleltgeo_c(fen, s, 0, 0);
        }
        if (!crees.empty()) annule_dmoins();
    }
    // Success and failure both end here, with the selection emptied and 0 returned; an error has
    // already been shown above.
    nofo_select = 0;
    sup_elts_manipes(fen, 0);
    allumefctm(code, 15);
    return 0;
}
