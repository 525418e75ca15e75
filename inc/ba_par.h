// Re-execution of the history and the element references, names and macros of the base library.
#pragma once

#include <cstdio>

#include "gr_ent.h"

// The cursor picker of the history commands: the plain cross in the current plane.
PARAM_MIRE mire_commande();

// ---- Re-execution. Result codes: 0, a negative system error, a positive message number, or
// 9999 when the user stopped the run.

// Errors shown in the current run; only the first one is shown.
extern int nb_erreur_reexec;

// Commands: the whole piece (9002, also code 0 at a "-e" start), the replay entry (9030), the
// selection dialogue (9204), the analysis of a failed run (9035). The next function code.
int reexe_source(int nofo, int ind);
int reexecution_principal(int nofo, int fen);
int reexec_select(int nofo, int fen);
int analyse_reexec(int nofo, int fen);
int moni_analyse_reexec(int nofo, int fen);

// The whole piece without dialogue: *elt_err the last element walked when the processes were not
// re-executed after it, else MAXELT_gen; *cyc_err the failed process or MAXPRO_gen. The result
// under code 9035 (but 9999), else 0.
int reexecution_totale(int nofo, int* der_tra, int* elt_err, int* cyc_err);
// Elements ind1 to ind2 (in either order) passing the filter (-1 takes any); ind1 follows the
// compaction of the bracket. The loop's result.
int reexec_elt_elt_exec(int ind1, int ind2, int tri_type, int tri_couc, int tri_coul);
// Silently from ind to the end, then the processes; the undo 198 recorded under nofo.
int reexec_simplifiee(int nofo, int ind);
int reexec_1cycle_exec(int indcyc, int indpro);
// Opens (debut 1) or closes (0) the bracket of a run of mode itype (111 whole piece, 11 range);
// it may compact the element table, renumbering the elements after deleted ones. 0.
int reinit_principal(int itype, int debut);

// Services of the element loop; each does nothing while bstate 141 is 0 (but the window follow).
int init_erreur_reexec(void);
int efface_elt_reexec(int pelt);
int trace_tout_elt_reexec(int nofo, int i, int mem);
int trace_tout_clf_reexec(int fen, int inds, int bip, int mem);
// Shows ier (not 0) when no error was shown yet in this run; 1 when it could show, else 0.
int print_erreur_reexec(int ier, int warn);
// Notes elt, which its command could not rebuild, as kept as it was (the run's end marks it on
// the screen) and shows ier as print_erreur_reexec does, the element named; 1 when shown.
int garde_elt_reexec(int ier, int warn, int elt);
// The pending key code, 0 when none.
int stop_reexec(void);
// Updates the windows on plane element pos when its twelve plane values moved from matpp; 1 then.
int maj_fenetre_reexec(double* matpp, int pos);

// ---- Reference table of a re-execution. Each entry pairs an element with its string 0, a list
// of blank-separated tokens D<profile>:<name> (start of a named profile reference) or
// F<profile>:<name> (its end), "-" before a token marking that end reversed. The table is empty
// outside a re-execution.
extern int Nbposref;
extern int* Adrposref;
extern char (*Adrstrref)[256];

// Each 0.
int init_tableau_references(void);
int alloue_tableau_references(void);
int desalloue_tableau_references(void);
// The start and end elements of reference nom of profile indt and their reversed flags; the
// tokens found are consumed (removed from their entries and from the elements' names). 1 when
// both were found, else 0 with nothing changed. A negative indice finds nothing.
int trouve_tableau_references(char* nom, int indice, int indt, int* debut, int* invdeb, int* fin, int* invfin);

// Runs the function codes of macro chaine, read from fdlec's current position; the non-zero
// code that stopped it, or 0.
int traite_macro(FILE* fdlec, char* chaine);

// Commands (function codes 9003, 9004, 9020): naming elements, finding an element by its name,
// the element monitor. The next function code.
int det_nom_entite(int nofo, int fen);
int find_nom_entite(int nofo, int fen);
int appel_moniteur(int nofo, int fen);

