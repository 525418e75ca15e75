// Re-execution of the history: the whole piece, a range, one element, the selection dialogue,
// the analysis of a failed run, the bracket around every run and the display, error and
// interruption services of the element loop.
#include "ba_err.h"
#include "ba_par.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_cpy.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "fi_abs.h"
#include "ge_rch.h"
#include "ge_rex.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "x11_fen.h"

// Number of errors displayed since init_erreur_reexec. Once it is above 0, garde_elt_reexec and
// print_erreur_reexec stay silent, so a chain of failures caused by one bad element shows just its
// first message.
int nb_erreur_reexec = 0;

namespace {

// NOFO_SOURCE makes trace_tout_elt_reexec draw each rebuilt element. NOFO_ANALYSE makes
// reexecution_totale stop at the first failing element and return the error to its caller.
constexpr int NOFO_SOURCE = 9002, NOFO_ANALYSE = 9035;
// Result of a run the user interrupted. It is positive like an ordinary error, so every place that
// displays or analyses an error has to exclude it by name.
constexpr int ARRET_UTILISATEUR = 9999;
constexpr int UNDO_BASE_SAUVEE = 198;
constexpr int MASQUE_ELT = 69;
constexpr int MESS_REEXEC = 463, MESS_CHOIX = 757, MESS_CYCLE = 526;
constexpr int AVERT_COLLISION = 333;
constexpr int QUESTION_SUP_HIS = 1151;  // "delete the failed element's history?", Yes and No

constexpr int ERR_GARDE = 12150;  // "kept as it was and marked: element", the number follows
constexpr int COULEUR_MARQUE = 8;  // the highlight drawing mode: a dashed line

// The cursor shape noted when a bracket opens; brackets are not nested.
int Memo_curseur = 0;

// The elements the current run could not rebuild and kept as they were, in the order met.
std::vector<int> Gardes;

// The kept elements drawn in the highlight mode over the run's drawing: a mark of the screen
// only, gone at the next redraw.
void marque_gardes()
{
    // With the flag off, as during reexec_simplifiee, the run draws nothing and the marks are left
    // out too.
    if (!bstate[BS_SANS_PAUSE]) return;
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = COULEUR_MARQUE;
    // A kept element may have been deleted since it was noted, hence the validity test before each
    // drawing.
    for (int e : Gardes)
        if (valid_elt(e)) pleltgeo_c(0, e, 0, 0);
    istate[IS_MODE_TRACE] = ancien;
}

void redessine_fenetres()
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
}

// The sign chooses the channel: negative codes go to xerreur, positive ones to dispe. Zero and the
// user's own interruption display nothing.
void affiche_erreur(int r)
{
    if (r < 0)
        xerreur(r);
    else if (r > 0 && r != ARRET_UTILISATEUR)
        dispe(r, 0, 0);
}

// Undo of the saved database, recorded only when the save succeeded.
void enregistre_undo(int sauve, int nofo)
{
    if (sauve) prep_dmoins(nofo, UNDO_BASE_SAUVEE, 0, 0);
}

// Deleted elements that nothing references: the compaction removes them and the elements
// numbered after them move down.
bool retire_au_compactage(int n)
{
    // The four conditions must match what the compaction really removes, since
    // numero_apres_compactage predicts new numbers from them. Reserved elements, and deleted ones
    // still referenced (l_compt above 0), keep their place.
    return n >= NB_ELT_RESERVES && !valid_elt(n) && std::abs(noenr_elt(n)) != MAXELT_gen && l_compt(n) == 0;
}

// The number element e will bear once the database is compacted.
int numero_apres_compactage(int e)
{
    // Each removed element below e lowers its number by one: with two removable elements below e =
    // 20, the result is 18. This must be called before the compaction, while the deleted elements
    // can still be counted.
    int retires = 0;
    for (int n = NB_ELT_RESERVES; n < e; n++)
        if (retire_au_compactage(n)) retires++;
    return e - retires;
}

// Removes the deleted elements nothing references, keeping the display records with their elements.
void compacte_elts()
{
    if (utilite_compact_elt()) compact_elt_dra();
}

