// History editing: the element editor and its take-over, the attribute editor, the canonical-form
// panel, the move of an element in the element order, the free modification by kind, and the
// temporary hiding of the elements that follow an edited one.
#include "ba_err.h"
#include "ba_par.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ap_cmd.h"
#include "ap_svc.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_cot.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_fca.h"
#include "ge_blo.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_arc01.h"
#include "ge_coin.h"
#include "ge_man.h"
#include "ge_ecr.h"
#include "ge_pfi.h"
#include "ge_pla.h"
#include "ge_poi.h"
#include "ge_ppa.h"
#include "ge_pps.h"
#include "ge_rch.h"
#include "ge_rec.h"
#include "ge_seg11.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// SELECTION is returned when a command gives way to the selection command. FORMES_CAN is the one
// result after which edite_un_elt keeps the marks.
constexpr int SELECTION = 500, FORMES_CAN = 74;
// LIBRE runs the modification command of an element, EDITE and PLAN go through its panel, PLAN
// taking the active plane instead of a selection. REPRISE and REPRISE_ATT change no element: they
// load its values into the state.
constexpr int LIBRE = 9050, EDITE = 9051, ATTRIBUTS = 9052, REPRISE = 9053, REPRISE_ATT = 9054, PLAN = 9055;
constexpr int QUESTION_PANEL = 1093, MESS_POSITION = 690, MESS_VARIANTE = 683;
constexpr int PANEL_ATTRIBUTS = 50009;
// MASQUE_TOUS has bits 0 to 14 set and MASQUE_AUCUN has bit 15 alone, so the two share no bit.
constexpr int MASQUE_TOUS = 32767, MASQUE_AUCUN = 32768;
constexpr int PREMIER_ELT = 4, PREMIERE_POSITION = 12;
constexpr int UNDO_BASE_SAUVEE = 198;

// Draws e in the given mode and puts the global mode back, so that a highlight does not leak into
// later drawings.
void trace_couleur(int e, int couleur)
{
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = couleur;
    pleltgeo_c(0, e, 0, 0);
    istate[IS_MODE_TRACE] = ancien;
}

void redessine_fenetres()
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
}

// An element without history gives 0, which the code_ functions and nofo_edit treat as a case of
// its own.
int typdef_elt(int e)
{
    int t = 0;
    if (tes_his(e)) l_ent_his(0, &t, e);
    return t;
}

int code_rejeu(int e)
{
    int c = 0;
    if (tes_his(e)) l_ent_his(1, &c, e);
    return c;
}

// Tested before the element's type in famille and nofo_edit: an element made by a manipulation is
// edited as such, whatever its kind.
bool est_manipulation(int typdef) { return (typdef >= 4001 && typdef <= 4004) || typdef == 4013 || typdef == 4014; }

// The element a selected element was built from, with its type and definition type.
struct Racine {
    // What an edit really targets: the values are read from and written to this ancestor, while
    // the general attributes come from the selected element.
    int elt, type, typdef;
};
Racine racine(int e)
{
    const int a = trouve_trisaieul_elt(e, 0);
    return {a, l_type(a), typdef_elt(a)};
}

// No selection: the command is remembered and the selection command runs first. Else the
// selection's window becomes the reference window when the caller gave none.
bool selection_presente(int nofo, int* fen)
{
    // A non-zero result of test_manip means nothing is selected. nofo_select keeps the command's
    // code, and the caller then returns SELECTION.
    int f = 0, dernier = 0, plan = 0;
    if (test_manip(&f, &dernier, &plan)) {
        nofo_select = nofo;
        return false;
    }
    if (*fen <= 0) *fen = f > 0 ? f : istate[IS_FENETRE_ACTIVE];
    return true;
}

void efface_marques()
{
    for (int e = 0; !fin_elt(e); e++) a_manip(e);
}

// One transfer family: its two members.
struct Famille {
    // affecte loads an element's values into the state that the panels show; reinjecte writes the
    // state back to an element. Two null pointers mean the kind has no transfer, and nothing is
    // read or written.
    int (*affecte)(int);
    int (*reinjecte)(int);
};

// Profiles built by a cycle are told apart by the replay code of their history. The list must stay
// in step with code_cycle_profil, which gives the command for the same five codes.
Famille famille_profil(int rejeu)
{
    switch (rejeu) {
    case 1141: return {affecte_state_profil_parallele, reinjecte_state_profil_parallele};
    case 1225: return {affecte_state_profil_sur_profil, reinjecte_state_profil_sur_profil};
    case 259: return {affecte_state_depouille, reinjecte_state_depouille};
    case 1226: return {affecte_state_engrenage, reinjecte_state_engrenage};
    case 1227: return {affecte_state_cannelure, reinjecte_state_cannelure};
    default: return {nullptr, nullptr};
    }
}