// ---- History editing. Commands (function codes 9050, 9051, 9053, 9055 the element editor;
// 9052, 9054 the attribute editor; 74 the canonical-form panel; 9021 the move in the element
// order) take a window and return the next function code.
int modif_liberte_extrem_edit_element(int nofo, int fen);
int modif_liberte_extrem(int nofo, int fen);
int edit_element(int nofo, int fen);
int edit_attribut(int nofo, int fen);
int formes_can(int nofo, int fen);
int modif_positionbdd(int nofo, int fen);
// Free modification by kind of a picked point, segment, arc, line, circle, rectangle or oblong.
int modification_degres_liberte(int nofo, int fen);
// The modification command of element itab (type type_bdd, definition type typdef) under the
// editing command nofo, or 0 when it cannot be edited.
int nofo_edit(int nofo, int type_bdd, int itab, int typdef);
// The element's recorded parameters into the panels, and back: type_bdd, or 0 when no transfer
// applies.
int affecte_state_edit(int type_bdd, int no_f, int itab, int typdef);
int reinjecte_state_edit(int type_bdd, int no_f, int itab, int typdef);
// Hides the elements after itab, then shows them again; between the two a selection mark on a
// following element means that it was hidden before. Each 0.
int deb_invisible_provisoire(int f1, int itab);
int fin_invisible_provisoire(int f1, int itab);

// ---- History reinitialisation. Deletes the history of element ind (kept for openings, solids,
// work planes and type 3001; a profile cycle through its own service), or of every element from
// 12 on. Each 0.
int reinit_historique_un_elt(int ind);
int reinit_historique_tous_elts(void);

// ---- Commands of histories and links (function codes 9036, 9037) and the save of the piece
// with its configuration files (98, also the automatic save): the next function code, the save 0.
int reinit_historique(int nofo, int fen);
int reinit_lien(int nofo, int fen);
int sauv_bdd_elt(int nofo, int fen);
// Writes materials, layers, palette, textures, equivalences and the initialisation file into
// the work directory; 0.
int sauv_config_bdd_elt(void);
// Rebuilds every history from geometry (reference counts brought to 0 first); 0.
int reinit_histo_geom(int nofo, int fen);
// Restores element ind when deleted and counts one more reference to it; 0.
int ajoute_compt(int ind);

// ---- History analysis. Commands (function codes 9013 the restoration of deleted elements,
// 9040 the walk through an element's ancestors, 9026 the profile references of a surface or a
// solid): the next function code.
int recup_eltsup(int nofo, int fen);
int analyse_historique(int nofo, int fen);
int modif_reference_elt(int nofo, int fen);
// The reference dialogue for element ind (17 at once unless it is a surface or a solid), and
// for ind_elt (MAXELT_gen: the element is asked first). The next function code.
int moni_modif_reference_elt(int nofo, int fen, int ind);
int moni_modif_ref_surf_vol(int nofo, int fen, int ind_elt);
// Draws, or erases when efface is set, the start deb and end fin (not when point is set) of
// reference ind; coul holds one pair of cells per reference, the colour of a deleted end shown
// for the time of the dialogue. 0.
int trace_reference(int fen, int ind, int deb, int invdeb, int fin, int invfin, int coul[][2], int efface,
                    int point);
// Ancestor lists: *nb entries, *t_tab the root ancestors, *t_bit 1 for a valid one, 0 for a
// deleted one; grown one entry at a time with the tracked allocator (the caller frees both
// with freeC and *nb ints); a failed growth empties the list. Each 0.
int tableau_trisaieux(int p0, int* nb, int** t_tab, int** t_bit);
int tableau_tous_trisaieux(int itab, int* nb, int** t_tab, int** t_bit);
int tableau_tous_aieux(int itab, int* nb, int** t_tab, int** t_bit);