// Resets the line style of the trajectories of every machining cycle.
void raz_trajectoires_cycles()
{
    // Processes are numbered from 1 and their cycles from 0. A cycle whose label is not a valid
    // trajectory is passed over.
    for (int p = 1; p <= dernier_pro(); p++) {
        if (!valid_pro(p)) continue;
        const int nb = tes_cyc_pro(p);
        for (int i = 0; i < nb; i++) {
            CYCLE c;
            init_cycle(&c);
            if (l_struct_cyc_pro(&c, i, p) && valid_tra(c.label)) e_traittra(0, c.label);
        }
    }
}

// Warns of a collision only when the run itself succeeded. The result is 0 in both cases, so it
// says nothing about whether a collision was found.
int collision_signalee(int r)
{
    if (r == 0 && pr_test_collision()) agt_warning(AVERT_COLLISION);
    return 0;
}

// Whether the user agrees to delete the history of element e (the answer "Yes").
bool accepte_sup_his()
{
    int f = 0, rep = 0;
    // A question that returns an error counts as a refusal, so the history stays.
    return question(QUESTION_SUP_HIS, 0, &f, &rep) == 0 && rep == 2;
}

// Action 2 of the selection: every element, the windows redrawn.
int reexec_elements(int nofo)
{
    // Saved before the run, because enregistre_undo can then offer the state that preceded it. The
    // run starts at element 4; 0 to 3 are left alone.
    const int sauve = sauv_bdd_dmoins(0, 0);
    dispm(MESS_REEXEC, 0);
    const int r = reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1);
    affiche_erreur(r);
    if (bstate[BS_SUPPRO]) a_profil();
    // The redraw wipes the marks that reexec_elt_elt_exec has already placed, so they are drawn
    // again after it.
    redessine_fenetres();
    marque_gardes();
    enregistre_undo(sauve, 0);
    (void)nofo;
    return r;
}

// Action 6: the picked element alone, under the number it bears after the compaction.
int reexec_un_element(int e, int sauve)
{
    // The save is the caller's, made before its compaction; its result comes in through sauve so
    // that the undo is recorded once the run is over.
    dispm(MESS_REEXEC, 0);
    const int r = reexec_elt_elt_exec(e, e, -1, -1, -1);
    affiche_erreur(r);
    if (bstate[BS_SUPPRO]) a_profil();
    enregistre_undo(sauve, 0);
    return r;
}

// Runs the processes and reports in a fixed order: the run's error first, then the collision
// warning if there was no error. No undo is recorded here.
int reexec_processus(int pro, int cyc, int apartir, bool message)
{
    if (message) dispm(MESS_REEXEC, 0);
    const int r = pr_reexecute_tous_processus(pro, cyc, 0, apartir);
    affiche_erreur(r);
    collision_signalee(r);
    return r;
}

}  // namespace

PARAM_MIRE mire_commande()
{
    PARAM_MIRE m;
    std::memset(&m, 0, sizeof m);
    m.t = 100;
    m.fen = istate[IS_PLAN_ACTIF];
    return m;
}

// ---- Services of the element loop.

int init_erreur_reexec(void)
{
    nb_erreur_reexec = 0;
    Gardes.clear();
    return 0;
}

// Notes the element before any test, so marque_gardes can show every kept element even though only
// the first error gets a message. Returns 1 when a message was displayed, else 0.
int garde_elt_reexec(int ier, int warn, int elt)
{
    Gardes.push_back(elt);
    if (!bstate[BS_SANS_PAUSE] || nb_erreur_reexec > 0 || ier == 0) return 0;
    char texte[256] = "";
    int lg = 0;
    // If the text cannot be read, the message is still displayed with the element's number alone.
    if (f_er_lire(0, ERR_GARDE, texte, &lg) != 0) texte[0] = 0;
    // Large enough for the longest suffix: 3 characters of separator, 255 of text, 1 space and 11
    // for the number make 270, plus the final zero.
    char suite[300];
    std::snprintf(suite, sizeof suite, " - %s %d", texte, elt);
    if (ier < 0)
        xerreur(ier);
    else
        dispetc(ier, 0, warn, suite);
    nb_erreur_reexec++;
    return 1;
}