// Chooses the transfer pair in order: manipulation, cycle profile, exact type, then ranges of
// types. no_f must be the code nofo_edit gave for the same element, as it separates variants of
// one type: a point of definition type 1081 gets 9093, which leads here to the coef pair.
Famille famille(int type, int no_f, int itab, int typdef)
{
    if (est_manipulation(typdef)) return {affecte_state_manip, reinjecte_state_manip};
    if (typdef == 4950) return famille_profil(code_rejeu(itab));
    switch (type) {
    case 1:
        if (no_f == 9086) return {affecte_state_point_altitude, reinjecte_state_point_altitude};
        if (no_f == 9093) return {affecte_state_point_coef, reinjecte_state_point_coef};
        return {affecte_state_point, reinjecte_state_point};
    case 2:
        if (no_f == 9094) return {affecte_state_droite, reinjecte_state_droite};
        if (no_f == 9097) return {affecte_state_chanfrein, reinjecte_state_chanfrein};
        return {affecte_state_segment, reinjecte_state_segment};
    case 5: return {affecte_state_droite, reinjecte_state_droite};
    case 3:
    case 6:
        if (no_f == 9082) return {affecte_state_conge, reinjecte_state_conge};
        if (no_f == 9083) return {affecte_state_arc2centremoni, reinjecte_state_arc2centremoni};
        if (no_f == 9070) return {affecte_state_arc3points, reinjecte_state_arc3points};
        return {affecte_state_cercle_arc, reinjecte_state_cercle_arc};
    case 9:
    case 19: return {affecte_state_rectangle_oblong, reinjecte_state_rectangle_oblong};
    case 10:
        if (no_f == 9098) return {affecte_state_plan_usinage, reinjecte_state_plan_usinage};
        if (no_f == 9099) return {affecte_state_plan_naxes, reinjecte_state_plan_naxes};
        return {affecte_state_plan_digit, reinjecte_state_plan_digit};
    case 12: return {affecte_state_plan_digit, reinjecte_state_plan_digit};
    case 11: return {affecte_state_plan_revol, reinjecte_state_plan_revol};
    case 14: return {affecte_state_plan_coupe, reinjecte_state_plan_coupe};
    case 26:
    case 28: return {affecte_state_texte, reinjecte_state_texte};
    case 27: return {gd_affecte_state_vocab, gd_reinjecte_state_vocab};
    case 29: return {gd_affecte_state_fen_gdao, gd_reinjecte_state_fen_gdao};
    case 41: return {affecte_state_hachure, reinjecte_state_hachure};
    case 50:
        if (no_f == 9091 || no_f == 9096) return {affecte_state_escalier, reinjecte_state_escalier};
        return {nullptr, nullptr};
    case 200:
        if (no_f == 9087) return {affecte_state_bloc_4_points, reinjecte_state_bloc_4_points};
        return {affecte_state_bloc, reinjecte_state_bloc};
    case 201: return {affecte_state_ouverture, reinjecte_state_ouverture};
    case 202: return {affecte_state_symbole, reinjecte_state_symbole};
    default: break;
    }
    if (type >= 20 && type <= 24) return {affecte_state_cotation, reinjecte_state_cotation};
    if (type_courbe(type)) {
        if (no_f == 9095) return {affecte_state_courbe_parallele, reinjecte_state_courbe_parallele};
        if (no_f == 9090) return {affecte_state_ellipse, reinjecte_state_ellipse};
        return {affecte_state_courbe, reinjecte_state_courbe};
    }
    if (type_carreau(type)) return {affecte_state_surfaces, reinjecte_state_surfaces};
    if (type_solide(type)) return {affecte_state_acis, reinjecte_state_acis};
    if (type >= 203 && type <= 205) return {affecte_state_lampe, reinjecte_state_lampe};
    return {nullptr, nullptr};
}

// Definition types between the listed values, 1085 for example, give 0: such a point cannot be
// edited.
int code_point(int typdef)
{
    if (typdef == 0 || typdef < 1070) return 9060;
    if (typdef == 1070) return 9061;
    if (typdef == 1080) return 9062;
    if (typdef == 1081) return 9093;
    if (typdef == 1090) return 9063;
    if (typdef >= 1100) return 9086;
    return 0;
}

