// The manipulation record, its transformation, the reference window and the selection tests.
#pragma once

#include "bd_glo.h"

// One manipulation of elements. The kind lives in typdef: 4001 to 4020 make copies, 4501 to
// 4520 transform in place (kind = typdef - 4000, or typdef - 4500 from 4501 on); 4000 is the
// combined group placement. tri[0] and tri[1] hold the two defining points (creat: tens digit
// for the first, units digit for the second) and, in their coordinates, the numeric values of
// the kind (vector, angle in degrees, altitude step, scale factors, new altitude).
// A transformation is 12 doubles: a 3 x 3 matrix whose value 3j + i is coordinate i of the
// image of axis j, then a vector.
struct MANIPULATION {
    int typdef;
    int creat;
    int bcree;   // 1: the result is a new copy of ind; 0: noelt itself is transformed
    int bmat;    // 1 when mat holds a ready transformation; carried only
    int blien;   // 1: copies stay linked to their sources
    int histo;   // 1: the result keeps its history record
    int ind;     // source element, sign ignored
    int nplan_ref;  // the plane whose coordinates the transformation uses
    int noelt;   // result element
    int* tab_mar;   // the marked elements; the caller owns the array
    int nb_mar;
    int nb_fois;    // number of repetitions
    int imanip;     // repetition index from 1: multiplies moves and angles, powers scale factors
    double mat[12];   // kind 20: the given transformation; typdef 4000: move, centre, angle
    double matm[12];  // the transformation of the last element treated
    TRIPLET tri[2];
};

// Codes of the tests and the transformation.
enum {
    MAN_PAS_DE_SELECTION = 118,  // no marked element
    MAN_TYPE_INVALIDE = 262      // the kind in typdef is none of the table
};

// Initial values: identity transformations, cleared triplets, current plane (integer item 35),
// links as boolean item 69, no result element (MAXELT_gen), one repetition. 0.
int init_structure_manip(MANIPULATION* man);
// Copies man1 into *man2, its marked elements into the array man2->tab_mar already points to
// (the caller sized it for man1.nb_mar entries). 0; -1 with *man2 untouched when there are
// entries to copy and man2 has no array.
int copie_structure_manip(MANIPULATION* man2, MANIPULATION man1);
// 1 when elements of type itype can be manipulated, else 0.
int type_manip(int itype);
// The transformation of man for element ind: kind into *manip, man's plane into *nplan_ref,
// the 12 values into mat (identity for the plane transfers and kinds that move nothing). The
// plane transfers and the altitude give ind the reference plane (an altitude may also turn a
// vertical line into a point). 0, 262 for an invalid kind, or the code of a point that could
// not be computed.
int calcul_matrice_manip(int ind, MANIPULATION man, int* manip, int* nplan_ref, double* mat);
// The 9 matrix values of the right-handed rotation by ang (radians) about the axis from
// axe[0..2] to axe[3..5]; an axis along Z (either way) or of no length turns as Rz(ang). 0, or
// -1 with mat untouched when the frame of the axis cannot be built.
int matrice_rotat_axe(const double* axe, double ang, double* mat);

// The reference window that the selection and manipulation commands share (0: none).
int recup_fenetre_ref(void);
int affecte_fenetre_ref(int fenetre);  // 0

// Selection tests over elements 4 and up: 0 when a marked, existing, visible element is found
// (with valide, only valid ones), *last its highest number; else 118 with *last = 3. *fen is
// always 0 and *plan the current plane (integer item 35).
int test_manip_general(int valide, int* fen, int* last, int* plan);
int test_manip(int* fen, int* last, int* plan);
int test_manip_valid(int* fen, int* last, int* plan);

// --- Point tables of elements and their transformation (ge_man03) ---

// The points of element ind as a table of *nbt entries: *t_nbp points of *t_dim doubles (3, or
// 4 for homogeneous poles x w, y w, z w, w) each in *t_pts. Entry 0 is a private copy (the
// coordinates or the 8 corners of their box), so are the patch corners of surfaces and the
// dimension arrays; every other entry is the element's own array. The three arrays and the
// private copies come from mallocC, the caller frees them. 1, or 0 with nothing allocated and
// *nbt 0 when the type is not one a manipulation accepts, an allocation fails or a surface or
// patch cannot be read.
int charge_tab_points_elt(int ind, int* nbt, int** t_nbp, int** t_dim, double*** t_pts);
// Transforms in place the points of the first nbl entries of a table by kind manip and the 12
// values of mat, the points being stored in plane np and the transformation given in plane
// np_ref. Kinds 16 and 17 leave the points in np_ref's coordinates. 0.
int manip_tab_points_elt(int manip, int np_ref, int np, const double* mat, int nbl, const int* nbp, const int* dim,
                         double** pts);