// Displays an error of the run unless one has been shown already. A zero code displays nothing and
// is not counted, so it does not silence a later real error.
int print_erreur_reexec(int ier, int warn)
{
    if (!bstate[BS_SANS_PAUSE] || nb_erreur_reexec > 0) return 0;
    if (ier < 0)
        xerreur(ier);
    else if (ier > 0)
        dispe(ier, 0, warn);
    if (ier != 0) nb_erreur_reexec++;
    return 1;
}

int efface_elt_reexec(int pelt)
{
    if (!bstate[BS_SANS_PAUSE]) return 0;
    // The drawing mode is global, so it is put back at once; otherwise the following drawings
    // would be made in mode -4 as well.
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(0, pelt, 0, 0);
    istate[IS_MODE_TRACE] = ancien;
    return 0;
}

int trace_tout_elt_reexec(int nofo, int i, int mem)
{
    if (!bstate[BS_SANS_PAUSE]) return 0;
    if (nofo == NOFO_SOURCE && valid_elt(i)) pleltgeo_c(0, i, 0, mem);
    return 0;
}

int trace_tout_clf_reexec(int fen, int inds, int bip, int mem)
{
    if (!bstate[BS_SANS_PAUSE]) return 0;
    return pleltclf_c(fen, inds, bip, mem);
}

// Polls the keyboard for an interruption. In a silent run it answers 0 without polling, so such a
// run cannot be interrupted from here.
int stop_reexec(void)
{
    if (!bstate[BS_SANS_PAUSE]) return 0;
    return brkkbd();
}

// Compares the twelve values stored at pos with the caller's matpp, which must hold twelve as
// well. Returns 1 when one of them differs by tolmC or more, even if no window needed updating.
int maj_fenetre_reexec(double* matpp, int pos)
{
    double v[12] = {0};
    int32_t nb = 4;
    l_tabfca(3, &nb, v, pos);
    bool change = false;
    for (int k = 0; k < 12; k++)
        if (std::fabs(v[k] - matpp[k]) >= tolmC) change = true;
    if (!change) return 0;
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) {
        const int f = ordfen[k];
        // Only the windows with a negative nv whose plane sits at pos depend on these values; the
        // others keep their matrix.
        if (nv[f] < 0 && lire_pos_pla(np[f]) == pos) maj_matrice_fen(f);
    }
    return 1;
}

// ---- The bracket.

int reinit_principal(int itype, int debut)
{
    // Done at the opening and at the closing, so element numbers held across either call may be
    // out of date. Types above 99 also cover the processes and trajectories, and 111 clears the
    // element marks at the closing.
    compacte_elts();
    if (debut) {
        if (itype > 99 && utilite_compact_pro()) compact_pro();
        for (int i = 0; i <= 3; i++) trace_tout_elt_reexec(0, i, 0);
        // The closing call puts this shape back, so each opening needs its closing, including
        // after a failed run.
        Memo_curseur = grx_recup_curseur_graphique();
        change_curseur_graphique(2);
        return 0;
    }
    if (itype > 99) {
        if (utilite_compact_pro()) compact_pro();
        if (utilite_compact_tra()) compact_tra();
        // Comes after both compactions, so the cycle labels it reads are those that remain valid
        // afterwards.
        raz_trajectoires_cycles();
    }
    if (itype == 111) a_manip_elts(0);
    change_curseur_graphique(Memo_curseur);
    return 0;
}

// ---- Re-executions.