// Used for type 3. The ranges leave gaps, so 2800 to 3179 gives 0, while an element without
// history gets 9083.
int code_arc(int typdef)
{
    if (typdef == 0 || (typdef >= 1700 && typdef <= 1799)) return 9083;
    if (typdef >= 1800 && typdef <= 1999) return 9069;
    if (typdef >= 2000 && typdef <= 2799) return 9070;
    if (typdef >= 3180 && typdef <= 3193) return 9082;
    return 0;
}

int code_cycle_profil(int rejeu)
{
    switch (rejeu) {
    case 1141: return 291;
    case 1225: return 293;
    case 259: return 260;
    case 1226: return 630;
    case 1227: return 632;
    default: return 0;
    }
}

// ---- The element editor.

// 9051: the later marked elements stay marked only when they can share i's panel.
void garde_compatibles(int nofo, int i, const Racine& a, int no_f)
{
    // Blocks share one panel even when their codes differ: definition types 0 (9073) and 800
    // (9080) stay together. One of type 721 (9087) is unmarked. Every other kind needs exactly the
    // same code.
    const bool bloc = a.type == 200 && no_f != 9087;
    for (int j = i + 1; !fin_elt(j); j++) {
        if (!l_manip(j)) continue;
        const Racine b = racine(j);
        const int g = nofo_edit(nofo, b.type, b.elt, b.typdef);
        const bool garde = bloc ? b.type == 200 && g != 9087 : g == no_f;
        if (!garde) a_manip(j);
    }
}

// 9050: the modification command of the root ancestor runs with the following elements hidden.
int modification_libre(int nofo, int fen, int i, const Racine& a, int no_f)
{
    // Must be paired with the fin_ call on the same ancestor, whatever the command returns, or the
    // following elements would stay hidden.
    deb_invisible_provisoire(fen, a.elt);
    istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    affiche_panel_nofo(no_f);
    const int rc = exec_fonction(no_f, a.elt);
    fin_invisible_provisoire(fen, a.elt);
    int r = ANNULE;
    // The command reports success by returning its own code. Any other result is taken as an
    // abandon and nothing is replayed or recorded.
    if (rc == no_f) {
        // Either branch records the undo, since reexec_simplifiee does so itself; both count on
        // the save made before the editor started.
        if (bstate[BS_REEXEC_APRES_EDITION])
            reexec_simplifiee(nofo, 0);
        else
            prep_dmoins(nofo, UNDO_BASE_SAUVEE, 0, 0);
        // The command worked on the ancestor, so the selected element needs the general attributes
        // written separately when it is a different one.
        if (i != a.elt) reinjecte_generales_attributs(i);
        redessine_fenetres();
        r = nofo;
    }
    supprime_panel_nofo(no_f);
    return r;
}

// 9051 and 9055: the panel of the command, validated, is written into every marked element.
int edition_panel(int nofo, int i, const Racine& a, int no_f)
{
    // The elements edited together, noted before the panel runs.
    std::vector<int> ancetres;
    // The marks are replaced by a list of root ancestors. Two marked elements with the same root
    // put it in twice, and it then receives the same values twice.
    for (int j = i; !fin_elt(j); j++)
        if (l_manip(j)) ancetres.push_back(racine(j).elt);
    int f = 0, rep = 0;
    int r = question_panel(no_f, QUESTION_PANEL, 0, &f, &rep);
    // Answer 2 of a panel is its cancel, unlike the Yes and No question of the re-execution
    // analysis where 2 means agreement.
    if (r == 0 && rep == 2) r = ANNULE;
    if (r == 0) {
        // The type and code of the first element serve for all; garde_compatibles has already
        // unmarked the elements that could not accept them.
        for (int b : ancetres) reinjecte_state_edit(a.type, no_f, b, a.typdef);
        if (bstate[BS_REEXEC_APRES_EDITION])
            reexec_simplifiee(nofo, 0);
        else
            prep_dmoins(nofo, UNDO_BASE_SAUVEE, 0, 0);
        redessine_fenetres();
        r = ANNULE;
    }
    // Success and cancel end alike: nofo for EDITE, ANNULE for PLAN. The result is therefore not
    // 0, which stops the editor's loop after this panel has handled every marked element.
    if (nofo != PLAN && r == ANNULE) r = nofo;
    return r;
}

