// Transfer of the selected elements to another work plane: change of reference plane (the
// elements keep their place in space), projection on a plane, and plane modification (the
// elements keep their plane coordinates).
#include "ge_man.h"

#include <vector>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_tra.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// Elements of this type are passed over by the reference change and the projection, even when
// selected; modf_plan has no such test.
constexpr int TYPE_VOCABULAIRE = 27;

// Zero shows nothing, so callers can pass their final code without testing it first. Positive
// codes go to dispe, negative ones to xerreur.
void affiche_erreur(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

// A window number of zero or less is brought to 0, so the drawing calls get a single value for "no
// particular window".
int fenetre_selection() { return recup_fenetre_ref() > 0 ? recup_fenetre_ref() : 0; }

// The common opening: 0 with the target plane (and the window it was picked in), or the
// command's result (500 without a selection, the answer that ended the question).
int ouvre_transfert(int nofo, int* dernier, int* cible, int* fen_plan, bool* allume)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int fen = 0, plan = 0;
    *allume = false;
    // dernier is filled here, before anything is created; projection_elt_plan and modf_plan use it
    // as their loop bound. On refusal *allume is still false, so ferme_transfert leaves the
    // function display alone.
    if (test_manip_valid(&fen, dernier, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    *allume = true;
    // RETOUR has no earlier step to go back to, so the plane is asked again with both outputs
    // reset. Any other answer ends the loop, 0 meaning that a plane was given.
    for (;;) {
        *fen_plan = 0;
        *cible = -1;
        const int r = demande_toujours_plan(fen_plan, cible);
        if (r != RETOUR)
            return r;
    }
}

// Each exit after ouvre_transfert passes through here. ANNULE becomes 0, other results go back
// unchanged, and the display is reset only if it had been lit.
int ferme_transfert(int nofo, int r, bool allume)
{
    if (r == ANNULE)
        r = 0;
    if (allume)
        allumefctm(nofo, 15);
    return r;
}

// Deletes from premier up to the end of the elements, so premier must be the first number the
// command itself created; a lower one would take the user's elements with it.
void supprime_depuis(int premier)
{
    for (int e = premier; !fin_elt(e); ++e)
        if (valid_elt(e))
            supprime_elt(e);
}

void redessine_tout()
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        redessine_c(ordfen[k], 1);
}

// Redraws e with the trace mode forced to -4, then puts the mode back; otherwise the elements
// drawn next would be traced in mode -4 too.
void efface(int e)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(0, e, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

}  // namespace

// Replaces each selected element by a new one referred to the target plane and deletes the source.
// The change is all or nothing: one failure brings back the sources already replaced.
int chge_plan_ref_geom(int nofo, int)
{
    int dernier = 0, cible = -1, fen_plan = 0;
    bool allume = false;
    int r = ouvre_transfert(nofo, &dernier, &cible, &fen_plan, &allume);
    if (r != 0)
        return ferme_transfert(nofo, r, allume);
    const int fen = fenetre_selection();
    // First number a created element can take. It stops the loop before the new elements and marks
    // where the rollback starts deleting.
    const int premier = dernier_elt() + 1;
    MANIPULATION man;
    init_structure_manip(&man);
    man.typdef = 4517;
    man.bcree = 1;
    man.blien = 1;
    man.nplan_ref = cible;
    sauv_bdd_dmoins(0, 0);
    istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
    // The sources replaced so far, brought back when a later element fails.
    std::vector<int> remplaces;
    int err = 0;
    for (int e = 4; e < premier && !fin_elt(e) && err == 0; ++e) {
        if (!l_manip(e) || !valid_elt(e) || l_type(e) == TYPE_VOCABULAIRE)
            continue;
        // l_long takes no element number, so e must be loaded first. An element already on the
        // target plane is left as it is.
        lit_elt(e);
        int32_t plan = 0;
        l_long(1, &plan, &err);
        if (err != 0 || plan == cible)
            continue;
        man.ind = e;
        man.nplan_ref = cible;
        // The replacement must exist before the source is erased and deleted: on failure the loop
        // stops with the current source still in place, absent from remplaces.
        err = cree_manipulation(&man);
        if (err != 0)
            break;
        a_manip(e);
        efface(e);
        sup_bdd_elt(e);
        remplaces.push_back(e);
        pleltgeo_c(fen, man.noelt, 0, 1);
    }
    affiche_erreur(err);
    if (err == 0) {
        prep_dmoins(nofo, 198, 0, 0);
        r = nofo;
    } else {
        // The new elements go first, then the deleted sources are recovered, the undo is cancelled
        // and the windows are redrawn from the restored state. The result 0 replaces nofo.
        supprime_depuis(premier);
        for (int e : remplaces)
            recup_bdd_elt(e);
        annule_dmoins();
        redessine_tout();
        r = 0;
    }
    sup_elts_manipes(fen, 1);
    return ferme_transfert(nofo, r, allume);
}

int projection_elt_plan(int nofo, int)
{
    int dernier = 0, cible = -1, fen_plan = 0;
    bool allume = false;
    int r = ouvre_transfert(nofo, &dernier, &cible, &fen_plan, &allume);
    if (r != 0)
        return ferme_transfert(nofo, r, allume);
    const int fen = fenetre_selection();
    MANIPULATION man;
    init_structure_manip(&man);
    man.bcree = 1;
    man.blien = 1;
    // With BS_ALTITUDE off the projection is made at altitude 0, whatever value RS_ALTITUDE holds.
    const double altitude = bstate[BS_ALTITUDE] ? rstate[RS_ALTITUDE] : 0;
    int premier = 0, err = 0;
    for (int e = 4; e <= dernier && err == 0; ++e) {
        if (!l_manip(e) || !valid_elt(e) || l_type(e) == TYPE_VOCABULAIRE)
            continue;
        lit_elt(e);
        man.typdef = 4016;
        man.ind = e;
        man.nplan_ref = cible;
        man.tri[0].pt[0] = altitude;
        err = cree_manipulation(&man);
        // Tested before err, because a creation that fails may already have given a valid number.
        // That first number opens the undo and is where the deletion starts if an element fails.
        if (premier == 0 && man.noelt >= 1 && man.noelt < MAXELT_gen) {
            premier = man.noelt;
            prep_dmoins(nofo, 150, fen, premier);
        }
        if (err == 0)
            pleltgeo_c(fen, man.noelt, 1, 1);
    }
    if (err != 0) {
        if (premier > 0)
            supprime_depuis(premier);
        annule_dmoins();
        affiche_erreur(err);
    }
    sup_elts_manipes(fen, 1);
    return ferme_transfert(nofo, nofo, allume);
}

// Works in two modes: copies leave the sources untouched, while without copies each element is
// rewritten under its own number, which calls for a saved state to go back to.
int modf_plan(int nofo, int)
{
    int dernier = 0, cible = -1, fen_plan = 0;
    bool allume = false;
    int r = ouvre_transfert(nofo, &dernier, &cible, &fen_plan, &allume);
    if (r != 0)
        return ferme_transfert(nofo, r, allume);
    const int premier = dernier_elt() + 1;
    const bool copies = bstate[BS_COPIES_TRANSFERT] != 0;
    MANIPULATION man;
    init_structure_manip(&man);
    man.blien = 1;
    bool sauve = false;
    if (copies) {
        man.typdef = 4005;
    } else {
        man.typdef = 4505;
        man.bcree = 0;
        // Kept because the in-place rollback can reread the saved state only if the save reported
        // 1.
        sauve = sauv_bdd_dmoins(0, 0) == 1;
        istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
    }
    bool prepare = false;
    int err = 0;
    for (int e = 4; e <= dernier && err == 0; ++e) {
        if (!l_manip(e) || !valid_elt(e))
            continue;
        // Set again at each pass, since cree_manipulation receives the structure by address and
        // noelt is read after it as the result.
        man.ind = man.noelt = e;
        man.nplan_ref = cible;
        // The erasure has to come before the manipulation: afterwards e carries its new geometry
        // and the old drawing could no longer be retraced.
        if (!copies)
            efface(e);
        err = cree_manipulation(&man);
        if (err != 0)
            break;
        // Only the first copy opens the undo, its number being the start of the created elements.
        if (copies && !prepare) {
            prep_dmoins(nofo, 150, fen_plan, man.noelt);
            prepare = true;
        }
        pleltgeo_c(0, man.noelt, 0, 0);
    }
    affiche_erreur(err);
    sup_elts_manipes(fenetre_selection(), 1);
    if (err == 0) {
        if (!copies)
            prep_dmoins(nofo, 198, 0, 0);
    } else if (!copies && sauve) {
        // The elements already put on the target plane come back with the saved piece.
        relit_bdd_dmoins(0, 0);
        redessine_tout();
    } else {
        supprime_depuis(premier);
        redessine_tout();
    }
    return ferme_transfert(nofo, nofo, allume);
}