int reexecution_totale(int nofo, int* der_tra, int* elt_err, int* cyc_err)
{
    *elt_err = MAXELT_gen;
    *cyc_err = MAXPRO_gen;
    // Must precede the run: a count left from an earlier one would silence this run's errors, and
    // old kept elements would be marked again.
    init_erreur_reexec();
    // The three filters, type, layer and colour, are all -1 here as in the unfiltered element
    // runs.
    int cri[3] = {-1, -1, -1};
    alloue_tableau_references();
    reinit_principal(111, 1);
    int bcar = 0, ierreur = 0, dernier = MAXELT_gen;
    int r = reexecution_elts(4, dernier_elt(), 1, 0, &bcar, 0, nofo, cri, &ierreur, &dernier);
    *elt_err = dernier;
    if (r != 0 && r != ARRET_UTILISATEUR) print_erreur_reexec(r, 0);
    // The processes follow if the elements succeeded, or after a positive error outside the
    // analysis. In the analysis an element error skips them, which keeps r and elt_err describing
    // that element. A negative error skips them in every case.
    if (r == 0 || (r > 0 && nofo != NOFO_ANALYSE)) {
        *der_tra = 0;
        *elt_err = MAXELT_gen;
        // Replaces the elements' result: from here on r tells how the processes ended.
        r = pr_reexecute_liste_processus(-1, -1, 0, 0, 1, cyc_err);
        if (r != 0 && r != ARRET_UTILISATEUR) print_erreur_reexec(r, 0);
    }
    reinit_principal(111, 0);
    *der_tra = istate[IS_TRAJET_SUIVANT];
    // Appears only if nothing was displayed before, since print_erreur_reexec stays silent after a
    // first message. An interruption is the typical case, because its code was not printed above.
    if (r < 0)
        print_erreur_reexec(ERR_FIN_REEXEC, 0);
    else if (r > 0)
        print_erreur_reexec(ERR_FIN_REEXEC, 1);
    desalloue_tableau_references();
    // Only the analysis receives an error code; for the other commands the messages already
    // displayed are the whole report and the result is 0.
    return nofo == NOFO_ANALYSE && r != ARRET_UTILISATEUR ? r : 0;
}

// Replays the whole piece as an interactive command: save, run, redraw, undo record, then
// collision warning. The result is 0 whatever the run did.
int reexe_source(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int sauve = sauv_bdd_dmoins(0, 0);
    dispm(MESS_REEXEC, 0);
    pr_init_collision();
    if (bstate[BS_SUPPRO]) a_profil();
    sysclearall_noir();
    // Cleared for the length of the run and put back afterwards, so the user's setting survives.
    const int b23 = bstate[BS_STOPTRAJET];
    bstate[BS_STOPTRAJET] = 0;
    int elt_err = 0, cyc_err = 0, der_tra = 0;
    reexecution_totale(nofo, &der_tra, &elt_err, &cyc_err);
    istate[IS_TRAJET_SUIVANT] = der_tra;
    bstate[BS_STOPTRAJET] = b23;
    if (bstate[BS_SUPPRO]) a_profil();
    // Marks belong to the screen only and must follow the redraw, which would erase them.
    redessine_fenetres();
    marque_gardes();
    enregistre_undo(sauve, 0);
    if (pr_test_collision()) agt_warning(AVERT_COLLISION);
    allumefctm(nofo, 15);
    return 0;
}

int reexecution_principal(int, int)
{
    int elt_err = 0, cyc_err = 0, der_tra = 0;
    const int r = reexecution_totale(0, &der_tra, &elt_err, &cyc_err);
    istate[IS_TRAJET_SUIVANT] = der_tra;
    return r;
}

// Replays elements ind1 to ind2, given in either order, and returns the loop's result. The bounds
// are adjusted for the opening compaction, which may renumber the elements.
int reexec_elt_elt_exec(int ind1, int ind2, int tri_type, int tri_couc, int tri_coul)
{
    const int avant = dernier_elt();
    reinit_principal(11, 1);
    // Number of elements removed. If it is 3, an element numbered 20 may now bear any number from
    // 17 to 20, so the range starts at 17 while its end stays put: it may take in a few extra
    // elements but misses none. A caller wanting one exact element compacts first, which makes the
    // shift 0.
    const int decalage = avant - dernier_elt();
    if (ind2 < ind1) std::swap(ind1, ind2);
    ind1 = std::max(ind1 - decalage, 4);
    ind2 = std::min(std::max(ind2, 4), dernier_elt());
    alloue_tableau_references();
    int cri[3] = {tri_type, tri_couc, tri_coul};
    int bcar = 0, ierreur = 0, dernier = 0;
    const int r = reexecution_elts(ind1, ind2, 1, 0, &bcar, 1, NOFO_SOURCE, cri, &ierreur, &dernier);
    desalloue_tableau_references();
    reinit_principal(11, 0);
    // The display records are redone when elements have moved, as their numbers no longer match.
    if (decalage != 0) traite_bdd_dra(0, dernier_elt());
    marque_gardes();
    return r;
}