// Edits one marked element and returns 0 only if it has no editor, so that the caller tries the
// next one.
int edite_un_elt(int nofo, int fen, int i)
{
    const Racine a = racine(i);
    const int no_f = nofo_edit(nofo, a.type, a.elt, a.typdef);
    if (no_f == 0) {
        a_manip(i);
        return 0;
    }
    if (nofo == EDITE) garde_compatibles(nofo, i, a, no_f);
    trace_couleur(i, 8);
    // The user's current settings are put aside, because loading the element overwrites them;
    // reinjecte_state below brings them back.
    memorise_state();
    istate[IS_MASQUE_ATTRIBUTS] = nofo == EDITE || nofo == PLAN ? MASQUE_AUCUN : MASQUE_TOUS;
    // Geometry and parameters come from the root ancestor, but the general attributes from the
    // element the user sees.
    affecte_state_edit(a.type, no_f, a.elt, a.typdef);
    affecte_state_generales_attributs(i);
    if (nofo != REPRISE) reaffiche_panels_complets();
    int r = 0;
    if (nofo == LIBRE) {
        r = modification_libre(nofo, fen, i, a, no_f);
    } else if (nofo == REPRISE) {
        // Memorised again after the loading, so that the reinjecte_state below gives back the
        // element's values: this is how the take-over makes them the current settings.
        memorise_state();
        r = ANNULE;
    } else {
        r = edition_panel(nofo, i, a, no_f);
    }
    reinjecte_state();
    reaffiche_panels_complets();
    if (r != FORMES_CAN) efface_marques();
    trace_couleur(i, 0);
    return r;
}

// ---- Position in the element order.

// The references of e's history: its TRIPLETs' two elements and its element references.
std::vector<int> references(int e)
{
    std::vector<int> v;
    if (!tes_his(e)) return v;
    auto ajoute = [&](int x) {
        // References may be stored with a sign; the absolute value is the element. Values from
        // MAXELT_gen up name no element and are dropped.
        x = std::abs(x);
        if (x < MAXELT_gen) v.push_back(x);
    };
    int nb = 0;
    l_ent_his(2, &nb, e);
    TRIPLET t;
    for (int k = 0; k < nb && l_tri_his(k, &t, e); k++) ajoute(t.p0), ajoute(t.p1);
    int p = 0;
    for (int k = 0; l_pnt_his(k, &p, e) && k < tes_pnt_his(e); k++) ajoute(p);
    return v;
}

// The lowest position e may take: after every element it refers to.
int position_minimale(int e)
{
    // With references to 15 and 40 the result is 41, since an element must be rebuilt after what
    // it uses. Without references it is 12.
    int bas = PREMIERE_POSITION;
    for (int x : references(e))
        if (x != e) bas = std::max(bas, x + 1);
    return bas;
}

// The highest position e may take: before the first later element that refers to it.
int position_maximale(int e)
{
    // If the first later element referring to e = 30 is 45, the result is 44. When none refers to
    // it, e may go to the very end.
    for (int j = e + 1; !fin_elt(j); j++)
        for (int x : references(j))
            if (x == e) return j - 1;
    return dernier_elt();
}

PARAM_MIRE mire_vide()
{
    PARAM_MIRE m;
    // Zeroed whole before the window is set to -1, so every field left unmentioned has a known
    // value.
    std::memset(&m, 0, sizeof m);
    m.fen = -1;
    return m;
}

}  // namespace

// ---- Modification commands.

int nofo_edit(int nofo, int type_bdd, int itab, int typdef)
{
    // A manipulation can be edited through the panel command only; for the others the 0 makes the
    // editor skip it.
    if (est_manipulation(typdef)) return nofo == EDITE ? 9084 : 0;
    // Also tested before the type, as in famille: such a profile is edited through the cycle that
    // made it, and its element type would lead to the wrong command.
    if (typdef == 4950) return code_cycle_profil(code_rejeu(itab));
    switch (type_bdd) {
    case 1: return code_point(typdef);
    case 2:
        // Segments outside the two ranges, including those without history, fall to the general
        // command 9065.
        if (typdef >= 1200 && typdef <= 1399) return 9094;
        if (typdef >= 1480 && typdef <= 1513) return 9097;
        return 9065;
    case 3: return code_arc(typdef);
    case 5: return 9064;
    case 6: return typdef >= 2000 && typdef <= 2799 ? 9070 : 9068;
    case 9: return 9071;
    case 10:
        // Must come first: 323 is below 13000 and would otherwise get 9099.
        if (typdef == 323) return 9098;
        if (typdef < 13000) return 9099;
        return 9251;
    case 11: return 9254;
    case 12: return 9251;
    case 14: return 9250;
    case 19: return 9072;
    case 26: return 9085;
    case 27: return gd_get_nofo_edit_vocab(itab);
    case 28: return 9253;
    case 29: return 25172;
    case 41: return 9081;
    case 50: return typdef == 752 ? 9091 : typdef == 753 ? 9096 : 0;
    case 200:
        // For instance 0 and 1500 give 9073, 721 gives 9087, and every other value from 1 to 1399
        // gives 9080.
        if (typdef == 0 || typdef >= 1400) return 9073;
        return typdef == 721 ? 9087 : 9080;
    case 201: return 9088;
    case 202: return 9092;
    default: break;
    }
    if (type_bdd >= 20 && type_bdd <= 24) return get_nofo_edit_cotation(itab);
    // Just two kinds of curve have an editor; the others give 0 and are passed over.
    if (type_courbe(type_bdd)) return typdef == 20301 ? 9095 : typdef == 20008 ? 9090 : 0;
    if (type_carreau(type_bdd)) return 9255;
    if (type_solide(type_bdd)) return determine_nofo_acis(itab);
    if (type_bdd >= 203 && type_bdd <= 205) return 30350;
    return 0;
}

