// The mirror command: a copy of an element reflected about a line, kept derived from both.
#include "ge_man11.h"

#include <cstdlib>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

// Both outlive the command: etape_axe sets them, and a run under 227 reuses them without asking
// for the axis. A num_fenetre of 0 means that no axis has been picked yet.
int poi_droite_sym = 0;
int num_fenetre = 0;

namespace {

constexpr int TYPDEF_MIROIR = 3360, NOFO_EXEC_MIROIR = 225, NOFO_MIROIR = 226, NOFO_REPETE = 227;
constexpr int MASQUE_AXE = 20, MASQUE_SOURCE = 0;

// Points of a source that the reflection moves; the nine values hold at most three.
int points_miroir(int type)
{
    // Type 5 gives 2 points and type 6 gives 3.
    if (type == 5 || type == 6)
        return type - 3;
    if (type == 8 || type == 9 || type == 18 || type == 19 || (type >= 26 && type <= 29))
        return 3;
    if (type >= 30)
        return 2;
    // Other types count as many points as their number: 1, 2 and 3 are usable, while 4 or 7 exceed
    // three points and make exec_miroirgeom answer 71.
    return type;
}

// pile holds the steps to return to and np their count; inter keeps the answer that ended the
// dialogue and becomes the command's result if no source was found.
struct PICKS_MIROIR {
    int nofo = 0, inter = 0, source = -1, plan = 0;
    int pile[4] = {0}, np = 0;
    PARAM_MIRE mire{};
};

int trouve(int fen, double x, double y, int masque)
{
    int type = 0, e = -1, ext = 0;
    return search_3d_c(0, x, y, masque, 0, fen, &type, &e, &ext) ? e : -1;
}

// Step 1: the axis. Returns the next step (0 to leave).
int etape_axe(PICKS_MIROIR& d)
{
    int fen = 0;
    double x = 0, y = 0;
    // Without a click, a non-zero inter leaves the command and anything else asks for the axis
    // again.
    if (!clic_etape_geo(d, 0, MASQUE_AXE, 0, 0, 0, 58, &fen, &x, &y, [](PICKS_MIROIR&) {}))
        return d.inter ? 0 : 1;
    num_fenetre = fen;
    const int e = trouve(fen, x, y, MASQUE_AXE);
    if (e < 0)
        return 1;
    poi_droite_sym = e;
    // Stacked so that going back from the source step returns to the axis.
    d.pile[d.np++] = 1;
    return 2;
}

// Step 2: the source. Returns the next step (0 to leave, 99 when found).
int etape_source(PICKS_MIROIR& d)
{
    int fen = 0;
    double x = 0, y = 0;
    bool retour = false;
    if (!clic_etape_geo(d, 0, MASQUE_SOURCE, 0, 0, 0, 2, &fen, &x, &y, [&](PICKS_MIROIR&) { retour = true; })) {
        // Going back pops the last step; with an empty stack it falls back to the axis.
        if (retour)
            return d.np > 0 ? d.pile[--d.np] : 1;
        return d.inter ? 0 : 2;
    }
    // Under 227 before any axis is known nothing is searched.
    if (num_fenetre <= 0)
        return 2;
    const int e = trouve(fen, x, y, MASQUE_SOURCE);
    if (e < 0)
        return 2;
    // The axis cannot be its own source: message 84 is shown and the source is asked again.
    if (e == poi_droite_sym) {
        dispe(84, 0, 0);
        return 2;
    }
    d.source = e;
    // The image is written on the source's plane, not on that of the axis.
    d.plan = l_plan(e);
    return 99;
}

}  // namespace