// Silent replay after an edit. The undo record refers to the last saved database, so the caller
// must have saved it before changing anything.
int reexec_simplifiee(int nofo, int ind)
{
    // Turns off the messages, drawing and interruption of the loop's services. It is set to 1 at
    // the end whatever its earlier value, before the redraw that makes the result visible.
    bstate[BS_SANS_PAUSE] = 0;
    reexec_elt_elt_exec(ind, dernier_elt(), -1, -1, -1);
    int r = 0;
    if (dernier_pro() > 0) {
        int cyc = 0;
        // The value returned comes from the processes alone; the result of the element run is not
        // passed on.
        r = pr_reexecute_liste_processus(-1, -1, 0, 0, 1, &cyc);
    }
    bstate[BS_SANS_PAUSE] = 1;
    redessine_fenetres();
    prep_dmoins(nofo, UNDO_BASE_SAUVEE, 0, 0);
    return r;
}

int reexec_1cycle_exec(int indcyc, int indpro)
{
    reinit_principal(111, 1);
    alloue_tableau_references();
    const int r = l_tycyc_pro(indcyc, indpro) == 125 ? 271 : 0;
    desalloue_tableau_references();
    reinit_principal(111, 0);
    return r;
}

int reexec_select(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    pr_init_collision();
    int etape = 1, action = 0, elt = -1, pro = -1, cyc = -1, apartir = 0, sauve = 0, r = 0;
    // Two steps share the loop: step 1 picks an element, a trajectory or an option, step 2
    // confirms or changes the cycle. Leaving with action still 0 means the input was abandoned,
    // and r goes to fin_commande as it is.
    while (action == 0) {
        PARAM_MIRE mire = mire_commande();
        int f = 0, rep = 0, drapeau = 0;
        double x = 0, y = 0;
        if (etape == 1) {
            init_mask_flying_enculator(nofo, 0, MASQUE_ELT, 0, 0, 0);
            r = quesmire(MESS_CHOIX, 0, &mire, &f, &x, &y, &rep, &drapeau);
            annule_mask_flying_enculator();
            if (r == RETOUR) continue;
            if (r) break;
            if (f > 0 && !drapeau) {
                int type = 0, e = -1, ext = 0;
                int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0;
                // Elements take priority over trajectories under the same click. A click that hits
                // neither asks for the whole piece.
                if (search_3d_c(0, x, y, MASQUE_ELT, MAXELT_gen, f, &type, &e, &ext)) {
                    // Numbered before the save, which may compact the database too.
                    elt = numero_apres_compactage(e);
                    sauve = sauv_bdd_dmoins(0, 0);
                    compact(0);
                    action = 6;
                } else if (seatra(0, 0, x, y, 0, 0, f, &i1, &i2, &i3, &i4, &i5, &i6)) {
                    pro = i1;
                    cyc = i2;
                    etape = 2;
                } else {
                    sauv_bdd_dmoins(0, 0);
                    compact(0);
                    action = 1;
                }
            } else if (f == -2) {
                action = 1;
            } else if (rep == 4) {
                apartir = 1;
                etape = 2;
            } else if (rep > 0) {
                action = rep;
            }
            continue;
        }
        // The cycle is highlighted just while the input waits, and unmarked before its answer is
        // examined, so no exit leaves it lit.
        pr_marque_cycle_usinage(pro, cyc, 1);
        double v[NB_VAL_ENTREE] = {0};
        int nb = 0, a = 0, b = 0;
        r = entreedvnmt(MESS_CYCLE, 0, &mire, &f, &x, &y, v, &nb, &a, &b);
        pr_marque_cycle_usinage(pro, cyc, 0);
        if (r == RETOUR) {
            etape = 1;
            continue;
        }
        if (r) break;
        int modf = 0;
        if (nb > 0 || traitement_infos_clic(5, &modf, f) == 1) {
            // A confirmation without a chosen cycle is ignored and the question comes back.
            if (pro >= 0 && cyc >= 0) {
                sauv_bdd_dmoins(0, 0);
                compact(0);
                action = 7;
            }
        } else if (f > 0) {
            AGT_RECHERCHE rech;
            init_recherche(&rech);
            if (pr_search_cycle(f, x, y, 0, 0, &rech)) {
                pro = rech.pos1;
                cyc = rech.pos2;
            }
        }
    }
    switch (action) {
    case 0: break;
    case 1:
        reexe_source(NOFO_SOURCE, 0);
        r = 0;
        break;
    case 2:
        reexec_elements(nofo);
        r = 0;
        break;
    case 3:
        reexec_processus(-1, -1, 0, false);
        r = 0;
        break;
    case 5: r = moni_analyse_reexec(NOFO_ANALYSE, 0); break;
    // A failed run ends the command with 0, a successful one with nofo.
    case 6: r = reexec_un_element(elt, sauve) != 0 ? 0 : nofo; break;
    case 7:
        reexec_processus(pro, cyc, apartir, true);
        r = 0;
        break;
    default: r = 0; break;
    }
    return fin_commande(nofo, r);
}