int affecte_state_edit(int type_bdd, int no_f, int itab, int typdef)
{
    // Returns the type when values were loaded and 0 when the kind has no transfer pair, which
    // leaves the state as it was.
    const Famille f = famille(type_bdd, no_f, itab, typdef);
    if (!f.affecte) return 0;
    if (type_bdd == 200 && !est_manipulation(typdef) && typdef != 4950) {
        // The first load puts the block's material in the state, where the next line reads it. The
        // second puts the block's own attributes back over whatever the material's characteristics
        // changed.
        affecte_state_generales_attributs(itab);
        affecte_caracs_materiau(istate[IS_MATERIAU]);
        affecte_state_generales_attributs(itab);
    }
    f.affecte(itab);
    return type_bdd;
}

int reinjecte_state_edit(int type_bdd, int no_f, int itab, int typdef)
{
    // Finds the pair from the same arguments as the loading, so a caller must pass the type, code
    // and definition type it loaded with, or the state would be written by another family.
    const Famille f = famille(type_bdd, no_f, itab, typdef);
    if (!f.reinjecte) return 0;
    f.reinjecte(itab);
    return type_bdd;
}

// ---- Hiding the following elements.

int deb_invisible_provisoire(int f1, int itab)
{
    (void)f1;
    // The marks are about to serve as memory, so those of the following elements are cleared
    // first. A selection among them is lost.
    for (int e = itab + 1; !fin_elt(e); e++) a_manip(e);
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = 4;
    for (int e = itab + 1; !fin_elt(e); e++) {
        if (l_visu(e)) {
            // Drawn in mode 4 while the element still counts as visible, then its visibility is
            // removed.
            pleltgeo_c(0, e, 0, 1);
            a_visu(e);
        } else {
            // A mark means "was already hidden". With 21 visible and 22 hidden after itab = 20,
            // only 22 is marked, and the end call shows 21 again and leaves 22 hidden. Changing
            // the marks between the two calls would break this.
            e_manip(e);
        }
    }
    istate[IS_MODE_TRACE] = ancien;
    return 0;
}

int fin_invisible_provisoire(int f1, int itab)
{
    (void)f1;
    // Must receive the same itab as the start call: a lower one would show hidden elements that
    // were not marked, a higher one would leave some hidden.
    for (int e = itab + 1; !fin_elt(e); e++) {
        if (l_manip(e)) {
            a_manip(e);
        } else {
            e_visu(e);
            // Visibility is given back even to deleted elements, but only valid ones are drawn.
            if (valid_elt(e)) pleltgeo_c(0, e, 0, 0);
        }
    }
    return 0;
}

// ---- The editor.

int modif_liberte_extrem_edit_element(int nofo, int fen)
{
    // Shared body of the editing commands; nofo decides between free modification, panel and
    // take-over.
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    if (nofo == PLAN) {
        // The plane command ignores the user's selection and marks the element of the active plane
        // in its place, so the loop below needs no special case.
        efface_marques();
        e_manip(lire_pos_pla(istate[IS_PLAN_ACTIF]));
    } else if (!selection_presente(nofo, &fen)) {
        allumefctm(nofo, 15);
        return SELECTION;
    }
    // Saved only for the commands that modify the piece; the undo recorded after the edit relies
    // on it. A take-over needs none.
    if (nofo == LIBRE || nofo == EDITE || nofo == PLAN) sauv_bdd_dmoins(0, 0);
    int r = 0;
    // Stops at the first marked element that has an editor. Those without one are unmarked on the
    // way and return 0.
    for (int i = PREMIER_ELT; r == 0 && !fin_elt(i); i++)
        if (l_manip(i)) r = edite_un_elt(nofo, fen, i);
    // Still 0 after the loop means that no marked element could be edited.
    if (r == 0) dispe(ERR_RIEN_A_EDITER, 0, 1);
    return fin_commande(nofo, r);
}

