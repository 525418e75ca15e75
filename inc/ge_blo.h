// Drawing of architectural blocks: the wire edges of their box, composite parts, free boxes of
// the pickers and the highlight of a picked face.
#pragma once

#include "bd_glo.h"

#include "ge_blo_mat.h"

#include <cstdint>

// Block element elt (types 200 to 202) in window fen, projection mode as the element drawing
// gives it, colour filter (-1 all); 0.
int plbloc_uni(int mode, int elt, int fen, int couleur);
// Member `membre` of group elt; 0.
int plbloc_grp(int mode, int membre, int elt, int fen, int couleur);
// The box of the element (membre -1) or of a group member; nothing without corners. 0.
int trace_bloc_glb(int mode, int membre, int elt, int fen);
// Every composite part in its own colour and line style; 0.
int trace_bloc_composite(int mode, int elt, int fen, int couleur);
// Edges of a box of 8 corners (24 doubles) by the blov number: extra edges from 12 on take their
// corners from `extra` (two per edge), one visibility byte per edge; nbpts is not read. 0.
int trace_bloc_simple(int mode, int blov, double* coins, int16_t* extra, unsigned char* bits, int nbpts,
                      int nbaretes, int fen);
// A free box with all twelve edges in window fen and the windows drawn with it; 0.
int plbloc(int fen, int plan, double* coins);
// The picked face f of block elt with its edge a and the stub of corner k; 0.
int traceface_bloc(int fen, int affiche, int style, int elt, int face, int arete, int coin);
// One face: polygon q (5 points), edge (2 points), stub (2 points), normal n; 0.
int trace_face_unitaire(int affiche, int style, int talon, double* q, double* arete, double* bout, double* n);

// ---- Architectural blocks, openings, symbols and stairs.

// The block, opening, symbol, join and stair commands, reached by the call tables.
int bloc_4_pointsgeom(int nofo, int elt);
int bloc_4_pointsmodif(int nofo, int elt);
int blocgeom(int nofo, int elt);
int blocmodif(int nofo, int elt);
int blocptgeom(int nofo, int elt);
int blocptmodif(int nofo, int elt);
int blocsymbolegeom(int nofo, int elt);
int blocsymbolemodif(int nofo, int elt);
int cassebloc2ptsgeom(int nofo, int elt);
int casseblocgeom(int nofo, int elt);
int deforme_bloc(int nofo, int elt);
int escalier_geom_new(int nofo, int elt);
int escalier_modif(int nofo, int elt);
int exec_bloc_4_pointsgeom(int nofo, int elt);
int exec_blocgeom(int nofo, int elt);
int exec_casseblocgeom(int nofo, int elt);
int exec_escalier_geom_new(int nofo, int elt);
int exec_raclgeom(int nofo, int elt);
int ouverturegeom(int nofo, int elt);
int ouverturemanip(int nofo, int elt);
int ouverturemodif(int nofo, int elt);
int profilbloc(int nofo, int elt);
int profilbloc_sshisto(int nofo, int elt);
int raclgeom(int nofo, int elt);
int ractgeom(int nofo, int elt);
int repartition_ouvertures(int nofo, int elt);
int visibilite_aretes_bloc(int nofo, int elt);

// State handlers of the stair and the opening, frame and symbol panels: 1 when the change was
// theirs (then *resultat holds the function code to run next, or 0), else 0.
int maj_state_escalier(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);
int maj_state_ouv_hui_sym(int genre, int item, int valeur, double reel, char* texte, int silencieux,
                          int* resultat);
// The canonical-form bodies of a block and an opening.
int formes_canonique_bloc(int elt);
int formes_canonique_ouverture(int elt);
// The stairs of the piece freed at shutdown; 0.
int desalloue_escaliers(void);

// Writes block-like element *element (ajoutbdd 1 appends one) with its history record: typdef
// 701, 706, 709 here, below 1400 as a line, else as a segment, then the block slots; 0, 6 when
// the piece is full, 8 when memory is short, or the line or segment writer's code.
int ecrit_blocgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                   int groupe, int couleur, int nplan, int balt, int icps_rhuis, TRIPLET tri0,
                   TRIPLET tri1, double* trnum0, double* trnum1, double angd, double decald,
                   double decala, int just, double largeurd, double largeura, double hauteurd,
                   double hauteura, double longueur, double* ang, int* element);