int moni_analyse_reexec(int nofo, int fen)
{
    // Compacted before the save, so that the failed element's number still names it once the
    // undo has brought the piece back.
    compacte_elts();
    const int sauve = sauv_bdd_dmoins(0, 0);
    dispm(MESS_REEXEC, 0);
    pr_init_collision();
    if (bstate[BS_SUPPRO]) a_profil();
    int elt_err = MAXELT_gen, cyc_err = MAXPRO_gen;
    // On failure, one of elt_err and cyc_err is set and the other keeps its MAX value, which is
    // how the code below knows whether to open an element or a cycle.
    const int ier = reexecution_totale(nofo, &istate[IS_TRAJET_SUIVANT], &elt_err, &cyc_err);
    if (ier < 0) return 0;
    if (ier == 0) {
        if (bstate[BS_SUPPRO]) a_profil();
        redessine_fenetres();
        if (pr_test_collision()) agt_warning(AVERT_COLLISION);
        return 0;
    }
    // The piece is brought back to its state before the run first, so the correction applies to
    // the original elements and not to a half-replayed piece.
    if (sauve) {
        undo_param(nofo, fen);
        annule_dmoins();
    }
    int r = 0;
    // These codes lead to the choice of another reference; other errors lead to the parameters of
    // the cycle or element.
    const bool reference = ier == 92 || ier == 120 || ier == 203 || ier == 207 || ier == 251;
    if (reference) {
        if (cyc_err != MAXPRO_gen) r = moni_modif_reference_cycle(nofo, fen, 0, cyc_err);
        if (elt_err != MAXELT_gen) r = moni_modif_reference_elt(nofo, fen, elt_err);
    } else {
        if (cyc_err != MAXPRO_gen) r = moni_modif_techno(nofo, fen, 0, cyc_err);
        if (elt_err != MAXELT_gen) {
            const int t = l_type(elt_err);
            if (type_solide(t) || ier == ERR_REFERENCE_ABSENTE) {
                // The history is only deleted when the user agrees, and the undo gives it back.
                if (accepte_sup_his()) {
                    const int avant = sauv_bdd_dmoins(0, 0);
                    sup_his(elt_err);
                    enregistre_undo(avant, 0);
                } else {
                    r = ANNULE;
                }
            } else {
                r = moni_formes_can(nofo, fen, elt_err);
            }
        }
    }
    return r == ANNULE ? 0 : nofo;
}

// The key is lit around the analysis; reexec_select calls moni_analyse_reexec directly, having lit
// its own.
int analyse_reexec(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int r = moni_analyse_reexec(nofo, fen);
    allumefctm(nofo, 15);
    return r;
}