int modif_liberte_extrem(int nofo, int fen) { return modif_liberte_extrem_edit_element(nofo, fen); }
int edit_element(int nofo, int fen) { return modif_liberte_extrem_edit_element(nofo, fen); }

// ---- The attribute editor.

int edit_attribut(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    if (!selection_presente(nofo, &fen)) {
        allumefctm(nofo, 15);
        return SELECTION;
    }
    // The first marked element supplies the values shown in the panel and the comparison for all
    // the others.
    int modele = -1;
    for (int e = PREMIER_ELT; modele < 0 && !fin_elt(e); e++)
        if (l_manip(e)) modele = e;
    if (modele < 0) return fin_commande(nofo, ANNULE);
    // Kept so that a cancelled panel leaves the user's mask unchanged; after a validation it is
    // replaced by the mask the panel ended with.
    int masque = istate[IS_MASQUE_ATTRIBUTS];
    trace_couleur(modele, 8);
    memorise_state();
    // The order fixes the bit of each attribute: line style 0, colour 1, group 2, layer 3, ngda 4.
    // Moving an entry would mask the wrong attribute.
    int (*const lit[5])(int) = {l_trait, l_color, l_groupe, l_couche, l_ngda};
    int m = MASQUE_TOUS;
    for (int k = 0; k < 5; k++) {
        bool differe = false;
        for (int e = PREMIER_ELT; !differe && !fin_elt(e); e++)
            if (l_manip(e) && lit[k](e) != lit[k](modele)) differe = true;
        // Attributes that differ within the selection lose their bit, so that they do not pass for
        // common values. If colour and layer differ, the mask is 32767 - 2 - 8 = 32757.
        if (differe) m -= 1 << k;
    }
    istate[IS_MASQUE_ATTRIBUTS] = m;
    affecte_state_generales_attributs(modele);
    if (nofo == ATTRIBUTS) reaffiche_panels_complets();
    int r = ANNULE;
    if (nofo == REPRISE_ATT) {
        // A second memorising keeps the values just loaded as the ones reinjecte_state gives back,
        // and r stays ANNULE since no element was changed.
        memorise_state();
    } else {
        int f = 0, rep = 0;
        r = question_panel(PANEL_ATTRIBUTS, QUESTION_PANEL, 0, &f, &rep);
        if (r == 0 && rep == 2) r = ANNULE;
        if (r == 0) {
            masque = istate[IS_MASQUE_ATTRIBUTS];
            for (int j = PREMIER_ELT; !fin_elt(j); j++) {
                if (!l_manip(j)) continue;
                // The ancestors take the attributes too, up to a line, circle or rectangle.
                for (int e = j, n = 0; n < MAXELT_gen; n++) {
                    const int p = trouve_aieul_elt(e, 0);
                    // The root is its own ancestor, which ends the climb. The bound on n also ends
                    // it if the links ever formed a loop.
                    if (p == e || p < 0 || p >= MAXELT_gen) break;
                    const int t = l_type(p);
                    if (t == 5 || t == 6 || t == 9 || t == 19 || t == 66) break;
                    reinjecte_generales_attributs(p);
                    e = p;
                }
                reinjecte_generales_attributs(j);
            }
            annule_dmoins();
            r = nofo;
        }
    }
    // Has to follow the writing: the attributes given to the elements are taken from the state
    // this call overwrites.
    reinjecte_state();
    reaffiche_panels_complets();
    istate[IS_MASQUE_ATTRIBUTS] = masque;
    trace_couleur(modele, 0);
    // The marks are cleared unless the panel handed over to the element editor, which needs the
    // same selection.
    if (r != EDITE) efface_marques();
    if (r == nofo) redessine_fenetres();
    return fin_commande(nofo, r);
}

// ---- The canonical-form panel.