// Opening geometry (see ge_blo_mat.h): the point of the base edge under the cursor, and the
// eight corners of an opening in block ind (1, or 0 when it cannot be placed).
int determine_pt_sur_arete(int numfen, int ind, int ext, int cote, double* pt);
int calcule_ouverture_complete(int cote, int cas, int ptfixe, double allege, double linteau, double longueur,
                               int excentre, double pour, double dist, double* pt, int ind, int modf, double* pts);
// Deformation by istate[IS_MODE_DEFORMATION] (1 move, 2 push a face, 3 push an edge across its face, 4 raise a
// side face): out[0..2] the point of block elt named by mod, out[3..5] its new place under the
// screen point in[0..1] (in may be out); from a given point; or 0 then the displacement for a
// typed distance. 1, or 0 when it cannot be met.
int carac_deformation_bloc(int fen, int elt, int mod, double* in, double* out);
int fixe_deformation_bloc(int elt, int mod, double* p, double* out);
int dist_deformation_bloc(int elt, int mod, double dec, double* out);
// The eight corners of block elt after the point named by mod moved from pts[0..2] to pts[3..5];
// 0 when no block results (an edge or the face would vanish or turn over).
int calcule_bloc_deforme(int elt, int mod, double* pts, double* corners);
// The corners stored into block elt, its history removed (histo 0, or a raised side face) or
// rewritten and replayed; 1, or 0 with nothing changed when memory is short.
int modifie_bloc_deforme(int elt, int histo, double* corners);
// Heights at the start (edge 3) and end (edge 1), widths at the start and end, length of edge 4,
// the four lean angles in degrees (positive inwards) and corners 0 and 1 of block ind; 0, the
// outputs untouched when it has no corners.
int caracteristiques_bloc(int ind, double* hauteurd, double* hauteurf, double* largeurd, double* largeurf,
                          double* longueur, double* ang, double* pt0, double* pt1);
// The blocks of one profile, with references to its segments and to each other, or plain on its
// points; 0 or the error (100: the profile cannot be decomposed), the profile's blocks then gone.
int calcule_bloc_profil(int nofo, int debut, int invdeb, int fin, int invfin);
int calcule_bloc_profil_sshisto(int nofo, int debut, int invdeb, int fin, int invfin);

// Stores the material into the staircase component chosen by istate[IS_COMPOSANT_ESCALIER]; does nothing yet.
int affecte_caracs_esc_materiaux(int no_m);
// The stairs list of the panels.
int escalier_maj_lst(void);

// The history of block elt rewritten as a block on its corners 0 and 1 with the sizes and lean
// angles it has; 0 or the writer's error.
int cree_historique_fictif_bloc(int elt);

// Blocks from the segment dialogue: one block (istate 26 at 1, or a modification of ind) or a
// chain through the dialogue's buffered points; 0 or the error, the piece then as before.
int creation_bloc(int ind, int nofo, int fen, int nbpts, int typdef, int balt, const double* dr,
                  int p0, int p1, int p2, int p3, int m0, int m1, int m2, int m3, double* elt0,
                  double* elt1, double* trnum0, double* trnum1, double alt0, double alt1,
                  int* noelt);
// One block of segment kind typdef (0 to 99) between the two ends, joined to the blocks they
// reference when asked; the same arguments without the point count.
int creation_bloc_unitaire(int ind, int nofo, int fen, int typdef, int balt, const double* dr, int p0, int p1,
                           int p2, int p3, int m0, int m1, int m2, int m3, double* elt0, double* elt1,
                           double* trnum0, double* trnum1, double alt0, double alt1, int* noelt);
// One block per segment of the polyline of nbp points (3 doubles each); 0 or the error.
int creation_bloc_chaine(int nofo, int nbp, double* pts);
// The segment dialogue in block mode without the block feedback.
int blocvirtuelgeom(int nofo, int elt);

// Joins new block `element` to the blocks its two ends reference; 0, or 352 to 355.
int calcul_raccord_automatique(int genre, int p0, int m0, double* pt0, int p1, int m1,
                               double* pt1, int element);
// The L and T join executors; 0 or an error.
int appel_executable_raclgeom(int cas, int npl, int nofo, int pos1, int m00, int m01, int pos2, int m10, int m11,
                              int m02, int m12, int m3, int dmoins);
int appel_executable_ractgeom(int cas, int npl, int nofo, int pos1, int ext1, int pos2, int ext2, int m02,
                              int dmoins);