// Writes the record only: history, references and attributes. The coordinates come from
// exec_miroirgeom, which must run next on *noelt. Returns 6 when no element could be taken and 8
// when its history could not be created.
int ecrit_miroirgeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int p0, int p2, int* noelt)
{
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n))
        return 8;
    all_ent_his(8, n);
    for (int i = 0; i < 8; i++)
        e_ent_his(i, 0, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_MIROIR, n);
    e_ent_his(2, 2, n);
    all_tri_his(2, n);
    TRIPLET t;
    const double zero[3] = {0, 0, 0};
    // The order matters: exec_miroirgeom reads triplet 0 as the axis and triplet 1 as the source.
    reference_geo(&t, p0, 0, -1, 0, zero);
    e_tri_his(0, t, n);
    reference_geo(&t, p2, 0, -1, 0, zero);
    e_tri_his(1, t, n);
    all_mod_his(2, n);
    e_mod_his(0, 0, n);
    e_mod_his(1, 0, n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    // The image takes the source's type, read only when p2 designates an existing element.
    if (p2 >= 0 && !fin_elt(p2))
        e_type(l_type(p2), n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_trait(trait, n);
    return 0;
}

// Recomputes the image from its stored references, at creation as on any later call, so it relies
// on nothing from the dialogue. Returns 119 if the element has no history.
int exec_miroirgeom(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    const int plan = l_plan(ind);
    TRIPLET axe, source;
    l_tri_his(0, &axe, ind);
    l_tri_his(1, &source, ind);
    // The stored numbers may carry a sign; only their absolute value designates the element.
    const int pa = std::abs(axe.p0), ps = std::abs(source.p0);
    double A[9] = {0}, P[9] = {0};
    // The axis and the source are both read relative to the image's plane, so that sym2d works on
    // coordinates of one plane.
    int err = carac_ref_geo(plan, pa, 0, A);
    int nb = 0;
    if (!err) {
        nb = carac_1elt(1, plan, ps, 0, P);
        err = nb > 0 ? 0 : 158;
    }
    if (!err) {
        const int k = points_miroir(l_type(ps));
        err = k < 1 || k > 3 ? 71 : sym2d(A, l_type(ps), P);
    }
    // A degenerate axis leaves the source's points unmirrored; an unreadable reference or a
    // source the nine values cannot hold leaves the coordinates as they were.
    if (!err || err == BA_INT_NUL)
        e_tabfca(3, nb, P, ind);
    // The existence mark follows the result, and traitebdddra runs in both cases, after the mark
    // is set.
    if (err)
        a_exis(ind);
    else
        e_exis(ind);
    traitebdddra(ind);
    return err;
}

int miroirgeom(int nofo, int)
{
    allumefctm(NOFO_MIROIR, istate[IS_COULEUR_FONCTION]);
    PICKS_MIROIR d;
    d.nofo = nofo;
    d.mire.t = 0;
    d.mire.fen = -1;
    int etape = 1;
    // A repeat starts at the source; the stacked 1 still lets the user go back and choose another
    // axis.
    if (nofo == NOFO_REPETE) {
        etape = 2;
        d.pile[d.np++] = 1;
    }
    while (etape != 0 && etape != 99)
        etape = etape == 1 ? etape_axe(d) : etape_source(d);
    int r = d.inter;
    if (etape == 99) {
        const int fen = num_fenetre, niveau = fen > 0 ? nn[fen] : 0;
        // MAXELT_gen is outside the valid numbers, so the test on n below tells whether an element
        // was added and has to be deleted on error.
        int n = MAXELT_gen;
        int err = ecrit_miroirgeom(1, TYPDEF_MIROIR, istate[IS_TRAIT], istate[IS_COUCHE], niveau, istate[IS_GROUPE], istate[IS_COULEUR],
                                   d.plan, poi_droite_sym, d.source, &n);
        const bool ajoute = n > 0 && n < MAXELT_gen;
        if (!err)
            err = exec_miroirgeom(NOFO_EXEC_MIROIR, n);
        if (!err) {
            prep_dmoins(nofo, 150, fen, n);
            pleltgeo_c(fen, n, 1, 0);
        } else {
            if (ajoute)
                supprime_crees_geo(n);
            affiche_erreur_geo(err);
        }
        // Returned after a failure as well: run again under this number, the command keeps the
        // axis and asks for the next source.
        r = NOFO_REPETE;
    }
    allumefctm(NOFO_MIROIR, 15);
    return r == ANNULE ? 0 : r;
}