int formes_can(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    if (!selection_presente(nofo, &fen)) {
        allumefctm(nofo, 15);
        return SELECTION;
    }
    int e = -1;
    for (int n = PREMIER_ELT; e < 0 && !fin_elt(n); n++)
        if (l_manip(n)) e = n;
    if (e < 0) return fin_commande(nofo, ANNULE);
    trace_couleur(e, 16);
    char nom[257] = "";
    // The panel can change the name directly, so a copy is taken for the cancel. A name of 255
    // characters or more is not copied, and a cancel then leaves it as the panel did.
    const bool garde = l_longsnom(e) < 255;
    if (garde) l_snom(nom, e);
    int f = 0, rep = 0;
    int r = question_panel(trouve_nofo_panel_formes_canonique_elt(e), QUESTION_PANEL, 0, &f, &rep);
    if (r == 0 && rep == 2) {
        if (garde) e_snom(nom, e);
        r = ANNULE;
    }
    if (r == 0) {
        r = nofo;
        // After a validation only this element loses its mark and the rest of the selection
        // remains; a cancel clears them all. Both return nofo.
        a_manip(e);
    } else if (r == ANNULE) {
        efface_marques();
        r = nofo;
    }
    // Drawing in mode -16 answers the mode 16 highlight above, and mode 0 then draws the element
    // normally.
    trace_couleur(e, -16);
    trace_couleur(e, 0);
    return fin_commande(nofo, r);
}

// ---- Position in the element order.

int modif_positionbdd(int nofo, int)
{
    // Step 1 picks the element, step 2 its new place, step 3 carries out the move. Nothing is
    // changed before step 3, so every earlier exit leaves the piece intact.
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, elt = -1, supprime = 0, position = 0, r = 0;
    while (r == 0 && etape != 3) {
        if (etape == 1) {
            int f = 0, type = 0;
            r = moni_elt_reference(&f, &elt, &type, &supprime);
            if (r == RETOUR) {
                r = 0;
                continue;
            }
            if (r != 0) break;
            // Planes, the elements belonging to one and elements without history cannot be moved;
            // the pick is asked again without a message.
            if (type >= 10 && type <= 14) continue;
            if (elt < 0 || elt >= MAXELT_gen || test_axe_plan(elt, l_plan(elt)) >= 0 || !tes_his(elt)) continue;
            etape = 2;
            continue;
        }
        litsup_elt(elt);
        trace_couleur(elt, supprime ? 12 : 8);
        PARAM_MIRE mire = mire_vide();
        int f = 0, nb = 0;
        double x = 0, y = 0, v[NB_VAL_ENTREE] = {0};
        r = entreedvn(MESS_POSITION, 0, &mire, &f, &x, &y, v, &nb);
        // A deleted element is shown just for this input, so its drawing is taken off again before
        // the answer is examined.
        if (supprime) trace_couleur(elt, -4);
        trace_couleur(elt, 0);
        if (r == RETOUR) {
            r = 0;
            etape = 1;
            continue;
        }
        if (r != 0) break;
        // The limits keep the replay possible: after everything the element uses and before the
        // first element that uses it.
        const int bas = position_minimale(elt), haut = position_maximale(elt);
        if (nb > 0) {
            // A typed 37.8 becomes 37. A value that is zero, negative or beyond the last element
            // means the lowest allowed place.
            position = v[0] > tolC && v[0] <= dernier_elt() ? (int)std::trunc(v[0]) : bas;
        } else {
            int type = 0, trouve = -1, ext = 0;
            // A click outside the windows or on nothing asks again for the position of the same
            // element.
            if (f <= 0 || !search_3d_c(0, x, y, 69, PREMIER_ELT, f, &type, &trouve, &ext)) continue;
            position = trouve;
        }
        // A place among a plane's five elements goes after them.
        const int axe = test_axe_plan(position, l_plan(position));
        // With a plane at 40 to 44 and 42 picked, axe is 2 and the place becomes 42 + 5 - 2 = 45.
        // Landing inside would split the five elements.
        if (axe >= 0) position = position + 5 - axe;
        // Checked after the plane correction, which may push the place past the upper limit.
        if (position < bas || position > haut) {
            dispe(ERR_POSITION, 0, 1);
            continue;
        }
        etape = 3;
    }
    if (etape == 3) {
        sauv_bdd_dmoins(0, 0);
        deplace_elt(elt, position);
        // The move renumbers elements, so the display records must be redone before the redraw
        // uses them.
        traite_bdd_dra(0, dernier_elt());
        annule_dmoins();
        redessine_fenetres();
        r = nofo;
    }
    return fin_commande(nofo, r);
}

// ---- Free modification by kind.