// The group T join of layered stem pos1 onto layered master pos2; *premier the first element
// made (MAXELT_gen for none). 0 or an error.
int appel_executable_ractgeom_groupe(int nofo, int npl, int pos1, int ext1, int pos2, int ext2, int* premier);
// The two cut points of master p0 where stem p1 (with lien, its chain's first and last blocks)
// passes: faces 1 and 0 of the stem through its pair-1 edges on the master's face 0; *sens 0 when
// the first lies nearer the start of the master's first pair-1 edge. 0 or 98.
int determine_casse_ract(int lien, int npl, int p0, int p1, TRIPLET* tri0, TRIPLET* tri1, int* sens);
// Links the blocks of liste into one chain in list order; the last block, 0 for none.
int cree_lien_ract(int* liste, int nbp);
// Puts pf back between chain-ordered lists lisp and liss; 0.
int raj_lien_ract(int pf, int* lisp, int nbp, int* liss, int nbs);
// The join element (ajoutbdd 1: a copy of p0 appended into *noelt) with its join record; 0, 6
// when the piece is full, 8 when memory is short.
int ecrit_raclgeom(int ajoutbdd, int typdf, int npl, int p0, int m00, int p1, int m01, int m10, int m11, int m2,
                   int m3, int* noelt);

// Breaks: block pos1 (and its chain) cut by kind typdef (707 at a point, 708 at a fraction of an
// edge, 710 on a block's face) across the pair of ext1 (cas 0: its end pair); the break element
// writer (ajoutbdd 1 appends a copy of p0 into *noelt) with half m1. 0 or an error.
int appel_executable_casseblocgeom(int cas, int npl, int nofo, int typdef, int pos1, int ext1, TRIPLET tri,
                                   int dmoins);
int ecrit_casseblocgeom(int ajoutbdd, int typdf, int npl, int p0, int m0, int m1, TRIPLET tri, int* noelt);

// The opening monitor on indelt (MAXELT_gen creates); the next function code.
int ouverturemoni(int nofo, int indelt);
// The openings distributed over face nface of block iblo picked with modifier iext; 0 or the
// error (the openings written before it stay: the caller removes them).
int cree_repartitions_ouvertures(int iblo, int iext, int nface, int cote, double* pt);

// The pilot flags from the justification mode, and the mode cycled (block, symbol, opening); 0.
int maj_cote_bloc_pilote(void);
int maj_cote_symbole_pilote(void);
int incremente_cote_bloc_pilote(void);
int incremente_cote_symbole_pilote(void);
int maj_cote_ouverture_pilote(void);
int incremente_cote_ouverture_pilote(void);

// Four-points blocks: the monitor on indelt (MAXELT_gen creates), the writer of the element and
// its record (ajoutbdd 1 appends one into *noelt; 0, 6 when the piece is full, 8 when memory is
// short) with the height ang_pente and the four points' triplets.
int point_bloc_4_pointsmoni(int nofo, int indelt);
int ecrit_bloc_4_pointsgeom(int ajoutbdd, int trait, int couche, int niveau, int groupe, int couleur, int nplan,
                            int balt, TRIPLET tri0, TRIPLET tri1, TRIPLET tri2, TRIPLET tri3, double ang_pente,
                            int* noelt);

// The copy record: element *noelt appended as a copy of p0 taking p1's block material record,
// turned by psi, teta, phi (degrees, as mat_dir1 orders them) about its box's low corner, then
// moved by vt (0, 6 when the piece is full, 8 when memory is short); its replay (0, 158 when p0
// is gone, or the inversion's error: the element is then left without its existence flag).
int ecrit_copiebloc(int typdf, int p0, int p1, double psi, double teta, double phi, double vt[3], int* noelt);
int exec_copiebloc(int nofo, int ind);
// The composite layers of blocks p0 and p1 read in work plane npl when p0 has layers; nothing
// changes. 0, 6 when memory is short, or the plane change's error.
int calcule_L_composite(int npl, int p0, int p1, int, int, int);

// Panel transfers of stairs, blocks, openings and symbols.
int affecte_state_escalier(int ind);
int reinjecte_state_escalier(int ind);
int affecte_state_bloc(int ind);
int reinjecte_state_bloc(int ind);
int affecte_state_bloc_4_points(int ind);
int reinjecte_state_bloc_4_points(int ind);
int affecte_state_ouverture(int ind);
int reinjecte_state_ouverture(int ind);
int affecte_state_symbole(int ind);
int reinjecte_state_symbole(int ind);