// Rewrites element ind from the arc, circle or curve p0 (ind itself or its source): with force
// 1 as a curve (63 for arcs, 66 for circles); with force 0 a curve that is still an arc or
// circle in the current frame becomes one again. 0, or 229 when the curve library cannot
// convert p0 (ind untouched) or the new curve cannot be stored.
int transforme_arc_en_courbe(int ind, int p0, int force);

// --- Manipulation of one element, its history record and replay (ge_man04) ---

// Applies man to element ind: a new copy when bcree is 1 (noelt then names it), else noelt
// itself; the points moved where they are stored, a mirrored element put back in its
// direction, solids moved with their body, the element shown again; without histo its history
// is deleted. matm receives the transformation. 0, 6 without a result element, 262 when its
// points cannot be read (the result keeps the geometry it had), or the code of
// calcul_matrice_manip or transforme_arc_en_courbe.
int cree_manipulation(MANIPULATION* man);
// Makes noelt a copy linked to ind: its history becomes the manipulation record (function code
// 552), and it takes the current attributes. 0, or 6 when the record cannot be stored.
int ecrit_manipulation(MANIPULATION* man);
// Rebuilds the linked copy ind from its source and its record (function code 552). The result
// of cree_manipulation; 119 without history, 158 when the source cannot be copied, 6 when memory
// runs out.
int exec_manipulation(int nofo, int ind);
// With boolean item 315 set, gives element ind the current line style and colour (not to a
// block of kind 202), group, layer and sheet level. 0.
int affecte_attributs_elt(int ind);

// --- Chronology of a linked manipulation, repetitions and links (ge_man05) ---

// One element of the chronology: action 0 transformed by the engine, 1 copied (or kept) as it
// is and rebuilt by the final re-execution; fils its result (-1 until known); sup 1 when the
// result is deleted once treated.
struct ELT_MANIPULATION {
    int ind;
    int action;
    int fils;
    char sup;
};
// An opening of a plain manipulation, its block, and the block's result (MAXELT_gen until known).
struct TAB_OUV {
    int iouv;
    int iblo;
    int iblo_new;
};

// Ancestor lists: the element first, in a new mallocC array of count ints that the caller frees.
// The direct ancestors by the kind of the element's history; the complete list holds every
// ancestor once, in descending order. The count (0 when memory runs out, no list).
int trouve_liste_aieux_elt(int** t_liste, int pos);
int trouve_liste_complete_aieux(int** t_liste, int pos);
// qsort comparators: ints in descending order; chronology entries by ind, ascending.
int tri_poi(const void* e1, const void* e2);
int tri_l_tot(const void* e1, const void* e2);
// In a list whose equal values are adjacent, blanks (-1) each repetition and each element of the
// current chronology; *nb1 = nb less the blanks. 0.
int verifie_appartenance_elts_deja_traites(int* liste, int nb, int* nb1);
// 1 when a point reference or a triplet reference of ind's history is a marked element.
int reference_elts_marques(int ind, int nb_mar, int* tab_mar);
// The element that replaces reference ind in a copied history: the result of the first of the
// first iref chronology entries that holds it, else ind without sign (MAXELT_gen unchanged).
int raj_pointeurs(int ind, int iref);
// 1 for the records rebuilt from their ancestors (fillets, chamfers, trims), else action.
int raj_action(int ind, int action);
// Builds the chronology of man's marked elements and their ancestors (none without links). Each
// manipulation has its own: one run inside another's final re-execution leaves the outer one
// as it was. 0 or 6.
int trouve_chronologie_manipulation(MANIPULATION* man);
// One treatment of the marked elements (plain, linked mirror, or linked by the chronology);
// traite_manipulation repeats it nb_fois times. 0, 6, or the first code of cree_manipulation.
int traite_manipulation_unitaire(MANIPULATION* man);
int traite_manipulation(MANIPULATION* man);
// Re-executes the piece from the oldest element of the chronology on and drops the chronology;
// the re-execution's result, 0 without one.
int libere_manipulation(MANIPULATION* man);
// Cuts the manipulation links of ind and its direct ancestors: their 552 records go. 0.
int sup_liens_manip_elt(int ind);