namespace {

// Tells whether a command key suits the element's type. The codes must match the keys lit by
// touches_variantes, or a lit key would do nothing.
bool code_du_genre(int type, int code)
{
    switch (type) {
    case 1: return code >= 9060 && code <= 9063;
    case 3: return code == 9069 || code == 9070;
    case 5: return code >= 9064 && code <= 9067;
    case 6: return code >= 9068 && code <= 9070;
    default: return false;
    }
}

void touches_variantes(int type, int couleur)
{
    std::vector<int> v;
    if (type == 1) v = {9060, 9061, 9062, 9063};
    if (type == 3) v = {9069, 9070};
    if (type == 5) v = {9064, 9065, 9066, 9067};
    if (type == 6) v = {9068, 9069, 9070};
    for (int c : v) allumefctm(c, couleur);
}

// Draws the element picked, recovered for the time of the drawing when it was deleted.
void montre_choisi(int e, int supprime)
{
    if (supprime) recup_elt(e);
    trace_couleur(e, supprime ? 12 : 8);
}

// Undoes montre_choisi: a deleted element is taken off the screen while it still exists, then
// deleted again. Each call of montre_choisi needs one of these, or the element would stay
// recovered.
void remet_choisi(int e, int supprime)
{
    if (supprime) {
        trace_couleur(e, -4);
        sup_bdd_elt(e);
    }
    litsup_elt(e);
    trace_couleur(e, 0);
}

}  // namespace

// Picks an element, deleted or not, and runs a modification command on it. Types with several
// commands go through step 2, where the user chooses a key; the others start their single command
// at once.
int modification_degres_liberte(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, elt = -1, type = 0, supprime = 0, r = 0;
    // Tells whether the following elements are hidden by this function, so that they are shown
    // again once and only if needed.
    bool cache = false;
    while (r == 0 && etape != 3) {
        if (etape == 1) {
            int f = 0, t = 0;
            r = moni_elt_reference(&f, &elt, &t, &supprime);
            if (r == RETOUR) {
                r = 0;
                continue;
            }
            if (r != 0) break;
            if (t >= 10 && t <= 14) continue;
            // An element belonging to a plane is refused, as in the move command, and the pick is
            // asked again.
            if (elt < 0 || elt >= MAXELT_gen || test_axe_plan(elt, l_plan(elt)) >= 0) continue;
            type = l_type(elt);
            if (type == 1 || type == 3 || type == 5 || type == 6) {
                etape = 2;
            } else if (type == 2 || type == 9 || type == 19) {
                const int code = type == 2 ? 9065 : type == 9 ? 9071 : 9072;
                montre_choisi(elt, supprime);
                // The element appears as at its own place in the history, without what was built
                // after it. The two restoring calls run whatever the command returns.
                deb_invisible_provisoire(fen, elt);
                r = exec_fonction(code, elt);
                fin_invisible_provisoire(fen, elt);
                remet_choisi(elt, supprime);
                // These modification commands return the code of the one that finished; it is
                // brought back to nofo so that the caller sees this command end.
                if (r >= 9060 && r <= 9072) r = nofo;
                etape = 3;
            }
            continue;
        }
        touches_variantes(type, istate[IS_COULEUR_OPTION_ALLUMEE]);
        montre_choisi(elt, supprime);
        PARAM_MIRE mire = mire_vide();
        int f = 0;
        double x = 0, y = 0;
        r = entreed(MESS_VARIANTE, 0, &mire, &f, &x, &y);
        // Put out before any test, so that no way out of the step leaves the keys lit.
        touches_variantes(type, 15);
        if (r == RETOUR) {
            if (cache) fin_invisible_provisoire(fen, elt);
            cache = false;
            remet_choisi(elt, supprime);
            r = 0;
            etape = 1;
            continue;
        }
        // A click without a key chooses no variant. The element is put back because the next turn
        // shows it again.
        if (r == 0) {
            remet_choisi(elt, supprime);
            continue;
        }
        if (r >= 9060 && r <= 9072) {
            if (!cache) deb_invisible_provisoire(fen, elt);
            cache = true;
            // A key meant for another type runs nothing and gives 0, which ends the command below
            // like a finished one.
            r = code_du_genre(type, r) ? exec_fonction(r, elt) : 0;
            if (r >= 9060 && r <= 9072) r = nofo;
        }
        remet_choisi(elt, supprime);
        etape = 3;
    }
    // Comes after remet_choisi, so the following elements are drawn over the restored element.
    if (cache) fin_invisible_provisoire(fen, elt);
    if (r == 0) {
        annule_dmoins();
        r = nofo;
    }
    return fin_commande(nofo, r);
}