// The current chronology, for the tests: its count, and entry k (1, or 0 past the end).
__attribute__((visibility("hidden"))) int nb_chronologie_manipulation(void);
__attribute__((visibility("hidden"))) int lit_chronologie_manipulation(int k, ELT_MANIPULATION* x);

// --- Manipulation command, its panel state and edit hooks (ge_man06) ---

// Edit hooks of a manipulation element e: its history values into the panel items, and the
// edited items back into its history record. The element's typdef.
int affecte_state_manip(int e);
int reinjecte_state_manip(int e);

// --- Group manipulation: arrays of the selection kept as one group element (ge_mgr01, ge_mgr02) ---

// A box is six doubles: minimum x, y, z then maximum x, y, z; empty it is +infiniC three times
// then -infiniC three times.
// Widens box by element ind (arcs and circles by their whole circle in the plane). 0.
int calcul_boite_elt(int ind, double* box);
// Draws, in every window on plane nplan, the rectangle of box at its minimum z in colour. 0.
int trace_boite(int nplan, int couleur, const double* box);
// Replaces box by the box of its rectangle turned by ang (radians) about centre in xy. 0.
int raj_boite(double ang, const double* centre, double* box);
// Writes the group element of the n elements of liste on plane nplan with its frame points and
// record (function code 571): *noelt the new element. 0, or 6 without room (*noelt MAXELT_gen).
int ecrit_manipulation_groupe(int nplan, int n, const int* liste, TRIPLET t0, TRIPLET t1, TRIPLET t2, int* noelt);
// The frame points in plane nplan: p1, p2 and p3 turned by -*ang about p1 so that p2 lies on the
// x axis through p1, *ang the angle of the first axis (radians). 1 when p3 lies on the left of
// the first axis, else 0.
int calcul_3points(const TRIPLET* points, int nplan, double* p1, double* p2, double* p3, double* ang);
// The counts along u, v, w and the three step vectors of an array of mode (1 fill, 2 counts,
// 3 steps) for the frame p1, p2, p3, the values d and the box sizes s. 1, or 0 when p1 and p2
// coincide (counts and vectors 0).
int calcul_translations_unitaires(int mode, const double* p1, const double* p2, const double* p3, const double* d,
                                  const double* s, int* nb, double* u, double* v, double* w);

// --- Dynamic manipulation and placement monitor (ge_man81) ---

#include "bd_obs.h"

// One placement of the outline o (its arrays shared with the caller). flag_obs below 1: the
// base point is asked first (0 also keeps going after the destination click); 1 it is the last
// placement's destination; 2 the centre of the box of the selected elements. mtxconv receives
// the matrix, the translation and the element references of the destination; *fen the window of
// the last input; *flag_ret 1 when validated without a destination. 0 with a placement, 17 on
// Escape, 500 for the selection, or the answer that ended the input.
int moni_obstacle(OBSTACLE o, int flag_obs, int* fen, int* flag_ret, MTXCONV* mtxconv);
// Frees the outline that the chain of placements keeps (when the piece or the pools go). 0.
__attribute__((visibility("hidden"))) int libere_contour_dynamique(void);

// --- Clipboard cut, copy and paste; altitude change (ge_man91) ---

// The clipboard is annex database 4; each cut or copy empties it first. Each takes (nofo, fen),
// fen unused. Cut and copy: 500 without a selection (nofo_select = nofo), else 0; a cut deletes
// only the elements whose copy reached the clipboard. Paste: 17 when the clipboard was never
// filled or is closed, else 0 or the answer that ended the placement; the pasted elements have
// no history. Altitude change: gives the point references of the selection's source histories
// the current altitude (real item 2), re-executing the piece with boolean item 426; 500 without
// a selection, else 0.
int couper_geom(int nofo, int fen);
int copier_geom(int nofo, int fen);
int coller_geom(int nofo, int fen);
int change_altitude(int nofo, int fen);
